#include "src/ovra/media/push_readers.h"

#include "base/velkit_func.h"

namespace ns_Velkit {

namespace push_read {

std::string messageLength(const char *pszBuf)
{
    return "(" + std::to_string(pszBuf != nullptr ? std::strlen(pszBuf) : 0) + " bytes)";
}


bool decodeKey(const cJSON *pObj, const char *pszKey, uint32_t udwMaxChars, uint32_t udwCapacity,
               std::vector<uint8_t> &bytes)
{
    bytes.clear();
    const cJSON *pText = child(pObj, pszKey);
    if (!cJSON_IsString(pText) || pText->valuestring == nullptr || pText->valuestring[0] == '\0') {
        return false;
    }
    std::string strText(pText->valuestring, strnlen(pText->valuestring, udwMaxChars));
    // As large as the text decodes to, whatever capacity was announced: a
    // short text never costs the size a device claims.
    const size_t udwDecodable = strText.size() / 4 * 3 + 2;
    bytes.resize(udwDecodable < udwCapacity ? udwDecodable : udwCapacity);
    uint32_t udwLen =
        bytes.empty() ? 0
                      : CCommonFunc::Base64Decode(strText.c_str(), static_cast<uint32_t>(bytes.size()), bytes.data());
    bytes.resize(udwLen);
    return true;
}

uint8_t *trackedCopy(const std::vector<uint8_t> &bytes, size_t udwAlloc)
{
    if (udwAlloc < bytes.size() || udwAlloc > UINT32_MAX || !queryFillTakes(udwAlloc)) {
        return nullptr;
    }
    uint8_t *p = static_cast<uint8_t *>(KV_MALLOC(static_cast<uint32_t>(udwAlloc)));
    if (p != nullptr) {
        std::memset(p, 0, udwAlloc);
        if (!bytes.empty()) {
            std::memcpy(p, bytes.data(), bytes.size());
        }
    }
    return p;
}

uint8_t *decodedPicture(const cJSON *pObj, const char *pszKey, uint32_t udwMaxChars, uint32_t &udwLen,
                        bool &bNoMemory)
{
    udwLen = 0;
    std::vector<uint8_t> bytes;
    if (!decodeKey(pObj, pszKey, udwMaxChars, udwMaxChars, bytes) || bytes.empty()) {
        return nullptr;
    }
    uint8_t *pBlock = trackedCopy(bytes, bytes.size() + 1);
    if (pBlock == nullptr) {
        bNoMemory = true;
        return nullptr;
    }
    udwLen = static_cast<uint32_t>(bytes.size());
    return pBlock;
}

void readFeature(const cJSON *pObj, const char *pszKey, uint32_t udwMaxChars, uint32_t udwCapacity,
                 uint8_t *pField)
{
    std::vector<uint8_t> bytes;
    if (decodeKey(pObj, pszKey, udwMaxChars, udwCapacity, bytes) && !bytes.empty()) {
        std::memcpy(pField, bytes.data(), bytes.size());
    }
}

}  // namespace push_read

}  // namespace ns_Velkit
