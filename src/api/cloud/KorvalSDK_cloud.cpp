// Cloud accounts and their devices: the account logins, the device lists
// and their management, and the devices reached through the cloud. The
// exports are thin layers over the cloud library: they check the caller's
// arguments, hand the cloud handle on unchanged, convert the library's
// records and report its failures.
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include <cjson/cJSON.h>
#include "base/velkit_func.h"
#include "platform/cloud/skyrelay.h"
#include "src/api/cloud/cloud_export.h"
#include "src/api/core/export_frame.h"
#include "src/core/login_manager.h"
#include "src/core/p2pLogin_thread.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

namespace {
constexpr uint32_t kNoConnectionMode = 4;  // named in the log when no network mode gave a road

// ---------------------------------------------------------------- account logins

struct CloudLoginForm {
    bool bStoresError;  // the plain form stores the mapped cloud code
    bool bLogsSuccess;
};

LPVOID loginCloud(const ExportSite &site, const CloudLoginForm &form, const char *pszUrl, const char *pszUser,
                  const char *pszPassword, uint32_t udwParam1, uint32_t udwParam2, uint32_t udwParam3)
{
    CloudLoginRecord stRecord;
    std::memset(&stRecord, 0, sizeof(stRecord));
    copyCut(stRecord.szCloudSrvUrl, pszUrl);
    copyCut(stRecord.szUserName, pszUser);
    copyCut(stRecord.szPassWord, pszPassword);
    stRecord.udwParam1 = udwParam1;
    stRecord.udwParam2 = udwParam2;
    stRecord.udwParam3 = udwParam3;
    const SkyrelayHandle hCloud = SKYRELAY_Login(&stRecord);
    std::memset(stRecord.szPassWord, 0, sizeof(stRecord.szPassWord));
    if (hCloud == 0) {
        if (form.bStoresError) {
            storeCloudFailure();
            // The password never goes to the log.
            logAt(site, LOG_LEVEL_ERR, "Fail, pszCloudSrvUrl : %s, pszUserName : %s", stRecord.szCloudSrvUrl,
                  stRecord.szUserName);
        } else {
            logAt(site, LOG_LEVEL_ERR, "Login cloud fail, userID : %p", static_cast<void *>(nullptr));
        }
        return nullptr;
    }
    s_pSingleObj->addCloudLogin(handleOf(hCloud));
    if (form.bLogsSuccess) {
        logAt(site, LOG_LEVEL_INF, "Login cloud succeed, userID : %p", handleOf(hCloud));
    }
    return handleOf(hCloud);
}

// ---------------------------------------------------------------- device records

// One field of the conversion of the library's device record into the
// caller's: a text (checked against the caller's field) or a word.
struct DevFieldRow {
    size_t dst;
    size_t src;
    size_t size;          // of a text field; 0 for a word
    const char *pszWhat;  // of a text: named in the message when it does not fit
};

#define KV_DEV_TEXT(field, what) {offsetof(CloudDevInfo, field), offsetof(CloudDevRecord, field), \
                                  sizeof(CloudDevInfo::field), what}
#define KV_DEV_WORD(field) {offsetof(CloudDevInfo, field), offsetof(CloudDevRecord, field), 0, nullptr}

// In the order they are copied; a text that does not fit stops the copy.
const DevFieldRow kDevFields[] = {
    KV_DEV_TEXT(szIPAddr, "IP address"),
    KV_DEV_TEXT(szDevUserName, "device user name"),
    KV_DEV_TEXT(szDevName, "device name"),
    KV_DEV_TEXT(szDevModel, "device model"),
    KV_DEV_TEXT(szDevSN, "device serial number"),
    KV_DEV_WORD(udwInfo1),
    KV_DEV_WORD(udwInfo2),
    KV_DEV_WORD(udwInfo3),
    KV_DEV_TEXT(szInfo1, "device serial number"),
    KV_DEV_WORD(udwInfo4),
    KV_DEV_WORD(udwInfo5),
    KV_DEV_WORD(udwInfo6),
    KV_DEV_WORD(udwInfo7),
    KV_DEV_TEXT(szInfo2, "device serial number"),
    KV_DEV_WORD(udwInfo8),
    KV_DEV_WORD(udwInfo9),
};

#undef KV_DEV_TEXT
#undef KV_DEV_WORD

static_assert(sizeof(CloudDevInfo) == 1224, "CloudDevInfo layout");
static_assert(sizeof(CloudDevInfo::szInfo2) == sizeof(CloudDevRecord::szInfo2), "CloudDevInfo layout");

// Converts the library's record into the caller's; false with 12 stored
// when a text does not fit (the fields before it are written).
bool convertDevRecord(const ExportSite &site, const CloudDevRecord &stRecord, CloudDevInfo &stInfo,
                      bool bWithInfo10)
{
    const auto *pSrc = reinterpret_cast<const uint8_t *>(&stRecord);
    auto *pDst = reinterpret_cast<uint8_t *>(&stInfo);
    for (const DevFieldRow &row : kDevFields) {
        if (row.size == 0) {
            std::memcpy(pDst + row.dst, pSrc + row.src, sizeof(uint32_t));
            continue;
        }
        const char *pszText = reinterpret_cast<const char *>(pSrc + row.src);
        const size_t len = strnlen(pszText, row.size);
        if (len >= row.size) {
            logAt(site, LOG_LEVEL_ERR, "The array length of the saved %s is small, Array size : %d, IP length : %d",
                  row.pszWhat, static_cast<int32_t>(row.size), static_cast<int32_t>(len));
            storeLastError(KORVAL_E_ARRAY_TOO_SMALL);
            return false;
        }
        std::memcpy(pDst + row.dst, pszText, len + 1);
    }
    if (bWithInfo10) {
        stInfo.udwInfo10 = stRecord.udwInfo10;
    }
    return true;
}

using NextDevFn = int32_t (*)(SkyrelayListHandle, CloudDevRecord *);

BOOL findNextCloudDev(const ExportSite &site, LPVOID lpFindHandle, CloudDevInfo *pstDevInfo, NextDevFn next,
                      bool bWithInfo10)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpFindHandle), KV_ARG(pstDevInfo)})) {
        return FALSE;
    }
    CloudDevRecord stRecord;
    std::memset(&stRecord, 0, sizeof(stRecord));
    if (next(cloudOf(lpFindHandle), &stRecord) != 1) {
        storeLastError(kErrCloudListEnd);
        logAt(site, LOG_LEVEL_ERR, "Find next cloud device failed, find handle : %p", lpFindHandle);
        return FALSE;
    }
    return convertDevRecord(site, stRecord, *pstDevInfo, bWithInfo10) ? TRUE : FALSE;
}

using FindOneFn = int32_t (*)(SkyrelayHandle, const char *, CloudDevRecord *);

template <typename LogFail>
BOOL findOneCloudDev(const ExportSite &site, LPVOID lpUserID, const char *pszText, CloudDevInfo *pstDevInfo,
                     FindOneFn find, LogFail &&logFail)
{
    CloudDevRecord stRecord;
    std::memset(&stRecord, 0, sizeof(stRecord));
    if (find(cloudOf(lpUserID), pszText, &stRecord) != 1) {
        logFail(storeCloudFailure());
        return FALSE;
    }
    return convertDevRecord(site, stRecord, *pstDevInfo, false) ? TRUE : FALSE;
}

// One management call: 1 from the library, or its failure stored and logged.
template <typename LogFail>
BOOL cloudResult(int32_t dwResult, LogFail &&logFail)
{
    if (dwResult == 1) {
        return TRUE;
    }
    logFail(storeCloudFailure());
    return FALSE;
}

// ---------------------------------------------------------------- remote web address

// The connection data of the remote web page, as the JSON text it reads.
std::string remoteAccessJson(const CloudDevConnRecord &stEntry, const CloudNatRecord &stNat)
{
    auto number = [](uint32_t udwValue) { return std::to_string(static_cast<int32_t>(udwValue)); };
    cJSON *pRoot = cJSON_CreateObject();
    if (pRoot == nullptr) {
        return std::string();
    }
    cJSON_AddStringToObject(pRoot, "http", number(stEntry.stConnInfo.udwHttpPort).c_str());
    cJSON_AddStringToObject(pRoot, "ip", fieldText(stEntry.stConnInfo.szLoginIP).c_str());
    cJSON_AddStringToObject(pRoot, "live", number(stNat.udwLivePort).c_str());
    cJSON_AddStringToObject(pRoot, "rtsp", number(stEntry.stConnInfo.udwRtspPort).c_str());
    cJSON_AddStringToObject(pRoot, "sdk", number(stNat.udwSdkPort).c_str());
    char *pszText = cJSON_PrintUnformatted(pRoot);
    cJSON_Delete(pRoot);
    if (pszText == nullptr) {
        return std::string();
    }
    std::string strText(pszText);
    cJSON_free(pszText);
    return strText;
}

// A query value percent-encoded; false when it cannot be.
bool queryValue(const std::string &strValue, std::string &strEncoded)
{
    std::string strBuffer(strValue.size() * 3 + 1, '\0');
    if (COvraManager::urlEncode(static_cast<uint32_t>(strValue.size()), strValue.c_str(), &strBuffer[0],
                                static_cast<uint32_t>(strBuffer.size())) < 0) {
        return false;
    }
    strEncoded.assign(strBuffer.c_str());
    return true;
}

// The jump address of the remote web page; empty when it cannot be built.
std::string remoteAccessUrl(const CloudDevConnRecord &stEntry, const CloudNatRecord &stNat)
{
    const std::string strJson = remoteAccessJson(stEntry, stNat);
    if (strJson.empty()) {
        return std::string();
    }
    std::string strKey2(4 * ((strJson.size() + 2) / 3) + 1, '\0');
    CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>(strJson.data()), static_cast<uint32_t>(strJson.size()),
                              &strKey2[0]);
    strKey2.resize(std::strlen(strKey2.c_str()));

    std::string strUser;
    std::string strKey;
    std::string strKey2Value;
    if (!queryValue(stEntry.strUserName, strUser) || !queryValue(fieldText(stNat.szKey), strKey) ||
        !queryValue(strKey2, strKey2Value)) {
        return std::string();
    }
    const std::string strAddr = fieldText(stEntry.stConnInfo.szLoginIP);
    const std::string strHost = strAddr == "127.0.0.1" ? "localhost" : strAddr;
    return "http://" + strHost + ":" + std::to_string(static_cast<int32_t>(stEntry.stConnInfo.udwHttpPort)) +
           "/?user=" + strUser + "&Key=" + strKey + "&Key2=" + strKey2Value;
}

}  // namespace

// ---------------------------------------------------------------- cloud accounts

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_LoginCloud(const CHAR *pszCloudSrvUrl, const CHAR *pszUserName,
                                                   const CHAR *pszPassWord)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG(pszCloudSrvUrl), KV_ARG(pszUserName), KV_ARG(pszPassWord)})) {
        return nullptr;
    }
    return loginCloud(site, {true, false}, pszCloudSrvUrl, pszUserName, pszPassWord, 0, 0, 0);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_LoginCloudEx(const CHAR *pszCloudSrvUrl, const CHAR *pszUserName,
                                                     const CHAR *pszPassWord, UINT32 udwParam)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG(pszCloudSrvUrl), KV_ARG(pszUserName), KV_ARG(pszPassWord)})) {
        return nullptr;
    }
    return loginCloud(site, {false, true}, pszCloudSrvUrl, pszUserName, pszPassWord, udwParam, 0, 0);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_LoginCloud_V30(const CloudLoginInfo *pstLoginInfo)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(pstLoginInfo)})) {
        return nullptr;
    }
    // The caller's texts are read no further than their fields.
    char szUrl[64];
    char szUser[64];
    char szPassword[128];
    copyCut(szUrl, pstLoginInfo->szCloudSrvUrl);
    copyCut(szUser, pstLoginInfo->szUserName);
    copyCut(szPassword, pstLoginInfo->szPassWord);
    LPVOID lpHandle = loginCloud(site, {false, true}, szUrl, szUser, szPassword, pstLoginInfo->udwParam1,
                                 pstLoginInfo->udwParam2, pstLoginInfo->udwParam3);
    std::memset(szPassword, 0, sizeof(szPassword));
    return lpHandle;
}

// ---------------------------------------------------------------- device lists

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudDevListEx(LPVOID lpUserID)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpUserID)})) {
        return nullptr;
    }
    const SkyrelayListHandle hList = SKYRELAY_FindDevListEx(cloudOf(lpUserID));
    if (hList == 0) {
        const CloudFailure f = storeCloudFailure();
        logAt(site, LOG_LEVEL_ERR, "Find cloud device list fail, user id : %p, CloudError : %d, LastError : %d",
              lpUserID, f.dwCloudCode, f.dwLastError);
        return nullptr;
    }
    logAt(site, LOG_LEVEL_INF, "Find cloud device list success, user id : %p", lpUserID);
    return handleOf(hList);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudDevInfoEx(LPVOID lpFindHandle, CloudDevInfo *pstDevInfo)
{
    return findNextCloudDev(KV_SITE, lpFindHandle, pstDevInfo, SKYRELAY_FindNextDevInfoEx, true);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudDevListEx(LPVOID lpFindHandle)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpFindHandle)})) {
        return FALSE;
    }
    return SKYRELAY_FindCloseDevListEx(cloudOf(lpFindHandle));
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudDevList_V30(LPVOID lpUserID, const PageFindCond *pstPageFindCond)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(pstPageFindCond)})) {
        return nullptr;
    }
    static_assert(sizeof(PageFindCond) == kCloudPageCondSize, "page condition size");
    PageFindCond stCond;
    std::memcpy(&stCond, pstPageFindCond, sizeof(stCond));
    const SkyrelayListHandle hList = SKYRELAY_FindDevList_V30(cloudOf(lpUserID), &stCond);
    if (hList == 0) {
        const CloudFailure f = storeCloudFailure();
        logAt(site, LOG_LEVEL_ERR, "Find cloud device list fail, user id : %p,CloudError : %d, LastError : %d",
              lpUserID, f.dwCloudCode, f.dwLastError);
        return nullptr;
    }
    return handleOf(hList);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudDevInfo_V30(LPVOID lpFindHandle, CloudDevInfo *pstDevInfo)
{
    return findNextCloudDev(KV_SITE, lpFindHandle, pstDevInfo, SKYRELAY_FindNextDevInfo_V30, false);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudDevInfo_V30(LPVOID lpFindHandle)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpFindHandle)})) {
        return FALSE;
    }
    return SKYRELAY_FindCloseDevInfo_V30(cloudOf(lpFindHandle));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevByRegCode_V30(LPVOID lpUserID, const CHAR *pszRegisterCode,
                                                               CloudDevInfo *pstDevInfo)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(pszRegisterCode), KV_ARG(pstDevInfo)})) {
        return FALSE;
    }
    return findOneCloudDev(site, lpUserID, pszRegisterCode, pstDevInfo, SKYRELAY_GetDevByRegCode,
                           [&](const CloudFailure &f) {
                               logAt(site, LOG_LEVEL_ERR,
                                     "Fail, user id : %p, reg code : %s, CloudError : %d, LastError : %d", lpUserID,
                                     pszRegisterCode, f.dwCloudCode, f.dwLastError);
                           });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevByName_V30(LPVOID lpUserID, const CHAR *pszDevName,
                                                            CloudDevInfo *pstDevInfo)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(pszDevName), KV_ARG(pstDevInfo)})) {
        return FALSE;
    }
    return findOneCloudDev(site, lpUserID, pszDevName, pstDevInfo, SKYRELAY_GetDevByName,
                           [&](const CloudFailure &f) {
                               logAt(site, LOG_LEVEL_ERR,
                                     "Get cloud device info by name fail, user id : %p, device name : %s, "
                                     "CloudError : %d, LastError : %d",
                                     lpUserID, pszDevName, f.dwCloudCode, f.dwLastError);
                           });
}

// ---------------------------------------------------------------- device management

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddCloudDevice(LPVOID lpUserID, const CHAR *pszDevRegisterCode,
                                                     const CHAR *pszDevName, DevBase *pstDevBase)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(pszDevRegisterCode),
                                                     KV_ARG(pszDevName), KV_ARG(pstDevBase)})) {
        return FALSE;
    }
    CloudDevBaseRecord stBase;
    std::memset(&stBase, 0, sizeof(stBase));
    const BOOL bOk = cloudResult(SKYRELAY_AddDevice(cloudOf(lpUserID), pszDevRegisterCode, pszDevName, &stBase),
                                 [&](const CloudFailure &f) {
                                     logAt(site, LOG_LEVEL_ERR,
                                           "user id : %p, register code : %s, CloudError : %d, LastError : %d",
                                           lpUserID, pszDevRegisterCode, f.dwCloudCode, f.dwLastError);
                                 });
    if (bOk) {
        char(*aszOut[5])[64] = {&pstDevBase->szBaseInfo1, &pstDevBase->szBaseInfo2, &pstDevBase->szBaseInfo3,
                                &pstDevBase->szBaseInfo4, &pstDevBase->szBaseInfo5};
        for (size_t i = 0; i < 5; ++i) {
            copyCut(*aszOut[i], stBase.aszBaseInfo[i]);
        }
    }
    return bOk;
}

namespace {

using RenameFn = int32_t (*)(SkyrelayHandle, const char *, const char *);

BOOL renameCloudDev(const ExportSite &site, LPVOID lpUserID, const CHAR *pszDevUserName, const CHAR *pszDevName,
                    RenameFn rename)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(pszDevUserName), KV_ARG(pszDevName)})) {
        return FALSE;
    }
    return cloudResult(rename(cloudOf(lpUserID), pszDevUserName, pszDevName), [&](const CloudFailure &f) {
        logAt(site, LOG_LEVEL_ERR, "Fail, user id : %p, device user name : %s, CloudError : %d, LastError : %d",
              lpUserID, pszDevUserName, f.dwCloudCode, f.dwLastError);
    });
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyCloudDevName(LPVOID lpUserID, const CHAR *pszDevUserName,
                                                         const CHAR *pszDevName)
{
    return renameCloudDev(KV_SITE, lpUserID, pszDevUserName, pszDevName, SKYRELAY_ModifyDevName);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyCloudShareDevName(LPVOID lpUserID, const CHAR *pszDevUserName,
                                                              const CHAR *pszDevName)
{
    return renameCloudDev(KV_SITE, lpUserID, pszDevUserName, pszDevName, SKYRELAY_ModifyShareDevName);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteCloudDevice(LPVOID lpUserID, const CHAR *pszDevUserName)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(pszDevUserName)})) {
        return FALSE;
    }
    return cloudResult(SKYRELAY_DeleteDevice(cloudOf(lpUserID), pszDevUserName), [&](const CloudFailure &f) {
        logAt(site, LOG_LEVEL_ERR, "Fail, user id : %p, device user name : %s, CloudError : %d, LastError : %d",
              lpUserID, pszDevUserName, f.dwCloudCode, f.dwLastError);
    });
}

// The caller's list is the library's record.
static_assert(sizeof(BatchDevList) == sizeof(CloudBatchDevList), "batch list layout");
static_assert(offsetof(BatchDevList, ppszDevUserNames) == offsetof(CloudBatchDevList, ppszDevUserNames),
              "batch list layout");

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteBatchCloudDevice(LPVOID lpUserID, const BatchDevList *pstBatchDevList)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(pstBatchDevList)})) {
        return FALSE;
    }
    const auto *pstList = reinterpret_cast<const CloudBatchDevList *>(pstBatchDevList);
    return cloudResult(SKYRELAY_DeleteBatchDevice(cloudOf(lpUserID), pstList), [&](const CloudFailure &f) {
        logAt(site, LOG_LEVEL_ERR, "batch delete cloud device fail, user id : %p, CloudError : %d, LastError : %d",
              lpUserID, f.dwCloudCode, f.dwLastError);
    });
}

// ---------------------------------------------------------------- devices reached through the cloud

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_LoginCloudDevice_V30(LPVOID lpUserID, const CloudInfo *pstCloudInfo)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID : %p"),
                          KV_ARG_TEXT(pstCloudInfo, "Invalid param, pstCloudInfo : %p")})) {
        return nullptr;
    }
    const std::string strDevName = fieldText(pstCloudInfo->szDevUserName);
    logAt(site, LOG_LEVEL_DBG, "login cloud device begin, user id : %p, Device user name : %s", lpUserID,
          strDevName.c_str());

    CLoginManager *pManager = KV_NEW(CLoginManager);
    if (pManager == nullptr) {
        storeLastError(KORVAL_E_NULL_OBJECT);
        return nullptr;
    }
    // The device is logged in to with its dynamic password where the cloud
    // gives the inputs for it.
    pManager->setDevLoginParam(cloudOf(lpUserID), strDevName, fieldText(pstCloudInfo->szDevPassword), 1,
                               pstCloudInfo->udwConnectMode, 0, pstCloudInfo->udwDevType);
    CVudAdaice *pDevice = pManager->login(kLoginSourceCloudDevice);
    if (pDevice == nullptr) {
        logAt(site, LOG_LEVEL_ERR, "login cloud device failed, , user id : %p, Device user name : %s, retcode : %d",
              lpUserID, strDevName.c_str(), static_cast<int32_t>(pManager->getLastError()));
        storeLastError(KORVAL_E_UPLOAD_TOO_LARGE);
        releaseFailedLoginMgr(pManager);
        return nullptr;
    }
    pDevice->setCloudDevFlag(cloudOf(lpUserID));
    pDevice->setCloudLoginParam(strDevName);
    s_pSingleObj->addLoginMgr(pManager);
    s_pSingleObj->addDevice(pDevice);
    s_pSingleObj->addKeepAliveDevice(pDevice);
    {
        RWLockWriteGuard guard(s_pSingleObj->m_lockRSAKey);
        if (pDevice->generateRSAKey(&s_pSingleObj->m_stSDKRSAKey) != 0) {
            logAt(site, LOG_LEVEL_WAR, "Generate RSAKey fail");
        }
    }
    logAt(site, LOG_LEVEL_INF, "Succeed, userID : %p, device username : %s", static_cast<void *>(pDevice),
          strDevName.c_str());
    return pDevice;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevConnMode(LPVOID lpUserID, UINT32 *pdwCount)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(pdwCount)})) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    const uint32_t udwMode = pDevice->getCloudDevConnMode();
    logAt(site, LOG_LEVEL_INF, "Succeed, LoginMode : %d, userID : %p", static_cast<int32_t>(udwMode), lpUserID);
    switch (udwMode) {
    case 1:
    case 2:
        *pdwCount = 0;
        break;
    case kNetworkModeP2P5:
        *pdwCount = 1;
        break;
    case kNetworkModeP2P4:
        *pdwCount = 2;
        break;
    default:
        *pdwCount = 255;
        break;
    }
    releaseObject(pDevice);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevLoginInfo(LPVOID lpUserID, CloudDevNatInfo *pstCloudDevNatInfo)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p"),
                          KV_ARG_TEXT(pstCloudDevNatInfo, "Invalid param, pstCloudDevNatInfo: %p")})) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    std::string strUserName;
    std::string strAddress;
    uint32_t udwPort = 0;
    uint32_t udwRet = pDevice->getCloudDevLoginInfo(strUserName);
    if (udwRet == 0) {
        udwRet = pDevice->getCloudDevLoginInfo2(strAddress);
    }
    if (udwRet == 0) {
        udwRet = pDevice->getCloudDevLoginInfo3(udwPort);
    }
    releaseObject(pDevice);
    if (udwRet != 0) {
        logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d ,lpUserID : %p", static_cast<int32_t>(udwRet), lpUserID);
        storeLastError(udwRet);
        return FALSE;
    }
    copyCut(pstCloudDevNatInfo->szUserName, strUserName.c_str());
    copyCut(pstCloudDevNatInfo->szIPAddr, strAddress.c_str());
    pstCloudDevNatInfo->udwPort = udwPort;
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevUrl(LPVOID lpUserID, UINT32 udwUrlLen, CHAR *pszUrl)
{
    const ExportSite site = KV_SITE;
    // A buffer without room for the terminator is refused.
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p"), KV_ARG(pszUrl),
                          KV_ARG_IF(udwUrlLen != 0, "Invalid param, udwUrlLen : %u", udwUrlLen)})) {
        return FALSE;
    }
    std::string strUrl;
    const BOOL bOk = deviceCallAs(
        site, lpUserID, {}, [&](CVudAdaice &dev) { return dev.getCloudDevUrl(strUrl); },
        [&](uint32_t udwRet) {
            logAt(site, LOG_LEVEL_ERR, "Failed, retcode: %d, lpUserID: %p", static_cast<int32_t>(udwRet), lpUserID);
        });
    if (!bOk) {
        return FALSE;
    }
    const size_t len = strUrl.size() < udwUrlLen - 1 ? strUrl.size() : udwUrlLen - 1;
    std::memcpy(pszUrl, strUrl.data(), len);
    pszUrl[len] = '\0';
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevRemoteUrl(LPVOID lpUserID, const CHAR *pszDevUserName,
                                                           INT32 *pdwUrlLen, CHAR *pszJumpUrl)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(pszJumpUrl), KV_ARG(pszDevUserName),
                                                     KV_ARG(pdwUrlLen)})) {
        return FALSE;
    }
    const SkyrelayHandle hCloud = cloudOf(lpUserID);
    const int32_t dwFail = -1;
    if (s_pSingleObj->getCloudDevConnRecordCount(hCloud) == 0) {
        storeLastError(static_cast<uint32_t>(dwFail));
        logAt(site, LOG_LEVEL_ERR, "Fail,not find cloud handle, retcode : %d, lpUserID : %p", dwFail, lpUserID);
        return FALSE;
    }
    CloudDevConnRecord stEntry;
    if (!s_pSingleObj->getCloudDevConnRecord(hCloud, pszDevUserName, stEntry)) {
        storeLastError(static_cast<uint32_t>(dwFail));
        logAt(site, LOG_LEVEL_ERR, "Fail, not found cloud device, retcode : %d, DevUserName : %s", dwFail,
              pszDevUserName);
        return FALSE;
    }
    CloudNatRecord stNat;
    std::memset(&stNat, 0, sizeof(stNat));
    if (SKYRELAY_GetDevNatInfo(hCloud, pszDevUserName, 0, 0, &stNat) == 0) {
        const CloudFailure f = storeCloudFailure();
        logAt(site, LOG_LEVEL_ERR,
              "Fail, get cloud device info fail, retcode : %d, DevUserName : %s, CloudError : %d, LastError : %d",
              f.dwLastError, pszDevUserName, f.dwCloudCode, f.dwLastError);
        return FALSE;
    }
    // The address carries the page's access key: it is never logged.
    const std::string strUrl = remoteAccessUrl(stEntry, stNat);
    std::memset(&stNat, 0, sizeof(stNat));
    if (strUrl.empty()) {
        storeLastError(KORVAL_E_NULL_OBJECT);
        logAt(site, LOG_LEVEL_ERR, "Fail, build jump url, retcode : %d, DevUserName : %s",
              static_cast<int32_t>(KORVAL_E_NULL_OBJECT), pszDevUserName);
        return FALSE;
    }
    const int32_t dwNeeded = static_cast<int32_t>(strUrl.size() + 1);
    const int32_t dwGiven = *pdwUrlLen;
    *pdwUrlLen = dwNeeded;
    if (dwGiven > static_cast<int32_t>(strUrl.size())) {
        std::memcpy(pszJumpUrl, strUrl.c_str(), strUrl.size() + 1);
        return TRUE;
    }
    storeLastError(kErrBufferTooSmall);
    logAt(site, LOG_LEVEL_ERR, "Need more memory, input count : %d, URL size : %d, retcode : %d, DevUserName : %s",
          dwGiven, dwNeeded, static_cast<int32_t>(kErrBufferTooSmall), pszDevUserName);
    return FALSE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetNATType(const CHAR *pszDomain, UINT32 *pdwNATType)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(pszDomain), KV_ARG(pdwNATType)})) {
        return FALSE;
    }
    if (SKYRELAY_GetNATType(pszDomain, pdwNATType) == 1) {
        return TRUE;
    }
    storeLastError(kErrNatType);
    logAt(site, LOG_LEVEL_ERR, "Fail, domain : %s", pszDomain);
    return FALSE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVMSVersionInfoByCloud(LPVOID lpUserID, const CloudInfo *pstCloudInfo,
                                                               VMSVersionInfo *pstVersionInfo)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(pstCloudInfo), KV_ARG(pstVersionInfo)})) {
        return FALSE;
    }
    const SkyrelayHandle hCloud = cloudOf(lpUserID);
    const std::string strDevName = fieldText(pstCloudInfo->szDevUserName);
    CloudNatRecord stNat;
    std::memset(&stNat, 0, sizeof(stNat));
    if (SKYRELAY_GetDevNatInfo(hCloud, strDevName.c_str(), 0, 0, &stNat) != 1) {
        const CloudFailure f = storeCloudFailure();
        logAt(site, LOG_LEVEL_ERR,
              "Get get Device Nat Info failed, user id : %p, Device user name : %s, CloudError : %d, LastError : %d",
              lpUserID, strDevName.c_str(), f.dwCloudCode, f.dwLastError);
        return FALSE;
    }
    // The first network mode whose connection can be reached; the others
    // are closed at once, and the one used once the request is done.
    uint32_t udwConn = 0;
    uint32_t udwMode = 0;
    CloudConnRecord stConn;
    for (uint32_t udwTry : {1u, 2u, 3u}) {
        std::memset(&stConn, 0, sizeof(stConn));
        const uint32_t udwOpened = SKYRELAY_Connect(hCloud, strDevName.c_str(), udwTry, 0,
                                                    pstCloudInfo->udwConnectMode, &stNat, &stConn);
        if (udwOpened == 0) {
            continue;
        }
        std::string strLocal;
        if (CCommonFunc::GetLocalIP(fieldText(stConn.szLoginIP).c_str(), static_cast<uint16_t>(stConn.udwHttpPort),
                                    strLocal) == 0) {
            logAt(site, LOG_LEVEL_INF, "connect success, connect Mode : %d", static_cast<int32_t>(udwTry));
            udwConn = udwOpened;
            udwMode = udwTry;
            break;
        }
        SKYRELAY_Disconnect(udwOpened);
    }
    if (udwConn == 0) {
        logAt(site, LOG_LEVEL_ERR, "Connet failed, connect Mode : %d", static_cast<int32_t>(kNoConnectionMode));
        return FALSE;
    }
    DevLoginInfo stLogin;
    stLogin.m_strDevIP = fieldText(stConn.szLoginIP);
    stLogin.m_udwPort = stConn.udwHttpPort;
    stLogin.m_udwRTSPPort = stConn.udwRtspPort;
    const uint32_t udwRet = CNetOVRA::getVMSVersionInfo(stLogin, pstVersionInfo);
    SKYRELAY_Disconnect(udwConn);
    if (udwRet != 0) {
        logAt(site, LOG_LEVEL_ERR, "getVMSVersionInfo failed, connect Mode : %d, i : %d", static_cast<int32_t>(udwMode),
              0);
        storeLastError(udwRet);
        return FALSE;
    }
    return TRUE;
}
