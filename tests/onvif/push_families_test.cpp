// The two servers ONVIF cameras push to over either address family, the
// notification server and the passenger-flow server, end to end through
// the public header: two cameras, one at 127.0.0.1 and one at ::1, are
// subscribed by their callback setters; each posts to the consumer address
// its subscription gave it. A port another program holds on one family is
// passed over, both families listen on the port the cameras are told, and
// a host without IPv6 serves the IPv4 camera while the IPv6 one's setter
// fails with 207, its camera not asked.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "onvif/onvif_camera.h"
#include "onvif/onvif_events.h"
#include "src/core/report_threads.h"
#include "src/event/eventServer_notify.h"
#include "src/event/passengerFlow_thread.h"
#include "src/net/TCPSocket.h"
#include "support/library_fixture.h"

namespace onvif_test {

namespace {

using namespace library_test;
using namespace ns_Velkit;

#define SCOPE "onvif://www.onvif.org"

// What the callbacks received: the session, and the token of a
// notification or the in-count of a passenger-flow report.
std::mutex g_lock;
std::condition_variable g_cv;
std::vector<std::pair<void *, std::string>> g_received;

void received(void *lpUserID, const std::string &strWhat)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_received.emplace_back(lpUserID, strWhat);
    g_cv.notify_all();
}

void KORVAL_STDCALL onV30(LPVOID lpUserID, AlarmInfoV30 *pstInfo, LPVOID, UINT32, LPVOID)
{
    received(lpUserID, pstInfo->szAlarmSrcName);
}

void KORVAL_STDCALL onFlow(LPVOID lpUserID, PassengerFlowStatisticData *pstInfo, LPVOID)
{
    received(lpUserID, "in " + std::to_string(pstInfo->dwInNum));
}

bool waitReceived(void *lpUserID, const std::string &strWhat)
{
    std::unique_lock<std::mutex> lock(g_lock);
    return g_cv.wait_for(lock, std::chrono::seconds(20), [&] {
        return std::find(g_received.begin(), g_received.end(), std::make_pair(lpUserID, strWhat)) !=
               g_received.end();
    });
}

// A port held by another program on one family (IPv6 only where asked),
// listening on its loopback address: -1 when it cannot be had.
int holdPort(bool bIPv6, uint16_t uwPort)
{
    const int iSock = ::socket(bIPv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int iOne = 1;
    ::setsockopt(iSock, SOL_SOCKET, SO_REUSEADDR, &iOne, sizeof(iOne));
    int iBound = -1;
    if (bIPv6) {
        ::setsockopt(iSock, IPPROTO_IPV6, IPV6_V6ONLY, &iOne, sizeof(iOne));
        sockaddr_in6 stAddr{};
        stAddr.sin6_family = AF_INET6;
        stAddr.sin6_addr = in6addr_loopback;
        stAddr.sin6_port = htons(uwPort);
        iBound = ::bind(iSock, reinterpret_cast<sockaddr *>(&stAddr), sizeof(stAddr));
    } else {
        sockaddr_in stAddr{};
        stAddr.sin_family = AF_INET;
        stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        stAddr.sin_port = htons(uwPort);
        iBound = ::bind(iSock, reinterpret_cast<sockaddr *>(&stAddr), sizeof(stAddr));
    }
    if (iBound != 0 || ::listen(iSock, 1) != 0) {
        ::close(iSock);
        return -1;
    }
    return iSock;
}

// One camera with its session.
struct Camera {
    explicit Camera(const char *pszAddress) : strAddress(pszAddress)
    {
        started = server.start(0, strAddress);
        camera.setCredentials("admin", "pw");
        camera.setScopes({SCOPE "/type/IPC", SCOPE "/name/cam"});
        devsim::OnvifMedia media = devsim::OnvifMedia::camera(1, 1);
        for (auto &profile : media.profiles) {
            profile.analyticsConfig = "VAC_1";
        }
        camera.setMedia(media);
    }
    std::string url(uint32_t udwPort, const std::string &strPath) const
    {
        const bool bV6 = strAddress.find(':') != std::string::npos;
        return "http://" + (bV6 ? "[" + strAddress + "]" : strAddress) + ":" + std::to_string(udwPort) + strPath;
    }

    std::string strAddress;
    devsim::Server server;
    devsim::OnvifCamera camera{server};
    devsim::OnvifEvents events{camera, server};
    bool started = false;
    LPVOID lpUserID = nullptr;
};

// What a row asks of one server.
struct PushServer {
    const char *pszName;
    ReportThreadKind enKind;
    std::function<BOOL(LPVOID)> subscribe;
    std::function<uint32_t()> port;
    std::function<bool()> servesIPv6;
    // The consumer address the camera is told, for the port.
    std::function<std::string(const Camera &, uint32_t)> consumer;
    // What the camera posts (a Notify or a report) marked with the row,
    // where, and what its callback then receives.
    std::string strPath;
    std::function<std::string(int)> body;
    std::function<std::string(int)> delivered;
};

enum class PortState { HeldOnIPv6, HeldOnIPv4, Free, NoIPv6 };

const char *stateName(PortState enState)
{
    switch (enState) {
    case PortState::HeldOnIPv6:
        return "its port held on IPv6 only";
    case PortState::HeldOnIPv4:
        return "its port held on IPv4 only";
    case PortState::Free:
        return "its port free";
    case PortState::NoIPv6:
        return "no IPv6 on the host";
    }
    return "";
}

class PushFamilies : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        {
            std::lock_guard<std::mutex> lock(g_lock);
            g_received.clear();
        }
        ASSERT_TRUE(m_cam4.started);
        if (!m_cam6.started || !CTcpAcceptThread::canListenV6()) {
            GTEST_SKIP() << "No IPv6 on this host: nothing can listen at ::1";
        }
        ASSERT_EQ(KORVAL_Init(), TRUE);
        CCommonFunc::setLoopbackIPv6ForTesting(true);
        for (Camera *pCam : {&m_cam4, &m_cam6}) {
            DeviceInfo stInfo{};
            pCam->lpUserID = KORVAL_Login(pCam->strAddress.c_str(), pCam->server.port(), "admin", "pw", &stInfo);
            ASSERT_NE(pCam->lpUserID, nullptr) << pCam->strAddress;
            ASSERT_TRUE(outOfKeepAlive(pCam->lpUserID));
        }
    }
    void TearDown() override
    {
        for (Camera *pCam : {&m_cam4, &m_cam6}) {
            if (pCam->lpUserID != nullptr) {
                (void)KORVAL_Logout(pCam->lpUserID);
            }
        }
        CTcpAcceptThread::setNoIPv6ForTesting(false);
        CCommonFunc::setLoopbackIPv6ForTesting(false);
        LibraryTest::TearDown();
    }

    Camera m_cam4{"127.0.0.1"};
    Camera m_cam6{"::1"};
};

}  // namespace

// Each row: the server listens (the IPv4 camera subscribed), is stopped,
// its port is held as the row says, and both cameras are subscribed again.
TEST_F(PushFamilies, EachCameraIsToldAPortItsFamilyListensOn)
{
    const PushServer aServers[] = {
        {"the notification server", ReportThreadKind::EventServer,
         [](LPVOID lpUserID) { return KORVAL_SetAlarmCallBack_V30(lpUserID, &onV30, nullptr); },
         [] { return CEventServerThread::getPort(0); }, [] { return CEventServerThread::servesIPv6(); },
         [](const Camera &cam, uint32_t udwPort) { return cam.url(udwPort, "/"); }, "/",
         [](int iRow) {
             return devsim::OnvifEvents::notifyEnvelope(
                 {devsim::OnvifEvents::inputAlarm(true, "PushRow_" + std::to_string(iRow))}, "");
         },
         [](int iRow) { return "PushRow_" + std::to_string(iRow); }},
        {"the passenger-flow server", ReportThreadKind::PassengerFlowServer,
         [](LPVOID lpUserID) { return KORVAL_SetPassengerFlowStatisticCallBack(lpUserID, &onFlow, nullptr); },
         [] { return CPassengerFlowServerThread::getPort(); }, [] { return CPassengerFlowServerThread::servesIPv6(); },
         [](const Camera &cam, uint32_t udwPort) {
             return cam.url(udwPort, cam.strAddress.find(':') != std::string::npos ? "/" : "");
         },
         "/1/PassengerFlow",
         [](int iRow) {
             return "{\"ReportTime\":1700000000,\"ObjectInfo\":{\"PeopleCounting\":{\"Interval\":60,\"InNum\":" +
                    std::to_string(iRow) + ",\"OutNum\":0,\"TotalInNum\":100,\"TotalOutNum\":90}}}";
         },
         [](int iRow) { return "in " + std::to_string(iRow); }},
    };
    int iRow = 0;
    for (const PushServer &server : aServers) {
        for (PortState enState : {PortState::HeldOnIPv6, PortState::HeldOnIPv4, PortState::Free, PortState::NoIPv6}) {
            ++iRow;
            SCOPED_TRACE(std::string(server.pszName) + ", " + stateName(enState));
            ASSERT_EQ(server.subscribe(m_cam4.lpUserID), TRUE) << KORVAL_GetLastError();
            const uint32_t udwBefore = server.port();
            releaseReportThread(server.enKind);
            // Another test's server may take the port first the moment it is
            // free: then it is held all the same, by that server.
            const bool bHeld = enState == PortState::HeldOnIPv6 || enState == PortState::HeldOnIPv4;
            const int iHeld = bHeld ? holdPort(enState == PortState::HeldOnIPv6, static_cast<uint16_t>(udwBefore)) : -1;
            CTcpAcceptThread::setNoIPv6ForTesting(enState == PortState::NoIPv6);
            const size_t udwSubscribes6 = m_cam6.camera.requests("Subscribe").size();

            ASSERT_EQ(server.subscribe(m_cam4.lpUserID), TRUE) << KORVAL_GetLastError();
            const bool bServes6 = enState != PortState::NoIPv6;
            if (bServes6) {
                EXPECT_EQ(server.subscribe(m_cam6.lpUserID), TRUE) << KORVAL_GetLastError();
            } else {
                EXPECT_EQ(server.subscribe(m_cam6.lpUserID), FALSE);
                EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_INIT_FAILED));
                EXPECT_EQ(m_cam6.camera.requests("Subscribe").size(), udwSubscribes6);
            }
            const uint32_t udwPort = server.port();
            if (bHeld) {
                EXPECT_NE(udwPort, udwBefore);
            }
            EXPECT_EQ(server.servesIPv6(), bServes6);

            for (Camera *pCam : {&m_cam4, &m_cam6}) {
                if (pCam == &m_cam6 && !bServes6) {
                    continue;
                }
                SCOPED_TRACE(pCam->strAddress);
                const std::vector<std::string> consumers = pCam->events.consumers();
                EXPECT_NE(std::find(consumers.begin(), consumers.end(), server.consumer(*pCam, udwPort)),
                          consumers.end());
                ASSERT_TRUE(devsim::OnvifEvents::postNotify(pCam->url(udwPort, server.strPath), server.body(iRow), 0,
                                                            0, pCam->strAddress));
                EXPECT_TRUE(waitReceived(pCam->lpUserID, server.delivered(iRow)));
            }
            if (iHeld >= 0) {
                ::close(iHeld);
            }
            CTcpAcceptThread::setNoIPv6ForTesting(false);
            releaseReportThread(server.enKind);
        }
    }
}

}  // namespace onvif_test
