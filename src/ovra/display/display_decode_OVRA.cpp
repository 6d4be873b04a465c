// The decode state of the panes of a wall controller: every pane's, and one
// pane's addressed by its wall (code or ID), window and split index.
#include <cjson/cJSON.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

constexpr OvraField kResolution[] = {
    OVRA_U32(ZRDecodeInfo, udwWidth, "Width"),
    OVRA_U32(ZRDecodeInfo, udwHeight, "Height"),
};

// In the device's order: what precedes "Resolution" stays read when it is
// missing.
constexpr OvraField kDecodeInfo[] = {
    OVRA_U32(ZRDecodeInfo, udwTVWallID, "TVWallID"),
    OVRA_TEXT(ZRDecodeInfo, szTVWallCode, "TVWallCode"),
    OVRA_U32(ZRDecodeInfo, udwWindowID, "WindowID"),
    OVRA_U32(ZRDecodeInfo, udwWindowIndex, "WindowIndex"),
    OVRA_U32(ZRDecodeInfo, udwSplitIndex, "SplitIndex"),
    OVRA_U32(ZRDecodeInfo, udwChannelCode, "ChannelCode"),
    OVRA_U32(ZRDecodeInfo, udwStreamStatus, "StreamStatus"),
    OVRA_TEXT(ZRDecodeInfo, szCameraCode, "CameraCode"),
    OVRA_TEXT(ZRDecodeInfo, szCameraIP, "CameraIP"),
    OVRA_TEXT(ZRDecodeInfo, szSourceAddress, "SourceAddress"),
    OVRA_U32(ZRDecodeInfo, udwSourcePort, "SourcePort"),
    OVRA_TEXT(ZRDecodeInfo, szDestAddress, "DestAddress"),
    OVRA_U32(ZRDecodeInfo, udwDestPort, "DestPort"),
    OVRA_TEXT(ZRDecodeInfo, szTransport, "Transport"),
    OVRA_OBJ(ZRDecodeInfo, "Resolution", kResolution)
        .required(KORVAL_E_JSON_NODE, "praseZRDecodeInfo fail, Resolution is NULL"),
    OVRA_U32(ZRDecodeInfo, udwFrameRate, "FrameRate"),
    OVRA_TEXT(ZRDecodeInfo, szVideoEncodeType, "VideoEncodeType"),
    OVRA_TEXT(ZRDecodeInfo, szAudioEncodeType, "AudioEncodeType"),
    OVRA_TEXT(ZRDecodeInfo, szFormatType, "FormatType"),
    OVRA_FLOAT(ZRDecodeInfo, fPacketDropRate, "PacketDropRate"),
    OVRA_U32(ZRDecodeInfo, udwPacketDropCnt, "PacketDropCnt"),
    OVRA_U32(ZRDecodeInfo, udwTotalPacketNum, "TotalPacketNum"),
};

}  // namespace

uint32_t CDisplayOVRA::praseZRDecodeInfo(const cJSON *pJsDecodeInfo, ZRDecodeInfo *pstDecodeInfo)
{
    if (pJsDecodeInfo == nullptr || pstDecodeInfo == nullptr) {
        KLOG_ERR("praseZRDecodeInfo fail, pJsDecodeInfo Or pstDecodeInfo is NULL");
        return KORVAL_E_JSON_NODE;
    }
    return ovraReadRecord(pJsDecodeInfo, kDecodeInfo, *pstDecodeInfo);
}

uint32_t CDisplayOVRA::getZRDecodeInfoList(uint32_t *pudwNum, CZRDecodeInfoList *pList)
{
    if (pudwNum == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/System/Displayer/DecodeInfos", "",
                       [&](const cJSON *pData) -> uint32_t {
                           (void)CJsonFunc::GetUIntByKey(pData, "Num", *pudwNum);
                           if (*pudwNum == 0) {
                               KLOG_ERR("Decode Info Num:0");
                               return KORVAL_E_FIND_HANDLE;
                           }
                           const cJSON *pInfos = jsonMember(pData, "DecodeInfoList");
                           if (pInfos == nullptr) {
                               KLOG_ERR("Decode Info is NULL");
                               *pudwNum = 0;
                               return KORVAL_E_JSON_NODE;
                           }
                           // The count handed back names the records listed.
                           *pudwNum = std::min(*pudwNum, ovraArraySize(pInfos));
                           CJsonCursor infos(pInfos);
                           for (uint32_t i = 0; i < *pudwNum; ++i) {
                               std::unique_ptr<ZRDecodeInfo> pInfo(new ZRDecodeInfo());
                               uint32_t udwRet = praseZRDecodeInfo(infos.next(), pInfo.get());
                               if (udwRet != 0) {
                                   KLOG_ERR("praseZRDecodeInfo fail, retcode : %d", static_cast<int32_t>(udwRet));
                                   return udwRet;
                               }
                               if (!pList->push(*pInfo)) {
                                   break;
                               }
                           }
                           return 0u;
                       });
}

uint32_t CDisplayOVRA::getZRDecodeInfo(ZRDecodeInfo *pstDecodeInfo)
{
    if (pstDecodeInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath =
        displayWallPath(pstDecodeInfo->szTVWallCode, sizeof(pstDecodeInfo->szTVWallCode), pstDecodeInfo->udwTVWallID) +
        "/Scenes/Windows/" + std::to_string(pstDecodeInfo->udwWindowID) + "/Panes/" +
        std::to_string(pstDecodeInfo->udwSplitIndex) + "/DecodeInfo";
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, strPath.c_str(), "", [&](const cJSON *pData) {
        uint32_t udwRet = praseZRDecodeInfo(pData, pstDecodeInfo);
        if (udwRet != 0) {
            KLOG_ERR("praseZRDecodeInfo fail, retcode : %d", static_cast<int32_t>(udwRet));
        }
        return udwRet;
    });
}

}  // namespace ns_Velkit
