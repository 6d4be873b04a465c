// The relay's RTSP reader played against a scripted server, as a live view
// plays a stream: set up, every frame read until the stream ends, torn down.
// Each frame must lie within the bound with its headroom writable.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/secret_text.h"
#include "fuzz/peer_target.h"
#include "platform/relay/rtsp_source.h"

namespace fuzz_peer {

constexpr int kRtspWaitMs = 2000;  // only a broken build waits this long

inline void readAll(kv_relay::RtspTcpSource &source)
{
    if (source.streams().empty()) {
        std::abort();
    }
    kv_relay::SourceFrame frame;
    for (int i = 0; i < 100000 && source.read(frame, kRtspWaitMs) == kv_relay::RtspTcpSource::Read::Frame; ++i) {
        if (frame.uStream >= source.streams().size() || frame.udwLen > (16u << 20)) {
            std::abort();
        }
        std::memset(frame.pData - kv_relay::kSourceHeadroom, 0, kv_relay::kSourceHeadroom);
        if (frame.udwLen != 0) {
            volatile uint8_t byLast = frame.pData[frame.udwLen - 1];
            (void)byLast;
        }
    }
    source.close(100);
}

// The credentials (none when the user is empty) answer the server's
// challenges; every time-out is kRtspWaitMs.
inline void playScript(ScriptedPeer &peer, const std::string &strScript, const std::string &strUrl,
                       const std::string &strUser, const char *pszPassword, bool bAudioOnly)
{
    peer.script(strScript);
    kv_relay::RtspTcpSource source;
    if (source.open(strUrl, strUser, ns_Velkit::SecretText(pszPassword), bAudioOnly, kRtspWaitMs, kRtspWaitMs) == 0) {
        readAll(source);
    }
}

}  // namespace fuzz_peer
