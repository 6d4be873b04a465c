#include "src/onvif/device/NetOnvif.h"

namespace ns_Velkit {

CVudAdaice *makeOnvifDevice()
{
    return KV_NEW(CNetOnvif);
}

CNetOnvif::CNetOnvif()
{
    // Without an HTTP port a login finds the device service by a probe.
    m_stLoginInfo.m_udwPort = 0;
    m_onvifManager.setTimeOffsetRef(&m_lockTimeOffset, &m_ddwTimeOffset);
}

CNetOnvif::~CNetOnvif()
{
    // A report thread that still reads a callback through the getters finds
    // none from here on.
    m_pfnAlarm_V30CallBack = nullptr;
    m_pAlarm_V30UserData = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lockCallBackPairs);
#define KV_ONVIF_CALLBACK_CLEAR(name)    \
    m_pfn##name##CallBack = nullptr; \
    m_p##name##UserData = nullptr;
        KV_ONVIF_CALLBACK_PAIRS(KV_ONVIF_CALLBACK_CLEAR)
#undef KV_ONVIF_CALLBACK_CLEAR
    }
    m_udwAlarmSubFlag = 0;
    m_udwWanSubFlag = 0;
    m_udwOvraAlarmSubID = 0;
    m_udwWanAlarmType = 0;
    m_udwWanSubKind = 0xFFFFFFFFu;
}

int64_t CNetOnvif::timeOffset()
{
    RWLockReadGuard guard(m_lockTimeOffset);
    return m_ddwTimeOffset;
}

// ---- the login record: the session's, the manager's and the hub's ---------

void CNetOnvif::setLoginInfo(const DevLoginInfo &stLoginInfo)
{
    RWLockWriteGuard guard(m_lockLoginInfo);
    m_stLoginInfo = stLoginInfo;
    m_onvifManager.setLoginInfo(stLoginInfo);
    m_ovraManager.setLoginInfo(stLoginInfo);
}

void CNetOnvif::getLoginInfo(DevLoginInfo &stLoginInfo)
{
    RWLockReadGuard guard(m_lockLoginInfo);
    stLoginInfo = m_stLoginInfo;
}

void CNetOnvif::getDevLoginParamInfo(int32_t &dwLoginMode)
{
    RWLockReadGuard guard(m_lockLoginInfo);
    dwLoginMode = static_cast<int32_t>(m_stLoginInfo.m_udwConnMode);
}

// ---- keep-alive words --------------------------------------------------------

uint32_t CNetOnvif::getKeepAliveFailCount()
{
    return m_udwKeepAliveFailCount;
}

void CNetOnvif::setKeepAliveFailCount(uint32_t udwCount)
{
    m_udwKeepAliveFailCount = udwCount;
}

std::string CNetOnvif::getRebootMarker()
{
    RWLockReadGuard guard(m_lockText);
    return m_strRebootMarker;
}

void CNetOnvif::setRebootMarker(const std::string &strMarker)
{
    RWLockWriteGuard guard(m_lockText);
    m_strRebootMarker = strMarker;
}

// ---- addresses and cloud words -------------------------------------------------

void CNetOnvif::setDevIP(const char *pszDevIP)
{
    if (pszDevIP != nullptr) {
        RWLockWriteGuard guard(m_lockText);
        m_strDevIPAddr = pszDevIP;
    }
}

uint32_t CNetOnvif::setDevIPAddr(const char *pszDevIP)
{
    if (pszDevIP == nullptr) {
        return KORVAL_E_NULL_OBJECT;
    }
    setDevIP(pszDevIP);
    return 0;
}

void CNetOnvif::setDevIPAndPort(const char *pszDevIP, uint16_t uwPort)
{
    (void)uwPort;
    setDevIP(pszDevIP);
}

uint32_t CNetOnvif::setP2PParam(uint32_t udwConnHandle)
{
    if (udwConnHandle == 0) {
        return KORVAL_E_NULL_OBJECT;
    }
    m_udwP2PParam = udwConnHandle;
    return 0;
}

uint32_t CNetOnvif::getLogoutState()
{
    return m_udwP2PParam;
}

void CNetOnvif::setCloudLoginInfo(const char *pszSerialNum, const char *pszType, const char *pszKey)
{
    {
        RWLockWriteGuard guard(m_lockText);
        m_strCloudLoginKey = pszKey != nullptr ? pszKey : "";
        m_strCloudLoginType = pszType != nullptr ? pszType : "";
        m_strCloudLoginSerial = pszSerialNum != nullptr ? pszSerialNum : "";
    }
    m_udwP2PState = 1;
}

uint32_t CNetOnvif::getP2PState()
{
    return m_udwP2PState;
}

void CNetOnvif::getLoginV2Info(std::string &strSerialNumber)
{
    RWLockReadGuard guard(m_lockText);
    strSerialNumber = m_strDevSN;
}

void CNetOnvif::setCloudDevConnMode(uint32_t udwMode)
{
    m_udwCloudDevConnMode = udwMode;
}

uint32_t CNetOnvif::getCloudDevConnMode()
{
    return m_udwCloudDevConnMode;
}

uint32_t CNetOnvif::getCloudDevLoginInfo(std::string &strUserName)
{
    RWLockReadGuard guard(m_lockLoginInfo);
    strUserName = m_stLoginInfo.m_strUserName;
    return 0;
}

uint32_t CNetOnvif::getCloudDevLoginInfo2(std::string &strAddress)
{
    RWLockReadGuard guard(m_lockLoginInfo);
    strAddress = m_stLoginInfo.m_strDevIP;
    return 0;
}

uint32_t CNetOnvif::getCloudDevLoginInfo3(uint32_t &udwPort)
{
    RWLockReadGuard guard(m_lockLoginInfo);
    udwPort = m_stLoginInfo.m_udwPort;
    return 0;
}

uint32_t CNetOnvif::reservedGetter1052()
{
    return m_udwSparePort;
}

uint32_t CNetOnvif::getReservedDword()
{
    return m_udwReservedDword;
}

void CNetOnvif::setReservedDword(uint32_t udwValue)
{
    m_udwReservedDword = udwValue;
}

// ---- subscription words ------------------------------------------------------

uint32_t CNetOnvif::getClientNatMode(uint32_t &udwNetMode)
{
    // The mode follows the address the device reports; a failed read leaves
    // the mode as it was.
    (void)getNatIPAddr();
    udwNetMode = m_dwNetWorkModeClient;
    return 0;
}

uint32_t CNetOnvif::getSubscribeState()
{
    return m_dwNetWorkModeClient;
}

uint32_t CNetOnvif::getAlarmSubFlag()
{
    return m_udwAlarmSubFlag;
}

void CNetOnvif::setOvraAlarmSubID(uint32_t udwID)
{
    m_udwOvraAlarmSubID = udwID;
}

uint32_t CNetOnvif::getOvraAlarmSubID()
{
    return m_udwOvraAlarmSubID;
}

// ---- callbacks -------------------------------------------------------------------

KvCallback CNetOnvif::getAlarm_V30CallBack()
{
    return m_pfnAlarm_V30CallBack;
}

void *CNetOnvif::getAlarm_V30UserData()
{
    return m_pAlarm_V30UserData;
}

// Receiving threads read the pairs while the application sets them.
#define KV_ONVIF_CALLBACK_BODIES(name)                                            \
    void CNetOnvif::set##name##CallBack(KvCallback pfnCallBack, void *pUserData) \
    {                                                                             \
        std::lock_guard<std::mutex> guard(m_lockCallBackPairs);                   \
        m_pfn##name##CallBack = pfnCallBack;                                      \
        m_p##name##UserData = pUserData;                                          \
    }                                                                             \
    KvCallback CNetOnvif::get##name##CallBack()                                   \
    {                                                                             \
        std::lock_guard<std::mutex> guard(m_lockCallBackPairs);                   \
        return m_pfn##name##CallBack;                                             \
    }                                                                             \
    void *CNetOnvif::get##name##UserData()                                        \
    {                                                                             \
        std::lock_guard<std::mutex> guard(m_lockCallBackPairs);                   \
        return m_p##name##UserData;                                               \
    }
KV_ONVIF_CALLBACK_PAIRS(KV_ONVIF_CALLBACK_BODIES)
#undef KV_ONVIF_CALLBACK_BODIES

// ---- query lists -------------------------------------------------------------------

void CNetOnvif::addFindHandle(void *lpFindHandle, CBaseQuery *pQuery)
{
    m_queryMap.addFindHandle(lpFindHandle, pQuery);
}

void CNetOnvif::clearQueryMap()
{
    m_queryMap.clearQueryMap();
}

void CNetOnvif::eraseFindHandle(void *lpFindHandle)
{
    m_queryMap.eraseFindHandle(lpFindHandle);
}

QueryHold CNetOnvif::getFindHandle(void *lpFindHandle)
{
    return m_queryMap.getFindHandle(lpFindHandle);
}

// ---- Ovra hub operations whose arguments differ -------------------------------

uint32_t CNetOnvif::getSystemPicture_V30(int32_t dwChannelID, const char *pszURL, int32_t dwBufSize, uint8_t *pszData)
{
    return m_ovraManager.getSystemPicture_V30<DevBasicInfo>(dwChannelID, pszURL, dwBufSize, pszData);
}

// Only the device itself (kind 0) has an upgrade to ask about.
uint32_t CNetOnvif::getUpgradeInfo(uint32_t udwKind, UpgradeInfo *pstInfo)
{
    return udwKind == 0 ? m_ovraManager.getUpgradeInfo(pstInfo) : KORVAL_E_NOT_SUPPORTED;
}

}  // namespace ns_Velkit
