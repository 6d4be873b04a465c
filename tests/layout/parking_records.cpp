#include "layout/layout_check.h"

KV_SIZE(LaneTimeSection, 128);
KV_SIZE(LetThroughRule, 520);
KV_SIZE(VehicleLaneInfo, 1712);
KV_OFFSET(VehicleLaneInfo, stTempVehicleLetThrough, 652);
KV_OFFSET(VehicleLaneInfo, udwDevNum, 1692);
KV_SIZE(VehicleLaneList, 6852);
KV_SIZE(ParkEntrLaneInfo, 6860);
KV_SIZE(ParkInfo, 284);
KV_SIZE(ParkInfoList, 4548);
KV_SIZE(ParkEntranceInfo, 268);
KV_SIZE(ParkEntranceInfoList, 8580);
KV_SIZE(SpaceInfo, 16);
KV_SIZE(ManualLinkInfo, 28);
KV_SIZE(SmartWorkingStatus, 4104);
KV_OFFSET(SmartWorkingStatus, udwDisableNum, 2052);
KV_SIZE(SmartAttrMonitorCfg, 1672);
KV_SIZE(DomeInfo, 348);
KV_OFFSET(DomeInfo, szPIN, 132);
KV_SIZE(BoxDomeLinkageInfo, 2788);
KV_SIZE(FaceImportInfo, 12);
KV_SIZE(FaceDBImportMemberInfo, 136);
