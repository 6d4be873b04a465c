#include "src/core/device_fields.h"

namespace ns_Velkit {

#define KV_DEVICE_CALLBACK_BODIES(name)                                               \
    void CDeviceFields::set##name##CallBack(KvCallback pfnCallBack, void *pUserData) \
    {                                                                                 \
        std::lock_guard<std::mutex> guard(m_lockCallBackPairs);                       \
        m_pfn##name##CallBack = pfnCallBack;                                          \
        m_p##name##UserData = pUserData;                                              \
    }                                                                                 \
    KvCallback CDeviceFields::get##name##CallBack()                                   \
    {                                                                                 \
        std::lock_guard<std::mutex> guard(m_lockCallBackPairs);                       \
        return m_pfn##name##CallBack;                                                 \
    }                                                                                 \
    void *CDeviceFields::get##name##UserData()                                        \
    {                                                                                 \
        std::lock_guard<std::mutex> guard(m_lockCallBackPairs);                       \
        return m_p##name##UserData;                                                   \
    }
KV_DEVICE_CALLBACK_PAIRS(KV_DEVICE_CALLBACK_BODIES)
#undef KV_DEVICE_CALLBACK_BODIES

KvCallback CDeviceFields::getAlarm_V30CallBack()
{
    std::lock_guard<std::mutex> guard(m_lockCallBackPairs);
    return m_pfnAlarm_V30CallBack;
}

void *CDeviceFields::getAlarm_V30UserData()
{
    std::lock_guard<std::mutex> guard(m_lockCallBackPairs);
    return m_pAlarm_V30UserData;
}

void CDeviceFields::setAlarm_V30(KvCallback pfnCallBack, void *pUserData)
{
    std::lock_guard<std::mutex> guard(m_lockCallBackPairs);
    m_pfnAlarm_V30CallBack = pfnCallBack;
    m_pAlarm_V30UserData = pUserData;
}

void CDeviceFields::clearCallBacks()
{
    std::lock_guard<std::mutex> guard(m_lockCallBackPairs);
    m_pfnAlarm_V30CallBack = nullptr;
    m_pAlarm_V30UserData = nullptr;
#define KV_DEVICE_CALLBACK_CLEAR(name)   \
    m_pfn##name##CallBack = nullptr; \
    m_p##name##UserData = nullptr;
    KV_DEVICE_CALLBACK_PAIRS(KV_DEVICE_CALLBACK_CLEAR)
#undef KV_DEVICE_CALLBACK_CLEAR
}

uint32_t CDeviceFields::getKeepAliveFailCount()
{
    return m_udwKeepAliveFailCount;
}

void CDeviceFields::setKeepAliveFailCount(uint32_t udwCount)
{
    m_udwKeepAliveFailCount = udwCount;
}

std::string CDeviceFields::getRebootMarker()
{
    RWLockReadGuard guard(m_lockText);
    return m_strRebootMarker;
}

void CDeviceFields::setRebootMarker(const std::string &strMarker)
{
    RWLockWriteGuard guard(m_lockText);
    m_strRebootMarker = strMarker;
}

uint32_t CDeviceFields::setDevIPAddr(const char *pszDevIP)
{
    if (pszDevIP == nullptr) {
        return KORVAL_E_NULL_OBJECT;
    }
    RWLockWriteGuard guard(m_lockText);
    m_strDevIPAddr = pszDevIP;
    return 0;
}

void CDeviceFields::getLoginV2Info(std::string &strSerialNumber)
{
    RWLockReadGuard guard(m_lockText);
    strSerialNumber = m_strDevSN;
}

void CDeviceFields::setCloudLoginInfo(const char *pszSerialNum, const char *pszType, const char *pszKey)
{
    {
        RWLockWriteGuard guard(m_lockText);
        m_strCloudLoginSerial = pszSerialNum != nullptr ? pszSerialNum : "";
        m_strCloudLoginType = pszType != nullptr ? pszType : "";
        m_strCloudLoginKey = pszKey != nullptr ? pszKey : "";
    }
    m_udwP2PState = 1;
}

uint32_t CDeviceFields::getP2PState()
{
    return m_udwP2PState;
}

uint32_t CDeviceFields::setP2PParam(uint32_t udwConnHandle)
{
    if (udwConnHandle == 0) {
        return KORVAL_E_NULL_OBJECT;
    }
    m_udwP2PParam = udwConnHandle;
    return 0;
}

uint32_t CDeviceFields::getLogoutState()
{
    return m_udwP2PParam;
}

void CDeviceFields::setCloudDevConnMode(uint32_t udwMode)
{
    m_udwCloudDevConnMode = udwMode;
}

uint32_t CDeviceFields::getCloudDevConnMode()
{
    return m_udwCloudDevConnMode;
}

uint32_t CDeviceFields::getReservedDword()
{
    return m_udwReservedDword;
}

void CDeviceFields::setReservedDword(uint32_t udwValue)
{
    m_udwReservedDword = udwValue;
}

uint32_t CDeviceFields::getSubscribeState()
{
    return m_dwNetWorkModeClient;
}

uint32_t CDeviceFields::getAlarmSubFlag()
{
    return m_udwAlarmSubFlag;
}

void CDeviceFields::setOvraAlarmSubID(uint32_t udwID)
{
    m_udwOvraAlarmSubID = udwID;
}

uint32_t CDeviceFields::getOvraAlarmSubID()
{
    return m_udwOvraAlarmSubID;
}

}  // namespace ns_Velkit
