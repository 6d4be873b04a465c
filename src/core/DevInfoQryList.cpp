#include "src/core/DevInfoQryList.h"

#include "common/bp/mem_management.h"

namespace ns_Velkit {

void freeDevInfoBlocks(DevBasicInfo &stInfo)
{
    KV_DELETE(stInfo.pstSmartLockInfo);
    stInfo.pstSmartLockInfo = nullptr;
    KV_DELETE(stInfo.pstPlayerInfo);
    stInfo.pstPlayerInfo = nullptr;
    KV_DELETE_ARRAY(stInfo.pudwChannelIndexList);
    stInfo.pudwChannelIndexList = nullptr;
}

}  // namespace ns_Velkit
