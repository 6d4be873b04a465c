// The intelligent-analysis exports of person ID lists, update stamps and
// time templates, of the person capacity of a managing device and of the
// synchronisation of person and vehicle libraries to the devices it manages.
#include "KorvalSDK.h"
#include "src/api/smart/smart_export_frame.h"
#include "src/core/QueryLists.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedUser = "Failed, retcode: %d, userID: %p";
constexpr const char *kFailLower = "fail, retcode : %d, userID : %p";
constexpr const char *kFailedLower = "failed, retcode: %d, lpUserID: %p";
constexpr const char *kSucceedLower = "succeed, find handle : %p";

SmartTexts failText(const char *pszFail)
{
    SmartTexts texts;
    texts.pszFail = pszFail;
    return texts;
}

// The vehicle synchronisation Finds: their own texts for a list that cannot
// be made, a failure and a success.
template <typename List, typename Op>
LPVOID vehicleSyncFind(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, Op &&op)
{
    FindTexts texts;
    texts.pszNullList = "Invalid param, pList: %p";
    texts.pszFail = "fail, retcode : %d, UserID : %p";
    texts.pszSucceed = kSucceedLower;
    return findList<List>(site, lpUserID, args, op, texts);
}

// The person synchronisation walks log an unknown handle with a text of
// their own.
template <typename List>
constexpr FindFamily personSyncFamily()
{
    FindFamily family = QueryFamilyOf<List>::kFamily;
    family.pszNoHandleText = " Invalid FindHandle : %p";
    return family;
}

}  // namespace

// ------------------------------------------------------------------ ID lists and update stamps

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePersonInfoList(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                           MemberIDList *pstIDList, BatchResultList *pstResutList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstIDList), KV_ARG(pstResutList)},
                     [&](CVudAdaice &dev) { return dev.deletePersonInfoList(udwPersonLibID, pstIDList, pstResutList); },
                     failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddPersonLibMember(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                         MemberIDList *pstIDList, BatchResultList *pstResutList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstIDList), KV_ARG(pstResutList)},
                     [&](CVudAdaice &dev) { return dev.addPersonLibMember(udwPersonLibID, pstIDList, pstResutList); },
                     failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePersonLibMember(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                            MemberIDList *pstIDList, BatchResultList *pstResutList)
{
    return smartCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstIDList), KV_ARG(pstResutList)},
        [&](CVudAdaice &dev) { return dev.deletePersonLibMember(udwPersonLibID, pstIDList, pstResutList); },
        failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryPersonUpdateList(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                            UpdateQueryInfo *pstQueryInfo,
                                                            PersonUpdateInfoList *pstPersonUpdateInfoList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryInfo), KV_ARG(pstPersonUpdateInfoList)},
                     [&](CVudAdaice &dev) {
                         return dev.queryPersonUpdateList(udwPersonLibID, pstQueryInfo, pstPersonUpdateInfoList);
                     });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryPersonUpdateInfo(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                            UINT32 udwPersonID, UpdateInfo *pstUpdateInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstUpdateInfo)}, [&](CVudAdaice &dev) {
        return dev.queryPersonUpdateInfo(udwPersonLibID, udwPersonID, pstUpdateInfo);
    });
}

// ------------------------------------------------------------------ time templates

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTimeTemplatesCfg(LPVOID lpUserID, UINT32 udwTemplateID,
                                                          PersonTimeTemplateInfo *pstTimeTemplateInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTimeTemplateInfo)},
                     [&](CVudAdaice &dev) { return dev.getTimeTemplatesCfg(udwTemplateID, pstTimeTemplateInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddTimeTemplatesCfg(LPVOID lpUserID, UINT32 udwTemplateID,
                                                          PersonTimeTemplateInfo *pstTimeTemplateInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTimeTemplateInfo)},
                     [&](CVudAdaice &dev) { return dev.addTimeTemplatesCfg(udwTemplateID, pstTimeTemplateInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyTimeTemplatesCfg(LPVOID lpUserID, UINT32 udwTemplateID,
                                                             PersonTimeTemplateInfo *pstTimeTemplateInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTimeTemplateInfo)},
                     [&](CVudAdaice &dev) { return dev.modifyTimeTemplatesCfg(udwTemplateID, pstTimeTemplateInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteTimeTemplatesCfg(LPVOID lpUserID, UINT32 udwTemplateID)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                     [&](CVudAdaice &dev) { return dev.deleteTimeTemplatesCfg(udwTemplateID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTimeTemplateUpdateList(LPVOID lpUserID,
                                                                TimeTemplateUpdateInfo *pstTimeTemplateUpdateInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTimeTemplateUpdateInfo)},
                     [&](CVudAdaice &dev) { return dev.getTimeTemplateUpdateList(pstTimeTemplateUpdateInfo); });
}

// ------------------------------------------------------------------ person capacity and synchronisation

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPersonLibCapacity(LPVOID lpUserID, UINT32 udwTimeOut,
                                                           PersonLibCapacityList *pstCapacityList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCapacityList)},
                     [&](CVudAdaice &dev) { return dev.getPersonLibCapacity(udwTimeOut, pstCapacityList); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPersonLibCapacity(LPVOID lpUserID, PersonLibCapacityList *pstCapacityList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCapacityList)},
                     [&](CVudAdaice &dev) { return dev.setPersonLibCapacity(pstCapacityList); },
                     failText(kFailLower));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SyncPersonLibToDevice(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                            DeviceIDList *pstDeviceIDList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDeviceIDList)},
                     [&](CVudAdaice &dev) { return dev.syncPersonLibToDevice(udwPersonLibID, pstDeviceIDList); },
                     failText(kFailLower));
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonLibSyncInfoList(LPVOID lpUserID, UINT32 udwPersonLibID)
{
    return smartFind<CPersonLibSyncInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CPersonLibSyncInfoList &list) { return dev.getPersonLibSyncInfoList(udwPersonLibID, &list); },
        false, kFailedLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonLibSyncInfo(LPVOID lpFindHandle,
                                                                LibSyncInfo *pstPersonLibSyncInfoStats)
{
    return findNext<CPersonLibSyncInfoList>(KV_SITE, lpFindHandle,
                                            {KV_ARG(lpFindHandle), KV_ARG(pstPersonLibSyncInfoStats)},
                                            personSyncFamily<CPersonLibSyncInfoList>(), pstPersonLibSyncInfoStats);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonLibSyncInfoList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, kSucceedLower);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonLibSyncDetaiInfoList(LPVOID lpUserID,
                                                                      SyncQueryInfo *pstPersonSyncQueryInfo,
                                                                      ListQueryResult *pstQueryResult)
{
    return smartFind<CPersonSyncInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPersonSyncQueryInfo), KV_ARG(pstQueryResult)},
        [&](CVudAdaice &dev, CPersonSyncInfoList &list) {
            return dev.getPersonLibSyncDetaiInfoList(pstPersonSyncQueryInfo, pstQueryResult, &list);
        },
        false, kFailedLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonLibSyncDetailInfo(LPVOID lpFindHandle,
                                                                      PersonSyncInfo *pstPersonSyncInfo)
{
    return findNext<CPersonSyncInfoList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstPersonSyncInfo)},
                                         personSyncFamily<CPersonSyncInfoList>(), pstPersonSyncInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonLibSyncDetailInfoList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, kSucceedLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSyncProgress(LPVOID lpUserID, UINT32 udwPersonLibID, UINT32 *pudwPercent)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwPercent)},
                     [&](CVudAdaice &dev) { return dev.getSyncProgress(udwPersonLibID, pudwPercent); },
                     failText(kFailLower));
}

// ------------------------------------------------------------------ vehicle synchronisation

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SyncVehicleLibToDevice(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                             DeviceIDList *pstVehicleLibInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstVehicleLibInfo)},
                     [&](CVudAdaice &dev) { return dev.syncVehicleLibToDevice(udwVehicleLibID, pstVehicleLibInfo); },
                     failText(kFailedUser));
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVehicleLibSyncList(LPVOID lpUserID, UINT32 udwVehicleLibID)
{
    return vehicleSyncFind<CVehicleSyncInfo>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CVehicleSyncInfo &list) { return dev.getVehicleLibSyncList(udwVehicleLibID, &list); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVehicleLibSyncInfo(LPVOID lpFindHandle,
                                                                 LibSyncInfo *pstVehicleLibSyncInfo)
{
    return smartFindNext<CVehicleSyncInfo>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstVehicleLibSyncInfo)},
                                           pstVehicleLibSyncInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVehicleLibSyncList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, kSucceedLower);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindSyncStatusList(LPVOID lpUserID, SyncQueryInfo *pstQueryInfo,
                                                          ListQueryResult *pstQueryResult)
{
    return vehicleSyncFind<CMemberStatusInfo>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryInfo), KV_ARG(pstQueryResult)},
        [&](CVudAdaice &dev, CMemberStatusInfo &list) {
            return dev.getSyncDetaiList(pstQueryInfo, pstQueryResult, &list);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextSyncStatusInfo(LPVOID lpFindHandle, MemberSyncStatus *pstStatusInfo)
{
    return smartFindNext<CMemberStatusInfo>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstStatusInfo)},
                                            pstStatusInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseSyncStatusList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, kSucceedLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVehLibSyncProgress(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                           UINT32 *pudwPercent)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwPercent)},
                     [&](CVudAdaice &dev) { return dev.getVehicleLibSyncProgress(udwVehicleLibID, pudwPercent); },
                     failText(kFailedUser));
}
