// devsim: a simulated Ovra device for tests, benchmarks and the demo.
//
// An HTTP/1.1 server on 127.0.0.1 (ephemeral port unless one is given) that
// answers from routes set up as data: {method, path or glob} -> a queue of
// replies, or a handler for replies computed from the request. It can ask
// for Digest (MD5 or SHA-256, with or without qop) or Basic authentication,
// rotate or expire its nonce, and records every request it receives.
//
//   devsim::Server s;
//   s.start();
//   s.setAuth(devsim::Auth::DigestMD5, "admin", "pass");
//   s.route("PUT", "/OVRA/V1.0/System/DeviceInfo", devsim::Reply::envelope(0, "{\"ID\":1}"));
//   ... talk to s.url("/OVRA/...") ...
//   s.requests();
//
// The Digest check is its own code (OpenSSL digests), not the library's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace devsim {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // without the query
    std::string query;   // after "?", empty when none
    Headers headers;     // in arrival order
    std::string body;
    bool authenticated = false;  // passed the configured check (true when auth is off)
    // The kept connection it came on (see Server::push), 0 when the client
    // did not ask to keep it.
    uint32_t connection = 0;

    // First header of that name (case-insensitive), empty when absent.
    std::string header(const std::string &name) const;
    bool hasHeader(const std::string &name) const;
};

struct Reply {
    int status = 200;
    Headers headers;  // sent in order; several of one name are allowed
    std::string body;
    uint32_t delayMs = 0;  // wait before answering (cut short by stop())
    bool drop = false;     // close the connection without answering

    // {"Response":{"ResponseCode":0,"StatusCode":code,"StatusString":...,"Data":data}}
    // data and createdId are JSON texts; an empty createdId is left out.
    static Reply envelope(int statusCode, const std::string &dataJson = "{}", const std::string &createdIdJson = "");
    static Reply json(const std::string &body, int status = 200);
    static Reply text(const std::string &body, int status = 200);
    static Reply binary(const std::string &bytes, const std::string &contentType = "application/octet-stream");
    static Reply code(int status);  // empty body
    static Reply dropped();

    Reply &header(const std::string &name, const std::string &value);
    Reply &delay(uint32_t ms);
};

using Handler = std::function<Reply(const Request &)>;

enum class Auth { None, DigestMD5, DigestSHA256, Basic };

// Settings a simulated device keeps: a PUT or POST stores its body under the
// request's path, and a GET of that path answers it as the Data object of an
// envelope (initialDataJson before the first write). Each path keeps its own
// value, so one store behind ".../Channel/*/Motion" holds one per channel.
// Copies share the same values.
class SettingsStore {
public:
    explicit SettingsStore(std::string initialDataJson = "{}");
    Reply handle(const Request &request) const;
    // The body last written to that exact path, empty when none.
    std::string stored(const std::string &path) const;

private:
    struct Values;
    std::shared_ptr<Values> m_values;
};

class Server {
public:
    Server();
    ~Server();  // stops
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Listens on address:port (0: ephemeral), a loopback address (IPv4, or
    // ::1), so that several simulated devices have addresses of their own.
    // false when it cannot listen.
    bool start(uint16_t port = 0, const std::string &address = "127.0.0.1");
    void stop();
    uint16_t port() const;
    std::string address() const;
    // "http://<address>:<port>" followed by path (an IPv6 address in
    // brackets).
    std::string url(const std::string &path = "") const;

    // Authentication asked of every request. qop: offer and require
    // qop="auth" (Digest only). The default is Auth::None.
    void setAuth(Auth mode, const std::string &user, const std::string &password, bool qop = true);
    void setRealm(const std::string &realm);
    // A new nonce; requests with the old one get a challenge with stale=true.
    void rotateNonce();
    // The current nonce stops being accepted once; the next request that
    // presents it is challenged with a new one (stale=true).
    void expireNonce();
    std::string nonce() const;
    // Number of 401 challenges sent so far.
    uint32_t challengeCount() const;

    // Queues a reply for {method, path}. A request takes the front reply of
    // its route; the last one stays and answers every later request.
    // method "*" matches every method; a path containing '*' is a glob
    // ('*' matches any run of characters, the query excluded).
    void route(const std::string &method, const std::string &path, const Reply &reply);
    // Replies computed per request (replaces queued replies of that route).
    void route(const std::string &method, const std::string &path, Handler handler);
    void clearRoutes();
    // GET, PUT and POST of paths matching the pattern answered by a store
    // (see SettingsStore); the store is returned for reading back.
    SettingsStore store(const std::string &pathPattern, const std::string &initialDataJson = "{}");

    // Long connections: a request with "Connection: keep-alive" keeps its
    // connection open for the next ones (the replies say so), and the
    // device may write onto it between replies. Connections are numbered
    // from 1 in the order they were kept.
    // Writes the bytes onto a kept connection: false when it is closed.
    bool push(uint32_t connection, const std::string &bytes);
    // Closes a kept connection as a device that drops it: false when it was
    // closed already.
    bool dropConnection(uint32_t connection);
    // The kept connections open now.
    std::vector<uint32_t> keptConnections() const;

    // A device that hangs: while frozen, connections are accepted and held
    // open but nothing is read or answered (until thawed or stopped).
    // Thawed with dropHeld, the connections it held are closed unread, as a
    // device that lost them while it hung: what they asked is never done.
    void freeze(bool frozen, bool dropHeld = false);
    // The connections a freeze holds now.
    size_t heldConnections() const;

    // Every request received, in order (also those refused by the auth check).
    std::vector<Request> requests() const;
    // The last request whose path matches (glob allowed); false when none.
    bool lastRequest(const std::string &path, Request *out) const;
    void clearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The reason phrase devsim sends with a status code.
std::string statusText(int status);

// A TCP connection to host:port (a numeric IPv4 or IPv6 address), from the
// local address "from" of the same family when one is given: its socket, or
// -1.
int connectFrom(const std::string &host, uint16_t port, const std::string &from = "");
// A client of the library's servers, as a device is one when it pushes.
// Sends the bytes on a fresh TCP connection to host:port, from the local
// address "from" when one is given, then reads what comes back until the
// peer closes or timeoutMs pass. false when the connection or the send
// failed.
bool sendRaw(const std::string &host, uint16_t port, const std::string &bytes, std::string *reply = nullptr,
             uint32_t timeoutMs = 10000, const std::string &from = "");
// "POST path HTTP/1.1" with a JSON body and its Content-Length, over sendRaw.
bool postEvent(const std::string &host, uint16_t port, const std::string &path, const std::string &bodyJson,
               std::string *reply = nullptr, uint32_t timeoutMs = 10000, const std::string &from = "");

// One part of a multipart/form-data request body, found by its form name:
// its bytes and the file name it was sent under. false when the request is
// no form or holds no part of that name.
struct FormPart {
    std::string fileName;
    std::string content;
};
bool formPart(const Request &request, const std::string &name, FormPart *out);

}  // namespace devsim
