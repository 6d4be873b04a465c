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
#include "src/api/export_frame.h"
#include "src/core/alarm_data_tree.h"

using namespace ns_Velkit;

namespace {

// A picture into the caller's buffer when both exist and it fits the size
// the caller declared; udwCallerSize becomes the bytes written.
void copyPicture(uint32_t udwSize, const uint8_t *pData, uint32_t &udwCallerSize, uint8_t *pCallerData)
{
    if (pData != nullptr && pCallerData != nullptr && udwSize > 0 && udwSize <= udwCallerSize) {
        std::memcpy(pCallerData, pData, udwSize);
        udwCallerSize = udwSize;
    } else {
        udwCallerSize = 0;
    }
}

// A file record copied whole over the caller's, keeping the caller's buffer.
void copyFile(const OvraFileInfo &stFrom, OvraFileInfo &stTo)
{
    uint8_t *pBuffer = stTo.pData;
    uint32_t udwRoom = stTo.udwSize;
    stTo = stFrom;
    stTo.pData = pBuffer;
    stTo.udwSize = udwRoom;
    copyPicture(stFrom.udwSize, stFrom.pData, stTo.udwSize, pBuffer);
}

// Entries of a counted array: the first min(count, room) into the caller's
// array; the caller's count becomes the entries written.
template <typename E, typename Copy>
void copyEntries(const E *pFrom, uint32_t udwFrom, E *pTo, uint32_t &udwTo, Copy &&copy)
{
    const uint32_t udwNum = (pFrom != nullptr && pTo != nullptr) ? std::min(udwFrom, udwTo) : 0u;
    for (uint32_t i = 0; i < udwNum; ++i) {
        copy(pFrom[i], pTo[i]);
    }
    udwTo = udwNum;
}

template <typename E>
void copyPlain(const E *pFrom, uint32_t udwFrom, E *pTo, uint32_t &udwTo)
{
    copyEntries(pFrom, udwFrom, pTo, udwTo, [](const E &stFrom, E &stTo) { stTo = stFrom; });
}

// A structured picture: the entry whole, the caller's buffer kept.
void copyStructImage(const AlarmImageInfo &stFrom, AlarmImageInfo &stTo)
{
    uint8_t *pBuffer = stTo.pData;
    uint32_t udwRoom = stTo.udwSize;
    stTo = stFrom;
    stTo.pData = pBuffer;
    stTo.udwSize = udwRoom;
    copyPicture(stFrom.udwSize, stFrom.pData, stTo.udwSize, pBuffer);
}

// A detection picture: its type and the picture only.
void copyDetectionImage(const AlarmImageInfo &stFrom, AlarmImageInfo &stTo)
{
    stTo.udwType = stFrom.udwType;
    copyPicture(stFrom.udwSize, stFrom.pData, stTo.udwSize, stTo.pData);
}

// The rule of an object: its 80 bytes, but never the library's points.
void copyRule(const SmartRuleInfo *pstFrom, SmartRuleInfo *pstTo)
{
    if (pstFrom != nullptr && pstTo != nullptr) {
        SmartRulePoint *pPoints = pstTo->pstPointList;
        *pstTo = *pstFrom;
        pstTo->pstPointList = pPoints;
    }
}

void copyLane(const SmartLaneInfo *pstFrom, SmartLaneInfo *pstTo)
{
    if (pstFrom != nullptr && pstTo != nullptr) {
        *pstTo = *pstFrom;
    }
}

void copyStructData(const StructDataInfo &stFrom, StructDataInfo &stTo)
{
    copyEntries(stFrom.pstFaceInfoList, stFrom.udwFaceNum, stTo.pstFaceInfoList, stTo.udwFaceNum,
                [](const SingleFaceInfo &a, SingleFaceInfo &b) {
                    SmartRuleInfo *pRule = b.pstRuleInfo;
                    b = a;
                    b.pstRuleInfo = pRule;
                    copyRule(a.pstRuleInfo, pRule);
                });
    copyEntries(stFrom.pstPersonInfoList, stFrom.udwPersonNum, stTo.pstPersonInfoList, stTo.udwPersonNum,
                [](const SinglePersonInfo &a, SinglePersonInfo &b) {
                    SmartRuleInfo *pRule = b.pstRuleInfo;
                    b = a;
                    b.pstRuleInfo = pRule;
                    copyRule(a.pstRuleInfo, pRule);
                });
    copyEntries(stFrom.pstNonMotorVehicleInfoList, stFrom.udwNonMotorVehicleNum, stTo.pstNonMotorVehicleInfoList,
                stTo.udwNonMotorVehicleNum, [](const SingleNonMotorVehInfo &a, SingleNonMotorVehInfo &b) {
                    SmartRuleInfo *pRule = b.pstRuleInfo;
                    SmartLaneInfo *pLane = b.pstLaneInfo;
                    NonMotorPersonInfo *pRiders = b.pstPersonOnNoVehicleInfoList;
                    uint32_t udwRiders = b.udwPersonOnNoVehicleNum;
                    b = a;
                    b.pstRuleInfo = pRule;
                    b.pstLaneInfo = pLane;
                    b.pstPersonOnNoVehicleInfoList = pRiders;
                    b.udwPersonOnNoVehicleNum = udwRiders;
                    copyRule(a.pstRuleInfo, pRule);
                    copyLane(a.pstLaneInfo, pLane);
                    copyPlain(a.pstPersonOnNoVehicleInfoList, a.udwPersonOnNoVehicleNum, pRiders,
                              b.udwPersonOnNoVehicleNum);
                });
    copyEntries(stFrom.pstVehicleInfoList, stFrom.udwVehicleNum, stTo.pstVehicleInfoList, stTo.udwVehicleNum,
                [](const SingleVehInfo &a, SingleVehInfo &b) {
                    SmartRuleInfo *pRule = b.pstRuleInfo;
                    SmartLaneInfo *pLane = b.pstLaneInfo;
                    b = a;
                    b.pstRuleInfo = pRule;
                    b.pstLaneInfo = pLane;
                    copyRule(a.pstRuleInfo, pRule);
                    copyLane(a.pstLaneInfo, pLane);
                });
    copyEntries(stFrom.pstImageInfoList, stFrom.udwImageNum, stTo.pstImageInfoList, stTo.udwImageNum,
                copyStructImage);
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
    OvraPersonInfo &stPerson = stTo.stPersonInfo;
    PersonTimeTemplate *pTemplates = stPerson.pstTimeTemplateList;
    uint32_t udwTemplates = stPerson.udwTimeTemplateNum;
    uint32_t *pLibs = stPerson.pudwBelongLibIDList;
    uint32_t udwLibs = stPerson.udwBelongLibNum;
    PersonCustomValue *pCustoms = stPerson.pstCustomValueList;
    uint32_t udwCustoms = stPerson.udwCustomNum;
    OvraFileInfo astImages[KORVAL_MAX_PERSON_IMAGE_NUM];
    for (uint32_t i = 0; i < KORVAL_MAX_PERSON_IMAGE_NUM; ++i) {
        astImages[i] = stPerson.astImageList[i].stImage;
    }
    const OvraFileInfo stBig = stTo.stBigImage;
    const OvraFileInfo stSmall = stTo.stSmallImage;

    stTo = stFrom;
    stPerson.pstTimeTemplateList = pTemplates;
    stPerson.udwTimeTemplateNum = udwTemplates;
    stPerson.pudwBelongLibIDList = pLibs;
    stPerson.udwBelongLibNum = udwLibs;
    stPerson.pstCustomValueList = pCustoms;
    stPerson.udwCustomNum = udwCustoms;
    const OvraPersonInfo &stFromPerson = stFrom.stPersonInfo;
    copyPlain(stFromPerson.pstTimeTemplateList, stFromPerson.udwTimeTemplateNum, pTemplates,
              stPerson.udwTimeTemplateNum);
    copyPlain(stFromPerson.pudwBelongLibIDList, stFromPerson.udwBelongLibNum, pLibs, stPerson.udwBelongLibNum);
    copyPlain(stFromPerson.pstCustomValueList, stFromPerson.udwCustomNum, pCustoms, stPerson.udwCustomNum);
    for (uint32_t i = 0; i < KORVAL_MAX_PERSON_IMAGE_NUM; ++i) {
        stPerson.astImageList[i].stImage = astImages[i];
        copyFile(stFromPerson.astImageList[i].stImage, stPerson.astImageList[i].stImage);
    }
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
        return kErrInvalidParam;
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
        return kErrNeedMoreMemory;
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
            return kErrNeedMoreMemory;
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
