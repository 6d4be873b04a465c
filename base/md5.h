// MD5 (RFC 1321), the library's own: Digest authentication and the dynamic
// password use its lower-case hexadecimal form.
#pragma once

#include <cstdint>

namespace ns_Velkit {

struct MD5_CTX {
    uint32_t state[4];
    uint32_t count[2];  // bit count, low word first
    uint8_t buffer[64];
};

void MD5_Init(MD5_CTX *ctx);
void MD5_Update(MD5_CTX *ctx, const void *data, uint32_t length);
// Writes the 16-byte digest and clears the context.
void MD5_Final(uint8_t digest[16], MD5_CTX *ctx);
void MD5_Digest(const void *data, uint32_t length, uint8_t digest[16]);
// 32 lower-case hex digits and a terminator (33 bytes).
void MD5_HexString(const void *data, uint32_t length, char *out);

}  // namespace ns_Velkit
