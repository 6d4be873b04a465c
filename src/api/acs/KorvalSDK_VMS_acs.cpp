// Platform exports: access control (person permissions, permission groups,
// blacklists, attendance and visit logs, attendance records, door details,
// permission status, smart locks, the capture setting).
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedFmt = "Failed, retcode: %d, userID: %p";
constexpr const char *kFailedLowerFmt = "failed, retcode: %d, userID: %p";
constexpr const char *kFindFailedFmt = "Failed, retcode: %d, lpUserID: %p";

FindTexts acsFindTexts()
{
    FindTexts texts;
    texts.pszFail = kFindFailedFmt;
    texts.pszSucceed = nullptr;
    return texts;
}

// The exports that answer an unknown user handle as an invalid parameter:
// pszNotFound is logged with the handle, or with the device the look-up
// found (none) when bLogDevice is set.
template <typename Op>
BOOL deviceCallUnknownIsParam(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, Op &&op,
                              const char *pszFailFormat, const char *pszNotFound, bool bLogDevice)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return FALSE;
    }
    CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpUserID);
    if (pDevice == nullptr) {
        logAt(site, LOG_LEVEL_ERR, pszNotFound, bLogDevice ? static_cast<void *>(pDevice) : lpUserID);
        storeLastError(KORVAL_E_INVALID_PARAM);
        return FALSE;
    }
    uint32_t udwResult = op(*pDevice);
    releaseObject(pDevice);
    return finishCall(site, udwResult, pszFailFormat, lpUserID);
}

uint32_t entriesOf(int32_t dwNum)
{
    return dwNum < 0 ? 0u : static_cast<uint32_t>(dwNum);
}

// The front group into the caller's record. The caller's counts are the
// capacities of its own lists (a null list takes no entries): too small a
// capacity writes the needed counts back, answers 130 and keeps the group.
uint32_t takeGroup(const ExportSite &site, CACSPermissionGroupList &list, PermissionGroupInfo &stCaller)
{
    PermissionGroupInfo &stStored = list.front();
    const uint32_t udwPersons = entriesOf(stStored.dwPersonNum);
    const uint32_t udwDoors = entriesOf(stStored.dwDoorNum);
    if ((stCaller.pstPersonList != nullptr && entriesOf(stCaller.dwPersonNum) < udwPersons) ||
        (stCaller.pstDoorList != nullptr && entriesOf(stCaller.dwDoorNum) < udwDoors)) {
        logAt(site, LOG_LEVEL_ERR, "Need more memory, PersonNum : %u, DoorNum : %u", udwPersons, udwDoors);
        stCaller.dwPersonNum = static_cast<int32_t>(udwPersons);
        stCaller.dwDoorNum = static_cast<int32_t>(udwDoors);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    stCaller.udwPermissionID = stStored.udwPermissionID;
    std::memcpy(stCaller.szPermissionName, stStored.szPermissionName, sizeof(stCaller.szPermissionName));
    stCaller.udwPermissionType = stStored.udwPermissionType;
    stCaller.dwPersonNum = static_cast<int32_t>(udwPersons);
    stCaller.udwTemplateID = stStored.udwTemplateID;
    stCaller.stTimeSection = stStored.stTimeSection;
    stCaller.dwDoorNum = static_cast<int32_t>(udwDoors);
    if (stCaller.pstDoorList != nullptr && stStored.pstDoorList != nullptr) {
        std::memcpy(stCaller.pstDoorList, stStored.pstDoorList, sizeof(BatchResultInfo) * udwDoors);
    }
    if (stCaller.pstPersonList != nullptr && stStored.pstPersonList != nullptr) {
        std::memcpy(stCaller.pstPersonList, stStored.pstPersonList, sizeof(BatchResultInfo) * udwPersons);
    }
    releasePermissionGroup(stStored);
    list.popFront();
    return 0;
}

bool imageFits(const ACSPersonImageInfo &stCaller, const ACSPersonImageInfo &stStored)
{
    return stCaller.pucData == nullptr || stCaller.udwSize >= stStored.udwSize;
}

void copyImage(ACSPersonImageInfo &stCaller, BYTE *pucBuffer, const ACSPersonImageInfo &stStored)
{
    if (pucBuffer != nullptr && stStored.pucData != nullptr && stStored.udwSize != 0) {
        std::memcpy(pucBuffer, stStored.pucData, stStored.udwSize);
    }
    stCaller.pucData = pucBuffer;
}

// The front log into the caller's record, its pictures into the caller's
// buffers, whose capacities the picture sizes give on entry (a null buffer
// takes no picture): too small a capacity writes the needed sizes back,
// answers 130 and keeps the log.
uint32_t takeAttendanceLog(const ExportSite &site, CACSAttendanceLogInfoQryList &list, ACSAttendanceLogInfo &stCaller)
{
    ACSAttendanceLogInfo &stStored = list.front();
    if (!imageFits(stCaller.stPersonImage, stStored.stPersonImage) ||
        !imageFits(stCaller.stSnapshotImage, stStored.stSnapshotImage)) {
        logAt(site, LOG_LEVEL_ERR, "Need more memory, PersonImage : %u, SnapshotImage : %u",
              stStored.stPersonImage.udwSize, stStored.stSnapshotImage.udwSize);
        stCaller.stPersonImage.udwSize = stStored.stPersonImage.udwSize;
        stCaller.stSnapshotImage.udwSize = stStored.stSnapshotImage.udwSize;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    BYTE *pucPerson = stCaller.stPersonImage.pucData;
    BYTE *pucSnapshot = stCaller.stSnapshotImage.pucData;
    std::memcpy(&stCaller, &stStored, sizeof(stCaller));
    copyImage(stCaller.stPersonImage, pucPerson, stStored.stPersonImage);
    copyImage(stCaller.stSnapshotImage, pucSnapshot, stStored.stSnapshotImage);
    releaseAttendanceLog(stStored);
    list.popFront();
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- person permissions

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetACSPersonPermission(LPVOID lpUserID, UINT32 udwPersonID,
                                                             ACSPermissionInfo *pstPermissionInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPermissionInfo)},
        [&](CVudAdaice &dev) { return dev.getACSPersonPermission(udwPersonID, pstPermissionInfo); }, kFailedFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetACSPersonPermission(LPVOID lpUserID, UINT32 udwPersonID,
                                                             ACSPermissionInfo *pstPermissionInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPermissionInfo)},
        [&](CVudAdaice &dev) { return dev.setACSPersonPermission(udwPersonID, pstPermissionInfo); }, kFailedFmt);
}

// ---------------------------------------------------------------- permission groups

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddACSPersonPermissionGroup(LPVOID lpUserID,
                                                                  PermissionGroupInfo *pstPermissionGroupInfo,
                                                                  UINT32 *pUdwGroupID)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPermissionGroupInfo), KV_ARG(pUdwGroupID)},
        [&](CVudAdaice &dev) { return dev.addACSPersonPermissionGroup(pstPermissionGroupInfo, pUdwGroupID); },
        kFailedFmt);
}

KV_RECORD_EXPORT(KORVAL_ModifyACSPersonPermissionGroup, PermissionGroupInfo *, pstPermissionGroupInfo,
                 modifyACSPersonPermissionGroup, kFailedFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteACSPersonPermissionGroup(LPVOID lpUserID,
                                                                     BatchCtrlInfo *pstPermissionIDList,
                                                                     PermGroupDelResultList *pstResultList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPermissionIDList)},
        [&](CVudAdaice &dev) { return dev.deleteACSPersonPermissionGroup(pstPermissionIDList, pstResultList); },
        kFailedFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSinglePermGroupInfo(LPVOID lpUserID, UINT32 udwPermGroupID,
                                                             PermissionGroupInfo *pstAcsPerssionInfo)
{
    return deviceCallUnknownIsParam(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstAcsPerssionInfo)},
        [&](CVudAdaice &dev) { return dev.getSinglePermGroupInfo(udwPermGroupID, pstAcsPerssionInfo); }, kFailedFmt,
        "Invalid param, pDevice : %p", true);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSPermissionGroupList(LPVOID lpUserID, QueryCondList *pstQueryCond,
                                                                   ListQueryResult *pstResultInfo)
{
    return findList<CACSPermissionGroupList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryCond), KV_ARG(pstResultInfo)},
        [&](CVudAdaice &dev, CACSPermissionGroupList &list) {
            return dev.getACSPermissionGroupList(&list, pstQueryCond, pstResultInfo);
        },
        acsFindTexts());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSPermissionGroupInfo(LPVOID lpFindHandle,
                                                                     PermissionGroupInfo *pstACSPermissionInfo)
{
    const ExportSite site = KV_SITE;
    return findNextWith<CACSPermissionGroupList>(
        site, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstACSPermissionInfo)},
        QueryFamilyOf<CACSPermissionGroupList>::kFamily, pstACSPermissionInfo,
        [&site](CACSPermissionGroupList &list, PermissionGroupInfo &caller) { return takeGroup(site, list, caller); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSPermissionGroupList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---------------------------------------------------------------- blacklists

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddACSPersonBlackList(LPVOID lpUserID, BlackListInfo *pstBlackListInfo,
                                                            UINT32 *pUdwBlackListID)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstBlackListInfo), KV_ARG(pUdwBlackListID)},
        [&](CVudAdaice &dev) { return dev.addACSPersonBlackList(pstBlackListInfo, pUdwBlackListID); }, kFailedFmt);
}

KV_RECORD_EXPORT(KORVAL_DeleteACSPersonBlackList, BatchCtrlInfo *, pstBlackList, deleteACSPersonBlackList, kFailedFmt)
KV_RECORD_EXPORT(KORVAL_ModifyACSPersonBlackList, BlackListInfo *, pstBlackListInfo, modifyACSPersonBlackList,
                 kFailedFmt)
KV_RECORD_EXPORT(KORVAL_GetACSPersonBlackList, BlackListInfo *, pstBlackListInfo, getACSPersonBlackList, kFailedFmt)

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSPersonBlackList(LPVOID lpUserID, BlackListQueryCond *pstQueryCond,
                                                               ListQueryResult *pstResultInfo)
{
    return findList<CACSPersonBlackListInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryCond), KV_ARG(pstResultInfo)},
        [&](CVudAdaice &dev, CACSPersonBlackListInfoQryList &list) {
            return dev.getACSPersonBlackLists(&list, pstQueryCond, pstResultInfo);
        },
        acsFindTexts());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSPersonBlackListInfo(LPVOID lpFindHandle,
                                                                     BlackListInfo *pstBlackListInfo)
{
    return findNext<CACSPersonBlackListInfoQryList>(KV_SITE, lpFindHandle,
                                                    {KV_ARG(lpFindHandle), KV_ARG(pstBlackListInfo)}, pstBlackListInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSPersonBlackList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---------------------------------------------------------------- logs, attendance records, capture

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSAttendanceLogList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                                 ListQueryResult *pstResultInfo)
{
    return findList<CACSAttendanceLogInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstResultInfo)},
        [&](CVudAdaice &dev, CACSAttendanceLogInfoQryList &list) {
            return dev.getACSAttendanceLogList(pstFindCond, &list, pstResultInfo);
        },
        acsFindTexts());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSAttendanceLog(LPVOID lpFindHandle,
                                                               ACSAttendanceLogInfo *pstACSLogInfo)
{
    const ExportSite site = KV_SITE;
    return findNextWith<CACSAttendanceLogInfoQryList>(
        site, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstACSLogInfo)},
        QueryFamilyOf<CACSAttendanceLogInfoQryList>::kFamily, pstACSLogInfo,
        [&site](CACSAttendanceLogInfoQryList &list, ACSAttendanceLogInfo &caller) {
            return takeAttendanceLog(site, list, caller);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSAttendanceLogList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSVisitLogList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                            ListQueryResult *pstResultInfo)
{
    FindTexts texts = acsFindTexts();
    texts.pszNotFound = "KORVAL_FindACSVisitLogList. Not find the device userID : %p";
    return findList<CACSVisitLogInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstResultInfo)},
        [&](CVudAdaice &dev, CACSVisitLogInfoQryList &list) {
            return dev.getACSVisitLogList(pstFindCond, &list, pstResultInfo);
        },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSVisitLog(LPVOID lpFindHandle, ACSVisitLogInfo *pstACSLogInfo)
{
    return findNext<CACSVisitLogInfoQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstACSLogInfo)},
                                             pstACSLogInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSVisitLog(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAttendanceRecordList(LPVOID lpUserID,
                                                                 SmartQueryCond *pstAttendanceRecordInfo,
                                                                 ListQueryResult *pstBatchOperateBasicInfo)
{
    return findList<CAttendanceRecordQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstAttendanceRecordInfo), KV_ARG(pstBatchOperateBasicInfo)},
        [&](CVudAdaice &dev, CAttendanceRecordQryList &list) {
            return dev.getAttendanceRecordList(pstAttendanceRecordInfo, &list, pstBatchOperateBasicInfo);
        },
        acsFindTexts());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAttendanceRecord(LPVOID lpFindHandle,
                                                               AttendanceRecordInfo *pstAttendanceRecordInfo)
{
    return findNext<CAttendanceRecordQryList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstAttendanceRecordInfo)}, pstAttendanceRecordInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAttendanceRecordList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KV_RECORD_EXPORT(KORVAL_SetPACSCaptureInfo, PACSCaptureInfo *, pstPACSCaptureInfo, setPACSCaptureInfo, kFailedFmt)

// ---------------------------------------------------------------- door details, permission status, locks

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyDoorDetailInfo(LPVOID lpUserID, UINT32 udwDoorID,
                                                           DoorDetailInfo *pstDoorDetailInfo)
{
    return deviceCallUnknownIsParam(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDoorDetailInfo)},
        [&](CVudAdaice &dev) { return dev.modifyDoorDetailInfo(udwDoorID, pstDoorDetailInfo); }, kFailedFmt,
        "Invalid param, lpUserID : %p", false);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDoorDetailInfo(LPVOID lpUserID, UINT32 udwDoorID,
                                                        DoorDetailInfo *pstDoorDetailInfo)
{
    return deviceCallUnknownIsParam(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDoorDetailInfo)},
        [&](CVudAdaice &dev) { return dev.getDoorDetailInfo(udwDoorID, pstDoorDetailInfo); }, kFailedFmt,
        "Invalid param, lpUserID : %p", false);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDoorDetailInfoList(LPVOID lpUserID, UINT32 udwDevID, UINT32 udwOrgID)
{
    return findList<CDoorDetailInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CDoorDetailInfoQryList &list) {
            return dev.getDoorDetailInfoList(udwDevID, udwOrgID, &list);
        },
        acsFindTexts());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDoorDetailInfo(LPVOID lpFindHandle, DoorDetailInfo *pstDoorDetailInfo)
{
    return findNext<CDoorDetailInfoQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstDoorDetailInfo)},
                                            pstDoorDetailInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDoorDetailInfoList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPermStatusList(LPVOID lpUserID, UINT32 udwPermGroupID,
                                                           SmartQueryCond *pstQueryInfo,
                                                           ListQueryResult *pstResultInfo)
{
    return findList<CACSPermissionStatus>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryInfo), KV_ARG(pstResultInfo)},
        [&](CVudAdaice &dev, CACSPermissionStatus &list) {
            return dev.getPermStatusList(udwPermGroupID, pstQueryInfo, pstResultInfo, &list);
        },
        acsFindTexts());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPermStatusInfo(LPVOID lpFindHandle, ACSPermStatus *pstACSPermStatus)
{
    return findNext<CACSPermissionStatus>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstACSPermStatus)},
                                          pstACSPermStatus);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePermStatusList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddDoorLocks(LPVOID lpUserID, UINT32 udwOrgID, LockInfo *pstLockInfo,
                                                   UINT32 *pudwDevID)
{
    return deviceCallUnknownIsParam(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstLockInfo), KV_ARG(pudwDevID)},
        [&](CVudAdaice &dev) { return dev.addDoorLocks(udwOrgID, pstLockInfo, pudwDevID); }, kFailedLowerFmt,
        "Invalid param, lpUserID : %p", false);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_UnboundDoorLocks(LPVOID lpUserID, UINT32 udwOrgID)
{
    return deviceCallUnknownIsParam(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.unboundDoorLocks(udwOrgID); },
        kFailedLowerFmt, "Invalid param, lpUserID : %p", false);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddPersonPermission(LPVOID lpUserID, UINT32 udwPermGroupID,
                                                          ACSAddPersonList *pstACSAddPersonList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstACSAddPersonList)},
        [&](CVudAdaice &dev) { return dev.addPersonPermission(udwPermGroupID, pstACSAddPersonList); }, kFailedFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePersonPermission(LPVOID lpUserID, UINT32 udwPermGroupID,
                                                             IDList *pstPersonDelList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPersonDelList)},
        [&](CVudAdaice &dev) { return dev.deletePersonPermission(udwPermGroupID, pstPersonDelList); }, kFailedFmt);
}
