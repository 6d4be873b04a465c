#include "src/device/ovra/hub_device_ops.h"

#include <cstdio>
#include <cstring>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/upload_file.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/snapshot_file.h"

namespace ns_Velkit {

namespace {

constexpr int32_t kUpgradeFromFile = 3;
constexpr uint32_t kNoOutputOfChannel = static_cast<uint32_t>(-1);
constexpr uint32_t kStatusCapacity = sizeof(ManualAlarmStatusList::astStatus) / sizeof(ManualAlarmStatus);

// A URL the device reported, moved onto the login address and HTTP port
// (whatever the login mode) and cut to its 512-byte field.
void pointAtLogin(char (&szUrl)[512], const DevLoginInfo &stInfo)
{
    // An IPv6 login address (the only kind with a colon) needs brackets to
    // stay apart from the port.
    int32_t dwKind = stInfo.m_strDevIP.find(':') != std::string::npos ? 1 : 0;
    std::string strUrl = CCommonFunc::replaceUrlHost(fieldText(szUrl, sizeof(szUrl)), stInfo.m_strDevIP, dwKind,
                                                     stInfo.m_udwPort);
    std::snprintf(szUrl, sizeof(szUrl), "%s", strUrl.c_str());
}

std::string firmwarePath(const UpgradeChlInfo &stInfo)
{
    return std::string(stInfo.szFilePath, strnlen(stInfo.szFilePath, sizeof(stInfo.szFilePath)));
}

}  // namespace

uint32_t hubAlarmSnapShotURL(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf,
                             const AlarmSnapShotCond &stCond, CAlarmPicQryList &lstPics)
{
    uint32_t udwRet = stCond.udwAlarmType == 3 ? hub.getAlarmInputSnapShotURL(stCond, lstPics)
                                               : hub.getAlarmSnapShotURL(stCond, lstPics);
    if (udwRet != 0) {
        KLOG_ERR("Get Alarm SnapShot URLs fail, retcode : %d, IP : %s, userID : %p", udwRet,
                 stLogin.m_strDevIP.c_str(), pSelf);
        return udwRet;
    }
    for (AlarmSnapShotURL &stPic : lstPics.m_lstRecord) {
        pointAtLogin(stPic.szURL, stLogin);
    }
    return 0;
}

uint32_t hubSaveSnapShotFile(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf,
                             PicFileInfo &stPicFileInfo)
{
    pointAtLogin(stPicFileInfo.szURL, stLogin);
    uint32_t udwRet = hub.saveSnapShotFile(stPicFileInfo);
    if (udwRet != 0) {
        KLOG_ERR("fail, retcode : %d, IP : %s, userID : %p", udwRet, stLogin.m_strDevIP.c_str(), pSelf);
        return udwRet;
    }
    return 0;
}

uint32_t hubDevManageInfo(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf,
                          DevManageInfo &stManageInfo)
{
    uint32_t udwRet = hub.getDevActiveCode(stManageInfo.szCloudCode);
    if (udwRet != 0) {
        KLOG_ERR("Get Device ActiveCode fail, retcode : %d, IP : %s, userID : %p", udwRet,
                 stLogin.m_strDevIP.c_str(), pSelf);
        return udwRet;
    }
    udwRet = hub.getDevSerailNum(stManageInfo.szSerialNumber);
    if (udwRet != 0) {
        KLOG_ERR("Get Device SerailNum fail, retcode : %d, IP : %s, userID : %p", udwRet,
                 stLogin.m_strDevIP.c_str(), pSelf);
        return udwRet;
    }
    return 0;
}

uint32_t hubUpgradeDevice(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf, uint32_t udwUpgradeType,
                          std::string &strTaskNo)
{
    UpgradeChlInfo stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    stInfo.dwUpgradeType = static_cast<int32_t>(udwUpgradeType);
    const uint32_t udwRet = hub.upgradeDevice(stInfo, strTaskNo);
    if (udwRet != 0) {
        KLOG_ERR("Upgrade device fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 stLogin.m_strDevIP.c_str(), pSelf);
    }
    return udwRet;
}

uint32_t hubUpgradeDeviceChl(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf,
                             const UpgradeChlInfo *pstInfo, std::string &strTaskNo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const char *pszIP = stLogin.m_strDevIP.c_str();
    const bool bFromFile = pstInfo->dwUpgradeType == kUpgradeFromFile;
    if (bFromFile) {
        // The caller's file before the device is asked to upgrade: a path
        // that is no regular file (102) or cannot be opened starts no task.
        CUploadFile file;
        const int32_t dwOpened = file.open(firmwarePath(*pstInfo).c_str());
        if (dwOpened != 0) {
            KLOG_ERR("Upgrade device fail, open file fail, retcode : %d, IP : %s, userID : %p", dwOpened, pszIP,
                     pSelf);
            return static_cast<uint32_t>(dwOpened);
        }
    }
    if (pstInfo->udwChannelNum == 0) {
        uint32_t udwRet = hub.upgradeDevice(*pstInfo, strTaskNo);
        if (udwRet != 0) {
            KLOG_ERR("Upgrade device fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet), pszIP,
                     pSelf);
            return udwRet;
        }
        if (bFromFile) {
            udwRet = hub.uploadDevFirmware(firmwarePath(*pstInfo), std::string(strTaskNo));
            if (udwRet != 0) {
                KLOG_ERR("Upgrade device. Upload file fail, retcode : %d, IP : %s, userID : %p",
                         static_cast<int32_t>(udwRet), pszIP, pSelf);
                return udwRet;
            }
        }
        return 0;
    }
    uint32_t udwRet = hub.upgradeDevChl(*pstInfo, strTaskNo);
    if (udwRet != 0) {
        KLOG_ERR("Upgrade device by Channel fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 pszIP, pSelf);
        return udwRet;
    }
    if (bFromFile) {
        udwRet = hub.uploadFirmwareChl(firmwarePath(*pstInfo), std::string(strTaskNo));
        if (udwRet != 0) {
            KLOG_ERR("Upgrade device. Upload file by Channel fail, retcode : %d, IP : %s, userID : %p",
                     static_cast<int32_t>(udwRet), pszIP, pSelf);
            return udwRet;
        }
    }
    return 0;
}

uint32_t hubUpgradeStatusList(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf,
                              CUpgradeStatusQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (stLogin.m_udwDevType != 1 && stLogin.m_udwDevType != 2) {
        return hub.getUpgradeStatusList(pList);
    }
    UpgradeStatus stStatus;
    std::memset(&stStatus, 0, sizeof(stStatus));
    const uint32_t udwRet = hub.getUpgradeStatus(&stStatus);
    if (udwRet != 0) {
        KLOG_ERR("Get updgrade statuses fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 stLogin.m_strDevIP.c_str(), pSelf);
        return udwRet;
    }
    pList->push(stStatus);
    return 0;
}

uint32_t hubUpgradeStatusByChl(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf,
                               uint32_t udwChannelID, UpgradeStatus *pstStatus)
{
    if (pstStatus == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (udwChannelID == 0) {
        return hub.getUpgradeStatus(pstStatus);
    }
    CUpgradeStatusQryList lstStatus;
    uint32_t udwRet = hubUpgradeStatusList(hub, stLogin, pSelf, &lstStatus);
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
             static_cast<int32_t>(udwChannelID), stLogin.m_strDevIP.c_str(), pSelf);
    return KORVAL_E_FIND_END;
}

uint32_t hubOutputStatusList(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf, uint32_t udwChannel,
                             ManualAlarmStatusList *pstStatusList)
{
    if (pstStatusList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    ManualAlarmStatusList stAll;
    std::memset(&stAll, 0, sizeof(stAll));
    uint32_t udwRet = hub.getOutputSwitchesAlarmStatusList(&stAll);
    if (udwRet != 0) {
        KLOG_ERR("Get Channel manual alarm status cfgs fail, retcode : %d, IP : %s, userID : %p dwChannelID : %d",
                 udwRet, stLogin.m_strDevIP.c_str(), pSelf, udwChannel);
        return udwRet;
    }
    if (udwChannel == 0) {
        *pstStatusList = stAll;
        return 0;
    }
    uint32_t udwFound = 0;
    const uint32_t udwCount = stAll.udwNum < kStatusCapacity ? stAll.udwNum
                                                                                : kStatusCapacity;
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (stAll.astStatus[i].udwGroup == udwChannel) {
            pstStatusList->astStatus[udwFound++] = stAll.astStatus[i];
        }
    }
    if (udwFound == 0) {
        KLOG_ERR("Get Channel manual alarm status cfgs fail,not find, retcode : %d, IP : %s, userID : %p "
                 "dwChannelID : %d",
                 kNoOutputOfChannel, stLogin.m_strDevIP.c_str(), pSelf, udwChannel);
        return kNoOutputOfChannel;
    }
    pstStatusList->udwNum = udwFound;
    return 0;
}

}  // namespace ns_Velkit
