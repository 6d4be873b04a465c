// The Ovra device class: account operations whose answer concerns the login
// itself, the authorisation of domain users, and the short identity, alarm
// output states and disk list of the configuration exports.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "common/bp/log_writer.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/device/ovra/hub_device_ops.h"
#include "src/ovra/system/security_requests.h"

namespace ns_Velkit {

using security_detail::textOf;

namespace {

// At most udwSize - 1 characters of a text the device filled, terminated.
template <size_t N, size_t M>
void copyText(char (&szDst)[N], const char (&szSrc)[M], size_t udwSize = N)
{
    std::snprintf(szDst, udwSize, "%.*s", static_cast<int>(strnlen(szSrc, M)), szSrc);
}

constexpr uint32_t kMaxDiskStatus = 6;

// One container as a disk entry: the used capacity from the remaining one
// (never below 0), the status within the table's range.
template <typename Container>
void fillDisk(DiskInfo &stDisk, const Container &stFrom)
{
    stDisk.udwID = stFrom.udwID;
    stDisk.udwTotalCapacity = stFrom.udwTotalCapacity;
    stDisk.udwUsedCapacity =
        stFrom.udwRemainCapacity < stFrom.udwTotalCapacity ? stFrom.udwTotalCapacity - stFrom.udwRemainCapacity : 0;
    stDisk.udwStatus = stFrom.udwStatus < kMaxDiskStatus ? stFrom.udwStatus : kMaxDiskStatus;
}

// Appends a group's containers while the list has room; disks are named
// after their maker, network storage has no name.
template <typename Container, size_t N>
void appendDisks(DiskInfoList &stList, uint32_t &udwFilled, uint32_t udwNum, const Container (&astFrom)[N])
{
    for (uint32_t i = 0; i < udwNum && i < N && udwFilled < KORVAL_MAX_DISK_NUM; ++i) {
        DiskInfo &stDisk = stList.astDisk[udwFilled++];
        fillDisk(stDisk, astFrom[i]);
        if constexpr (std::is_same<Container, StorageContainerInfo>::value) {
            copyText(stDisk.szName, astFrom[i].szManufacturer, sizeof(stDisk.szName));
        }
    }
}

}  // namespace

uint32_t CNetOVRA::getDiskInfoList(DiskInfoList *pstDiskList)
{
    if (pstDiskList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::unique_ptr<StorageContainerInfoList> pAll(new StorageContainerInfoList);
    std::memset(pAll.get(), 0, sizeof(*pAll));
    uint32_t udwRet = getStorageContainerInfoList(pAll.get());
    if (udwRet != 0) {
        return udwRet;
    }
    const StorageContainerInfoList &st = *pAll;
    uint32_t udwFilled = 0;
    appendDisks(*pstDiskList, udwFilled, st.udwLocalHDDNum, st.astLocalHDD);
    appendDisks(*pstDiskList, udwFilled, st.udwSDNum, st.astSD);
    appendDisks(*pstDiskList, udwFilled, st.udwArrayNum, st.astArray);
    appendDisks(*pstDiskList, udwFilled, st.udwExtendCabinet1HDDNum, st.astExtendCabinet1HDD);
    appendDisks(*pstDiskList, udwFilled, st.udwExtendCabinet2HDDNum, st.astExtendCabinet2HDD);
    appendDisks(*pstDiskList, udwFilled, st.udwNASNum, st.astNAS);
    appendDisks(*pstDiskList, udwFilled, st.udweSATANum, st.asteSATA);
    pstDiskList->udwNum = udwFilled;
    return 0;
}

uint32_t CNetOVRA::modifyUser(const UserInfo *pstUserInfo)
{
    uint32_t udwRet = m_manager.modifyUser(pstUserInfo);
    if (udwRet != 0 || pstUserInfo->udwModifyPIN != 1 || pstUserInfo->udwSkipCurrentPIN != 0) {
        return udwRet;
    }
    // The session's password follows only a change of its own user's.
    DevLoginInfo stLoginInfo;
    getLoginInfo(stLoginInfo);
    if (stLoginInfo.m_strUserName != textOf(pstUserInfo->stUserDetailInfo.szUserName)) {
        return 0;
    }
    stLoginInfo.m_strPassword = textOf(pstUserInfo->szNewPIN);
    setLoginInfo(stLoginInfo);
    return 0;
}

uint32_t CNetOVRA::modifyPassword(const UserPasswordInfo *pstUserInfo)
{
    uint32_t udwRet = m_manager.modifyPassword(pstUserInfo);
    if (udwRet != 0) {
        return udwRet;
    }
    DevLoginInfo stHub;
    m_manager.getLoginInfo(stHub);
    if (stHub.m_strUserName == textOf(pstUserInfo->szUserName)) {
        // The device object's own record picks it up at its next read.
        stHub.m_strPassword = textOf(pstUserInfo->szNewPIN);
        m_manager.setLoginInfo(stHub);
    }
    return 0;
}

uint32_t CNetOVRA::modifyCurrentPin(const char *pszOldPassword, const char *pszNewPassword)
{
    uint32_t udwRet = m_manager.modifyCurrentPin(pszOldPassword, pszNewPassword);
    if (udwRet != 0) {
        return udwRet;
    }
    // It is the session's own password: later requests need the new one.
    DevLoginInfo stHub;
    m_manager.getLoginInfo(stHub);
    stHub.m_strPassword = pszNewPassword;
    m_manager.setLoginInfo(stHub);
    return 0;
}

uint32_t CNetOVRA::loginByDomainUser(DevLoginInfo &stLoginInfo)
{
    setLoginInfo(stLoginInfo);
    m_manager.setDigestCache(&m_oDigestCache);
    return m_manager.loginByDomainUser(stLoginInfo);
}

uint32_t CNetOVRA::getDevConfig(DeviceCfg *pstDeviceCfg)
{
    if (pstDeviceCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    DeviceBaseInfo stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    uint32_t udwRet = m_manager.getDeviceInfo(&stInfo);
    if (udwRet != 0) {
        return udwRet;
    }
    copyText(pstDeviceCfg->szDeviceModel, stInfo.szDeviceModel);
    // The serial number keeps to its 32 bytes; the 32 after it stay.
    copyText(pstDeviceCfg->szSerialNumber, stInfo.szSerialNumber, sizeof(stInfo.szSerialNumber));
    copyText(pstDeviceCfg->szFirmwareVersion, stInfo.szFirmwareVersion);
    pstDeviceCfg->szMAC[0] = '\0';
    copyText(pstDeviceCfg->szDeviceName, stInfo.szDeviceName);
    copyText(pstDeviceCfg->szManufacturer, stInfo.szManufacturer);
    return 0;
}

uint32_t CNetOVRA::getAlarmOutputStatusList(uint32_t udwChannel, ManualAlarmStatusList *pstStatusList)
{
    DevLoginInfo stLoginInfo;
    getLoginInfo(stLoginInfo);
    return hubOutputStatusList(m_manager, stLoginInfo, this, udwChannel, pstStatusList);
}

}  // namespace ns_Velkit
