#include "layout/layout_check.h"

KV_OFFSET(CloudLoginInfo, szCloudSrvUrl, 0);
KV_OFFSET(CloudLoginInfo, szUserName, 64);
KV_OFFSET(CloudLoginInfo, szPassWord, 128);
KV_OFFSET(CloudLoginInfo, udwParam1, 256);
KV_OFFSET(CloudLoginInfo, udwParam2, 260);
KV_OFFSET(CloudLoginInfo, udwParam3, 264);
KV_SIZE(CloudLoginInfo, 268);

KV_OFFSET(CloudDevInfo, szIPAddr, 0);
KV_OFFSET(CloudDevInfo, szDevUserName, 16);
KV_OFFSET(CloudDevInfo, szDevName, 276);
KV_OFFSET(CloudDevInfo, szDevModel, 536);
KV_OFFSET(CloudDevInfo, szDevSN, 600);
KV_OFFSET(CloudDevInfo, udwInfo1, 664);
KV_OFFSET(CloudDevInfo, udwInfo3, 672);
KV_OFFSET(CloudDevInfo, szInfo1, 676);
KV_OFFSET(CloudDevInfo, udwInfo4, 936);
KV_OFFSET(CloudDevInfo, udwInfo7, 948);
KV_OFFSET(CloudDevInfo, szInfo2, 952);
KV_OFFSET(CloudDevInfo, udwInfo8, 1212);
KV_OFFSET(CloudDevInfo, udwInfo9, 1216);
KV_OFFSET(CloudDevInfo, udwInfo10, 1220);
KV_SIZE(CloudDevInfo, 1224);

KV_SIZE(PageFindCond, 2380);

KV_OFFSET(DevBase, szBaseInfo1, 0);
KV_OFFSET(DevBase, szBaseInfo2, 64);
KV_OFFSET(DevBase, szBaseInfo3, 128);
KV_OFFSET(DevBase, szBaseInfo4, 192);
KV_OFFSET(DevBase, szBaseInfo5, 256);
KV_SIZE(DevBase, 320);

KV_OFFSET(CloudDevNatInfo, szUserName, 0);
KV_OFFSET(CloudDevNatInfo, szIPAddr, 260);
KV_OFFSET(CloudDevNatInfo, udwPort, 276);
KV_SIZE(CloudDevNatInfo, 280);

KV_OFFSET(VMSVersionInfo, udwLangNum, 4);
KV_OFFSET(VMSVersionInfo, audwLangList, 8);
KV_OFFSET(VMSVersionInfo, udwRegionType, 72);
KV_OFFSET(VMSVersionInfo, szWin32ClientVersion, 80);
KV_OFFSET(VMSVersionInfo, szGateClientVersion, 400);
KV_SIZE(VMSVersionInfo, 464);
KV_OFFSET(BatchDevList, udwNum, 0);
KV_OFFSET(BatchDevList, ppszDevUserNames, 4);
KV_SIZE(BatchDevList, 8);
