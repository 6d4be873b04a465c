// A logged-in Ovra session that holds the device's RSA key, as a login
// leaves it, and the requests it sent with their credentials decrypted, so
// that golden bodies can be compared.
#pragma once

#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstring>
#include <memory>
#include <string>

#include "request/ovra_device.h"
#include "src/device/ovra/NetOVRA.h"
#include "support/exported_device.h"

namespace accounts_test {

using ns_Velkit::CNetOVRA;
using ns_Velkit::DevLoginInfo;

// A caller's record on the heap filled with a marker, so untouched fields
// show (some records are larger than a test's stack likes).
template <typename T>
std::unique_ptr<T> marked(uint8_t ucMark = 0xEE)
{
    std::unique_ptr<T> p(new T);
    std::memset(p.get(), ucMark, sizeof(T));
    return p;
}

template <typename T>
std::unique_ptr<T> cleared()
{
    return marked<T>(0);
}

class AccountsTest : public korval_test::ExportedDeviceTest {
protected:
    void SetUp() override
    {
        ExportedDeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        device->installRoutes();
        DevLoginInfo st;
        dev().getLoginInfo(st);
        ASSERT_EQ(dev().getRSAPublicKey(st), 0u);
        dev().setLoginInfo(st);
        reply("{}");
    }

    CNetOVRA &dev() { return *static_cast<CNetOVRA *>(lpUserID); }

    // The device's current key as the V1.1 key request answers it.
    std::string keyData() const
    {
        return "{\"RSAPublicKeyE\":\"" + device->rsaExponentHex() + "\",\"RSAPublicKeyN\":\"" +
               device->rsaModulusHex() + "\"}";
    }

    // sent(), with every encrypted credential shown as "enc:<plain>" (or
    // "enc?" when the device's current key cannot decrypt it) and each
    // RSAPublicKey as "dev-key" when it names the current key.
    std::string sentPlain()
    {
        std::string out;
        for (const devsim::Request &r : server.requests()) {
            if (!r.authenticated) {
                continue;
            }
            out += (out.empty() ? "" : "; ") + r.method + " " + r.target;
            if (!r.body.empty()) {
                out += " " + plainBody(r.body);
            }
        }
        server.clearRequests();
        return out;
    }

private:
    void plainMembers(cJSON *pObj)
    {
        cJSON *pNext = nullptr;
        for (cJSON *p = pObj != nullptr ? pObj->child : nullptr; p != nullptr; p = pNext) {
            pNext = p->next;
            const std::string strKey = p->string != nullptr ? p->string : "";
            if (strKey == "RSAPublicKey" && cJSON_IsObject(p)) {
                const cJSON *e = cJSON_GetObjectItem(p, "RSAPublicKeyE");
                const cJSON *n = cJSON_GetObjectItem(p, "RSAPublicKeyN");
                bool bCurrent = cJSON_IsString(e) && cJSON_IsString(n) && device->rsaExponentHex() == e->valuestring &&
                                device->rsaModulusHex() == n->valuestring;
                cJSON_ReplaceItemInObjectCaseSensitive(pObj, "RSAPublicKey", cJSON_CreateString(bCurrent ? "dev-key" : "other-key"));
                continue;
            }
            bool bCredential = strKey == "PIN" || strKey == "NewPIN" || strKey == "CurrentPIN" || strKey == "OldPIN" ||
                               strKey == "E-Mail" || strKey == "Phone";
            if (bCredential && cJSON_IsString(p) && p->valuestring[0] != '\0') {
                std::string strPlain;
                std::string strShown = device->decrypt(p->valuestring, &strPlain) ? "enc:" + strPlain : "enc?";
                cJSON_SetValuestring(p, strShown.c_str());
            } else if (cJSON_IsObject(p)) {
                plainMembers(p);
            }
        }
    }

    std::string plainBody(const std::string &strBody)
    {
        cJSON *pRoot = cJSON_Parse(strBody.c_str());
        if (pRoot == nullptr) {
            return strBody;
        }
        plainMembers(pRoot);
        char *psz = cJSON_PrintUnformatted(pRoot);
        std::string strOut = psz != nullptr ? psz : "";
        cJSON_free(psz);
        cJSON_Delete(pRoot);
        return strOut;
    }
};

}  // namespace accounts_test
