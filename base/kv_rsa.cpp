#include "base/kv_rsa.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <cstring>

namespace {

// Reads a whole text as a number in radix 10 or 16; null when any character
// is not a digit of that radix.
BIGNUM *readNumber(const char *text, int radix)
{
    if (text == nullptr || text[0] == '\0' || (radix != 10 && radix != 16)) {
        return nullptr;
    }
    BIGNUM *bn = nullptr;
    int used = (radix == 16) ? BN_hex2bn(&bn, text) : BN_dec2bn(&bn, text);
    if (used <= 0 || static_cast<size_t>(used) != strlen(text)) {
        BN_free(bn);
        return nullptr;
    }
    return bn;
}

EVP_PKEY *publicKey(const char *eText, int eRadix, const char *nText)
{
    BIGNUM *e = readNumber(eText, eRadix);
    BIGNUM *n = readNumber(nText, 16);
    EVP_PKEY *pkey = nullptr;
    OSSL_PARAM_BLD *bld = nullptr;
    OSSL_PARAM *params = nullptr;
    EVP_PKEY_CTX *ctx = nullptr;
    if (e != nullptr && n != nullptr && !BN_is_zero(n) && !BN_is_zero(e)) {
        bld = OSSL_PARAM_BLD_new();
        if (bld != nullptr && OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, n) == 1 &&
            OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, e) == 1) {
            params = OSSL_PARAM_BLD_to_param(bld);
        }
        ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
        if (params != nullptr && ctx != nullptr && EVP_PKEY_fromdata_init(ctx) == 1) {
            if (EVP_PKEY_fromdata(ctx, &pkey, EVP_PKEY_PUBLIC_KEY, params) != 1) {
                pkey = nullptr;
            }
        }
    }
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(bld);
    BN_free(e);
    BN_free(n);
    return pkey;
}

}  // namespace

int32_t kv_rsa_gen_key(KvRsaKey *key, uint32_t bits, uint32_t exponent)
{
    if (key == nullptr || bits < 512) {
        return -1;
    }
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    BIGNUM *e = BN_new();
    EVP_PKEY *pkey = nullptr;
    bool ok = ctx != nullptr && e != nullptr && BN_set_word(e, exponent) == 1 && EVP_PKEY_keygen_init(ctx) == 1 &&
              EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, static_cast<int>(bits)) == 1 &&
              EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx, e) == 1 && EVP_PKEY_generate(ctx, &pkey) == 1;
    BN_free(e);
    EVP_PKEY_CTX_free(ctx);
    if (!ok) {
        EVP_PKEY_free(pkey);
        return -1;
    }
    kv_rsa_free(key);
    key->pkey = pkey;
    return 0;
}

void kv_rsa_free(KvRsaKey *key)
{
    if (key != nullptr) {
        EVP_PKEY_free(static_cast<EVP_PKEY *>(key->pkey));
        key->pkey = nullptr;
    }
}

bool kv_rsa_has_key(const KvRsaKey *key) { return key != nullptr && key->pkey != nullptr; }

size_t kv_rsa_public_size(const char *eText, int eRadix, const char *nText)
{
    EVP_PKEY *pkey = publicKey(eText, eRadix, nText);
    if (pkey == nullptr) {
        return 0;
    }
    int size = EVP_PKEY_get_size(pkey);
    EVP_PKEY_free(pkey);
    return size > 0 ? static_cast<size_t>(size) : 0;
}

int32_t kv_rsa_public_encrypt(const char *eText, int eRadix, const char *nText, const uint8_t *in, size_t inLen,
                              uint8_t *out, size_t outCapacity, size_t *outLen)
{
    if (in == nullptr || out == nullptr || outLen == nullptr) {
        return -1;
    }
    EVP_PKEY *pkey = publicKey(eText, eRadix, nText);
    if (pkey == nullptr) {
        return -1;
    }
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, pkey, nullptr);
    size_t length = outCapacity;
    bool ok = ctx != nullptr && EVP_PKEY_get_size(pkey) > 0 &&
              static_cast<size_t>(EVP_PKEY_get_size(pkey)) <= outCapacity && EVP_PKEY_encrypt_init(ctx) == 1 &&
              EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
              EVP_PKEY_encrypt(ctx, out, &length, in, inLen) == 1;
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    if (!ok) {
        return -1;
    }
    *outLen = length;
    return 0;
}

int32_t kv_rsa_private_decrypt(const KvRsaKey *key, const uint8_t *in, size_t inLen, uint8_t *out,
                               size_t outCapacity, size_t *outLen)
{
    if (!kv_rsa_has_key(key) || in == nullptr || out == nullptr || outLen == nullptr) {
        return -1;
    }
    EVP_PKEY *pkey = static_cast<EVP_PKEY *>(key->pkey);
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, pkey, nullptr);
    // The plain text is never longer than the block.
    size_t blockSize = static_cast<size_t>(EVP_PKEY_get_size(pkey));
    uint8_t block[1024];
    size_t length = sizeof(block);
    bool ok = ctx != nullptr && blockSize > 0 && blockSize <= sizeof(block) && inLen == blockSize &&
              EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
              EVP_PKEY_decrypt(ctx, block, &length, in, inLen) == 1 && length <= outCapacity;
    EVP_PKEY_CTX_free(ctx);
    if (ok) {
        memcpy(out, block, length);
        *outLen = length;
    }
    OPENSSL_cleanse(block, sizeof(block));
    return ok ? 0 : -1;
}

int32_t kv_rsa_write_hex(const KvRsaKey *key, KvRsaPart part, char *buffer, size_t *length)
{
    if (!kv_rsa_has_key(key) || buffer == nullptr || length == nullptr) {
        return -1;
    }
    BIGNUM *bn = nullptr;
    const char *name = (part == KV_RSA_E) ? OSSL_PKEY_PARAM_RSA_E : OSSL_PKEY_PARAM_RSA_N;
    if (EVP_PKEY_get_bn_param(static_cast<EVP_PKEY *>(key->pkey), name, &bn) != 1) {
        return -1;
    }
    char *hex = BN_bn2hex(bn);
    BN_free(bn);
    if (hex == nullptr) {
        return -1;
    }
    size_t textLength = strlen(hex);
    int32_t result = -1;
    if (textLength < *length) {
        memcpy(buffer, hex, textLength + 1);
        *length = textLength;
        result = 0;
    }
    OPENSSL_free(hex);
    return result;
}
