// A hub talking to devsim on 127.0.0.1 with Digest authentication, and the
// helpers the request tables use: the last request's target and its body in
// compact form (keys in the order they were sent).
#pragma once

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/bp/http.h"
#include "support/json_text.h"
#include "devsim.h"
#include "src/ovra/request/ovra_manager.h"

namespace stream_test {

constexpr const char *kDevUser = "admin";
constexpr const char *kDevPassword = "Pa:ss@w0rd";

using korval_test::compactJson;

class AreaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dev.start());
        ns_Velkit::CHttp::setTimeOut(5, 5);
        dev.setAuth(devsim::Auth::DigestMD5, kDevUser, kDevPassword);
        login.m_strDevIP = "127.0.0.1";
        login.m_udwPort = dev.port();
        login.m_strUserName = kDevUser;
        login.m_strPassword = kDevPassword;
        login.m_udwDevType = 101;
        hub = std::make_unique<ns_Velkit::COvraManager>();
        hub->setDigestCache(&cache);
        hub->setLoginInfo(login);
    }

    void setDevType(uint32_t udwType)
    {
        login.m_udwDevType = udwType;
        hub->setLoginInfo(login);
    }

    // Every Ovra request from now on gets this envelope.
    void answer(const std::string &strData, int dwStatus = 0)
    {
        dev.clearRoutes();
        dev.route("*", "/OVRA/*", devsim::Reply::envelope(dwStatus, strData));
    }

    // The authenticated requests, in order (challenged first tries left out).
    std::vector<devsim::Request> answered() const
    {
        std::vector<devsim::Request> out;
        for (const devsim::Request &r : dev.requests()) {
            if (r.authenticated) {
                out.push_back(r);
            }
        }
        return out;
    }

    devsim::Request last() const
    {
        std::vector<devsim::Request> all = answered();
        return all.empty() ? devsim::Request{} : all.back();
    }

    devsim::Server dev;
    ns_Velkit::DevLoginInfo login;
    ns_Velkit::OvraDigestCache cache;
    std::unique_ptr<ns_Velkit::COvraManager> hub;
};

}  // namespace stream_test
