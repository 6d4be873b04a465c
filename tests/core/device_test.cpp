// The device factory, the login record and the shared stub bodies.
#include "core_fixture.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/device/ovra/NetOVRA.h"

namespace core_test {

// The protocol alone decides: 0 gives the ONVIF class and 1 the Ovra class, whether the device
// type is 0, 501 or 101. Protocols 2 and -1 give null, not a default class.
TEST(DeviceFactory, ProtocolChoosesTheClass)
{
    struct Case {
        int32_t dwProtocol;
        int32_t dwDevType;
        const char *pszClass;  // null: no object
    } cases[] = {
        {0, 0, "onvif"}, {0, 501, "onvif"}, {1, 0, "ovra"}, {1, 101, "ovra"}, {2, 0, nullptr}, {-1, 1, nullptr},
    };
    for (const Case &c : cases) {
        CVudAdaice *pDevice = CVudAdaice::CreateDevice(c.dwProtocol, c.dwDevType);
        if (c.pszClass == nullptr) {
            EXPECT_EQ(pDevice, nullptr) << c.dwProtocol;
            // A row that expects no object ends here, before the checks that dereference the
            // pointer.
            continue;
        }
        ASSERT_NE(pDevice, nullptr) << c.dwProtocol;
        EXPECT_TRUE(MEM_IsTracked(pDevice));
        EXPECT_EQ(pDevice->RefCountForTesting(), 1);
        // Both casts are checked for every row, so an object that counted as both classes, or as
        // neither, would fail.
        bool bOnvif = dynamic_cast<CNetOnvif *>(pDevice) != nullptr;
        bool bOvra = dynamic_cast<CNetOVRA *>(pDevice) != nullptr;
        EXPECT_EQ(bOnvif, std::string(c.pszClass) == "onvif");
        EXPECT_EQ(bOvra, std::string(c.pszClass) == "ovra");
        // The factory hands out one reference and nothing was registered, so this release must
        // free the object.
        pDevice->ReleaseRef();
        EXPECT_FALSE(MEM_IsTracked(pDevice));
    }
}

// Checks the values a new record starts with, then fills one and compares a copy-constructed and
// an assigned record with it, since a field can be missed in either path.
TEST(DevLoginInfo, DefaultsAndCopies)
{
    DevLoginInfo stDefault;
    EXPECT_EQ(stDefault.m_udwPort, 82u);
    EXPECT_EQ(stDefault.m_udwRTSPPort, 554u);
    EXPECT_EQ(stDefault.m_udwAddrKind, 0xFFFFu);
    EXPECT_EQ(stDefault.m_udwDevType, 0u);
    EXPECT_EQ(stDefault.m_udwConnMode, 0u);
    EXPECT_TRUE(stDefault.m_strDevIP.empty());
    EXPECT_FALSE(stDefault.isIPv6());

    DevLoginInfo stFull;
    const std::string texts[] = {"::1", "admin", "r", "realm", "127.0.0.1", "Digest x", "010001", "C0FFEE"};
    std::string *fields[] = {&stFull.m_strDevIP,         &stFull.m_strUserName,      &stFull.m_strReserved,
                             &stFull.m_strRealm,         &stFull.m_strLocalIP,       &stFull.m_strAuthorization,
                             &stFull.m_strRSAPublicKeyE, &stFull.m_strRSAPublicKeyN};
    // Pairs texts and fields by position: "::1" goes to m_strDevIP and "C0FFEE" to
    // m_strRSAPublicKeyN. A new string needs an entry in both arrays and a higher limit here.
    for (size_t i = 0; i < 8; ++i) {
        *fields[i] = texts[i];
    }
    // Set apart from the loop because the password isn't a plain std::string there but a member
    // whose copies share one store, as checked below.
    stFull.m_strPassword = "secret";
    stFull.m_enAuthMode = 2;
    stFull.m_udwDevType = 101;
    stFull.m_dwLoginMode = -1;
    stFull.m_udwPort = 8080;
    stFull.m_udwRTSPPort = 8554;
    stFull.m_udwAddrKind = kDevAddrKindIPv6;
    stFull.m_udwConnMode = 3;

    DevLoginInfo stCopy(stFull);
    DevLoginInfo stAssigned;
    stAssigned = stFull;
    // The same checks run on both copies; the first and the last entry of the string table stand
    // for the others.
    for (const DevLoginInfo *p : {&stCopy, &stAssigned}) {
        EXPECT_EQ(p->m_strDevIP, "::1");
        EXPECT_EQ(p->m_strRSAPublicKeyN, "C0FFEE");
        EXPECT_EQ(p->m_strPassword, "secret");
        // The password is held once: copies share its store.
        EXPECT_EQ(p->m_strPassword.data(), stFull.m_strPassword.data());
        EXPECT_EQ(p->m_enAuthMode, 2);
        EXPECT_EQ(p->m_dwLoginMode, -1);
        EXPECT_EQ(p->m_udwPort, 8080u);
        EXPECT_EQ(p->m_udwRTSPPort, 8554u);
        EXPECT_TRUE(p->isIPv6());
        EXPECT_EQ(p->m_udwConnMode, 3u);
    }
    // A copy is independent of its source, its password too.
    stFull.m_strDevIP = "10.0.0.1";
    // Assigning must give the source a new store and leave the shared one alone. Writing in place
    // would turn both copies' "secret" into "changed".
    stFull.m_strPassword = "changed";
    EXPECT_EQ(stCopy.m_strDevIP, "::1");
    EXPECT_EQ(stCopy.m_strPassword, "secret");
    // The two copies still share the old store with each other after the source has left it.
    EXPECT_EQ(stAssigned.m_strPassword.data(), stCopy.m_strPassword.data());
}

// Both classes keep the session state themselves; the ONVIF class answers
// keep-alive, renewal and logout of its own before any login.
TEST(DeviceStubs, UnsupportedAnswers203AndAccessorsKeepState)
{
    for (int32_t dwProtocol : {kProtocolOnvif, kProtocolOvra}) {
        CVudAdaice *pDevice = CVudAdaice::CreateDevice(dwProtocol, 0);
        ASSERT_NE(pDevice, nullptr);
        DevLoginInfo stLoginInfo;
        // A starting text that shows whether getKeepAliveKey() writes its output: ONVIF replaces
        // it with an empty string, Ovra leaves it as it is.
        std::string strText = "unchanged";
        if (dwProtocol == kProtocolOnvif) {
            // Before a login: nothing to end or renew, no media service to ask.
            EXPECT_EQ(pDevice->logout(), 0u);
            // The failure value is -1 in an unsigned result, 0xFFFFFFFF, and so differs from the
            // 203 that the interface's own body returns.
            EXPECT_EQ(pDevice->keepAlive(strText), static_cast<uint32_t>(-1));
            EXPECT_EQ(pDevice->renewSub(), 0u);
            pDevice->getKeepAliveKey(strText);
            EXPECT_EQ(strText, "");  // no device service address yet
        } else {
            pDevice->getKeepAliveKey(strText);
            EXPECT_EQ(strText, "unchanged");
        }

        EXPECT_EQ(pDevice->getKeepAliveFailCount(), 0u);
        // The count is stored as given, not added to: setting 2 after 0 reads back as 2.
        pDevice->setKeepAliveFailCount(2);
        EXPECT_EQ(pDevice->getKeepAliveFailCount(), 2u);
        EXPECT_EQ(pDevice->getRebootMarker(), "");
        pDevice->setRebootMarker("boot-1");
        EXPECT_EQ(pDevice->getRebootMarker(), "boot-1");
        EXPECT_EQ(pDevice->getLogoutState(), 0u);

        stLoginInfo.m_strDevIP = "127.0.0.1";
        pDevice->setLoginInfo(stLoginInfo);
        DevLoginInfo stOut;
        pDevice->getLoginInfo(stOut);
        EXPECT_EQ(stOut.m_strDevIP, "127.0.0.1");
        // The device's own address is used as a handle that was never opened, so the search must
        // end in null.
        EXPECT_EQ(pDevice->getFindHandle(pDevice), nullptr);
        // These devices never entered a registry, so the loop has to drop the creation reference
        // itself on each pass.
        pDevice->ReleaseRef();
    }
}

// The interface's own bodies, as a class that overrides nothing sees them.
TEST(DeviceStubs, InterfaceDefaults)
{
    // Being empty, this compiles only while CVudAdaice has no pure virtual method. Adding one to
    // the interface breaks the build here.
    struct Bare : CVudAdaice {
    };
    // Allocated with KV_NEW, like the other counted objects in these tests, because ReleaseRef()
    // at the end is what frees it.
    Bare *pBare = KV_NEW(Bare);
    ASSERT_NE(pBare, nullptr);
    std::string strText = "kept";
    EXPECT_EQ(pBare->keepAlive(strText), 203u);
    EXPECT_EQ(pBare->getKeepAliveFailCount(), 0u);
    EXPECT_EQ(pBare->getRebootMarker(), "");
    EXPECT_EQ(pBare->getFindHandle(pBare), nullptr);
    pBare->setRebootMarker("ignored");
    pBare->getKeepAliveKey(strText);
    // The default getKeepAliveKey() must leave the caller's text alone, the same result the Ovra
    // device gives above.
    EXPECT_EQ(strText, "kept");
    pBare->ReleaseRef();
}

}  // namespace core_test
