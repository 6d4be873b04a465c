#include "media/live_fixture.h"

#include <dirent.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "base/secret_text.h"
#include "common/bp/http.h"
#include "common/bp/log_writer.h"
#include "demo_device.h"
#include "src/core/sigleObject.h"
#include "support/thread_count.h"

namespace media_test {

namespace {

Calls *callsOf(LPVOID lpUserData)
{
    return static_cast<Calls *>(lpUserData);
}

// Counts one call for the duration of the call.
class InCall {
public:
    InCall(Calls *pCalls, LPVOID lpHandle, LPVOID lpUser) : m_pCalls(pCalls)
    {
        ++m_pCalls->iInside;
        m_pCalls->lpHandle = lpHandle;
        m_pCalls->lpUser = lpUser;
        ++m_pCalls->udwCalls;
    }
    ~InCall()
    {
        uint32_t udwPause = m_pCalls->udwPauseMs.load();
        if (udwPause != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(udwPause));
        }
        --m_pCalls->iInside;
    }

private:
    Calls *m_pCalls;
};

}  // namespace

void KORVAL_STDCALL onPlayData(LPVOID lpPlayHandle, UINT32, const UCHAR *, UINT32 udwBufSize, LPVOID lpUserData)
{
    InCall call(callsOf(lpUserData), lpPlayHandle, lpUserData);
    callsOf(lpUserData)->ullBytes += udwBufSize;
}

void KORVAL_STDCALL onParseVideo(LPVOID lpPlayHandle, ParseVideoData *pstData, LPVOID lpUserData)
{
    InCall call(callsOf(lpUserData), lpPlayHandle, lpUserData);
    callsOf(lpUserData)->ullBytes += pstData->udwBufSize;
    callsOf(lpUserData)->udwEncodeType = pstData->udwEncodeType;
}

void KORVAL_STDCALL onDecodeVideo(LPVOID lpPlayHandle, DecodeVideoData *pstData, LPVOID lpUserData)
{
    InCall call(callsOf(lpUserData), lpPlayHandle, lpUserData);
    callsOf(lpUserData)->udwWidth = pstData->udwWidth;
    callsOf(lpUserData)->udwHeight = pstData->udwHeight;
}

void KORVAL_STDCALL onDecodeVideoV30(LPVOID lpPlayHandle, DecodeVideoDataV30 *pstData, LPVOID lpUserData)
{
    InCall call(callsOf(lpUserData), lpPlayHandle, lpUserData);
    callsOf(lpUserData)->udwWidth = pstData->udwWidth;
    callsOf(lpUserData)->udwHeight = pstData->udwHeight;
    callsOf(lpUserData)->udwEncodeType = pstData->udwEncodeType;
}

void KORVAL_STDCALL onParseAudio(LPVOID lpPlayHandle, ParseAudioData *pstData, LPVOID lpUserData)
{
    InCall call(callsOf(lpUserData), lpPlayHandle, lpUserData);
    callsOf(lpUserData)->udwEncodeType = pstData->udwEncodeType;
}

void KORVAL_STDCALL onDecodeAudio(LPVOID lpPlayHandle, DecodeAudioData *pstData, LPVOID lpUserData)
{
    InCall call(callsOf(lpUserData), lpPlayHandle, lpUserData);
    callsOf(lpUserData)->ullBytes += pstData->udwBufSize;
}

void KORVAL_STDCALL onDisplay(LPVOID lpPlayHandle, UINT32, LPVOID lpUserData)
{
    InCall call(callsOf(lpUserData), lpPlayHandle, lpUserData);
}

korval_test::TempDir *LiveViewTest::s_pDir = nullptr;
RtspServer *LiveViewTest::s_pRtsp = nullptr;

void LiveViewTest::SetUpTestSuite()
{
    s_pDir = new korval_test::TempDir();
    s_pRtsp = new RtspServer();
    RtspOptions options;
    options.strUser = kLiveUser;
    options.strPassword = kLivePassword;
    options.bRequestLog = true;
    if (!s_pRtsp->start(*s_pDir, options)) {
        s_pRtsp->stop();
    }
}

void LiveViewTest::TearDownTestSuite()
{
    delete s_pRtsp;
    s_pRtsp = nullptr;
    delete s_pDir;
    s_pDir = nullptr;
}

void LiveViewTest::SetUp()
{
    korval_test::logInto(m_dir);
    ASSERT_EQ(KORVAL_Init(), TRUE);
    ns_Velkit::CHttp::setTimeOut(5, 5);
    m_device.setCredentials(kLiveUser, kLivePassword);
    ASSERT_TRUE(m_server.start());
    m_device.answer("PUT", "/OVRA/V1.0/Channels/*/PTZ/PTZCtrl", "{}");
    m_device.answer("PUT", "/OVRA/V1.0/Network/Cloud/Distribution/Trigger", "{}");
    serveStreamUrl(rtspUrl());
}

void LiveViewTest::TearDown()
{
    KORVAL_Cleanup();
    LOG_ResetForTesting();
}

bool LiveViewTest::rtspOrSkip()
{
    if (s_pRtsp != nullptr && s_pRtsp->port() != 0) {
        return true;
    }
    if (s_pRtsp != nullptr && s_pRtsp->skipReason().empty()) {
        ADD_FAILURE() << "the RTSP server did not start";
    }
    return false;
}

std::string LiveViewTest::rtspUrl(const std::string &strPath)
{
    return s_pRtsp != nullptr ? s_pRtsp->url(strPath) : std::string();
}

void LiveViewTest::serveStreamUrl(const std::string &strUrl)
{
    devsim::installStreamUrl(m_device, strUrl);
}

LPVOID LiveViewTest::login(uint32_t udwDevType, const char *pszPassword, uint16_t usPort)
{
    DeviceLoginRecord stRecord{};
    std::strcpy(stRecord.szDevIP, "127.0.0.1");
    stRecord.udwDevPort = usPort != 0 ? usPort : m_server.port();
    std::strcpy(stRecord.szUserName, kLiveUser);
    std::strcpy(stRecord.szPassword, pszPassword);
    stRecord.udwProtocol = 1;
    stRecord.udwDevType = udwDevType;
    LoginLockInfo stLock{};
    LPVOID lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
    ns_Velkit::wipeBytes(&stRecord, sizeof(stRecord));  // tests scan memory for the password
    return lpUserID;
}

PreviewInfo LiveViewTest::preview(uint32_t udwLinkMode, uint32_t udwChannel)
{
    PreviewInfo st{};
    st.dwChannelID = udwChannel;
    st.dwLinkMode = udwLinkMode;
    st.dwStreamMode = 2;  // direct
    return st;
}

size_t LiveViewTest::liveSessions()
{
    size_t n = 0;
    if (ns_Velkit::s_pSingleObj != nullptr) {
        ns_Velkit::s_pSingleObj->forEachMedia([&](ns_Velkit::CNetMedia *) { ++n; });
    }
    return n;
}

std::string LiveViewTest::logText() const
{
    return korval_test::readFile(LOG_CurrentPathForTesting());
}

XServer *DrawingTest::s_pX = nullptr;

void DrawingTest::SetUpTestSuite()
{
    LiveViewTest::SetUpTestSuite();
    startX();
}

void DrawingTest::TearDownTestSuite()
{
    stopX();
    LiveViewTest::TearDownTestSuite();
}

void DrawingTest::startX()
{
    if (s_pX != nullptr) {
        return;
    }
    s_pX = new XServer();
    if (s_pX->start()) {
        // Before KORVAL_Init: the library reads it when it first draws.
        setenv("DISPLAY", s_pX->name().c_str(), 1);
    }
}

void DrawingTest::stopX()
{
    delete s_pX;
    s_pX = nullptr;
    unsetenv("DISPLAY");
}

bool DrawingTest::xOrSkip()
{
    if (s_pX != nullptr && !s_pX->name().empty()) {
        return true;
    }
    if (s_pX != nullptr && s_pX->skipReason().empty()) {
        ADD_FAILURE() << "the X server did not start";
    }
    return false;
}

size_t taskCount()
{
    int64_t n = 0;
    DIR *pDir = opendir("/proc/self/task");
    if (pDir == nullptr) {
        return 0;
    }
    while (readdir(pDir) != nullptr) {
        ++n;
    }
    closedir(pDir);
    // Less the threads the library's threading base keeps count of: its
    // pools take on workers as a loaded machine holds tasks up, and keep
    // them until the clean-up.
    n -= static_cast<int64_t>(korval_test::liveThreads());
    return n > 0 ? static_cast<size_t>(n) : 0;
}

}  // namespace media_test
