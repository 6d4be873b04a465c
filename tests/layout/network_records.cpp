#include "layout/layout_check.h"

KV_SIZE(KORVAL_NIC_CAP_INFO_S, 652);
KV_OFFSET(KORVAL_NIC_CAP_INFO_S, udwNICNum, 36);
KV_OFFSET(KORVAL_NIC_CAP_INFO_S, audwPortWorkModeList, 44);
KV_OFFSET(BandwidthInfo, udwTotalOutput, 16);
KV_OFFSET(BandwidthInfo, dwCurrentStreamNum, 32);
KV_SIZE(IPv4AddressInfo, 192);
KV_SIZE(IPv6AddressInfo, 132);
KV_OFFSET(NetworkCardInfo, udwMTU, 652);
KV_OFFSET(NetworkCardInfo, udwIPv4GetType, 708);
KV_OFFSET(NetworkCardInfo, astIPv4Address, 908);
KV_OFFSET(NetworkCardInfo, udwIPv6GetType, 2444);
KV_OFFSET(NetworkCardInfo, astIPv6Address, 2452);
KV_SIZE(NetworkCardInfo, 3636);
KV_OFFSET(NetworkCardList, astNetworkCard, 12);
KV_SIZE(NetworkCardList, 29228);
KV_SIZE(NetworkPorts, 76);
KV_SIZE(DNSServerInfo, 260);
KV_SIZE(DNSCfg, 652);
