/*
 * Turns decoded 4:2:0 pictures into window pictures: show keeps a reference to the newest one,
 * works out when it is due, applies the colour adjustment once and has renderLocked crop, scale
 * and convert it for each target window. The kept picture also serves redraws after a resize or a
 * changed setting, so these work while no new picture comes. m_mutex guards targets, settings and
 * pace, and methods ending in Locked need it held. Calls to painter::attach and painter::detach
 * are made without it, since a surface's resize handler takes it through redraw. Window settings
 * outlive stop, so the next play finds them again.
 */
#include "platform/player/port_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/player/painter.h"
#include "platform/player/rezuvaze.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace kv_player {

namespace {

// A picture later than its time by more than this starts the pace anew.
constexpr int64_t kLateMs = 200;
// A jump of the stream's clock beyond this starts the pace anew.
constexpr int64_t kJumpMs = 2000;
// Clears the lowest bit: 639 becomes 638.
constexpr int64_t kEven = ~static_cast<int64_t>(1);

// The steady clock, so that setting the system's time does not disturb the pace of the pictures.
int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One adjustment value on its scale from -1 to 1; the two values in the
// middle of the range are neutral.
double offsetOf(uint32_t udwValue, uint32_t udwMax)
{
    // With a maximum of 255 the middle is 127.5: 127 and 128 both give 0, 0 gives -1 and 255 gives
    // 1.
    const double dMiddle = udwMax / 2.0;
    const double d = static_cast<double>(udwValue) - dMiddle;
    return std::fabs(d) <= 0.5 ? 0.0 : d / dMiddle;
}

int swsColorSpace(const AVFrame *pFrame)
{
    switch (pFrame->colorspace) {
    case AVCOL_SPC_BT709:
        return SWS_CS_ITU709;
    case AVCOL_SPC_FCC:
        return SWS_CS_FCC;
    case AVCOL_SPC_SMPTE240M:
        return SWS_CS_SMPTE240M;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return SWS_CS_BT2020;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
        return SWS_CS_ITU601;
    default:
        // Unmarked streams: high definition is BT.709, the rest BT.601.
        return pFrame->height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

// The YUVJ format means full range by itself; with other formats the frame's colour range has to
// say so.
bool fullRange(const AVFrame *pFrame)
{
    return pFrame->format == AV_PIX_FMT_YUVJ420P || pFrame->color_range == AVCOL_RANGE_JPEG;
}

// The adjustment and renderLocked read three planes of 8 bits with halved colour planes, so they
// take these two formats and no other.
bool planar420(const AVFrame *pFrame)
{
    return pFrame->format == AV_PIX_FMT_YUV420P || pFrame->format == AV_PIX_FMT_YUVJ420P;
}

}  // namespace

PortView::PortView(int32_t dwPort) : m_dwPort(dwPort), m_pShown(av_frame_alloc())
{
    // Builds the tables from the default values, so they are valid before the first setAdjust. No
    // lock is needed while the object is being made.
    updateAdjustLocked();
}

PortView::~PortView()
{
    // Detaches the surfaces and frees their scalers before the frames go.
    stop();
    av_frame_free(&m_pShown);
    av_frame_free(&m_pAdjusted);
}

// The surface keeps the handler, so a strong pointer to the surface in it would keep the surface
// alive for good. The weak pointer to the view lets a late resize find it gone. weak_from_this
// needs a view that a shared_ptr already owns.
std::shared_ptr<Surface> PortView::makeSurface(uintptr_t hWnd)
{
    std::shared_ptr<Surface> pSurface = std::make_shared<Surface>(hWnd, m_dwPort);
    std::weak_ptr<PortView> pView = weak_from_this();
    std::weak_ptr<Surface> pWeak = pSurface;
    pSurface->setResizeHandler([pView, pWeak] {
        std::shared_ptr<PortView> pStrong = pView.lock();
        std::shared_ptr<Surface> pTarget = pWeak.lock();
        if (pStrong && pTarget) {
            pStrong->redraw(pTarget);
        }
    });
    return pSurface;
}

uint32_t PortView::play(uintptr_t hWnd)
{
    if (hWnd == 0) {
        return REZUVAZE_ERR_PARAM;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Playing into the window already in use changes nothing: neither the picture shown nor
        // the pace is lost.
        if (m_hPlayWnd == hWnd && !m_targets.empty()) {
            return REZUVAZE_OK;
        }
    }
    stop();  // drawing into another window ends
    std::shared_ptr<Surface> pSurface = makeSurface(hWnd);
    const uint32_t udwRet = painter::attach(pSurface);
    if (udwRet != REZUVAZE_OK) {
        return udwRet;
    }
    std::vector<uintptr_t> zoomWindows;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hPlayWnd = hWnd;
        m_targets.push_back(Target{pSurface});
        resetPaceLocked();
        // Only collected here, as attaching has to happen after the lock is released.
        for (const auto &entry : m_settings) {
            if (entry.second.bZoom && entry.first != hWnd) {
                zoomWindows.push_back(entry.first);
            }
        }
    }
    // The windows of the zooms set before: one that cannot be drawn is
    // logged and left out; the play window plays all the same.
    for (uintptr_t hZoom : zoomWindows) {
        std::shared_ptr<Surface> pZoom = makeSurface(hZoom);
        if (painter::attach(pZoom) != REZUVAZE_OK) {
            pZoom->fail("the window of its digital zoom cannot be drawn");
            continue;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_targets.empty()) {
            lock.unlock();
            painter::detach(pZoom);  // stopped meanwhile
            continue;
        }
        m_targets.push_back(Target{pZoom});
    }
    return REZUVAZE_OK;
}

void PortView::stop()
{
    std::vector<Target> targets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapped out under the lock, so other threads at once see a view that draws nowhere,
        // while detaching and freeing go on outside it. With no targets the call does no harm.
        targets.swap(m_targets);
        m_hPlayWnd = 0;
        // Without this, a redraw after the next play would show a picture from before the stop.
        av_frame_unref(m_pShown);
        resetPaceLocked();
    }
    for (Target &target : targets) {
        painter::detach(target.pSurface);
        sws_freeContext(target.pSws);
    }
}

bool PortView::drawsInto(uintptr_t hWnd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_targets.empty() && m_hPlayWnd == hWnd;
}

// The pointer holds only while the lock is held and m_targets is unchanged, since adding or
// erasing a target moves the others.
PortView::Target *PortView::targetLocked(uintptr_t hWnd)
{
    for (Target &target : m_targets) {
        if (target.pSurface->window() == hWnd) {
            return &target;
        }
    }
    return nullptr;
}

const PortView::WindowSettings *PortView::settingsLocked(uintptr_t hWnd) const
{
    auto it = m_settings.find(hWnd);
    return it != m_settings.end() ? &it->second : nullptr;
}

// The rectangle is left, top, right and bottom in ten-thousandths of the picture; null ends the
// zoom. Equal edges are accepted, as renderLocked widens such a region to two pixels.
uint32_t PortView::setZoom(uintptr_t hWnd, const int32_t *pRect)
{
    if (hWnd == 0) {
        return REZUVAZE_ERR_PARAM;
    }
    if (pRect != nullptr) {
        for (int i = 0; i < 4; ++i) {
            if (pRect[i] < 0 || pRect[i] > 10000) {
                return REZUVAZE_ERR_PARAM;
            }
        }
        if (pRect[2] < pRect[0] || pRect[3] < pRect[1]) {
            return REZUVAZE_ERR_PARAM;
        }
    }
    std::shared_ptr<Surface> pNew;
    bool bAttach = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Decided under the lock, but the attaching follows without it, so the state is looked at
        // again below. If attaching fails, the zoom is not stored.
        bAttach = pRect != nullptr && hWnd != m_hPlayWnd && !m_targets.empty() && targetLocked(hWnd) == nullptr;
    }
    if (bAttach) {
        // A window of its own shows the zoomed region while the port draws.
        pNew = makeSurface(hWnd);
        const uint32_t udwRet = painter::attach(pNew);
        if (udwRet != REZUVAZE_OK) {
            return udwRet;
        }
    }
    std::shared_ptr<Surface> pGone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stored even while nothing is drawn; the next play then opens the zoom's window.
        WindowSettings &settings = m_settings[hWnd];
        settings.bZoom = pRect != nullptr;
        if (pRect != nullptr) {
            memcpy(settings.aRect, pRect, sizeof(settings.aRect));
        }
        if (pNew) {
            if (m_targets.empty()) {
                pGone = pNew;  // stopped meanwhile
            } else {
                m_targets.push_back(Target{pNew});
            }
        }
        if (pRect == nullptr && hWnd != m_hPlayWnd) {
            // The zoom's own window stops showing it.
            for (auto it = m_targets.begin(); it != m_targets.end(); ++it) {
                if (it->pSurface->window() == hWnd) {
                    // Only remembered here and detached once the lock is released. The scaler can
                    // go at once, as rendering needs the lock held now.
                    pGone = it->pSurface;
                    sws_freeContext(it->pSws);
                    m_targets.erase(it);
                    break;
                }
            }
        } else if (Target *pTarget = targetLocked(hWnd)) {
            // The play window stays when its zoom ends and is drawn again with the whole picture.
            redrawLocked(pTarget);
        }
    }
    if (pGone) {
        painter::detach(pGone);
    }
    return REZUVAZE_OK;
}

// On false the caller's rectangle is left untouched.
bool PortView::zoomOf(uintptr_t hWnd, int32_t aRect[4])
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const WindowSettings *pSettings = settingsLocked(hWnd);
    if (pSettings == nullptr || !pSettings->bZoom) {
        return false;
    }
    memcpy(aRect, pSettings->aRect, sizeof(pSettings->aRect));
    return true;
}

// 0 fills the window, 1 keeps the picture's proportions with black bars. The value is kept for
// windows not drawn into yet.
uint32_t PortView::setRenderScale(uintptr_t hWnd, uint32_t udwScale)
{
    if (hWnd == 0 || udwScale > 1) {
        return REZUVAZE_ERR_PARAM;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings[hWnd].udwScale = udwScale;
    if (Target *pTarget = targetLocked(hWnd)) {
        redrawLocked(pTarget);
    }
    return REZUVAZE_OK;
}

uint32_t PortView::setAdjust(const uint32_t adwValues[5])
{
    // All five are checked before one is stored, so a refused call leaves the earlier values in
    // force.
    for (int i = 0; i < 5; ++i) {
        if (adwValues[i] > kAdjustMax[i]) {
            return REZUVAZE_ERR_PARAM;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    memcpy(m_adwAdjust, adwValues, sizeof(m_adwAdjust));
    updateAdjustLocked();
    // Drawn again at once, so that the change shows on a paused picture too.
    redrawLocked(nullptr);
    return REZUVAZE_OK;
}

void PortView::adjust(uint32_t adwValues[5])
{
    std::lock_guard<std::mutex> lock(m_mutex);
    memcpy(adwValues, m_adwAdjust, sizeof(m_adwAdjust));
}

void PortView::setQuality(uint32_t udwQuality)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_udwQuality = udwQuality;
    redrawLocked(nullptr);
}

void PortView::setFluency(uint32_t udwFluency)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With 0, show gives pictures no due time. The old anchor was set with the old delay, so the
    // pace starts anew.
    m_udwFluency = std::min(udwFluency, kMaxFluency);
    resetPaceLocked();
}

void PortView::dropWaiting()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Target &target : m_targets) {
        target.pSurface->dropWaiting();
    }
    // The next picture sets a new anchor instead of waiting for its place behind the dropped ones.
    resetPaceLocked();
}

void PortView::resetPaceLocked()
{
    // The learnt frame duration stays; only the tie between stream time and wall time is given up.
    m_bAnchored = false;
}

// The five values: brightness, contrast, hue, saturation and gamma.
void PortView::updateAdjustLocked()
{
    const double dBrightness = offsetOf(m_adwAdjust[0], kAdjustMax[0]);
    const double dContrast = offsetOf(m_adwAdjust[1], kAdjustMax[1]);
    const double dHue = offsetOf(m_adwAdjust[2], kAdjustMax[2]);
    const double dSaturation = offsetOf(m_adwAdjust[3], kAdjustMax[3]);
    const double dGamma = offsetOf(m_adwAdjust[4], kAdjustMax[4]);
    // A neutral part is copied as it is, without the tables, so luma outside 16 to 235 survives
    // there.
    m_bLumaNeutral = dBrightness == 0 && dContrast == 0 && dGamma == 0;
    m_bChromaNeutral = dHue == 0 && dSaturation == 0;
    // Brightness moves the picture by up to half the range; contrast scales
    // it from flat (0) to three times; gamma bends it between 2 and 1/2.
    const double dShift = dBrightness * 0.5;
    // An offset of -1 gives 0, 0 gives 1 and 1 gives 3.
    const double dScale = dContrast < 0 ? 1.0 + dContrast : 1.0 + 2.0 * dContrast;
    const double dExponent = 1.0 / std::pow(2.0, dGamma);
    for (int iRange = 0; iRange < 2; ++iRange) {
        // Table 0 is for limited range, 16 to 235, table 1 for full range; applyAdjustLocked picks
        // by the same numbers.
        const double dLow = iRange == 0 ? 16.0 : 0.0;
        const double dSpan = iRange == 0 ? 219.0 : 255.0;
        for (int i = 0; i < 256; ++i) {
            // Brought into 0 to 1 first, since pow with a broken exponent needs a value that is
            // not negative. Gamma comes first, then contrast around middle grey, then brightness.
            // With full brightness alone, code 126 in limited range gives 0.502 + 0.5, held to 1,
            // and so 235.
            double y = std::min(1.0, std::max(0.0, (i - dLow) / dSpan));
            y = std::pow(y, dExponent);
            y = (y - 0.5) * dScale + 0.5 + dShift;
            y = std::min(1.0, std::max(0.0, y));
            m_abLuma[iRange][i] = static_cast<uint8_t>(std::lround(dLow + y * dSpan));
        }
    }
    // Hue turns the colours by up to half a turn either way; saturation
    // scales them from grey (0) to twice.
    const double dAngle = dHue * M_PI;
    const double dGain = 1.0 + dSaturation;
    // Fixed point with 16 fraction bits. The gain is at most 2, so the sums of products with
    // values of up to 128 stay well within 32 bits.
    m_iChromaCos = static_cast<int32_t>(std::lround(dGain * std::cos(dAngle) * 65536.0));
    m_iChromaSin = static_cast<int32_t>(std::lround(dGain * std::sin(dAngle) * 65536.0));
}

void PortView::applyAdjustLocked(const AVFrame *pSource, AVFrame *pOut) const
{
    const int iWidth = pSource->width;
    const int iHeight = pSource->height;
    const uint8_t *pLut = m_abLuma[fullRange(pSource) ? 1 : 0];
    for (int y = 0; y < iHeight; ++y) {
        // Row by row, because source and output may pad their lines differently.
        const uint8_t *pIn = pSource->data[0] + static_cast<ptrdiff_t>(y) * pSource->linesize[0];
        uint8_t *pRow = pOut->data[0] + static_cast<ptrdiff_t>(y) * pOut->linesize[0];
        if (m_bLumaNeutral) {
            memcpy(pRow, pIn, static_cast<size_t>(iWidth));
            continue;
        }
        for (int x = 0; x < iWidth; ++x) {
            pRow[x] = pLut[pIn[x]];
        }
    }
    // Rounded up, so a picture 1919 wide has 960 colour samples a row and its last column is
    // covered.
    const int iChromaWidth = (iWidth + 1) / 2;
    const int iChromaHeight = (iHeight + 1) / 2;
    for (int y = 0; y < iChromaHeight; ++y) {
        const uint8_t *pU = pSource->data[1] + static_cast<ptrdiff_t>(y) * pSource->linesize[1];
        const uint8_t *pV = pSource->data[2] + static_cast<ptrdiff_t>(y) * pSource->linesize[2];
        uint8_t *pOutU = pOut->data[1] + static_cast<ptrdiff_t>(y) * pOut->linesize[1];
        uint8_t *pOutV = pOut->data[2] + static_cast<ptrdiff_t>(y) * pOut->linesize[2];
        if (m_bChromaNeutral) {
            memcpy(pOutU, pU, static_cast<size_t>(iChromaWidth));
            memcpy(pOutV, pV, static_cast<size_t>(iChromaWidth));
            continue;
        }
        for (int x = 0; x < iChromaWidth; ++x) {
            // 128 stands for no colour; around it the pair is turned and scaled as one vector.
            const int32_t u = pU[x] - 128;
            const int32_t v = pV[x] - 128;
            const int32_t nu = (m_iChromaCos * u - m_iChromaSin * v + 32768) / 65536 + 128;
            const int32_t nv = (m_iChromaSin * u + m_iChromaCos * v + 32768) / 65536 + 128;
            // A strong gain can leave the byte: 100 above the middle, doubled, is 328 and is held
            // to 255.
            pOutU[x] = static_cast<uint8_t>(std::min(255, std::max(0, nu)));
            pOutV[x] = static_cast<uint8_t>(std::min(255, std::max(0, nv)));
        }
    }
}

// Answers the source itself when there is nothing to adjust, the format does not fit or memory
// runs out: the picture is then shown unadjusted rather than not at all. Otherwise the answer is
// m_pAdjusted, which the next call overwrites.
const AVFrame *PortView::adjustedLocked(const AVFrame *pSource)
{
    if ((m_bLumaNeutral && m_bChromaNeutral) || !planar420(pSource)) {
        return pSource;
    }
    if (m_pAdjusted == nullptr) {
        m_pAdjusted = av_frame_alloc();
        if (m_pAdjusted == nullptr) {
            return pSource;
        }
    }
    if (m_pAdjusted->width != pSource->width || m_pAdjusted->height != pSource->height ||
        m_pAdjusted->format != pSource->format || m_pAdjusted->data[0] == nullptr) {
        // Releases the old buffers and clears the fields, so format and size have to be set after
        // it and before av_frame_get_buffer, which reads them.
        av_frame_unref(m_pAdjusted);
        m_pAdjusted->format = pSource->format;
        m_pAdjusted->width = pSource->width;
        m_pAdjusted->height = pSource->height;
        if (av_frame_get_buffer(m_pAdjusted, 0) < 0) {
            av_frame_unref(m_pAdjusted);
            return pSource;
        }
    } else if (av_frame_make_writable(m_pAdjusted) < 0) {
        return pSource;
    }
    // Carries over colour space, range and pixel aspect, which renderLocked reads from the
    // adjusted frame.
    av_frame_copy_props(m_pAdjusted, pSource);
    applyAdjustLocked(pSource, m_pAdjusted);
    return m_pAdjusted;
}

// The caller owns the frame and frees it; null when nothing is shown or memory is short.
// Unadjusted, it shares the picture's data by reference; adjusted, it gets buffers of its own,
// because m_pAdjusted changes with the next picture.
AVFrame *PortView::shownPicture()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_targets.empty() || m_pShown->data[0] == nullptr) {
        return nullptr;
    }
    if ((m_bLumaNeutral && m_bChromaNeutral) || !planar420(m_pShown)) {
        return av_frame_clone(m_pShown);
    }
    AVFrame *pCopy = av_frame_alloc();
    if (pCopy == nullptr) {
        return nullptr;
    }
    pCopy->format = m_pShown->format;
    pCopy->width = m_pShown->width;
    pCopy->height = m_pShown->height;
    if (av_frame_get_buffer(pCopy, 0) < 0) {
        av_frame_free(&pCopy);
        return nullptr;
    }
    av_frame_copy_props(pCopy, m_pShown);
    applyAdjustLocked(m_pShown, pCopy);
    return pCopy;
}

void PortView::renderLocked(Target &target, const AVFrame *pPicture, int64_t llDueMs, uint32_t udwQueue)
{
    uint32_t udwWidth = 0;
    uint32_t udwHeight = 0;
    int iFormat = AV_PIX_FMT_NONE;
    if (!planar420(pPicture) || !target.pSurface->target(udwWidth, udwHeight, iFormat)) {
        return;
    }
    const WindowSettings *pSettings = settingsLocked(target.pSurface->window());
    // The region shown: the zoom's rectangle, its corner on even pixels (the
    // colour planes have half the picture's size).
    const int64_t llW = pPicture->width;
    const int64_t llH = pPicture->height;
    int64_t x0 = 0;
    int64_t y0 = 0;
    int64_t x1 = llW;
    int64_t y1 = llH;
    if (pSettings != nullptr && pSettings->bZoom) {
        // The left and top edges round down to even, the right and bottom ones up. With a width of
        // 1920, 3333 to 6667 gives 639, made 638, and 1281.
        x0 = (pSettings->aRect[0] * llW / 10000) & kEven;
        y0 = (pSettings->aRect[1] * llH / 10000) & kEven;
        x1 = (pSettings->aRect[2] * llW + 9999) / 10000;
        y1 = (pSettings->aRect[3] * llH + 9999) / 10000;
        x1 = std::min(llW, std::max(x1, x0 + 2));
        y1 = std::min(llH, std::max(y1, y0 + 2));
        // A region at the far edge is moved back to stay two pixels wide: 10000 to 10000 on 1920
        // first gives 1920 for both, then 1918 to 1920.
        x0 = std::max<int64_t>(0, std::min(x0, (x1 - 2) & kEven));
        y0 = std::max<int64_t>(0, std::min(y0, (y1 - 2) & kEven));
    }
    const int iSrcW = static_cast<int>(x1 - x0);
    const int iSrcH = static_cast<int>(y1 - y0);
    if (iSrcW <= 0 || iSrcH <= 0) {
        return;
    }
    // Where it goes: the whole window, or the largest part of it with the
    // region's proportions.
    int iDstX = 0;
    int iDstY = 0;
    int iDstW = static_cast<int>(udwWidth);
    int iDstH = static_cast<int>(udwHeight);
    if (pSettings != nullptr && pSettings->udwScale == 1) {
        AVRational sar = pPicture->sample_aspect_ratio;
        // A stream that does not state its pixel aspect is taken to have square pixels.
        if (sar.num <= 0 || sar.den <= 0) {
            sar = AVRational{1, 1};
        }
        const double dRegion = static_cast<double>(iSrcW) * sar.num / (static_cast<double>(iSrcH) * sar.den);
        const double dWindow = static_cast<double>(udwWidth) / udwHeight;
        // A region wider than the window gets bars above and below, else left and right. 1920 by
        // 1080 in a window of 800 by 800 becomes 800 by 450, starting at row 175.
        if (dRegion > dWindow) {
            iDstH = std::max(1, static_cast<int>(std::lround(udwWidth / dRegion)));
            iDstY = (static_cast<int>(udwHeight) - iDstH) / 2;
        } else {
            iDstW = std::max(1, static_cast<int>(std::lround(udwHeight * dRegion)));
            iDstX = (static_cast<int>(udwWidth) - iDstW) / 2;
        }
    }
    const AVPixFmtDescriptor *pDesc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(iFormat));
    const uint32_t udwBytes = pDesc != nullptr ? static_cast<uint32_t>(av_get_padded_bits_per_pixel(pDesc) / 8) : 0;
    if (udwBytes == 0) {
        return;
    }
    std::unique_ptr<Picture> pOut = target.pSurface->buffer();
    pOut->udwWidth = udwWidth;
    pOut->udwHeight = udwHeight;
    // Lines are padded to a multiple of 16 bytes: 101 pixels of 4 bytes are 404, made 416.
    pOut->udwStride = (udwWidth * udwBytes + 15u) & ~15u;
    try {
        // Short memory costs this one picture and must not throw into the caller's thread.
        pOut->data.resize(static_cast<size_t>(pOut->udwStride) * udwHeight);
    } catch (...) {
        return;
    }
    if (iDstW != static_cast<int>(udwWidth) || iDstH != static_cast<int>(udwHeight)) {
        memset(pOut->data.data(), 0, pOut->data.size());  // black bars
    }
    const int iFlags = m_udwQuality == 0 ? SWS_FAST_BILINEAR : SWS_BICUBIC;
    // Gives the same context back while sizes, format and flags are unchanged, else frees it and
    // makes another; the old pointer must not be used after this call.
    target.pSws = sws_getCachedContext(target.pSws, iSrcW, iSrcH, AV_PIX_FMT_YUV420P, iDstW, iDstH,
                                       static_cast<AVPixelFormat>(iFormat), iFlags, nullptr, nullptr, nullptr);
    if (target.pSws == nullptr) {
        return;
    }
    const int iColorSpace = swsColorSpace(pPicture);
    const int iRange = fullRange(pPicture) ? 1 : 0;
    if (target.pConfigured != target.pSws || target.iColorSpace != iColorSpace || target.iRange != iRange) {
        const int *pTable = sws_getCoefficients(iColorSpace);
        // The matrix and range are the picture's, the output is full range. Brightness 0 and the
        // two factors of 1 << 16, which is 1.0, leave the picture alone, as the adjustment is
        // already in its planes.
        sws_setColorspaceDetails(target.pSws, pTable, iRange, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16,
                                 1 << 16);
        target.pConfigured = target.pSws;
        target.iColorSpace = iColorSpace;
        target.iRange = iRange;
    }
    // Cropping is done by starting the planes at the region's corner. The colour planes start at
    // half of it, which is exact only because the corner is even.
    const uint8_t *apSrc[4] = {
        pPicture->data[0] + y0 * pPicture->linesize[0] + x0,
        pPicture->data[1] + (y0 / 2) * pPicture->linesize[1] + x0 / 2,
        pPicture->data[2] + (y0 / 2) * pPicture->linesize[2] + x0 / 2,
        nullptr,
    };
    const int aiSrcStride[4] = {pPicture->linesize[0], pPicture->linesize[1], pPicture->linesize[2], 0};
    uint8_t *apDst[4] = {pOut->data.data() + static_cast<size_t>(iDstY) * pOut->udwStride +
                             static_cast<size_t>(iDstX) * udwBytes,
                         nullptr, nullptr, nullptr};
    const int aiDstStride[4] = {static_cast<int>(pOut->udwStride), 0, 0, 0};
    sws_scale(target.pSws, apSrc, aiSrcStride, 0, iSrcH, apDst, aiDstStride);
    target.pSurface->submit(std::move(pOut), llDueMs, udwQueue);
}

// The picture last shown drawn again: into one target, or (null) into all.
void PortView::redrawLocked(Target *pOnly)
{
    if (m_pShown->data[0] == nullptr) {
        return;
    }
    // Adjusted once for all targets, since the adjustment belongs to the port and not to a window.
    const AVFrame *pPicture = adjustedLocked(m_pShown);
    for (Target &target : m_targets) {
        if (pOnly == nullptr || pOnly == &target) {
            renderLocked(target, pPicture, 0, 0);
        }
    }
}

void PortView::redraw(const std::shared_ptr<Surface> &pSurface)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Target *pTarget = targetLocked(pSurface->window());
    // Compares the surface and not just its window: a late resize of a surface since replaced for
    // the same window is ignored.
    if (pTarget != nullptr && pTarget->pSurface == pSurface) {
        redrawLocked(pTarget);
    }
}

void PortView::show(const AVFrame *pPicture, int64_t llTimeMs, double dRate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_targets.empty()) {
        return;
    }
    av_frame_unref(m_pShown);
    // Takes a reference, not a copy of the pixels. If that fails, m_pShown stays empty and redraws
    // do nothing until the next picture.
    if (av_frame_ref(m_pShown, pPicture) < 0) {
        return;
    }
    int64_t llDueMs = 0;
    uint32_t udwQueue = 0;
    if (m_udwFluency > 0) {
        // The display runs udwFluency pictures behind the stream, at the pace
        // of the pictures' timestamps and the port's speed.
        const double dPace = dRate > 0 ? dRate : 1.0;
        const int64_t llNow = steadyMs();
        if (m_bAnchored) {
            const int64_t llStep = llTimeMs - m_llLastMediaMs;
            // A running average of the time between pictures: 40 ms and a step of 50 give 41.
            // Steps backwards and gaps of a second or more are no frame duration and are left out.
            if (llStep > 0 && llStep < 1000) {
                m_dFrameMs = m_dFrameMs * 0.9 + static_cast<double>(llStep) * 0.1;
            }
        }
        // Three pictures of 40 ms at double speed make a delay of 60 ms.
        const int64_t llDelay = std::llround(m_udwFluency * m_dFrameMs / dPace);
        bool bAnchor = !m_bAnchored || dPace != m_dAnchorRate || llTimeMs < m_llLastMediaMs ||
                       llTimeMs - m_llLastMediaMs > kJumpMs;
        if (!bAnchor) {
            // Stream time since the anchor, divided by the speed, on top of the anchor's wall
            // time: 400 ms of stream at double speed are due 200 ms after it. Counting from the
            // anchor keeps rounding from adding up.
            llDueMs = m_llAnchorWallMs +
                      std::llround(static_cast<double>(llTimeMs - m_llAnchorMediaMs) / dPace);
            bAnchor = llDueMs < llNow - kLateMs || llDueMs > llNow + llDelay + kJumpMs;
        }
        if (bAnchor) {
            // The picture that sets the anchor is itself due after the full delay, which gives
            // those behind it time to arrive.
            m_llAnchorWallMs = llNow + llDelay;
            m_llAnchorMediaMs = llTimeMs;
            m_dAnchorRate = dPace;
            m_bAnchored = true;
            llDueMs = m_llAnchorWallMs;
        }
        m_llLastMediaMs = llTimeMs;
        udwQueue = m_udwFluency + 1;
    }
    const AVFrame *pAdjusted = adjustedLocked(m_pShown);
    for (Target &target : m_targets) {
        renderLocked(target, pAdjusted, llDueMs, udwQueue);
    }
}

}  // namespace kv_player
