// The handles of one Ovra reply, freed once whichever way the request ends,
// and the path formatting of the area requests.
#pragma once

#include <cjson/cJSON.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace ns_Velkit {

struct OvraReply {
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;

    OvraReply() = default;
    ~OvraReply() { cJSON_Delete(pRoot); }
    OvraReply(const OvraReply &) = delete;
    OvraReply &operator=(const OvraReply &) = delete;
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
