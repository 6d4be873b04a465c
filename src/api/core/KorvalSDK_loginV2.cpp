// KORVAL_LoginV2: one export, five ways to a device session. Modes 0 and 2
// reach the device by address; modes 1, 3 and 4 through the cloud account,
// with the work done by a login manager that outlives the call when its
// login succeeds.
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"
#include "src/api/core/login_road.h"
#include "src/core/login_manager.h"

using namespace ns_Velkit;

namespace {

enum LoginV2Mode : UINT32 {
    kModeLocal = 0,
    kModeDynamicPasswd = 1,
    kModeLocalAll = 2,
    kModeCloudDevice = 3,
    kModeRegisterCode = 4,
};

template <size_t N>
std::string fieldText(const CHAR (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// A password field: its one copy is a wiped store.
template <size_t N>
SecretText secretField(const CHAR (&field)[N])
{
    return SecretText(field, strnlen(field, N));
}

template <size_t N>
void copyField(CHAR (&field)[N], const std::string &text)
{
    size_t len = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), len);
    field[len] = '\0';
}

// The session as it ended up: type, channels, address and port.
void writeBack(CVudAdaice *pDevice, LoginInfoV2 &stInfo, bool bSerial)
{
    DevLoginInfo stLogin;
    pDevice->getLoginInfo(stLogin);
    stInfo.udwDevType = stLogin.m_udwDevType;
    stInfo.udwChannelNum = sessionChannelCount(*pDevice, stLogin.m_udwDevType);
    copyField(stInfo.szDevIP, stLogin.m_strDevIP);
    if (bSerial) {
        std::string strSerial;
        pDevice->getLoginV2Info(strSerial);
        copyField(stInfo.DeviceSN, strSerial);
    }
    stInfo.udwDevPort = stLogin.m_udwPort;
}

LPVOID loginLocal(const ExportSite &site, LoginInfoV2 &stInfo)
{
    const bool bAll = stInfo.udwLoginMode == kModeLocalAll;
    const int32_t dwLoginMode = bAll ? -1 : 1;
    bool bOk = bAll ? checkArgs(site, {KV_ARG_IF(stInfo.szDevIP[0] != '\0', "Invalid param, pszDevIP : %p",
                                                 static_cast<void *>(stInfo.szDevIP)),
                                       KV_ARG_IF(stInfo.szUserName[0] != '\0', "Invalid param, pszUserName : %p",
                                                 static_cast<void *>(stInfo.szUserName)),
                                       loginUserArg(stInfo.szUserName, sizeof(stInfo.szUserName), "pszUserName"),
                                       KV_ARG_IF(stInfo.szPassword[0] != '\0', "Invalid param, pszPassword : %p",
                                                 static_cast<void *>(stInfo.szPassword))})
                    : checkArgs(site, {KV_ARG_IF(stInfo.szDevIP[0] != '\0', "Invalid param, szDevIP : %s",
                                                 fieldText(stInfo.szDevIP).c_str()),
                                       KV_ARG_IF(stInfo.szUserName[0] != '\0', "Invalid param, szUserName : %s",
                                                 fieldText(stInfo.szUserName).c_str()),
                                       loginUserArg(stInfo.szUserName, sizeof(stInfo.szUserName), "szUserName"),
                                       // Read only when empty: the password is never copied.
                                       KV_ARG_IF(stInfo.szPassword[0] != '\0', "Invalid param, szPassword : %s",
                                                 stInfo.szPassword)});
    if (!bOk) {
        return nullptr;
    }
    const std::string strIP = fieldText(stInfo.szDevIP);
    int32_t dwError = -1;
    CVudAdaice *pDevice = _login_V2(strIP.c_str(), stInfo.udwDevPort, fieldText(stInfo.szUserName).c_str(),
                                    secretField(stInfo.szPassword).c_str(), dwLoginMode, &dwError);
    if (pDevice == nullptr) {
        if (bAll) {
            logAt(site, LOG_LEVEL_ERR, "_login_V2 fail,IP : %s ,Mode : %d", strIP.c_str(), dwLoginMode);
        } else {
            stInfo.udwReserved1 = 0;
            stInfo.udwReserved2 = 0;
            logAt(site, LOG_LEVEL_ERR, "_login_V2 fail,IP : %s ,Mode : %d ", strIP.c_str(), dwLoginMode);
        }
        storeLastError(static_cast<uint32_t>(dwError));
        return nullptr;
    }
    writeBack(pDevice, stInfo, false);
    if (bAll) {
        logAt(site, LOG_LEVEL_INF, "_login_V2 succeed, IP : %s, userID : %p ,Mode : %d ", strIP.c_str(),
              static_cast<void *>(pDevice), dwLoginMode);
    } else {
        logAt(site, LOG_LEVEL_INF, "_login_V2 succeed, IP : %s, userID : %p , Mode : %d ", strIP.c_str(),
              static_cast<void *>(pDevice), dwLoginMode);
    }
    return pDevice;
}

LPVOID loginCloud(const ExportSite &site, LoginInfoV2 &stInfo)
{
    const UINT32 udwMode = stInfo.udwLoginMode;
    const bool bRegCode = udwMode == kModeRegisterCode;
    if (bRegCode) {
        if (!checkArgs(site, {KV_ARG_IF(stInfo.RegisterCode[0] != '\0', "Invalid param, RegisterCode : %p",
                                        static_cast<void *>(stInfo.RegisterCode)),
                              KV_ARG_IF(stInfo.szUserName[0] != '\0', "Invalid param, szUserName : %p",
                                        static_cast<void *>(stInfo.szUserName)),
                              loginUserArg(stInfo.szUserName, sizeof(stInfo.szUserName), "szUserName"),
                              KV_ARG_IF(stInfo.szPassword[0] != '\0', "Invalid param, szPassword : %p",
                                        static_cast<void *>(stInfo.szPassword))})) {
            return nullptr;
        }
    }
    if (!checkArgs(site, {KV_ARG_TEXT(stInfo.lpUserID, "Invalid param, lpUserID : %p"),
                          KV_ARG_TEXT(stInfo.pstCloudInfo, "Invalid param, pstCloudInfo : %p")})) {
        return nullptr;
    }
    const CloudInfo &stCloud = *stInfo.pstCloudInfo;
    const std::string strDevName = fieldText(stCloud.szDevUserName);
    const SkyrelayHandle hCloud = reinterpret_cast<SkyrelayHandle>(stInfo.lpUserID);

    CLoginManager *pManager = KV_NEW(CLoginManager);
    if (pManager == nullptr) {
        storeLastError(KORVAL_E_NULL_OBJECT);
        return nullptr;
    }
    std::string strSerial;
    if (bRegCode) {
        pManager->setRegCodeLoginParam(hCloud, fieldText(stInfo.RegisterCode), fieldText(stInfo.szUserName),
                                       secretField(stInfo.szPassword), stCloud.udwConnectMode, stCloud.udwDevType);
    } else {
        pManager->setDevLoginParam(hCloud, strDevName, secretField(stCloud.szDevPassword),
                                   udwMode == kModeDynamicPasswd ? 1 : 0, stCloud.udwConnectMode,
                                   stInfo.udwLookupParam1, stCloud.udwDevType);
        pManager->setWorkerParam(stInfo.udwLookupParam2);
    }

    CVudAdaice *pDevice = pManager->login(kLoginSourceMultiMode);
    if (pDevice == nullptr) {
        if (bRegCode) {
            logAt(site, LOG_LEVEL_ERR, "Login cloud device failed, lpUserID : %p, DeviceSN : %s", stInfo.lpUserID,
                  fieldText(stInfo.DeviceSN).c_str());
        } else if (udwMode == kModeDynamicPasswd) {
            logAt(site, LOG_LEVEL_ERR, "login by dynamic failed, user id : %p, Device user name : %s",
                  static_cast<void *>(pDevice), strDevName.c_str());
        } else {
            logAt(site, LOG_LEVEL_ERR, "login cloud device failed, user id : %p, Device user name : %s",
                  static_cast<void *>(pDevice), strDevName.c_str());
        }
        storeLastError(pManager->getLastError());
        releaseFailedLoginMgr(pManager);
        return nullptr;
    }

    s_pSingleObj->addLoginMgr(pManager);
    s_pSingleObj->addDevice(pDevice);
    writeBack(pDevice, stInfo, bRegCode);
    pDevice->setCloudLoginParam(strDevName);
    s_pSingleObj->addKeepAliveDevice(pDevice);
    if (bRegCode) {
        logAt(site, LOG_LEVEL_INF, "Login cloud device succeed, lpUserID : %p, DeviceSN : %s, lpDevHandler=%p",
              stInfo.lpUserID, fieldText(stInfo.DeviceSN).c_str(), static_cast<void *>(pDevice));
    } else if (udwMode == kModeDynamicPasswd) {
        logAt(site, LOG_LEVEL_INF, "login by dynamic succeed, userID : %p, device username : %s",
              static_cast<void *>(pDevice), strDevName.c_str());
    } else {
        logAt(site, LOG_LEVEL_INF, "Login cloud device succeed, userID : %p, device username : %s",
              static_cast<void *>(pDevice), strDevName.c_str());
    }
    return pDevice;
}

}  // namespace

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_LoginV2(LoginInfoV2 *pstLoginInfo)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(pstLoginInfo)})) {
        return nullptr;
    }
    switch (pstLoginInfo->udwLoginMode) {
    case kModeLocal:
    case kModeLocalAll:
        return loginLocal(site, *pstLoginInfo);
    case kModeDynamicPasswd:
    case kModeCloudDevice:
    case kModeRegisterCode:
        return loginCloud(site, *pstLoginInfo);
    default:
        return nullptr;
    }
}
