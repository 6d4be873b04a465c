// The Ovra device class: video channel queries, and stream and file URLs
// fitted to the way the application reaches the device.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/device/ovra/chn_record_copy.h"
#include "src/ovra/media/media_url_records.h"
#include "src/ovra/system/unfiled_chn_records.h"

namespace ns_Velkit {

namespace {

// Logins through a mapped address or a relay (login modes 2, 3 and 4) reach
// the device's media under the login address; other modes keep the host.
bool isMappedLogin(uint32_t udwMode)
{
    return udwMode == 2 || udwMode == 3 || udwMode == 4;
}

// An IPv6 login address (the only kind with a colon) goes into the URL in
// brackets; without them the port could not be told from the address.
void rewriteHost(std::string &strUrl, const DevLoginInfo &stInfo, uint32_t udwPort)
{
    int32_t dwKind = stInfo.m_strDevIP.find(':') != std::string::npos ? 1 : 0;
    strUrl = CCommonFunc::replaceUrlHost(strUrl, stInfo.m_strDevIP, dwKind, udwPort);
}

uint32_t streamCredentialFlag()
{
    return s_pSingleObj != nullptr ? s_pSingleObj->m_bRSAStreamUrlFailed.load(std::memory_order_relaxed) : 0;
}

void setStreamCredentialFlag(uint32_t udwValue)
{
    if (s_pSingleObj != nullptr) {
        s_pSingleObj->m_bRSAStreamUrlFailed.store(udwValue, std::memory_order_relaxed);
    }
}

template <size_t N, size_t M>
void copyText(char (&szDst)[N], const char (&szSrc)[M])
{
    std::snprintf(szDst, N, "%.*s", static_cast<int>((N < M ? N : M) - 1), szSrc);
}

DevLoginInfo loginOf(CNetOVRA &device)
{
    DevLoginInfo stInfo;
    device.getLoginInfo(stInfo);
    return stInfo;
}

// Which logins have the media host of a URL replaced by the login address.
enum class HostRule {
    Mapped,    // mapped address or relay logins only
    AnyRemote  // every connection mode but the direct one
};

// Puts the login address and RTSP port into a URL the device reported, as the
// rule asks; the login record is handed back for what the caller adds.
DevLoginInfo toLoginHost(CNetOVRA &device, std::string &strUrl, HostRule eRule)
{
    DevLoginInfo stInfo = loginOf(device);
    const bool bRewrite =
        eRule == HostRule::Mapped ? isMappedLogin(stInfo.m_udwConnMode) : stInfo.m_udwConnMode != 0;
    if (bRewrite) {
        rewriteHost(strUrl, stInfo, stInfo.m_udwRTSPPort);
    }
    return stInfo;
}

// The URL of a request that answered 0 moved to the login host. It carries
// no credentials: the opening export puts them in where they may go.
uint32_t urlOnLoginHost(CNetOVRA &device, uint32_t udwRet, std::string &strUrl, HostRule eRule)
{
    if (udwRet != 0) {
        return udwRet;
    }
    toLoginHost(device, strUrl, eRule);
    return 0;
}

void freeExt(OvraChlDetailRecord &stRec)
{
    KV_DELETE(stRec.pstExt);
    stRec.pstExt = nullptr;
}

}  // namespace

// ---- video channel queries ----------------------------------------------------

uint32_t CNetOVRA::queryVideoChlList(int32_t *pdwCount, OvraVideoChlInfo *pstVideoChlList)
{
    if (pdwCount == nullptr || pstVideoChlList == nullptr) {
        KLOG_ERR("Invalid param, pdwCount : %p, pstVideoChlList : %p", static_cast<void *>(pdwCount),
                 static_cast<void *>(pstVideoChlList));
        return KORVAL_E_INVALID_PARAM;
    }
    CDevChlDetailQryList list;
    uint32_t udwRet = m_manager.getDevChnDetailList(&list);
    int32_t dwNum = static_cast<int32_t>(list.size());
    if (udwRet != 0 || dwNum > *pdwCount) {
        *pdwCount = dwNum;
        KLOG_ERR("Query video chl info failed, Video Source Num : iRet=%d, pdwCount=%d", udwRet, *pdwCount);
        return kErrUnspecified;
    }
    OvraVideoChlInfo *pstOut = pstVideoChlList;
    for (OvraChlDetailRecord &stRec : list.m_lstRecord) {
        pstOut->udwChannelID = stRec.udwID;
        pstOut->udwPtzSupport = stRec.udwPtzSupport;
        pstOut->udwStatus = stRec.udwStatus;
        pstOut->udwStreamNums = stRec.udwStreamNums;
        copyText(pstOut->szName, stRec.szName);
        freeExt(stRec);
        ++pstOut;
    }
    *pdwCount = dwNum;
    m_manager.setVideoChnNum(static_cast<uint32_t>(dwNum));
    return 0;
}

uint32_t CNetOVRA::queryVideoChlListEx(int32_t *pdwCount, OvraVideoChlInfoEx *pstVideoChlList)
{
    return queryHubChlListEx(m_manager, pdwCount, pstVideoChlList);
}

// ---- stream and file URLs -------------------------------------------------------

uint32_t CNetOVRA::getLivingStreamUrl(const OvraPreviewInfo *pstPreviewInfo, std::string &strUrl,
                                      std::string &strUserName, std::string &strPassword)
{
    uint32_t udwRet = m_manager.getLivingStreamUrlRSA(pstPreviewInfo, strUrl, strUserName, strPassword);
    // A failed RSA request leaves the flag at 0 and falls back; a reply
    // without a URL falls back only while the flag is still 0.
    if (udwRet != 0 && streamCredentialFlag() == 0) {
        setStreamCredentialFlag(1);
        udwRet = m_manager.getLivingStreamUrl(pstPreviewInfo, strUrl, strUserName, strPassword);
    }
    toLoginHost(*this, strUrl, HostRule::Mapped);
    return udwRet;
}

uint32_t CNetOVRA::getReplayUrl(int32_t dwChannelID, std::string &strUrl)
{
    return urlOnLoginHost(*this, m_manager.getReplayUrl(dwChannelID, strUrl), strUrl, HostRule::Mapped);
}

uint32_t CNetOVRA::getRecordStreamUrlByCond(OvraPlayBackCond *pstPlayBackCond, std::string &strUrl)
{
    return urlOnLoginHost(*this, m_manager.getRecordStreamUrlByCond(pstPlayBackCond, strUrl), strUrl, HostRule::Mapped);
}

uint32_t CNetOVRA::getRecordDownloadUrl(OvraPlayBackCond *pstPlayBackCond, std::string &strUrl)
{
    return urlOnLoginHost(*this, m_manager.getRecordDownloadUrl(pstPlayBackCond, strUrl), strUrl, HostRule::AnyRemote);
}

uint32_t CNetOVRA::getAudioComUrl(uint32_t udwChannelID, std::string &strUrl)
{
    return urlOnLoginHost(*this, m_manager.getAudioComUrl(udwChannelID, strUrl), strUrl, HostRule::AnyRemote);
}

uint32_t CNetOVRA::getSmartRecordStreamUrl(OvraPlayBackCond *pstPlayBackCond, std::string &strUrl)
{
    return urlOnLoginHost(*this, m_manager.getSmartRecordStreamUrl(pstPlayBackCond, strUrl), strUrl,
                          HostRule::AnyRemote);
}

uint32_t CNetOVRA::getVoiceBroadcastInfo(const OvraBroadcastChnList *pstChnList, std::string &strUrl,
                                         uint32_t *pudwGroupID)
{
    return urlOnLoginHost(*this, m_manager.getVoiceBroadcastInfo(pstChnList, strUrl, pudwGroupID), strUrl,
                          HostRule::AnyRemote);
}

uint32_t CNetOVRA::getPlaybackUrl(const OvraPlaybackUrlCond *pstSupportInfo, char *pszUrl)
{
    std::string strUrl;
    uint32_t udwRet = m_manager.getPlaybackUrl(pstSupportInfo, strUrl);
    if (udwRet != 0) {
        KLOG_ERR("get Playback url fail, iRet:%d", udwRet);
        return udwRet;
    }
    toLoginHost(*this, strUrl, HostRule::Mapped);
    return copyPlaybackUrl(strUrl, pszUrl);
}

uint32_t copyPlaybackUrl(const std::string &strUrl, char *pszUrl)
{
    if (pszUrl == nullptr) {
        return 0;
    }
    if (strUrl.size() >= kOvraPlaybackUrlSize) {
        KLOG_ERR("get Playback url fail, url length : %u, buffer : %u", static_cast<uint32_t>(strUrl.size()),
                 kOvraPlaybackUrlSize);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    std::memcpy(pszUrl, strUrl.c_str(), strUrl.size() + 1);
    return 0;
}

}  // namespace ns_Velkit
