// The handles of one Ovra reply, freed once whichever way the request ends,
// and the path formatting of the area requests.
#pragma once

#include <cjson/cJSON.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace ns_Velkit {

struct OvraReplyTree {
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;

    OvraReplyTree() = default;
    ~OvraReplyTree() { cJSON_Delete(pRoot); }
    OvraReplyTree(const OvraReplyTree &) = delete;
    OvraReplyTree &operator=(const OvraReplyTree &) = delete;
};

// The path cut to the buffer and always terminated inside it.
template <size_t N>
__attribute__((format(printf, 2, 3))) void ovraFormatPath(char (&szPath)[N], const char *pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szPath, N, pszFormat, args);
    va_end(args);
}

}  // namespace ns_Velkit
