// Alarm pictures, the NAT address, organisations and their channels, and the
// device's management codes.
#include <cstdio>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

// ---------------------------------------------------------------- alarm pictures

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmSnapShotURL(LPVOID lpUserID,
                                                             const AlarmSnapShotCond *pstAlarmSnapShotCond)
{
    FindTexts texts;
    texts.pszNullList = "pAlarmPicQryList null point, userID : %p";
    texts.pszSucceed = "Find AlarmSnapShotURL List success,  find handle : %p";
    return findList<CAlarmPicQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstAlarmSnapShotCond)},
        [&](CVudAdaice &dev, CAlarmPicQryList &list) { return dev.getAlarmSnapShotURL(*pstAlarmSnapShotCond, list); },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmSnapShotURL(LPVOID lpFindHandle, AlarmSnapShotURL *pszSnapShotURL)
{
    return findNext<CAlarmPicQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pszSnapShotURL)},
                                      pszSnapShotURL);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmSnapShotURL(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SaveSnapShotFile(LPVOID lpUserID, PicFileInfo *pstPicFileInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPicFileInfo)},
        [&](CVudAdaice &dev) { return dev.saveSnapShotFile(*pstPicFileInfo); },
        "Save Snapshot File fail, retcode : %d, userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetNatIP(LPVOID lpUserID, UINT32 udwBufSize, CHAR *szNatIP)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(szNatIP)},
        [&](CVudAdaice &dev) { return dev.getNatIPAddr_V30(udwBufSize, szNatIP); },
        "Get NatIP fail, retcode : %d, userID : %p");
}

// ---------------------------------------------------------------- organisations

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindOrgInfoList(LPVOID lpUserID, const OrgFindCond *pstFindCond)
{
    FindTexts texts;
    texts.pszNullList = "pOrgQryList null point, userID : %p";
    texts.pszFail = "Find org list fail, retcode : %d, userID : %p";
    texts.pszSucceed = "Find org list succeed, find handle : %p";
    return findList<COrgQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond)},
        [&](CVudAdaice &dev, COrgQryList &list) { return dev.getOrgList(*pstFindCond, list); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextOrgInfo(LPVOID lpFindHandle, OrgInfo *pstOrgInfo)
{
    return findNext<COrgQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstOrgInfo)}, pstOrgInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseOrgInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindOrgListByCondition(LPVOID lpUserID, const OrgQueryCond *pstQueryCond,
                                                               OrgQueryResult *pstQueryResult)
{
    FindTexts texts;
    texts.pszNullList = "pOrgQryList null point, userID : %p";
    texts.pszFail = "fail, retcode : %d, userID : %p";
    texts.pszSucceed = "Succeed, find handle : %p";
    return findList<COrgQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryCond), KV_ARG(pstQueryResult)},
        [&](CVudAdaice &dev, COrgQryList &list) {
            return dev.getOrgListByCondition(*pstQueryCond, list, *pstQueryResult);
        },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextOrgInfoByCondition(LPVOID lpFindHandle, OrgInfo *pstOrgInfo)
{
    static constexpr FindFamily kByCondition{KORVAL_E_FIND_HANDLE, "This handle not exist, find handle : %p", KORVAL_E_FIND_HANDLE,
                                             "Find end, list size : %d"};
    return findNext<COrgQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstOrgInfo)}, kByCondition,
                                 pstOrgInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseOrgListByCondition(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, "succeed, find handle : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddOrgInfo(LPVOID lpUserID, const OrgInfo *pstOrgInfo, UINT32 *pdwPlanID)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstOrgInfo), KV_ARG(pdwPlanID)},
                      [&](CVudAdaice &dev) {
                          // A reply that names no new ID leaves the caller's word.
                          return dev.addOrgInfo(*pstOrgInfo, *pdwPlanID);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyOrgInfo(LPVOID lpUserID, const OrgInfo *pstOrgInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstOrgInfo)},
                      [&](CVudAdaice &dev) { return dev.modifyOrgInfo(*pstOrgInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetOrgInfo(LPVOID lpUserID, OrgInfo *pstOrgInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstOrgInfo)},
                      [&](CVudAdaice &dev) { return dev.getOrgInfo(*pstOrgInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchDeleteOrgInfo(LPVOID lpUserID, const OrgDelInfo *pstOrgDelInfo,
                                                         OrgDelResultInfo *pstOrgDelResultInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstOrgDelInfo), KV_ARG(pstOrgDelResultInfo)},
        [&](CVudAdaice &dev) { return dev.batchDeleteOrgInfo(*pstOrgDelInfo, *pstOrgDelResultInfo); },
        "Batch Delete OrgInfo fail, retcode : %d, userID : %p");
}

// ---------------------------------------------------------------- organisation channels

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindOrgChnList(LPVOID lpUserID, UINT32 udwOrgID, UINT32 udwChnType)
{
    // The failure text names the organisation and the channel type as well.
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpUserID)})) {
        return nullptr;
    }
    char szFail[160] = {};
    snprintf(szFail, sizeof(szFail), "Find org channel list fail, retcode : %%d, userID : %%p, org ID : %d, channel type : %d",
             static_cast<int>(udwOrgID), static_cast<int>(udwChnType));
    FindTexts texts;
    texts.pszNullList = "pOrgChnQryList null point, userID : %p";
    texts.pszFail = szFail;
    texts.pszSucceed = "Succeed, find handle : %p";
    return findList<COrgChnQryList>(
        KV_SITE, lpUserID, {},
        [&](CVudAdaice &dev, COrgChnQryList &list) { return dev.getOrgChnList(udwOrgID, udwChnType, list); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextOrgChn(LPVOID lpFindHandle, OrgChnInfo *pstOrgChnInfo)
{
    return findNext<COrgChnQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstOrgChnInfo)},
                                    pstOrgChnInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseOrgChn(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetOrgChnInfo(LPVOID lpUserID, UINT32 udwOrgID,
                                                    OrgChnShortInfo *pstOrgChnShortInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstOrgChnShortInfo)},
                      [&](CVudAdaice &dev) { return dev.getOrgChnInfo(udwOrgID, *pstOrgChnShortInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyOrgChnInfo(LPVOID lpUserID, const OrgChnShortInfo *pstOrgChnShortInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstOrgChnShortInfo)},
                      [&](CVudAdaice &dev) { return dev.modifyOrgChnInfo(*pstOrgChnShortInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevManageInfo(LPVOID lpUserID, DevManageInfo *pstNetworkDiag)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstNetworkDiag)},
        [&](CVudAdaice &dev) { return dev.getDevManageInfo(*pstNetworkDiag); },
        "Get Device Manage Info fail, retcode : %d, userID : %p");
}
