#include "src/ovra/media/push_body.h"

#include <cstring>

#include "common/base/protocol_text.h"
#include "common/bp/json_text.h"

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

namespace {

bool isJsonBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

size_t PushBody::trimLists(char *pText, size_t udwLength, std::string *pReference)
{
    if (pReference != nullptr) {
        pReference->clear();
    }
    if (pText == nullptr) {
        return 0;
    }
    char *pBody = static_cast<char *>(std::memchr(pText, '{', udwLength));
    // A list of more items than a record holds takes a comma and a
    // character per item: a shorter body has none, and no reference is
    // asked for.
    if (pBody == nullptr || (pReference == nullptr && udwLength - static_cast<size_t>(pBody - pText) <=
                                                          2 * kMaxListItems)) {
        return udwLength;
    }
    // One frame per open object or list; a list counts the items begun.
    struct Frame {
        bool bList;
        size_t udwLimit;
        size_t udwItems;
    };
    Frame aStack[kMaxDepth];
    size_t udwDepth = 0;
    size_t udwSkipFrom = 0;  // while skipping: the depth of the list being cut (0: not skipping)
    bool bInString = false;
    bool bEscaped = false;
    // The last string written and whether a ':' followed it: the key of
    // what comes next.
    size_t udwStringAt = 0;
    size_t udwStringLen = 0;
    bool bKey = false;
    bool bReference = false;  // the string being read is the body's "Reference"
    // The last string written is the word, but for the case of ASCII letters.
    const auto lastStringIs = [&](const char *pszWord) {
        return asciiEqualNoCase(std::string_view(pText + udwStringAt, udwStringLen > 0 ? udwStringLen - 1 : 0), pszWord);
    };
    size_t w = static_cast<size_t>(pBody - pText);
    for (size_t r = w; r < udwLength; ++r) {
        const char c = pText[r];
        const bool bSkipping = udwSkipFrom != 0;
        if (bInString) {
            if (!bSkipping) {
                pText[w++] = c;
            }
            if (bEscaped) {
                bEscaped = false;
            } else if (c == '\\') {
                bEscaped = true;
            } else if (c == '"') {
                bInString = false;
                udwStringLen = bSkipping ? 0 : w - udwStringAt;
                if (bReference && pReference != nullptr) {
                    pReference->assign(pText + udwStringAt, udwStringLen - 1);
                }
                bReference = false;
            }
            continue;
        }
        if (udwDepth > 0 && aStack[udwDepth - 1].bList && aStack[udwDepth - 1].udwItems == 0 && !isJsonBlank(c) &&
            c != ']') {
            aStack[udwDepth - 1].udwItems = 1;  // the first item begins
        }
        switch (c) {
        case '"':
            bInString = true;
            bReference = !bSkipping && bKey && udwDepth == 1 && lastStringIs("Reference");
            udwStringAt = bSkipping ? 0 : w + 1;
            bKey = false;
            break;
        case ':':
            bKey = !bSkipping;
            break;
        case '{':
        case '[':
            if (udwDepth == kMaxDepth) {
                // Deeper than any parse accepts: the rest stays as it is.
                std::memmove(pText + w, pText + r, udwLength - r);
                w += udwLength - r;
                pText[w] = '\0';
                return w;
            }
            aStack[udwDepth].bList = c == '[';
            aStack[udwDepth].udwItems = 0;
            aStack[udwDepth].udwLimit = bKey && !bSkipping && lastStringIs("ResInfos") ? kMaxResources : kMaxListItems;
            ++udwDepth;
            bKey = false;
            break;
        case '}':
        case ']':
            if (udwDepth > 0) {
                --udwDepth;
                if (udwSkipFrom != 0 && udwDepth + 1 == udwSkipFrom) {
                    udwSkipFrom = 0;  // the cut list ends here
                }
                if (udwDepth == 0) {
                    // The body ends here; what follows is not part of it.
                    pText[w++] = c;
                    std::memmove(pText + w, pText + r + 1, udwLength - r - 1);
                    w += udwLength - r - 1;
                    if (w < udwLength) {
                        pText[w] = '\0';
                    }
                    return w;
                }
            }
            bKey = false;
            break;
        case ',':
            bKey = false;
            if (!bSkipping && udwDepth > 0 && aStack[udwDepth - 1].bList) {
                Frame &list = aStack[udwDepth - 1];
                if (list.udwItems >= list.udwLimit) {
                    udwSkipFrom = udwDepth;  // this ',' and the items after it go
                    continue;
                }
                ++list.udwItems;
            }
            break;
        default:
            break;
        }
        if (udwSkipFrom == 0 || (c == ']' && udwDepth + 1 == udwSkipFrom)) {
            pText[w++] = c;
        }
    }
    if (w < udwLength) {
        pText[w] = '\0';
    }
    return w;
}

PushBody::PushBody(const char *pszText)
{
    const char *pBody = findBody(pszText);
    if (pBody != nullptr) {
        m_pRoot = loadJsonText(pBody);
    }
}

}  // namespace ns_Velkit
