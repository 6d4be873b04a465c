// What a peer sends to the library's servers and kept connections leaves at
// most one log line a second for each sender and cause, with the count since
// the last one; a stranger's junk, and what a stranger pushes while a report
// queue is full, leave none. One table over the servers and what a peer
// sends, from the logged-in device's address (127.0.0.1) or a stranger's
// (127.0.0.2). The log limits' clock is the test's own and stands still: a
// flood is one second of it, and the first line of the next second counts
// what the first held back. Nothing here is timed.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "event_fixture.h"
#include "onvif/onvif_events.h"
#include "peer_socket.h"
#include "src/event/alarmListen_thread.h"
#include "src/event/alarmThread_OVRA.h"
#include "src/event/alarm_dispatch.h"
#include "src/event/eventServer_notify.h"
#include "src/event/eventServer_thread.h"
#include "src/event/passengerFlow_thread.h"
#include "src/event/smart_dispatch.h"
#include "src/event/tms_thread.h"
#include "src/net/httpProtocol.h"
#include "support/limit_clock.h"
#include "support/loopback.h"
#include "tms_frames.h"

namespace {

using namespace event_test;

constexpr const char *kDevice = "127.0.0.1";
constexpr const char *kStranger = "127.0.0.2";
constexpr const char *kAlarmPath = "/OVRA/V1.0/System/Event/Notification/Alarm";

// The alarm callbacks wait here while the gate is shut, so that a report
// queue stays full.
std::mutex g_gateLock;
std::condition_variable g_gateCv;
bool g_bGateOpen = true;
std::atomic<int> g_iWaiting{0};

void passGate()
{
    ++g_iWaiting;
    std::unique_lock<std::mutex> lock(g_gateLock);
    g_gateCv.wait(lock, [] { return g_bGateOpen; });
    --g_iWaiting;
}

void setGate(bool bOpen)
{
    {
        std::lock_guard<std::mutex> lock(g_gateLock);
        g_bGateOpen = bOpen;
    }
    g_gateCv.notify_all();
}

void KORVAL_STDCALL onV2(LPVOID, OvraAlarmInfo, LPVOID)
{
    passGate();
}

void KORVAL_STDCALL onV30(LPVOID, AlarmInfoV30 *, LPVOID, UINT32, LPVOID)
{
    passGate();
}

void KORVAL_STDCALL onListen(LPVOID, LPVOID, LPVOID, UINT32, LPVOID) {}

// The kept connection's pushes.
std::atomic<size_t> g_udwPushes{0};

void onPush(std::string, void *)
{
    ++g_udwPushes;
}

// Where the peer sends.
enum class Road { Notify, OvraAlarm, AlarmListen, PassengerFlow, Tms, Kept };
// What it sends, one unit at a time.
enum class Sends { Junk, TooLarge, CutShort, QueueFull, BadFrame };

std::string unitOf(Road road, Sends sends)
{
    const std::string strHead =
        road == Road::Notify ? "POST / HTTP/1.1\r\n" : std::string("POST ") + kAlarmPath + " HTTP/1.1\r\n";
    switch (sends) {
    case Sends::Junk:
        return road == Road::Kept ? "junk" + httpPost(kAlarmPath, "{}") : httpPost("/", "<not-a-notify/>");
    case Sends::TooLarge:
        return strHead + "Content-Length: 9000000\r\n\r\n";
    case Sends::CutShort:
        return strHead + "Content-Length: 100\r\n\r\n{\"cut\":";
    case Sends::QueueFull:
        return road == Road::Notify
                   ? httpPost("/", devsim::OnvifEvents::notifyEnvelope({devsim::OnvifEvents::motion(true)}, ""))
                   : httpPost(kAlarmPath, "{\"Reference\":\"r\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\","
                                          "\"AlarmSrcType\":1,\"AlarmSrcID\":3}}");
    case Sends::BadFrame:
        return tmsFrame(9999, "none");
    }
    return std::string();
}

}  // namespace

class PeerFloodLog : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        setGate(true);
        m_pDevice = registerDeviceAt(kDevice);
        m_pDevice->setV2(onV2, nullptr);
        m_pDevice->setV30(onV30, nullptr);
        ASSERT_NE(AlarmReport::GetInstance(), nullptr);
        ASSERT_NE(OvraAlarmReport::GetInstance(), nullptr);
        CEventServerThread::setNotifyCallBack(&EventAlarmMessCallBack_PF);
        ASSERT_TRUE(CEventServerThread::start());
        CAlarmServerThreadOVRA_Old::setHandler(OvraPushHandler::V30, &AlarmMsgCallBack_PF_OVRA_V30);
        ASSERT_NE(OvraAlarmServer::GetInstance(), nullptr);
        m_usListen = freePort();
        ASSERT_TRUE(KORVAL_StartAlarmListen(kDevice, m_usListen, onListen, nullptr));
        CPassengerFlowServerThread::setCallBack(&PassengerFlowMessCallBack_PF);
        ASSERT_TRUE(CPassengerFlowServerThread::start());
        CTmsServerThread::setMessageCallBack(&TmsInterfaceMessCallBack_PF);
        ASSERT_NE(TmsServer::GetInstance(), nullptr);
        // The device's end of a kept connection.
        m_iKeptListen = korval_test::loopbackSocket(SOCK_STREAM);
        ASSERT_EQ(::listen(m_iKeptListen, 1), 0);
        m_kept.setRecvCallBack(&onPush, nullptr);
        uint64_t ddwIndex = 0;
        ASSERT_EQ(m_kept.httpInit(kDevice, korval_test::boundPort(m_iKeptListen), ddwIndex), 0);
        m_iKeptDevice = ::accept(m_iKeptListen, nullptr, nullptr);
        ASSERT_GE(m_iKeptDevice, 0);
        g_udwPushes = 0;
    }
    void TearDown() override
    {
        setGate(true);
        (void)m_kept.httpUninit();
        ::close(m_iKeptDevice);
        ::close(m_iKeptListen);
        EventTest::TearDown();
    }

    uint16_t portOf(Road road) const
    {
        switch (road) {
        case Road::Notify:
            return static_cast<uint16_t>(CEventServerThread::getPort(0));
        case Road::OvraAlarm:
            return static_cast<uint16_t>(CAlarmServerThreadOVRA_Old::getPort());
        case Road::AlarmListen:
            return m_usListen;
        case Road::PassengerFlow:
            return static_cast<uint16_t>(CPassengerFlowServerThread::getPort());
        case Road::Tms:
            return static_cast<uint16_t>(CTmsServerThread::getPort());
        case Road::Kept:
            break;
        }
        return 0;
    }

    // One unit on a connection of its own, until the server closed it.
    void sendOne(Road road, const char *pszFrom, const std::string &strUnit)
    {
        PeerSocket peer(kDevice, portOf(road), pszFrom);
        ASSERT_TRUE(peer.connected);
        (void)peer.send(strUnit);
        peer.shutdownWrite();
        (void)peer.readToClose();
    }

    // n units from the sender.
    void flood(Road road, Sends sends, const char *pszFrom, uint32_t n)
    {
        const std::string strUnit = unitOf(road, sends);
        if (road == Road::Kept) {
            // One at a time, so that each one's junk is read as one run.
            for (uint32_t i = 0; i < n; ++i) {
                const size_t udwPushes = g_udwPushes.load();
                ASSERT_EQ(::send(m_iKeptDevice, strUnit.data(), strUnit.size(), MSG_NOSIGNAL),
                          static_cast<ssize_t>(strUnit.size()));
                ASSERT_TRUE(library_test::eventually([&] { return g_udwPushes.load() > udwPushes; }));
            }
        } else if (sends == Sends::BadFrame) {
            // All at once on a connection of their own, which stays open
            // until the next.
            std::string strFrames;
            for (uint32_t i = 0; i < n; ++i) {
                strFrames += strUnit;
            }
            m_pTmsPeer.reset(new PeerSocket(kDevice, portOf(road), pszFrom));
            ASSERT_TRUE(m_pTmsPeer->connected);
            ASSERT_TRUE(m_pTmsPeer->send(strFrames));
        } else {
            for (uint32_t i = 0; i < n; ++i) {
                sendOne(road, pszFrom, strUnit);
            }
        }
    }

    // The report queue of the road full: one record in its callback, one
    // waiting, and a limit of one.
    void fillQueue(Road road)
    {
        auto queued = [road] {
            return road == Road::Notify ? queuedIn<AlarmReport>() : queuedIn<OvraAlarmReport>();
        };
        s_pSingleObj->m_audwReportCacheNum[cache_limit::kOvraAlarm] = 1;
        setGate(false);
        sendOne(road, kDevice, unitOf(road, Sends::QueueFull));
        ASSERT_TRUE(library_test::eventually([] { return g_iWaiting.load() == 1; }));
        sendOne(road, kDevice, unitOf(road, Sends::QueueFull));
        ASSERT_TRUE(library_test::eventually([&] { return queued() == 1; }));
    }
    void drainQueues()
    {
        setGate(true);
        ASSERT_TRUE(library_test::eventually([] {
            return g_iWaiting.load() == 0 && queuedIn<AlarmReport>() == 0 && queuedIn<OvraAlarmReport>() == 0;
        }));
        s_pSingleObj->m_audwReportCacheNum[cache_limit::kOvraAlarm] = 0;
    }

    size_t records(const std::string &strText, uint64_t *pullLastCount = nullptr) const
    {
        return korval_test::limitedRecords(library_test::logText(), strText, pullLastCount);
    }

    korval_test::LimitClock m_clock;
    AlarmDevice *m_pDevice = nullptr;
    uint16_t m_usListen = 0;
    CHttpProtocol m_kept;
    int m_iKeptListen = -1;
    int m_iKeptDevice = -1;
    std::unique_ptr<PeerSocket> m_pTmsPeer;
};

TEST_F(PeerFloodLog, EachCauseIsNotedOnceASecondForEachSenderWithItsCount)
{
    const struct Row {
        const char *pszWhat;
        Road road;
        Sends sends;
        const char *pszFrom;
        const char *pszRecord;
        bool bNoted;
        uint32_t udwLinesEach;  // the limited lines each unit asks for
    } rows[] = {
        {"notification server, junk from a stranger", Road::Notify, Sends::Junk, kStranger,
         "Notification is no Notify message, IP : 127.0.0.2", false, 0},
        {"notification server, junk from the device", Road::Notify, Sends::Junk, kDevice,
         "Notification is no Notify message, IP : 127.0.0.1, error", true, 1},
        {"notification server, too large from a stranger", Road::Notify, Sends::TooLarge, kStranger,
         "Notification refused, IP : 127.0.0.2", false, 0},
        {"notification server, too large from the device", Road::Notify, Sends::TooLarge, kDevice,
         "Notification refused, IP : 127.0.0.1, read result : 2", true, 1},
        {"notification server, queue full, a stranger's", Road::Notify, Sends::QueueFull, kStranger,
         "lost EventAlarmMessCallBack_PF data", false, 1},
        {"notification server, queue full, the device's", Road::Notify, Sends::QueueFull, kDevice,
         "lost EventAlarmMessCallBack_PF data, num:1, ReportListNum:1", true, 1},
        {"alarm server, a stranger", Road::OvraAlarm, Sends::Junk, kStranger,
         "Alarm message refused, not a logged-in device, IP : 127.0.0.2", true, 1},
        {"alarm server, too large from the device", Road::OvraAlarm, Sends::TooLarge, kDevice,
         "Alarm message refused, IP : 127.0.0.1, Content-Length : 9000000, over the size limit", true, 1},
        {"alarm server, queue full, the device's", Road::OvraAlarm, Sends::QueueFull, kDevice,
         "lost HandleOVRAEvent data, num:1, dwReportListNum:1", true, 1},
        {"alarm listen, a stranger", Road::AlarmListen, Sends::Junk, kStranger,
         "Alarm listen message refused, not a logged-in device or a listed sender, IP : 127.0.0.2", true, 1},
        {"alarm listen, too large from the device", Road::AlarmListen, Sends::TooLarge, kDevice,
         "Alarm listen message dropped, IP : 127.0.0.1, over the size limit", true, 1},
        {"passenger flow, a stranger's connections", Road::PassengerFlow, Sends::CutShort, kStranger,
         "Peer IPV4 address : 127.0.0.2", true, 1},
        {"passenger flow, cut short from a stranger", Road::PassengerFlow, Sends::CutShort, kStranger,
         "Passenger flow report refused, IP : 127.0.0.2", false, 1},
        {"passenger flow, cut short from the device", Road::PassengerFlow, Sends::CutShort, kDevice,
         "Passenger flow report refused, IP : 127.0.0.1, Content-Length : 100", true, 2},
        {"TMS server, a stranger", Road::Tms, Sends::Junk, kStranger,
         "TMS connection refused, not a logged-in device, IP : 127.0.0.2", true, 1},
        {"TMS server, frames of no command from the device", Road::Tms, Sends::BadFrame, kDevice,
         "Parse TMS Interface data error, command : 9999, length : 24, IP : 127.0.0.1", true, 2},
        {"kept connection, junk between the device's pushes", Road::Kept, Sends::Junk, kDevice,
         "Abnormal data cleaning: junk", true, 1},
    };
    constexpr uint32_t kFlood = 10;
    std::vector<size_t> unnoted(std::size(rows));
    for (size_t r = 0; r < std::size(rows); ++r) {
        const Row &row = rows[r];
        SCOPED_TRACE(row.pszWhat);
        m_clock.advance(std::chrono::seconds(1));  // a period of the row's own
        if (row.sends == Sends::QueueFull) {
            fillQueue(row.road);
        }
        const size_t udwBefore = records(row.pszRecord);
        // What the peer sends in one second of the limits' clock; once its
        // lines were asked for, the records are counted.
        auto second = [&](size_t udwNoted) {
            const uint64_t ullReads = m_clock.reads();
            flood(row.road, row.sends, row.pszFrom, kFlood);
            ASSERT_TRUE(library_test::eventually([&] {
                return m_clock.reads() >= ullReads + kFlood * row.udwLinesEach && records(row.pszRecord) >= udwNoted;
            }));
        };
        second(udwBefore + (row.bNoted ? 1 : 0));
        uint64_t ullCount = 0;
        EXPECT_EQ(records(row.pszRecord, &ullCount), udwBefore + (row.bNoted ? 1 : 0));
        if (row.bNoted) {
            EXPECT_EQ(ullCount, 1u);  // the first is noted at once
        }
        m_clock.advance(std::chrono::seconds(1));
        second(udwBefore + (row.bNoted ? 2 : 0));
        EXPECT_EQ(records(row.pszRecord, &ullCount), udwBefore + (row.bNoted ? 2 : 0));
        if (row.bNoted) {
            EXPECT_EQ(ullCount, kFlood);  // the first second's others, and this one
        }
        unnoted[r] = records(row.pszRecord);
        if (row.sends == Sends::QueueFull) {
            drainQueues();
        }
    }
    // Once the library is cleaned up, every request taken was dealt with:
    // what of a stranger's left no line did not leave one later either.
    m_pTmsPeer.reset();
    KORVAL_Cleanup();
    for (size_t r = 0; r < std::size(rows); ++r) {
        if (!rows[r].bNoted && std::strstr(rows[r].pszRecord, kStranger) != nullptr) {
            EXPECT_EQ(records(rows[r].pszRecord), unnoted[r]) << rows[r].pszWhat;
        }
    }
}
