// A global context with a scripted cloud account whose devices stand at
// simulated devices on 127.0.0.1, for the cloud-login suites.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "KorvalSDK.h"
#include "support/hooks/skyrelay_script.h"

namespace korval_test {

constexpr ns_Velkit::SkyrelayHandle kCloudHandle = 0x5100;

// A device the cloud knows: online, on another network than ours, with a
// STUN port, reachable through connections (in the modes of
// udwConnectModes) at 127.0.0.1:udwPort.
ns_Velkit::CloudScriptDevice cloudDevice(const std::string &strName, uint16_t uwPort,
                                         const std::string &strUser = "admin");

class CloudLoginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs m_script (the devices added to m_script.vecAccounts[0]).
    void install();
    ns_Velkit::CloudScriptDevice &addDevice(const ns_Velkit::CloudScriptDevice &stDevice);

    // A V2 record of a cloud mode for the device.
    LoginInfoV2 cloudRecord(UINT32 udwMode, CloudInfo &stCloud, const std::string &strDevName,
                            const std::string &strPassword, UINT32 udwConnectMode, UINT32 udwDevType = 1);

    ns_Velkit::CloudScript m_script;
};

// Opens the held cloud roads (SKYRELAY_OpenHeldConnectsForTesting), on a
// thread of its own, once the login managers of the context have been taken
// for their stop: the stop then finds their workers still waiting. The
// caller joins the thread after the stop.
std::thread openHeldOnceManagersTaken();

// Waits (bounded) until pred() holds; answers pred().
template <typename Pred>
bool eventually(Pred pred, uint32_t udwMaxMs = 10000)
{
    for (uint32_t waited = 0; waited < udwMaxMs; waited += 5) {
        if (pred()) {
            return true;
        }
        struct timespec ts = {0, 5 * 1000 * 1000};
        nanosleep(&ts, nullptr);
    }
    return pred();
}

}  // namespace korval_test
