#include "layout/layout_check.h"

KV_SIZE(MemberIDList, 12);
KV_OFFSET(MemberIDList, udwNum, 4);
KV_OFFSET(MemberIDList, pudwIDs, 8);
KV_SIZE(UpdateQueryInfo, 8);
KV_SIZE(PersonUpdateInfo, 136);
KV_SIZE(PersonUpdateInfoList, 139276);
KV_OFFSET(PersonUpdateInfoList, astItems, 12);
KV_SIZE(UpdateInfo, 8);
KV_SIZE(ImageCorrectParam, 280);
KV_OFFSET(ImageCorrectParam, fBlackAndWhiteThreshold, 20);

KV_SIZE(TemplateTimeSection, 68);
KV_OFFSET(TemplateTimeSection, udwArmingType, 64);
KV_SIZE(TemplateDayPlanInfo, 552);
KV_SIZE(ExceptionDayInfo, 1244);
KV_OFFSET(ExceptionDayInfo, szDate, 8);
KV_OFFSET(ExceptionDayInfo, udwNum, 24);
KV_OFFSET(ExceptionDayInfo, byReserved, 1116);
KV_SIZE(PersonTimeTemplateInfo, 45016);
KV_OFFSET(PersonTimeTemplateInfo, udwLastChange, 260);
KV_OFFSET(PersonTimeTemplateInfo, astDays, 272);
KV_OFFSET(PersonTimeTemplateInfo, byReserved, 4688);
KV_OFFSET(PersonTimeTemplateInfo, udwExceptionEnabled, 5200);
KV_OFFSET(PersonTimeTemplateInfo, astExceptionDays, 5208);
KV_SIZE(TimeTemplateUpdateItem, 136);
KV_SIZE(TimeTemplateUpdateInfo, 8708);

KV_SIZE(LibCapacityInfo, 136);
KV_SIZE(PersonLibCapacityList, 2196);
KV_OFFSET(PersonLibCapacityList, astCapacityInfo, 20);
KV_SIZE(DeviceIDList, 8);
KV_SIZE(LibSyncInfo, 268);
KV_SIZE(SyncQueryInfo, 16);
KV_SIZE(PersonSyncInfo, 392);
KV_OFFSET(PersonSyncInfo, udwStatus, 264);
KV_SIZE(MemberSyncStatus, 520);
KV_OFFSET(MemberSyncStatus, udwResultCode, 260);

KV_SIZE(PlateAttr, 88);
KV_SIZE(VehicleAttr, 724);
KV_SIZE(IdentificationInfo, 164);
KV_SIZE(VehicleOwnerInfo, 1000);
KV_OFFSET(VehicleOwnerInfo, stIdentificationInfo, 260);
KV_OFFSET(VehicleOwnerInfo, szPhone, 424);
KV_OFFSET(VehicleOwnerInfo, szAddress, 488);
KV_SIZE(VehicleMemberInfo, 1016);
KV_OFFSET(VehicleMemberInfo, stPlateAttr, 8);
KV_OFFSET(VehicleMemberInfo, stVehicleAttr, 96);
KV_OFFSET(VehicleMemberInfo, udwIsMonitored, 820);
KV_OFFSET(VehicleMemberInfo, audwBelongLibIDList, 828);
KV_OFFSET(VehicleMemberInfo, pstVehicleOwner, 892);
KV_OFFSET(VehicleMemberInfo, byReserved, 896);
KV_SIZE(VehicleMemberList, 8);
KV_SIZE(VehicleLibList, 8);
KV_SIZE(DelLibFlag, 4);
