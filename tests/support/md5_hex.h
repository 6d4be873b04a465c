// The MD5 of a text as lower-case hex, by OpenSSL: a check independent of
// the library's own digest code.
#pragma once

#include <openssl/evp.h>

#include <string>

namespace korval_test {

inline std::string md5Hex(const std::string &strData)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(strData.data(), strData.size(), md, &n, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        out += kHex[md[i] >> 4];
        out += kHex[md[i] & 0x0F];
    }
    return out;
}

}  // namespace korval_test
