/*
 * Plays the device's end of a serial channel as a loopback UDP socket whose port is published in a
 * settings store. The constructor binds the socket first, then registers settings that name its
 * port as PeerAddress. Sending parses the written settings afresh for each datagram, so a changed
 * LocalAddress applies from the next send. Receiving uses the same socket and does not consult the
 * settings.
 */
#include "serial_endpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cjson/cJSON.h>

namespace devsim {

namespace {

const char kSerialTrans[] = "/OVRA/V1.0/IO/SerialTrans";

int boundSocket(uint16_t *port)
{
    int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        return -1;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at zero, so bind lets the kernel pick a free one and getsockname must read
    // it back.
    socklen_t len = sizeof(addr);
    if (bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 ||
        getsockname(sock, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        close(sock);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return sock;
}

std::string initialSettings(int serialId, uint16_t port)
{
    return "{\"Num\":1,\"SerialTransList\":[{\"ChannelID\":1,\"TransPortCfg\":{\"Enabled\":0,\"SerialID\":" +
           std::to_string(serialId) +
           ",\"TransMode\":0,\"LocalAddress\":{\"AddressType\":0,\"IPAddress\":\"\",\"Port\":0},"
           "\"PeerAddress\":{\"AddressType\":0,\"IPAddress\":\"127.0.0.1\",\"Port\":" +
           std::to_string(port) + "}}}]}";
}

// The enabled entry's LocalAddress of a settings body: false when none.
bool localAddressOf(const std::string &body, sockaddr_in *to)
{
    // cJSON lookups accept null and return null, so a malformed or empty body falls through to the
    // type checks below. Only the first list entry counts.
    cJSON *root = cJSON_Parse(body.c_str());
    const cJSON *entry = cJSON_GetArrayItem(cJSON_GetObjectItem(root, "SerialTransList"), 0);
    const cJSON *cfg = cJSON_GetObjectItem(entry, "TransPortCfg");
    const cJSON *enabled = cJSON_GetObjectItem(cfg, "Enabled");
    const cJSON *local = cJSON_GetObjectItem(cfg, "LocalAddress");
    const cJSON *ip = cJSON_GetObjectItem(local, "IPAddress");
    const cJSON *port = cJSON_GetObjectItem(local, "Port");
    // Enabled must be the number 1; a JSON true is refused.
    bool usable = cJSON_IsNumber(enabled) && enabled->valueint == 1 && cJSON_IsString(ip) && cJSON_IsNumber(port) &&
                  port->valueint > 0 && port->valueint < 65536;
    if (usable) {
        to->sin_family = AF_INET;
        to->sin_port = htons(static_cast<uint16_t>(port->valueint));
        // The address text belongs to the parsed tree, so it is converted before the tree is
        // deleted.
        usable = inet_pton(AF_INET, ip->valuestring, &to->sin_addr) == 1;
    }
    cJSON_Delete(root);
    return usable;
}

}  // namespace

SerialEndpoint::SerialEndpoint(OvraDevice &device, int serialId)
{
    // On failure m_port stays 0 and ok() reports false.
    m_sock = boundSocket(&m_port);
    m_store = device.store(kSerialTrans, initialSettings(serialId, m_port));
}

SerialEndpoint::~SerialEndpoint()
{
    if (m_sock >= 0) {
        close(m_sock);
    }
}

bool SerialEndpoint::ok() const
{
    return m_sock >= 0;
}

uint16_t SerialEndpoint::port() const
{
    return m_port;
}

bool SerialEndpoint::send(const std::string &bytes)
{
    sockaddr_in to{};
    if (m_sock < 0 || !localAddressOf(written(), &to)) {
        return false;
    }
    return sendto(m_sock, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to)) ==
           static_cast<ssize_t>(bytes.size());
}

bool SerialEndpoint::receive(std::string *bytes, int timeoutMs)
{
    pollfd p{m_sock, POLLIN, 0};
    // A timeout and a poll error both return false; a negative timeoutMs waits without limit.
    if (m_sock < 0 || poll(&p, 1, timeoutMs) <= 0) {
        return false;
    }
    char buf[4096];
    ssize_t got = recv(m_sock, buf, sizeof(buf), 0);
    // Zero is a valid empty datagram, so it succeeds with empty bytes.
    if (got < 0) {
        return false;
    }
    bytes->assign(buf, static_cast<size_t>(got));
    return true;
}

std::string SerialEndpoint::written() const
{
    return m_store.stored(kSerialTrans);
}

}  // namespace devsim
