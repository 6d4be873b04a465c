// The parking exports of lots, entrances and lanes, pass records, plate
// checks, barriers and charging; the manual link and smart working status of
// a channel, and a channel's face feature galleries.
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"
#include "src/core/QueryLists.h"
#include "src/core/alarm_data_tree.h"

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

KV_RECORD_EXPORT(KORVAL_PARK_GetEntrLaneInfo, ParkEntrLaneInfo *, pstParkEntrLaneInfo, getEntrLaneInfo, kFailedUser)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_GetRmnSpace(LPVOID lpUserID, UINT32 udwParkingLotID,
                                                       SpaceInfo *pstSpaceInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSpaceInfo)},
                      [&](CVudAdaice &dev) { return dev.getRmnSpace(udwParkingLotID, pstSpaceInfo); }, kFailedUser);
}

// ------------------------------------------------------------------ pass records, plate checks, charging

namespace {

constexpr const char *kParkNoDevice = "Not find the device userID: %p";

FindTexts parkFindTexts(const char *pszNullList, const char *pszNotFound)
{
    FindTexts texts;
    texts.pszNullList = pszNullList;
    texts.pszFail = "Fail, retcode : %d, UserID : %p";
    texts.pszSucceed = "success,  find handle : %p";
    texts.pszNotFound = pszNotFound;
    return texts;
}

// A text of a queued record into the caller's field: at most one character
// less than the field, the rest of the field zeroed.
template <size_t N>
void copyText(char (&szTo)[N], const char (&szFrom)[N])
{
    const size_t udwLen = strnlen(szFrom, N - 1);
    std::memcpy(szTo, szFrom, udwLen);
    std::memset(szTo + udwLen, 0, N - udwLen);
}

// The front pass record into the caller's record. The caller's picture
// buffer receives the picture when both are there; its pointer, type and
// last-change stamp stay the caller's.
uint32_t takePassRecord(CPassRecordList &list, ParkPassRecordInfo &stTo)
{
    ParkPassRecordInfo &stFrom = list.front();
    stTo.udwRecordID = stFrom.udwRecordID;
    stTo.udwPassTime = stFrom.udwPassTime;
    stTo.udwIsBlackList = stFrom.udwIsBlackList;
    stTo.udwIsWhiteList = stFrom.udwIsWhiteList;
    stTo.udwCrossDirection = stFrom.udwCrossDirection;
    stTo.udwVehicleType = stFrom.udwVehicleType;
    stTo.udwVehicleColor = stFrom.udwVehicleColor;
    stTo.stPlateImage.udwSize = stFrom.stPlateImage.udwSize;
    copyText(stTo.szEntranceName, stFrom.szEntranceName);
    copyText(stTo.szName, stFrom.szName);
    copyText(stTo.szParkingLotName, stFrom.szParkingLotName);
    copyText(stTo.szPlateNo, stFrom.szPlateNo);
    copyText(stTo.stPlateImage.szName, stFrom.stPlateImage.szName);
    copyText(stTo.stPlateImage.szURL, stFrom.stPlateImage.szURL);
    if (stFrom.stPlateImage.pData != nullptr && stTo.stPlateImage.pData != nullptr) {
        std::memcpy(stTo.stPlateImage.pData, stFrom.stPlateImage.pData, stFrom.stPlateImage.udwSize);
    }
    freePictureData(stFrom.stPlateImage.pData);
    list.popFront();
    return 0;
}

}  // namespace

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PARK_FindAbnChgRuleList(LPVOID lpUserID, AbnChgRuleQueryCond *pstQueryCondtion,
                                                                ChgRuleInfo *pstChgRuleInfo)
{
    return findList<CAbnChgRuleInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryCondtion), KV_ARG(pstChgRuleInfo)},
        [&](CVudAdaice &dev, CAbnChgRuleInfoQryList &list) {
            return dev.findAbnChgRuleList(pstQueryCondtion, pstChgRuleInfo, &list);
        },
        parkFindTexts("null point, userID : %p", nullptr));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_FindNextAbnChgRuleInfo(LPVOID lpFindHandle,
                                                                  AbnChgRuleInfo *pstAbnChgRuleInfo)
{
    return findNext<CAbnChgRuleInfoQryList>(KV_SITE, lpFindHandle,
                                            {KV_ARG(lpFindHandle), KV_ARG(pstAbnChgRuleInfo)}, pstAbnChgRuleInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_FindCloseAbnChgRuleList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PARK_FindPassRecordList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                                ListQueryResult *pstQueryResultNum)
{
    return findList<CPassRecordList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstQueryResultNum)},
        [&](CVudAdaice &dev, CPassRecordList &list) {
            return dev.findPassRecordList(pstFindCond, pstQueryResultNum, &list);
        },
        parkFindTexts("pPassRecordList null point, userID : %p", kParkNoDevice));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_FindNextPassRecordInfo(LPVOID lpFindHandle,
                                                                  ParkPassRecordInfo *pstPassRecordInfo)
{
    return findNextWith<CPassRecordList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstPassRecordInfo)},
                                         QueryFamilyOf<CPassRecordList>::kFamily, pstPassRecordInfo,
                                         takePassRecord);
}

// The pictures of records not fetched go with the list.
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_FindClosePassRecordList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PARK_FindTmpVehChgRecordList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                                     ChgAmount *pstChgAmount,
                                                                     ListQueryResult *pstQueryResultNum)
{
    return findList<CTmpVehChgRecordList>(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstChgAmount), KV_ARG(pstQueryResultNum)},
        [&](CVudAdaice &dev, CTmpVehChgRecordList &list) {
            return dev.findTmpVehChgRecordList(pstFindCond, pstChgAmount, pstQueryResultNum, &list);
        },
        parkFindTexts("pTmpVehChgRecordList null point, userID : %p", kParkNoDevice));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_FindNextTmpVehChgRecordInfo(LPVOID lpFindHandle,
                                                                       TmpVehChgRecord *pstTmpVehChgRecord)
{
    return findNext<CTmpVehChgRecordList>(KV_SITE, lpFindHandle,
                                          {KV_ARG(lpFindHandle), KV_ARG(pstTmpVehChgRecord)}, pstTmpVehChgRecord);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_FindCloseTmpVehChgRecordList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_SetEntrExitRecordInfo(LPVOID lpUserID, UINT32 udwRecordID, CHAR *pszPlateNo,
                                                                 UINT32 udwType, MatchInfo *pstMatchInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszPlateNo), KV_ARG(pstMatchInfo)},
        [&](CVudAdaice &dev) { return dev.setEntrExitRecordInfo(udwRecordID, pszPlateNo, udwType, pstMatchInfo); },
        kFailedLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_GetVehSnapImage(LPVOID lpUserID, UINT32 udwRecordID,
                                                           OvraFileInfo *pstVehImage)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstVehImage)},
                      [&](CVudAdaice &dev) { return dev.getVehSnapImage(udwRecordID, pstVehImage); }, kFailedUser);
}

KV_RECORD_EXPORT(KORVAL_PARK_GetShiftInfo, ShiftInfo *, pstShiftInfo, getShiftInfo, kFailedUser)
KV_PLAIN_EXPORT(KORVAL_PARK_SetShift, setShift, kFailedUser)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_ManCmpEntrExitData(LPVOID lpUserID, SnapRecordID *pstSnapRecordID,
                                                              MatchInfo *pstMatchInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSnapRecordID), KV_ARG(pstMatchInfo)},
                      [&](CVudAdaice &dev) { return dev.manCmpEntrExitData(pstSnapRecordID, pstMatchInfo); },
                      kFailedUser);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_IssueGateInfo(LPVOID lpUserID, UINT32 udwLaneID, UINT32 udwCommand)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                      [&](CVudAdaice &dev) { return dev.issueGateInfo(udwLaneID, udwCommand); }, kFailedUser);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_CalculateAmount(LPVOID lpUserID, UINT32 udwVehicleType,
                                                           INT64 sdwParkingTime, UINT32 *pudwAmount)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwAmount)},
                      [&](CVudAdaice &dev) { return dev.calculateAmount(udwVehicleType, sdwParkingTime, pudwAmount); },
                      kFailedUser);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_ModifyChgInfo(LPVOID lpUserID, UINT32 udwRecordID, ChgInfo *pstChgInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstChgInfo)},
                      [&](CVudAdaice &dev) { return dev.modifyChgInfo(udwRecordID, pstChgInfo); }, kFailedUser);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_IssuePayOrder(LPVOID lpUserID, PayOrder *pstPayOrder, PayOrderCost *pstCost)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPayOrder), KV_ARG(pstCost)},
                      [&](CVudAdaice &dev) { return dev.issuePayOrder(pstPayOrder, pstCost); }, kFailedLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetAbnPayAmount(LPVOID lpUserID, AbnPayInfo *pstAbnPayInfo, UINT32 *pudwAmount)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstAbnPayInfo), KV_ARG(pudwAmount)},
                      [&](CVudAdaice &dev) { return dev.getAbnPayAmount(pstAbnPayInfo, pudwAmount); });
}

// ------------------------------------------------------------------ box-dome linkage, working status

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
