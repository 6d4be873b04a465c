// System area: the organisation tree of a video-management device and the
// channels filed under each organisation.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr const char *kOrgPath = "/OVRA/V1.0/System/Org";

// IDs, parent and type travel as signed numbers.
constexpr OvraField kOrgBody[] = {
    OVRA_I32(OrgInfo, udwID, "ID"),
    OVRA_I32(OrgInfo, udwParentID, "PID"),
    OVRA_TEXT(OrgInfo, szName, "Name"),
    OVRA_TEXT(OrgInfo, szDescription, "Desc"),
    OVRA_I32(OrgInfo, udwType, "Type"),
};
constexpr OvraField kOrgRead[] = {
    OVRA_I32(OrgInfo, udwID, "ID"),
    OVRA_I32(OrgInfo, udwParentID, "PID"),
    OVRA_TEXT(OrgInfo, szName, "Name"),
    OVRA_TEXT(OrgInfo, szDescription, "Desc"),
    OVRA_I32(OrgInfo, udwType, "Type"),
    OVRA_U32(OrgInfo, udwTime, "Time"),
    OVRA_TEXT(OrgInfo, szUserName, "UserName"),
};
constexpr OvraField kOrgChn[] = {
    OVRA_I32(OrgChnInfo, udwOrgID, "OrgID"),
    OVRA_I32(OrgChnInfo, udwChannelID, "ChlID"),
    OVRA_TEXT(OrgChnInfo, szChannelName, "ChlName"),
    OVRA_I32(OrgChnInfo, udwChannelIndex, "ChlIndex"),
    OVRA_I32(OrgChnInfo, udwChannelType, "ChlType"),
    OVRA_I32(OrgChnInfo, udwStatus, "Status"),
    OVRA_I32(OrgChnInfo, udwDevID, "DevID"),
    OVRA_TEXT(OrgChnInfo, szDevName, "DevName"),
};
constexpr OvraField kCondItem[] = {
    OVRA_I32(OrgQueryItem, udwQueryType, "QryType"),
    OVRA_I32(OrgQueryItem, udwQueryCond, "QryCondition"),
    OVRA_TEXT(OrgQueryItem, szQueryData, "QryData"),
};
constexpr OvraField kPage[] = {
    OVRA_U32(OrgQueryResult, udwTotal, "Total"),
    OVRA_U32(OrgQueryResult, udwOffset, "Offset"),
};
constexpr OvraField kDeleteResult[] = {
    OVRA_I32(OrgDelResult, udwID, "ID"),
    OVRA_I32(OrgDelResult, udwResult, "ResultCode"),
};
constexpr OvraField kDeleteStatus[] = {
    OVRA_U32(OrgDelResultInfo, udwStatus, "Status"),
};

// Every object of the array read into a freshly cleared record and queued.
template <typename Rec, size_t N, typename List>
void queueEntries(const cJSON *pArray, const OvraField (&fields)[N], List &list, uint32_t udwMax = UINT32_MAX)
{
    uint32_t udwCount = 0;
    for (const cJSON *pItem = pArray->child; pItem != nullptr && udwCount < udwMax; pItem = pItem->next) {
        ++udwCount;
        if (!cJSON_IsObject(pItem)) {
            continue;
        }
        Rec stRec;
        std::memset(&stRec, 0, sizeof(stRec));
        ovraReadRecord(pItem, fields, stRec);
        list.push(stRec);
    }
}

}  // namespace

uint32_t CSystemOVRA::getOrgList(const OrgFindCond &stCond, COrgQryList &lstOrgs)
{
    char szPath[512] = {};
    if (stCond.udwQueryMode == 1) {
        std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/System/Org/OrgList?Type=%u", stCond.udwOrgType);
    } else if (stCond.udwQueryMode == 0) {
        std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/System/Org/OrgList?RootID=%u", stCond.udwRootOrgID);
    } else {
        KLOG_ERR("Invalid param, udwQueryMode : %u", stCond.udwQueryMode);
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            KLOG_ERR("GetOrgList, Get empty orgs list, ");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pOrgs = jsonMember(pData, "Orgs");
        if (!cJSON_IsArray(pOrgs)) {
            KLOG_ERR("GetOrgList, Org Data is NULL, url");
            return KORVAL_E_JSON_NODE;
        }
        // The whole array, whatever "Num" said; each entry starts cleared, so
        // a key one entry lacks is not taken from the entry before it.
        queueEntries<OrgInfo>(pOrgs, kOrgRead, lstOrgs);
        return 0u;
    });
}

uint32_t CSystemOVRA::getOrgListByCondition(const OrgQueryCond &stCond, COrgQryList &lstOrgs, OrgQueryResult &stResult)
{
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    // Hand-built: a list without entries or pointer goes out as a count of 0 and no list.
    uint32_t udwRet = 0;
    if (stCond.udwNum >= 1 && stCond.pstQueryInfos != nullptr) {
        cJSON_AddNumberToObject(pBody, "Num", stCond.udwNum);
        cJSON *pList = cJSON_AddArrayToObject(pBody, "QueryInfoList");
        for (uint32_t i = 0; i < stCond.udwNum && udwRet == 0; ++i) {
            cJSON *pItem = cJSON_CreateObject();
            udwRet = pItem != nullptr && pList != nullptr ? ovraWriteRecord(pItem, kCondItem, stCond.pstQueryInfos[i])
                                                          : KORVAL_E_NO_MEMORY;
            cJSON_AddItemToArray(pList, pItem);
        }
    } else {
        cJSON_AddNumberToObject(pBody, "Num", 0);
    }
    cJSON_AddNumberToObject(pBody, "Recursion", stCond.udwRecursion);
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    OvraPath<512> path("/OVRA/V1.0/System/Org/QueryByCondition?Limit=%d&Offset=%d", static_cast<int>(stCond.udwLimit),
                       static_cast<int>(stCond.udwOffset));
    OvraReply reply;
    udwRet = OVRA_SEND_JSON(OvraVerb::Post, path, pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    ovraReadRecord(reply.data(), kPage, stResult);
    uint32_t udwNum = 0;
    CJsonFunc::GetUIntByKey(reply.data(), "Num", udwNum);
    const cJSON *pOrgs = jsonMember(reply.data(), "OrgInfoList");
    const size_t udwBefore = lstOrgs.size();
    if (udwNum != 0 && cJSON_IsArray(pOrgs)) {
        queueEntries<OrgInfo>(pOrgs, kOrgRead, lstOrgs, udwNum);
    }
    stResult.udwNum = static_cast<uint32_t>(lstOrgs.size() - udwBefore);
    return 0;
}

uint32_t CSystemOVRA::getOrgChnList(uint32_t udwOrgID, uint32_t udwChnType, COrgChnQryList &lstChannels)
{
    OvraPath<512> path("/OVRA/V1.0/System/Qry/ChlInfos?OrgID=%d&ChlType=%d", static_cast<int32_t>(udwOrgID),
                       static_cast<int32_t>(udwChnType));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        const cJSON *pInfos = jsonMember(pData, "ChlInfos");
        if (!cJSON_IsArray(pInfos)) {
            KLOG_ERR("GetOrgChnList, Channel info is NULL, ");
            return KORVAL_E_JSON_NODE;
        }
        queueEntries<OrgChnInfo>(pInfos, kOrgChn, lstChannels);
        return 0u;
    });
}

uint32_t CSystemOVRA::getOrgChnInfo(uint32_t udwOrgID, OrgChnShortInfo &stChnInfo)
{
    OvraPath<512> path("/OVRA/V1.0/System/Org/%d/Channels", static_cast<int32_t>(udwOrgID));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        int32_t dwOrgID = static_cast<int32_t>(stChnInfo.udwOrgID);
        if (CJsonFunc::GetINT32(pData, "OrgID", dwOrgID) == 0) {
            stChnInfo.udwOrgID = static_cast<uint32_t>(dwOrgID);
        }
        uint32_t udwNum = 0;
        CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            KLOG_ERR("fail, ChannelIDs List is NULL");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pIDs = jsonMember(pData, "ChannelIDs");
        if (!cJSON_IsArray(pIDs)) {
            KLOG_ERR("ChannelIDs is NULL, url");
            return KORVAL_E_JSON_NODE;
        }
        const int32_t dwCount = cJSON_GetArraySize(pIDs);
        const int32_t dwCapacity = static_cast<int32_t>(stChnInfo.udwNum);
        if (dwCapacity < dwCount) {
            KLOG_ERR("fail, Need More Memory : %d < %d", dwCapacity, dwCount);
            stChnInfo.udwNum = static_cast<uint32_t>(dwCount);
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        if (dwCount > 0 && stChnInfo.pudwChannelIDs == nullptr) {
            KLOG_ERR("Invalid param, pudwChannelIDs : %p", static_cast<void *>(stChnInfo.pudwChannelIDs));
            return KORVAL_E_NULL_OBJECT;
        }
        uint32_t i = 0;
        for (const cJSON *pID = pIDs->child; pID != nullptr; pID = pID->next) {
            stChnInfo.pudwChannelIDs[i++] = CJsonFunc::GetUIntFromJson(pID);
        }
        stChnInfo.udwNum = static_cast<uint32_t>(dwCount);
        return 0u;
    });
}

uint32_t CSystemOVRA::modifyOrgChnInfo(const OrgChnShortInfo &stChnInfo)
{
    if (stChnInfo.udwNum != 0 && stChnInfo.pudwChannelIDs == nullptr) {
        KLOG_ERR("Invalid param, pudwChannelIDs : %p", static_cast<void *>(stChnInfo.pudwChannelIDs));
        return KORVAL_E_INVALID_PARAM;
    }
    static constexpr OvraField kOrgChannels[] = {
        OVRA_I32(OrgChnShortInfo, udwOrgID, "OrgID"),
        OVRA_I32(OrgChnShortInfo, udwNum, "Num"),
        OVRA_PTR_VALUES(OrgChnShortInfo, udwNum, udwNum, pudwChannelIDs, nullptr, "ChannelIDs", OvraType::I32),
    };
    OvraPath<512> path("/OVRA/V1.0/System/Org/%d/Channels", static_cast<int32_t>(stChnInfo.udwOrgID));
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kOrgChannels, stChnInfo, true, 0);
}

uint32_t CSystemOVRA::addOrgInfo(const OrgInfo &stOrgInfo, uint32_t &udwOrgID)
{
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kOrgBody, stOrgInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraReply reply;
    udwRet = ovraAreaCall(*this, OvraVerb::Post, kOrgPath, strBody, reply, OVRA_HERE);
    if (udwRet == 0) {
        reply.createdID(udwOrgID);
    }
    return udwRet;
}

uint32_t CSystemOVRA::modifyOrgInfo(const OrgInfo &stOrgInfo)
{
    OvraPath<512> path("/OVRA/V1.0/System/Org/%d", static_cast<int32_t>(stOrgInfo.udwID));
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kOrgBody, stOrgInfo, true, 0);
}

uint32_t CSystemOVRA::getOrgInfo(OrgInfo &stOrgInfo)
{
    OvraPath<1024> path("/OVRA/V1.0/System/Org/%u", stOrgInfo.udwID);
    return OVRA_GET_RECORD(path, kOrgRead, stOrgInfo);
}

uint32_t CSystemOVRA::batchDeleteOrgInfo(const OrgDelInfo &stDelInfo, OrgDelResultInfo &stResultInfo)
{
    if (stDelInfo.udwNum != 0 && stDelInfo.pudwIDs == nullptr) {
        KLOG_ERR("Invalid param, pudwIDs : %p", static_cast<void *>(stDelInfo.pudwIDs));
        return KORVAL_E_INVALID_PARAM;
    }
    static constexpr OvraField kOrgDelete[] = {
        OVRA_I32(OrgDelInfo, udwNum, "Num"),
        OVRA_PTR_VALUES(OrgDelInfo, udwNum, udwNum, pudwIDs, nullptr, "IDs", OvraType::I32),
        OVRA_I32(OrgDelInfo, udwType, "Type"),
    };
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kOrgDelete, stDelInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    // Room for as many results as the caller's array holds and IDs were sent.
    const uint32_t udwRoom =
        stResultInfo.pstResults != nullptr ? std::min(stResultInfo.udwNum, stDelInfo.udwNum) : 0;
    OvraReply reply;
    udwRet = ovraAreaCall(*this, OvraVerb::Delete, kOrgPath, strBody, reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pResults = jsonMember(reply.data(), "Result");
    if (!cJSON_IsArray(pResults)) {
        KLOG_ERR("Result Data is NULL");
        return KORVAL_E_JSON_NODE;
    }
    ovraReadRecord(reply.data(), kDeleteStatus, stResultInfo);
    uint32_t udwNum = 0;
    CJsonFunc::GetUIntByKey(reply.data(), "Num", udwNum);
    uint32_t udwWritten = 0;
    for (const cJSON *pItem = pResults->child; pItem != nullptr && udwWritten < std::min(udwNum, udwRoom);
         pItem = pItem->next) {
        ovraReadRecord(pItem, kDeleteResult, stResultInfo.pstResults[udwWritten++]);
    }
    stResultInfo.udwNum = udwWritten;
    return 0;
}

}  // namespace ns_Velkit
