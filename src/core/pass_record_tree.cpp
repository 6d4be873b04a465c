#include "src/core/pass_record_tree.h"

namespace ns_Velkit {

namespace {

// The person record and the attribute blocks are one-entry tracked arrays.
template <typename R>
void freeBlock(R *&p)
{
    KV_DELETE_ARRAY(p);
    p = nullptr;
}

}  // namespace

void releaseFaceAlarmLog(FaceAlarmLogInfo &stInfo)
{
    FaceMemberInfo &stMember = stInfo.stCompareInfo.stMemberInfo;
    SnapshotImageInfo &stSnapshot = stInfo.stCompareInfo.stSnapshotImage;
    freePictureData(stMember.stMemberImage.pData);
    freePictureData(stMember.stSemiImage.pData);
    freePictureData(stSnapshot.stBigImage.pData);
    freePictureData(stSnapshot.stSmallImage.pData);
    if (stInfo.pstPersonInfo != nullptr) {
        releasePersonInfo(*stInfo.pstPersonInfo);
        freeBlock(stInfo.pstPersonInfo);
    }
    freeBlock(stInfo.pstFaceAttr);
    freeBlock(stInfo.pstPersonAttr);
}

void releaseNonVehRecord(NonVehRecordInfo &stInfo)
{
    KV_DELETE_ARRAY(stInfo.pstPersonOnNoVehicleList);
    stInfo.pstPersonOnNoVehicleList = nullptr;
    freePictureData(stInfo.stNoMotorVehicleImage.pData);
}

void releasePersonPassRecord(PersonPassRecordInfo &stInfo)
{
    freePictureData(stInfo.stFaceImage.pData);
    freePictureData(stInfo.stPersonImage.pData);
}

}  // namespace ns_Velkit
