#include "layout/layout_check.h"

KV_SIZE(PicSearchStartInfo, 16);
KV_OFFSET(PicSearchStartInfo, udwBegin, 8);
KV_SIZE(ObjectSearchStartInfo, 16);
KV_OFFSET(ObjectSearchStartInfo, udwNum, 8);
KV_OFFSET(ObjectSearchStartInfo, pstQueryCondList, 12);
KV_SIZE(PicQueryCond, 12);
KV_SIZE(PicQueryResult, 8);
KV_SIZE(PicDataInfo, 272);
KV_OFFSET(PicDataInfo, szName, 12);
KV_OFFSET(PicDataInfo, pcPicData, 268);

KV_SIZE(SearchObjectInfo, 5712);
KV_OFFSET(SearchObjectInfo, stObjectPicture, 4);
KV_OFFSET(SearchObjectInfo, udwObjectType, 724);
KV_OFFSET(SearchObjectInfo, stFaceInfo, 728);
KV_OFFSET(SearchObjectInfo, stPersonInfo, 2180);
KV_OFFSET(SearchObjectInfo, stNonMotorVehicleInfo, 3648);
KV_OFFSET(SearchObjectInfo, stVehicleInfo, 4000);
KV_SIZE(ObjectResultInfo, 1000);
KV_OFFSET(ObjectResultInfo, udwChannelID, 268);
KV_OFFSET(ObjectResultInfo, stFullPicture, 272);
KV_OFFSET(ObjectResultInfo, udwObjectNum, 992);
KV_OFFSET(ObjectResultInfo, pstObjectInfoList, 996);

KV_SIZE(SearchTaskBaseInfo, 284);
KV_OFFSET(SearchTaskBaseInfo, byReserved, 28);
KV_SIZE(SearchTaskList, 8);
KV_SIZE(SearchTargetInfo, 268);
KV_SIZE(SearchCompareLib, 268);
KV_SIZE(SearchCompareRecord, 272);
KV_OFFSET(SearchCompareRecord, pudwChannelIDList, 12);
KV_SIZE(SearchParam, 816);
KV_OFFSET(SearchParam, udwCompareType, 268);
KV_OFFSET(SearchParam, stCompareLib, 272);
KV_OFFSET(SearchParam, stCompareRecord, 540);
KV_OFFSET(SearchParam, udwCompareMode, 812);
KV_SIZE(SearchTask, 1100);
KV_OFFSET(SearchTask, stSearchParam, 284);
KV_SIZE(ControlSearchTask, 20);
KV_SIZE(SearchProgress, 28);
KV_SIZE(SearchResultQueryCond, 20);
KV_OFFSET(SearchResultQueryCond, udwLimit, 12);

KV_SIZE(SearchPassRecordResult, 2624);
KV_OFFSET(SearchPassRecordResult, udwRecordID, 1024);
KV_OFFSET(SearchPassRecordResult, szChannelName, 1036);
KV_OFFSET(SearchPassRecordResult, udwSimilarity, 1164);
KV_OFFSET(SearchPassRecordResult, stSnapshotImage, 1168);
KV_SIZE(SearchPersonResult, 12336);
KV_OFFSET(SearchPersonResult, stPersonInfo, 1028);
KV_SIZE(SearchResult, 14964);
KV_OFFSET(SearchResult, stPassRecordResult, 4);
KV_OFFSET(SearchResult, stPersonResult, 2628);
