// The global context: registries, references and the settings it keeps.
#include "core_fixture.h"
#include "src/media/NetMedia.h"
#include "src/media/NetTransChanel.h"

namespace core_test {

using ContextRegistry = ContextTest;

// Each lookup must answer null for a null handle, and releasing null must be harmless, so a caller
// can pass on a failed lookup's result unchecked.
TEST_F(ContextRegistry, NullHandlesFindNothing)
{
    EXPECT_EQ(s_pSingleObj->getDeviceByUserID(nullptr), nullptr);
    EXPECT_EQ(s_pSingleObj->getMediaByHandle(nullptr), nullptr);
    EXPECT_EQ(s_pSingleObj->getSerialChannelByHandle(nullptr), nullptr);
    EXPECT_EQ(s_pSingleObj->getDeviceByFindHandle(nullptr), nullptr);
    s_pSingleObj->releaseRef(nullptr);
}

// Follows the count through a logout during a call: 1 held by the registry, 2 after the lookup, 1
// after the logout, 0 after the last release, which frees the device.
TEST_F(ContextRegistry, HeldDeviceReferenceOutlivesLogout)
{
    CVudAdaice *pDevice = login();
    ASSERT_NE(pDevice, nullptr);
    CVudAdaice *pHeld = s_pSingleObj->getDeviceByUserID(pDevice);
    ASSERT_EQ(pHeld, pDevice);
    EXPECT_EQ(pDevice->RefCountForTesting(), 2);

    // Takes the device out of the registry and drops the registry's reference. The fixture still
    // lists the pointer, and its TearDown() logs it out again, which is harmless because
    // eraseDevice() then returns null.
    logout(pDevice);
    EXPECT_EQ(s_pSingleObj->getDeviceByUserID(pDevice), nullptr);
    // Still usable by the call that holds it.
    ASSERT_TRUE(MEM_IsTracked(pDevice));
    DevLoginInfo stLoginInfo;
    pHeld->getLoginInfo(stLoginInfo);
    EXPECT_EQ(stLoginInfo.m_strDevIP, "127.0.0.1");

    // This was the last reference. From here pDevice is a stale address that may be looked up but
    // not dereferenced.
    s_pSingleObj->releaseRef(pHeld);
    EXPECT_FALSE(MEM_IsTracked(pDevice));
}

TEST_F(ContextRegistry, DeviceRegisteredOnce)
{
    CVudAdaice *pDevice = login();
    EXPECT_FALSE(s_pSingleObj->addDevice(pDevice));
    EXPECT_FALSE(s_pSingleObj->addDevice(nullptr));
    // The made-up address shows that erasing searches for the pointer as a key; following it would
    // crash.
    EXPECT_EQ(s_pSingleObj->eraseDevice(reinterpret_cast<void *>(0x1234)), nullptr);
}

TEST_F(ContextRegistry, HeldSessionOutlivesErase)
{
    CNetMedia *pMedia = KV_NEW(CNetMedia);
    // The registry takes over the creation reference and adds none: after the lookup and the erase
    // below, the count is 1, which is pHeld's.
    ASSERT_TRUE(s_pSingleObj->addMediaHandle(pMedia));
    CNetMedia *pHeld = s_pSingleObj->getMediaByHandle(pMedia);
    ASSERT_EQ(pHeld, pMedia);

    s_pSingleObj->eraseMediaHandle(pMedia);
    EXPECT_EQ(s_pSingleObj->getMediaByHandle(pMedia), nullptr);
    EXPECT_TRUE(MEM_IsTracked(pMedia));
    EXPECT_EQ(pHeld->RefCountForTesting(), 1);
    // Erasing it again only logs.
    s_pSingleObj->eraseMediaHandle(pMedia);
    EXPECT_TRUE(MEM_IsTracked(pMedia));

    s_pSingleObj->releaseRef(pHeld);
    EXPECT_FALSE(MEM_IsTracked(pMedia));
}

TEST_F(ContextRegistry, MediaTakenByPredicate)
{
    CNetMedia *pKeep = KV_NEW(CNetMedia);
    CNetMedia *pDrop = KV_NEW(CNetMedia);
    s_pSingleObj->addMediaHandle(pKeep);
    s_pSingleObj->addMediaHandle(pDrop);
    // Unlike eraseMediaHandle(), this removes the matching sessions without releasing them. The
    // caller has to release each one returned, or it leaks.
    std::vector<CNetMedia *> taken = s_pSingleObj->takeMediaIf([&](CNetMedia *p) { return p == pDrop; });
    ASSERT_EQ(taken, std::vector<CNetMedia *>{pDrop});
    EXPECT_TRUE(MEM_IsTracked(pDrop));  // the registry's reference is the caller's now
    EXPECT_EQ(s_pSingleObj->getMediaByHandle(pDrop), nullptr);
    s_pSingleObj->releaseRef(pDrop);
    EXPECT_FALSE(MEM_IsTracked(pDrop));
    // The object is gone by now, so this lookup may use the pointer only as a key.
    EXPECT_EQ(s_pSingleObj->getMediaByHandle(pDrop), nullptr);
    // pKeep did not match and stays registered. The lookup raises its count to 2, the release
    // brings it back to 1, and the erase frees it.
    CNetMedia *pHeld = s_pSingleObj->getMediaByHandle(pKeep);
    EXPECT_EQ(pHeld, pKeep);
    s_pSingleObj->releaseRef(pHeld);
    s_pSingleObj->eraseMediaHandle(pKeep);
    EXPECT_FALSE(MEM_IsTracked(pKeep));
}

// Serial channels follow the same rule as media sessions: the erase ends the lookup at once, but
// the object lives until the holder releases it.
TEST_F(ContextRegistry, SerialChannelRegistry)
{
    CNetTransChanel *pChannel = KV_NEW(CNetTransChanel);
    ASSERT_TRUE(s_pSingleObj->addSerialChannel(pChannel));
    CNetTransChanel *pHeld = s_pSingleObj->getSerialChannelByHandle(pChannel);
    ASSERT_EQ(pHeld, pChannel);
    s_pSingleObj->eraseSerialChannel(pChannel);
    EXPECT_EQ(s_pSingleObj->getSerialChannelByHandle(pChannel), nullptr);
    EXPECT_TRUE(MEM_IsTracked(pChannel));
    s_pSingleObj->releaseRef(pHeld);
    EXPECT_FALSE(MEM_IsTracked(pChannel));
}

TEST_F(ContextRegistry, FindHandleOfLoggedOutDeviceResolvesToNothing)
{
    CVudAdaice *pDevice = login();
    int iHandle = 0;
    // The address of a local variable serves as the handle, since the registry needs just a
    // distinct pointer value.
    s_pSingleObj->addFindHandle(&iHandle, pDevice);
    CVudAdaice *pOwner = s_pSingleObj->getDeviceByFindHandle(&iHandle);
    ASSERT_EQ(pOwner, pDevice);
    // The lookup by find handle takes a reference too. Kept, it would hold the device in memory
    // after the logout below.
    s_pSingleObj->releaseRef(pOwner);

    logout(pDevice);
    // The entry is still there, its device is not.
    EXPECT_EQ(s_pSingleObj->getDeviceByFindHandle(&iHandle), nullptr);
    // The fixture's logout() does not remove find handles from the context, so the test takes its
    // own entry out.
    s_pSingleObj->removeFindHandle(&iHandle);
}

TEST_F(ContextRegistry, FindHandleUnderAReusedAddressRoutesToTheNewOwner)
{
    CVudAdaice *pFirst = login();
    CVudAdaice *pSecond = login();
    int iHandle = 0;
    s_pSingleObj->addFindHandle(&iHandle, pFirst);
    // Adding a handle that is already present replaces its owner. Were the first kept, a search
    // that got a reused address would be routed to the wrong device.
    s_pSingleObj->addFindHandle(&iHandle, pSecond);
    CVudAdaice *pOwner = s_pSingleObj->getDeviceByFindHandle(&iHandle);
    EXPECT_EQ(pOwner, pSecond);
    s_pSingleObj->releaseRef(pOwner);

    s_pSingleObj->removeFindHandlesOfDevice(pSecond);
    EXPECT_EQ(s_pSingleObj->getDeviceByFindHandle(&iHandle), nullptr);
}

// Port 0 stands for any port: the device on 8080 is found with 0 and with 8080, but not with 82
// although the address matches.
TEST_F(ContextRegistry, FindUserIDByIPMatchesAddressThenPort)
{
    CVudAdaice *pDevice = login(kProtocolOvra, "127.0.0.1", 8080);
    struct Case {
        const char *pszIP;
        uint32_t udwPort;
        bool bFound;
    } cases[] = {
        {"127.0.0.1", 0, true},
        {"127.0.0.1", 8080, true},
        {"127.0.0.1", 82, false},
        {"127.0.0.2", 0, false},
    };
    for (const Case &c : cases) {
        // A marker that is no valid device: when nothing matches, the output must keep it, so a
        // caller has to set its own starting value.
        void *pUserID = reinterpret_cast<void *>(0x1);
        findUserIDByIP(c.pszIP, c.udwPort, &pUserID);
        EXPECT_EQ(pUserID, c.bFound ? static_cast<void *>(pDevice) : reinterpret_cast<void *>(0x1))
            << c.pszIP << ":" << c.udwPort;
    }
    // The pointer found is therefore good only while the device stays registered, and it must not
    // be passed to releaseRef().
    EXPECT_EQ(pDevice->RefCountForTesting(), 1);  // no reference taken
}

TEST_F(ContextRegistry, EmptyCloudTimeChangesNothing)
{
    EXPECT_EQ(s_pSingleObj->getCloudSrvTime(), "ZeroTime");
    s_pSingleObj->modifyCloudSrvTime("");
    EXPECT_EQ(s_pSingleObj->getCloudSrvTime(), "ZeroTime");
    // The stamp is still 0 after the refused empty text; it is set together with the first time
    // that is accepted.
    EXPECT_EQ(s_pSingleObj->getCloudTimeStamp(), 0u);
    s_pSingleObj->modifyCloudSrvTime("1700000000");
    EXPECT_EQ(s_pSingleObj->getCloudSrvTime(), "1700000000");
    EXPECT_NE(s_pSingleObj->getCloudTimeStamp(), 0u);
}

TEST_F(ContextRegistry, CloudLoginRegistry)
{
    int iAccount = 0;
    s_pSingleObj->addCloudLogin(&iAccount);
    EXPECT_TRUE(s_pSingleObj->findCloudLogin(&iAccount));
    void *pSeen = nullptr;
    // The callback receives the erased login, and the return value tells whether there was one.
    // The second erase finds nothing and returns false.
    EXPECT_TRUE(s_pSingleObj->eraseCloudLogin(&iAccount, [&](void *p) { pSeen = p; }));
    EXPECT_EQ(pSeen, &iAccount);
    EXPECT_FALSE(s_pSingleObj->findCloudLogin(&iAccount));
    EXPECT_FALSE(s_pSingleObj->eraseCloudLogin(&iAccount, [](void *) {}));
}

TEST_F(ContextRegistry, Defaults)
{
    EXPECT_EQ(s_pSingleObj->m_udwKeepAliveTryTimes.load(), 3u);
    EXPECT_EQ(s_pSingleObj->m_udwTmsDispatchMode.load(), 1u);
    EXPECT_EQ(s_pSingleObj->getLastError(), 0u);
    // The nonce lock is usable as soon as the context exists.
    JMutexAutoLock lock(s_pSingleObj->getNonceLock());
    EXPECT_TRUE(s_pSingleObj->getNonceLock().IsInitialized());
}

}  // namespace core_test
