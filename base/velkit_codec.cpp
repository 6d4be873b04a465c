// Base64, PackBits and the text and number conversions of CCommonFunc.
#include <iconv.h>
#include <langinfo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"

namespace ns_Velkit {

namespace {

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of a Base64 character, or -1 outside the alphabet.
int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Runs one iconv conversion of the whole input into a fresh tracked buffer
// one byte longer than needed and zero-filled. Null on failure.
char *convert(const char *to, const char *from, const char *input, size_t inputLength, size_t *outLength)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return nullptr;
    }
    // Every encoding in use needs at most 4 bytes per input byte.
    size_t capacity = inputLength * 4 + 4;
    if (capacity > UINT32_MAX - 1) {
        iconv_close(cd);
        return nullptr;
    }
    char *output = static_cast<char *>(KV_MALLOC(static_cast<uint32_t>(capacity + 1)));
    if (output == nullptr) {
        iconv_close(cd);
        return nullptr;
    }
    memset(output, 0, capacity + 1);
    char *in = const_cast<char *>(input);
    size_t inLeft = inputLength;
    char *out = output;
    size_t outLeft = capacity;
    size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    if (rc != static_cast<size_t>(-1)) {
        rc = iconv(cd, nullptr, nullptr, &out, &outLeft);
    }
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1) || inLeft != 0) {
        KV_FREE(output);
        return nullptr;
    }
    *outLength = capacity - outLeft;
    return output;
}

}  // namespace

int32_t CCommonFunc::Base64Encode(const uint8_t *pucPlainSrc, uint32_t length, char *pszCodedDst)
{
    if (pucPlainSrc == nullptr || pszCodedDst == nullptr) {
        KLOG_ERR("Invalid param, pucPlainSrc : %p, pszCodedDst : %p", static_cast<const void *>(pucPlainSrc),
                 static_cast<void *>(pszCodedDst));
        return 0;
    }
    if (length == 0) {
        return 0;
    }
    uint32_t written = 0;
    uint32_t i = 0;
    for (; i + 2 < length; i += 3) {
        uint32_t v = (static_cast<uint32_t>(pucPlainSrc[i]) << 16) | (static_cast<uint32_t>(pucPlainSrc[i + 1]) << 8) |
                     pucPlainSrc[i + 2];
        pszCodedDst[written++] = kBase64Alphabet[(v >> 18) & 0x3f];
        pszCodedDst[written++] = kBase64Alphabet[(v >> 12) & 0x3f];
        pszCodedDst[written++] = kBase64Alphabet[(v >> 6) & 0x3f];
        pszCodedDst[written++] = kBase64Alphabet[v & 0x3f];
    }
    if (i < length) {
        uint32_t v = static_cast<uint32_t>(pucPlainSrc[i]) << 16;
        bool two = (i + 1 < length);
        if (two) {
            v |= static_cast<uint32_t>(pucPlainSrc[i + 1]) << 8;
        }
        pszCodedDst[written++] = kBase64Alphabet[(v >> 18) & 0x3f];
        pszCodedDst[written++] = kBase64Alphabet[(v >> 12) & 0x3f];
        pszCodedDst[written++] = two ? kBase64Alphabet[(v >> 6) & 0x3f] : '=';
        pszCodedDst[written++] = '=';
    }
    pszCodedDst[written] = '\0';
    return static_cast<int32_t>(written);
}

uint32_t CCommonFunc::Base64Decode(const char *pucCodedSrc, uint32_t capacity, uint8_t *pucPlainDst)
{
    if (pucCodedSrc == nullptr || pucPlainDst == nullptr) {
        KLOG_ERR("Invalid param, pucCodedSrc : %p, pucPlainDst : %p", static_cast<const void *>(pucCodedSrc),
                 static_cast<void *>(pucPlainDst));
        return 0;
    }
    // The first character outside the alphabet ends the input.
    uint32_t count = 0;
    while (base64Value(static_cast<unsigned char>(pucCodedSrc[count])) >= 0) {
        ++count;
    }
    uint32_t rest = count % 4;
    if (count == 0 || rest == 1) {
        return 0;
    }
    uint32_t length = (count / 4) * 3 + (rest == 2 ? 1 : (rest == 3 ? 2 : 0));
    if (length > capacity) {
        return 0;
    }
    uint32_t out = 0;
    uint32_t bits = 0;
    int held = 0;
    for (uint32_t i = 0; i < count; ++i) {
        bits = (bits << 6) | static_cast<uint32_t>(base64Value(static_cast<unsigned char>(pucCodedSrc[i])));
        held += 6;
        if (held >= 8) {
            held -= 8;
            pucPlainDst[out++] = static_cast<uint8_t>(bits >> held);
        }
    }
    return out;
}

uint32_t CCommonFunc::PackBits(const uint8_t *src, uint32_t length, uint8_t *dst)
{
    if (src == nullptr || dst == nullptr) {
        return 0;
    }
    auto runStartsAt = [&](uint32_t at) {
        return at + 2 < length && src[at] == src[at + 1] && src[at] == src[at + 2];
    };
    uint32_t pos = 0;
    uint32_t written = 0;
    while (pos < length) {
        uint32_t limit = (length - pos > 128) ? pos + 128 : length;
        if (runStartsAt(pos)) {
            uint32_t end = pos + 1;
            while (end < limit && src[end] == src[pos]) {
                ++end;
            }
            dst[written++] = static_cast<uint8_t>(257 - (end - pos));
            dst[written++] = src[pos];
            pos = end;
        } else {
            uint32_t end = pos + 1;
            while (end < limit && !runStartsAt(end)) {
                ++end;
            }
            dst[written++] = static_cast<uint8_t>(end - pos - 1);
            memcpy(&dst[written], &src[pos], end - pos);
            written += end - pos;
            pos = end;
        }
    }
    return written;
}

uint32_t CCommonFunc::UnPackBits(const uint8_t *src, uint32_t rowLength, uint32_t srcLength, uint8_t *dst)
{
    if (src == nullptr || dst == nullptr) {
        return 0;
    }
    uint32_t pos = 0;
    uint32_t written = 0;
    while (srcLength - pos >= 2 && written < rowLength) {
        uint8_t code = src[pos++];
        if (code == 128) {
            continue;
        }
        if (code < 128) {
            uint32_t n = static_cast<uint32_t>(code) + 1;
            if (n > srcLength - pos) {
                break;
            }
            uint32_t fit = rowLength - written;
            if (n > fit) {
                KLOG_ERR("unpacked RLE data would overflow row (copy)\n");
                n = fit;
            }
            memcpy(&dst[written], &src[pos], n);
            written += n;
            pos += static_cast<uint32_t>(code) + 1;
        } else {
            uint32_t n = 257 - static_cast<uint32_t>(code);
            uint32_t fit = rowLength - written;
            if (n > fit) {
                KLOG_ERR("unpacked RLE data would overflow row (run)\n");
                n = fit;
            }
            memset(&dst[written], src[pos++], n);
            written += n;
        }
    }
    if (written < rowLength) {
        printf("not enough RLE data for row\n");
    }
    return written;
}

uint32_t CCommonFunc::UTF8ToMultiBytes(const char *utf8, uint32_t size, char *dst)
{
    if (utf8 == nullptr || dst == nullptr || size == 0) {
        KLOG_ERR("Invalid param, utf8 : %p, dst : %p, size : %u", static_cast<const void *>(utf8),
                 static_cast<void *>(dst), size);
        return kErrUnspecified;
    }
    size_t inputLength = strlen(utf8);
    if (inputLength == 0) {
        KLOG_ERR("Utf-8 to Unicode fail, size = 0.");
        return kErrUnspecified;
    }
    size_t wideLength = 0;
    char *wide = convert("UTF-16LE", "UTF-8", utf8, inputLength, &wideLength);
    if (wide == nullptr) {
        KLOG_ERR("Utf-8 to Unicode fail.");
        return kErrUnspecified;
    }
    // The process's multibyte encoding; the plain C locale names ASCII,
    // where file names on this system are UTF-8.
    const char *codeset = nl_langinfo(CODESET);
    if (codeset == nullptr || codeset[0] == '\0' || strcmp(codeset, "ANSI_X3.4-1968") == 0) {
        codeset = "UTF-8";
    }
    size_t multiLength = 0;
    char *multi = convert(codeset, "UTF-16LE", wide, wideLength, &multiLength);
    KV_FREE(wide);
    if (multi == nullptr) {
        KLOG_ERR("Unicode to Mutil Byte fail.");
        return kErrUnspecified;
    }
    if (multiLength == 0) {
        KV_FREE(multi);
        KLOG_ERR("Unicode to Mutil Byte, size = 0");
        return kErrUnspecified;
    }
    size_t keep = (size >= 2) ? size - 2 : 0;
    if (keep > multiLength) {
        keep = multiLength;
    }
    memcpy(dst, multi, keep);
    dst[keep] = '\0';
    KV_FREE(multi);
    return 0;
}

int32_t CCommonFunc::StrToInt(const char *text)
{
    if (text == nullptr) {
        return -1;
    }
    return atoi(text);
}

uint32_t roundDiv10(int32_t value)
{
    if (value >= 0) {
        return static_cast<uint32_t>(value / 10 + (value % 10 >= 5 ? 1 : 0));
    }
    return static_cast<uint32_t>(value / 10);
}

}  // namespace ns_Velkit
