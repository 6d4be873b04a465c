// The ONVIF device class: channel lookups by device token, the client's
// outside address, the device's RSA key, the dynamic password, password
// changes and the serial number.
#include <cstring>
#include <string>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/core/sigleObject.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/ovra/system/security_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kAlarmMediaCfgChanged = 1012;
constexpr size_t kRelayTokenMax = 64;
constexpr char kRelayTokenPrefix[] = "AlarmOutput_";
constexpr uint32_t kMaxRelayChannel = 255;
constexpr size_t kDynamicPasswdSize = 64;

// Alarm types that name no channel: inputs, disks and storage, bandwidth.
bool isChannelFree(uint32_t udwAlarmType)
{
    switch (udwAlarmType) {
    case 7:
    case 8:
    case 603:
    case 605:
    case 607:
    case 609:
    case 611:
    case 615:
    case 617:
    case 1010:
        return true;
    default:
        return false;
    }
}

bool isAudioAlarm(uint32_t udwAlarmType)
{
    return udwAlarmType == 12 || udwAlarmType == 13;
}

// Digits from *ppText on, at least one: false when there are none or the
// value passes the channel range.
bool readChannelDigits(const char *&pszText, uint32_t &udwValue)
{
    udwValue = 0;
    const char *pszStart = pszText;
    while (*pszText >= '0' && *pszText <= '9') {
        udwValue = udwValue * 10 + static_cast<uint32_t>(*pszText - '0');
        if (udwValue > kMaxRelayChannel) {
            return false;
        }
        ++pszText;
    }
    return pszText != pszStart;
}

}  // namespace

// ---- lookups by token --------------------------------------------------------

int32_t CNetOnvif::getChnIDByToken(const std::string &strToken)
{
    RWLockReadGuard guard(m_lockChannel);
    for (const auto &entry : m_mapChannels) {
        for (const OnvifStreamInfo &stStream : entry.second.vecStreams) {
            if (stStream.strVideoSourceCfgToken == strToken) {
                return static_cast<int32_t>(entry.first);
            }
        }
        if (entry.second.strVideoSourceToken == strToken) {
            return static_cast<int32_t>(entry.first);
        }
    }
    return -1;
}

int32_t CNetOnvif::getChnIDByAudioToken(const std::string &strToken)
{
    RWLockReadGuard guard(m_lockChannel);
    for (const auto &entry : m_mapChannels) {
        if (entry.second.strAudioSourceToken == strToken) {
            return static_cast<int32_t>(entry.first);
        }
    }
    return -1;
}

void CNetOnvif::locateAlarmChannel(uint32_t udwAlarmType, const std::string &strToken, uint32_t &udwChannelID,
                                   uint32_t &udwStreamIndex)
{
    if (isChannelFree(udwAlarmType)) {
        return;
    }
    if (udwAlarmType == kAlarmMediaCfgChanged) {
        (void)getSourceChnInfo();
        RWLockReadGuard guard(m_lockChannel);
        uint32_t udwPosition = 1;
        for (const auto &entry : m_mapChannels) {
            const std::vector<OnvifStreamInfo> &vecStreams = entry.second.vecStreams;
            for (size_t s = 0; s < vecStreams.size(); ++s) {
                if (vecStreams[s].stVideoEncoder.strToken == strToken) {
                    udwChannelID = udwPosition;
                    udwStreamIndex = static_cast<uint32_t>(s);
                    return;
                }
            }
            ++udwPosition;
        }
        return;
    }
    const int32_t dwChannel = isAudioAlarm(udwAlarmType) ? getChnIDByAudioToken(strToken) : getChnIDByToken(strToken);
    if (dwChannel == -1) {
        KLOG_WAR("parseChn Failed.");
        return;
    }
    udwChannelID = static_cast<uint32_t>(dwChannel);
}

uint32_t CNetOnvif::outPutToken2ChannelID(const char *pszRelayOutputToken, uint32_t &udwChannelID)
{
    if (pszRelayOutputToken == nullptr || strnlen(pszRelayOutputToken, kRelayTokenMax + 1) > kRelayTokenMax) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (strncmp(pszRelayOutputToken, kRelayTokenPrefix, sizeof(kRelayTokenPrefix) - 1) != 0) {
        KLOG_ERR("Output token to channel ID. Input param, pszRelayOutputToken : %p",
                 static_cast<const void *>(pszRelayOutputToken));
        return KORVAL_E_INVALID_PARAM;
    }
    const char *pszRest = pszRelayOutputToken + sizeof(kRelayTokenPrefix) - 1;
    uint32_t udwValue = 0;
    if (*pszRest == 'D') {
        ++pszRest;
        if (!readChannelDigits(pszRest, udwValue) || *pszRest != '_') {
            return KORVAL_E_INVALID_PARAM;
        }
    } else if (!readChannelDigits(pszRest, udwValue) || *pszRest != '\0') {
        return KORVAL_E_INVALID_PARAM;
    }
    if (udwValue == 0) {
        return KORVAL_E_INVALID_PARAM;
    }
    udwChannelID = udwValue;
    return 0;
}

uint32_t CNetOnvif::getChnListSize()
{
    size_t udwChannels = 0;
    {
        RWLockReadGuard guard(m_lockChannel);
        udwChannels = m_mapChannels.size();
    }
    if (m_dwVideoChnNum < 1) {
        m_dwVideoChnNum = static_cast<int32_t>(udwChannels);
    }
    return static_cast<uint32_t>(m_dwVideoChnNum.load());
}

uint32_t CNetOnvif::getChnListSize2()
{
    RWLockReadGuard guard(m_lockVideoOutput);
    return static_cast<uint32_t>(m_mapVideoOutputs.size());
}

void CNetOnvif::getSessionString(std::string &strSession)
{
    RWLockReadGuard guard(m_lockSession);
    strSession = m_strSessionString;
}

// ---- the client's outside address -----------------------------------------------

uint32_t CNetOnvif::getNatIPAddr()
{
    std::string strNatIP;
    uint32_t udwRet = m_ovraManager.getNatIPAddr(strNatIP);
    if (udwRet != 0) {
        KLOG_ERR("Get Nat IP fail, retcode : %d, userID : %p", static_cast<int32_t>(udwRet),
                 static_cast<void *>(this));
        m_fields.m_dwNetWorkModeClient = 0;
        return kErrUnspecified;
    }
    std::string strLocalIP;
    {
        RWLockReadGuard guard(m_lockLoginInfo);
        strLocalIP = m_stLoginInfo.m_strLocalIP;
    }
    RWLockWriteGuard guard(m_lockNat);
    m_strNatIP = strNatIP;
    if (!strNatIP.empty() && strNatIP != strLocalIP) {
        m_fields.m_dwNetWorkModeClient = 1;
        KLOG_DBG("getNatIPAddr, m_dwNetWorkModeClient : %d, userID : %p, strNatIP : %s, m_strLocalIP : %s",
                 static_cast<int32_t>(m_fields.m_dwNetWorkModeClient.load()), static_cast<void *>(this), strNatIP.c_str(),
                 strLocalIP.c_str());
    } else {
        m_fields.m_dwNetWorkModeClient = 0;
    }
    return 0;
}

// ---- credentials ----------------------------------------------------------------

uint32_t CNetOnvif::getRSAPublicKey(DevLoginInfo &stLoginInfo)
{
    const OvraDigestChallenge stCached = m_oDigestCache.read();
    CSecurityOVRA &security = m_ovraManager.ovraAreaSecurity();
    uint32_t udwRet = security.getRSAPublicKeyEx(stLoginInfo, stCached.strNonce, stCached.strQop, "");
    if (udwRet == 0) {
        return 0;
    }
    KLOG_DBG("getRSAPublicKeyEx failed ,retcode : %d", udwRet);
    return security.getRSAPublicKey(stLoginInfo, stCached.strNonce, stCached.strQop, "");
}

uint32_t CNetOnvif::calcDynamicPasswd()
{
    const std::string strTime = s_pSingleObj != nullptr ? s_pSingleObj->getCloudSrvTime() : std::string();
    std::string strType;
    std::string strKey;
    std::string strSerial;
    {
        RWLockReadGuard guard(m_fields.m_lockText);
        strType = m_fields.m_strCloudLoginType;
        strKey = m_fields.m_strCloudLoginKey;
        strSerial = m_fields.m_strCloudLoginSerial;
    }
    char szPassword[kDynamicPasswdSize] = {};
    uint32_t udwRet =
        CCommonFunc::CalcDynamicPasswd(strType.c_str(), strKey.c_str(), strTime.c_str(), strSerial.c_str(), szPassword);
    if (udwRet != 0) {
        KLOG_ERR("Calculate dynamic password fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    DevLoginInfo stRecord;
    {
        RWLockWriteGuard guard(m_lockLoginInfo);
        m_stLoginInfo.m_strPassword = szPassword;
        stRecord = m_stLoginInfo;
    }
    wipeBytes(szPassword, sizeof(szPassword));
    setLoginInfo(stRecord);
    return 0;
}

void CNetOnvif::getDynamicPasswdInfo(SecretText &strPassword)
{
    RWLockReadGuard guard(m_lockLoginInfo);
    strPassword = m_stLoginInfo.m_strPassword;
}

uint32_t CNetOnvif::updatePassword(const char *pszUserName, const char *pszPassword)
{
    if (pszUserName == nullptr || pszPassword == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    DevLoginInfo stRecord;
    {
        RWLockWriteGuard guard(m_lockLoginInfo);
        m_stLoginInfo.m_strPassword = pszPassword;
        stRecord = m_stLoginInfo;
    }
    if (m_onvifManager.getLoginInfo().m_strUserName == pszUserName) {
        m_onvifManager.setLoginInfo(stRecord);
    }
    DevLoginInfo stHub;
    if (m_ovraManager.getLoginInfo(stHub).m_strUserName == pszUserName) {
        m_ovraManager.setLoginInfo(stRecord);
    }
    return 0;
}

void CNetOnvif::setDevSN(const char *pszDevSN)
{
    RWLockWriteGuard guard(m_fields.m_lockText);
    if (pszDevSN == nullptr) {
        KLOG_WAR("setDevSN, pszDevSN: NULL");
        m_fields.m_strDevSN.clear();
        return;
    }
    KLOG_WAR("setDevSN, DevSN: %p,%s", static_cast<const void *>(pszDevSN), pszDevSN);
    m_fields.m_strDevSN = pszDevSN;
}

}  // namespace ns_Velkit
