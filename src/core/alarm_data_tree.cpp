#include "src/core/alarm_data_tree.h"

namespace ns_Velkit {

namespace {

template <typename E>
void freeArray(E *&p)
{
    KV_DELETE_ARRAY(p);
    p = nullptr;
}

template <typename R>
void freeRecord(R *&p)
{
    KV_DELETE(p);
    p = nullptr;
}

void releaseRule(SmartRuleInfo *&pstRule)
{
    if (pstRule != nullptr) {
        freeArray(pstRule->pstPointList);
        freeRecord(pstRule);
    }
}

void releaseFirePoints(SmartFirePoint *&pstPoints, uint32_t &udwNum)
{
    if (pstPoints != nullptr) {
        for (uint32_t i = 0; i < udwNum; ++i) {
            freeArray(pstPoints[i].pstPointList);
        }
        freeArray(pstPoints);
    }
    udwNum = 0;
}

void releaseFile(OvraFileInfo &stFile)
{
    freePictureData(stFile.pData);
}

}  // namespace

uint8_t *newPictureData(uint32_t udwSize)
{
    if (udwSize == UINT32_MAX || !queryFillTakes(uint64_t{udwSize} + 1)) {
        return nullptr;
    }
    auto *p = static_cast<uint8_t *>(KV_MALLOC(udwSize + 1));
    if (p != nullptr) {
        std::memset(p, 0, static_cast<size_t>(udwSize) + 1);
    }
    return p;
}

void freePictureData(uint8_t *&pData)
{
    KV_FREE(pData);
    pData = nullptr;
}

void releaseImageList(AlarmImageInfo *&pstList, uint32_t &udwNum)
{
    if (pstList != nullptr) {
        for (uint32_t i = 0; i < udwNum; ++i) {
            freePictureData(pstList[i].pData);
        }
        freeArray(pstList);
    }
    udwNum = 0;
}

void releaseFaceObject(SingleFaceInfo &stFace)
{
    releaseRule(stFace.pstRuleInfo);
}

void releasePersonObject(SinglePersonInfo &stPerson)
{
    releaseRule(stPerson.pstRuleInfo);
}

void releaseNonMotorObject(SingleNonMotorVehInfo &stVeh)
{
    freeArray(stVeh.pstPersonOnNoVehicleInfoList);
    stVeh.udwPersonOnNoVehicleNum = 0;
    releaseRule(stVeh.pstRuleInfo);
    freeRecord(stVeh.pstLaneInfo);
}

void releaseVehicleObject(SingleVehInfo &stVeh)
{
    releaseRule(stVeh.pstRuleInfo);
    freeRecord(stVeh.pstLaneInfo);
}

void releaseFileData(OvraFileInfo &stFile)
{
    releaseFile(stFile);
}

namespace {

template <typename E, typename Release>
void releaseObjects(E *&pList, uint32_t &udwNum, Release &&release)
{
    if (pList != nullptr) {
        for (uint32_t i = 0; i < udwNum; ++i) {
            release(pList[i]);
        }
        freeArray(pList);
    }
    udwNum = 0;
}

}  // namespace

void releaseStructDataInfo(StructDataInfo &stInfo)
{
    releaseObjects(stInfo.pstFaceInfoList, stInfo.udwFaceNum, releaseFaceObject);
    releaseObjects(stInfo.pstPersonInfoList, stInfo.udwPersonNum, releasePersonObject);
    releaseObjects(stInfo.pstNonMotorVehicleInfoList, stInfo.udwNonMotorVehicleNum, releaseNonMotorObject);
    releaseObjects(stInfo.pstVehicleInfoList, stInfo.udwVehicleNum, releaseVehicleObject);
    releaseImageList(stInfo.pstImageInfoList, stInfo.udwImageNum);
}

void releaseConflagrationInfo(ConflagrationInfo &stInfo)
{
    if (stInfo.pstChannelList != nullptr) {
        for (uint32_t i = 0; i < stInfo.udwChannelNum; ++i) {
            ConflagrationChannelInfo &stChn = stInfo.pstChannelList[i];
            releaseFirePoints(stChn.pstFirePointsInfoList, stChn.udwNum);
            releaseImageList(stChn.pstImageList, stChn.udwImageNum);
        }
        freeArray(stInfo.pstChannelList);
    }
    stInfo.udwChannelNum = 0;
}

void releaseSmokingInfo(SmokingInfo &stInfo)
{
    if (stInfo.pstChannelList != nullptr) {
        for (uint32_t i = 0; i < stInfo.udwChannelNum; ++i) {
            SmokeChannelInfo &stChn = stInfo.pstChannelList[i];
            releaseFirePoints(stChn.pstFirePointsInfoList, stChn.udwNum);
            releaseImageList(stChn.pstImageList, stChn.udwImageNum);
        }
        freeArray(stInfo.pstChannelList);
    }
    stInfo.udwChannelNum = 0;
}

void releaseTemperatureInfo(TemperatureInfo &stInfo)
{
    if (stInfo.pstChannelList != nullptr) {
        for (uint32_t i = 0; i < stInfo.udwChannelNum; ++i) {
            TemperatureChannelInfo &stChn = stInfo.pstChannelList[i];
            releaseImageList(stChn.pstImageList, stChn.udwImageNum);
        }
        freeArray(stInfo.pstChannelList);
    }
    stInfo.udwChannelNum = 0;
}

void releasePersonInfo(OvraPersonInfo &stInfo)
{
    freeArray(stInfo.pstTimeTemplateList);
    stInfo.udwTimeTemplateNum = 0;
    freeArray(stInfo.pudwBelongLibIDList);
    stInfo.udwBelongLibNum = 0;
    freeArray(stInfo.pstCustomValueList);
    stInfo.udwCustomNum = 0;
    for (PersonImageInfo &stImage : stInfo.astImageList) {
        releaseFile(stImage.stImage);
    }
}

void releaseFacePassRecord(FacePassRecordInfo &stInfo)
{
    releasePersonInfo(stInfo.stPersonInfo);
    releaseFile(stInfo.stBigImage);
    releaseFile(stInfo.stSmallImage);
}

void releaseVehPassRecord(VehPassRecordInfo &stInfo)
{
    releaseFile(stInfo.stPlateImage);
    releaseFile(stInfo.stVehicleImage);
    releaseFile(stInfo.stPanoImage);
}

void releaseAlarmRelatedData(AlarmRelatedData &stData)
{
    releaseStructDataInfo(stData.stStructDataInfo);
    releaseConflagrationInfo(stData.stConflagrationInfo);
    releaseSmokingInfo(stData.stSmokingInfo);
    releaseTemperatureInfo(stData.stTemperatureInfo);
    if (stData.pstFaceComparison != nullptr) {
        releaseFacePassRecord(*stData.pstFaceComparison);
        freeRecord(stData.pstFaceComparison);
    }
    if (stData.pstVehicleComparison != nullptr) {
        releaseVehPassRecord(*stData.pstVehicleComparison);
        freeRecord(stData.pstVehicleComparison);
    }
}

}  // namespace ns_Velkit
