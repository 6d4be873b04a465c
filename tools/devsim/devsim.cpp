/*
 * Runs a small HTTP/1.1 server that plays a device from scripted routes, and offers client calls
 * that send raw bytes or an event to some other listener. One thread accepts connections and gives
 * each its own worker, which reads a request, checks its credentials, logs it, picks a queued
 * reply or a handler, and writes the answer. The workers and the public methods meet in
 * Server::Impl, whose mutex guards routes, log, credentials and connection tables. That mutex is
 * let go before handlers run and before replies are sent, so a slow client or a handler that calls
 * back does not block the rest.
 */
#include "devsim.h"
#include "auth_params.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace devsim {

namespace {

// Bounds on what one request may make the server hold in memory. The head limit is tested before
// each read, so a head can pass it by up to one read chunk before it is refused.
constexpr size_t kHeadLimit = 64 * 1024;
constexpr size_t kBodyLimit = 256u * 1024 * 1024;

// The cast to unsigned char matters: tolower on a negative char, as bytes above 127 may be, is
// undefined.
bool equalsNoCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Leading blanks are spaces and tabs, while trailing ones include CR and LF too. A text of nothing
// but spaces and tabs gives an empty string.
std::string trim(const std::string &s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) {
        return "";
    }
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool globMatch(const char *pattern, const char *text)
{
    // Iterative '*' matching with one back-track point.
    const char *star = nullptr;
    const char *resume = nullptr;
    while (*text != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == *text) {
            ++pattern;
            ++text;
        } else if (star != nullptr) {
            // Mismatch after a star: let the star swallow one more character and try the rest of
            // the pattern again from there. Keeping just the latest star is enough, since an
            // earlier one could gain nothing by taking more.
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern may consist of stars alone, each
    // matching nothing.
    while (*pattern == '*') {
        ++pattern;
    }
    return *pattern == '\0';
}

// Gives two lower-case hex digits for each digest byte, high half first: 32 characters for MD5, 64
// for SHA-256. The byte 0xA7 becomes "a7".
std::string hexDigest(const EVP_MD *md, const std::string &text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, md, nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

// The result has two characters for each byte asked for, so the 16 used for a nonce give 32.
std::string randomHex(size_t bytes)
{
    std::vector<unsigned char> raw(bytes);
    RAND_bytes(raw.data(), static_cast<int>(bytes));
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// send() may take part of the data, so the loop goes on from what was accepted. MSG_NOSIGNAL turns
// a write to a closed peer into an error return instead of a SIGPIPE that would end the process.
// False means that some of the data may already have gone out.
bool sendAll(int fd, const std::string &data)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// One method and path with what answers it: either a handler or a queue of replies. Setting one of
// the two through route() clears or bypasses the other.
struct Route {
    std::string method;
    std::string path;
    // True when the path holds a '*'; answer() tries such routes after the exact ones.
    bool glob = false;
    // Replies are handed out in order and the last one stays: with A and B queued, requests get A,
    // B, B and so on.
    std::deque<Reply> queue;
    Handler handler;
};

// The flag is shared between the thread and the list, and is set as the thread's last step, so
// acceptLoop() can tell which threads it may join without waiting on a client.
struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
};

// Shared by the worker that serves the connection and by callers of push() and dropConnection(),
// who may still hold it when the worker ends.
struct KeptConnection {
    int fd = -1;
    std::mutex sendLock;  // a reply and a push never interleave
    // Guarded by sendLock. Once false, fd must not be touched: the descriptor gets closed and the
    // system may give its number to another connection.
    bool open = true;
};

// The socket address of a numeric IPv4 or IPv6 text and a port: its length,
// 0 when the text is neither.
socklen_t socketAddress(const std::string &text, uint16_t port, sockaddr_storage &out)
{
    // Clearing the whole structure leaves the fields not set below, such as the IPv6 scope and
    // flow information, at zero.
    out = sockaddr_storage{};
    auto *v4 = reinterpret_cast<sockaddr_in *>(&out);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        return sizeof(*v4);
    }
    auto *v6 = reinterpret_cast<sockaddr_in6 *>(&out);
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        return sizeof(*v6);
    }
    // Host names end up here too, as inet_pton takes numeric text and does no lookup.
    return 0;
}

}  // namespace

std::string md5Hex(const std::string &bytes)
{
    return hexDigest(EVP_md5(), bytes);
}

// Walks the text once, with i at the next unread character. A name given twice keeps its last
// value, and text after the last '=' pair is ignored.
std::map<std::string, std::string> parseAuthParams(const std::string &text)
{
    std::map<std::string, std::string> params;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\t')) {
            ++i;
        }
        // Searching for '=' first means the name is whatever stands before it. With no further '='
        // there is nothing left to pair up.
        size_t eq = text.find('=', i);
        if (eq == std::string::npos) {
            break;
        }
        std::string key = trim(text.substr(i, eq - i));
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        i = eq + 1;
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        std::string value;
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') {
                // A backslash in a quoted value makes the next character literal, so the quoted
                // text a\"b is read as a"b and does not end at the inner quote.
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i;
                }
                value += text[i++];
            }
            // When the quote was never closed this moves i one past the end, which the loop
            // condition copes with.
            ++i;  // closing quote
        } else {
            // A bare value runs to the next comma or the end of the text; i is left on the comma,
            // which the skip at the top of the loop takes.
            size_t end = text.find(',', i);
            value = trim(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
            i = (end == std::string::npos) ? text.size() : end;
        }
        params[key] = value;
    }
    return params;
}

// The first header of that name wins. An absent header and an empty one both give "", and
// hasHeader() tells them apart.
std::string Request::header(const std::string &name) const
{
    for (const auto &h : headers) {
        if (equalsNoCase(h.first, name)) {
            return h.second;
        }
    }
    return "";
}

bool Request::hasHeader(const std::string &name) const
{
    for (const auto &h : headers) {
        if (equalsNoCase(h.first, name)) {
            return true;
        }
    }
    return false;
}

// Wraps the data in the device protocol's response object. A status code other than 0 changes the
// texts to "Failed", while ResponseCode stays 0 and the HTTP status is not touched. Both JSON
// arguments are pasted in as they are, so the caller has to pass valid JSON, with quotes around a
// string id.
Reply Reply::envelope(int statusCode, const std::string &dataJson, const std::string &createdIdJson)
{
    std::string body = "{\"Response\":{\"ResponseCode\":0,\"SubResponseCode\":0,\"ResponseString\":\"";
    body += statusCode == 0 ? "Succeed" : "Failed";
    body += "\",\"StatusCode\":" + std::to_string(statusCode) + ",\"StatusString\":\"";
    body += statusCode == 0 ? "Succeed" : "Failed";
    body += "\"";
    if (!createdIdJson.empty()) {
        body += ",\"CreatedID\":" + createdIdJson;
    }
    // An empty argument becomes null, since nothing after "Data": would make the body invalid
    // JSON.
    body += ",\"Data\":" + (dataJson.empty() ? std::string("null") : dataJson) + "}}";
    return json(body);
}

Reply Reply::json(const std::string &body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.headers.emplace_back("Content-Type", "application/json");
    return r;
}

Reply Reply::text(const std::string &body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.headers.emplace_back("Content-Type", "text/plain");
    return r;
}

Reply Reply::binary(const std::string &bytes, const std::string &contentType)
{
    Reply r;
    r.body = bytes;
    r.headers.emplace_back("Content-Type", contentType);
    return r;
}

Reply Reply::code(int status)
{
    Reply r;
    r.status = status;
    return r;
}

// serve() reads this flag after any delay and closes the connection without writing a byte.
Reply Reply::dropped()
{
    Reply r;
    r.drop = true;
    return r;
}

// Adds without replacing, so a name used twice is sent twice. Returning the reply lets calls be
// chained.
Reply &Reply::header(const std::string &name, const std::string &value)
{
    headers.emplace_back(name, value);
    return *this;
}

Reply &Reply::delay(uint32_t ms)
{
    delayMs = ms;
    return *this;
}

// Codes without an entry get the neutral word "Status", so that the status line still has a reason
// text.
std::string statusText(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

namespace {

// The value of a parameter of a header value ("...; name=value" or
// name="value"), empty when absent.
std::string headerParameter(const std::string &value, const std::string &name)
{
    size_t at = 0;
    while ((at = value.find(name + "=", at)) != std::string::npos) {
        // The name must start a parameter, at the beginning or after ';' or a space. So a search
        // for "name" passes over the tail of "filename=", where the character before the match is
        // 'e'.
        if (at == 0 || value[at - 1] == ';' || value[at - 1] == ' ') {
            size_t begin = at + name.size() + 1;
            // A quoted value ends at the next quote and may hold ';', while a bare one ends at the
            // ';'. Backslashes have no special meaning here, unlike in parseAuthParams().
            if (begin < value.size() && value[begin] == '"') {
                size_t end = value.find('"', begin + 1);
                return value.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin - 1);
            }
            size_t end = value.find(';', begin);
            return value.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        }
        at += name.size();
    }
    return "";
}

}  // namespace

// Steps through a multipart body from delimiter to delimiter until a part of the wanted name turns
// up. False covers a request that is not a form, a body cut short and a name that is not there.
// With out null the call just tests for the part.
bool formPart(const Request &request, const std::string &name, FormPart *out)
{
    const std::string type = request.header("Content-Type");
    const std::string boundary = headerParameter(type, "boundary");
    if (type.rfind("multipart/form-data", 0) != 0 || boundary.empty()) {
        return false;
    }
    const std::string delimiter = "--" + boundary;
    const std::string &body = request.body;
    size_t at = body.find(delimiter);
    while (at != std::string::npos) {
        size_t headStart = at + delimiter.size();
        if (body.compare(headStart, 2, "--") == 0) {
            return false;  // the closing delimiter
        }
        headStart += 2;  // CRLF after the delimiter
        size_t headEnd = body.find("\r\n\r\n", headStart);
        if (headEnd == std::string::npos) {
            return false;
        }
        // The CRLF before a delimiter belongs to the delimiter, not to the content. Looking from
        // headEnd + 4 on also finds it right away when the part is empty.
        size_t next = body.find("\r\n" + delimiter, headEnd + 4);
        if (next == std::string::npos) {
            return false;
        }
        const std::string head = body.substr(headStart, headEnd - headStart);
        if (headerParameter(head, "name") == name) {
            if (out != nullptr) {
                out->fileName = headerParameter(head, "filename");
                // The content lies between the blank line and that CRLF. With headEnd at 100 and
                // next at 110 it starts at 104 and has 110 - 100 - 4 = 6 bytes.
                out->content = body.substr(headEnd + 4, next - headEnd - 4);
            }
            return true;
        }
        // Past the CRLF, so that at points to the "--" of the next delimiter, as it did in the
        // first round.
        at = next + 2;
    }
    return false;
}

struct Server::Impl {
    // Guards the state that workers and callers share, but is not held while a KeptConnection's
    // sendLock is being taken.
    mutable std::mutex mutex;
    // Signalled on a thaw and on stop(); held connections and delayed replies both wait on it and
    // test their own condition again.
    std::condition_variable stopSignal;
    bool stopping = false;
    bool frozen = false;
    // Freezes so far, and the last one whose held connections are dropped:
    // a connection that waited through such a freeze is closed unread.
    uint64_t freezes = 0;
    uint64_t droppedFreeze = 0;
    size_t held = 0;  // connections waiting for a thaw now
    std::string address = "127.0.0.1";
    int listenFd = -1;
    // A pipe that lets stop() end the accept thread's poll(), which otherwise waits without limit.
    int wakeRead = -1;
    int wakeWrite = -1;
    uint16_t boundPort = 0;
    std::thread acceptThread;
    std::vector<Worker> workers;
    // Sockets that workers are serving now, so that stop() can shut them down and end their
    // blocking reads.
    std::set<int> openFds;
    // Connections kept open at the client's asking, by id: the device may
    // write onto them between replies.
    std::map<uint32_t, std::shared_ptr<KeptConnection>> kept;
    // Ids start at 1, which leaves 0 to mean a connection that is not kept.
    uint32_t nextConnection = 1;

    std::vector<Route> routes;
    std::vector<Request> log;

    Auth mode = Auth::None;
    std::string user;
    std::string password;
    bool qop = true;
    std::string realm = "devsim";
    std::string nonce = randomHex(16);
    // Nonces that were once valid. A client that answers with one is told that its nonce is stale,
    // and so can try again with the new one and the same password.
    std::set<std::string> oldNonces;
    // Set by expireNonce(); the next correct answer is then refused once with a fresh nonce.
    bool nonceExpired = false;
    uint32_t challenges = 0;

    void acceptLoop();
    void serve(int fd);
    // carry: bytes read past the previous request on the connection, and
    // afterwards past this one.
    bool readRequest(int fd, Request &request, std::string &carry);
    bool checkAuth(const Request &request, bool *stale);
    Reply challenge(bool stale);
    // The queued reply of the request's route, or its handler in *handler.
    Reply answer(const Request &request, Handler *handler);
    // The caller holds the mutex. The old nonce has to be stored before it is overwritten, or
    // checkAuth() could not recognise it later.
    void newNonce()
    {
        oldNonces.insert(nonce);
        nonce = randomHex(16);
        nonceExpired = false;
    }
};

Server::Server() : m_impl(new Impl) {}

// The threads use the Impl by reference, so they have to be joined before it goes away.
Server::~Server() { stop(); }

bool Server::start(uint16_t port, const std::string &address)
{
    Impl &d = *m_impl;
    // A server that is already running stays as it is: the new port and address are ignored and
    // the call succeeds.
    if (d.listenFd >= 0) {
        return true;
    }
    sockaddr_storage addr{};
    socklen_t length = socketAddress(address, port, addr);
    if (length == 0) {
        return false;
    }
    int fd = socket(addr.ss_family, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    int on = 1;
    // Lets a new start take the same port while connections of an earlier run are still in the
    // system's closing states.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    int pipeFds[2];
    // pipe() comes last in the chain, so whichever call fails, the socket is the one thing to
    // close.
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), length) != 0 || listen(fd, 64) != 0 ||
        pipe(pipeFds) != 0) {
        close(fd);
        return false;
    }
    // With port 0 the system picks a free port, and asking the socket is the way to learn which
    // one.
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length);
    d.boundPort = ntohs(addr.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&addr)->sin6_port
                                                   : reinterpret_cast<sockaddr_in *>(&addr)->sin_port);
    d.address = address;
    d.listenFd = fd;
    d.wakeRead = pipeFds[0];
    d.wakeWrite = pipeFds[1];
    d.stopping = false;
    d.acceptThread = std::thread([&d] { d.acceptLoop(); });
    return true;
}

// Holds connections back before their next request is read. Repeating the same state does not
// count as another freeze. dropHeld has an effect just on a thaw: it marks the freeze that ends,
// so that connections which waited through it are closed unread.
void Server::freeze(bool frozen, bool dropHeld)
{
    {
        std::lock_guard<std::mutex> guard(m_impl->mutex);
        if (frozen && !m_impl->frozen) {
            ++m_impl->freezes;
        }
        if (!frozen && m_impl->frozen && dropHeld) {
            m_impl->droppedFreeze = m_impl->freezes;
        }
        m_impl->frozen = frozen;
    }
    m_impl->stopSignal.notify_all();
}

size_t Server::heldConnections() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->held;
}

// Ends the workers in order: flag and shut down, wake, join, and only then close the descriptors
// the accept thread polls. Calling it on a stopped server does nothing, and start() may be called
// again afterwards.
void Server::stop()
{
    Impl &d = *m_impl;
    if (d.listenFd < 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(d.mutex);
        d.stopping = true;
        // shutdown() makes a blocked recv() return, yet leaves the descriptor open; each worker
        // closes its own.
        for (int fd : d.openFds) {
            shutdown(fd, SHUT_RDWR);
        }
    }
    d.stopSignal.notify_all();
    char byte = 1;
    (void)!write(d.wakeWrite, &byte, 1);
    // The accept thread is the one that adds and removes workers, so once it has ended the list
    // can be walked without the mutex. Holding the mutex here would deadlock, since a worker takes
    // it before it ends.
    d.acceptThread.join();
    for (Worker &w : d.workers) {
        w.thread.join();
    }
    d.workers.clear();
    close(d.listenFd);
    close(d.wakeRead);
    close(d.wakeWrite);
    d.listenFd = d.wakeRead = d.wakeWrite = -1;
}

uint16_t Server::port() const { return m_impl->boundPort; }

std::string Server::address() const { return m_impl->address; }

std::string Server::url(const std::string &path) const
{
    // A colon marks an IPv6 address, which needs brackets in a URL to keep it apart from the port.
    const bool v6 = m_impl->address.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + m_impl->address + "]" : m_impl->address) + ":" +
           std::to_string(m_impl->boundPort) + path;
}

// The nonce is left alone, so a client's nonce stays valid across a change of password or mode.
void Server::setAuth(Auth mode, const std::string &user, const std::string &password, bool qop)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->mode = mode;
    m_impl->user = user;
    m_impl->password = password;
    m_impl->qop = qop;
}

void Server::setRealm(const std::string &realm)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->realm = realm;
}

void Server::rotateNonce()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->newNonce();
}

void Server::expireNonce()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->nonceExpired = true;
}

std::string Server::nonce() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->nonce;
}

uint32_t Server::challengeCount() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->challenges;
}

void Server::route(const std::string &method, const std::string &path, const Reply &reply)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    for (Route &r : m_impl->routes) {
        if (r.method == method && r.path == path) {
            // A plain reply takes over from a handler. Otherwise it is added behind the replies
            // already queued for this method and path.
            r.handler = nullptr;
            r.queue.push_back(reply);
            return;
        }
    }
    Route r;
    r.method = method;
    r.path = path;
    // answer() sorts routes by this flag, so it has to be set wherever a route is created.
    r.glob = path.find('*') != std::string::npos;
    r.queue.push_back(reply);
    m_impl->routes.push_back(std::move(r));
}

void Server::route(const std::string &method, const std::string &path, Handler handler)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    for (Route &r : m_impl->routes) {
        if (r.method == method && r.path == path) {
            // Replies queued earlier are dropped, so they do not come back if a plain reply later
            // replaces the handler.
            r.queue.clear();
            r.handler = std::move(handler);
            return;
        }
    }
    Route r;
    r.method = method;
    r.path = path;
    r.glob = path.find('*') != std::string::npos;
    r.handler = std::move(handler);
    m_impl->routes.push_back(std::move(r));
}

// Held through a shared pointer: the handlers on the server and the copy returned to the caller
// work on the same values. It needs a mutex of its own, because handlers run outside the server's.
struct SettingsStore::Values {
    std::string initial;
    mutable std::mutex mutex;
    std::map<std::string, std::string> bodies;  // path -> body last written
};

SettingsStore::SettingsStore(std::string initialDataJson) : m_values(std::make_shared<Values>())
{
    m_values->initial = std::move(initialDataJson);
}

// A GET gives back the body last written to exactly that path, or the initial data if there is
// none or it was empty. Any other method stores its body. Behind a pattern with '*', each concrete
// path therefore keeps its own value.
Reply SettingsStore::handle(const Request &request) const
{
    std::lock_guard<std::mutex> guard(m_values->mutex);
    if (request.method == "GET") {
        auto it = m_values->bodies.find(request.path);
        bool held = it != m_values->bodies.end() && !it->second.empty();
        return Reply::envelope(0, held ? it->second : m_values->initial);
    }
    m_values->bodies[request.path] = request.body;
    return Reply::envelope(0, "{}");
}

std::string SettingsStore::stored(const std::string &path) const
{
    std::lock_guard<std::mutex> guard(m_values->mutex);
    auto it = m_values->bodies.find(path);
    return it == m_values->bodies.end() ? std::string() : it->second;
}

SettingsStore Server::store(const std::string &pathPattern, const std::string &initialDataJson)
{
    SettingsStore values(initialDataJson);
    for (const char *method : {"GET", "PUT", "POST"}) {
        route(method, pathPattern, [values](const Request &request) { return values.handle(request); });
    }
    return values;
}

void Server::clearRoutes()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->routes.clear();
}

std::vector<Request> Server::requests() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->log;
}

bool Server::lastRequest(const std::string &path, Request *out) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    // From the newest entry back, so the first match is the latest request. The path may be a
    // pattern with '*'.
    for (auto it = m_impl->log.rbegin(); it != m_impl->log.rend(); ++it) {
        if (globMatch(path.c_str(), it->path.c_str())) {
            if (out != nullptr) {
                *out = *it;
            }
            return true;
        }
    }
    return false;
}

void Server::clearRequests()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->log.clear();
}

void Server::Impl::acceptLoop()
{
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // The wake pipe is looked at before accept(), as accept() could block when nothing but the
        // pipe is ready. Its byte is not read, because stop() closes the pipe anyway.
        if (ready < 0 || (fds[1].revents & POLLIN) != 0) {
            return;
        }
        int fd = accept(listenFd, nullptr, nullptr);
        if (fd < 0) {
            continue;
        }
        std::lock_guard<std::mutex> guard(mutex);
        // The connection may have been accepted while stop() was setting the flag. Its descriptor
        // would then be missing from the ones stop() shut down, so no worker is started for it.
        if (stopping) {
            close(fd);
            return;
        }
        // Reap finished connections so that a long run does not pile up threads.
        for (auto it = workers.begin(); it != workers.end();) {
            if (it->done->load()) {
                // Does not block for long, though the mutex is held: the flag is set after serve()
                // has returned, when the thread no longer needs the mutex.
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
        // Entered before the worker starts and under the same lock as the stopping test, so stop()
        // finds each socket that has a worker.
        openFds.insert(fd);
        auto done = std::make_shared<std::atomic<bool>>(false);
        workers.push_back({std::thread([this, fd, done] {
                               serve(fd);
                               done->store(true);
                           }),
                           done});
    }
}

// Fills in the request from the socket, starting with bytes left over from the one before. False
// means the connection should be closed: the peer has gone, the receive timeout ran out, a limit
// was passed or the request line is malformed.
bool Server::Impl::readRequest(int fd, Request &request, std::string &carry)
{
    std::string data;
    data.swap(carry);
    char chunk[8192];
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kHeadLimit) {
            return false;
        }
        ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data.append(chunk, static_cast<size_t>(n));
    }
    std::string head = data.substr(0, headEnd);
    std::string rest = data.substr(headEnd + 4);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t sp1 = requestLine.find(' ');
    // First and last space frame the target, so "GET /x?y=1 HTTP/1.1" gives the target "/x?y=1",
    // the path "/x" and the query "y=1". A line with a single space has no version and is refused.
    size_t sp2 = requestLine.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1) {
        return false;
    }
    request.method = requestLine.substr(0, sp1);
    request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t q = request.target.find('?');
    request.path = request.target.substr(0, q);
    request.query = (q == std::string::npos) ? "" : request.target.substr(q + 1);
    size_t pos = (lineEnd == std::string::npos) ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        if (end == std::string::npos) {
            end = head.size();
        }
        std::string line = head.substr(pos, end - pos);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            request.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
        }
        pos = end + 2;
    }
    // Such a client holds its body back until it gets this interim answer, so it must go out
    // before the body is read.
    if (equalsNoCase(request.header("Expect"), "100-continue")) {
        sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
    }
    // Reads until rest holds at least the given number of bytes; it may end up with more, which
    // belong to the next chunk or request.
    auto readMore = [&](size_t needed) {
        while (rest.size() < needed) {
            ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            rest.append(chunk, static_cast<size_t>(n));
        }
        return true;
    };
    if (equalsNoCase(request.header("Transfer-Encoding"), "chunked")) {
        size_t at = 0;
        for (;;) {
            size_t crlf;
            while ((crlf = rest.find("\r\n", at)) == std::string::npos) {
                if (!readMore(rest.size() + 1)) {
                    return false;
                }
            }
            // The size is hexadecimal, and strtoul stops at a ';', which skips a chunk extension.
            size_t size = strtoul(rest.substr(at, crlf - at).c_str(), nullptr, 16);
            // Testing size by itself first keeps the sum in the second test from overflowing.
            if (size > kBodyLimit || request.body.size() + size > kBodyLimit) {
                return false;
            }
            if (size == 0) {
                carry = rest.size() > crlf + 4 ? rest.substr(crlf + 4) : std::string();
                return true;
            }
            // Waits for the size line's CRLF, the data and the CRLF after it. For "5", CRLF,
            // "hello", CRLF with at 0, crlf is 1, so 1 + 2 + 5 + 2 = 10 bytes are needed, the data
            // starts at 3 and the next size line at 10.
            if (!readMore(crlf + 2 + size + 2)) {
                return false;
            }
            request.body += rest.substr(crlf + 2, size);
            at = crlf + 2 + size + 2;
        }
    }
    std::string lengthText = request.header("Content-Length");
    size_t length = lengthText.empty() ? 0 : strtoul(lengthText.c_str(), nullptr, 10);
    if (length > kBodyLimit || !readMore(length)) {
        return false;
    }
    request.body = rest.substr(0, length);
    // Bytes after the body are the start of a request the client sent without waiting; the next
    // call begins with them.
    carry = rest.substr(length);
    return true;
}

// The caller holds the mutex. Each call counts towards challengeCount(), whatever the reason for
// the refusal.
Reply Server::Impl::challenge(bool stale)
{
    ++challenges;
    Reply r = Reply::text("Unauthorized", 401);
    std::string line;
    if (mode == Auth::Basic) {
        line = "Basic realm=\"" + realm + "\"";
    } else {
        line = "Digest realm=\"" + realm + "\"";
        if (qop) {
            line += ", qop=\"auth\"";
        }
        // For MD5 no algorithm is named, as that is the default; checkAuth() accepts an answer
        // that leaves it out or says MD5.
        if (mode == Auth::DigestSHA256) {
            line += ", algorithm=SHA-256";
        }
        line += ", nonce=\"" + nonce + "\"";
        if (stale) {
            line += ", stale=true";
        }
    }
    r.header("WWW-Authenticate", line);
    return r;
}

namespace {

// The uri of a Digest answer may also be the effective request URI (RFC 7616,
// section 3.4): "http://" and the Host header before the request target, the
// scheme and host in any case. Clients that fetch a full address they were
// given sign it that way.
bool isEffectiveRequestUri(const std::string &uri, const Request &request)
{
    const std::string prefix = "http://" + request.header("Host");
    // Comparing the lengths first means the cut at prefix.size() lies within uri. The target is
    // compared exactly, since letter case counts in a path.
    return uri.size() == prefix.size() + request.target.size() && equalsNoCase(uri.substr(0, prefix.size()), prefix) &&
           uri.compare(prefix.size(), std::string::npos, request.target) == 0;
}

}  // namespace

// Recomputes the answer the client should have given and compares. The caller holds the mutex, as
// the state may change here: a correct answer on an expired nonce brings in a new one. *stale
// tells challenge() to say that the nonce, not the password, was the problem.
bool Server::Impl::checkAuth(const Request &request, bool *stale)
{
    *stale = false;
    if (mode == Auth::None) {
        return true;
    }
    std::string line = request.header("Authorization");
    size_t space = line.find(' ');
    std::string scheme = line.substr(0, space);
    std::string rest = (space == std::string::npos) ? "" : line.substr(space + 1);
    if (mode == Auth::Basic) {
        if (!equalsNoCase(scheme, "Basic")) {
            return false;
        }
        std::string coded = trim(rest);
        std::vector<unsigned char> plain(coded.size() + 3);
        int n = EVP_DecodeBlock(plain.data(), reinterpret_cast<const unsigned char *>(coded.data()),
                                static_cast<int>(coded.size()));
        if (n < 0) {
            return false;
        }
        // EVP_DecodeBlock counts the padding bytes as output.
        size_t pad = 0;
        // Four characters decode to three counted bytes, so "YWI=" gives n = 3, less 1 for the
        // padding, which leaves the two bytes "ab".
        if (!coded.empty() && coded.back() == '=') {
            pad = (coded.size() >= 2 && coded[coded.size() - 2] == '=') ? 2 : 1;
        }
        std::string text(reinterpret_cast<char *>(plain.data()), static_cast<size_t>(n) - pad);
        return text == user + ":" + password;
    }
    if (!equalsNoCase(scheme, "Digest")) {
        return false;
    }
    auto p = parseAuthParams(rest);
    const EVP_MD *md = (mode == Auth::DigestSHA256) ? EVP_sha256() : EVP_md5();
    // Reading a missing parameter with [] yields "", which the tests below treat as not given.
    std::string algorithm = p["algorithm"];
    if (mode == Auth::DigestSHA256 ? !equalsNoCase(algorithm, "SHA-256")
                                   : !(algorithm.empty() || equalsNoCase(algorithm, "MD5"))) {
        return false;
    }
    if (p["username"] != user || p["realm"] != realm) {
        return false;
    }
    if (p["uri"] != request.target && p["uri"] != request.path && !isEffectiveRequestUri(p["uri"], request)) {
        return false;
    }
    if (p["nonce"] != nonce) {
        *stale = oldNonces.count(p["nonce"]) != 0;
        return false;
    }
    std::string ha1 = hexDigest(md, user + ":" + realm + ":" + password);
    // Hashes the uri as the client wrote it, not the request's own target, because the client's
    // hash was made over that spelling and three forms are accepted above.
    std::string ha2 = hexDigest(md, request.method + ":" + p["uri"]);
    std::string expected;
    if (qop) {
        if (p["qop"] != "auth" || p["nc"].empty() || p["cnonce"].empty()) {
            return false;
        }
        expected = hexDigest(md, ha1 + ":" + nonce + ":" + p["nc"] + ":" + p["cnonce"] + ":auth:" + ha2);
    } else {
        // A client that sends qop though none was offered is refused. count() is used because []
        // would add the very entry being looked for.
        if (p.count("qop") != 0) {
            return false;
        }
        expected = hexDigest(md, ha1 + ":" + nonce + ":" + ha2);
    }
    if (!equalsNoCase(expected, p["response"])) {
        return false;
    }
    if (nonceExpired) {
        // A correct answer with a nonce that has run out: ask again.
        newNonce();
        *stale = true;
        return false;
    }
    return true;
}

// The caller holds the mutex. A route with method "*" takes any method. When a handler is returned
// the reply is an empty placeholder, and serve() calls the handler once the lock is released.
Reply Server::Impl::answer(const Request &request, Handler *handler)
{
    // Exact routes first, then patterns in the order they were added.
    for (int pass = 0; pass < 2; ++pass) {
        for (Route &r : routes) {
            if (r.glob != (pass == 1) || (r.method != "*" && r.method != request.method)) {
                continue;
            }
            if (r.glob ? !globMatch(r.path.c_str(), request.path.c_str()) : r.path != request.path) {
                continue;
            }
            if (r.handler) {
                *handler = r.handler;
                return Reply();
            }
            // Relies on the reply overload of route() having queued at least one reply; leaving
            // the last in place keeps that true for the next request.
            Reply reply = r.queue.front();
            if (r.queue.size() > 1) {
                r.queue.pop_front();
            }
            return reply;
        }
    }
    return Reply::text("no route for " + request.method + " " + request.path, 404);
}

// The life of one connection, run on its worker thread, which owns fd and closes it at the end.
// Each round waits out a freeze, reads a request, decides the reply under the mutex and writes it
// without the mutex.
void Server::Impl::serve(int fd)
{
    // A client that sends nothing for ten seconds makes recv() fail, and the connection ends. Kept
    // connections have this lifted below.
    timeval timeout{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    std::shared_ptr<KeptConnection> conn;
    uint32_t connectionId = 0;
    std::string carry;
    for (;;) {
        Request request;
        Reply reply;
        bool dropped = false;
        {
            std::unique_lock<std::mutex> wait(mutex);
            // The number of the freeze this connection waits through, or 0 for none. If it waits
            // through freeze 2 and that one is thawed with dropHeld, droppedFreeze becomes 2 and
            // the connection is closed. One that arrives after the thaw has 0 and is served.
            const uint64_t heldThrough = frozen ? freezes : 0;
            held += heldThrough != 0 ? 1 : 0;
            stopSignal.wait(wait, [this] { return !frozen || stopping; });
            held -= heldThrough != 0 ? 1 : 0;
            dropped = heldThrough != 0 && droppedFreeze >= heldThrough;
        }
        if (dropped || !readRequest(fd, request, carry)) {
            break;
        }
        // A client that asks for it keeps the connection: a long connection.
        bool keep = equalsNoCase(request.header("Connection"), "keep-alive");
        std::unique_lock<std::mutex> lock(mutex);
        // Registered on the first request that asks for it and then kept under the same id. During
        // stop() no new one is added, so the reply below says close.
        if (keep && !conn && !stopping) {
            conn = std::make_shared<KeptConnection>();
            conn->fd = fd;
            connectionId = nextConnection++;
            kept[connectionId] = conn;
            // Idle between requests as long as the client likes; stop() and
            // dropConnection() end the wait.
            timeval none{0, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof(none));
        }
        keep = keep && conn;
        // This id is what a handler passes to push() or dropConnection() to reach the client
        // later.
        request.connection = keep ? connectionId : 0;
        bool stale = false;
        request.authenticated = checkAuth(request, &stale);
        // Logged before the outcome is acted on, so refused requests appear in requests() as well,
        // with authenticated false.
        log.push_back(request);
        if (!request.authenticated) {
            reply = challenge(stale);
        } else {
            Handler handler;
            reply = answer(request, &handler);
            if (handler) {
                // Outside the lock, so that a handler may call back into the server.
                lock.unlock();
                reply = handler(request);
            }
        }
        if (lock.owns_lock()) {
            lock.unlock();
        }
        if (reply.delayMs > 0) {
            std::unique_lock<std::mutex> wait(mutex);
            // Waits on the signal instead of sleeping, so that stop() need not sit out a long
            // delay.
            stopSignal.wait_for(wait, std::chrono::milliseconds(reply.delayMs), [this] { return stopping; });
        }
        if (reply.drop) {
            break;
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + statusText(reply.status) + "\r\n";
        bool hasLength = false;
        for (const auto &h : reply.headers) {
            out += h.first + ": " + h.second + "\r\n";
            hasLength = hasLength || equalsNoCase(h.first, "Content-Length");
        }
        // A reply that brings its own Content-Length keeps it, even if it differs from the body's
        // size.
        if (!hasLength) {
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        }
        out += keep ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        out += reply.body;
        if (conn) {
            std::lock_guard<std::mutex> send(conn->sendLock);
            sendAll(fd, out);
        } else {
            sendAll(fd, out);
        }
        if (!keep) {
            break;
        }
    }
    {
        std::lock_guard<std::mutex> guard(mutex);
        // Removed before close(): afterwards the number may belong to another socket, which stop()
        // would then shut down.
        openFds.erase(fd);
        kept.erase(connectionId);
    }
    if (conn) {
        // Waits for a push in progress, and makes one that already holds the connection see it
        // closed before the descriptor goes away.
        std::lock_guard<std::mutex> send(conn->sendLock);
        conn->open = false;
    }
    shutdown(fd, SHUT_WR);
    close(fd);
}

// Writes onto a kept connection between replies. False means that the id is unknown, the
// connection has ended or the write failed.
bool Server::push(uint32_t connection, const std::string &bytes)
{
    std::shared_ptr<KeptConnection> conn;
    {
        std::lock_guard<std::mutex> guard(m_impl->mutex);
        auto it = m_impl->kept.find(connection);
        if (it == m_impl->kept.end()) {
            return false;
        }
        // The shared pointer keeps the entry alive after the mutex is released. The write then
        // waits for this connection's sendLock alone, so a slow client does not hold up the
        // server.
        conn = it->second;
    }
    std::lock_guard<std::mutex> send(conn->sendLock);
    return conn->open && sendAll(conn->fd, bytes);
}

bool Server::dropConnection(uint32_t connection)
{
    std::shared_ptr<KeptConnection> conn;
    {
        std::lock_guard<std::mutex> guard(m_impl->mutex);
        auto it = m_impl->kept.find(connection);
        if (it == m_impl->kept.end()) {
            return false;
        }
        conn = it->second;
    }
    std::lock_guard<std::mutex> send(conn->sendLock);
    if (conn->open) {
        // Just shut down, not closed: the worker's recv() returns, and the worker cleans up and
        // closes the descriptor itself.
        shutdown(conn->fd, SHUT_RDWR);
    }
    return conn->open;
}

std::vector<uint32_t> Server::keptConnections() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    std::vector<uint32_t> out;
    for (const auto &entry : m_impl->kept) {
        out.push_back(entry.first);
    }
    return out;
}

// Both addresses are numeric and must be of the same family. The result is a connected socket that
// the caller has to close, or -1.
int connectFrom(const std::string &host, uint16_t port, const std::string &from)
{
    sockaddr_storage addr{};
    const socklen_t length = socketAddress(host, port, addr);
    if (length == 0) {
        return -1;
    }
    int sock = ::socket(addr.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        return -1;
    }
    if (!from.empty()) {
        sockaddr_storage local{};
        // Port 0 fixes the source address and leaves the choice of the source port to the system.
        const socklen_t localLength = socketAddress(from, 0, local);
        if (localLength == 0 || local.ss_family != addr.ss_family ||
            ::bind(sock, reinterpret_cast<struct sockaddr *>(&local), localLength) != 0) {
            ::close(sock);
            return -1;
        }
    }
    if (::connect(sock, reinterpret_cast<struct sockaddr *>(&addr), length) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

// True means that the bytes were sent, not that an answer came: reply may be empty or cut short by
// the timeout. Reading goes on until the peer closes, so a peer that keeps the connection open
// uses up the whole of timeoutMs.
bool sendRaw(const std::string &host, uint16_t port, const std::string &bytes, std::string *reply,
             uint32_t timeoutMs, const std::string &from)
{
    const int sock = connectFrom(host, port, from);
    if (sock < 0) {
        return false;
    }
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(sock, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::close(sock);
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    // One deadline for the whole answer; a timeout for each read would let a peer that trickles
    // bytes hold the call for ever.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string got;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Also keeps a negative value from poll(), which would take it as no time limit at all.
        if (left.count() <= 0) {
            break;
        }
        struct pollfd pfd = {sock, POLLIN, 0};
        int rc = ::poll(&pfd, 1, static_cast<int>(left.count()));
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        if (rc <= 0) {
            break;
        }
        char buf[4096];
        ssize_t n = ::recv(sock, buf, sizeof(buf), 0);
        if (n <= 0) {
            break;
        }
        got.append(buf, static_cast<size_t>(n));
    }
    ::close(sock);
    if (reply != nullptr) {
        *reply = got;
    }
    return true;
}

// Asks the peer to close after its answer, which lets sendRaw() return then and not at the
// timeout.
bool postEvent(const std::string &host, uint16_t port, const std::string &path, const std::string &bodyJson,
               std::string *reply, uint32_t timeoutMs, const std::string &from)
{
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: " + host + ":" + std::to_string(port) +
                          "\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(bodyJson.size()) + "\r\nConnection: close\r\n\r\n" + bodyJson;
    return sendRaw(host, port, request, reply, timeoutMs, from);
}

}  // namespace devsim
