// The parking exports of lots, entrances and lanes, the manual link and
// smart working status of a channel, and a channel's face feature galleries.
#include "KorvalSDK.h"
#include "src/api/export_frame.h"
#include "src/core/QueryLists.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedUser = "Failed, retcode: %d, userID: %p";
constexpr const char *kFailedLower = "failed, retcode: %d, userID: %p";

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetParkInfoList(LPVOID lpUserID, ParkInfoList *pstParkInfoList)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstParkInfoList)},
                      [&](CVudAdaice &dev) { return dev.getParkInfoList(pstParkInfoList); },
                      "KORVAL_GetParkInfoList failed, retcode: %d, userID: %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetParkEntranceInfoList(LPVOID lpUserID, UINT32 udwParkingLotID,
                                                              ParkEntranceInfoList *pstParkEntranceInfoList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstParkEntranceInfoList)},
        [&](CVudAdaice &dev) { return dev.getParkEntranceInfoList(udwParkingLotID, pstParkEntranceInfoList); },
        "KORVAL_GetParkEntranceInfoList failed, retcode: %d, userID: %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetParkLaneInfoList(LPVOID lpUserID, ParkLaneCond *pstParkLaneCond,
                                                          VehicleLaneList *pstVehicleLaneList)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstParkLaneCond), KV_ARG(pstVehicleLaneList)},
                      [&](CVudAdaice &dev) { return dev.getParkLaneInfoList(pstParkLaneCond, pstVehicleLaneList); },
                      kFailedLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_GetEntrLaneInfo(LPVOID lpUserID, ParkEntrLaneInfo *pstParkEntrLaneInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstParkEntrLaneInfo)},
                      [&](CVudAdaice &dev) { return dev.getEntrLaneInfo(pstParkEntrLaneInfo); }, kFailedUser);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_GetRmnSpace(LPVOID lpUserID, UINT32 udwParkingLotID,
                                                       SpaceInfo *pstSpaceInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSpaceInfo)},
                      [&](CVudAdaice &dev) { return dev.getRmnSpace(udwParkingLotID, pstSpaceInfo); }, kFailedUser);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ManualLink(LPVOID lpUserID, UINT32 udwChannelID,
                                                 ManualLinkInfo *pstManualLinkInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstManualLinkInfo)},
                      [&](CVudAdaice &dev) { return dev.manualLink(udwChannelID, pstManualLinkInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSmartWorkingStatus(LPVOID lpUserID, UINT32 udwChannelID,
                                                            SmartWorkingStatus *pstSmartWorkingStatus)
{
    const ExportSite site = KV_SITE;
    return deviceCallAs(
        site, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSmartWorkingStatus)},
        [&](CVudAdaice &dev) { return dev.getSmartWorkingStatus(udwChannelID, pstSmartWorkingStatus); },
        [&](uint32_t udwResult) { logAt(site, LOG_LEVEL_ERR, kFailUserFmt, static_cast<int>(udwResult), lpUserID); },
        " Not find the device userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSmartWorkingStatus(LPVOID lpUserID, UINT32 udwChannelID,
                                                            SmartWorkingStatus *pstSmartWorkingStatus)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSmartWorkingStatus)},
                      [&](CVudAdaice &dev) { return dev.setSmartWorkingStatus(udwChannelID, pstSmartWorkingStatus); });
}

// ------------------------------------------------------------------ face feature galleries

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFaceFeatureList(LPVOID lpUserID, UINT32 dwChannelID,
                                                            UINT32 *pudwGalleyNum)
{
    FindTexts texts;
    texts.pszNullList = "null point, userID : %p";
    texts.pszFail = "Get Find FaceFeature List fail, retcode : %d, userID : %p";
    texts.pszSucceed = "success,  find handle : %p";
    return findList<CFaceFeatureQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwGalleyNum)},
        [&](CVudAdaice &dev, CFaceFeatureQryList &list) {
            return dev.getFaceFeatureList(&list, static_cast<int32_t>(dwChannelID), pudwGalleyNum);
        },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextFaceFeatureInfo(LPVOID lpFindHandle, FaceGalleyInfo *pstFaceGalleyInfo)
{
    return findNext<CFaceFeatureQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstFaceGalleyInfo)},
                                         pstFaceGalleyInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseFaceFeatureList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetFaceFeatureFile(LPVOID lpUserID, UINT32 dwChannelID, CHAR *pcFilePath)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pcFilePath)}, [&](CVudAdaice &dev) {
        return dev.setFaceFeatureFile(static_cast<int32_t>(dwChannelID), pcFilePath);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteFaceFeatureFile(LPVOID lpUserID, UINT32 dwChannelID)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) {
        return dev.deleteFaceFeatureFile(static_cast<int32_t>(dwChannelID));
    });
}

// ------------------------------------------------------------------ face database import report

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFaceDBImportMemberList(LPVOID lpUserID, UINT32 udwTimeOut,
                                                                   FaceImportInfo *pstFaceImportInfo)
{
    FindTexts texts;
    texts.pszNullList = "null point, userID : %p";
    texts.pszSucceed = "success,  find handle : %p";
    return findList<CFaceDBImportQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFaceImportInfo)},
        [&](CVudAdaice &dev, CFaceDBImportQryList &list) {
            return dev.getFaceDBImportMemberInfo(udwTimeOut, &list, pstFaceImportInfo);
        },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextFaceDBImportMember(LPVOID lpFindHandle,
                                                                 FaceDBImportMemberInfo *pstFaceGalleyInfo)
{
    return findNext<CFaceDBImportQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstFaceGalleyInfo)},
                                          pstFaceGalleyInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseFaceDBImportMemberList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}
