#include "layout/layout_check.h"

KV_OFFSET(VisibleRangeInfo, dInstallationHeight, 48);
KV_SIZE(VisibleRangeInfo, 304);
KV_OFFSET(DevIDList, pudwDevIDs, 4);
KV_SIZE(MasterSlaveAddress, 324);
KV_OFFSET(MasterSlaveState, stAddress, 8);
KV_OFFSET(MasterSlaveState, udwHotStandbyMode, 332);
KV_OFFSET(MasterSlaveState, stHotStandbyParam, 336);
KV_OFFSET(MasterSlaveState, udwOldHotStandbyMode, 1636);

KV_OFFSET(DataServerInfo, szTollgateID, 140);
KV_OFFSET(DataServerInfo, szAddress, 268);
KV_OFFSET(DataServerInfo, udwPort, 300);
KV_OFFSET(DataServerInfo, szUserName, 560);
KV_OFFSET(DataServerInfo, udwPasswordChange, 692);
KV_OFFSET(DataServerInfo, szPassword, 696);
KV_OFFSET(DataServerInfo, udwCoordinateType, 1080);
KV_OFFSET(DataServerInfo, udwObjectType, 1152);
KV_SIZE(DataServerInfo, 1336);
KV_SIZE(IntelligentServerInfo, 5476);
KV_OFFSET(ManagerServerInfo, szRegPassword, 200);
KV_OFFSET(ManagerServerInfo, udwExpire, 360);
KV_OFFSET(ManagerServerInfo, udwPort, 428);
KV_SIZE(ManagerServerInfo, 688);
KV_SIZE(ManagerServerCfg, 2884);
KV_SIZE(EnhancedConfigInfo, 516);

KV_OFFSET(PhotoServerCfg, szServerAddress, 16);
KV_OFFSET(PhotoServerCfg, szCameraID, 144);
KV_SIZE(PhotoServerCfg, 1844);
KV_SIZE(CustomProtocolStream, 644);
KV_OFFSET(CustomProtocolCfg, stMainStream, 204);
KV_OFFSET(CustomProtocolCfg, stThirdStream, 1492);
KV_OFFSET(CustomProtocolCfg, udwDevAccessCap, 2136);
KV_OFFSET(CustomProtocolCfg, szPTZURL, 2208);
KV_OFFSET(CustomProtocolCfg, udwPTZPort, 2400);
KV_SIZE(CustomProtocolCfg, 2648);
KV_SIZE(CustomProtocolSimpleInfo, 196);
KV_SIZE(CustomProtocolList, 13060);
