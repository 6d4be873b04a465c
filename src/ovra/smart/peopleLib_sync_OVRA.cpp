// People-library area: the person capacity of a managing device and the
// synchronisation of person libraries to the devices it manages.
#include <algorithm>
#include <string>

#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/peopleLib_OVRA.h"
#include "src/ovra/smart/smart_monitor_json.h"

namespace ns_Velkit {

using namespace monitor_json;

namespace {

constexpr uint32_t kMaxCapacities = KORVAL_MAX_LIB_CAPACITY_NUM;
constexpr const char kCapacityPath[] = "/OVRA/V1.0/PeopleLibraries/Capacity";

}  // namespace

uint32_t CPeopleLibOVRA::getPersonLibCapacity(uint32_t udwTimeOut, PersonLibCapacityList *pstList)
{
    if (pstList == nullptr) {
        return ovraNullArgument(nullptr, "pstCapacityList", OVRA_HERE);
    }
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    const uint32_t udwRet = ovraGetByHeaderWithTime(kCapacityPath, udwTimeOut, &pCreatedID, &pData, &pRoot);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", static_cast<int32_t>(udwRet));
        cJSON_Delete(pRoot);
        return udwRet;
    }
    // Hand-built: a missing Num leaves the caller's count as the limit, and without a list the count ends 0.
    (void)CJsonFunc::GetUIntByKey(pData, "MaxPeopleNum", pstList->udwMaxPeopleNum);
    (void)CJsonFunc::GetUIntByKey(pData, "FreePeopleNum", pstList->udwFreePeopleNum);
    (void)CJsonFunc::GetUIntByKey(pData, "MaxLibNum", pstList->udwMaxLibNum);
    (void)CJsonFunc::GetUIntByKey(pData, "FreeLibNum", pstList->udwFreeLibNum);
    (void)CJsonFunc::GetUIntByKey(pData, "Num", pstList->udwNum);
    // The count names only the entries filled.
    pstList->udwNum = takeEntries(arrayOf(pData, "CapacityInfoList"), std::min(pstList->udwNum, kMaxCapacities),
                                  [&](const cJSON *pItem, uint32_t i) {
                                      LibCapacityInfo &stEntry = pstList->astCapacityInfo[i];
                                      (void)CJsonFunc::GetUIntByKey(pItem, "LibID", stEntry.udwLibID);
                                      (void)CJsonFunc::GetUIntByKey(pItem, "Capacity", stEntry.udwCapacity);
                                  });
    cJSON_Delete(pRoot);
    return 0;
}

uint32_t CPeopleLibOVRA::setPersonLibCapacity(const PersonLibCapacityList *pstList)
{
    if (pstList == nullptr) {
        return ovraNullArgument(nullptr, "pstCapacityList", OVRA_HERE);
    }
    // Hand-built: the count goes out cut to what the record holds.
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "MaxPeopleNum", pstList->udwMaxPeopleNum);
    body.number(pBody, "FreePeopleNum", pstList->udwFreePeopleNum);
    body.number(pBody, "MaxLibNum", pstList->udwMaxLibNum);
    body.number(pBody, "FreeLibNum", pstList->udwFreeLibNum);
    // The count says what the list carries: never more than the record holds.
    const uint32_t udwNum = std::min(pstList->udwNum, kMaxCapacities);
    body.number(pBody, "Num", udwNum);
    cJSON *pEntries = body.array(pBody, "CapacityInfoList");
    for (uint32_t i = 0; i < udwNum && body.ok(); ++i) {
        cJSON *pEntry = body.entry(pEntries);
        body.number(pEntry, "LibID", pstList->astCapacityInfo[i].udwLibID);
        body.number(pEntry, "Capacity", pstList->astCapacityInfo[i].udwCapacity);
    }
    return OVRA_SEND_JSON(OvraVerb::Put, kCapacityPath, built(body, pBody), false, nullptr);
}

uint32_t CPeopleLibOVRA::syncPersonLibToDevice(uint32_t udwLibID, const DeviceIDList *pstList)
{
    if (pstList == nullptr) {
        return ovraNullArgument(nullptr, "pstDeviceIDList", OVRA_HERE);
    }
    // Hand-built: a list without entries or pointer goes out as a count of 0 and no list.
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    if (pstList->udwNum == 0 || pstList->pudwDevIDs == nullptr) {
        body.number(pBody, "Num", 0);
    } else {
        body.number(pBody, "Num", pstList->udwNum);
        body.signedValues(pBody, "DeviceIDList", pstList->pudwDevIDs, pstList->udwNum);
    }
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/Synchronization", udwLibID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, built(body, pBody), true, nullptr);
}

uint32_t CPeopleLibOVRA::getPersonLibSyncInfoList(uint32_t udwLibID, CPersonLibSyncInfoList *pList)
{
    OVRA_REQUIRE(pList);
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/Synchronization", udwLibID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        // Hand-built: the entries are appended to the caller's query list, and none counted or taken answers 205.
        const uint32_t udwNum = countOf(pData, "Num");
        if (udwNum == 0) {
            KLOG_ERR("Sync Info num is 0");
            return KORVAL_E_FIND_HANDLE;
        }
        const uint32_t udwTaken = takeEntries(arrayOf(pData, "SyncInfoList"), udwNum, [&](const cJSON *pItem, uint32_t) {
            LibSyncInfo stInfo{};
            (void)CJsonFunc::GetUIntByKey(pItem, "DevID", stInfo.udwDevID);
            (void)CJsonFunc::GetUIntByKey(pItem, "SucceedNum", stInfo.udwSucceedNum);
            (void)CJsonFunc::GetUIntByKey(pItem, "FailedNum", stInfo.udwFailedNum);
            pList->push(stInfo);
        });
        return udwTaken == 0 ? KORVAL_E_FIND_HANDLE : 0u;
    });
}

uint32_t CPeopleLibOVRA::getPersonLibSyncDetaiInfoList(const SyncQueryInfo *pstQuery, ListQueryResult *pstResult,
                                                       CPersonSyncInfoList *pList)
{
    if (pstQuery == nullptr || pstResult == nullptr || pList == nullptr) {
        return ovraNullArgument(
            nullptr,
            pstQuery == nullptr ? "pstPersonSyncQueryInfo" : (pstResult == nullptr ? "pstQueryResult" : "pList"),
            OVRA_HERE);
    }
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/Synchronization/Detail?DevID=%u&Limit=%u&Offset=%u",
                        pstQuery->udwLibID, pstQuery->udwDevID, pstQuery->udwLimit, pstQuery->udwOffset);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        // Hand-built: the entries go onto the caller's query list beside the page counts; none taken answers 205.
        (void)CJsonFunc::GetUIntByKey(pData, "Total", pstResult->udwTotal);
        (void)CJsonFunc::GetUIntByKey(pData, "Offset", pstResult->udwOffset);
        const uint32_t udwNum = countOf(pData, "Num");
        const cJSON *pMembers = arrayOf(pData, "MemberInfoList");
        if (pMembers == nullptr) {
            return KORVAL_E_FIND_HANDLE;
        }
        pstResult->udwNum =
            takeEntries(pMembers, queryLimited(udwNum, pstQuery->udwLimit), [&](const cJSON *pItem, uint32_t) {
                PersonSyncInfo stInfo{};
                (void)CJsonFunc::GetUIntByKey(pItem, "ID", stInfo.udwID);
                (void)CJsonFunc::GetUIntByKey(pItem, "Status", stInfo.udwStatus);
                readText(pItem, "Name", stInfo.szName);
                pList->push(stInfo);
            });
        return pstResult->udwNum == 0 ? KORVAL_E_FIND_HANDLE : 0u;
    });
}

uint32_t CPeopleLibOVRA::getSyncProgress(uint32_t udwLibID, uint32_t *pudwPercent)
{
    OVRA_REQUIRE(pudwPercent);
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/Synchronization/Progress", udwLibID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        // Hand-built: one key into the argument, no record behind it.
        (void)CJsonFunc::GetUIntByKey(pData, "Percent", *pudwPercent);
        return 0u;
    });
}

}  // namespace ns_Velkit
