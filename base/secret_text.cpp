#include "base/secret_text.h"

#include <openssl/crypto.h>

#include <cstring>

namespace ns_Velkit {

void wipeBytes(void *pData, size_t udwSize)
{
    if (pData != nullptr && udwSize != 0) {
        OPENSSL_cleanse(pData, udwSize);
    }
}

void wipeText(std::string &strText)
{
    // What lies past the end of a text that once was longer is wiped too.
    strText.resize(strText.capacity());
    wipeBytes(&strText[0], strText.size());
    strText.clear();
}

SecretText::SecretText(const char *pszText) : SecretText(pszText, pszText != nullptr ? std::strlen(pszText) : 0) {}

SecretText::SecretText(const std::string &strText) : SecretText(strText.data(), strText.size()) {}

SecretText::SecretText(const char *pData, size_t udwSize)
{
    if (pData != nullptr && udwSize != 0) {
        m_pStore = std::make_shared<Store>(pData, udwSize);
    }
}

const std::string &SecretText::emptyText()
{
    static const std::string s_strEmpty;
    return s_strEmpty;
}

}  // namespace ns_Velkit
