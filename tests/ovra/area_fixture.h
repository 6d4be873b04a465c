// A simulated device on 127.0.0.1 with Digest authentication, and area
// objects logged in to it, for the golden-request suites of the areas.
#pragma once

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "common/bp/http.h"
#include "devsim.h"
#include "src/ovra/OvraBase.h"
#include "src/ovra/ovra_manager.h"

namespace ovra_test {

constexpr const char kAreaUser[] = "admin";
constexpr const char kAreaPass[] = "Pass:word1";

// The body as the device received it, printed without white space (key
// order kept), or "<invalid>" when it is not JSON.
inline std::string compactJson(const std::string &strBody)
{
    cJSON *pRoot = cJSON_Parse(strBody.c_str());
    if (pRoot == nullptr) {
        return "<invalid>";
    }
    char *psz = cJSON_PrintUnformatted(pRoot);
    std::string strOut = psz != nullptr ? psz : "";
    cJSON_free(psz);
    cJSON_Delete(pRoot);
    return strOut;
}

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
        area.setDigestCache(&cache.lock, cache.szNonce, cache.szQop, cache.szAlgorithm, cache.szRealm);
        area.setLoginInfo(login);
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

}  // namespace ovra_test
