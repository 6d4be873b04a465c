// The ONVIF device class: its channel table, the channel lists (the ONVIF
// data completed by the hub's detail list where the device answers it) and
// the channel refresh on a device report.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "src/core/sigleObject.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/device/ovra/chn_record_copy.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kDevTypeFishEye = 2;
constexpr uint32_t kDevTypeMediaController = 202;
constexpr uint32_t kDevTypeMediaSender = 801;
constexpr size_t kChlNameSize = 64;

// Device reports that refresh a channel.
constexpr uint32_t kReportDeviceOnline = 201;
constexpr uint32_t kReportDeviceOffline = 202;
constexpr uint32_t kReportIPCOnline = 205;
constexpr uint32_t kReportIPCOffline = 206;
constexpr uint32_t kReportChannelDeleted = 207;

bool moiEnabled()
{
    return s_pSingleObj != nullptr && s_pSingleObj->m_bEnableMOI.load() != 0;
}

// A channel of the table waiting for its main stream's PTZ options.
struct PtzQuery {
    int32_t dwIndex;
    std::string strToken;
};

}  // namespace

std::string CNetOnvif::devIP()
{
    RWLockReadGuard guard(m_lockLoginInfo);
    return m_stLoginInfo.m_strDevIP;
}

void CNetOnvif::setDeviceType(int32_t dwTypeRecognised, uint32_t udwDevType)
{
    m_dwTypeRecognised = dwTypeRecognised;
    m_udwDevType = udwDevType;
}

// ---- building the table ---------------------------------------------------------

uint32_t CNetOnvif::getSourceChnInfo()
{
    const std::string strIP = devIP();
    OnvifChannelSources stSources;
    uint32_t udwRet = m_onvifManager.getVideoSources(stSources.vecVideoSources);
    if (udwRet != 0) {
        KLOG_ERR("Get video source fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 strIP.c_str(), static_cast<void *>(this));
        return udwRet;
    }
    udwRet = m_onvifManager.getAudioSources(stSources.vecAudioSources);
    if (udwRet != 0) {
        KLOG_WAR("Get audio source fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 strIP.c_str(), static_cast<void *>(this));
        stSources.vecAudioSources.clear();
    }

    const uint32_t udwDevType = m_udwDevType;
    if (udwDevType != kDevTypeMediaController && udwDevType != kDevTypeMediaSender) {
        const bool bMoi = moiEnabled();
        if (!bMoi && !m_onvifManager.getMedia2Url().empty()) {
            // No way back to media 1 here: a device that offers media2 but
            // fails its profile list gets channels without streams.
            udwRet = m_onvifManager.getMedia2Profiles(stSources.vecProfiles);
            if (udwRet == 0) {
                m_onvifManager.setMedia2ProfilesFlag(1);
            } else {
                KLOG_WAR("Get media2profiles fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                         strIP.c_str(), static_cast<void *>(this));
                stSources.vecProfiles.clear();
            }
        } else {
            udwRet = m_onvifManager.getProfiles(stSources.vecProfiles);
            if (udwRet != 0) {
                KLOG_ERR("Get profiles fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                         strIP.c_str(), static_cast<void *>(this));
                return udwRet;
            }
            if (bMoi) {
                m_onvifManager.setMedia2ProfilesFlag(0);
            }
        }
    }

    bool bFisheye = false;
    if (udwDevType == kDevTypeFishEye) {
        udwRet = m_onvifManager.getVideoSourceConfigurations(stSources.vecVideoSourceCfgs);
        if (udwRet != 0) {
            KLOG_ERR("Get video source Configuration fail, retcode : %d, IP : %s, userID : %p",
                     static_cast<int32_t>(udwRet), strIP.c_str(), static_cast<void *>(this));
            return udwRet;
        }
        bFisheye = !stSources.vecVideoSourceCfgs.empty() &&
                   onvifIsFisheyeViewMode(stSources.vecVideoSourceCfgs.front().strName);
    }

    RWLockWriteGuard guard(m_lockChannel);
    const uint32_t udwVideoChannels =
        onvifBuildChannelTable(stSources, bFisheye, udwDevType, m_dwTypeRecognised, m_mapChannels);
    if (m_dwVideoChnNum < 1) {
        m_dwVideoChnNum = static_cast<int32_t>(udwVideoChannels);
    }
    return 0;
}

// ---- lookups --------------------------------------------------------------------

OnvifChannelInfo *CNetOnvif::getChnVideoIn(int32_t dwChannelID)
{
    auto it = dwChannelID >= 0 ? m_mapChannels.find(static_cast<uint32_t>(dwChannelID)) : m_mapChannels.end();
    if (it == m_mapChannels.end()) {
        KLOG_ERR("Can not find the video in res, IP : %s, chl : %d, userID : %p", devIP().c_str(), dwChannelID,
                 static_cast<void *>(this));
        return nullptr;
    }
    return &it->second;
}

const OnvifStreamInfo *CNetOnvif::getVideoInParam(const OnvifChannelInfo &stChannel, uint32_t udwStreamType)
{
    const OnvifStreamInfo *pStream = onvifStreamOf(stChannel, udwStreamType);
    if (pStream == nullptr) {
        KLOG_ERR("Can not find the video in param res, IP : %s, chl : %d, status : %d, stream type : %d, "
                 "userID : %p",
                 devIP().c_str(), stChannel.dwChannelID, static_cast<int32_t>(stChannel.udwStatus),
                 static_cast<int32_t>(udwStreamType), static_cast<void *>(this));
    }
    return pStream;
}

uint32_t CNetOnvif::getProfileToken(int32_t dwChannelID, uint32_t udwStreamType, std::string &strProfileToken)
{
    RWLockReadGuard guard(m_lockChannel);
    const OnvifChannelInfo *pChannel = getChnVideoIn(dwChannelID);
    const OnvifStreamInfo *pStream = pChannel != nullptr ? getVideoInParam(*pChannel, udwStreamType) : nullptr;
    if (pStream == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pStream->strProfileToken.empty()) {
        KLOG_ERR("Can not find the res, profile token is empty, IP : %s, chl : %d, stream type : %d, userID : %p",
                 devIP().c_str(), dwChannelID, static_cast<int32_t>(udwStreamType), static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    strProfileToken = pStream->strProfileToken;
    return 0;
}

uint32_t CNetOnvif::deleteChnVideoInfo(int32_t dwChannelID)
{
    auto it = dwChannelID >= 0 ? m_mapChannels.find(static_cast<uint32_t>(dwChannelID)) : m_mapChannels.end();
    if (it == m_mapChannels.end()) {
        KLOG_ERR("Can not find the video in res, IP : %s, ChannelID : %d, userID : %p", devIP().c_str(), dwChannelID,
                 static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    it->second.udwStatus = kOnvifChnDeleted;
    it->second.udwPtzSupport = 0;
    it->second.vecStreams.clear();
    return 0;
}

const std::string *CNetOnvif::getChnRecordingToken(int32_t dwChannelID)
{
    auto it = dwChannelID >= 0 ? m_mapRecordingToken.find(static_cast<uint32_t>(dwChannelID))
                               : m_mapRecordingToken.end();
    if (it == m_mapRecordingToken.end()) {
        KLOG_ERR("Can not find the recording token in res, IP : %s, chl : %d, userID : %p", devIP().c_str(),
                 dwChannelID, static_cast<void *>(this));
        return nullptr;
    }
    return &it->second;
}

void CNetOnvif::setChnRecordingToken(int32_t dwChannelID, const std::string &strToken)
{
    RWLockWriteGuard guard(m_lockRecordingToken);
    m_mapRecordingToken[static_cast<uint32_t>(dwChannelID)] = strToken;
}

uint32_t CNetOnvif::readPtzSupport(const std::string &strPTZToken, uint32_t &udwSupport)
{
    OnvifPtzConfigOptions stOptions;
    uint32_t udwRet = m_onvifManager.getPTZConfigOptions(strPTZToken, stOptions);
    if (udwRet == 0) {
        udwSupport = stOptions.udwSupported;
    }
    return udwRet;
}

// ---- the channel lists ----------------------------------------------------------

template <typename Record>
uint32_t CNetOnvif::fillChannelRecords(int32_t *pdwCount, Record *pstRecords, int32_t &dwWritten)
{
    const std::string strIP = devIP();
    uint32_t udwRet = getSourceChnInfo();
    if (udwRet != 0) {
        KLOG_ERR("Get source channel info fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 strIP.c_str(), static_cast<void *>(this));
        return udwRet;
    }
    const int32_t dwVideoChannels = m_dwVideoChnNum;
    if (*pdwCount < dwVideoChannels) {
        KLOG_ERR("Need more memory, input count : %d, video source num : %d, IP : %s, userID : %p", *pdwCount,
                 dwVideoChannels, strIP.c_str(), static_cast<void *>(this));
        *pdwCount = dwVideoChannels;
        return kErrBufferTooSmall;
    }
    std::vector<PtzQuery> vecPtz;
    dwWritten = 0;
    {
        RWLockReadGuard guard(m_lockChannel);
        for (const auto &entry : m_mapChannels) {
            if (dwWritten >= dwVideoChannels || dwWritten >= *pdwCount) {
                break;
            }
            const OnvifChannelInfo &stChannel = entry.second;
            if (stChannel.dwChannelID <= 0) {
                continue;
            }
            Record &stRecord = pstRecords[dwWritten];
            stRecord.udwChannelID = static_cast<uint32_t>(stChannel.dwChannelID);
            stRecord.udwPtzSupport = stChannel.udwPtzSupport;
            stRecord.udwStatus = stChannel.udwStatus;
            stRecord.udwStreamNums = static_cast<uint32_t>(stChannel.vecStreams.size());
            const OnvifStreamInfo *pMain = onvifStreamOf(stChannel, 0);
            if (stChannel.udwStatus != kOnvifChnMade && pMain != nullptr && !pMain->stPTZ.strToken.empty()) {
                vecPtz.push_back({dwWritten, pMain->stPTZ.strToken});
            }
            ++dwWritten;
        }
    }
    // The options requests run without the channel lock.
    for (const PtzQuery &stQuery : vecPtz) {
        uint32_t udwSupport = 0;
        if (readPtzSupport(stQuery.strToken, udwSupport) != 0) {
            continue;
        }
        Record &stRecord = pstRecords[stQuery.dwIndex];
        stRecord.udwPtzSupport = udwSupport;
        RWLockWriteGuard guard(m_lockChannel);
        auto it = m_mapChannels.find(stRecord.udwChannelID);
        if (it != m_mapChannels.end()) {
            it->second.udwPtzSupport = udwSupport;
        }
    }
    // What was written, never the announced channel count: a device that
    // announces more channels than it lists must not make the caller read
    // records nobody filled.
    *pdwCount = dwWritten;
    return 0;
}

uint32_t CNetOnvif::queryVideoChlList(int32_t *pdwCount, OvraVideoChlInfo *pstVideoChlList)
{
    if (pdwCount == nullptr || pstVideoChlList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    int32_t dwWritten = 0;
    uint32_t udwRet = fillChannelRecords(pdwCount, pstVideoChlList, dwWritten);
    if (udwRet != 0) {
        return udwRet;
    }
    // The hub's entries complete the records by position.
    CDevChlDetailQryList list;
    if (m_ovraManager.getDevChnDetailList(&list) == 0) {
        int32_t j = 0;
        for (OvraChlDetailRecord &stEntry : list.m_lstRecord) {
            if (j < dwWritten) {
                pstVideoChlList[j].udwStatus = stEntry.udwStatus;
                std::snprintf(pstVideoChlList[j].szName, kChlNameSize, "%s", stEntry.szName);
                ++j;
            }
            KV_DELETE(stEntry.pstExt);
            stEntry.pstExt = nullptr;
        }
    } else {
        KLOG_WAR("Query video chl info failed, Video Source Num : %d", *pdwCount);
    }
    m_ovraManager.setVideoChnNum(static_cast<uint32_t>(*pdwCount));
    return 0;
}

uint32_t CNetOnvif::queryVideoChlListEx(int32_t *pdwCount, OvraVideoChlInfoEx *pstVideoChlList)
{
    if (pdwCount == nullptr || pstVideoChlList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    int32_t dwWritten = 0;
    uint32_t udwRet = fillChannelRecords(pdwCount, pstVideoChlList, dwWritten);
    if (udwRet != 0) {
        return udwRet;
    }
    CDevChlDetailQryList list;
    if (m_ovraManager.getDevChnDetailList(&list) == 0) {
        int32_t j = 0;
        for (OvraChlDetailRecord &stEntry : list.m_lstRecord) {
            if (j < dwWritten) {
                OvraVideoChlInfoEx &stRecord = pstVideoChlList[j];
                copyChlDetailTail(stEntry, stRecord);
                if (stEntry.udwDeviceType == 1) {
                    stRecord.udwPtzSupport = 1;
                    RWLockWriteGuard guard(m_lockChannel);
                    auto it = m_mapChannels.find(stRecord.udwChannelID);
                    if (it != m_mapChannels.end()) {
                        it->second.udwPtzSupport = 1;
                    }
                }
                ++j;
            }
            KV_DELETE(stEntry.pstExt);
            stEntry.pstExt = nullptr;
        }
        // The hub's list decides how many channels there are, but never
        // beyond the records written.
        *pdwCount = std::min(dwWritten, static_cast<int32_t>(list.size()));
    } else {
        KLOG_WAR("Query video chl info failed, Video Source Num : %d", *pdwCount);
    }
    m_ovraManager.setVideoChnNum(static_cast<uint32_t>(*pdwCount));
    return 0;
}

uint32_t CNetOnvif::queryVideoChlList_V30(int32_t *pdwCount, OvraVideoChlInfoEx *pstVideoChlList)
{
    return queryHubChlListEx(m_ovraManager, pdwCount, pstVideoChlList);
}

uint32_t CNetOnvif::queryVideoChlInfo(int32_t dwChannelID, OvraVideoChlInfo *pstVideoChlInfo)
{
    if (pstVideoChlInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const int32_t dwVideoChannels = m_dwVideoChnNum;
    if (dwChannelID < 1 || dwChannelID > dwVideoChannels) {
        KLOG_ERR("failed, chl ID : %d, Video Source Num : %d", dwChannelID, dwVideoChannels);
        return KORVAL_E_INVALID_PARAM;
    }
    RWLockReadGuard guard(m_lockChannel);
    const OnvifChannelInfo *pChannel = getChnVideoIn(dwChannelID);
    if (pChannel == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    pstVideoChlInfo->udwChannelID = static_cast<uint32_t>(pChannel->dwChannelID);
    pstVideoChlInfo->udwPtzSupport = pChannel->udwPtzSupport;
    pstVideoChlInfo->udwStatus = pChannel->udwStatus;
    pstVideoChlInfo->udwStreamNums = static_cast<uint32_t>(pChannel->vecStreams.size());
    return 0;
}

uint32_t CNetOnvif::updateVideoChlInfo(int32_t dwChannelID, uint32_t udwReportType)
{
    const int32_t dwVideoChannels = m_dwVideoChnNum;
    if (dwChannelID < 1 || dwChannelID > dwVideoChannels) {
        KLOG_ERR("failed, chl ID : %d, Video Source Num : %d", dwChannelID, dwVideoChannels);
        return KORVAL_E_INVALID_PARAM;
    }
    switch (udwReportType) {
    case kReportDeviceOnline:
    case kReportDeviceOffline:
    case kReportIPCOnline:
    case kReportIPCOffline: {
        uint32_t udwRet = getSourceChnInfo();
        if (udwRet != 0) {
            KLOG_ERR("Get source channel info fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                     devIP().c_str(), static_cast<void *>(this));
            return udwRet;
        }
        // Held across the options request: the refresh must not interleave
        // with another rebuild of the channel.
        RWLockWriteGuard guard(m_lockChannel);
        OnvifChannelInfo *pChannel = getChnVideoIn(dwChannelID);
        const OnvifStreamInfo *pMain = pChannel != nullptr ? getVideoInParam(*pChannel, 0) : nullptr;
        if (pMain == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        pChannel->udwPtzSupport = 0;
        if (!pMain->strProfileToken.empty()) {
            uint32_t udwSupport = 0;
            if (readPtzSupport(pMain->stPTZ.strToken, udwSupport) == 0) {
                pChannel->udwPtzSupport = udwSupport;
            }
        }
        return 0;
    }
    case kReportChannelDeleted: {
        RWLockWriteGuard guard(m_lockChannel);
        uint32_t udwRet = deleteChnVideoInfo(dwChannelID);
        if (udwRet != 0) {
            KLOG_ERR("Delete chl video info, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                     devIP().c_str(), static_cast<void *>(this));
        }
        return udwRet;
    }
    default:
        KLOG_ERR("failed, unknown update type : %d", static_cast<int32_t>(udwReportType));
        return KORVAL_E_INVALID_PARAM;
    }
}

uint32_t CNetOnvif::getDevChlBasicInfo(int32_t dwChannelID, DevChlBasicInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    ChlDeviceInfo stDevice{};
    uint32_t udwRet = m_ovraManager.getDevChlBasicInfo(static_cast<uint32_t>(dwChannelID), &stDevice);
    if (udwRet != 0) {
        KLOG_ERR("fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet), devIP().c_str(),
                 static_cast<void *>(this));
        return udwRet;
    }
    toDevChlBasicInfo(stDevice, *pstInfo);
    return 0;
}

}  // namespace ns_Velkit
