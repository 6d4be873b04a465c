#include "src/ovra/smart/smart_query.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_manager.h"

#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

namespace {

constexpr OvraField kCondition[] = {
    OVRA_I32(QueryCondInfo, dwQryType, "QryType"),
    OVRA_I32(QueryCondInfo, dwQryCondition, "QryCondition"),
    OVRA_TEXT(QueryCondInfo, szQryData, "QryData"),
};

constexpr int32_t kQryAlarmType = 8;
constexpr int32_t kQryAlarmSubType = 16;

// A condition whose data names alarm types by code, sent with the names.
// Hand-built: alarm-type conditions go out as names of the caller's codes.
uint32_t addAlarmCondition(cJSON *pItem, const QueryCondInfo &stCond, const AlarmCondTexts &texts,
                           const char *pszPath)
{
    const bool bSub = stCond.dwQryType == kQryAlarmSubType;
    std::string strCodes(stCond.szQryData, strnlen(stCond.szQryData, sizeof(stCond.szQryData)));
    std::string strNames;
    uint32_t udwRet = bSub ? COvraManager::getAlarmSubDescribes(strCodes.c_str(), strNames)
                           : COvraManager::getAlarmDescribes(strCodes.c_str(), strNames);
    if (udwRet != 0) {
        const int32_t dwLogged = texts.dwLoggedCode != 0 ? texts.dwLoggedCode : static_cast<int32_t>(udwRet);
        KLOG_ERR(bSub ? texts.pszSubTypeFail : texts.pszTypeFail, dwLogged, pszPath);
        return udwRet;
    }
    if (cJSON_AddNumberToObject(pItem, "QryType", stCond.dwQryType) == nullptr ||
        cJSON_AddNumberToObject(pItem, "QryCondition", stCond.dwQryCondition) == nullptr ||
        cJSON_AddStringToObject(pItem, "QryData", strNames.c_str()) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    return 0;
}

// Hand-built: the condition's type decides whether its data goes out as names or as given.
uint32_t addConditions(cJSON *pBody, const char *pszKey, const QueryCondInfo *pstConds, uint32_t udwNum,
                       const AlarmCondTexts *pTexts = nullptr, const char *pszPath = "")
{
    cJSON *pList = cJSON_AddArrayToObject(pBody, pszKey);
    if (pList == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < udwNum; ++i) {
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr || !cJSON_AddItemToArray(pList, pItem)) {
            cJSON_Delete(pItem);
            return KORVAL_E_NO_MEMORY;
        }
        const bool bAlarm = pstConds[i].dwQryType == kQryAlarmType ||
                            (pstConds[i].dwQryType == kQryAlarmSubType && pTexts != nullptr &&
                             pTexts->pszSubTypeFail != nullptr);
        uint32_t udwRet = pTexts != nullptr && bAlarm ? addAlarmCondition(pItem, pstConds[i], *pTexts, pszPath)
                                                      : ovraWriteRecord(pItem, kCondition, pstConds[i]);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

bool addNumber(cJSON *pBody, const char *pszKey, double dValue)
{
    return cJSON_AddNumberToObject(pBody, pszKey, dValue) != nullptr;
}

}  // namespace

// Hand-built: the signed count goes out as the caller gave it while the list is cut to the record's room.
uint32_t ovraAddSmartQueryCond(cJSON *pBody, const SmartQueryCond &stCond)
{
    if (!addNumber(pBody, "Limit", stCond.dwLimit) || !addNumber(pBody, "Offset", stCond.dwOffset) ||
        !addNumber(pBody, "Num", stCond.dwNum)) {
        return KORVAL_E_NO_MEMORY;
    }
    const int32_t dwUsed = std::min<int32_t>(stCond.dwNum, KORVAL_MAX_SMART_QUERY_COND_NUM);
    return addConditions(pBody, "QueryInfos", stCond.astQueryCondList, dwUsed < 0 ? 0u : static_cast<uint32_t>(dwUsed));
}

uint32_t ovraAddAlarmQueryInfos(cJSON *pBody, const QueryCondInfo *pstConds, uint32_t udwNum,
                                const AlarmCondTexts &texts, const char *pszPath)
{
    return addConditions(pBody, "QueryInfos", pstConds, udwNum, &texts, pszPath);
}

uint32_t ovraAddQueryInfos(cJSON *pBody, const char *pszKey, const QueryCondInfo *pstConds, uint32_t udwNum)
{
    return addConditions(pBody, pszKey, pstConds, udwNum);
}

// Hand-built: the list's key is the caller's, and the list goes only when it has entries.
uint32_t ovraAddQueryCondList(cJSON *pBody, const QueryCondList &stCond, const char *pszKey)
{
    if (stCond.udwNum != 0 && stCond.pstQueryCondList == nullptr) {
        return KORVAL_E_NULL_OBJECT;
    }
    if (!addNumber(pBody, "Num", stCond.udwNum)) {
        return KORVAL_E_NO_MEMORY;
    }
    if (stCond.udwNum != 0) {
        uint32_t udwRet = addConditions(pBody, pszKey, stCond.pstQueryCondList, stCond.udwNum);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    if (!addNumber(pBody, "Limit", stCond.udwLimit) || !addNumber(pBody, "Offset", stCond.udwOffset)) {
        return KORVAL_E_NO_MEMORY;
    }
    return 0;
}

uint32_t ovraQueryCondListBody(const QueryCondList &stCond, const char *pszKey, std::string &strBody)
{
    cJSON *pBody = cJSON_CreateObject();
    uint32_t udwRet = pBody == nullptr ? KORVAL_E_NO_MEMORY : ovraAddQueryCondList(pBody, stCond, pszKey);
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    return ovraTakeBody(pBody, true, strBody, OVRA_HERE);
}

}  // namespace ns_Velkit
