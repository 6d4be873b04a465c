#include "layout/layout_check.h"

KV_OFFSET(DeviceInfo, udwDevType, 0);
KV_OFFSET(DeviceInfo, uwAlarmInNum, 4);
KV_OFFSET(DeviceInfo, uwAlarmOutNum, 6);
KV_OFFSET(DeviceInfo, udwChnNum, 8);
KV_SIZE(DeviceInfo, 64);

KV_OFFSET(DeviceLoginRecord, szDevIP, 0);
KV_OFFSET(DeviceLoginRecord, udwDevPort, 260);
KV_OFFSET(DeviceLoginRecord, szUserName, 264);
KV_OFFSET(DeviceLoginRecord, szPassword, 396);
KV_OFFSET(DeviceLoginRecord, udwProtocol, 524);
KV_OFFSET(DeviceLoginRecord, udwDevType, 528);
KV_SIZE(DeviceLoginRecord, 532);

KV_OFFSET(LoginLockInfo, udwRemainLockTimes, 0);
KV_OFFSET(LoginLockInfo, udwRemainUnlockTime, 4);
KV_SIZE(LoginLockInfo, 8);

KV_OFFSET(CloudInfo, szDevUserName, 0);
KV_OFFSET(CloudInfo, szDevPassword, 260);
KV_OFFSET(CloudInfo, udwConnectMode, 328);
KV_OFFSET(CloudInfo, udwDevType, 332);

KV_OFFSET(LoginInfoV2, udwLoginMode, 0);
KV_OFFSET(LoginInfoV2, lpUserID, 4);
KV_OFFSET(LoginInfoV2, pstCloudInfo, 8);
KV_OFFSET(LoginInfoV2, udwLookupParam1, 12);
KV_OFFSET(LoginInfoV2, udwLookupParam2, 16);
KV_OFFSET(LoginInfoV2, szDevIP, 20);
KV_OFFSET(LoginInfoV2, szUserName, 84);
KV_OFFSET(LoginInfoV2, szPassword, 148);
KV_OFFSET(LoginInfoV2, udwDevPort, 212);
KV_OFFSET(LoginInfoV2, udwDevType, 216);
KV_OFFSET(LoginInfoV2, udwChannelNum, 220);
KV_OFFSET(LoginInfoV2, RegisterCode, 224);
KV_OFFSET(LoginInfoV2, DeviceSN, 288);
KV_OFFSET(LoginInfoV2, udwReserved1, 356);
KV_OFFSET(LoginInfoV2, udwReserved2, 360);

KV_OFFSET(CloudDevLoginReport, lpUserID, 0);
KV_OFFSET(CloudDevLoginReport, szDevUserName, 4);
KV_OFFSET(CloudDevLoginReport, szDevIP, 264);
KV_OFFSET(CloudDevLoginReport, udwDevPort, 328);
KV_OFFSET(CloudDevLoginReport, abReserved, 332);
KV_SIZE(CloudDevLoginReport, 588);
