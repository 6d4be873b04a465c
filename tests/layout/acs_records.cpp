#include "layout/layout_check.h"

KV_SIZE(AlarmPointChnDetailInfo, 772);
KV_OFFSET(AlarmPointChnDetailInfo, szPointCode, 412);
KV_OFFSET(AlarmPointChnDetailInfo, szAreaCode, 460);
KV_OFFSET(AlarmPointChnDetailInfo, udwPointStatus, 508);
KV_SIZE(DoorChnDetailInfo, 772);
KV_OFFSET(DoorChnDetailInfo, szDoorNo, 412);
KV_OFFSET(DoorChnDetailInfo, udwDoorStatus, 508);

KV_SIZE(ACSTimeSection, 48);
KV_OFFSET(ACSTimeSection, ddwEndTime, 8);
KV_SIZE(ACSPersonCardInfo, 384);
KV_OFFSET(ACSPersonCardInfo, szCardNo, 12);
KV_OFFSET(ACSPersonCardInfo, udwReqSeq, 76);
KV_OFFSET(ACSPersonCardInfo, stTimeSection, 80);
KV_SIZE(ACSPersonImageInfo, 720);
KV_OFFSET(ACSPersonImageInfo, udwSize, 64);
KV_OFFSET(ACSPersonImageInfo, pucData, 76);

KV_SIZE(ACSPersonInfo, 17032);
KV_OFFSET(ACSPersonInfo, szName, 8);
KV_OFFSET(ACSPersonInfo, szIdentificationNumber, 276);
KV_OFFSET(ACSPersonInfo, szTelephone, 532);
KV_OFFSET(ACSPersonInfo, szDesc, 856);
KV_OFFSET(ACSPersonInfo, udwCardNum, 1336);
KV_OFFSET(ACSPersonInfo, astCards, 1344);
KV_OFFSET(ACSPersonInfo, udwImageNum, 3648);
KV_OFFSET(ACSPersonInfo, astImages, 3652);
KV_OFFSET(ACSPersonInfo, udwMajorImageIndex, 15172);
KV_OFFSET(ACSPersonInfo, udwType, 15304);
KV_OFFSET(ACSPersonInfo, udwDeptID, 15616);
KV_OFFSET(ACSPersonInfo, szCompany, 15752);
KV_OFFSET(ACSPersonInfo, stScheduleTime, 16544);
KV_OFFSET(ACSPersonInfo, udwVisitorStatus, 16640);

KV_SIZE(ACSPersonBaseInfo, 2336);
KV_OFFSET(ACSPersonBaseInfo, udwCardID, 592);
KV_OFFSET(ACSPersonBaseInfo, szCardNo, 596);
KV_OFFSET(ACSPersonBaseInfo, udwDeptID, 924);
KV_OFFSET(ACSPersonBaseInfo, stScheduleTime, 1848);
KV_OFFSET(ACSPersonBaseInfo, udwVisitorStatus, 1944);

KV_SIZE(ACSCardInfo, 17672);
KV_OFFSET(ACSCardInfo, udwReqSeq, 76);
KV_OFFSET(ACSCardInfo, stPerson, 80);
KV_OFFSET(ACSCardInfo, stTimeSection, 17112);
KV_OFFSET(ACSCardInfo, szPassword, 17160);

KV_SIZE(ACSResultInfo, 268);
KV_OFFSET(ACSResultList, pstResult, 8);
KV_SIZE(ACSDelResultInfo, 264);
KV_OFFSET(ACSDelResultList, pstResult, 8);
KV_SIZE(ACSPersonResultInfo, 12);
KV_OFFSET(ACSPersonResultList, pstResult, 8);
KV_SIZE(ACSPersonBatchResult, 140);
KV_OFFSET(ACSPersonBatchResult, udwID, 8);
KV_SIZE(ACSCardQueryCond, 12);
KV_SIZE(ACSCardList, 8);
KV_SIZE(ACSPersonList, 8);
KV_SIZE(ACSPersonCardList, 8);
KV_SIZE(ACSPersonBatchCtrlInfo, 8);
