// The JSON body of a pushed message, parsed and owned.
//
// The text may hold a request line and headers before the body, which runs
// from the first "{" (a "}" must follow). Pushes are parsed on the workers of
// the receiving pools, whose stacks are small, and the JSON library parses
// and frees nested values recursively: a body nested deeper than any device
// sends is refused before it is parsed, as is one of more values than any
// parse builds (common/bp/json_text.h).
#pragma once

#include <cjson/cJSON.h>

#include <cstddef>
#include <string>

namespace ns_Velkit {

class PushBody {
public:
    // Deeper nesting of objects and arrays is refused.
    static constexpr size_t kMaxDepth = 64;

    explicit PushBody(const char *pszText);
    ~PushBody() { cJSON_Delete(m_pRoot); }
    PushBody(const PushBody &) = delete;
    PushBody &operator=(const PushBody &) = delete;

    explicit operator bool() const { return m_pRoot != nullptr; }
    cJSON *get() const { return m_pRoot; }
    // Hands the tree over (the caller deletes it).
    cJSON *release()
    {
        cJSON *p = m_pRoot;
        m_pRoot = nullptr;
        return p;
    }

    // The start of the body, or null when the text has no "{" with a "}"
    // after it or nests deeper than kMaxDepth.
    static const char *findBody(const char *pszText);
    static bool acceptable(const char *pszText) { return findBody(pszText) != nullptr; }

    // No record holds more items of a list than this, except the resource
    // list of a resource event, which keeps kMaxResources: 1,024 in the
    // record itself and the rest beside it.
    static constexpr size_t kMaxListItems = 1024;
    static constexpr size_t kMaxResources = 2048;
    // Cuts every list of a received body, in place, to what a record holds,
    // before the body is parsed: the items after those are taken out of the
    // text, so that a message of a few megabytes with a hundred thousand
    // items costs no more than one with the items kept. The text before
    // the body is left alone. The new length; the text stays terminated.
    // pReference, when given, takes the body's own "Reference" text as it
    // was sent (empty without one).
    static size_t trimLists(char *pText, size_t udwLength, std::string *pReference = nullptr);
    static void trimLists(std::string &strText, std::string *pReference = nullptr)
    {
        strText.resize(trimLists(&strText[0], strText.size(), pReference));
    }

private:
    cJSON *m_pRoot = nullptr;
};

}  // namespace ns_Velkit
