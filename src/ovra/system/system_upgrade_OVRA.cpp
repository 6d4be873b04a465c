// System area: firmware upgrade of the device or of its channels, the
// firmware upload of an upgrade task, and the upgrade progress.
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;

constexpr OvraField kUpgradeInfo[] = {
    OVRA_U32(UpgradeInfo, udwHasNewVersion, "HasNewVersion"),
    OVRA_TEXT(UpgradeInfo, szNewFirmwareVersion, "NewFirmwareVersion"),
};
constexpr OvraField kUpgradeDevice[] = {OVRA_I32(UpgradeChlInfo, dwUpgradeType, "UpgradeType")};
constexpr OvraField kUpgradeChannels[] = {
    OVRA_VALUES(UpgradeChlInfo, udwChannelNum, audwChannelIDs, nullptr, "Channels", OvraType::U32),
    OVRA_I32(UpgradeChlInfo, dwUpgradeType, "UpgradeType"),
};
constexpr OvraField kStatus[] = {
    OVRA_I32(UpgradeStatus, dwStatus, "Status"),
    OVRA_I32(UpgradeStatus, dwPercent, "Percent"),
};
constexpr OvraField kStatusEntry[] = {
    OVRA_I32(UpgradeStatus, dwChannelID, "ID"),
    OVRA_I32(UpgradeStatus, dwStatus, "Status"),
    OVRA_I32(UpgradeStatus, dwPercent, "Percent"),
};

// The upgrade command: the record as the body (printed without formatting),
// the task ID of the reply into strTaskID (left as it was when absent).
template <size_t N>
uint32_t sendUpgrade(COvraBase &area, const char *pszPath, const OvraField (&fields)[N], const UpgradeChlInfo &stInfo,
                     std::string &strTaskID, const OvraCallSite &site)
{
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(fields, stInfo, strBody, false);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraReply oReply;
    udwRet = ovraAreaCall(area, OvraVerb::Put, pszPath, strBody, oReply, site);
    if (udwRet == 0) {
        CJsonFunc::GetStdString(oReply.data(), "UpgradeTaskID", strTaskID);
    }
    return udwRet;
}

// The firmware file posted as a form. Only an envelope the device accepted
// is success: a reply that is no envelope says nothing of the upload (202),
// unless its status says the device refused it.
uint32_t postFirmware(COvraBase &area, const char *pszPath, const std::string &strFilePath, const OvraCallSite &site)
{
    return ovraPostFile(area, pszPath, strFilePath.c_str(), site, COvraBase::Envelope::RefusedByStatus);
}

}  // namespace

OVRA_ROUTE_GET(CSystemOVRA, getUpgradeInfo, UpgradeInfo, "/OVRA/V1.0/System/UpgradeInfo", kUpgradeInfo)

uint32_t CSystemOVRA::upgradeDevice(const UpgradeChlInfo &stInfo, std::string &strTaskID)
{
    return sendUpgrade(*this, "/OVRA/V1.0/System/Upgrade", kUpgradeDevice, stInfo, strTaskID, OVRA_HERE);
}

uint32_t CSystemOVRA::upgradeDevChl(const UpgradeChlInfo &stInfo, std::string &strTaskID)
{
    return sendUpgrade(*this, "/OVRA/V1.0/Channels/System/Upgrade", kUpgradeChannels, stInfo, strTaskID, OVRA_HERE);
}

uint32_t CSystemOVRA::uploadDevFirmware(const std::string &strFilePath, const std::string &strTaskID)
{
    char szPath[kPathSize] = "/OVRA/V1.0/System/UploadFirmware";
    if (!strTaskID.empty() &&
        !ovraQueryPath("/OVRA/V1.0/System/UploadFirmware?UpgradeTaskID=", strTaskID.c_str(), szPath, sizeof(szPath))) {
        KLOG_ERR("Invalid param, upgrade task ID of %zu characters", strTaskID.size());
        return KORVAL_E_INVALID_PARAM;
    }
    return postFirmware(*this, szPath, strFilePath, OVRA_HERE);
}

uint32_t CSystemOVRA::uploadFirmwareChl(const std::string &strFilePath, const std::string &strTaskID)
{
    char szPath[kPathSize] = {};
    if (!ovraQueryPath("/OVRA/V1.0/Channels/System/UploadFirmware?UpgradeTaskID=", strTaskID.c_str(), szPath,
                       sizeof(szPath))) {
        KLOG_ERR("Invalid param, upgrade task ID of %zu characters", strTaskID.size());
        return KORVAL_E_INVALID_PARAM;
    }
    return postFirmware(*this, szPath, strFilePath, OVRA_HERE);
}

OVRA_ROUTE_GET(CSystemOVRA, getUpgradeStatus, UpgradeStatus, "/OVRA/V1.0/System/UpgradeStatus", kStatus)

uint32_t CSystemOVRA::getUpgradeStatusList(CUpgradeStatusQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, "/OVRA/V1.0/Channels/System/UpgradeStatuses", std::string(),
                                   oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pStatuses = jsonMember(oReply.data(), "UpgradeStatuses");
    if (pStatuses == nullptr) {
        KLOG_ERR("Upgrade Status Data is NULL");
        return kErrUnspecified;
    }
    if (cJSON_GetArraySize(pStatuses) <= 0) {
        KLOG_ERR("Get empty list, url");
        return KORVAL_E_FIND_END;
    }
    for (const cJSON *pItem = pStatuses->child; pItem != nullptr; pItem = pItem->next) {
        UpgradeStatus stStatus;
        std::memset(&stStatus, 0, sizeof(stStatus));
        ovraReadRecord(pItem, kStatusEntry, stStatus);
        pList->push(stStatus);
    }
    return 0;
}

}  // namespace ns_Velkit
