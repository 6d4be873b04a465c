// RTP and RTCP packets of a stream that was set up as a server would, taken
// apart into frames by the relay's reader. The first byte picks the streams
// described (H.264 or H.265 video; AAC with unit sizes of 13, 6 or 1 bits,
// or G.711 audio); the rest is cut into interleaved packets: a channel byte,
// a 16-bit length, the packet.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/rtsp_play.h"

namespace {

// Writes the whole script of an RTSP server in advance and hands it to playScript. The first input
// byte selects a pair of media blocks, which become the SDP and set the number of tracks; the
// answers to OPTIONS, DESCRIBE, each SETUP and PLAY follow in that order. The rest of the input is
// then appended as interleaved packets, so the fuzzed bytes meet a session whose set-up is well
// formed.
struct Streams {
    const char *pszVideo;  // the media block, or null
    const char *pszAudio;
};

// Each entry describes at least one stream. The trackID in a block is its place among the entry's
// streams, video first: audio is trackID=1 beside a video and trackID=0 alone. RTP-Info below
// numbers the tracks the same way.
const Streams kStreams[] = {
    {"m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n"
     "a=fmtp:96 packetization-mode=1;sprop-parameter-sets=Z0IAH5WoFAFuQA==,aM48gA==\r\na=control:trackID=0\r\n",
     "m=audio 0 RTP/AVP 97\r\na=rtpmap:97 MPEG4-GENERIC/16000/1\r\n"
     "a=fmtp:97 streamtype=5;mode=AAC-hbr;config=1408;sizelength=13;indexlength=3;indexdeltalength=3\r\n"
     "a=control:trackID=1\r\n"},
    {"m=video 0 RTP/AVP 98\r\na=rtpmap:98 H265/90000\r\n"
     "a=fmtp:98 sprop-vps=QAEMAf//AWAAAAMAkAAAAwAAAwBdlZgJ;sprop-sps=QgEBAWAAAAMAkAAAAwAAAwBdoAKAgC0WWVmkkyvAQAAAAwBAAAAHgg==;"
     "sprop-pps=RAHBcrRiQA==\r\na=control:trackID=0\r\n",
     "m=audio 0 RTP/AVP 8\r\na=control:trackID=1\r\n"},
    {nullptr,
     "m=audio 0 RTP/AVP 96\r\na=rtpmap:96 mpeg4-generic/8000/2\r\n"
     "a=fmtp:96 mode=AAC-lbr;config=1590;sizelength=6;indexlength=2;indexdeltalength=2\r\na=control:trackID=0\r\n"},
    {"m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=fmtp:96 packetization-mode=0\r\na=control:trackID=0\r\n",
     "m=audio 0 RTP/AVP 0\r\na=control:trackID=1\r\n"},
    // AU headers of one bit: units of 0 or 1 byte.
    {nullptr,
     "m=audio 0 RTP/AVP 96\r\na=rtpmap:96 MPEG4-GENERIC/16000/1\r\n"
     "a=fmtp:96 mode=AAC-hbr;config=1408;sizelength=1;indexlength=0;indexdeltalength=0\r\na=control:trackID=0\r\n"},
};

// Content-Length is written only with a body; the empty line that ends the head is written either
// way.
std::string answer(uint32_t udwCSeq, const std::string &strHeaders, const std::string &strBody = std::string())
{
    std::string s = "RTSP/1.0 200 OK\r\nCSeq: " + std::to_string(udwCSeq) + "\r\n" + strHeaders;
    if (!strBody.empty()) {
        s += "Content-Length: " + std::to_string(strBody.size()) + "\r\n";
    }
    return s + "\r\n" + strBody;
}

}  // namespace

void fuzz_peer::playInput(ScriptedPeer &peer, const uint8_t *data, size_t size)
{
    // Five entries, so a first byte of 7 picks the one at index 2.
    const Streams &streams = kStreams[data[0] % (sizeof(kStreams) / sizeof(kStreams[0]))];
    const std::string strBase = peer.url("rtsp", "/live/");
    std::string strSdp = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=live\r\nt=0 0\r\na=control:*\r\n";
    uint32_t udwTracks = 0;
    for (const char *pszMedia : {streams.pszVideo, streams.pszAudio}) {
        if (pszMedia != nullptr) {
            strSdp += pszMedia;
            ++udwTracks;
        }
    }
    // The answers are fixed before a request arrives, so their CSeq values assume requests counted
    // from 1: with two tracks, SETUP is 3 and 4 and PLAY is 5.
    std::string script = answer(1, "Public: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN, GET_PARAMETER\r\n") +
                         answer(2, "Content-Base: " + strBase + "\r\nContent-Type: application/sdp\r\n", strSdp);
    std::string strInfo;
    for (uint32_t i = 0; i < udwTracks; ++i) {
        // Track 0 gets channels 0-1, track 1 gets 2-3.
        script += answer(3 + i, "Session: 4F2A;timeout=60\r\nTransport: RTP/AVP/TCP;unicast;interleaved=" +
                                    std::to_string(2 * i) + "-" + std::to_string(2 * i + 1) + "\r\n");
        strInfo += (i == 0 ? "" : ",") + std::string("url=") + strBase + "trackID=" + std::to_string(i) +
                   ";seq=1;rtptime=" + std::to_string(1000 * (i + 1));
    }
    script += answer(3 + udwTracks, "Session: 4F2A\r\nRange: npt=0.000-\r\nRTP-Info: " + strInfo + "\r\n");
    // A packet needs its three header bytes; a shorter remainder is dropped.
    for (size_t pos = 1; pos + 3 <= size;) {
        // One channel more than was set up is possible: two tracks give 0 to 4, and 4 belongs to
        // none.
        const uint8_t byChannel = static_cast<uint8_t>(data[pos] % (2 * udwTracks + 1));
        // The length is cut to the bytes left and written back cut, so the framing stays whole: 01
        // 00 announces 256, but with 10 bytes left the packet says 10.
        const size_t len = std::min<size_t>((static_cast<size_t>(data[pos + 1]) << 8) | data[pos + 2], size - pos - 3);
        pos += 3;
        script += '$';
        script += static_cast<char>(byChannel);
        script += static_cast<char>(len >> 8);
        script += static_cast<char>(len & 0xFF);
        script.append(reinterpret_cast<const char *>(data) + pos, len);
        pos += len;
    }
    playScript(peer, script, strBase.substr(0, strBase.size() - 1), "", "", false);
}
