// ONVIF device class: the device's identity, clock, NTP server, network
// interface and protocols, relay outputs, alarm inputs, disks, recording
// capability, configuration files, firmware upload and the credentials kept
// in step after a password change.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <chrono>
#include <vector>

#include "base/calendar.h"
#include "base/stream_url.h"
#include "base/velkit_func.h"
#include "common/base/common_utils.h"
#include "common/bp/http.h"
#include "common/bp/log_writer.h"
#include "common/bp/upload_file.h"
#include "src/core/QueryLists.h"
#include "common/base/korval_errors.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/device/ovra/hub_device_ops.h"
#include "src/ovra/media/media_url_records.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kOnvifErrFirmware = 19;
constexpr uint32_t kMaxUploadDelayMs = 21000;
constexpr size_t kMinTimeZoneText = 4;
constexpr uint32_t kUnknownTimeZone = 255;
constexpr uint32_t kDefaultDSTOffset = 60;
constexpr uint32_t kMaxAlarmOutputs = 64;
constexpr uint32_t kMaxAlarmInputs = 64;
constexpr uint32_t kDevTypeNVR = 101;
constexpr uint32_t kDevType103 = 103;
constexpr const char *kChannelOutputPrefix = "AlarmOutput_D";

template <size_t N>
void copyField(char (&szField)[N], const std::string &strText)
{
    snprintf(szField, N, "%s", strText.c_str());
}

template <size_t N>
std::string fieldText(const char (&szField)[N])
{
    return std::string(szField, strnlen(szField, N));
}

// The dotted mask of a prefix length; null outside 1..32.
const char *maskOfPrefix(uint32_t udwPrefix)
{
    uint32_t udwCount = 0;
    const CodeTextRow *pRows = NetmaskPrefixTable(udwCount);
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (pRows[i].udwCode == udwPrefix) {
            return pRows[i].pszText;
        }
    }
    return nullptr;
}

bool prefixOfMask(const std::string &strMask, uint32_t &udwPrefix)
{
    uint32_t udwCount = 0;
    const CodeTextRow *pRows = NetmaskPrefixTable(udwCount);
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (strMask == pRows[i].pszText) {
            udwPrefix = pRows[i].udwCode;
            return true;
        }
    }
    return false;
}

const TimeZoneRow *timeZoneRow(uint32_t udwZone)
{
    uint32_t udwCount = 0;
    const TimeZoneRow *pRows = TimeZoneTable(udwCount);
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (pRows[i].udwZone == udwZone) {
            return &pRows[i];
        }
    }
    return nullptr;
}

// Minutes between the standard and the daylight-saving offset, as far as
// the record's field reaches.
int32_t dstBias(int32_t dwStandard, int32_t dwDST)
{
    const int64_t ddwDiff = static_cast<int64_t>(dwStandard) - dwDST;
    const int64_t ddwAbs = ddwDiff < 0 ? -ddwDiff : ddwDiff;
    return ddwAbs > INT32_MAX ? INT32_MAX : static_cast<int32_t>(ddwAbs);
}

// The zone of a standard part: its index, 0 when the offset has no row,
// 255 when the text cannot be read.
uint32_t zoneOfText(const std::string &strText, int32_t &dwMinutes, bool &bRead)
{
    uint32_t udwZone = 0;
    bRead = CCommonFunc::GetTimeZoneInfo(strText.c_str(), udwZone, dwMinutes) == 0;
    return bRead ? udwZone : kUnknownTimeZone;
}

}  // namespace

// ---- device identity --------------------------------------------------------

uint32_t CNetOnvif::getDeviceInfo(DeviceBaseInfo *pstDeviceInfo)
{
    if (pstDeviceInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = m_ovraManager.getDeviceInfo(pstDeviceInfo);
    if (udwRet != 0) {
        return udwRet;
    }
    // The alarm I/O and rule operations read the type from the login record.
    return setDeviceType(pstDeviceInfo->udwDevType);
}

uint32_t CNetOnvif::setDeviceType(uint32_t udwDevType)
{
    DevLoginInfo stHub;
    m_ovraManager.getLoginInfo(stHub);
    stHub.m_udwDevType = udwDevType;
    {
        RWLockWriteGuard guard(m_lockLoginInfo);
        m_stLoginInfo.m_udwDevType = udwDevType;
    }
    m_ovraManager.setLoginInfo(stHub);
    return 0;
}

uint32_t CNetOnvif::getDevName(std::string &strName)
{
    RWLockReadGuard guard(m_lockScopes);
    if (m_vecScopes.empty()) {
        KLOG_ERR("Get device name fail, scopes is empty, IP : %s, userID : %p", devIP().c_str(),
                 static_cast<void *>(this));
        return kErrUnspecified;
    }
    for (const std::string &strScope : m_vecScopes) {
        size_t pos = strScope.find(kOnvifNameScopePrefix);
        if (pos != std::string::npos) {
            strName = strScope.substr(pos + strlen(kOnvifNameScopePrefix));
            return 0;
        }
    }
    return 0;
}

uint32_t CNetOnvif::getDevConfig(DeviceCfg *pstDeviceCfg)
{
    if (pstDeviceCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OnvifDeviceIdentity stIdentity;
    uint32_t udwRet = m_onvifManager.getDeviceInfo(stIdentity);
    if (udwRet != 0) {
        KLOG_ERR("Get device info fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    copyField(pstDeviceCfg->szDeviceModel, stIdentity.strModel);
    copyField(pstDeviceCfg->szSerialNumber, stIdentity.strSerialNumber);
    copyField(pstDeviceCfg->szFirmwareVersion, stIdentity.strFirmwareVersion);
    copyField(pstDeviceCfg->szManufacturer, stIdentity.strManufacturer);
    {
        RWLockWriteGuard guard(m_lockScopes);
        m_vecScopes.clear();
        udwRet = m_onvifManager.getScopes(m_vecScopes);
    }
    if (udwRet != 0) {
        KLOG_ERR("Get scopes info fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    std::string strName;
    udwRet = getDevName(strName);
    if (udwRet != 0) {
        KLOG_DBG("Get device name fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
    }
    copyField(pstDeviceCfg->szDeviceName, strName);
    OnvifNetworkInfo stNetwork;
    udwRet = m_onvifManager.getNetworkInterfaces(stNetwork);
    if (udwRet != 0) {
        KLOG_ERR("Get network interfaces for mac address fail, retcode : %d, IP : %s, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    copyField(pstDeviceCfg->szMAC, stNetwork.strMAC);
    return 0;
}

// ---- NTP and network interface --------------------------------------------

uint32_t CNetOnvif::getNTPCfg(void *pCfg)
{
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    auto *pstCfg = static_cast<OnvifNTPCfg *>(pCfg);
    OnvifNTPInfo stInfo;
    uint32_t udwRet = m_onvifManager.getNTP(stInfo);
    if (udwRet != 0) {
        KLOG_WAR("Get NTP fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet), devIP().c_str(),
                 static_cast<void *>(this));
    }
    pstCfg->udwDHCP = stInfo.udwFromDHCP;
    const std::vector<OnvifNTPServer> &vecServers = stInfo.udwFromDHCP == 1 ? stInfo.vecDHCP : stInfo.vecManual;
    if (!vecServers.empty()) {
        pstCfg->udwAddrType = vecServers[0].udwType;
        copyField(pstCfg->szAddress, vecServers[0].strAddress);
    }
    return udwRet;
}

uint32_t CNetOnvif::setDevConfig(const void *pCfg)
{
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const auto *pstCfg = static_cast<const OnvifNTPCfg *>(pCfg);
    OnvifNTPInfo stInfo;
    stInfo.udwFromDHCP = pstCfg->udwDHCP;
    OnvifNTPServer stServer{pstCfg->udwAddrType, fieldText(pstCfg->szAddress)};
    (pstCfg->udwDHCP == 1 ? stInfo.vecDHCP : stInfo.vecManual).push_back(stServer);
    return m_onvifManager.setNTP(stInfo);
}

uint32_t CNetOnvif::getNetworkCfg(void *pCfg)
{
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    auto *pstCfg = static_cast<OnvifNetworkCfg *>(pCfg);
    OnvifNetworkInfo stInfo;
    uint32_t udwRet = m_onvifManager.getNetworkInterfaces(stInfo);
    if (udwRet != 0) {
        KLOG_ERR("Get network interfaces fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    pstCfg->udwMTU = stInfo.udwMTU;
    pstCfg->udwDHCP = stInfo.udwDHCP;
    copyField(pstCfg->szIPAddress, stInfo.strIPAddress);
    copyField(pstCfg->szGateway, stInfo.strGateway);
    const char *pszMask = maskOfPrefix(stInfo.udwPrefixLength);
    if (pszMask == nullptr) {
        KLOG_ERR("Get network interfaces. Get subnetmask by length fail, retcode : %d, IP : %s, userID : %p", -1,
                 devIP().c_str(), static_cast<void *>(this));
        return kErrUnspecified;
    }
    copyField(pstCfg->szSubnetMask, pszMask);
    return 0;
}

uint32_t CNetOnvif::setNetworkCfg(const void *pCfg)
{
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const auto *pstCfg = static_cast<const OnvifNetworkCfg *>(pCfg);
    const std::string strMask = fieldText(pstCfg->szSubnetMask);
    uint32_t udwPrefix = 0;
    if (!prefixOfMask(strMask, udwPrefix)) {
        KLOG_ERR("Set network interfaces. Prefix length to subnet mask fail, retcode : %d, IP : %s, sub netmask : %s, "
                 "prefixlenth : %d, userID : %p",
                 static_cast<int32_t>(KORVAL_E_INVALID_PARAM), devIP().c_str(), strMask.c_str(), 0,
                 static_cast<const void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    OnvifNetworkInfo stInfo;
    stInfo.udwMTU = pstCfg->udwMTU;
    stInfo.udwDHCP = pstCfg->udwDHCP;
    stInfo.strIPAddress = fieldText(pstCfg->szIPAddress);
    stInfo.strGateway = fieldText(pstCfg->szGateway);
    stInfo.udwPrefixLength = udwPrefix;
    return m_onvifManager.setNetworkInterfaces(stInfo);
}

// ---- network protocols, clock, addresses --------------------------------------

uint32_t CNetOnvif::setUpnpNatState(const NatState *pstNatState)
{
    if (pstNatState == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::vector<OnvifNetworkProtocol> vecProtocols;
    const uint32_t udwCount = pstNatState->udwNum < KORVAL_MAX_NAT_PROTOCOL_NUM ? pstNatState->udwNum : KORVAL_MAX_NAT_PROTOCOL_NUM;
    for (uint32_t i = 0; i < udwCount; ++i) {
        const NatProtocolInfo &stEntry = pstNatState->astNatInfo[i];
        vecProtocols.push_back({stEntry.udwType, stEntry.udwEnabled, stEntry.udwPort});
    }
    return m_onvifManager.setNetworkProtocols(vecProtocols);
}

uint32_t CNetOnvif::getSystemTimeCfg(SystemTimeInfo *pstSystemTimeInfo)
{
    if (pstSystemTimeInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OnvifDeviceTime stTime;
    uint32_t udwRet = m_onvifManager.getSystemTime(stTime);
    if (udwRet != 0) {
        KLOG_ERR("fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet), devIP().c_str(),
                 static_cast<void *>(this));
        return udwRet;
    }
    const std::string &strZone = stTime.strTimeZone;
    if (strZone.size() < kMinTimeZoneText) {
        KLOG_ERR("Invalid param, time zone size : %d < %d", static_cast<int32_t>(strZone.size()),
                 static_cast<int32_t>(kMinTimeZoneText));
        return kErrUnspecified;
    }
    uint32_t udwZone = 0;
    uint32_t udwResult = 0;
    bool bRead = false;
    int32_t dwStandard = 0;
    if (stTime.udwDaylightSavings == 1) {
        std::string strStandard;
        std::string strDST;
        std::string strRule;
        if (CCommonFunc::DevideTimeZoneInfo(strZone.c_str(), strStandard, strDST, strRule) != 0) {
            udwZone = kUnknownTimeZone;
        }
        uint32_t udwStandardZone = zoneOfText(strStandard, dwStandard, bRead);
        if (!bRead) {
            KLOG_ERR("Get time zone info fail, retcode : %d, IP : %s, userID : %p", -1, devIP().c_str(),
                     static_cast<void *>(this));
        }
        udwZone = udwZone == kUnknownTimeZone ? kUnknownTimeZone : udwStandardZone;
        DSTInfo stDST = {};
        if (CCommonFunc::GetDSTInfo(strRule.c_str(), stDST) != 0) {
            KLOG_ERR("Get DST info fail, retcode : %d, IP : %s, userID : %p", -1, devIP().c_str(),
                     static_cast<void *>(this));
            udwResult = kErrUnspecified;
        } else {
            DSTTimeInfo &stCfg = pstSystemTimeInfo->stDSTCfg;
            stCfg.dwBeginMonth = static_cast<int32_t>(stDST.udwStartMonth);
            stCfg.dwBeginWeekNum = static_cast<int32_t>(stDST.udwStartWeek);
            stCfg.dwBeginWeekDay = static_cast<int32_t>(stDST.udwStartWeekDay);
            stCfg.dwBeginHour = static_cast<int32_t>(stDST.udwStartHour);
            stCfg.dwEndMonth = static_cast<int32_t>(stDST.udwEndMonth);
            stCfg.dwEndWeekNum = static_cast<int32_t>(stDST.udwEndWeek);
            stCfg.dwEndWeekDay = static_cast<int32_t>(stDST.udwEndWeekDay);
            stCfg.dwEndHour = static_cast<int32_t>(stDST.udwEndHour);
            size_t letters = 0;
            while (letters < strDST.size() && strDST[letters] >= 'A' && strDST[letters] <= 'Z') {
                ++letters;
            }
            if (letters < strDST.size()) {
                int32_t dwDST = 0;
                uint32_t udwIgnored = 0;
                if (CCommonFunc::GetTimeZoneInfo(strDST.c_str(), udwIgnored, dwDST) != 0) {
                    KLOG_ERR("Get time zone info fail, retcode : %d, IP : %s, userID : %p", -1, devIP().c_str(),
                             static_cast<void *>(this));
                    udwZone = kUnknownTimeZone;
                } else {
                    stCfg.dwDSTBias = dstBias(dwStandard, dwDST);
                }
            } else {
                stCfg.dwDSTBias = static_cast<int32_t>(kDefaultDSTOffset);
            }
        }
    } else {
        udwZone = zoneOfText(strZone, dwStandard, bRead);
        if (!bRead) {
            KLOG_ERR("Get time zone info fail, retcode : %d, IP : %s, userID : %p", -1, devIP().c_str(),
                     static_cast<void *>(this));
        }
    }
    if (udwResult != 0) {
        return udwResult;
    }
    pstSystemTimeInfo->udwTimeZone = udwZone;
    pstSystemTimeInfo->stDSTCfg.udwEnabled = stTime.udwDaylightSavings;
    pstSystemTimeInfo->dwYear = static_cast<int32_t>(stTime.udwLocalYear);
    pstSystemTimeInfo->dwMonth = static_cast<int32_t>(stTime.udwLocalMonth);
    pstSystemTimeInfo->dwDay = static_cast<int32_t>(stTime.udwLocalDay);
    pstSystemTimeInfo->dwHour = static_cast<int32_t>(stTime.udwLocalHour);
    pstSystemTimeInfo->dwMinute = static_cast<int32_t>(stTime.udwLocalMinute);
    pstSystemTimeInfo->dwSecond = static_cast<int32_t>(stTime.udwLocalSecond);
    return 0;
}

uint32_t CNetOnvif::setSystemTimeCfg(const SystemTimeInfo *pstSystemTimeInfo)
{
    if (pstSystemTimeInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const SystemTimeInfo &stIn = *pstSystemTimeInfo;
    const DSTTimeInfo &stDST = stIn.stDSTCfg;
    OnvifDeviceTime stTime;
    stTime.udwDateTimeType = 0;
    stTime.udwDaylightSavings = stDST.udwEnabled;
    const TimeZoneRow *pRow = timeZoneRow(stIn.udwTimeZone);
    const int32_t dwMinutes = pRow != nullptr ? pRow->dwOffset : 0;
    stTime.strTimeZone = pRow != nullptr ? pRow->pszPosixName : "";
    if (stDST.udwEnabled == 1) {
        const int64_t ddwDiff = static_cast<int64_t>(dwMinutes) - stDST.dwDSTBias;
        const int64_t ddwAbs = ddwDiff < 0 ? -ddwDiff : ddwDiff;
        char szRule[256] = {};
        snprintf(szRule, sizeof(szRule), "CDT%s%lld:%lld,M%d.%d.%d/%d,M%d.%d.%d/%d", ddwDiff < 0 ? "-" : "",
                 static_cast<long long>(ddwAbs / 60), static_cast<long long>(ddwAbs % 60), stDST.dwBeginMonth,
                 stDST.dwBeginWeekNum, stDST.dwBeginWeekDay, stDST.dwBeginHour, stDST.dwEndMonth, stDST.dwEndWeekNum,
                 stDST.dwEndWeekDay, stDST.dwEndHour);
        stTime.strTimeZone += szRule;
    }
    // The fields are the device's local time in its standard zone (minutes
    // west of UTC); the computer's own zone does not enter.
    struct tm stLocal;
    struct tm stUtc = {};
    bool bDate = calendarToTm(stIn.dwYear, stIn.dwMonth, stIn.dwDay, stIn.dwHour, stIn.dwMinute, stIn.dwSecond,
                              stLocal);
    if (bDate) {
        const time_t tUtc = timegm(&stLocal) + static_cast<time_t>(dwMinutes) * 60;
        bDate = gmtime_r(&tUtc, &stUtc) != nullptr;
    }
    if (!bDate) {
        KLOG_ERR("Invalid param, dwYear : %d, dwMonth : %d", stIn.dwYear, stIn.dwMonth);
        return KORVAL_E_INVALID_PARAM;
    }
    stTime.udwUTCYear = static_cast<uint32_t>(static_cast<int64_t>(stUtc.tm_year) + 1900);
    stTime.udwUTCMonth = static_cast<uint32_t>(stUtc.tm_mon + 1);
    stTime.udwUTCDay = static_cast<uint32_t>(stUtc.tm_mday);
    stTime.udwUTCHour = static_cast<uint32_t>(stUtc.tm_hour);
    stTime.udwUTCMinute = static_cast<uint32_t>(stUtc.tm_min);
    stTime.udwUTCSecond = static_cast<uint32_t>(stUtc.tm_sec);
    return m_onvifManager.setSystemTime(stTime);
}

uint32_t CNetOnvif::getDevNetWorkInfo(NetWorkInfo *pstNetWorkInfo)
{
    if (pstNetWorkInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    copyField(pstNetWorkInfo->szDevIP, devIP());
    pstNetWorkInfo->udwHttpPort = m_udwHttpPort;
    pstNetWorkInfo->udwRtspPort = m_udwRtspPort;
    return 0;
}

uint32_t CNetOnvif::getRecordingCap(uint32_t *pudwSupportRecord)
{
    if (pudwSupportRecord == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (m_onvifManager.isSearchAndReplaySupported() == 0) {
        *pudwSupportRecord = 0;
        return 0;
    }
    *pudwSupportRecord = 1;
    if (m_dwTypeRecognised == 1) {
        uint32_t udwNumber = 0;
        uint32_t udwRet = m_onvifManager.getRecordingSummary(udwNumber);
        if (udwRet != 0) {
            KLOG_ERR("Get Recording Summary fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                     devIP().c_str(), static_cast<void *>(this));
            *pudwSupportRecord = 0;
            return udwRet;
        }
        if (udwNumber < 1) {
            *pudwSupportRecord = 0;
        }
    }
    return 0;
}

// ---- relay outputs, alarm inputs, disks ------------------------------------

uint32_t CNetOnvif::loginDevType()
{
    RWLockReadGuard guard(m_lockLoginInfo);
    return m_stLoginInfo.m_udwDevType;
}

uint32_t CNetOnvif::getAlarmOutputList(CAlarmOutputQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::vector<AlarmOutputInfo> vecOutputs;
    uint32_t udwRet = m_onvifManager.getOutPutCfgs(vecOutputs);
    if (udwRet != 0) {
        KLOG_ERR("Get alarm output cfg fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    const uint32_t udwType = loginDevType();
    for (AlarmOutputInfo &stOutput : vecOutputs) {
        if (udwType == kDevTypeNVR || udwType == kDevType103) {
            outPutToken2ChannelID(stOutput.szToken, stOutput.udwChannelID);
        }
        pList->push(stOutput);
    }
    return 0;
}

uint32_t CNetOnvif::getAlarmOutputCfg(uint32_t udwChannel, AlarmOutputCfgList *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (udwChannel == 0) {
        std::vector<AlarmOutputInfo> vecOutputs;
        uint32_t udwRet = m_onvifManager.getOutPutCfgs(vecOutputs);
        if (udwRet != 0) {
            KLOG_ERR("Get alarm output cfgs fail, retcode : %d, IP : %s, userID : %p dwChannelID : %d",
                     static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<void *>(this), udwChannel);
            return udwRet;
        }
        const uint32_t udwCount =
            vecOutputs.size() < kMaxAlarmOutputs ? static_cast<uint32_t>(vecOutputs.size()) : kMaxAlarmOutputs;
        for (uint32_t i = 0; i < udwCount; ++i) {
            AlarmOutputCfg &stEntry = pstList->astAlarmOutput[i];
            static_assert(sizeof(AlarmOutputCfg) == sizeof(AlarmOutputInfo), "one relay record, two names");
            std::memcpy(&stEntry, &vecOutputs[i], sizeof(stEntry));
        }
        pstList->udwNum = udwCount;
    } else {
        RWLockReadGuard guard(m_lockChannel);
        const OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChannel));
        if (pChannel == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        uint32_t udwRet = m_onvifManager.getChlAlarmOutputCfgs(pChannel->strVideoSourceToken, *pstList);
        if (udwRet != 0) {
            KLOG_ERR("Get Channel alarm output cfgs fail, retcode : %d, IP : %s, userID : %p dwChannelID : %d",
                     static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<void *>(this), udwChannel);
            return udwRet;
        }
    }
    const uint32_t udwType = loginDevType();
    if (udwType == kDevTypeNVR || udwType == kDevType103) {
        const uint32_t udwCount = pstList->udwNum < kMaxAlarmOutputs ? pstList->udwNum : kMaxAlarmOutputs;
        for (uint32_t i = 0; i < udwCount; ++i) {
            AlarmOutputCfg &stEntry = pstList->astAlarmOutput[i];
            char szToken[sizeof(stEntry.szName) + 1] = {};
            std::memcpy(szToken, stEntry.szName, sizeof(stEntry.szName));
            // Here only the outputs of a channel ("_D<n>_") move; the
            // recorder's own keep the channel the device gave.
            if (std::strncmp(szToken, kChannelOutputPrefix, std::strlen(kChannelOutputPrefix)) == 0) {
                outPutToken2ChannelID(szToken, stEntry.udwGroup);
            }
        }
    }
    return 0;
}

uint32_t CNetOnvif::setAlarmOutputInfo(const AlarmOutputCfg *pstCfg)
{
    if (pstCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    AlarmOutputInfo stOutput;
    std::memcpy(&stOutput, pstCfg, sizeof(stOutput));
    stOutput.szToken[sizeof(stOutput.szToken) - 1] = '\0';
    return m_onvifManager.setOutPutCfgs(stOutput);
}

uint32_t CNetOnvif::setDevConfig2(const void *pCfg)
{
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OnvifRelayTrigger stTrigger;
    std::memcpy(stTrigger.szToken, pCfg, sizeof(stTrigger.szToken));
    stTrigger.szToken[sizeof(stTrigger.szToken) - 1] = '\0';
    std::memcpy(&stTrigger.udwLogicalState, static_cast<const char *>(pCfg) + sizeof(stTrigger.szToken),
                sizeof(stTrigger.udwLogicalState));
    return m_onvifManager.triggerRelayOutput(stTrigger);
}

uint32_t CNetOnvif::getAlarmInputCfg(uint32_t udwChannel, void *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    static_assert(sizeof(OnvifAlarmInputList) == 4100, "the alarm input list of the configuration command");
    auto *pstInputs = static_cast<OnvifAlarmInputList *>(pstList);
    if (udwChannel == 0) {
        std::vector<OnvifDigitalInputEntry> vecInputs;
        uint32_t udwRet = m_onvifManager.getAlarmInputInfo(vecInputs);
        if (udwRet != 0) {
            KLOG_ERR("Get alarm input info fail, retcode : %d, IP : %s, userID : %p dwChannelID : %d",
                     static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<void *>(this), udwChannel);
            return udwRet;
        }
        const uint32_t udwCount =
            vecInputs.size() < kMaxAlarmInputs ? static_cast<uint32_t>(vecInputs.size()) : kMaxAlarmInputs;
        for (uint32_t i = 0; i < udwCount; ++i) {
            snprintf(pstInputs->aszToken[i], sizeof(pstInputs->aszToken[i]), "%s", vecInputs[i].szToken);
        }
        pstInputs->udwNum = udwCount;
        return 0;
    }
    RWLockReadGuard guard(m_lockChannel);
    const OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChannel));
    if (pChannel == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = m_onvifManager.getChlAlarmInputInfo(pChannel->strVideoSourceToken, *pstInputs);
    if (udwRet != 0) {
        KLOG_ERR("Get Channel alarm input info fail, retcode : %d, IP : %s, userID : %p dwChannelID : %d",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<void *>(this), udwChannel);
        return udwRet;
    }
    return 0;
}

uint32_t CNetOnvif::getDiskInfoList(DiskInfoList *pstDiskList)
{
    if (pstDiskList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    static const char *const kDiskStates[] = {"Empty", "Unformat", "Formating", "Run", "Hibernate", "Abnormal",
                                              "Unknown"};
    constexpr uint32_t kNoState = 7;
    std::vector<OnvifDiskEntry> vecDisks;
    uint32_t udwRet = m_onvifManager.getDisksInfo(vecDisks);
    if (udwRet != 0) {
        KLOG_ERR("fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet), devIP().c_str(),
                 static_cast<void *>(this));
        return udwRet;
    }
    const uint32_t udwCount =
        vecDisks.size() < KORVAL_MAX_DISK_NUM ? static_cast<uint32_t>(vecDisks.size()) : KORVAL_MAX_DISK_NUM;
    for (uint32_t i = 0; i < udwCount; ++i) {
        DiskInfo &stDisk = pstDiskList->astDisk[i];
        stDisk.udwRes = vecDisks[i].udwCabinetIndex;
        stDisk.udwID = vecDisks[i].udwSlotIndex;
        stDisk.udwTotalCapacity = vecDisks[i].udwTotalCapacity;
        stDisk.udwUsedCapacity = vecDisks[i].udwUsedCapacity;
        stDisk.udwStatus = kNoState;
        for (uint32_t s = 0; s < kNoState; ++s) {
            if (vecDisks[i].strStatus == kDiskStates[s]) {
                stDisk.udwStatus = s;
                break;
            }
        }
        copyField(stDisk.szName, vecDisks[i].strManufacturer);
    }
    pstDiskList->udwNum = udwCount;
    return 0;
}

// ---- configuration files, firmware, credentials -----------------------------

// A transfer the session's logout ended (101200) asks the device nothing
// more; any other failure over ONVIF is tried again over Ovra.
uint32_t CNetOnvif::getConfigFile(const char *pszConfigPath)
{
    const uint32_t udwRet = m_onvifManager.getConfigFile(pszConfigPath);
    if (udwRet == 0 || udwRet == KORVAL_E_DEVICE_NOT_FOUND) {
        return udwRet;
    }
    return m_ovraManager.getConfigFile(pszConfigPath);
}

uint32_t CNetOnvif::setConfigFile(const char *pszConfigPath)
{
    const uint32_t udwRet = m_onvifManager.setConfigFile(pszConfigPath);
    if (udwRet == 0 || udwRet == KORVAL_E_DEVICE_NOT_FOUND) {
        return udwRet;
    }
    return m_ovraManager.setConfigFile(pszConfigPath);
}

uint32_t CNetOnvif::upgradeDevFirmware(const char *pszFilePath, uint32_t &udwDownTime)
{
    // The caller's file before the device is asked anything: a path that is
    // no regular file fails with 102.
    CUploadFile file;
    const int32_t dwOpened = file.open(pszFilePath);
    if (dwOpened != 0) {
        KLOG_ERR("Upgrade device firmware fail, open file fail, retcode : %d, IP : %s, userID : %p", dwOpened,
                 devIP().c_str(), static_cast<void *>(this));
        return dwOpened == static_cast<int32_t>(KORVAL_E_INVALID_PARAM) ? KORVAL_E_INVALID_PARAM : kOnvifErrFirmware;
    }
    OnvifFirmwareUpgrade stUpgrade;
    uint32_t udwRet = m_onvifManager.startFirmwareUpgrade(stUpgrade);
    if (udwRet != 0) {
        KLOG_ERR("Upgrade device firmware fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    if (stUpgrade.udwUploadDelay == 0 || stUpgrade.udwUploadDelay >= kMaxUploadDelayMs) {
        KLOG_ERR("Upload delay is too long, upload delay : %d", static_cast<int32_t>(stUpgrade.udwUploadDelay));
        return kOnvifErrFirmware;
    }
    // The credentials go only to the device itself, at the login's host and
    // port as every service: an upload address elsewhere would hand them to
    // whoever is there.
    const std::string strUploadUrl = m_onvifManager.atLogin(stUpgrade.strUploadUri);
    if (strUploadUrl.empty()) {
        KLOG_ERR("Upload url is not on the device, IP : %s, userID : %p", devIP().c_str(), static_cast<void *>(this));
        return kOnvifErrFirmware;
    }
    // The wait the device asks for, and the upload after it, end with the
    // session.
    CTransferCancel &cancel = m_onvifManager.serviceDevice().fileTransfers();
    if (!cancel.waitFor(std::chrono::milliseconds(stUpgrade.udwUploadDelay))) {
        KLOG_ERR("Upgrade device firmware ended with its session, IP : %s, userID : %p", devIP().c_str(),
                 static_cast<void *>(this));
        return KORVAL_E_DEVICE_NOT_FOUND;
    }
    udwDownTime = stUpgrade.udwExpectedDownTime;
    DevLoginInfo stLogin;
    getLoginInfo(stLogin);
    const int32_t dwRet = CHttp::httpPostFile(strUploadUrl.c_str(), file, stLogin.m_strUserName.c_str(),
                                              stLogin.m_strPassword.c_str(), &cancel);
    if (dwRet != 0) {
        KLOG_ERR("Http Post upgrade device firmware fail, retcode : %d, IP : %s, userID : %p",
                 static_cast<int32_t>(kOnvifErrFirmware), devIP().c_str(), static_cast<void *>(this));
        // The session's end keeps its own code.
        return dwRet == static_cast<int32_t>(KORVAL_E_DEVICE_NOT_FOUND) ? KORVAL_E_DEVICE_NOT_FOUND
                                                                         : kOnvifErrFirmware;
    }
    return 0;
}

uint32_t CNetOnvif::modifyUser(const UserInfo *pstUserInfo)
{
    if (pstUserInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = m_ovraManager.modifyUser(pstUserInfo);
    if (udwRet != 0 || pstUserInfo->udwModifyPIN != 1 || pstUserInfo->udwSkipCurrentPIN != 0) {
        return udwRet;
    }
    DevLoginInfo stLogin;
    getLoginInfo(stLogin);
    // Only a change of the session's own user moves the session's password.
    if (stLogin.m_strUserName != fieldText(pstUserInfo->stUserDetailInfo.szUserName)) {
        return 0;
    }
    stLogin.m_strPassword = fieldText(pstUserInfo->szNewPIN);
    setLoginInfo(stLogin);
    return 0;
}

uint32_t CNetOnvif::modifyPassword(const UserPasswordInfo *pstUserInfo)
{
    if (pstUserInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = m_ovraManager.modifyPassword(pstUserInfo);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strUser = fieldText(pstUserInfo->szUserName);
    const std::string strPassword = fieldText(pstUserInfo->szNewPIN);
    DevLoginInfo stHub;
    m_ovraManager.getLoginInfo(stHub);
    if (stHub.m_strUserName == strUser) {
        stHub.m_strPassword = strPassword;
        m_ovraManager.setLoginInfo(stHub);
    }
    DevLoginInfo stManager = m_onvifManager.getLoginInfo();
    if (stManager.m_strUserName == strUser) {
        stManager.m_strPassword = strPassword;
        m_onvifManager.setLoginInfo(stManager);
    }
    // The session's own record too, so that what reads it later (a new
    // service object, a firmware upload) signs with the new password.
    RWLockWriteGuard guard(m_lockLoginInfo);
    if (m_stLoginInfo.m_strUserName == strUser) {
        m_stLoginInfo.m_strPassword = strPassword;
    }
    return 0;
}

// ---- operations answered through the Ovra hub ----------------------------------

DevLoginInfo CNetOnvif::loginRecord()
{
    DevLoginInfo stLogin;
    getLoginInfo(stLogin);
    return stLogin;
}

uint32_t CNetOnvif::upgradeDevice(uint32_t udwUpgradeType, std::string &strTaskNo)
{
    return hubUpgradeDevice(m_ovraManager, loginRecord(), this, udwUpgradeType, strTaskNo);
}

uint32_t CNetOnvif::upgradeDeviceChl(const UpgradeChlInfo *pstInfo, std::string &strTaskNo)
{
    return hubUpgradeDeviceChl(m_ovraManager, loginRecord(), this, pstInfo, strTaskNo);
}

uint32_t CNetOnvif::getUpgradeStatusList(CUpgradeStatusQryList *pList)
{
    return hubUpgradeStatusList(m_ovraManager, loginRecord(), this, pList);
}

uint32_t CNetOnvif::getUpgradeStatusByChl(uint32_t udwChannelID, UpgradeStatus *pstStatus)
{
    return hubUpgradeStatusByChl(m_ovraManager, loginRecord(), this, udwChannelID, pstStatus);
}

uint32_t CNetOnvif::getAlarmOutputStatusList(uint32_t udwChannel, ManualAlarmStatusList *pstStatusList)
{
    return hubOutputStatusList(m_ovraManager, loginRecord(), this, udwChannel, pstStatusList);
}

uint32_t CNetOnvif::getAlarmSnapShotURL(const AlarmSnapShotCond &stCond, CAlarmPicQryList &lstPics)
{
    return hubAlarmSnapShotURL(m_ovraManager, loginRecord(), this, stCond, lstPics);
}

uint32_t CNetOnvif::saveSnapShotFile(PicFileInfo &stPicFileInfo)
{
    return hubSaveSnapShotFile(m_ovraManager, loginRecord(), this, stPicFileInfo);
}

uint32_t CNetOnvif::getDevManageInfo(DevManageInfo &stManageInfo)
{
    return hubDevManageInfo(m_ovraManager, loginRecord(), this, stManageInfo);
}

uint32_t CNetOnvif::loginByDomainUser(DevLoginInfo &stLoginInfo)
{
    setLoginInfo(stLoginInfo);
    m_ovraManager.setDigestCache(&m_oDigestCache);
    return m_ovraManager.loginByDomainUser(stLoginInfo);
}

uint32_t CNetOnvif::ctrlManualRecord(int32_t dwAction, const OvraManualRecordCfg *pstManualRecordCfg)
{
    if (pstManualRecordCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OnvifManualRecordCfg stCfg;
    {
        RWLockReadGuard guard(m_lockChannel);
        OnvifChannelInfo *pChannel = getChnVideoIn(pstManualRecordCfg->dwChannelID);
        const OnvifStreamInfo *pStream = pChannel != nullptr ? getVideoInParam(*pChannel, 0) : nullptr;
        if (pStream == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        stCfg.strVideoSourceToken = pChannel->strVideoSourceToken;
    }
    stCfg.strRecordStoreType = pstManualRecordCfg->dwRecordType == 0   ? "Manual"
                               : pstManualRecordCfg->dwRecordType == 1 ? "Normal"
                                                                       : "";
    return m_onvifManager.ctrlManualRecord(dwAction == 1 ? 1 : 0, stCfg);
}

}  // namespace ns_Velkit
