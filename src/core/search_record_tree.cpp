#include "src/core/search_record_tree.h"

namespace ns_Velkit {

void releasePicData(PicDataInfo &stInfo)
{
    freePictureData(stInfo.pcPicData);
}

void releaseSearchObject(SearchObjectInfo &stObject)
{
    releaseFileData(stObject.stObjectPicture);
    releaseFaceObject(stObject.stFaceInfo);
    releasePersonObject(stObject.stPersonInfo);
    releaseNonMotorObject(stObject.stNonMotorVehicleInfo);
    releaseVehicleObject(stObject.stVehicleInfo);
}

void releaseObjectResult(ObjectResultInfo &stInfo)
{
    if (stInfo.pstObjectInfoList != nullptr) {
        for (uint32_t i = 0; i < stInfo.udwObjectNum; ++i) {
            releaseSearchObject(stInfo.pstObjectInfoList[i]);
        }
        KV_DELETE_ARRAY(stInfo.pstObjectInfoList);
        stInfo.pstObjectInfoList = nullptr;
    }
    stInfo.udwObjectNum = 0;
    releaseFileData(stInfo.stFullPicture);
}

void releaseSearchResult(SearchResult &stInfo)
{
    releaseFileData(stInfo.stPassRecordResult.stSnapshotImage.stBigImage);
    releaseFileData(stInfo.stPassRecordResult.stSnapshotImage.stSmallImage);
    releasePersonInfo(stInfo.stPersonResult.stPersonInfo);
}

}  // namespace ns_Velkit
