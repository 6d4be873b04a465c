// A video source in a display request: the source's login name and PIN as
// they travel to the wall controller, the key object beside them, the one
// key refresh of a request that sends a source, and the credentials read
// back from a binding.
//
// The PIN always travels RSA-encrypted with the device's key; the login
// name as it is. A login record without a usable key (none fetched yet, a
// key mode that is not one of the two key requests', a key that cannot
// encrypt) sends nothing: the request fails with kErrNoCipher, which
// zrSendWithSource answers by fetching the key once and building the request
// again (200 when that does not help either).
#pragma once

#include <cjson/cJSON.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "src/core/DevLoginInfo.h"
#include "src/ovra/request/OvraBase.h"

namespace ns_Velkit {

// Login name and PIN of a source record, each a caller's fixed text field.
struct ZRSourceCredentials {
    const char *pszLoginName;
    size_t uLoginNameSize;
    const char *pszPIN;
    size_t uPINSize;
};

template <typename Source>
ZRSourceCredentials zrCredentialsOf(const Source &stSource)
{
    return {stSource.szLoginName, sizeof(stSource.szLoginName), stSource.szPIN, sizeof(stSource.szPIN)};
}

// "RSAPublicKey" {"RSAPublicKeyE", "RSAPublicKeyN"} with the record's key
// texts; sent with every source, with credentials or without.
uint32_t zrAddSourceKey(cJSON *pSource, const DevLoginInfo &stLogin);

// "RSAPublicKey" for one input of a list whose inputs name the key each:
// only with credential flag 1 under one of the two key requests' modes.
uint32_t zrAddInputKey(cJSON *pSource, const DevLoginInfo &stLogin, uint32_t udwCredentialFlag);

// With credential flag 1, "LoginName" and "PIN" (encrypted) into pSource:
// 0, kErrNoCipher (nothing added) or 105. Any other flag adds neither
// and needs no key.
uint32_t zrAddSourceCredentials(cJSON *pSource, const DevLoginInfo &stLogin, uint32_t udwCredentialFlag,
                                const ZRSourceCredentials &stCredentials);

// Sends a request that carries a source: send() builds it from the display
// object's login record as it stands and sends it; on 60068 (or when it
// could not encrypt) the key is fetched once into the display object
// (V1.1, then V1.0; dwExFailLevel is the level of the V1.1 failure's line)
// and send() runs once more.
uint32_t zrSendWithSource(COvraBase &display, int32_t dwExFailLevel, const std::function<uint32_t()> &send);

// "LoginName" and "PIN" of a source read back from the device, unscrambled,
// into the record's two 256-byte fields (at most 255 characters, always
// terminated); an absent key gives an empty text.
void zrReadSourceCredentials(const cJSON *pSource, char (&szLoginName)[256], char (&szPIN)[256]);

}  // namespace ns_Velkit
