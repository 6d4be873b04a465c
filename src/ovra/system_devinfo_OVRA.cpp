// The device-information request of the system area.
#include <cjson/cJSON.h>

#include "base/json_func.h"
#include "src/ovra/ovra_mapping.h"
#include "src/ovra/ovra_request.h"
#include "src/ovra/system_OVRA.h"

namespace ns_Velkit {

namespace {

// DeviceType on the wire to the library's device type; another value leaves
// the caller's type as it was.
uint32_t readDeviceType(const cJSON *pObj, const char *pszKey, void *pField, uint32_t)
{
    uint32_t udwWire = 0;
    if (CJsonFunc::GetUIntByKey(pObj, pszKey, udwWire) != 0) {
        return kOvraCodeFail;
    }
    uint32_t udwType = 0;
    switch (udwWire) {
    case 0: udwType = 1; break;
    case 1: udwType = 101; break;
    case 3: udwType = 501; break;
    case 4: udwType = 103; break;
    default: return kOvraCodeFail;
    }
    *static_cast<uint32_t *>(pField) = udwType;
    return 0;
}

constexpr OvraCustom kDeviceType = {readDeviceType, nullptr};

constexpr OvraField kDeviceInfo[] = {
    OVRA_U32(OvraSysDeviceInfo, udwID, "ID"),
    OVRA_CUSTOM(OvraSysDeviceInfo, udwDevType, "DeviceType", kDeviceType),
    OVRA_TEXT(OvraSysDeviceInfo, szSerialNumber, "SerialNumber"),
    OVRA_TEXT(OvraSysDeviceInfo, szDeviceName, "DeviceName"),
    OVRA_TEXT(OvraSysDeviceInfo, szDeviceModel, "DeviceModel"),
    OVRA_TEXT(OvraSysDeviceInfo, szFirmwareVersion, "FirmwareVersion"),
    OVRA_TEXT(OvraSysDeviceInfo, szManufacturer, "Manufacturer"),
};

}  // namespace

uint32_t CSystemOVRA::getDeviceInfo(OvraSysDeviceInfo &stInfo)
{
    return OVRA_GET_RECORD("/OVRA/V1.0/System/DeviceInfo", kDeviceInfo, stInfo);
}

}  // namespace ns_Velkit
