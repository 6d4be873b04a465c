/*
 * Answers the requests that start, stop and control live video and playback on wall panes, and can
 * stand in for the decoder that receives a live stream. handle() splits the path and hands the
 * request on; startTask() records an OvraPaneTask, and stops only mark it. For a live task with a
 * tcp or udp URL, startTask() also attaches a Decoder, whose own thread collects what arrives on a
 * loopback socket. A test may first reserve a port with decoderPort(), name it in the URL, and
 * then read the data by task number. The decoder maps are guarded by m_decoderMutex, the received
 * data by each Decoder's own mutex.
 */
#include "ovra_wall_play.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "devsim_json.h"

namespace devsim {

namespace {

// Ends in a slash so that routes() can append the action.
const char kPanes[] = "/OVRA/V1.0/System/Displayer/TVWalls/*/Scenes/Windows/*/Panes/*/";
const char kManagePanes[] = "/OVRA/V1.0/Manage/TVWalls/*/Scenes/Windows/*/Panes/*/";
// The longest time a reader waits for data or for the peer to close.
constexpr auto kWait = std::chrono::seconds(5);

// The three numbers of ".../TVWalls/<w>/Scenes/Windows/<n>/Panes/<p>/<action>"
// and the action.
bool paneOf(const std::string &path, std::vector<std::string> *ids, std::string *action)
{
    // Searched for rather than taken at a fixed offset, as the ordinary and the Manage paths have
    // different prefixes. Starting one past the match skips the slash and makes "TVWalls" segment
    // 0.
    const size_t at = path.find("/TVWalls/");
    if (at == std::string::npos) {
        return false;
    }
    std::vector<std::string> parts = json::segmentsAfter(path, at + 1);
    // TVWalls <w> Scenes Windows <n> Panes <p> <action>
    if (parts.size() != 8) {
        return false;
    }
    *ids = {parts[1], parts[4], parts[6]};
    *action = parts[7];
    return true;
}

// Tasks are stored and compared by these numbers, not by the text, so "07" and "7" name the same
// pane.
uint32_t idNumber(const std::string &text)
{
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

}  // namespace

// ---- the passive decoder -----------------------------------------------------------

class OvraWallPlay::Decoder {
public:
    Decoder(int fd, bool udp, uint16_t port) : m_fd(fd), m_udp(udp), m_port(port)
    {
        // Started in the body, not in the initialiser list: the mutex, the condition variable and
        // the buffers are declared after m_thread and must exist before run() uses them.
        m_thread = std::thread([this] { run(); });
    }
    ~Decoder()
    {
        // The order matters: the thread still polls and reads both sockets, so they are closed
        // only after the join. When idle it notices the flag within one poll period of 50 ms.
        m_stop = true;
        m_thread.join();
        if (m_conn >= 0) {
            ::close(m_conn);
        }
        ::close(m_fd);
    }
    // The object owns its sockets, and its thread holds a pointer to it.
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    // A socket bound on 127.0.0.1 and the port (0: any free one): null when
    // it cannot be had.
    static std::shared_ptr<Decoder> open(bool udp, uint16_t port)
    {
        int fd = ::socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
        if (fd < 0) {
            return nullptr;
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        // TCP also has to listen; UDP is ready once bound. getsockname then overwrites addr with
        // the real address, which is how a requested port 0 becomes the number the system chose.
        if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 || (!udp && ::listen(fd, 4) != 0) ||
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
            ::close(fd);
            return nullptr;
        }
        return std::make_shared<Decoder>(fd, udp, ntohs(addr.sin_port));
    }

    bool udp() const { return m_udp; }
    uint16_t port() const { return m_port; }

    // Returns everything received since the start, as soon as there are atLeast bytes or the wait
    // runs out, so the result may be shorter than asked for. Reading removes nothing, and the
    // bytes of a later connection are appended to those of earlier ones.
    std::string stream(size_t atLeast)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, kWait, [&] { return m_stream.size() >= atLeast; });
        return m_stream;
    }
    // Waits like stream(), but counts datagrams, not bytes; each one keeps its own boundaries.
    std::vector<std::string> datagrams(size_t atLeast)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, kWait, [&] { return m_datagrams.size() >= atLeast; });
        return m_datagrams;
    }
    // True once the current connection has ended, false if that does not happen within kWait. It
    // is also false when no peer ever connected.
    bool peerClosed()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, kWait, [&] { return m_closed; });
    }
    uint32_t connections()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_connections;
    }

private:
    void run()
    {
        char buf[65536];
        while (!m_stop) {
            pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_conn, POLLIN, 0}};
            // The second entry is polled only while there is a connection. The 50 ms limit is what
            // lets the loop look at m_stop when nothing arrives.
            if (::poll(fds, m_conn >= 0 ? 2 : 1, 50) <= 0) {
                continue;
            }
            if (m_udp && (fds[0].revents & POLLIN) != 0) {
                const ssize_t n = ::recv(m_fd, buf, sizeof(buf), 0);
                // An empty datagram is a valid message and is kept as an empty string. On the TCP
                // side below, a result of 0 means the end of the stream instead.
                if (n >= 0) {
                    keep([&] { m_datagrams.emplace_back(buf, static_cast<size_t>(n)); });
                }
                continue;
            }
            if ((fds[0].revents & POLLIN) != 0) {
                const int conn = ::accept(m_fd, nullptr, nullptr);
                if (conn >= 0) {
                    // Only one connection is held at a time; a newer one replaces it.
                    if (m_conn >= 0) {
                        ::close(m_conn);
                    }
                    m_conn = conn;
                    keep([&] {
                        ++m_connections;
                        // A reconnect clears the closed state, so peerClosed() then waits for the
                        // new connection to end.
                        m_closed = false;
                    });
                }
            }
            // A hang-up also leads to a read, because bytes may still be queued. The connection
            // counts as closed only when recv returns 0 or fails, so by then the data that was
            // read is already in m_stream.
            if (m_conn >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                const ssize_t n = ::recv(m_conn, buf, sizeof(buf), 0);
                if (n > 0) {
                    keep([&] { m_stream.append(buf, static_cast<size_t>(n)); });
                } else {
                    ::close(m_conn);
                    m_conn = -1;
                    keep([&] { m_closed = true; });
                }
            }
        }
    }
    // Runs the change under the lock, then wakes the readers after releasing it, so that they do
    // not wake only to block on the mutex. All are notified because they may be waiting for
    // different conditions.
    template <typename Change>
    void keep(Change &&change)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            change();
        }
        m_cv.notify_all();
    }

    const int m_fd;
    const bool m_udp;
    const uint16_t m_port;
    int m_conn = -1;  // the decoder thread's own
    // Atomic because the destructor sets it while the thread reads it without the mutex.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    // Guards m_stream, m_datagrams, m_closed and m_connections, which the thread writes and the
    // callers read.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::string m_stream;
    std::vector<std::string> m_datagrams;
    bool m_closed = false;
    uint32_t m_connections = 0;
};

// ---- the requests ---------------------------------------------------------------------

OvraWallPlay::OvraWallPlay(Crypto crypto) : m_crypto(std::move(crypto)) {}

// Drops the decoders still held; the destructor of each waits for its thread to finish.
OvraWallPlay::~OvraWallPlay() = default;

const std::vector<std::pair<std::string, std::string>> &OvraWallPlay::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"PUT", std::string(kPanes) + "StartLive"},
        {"PUT", std::string(kPanes) + "StopLive"},
        {"PUT", std::string(kPanes) + "StopLiveForInter"},
        {"PUT", std::string(kPanes) + "StartPlayback"},
        {"PUT", std::string(kPanes) + "StopPlayback"},
        {"PUT", std::string(kPanes) + "ControlPlayback"},
        {"POST", std::string(kManagePanes) + "Live"},
        {"POST", std::string(kManagePanes) + "Replay"},
        {"DELETE", std::string(kManagePanes) + "Play"},
    };
    return kRoutes;
}

Reply OvraWallPlay::handle(const Request &request)
{
    std::vector<std::string> ids;
    std::string action;
    if (!paneOf(request.path, &ids, &action)) {
        return Reply::envelope(kBadBody);
    }
    // Must come before the action names: a Manage action matches none of them and would end up in
    // the ControlPlayback branch.
    if (request.path.find("/Manage/") != std::string::npos) {
        return manage(request, ids, action);
    }
    if (action == "StartLive") {
        return startTask(request, "Live", ids);
    }
    if (action == "StartPlayback") {
        return startTask(request, "Playback", ids);
    }
    if (action == "StopLive") {
        return stopTask(request, "Live");
    }
    if (action == "StopPlayback") {
        return stopTask(request, "Playback");
    }
    if (action == "StopLiveForInter") {
        // Whatever plays on the pane; the body is empty.
        if (!request.body.empty()) {
            return Reply::envelope(kBadBody);
        }
        // Marks every task on the pane, live or playback, and succeeds even when there is none.
        // The tasks stay in the list, so tasks() still shows them as stopped.
        for (OvraPaneTask &task : m_tasks) {
            if (task.wall == idNumber(ids[0]) && task.window == idNumber(ids[1]) && task.pane == idNumber(ids[2])) {
                task.stopped = true;
            }
        }
        return Reply::envelope(0);
    }
    // ControlPlayback: the controller answers with an empty object.
    json::Tree body(cJSON_Parse(request.body.c_str()));
    const cJSON *channels = cJSON_GetObjectItemCaseSensitive(body.get(), "Channels");
    if (!cJSON_IsObject(channels) || json::number(channels, "TaskNo", -1) < 0) {
        return Reply::envelope(kBadBody);
    }
    return Reply::json("{}");
}

// The kind decides which object of the body describes the source: "VideoSource" for live,
// "Channels" for playback. The task is stored at the very end, so a refused request leaves no task
// behind.
Reply OvraWallPlay::startTask(const Request &request, const std::string &kind, const std::vector<std::string> &ids)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    const cJSON *source = cJSON_GetObjectItemCaseSensitive(body.get(), kind == "Live" ? "VideoSource" : "Channels");
    if (!cJSON_IsObject(source)) {
        return Reply::envelope(kBadBody);
    }
    OvraPaneTask task;
    task.kind = kind;
    task.wall = idNumber(ids[0]);
    task.window = idNumber(ids[1]);
    task.pane = idNumber(ids[2]);
    task.url = json::text(source, "URL");
    task.loginName = json::text(source, "LoginName");
    if (cJSON_GetObjectItemCaseSensitive(source, "PIN") != nullptr) {
        // The key is compared before decrypting, so a PIN made with an outdated key is reported as
        // kKeyChanged and not as kBadCipher. A source without a PIN skips both steps.
        if (!m_crypto.isCurrentKey(cJSON_GetObjectItemCaseSensitive(source, "RSAPublicKey"))) {
            return Reply::envelope(kKeyChanged);
        }
        if (!m_crypto.decrypt(json::text(source, "PIN"), &task.pin)) {
            return Reply::envelope(kBadCipher);
        }
    }
    // A fixed number, when set, is given to every task, so several tasks can then share one number
    // and one decoder.
    task.taskNo = m_fixedTaskNo != 0 ? m_fixedTaskNo : m_nextTaskNo++;
    const bool tcp = task.url.compare(0, 6, "tcp://") == 0;
    if (kind == "Live" && m_decoderListens && (tcp || task.url.compare(0, 6, "udp://") == 0)) {
        const size_t colon = task.url.rfind(':');
        const uint16_t port = static_cast<uint16_t>(std::strtoul(task.url.c_str() + colon + 1, nullptr, 10));
        std::lock_guard<std::mutex> lock(m_decoderMutex);
        if (m_decoders.count(task.taskNo) == 0) {
            auto it = m_reserved.find(port);
            std::shared_ptr<Decoder> decoder;
            // A reserved decoder already holds the port, so it is taken over rather than opened
            // again. The transport has to match too, since TCP and UDP ports with the same number
            // are separate.
            if (it != m_reserved.end() && it->second->udp() == !tcp) {
                decoder = it->second;
                m_reserved.erase(it);
            } else {
                decoder = Decoder::open(!tcp, port);
            }
            if (decoder == nullptr) {
                return Reply::envelope(kBadBody);
            }
            m_decoders[task.taskNo] = decoder;
        }
    }
    m_tasks.push_back(task);
    return Reply::envelope(0, "{\"TaskNo\":" + std::to_string(task.taskNo) + "}");
}

Reply OvraWallPlay::stopTask(const Request &request, const std::string &kind)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    const long long taskNo = json::number(body.get(), "TaskNo", -1);
    for (OvraPaneTask &task : m_tasks) {
        // Found by kind and number, and only while running: a second stop of the same task answers
        // kNoSuchTask. If two tasks share a number, the first stop ends the older one and the next
        // stop the other.
        if (task.kind == kind && static_cast<long long>(task.taskNo) == taskNo && !task.stopped) {
            task.stopped = true;
            return Reply::envelope(0);
        }
    }
    return Reply::envelope(kNoSuchTask);
}

Reply OvraWallPlay::manage(const Request &request, const std::vector<std::string> &ids, const std::string &action)
{
    (void)ids;
    // Handled before parsing, because this request must have no body at all.
    if (action == "Play") {
        return request.body.empty() ? Reply::envelope(0) : Reply::envelope(kBadBody);
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (!cJSON_IsObject(body.get())) {
        return Reply::envelope(kBadBody);
    }
    if (action == "Live") {
        return Reply::envelope(0);
    }
    // Replay: by time a new session, by session the one named.
    if (cJSON_GetObjectItemCaseSensitive(body.get(), "ChnID") != nullptr) {
        const long long session = json::number(body.get(), "SessionID", -1);
        return session < 0 ? Reply::envelope(kBadBody)
                           : Reply::envelope(0, "{\"SessionID\":" + std::to_string(session) + "}");
    }
    // The new session number travels as text in the envelope's third argument, not in the data
    // object, which stays empty.
    return Reply::envelope(0, "{}", std::to_string(m_nextSession++));
}

std::vector<OvraPaneTask> OvraWallPlay::tasks() const
{
    return m_tasks;
}

// Opens the socket now and keeps it, so nothing else can take the port before a live task names
// it. Returns 0 when no socket could be opened.
uint16_t OvraWallPlay::decoderPort(bool udp)
{
    std::shared_ptr<Decoder> decoder = Decoder::open(udp, 0);
    if (decoder == nullptr) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_decoderMutex);
    m_reserved[decoder->port()] = decoder;
    return decoder->port();
}

// Hands out a shared pointer so that m_decoderMutex is released before the caller waits on the
// decoder. Holding it for up to kWait would block startTask() and the other readers.
std::shared_ptr<OvraWallPlay::Decoder> OvraWallPlay::decoderOf(uint32_t taskNo)
{
    std::lock_guard<std::mutex> lock(m_decoderMutex);
    auto it = m_decoders.find(taskNo);
    return it == m_decoders.end() ? nullptr : it->second;
}

// An unknown task number gives an empty result at once, without waiting.
std::string OvraWallPlay::decoderStream(uint32_t taskNo, size_t atLeast)
{
    std::shared_ptr<Decoder> decoder = decoderOf(taskNo);
    return decoder != nullptr ? decoder->stream(atLeast) : std::string();
}

std::vector<std::string> OvraWallPlay::decoderDatagrams(uint32_t taskNo, size_t atLeast)
{
    std::shared_ptr<Decoder> decoder = decoderOf(taskNo);
    return decoder != nullptr ? decoder->datagrams(atLeast) : std::vector<std::string>();
}

// False has two meanings: no decoder for this task, answered at once, or a peer that did not close
// within kWait.
bool OvraWallPlay::decoderPeerClosed(uint32_t taskNo)
{
    std::shared_ptr<Decoder> decoder = decoderOf(taskNo);
    return decoder != nullptr && decoder->peerClosed();
}

// Does not wait: the count is that of the connections accepted so far, including those already
// closed.
uint32_t OvraWallPlay::decoderConnections(uint32_t taskNo)
{
    std::shared_ptr<Decoder> decoder = decoderOf(taskNo);
    return decoder != nullptr ? decoder->connections() : 0;
}

}  // namespace devsim
