#include "layout/layout_check.h"

KV_SIZE(QueryCondList, 16);
KV_OFFSET(QueryCondList, pstQueryCondList, 4);
KV_OFFSET(QueryCondList, udwLimit, 8);
KV_OFFSET(QueryCondList, udwOffset, 12);

KV_SIZE(PersonLibInfo, 668);
KV_OFFSET(PersonLibInfo, udwType, 260);
KV_OFFSET(PersonLibInfo, udwLastChange, 276);
KV_OFFSET(PersonLibInfo, szBelongIndex, 280);
KV_OFFSET(PersonLibInfo, udwIsMonitored, 536);
KV_OFFSET(PersonLibInfo, byReserved, 540);
KV_SIZE(PersonLibList, 8);
KV_SIZE(FlagInfo, 8);
KV_OFFSET(FlagInfo, udwDevID, 4);

KV_SIZE(PersonInfo, 11308);
KV_SIZE(PersonInfoList, 8);
KV_SIZE(FaceResultInfo, 136);
KV_SIZE(PersonResultInfo, 1228);
KV_OFFSET(PersonResultInfo, astFaceList, 8);
KV_OFFSET(PersonResultInfo, udwReqSeq, 1096);
KV_SIZE(PersonResultList, 8);
