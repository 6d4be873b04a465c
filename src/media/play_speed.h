// Play-speed codes: one code space (0 to 36, 9 normal speed) shared by the
// play-control commands, the playback record and the relay, and its two
// tables of {play-speed code, library code} pairs, searched from the first
// row (the first match wins).
#pragma once

#include <cstdint>

namespace ns_Velkit {

struct PlaySpeedPair {
    uint32_t udwSpeed;
    uint32_t udwLibCode;
};

constexpr uint32_t kPlaySpeedRows = 64;

// The relay takes the codes as they are.
extern const PlaySpeedPair PlaySpeedRelayMap[kPlaySpeedRows];
// The player counts 7 to 13 as 0 to 6 (9 its normal 2) and 0 to 6 as 7 to 13.
extern const PlaySpeedPair PlaySpeedPlayerMap[kPlaySpeedRows];

// The library code of a play-speed code; false when no row has it.
bool lookupPlaySpeed(const PlaySpeedPair (&table)[kPlaySpeedRows], uint32_t udwSpeed, uint32_t &udwLibCode);

}  // namespace ns_Velkit
