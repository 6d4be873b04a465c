#include "src/event/push_body.h"

#include <cstring>

namespace ns_Velkit {

namespace {

// The deepest nesting of objects and arrays outside strings, counted up to
// one past the bound.
size_t nestingDepth(const char *p, size_t udwBound)
{
    size_t udwDepth = 0;
    size_t udwMax = 0;
    bool bInString = false;
    for (; *p != '\0'; ++p) {
        char c = *p;
        if (bInString) {
            if (c == '\\' && p[1] != '\0') {
                ++p;
            } else if (c == '"') {
                bInString = false;
            }
            continue;
        }
        if (c == '"') {
            bInString = true;
        } else if (c == '{' || c == '[') {
            if (++udwDepth > udwMax) {
                udwMax = udwDepth;
                if (udwMax > udwBound) {
                    return udwMax;
                }
            }
        } else if ((c == '}' || c == ']') && udwDepth > 0) {
            --udwDepth;
        }
    }
    return udwMax;
}

}  // namespace

const char *PushBody::findBody(const char *pszText)
{
    if (pszText == nullptr) {
        return nullptr;
    }
    const char *pBegin = std::strchr(pszText, '{');
    if (pBegin == nullptr || std::strchr(pBegin, '}') == nullptr) {
        return nullptr;
    }
    return nestingDepth(pBegin, kMaxDepth) > kMaxDepth ? nullptr : pBegin;
}

PushBody::PushBody(const char *pszText)
{
    const char *pBody = findBody(pszText);
    if (pBody != nullptr) {
        m_pRoot = cJSON_Parse(pBody);
    }
}

}  // namespace ns_Velkit
