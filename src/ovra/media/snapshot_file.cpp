// The local file of a picture download.
#include "src/ovra/media/snapshot_file.h"

#include <cstring>

#include "base/velkit_func.h"

namespace ns_Velkit {

std::string fieldText(const char *pszField, size_t udwFieldSize)
{
    if (pszField == nullptr) {
        return std::string();
    }
    return std::string(pszField, strnlen(pszField, udwFieldSize));
}

void copyBoundedText(const std::string &strText, size_t udwBufSize, char *pszBuf)
{
    if (pszBuf == nullptr || udwBufSize == 0) {
        return;
    }
    size_t udwLen = strText.size() < udwBufSize - 1 ? strText.size() : udwBufSize - 1;
    memcpy(pszBuf, strText.data(), udwLen);
    pszBuf[udwLen] = '\0';
}

std::string preparePictureFile(const char *pszName, size_t udwFieldSize)
{
    std::string strFile = fieldText(pszName, udwFieldSize) + ".jpg";
    if (strFile.size() > kPictureFileNameMax) {
        strFile.resize(kPictureFileNameMax);
    }
    (void)CCommonFunc::CreateDirectoryW(strFile.c_str());
    return strFile;
}

}  // namespace ns_Velkit
