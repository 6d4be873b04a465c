// A hostile ONVIF camera on 127.0.0.1. Its front reads each HTTP request
// and either answers it itself, with bytes the test makes (a SOAP answer of
// its own, MTOM parts, a body cut short, trickled or without end), or relays
// it to devsim's ONVIF camera behind it, so that the login, the
// WS-UsernameToken check and every operation the test leaves alone are
// devsim's own. It keeps every request that reached it and counts what it
// wrote. Header-only, so that the benchmarks can use it too.
//
//   korval_test::HostileCamera cam([&cam](const korval_test::CameraRequest &r)
//                                      -> std::optional<korval_test::CameraReply> {
//       if (r.operation != "GetSystemBackup") {
//           return std::nullopt;                    // devsim answers
//       }
//       return korval_test::CameraReply::soap(cam.camera(), "<tds:GetSystemBackupResponse>...");
//   });
//   ASSERT_TRUE(cam.start());
//   ... log in over ONVIF to 127.0.0.1:cam.port() as HostileCamera::kUser ...
//   cam.requests("GetSystemBackup");
//
// The services devsim announces name devsim's own port; a session reaches
// every service at the address and port it logged in to, so its requests
// come to the front. A connection carries one request: every answer, the
// relayed ones included, ends it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devsim.h"
#include "onvif/onvif_camera.h"
#include "support/loopback.h"

namespace korval_test {

// One request as it reached the front.
struct CameraRequest {
    std::string method;
    std::string path;
    std::string head;       // the request line and the headers, as sent
    std::string body;       // without chunked framing
    std::string operation;  // local name of the SOAP Body's first element; empty when none
    std::string operationNs;  // its namespace, as the body's declaration of its prefix names it

    std::string header(const std::string &strName) const
    {
        const std::string strLower = lower(head);
        const std::string strKey = "\r\n" + lower(strName) + ":";
        size_t at = strLower.find(strKey);
        if (at == std::string::npos) {
            return std::string();
        }
        at += strKey.size();
        const size_t end = head.find("\r\n", at);
        std::string strValue = head.substr(at, end - at);
        strValue.erase(0, strValue.find_first_not_of(' '));
        return strValue;
    }
    static std::string lower(std::string s)
    {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    }
};

// What the front writes for one request: the bytes as they go on the wire
// (status line, headers, body), then, when a filler is given, the filler
// over and over until the client goes away or fillerCap bytes are out.
struct CameraReply {
    std::string bytes;
    size_t pieceBytes = 0;  // written in pieces of this many bytes (0: in one write)
    uint32_t gapMs = 0;     // the pause before each piece after the first
    std::string filler;
    size_t fillerCap = 0;

    // An HTTP answer; without a length its end is the connection's end.
    static CameraReply http(int iStatus, const std::string &strContentType, const std::string &strBody,
                            bool bAnnounceLength = true)
    {
        CameraReply reply;
        reply.bytes = "HTTP/1.1 " + std::to_string(iStatus) + (iStatus == 200 ? " OK" : " Error") +
                      "\r\nContent-Type: " + strContentType + "\r\nConnection: close\r\n" +
                      (bAnnounceLength ? "Content-Length: " + std::to_string(strBody.size()) + "\r\n" : "") + "\r\n" +
                      strBody;
        return reply;
    }
    // A SOAP answer around the body element, framed as the camera frames its own.
    static CameraReply soap(const devsim::OnvifCamera &camera, const std::string &strBodyXml, int iStatus = 200)
    {
        return http(iStatus, "application/soap+xml; charset=utf-8", camera.envelope(strBodyXml));
    }
    // An MTOM answer: the envelope as its root part, then one part for each
    // attachment {content ID, bytes}. closed false: the closing boundary is
    // left out, so the last part ends with the connection.
    static CameraReply mtom(const std::string &strEnvelope,
                            const std::vector<std::pair<std::string, std::string>> &parts, bool bClosed = true)
    {
        static const char kBoundary[] = "hostile-camera-boundary";
        std::string strBody = std::string("--") + kBoundary +
                              "\r\nContent-Type: application/xop+xml; charset=utf-8; type=\"application/soap+xml\""
                              "\r\nContent-Transfer-Encoding: binary\r\nContent-ID: <root@hostile>\r\n\r\n" +
                              strEnvelope;
        for (const auto &part : parts) {
            strBody += std::string("\r\n--") + kBoundary +
                       "\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary"
                       "\r\nContent-ID: <" + part.first + ">\r\n\r\n" + part.second;
        }
        if (bClosed) {
            strBody += std::string("\r\n--") + kBoundary + "--\r\n";
        }
        return http(200,
                    std::string("multipart/related; type=\"application/xop+xml\"; start=\"<root@hostile>\"; "
                                "start-info=\"application/soap+xml\"; boundary=\"") + kBoundary + "\"",
                    strBody, bClosed);
    }
};

// A GetSystemBackup answer in MTOM: one BackupFiles element and one
// attachment ("part<n>@hostile") for each file's bytes; closed as mtom().
inline CameraReply backupReply(const devsim::OnvifCamera &camera, const std::vector<std::string> &files,
                               bool bClosed = true)
{
    std::string strXml = "<tds:GetSystemBackupResponse>";
    std::vector<std::pair<std::string, std::string>> parts;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string strId = "part" + std::to_string(i) + "@hostile";
        strXml += "<tds:BackupFiles><tt:Name>file" + std::to_string(i) +
                  "</tt:Name><tt:Data><xop:Include xmlns:xop=\"http://www.w3.org/2004/08/xop/include\" href=\"cid:" +
                  strId + "\"/></tt:Data></tds:BackupFiles>";
        parts.push_back({strId, files[i]});
    }
    return CameraReply::mtom(camera.envelope(strXml + "</tds:GetSystemBackupResponse>"), parts, bClosed);
}

// The answer to a request: none relays it to devsim's camera.
using CameraAnswer = std::function<std::optional<CameraReply>(const CameraRequest &)>;

class HostileCamera {
public:
    static constexpr const char *kUser = "admin";
    static constexpr const char *kPassword = "Hostile:pw1";

    explicit HostileCamera(CameraAnswer answer = nullptr) : m_camera(m_behind), m_answer(std::move(answer))
    {
        m_camera.setCredentials(kUser, kPassword);
    }
    ~HostileCamera() { stop(); }
    HostileCamera(const HostileCamera &) = delete;
    HostileCamera &operator=(const HostileCamera &) = delete;

    // false when either side cannot listen.
    bool start()
    {
        if (!m_behind.start()) {
            return false;
        }
        m_listen = loopbackSocket(SOCK_STREAM);
        if (m_listen < 0 || listen(m_listen, 64) != 0) {
            return false;
        }
        m_accept = std::thread([this] { acceptLoop(); });
        return true;
    }
    // Ends every connection and waits for the front's threads; a reply
    // being written stops where it is.
    void stop()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_stopped) {
                return;
            }
            m_stopped = true;
            for (int iConn : m_open) {
                shutdown(iConn, SHUT_RDWR);
            }
        }
        m_wake.notify_all();
        if (m_listen >= 0) {
            shutdown(m_listen, SHUT_RDWR);
        }
        if (m_accept.joinable()) {
            m_accept.join();
        }
        for (Worker &w : m_workers) {
            w.thread.join();
        }
        if (m_listen >= 0) {
            close(m_listen);
        }
        m_behind.stop();
    }

    uint16_t port() const { return boundPort(m_listen); }
    std::string url(const std::string &strPath = "/onvif/device_service") const
    {
        return "http://127.0.0.1:" + std::to_string(port()) + strPath;
    }
    // The camera behind the front: its data, answers and scripted faults.
    devsim::OnvifCamera &camera() { return m_camera; }
    devsim::Server &server() { return m_behind; }

    // The answers from now on.
    void answer(CameraAnswer answer)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_answer = std::move(answer);
    }
    std::vector<CameraRequest> requests() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_requests;
    }
    std::vector<CameraRequest> requests(const std::string &strOperation) const
    {
        std::vector<CameraRequest> found;
        for (CameraRequest &r : requests()) {
            if (r.operation == strOperation) {
                found.push_back(std::move(r));
            }
        }
        return found;
    }
    void clearRequests()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_requests.clear();
    }
    // A request posted to "/" (an address the session took without a path)
    // is relayed to the camera at this path, where its services answer; by
    // default such a request is relayed as it came.
    void relayRootTo(const std::string &strPath)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_strRootPath = strPath;
    }
    // Requests the front answered itself.
    size_t answered() const { return m_answered.load(); }
    // Bytes of the front's own answers the client's side has taken.
    size_t bytesOut() const { return m_bytesOut.load(); }
    // Connections whose answer is still being written.
    size_t answering() const { return m_answering.load(); }

private:
    void acceptLoop()
    {
        for (;;) {
            const int iConn = accept(m_listen, nullptr, nullptr);
            if (iConn < 0) {
                return;
            }
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_stopped) {
                close(iConn);
                return;
            }
            // The threads of answers done are joined as new ones come.
            for (auto it = m_workers.begin(); it != m_workers.end();) {
                if (*it->done) {
                    it->thread.join();
                    it = m_workers.erase(it);
                } else {
                    ++it;
                }
            }
            m_open.push_back(iConn);
            auto done = std::make_shared<std::atomic<bool>>(false);
            m_workers.push_back({std::thread([this, iConn, done] {
                                     serve(iConn);
                                     *done = true;
                                 }),
                                 done});
        }
    }

    void serve(int iConn)
    {
        // A client that stops reading or talking is let go.
        giveUpAfter(iConn, 60);
        CameraRequest request;
        std::string strRaw;
        if (readRequest(iConn, request, strRaw)) {
            CameraAnswer answer;
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                m_requests.push_back(request);
                answer = m_answer;
            }
            std::optional<CameraReply> reply = answer ? answer(request) : std::nullopt;
            if (reply) {
                ++m_answered;
                ++m_answering;
                write(iConn, *reply);
                --m_answering;
            } else {
                relay(iConn, request, strRaw);
            }
        }
        std::lock_guard<std::mutex> guard(m_mutex);
        m_open.remove(iConn);
        close(iConn);
    }

    // The request's head, and its body by Content-Length or chunks.
    static bool readRequest(int iConn, CameraRequest &request, std::string &strRaw)
    {
        std::string strPending;
        if (!nextRequestHead(iConn, strPending, request.head)) {
            return false;
        }
        const size_t sp1 = request.head.find(' ');
        const size_t sp2 = request.head.find(' ', sp1 + 1);
        request.method = request.head.substr(0, sp1);
        request.path = request.head.substr(sp1 + 1, sp2 - sp1 - 1);
        if (CameraRequest::lower(request.header("Transfer-Encoding")).find("chunked") != std::string::npos) {
            for (;;) {
                size_t eol;
                while ((eol = strPending.find("\r\n")) == std::string::npos) {
                    if (!more(iConn, strPending)) {
                        return false;
                    }
                }
                const size_t n = std::strtoul(strPending.c_str(), nullptr, 16);
                while (strPending.size() < eol + 2 + n + 2) {
                    if (!more(iConn, strPending)) {
                        return false;
                    }
                }
                request.body.append(strPending, eol + 2, n);
                strPending.erase(0, eol + 2 + n + 2);
                if (n == 0) {
                    break;
                }
            }
        } else {
            const size_t n = std::strtoul(request.header("Content-Length").c_str(), nullptr, 10);
            while (strPending.size() < n) {
                if (!more(iConn, strPending)) {
                    return false;
                }
            }
            request.body = strPending.substr(0, n);
        }
        const std::string strName = bodyElementOf(request.body);
        const size_t colon = strName.find(':');
        request.operation = colon == std::string::npos ? strName : strName.substr(colon + 1);
        request.operationNs = namespaceOf(request.body, colon == std::string::npos ? "" : strName.substr(0, colon));
        // As relayed: the body unframed, and the connection ended by the answer.
        std::string strHead;
        size_t at = 0;
        while (at < request.head.size()) {
            size_t eol = request.head.find("\r\n", at);
            if (eol == std::string::npos) {
                eol = request.head.size();
            }
            const std::string strLine = request.head.substr(at, eol - at);
            const std::string strName = CameraRequest::lower(strLine.substr(0, strLine.find(':')));
            if (strName != "connection" && strName != "transfer-encoding" && strName != "content-length" &&
                !strLine.empty()) {
                strHead += strLine + "\r\n";
            }
            at = eol + 2;
        }
        strRaw = strHead + "Connection: close\r\nContent-Length: " + std::to_string(request.body.size()) + "\r\n\r\n" +
                 request.body;
        return true;
    }
    static bool more(int iConn, std::string &strPending)
    {
        char abBuf[16384];
        const ssize_t n = recv(iConn, abBuf, sizeof(abBuf), 0);
        if (n <= 0) {
            return false;
        }
        strPending.append(abBuf, static_cast<size_t>(n));
        return true;
    }
    // The qualified name of the first element inside the envelope's Body.
    static std::string bodyElementOf(const std::string &strBody)
    {
        size_t at = 0;
        while ((at = strBody.find("Body", at)) != std::string::npos) {
            const bool bTag = at > 0 && (strBody[at - 1] == '<' || strBody[at - 1] == ':') &&
                              (strBody[at + 4] == '>' || strBody[at + 4] == ' ');
            at += 4;
            if (!bTag) {
                continue;
            }
            size_t open = strBody.find('>', at);
            while (open != std::string::npos) {
                open = strBody.find('<', open);
                if (open == std::string::npos || strBody.compare(open, 2, "</") == 0) {
                    return std::string();
                }
                if (strBody.compare(open, 2, "<!") != 0 && strBody.compare(open, 2, "<?") != 0) {
                    break;
                }
                open = strBody.find('>', open);
            }
            if (open == std::string::npos) {
                return std::string();
            }
            const size_t end = strBody.find_first_of(" \t\r\n/>", open + 1);
            return strBody.substr(open + 1, end - open - 1);
        }
        return std::string();
    }
    // The namespace the first declaration of the prefix names (the default
    // namespace's for an empty prefix); empty when none does.
    static std::string namespaceOf(const std::string &strBody, const std::string &strPrefix)
    {
        const std::string strKey = (strPrefix.empty() ? std::string("xmlns") : "xmlns:" + strPrefix) + "=";
        for (size_t at = strBody.find(strKey); at != std::string::npos; at = strBody.find(strKey, at + 1)) {
            const char cBefore = at > 0 ? strBody[at - 1] : ' ';
            const size_t quote = at + strKey.size();
            if ((cBefore == ' ' || cBefore == '\t' || cBefore == '\r' || cBefore == '\n') && quote < strBody.size() &&
                (strBody[quote] == '"' || strBody[quote] == '\'')) {
                const size_t end = strBody.find(strBody[quote], quote + 1);
                return end == std::string::npos ? std::string() : strBody.substr(quote + 1, end - quote - 1);
            }
        }
        return std::string();
    }

    void relay(int iConn, const CameraRequest &request, std::string strRaw)
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (request.path == "/" && !m_strRootPath.empty()) {
                strRaw.replace(request.method.size() + 1, 1, m_strRootPath);
            }
        }
        const int iBehind = loopbackSocket(SOCK_STREAM);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(m_behind.port());
        inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        if (connect(iBehind, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0) {
            giveUpAfter(iBehind, 60);
            if (sendAll(iBehind, strRaw.data(), strRaw.size())) {
                char abBuf[16384];
                ssize_t n;
                while ((n = recv(iBehind, abBuf, sizeof(abBuf), 0)) > 0) {
                    if (!sendAll(iConn, abBuf, static_cast<size_t>(n))) {
                        break;
                    }
                }
            }
        }
        close(iBehind);
    }

    void write(int iConn, const CameraReply &reply)
    {
        const size_t piece = reply.pieceBytes != 0 ? reply.pieceBytes : std::max<size_t>(reply.bytes.size(), 1);
        for (size_t at = 0; at < reply.bytes.size(); at += piece) {
            if (at > 0 && reply.gapMs > 0 && !pause(reply.gapMs)) {
                return;
            }
            const size_t n = std::min(piece, reply.bytes.size() - at);
            if (!sendAll(iConn, reply.bytes.data() + at, n)) {
                return;
            }
            m_bytesOut += n;
        }
        for (size_t out = 0; !reply.filler.empty() && out < reply.fillerCap; out += reply.filler.size()) {
            if (reply.gapMs > 0 && !pause(reply.gapMs)) {
                return;
            }
            if (!sendAll(iConn, reply.filler.data(), reply.filler.size())) {
                return;
            }
            m_bytesOut += reply.filler.size();
        }
    }
    // false once the camera stops.
    bool pause(uint32_t udwMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return !m_wake.wait_for(lock, std::chrono::milliseconds(udwMs), [this] { return m_stopped; });
    }
    static bool sendAll(int iConn, const char *p, size_t n)
    {
        while (n > 0) {
            const ssize_t sent = send(iConn, p, n, MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            p += sent;
            n -= static_cast<size_t>(sent);
        }
        return true;
    }

    devsim::Server m_behind;
    devsim::OnvifCamera m_camera;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    CameraAnswer m_answer;
    std::vector<CameraRequest> m_requests;
    std::list<int> m_open;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Worker> m_workers;
    std::string m_strRootPath;
    std::atomic<size_t> m_answered{0};
    std::atomic<size_t> m_bytesOut{0};
    std::atomic<size_t> m_answering{0};
    bool m_stopped = false;
    int m_listen = -1;
    std::thread m_accept;
};

}  // namespace korval_test
