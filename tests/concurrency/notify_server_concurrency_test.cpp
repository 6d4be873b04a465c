// The ONVIF notification server under load: several senders post while the
// server moves between ports and is finally released; every delivery comes
// whole, and nothing runs on after the release.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "onvif/soapH.h"
#include "onvif/onvif_events.h"
#include "src/event/eventServer_notify.h"
#include "src/onvif/events_Onvif.h"
#include "src/onvif/onvif_alarm_parse.h"
#include "support/library_fixture.h"

using namespace ns_Velkit;

namespace {

std::atomic<uint32_t> g_udwMessages{0};
std::atomic<uint32_t> g_udwBroken{0};

// The subscription reference of this run's notifications. The server's
// ports are a fixed range shared with every other test program on the
// host: a sender that read a port just before it moved may reach another
// program's server, and another program's senders this one. Only
// notifications of this run are counted.
std::mutex g_lockReference;
std::string g_strReference;

std::string reference()
{
    std::lock_guard<std::mutex> lock(g_lockReference);
    return g_strReference;
}

bool namesReference(const struct _wsnt__Notify &stNotify, const std::string &strReference)
{
    for (int i = 0; i < stNotify.__sizeNotificationMessage && stNotify.NotificationMessage != nullptr; ++i) {
        if (toNotifyMessage(stNotify.NotificationMessage[i]).strSubscriptionRef != strReference) {
            return false;
        }
    }
    return stNotify.__sizeNotificationMessage > 0;
}

void countNotify(const char *pszSender, const struct _wsnt__Notify *pstNotify)
{
    if (pstNotify != nullptr && !namesReference(*pstNotify, reference())) {
        return;  // another program's or another run's
    }
    bool bWhole = pszSender != nullptr && std::string(pszSender) == "127.0.0.1" && pstNotify != nullptr &&
                  pstNotify->__sizeNotificationMessage == 2;
    g_udwBroken += bWhole ? 0 : 1;
    g_udwMessages += bWhole ? 2 : 0;
}

class NotifyServerConcurrency : public library_test::LibraryTest {};

}  // namespace

TEST_F(NotifyServerConcurrency, SendersWhileThePortMovesAndTheServerGoes)
{
    static uint32_t s_udwRun = 0;
    const std::string strReference =
        "http://127.0.0.1/onvif/sub-" + std::to_string(getpid()) + "-" + std::to_string(++s_udwRun);
    {
        std::lock_guard<std::mutex> lock(g_lockReference);
        g_strReference = strReference;
    }
    g_udwMessages = 0;
    g_udwBroken = 0;
    ASSERT_EQ(KORVAL_Init(), TRUE);
    ASSERT_TRUE(CEventServerThread::start());
    CEventServerThread::setNotifyCallBack(&countNotify);
    const std::string strBody = devsim::OnvifEvents::notifyEnvelope(
        {devsim::OnvifEvents::motion(true), devsim::OnvifEvents::motion(false)}, strReference);

    std::atomic<bool> bStop{false};
    std::atomic<uint32_t> udwSent{0};
    std::atomic<uint32_t> udwTried{0};
    std::vector<std::thread> vecSenders;
    for (int i = 0; i < 4; ++i) {
        vecSenders.emplace_back([&] {
            while (!bStop) {
                const std::string strConsumer =
                    "http://127.0.0.1:" + std::to_string(CEventServerThread::getPort(0)) + "/";
                if (devsim::OnvifEvents::postNotify(strConsumer, strBody)) {
                    ++udwSent;
                }
                ++udwTried;
            }
        });
    }
    for (int i = 0; i < 4; ++i) {
        // Each port is moved from once notifications reach it.
        const uint32_t udwSentBefore = udwSent.load();
        EXPECT_TRUE(library_test::eventually([&] { return udwSent.load() > udwSentBefore + 4; }));
        for (uint32_t p = CEventServerThread::getPort(0) + 1; p < CEventServerThread::kEndPort; ++p) {
            if (CEventServerThread::setPort(0, static_cast<int32_t>(p)) == 0) {
                break;
            }
        }
    }
    EXPECT_TRUE(library_test::eventually([&] { return g_udwMessages.load() > 0; }));
    EXPECT_EQ(CEventServerThread::release(), 1);
    const uint32_t udwAtRelease = g_udwMessages.load();
    // The senders go on trying for a while against the released server.
    const uint32_t udwTriedAtRelease = udwTried.load();
    EXPECT_TRUE(library_test::eventually([&] { return udwTried.load() > udwTriedAtRelease + 20; }));
    bStop = true;
    for (std::thread &t : vecSenders) {
        t.join();
    }
    EXPECT_GT(udwAtRelease, 0u);
    EXPECT_EQ(g_udwBroken.load(), 0u);
    // Requests already being decoded at the release may still finish.
    EXPECT_LE(g_udwMessages.load(), 2 * udwSent.load());
    CEventServerThread::setNotifyCallBack(nullptr);
}
