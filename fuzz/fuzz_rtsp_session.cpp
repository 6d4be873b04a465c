// The answers of an RTSP server, its description of the streams and what it
// sends after PLAY, as the relay's reader takes them: the input is the whole
// stream the server writes (the first byte picks an audio-only open, and
// credentials so that challenges are answered).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/rtsp_play.h"

void fuzz_peer::playInput(ScriptedPeer &peer, const uint8_t *data, size_t size)
{
    const bool bAudioOnly = (data[0] & 1) != 0;
    const bool bCredentials = (data[0] & 2) != 0;
    playScript(peer, std::string(reinterpret_cast<const char *>(data) + 1, size - 1), peer.url("rtsp", "/live"),
               bCredentials ? "admin" : "", bCredentials ? "p@ss" : "", bAudioOnly);
}
