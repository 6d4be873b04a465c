// Credentials of other devices travel encrypted with the device's RSA key.
// A request that carries one is sent through ovraSendWithKeyRetry: when the
// device answers that the key has changed (60068), the key is fetched again
// into this area object's login record and the request is sent once more.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <functional>
#include <string>

#include "common/base/korval_errors.h"
#include "src/core/DevLoginInfo.h"
#include "src/ovra/request/OvraBase.h"

namespace ns_Velkit {

// The password encrypted with the record's key, Base64-encoded, and the key
// texts that were used. A failed encryption leaves the cipher text empty.
struct OvraCipherPin {
    std::string strPin;
    std::string strKeyE;
    std::string strKeyN;
};
OvraCipherPin ovraEncryptPin(const DevLoginInfo &stLoginInfo, const char *pszPlain);

// The credential encrypted with the record's key into stCipher: 0, or
// kErrNoCipher when it cannot be (no key, an unusable key, a text too long
// for one block); then nothing may be sent in its place.
uint32_t ovraEncryptCredential(const DevLoginInfo &stLoginInfo, const char *pszPlain, std::string &strCipher);
// Adds pszKey with the credential encrypted as above: 0, kErrNoCipher
// or 105 (no node).
uint32_t ovraAddCipher(cJSON *pBody, const char *pszKey, const DevLoginInfo &stLoginInfo, const char *pszPlain);
// Adds "RSAPublicKey" {"RSAPublicKeyE", "RSAPublicKeyN"}: the record's key
// texts as they stand, which tell the device the key that was used.
uint32_t ovraAddPublicKey(cJSON *pBody, const DevLoginInfo &stLoginInfo);

// V1.1 key request first (key mode 2), then V1.0 (key mode 0), over the
// area's own verbs; the texts and the mode go into stLoginInfo. A failed
// V1.1 request is logged at dwExFailLevel, as pszV11Text when given.
uint32_t ovraFetchDeviceKey(COvraBase &area, DevLoginInfo &stLoginInfo, int32_t dwExFailLevel = 4,
                            const char *pszV11Text = nullptr);

// send() builds the request from the area's current login record and sends
// it; its result, or that of the one retry after a key change. A send that
// could not encrypt (kErrNoCipher, nothing sent) is retried the same
// way, and fails with KORVAL_E_CONNECT_FAILED when the fresh key does not help.
// pszV11Warning, when given, is the V1.1 failure's line, at warning level.
uint32_t ovraSendWithKeyRetry(COvraBase &area, const std::function<uint32_t()> &send,
                              const char *pszV11Warning = nullptr);
// The same with the key fetched into stLoginInfo, which then becomes the
// area's login record.
uint32_t ovraSendWithKeyRetry(COvraBase &area, DevLoginInfo &stLoginInfo, const std::function<uint32_t()> &send);
// The first form with the level of the V1.1 failure's line given.
uint32_t ovraSendWithKeyRetryAt(COvraBase &area, int32_t dwExFailLevel, const std::function<uint32_t()> &send);

}  // namespace ns_Velkit
