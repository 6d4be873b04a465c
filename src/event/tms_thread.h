// The TMS server: TMS devices hold a TCP connection to it and send frames
// (src/onvif/xmlParse.h). A few serving loops read all the connections, cut
// what arrives into frames, hand each frame to the installed message handler
// and send back the acknowledgement the handler wrote. The handler queues
// what the frame carries on the TMS report thread, which calls the
// application.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"
#include "src/net/TCPSocket.h"
#include "src/event/report_thread.h"
#include "src/onvif/xmlParse.h"

namespace ns_Velkit {

// The sender's dotted address, the connection, one whole frame, and the
// acknowledgement buffer (kTmsAckSize bytes) with its length (0: nothing to
// send) for the handler to fill.
using TmsMessageHandler = void (*)(const char *pszIP, int sock, const uint8_t *pData, uint32_t udwLen,
                                   uint8_t *pAck, uint32_t *pudwAckLen);

// Cuts the bytes of one connection into frames: a sync word, a length L
// that the held bytes are checked against before it is used, and the
// trailer where L puts it. Bytes that cannot start a frame are dropped up to
// the next sync word. What the frames handed out took is dropped from the
// front without moving what is held, and the held bytes move only once the
// bytes dropped before them outweigh them or the room is used up: a byte
// is moved a bounded number of times whatever the cuts.
class CTmsFrameReader {
public:
    // The largest frame taken; a longer one cannot be held.
    static constexpr uint32_t kMaxFrame = 3 * 1024 * 1024;

    CTmsFrameReader() = default;
    CTmsFrameReader(const CTmsFrameReader &) = delete;
    CTmsFrameReader &operator=(const CTmsFrameReader &) = delete;

    // false, taking nothing, when the room for the bytes cannot be had.
    bool append(const uint8_t *pData, size_t udwLen);
    // The next complete frame, valid until the next call; false when more
    // bytes are needed.
    bool next(const uint8_t *&pFrame, uint32_t &udwLen);
    size_t held() const { return m_udwEnd - m_udwStart; }
    // The room taken, held or not (a growing frame takes twice what it
    // holds at most, never much more than the largest frame).
    size_t capacity() const { return m_udwCapacity; }
    // Bytes dropped since the last call.
    size_t takeDropped();
    // Gives a room larger than a few heartbeats back while nothing is held,
    // so that a connection between large frames holds none.
    void shrinkIdle();

private:
    void drop(size_t udwBytes);

    std::unique_ptr<uint8_t[]> m_pBuffer;
    size_t m_udwCapacity = 0;
    size_t m_udwStart = 0;  // the first byte held
    size_t m_udwEnd = 0;    // after the last
    size_t m_udwDropped = 0;
};

class CTmsLoop;

// The accept thread hands each connection to one of kServingLoops loops,
// each a thread that reads all its connections at once over non-blocking
// sockets, cuts what arrives into frames, hands each frame to the handler
// and sends the acknowledgements back: a connection costs no thread (nor
// the memory a thread takes) of its own. A frame is handled on the loop that
// read it; frames larger than a few heartbeats wait for room in the 4 MiB
// that all loops hand over at once, so that the parses of many large frames
// arriving together cost what one or two cost. What connections hold meanwhile
// is at most a frame each (kMaxConnections of them). A connection whose peer
// does not take its acknowledgements is not read further until it does.
class CTmsServerThread : public CTcpAcceptThread {
public:
    static constexpr uint32_t kFirstPort = 54000;
    static constexpr uint32_t kEndPort = 54999;  // exclusive
    // Connections served at once. A further one takes the place of the
    // connection that went longest without a whole frame.
    static constexpr uint32_t kMaxConnections = 128;
    // A connection that completes no frame for this long is closed, however
    // many bytes it sends (devices send heartbeats).
    static constexpr uint32_t kRecvTimeoutSec = 30;
    static constexpr uint32_t kServingLoops = 4;

    // The log texts of a server that binds a port set, or scans.
    explicit CTmsServerThread(bool bFixedPort);
    ~CTmsServerThread() override;
    // Bound (the set port and address, or the first free port from 54000)
    // before the thread starts; null when that or the start fails.
    static CTmsServerThread *create();
    // Ends the accept loop and every connection, and waits for them; a
    // frame being parsed meanwhile is abandoned.
    void shutdown();

    // Stays installed for the life of the process.
    static void setMessageCallBack(TmsMessageHandler pfnHandler);
    static TmsMessageHandler getMessageCallBack();
    // Raised while the server stops: a parse under way gives up.
    static const std::atomic<bool> &abandonFlag();

    // The bind settings of the next start: a port set is bound exactly; an
    // empty address is every local address. Restarting a running server is
    // the caller's (it releases and starts the singleton).
    static void setListenPort(uint32_t udwPort);
    static void setListenAddr(const char *pszAddr);
    // The port bound last (54000 before any), or the port set.
    static uint32_t getPort();
    // Connections served now, those being closed among them.
    static uint32_t connectionCount();
    // Back to scanning from 54000 on every local address (a test hook: the
    // shipped library has no body for it).
    static void resetListenSettingsForTesting();
    // The time a connection has for each frame, for connections started
    // from now on (a test hook; kRecvTimeoutSec otherwise).
    static void setFrameTimeoutForTesting(uint32_t udwMs);

protected:
    void onAccepted(int sock, const struct sockaddr_in &stPeer, const char *szPeer) override;

private:
    // To the loop with the fewest connections, or closed.
    void admitConnection(int sock, const char *szPeer);

    std::vector<std::unique_ptr<CTmsLoop>> m_vecLoops;

    // The bind settings, under their lock.
    static std::mutex s_lockSettings;
    static uint32_t s_udwPort;
    static bool s_bFixedPort;
    static std::string s_strAddr;
    static std::atomic<uint32_t> s_udwFrameTimeoutMs;
};

using TmsServer = CThreadSingleton<CTmsServerThread>;

// ---------------------------------------------------------------- report thread

enum class TmsKind : uint32_t { FaceSnapshot, HeatMap, CarPlate, VideoStrut, Count };

template <typename Info>
struct TmsReportRecord {
    void *lpUserID = nullptr;
    void *lpUserData = nullptr;
    KvCallback pfnCallBack = nullptr;
    Info stInfo = {};
};

// Four queues, one per kind; each pass delivers one record of every kind that
// has one, in the order of TmsKind, and frees its pictures and lists.
class CTmsReportThread : public CReportThread {
public:
    ~CTmsReportThread() override;
    static CTmsReportThread *create();
    void shutdown() { Stop(); }

    // The process-wide pair of a kind (a null callback switches it off).
    void setCallBack(TmsKind enKind, KvCallback pfnCallBack, void *pUserData);

    // Queues what the parse result holds of a kind, with the callback given
    // (per device) or else the kind's process-wide one; the user data given
    // with a handle, else the process-wide one. 0; -1 when there is no
    // callback (nothing queued). Pictures are copied; the structured lists
    // are taken over from the result.
    int32_t pushFaceSnapshotInfo(void *lpUserID, KvCallback pfnCallBack, const TmsInterfaceData &stData,
                                 void *lpUserData);
    int32_t pushHeatMapInfo(void *lpUserID, KvCallback pfnCallBack, const TmsInterfaceData &stData,
                            void *lpUserData);
    int32_t pushCarPlateInfo(void *lpUserID, KvCallback pfnCallBack, const TmsInterfaceData &stData,
                             void *lpUserData);
    int32_t pushStrutInfo(void *lpUserID, KvCallback pfnCallBack, TmsInterfaceData &stData, void *lpUserData);

    uint32_t getListSize(TmsKind enKind);

protected:
    bool deliverOne() override;

private:
    // The callback and user data a record is queued with; false when none.
    bool pairFor(TmsKind enKind, void *lpUserID, KvCallback pfnCallBack, void *lpUserData, KvCallback &pfnOut,
                 void *&pUserOut);

    std::mutex m_lockPairs;
    std::array<KvCallback, static_cast<size_t>(TmsKind::Count)> m_apfnCallBack = {};
    std::array<void *, static_cast<size_t>(TmsKind::Count)> m_apUserData = {};
    CReportQueue<TmsReportRecord<TmsFaceSnapshotInfo>> m_faceQueue{"TmsInterfaceMessCallBack_PF"};
    CReportQueue<TmsReportRecord<HeatMapInfo>> m_heatMapQueue{"TmsInterfaceMessCallBack_PF"};
    CReportQueue<TmsReportRecord<CarPlateInfo>> m_carPlateQueue{"TmsInterfaceMessCallBack_PF"};
    CReportQueue<TmsReportRecord<VideoStrutInfo>> m_strutQueue{"TmsInterfaceMessCallBack_PF"};
};

using TmsReport = CThreadSingleton<CTmsReportThread>;

// The server's handler: finds whose callbacks the frame goes to (the sending
// device's, or the process-wide ones), parses it, leaves the
// acknowledgement and queues what it carries.
void TmsInterfaceMessCallBack_PF(const char *pszIP, int sock, const uint8_t *pData, uint32_t udwLen, uint8_t *pAck,
                                 uint32_t *pudwAckLen);

}  // namespace ns_Velkit
