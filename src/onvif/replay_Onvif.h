// CReplayOnvif: the replay service of one ONVIF session.
#pragma once

#include <cstdint>
#include <string>

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CReplayOnvif : public COnvifBase {
public:
    // GetReplayUri for the recording over RTP unicast; transport selector 1
    // is RTSP, any other is the transport protocol value itself. The second
    // word is not used.
    uint32_t getReplayUrl(const std::string &strRecordingToken, uint32_t udwUnused, uint32_t udwTransport,
                          std::string &strUri);
};

}  // namespace ns_Velkit
