// Errors of running streams as device alarms: the relay, RTMP and player
// reports become records of the alarm report thread, with the play handle
// in place of the user handle, for the callbacks of the session's device.
// Also the thread's own forms: the V2 conversion, the V1 arguments, the
// device refresh of status alarms, pushes without a handle.
#include <cstring>
#include <thread>

#include "event_fixture.h"
#include "src/event/alarmThread_OVRA.h"
#include "src/event/eventServer_thread.h"
#include "src/media/NetMedia.h"
#include "src/media/media_libs.h"

namespace {

using namespace event_test;

// A delivery as one line, and what it came with.
struct Heard {
    void *lpHandle;
    // Holds the address given when the callback was set, so comparing it shows which registration
    // a delivery came through.
    void *lpUserData;
    std::string text;
};

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<Heard> g_heard;

void hear(void *lpHandle, void *lpUserData, const std::string &text)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_heard.push_back({lpHandle, lpUserData, text});
    g_cv.notify_all();
}

// Waits up to 30 seconds and then returns a copy whether or not n deliveries came, so callers
// check the size before indexing. waitHeard(0) is met at once and serves as a snapshot of what was
// heard so far.
std::vector<Heard> waitHeard(size_t n)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    g_cv.wait_for(lock, std::chrono::seconds(30), [&] { return g_heard.size() >= n; });
    return g_heard;
}

std::string str(uint64_t v)
{
    return std::to_string(v);
}

void KORVAL_STDCALL onV1(LPVOID lpHandle, UINT32 udwChannel, OnvifAlarmInfo st, LPVOID lpBuf, UINT32 udwLen,
                         LPVOID lpUserData)
{
    // A null name prints as null and an empty one as nothing between the quotes; a null pointer
    // must not reach the string concatenation.
    std::string text = "V1 type " + str(st.udwAlarmType) + " chl " + str(st.udwChannel) + " arg " + str(udwChannel) +
                       " words " + str(st.audwExtra[4]) + "/" + str(st.audwExtra[5]) + "/" + str(st.audwExtra[6]) +
                       " name '" + (st.pszAlarmName != nullptr ? st.pszAlarmName : "null") + "'";
    // Printed only when present, as is a missing time below: no expected line has either suffix,
    // so an alarm that brings a buffer or a zero time stamp fails the exact comparison.
    if (lpBuf != nullptr || udwLen != 0) {
        text += " with a buffer";
    }
    if (st.ddwTimeStamp == 0) {
        text += " no time";
    }
    hear(lpHandle, lpUserData, text);
}

void KORVAL_STDCALL onV2(LPVOID lpHandle, OvraAlarmInfo st, LPVOID lpUserData)
{
    hear(lpHandle, lpUserData,
         "V2 type " + str(st.udwAlarmType) + " chl " + str(st.dwChannelID) + " src " + str(st.dwAlarmSrcType) +
             " index " + str(st.wIndex) + " extra " + str(st.audwExtra[0]) + "," + str(st.audwExtra[4]) + " extra6 " +
             str(st.udwExtra6) + " name '" + st.szAlarmSrcName + "'");
}

// V30 orders the extra words differently: what V1 carries in audwExtra[5] and [6] arrives here in
// udwExtra7 and audwExtra[5], so the V1 words 1/0/255 read 1/255/0.
void KORVAL_STDCALL onV30(LPVOID lpHandle, AlarmInfoV30 *pst, LPVOID, UINT32, LPVOID lpUserData)
{
    hear(lpHandle, lpUserData,
         "V30 type " + str(pst->udwAlarmType) + " sub " + str(pst->dwAlarmSubType) + " chl " +
             str(pst->dwChannelID) + " src " + str(pst->dwAlarmSrcType) + " words " + str(pst->audwExtra[4]) + "/" +
             str(pst->audwExtra[5]) + "/" + str(pst->udwExtra7) + " text '" + pst->szExtraText + "'");
}

// Gives each test a running alarm report thread and one registered device. The tests set the
// callbacks, create sessions on the device and then call the report entry points as a stream
// library would.
class StreamErrors : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        {
            // The list is global and outlives a test, so earlier deliveries must go before this
            // test counts its own.
            std::lock_guard<std::mutex> lock(g_mutex);
            g_heard.clear();
        }
        ASSERT_NE(AlarmReport::GetInstance(), nullptr);
        m_pDevice = registerDeviceAt("127.0.0.1");
    }
    // A live view of the device's channel 2 with a player port, its stream
    // from udwSource under number udwNo.
    CNetMedia *session(void *lpUserID, uint32_t udwSource, uint32_t udwNo)
    {
        CNetMedia *pMedia = KV_NEW(CNetMedia, lpUserID, 2u);
        pMedia->setMediaKind(kMediaLiveView);
        // The player reports name a session by this port, the relay and RTMP reports by the stream
        // number set below. The checks are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_EQ(pMedia->allocPort(), 0);
        pMedia->setStreamSession(udwSource, udwNo);
        EXPECT_TRUE(s_pSingleObj->addMediaHandle(pMedia));
        return pMedia;
    }
    static PlayerReportRecord playerRecord(uint32_t udwValue, const char *pszText)
    {
        PlayerReportRecord st;
        std::memset(&st, 0, sizeof(st));
        st.udwValue = udwValue;
        // Cuts the text to 255 characters and a terminator, so 300 characters given leave 255.
        std::snprintf(st.szText, 256, "%s", pszText);
        return st;
    }
    // A report nobody hears, then one that is heard: had the first been
    // queued, it would have come before.
    void expectNothingQueuedBefore(void *lpPlayHandle, size_t udwHeardSoFar)
    {
        // The sentinel goes through RTMP, which serves V1 alone, so V1 must be set here whatever
        // the test had. The caller must already have a session with number kSentinelNo on
        // m_pDevice.
        m_pDevice->setV1(onV1, &m_iUserV1);
        RTMP_ErrorReportCallBack_EX(kSentinelNo, 0);
        std::vector<Heard> heard = waitHeard(udwHeardSoFar + 1);
        ASSERT_EQ(heard.size(), udwHeardSoFar + 1);
        // The size alone does not prove the point: had an earlier report been queued, the wait
        // could end with just that one in the list. Its handle would then differ from the
        // sentinel's.
        EXPECT_EQ(heard.back().lpHandle, lpPlayHandle);
    }
    static constexpr uint32_t kSentinelNo = 99;
    AlarmDevice *m_pDevice = nullptr;
    // Only the addresses of these matter, as distinct user data for the three forms; their values
    // are not read.
    int m_iUserV1 = 0, m_iUserV2 = 0, m_iUserV30 = 0;
};

TEST_F(StreamErrors, ReportsBecomeAlarmsOfTheSessionsDevice)
{
    m_pDevice->setV1(onV1, &m_iUserV1);
    m_pDevice->setV30(onV30, &m_iUserV30);
    // Both sessions have number 7, so a lookup that ignored the source could pick the wrong one;
    // the handle check in the loop would show it.
    CNetMedia *pRelay = session(m_pDevice, kStreamFromRelay, 7);
    CNetMedia *pRtmp = session(m_pDevice, kStreamFromRtmp, 7);
    PlayerReportRecord stPlayer = playerRecord(4, "decoder gave up");
    const UINT32 kEarlier = 77;
    // The report functions run on the calling thread here, so this value must survive them all; it
    // is compared after the loop.
    s_pSingleObj->setLastError(kEarlier);

    struct Case {
        const char *pszName;
        std::function<void()> report;
        CNetMedia *pSession;
        std::vector<std::string> heard;  // in order; the user data follows the form
    };
    // Relay code 3 becomes type 404 while RTMP code 3 becomes 405, as each source has its own
    // table; a relay code without a row becomes 65535. In the player case the code 9 arrives as
    // the second word, and the record's value 4 arrives as 5, one higher.
    const Case cases[] = {
        {"relay: V1 and V30 both", [] { RM_ErrorReportCallBack(7, 3); }, pRelay,
         {"V1 type 404 chl 2 arg 2 words 1/0/255 name ''",
          "V30 type 404 sub 2147483647 chl 2 src 65535 words 1/255/0 text ''"}},
        {"relay: an unknown type", [] { RM_ErrorReportCallBack(7, 8); }, pRelay,
         {"V1 type 65535 chl 2 arg 2 words 1/0/255 name ''",
          "V30 type 65535 sub 2147483647 chl 2 src 65535 words 1/255/0 text ''"}},
        {"relay: the last row", [] { RM_ErrorReportCallBack(7, 10199); }, pRelay,
         {"V1 type 471 chl 2 arg 2 words 1/0/255 name ''",
          "V30 type 471 sub 2147483647 chl 2 src 65535 words 1/255/0 text ''"}},
        {"RTMP: V1 only", [] { RTMP_ErrorReportCallBack_EX(7, 3); }, pRtmp,
         {"V1 type 405 chl 2 arg 2 words 1/0/0 name ''"}},
        {"player: one callback, V1 before V30", [&] { Player_ErrorReportCallBack(
                                                    pRelay->getPlayerPort(), 1001, 9, &stPlayer); },
         pRelay, {"V1 type 1001 chl 2 arg 2 words 1/9/5 name ''"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each case counts from what was heard before it, so expected entry i is found at
        // udwBefore + i.
        size_t udwBefore = waitHeard(0).size();
        c.report();
        std::vector<Heard> heard = waitHeard(udwBefore + c.heard.size());
        ASSERT_EQ(heard.size(), udwBefore + c.heard.size());
        for (size_t i = 0; i < c.heard.size(); ++i) {
            const Heard &h = heard[udwBefore + i];
            EXPECT_EQ(h.text, c.heard[i]);
            EXPECT_EQ(h.lpHandle, static_cast<void *>(c.pSession));
            EXPECT_EQ(h.lpUserData, h.text.compare(0, 3, "V30") == 0 ? &m_iUserV30 : static_cast<void *>(&m_iUserV1));
        }
    }
    EXPECT_EQ(KORVAL_GetLastError(), kEarlier);
    // The streams are left alone.
    EXPECT_NE(pRelay->getPlayerPort(), 0);
    EXPECT_EQ(pRelay->getStreamSessionNo(kStreamFromRelay), 7);
}

// The player serves one callback, V2 before V1 before V30, each in its form.
TEST_F(StreamErrors, PlayerReportsServeOneCallbackInItsForm)
{
    CNetMedia *pMedia = session(m_pDevice, kStreamFromRelay, 7);
    PlayerReportRecord stPlayer = playerRecord(1, std::string(300, 't').c_str());
    struct Case {
        const char *pszName;
        bool bV2, bV1, bV30;
        std::string heard;
        void *pUserData;
    };
    // The callbacks are taken away one by one, so each row shows the next form in the order of
    // preference. The record's value 1 arrives as 2 in every form. V1 words 1/6/2 become 1/2/6 in
    // V30, which is also the form that shows the text, cut to 255 characters.
    const Case cases[] = {
        {"all three", true, true, true, "V2 type 1002 chl 2 src 65535 index 0 extra 0,1 extra6 2 name ''",
         &m_iUserV2},
        {"V1 and V30", false, true, true, "V1 type 1002 chl 2 arg 2 words 1/6/2 name ''", &m_iUserV1},
        {"V30 only", false, false, true,
         "V30 type 1002 sub 2147483647 chl 2 src 0 words 1/2/6 text '" + std::string(255, 't') + "'", &m_iUserV30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        // The user data stays set even where the callback is null, so it is the callback that
        // decides which form is served.
        m_pDevice->setV2(c.bV2 ? onV2 : nullptr, &m_iUserV2);
        m_pDevice->setV1(c.bV1 ? onV1 : nullptr, &m_iUserV1);
        m_pDevice->setV30(c.bV30 ? onV30 : nullptr, &m_iUserV30);
        size_t udwBefore = waitHeard(0).size();
        Player_ErrorReportCallBack(pMedia->getPlayerPort(), 1002, 6, &stPlayer);
        std::vector<Heard> heard = waitHeard(udwBefore + 1);
        ASSERT_EQ(heard.size(), udwBefore + 1);
        EXPECT_EQ(heard.back().text, c.heard);
        EXPECT_EQ(heard.back().lpHandle, static_cast<void *>(pMedia));
        EXPECT_EQ(heard.back().lpUserData, c.pUserData);
    }
}

// Reports that find no session, no device or no callback are dropped, the
// first two with one line each; the session taken for them is given back.
TEST_F(StreamErrors, ReportsWithoutSessionDeviceOrCallbackAreDropped)
{
    m_pDevice->setV30(onV30, &m_iUserV30);
    CNetMedia *pOrphan = session(nullptr, kStreamFromRelay, 12);
    // No object lives at 0x1234; the value may be looked up among the registered devices but not
    // followed.
    CNetMedia *pGone = session(reinterpret_cast<void *>(0x1234), kStreamFromRtmp, 13);
    AlarmDevice *pSilent = registerDeviceAt("127.0.0.2");
    CNetMedia *pQuiet = session(pSilent, kStreamFromRtmp, 14);
    CNetMedia *pSentinel = session(m_pDevice, kStreamFromRtmp, kSentinelNo);

    RM_ErrorReportCallBack(4242, 3);
    RTMP_ErrorReportCallBack_EX(12, 3);  // 12 is a relay number
    RM_ErrorReportCallBack(12, 3);       // no device
    RTMP_ErrorReportCallBack_EX(13, 3);  // a device that is not registered
    RTMP_ErrorReportCallBack_EX(14, 3);  // a device without a callback: nothing to say
    // The device has just its V30 callback at this point, so this report ends without a delivery
    // and without a log line. The same session is heard later, once the helper sets V1.
    RTMP_ErrorReportCallBack_EX(kSentinelNo, 1);  // RTMP serves V1 only
    // A null record is passed because both player reports are expected to end at the lookup, the
    // first at the session and the second at the device.
    Player_ErrorReportCallBack(0, 1001, 0, nullptr);
    Player_ErrorReportCallBack(pOrphan->getPlayerPort(), 1001, 0, nullptr);
    expectNothingQueuedBefore(pSentinel, 0);

    // A reference taken for a report and not given back would leave the count at 2.
    for (CNetMedia *pMedia : {pOrphan, pGone, pQuiet, pSentinel}) {
        EXPECT_EQ(pMedia->RefCountForTesting(), 1);  // the registry's own
    }
    std::string strLog = library_test::logText();
    auto count = [&](const std::string &text) {
        size_t n = 0;
        for (size_t at = strLog.find(text); at != std::string::npos; at = strLog.find(text, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("RM error report. Not find the session, RM sessionID : 4242"), 1u);
    // This line comes from the RTMP report for 12, which shares the relay's wording. The relay
    // report for 12 does find its session and ends one step later, at the null device handle.
    EXPECT_EQ(count("RM error report. Not find the session, RM sessionID : 12"), 1u);
    EXPECT_EQ(count("RM error report. Not find the device, device handle : (nil)"), 1u);
    EXPECT_EQ(count("RM error report. Not find the device, device handle : 0x1234"), 1u);
    EXPECT_EQ(count("REZuvaze error report. Not find the session, REZuvaze port : 0"), 1u);
    EXPECT_EQ(count("REZuvaze error report. Not find the device, userID : (nil)"), 1u);
}

// New payload types go to the player; the application hears nothing.
TEST_F(StreamErrors, PayloadChangeIsNoAlarm)
{
    m_pDevice->setV30(onV30, &m_iUserV30);
    CNetMedia *pRelay = session(m_pDevice, kStreamFromRelay, 7);
    CNetMedia *pSentinel = session(m_pDevice, kStreamFromRtmp, kSentinelNo);
    // V30 is set on the device, so a relay alarm would be heard if code 6 were treated as one.
    RM_ErrorReportCallBack(7, 6);
    expectNothingQueuedBefore(pSentinel, 0);
    EXPECT_EQ(pRelay->RefCountForTesting(), 1);
    // The session asked the relay for them (it has no relay session here).
    EXPECT_NE(library_test::logText().find("Get payload type fail, retcode : 10103"), std::string::npos);
}

// Without the alarm report thread, V30 records go to the Ovra alarm report
// thread; without either they are dropped.
TEST_F(StreamErrors, V30FallsBackToTheOvraAlarmReportThread)
{
    m_pDevice->setV30(onV30, &m_iUserV30);
    CNetMedia *pRelay = session(m_pDevice, kStreamFromRelay, 7);
    // Takes away the thread that SetUp made sure of, so that the next report finds neither one.
    EXPECT_EQ(AlarmReport::ReleaseInstance(), 1);
    // This code differs from the one reported below, so the single delivery of type 402 proves
    // that the dropped record was not kept for the thread started later.
    RM_ErrorReportCallBack(7, 0);  // neither runs
    ASSERT_NE(OvraAlarmReport::GetInstance(), nullptr);
    RM_ErrorReportCallBack(7, 1);
    std::vector<Heard> heard = waitHeard(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text, "V30 type 402 sub 2147483647 chl 2 src 65535 words 1/255/0 text ''");
    EXPECT_EQ(heard[0].lpHandle, static_cast<void *>(pRelay));
}

// ---------------------------------------------------------------- the thread's forms

TEST_F(StreamErrors, OnvifRecordsReachTheirForms)
{
    CAlarmReportThread *pThread = AlarmReport::GetInstance();
    char szLong[200];
    std::memset(szLong, 'n', sizeof(szLong) - 1);
    szLong[sizeof(szLong) - 1] = '\0';
    OnvifAlarmInfo st = {};
    st.udwAlarmType = 1;
    st.ddwTimeStamp = 1700000000;
    st.udwChannel = 3;
    st.wIndex = 5;
    st.pszAlarmName = szLong;
    // The words run from 10 to 16, so every index is recognisable: V2 shows words 0, 4 and 6 as
    // 10, 14 and 16, and V1 shows words 4 to 6 as 14, 15 and 16.
    for (uint32_t i = 0; i < 7; ++i) {
        st.audwExtra[i] = 10 + i;
    }
    int iDevice = 0;
    // The callback loses its type in KvCallback, so the form passed beside it must match the real
    // signature; the thread has nothing else to tell it which arguments to pass. The name of 199
    // characters is cut to 131 in V2.
    EXPECT_EQ(pThread->pushAlarmInfo(&iDevice, OnvifAlarmForm::V2, reinterpret_cast<KvCallback>(onV2), st, &m_iUserV2),
              0);
    st.pszAlarmName = const_cast<char *>("motion");
    EXPECT_EQ(pThread->pushAlarmInfo(&iDevice, OnvifAlarmForm::V1, reinterpret_cast<KvCallback>(onV1), st, &m_iUserV1),
              0);
    // Without a handle nothing is queued, and that is no error.
    EXPECT_EQ(pThread->pushAlarmInfo(nullptr, OnvifAlarmForm::V1, reinterpret_cast<KvCallback>(onV1), st, nullptr), 0);
    EXPECT_EQ(pThread->pushAlarm(nullptr, reinterpret_cast<KvCallback>(onV30), newRecord<AlarmInfoV30>(), nullptr), 0);
    // With a handle but no callback the push does fail, unlike the two pushes above.
    EXPECT_EQ(pThread->pushAlarmInfo(&iDevice, OnvifAlarmForm::V1, nullptr, st, nullptr), -1);
    std::vector<Heard> heard = waitHeard(2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].text, "V2 type 1 chl 3 src 65535 index 5 extra 10,14 extra6 16 name '" +
                                 std::string(131, 'n') + "'");
    EXPECT_EQ(heard[0].lpUserData, &m_iUserV2);
    EXPECT_EQ(heard[1].text, "V1 type 1 chl 3 arg 3 words 14/15/16 name 'motion'");
    EXPECT_EQ(heard[1].lpUserData, &m_iUserV1);
    EXPECT_EQ(pThread->getListSize(), 0u);
}

// A device-status alarm refreshes the device before its callback runs.
TEST_F(StreamErrors, StatusAlarmRefreshesTheDeviceFirst)
{
    // The callback must convert to a plain function pointer, so the lambda cannot capture
    // m_pDevice. A static local can be used without a capture, and it is assigned anew on each
    // run.
    static AlarmDevice *s_pDevice = nullptr;
    s_pDevice = m_pDevice;
    auto onStatus = [](LPVOID lpHandle, UINT32, OnvifAlarmInfo st, LPVOID, UINT32, LPVOID lpUserData) {
        std::string text = "refreshed:";
        // The refreshes are read inside the callback, so one that came after it would be missing
        // from the text.
        for (const std::string &r : s_pDevice->refreshes()) {
            text += " " + r;
        }
        hear(lpHandle, lpUserData, text + " type " + str(st.udwAlarmType));
    };
    OnvifAlarmInfo st = {};
    st.udwAlarmType = 202;  // DeviceOffline
    st.udwChannel = 4;
    // The unary plus turns the lambda into a function pointer, which reinterpret_cast needs. The
    // handle is the registered device, since the refresh is made on it.
    EXPECT_EQ(AlarmReport::GetInstance()->pushAlarmInfo(m_pDevice, OnvifAlarmForm::V1,
                                                         reinterpret_cast<KvCallback>(+onStatus), st, nullptr),
              0);
    std::vector<Heard> heard = waitHeard(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text, "refreshed: base channel 4 type 202 type 202");
}

}  // namespace
