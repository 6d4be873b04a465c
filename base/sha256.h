// SHA-256 (FIPS 180-4), the library's own: Digest authentication with
// algorithm SHA-256 uses its lower-case hexadecimal form.
#pragma once

#include <cstdint>

namespace ns_Velkit {

struct SHA256_CTX {
    uint64_t totalLength;    // bytes already compressed
    uint32_t pendingLength;  // bytes waiting in block
    uint8_t block[128];      // room for two blocks at the final step
    uint32_t h[8];
};

void SHA256_Init(SHA256_CTX *ctx);
void SHA256_Update(SHA256_CTX *ctx, const void *data, uint32_t length);
// Writes the 32-byte digest and clears the context.
void SHA256_Final(uint8_t digest[32], SHA256_CTX *ctx);
void SHA256_Digest(const void *data, uint32_t length, uint8_t digest[32]);
// 64 lower-case hex digits and a terminator (65 bytes); nothing is written
// when data or out is null.
void SHA256_HexString(const void *data, uint32_t length, char *out);

}  // namespace ns_Velkit
