// Files of the maintenance suites: written for an upload, and the MD5 a
// device checks them by.
#pragma once

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>

namespace maintenance_test {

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

inline void writeFile(const std::string &strPath, const std::string &strData)
{
    FILE *pFile = fopen(strPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr) << strPath;
    fwrite(strData.data(), 1, strData.size(), pFile);
    fclose(pFile);
}

}  // namespace maintenance_test
