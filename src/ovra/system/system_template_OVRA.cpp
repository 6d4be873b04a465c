// System area: time templates, the named weekly schedules with exception
// days that recording, alarms and access rights refer to by ID.
#include <cjson/cJSON.h>

#include <algorithm>
#include <memory>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_plan_results.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/request/ovra_week_plan.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {
constexpr int32_t kAllTemplateTypes = 65535;

struct TemplateDayKeys : OvraWeekDaysKeys {
    static constexpr const char *pszDays = "DayList";
    static constexpr const char *pszSections = "TimeSectionList";
    static constexpr uint32_t udwDayCountMissing = kErrNotProvided;
    static constexpr const char *pszDaysMissingLog = "Days Info  is NULL";
    static constexpr OvraWeekNeed enSections = OvraWeekNeed::Optional;
};
using TemplateDays = OvraWeekDays<TimeTemplateDayInfo, TemplateDayKeys>;

constexpr OvraField kWeekPlan[] = {
    OVRA_I32(TimeTemplate, dwWeekPlanEnabled, "Enabled"),
    OVRA_WEEK_DAYS(TimeTemplate, udwDayNum, astDay, TemplateDays),
};

// Exception days carry their counts cut to the record's room, also in a body.
constexpr OvraField kExceptionDay[] = {
    OVRA_U32(TimeTemplateExceptionDay, udwID, "ID"),
    OVRA_I32(TimeTemplateExceptionDay, dwEnabled, "Enabled"),
    OVRA_TEXT(TimeTemplateExceptionDay, szDate, "Date"),
    OVRA_ARRAY(TimeTemplateExceptionDay, udwSectionNum, astSections, "Num", "TimeSectionList",
               ovra_week_detail::SectionLines<TimeTemplateSection>::lines)
        .count(OvraCount::ClampToKey),
};
constexpr OvraField kException[] = {
    OVRA_I32(TimeTemplate, dwExceptionEnabled, "Enabled"),
    OVRA_ARRAY(TimeTemplate, udwExceptionDayNum, astExceptionDay, "Num", "ExceptionDayList", kExceptionDay)
        .count(OvraCount::ClampToKey)
        .required(kErrUnspecified, "ExceptionDays is NULL"),
};

constexpr OvraField kTemplate[] = {
    OVRA_U32(TimeTemplate, udwID, "ID"),
    OVRA_TEXT(TimeTemplate, szName, "Name"),
    OVRA_U32(TimeTemplate, udwLastChange, "LastChange"),
    OVRA_U32(TimeTemplate, dwIsBuiltin, "IsBuiltin").readOnly(),
    OVRA_I32(TimeTemplate, dwIsBuiltin, "IsBuiltin").writeOnly(),
    OVRA_U32(TimeTemplate, udwType, "Type"),
    OVRA_TEXT(TimeTemplate, szDesc, "Desc"),
    OVRA_OBJ(TimeTemplate, "WeekPlan", kWeekPlan),
    OVRA_OBJ(TimeTemplate, "Exception", kException),
};

constexpr OvraField kTemplateBase[] = {
    OVRA_U32(TimeTemplateBaseInfo, udwID, "ID"),
    OVRA_U32(TimeTemplateBaseInfo, udwLastChange, "LastChange"),
    OVRA_TEXT(TimeTemplateBaseInfo, szName, "Name"),
};

struct NewTemplateID {
    uint32_t udwID;
};
constexpr OvraField kNewTemplateID[] = {OVRA_U32(NewTemplateID, udwID, "ID")};

constexpr OvraField kDeleteBody[] = {
    OVRA_PTR_VALUES(TemplateIDList, udwNum, udwNum, pudwIDs, "Num", "IDList", OvraType::U32),
};
struct NoList {};
constexpr OvraField kEmptyBody[] = {OVRA_CONST_NUMBER("Num", 0)};

// The body of a template: the exception counts cut to the record's room.
uint32_t templateBody(const TimeTemplate &stTemplate, std::string &strBody)
{
    std::unique_ptr<TimeTemplate> pWire(new (std::nothrow) TimeTemplate(stTemplate));
    if (pWire == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    pWire->udwExceptionDayNum = std::min<uint32_t>(pWire->udwExceptionDayNum, KORVAL_MAX_TEMPLATE_EXCEPTION_DAY_NUM);
    for (TimeTemplateExceptionDay &stDay : pWire->astExceptionDay) {
        stDay.udwSectionNum = std::min<uint32_t>(stDay.udwSectionNum, KORVAL_MAX_TEMPLATE_EXCEPTION_SECTION_NUM);
    }
    return ovraBuildBody(kTemplate, *pWire, strBody);
}

}  // namespace

uint32_t CSystemOVRA::getTimeTemplateListV2(int32_t dwTemplateType, CTimeTemplateBaseInfoList *pList)
{
    OVRA_REQUIRE(pList);
    OvraPath<1024> path = dwTemplateType == kAllTemplateTypes
                              ? OvraPath<1024>("/OVRA/V1.0/System/TimeTemplates/BasicInfo")
                              : OvraPath<1024>("/OVRA/V1.0/System/TimeTemplates/BasicInfo?Type=%d", dwTemplateType);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        int32_t dwNum = 0;
        (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
        if (dwNum <= 0) {
            KLOG_ERR("Time template Num:0");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pItems = jsonMember(pData, "List");
        if (!cJSON_IsArray(pItems)) {
            KLOG_ERR("TimeTemplateList is NULL");
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwCount =
            std::min(static_cast<uint32_t>(dwNum), static_cast<uint32_t>(cJSON_GetArraySize(pItems)));
        const cJSON *pItem = pItems->child;
        for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
            TimeTemplateBaseInfo stInfo{};
            if (cJSON_IsObject(pItem)) {
                (void)ovraReadRecord(pItem, kTemplateBase, stInfo);
            }
            pList->push(stInfo);
        }
        return 0u;
    });
}

uint32_t CSystemOVRA::getTimeTemplate(TimeTemplate *pstTimeTemplate)
{
    OVRA_REQUIRE(pstTimeTemplate);
    OvraPath<1024> path("/OVRA/V1.0/System/TimeTemplates/%u", pstTimeTemplate->udwID);
    return OVRA_GET_RECORD(path, kTemplate, *pstTimeTemplate);
}

uint32_t CSystemOVRA::addTimeTemplate(const TimeTemplate *pstTimeTemplate, uint32_t *pudwTemplateID)
{
    if (pstTimeTemplate == nullptr || pudwTemplateID == nullptr) {
        return ovraNullArgument(
            pstTimeTemplate == nullptr ? static_cast<const void *>(pstTimeTemplate) : pudwTemplateID,
            pstTimeTemplate == nullptr ? "pstTimeTemplate" : "pudwTemplateID", OVRA_HERE);
    }
    std::string strBody;
    uint32_t udwRet = templateBody(*pstTimeTemplate, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<1024> path("/OVRA/V1.0/System/TimeTemplates/%u", pstTimeTemplate->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody, [&](const cJSON *pData) {
        NewTemplateID st{*pudwTemplateID};
        (void)ovraReadRecord(pData, kNewTemplateID, st);
        *pudwTemplateID = st.udwID;
        return 0u;
    });
}

uint32_t CSystemOVRA::modifyTimeTemplate(const TimeTemplate *pstTimeTemplate)
{
    OVRA_REQUIRE(pstTimeTemplate);
    std::string strBody;
    uint32_t udwRet = templateBody(*pstTimeTemplate, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<1024> path("/OVRA/V1.0/System/TimeTemplates/%u", pstTimeTemplate->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

uint32_t CSystemOVRA::batchDeleteTimeTemplate(const TemplateIDList *pstIDList, PlanResultList *pstResults)
{
    if (pstIDList == nullptr || pstResults == nullptr) {
        return ovraNullArgument(pstIDList == nullptr ? static_cast<const void *>(pstIDList) : pstResults,
                                pstIDList == nullptr ? "pstIDList" : "pstResults", OVRA_HERE);
    }
    // The IDs travel only when the count is above 0 as a signed number.
    const bool bItems = static_cast<int32_t>(pstIDList->udwNum) > 0 && pstIDList->pudwIDs != nullptr;
    std::string strBody;
    uint32_t udwRet =
        bItems ? ovraBuildBody(kDeleteBody, *pstIDList, strBody) : ovraBuildBody(kEmptyBody, NoList{}, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const uint32_t udwCapacity = pstResults->udwNum;
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, "/OVRA/V1.0/System/TimeTemplates", strBody,
                       [&](const cJSON *pData) {
                           return ovraReadPlanResults(pData, OvraPlanResult::Plain, udwCapacity,
                                                      bItems ? pstIDList->udwNum : 0, *pstResults);
                       });
}

}  // namespace ns_Velkit
