// Logouts while the keep-alive threads work on the same devices, a clean-up
// that meets running keep-alive cycles, and devices that freeze beside
// healthy ones on the same thread; run under ThreadSanitizer in CI.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/bp/http.h"
#include "devsim.h"
#include "onvif/onvif_camera.h"
#include "request/ovra_device.h"
#include "src/onvif/soap_func.h"
#include "support/library_fixture.h"
#include "support/ovra_login_record.h"

namespace {

using namespace library_test;

constexpr int kDevices = 40;
constexpr int kLoggers = 4;

using KeepAliveConcurrency = LibraryTest;

TEST_F(KeepAliveConcurrency, LogoutDuringCycles)
{
    ASSERT_EQ(KORVAL_Init(), TRUE);
    ASSERT_EQ(KORVAL_SetConnectTime(0, 1000), TRUE);
    ExceptionLog exceptions;
    std::vector<ScriptedDevice *> devices;
    for (int i = 0; i < kDevices; ++i) {
        // Alternating answers: counters and markers change on every cycle.
        devices.push_back(registerScripted({{0, "a"}, {114, ""}, {0, "a"}, {114, ""}}));
        ASSERT_NE(devices.back(), nullptr);
    }
    ASSERT_TRUE(eventually([&] { return devices.back()->calls() >= 2; }));

    std::atomic<int> loggedOut{0};
    std::vector<std::thread> loggers;
    for (int t = 0; t < kLoggers; ++t) {
        loggers.emplace_back([&, t] {
            for (int i = t; i < kDevices; i += kLoggers) {
                if (KORVAL_Logout(devices[i]) == TRUE) {
                    ++loggedOut;
                }
            }
        });
    }
    for (std::thread &th : loggers) {
        th.join();
    }
    EXPECT_EQ(loggedOut.load(), kDevices);
    for (ScriptedDevice *pDevice : devices) {
        EXPECT_FALSE(MEM_IsTracked(pDevice));
    }
}

TEST_F(KeepAliveConcurrency, CleanupMeetsRunningCycles)
{
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(KORVAL_Init(), TRUE);
        ASSERT_EQ(KORVAL_SetConnectTime(0, 3), TRUE);
        std::vector<ScriptedDevice *> devices;
        for (int i = 0; i < kDevices; ++i) {
            devices.push_back(registerScripted({{0, "a"}}));
        }
        ASSERT_TRUE(eventually([&] { return devices.back()->calls() >= 1; }));
        KORVAL_Cleanup();
        for (ScriptedDevice *pDevice : devices) {
            EXPECT_FALSE(MEM_IsTracked(pDevice));
        }
    }
}

// Real sessions side by side on one keep-alive thread, Ovra devices or ONVIF
// cameras; some of them freeze (they take the connection and never
// answer). The HTTP time-out is 3 s and a cycle runs every second.
enum class Protocol { Ovra, Onvif };

struct Peer {
    explicit Peer(Protocol enProtocol)
    {
        if (enProtocol == Protocol::Ovra) {
            ovra.reset(new devsim::OvraDevice(server));
            ovra->setCredentials("admin", "pw");
        } else {
            camera.reset(new devsim::OnvifCamera(server));
            camera->setCredentials("admin", "pw");
        }
        started = server.start();
    }
    LPVOID login()
    {
        if (ovra != nullptr) {
            DeviceLoginRecord stRecord = korval_test::ovraLoginRecord(server.port(), "admin", "pw");
            LoginLockInfo stLock{};
            return KORVAL_Login_V30(&stRecord, &stLock);
        }
        DeviceInfo stInfo{};
        return KORVAL_Login("127.0.0.1", server.port(), "admin", "pw", &stInfo);
    }
    // Keep-alive requests the device has answered or been sent.
    size_t keepAlives() const
    {
        return ovra != nullptr ? ovra->keepAliveTimes().size() : camera->requests("GetProfiles").size();
    }
    devsim::Server server;
    std::unique_ptr<devsim::OvraDevice> ovra;
    std::unique_ptr<devsim::OnvifCamera> camera;
    bool started = false;
    LPVOID handle = nullptr;
};

// The exceptions, with what the healthy neighbours had answered when each
// one was raised.
struct Reports {
    std::mutex mutex;
    std::vector<Peer *> healthy;
    struct Report {
        void *lpUserID;
        uint32_t udwType;
        std::vector<size_t> vecHealthyKeepAlives;
    };
    std::vector<Report> all;

    static uint32_t sink(void *lpUserID, uint32_t udwType, const uint8_t *, void *pUser)
    {
        auto *self = static_cast<Reports *>(pUser);
        std::lock_guard<std::mutex> lock(self->mutex);
        Report report{lpUserID, udwType, {}};
        for (Peer *pPeer : self->healthy) {
            report.vecHealthyKeepAlives.push_back(pPeer->keepAlives());
        }
        self->all.push_back(report);
        return 0;
    }
    std::vector<Report> of(void *lpUserID)
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Report> out;
        for (const Report &r : all) {
            if (r.lpUserID == lpUserID) {
                out.push_back(r);
            }
        }
        return out;
    }
};

class FrozenNeighbours : public LibraryTest, public ::testing::WithParamInterface<Protocol> {
protected:
    void TearDown() override
    {
        CSingleObject::setExceptionSink(nullptr, nullptr);
        soapRevTimeOut().set(5, 60);
        CHttp::setTimeOut(CHttp::kDefaultTimeOut, CHttp::kDefaultFileTimeOut);
        LibraryTest::TearDown();
    }
};

TEST_P(FrozenNeighbours, HealthyDevicesKeepTheirScheduleAndFrozenOnesGoOfflineOnce)
{
    constexpr uint32_t kTries = 2;
    constexpr size_t kFrozen = 2;
    ASSERT_EQ(KORVAL_Init(), TRUE);
    RevTimeOutInfo stTimeOut{};
    stTimeOut.udwRevTimeOut = 3;
    stTimeOut.udwFileRevTimeOut = 30;
    ASSERT_EQ(KORVAL_SetRevTimeOut(&stTimeOut), TRUE);
    ASSERT_EQ(KORVAL_SetConnectTime(3600, kTries), TRUE);  // no cycle while they log in

    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < 5; ++i) {
        peers.emplace_back(new Peer(GetParam()));
        Peer &peer = *peers.back();
        ASSERT_TRUE(peer.started);
        peer.handle = peer.login();
        ASSERT_NE(peer.handle, nullptr) << KORVAL_GetLastError();
        // All on the first thread, neighbours in one loop.
        auto *pDevice = static_cast<CVudAdaice *>(peer.handle);
        s_pSingleObj->removeKeepAliveDevice(pDevice);
        ASSERT_EQ(s_pSingleObj->m_pKeepAliveThreads[0].addDevice(pDevice), 0);
    }
    Reports reports;
    for (size_t i = kFrozen; i < peers.size(); ++i) {
        reports.healthy.push_back(peers[i].get());
    }
    std::vector<size_t> vecBefore;
    for (Peer *pPeer : reports.healthy) {
        vecBefore.push_back(pPeer->keepAlives());
    }
    CSingleObject::setExceptionSink(&Reports::sink, &reports);
    for (size_t i = 0; i < kFrozen; ++i) {
        peers[i]->server.freeze(true);
    }
    ASSERT_EQ(KORVAL_SetConnectTime(0, kTries), TRUE);

    for (size_t i = 0; i < kFrozen; ++i) {
        ASSERT_TRUE(eventually([&] { return !reports.of(peers[i]->handle).empty(); })) << "frozen " << i;
    }
    // Until then every healthy neighbour went on answering, cycle after
    // cycle: while a frozen device's exchange hung, its neighbours were
    // asked again and again (a queue behind it would have held them to one
    // keep-alive per try).
    for (size_t i = 0; i < kFrozen; ++i) {
        Reports::Report report = reports.of(peers[i]->handle)[0];
        EXPECT_EQ(report.udwType, 0x8000u);
        for (size_t h = 0; h < reports.healthy.size(); ++h) {
            EXPECT_GE(report.vecHealthyKeepAlives[h], vecBefore[h] + 2 * kTries) << "frozen " << i << ", healthy " << h;
        }
    }
    // Reported once and dropped; the neighbours stay and go on.
    std::vector<size_t> vecAfter;
    for (Peer *pPeer : reports.healthy) {
        vecAfter.push_back(pPeer->keepAlives());
    }
    for (size_t h = 0; h < reports.healthy.size(); ++h) {
        ASSERT_TRUE(eventually([&] { return reports.healthy[h]->keepAlives() >= vecAfter[h] + 2; }));
    }
    for (size_t i = 0; i < peers.size(); ++i) {
        auto *pDevice = static_cast<CVudAdaice *>(peers[i]->handle);
        EXPECT_EQ(reports.of(pDevice).size(), i < kFrozen ? 1u : 0u) << i;
        EXPECT_EQ(keptAlive(pDevice), i >= kFrozen) << i;
    }
    for (size_t i = 0; i < kFrozen; ++i) {
        peers[i]->server.stop();  // the logout then gets a refusal at once
    }
    for (auto &peer : peers) {
        EXPECT_EQ(KORVAL_Logout(peer->handle), TRUE);
    }
}

// A clean-up while a device holds its keep-alive unanswered ends the
// exchange instead of waiting for its time-out, and frees the session.
TEST_F(FrozenNeighbours, CleanupDoesNotWaitForAHangingExchange)
{
    ASSERT_EQ(KORVAL_Init(), TRUE);
    RevTimeOutInfo stTimeOut{};
    stTimeOut.udwRevTimeOut = 600;
    stTimeOut.udwFileRevTimeOut = 600;
    ASSERT_EQ(KORVAL_SetRevTimeOut(&stTimeOut), TRUE);
    Peer peer(Protocol::Ovra);
    ASSERT_TRUE(peer.started);
    peer.handle = peer.login();
    ASSERT_NE(peer.handle, nullptr) << KORVAL_GetLastError();
    const char *pszKeepAlive = "/OVRA/V1.0/System/Security/KeepAlive";
    peer.server.route("PUT", pszKeepAlive, devsim::Reply::envelope(0).delay(600000));
    ASSERT_EQ(KORVAL_SetConnectTime(0, 3), TRUE);
    ASSERT_TRUE(eventually([&] { return peer.server.lastRequest(pszKeepAlive, nullptr); }));

    std::atomic<bool> bDone{false};
    std::thread cleanup([&] {
        KORVAL_Cleanup();
        bDone = true;
    });
    bool bEnded = eventually([&] { return bDone.load(); });
    peer.server.stop();  // lets a clean-up that waited go on
    cleanup.join();
    EXPECT_TRUE(bEnded);
    EXPECT_FALSE(MEM_IsTracked(peer.handle));
}

INSTANTIATE_TEST_SUITE_P(OvraAndOnvif, FrozenNeighbours, ::testing::Values(Protocol::Ovra, Protocol::Onvif),
                         [](const ::testing::TestParamInfo<Protocol> &info) {
                             return info.param == Protocol::Ovra ? "Ovra" : "Onvif";
                         });

}  // namespace
