#include "layout/layout_check.h"

KV_SIZE(SmartCapInfo, 1724);
KV_OFFSET(SmartCapInfo, stIntrusionDetection, 352);
KV_OFFSET(SmartCapInfo, stCrossLineDetection, 404);
KV_OFFSET(SmartCapInfo, stObjTrack, 488);
KV_OFFSET(SmartCapInfo, stMixDetection, 532);
KV_OFFSET(SmartCapInfo, stAccessZone, 736);
KV_OFFSET(SmartCapInfo, stLinesPeopleCounting, 784);
KV_OFFSET(SmartCapInfo, stSmartMotionDetection, 920);
KV_OFFSET(SmartCapInfo, stTrafficMonitoring, 1028);
KV_OFFSET(SmartCapInfo, audwReserved, 1044);
KV_SIZE(SmartChnCapInfo, 1728);
KV_SIZE(SmartCapList, 520);
KV_OFFSET(SmartCapList, pstCapInfoList, 4);

KV_SIZE(TrafficStatisticChannel, 72);
KV_SIZE(MultiTrafficStatisticCond, 32);
KV_OFFSET(MultiTrafficStatisticCond, udwStatisticsType, 8);
KV_OFFSET(MultiTrafficStatisticCond, ddwBeginTime, 16);
KV_OFFSET(MultiTrafficStatisticCond, ddwEndTime, 24);
KV_SIZE(TrafficStatisticInfo, 500);
KV_OFFSET(TrafficStatisticInfo, audwExitCountList, 252);
KV_SIZE(GeolocationInfo, 8);

KV_SIZE(AttrCollectInfo, 1732);
KV_OFFSET(AttrCollectInfo, stPedestrianAttribute, 280);
KV_OFFSET(AttrCollectInfo, stNonMotorVehicleAttribute, 588);
KV_OFFSET(AttrCollectInfo, stVehicleAttribute, 892);
KV_OFFSET(AttrCollectInfo, byRes, 1220);
KV_SIZE(AreaRuleInfo, 1040);
KV_SIZE(AreaPeopleCountRuleInfo, 528);
KV_OFFSET(AreaPeopleCountRuleInfo, pstAreaRuleInfoList, 12);
KV_SIZE(LineRuleInfo, 544);
KV_OFFSET(LineRuleInfo, stEndPoint, 24);
KV_SIZE(LinePeopleCountRuleInfo, 528);
KV_SIZE(LinePeopleCountResetInfo, 324);

KV_SIZE(ChannelRuleInfo, 392);
KV_SIZE(CrowdDensityAlarmRule, 136);
KV_SIZE(CrowdDensityGroupInfo, 1004);
KV_OFFSET(CrowdDensityGroupInfo, udwChannelRuleNum, 72);
KV_OFFSET(CrowdDensityGroupInfo, pstChannelRuleInfoList, 76);
KV_OFFSET(CrowdDensityGroupInfo, stMinorAlarmRuleInfo, 80);
KV_OFFSET(CrowdDensityGroupInfo, stCriticalAlarmRuleInfo, 352);
KV_OFFSET(CrowdDensityGroupInfo, udwReportInterval, 744);
KV_SIZE(CrowdDensityGroupLinkage, 657916);
KV_SIZE(CrowdDensityGroupsLinkageActionList, 264);
