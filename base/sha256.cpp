#include "base/sha256.h"

#include <cstring>

#include "base/secret_text.h"

namespace ns_Velkit {

namespace {

const uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

inline uint32_t rotr(uint32_t x, uint32_t n) { return (x >> n) | (x << (32 - n)); }

void compress(uint32_t h[8], const uint8_t *data, uint32_t blocks)
{
    for (uint32_t blockIndex = 0; blockIndex < blocks; ++blockIndex) {
        const uint8_t *p = data + blockIndex * 64;
        uint32_t w[64];
        for (int t = 0; t < 16; ++t) {
            w[t] = (static_cast<uint32_t>(p[t * 4]) << 24) | (static_cast<uint32_t>(p[t * 4 + 1]) << 16) |
                   (static_cast<uint32_t>(p[t * 4 + 2]) << 8) | static_cast<uint32_t>(p[t * 4 + 3]);
        }
        for (int t = 16; t < 64; ++t) {
            uint32_t s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
            uint32_t s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
        for (int t = 0; t < 64; ++t) {
            uint32_t t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[t] + w[t];
            uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            k = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += k;
        // The first words are the block's bytes, a password among them in Digest.
        wipeBytes(w, sizeof(w));
    }
}

}  // namespace

void SHA256_Init(SHA256_CTX *ctx)
{
    static const uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    ctx->totalLength = 0;
    ctx->pendingLength = 0;
    memcpy(ctx->h, kInitial, sizeof(kInitial));
}

void SHA256_Update(SHA256_CTX *ctx, const void *data, uint32_t length)
{
    const uint8_t *input = static_cast<const uint8_t *>(data);
    // Fill the pending block first.
    uint32_t room = 64 - ctx->pendingLength;
    uint32_t take = length < room ? length : room;
    memcpy(&ctx->block[ctx->pendingLength], input, take);
    if (ctx->pendingLength + length < 64) {
        ctx->pendingLength += length;
        return;
    }
    compress(ctx->h, ctx->block, 1);
    // Then whole blocks straight from the input; keep the remainder.
    uint32_t rest = length - take;
    uint32_t blocks = rest / 64;
    compress(ctx->h, input + take, blocks);
    uint32_t remainder = rest % 64;
    memcpy(ctx->block, input + take + blocks * 64, remainder);
    ctx->pendingLength = remainder;
    ctx->totalLength += static_cast<uint64_t>(blocks + 1) * 64;
}

void SHA256_Final(uint8_t digest[32], SHA256_CTX *ctx)
{
    uint32_t blocks = (ctx->pendingLength > 55) ? 2 : 1;
    uint32_t paddedLength = blocks * 64;
    // The 64-bit length field carries the full bit count.
    uint64_t bits = (ctx->totalLength + ctx->pendingLength) * 8;
    memset(&ctx->block[ctx->pendingLength], 0, paddedLength - ctx->pendingLength);
    ctx->block[ctx->pendingLength] = 0x80;
    for (int i = 0; i < 8; ++i) {
        ctx->block[paddedLength - 1 - i] = static_cast<uint8_t>(bits >> (i * 8));
    }
    compress(ctx->h, ctx->block, blocks);
    for (int i = 0; i < 8; ++i) {
        digest[i * 4] = static_cast<uint8_t>(ctx->h[i] >> 24);
        digest[i * 4 + 1] = static_cast<uint8_t>(ctx->h[i] >> 16);
        digest[i * 4 + 2] = static_cast<uint8_t>(ctx->h[i] >> 8);
        digest[i * 4 + 3] = static_cast<uint8_t>(ctx->h[i]);
    }
    memset(ctx, 0, sizeof(*ctx));
}

void SHA256_Digest(const void *data, uint32_t length, uint8_t digest[32])
{
    SHA256_CTX ctx;
    SHA256_Init(&ctx);
    SHA256_Update(&ctx, data, length);
    SHA256_Final(digest, &ctx);
}

void SHA256_HexString(const void *data, uint32_t length, char *out)
{
    if (data == nullptr || out == nullptr) {
        return;
    }
    static const char kDigits[] = "0123456789abcdef";
    uint8_t digest[32];
    SHA256_Digest(data, length, digest);
    for (int i = 0; i < 32; ++i) {
        out[i * 2] = kDigits[digest[i] >> 4];
        out[i * 2 + 1] = kDigits[digest[i] & 0x0f];
    }
    out[64] = '\0';
}

}  // namespace ns_Velkit
