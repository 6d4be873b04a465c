// Ovra device class: devices reached through the cloud. The cloud library
// knows the device under the session's cloud handle and its cloud texts.
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "platform/cloud/skyrelay.h"
#include "common/base/korval_errors.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA.h"

namespace ns_Velkit {

namespace {
constexpr size_t kCloudTimeOffset = offsetof(CloudNatRecord, szServerTime);
static_assert(kCloudTimeOffset == 2524, "the cloud time sits at byte 2,524 of the NAT record");

// The cloud's server address is only named in the cloud-time log lines, and
// no cloud login of this library records one.
constexpr const char *kCloudSrvUrl = "";

}  // namespace

uint32_t CNetOVRA::requestCloudStream(uint32_t udwChannelID, uint32_t udwStreamType, uint32_t udwStreamMode,
                                      char *pszLiveID, uint32_t *pudwResult)
{
    if (pszLiveID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const uint32_t udwChannel = m_manager.convertChannelID(udwChannelID);
    std::string strDevID;
    {
        RWLockReadGuard guard(m_fields.m_lockText);
        strDevID = m_fields.m_strCloudLoginSerial;
    }
    int32_t dwRet = 0;
    if (s_pSingleObj != nullptr) {
        RWLockReadGuard cloud(s_pSingleObj->getCloudLock());
        dwRet = SKYRELAY_GetLiveID(m_hCloudDev, udwChannel, udwStreamType, m_udwCloudStreamFlag, udwStreamMode,
                                   strDevID.c_str(), pszLiveID, pudwResult);
    }
    return dwRet == 1 ? 0 : kErrStreamFailed;
}

uint32_t CNetOVRA::getCloudDevUrl(std::string &strUrl)
{
    DevLoginInfo stInfo;
    getLoginInfo(stInfo);
    if (stInfo.m_strDevIP.empty()) {
        KLOG_ERR("Get Cloud Dev Url failed");
        return kErrUnspecified;
    }
    strUrl = COvraBase::buildUrl(stInfo, "");
    return 0;
}

uint32_t CNetOVRA::updateCloudTime()
{
    std::string strDevName;
    {
        RWLockReadGuard guard(m_fields.m_lockText);
        strDevName = m_strCloudDevName;
    }
    CloudNatRecord stNat;
    std::memset(&stNat, 0, sizeof(stNat));
    if (SKYRELAY_GetDevNatInfo(m_hCloudDev, strDevName.c_str(), 0, 0, &stNat) != 1) {
        const uint32_t udwErr = SKYRELAY_GetLastError();
        KLOG_ERR("Update cloud time fail, retcode : %d, cloud url: %s, userID : %p", static_cast<int32_t>(udwErr),
                 kCloudSrvUrl, static_cast<void *>(this));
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

uint32_t CNetOVRA::getCloudDevLoginInfo(std::string &strUserName)
{
    RWLockReadGuard guard(m_lockLoginInfo);
    strUserName = m_stLoginInfo.m_strUserName;
    return 0;
}

uint32_t CNetOVRA::getCloudDevLoginInfo2(std::string &strAddress)
{
    RWLockReadGuard guard(m_lockLoginInfo);
    strAddress = m_stLoginInfo.m_strDevIP;
    return 0;
}

uint32_t CNetOVRA::getCloudDevLoginInfo3(uint32_t &udwPort)
{
    RWLockReadGuard guard(m_lockLoginInfo);
    udwPort = m_stLoginInfo.m_udwPort;
    return 0;
}

uintptr_t CNetOVRA::getCloudDevFlag()
{
    return m_hCloudDev;
}

void CNetOVRA::getCloudMediaInfo(const std::string &strLiveID, const std::string &strPullID)
{
    if (s_pSingleObj == nullptr) {
        return;
    }
    RWLockWriteGuard media(s_pSingleObj->getCloudStreamLock());
    RWLockReadGuard cloud(s_pSingleObj->getCloudLock());
    SKYRELAY_AddLiveKeepAlive(m_hCloudDev, strPullID.c_str(), strLiveID.c_str());
}

uint32_t CNetOVRA::findCloudVideoTimeList(FindVideoTimeCond *pstCond)
{
    if (pstCond == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strDevID;
    if (cloudRecordingsOnChannelZero(strDevID)) {
        pstCond->udwChannelID = 0;
    }
    return static_cast<uint32_t>(SKYRELAY_FindVideoTimeList(m_hCloudDev, pstCond, strDevID.c_str()));
}

uint32_t CNetOVRA::getCloudVideoM3u8Info(FindVideoTimeCond *pstCond, VideoInfo *pstVideoInfo)
{
    if (pstCond == nullptr || pstVideoInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strDevID;
    if (cloudRecordingsOnChannelZero(strDevID)) {
        pstCond->udwChannelID = 0;
    }
    return static_cast<uint32_t>(SKYRELAY_GetVideoM3u8Info(m_hCloudDev, pstCond, strDevID.c_str(), pstVideoInfo));
}

bool CNetOVRA::cloudRecordingsOnChannelZero(std::string &strDevID)
{
    {
        RWLockReadGuard guard(m_fields.m_lockText);
        strDevID = m_fields.m_strCloudLoginSerial;
    }
    RWLockReadGuard guard(m_lockLoginInfo);
    // A device of these types has no channels of its own: the cloud files
    // its recordings under channel 0.
    const uint32_t udwType = m_stLoginInfo.m_udwDevType;
    return udwType == 1 || udwType == 2 || udwType == 3;
}

}  // namespace ns_Velkit
