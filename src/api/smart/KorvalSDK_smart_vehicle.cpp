// The intelligent-analysis exports of vehicle libraries and their vehicles.
#include "KorvalSDK.h"
#include "src/api/smart/smart_export_frame.h"
#include "src/core/QueryLists.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedUser = "Failed, retcode: %d, userID: %p";
constexpr const char *kFileInfoArg = "Invalid param, pstFileInfo : %p";

SmartTexts failText()
{
    SmartTexts texts;
    texts.pszFail = kFailedUser;
    return texts;
}

// The front vehicle into the caller's record; it stays when its picture does
// not fit (130 with the size needed).
uint32_t handOverVehicle(CVehicleLibMemberQryList &list, VehicleMemberInfo &stTo)
{
    const uint32_t udwRet = handOverVehicleMember(list.front(), stTo);
    if (udwRet == 0) {
        list.popFront();
    }
    return udwRet;
}

}  // namespace

// ------------------------------------------------------------------ vehicles

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVehicleMemberDetailList(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                                   QueryCondList *pstFindCond,
                                                                   ListQueryResult *pstDBMemberList)
{
    return smartFind<CVehicleLibMemberQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstDBMemberList)},
        [&](CVudAdaice &dev, CVehicleLibMemberQryList &list) {
            return dev.getVehicleMemberDetailList(udwVehicleLibID, &list, pstFindCond, pstDBMemberList);
        },
        false);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVehicleMemberDetail(LPVOID lpFindHandle,
                                                                  VehicleMemberInfo *pstVehicleMemberInfo)
{
    return smartFindNext<CVehicleLibMemberQryList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstVehicleMemberInfo)}, pstVehicleMemberInfo,
        handOverVehicle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVehicleMemberDetail(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddVehicleMemberList(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                           VehicleMemberList *pstVehicleMemberList,
                                                           BatchResultList *pstResultList)
{
    SmartTexts texts = failText();
    texts.pszNotFound = "KORVAL_AddVehicleMemberList. Not find the device userID : %p";
    return smartCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstVehicleMemberList), KV_ARG(pstResultList)},
        [&](CVudAdaice &dev) { return dev.addVehicleMemberList(udwVehicleLibID, pstVehicleMemberList, pstResultList); },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DelVehicleMemberList(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                           VehicleMemberList *pstVehicleMemberList,
                                                           BatchResultList *pstBatchList)
{
    return smartCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstVehicleMemberList), KV_ARG(pstBatchList)},
        [&](CVudAdaice &dev) { return dev.deleteVehicleMemberList(udwVehicleLibID, pstVehicleMemberList, pstBatchList); },
        failText());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DelVehicleInfo(LPVOID lpUserID, UINT32 udwVehicleLibID, UINT32 udwVehicleID)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                     [&](CVudAdaice &dev) { return dev.deleteVehicleInfo(udwVehicleLibID, udwVehicleID); },
                     failText());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVehicleMemberInfo(LPVOID lpUserID, UINT32 udwVehicleID,
                                                           VehicleMemberInfo *pstFileInfo)
{
    return smartCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFileInfo)},
        [&](CVudAdaice &dev) {
            // The vehicle comes with its picture: without a buffer nothing is asked.
            if (pstFileInfo->stVehicleAttr.stVehicleImage.pData == nullptr) {
                KLOG_ERR("Failed,vehicleImage data memory is NULL, userID: %p", lpUserID);
                return static_cast<uint32_t>(KORVAL_E_NULL_OBJECT);
            }
            return dev.getVehicleMemberInfo(udwVehicleID, pstFileInfo);
        },
        failText());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVehicleMemberInfo(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                              VehicleMemberList *pstVehicleMemberList,
                                                              BatchResultList *pstResultList)
{
    return smartCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstResultList), KV_ARG(pstVehicleMemberList)},
        [&](CVudAdaice &dev) {
            return dev.modifyVehicleMemberInfo(udwVehicleLibID, pstVehicleMemberList, pstResultList);
        },
        failText());
}

// ------------------------------------------------------------------ vehicle libraries

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVehicleLibList(LPVOID lpUserID)
{
    return smartFind<CPersonAndVehicleLibQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CPersonAndVehicleLibQryList &list) { return dev.getVehicleLibList(&list); }, false);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVehicleLibInfo(LPVOID lpFindHandle, VehicleLibInfo *pstVehicleLibInfo)
{
    return smartFindNext<CPersonAndVehicleLibQryList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstVehicleLibInfo)}, pstVehicleLibInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVehicleLibList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddVehicleLibInfo(LPVOID lpUserID, VehicleLibInfo *pstVehicleLibInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstVehicleLibInfo)},
                     [&](CVudAdaice &dev) { return dev.addVehicleLibInfo(pstVehicleLibInfo); }, failText());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVehicleLibInfo(LPVOID lpUserID, VehicleLibList *pstVehicleLibList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstVehicleLibList)},
                     [&](CVudAdaice &dev) { return dev.modifyVehicleLibInfo(pstVehicleLibList); }, failText());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteVehicleLibInfo(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                           DelLibFlag *pstDelLibFlag)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDelLibFlag)},
                     [&](CVudAdaice &dev) { return dev.deleteVehicleLibInfo(udwVehicleLibID, pstDelLibFlag); },
                     failText());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddVehicleLibMember(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                          MemberIDList *pstIDList, BatchResultList *pstResultList)
{
    return smartCall(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID), KV_ARG_TEXT(pstIDList, kFileInfoArg), KV_ARG_TEXT(pstResultList, kFileInfoArg)},
        [&](CVudAdaice &dev) { return dev.addVehicleLibMember(udwVehicleLibID, pstIDList, pstResultList); },
        failText());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteVehicleLibMember(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                             MemberIDList *pstIDList, BatchResultList *pstResultList)
{
    return smartCall(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID), KV_ARG_TEXT(pstIDList, kFileInfoArg), KV_ARG_TEXT(pstResultList, kFileInfoArg)},
        [&](CVudAdaice &dev) { return dev.deleteVehicleLibMember(udwVehicleLibID, pstIDList, pstResultList); },
        failText());
}
