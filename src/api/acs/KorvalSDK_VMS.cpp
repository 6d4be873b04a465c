// Platform exports: access control (alarm points, doors, persons, cards).
#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedFmt = "Failed, retcode: %d, userID: %p";
constexpr const char *kFailedLowerFmt = "failed, retcode: %d, userID: %p";
constexpr const char *kSucceedLower = "succeed, find handle : %p";

// The Find frame of the access-control lists: nothing logged on success.
FindTexts acsFindTexts(const char *pszFail)
{
    FindTexts texts;
    texts.pszFail = pszFail;
    texts.pszSucceed = nullptr;
    return texts;
}

}  // namespace

// ---------------------------------------------------------------- alarm points and doors

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AlarmPointCtrl(LPVOID lpUserID, INT32 dwChannelID, INT32 dwAction)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.alarmPointCtrl(dwChannelID, dwAction); },
        kFailedFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AlarmPointBatchCtrl(LPVOID lpUserID, INT32 dwAction,
                                                          BatchCtrlInfo *pstBatchCtrlInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstBatchCtrlInfo)},
        [&](CVudAdaice &dev) { return dev.alarmPointBatchCtrl(dwAction, pstBatchCtrlInfo); }, kFailedFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DoorCtrl(LPVOID lpUserID, INT32 dwChannelID, INT32 dwAction)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.doorCtrl(dwChannelID, dwAction); },
        kFailedFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DoorBatchCtrl(LPVOID lpUserID, INT32 dwAction, BatchCtrlInfo *pstBatchCtrlInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstBatchCtrlInfo)},
        [&](CVudAdaice &dev) { return dev.doorBatchCtrl(dwAction, pstBatchCtrlInfo); }, kFailedFmt);
}

// ---------------------------------------------------------------- persons

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ACSPersonCtrl(LPVOID lpUserID, UINT32 udwCtrlType,
                                                    ACSPersonInfo *pstACSPersonInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstACSPersonInfo)},
        [&](CVudAdaice &dev) { return dev.getACSPersonInfo(udwCtrlType, pstACSPersonInfo); }, kFailedFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddACSPersonList(LPVOID lpUserID, ACSPersonList *pstACSPersonList,
                                                       ACSPersonResultList *pstResultList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstACSPersonList), KV_ARG(pstResultList)},
        [&](CVudAdaice &dev) { return dev.addACSPersonList(pstACSPersonList, pstResultList); }, kFailedFmt);
}

KV_RECORD_EXPORT(KORVAL_DeleteACSPersonList, ACSPersonBatchCtrlInfo *, pstBatchCtrlInfo, deleteACSPersonList,
                 kFailedFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ACSPersonSignout(LPVOID lpUserID, UINT32 udwPersonID)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.signoutACSPerson(udwPersonID); },
        kFailedFmt);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSPersonList(LPVOID lpUserID, QueryCondList *pstQueryCond,
                                                          ListQueryResult *pstResultInfo)
{
    return findList<CACSPersonInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryCond), KV_ARG(pstResultInfo)},
        [&](CVudAdaice &dev, CACSPersonInfoQryList &list) {
            return dev.getACSPersonlist(&list, pstQueryCond, pstResultInfo);
        },
        acsFindTexts("Failed, retcode: %d, lpUserID: %p"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSPersonInfo(LPVOID lpFindHandle, ACSPersonBaseInfo *pstACSPersonInfo)
{
    return findNext<CACSPersonInfoQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstACSPersonInfo)},
                                           pstACSPersonInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSPersonInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---------------------------------------------------------------- the cards of a person

KORVAL_API BOOL KORVAL_STDCALL KORVAL_BindACSPersonCard(LPVOID lpUserID, UINT32 udwPersonID,
                                                        ACSPersonCardList *pstCardList, ACSResultList *pstResultInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCardList), KV_ARG(pstResultInfo)},
        [&](CVudAdaice &dev) { return dev.bindACSPersonCard(udwPersonID, pstCardList, pstResultInfo); },
        kFailedFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_UnBindACSPersonCard(LPVOID lpUserID, UINT32 udwPersonID, IDList *pstIDList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstIDList)},
        [&](CVudAdaice &dev) { return dev.unBindACSPersonCard(udwPersonID, pstIDList); }, kFailedFmt);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSPersonCardList(LPVOID lpUserID, UINT32 udwPersonID)
{
    return findList<CACSPersonCardQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CACSPersonCardQryList &list) { return dev.getACSPersonCardList(udwPersonID, &list); },
        acsFindTexts("failed, retcode: %d, lpUserID: %p"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSPersonCard(LPVOID lpFindHandle, ACSPersonCardInfo *pstACSPersonInfo)
{
    return findNext<CACSPersonCardQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstACSPersonInfo)},
                                           pstACSPersonInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSPersonCardList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, kSucceedLower);
}

// ---------------------------------------------------------------- cards

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddACSCardList(LPVOID lpUserID, ACSCardList *pstCardList,
                                                     ACSResultList *pstResultList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCardList), KV_ARG(pstResultList)},
        [&](CVudAdaice &dev) { return dev.addACSCardList(pstCardList, pstResultList); }, kFailedFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteACSCardList(LPVOID lpUserID, IDList *pstIDList,
                                                        ACSDelResultList *pstResultList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstIDList), KV_ARG(pstResultList)},
        [&](CVudAdaice &dev) { return dev.deleteACSCardList(pstIDList, pstResultList); }, kFailedLowerFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetACSCard(LPVOID lpUserID, UINT32 udwCardID, ACSCardInfo *pstCardInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCardInfo)},
        [&](CVudAdaice &dev) { return dev.getACSCard(udwCardID, pstCardInfo); }, kFailedLowerFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyACSCard(LPVOID lpUserID, UINT32 udwCardID, ACSCardInfo *pstCardInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCardInfo)},
        [&](CVudAdaice &dev) { return dev.modifyACSCard(udwCardID, pstCardInfo); }, kFailedLowerFmt);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSCardList(LPVOID lpUserID, ACSCardQueryCond *pstQueryCond,
                                                        ListQueryResult *pstResult)
{
    return findList<CACSCardList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryCond), KV_ARG(pstResult)},
        [&](CVudAdaice &dev, CACSCardList &list) { return dev.getACSCardList(pstQueryCond, &list, pstResult); },
        acsFindTexts("failed, retcode: %d, lpUserID: %p"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSCard(LPVOID lpFindHandle, ACSCardInfo *pstCardInfo)
{
    return findNext<CACSCardList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstCardInfo)}, pstCardInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSCardList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, kSucceedLower);
}
