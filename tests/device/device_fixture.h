// An Ovra device session on a simulated device: a global context, devsim on
// 127.0.0.1 asking for Digest, and a device object registered the way a
// login registers it. Replies are set per test as data.
#pragma once

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "support/json_text.h"
#include "base/velkit_func.h"
#include "tools/devsim/devsim.h"
#include "request/ovra_test_util.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"

namespace device_test {

using namespace ns_Velkit;

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Passw0rd!";

using korval_test::compactJson;

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(s_pSingleObj, nullptr);
        ASSERT_NE(createSingleObject(), nullptr);
        ASSERT_TRUE(m_server.start());
        m_server.setAuth(devsim::Auth::DigestMD5, kUser, kPassword);
        m_pDevice = CVudAdaice::CreateDevice(kProtocolOvra, 0);
        ASSERT_NE(m_pDevice, nullptr);
        DevLoginInfo stLoginInfo;
        stLoginInfo.m_strDevIP = "127.0.0.1";
        stLoginInfo.m_udwPort = m_server.port();
        stLoginInfo.m_strUserName = kUser;
        stLoginInfo.m_strPassword = kPassword;
        m_pDevice->setLoginInfo(stLoginInfo);
        ASSERT_TRUE(s_pSingleObj->addDevice(m_pDevice));
    }
    void TearDown() override
    {
        CVudAdaice *pErased = s_pSingleObj->eraseDevice(m_pDevice);
        if (pErased != nullptr) {
            pErased->clearQueryMap();
            s_pSingleObj->releaseRef(pErased);
        }
        m_server.stop();
        destroySingleObject();
        kv_rsa_free(&m_stDeviceKey);
    }

    LPVOID user() const { return m_pDevice; }

    // A device key pair of the test's own: the device's public half goes
    // into the session's login record, the private half reads what the
    // library encrypted with it.
    void giveDeviceKey()
    {
        ASSERT_EQ(CCommonFunc::RSAGenKey(&m_stDeviceKey), 0);
        DevLoginInfo stLoginInfo;
        m_pDevice->getLoginInfo(stLoginInfo);
        char szE[64] = {};
        char szN[300] = {};
        size_t udwLenE = sizeof(szE);
        size_t udwLenN = sizeof(szN);
        ASSERT_EQ(kv_rsa_write_hex(&m_stDeviceKey, KV_RSA_E, szE, &udwLenE), 0);
        ASSERT_EQ(kv_rsa_write_hex(&m_stDeviceKey, KV_RSA_N, szN, &udwLenN), 0);
        stLoginInfo.m_strRSAPublicKeyE = szE;
        stLoginInfo.m_strRSAPublicKeyN = szN;
        stLoginInfo.m_enAuthMode = 2;
        m_pDevice->setLoginInfo(stLoginInfo);
        m_bDeviceKey = true;
    }
    std::string decryptPin(const std::string &strBase64)
    {
        uint8_t aucCipher[kRsaBlockBytes] = {};
        if (CCommonFunc::Base64Decode(strBase64.c_str(), sizeof(aucCipher), aucCipher) != kRsaBlockBytes) {
            return "<not a block>";
        }
        uint8_t aucPlain[kRsaDecodeCapacity] = {};
        size_t udwLen = 0;
        if (CCommonFunc::RSADecodeWithKey(&m_stDeviceKey, aucCipher, aucPlain, &udwLen) != 0) {
            return "<not decrypted>";
        }
        return std::string(reinterpret_cast<char *>(aucPlain), udwLen);
    }

    // The one request the call sent to a path (glob allowed) that passed
    // the Digest check.
    devsim::Request sent(const std::string &strPath)
    {
        devsim::Request req;
        EXPECT_TRUE(m_server.lastRequest(strPath, &req)) << "no request to " << strPath;
        return req;
    }

    devsim::Server m_server;
    CVudAdaice *m_pDevice = nullptr;
    KvRsaKey m_stDeviceKey{};
    bool m_bDeviceKey = false;
};

}  // namespace device_test
