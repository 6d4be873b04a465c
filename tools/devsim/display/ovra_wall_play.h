// What a devsim::OvraDevice does as a wall controller when a pane is told to
// play: live view and playback tasks on the display resources (numbered
// from 1), their control and stop, and the older "Manage" pane requests
// (their replay sessions numbered from 1).
//
// A source that carries a PIN must name the device's current key and
// decrypt with it: a stale key is refused with 60068. A passive live source
// ("tcp://host:port/" or "udp://host:port/", sent for decoding mode 1)
// makes the decoder listen on 127.0.0.1 and that port, on a socket reserved
// beforehand with decoderPort() or one it opens itself, and keep what
// arrives: the TCP byte stream as sent, or each datagram. Stopping the task
// stops nothing on the socket, so that a test can see the client close its
// end. Internal to devsim: OvraDevice serialises the request handlers; the
// decoder's own state has a lock of its own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"
#include "system/ovra_accounts.h"

namespace devsim {

// A task the device started on a pane.
struct OvraPaneTask {
    uint32_t taskNo = 0;
    std::string kind;  // "Live" or "Playback"
    uint32_t wall = 0, window = 0, pane = 0;
    std::string loginName;  // as sent
    std::string pin;        // decrypted
    std::string url;        // as sent
    bool stopped = false;
};

class OvraWallPlay {
public:
    using Crypto = OvraAccounts::Crypto;
    static constexpr int kBadBody = 1;
    static constexpr int kBadCipher = 2;
    static constexpr int kNoSuchTask = 60202;
    static constexpr int kKeyChanged = 60068;

    explicit OvraWallPlay(Crypto crypto);
    ~OvraWallPlay();

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    std::vector<OvraPaneTask> tasks() const;
    // Every start answers this task number from now on (0: numbered again).
    void setTaskNo(uint32_t taskNo) { m_fixedTaskNo = taskNo; }
    // Passive sources open no decoder socket while switched off.
    void setDecoderListens(bool listens) { m_decoderListens = listens; }
    uint16_t decoderPort(bool udp);
    // What the decoder of a task received: the stream once it holds at least
    // atLeast bytes, or the datagrams once it holds atLeast of them, waiting
    // up to five seconds; whatever it holds after that.
    std::string decoderStream(uint32_t taskNo, size_t atLeast);
    std::vector<std::string> decoderDatagrams(uint32_t taskNo, size_t atLeast);
    // True once the client closed its end of the task's TCP connection
    // (waiting up to five seconds); the number of connections it accepted.
    bool decoderPeerClosed(uint32_t taskNo);
    uint32_t decoderConnections(uint32_t taskNo);

    class Decoder;

private:
    Reply startTask(const Request &request, const std::string &kind, const std::vector<std::string> &ids);
    Reply stopTask(const Request &request, const std::string &kind);
    Reply manage(const Request &request, const std::vector<std::string> &ids, const std::string &action);
    std::shared_ptr<Decoder> decoderOf(uint32_t taskNo);

    Crypto m_crypto;
    uint32_t m_nextTaskNo = 1;
    uint32_t m_fixedTaskNo = 0;
    uint32_t m_nextSession = 1;
    bool m_decoderListens = true;
    std::vector<OvraPaneTask> m_tasks;
    std::map<uint16_t, std::shared_ptr<Decoder>> m_reserved;  // port -> decoder not yet given a task
    std::map<uint32_t, std::shared_ptr<Decoder>> m_decoders;  // task number -> its decoder
    mutable std::mutex m_decoderMutex;                        // guards m_decoders and m_reserved
};

}  // namespace devsim
