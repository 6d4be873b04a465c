// devsim::SerialEndpoint: one serial port of a simulated Ovra device,
// relayed over UDP the way a device's transparent transmission does it.
//
// A UDP socket on 127.0.0.1 is the device's end of the channel. The device
// keeps its transparent-transmission settings behind
// "/OVRA/V1.0/IO/SerialTrans" (a store of the OvraDevice, behind its Digest
// check): a GET answers one entry for the serial port with this socket as
// its PeerAddress, a PUT replaces the settings. While the written entry is
// enabled, send() puts bytes on the wire to its LocalAddress, from the
// socket the entry names as the device's end.
//
//   devsim::SerialEndpoint serial(device, 2);   // serial port 2
//   ... the client opens the channel ...
//   serial.send("from the port");
//   std::string bytes;
//   serial.receive(&bytes, 5000);               // what the client sent
#pragma once

#include <cstdint>
#include <string>

#include "devsim.h"
#include "request/ovra_device.h"

namespace devsim {

class SerialEndpoint {
public:
    SerialEndpoint(OvraDevice &device, int serialId);
    ~SerialEndpoint();
    SerialEndpoint(const SerialEndpoint &) = delete;
    SerialEndpoint &operator=(const SerialEndpoint &) = delete;

    bool ok() const;  // the socket is bound
    uint16_t port() const;
    // One datagram to the LocalAddress of the written entry: false when no
    // entry was written, it is not enabled or it names no usable address.
    bool send(const std::string &bytes);
    // The next datagram that reached the device's end within timeoutMs.
    bool receive(std::string *bytes, int timeoutMs);
    // The settings body as last written; empty before the first PUT.
    std::string written() const;

private:
    int m_sock = -1;
    uint16_t m_port = 0;
    SettingsStore m_store;
};

}  // namespace devsim
