// A live view whose RTSP server goes away: the relay's report reaches the
// device's V1 and V30 alarm callbacks with the play handle, the last error
// stays as it was, and the stream still stops cleanly.
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "media/live_fixture.h"
#include "src/core/sigleObject.h"
#include "src/media/NetMedia.h"
#include "src/media/media_libs.h"

namespace media_test {

namespace {

struct Alarm {
    std::string form;
    void *lpHandle;
    uint32_t udwType;
    uint32_t udwChannel;
    uint32_t udwKind;
    uint32_t udwMarker;
    int32_t dwSourceType;
};

class Alarms {
public:
    void add(const Alarm &alarm)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_alarms.push_back(alarm);
        m_cv.notify_all();
    }
    std::vector<Alarm> waitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(30), [&] { return m_alarms.size() >= n; });
        return m_alarms;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Alarm> m_alarms;
};

void KORVAL_STDCALL onAlarmV1(LPVOID lpHandle, UINT32 udwChannel, OnvifAlarmInfo st, LPVOID, UINT32, LPVOID lpUser)
{
    static_cast<Alarms *>(lpUser)->add(
        {"V1", lpHandle, st.udwAlarmType, udwChannel, st.audwExtra[4], st.audwExtra[6], 0});
}

void KORVAL_STDCALL onAlarmV30(LPVOID lpHandle, AlarmInfoV30 *pst, LPVOID, UINT32, LPVOID lpUser)
{
    static_cast<Alarms *>(lpUser)->add({"V30", lpHandle, pst->udwAlarmType, static_cast<uint32_t>(pst->dwChannelID),
                                        pst->audwExtra[4], pst->audwExtra[5], pst->dwAlarmSrcType});
}

class StreamErrorRoad : public LiveViewTest {};

TEST_F(StreamErrorRoad, RtspServerGoneDuringLiveView)
{
    // A server of this test's own, since it is stopped half-way.
    RtspServer rtsp;
    RtspOptions options;
    options.strUser = kLiveUser;
    options.strPassword = kLivePassword;
    if (!rtsp.start(m_dir, options)) {
        if (!rtsp.skipReason().empty()) {
            GTEST_SKIP() << rtsp.skipReason();
        }
        FAIL() << "the RTSP server did not start";
    }
    serveStreamUrl(rtsp.url("/live"));
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    Alarms alarms;
    ASSERT_TRUE(KORVAL_SetAlarmCallBack(lpUserID, onAlarmV1, &alarms)) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_SetAlarmCallBack_V30(lpUserID, onAlarmV30, &alarms)) << KORVAL_GetLastError();

    Calls data;
    PreviewInfo st = preview(1);  // TCP
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, onPlayData, &data);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    ASSERT_TRUE(eventually([&] { return data.calls() >= 5; })) << data.calls() << " data blocks";

    // New payload types of the running stream are handed to the player,
    // and the application hears nothing of them.
    int64_t llSessionNo = static_cast<ns_Velkit::CNetMedia *>(lpPlay)->getStreamSessionNo(ns_Velkit::kStreamFromRelay);
    ASSERT_GT(llSessionNo, 0);
    ns_Velkit::RM_ErrorReportCallBack(static_cast<uint32_t>(llSessionNo), 6);
    EXPECT_EQ(logText().find("Get payload type fail"), std::string::npos);

    const UINT32 kEarlier = 77;
    ns_Velkit::s_pSingleObj->setLastError(kEarlier);
    rtsp.stop();
    std::vector<Alarm> heard = alarms.waitFor(2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].form, "V1");
    EXPECT_EQ(heard[1].form, "V30");
    for (const Alarm &alarm : heard) {
        SCOPED_TRACE(alarm.form);
        EXPECT_EQ(alarm.lpHandle, lpPlay);
        // The server ended the stream or the connection was lost.
        EXPECT_TRUE(alarm.udwType == 401 || alarm.udwType == 402) << alarm.udwType;
        EXPECT_EQ(alarm.udwChannel, 1u);
        EXPECT_EQ(alarm.udwKind, static_cast<uint32_t>(ns_Velkit::kMediaLiveView));
        EXPECT_EQ(alarm.udwMarker, 255u);
    }
    EXPECT_EQ(heard[1].dwSourceType, 65535);
    EXPECT_EQ(heard[0].udwType, heard[1].udwType);
    EXPECT_EQ(KORVAL_GetLastError(), kEarlier);

    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
    EXPECT_EQ(data.iInside.load(), 0);
    EXPECT_EQ(liveSessions(), 0u);
    EXPECT_TRUE(KORVAL_Logout(lpUserID));
}

}  // namespace

}  // namespace media_test
