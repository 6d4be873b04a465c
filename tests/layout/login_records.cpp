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
