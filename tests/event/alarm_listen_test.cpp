// The alarm listener end to end over 127.0.0.1: KORVAL_StartAlarmListen
// binds exactly the address and port given, a logged-in device's post
// reaches the listen callback, and what it refuses.
#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "event_fixture.h"
#include "peer_socket.h"
#include "src/event/alarmListen_thread.h"

namespace {

using namespace event_test;

struct ListenSeen {
    std::string strSender;
    uint32_t udwSenderSrcID = 0;
    AlarmListenInfo stAlarm = {};
    void *lpBuf = nullptr;
    uint32_t udwBufLen = 0;
    void *lpUserData = nullptr;
};

std::mutex g_lock;
std::condition_variable g_cv;
std::vector<ListenSeen> g_seen;
std::atomic<int> g_inCallback{0};
std::atomic<bool> g_overlapped{false};

void KORVAL_STDCALL onListen(LPVOID pstSender, LPVOID pstAlarm, LPVOID lpBuf, UINT32 udwBufLen, LPVOID lpUserData)
{
    if (g_inCallback.fetch_add(1) != 0) {
        g_overlapped = true;
    }
    ListenSeen seen;
    const char *pszSender = static_cast<const char *>(pstSender);
    seen.strSender.assign(pszSender, strnlen(pszSender, 16));
    std::memcpy(&seen.udwSenderSrcID, pszSender + 16, sizeof(seen.udwSenderSrcID));
    seen.stAlarm = *static_cast<const AlarmListenInfo *>(pstAlarm);
    seen.lpBuf = lpBuf;
    seen.udwBufLen = udwBufLen;
    seen.lpUserData = lpUserData;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a second alarm would arrive meanwhile
    g_inCallback.fetch_sub(1);
    std::lock_guard<std::mutex> lock(g_lock);
    g_seen.push_back(seen);
    g_cv.notify_all();
}

bool waitSeen(size_t n)
{
    std::unique_lock<std::mutex> lock(g_lock);
    return g_cv.wait_for(lock, std::chrono::seconds(20), [&] { return g_seen.size() >= n; });
}

std::vector<ListenSeen> seen()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_seen;
}

std::string alarmBody(const char *pszType, int iSrcType, int iSrcID, long long llTime)
{
    return std::string("{\"AlarmInfo\":{\"AlarmType\":\"") + pszType + "\",\"AlarmSrcType\":" +
           std::to_string(iSrcType) + ",\"AlarmSrcID\":" + std::to_string(iSrcID) +
           ",\"TimeStamp\":" + std::to_string(llTime) + "}}";
}

class AlarmListenServer : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        {
            std::lock_guard<std::mutex> lock(g_lock);
            g_seen.clear();
        }
        g_overlapped = false;
        registerDeviceAt("127.0.0.1");
    }
    // Listening on 127.0.0.1 at a free port.
    uint16_t start(void *lpUserData = nullptr)
    {
        uint16_t port = freePort();
        EXPECT_TRUE(KORVAL_StartAlarmListen("127.0.0.1", port, onListen, lpUserData));
        return port;
    }
    static void postFrom(uint16_t port, const std::string &body, const char *pszSource = nullptr)
    {
        PeerSocket peer("127.0.0.1", port, pszSource);
        ASSERT_TRUE(peer.connected);
        ASSERT_TRUE(peer.send(httpPost("/OVRA/V1.0/Alarm", body)));
        // No reply: the listener closes the connection.
        EXPECT_TRUE(peer.closedSilently());
    }
};

TEST_F(AlarmListenServer, ThePostedAlarmReachesTheCallbackWithItsSender)
{
    int iUser = 0;
    uint16_t port = start(&iUser);
    struct Case {
        const char *pszType;
        int iSrcType;
        uint32_t udwCode;
        uint32_t udwSenderSrcID;  // the source ID only for source types 8 and 9
    } cases[] = {
        {"NoSuchAlarm", 8, 65535, 5},
        {"MotionAlarmOn", 9, 1, 5},
        {"InputAlarmOff", 2, 8, 0},
    };
    for (const Case &c : cases) {
        postFrom(port, alarmBody(c.pszType, c.iSrcType, 5, 1700000000123LL));
    }
    ASSERT_TRUE(waitSeen(3));
    // Each post is a connection of its own, parsed by whichever worker is
    // free: the callbacks may come in any order.
    std::vector<ListenSeen> got = seen();
    ASSERT_EQ(got.size(), 3u);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszType);
        auto it = std::find_if(got.begin(), got.end(),
                               [&c](const ListenSeen &s) { return s.stAlarm.udwAlarmType == c.udwCode; });
        ASSERT_NE(it, got.end());
        EXPECT_EQ(it->strSender, "127.0.0.1");
        EXPECT_EQ(it->udwSenderSrcID, c.udwSenderSrcID);
        EXPECT_EQ(it->stAlarm.dwAlarmSrcType, c.iSrcType);
        EXPECT_EQ(it->stAlarm.dwAlarmSrcID, 5);
        EXPECT_EQ(it->stAlarm.ddwTimeStamp, 1700000000123LL);
        EXPECT_EQ(it->lpBuf, nullptr);
        EXPECT_EQ(it->udwBufLen, 0u);
        EXPECT_EQ(it->lpUserData, &iUser);
    }
}

TEST_F(AlarmListenServer, ARequestSentInPiecesIsReadToItsLength)
{
    uint16_t port = start();
    std::string request = httpPost("/OVRA/V1.0/Alarm", alarmBody("MotionAlarmOff", 1, 3, 7));
    PeerSocket peer("127.0.0.1", port);
    ASSERT_TRUE(peer.connected);
    size_t cut = request.find("\r\n\r\n") + 4;
    ASSERT_TRUE(peer.send(request.substr(0, cut)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(peer.send(request.substr(cut, 10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(peer.send(request.substr(cut + 10)));
    EXPECT_TRUE(peer.closedSilently());
    ASSERT_TRUE(waitSeen(1));
    EXPECT_EQ(seen()[0].stAlarm.udwAlarmType, 2u);
    EXPECT_EQ(seen()[0].stAlarm.dwAlarmSrcID, 3);
}

TEST_F(AlarmListenServer, OnlyLoggedInDevicesAndAlarmBodiesAreTaken)
{
    uint16_t port = start();
    postFrom(port, alarmBody("MotionAlarmOn", 1, 1, 1), "127.0.0.2");  // no device there
    postFrom(port, "{\"AlarmInfo\":{\"AlarmSrcID\":2}}");              // no type
    postFrom(port, "not json at all");
    postFrom(port, alarmBody("MotionAlarmOn", 1, 4, 1));
    ASSERT_TRUE(waitSeen(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].stAlarm.dwAlarmSrcID, 4);
    EXPECT_NE(library_test::logText().find("Get alarm listen info fail"), std::string::npos);
}

// The SDK configuration's sender list: an SDKConfig naming the senders.
struct SenderConfig {
    explicit SenderConfig(std::initializer_list<const char *> senders, uint32_t udwRebootCheck = 0)
    {
        for (const char *psz : senders) {
            AlarmListenSender st{};
            std::strncpy(st.szAddress, psz, sizeof(st.szAddress) - 1);
            list.push_back(st);
        }
        cfg.udwRebootCheck = udwRebootCheck;
        cfg.udwAlarmListenSenderNum = static_cast<UINT32>(list.size());
        cfg.pstAlarmListenSenderList = list.empty() ? nullptr : list.data();
    }
    std::vector<AlarmListenSender> list;
    SDKConfig cfg{};
};

TEST_F(AlarmListenServer, ListedSendersPostWithoutALogin)
{
    uint16_t port = start();
    SenderConfig listed({"127.0.0.2", "127.0.0.5/31"});  // .2, and .4 and .5
    ASSERT_TRUE(KORVAL_SetSDKConfig(&listed.cfg));
    struct Case {
        const char *pszSource;
        bool bTaken;
    } cases[] = {{"127.0.0.2", true}, {"127.0.0.4", true}, {"127.0.0.5", true},
                 {"127.0.0.3", false}, {"127.0.0.6", false}, {"127.0.0.1", true}};  // .1: the logged-in device
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        postFrom(port, alarmBody("MotionAlarmOn", 1, static_cast<int>(i), 1), cases[i].pszSource);
    }
    ASSERT_TRUE(waitSeen(4));
    std::set<std::string> taken;
    for (const ListenSeen &s : seen()) {
        taken.insert(s.strSender);
    }
    std::string log = library_test::logText();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszSource);
        EXPECT_EQ(taken.count(c.pszSource), c.bTaken ? 1u : 0u);
        // A refusal is logged before the connection is closed.
        const std::string strRefused =
            std::string("not a logged-in device or a listed sender, IP : ") + c.pszSource + " (1 such";
        EXPECT_EQ(log.find(strRefused) != std::string::npos, !c.bTaken);
    }

    // Every call sets the whole record: one without senders is back to
    // logged-in devices only.
    SenderConfig none({});
    ASSERT_TRUE(KORVAL_SetSDKConfig(&none.cfg));
    postFrom(port, alarmBody("MotionAlarmOn", 1, 9, 1), "127.0.0.2");
    EXPECT_NE(library_test::logText().find("or a listed sender, IP : 127.0.0.2 (1 such"), std::string::npos);

    SenderConfig everyone({"0.0.0.0/0"});
    ASSERT_TRUE(KORVAL_SetSDKConfig(&everyone.cfg));
    postFrom(port, alarmBody("MotionAlarmOn", 1, 10, 1), "127.0.0.9");
    ASSERT_TRUE(waitSeen(5));
}

TEST_F(AlarmListenServer, ASenderListWithAnyBadEntryChangesNothing)
{
    SenderConfig listed({"127.0.0.2"});
    ASSERT_TRUE(KORVAL_SetSDKConfig(&listed.cfg));
    const char *bad[] = {"127.0.0.1/33", "127.0.0.1/", "127.0.0.1/8x", "127.0.0.1/99999999999999999999", "127.0.0",
                         "127.0.0.1 ",   "",            "::1",          "fd00::/8",      "localhost"};
    for (const char *psz : bad) {
        SCOPED_TRACE(psz);
        SenderConfig cfg({"127.0.0.3", psz}, 1);
        s_pSingleObj->setLastError(0);
        EXPECT_FALSE(KORVAL_SetSDKConfig(&cfg.cfg));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    }
    SenderConfig tooMany({}, 1);
    tooMany.cfg.udwAlarmListenSenderNum = 1025;
    tooMany.list.resize(1025);
    tooMany.cfg.pstAlarmListenSenderList = tooMany.list.data();
    EXPECT_FALSE(KORVAL_SetSDKConfig(&tooMany.cfg));
    SenderConfig noList({}, 1);
    noList.cfg.udwAlarmListenSenderNum = 1;
    EXPECT_FALSE(KORVAL_SetSDKConfig(&noList.cfg));

    EXPECT_EQ(s_pSingleObj->getSDKConfigWord(), 0u);
    EXPECT_TRUE(s_pSingleObj->isAlarmListenSender(0x7f000002));
    EXPECT_FALSE(s_pSingleObj->isAlarmListenSender(0x7f000003));
}

TEST_F(AlarmListenServer, TwoDevicesPostingAtOnceAreDeliveredOneAfterTheOther)
{
    registerDeviceAt("127.0.0.3");
    uint16_t port = start();
    std::thread first([&] { postFrom(port, alarmBody("MotionAlarmOn", 1, 1, 1)); });
    std::thread second([&] { postFrom(port, alarmBody("MotionAlarmOn", 1, 2, 1), "127.0.0.3"); });
    first.join();
    second.join();
    ASSERT_TRUE(waitSeen(2));
    EXPECT_FALSE(g_overlapped);
    std::set<std::string> senders;
    for (const ListenSeen &s : seen()) {
        senders.insert(s.strSender);
    }
    EXPECT_EQ(senders, (std::set<std::string>{"127.0.0.1", "127.0.0.3"}));
}

TEST_F(AlarmListenServer, ListensOnExactlyThePortGivenUntilStopped)
{
    EXPECT_FALSE(KORVAL_StartAlarmListen(nullptr, 0, nullptr, nullptr));  // nothing to stop
    PortHolder taken;
    ASSERT_TRUE(taken.held);
    s_pSingleObj->setLastError(0);
    EXPECT_FALSE(KORVAL_StartAlarmListen("127.0.0.1", taken.port, onListen, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), kErrBindFailed);
    EXPECT_NE(library_test::logText().find("Bind port in AlarmListen fail, retcode : 13"), std::string::npos);
    s_pSingleObj->setLastError(0);
    EXPECT_FALSE(KORVAL_StartAlarmListen("127.0.0.1", 70000, onListen, nullptr));  // no such port
    EXPECT_EQ(KORVAL_GetLastError(), kErrBindFailed);
    EXPECT_FALSE(KORVAL_StartAlarmListen("192.0.2.1", freePort(), onListen, nullptr));  // not local
    EXPECT_FALSE(KORVAL_StartAlarmListen(nullptr, 0, nullptr, nullptr));

    uint16_t port = start();
    EXPECT_TRUE(listening(port));
    EXPECT_TRUE(KORVAL_StartAlarmListen(nullptr, 0, nullptr, nullptr));
    EXPECT_FALSE(listening(port));
    EXPECT_TRUE(KORVAL_StartAlarmListen(nullptr, 0, nullptr, nullptr));  // stopped before: still TRUE

    // A null address is every local address.
    port = freePort();
    ASSERT_TRUE(KORVAL_StartAlarmListen(nullptr, port, onListen, nullptr));
    postFrom(port, alarmBody("MotionAlarmOn", 1, 6, 1));
    ASSERT_TRUE(waitSeen(1));
}

TEST_F(AlarmListenServer, CleanupEndsAReadUnderWay)
{
    uint16_t port = start();
    PeerSocket peer("127.0.0.1", port);
    ASSERT_TRUE(peer.connected);
    ASSERT_TRUE(peer.send("POST /a HTTP/1.1\r\nContent-Length: 100\r\n\r\n{"));
    // Taken and being read (a connection still in the listen queue would be
    // reset by the kernel, not closed by the server).
    ASSERT_TRUE(library_test::eventually(
        [] { return ns_Velkit::AlarmListenServer::GetInstance()->readingCount() == 1; }));
    KORVAL_Cleanup();
    EXPECT_TRUE(peer.closedSilently(2000));
    EXPECT_TRUE(seen().empty());
}

}  // namespace
