#include "src/core/vehicle_record_tree.h"

#include <cstring>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"

namespace ns_Velkit {

namespace {

template <size_t N>
void copyText(char (&szDst)[N], const char (&szSrc)[N])
{
    const size_t udwLen = strnlen(szSrc, N - 1);
    std::memcpy(szDst, szSrc, udwLen);
    std::memset(szDst + udwLen, 0, N - udwLen);
}

}  // namespace

void releaseVehicleMemberInfo(VehicleMemberInfo &stInfo)
{
    OvraFileInfo &stImage = stInfo.stVehicleAttr.stVehicleImage;
    KV_DELETE_ARRAY(stImage.pData);
    stImage.pData = nullptr;
    stImage.udwSize = 0;
    KV_DELETE(stInfo.pstVehicleOwner);
    stInfo.pstVehicleOwner = nullptr;
}

uint32_t handOverVehicleMember(VehicleMemberInfo &stFrom, VehicleMemberInfo &stTo)
{
    const OvraFileInfo &stImage = stFrom.stVehicleAttr.stVehicleImage;
    OvraFileInfo &stSlot = stTo.stVehicleAttr.stVehicleImage;
    const bool bPicture = stImage.pData != nullptr && stImage.udwSize != 0;
    if (bPicture && (stSlot.pData == nullptr || stSlot.udwSize < stImage.udwSize)) {
        KLOG_ERR("pstVehicleMemberInfo->stVehicleImage need more memory, ImageSize = %u, udwSize = %u",
                 stImage.udwSize, stSlot.udwSize);
        stSlot.udwSize = stImage.udwSize;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    stTo.udwReqSeq = stFrom.udwReqSeq;
    stTo.udwID = stFrom.udwID;
    stTo.stPlateAttr = stFrom.stPlateAttr;
    stTo.stVehicleAttr.udwColor = stFrom.stVehicleAttr.udwColor;
    copyText(stSlot.szName, stImage.szName);
    copyText(stSlot.szURL, stImage.szURL);
    if (bPicture) {
        std::memcpy(stSlot.pData, stImage.pData, stImage.udwSize);
    }
    stSlot.udwSize = bPicture ? stImage.udwSize : 0;
    if (stTo.pstVehicleOwner != nullptr && stFrom.pstVehicleOwner != nullptr) {
        *stTo.pstVehicleOwner = *stFrom.pstVehicleOwner;
    }
    stTo.udwIsMonitored = stFrom.udwIsMonitored;
    stTo.udwBelongLibNum = stFrom.udwBelongLibNum;
    std::memcpy(stTo.audwBelongLibIDList, stFrom.audwBelongLibIDList, sizeof(stTo.audwBelongLibIDList));
    releaseVehicleMemberInfo(stFrom);
    return 0;
}

}  // namespace ns_Velkit
