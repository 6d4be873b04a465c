// A hostile Ovra device on 127.0.0.1: it logs the client in properly (the
// login exchange, the keys, keep-alive and logout go on to devsim's built-in
// device behind it, so the Digest check and the session are devsim's own),
// and answers every other request itself with a well-formed envelope whose
// Data the test computes from the request. It counts the requests it
// answered so. Header-only, so that the benchmarks can use it too.
//
//   korval_test::HostileDevice dev([](const devsim::Request &r) {
//       korval_test::PageAsked page = korval_test::pageAsked(r);
//       return "{\"Total\":2147483647,\"Offset\":" + std::to_string(page.udwOffset) + ", ...}";
//   });
//   dev.start();
//   ... log in to 127.0.0.1:dev.port() as HostileDevice::kUser ...
//   dev.answered();
#pragma once

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "devsim.h"
#include "request/ovra_device.h"

namespace korval_test {

// The Data of the envelope that answers a request (a JSON text).
using HostileAnswer = std::function<std::string(const devsim::Request &)>;

class HostileDevice {
public:
    static constexpr const char *kUser = "admin";
    static constexpr const char *kPassword = "Hostile:pw1";

    explicit HostileDevice(HostileAnswer answer = nullptr) : m_device(m_login), m_answer(std::move(answer))
    {
        m_device.setCredentials(kUser, kPassword);
    }
    HostileDevice(const HostileDevice &) = delete;
    HostileDevice &operator=(const HostileDevice &) = delete;

    // false when either side cannot listen. The device answers on the
    // loopback address given (its session device stays on 127.0.0.1).
    bool start(const std::string &strAddress = "127.0.0.1")
    {
        if (!m_login.start() || !m_front.start(0, strAddress)) {
            return false;
        }
        m_front.route("*", "*", [this](const devsim::Request &request) { return serve(request); });
        return true;
    }
    uint16_t port() const { return m_front.port(); }

    // The answers from now on; a null one answers "{}".
    void answer(HostileAnswer answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answer = std::move(answer);
    }
    // What each relayed session reply's body becomes from now on (null: as
    // the session device sent it).
    void reshapeSession(std::function<void(std::string &)> reshape)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reshape = std::move(reshape);
    }
    // Requests answered by the test's function (the relayed session
    // requests not counted), since the start or the last reset.
    uint32_t answered() const { return m_udwAnswered.load(); }
    void resetAnswered() { m_udwAnswered = 0; }

    // The device the session requests reach, and its server.
    devsim::OvraDevice &sessionDevice() { return m_device; }
    devsim::Server &front() { return m_front; }

    // Whether a request belongs to the session: login, keys, keep-alive,
    // logout and passwords.
    static bool isSession(const devsim::Request &request)
    {
        return request.path.rfind("/OVRA/V1.0/System/Security/", 0) == 0 ||
               request.path.rfind("/OVRA/V1.1/System/Security/", 0) == 0;
    }

private:
    devsim::Reply serve(const devsim::Request &request)
    {
        if (isSession(request)) {
            return relay(request);
        }
        HostileAnswer answer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            answer = m_answer;
        }
        ++m_udwAnswered;
        return devsim::Reply::envelope(0, answer ? answer(request) : std::string("{}"));
    }

    // The request as the client sent it, on a connection of its own, and
    // the session device's reply as it came.
    devsim::Reply relay(const devsim::Request &request)
    {
        std::string out = request.method + " " + request.target + " HTTP/1.1\r\n";
        for (const auto &h : request.headers) {
            if (!sameName(h.first, "Connection") && !sameName(h.first, "Content-Length") &&
                !sameName(h.first, "Keep-Alive")) {
                out += h.first + ": " + h.second + "\r\n";
            }
        }
        out += "Content-Length: " + std::to_string(request.body.size()) + "\r\nConnection: close\r\n\r\n" + request.body;
        std::string in;
        if (!devsim::sendRaw("127.0.0.1", m_login.port(), out, &in)) {
            return devsim::Reply::code(502);
        }
        const size_t end = in.find("\r\n\r\n");
        const size_t space = in.find(' ');
        if (end == std::string::npos || space == std::string::npos || space > end) {
            return devsim::Reply::code(502);
        }
        std::string body = in.substr(end + 4);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_reshape) {
                m_reshape(body);
            }
        }
        devsim::Reply reply = devsim::Reply::text(body, std::atoi(in.c_str() + space + 1));
        reply.headers.clear();
        size_t line = in.find("\r\n") + 2;
        while (line < end) {
            size_t next = in.find("\r\n", line);
            const std::string header = in.substr(line, next - line);
            const size_t colon = header.find(':');
            if (colon != std::string::npos) {
                std::string name = header.substr(0, colon);
                std::string value = header.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                if (!sameName(name, "Connection") && !sameName(name, "Content-Length")) {
                    reply.headers.emplace_back(std::move(name), std::move(value));
                }
            }
            line = next + 2;
        }
        return reply;
    }

    static bool sameName(const std::string &a, const char *b)
    {
        size_t i = 0;
        for (; i < a.size() && b[i] != '\0'; ++i) {
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
                return false;
            }
        }
        return i == a.size() && b[i] == '\0';
    }

    devsim::Server m_login;
    devsim::OvraDevice m_device;
    devsim::Server m_front;
    std::mutex m_mutex;
    HostileAnswer m_answer;
    std::function<void(std::string &)> m_reshape;
    std::atomic<uint32_t> m_udwAnswered{0};
};

// The page a paged request asked for: Limit and Offset from its query or its
// JSON body (0 where it names none).
struct PageAsked {
    uint32_t udwLimit = 0;
    uint32_t udwOffset = 0;
};

inline uint32_t numberAfter(const std::string &text, const std::string &key, bool bQuoted)
{
    const std::string needle = bQuoted ? "\"" + key + "\"" : key + "=";
    const size_t at = text.find(needle);
    if (at == std::string::npos) {
        return 0;
    }
    size_t p = at + needle.size();
    while (p < text.size() && (text[p] == ' ' || text[p] == ':' || text[p] == '\t' || text[p] == '\n')) {
        ++p;
    }
    return static_cast<uint32_t>(std::strtoul(text.c_str() + p, nullptr, 10));
}

inline PageAsked pageAsked(const devsim::Request &request)
{
    PageAsked page;
    const bool bQuery = request.query.find("Limit=") != std::string::npos;
    const std::string &text = bQuery ? request.query : request.body;
    page.udwLimit = numberAfter(text, "Limit", !bQuery);
    page.udwOffset = numberAfter(text, "Offset", !bQuery);
    return page;
}

// A JSON array of n copies of one element text (built once for a large n).
inline std::string repeatedArray(size_t n, const std::string &element)
{
    std::string out;
    out.reserve(2 + n * (element.size() + 1));
    out += '[';
    for (size_t i = 0; i < n; ++i) {
        if (i != 0) {
            out += ',';
        }
        out += element;
    }
    out += ']';
    return out;
}

}  // namespace korval_test
