// The system area: device information, managed devices, time, upgrade, logs, organisations.
// Operations not declared here answer 203 through the stubs of
// COvraAreaSystem (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CDevChlDetailQryList;

// The device information the system area reads for the session.
struct OvraSysDeviceInfo {
    uint32_t udwID;
    uint32_t udwDevType;         // the library's device type (1, 101, 501, 103)
    char szSerialNumber[32];
    char szReserved[64];         // not filled
    char szDeviceName[256];
    char szDeviceModel[256];
    char szFirmwareVersion[256];
    char szManufacturer[64];
};

class CSystemOVRA : public COvraAreaSystem {
public:
    // The detail list of the device's own video channels (system_chn_OVRA.cpp).
    uint32_t getDevChnDetailList(CDevChlDetailQryList *pList);
    using COvraAreaSystem::getDeviceInfo;  // other argument types still reach the stub
    // GET "/OVRA/V1.0/System/DeviceInfo".
    uint32_t getDeviceInfo(OvraSysDeviceInfo &stInfo);
};

}  // namespace ns_Velkit
