// A talk-capable camera, scripted on the suite's RTSP peer: the talk URL's
// stream (one audio track it sends, over the RTSP connection) and its back
// channel (one audio track it receives, RTP over UDP to the peer's own port).
// What the back channel offers can be set (the m= line's payload numbers and
// the rtpmap lines under it); what arrives on it is read as RTP and each
// payload decoded by the G.711 law its number names in that offer.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/rtsp_peer.h"

namespace media_test {

// 16-bit linear samples of G.711 codes, by the standard's decoding.
inline int16_t decodeALaw(uint8_t byCode)
{
    const int iCode = byCode ^ 0x55;
    const int iSegment = (iCode >> 4) & 0x07;
    int iValue = ((iCode & 0x0F) << 4) + 8;
    if (iSegment != 0) {
        iValue = (iValue + 0x100) << (iSegment - 1);
    }
    return static_cast<int16_t>((iCode & 0x80) != 0 ? iValue : -iValue);
}

inline int16_t decodeULaw(uint8_t byCode)
{
    const int iCode = ~byCode & 0xFF;
    const int iValue = ((((iCode & 0x0F) << 3) + 0x84) << ((iCode >> 4) & 0x07)) - 0x84;
    return static_cast<int16_t>((iCode & 0x80) != 0 ? -iValue : iValue);
}

// The law a payload number names: 'A' (PCMA) or 'U' (PCMU).
using LawsByNumber = std::map<int, char>;

struct TalkOffer {
    std::string strFormats = "8";                       // the m= line's payload numbers
    std::string strLines = "a=rtpmap:8 PCMA/8000\r\n";  // the lines under it
    LawsByNumber laws = {{8, 'A'}};                     // what the numbers name, to decode by
};

// One RTP packet of the back channel, its payload decoded (empty when its
// number names no law of the offer).
struct TalkPacket {
    uint8_t byPayloadType = 0;
    uint16_t usSeq = 0;
    std::vector<int16_t> samples;
};

struct TalkCameraOptions {
    // From the first keep-alive on the camera answers nothing more.
    bool bSilentAtKeepAlive = false;
    // Holds each answer but a TEARDOWN's this long.
    std::chrono::milliseconds late{0};
};

class TalkCamera {
public:
    using Options = TalkCameraOptions;

    explicit TalkCamera(Options options = Options())
        : m_options(options), m_peer("127.0.0.1", [this](const RtspPeer::Request &r) {
              if (m_options.bSilentAtKeepAlive && r.strMethod == "GET_PARAMETER") {
                  m_bSilent = true;
              }
              if (m_bSilent) {
                  return std::string();
              }
              if (m_options.late.count() != 0 && r.strMethod != "TEARDOWN") {
                  std::this_thread::sleep_for(m_options.late);  // the camera is that late
              }
              return answer(r);
          })
    {
    }
    std::string url() const { return m_peer.url("/talk"); }
    RtspPeer &peer() { return m_peer; }
    std::vector<std::string> methods()
    {
        std::vector<std::string> out;
        for (const RtspPeer::Request &r : m_peer.requests()) {
            out.push_back(r.strMethod);
        }
        return out;
    }
    // The back channel's offer from the next DESCRIBE on.
    void offer(const TalkOffer &offer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_offer = offer;
    }
    // The back-channel packets that arrived since the last call, in the
    // order they came, each decoded by the law its number names.
    std::vector<TalkPacket> received()
    {
        LawsByNumber laws;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            laws = m_offer.laws;
        }
        std::vector<TalkPacket> out;
        uint8_t abPacket[2048];
        ssize_t len;
        while ((len = recv(m_peer.rtpSocket(), abPacket, sizeof(abPacket), MSG_DONTWAIT)) >= 0) {
            if (len < 12 || (abPacket[0] & 0xC0) != 0x80) {
                continue;
            }
            TalkPacket packet;
            packet.byPayloadType = abPacket[1] & 0x7F;
            packet.usSeq = static_cast<uint16_t>(abPacket[2] << 8 | abPacket[3]);
            auto law = laws.find(packet.byPayloadType);
            for (ssize_t i = 12; law != laws.end() && i < len; ++i) {
                packet.samples.push_back(law->second == 'A' ? decodeALaw(abPacket[i]) : decodeULaw(abPacket[i]));
            }
            out.push_back(std::move(packet));
        }
        return out;
    }

private:
    std::string answer(const RtspPeer::Request &r)
    {
        if (r.strMethod == "DESCRIBE") {
            std::lock_guard<std::mutex> lock(m_mutex);
            return rtspAnswer("200 OK", "Content-Type: application/sdp\r\n",
                              "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=talk\r\nt=0 0\r\n"
                              "m=audio 0 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=control:track0\r\na=recvonly\r\n"
                              "m=audio 0 RTP/AVP " +
                                  m_offer.strFormats + "\r\n" + m_offer.strLines + "a=control:back\r\na=sendonly\r\n");
        }
        if (r.strMethod == "SETUP") {
            if (r.strTransport.find("TCP") != std::string::npos) {
                return rtspAnswer("200 OK",
                                  "Session: 77;timeout=60\r\nTransport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n");
            }
            const uint16_t usPort = m_peer.rtpPort();
            return rtspAnswer("200 OK", "Session: 78;timeout=60\r\nTransport: " + r.strTransport + ";server_port=" +
                                            std::to_string(usPort) + "-" + std::to_string(usPort + 1) + "\r\n");
        }
        return rtspAnswer("200 OK", "Session: 77\r\nPublic: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN\r\n");
    }

    const Options m_options;
    std::mutex m_mutex;
    TalkOffer m_offer;
    std::atomic<bool> m_bSilent{false};
    RtspPeer m_peer;  // last: its threads end before the members they use
};

}  // namespace media_test
