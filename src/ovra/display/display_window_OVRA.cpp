// The windows of a TV wall's current scene under
// ".../System/Displayer/TVWalls/<ID>/Scenes": listed, read, created,
// modified and deleted one at a time in two generations, and in batches
// matched by the caller's request sequence numbers.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/display/ovra_id_list.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

// The keys of a window, one line each; every body names the keys it sends
// in the device's order.
constexpr OvraField kTopLeft[] = {
    OVRA_U32(ZRWndInfo, udwTopLeftX, "X"),
    OVRA_U32(ZRWndInfo, udwTopLeftY, "Y"),
};
constexpr OvraField kBotRight[] = {
    OVRA_U32(ZRWndInfo, udwBottomRightX, "X"),
    OVRA_U32(ZRWndInfo, udwBottomRightY, "Y"),
};
constexpr OvraField kCorners[] = {
    OVRA_OBJ(ZRWndInfo, "TopLeft", kTopLeft),
    OVRA_OBJ(ZRWndInfo, "BotRight", kBotRight),
};
constexpr OvraField kID = OVRA_U32(ZRWndInfo, udwID, "ID");
constexpr OvraField kName = OVRA_TEXT(ZRWndInfo, szName, "Name");
constexpr OvraField kStatus = OVRA_U32(ZRWndInfo, udwStatus, "Status");
constexpr OvraField kWindowType = OVRA_U32(ZRWndInfo, udwWindowType, "WindowType");
constexpr OvraField kDecodeChlID = OVRA_U32(ZRWndInfo, udwDecodeChlID, "DecodeChlID");
constexpr OvraField kSplitScreenMod = OVRA_U32(ZRWndInfo, udwSplitScreenMod, "SplitScreenMod");
constexpr OvraField kLayer = OVRA_U32(ZRWndInfo, udwLayer, "Layer");
constexpr OvraField kTransparency = OVRA_U32(ZRWndInfo, udwTransparency, "Transparency");
constexpr OvraField kZoomType = OVRA_U32(ZRWndInfo, udwZoomType, "ZoomType");
constexpr OvraField kScaleStatus = OVRA_U32(ZRWndInfo, udwScaleStatus, "ScaleStatus");
constexpr OvraField kSplitIndex = OVRA_U32(ZRWndInfo, udwSplitIndex, "SplitIndex");
constexpr OvraField kSchemeResID = OVRA_U32(ZRWndInfo, udwSchemeResID, "SchemeResID");
constexpr OvraField kSeqStatus = OVRA_U32(ZRWndInfo, udwSeqStatus, "SeqStatus");
constexpr OvraField kPaneInfoNum = OVRA_U32(ZRWndInfo, udwPaneInfoNum, "PaneInfoNum");
constexpr OvraField kArea = OVRA_OBJ(ZRWndInfo, "Area", kCorners);

constexpr OvraField kCreateBody[] = {kID, kName, kSplitScreenMod, kLayer, kTransparency, kArea};
constexpr OvraField kCreateInfoBody[] = {kName,      kStatus,       kWindowType,  kDecodeChlID, kSplitScreenMod,
                                         kLayer,     kTransparency, kZoomType,    kSplitIndex,  kSchemeResID,
                                         kSeqStatus, kPaneInfoNum,  kScaleStatus, kArea};
// After its "ID", each field whose bit the caller's modify mask sets.
constexpr OvraField kModifyBody[] = {
    kID,
    kStatus.omitWhen(KORVAL_ZR_WND_STATUS),
    kName.omitWhen(KORVAL_ZR_WND_NAME),
    kWindowType.omitWhen(KORVAL_ZR_WND_WINDOW_TYPE),
    kDecodeChlID.omitWhen(KORVAL_ZR_WND_DECODE_CHL_ID),
    kSplitScreenMod.omitWhen(KORVAL_ZR_WND_SPLIT_SCREEN_MOD),
    kLayer.omitWhen(KORVAL_ZR_WND_LAYER),
    kTransparency.omitWhen(KORVAL_ZR_WND_TRANSPARENCY),
    kZoomType.omitWhen(KORVAL_ZR_WND_ZOOM_TYPE),
    kScaleStatus.omitWhen(KORVAL_ZR_WND_SCALE_STATUS),
    kSplitIndex.omitWhen(KORVAL_ZR_WND_SPLIT_INDEX),
    kSchemeResID.omitWhen(KORVAL_ZR_WND_SCHEME_RES_ID),
    kSeqStatus.omitWhen(KORVAL_ZR_WND_SEQ_STATUS),
    kPaneInfoNum.omitWhen(KORVAL_ZR_WND_PANE_INFO_NUM),
    kArea.omitWhen(KORVAL_ZR_WND_AREA),
};

// The batches: their leading numbers, then one object per window.
constexpr OvraField kBatchAddKeys[] = {kID,    kStatus,       kName,        kDecodeChlID, kSplitScreenMod,
                                       kLayer, kTransparency, kScaleStatus, kArea};
constexpr OvraField kBatchAddItem[] = {
    OVRA_U32(ZRBatchWndItem, udwReqSeq, "ReqSeq"),
    OVRA_MEMBER(ZRBatchWndItem, stWndInfo, kBatchAddKeys),
};
constexpr OvraField kBatchAddBody[] = {
    OVRA_PTR_ARRAY(ZRBatchWndInfo, udwNum, udwNum, pstSceneWinInfo, "Num", "BatchAddWindows", kBatchAddItem),
};
constexpr OvraField kBatchModifyKeys[] = {kID,          kStatus,         kName,         kWindowType,
                                          kDecodeChlID, kSplitScreenMod, kZoomType,     kScaleStatus,
                                          kSplitIndex,  kLayer,          kTransparency, kArea};
constexpr OvraField kBatchModifyItem[] = {
    OVRA_U32(ZRBatchWndItem, udwReqSeq, "ReqSeq"),
    OVRA_SUBOBJ(ZRBatchWndItem, stWndInfo, "SceneWindowInfo", kBatchModifyKeys),
};
constexpr OvraField kBatchModifyBody[] = {
    OVRA_U32(ZRBatchWndInfo, udwOperation, "Operation"),
    OVRA_PTR_ARRAY(ZRBatchWndInfo, udwNum, udwNum, pstSceneWinInfo, "Num", "BatchWindows", kBatchModifyItem),
};
constexpr OvraField kBatchDeleteItem[] = {
    OVRA_U32(ZRWndResultInfo, udwReqSeq, "ReqSeq"),
    OVRA_U32(ZRWndResultInfo, udwID, "WindowID"),
};
constexpr OvraField kBatchDeleteBody[] = {
    OVRA_PTR_ARRAY(ZRWndIndexList, udwNum, udwNum, pstWndIndex, "Num", "BatchDeleteWindows", kBatchDeleteItem),
};

// What a reply names of a window: the keys both list generations read, the
// keys before and after the area of a full read, a pane, a batch result.
constexpr OvraField kListedKeys[] = {kID,           kName,     kSplitScreenMod, kLayer,
                                     kTransparency, kZoomType, kScaleStatus,    kSplitIndex};
constexpr OvraField kBeforeArea[] = {kStatus, kWindowType, kDecodeChlID};
constexpr OvraField kAfterArea[] = {kSchemeResID, kSeqStatus};
constexpr OvraField kPane[] = {
    OVRA_U32(ZRPaneInfo, udwPaneID, "PaneID"),       OVRA_I32(ZRPaneInfo, dwVideoInChannelID, "VideoInChannelID"),
    OVRA_U32(ZRPaneInfo, udwStreamID, "StreamID"),   OVRA_U32(ZRPaneInfo, udwSessionID, "SessionID"),
    OVRA_U32(ZRPaneInfo, udwTransMode, "TransMode"), OVRA_U32(ZRPaneInfo, udwSessionType, "SessionType"),
};
constexpr OvraField kResult[] = {
    OVRA_U32(ZRWndResultInfo, udwReqSeq, "ReqSeq"),
    OVRA_U32(ZRWndResultInfo, udwResultCode, "ResultCode"),
};
constexpr OvraField kResultWithID[] = {
    OVRA_U32(ZRWndResultInfo, udwReqSeq, "ReqSeq"),
    OVRA_U32(ZRWndResultInfo, udwResultCode, "ResultCode"),
    OVRA_U32(ZRWndResultInfo, udwID, "ID"),
};

std::string windowsPath(uint32_t udwTVWallID, const char *pszTail = "Windows")
{
    return "/OVRA/V1.0/System/Displayer/TVWalls/" + std::to_string(udwTVWallID) + "/Scenes/" + pszTail;
}

std::string windowPath(uint32_t udwTVWallID, uint32_t udwWndID)
{
    return windowsPath(udwTVWallID) + "/" + std::to_string(udwWndID);
}

uint32_t readLastChange(const cJSON *pData, uint32_t *pudwLastChange)
{
    (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
    return 0;
}

// The four corners of "Area": false (pszMissing names which part) when a
// part is missing.
bool readArea(const cJSON *pObj, ZRWndInfo &w, const char *&pszMissing)
{
    const cJSON *pArea = jsonMember(pObj, "Area");
    const cJSON *pTopLeft = jsonMember(pArea, "TopLeft");
    const cJSON *pBotRight = jsonMember(pArea, "BotRight");
    pszMissing = pArea == nullptr ? "Area" : pTopLeft == nullptr ? "TopLeft" : pBotRight == nullptr ? "BotRight" : "";
    if (*pszMissing != '\0') {
        return false;
    }
    (void)ovraReadRecord(pArea, kCorners, w);
    return true;
}

// What a single read and a second-generation list log when a part of a
// window is missing.
struct WndReadTexts {
    const char *pszArea;
    const char *pszTopLeft;
    const char *pszBotRight;
    const char *pszPane;
    const char *pszPaneFail;
};
constexpr WndReadTexts kSingleTexts = {
    "GetZRSceneInfo failed, area is null, retcode: %d", "GetZRSceneInfo failed, top left is null",
    "GetZRSceneInfo failed, bottom right is null", "GetZRSceneInfo failed, pane info is null",
    "GetZRSceneInfo failed, retcode: %d "};
constexpr WndReadTexts kListTexts = {
    "GetZRSceneInfo failed, area is null, retcode: %d ", "GetZRSceneInfo failed, top left is null, retcode: %d ",
    "GetZRSceneInfo failed, bottom right is null, retcode: %d ",
    "GetZRSceneInfo failed, pane info is null, retcode: %d ", "GetZRSceneInfo failed, retcode: %d "};

// Every field of one window with its panes: 0 or 204. PaneInfoNum always
// counts the panes written (0 when the reply lists none).
uint32_t readWindow(const cJSON *pObj, ZRWndInfo &w, const WndReadTexts &texts)
{
    (void)ovraReadRecord(pObj, kListedKeys, w);
    (void)ovraReadRecord(pObj, kBeforeArea, w);
    const char *pszMissing = "";
    if (!readArea(pObj, w, pszMissing)) {
        const char *pszText = std::strcmp(pszMissing, "Area") == 0      ? texts.pszArea
                              : std::strcmp(pszMissing, "TopLeft") == 0 ? texts.pszTopLeft
                                                                        : texts.pszBotRight;
        KLOG_ERR(pszText, static_cast<int32_t>(KORVAL_E_JSON_NODE));
        return KORVAL_E_JSON_NODE;
    }
    (void)ovraReadRecord(pObj, kAfterArea, w);
    const cJSON *pPanes = jsonMember(pObj, "PaneInfoList");
    const uint32_t udwPanes = std::min<uint32_t>(ovraArraySize(pPanes), KORVAL_ZR_MAX_WND_PANE);
    w.udwPaneInfoNum = 0;
    CJsonCursor panesItems(pPanes);
    for (uint32_t i = 0; i < udwPanes; ++i) {
        const cJSON *pPane = panesItems.next();
        if (pPane == nullptr || cJSON_IsNull(pPane)) {
            KLOG_ERR(texts.pszPane, static_cast<int32_t>(KORVAL_E_JSON_NODE));
            return KORVAL_E_JSON_NODE;
        }
        uint32_t udwRet = CDisplayOVRA::parseZRPaneInfo(pPane, &w.astPanes[i]);
        if (udwRet != 0) {
            KLOG_ERR(texts.pszPaneFail, static_cast<int32_t>(udwRet));
            return KORVAL_E_JSON_NODE;
        }
        w.udwPaneInfoNum = i + 1;
    }
    return 0;
}

// The first-generation list entry: the listed keys and the area.
uint32_t readListedWindow(const cJSON *pObj, ZRWndInfo &w)
{
    (void)ovraReadRecord(pObj, kListedKeys, w);
    const char *pszMissing = "";
    if (!readArea(pObj, w, pszMissing)) {
        KLOG_ERR("%s is NULL", pszMissing);
        return kErrUnspecified;
    }
    return 0;
}

// The first udwCount windows of the reply's array read and queued in
// order (null entries skipped); the first failing read ends the walk.
template <typename List, typename Read>
uint32_t queueWindows(const cJSON *pWindows, uint32_t udwCount, List &list, Read &&read)
{
    CJsonCursor windowsItems(pWindows);
    for (uint32_t i = 0; i < udwCount; ++i) {
        const cJSON *pItem = windowsItems.next();
        if (cJSON_IsNull(pItem)) {
            continue;
        }
        std::unique_ptr<ZRWndInfo> pWnd(new ZRWndInfo());
        uint32_t udwRet = read(pItem, *pWnd);
        if (udwRet != 0) {
            return udwRet;
        }
        if (!list.push(*pWnd)) {
            break;
        }
    }
    return 0;
}

// The envelope's "CreatedID", a number or a decimal text.
bool createdID(const OvraReply &oReply, uint32_t &udwID)
{
    const cJSON *pID = jsonMember(jsonMember(oReply.m_pRoot, "Response"), "CreatedID");
    if (cJSON_IsNumber(pID)) {
        udwID = static_cast<uint32_t>(CJsonFunc::NumberToInt64(pID->valuedouble));
        return true;
    }
    if (cJSON_IsString(pID) && pID->valuestring != nullptr) {
        udwID = static_cast<uint32_t>(std::strtoul(pID->valuestring, nullptr, 10));
        return true;
    }
    return false;
}

// A batch's entries: a count without an array is refused before anything
// is sent.
bool batchUsable(const ZRBatchWndInfo *pstWndInfo)
{
    return pstWndInfo != nullptr && (pstWndInfo->udwNum == 0 || pstWndInfo->pstSceneWinInfo != nullptr);
}

// The per-window results of a batch reply into the caller's array: never
// more than the reply lists, the reply's (or caller's) count and the windows
// sent; udwNum becomes the results written.
void readBatchResults(const cJSON *pResult, uint32_t udwSent, ZRBatchWndResult &r, bool bWithID)
{
    const uint32_t udwCount = std::min({ovraArraySize(pResult), r.udwNum, udwSent});
    ovraReadObjects(pResult, r.pstResultInfo, udwCount, [bWithID](const cJSON *pItem, ZRWndResultInfo &e, uint32_t) {
        (void)(bWithID ? ovraReadRecord(pItem, kResultWithID, e) : ovraReadRecord(pItem, kResult, e));
    });
    r.udwNum = udwCount;
}

}  // namespace

uint32_t CDisplayOVRA::parseZRPaneInfo(const cJSON *pJsPaneInfo, ZRPaneInfo *pstPaneInfo)
{
    if (pJsPaneInfo == nullptr || pstPaneInfo == nullptr) {
        KLOG_ERR("parseZRPaneInfo, pJsPaneInfo is NULL");
        return KORVAL_E_INVALID_PARAM;
    }
    (void)ovraReadRecord(pJsPaneInfo, kPane, *pstPaneInfo);
    return 0;
}

uint32_t CDisplayOVRA::getZRWndList(uint32_t udwTVWallID, CWndInfoList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = windowsPath(udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, strPath.c_str(), "", [&](const cJSON *pData) -> uint32_t {
        int32_t dwNum = 0;
        if (CJsonFunc::GetINT32(pData, "Num", dwNum) != 0 || dwNum == 0) {
            KLOG_ERR("SceneWindows Num is NULL");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pWindows = jsonMember(pData, "SceneWindows");
        if (pWindows == nullptr) {
            KLOG_ERR("SceneWindows is NULL");
            return kErrUnspecified;
        }
        return queueWindows(pWindows, ovraArraySize(pWindows), *pList, readListedWindow);
    });
}

uint32_t CDisplayOVRA::getZRWndInfoList(uint32_t udwTVWallID, CZRWndInfoQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = windowsPath(udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, strPath.c_str(), "", [&](const cJSON *pData) {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        const cJSON *pWindows = jsonMember(pData, "SceneWindows");
        if (udwNum != 0 && pWindows == nullptr) {
            KLOG_ERR("GetZRWndInfoList failed, window info list is null");
            return kErrUnspecified;
        }
        // Indexes past the array's end name no window.
        return queueWindows(pWindows, std::min(udwNum, ovraArraySize(pWindows)), *pList,
                            [](const cJSON *pItem, ZRWndInfo &w) { return readWindow(pItem, w, kListTexts); });
    });
}

uint32_t CDisplayOVRA::getZRWndInfo(uint32_t udwTVWallID, ZRWndInfo *pstWndInfo)
{
    if (pstWndInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = windowPath(udwTVWallID, pstWndInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, strPath.c_str(), "",
                       [&](const cJSON *pData) { return readWindow(pData, *pstWndInfo, kSingleTexts); });
}

uint32_t CDisplayOVRA::createZRWnd(uint32_t udwTVWallID, ZRWndInfo *pstWndInfo, uint32_t *pudwLastChange)
{
    if (pstWndInfo == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kCreateBody, *pstWndInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strPath = windowsPath(udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, strPath.c_str(), strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "ID", pstWndInfo->udwID);
        return readLastChange(pData, pudwLastChange);
    });
}

uint32_t CDisplayOVRA::createZRWndInfo(uint32_t udwTVWallID, ZRWndInfo *pstWndInfo)
{
    if (pstWndInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kCreateInfoBody, *pstWndInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strPath = windowsPath(udwTVWallID);
    OvraReply oReply;
    udwRet = ovraAreaCall(*this, OvraVerb::Post, strPath.c_str(), strBody, oReply, OVRA_HERE);
    if (udwRet == 0) {
        (void)createdID(oReply, pstWndInfo->udwID);
    }
    return udwRet;
}

uint32_t CDisplayOVRA::modifyZRWndInfo(uint32_t udwTVWallID, const ZRWndInfo *pstWndInfo, uint32_t *pudwLastChange)
{
    if (pstWndInfo == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kModifyBody, *pstWndInfo, strBody, true, ~pstWndInfo->udwModifyMask);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strPath = windowPath(udwTVWallID, pstWndInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, strPath.c_str(), strBody,
                       [&](const cJSON *pData) { return readLastChange(pData, pudwLastChange); });
}

uint32_t CDisplayOVRA::deleteZRWndInfo(uint32_t udwTVWallID, uint32_t udwWndID, uint32_t *pudwLastChange)
{
    if (pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = windowPath(udwTVWallID, udwWndID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, strPath.c_str(), "",
                       [&](const cJSON *pData) { return readLastChange(pData, pudwLastChange); });
}

uint32_t CDisplayOVRA::deleteZRWndInfo(uint32_t udwTVWallID, ZRIDResultList *pstWndIDList)
{
    const std::string strPath = windowsPath(udwTVWallID);
    return ovraDeleteIDList(*this, OVRA_HERE, strPath.c_str(), pstWndIDList, "Invalid param, pstWndIDList : %p",
                            "DeleteByUrl, Result Data is NULL");
}

uint32_t CDisplayOVRA::createZRBatchWnd(uint32_t udwTimeOut, uint32_t udwTVWallID, const ZRBatchWndInfo *pstWndInfo,
                                        ZRBatchWndResult *pstResult)
{
    if (!batchUsable(pstWndInfo) || pstResult == nullptr) {
        KLOG_ERR("Http create Batch Wnd fail, pstWndInfo : %p", static_cast<const void *>(pstWndInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kBatchAddBody, *pstWndInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strPath = windowsPath(udwTVWallID, "BatchWindows");
    return ovraRequestWithTime(
        OVRA_HERE, *this, OvraVerb::Post, strPath.c_str(), strBody, udwTimeOut, [&](const cJSON *pData) -> uint32_t {
            (void)CJsonFunc::GetUIntByKey(pData, "Num", pstResult->udwNum);
            (void)CJsonFunc::GetUIntByKey(pData, "LastChange", pstResult->udwLastChange);
            const cJSON *pResult = jsonMember(pData, "Result");
            if (pResult == nullptr) {
                KLOG_ERR("RelatedChannel List is NULL");
                pstResult->udwNum = 0;
                return KORVAL_E_FIND_END;
            }
            if (pstResult->pstResultInfo == nullptr) {
                pstResult->udwNum = 0;
                return 0u;
            }
            readBatchResults(pResult, pstWndInfo->udwNum, *pstResult, true);
            return 0u;
        });
}

uint32_t CDisplayOVRA::modifyBatchWnd(uint32_t udwTVWallID, const ZRBatchWndInfo *pstWndInfo,
                                      ZRBatchWndResult *pstResult)
{
    if (!batchUsable(pstWndInfo) || pstResult == nullptr) {
        KLOG_ERR("Http modify Batch Wnd fail,pstWndInfo->pstSceneWinInfo memory is NULL");
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kBatchModifyBody, *pstWndInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strPath = windowsPath(udwTVWallID, "BatchWindows");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, strPath.c_str(), strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", pstResult->udwLastChange);
        (void)CJsonFunc::GetUIntByKey(pData, "Num", pstResult->udwNum);
        const cJSON *pResult = jsonMember(pData, "Result");
        if (pResult == nullptr || pstResult->pstResultInfo == nullptr) {
            KLOG_WAR("Result Jason is NULL or pstResultWndInfo->pstResultInfo memory is NULL");
            pstResult->udwNum = 0;
            return 0u;
        }
        readBatchResults(pResult, pstWndInfo->udwNum, *pstResult, false);
        return 0u;
    });
}

uint32_t CDisplayOVRA::deleteZRBatchWnd(uint32_t udwTimeOut, uint32_t udwTVWallID, ZRWndIndexList *pstWinInfoList)
{
    if (pstWinInfoList == nullptr || (pstWinInfoList->udwNum != 0 && pstWinInfoList->pstWndIndex == nullptr)) {
        KLOG_ERR("Http delete Batch Wnd fail, pstWinInfoList : %p", static_cast<void *>(pstWinInfoList));
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kBatchDeleteBody, *pstWinInfoList, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strPath = windowsPath(udwTVWallID, "BatchWindows");
    return ovraRequestWithTime(OVRA_HERE, *this, OvraVerb::Delete, strPath.c_str(), strBody, udwTimeOut,
                               [&](const cJSON *pData) { return readLastChange(pData, &pstWinInfoList->udwLastChange); });
}

}  // namespace ns_Velkit
