// The domain-user authorisation export against the simulated device that
// knows the domain user: a device object of the call's own that nothing
// registers, the password only under the device's key, and a device that
// gives no key hearing nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "accounts_fixture.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/sigleObject.h"

namespace {

using namespace ns_Velkit;

constexpr const char *kDomainPath = "/OVRA/V1.0/System/LDAP/DomainUser/Authorization";

class DomainLogin : public accounts_test::AccountsTest {
protected:
    void SetUp() override
    {
        korval_test::logInto(m_logDir);
        AccountsTest::SetUp();
        server.clearRoutes();
        device->installRoutes();
        device->setDomainUser("alice@corp", "Alice-1");
        server.clearRequests();
    }
    void TearDown() override
    {
        AccountsTest::TearDown();
        LOG_ResetForTesting();
    }
    DeviceLoginRecord record(const char *pszPassword, UINT32 udwProtocol = 1) const
    {
        DeviceLoginRecord st{};
        std::strcpy(st.szDevIP, "127.0.0.1");
        st.udwDevPort = server.port();
        std::strcpy(st.szUserName, "alice@corp");
        std::strcpy(st.szPassword, pszPassword);
        st.udwProtocol = udwProtocol;
        st.udwDevType = 501;
        return st;
    }
    static size_t devices()
    {
        size_t n = 0;
        s_pSingleObj->forEachDevice([&](CVudAdaice *) {
            ++n;
            return false;
        });
        return n;
    }
    // The domain requests sent since the last call.
    std::vector<devsim::Request> domainRequests()
    {
        std::vector<devsim::Request> out;
        for (const devsim::Request &r : server.requests()) {
            if (r.path == kDomainPath) {
                out.push_back(r);
            }
        }
        server.clearRequests();
        return out;
    }
    std::string logText() { return korval_test::readFile(LOG_CurrentPathForTesting()); }
    korval_test::TempDir m_logDir;
};

TEST_F(DomainLogin, AuthorisesWithTheEncryptedPasswordAndRegistersNothing)
{
    for (UINT32 udwProtocol : {1u, 0u}) {
        SCOPED_TRACE(udwProtocol);
        const size_t udwDevices = devices();
        const size_t udwLive = MEM_LiveCount();
        DeviceLoginRecord st = record("Alice-1", udwProtocol);
        ASSERT_TRUE(KORVAL_LoginByDomainUser(&st)) << KORVAL_GetLastError();
        EXPECT_EQ(devices(), udwDevices);
        EXPECT_EQ(MEM_LiveCount(), udwLive);  // the call's device object is gone
        const std::vector<devsim::Request> sent = domainRequests();
        ASSERT_EQ(sent.size() >= 1, true);
        cJSON *pBody = cJSON_Parse(sent.back().body.c_str());
        ASSERT_NE(pBody, nullptr);
        EXPECT_STREQ(cJSON_GetObjectItem(pBody, "DomainUserName")->valuestring, "alice@corp");
        std::string strPlain;
        ASSERT_TRUE(device->decrypt(cJSON_GetObjectItem(pBody, "PIN")->valuestring, &strPlain));
        EXPECT_EQ(strPlain, "Alice-1");
        EXPECT_NE(cJSON_GetObjectItem(pBody, "RSAPublicKey"), nullptr);
        cJSON_Delete(pBody);
    }
    // A wrong password fails already where the key is asked for.
    DeviceLoginRecord st = record("wrong-pass");
    s_pSingleObj->setLastError(0);
    EXPECT_FALSE(KORVAL_LoginByDomainUser(&st));
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    EXPECT_TRUE(domainRequests().empty());
    const std::string strLog = logText();
    EXPECT_NE(strLog.find("getRSAPublicKey fail, retcode : "), std::string::npos);
    EXPECT_EQ(strLog.find("Alice-1"), std::string::npos);
    EXPECT_EQ(strLog.find("wrong-pass"), std::string::npos);
}

TEST_F(DomainLogin, NoKeyNoRequestAndOtherProtocolsNothingAtAll)
{
    // A device that gives no key: the password is not sent in any form.
    server.clearRoutes();
    server.route("GET", "/OVRA/V1.1/System/Security/RSA", devsim::Reply::envelope(60019, "{}"));
    server.route("GET", "/OVRA/V1.0/System/Security/RSA", devsim::Reply::envelope(60019, "{}"));
    server.route("PUT", kDomainPath, devsim::Reply::envelope(0, "{}"));
    DeviceLoginRecord st = record("Alice-1");
    EXPECT_FALSE(KORVAL_LoginByDomainUser(&st));
    EXPECT_EQ(KORVAL_GetLastError(), 60019u);
    EXPECT_TRUE(domainRequests().empty());

    // A key, then a refusal: the device's status is the last error.
    server.clearRoutes();
    server.route("GET", "/OVRA/V1.1/System/Security/RSA", devsim::Reply::envelope(0, keyData()));
    server.route("PUT", kDomainPath, devsim::Reply::envelope(60123, "{}"));
    std::strcpy(st.szUserName, kUser);
    std::strcpy(st.szPassword, kPassword);
    EXPECT_FALSE(KORVAL_LoginByDomainUser(&st));
    EXPECT_EQ(KORVAL_GetLastError(), 60123u);
    EXPECT_EQ(domainRequests().size(), 1u);
    EXPECT_NE(logText().find("loginByDomainUser fail, retcode : 60123 , DomainUser : admin"), std::string::npos);

    s_pSingleObj->setLastError(777);
    st.udwProtocol = 2;
    EXPECT_FALSE(KORVAL_LoginByDomainUser(&st));
    EXPECT_EQ(KORVAL_GetLastError(), 777u);
    EXPECT_TRUE(server.requests().empty());

    EXPECT_FALSE(KORVAL_LoginByDomainUser(nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

}  // namespace
