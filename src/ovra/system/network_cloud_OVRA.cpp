// Network area: cloud access, the WiFi sniffer and link, network diagnosis,
// the VPN client, the CDN and SNMP.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "common/base/korval_errors.h"
#include "src/ovra/system/network_OVRA.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/request/ovra_rsa_retry.h"

namespace ns_Velkit {

namespace {

constexpr size_t kKeyTextSize = 520;

// ---- cloud

// The password is not read back: no caller needs it from a reply.
constexpr OvraField kCloudRead[] = {
    OVRA_U32(MyCloudInfo, udwEnabled, "Enabled"),
    OVRA_U32(MyCloudInfo, udwType, "Type"),
    OVRA_U32(MyCloudInfo, udwConStatus, "ConStatus"),
    OVRA_TEXT(MyCloudInfo, szDomain, "Domain"),
    OVRA_TEXT(MyCloudInfo, szDeviceName, "DeviceName"),
    OVRA_TEXT(MyCloudInfo, szUserName, "UserName"),
    OVRA_U32(MyCloudInfo, udwErrorCode, "ErrorCode"),
    OVRA_TEXT(MyCloudInfo, szRegisterCode, "RegisterCode"),
    OVRA_TEXT(MyCloudInfo, szRandomCode, "RandomCode"),
    OVRA_U32(MyCloudInfo, udwRegisterStatus, "RegisterStatus"),
    OVRA_TEXT(MyCloudInfo, szActiveCode, "ActiveCode"),
    OVRA_TEXT(MyCloudInfo, szRedirectServer, "RedirectServer"),
};
constexpr OvraField kCloudWrite[] = {
    OVRA_I32(MyCloudInfo, udwEnabled, "Enabled"),
    OVRA_TEXT(MyCloudInfo, szDomain, "Domain"),
};
constexpr const char *kCloudPath = "/OVRA/V1.0/Network/Cloud";

struct Switch {
    int32_t dwEnabled;
};
constexpr OvraField kSwitch[] = {OVRA_I32(Switch, dwEnabled, "Enabled")};
struct SwitchWord {
    uint32_t udwEnabled;
};
constexpr OvraField kSwitchWord[] = {OVRA_U32(SwitchWord, udwEnabled, "Enabled")};
constexpr const char *kConvenientPath = "/OVRA/V1.0/Network/Cloud/ConvenientAccess/Status";

// ---- WiFi, diagnosis

constexpr OvraField kSnifferMAC[] = {
    OVRA_TEXT(SnifferMACInfo, szMAC, "MAC"),
    OVRA_U16(SnifferMACInfo, uwMaxSig, "MaxSig"),
    OVRA_TEXT(SnifferMACInfo, szMaxSigTime, "MaxSigTime"),
};

constexpr OvraField kLinkStatus[] = {
    OVRA_U32(WiFiLinkStatusInfo, udwConnected, "Connected"),
    OVRA_TEXT(WiFiLinkStatusInfo, szSSID, "SSID"),
    OVRA_TEXT(WiFiLinkStatusInfo, szAddress, "Address"),
    OVRA_TEXT(WiFiLinkStatusInfo, szNetmask, "Netmask"),
    OVRA_TEXT(WiFiLinkStatusInfo, szGateway, "Gateway"),
    OVRA_U32(WiFiLinkStatusInfo, udwSignalOnPCT, "SignalOnPCT"),
};

constexpr OvraField kNetworkDiag[] = {
    OVRA_U32(NetworkDiag, udwSize, "Size"),
    OVRA_U32(NetworkDiag, udwNum, "Num"),
    OVRA_U32(NetworkDiag, udwDuration, "Duration"),
    OVRA_TEXT(NetworkDiag, szUrl, "Url"),
};

// ---- texts encrypted with the device's key

struct DeviceKeyTexts {
    char szKeyE[kKeyTextSize];
    char szKeyN[kKeyTextSize];
};

// The key texts of the login record, and the plain text of a record field
// (read up to its width) encrypted with them: an empty text stays empty.
// False when a text could not be encrypted.
template <size_t N, size_t M>
bool encryptField(const DevLoginInfo &stLoginInfo, const char (&szPlain)[N], char (&szCipher)[M])
{
    static_assert(M > kRsaBase64Length, "room for one Base64 block");
    szCipher[0] = '\0';
    const std::string strPlain(szPlain, strnlen(szPlain, N));
    if (strPlain.empty()) {
        return true;
    }
    const OvraCipherPin stPin = ovraEncryptPin(stLoginInfo, strPlain.c_str());
    if (stPin.strPin.empty()) {
        return false;
    }
    std::snprintf(szCipher, M, "%s", stPin.strPin.c_str());
    return true;
}

void keyTexts(const DevLoginInfo &stLoginInfo, DeviceKeyTexts &stKey)
{
    std::snprintf(stKey.szKeyE, sizeof(stKey.szKeyE), "%s", stLoginInfo.m_strRSAPublicKeyE.c_str());
    std::snprintf(stKey.szKeyN, sizeof(stKey.szKeyN), "%s", stLoginInfo.m_strRSAPublicKeyN.c_str());
}

// ---- VPN

struct VPNWire {
    VPNClientInfo st;
    char szPin[kRsaBase64Length + 1];
    DeviceKeyTexts stKey;
};
constexpr OvraField kVPNKey[] = {
    OVRA_TEXT(VPNWire, stKey.szKeyE, "RSAPublicKeyE"),
    OVRA_TEXT(VPNWire, stKey.szKeyN, "RSAPublicKeyN"),
};
// The PIN is not read back.
constexpr OvraField kVPN[] = {
    OVRA_U32(VPNWire, st.udwEnabled, "Enabled"),
    OVRA_U32(VPNWire, st.udwCompatibilityMode, "CompatibilityMode"),
    OVRA_U32(VPNWire, st.udwAuthEnabled, "AuthEnabled"),
    OVRA_U32(VPNWire, st.udwEncryptEnabled, "EncryptEnabled"),
    OVRA_U32(VPNWire, st.udwInterface, "Interface"),
    OVRA_TEXT(VPNWire, st.szLoginName, "LoginName"),
    OVRA_TEXT(VPNWire, szPin, "PIN").writeOnly(),
    OVRA_OBJ(VPNWire, "RSAPublicKey", kVPNKey).writeOnly(),
    OVRA_U32(VPNWire, st.udwAddressType, "AddressType"),
    OVRA_TEXT(VPNWire, st.szAddress, "Address"),
    OVRA_U32(VPNWire, st.udwPort, "Port"),
    OVRA_U32(VPNWire, st.udwQVNSuccessd, "QVNSuccessd"),
    OVRA_TEXT(VPNWire, st.szQVNShareIPAddr, "QVNShareIPAddr"),
    OVRA_TEXT(VPNWire, st.szQVNShareMask, "QVNShareMask"),
    OVRA_TEXT(VPNWire, st.szQVNShareWayAddr, "QVNShareWayAddr"),
};

// ---- CDN

constexpr OvraField kCDNSrv[] = {
    OVRA_U32(CDNSrvInfo, udwState, "State"),
    OVRA_FLOAT(CDNSrvInfo, fSurplusFlux, "SurplusFlux"),
    OVRA_TEXT(CDNSrvInfo, szServerDomain, "ServerDomain"),
};
constexpr OvraField kCDNRule[] = {
    OVRA_U32(CDNRule, udwEnabled, "Enabled"),
    OVRA_U32(CDNRule, udwProtocolType, "ProtocolType"),
};
constexpr OvraField kCDNChl[] = {
    OVRA_U32(CDNChlInfo, udwID, "ID"),
    OVRA_U32(CDNChlInfo, udwStreamType, "StreamType"),
    OVRA_TEXT(CDNChlInfo, szStreamURL, "StreamURL"),
};

// ---- SNMP

struct SNMPWire {
    SNMPInfo st;
    char szAuthKey[kRsaBase64Length + 1];
    char szPrivKey[kRsaBase64Length + 1];
    DeviceKeyTexts stKey;
};
constexpr OvraField kSNMPv2[] = {OVRA_TEXT(SNMPWire, st.szROCommunity, "ROCommunity")};
constexpr OvraField kSNMPKey[] = {
    OVRA_TEXT(SNMPWire, stKey.szKeyE, "RSAPublicKeyE"),
    OVRA_TEXT(SNMPWire, stKey.szKeyN, "RSAPublicKeyN"),
};
// The keys are never read back.
constexpr OvraField kSNMPv3[] = {
    OVRA_TEXT(SNMPWire, st.szUserName, "UserName"),
    OVRA_TEXT(SNMPWire, st.szAuthMode, "AuthMode"),
    OVRA_TEXT(SNMPWire, st.szPrivMode, "PrivMode"),
    OVRA_TEXT(SNMPWire, szAuthKey, "AuthKey").writeOnly(),
    OVRA_TEXT(SNMPWire, szPrivKey, "PrivKey").writeOnly(),
    OVRA_OBJ(SNMPWire, "RSAPublicKey", kSNMPKey).writeOnly(),
};
constexpr OvraField kSNMP[] = {
    OVRA_I32(SNMPWire, st.dwEnabled, "Enabled"),
    OVRA_U32(SNMPWire, st.udwType, "Type"),
    OVRA_OBJ(SNMPWire, "SNMPv2", kSNMPv2),
    OVRA_OBJ(SNMPWire, "SNMPv3", kSNMPv3),
};
constexpr const char *kSNMPPath = "/OVRA/V1.0/Network/SNMP";

}  // namespace

OVRA_ROUTE_GET(CNetWorkOVRA, getNetWorkCloudInfo, MyCloudInfo, kCloudPath, kCloudRead)
OVRA_ROUTE_PUT(CNetWorkOVRA, setNetWorkCloudInfo, MyCloudInfo, kCloudPath, kCloudWrite, true)

uint32_t CNetWorkOVRA::enableCloudState(int32_t dwEnable)
{
    const Switch st{dwEnable};
    return OVRA_SEND_RECORD(OvraVerb::Put, kCloudPath, kSwitch, st, false, 0);
}

uint32_t CNetWorkOVRA::triggerCloudDistribute()
{
    OvraReply oReply;
    cJSON *pCreatedID = nullptr;
    uint32_t udwRet = ovraPutByHeader("/OVRA/V1.0/Network/Cloud/Distribution/Trigger", &pCreatedID, &oReply.m_pData,
                                      &oReply.m_pRoot);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", static_cast<int>(udwRet));
    }
    return udwRet;
}

uint32_t CNetWorkOVRA::getConvenientAccsStatus(uint32_t *pudwEnable)
{
    OVRA_REQUIRE(pudwEnable);
    SwitchWord st{*pudwEnable};
    uint32_t udwRet = OVRA_GET_RECORD(kConvenientPath, kSwitchWord, st);
    *pudwEnable = st.udwEnabled;
    return udwRet;
}

uint32_t CNetWorkOVRA::setConvenientAccsStatus(uint32_t udwEnable)
{
    const SwitchWord st{udwEnable};
    return OVRA_SEND_RECORD(OvraVerb::Put, kConvenientPath, kSwitchWord, st, false, 0);
}

uint32_t CNetWorkOVRA::unregistrationCloud(const char *pszUserName)
{
    OVRA_REQUIRE(pszUserName);
    // Hand-built: one key from the argument, no record behind it.
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr && cJSON_AddStringToObject(pBody, "UserName", pszUserName) == nullptr) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/Network/Cloud/Unregistration", pBody, true, nullptr);
}

uint32_t CNetWorkOVRA::getWifiSnifferMacInfo(uint32_t udwReserved, MACListInfo *pstMACListInfo)
{
    (void)udwReserved;
    OVRA_REQUIRE(pstMACListInfo);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/Network/WiFiSniffer", std::string(),
                       [&](const cJSON *pData) {
                           // Hand-built: the count is cut to the entries filled, which stop at one that is no object.
                           (void)CJsonFunc::GetINT32(pData, "Nums", pstMACListInfo->dwNums);
                           const cJSON *pResults = jsonMember(pData, "SnifferResults");
                           if (!cJSON_IsArray(pResults)) {
                               KLOG_ERR("MACs Info is NULL");
                               return kErrUnspecified;
                           }
                           int32_t dwFilled = 0;
                           for (const cJSON *pItem = pResults->child;
                                pItem != nullptr && dwFilled < KORVAL_MAX_SNIFFER_MAC_NUM; pItem = pItem->next) {
                               if (!cJSON_IsObject(pItem)) {
                                   KLOG_WAR("Get Wifi SnifferMacInfo. Enter count null");
                                   break;
                               }
                               (void)ovraReadRecord(pItem, kSnifferMAC, pstMACListInfo->astSnifferMAC[dwFilled]);
                               ++dwFilled;
                           }
                           // The count never claims more stations than were filled.
                           pstMACListInfo->dwNums = std::min(pstMACListInfo->dwNums, dwFilled);
                           return 0u;
                       });
}

uint32_t CNetWorkOVRA::getWiFiLinkStatus(WiFiLinkStatusInfo *pstLinkStatus)
{
    OVRA_REQUIRE(pstLinkStatus);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/NetWork/WiFi/LinkStatus", std::string(),
                       [&](const cJSON *pData) {
                           // A text the reply lacks reads empty.
                           pstLinkStatus->szSSID[0] = '\0';
                           pstLinkStatus->szAddress[0] = '\0';
                           pstLinkStatus->szNetmask[0] = '\0';
                           pstLinkStatus->szGateway[0] = '\0';
                           return ovraReadRecord(pData, kLinkStatus, *pstLinkStatus);
                       });
}

OVRA_ROUTE_PUT(CNetWorkOVRA, setNetworkDiagnosis, NetworkDiag, "/OVRA/V1.0/System/NetworkTomography", kNetworkDiag,
               false)

uint32_t CNetWorkOVRA::getVPNClientInfo(uint32_t udwCompatibilityMode, VPNClientInfo *pstVPNClientInfo)
{
    OVRA_REQUIRE(pstVPNClientInfo);
    OvraPath<1024> path("/OVRA/V1.0/NetWork/VPN/ClientInfo?CompatibilityMode=%u", udwCompatibilityMode);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        std::unique_ptr<VPNWire> pWire(new VPNWire{});
        pWire->st = *pstVPNClientInfo;
        uint32_t udwRet = ovraReadRecord(pData, kVPN, *pWire);
        *pstVPNClientInfo = pWire->st;
        return udwRet;
    });
}

uint32_t CNetWorkOVRA::setVPNClientInfo(const VPNClientInfo *pstVPNClientInfo)
{
    return ovraSendWithKeyRetry(*this, [&]() { return setVPNClientInfoEx(pstVPNClientInfo); });
}

uint32_t CNetWorkOVRA::setVPNClientInfoEx(const VPNClientInfo *pstVPNClientInfo)
{
    OVRA_REQUIRE(pstVPNClientInfo);
    const DevLoginInfo stLoginInfo = getLoginInfo();
    std::unique_ptr<VPNWire> pWire(new VPNWire{});
    pWire->st = *pstVPNClientInfo;
    keyTexts(stLoginInfo, pWire->stKey);
    if (!encryptField(stLoginInfo, pstVPNClientInfo->szPIN, pWire->szPin)) {
        // An empty PIN would change the VPN password the caller asked for.
        KLOG_ERR("Encrypt VPN PIN fail");
        return KORVAL_E_CONNECT_FAILED;
    }
    return OVRA_SEND_RECORD(OvraVerb::Put, "/OVRA/V1.0/NetWork/VPN/ClientInfo", kVPN, *pWire, true, 0);
}

OVRA_ROUTE_GET(CNetWorkOVRA, getCDNSrvInfo, CDNSrvInfo, "/OVRA/V1.0/Network/CDN/ServerInfo", kCDNSrv)
OVRA_ROUTE_GET(CNetWorkOVRA, getCDNRule, CDNRule, "/OVRA/V1.0/Network/CDN/Rule", kCDNRule)

uint32_t CNetWorkOVRA::getCDNChlList(CCDNChlQryList *pList)
{
    OVRA_REQUIRE(pList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/Network/CDN/ChannelInfos", std::string(),
                       [&](const cJSON *pData) -> uint32_t {
                           // Hand-built: the entries go onto the query list; a Num of 0 or less answers its code.
                           int32_t dwNum = 0;
                           (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
                           if (dwNum <= 0) {
                               KLOG_ERR("Channel Num:0,");
                               return KORVAL_E_FIND_END;
                           }
                           const cJSON *pChannels = jsonMember(pData, "CDNChannelInfoList");
                           if (!cJSON_IsArray(pChannels)) {
                               KLOG_ERR("Channel Info is NULL");
                               return KORVAL_E_JSON_NODE;
                           }
                           const uint32_t udwCount = std::min(static_cast<uint32_t>(dwNum),
                                                              static_cast<uint32_t>(cJSON_GetArraySize(pChannels)));
                           const cJSON *pItem = pChannels->child;
                           for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
                               if (!cJSON_IsObject(pItem)) {
                                   continue;
                               }
                               CDNChlInfo stInfo{};
                               (void)ovraReadRecord(pItem, kCDNChl, stInfo);
                               pList->push(stInfo);
                           }
                           return 0u;
                       });
}

uint32_t CNetWorkOVRA::getSNMPInfo(SNMPInfo *pstSNMPInfo)
{
    OVRA_REQUIRE(pstSNMPInfo);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kSNMPPath, std::string(), [&](const cJSON *pData) {
        std::unique_ptr<SNMPWire> pWire(new SNMPWire{});
        pWire->st = *pstSNMPInfo;
        uint32_t udwRet = ovraReadRecord(pData, kSNMP, *pWire);
        *pstSNMPInfo = pWire->st;
        return udwRet;
    });
}

uint32_t CNetWorkOVRA::setSNMPInfo(const SNMPInfo *pstSNMPInfo)
{
    OVRA_REQUIRE(pstSNMPInfo);
    const DevLoginInfo stLoginInfo = getLoginInfo();
    std::unique_ptr<SNMPWire> pWire(new SNMPWire{});
    pWire->st = *pstSNMPInfo;
    keyTexts(stLoginInfo, pWire->stKey);
    if (!encryptField(stLoginInfo, pstSNMPInfo->szAuthKey, pWire->szAuthKey) ||
        !encryptField(stLoginInfo, pstSNMPInfo->szPrivKey, pWire->szPrivKey)) {
        KLOG_ERR("Encrypt SNMP key fail");
        return KORVAL_E_CONNECT_FAILED;
    }
    return OVRA_SEND_RECORD(OvraVerb::Put, kSNMPPath, kSNMP, *pWire, true, 0);
}

}  // namespace ns_Velkit
