#include "layout/layout_check.h"

KV_OFFSET(MyCloudInfo, szPasswd, 204);
KV_OFFSET(MyCloudInfo, udwErrorCode, 268);
KV_OFFSET(MyCloudInfo, szRedirectServer, 436);
KV_SIZE(SnifferMACInfo, 130);
KV_OFFSET(SnifferMACInfo, uwMaxSig, 64);
KV_SIZE(MACListInfo, 16644);
KV_OFFSET(WiFiLinkStatusInfo, udwSignalOnPCT, 260);
KV_SIZE(VPNClientInfo, 864);
KV_OFFSET(VPNClientInfo, szPIN, 84);
KV_OFFSET(VPNClientInfo, udwAddressType, 340);
KV_OFFSET(VPNClientInfo, udwQVNSuccessd, 412);
KV_OFFSET(VPNClientInfo, byRes, 608);
KV_OFFSET(CDNSrvInfo, szServerDomain, 8);
KV_SIZE(CDNChlInfo, 524);
KV_OFFSET(SNMPInfo, byRes, 72);
KV_OFFSET(SNMPInfo, szUserName, 336);
KV_OFFSET(SNMPInfo, szPrivKey, 464);
