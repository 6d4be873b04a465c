// The alarm road under load from several senders at once, and the clean-up
// while pushes are still arriving: nothing is delivered twice or after the
// release, and no thread touches a server or report thread that is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "devsim.h"
#include "src/core/sigleObject.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/event/alarmThread_OVRA.h"
#include "src/event/alarm_dispatch.h"
#include "support/library_fixture.h"
#include "support/loopback.h"

using namespace ns_Velkit;

namespace {

std::atomic<uint32_t> g_udwDelivered{0};

void KORVAL_STDCALL onAlarm(LPVOID, OvraAlarmInfo *, LPVOID)
{
    ++g_udwDelivered;
}

// A device at an address of this process's own, with an Ex callback: only
// this test's own pushes come from it.
class ExDevice : public CVudAdaice {
public:
    KV_DEVICE_SESSION_OPS(m_session)
    KvCallback getAlarmExCallBack() override { return reinterpret_cast<KvCallback>(onAlarm); }
    CDeviceSession m_session;
};

const std::string kBody = "{\"Reference\":\"r\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\",\"AlarmSrcID\":1},"
                          "\"RelatedObjects\":{\"ObjectNum\":1,\"ObjectList\":[{\"ObjectID\":1}]}}";

class AlarmRoadConcurrency : public library_test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_EQ(KORVAL_Init(), TRUE);
        g_udwDelivered = 0;
        ExDevice *pDevice = KV_NEW(ExDevice);
        DevLoginInfo stLoginInfo;
        stLoginInfo.m_strDevIP = korval_test::processLoopbackAddress();
        stLoginInfo.m_udwDevType = 101;
        pDevice->setLoginInfo(stLoginInfo);
        s_pSingleObj->addDevice(pDevice);
        CAlarmServerThreadOVRA_Old::setCallBack(&AlarmMsgCallBack_PF_OVRA_V2);
        ASSERT_NE(OvraAlarmServer::GetInstance(), nullptr);
        ASSERT_NE(OvraAlarmReport::GetInstance(), nullptr);
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        CAlarmServerThreadOVRA_Old::setCallBack(nullptr);
    }
};

}  // namespace

TEST_F(AlarmRoadConcurrency, SendersAtOnceAreAllDeliveredOnce)
{
    constexpr int kSenders = 6;
    constexpr int kEach = 40;
    uint16_t port = static_cast<uint16_t>(CAlarmServerThreadOVRA_Old::getPort());
    // The parse pool holds 30 waiting messages and drops what comes past
    // that; on a loaded machine the senders could outrun it, so they keep
    // at most kInFlight posts ahead of what has been delivered.
    constexpr uint32_t kInFlight = 24;
    std::atomic<int> failed{0};
    std::atomic<uint32_t> posted{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < kSenders; ++t) {
        senders.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                (void)library_test::eventually([&] { return posted.load() < g_udwDelivered.load() + kInFlight; });
                ++posted;
                if (!devsim::postEvent("127.0.0.1", port, "/OVRA/V1.0/System/Event/Notification/Alarm", kBody,
                                       nullptr, 10000, korval_test::processLoopbackAddress())) {
                    ++failed;
                }
            }
        });
    }
    for (std::thread &sender : senders) {
        sender.join();
    }
    EXPECT_EQ(failed.load(), 0);
    ASSERT_TRUE(library_test::eventually([] { return g_udwDelivered.load() >= kSenders * kEach; }));
    EXPECT_EQ(g_udwDelivered.load(), static_cast<uint32_t>(kSenders * kEach));
}

TEST_F(AlarmRoadConcurrency, CleanUpWhilePushesArrive)
{
    uint16_t port = static_cast<uint16_t>(CAlarmServerThreadOVRA_Old::getPort());
    std::atomic<bool> stop{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&] {
            while (!stop) {
                (void)devsim::postEvent("127.0.0.1", port, "/OVRA/V1.0/System/Event/Notification/Alarm", kBody,
                                        nullptr, 2000, korval_test::processLoopbackAddress());
            }
        });
    }
    // Dispatchers on this thread too, racing the release of the report thread.
    std::thread dispatcher([&] {
        std::string text = "POST /a HTTP/1.1\r\n\r\n" + kBody;
        while (!stop) {
            AlarmMsgCallBack_PF_OVRA_V2(korval_test::processLoopbackAddress().c_str(), 0, text.c_str());
        }
    });
    ASSERT_TRUE(library_test::eventually([] { return g_udwDelivered.load() > 20; }));
    EXPECT_EQ(OvraAlarmReport::ReleaseInstance(), 1);
    uint32_t udwAtRelease = g_udwDelivered.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(g_udwDelivered.load(), udwAtRelease);  // nothing after the release
    EXPECT_EQ(OvraAlarmServer::ReleaseInstance(), 1);
    stop = true;
    dispatcher.join();
    for (std::thread &sender : senders) {
        sender.join();
    }
}
