// Information-publishing area: sub-systems and the devices bound to them.
// Their passwords go to the server RSA-encrypted (ipm::addPassword); an
// addition or modification refused because the device changed its key is
// sent once more with the key read again.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "src/core/ipm_record_tree.h"
#include "src/ovra/ipm/ipm_OVRA.h"
#include "src/ovra/ipm/ipm_common.h"
#include "src/ovra/request/ovra_rsa_retry.h"

namespace ns_Velkit {

namespace {

// Omit mask of a body's head: the password and the address go after it.
constexpr uint32_t kHeadOnly = 1;
constexpr OvraField kSubSystem[] = {
    OVRA_I32(SubSystemInfo, dwEnabled, "Enabled"),
    OVRA_U32(SubSystemInfo, udwProtocolType, "ProtocolType"),
    OVRA_U32(SubSystemInfo, udwSubSystemID, "SubSystemID"),
    OVRA_TEXT(SubSystemInfo, szUserName, "UserName"),
    OVRA_TEXT(SubSystemInfo, szPassword, "PIN").readOnly(),
    OVRA_SUBOBJ(SubSystemInfo, stIPAddress, "IPAddress", ipm::kAddress).omitWhen(kHeadOnly),
};
constexpr OvraField kBinding[] = {
    OVRA_U32(DeviceBindInfo, udwDeviceID, "DeviceID"),
    OVRA_TEXT(DeviceBindInfo, szRelativeDeviceCode, "RelativeDeviceCode"),
};
constexpr OvraField kStatus[] = {
    OVRA_U32(SubSystemStatus, udwStatus, "Status"),
    OVRA_U32(SubSystemStatus, udwOfflineReason, "OfflineReason"),
};

constexpr const char kSubSystemPath[] = "/OVRA/V1.0/IPM/SubSystem";
// "Get RSA Public Key EX  faild" as the device's own text has it.
constexpr const char kKeyExWarning[] = "Get RSA Public Key EX  faild";

// A count read as a signed number; a missing or negative one is none.
uint32_t signedCountOf(const cJSON *pObj, const char *pszKey)
{
    int32_t dwNum = 0;
    (void)CJsonFunc::GetINT32(pObj, pszKey, dwNum);
    return dwNum > 0 ? static_cast<uint32_t>(dwNum) : 0;
}

// The whole sub-system body: 0, the password's code, or 105.
// Hand-built: the PIN goes out encrypted with the session's key, before the address and the backup list.
uint32_t subSystemBody(const DevLoginInfo &stLogin, const SubSystemInfo &stInfo, bool bEmptyPin, std::string &strBody,
                       const OvraCallSite &site)
{
    cJSON *pBody = ipm::newBody(site);
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    uint32_t udwRet = ovraWriteRecord(pBody, kSubSystem, stInfo, kHeadOnly);
    if (udwRet == 0) {
        udwRet = ipm::addPassword(pBody, stLogin, stInfo.szPassword, bEmptyPin);
    }
    if (udwRet == 0) {
        cJSON *pAddress = cJSON_AddObjectToObject(pBody, "IPAddress");
        udwRet = pAddress != nullptr ? ovraWriteRecord(pAddress, ipm::kAddress, stInfo.stIPAddress) : KORVAL_E_NO_MEMORY;
    }
    if (udwRet == 0 && stInfo.udwBackupIPAddressNum != 0 && stInfo.pstBackupIPAddressList != nullptr) {
        const bool bAdded = pacs::addEntryList(
            pBody, "BackupIPAddressList", stInfo.pstBackupIPAddressList, stInfo.udwBackupIPAddressNum,
            [](cJSON *pEntry, const IPAddressInfo &stAddress) {
                return ovraWriteRecord(pEntry, ipm::kAddress, stAddress) == 0;
            },
            "BackupIPAddressNum");
        udwRet = bAdded ? 0 : KORVAL_E_NO_MEMORY;
    }
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    return ovraTakeBody(pBody, true, strBody, site);
}

// The backup addresses of a listed sub-system into an array of its own:
// false when it cannot be allocated.
// Hand-built: the backup addresses go into an array allocated to what the reply holds.
bool readBackupList(const cJSON *pItem, SubSystemInfo &stInfo)
{
    const cJSON *pList = jsonMember(pItem, "BackupIPAddressList");
    const uint32_t udwNum = stInfo.udwBackupIPAddressNum;
    stInfo.udwBackupIPAddressNum = 0;
    if (udwNum == 0 || !cJSON_IsArray(pList)) {
        return true;
    }
    const uint32_t udwTaken = std::min(udwNum, ipm::arrayLength(pList));
    if (udwTaken == 0) {
        return true;
    }
    IPAddressInfo *pstList = newClearedArray<IPAddressInfo>(udwTaken);
    if (pstList == nullptr) {
        return false;
    }
    ipm::readAddresses(pList, udwTaken, pstList);
    stInfo.pstBackupIPAddressList = pstList;
    stInfo.udwBackupIPAddressNum = udwTaken;
    return true;
}

// Batch results into an IPMResultInfo, its Num the capacity on entry.
// Without a "Result" array: pszNoResult logged, 204 (Num 0 when bClearIfNone).
// When the results do not fit: Num the number the server gave, pszTooMany
// logged, udwTooManyCode.
// Hand-built: counts are read signed, and results beyond the caller's room give the count needed and the caller's code.
uint32_t readResultInfo(const cJSON *pData, IPMResultInfo &stResult, const char *pszNoResult, bool bClearIfNone,
                        const char *pszTooMany, uint32_t udwTooManyCode, const OvraCallSite &site)
{
    const cJSON *pRows = jsonMember(pData, "Result");
    if (!cJSON_IsArray(pRows)) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "%s", pszNoResult);
        if (bClearIfNone) {
            stResult.udwNum = 0;
        }
        return KORVAL_E_JSON_NODE;
    }
    const uint32_t udwTaken = std::min(signedCountOf(pData, "Num"), ipm::arrayLength(pRows));
    if (udwTaken == 0 || udwTaken > stResult.udwNum || stResult.pstResultList == nullptr) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "%s", pszTooMany);
        stResult.udwNum = udwTaken;
        return udwTooManyCode;
    }
    pacs::forEachRow(pRows, udwTaken, [&](uint32_t i, const cJSON *pRow) {
        int32_t dwValue = 0;
        if (CJsonFunc::GetINT32(pRow, "ID", dwValue) == 0) {
            stResult.pstResultList[i].udwID = static_cast<uint32_t>(dwValue);
        }
        if (CJsonFunc::GetINT32(pRow, "ResultCode", dwValue) == 0) {
            stResult.pstResultList[i].udwResultCode = static_cast<uint32_t>(dwValue);
        }
    });
    stResult.udwNum = udwTaken;
    return 0;
}

// A batch deletion of the family: DELETE the body (taken), the results into
// the caller's IPMResultInfo.
uint32_t deleteWithResults(COvraBase &area, const OvraCallSite &site, const char *pszPath, cJSON *pBody,
                           IPMResultInfo &stResult)
{
    return ipm::sendJsonAndRead(area, site, OvraVerb::Delete, pszPath, pBody, [&](const cJSON *pData) {
        const std::string strNoResult = std::string("Result Data is NULL, url : ") + pszPath;
        return readResultInfo(pData, stResult, strNoResult.c_str(), false, "memory is not enough or dwSize is 0",
                              kErrUnspecified, site);
    });
}

// {"DeviceNum", "DeviceList": [{"DeviceID", "RelativeDeviceCode"}]}; a null
// list is an empty one.
// Hand-built: a null list goes out as a count of 0 and an empty list rather than failing.
cJSON *bindingBody(const DeviceList &stList, const OvraCallSite &site)
{
    const uint32_t udwNum = stList.pstDeviceList != nullptr ? stList.udwNum : 0;
    cJSON *pBody = ipm::newBody(site);
    if (pBody != nullptr &&
        !pacs::addEntryList(pBody, "DeviceList", stList.pstDeviceList, udwNum,
                            [](cJSON *pEntry, const DeviceBindInfo &stInfo) {
                                return ovraWriteRecord(pEntry, kBinding, stInfo) == 0;
                            },
                            "DeviceNum")) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return pBody;
}

// "<count key>": n and "<list key>": [n IDs as signed numbers]; a null list
// is an empty one, and both keys always go.
// Hand-built: a null list goes out as a count of 0 and an empty list rather than failing.
cJSON *fullIDListBody(const char *pszCountKey, const char *pszListKey, const IDList &stIDs, const OvraCallSite &site)
{
    const uint32_t udwNum = stIDs.pudwIDs != nullptr ? stIDs.udwNum : 0;
    cJSON *pBody = ipm::newBody(site);
    if (pBody != nullptr && !(pacs::addU32(pBody, pszCountKey, udwNum) &&
                              pacs::addIDArray(pBody, pszListKey, udwNum, [&](uint32_t i) { return stIDs.pudwIDs[i]; }))) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return pBody;
}

}  // namespace

uint32_t CIpmOVRA::addSubSystemCfgEx(const SubSystemInfo *pstSubSystem, uint32_t *pudwSubSystemID)
{
    std::string strBody;
    uint32_t udwRet = subSystemBody(getLoginInfo(), *pstSubSystem, false, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // Hand-built: one key into the argument, no record behind it.
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, kSubSystemPath, strBody, [&](const cJSON *pData) {
        pacs::readU32(pData, "SubSystemID", *pudwSubSystemID);
        return 0u;
    });
}

uint32_t CIpmOVRA::addSubSystemCfg(const SubSystemInfo *pstSubSystem, uint32_t *pudwSubSystemID)
{
    if (pstSubSystem == nullptr || pudwSubSystemID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraSendWithKeyRetry(*this, [&]() { return addSubSystemCfgEx(pstSubSystem, pudwSubSystemID); },
                                kKeyExWarning);
}

uint32_t CIpmOVRA::modifySubSystemCfgEx(uint32_t udwSubSystemID, const SubSystemInfo *pstSubSystem)
{
    std::string strBody;
    uint32_t udwRet =
        subSystemBody(getLoginInfo(), *pstSubSystem, pstSubSystem->udwEmptyPIN == 1, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/SubSystem/%u", udwSubSystemID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

uint32_t CIpmOVRA::modifySubSystemCfg(uint32_t udwSubSystemID, const SubSystemInfo *pstSubSystem)
{
    if (pstSubSystem == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraSendWithKeyRetry(*this, [&]() { return modifySubSystemCfgEx(udwSubSystemID, pstSubSystem); },
                                kKeyExWarning);
}

uint32_t CIpmOVRA::getSubSystemCfgList(uint32_t *pudwNum, CIPMSubSystemQryList *pList)
{
    if (pudwNum == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: each entry's backup addresses get an array of their own.
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kSubSystemPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        const cJSON *pSystems = jsonMember(pData, "SubSystemInfoList");
        const uint32_t udwCount = signedCountOf(pData, "SubSystemNum");
        if (!cJSON_IsArray(pSystems) || udwCount == 0) {
            KLOG_ERR("SubSystemInfoList is NULL or SubSystemNum is 0");
            return KORVAL_E_FIND_END;
        }
        const uint32_t udwTaken = std::min(udwCount, ipm::arrayLength(pSystems));
        *pudwNum = udwTaken;
        return pList->readItems(pSystems->child, udwTaken, [&](const cJSON *pThis, SubSystemInfo &stInfo) -> uint32_t {
            (void)ovraReadRecord(pThis, kSubSystem, stInfo);
            pacs::readU32(pThis, "BackupIPAddressNum", stInfo.udwBackupIPAddressNum);
            if (!readBackupList(pThis, stInfo)) {
                KLOG_ERR("memory is not enough, backup addresses of sub-system %u", stInfo.udwSubSystemID);
                return KORVAL_E_NO_MEMORY;
            }
            return 0u;
        });
    });
}

uint32_t CIpmOVRA::deleteSubSystemCfg(const IDList *pstIDList, IPMResultInfo *pstResultInfo)
{
    if (pstIDList == nullptr || pstResultInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return deleteWithResults(*this, OVRA_HERE, kSubSystemPath,
                             fullIDListBody("SubSystemNum", "SubSystemList", *pstIDList, OVRA_HERE), *pstResultInfo);
}

uint32_t CIpmOVRA::getSubSystemCfg(uint32_t udwSubSystemID, SubSystemInfo *pstSubSystem)
{
    if (pstSubSystem == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/SubSystem/%u", udwSubSystemID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        (void)ovraReadRecord(pData, kSubSystem, *pstSubSystem);
        // Hand-built: the backup count stays as the caller set it unless the reply's list fills the caller's array.
        // The backup addresses go into the caller's own array, up to its room.
        const cJSON *pList = jsonMember(pData, "BackupIPAddressList");
        if (pstSubSystem->udwBackupIPAddressNum != 0 && pstSubSystem->pstBackupIPAddressList != nullptr &&
            cJSON_IsArray(pList)) {
            const uint32_t udwTaken = std::min({pstSubSystem->udwBackupIPAddressNum,
                                                ipm::countOf(pData, "BackupIPAddressNum"), ipm::arrayLength(pList)});
            ipm::readAddresses(pList, udwTaken, pstSubSystem->pstBackupIPAddressList);
            pstSubSystem->udwBackupIPAddressNum = udwTaken;
        }
        return 0u;
    });
}

uint32_t CIpmOVRA::deleteSubSystem(uint32_t udwSubSystemID)
{
    OvraPath<512> path("/OVRA/V1.0/IPM/SubSystem/%u", udwSubSystemID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

uint32_t CIpmOVRA::bindDeviceList(uint32_t udwSubSystemID, const DeviceList *pstDeviceList,
                                  DeviceBindResultList *pstResultList)
{
    if (pstDeviceList == nullptr || pstResultList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/SubSystem/%u/DeviceBind", udwSubSystemID);
    return ipm::sendJsonAndRead(*this, OVRA_HERE, OvraVerb::Post, path, bindingBody(*pstDeviceList, OVRA_HERE),
                                [&](const cJSON *pData) -> uint32_t {
        // Hand-built: the results are cut to Num and the list, and too many for the caller give the count needed.
        pacs::readU32(pData, "Status", pstResultList->udwStatus);
        const cJSON *pRows = jsonMember(pData, "Result");
        if (!cJSON_IsArray(pRows)) {
            KLOG_ERR("pJsResult is NULL");
            pstResultList->udwNum = 0;
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwTaken = std::min(ipm::countOf(pData, "Num"), ipm::arrayLength(pRows));
        if (udwTaken == 0 || udwTaken > pstResultList->udwNum || pstResultList->pstResultList == nullptr) {
            KLOG_ERR("udwDevNum is 0 or memory is not enough");
            pstResultList->udwNum = udwTaken;
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        pacs::forEachRow(pRows, udwTaken, [&](uint32_t i, const cJSON *pRow) {
            OperateResult &stRow = pstResultList->pstResultList[i];
            pacs::readU32(pRow, "ReqSeq", stRow.udwReqSeq);
            pacs::readU32(pRow, "ResultCode", stRow.udwResultCode);
            pacs::readU32(pRow, "ID", stRow.udwID);
        });
        pstResultList->udwNum = udwTaken;
        return 0u;
    });
}

uint32_t CIpmOVRA::modifyBindDeviceList(uint32_t udwSubSystemID, const DeviceList *pstDeviceList,
                                        IPMResultInfo *pstResultInfo)
{
    if (pstDeviceList == nullptr || pstResultInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/SubSystem/%u/DeviceBind", udwSubSystemID);
    return ipm::sendJsonAndRead(*this, OVRA_HERE, OvraVerb::Put, path, bindingBody(*pstDeviceList, OVRA_HERE),
                                [&](const cJSON *pData) {
        return readResultInfo(pData, *pstResultInfo, "pJsResult is NULL", true,
                              "dwNum is 0 or memory is not enough", KORVAL_E_NEED_MORE_MEMORY, OVRA_HERE);
    });
}

uint32_t CIpmOVRA::getDeviceBindList(uint32_t udwSubSystemID, uint32_t *pudwNum, CIPMDeviceBindQryList *pList)
{
    if (pudwNum == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/SubSystem/%u/DeviceBind", udwSubSystemID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        // Hand-built: a missing list and an empty one answer codes of their own before the entries are appended.
        const cJSON *pDevices = jsonMember(pData, "DeviceList");
        if (!cJSON_IsArray(pDevices)) {
            KLOG_ERR("pJsDeviceList is NULL");
            *pudwNum = 0;
            return KORVAL_E_FIND_HANDLE;
        }
        if (std::min(ipm::countOf(pData, "DeviceNum"), ipm::arrayLength(pDevices)) == 0) {
            KLOG_ERR("udwDeviceNum is 0");
            *pudwNum = 0;
            return kErrUnspecified;
        }
        *pudwNum = ipm::appendRecords(pData, ipm::countOf(pData, "DeviceNum"), "DeviceList", kBinding, *pList);
        return 0;
    });
}

uint32_t CIpmOVRA::unBindDeviceList(uint32_t udwSubSystemID, const IDList *pstDeviceIDList,
                                    IPMResultInfo *pstResultInfo)
{
    if (pstDeviceIDList == nullptr || pstResultInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/SubSystem/%u/DeviceBind", udwSubSystemID);
    return deleteWithResults(*this, OVRA_HERE, path,
                             fullIDListBody("DeviceNum", "DeviceList", *pstDeviceIDList, OVRA_HERE), *pstResultInfo);
}

uint32_t CIpmOVRA::modifyBindDevice(const IDInfo *pstIDInfo, const DeviceBindInfo *pstDeviceBindInfo)
{
    if (pstIDInfo == nullptr || pstDeviceBindInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/SubSystem/%u/DeviceBind/%u", pstIDInfo->udwSubSystemID,
                       pstIDInfo->udwDeviceID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kBinding, *pstDeviceBindInfo, true, 0);
}

uint32_t CIpmOVRA::getBindDevice(const IDInfo *pstIDInfo, DeviceBindInfo *pstDeviceBindInfo)
{
    if (pstIDInfo == nullptr || pstDeviceBindInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/SubSystem/%u/DeviceBind/%u", pstIDInfo->udwSubSystemID,
                       pstIDInfo->udwDeviceID);
    return OVRA_GET_RECORD(path, kBinding, *pstDeviceBindInfo);
}

OVRA_ROUTE_GET_AT(CIpmOVRA, getSubSystemStatus, uint32_t, SubSystemStatus, "/OVRA/V1.0/IPM/SubSystem/%u/Status",
                  kStatus)

}  // namespace ns_Velkit
