// The intelligent-analysis exports of pass records: faces, vehicles,
// non-motor vehicles and persons, and the pictures of face and vehicle
// records by ID. FindNext hands a record to the caller's own record, its
// pictures and riders into the caller's buffers as far as they fit.
#include <algorithm>
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/smart/smart_export_frame.h"
#include "src/core/pass_record_tree.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kStructFindFailFmt = "Fail, retcode : %d, UserID : %p";

// A picture into the caller's buffer, whose size field holds its capacity:
// the bytes only when they fit; the size field then reads the picture's
// size either way.
void handOverPicture(const OvraFileInfo &stFrom, OvraFileInfo &stTo, const char *pszShortFmt)
{
    const uint32_t udwRoom = stTo.udwSize;
    if (stTo.pData != nullptr && stFrom.pData != nullptr && udwRoom >= stFrom.udwSize) {
        std::memcpy(stTo.pData, stFrom.pData, stFrom.udwSize);
    } else if (pszShortFmt != nullptr) {
        KLOG_WAR(pszShortFmt, stFrom.udwSize, udwRoom);
    }
    stTo.udwSize = stFrom.udwSize;
}

// Name, size and URL of a picture, and its bytes by the capacity rule
// (bCapacity) or into a buffer of the picture memory (vehicles).
void handOverInline(const OvraFileInfo &stFrom, OvraFileInfo &stTo, bool bCapacity)
{
    copyTextField(stTo.szName, stFrom.szName);
    copyTextField(stTo.szURL, stFrom.szURL);
    if (bCapacity) {
        handOverPicture(stFrom, stTo, nullptr);
        return;
    }
    stTo.udwSize = stFrom.udwSize;
    if (stTo.pData != nullptr && stFrom.pData != nullptr) {
        std::memcpy(stTo.pData, stFrom.pData, stFrom.udwSize);
    }
}

// A panorama: everything but the data, which stays on the device.
void handOverPanorama(const OvraFileInfo &stFrom, OvraFileInfo &stTo)
{
    copyTextField(stTo.szName, stFrom.szName);
    copyTextField(stTo.szURL, stFrom.szURL);
    stTo.udwSize = stFrom.udwSize;
    stTo.udwType = stFrom.udwType;
    stTo.udwLastChange = stFrom.udwLastChange;
}

void handOverMember(const FaceMemberInfo &stFrom, FaceMemberInfo &stTo)
{
    stTo.udwReqSeq = stFrom.udwReqSeq;
    stTo.udwMemberID = stFrom.udwMemberID;
    copyTextField(stTo.szName, stFrom.szName);
    stTo.udwGender = stFrom.udwGender;
    copyTextField(stTo.szBirthday, stFrom.szBirthday);
    // The region block whole, the unused fourth text included.
    std::memcpy(stTo.szNation, stFrom.szNation,
                static_cast<size_t>(reinterpret_cast<const char *>(&stFrom.udwIdentificationType) - stFrom.szNation));
    stTo.udwIdentificationType = stFrom.udwIdentificationType;
    copyTextField(stTo.szIdentificationNumber, stFrom.szIdentificationNumber);
    stTo.udwCustomNum = stFrom.udwCustomNum;
    const uint32_t udwCustoms = std::min<uint32_t>(stFrom.udwCustomNum, KORVAL_MAX_MEMBER_CUSTOM_VALUE);
    for (uint32_t i = 0; i < udwCustoms; ++i) {
        stTo.astCustomValueList[i].udwID = stFrom.astCustomValueList[i].udwID;
        copyTextField(stTo.astCustomValueList[i].szValue, stFrom.astCustomValueList[i].szValue);
        stTo.astCustomValueList[i].udwModelStatus = stFrom.astCustomValueList[i].udwModelStatus;
    }
    stTo.udwDatabaseNum = stFrom.udwDatabaseNum;
    std::memcpy(stTo.audwDatabaseID, stFrom.audwDatabaseID, sizeof(stTo.audwDatabaseID));
    copyTextField(stTo.stMemberImage.szName, stFrom.stMemberImage.szName);
    handOverPicture(stFrom.stMemberImage, stTo.stMemberImage,
                    "Image malloc Not Enough, ImageDecodeSize: %u, "
                    "pstAlarmLogInfo->stCompareInfo.stMemberInfo.stMemberImageInfo.udwSize = %u");
}

void handOverSnapshot(const SnapshotImageInfo &stFrom, SnapshotImageInfo &stTo)
{
    copyTextField(stTo.stBigImage.szName, stFrom.stBigImage.szName);
    copyTextField(stTo.stBigImage.szURL, stFrom.stBigImage.szURL);
    handOverPicture(stFrom.stBigImage, stTo.stBigImage,
                    "Failed, SmallImageDecodeSize: %u, "
                    "pstAlarmLogInfo->stCompareInfo.stSnapshotImage.stBigImage.udwSize = %u");
    copyTextField(stTo.stSmallImage.szName, stFrom.stSmallImage.szName);
    copyTextField(stTo.stSmallImage.szURL, stFrom.stSmallImage.szURL);
    handOverPicture(stFrom.stSmallImage, stTo.stSmallImage,
                    "Failed, SmallImageDecodeSize: %u, "
                    "pstAlarmLogInfo->stCompareInfo.stSnapshotImage.stSmallImage.udwSize = %u");
    stTo.udwLeft = stFrom.udwLeft;
    stTo.udwTop = stFrom.udwTop;
    stTo.udwRight = stFrom.udwRight;
    stTo.udwBottom = stFrom.udwBottom;
}

// The person a face was compared with: its identity, documents and
// pictures (each into the caller's buffer when it fits); the time templates
// and the rest stay out.
void handOverComparedPerson(const OvraPersonInfo &stFrom, OvraPersonInfo &stTo)
{
    stTo.udwPersonID = stFrom.udwPersonID;
    stTo.udwLastChange = stFrom.udwLastChange;
    stTo.udwGender = stFrom.udwGender;
    copyTextField(stTo.szPersonName, stFrom.szPersonName);
    copyTextField(stTo.szBirthday, stFrom.szBirthday);
    std::memcpy(stTo.szNation, stFrom.szNation,
                static_cast<size_t>(reinterpret_cast<const char *>(&stFrom.udwTimeTemplateNum) - stFrom.szNation));
    stTo.udwIdentificationNum = stFrom.udwIdentificationNum;
    std::memcpy(stTo.astIdentificationList, stFrom.astIdentificationList, sizeof(stTo.astIdentificationList));
    stTo.udwImageNum = stFrom.udwImageNum;
    const uint32_t udwImages = std::min<uint32_t>(stFrom.udwImageNum, KORVAL_MAX_PERSON_IMAGE_NUM);
    for (uint32_t i = 0; i < udwImages; ++i) {
        const PersonImageInfo &stImage = stFrom.astImageList[i];
        PersonImageInfo &stSlot = stTo.astImageList[i];
        stSlot.udwFaceID = stImage.udwFaceID;
        copyTextField(stSlot.stImage.szName, stImage.stImage.szName);
        stSlot.stImage.udwType = stImage.stImage.udwType;
        stSlot.stImage.udwLastChange = stImage.stImage.udwLastChange;
        copyTextField(stSlot.stImage.szURL, stImage.stImage.szURL);
        if (stImage.stImage.pData != nullptr && stImage.stImage.udwSize != 0) {
            handOverPicture(stImage.stImage, stSlot.stImage,
                            "Get Image fail, have not malloc or not enough memory for stFileInfo.pcData.[%u] [%u]");
        } else {
            stSlot.stImage.udwSize = stImage.stImage.udwSize;
        }
    }
}

uint32_t handOverFaceRecord(CFaceRecordDetailList &list, FaceAlarmLogInfo &stTo)
{
    FaceAlarmLogInfo &stFrom = list.front();
    if (stFrom.pstPersonInfo != nullptr && stTo.pstPersonInfo == nullptr) {
        KLOG_ERR("pstPersonInfo should not be NULL!");
        return KORVAL_E_NULL_OBJECT;
    }
    stTo.udwRecordID = stFrom.udwRecordID;
    stTo.udwChannelID = stFrom.udwChannelID;
    stTo.udwType = stFrom.udwType;
    stTo.udwPassingTime = stFrom.udwPassingTime;
    copyTextField(stTo.szChannelName, stFrom.szChannelName);
    stTo.stCompareInfo.udwSimilarity = stFrom.stCompareInfo.udwSimilarity;
    handOverMember(stFrom.stCompareInfo.stMemberInfo, stTo.stCompareInfo.stMemberInfo);
    handOverSnapshot(stFrom.stCompareInfo.stSnapshotImage, stTo.stCompareInfo.stSnapshotImage);
    if (stFrom.pstPersonInfo != nullptr) {
        handOverComparedPerson(*stFrom.pstPersonInfo, *stTo.pstPersonInfo);
    }
    if (stFrom.pstFaceAttr != nullptr && stTo.pstFaceAttr != nullptr) {
        *stTo.pstFaceAttr = *stFrom.pstFaceAttr;
    }
    if (stFrom.pstPersonAttr != nullptr && stTo.pstPersonAttr != nullptr) {
        *stTo.pstPersonAttr = *stFrom.pstPersonAttr;
    }
    releaseFaceAlarmLog(stFrom);
    list.popFront();
    return 0;
}

uint32_t handOverVehicleRecord(CVehicleRecordInfoList &list, VehicleRecordInfo &stTo)
{
    VehicleRecordInfo &stFrom = list.front();
    stTo.udwRecordID = stFrom.udwRecordID;
    stTo.udwPassingTime = stFrom.udwPassingTime;
    stTo.udwChannelID = stFrom.udwChannelID;
    copyTextField(stTo.szChannelName, stFrom.szChannelName);
    // The vehicle and plate blocks whole, their reserved bytes included.
    const auto block = [&](const void *pFirst, const void *pEnd) {
        const size_t udwAt = static_cast<const char *>(pFirst) - reinterpret_cast<const char *>(&stFrom);
        std::memcpy(reinterpret_cast<char *>(&stTo) + udwAt, pFirst,
                    static_cast<size_t>(static_cast<const char *>(pEnd) - static_cast<const char *>(pFirst)));
    };
    block(stFrom.szPlate, &stFrom.stPlateImage);
    handOverInline(stFrom.stVehicleImage, stTo.stVehicleImage, false);
    handOverInline(stFrom.stPlateImage, stTo.stPlateImage, false);
    handOverPanorama(stFrom.stPanoImage, stTo.stPanoImage);
    stTo.udwMonitorReason = stFrom.udwMonitorReason;
    stTo.udwMonitorAlarmType = stFrom.udwMonitorAlarmType;
    stTo.udwMemberID = stFrom.udwMemberID;
    releaseVehPassRecord(stFrom);
    list.popFront();
    return 0;
}

uint32_t handOverNonVehRecord(CNonMotorVehicleRecordList &list, NonVehRecordInfo &stTo)
{
    NonVehRecordInfo &stFrom = list.front();
    stTo.udwRecordID = stFrom.udwRecordID;
    stTo.udwPassingTime = stFrom.udwPassingTime;
    copyTextField(stTo.szChannelName, stFrom.szChannelName);
    stTo.udwID = stFrom.udwID;
    copyTextField(stTo.szPosition, stFrom.szPosition);
    stTo.udwSmallPicAttachIndex = stFrom.udwSmallPicAttachIndex;
    stTo.udwLargePicAttachIndex = stFrom.udwLargePicAttachIndex;
    stTo.udwSpeedType = stFrom.udwSpeedType;
    stTo.udwImageDirection = stFrom.udwImageDirection;
    stTo.udwNonVehicleType = stFrom.udwNonVehicleType;
    std::memcpy(stTo.byAttributeReserved, stFrom.byAttributeReserved, sizeof(stTo.byAttributeReserved));
    // The caller's count is its array's capacity; it becomes the riders written.
    uint32_t udwRiders = 0;
    if (stTo.pstPersonOnNoVehicleList != nullptr && stFrom.pstPersonOnNoVehicleList != nullptr) {
        udwRiders = std::min(stFrom.udwPersonOnNoVehicleNum, stTo.udwPersonOnNoVehicleNum);
        std::memcpy(stTo.pstPersonOnNoVehicleList, stFrom.pstPersonOnNoVehicleList, sizeof(PersonAttr) * udwRiders);
    }
    if (udwRiders < stFrom.udwPersonOnNoVehicleNum) {
        KLOG_WAR("riders left out, riders: %u, delivered: %u", stFrom.udwPersonOnNoVehicleNum, udwRiders);
    }
    stTo.udwPersonOnNoVehicleNum = udwRiders;
    handOverInline(stFrom.stNoMotorVehicleImage, stTo.stNoMotorVehicleImage, true);
    handOverPanorama(stFrom.stPanoImage, stTo.stPanoImage);
    releaseNonVehRecord(stFrom);
    list.popFront();
    return 0;
}

uint32_t handOverPersonRecord(CPersonPassRecordList &list, PersonPassRecordInfo &stTo)
{
    PersonPassRecordInfo &stFrom = list.front();
    stTo.udwRecordID = stFrom.udwRecordID;
    stTo.udwPassingTime = stFrom.udwPassingTime;
    copyTextField(stTo.szChannelName, stFrom.szChannelName);
    stTo.stFaceAttr = stFrom.stFaceAttr;
    stTo.stPersonAttr = stFrom.stPersonAttr;
    handOverInline(stFrom.stFaceImage, stTo.stFaceImage, true);
    handOverInline(stFrom.stPersonImage, stTo.stPersonImage, true);
    handOverPanorama(stFrom.stPanoImage, stTo.stPanoImage);
    releasePersonPassRecord(stFrom);
    list.popFront();
    return 0;
}

// The structured-record finds log their own success and failure.
template <typename List, typename Op>
LPVOID structFind(const ExportSite &site, void *lpUserID, SmartQueryCond *pstFindCond,
                  ListQueryResult *pstResultInfo, Op &&op)
{
    FindTexts texts;
    texts.pszFail = kStructFindFailFmt;
    return findList<List>(site, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstResultInfo)}, op, texts);
}

}  // namespace

// ------------------------------------------------------------------ faces

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFaceRecordDetailList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                                ListQueryResult *pstResultInfo)
{
    return smartFind<CFaceRecordDetailList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstResultInfo)},
        [&](CVudAdaice &dev, CFaceRecordDetailList &list) {
            return dev.getFaceRecordLogList(&list, pstFindCond, pstResultInfo);
        },
        false);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFaceRecordDetailList_V30(LPVOID lpUserID, SmartCursorCond *pstFindCond)
{
    return smartFind<CFaceRecordDetailList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond)},
        [&](CVudAdaice &dev, CFaceRecordDetailList &list) { return dev.getFaceRecordLogList_V30(&list, pstFindCond); },
        false);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextFaceRecordDetail(LPVOID lpFindHandle, FaceAlarmLogInfo *pstAlarmLogInfo)
{
    return smartFindNext<CFaceRecordDetailList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstAlarmLogInfo)}, pstAlarmLogInfo, handOverFaceRecord);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseFaceRecordDetail(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetFaceRecordImageInfo(LPVOID lpUserID, UINT32 udwRecordID, UINT32 udwType,
                                                             OvraFileInfo *pstFileInfo)
{
    SmartTexts texts;
    texts.pszFail = "Failed, retcode: %d, userID: %p";
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFileInfo)},
                     [&](CVudAdaice &dev) { return dev.getFaceRecordImageInfo(udwRecordID, udwType, pstFileInfo); },
                     texts);
}

// ------------------------------------------------------------------ vehicles

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVehicleRecordInfoList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                                 ListQueryResult *pstResultInfo)
{
    FindTexts texts;
    texts.pszFail = kSmartFindFailFmt;
    texts.pszSucceed = nullptr;
    texts.pszNotFound = "KORVAL_FindVehicleRecordInfoList. Not find the device userID : %p";
    return findList<CVehicleRecordInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstResultInfo)},
        [&](CVudAdaice &dev, CVehicleRecordInfoList &list) {
            return dev.getVehicleRecordList(&list, pstFindCond, pstResultInfo);
        },
        texts);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVehicleRecordInfoList_V30(LPVOID lpUserID, SmartCursorCond *pstFindCond)
{
    return smartFind<CVehicleRecordInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond)},
        [&](CVudAdaice &dev, CVehicleRecordInfoList &list) { return dev.getVehicleRecordList_V30(&list, pstFindCond); },
        false);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVehicleRecordInfo(LPVOID lpFindHandle, VehicleRecordInfo *pstMonitorInfo)
{
    return smartFindNext<CVehicleRecordInfoList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstMonitorInfo)}, pstMonitorInfo, handOverVehicleRecord);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVehicleRecordList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVehicleRecordImageInfo(LPVOID lpUserID, UINT32 udwRecordID,
                                                                OvraFileInfo *pstFileInfo)
{
    SmartTexts texts;
    texts.pszFail = "Failed, retcode: %d, userID: %p";
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFileInfo)},
                     [&](CVudAdaice &dev) { return dev.getVehicleRecordImageInfo(udwRecordID, pstFileInfo); }, texts);
}

// ------------------------------------------------------------------ non-motor vehicles and persons

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindNonVehRecordList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                            ListQueryResult *pstResultInfo)
{
    return structFind<CNonMotorVehicleRecordList>(
        KV_SITE, lpUserID, pstFindCond, pstResultInfo, [&](CVudAdaice &dev, CNonMotorVehicleRecordList &list) {
            return dev.findNonVehRecordList(pstFindCond, pstResultInfo, &list);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextNonVehRecordInfo(LPVOID lpFindHandle, NonVehRecordInfo *pstRecordInfo)
{
    return smartFindNext<CNonMotorVehicleRecordList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstRecordInfo)}, pstRecordInfo, handOverNonVehRecord);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseNonVehRecordList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonRecordList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                            ListQueryResult *pstResultInfo)
{
    return structFind<CPersonPassRecordList>(
        KV_SITE, lpUserID, pstFindCond, pstResultInfo, [&](CVudAdaice &dev, CPersonPassRecordList &list) {
            return dev.findPersonRecordList(pstFindCond, pstResultInfo, &list);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonRecordInfo(LPVOID lpFindHandle,
                                                               PersonPassRecordInfo *pstRecordInfo)
{
    return smartFindNext<CPersonPassRecordList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstRecordInfo)}, pstRecordInfo, handOverPersonRecord);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonRecordList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}
