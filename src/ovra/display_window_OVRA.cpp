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
#include <utility>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/core/korval_errors.h"
#include "src/ovra/display_OVRA.h"
#include "src/ovra/ovra_id_list.h"
#include "src/ovra/ovra_json_tables.h"
#include "src/ovra/ovra_mapping.h"
#include "src/ovra/ovra_request.h"
#include "src/ovra/ovra_request_read.h"

namespace ns_Velkit {

namespace {

using Tree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// The keys a window body can carry, each written from the record.
enum class WndKey {
    ID,
    Name,
    Status,
    WindowType,
    DecodeChlID,
    SplitScreenMod,
    Layer,
    Transparency,
    ZoomType,
    ScaleStatus,
    SplitIndex,
    SchemeResID,
    SeqStatus,
    PaneInfoNum,
    Area,
};

void addPoint(cJSON *pArea, const char *pszKey, uint32_t udwX, uint32_t udwY)
{
    cJSON *pPoint = cJSON_AddObjectToObject(pArea, pszKey);
    cJSON_AddNumberToObject(pPoint, "X", udwX);
    cJSON_AddNumberToObject(pPoint, "Y", udwY);
}

void addKey(cJSON *pObj, const ZRWndInfo &w, WndKey enKey)
{
    switch (enKey) {
    case WndKey::ID:
        cJSON_AddNumberToObject(pObj, "ID", w.udwID);
        break;
    case WndKey::Name:
        cJSON_AddStringToObject(pObj, "Name", std::string(w.szName, strnlen(w.szName, sizeof(w.szName))).c_str());
        break;
    case WndKey::Status:
        cJSON_AddNumberToObject(pObj, "Status", w.udwStatus);
        break;
    case WndKey::WindowType:
        cJSON_AddNumberToObject(pObj, "WindowType", w.udwWindowType);
        break;
    case WndKey::DecodeChlID:
        cJSON_AddNumberToObject(pObj, "DecodeChlID", w.udwDecodeChlID);
        break;
    case WndKey::SplitScreenMod:
        cJSON_AddNumberToObject(pObj, "SplitScreenMod", w.udwSplitScreenMod);
        break;
    case WndKey::Layer:
        cJSON_AddNumberToObject(pObj, "Layer", w.udwLayer);
        break;
    case WndKey::Transparency:
        cJSON_AddNumberToObject(pObj, "Transparency", w.udwTransparency);
        break;
    case WndKey::ZoomType:
        cJSON_AddNumberToObject(pObj, "ZoomType", w.udwZoomType);
        break;
    case WndKey::ScaleStatus:
        cJSON_AddNumberToObject(pObj, "ScaleStatus", w.udwScaleStatus);
        break;
    case WndKey::SplitIndex:
        cJSON_AddNumberToObject(pObj, "SplitIndex", w.udwSplitIndex);
        break;
    case WndKey::SchemeResID:
        cJSON_AddNumberToObject(pObj, "SchemeResID", w.udwSchemeResID);
        break;
    case WndKey::SeqStatus:
        cJSON_AddNumberToObject(pObj, "SeqStatus", w.udwSeqStatus);
        break;
    case WndKey::PaneInfoNum:
        cJSON_AddNumberToObject(pObj, "PaneInfoNum", w.udwPaneInfoNum);
        break;
    case WndKey::Area: {
        cJSON *pArea = cJSON_AddObjectToObject(pObj, "Area");
        addPoint(pArea, "TopLeft", w.udwTopLeftX, w.udwTopLeftY);
        addPoint(pArea, "BotRight", w.udwBottomRightX, w.udwBottomRightY);
        break;
    }
    }
}

void addKeys(cJSON *pObj, const ZRWndInfo &w, std::initializer_list<WndKey> keys)
{
    for (WndKey enKey : keys) {
        addKey(pObj, w, enKey);
    }
}

// The modify body after its "ID": each field whose mask bit is set, in the
// device's order.
constexpr std::pair<WndKey, uint32_t> kModifyKeys[] = {
    {WndKey::Status, KORVAL_ZR_WND_STATUS},
    {WndKey::Name, KORVAL_ZR_WND_NAME},
    {WndKey::WindowType, KORVAL_ZR_WND_WINDOW_TYPE},
    {WndKey::DecodeChlID, KORVAL_ZR_WND_DECODE_CHL_ID},
    {WndKey::SplitScreenMod, KORVAL_ZR_WND_SPLIT_SCREEN_MOD},
    {WndKey::Layer, KORVAL_ZR_WND_LAYER},
    {WndKey::Transparency, KORVAL_ZR_WND_TRANSPARENCY},
    {WndKey::ZoomType, KORVAL_ZR_WND_ZOOM_TYPE},
    {WndKey::ScaleStatus, KORVAL_ZR_WND_SCALE_STATUS},
    {WndKey::SplitIndex, KORVAL_ZR_WND_SPLIT_INDEX},
    {WndKey::SchemeResID, KORVAL_ZR_WND_SCHEME_RES_ID},
    {WndKey::SeqStatus, KORVAL_ZR_WND_SEQ_STATUS},
    {WndKey::PaneInfoNum, KORVAL_ZR_WND_PANE_INFO_NUM},
    {WndKey::Area, KORVAL_ZR_WND_AREA},
};

// A body printed formatted: 0, or 105 when a node could not be made.
uint32_t printBody(const Tree &pRoot, std::string &strBody)
{
    return ovraPrintJson(pRoot.get(), true, strBody) ? 0 : kOvraCodeNoMemory;
}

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
    const cJSON *pArea = cJSON_GetObjectItem(pObj, "Area");
    const cJSON *pTopLeft = cJSON_GetObjectItem(pArea, "TopLeft");
    const cJSON *pBotRight = cJSON_GetObjectItem(pArea, "BotRight");
    pszMissing = pArea == nullptr ? "Area" : pTopLeft == nullptr ? "TopLeft" : pBotRight == nullptr ? "BotRight" : "";
    if (*pszMissing != '\0') {
        return false;
    }
    (void)CJsonFunc::GetUIntByKey(pTopLeft, "X", w.udwTopLeftX);
    (void)CJsonFunc::GetUIntByKey(pTopLeft, "Y", w.udwTopLeftY);
    (void)CJsonFunc::GetUIntByKey(pBotRight, "X", w.udwBottomRightX);
    (void)CJsonFunc::GetUIntByKey(pBotRight, "Y", w.udwBottomRightY);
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

// The keys both generations list.
void readListedKeys(const cJSON *pObj, ZRWndInfo &w)
{
    (void)CJsonFunc::GetUIntByKey(pObj, "ID", w.udwID);
    (void)CJsonFunc::GetStringByKey(pObj, "Name", sizeof(w.szName), w.szName);
    (void)CJsonFunc::GetUIntByKey(pObj, "SplitScreenMod", w.udwSplitScreenMod);
    (void)CJsonFunc::GetUIntByKey(pObj, "Layer", w.udwLayer);
    (void)CJsonFunc::GetUIntByKey(pObj, "Transparency", w.udwTransparency);
    (void)CJsonFunc::GetUIntByKey(pObj, "ZoomType", w.udwZoomType);
    (void)CJsonFunc::GetUIntByKey(pObj, "ScaleStatus", w.udwScaleStatus);
    (void)CJsonFunc::GetUIntByKey(pObj, "SplitIndex", w.udwSplitIndex);
}

// Every field of one window with its panes: 0 or 204. PaneInfoNum always
// counts the panes written (0 when the reply lists none).
uint32_t readWindow(const cJSON *pObj, ZRWndInfo &w, const WndReadTexts &texts)
{
    readListedKeys(pObj, w);
    (void)CJsonFunc::GetUIntByKey(pObj, "Status", w.udwStatus);
    (void)CJsonFunc::GetUIntByKey(pObj, "WindowType", w.udwWindowType);
    (void)CJsonFunc::GetUIntByKey(pObj, "DecodeChlID", w.udwDecodeChlID);
    const char *pszMissing = "";
    if (!readArea(pObj, w, pszMissing)) {
        const char *pszText = std::strcmp(pszMissing, "Area") == 0      ? texts.pszArea
                              : std::strcmp(pszMissing, "TopLeft") == 0 ? texts.pszTopLeft
                                                                        : texts.pszBotRight;
        KLOG_ERR(pszText, static_cast<int32_t>(kErrNodeMissing));
        return kErrNodeMissing;
    }
    (void)CJsonFunc::GetUIntByKey(pObj, "SchemeResID", w.udwSchemeResID);
    (void)CJsonFunc::GetUIntByKey(pObj, "SeqStatus", w.udwSeqStatus);
    const cJSON *pPanes = cJSON_GetObjectItem(pObj, "PaneInfoList");
    const uint32_t udwPanes = std::min<uint32_t>(ovraArraySize(pPanes), KORVAL_ZR_MAX_WND_PANE);
    w.udwPaneInfoNum = 0;
    for (uint32_t i = 0; i < udwPanes; ++i) {
        const cJSON *pPane = cJSON_GetArrayItem(pPanes, static_cast<int>(i));
        if (pPane == nullptr || cJSON_IsNull(pPane)) {
            KLOG_ERR(texts.pszPane, static_cast<int32_t>(kErrNodeMissing));
            return kErrNodeMissing;
        }
        uint32_t udwRet = CDisplayOVRA::parseZRPaneInfo(pPane, &w.astPanes[i]);
        if (udwRet != 0) {
            KLOG_ERR(texts.pszPaneFail, static_cast<int32_t>(udwRet));
            return kErrNodeMissing;
        }
        w.udwPaneInfoNum = i + 1;
    }
    return 0;
}

// The first-generation list entry: the listed keys and the area.
uint32_t readListedWindow(const cJSON *pObj, ZRWndInfo &w)
{
    readListedKeys(pObj, w);
    const char *pszMissing = "";
    if (!readArea(pObj, w, pszMissing)) {
        KLOG_ERR("%s is NULL", pszMissing);
        return kOvraCodeFail;
    }
    return 0;
}

// The first udwCount windows of the reply's array read and queued in
// order (null entries skipped); the first failing read ends the walk.
template <typename List, typename Read>
uint32_t queueWindows(const cJSON *pWindows, uint32_t udwCount, List &list, Read &&read)
{
    for (uint32_t i = 0; i < udwCount; ++i) {
        const cJSON *pItem = cJSON_GetArrayItem(pWindows, static_cast<int>(i));
        if (cJSON_IsNull(pItem)) {
            continue;
        }
        std::unique_ptr<ZRWndInfo> pWnd(new ZRWndInfo());
        uint32_t udwRet = read(pItem, *pWnd);
        if (udwRet != 0) {
            return udwRet;
        }
        list.push(*pWnd);
    }
    return 0;
}

// A batch body: its leading numbers, then the entries as objects under
// pszListKey.
template <typename Entry, typename Write>
uint32_t batchBody(std::initializer_list<std::pair<const char *, uint32_t>> heads, const char *pszListKey,
                   const Entry *pEntries, uint32_t udwCount, Write &&write, std::string &strBody)
{
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    cJSON *pList = pRoot != nullptr ? cJSON_CreateArray() : nullptr;
    if (pList == nullptr) {
        return kOvraCodeNoMemory;
    }
    for (const auto &head : heads) {
        cJSON_AddNumberToObject(pRoot.get(), head.first, head.second);
    }
    cJSON_AddItemToObject(pRoot.get(), pszListKey, pList);
    uint32_t udwRet = ovraAddObjects(pList, pEntries, udwCount, write);
    return udwRet != 0 ? udwRet : printBody(pRoot, strBody);
}

// The envelope's "CreatedID", a number or a decimal text.
bool createdID(const OvraReply &oReply, uint32_t &udwID)
{
    const cJSON *pID = cJSON_GetObjectItem(cJSON_GetObjectItem(oReply.m_pRoot, "Response"), "CreatedID");
    if (cJSON_IsNumber(pID)) {
        udwID = static_cast<uint32_t>(static_cast<int64_t>(pID->valuedouble));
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
        (void)CJsonFunc::GetUIntByKey(pItem, "ReqSeq", e.udwReqSeq);
        (void)CJsonFunc::GetUIntByKey(pItem, "ResultCode", e.udwResultCode);
        if (bWithID) {
            (void)CJsonFunc::GetUIntByKey(pItem, "ID", e.udwID);
        }
    });
    r.udwNum = udwCount;
}

}  // namespace

uint32_t CDisplayOVRA::parseZRPaneInfo(const cJSON *pJsPaneInfo, ZRPaneInfo *pstPaneInfo)
{
    if (pJsPaneInfo == nullptr || pstPaneInfo == nullptr) {
        KLOG_ERR("parseZRPaneInfo, pJsPaneInfo is NULL");
        return kErrInvalidParam;
    }
    (void)CJsonFunc::GetUIntByKey(pJsPaneInfo, "PaneID", pstPaneInfo->udwPaneID);
    (void)CJsonFunc::GetINT32(pJsPaneInfo, "VideoInChannelID", pstPaneInfo->dwVideoInChannelID);
    (void)CJsonFunc::GetUIntByKey(pJsPaneInfo, "StreamID", pstPaneInfo->udwStreamID);
    (void)CJsonFunc::GetUIntByKey(pJsPaneInfo, "SessionID", pstPaneInfo->udwSessionID);
    (void)CJsonFunc::GetUIntByKey(pJsPaneInfo, "TransMode", pstPaneInfo->udwTransMode);
    (void)CJsonFunc::GetUIntByKey(pJsPaneInfo, "SessionType", pstPaneInfo->udwSessionType);
    return 0;
}

uint32_t CDisplayOVRA::getZRWndList(uint32_t udwTVWallID, CWndInfoList *pList)
{
    if (pList == nullptr) {
        return kErrInvalidParam;
    }
    const std::string strPath = windowsPath(udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, strPath.c_str(), "", [&](const cJSON *pData) {
        int32_t dwNum = 0;
        if (CJsonFunc::GetINT32(pData, "Num", dwNum) != 0 || dwNum == 0) {
            KLOG_ERR("SceneWindows Num is NULL");
            return kErrFindEnd;
        }
        const cJSON *pWindows = cJSON_GetObjectItem(pData, "SceneWindows");
        if (pWindows == nullptr) {
            KLOG_ERR("SceneWindows is NULL");
            return kOvraCodeFail;
        }
        return queueWindows(pWindows, ovraArraySize(pWindows), *pList, readListedWindow);
    });
}

uint32_t CDisplayOVRA::getZRWndInfoList(uint32_t udwTVWallID, CZRWndInfoQryList *pList)
{
    if (pList == nullptr) {
        return kErrInvalidParam;
    }
    const std::string strPath = windowsPath(udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, strPath.c_str(), "", [&](const cJSON *pData) {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        const cJSON *pWindows = cJSON_GetObjectItem(pData, "SceneWindows");
        if (udwNum != 0 && pWindows == nullptr) {
            KLOG_ERR("GetZRWndInfoList failed, window info list is null");
            return kOvraCodeFail;
        }
        // Indexes past the array's end name no window.
        return queueWindows(pWindows, std::min(udwNum, ovraArraySize(pWindows)), *pList,
                            [](const cJSON *pItem, ZRWndInfo &w) { return readWindow(pItem, w, kListTexts); });
    });
}

uint32_t CDisplayOVRA::getZRWndInfo(uint32_t udwTVWallID, ZRWndInfo *pstWndInfo)
{
    if (pstWndInfo == nullptr) {
        return kErrInvalidParam;
    }
    const std::string strPath = windowPath(udwTVWallID, pstWndInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, strPath.c_str(), "",
                       [&](const cJSON *pData) { return readWindow(pData, *pstWndInfo, kSingleTexts); });
}

uint32_t CDisplayOVRA::createZRWnd(uint32_t udwTVWallID, ZRWndInfo *pstWndInfo, uint32_t *pudwLastChange)
{
    if (pstWndInfo == nullptr || pudwLastChange == nullptr) {
        return kErrInvalidParam;
    }
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    if (pRoot == nullptr) {
        return kOvraCodeNoMemory;
    }
    addKeys(pRoot.get(), *pstWndInfo,
            {WndKey::ID, WndKey::Name, WndKey::SplitScreenMod, WndKey::Layer, WndKey::Transparency, WndKey::Area});
    std::string strBody;
    uint32_t udwRet = printBody(pRoot, strBody);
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
        return kErrInvalidParam;
    }
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    if (pRoot == nullptr) {
        return kOvraCodeNoMemory;
    }
    addKeys(pRoot.get(), *pstWndInfo,
            {WndKey::Name, WndKey::Status, WndKey::WindowType, WndKey::DecodeChlID, WndKey::SplitScreenMod,
             WndKey::Layer, WndKey::Transparency, WndKey::ZoomType, WndKey::SplitIndex, WndKey::SchemeResID,
             WndKey::SeqStatus, WndKey::PaneInfoNum, WndKey::ScaleStatus, WndKey::Area});
    std::string strBody;
    uint32_t udwRet = printBody(pRoot, strBody);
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
        return kErrInvalidParam;
    }
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    if (pRoot == nullptr) {
        return kOvraCodeNoMemory;
    }
    addKey(pRoot.get(), *pstWndInfo, WndKey::ID);
    for (const auto &key : kModifyKeys) {
        if ((pstWndInfo->udwModifyMask & key.second) != 0) {
            addKey(pRoot.get(), *pstWndInfo, key.first);
        }
    }
    std::string strBody;
    uint32_t udwRet = printBody(pRoot, strBody);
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
        return kErrInvalidParam;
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
        return kErrInvalidParam;
    }
    std::string strBody;
    uint32_t udwRet = batchBody({{"Num", pstWndInfo->udwNum}}, "BatchAddWindows", pstWndInfo->pstSceneWinInfo,
                                pstWndInfo->udwNum, [](cJSON *pItem, const ZRBatchWndItem &e) {
                                    cJSON_AddNumberToObject(pItem, "ReqSeq", e.udwReqSeq);
                                    addKeys(pItem, e.stWndInfo,
                                            {WndKey::ID, WndKey::Status, WndKey::Name, WndKey::DecodeChlID,
                                             WndKey::SplitScreenMod, WndKey::Layer, WndKey::Transparency,
                                             WndKey::ScaleStatus, WndKey::Area});
                                }, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strPath = windowsPath(udwTVWallID, "BatchWindows");
    return ovraRequestWithTime(
        OVRA_HERE, *this, OvraVerb::Post, strPath.c_str(), strBody, udwTimeOut, [&](const cJSON *pData) {
            (void)CJsonFunc::GetUIntByKey(pData, "Num", pstResult->udwNum);
            (void)CJsonFunc::GetUIntByKey(pData, "LastChange", pstResult->udwLastChange);
            const cJSON *pResult = cJSON_GetObjectItem(pData, "Result");
            if (pResult == nullptr) {
                KLOG_ERR("RelatedChannel List is NULL");
                pstResult->udwNum = 0;
                return kErrFindEnd;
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
        return kErrInvalidParam;
    }
    std::string strBody;
    uint32_t udwRet = batchBody(
        {{"Operation", pstWndInfo->udwOperation}, {"Num", pstWndInfo->udwNum}}, "BatchWindows",
        pstWndInfo->pstSceneWinInfo, pstWndInfo->udwNum,
        [](cJSON *pItem, const ZRBatchWndItem &e) {
            cJSON_AddNumberToObject(pItem, "ReqSeq", e.udwReqSeq);
            addKeys(cJSON_AddObjectToObject(pItem, "SceneWindowInfo"), e.stWndInfo,
                    {WndKey::ID, WndKey::Status, WndKey::Name, WndKey::WindowType, WndKey::DecodeChlID,
                     WndKey::SplitScreenMod, WndKey::ZoomType, WndKey::ScaleStatus, WndKey::SplitIndex, WndKey::Layer,
                     WndKey::Transparency, WndKey::Area});
        },
        strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strPath = windowsPath(udwTVWallID, "BatchWindows");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, strPath.c_str(), strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", pstResult->udwLastChange);
        (void)CJsonFunc::GetUIntByKey(pData, "Num", pstResult->udwNum);
        const cJSON *pResult = cJSON_GetObjectItem(pData, "Result");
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
        return kErrInvalidParam;
    }
    std::string strBody;
    uint32_t udwRet = batchBody({{"Num", pstWinInfoList->udwNum}}, "BatchDeleteWindows", pstWinInfoList->pstWndIndex,
                                pstWinInfoList->udwNum, [](cJSON *pItem, const ZRWndResultInfo &e) {
                                    cJSON_AddNumberToObject(pItem, "ReqSeq", e.udwReqSeq);
                                    cJSON_AddNumberToObject(pItem, "WindowID", e.udwID);
                                }, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strPath = windowsPath(udwTVWallID, "BatchWindows");
    return ovraRequestWithTime(OVRA_HERE, *this, OvraVerb::Delete, strPath.c_str(), strBody, udwTimeOut,
                               [&](const cJSON *pData) { return readLastChange(pData, &pstWinInfoList->udwLastChange); });
}

}  // namespace ns_Velkit
