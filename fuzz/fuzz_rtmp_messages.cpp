// What an RTMP server sends after its handshake, as the RTMP layer reads it:
// the relay's guard over the bytes cut into pieces of every size (its bound
// holds however they arrive), then the layer's whole road against a server
// that sends them: the relay, FFmpeg's client on the session's own thread,
// the FLV byte stream read until the stream ends.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "fuzz/peer_target.h"
#include "platform/rtmp/rivaru.h"
#include "platform/rtmp/rtmp_guard.h"

namespace {

std::atomic<bool> g_bEnded{false};

void onError(uint32_t, uint32_t)
{
    g_bEnded.store(true);
}

void onData(uint32_t, const uint8_t *pData, uint32_t udwLen)
{
    if (udwLen != 0) {
        volatile uint8_t byLast = pData[udwLen - 1];
        (void)byLast;
    }
}

void guardInPieces(const std::string &strStream, size_t udwPiece)
{
    kv_rtmp::RtmpGuard guard;
    for (size_t at = 0; at < strStream.size(); at += udwPiece) {
        const size_t len = std::min(udwPiece, strStream.size() - at);
        const size_t udwPassed = guard.pass(reinterpret_cast<const uint8_t *>(strStream.data()) + at, len);
        if (udwPassed > len || guard.unfinishedBytes() > kv_rtmp::kMaxUnfinishedBytes ||
            (udwPassed < len) != (guard.refusal() != kv_rtmp::RtmpGuard::Refusal::None)) {
            std::abort();
        }
        if (udwPassed < len) {
            return;
        }
    }
}

}  // namespace

void fuzz_peer::playInput(ScriptedPeer &peer, const uint8_t *data, size_t size)
{
    static const bool bInit = RIVaru_Init(4, &onError, &onData, nullptr) == 0;
    if (!bInit) {
        std::abort();
    }
    // S0, S1 of the plain handshake and S2, which the client does not check.
    std::string strStream(1, '\x03');
    strStream += std::string(2 * 1536, '\0');
    strStream.append(reinterpret_cast<const char *>(data), size);
    guardInPieces(strStream, 1 + data[0] % 61);
    guardInPieces(strStream, strStream.size());

    peer.script(strStream);
    g_bEnded.store(false);
    uint32_t udwHandle = 0;
    if (RIVaru_StartStream(peer.url("rtmp", "/live/test").c_str(), 0, "", 0, 0, 0, 0, nullptr, nullptr, 0, 0,
                           &udwHandle, 0) == RIVARU_OK) {
        // The server's bytes end, and so does the stream, at once; only a
        // broken build waits the whole time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!g_bEnded.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        RIVaru_StopStream(udwHandle);
    }
}
