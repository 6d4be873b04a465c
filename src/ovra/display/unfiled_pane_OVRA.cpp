// The older "Manage" pane requests: a camera channel's live view or its
// recordings on a pane of a wall window, and the pane's stop.
#include <cstdio>

#include "base/json_func.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/unfiled_OVRA.h"

namespace ns_Velkit {

namespace {

struct ManagePanePath {
    ManagePanePath(uint32_t udwTVWallID, uint32_t udwWindowID, uint32_t udwPaneID, const char *pszAction)
    {
        std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/Manage/TVWalls/%u/Scenes/Windows/%u/Panes/%u/%s",
                      udwTVWallID, udwWindowID, udwPaneID, pszAction);
    }
    char szPath[512] = {};
};

constexpr OvraField kLive[] = {
    OVRA_I32(ZRPreviewInfo, dwChlID, "ChlID"),
    OVRA_U32(ZRPreviewInfo, udwStreamIndex, "StreamIndex"),
    OVRA_U32(ZRPreviewInfo, udwTransportProtocal, "TransportProtocal"),
    OVRA_U32(ZRPreviewInfo, udwTransType, "TransType"),
};

constexpr OvraField kReplayByTime[] = {
    OVRA_I32(ZRPlayBackCond, dwChlID, "ChlID"),
    OVRA_U32(ZRPlayBackCond, udwBeginTime, "BeginTime"),
    OVRA_U32(ZRPlayBackCond, udwEndTime, "EndTime"),
    OVRA_U32(ZRPlayBackCond, udwRecordType, "RecordType"),
    OVRA_U32(ZRPlayBackCond, udwRecordLocation, "RecordLocation"),
};

constexpr OvraField kReplayBySession[] = {
    OVRA_I32(ZRPlayBackCond, dwChlID, "ChnID"),
    OVRA_U32(ZRPlayBackCond, udwSessionID, "SessionID"),
};

// The two playbacks share the pane's "Replay" resource and differ in body
// and in where the reply names the session.
template <size_t N, typename Read>
uint32_t replay(COvraBase &area, ZRPlayBackCond *pstCond, const OvraField (&fields)[N], Read &&read)
{
    if (pstCond == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const ManagePanePath path(pstCond->udwTVWallID, pstCond->udwWindowID, pstCond->udwPaneID, "Replay");
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr && ovraWriteRecord(pBody, fields, *pstCond) != 0) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraReply oReply;
    const uint32_t udwRet = ovraSendJson(area, OvraVerb::Post, path.szPath, pBody, true, &oReply, OVRA_HERE);
    if (udwRet == 0) {
        read(oReply);
    }
    return udwRet;
}

}  // namespace

uint32_t CUnfiledOVRA::startZRRealPlay_V30(const ZRPreviewInfo *pstPriviewInfo)
{
    if (pstPriviewInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const ManagePanePath path(pstPriviewInfo->udwTVWallID, pstPriviewInfo->udwWindowID, pstPriviewInfo->udwPaneID,
                              "Live");
    return OVRA_SEND_RECORD(OvraVerb::Post, path.szPath, kLive, *pstPriviewInfo, true, 0);
}

uint32_t CUnfiledOVRA::playBackZRByTime(ZRPlayBackCond *pstPlayBackCond)
{
    return replay(*this, pstPlayBackCond, kReplayByTime, [&](const OvraReply &oReply) {
        (void)oReply.createdID(pstPlayBackCond->udwSessionID);
    });
}

uint32_t CUnfiledOVRA::playBackZRBySession(ZRPlayBackCond *pstPlayBackCond)
{
    return replay(*this, pstPlayBackCond, kReplayBySession, [&](const OvraReply &oReply) {
        // Hand-built: one key into the argument, no record behind it.
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "SessionID", pstPlayBackCond->udwSessionID);
    });
}

uint32_t CUnfiledOVRA::stopZRPlay(const ZRDisplayerID *pstPaneIndex)
{
    if (pstPaneIndex == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const ManagePanePath path(pstPaneIndex->udwTVWallID, pstPaneIndex->udwWindowID, pstPaneIndex->udwPaneID, "Play");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path.szPath, std::string());
}

}  // namespace ns_Velkit
