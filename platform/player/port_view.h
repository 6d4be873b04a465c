// What one port shows: its play window and the windows of its digital
// zooms. Each decoded picture is adjusted (brightness, contrast, hue,
// saturation, gamma), cut to the window's zoomed region, scaled to the
// window's current size (filling it, or keeping the picture's proportions
// with black bars) and handed to the painter, at once or at the pace of the
// picture's timestamps when the picture fluency asks the display to smooth
// the stream out. When a setting changes, or a window changes size, the
// picture last shown is drawn again, so that a paused stream shows it too.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct AVFrame;
struct SwsContext;

namespace kv_player {

class Surface;

// Ranges of the five adjustment values; the middle of each is neutral.
constexpr uint32_t kAdjustMax[5] = {199, 199, 359, 359, 99};
// Picture fluency: pictures the display holds back at most.
constexpr uint32_t kMaxFluency = 25;

class PortView : public std::enable_shared_from_this<PortView> {
public:
    explicit PortView(int32_t dwPort);
    ~PortView();
    PortView(const PortView &) = delete;
    PortView &operator=(const PortView &) = delete;

    // ---- the API's calls (any thread); answers are player codes
    // Draws into hWnd (and the zoom windows set before) from now on.
    uint32_t play(uintptr_t hWnd);
    // Stops every drawing of the port; the windows are cleared.
    void stop();
    bool drawsInto(uintptr_t hWnd);
    // left, top, right, bottom in ten-thousandths of the picture; null ends it.
    uint32_t setZoom(uintptr_t hWnd, const int32_t *pRect);
    bool zoomOf(uintptr_t hWnd, int32_t aRect[4]);
    // 0: the picture fills the window; 1: it keeps its proportions.
    uint32_t setRenderScale(uintptr_t hWnd, uint32_t udwScale);
    uint32_t setAdjust(const uint32_t adwValues[5]);
    void adjust(uint32_t adwValues[5]);
    // 0: fast scaling; any other value: the finer, slower one.
    void setQuality(uint32_t udwQuality);
    // 0: each picture is shown as soon as it is decoded; n: the display holds
    // n pictures back and shows them at the pace of their timestamps.
    void setFluency(uint32_t udwFluency);
    // Pictures not shown yet are dropped (the stream jumps or pauses).
    void dropWaiting();
    // A copy of the picture last shown, as shown (adjusted, whole); null when
    // the port draws nothing. The caller frees it.
    AVFrame *shownPicture();

    // ---- the port's thread: one decoded picture (planar 4:2:0) and its
    // time in the stream, at the port's speed
    void show(const AVFrame *pPicture, int64_t llTimeMs, double dRate);

private:
    struct WindowSettings {
        bool bZoom = false;
        int32_t aRect[4] = {0, 0, 10000, 10000};
        uint32_t udwScale = 0;
    };
    struct Target {
        std::shared_ptr<Surface> pSurface;
        SwsContext *pSws = nullptr;
        SwsContext *pConfigured = nullptr;  // the scaler its colour details were set on
        int iColorSpace = -1;
        int iRange = -1;
    };

    std::shared_ptr<Surface> makeSurface(uintptr_t hWnd);
    Target *targetLocked(uintptr_t hWnd);
    const WindowSettings *settingsLocked(uintptr_t hWnd) const;
    void updateAdjustLocked();
    const AVFrame *adjustedLocked(const AVFrame *pSource);
    void applyAdjustLocked(const AVFrame *pSource, AVFrame *pOut) const;
    void renderLocked(Target &target, const AVFrame *pPicture, int64_t llDueMs, uint32_t udwQueue);
    void redrawLocked(Target *pOnly);
    void redraw(const std::shared_ptr<Surface> &pSurface);  // the painter: the window changed size
    void resetPaceLocked();

    const int32_t m_dwPort;
    std::mutex m_mutex;
    uintptr_t m_hPlayWnd = 0;
    std::map<uintptr_t, WindowSettings> m_settings;
    std::vector<Target> m_targets;  // the play window first

    uint32_t m_adwAdjust[5] = {100, 100, 180, 180, 50};
    bool m_bLumaNeutral = true;
    bool m_bChromaNeutral = true;
    uint8_t m_abLuma[2][256] = {};  // limited, full range
    int32_t m_iChromaCos = 65536;   // saturation x cos(hue), 16.16
    int32_t m_iChromaSin = 0;
    uint32_t m_udwQuality = 0;
    uint32_t m_udwFluency = 0;

    AVFrame *m_pShown = nullptr;     // a reference to the picture last shown
    AVFrame *m_pAdjusted = nullptr;  // its adjusted copy

    int64_t m_llAnchorWallMs = 0;
    int64_t m_llAnchorMediaMs = 0;
    int64_t m_llLastMediaMs = 0;
    bool m_bAnchored = false;
    double m_dAnchorRate = 1.0;
    double m_dFrameMs = 40.0;
};

}  // namespace kv_player
