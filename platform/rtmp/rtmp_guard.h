// What a server sends an RTMP client, read as FFmpeg's RTMP client reads it
// (the handshake's 3,073 bytes, then chunks of the formats 0 to 3 with their
// extended times, the chunk size the server sets), so that the bytes can be
// held to bounds before they reach that client: it keeps the whole declared
// size of every message it has begun, on each chunk stream at once, and
// parses command and data messages by recursion, one call per level of
// nesting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv_rtmp {

// What the unfinished messages of one session may declare together: two
// messages of the largest size RTMP has (16 MiB - 1), or many ordinary ones.
constexpr uint32_t kMaxUnfinishedBytes = 32u << 20;
// The largest command or data message (AMF0) passed on. Its nesting is
// bounded by its size (four bytes a level at least), and the thread that
// parses it has the stack for that.
constexpr uint32_t kMaxCommandBytes = 512u << 10;

class RtmpGuard {
public:
    enum class Refusal { None, Unfinished, Command, Broken };

    // How many of the bytes, which come after those given before, may go
    // on to the client: all of them, or those before the header that is
    // refused (the session ends there; later calls pass nothing).
    size_t pass(const uint8_t *pData, size_t len);
    Refusal refusal() const { return m_refusal; }
    // The declared bytes of the messages begun and not finished.
    uint64_t unfinishedBytes() const { return m_ullUnfinished; }

private:
    struct ChunkStream {
        uint32_t udwSize = 0;     // of the last header
        uint8_t byType = 0;       // of the last header
        uint32_t udwTsField = 0;  // of the chunk that began the last message
        bool bUnfinished = false;
        uint8_t byMessageType = 0;  // of the message under way
        uint32_t udwOffset = 0;     // of its payload, taken so far
        uint8_t abHead[4] = {};     // its first payload bytes (a chunk size)
    };
    enum class State { Handshake, Basic, BasicMore, Header, Extended, Payload };

    // A whole chunk header (and its extended time, if any): false when refused.
    bool headerDone();
    void messageDone(ChunkStream &cs);
    size_t refuse(Refusal why, size_t udwPassed);

    State m_state = State::Handshake;
    uint32_t m_udwNeed = 3073;  // bytes still to come of the part being read
    uint8_t m_abPart[16] = {};
    uint32_t m_udwHave = 0;
    uint8_t m_byFormat = 0;
    uint32_t m_udwChannel = 0;
    uint32_t m_udwTsField = 0;
    uint32_t m_udwChunkLeft = 0;  // payload bytes of the chunk under way
    uint32_t m_udwChunkSize = 128;
    uint64_t m_ullUnfinished = 0;
    std::vector<ChunkStream> m_streams;
    Refusal m_refusal = Refusal::None;
};

}  // namespace kv_rtmp
