// Live view through the exports: the library brought up with KORVAL_Init, a
// session logged in to devsim's Ovra device, whose live-stream URL answer
// points at the GStreamer RTSP server (Digest, with the login's
// credentials), and counters for what the user callbacks receive.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "devsim.h"
#include "media/media_fixture.h"
#include "media/x_server.h"
#include "request/ovra_device.h"
#include "support/temp_dir.h"

namespace media_test {

constexpr const char *kLiveUser = "admin";
// A colon and an at sign: the URL's user info must carry them encoded.
constexpr const char *kLivePassword = "Pass:w@rd1";
constexpr const char *kLivePath = "/OVRA/V1.0/Channels/*/Media/Video/Streams/*/LiveStreamURL";

// What one user callback saw. Its functions below take it as user data.
struct Calls {
    std::atomic<uint32_t> udwCalls{0};
    std::atomic<uint64_t> ullBytes{0};
    std::atomic<uint32_t> udwWidth{0};
    std::atomic<uint32_t> udwHeight{0};
    std::atomic<uint32_t> udwEncodeType{0xFFFFFFFF};
    std::atomic<void *> lpHandle{nullptr};
    std::atomic<void *> lpUser{nullptr};  // the user data of the last call
    std::atomic<int> iInside{0};          // calls running now
    std::atomic<uint32_t> udwPauseMs{0};  // each call lasts at least this long
    uint32_t calls() const { return udwCalls.load(); }
};

// The user callbacks of the tests; lpUserData is a Calls (for the V30 and
// decode pair tests, the Calls given as user data counts).
void KORVAL_STDCALL onPlayData(LPVOID lpPlayHandle, UINT32 udwDataType, const UCHAR *pBuffer, UINT32 udwBufSize,
                               LPVOID lpUserData);
void KORVAL_STDCALL onParseVideo(LPVOID lpPlayHandle, ParseVideoData *pstData, LPVOID lpUserData);
void KORVAL_STDCALL onDecodeVideo(LPVOID lpPlayHandle, DecodeVideoData *pstData, LPVOID lpUserData);
void KORVAL_STDCALL onDecodeVideoV30(LPVOID lpPlayHandle, DecodeVideoDataV30 *pstData, LPVOID lpUserData);
void KORVAL_STDCALL onParseAudio(LPVOID lpPlayHandle, ParseAudioData *pstData, LPVOID lpUserData);
void KORVAL_STDCALL onDecodeAudio(LPVOID lpPlayHandle, DecodeAudioData *pstData, LPVOID lpUserData);
void KORVAL_STDCALL onDisplay(LPVOID lpPlayHandle, UINT32 udwTimeStamp, LPVOID lpUserData);

class LiveViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The RTSP server of the suite, or a skip when it cannot run.
    bool rtspOrSkip();
    static std::string rtspUrl(const std::string &strPath = "/live");
    // The device answers every live-stream URL request with this URL.
    void serveStreamUrl(const std::string &strUrl);
    // A V30 login over Ovra to the suite's device, or to the Ovra device at
    // 127.0.0.1:usPort; the record it fills is wiped after the call.
    LPVOID login(uint32_t udwDevType = 1, const char *pszPassword = kLivePassword, uint16_t usPort = 0);
    static PreviewInfo preview(uint32_t udwLinkMode, uint32_t udwChannel = 1);
    // Live sessions still registered.
    static size_t liveSessions();
    std::string logText() const;

    devsim::Server m_server;
    devsim::OvraDevice m_device{m_server};
    korval_test::TempDir m_dir;

    static korval_test::TempDir *s_pDir;
    static RtspServer *s_pRtsp;
};

// Suites that draw into windows: an X server of their own (Xvfb), which
// DISPLAY names before the library comes up.
class DrawingTest : public LiveViewTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Starts the suite's X server (once); LiveViewTest's peers are the caller's.
    static void startX();
    static void stopX();
    // The X server of the suite, or a skip when it cannot run.
    bool xOrSkip();
    // A mapped window of the suite's X server, as the play window exports take it.
    static LPVOID asWindow(unsigned long ulWindow) { return reinterpret_cast<LPVOID>(ulWindow); }

    static XServer *s_pX;
};

// The process's threads that the library's threading base does not count:
// the media layers' own and FFmpeg's.
size_t taskCount();

}  // namespace media_test
