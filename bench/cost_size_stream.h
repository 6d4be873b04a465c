// The stream family: the relay's RTSP reader, which takes the RTP payloads
// of a device's stream apart into frames, through live view (KORVAL_RealPlay
// over TCP) and voice input (KORVAL_StartInputVoiceSrv_V30, with its back
// channel), against a scripted RTSP server in the peer process. A road is
// one kind of payload through one export; its stream grows in packets with
// the size. After a road's packets the server sends a marker stream (G.711
// mu-law, on a track of its own) until the client tears the session down:
// the first marker frame that reaches the play data callback tells that
// every frame before it was handled, since the player hands the callback
// each block in order before it parses and decodes it.
#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "bench/cost_size_peer.h"
#include "bench/cost_size_reference.h"
#include "bench/cost_size_road.h"
#include "bench/media_peers.h"
#include "demo_device.h"
#include "devsim.h"
#include "platform/player/rezuvaze_stream.h"
#include "request/ovra_device.h"
#include "tests/support/loopback.h"
#include "tests/support/ovra_login_record.h"

namespace cost {

constexpr const char *kStreamUser = "admin";
constexpr const char *kStreamPassword = "Cost-pw1";
constexpr double kMarkerDeadline = 60;  // seconds the marker may take to reach the callback

enum class Payload : uint32_t {
    H264Fragments,   // frames of 4 FU-A fragments of 1,400 bytes
    H265Fragments,   // the same as H.265 fragmentation units
    Aac,             // one access unit of 1,000 bytes a packet (sizelength=13)
    AacEmptyUnits,   // sizelength=1;indexlength=0: 65,528 units of 0 bytes in 8.2 KB
    Pcma,            // G.711 A-law, 1,000 bytes a packet
};

// The peer's actions beside its hello.
enum : uint32_t {
    kSetStream = 1,   // the next PLAY sends row udwArg's packets at udwScale; answers the bytes the last one sent
    kStreamToReader = 2,  // the description and packets set last, to the plain reader at the port udwScale holds
};

// The relay's reader receives 64 KiB at a time.
constexpr size_t kRtspRecv = 64 * 1024;

// The media section of each payload, track 0; track 1 is the marker and
// track 2 the back channel (a voice session talks on it; live view leaves it).
inline std::string mediaOf(Payload payload)
{
    switch (payload) {
    case Payload::H264Fragments:
        return "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n"
               "a=fmtp:96 packetization-mode=1;sprop-parameter-sets=Z0IAH5WoFAFuQA==,aM48gA==\r\n";
    case Payload::H265Fragments:
        return "m=video 0 RTP/AVP 98\r\na=rtpmap:98 H265/90000\r\n"
               "a=fmtp:98 sprop-vps=QAEMAf//AWAAAAMAkAAAAwAAAwBdlZgJ;sprop-sps=QgEBAWAAAAMAkAAAAwAAAwBdoAKAgC0WWVmkkyvA"
               "QAAAAwBAAAAHgg==;sprop-pps=RAHBcrRiQA==\r\n";
    case Payload::Aac:
        return "m=audio 0 RTP/AVP 97\r\na=rtpmap:97 MPEG4-GENERIC/16000/1\r\n"
               "a=fmtp:97 streamtype=5;mode=AAC-hbr;config=1408;sizelength=13;indexlength=3;indexdeltalength=3\r\n";
    case Payload::AacEmptyUnits:
        return "m=audio 0 RTP/AVP 97\r\na=rtpmap:97 MPEG4-GENERIC/16000/1\r\n"
               "a=fmtp:97 streamtype=5;mode=AAC-hbr;config=1408;sizelength=1;indexlength=0;indexdeltalength=0\r\n";
    case Payload::Pcma:
        return "m=audio 0 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\n";
    }
    return "";
}

inline uint8_t payloadType(Payload payload)
{
    switch (payload) {
    case Payload::H264Fragments:
        return 96;
    case Payload::H265Fragments:
        return 98;
    case Payload::Aac:
    case Payload::AacEmptyUnits:
        return 97;
    case Payload::Pcma:
        return 8;
    }
    return 0;
}

inline std::string streamSdp(Payload payload)
{
    return "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=cost\r\nt=0 0\r\na=control:*\r\n" + mediaOf(payload) +
           "a=control:trackID=0\r\n"
           "m=audio 0 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=control:trackID=1\r\n"
           "m=audio 0 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendonly\r\na=control:trackID=2\r\n";
}

// One RTP packet interleaved on the channel.
inline void appendRtp(std::string &out, uint8_t byChannel, uint8_t byType, bool bMarker, uint16_t usSeq,
                      uint32_t udwTs, const std::string &payload)
{
    const size_t len = 12 + payload.size();
    out += {'$', static_cast<char>(byChannel), static_cast<char>(len >> 8), static_cast<char>(len & 0xFF)};
    out += {'\x80', static_cast<char>((bMarker ? 0x80 : 0) | byType), static_cast<char>(usSeq >> 8),
            static_cast<char>(usSeq & 0xFF)};
    out += {static_cast<char>(udwTs >> 24), static_cast<char>(udwTs >> 16), static_cast<char>(udwTs >> 8),
            static_cast<char>(udwTs)};
    out += {'\x0C', '\x05', '\x7A', '\x11'};
    out += payload;
}

// The packets at the densest step: each of the least payload its kind takes
// (a fragment of one byte, an access unit of one byte, a sample), 1 MiB of
// them in all.
constexpr unsigned kDensePackets = 1024 * 1024 / 20;

// The road's packets: packets of the payload, as a camera sends them
// (bTiny: of the least payload each).
inline std::string streamPackets(Payload payload, unsigned packets, bool bTiny = false)
{
    std::string out;
    const uint8_t byType = payloadType(payload);
    uint32_t udwTs = 0;
    for (unsigned i = 0; i < packets; ++i) {
        const uint16_t usSeq = static_cast<uint16_t>(i);
        switch (payload) {
        case Payload::H264Fragments:
        case Payload::H265Fragments: {
            // Fragment i % 4 of a frame: the first starts it, the last ends it.
            const unsigned part = i % 4;
            const bool bH264 = payload == Payload::H264Fragments;
            const uint8_t byEdge = static_cast<uint8_t>(part == 0 ? 0x80 : part == 3 ? 0x40 : 0);
            std::string unit = bH264 ? std::string{'\x7C', static_cast<char>(byEdge | 5)}
                                     : std::string{'\x62', '\x01', static_cast<char>(byEdge | 19)};
            unit += std::string(bTiny ? 1 : 1400, '\xA5');
            appendRtp(out, 0, byType, part == 3, usSeq, udwTs, unit);
            udwTs += part == 3 ? 3600 : 0;
            break;
        }
        case Payload::Aac: {
            // The AU headers' length in bits, one header: size << 3, index 0.
            const unsigned kUnit = bTiny ? 1 : 1000;
            std::string unit = {'\x00', '\x10', static_cast<char>((kUnit << 3) >> 8), static_cast<char>(kUnit << 3)};
            unit += std::string(kUnit, '\x21');
            appendRtp(out, 0, byType, true, usSeq, udwTs, unit);
            udwTs += 1024;
            break;
        }
        case Payload::AacEmptyUnits: {
            // 65,528 headers of one bit each, all saying 0 bytes, and no data.
            std::string unit = {'\xFF', '\xF8'};
            unit += std::string(65528 / 8, '\0');
            appendRtp(out, 0, byType, true, usSeq, udwTs, unit);
            udwTs += 1024;
            break;
        }
        case Payload::Pcma:
            appendRtp(out, 0, byType, true, usSeq, udwTs, std::string(bTiny ? 1 : 1000, '\xD5'));
            udwTs += 1000;
            break;
        }
    }
    return out;
}

// The next request head on a connection, the client's interleaved packets
// (its receiver reports) passed over; false when the connection ends. With
// bWait false, only what is already in pending is looked at.
inline bool nextRtspHead(int iConn, std::string &pending, std::string &head, bool bWait = true)
{
    char ab[4096];
    for (;;) {
        while (pending.size() >= 4 && pending[0] == '$') {
            const size_t len = 4 + ((static_cast<size_t>(static_cast<uint8_t>(pending[2])) << 8) |
                                    static_cast<uint8_t>(pending[3]));
            if (pending.size() < len) {
                break;
            }
            pending.erase(0, len);
        }
        const size_t end = pending.empty() || pending[0] == '$' ? std::string::npos : pending.find("\r\n\r\n");
        if (end != std::string::npos) {
            head = pending.substr(0, end + 2);
            pending.erase(0, end + 4);
            return true;
        }
        if (!bWait) {
            return false;
        }
        const ssize_t n = recv(iConn, ab, sizeof(ab), 0);
        if (n <= 0) {
            return false;
        }
        pending.append(ab, static_cast<size_t>(n));
    }
}

// What a camera's RTSP server does for one stream kind at a time: OPTIONS,
// DESCRIBE, SETUP (interleaved, or a back channel over UDP), PLAY, which
// sends the road's packets and then the marker until the next request,
// GET_PARAMETER and TEARDOWN.
class ScriptedStreamServer {
public:
    ScriptedStreamServer() = default;
    ScriptedStreamServer(const ScriptedStreamServer &) = delete;
    ScriptedStreamServer &operator=(const ScriptedStreamServer &) = delete;
    ~ScriptedStreamServer()
    {
        m_bStop = true;
    }

    uint16_t port() const { return m_listener.port(); }
    // The next PLAY sends this, then the marker (or with bEnd, a BYE of
    // each track); the bytes the last PLAY sent of its road.
    uint64_t set(Payload payload, unsigned scale, unsigned packets, bool bEnd, unsigned sections)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool bDense = scale == kDense;
        m_packets = streamPackets(payload, bDense ? (payload == Payload::AacEmptyUnits ? 100 : kDensePackets)
                                                  : packets * scale,
                                  bDense);
        m_sdp = streamSdp(payload);
        // Streams of a kind no reader takes, after the ones it takes; at
        // the densest step as many bare ones as the 64 KiB of a description hold.
        for (unsigned i = 0; i < sections * scale; ++i) {
            m_sdp += "m=application 0 RTP/AVP 107\r\na=rtpmap:107 vnd.onvif.metadata/90000\r\na=control:trackID=" +
                     std::to_string(10 + i) + "\r\na=x-description:" + std::string(64, 'd') + "\r\n";
        }
        while (bDense && sections != 0 && m_sdp.size() < 65000) {
            m_sdp += "m=application 0 RTP/AVP 107\r\n";
        }
        m_bEnd = bEnd;
        return m_ullSent.exchange(0);
    }

    // The description and the packets set last, as DESCRIBE and PLAY send
    // them, to the port on 127.0.0.1; the bytes sent, 0 when not all went.
    uint64_t sendTo(uint16_t uwPort)
    {
        std::string sdp;
        std::string packets;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            sdp = m_sdp;
            packets = m_packets;
        }
        const int iConn = korval_test::loopbackSocket(SOCK_STREAM);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(uwPort);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool bSent = connect(iConn, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0 &&
                           sendAll(iConn, sdp) && sendAll(iConn, packets);
        close(iConn);
        return bSent ? sdp.size() + packets.size() : 0;
    }

private:
    void serve(int iListen)
    {
        for (;;) {
            const int iConn = accept(iListen, nullptr, nullptr);
            if (iConn < 0) {
                break;
            }
            std::thread([this, iConn] { connection(iConn); }).detach();
        }
    }

    void connection(int iConn)
    {
        korval_test::giveUpAfter(iConn, 30);
        std::string pending;
        std::string head;
        while (!m_bStop && nextRtspHead(iConn, pending, head)) {
            const std::string method = head.substr(0, head.find(' '));
            std::string answer = "RTSP/1.0 200 OK\r\nCSeq: " + korval_test::headerOf(head, "CSeq") + "\r\n";
            std::string body;
            bool bPlay = false;
            if (method == "OPTIONS") {
                answer += "Public: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN, GET_PARAMETER\r\n";
            } else if (method == "DESCRIBE") {
                std::lock_guard<std::mutex> lock(m_mutex);
                const std::string uri = head.substr(9, head.find(' ', 9) - 9);
                answer += "Content-Base: " + uri + "/\r\nContent-Type: application/sdp\r\n";
                body = m_sdp;
                m_ullSent += body.size();
            } else if (method == "SETUP") {
                const std::string transport = korval_test::headerOf(head, "Transport");
                answer += "Session: 7E11;timeout=60\r\nTransport: " + transport +
                          (transport.find("interleaved") == std::string::npos ? ";server_port=40000-40001" : "") +
                          "\r\n";
            } else if (method == "PLAY") {
                answer += "Session: 7E11\r\nRange: npt=0.000-\r\n";
                bPlay = head.find("backchannel") == std::string::npos;
            } else if (method != "GET_PARAMETER" && method != "TEARDOWN") {
                answer = "RTSP/1.0 405 Method Not Allowed\r\nCSeq: " + korval_test::headerOf(head, "CSeq") + "\r\n";
            }
            answer += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
            if (!sendAll(iConn, answer) || method == "TEARDOWN") {
                break;
            }
            if (bPlay && !play(iConn, pending)) {
                break;
            }
        }
        close(iConn);
    }

    // The road's packets, then the marker every 2 ms until a request comes,
    // or the end of both tracks.
    bool play(int iConn, std::string &pending)
    {
        std::string packets;
        bool bEnd = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            packets = m_packets;
            bEnd = m_bEnd;
        }
        if (!sendAll(iConn, packets)) {
            return false;
        }
        m_ullSent += packets.size();
        if (bEnd) {
            std::string bye;
            for (const char byChannel : {'\x01', '\x03'}) {
                bye += {'$', byChannel, '\0', '\x08', '\x81', '\xCB', '\0', '\x01', '\x0C', '\x05', '\x7A', '\x11'};
            }
            return sendAll(iConn, bye);
        }
        std::string head;
        char ab[4096];
        for (uint16_t usSeq = 0; !m_bStop; ++usSeq) {
            std::string marker;
            appendRtp(marker, 2, 0, true, usSeq, 160u * usSeq, std::string(160, '\xFF'));
            if (!sendAll(iConn, marker)) {
                return false;
            }
            pollfd pfd{iConn, POLLIN, 0};
            if (poll(&pfd, 1, 2) == 1) {
                const ssize_t n = recv(iConn, ab, sizeof(ab), 0);
                if (n <= 0) {
                    return false;
                }
                pending.append(ab, static_cast<size_t>(n));
                std::string copy = pending;
                if (nextRtspHead(iConn, copy, head, false)) {
                    return true;  // the request is read again from pending
                }
            }
        }
        return false;
    }

    static bool sendAll(int iConn, const std::string &bytes)
    {
        size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t n = send(iConn, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            at += static_cast<size_t>(n);
        }
        return true;
    }

    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::string m_packets;
    std::string m_sdp = streamSdp(Payload::Pcma);
    bool m_bEnd = false;
    std::atomic<uint64_t> m_ullSent{0};
    korval_test::ServingListener m_listener{16, [this](int iListen) { serve(iListen); }};
};

// The device that gives the stream's address, and the stream server.
class StreamingDevice {
public:
    StreamingDevice() { m_device.setCredentials(kStreamUser, kStreamPassword); }
    bool start()
    {
        if (!m_server.start() || m_rtsp.port() == 0) {
            return false;
        }
        devsim::installStreamUrl(m_device, url());
        devsim::installRecordUrl(m_device, url());
        m_device.answer("GET", "/OVRA/V1.0/Channels/*/Media/Talk", "{\"URL\":\"" + url() + "\"}");
        return true;
    }
    uint16_t port() const { return m_server.port(); }
    std::string url() const { return "rtsp://127.0.0.1:" + std::to_string(m_rtsp.port()) + "/live"; }
    ScriptedStreamServer &rtsp() { return m_rtsp; }

private:
    devsim::Server m_server;
    devsim::OvraDevice m_device{m_server};
    ScriptedStreamServer m_rtsp;
};

// The play data callback: waits for the first marker frame.
struct MarkerWait {
    std::mutex mutex;
    std::condition_variable cv;
    bool bSeen = false;

    void reset()
    {
        std::lock_guard<std::mutex> lock(mutex);
        bSeen = false;
    }
    bool wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::duration<double>(kMarkerDeadline), [&] { return bSeen; });
    }
};

inline void KORVAL_STDCALL onStreamBlock(LPVOID, UINT32, const UCHAR *pBuffer, UINT32 udwSize, LPVOID lpUser)
{
    REZuvaze_BlockHeader header;
    if (pBuffer == nullptr || udwSize < sizeof(header)) {
        return;
    }
    std::memcpy(&header, pBuffer, sizeof(header));
    if (header.byType == REZUVAZE_BLOCK_FRAME && header.byStream == 1) {
        MarkerWait *pWait = static_cast<MarkerWait *>(lpUser);
        std::lock_guard<std::mutex> lock(pWait->mutex);
        pWait->bSeen = true;
        pWait->cv.notify_all();
    }
}

// Whether a download's stream ended (its server sent all) within the deadline.
inline bool downloadEnded(LPVOID lpLoad)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kMarkerDeadline);
    while (!bench::streamEnded(lpLoad)) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct StreamSession {
    bench::ScratchDir dir{"cost_size"};  // the downloads' files
    std::unique_ptr<PeerProcess> device;
    PlainReader reader;  // what the streams are weighed against
    LPVOID lpUserID = nullptr;
    std::string strUrl;
    MarkerWait marker;
};

// The exports that open a stream of the device, each with its stop.
enum class Opening {
    RealPlay,
    RealPlayV30,
    RealPlayByUrl,
    FastRealPlayByUrl,
    FastRealPlayByUrlV30,
    PlayBackByUrl,
    FastPlayBackByUrl,
    PlayBackByTime,
    PlayBackByTimeV30,
    PlayBackByName,
    PlayBackSmartRecord,
    InputVoice,
    InputVoiceV30,
    VoiceCom,
    DownloadByTime,  // a download into a file: the stream ends, and so does the download
    DownloadByUrl,
    DownloadByName,
    DCPlaybackToWin,
};

inline bool downloads(Opening opening)
{
    return opening == Opening::DownloadByTime || opening == Opening::DownloadByUrl ||
           opening == Opening::DownloadByName;
}

struct StreamRow {
    const char *pszName;
    Payload payload;
    Opening opening;
    unsigned packets;       // packets at the smallest size
    unsigned sections = 0;  // streams of a kind no reader takes, described at the smallest size (a
                            // description is 64 KiB at most)
};

inline const char *exportOf(Opening opening)
{
    switch (opening) {
    case Opening::RealPlay:
        return "KORVAL_RealPlay";
    case Opening::RealPlayV30:
        return "KORVAL_RealPlay_V30";
    case Opening::RealPlayByUrl:
        return "KORVAL_RealPlayByUrl";
    case Opening::FastRealPlayByUrl:
        return "KORVAL_FastRealPlayByUrl";
    case Opening::FastRealPlayByUrlV30:
        return "KORVAL_FastRealPlayByUrl_V30";
    case Opening::PlayBackByUrl:
        return "KORVAL_PlayBackByUrl";
    case Opening::FastPlayBackByUrl:
        return "KORVAL_FastPlayBackByUrl";
    case Opening::PlayBackByTime:
        return "KORVAL_PlayBackByTime";
    case Opening::PlayBackByTimeV30:
        return "KORVAL_PlayBackByTime_V30";
    case Opening::PlayBackByName:
        return "KORVAL_PlayBackByName";
    case Opening::PlayBackSmartRecord:
        return "KORVAL_PlayBackSmartRecord";
    case Opening::InputVoice:
        return "KORVAL_StartInputVoiceSrv";
    case Opening::InputVoiceV30:
        return "KORVAL_StartInputVoiceSrv_V30";
    case Opening::VoiceCom:
        return "KORVAL_StartVoiceCom";
    case Opening::DownloadByTime:
        return "KORVAL_GetFileByTime";
    case Opening::DownloadByUrl:
        return "KORVAL_GetFileByURL";
    case Opening::DownloadByName:
        return "KORVAL_GetFileByName";
    case Opening::DCPlaybackToWin:
        return "KORVAL_TransDCPlayBackToWin";
    }
    return "";
}

// The rows: every payload the reader takes, through live view and voice
// input (which decodes what it receives); then each other export that
// opens a stream, with one payload.
constexpr StreamRow kStreamRows[] = {
    {"live view: H.264 FU-A fragments", Payload::H264Fragments, Opening::RealPlay, 40},
    {"live view: H.265 fragmentation units", Payload::H265Fragments, Opening::RealPlay, 40},
    {"live view: AAC", Payload::Aac, Opening::RealPlay, 40},
    {"live view: AAC of empty units (sizelength=1)", Payload::AacEmptyUnits, Opening::RealPlay, 1},
    {"live view: G.711 A-law", Payload::Pcma, Opening::RealPlay, 40},
    {"live view: a description of many streams", Payload::Pcma, Opening::RealPlay, 1, 3},
    {"voice input: a description of many streams", Payload::Pcma, Opening::InputVoiceV30, 1, 3},
    {"voice input: AAC", Payload::Aac, Opening::InputVoiceV30, 40},
    {"voice input: AAC of empty units (sizelength=1)", Payload::AacEmptyUnits, Opening::InputVoiceV30, 1},
    {"voice input: G.711 A-law", Payload::Pcma, Opening::InputVoiceV30, 40},
    {"live view V30: H.264", Payload::H264Fragments, Opening::RealPlayV30, 40},
    {"live view of an address: H.264", Payload::H264Fragments, Opening::RealPlayByUrl, 40},
    {"fast live view of an address: H.264", Payload::H264Fragments, Opening::FastRealPlayByUrl, 40},
    {"fast live view of an address V30: H.264", Payload::H264Fragments, Opening::FastRealPlayByUrlV30, 40},
    {"playback of an address: H.264", Payload::H264Fragments, Opening::PlayBackByUrl, 40},
    {"fast playback of an address: H.264", Payload::H264Fragments, Opening::FastPlayBackByUrl, 40},
    {"playback by time: H.264", Payload::H264Fragments, Opening::PlayBackByTime, 40},
    {"playback by time V30: H.264", Payload::H264Fragments, Opening::PlayBackByTimeV30, 40},
    {"playback by name: H.264", Payload::H264Fragments, Opening::PlayBackByName, 40},
    {"smart record playback: H.264", Payload::H264Fragments, Opening::PlayBackSmartRecord, 40},
    {"voice input of the device's address: G.711", Payload::Pcma, Opening::InputVoice, 40},
    {"voice talk: G.711", Payload::Pcma, Opening::VoiceCom, 40},
    {"download by time: H.264", Payload::H264Fragments, Opening::DownloadByTime, 40},
    {"download of an address: H.264", Payload::H264Fragments, Opening::DownloadByUrl, 40},
    {"download by name: H.264", Payload::H264Fragments, Opening::DownloadByName, 40},
    {"playback to a window: H.264", Payload::H264Fragments, Opening::DCPlaybackToWin, 40},
};

// The stream opened by the row's export, with the play data callback on it
// (set afterwards where the export takes none); null when it did not open.
inline LPVOID openStream(Opening opening, LPVOID lpUserID, const std::string &url, MarkerWait &marker,
                         const std::string &file)
{
    PreviewInfo stPreview{};
    stPreview.dwChannelID = 1;
    stPreview.dwLinkMode = 1;  // TCP: the relay's own reader
    stPreview.dwStreamMode = 2;
    PlayBackCond stCond{};
    stCond.dwChannelID = 1;
    stCond.tBeginTime = 1700000000;
    stCond.tEndTime = stCond.tBeginTime + 3600;
    stCond.dwLinkMode = 1;
    stCond.dwPlaySpeed = 9;  // normal
    const StreamDataCBInfo stCallbacks = {0, 1, nullptr, nullptr, nullptr};
    InputVoiceSrvInfo stVoice = {1, 0};
    LPVOID lpPlay = nullptr;
    switch (opening) {
    case Opening::RealPlay:
        return KORVAL_RealPlay(lpUserID, &stPreview, onStreamBlock, &marker);
    case Opening::RealPlayByUrl:
        return KORVAL_RealPlayByUrl(lpUserID, url.c_str(), &stPreview, onStreamBlock, &marker);
    case Opening::FastRealPlayByUrl:
        return KORVAL_FastRealPlayByUrl(lpUserID, url.c_str(), &stPreview, onStreamBlock, &marker);
    case Opening::FastRealPlayByUrlV30:
        return KORVAL_FastRealPlayByUrl_V30(lpUserID, url.c_str(), nullptr, nullptr, &stPreview, onStreamBlock,
                                            &marker);
    case Opening::RealPlayV30:
        lpPlay = KORVAL_RealPlay_V30(lpUserID, &stPreview, &stCallbacks);
        break;
    case Opening::PlayBackByUrl:
        lpPlay = KORVAL_PlayBackByUrl(lpUserID, url.c_str(), &stCond);
        break;
    case Opening::FastPlayBackByUrl:
        lpPlay = KORVAL_FastPlayBackByUrl(lpUserID, url.c_str(), &stCond);
        break;
    case Opening::PlayBackByTime:
        lpPlay = KORVAL_PlayBackByTime(lpUserID, &stCond);
        break;
    case Opening::PlayBackByTimeV30:
        lpPlay = KORVAL_PlayBackByTime_V30(lpUserID, &stCond, &stCallbacks);
        break;
    case Opening::PlayBackByName:
    case Opening::DownloadByName: {
        PlayBackNameInfo stName{};
        std::snprintf(stName.szName, sizeof(stName.szName), "%s", "1_0_1700000000_1700003600");
        stName.tBeginTime = stCond.tBeginTime;
        stName.tEndTime = stCond.tEndTime;
        stName.dwLinkMode = 1;
        if (opening == Opening::DownloadByName) {
            return KORVAL_GetFileByName(lpUserID, &stName, file.c_str(), 0);
        }
        lpPlay = KORVAL_PlayBackByName(lpUserID, &stName);
        break;
    }
    case Opening::DownloadByTime:
        return KORVAL_GetFileByTime(lpUserID, &stCond, file.c_str(), 0);
    case Opening::DCPlaybackToWin: {
        DCPlaybackCond stDC{};
        stDC.dwChannelID = 1;
        stDC.udwSessionID = 7;
        stDC.tBeginTime = stCond.tBeginTime;
        stDC.tEndTime = stCond.tEndTime;
        stDC.dwStreamProtocol = 1;
        lpPlay = KORVAL_TransDCPlayBackToWin(lpUserID, &stDC);
        break;
    }
    case Opening::DownloadByUrl:
        return KORVAL_GetFileByURL(lpUserID, url.c_str(), &stCond, file.c_str(), 0);
    case Opening::PlayBackSmartRecord:
        lpPlay = KORVAL_PlayBackSmartRecord(lpUserID, &stCond);
        break;
    case Opening::InputVoice:
        lpPlay = KORVAL_StartInputVoiceSrv(lpUserID, 1);
        break;
    case Opening::InputVoiceV30:
        lpPlay = KORVAL_StartInputVoiceSrv_V30(lpUserID, url.c_str(), &stVoice);
        break;
    case Opening::VoiceCom:
        lpPlay = KORVAL_StartVoiceCom(lpUserID, 1, nullptr, nullptr);
        break;
    }
    if (lpPlay != nullptr && !KORVAL_SetPlayDataCallBack(lpPlay, onStreamBlock, 0, &marker)) {
        KORVAL_StopPlayBack(lpPlay);
        return nullptr;
    }
    return lpPlay;
}

inline void stopStream(Opening opening, LPVOID lpPlay)
{
    switch (opening) {
    case Opening::InputVoice:
    case Opening::InputVoiceV30:
        (void)KORVAL_StopInputVoiceSrv(lpPlay);
        break;
    case Opening::VoiceCom:
        (void)KORVAL_StopVoiceCom(lpPlay);
        break;
    case Opening::DownloadByTime:
    case Opening::DownloadByUrl:
    case Opening::DownloadByName:
        (void)KORVAL_StopGetFile(lpPlay);
        break;
    case Opening::RealPlay:
    case Opening::RealPlayV30:
    case Opening::RealPlayByUrl:
    case Opening::FastRealPlayByUrl:
    case Opening::FastRealPlayByUrlV30:
        (void)KORVAL_StopRealPlay(lpPlay);
        break;
    default:
        (void)KORVAL_StopPlayBack(lpPlay);
        break;
    }
}

inline std::vector<Road> streamRoads()
{
    auto s = std::make_shared<StreamSession>();
    s->device = std::make_unique<PeerProcess>([]() -> PeerHandler {
        auto device = std::make_shared<StreamingDevice>();
        const bool bStarted = device->start();
        return [device, bStarted](const Command &c) {
            if (c.udwAction == kSetStream) {
                const StreamRow &row = kStreamRows[c.udwArg];
                return Answer{0, device->rtsp().set(row.payload, c.udwScale, row.packets, downloads(row.opening), row.sections)};
            }
            if (c.udwAction == kStreamToReader) {
                const uint64_t ullSent = device->rtsp().sendTo(static_cast<uint16_t>(c.udwScale));
                return Answer{ullSent != 0 ? 1u : 0u, ullSent};
            }
            // Both ports in one word: the device's low, the stream server's high.
            return Answer{bStarted ? device->port() | (static_cast<uint32_t>(device->rtsp().port()) << 16) : 0u, 0};
        };
    });
    const uint32_t udwPorts = s->device->ask({kHello, 0, 0}).udwValue;
    s->strUrl = "rtsp://127.0.0.1:" + std::to_string(udwPorts >> 16) + "/live";
    if (udwPorts == 0 || KORVAL_Init() != TRUE || !KORVAL_SetConnectTime(3600, 3)) {
        return {};
    }
    DeviceLoginRecord stRecord =
        korval_test::ovraLoginRecord(static_cast<uint16_t>(udwPorts & 0xFFFF), kStreamUser, kStreamPassword);
    LoginLockInfo stLock{};
    s->lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
    if (s->lpUserID == nullptr) {
        std::printf("stream: no session (%u)\n", KORVAL_GetLastError());
        return {};
    }
    std::vector<Road> roads;
    for (uint32_t i = 0; i < sizeof(kStreamRows) / sizeof(kStreamRows[0]); ++i) {
        const StreamRow &row = kStreamRows[i];
        Road road;
        road.name = row.pszName;
        road.exports = {exportOf(row.opening)};
        road.prepare = [s, i](unsigned scale) { (void)s->device->ask({kSetStream, scale, i}); };
        // The stream the road's step was sent, to the plain reader.
        road.reference = [s](unsigned) {
            Reading reading;
            reading.udwRecv = kRtspRecv;
            return s->reader.read(reading, [&] { return s->device->ask({kStreamToReader, s->reader.port(), 0}); });
        };
        road.drive = [s, i, row](unsigned scale) {
            s->marker.reset();
            LPVOID lpPlay = openStream(row.opening, s->lpUserID, s->strUrl, s->marker, s->dir.path() + "/download");
            Reach r;
            r.udwCount = scale == kDense ? kDensePackets : row.packets * scale;
            if (lpPlay == nullptr) {
                // 203: the session's kind has no such stream, and the device was sent nothing.
                r.bReached = KORVAL_GetLastError() != 203;
                r.pszFailure = "the stream did not open";
                return r;
            }
            // A download ends with its stream.
            const bool bMarked = downloads(row.opening) ? downloadEnded(lpPlay) : s->marker.wait();
            stopStream(row.opening, lpPlay);
            r.ullBytes = s->device->ask({kSetStream, scale, i}).ullBytes;
            if (!bMarked) {
                r.pszFailure = "the stream's end never reached the callback";
            }
            return r;
        };
        roads.push_back(std::move(road));
    }
    return roads;
}

}  // namespace cost
