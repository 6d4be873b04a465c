// What the cloud logins leave behind in the global context: one record per
// session handed over, kept per cloud account, and the callback through
// which late sessions are reported to the application.
#pragma once

#include <cstdint>
#include <string>

#include "KorvalSDK.h"
#include "platform/cloud/skyrelay.h"

namespace ns_Velkit {

class CVudAdaice;

// One opened session: how it reached its device.
struct CloudDevConnRecord {
    std::string strDevName;     // the device's identity on the cloud
    std::string strUserName;    // the user name of the session's login
    uint32_t udwNetworkMode = 0;
    CVudAdaice *pUserID = nullptr;  // the session's user handle
    CloudNatRecord stNatInfo{};
    CloudConnRecord stConnInfo{};
};

}  // namespace ns_Velkit
