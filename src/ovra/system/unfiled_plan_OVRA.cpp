// Unfiled area: channel week plans per event, the week plans of the
// detection functions chosen by command code, time templates and holidays.
#include <cjson/cJSON.h>

#include <string>

#include "base/json_func.h"
#include "common/base/common_utils.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/request/ovra_week_plan.h"
#include "src/ovra/system/unfiled_OVRA.h"

namespace ns_Velkit {

namespace {

// The channel plans say "DayNum", "Day", "SectionNum" and "TimeSection", and
// every day must carry its sections.
struct ChnWeekPlanKeys : OvraWeekDaysKeys {
    static constexpr const char *pszDayCount = "DayNum";
    static constexpr const char *pszDays = "Day";
    static constexpr const char *pszSectionCount = "SectionNum";
    static constexpr const char *pszSections = "TimeSection";
    static constexpr const char *pszDaysMissingLog = "Link Info info is NULL";
    static constexpr OvraWeekNeed enSections = OvraWeekNeed::Required;
    static constexpr const char *pszSectionsMissingLog = "Link Info info is NULL, url ";
};
using ChnWeekDays = OvraWeekDays<ChnWeekPlanDay, ChnWeekPlanKeys>;
constexpr OvraField kChnWeekPlan[] = {
    OVRA_WEEK_DAYS(WeekPlan, udwDayNum, astDays, ChnWeekDays),
};

struct WeekPlanInfoKeys : OvraWeekDaysKeys {
    static constexpr const char *pszDaysMissingLog = "pJsDays is NULL";
    static constexpr const char *pszSectionsMissingLog = "pJsTimeSection is NULL";
};
using WeekPlanInfoDays = OvraWeekDays<WeekPlanDayInfo, WeekPlanInfoKeys>;
constexpr OvraField kWeekPlanInfo[] = {
    OVRA_U32(WeekPlanInfo, udwEnabled, "Enabled").readOnly(),
    OVRA_I32(WeekPlanInfo, udwEnabled, "Enabled").writeOnly(),
    OVRA_WEEK_DAYS(WeekPlanInfo, udwDayNum, astDays, WeekPlanInfoDays),
};

struct PlanStatus {
    int32_t dwEnable;
};
constexpr OvraField kPlanStatusBody[] = {
    OVRA_I32(PlanStatus, dwEnable, "Enable"),
};
struct PlanStatusWord {
    uint32_t udwEnable;
};
constexpr OvraField kPlanStatusReply[] = {
    OVRA_U32(PlanStatusWord, udwEnable, "Enable"),
};

// The path of a channel plan request: 0, 102 for a null record, or -1
// (logged) for an unknown event.
uint32_t chnPlanPath(const void *pRec, const char *pszName, const char *pszFormat, int32_t dwChn,
                     uint32_t udwEvent, OvraPath<1024> &path)
{
    if (pRec == nullptr) {
        return ovraNullArgument(pRec, pszName, OVRA_HERE);
    }
    std::string strWord;
    uint32_t udwRet = CUnfiledOVRA::getWeekPlanEvent(udwEvent, strWord);
    if (udwRet != 0) {
        KLOG_ERR("Get Week Plan Event fail, retcode : %d", static_cast<int32_t>(udwRet));
        return kErrUnspecified;
    }
    path = OvraPath<1024>(pszFormat, dwChn, strWord.c_str());
    return 0;
}

// The path of a command code's plan: 0, 102 for a null record, or -1
// (logged) for an unknown code.
uint32_t commandPlanPath(const WeekPlanInfo *pstWeekPlan, int32_t dwChn, uint32_t udwCommand, OvraPath<1024> &path)
{
    OVRA_REQUIRE(pstWeekPlan);
    std::string strFormat;
    uint32_t udwRet = CUnfiledOVRA::getWeekPlanURL(udwCommand, strFormat);
    if (udwRet != 0) {
        KLOG_ERR("Get Week Plan Url fail, retcode : %d", static_cast<int32_t>(udwRet));
        return kErrUnspecified;
    }
    // The formats are the table's own, each with one %d for the channel.
    path = OvraPath<1024>(strFormat.c_str(), dwChn);
    return 0;
}

// ---- time templates and holidays

constexpr OvraField kTemplateItem[] = {
    OVRA_I32(TimeTemplateItem, dwTemplateID, "TemplateID"),
    OVRA_TEXT(TimeTemplateItem, szName, "Name"),
    OVRA_TEXT(TimeTemplateItem, szDesc, "Desc"),
};
constexpr OvraField kTemplateList[] = {
    OVRA_ARRAY(TemplateList, dwNum, astTemplates, "Number", "TimeTemplates", kTemplateItem)
        .count(OvraCount::ClampToKey)
        .required(204, "GetTimeTemplateList, Template Data is NULL"),
};

constexpr OvraField kDuration[] = {
    OVRA_I64(TimeDuration, ddwStartTime, "StartTime"),
    OVRA_I64(TimeDuration, ddwEndTime, "EndTime"),
    OVRA_I32(TimeDuration, dwType, "Type"),
};
// One day's list; the key is the day's, put in by the reader.
constexpr OvraField kDurationList =
    OVRA_ARRAY(TimeDurationList, udwNum, astDurations, nullptr, nullptr, kDuration);

// A day the template lacks has no durations.
uint32_t readDurationList(const cJSON *pObj, const char *pszKey, void *pField, uint32_t)
{
    if (jsonMember(pObj, pszKey) == nullptr) {
        static_cast<TimeDurationList *>(pField)->udwNum = 0;
        KLOG_WAR("Time duration list null");
        return 0;
    }
    OvraField f = kDurationList;
    f.pszKey = pszKey;
    return ovraReadFields(pObj, &f, 1, pField);
}
constexpr OvraCustom kDurationListReader{readDurationList, nullptr};

constexpr OvraField kTimeRange[] = {
    OVRA_CUSTOM(TimeTemplateInfo, astTimeRange[0], "Monday", kDurationListReader),
    OVRA_CUSTOM(TimeTemplateInfo, astTimeRange[1], "Tuesday", kDurationListReader),
    OVRA_CUSTOM(TimeTemplateInfo, astTimeRange[2], "Wednesday", kDurationListReader),
    OVRA_CUSTOM(TimeTemplateInfo, astTimeRange[3], "Thursday", kDurationListReader),
    OVRA_CUSTOM(TimeTemplateInfo, astTimeRange[4], "Friday", kDurationListReader),
    OVRA_CUSTOM(TimeTemplateInfo, astTimeRange[5], "Saturday", kDurationListReader),
    OVRA_CUSTOM(TimeTemplateInfo, astTimeRange[6], "Sunday", kDurationListReader),
    OVRA_CUSTOM(TimeTemplateInfo, astTimeRange[7], "Holiday", kDurationListReader),
};
constexpr OvraField kTimeTemplate[] = {
    OVRA_TEXT(TimeTemplateInfo, szName, "Name"),
    OVRA_TEXT(TimeTemplateInfo, szDesc, "Desc"),
    OVRA_I32(TimeTemplateInfo, dwTemplateType, "TemplateType"),
    OVRA_OBJ(TimeTemplateInfo, "TimeRange", kTimeRange).required(202),
};

constexpr OvraField kHolidayTime[] = {
    OVRA_I32(HolidayTime, dwYear, "Year"),
    OVRA_I32(HolidayTime, dwMonth, "Month"),
    OVRA_I32(HolidayTime, dwDay, "Day"),
    OVRA_I32(HolidayTime, dwWeekofMonth, "WeekofMonth"),
    OVRA_I32(HolidayTime, dwWeekDay, "WeekDay"),
};
constexpr OvraField kHoliday[] = {
    OVRA_I32(HolidayInfo, dwHolidayID, "HolidayID"),
    OVRA_TEXT(HolidayInfo, szName, "Name"),
    OVRA_I32(HolidayInfo, dwStatus, "Status"),
    OVRA_I32(HolidayInfo, dwRepeatType, "RepeatType"),
    OVRA_I32(HolidayInfo, dwHolidayType, "HolidayType"),
    OVRA_SUBOBJ(HolidayInfo, stBeginTime, "BeginTime", kHolidayTime),
    OVRA_SUBOBJ(HolidayInfo, stEndTime, "EndTime", kHolidayTime),
};
constexpr OvraField kHolidayList[] = {
    OVRA_ARRAY(HolidayInfoList, dwNum, astHolidays, nullptr, "HolidayInfos", kHoliday).required(202),
};

constexpr const char *kStatusPath = "/OVRA/V1.0/Channel/%d/Plan/WeekPlanStatus/%s";
constexpr const char *kChnPlanPath = "/OVRA/V1.0/Channel/%d/Plan/WeekPlan/%s";

}  // namespace

uint32_t CUnfiledOVRA::getWeekPlanEvent(uint32_t udwEvent, std::string &strWord)
{
    const char *pszWord = tableTextOf(weekPlanEventTable, udwEvent);
    if (pszWord == nullptr) {
        KLOG_ERR("Invalid Week Plan Event Info: enRenderScaleWeekPlanEvent %d", static_cast<int32_t>(udwEvent));
        return kErrUnspecified;
    }
    strWord = pszWord;
    return 0;
}

uint32_t CUnfiledOVRA::getWeekPlanURL(uint32_t udwCommand, std::string &strFormat)
{
    const char *pszFormat = tableTextOf(weekPlanUrlTable, udwCommand);
    if (pszFormat == nullptr) {
        KLOG_ERR("Invalid Week Plan URL Info: udwWeekPlanCommand %u", udwCommand);
        return kErrUnspecified;
    }
    strFormat = pszFormat;
    return 0;
}

uint32_t CUnfiledOVRA::setChnWeekPlanStatus(int32_t dwChn, uint32_t udwEvent, int32_t dwEnable)
{
    OvraPath<1024> path;
    uint32_t udwRet = chnPlanPath(&dwEnable, "dwEnable", kStatusPath, dwChn, udwEvent, path);
    const PlanStatus stStatus{dwEnable};
    return udwRet != 0 ? udwRet : OVRA_SEND_RECORD(OvraVerb::Put, path, kPlanStatusBody, stStatus, false, 0);
}

uint32_t CUnfiledOVRA::getChnWeekPlanStatus(int32_t dwChn, uint32_t udwEvent, uint32_t *pbWeekPlanStatus)
{
    OvraPath<1024> path;
    uint32_t udwRet = chnPlanPath(pbWeekPlanStatus, "pbWeekPlanStatus", kStatusPath, dwChn, udwEvent, path);
    if (udwRet != 0) {
        return udwRet;
    }
    PlanStatusWord stWord{*pbWeekPlanStatus};
    udwRet = OVRA_GET_RECORD(path, kPlanStatusReply, stWord);
    if (udwRet == 0) {
        *pbWeekPlanStatus = stWord.udwEnable;
    }
    return udwRet;
}

uint32_t CUnfiledOVRA::setChnWeekPlan(int32_t dwChn, uint32_t udwEvent, const WeekPlan *pstWeekPlan)
{
    OvraPath<1024> path;
    uint32_t udwRet = chnPlanPath(pstWeekPlan, "pstWeekPlan", kChnPlanPath, dwChn, udwEvent, path);
    return udwRet != 0 ? udwRet : OVRA_SEND_RECORD(OvraVerb::Put, path, kChnWeekPlan, *pstWeekPlan, false, 0);
}

uint32_t CUnfiledOVRA::getChnWeekPlan(int32_t dwChn, uint32_t udwEvent, WeekPlan *pstWeekPlan)
{
    OvraPath<1024> path;
    uint32_t udwRet = chnPlanPath(pstWeekPlan, "pstWeekPlan", kChnPlanPath, dwChn, udwEvent, path);
    return udwRet != 0 ? udwRet : OVRA_GET_RECORD(path, kChnWeekPlan, *pstWeekPlan);
}

uint32_t CUnfiledOVRA::getWeekPlanInfo(int32_t dwChn, uint32_t udwCommand, WeekPlanInfo *pstWeekPlan)
{
    OvraPath<1024> path;
    uint32_t udwRet = commandPlanPath(pstWeekPlan, dwChn, udwCommand, path);
    return udwRet != 0 ? udwRet : OVRA_GET_RECORD(path, kWeekPlanInfo, *pstWeekPlan);
}

uint32_t CUnfiledOVRA::setWeekPlanInfo(int32_t dwChn, uint32_t udwCommand, const WeekPlanInfo *pstWeekPlan)
{
    OvraPath<1024> path;
    uint32_t udwRet = commandPlanPath(pstWeekPlan, dwChn, udwCommand, path);
    return udwRet != 0 ? udwRet : OVRA_SEND_RECORD(OvraVerb::Put, path, kWeekPlanInfo, *pstWeekPlan, false, 0);
}

uint32_t CUnfiledOVRA::getTimeTemplateList(int32_t dwTemplateType, TemplateList *pstTemplateList)
{
    OVRA_REQUIRE(pstTemplateList);
    OvraPath<512> path("/OVRA/V1.0/Plan/TimeTemplate/TimeTemplates?TemplateType=%d", dwTemplateType);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        const cJSON *pList = jsonMember(pData, "TimeTemplates");
        if (cJSON_IsArray(pList) && cJSON_GetArraySize(pList) == 0) {
            KLOG_ERR("GetTimeTemplateList, Get empty template list");
            pstTemplateList->dwNum = 0;
            return uint32_t{KORVAL_E_FIND_HANDLE};
        }
        return ovraReadRecord(pData, kTemplateList, *pstTemplateList);
    });
}

uint32_t CUnfiledOVRA::getTimeTemplateInfo(int32_t dwTemplateID, TimeTemplateInfo *pstTimeTemplateInfo)
{
    OVRA_REQUIRE(pstTimeTemplateInfo);
    OvraPath<512> path("/OVRA/V1.0/Plan/TimeTemplate/%d", dwTemplateID);
    uint32_t udwRet = OVRA_GET_RECORD(path, kTimeTemplate, *pstTimeTemplateInfo);
    if (udwRet == 0) {
        pstTimeTemplateInfo->udwTimeRangeNum = KORVAL_TIME_RANGE_DAY_NUM;
    }
    return udwRet;
}

OVRA_ROUTE_GET(CUnfiledOVRA, getHolidayInfoList, HolidayInfoList, "/OVRA/V1.0/Plan/Holiday/HolidayInfos", kHolidayList)

}  // namespace ns_Velkit
