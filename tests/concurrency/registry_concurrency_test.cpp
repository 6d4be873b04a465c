// Lookups, releases, registrations and erasures of the context's registries
// from many threads at once; run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/api/core/export_frame.h"
#include "src/core/QueryLists.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"
#include "src/media/NetMedia.h"

namespace {

using namespace ns_Velkit;

// Two races on the context's registries are driven here, both resting on reference counts. A
// successful lookup hands back an object that the caller must give up with releaseRef, and erasing
// a device hands the writer a pointer it releases in the same way. Raw pointers passed between
// threads serve as lookup keys; an object is used through what the lookup returned. Each test
// compares the live allocation count at its end with the one at its start, so a forgotten release
// shows up as a difference.
constexpr int kRounds = 300;
constexpr int kReaders = 4;

// The context exists before a test body takes its first live count and is destroyed after the last
// one, so its own creation does not disturb the comparison.
class RegistryConcurrency : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(createSingleObject(), nullptr); }
    void TearDown() override { destroySingleObject(); }
};

// Devices come and go while readers look them up by user handle and by find
// handle, use them and release them; every lookup that succeeds sees a live
// object, and nothing is left when all is done.
TEST_F(RegistryConcurrency, LookupsWhileDevicesAreLoggedOut)
{
    size_t udwLiveBefore = MEM_LiveCount();
    std::vector<void *> handles(8, nullptr);
    std::vector<std::atomic<void *>> published(8);
    std::vector<std::atomic<void *>> findHandles(8);
    std::atomic<bool> bDone{false};

    std::thread writer([&] {
        for (int round = 0; round < kRounds; ++round) {
            // Eight slots are reused in turn: round 8 comes back to slot 0 and logs out the device
            // of round 0. After the last round every slot still holds one device.
            size_t slot = static_cast<size_t>(round) % published.size();
            // The slot is emptied before the erase, so new reads get null. A reader that loaded
            // the old value earlier may still look it up, which is the race wanted here.
            void *pOld = published[slot].exchange(nullptr);
            void *lpOldFind = findHandles[slot].exchange(nullptr);
            if (pOld != nullptr) {
                CVudAdaice *pErased = s_pSingleObj->eraseDevice(pOld);
                if (pErased != nullptr) {
                    pErased->clearQueryMap();
                    s_pSingleObj->removeFindHandlesOfDevice(pErased);
                    // The release comes last because it may drop the final reference; the two
                    // cleanup calls before it still need pErased.
                    s_pSingleObj->releaseRef(pErased);
                }
                (void)lpOldFind;
            }
            CVudAdaice *pDevice = CVudAdaice::CreateDevice(round % 2, 0);
            ASSERT_NE(pDevice, nullptr);
            s_pSingleObj->addDevice(pDevice);
            LPVOID lpFind = findList<CSDKInfoList>(KV_SITE, pDevice, {}, [](CVudAdaice &, CSDKInfoList &list) {
                for (int i = 0; i < 3; ++i) {
                    list.push(SDKInfo{});
                }
                return 0u;
            });
            // Published after registration and after the find list is built. The two stores are
            // separate, so a reader can meet a new device beside a null find handle; it therefore
            // checks both lookups independently.
            published[slot].store(pDevice);
            findHandles[slot].store(lpFind);
        }
        bDone.store(true);
    });

    std::vector<std::thread> readers;
    std::atomic<uint64_t> udwHits{0};
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&, r] {
            // Readers start at different slots: reader 0 looks at slot 1 first, reader 3 at slot
            // 4.
            size_t i = static_cast<size_t>(r);
            while (!bDone.load()) {
                i = (i + 1) % published.size();
                CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(published[i].load());
                if (pDevice != nullptr) {
                    DevLoginInfo stLoginInfo;
                    pDevice->getLoginInfo(stLoginInfo);
                    pDevice->setKeepAliveFailCount(pDevice->getKeepAliveFailCount() + 1);
                    s_pSingleObj->releaseRef(pDevice);
                    udwHits.fetch_add(1);
                }
                CVudAdaice *pOwner = s_pSingleObj->getDeviceByFindHandle(findHandles[i].load());
                if (pOwner != nullptr) {
                    (void)pOwner->getFindHandle(findHandles[i].load());
                    s_pSingleObj->releaseRef(pOwner);
                }
                void *pFound = nullptr;
                findUserIDByIP("", 0, &pFound);
                s_pSingleObj->setLastError(static_cast<uint32_t>(i));
                (void)KORVAL_GetLastError();
            }
        });
    }
    // The writer goes first because it sets bDone, without which the readers would not leave their
    // loops.
    writer.join();
    for (std::thread &t : readers) {
        t.join();
    }

    // The devices of the last eight rounds are still registered and need the same cleanup as in
    // the writer.
    for (size_t slot = 0; slot < published.size(); ++slot) {
        CVudAdaice *pErased = s_pSingleObj->eraseDevice(published[slot].load());
        if (pErased != nullptr) {
            pErased->clearQueryMap();
            s_pSingleObj->removeFindHandlesOfDevice(pErased);
            s_pSingleObj->releaseRef(pErased);
        }
    }
    EXPECT_EQ(MEM_LiveCount(), udwLiveBefore);
}

// Play sessions erased while other threads hold them: the holders keep a
// usable object until they release it.
TEST_F(RegistryConcurrency, SessionsErasedWhileHeld)
{
    size_t udwLiveBefore = MEM_LiveCount();
    for (int round = 0; round < kRounds / 3; ++round) {
        CNetMedia *pMedia = KV_NEW(CNetMedia);
        ASSERT_TRUE(s_pSingleObj->addMediaHandle(pMedia));
        std::vector<std::thread> holders;
        for (int r = 0; r < kReaders; ++r) {
            holders.emplace_back([pMedia] {
                // Null is a valid outcome: the erase may have won. Otherwise the session must stay
                // usable until the release below, even if it is erased in between.
                CNetMedia *pHeld = s_pSingleObj->getMediaByHandle(pMedia);
                if (pHeld != nullptr) {
                    EXPECT_GE(pHeld->RefCountForTesting(), 1);
                    s_pSingleObj->releaseRef(pHeld);
                }
            });
        }
        // Not synchronised with the holders on purpose, so across the 100 rounds it can fall
        // before, between or after their lookups.
        s_pSingleObj->eraseMediaHandle(pMedia);
        // Joined within the round, so that no late holder can look up a later session that happens
        // to get the same address.
        for (std::thread &t : holders) {
            t.join();
        }
    }
    EXPECT_EQ(MEM_LiveCount(), udwLiveBefore);
}

}  // namespace
