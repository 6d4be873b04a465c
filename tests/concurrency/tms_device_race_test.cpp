// A camera logged in over ONVIF sends TMS frames while the application
// changes the pair set on the camera's own handle: the handler reads the
// pair at each frame on the connection's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "../event/peer_socket.h"
#include "../event/tms_frames.h"
#include "KorvalSDK.h"
#include "onvif/onvif_camera.h"
#include "request/ovra_device.h"
#include "src/event/tms_thread.h"
#include "support/library_fixture.h"
#include "support/loopback.h"

using namespace ns_Velkit;
using namespace event_test;

namespace {

int g_iUserA = 0;
int g_iUserB = 0;
std::atomic<uint32_t> g_udwDelivered{0};
std::atomic<uint32_t> g_udwBroken{0};

void KORVAL_STDCALL onHeat(LPVOID, HeatMapInfo *p, LPVOID lpUserData)
{
    bool bOk = (lpUserData == &g_iUserA || lpUserData == &g_iUserB) && p->udwPicNum == 1 &&
               std::string(reinterpret_cast<const char *>(p->astPic[0].pPicData), p->astPic[0].udwPicSize) == "heat";
    g_udwBroken += bOk ? 0 : 1;
    ++g_udwDelivered;
}

class TmsDeviceRace : public library_test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The TMS server listens at an address of this process's own: the
        // frames another test's devices still send to a port their process
        // released, and this one serves now, do not reach it.
        CTmsServerThread::setListenAddr(korval_test::processLoopbackAddress().c_str());
        g_udwDelivered = 0;
        g_udwBroken = 0;
        ASSERT_TRUE(m_server.start());
        m_camera.setCredentials("admin", "pw");
        m_ovra.setCredentials("admin", "pw");
        ASSERT_EQ(KORVAL_Init(), TRUE);
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        CTmsServerThread::resetListenSettingsForTesting();
    }
    devsim::Server m_server;
    devsim::OnvifCamera m_camera{m_server};
    devsim::OvraDevice m_ovra{m_server};
};

TEST_F(TmsDeviceRace, PerDevicePairsChangeWhileTheCameraSends)
{
    constexpr uint32_t kFrames = 40;
    DeviceInfo stInfo{};
    LPVOID lpUserID = KORVAL_Login("127.0.0.1", m_server.port(), "admin", "pw", &stInfo);
    ASSERT_NE(lpUserID, nullptr);
    ASSERT_TRUE(KORVAL_SetHeatMapCallBack(lpUserID, onHeat, &g_iUserA));
    std::atomic<bool> bDone{false};
    std::thread toggler([&] {
        for (uint32_t i = 0; !bDone; ++i) {
            EXPECT_TRUE(KORVAL_SetHeatMapCallBack(lpUserID, onHeat, i % 2 != 0 ? &g_iUserA : &g_iUserB));
            std::this_thread::yield();
        }
    });
    {
        PeerSocket peer(korval_test::processLoopbackAddress().c_str(),
                        static_cast<uint16_t>(CTmsServerThread::getPort()));
        ASSERT_TRUE(peer.connected);
        const std::string frame = dataFrame(6061, heatMapXml(), {"heat"});
        for (uint32_t k = 0; k < kFrames; ++k) {
            ASSERT_TRUE(peer.send(frame));
        }
        peer.shutdownWrite();
        (void)peer.readToClose();
    }
    EXPECT_TRUE(library_test::eventually([&] { return g_udwDelivered == kFrames; }));
    bDone = true;
    toggler.join();
    EXPECT_EQ(g_udwBroken.load(), 0u);
    EXPECT_TRUE(KORVAL_Logout(lpUserID));
}

}  // namespace
