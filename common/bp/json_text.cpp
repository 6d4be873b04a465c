#include "common/bp/json_text.h"

#include <cstring>

#include "common/base/protocol_text.h"
#include "common/bp/log_writer.h"
#include "common/bp/text_tree.h"

namespace ns_Velkit {

namespace {

// cJSON's white space: every byte up to the blank.
bool isJsonSpace(unsigned char c)
{
    return c <= ' ';
}

bool endsScalar(unsigned char c)
{
    return isJsonSpace(c) || c == ',' || c == ':' || c == '{' || c == '}' || c == '[' || c == ']' || c == '"';
}

// Whether the text may be parsed; a refusal is logged and told.
bool withinTreeBound(const char *pText, size_t udwLen, bool *pbTooLarge)
{
    if (pbTooLarge != nullptr) {
        *pbTooLarge = false;
    }
    if (countJsonValues(pText, udwLen, kTextTreeValueMax) <= kTextTreeValueMax) {
        return true;
    }
    KLOG_WAR("JSON text of %zu bytes refused: more than %llu values", udwLen,
             static_cast<unsigned long long>(kTextTreeValueMax));
    if (pbTooLarge != nullptr) {
        *pbTooLarge = true;
    }
    return false;
}

}  // namespace

uint64_t countJsonValues(const char *pText, size_t udwLen, uint64_t udwStop)
{
    if (pText == nullptr) {
        return 0;
    }
    size_t i = 0;
    // cJSON passes over a byte-order mark at the start.
    if (udwLen >= 3 && std::memcmp(pText, "\xEF\xBB\xBF", 3) == 0) {
        i = 3;
    }
    uint64_t udwCount = 0;
    uint64_t udwDepth = 0;
    while (i < udwLen) {
        const unsigned char c = static_cast<unsigned char>(pText[i]);
        if (isJsonSpace(c) || c == ',' || c == ':') {
            ++i;
            continue;
        }
        if (c == '}' || c == ']') {
            ++i;
            if (udwDepth <= 1) {
                break;  // the first value ends (or the text was no value)
            }
            --udwDepth;
            continue;
        }
        if (c == '{' || c == '[') {
            ++udwDepth;
            ++i;
        } else if (c == '"') {
            for (++i; i < udwLen && pText[i] != '"'; ++i) {
                if (pText[i] == '\\') {
                    ++i;
                }
            }
            ++i;
            size_t j = i;
            while (j < udwLen && isJsonSpace(static_cast<unsigned char>(pText[j]))) {
                ++j;
            }
            if (j < udwLen && pText[j] == ':') {
                i = j + 1;  // a member's key: part of the value that follows
                continue;
            }
        } else {
            while (i < udwLen && !endsScalar(static_cast<unsigned char>(pText[i]))) {
                ++i;
            }
        }
        if (++udwCount > udwStop || udwDepth == 0) {
            break;
        }
    }
    return udwCount;
}

cJSON *loadJsonText(const char *pszText, bool *pbTooLarge)
{
    if (pszText == nullptr || !withinTreeBound(pszText, std::strlen(pszText), pbTooLarge)) {
        return nullptr;
    }
    return cJSON_Parse(pszText);
}

cJSON *loadJsonText(const char *pText, size_t udwLen, bool *pbTooLarge)
{
    if (pText == nullptr || !withinTreeBound(pText, udwLen, pbTooLarge)) {
        return nullptr;
    }
    return cJSON_ParseWithLength(pText, udwLen);
}

cJSON *jsonMember(const cJSON *pObject, const char *pszKey)
{
    if (pObject == nullptr || pszKey == nullptr) {
        return nullptr;
    }
    for (cJSON *pItem = pObject->child; pItem != nullptr; pItem = pItem->next) {
        if (pItem->string != nullptr && asciiEqualNoCase(pItem->string, pszKey)) {
            return pItem;
        }
    }
    return nullptr;
}

}  // namespace ns_Velkit
