// Credentials of other devices travel encrypted with the device's RSA key.
// A request that carries one is sent through ovraSendWithKeyRetry: when the
// device answers that the key has changed (60068), the key is fetched again
// into this area object's login record and the request is sent once more.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "src/core/DevLoginInfo.h"
#include "src/ovra/OvraBase.h"

namespace ns_Velkit {

constexpr uint32_t kOvraCodeKeyChanged = 60068;

// The password encrypted with the record's key, Base64-encoded, and the key
// texts that were used. A failed encryption leaves the cipher text empty.
struct OvraCipherPin {
    std::string strPin;
    std::string strKeyE;
    std::string strKeyN;
};
OvraCipherPin ovraEncryptPin(const DevLoginInfo &stLoginInfo, const char *pszPlain);

// V1.1 key request first (key mode 2), then V1.0 (key mode 0), over the
// area's own verbs; the texts and the mode go into stLoginInfo.
uint32_t ovraFetchDeviceKey(COvraBase &area, DevLoginInfo &stLoginInfo);

// send() builds the request from the area's current login record and sends
// it; its result, or that of the one retry after a key change.
uint32_t ovraSendWithKeyRetry(COvraBase &area, const std::function<uint32_t()> &send);

}  // namespace ns_Velkit
