// The network area: interfaces, ports, cloud access, WiFi, VPN, DNS, SNMP.
// Operations not declared here answer 203 through the stubs of
// COvraAreaNetWork (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/velkit_def.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

class CCDNChlQryList;

constexpr uint32_t kDevActiveCodeSize = 64;

// One channel of the device as the last channel refresh read it.
struct NetChannelEntry {
    uint32_t udwOnline = 0;
    uint32_t udwBound = 0;
    std::string strName;
    std::string strID;  // the device's channel ID text
};

class CNetWorkOVRA : public COvraAreaNetWork {
public:
    // PUT "/OVRA/V1.0/Network/Telnet" {"Enabled"}, compact.
    uint32_t enableTelnet(int32_t dwEnable);
    // GET "/OVRA/V1.0/Network/NATOutAddress": the address under which the
    // device sees this client ("IPAddress", at most 127 characters; empty
    // when the reply has none).
    uint32_t getNatIPAddr(std::string &strNatIP);
    // GET "/OVRA/V1.0/Network/Cloud": "ActiveCode" only (kDevActiveCodeSize bytes).
    uint32_t getDevActiveCode(char *pszActiveCode);

    // ---- interfaces, bandwidth, ports, DNS (0, 102 for a null record, 204
    // for a node the reply must carry, or the verb's code). Counts read from
    // a reply never exceed the record's room (with a list, the entries it
    // filled); counts written go out as the record holds them with at most
    // the record's entries.
    // GET "/OVRA/V1.0/Network/Capabilities".
    uint32_t getDevNICCap(KORVAL_NIC_CAP_INFO_S *pstNICCapInfo);
    // GET "/OVRA/V1.0/Network/BandWidth"; "Live", "ReplayAndDownload" and
    // "Free" are required.
    uint32_t getNetWorkBandWidth(BandwidthInfo *pstBandwidthInfo);
    // GET and PUT "/OVRA/V1.0/Network/Interfaces".
    uint32_t getNetworkCardInfo(NetworkCardList *pstNetworkCardList);
    uint32_t setNetworkCardInfo(const NetworkCardList *pstNetworkCardList);
    // GET and PUT "/OVRA/V1.0/Network/Ports"; a port the reply lacks reads 0.
    uint32_t getDevPort(NetworkPorts *pstNetworkPorts);
    uint32_t setDevPort(const NetworkPorts *pstNetworkPorts);
    // GET and PUT "/OVRA/V1.0/Network/DNS".
    uint32_t getDeviceDNSInfo(DNSCfg *pstDNSCfg);
    uint32_t setDeviceDNSInfo(const DNSCfg *pstDNSCfg);

    // ---- cloud access, WiFi, diagnosis, VPN, CDN, SNMP (0, 102 for a null
    // argument, or the verb's code). Passwords and keys go out encrypted with
    // the device's key (200 when that fails, and nothing is sent) and are
    // never read back.
    uint32_t getNetWorkCloudInfo(MyCloudInfo *pstMyCloudInfo);
    // PUT "/OVRA/V1.0/Network/Cloud" {"Enabled", "Domain"}.
    uint32_t setNetWorkCloudInfo(const MyCloudInfo *pstMyCloudInfo);
    uint32_t enableCloudState(int32_t dwEnable);
    // PUT ".../Cloud/Distribution/Trigger" without a body.
    uint32_t triggerCloudDistribute();
    uint32_t getConvenientAccsStatus(uint32_t *pudwEnable);
    uint32_t setConvenientAccsStatus(uint32_t udwEnable);
    uint32_t unregistrationCloud(const char *pszUserName);
    // GET "/OVRA/V1.0/Network/WiFiSniffer": -1 without "SnifferResults".
    uint32_t getWifiSnifferMacInfo(uint32_t udwReserved, MACListInfo *pstMACListInfo);
    uint32_t getWiFiLinkStatus(WiFiLinkStatusInfo *pstLinkStatus);
    uint32_t setNetworkDiagnosis(const NetworkDiag *pstNetworkDiag);
    uint32_t getVPNClientInfo(uint32_t udwCompatibilityMode, VPNClientInfo *pstVPNClientInfo);
    // Sent once more with a fresh key when the device answers that its key
    // changed (60068).
    uint32_t setVPNClientInfo(const VPNClientInfo *pstVPNClientInfo);
    uint32_t getCDNSrvInfo(CDNSrvInfo *pstCDNSrvInfo);
    uint32_t getCDNRule(CDNRule *pstCDNRule);
    // GET "/OVRA/V1.0/Network/CDN/ChannelInfos" onto the list: 11 for a "Num"
    // of 0, 204 without the list.
    uint32_t getCDNChlList(CCDNChlQryList *pList);
    uint32_t getSNMPInfo(SNMPInfo *pstSNMPInfo);
    uint32_t setSNMPInfo(const SNMPInfo *pstSNMPInfo);

    // GET "/OVRA/V1.0/Manage/Channel" into the channel table: 0, -1 without a
    // "Channel" list, 11 for an empty one, or the verb's code (the table is
    // then as it was). Runs on the alarm report threads.
    uint32_t updateBaseInfo();
    // A copy of the channel table, by channel number, for tests (a test
    // hook: the shipped library has no body for it).
    std::map<int32_t, NetChannelEntry> channelTable() const;

private:
    uint32_t setVPNClientInfoEx(const VPNClientInfo *pstVPNClientInfo);

    mutable RWLock m_oChnLock;  // guards m_mapChannels
    std::map<int32_t, NetChannelEntry> m_mapChannels;
};

}  // namespace ns_Velkit
