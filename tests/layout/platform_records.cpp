#include "layout/layout_check.h"

KV_SIZE(DevCapabilityInfo, 528);
KV_OFFSET(DevCapabilityInfo, udwPassengerFlowStatistic, 40);
KV_SIZE(CapabilityInfo, 8);
KV_OFFSET(CapabilityInfo, pcData, 4);

KV_SIZE(ZRSequencePlanTimeTable, 148);
KV_SIZE(ZRSequencePlanInfo, 156704);
KV_OFFSET(ZRSequencePlanInfo, dwOrderNo, 260);
KV_OFFSET(ZRSequencePlanInfo, szDesc, 264);
KV_OFFSET(ZRSequencePlanInfo, udwStatus, 908);
KV_OFFSET(ZRSequencePlanInfo, udwSceneNum, 920);
KV_OFFSET(ZRSequencePlanInfo, audwSceneIDs, 924);
KV_OFFSET(ZRSequencePlanInfo, udwTimeTableNum, 5020);
KV_OFFSET(ZRSequencePlanInfo, astTimeTable, 5024);

KV_SIZE(ZRAlarmTask, 1036);
KV_OFFSET(ZRAlarmTask, szDescribe, 268);
KV_SIZE(ZRAlarmVideoInSourceInfo, 276);
KV_SIZE(ZRAlarmWindowInfo, 304);
KV_OFFSET(ZRAlarmWindowInfo, pstSourceList, 44);
KV_SIZE(ZRAlarmContentInfo, 276);
KV_OFFSET(ZRAlarmTaskInfo, udwWindowNum, 1036);
KV_OFFSET(ZRAlarmTaskInfo, pstWindowList, 1040);
KV_OFFSET(ZRAlarmTaskInfo, stContent, 1044);
KV_SIZE(ZRAlarmTaskInfo, 1320);

KV_SIZE(UserIPAddr, 520);
KV_OFFSET(UserIPAddr, dwPort, 516);
KV_SIZE(DCPlaybackCond, 40);
KV_OFFSET(DCPlaybackCond, tBeginTime, 8);
KV_OFFSET(DCPlaybackCond, dwStreamProtocol, 24);
KV_OFFSET(DCPlaybackCond, dwTransType, 32);
KV_SIZE(CusAlarmInfo, 644);
KV_OFFSET(CusAlarmInfo, szAlarmDesc, 260);
KV_SIZE(OutputSwitchAlarmStatus, 40);
