#include "layout/layout_check.h"

KV_OFFSET(DiscoveryDevInfo, szIPAddress, 0);
KV_OFFSET(DiscoveryDevInfo, szEndpoint, 64);
KV_OFFSET(DiscoveryDevInfo, szTypes, 320);
KV_OFFSET(DiscoveryDevInfo, szXAddrs, 576);
KV_OFFSET(DiscoveryDevInfo, szScopes, 1088);
KV_SIZE(DiscoveryDevInfo, 2048);

KV_OFFSET(DeviceAddrModifyInfo, szDevEndpoint, 0);
KV_OFFSET(DeviceAddrModifyInfo, szDevIP, 64);
KV_OFFSET(DeviceAddrModifyInfo, szNewIP, 128);
KV_OFFSET(DeviceAddrModifyInfo, szNetmask, 160);
KV_OFFSET(DeviceAddrModifyInfo, szGateway, 192);
KV_OFFSET(DeviceAddrModifyInfo, szUserName, 224);
KV_OFFSET(DeviceAddrModifyInfo, szPassword, 288);
KV_SIZE(DeviceAddrModifyInfo, 352);

KV_OFFSET(ReportCacheNumInfo, udwStructAlarmNum, 0);
KV_OFFSET(ReportCacheNumInfo, udwAlarmV40Num, 8);
KV_OFFSET(ReportCacheNumInfo, udwSmokeTempFireNum, 40);
KV_SIZE(ReportCacheNumInfo, 44);
