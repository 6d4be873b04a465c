// Result codes that the core itself produces. Device codes (the Ovra
// StatusCode, mapped ONVIF faults) pass through the exports unchanged.
#pragma once

#include <cstdint>

namespace ns_Velkit {

constexpr uint32_t kErrSuccess = 0;
constexpr uint32_t kErrFindHandleAbsentShort = 4;  // handle unknown to its device (three families)
constexpr uint32_t kErrUserNotExist = 5;
constexpr uint32_t kErrNotInitialised = 6;
constexpr uint32_t kErrFindEnd = 11;               // no more records (most families)
constexpr uint32_t kErrNoObject = 101;             // a required internal object is absent
constexpr uint32_t kErrInvalidParam = 102;
constexpr uint32_t kErrNoMemory = 105;
constexpr uint32_t kErrNeedMoreMemory = 130;       // caller arrays too small, needed counts written back
constexpr uint32_t kErrNotSupported = 203;
constexpr uint32_t kErrNodeMissing = 204;        // a reply lacks a node the request requires
constexpr uint32_t kErrListEnd = 205;              // no more records (other families), or handle unknown
constexpr uint32_t kErrInitFailed = 207;
constexpr uint32_t kErrSerialNotFound = 1001;
constexpr uint32_t kErrPlayHandleNotFound = 2003;
constexpr uint32_t kErrFindHandleNotExist = 10803;
constexpr uint32_t kErrDeviceNotFound = 101200;

}  // namespace ns_Velkit
