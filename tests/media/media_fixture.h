// Real media peers for the layer tests (the GStreamer RTSP server and nginx
// with its RTMP module, started here on 127.0.0.1), the media layers brought
// up as the library does, and counters for what the player hands out.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/player/rezuvaze.h"
#include "platform/relay/zoma_rm.h"
#include "platform/rtmp/rivaru.h"
#include "support/temp_dir.h"

namespace media_test {

// True when this test program runs in a network namespace of its own, where
// only loopback exists (FFmpeg binds its RTP sockets on every address).
bool networkIsolated();

// Ends a child process of the tests: asked first, killed when it does not
// end within five seconds; the id is -1 afterwards.
void endChild(int &iPid);

// A helper script under tests/media run as a child process; it writes the
// port it listens on into a file. skipReason() is set when the peer's
// packages are missing.
class Peer {
public:
    ~Peer() { stop(); }
    bool start(const std::vector<std::string> &args, const std::string &portFile);
    void stop();
    // The peer stops (SIGSTOP) as a device that hangs does, and goes on.
    void suspend();
    void resume();
    uint16_t port() const { return m_usPort; }
    const std::string &skipReason() const { return m_strSkip; }

private:
    int m_iPid = -1;
    uint16_t m_usPort = 0;
    std::string m_strSkip;
};

struct RtspOptions {
    std::string strUser;      // empty: no authentication
    std::string strPassword;
    std::string strPasswordFile;  // the server reads the password from there instead
    bool bBasic = false;
    std::vector<std::pair<std::string, std::string>> users;  // {user, password}: further users of the server
    bool bAuthLog = false;    // the server logs each Authorization line it judged
    std::string strFile;      // served as /file
    std::vector<std::pair<std::string, std::string>> clips;  // {name, MP4 file}: each served as /name
    std::string strTalkFile;  // /talk with a back channel written into this file
    bool bRequestLog = false; // the server logs the PLAYs, TEARDOWNs and keep-alives it carried out
    int iSessionTimeout = 0;  // seconds; 0: the server's default
};

class RtspServer : public Peer {
public:
    bool start(const korval_test::TempDir &dir, const RtspOptions &options = RtspOptions());
    std::string url(const std::string &strPath, const std::string &strUserInfo = "") const;
    // How many requests of the method (PLAY, TEARDOWN) on the path the server
    // carried out, when it logs them.
    size_t requests(const std::string &strMethod, const std::string &strPath) const;
    // The rate headers of each such request, in order: "Scale: 2.000", or
    // empty for a request without them.
    std::vector<std::string> rateHeaders(const std::string &strMethod, const std::string &strPath) const;
    // The Authorization values of the requests the server took (bTaken) or
    // refused, in order, when it logs them: a refused one is a wrong answer.
    std::vector<std::string> answers(bool bTaken) const;

private:
    std::string m_strRequestLog;
    std::string m_strAuthLog;
};

class RtmpServer : public Peer {
public:
    bool start(const korval_test::TempDir &dir);
    std::string url() const;  // the published test stream
};

// Serves the files of a directory over HTTP (HLS playlists).
class HttpServer : public Peer {
public:
    bool start(const korval_test::TempDir &dir, const std::string &strRoot);
    std::string url(const std::string &strPath) const;
};

// What the player's callbacks saw on one port.
struct Seen {
    std::atomic<uint32_t> udwVideoFrames{0};
    std::atomic<uint32_t> udwAudioFrames{0};
    std::atomic<uint32_t> udwPictures{0};
    std::atomic<uint32_t> udwAudioBlocks{0};
    std::atomic<uint32_t> udwDataBlocks{0};
    std::atomic<uint32_t> udwWidth{0};
    std::atomic<uint32_t> udwHeight{0};
    std::mutex mutex;
    std::set<uint32_t> videoCodecs;
    std::set<uint32_t> audioCodecs;
    std::set<void *> users;  // the user pointers the callbacks got
    uint32_t total() const { return udwVideoFrames + udwAudioFrames + udwPictures + udwAudioBlocks + udwDataBlocks; }
};

// Installs counting callbacks on the port (parse, decode, audio, data).
void watchPort(int32_t dwPort, Seen &seen, bool bDecode = true);

// The relay's data callback of the tests: blocks of a session go to the
// player port routed to it.
void routeSession(uint32_t udwSessionNo, int32_t dwPort);
void unrouteSession(uint32_t udwSessionNo);
void routedData(uint32_t udwSessionNo, const uint8_t *pData, uint32_t udwLen);

// What the relay and RTMP layers reported about running streams.
struct StreamEvents {
    std::mutex mutex;
    std::map<uint32_t, uint32_t> lastEvent;  // session -> error type
    bool has(uint32_t udwSession);
};
StreamEvents &relayEvents();
StreamEvents &rtmpEvents();
void relayEvent(uint32_t udwSessionNo, uint32_t udwType);
void rtmpEvent(uint32_t udwHandle, uint32_t udwType);

// What a shell command prints.
std::string run(const std::string &strCommand);
// Seconds of a media file as ffprobe reads them; -1 when it cannot.
double durationOf(const std::string &strFile);

// Polls cond until it holds; the bound only keeps a broken build from hanging.
bool eventually(const std::function<bool()> &cond, int iSeconds = 20);

// Waits until what sample() reads holds still for a whole quiet period: what
// was under way when a stream paused has come through, however slow the
// machine. False when it never holds still within eventually's bound.
template <typename Sample>
bool settles(Sample sample, int iQuietMs = 300)
{
    return eventually([&] {
        const auto before = sample();
        std::this_thread::sleep_for(std::chrono::milliseconds(iQuietMs));
        return sample() == before;
    });
}

// The media layers up as the library brings them up, the log in a fresh
// directory; a peer that cannot run skips the test.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the RTSP server or skips the test.
    bool rtspOrSkip(RtspServer &server, const RtspOptions &options = RtspOptions());
    // A relay session of url into a fresh player port watched by seen.
    int32_t startPull(const std::string &strUrl, bool bUdp, Seen &seen, uint32_t *pudwSession, bool bDecode = true);
    void stopPull(uint32_t udwSession, int32_t dwPort, bool bUdp);

    korval_test::TempDir m_dir;
};

uint16_t freeUdpPortPair();  // an even local port whose pair is free on 127.0.0.1

}  // namespace media_test
