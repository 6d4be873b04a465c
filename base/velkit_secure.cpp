// Credential helpers of CCommonFunc: RSA wrappers over the RSA layer, the
// dynamic password and the credential scrambler.
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstring>

#include "base/md5.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"

namespace ns_Velkit {

namespace {

// Obscuring, not protection: the scrambled form is a fixed wire format that
// devices undo with the same table, so it carries no secret of its own.
const uint8_t kScrambleTable[32] = {0x4b, 0x17, 0xa9, 0x3e, 0xd2, 0x65, 0x81, 0xfc, 0x2a, 0x9d, 0x70,
                                    0xc3, 0x08, 0xb6, 0x5f, 0xe1, 0x36, 0x94, 0x7b, 0x0d, 0xca, 0x52,
                                    0xef, 0x29, 0x87, 0x1c, 0xb0, 0x63, 0xd8, 0x45, 0x9a, 0xf7};

inline uint8_t rotl8(uint8_t v, unsigned n) { return static_cast<uint8_t>((v << n) | (v >> (8 - n))); }
inline uint8_t rotr8(uint8_t v, unsigned n) { return static_cast<uint8_t>((v >> n) | (v << (8 - n))); }

uint8_t scrambleByte(uint8_t v, uint32_t i)
{
    v ^= kScrambleTable[(i * 7 + 3) % 32];
    v = rotl8(v, i % 7 + 1);
    return static_cast<uint8_t>(v + static_cast<uint8_t>(i * 29 + 0x5b));
}

uint8_t unscrambleByte(uint8_t v, uint32_t i)
{
    v = static_cast<uint8_t>(v - static_cast<uint8_t>(i * 29 + 0x5b));
    v = rotr8(v, i % 7 + 1);
    return v ^ kScrambleTable[(i * 7 + 3) % 32];
}

}  // namespace

uint32_t CCommonFunc::RSAEncode(uint32_t mode, const char *pszE, const char *pszN, const char *pszPlain, char *out)
{
    if (pszE == nullptr || pszN == nullptr || pszPlain == nullptr || out == nullptr || RAND_status() != 1) {
        KLOG_ERR("init rsa failed");
        return KORVAL_E_CONNECT_FAILED;
    }
    size_t plainLength = strlen(pszPlain);
    int radix = (mode != 0) ? 16 : 10;
    uint8_t block[kRsaBlockBytes];
    size_t blockLength = 0;
    // Only 1,024-bit keys: callers size their buffers for one 128-byte block.
    if (plainLength > kRsaPlainMax || kv_rsa_public_size(pszE, radix, pszN) != kRsaBlockBytes ||
        kv_rsa_public_encrypt(pszE, radix, pszN, reinterpret_cast<const uint8_t *>(pszPlain), plainLength, block,
                              sizeof(block), &blockLength) != 0 ||
        blockLength != kRsaBlockBytes) {
        KLOG_ERR("rsa encrypt failed");
        return KORVAL_E_CONNECT_FAILED;
    }
    Base64Encode(block, kRsaBlockBytes, out);
    return 0;
}

int32_t CCommonFunc::RSADecodeWithKey(const KvRsaKey *key, const uint8_t *cipher, uint8_t *out, size_t *outLen)
{
    if (RAND_status() != 1) {
        KLOG_ERR("init rsa fail");
        return -1;
    }
    size_t length = 0;
    if (cipher == nullptr || out == nullptr ||
        kv_rsa_private_decrypt(key, cipher, kRsaBlockBytes, out, kRsaDecodeCapacity - 1, &length) != 0) {
        KLOG_ERR("rsa decrypt fail");
        return -1;
    }
    if (outLen != nullptr) {
        *outLen = length;
    }
    return 0;
}

int32_t CCommonFunc::RSADecode(const uint8_t *cipher, uint8_t *out)
{
    if (out != nullptr) {
        // Zero-filled, so that a text comes back terminated.
        memset(out, 0, kRsaDecodeCapacity);
    }
    IHelperContext *pContext = helperContext();
    if (pContext == nullptr) {
        KLOG_ERR("rsa decrypt fail");
        return -1;
    }
    RWLockReadGuard guard(pContext->rsaKeyLock());
    return RSADecodeWithKey(pContext->rsaKey(), cipher, out, nullptr);
}

int32_t CCommonFunc::RSAGenKey(KvRsaKey *key)
{
    if (RAND_status() != 1) {
        KLOG_ERR("init ctr_drbg_init fail");
        return -1;
    }
    if (key == nullptr || kv_rsa_gen_key(key, kRsaBlockBytes * 8, 65537) != 0) {
        KLOG_ERR("rsa_gen_key fail");
        return -1;
    }
    return 0;
}

uint32_t CCommonFunc::CalcDynamicPasswd(const char *type, const char *key, const char *time, const char *serial,
                                        char *out)
{
    if (key == nullptr || key[0] == '\0' || time == nullptr || time[0] == '\0' || serial == nullptr ||
        serial[0] == '\0' || out == nullptr) {
        // Never the key itself.
        KLOG_ERR("Invalid param, time : %s, serial : %s", time != nullptr ? time : "",
                 serial != nullptr ? serial : "");
        return kErrUnspecified;
    }
    if (type == nullptr || strcmp(type, "A") != 0) {
        out[0] = '\0';
        return 0;
    }
    uint32_t seconds = 0;
    for (const char *p = time; *p >= '0' && *p <= '9'; ++p) {
        seconds = seconds * 10u + static_cast<uint32_t>(*p - '0');
    }
    long long window = static_cast<long long>(seconds - seconds % 30u);
    char text[260];
    int length = snprintf(text, sizeof(text), "%lld:%s:%s", window, key, serial);
    if (length < 0) {
        length = 0;
    } else if (length >= static_cast<int>(sizeof(text))) {
        length = sizeof(text) - 1;
    }
    MD5_HexString(text, static_cast<uint32_t>(length), out);
    OPENSSL_cleanse(text, sizeof(text));
    return 0;
}

void CCommonFunc::scramblePasswd(const char *in, char *out)
{
    if (out == nullptr) {
        return;
    }
    out[0] = '\0';
    if (in == nullptr) {
        return;
    }
    uint8_t bytes[kScrambleMax];
    uint32_t length = static_cast<uint32_t>(strnlen(in, kScrambleMax));
    for (uint32_t i = 0; i < length; ++i) {
        bytes[i] = scrambleByte(static_cast<uint8_t>(in[i]), i);
    }
    Base64Encode(bytes, length, out);
    OPENSSL_cleanse(bytes, sizeof(bytes));
}

void CCommonFunc::unscramblePasswd(const char *in, char *out)
{
    if (out == nullptr) {
        return;
    }
    out[0] = '\0';
    if (in == nullptr || in[0] == '\0') {
        return;
    }
    uint8_t bytes[kScrambleMax];
    uint32_t length = Base64Decode(in, kScrambleMax, bytes);
    for (uint32_t i = 0; i < length; ++i) {
        out[i] = static_cast<char>(unscrambleByte(bytes[i], i));
    }
    out[length] = '\0';
    OPENSSL_cleanse(bytes, sizeof(bytes));
}

}  // namespace ns_Velkit
