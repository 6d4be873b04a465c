// The road of a direct login, shared by the login exports: a session that
// is registered with the same address, port, user name and password is
// reused; otherwise a device object is created, logged in, given its RSA key
// and a keep-alive thread, and only then registered.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"

namespace ns_Velkit {

// KORVAL_Login and KORVAL_Login_All: an ONVIF session whose device-information
// record is filled. *pdwError receives the device's login result on failure
// and is left alone when no device object could be made.
CVudAdaice *_login_(const char *pszDevIP, uint16_t uwDevPort, const char *pszUserName, const char *pszPassword,
                    int32_t dwLoginMode, DeviceInfo *pstDevInfo, int32_t *pdwError);

// The twin used by the local modes of the multi-mode login: the 32-bit port,
// no device-information record, and the ONVIF login skips the source
// channels.
CVudAdaice *_login_V2(const char *pszDevIP, uint32_t udwDevPort, const char *pszUserName, const char *pszPassword,
                      int32_t dwLoginMode, int32_t *pdwError);

// The channel count a session reports after its login: the second list's
// for decoders and media controllers. A session that keeps no channel lists
// (Ovra) has no count to give and reports 0, never a result code.
uint32_t sessionChannelCount(CVudAdaice &dev, uint32_t udwDevType);

// Device type, channel count and alarm input and output counts of a
// session. Always 0: a query that fails leaves its count at 0.
uint32_t fillDeviceInfo(CVudAdaice *pDevice, DeviceInfo *pstDevInfo);

}  // namespace ns_Velkit
