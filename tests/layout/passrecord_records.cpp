#include "layout/layout_check.h"

KV_SIZE(SmartCursorCond, 12688);
KV_OFFSET(SmartCursorCond, udwLimit, 12);
KV_OFFSET(SmartCursorCond, astQueryCondList, 16);
KV_SIZE(FaceAttr, 156);
KV_OFFSET(FaceAttr, fTemperature, 20);
KV_OFFSET(FaceAttr, byReserved, 52);
KV_SIZE(PersonAttr, 172);
KV_OFFSET(PersonAttr, fTemperature, 40);

KV_SIZE(CompareInfo, 6884);
KV_OFFSET(CompareInfo, stMemberInfo, 4);
KV_OFFSET(CompareInfo, stSnapshotImage, 5172);
KV_OFFSET(CompareInfo, byReserved, 6756);
KV_SIZE(FaceAlarmLogInfo, 7420);
KV_OFFSET(FaceAlarmLogInfo, udwChannelID, 16);
KV_OFFSET(FaceAlarmLogInfo, szChannelName, 24);
KV_OFFSET(FaceAlarmLogInfo, stCompareInfo, 284);
KV_OFFSET(FaceAlarmLogInfo, pstPersonInfo, 7168);
KV_OFFSET(FaceAlarmLogInfo, pstPersonAttr, 7176);
KV_OFFSET(FaceAlarmLogInfo, byReserved, 7180);

KV_SIZE(VehicleRecordInfo, 2880);

KV_SIZE(NonVehRecordInfo, 2316);
KV_OFFSET(NonVehRecordInfo, udwID, 268);
KV_OFFSET(NonVehRecordInfo, udwSmallPicAttachIndex, 336);
KV_OFFSET(NonVehRecordInfo, byAttributeReserved, 356);
KV_OFFSET(NonVehRecordInfo, udwPersonOnNoVehicleNum, 484);
KV_OFFSET(NonVehRecordInfo, pstPersonOnNoVehicleList, 488);
KV_OFFSET(NonVehRecordInfo, stNoMotorVehicleImage, 620);
KV_OFFSET(NonVehRecordInfo, stPanoImage, 1340);
KV_OFFSET(NonVehRecordInfo, byReserved, 2060);

KV_SIZE(PersonPassRecordInfo, 3012);
KV_OFFSET(PersonPassRecordInfo, stFaceAttr, 268);
KV_OFFSET(PersonPassRecordInfo, stPersonAttr, 424);
KV_OFFSET(PersonPassRecordInfo, stFaceImage, 596);
KV_OFFSET(PersonPassRecordInfo, stPanoImage, 2036);
KV_OFFSET(PersonPassRecordInfo, byReserved, 2756);
