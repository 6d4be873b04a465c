#include "layout/layout_check.h"

KV_SIZE(OnvifAlarmInfo, 64);
KV_SIZE(OvraAlarmInfo, 440);
KV_SIZE(OvraSubscribeInfo, 268);
KV_OFFSET(OvraSubscribeInfo, udwLibIDNum, 4);
KV_OFFSET(OvraSubscribeInfo, audwLibID, 8);
KV_OFFSET(OvraSubscribeInfo, udwImagePushMode, 136);
KV_OFFSET(OvraSubscribeInfo, audwRes, 140);
KV_SIZE(OvraSubscribeSuccInfo, 400);
KV_OFFSET(OvraSubscribeSuccInfo, udwCurrentTime, 4);
KV_OFFSET(OvraSubscribeSuccInfo, udwTerminationTime, 8);
KV_OFFSET(OvraSubscribeSuccInfo, udwSupportType, 12);
KV_OFFSET(OvraSubscribeSuccInfo, szReference, 16);
KV_OFFSET(OvraSubscribeSuccInfo, byRes, 276);

KV_OFFSET(AlarmSnapShotCond, ddwAlarmTime, 8);
KV_OFFSET(AlarmSnapShotURL, szName, 512);
KV_OFFSET(AlarmSnapShotURL, udwSize, 576);
KV_OFFSET(PicFileInfo, udwSaveMode, 512);
KV_OFFSET(PicFileInfo, szFileName, 516);
KV_OFFSET(PicFileInfo, pszBuffer, 776);
KV_OFFSET(PicFileInfo, udwBufSize, 780);
KV_OFFSET(OrgInfo, szName, 12);
KV_OFFSET(OrgInfo, szDescription, 268);
KV_OFFSET(OrgInfo, udwTime, 784);
KV_OFFSET(OrgInfo, szUserName, 788);
KV_SIZE(OrgInfo, 912);
KV_SIZE(OrgDelResult, 72);
KV_SIZE(OrgQueryItem, 264);
KV_OFFSET(OrgChnInfo, szChannelName, 8);
KV_OFFSET(OrgChnInfo, udwChannelIndex, 264);
KV_OFFSET(OrgChnInfo, szDevName, 280);
KV_SIZE(OrgChnInfo, 664);
KV_SIZE(DevManageInfo, 128);
KV_SIZE(PullAlarmInfo, 8);
