// The display area's scenes of a TV wall: the list, create, read, rename,
// delete, the current scene (switch, its ID, its full content, clear) and the
// week plan. A scene's full content comes into five caller arrays whose
// counts are their capacities on entry.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "common/base/korval_errors.h"
#include "src/core/sdk_services.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/display/display_bind_read.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/display/vled_board.h"

namespace ns_Velkit {

namespace {

using Tree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

constexpr uint32_t kMissingNode = 0xFFFFFFFFu;
constexpr uint32_t kMaxWindows = KORVAL_ZR_MAX_SEQ_WINDOW_NUM;
constexpr uint32_t kPlanDays = KORVAL_ZR_SCENE_PLAN_DAYS;
constexpr uint32_t kPlanSections = KORVAL_ZR_SCENE_TIME_SECTIONS;
// Switching a wall's scene can take long: never less than this.
constexpr int32_t kSwitchTimeOut = 20;

std::string fieldText(const char *pszField, size_t uSize) { return std::string(pszField, strnlen(pszField, uSize)); }

// "/OVRA/V1.0/System/Displayer/TVWalls/<ID>/" and the rest.
std::string wallPath(uint32_t udwTVWallID, const std::string &strRest)
{
    return displayWallPath("", 0, udwTVWallID) + "/" + strRest;
}

// The same by the record's code when it holds one.
std::string wallPath(const ZRSceneDetailInfo &stInfo, uint32_t udwTVWallID, const std::string &strRest)
{
    return displayWallPath(stInfo.szTVWallCode, sizeof(stInfo.szTVWallCode), udwTVWallID) + "/" + strRest;
}

// Hand-built: one key from a name the caller hands in, no record behind it.
uint32_t nameBody(const char *pszName, size_t uSize, std::string &strBody)
{
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    if (pRoot == nullptr ||
        cJSON_AddStringToObject(pRoot.get(), "Name", fieldText(pszName, uSize).c_str()) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    return ovraPrintJson(pRoot.get(), true, strBody) ? 0 : KORVAL_E_NO_MEMORY;
}

// A change whose reply carries the new "LastChange".
uint32_t changeRequest(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, const std::string &strPath,
                       const std::string &strBody, uint32_t *pudwLastChange, uint32_t udwTimeOut = 0)
{
    return ovraRequestWithTime(site, area, enVerb, strPath.c_str(), strBody, udwTimeOut, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
        return 0u;
    });
}

// ---- the scene's full content

constexpr OvraField kWndTopLeft[] = {
    OVRA_U32(ZRWndInfo, udwTopLeftX, "X"),
    OVRA_U32(ZRWndInfo, udwTopLeftY, "Y"),
};
constexpr OvraField kWndBotRight[] = {
    OVRA_U32(ZRWndInfo, udwBottomRightX, "X"),
    OVRA_U32(ZRWndInfo, udwBottomRightY, "Y"),
};
constexpr OvraField kWndArea[] = {
    OVRA_OBJ(ZRWndInfo, "TopLeft", kWndTopLeft).required(kMissingNode, "praseZRSceneInfo fail, TopLeft is NULL"),
    OVRA_OBJ(ZRWndInfo, "BotRight", kWndBotRight).required(kMissingNode, "praseZRSceneInfo fail, BotRight is NULL"),
};
// The keys a scene reply carries for a window; the rest of the record
// (modify mask, panes, type, decode channel, status) stays as it was.
constexpr OvraField kSceneWindow[] = {
    OVRA_U32(ZRWndInfo, udwID, "ID"),
    OVRA_TEXT(ZRWndInfo, szName, "Name"),
    OVRA_U32(ZRWndInfo, udwSplitScreenMod, "SplitScreenMod"),
    OVRA_U32(ZRWndInfo, udwLayer, "Layer"),
    OVRA_U32(ZRWndInfo, udwTransparency, "Transparency"),
    OVRA_U32(ZRWndInfo, udwZoomType, "ZoomType"),
    OVRA_U32(ZRWndInfo, udwSplitIndex, "SplitIndex"),
    OVRA_U32(ZRWndInfo, udwScaleStatus, "ScaleStatus"),
    OVRA_OBJ(ZRWndInfo, "Area", kWndArea).required(kMissingNode, "praseZRSceneInfo fail, Area is NULL"),
};

uint32_t readSceneWindow(const cJSON *pItem, ZRWndInfo &stWnd) { return ovraReadRecord(pItem, kSceneWindow, stWnd); }

// A board without a clock block is read without its clock style.
uint32_t readSceneBoard(const cJSON *pItem, ZRVirtualLEDInfo &stBoard)
{
    if (stBoard.pstClockStyle == nullptr) {
        KLOG_WAR("%s", kNoClockStyleText);
    }
    vledReadBoard(pItem, stBoard);
    return 0;
}

uint32_t readSceneLiveBind(const cJSON *pItem, ZRLiveBindInfo &stBind)
{
    const cJSON *pSource = jsonMember(pItem, "VideoInSource");
    if (!cJSON_IsObject(pSource)) {
        KLOG_ERR("praseZRSceneInfo fail, VideoInSource is NULL");
        return kMissingNode;
    }
    const uint32_t udwRet = zrReadLiveBind(pItem, stBind);
    if (udwRet == 0) {
        (void)CJsonFunc::GetUIntByKey(pSource, "ManageType", stBind.udwManageType);
    }
    return udwRet;
}

uint32_t readSceneSeqBind(const cJSON *pItem, ZRSequenceBindInfo &stBind)
{
    return zrReadSeqBind(pItem, stBind, "praseZRSceneInfo fail, VideoInSourceList is NULL");
}

constexpr OvraField kSeqResBind[] = {
    OVRA_U32(ZRSeqResBindInfo, udwID, "ID"),
    OVRA_U32(ZRSeqResBindInfo, udwSequenceResID, "SequenceResID"),
    OVRA_U32(ZRSeqResBindInfo, udwInterval, "Interval"),
    OVRA_U32(ZRSeqResBindInfo, udwStatus, "Status"),
    OVRA_U32(ZRSeqResBindInfo, udwWinNum, "WinNum"),
};

uint32_t readSceneSeqResBind(const cJSON *pItem, ZRSeqResBindInfo &stBind)
{
    (void)ovraReadRecord(pItem, kSeqResBind, stBind);
    const cJSON *pWindows = jsonMember(pItem, "WindowList");
    if (!cJSON_IsArray(pWindows)) {
        KLOG_ERR("praseZRSceneInfo fail, WindowList is NULL");
        return kMissingNode;
    }
    stBind.udwWinNum = std::min(ovraArraySize(pWindows), kMaxWindows);
    CJsonCursor windowsItems(pWindows);
    for (uint32_t j = 0; j < stBind.udwWinNum; ++j) {
        stBind.audwWindowList[j] = ovraItemU32(windowsItems.next());
    }
    return 0;
}

// Entries 0 to udwCount - 1 of the caller's array from the elements of the
// reply's; the first that fails ends the read. A null array is skipped.
template <typename Entry, typename Read>
uint32_t fillList(const cJSON *pArray, Entry *pEntries, uint32_t udwCount, Read &&read)
{
    if (pEntries == nullptr) {
        return 0;
    }
    uint32_t i = 0;
    const cJSON *pItem = nullptr;
    cJSON_ArrayForEach(pItem, pArray)
    {
        if (i >= udwCount) {
            break;
        }
        const uint32_t udwRet = read(pItem, pEntries[i]);
        if (udwRet != 0) {
            return udwRet;
        }
        ++i;
    }
    return 0;
}

// The five lists of the record, in the order they are read.
struct SceneList {
    const char *pszCountKey;
    const char *pszArrayKey;
    const char *pszAbsent;  // warning with the count key's value
    uint32_t ZRSceneDetailInfo::*pCount;
};
constexpr SceneList kSceneLists[] = {
    {"VirtualLEDNum", "VirtualLEDInfo", "praseZRSceneInfo fail, VirtualLEDInfos is NULL, VirtualLEDNum : %u",
     &ZRSceneDetailInfo::udwVirtualLEDSize},
    {"WindowNum", "SceneWindows", "praseZRSceneInfo fail, SceneWindows is NULL, WindowNum : %u",
     &ZRSceneDetailInfo::udwWndSize},
    {"LiveBindlNum", "LiveBindInfos", "praseZRSceneInfo fail, LiveBindInfos is NULL, LiveBindlNum : %u",
     &ZRSceneDetailInfo::udwLiveBindSize},
    {"SequenceBindlNum", "SequenceBindInfos", "praseZRSceneInfo fail, SequenceBindInfos is NULL, SequenceBindlNum : %u",
     &ZRSceneDetailInfo::udwSequenceBindSize},
    {"WindowsSequenceBindNum", "WindowsSequenceBindInfoList",
     "praseZRSceneInfo fail, WindowsSequenceBindInfoList is NULL, WindowsSequenceBindNum : %u",
     &ZRSceneDetailInfo::udwWindowsSequenceBindSize},
};
constexpr size_t kListCount = sizeof(kSceneLists) / sizeof(kSceneLists[0]);

// The reply of one scene read into the record; a reader failure logged
// with the caller's text.
uint32_t readSceneReply(const cJSON *pData, ZRSceneDetailInfo *pstInfo, const char *pszFail)
{
    const uint32_t udwRet = CDisplayOVRA::praseZRSceneInfo(pData, pstInfo);
    if (udwRet != 0) {
        KLOG_ERR(pszFail, static_cast<int32_t>(udwRet));
    }
    return udwRet;
}

// ---- the week plan

// Hand-built (with readPlan): each day's section count goes out and comes in cut to what the record holds.
uint32_t planBody(const ZRScenePlan &stPlan, std::string &strBody)
{
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    if (pRoot == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddNumberToObject(pRoot.get(), "ID", stPlan.udwID);
    cJSON_AddNumberToObject(pRoot.get(), "Enable", stPlan.dwEnable);
    uint32_t udwRet = ovraAddObjects(
        cJSON_AddArrayToObject(pRoot.get(), "Plans"), stPlan.astPlans, kPlanDays,
        [&](cJSON *pDay, const ZRSceneDayPlan &stDay) {
            const uint32_t udwNum = std::min(stDay.udwTimeSectionNum, kPlanSections);
            cJSON_AddNumberToObject(pDay, "DayOfWeek", stDay.udwDayOfWeek);
            cJSON_AddNumberToObject(pDay, "TimeSectionNum", udwNum);
            const uint32_t udwSections = ovraAddObjects(
                cJSON_AddArrayToObject(pDay, "TimeSection"), stDay.astTimeSection, udwNum,
                [](cJSON *pSection, const ZRSceneTimeSection &stSection) {
                    cJSON_AddStringToObject(pSection, "Begin",
                                            fieldText(stSection.szBegin, sizeof(stSection.szBegin)).c_str());
                    cJSON_AddStringToObject(pSection, "End",
                                            fieldText(stSection.szEnd, sizeof(stSection.szEnd)).c_str());
                    cJSON_AddNumberToObject(pSection, "SceneID", stSection.udwSceneID);
                });
            if (udwSections != 0) {
                udwRet = udwSections;
            }
        });
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraPrintJson(pRoot.get(), true, strBody) ? 0 : KORVAL_E_NO_MEMORY;
}

uint32_t readPlan(const cJSON *pData, ZRScenePlan &stPlan)
{
    (void)CJsonFunc::GetUIntByKey(pData, "ID", stPlan.udwID);
    (void)CJsonFunc::GetINT32(pData, "Enable", stPlan.dwEnable);
    const cJSON *pPlans = jsonMember(pData, "Plans");
    if (!cJSON_IsArray(pPlans)) {
        KLOG_ERR("Plans is NULL");
        return kMissingNode;
    }
    const uint32_t udwDays = std::min(ovraArraySize(pPlans), kPlanDays);
    CJsonCursor plansItems(pPlans);
    for (uint32_t i = 0; i < udwDays; ++i) {
        const cJSON *pDay = plansItems.next();
        if (pDay == nullptr) {
            continue;
        }
        ZRSceneDayPlan &stDay = stPlan.astPlans[i];
        (void)CJsonFunc::GetUIntByKey(pDay, "DayOfWeek", stDay.udwDayOfWeek);
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pDay, "TimeSectionNum", udwNum);
        if (udwNum == 0) {
            KLOG_ERR("TimeSection Num is NULL");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pSections = jsonMember(pDay, "TimeSection");
        if (!cJSON_IsArray(pSections)) {
            KLOG_ERR("TimeSection is NULL");
            return kMissingNode;
        }
        stDay.udwTimeSectionNum = std::min(ovraArraySize(pSections), kPlanSections);
        ovraReadObjects(pSections, stDay.astTimeSection, stDay.udwTimeSectionNum,
                        [](const cJSON *pSection, ZRSceneTimeSection &stSection, uint32_t) {
                            (void)CJsonFunc::GetStringByKey(pSection, "Begin", sizeof(stSection.szBegin),
                                                            stSection.szBegin);
                            (void)CJsonFunc::GetStringByKey(pSection, "End", sizeof(stSection.szEnd), stSection.szEnd);
                            (void)CJsonFunc::GetUIntByKey(pSection, "SceneID", stSection.udwSceneID);
                        });
    }
    return 0;
}

}  // namespace

uint32_t CDisplayOVRA::praseZRSceneInfo(const cJSON *pJsData, ZRSceneDetailInfo *pstSceneDetailInfo)
{
    if (pJsData == nullptr || pstSceneDetailInfo == nullptr) {
        KLOG_ERR("pJsData or pstSceneDetailInfo is NULL");
        return KORVAL_E_INVALID_PARAM;
    }
    static constexpr OvraField kSceneHead[] = {
        OVRA_TEXT(ZRSceneDetailInfo, szName, "Name"),
        OVRA_U32(ZRSceneDetailInfo, udwLinkedSceneID, "LinkedSceneID"),
        OVRA_U32(ZRSceneDetailInfo, udwLinkedSceneOrderNo, "LinkedSceneOrderNo"),
        OVRA_U32(ZRSceneDetailInfo, udwTVWallID, "TVWallID"),
        OVRA_U32(ZRSceneDetailInfo, udwSceneSessionMode, "SceneSessionMode"),
        OVRA_TEXT(ZRSceneDetailInfo, szTVWallCode, "TVWallCode"),
    };
    ZRSceneDetailInfo &stInfo = *pstSceneDetailInfo;
    (void)ovraReadRecord(pJsData, kSceneHead, stInfo);
    // Hand-built lists: the arrays decide the counts, and a count key without its array is a broken reply.

    uint32_t audwNeed[kListCount] = {};
    bool bAnyList = false;
    for (size_t k = 0; k < kListCount; ++k) {
        (void)CJsonFunc::GetUIntByKey(pJsData, kSceneLists[k].pszCountKey, audwNeed[k]);
        bAnyList = bAnyList || audwNeed[k] != 0;
    }
    if (!bAnyList) {
        KLOG_INF("praseZRSceneInfo succeed, SceneInfo is NULL");
        for (const SceneList &list : kSceneLists) {
            stInfo.*list.pCount = 0;
        }
        return 0;
    }

    // The arrays decide the numbers; a count key without its array is a
    // broken reply.
    const cJSON *apArrays[kListCount] = {};
    for (size_t k = 0; k < kListCount; ++k) {
        apArrays[k] = jsonMember(pJsData, kSceneLists[k].pszArrayKey);
        if (cJSON_IsArray(apArrays[k])) {
            audwNeed[k] = ovraArraySize(apArrays[k]);
            continue;
        }
        KLOG_WAR(kSceneLists[k].pszAbsent, audwNeed[k]);
        if (audwNeed[k] != 0) {
            return kMissingNode;
        }
        apArrays[k] = nullptr;
    }

    bool bTooSmall = false;
    for (size_t k = 0; k < kListCount; ++k) {
        bTooSmall = bTooSmall || stInfo.*kSceneLists[k].pCount < audwNeed[k];
    }
    if (bTooSmall) {
        KLOG_WAR("praseZRSceneInfo fail,  Need more memory");
        KLOG_DBG(
            "praseZRSceneInfo fail,  udwVirtualLEDSize : %u != %u, udwWndSize : %u != %u, udwLiveBindSize : %u "
            "!= %u, udwSequenceBindSize : %u != %u, udwWindowsSequenceBindSize: %u != %u ",
            stInfo.udwVirtualLEDSize, audwNeed[0], stInfo.udwWndSize, audwNeed[1], stInfo.udwLiveBindSize, audwNeed[2],
            stInfo.udwSequenceBindSize, audwNeed[3], stInfo.udwWindowsSequenceBindSize, audwNeed[4]);
    }
    for (size_t k = 0; k < kListCount; ++k) {
        stInfo.*kSceneLists[k].pCount = audwNeed[k];
    }
    if (bTooSmall) {
        return KORVAL_E_NO_MEMORY;
    }

    uint32_t udwRet = fillList(apArrays[0], stInfo.pstVirtualLEDInfo, audwNeed[0], readSceneBoard);
    if (udwRet == 0) {
        udwRet = fillList(apArrays[1], stInfo.pstWndInfo, audwNeed[1], readSceneWindow);
    }
    if (udwRet == 0) {
        udwRet = fillList(apArrays[2], stInfo.pstLiveBindInfo, audwNeed[2], readSceneLiveBind);
    }
    if (udwRet == 0) {
        udwRet = fillList(apArrays[3], stInfo.pstSequenceBindInfo, audwNeed[3], readSceneSeqBind);
    }
    if (udwRet == 0) {
        udwRet = fillList(apArrays[4], stInfo.pstWindowsSequenceBindInfo, audwNeed[4], readSceneSeqResBind);
    }
    return udwRet;
}

uint32_t CDisplayOVRA::getZRSceneCfgList(uint32_t udwTVWallID, CZRSceneInfoQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, wallPath(udwTVWallID, "Scenes").c_str(), "",
                       [&](const cJSON *pData) -> uint32_t {
                           int32_t dwNum = 0;
                           (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
                           if (dwNum == 0) {
                               KLOG_ERR("SceneInfos Num is NULL");
                               return KORVAL_E_FIND_END;
                           }
                           const cJSON *pScenes = jsonMember(pData, "SceneInfos");
                           if (!cJSON_IsArray(pScenes)) {
                               KLOG_ERR("SceneInfos is NULL");
                               return kMissingNode;
                           }
                           const cJSON *pItem = nullptr;
                           cJSON_ArrayForEach(pItem, pScenes)
                           {
                               ZRSceneShortInfo stScene{};
                               (void)CJsonFunc::GetUIntByKey(pItem, "ID", stScene.udwID);
                               (void)CJsonFunc::GetStringByKey(pItem, "Name", sizeof(stScene.szName), stScene.szName);
                               (void)CJsonFunc::GetUIntByKey(pItem, "OrderNo", stScene.udwOrderNo);
                               (void)CJsonFunc::GetUIntByKey(pItem, "IsCurrent", stScene.udwIsCurrent);
                               pList->push(stScene);
                           }
                           return 0u;
                       });
}

uint32_t CDisplayOVRA::createZRSceneInfo(uint32_t udwTVWallID, ZRSceneBase *pstSceneBase, uint32_t *pudwLastChange)
{
    if (pstSceneBase == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    const uint32_t udwBuilt = nameBody(pstSceneBase->szName, sizeof(pstSceneBase->szName), strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, wallPath(udwTVWallID, "Scenes").c_str(), strBody,
                       [&](const cJSON *pData) {
                           (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
                           (void)CJsonFunc::GetUIntByKey(pData, "ID", pstSceneBase->udwID);
                           (void)CJsonFunc::GetUIntByKey(pData, "OrderNo", pstSceneBase->udwOrderNo);
                           return 0u;
                       });
}

uint32_t CDisplayOVRA::getZRSceneInfo(uint32_t udwSceneID, ZRSceneDetailInfo *pstSceneDetailInfo)
{
    if (pstSceneDetailInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath =
        wallPath(*pstSceneDetailInfo, pstSceneDetailInfo->udwTVWallID, "Scenes/" + std::to_string(udwSceneID));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, strPath.c_str(), "", [&](const cJSON *pData) {
        return readSceneReply(pData, pstSceneDetailInfo, "Parse Sence Detail Info fail, retcode : %d ");
    });
}

uint32_t CDisplayOVRA::modifyZRSceneInfo(uint32_t udwTVWallID, const ZRSceneModifyInfo *pstSceneModifyInfo,
                                         uint32_t *pudwLastChange)
{
    if (pstSceneModifyInfo == nullptr || pudwLastChange == nullptr) {
        KLOG_ERR("modifyZRSceneInfo. Invalid param, pstSceneModifyInfo : %p, pudwLastChange : %p",
                 static_cast<const void *>(pstSceneModifyInfo), static_cast<const void *>(pudwLastChange));
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strScene = "Scenes/" + std::to_string(pstSceneModifyInfo->udwID);
    std::string strPath;
    if (pstSceneModifyInfo->udwModifyType == KORVAL_ZR_SCENE_MODIFY_NAME) {
        strPath = wallPath(udwTVWallID, strScene + "/Name");
    } else if (pstSceneModifyInfo->udwModifyType == KORVAL_ZR_SCENE_MODIFY_WHOLE) {
        strPath = wallPath(udwTVWallID, strScene);
    } else {
        KLOG_ERR("Http Modify Scene Cfg fail,Modify Type invaild, url : %s", strPath.c_str());
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    const uint32_t udwBuilt = nameBody(pstSceneModifyInfo->szName, sizeof(pstSceneModifyInfo->szName), strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    return changeRequest(OVRA_HERE, *this, OvraVerb::Put, strPath, strBody, pudwLastChange);
}

uint32_t CDisplayOVRA::deleteZRSceneInfo(uint32_t udwTVWallID, uint32_t udwSceneID, uint32_t *pudwLastChange)
{
    if (pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return changeRequest(OVRA_HERE, *this, OvraVerb::Delete,
                         wallPath(udwTVWallID, "Scenes/" + std::to_string(udwSceneID)), "", pudwLastChange);
}

uint32_t CDisplayOVRA::setZRCurrentSceneID(uint32_t udwTVWallID, uint32_t udwSceneID, uint32_t *pudwLastChange)
{
    if (pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    std::string strBody;
    if (pRoot == nullptr || cJSON_AddNumberToObject(pRoot.get(), "SceneseID", udwSceneID) == nullptr ||
        !ovraPrintJson(pRoot.get(), true, strBody)) {
        return KORVAL_E_NO_MEMORY;
    }
    const int32_t dwNormal = static_cast<int32_t>(soapRevTimeOut().normal());
    const uint32_t udwTimeOut = static_cast<uint32_t>(dwNormal > kSwitchTimeOut ? dwNormal : kSwitchTimeOut);
    return changeRequest(OVRA_HERE, *this, OvraVerb::Put, wallPath(udwTVWallID, "Scenes/ChangeToCurrent"), strBody,
                         pudwLastChange, udwTimeOut);
}

uint32_t CDisplayOVRA::getZRCurrentSceneID(uint32_t udwTVWallID, uint32_t *pudwSceneID)
{
    if (pudwSceneID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, wallPath(udwTVWallID, "Scenes/GetCurrentLink").c_str(), "",
                       [&](const cJSON *pData) {
                           (void)CJsonFunc::GetUIntByKey(pData, "SceneseID", *pudwSceneID);
                           return 0u;
                       });
}

uint32_t CDisplayOVRA::getZRCurrentSceneInfo(uint32_t udwTVWallID, ZRSceneDetailInfo *pstSceneDetailInfo)
{
    if (pstSceneDetailInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = wallPath(*pstSceneDetailInfo, udwTVWallID, "CurrentScene");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, strPath.c_str(), "", [&](const cJSON *pData) {
        return readSceneReply(pData, pstSceneDetailInfo, "Parse Sence Detail Info fail, retcode : %d");
    });
}

uint32_t CDisplayOVRA::deleteZRCurrentSceneInfo(int32_t dwTimeOut, uint32_t udwTVWallID)
{
    return ovraRequestWithTime(OVRA_HERE, *this, OvraVerb::Delete, wallPath(udwTVWallID, "CurrentScene").c_str(), "",
                               static_cast<uint32_t>(dwTimeOut), [](const cJSON *) { return 0u; });
}

uint32_t CDisplayOVRA::setZRScenePlan(uint32_t udwTVWallID, const ZRScenePlan *pstScenePlan, uint32_t *pudwLastChange)
{
    if (pstScenePlan == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    const uint32_t udwBuilt = planBody(*pstScenePlan, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    return changeRequest(OVRA_HERE, *this, OvraVerb::Put, wallPath(udwTVWallID, "WeekPlan"), strBody, pudwLastChange);
}

uint32_t CDisplayOVRA::getZRScenePlan(uint32_t udwTVWallID, ZRScenePlan *pstScenePlan)
{
    if (pstScenePlan == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, wallPath(udwTVWallID, "WeekPlan").c_str(), "",
                       [&](const cJSON *pData) { return readPlan(pData, *pstScenePlan); });
}

}  // namespace ns_Velkit
