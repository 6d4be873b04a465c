// The data a device keeps about one alarm-log entry, read once behind a find
// handle and copied into the caller's tree of arrays and buffers.
//
// The caller's counts and picture sizes say how much room it gave. After a
// successful FindNext every count and size in the caller's tree is what was
// written there: an array the caller gave no room for counts 0, a picture
// that did not fit has size 0, and nested lists get as many entries as fit.
#include <algorithm>
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"
#include "src/api/smart/struct_data_copy.h"
#include "src/core/alarm_data_tree.h"

using namespace ns_Velkit;

namespace {

// A detection picture: its type and the picture only.
void copyDetectionImage(const AlarmImageInfo &stFrom, AlarmImageInfo &stTo)
{
    stTo.udwType = stFrom.udwType;
    copyPicture(stFrom.udwSize, stFrom.pData, stTo.udwSize, stTo.pData);
}

// Fire and smoke channels: the channel count and each channel's pictures.
template <typename Part>
void copyDetectionChannels(const Part &stFrom, Part &stTo)
{
    copyEntries(stFrom.pstChannelList, stFrom.udwChannelNum, stTo.pstChannelList, stTo.udwChannelNum,
                [](const auto &a, auto &b) {
                    copyEntries(a.pstImageList, a.udwImageNum, b.pstImageList, b.udwImageNum, copyDetectionImage);
                });
}

void copyTemperature(const TemperatureInfo &stFrom, TemperatureInfo &stTo)
{
    if (stFrom.udwChannelNum == 0 || stFrom.pstChannelList == nullptr || stTo.pstChannelList == nullptr) {
        stTo.udwChannelNum = 0;
        return;
    }
    TemperatureChannelInfo *pChannels = stTo.pstChannelList;
    const uint32_t udwRoom = stTo.udwChannelNum;
    stTo = stFrom;
    stTo.pstChannelList = pChannels;
    stTo.udwChannelNum = udwRoom;
    copyEntries(stFrom.pstChannelList, stFrom.udwChannelNum, pChannels, stTo.udwChannelNum,
                [](const TemperatureChannelInfo &a, TemperatureChannelInfo &b) {
                    copyEntries(a.pstImageList, a.udwImageNum, b.pstImageList, b.udwImageNum, copyDetectionImage);
                });
}

void copyFaceComparison(const FacePassRecordInfo &stFrom, FacePassRecordInfo &stTo)
{
    const OvraPersonInfo stPerson = stTo.stPersonInfo;
    const OvraFileInfo stBig = stTo.stBigImage;
    const OvraFileInfo stSmall = stTo.stSmallImage;
    stTo = stFrom;
    stTo.stPersonInfo = stPerson;
    copyPersonRecord(stFrom.stPersonInfo, stTo.stPersonInfo);
    stTo.stBigImage = stBig;
    copyFile(stFrom.stBigImage, stTo.stBigImage);
    stTo.stSmallImage = stSmall;
    copyFile(stFrom.stSmallImage, stTo.stSmallImage);
}

void copyVehicleComparison(const VehPassRecordInfo &stFrom, VehPassRecordInfo &stTo)
{
    const OvraFileInfo stPlate = stTo.stPlateImage;
    const OvraFileInfo stVehicle = stTo.stVehicleImage;
    uint8_t *pPano = stTo.stPanoImage.pData;
    stTo = stFrom;
    stTo.stPlateImage = stPlate;
    copyFile(stFrom.stPlateImage, stTo.stPlateImage);
    stTo.stVehicleImage = stVehicle;
    copyFile(stFrom.stVehicleImage, stTo.stVehicleImage);
    // The panorama stays on the device: its size and address, no data.
    stTo.stPanoImage.pData = pPano;
}

bool exceeds(uint32_t udwNeed, uint32_t udwRoom)
{
    return udwNeed > 0 && udwNeed > udwRoom;
}

// The front record into the caller's tree: 0, or 102 / 130 with the record
// kept so that the caller can give more room and ask again.
uint32_t takeRelatedData(const ExportSite &site, void *lpFindHandle, CAlarmRelatedDataList &list,
                         AlarmRelatedData &stTo)
{
    AlarmRelatedData &stFrom = list.front();
    stTo.stCyberAttackInfo = stFrom.stCyberAttackInfo;
    std::memcpy(stTo.byCyberAttackReserved, stFrom.byCyberAttackReserved, 256);

    if ((stFrom.pstFaceComparison != nullptr && stTo.pstFaceComparison == nullptr) ||
        (stFrom.pstVehicleComparison != nullptr && stTo.pstVehicleComparison == nullptr)) {
        logAt(site, LOG_LEVEL_ERR, "null pointer, pstFaceComparison:%p, pstVehicleComparison:%p",
              static_cast<void *>(stTo.pstFaceComparison), static_cast<void *>(stTo.pstVehicleComparison));
        return KORVAL_E_INVALID_PARAM;
    }

    const StructDataInfo &stQs = stFrom.stStructDataInfo;
    StructDataInfo &stCs = stTo.stStructDataInfo;
    const OvraPersonInfo *pQp = stFrom.pstFaceComparison != nullptr ? &stFrom.pstFaceComparison->stPersonInfo : nullptr;
    OvraPersonInfo *pCp = stTo.pstFaceComparison != nullptr ? &stTo.pstFaceComparison->stPersonInfo : nullptr;
    bool bShort = exceeds(stQs.udwFaceNum, stCs.udwFaceNum) || exceeds(stQs.udwPersonNum, stCs.udwPersonNum) ||
                  exceeds(stQs.udwNonMotorVehicleNum, stCs.udwNonMotorVehicleNum) ||
                  exceeds(stQs.udwVehicleNum, stCs.udwVehicleNum) || exceeds(stQs.udwImageNum, stCs.udwImageNum);
    if (pQp != nullptr) {
        bShort = bShort || exceeds(pQp->udwBelongLibNum, pCp->udwBelongLibNum) ||
                 exceeds(pQp->udwCustomNum, pCp->udwCustomNum) ||
                 exceeds(pQp->udwTimeTemplateNum, pCp->udwTimeTemplateNum);
    }
    if (bShort) {
        stCs.udwFaceNum = stQs.udwFaceNum;
        stCs.udwPersonNum = stQs.udwPersonNum;
        stCs.udwNonMotorVehicleNum = stQs.udwNonMotorVehicleNum;
        stCs.udwVehicleNum = stQs.udwVehicleNum;
        stCs.udwImageNum = stQs.udwImageNum;
        logAt(site, LOG_LEVEL_ERR, "StructDataInfo need more memory. lpFindHandle[%p]", lpFindHandle);
        if (pQp != nullptr) {
            pCp->udwBelongLibNum = pQp->udwBelongLibNum;
            pCp->udwCustomNum = pQp->udwCustomNum;
            pCp->udwTimeTemplateNum = pQp->udwTimeTemplateNum;
        }
        logAt(site, LOG_LEVEL_ERR, "pstAlarmRelatedData need more memory. lpFindHandle[%p]", lpFindHandle);
        return KORVAL_E_NEED_MORE_MEMORY;
    }

    struct Detection {
        uint32_t udwNeed;
        uint32_t &udwRoom;
        const char *pszText;
    } const detections[] = {
        {stFrom.stConflagrationInfo.udwChannelNum, stTo.stConflagrationInfo.udwChannelNum,
         "ConflagrationInfo need more memory. lpFindHandle[%p]"},
        {stFrom.stSmokingInfo.udwChannelNum, stTo.stSmokingInfo.udwChannelNum,
         "SmokingInfo need more memory. lpFindHandle[%p]"},
        {stFrom.stTemperatureInfo.udwChannelNum, stTo.stTemperatureInfo.udwChannelNum,
         "TemperatureInfo need more memory. lpFindHandle[%p]"},
    };
    for (const Detection &d : detections) {
        if (exceeds(d.udwNeed, d.udwRoom)) {
            d.udwRoom = d.udwNeed;
            logAt(site, LOG_LEVEL_ERR, d.pszText, lpFindHandle);
            return KORVAL_E_NEED_MORE_MEMORY;
        }
    }

    copyStructData(stQs, stCs);
    copyDetectionChannels(stFrom.stConflagrationInfo, stTo.stConflagrationInfo);
    copyDetectionChannels(stFrom.stSmokingInfo, stTo.stSmokingInfo);
    copyTemperature(stFrom.stTemperatureInfo, stTo.stTemperatureInfo);
    if (stFrom.pstFaceComparison != nullptr) {
        copyFaceComparison(*stFrom.pstFaceComparison, *stTo.pstFaceComparison);
    }
    if (stFrom.pstVehicleComparison != nullptr) {
        copyVehicleComparison(*stFrom.pstVehicleComparison, *stTo.pstVehicleComparison);
    }
    releaseAlarmRelatedData(stFrom);
    list.popFront();
    return 0;
}

}  // namespace

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmRelatedDataList(LPVOID lpUserID, UINT32 udwAlarmLogID)
{
    FindTexts texts;
    texts.pszFail = "failed, retcode: %d, lpUserID: %p";
    texts.pszSucceed = nullptr;
    return findList<CAlarmRelatedDataList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CAlarmRelatedDataList &list) {
            return dev.getAlarmRelatedData(static_cast<int32_t>(udwAlarmLogID), &list);
        },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmRelatedDataInfo(LPVOID lpFindHandle,
                                                                  AlarmRelatedData *pstAlarmRelatedData)
{
    const ExportSite site = KV_SITE;
    return findNextWith<CAlarmRelatedDataList>(
        site, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstAlarmRelatedData)},
        QueryFamilyOf<CAlarmRelatedDataList>::kFamily, pstAlarmRelatedData,
        [&](CAlarmRelatedDataList &list, AlarmRelatedData &stTo) {
            return takeRelatedData(site, lpFindHandle, list, stTo);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmRelatedDataList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, "succeed, find handle : %p");
}
