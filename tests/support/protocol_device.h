// A simulated device on one port of 127.0.0.1 that speaks Ovra, ONVIF or
// both, as a camera that serves ONVIF beside its own protocol on port 80:
// the Ovra device's routes and the ONVIF camera's "/onvif/" paths on one
// server. A protocol it does not speak is answered as no route (404).
#pragma once

#include <memory>
#include <string>

#include "devsim.h"
#include "onvif/onvif_camera.h"
#include "request/ovra_device.h"

namespace korval_test {

enum class Speaks { Ovra, Onvif, Both };

inline const char *speaksName(Speaks enSpeaks)
{
    return enSpeaks == Speaks::Ovra ? "an Ovra-only device" : enSpeaks == Speaks::Onvif ? "an ONVIF-only camera"
                                                                                          : "a device of both protocols";
}

struct ProtocolDevice {
    ProtocolDevice(Speaks enSpeaks, const std::string &strUser, const std::string &strPassword)
    {
        if (enSpeaks != Speaks::Onvif) {
            ovra.reset(new devsim::OvraDevice(server));
            ovra->setCredentials(strUser, strPassword);
        }
        if (enSpeaks != Speaks::Ovra) {
            onvif.reset(new devsim::OnvifCamera(server));
            onvif->setCredentials(strUser, strPassword);
        }
        started = server.start();
    }
    // Nothing is answered once the device parts go.
    ~ProtocolDevice() { server.stop(); }
    ProtocolDevice(const ProtocolDevice &) = delete;
    ProtocolDevice &operator=(const ProtocolDevice &) = delete;

    // Requests the device took over each protocol so far.
    size_t ovraRequests() const
    {
        size_t n = 0;
        for (const devsim::Request &request : server.requests()) {
            n += request.path.compare(0, 6, "/OVRA/") == 0 ? 1 : 0;
        }
        return n;
    }
    size_t onvifRequests() const { return onvif ? onvif->requests().size() : 0; }

    devsim::Server server;
    std::unique_ptr<devsim::OvraDevice> ovra;
    std::unique_ptr<devsim::OnvifCamera> onvif;
    bool started = false;
};

}  // namespace korval_test
