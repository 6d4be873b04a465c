// POS record search exports.
#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartPosRecordQuery(LPVOID lpUserID, const PosSearchInfo *pstSearchInfo,
                                                          PosSearchIDInfo *pstSearchIDInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSearchInfo), KV_ARG(pstSearchIDInfo)},
        [&](CVudAdaice &dev) { return dev.startPosRecordQuery(pstSearchInfo, pstSearchIDInfo); },
        "Start pos record query fail, retcode : %d, userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryPosRecord(LPVOID lpUserID, const PosRecordParam *pstRecordParam,
                                                     PosRecordInfos *pstRecordInfos)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstRecordParam), KV_ARG(pstRecordInfos)},
        [&](CVudAdaice &dev) { return dev.queryPosRecord(pstRecordParam, pstRecordInfos); },
        "query pos record fail, retcode : %d, userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopPosRecordQuery(LPVOID lpUserID, UINT32 udwTaskID)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.stopPosRecordQuery(udwTaskID); },
        "stop pos record query fail, retcode : %d, userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPosSearchProg(LPVOID lpUserID, UINT32 udwTaskID, UINT32 *pudwPercent)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwPercent)},
        [&](CVudAdaice &dev) { return dev.getPosSearchProg(udwTaskID, pudwPercent); },
        "get pos search progress fail, retcode : %d, userID : %p");
}
