// A play session (live view, playback, voice). Its address is the play
// handle; the session is kept alive by the reference the play-handle
// registry holds and by the references that lookups take.
#pragma once

#include "base/velkit_def.h"

namespace ns_Velkit {

class CNetMedia : public CRefObject {
public:
    CNetMedia() = default;
    ~CNetMedia() override = default;
};

}  // namespace ns_Velkit
