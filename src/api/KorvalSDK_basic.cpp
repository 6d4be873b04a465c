// Version, last error and other exports that need no device.
#include "KorvalSDK.h"
#include "src/core/korval_errors.h"
#include "src/core/sigleObject.h"

using ns_Velkit::s_pSingleObj;

namespace {
constexpr UINT32 kSdkVersion = 0x02070000;  // 2.7.0.0
}

KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetSDKVersion(void)
{
    return kSdkVersion;
}

KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetLastError(void)
{
    if (s_pSingleObj == nullptr) {
        return ns_Velkit::kErrNotInitialised;
    }
    return s_pSingleObj->getLastError();
}
