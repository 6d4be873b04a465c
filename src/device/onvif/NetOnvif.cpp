#include "src/device/onvif/NetOnvif.h"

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
    m_fields.clearCallBacks();
    m_fields.m_udwAlarmSubFlag = 0;
    m_udwWanSubFlag = 0;
    m_fields.m_udwOvraAlarmSubID = 0;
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

// ---- addresses and cloud words -------------------------------------------------

void CNetOnvif::setDevIP(const char *pszDevIP)
{
    if (pszDevIP != nullptr) {
        RWLockWriteGuard guard(m_fields.m_lockText);
        m_fields.m_strDevIPAddr = pszDevIP;
    }
}

void CNetOnvif::setDevIPAndPort(const char *pszDevIP, uint16_t uwPort)
{
    (void)uwPort;
    setDevIP(pszDevIP);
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

// ---- subscription words ------------------------------------------------------

uint32_t CNetOnvif::getClientNatMode(uint32_t &udwNetMode)
{
    // The mode follows the address the device reports; a failed read leaves
    // the mode as it was.
    (void)getNatIPAddr();
    udwNetMode = m_fields.m_dwNetWorkModeClient;
    return 0;
}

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
