// System area: the device log, read a page at a time, and the conversions
// between the SDK's log type codes and the names the device uses.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/json_func.h"
#include "common/base/common_utils.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr const char *kLogsPath = "/OVRA/V1.0/System/Logs";
constexpr int32_t kQryTime = 4;
constexpr int32_t kQryMainType = 5;
constexpr int32_t kQrySubType = 6;
constexpr int32_t kQryFrom = 3;
constexpr int32_t kQryTo = 4;
constexpr uint32_t kTypeNameSize = 64;  // names are read up to 63 characters

// Hand-built (with the log searches): conditions carry the names of the caller's type codes, and types read back as names.
bool addCondition(cJSON *pList, int32_t dwType, int32_t dwCondition, const char *pszData)
{
    cJSON *pItem = cJSON_CreateObject();
    if (pItem == nullptr) {
        return false;
    }
    cJSON_AddNumberToObject(pItem, "QryType", dwType);
    cJSON_AddNumberToObject(pItem, "QryCondition", dwCondition);
    cJSON_AddStringToObject(pItem, "QryData", pszData);
    return cJSON_AddItemToArray(pList, pItem) != 0;
}

void addTimeCondition(cJSON *pList, int32_t dwCondition, int64_t ddwTime)
{
    char szTime[16] = {};
    std::snprintf(szTime, sizeof(szTime), "%" PRId64, ddwTime);
    (void)addCondition(pList, kQryTime, dwCondition, szTime);
}

// The entries of a page: n = the smaller of "Num" and the list's size; 11
// for an empty page, 204 without the list. Entries whose type names no
// table row has are left out.
template <typename Read>
uint32_t readLogPage(const cJSON *pData, uint32_t *pudwKept, Read &&read)
{
    int32_t dwNum = 0;
    (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
    if (dwNum <= 0) {
        KLOG_ERR("Log Info Num:0");
        return KORVAL_E_FIND_END;
    }
    const cJSON *pLogs = jsonMember(pData, "Logs");
    if (!cJSON_IsArray(pLogs)) {
        KLOG_ERR("Logs Info is NULL");
        return KORVAL_E_JSON_NODE;
    }
    const uint32_t udwNum = std::min(static_cast<uint32_t>(dwNum), static_cast<uint32_t>(cJSON_GetArraySize(pLogs)));
    if (pudwKept != nullptr) {
        *pudwKept = udwNum;
    }
    const cJSON *pItem = pLogs->child;
    for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
        if (cJSON_IsObject(pItem)) {
            read(pItem);
        }
    }
    return 0u;
}

// "MainType" and "SubType" of an entry to their codes; false (logged) when
// either name is unknown.
bool readLogTypes(const cJSON *pItem, uint32_t &udwMainType, uint32_t &udwSubType)
{
    char szName[kTypeNameSize] = {};
    (void)CJsonFunc::GetStringByKey(pItem, "MainType", sizeof(szName), szName);
    if (CSystemOVRA::convertToLogType(szName, udwMainType) != 0) {
        KLOG_WAR("Find Log List fail,the MainType is unknown");
        return false;
    }
    szName[0] = '\0';
    (void)CJsonFunc::GetStringByKey(pItem, "SubType", sizeof(szName), szName);
    if (CSystemOVRA::convertToLogSubType(szName, udwSubType) != 0) {
        KLOG_WAR("Find Log List fail,the SubType is unknown");
        return false;
    }
    return true;
}

constexpr OvraField kLogInfo[] = {
    OVRA_I64(LogInfo, ddwTime, "Time"),
    OVRA_I32(LogInfo, dwID, "ID"),
    OVRA_TEXT(LogInfo, szLoginName, "LoginName"),
    OVRA_TEXT(LogInfo, szIP, "IP"),
    OVRA_TEXT(LogInfo, szDetail, "DetailInfo"),
    OVRA_TEXT(LogInfo, szOperObject, "OperObject"),
    OVRA_U32(LogInfo, udwResult, "Result"),
    OVRA_TEXT(LogInfo, szDevName, "DevName"),
    OVRA_TEXT(LogInfo, szOrgName, "OrgName"),
};

constexpr OvraField kLogInfoV30[] = {
    OVRA_U32(LogInfoV30, udwTime, "Time"),
    OVRA_U32(LogInfoV30, udwID, "ID"),
    OVRA_TEXT(LogInfoV30, szLoginName, "LoginName"),
    OVRA_TEXT(LogInfoV30, szIP, "IP"),
    OVRA_TEXT(LogInfoV30, szDetail, "DetailInfo"),
    OVRA_U32(LogInfoV30, udwResult, "Result"),
};

constexpr OvraField kPageResult[] = {
    OVRA_U32(ListQueryResult, udwTotal, "Total"),
    OVRA_U32(ListQueryResult, udwOffset, "Offset"),
};

}  // namespace

uint32_t CSystemOVRA::convertLogTypeToString(uint32_t udwCode, std::string &strName)
{
    uint32_t udwCount = 0;
    const CodeTextRow *pRows = LogTypeTable(udwCount);
    const char *pszName = tableTextOf(pRows, udwCount, udwCode);
    if (pszName == nullptr) {
        KLOG_ERR("fail,LogMainType is invaild,retcode: %d, dwLogType=%d", static_cast<int32_t>(KORVAL_E_INVALID_PARAM),
                 static_cast<int32_t>(udwCode));
        return KORVAL_E_INVALID_PARAM;
    }
    strName = pszName;
    return 0;
}

uint32_t CSystemOVRA::convertLogSubTypeToString(uint32_t udwCode, std::string &strName)
{
    uint32_t udwCount = 0;
    const CodeTextRow *pRows = LogSubTypeTable(udwCount);
    const char *pszName = tableTextOf(pRows, udwCount, udwCode);
    if (pszName == nullptr) {
        KLOG_ERR("fail,LogSubType is invaild,retcode: %d, dwLogType=%d", static_cast<int32_t>(KORVAL_E_INVALID_PARAM),
                 static_cast<int32_t>(udwCode));
        return KORVAL_E_INVALID_PARAM;
    }
    strName = pszName;
    return 0;
}

uint32_t CSystemOVRA::convertLogSubTypeToString(const char *pszCodes, std::string &strOut)
{
    if (pszCodes == nullptr) {
        KLOG_ERR("pcStr is invalid param.");
        return KORVAL_E_NULL_OBJECT;
    }
    std::string strCodes(pszCodes);
    bool bFirst = true;
    size_t udwPos = 0;
    while (udwPos <= strCodes.size()) {
        size_t udwEnd = strCodes.find(',', udwPos);
        if (udwEnd == std::string::npos) {
            udwEnd = strCodes.size();
        }
        const std::string strPiece = strCodes.substr(udwPos, udwEnd - udwPos);
        udwPos = udwEnd + 1;
        if (strPiece.empty()) {
            continue;
        }
        if (!bFirst) {
            strOut += ",";
        }
        bFirst = false;
        std::string strName;
        const uint32_t udwCode = static_cast<uint32_t>(std::strtoul(strPiece.c_str(), nullptr, 10));
        if (convertLogSubTypeToString(udwCode, strName) == 0) {
            strOut += strName;
        }
    }
    return bFirst ? KORVAL_E_NULL_OBJECT : 0u;
}

uint32_t CSystemOVRA::convertToLogType(std::string strName, uint32_t &udwCode)
{
    uint32_t udwCount = 0;
    const CodeTextRow *pRows = LogTypeTable(udwCount);
    if (!tableCodeOf(pRows, udwCount, strName.c_str(), udwCode)) {
        KLOG_ERR("fail,the LogMainType is unknown, recode : %d, strDescribe:%s", static_cast<int32_t>(KORVAL_E_FIND_END),
                 strName.c_str());
        return KORVAL_E_FIND_END;
    }
    return 0;
}

uint32_t CSystemOVRA::convertToLogSubType(std::string strName, uint32_t &udwCode)
{
    uint32_t udwCount = 0;
    const CodeTextRow *pRows = LogSubTypeTable(udwCount);
    if (!tableCodeOf(pRows, udwCount, strName.c_str(), udwCode)) {
        KLOG_ERR("fail,the LogSubType is unknown, recode : %d, strDescribe:%s", static_cast<int32_t>(KORVAL_E_FIND_END),
                 strName.c_str());
        return KORVAL_E_FIND_END;
    }
    return 0;
}

uint32_t CSystemOVRA::getLogInfoList(const LogFindCond *pstCond, CLogQryList *pList)
{
    if (pstCond == nullptr || pList == nullptr) {
        return ovraNullArgument(pstCond == nullptr ? static_cast<const void *>(pstCond) : pList,
                                pstCond == nullptr ? "pstLogFindCond" : "pList", OVRA_HERE);
    }
    std::string strMainType;
    if (pstCond->udwMainType != KORVAL_LOG_MAIN_TYPE_ANY) {
        uint32_t udwRet = convertLogTypeToString(pstCond->udwMainType, strMainType);
        if (udwRet != 0) {
            KLOG_ERR("Find Log List fail,LogMainType is invaild");
            return udwRet;
        }
    }
    std::string strSubType;
    if (pstCond->udwSubType != KORVAL_LOG_SUB_TYPE_ANY) {
        uint32_t udwRet = convertLogSubTypeToString(pstCond->udwSubType, strSubType);
        if (udwRet != 0) {
            KLOG_ERR("Find Log List fail,LogSubType is invaild");
            return udwRet;
        }
    }
    cJSON *pBody = cJSON_CreateObject();
    cJSON *pConds = cJSON_AddArrayToObject(pBody, "QueryInfos");
    int32_t dwNum = 2;
    if (pConds != nullptr) {
        addTimeCondition(pConds, kQryFrom, pstCond->ddwBeginTime);
        addTimeCondition(pConds, kQryTo, pstCond->ddwEndTime);
        if (pstCond->udwMainType != KORVAL_LOG_MAIN_TYPE_ANY) {
            (void)addCondition(pConds, kQryMainType, 0, strMainType.c_str());
            ++dwNum;
        }
        if (pstCond->udwSubType != KORVAL_LOG_SUB_TYPE_ANY) {
            (void)addCondition(pConds, kQrySubType, 0, strSubType.c_str());
            ++dwNum;
        }
    }
    cJSON_AddNumberToObject(pBody, "Num", dwNum);
    cJSON_AddNumberToObject(pBody, "Limit", pstCond->dwLimit);
    cJSON_AddNumberToObject(pBody, "Offset", pstCond->dwOffset);
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, kLogsPath, pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    return readLogPage(reply.data(), nullptr, [&](const cJSON *pItem) {
        LogInfo stInfo{};
        if (!readLogTypes(pItem, stInfo.udwMainType, stInfo.udwSubType)) {
            return;
        }
        (void)ovraReadRecord(pItem, kLogInfo, stInfo);
        pList->push(stInfo);
    });
}

uint32_t CSystemOVRA::getLogInfoListV30(const QueryCond *pstCond, ListQueryResult *pstResult, CLogQryListV30 *pList)
{
    if (pstCond == nullptr || pstResult == nullptr || pList == nullptr) {
        return ovraNullArgument(nullptr,
                                pstCond == nullptr     ? "pstQueryCond"
                                : pstResult == nullptr ? "pstQueryResult"
                                                       : "pList",
                                OVRA_HERE);
    }
    cJSON *pBody = cJSON_CreateObject();
    if (pstCond->dwNum > 0 && pstCond->pstQueryCondList != nullptr) {
        cJSON_AddNumberToObject(pBody, "Num", pstCond->dwNum);
        cJSON *pConds = cJSON_AddArrayToObject(pBody, "QueryInfos");
        for (int32_t i = 0; pConds != nullptr && i < pstCond->dwNum; ++i) {
            const QueryCondInfo &stCond = pstCond->pstQueryCondList[i];
            std::string strData(stCond.szQryData, strnlen(stCond.szQryData, sizeof(stCond.szQryData)));
            if (stCond.dwQryType == kQrySubType) {
                std::string strNames;
                if (convertLogSubTypeToString(strData.c_str(), strNames) != 0) {
                    KLOG_WAR("convertLogSubTypeToString fail");
                }
                strData = strNames;
            }
            (void)addCondition(pConds, stCond.dwQryType, stCond.dwQryCondition, strData.c_str());
        }
    } else {
        cJSON_AddNumberToObject(pBody, "Num", 0);
    }
    cJSON_AddNumberToObject(pBody, "Limit", pstCond->dwLimit);
    cJSON_AddNumberToObject(pBody, "Offset", pstCond->dwOffset);
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, kLogsPath, pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    (void)ovraReadRecord(reply.data(), kPageResult, *pstResult);
    // Entries left out for an unknown type still count as read from the page.
    return readLogPage(reply.data(), &pstResult->udwNum, [&](const cJSON *pItem) {
        LogInfoV30 stInfo{};
        if (!readLogTypes(pItem, stInfo.udwMainType, stInfo.udwSubType)) {
            return;
        }
        (void)ovraReadRecord(pItem, kLogInfoV30, stInfo);
        pList->push(stInfo);
    });
}

}  // namespace ns_Velkit
