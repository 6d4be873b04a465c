// What the stream relay hands the player: frame blocks, and the local media
// ports on which the player's net streams listen.
//
// The relay demuxes the RTSP stream itself (RTP depacketising, reordering,
// parameter sets), so the player gets whole frames. Each block is one header
// and its payload, in host byte order (both sides live in one process):
//  - STREAM_INFO once per stream before its first frame: a StreamInfo and the
//    codec's extra data;
//  - FRAME: one frame of one stream;
//  - DISCONTINUITY: the timeline jumped (a seek): decoders start again at the
//    next key frame.
#pragma once

#include <cstdint>

enum {
    REZUVAZE_BLOCK_STREAM_INFO = 1,
    REZUVAZE_BLOCK_FRAME = 2,
    REZUVAZE_BLOCK_DISCONTINUITY = 3,
};
enum { REZUVAZE_BLOCK_FLAG_KEY = 1 };

constexpr uint8_t kRezuvazeBlockMagic[4] = {'K', 'V', 'F', 'B'};
// Largest payload a block may announce; a larger one is taken as garbage.
constexpr uint32_t kRezuvazeMaxBlockPayload = 16u << 20;

struct REZuvaze_BlockHeader {
    uint8_t abMagic[4];
    uint8_t byType;
    uint8_t byStream;   // stream index, below 16
    uint8_t byFlags;
    uint8_t byReserved;
    uint32_t udwLength;  // payload bytes after the header
    uint32_t udwReserved;
    int64_t llPts;       // microseconds; INT64_MIN when unknown
    int64_t llDts;
};
static_assert(sizeof(REZuvaze_BlockHeader) == 32, "block header");

struct REZuvaze_StreamInfo {
    uint32_t udwMediaType;  // 1 video, 0 audio, 2 other
    uint32_t udwCodecId;    // FFmpeg's codec id
    uint32_t udwSampleRate;
    uint32_t udwChannels;
    uint32_t udwWidth;
    uint32_t udwHeight;
    uint32_t udwExtraSize;  // extra data bytes following this record
    // Clock time (seconds since 1970-01-01 UTC) at the stream's time 0, so
    // that play times read as clock times; 0: none (they read as positions).
    uint32_t udwClockSeconds;
};
static_assert(sizeof(REZuvaze_StreamInfo) == 32, "stream info");

// The local media ports, as the system's UDP ports would be: a net stream
// listens on one; a relay session that receives RTP over UDP for that port
// delivers what it receives to the listener. Nothing listening: dropped.
// 1 when delivered.
extern "C" int32_t REZuvaze_DeliverToLocalPort(uint16_t usLocalPort, const uint8_t *pData, uint32_t udwLen);
