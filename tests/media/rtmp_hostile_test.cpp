// The RTMP layer against a scripted hostile server on 127.0.0.1: a command
// nested a million levels deep, and messages left unfinished on many chunk
// streams, neither kill the process nor swell it, whether they come while
// the stream opens or while it plays; the URL's user and password stay out
// of the log.
#include <string>

#include "common/bp/log_writer.h"
#include "media/live_fixture.h"
#include "media/media_fixture.h"
#include "media/rtmp_peer.h"
#include "platform/rtmp/rtmp_guard.h"
#include "support/endless_reply_peer.h"
#include "support/temp_dir.h"

namespace media_test {

namespace {

// What a session may cost whatever the server sends. ThreadSanitizer's
// shadow of the memory the process touches counts in its resident size too:
// there the size tells nothing.
bool withinBound(size_t udwPeakBefore)
{
#if defined(__SANITIZE_THREAD__)
    (void)udwPeakBefore;
    return true;
#else
    return peakResidentBytes() - udwPeakBefore < (size_t(128) << 20);
#endif
}

// An onStatus whose information object nests iLevels objects ("k": {...}).
std::string deepStatus(size_t udwLevels)
{
    std::string strNest("\x03", 1);
    strNest.reserve(4 * udwLevels + 1);
    for (size_t i = 0; i < udwLevels; ++i) {
        strNest.append("\x00\x01k\x03", 4);
    }
    return amfString("onStatus") + amfNumber(0) + "\x05" + strNest;
}

// The flood: chunk size 16,777,214, then video messages that each declare
// 16,777,215 bytes, each on a chunk stream of its own and one byte short.
void flood(RtmpLink &link)
{
    const std::string strBody(16777214, '\0');
    link.setChunkSize(16777214);
    for (uint8_t byChannel = 10; byChannel < 58; ++byChannel) {
        if (!link.message(byChannel, 9, 1, strBody, 16777215)) {
            return;
        }
    }
}

struct Hostile {
    const char *pszName;
    RtmpPeer::Script script;
};

const Hostile kHostile[] = {
    {"a command nested a million levels deep",
     [](RtmpLink &link) { link.setChunkSize(16777214) && link.message(3, 20, 0, deepStatus(1000000)); }},
    {"a command as deep as the bound on its size allows",
     [](RtmpLink &link) {
         link.setChunkSize(16777214) && link.message(3, 20, 0, deepStatus((kv_rtmp::kMaxCommandBytes - 32) / 4));
     }},
    {"48 unfinished messages of 16 MiB", flood},
};

// Through the export that opens a cloud stream by URL: the call returns,
// with the RTMP layer's code, and the flood costs no more than its bound.
class RtmpHostileOpen : public LiveViewTest {};

TEST_F(RtmpHostileOpen, TheOpenFailsAndTheProcessLives)
{
    for (const Hostile &c : kHostile) {
        SCOPED_TRACE(c.pszName);
        RtmpPeer peer(c.script);
        const size_t peakBefore = peakResidentBytes();
        EXPECT_EQ(KORVAL_GetCloudLiveByUrl(peer.url("viewer:S3cretPass").c_str(), nullptr, nullptr), nullptr);
        EXPECT_NE(KORVAL_GetLastError(), 0u);
        EXPECT_TRUE(withinBound(peakBefore)) << (peakResidentBytes() - peakBefore);
        EXPECT_EQ(liveSessions(), 0u);
    }
    const std::string strLog = logText();
    EXPECT_EQ(strLog.find("S3cretPass"), std::string::npos);
    EXPECT_EQ(strLog.find("viewer"), std::string::npos);
}

TEST_F(RtmpHostileOpen, RefusalsPastTheBoundsHaveTheirCode)
{
    RtmpPeer deep(kHostile[0].script);
    EXPECT_EQ(KORVAL_GetCloudLiveByUrl(deep.url().c_str(), nullptr, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 2018u);
    RtmpPeer unfinished(flood);
    EXPECT_EQ(KORVAL_GetCloudLiveByUrl(unfinished.url().c_str(), nullptr, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 2018u);
}

// While the stream plays: the session ends with its error event, the
// process lives.
class RtmpHostilePlay : public MediaTest {};

TEST_F(RtmpHostilePlay, TheSessionEndsAndTheProcessLives)
{
    for (const Hostile &c : kHostile) {
        SCOPED_TRACE(c.pszName);
        RtmpPeer peer([&c](RtmpLink &link) {
            if (link.answerUntilPlay()) {
                c.script(link);
            }
        });
        uint32_t udwHandle = 0;
        const size_t peakBefore = peakResidentBytes();
        ASSERT_EQ(RIVaru_StartStream(peer.url().c_str(), 0, "", 0, 0, 0, 0, nullptr, nullptr, 0, 0, &udwHandle, 0), 0);
        EXPECT_TRUE(eventually([&] { return rtmpEvents().has(udwHandle); }));
        EXPECT_TRUE(withinBound(peakBefore)) << (peakResidentBytes() - peakBefore);
        EXPECT_EQ(RIVaru_StopStream(udwHandle), 0);
    }
}

}  // namespace

}  // namespace media_test
