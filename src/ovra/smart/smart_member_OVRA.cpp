// What monitoring tasks do with their members: the devices' capacity, a
// task's distribution progress, results and member states and its reset;
// face members uploaded in one request, the person libraries' custom
// attributes and modelling statistics.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/velkit_func.h"
#include "common/bp/mem_management.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/smart_OVRA.h"
#include "src/ovra/smart/smart_monitor_json.h"

namespace ns_Velkit {

using namespace monitor_json;

namespace {

constexpr const char kMonitorPath[] = "/OVRA/V1.0/Smart/Face/Recognition/Monitor";
constexpr uint32_t kMaxStatus = KORVAL_MAX_MEMBER_MONITOR_STATUS;
// Face member uploads: per picture, per member and per body.
constexpr uint32_t kMemberPictureMax = 0x80000;
constexpr uint32_t kMemberAllowance = 5168;
constexpr uint32_t kMemberBodyMax = 0x400000;
constexpr uint32_t kEncodeBufferSize = 0x100000;
constexpr uint32_t kMaxCustomValues = KORVAL_MAX_MEMBER_CUSTOM_VALUE;
constexpr uint32_t kMaxDatabases = KORVAL_MAX_MEMBER_DATABASE;

void readPage(const cJSON *pData, ListQueryResult &stResult)
{
    (void)CJsonFunc::GetUIntByKey(pData, "Total", stResult.udwTotal);
    (void)CJsonFunc::GetUIntByKey(pData, "Offset", stResult.udwOffset);
    (void)CJsonFunc::GetUIntByKey(pData, "MemberNum", stResult.udwNum);
}

}  // namespace

uint32_t CSmartOVRA::getMonitorCapacity(const MonitorCapacityInfo *pstInfo, MonitorCapacityList *pstList)
{
    if (pstInfo == nullptr || pstList == nullptr) {
        return ovraNullArgument(nullptr, pstInfo == nullptr ? "pstCapacityInfo" : "pstCapacityList", OVRA_HERE);
    }
    if (pstInfo->udwDevNum != 0 && pstInfo->pudwDevIDList == nullptr) {
        KLOG_ERR("Invalid param, pudwDevIDList : %p", static_cast<void *>(nullptr));
        return KORVAL_E_NULL_OBJECT;
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "MonitorType", pstInfo->udwMonitorType);
    body.number(pBody, "DevNum", pstInfo->udwDevNum);
    body.values(pBody, "DevIDList", pstInfo->pudwDevIDList, pstInfo->udwDevNum);
    if (!body.ok()) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    std::string strBody;
    const uint32_t udwRet = ovraTakeBody(pBody, true, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, "/OVRA/V1.0/Smart/Devices/Monitor/Capacity", strBody,
                       [&](const cJSON *pData) -> uint32_t {
                           // Hand-built: an entry that is no object ends the read with 205.
                           const uint32_t udwRoom =
                               pstList->pstDevMonitorCapacityList != nullptr ? pstList->udwDevNum : 0;
                           uint32_t udwNum = udwRoom;
                           (void)CJsonFunc::GetUIntByKey(pData, "DevNum", udwNum);
                           udwNum = std::min(udwNum, udwRoom);
                           if (udwNum == 0) {
                               pstList->udwDevNum = 0;
                               return 0u;
                           }
                           const cJSON *pCaps = arrayOf(pData, "DevMonitorCapacityList");
                           if (pCaps == nullptr) {
                               KLOG_ERR("Get DevMonitorCapacityList faild, no result");
                               return KORVAL_E_FIND_HANDLE;
                           }
                           // The count names only the entries filled.
                           uint32_t udwTaken = 0;
                           for (const cJSON *pItem = pCaps->child; pItem != nullptr && udwTaken < udwNum;
                                pItem = pItem->next) {
                               if (!cJSON_IsObject(pItem)) {
                                   KLOG_ERR("Get DevMonitorCapacity faild, no result");
                                   pstList->udwDevNum = udwTaken;
                                   return KORVAL_E_FIND_HANDLE;
                               }
                               DevMonitorCapacity &stCap = pstList->pstDevMonitorCapacityList[udwTaken++];
                               (void)CJsonFunc::GetUIntByKey(pItem, "DevID", stCap.udwDevID);
                               (void)CJsonFunc::GetUIntByKey(pItem, "Capacity", stCap.udwCapacity);
                               (void)CJsonFunc::GetUIntByKey(pItem, "MonitoredNum", stCap.udwMonitoredNum);
                           }
                           pstList->udwDevNum = udwTaken;
                           return 0u;
                       });
}

namespace {

// Hand-built: one key into the argument, no record behind it.
uint32_t readPercent(COvraBase &area, const char *pszPath, uint32_t *pudwPercent, const OvraCallSite &site)
{
    if (pudwPercent == nullptr) {
        return ovraNullArgument(nullptr, "pudwProgressRate", site);
    }
    return ovraRequest(site, area, OvraVerb::Get, pszPath, std::string(), [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "Percent", *pudwPercent);
        return 0u;
    });
}

}  // namespace

uint32_t CSmartOVRA::getFaceMonitorProgress(uint32_t udwMonitorID, uint32_t *pudwPercent)
{
    OvraPath<1024> path("%s/%u/Progress", kMonitorPath, udwMonitorID);
    return readPercent(*this, path, pudwPercent, OVRA_HERE);
}

uint32_t CSmartOVRA::getVehicleMonitorProgress(uint32_t udwMonitorID, uint32_t *pudwPercent)
{
    OvraPath<1024> path("/OVRA/V1.0/Smart/VehiclePlate/Recognition/Monitor/%u/Progress", udwMonitorID);
    return readPercent(*this, path, pudwPercent, OVRA_HERE);
}

uint32_t CSmartOVRA::getMonitorResultList(uint32_t udwMonitorID, const FindLimit *pstLimit,
                                          ListQueryResult *pstResult, CMonitorResultList *pList)
{
    if (pstLimit == nullptr || pstResult == nullptr || pList == nullptr) {
        return ovraNullArgument(
            nullptr, pstLimit == nullptr ? "pstFindLimit" : (pstResult == nullptr ? "pstMonitorResult" : "pList"),
            OVRA_HERE);
    }
    OvraPath<1024> path("%s/%u/Result?Limit=%d&Offset=%d", kMonitorPath, udwMonitorID,
                        static_cast<int32_t>(pstLimit->udwLimit), static_cast<int32_t>(pstLimit->udwOffset));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        readPage(pData, *pstResult);
        const uint32_t udwNum = countOf(pData, "MemberNum");
        if (udwNum == 0) {
            KLOG_ERR("Parse faild, no result");
            return KORVAL_E_FIND_HANDLE;
        }
        // Hand-built: a list within a list, each member's results in a block allocated to their count.
        // No more members than the page holds and the caller asked.
        const cJSON *pMembers = arrayOf(pData, "MonitorResultList");
        auto readMember = [&](const cJSON *pThis, MonitorDevResultInfo &stInfo) -> uint32_t {
            (void)CJsonFunc::GetUIntByKey(pThis, "MemberID", stInfo.udwMemberID);
            readText(pThis, "Name", stInfo.szName);
            const cJSON *pChls = arrayOf(pThis, "ResultList");
            // Only the entries the reply holds: the block is sized by them.
            const uint32_t udwChls = std::min(countOf(pThis, "Num"), sizeOf(pChls));
            if (udwChls == 0) {
                return 0u;
            }
            stInfo.pstMonitorChlResultInfo = newClearedArray<MonitorChlResultInfo>(udwChls);
            if (stInfo.pstMonitorChlResultInfo == nullptr) {
                return KORVAL_E_NO_MEMORY;
            }
            stInfo.udwNum = udwChls;
            (void)takeEntries(pChls, udwChls, [&](const cJSON *pChl, uint32_t j) {
                MonitorChlResultInfo &stChl = stInfo.pstMonitorChlResultInfo[j];
                (void)CJsonFunc::GetUIntByKey(pChl, "DevID", stChl.udwDevID);
                (void)CJsonFunc::GetUIntByKey(pChl, "ChlID", stChl.udwChlID);
                (void)CJsonFunc::GetUIntByKey(pChl, "ResultCode", stChl.udwResultCode);
            });
            return 0u;
        };
        return pList->readItems(pMembers != nullptr ? pMembers->child : nullptr,
                                std::min(queryLimited(udwNum, pstLimit->udwLimit), sizeOf(pMembers)), readMember);
    });
}

uint32_t CSmartOVRA::getMonitorStatusList(uint32_t udwMonitorID, const FindLimit *pstLimit,
                                          CMemberMonitorStatusList *pList, ListQueryResult *pstResult)
{
    if (pstLimit == nullptr || pstResult == nullptr || pList == nullptr) {
        return ovraNullArgument(
            nullptr, pstLimit == nullptr ? "pstFindLimit" : (pstResult == nullptr ? "pstList" : "pQryList"), OVRA_HERE);
    }
    OvraPath<1024> path("%s/%u/Member?Limit=%u&Offset=%u", kMonitorPath, udwMonitorID, pstLimit->udwLimit,
                        pstLimit->udwOffset);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        readPage(pData, *pstResult);
        const uint32_t udwNum = countOf(pData, "MemberNum");
        if (udwNum == 0) {
            KLOG_ERR("MonitorFaceVehicle faild, no result,");
            return KORVAL_E_FIND_HANDLE;
        }
        // Hand-built: the members go onto the caller's query list, each with its states cut to MonitorNum and the list.
        const cJSON *pMembers = arrayOf(pData, "MonitorMemberInfoList");
        const cJSON *pItem = pMembers != nullptr ? pMembers->child : nullptr;
        const uint32_t udwTaken = queryLimited(udwNum, pstLimit->udwLimit);
        for (uint32_t i = 0; i < udwTaken && pItem != nullptr; ++i, pItem = pItem->next) {
            MemberMonitorStatus stInfo;
            std::memset(&stInfo, 0, sizeof(stInfo));
            (void)CJsonFunc::GetUIntByKey(pItem, "MemberID", stInfo.udwMemberID);
            readText(pItem, "Name", stInfo.szName);
            const uint32_t udwMonitorNum = countOf(pItem, "MonitorNum");
            (void)CJsonFunc::GetUIntByKey(pItem, "MonitorResult", stInfo.udwMonitorResult);
            // The count names only the entries filled.
            stInfo.udwMonitorNum = takeEntries(
                arrayOf(pItem, "MonitorStatusList"), std::min(udwMonitorNum, kMaxStatus),
                [&](const cJSON *pState, uint32_t j) {
                    MemberMonitorStatusEntry &stEntry = stInfo.astMonitorStatusList[j];
                    (void)CJsonFunc::GetUIntByKey(pState, "DevID", stEntry.udwDevID);
                    (void)CJsonFunc::GetUIntByKey(pState, "ChannelID", stEntry.udwChannelID);
                    (void)CJsonFunc::GetUIntByKey(pState, "MonitorStatus", stEntry.udwMonitorStatus);
                });
            if (!pList->push(stInfo)) {
                break;
            }
        }
        return 0u;
    });
}

uint32_t CSmartOVRA::resetMonitorBatchIssue(uint32_t udwMonitorID)
{
    OvraPath<1024> path("%s/%u/Member", kMonitorPath, udwMonitorID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, std::string());
}

// ---------------------------------------------------------------- face members

namespace {

struct MemberBudget {
    char *pszCoded = nullptr;  // one reused work buffer for every picture
    uint32_t udwTotal = 0;
};

// One picture as {"Name", "Size", "Data"}: 102 above its limit, 101 for
// bytes counted without a buffer.
// Hand-built (with addMember and buildMemberBody): the pictures go out as Base64 within the batch's size budget.
uint32_t addMemberPicture(Builder &body, cJSON *pMember, const char *pszKey, const OvraFileInfo &stFile,
                          MemberBudget &budget, bool bSemi)
{
    if (bSemi) {
        KLOG_DBG("SemiSize_before: %u", stFile.udwSize);
    }
    if (stFile.udwSize > kMemberPictureMax) {
        if (bSemi) {
            KLOG_ERR("Semi Data = %u over limit", stFile.udwSize);
        } else {
            KLOG_ERR("Image Data size = %u over limit", stFile.udwSize);
        }
        return KORVAL_E_INVALID_PARAM;
    }
    if (stFile.udwSize != 0 && stFile.pData == nullptr) {
        KLOG_ERR("Invalid param, %s data : %p", pszKey, static_cast<void *>(nullptr));
        return KORVAL_E_NULL_OBJECT;
    }
    std::memset(budget.pszCoded, 0, kEncodeBufferSize);
    const int32_t dwLen =
        stFile.udwSize == 0 ? 0 : CCommonFunc::Base64Encode(stFile.pData, stFile.udwSize, budget.pszCoded);
    const uint32_t udwLen = dwLen > 0 ? static_cast<uint32_t>(dwLen) : 0u;
    cJSON *pPicture = body.object(pMember, pszKey);
    body.text(pPicture, "Name", stFile.szName);
    body.number(pPicture, "Size", udwLen);
    if (body.ok() && cJSON_AddStringToObject(pPicture, "Data", budget.pszCoded) == nullptr) {
        body.fail();
    }
    budget.udwTotal += udwLen;
    return 0;
}

// Hand-built: counts go out cut to what the record holds, the pictures between the record's keys.
uint32_t addMember(Builder &body, cJSON *pMember, const FaceMemberInfo &stInfo, MemberBudget &budget)
{
    body.number(pMember, "ReqSeq", stInfo.udwReqSeq);
    body.number(pMember, "MemberID", stInfo.udwMemberID);
    body.text(pMember, "Name", stInfo.szName);
    body.number(pMember, "Gender", stInfo.udwGender);
    body.text(pMember, "Birthday", stInfo.szBirthday);
    cJSON *pRegion = body.object(pMember, "Region");
    body.text(pRegion, "Nation", stInfo.szNation);
    body.text(pRegion, "Province", stInfo.szProvince);
    body.text(pRegion, "City", stInfo.szCity);
    cJSON *pID = body.object(pMember, "Identification");
    body.number(pID, "Type", stInfo.udwIdentificationType);
    body.text(pID, "Number", stInfo.szIdentificationNumber);
    uint32_t udwRet = addMemberPicture(body, pMember, "Image", stInfo.stMemberImage, budget, false);
    if (udwRet == 0) {
        udwRet = addMemberPicture(body, pMember, "Semi", stInfo.stSemiImage, budget, true);
    }
    if (udwRet != 0) {
        return udwRet;
    }
    // Counts above what the record holds go out cut to it.
    const uint32_t udwCustom = std::min(stInfo.udwCustomNum, kMaxCustomValues);
    body.number(pMember, "CustomNum", udwCustom);
    if (udwCustom != 0) {
        cJSON *pValues = body.array(pMember, "CustomValueList");
        for (uint32_t i = 0; i < udwCustom && body.ok(); ++i) {
            cJSON *pValue = body.entry(pValues);
            body.number(pValue, "ID", stInfo.astCustomValueList[i].udwID);
            body.text(pValue, "Value", stInfo.astCustomValueList[i].szValue);
            body.number(pValue, "ModelStatus", stInfo.astCustomValueList[i].udwModelStatus);
        }
    }
    body.number(pMember, "IsMonitored", static_cast<int32_t>(stInfo.udwIsMonitored));
    const uint32_t udwDatabases = std::min(stInfo.udwDatabaseNum, kMaxDatabases);
    body.number(pMember, "DatabaseNum", udwDatabases);
    if (udwDatabases != 0) {
        body.values(pMember, "DatabaseIDList", stInfo.audwDatabaseID, udwDatabases);
    }
    return 0;
}

uint32_t buildMemberBody(const FaceMemberList &stList, std::string &strBody)
{
    MemberBudget budget;
    budget.pszCoded = static_cast<char *>(KV_MALLOC(kEncodeBufferSize));
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    if (budget.pszCoded == nullptr) {
        body.fail();
    }
    body.number(pBody, "TaskNo", stList.udwTaskNo);
    body.number(pBody, "MemberNum", stList.udwMemberNum);
    cJSON *pMembers = body.array(pBody, "MemberList");
    uint32_t udwRet = 0;
    for (uint32_t i = 0; i < stList.udwMemberNum && body.ok() && udwRet == 0; ++i) {
        udwRet = addMember(body, body.entry(pMembers), stList.pstMemberList[i], budget);
        budget.udwTotal += kMemberAllowance;
        if (udwRet == 0 && budget.udwTotal > kMemberBodyMax) {
            KLOG_ERR("fail, Total Member Data too big ,Max Size : %u, Data Size : %u ", kMemberBodyMax,
                     budget.udwTotal);
            udwRet = KORVAL_E_UPLOAD_TOO_LARGE;
        }
    }
    KV_FREE(budget.pszCoded);
    if (udwRet == 0 && !body.ok()) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    return ovraTakeBody(pBody, true, strBody, OVRA_HERE);
}

}  // namespace

uint32_t CSmartOVRA::addFaceMemberList(const FaceMemberList *pstList, BatchResultList *pstResult)
{
    if (pstList == nullptr || pstResult == nullptr) {
        return ovraNullArgument(nullptr, pstList == nullptr ? "pstFaceMemberList" : "pstResultList", OVRA_HERE);
    }
    if (pstList->udwMemberNum == 0) {
        KLOG_ERR("add member fail, Add Num is zero");
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstList->pstMemberList == nullptr) {
        KLOG_ERR("Invalid param, pstMemberList : %p", static_cast<void *>(nullptr));
        return KORVAL_E_NULL_OBJECT;
    }
    std::string strBody;
    const uint32_t udwRet = buildMemberBody(*pstList, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, "/OVRA/V1.0/Smart/Face/Member", strBody,
                       [&](const cJSON *pData) {
                           // Hand-built: without Num no result is taken, and the results are cut to the caller's room.
                           const uint32_t udwRoom = pstResult->pstResultList != nullptr ? pstResult->udwNum : 0;
                           const uint32_t udwNum = std::min(countOf(pData, "Num"), udwRoom);
                           (void)CJsonFunc::GetUIntByKey(pData, "Status", pstResult->udwStatus);
                           pstResult->udwNum =
                               takeEntries(arrayOf(pData, "Result"), udwNum, [&](const cJSON *pItem, uint32_t i) {
                                   BatchResultEntry &stEntry = pstResult->pstResultList[i];
                                   (void)CJsonFunc::GetUIntByKey(pItem, "ReqSeq", stEntry.udwReqSeq);
                                   (void)CJsonFunc::GetUIntByKey(pItem, "ResultCode", stEntry.udwResultCode);
                                   (void)CJsonFunc::GetUIntByKey(pItem, "ID", stEntry.udwID);
                               });
                           return 0u;
                       });
}

uint32_t CSmartOVRA::getPersonLibCustomAttrList(CPersonLibCustomAttrList *pList)
{
    OVRA_REQUIRE(pList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/PeopleLibraries/CustomAttr", std::string(),
                       [&](const cJSON *pData) -> uint32_t {
                           // Hand-built: the entries go onto the caller's query list, and none counted answers 205.
                           const uint32_t udwNum = countOf(pData, "Num");
                           if (udwNum == 0) {
                               KLOG_ERR("faild, no result,");
                               return KORVAL_E_FIND_HANDLE;
                           }
                           const cJSON *pAttrs = arrayOf(pData, "CustomAttrList");
                           const cJSON *pItem = pAttrs != nullptr ? pAttrs->child : nullptr;
                           for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
                               PersonLibAttrInfo stInfo{};
                               (void)CJsonFunc::GetUIntByKey(pItem, "ID", stInfo.udwID);
                               int32_t dwEnabled = 0;
                               if (CJsonFunc::GetINT32(pItem, "Enabled", dwEnabled) == 0) {
                                   stInfo.dwEnabled = dwEnabled;
                               }
                               readText(pItem, "Name", stInfo.szName);
                               if (!pList->push(stInfo)) {
                                   break;
                               }
                           }
                           return 0u;
                       });
}

uint32_t CSmartOVRA::setPersonLibCustomAttrInfo(const PersonLibAttrInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstPersonLibAttrInfo", OVRA_HERE);
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "ID", pstInfo->udwID);
    body.number(pBody, "Enabled", pstInfo->dwEnabled);
    body.text(pBody, "Name", pstInfo->szName);
    if (!body.ok()) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/CustomAttr/%u", pstInfo->udwID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
}

uint32_t CSmartOVRA::getPersonLibStatisticsInfo(uint32_t udwLibID, PersonLibStatisticsInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstPersonLibStatisticsInfo", OVRA_HERE);
    }
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/People/Statistics", udwLibID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        const cJSON *pStats = objectOf(pData, "PersonLibrariesModelStatistics");
        if (pStats != nullptr) {
            (void)CJsonFunc::GetUIntByKey(pStats, "ModelSucceedNum", pstInfo->udwModelSucceedNum);
            (void)CJsonFunc::GetUIntByKey(pStats, "ModellingNum", pstInfo->udwModellingNum);
            (void)CJsonFunc::GetUIntByKey(pStats, "ModelFailedNum", pstInfo->udwModelFailedNum);
        }
        return 0u;
    });
}

}  // namespace ns_Velkit
