// An Ovra device object logged in to a simulated device on 127.0.0.1, for
// the suites that drive the device class's operations.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/bp/mem_management.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "src/device/ovra/NetOVRA.h"

namespace ovra_test {

struct DeviceRef {
    void operator()(ns_Velkit::CNetOVRA *p) const { p->ReleaseRef(); }
};

class OvraDeviceFixture : public ::testing::Test {
protected:
    static constexpr const char *kUser = "admin";
    static constexpr const char *kPassword = "Pass:word1";

    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        device.reset(new devsim::OvraDevice(server));
        device->setCredentials(kUser, kPassword);
        dev.reset(KV_NEW(ns_Velkit::CNetOVRA));
        ASSERT_NE(dev, nullptr);
        ns_Velkit::DevLoginInfo st;
        st.m_strDevIP = "127.0.0.1";
        st.m_udwPort = server.port();
        st.m_strUserName = kUser;
        st.m_strPassword = kPassword;
        ASSERT_EQ(dev->login(st, 0, nullptr), 0u);
    }

    devsim::Server server;
    std::unique_ptr<devsim::OvraDevice> device;
    std::unique_ptr<ns_Velkit::CNetOVRA, DeviceRef> dev;
};

}  // namespace ovra_test
