// The ONVIF notification server listens on IPv4 and IPv6 on one port. A
// notification is taken only from the address of the device it is for: an
// IPv6 address compared as an address, however the login wrote it, and an
// IPv4 device's notification over the same port read with its IPv4 address.
// The devices are registered under addresses of the test's choice; the
// senders are ::1 and 127.0.0.1.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "event_fixture.h"
#include "onvif/onvif_events.h"
#include "onvif/soapH.h"
#include "peer_socket.h"
#include "src/event/eventServer_notify.h"
#include "src/event/eventServer_thread.h"
#include "src/onvif/events_Onvif.h"
#include "src/onvif/onvif_alarm_parse.h"

namespace {

using namespace event_test;

// The input token of each notification the dispatcher has dealt with, with
// the sender's address as the server read it, and the tokens delivered.
std::mutex g_lock;
std::condition_variable g_cv;
std::vector<std::pair<std::string, std::string>> g_handled;
std::vector<std::pair<std::string, void *>> g_delivered;

std::string tokenOf(const std::string &strMessage)
{
    const size_t udwAt = strMessage.find("FamilyRow_");
    return udwAt == std::string::npos ? std::string() : strMessage.substr(udwAt, strMessage.find('"', udwAt) - udwAt);
}

void handledNotify(const char *pszSender, const struct _wsnt__Notify *pstNotify)
{
    EventAlarmMessCallBack_PF(pszSender, pstNotify);
    std::lock_guard<std::mutex> lock(g_lock);
    for (int i = 0; i < pstNotify->__sizeNotificationMessage; ++i) {
        const std::string strToken = tokenOf(toNotifyMessage(pstNotify->NotificationMessage[i]).strMessage);
        if (!strToken.empty()) {
            g_handled.emplace_back(strToken, pszSender);
        }
    }
    g_cv.notify_all();
}

void KORVAL_STDCALL onV30(LPVOID lpUserID, AlarmInfoV30 *pstInfo, LPVOID, UINT32, LPVOID)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_delivered.emplace_back(pstInfo->szAlarmSrcName, lpUserID);
    g_cv.notify_all();
}

// The sender the token was read from once the dispatcher dealt with it;
// empty when it did not come within the bound.
std::string waitHandled(const std::string &strToken)
{
    std::unique_lock<std::mutex> lock(g_lock);
    std::string strSender;
    g_cv.wait_for(lock, std::chrono::seconds(20), [&] {
        for (const auto &handled : g_handled) {
            if (handled.first == strToken) {
                strSender = handled.second;
                return true;
            }
        }
        return false;
    });
    return strSender;
}

std::vector<void *> deliveredTo(const std::string &strToken, bool bWait)
{
    std::unique_lock<std::mutex> lock(g_lock);
    auto find = [&] {
        std::vector<void *> vecTo;
        for (const auto &delivered : g_delivered) {
            if (delivered.first == strToken) {
                vecTo.push_back(delivered.second);
            }
        }
        return vecTo;
    };
    if (bWait) {
        g_cv.wait_for(lock, std::chrono::seconds(20), [&] { return !find().empty(); });
    }
    return find();
}

class NotifyFamilies : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        if (!CTcpAcceptThread::canListenV6()) {
            GTEST_SKIP() << "No IPv6 on this host: nothing can listen at ::1";
        }
        {
            std::lock_guard<std::mutex> lock(g_lock);
            g_handled.clear();
            g_delivered.clear();
        }
        ASSERT_NE(AlarmReport::GetInstance(), nullptr);
        CEventServerThread::setNotifyCallBack(&handledNotify);
        ASSERT_TRUE(CEventServerThread::start());
        ASSERT_TRUE(CEventServerThread::servesIPv6());
    }
    void TearDown() override
    {
        CEventServerThread::setNotifyCallBack(nullptr);
        EventTest::TearDown();
    }
};

}  // namespace

// Each row registers its device, sends one Notify without a subscription
// reference (the sender's address picks the device) to the one port over
// the sender's family, and takes the device out again.
TEST_F(NotifyFamilies, ANotificationIsTakenFromItsDevicesAddressOnEitherFamily)
{
    const struct {
        const char *pszWhat;
        const char *pszDeviceAt;
        const char *pszFrom;
        bool bDelivered;
    } aRows[] = {
        {"from the camera's IPv6 address, written long at the login", "0:0:0:0:0:0:0:1", "::1", true},
        {"from another IPv6 address than the camera's", "fd00::10", "::1", false},
        {"from the IPv4 device, over the same port", "127.0.0.1", "127.0.0.1", true},
    };
    const std::string strPort = std::to_string(CEventServerThread::getPort(0));
    const std::string strPid = std::to_string(getpid());
    for (size_t i = 0; i < std::size(aRows); ++i) {
        SCOPED_TRACE(aRows[i].pszWhat);
        AlarmDevice *pDevice = registerDeviceAt(aRows[i].pszDeviceAt);
        pDevice->setV30(onV30, nullptr);
        const bool bV6 = std::string(aRows[i].pszFrom).find(':') != std::string::npos;
        const std::string strConsumer =
            "http://" + (bV6 ? "[" + std::string(aRows[i].pszFrom) + "]" : aRows[i].pszFrom) + ":" + strPort + "/";
        const std::string strToken = "FamilyRow_" + strPid + "_" + std::to_string(i);
        ASSERT_TRUE(devsim::OnvifEvents::postNotify(
            strConsumer, devsim::OnvifEvents::notifyEnvelope({devsim::OnvifEvents::inputAlarm(true, strToken)}, ""),
            0, 0, aRows[i].pszFrom));
        // The address is read in its own family's form, ::ffff: of none.
        EXPECT_EQ(waitHandled(strToken), aRows[i].pszFrom);
        // A refused notification is dropped before anything is queued; a
        // delivered one is waited for, so that the queue has passed the
        // rows before it too.
        const std::vector<void *> vecTo = deliveredTo(strToken, aRows[i].bDelivered);
        EXPECT_EQ(vecTo, aRows[i].bDelivered ? std::vector<void *>{pDevice} : std::vector<void *>{});
        s_pSingleObj->releaseRef(s_pSingleObj->eraseDevice(pDevice));
    }
    for (size_t i = 0; i < std::size(aRows); ++i) {
        if (!aRows[i].bDelivered) {
            EXPECT_TRUE(deliveredTo("FamilyRow_" + strPid + "_" + std::to_string(i), false).empty()) << i;
        }
    }
    EXPECT_NE(library_test::logText().find(
                  "Notification dropped, no device logged in at the sender's address takes it, IP : ::1 ("),
              std::string::npos);
}

// Devices are told one port for both families: a port another program holds
// on IPv6 only is not taken (13, both listeners stay where they were), and
// once it is free both move there.
TEST_F(NotifyFamilies, APortIsTakenOnlyWhereBothFamiliesAreFree)
{
    // A port free on IPv4 when it is taken, held on IPv6 alone.
    const int iFree4 = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(iFree4, 0);
    struct sockaddr_in stAddr4 = {};
    stAddr4.sin_family = AF_INET;
    stAddr4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len4 = sizeof(stAddr4);
    ASSERT_EQ(::bind(iFree4, reinterpret_cast<struct sockaddr *>(&stAddr4), len4), 0);
    ASSERT_EQ(::getsockname(iFree4, reinterpret_cast<struct sockaddr *>(&stAddr4), &len4), 0);
    const uint16_t uwHeld = ntohs(stAddr4.sin_port);
    const int iHeld = ::socket(AF_INET6, SOCK_STREAM, 0);
    ASSERT_GE(iHeld, 0);
    struct sockaddr_in6 stAddr = {};
    stAddr.sin6_family = AF_INET6;
    stAddr.sin6_addr = in6addr_loopback;
    stAddr.sin6_port = htons(uwHeld);
    ASSERT_EQ(::bind(iHeld, reinterpret_cast<struct sockaddr *>(&stAddr), sizeof(stAddr)), 0);
    ASSERT_EQ(::listen(iHeld, 1), 0);
    ::close(iFree4);
    const uint16_t uwOld = static_cast<uint16_t>(CEventServerThread::getPort(0));

    EXPECT_EQ(CEventServerThread::setPort(0, uwHeld), 13u);
    EXPECT_EQ(CEventServerThread::getPort(0), uwOld);
    EXPECT_TRUE(PeerSocket("::1", uwOld).connected);
    EXPECT_TRUE(PeerSocket("127.0.0.1", uwOld).connected);

    ::close(iHeld);
    ASSERT_EQ(CEventServerThread::setPort(0, uwHeld), 0u);
    EXPECT_EQ(CEventServerThread::getPort(0), uwHeld);
    EXPECT_TRUE(PeerSocket("::1", uwHeld).connected);
    EXPECT_TRUE(PeerSocket("127.0.0.1", uwHeld).connected);
}
