// Record search and stream address exports.
#include <cstdio>
#include <string>

#include "KorvalSDK.h"
#include "src/api/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr uint32_t kUrlBufferSize = 260;

bool isRecorder(uint32_t udwDevType)
{
    return udwDevType == 101 || udwDevType == 103;
}

bool isCamera(uint32_t udwDevType)
{
    return udwDevType == 1 || udwDevType == 2 || udwDevType == 3;
}

// The RTSP address of the stream, built from the login record alone; false
// for a device type without an address form.
bool stitchStreamUrl(const DevLoginInfo &stLogin, const StreamUrlInfo &stInfo, char (&szUrl)[kUrlBufferSize])
{
    // An IPv6 literal needs brackets to be a host in a URL.
    const std::string strHost = stLogin.isIPv6() ? "[" + stLogin.m_strDevIP + "]" : stLogin.m_strDevIP;
    const char *pszHost = strHost.c_str();
    const int iPort = static_cast<int>(stLogin.m_udwRTSPPort);
    const int iChannel = static_cast<int>(stInfo.udwChannelID);
    const int iStream = static_cast<int>(stInfo.udwStreamType);
    const long long llBegin = static_cast<long long>(stInfo.tBeginTime);
    const long long llEnd = static_cast<long long>(stInfo.tEndTime);
    if (stInfo.udwUrlType == 0) {
        if (isRecorder(stLogin.m_udwDevType)) {
            snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/unicast/c%d/s%d/live", pszHost, iPort, iChannel, iStream);
        } else if (isCamera(stLogin.m_udwDevType) && iChannel != 0) {
            snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/media%d/video%d", pszHost, iPort, iChannel, iStream + 1);
        } else if (isCamera(stLogin.m_udwDevType)) {
            snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/media/video%d", pszHost, iPort, iStream + 1);
        } else {
            return false;
        }
        return true;
    }
    if (isRecorder(stLogin.m_udwDevType) && stLogin.m_dwLoginMode != 1) {
        snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/c%d/b%lld/e%lld/replay/", pszHost, iPort, iChannel, llBegin, llEnd);
    } else if (isRecorder(stLogin.m_udwDevType)) {
        snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/c%d/b%lld/e%lld/type%d/%s/s%d/replay/", pszHost, iPort, iChannel,
                 llBegin, llEnd, static_cast<int>(stInfo.udwRecordType), stInfo.udwTypeRelation == 0 ? "and" : "or",
                 iStream);
    } else if (isCamera(stLogin.m_udwDevType) && iChannel != 0) {
        snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/media%d/record1/", pszHost, iPort, iChannel);
    } else if (isCamera(stLogin.m_udwDevType)) {
        snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/media/record1/", pszHost, iPort);
    } else {
        return false;
    }
    return true;
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StitchingStreamUrl(LPVOID lpUserID, const StreamUrlInfo *pstStreamUrlInfo,
                                                         CHAR *pszStreamUrl)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstStreamUrlInfo), KV_ARG(pszStreamUrl)})) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(KV_SITE, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    DevLoginInfo stLogin;
    pDevice->getLoginInfo(stLogin);
    releaseObject(pDevice);
    char szUrl[kUrlBufferSize] = {};
    if (!stitchStreamUrl(stLogin, *pstStreamUrlInfo, szUrl)) {
        KLOG_ERR("Unknow device type : %d", static_cast<int>(stLogin.m_udwDevType));
        return FALSE;
    }
    snprintf(pszStreamUrl, kUrlBufferSize, "%s", szUrl);
    KLOG_INF("url is: %s", szUrl);
    return TRUE;
}
