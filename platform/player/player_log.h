// The player layer's own log records, for every part of the layer (the
// ports, the painter, the sound devices).
#pragma once

#include <cstdint>

namespace kv_player {

// Writes the layer's own log record (file and line of the caller).
void playerLog(int32_t dwLevel, uint32_t udwPort, const char *pszFile, int32_t dwLine, const char *pszFormat, ...)
    __attribute__((format(printf, 5, 6)));
#define PLAYER_LOG(level, port, ...) ::kv_player::playerLog((level), (port), __FILE__, __LINE__, __VA_ARGS__)

}  // namespace kv_player
