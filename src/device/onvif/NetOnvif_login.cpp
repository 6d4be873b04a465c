// The ONVIF device class: the login. It resolves a domain address, learns
// the device's real ports from its port-mapping page where it has one, finds
// the device service, tells the kind of device from its scopes, fills every
// service address, reads the channels and hands the finished login record to
// the Ovra hub.
#include <cJSON.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/velkit_func.h"
#include "common/bp/http.h"
#include "common/bp/json_text.h"
#include "common/bp/log_writer.h"
#include "platform/cloud/skyrelay.h"
#include "src/core/sigleObject.h"
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

namespace {

#define LOGIN_LOG(level, ...) \
    LOG_Write((level), KORVAL_FILE, __LINE__, "ns_Velkit::CNetOnvif::login", __VA_ARGS__)
constexpr size_t kPageUrlSize = 260;
constexpr size_t kPortTextSize = 8;
constexpr size_t kMappingAddrSize = 31;
constexpr uint32_t kDefaultRtspPort = 554;
constexpr uint32_t kMaxNatProtocols = 16;

constexpr uint32_t kDevIPC = 1;
constexpr uint32_t kDevFishEye = 2;
constexpr uint32_t kDevEconomicFishEye = 3;
constexpr uint32_t kDevAccessIPC = 4;
constexpr uint32_t kDevRecorder = 101;
constexpr uint32_t kDevDecoder = 201;
constexpr uint32_t kDevMediaController = 202;
constexpr uint32_t kDevEncoder = 301;
constexpr uint32_t kDevVms = 501;
constexpr uint32_t kDevMediaSender = 801;

#define ONVIF_SCOPE "onvif://www.onvif.org"
constexpr const char *kRegistrationScopes[] = {ONVIF_SCOPE "/register_status", ONVIF_SCOPE "/register_server",
                                               ONVIF_SCOPE "/regist_id", ONVIF_SCOPE "/type/IPC"};
constexpr const char *kVideoSourceNumberScope = ONVIF_SCOPE "/VideoSourceNumber/";
constexpr size_t kVideoSourceNumberDigits = 7;

// The kinds a device without the registration scopes may announce, first
// match wins.
const struct {
    const char *pszText;
    uint32_t udwType;
} kOtherKinds[] = {
    {ONVIF_SCOPE "/type/Economic_FishEye", kDevEconomicFishEye},
    {ONVIF_SCOPE "/type/FishEyeIPC", kDevFishEye},
    {ONVIF_SCOPE "/type/Net_Video_Recorder", kDevRecorder},
    {"Network_Video_Decoder", kDevDecoder},
    {"Digital_Media_Controller", kDevMediaController},
    {"Network_Video_Encoder", kDevEncoder},
    {"Network_VMS", kDevVms},
    {"Media_Send_Controller", kDevMediaSender},
};

bool isMappedMode(uint32_t udwConnMode)
{
    return udwConnMode == 2 || udwConnMode == 3 || udwConnMode == 4;
}

bool contains(const std::string &strText, const char *pszPart)
{
    return strText.find(pszPart) != std::string::npos;
}

// A word of the mapping page, a string or a number, read as a text of at
// most eight characters: -1 when absent.
int32_t mappingWord(const cJSON *pRoot, const char *pszKey)
{
    const cJSON *pItem = cJSON_GetObjectItemCaseSensitive(pRoot, pszKey);
    char szText[kPortTextSize + 1] = {};
    if (cJSON_IsString(pItem) && pItem->valuestring != nullptr) {
        snprintf(szText, sizeof(szText), "%s", pItem->valuestring);
    } else if (cJSON_IsNumber(pItem)) {
        snprintf(szText, sizeof(szText), "%.0f", pItem->valuedouble);
    } else {
        return -1;
    }
    return static_cast<int32_t>(strtol(szText, nullptr, 10));
}

// Anyone on the path may answer the unauthenticated pages: a port from them
// is taken only when it is one.
bool isPort(int32_t dwPort)
{
    return dwPort >= 1 && dwPort <= 65535;
}

// The mapping path becomes part of a URL to the device: printable, without
// blanks, and starting with "/" so that it cannot name another host.
bool cleanMappingPath(std::string &strPath)
{
    for (char c : strPath) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            return false;
        }
    }
    if (!strPath.empty() && strPath[0] != '/') {
        strPath.insert(0, "/");
    }
    return true;
}

// "http://host:port<path>" into the 260-character area; false when it does
// not fit (nothing is fetched then).
bool pageUrl(char (&szUrl)[kPageUrlSize], const DevLoginInfo &stRecord, const char *pszPath)
{
    int iLen = snprintf(szUrl, sizeof(szUrl), stRecord.isIPv6() ? "http://[%s]:%u%s" : "http://%s:%u%s",
                        stRecord.m_strDevIP.c_str(), stRecord.m_udwPort, pszPath);
    return iLen > 0 && static_cast<size_t>(iLen) < sizeof(szUrl);
}

}  // namespace

void CNetOnvif::storeLoginRecord(const DevLoginInfo &stRecord)
{
    RWLockWriteGuard guard(m_lockLoginInfo);
    m_stLoginInfo = stRecord;
}

std::vector<std::string> CNetOnvif::scopes()
{
    RWLockReadGuard guard(m_lockScopes);
    return m_vecScopes;
}

OnvifVideoOutputTable CNetOnvif::videoOutputs()
{
    RWLockReadGuard guard(m_lockVideoOutput);
    return m_mapVideoOutputs;
}

uint32_t CNetOnvif::login(DevLoginInfo &stLoginInfo, uint32_t udwChnInfoFlag, void *pLockInfo)
{
    (void)pLockInfo;
    setLoginInfo(stLoginInfo);
    setDigestCache(&m_oDigestCache);
    m_onvifManager.setTimeOffsetRef(&m_lockTimeOffset, &m_ddwTimeOffset);

    DevLoginInfo stRecord = stLoginInfo;
    uint32_t udwRet = 0;
    if (CCommonFunc::isIPv4Addr(stRecord.m_strDevIP.c_str()) != 0) {
        stRecord.m_udwAddrKind = 0;
    } else if (CCommonFunc::isIPv6Addr(stRecord.m_strDevIP.c_str()) != 0) {
        stRecord.m_udwAddrKind = kDevAddrKindIPv6;
    } else {
        udwRet = resolveDomain(stRecord);
        if (udwRet != 0) {
            return udwRet;
        }
    }

    const bool bPortsKnown = discoverPorts(stRecord, udwRet);
    if (udwRet == KORVAL_E_TIMEOUT) {
        return udwRet;
    }
    storeLoginRecord(stRecord);
    const char *pszIP = stRecord.m_strDevIP.c_str();

    udwRet = m_onvifManager.probeDeviceUrl(stRecord);
    if (udwRet != 0) {
        LOGIN_LOG(LOG_LEVEL_ERR, "probe device url fail, retcode : %d, IP : %s", static_cast<int32_t>(udwRet), pszIP);
        return udwRet;
    }

    std::vector<std::string> vecScopes;
    udwRet = m_onvifManager.getScopes(vecScopes);
    {
        RWLockWriteGuard guard(m_lockScopes);
        m_vecScopes.swap(vecScopes);
    }
    if (udwRet != 0) {
        LOGIN_LOG(LOG_LEVEL_ERR, "Get scopes info fail, retcode : %d, IP : %s", static_cast<int32_t>(udwRet), pszIP);
        return udwRet;
    }
    (void)classifyDeviceByScopes();

    udwRet = m_onvifManager.login(stRecord, m_dwTypeRecognised, m_udwDevType);
    if (udwRet != 0) {
        LOGIN_LOG(LOG_LEVEL_ERR, "fail, retcode : %d, IP : %s, port : %d, username : %s", static_cast<int32_t>(udwRet),
                  pszIP, static_cast<int32_t>(m_udwHttpPort.load()), stRecord.m_strUserName.c_str());
        return udwRet;
    }
    stRecord.m_strLocalIP = m_onvifManager.getLocalAddr();
    storeLoginRecord(stRecord);

    if (!bPortsKnown) {
        udwRet = updateNetworkPort();
        if (udwRet != 0) {
            LOGIN_LOG(LOG_LEVEL_WAR, "Get device net port fail, retcode : %d, device type : %d, IP : %s",
                      static_cast<int32_t>(udwRet), static_cast<int32_t>(m_udwDevType.load()), pszIP);
        }
    }

    if (s_pSingleObj != nullptr && s_pSingleObj->getSDKConfigWord() == 1) {
        std::string strStatus;
        (void)keepAlive(strStatus);
        setRebootMarker(strStatus);
    }

    udwRet = getVideoSourceNum();
    if (udwRet != 0) {
        LOGIN_LOG(LOG_LEVEL_WAR, "Get video source number fail, retcode : %d, IP : %s", static_cast<int32_t>(udwRet),
                  pszIP);
    }
    if (m_dwTypeRecognised != 1) {
        // The manager's port: the login's, or the probed device service's.
        (void)m_onvifManager.updateMedia2Url(stRecord.m_strDevIP, stRecord.m_udwAddrKind,
                                             static_cast<uint16_t>(m_onvifManager.getLoginInfo().m_udwPort));
    }

    const uint32_t udwDevType = m_udwDevType;
    if (udwDevType == kDevVms) {
        LOGIN_LOG(LOG_LEVEL_ERR, "The device is VMS, IP : %s", pszIP);
        return kErrIsVms;
    }
    const bool bOutputsOnly = udwDevType == kDevDecoder || udwDevType == kDevMediaController ||
                              udwDevType == kDevMediaSender;
    const bool bLateChannels = udwDevType == kDevMediaController || udwDevType == kDevMediaSender;
    if (!bOutputsOnly && udwChnInfoFlag == 0) {
        udwRet = getSourceChnInfo();
        if (udwRet != 0) {
            LOGIN_LOG(LOG_LEVEL_ERR, "Get source channel info fail, retcode : %d, IP : %s",
                      static_cast<int32_t>(udwRet), pszIP);
            return udwRet;
        }
    }
    if (bOutputsOnly || udwDevType == kDevRecorder) {
        udwRet = readVideoOutputs(udwDevType);
        if (udwRet != 0) {
            LOGIN_LOG(LOG_LEVEL_ERR, "Get Videoutput fail, retcode : %d, IP : %s", static_cast<int32_t>(udwRet),
                      pszIP);
            return udwRet;
        }
    }
    if (bLateChannels) {
        udwRet = getSourceChnInfo();
        if (udwRet != 0) {
            LOGIN_LOG(LOG_LEVEL_ERR, "Get source channel info fail, retcode : %d, IP : %s",
                      static_cast<int32_t>(udwRet), pszIP);
            return udwRet;
        }
    }

    stRecord.m_udwDevType = udwDevType;
    storeLoginRecord(stRecord);
    m_ovraManager.setLoginInfo(stRecord);
    return 0;
}

// A DDNS name ("server/device") or a host name. The cloud's lookup is given
// the server and the device name only: the login password is not its business.
uint32_t CNetOnvif::resolveDomain(DevLoginInfo &stRecord)
{
    const std::string strAddr = stRecord.m_strDevIP;
    const size_t pos = strAddr.find_last_of("/\\");
    const std::string strServer = (pos == std::string::npos ? strAddr : strAddr.substr(0, pos)) + "/v3/s";
    const std::string strDevName = pos == std::string::npos ? strAddr : strAddr.substr(pos + 1);
    char szAddr[kPageUrlSize] = {};
    uint32_t udwPort = stRecord.m_udwPort;
    const int32_t dwRet = SKYRELAY_GetHostByDomain(strServer.c_str(), strDevName.c_str(), "", szAddr, &udwPort);
    if (dwRet == 1) {
        szAddr[sizeof(szAddr) - 1] = '\0';
        stRecord.m_strDevIP = szAddr;
        stRecord.m_udwPort = udwPort;
        m_udwHttpPort = udwPort;
        stRecord.m_udwConnMode = 1;
        return 0;
    }
    LOGIN_LOG(LOG_LEVEL_WAR, "Get DDNS info fail, retcode : %d, Url : %s", -1, strAddr.c_str());
    std::string strResolved;
    const uint32_t udwRet = CCommonFunc::getHostByDomain(strAddr.c_str(), strResolved);
    if (udwRet != 0) {
        LOGIN_LOG(LOG_LEVEL_ERR, "Get Domain info fail, retcode : %d, Url : %s", static_cast<int32_t>(udwRet),
                  strAddr.c_str());
        return udwRet;
    }
    stRecord.m_strDevIP = strResolved;
    stRecord.m_udwConnMode = 1;
    return 0;
}

bool CNetOnvif::discoverPorts(DevLoginInfo &stRecord, uint32_t &udwRet)
{
    udwRet = 0;
    if (isMappedMode(stRecord.m_udwConnMode)) {
        return true;
    }
    if (stRecord.m_udwPort == 0) {
        return false;
    }
    char szUrl[kPageUrlSize] = {};
    std::string strPath;
    udwRet = pageUrl(szUrl, stRecord, "/Version.html") ? parseVersionHtml(szUrl, strPath) : KORVAL_E_JSON_NODE;
    if (udwRet != 0) {
        LOGIN_LOG(LOG_LEVEL_ERR, "Get version.html faild,  Url:%s", szUrl);
        return false;
    }
    int32_t dwRtspPort = -1;
    int32_t dwOnvifPort = -1;
    uint32_t udwConnMode = stRecord.m_udwConnMode;
    char szMappingUrl[kPageUrlSize] = {};
    uint32_t udwMapRet = cleanMappingPath(strPath) && pageUrl(szMappingUrl, stRecord, strPath.c_str())
                             ? parseMappingHtml(stRecord.m_udwPort, szMappingUrl, stRecord.m_strDevIP, dwRtspPort,
                                                dwOnvifPort, udwConnMode)
                             : KORVAL_E_JSON_NODE;
    if (udwMapRet != 0) {
        LOGIN_LOG(LOG_LEVEL_WAR, "Get mapping.html faild, Url:%s", szMappingUrl);
    } else {
        stRecord.m_udwConnMode = udwConnMode;
    }
    if (isPort(dwOnvifPort)) {
        stRecord.m_udwPort = static_cast<uint32_t>(dwOnvifPort);
    }
    stRecord.m_udwRTSPPort = isPort(dwRtspPort) ? static_cast<uint32_t>(dwRtspPort) : kDefaultRtspPort;
    return true;
}

uint32_t CNetOnvif::parseVersionHtml(const char *pszUrl, std::string &strPath)
{
    std::string strBody;
    int32_t dwRet = CHttp::httpGet(pszUrl, strBody);
    if (dwRet != 0) {
        LOGIN_LOG(LOG_LEVEL_ERR, "Http Get version html fail, retcode : %d, Url : %s, responce : %s", dwRet, pszUrl,
                  strBody.c_str());
        return static_cast<uint32_t>(dwRet);
    }
    bool bTooLarge = false;
    cJSON *pRoot = loadJsonText(strBody.c_str(), &bTooLarge);
    if (pRoot == nullptr) {
        LOGIN_LOG(LOG_LEVEL_ERR, "Paser responce fail, Url : %s, responce : %s", pszUrl, strBody.c_str());
        return bTooLarge ? kErrBadReply : KORVAL_E_JSON_NODE;
    }
    const cJSON *pUrl = cJSON_GetObjectItemCaseSensitive(pRoot, "URL");
    uint32_t udwRet = 0;
    if (cJSON_IsString(pUrl) && pUrl->valuestring != nullptr) {
        strPath = pUrl->valuestring;
    } else {
        udwRet = KORVAL_E_JSON_NODE;
        LOGIN_LOG(LOG_LEVEL_ERR, "Get mapping url fail, retcode : %d, Url : %s, responce : %s",
                  static_cast<int32_t>(udwRet), pszUrl, strBody.c_str());
    }
    cJSON_Delete(pRoot);
    return udwRet;
}

uint32_t CNetOnvif::parseMappingHtml(uint32_t udwLoginPort, const char *pszUrl, const std::string &strDevIP,
                                     int32_t &dwRtspPort, int32_t &dwOnvifPort, uint32_t &udwConnMode)
{
    std::string strBody;
    int32_t dwRet = CHttp::httpGet(pszUrl, strBody);
    if (dwRet != 0) {
        LOGIN_LOG(LOG_LEVEL_ERR, "Http Get mapping html fail, retcode : %d, Url : %s, responce : %s", dwRet, pszUrl,
                  strBody.c_str());
        return static_cast<uint32_t>(dwRet);
    }
    bool bTooLarge = false;
    cJSON *pRoot = loadJsonText(strBody.c_str(), &bTooLarge);
    if (pRoot == nullptr) {
        LOGIN_LOG(LOG_LEVEL_ERR, "Parse mapping html json fail, Url : %s, responce : %s", pszUrl, strBody.c_str());
        return bTooLarge ? kErrBadReply : KORVAL_E_JSON_NODE;
    }
    const int32_t dwHttpPort = mappingWord(pRoot, "HTTPPort");
    const int32_t dwNatHttpPort = mappingWord(pRoot, "NATHTTPPort");
    bool bAddrMatch = false;
    const cJSON *pAddrs = cJSON_GetObjectItemCaseSensitive(pRoot, "IPAddr");
    if (!cJSON_IsArray(pAddrs)) {
        pAddrs = nullptr;
    }
    const cJSON *pAddr = nullptr;
    cJSON_ArrayForEach(pAddr, pAddrs)
    {
        if (cJSON_IsString(pAddr) && pAddr->valuestring != nullptr &&
            std::string(pAddr->valuestring, strnlen(pAddr->valuestring, kMappingAddrSize)) == strDevIP) {
            bAddrMatch = true;
            break;
        }
    }
    const int64_t ddwLoginPort = udwLoginPort;
    const char *pszRtspKey = nullptr;
    const char *pszOnvifKey = nullptr;
    if (ddwLoginPort == dwHttpPort && bAddrMatch) {
        udwConnMode = 0;
        pszRtspKey = "RTSPPort";
        pszOnvifKey = "ONVIFPort";
    } else if (ddwLoginPort == dwNatHttpPort) {
        udwConnMode = 1;
        pszRtspKey = "NATRTSPPort";
        pszOnvifKey = "NATONVIFPort";
    } else {
        LOGIN_LOG(LOG_LEVEL_ERR,
                  "Parse mapping html. Unknow network mode, input port : %d, http port : %d, nat http port : %d, "
                  "Url : %s, responce : %s",
                  static_cast<int32_t>(udwLoginPort), dwHttpPort, dwNatHttpPort, pszUrl, strBody.c_str());
        cJSON_Delete(pRoot);
        return KORVAL_E_JSON_NODE;
    }
    const int32_t dwRtsp = mappingWord(pRoot, pszRtspKey);
    const int32_t dwOnvif = mappingWord(pRoot, pszOnvifKey);
    if (dwRtsp != -1) {
        dwRtspPort = dwRtsp;
    }
    if (dwOnvif != -1) {
        dwOnvifPort = dwOnvif;
    }
    cJSON_Delete(pRoot);
    return 0;
}

uint32_t CNetOnvif::classifyDeviceByScopes()
{
    std::string strJoined;
    {
        RWLockReadGuard guard(m_lockScopes);
        if (m_vecScopes.empty()) {
            return 0;
        }
        for (const std::string &strScope : m_vecScopes) {
            strJoined += strScope;
        }
    }
    bool bRegistered = true;
    for (const char *pszScope : kRegistrationScopes) {
        bRegistered = bRegistered && contains(strJoined, pszScope);
    }
    uint32_t udwType = 0;
    if (bRegistered) {
        udwType = contains(strJoined, ONVIF_SCOPE "/type/IPC/Economic_FishEye") ? kDevEconomicFishEye
                  : contains(strJoined, ONVIF_SCOPE "/type/IPC_ACS")            ? kDevAccessIPC
                                                                                : kDevIPC;
    } else {
        for (const auto &kind : kOtherKinds) {
            if (contains(strJoined, kind.pszText)) {
                udwType = kind.udwType;
                break;
            }
        }
    }
    if (udwType != 0) {
        setDeviceType(1, udwType);
    }
    return 0;
}

uint32_t CNetOnvif::getVideoSourceNum()
{
    int32_t dwCount = 0;
    {
        RWLockReadGuard guard(m_lockScopes);
        if (m_vecScopes.empty()) {
            KLOG_ERR("Get video Source num fail, scopes is empty, IP : %s, userID : %p", devIP().c_str(),
                     static_cast<void *>(this));
            return kErrUnspecified;
        }
        for (const std::string &strScope : m_vecScopes) {
            size_t pos = strScope.find(kVideoSourceNumberScope);
            if (pos != std::string::npos) {
                std::string strDigits = strScope.substr(pos + strlen(kVideoSourceNumberScope), kVideoSourceNumberDigits);
                dwCount = static_cast<int32_t>(strtol(strDigits.c_str(), nullptr, 10));
                break;
            }
        }
    }
    setVideoChnNum(dwCount);
    return 0;
}

uint32_t CNetOnvif::updateNetworkPort()
{
    NatState stState;
    memset(&stState, 0, sizeof(stState));
    uint32_t udwRet = getUpnpNatState(&stState);
    if (udwRet != 0) {
        KLOG_ERR("Get device network port fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    for (uint32_t i = 0; i < stState.udwNum && i < kMaxNatProtocols; ++i) {
        const NatProtocolInfo &stEntry = stState.astNatInfo[i];
        if (stEntry.udwType == 0) {
            m_udwHttpPort = stEntry.udwPort;
        } else if (stEntry.udwType == 2) {
            m_udwRtspPort = stEntry.udwPort;
        }
    }
    return 0;
}

uint32_t CNetOnvif::getUpnpNatState(NatState *pstNatState)
{
    if (pstNatState == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::vector<OnvifNetworkProtocol> vecProtocols;
    uint32_t udwRet = m_onvifManager.getNetworkProtocols(vecProtocols);
    if (udwRet != 0) {
        KLOG_ERR("Get network protocols fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    const uint32_t udwCount =
        vecProtocols.size() < kMaxNatProtocols ? static_cast<uint32_t>(vecProtocols.size()) : kMaxNatProtocols;
    pstNatState->udwNum = udwCount;
    for (uint32_t i = 0; i < udwCount; ++i) {
        pstNatState->astNatInfo[i].udwType = vecProtocols[i].udwProtocol;
        pstNatState->astNatInfo[i].udwEnabled = vecProtocols[i].udwEnabled;
        pstNatState->astNatInfo[i].udwPort = vecProtocols[i].udwPort;
    }
    return 0;
}

// Decoders, controllers and senders show their video outputs as channels
// 1, 2 ... in the device's order; a recorder without them still logs in.
uint32_t CNetOnvif::readVideoOutputs(uint32_t udwDevType)
{
    std::vector<std::string> vecTokens;
    std::vector<std::string> vecExtensions;
    uint32_t udwRet = m_onvifManager.getVideoOutput(vecTokens, vecExtensions);
    if (udwRet != 0 && udwDevType != kDevRecorder) {
        return udwRet;
    }
    RWLockWriteGuard guard(m_lockVideoOutput);
    for (const std::string &strToken : vecTokens) {
        OnvifVideoOutputInfo stOutput;
        stOutput.strToken = strToken;
        stOutput.udwStatus = 1;
        stOutput.udwChannelID = static_cast<uint32_t>(m_mapVideoOutputs.size()) + 1;
        m_mapVideoOutputs[stOutput.udwChannelID] = stOutput;
    }
    return 0;
}

}  // namespace ns_Velkit
