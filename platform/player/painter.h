// Drawing into the caller's X11 windows.
//
// The process holds one connection to the X server that DISPLAY names, open
// while at least one window is drawn, and one thread that owns it: every X
// request of the player goes out on that thread. A port renders each picture
// for a window's current size and pixel layout on its own thread (a Surface
// tells it both) and submits it; the painter draws it when it is due, keeps
// it for the window's exposures, and follows the window's size. The window
// stays the caller's: the painter never changes its attributes, only selects
// its structure and exposure events on its own connection, and clears it to
// its background when the drawing stops.
//
// X errors of the painter's requests are caught by an error handler of its
// own, installed only around its requests, that hands errors of any other
// connection to the handler that was installed before; the loss of the
// connection (the X server went away) ends the drawing instead of the
// process. A window that cannot be drawn any more is logged once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kv_player {

// One picture in a window's pixel layout.
struct Picture {
    uint32_t udwWidth = 0;
    uint32_t udwHeight = 0;
    uint32_t udwStride = 0;  // bytes per row
    std::vector<uint8_t> data;
};

class Painter;

// One window drawn for one port.
class Surface {
public:
    Surface(uintptr_t hWnd, int32_t dwPort);
    Surface(const Surface &) = delete;
    Surface &operator=(const Surface &) = delete;

    uintptr_t window() const { return m_hWnd; }
    int32_t port() const { return m_dwPort; }

    // The window's size as last seen and the FFmpeg pixel format it takes;
    // false until the painter attached it and once it cannot be drawn.
    bool target(uint32_t &udwWidth, uint32_t &udwHeight, int &iPixelFormat);
    // A buffer to render into, recycled from pictures drawn before.
    std::unique_ptr<Picture> buffer();
    // Shows the picture at llDueMs (steady clock, milliseconds; 0: at once).
    // With udwQueue 0 it takes the place of whatever waits; otherwise it
    // waits behind at most udwQueue - 1 others (the oldest are dropped).
    void submit(std::unique_ptr<Picture> pPicture, int64_t llDueMs, uint32_t udwQueue);
    // Pictures not drawn yet are dropped.
    void dropWaiting();
    // Called on the painter's thread, with none of its locks held, when the
    // window's size changed (set before the surface is attached).
    void setResizeHandler(std::function<void()> fn) { m_onResize = std::move(fn); }
    // Stops drawing into the window for good; the reason is logged once.
    void fail(const char *pszReason);

private:
    friend class Painter;

    const uintptr_t m_hWnd;
    const int32_t m_dwPort;
    std::function<void()> m_onResize;

    std::mutex m_mutex;
    bool m_bReady = false;
    bool m_bFailed = false;
    uint32_t m_udwWidth = 0;
    uint32_t m_udwHeight = 0;
    int m_iPixelFormat = -1;
    std::deque<std::pair<int64_t, std::unique_ptr<Picture>>> m_waiting;
    std::vector<std::unique_ptr<Picture>> m_spare;
    // The painter's thread only: the picture in the window now.
    std::unique_ptr<Picture> m_pShown;
};

namespace painter {

// Draws into the surface's window from now on: opens the display when none
// is open and checks that the window exists and can be drawn. Answers
// REZUVAZE_OK, REZUVAZE_ERR_NO_DISPLAY, REZUVAZE_ERR_WINDOW or
// REZUVAZE_ERR_NOT_SUPPORT (a window of a pixel layout the player does not
// draw).
uint32_t attach(const std::shared_ptr<Surface> &pSurface);
// Stops drawing into the window and clears it; once this returns the painter
// no longer uses the surface.
void detach(const std::shared_ptr<Surface> &pSurface);
// A picture was submitted.
void wake();
// Ends the painter's thread (REZuvaze_Cleanup); a later attach starts it again.
void shutdown();

}  // namespace painter

}  // namespace kv_player
