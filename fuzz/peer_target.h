// The harness of a target played against the scripted peer: the log off,
// one peer for the whole run, each input of a byte or more handed to the
// target's playInput, and the peer settled after it. Included by the one
// source file of the target, which defines playInput.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/bp/log_writer.h"
#include "fuzz/scripted_peer.h"

namespace fuzz_peer {

// The target's part; size is at least 1.
void playInput(ScriptedPeer &peer, const uint8_t *data, size_t size);

}  // namespace fuzz_peer

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fuzz_peer::ScriptedPeer peer;
    if (size != 0) {
        fuzz_peer::playInput(peer, data, size);
        peer.settle();
    }
    return 0;
}
