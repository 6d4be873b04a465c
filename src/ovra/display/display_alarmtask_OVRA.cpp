// The display area's alarm tasks of a TV wall (the windows and sources a wall
// shows when an alarm fires, and a text line) and the monitor link of a wall
// (how the controller reaches the device driving its monitors). A task's
// windows and their sources are read into the caller's arrays only as far
// as they hold (display_fill.h); a task carries at most 128 windows.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/display/display_fill.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

// Only taskBody checks this limit, so it bounds what an add or modify sends. A task read back is
// bounded by the caller's own arrays instead.
constexpr uint32_t kMaxAlarmWindows = 128;
// The %d takes a signed argument, so a caller holding an unsigned wall ID casts it to int32_t
// before building the path.
constexpr const char kAlarmTasksFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%d/AlarmTasks";

// These are the same four keys as in kTaskHead, but bound to the short record used in listings. A
// field table is tied to one record type, so a key added to one has to be added to the other by
// hand.
constexpr OvraField kTaskSummary[] = {
    OVRA_U32(ZRAlarmTask, udwTaskID, "TaskID"),
    OVRA_U32(ZRAlarmTask, udwTVWallID, "TVWallID"),
    OVRA_TEXT(ZRAlarmTask, szName, "Name"),
    OVRA_TEXT(ZRAlarmTask, szDescribe, "Describe"),
};
// The task's fields are split into a head and a tail because the window count and array go between
// them in a sent body: head, Num, AlarmWindowInfoList, AlarmContentInfo.
constexpr OvraField kTaskHead[] = {
    OVRA_U32(ZRAlarmTaskInfo, udwTaskID, "TaskID"),
    OVRA_U32(ZRAlarmTaskInfo, udwTVWallID, "TVWallID"),
    OVRA_TEXT(ZRAlarmTaskInfo, szName, "Name"),
    OVRA_TEXT(ZRAlarmTaskInfo, szDescribe, "Describe"),
};
constexpr OvraField kContent[] = {
    OVRA_TEXT(ZRAlarmContentInfo, szContent, "Content"),
    OVRA_U32(ZRAlarmContentInfo, udwFontType, "FontType"),
    OVRA_U32(ZRAlarmContentInfo, udwFontSize, "FontSize"),
    OVRA_U32(ZRAlarmContentInfo, udwColor, "Color"),
    OVRA_U32(ZRAlarmContentInfo, udwPosition, "Position"),
};
// The text line is an object of its own, both in the JSON and in the record. taskBody writes it
// last, once all the windows have been written without error.
constexpr OvraField kTaskTail[] = {
    OVRA_SUBOBJ(ZRAlarmTaskInfo, stContent, "AlarmContentInfo", kContent),
};

// X and Y appear in both corner tables. They stay apart because each pair is nested under its own
// object, TopLeft or BottomRight, while the record keeps all four coordinates as flat members of
// the window.
constexpr OvraField kTopLeft[] = {
    OVRA_U32(ZRAlarmWindowInfo, udwTopLeftX, "X"),
    OVRA_U32(ZRAlarmWindowInfo, udwTopLeftY, "Y"),
};
constexpr OvraField kBottomRight[] = {
    OVRA_U32(ZRAlarmWindowInfo, udwBotRightX, "X"),
    OVRA_U32(ZRAlarmWindowInfo, udwBotRightY, "Y"),
};
constexpr OvraField kArea[] = {
    OVRA_OBJ(ZRAlarmWindowInfo, "TopLeft", kTopLeft),
    OVRA_OBJ(ZRAlarmWindowInfo, "BottomRight", kBottomRight),
};
// A window's own keys in the order a body sends them; the sources follow.
constexpr OvraField kWindow[] = {
    OVRA_U32(ZRAlarmWindowInfo, udwID, "ID"),
    OVRA_U32(ZRAlarmWindowInfo, udwStatus, "Status"),
    OVRA_U32(ZRAlarmWindowInfo, udwDecodeChlID, "DecodeChlID"),
    OVRA_U32(ZRAlarmWindowInfo, udwSplitScreenMod, "SplitScreenMod"),
    OVRA_U32(ZRAlarmWindowInfo, udwTransparency, "Transparency"),
    OVRA_U32(ZRAlarmWindowInfo, udwLayer, "Layer"),
    OVRA_OBJ(ZRAlarmWindowInfo, "Area", kArea),
};
// This table serves both directions: inside kWindowSources when a body is written, and directly in
// readTaskWindows when a reply is read.
constexpr OvraField kSource[] = {
    OVRA_U32(ZRAlarmVideoInSourceInfo, udwPaneID, "PaneID"),
    OVRA_U32(ZRAlarmVideoInSourceInfo, udwVideoInChannelID, "VideoInChannelID"),
    OVRA_U32(ZRAlarmVideoInSourceInfo, udwStreamID, "StreamID"),
    OVRA_U32(ZRAlarmVideoInSourceInfo, udwTransMode, "TransMode"),
    OVRA_U32(ZRAlarmVideoInSourceInfo, udwPresetID, "PresetID"),
};
// This table is used for writing only. Reading through it would bypass the capacity check, so
// readTaskWindows fills the sources itself.
constexpr OvraField kWindowSources[] = {
    OVRA_PTR_ARRAY(ZRAlarmWindowInfo, udwSourceNum, udwSourceNum, pstSourceList, "Num", "AlarmVideoInSourceInfoList",
                   kSource),
};

// One table serves both the read and the write of the link settings, so a key changed here changes
// both calls.
constexpr OvraField kLinkConfig[] = {
    OVRA_U32(ZRMonitorLinkConfig, udwTVWallID, "TVWallID"),
    OVRA_TEXT(ZRMonitorLinkConfig, szTVWallCode, "TVWallCode"),
    OVRA_U32(ZRMonitorLinkConfig, udwControlType, "ControlType"),
    OVRA_U32(ZRMonitorLinkConfig, udwAddressType, "AddressType"),
    OVRA_TEXT(ZRMonitorLinkConfig, szIPAddress, "IPAddress"),
    OVRA_TEXT(ZRMonitorLinkConfig, szIPv6Address, "IPv6Address"),
    OVRA_TEXT(ZRMonitorLinkConfig, szDomainName, "DomainName"),
    OVRA_U32(ZRMonitorLinkConfig, udwPort, "Port"),
    OVRA_U32(ZRMonitorLinkConfig, udwSerialID, "SerialID"),
    OVRA_U32(ZRMonitorLinkConfig, udwSerialProtocal, "SerialProtocal"),
};

// The record's wall code takes precedence over the ID argument. A caller who means the ID must
// therefore leave szTVWallCode empty, for a read as well as for a write.
std::string linkPath(uint32_t udwTVWallID, const ZRMonitorLinkConfig &stCfg)
{
    return displayWallPath(stCfg.szTVWallCode, sizeof(stCfg.szTVWallCode), udwTVWallID) + "/Monitor/LinkConfig";
}

// The body of an add or a modify. The window and source arrays must hold
// what their counts say; more than 128 windows is refused (102).
uint32_t taskBody(const ZRAlarmTaskInfo &stTask, std::string &strBody)
{
    // With an array given, 128 windows pass and 129 are refused. A count of 0 is accepted with a
    // null array and yields an empty window list.
    if (stTask.udwWindowNum > kMaxAlarmWindows || (stTask.udwWindowNum != 0 && stTask.pstWindowList == nullptr)) {
        KLOG_ERR("Alarm task fail, udwWindowNum : %u, pstWindowList : %p", stTask.udwWindowNum,
                 static_cast<const void *>(stTask.pstWindowList));
        return KORVAL_E_INVALID_PARAM;
    }
    // From here each step runs only while udwRet is still 0, so the first failure skips the rest
    // and reaches the single cleanup below.
    cJSON *pRoot = cJSON_CreateObject();
    uint32_t udwRet = ovraWriteRecord(pRoot, kTaskHead, stTask);
    if (udwRet == 0 && cJSON_AddNumberToObject(pRoot, "Num", stTask.udwWindowNum) == nullptr) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    if (udwRet == 0) {
        // The callback returns nothing, so an error in a window is carried out through this
        // variable.
        uint32_t udwWindowRet = 0;
        udwRet = ovraAddObjects(cJSON_AddArrayToObject(pRoot, "AlarmWindowInfoList"), stTask.pstWindowList,
                                stTask.udwWindowNum, [&](cJSON *pItem, const ZRAlarmWindowInfo &stWindow) {
                                    uint32_t udwWrite = ovraWriteRecord(pItem, kWindow, stWindow);
                                    if (udwWrite == 0) {
                                        udwWrite = ovraWriteRecord(pItem, kWindowSources, stWindow);
                                    }
                                    // The first failing window decides the result. Later windows
                                    // are still visited but cannot replace its code.
                                    if (udwWindowRet == 0) {
                                        // A source count without its array is the caller's error.
                                        udwWindowRet = udwWrite == KORVAL_E_NULL_OBJECT ? KORVAL_E_INVALID_PARAM : udwWrite;
                                    }
                                });
        // A failure of the array itself takes precedence over one recorded inside a window.
        udwRet = udwRet != 0 ? udwRet : udwWindowRet;
    }
    if (udwRet == 0) {
        udwRet = ovraWriteRecord(pRoot, kTaskTail, stTask);
    }
    // On failure the tree is still owned here and has to be freed. On success it is handed to
    // ovraTakeBody and must not be touched afterwards.
    if (udwRet != 0) {
        cJSON_Delete(pRoot);
        return udwRet;
    }
    return ovraTakeBody(pRoot, true, strBody, OVRA_HERE);
}

// The windows of a task reply and their sources. Every count is checked
// against the caller's arrays before anything is written into them: one
// that does not fit makes the call 130, with the needed counts in the
// window count and in each window's source count.
uint32_t readTaskWindows(const cJSON *pData, ZRAlarmTaskInfo &stTask)
{
    const cJSON *pWindows = jsonMember(pData, "AlarmWindowInfoList");
    // On entry udwWindowNum is the capacity of pstWindowList. With room for 4 and 6 delivered, it
    // comes back as 6 with 130, and the source counts stay untouched because there are not enough
    // window entries to hold them.
    if (!zrTakeCount(zrDeliveredCount(pData, "Num", pWindows), stTask.udwWindowNum, stTask.pstWindowList)) {
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    // The needs are collected apart from the records, because each record's source count is still
    // the caller's capacity until it has been checked.
    std::vector<uint32_t> vecNeeds(stTask.udwWindowNum, 0);
    bool bFits = true;
    CJsonCursor counted(pWindows);
    for (uint32_t i = 0; i < stTask.udwWindowNum; ++i) {
        const cJSON *pItem = counted.next();
        vecNeeds[i] = zrDeliveredCount(pItem, "Num", jsonMember(pItem, "AlarmVideoInSourceInfoList"));
        // A local copy is checked, so the record's own count changes only in the second pass.
        uint32_t udwCount = stTask.pstWindowList[i].udwSourceNum;
        // The check stands to the left of &&, so it runs for every window, and one misfit keeps
        // bFits false to the end.
        bFits = zrTakeCount(vecNeeds[i], udwCount, stTask.pstWindowList[i].pstSourceList) && bFits;
    }
    // The first cursor is used up by the counting pass, so a second one starts again at the first
    // window.
    CJsonCursor windows(pWindows);
    for (uint32_t i = 0; i < stTask.udwWindowNum; ++i) {
        ZRAlarmWindowInfo &stWindow = stTask.pstWindowList[i];
        // The count is written even when something did not fit. If two windows have room for 2
        // sources each and the device delivers 1 and 3, the counts become 1 and 3, the call
        // returns 130, and no other window field is changed.
        stWindow.udwSourceNum = vecNeeds[i];
        const cJSON *pItem = windows.next();
        if (!bFits) {
            continue;
        }
        (void)ovraReadRecord(pItem, kWindow, stWindow);
        ovraReadObjects(jsonMember(pItem, "AlarmVideoInSourceInfoList"), stWindow.pstSourceList,
                        stWindow.udwSourceNum, [](const cJSON *pSource, ZRAlarmVideoInSourceInfo &stSource,
                                                  uint32_t) { (void)ovraReadRecord(pSource, kSource, stSource); });
    }
    return bFits ? 0 : KORVAL_E_NEED_MORE_MEMORY;
}

}  // namespace

// ---- alarm tasks

uint32_t CDisplayOVRA::getAlarmTaskList(int32_t dwTVWallID, CAlarmTaskQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path(kAlarmTasksFmt, dwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "", [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        const cJSON *pArray = jsonMember(pData, "AlarmTaskInfoList");
        if (!cJSON_IsArray(pArray)) {
            KLOG_ERR("GetAlarmTaskList, Alarm Tasks Data is NULL");
            return KORVAL_E_JSON_NODE;
        }
        // An empty array is reported as an error code of its own, so a caller can tell a wall
        // without tasks from a successful listing.
        if (pArray->child == nullptr) {
            KLOG_ERR("GetAlarmTaskList, Get alarm tasks empty list, ");
            return KORVAL_E_FIND_HANDLE;
        }
        CJsonCursor items(pArray);
        // Both Num and the array bound the loop: Num 5 with 3 items gives 3 tasks, and Num 2 with
        // 3 items gives 2.
        for (uint32_t i = 0; i < udwNum; ++i) {
            const cJSON *pItem = items.next();
            if (pItem == nullptr) {
                break;
            }
            // A fresh zeroed record for each item keeps a key missing from one task from showing
            // the previous task's value.
            ZRAlarmTask stTask{};
            (void)ovraReadRecord(pItem, kTaskSummary, stTask);
            if (!pList->push(stTask)) {
                break;
            }
        }
        return 0u;
    });
}

uint32_t CDisplayOVRA::getAlarmTaskDetailInfo(int32_t dwTVWallID, int32_t dwTaskID, ZRAlarmTaskInfo *pstAlarmTaskInfo)
{
    // The caller sets the window capacity and, in each window entry, the source capacity and array
    // beforehand. Growing the arrays can take two rounds of 130: the first reports only the window
    // count, the second the source counts. The name, description and text line are already filled
    // in by then.
    if (pstAlarmTaskInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%d/AlarmTasks/%d", dwTVWallID, dwTaskID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "", [&](const cJSON *pData) {
        (void)ovraReadRecord(pData, kTaskHead, *pstAlarmTaskInfo);
        (void)ovraReadRecord(pData, kTaskTail, *pstAlarmTaskInfo);
        return readTaskWindows(pData, *pstAlarmTaskInfo);
    });
}

uint32_t CDisplayOVRA::addAlarmTask(const ZRAlarmTaskInfo *pstAlarmTaskInfo, uint32_t *pdwTaskID)
{
    if (pstAlarmTaskInfo == nullptr || pdwTaskID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    // The body is built and checked before any request, so an invalid task never reaches the
    // device.
    const uint32_t udwBuilt = taskBody(*pstAlarmTaskInfo, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    OvraPath<512> path(kAlarmTasksFmt, static_cast<int32_t>(pstAlarmTaskInfo->udwTVWallID));
    // The reply is kept whole because CreatedID sits in the Response envelope, beside the data
    // rather than in it. pCreated points into this tree, so oReply has to outlive its use.
    OvraReply oReply;
    const uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Post, path, strBody, oReply, OVRA_HERE);
    // The envelope's CreatedID, a number or a decimal text; none leaves the output.
    const cJSON *pCreated = jsonMember(jsonMember(oReply.m_pRoot, "Response"), "CreatedID");
    if (udwRet == 0 && pCreated != nullptr) {
        *pdwTaskID = ovraItemU32(pCreated);
    }
    return udwRet;
}

uint32_t CDisplayOVRA::modifyAlarmTask(const ZRAlarmTaskInfo *pstAlarmTaskInfo)
{
    if (pstAlarmTaskInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    const uint32_t udwBuilt = taskBody(*pstAlarmTaskInfo, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    // The record names the task to change: its wall and task IDs form the path, and both are also
    // sent in the body.
    OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%d/AlarmTasks/%d",
                       static_cast<int32_t>(pstAlarmTaskInfo->udwTVWallID),
                       static_cast<int32_t>(pstAlarmTaskInfo->udwTaskID));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

// Hand-built: the IDs are one member of each of the caller's result entries, sent signed.
uint32_t CDisplayOVRA::deleteAlarmTask(ZRIDResultList *pstPlanIDList)
{
    if (pstPlanIDList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    ZRIDResultList &stList = *pstPlanIDList;
    // A negative count is taken as 0. This value bounds both the IDs read from the caller's
    // entries and the result codes written back to them.
    const uint32_t udwCount = stList.dwNum < 0 ? 0 : static_cast<uint32_t>(stList.dwNum);
    std::string strBody;
    // Without a result array there are no IDs to send, so the request goes out with an empty body
    // and the reply is only checked for its Result array.
    if (stList.pstResult != nullptr) {
        cJSON *pRoot = cJSON_CreateObject();
        cJSON_AddNumberToObject(pRoot, "Num", stList.dwNum);
        cJSON *pIDs = cJSON_AddArrayToObject(pRoot, "IDList");
        for (uint32_t i = 0; pIDs != nullptr && i < udwCount; ++i) {
            // The cast keeps the 32 bits but sends them as signed, so an ID of 4294967295 goes out
            // as -1.
            cJSON_AddItemToArray(pIDs, cJSON_CreateNumber(static_cast<int32_t>(stList.pstResult[i].udwID)));
        }
        const uint32_t udwBuilt = ovraTakeBody(pRoot, true, strBody, OVRA_HERE);
        if (udwBuilt != 0) {
            return udwBuilt;
        }
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, "/OVRA/V1.0/System/Displayer/TVWalls/AlarmTasks", strBody,
                       [&](const cJSON *pData) -> uint32_t {
                           const cJSON *pResults = jsonMember(pData, "Result");
                           if (!cJSON_IsArray(pResults)) {
                               KLOG_ERR("deleteAlarmTask, Result Data is NULL");
                               return KORVAL_E_JSON_NODE;
                           }
                           if (stList.pstResult == nullptr) {
                               return 0u;
                           }
                           // Results are matched to entries by position, not by ID. With 3
                           // entries, a reply of 5 results fills 3 codes, and a reply of 2 leaves
                           // the third entry's code as the caller set it. The udwID members are
                           // not changed.
                           ovraReadObjects(pResults, stList.pstResult, std::min(ovraArraySize(pResults), udwCount),
                                           [](const cJSON *pItem, ZRIDResult &stResult, uint32_t) {
                                               (void)CJsonFunc::GetINT32(pItem, "ResultCode", stResult.dwResultCode);
                                           });
                           return 0u;
                       });
}

// ---- the monitor link of a wall

uint32_t CDisplayOVRA::getMonitorLinkConfig(uint32_t udwTVWallID, ZRMonitorLinkConfig *pstMonitorLinkConfig)
{
    if (pstMonitorLinkConfig == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // The record is input as well as output. Its wall code is read for the path here, before the
    // reply is stored into the same record.
    const std::string strPath = linkPath(udwTVWallID, *pstMonitorLinkConfig);
    return OVRA_GET_RECORD(strPath.c_str(), kLinkConfig, *pstMonitorLinkConfig);
}

uint32_t CDisplayOVRA::setMonitorLinkConfig(uint32_t udwTVWallID, const ZRMonitorLinkConfig *pstMonitorLinkConfig)
{
    if (pstMonitorLinkConfig == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // The udwTVWallID argument matters only for the path, and only when the record has no code.
    // The TVWallID in the body comes from the record's own member.
    const std::string strPath = linkPath(udwTVWallID, *pstMonitorLinkConfig);
    return OVRA_SEND_RECORD(OvraVerb::Put, strPath.c_str(), kLinkConfig, *pstMonitorLinkConfig, true, 0);
}

}  // namespace ns_Velkit
