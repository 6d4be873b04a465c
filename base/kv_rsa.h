// RSA layer: the operations the credential code needs, over OpenSSL.
//
// Keys are RSA key pairs of any size the caller asks for (the library uses
// 1,024 bits with exponent 65537); every block uses PKCS#1 v1.5 encryption
// padding. All functions return 0 on success and -1 on failure and leave
// nothing allocated behind on failure.
#pragma once

#include <cstddef>
#include <cstdint>

// One key pair (private and public halves). Zero-initialised means "no key".
struct KvRsaKey {
    void *pkey = nullptr;  // the OpenSSL key object
};

enum KvRsaPart { KV_RSA_E = 0, KV_RSA_N = 1 };

int32_t kv_rsa_gen_key(KvRsaKey *key, uint32_t bits, uint32_t exponent);
void kv_rsa_free(KvRsaKey *key);
bool kv_rsa_has_key(const KvRsaKey *key);

// Modulus size in bytes of the public key given as texts (radix 10 or 16;
// the whole text must be digits of that radix), or 0 when unusable.
size_t kv_rsa_public_size(const char *eText, int eRadix, const char *nText);

// Encrypts inLen bytes with the public key {E, N}; the output is one block
// of the modulus size, which must fit outCapacity.
int32_t kv_rsa_public_encrypt(const char *eText, int eRadix, const char *nText, const uint8_t *in, size_t inLen,
                              uint8_t *out, size_t outCapacity, size_t *outLen);

// Decrypts one block with the private half of key.
int32_t kv_rsa_private_decrypt(const KvRsaKey *key, const uint8_t *in, size_t inLen, uint8_t *out,
                               size_t outCapacity, size_t *outLen);

// Writes E or N as upper-case hexadecimal text (terminated) into buffer;
// *length holds its capacity on entry and the text length on return.
int32_t kv_rsa_write_hex(const KvRsaKey *key, KvRsaPart part, char *buffer, size_t *length);
