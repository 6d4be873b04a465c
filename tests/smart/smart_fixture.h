// A session logged in to the simulated device for the smart exports, with
// helpers that build the records the person exports take.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "src/core/sigleObject.h"
#include "support/exported_device.h"

namespace smart_test {

template <size_t N>
void setText(char (&szField)[N], const std::string &strText)
{
    std::memset(szField, 0, N);
    std::memcpy(szField, strText.data(), std::min(strText.size(), N - 1));
}

// A person with a name and, per picture, its bytes (the buffers stay with
// the test; info() points the record at them where they are now).
struct PersonUpload {
    PersonInfo stInfo{};
    std::vector<std::string> pictures;

    explicit PersonUpload(const std::string &strName, std::vector<std::string> vecPictures = {})
        : pictures(std::move(vecPictures))
    {
        setText(stInfo.szPersonName, strName);
        stInfo.udwImageNum = static_cast<UINT32>(pictures.size());
        for (size_t i = 0; i < pictures.size() && i < KORVAL_MAX_PERSON_IMAGE_NUM; ++i) {
            setText(stInfo.astImageList[i].stImage.szName, "face" + std::to_string(i) + ".jpg");
            stInfo.astImageList[i].stImage.udwSize = static_cast<UINT32>(pictures[i].size());
        }
    }
    PersonInfo info()
    {
        for (size_t i = 0; i < pictures.size() && i < KORVAL_MAX_PERSON_IMAGE_NUM; ++i) {
            stInfo.astImageList[i].stImage.pData = reinterpret_cast<BYTE *>(&pictures[i][0]);
        }
        return stInfo;
    }
};

// The Base64 text of some bytes, and bytes of a pattern.
inline std::string toBase64(const std::string &strBytes)
{
    std::string strText((strBytes.size() + 2) / 3 * 4 + 1, '\0');
    const int32_t dwLen = ns_Velkit::CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>(strBytes.data()),
                                                               static_cast<uint32_t>(strBytes.size()), &strText[0]);
    strText.resize(static_cast<size_t>(dwLen));
    return strText;
}
inline std::string patternBytes(size_t udwLen, unsigned char seed = 1)
{
    std::string s(udwLen, '\0');
    for (size_t i = 0; i < udwLen; ++i) {
        s[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    }
    return s;
}

// Pictures as devices send them.
namespace pictures {

inline std::string base64(const std::string &strBytes)
{
    return toBase64(strBytes);
}

inline std::string bytes(size_t udwLen, unsigned char seed = 1)
{
    std::string s(udwLen, '\0');
    for (size_t i = 0; i < udwLen; ++i) {
        s[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    }
    return s;
}

// An inline picture object; udwSize overrides the Base64 length sent.
inline std::string picture(const std::string &strName, const std::string &strBytes, long long llSize = -1)
{
    const std::string strText = base64(strBytes);
    return R"({"Name":")" + strName + R"(","Size":)" +
           std::to_string(llSize < 0 ? static_cast<long long>(strText.size()) : llSize) + R"(,"URL":"/p/)" + strName +
           R"(","Data":")" + strText + R"("})";
}

}  // namespace pictures

using SmartTest = korval_test::ExportedDeviceTest;

// A marker the last error holds before a call, so that a call that must not
// touch it can be told from one that wrote 0.
constexpr UINT32 kUntouched = 0x5EED;
inline void markLastError()
{
    ns_Velkit::s_pSingleObj->setLastError(kUntouched);
}

}  // namespace smart_test
