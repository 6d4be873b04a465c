// Login and logout.
#include <cstdint>
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"
#include "src/api/media/media_road.h"
#include "src/api/core/login_road.h"
#include "src/core/sdk_services.h"
#include "src/core/sigleObject.h"
#include "src/media/NetMedia.h"

using namespace ns_Velkit;

namespace ns_Velkit {

namespace {

constexpr uint32_t kDevTypeDecoder = 201;
constexpr uint32_t kDevTypeMediaController = 202;
constexpr uint32_t kDevTypePlatform = 501;
constexpr uint32_t kAlarmInputListBytes = 4 + 4096;

// A login asks for a session of one protocol: a session of the other one to
// the same device and user is not it.
struct LoginKey {
    int32_t dwProtocol;
    const char *pszDevIP;
    uint32_t udwPort;
    const char *pszUserName;
    const char *pszPassword;
};

// The first registered session of the same login, with a reference.
// Devices that the P2P login marked (online flag) are skipped when
// bSkipMarked.
CVudAdaice *findSameLogin(const LoginKey &key, bool bSkipMarked)
{
    CVudAdaice *pFound = s_pSingleObj->findDeviceByLogin(key.dwProtocol, key.pszDevIP, key.udwPort, key.pszUserName,
                                                         key.pszPassword, bSkipMarked);
    if (pFound != nullptr) {
        KLOG_INF("The device is exist, userID : %p", static_cast<void *>(pFound));
    }
    return pFound;
}

// The key texts and mode the fetch wrote into the stack record go into the
// device's own record.
void keepRSAKey(CVudAdaice *pDevice, const DevLoginInfo &stStack)
{
    DevLoginInfo stDevice;
    pDevice->getLoginInfo(stDevice);
    stDevice.m_strRSAPublicKeyE = stStack.m_strRSAPublicKeyE;
    stDevice.m_strRSAPublicKeyN = stStack.m_strRSAPublicKeyN;
    stDevice.m_enAuthMode = stStack.m_enAuthMode;
    pDevice->setLoginInfo(stDevice);
}

// Keep-alive first, then the registry: no export can reach the session
// before it is complete. Answers the session to hand out: the device, or a
// session of the same login that another thread registered meanwhile (the
// device is then logged out and released), or null when the registry
// refuses the device.
CVudAdaice *registerSession(CVudAdaice *pDevice, bool bSkipMarked)
{
    s_pSingleObj->addKeepAliveDevice(pDevice);
    CVudAdaice *pRegistered = s_pSingleObj->addDeviceOnce(pDevice, bSkipMarked);
    if (pRegistered == pDevice) {
        return pDevice;
    }
    s_pSingleObj->removeKeepAliveDevice(pDevice);
    pDevice->logout();
    pDevice->ReleaseRef();
    if (pRegistered != nullptr) {
        KLOG_INF("The device is exist, userID : %p", static_cast<void *>(pRegistered));
        s_pSingleObj->releaseRef(pRegistered);
    }
    return pRegistered;
}

std::string boundedText(const char *pszField, size_t udwCapacity)
{
    return std::string(pszField, strnlen(pszField, udwCapacity));
}

struct RoadTexts {
    const char *pszLoginFail;
    int32_t dwRSAFailLevel;
};

CVudAdaice *loginRoad(const LoginKey &key, int32_t dwLoginMode, uint32_t udwChnInfoFlag, DeviceInfo *pstDevInfo,
                      const RoadTexts &texts, int32_t *pdwError)
{
    CVudAdaice *pExisting = findSameLogin(key, true);
    if (pExisting != nullptr) {
        if (pstDevInfo != nullptr) {
            fillDeviceInfo(pExisting, pstDevInfo);
        }
        s_pSingleObj->releaseRef(pExisting);
        return pExisting;
    }

    CVudAdaice *pDevice = CVudAdaice::CreateDevice(key.dwProtocol, 0);
    if (pDevice == nullptr) {
        return nullptr;
    }
    DevLoginInfo stLoginInfo;
    stLoginInfo.m_strDevIP = key.pszDevIP;
    stLoginInfo.m_udwPort = key.udwPort;
    stLoginInfo.m_strUserName = key.pszUserName;
    stLoginInfo.m_strPassword = key.pszPassword;
    stLoginInfo.m_dwLoginMode = dwLoginMode;

    uint32_t udwRet = pDevice->login(stLoginInfo, udwChnInfoFlag, nullptr);
    if (udwRet != 0) {
        KLOG_ERR(texts.pszLoginFail, static_cast<int>(udwRet), key.pszDevIP, static_cast<int>(key.udwPort));
        pDevice->ReleaseRef();
        *pdwError = static_cast<int32_t>(udwRet);
        return nullptr;
    }
    udwRet = pDevice->getRSAPublicKey(stLoginInfo);
    if (udwRet != 0) {
        KLOG(texts.dwRSAFailLevel, "getRSAPublicKey fail, retcode : %d , IP : %s, port : %d", static_cast<int>(udwRet),
             key.pszDevIP, static_cast<int>(key.udwPort));
    } else {
        keepRSAKey(pDevice, stLoginInfo);
    }
    if (pstDevInfo != nullptr) {
        fillDeviceInfo(pDevice, pstDevInfo);
    }
    return registerSession(pDevice, true);
}

}  // namespace

uint32_t sessionChannelCount(CVudAdaice &dev, uint32_t udwDevType)
{
    if (dev.keepsChannelLists() == 0) {
        return 0;
    }
    bool bSecondList = udwDevType == kDevTypeDecoder || udwDevType == kDevTypeMediaController;
    return bSecondList ? dev.getChnListSize2() : dev.getChnListSize();
}

uint32_t fillDeviceInfo(CVudAdaice *pDevice, DeviceInfo *pstDevInfo)
{
    DevLoginInfo stInfo;
    pDevice->getLoginInfo(stInfo);
    pstDevInfo->udwDevType = stInfo.m_udwDevType;
    pstDevInfo->udwChnNum = sessionChannelCount(*pDevice, stInfo.m_udwDevType);

    // Room for every entry the device may report; only the counts are kept.
    alignas(4) uint8_t abList[kAlarmInputListBytes];
    uint32_t udwCount = 0;
    memset(abList, 0, sizeof(abList));
    if (pDevice->getAlarmInputCfg(0, abList) == 0) {
        memcpy(&udwCount, abList, sizeof(udwCount));
        pstDevInfo->uwAlarmInNum = static_cast<uint16_t>(udwCount);
    } else {
        pstDevInfo->uwAlarmInNum = 0;
    }
    AlarmOutputCfgList stOutputs;
    memset(&stOutputs, 0, sizeof(stOutputs));
    if (pDevice->getAlarmOutputCfg(0, &stOutputs) == 0) {
        pstDevInfo->uwAlarmOutNum = static_cast<uint16_t>(stOutputs.udwNum);
    } else {
        pstDevInfo->uwAlarmOutNum = 0;
    }
    return 0;
}

CVudAdaice *_login_(const char *pszDevIP, uint16_t uwDevPort, const char *pszUserName, const char *pszPassword,
                    int32_t dwLoginMode, DeviceInfo *pstDevInfo, int32_t *pdwError)
{
    LoginKey key{kProtocolOnvif, pszDevIP, uwDevPort, pszUserName, pszPassword};
    return loginRoad(key, dwLoginMode, 0, pstDevInfo,
                     RoadTexts{"_login_ fail, retcode : %d , IP : %s, port : %d", LOG_LEVEL_WAR}, pdwError);
}

CVudAdaice *_login_V2(const char *pszDevIP, uint32_t udwDevPort, const char *pszUserName, const char *pszPassword,
                      int32_t dwLoginMode, int32_t *pdwError)
{
    LoginKey key{kProtocolOnvif, pszDevIP, udwDevPort, pszUserName, pszPassword};
    return loginRoad(key, dwLoginMode, 1, nullptr,
                     RoadTexts{"loginV2 fail, retcode : %d , IP : %s, port : %d", LOG_LEVEL_ERR}, pdwError);
}

}  // namespace ns_Velkit

namespace {

LPVOID loginExport(const ExportSite &site, const CHAR *pszDevIP, UINT16 wDevPort, const CHAR *pszUserName,
                   const CHAR *pszPassword, DeviceInfo *pstDevInfo, int32_t dwLoginMode, const char *pszEmptyUserText)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG(pszDevIP), KV_ARG(pszUserName), KV_ARG(pszPassword), KV_ARG(pstDevInfo)}) ||
        !checkArgs(site, {KV_ARG_IF(pszUserName[0] != '\0', pszEmptyUserText, pszUserName),
                          loginUserArg(pszUserName, SIZE_MAX, "pszUserName")})) {
        return nullptr;
    }
    int32_t dwError = -1;
    CVudAdaice *pDevice = _login_(pszDevIP, wDevPort, pszUserName, pszPassword, dwLoginMode, pstDevInfo, &dwError);
    if (pDevice == nullptr) {
        logAt(site, LOG_LEVEL_ERR, "Login fail,IP : %s", pszDevIP);
        storeLastError(static_cast<uint32_t>(dwError));
        return nullptr;
    }
    logAt(site, LOG_LEVEL_INF, "Login succeed, IP : %s, userID : %p", pszDevIP, static_cast<void *>(pDevice));
    return pDevice;
}

}  // namespace

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_Login(const CHAR *pszDevIP, UINT16 wDevPort, const CHAR *pszUserName,
                                              const CHAR *pszPassword, DeviceInfo *pstDevInfo)
{
    return loginExport(KV_SITE, pszDevIP, wDevPort, pszUserName, pszPassword, pstDevInfo, 1,
                       "Invalid param, pszUserName : %s");
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_Login_All(const CHAR *pszDevIP, UINT16 wDevPort, const CHAR *pszUserName,
                                                  const CHAR *pszPassword, DeviceInfo *pstDevInfo)
{
    return loginExport(KV_SITE, pszDevIP, wDevPort, pszUserName, pszPassword, pstDevInfo, -1,
                       "KORVAL_Login_All. Invalid param, pszUserName : %s");
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_Login_V30(const DeviceLoginRecord *pstLoginInfo,
                                                  LoginLockInfo *pstLoginLockInfo)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(pstLoginInfo), KV_ARG(pstLoginLockInfo)}) ||
        !checkArgs(KV_SITE, {loginUserArg(pstLoginInfo->szUserName, sizeof(pstLoginInfo->szUserName),
                                          "szUserName")})) {
        return nullptr;
    }
    // The caller's texts are read inside their fields, terminated or not;
    // the password's one copy is the record's store, wiped when it goes.
    std::string strDevIP = boundedText(pstLoginInfo->szDevIP, sizeof(pstLoginInfo->szDevIP));
    std::string strUserName = boundedText(pstLoginInfo->szUserName, sizeof(pstLoginInfo->szUserName));
    const SecretText strPassword(pstLoginInfo->szPassword,
                                 strnlen(pstLoginInfo->szPassword, sizeof(pstLoginInfo->szPassword)));
    uint32_t udwPort = pstLoginInfo->udwDevPort;

    LoginKey key{static_cast<int32_t>(pstLoginInfo->udwProtocol), strDevIP.c_str(), udwPort, strUserName.c_str(),
                 strPassword.c_str()};
    CVudAdaice *pExisting = findSameLogin(key, false);
    if (pExisting != nullptr) {
        s_pSingleObj->releaseRef(pExisting);
        return pExisting;
    }

    DevLoginInfo stLoginInfo;
    stLoginInfo.m_strDevIP = strDevIP;
    stLoginInfo.m_udwPort = udwPort;
    stLoginInfo.m_strUserName = strUserName;
    stLoginInfo.m_strPassword = strPassword;
    stLoginInfo.m_dwLoginMode = static_cast<int32_t>(pstLoginInfo->udwProtocol);
    stLoginInfo.m_udwDevType = pstLoginInfo->udwDevType;

    CVudAdaice *pDevice = CVudAdaice::CreateDevice(static_cast<int32_t>(pstLoginInfo->udwProtocol),
                                                   static_cast<int32_t>(pstLoginInfo->udwDevType));
    if (pDevice == nullptr) {
        return nullptr;
    }
    uint32_t udwRet = pDevice->login(stLoginInfo, 1, pstLoginLockInfo);
    if (udwRet != 0) {
        KLOG_ERR("Fail, retcode : %d, IP : %s, port : %d", static_cast<int>(udwRet), strDevIP.c_str(),
                 static_cast<int>(udwPort));
        pDevice->ReleaseRef();
        storeLastError(udwRet);
        return nullptr;
    }
    if (pDevice->getRSAPublicKey(stLoginInfo) == 0) {
        keepRSAKey(pDevice, stLoginInfo);
    }
    CVudAdaice *pRegistered = registerSession(pDevice, false);
    if (pRegistered == nullptr) {
        storeLastError(KORVAL_E_NULL_OBJECT);
        return nullptr;
    }
    if (pRegistered != pDevice) {
        return pRegistered;  // the same login finished first on another thread
    }
    KLOG_INF("Succeed, IP : %s, port : %d, userID : %p", strDevIP.c_str(), static_cast<int>(udwPort),
             static_cast<void *>(pDevice));

    if (pstLoginInfo->udwDevType == kDevTypePlatform) {
        RWLockWriteGuard guard(s_pSingleObj->m_lockRSAKey);
        if (pDevice->generateRSAKey(&s_pSingleObj->m_stSDKRSAKey) != 0) {
            KLOG_WAR("Generate RSAKey fail");
        }
    }
    return pDevice;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_Logout(LPVOID lpUserID)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpUserID)})) {
        return FALSE;
    }
    KLOG_INF("start logout device userID : %p", lpUserID);

    // A cloud account handle ends the account's cloud login and nothing else.
    if (s_pSingleObj->eraseCloudLogin(lpUserID, [lpUserID](void *lpCloudHandle) {
            cloudLogoutSessions(lpCloudHandle);
            cloudLogout(lpUserID);
        })) {
        return TRUE;
    }

    // First whatever could still reach the device by itself.
    CVudAdaice *pKey = static_cast<CVudAdaice *>(lpUserID);  // compared, never used before the lookup
    s_pSingleObj->removeKeepAliveDevice(pKey);
    s_pSingleObj->removeSubScribeDevice(pKey);

    // The device leaves the registry before its play sessions are taken: an
    // export that opens one meanwhile either registered it in time to be
    // taken here, or finds the device gone when its open ends and closes the
    // session itself (media_road.h).
    CVudAdaice *pDevice = s_pSingleObj->eraseDevice(lpUserID);
    closeMediaOfDevice(lpUserID);
    if (pDevice == nullptr) {
        KLOG_ERR("Not find the device userID : %p", lpUserID);
        storeLastError(KORVAL_E_DEVICE_NOT_FOUND);
        return FALSE;
    }
    // From here no export finds the device; calls that hold it finish on
    // their own reference.
    s_pSingleObj->removeFindHandlesOfDevice(pDevice);
    pDevice->clearQueryMap();
    uint32_t udwP2PConn = pDevice->getLogoutState();
    pDevice->logout();
    cloudDisconnect(udwP2PConn);
    KLOG_INF("Login out succeed, userID : %p", lpUserID);
    s_pSingleObj->releaseRef(pDevice);
    return TRUE;
}
