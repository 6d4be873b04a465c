// ONVIF device class: devices reached through the cloud. As on the Ovra
// class, the cloud library knows the device under the session's cloud handle
// and its cloud texts.
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "platform/cloud/skyrelay.h"
#include "common/base/korval_errors.h"
#include "src/core/sigleObject.h"
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

namespace {

// No cloud login of this library records the cloud's server address; it is
// only named in the cloud-time log lines.
constexpr const char *kCloudSrvUrl = "";

}  // namespace

std::string CNetOnvif::cloudDevID()
{
    RWLockReadGuard guard(m_fields.m_lockText);
    return m_fields.m_strCloudLoginSerial;
}

uint32_t CNetOnvif::requestCloudStream(uint32_t udwChannelID, uint32_t udwStreamType, uint32_t udwStreamMode,
                                       char *pszLiveID, uint32_t *pudwResult)
{
    if (pszLiveID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const uint32_t udwChannel = m_ovraManager.convertChannelID(udwChannelID);
    const std::string strDevID = cloudDevID();
    int32_t dwRet = 0;
    if (s_pSingleObj != nullptr) {
        RWLockReadGuard cloud(s_pSingleObj->getCloudLock());
        dwRet = SKYRELAY_GetLiveID(m_hCloudDev.load(), udwChannel, udwStreamType, m_udwCloudStreamFlag,
                                   udwStreamMode, strDevID.c_str(), pszLiveID, pudwResult);
    }
    return dwRet == 1 ? 0 : kErrStreamFailed;
}

uint32_t CNetOnvif::updateCloudTime()
{
    std::string strDevName;
    {
        RWLockReadGuard guard(m_fields.m_lockText);
        strDevName = m_strCloudDevName;
    }
    CloudNatRecord stNat;
    std::memset(&stNat, 0, sizeof(stNat));
    if (SKYRELAY_GetDevNatInfo(m_hCloudDev.load(), strDevName.c_str(), 0, 0, &stNat) != 1) {
        const uint32_t udwErr = SKYRELAY_GetLastError();
        KLOG_ERR("Update cloud time fail, retcode : %d, IP : %s, cloud url: %s, userID : %p",
                 static_cast<int32_t>(udwErr), devIP().c_str(), kCloudSrvUrl, static_cast<void *>(this));
        return udwErr;
    }
    const std::string strTime(stNat.szServerTime, strnlen(stNat.szServerTime, sizeof(stNat.szServerTime)));
    if (strTime.empty()) {
        KLOG_ERR("Update cloud time fail, strSrvUrl : %s, szCloudTime : %s, userID : %p", kCloudSrvUrl,
                 strTime.c_str(), static_cast<void *>(this));
        return kErrUnspecified;
    }
    if (s_pSingleObj != nullptr) {
        s_pSingleObj->modifyCloudSrvTime(strTime);
    }
    return 0;
}

void CNetOnvif::setCloudDevFlag(uintptr_t hCloud)
{
    m_hCloudDev = hCloud;
}

void CNetOnvif::setCloudLoginParam(std::string strDevName)
{
    RWLockWriteGuard guard(m_fields.m_lockText);
    m_strCloudDevName = std::move(strDevName);
}

uintptr_t CNetOnvif::getCloudDevFlag()
{
    return m_hCloudDev.load();
}

void CNetOnvif::setOnlineFlag(uint32_t udwFlag)
{
    m_udwOnlineFlag = udwFlag;
}

uint32_t CNetOnvif::getOnlineFlag()
{
    return m_udwOnlineFlag.load();
}

void CNetOnvif::getCloudMediaInfo(const std::string &strLiveID, const std::string &strPullID)
{
    if (s_pSingleObj == nullptr) {
        return;
    }
    RWLockWriteGuard media(s_pSingleObj->getCloudStreamLock());
    RWLockReadGuard cloud(s_pSingleObj->getCloudLock());
    SKYRELAY_AddLiveKeepAlive(m_hCloudDev.load(), strPullID.c_str(), strLiveID.c_str());
}

bool CNetOnvif::cloudRecordingsOnChannelZero()
{
    // A device of these types has no channels of its own: the cloud files
    // its recordings under channel 0.
    const uint32_t udwType = loginDevType();
    return udwType == 1 || udwType == 2 || udwType == 3;
}

uint32_t CNetOnvif::findCloudVideoTimeList(FindVideoTimeCond *pstCond)
{
    if (pstCond == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (cloudRecordingsOnChannelZero()) {
        pstCond->udwChannelID = 0;
    }
    return static_cast<uint32_t>(SKYRELAY_FindVideoTimeList(m_hCloudDev.load(), pstCond, cloudDevID().c_str()));
}

uint32_t CNetOnvif::getCloudVideoM3u8Info(FindVideoTimeCond *pstCond, VideoInfo *pstVideoInfo)
{
    if (pstCond == nullptr || pstVideoInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (cloudRecordingsOnChannelZero()) {
        pstCond->udwChannelID = 0;
    }
    return static_cast<uint32_t>(
        SKYRELAY_GetVideoM3u8Info(m_hCloudDev.load(), pstCond, cloudDevID().c_str(), pstVideoInfo));
}

}  // namespace ns_Velkit
