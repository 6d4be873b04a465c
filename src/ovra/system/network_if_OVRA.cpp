// Network area: NIC capabilities, bandwidth, interfaces, ports, DNS and the
// channel refresh.
#include <cjson/cJSON.h>

#include <cstring>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/ovra/system/network_OVRA.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

namespace {

// ---- NIC capabilities

constexpr OvraField kNICCap[] = {
    OVRA_VALUES(KORVAL_NIC_CAP_INFO_S, udwWorkModeNum, audwWorkModeList, "WorkModeNum", "WorkModeList",
                OvraType::U32)
        .count(OvraCount::ClampToKey),
    OVRA_U32(KORVAL_NIC_CAP_INFO_S, udwNICNum, "NICNum"),
    OVRA_VALUES(KORVAL_NIC_CAP_INFO_S, udwPortWorkModeNum, audwPortWorkModeList, "PortWorkModeNum",
                "PortWorkModeList", OvraType::U32)
        .count(OvraCount::ClampToKey),
};

// ---- bandwidth

constexpr OvraField kLive[] = {
    OVRA_U32(BandwidthInfo, udwLiveInput, "Input"),
    OVRA_U32(BandwidthInfo, udwLiveOutput, "Output"),
};
constexpr OvraField kReplay[] = {
    OVRA_U32(BandwidthInfo, udwReplayAndDownloadInput, "Input"),
    OVRA_U32(BandwidthInfo, udwReplayAndDownloadOutput, "Output"),
};
constexpr OvraField kFree[] = {
    OVRA_U32(BandwidthInfo, udwFreeInput, "Input"),
    OVRA_U32(BandwidthInfo, udwFreeOutput, "Output"),
};
constexpr OvraField kStreamNum[] = {
    OVRA_I32(BandwidthInfo, dwCurrentStreamNum, "Current"),
    OVRA_I32(BandwidthInfo, dwTotalStreamNum, "Total"),
};
constexpr OvraField kBandwidth[] = {
    OVRA_OBJ(BandwidthInfo, "Live", kLive).required(KORVAL_E_JSON_NODE, "Live Data is NULL"),
    OVRA_OBJ(BandwidthInfo, "ReplayAndDownload", kReplay).required(KORVAL_E_JSON_NODE, "ReplayAndDownload Data is NULL"),
    OVRA_OBJ(BandwidthInfo, "Free", kFree).required(KORVAL_E_JSON_NODE, "Free Data is NULL"),
    OVRA_OBJ(BandwidthInfo, "StreamNum", kStreamNum),
};

// ---- interfaces

constexpr OvraField kIPv4Address[] = {
    OVRA_TEXT(IPv4AddressInfo, szAddress, "Address"),
    OVRA_TEXT(IPv4AddressInfo, szGateway, "Gateway"),
    OVRA_TEXT(IPv4AddressInfo, szNetmask, "Netmask"),
};
constexpr OvraField kIPv6Address[] = {
    OVRA_TEXT(IPv6AddressInfo, szAddress, "Address"),
    OVRA_TEXT(IPv6AddressInfo, szGateway, "Gateway"),
    OVRA_U32(IPv6AddressInfo, udwPrefixLenth, "PrefixLenth"),
};
// The password travels as the record holds it: the device takes it so.
constexpr OvraField kPPPoE[] = {
    OVRA_TEXT(NetworkCardInfo, szPPPoELoginName, "LoginName"),
    OVRA_TEXT(NetworkCardInfo, szPPPoEPIN, "PIN"),
};
constexpr OvraField kIPv4[] = {
    OVRA_U32(NetworkCardInfo, udwIPv4GetType, "IPGetType"),
    OVRA_U32(NetworkCardInfo, udwIPv4AddressNum, "AddressNum").writeOnly(),
    OVRA_OBJ(NetworkCardInfo, "PPPoE", kPPPoE),
    OVRA_ARRAY(NetworkCardInfo, udwIPv4AddressNum, astIPv4Address, "AddressNum", "AddressList", kIPv4Address)
        .countApart()
        .required(KORVAL_E_JSON_NODE, "Parse pJsIPV4AddressInfoList fail"),
};
constexpr OvraField kIPv6[] = {
    OVRA_U32(NetworkCardInfo, udwIPv6GetType, "IPGetType"),
    OVRA_U32(NetworkCardInfo, udwIPv6AddressNum, "AddressNum").writeOnly(),
    OVRA_ARRAY(NetworkCardInfo, udwIPv6AddressNum, astIPv6Address, "AddressNum", "AddressList", kIPv6Address)
        .countApart(),
};
constexpr OvraField kNetworkCard[] = {
    OVRA_U32(NetworkCardInfo, udwID, "ID"),
    OVRA_TEXT(NetworkCardInfo, szName, "Name"),
    OVRA_U32(NetworkCardInfo, udwWorkMode, "WorkMode"),
    // Read as a number (a JSON boolean reads 0), sent as a boolean.
    OVRA_U32(NetworkCardInfo, udwIsInnerNIC, "IsInnerNIC").readOnly(),
    OVRA_BOOL(NetworkCardInfo, udwIsInnerNIC, "IsInnerNIC").writeOnly(),
    OVRA_TEXT(NetworkCardInfo, szInnerNICIPAddress, "InnerNICIPAddress"),
    OVRA_TEXT(NetworkCardInfo, szInnerNICNetmask, "InnerNICNetmask"),
    OVRA_TEXT(NetworkCardInfo, szInnerNICName, "InnerNICName"),
    OVRA_U32(NetworkCardInfo, udwMTU, "MTU"),
    OVRA_TEXT(NetworkCardInfo, szMAC, "MAC"),
    OVRA_U32(NetworkCardInfo, udwNegotiationMode, "NegotiationMode"),
    OVRA_OBJ(NetworkCardInfo, "IPv4", kIPv4),
    OVRA_OBJ(NetworkCardInfo, "IPv6", kIPv6),
};
constexpr OvraField kNetworkCardList[] = {
    OVRA_U32(NetworkCardList, udwNum, "Num").writeOnly(),
    OVRA_U32(NetworkCardList, udwDefaultRouteNIC, "DefaultRouteNIC"),
    OVRA_U32(NetworkCardList, udwWorkMode, "WorkMode"),
    OVRA_ARRAY(NetworkCardList, udwNum, astNetworkCard, "Num", "NetworkInterfaceList", kNetworkCard)
        .countApart()
        .required(KORVAL_E_JSON_NODE, "Parse pJsNetworkcardsinfo fail,pJsNetWorkcardList is NULL"),
};

// ---- ports: read as 64-bit numbers from 0, so a missing port reads 0;
// the low 32 bits are kept.

// Hand-built (with writePort): a port is read as a 64-bit number and keeps its low 32 bits.
uint32_t readPort(const cJSON *pObj, const char *pszKey, void *pField, uint32_t)
{
    int64_t ddwValue = 0;
    (void)CJsonFunc::GetINT64(pObj, pszKey, ddwValue);
    const uint32_t udwPort = static_cast<uint32_t>(static_cast<uint64_t>(ddwValue) & 0xFFFFFFFFu);
    std::memcpy(pField, &udwPort, sizeof(udwPort));
    return 0;
}

uint32_t writePort(cJSON *pObj, const char *pszKey, const void *pField, uint32_t)
{
    uint32_t udwPort = 0;
    std::memcpy(&udwPort, pField, sizeof(udwPort));
    return cJSON_AddNumberToObject(pObj, pszKey, static_cast<double>(udwPort)) != nullptr ? 0 : KORVAL_E_NO_MEMORY;
}

constexpr OvraCustom kPort{readPort, writePort};
constexpr OvraField kPorts[] = {
    OVRA_CUSTOM(NetworkPorts, udwHTTPPort, "HTTPPort", kPort),
    OVRA_CUSTOM(NetworkPorts, udwHTTPSPort, "HTTPSPort", kPort),
    OVRA_CUSTOM(NetworkPorts, udwRTSPPort, "RTSPPort", kPort),
};

// ---- DNS

constexpr OvraField kDNSServer[] = {
    OVRA_U32(DNSServerInfo, udwAddressType, "AddressType"),
    OVRA_TEXT(DNSServerInfo, szIPAddress, "IPAddress"),
    OVRA_TEXT(DNSServerInfo, szIPv6Address, "IPv6Address"),
};
constexpr OvraField kDNS[] = {
    OVRA_U32(DNSCfg, udwNum, "Num").writeOnly(),
    OVRA_ARRAY(DNSCfg, udwNum, astDNSServer, "Num", "DNSList", kDNSServer)
        .countApart()
        .required(KORVAL_E_JSON_NODE, "Parse pJsDNSList fail,DNSList is NULL"),
};

constexpr const char *kInterfacesPath = "/OVRA/V1.0/Network/Interfaces";
constexpr const char *kPortsPath = "/OVRA/V1.0/Network/Ports";
constexpr const char *kDNSPath = "/OVRA/V1.0/Network/DNS";

}  // namespace

OVRA_ROUTE_GET(CNetWorkOVRA, getDevNICCap, KORVAL_NIC_CAP_INFO_S, "/OVRA/V1.0/Network/Capabilities", kNICCap)

uint32_t CNetWorkOVRA::getNetWorkBandWidth(BandwidthInfo *pstBandwidthInfo)
{
    OVRA_REQUIRE(pstBandwidthInfo);
    BandwidthInfo &st = *pstBandwidthInfo;
    uint32_t udwRet = OVRA_GET_RECORD("/OVRA/V1.0/Network/BandWidth", kBandwidth, st);
    if (udwRet != 0) {
        return udwRet;
    }
    // From the record's fields: a part the reply lacked counts as the caller had it.
    st.udwTotalInput = st.udwLiveInput + st.udwReplayAndDownloadInput + st.udwFreeInput;
    st.udwTotalOutput = st.udwLiveOutput + st.udwReplayAndDownloadOutput + st.udwFreeOutput;
    return 0;
}

OVRA_ROUTE_RECORD(CNetWorkOVRA, getNetworkCardInfo, setNetworkCardInfo, NetworkCardList, kInterfacesPath,
                  kNetworkCardList, true)
OVRA_ROUTE_RECORD(CNetWorkOVRA, getDevPort, setDevPort, NetworkPorts, kPortsPath, kPorts, true)
OVRA_ROUTE_RECORD(CNetWorkOVRA, getDeviceDNSInfo, setDeviceDNSInfo, DNSCfg, kDNSPath, kDNS, true)

uint32_t CNetWorkOVRA::updateBaseInfo()
{
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, "/OVRA/V1.0/Manage/Channel", std::string(), oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    RWLockWriteGuard guard(m_oChnLock);
    m_mapChannels.clear();
    // Hand-built: the channels go into the area's map by the number in their ID, the first of a number kept.
    const cJSON *pList = jsonMember(oReply.data(), "Channel");
    if (!cJSON_IsArray(pList)) {
        KLOG_ERR("No channel info in data");
        return kErrUnspecified;
    }
    if (cJSON_GetArraySize(pList) == 0) {
        KLOG_ERR("Channel list is empty");
        return KORVAL_E_FIND_END;
    }
    for (const cJSON *pItem = pList->child; pItem != nullptr; pItem = pItem->next) {
        if (!cJSON_IsObject(pItem)) {
            KLOG_WAR("Get Channel List. Enter count null");
            break;
        }
        NetChannelEntry stEntry;
        (void)CJsonFunc::GetUIntByKey(pItem, "Bound", stEntry.udwBound);
        (void)CJsonFunc::GetUIntByKey(pItem, "Online", stEntry.udwOnline);
        (void)CJsonFunc::GetStdString(pItem, "ID", stEntry.strID);
        (void)CJsonFunc::GetStdString(pItem, "Name", stEntry.strName);
        std::string strNumber = stEntry.strID;
        const int32_t dwChn = COvraManager::parseIDIndex(strNumber);
        m_mapChannels.emplace(dwChn, std::move(stEntry));  // the first entry of a number stays
    }
    return 0;
}

}  // namespace ns_Velkit
