// Access-control area: door details, the permission status of a group's
// persons, smart locks of an organisation, the persons of a permission
// group.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/smart/smart_query.h"
#include "src/ovra/acs/pacs_OVRA.h"
#include "src/ovra/acs/pacs_common.h"

namespace ns_Velkit {

namespace {

constexpr OvraField kVMSCommon[] = {
    OVRA_U32(DoorDetailInfo, udwOrgID, "OrgID"),
    OVRA_U32(DoorDetailInfo, udwDevID, "DevID"),
    OVRA_TEXT(DoorDetailInfo, szDevName, "DevName"),
    OVRA_U32(DoorDetailInfo, udwChlIndex, "ChlIndex"),
    OVRA_U32(DoorDetailInfo, udwPermission, "Permission"),
};
// In the order a change sends the keys.
constexpr OvraField kDoorDetail[] = {
    OVRA_U32(DoorDetailInfo, udwID, "ID"),
    OVRA_TEXT(DoorDetailInfo, szName, "Name"),
    OVRA_U32(DoorDetailInfo, udwStatus, "Status"),
    OVRA_TEXT(DoorDetailInfo, szDoorNo, "DoorNo"),
    OVRA_U32(DoorDetailInfo, udwDoorDirect, "DoorDirect"),
    OVRA_U32(DoorDetailInfo, udwDoorStatus, "DoorStatus"),
    OVRA_I32(DoorDetailInfo, dwIsAttendanceSite, "IsAttendanceSite"),
    OVRA_OBJ(DoorDetailInfo, "VMSCommon", kVMSCommon),
};

constexpr OvraField kPermStatus[] = {
    OVRA_U32(ACSPermStatus, udwPersonID, "PersonID"),
    OVRA_TEXT(ACSPermStatus, szPersonName, "PersonName"),
    OVRA_U32(ACSPermStatus, udwDepartmentID, "DepartmentID"),
    OVRA_TEXT(ACSPermStatus, szDepartmentName, "DepartmentName"),
    OVRA_U32(ACSPermStatus, udwDoorID, "DoorID"),
    OVRA_TEXT(ACSPermStatus, szDoorName, "DoorName"),
    OVRA_U32(ACSPermStatus, udwDeviceID, "DeviceID"),
    OVRA_TEXT(ACSPermStatus, szDeviceName, "DeviceName"),
    OVRA_U32(ACSPermStatus, udwStatus, "Status"),
};

constexpr OvraField kLock[] = {
    OVRA_U32(LockInfo, udwType, "Type"),
    OVRA_TEXT(LockInfo, szSN, "SN"),
    OVRA_TEXT(LockInfo, szIMEI, "IMEI"),
};

// A list counted without its entries cannot be read.
bool listReadable(uint32_t udwNum, const void *pEntries)
{
    if (udwNum != 0 && pEntries == nullptr) {
        KLOG_ERR("Invalid param, pstPersonList : %p, udwNum : %u", pEntries, udwNum);
        return false;
    }
    return true;
}

}  // namespace

OVRA_ROUTE_PUT_AT(CPacsOVRA, modifyDoorDetailInfo, uint32_t, DoorDetailInfo, "/OVRA/V1.0/PACS/Door/%u/DetailInfos",
                  kDoorDetail, true)

uint32_t CPacsOVRA::getDoorDetailInfo(uint32_t udwDoorID, DoorDetailInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Door/%u/DetailInfos", udwDoorID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        // Hand-built: a missing VMSCommon answers 205 after the rest is read.
        (void)ovraReadRecord(pData, kDoorDetail, *pstInfo);
        if (jsonMember(pData, "VMSCommon") == nullptr) {
            KLOG_ERR("pJsVMSCommon is NULL");
            return KORVAL_E_FIND_HANDLE;
        }
        return 0u;
    });
}

uint32_t CPacsOVRA::getDoorDetailInfoList(uint32_t udwDevID, uint32_t udwOrgID, CDoorDetailInfoQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Door/DetailInfos?[DevID=%u]&[OrgID=%u]", udwDevID, udwOrgID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        // Hand-built: the entries go onto the caller's query list; a signed Num of 0 or less answers 205.
        int32_t dwNum = 0;
        (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
        if (dwNum <= 0) {
            KLOG_ERR("Get real row fail");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pInfos = jsonMember(pData, "DetailInfos");
        const uint32_t udwRows = std::min(static_cast<uint32_t>(dwNum), pacs::arrayLength(pInfos));
        pacs::forEachRow(pInfos, udwRows, [&](uint32_t, const cJSON *pItem) {
            DoorDetailInfo stDoor;
            std::memset(&stDoor, 0, sizeof(stDoor));
            (void)ovraReadRecord(pItem, kDoorDetail, stDoor);
            pList->push(stDoor);
        });
        return 0u;
    });
}

uint32_t CPacsOVRA::getPermStatusList(uint32_t udwGroupID, const SmartQueryCond *pstCond, ListQueryResult *pstResult,
                                      CACSPermissionStatus *pList)
{
    if (pstCond == nullptr || pstResult == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = pacs::smartListBody(*pstCond, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/PermissionGroup/%u/Status", udwGroupID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody, [&](const cJSON *pData) -> uint32_t {
        // Hand-built: the entries go onto the caller's query list beside the page counts; a missing list fails.
        pacs::readU32(pData, "Num", pstResult->udwNum);
        pacs::readU32(pData, "Total", pstResult->udwTotal);
        pacs::readU32(pData, "Offset", pstResult->udwOffset);
        const cJSON *pStatus = jsonMember(pData, "ACSPermissionStatusList");
        if (pStatus == nullptr) {
            KLOG_ERR("Get ACSPermissionStatusList fail");
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwRows = std::min(queryLimited(pstResult->udwNum, smartPageLimit(*pstCond)),
                                          pacs::arrayLength(pStatus));
        uint32_t udwTaken = 0;
        pacs::forEachRow(pStatus, udwRows, [&](uint32_t, const cJSON *pItem) {
            ACSPermStatus stStatus;
            std::memset(&stStatus, 0, sizeof(stStatus));
            (void)ovraReadRecord(pItem, kPermStatus, stStatus);
            pList->push(stStatus);
            ++udwTaken;
        });
        // The count names the records queued, never more.
        pstResult->udwNum = udwTaken;
        return 0u;
    });
}

uint32_t CPacsOVRA::addDoorLocks(uint32_t udwOrgID, const LockInfo *pstLock, uint32_t *pudwDevID)
{
    if (pstLock == nullptr || pudwDevID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    if (pBody != nullptr && ovraWriteRecord(pBody, kLock, *pstLock) != 0) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Org/%u/Room/SmartLock", udwOrgID);
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, path, pBody, true, &reply);
    if (udwRet == 0) {
        // Hand-built: one key into the argument, no record behind it.
        pacs::readU32(reply.data(), "DevID", *pudwDevID);
    }
    return udwRet;
}

uint32_t CPacsOVRA::unboundDoorLocks(uint32_t udwOrgID)
{
    OvraPath<512> path("/OVRA/V1.0/PACS/Org/%u/Room/SmartLock", udwOrgID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

uint32_t CPacsOVRA::addPersonPermission(uint32_t udwGroupID, const ACSAddPersonList *pstList)
{
    if (pstList == nullptr || !listReadable(pstList->udwNum, pstList->pstPersonList)) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    cJSON *pPersons = pBody != nullptr && pacs::addU32(pBody, "PersonNum", pstList->udwNum)
                          ? cJSON_AddArrayToObject(pBody, "PersonList")
                          : nullptr;
    bool bOk = pPersons != nullptr;
    for (uint32_t i = 0; bOk && i < pstList->udwNum; ++i) {
        const ACSAddPersonInfo &stPerson = pstList->pstPersonList[i];
        cJSON *pItem = cJSON_CreateObject();
        bOk = pItem != nullptr && cJSON_AddItemToArray(pPersons, pItem) && pacs::addU32(pItem, "ID", stPerson.udwID) &&
              pacs::addTimeSection(pItem, "TimeSection", stPerson.stTimeSection);
    }
    if (!bOk) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/PermissionGroup/%u/Person", udwGroupID);
    return OVRA_SEND_JSON(OvraVerb::Post, path, pBody, true, nullptr);
}

uint32_t CPacsOVRA::deletePersonPermission(uint32_t udwGroupID, const IDList *pstList)
{
    if (pstList == nullptr || !listReadable(pstList->udwNum, pstList->pudwIDs)) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    if (pBody != nullptr &&
        (!pacs::addU32(pBody, "PersonNum", pstList->udwNum) ||
         !pacs::addIDArray(pBody, "PersonList", pstList->udwNum, [&](uint32_t i) { return pstList->pudwIDs[i]; }))) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/PermissionGroup/%u/Person", udwGroupID);
    return OVRA_SEND_JSON(OvraVerb::Delete, path, pBody, true, nullptr);
}

}  // namespace ns_Velkit
