// CReceiverOnvif: the receiver service of one ONVIF session (the stream
// sources that feed the panes of a decoder's outputs).
#pragma once

#include <cstdint>
#include <string>

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

struct OnvifReceiverCfg {
    uint32_t udwMode = 0;        // 0 AutoConnect, 1 AlwaysConnect, 2 NeverConnect, 3 Unknown
    uint32_t udwStreamType = 0;  // 0 RTP-Unicast, 1 RTP-Multicast
    uint32_t udwProtocol = 0;    // 0 UDP, 1 TCP, 2 RTSP, 3 HTTP
    std::string strToken;
    std::string strMediaUri;
    std::string strExtension;    // one extension element as XML; empty: none
};

class CReceiverOnvif : public COnvifBase {
public:
    // GetReceiver for the record's token; what the reply holds replaces the
    // record's values.
    uint32_t getReceiver(OnvifReceiverCfg &stCfg);
    uint32_t deleteReceiver(const std::string &strReceiverToken);
    // ConfigureReceiver with the record, its extension element written as given.
    uint32_t setReceiverCfg(const OnvifReceiverCfg &stCfg);
};

}  // namespace ns_Velkit
