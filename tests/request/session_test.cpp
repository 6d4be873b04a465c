// The Ovra session of the device class against devsim's built-in Ovra device:
// login, keep-alive, keys, password change, logout, dynamic password.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/velkit_func.h"
#include "common/bp/http.h"
#include "request/ovra_device.h"
#include "ovra_test_util.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA.h"

using namespace ns_Velkit;

namespace {

const char kUser[] = "admin";
const char kPassword[] = "s3cret-Pw";

std::string md5Hex(const std::string &text)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), md, &n, EVP_md5(), nullptr);
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        out += digits[md[i] >> 4];
        out += digits[md[i] & 15];
    }
    return out;
}

struct DeviceRef {
    void operator()(CNetOVRA *p) const { p->ReleaseRef(); }
};

class OvraSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        device.reset(new devsim::OvraDevice(server));
        device->setCredentials(kUser, kPassword);
        dev.reset(KV_NEW(CNetOVRA));
        ASSERT_NE(dev, nullptr);
    }

    DevLoginInfo record(const char *pszPassword = kPassword) const
    {
        DevLoginInfo st;
        st.m_strDevIP = "127.0.0.1";
        st.m_udwPort = server.port();
        st.m_strUserName = kUser;
        st.m_strPassword = pszPassword;
        st.m_dwLoginMode = 1;
        return st;
    }

    uint32_t login(OvraLoginLockInfo *pLock = nullptr, const char *pszPassword = kPassword)
    {
        DevLoginInfo st = record(pszPassword);
        return dev->login(st, 0, pLock);
    }

    // From now on the route answers this reply, whatever came before.
    void answer(const std::string &method, const std::string &path, const devsim::Reply &reply)
    {
        server.route(method, path, [reply](const devsim::Request &) { return reply; });
    }

    std::vector<devsim::Request> requestsTo(const std::string &path) const
    {
        std::vector<devsim::Request> out;
        for (const devsim::Request &r : server.requests()) {
            if (r.path == path) {
                out.push_back(r);
            }
        }
        return out;
    }

    ovra_test::LogCapture log;
    devsim::Server server;
    std::unique_ptr<devsim::OvraDevice> device;
    std::unique_ptr<CNetOVRA, DeviceRef> dev;
};

const char kLoginPath[] = "/OVRA/V1.0/System/Security/Login";

}  // namespace

TEST_F(OvraSession, LoginIsTwoPutsWithTheAddressBody)
{
    ASSERT_EQ(login(), 0u);
    std::vector<devsim::Request> puts = requestsTo(kLoginPath);
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[0].method, "PUT");
    EXPECT_FALSE(puts[0].hasHeader("Authorization"));
    EXPECT_EQ(puts[0].body, "");
    EXPECT_EQ(puts[1].method, "PUT");
    EXPECT_EQ(puts[1].header("Authorization").rfind("Digest username=\"admin\"", 0), 0u);
    std::string port = std::to_string(server.port());
    EXPECT_EQ(puts[1].body, "{\n\t\"LocalAddress\":\t{\n\t\t\"Address\":\t\"127.0.0.1\",\n\t\t\"AddressType\":\t0\n\t},\n"
                            "\t\"ServerPort\":\t" + port +
                                ",\n\t\"ServerAddress\":\t{\n\t\t\"Address\":\t\"127.0.0.1\",\n\t\t\"AddressType\":\t0\n\t}\n}");
    EXPECT_EQ(device->sessions(), 1u);

    // The record keeps the realm, this host's address and the nonce line.
    DevLoginInfo st;
    dev->getLoginInfo(st);
    EXPECT_EQ(st.m_strRealm, device->realm());
    EXPECT_EQ(st.m_strLocalIP, "127.0.0.1");
    EXPECT_EQ(st.m_strAuthorization, "Authorization: Digest nonce=\"" + device->nonce() + "\"");
    EXPECT_EQ(st.m_dwLoginMode, 1);
    EXPECT_EQ(dev->manager().ovraAreaSystem().getLoginInfo().m_strAuthorization, st.m_strAuthorization);

    // Neither the password nor a digest answer reaches the log.
    EXPECT_FALSE(log.contains(kPassword));
    EXPECT_FALSE(log.contains("response=\""));
}

TEST_F(OvraSession, LoginVariantsOfTheChallenge)
{
    struct Case {
        bool sha256;
        bool qop;
        bool unquoted;
    } cases[] = {{false, true, false}, {false, false, false}, {true, true, false}, {false, true, true}, {true, false, true}};
    for (const Case &c : cases) {
        device->setDigest(c.sha256, c.qop);
        device->setUnquotedChallenge(c.unquoted);
        std::unique_ptr<CNetOVRA, DeviceRef> fresh(KV_NEW(CNetOVRA));
        DevLoginInfo st = record();
        EXPECT_EQ(fresh->login(st, 0, nullptr), 0u) << c.sha256 << c.qop << c.unquoted;
        // The session's next request answers the same challenge.
        std::string status;
        EXPECT_EQ(fresh->keepAlive(status), 0u) << c.sha256 << c.qop << c.unquoted;
    }
}

TEST_F(OvraSession, RefusedLoginFillsTheLockCounters)
{
    for (int status : {11201, 11211, 3}) {
        device->setRefusal(status, 2, 30);
        OvraLoginLockInfo lock{-7, -7};
        EXPECT_EQ(login(&lock, "wrong"), static_cast<uint32_t>(status));
        EXPECT_EQ(lock.dwRemainLockTimes, 2);
        EXPECT_EQ(lock.dwRemainUnlockTime, 30);
        EXPECT_EQ(login(nullptr, "wrong"), static_cast<uint32_t>(status)) << "no lock record is fine too";
    }
    EXPECT_EQ(device->sessions(), 0u);
    EXPECT_TRUE(log.contains("Login, Parse response fail, retcode : 11201"));
    EXPECT_FALSE(log.contains("wrong"));
}

TEST_F(OvraSession, LoginWithoutAnAnswerOrConnection)
{
    server.route("PUT", kLoginPath, devsim::Reply::dropped());
    EXPECT_EQ(login(), 200u);
    EXPECT_TRUE(log.contains("Login, Http Put Connect the device faild"));

    // The challenge comes, the answer does not: the transport code, the line masked.
    auto calls = std::make_shared<int>(0);
    server.route("PUT", kLoginPath, [calls](const devsim::Request &) {
        if ((*calls)++ == 0) {
            return devsim::Reply::text("Unauthorized", 401)
                .header("WWW-Authenticate", "Digest realm=\"r\", nonce=\"n1\"");
        }
        return devsim::Reply::dropped();
    });
    EXPECT_NE(login(), 0u);
    EXPECT_TRUE(log.contains("Login, Http Put login fail"));
    EXPECT_FALSE(log.contains("response=\""));
}

TEST_F(OvraSession, KeepAliveAndItsFallback)
{
    ASSERT_EQ(login(), 0u);
    device->setKeepAlive(0, "boot-42");
    std::string status = "old";
    EXPECT_EQ(dev->keepAlive(status), 0u);
    EXPECT_EQ(status, "boot-42");
    devsim::Request last;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/Security/KeepAlive", &last));
    EXPECT_EQ(last.method, "PUT");
    EXPECT_EQ(last.body, "");

    // A status sent as a number is no text: the caller's text stays.
    answer("PUT", "/OVRA/V1.0/System/Security/KeepAlive", devsim::Reply::envelope(0, "{\"DeviceStatusCode\":7}"));
    EXPECT_EQ(dev->keepAlive(status), 0u);
    EXPECT_EQ(status, "boot-42");

    // A device code: the device information decides.
    answer("PUT", "/OVRA/V1.0/System/Security/KeepAlive", devsim::Reply::envelope(11209, "{}"));
    server.clearRequests();
    EXPECT_EQ(dev->keepAlive(status), 0u);
    EXPECT_EQ(requestsTo("/OVRA/V1.0/System/DeviceInfo").size(), 1u);

    answer("GET", "/OVRA/V1.0/System/DeviceInfo", devsim::Reply::envelope(60001, "{}"));
    EXPECT_EQ(dev->keepAlive(status), 60001u);
    answer("GET", "/OVRA/V1.0/System/DeviceInfo", devsim::Reply::dropped());
    EXPECT_EQ(dev->keepAlive(status), static_cast<uint32_t>(-1)) << "a broken answer is no time-out";
    server.stop();
    EXPECT_EQ(dev->keepAlive(status), 114u) << "no connection counts as a time-out";
}

TEST_F(OvraSession, KeepAliveTimeOutSendsNoFallback)
{
    ASSERT_EQ(login(), 0u);
    uint32_t udwNormal = CHttp::getTimeOut();
    uint32_t udwFile = CHttp::getFileTimeOut();
    CHttp::setTimeOut(1, udwFile);
    answer("PUT", "/OVRA/V1.0/System/Security/KeepAlive", devsim::Reply::envelope(0, "{}").delay(4000));
    server.clearRequests();
    std::string status;
    uint32_t udwRet = dev->keepAlive(status);
    CHttp::setTimeOut(udwNormal, udwFile);
    EXPECT_EQ(udwRet, 114u);
    EXPECT_TRUE(requestsTo("/OVRA/V1.0/System/DeviceInfo").empty());
}

TEST_F(OvraSession, RsaKeyV11ThenV10)
{
    ASSERT_EQ(login(), 0u);
    DevLoginInfo st;
    dev->getLoginInfo(st);
    ASSERT_EQ(dev->getRSAPublicKey(st), 0u);
    EXPECT_EQ(st.m_enAuthMode, 2);
    EXPECT_EQ(st.m_strRSAPublicKeyE, device->rsaExponentHex());
    EXPECT_EQ(st.m_strRSAPublicKeyN, device->rsaModulusHex());
    devsim::Request last;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.1/System/Security/RSA", &last));
    EXPECT_EQ(last.method, "GET");
    EXPECT_TRUE(requestsTo("/OVRA/V1.0/System/Security/RSA").empty());

    // What the library encrypts with the key the device decrypts.
    char szCipher[kRsaBase64Length + 1] = {};
    ASSERT_EQ(CCommonFunc::RSAEncode(1, st.m_strRSAPublicKeyE.c_str(), st.m_strRSAPublicKeyN.c_str(), "pin-1234",
                                     szCipher),
              0u);
    std::string plain;
    ASSERT_TRUE(device->decrypt(szCipher, &plain));
    EXPECT_EQ(plain, "pin-1234");

    device->setRsaV11(false);
    DevLoginInfo old;
    dev->getLoginInfo(old);
    ASSERT_EQ(dev->getRSAPublicKey(old), 0u);
    EXPECT_EQ(old.m_enAuthMode, 0);
    EXPECT_EQ(old.m_strRSAPublicKeyE, device->rsaExponentDecimal());
    EXPECT_TRUE(log.contains("getRSAPublicKeyEx failed ,retcode : 202"));
    ASSERT_EQ(CCommonFunc::RSAEncode(0, old.m_strRSAPublicKeyE.c_str(), old.m_strRSAPublicKeyN.c_str(), "pin-5678",
                                     szCipher),
              0u);
    ASSERT_TRUE(device->decrypt(szCipher, &plain));
    EXPECT_EQ(plain, "pin-5678");

    // Half a key is no key.
    answer("GET", "/OVRA/V1.0/System/Security/RSA", devsim::Reply::envelope(0, "{\"RSAPublicKeyE\":\"10001\"}"));
    DevLoginInfo half;
    dev->getLoginInfo(half);
    half.m_strRSAPublicKeyE.clear();
    EXPECT_EQ(dev->getRSAPublicKey(half), 204u);
    EXPECT_EQ(half.m_strRSAPublicKeyE, "");
}

TEST_F(OvraSession, PasswordChangeThenUpdate)
{
    ASSERT_EQ(login(), 0u);
    EXPECT_EQ(dev->changePassword("n3w-Pass"), 0u);
    devsim::Request last;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/Security/ChangePwd", &last));
    EXPECT_EQ(last.method, "PUT");
    EXPECT_EQ(last.body, "{\n\t\"oldpwd\":\t\"czNjcmV0LVB3\",\n\t\"newpwd\":\t\"bjN3LVBhc3M=\"\n}");
    EXPECT_EQ(device->password(), "n3w-Pass");

    // Another user's change leaves the session alone.
    EXPECT_EQ(dev->updatePassword("operator", "n3w-Pass"), 0u);
    DevLoginInfo st;
    dev->getLoginInfo(st);
    EXPECT_EQ(st.m_strPassword, kPassword);

    EXPECT_EQ(dev->updatePassword(kUser, "n3w-Pass"), 0u);
    dev->getLoginInfo(st);
    EXPECT_EQ(st.m_strPassword, "n3w-Pass");
    std::string status;
    EXPECT_EQ(dev->keepAlive(status), 0u) << "every area answers with the new password";
    EXPECT_FALSE(log.contains("n3w-Pass"));
}

// The device object, the hub and every area object hold the session's
// password in one store, before and after it changes.
TEST_F(OvraSession, ThePasswordIsHeldOnce)
{
    ASSERT_EQ(login(), 0u);
    for (const char *pszPassword : {kPassword, "n3w-Pass"}) {
        SCOPED_TRACE(pszPassword);
        ASSERT_EQ(dev->updatePassword(kUser, pszPassword), 0u);
        DevLoginInfo st;
        dev->getLoginInfo(st);
        EXPECT_EQ(st.m_strPassword, pszPassword);
        DevLoginInfo hub;
        EXPECT_EQ(dev->manager().getLoginInfo(hub).m_strPassword.data(), st.m_strPassword.data());
#define KV_SAME_STORE(area, cls, member) \
    EXPECT_EQ(dev->manager().ovraArea##area().getLoginInfo().m_strPassword.data(), st.m_strPassword.data()) << #area;
        KV_OVRA_AREAS(KV_SAME_STORE)
#undef KV_SAME_STORE
    }
}

TEST_F(OvraSession, Logout)
{
    ASSERT_EQ(login(), 0u);
    EXPECT_EQ(dev->logout(), 0u);
    devsim::Request last;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/Security/Logout", &last));
    EXPECT_EQ(last.method, "PUT");
    EXPECT_TRUE(last.authenticated || last.hasHeader("Authorization"));
}

class OvraSessionContext : public OvraSession {
protected:
    void SetUp() override
    {
        ASSERT_EQ(s_pSingleObj, nullptr);
        ASSERT_NE(createSingleObject(), nullptr);
        OvraSession::SetUp();
    }
    void TearDown() override
    {
        dev.reset();
        destroySingleObject();
    }
};

TEST_F(OvraSessionContext, RebootMarkerRecordedBeforeTheLogin)
{
    device->setKeepAlive(0, "marker-9");
    s_pSingleObj->setSDKConfigWord(1);
    ASSERT_EQ(login(), 0u);
    EXPECT_EQ(dev->getRebootMarker(), "marker-9");
    std::vector<devsim::Request> all = server.requests();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().path, "/OVRA/V1.0/System/Security/KeepAlive");
}

TEST_F(OvraSessionContext, DynamicPassword)
{
    s_pSingleObj->modifyCloudSrvTime("1700000017");
    dev->setCloudLoginInfo("SN-01", "A", "k3y");
    EXPECT_EQ(dev->getP2PState(), 1u);
    ASSERT_EQ(dev->calcDynamicPasswd(), 0u);
    std::string expected = md5Hex("1700000010:k3y:SN-01");
    SecretText stored;
    dev->getDynamicPasswdInfo(stored);
    EXPECT_EQ(stored, expected);
    DevLoginInfo st;
    dev->getLoginInfo(st);
    EXPECT_EQ(st.m_strPassword, expected);
    EXPECT_EQ(dev->manager().ovraAreaSecurity().getLoginInfo().m_strPassword, expected);

    // Another tag: an empty password; an empty key is refused.
    dev->setCloudLoginInfo("SN-01", "B", "k3y");
    EXPECT_EQ(dev->calcDynamicPasswd(), 0u);
    dev->getDynamicPasswdInfo(stored);
    EXPECT_EQ(stored, "");
    dev->setCloudLoginInfo("SN-01", "A", "");
    EXPECT_NE(dev->calcDynamicPasswd(), 0u);
    EXPECT_TRUE(log.contains("Calculate dynamic password fail"));
}

TEST_F(OvraSessionContext, GeneratedKeyGoesToTheContextTexts)
{
    KvRsaKey key;
    ASSERT_EQ(dev->generateRSAKey(&key), 0u);
    EXPECT_TRUE(kv_rsa_has_key(&key));
    EXPECT_STREQ(s_pSingleObj->m_szRSAPublicKeyE, "010001");
    EXPECT_EQ(std::string(s_pSingleObj->m_szRSAPublicKeyN).size(), 256u);
    kv_rsa_free(&key);
}

TEST_F(OvraSession, DeviceInformationThroughTheRequestFrame)
{
    ASSERT_EQ(login(), 0u);
    device->setDeviceInfo("{\"ID\":9,\"DeviceType\":1,\"SerialNumber\":\"0123456789012345678901234567890123456789\","
                          "\"DeviceName\":\"nvr\",\"Manufacturer\":7}");
    DeviceBaseInfo info;
    std::memset(&info, 0, sizeof(info));
    std::strcpy(info.szManufacturer, "kept");
    ASSERT_EQ(dev->manager().ovraAreaSystem().getDeviceInfo(&info), 0u);
    EXPECT_EQ(info.udwDevID, 9u);
    EXPECT_EQ(info.udwDevType, 101u);
    EXPECT_EQ(std::string(info.szSerialNumber), "0123456789012345678901234567890") << "cut to 31 characters";
    EXPECT_STREQ(info.szDeviceName, "nvr");
    EXPECT_STREQ(info.szManufacturer, "kept") << "a number is no text";

    answer("GET", "/OVRA/V1.0/System/DeviceInfo", devsim::Reply::envelope(60012, "{}"));
    EXPECT_EQ(dev->manager().ovraAreaSystem().getDeviceInfo(&info), 60012u);
    EXPECT_TRUE(log.contains("getDeviceInfo") && log.contains("operation fail, retcode : 60012"));
}
