// A small scripted RTSP peer for the hostile cases: it listens on an
// address of its own (127.0.0.1 plays the device, 127.0.0.2 another host),
// answers every request as the test's script says and keeps each request
// it got. A UDP socket on the same address is where its RTP comes from.
// It can play a device that stops answering (the script answers nothing)
// or that no longer reads its connections (stopReading), and tells how many
// of the clients' connections are still open.
#pragma once

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback.h"

namespace media_test {

// A socket bound to address:0 (listening, for a stream socket).
inline int boundSocket(const char *pszAddress, int iType)
{
    const int iSocket = korval_test::loopbackSocket(iType, pszAddress);
    if (iType == SOCK_STREAM) {
        listen(iSocket, 16);
    }
    return iSocket;
}

using korval_test::boundPort;

// Whether a client's connection waits on the listening socket: what a call
// that returned has connected is there by then.
inline bool connectionWaiting(int iListen)
{
    pollfd pfd{iListen, POLLIN, 0};
    return poll(&pfd, 1, 0) == 1;
}

class RtspPeer {
public:
    struct Request {
        std::string strMethod;
        std::string strUri;
        std::string strAuthorization;
        std::string strTransport;
        std::string strHead;  // the request line and headers as sent
    };
    // The answer to a request: status line and headers without CSeq, each
    // line ending in CRLF, then the blank line and any body (rtspAnswer);
    // empty to leave the request unanswered.
    using Script = std::function<std::string(const Request &)>;

    RtspPeer(const char *pszAddress, Script script)
        : m_strAddress(pszAddress), m_script(std::move(script)), m_iListen(boundSocket(pszAddress, SOCK_STREAM)),
          m_iRtp(boundSocket(pszAddress, SOCK_DGRAM))
    {
        if (pipe2(m_aiStop, O_CLOEXEC) != 0) {
            m_aiStop[0] = m_aiStop[1] = -1;
        }
        if (pipe2(m_aiDeaf, O_CLOEXEC) != 0) {
            m_aiDeaf[0] = m_aiDeaf[1] = -1;
        }
        m_accept = std::thread([this] { acceptAll(); });
    }
    ~RtspPeer()
    {
        finish();
        close(m_iListen);
        close(m_iRtp);
        close(m_aiStop[0]);
        close(m_aiStop[1]);
        close(m_aiDeaf[0]);
        close(m_aiDeaf[1]);
    }
    RtspPeer(const RtspPeer &) = delete;
    RtspPeer &operator=(const RtspPeer &) = delete;

    std::string url(const std::string &strPath, const std::string &strUserInfo = "") const
    {
        return "rtsp://" + (strUserInfo.empty() ? "" : strUserInfo + "@") + m_strAddress + ":" +
               std::to_string(boundPort(m_iListen)) + strPath;
    }
    int rtpSocket() const { return m_iRtp; }
    uint16_t rtpPort() const { return boundPort(m_iRtp); }

    // Takes no more connections and reads what the clients sent until they
    // closed: once the client's calls returned, requests() is complete.
    void finish()
    {
        if (m_accept.joinable()) {
            (void)!write(m_aiStop[1], "x", 1);
            m_accept.join();
        }
        for (std::thread &t : m_connections) {
            t.join();
        }
        m_connections.clear();
    }
    std::vector<Request> requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    // Connections whose client has not closed them (nor gone silent for ten
    // seconds).
    int openConnections() const { return m_iOpen.load(); }
    // From now on no connection is read any more (what the clients send
    // stays in their sockets) until finish().
    void stopReading() { (void)!write(m_aiDeaf[1], "x", 1); }

private:
    // Once stopped, the connections still waiting are taken too.
    void acceptAll()
    {
        for (;;) {
            pollfd afd[2] = {{m_iListen, POLLIN, 0}, {m_aiStop[0], POLLIN, 0}};
            const bool bStop = poll(afd, 2, -1) < 0 || (afd[1].revents & POLLIN) != 0;
            if (bStop && !connectionWaiting(m_iListen)) {
                return;
            }
            const int iConn = accept(m_iListen, nullptr, nullptr);
            if (iConn >= 0) {
                m_connections.emplace_back([this, iConn] { serve(iConn); });
            }
        }
    }

    // Whether the connection is to be read on (or a request read already
    // to be answered): false once the client stayed silent for ten seconds,
    // or, after the peer stopped reading, once finish() came.
    bool readOn(int iConn, const std::string &strIn)
    {
        if (strIn.find("\r\n\r\n") != std::string::npos) {
            return true;
        }
        pollfd afd[2] = {{iConn, POLLIN, 0}, {m_aiDeaf[0], POLLIN, 0}};
        if (poll(afd, 2, 10000) <= 0) {
            return false;
        }
        if ((afd[1].revents & POLLIN) != 0) {
            pollfd stop{m_aiStop[0], POLLIN, 0};
            while (poll(&stop, 1, -1) < 0 && errno == EINTR) {
            }
            return false;
        }
        return true;
    }

    void serve(int iConn)
    {
        ++m_iOpen;
        // A client that stops talking ends the peer's read in time.
        timeval tv{10, 0};
        setsockopt(iConn, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        std::string strIn;
        std::string strHead;
        while (readOn(iConn, strIn) && korval_test::nextRequestHead(iConn, strIn, strHead)) {
            Request request;
            request.strMethod = strHead.substr(0, strHead.find(' '));
            const size_t uriStart = request.strMethod.size() + 1;
            request.strUri = strHead.substr(uriStart, strHead.find(' ', uriStart) - uriStart);
            request.strAuthorization = korval_test::headerOf(strHead, "Authorization");
            request.strTransport = korval_test::headerOf(strHead, "Transport");
            request.strHead = strHead;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(request);
            }
            std::string strAnswer = m_script(request);
            if (strAnswer.empty()) {
                continue;
            }
            const size_t eol = strAnswer.find("\r\n");
            strAnswer.insert(eol + 2, "CSeq: " + korval_test::headerOf(strHead, "CSeq") + "\r\n");
            send(iConn, strAnswer.data(), strAnswer.size(), MSG_NOSIGNAL);
        }
        close(iConn);
        --m_iOpen;
    }

    const std::string m_strAddress;
    Script m_script;
    int m_iListen;
    int m_iRtp;
    int m_aiStop[2] = {-1, -1};
    int m_aiDeaf[2] = {-1, -1};  // readable once the peer stopped reading
    std::thread m_accept;
    std::vector<std::thread> m_connections;
    std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::atomic<int> m_iOpen{0};
};

// "RTSP/1.0 <status>" with the header lines given (each ending in CRLF) and
// the body, its length announced.
inline std::string rtspAnswer(const std::string &strStatus, const std::string &strHeaders = "",
                              const std::string &strBody = "")
{
    return "RTSP/1.0 " + strStatus + "\r\n" + strHeaders + "Content-Length: " + std::to_string(strBody.size()) +
           "\r\n\r\n" + strBody;
}

}  // namespace media_test
