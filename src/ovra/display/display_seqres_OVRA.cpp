// The display area's sequences: the controller's sequence resources (named
// lists of video inputs under ".../Displayer/SequenceRes"), the resources a
// wall's current scene binds to its windows and plays, the sequences that
// windows run by themselves, and what a single pane is bound to.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/display/display_source.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

using Tree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

constexpr uint32_t kMissingNode = 0xFFFFFFFFu;
constexpr uint32_t kMaxWindows = KORVAL_ZR_MAX_SEQ_WINDOW_NUM;
constexpr const char kResources[] = "/OVRA/V1.0/System/Displayer/SequenceRes";
constexpr const char kResourceFmt[] = "/OVRA/V1.0/System/Displayer/SequenceRes/%u";

template <size_t N>
std::string fieldText(const char (&szField)[N])
{
    return std::string(szField, strnlen(szField, N));
}

uint32_t readLastChange(const cJSON *pData, uint32_t *pudwLastChange)
{
    (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
    return 0;
}

// ---- sequence resources

constexpr OvraField kResourceHead[] = {
    OVRA_TEXT(ZRSeqResBasicInfo, szName, "Name"),
    OVRA_TEXT(ZRSeqResBasicInfo, szDesc, "Desc"),
    OVRA_I32(ZRSeqResBasicInfo, dwEnabled, "Enabled"),
};
constexpr OvraField kResourceListed[] = {
    OVRA_U32(ZRSeqResBasicInfo, udwID, "ID"),
    OVRA_U32(ZRSeqResBasicInfo, udwOrderNO, "OrderNO"),
    OVRA_TEXT(ZRSeqResBasicInfo, szName, "Name"),
    OVRA_TEXT(ZRSeqResBasicInfo, szDesc, "Desc"),
    OVRA_I32(ZRSeqResBasicInfo, dwEnabled, "Enabled"),
};
constexpr OvraField kResourceTail[] = {
    OVRA_U32(ZRSeqResInfo, udwIntervalTime, "IntervalTime"),
    OVRA_U32(ZRSeqResInfo, udwManageType, "ManageType"),
};
// The keys of an input after its credentials, in the order they are sent.
constexpr OvraField kVideoIn[] = {
    OVRA_U32(ZRSeqResVideoIn, udwIndex, "Index"),
    OVRA_U32(ZRSeqResVideoIn, udwVideoInChannelID, "VideoInChannelID"),
    OVRA_U32(ZRSeqResVideoIn, udwStreamID, "StreamID"),
    OVRA_TEXT(ZRSeqResVideoIn, szURL, "URL"),
    OVRA_U32(ZRSeqResVideoIn, udwTransMode, "TransMode"),
    OVRA_U32(ZRSeqResVideoIn, udwIsMulticast, "IsMulticast"),
    OVRA_U32(ZRSeqResVideoIn, udwPreset, "Preset"),
    OVRA_U32(ZRSeqResVideoIn, udwType, "Type"),
};

// The resource as add and modify send it; each input that carries
// credentials names the key its PIN is sealed with.
// Hand-built: each input with credentials carries its PIN sealed with the key it names.
uint32_t resourceBody(const DevLoginInfo &stLogin, const ZRSeqResInfo &stRes, std::string &strBody)
{
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    if (pRoot == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    uint32_t udwRet = ovraWriteRecord(pRoot.get(), kResourceHead, stRes.stBasicInfo);
    if (udwRet == 0) {
        udwRet = ovraWriteRecord(pRoot.get(), kResourceTail, stRes);
    }
    cJSON *pList = cJSON_AddArrayToObject(pRoot.get(), "VideoInList");
    if (udwRet != 0 || pList == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < stRes.udwVideoInNum; ++i) {
        const ZRSeqResVideoIn &stIn = stRes.pstVideoInList[i];
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr || !cJSON_AddItemToArray(pList, pItem)) {
            cJSON_Delete(pItem);
            return KORVAL_E_NO_MEMORY;
        }
        if (zrAddInputKey(pItem, stLogin, stIn.udwCredentialFlag) != 0) {
            return KORVAL_E_NO_MEMORY;
        }
        udwRet = zrAddSourceCredentials(pItem, stLogin, stIn.udwCredentialFlag, zrCredentialsOf(stIn));
        if (udwRet != 0) {
            return udwRet;
        }
        if (ovraWriteRecord(pItem, kVideoIn, stIn) != 0) {
            return KORVAL_E_NO_MEMORY;
        }
    }
    return ovraPrintJson(pRoot.get(), true, strBody) ? 0 : KORVAL_E_NO_MEMORY;
}

// A caller's input array must be there for the count it states.
bool inputsUsable(const ZRSeqResInfo &stRes)
{
    return stRes.udwVideoInNum == 0 || stRes.pstVideoInList != nullptr;
}

uint32_t readResource(const cJSON *pData, ZRSeqResInfo &stRes)
{
    (void)CJsonFunc::GetUIntByKey(pData, "IntervalTime", stRes.udwIntervalTime);
    (void)CJsonFunc::GetUIntByKey(pData, "ManageType", stRes.udwManageType);
    (void)ovraReadRecord(pData, kResourceHead, stRes.stBasicInfo);
    const cJSON *pList = jsonMember(pData, "VideoInList");
    if (!cJSON_IsArray(pList)) {
        KLOG_ERR("VideoInList is NULL");
        return kMissingNode;
    }
    const uint32_t udwNum = ovraArraySize(pList);
    if (udwNum > stRes.udwVideoInNum) {
        KLOG_ERR("pstSeqResInfo->pJsVideoInList memory is not enough, ");
        stRes.udwVideoInNum = udwNum;
        return kErrBufferTooSmall;
    }
    if (udwNum > 0 && stRes.pstVideoInList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    stRes.udwVideoInNum = udwNum;
    // Credentials are never read back.
    ovraReadObjects(pList, stRes.pstVideoInList, udwNum, [](const cJSON *pItem, ZRSeqResVideoIn &stIn, uint32_t) {
        (void)ovraReadRecord(pItem, kVideoIn, stIn);
    });
    return 0;
}

// ---- bindings of resources to the scene's windows

// The body of a bind and of a modify: "WinNum" as the record holds it, then
// its windows. The record holds 288 windows; a larger count names windows
// it does not have (102, nothing sent).
uint32_t bindingBody(const ZRSeqResBindInfo *pstBind, const uint32_t *pudwLastChange, std::string &strBody)
{
    if (pstBind == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstBind->udwWinNum > kMaxWindows) {
        KLOG_ERR("WinNum over %u, WinNum : %u", kMaxWindows, pstBind->udwWinNum);
        return KORVAL_E_INVALID_PARAM;
    }
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    if (pRoot == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON *p = pRoot.get();
    cJSON_AddNumberToObject(p, "SequenceResID", pstBind->udwSequenceResID);
    cJSON_AddNumberToObject(p, "Interval", pstBind->udwInterval);
    cJSON_AddNumberToObject(p, "Status", pstBind->udwStatus);
    cJSON_AddNumberToObject(p, "WinNum", pstBind->udwWinNum);
    cJSON *pWindows = cJSON_AddArrayToObject(p, "WindowList");
    if (pWindows == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < pstBind->udwWinNum; ++i) {
        cJSON *pID = cJSON_CreateNumber(pstBind->audwWindowList[i]);
        if (pID == nullptr || !cJSON_AddItemToArray(pWindows, pID)) {
            cJSON_Delete(pID);
            return KORVAL_E_NO_MEMORY;
        }
    }
    return ovraPrintJson(p, true, strBody) ? 0 : KORVAL_E_NO_MEMORY;
}

struct WindowOperation {
    uint32_t udwWindowID;
    uint32_t udwValue;
};
constexpr OvraField kWindowOperation[] = {
    OVRA_U32(WindowOperation, udwWindowID, "WindowID"),
    OVRA_U32(WindowOperation, udwValue, "Operation"),
};
constexpr OvraField kWindowInterval[] = {
    OVRA_U32(WindowOperation, udwWindowID, "WindowID"),
    OVRA_U32(WindowOperation, udwValue, "SequenceInterval"),
};
constexpr OvraField kPlayOperation[] = {OVRA_U32(ZRSeqPlayCtrlInfo, udwOperation, "Operation")};
constexpr OvraField kPlayInterval[] = {OVRA_U32(ZRSeqIntervalInfo, udwSequenceInterval, "SequenceInterval")};
constexpr OvraField kPaneBindInfo[] = {
    OVRA_U32(ZRPaneBindService, udwVideoInChannelID, "VideoInChannelID"),
    OVRA_U32(ZRPaneBindService, udwStreamID, "StreamID"),
};
constexpr OvraField kPaneBind[] = {
    OVRA_U32(ZRPaneBindService, udwOperation, "Operation"),
    OVRA_OBJ(ZRPaneBindService, "PaneBindInfo", kPaneBindInfo),
};

}  // namespace

// ---- sequence resources

uint32_t CDisplayOVRA::addZRSeqResourceEx(ZRSeqResInfo *pstSeqResInfo, uint32_t *pudwLastChange)
{
    std::string strBody;
    const uint32_t udwBuilt = resourceBody(getLoginInfo(), *pstSeqResInfo, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, kResources, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "ID", pstSeqResInfo->stBasicInfo.udwID);
        (void)CJsonFunc::GetUIntByKey(pData, "OrderNO", pstSeqResInfo->stBasicInfo.udwOrderNO);
        return readLastChange(pData, pudwLastChange);
    });
}

uint32_t CDisplayOVRA::modifyZRSeqResourceEx(const ZRSeqResInfo *pstSeqResInfo, uint32_t *pudwLastChange)
{
    std::string strBody;
    const uint32_t udwBuilt = resourceBody(getLoginInfo(), *pstSeqResInfo, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    const OvraPath<512> path(kResourceFmt, pstSeqResInfo->stBasicInfo.udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody,
                       [&](const cJSON *pData) { return readLastChange(pData, pudwLastChange); });
}

uint32_t CDisplayOVRA::addZRSeqResource(ZRSeqResInfo *pstSeqResInfo, uint32_t *pudwLastChange)
{
    if (pstSeqResInfo == nullptr || pudwLastChange == nullptr || !inputsUsable(*pstSeqResInfo)) {
        return KORVAL_E_INVALID_PARAM;
    }
    return zrSendWithSource(*this, LOG_LEVEL_DBG, [&]() { return addZRSeqResourceEx(pstSeqResInfo, pudwLastChange); });
}

uint32_t CDisplayOVRA::modifyZRSeqResource(const ZRSeqResInfo *pstSeqResInfo, uint32_t *pudwLastChange)
{
    if (pstSeqResInfo == nullptr || pudwLastChange == nullptr || !inputsUsable(*pstSeqResInfo)) {
        return KORVAL_E_INVALID_PARAM;
    }
    return zrSendWithSource(*this, LOG_LEVEL_WAR,
                            [&]() { return modifyZRSeqResourceEx(pstSeqResInfo, pudwLastChange); });
}

uint32_t CDisplayOVRA::deleteZRSeqResource(uint32_t udwResID, uint32_t *pudwLastChange)
{
    if (pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path(kResourceFmt, udwResID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, "",
                       [&](const cJSON *pData) { return readLastChange(pData, pudwLastChange); });
}

uint32_t CDisplayOVRA::getZRSeqResource(ZRSeqResInfo *pstSeqResInfo)
{
    if (pstSeqResInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path(kResourceFmt, pstSeqResInfo->stBasicInfo.udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "",
                       [&](const cJSON *pData) { return readResource(pData, *pstSeqResInfo); });
}

uint32_t CDisplayOVRA::getZRSeqResList(uint32_t *pudwResNum, ZRSeqResBasicInfo *pstResList)
{
    if (pudwResNum == nullptr || pstResList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kResources, "", [&](const cJSON *pData) {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (*pudwResNum < udwNum) {
            KLOG_ERR("pstSequenceResInfoList memory is not enough");
            *pudwResNum = udwNum;
            return kErrBufferTooSmall;
        }
        const cJSON *pList = jsonMember(pData, "SequenceResList");
        if (!cJSON_IsArray(pList)) {
            KLOG_ERR("SequenceResList is NULL");
            return kMissingNode;
        }
        const uint32_t udwCount = std::min(udwNum, ovraArraySize(pList));
        ovraReadObjects(pList, pstResList, udwCount, [](const cJSON *pItem, ZRSeqResBasicInfo &stRes, uint32_t) {
            (void)ovraReadRecord(pItem, kResourceListed, stRes);
        });
        *pudwResNum = udwCount;
        return 0u;
    });
}

// ---- sequences that windows run by themselves

uint32_t CDisplayOVRA::ctrlZRSequence(uint32_t udwTVWallID, uint32_t udwWindowID, uint32_t udwOperation)
{
    const OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/Windows/SequenceCtrl", udwTVWallID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kWindowOperation, (WindowOperation{udwWindowID, udwOperation}),
                            true, 0);
}

uint32_t CDisplayOVRA::modifyZRSeqInterval(uint32_t udwTVWallID, uint32_t udwWindowID, uint32_t udwInterval)
{
    const OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/Windows/ModifySequenceInterval",
                             udwTVWallID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kWindowInterval, (WindowOperation{udwWindowID, udwInterval}),
                            true, 0);
}

uint32_t CDisplayOVRA::getZRSeqStatusList(uint32_t udwTVWallID, CSequenceStatusList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/Windows/Sequence", udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "", [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            KLOG_ERR("SequenceList Num is NULL");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pArray = jsonMember(pData, "SequenceList");
        if (!cJSON_IsArray(pArray)) {
            KLOG_ERR("SequenceList is NULL");
            return kMissingNode;
        }
        // The array, not "Num", says how many windows are listed.
        const cJSON *pItem = nullptr;
        cJSON_ArrayForEach(pItem, pArray)
        {
            ZRSeqStatusInfo stStatus{};
            (void)CJsonFunc::GetUIntByKey(pItem, "WindowID", stStatus.udwWindowID);
            (void)CJsonFunc::GetUIntByKey(pItem, "Status", stStatus.udwStatus);
            pList->push(stStatus);
        }
        return 0u;
    });
}

// ---- resources bound to the scene's windows

uint32_t CDisplayOVRA::bindZRSeqResToScene(uint32_t udwTVWallID, ZRSeqResBindInfo *pstSeqResBindInfo,
                                           uint32_t *pudwLastChange)
{
    std::string strBody;
    const uint32_t udwBuilt = bindingBody(pstSeqResBindInfo, pudwLastChange, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    const OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/Sequence", udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "ID", pstSeqResBindInfo->udwID);
        return readLastChange(pData, pudwLastChange);
    });
}

uint32_t CDisplayOVRA::modifyZRSeqResToScene(uint32_t udwTVWallID, const ZRSeqResBindInfo *pstSeqResBindInfo,
                                             uint32_t *pudwLastChange)
{
    std::string strBody;
    const uint32_t udwBuilt = bindingBody(pstSeqResBindInfo, pudwLastChange, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    const OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/Sequence/%u",
                             udwTVWallID, pstSeqResBindInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody,
                       [&](const cJSON *pData) { return readLastChange(pData, pudwLastChange); });
}

uint32_t CDisplayOVRA::deleteZRSeqResToScene(uint32_t udwTVWallID, uint32_t udwBindID, uint32_t *pudwLastChange)
{
    if (pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/Sequence/%u", udwTVWallID, udwBindID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, "",
                       [&](const cJSON *pData) { return readLastChange(pData, pudwLastChange); });
}

uint32_t CDisplayOVRA::ctrlZRSequencePlay(uint32_t udwTVWallID, const ZRSeqPlayCtrlInfo *pstSeqPlayCtrlInfo)
{
    if (pstSeqPlayCtrlInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/SequenceCtrl/%u",
                             udwTVWallID, pstSeqPlayCtrlInfo->udwID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kPlayOperation, *pstSeqPlayCtrlInfo, true, 0);
}

uint32_t CDisplayOVRA::getZRSeqPlayIntervalInfo(uint32_t udwTVWallID, ZRSeqIntervalInfo *pstSeqIntervalInfo)
{
    if (pstSeqIntervalInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/SequenceIntervalCtrl/%u",
                             udwTVWallID, pstSeqIntervalInfo->udwID);
    return OVRA_GET_RECORD(path, kPlayInterval, *pstSeqIntervalInfo);
}

uint32_t CDisplayOVRA::setZRSeqPlayIntervalInfo(uint32_t udwTVWallID, const ZRSeqIntervalInfo *pstSeqIntervalInfo)
{
    if (pstSeqIntervalInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/SequenceIntervalCtrl/%u",
                             udwTVWallID, pstSeqIntervalInfo->udwID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kPlayInterval, *pstSeqIntervalInfo, true, 0);
}

uint32_t CDisplayOVRA::modifyZRPaneBindService(const ZRPaneBindService *pstPaneBindService)
{
    if (pstPaneBindService == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/Windows/%u/Panes/%u/BindInfo",
                             pstPaneBindService->udwTVWallID,
                         pstPaneBindService->udwWindowID, pstPaneBindService->udwPaneID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kPaneBind, *pstPaneBindService, true, 0);
}

}  // namespace ns_Velkit
