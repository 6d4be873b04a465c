/*
 * Draws pictures into X windows from one background thread, which owns the X connection and makes
 * every X call here. A renderer asks target() for the size and pixel format, fills a Picture from
 * buffer() and hands it to submit() with its due time; the painter thread puts it on the window
 * once it is due and keeps it for repaints. attach() and detach() travel to that thread as
 * commands, and the caller blocks until they are carried out. The thread starts with the first
 * attach, connects when a window needs it and disconnects once the last window has gone. Each
 * Surface's mutex guards what renderer and painter share, while m_pShown and the window table
 * belong to the painter thread alone.
 */
#include "platform/player/painter.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "common/bp/jthread.h"
#include "platform/player/player_log.h"
#include "platform/player/rezuvaze.h"

// Xlib's headers last: their macros (None, Status, True...) would rename
// names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace kv_player {

namespace {

// Spare buffers a surface keeps for the port to render into.
constexpr size_t kSpareBuffers = 3;
// The painter looks at its connection at least this often.
constexpr int kMaxWaitMs = 1000;

// Milliseconds of the monotonic clock. drawDue() compares the due times given to submit() with
// this value, so they must be taken from the same clock; a change of the wall clock does not move
// them.
int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ---------------------------------------------------------------- X errors

// An error of our connection, as the handler below recorded it.
struct XErrorRecord {
    // The id the failed request named. paint() compares it with each window, its GC and its shared
    // segment to find out whose drawing failed.
    unsigned long ulResource;
    int iCode;
    int iRequest;
};

// Our connection, the errors of its requests (only the painter's thread
// makes them and reads their replies, so only it touches the list), the
// handlers errors of every other connection go to, and the loss of the
// connection.
std::atomic<Display *> g_pOurDisplay{nullptr};
// Never destroyed: the painter may still draw while the process exits.
std::vector<XErrorRecord> &g_errors = *new std::vector<XErrorRecord>;
std::atomic<XErrorHandler> g_pfnOtherErrors{nullptr};
std::atomic<XIOErrorHandler> g_pfnOtherIoErrors{nullptr};
// Set by either of the two I/O handlers below and checked after X calls; the clean-up itself waits
// for loseConnection(), since a handler runs in the middle of an Xlib call.
std::atomic<bool> g_bConnectionLost{false};

// Only takes a note for our own connection: an Xlib error handler must not make requests on the
// display, so paint() and attachNow() act on the records afterwards.
int onXError(Display *pDisplay, XErrorEvent *pEvent)
{
    if (pDisplay != nullptr && pDisplay == g_pOurDisplay.load()) {
        g_errors.push_back({pEvent->resourceid, static_cast<int>(pEvent->error_code),
                            static_cast<int>(pEvent->request_code)});
        return 0;
    }
    // Comparing with onXError keeps the handler from calling itself without end, should it ever be
    // stored as the other one.
    XErrorHandler pfn = g_pfnOtherErrors.load();
    return pfn != nullptr && pfn != &onXError ? pfn(pDisplay, pEvent) : 0;
}

// Xlib ends the process once a connection breaks: its default I/O error
// handler exits, and so does the connection's exit handler unless one of
// our own returns. For our connection both return and the painter ends its
// drawing instead; another connection's break goes to the handler that was
// installed before.
int onXIoError(Display *pDisplay)
{
    if (pDisplay != nullptr && pDisplay == g_pOurDisplay.load()) {
        g_bConnectionLost = true;
        return 0;
    }
    XIOErrorHandler pfn = g_pfnOtherIoErrors.load();
    return pfn != nullptr && pfn != &onXIoError ? pfn(pDisplay) : 0;
}

void onConnectionLost(Display *, void *)
{
    g_bConnectionLost = true;
}

// Our error handlers in place for the X calls of one scope, which ends with
// a round trip so that every error of those requests has come in. The
// handlers that were in place before come back afterwards (an inner scope
// gives back ours). Every X call of the painter runs inside one.
class ErrorTrap {
public:
    // pDisplay may be null while no connection exists yet; the trap then only swaps the handlers
    // and its end makes no round trip.
    explicit ErrorTrap(Display *pDisplay) : m_pDisplay(pDisplay)
    {
        m_pfnPrevious = XSetErrorHandler(&onXError);
        // In a nested trap the previous handler is onXError itself. Storing that would lose the
        // application's handler, to which errors of other connections have to go.
        if (m_pfnPrevious != &onXError) {
            g_pfnOtherErrors = m_pfnPrevious;
        }
        m_pfnPreviousIo = XSetIOErrorHandler(&onXIoError);
        if (m_pfnPreviousIo != &onXIoError) {
            g_pfnOtherIoErrors = m_pfnPreviousIo;
        }
    }
    ~ErrorTrap()
    {
        // The handlers are still ours during this round trip, so late errors of the scope's
        // requests land in g_errors. Putting the old handlers back first would send them to the
        // application's handler, which by default ends the process.
        if (m_pDisplay != nullptr && !g_bConnectionLost) {
            XSync(m_pDisplay, False);
        }
        XSetIOErrorHandler(m_pfnPreviousIo);
        XSetErrorHandler(m_pfnPrevious);
    }
    ErrorTrap(const ErrorTrap &) = delete;
    ErrorTrap &operator=(const ErrorTrap &) = delete;

    // A round trip; true when no error came in since mark.
    bool clean(size_t mark)
    {
        // Requests without a reply report their errors later; XSync waits until the server has
        // worked through all of them, which makes the count of g_errors final for the comparison.
        XSync(m_pDisplay, False);
        return g_errors.size() == mark && !g_bConnectionLost;
    }
    // Closes the connection inside the trap (its own round trip included).
    void close()
    {
        XCloseDisplay(m_pDisplay);
        // Keeps the destructor from syncing on a display that has been freed.
        m_pDisplay = nullptr;
    }

private:
    Display *m_pDisplay;
    XErrorHandler m_pfnPrevious = nullptr;
    XIOErrorHandler m_pfnPreviousIo = nullptr;
};

// The FFmpeg pixel format of a window's pixels, or AV_PIX_FMT_NONE.
int pixelFormatOf(Display *pDisplay, const XWindowAttributes &attr, uint32_t &udwBytes)
{
    // Finds the layout by bits per pixel and colour masks, then picks the FFmpeg format by the
    // server's byte order. Example: depth 24 stored in 32 bits with red mask 0xFF0000 is
    // AV_PIX_FMT_BGR0 on an LSBFirst server, as the lowest byte, blue, comes first in memory, and
    // AV_PIX_FMT_0RGB on an MSBFirst one; udwBytes becomes 4. On AV_PIX_FMT_NONE udwBytes keeps
    // its old value.
    const Visual *pVisual = attr.visual;
    if (pVisual == nullptr || (pVisual->c_class != TrueColor && pVisual->c_class != DirectColor)) {
        return AV_PIX_FMT_NONE;
    }
    // Depth and storage size differ: depth 24 usually takes 32 bits per pixel, and only the
    // server's format list tells. A depth missing from the list leaves 0, which matches no layout.
    int iBits = 0;
    int iCount = 0;
    XPixmapFormatValues *pFormats = XListPixmapFormats(pDisplay, &iCount);
    for (int i = 0; i < iCount; ++i) {
        if (pFormats[i].depth == attr.depth) {
            iBits = pFormats[i].bits_per_pixel;
        }
    }
    if (pFormats != nullptr) {
        XFree(pFormats);
    }
    struct Layout {
        int iBits;
        unsigned long ulRed;
        unsigned long ulGreen;
        unsigned long ulBlue;
        AVPixelFormat lsbFirst;
        AVPixelFormat msbFirst;
    };
    static const Layout kLayouts[] = {
        {32, 0xFF0000, 0xFF00, 0xFF, AV_PIX_FMT_BGR0, AV_PIX_FMT_0RGB},
        {32, 0xFF, 0xFF00, 0xFF0000, AV_PIX_FMT_RGB0, AV_PIX_FMT_0BGR},
        {24, 0xFF0000, 0xFF00, 0xFF, AV_PIX_FMT_BGR24, AV_PIX_FMT_RGB24},
        {24, 0xFF, 0xFF00, 0xFF0000, AV_PIX_FMT_RGB24, AV_PIX_FMT_BGR24},
        {16, 0xF800, 0x7E0, 0x1F, AV_PIX_FMT_RGB565LE, AV_PIX_FMT_RGB565BE},
        {16, 0x1F, 0x7E0, 0xF800, AV_PIX_FMT_BGR565LE, AV_PIX_FMT_BGR565BE},
        {16, 0x7C00, 0x3E0, 0x1F, AV_PIX_FMT_RGB555LE, AV_PIX_FMT_RGB555BE},
    };
    const bool bLsbFirst = ImageByteOrder(pDisplay) == LSBFirst;
    for (const Layout &l : kLayouts) {
        if (l.iBits == iBits && l.ulRed == pVisual->red_mask && l.ulGreen == pVisual->green_mask &&
            l.ulBlue == pVisual->blue_mask) {
            udwBytes = static_cast<uint32_t>(iBits / 8);
            return bLsbFirst ? l.lsbFirst : l.msbFirst;
        }
    }
    return AV_PIX_FMT_NONE;
}

}  // namespace

// ---------------------------------------------------------------- the surface

Surface::Surface(uintptr_t hWnd, int32_t dwPort) : m_hWnd(hWnd), m_dwPort(dwPort) {}

// False while there is nothing to render for: not attached, stopped by a failure, or a window side
// of 0. The three outputs are then left untouched. The size can be outdated as soon as the lock is
// released, so a picture may still arrive in the window's former size.
bool Surface::target(uint32_t &udwWidth, uint32_t &udwHeight, int &iPixelFormat)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bReady || m_bFailed || m_udwWidth == 0 || m_udwHeight == 0) {
        return false;
    }
    udwWidth = m_udwWidth;
    udwHeight = m_udwHeight;
    iPixelFormat = m_iPixelFormat;
    return true;
}

// Hands out the spare given back last, or a new Picture when there is none. A reused one comes as
// it was left, old size and pixels included, so the caller has to set everything it relies on.
std::unique_ptr<Picture> Surface::buffer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_spare.empty()) {
        return std::unique_ptr<Picture>(new Picture);
    }
    std::unique_ptr<Picture> pPicture = std::move(m_spare.back());
    m_spare.pop_back();
    return pPicture;
}

// Queues a picture for the painter, which takes ownership. udwQueue is the most pictures left
// waiting, this one included: with 3 waiting and udwQueue 3 the oldest goes and the new one makes
// 3 again; 0 clears the queue, so that just the new one waits. The queue is kept in order of
// submission and takeDue() looks only at its front, so a picture with a late due time holds back
// those behind it.
void Surface::submit(std::unique_ptr<Picture> pPicture, int64_t llDueMs, uint32_t udwQueue)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto spare = [this](std::unique_ptr<Picture> p) {
            // With kSpareBuffers kept already, the picture is simply freed here as p goes out of
            // scope.
            if (m_spare.size() < kSpareBuffers) {
                m_spare.push_back(std::move(p));
            }
        };
        if (!m_bReady || m_bFailed) {
            spare(std::move(pPicture));
            return;
        }
        while (!m_waiting.empty() && (udwQueue == 0 || m_waiting.size() >= udwQueue)) {
            spare(std::move(m_waiting.front().second));
            m_waiting.pop_front();
        }
        m_waiting.emplace_back(llDueMs, std::move(pPicture));
    }
    // After the lock is released, so that the woken painter does not run straight into it. The
    // wake matters even for a picture due later: the painter may be sleeping longer than that.
    painter::wake();
}

// Empties the queue but leaves m_pShown alone, so the picture on the window stays and is still
// redrawn on exposure. The dropped pictures are freed, not kept as spares.
void Surface::dropWaiting()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_waiting.clear();
}

// Stops the drawing until the next attach clears m_bFailed. The first reason wins: later calls
// return early, so one failure gives one log record. m_bReady stays set, which is why target() and
// submit() check both flags. The lock must not be held by the caller.
void Surface::fail(const char *pszReason)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bFailed) {
            return;
        }
        m_bFailed = true;
        m_waiting.clear();
    }
    PLAYER_LOG(REZUVAZE_LOG_ERROR, static_cast<uint32_t>(m_dwPort), "Port %d stops drawing into window 0x%lx: %s",
               m_dwPort, static_cast<unsigned long>(m_hWnd), pszReason);
}

// ---------------------------------------------------------------- the painter

class Painter {
public:
    static Painter &instance()
    {
        // Never destroyed: ports may still close while the process exits.
        static Painter *s_pPainter = new Painter;
        return *s_pPainter;
    }

    uint32_t attach(const std::shared_ptr<Surface> &pSurface) { return post(Command::Attach, pSurface); }
    void detach(const std::shared_ptr<Surface> &pSurface) { post(Command::Detach, pSurface); }

    // Ends the painter's poll() by raising the eventfd's counter. It takes no lock and may be
    // called from any thread; before the first attach there is no descriptor and nothing to wake.
    // A wake that comes before the poll is not lost, as the counter stays readable until it is
    // read.
    void wake()
    {
        const int iFd = m_iWake.load();
        if (iFd >= 0) {
            const uint64_t ullOne = 1;
            ssize_t n = write(iFd, &ullOne, sizeof(ullOne));
            (void)n;  // a counter at its limit wakes the painter all the same
        }
    }

    // Stops the thread and waits for it; on its way out it detaches every window and closes the
    // connection. The thread object is moved out first because run() needs m_mutex to finish, so
    // joining under the lock would deadlock. Without a running thread the call does nothing.
    // Clearing m_bStop afterwards lets a later attach start a new thread.
    void shutdown()
    {
        ns_Velkit::LibraryThread thread;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_thread.joinable()) {
                return;
            }
            m_bStop = true;
            thread = std::move(m_thread);
        }
        m_cv.notify_all();
        wake();
        thread.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = false;
        // Thread ids can be reused: a stale one could make post() take another thread for the
        // painter's and run a command there.
        m_threadId = std::thread::id();
    }

private:
    struct Command {
        enum Kind { Attach, Detach } eKind;
        std::shared_ptr<Surface> pSurface;
        bool bDone = false;
        uint32_t udwResult = REZUVAZE_OK;
    };

    // One window drawn, with the surfaces of the ports that draw into it.
    struct WindowState {
        // A WindowState frees nothing by itself. The GC and the image go through releaseWindow()
        // or loseConnection(), which has to happen before the entry leaves m_windows.
        Window window = 0;
        GC gc = nullptr;
        Visual *pVisual = nullptr;
        int iDepth = 0;
        // The window's own size as last reported; the image below has the size of the picture last
        // put, which can differ after a resize.
        uint32_t udwWidth = 0;
        uint32_t udwHeight = 0;
        int iPixelFormat = AV_PIX_FMT_NONE;
        XImage *pImage = nullptr;
        bool bShmImage = false;
        XShmSegmentInfo shm{};
        std::vector<std::shared_ptr<Surface>> surfaces;
    };

    Painter() = default;

    // Runs one command on the painter thread and waits for its result. The queue holds a pointer
    // to this call's local variable: the wait for bDone keeps it alive, and run() must not touch a
    // command after releasing the mutex under which it set bDone.
    uint32_t post(Command::Kind eKind, const std::shared_ptr<Surface> &pSurface)
    {
        Command command{eKind, pSurface};
        // Queueing from the painter's own thread would wait for itself. Running the command
        // directly works since run() calls the resize handlers with no lock held and no loop over
        // m_windows under way.
        if (std::this_thread::get_id() == m_threadId.load()) {
            // From the painter's own thread (a port that goes away in a resize handler).
            execute(command);
            return command.udwResult;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        // While a shutdown is under way a detach counts as done, as the thread detaches every
        // surface before it ends; an attach is refused.
        if (m_bStop) {
            return eKind == Command::Detach ? static_cast<uint32_t>(REZUVAZE_OK)
                                            : static_cast<uint32_t>(REZUVAZE_ERR_NOT_INIT);
        }
        if (!m_thread.joinable()) {
            if (eKind == Command::Detach) {
                return REZUVAZE_OK;  // nothing is drawn
            }
            if (m_iWake.load() < 0) {
                // Nonblocking, so that neither a write at a full counter nor a read of an empty
                // one can hold up its thread.
                m_iWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
                if (m_iWake.load() < 0) {
                    return REZUVAZE_ERR_NO_MEMORY;
                }
            }
            try {
                m_thread = ns_Velkit::LibraryThread([this] { run(); });
            } catch (...) {
                return REZUVAZE_ERR_NO_MEMORY;
            }
            // Still under m_mutex, which run() takes before it handles a command or calls a
            // handler; the id is therefore in place before the painter thread can reach post()
            // itself.
            m_threadId = m_thread.get_id();
        }
        m_commands.push_back(&command);
        lock.unlock();
        // The painter sleeps in one of two places: on m_cv while it has no connection, in poll()
        // while it has one. Signalling both reaches it in either.
        m_cv.notify_all();
        wake();
        lock.lock();
        m_cv.wait(lock, [&] { return command.bDone; });
        return command.udwResult;
    }

    // The painter thread's loop. Each pass takes the queued commands, runs them, paints,
    // disconnects if no window is left, reports the commands done, calls the resize handlers and
    // sleeps until there is work.
    void run()
    {
        // Writing to a connection the X server closed raises SIGPIPE on the
        // writing thread; here it stays pending and the write fails.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        for (;;) {
            std::deque<Command *> commands;
            bool bStop = false;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                if (m_pDisplay == nullptr) {
                    m_cv.wait(lock, [this] { return m_bStop || !m_commands.empty(); });
                }
                // Commands and stop flag are read under one lock. Commands queued before the stop
                // are still carried out in this pass, and what they attached is detached again
                // below.
                commands.swap(m_commands);
                bStop = m_bStop;
            }
            for (Command *pCommand : commands) {
                execute(*pCommand);
            }
            // Shared pointers, not references: a resize handler may detach its surface, and the
            // object must outlive that call.
            std::vector<std::shared_ptr<Surface>> resized;
            if (m_pDisplay != nullptr) {
                paint(resized);
            }
            if (bStop) {
                while (!m_windows.empty()) {
                    // Each turn takes one surface away, and a window goes with its last surface,
                    // so the loop ends. Should the connection break on the way, execute() empties
                    // the table at once.
                    std::shared_ptr<Surface> pSurface = m_windows.begin()->second.surfaces.front();
                    Command detach{Command::Detach, pSurface};
                    execute(detach);
                }
            }
            closeWhenIdle();
            {
                // Reported only after painting and closeWhenIdle(): when the detach of the last
                // surface returns, the connection is closed as well, and the painter no longer
                // holds a reference to the surface through its table.
                std::lock_guard<std::mutex> lock(m_mutex);
                for (Command *pCommand : commands) {
                    pCommand->bDone = true;
                }
                if (bStop) {
                    for (Command *pCommand : m_commands) {
                        pCommand->udwResult = REZUVAZE_ERR_NOT_INIT;
                        pCommand->bDone = true;
                    }
                    m_commands.clear();
                }
            }
            m_cv.notify_all();
            // Runs without m_mutex and after the commands are reported, so a handler may attach or
            // detach and does not keep other callers waiting for their results.
            for (const std::shared_ptr<Surface> &pSurface : resized) {
                if (pSurface->m_onResize) {
                    pSurface->m_onResize();
                }
            }
            if (bStop) {
                return;
            }
            if (m_pDisplay != nullptr) {
                waitForWork();
            }
        }
    }

    void execute(Command &command)
    {
        if (command.eKind == Command::Attach) {
            command.udwResult = attachNow(command.pSurface);
        } else {
            detachNow(command.pSurface);
        }
        // Checked after each command, since the next one would otherwise use a broken connection.
        // loseConnection() resets the flag, so one break is handled once.
        if (g_bConnectionLost) {
            loseConnection();
        }
    }

    bool openDisplay()
    {
        Display *pDisplay = nullptr;
        {
            // Handlers are swapped while connecting too, but g_pOurDisplay is not set yet, so
            // whatever is reported here still goes to the handlers installed before.
            ErrorTrap trap(nullptr);
            pDisplay = XOpenDisplay(nullptr);
        }
        if (pDisplay == nullptr) {
            const char *pszName = getenv("DISPLAY");
            PLAYER_LOG(REZUVAZE_LOG_ERROR, 0, "No X display to draw on (DISPLAY %s)",
                       pszName != nullptr ? pszName : "not set");
            return false;
        }
        // Set before the next trap: from here on the handlers recognise the connection as ours and
        // record its errors. A new connection also starts with the loss flag clear and with shared
        // memory to be tried afresh.
        g_bConnectionLost = false;
        g_pOurDisplay = pDisplay;
        m_pDisplay = pDisplay;
        ErrorTrap trap(pDisplay);
        XSetIOErrorExitHandler(pDisplay, &onConnectionLost, nullptr);
        m_bShm = XShmQueryExtension(pDisplay) == True;
        m_bLoggedStrayError = false;
        PLAYER_LOG(REZUVAZE_LOG_INFO, 0, "Drawing on X display %s%s", DisplayString(pDisplay),
                   m_bShm ? " with shared memory" : "");
        return true;
    }

    // Called in each pass, so a failed attach that had to open the connection does not leave it
    // open either.
    void closeWhenIdle()
    {
        if (m_pDisplay == nullptr || !m_windows.empty()) {
            return;
        }
        {
            ErrorTrap trap(m_pDisplay);
            trap.close();
        }
        m_pDisplay = nullptr;
        g_pOurDisplay = nullptr;
    }

    // The connection broke: every window stops, nothing more is sent.
    void loseConnection()
    {
        PLAYER_LOG(REZUVAZE_LOG_ERROR, 0, "Lost the connection to X display %s", DisplayString(m_pDisplay));
        // After the loss Xlib sends nothing more: these calls only free.
        ErrorTrap trap(m_pDisplay);
        for (auto &entry : m_windows) {
            WindowState &w = entry.second;
            for (const std::shared_ptr<Surface> &pSurface : w.surfaces) {
                pSurface->fail("the connection to the X server was lost");
                pSurface->m_pShown.reset();
            }
            // false: no detach request goes to a server that is out of reach; it drops its side of
            // the segment when the connection ends.
            freeImage(w, false);
            if (w.gc != nullptr) {
                XFreeGC(m_pDisplay, w.gc);
            }
        }
        m_windows.clear();
        trap.close();
        m_pDisplay = nullptr;
        g_pOurDisplay = nullptr;
        g_bConnectionLost = false;
        g_errors.clear();
    }

    // Makes a surface drawable, opening the connection if needed. Ports that name the same window
    // share one WindowState with its GC and image, so the window is examined only for the first of
    // them. Every error return leaves the table and the surface as they were.
    uint32_t attachNow(const std::shared_ptr<Surface> &pSurface)
    {
        if (m_pDisplay == nullptr && !openDisplay()) {
            return REZUVAZE_ERR_NO_DISPLAY;
        }
        const Window window = static_cast<Window>(pSurface->window());
        auto it = m_windows.find(window);
        if (it == m_windows.end()) {
            ErrorTrap trap(m_pDisplay);
            // Errors from here on belong to this attach. Cutting the list back to mark removes
            // them without touching earlier ones that an outer scope may still look at.
            const size_t mark = g_errors.size();
            XWindowAttributes attr{};
            if (XGetWindowAttributes(m_pDisplay, window, &attr) == 0 || attr.c_class == InputOnly) {
                PLAYER_LOG(REZUVAZE_LOG_ERROR, static_cast<uint32_t>(pSurface->port()),
                           "Window 0x%lx of port %d is not a window of display %s", static_cast<unsigned long>(window),
                           pSurface->port(), DisplayString(m_pDisplay));
                g_errors.resize(mark);
                return g_bConnectionLost ? REZUVAZE_ERR_NO_DISPLAY : REZUVAZE_ERR_WINDOW;
            }
            WindowState w;
            w.window = window;
            w.pVisual = attr.visual;
            w.iDepth = attr.depth;
            w.udwWidth = static_cast<uint32_t>(attr.width);
            w.udwHeight = static_cast<uint32_t>(attr.height);
            uint32_t udwBytes = 0;
            w.iPixelFormat = pixelFormatOf(m_pDisplay, attr, udwBytes);
            if (w.iPixelFormat == AV_PIX_FMT_NONE) {
                PLAYER_LOG(REZUVAZE_LOG_ERROR, static_cast<uint32_t>(pSurface->port()),
                           "Window 0x%lx of port %d has pixels the player does not draw (depth %d)",
                           static_cast<unsigned long>(window), pSurface->port(), attr.depth);
                return REZUVAZE_ERR_NOT_SUPPORT;
            }
            w.gc = XCreateGC(m_pDisplay, window, 0, nullptr);
            // StructureNotifyMask brings resizes and destruction, ExposureMask the need to
            // repaint. The selection belongs to our connection only; what other clients selected
            // on the window stays in force.
            XSelectInput(m_pDisplay, window, StructureNotifyMask | ExposureMask);
            if (!trap.clean(mark)) {
                // Destroyed in the meantime.
                if (w.gc != nullptr) {
                    XFreeGC(m_pDisplay, w.gc);
                }
                trap.clean(mark);
                g_errors.resize(mark);
                return g_bConnectionLost ? REZUVAZE_ERR_NO_DISPLAY : REZUVAZE_ERR_WINDOW;
            }
            // No image exists yet, so moving w is harmless. Later the image points to the shm
            // record inside this entry, which stays valid because std::map does not move its
            // elements.
            it = m_windows.emplace(window, std::move(w)).first;
        }
        {
            // From here target() and submit() accept work. Clearing m_bFailed lets a surface whose
            // window or connection was lost draw again after a new attach.
            std::lock_guard<std::mutex> lock(pSurface->m_mutex);
            pSurface->m_bReady = true;
            pSurface->m_bFailed = false;
            pSurface->m_udwWidth = it->second.udwWidth;
            pSurface->m_udwHeight = it->second.udwHeight;
            pSurface->m_iPixelFormat = it->second.iPixelFormat;
        }
        it->second.surfaces.push_back(pSurface);
        return REZUVAZE_OK;
    }

    // Takes the surface out of its window and releases the window with its last surface. A surface
    // that failed earlier is in no window any more; then only its queue and shown picture go.
    void detachNow(const std::shared_ptr<Surface> &pSurface)
    {
        {
            std::lock_guard<std::mutex> lock(pSurface->m_mutex);
            // First of all, so that a picture submitted from now on ends up as a spare instead of
            // in the queue.
            pSurface->m_bReady = false;
            pSurface->m_waiting.clear();
        }
        pSurface->m_pShown.reset();
        for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
            std::vector<std::shared_ptr<Surface>> &surfaces = it->second.surfaces;
            auto found = std::find(surfaces.begin(), surfaces.end(), pSurface);
            if (found == surfaces.end()) {
                continue;
            }
            surfaces.erase(found);
            if (surfaces.empty()) {
                releaseWindow(it->second, true);
                m_windows.erase(it);
            }
            // Must leave the loop here: the erase above may have invalidated it.
            return;
        }
    }

    // Our resources of the window go; with bClear the window is left with
    // its own background and without our event selection.
    void releaseWindow(WindowState &w, bool bClear)
    {
        ErrorTrap trap(m_pDisplay);
        const size_t mark = g_errors.size();
        if (bClear) {
            XSelectInput(m_pDisplay, w.window, NoEventMask);
            XClearWindow(m_pDisplay, w.window);
        }
        freeImage(w, true);
        if (w.gc != nullptr) {
            XFreeGC(m_pDisplay, w.gc);
            w.gc = nullptr;
        }
        trap.clean(mark);
        g_errors.resize(mark);  // a window destroyed meanwhile has nothing left to release
    }

    // Releases the image, if there is one, and leaves w ready for another. Shared pixels belong to
    // the segment: the server detaches first, then the image structure goes, then our own mapping.
    // bConnected is false once the connection is lost.
    void freeImage(WindowState &w, bool bConnected)
    {
        if (w.pImage == nullptr) {
            return;
        }
        if (w.bShmImage) {
            if (bConnected) {
                XShmDetach(m_pDisplay, &w.shm);
            }
            w.pImage->data = nullptr;
            XDestroyImage(w.pImage);
            shmdt(w.shm.shmaddr);
        } else {
            XDestroyImage(w.pImage);  // frees the pixels too
        }
        w.pImage = nullptr;
        w.bShmImage = false;
    }

    // An image of the picture's size in the window's layout: in memory shared
    // with the X server when it offers that, else sent with each picture.
    bool ensureImage(WindowState &w, uint32_t udwWidth, uint32_t udwHeight)
    {
        // The image is kept while the picture size stays the same. Ports with different picture
        // sizes in one window make it anew at each change.
        if (w.pImage != nullptr && static_cast<uint32_t>(w.pImage->width) == udwWidth &&
            static_cast<uint32_t>(w.pImage->height) == udwHeight) {
            return true;
        }
        freeImage(w, true);
        if (m_bShm && shmImage(w, udwWidth, udwHeight)) {
            return true;
        }
        // With 0 for the bytes per line Xlib works them out, rounding each row up to 32 bits: 101
        // pixels of 24 bits take 303 bytes and get 304. The buffer below is therefore sized by
        // bytes_per_line, not by the width.
        XImage *pImage = XCreateImage(m_pDisplay, w.pVisual, static_cast<unsigned>(w.iDepth), ZPixmap, 0, nullptr,
                                      udwWidth, udwHeight, 32, 0);
        if (pImage == nullptr) {
            return false;
        }
        pImage->data = static_cast<char *>(malloc(static_cast<size_t>(pImage->bytes_per_line) * udwHeight));
        if (pImage->data == nullptr) {
            XDestroyImage(pImage);
            return false;
        }
        w.pImage = pImage;
        return true;
    }

    // The segment's record lives in the window's state: the image keeps a
    // pointer to it.
    bool shmImage(WindowState &w, uint32_t udwWidth, uint32_t udwHeight)
    {
        // Builds an image whose pixels the server reads directly from a System V segment. Each
        // failure undoes the steps taken so far and returns false, and ensureImage() falls back to
        // an ordinary image. If the segment cannot be created or mapped, m_bShm stays set and the
        // next new image tries again; a refusal by the server turns it off for the connection.
        XShmSegmentInfo &shm = w.shm;
        shm = XShmSegmentInfo{};
        XImage *pImage = XShmCreateImage(m_pDisplay, w.pVisual, static_cast<unsigned>(w.iDepth), ZPixmap, nullptr,
                                         &shm, udwWidth, udwHeight);
        if (pImage == nullptr) {
            return false;
        }
        shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(pImage->bytes_per_line) * udwHeight, IPC_CREAT | 0600);
        if (shm.shmid < 0) {
            XDestroyImage(pImage);
            return false;
        }
        shm.shmaddr = static_cast<char *>(shmat(shm.shmid, nullptr, 0));
        if (shm.shmaddr == reinterpret_cast<char *>(-1)) {
            shmctl(shm.shmid, IPC_RMID, nullptr);
            XDestroyImage(pImage);
            return false;
        }
        pImage->data = shm.shmaddr;
        shm.readOnly = False;
        const size_t mark = g_errors.size();
        XShmAttach(m_pDisplay, &shm);
        // XShmAttach has no reply, so only a round trip shows whether the server could attach. It
        // also has to come before the removal below, as the server looks the segment up by its id.
        XSync(m_pDisplay, False);
        // The segment goes once both sides have let it go.
        shmctl(shm.shmid, IPC_RMID, nullptr);
        if (g_errors.size() != mark || g_bConnectionLost) {
            g_errors.resize(mark);
            pImage->data = nullptr;
            XDestroyImage(pImage);
            shmdt(shm.shmaddr);
            noSharedMemory();
            return false;
        }
        w.pImage = pImage;
        w.bShmImage = true;
        return true;
    }

    // A server that cannot reach our memory (another host, another IPC
    // namespace): pictures are sent with each request instead.
    void noSharedMemory()
    {
        if (m_bShm) {
            m_bShm = false;
            PLAYER_LOG(REZUVAZE_LOG_INFO, 0, "The X server does not share memory with the player: pictures are sent");
        }
    }

    // Copies the picture into the window's image and sends it to the top left corner, unscaled. It
    // must run inside paint()'s trap, whose closing round trip sees the request through before the
    // next pass writes to a shared image again.
    void put(WindowState &w, const Picture &picture)
    {
        if (picture.udwWidth == 0 || picture.udwHeight == 0 || !ensureImage(w, picture.udwWidth, picture.udwHeight)) {
            return;
        }
        XImage *pImage = w.pImage;
        // Row lengths can differ by padding: a stride of 303 against 304 bytes per line copies
        // 303. The smaller one keeps the copy inside both rows.
        const size_t rowBytes = std::min<size_t>(picture.udwStride, static_cast<size_t>(pImage->bytes_per_line));
        for (uint32_t y = 0; y < picture.udwHeight; ++y) {
            memcpy(pImage->data + static_cast<size_t>(y) * pImage->bytes_per_line,
                   picture.data.data() + static_cast<size_t>(y) * picture.udwStride, rowBytes);
        }
        if (w.bShmImage) {
            XShmPutImage(m_pDisplay, w.window, w.gc, pImage, 0, 0, 0, 0, picture.udwWidth, picture.udwHeight, False);
        } else {
            XPutImage(m_pDisplay, w.window, w.gc, pImage, 0, 0, 0, 0, picture.udwWidth, picture.udwHeight);
        }
    }

    // One pass: the X events, then every picture that is due.
    void paint(std::vector<std::shared_ptr<Surface>> &resized)
    {
        {
            ErrorTrap trap(m_pDisplay);
            // Errors left over from commands have been dealt with; only those of this pass may be
            // matched to windows below.
            g_errors.clear();
            readEvents(resized);
            drawDue();
        }
        if (g_bConnectionLost) {
            loseConnection();
            return;
        }
        // A request of a window's drawing failed: a window destroyed meanwhile
        // stops, a shared segment the server refuses makes pictures go by
        // request.
        std::vector<XErrorRecord> errors;
        // Handling an error makes X calls that append to g_errors and cut it back, so the loop
        // walks its own copy.
        errors.swap(g_errors);
        for (const XErrorRecord &error : errors) {
            auto it = m_windows.begin();
            bool bSegment = false;
            for (; it != m_windows.end(); ++it) {
                const WindowState &w = it->second;
                // shmseg means something only while the image is shared; after a fallback the
                // record may hold an old id, hence the check of bShmImage first.
                bSegment = w.bShmImage && w.shm.shmseg == error.ulResource;
                if (w.window == error.ulResource || bSegment ||
                    (w.gc != nullptr && XGContextFromGC(w.gc) == error.ulResource)) {
                    break;
                }
            }
            // Also reached by further errors of a window that an earlier error in this list has
            // already dropped. The log takes one such record per connection.
            if (it == m_windows.end()) {
                if (!m_bLoggedStrayError) {
                    m_bLoggedStrayError = true;
                    PLAYER_LOG(REZUVAZE_LOG_WARN, 0, "X error %d of request %d on resource 0x%lx", error.iCode,
                               error.iRequest, error.ulResource);
                }
                continue;
            }
            if (bSegment) {
                freeImage(it->second, true);
                noSharedMemory();
                continue;
            }
            dropWindow(it, "the window was destroyed");
        }
        g_errors.clear();
    }

    // Fails all surfaces of a window that no longer exists and removes it. releaseWindow() gets
    // false, as there is nothing left to clear. The iterator is invalid afterwards.
    void dropWindow(std::map<Window, WindowState>::iterator it, const char *pszReason)
    {
        for (const std::shared_ptr<Surface> &pSurface : it->second.surfaces) {
            pSurface->fail(pszReason);
            pSurface->m_pShown.reset();
        }
        releaseWindow(it->second, false);
        m_windows.erase(it);
    }

    // Handles every event at hand. Surfaces whose window changed size are only collected in
    // resized; run() calls their handlers later, outside the trap and the locks.
    void readEvents(std::vector<std::shared_ptr<Surface>> &resized)
    {
        while (!g_bConnectionLost && XPending(m_pDisplay) > 0) {
            XEvent event;
            XNextEvent(m_pDisplay, &event);
            switch (event.type) {
            case ConfigureNotify: {
                auto it = m_windows.find(event.xconfigure.window);
                const uint32_t udwWidth = static_cast<uint32_t>(event.xconfigure.width);
                const uint32_t udwHeight = static_cast<uint32_t>(event.xconfigure.height);
                // ConfigureNotify also reports moves and restacking; those leave the size as it
                // was and need no new pictures.
                if (it == m_windows.end() || (it->second.udwWidth == udwWidth && it->second.udwHeight == udwHeight)) {
                    break;
                }
                it->second.udwWidth = udwWidth;
                it->second.udwHeight = udwHeight;
                for (const std::shared_ptr<Surface> &pSurface : it->second.surfaces) {
                    {
                        std::lock_guard<std::mutex> lock(pSurface->m_mutex);
                        pSurface->m_udwWidth = udwWidth;
                        pSurface->m_udwHeight = udwHeight;
                    }
                    // Listed once per pass: dragging from 800 to 810 to 820 pixels wide within one
                    // pass calls the handler once, when the surface already holds 820.
                    if (std::find(resized.begin(), resized.end(), pSurface) == resized.end()) {
                        resized.push_back(pSurface);
                    }
                }
                break;
            }
            case Expose: {
                auto it = m_windows.find(event.xexpose.window);
                // count tells how many Expose events of the same series still follow. Waiting for
                // 0 repaints once for all of them, as put() sends the whole picture anyway.
                if (it == m_windows.end() || event.xexpose.count != 0) {
                    break;
                }
                for (const std::shared_ptr<Surface> &pSurface : it->second.surfaces) {
                    if (pSurface->m_pShown) {
                        put(it->second, *pSurface->m_pShown);
                    }
                }
                break;
            }
            case DestroyNotify: {
                auto it = m_windows.find(event.xdestroywindow.window);
                if (it != m_windows.end() && event.xdestroywindow.event == event.xdestroywindow.window) {
                    dropWindow(it, "the window was destroyed");
                }
                break;
            }
            default:
                break;
            }
        }
    }

    // Draws the due picture of each surface and works out m_llNextDueMs for waitForWork(). The
    // surface's lock is not held during put(), so a renderer can submit while the painter talks to
    // the server.
    void drawDue()
    {
        const int64_t llNow = steadyMs();
        m_llNextDueMs = INT64_MAX;
        for (auto &entry : m_windows) {
            for (const std::shared_ptr<Surface> &pSurface : entry.second.surfaces) {
                std::unique_ptr<Picture> pPicture = takeDue(*pSurface, llNow);
                if (!pPicture) {
                    continue;
                }
                put(entry.second, *pPicture);
                std::unique_ptr<Picture> pOld = std::move(pSurface->m_pShown);
                // Kept for Expose events until the next picture replaces it; the one it replaces
                // becomes a spare if there is room.
                pSurface->m_pShown = std::move(pPicture);
                if (pOld) {
                    std::lock_guard<std::mutex> lock(pSurface->m_mutex);
                    if (pSurface->m_spare.size() < kSpareBuffers) {
                        pSurface->m_spare.push_back(std::move(pOld));
                    }
                }
            }
        }
    }

    // The newest picture due by now (those before it are skipped); notes
    // when the next one is due.
    std::unique_ptr<Picture> takeDue(Surface &surface, int64_t llNow)
    {
        std::lock_guard<std::mutex> lock(surface.m_mutex);
        std::unique_ptr<Picture> pPicture;
        // Example: pictures due at 100, 140 and 180 with llNow 150. The one for 100 is taken and
        // then becomes a spare, 140 is returned, and 180 goes into m_llNextDueMs.
        while (!surface.m_waiting.empty() && surface.m_waiting.front().first <= llNow) {
            if (pPicture && surface.m_spare.size() < kSpareBuffers) {
                surface.m_spare.push_back(std::move(pPicture));
            }
            pPicture = std::move(surface.m_waiting.front().second);
            surface.m_waiting.pop_front();
        }
        if (!surface.m_waiting.empty()) {
            m_llNextDueMs = std::min(m_llNextDueMs, surface.m_waiting.front().first);
        }
        return pPicture;
    }

    // Sleeps until the X connection or the eventfd is readable or the next picture is due. A
    // picture due in 40 ms gives a timeout of 40, one due in 5000 ms gives 1000, an overdue one 0.
    void waitForWork()
    {
        int iTimeout = kMaxWaitMs;
        // A round trip may have read events into Xlib's own queue. The socket no longer shows them
        // as readable, so poll() would sleep although there is work.
        if (XEventsQueued(m_pDisplay, QueuedAlready) > 0) {
            iTimeout = 0;
        } else if (m_llNextDueMs != INT64_MAX) {
            iTimeout = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(m_llNextDueMs - steadyMs(), kMaxWaitMs)));
        }
        // Every request went out with the last round trip.
        pollfd fds[2] = {{ConnectionNumber(m_pDisplay), POLLIN, 0}, {m_iWake.load(), POLLIN, 0}};
        poll(fds, 2, iTimeout);
        if (fds[1].revents & POLLIN) {
            uint64_t ullCount = 0;
            // One read sets the counter back to 0, however many wakes it stands for; without it
            // poll() would return at once from then on.
            ssize_t n = read(m_iWake.load(), &ullCount, sizeof(ullCount));
            (void)n;
        }
    }

    // Guards the command queue, the stop flag and the thread object. It is not held while a
    // Surface's mutex is taken, nor the other way round, so the two need no order.
    std::mutex m_mutex;
    // Used in both directions, by the painter waiting for commands and by callers waiting for
    // bDone, so notifications go to all.
    std::condition_variable m_cv;
    std::deque<Command *> m_commands;
    bool m_bStop = false;
    ns_Velkit::LibraryThread m_thread;
    // Atomic because post() compares it before it takes m_mutex.
    std::atomic<std::thread::id> m_threadId{std::thread::id()};
    std::atomic<int> m_iWake{-1};  // kept for the process once made

    // The painter's thread only.
    Display *m_pDisplay = nullptr;
    bool m_bShm = false;
    bool m_bLoggedStrayError = false;  // once per connection
    std::map<Window, WindowState> m_windows;
    int64_t m_llNextDueMs = INT64_MAX;
};

namespace painter {

uint32_t attach(const std::shared_ptr<Surface> &pSurface)
{
    return Painter::instance().attach(pSurface);
}

void detach(const std::shared_ptr<Surface> &pSurface)
{
    Painter::instance().detach(pSurface);
}

void wake()
{
    Painter::instance().wake();
}

void shutdown()
{
    Painter::instance().shutdown();
}

}  // namespace painter

}  // namespace kv_player
