// People-library area: persons deleted, assigned and taken out by ID, their
// last-change stamps, the image-correction parameters and the time templates.
#include <algorithm>
#include <cstring>
#include <string>

#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/peopleLib_OVRA.h"
#include "src/ovra/smart/smart_monitor_json.h"

namespace ns_Velkit {

using namespace monitor_json;

namespace {

constexpr uint32_t kMaxUpdates = KORVAL_MAX_PERSON_UPDATE_NUM;
constexpr uint32_t kMaxDays = KORVAL_MAX_TEMPLATE_DAY_NUM;
constexpr uint32_t kMaxExceptionDays = KORVAL_MAX_EXCEPTION_DAY_NUM;
constexpr uint32_t kMaxTemplateUpdates = KORVAL_MAX_TEMPLATE_UPDATE_NUM;
constexpr const char kTemplatePath[] = "/OVRA/V1.0/PeopleLibraries/TimeTemplates";

// The three ID-list requests: {"PersonNum", "PersonIDList"}, one answer per
// ID back.
// Hand-built: a null ID list goes out as its count alone, and results are cut to Num and the room.
uint32_t idListRequest(COvraBase &area, OvraVerb enVerb, const char *pszPath, const MemberIDList *pstIDList,
                       BatchResultList *pstResult, const OvraCallSite &site)
{
    if (pstIDList == nullptr || pstResult == nullptr) {
        return ovraNullArgument(nullptr, pstIDList == nullptr ? "pstIDList" : "pstResutList", site);
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "PersonNum", pstIDList->udwNum);
    if (pstIDList->pudwIDs != nullptr) {
        body.signedValues(pBody, "PersonIDList", pstIDList->pudwIDs, pstIDList->udwNum);
    }
    std::string strBody;
    const uint32_t udwRet = ovraTakeBody(built(body, pBody), true, strBody, site);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(site, area, enVerb, pszPath, strBody, [&](const cJSON *pData) {
        // Only answers that arrived are counted.
        readBatchResults(arrayOf(pData, "Result"), countOf(pData, "Num"), *pstResult,
                         [](const cJSON *pItem, BatchResultEntry &stEntry) {
                             (void)CJsonFunc::GetUIntByKey(pItem, "ResultCode", stEntry.udwResultCode);
                             (void)CJsonFunc::GetUIntByKey(pItem, "ID", stEntry.udwID);
                         });
        return 0u;
    });
}

constexpr OvraField kImageCorrect[] = {
    OVRA_U32(ImageCorrectParam, udwEnabled, "Enabled"),
    OVRA_U32(ImageCorrectParam, udwFaceWidth, "FaceWidth"),
    OVRA_U32(ImageCorrectParam, udwPupilDistance, "PupilDistance"),
    OVRA_U32(ImageCorrectParam, udwMinImageSize, "MinImageSize"),
    OVRA_U32(ImageCorrectParam, udwMaxImageSize, "MaxImageSize"),
    OVRA_FLOAT(ImageCorrectParam, fBlackAndWhiteThreshold, "BlackAndWhiteThreshold"),
};

// ---- time templates

// Hand-built (with templateBody): counts go out cut to what the record holds.
template <size_t N>
void addSections(Builder &body, cJSON *pDay, const TemplateTimeSection (&astSections)[N], uint32_t udwNum)
{
    const uint32_t udwSent = std::min<uint32_t>(udwNum, N);
    body.number(pDay, "Num", udwSent);
    cJSON *pList = body.array(pDay, "TimeSectionInfos");
    for (uint32_t i = 0; i < udwSent && body.ok(); ++i) {
        cJSON *pSection = body.entry(pList);
        body.text(pSection, "Begin", astSections[i].szBegin);
        body.text(pSection, "End", astSections[i].szEnd);
        body.number(pSection, "ArmingType", astSections[i].udwArmingType);
    }
}

cJSON *templateBody(const PersonTimeTemplateInfo &stInfo)
{
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "ID", stInfo.udwID);
    body.text(pBody, "Name", stInfo.szName);
    body.number(pBody, "LastChange", stInfo.udwLastChange);
    cJSON *pWeek = body.object(pBody, "WeekPlan");
    body.number(pWeek, "Enabled", static_cast<int32_t>(stInfo.udwWeekEnabled));
    const uint32_t udwDays = std::min(stInfo.udwWeekDayNum, kMaxDays);
    body.number(pWeek, "Num", udwDays);
    cJSON *pDays = body.array(pWeek, "Days");
    for (uint32_t i = 0; i < udwDays && body.ok(); ++i) {
        const TemplateDayPlanInfo &stDay = stInfo.astDays[i];
        cJSON *pDay = body.entry(pDays);
        body.number(pDay, "ID", stDay.udwID);
        addSections(body, pDay, stDay.astSections, stDay.udwNum);
    }
    cJSON *pException = body.object(pBody, "Exception");
    body.number(pException, "Enabled", static_cast<int32_t>(stInfo.udwExceptionEnabled));
    const uint32_t udwExceptions = std::min(stInfo.udwExceptionDayNum, kMaxExceptionDays);
    body.number(pException, "Num", udwExceptions);
    cJSON *pExceptionDays = body.array(pException, "ExceptionDays");
    for (uint32_t i = 0; i < udwExceptions && body.ok(); ++i) {
        const ExceptionDayInfo &stDay = stInfo.astExceptionDays[i];
        cJSON *pDay = body.entry(pExceptionDays);
        body.number(pDay, "ID", stDay.udwID);
        body.number(pDay, "Enabled", static_cast<int32_t>(stDay.udwEnabled));
        body.text(pDay, "Date", stDay.szDate);
        addSections(body, pDay, stDay.astSections, stDay.udwNum);
    }
    return built(body, pBody);
}

// A day's sections: as many as the reply lists, its count says and the day
// holds; the count becomes the number read.
// Hand-built (with readDays and readTemplate): counts end as the entries read; a day that is no object fails.
template <size_t N>
void readSections(const cJSON *pDay, uint32_t &udwNum, TemplateTimeSection (&astSections)[N])
{
    const cJSON *pList = arrayOf(pDay, "TimeSectionInfos");
    udwNum = takeEntries(pList, std::min<uint32_t>(udwNum, N), [&](const cJSON *pItem, uint32_t i) {
        readText(pItem, "Begin", astSections[i].szBegin);
        readText(pItem, "End", astSections[i].szEnd);
        (void)CJsonFunc::GetUIntByKey(pItem, "ArmingType", astSections[i].udwArmingType);
    });
}

uint32_t missing(const char *pszText)
{
    KLOG_ERR("%s", pszText);
    return kErrUnspecified;
}

// The days of a plan, each required to be an object: the number read, or
// -1 (with pszItemText logged) at the first that is not.
template <typename Read>
uint32_t readDays(const cJSON *pList, uint32_t udwMax, const char *pszItemText, uint32_t &udwNum, Read &&read)
{
    bool bBad = false;
    udwNum = takeEntries(pList, udwMax, [&](const cJSON *pItem, uint32_t i) {
        if (!bBad && cJSON_IsObject(pItem)) {
            read(pItem, i);
        } else {
            bBad = true;
        }
    });
    return bBad ? missing(pszItemText) : 0u;
}

uint32_t readTemplate(const cJSON *pData, PersonTimeTemplateInfo &stInfo)
{
    (void)CJsonFunc::GetUIntByKey(pData, "ID", stInfo.udwID);
    readText(pData, "Name", stInfo.szName);
    (void)CJsonFunc::GetUIntByKey(pData, "LastChange", stInfo.udwLastChange);

    const cJSON *pWeek = objectOf(pData, "WeekPlan");
    if (pWeek == nullptr) {
        return missing("WeekPlan is NULL");
    }
    (void)CJsonFunc::GetUIntByKey(pWeek, "Enabled", stInfo.udwWeekEnabled);
    (void)CJsonFunc::GetUIntByKey(pWeek, "Num", stInfo.udwWeekDayNum);
    const cJSON *pDays = arrayOf(pWeek, "Days");
    if (pDays == nullptr) {
        return missing("Days is NULL");
    }
    uint32_t udwRet = readDays(pDays, std::min(stInfo.udwWeekDayNum, kMaxDays), "DayPlanInfo is NULL",
                               stInfo.udwWeekDayNum, [&](const cJSON *pItem, uint32_t i) {
                                   TemplateDayPlanInfo &stDay = stInfo.astDays[i];
                                   (void)CJsonFunc::GetUIntByKey(pItem, "ID", stDay.udwID);
                                   (void)CJsonFunc::GetUIntByKey(pItem, "Num", stDay.udwNum);
                                   readSections(pItem, stDay.udwNum, stDay.astSections);
                               });
    if (udwRet != 0) {
        return udwRet;
    }

    const cJSON *pException = objectOf(pData, "Exception");
    if (pException == nullptr) {
        return missing("Exception is NULL");
    }
    (void)CJsonFunc::GetUIntByKey(pException, "Enabled", stInfo.udwExceptionEnabled);
    (void)CJsonFunc::GetUIntByKey(pException, "Num", stInfo.udwExceptionDayNum);
    const cJSON *pExceptionDays = arrayOf(pException, "ExceptionDays");
    if (pExceptionDays == nullptr) {
        return missing("ExceptionDays is NULL");
    }
    return readDays(pExceptionDays, std::min(stInfo.udwExceptionDayNum, kMaxExceptionDays), "ExceptionDayInfo is NULL",
                    stInfo.udwExceptionDayNum, [&](const cJSON *pItem, uint32_t i) {
                        ExceptionDayInfo &stDay = stInfo.astExceptionDays[i];
                        (void)CJsonFunc::GetUIntByKey(pItem, "ID", stDay.udwID);
                        (void)CJsonFunc::GetUIntByKey(pItem, "Enabled", stDay.udwEnabled);
                        readText(pItem, "Date", stDay.szDate);
                        (void)CJsonFunc::GetUIntByKey(pItem, "Num", stDay.udwNum);
                        readSections(pItem, stDay.udwNum, stDay.astSections);
                    });
}

}  // namespace

uint32_t CPeopleLibOVRA::deletePersonInfoList(uint32_t udwLibID, const MemberIDList *pstIDList,
                                              BatchResultList *pstResult)
{
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/People", udwLibID);
    return idListRequest(*this, OvraVerb::Delete, path, pstIDList, pstResult, OVRA_HERE);
}

uint32_t CPeopleLibOVRA::addPersonLibMember(uint32_t udwLibID, const MemberIDList *pstIDList,
                                            BatchResultList *pstResult)
{
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/People/Assign", udwLibID);
    return idListRequest(*this, OvraVerb::Post, path, pstIDList, pstResult, OVRA_HERE);
}

uint32_t CPeopleLibOVRA::deletePersonLibMember(uint32_t udwLibID, const MemberIDList *pstIDList,
                                               BatchResultList *pstResult)
{
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/People/Assign", udwLibID);
    return idListRequest(*this, OvraVerb::Delete, path, pstIDList, pstResult, OVRA_HERE);
}

uint32_t CPeopleLibOVRA::queryPersonUpdateList(uint32_t udwLibID, const UpdateQueryInfo *pstQuery,
                                               PersonUpdateInfoList *pstList)
{
    if (pstQuery == nullptr || pstList == nullptr) {
        return ovraNullArgument(nullptr, pstQuery == nullptr ? "pstQueryInfo" : "pstPersonUpdateInfoList", OVRA_HERE);
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "Limit", pstQuery->udwLimit);
    body.number(pBody, "Offset", pstQuery->udwOffset);
    std::string strBody;
    const uint32_t udwRet = ovraTakeBody(built(body, pBody), true, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/UpdateTime", udwLibID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody, [&](const cJSON *pData) {
        // Hand-built: without Num no entry is taken, and a missing list clears the count with its code.
        (void)CJsonFunc::GetUIntByKey(pData, "Total", pstList->udwTotal);
        (void)CJsonFunc::GetUIntByKey(pData, "Offset", pstList->udwOffset);
        const uint32_t udwNum = countOf(pData, "Num");
        const cJSON *pPersons = arrayOf(pData, "PersonList");
        if (pPersons == nullptr) {
            KLOG_ERR("PersonList is NULL,url : %s", path.c_str());
            pstList->udwNum = 0;
            return kErrUnspecified;
        }
        pstList->udwNum = takeEntries(pPersons, std::min(udwNum, kMaxUpdates), [&](const cJSON *pItem, uint32_t i) {
            (void)CJsonFunc::GetUIntByKey(pItem, "PersonID", pstList->astItems[i].udwPersonID);
            (void)CJsonFunc::GetUIntByKey(pItem, "LastChange", pstList->astItems[i].udwLastChange);
        });
        return 0u;
    });
}

uint32_t CPeopleLibOVRA::queryPersonUpdateInfo(uint32_t udwLibID, uint32_t udwPersonID, UpdateInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstUpdateInfo", OVRA_HERE);
    }
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/UpdateTime?PersonID=%u", udwLibID, udwPersonID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "PersonExisted", pstInfo->udwPersonExisted);
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", pstInfo->udwLastChange);
        return 0u;
    });
}

OVRA_ROUTE_GET(CPeopleLibOVRA, getImageCorrectParam, ImageCorrectParam, "/OVRA/V1.0/PeopleLibraries/ImageCorrect",
               kImageCorrect)

uint32_t CPeopleLibOVRA::getTimeTemplatesCfg(uint32_t udwTemplateID, PersonTimeTemplateInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstTimeTemplateInfo", OVRA_HERE);
    }
    OvraPath<1024> path("%s/%u", kTemplatePath, udwTemplateID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(),
                       [&](const cJSON *pData) { return readTemplate(pData, *pstInfo); });
}

uint32_t CPeopleLibOVRA::addTimeTemplatesCfg(uint32_t udwTemplateID, const PersonTimeTemplateInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstTimeTemplateInfo", OVRA_HERE);
    }
    OvraPath<1024> path("%s/%u", kTemplatePath, udwTemplateID);
    return OVRA_SEND_JSON(OvraVerb::Post, path, templateBody(*pstInfo), true, nullptr);
}

uint32_t CPeopleLibOVRA::modifyTimeTemplatesCfg(uint32_t udwTemplateID, const PersonTimeTemplateInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstTimeTemplateInfo", OVRA_HERE);
    }
    OvraPath<1024> path("%s/%u", kTemplatePath, udwTemplateID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, templateBody(*pstInfo), true, nullptr);
}

uint32_t CPeopleLibOVRA::deleteTimeTemplatesCfg(uint32_t udwTemplateID)
{
    OvraPath<1024> path("%s/%u", kTemplatePath, udwTemplateID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

uint32_t CPeopleLibOVRA::getTimeTemplateUpdateList(TimeTemplateUpdateInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstTimeTemplateUpdateInfo", OVRA_HERE);
    }
    OvraPath<1024> path("%s/UpdateTime", kTemplatePath);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        // Hand-built: without Num no entry is taken, and a missing list answers its code, the count left alone.
        const uint32_t udwNum = countOf(pData, "Num");
        const cJSON *pList = arrayOf(pData, "List");
        if (pList == nullptr) {
            KLOG_ERR("List is null,");
            return kErrUnspecified;
        }
        pstInfo->udwNum = takeEntries(pList, std::min(udwNum, kMaxTemplateUpdates), [&](const cJSON *pItem, uint32_t i) {
            (void)CJsonFunc::GetUIntByKey(pItem, "ID", pstInfo->astItems[i].udwID);
            (void)CJsonFunc::GetUIntByKey(pItem, "LastChange", pstInfo->astItems[i].udwLastChange);
        });
        return 0u;
    });
}

}  // namespace ns_Velkit
