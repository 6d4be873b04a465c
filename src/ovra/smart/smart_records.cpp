// What the records of pushed smart events own: lists allocated as arrays
// and pictures allocated as buffers by their readers. The parts they share
// with an alarm's related data are released as that data is.
#include "common/bp/mem_management.h"
#include "src/core/alarm_data_tree.h"
#include "src/ovra/media/ovra_event_records.h"

namespace ns_Velkit {

namespace {

template <typename E>
void freeArray(E *&p)
{
    KV_DELETE_ARRAY(p);
    p = nullptr;
}

}  // namespace

void freeAlarmLists(OvraFileInfo &stInfo)
{
    freePictureData(stInfo.pData);
}

void freeAlarmLists(PersonEventInfo &stInfo)
{
    for (FacePassRecordInfo &stFace : stInfo.astFaceInfoList) {
        releaseFacePassRecord(stFace);
    }
}

void freeAlarmLists(FaceSnapshotInfo &stInfo)
{
    freeAlarmLists(stInfo.stMemberInfo.stMemberImage);
    freeAlarmLists(stInfo.stMemberInfo.stSemiImage);
    freeAlarmLists(stInfo.stSnapshotImage.stBigImage);
    freeAlarmLists(stInfo.stSnapshotImage.stSmallImage);
}

void freeAlarmLists(VehicleSnapshotInfo &stInfo)
{
    for (uint32_t i = 0; stInfo.pstVehicleInfoList != nullptr && i < stInfo.udwVehicleInfoNum; ++i) {
        releaseVehPassRecord(stInfo.pstVehicleInfoList[i]);
    }
    freeArray(stInfo.pstVehicleInfoList);
}

void freeAlarmLists(ParkEventInfo &stInfo)
{
    if (stInfo.pstEnterInfo != nullptr) {
        freeAlarmLists(stInfo.pstEnterInfo->stPlateImage);
        freeAlarmLists(stInfo.pstEnterInfo->stVehicleImage);
    }
    if (stInfo.pstExitInfo != nullptr) {
        freeAlarmLists(stInfo.pstExitInfo->stPlateImage);
        freeAlarmLists(stInfo.pstExitInfo->stVehicleImage);
    }
    freeArray(stInfo.pstEnterInfo);
    freeArray(stInfo.pstExitInfo);
}

void freeAlarmLists(PersonVerificationInfo &stInfo)
{
    for (uint32_t i = 0; stInfo.pstFaceInfoList != nullptr && i < stInfo.udwFaceInfoNum; ++i) {
        CtrlFaceInfo &st = stInfo.pstFaceInfoList[i];
        freeArray(st.pstFeatureList);
        freeAlarmLists(st.stFaceImage);
        freeAlarmLists(st.stPanoImage);
    }
    freeArray(stInfo.pstFaceInfoList);
    for (uint32_t i = 0; stInfo.pstCardInfoList != nullptr && i < stInfo.udwCardInfoNum; ++i) {
        freeAlarmLists(stInfo.pstCardInfoList[i].stIDImage);
    }
    freeArray(stInfo.pstCardInfoList);
    freeArray(stInfo.pstTemperatureInfoList);
    freeArray(stInfo.pstGateInfoList);
    freeArray(stInfo.pstLibMatInfoList);
}

void freeAlarmLists(ConflagrationAlarmInfo &) {}

void freeAlarmLists(ConflagrationAlarmInfoV30 &stInfo)
{
    ConflagrationInfo stChannels = {};
    stChannels.udwChannelNum = stInfo.udwNum;
    stChannels.pstChannelList = stInfo.pstChannelList;
    releaseConflagrationInfo(stChannels);
    stInfo.pstChannelList = nullptr;
}

void freeAlarmLists(PeopleCountAlarmInfo &stInfo)
{
    freeArray(stInfo.stAreaRule.pstAreaRuleDataList);
    freeArray(stInfo.stLineRule.pstLineRuleDataList);
}

void freeAlarmLists(PicAlarmInfo &stInfo)
{
    uint32_t udwNum = stInfo.udwImageNum;
    releaseImageList(stInfo.pstImageList, udwNum);
}

void freeAlarmLists(IACAlarmInfo &) {}

void freeAlarmLists(SmokeAlarmInfo &stInfo)
{
    uint32_t udwNum = stInfo.stSmoking.udwChannelNum;
    releaseSmokingInfo(stInfo.stSmoking);
    stInfo.stSmoking.udwChannelNum = udwNum;
}

void freeAlarmLists(TemperatureAlarmInfo &stInfo)
{
    uint32_t udwNum = stInfo.stTemperature.udwChannelNum;
    releaseTemperatureInfo(stInfo.stTemperature);
    stInfo.stTemperature.udwChannelNum = udwNum;
}

void freeAlarmLists(StructAlarmInfo &) {}

void freeAlarmLists(StructDataInfo &stInfo)
{
    releaseStructDataInfo(stInfo);
}

}  // namespace ns_Velkit
