// Ovra device class: firmware upgrade of the device or of its channels, as
// a command that returns a task ID and, for an upgrade from a local file,
// the upload of the file under that task.
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "src/core/korval_errors.h"
#include "src/ovra/NetOVRA.h"

namespace ns_Velkit {

namespace {

constexpr int32_t kUpgradeFromFile = 3;

std::string firmwarePath(const UpgradeChlInfo &stInfo)
{
    return std::string(stInfo.szFilePath, strnlen(stInfo.szFilePath, sizeof(stInfo.szFilePath)));
}

}  // namespace

uint32_t CNetOVRA::getUpgradeInfo(uint32_t udwKind, UpgradeInfo *pstInfo)
{
    if (udwKind != 0) {
        return kErrNotSupported;
    }
    return m_manager.getUpgradeInfo(pstInfo);
}

uint32_t CNetOVRA::upgradeDevice(uint32_t udwUpgradeType, std::string &strTaskNo)
{
    UpgradeChlInfo stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    stInfo.dwUpgradeType = static_cast<int32_t>(udwUpgradeType);
    const uint32_t udwRet = m_manager.upgradeDevice(stInfo, strTaskNo);
    if (udwRet != 0) {
        KLOG_ERR("Upgrade device fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIPAddr().c_str(), static_cast<void *>(this));
    }
    return udwRet;
}

uint32_t CNetOVRA::upgradeDeviceChl(const UpgradeChlInfo *pstInfo, std::string &strTaskNo)
{
    if (pstInfo == nullptr) {
        return kErrInvalidParam;
    }
    const bool bFromFile = pstInfo->dwUpgradeType == kUpgradeFromFile;
    if (pstInfo->udwChannelNum == 0) {
        uint32_t udwRet = m_manager.upgradeDevice(*pstInfo, strTaskNo);
        if (udwRet != 0) {
            KLOG_ERR("Upgrade device fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                     devIPAddr().c_str(), static_cast<void *>(this));
            return udwRet;
        }
        if (bFromFile) {
            udwRet = m_manager.uploadDevFirmware(firmwarePath(*pstInfo), std::string(strTaskNo));
            if (udwRet != 0) {
                KLOG_ERR("Upgrade device. Upload file fail, retcode : %d, IP : %s, userID : %p",
                         static_cast<int32_t>(udwRet), devIPAddr().c_str(), static_cast<void *>(this));
                return udwRet;
            }
        }
        return 0;
    }
    uint32_t udwRet = m_manager.upgradeDevChl(*pstInfo, strTaskNo);
    if (udwRet != 0) {
        KLOG_ERR("Upgrade device by Channel fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIPAddr().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    if (bFromFile) {
        udwRet = m_manager.uploadFirmwareChl(firmwarePath(*pstInfo), std::string(strTaskNo));
        if (udwRet != 0) {
            KLOG_ERR("Upgrade device. Upload file by Channel fail, retcode : %d, IP : %s, userID : %p",
                     static_cast<int32_t>(udwRet), devIPAddr().c_str(), static_cast<void *>(this));
            return udwRet;
        }
    }
    return 0;
}

uint32_t CNetOVRA::getUpgradeStatusList(CUpgradeStatusQryList *pList)
{
    if (pList == nullptr) {
        return kErrInvalidParam;
    }
    DevLoginInfo stInfo;
    getLoginInfo(stInfo);
    if (stInfo.m_udwDevType != 1 && stInfo.m_udwDevType != 2) {
        return m_manager.getUpgradeStatusList(pList);
    }
    // A device of these types reports its own upgrade only.
    UpgradeStatus stStatus;
    std::memset(&stStatus, 0, sizeof(stStatus));
    const uint32_t udwRet = m_manager.getUpgradeStatus(&stStatus);
    if (udwRet != 0) {
        KLOG_ERR("Get updgrade statuses fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIPAddr().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    pList->push(stStatus);
    return 0;
}

uint32_t CNetOVRA::getUpgradeStatusByChl(uint32_t udwChannelID, UpgradeStatus *pstStatus)
{
    if (pstStatus == nullptr) {
        return kErrInvalidParam;
    }
    if (udwChannelID == 0) {
        return m_manager.getUpgradeStatus(pstStatus);
    }
    CUpgradeStatusQryList lstStatus;
    uint32_t udwRet = getUpgradeStatusList(&lstStatus);
    if (udwRet != 0) {
        return udwRet;
    }
    for (const UpgradeStatus &stEntry : lstStatus.m_lstRecord) {
        if (stEntry.dwChannelID == static_cast<int32_t>(udwChannelID)) {
            *pstStatus = stEntry;
            return 0;
        }
    }
    KLOG_ERR("Get updgrade status by chl fail, not find the chlID : %d, IP : %s, userID : %p",
             static_cast<int32_t>(udwChannelID), devIPAddr().c_str(), static_cast<void *>(this));
    return kErrFindEnd;
}

}  // namespace ns_Velkit
