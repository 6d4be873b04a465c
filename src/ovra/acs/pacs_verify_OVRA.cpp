// Access-control area: remote door opening, pass records and their
// pictures, verification templates.
#include "src/ovra/acs/pacs_OVRA.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/smart_query.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 512;

// The JSON array under a key, or null.
const cJSON *arrayOf(const cJSON *pObj, const char *pszKey)
{
    const cJSON *p = jsonMember(pObj, pszKey);
    return cJSON_IsArray(p) ? p : nullptr;
}

uint32_t arraySize(const cJSON *pArray)
{
    return pArray != nullptr ? static_cast<uint32_t>(cJSON_GetArraySize(pArray)) : 0;
}

// The smaller of the count a reply announces and a fixed capacity.
uint32_t bounded(uint32_t udwCount, uint32_t udwCapacity)
{
    return std::min(udwCount, udwCapacity);
}

// A picture path names a file of the device's picture store: no segment
// may climb out of it.
bool climbsOut(const char *pszPath)
{
    const char *p = pszPath;
    while (*p != '\0') {
        const char *pszEnd = std::strchr(p, '/');
        size_t udwLen = pszEnd != nullptr ? static_cast<size_t>(pszEnd - p) : std::strlen(p);
        if (udwLen == 2 && p[0] == '.' && p[1] == '.') {
            return true;
        }
        if (pszEnd == nullptr) {
            break;
        }
        p = pszEnd + 1;
    }
    return false;
}

// Hand-built (with readDay and the template readers): each count ends as min(count, list, capacity).
void readSection(const cJSON *pSection, VerifyTmplTimeSection &st)
{
    (void)CJsonFunc::GetStringByKey(pSection, "Begin", sizeof(st.szBegin), st.szBegin);
    (void)CJsonFunc::GetStringByKey(pSection, "End", sizeof(st.szEnd), st.szEnd);
    uint32_t udwModes = 0;
    (void)CJsonFunc::GetUIntByKey(pSection, "VerifyModeNum", udwModes);
    const cJSON *pModes = arrayOf(pSection, "VerifyModeList");
    udwModes = bounded(std::min(udwModes, arraySize(pModes)), KORVAL_MAX_VERIFY_MODE);
    st.udwVerifyModeNum = udwModes;
    const cJSON *pMode = pModes != nullptr ? pModes->child : nullptr;
    for (uint32_t j = 0; j < udwModes && pMode != nullptr; ++j, pMode = pMode->next) {
        st.audwVerifyModeList[j] =
            cJSON_IsNumber(pMode) ? static_cast<uint32_t>(CJsonFunc::NumberToInt64(pMode->valuedouble)) : 0;
    }
}

void readDay(const cJSON *pDay, VerifyTmplDayInfo &st)
{
    (void)CJsonFunc::GetUIntByKey(pDay, "ID", st.udwID);
    uint32_t udwSections = 0;
    (void)CJsonFunc::GetUIntByKey(pDay, "Num", udwSections);
    const cJSON *pSections = arrayOf(pDay, "TimeSectionInfos");
    udwSections = bounded(std::min(udwSections, arraySize(pSections)), KORVAL_MAX_VERIFY_TIME_SECTION);
    st.udwNum = udwSections;
    const cJSON *pSection = pSections != nullptr ? pSections->child : nullptr;
    for (uint32_t i = 0; i < udwSections && pSection != nullptr; ++i, pSection = pSection->next) {
        readSection(pSection, st.astTimeSectionInfos[i]);
    }
}

// Hand-built (with the template body): counts go out cut to what the record holds.
cJSON *sectionJson(const VerifyTmplTimeSection &st)
{
    cJSON *p = cJSON_CreateObject();
    cJSON_AddStringToObject(p, "Begin", std::string(st.szBegin, strnlen(st.szBegin, sizeof(st.szBegin))).c_str());
    cJSON_AddStringToObject(p, "End", std::string(st.szEnd, strnlen(st.szEnd, sizeof(st.szEnd))).c_str());
    uint32_t udwModes = bounded(st.udwVerifyModeNum, KORVAL_MAX_VERIFY_MODE);
    cJSON_AddNumberToObject(p, "VerifyModeNum", udwModes);
    cJSON *pModes = cJSON_AddArrayToObject(p, "VerifyModeList");
    for (uint32_t j = 0; j < udwModes; ++j) {
        cJSON_AddItemToArray(pModes, cJSON_CreateNumber(st.audwVerifyModeList[j]));
    }
    return p;
}

}  // namespace

uint32_t CPacsOVRA::remoteOpened()
{
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, "/OVRA/V1.0/PACS/Controller/RemoteOpened", std::string());
}

uint32_t CPacsOVRA::getPassRecordList(const QueryCondList *pstQueryInfo, ListQueryResult *pstResult,
                                      CPersonVerifyInfoList *pList)
{
    if (pstQueryInfo == nullptr || pstResult == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraQueryCondListBody(*pstQueryInfo, "QueryInfoList", strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, "/OVRA/V1.0/PACS/Controller/PassRecord", strBody,
                       [&](const cJSON *pData) {
                           (void)CJsonFunc::GetUIntByKey(pData, "Total", pstResult->udwTotal);
                           (void)CJsonFunc::GetUIntByKey(pData, "Offset", pstResult->udwOffset);
                           uint32_t udwNum = 0;
                           (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
                           const cJSON *pRecords = arrayOf(pData, "ACSPassRecordList");
                           // No more than the page holds and the caller asked.
                           const uint32_t udwCount =
                               pRecords == nullptr ? 0u
                                                   : std::min(queryLimited(udwNum, pstQueryInfo->udwLimit),
                                                              static_cast<uint32_t>(cJSON_GetArraySize(pRecords)));
                           return pList->readItems(
                               udwCount != 0 ? pRecords->child : nullptr, udwCount,
                               [&](const cJSON *pItem, PersonVerificationInfo &stInfo) {
                                   (void)COvraManager::parsePersonVerificationInfo(pItem, &stInfo);
                                   return 0u;
                               },
                               &pstResult->udwNum);
                       });
}

uint32_t CPacsOVRA::getPerosonVerifyPic(const char *pszPicPath, OvraFileInfo *pstFileInfo)
{
    if (pszPicPath == nullptr || pstFileInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[kPathSize] = {};
    if (climbsOut(pszPicPath) ||
        !ovraQueryPath("/OVRA/V1.0/PACS/Controller/PassRecord/Picture?Path=", pszPicPath, szPath, sizeof(szPath))) {
        KLOG_ERR("Invalid param, picture path refused, length : %zu", std::strlen(pszPicPath));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwSize = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Size", udwSize);
        if (udwSize == 0) {
            KLOG_ERR("failed, Size:0");
            return KORVAL_E_IMAGE_EMPTY;
        }
        // A buffer the caller did not give holds nothing: its size is asked for.
        if (pstFileInfo->udwSize < udwSize || pstFileInfo->pData == nullptr) {
            pstFileInfo->udwSize = udwSize;
            KLOG_ERR("failed, udwSize too less.");
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        (void)CJsonFunc::GetStringByKey(pData, "Name", sizeof(pstFileInfo->szName), pstFileInfo->szName);
        const cJSON *pText = jsonMember(pData, "Data");
        std::string strText = cJSON_IsString(pText) ? std::string(pText->valuestring) : std::string();
        if (strText.size() > udwSize) {
            strText.resize(udwSize);
        }
        uint32_t udwDecoded =
            strText.empty() ? 0
                            : CCommonFunc::Base64Decode(strText.c_str(), pstFileInfo->udwSize,
                                                        pstFileInfo->pData);
        if (udwDecoded == 0) {
            KLOG_ERR("failed, Base64Decode Size:0");
            return KORVAL_E_IMAGE_EMPTY;
        }
        pstFileInfo->udwSize = udwDecoded;
        return 0u;
    });
}

uint32_t CPacsOVRA::getVerifyTemplateCfg(uint32_t udwTemplateID, TemplateCfgInfo *pstCfg)
{
    if (pstCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/PACS/VerifyTemplates/%u", udwTemplateID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "ID", pstCfg->udwID);
        (void)CJsonFunc::GetStringByKey(pData, "Name", sizeof(pstCfg->szName), pstCfg->szName);
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", pstCfg->udwLastChange);
        const cJSON *pWeek = jsonMember(pData, "WeekPlan");
        if (!cJSON_IsObject(pWeek)) {
            KLOG_ERR("WeekPlan is NULL,url: %s ", path.c_str());
            return kErrUnspecified;
        }
        TemplateCfgInfo &week = *pstCfg;
        (void)CJsonFunc::GetUIntByKey(pWeek, "Enabled", week.udwEnabled);
        uint32_t udwDays = 0;
        (void)CJsonFunc::GetUIntByKey(pWeek, "Num", udwDays);
        const cJSON *pDays = arrayOf(pWeek, "Days");
        if (pDays == nullptr) {
            KLOG_ERR("Days is NULL,url: %s", path.c_str());
            return kErrUnspecified;
        }
        udwDays = bounded(std::min(udwDays, arraySize(pDays)), KORVAL_MAX_VERIFY_DAY);
        week.udwNum = udwDays;
        const cJSON *pDay = pDays->child;
        for (uint32_t i = 0; i < udwDays && pDay != nullptr; ++i, pDay = pDay->next) {
            readDay(pDay, week.astDays[i]);
        }
        return 0u;
    });
}

uint32_t CPacsOVRA::modifyVerifyTemplateCfg(uint32_t udwTemplateID, const TemplateCfgInfo *pstCfg)
{
    if (pstCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddNumberToObject(pBody, "ID", pstCfg->udwID);
    cJSON_AddStringToObject(pBody, "Name",
                            std::string(pstCfg->szName, strnlen(pstCfg->szName, sizeof(pstCfg->szName))).c_str());
    cJSON_AddNumberToObject(pBody, "LastChange", pstCfg->udwLastChange);
    cJSON *pWeek = cJSON_AddObjectToObject(pBody, "WeekPlan");
    const TemplateCfgInfo &week = *pstCfg;
    uint32_t udwDays = bounded(week.udwNum, KORVAL_MAX_VERIFY_DAY);
    cJSON_AddNumberToObject(pWeek, "Enabled", week.udwEnabled);
    cJSON_AddNumberToObject(pWeek, "Num", udwDays);
    cJSON *pDays = cJSON_AddArrayToObject(pWeek, "Days");
    for (uint32_t i = 0; i < udwDays; ++i) {
        const VerifyTmplDayInfo &day = week.astDays[i];
        uint32_t udwSections = bounded(day.udwNum, KORVAL_MAX_VERIFY_TIME_SECTION);
        cJSON *pDay = cJSON_CreateObject();
        cJSON_AddNumberToObject(pDay, "ID", day.udwID);
        cJSON_AddNumberToObject(pDay, "Num", udwSections);
        cJSON *pSections = cJSON_AddArrayToObject(pDay, "TimeSectionInfos");
        for (uint32_t j = 0; j < udwSections; ++j) {
            cJSON_AddItemToArray(pSections, sectionJson(day.astTimeSectionInfos[j]));
        }
        cJSON_AddItemToArray(pDays, pDay);
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/PACS/VerifyTemplates/%u", udwTemplateID);
    return ovraSendJson(*this, OvraVerb::Put, path, pBody, true, nullptr, OVRA_HERE);
}

uint32_t CPacsOVRA::getVerifyTmplBasicInfoList(TemplateBasicInfoList *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(
        OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/PACS/VerifyTemplates/BasicInfo", std::string(),
        [&](const cJSON *pData) {
            uint32_t udwNum = 0;
            (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
            const cJSON *pItems = arrayOf(pData, "List");
            if (pItems == nullptr) {
                KLOG_ERR("get pJsList is NULL");
                pstList->udwNum = 0;
                return 0u;
            }
            udwNum = bounded(std::min(udwNum, arraySize(pItems)), KORVAL_MAX_VERIFY_TEMPLATE);
            const cJSON *pItem = pItems->child;
            for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
                VerifyTmplBasicInfo &st = pstList->astTemplates[i];
                (void)CJsonFunc::GetUIntByKey(pItem, "ID", st.udwID);
                (void)CJsonFunc::GetStringByKey(pItem, "Name", sizeof(st.szName), st.szName);
                (void)CJsonFunc::GetUIntByKey(pItem, "LastChange", st.udwLastChange);
            }
            pstList->udwNum = udwNum;
            return 0u;
        });
}

}  // namespace ns_Velkit
