// The RTMP layer's guard reads a server's chunk stream byte for byte as
// FFmpeg's client does: a header it misread would put it out of step with
// the client, so each case ends with a header that must be refused exactly
// where it lies, after the bytes that lead up to it.
#include <gtest/gtest.h>

#include <string>

#include "platform/rtmp/rtmp_guard.h"

namespace {

using kv_rtmp::RtmpGuard;

std::string be(uint32_t udwValue, int iBytes)
{
    std::string strOut;
    for (int i = iBytes - 1; i >= 0; --i) {
        strOut += static_cast<char>((udwValue >> (8 * i)) & 0xFF);
    }
    return strOut;
}

// A chunk header of format 0 on a chunk stream below 64.
std::string head0(uint8_t byChannel, uint32_t udwTs, uint32_t udwSize, uint8_t byType)
{
    return std::string(1, static_cast<char>(byChannel)) + be(udwTs, 3) + be(udwSize, 3) +
           static_cast<char>(byType) + std::string("\x01\x00\x00\x00", 4);
}

const std::string kHandshake(3073, '\x03');
// A command past the bound on its size.
const std::string kTooLarge = head0(3, 0, kv_rtmp::kMaxCommandBytes + 1, 20);

struct Case {
    const char *pszName;
    std::string strLeadIn;  // passes whole
    std::string strRefused;  // a header: passes but for its last byte
    RtmpGuard::Refusal refusal;
};

TEST(RtmpGuard, ReadsTheChunkStreamAsTheClientDoes)
{
    const std::string strBody(300, 'v');
    const Case cases[] = {
        {"messages of 128-byte chunks", head0(4, 0, 300, 9) + strBody.substr(0, 128) + "\xC4" +
                                            strBody.substr(128, 128) + "\xC4" + strBody.substr(256),
         kTooLarge, RtmpGuard::Refusal::Command},
        // An extended time comes again on every chunk of format 3 of its message.
        {"extended times on type-3 chunks",
         head0(4, 0xFFFFFF, 300, 9) + be(0x1000000, 4) + strBody.substr(0, 128) + "\xC4" + be(0x1000000, 4) +
             strBody.substr(128, 128) + "\xC4" + be(0x1000000, 4) + strBody.substr(256),
         kTooLarge, RtmpGuard::Refusal::Command},
        {"a new chunk size, read from the message after it",
         head0(2, 0, 4, 1) + be(1000, 4) + head0(4, 0, 300, 9) + strBody, kTooLarge, RtmpGuard::Refusal::Command},
        // Chunk streams 64 + byte, and 64 + little-endian word; formats 1 to 3 reuse their fields.
        {"long chunk stream ids", std::string("\x00\xC8", 2) + be(0, 3) + be(10, 3) + "\x09" + be(1, 4) +
                                       std::string(10, 'a') + std::string("\x41\x10\x02", 3) + be(40, 3) +
                                       be(10, 3) + "\x09" + std::string(10, 'b') + std::string("\x80\xC8", 2) +
                                       be(40, 3) + std::string(10, 'c') + std::string("\xC1\x10\x02", 3) +
                                       std::string(10, 'd'),
         kTooLarge, RtmpGuard::Refusal::Command},
        // Two messages of the largest size fit the bound; a third does not.
        {"the bound on unfinished bytes",
         head0(2, 0, 4, 1) + be(100, 4) + head0(10, 0, 0xFFFFFF, 9) + std::string(100, 'x') +
             head0(11, 0, 0xFFFFFF, 8) + std::string(100, 'y'),
         head0(12, 0, 3, 18), RtmpGuard::Refusal::Unfinished},
        {"a data message past its bound, after a video one as large",
         head0(2, 0, 4, 1) + be(1u << 20, 4) + head0(4, 0, kv_rtmp::kMaxCommandBytes + 1, 9) +
             std::string(kv_rtmp::kMaxCommandBytes + 1, 'v'),
         head0(5, 0, kv_rtmp::kMaxCommandBytes + 1, 18), RtmpGuard::Refusal::Command},
        // A continuation's header gives the message its type from the next chunk on.
        {"a message that turns into a command past its bound midway",
         head0(4, 0, kv_rtmp::kMaxCommandBytes + 1, 9) + std::string(128, 'v') + std::string(1, '\x44') + be(0, 3) +
             be(kv_rtmp::kMaxCommandBytes + 1, 3) + "\x14" + std::string(128, 'v'),
         "\xC4", RtmpGuard::Refusal::Command},
        {"a size changed midway", head0(4, 0, 300, 9) + strBody.substr(0, 128),
         std::string(1, '\x44') + be(0, 3) + be(301, 3) + "\x09", RtmpGuard::Refusal::Broken},
        {"a chunk size of zero", head0(2, 0, 4, 1), be(0, 4), RtmpGuard::Refusal::Broken},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string strAll = kHandshake + c.strLeadIn + c.strRefused;
        // Whole, and a byte at a time: the same place.
        RtmpGuard whole;
        EXPECT_EQ(whole.pass(reinterpret_cast<const uint8_t *>(strAll.data()), strAll.size()), strAll.size() - 1);
        EXPECT_EQ(whole.refusal(), c.refusal);
        RtmpGuard bytes;
        size_t udwPassed = 0;
        for (char ch : strAll) {
            udwPassed += bytes.pass(reinterpret_cast<const uint8_t *>(&ch), 1);
        }
        EXPECT_EQ(udwPassed, strAll.size() - 1);
        EXPECT_EQ(bytes.refusal(), c.refusal);
    }
}

}  // namespace
