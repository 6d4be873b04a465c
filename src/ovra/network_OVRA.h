// The network area: interfaces, ports, cloud access, WiFi, VPN, DNS, SNMP.
// Operations not declared here answer 203 through the stubs of
// COvraAreaNetWork (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "KorvalSDK.h"
#include "base/velkit_def.h"
#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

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

    // GET "/OVRA/V1.0/Manage/Channel" into the channel table: 0, -1 without a
    // "Channel" list, 11 for an empty one, or the verb's code (the table is
    // then as it was). Runs on the alarm report threads.
    uint32_t updateBaseInfo();
    // A copy of the channel table, by channel number.
    std::map<int32_t, NetChannelEntry> channelTable() const;

private:
    mutable RWLock m_oChnLock;  // guards m_mapChannels
    std::map<int32_t, NetChannelEntry> m_mapChannels;
};

}  // namespace ns_Velkit
