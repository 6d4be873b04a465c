#include "layout/layout_check.h"

KV_OFFSET(ShareRecord, udwInfo2, 4);
KV_OFFSET(ShareRecord, szShortInfo1, 8);
KV_OFFSET(ShareRecord, szShortInfo3, 136);
KV_OFFSET(ShareRecord, szLongInfo1, 200);
KV_OFFSET(ShareRecord, szLongInfo4, 980);
KV_SIZE(ShareRecord, 1240);

KV_SIZE(DevShareEntry, 772);
KV_OFFSET(DevShare, uqwInfo, 8);
KV_OFFSET(DevShare, szDevUserName, 16);
KV_OFFSET(DevShare, szInfo, 276);
KV_OFFSET(DevShare, dwEntryNum, 536);
KV_OFFSET(DevShare, pstEntries, 540);
KV_SIZE(DevShare, 544);

KV_OFFSET(DevShareCfgEntry, udwValue, 64);
KV_SIZE(DevShareCfgEntry, 196);
KV_OFFSET(DevShareCfg, szDevUserName, 8);
KV_OFFSET(DevShareCfg, szInfo1, 268);
KV_OFFSET(DevShareCfg, szInfo2, 528);
KV_OFFSET(DevShareCfg, dwSize, 788);
KV_OFFSET(DevShareCfg, pstEntries, 792);
KV_SIZE(DevShareCfg, 796);

KV_OFFSET(DevShareRecord, szInfo2, 260);
KV_OFFSET(DevShareRecord, szInfo3, 292);
KV_OFFSET(DevShareRecord, uqwValue1, 328);
KV_OFFSET(DevShareRecord, uqwValue2, 336);
KV_OFFSET(DevShareRecord, szInfo4, 344);
KV_OFFSET(DevShareRecord, uqwValue3, 608);
KV_OFFSET(DevShareRecord, szInfo5, 616);
KV_OFFSET(DevShareRecord, szInfo6, 876);
KV_SIZE(DevShareRecord, 944);

KV_SIZE(DevShareRecordListInfo, 228);
KV_OFFSET(BatchDevShareItem, szTarget, 260);
KV_OFFSET(BatchDevShareItem, udwShareParam, 520);
KV_SIZE(BatchDevShareItem, 524);
KV_OFFSET(BatchDevShareList, pstItems, 4);
KV_SIZE(BatchDevShareList, 8);
KV_SIZE(DevChannelShareSetInfo, 1536);
KV_SIZE(DevChannelShareResult, 452);
KV_SIZE(DevChannelShareInfo, 612);

KV_OFFSET(CloudOrgInfo, szOrgName, 8);
KV_SIZE(CloudOrgInfo, 268);
KV_SIZE(CloudChlEntryInfo, 68);
KV_OFFSET(CloudDevChlInfo, szInfo1, 4);
KV_OFFSET(CloudDevChlInfo, szInfo2, 264);
KV_OFFSET(CloudDevChlInfo, astEntries, 524);
KV_OFFSET(CloudDevChlInfo, udwInfo2, 1068);
KV_SIZE(CloudDevChlInfo, 1072);
KV_SIZE(CloudDevPopulInfo, 8);
KV_SIZE(CloudDevBindInfo, 576);

KV_OFFSET(VideoTimeBlock, dEndTime, 8);
KV_SIZE(VideoTimeBlock, 16);
KV_SIZE(MobileInfo, 412);
KV_OFFSET(CloudLimitInfo, byRes, 4);
KV_SIZE(CloudLimitInfo, 268);
KV_SIZE(NoAccountInfo, 776);
