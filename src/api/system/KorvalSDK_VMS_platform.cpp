// Platform exports, one row each: record labels, alarm logs, views and view
// plans, e-maps, sequence group windows and wall sequence plans, decoder
// scheme resources, emergency bells, capabilities, alarm levels, the
// master/slave state, record locks, time templates and holidays, wall alarm
// tasks. A row names the export's parameters, the pointers refused when
// null (with their texts), the device operation, the failure text and, for
// a FindNext, the bytes one record hands over.
#include <cstdint>
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/core/export_rows.h"
#include "src/ovra/system/system_OVRA.h"
#include "src/ovra/system/unfiled_chn_records.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailCodeUser = "Fail, retcode : %d, userID : %p";
constexpr const char *kFailCodeUserTight = "Fail, retcode: %d, userID : %p";
constexpr const char *kFailCodeUserComma = "Fail, retcode : %d ,userID : %p";
constexpr const char *kFailLowerUser = "fail, retcode : %d, userID : %p";
constexpr const char *kFailLowerUserComma = "fail, retcode : %d ,userID : %p";
constexpr const char *kFailedUser = "Failed, retcode: %d, userID: %p";
constexpr const char *kFailedLpUser = "Failed, retcode: %d, lpUserID: %p";
constexpr const char *kFailFind = "Fail, retcode : %d, UserID : %p";
constexpr const char *kSucceedFind = "Succeed, find handle : %p";
constexpr const char *kNullPointList = "null point, userID : %p";

// The record-label texts print the user handle as a number; its low 32 bits
// are what such a text can show.
#define KV_ROW_CODE_NUM static_cast<int>(udwResult), static_cast<int>(reinterpret_cast<intptr_t>(lpUserID))

// A Find's texts: the list that could not be made, the failed operation
// (code, user handle), the success record (null: none) and, when the export
// has one of its own, the text of an unknown user handle.
FindTexts findTexts(const char *pszNullList, const char *pszFail, const char *pszSucceed,
                    const char *pszNotFound = nullptr)
{
    FindTexts texts;
    texts.pszNullList = pszNullList;
    texts.pszFail = pszFail;
    texts.pszSucceed = pszSucceed;
    texts.pszNotFound = pszNotFound;
    return texts;
}

constexpr FindFamily kEnd205 = kFamilyEnd205;

uint32_t uploadEMapPicUtf8(const ExportSite &site, CVudAdaice &dev, const char *pszFilePath, uint32_t udwPicID)
{
    char szPath[kLocalPathSize];
    uint32_t udwRet = localPathArg(site, pszFilePath, "pszFilePath", szPath);
    return udwRet != 0 ? udwRet : dev.uploadEMapPic(szPath, udwPicID);
}

uint32_t downloadEMapPicUtf8(const ExportSite &site, CVudAdaice &dev, const char *pcServerPath,
                             const char *pcLocalPath)
{
    char szLocal[kLocalPathSize];
    char szServer[kLocalPathSize];
    uint32_t udwRet = localPathArg(site, pcLocalPath, "pcLocalPath", szLocal);
    if (udwRet == 0) {
        udwRet = localPathArg(site, pcServerPath, "pcServerPath", szServer);
    }
    return udwRet != 0 ? udwRet : dev.downloadEMapPic(szServer, szLocal);
}

// The front capability text into the caller's buffer. Too small a buffer
// keeps the text and writes back the size it needs.
uint32_t takeCapabilityText(const ExportSite &site, CSystemCapbilityQryList &list, CapabilityInfo &caller)
{
    OvraSystemCapEntry &stEntry = list.front();
    if (caller.udwSize < stEntry.udwSize) {
        logAt(site, LOG_LEVEL_WAR, "memory net enought, pstCapabilityInfo->udwSize: %u, stCapbilityInfo.udwSize: %u",
              caller.udwSize, stEntry.udwSize);
        caller.udwSize = stEntry.udwSize;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    if (stEntry.pszData != nullptr && caller.pcData != nullptr && stEntry.udwSize > 0) {
        // The text and NULs to the end of its size, terminated inside it.
        const size_t udwLen = strnlen(stEntry.pszData, stEntry.udwSize - 1);
        std::memcpy(caller.pcData, stEntry.pszData, udwLen);
        std::memset(caller.pcData + udwLen, 0, stEntry.udwSize - udwLen);
    }
    KV_DELETE_ARRAY(stEntry.pszData);
    list.popFront();
    return 0;
}

}  // namespace

#define KV_HANDLE KV_ARG(lpFindHandle)

// ---------------------------------------------------------------- record labels

KV_DEVICE_ROW(KORVAL_AddRecordLabel, (LPVOID lpUserID, UINT32 udwPosition, RecordLabel *pstRecordLabel),
              (KV_ARG(lpUserID), KV_ARG(pstRecordLabel)), addRecordLabel(udwPosition, pstRecordLabel),
              "Failed, retcode: %d, userID: %d", KV_ROW_CODE_NUM)
KV_DEVICE_ROW(KORVAL_ModifyRecordLabel, (LPVOID lpUserID, UINT32 udwPosition, RecordLabel *pstRecordLabel),
              (KV_ARG(lpUserID), KV_ARG(pstRecordLabel)), modifyRecordLabel(udwPosition, pstRecordLabel),
              "Failed, retcode: %d, userID: %d", KV_ROW_CODE_NUM)
KV_RECORD_ROW(KORVAL_DeleteRecordLabel, LabelBaseList *, pstLabelBaseList, deleteRecordLabel,
              "Failed, retcode: %d, userID: %d", KV_ROW_CODE_NUM)
KV_FIND_ROW(KORVAL_FindRecordLabelList, (LPVOID lpUserID, LabelFindData *pstLabelFindData),
            (KV_ARG(lpUserID), KV_ARG(pstLabelFindData)), CRecordLabelQryList,
            dev.getRecordLabelList(pstLabelFindData, &list), findTexts(kNullPointList, kFailedLpUser, nullptr))
KV_FIND_NEXT_ROW(KORVAL_FindNextRecordLabel, RecordLabel, pstRecordLabel, 816, CRecordLabelQryList, kEnd205,
                 KV_ARG_TEXT(lpFindHandle, " param, lpFindHandle : %p"))
KV_FIND_CLOSE_ROW(KORVAL_FindCloseRecordLable, kSucceedFind)

// ---------------------------------------------------------------- alarm logs

KV_FIND_ROW(KORVAL_FindAlarmLogList, (LPVOID lpUserID, AlarmLogFindCond *pstFindCond, UINT32 *pdwTotalRealRow),
            (KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pdwTotalRealRow)), CAlarmLogQryList,
            dev.getAlarmLogList(pstFindCond, &list, pdwTotalRealRow),
            findTexts("pAlarmLogQryList null point, userID : %p", kFailFind, kSucceedFind))
KV_FIND_ROW(KORVAL_FindAlarmLogList_V30, (LPVOID lpUserID, AlarmLogFindCondV30 *pstFindCond),
            (KV_ARG(lpUserID), KV_ARG(pstFindCond)), CAlarmLogQryList, dev.getAlarmLogList_V30(pstFindCond, &list),
            findTexts("pAlarmLogQryList null point, userID : %p", kFailFind, kSucceedFind))
KV_FIND_NEXT_ROW(KORVAL_FindNextAlarmLog, AlarmLogInfo, pstAlarmLogInfo, 1736, CAlarmLogQryList, kEnd205, KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseAlarmLog, kSucceedFind)
KV_RECORD_ROW(KORVAL_CheckAlarmLogs, AlarmCheckedList *, pstAlarmCheckedList, checkAlarmLog,
              "Fail, retcode : %d, UserID : %p", KV_ROW_CODE)

// ---------------------------------------------------------------- views

KV_FIND_ROW(KORVAL_FindViewList, (LPVOID lpUserID), (KV_ARG(lpUserID)), CViewQryList, dev.getViewList(&list),
            findTexts("pViewQryList null point, userID : %p", kFailFind, kSucceedFind))
KV_FIND_NEXT_ROW(KORVAL_FindNextView, PlanInfo, pstPlanInfo, 908, CViewQryList, kEnd205, KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseView, kSucceedFind)
KV_DEVICE_ROW(KORVAL_AddView, (LPVOID lpUserID, PlanDetailInfo *pstPlanDetailInfo, UINT32 *pdwPlanID),
              (KV_ARG(lpUserID), KV_ARG(pstPlanDetailInfo), KV_ARG(pdwPlanID)),
              addView(pstPlanDetailInfo, pdwPlanID), kFailCodeUserTight, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_ModifyView, PlanDetailInfo *, pstPlanDetailInfo, modifyView, kFailCodeUserTight, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_DeleteViewList, ViewIDList *, pstPlanIDList, deleteView, kFailCodeUser, KV_ROW_CODE)
KV_FIND_ROW(KORVAL_FindViewResList, (LPVOID lpUserID, INT32 dwViewID), (KV_ARG(lpUserID)), CViewResQryList,
            dev.getViewResList(dwViewID, &list),
            findTexts("pViewResQryList null point, userID : %p", kFailFind, kSucceedFind))
KV_FIND_NEXT_ROW(KORVAL_FindNextViewRes, ViewResInfo, pstViewResInfo, 20, CViewResQryList, kEnd205, KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseViewRes, kSucceedFind)

// ---------------------------------------------------------------- view plans

KV_DEVICE_ROW(KORVAL_SetViewPlanOperate, (LPVOID lpUserID, UINT32 udwViewPlanID, UINT32 udwOperation),
              (KV_ARG(lpUserID)), setViewPlanOperate(udwViewPlanID, udwOperation), kFailCodeUser, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_GetViewPlan, (LPVOID lpUserID, UINT32 udwViewPlanID, ViewPlanScenesInfo *pstScenesInfo),
              (KV_ARG(lpUserID), KV_ARG(pstScenesInfo)), getViewPlan(udwViewPlanID, pstScenesInfo), kFailCodeUser,
              KV_ROW_CODE)
// The new plan's ID is written through pudwViewPlanID: a null one is refused.
KV_DEVICE_ROW(KORVAL_AddViewPlan, (LPVOID lpUserID, ViewPlanScenesInfo *pstScenesInfo, UINT32 *pudwViewPlanID),
              (KV_ARG(lpUserID), KV_ARG(pstScenesInfo), KV_ARG(pudwViewPlanID)),
              addViewPlan(pstScenesInfo, pudwViewPlanID), kFailCodeUser, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_ModifyViewPlan, (LPVOID lpUserID, UINT32 udwViewPlanID, ViewPlanScenesInfo *pstScenesInfo),
              (KV_ARG(lpUserID), KV_ARG(pstScenesInfo)), modifyViewPlan(udwViewPlanID, pstScenesInfo),
              kFailCodeUser, KV_ROW_CODE)
KV_VALUE_ROW(KORVAL_DeleteViewPlan, udwViewPlanID, deleteViewPlan, kFailCodeUser, KV_ROW_CODE)
KV_FIND_ROW(KORVAL_FindViewPlanList, (LPVOID lpUserID, UINT32 *pudwScenesPlansNum),
            (KV_ARG(lpUserID), KV_ARG(pudwScenesPlansNum)), CZRViewPlansInfoQryList,
            dev.getViewPlanList(pudwScenesPlansNum, &list), findTexts(kNullPointList, kFailFind, kSucceedFind))
KV_FIND_NEXT_ROW(KORVAL_FindNextViewPlan, ViewPlanInfo, pstViewPlanInfo, 156696, CZRViewPlansInfoQryList, kEnd205,
                 KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseViewPlanList, kSucceedFind)

// ---------------------------------------------------------------- e-maps

KV_RECORD_ROW(KORVAL_SetEMapBasicInfo, MapConfigInfo *, pstMapConfigInfo, setEMapBasicInfo, kFailCodeUser,
              KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_GetEMapBasicInfo, MapConfigInfo *, pstMapConfigInfo, getEMapBasicInfo, kFailCodeUser,
              KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_AddEMapPic, PicInfo *, pstPicInfo, addEMapPic, kFailLowerUser, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_DeleteEMapPic, PicIDList *, pstPicIDList, deleteEMapPic, kFailCodeUser, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_GetEMapPicDetailInfo, (LPVOID lpUserID, INT32 dwPicID, PicInfo *pstPicInfo),
              (KV_ARG(lpUserID), KV_ARG(pstPicInfo)), getEMapPicDetailInfo(dwPicID, pstPicInfo),
              "fail, pic ID : %d, retcode : %d ,userID :%p", dwPicID, static_cast<int>(udwResult), lpUserID)
KV_FIND_ROW(KORVAL_FindEMapPicList, (LPVOID lpUserID), (KV_ARG(lpUserID)), CEMapPicQryList,
            dev.findEMapPicList(&list), findTexts("pEMapPicQryList null point, userID : %p", kFailFind, kSucceedFind))
KV_FIND_NEXT_ROW(KORVAL_FindNextEMapPic, PicInfo, pstPicInfo, 400, CEMapPicQryList, kEnd205, KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseEMapPic, kSucceedFind)
// The paths are converted after the device is found, as the device takes them.
KV_DEVICE_ROW_AT(KORVAL_UploadEMapPic, (LPVOID lpUserID, const CHAR *pszFilePath, UINT32 udwPicID),
                 (KV_ARG(lpUserID), KV_ARG(pszFilePath)), uploadEMapPicUtf8(KV_SITE, dev, pszFilePath, udwPicID),
                 LOG_LEVEL_ERR, kNoDeviceFmt, kFailLowerUserComma, KV_ROW_CODE)
KV_DEVICE_ROW_AT(KORVAL_DownloadEMapPic, (LPVOID lpUserID, const CHAR *pcServerPath, const CHAR *pcLocalPath),
                 (KV_ARG(lpUserID), KV_ARG(pcServerPath), KV_ARG(pcLocalPath)),
                 downloadEMapPicUtf8(KV_SITE, dev, pcServerPath, pcLocalPath), LOG_LEVEL_ERR, kNoDeviceFmt,
                 kFailLowerUserComma, KV_ROW_CODE)

KV_DEVICE_ROW(KORVAL_AddEMapMarker, (LPVOID lpUserID, MarkersInfo *pstMarkersInfo, UINT32 *pdwMarkerID),
              (KV_ARG(lpUserID), KV_ARG(pstMarkersInfo), KV_ARG(pdwMarkerID)),
              addEMapMarker(pstMarkersInfo, pdwMarkerID), kFailLowerUser, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_ModifyEMapMarker, MarkersInfo *, pstMarkersInfo, modifyEMapMarker, kFailLowerUser, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_DeleteEMapMarker, MarkerIDList *, pstMarkerIDList, deleteEMapMarker, kFailLowerUser,
              KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_GetEMapMarkerDetailInfo, (LPVOID lpUserID, UINT32 udwMarkerID, MarkersInfo *pstMarkersInfo),
              (KV_ARG(lpUserID), KV_ARG(pstMarkersInfo)), getEMapMarkerDetailInfo(udwMarkerID, pstMarkersInfo),
              "fail, hot pot ID : %d, retcode : %d, userID : %p", static_cast<int>(udwMarkerID),
              static_cast<int>(udwResult), lpUserID)
KV_FIND_ROW(KORVAL_FindEMapMarkerList, (LPVOID lpUserID, INT32 dwMarkerType), (KV_ARG(lpUserID)), CEMapMarkerQryList,
            dev.findEMapMarkerList(dwMarkerType, &list),
            findTexts("pEMapMarkerQryList null point, userID : %p", kFailLowerUser, nullptr))
KV_FIND_NEXT_ROW(KORVAL_FindNextEMapMarker, MarkersInfo, pstMarkersInfo, 168, CEMapMarkerQryList, kEnd205,
                 KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseEMapMarker, "succeed, find handle : %p")

// ---------------------------------------------------------------- sequence groups, wall sequence plans

KV_DEVICE_ROW(KORVAL_GetGroupSeqInfo,
              (LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwGroupWindowID, GroupSeqInfo *pstGroupSeqInfo),
              (KV_ARG(lpUserID), KV_ARG(pstGroupSeqInfo)),
              getGroupSeqInfo(udwTVWallID, udwGroupWindowID, pstGroupSeqInfo), kFailCodeUser, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_SetGroupSeqStatus,
              (LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwGroupWindowID, UINT32 udwStatus), (KV_ARG(lpUserID)),
              setGroupSeqStatus(udwTVWallID, udwGroupWindowID, udwStatus), kFailCodeUser, KV_ROW_CODE)

KV_DEVICE_ROW(KORVAL_ZR_SetSequencePlanOperate,
              (LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwScenesPlanID, UINT32 udwOperation), (KV_ARG(lpUserID)),
              setSeqPlanOperate(udwTVWallID, udwScenesPlanID, udwOperation), kFailCodeUser, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_ZR_GetSequencePlan,
              (LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwScenesPlanID, ZRSequencePlanInfo *pstScenesInfo),
              (KV_ARG(lpUserID), KV_ARG(pstScenesInfo)), getSequencePlan(udwTVWallID, udwScenesPlanID, pstScenesInfo),
              kFailCodeUser, KV_ROW_CODE)
KV_DEVICE_ROW_AT(KORVAL_ZR_AddSequencePlan,
                 (LPVOID lpUserID, UINT32 udwTVWallID, ZRSequencePlanInfo *pstScenesInfo, UINT32 *pudwScenesPlanID,
                  UINT32 *pudwLastChange),
                 (KV_ARG(lpUserID), KV_ARG(pstScenesInfo),
                  KV_ARG_TEXT(pudwScenesPlanID, "udwScenesPlanID Invalid param, pudwScenesPlanID : %p"),
                  KV_ARG_TEXT(pudwLastChange, "pudwLastChange Invalid param, pudwLastChange : %p")),
                 dev.addSequencePlan(udwTVWallID, pstScenesInfo, pudwScenesPlanID, pudwLastChange), LOG_LEVEL_ERR,
                 "KORVAL_ZR_AddSequencePlan. Not find the device userID : %p", kFailCodeUser, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_ZR_ModifySequencePlan,
              (LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwScenesPlanID, ZRSequencePlanInfo *pstScenesInfo,
               UINT32 *pudwLastChange),
              (KV_ARG(lpUserID), KV_ARG(pstScenesInfo), KV_ARG(pudwLastChange)),
              modifySequencePlan(udwTVWallID, udwScenesPlanID, pstScenesInfo, pudwLastChange), kFailCodeUser,
              KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_ZR_DeleteSequencePlan,
              (LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwScenesPlanID, UINT32 *pudwLastChange),
              (KV_ARG(lpUserID), KV_ARG(pudwLastChange)),
              deleteSequencePlan(udwTVWallID, udwScenesPlanID, pudwLastChange), kFailCodeUser, KV_ROW_CODE)
KV_FIND_ROW(KORVAL_ZR_FindSequencePlanList, (LPVOID lpUserID, UINT32 udwTVWallID, UINT32 *pudwScenesPlansNum),
            (KV_ARG(lpUserID), KV_ARG(pudwScenesPlansNum)), CZRScenesPlansInfoQryList,
            dev.getSequencePlanList(udwTVWallID, pudwScenesPlansNum, &list),
            findTexts("Find Sequence Plan List null point, userID : %p", kFailFind, kSucceedFind))
KV_FIND_NEXT_ROW(KORVAL_ZR_FindNextSequencePlan, ZRSequencePlanInfo, pstSequencePlanInfo, 156704,
                 CZRScenesPlansInfoQryList, kEnd205, KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_ZR_FindCloseSequencePlanList, kSucceedFind)

// ---------------------------------------------------------------- decoder scheme resources

KV_DEVICE_ROW(KORVAL_AddDCSchemeRes, (LPVOID lpUserID, DCSchemeRes *pstDCSchemeRes, UINT32 *pdwResID),
              (KV_ARG(lpUserID), KV_ARG(pstDCSchemeRes), KV_ARG(pdwResID)), addDCSchemeRes(pstDCSchemeRes, pdwResID),
              kFailCodeUserComma, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_ModifyDCSchemeRes, DCSchemeRes *, pstDCSchemeRes, modifyDCSchemeRes, kFailCodeUserComma,
              KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_DeleteDCSchemeRes, ResIDList *, pstResIDList, deleteDCSchemeRes, kFailCodeUserComma,
              KV_ROW_CODE)
KV_DEVICE_ROW_AT(KORVAL_EnabledDCSchemeRes, (LPVOID lpUserID, UINT32 bEnable, ResIDList *pstResIDList),
                 (KV_ARG(lpUserID), KV_ARG(pstResIDList)), dev.enabledDCSchemeRes(bEnable, pstResIDList),
                 LOG_LEVEL_INF, kNoDeviceFmt, kFailCodeUserComma, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_GetDCSchemeResDetailInfo, (LPVOID lpUserID, INT32 dwResID, DCSchemeResInfo *pstDCSchemeResInfo),
              (KV_ARG(lpUserID), KV_ARG(pstDCSchemeResInfo)), getDCSchemeResDetailInfo(dwResID, pstDCSchemeResInfo),
              "Fail, retcode : %d, resID : %d, userID : %p", static_cast<int>(udwResult), dwResID, lpUserID)
KV_FIND_ROW(KORVAL_FindDCSchemeResList, (LPVOID lpUserID), (KV_ARG(lpUserID)), CDCSchemeResQryList,
            dev.getDCSchemeResList(&list),
            findTexts("pDCSchemeResQryList null point, userID : %p", kFailFind, kSucceedFind))
KV_FIND_NEXT_ROW(KORVAL_FindNextDCSchemeRes, SchemeResInfo, pstSchemeResInfo, 780, CDCSchemeResQryList, kEnd205,
                 KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseDCSchemeRes, kSucceedFind)

// ---------------------------------------------------------------- emergency bells

KV_DEVICE_ROW(KORVAL_GetEmergencyBellList, (LPVOID lpUserID, INT32 dwBellType, EmergencyBellList *pstEmergencyBellList),
              (KV_ARG(lpUserID), KV_ARG(pstEmergencyBellList)),
              getEmergencyBellList(static_cast<uint32_t>(dwBellType), pstEmergencyBellList), kFailedUser, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_SetEmergencyBellInfo,
              (LPVOID lpUserID, INT32 dwBellID, INT32 dwBellType, EmergencyBellInfo *pstEmergencyBellInfo),
              (KV_ARG(lpUserID), KV_ARG(pstEmergencyBellInfo)),
              setEmergencyBellInfo(static_cast<uint32_t>(dwBellID), static_cast<uint32_t>(dwBellType),
                                   pstEmergencyBellInfo),
              kFailedUser, KV_ROW_CODE)

// ---------------------------------------------------------------- capabilities

KV_DEVICE_ROW(KORVAL_GetVideoDetailCapbilityInfo,
              (LPVOID lpUserID, INT32 dwChannelID, VideoCapabilityInfo *pstVideoCapabilityInfo),
              (KV_ARG(lpUserID), KV_ARG(pstVideoCapabilityInfo)),
              getVideoDetailCap(static_cast<uint32_t>(dwChannelID), pstVideoCapabilityInfo),
              "Get channel detail info fail, retcode : %d, dwChannelID : %d, userID : %p",
              static_cast<int>(udwResult), dwChannelID, lpUserID)
KV_FIND_ROW(KORVAL_FindVideoDetailCapbilityList, (LPVOID lpUserID),
            (KV_ARG_TEXT(lpUserID, "KORVAL_FindVideoDetailCapbilityList. Invalid param, lpUserID : %p")),
            CVideoCapbilityQryList, dev.getVideoDetailCapList(&list),
            findTexts(kNullPointList, kFailedLpUser, nullptr,
                      "KORVAL_FindVideoDetailCapbilityList. Not find the device userID : %p"))
KV_FIND_NEXT_ROW(KORVAL_FindNextVideoDetailCapbility, VideoCapabilityInfo, pstVideoCapabilityInfo, 796,
                 CVideoCapbilityQryList, kEnd205, KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseVideoDetailCapbility, kSucceedFind)
KV_RECORD_ROW(KORVAL_GetDevCapbilityInfo, DevCapabilityInfo *, pstDevCapabilityInfo, getDevCap,
              "Get channel detail info fail, retcode : %d, DevID : %d, userID : %p", static_cast<int>(udwResult),
              static_cast<int>(pstDevCapabilityInfo->udwID), lpUserID)
KV_FIND_ROW(KORVAL_FindDevCapbilityList, (LPVOID lpUserID), (KV_ARG(lpUserID)), CDevCapbilityQryList,
            dev.getDevCapList(&list), findTexts(kNullPointList, kFailedLpUser, nullptr))
KV_FIND_NEXT_ROW(KORVAL_FindNextDevCapbility, DevCapabilityInfo, pstDevCapabilityInfo, 528, CDevCapbilityQryList,
                 kEnd205, KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseDevCapbility, kSucceedFind)
KV_FIND_ROW(KORVAL_FindSystemCapbility, (LPVOID lpUserID, UINT32 udwServerID, UINT32 *pudwSize),
            (KV_ARG(lpUserID), KV_ARG(pudwSize)), CSystemCapbilityQryList,
            dev.getSystemCap(udwServerID, &list, pudwSize), findTexts(kNullPointList, kFailedLpUser, nullptr))
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindSystemCapbilityInfo(LPVOID lpFindHandle, CapabilityInfo *pstCapabilityInfo)
{
    const ExportSite site = KV_SITE;
    return findNextWith<CSystemCapbilityQryList>(
        site, lpFindHandle, {KV_HANDLE, KV_ARG(pstCapabilityInfo)}, kEnd205, pstCapabilityInfo,
        [&site](CSystemCapbilityQryList &list, CapabilityInfo &caller) { return takeCapabilityText(site, list, caller); });
}
KV_FIND_CLOSE_ROW(KORVAL_FindCloseSystemCapbility, kSucceedFind)

// ---------------------------------------------------------------- alarm levels, master/slave state

KV_RECORD_ROW(KORVAL_SetAlarmLevel, AlarmLevelInfoList *, pstAlarmLevelInfoList, setAlarmLevel, kFailedUser,
              KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_GetMasterSlaveConfig, MasterSlaveState *, pstMasterSlaveState, getMasterSlaveCfg,
              kFailCodeUser, KV_ROW_CODE)

// ---------------------------------------------------------------- record locks

KV_DEVICE_ROW(KORVAL_CreateRecordLock,
              (LPVOID lpUserID, INT32 dwChannelID, UINT32 udwPosition, RecordSectionInfo *pstRecordSectionInfo,
               LockIdList *pstLockIdList),
              (KV_ARG(lpUserID), KV_ARG(pstRecordSectionInfo), KV_ARG(pstLockIdList)),
              createRecordLock(dwChannelID, udwPosition, pstRecordSectionInfo, pstLockIdList), kFailedUser,
              KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_DeleteRecordLock,
              (LPVOID lpUserID, INT32 dwChannelID, LockIdInfo *pstLockIdInfo, UINT32 udwPosition),
              (KV_ARG(lpUserID), KV_ARG(pstLockIdInfo)), deleteRecordLock(dwChannelID, pstLockIdInfo, udwPosition),
              kFailedUser, KV_ROW_CODE)
KV_FIND_ROW(KORVAL_FindRecordLockList, (LPVOID lpUserID, RecordLockQryInfo *pstRecordLockQryInfo),
            (KV_ARG(lpUserID), KV_ARG(pstRecordLockQryInfo)), CRecordLockInfoList,
            dev.getRecordLockList(pstRecordLockQryInfo, &list), findTexts(kNullPointList, kFailedLpUser, nullptr))
KV_FIND_NEXT_ROW(KORVAL_FindNextRecordLockInfo, RecordLockInfo, pstRecordLockInfo, 928, CRecordLockInfoList,
                 kEnd205, KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseRecordLockList, kSucceedFind)

// ---------------------------------------------------------------- time templates and holidays

KV_DEVICE_ROW(KORVAL_GetTimeTemplateList, (LPVOID lpUserID, INT32 dwTemplateType, TemplateList *pstTemplateList),
              (KV_ARG(lpUserID), KV_ARG(pstTemplateList)), getTimeTemplateList(dwTemplateType, pstTemplateList),
              "Fail, retcode: %d, tamplate type : %d, userID : %p", static_cast<int>(udwResult), dwTemplateType,
              lpUserID)
KV_DEVICE_ROW_AT(KORVAL_GetTimeTemplateInfo,
                 (LPVOID lpUserID, INT32 dwTemplateID, TimeTemplateInfo *pstTimeTemplateInfo),
                 (KV_ARG(lpUserID), KV_ARG(pstTimeTemplateInfo)),
                 dev.getTimeTemplateInfo(dwTemplateID, pstTimeTemplateInfo), LOG_LEVEL_ERR, "Not find the device",
                 "Failed: retcode: %d", static_cast<int>(udwResult))
KV_DEVICE_ROW_AT(KORVAL_GetHolidayInfoList, (LPVOID lpUserID, HolidayInfoList *pstHolidayInfoList),
                 (KV_ARG(lpUserID), KV_ARG(pstHolidayInfoList)), dev.getHolidayInfoList(pstHolidayInfoList),
                 LOG_LEVEL_ERR, "Not  find the device", "Failed, retcode: %d", static_cast<int>(udwResult))

// ---------------------------------------------------------------- alarm tasks of a video wall

KV_FIND_ROW(KORVAL_FindAlarmTaskList, (LPVOID lpUserID, INT32 dwTVWallID), (KV_ARG(lpUserID)), CAlarmTaskQryList,
            dev.getAlarmTaskList(dwTVWallID, &list), findTexts(kNullPointList, kFailedLpUser, nullptr))
KV_FIND_NEXT_ROW(KORVAL_FindNextAlarmTask, ZRAlarmTask, pstAlarmTask, 1036, CAlarmTaskQryList, kEnd205, KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseAlarmTaskList, kSucceedFind)
KV_DEVICE_ROW(KORVAL_GetAlarmTaskDetailInfo,
              (LPVOID lpUserID, INT32 dwTVWallID, INT32 dwTaskID, ZRAlarmTaskInfo *pstAlarmTaskInfo),
              (KV_ARG(lpUserID), KV_ARG(pstAlarmTaskInfo)),
              getAlarmTaskDetailInfo(dwTVWallID, dwTaskID, pstAlarmTaskInfo), kFailCodeUserComma, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_AddAlarmTask, (LPVOID lpUserID, ZRAlarmTaskInfo *pstAlarmTaskInfo, UINT32 *pdwTaskID),
              (KV_ARG(lpUserID), KV_ARG(pstAlarmTaskInfo), KV_ARG(pdwTaskID)),
              addAlarmTask(pstAlarmTaskInfo, pdwTaskID), kFailCodeUserComma, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_ModifyAlarmTask, ZRAlarmTaskInfo *, pstAlarmTaskInfo, modifyAlarmTask, kFailCodeUserComma,
              KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_DeleteAlarmTask, ZRIDResultList *, pstPlanIDList, deleteAlarmTask, kFailCodeUserComma,
              KV_ROW_CODE)
