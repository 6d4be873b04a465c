// The Ovra device class: the device-information operations with a step of
// their own.
#include <cstdio>
#include <cstring>

#include "common/bp/log_writer.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/device/ovra/chn_record_copy.h"

namespace ns_Velkit {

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
        return KORVAL_E_INVALID_PARAM;
    }
    ChlDeviceInfo stDevice{};
    uint32_t udwRet = m_manager.getDevChlBasicInfo(static_cast<uint32_t>(dwChannelID), &stDevice);
    if (udwRet != 0) {
        return udwRet;
    }
    toDevChlBasicInfo(stDevice, *pstInfo);
    return 0;
}

uint32_t CNetOVRA::getDevDetailInfo(uint32_t udwDevID, DevBasicInfo *pstDevDetailInfo)
{
    // Read without the library's key: the password does not come back.
    return m_manager.getDevDetailInfo(static_cast<int32_t>(udwDevID), pstDevDetailInfo);
}

}  // namespace ns_Velkit
