// The Ovra device class: the device-information operations with a step of
// their own.
#include <cstdio>
#include <cstring>

#include "common/bp/log_writer.h"
#include "src/ovra/NetOVRA.h"

namespace ns_Velkit {

namespace {
// Texts of the channel's device are handed out with at most 63 characters.
template <size_t N, size_t M>
void copyChlText(char (&szDst)[N], const char (&szSrc)[M])
{
    static_assert(N == 64 && M == 64, "64-character texts on both sides");
    std::snprintf(szDst, N, "%.*s", static_cast<int>(N - 1), szSrc);
}
}  // namespace

uint32_t CNetOVRA::getDeviceInfo(DeviceBaseInfo *pstDeviceInfo)
{
    bool bHasType = false;
    uint32_t udwRet = m_manager.getDeviceInfo(pstDeviceInfo, &bHasType);
    if (udwRet != 0 || !bHasType) {
        return udwRet;
    }
    // Channel numbers and switch IDs depend on the device type: the login
    // record, and with it every area object, takes the one just read (never
    // what the caller's record held before the call).
    return setDeviceType(pstDeviceInfo->udwDevType);
}

uint32_t CNetOVRA::setDeviceType(uint32_t udwDevType)
{
    DevLoginInfo stLoginInfo;
    getLoginInfo(stLoginInfo);
    stLoginInfo.m_udwDevType = udwDevType;
    setLoginInfo(stLoginInfo);
    return 0;
}

uint32_t CNetOVRA::getDevChlBasicInfo(int32_t dwChannelID, DevChlBasicInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return kErrInvalidParam;
    }
    ChlDeviceInfo stDevice{};
    uint32_t udwRet = m_manager.getDevChlBasicInfo(static_cast<uint32_t>(dwChannelID), &stDevice);
    if (udwRet != 0) {
        return udwRet;
    }
    pstInfo->udwID = 0;
    copyChlText(pstInfo->szDeviceModel, stDevice.szDeviceModel);
    copyChlText(pstInfo->szSerialNumber, stDevice.szSerialNumber);
    copyChlText(pstInfo->szFirmwareVersion, stDevice.szFirmwareVersion);
    copyChlText(pstInfo->szHardwareID, stDevice.szHardwareID);
    copyChlText(pstInfo->szUbootVersion, stDevice.szUbootVersion);
    return 0;
}

uint32_t CNetOVRA::getDevDetailInfo(uint32_t udwDevID, DevBasicInfo *pstDevDetailInfo)
{
    // Read without the library's key: the password does not come back.
    return m_manager.getDevDetailInfo(static_cast<int32_t>(udwDevID), pstDevDetailInfo);
}

}  // namespace ns_Velkit
