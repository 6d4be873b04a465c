// devsim::OnvifDecoder: the decoder personality of a simulated ONVIF
// device. Installed on an OnvifCamera, it answers the device-IO, display and
// receiver operations from its own state: video outputs with their
// capability fragments and configured video format, the panes of each
// output's layout and the receiver feeding each pane, and serial ports. A
// ConfigureReceiver or SetLayout changes what the next Get answers.
//
//   devsim::OnvifDecoder dec(cam);
//   dec.setOutputs({{"VO_1", devsim::OnvifDecoder::capabilities(4, 16, {1, 4}, 12, {12, 13}), "",
//                    {{"P1", "R1"}, {"P2", "R2"}}}});
//   dec.setReceivers({{"R1"}, {"R2"}});
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "onvif_camera.h"

namespace devsim {

struct OnvifDecoderPane {
    std::string token;
    std::string receiver;  // the receiver that feeds the pane
};

struct OnvifDecoderOutput {
    std::string token;
    std::string capabilities;  // the output's extension element; empty: none
    std::string format;        // the configuration's extension element; empty: none
    std::vector<OnvifDecoderPane> panes;
};

struct OnvifDecoderReceiver {
    std::string token;
    std::string mode = "AlwaysConnect";
    std::string uri;
    std::string stream = "RTP-Unicast";
    std::string protocol = "RTSP";
    std::string extension;  // the configuration's extension element as sent
};

class OnvifDecoder {
public:
    // Installs the answers on the camera; the object must outlive its use.
    explicit OnvifDecoder(OnvifCamera &camera);

    void setOutputs(const std::vector<OnvifDecoderOutput> &outputs);
    void setReceivers(const std::vector<OnvifDecoderReceiver> &receivers);
    // {token, ONVIF serial port type ("RS232", "RS485HalfDuplex" ...)}
    void setSerialPorts(const std::vector<std::pair<std::string, std::string>> &ports);

    std::vector<OnvifDecoderOutput> outputs() const;
    // The receiver as last configured; false when there is none of that token.
    bool receiver(const std::string &token, OnvifDecoderReceiver &out) const;

    // A video-out capability fragment.
    static std::string capabilities(uint32_t defaultPane, uint32_t maxPane, const std::vector<uint32_t> &panes,
                                    uint32_t defaultStandard, const std::vector<uint32_t> &standards);

private:
    std::string answer(const SoapRequest &req);
    OnvifDecoderOutput *output(const std::string &token);

    mutable std::mutex m_lock;
    std::vector<OnvifDecoderOutput> m_outputs;
    std::vector<OnvifDecoderReceiver> m_receivers;
    std::vector<std::pair<std::string, std::string>> m_ports;
};

}  // namespace devsim
