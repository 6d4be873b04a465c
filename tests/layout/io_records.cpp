#include "layout/layout_check.h"

KV_OFFSET(InputSwitchInfo, szName, 8);
KV_OFFSET(InputSwitchInfo, szGBID, 72);
KV_OFFSET(InputSwitchInfo, dwRunMode, 104);
KV_OFFSET(InputSwitchInfo, dwVideoResID, 112);
KV_SIZE(InputSwitchInfo, 240);
KV_SIZE(InputSwitchInfoList, 245764);

KV_OFFSET(AlarmChnDetail, udwChnType, 12);
KV_OFFSET(AlarmChnDetail, szName, 24);
KV_OFFSET(AlarmChnDetail, udwPermission, 280);
KV_OFFSET(AlarmChnDetail, udwFunctionType, 292);
KV_OFFSET(AlarmChnDetail, dwRunMode, 412);
KV_OFFSET(AlarmChnDetail, unState, 416);
KV_OFFSET(AlarmChnDetail, udwRelayMode, 420);
KV_OFFSET(AlarmChnDetail, udwOutputIndex, 424);
KV_SIZE(AlarmChnDetail, 680);

KV_OFFSET(ManualAlarmCfg, dwAlarmAction, 260);
KV_SIZE(ManualAlarmCfg, 392);
KV_SIZE(OutputSwitchStatus, 40);
KV_OFFSET(AlarmOutputCfg, udwGroup, 64);
KV_OFFSET(AlarmOutputCfg, udwIndex, 76);
KV_SIZE(AlarmOutputCfg, 80);
KV_SIZE(AlarmOutputCfgList, 5124);

KV_OFFSET(EmergencyBellInfo, szName, 8);
KV_OFFSET(EmergencyBellInfo, udwAddressCode, 144);
KV_SIZE(EmergencyBellInfo, 256);
KV_OFFSET(EmergencyBellList, pstBellList, 4);
KV_SIZE(EmergencyBellList, 8);

KV_SIZE(SwitchTimeSection, 68);
KV_SIZE(SwitchWeekPlanDay, 552);
KV_OFFSET(SwitchWeekPlan, astDays, 8);
KV_OFFSET(SwitchWeekPlan, byRes, 4424);
KV_SIZE(SwitchWeekPlan, 5064);
