// The ONVIF device class: live, replay and snapshot addresses, found through
// the channel table and asked of the media and replay services, with the
// hub standing in where ONVIF has no operation; and the key-frame request.
#include <cstring>
#include <string>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/core/SnapShotRequest.h"
#include "src/core/sigleObject.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/ovra/media/media_url_records.h"
#include "src/ovra/media/snapshot_file.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kStreamRtpUnicast = 0;
constexpr uint32_t kTransportDefault = 0;
constexpr uint32_t kReplayTransportRtsp = 2;

bool isMappedMode(uint32_t udwConnMode)
{
    return udwConnMode == 2 || udwConnMode == 3 || udwConnMode == 4;
}

}  // namespace

// An IPv6 login address goes into the URL in brackets in every case: without
// them the port could not be told from the address.
void CNetOnvif::toLoginHost(std::string &strUrl)
{
    DevLoginInfo stInfo;
    getLoginInfo(stInfo);
    if (isMappedMode(stInfo.m_udwConnMode)) {
        strUrl = CCommonFunc::replaceUrlHost(strUrl, stInfo.m_strDevIP, stInfo.isIPv6() ? 1 : 0, stInfo.m_udwRTSPPort);
    }
}

uint32_t CNetOnvif::getLivingStreamUrl(const OvraPreviewInfo *pstPreviewInfo, std::string &strUrl,
                                       std::string &strUserName, std::string &strPassword)
{
    if (pstPreviewInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const int32_t dwChannelID = static_cast<int32_t>(pstPreviewInfo->dwChannelID);
    const uint32_t udwStreamType = pstPreviewInfo->dwStreamType;
    std::string strToken;
    if (getProfileToken(dwChannelID, udwStreamType, strToken) == 0) {
        // The request record carries no transport selector: the default, RTSP.
        uint32_t udwRet = m_onvifManager.getStreamUrl(strToken, kStreamRtpUnicast, kTransportDefault, strUrl);
        if (udwRet != 0) {
            KLOG_ERR("Get Stream Url fail, IP : %s, chl : %d, stream type : %d, userID : %p", devIP().c_str(),
                     dwChannelID, static_cast<int32_t>(udwStreamType), static_cast<void *>(this));
            return udwRet;
        }
        toLoginHost(strUrl);
        return 0;
    }

    KLOG_WAR("Get stream url. Get profile token fail.");
    uint32_t udwRet = m_ovraManager.getLivingStreamUrlRSA(pstPreviewInfo, strUrl, strUserName, strPassword);
    if (udwRet != 0 && s_pSingleObj != nullptr && s_pSingleObj->m_bRSAStreamUrlFailed.load() == 0) {
        s_pSingleObj->m_bRSAStreamUrlFailed.store(1);
        udwRet = m_ovraManager.getLivingStreamUrl(pstPreviewInfo, strUrl, strUserName, strPassword);
    }
    toLoginHost(strUrl);
    return udwRet;
}

uint32_t CNetOnvif::getReplayUrl(int32_t dwChannelID, std::string &strUrl)
{
    std::string strToken;
    {
        RWLockReadGuard guard(m_lockRecordingToken);
        const std::string *pToken = getChnRecordingToken(dwChannelID);
        if (pToken == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        if (pToken->empty()) {
            KLOG_ERR("Get replay Url. Can not find the res, recording source token is empty, IP : %s, chl : %d, "
                     "stream type : %d, userID : %p",
                     devIP().c_str(), dwChannelID, 0, static_cast<void *>(this));
            return KORVAL_E_INVALID_PARAM;
        }
        strToken = *pToken;
    }
    return getReplayUrlByToken(strToken, strUrl);
}

uint32_t CNetOnvif::getReplayUrlByToken(const std::string &strRecordingToken, std::string &strUrl)
{
    uint32_t udwRet = m_onvifManager.getReplayUrl(strRecordingToken, 0, kReplayTransportRtsp, strUrl);
    if (udwRet != 0) {
        KLOG_ERR("Get replay Url fail, IP : %s, userID : %p", devIP().c_str(), static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    toLoginHost(strUrl);
    return 0;
}

uint32_t CNetOnvif::getRecordStreamUrlByCond(OvraPlayBackCond *pstPlayBackCond, std::string &strUrl)
{
    uint32_t udwRet = m_ovraManager.getRecordStreamUrlByCond(pstPlayBackCond, strUrl);
    if (udwRet == 0) {
        toLoginHost(strUrl);
    }
    return udwRet;
}

uint32_t CNetOnvif::getPlaybackUrl(const OvraPlaybackUrlCond *pstSupportInfo, char *pszUrl)
{
    std::string strUrl;
    uint32_t udwRet = m_ovraManager.getPlaybackUrl(pstSupportInfo, strUrl);
    if (udwRet != 0) {
        KLOG_ERR("get Playback url fail, iRet:%d", udwRet);
        return udwRet;
    }
    toLoginHost(strUrl);
    return copyPlaybackUrl(strUrl, pszUrl);
}

uint32_t CNetOnvif::getSnapShotUrl(uint32_t udwChannelID, uint32_t udwStreamType, std::string &strUrl)
{
    std::string strToken;
    uint32_t udwRet = getProfileToken(static_cast<int32_t>(udwChannelID), udwStreamType, strToken);
    if (udwRet != 0) {
        KLOG_ERR("Get snapshot url. Get profile token fail.");
        return udwRet;
    }
    udwRet = m_onvifManager.getSnapshotUrl(strToken, strUrl);
    if (udwRet != 0) {
        KLOG_ERR("Get snapshot url fail");
        return udwRet;
    }
    // Fetched with the login's credentials: at the login's host and port, as
    // every service of the device.
    const std::string strAnnounced = strUrl;
    strUrl = m_onvifManager.atLogin(strAnnounced);
    if (strUrl.empty()) {
        KLOG_ERR("Snapshot url is not on the device, url : %s", strAnnounced.c_str());
        return KORVAL_E_INVALID_PARAM;
    }
    return 0;
}

uint32_t CNetOnvif::saveSnapShotFileByURL(const SnapShotRequest &stRequest)
{
    const std::string strFile = preparePictureFile(stRequest.stFile.szFileName, sizeof(stRequest.stFile.szFileName));
    return m_ovraManager.saveSnapShotFileByURL(fieldText(stRequest.stFile.szURL, sizeof(stRequest.stFile.szURL)),
                                               strFile.c_str());
}

uint32_t CNetOnvif::makeKeyFrame(uint32_t udwChannelID, uint32_t udwStreamType)
{
    std::string strToken;
    if (getProfileToken(static_cast<int32_t>(udwChannelID), udwStreamType, strToken) != 0) {
        KLOG_ERR("Make key frame. Get profile token fail.");
        return KORVAL_E_INVALID_PARAM;
    }
    return m_onvifManager.setSynchronizationPoint(strToken);
}

uint32_t CNetOnvif::getNatIPAddr_V30(uint32_t udwBufSize, char *pszNatIP)
{
    std::string strAddr;
    uint32_t udwRet = m_ovraManager.getNatIPAddr(strAddr);
    if (udwRet != 0) {
        KLOG_ERR("Get Nat IP fail, retcode : %d, userID : %p", udwRet, static_cast<void *>(this));
        return udwRet;
    }
    copyBoundedText(strAddr, udwBufSize, pszNatIP);
    return 0;
}

}  // namespace ns_Velkit
