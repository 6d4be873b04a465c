// The unfiled area: views and view plans of a management platform, the
// sequence group windows of its video walls, decoder scheme resources and
// platform playback handed to a wall.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/unfiled_OVRA.h"
#include "src/ovra/system/unfiled_lists.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;

// ---- views

constexpr OvraField kViewRes[] = {
    OVRA_I32(ViewResInfo, dwWindowsIndex, "WindowsIndex"),
    OVRA_I32(ViewResInfo, dwResourceType, "ResourceType"),
    OVRA_I32(ViewResInfo, dwResourceID, "ResourceID"),
    OVRA_I32(ViewResInfo, dwStreamIndex, "StreamIndex"),
    OVRA_I32(ViewResInfo, dwPresetID, "PresetID"),
};

// The body of an addition; a change sends the ID before it.
constexpr OvraField kViewBody[] = {
    OVRA_TEXT(PlanDetailInfo, szName, "Name"),
    OVRA_TEXT(PlanDetailInfo, szDesc, "Desc"),
    OVRA_I32(PlanDetailInfo, dwLayout, "Layout"),
    OVRA_ARRAY(PlanDetailInfo, dwResNum, astRes, nullptr, "Resource", kViewRes),
};

constexpr OvraField kViewEntry[] = {
    OVRA_I32(PlanInfo, dwID, "ID"),
    OVRA_TEXT(PlanInfo, szName, "Name"),
    OVRA_TEXT(PlanInfo, szDesc, "Desc"),
    OVRA_I32(PlanInfo, dwLayout, "Layout"),
};

// Hand-built around the tables: a signed count is bounded before the record goes out.
// pBody with the record's keys added, the record's signed count bounded
// first: no entries for 0 or below, at most the room. Null, and pBody
// deleted, when it cannot be made.
template <typename Rec, size_t N>
cJSON *withBoundedRecord(cJSON *pBody, const OvraField (&fields)[N], Rec stSend, int32_t Rec::*pCount,
                         uint32_t udwRoom)
{
    const int32_t dwCount = stSend.*pCount;
    stSend.*pCount = dwCount <= 0 ? 0 : static_cast<int32_t>(std::min(static_cast<uint32_t>(dwCount), udwRoom));
    if (pBody == nullptr || ovraWriteRecord(pBody, fields, stSend) != 0) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return pBody;
}

// The body of a view, its ID first when bWithID.
cJSON *viewBody(const PlanDetailInfo &stView, bool bWithID)
{
    cJSON *pBody = cJSON_CreateObject();
    if (bWithID && cJSON_AddNumberToObject(pBody, "ID", stView.dwID) == nullptr) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return withBoundedRecord(pBody, kViewBody, stView, &PlanDetailInfo::dwResNum, KORVAL_MAX_VIEW_RES_NUM);
}

// Hand-built: one key from the argument, no record behind it.
// A body of one unsigned number.
cJSON *numberBody(const char *pszKey, uint32_t udwValue)
{
    cJSON *pBody = cJSON_CreateObject();
    if (cJSON_AddNumberToObject(pBody, pszKey, udwValue) == nullptr) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return pBody;
}

// The created ID of the envelope into *pudwID, when both exist.
void takeCreatedID(const OvraReply &oReply, uint32_t *pudwID)
{
    uint32_t udwID = 0;
    if (pudwID != nullptr && oReply.createdID(udwID)) {
        *pudwID = udwID;
    }
}

// ---- view plans

constexpr OvraField kPlanBase[] = {
    OVRA_I32(ViewPlanScenesInfo, dwID, "ID"),
    OVRA_TEXT(ViewPlanScenesInfo, szName, "Name"),
    OVRA_TEXT(ViewPlanScenesInfo, szDesc, "Desc"),
    OVRA_U32(ViewPlanScenesInfo, udwStatus, "Status"),
    OVRA_U32(ViewPlanScenesInfo, udwMode, "Mode"),
};
constexpr OvraField kIntervalEntry[] = {
    OVRA_U32(ViewPlanEntry, udwViewID, "ViewID"),
    OVRA_U32(ViewPlanEntry, udwInterval, "Interval"),
};
constexpr OvraField kTimeTableEntry[] = {
    OVRA_U32(ViewPlanEntry, udwViewID, "ViewID"),
    OVRA_TEXT(ViewPlanEntry, szStartTime, "StartTime"),
};
// "Num" goes out as the record holds it, the list with the entries that
// fit; read back, the count is the number of entries filled.
constexpr OvraField kIntervalMode[] = {
    OVRA_U32(ViewPlanScenesInfo, udwEntryNum, "Num").writeOnly(),
    OVRA_ARRAY(ViewPlanScenesInfo, udwEntryNum, astEntry, nullptr, "IntervalInfoList", kIntervalEntry).countApart(),
};
constexpr OvraField kTimeTableMode[] = {
    OVRA_U32(ViewPlanScenesInfo, udwEntryNum, "Num").writeOnly(),
    OVRA_ARRAY(ViewPlanScenesInfo, udwEntryNum, astEntry, nullptr, "TimeTableInfoList", kTimeTableEntry)
        .countApart(),
};

struct PlanMode {
    const char *pszKey;
    const OvraField *pFields;
    uint32_t udwCount;
};

// The mode object of a plan's mode; null key for a mode that has none.
PlanMode planMode(uint32_t udwMode)
{
    switch (udwMode) {
    case KORVAL_VIEW_PLAN_MODE_INTERVAL:
        return {"IntervalModeInfo", kIntervalMode, 2};
    case KORVAL_VIEW_PLAN_MODE_TIMETABLE:
        return {"TimeTableModeInfo", kTimeTableMode, 2};
    default:
        return {nullptr, nullptr, 0};
    }
}

// Hand-built (with readPlan): the plan's mode decides the key of its mode object.
cJSON *planBody(const ViewPlanScenesInfo &stPlan)
{
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr || ovraWriteRecord(pBody, kPlanBase, stPlan) != 0) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    const PlanMode mode = planMode(stPlan.udwMode);
    if (mode.pszKey != nullptr) {
        cJSON *pMode = cJSON_AddObjectToObject(pBody, mode.pszKey);
        if (pMode == nullptr || ovraWriteFields(pMode, mode.pFields, mode.udwCount, &stPlan, 0) != 0) {
            cJSON_Delete(pBody);
            return nullptr;
        }
    }
    return pBody;
}

// A plan of a reply into the record; a mode without entries, or a mode
// object the reply lacks, is no error.
void readPlan(const cJSON *pObj, ViewPlanScenesInfo &stPlan, const char *pszBadMode, const OvraCallSite &site)
{
    ovraReadRecord(pObj, kPlanBase, stPlan);
    const PlanMode mode = planMode(stPlan.udwMode);
    if (mode.pszKey == nullptr) {
        LOG_Write(LOG_LEVEL_WAR, site.pszFile, site.dwLine, site.pszFunction, "%s", pszBadMode);
        return;
    }
    const cJSON *pMode = jsonMember(pObj, mode.pszKey);
    if (pMode == nullptr) {
        return;
    }
    stPlan.udwEntryNum = 0;  // what the mode object fills, nothing else
    ovraReadFields(pMode, mode.pFields, mode.udwCount, &stPlan);
}

// ---- sequence group windows

constexpr OvraField kCorner[] = {
    OVRA_U32(GroupWindowInfo, udwTopLeftX, "X"),
    OVRA_U32(GroupWindowInfo, udwTopLeftY, "Y"),
};
constexpr OvraField kOppositeCorner[] = {
    OVRA_U32(GroupWindowInfo, udwBotRightX, "X"),
    OVRA_U32(GroupWindowInfo, udwBotRightY, "Y"),
};
constexpr OvraField kWindowArea[] = {
    OVRA_OBJ(GroupWindowInfo, "TopLeft", kCorner).required(KORVAL_E_JSON_NODE, "failed, top left is null"),
    OVRA_OBJ(GroupWindowInfo, "BotRight", kOppositeCorner).required(KORVAL_E_JSON_NODE, "failed, BotRight is null"),
};
constexpr OvraField kGroupWindow[] = {
    OVRA_U32(GroupWindowInfo, udwID, "ID"),
    OVRA_U32(GroupWindowInfo, udwDecodeChlID, "DecodeChlID"),
    OVRA_TEXT(GroupWindowInfo, szName, "Name"),
    OVRA_U32(GroupWindowInfo, udwWindowType, "WindowType"),
    OVRA_U32(GroupWindowInfo, udwStatus, "Status"),
    OVRA_U32(GroupWindowInfo, udwSplitScreenMod, "SplitScreenMod"),
    OVRA_U32(GroupWindowInfo, udwZoomType, "ZoomType"),
    OVRA_U32(GroupWindowInfo, udwSplitIndex, "SplitIndex"),
    OVRA_U32(GroupWindowInfo, udwLayer, "Layer"),
    OVRA_U32(GroupWindowInfo, udwTransparency, "Transparency"),
    OVRA_OBJ(GroupWindowInfo, "AreaInfo", kWindowArea).required(KORVAL_E_JSON_NODE, "failed, AreaInfo is null"),
};
constexpr OvraField kGroupSeq[] = {
    OVRA_U32(GroupSeqInfo, udwGroupWindowID, "GroupWindowID"),
    OVRA_U32(GroupSeqInfo, udwStatus, "Status"),
    OVRA_U32(GroupSeqInfo, udwSequenceID, "SequenceID"),
    OVRA_U32(GroupSeqInfo, udwSequenceStatus, "SequenceStatus"),
};

// ---- decoder schemes

constexpr OvraField kSchemeChannel[] = {
    OVRA_I32(DCSchemeChnInfo, dwIndex, "Index"),
    OVRA_I32(DCSchemeChnInfo, dwChannelID, "ChannelID"),
    OVRA_I32(DCSchemeChnInfo, dwStreamIndex, "StreamIndex"),
    OVRA_I32(DCSchemeChnInfo, dwPresetID, "PresetID"),
};
// The body of add and modify, and the detail read: the ID only comes back,
// "Enable" goes out signed and comes back unsigned.
constexpr OvraField kScheme[] = {
    OVRA_I32(DCSchemeRes, dwID, "ID").readOnly(),
    OVRA_TEXT(DCSchemeRes, szName, "Name"),
    OVRA_TEXT(DCSchemeRes, szDesc, "Desc"),
    OVRA_I32(DCSchemeRes, dwIntervalTime, "IntervalTime"),
    OVRA_I32(DCSchemeRes, dwEnable, "Enable").writeOnly(),
    OVRA_U32(DCSchemeRes, dwEnable, "Enable").readOnly(),
    OVRA_ARRAY(DCSchemeRes, dwChannelNum, astChannel, nullptr, "Channel", kSchemeChannel)
        .required(KORVAL_E_JSON_NODE, "Channel is NULL"),
};
cJSON *schemeBody(const DCSchemeRes &stScheme)
{
    return withBoundedRecord(cJSON_CreateObject(), kScheme, stScheme, &DCSchemeRes::dwChannelNum,
                             KORVAL_MAX_DC_SCHEME_CHN_NUM);
}

constexpr OvraField kSchemeEntry[] = {
    OVRA_I32(SchemeResInfo, dwID, "ID"),
    OVRA_TEXT(SchemeResInfo, szName, "Name"),
    OVRA_TEXT(SchemeResInfo, szDesc, "Desc"),
    OVRA_U32(SchemeResInfo, dwEnable, "Enable"),
};

}  // namespace

// ---- views --------------------------------------------------------------------

uint32_t CUnfiledOVRA::addView(const PlanDetailInfo *pstPlanDetailInfo, uint32_t *pdwPlanID)
{
    OVRA_REQUIRE(pstPlanDetailInfo);
    OvraReply oReply;
    uint32_t udwRet =
        OVRA_SEND_JSON(OvraVerb::Post, "/OVRA/V1.0/Manage/View", viewBody(*pstPlanDetailInfo, false), true, &oReply);
    if (udwRet == 0) {
        takeCreatedID(oReply, pdwPlanID);
    }
    return udwRet;
}

uint32_t CUnfiledOVRA::modifyView(const PlanDetailInfo *pstPlanDetailInfo)
{
    OVRA_REQUIRE(pstPlanDetailInfo);
    return OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/Manage/View", viewBody(*pstPlanDetailInfo, true), true, nullptr);
}

uint32_t CUnfiledOVRA::deleteView(ViewIDList *pstPlanIDList)
{
    uint32_t udwRet = ovraCheckIDList(pstPlanIDList, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    cJSON *pBody = ovraWithIDArray(cJSON_CreateObject(), "ID", *pstPlanIDList);
    return ovraIDListRequest(*this, OvraVerb::Delete, "/OVRA/V1.0/Manage/View", pBody, *pstPlanIDList,
                             "Result Data is NULL", OVRA_HERE);
}

uint32_t CUnfiledOVRA::getViewList(CViewQryList *pList)
{
    OVRA_REQUIRE(pList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/Manage/View/", std::string(),
                       [&](const cJSON *pData) {
                           return ovraAppendList(pData, "Views", kViewEntry, *pList,
                                                 {"View Data is NULL", "Get empty views list"}, OVRA_HERE);
                       });
}

uint32_t CUnfiledOVRA::getViewResList(int32_t dwViewID, CViewResQryList *pList)
{
    OVRA_REQUIRE(pList);
    OvraPath<kPathSize> path("/OVRA/V1.0/Manage/View/%d", dwViewID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        return ovraAppendList(pData, "Resource", kViewRes, *pList,
                              {"Monitor resource Data is NULL", "Get empty monitor resource list"}, OVRA_HERE);
    });
}

// ---- view plans ----------------------------------------------------------------

uint32_t CUnfiledOVRA::addViewPlan(const ViewPlanScenesInfo *pstScenesInfo, uint32_t *pudwViewPlanID)
{
    OVRA_REQUIRE(pstScenesInfo);
    OvraReply oReply;
    uint32_t udwRet =
        OVRA_SEND_JSON(OvraVerb::Post, "/OVRA/V1.0/Media/ViewPlans", planBody(*pstScenesInfo), true, &oReply);
    if (udwRet == 0 && pudwViewPlanID != nullptr) {
        CJsonFunc::GetUIntByKey(oReply.data(), "ID", *pudwViewPlanID);
    }
    return udwRet;
}

uint32_t CUnfiledOVRA::modifyViewPlan(uint32_t udwViewPlanID, const ViewPlanScenesInfo *pstScenesInfo)
{
    OVRA_REQUIRE(pstScenesInfo);
    OvraPath<kPathSize> path("/OVRA/V1.0/Media/ViewPlans/%u", udwViewPlanID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, planBody(*pstScenesInfo), true, nullptr);
}

uint32_t CUnfiledOVRA::getViewPlan(uint32_t udwViewPlanID, ViewPlanScenesInfo *pstScenesInfo)
{
    OVRA_REQUIRE(pstScenesInfo);
    OvraPath<kPathSize> path("/OVRA/V1.0/Media/ViewPlans/%u", udwViewPlanID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        readPlan(pData, *pstScenesInfo, "getViewPlan, udwPlanMode Invailed", OVRA_HERE);
        return 0u;
    });
}

uint32_t CUnfiledOVRA::getViewPlanList(uint32_t *pudwScenesPlansNum, CZRViewPlansInfoQryList *pList)
{
    if (pudwScenesPlansNum == nullptr || pList == nullptr) {
        KLOG_ERR("Invalid param, pudwScenesPlansNum : %p, pList : %p", static_cast<void *>(pudwScenesPlansNum),
                 static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/Media/ViewPlans", std::string(),
                       [&](const cJSON *pData) -> uint32_t {
                           CJsonFunc::GetUIntByKey(pData, "Num", *pudwScenesPlansNum);
                           if (*pudwScenesPlansNum == 0) {
                               KLOG_ERR("getSequencePlanList  FAIL ");
                               return KORVAL_E_FIND_HANDLE;
                           }
                           const cJSON *pArray = jsonMember(pData, "ViewPlanList");
                           if (pArray == nullptr) {
                               KLOG_ERR("getSequencePlanList, Data is NULL");
                               return KORVAL_E_JSON_NODE;
                           }
                           const cJSON *pItem = cJSON_IsArray(pArray) ? pArray->child : nullptr;
                           for (uint32_t i = 0; i < *pudwScenesPlansNum; ++i, pItem = pItem->next) {
                               if (pItem == nullptr) {
                                   KLOG_ERR("pJsScenesPlansArray Data is NULL");
                                   return KORVAL_E_JSON_NODE;
                               }
                               ViewPlanInfo *pstPlan = pList->emplace();
                               if (pstPlan == nullptr) {
                                   break;
                               }
                               readPlan(pItem, *pstPlan, "udwPlanMode Invailed", OVRA_HERE);
                           }
                           return 0u;
                       });
}

uint32_t CUnfiledOVRA::setViewPlanOperate(uint32_t udwViewPlanID, uint32_t udwOperation)
{
    OvraPath<kPathSize> path("/OVRA/V1.0/Media/ViewPlans/%u/Operate", udwViewPlanID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, numberBody("Operation", udwOperation), true, nullptr);
}

uint32_t CUnfiledOVRA::deleteViewPlan(uint32_t udwViewPlanID)
{
    OvraPath<kPathSize> path("/OVRA/V1.0/Media/ViewPlans/%u", udwViewPlanID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

// ---- sequence group windows --------------------------------------------------------

uint32_t CUnfiledOVRA::getGroupSeqInfo(uint32_t udwTVWallID, uint32_t udwGroupWindowID, GroupSeqInfo *pstGroupSeqInfo)
{
    OVRA_REQUIRE(pstGroupSeqInfo);
    OvraPath<kPathSize> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/SequenceGroupWindows/%u", udwTVWallID,
                             udwGroupWindowID);
    GroupSeqInfo &stGroup = *pstGroupSeqInfo;
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        ovraReadRecord(pData, kGroupSeq, stGroup);
        uint32_t udwCount = 0;
        CJsonFunc::GetUIntByKey(pData, "GroupWindowNum ", udwCount);  // the device's key ends in a blank
        if (udwCount > 0 && (stGroup.udwWindowNum < udwCount || stGroup.pstWindowList == nullptr)) {
            KLOG_ERR("WindowNum: %u < %u", stGroup.udwWindowNum, udwCount);
            stGroup.udwWindowNum = udwCount;
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        const cJSON *pArray = jsonMember(pData, "GroupWindowInfoList");
        if (pArray == nullptr) {
            KLOG_ERR("GroupWindowInfoList is NULL");
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwSize = cJSON_IsArray(pArray) ? static_cast<uint32_t>(cJSON_GetArraySize(pArray)) : 0;
        const uint32_t udwWindows = std::min(udwCount, udwSize);
        if (udwWindows == 0) {
            KLOG_ERR("Get empty GroupWindowInfoList");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pItem = pArray->child;
        for (uint32_t i = 0; i < udwWindows; ++i, pItem = pItem->next) {
            uint32_t udwRet = ovraReadRecord(pItem, kGroupWindow, stGroup.pstWindowList[i]);
            if (udwRet != 0) {
                return udwRet;
            }
        }
        return 0u;
    });
}

uint32_t CUnfiledOVRA::setGroupSeqStatus(uint32_t udwTVWallID, uint32_t udwGroupWindowID, uint32_t udwStatus)
{
    OvraPath<kPathSize> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/SequenceGroupWindows/%u/Status",
                             udwTVWallID, udwGroupWindowID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, numberBody("Status", udwStatus), true, nullptr);
}

// ---- decoder schemes -----------------------------------------------------------------

uint32_t CUnfiledOVRA::addDCSchemeRes(const DCSchemeRes *pstDCSchemeRes, uint32_t *pdwResID)
{
    OVRA_REQUIRE(pstDCSchemeRes);
    OvraReply oReply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, "/OVRA/V1.0/Manage/SequenceResource", schemeBody(*pstDCSchemeRes),
                                     true, &oReply);
    if (udwRet == 0) {
        takeCreatedID(oReply, pdwResID);
    }
    return udwRet;
}

uint32_t CUnfiledOVRA::modifyDCSchemeRes(const DCSchemeRes *pstDCSchemeRes)
{
    OVRA_REQUIRE(pstDCSchemeRes);
    OvraPath<kPathSize> path("/OVRA/V1.0/Manage/SequenceResource/%d", pstDCSchemeRes->dwID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, schemeBody(*pstDCSchemeRes), true, nullptr);
}

uint32_t CUnfiledOVRA::deleteDCSchemeRes(ResIDList *pstResIDList)
{
    uint32_t udwRet = ovraCheckIDList(pstResIDList, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    cJSON *pBody = ovraWithIDArray(cJSON_CreateObject(), "ID", *pstResIDList);
    return ovraIDListRequest(*this, OvraVerb::Delete, "/OVRA/V1.0/Manage/SequenceResource", pBody, *pstResIDList,
                             "Result Data is NULL", OVRA_HERE);
}

uint32_t CUnfiledOVRA::enabledDCSchemeRes(uint32_t udwEnable, ResIDList *pstResIDList)
{
    uint32_t udwRet = ovraCheckIDList(pstResIDList, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    cJSON *pBody = ovraWithIDArray(cJSON_CreateObject(), "ResourceID", *pstResIDList);
    if (pBody != nullptr && cJSON_AddBoolToObject(pBody, "Enable", udwEnable != 0) == nullptr) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return ovraIDListRequest(*this, OvraVerb::Put, "/OVRA/V1.0/Manage/SequenceResource/ResourceEnable", pBody,
                             *pstResIDList, "Result Data is NULL", OVRA_HERE);
}

uint32_t CUnfiledOVRA::getDCSchemeResList(CDCSchemeResQryList *pList)
{
    OVRA_REQUIRE(pList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/Manage/SequenceResource", std::string(),
                       [&](const cJSON *pData) {
                           return ovraAppendList(pData, "Resource", kSchemeEntry, *pList,
                                                 {"DC Scheme resource Data is NULL", "Get empty DC scheme resource list"},
                                                 OVRA_HERE);
                       });
}

OVRA_ROUTE_GET_AT(CUnfiledOVRA, getDCSchemeResDetailInfo, int32_t, DCSchemeResInfo,
                  "/OVRA/V1.0/Manage/SequenceResource/%d", kScheme)

uint32_t CUnfiledOVRA::transDCPlaybackToWall(const DCPlaybackWallCond *pstDCPlaybackCond, const char *pszSessionID,
                                             uint32_t *pudwSessionID)
{
    if (pstDCPlaybackCond == nullptr || pszSessionID == nullptr) {
        KLOG_ERR("Invalid param, pstDCPlaybackCond : %p, pszSessionID : %p",
                 static_cast<const void *>(pstDCPlaybackCond), static_cast<const void *>(pszSessionID));
        return KORVAL_E_INVALID_PARAM;
    }
    const DCPlaybackWallCond &stCond = *pstDCPlaybackCond;
    OvraPath<kPathSize> path("/OVRA/V1.0/Manage/TVWalls/%d/Scenes/Windows/%d/Panes/%d/Replay", stCond.dwTVWallID,
                             stCond.dwWndIndex, stCond.dwSubWndIndex);
    cJSON *pBody = cJSON_CreateObject();
    if (cJSON_AddNumberToObject(pBody, "ChlID", stCond.dwChannelID) == nullptr ||
        cJSON_AddStringToObject(pBody, "SessionID", pszSessionID) == nullptr ||
        cJSON_AddNumberToObject(pBody, "BeginTime", static_cast<double>(stCond.tBeginTime)) == nullptr ||
        cJSON_AddNumberToObject(pBody, "EndTime", static_cast<double>(stCond.tEndTime)) == nullptr) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraReply oReply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, path, pBody, true, &oReply);
    if (udwRet == 0) {
        takeCreatedID(oReply, pudwSessionID);
    }
    return udwRet;
}

}  // namespace ns_Velkit
