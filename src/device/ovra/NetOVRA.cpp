#include "src/device/ovra/NetOVRA.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA_routes.h"
#include "src/ovra/request/ovra_keepalive.h"
#include "src/ovra/system/security_OVRA.h"
#include "src/ovra/system/system_OVRA.h"
#include "src/ovra/system/unfiled_chn_records.h"

namespace ns_Velkit {

namespace {
constexpr uint32_t kRsaGenAttempts = 3;
}

CVudAdaice *makeOvraDevice()
{
    return KV_NEW(CNetOVRA);
}

// The caller's record is the version record of the platform request.
static_assert(sizeof(VMSVersionInfo) == sizeof(OvraVMSVersionInfo), "version record layout");
static_assert(offsetof(VMSVersionInfo, szGateClientVersion) == offsetof(OvraVMSVersionInfo, szGateClientVersion),
              "version record layout");

uint32_t CNetOVRA::getVMSVersionInfo(const DevLoginInfo &stInfo, VMSVersionInfo *pstVersionInfo)
{
    return COvraManager::getVMSVersionInfo(stInfo, reinterpret_cast<OvraVMSVersionInfo *>(pstVersionInfo));
}

CNetOVRA::CNetOVRA() = default;

CNetOVRA::~CNetOVRA()
{
    // Nothing is sent: the logout export has ended the session and cleared
    // the query lists before the last reference goes.
    m_fields.clearCallBacks();
    m_udwSubscribed = 0;
    m_fields.m_udwAlarmSubFlag = 0;
    m_udwWanSubKind = 0;
    m_fields.m_udwOvraAlarmSubID = 0;
    m_udwWanAlarmType = 0xFFFFFFFFu;
}

// ---- the login record and its hand-over to the request objects ----------------

void CNetOVRA::setLoginInfo(const DevLoginInfo &stLoginInfo)
{
    RWLockWriteGuard guard(m_lockLoginInfo);
    m_stLoginInfo = stLoginInfo;
    m_manager.setLoginInfo(m_stLoginInfo);
}

void CNetOVRA::getLoginInfo(DevLoginInfo &stLoginInfo)
{
    // The hub's copy is the one requests use; a change that reached only the
    // hub is what callers see.
    RWLockWriteGuard guard(m_lockLoginInfo);
    m_manager.getLoginInfo(m_stLoginInfo);
    stLoginInfo = m_stLoginInfo;
}

// ---- session: login, keep-alive, keys, passwords ------------------------------

uint32_t CNetOVRA::login(DevLoginInfo &stLoginInfo, uint32_t udwChnInfoFlag, void *pLockInfo)
{
    (void)udwChnInfoFlag;
    setLoginInfo(stLoginInfo);
    m_manager.setDigestCache(&m_oDigestCache);

    DevLoginInfo stDevice;
    {
        RWLockReadGuard guard(m_lockLoginInfo);
        stDevice = m_stLoginInfo;
    }
    uint32_t udwPort = stDevice.m_udwPort;
    std::string strResolved;
    if (COvraManager::getHostByDomain(stDevice.m_strDevIP.c_str(), stDevice.m_strPassword.c_str(), udwPort,
                                      strResolved) == 1) {
        stDevice.m_strDevIP = strResolved;
        stDevice.m_udwPort = udwPort;
    }

    if (s_pSingleObj != nullptr && s_pSingleObj->getSDKConfigWord() == 1) {
        std::string strStatus;
        keepAlive(strStatus);
        setRebootMarker(strStatus);
    }

    uint32_t udwSession = 0;
    uint32_t udwRet =
        m_manager.ovraAreaSecurity().login(stDevice, static_cast<OvraLoginLockInfo *>(pLockInfo), udwSession);
    if (udwRet != 0) {
        KLOG_ERR("failed, retcode: %d, Ip : %s, port :%d, user : %s", udwRet, stDevice.m_strDevIP.c_str(),
                 stDevice.m_udwPort, stLoginInfo.m_strUserName.c_str());
        RWLockWriteGuard guard(m_lockLoginInfo);
        m_stLoginInfo = stDevice;
        return udwRet;
    }

    DevLoginInfo stArea = m_manager.ovraAreaSecurity().getLoginInfo();
    stDevice.m_dwLoginMode = stLoginInfo.m_dwLoginMode;
    stDevice.m_strRealm = stArea.m_strRealm;
    stDevice.m_strDevIP = stArea.m_strDevIP;
    stDevice.m_strLocalIP = stArea.m_strLocalIP;
    stDevice.m_strAuthorization = COvraManager::buildNonceAuthorization(m_oDigestCache.read().strNonce);
    setLoginInfo(stDevice);
    return 0;
}

uint32_t CNetOVRA::keepAlive(std::string &strStatus)
{
    COvraKeepAliveSteps steps(m_manager);
    return runKeepAlive(steps, strStatus);
}

std::unique_ptr<CKeepAliveSteps> CNetOVRA::keepAliveSteps()
{
    return std::unique_ptr<CKeepAliveSteps>(new (std::nothrow) COvraKeepAliveSteps(m_manager));
}

uint32_t CNetOVRA::getRSAPublicKey(DevLoginInfo &stLoginInfo)
{
    CSecurityOVRA &security = m_manager.ovraAreaSecurity();
    uint32_t udwRet = security.getRSAPublicKeyEx(stLoginInfo, "", "", "");
    if (udwRet == 0) {
        return 0;
    }
    KLOG_WAR("getRSAPublicKeyEx failed ,retcode : %d", udwRet);
    return security.getRSAPublicKey(stLoginInfo, "", "", "");
}

uint32_t CNetOVRA::generateRSAKey(KvRsaKey *pstKey)
{
    if (pstKey == nullptr || s_pSingleObj == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwAttempt = 0;
    for (; udwAttempt < kRsaGenAttempts; ++udwAttempt) {
        if (CCommonFunc::RSAGenKey(pstKey) == 0) {
            break;
        }
    }
    if (udwAttempt == kRsaGenAttempts) {
        KLOG_ERR("generate RSAKey fail");
        return kErrUnspecified;
    }
    size_t len = sizeof(s_pSingleObj->m_szRSAPublicKeyE);
    kv_rsa_write_hex(pstKey, KV_RSA_E, s_pSingleObj->m_szRSAPublicKeyE, &len);
    len = sizeof(s_pSingleObj->m_szRSAPublicKeyN);
    kv_rsa_write_hex(pstKey, KV_RSA_N, s_pSingleObj->m_szRSAPublicKeyN, &len);
    return 0;
}

uint32_t CNetOVRA::calcDynamicPasswd()
{
    std::string strTime = s_pSingleObj != nullptr ? s_pSingleObj->getCloudSrvTime() : std::string();
    std::string strType;
    std::string strKey;
    std::string strSerial;
    {
        RWLockReadGuard guard(m_fields.m_lockText);
        strType = m_fields.m_strCloudLoginType;
        strKey = m_fields.m_strCloudLoginKey;
        strSerial = m_fields.m_strCloudLoginSerial;
    }
    char szPassword[64] = {};
    uint32_t udwRet = CCommonFunc::CalcDynamicPasswd(strType.c_str(), strKey.c_str(), strTime.c_str(),
                                                     strSerial.c_str(), szPassword);
    if (udwRet != 0) {
        KLOG_ERR("Calculate dynamic password fail, retcode : %d", udwRet);
        return udwRet;
    }
    // One store of the password for the record and the dynamic-password copy.
    const SecretText strPassword(szPassword);
    wipeBytes(szPassword, sizeof(szPassword));
    {
        RWLockWriteGuard guard(m_fields.m_lockText);
        m_strDynamicPasswd = strPassword;
    }
    DevLoginInfo stRecord;
    {
        RWLockWriteGuard guard(m_lockLoginInfo);
        m_stLoginInfo.m_strPassword = strPassword;
        stRecord = m_stLoginInfo;
    }
    setLoginInfo(stRecord);
    return 0;
}

uint32_t CNetOVRA::updatePassword(const char *pszUserName, const char *pszPassword)
{
    if (pszUserName == nullptr || pszPassword == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    DevLoginInfo stHub;
    m_manager.getLoginInfo(stHub);
    if (stHub.m_strUserName != pszUserName) {
        return 0;
    }
    DevLoginInfo stRecord;
    {
        RWLockWriteGuard guard(m_lockLoginInfo);
        m_stLoginInfo.m_strPassword = pszPassword;
        stRecord = m_stLoginInfo;
    }
    m_manager.setLoginInfo(stRecord);
    return 0;
}

// ---- find handles ---------------------------------------------------------------

void CNetOVRA::addFindHandle(void *lpFindHandle, CBaseQuery *pQuery)
{
    m_queryMap.addFindHandle(lpFindHandle, pQuery);
}

void CNetOVRA::clearQueryMap()
{
    m_queryMap.clearQueryMap();
}

void CNetOVRA::eraseFindHandle(void *lpFindHandle)
{
    m_queryMap.eraseFindHandle(lpFindHandle);
}

QueryHold CNetOVRA::getFindHandle(void *lpFindHandle)
{
    return m_queryMap.getFindHandle(lpFindHandle);
}

// ---- words and texts of the device object ----------------------------------------

void CNetOVRA::setDevSN(const char *pszDevSN)
{
    RWLockWriteGuard guard(m_fields.m_lockText);
    if (pszDevSN == nullptr) {
        KLOG_DBG("setDevSN, pszDevSN: NULL");
        m_fields.m_strDevSN.clear();
        return;
    }
    KLOG_DBG("setDevSN, DevSN: %p,%s", static_cast<const void *>(pszDevSN), pszDevSN);
    m_fields.m_strDevSN = pszDevSN;
}

void CNetOVRA::setCloudDevFlag(uintptr_t hCloud)
{
    m_hCloudDev = hCloud;
}

void CNetOVRA::setCloudLoginParam(std::string strDevName)
{
    RWLockWriteGuard guard(m_fields.m_lockText);
    m_strCloudDevName = std::move(strDevName);
}

void CNetOVRA::getDynamicPasswdInfo(SecretText &strPassword)
{
    RWLockReadGuard guard(m_fields.m_lockText);
    strPassword = m_strDynamicPasswd;
}

void CNetOVRA::getDevLoginParamInfo(int32_t &dwLoginMode)
{
    RWLockReadGuard guard(m_lockLoginInfo);
    dwLoginMode = static_cast<int32_t>(m_stLoginInfo.m_udwConnMode);
}

void CNetOVRA::setWlanLoginParam(uint32_t udwHttpPort, uint32_t udwRtspPort)
{
    m_udwWlanHttpPort = udwHttpPort;
    m_uwWlanLoginPort = static_cast<uint16_t>(udwHttpPort);
    m_udwWlanRtspPort = udwRtspPort;
}

uint32_t CNetOVRA::playBackSmartRecord()
{
    return m_udwWlanRtspPort;
}

void CNetOVRA::setOnlineFlag(uint32_t udwFlag)
{
    m_udwOnlineFlag = udwFlag;
}

uint32_t CNetOVRA::getOnlineFlag()
{
    return m_udwOnlineFlag;
}

uint32_t CNetOVRA::reservedSlot1029()
{
    return m_udwReservedSlot1029;
}

void CNetOVRA::reservedSlot1030(uint32_t udwValue)
{
    m_udwReservedSlot1029 = udwValue;
}

void CNetOVRA::reservedSlot1049(uint32_t udwValue)
{
    m_udwReservedSlot1049 = udwValue;
}

uint32_t CNetOVRA::reservedGetter1052()
{
    return m_udwReservedGetter1052;
}

}  // namespace ns_Velkit
