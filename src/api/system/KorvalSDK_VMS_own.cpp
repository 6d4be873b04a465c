// Platform exports with steps of their own: the platform's version before
// any login, a decoder's recording played into a local window and replayed
// on a wall pane, channel details chosen by channel kind, the domain-user
// authorisation and the MOI switch.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "src/api/core/export_frame.h"
#include "src/api/media/media_road.h"
#include "src/core/sigleObject.h"
#include "src/core/stream_credentials.h"
#include "src/media/NetMedia.h"
#include "src/device/ovra/NetOVRA.h"

using namespace ns_Velkit;

namespace {

// ---- DC playback

// The platform's recording URL with the login's credentials in it, wiped
// when freed. They go only to the host logged in to: a URL the platform
// points elsewhere is opened without them.
SecretText credentialUrl(const ExportSite &site, CVudAdaice &dev, const DevLoginInfo &stLogin, std::string &strUrl)
{
    // Cloud logins run on a dynamic password and reach the stream through
    // the login's own address and RTSP port.
    if (stLogin.m_udwConnMode != 0) {
        strUrl = CCommonFunc::replaceUrlHost(strUrl, stLogin.m_strDevIP, stLogin.isIPv6() ? 1 : 0,
                                             stLogin.m_udwRTSPPort);
    }
    if (!credentialsGoTo(stLogin, strUrl)) {
        logAt(site, LOG_LEVEL_WAR, "Record url names another host, opened without credentials, userID : %p",
              static_cast<const void *>(&dev));
        return SecretText(strUrl);
    }
    if (stLogin.m_udwConnMode == 0) {
        return loginStreamUrl(stLogin, strUrl);
    }
    SecretText strPassword;
    dev.getDynamicPasswdInfo(strPassword);
    return loginStreamUrl(stLogin, strUrl, strPassword);
}

// ---- channel details by kind

struct ChnKind {
    uint32_t udwType;
    const char *pszName;
    uint32_t udwNeed;
    uint32_t (*read)(CVudAdaice &, int32_t, void *);
};

template <typename Rec, uint32_t (CVudAdaice::*Op)(int32_t, Rec *)>
uint32_t readSigned(CVudAdaice &dev, int32_t dwChn, void *pOut)
{
    return (dev.*Op)(dwChn, static_cast<Rec *>(pOut));
}

template <typename Rec, uint32_t (CVudAdaice::*Op)(uint32_t, Rec *)>
uint32_t readUnsigned(CVudAdaice &dev, int32_t dwChn, void *pOut)
{
    return (dev.*Op)(static_cast<uint32_t>(dwChn), static_cast<Rec *>(pOut));
}

// The least buffer of a kind: its record, and never less than the record
// the operation writes.
template <typename Rec>
constexpr uint32_t need(uint32_t udwNamed)
{
    return udwNamed > sizeof(Rec) ? udwNamed : static_cast<uint32_t>(sizeof(Rec));
}

const ChnKind kChnKinds[] = {
    {0, "KORVAL_CHN_TYPE_ENCODE", need<DevChnDetailInfo>(1092),
     &readSigned<DevChnDetailInfo, &CVudAdaice::getEncodeChnDetail>},
    {1, "KORVAL_CHN_TYPE_ALARMIN", need<AlarmChnDetail>(680),
     &readUnsigned<AlarmChnDetail, &CVudAdaice::getAlarmInChnDetail>},
    {2, "KORVAL_CHN_TYPE_ALARMOUT", need<AlarmChnDetail>(680),
     &readUnsigned<AlarmChnDetail, &CVudAdaice::getAlarmOutChnDetail>},
    {3, "KORVAL_CHN_TYPE_DECODE", need<DecodeChnDetailInfo>(1196),
     &readSigned<DecodeChnDetailInfo, &CVudAdaice::getDecodeChnDetail>},
    {4, "KORVAL_CHN_TYPE_AUDIO", need<AudioChnDetailInfo>(672),
     &readSigned<AudioChnDetailInfo, &CVudAdaice::getAudioChnDetail>},
    {6, "KORVAL_CHN_TYPE_ALARMPOINT", need<AlarmPointChnDetailInfo>(772),
     &readSigned<AlarmPointChnDetailInfo, &CVudAdaice::getAlarmPointChlDetailInfo>},
    {7, "KORVAL_CHN_TYPE_DOOR", need<DoorChnDetailInfo>(772),
     &readSigned<DoorChnDetailInfo, &CVudAdaice::getDoorChnDetail>},
    {8, "KORVAL_CHN_TYPE_ADU_ENCODE", need<ZREncodeChnDetailInfo>(676),
     &readSigned<ZREncodeChnDetailInfo, &CVudAdaice::getZREncodeChnDetail>},
    {9, "KORVAL_CHN_TYPE_EMERGENCY", need<EmergencyBellInfo>(256),
     &readUnsigned<EmergencyBellInfo, &CVudAdaice::getEmergencyBellInfo>},
};

const ChnKind *kindOf(uint32_t udwType)
{
    for (const ChnKind &k : kChnKinds) {
        if (k.udwType == udwType) {
            return &k;
        }
    }
    return nullptr;
}

// The common frame of the two channel-detail exports: op(dev) runs once the
// buffer is large enough for the kind (pKind null: an unknown kind, -1).
template <typename Op>
BOOL chnDetailCall(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, const ChnKind *pKind,
                   const char *pszSizeText, uint32_t udwBufferSize, int32_t dwChannelID, const char *pszFailText,
                   Op &&op)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    if (pKind != nullptr && udwBufferSize < pKind->udwNeed) {
        logAt(site, LOG_LEVEL_ERR, pszSizeText, pKind->pszName, static_cast<int>(udwBufferSize),
              static_cast<int>(pKind->udwNeed));
        releaseObject(pDevice);
        storeLastError(KORVAL_E_INVALID_PARAM);
        return FALSE;
    }
    const uint32_t udwResult = pKind != nullptr ? op(*pDevice) : kErrUnspecified;
    releaseObject(pDevice);
    if (udwResult != 0) {
        logAt(site, LOG_LEVEL_ERR, pszFailText, static_cast<int>(udwResult), static_cast<int>(dwChannelID), lpUserID);
        storeLastError(udwResult);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// ---------------------------------------------------------------- version

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVMSVersionInfo(UserIPAddr *pstUserIPAddr, VMSVersionInfo *pstVersionInfo)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(pstUserIPAddr), KV_ARG(pstVersionInfo)})) {
        return FALSE;
    }
    DevLoginInfo stLogin;
    stLogin.m_strDevIP.assign(pstUserIPAddr->szIPAddr, strnlen(pstUserIPAddr->szIPAddr, sizeof(pstUserIPAddr->szIPAddr)));
    stLogin.m_udwPort = pstUserIPAddr->dwPort;
    const uint32_t udwRet = CNetOVRA::getVMSVersionInfo(stLogin, pstVersionInfo);
    if (udwRet != 0) {
        logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d ,szIPAddr : %p", static_cast<int>(udwRet),
              static_cast<void *>(pstUserIPAddr->szIPAddr));
        storeLastError(udwRet);
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- DC playback

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_TransDCPlayBackToWin(LPVOID lpUserID, DCPlaybackCond *pstDCPlaybackCond)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(pstDCPlaybackCond)})) {
        return nullptr;
    }
    const DCPlaybackCond &stCond = *pstDCPlaybackCond;
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return nullptr;
    }
    DevLoginInfo stLogin;
    pDevice->getLoginInfo(stLogin);
    std::string strUrl;
    SecretText stOpenUrl;
    const uint32_t udwRet =
        pDevice->getDCRecordTransUrl(static_cast<uint32_t>(stCond.dwChannelID), stCond.udwSessionID, stCond.dwTransType,
                                     stCond.tBeginTime, stCond.tEndTime, strUrl);
    if (udwRet == 0) {
        stOpenUrl = credentialUrl(site, *pDevice, stLogin, strUrl);
    }
    releaseObject(pDevice);
    if (udwRet != 0) {
        logAt(site, LOG_LEVEL_ERR,
              "Get Stream Url fail, retcode : %d, chl : %d, sessionID : %d, tanstype : %d, userID : %p",
              static_cast<int>(udwRet), static_cast<int>(stCond.dwChannelID), static_cast<int>(stCond.udwSessionID),
              static_cast<int>(stCond.dwTransType), lpUserID);
        storeLastError(udwRet);
        return nullptr;
    }
    MediaSetup setup;
    setup.lpUserID = lpUserID;
    setup.udwDevType = stLogin.m_udwDevType;
    setup.udwChannel = static_cast<uint32_t>(stCond.dwChannelID);
    setup.udwKind = kMediaPlayback;
    MediaOpening media = registerMedia(site, setup);
    if (!media) {
        return nullptr;
    }
    const uintptr_t hWnd = stCond.hPlayWnd;
    const int32_t dwOpened = media->openUrl(stOpenUrl, stCond.dwStreamProtocol, hWnd, stCond.tBeginTime,
                                            stCond.tEndTime, 0, kPlaySpeedNormal, nullptr);
    if (dwOpened != 0) {
        logAt(site, LOG_LEVEL_ERR, "Open url fail, retcode : %d, userID : %p", static_cast<int>(dwOpened), lpUserID);
        return media.fail(static_cast<uint32_t>(dwOpened));
    }
    media->setUserID(lpUserID);
    media->setPlayWnd(hWnd);
    CNetMedia *pMedia = media.hand();
    if (pMedia == nullptr) {
        return nullptr;
    }
    logAt(site, LOG_LEVEL_INF, "Succeed, UserID :%p, IP: %s, chl : %d, playhandle : %p", lpUserID,
          stLogin.m_strDevIP.c_str(), static_cast<int>(stCond.dwChannelID), static_cast<void *>(pMedia));
    return pMedia;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_TransDCPlayBackToWall(LPVOID lpPlayHandle, DCPlaybackWallCond *pstDCPlaybackCond,
                                                            UINT32 *pudwSessionID)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG(lpPlayHandle), KV_ARG(pstDCPlaybackCond), KV_ARG(pudwSessionID)})) {
        return FALSE;
    }
    CNetMedia *pMedia = lookupMedia(site, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    void *lpUserID = pMedia->getUserID();
    const std::string strSession = pMedia->getSessionID();
    releaseObject(pMedia);
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    const uint32_t udwRet = pDevice->transDCPlayBackToWall(pstDCPlaybackCond, strSession.c_str(), pudwSessionID);
    releaseObject(pDevice);
    if (udwRet != 0) {
        const DCPlaybackWallCond &stCond = *pstDCPlaybackCond;
        logAt(site, LOG_LEVEL_ERR,
              "Fail, retcode : %d, TVWallID :%d, winindex : %d, subwinindex : %d , sessionID : %s, play handle : %p",
              static_cast<int>(udwRet), static_cast<int>(stCond.dwTVWallID), static_cast<int>(stCond.dwWndIndex),
              static_cast<int>(stCond.dwSubWndIndex), strSession.c_str(), lpPlayHandle);
        storeLastError(udwRet);
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- channel details by kind

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetChnDetailByChnType(LPVOID lpUserID, INT32 dwChannelID, UINT32 dwChnType,
                                                            LPVOID lpOutBuffer, UINT32 dwOutBufferSize,
                                                            UINT32 *pdwBytesReturned)
{
    const ChnKind *pKind = kindOf(dwChnType);
    return chnDetailCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(lpOutBuffer), KV_ARG(pdwBytesReturned)}, pKind,
                         "%s Invalid param, out buffer size : [ %d ] <  need size [ %d ]", dwOutBufferSize,
                         dwChannelID, "Get channel detail info fail, retcode : %d, chl : %d, userID : %p",
                         [&](CVudAdaice &dev) { return pKind->read(dev, dwChannelID, lpOutBuffer); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetChnDetailByChnType(LPVOID lpUserID, INT32 dwChannelID, UINT32 dwChnType,
                                                            LPVOID lpOutBuffer, UINT32 dwOutBufferSize)
{
    // Only alarm outputs are written.
    const ChnKind *pKind = dwChnType == KORVAL_CHN_TYPE_ALARMOUT ? kindOf(dwChnType) : nullptr;
    return chnDetailCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(lpOutBuffer)}, pKind,
                         "%s. Invalid param, out buffer size : [ %d ] <  need size [ %d ]", dwOutBufferSize,
                         dwChannelID, "fail, retcode : %d, chl : %d, userID : %p", [&](CVudAdaice &dev) {
                             return dev.setAlarmOutChnDetail(static_cast<uint32_t>(dwChannelID),
                                                             static_cast<AlarmChnDetail *>(lpOutBuffer));
                         });
}

// ---------------------------------------------------------------- domain users and the MOI switch

KORVAL_API BOOL KORVAL_STDCALL KORVAL_LoginByDomainUser(DeviceLoginRecord *pszUserName)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(pszUserName)}) ||
        !checkArgs(site, {loginUserArg(pszUserName->szUserName, sizeof(pszUserName->szUserName), "szUserName")})) {
        return FALSE;
    }
    const DeviceLoginRecord &stRecord = *pszUserName;
    DevLoginInfo stLogin;
    stLogin.m_strDevIP.assign(stRecord.szDevIP, strnlen(stRecord.szDevIP, sizeof(stRecord.szDevIP)));
    stLogin.m_strUserName.assign(stRecord.szUserName, strnlen(stRecord.szUserName, sizeof(stRecord.szUserName)));
    stLogin.m_strPassword = SecretText(stRecord.szPassword, strnlen(stRecord.szPassword, sizeof(stRecord.szPassword)));
    stLogin.m_udwPort = stRecord.udwDevPort;
    stLogin.m_dwLoginMode = static_cast<int32_t>(stRecord.udwProtocol);
    stLogin.m_udwDevType = stRecord.udwDevType;
    // A device object of this call's own: never registered, gone on return.
    CVudAdaice *pDevice =
        CVudAdaice::CreateDevice(static_cast<int32_t>(stRecord.udwProtocol), static_cast<int32_t>(stRecord.udwDevType));
    if (pDevice == nullptr) {
        return FALSE;
    }
    // The password travels only under the device's key: without one nothing is sent.
    uint32_t udwRet = pDevice->getRSAPublicKey(stLogin);
    if (udwRet != 0 || stLogin.m_strRSAPublicKeyE.empty() || stLogin.m_strRSAPublicKeyN.empty()) {
        udwRet = udwRet != 0 ? udwRet : KORVAL_E_JSON_NODE;
        logAt(site, LOG_LEVEL_ERR, "getRSAPublicKey fail, retcode : %d , IP : %s, port : %d", static_cast<int>(udwRet),
              stLogin.m_strDevIP.c_str(), static_cast<int>(stLogin.m_udwPort));
    } else {
        udwRet = pDevice->loginByDomainUser(stLogin);
        if (udwRet != 0) {
            logAt(site, LOG_LEVEL_ERR, "loginByDomainUser fail, retcode : %d , DomainUser : %s",
                  static_cast<int>(udwRet), stLogin.m_strUserName.c_str());
        }
    }
    // The password's store is wiped once the record, the last holder, goes.
    pDevice->ReleaseRef();
    if (udwRet != 0) {
        storeLastError(udwRet);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnableMOI(UINT32 bEnable)
{
    if (s_pSingleObj == nullptr) {
        return FALSE;
    }
    s_pSingleObj->m_bEnableMOI.store(bEnable);
    return TRUE;
}
