// Version and other exports that need no device.
#include "KorvalSDK.h"

namespace {
constexpr UINT32 kSdkVersion = 0x02070000;  // 2.7.0.0
}

KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetSDKVersion(void)
{
    return kSdkVersion;
}
