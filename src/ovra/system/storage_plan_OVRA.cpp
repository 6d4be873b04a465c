// Storage area: the record plan of a channel, its record stream, and the
// device's plan collection.
#include <cjson/cJSON.h>

#include <algorithm>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_plan_results.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/request/ovra_week_plan.h"
#include "src/ovra/system/storage_OVRA.h"

namespace ns_Velkit {

namespace {

// A week plan without its day count is refused (113); a day may come without
// its sections.
struct RecordPlanDayKeys : OvraWeekDaysKeys {
    static constexpr uint32_t udwDayCountMissing = kErrNotProvided;
    static constexpr const char *pszDaysMissingLog = "Days Info  is NULL";
    static constexpr OvraWeekNeed enSections = OvraWeekNeed::Optional;
};
using RecordPlanDays = OvraWeekDays<DayPlanInfo, RecordPlanDayKeys>;

constexpr OvraField kRecordRule[] = {
    OVRA_U32(RecordScheduleInfo, udwPreRecordTime, "PreRecordTime"),
    OVRA_U32(RecordScheduleInfo, udwPostRecordTime, "PostRecordTime"),
};
constexpr OvraField kWeekPlan[] = {
    OVRA_I32(RecordScheduleInfo, dwWeekPlanEnabled, "Enabled"),
    OVRA_WEEK_DAYS(RecordScheduleInfo, udwDayNum, astDayPlan, RecordPlanDays),
};
// The template is read before the week plan and sent after it; its name is
// never sent.
constexpr OvraField kPlan[] = {
    OVRA_I32(RecordScheduleInfo, dwEnabled, "Enabled"),
    OVRA_I32(RecordScheduleInfo, dwIsRedundantStorage, "IsRedundantStorage"),
    OVRA_U32(RecordScheduleInfo, udwTimeTemplateID, "TimeTemplateID").readOnly(),
    OVRA_TEXT(RecordScheduleInfo, szTimeTemplateName, "TimeTemplateName").readOnly(),
    OVRA_OBJ(RecordScheduleInfo, "RecordRule", kRecordRule),
    OVRA_OBJ(RecordScheduleInfo, "WeekPlan", kWeekPlan),
    OVRA_U32(RecordScheduleInfo, udwTimeTemplateID, "TimeTemplateID").writeOnly(),
};
constexpr OvraField kPlanID[] = {OVRA_U32(RecordScheduleInfo, udwID, "ID")};

struct StreamType {
    uint32_t udwStreamType;
};
constexpr OvraField kStreamType[] = {OVRA_U32(StreamType, udwStreamType, "StreamType")};

// An added plan is bound to a time template: only these travel.
constexpr OvraField kAddedPlan[] = {
    OVRA_U32(RecordScheduleInfo, udwReqSeq, "ReqSeq"),
    OVRA_U32(RecordScheduleInfo, udwID, "ID"),
    OVRA_I32(RecordScheduleInfo, dwEnabled, "Enabled"),
    OVRA_U32(RecordScheduleInfo, udwTimeTemplateID, "TimeTemplateID"),
};
constexpr OvraField kAddBody[] = {
    OVRA_PTR_ARRAY(RecordPlanList, udwNum, udwNum, pstPlanList, "Num", "RecordScheduleInfoList", kAddedPlan),
};
constexpr OvraField kDeleteBody[] = {
    OVRA_PTR_VALUES(PlanIDList, udwNum, udwNum, pudwIDs, "Num", "IDList", OvraType::U32),
};
struct PlanStatusWire {
    uint32_t udwNum;
    int32_t dwEnabled;
    uint32_t *pudwIDs;
};
constexpr OvraField kStatusBody[] = {
    OVRA_U32(PlanStatusWire, udwNum, "Num"),
    OVRA_I32(PlanStatusWire, dwEnabled, "Enabled"),
    OVRA_PTR_VALUES(PlanStatusWire, udwNum, udwNum, pudwIDs, nullptr, "IDList", OvraType::U32),
};
struct NoList {};
constexpr OvraField kEmptyBody[] = {OVRA_CONST_NUMBER("Num", 0)};

constexpr const char *kPlansPath = "/OVRA/V1.0/Channels/Storage/Schedule/Record";

// A batch carries its items only when its count is above 0 (as a signed
// number) and its array is there; otherwise it says {"Num":0}.
bool carriesItems(uint32_t udwNum, const void *pItems)
{
    return static_cast<int32_t>(udwNum) > 0 && pItems != nullptr;
}

template <size_t N, typename Rec>
uint32_t batchBody(bool bItems, const OvraField (&fields)[N], const Rec &rec, std::string &strBody)
{
    return bItems ? ovraBuildBody(fields, rec, strBody, false) : ovraBuildBody(kEmptyBody, NoList{}, strBody, false);
}

}  // namespace

OVRA_ROUTE_RECORD_AT(CStorageOVRA, getVideoPlanConfig, setVideoPlanConfig, int32_t, RecordScheduleInfo,
                     "/OVRA/V1.0/Channels/%d/Storage/Schedule/Record", kPlan, false)

uint32_t CStorageOVRA::getRecordStreamType(uint32_t udwChannel, uint32_t *pudwStreamType)
{
    OVRA_REQUIRE(pudwStreamType);
    OvraPath<1024> path("/OVRA/V1.0/Channels/%u/Storage/Record/StreamInfo", udwChannel);
    StreamType st{*pudwStreamType};
    uint32_t udwRet = OVRA_GET_RECORD(path, kStreamType, st);
    *pudwStreamType = st.udwStreamType;
    return udwRet;
}

uint32_t CStorageOVRA::setRecordStreamType(uint32_t udwChannel, uint32_t udwStreamType)
{
    OvraPath<1024> path("/OVRA/V1.0/Channels/%u/Storage/Record/StreamInfo", udwChannel);
    const StreamType st{udwStreamType};
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kStreamType, st, true, 0);
}

uint32_t CStorageOVRA::addRecordPlan(const RecordPlanList *pstPlans, PlanResultList *pstResults)
{
    if (pstPlans == nullptr || pstResults == nullptr) {
        return ovraNullArgument(pstPlans == nullptr ? static_cast<const void *>(pstPlans) : pstResults,
                                pstPlans == nullptr ? "pstPlans" : "pstResults", OVRA_HERE);
    }
    const bool bItems = carriesItems(pstPlans->udwNum, pstPlans->pstPlanList);
    std::string strBody;
    uint32_t udwRet = batchBody(bItems, kAddBody, *pstPlans, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const uint32_t udwCapacity = pstResults->udwNum;
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, kPlansPath, strBody, [&](const cJSON *pData) {
        return ovraReadPlanResults(pData, OvraPlanResult::Added, udwCapacity, bItems ? pstPlans->udwNum : 0,
                                   *pstResults);
    });
}

uint32_t CStorageOVRA::deletePlan(const PlanIDList *pstPlanIDs, PlanResultList *pstResults)
{
    if (pstPlanIDs == nullptr || pstResults == nullptr) {
        return ovraNullArgument(pstPlanIDs == nullptr ? static_cast<const void *>(pstPlanIDs) : pstResults,
                                pstPlanIDs == nullptr ? "pstPlanIDs" : "pstResults", OVRA_HERE);
    }
    const bool bItems = carriesItems(pstPlanIDs->udwNum, pstPlanIDs->pudwIDs);
    std::string strBody;
    uint32_t udwRet = batchBody(bItems, kDeleteBody, *pstPlanIDs, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const uint32_t udwCapacity = pstResults->udwNum;
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, kPlansPath, strBody, [&](const cJSON *pData) {
        return ovraReadPlanResults(pData, OvraPlanResult::Deleted, udwCapacity, bItems ? pstPlanIDs->udwNum : 0,
                                   *pstResults);
    });
}

uint32_t CStorageOVRA::setPlanStatus(const PlanIDList *pstPlanIDs, int32_t dwEnable, PlanResultList *pstResults)
{
    if (pstPlanIDs == nullptr || pstResults == nullptr) {
        return ovraNullArgument(pstPlanIDs == nullptr ? static_cast<const void *>(pstPlanIDs) : pstResults,
                                pstPlanIDs == nullptr ? "pstPlanIDs" : "pstResults", OVRA_HERE);
    }
    const PlanStatusWire stWire{pstPlanIDs->udwNum, dwEnable, pstPlanIDs->pudwIDs};
    std::string strBody;
    uint32_t udwRet = batchBody(carriesItems(stWire.udwNum, stWire.pudwIDs), kStatusBody, stWire, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, "/OVRA/V1.0/Channels/Storage/Schedule/Record/Status",
                       strBody);
}

uint32_t CStorageOVRA::getRecordScheduleList(CScheduleRecordList *pList)
{
    OVRA_REQUIRE(pList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kPlansPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        int32_t dwNum = 0;
        (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
        if (dwNum <= 0) {
            KLOG_ERR("Channel Num:0");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pPlans = jsonMember(pData, "RecordScheduleInfoList");
        if (!cJSON_IsArray(pPlans)) {
            KLOG_ERR("Channel Info is NULL");
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwCount = std::min(static_cast<uint32_t>(dwNum), static_cast<uint32_t>(cJSON_GetArraySize(pPlans)));
        const cJSON *pItem = pPlans->child;
        for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
            if (!cJSON_IsObject(pItem)) {
                continue;
            }
            RecordScheduleInfo stPlan{};
            (void)ovraReadRecord(pItem, kPlanID, stPlan);
            uint32_t udwRet = ovraReadRecord(pItem, kPlan, stPlan);
            if (udwRet != 0) {
                return udwRet;  // the plans appended before stay
            }
            pList->push(stPlan);
        }
        return 0u;
    });
}

}  // namespace ns_Velkit
