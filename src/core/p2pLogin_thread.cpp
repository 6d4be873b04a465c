#include "src/core/p2pLogin_thread.h"

#include <cstring>

#include "common/base/common_utils.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"

namespace ns_Velkit {

namespace {

// A text field of a cloud record, never read past its end even when the
// cloud left it unterminated.
template <size_t N>
std::string fieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

template <size_t N>
void copyField(char (&field)[N], const std::string &text, size_t maxChars = N - 1)
{
    size_t len = text.size();
    if (len > maxChars) {
        len = maxChars;
    }
    if (len > N - 1) {
        len = N - 1;
    }
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), len);
}

bool isOffline(const CloudNatRecord &stNat)
{
    return std::strncmp(stNat.szOnlineStatus, "false", sizeof(stNat.szOnlineStatus)) == 0;
}

bool dynInputsMissing(const CloudNatRecord &stNat)
{
    return fieldText(stNat.szDynPwdKey).empty() || fieldText(stNat.szServerTime).empty() ||
           fieldText(stNat.szSerialNum).empty();
}

void destroyDevice(CVudAdaice *&pDevice)
{
    KV_DELETE_OBJECT(pDevice);
    pDevice = nullptr;
}

}  // namespace

int32_t mapCloudError(uint32_t udwCloudCode)
{
    uint32_t udwCode = 0;
    if (!tableFirstOf(CloudErrorMap, udwCloudCode, udwCode)) {
        return -1;
    }
    return static_cast<int32_t>(udwCode);
}

uint32_t connModeOfNetworkMode(uint32_t udwNetworkMode)
{
    switch (udwNetworkMode) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 4;
    case 5:
        return 3;
    default:
        return 0;
    }
}

CP2PLoginThread::CP2PLoginThread() = default;

CP2PLoginThread::~CP2PLoginThread()
{
    // The body works on this object: it must have ended before the thread
    // base lets go of it.
    stopAndWait();
    m_hCloud = 0;
    m_pWorkerLock = nullptr;
    m_pSessionTaken = nullptr;
    std::memset(&m_stNatInfo, 0, sizeof(m_stNatInfo));
}

uint32_t CP2PLoginThread::setLoginParam(SkyrelayHandle hCloud, const std::string &strDevName,
                                        const SecretText &strPassword, uint32_t bDynamicPasswd,
                                        uint32_t udwLookup1, uint32_t udwConnectMode)
{
    if (hCloud == 0) {
        return 4;
    }
    m_hCloud = hCloud;
    m_strDevName = strDevName;
    m_strPassword = strPassword;
    m_bDynamicPasswd = bDynamicPasswd;
    m_udwLookup1 = udwLookup1;
    m_udwConnectMode = udwConnectMode;
    m_bCallerCredentials = 0;
    return 0;
}

uint32_t CP2PLoginThread::setLoginParamWithUser(SkyrelayHandle hCloud, const std::string &strDevName,
                                                const std::string &strUserName, const SecretText &strPassword,
                                                uint32_t udwLookup1, uint32_t udwConnectMode)
{
    if (hCloud == 0) {
        return 4;
    }
    m_hCloud = hCloud;
    m_strDevName = strDevName;
    m_strUserName = strUserName;
    m_strPassword = strPassword;
    m_udwLookup1 = udwLookup1;
    m_udwConnectMode = udwConnectMode;
    m_bCallerCredentials = 1;
    m_bDynamicPasswd = 0;
    return 0;
}

uint32_t CP2PLoginThread::setSharedState(RWLock *pLock, uint32_t *pSessionTaken)
{
    if (pLock == nullptr || pSessionTaken == nullptr) {
        return KORVAL_E_NULL_OBJECT;
    }
    m_pWorkerLock = pLock;
    m_pSessionTaken = pSessionTaken;
    return 0;
}

std::string CP2PLoginThread::connectionUser() const
{
    return m_bCallerCredentials == 1 ? m_strUserName : fieldText(m_stNatInfo.szUserName);
}

bool CP2PLoginThread::applyDynamicPasswd(CVudAdaice *pDevice, const char *pszDevIP, SecretText &strPassword)
{
    if (dynInputsMissing(m_stNatInfo)) {
        return false;
    }
    std::string strKey = fieldText(m_stNatInfo.szDynPwdKey);
    std::string strSerial = fieldText(m_stNatInfo.szSerialNum);
    std::string strType = fieldText(m_stNatInfo.szDynPwdType);
    pDevice->setDevIPAddr(pszDevIP);
    pDevice->setCloudLoginInfo(strSerial.c_str(), strType.c_str(), strKey.c_str());
    pDevice->calcDynamicPasswd();
    pDevice->getDynamicPasswdInfo(strPassword);
    return true;
}

CVudAdaice *CP2PLoginThread::loginDevice(const std::string &strUserName, const CloudConnRecord &stConn)
{
    CVudAdaice *pDevice = CVudAdaice::CreateDevice(static_cast<int32_t>(m_udwDevType), 0);
    if (pDevice == nullptr) {
        return nullptr;
    }
    pDevice->setCloudDevFlag(m_hCloud);
    DevLoginInfo stLogin;
    pDevice->getLoginInfo(stLogin);
    stLogin.m_strDevIP = fieldText(stConn.szLoginIP);
    stLogin.m_udwPort = stConn.udwHttpPort;
    stLogin.m_udwRTSPPort = stConn.udwRtspPort;
    stLogin.m_strUserName = strUserName;
    stLogin.m_strPassword = m_strPassword;
    stLogin.m_dwLoginMode = static_cast<int32_t>(m_udwDevType);
    stLogin.m_udwConnMode = connModeOfNetworkMode(m_udwNetworkMode);

    if (m_bDynamicPasswd == 1) {
        std::string strPublicIP = fieldText(m_stNatInfo.szPublicIP);
        if (!applyDynamicPasswd(pDevice, strPublicIP.c_str(), stLogin.m_strPassword)) {
            destroyDevice(pDevice);
            m_udwResultCode.store(static_cast<uint32_t>(-1));
            return nullptr;
        }
    }

    uint32_t udwRet = pDevice->login(stLogin, 0, nullptr);
    if (udwRet == 0) {
        return pDevice;
    }
    KLOG_ERR("login thread delete, Mode=%d", static_cast<int32_t>(m_udwNetworkMode));
    destroyDevice(pDevice);
    m_udwResultCode.store(udwRet);
    return nullptr;
}

CVudAdaice *CP2PLoginThread::loginDevice()
{
    CloudConnRecord stConn{};
    uint32_t udwConn = SKYRELAY_Connect(m_hCloud, m_strDevName.c_str(), m_udwNetworkMode, m_udwLookup1,
                                        m_udwConnectMode, &m_stNatInfo, &stConn);
    if (udwConn == 0) {
        KLOG_ERR("SKYRELAY_Connect Fail, Mode : %d", static_cast<int32_t>(m_udwNetworkMode));
        m_udwResultCode.store(static_cast<uint32_t>(mapCloudError(SKYRELAY_GetLastError())));
        return nullptr;
    }
    KLOG_INF("SKYRELAY_Connect success, Mode : %d", static_cast<int32_t>(m_udwNetworkMode));

    std::string strUser = connectionUser();
    CVudAdaice *pDevice = loginDevice(strUser, stConn);
    if (pDevice == nullptr) {
        SKYRELAY_Disconnect(udwConn);
        return nullptr;
    }
    std::string strDevIP = fieldText(stConn.szDevIP);
    pDevice->setDevIPAddr(strDevIP.c_str());
    if (m_bCallerCredentials == 0) {
        pDevice->setCloudLoginInfo(fieldText(m_stNatInfo.szSerialNum).c_str(),
                                   fieldText(m_stNatInfo.szDynPwdType).c_str(),
                                   fieldText(m_stNatInfo.szDynPwdKey).c_str());
        pDevice->setOnlineFlag(1);
    }
    pDevice->setP2PParam(udwConn);
    saveCloudDevConnRecord(pDevice, strUser, stConn.udwNetworkMode, m_stNatInfo, stConn);
    pDevice->setCloudDevConnMode(stConn.udwNetworkMode);
    return pDevice;
}

int32_t CP2PLoginThread::loginDeviceByWlan(CVudAdaice *&pDeviceOut)
{
    char szOwnIP[32] = {};
    uint32_t udwOwnPort = 0;
    std::string strStunIP = fieldText(m_stNatInfo.szStunIP);
    if (SKYRELAY_GetNatIPAddr(m_hCloud, strStunIP.c_str(), 0, szOwnIP, &udwOwnPort) != 1) {
        KLOG_ERR("GetNatIP fail,device user name : %s", m_strDevName.c_str());
        return static_cast<int32_t>(KORVAL_E_CONNECT_FAILED);
    }
    szOwnIP[sizeof(szOwnIP) - 1] = '\0';

    CloudConnRecord stConn{};
    copyField(stConn.szLoginIP, fieldText(m_stNatInfo.szLocalIP), 15);
    stConn.udwNetworkMode = m_udwNetworkMode;
    CVudAdaice *pDevice = CVudAdaice::CreateDevice(static_cast<int32_t>(m_udwDevType), 0);
    if (pDevice == nullptr) {
        return -1;
    }
    int32_t dwRet = -1;
    const std::string strNatUser = fieldText(m_stNatInfo.szUserName);

    // One login over a direct road; true when the device took it.
    auto tryLogin = [&](const std::string &strAddr, uint32_t udwHttpPort, uint32_t udwRtspPort,
                        const char *pszDynIP) -> bool {
        SecretText strPassword = m_strPassword;
        if (m_bDynamicPasswd == 1 && !applyDynamicPasswd(pDevice, pszDynIP, strPassword)) {
            dwRet = -1;
            return false;
        }
        DevLoginInfo stLogin;
        pDevice->getLoginInfo(stLogin);
        stLogin.m_strDevIP = strAddr;
        stLogin.m_udwPort = udwHttpPort;
        stLogin.m_udwRTSPPort = udwRtspPort;
        stLogin.m_dwLoginMode = static_cast<int32_t>(m_udwDevType);
        stLogin.m_strUserName = m_bCallerCredentials == 1 ? m_strUserName : strNatUser;
        stLogin.m_strPassword = strPassword;
        uint32_t udwRet = pDevice->login(stLogin, 0, nullptr);
        if (udwRet != 0) {
            dwRet = static_cast<int32_t>(udwRet);
            return false;
        }
        stConn.udwHttpPort = udwHttpPort;
        stConn.udwRtspPort = udwRtspPort;
        copyField(stConn.szLoginIP, strAddr, 15);
        pDevice->setCloudDevFlag(m_hCloud);
        pDeviceOut = pDevice;
        saveCloudDevConnRecord(pDevice, strNatUser, m_udwNetworkMode, m_stNatInfo, stConn);
        return true;
    };

    const std::string strPublicIP = fieldText(m_stNatInfo.szPublicIP);
    if (std::strncmp(szOwnIP, m_stNatInfo.szPublicIP, sizeof(m_stNatInfo.szPublicIP)) == 0) {
        pDevice->setWlanLoginParam(m_stNatInfo.udwLocalHttpPort, m_stNatInfo.udwLocalRtspPort);
        if (m_bDynamicPasswd == 1 && dynInputsMissing(m_stNatInfo)) {
            destroyDevice(pDevice);
            return -1;
        }
        if (tryLogin(fieldText(m_stNatInfo.szLocalIP), m_stNatInfo.udwLocalHttpPort, m_stNatInfo.udwLocalRtspPort,
                     szOwnIP)) {
            return 0;
        }
    }

    if (m_stNatInfo.udwMappedHttpPort == 0) {
        destroyDevice(pDevice);
        return dwRet;
    }
    if (tryLogin(strPublicIP, m_stNatInfo.udwMappedHttpPort, m_stNatInfo.udwMappedRtspPort, szOwnIP)) {
        return 0;
    }
    destroyDevice(pDevice);
    return dwRet;
}

void CP2PLoginThread::saveCloudDevConnRecord(CVudAdaice *pDevice, const std::string &strUserName,
                                             uint32_t udwNetworkMode, const CloudNatRecord &stNat,
                                             const CloudConnRecord &stConn)
{
    if (s_pSingleObj == nullptr) {
        return;
    }
    CloudDevConnRecord stRecord;
    stRecord.strDevName = m_strDevName;
    stRecord.strUserName = strUserName;
    stRecord.udwNetworkMode = udwNetworkMode;
    stRecord.pUserID = pDevice;
    stRecord.stNatInfo = stNat;
    stRecord.stConnInfo = stConn;
    s_pSingleObj->saveCloudDevConnRecord(m_hCloud, stRecord);
}

CVudAdaice *CP2PLoginThread::takeSession()
{
    if (IsRunning()) {
        return nullptr;
    }
    CVudAdaice *pDevice = m_pSession;
    m_pSession = nullptr;
    return pDevice;
}

void CP2PLoginThread::stopAndWait()
{
    m_bStop.store(true);
    WaitEnded();
    m_bStop.store(false);
}

void CP2PLoginThread::reportLateSession(CVudAdaice *pDevice, uint32_t udwConn,
                                        KORVAL_CLOUD_DEV_LOGIN_CALLBACK pfnCallBack, void *pUserData)
{
    pDevice->setP2PParam(udwConn);
    s_pSingleObj->addDevice(pDevice);
    pDevice->setCloudLoginParam(fieldText(m_stNatInfo.szUserName));
    s_pSingleObj->addKeepAliveDevice(pDevice);

    DevLoginInfo stLogin;
    pDevice->getLoginInfo(stLogin);
    CloudDevLoginReport stReport;
    std::memset(&stReport, 0, sizeof(stReport));
    stReport.lpUserID = pDevice;
    copyField(stReport.szDevUserName, m_strDevName);
    copyField(stReport.szDevIP, stLogin.m_strDevIP);
    stReport.udwDevPort = stLogin.m_udwPort;
    pfnCallBack(m_bCallerCredentials == 1 ? nullptr : reinterpret_cast<void *>(m_hCloud), &stReport, pUserData);
    if (m_bCallerCredentials == 1) {
        KLOG_INF("SN CVudAdaLoginThread, Login device report end, mode : %d, Dev:%s",
                 static_cast<int32_t>(m_udwNetworkMode), m_strDevName.c_str());
    } else {
        KLOG_INF("CVudAdaLoginThread, Login device report end, mode : %d, Dev:%s",
                 static_cast<int32_t>(m_udwNetworkMode), m_strDevName.c_str());
    }
}

bool CP2PLoginThread::handOver(CVudAdaice *pDevice, uint32_t udwConn, const CloudConnRecord &stConn,
                               const std::string &strUser)
{
    RWLockWriteGuard guard(*m_pWorkerLock);
    if (*m_pSessionTaken == 0 && !m_bStop.load()) {
        if (m_bCallerCredentials == 0) {
            pDevice->setCloudLoginInfo(fieldText(m_stNatInfo.szSerialNum).c_str(),
                                       fieldText(m_stNatInfo.szDynPwdType).c_str(),
                                       fieldText(m_stNatInfo.szDynPwdKey).c_str());
            pDevice->setOnlineFlag(1);
        }
        pDevice->setP2PParam(udwConn);
        *m_pSessionTaken = 1;
        saveCloudDevConnRecord(pDevice, strUser, stConn.udwNetworkMode, m_stNatInfo, stConn);
        if (m_bCallerCredentials == 1) {
            KLOG_INF("CVudAdaLoginThread, Login device success, network mode : %d",
                     static_cast<int32_t>(stConn.udwNetworkMode));
        } else {
            KLOG_INF("CVudAdaLoginThread, Login device success, mode : %d, Dev:%s",
                     static_cast<int32_t>(m_udwNetworkMode), m_strDevName.c_str());
        }
        return true;
    }
    // Late: the race is decided (or the login has given up on its workers).
    KORVAL_CLOUD_DEV_LOGIN_CALLBACK pfnCallBack = nullptr;
    void *pUserData = nullptr;
    if (s_pSingleObj != nullptr) {
        // The function first: the export stores its user data before it.
        pfnCallBack =
            reinterpret_cast<KORVAL_CLOUD_DEV_LOGIN_CALLBACK>(s_pSingleObj->m_pfnCloudDevLoginCallBack.load());
        pUserData = s_pSingleObj->m_pCloudDevLoginUserData.load();
    }
    if (!m_bStop.load() && stConn.udwNetworkMode == kNetworkModeP2P5 && pfnCallBack != nullptr) {
        reportLateSession(pDevice, udwConn, pfnCallBack, pUserData);
        return false;
    }
    SKYRELAY_Disconnect(udwConn);
    KV_DELETE_OBJECT(pDevice);
    return false;
}

int32_t CP2PLoginThread::Thread()
{
    m_pSession = nullptr;
    if (isOffline(m_stNatInfo)) {
        KLOG_ERR("CVudAdaLoginThread, DevUserName=%s, szDevStatus=%s", m_strDevName.c_str(),
                 fieldText(m_stNatInfo.szOnlineStatus).c_str());
        m_udwResultCode.store(kErrDeviceOffline);
        return 0;
    }
    if (m_pWorkerLock == nullptr || m_pSessionTaken == nullptr) {
        m_udwResultCode.store(KORVAL_E_NULL_OBJECT);
        return 0;
    }
    CloudConnRecord stConn{};
    uint32_t udwConn = SKYRELAY_Connect(m_hCloud, m_strDevName.c_str(), m_udwNetworkMode, m_udwLookup1,
                                        m_udwConnectMode, &m_stNatInfo, &stConn);
    if (udwConn == 0) {
        KLOG_ERR("SKYRELAY_Connect Fail, Mode : %d", static_cast<int32_t>(m_udwNetworkMode));
        m_udwResultCode.store(KORVAL_E_CONNECT_FAILED);
        return 0;
    }
    if (m_bStop.load()) {
        SKYRELAY_Disconnect(udwConn);
        m_udwResultCode.store(KORVAL_E_TIMEOUT);
        return 0;
    }
    std::string strUser = connectionUser();
    CVudAdaice *pDevice = loginDevice(strUser, stConn);
    if (pDevice == nullptr) {
        SKYRELAY_Disconnect(udwConn);
        return 0;
    }
    if (handOver(pDevice, udwConn, stConn, strUser)) {
        m_pSession = pDevice;
        return 1;
    }
    return 0;
}

}  // namespace ns_Velkit
