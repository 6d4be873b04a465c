// What the cloud exports share: handle conversions, text copies into fixed
// fields and the report of a failed cloud call.
#pragma once

#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "platform/cloud/skyrelay.h"
#include "src/api/core/export_frame.h"
#include "src/core/p2pLogin_thread.h"

namespace ns_Velkit {

inline SkyrelayHandle cloudOf(const void *lpHandle) { return reinterpret_cast<SkyrelayHandle>(lpHandle); }
inline LPVOID handleOf(uintptr_t hValue) { return reinterpret_cast<LPVOID>(hValue); }

// Copies a text into a record field, cut one short of the field.
template <size_t N>
void copyCut(char (&field)[N], const char *pszText, size_t maxChars = N - 1)
{
    const size_t len = strnlen(pszText, maxChars);
    std::memcpy(field, pszText, len);
    field[len] = '\0';
}

template <size_t N>
std::string fieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// True when a text has a terminator inside its field of N bytes.
template <size_t N>
bool fitsField(const char (&field)[N])
{
    return strnlen(field, N) < N;
}

// A failed cloud call: the library's code and the SDK code now stored.
struct CloudFailure {
    int32_t dwCloudCode;
    int32_t dwLastError;
};

inline CloudFailure storeCloudFailure()
{
    const uint32_t udwCloud = SKYRELAY_GetLastError();
    const int32_t dwMapped = mapCloudError(udwCloud);
    storeLastError(static_cast<uint32_t>(dwMapped));
    return {static_cast<int32_t>(udwCloud), dwMapped};
}

}  // namespace ns_Velkit
