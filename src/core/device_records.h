// Internal records of the device-information lists that differ from the
// exported ones.
#pragma once

#include <cstdint>

namespace ns_Velkit {

// The device behind one channel (836 bytes); the exported DevChlBasicInfo
// takes its ID and five texts.
struct ChlDeviceInfo {
    int32_t dwID;
    char szDeviceModel[64];
    char szSerialNumber[64];
    char szFirmwareVersion[64];
    char szHardwareID[64];
    char szUbootVersion[64];
    uint8_t aucReserved[512];
};

}  // namespace ns_Velkit
