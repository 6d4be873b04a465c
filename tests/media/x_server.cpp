/*
 * Runs an Xvfb server as a child process and works with its windows over one Xlib connection: it
 * makes, resizes and destroys them and reads their pixels back for comparison. start() repeats
 * startOnce(), which forks the server, learns its display number through a pipe and opens the
 * connection. The window calls use that connection unchecked, so they need a start that succeeded.
 * stop() closes the connection before it ends the child, while crash() kills the child first.
 */
#include "media/x_server.h"

#include "media/media_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace media_test {

namespace {

const char *const kXvfb = "/usr/bin/Xvfb";

// One count for the whole program, as Xlib has a single error handler for all connections. Errors
// of other code in the process that uses the same Xlib count too, so compare two readings rather
// than expect zero.
std::atomic<int> g_iErrorsSeen{0};

// The test's connection makes requests on windows that may be gone: its
// errors are counted, not reasons to end the program.
int countXError(Display *, XErrorEvent *)
{
    ++g_iErrorsSeen;
    return 0;
}

// A crashed server breaks the test's connection too: the test goes on.
int ignoreXIoError(Display *)
{
    return 0;
}

// After the I/O error handler returns, Xlib calls the connection's exit handler, which by default
// ends the process. Returning from ignoreXIoError() is therefore not enough without this one.
void ignoreConnectionLoss(Display *, void *) {}

}  // namespace

// Takes 0xRRGGBB and drops the top byte: 0x102030 gives 16, 32, 48.
Rgb rgbOf(uint32_t udwColour)
{
    return Rgb{static_cast<int>((udwColour >> 16) & 0xFF), static_cast<int>((udwColour >> 8) & 0xFF),
               static_cast<int>(udwColour & 0xFF)};
}

// Each channel is compared by itself and the limit is included: with a tolerance of 10, 100 and
// 110 are near, 100 and 111 are not.
bool near(const Rgb &a, const Rgb &b, int iTolerance)
{
    return std::abs(a.r - b.r) <= iTolerance && std::abs(a.g - b.g) <= iTolerance && std::abs(a.b - b.b) <= iTolerance;
}

// The weights add up to 1, so the result lies between 0 and 255; pure red gives 0.299 * 255, about
// 76. An empty image gives 0, the same as a black one, so check the pixels where that matters.
double XServer::Image::brightness() const
{
    if (pixels.empty()) {
        return 0;
    }
    double dSum = 0;
    for (uint32_t udwPixel : pixels) {
        const Rgb c = rgbOf(udwPixel);
        dSum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    }
    return dSum / static_cast<double>(pixels.size());
}

// A negative number lets Xvfb choose a free display. A given number gets a single try. The skip
// reason is set only when the program cannot be run; other failures just return false.
bool XServer::start(int iDisplay)
{
    if (access(kXvfb, X_OK) != 0) {
        m_strSkip = "Xvfb is not installed (scripts/deps.sh installs it)";
        return false;
    }
    // Test programs that run side by side may pick the same free display
    // at once; the one that loses exits, and tries again on another.
    const int iTries = iDisplay >= 0 ? 1 : 5;
    for (int i = 0; i < iTries; ++i) {
        if (startOnce(iDisplay)) {
            return true;
        }
        // The pause grows from 50 ms to 250 ms, so that programs that collided drift apart.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 * (i + 1)));
    }
    return false;
}

bool XServer::startOnce(int iDisplay)
{
    int aiPipe[2];
    if (pipe2(aiPipe, O_CLOEXEC) != 0) {
        return false;
    }
    // Built before the fork: in a program with threads, the child should not allocate memory
    // between fork and exec.
    const std::string strDisplay = iDisplay >= 0 ? ":" + std::to_string(iDisplay) : std::string();
    const pid_t pid = fork();
    if (pid < 0) {
        close(aiPipe[0]);
        close(aiPipe[1]);
        return false;
    }
    if (pid == 0) {
        // The server goes with the test program, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // dup2() onto the same descriptor does nothing and would leave close-on-exec set, so the
        // flag is cleared by hand. In the other branch the copy comes without the flag.
        if (aiPipe[1] == 3) {
            fcntl(3, F_SETFD, 0);
        } else {
            dup2(aiPipe[1], 3);
        }
        const int iNull = open("/dev/null", O_RDWR);
        dup2(iNull, 0);
        dup2(iNull, 1);
        dup2(iNull, 2);
        if (strDisplay.empty()) {
            execl(kXvfb, "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
                  static_cast<char *>(nullptr));
        } else {
            execl(kXvfb, "Xvfb", strDisplay.c_str(), "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
                  "tcp", "-noreset", static_cast<char *>(nullptr));
        }
        // Reached only when exec failed. _exit() skips the exit handlers and buffered output that
        // the child has copied from the test program.
        _exit(127);
    }
    // With its own write end open, the parent would never see the end of the pipe when the child
    // dies, and would wait out the full 20 s.
    close(aiPipe[1]);
    m_iPid = pid;
    // Xvfb writes the display number it took once it listens.
    std::string strNumber;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The number may come in pieces, and only the newline shows that it is complete: "1" could
    // still become "12".
    while (strNumber.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd fd = {aiPipe[0], POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) {
            continue;
        }
        char acBuffer[16];
        const ssize_t n = read(aiPipe[0], acBuffer, sizeof(acBuffer));
        // End of the pipe: the child has gone without naming a display, so waiting longer is of no
        // use.
        if (n <= 0) {
            break;
        }
        strNumber.append(acBuffer, static_cast<size_t>(n));
    }
    close(aiPipe[0]);
    if (strNumber.find('\n') == std::string::npos) {
        stop();
        return false;
    }
    m_strName = ":" + strNumber.substr(0, strNumber.find('\n'));
    m_pDisplay = XOpenDisplay(m_strName.c_str());
    if (m_pDisplay == nullptr) {
        stop();
        return false;
    }
    // The first two handlers hold for the whole process, the exit handler for this connection
    // only, so it has to be set after each open.
    XSetErrorHandler(&countXError);
    XSetIOErrorHandler(&ignoreXIoError);
    XSetIOErrorExitHandler(m_pDisplay, &ignoreConnectionLoss, nullptr);
    return true;
}

// Also cleans up after a start that failed half way, when there is a child but no connection yet.
void XServer::stop()
{
    m_strName.clear();
    if (m_pDisplay != nullptr) {
        XCloseDisplay(m_pDisplay);
        m_pDisplay = nullptr;
    }
    endChild(m_iPid);
}

void XServer::crash()
{
    m_strName.clear();
    if (m_iPid > 0) {
        kill(m_iPid, SIGKILL);
        waitpid(m_iPid, nullptr, 0);
        // The child has been reaped and its ID may be given to another process, so it must not be
        // signalled again.
        m_iPid = -1;
    }
    if (m_pDisplay != nullptr) {
        XCloseDisplay(m_pDisplay);
        m_pDisplay = nullptr;
    }
}

unsigned long XServer::window(int iX, int iY, int iWidth, int iHeight, uint32_t udwBackground)
{
    const Window window = XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), iX, iY,
                                              static_cast<unsigned>(iWidth), static_cast<unsigned>(iHeight), 0, 0,
                                              udwBackground);
    XMapWindow(m_pDisplay, window);
    // Xlib only queues requests. The sync waits until the server has handled them, so the window
    // exists for other connections too on return.
    XSync(m_pDisplay, False);
    return window;
}

void XServer::resize(unsigned long ulWindow, int iWidth, int iHeight)
{
    XResizeWindow(m_pDisplay, ulWindow, static_cast<unsigned>(iWidth), static_cast<unsigned>(iHeight));
    XSync(m_pDisplay, False);
}

void XServer::destroy(unsigned long ulWindow)
{
    XDestroyWindow(m_pDisplay, ulWindow);
    XSync(m_pDisplay, False);
}

unsigned long XServer::unusedWindow()
{
    // An ID of this connection's range that named a window once: no other
    // window gets it again.
    const unsigned long ulWindow = window(0, 0, 8, 8, 0);
    destroy(ulWindow);
    return ulWindow;
}

bool XServer::exists(unsigned long ulWindow)
{
    XWindowAttributes attr;
    // For a missing window the request waits for the server's answer, so the error has been
    // counted by the time the old count is put back.
    const int iBefore = g_iErrorsSeen.load();
    const bool bExists = XGetWindowAttributes(m_pDisplay, ulWindow, &attr) != 0;
    g_iErrorsSeen = iBefore;  // asked on purpose
    return bExists;
}

int XServer::errorsSeen()
{
    return g_iErrorsSeen.load();
}

void XServer::provokeError()
{
    XMapWindow(m_pDisplay, unusedWindow());
    // The error of the map request arrives later by itself; the sync brings it in, so the count
    // has risen when this returns.
    XSync(m_pDisplay, False);
}

// Gives an image without pixels when the window is gone or cannot be read, for instance because it
// is not mapped. Unlike in exists(), such errors stay in the count.
XServer::Image XServer::grab(unsigned long ulWindow)
{
    Image image;
    XWindowAttributes attr;
    if (XGetWindowAttributes(m_pDisplay, ulWindow, &attr) == 0) {
        return image;
    }
    XImage *pImage = XGetImage(m_pDisplay, ulWindow, 0, 0, static_cast<unsigned>(attr.width),
                               static_cast<unsigned>(attr.height), AllPlanes, ZPixmap);
    if (pImage == nullptr) {
        return image;
    }
    image.iWidth = attr.width;
    image.iHeight = attr.height;
    image.pixels.resize(static_cast<size_t>(attr.width) * attr.height);
    for (int y = 0; y < attr.height; ++y) {
        for (int x = 0; x < attr.width; ++x) {
            // Rows follow one another from the top: in a window 640 wide, x = 3, y = 2 is at index
            // 1283. The mask keeps the 24 colour bits that rgbOf() takes apart.
            image.pixels[static_cast<size_t>(y) * attr.width + x] =
                static_cast<uint32_t>(XGetPixel(pImage, x, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(pImage);
    return image;
}

}  // namespace media_test
