// A simulated device on 127.0.0.1 with Digest authentication, and area
// objects logged in to it, for the golden-request suites of the areas.
#pragma once

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "common/bp/http.h"
#include "support/json_text.h"
#include "devsim.h"
#include "src/ovra/request/OvraBase.h"
#include "src/ovra/request/ovra_manager.h"

namespace ovra_test {

constexpr const char kAreaUser[] = "admin";
constexpr const char kAreaPass[] = "Pass:word1";

using korval_test::compactJson;

class AreaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dev.start());
        dev.setAuth(devsim::Auth::DigestMD5, kAreaUser, kAreaPass);
        ns_Velkit::CHttp::setTimeOut(5, 5);
        login.m_strDevIP = "127.0.0.1";
        login.m_udwPort = dev.port();
        login.m_strUserName = kAreaUser;
        login.m_strPassword = kAreaPass;
    }

    void attach(ns_Velkit::COvraBase &area)
    {
        area.setDigestCache(&cache);
        area.setLoginInfo(login);
    }

    // The hub logged in to the device as a camera with one video channel,
    // whose channel 1 its paths number 0.
    void attachSingleChannelCamera(ns_Velkit::COvraManager &hub)
    {
        login.m_udwDevType = 1;
        hub.setLoginInfo(login);
        hub.setDigestCache(&cache);
        hub.setVideoChnNum(1);
    }

    // Every request answers with this Data until the next reply is set.
    void reply(const std::string &strData, int dwStatus = 0)
    {
        dev.clearRoutes();
        dev.clearRequests();
        dev.route("*", "*", devsim::Reply::envelope(dwStatus, strData));
    }

    // The last request the device accepted (after the digest exchange).
    devsim::Request last()
    {
        devsim::Request req;
        for (const devsim::Request &r : dev.requests()) {
            if (r.authenticated) {
                req = r;
            }
        }
        return req;
    }

    size_t acceptedCount()
    {
        size_t n = 0;
        for (const devsim::Request &r : dev.requests()) {
            n += r.authenticated ? 1 : 0;
        }
        return n;
    }

    devsim::Server dev;
    ns_Velkit::DevLoginInfo login;
    ns_Velkit::OvraDigestCache cache;
};

// The fixture with one area object of the given class attached, as area.
template <typename Area>
class AreaOf : public AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        attach(area);
    }
    Area area;
};

}  // namespace ovra_test
