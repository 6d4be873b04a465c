// Result codes that the core itself produces. Device codes (the Ovra
// StatusCode, mapped ONVIF faults) pass through the exports unchanged. The
// codes callers see by name take their values from the public header.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"

namespace ns_Velkit {

constexpr uint32_t kErrSuccess = 0;
constexpr uint32_t kErrFindHandleAbsentShort = 4;  // handle unknown to its device (three families)
constexpr uint32_t kErrUserNotExist = 5;
constexpr uint32_t kErrNotInitialised = KORVAL_E_NOT_INITIALISED;
constexpr uint32_t kErrFindEnd = KORVAL_E_FIND_END;
constexpr uint32_t kErrNoObject = KORVAL_E_NULL_OBJECT;
constexpr uint32_t kErrInvalidParam = KORVAL_E_INVALID_PARAM;
constexpr uint32_t kErrNoMemory = KORVAL_E_NO_MEMORY;
constexpr uint32_t kErrNeedMoreMemory = KORVAL_E_NEED_MORE_MEMORY;
constexpr uint32_t kErrUploadTooLarge = KORVAL_E_UPLOAD_TOO_LARGE;
constexpr uint32_t kErrNotSupported = KORVAL_E_NOT_SUPPORTED;
constexpr uint32_t kErrNodeMissing = KORVAL_E_JSON_NODE;
constexpr uint32_t kErrListEnd = KORVAL_E_FIND_HANDLE;
constexpr uint32_t kErrInitFailed = KORVAL_E_INIT_FAILED;
constexpr uint32_t kErrSerialNotFound = 1001;
constexpr uint32_t kErrPlayHandleNotFound = KORVAL_E_PLAY_HANDLE_NOT_FOUND;
constexpr uint32_t kErrFindHandleNotExist = KORVAL_E_FIND_LIST_GONE;
constexpr uint32_t kErrDeviceNotFound = KORVAL_E_DEVICE_NOT_FOUND;
// A caller array of a sequence resource or a scene sequence plan is too small
// for the device's entries; the needed count is written back.
constexpr uint32_t kErrSeqArrayTooSmall = 18;

}  // namespace ns_Velkit
