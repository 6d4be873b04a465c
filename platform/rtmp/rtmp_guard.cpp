#include "platform/rtmp/rtmp_guard.h"

#include <algorithm>
#include <cstring>

namespace kv_rtmp {

namespace {

constexpr uint8_t kSetChunkSize = 1;
constexpr uint32_t kExtendedTime = 0xFFFFFF;

// The message types FFmpeg's client parses as AMF0: data and commands.
bool isCommand(uint8_t byType)
{
    return byType == 18 || byType == 20;
}

uint32_t be24(const uint8_t *p)
{
    return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

}  // namespace

size_t RtmpGuard::refuse(Refusal why, size_t udwPassed)
{
    m_refusal = why;
    return udwPassed;
}

size_t RtmpGuard::pass(const uint8_t *pData, size_t len)
{
    if (m_refusal != Refusal::None) {
        return 0;
    }
    static const uint32_t kHeaderSize[4] = {11, 7, 3, 0};
    size_t i = 0;
    while (i < len) {
        switch (m_state) {
        case State::Handshake:
        case State::Payload: {
            const uint32_t n = static_cast<uint32_t>(
                std::min<size_t>(len - i, m_state == State::Handshake ? m_udwNeed : m_udwChunkLeft));
            if (m_state == State::Handshake) {
                m_udwNeed -= n;
                i += n;
                if (m_udwNeed == 0) {
                    m_state = State::Basic;
                }
                break;
            }
            ChunkStream &cs = m_streams[m_udwChannel];
            for (uint32_t k = 0; k < n && cs.udwOffset + k < sizeof(cs.abHead); ++k) {
                cs.abHead[cs.udwOffset + k] = pData[i + k];
            }
            cs.udwOffset += n;
            m_udwChunkLeft -= n;
            i += n;
            if (m_udwChunkLeft == 0) {
                m_state = State::Basic;
                if (cs.udwOffset == cs.udwSize) {
                    messageDone(cs);
                    if (m_refusal != Refusal::None) {
                        return i - 1;
                    }
                }
            }
            break;
        }
        case State::Basic: {
            const uint8_t by = pData[i];
            m_byFormat = static_cast<uint8_t>(by >> 6);
            m_udwChannel = by & 0x3F;
            m_udwHave = 0;
            if (m_udwChannel < 2) {
                m_state = State::BasicMore;
                m_udwNeed = m_udwChannel + 1;  // one byte, or two (little-endian)
            } else {
                m_state = State::Header;
                m_udwNeed = kHeaderSize[m_byFormat];
            }
            ++i;
            break;
        }
        case State::BasicMore:
        case State::Header:
        case State::Extended:
            m_abPart[m_udwHave++] = pData[i];
            if (m_udwHave < m_udwNeed) {
                ++i;
                break;
            }
            if (m_state == State::BasicMore) {
                m_udwChannel = 64u + m_abPart[0] + (m_udwNeed == 2 ? static_cast<uint32_t>(m_abPart[1]) << 8 : 0u);
                m_state = State::Header;
                m_udwNeed = kHeaderSize[m_byFormat];
                m_udwHave = 0;
                ++i;
                break;
            }
            if (!headerDone()) {
                return refuse(m_refusal, i);
            }
            ++i;
            break;
        }
        // A header with nothing left to read (format 3 without an
        // extended time) is complete on its basic byte alone.
        if (m_state == State::Header && m_udwNeed == 0 && !headerDone()) {
            return refuse(m_refusal, i - 1);
        }
    }
    return len;
}

bool RtmpGuard::headerDone()
{
    if (m_udwChannel >= m_streams.size()) {
        m_streams.resize(m_udwChannel + 1);
    }
    ChunkStream &cs = m_streams[m_udwChannel];
    if (m_state == State::Header) {
        m_udwTsField = m_byFormat == 3 ? cs.udwTsField : be24(m_abPart);
        if (m_udwTsField == kExtendedTime) {
            m_state = State::Extended;
            m_udwNeed = 4;
            m_udwHave = 0;
            return true;
        }
    }
    uint32_t udwSize = cs.udwSize;
    uint8_t byType = cs.byType;
    if (m_byFormat <= 1) {
        udwSize = be24(m_abPart + 3);
        byType = m_abPart[6];
    }
    if (cs.bUnfinished) {
        // FFmpeg's client ends on a message whose size changes midway, and
        // hands the message on with the type of the header before this one.
        if (udwSize != cs.udwSize) {
            m_refusal = Refusal::Broken;
            return false;
        }
        cs.byMessageType = cs.byType;
    } else {
        // The client holds the whole declared size from the first chunk on.
        if (m_ullUnfinished + udwSize > kMaxUnfinishedBytes) {
            m_refusal = Refusal::Unfinished;
            return false;
        }
        cs.byMessageType = byType;
        cs.bUnfinished = true;
        cs.udwOffset = 0;
        cs.udwTsField = m_udwTsField;
        m_ullUnfinished += udwSize;
    }
    if (isCommand(cs.byMessageType) && udwSize > kMaxCommandBytes) {
        m_refusal = Refusal::Command;
        return false;
    }
    cs.byType = byType;
    cs.udwSize = udwSize;
    m_udwChunkLeft = std::min(udwSize - cs.udwOffset, m_udwChunkSize);
    m_state = State::Payload;
    if (m_udwChunkLeft == 0) {
        m_state = State::Basic;
        messageDone(cs);
    }
    return m_refusal == Refusal::None;
}

void RtmpGuard::messageDone(ChunkStream &cs)
{
    m_ullUnfinished -= cs.udwSize;
    cs.bUnfinished = false;
    if (cs.byMessageType != kSetChunkSize) {
        return;
    }
    // The client reads the next chunks at the new size; it ends on a size
    // that is short or not positive.
    const int32_t iSize = static_cast<int32_t>((static_cast<uint32_t>(cs.abHead[0]) << 24) |
                                               (static_cast<uint32_t>(cs.abHead[1]) << 16) |
                                               (static_cast<uint32_t>(cs.abHead[2]) << 8) | cs.abHead[3]);
    if (cs.udwSize < 4 || iSize <= 0) {
        m_refusal = Refusal::Broken;
        return;
    }
    m_udwChunkSize = static_cast<uint32_t>(iSize);
}

}  // namespace kv_rtmp
