// TMS connections under load: several devices send frames at once while the
// process-wide callback changes between two pairs, and a clean-up in the
// middle of the traffic ends every connection thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../event/peer_socket.h"
#include "../event/tms_frames.h"
#include "KorvalSDK.h"
#include "src/event/tms_thread.h"
#include "support/library_fixture.h"
#include "support/loopback.h"

using namespace ns_Velkit;
using namespace event_test;

namespace {

int g_iUserA = 0;
int g_iUserB = 0;
std::atomic<uint32_t> g_udwDelivered{0};
std::atomic<uint32_t> g_udwMismatched{0};

// Each callback must come with its own user data and an intact picture.
void check(HeatMapInfo *p, void *lpUserData, void *pExpected)
{
    bool bOk = lpUserData == pExpected && p->udwPicNum == 1 && p->astPic[0].udwPicSize == 4 &&
               std::string(reinterpret_cast<const char *>(p->astPic[0].pPicData), 4) == "heat";
    g_udwMismatched += bOk ? 0 : 1;
    ++g_udwDelivered;
}

void KORVAL_STDCALL onHeatA(LPVOID, HeatMapInfo *p, LPVOID lpUserData)
{
    check(p, lpUserData, &g_iUserA);
}

void KORVAL_STDCALL onHeatB(LPVOID, HeatMapInfo *p, LPVOID lpUserData)
{
    check(p, lpUserData, &g_iUserB);
}

class TmsConcurrency : public library_test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The TMS server listens at an address of this process's own: the
        // frames another test's devices still send to a port their process
        // released, and this one serves now, do not reach it.
        CTmsServerThread::setListenAddr(korval_test::processLoopbackAddress().c_str());
        ASSERT_EQ(KORVAL_Init(), TRUE);
        g_udwDelivered = 0;
        g_udwMismatched = 0;
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        CTmsServerThread::resetListenSettingsForTesting();
    }
};

TEST_F(TmsConcurrency, ConnectionsRaceCallbackChangesAndCleanup)
{
    constexpr uint32_t kPeers = 6;
    constexpr uint32_t kFrames = 25;
    ASSERT_TRUE(KORVAL_SetHeatMapCallBack(nullptr, onHeatA, &g_iUserA));
    const auto port = static_cast<uint16_t>(CTmsServerThread::getPort());
    const std::string frame = heartbeat() + dataFrame(6061, heatMapXml(), {"heat"});

    std::atomic<bool> bDone{false};
    std::thread toggler([&] {
        for (uint32_t i = 0; !bDone; ++i) {
            EXPECT_TRUE(KORVAL_SetHeatMapCallBack(nullptr, i % 2 != 0 ? onHeatA : onHeatB,
                                                  i % 2 != 0 ? &g_iUserA : &g_iUserB));
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> senders;
    for (uint32_t i = 0; i < kPeers; ++i) {
        senders.emplace_back([&] {
            PeerSocket peer(korval_test::processLoopbackAddress().c_str(), port);
            ASSERT_TRUE(peer.connected);
            // Sent in pieces so that frames cross the reads.
            for (uint32_t k = 0; k < kFrames; ++k) {
                ASSERT_TRUE(peer.send(frame.substr(0, 30)));
                ASSERT_TRUE(peer.send(frame.substr(30)));
            }
            peer.shutdownWrite();
            (void)peer.readToClose();  // the acknowledgements, until the server closes
        });
    }
    for (std::thread &t : senders) {
        t.join();
    }
    EXPECT_TRUE(library_test::eventually([&] { return g_udwDelivered == kPeers * kFrames; }));
    bDone = true;
    toggler.join();
    EXPECT_EQ(g_udwMismatched.load(), 0u);

    // A clean-up while devices are still sending.
    std::atomic<bool> bStop{false};
    std::vector<std::thread> busy;
    for (uint32_t i = 0; i < kPeers; ++i) {
        busy.emplace_back([&] {
            PeerSocket peer(korval_test::processLoopbackAddress().c_str(), port);
            while (!bStop && peer.send(frame)) {
                std::this_thread::yield();
            }
        });
    }
    ASSERT_TRUE(library_test::eventually([] { return CTmsServerThread::connectionCount() >= 1; }));
    KORVAL_Cleanup();
    EXPECT_EQ(CTmsServerThread::connectionCount(), 0u);
    bStop = true;
    for (std::thread &t : busy) {
        t.join();
    }
}

}  // namespace
