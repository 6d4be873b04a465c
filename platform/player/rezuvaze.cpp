// The player layer's operations: the port table, the library's log and
// exception hooks, and the answers of the operations it does not offer.
#include "platform/player/rezuvaze.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/player/av_log_route.h"
#include "platform/player/painter.h"
#include "platform/player/player_port.h"
#include "platform/player/rezuvaze_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

using kv_player::PlayerPort;

namespace kv_player {

namespace {

// Each thread keeps its own last answer, so calls made at once on two threads do not overwrite
// each other's code. The code must therefore be read on the thread whose call failed.
thread_local uint32_t t_udwLastError = REZUVAZE_OK;

// Guards g_bInit and g_ports. It is not recursive, and findPort() and allPorts() take it
// themselves, so code that already holds it must not call them.
std::mutex g_tableMutex;
bool g_bInit = false;
// Shared ownership lets a call that found a port finish with it even if another thread takes that
// port out of the table meanwhile.
std::vector<std::shared_ptr<PlayerPort>> g_ports;  // index = port number; 0 unused
// The hooks and the level are atomics outside the mutex, so playerLog() and raiseException() need
// no lock and may be called while the table is held.
std::atomic<REZuvaze_LogCallBack> g_pfnLog{nullptr};
std::atomic<REZuvaze_ExceptionCallBack> g_pfnException{nullptr};
std::atomic<int32_t> g_dwLogLevel{REZUVAZE_LOG_INFO};

}  // namespace

// Returns the API's failure value, 0, so that a caller can store the code and leave in one
// statement.
int32_t fail(uint32_t udwCode)
{
    t_udwLastError = udwCode;
    return 0;
}

// Success overwrites the stored code too: the last error describes the thread's last answer, not
// its last failure.
int32_t ok()
{
    t_udwLastError = REZUVAZE_OK;
    return 1;
}

// Turns a player code, as the port and its view return it, into the API's 1 or 0 and stores the
// code on the way.
int32_t answer(uint32_t udwCode)
{
    return udwCode == REZUVAZE_OK ? ok() : fail(udwCode);
}

// Returns a counted reference, so the port may be used after the mutex is released. On null the
// error code is already stored, and the caller just returns 0.
std::shared_ptr<PlayerPort> findPort(int32_t dwPort)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (!g_bInit) {
        t_udwLastError = REZUVAZE_ERR_NOT_INIT;
        return nullptr;
    }
    // The range tests come before the indexing. With a table made for 16 ports the vector has 17
    // entries: 16 passes the size test, 17 is refused, and a number whose entry is null counts as
    // not allocated.
    if (dwPort <= 0 || static_cast<size_t>(dwPort) >= g_ports.size() || !g_ports[static_cast<size_t>(dwPort)]) {
        t_udwLastError = REZUVAZE_ERR_PORT;
        return nullptr;
    }
    return g_ports[static_cast<size_t>(dwPort)];
}

// Takes a snapshot, so the caller can walk the ports without holding the mutex. A port freed in
// the meantime stays alive in the list. Before Init and after Cleanup the list is empty, and the
// last error is left alone.
std::vector<std::shared_ptr<PlayerPort>> allPorts()
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    std::vector<std::shared_ptr<PlayerPort>> ports;
    for (const std::shared_ptr<PlayerPort> &pPort : g_ports) {
        if (pPort) {
            ports.push_back(pPort);
        }
    }
    return ports;
}

int32_t notSupported()
{
    return fail(REZUVAZE_ERR_NOT_SUPPORT);
}

// The port is looked up first, so a wrong number or a library not initialised is reported as such,
// and only a valid port gets the "not supported" code.
int32_t notSupportedOnPort(int32_t dwPort)
{
    return findPort(dwPort) ? notSupported() : 0;
}

namespace {

// The pointer to member picks which slot of the port is set. Fn is deduced from both the slot and
// the function, so a callback of the wrong type for its slot does not compile.
template <typename Fn>
int32_t setCallback(int32_t dwPort, CallbackSlot<Fn> PlayerPort::*slot, Fn pfn, void *pUser, int iDisplay)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        port.setCallback(port.*slot, pfn, pUser, iDisplay);
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

// Calls stats() once and hands the result to the reader, so values read together, such as width
// and height, come from the same call. The reader returns a player code.
template <typename Read>
int32_t readStats(int32_t dwPort, Read &&read)
{
    return onPort(dwPort, [&](PlayerPort &port) { return read(port.stats()); });
}

}  // namespace

// Levels grow with detail: a message passes when its level is not above the limit. The test comes
// before the formatting, so suppressed messages cost almost nothing.
void playerLog(int32_t dwLevel, uint32_t udwPort, const char *pszFile, int32_t dwLine, const char *pszFormat, ...)
{
    // Loaded once into a local, so the null test and the call below see the same pointer even if
    // another thread changes the hook in between.
    REZuvaze_LogCallBack pfn = g_pfnLog.load();
    if (pfn == nullptr || dwLevel > g_dwLogLevel.load()) {
        return;
    }
    // vsnprintf() cuts a longer message to 511 characters and still ends it with a zero.
    char szMessage[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szMessage, sizeof(szMessage), pszFormat, args);
    va_end(args);
    // Only the name after the last slash is passed on: "a/b/c.cpp" gives "c.cpp", and a name
    // without a slash is passed whole.
    const char *pszBase = strrchr(pszFile, '/');
    pfn(dwLevel, udwPort, 0, pszBase != nullptr ? pszBase + 1 : pszFile, dwLine, szMessage);
}

void raiseException(uint32_t udwType, uint32_t udwPort, uint32_t udwCode, const char *pszMessage)
{
    REZuvaze_ExceptionCallBack pfn = g_pfnException.load();
    if (pfn == nullptr) {
        return;
    }
    // The structure lives on this stack, so the callback may use the pointer only until it
    // returns. It is zeroed first so that members not set below hold no leftover bytes.
    REZuvaze_ExceptionInfo info = {};
    info.udwPort = udwPort;
    info.udwErrorCode = udwCode;
    // The text goes through "%s" so that a percent sign in it is not read as a format. It is cut
    // to the array's size.
    snprintf(info.szMessage, sizeof(info.szMessage), "%s", pszMessage);
    pfn(udwType, &info);
}

}  // namespace kv_player

using namespace kv_player;

extern "C" {

// ---------------------------------------------------------------- the library

int32_t REZuvaze_Init(uint32_t udwPortNum)
{
    if (udwPortNum == 0 || udwPortNum > 4096) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    std::lock_guard<std::mutex> lock(g_tableMutex);
    // A second Init without a Cleanup is refused, because the assign below would drop the ports
    // already in the table.
    if (g_bInit) {
        return fail(REZUVAZE_ERR_STATE);
    }
    // One entry more than asked for, because numbers start at 1: for 4 ports the vector has 5
    // entries, and 1 to 4 can be given out. The entries stay null until GetPort fills them.
    g_ports.assign(udwPortNum + 1, nullptr);
    g_bInit = true;
    // Paired with releaseLogHook() in Cleanup. Refused calls return before this line, so the pair
    // stays balanced.
    kv_av::acquireLogHook();
    return ok();
}

// Works in two steps: under the mutex the table is taken away and the library marked as not
// initialised, so later lookups fail. The ports are then closed without the mutex, so a thread
// that needs it meanwhile is not held up.
int32_t REZuvaze_Cleanup()
{
    std::vector<std::shared_ptr<PlayerPort>> ports;
    {
        std::lock_guard<std::mutex> lock(g_tableMutex);
        if (!g_bInit) {
            return fail(REZUVAZE_ERR_NOT_INIT);
        }
        ports.swap(g_ports);
        g_bInit = false;
    }
    for (std::shared_ptr<PlayerPort> &pPort : ports) {
        if (pPort) {
            pPort->closeAll();
        }
    }
    // The painter goes after the ports, since their views draw through it, and the log hook goes
    // last so that it stays in place while everything else closes.
    painter::shutdown();
    kv_av::releaseLogHook();
    return ok();
}

// Null switches logging off. Only an atomic is touched, so this works before Init too.
int32_t REZuvaze_SetLogCallBack(REZuvaze_LogCallBack pfnLog)
{
    g_pfnLog.store(pfnLog);
    return ok();
}

// Compares the versions in the headers this was built with to those of the libraries loaded now.
// The number packs major, minor and micro: 0x3B2564 reads as 59.37.100.
int32_t REZuvaze_CheckRuntime()
{
    struct Lib {
        const char *pszName;
        unsigned uBuilt;
        unsigned uRunning;
    };
    const Lib libs[] = {
        {"libavformat", LIBAVFORMAT_VERSION_INT, avformat_version()},
        {"libavcodec", LIBAVCODEC_VERSION_INT, avcodec_version()},
        {"libavutil", LIBAVUTIL_VERSION_INT, avutil_version()},
        {"libswscale", LIBSWSCALE_VERSION_INT, swscale_version()},
    };
    bool bSame = true;
    for (const Lib &lib : libs) {
        PLAYER_LOG(REZUVAZE_LOG_INFO, 0, "%s %u.%u.%u (built with %u.%u.%u)", lib.pszName, lib.uRunning >> 16,
                   (lib.uRunning >> 8) & 0xFF, lib.uRunning & 0xFF, lib.uBuilt >> 16, (lib.uBuilt >> 8) & 0xFF,
                   lib.uBuilt & 0xFF);
        // Only the major number decides, since FFmpeg keeps binary compatibility within one. The
        // loop runs on after a mismatch, so all four versions reach the log.
        bSame = bSame && (lib.uBuilt >> 16) == (lib.uRunning >> 16);
    }
    return bSame ? ok() : fail(REZUVAZE_ERR_STATE);
}

int32_t REZuvaze_SetExceptionCallBack(REZuvaze_ExceptionCallBack pfnException)
{
    g_pfnException.store(pfnException);
    return ok();
}

int32_t REZuvaze_SetLogLevel(int32_t dwLevel)
{
    if (dwLevel < REZUVAZE_LOG_FATAL || dwLevel > REZUVAZE_LOG_DEBUG) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    g_dwLogLevel.store(dwLevel);
    return ok();
}

// Reading does not reset the code, so it may be asked repeatedly. A thread that has stored no
// answer yet gets REZUVAZE_OK.
uint32_t REZuvaze_GetLastError()
{
    return t_udwLastError;
}

// ---------------------------------------------------------------- ports

int32_t REZuvaze_GetPort(int32_t *pdwPort)
{
    if (pdwPort == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (!g_bInit) {
        return fail(REZUVAZE_ERR_NOT_INIT);
    }
    // The lowest free number is given out: with 1 and 3 in use the answer is 2. A freed number is
    // therefore used again.
    for (size_t i = 1; i < g_ports.size(); ++i) {
        if (!g_ports[i]) {
            // No exception may cross the C interface. If creating the port throws, the entry is
            // still null and the number stays free.
            try {
                g_ports[i] = std::make_shared<PlayerPort>(static_cast<int32_t>(i));
            } catch (...) {
                return fail(REZUVAZE_ERR_NO_MEMORY);
            }
            *pdwPort = static_cast<int32_t>(i);
            return ok();
        }
    }
    return fail(REZUVAZE_ERR_NO_FREE_PORT);
}

// Checking and taking the port out happen under one lock, so of two threads freeing the same
// number only one gets the port and the other is told the number is wrong.
int32_t REZuvaze_FreePort(int32_t dwPort)
{
    std::shared_ptr<PlayerPort> pPort;
    {
        std::lock_guard<std::mutex> lock(g_tableMutex);
        if (!g_bInit) {
            return fail(REZUVAZE_ERR_NOT_INIT);
        }
        if (dwPort <= 0 || static_cast<size_t>(dwPort) >= g_ports.size() || !g_ports[static_cast<size_t>(dwPort)]) {
            return fail(REZUVAZE_ERR_PORT);
        }
        pPort.swap(g_ports[static_cast<size_t>(dwPort)]);
    }
    // Closed explicitly and outside the lock: another call may still hold a reference, so letting
    // go of this one need not destroy the port.
    pPort->closeAll();
    return ok();
}

int32_t REZuvaze_SetPacketBuffer(int32_t dwPort, uint32_t udwBlocks, uint32_t)
{
    if (udwBlocks == 0) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) {
        port.setPacketBuffer(udwBlocks);
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_SetPlaybackOption(int32_t dwPort, uint32_t bOn)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        port.setPlaybackOption(bOn != 0);
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_SetPictureFluency(int32_t dwPort, uint32_t udwFluency)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        port.view().setFluency(udwFluency);
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_Play(int32_t dwPort, uintptr_t hWnd)
{
    if (hWnd == 0) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    // The window is set first, then the port is marked as playing, then a local file is started,
    // so the port is ready to show pictures when the reading begins.
    return onPort(dwPort, [&](PlayerPort &port) {
        uint32_t udwRet = port.view().play(hWnd);
        if (udwRet != REZUVAZE_OK) {
            return udwRet;
        }
        port.setPlaying(true);
        udwRet = port.playFile();  // a port with a local file starts reading it
        // A failed start undoes both earlier steps, so that the port is not left marked as playing
        // with a window attached.
        if (udwRet != REZUVAZE_OK) {
            port.setPlaying(false);
            port.view().stop();
        }
        return udwRet;
    });
}

// The window argument is ignored: the whole port stops drawing. The feed is not closed here.
int32_t REZuvaze_Stop(int32_t dwPort, uintptr_t)
{
    return onPort(dwPort, [](PlayerPort &port) {
        port.setPlaying(false);
        port.view().stop();
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

// ---------------------------------------------------------------- feeds

int32_t REZuvaze_OpenNetStream(int32_t dwPort, const char *, uint16_t usLocalPort, const char *, uint16_t, uint32_t)
{
    if (usLocalPort == 0) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    // Looked up before the block below takes the mutex, because findPort() locks it itself.
    std::shared_ptr<PlayerPort> pPort = findPort(dwPort);
    if (!pPort) {
        return 0;
    }
    // One listener per local port, as with the system's sockets.
    {
        std::lock_guard<std::mutex> lock(g_tableMutex);
        // The scan includes the calling port, so opening the same local port twice on one player
        // port is refused as well.
        for (const std::shared_ptr<PlayerPort> &pOther : g_ports) {
            if (pOther && pOther->netPort() == usLocalPort) {
                return fail(REZUVAZE_ERR_STATE);
            }
        }
    }
    return answer(pPort->openFeed(PlayerPort::Feed::Net, usLocalPort));
}

int32_t REZuvaze_CloseNetStream(int32_t dwPort)
{
    return onPort(dwPort, [](PlayerPort &port) { return port.closeFeed(PlayerPort::Feed::Net); });
}

int32_t REZuvaze_OpenInputStream(int32_t dwPort, uint32_t, uint32_t, uint32_t)
{
    return onPort(dwPort, [](PlayerPort &port) { return port.openFeed(PlayerPort::Feed::Input, 0); });
}

int32_t REZuvaze_CloseInputStream(int32_t dwPort)
{
    return onPort(dwPort, [](PlayerPort &port) { return port.closeFeed(PlayerPort::Feed::Input); });
}

int32_t REZuvaze_InputData(int32_t dwPort, const uint8_t *pData, uint32_t udwLen)
{
    if (pData == nullptr || udwLen == 0) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) {
        // Data is taken only by a port opened with OpenInputStream; one fed from the net or by HLS
        // answers with a state error. The cast gives both branches the same type.
        return port.feed() == PlayerPort::Feed::Input ? port.input(pData, udwLen)
                                                      : static_cast<uint32_t>(REZUVAZE_ERR_STATE);
    });
}

// Finds the receiver by its local port instead of its player port. Initialisation is not tested
// separately: without it the table is empty, no listener is found and the answer is the port
// error.
int32_t REZuvaze_DeliverToLocalPort(uint16_t usLocalPort, const uint8_t *pData, uint32_t udwLen)
{
    if (usLocalPort == 0 || pData == nullptr || udwLen == 0) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    std::shared_ptr<PlayerPort> pListener;
    {
        std::lock_guard<std::mutex> lock(g_tableMutex);
        for (const std::shared_ptr<PlayerPort> &pPort : g_ports) {
            if (pPort && pPort->netPort() == usLocalPort) {
                pListener = pPort;
                break;
            }
        }
    }
    if (!pListener) {
        return fail(REZUVAZE_ERR_PORT);
    }
    // The data is handed over after the mutex is released, so a slow listener does not block calls
    // on other ports.
    return answer(pListener->input(pData, udwLen));
}

// The stream's codecs come with its frame blocks; the relay's payload types
// are checked and taken as they are.
int32_t REZuvaze_SetPayloadType(int32_t dwPort, uint32_t udwCount, const REZuvaze_PayloadType *pTypes)
{
    // An empty list may come with a null pointer; a null pointer with a count may not.
    if (udwCount > 0 && pTypes == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (pTypes[i].udwMediaType > 1) {
            return fail(REZUVAZE_ERR_PARAM);
        }
    }
    return onPort(dwPort, [](PlayerPort &) { return static_cast<uint32_t>(REZUVAZE_OK); });
}

// The parameter is really a pointer, hence the null test. The four bytes are not read; past that
// test only the port decides the answer.
int32_t REZuvaze_SetAudioInfo(int32_t dwPort, const uint8_t abAudioInfo[4])
{
    if (abAudioInfo == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [](PlayerPort &) { return static_cast<uint32_t>(REZUVAZE_OK); });
}

// ---------------------------------------------------------------- play control

int32_t REZuvaze_Pause(int32_t dwPort, uint32_t bPause)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        // Pausing needs an open feed. SetPauseFlag below makes no such demand and can be called
        // before one is opened.
        if (port.feed() == PlayerPort::Feed::None) {
            return static_cast<uint32_t>(REZUVAZE_ERR_STATE);
        }
        port.setPause(bPause != 0);
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_SetPauseFlag(int32_t dwPort, uint32_t bSet)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        port.setPauseFlag(bSet != 0);
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_CleanSrcMediaDataQueue(int32_t dwPort)
{
    return onPort(dwPort, [](PlayerPort &port) {
        port.cleanQueue();
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_GetPlayTime(int32_t dwPort, uint32_t *pudwSeconds)
{
    if (pudwSeconds == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) {
        PlayerPort::Stats st = port.stats();
        // Until a time is known the caller's variable is left untouched. Afterwards the
        // milliseconds are cut, not rounded: 12999 gives 12 seconds.
        if (!st.bHaveTime) {
            return static_cast<uint32_t>(REZUVAZE_ERR_STATE);
        }
        *pudwSeconds = static_cast<uint32_t>(st.llPlayTimeMs / 1000);
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_SetFilePosition(int32_t dwPort, uint32_t udwSeconds)
{
    return onPort(dwPort, [&](PlayerPort &port) { return port.setFilePosition(udwSeconds); });
}

int32_t REZuvaze_SetSpeed(int32_t dwPort, uint32_t udwSpeed)
{
    return onPort(dwPort, [&](PlayerPort &port) { return port.setSpeed(udwSpeed); });
}

// ---------------------------------------------------------------- recording and capture

int32_t REZuvaze_StartLocalRecord(int32_t dwPort, const char *pszFile, uint32_t udwFormat, uint32_t)
{
    if (pszFile == nullptr || pszFile[0] == '\0') {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) { return port.startRecord(pszFile, udwFormat); });
}

int32_t REZuvaze_StopLocalRecord(int32_t dwPort)
{
    return onPort(dwPort, [](PlayerPort &port) { return port.stopRecord(); });
}

int32_t REZuvaze_GetRecordPath(int32_t dwPort, char *pszPath, uint32_t udwSize)
{
    if (pszPath == nullptr || udwSize == 0) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) {
        std::string strPath = port.recordPath();
        if (strPath.empty()) {
            return static_cast<uint32_t>(REZUVAZE_ERR_STATE);
        }
        // A path that does not fit is cut and zero-ended, still with a success answer: with a size
        // of 8, "/tmp/a.mp4" becomes "/tmp/a.". The caller has to bring a large enough buffer.
        snprintf(pszPath, udwSize, "%s", strPath.c_str());
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_Capture(int32_t dwPort, const char *pszFile, uint32_t udwMode, uint32_t)
{
    if (pszFile == nullptr || pszFile[0] == '\0') {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) { return port.capture(pszFile, udwMode); });
}

// Copies the packets into another container without decoding them, on the caller's thread until
// done. It uses no port and does not need Init. The do-while(false) lets each failing step break
// out to the one cleanup at the end.
int32_t REZuvaze_FileRemuxing(const char *pszInput, const char *pszOutput)
{
    if (pszInput == nullptr || pszOutput == nullptr || pszInput[0] == '\0' || pszOutput[0] == '\0') {
        return fail(REZUVAZE_ERR_PARAM);
    }
    AVFormatContext *pIn = nullptr;
    AVFormatContext *pOut = nullptr;
    AVPacket *pPkt = av_packet_alloc();
    // The starting value is the answer for steps that break out without setting a code of their
    // own, such as a failed open of either file.
    uint32_t udwRet = REZUVAZE_ERR_OPEN_FILE;
    std::vector<int> map;
    bool bHeader = false;
    do {
        if (pPkt == nullptr) {
            udwRet = REZUVAZE_ERR_NO_MEMORY;
            break;
        }
        if (avformat_open_input(&pIn, pszInput, nullptr, nullptr) < 0 || kv_player::findStreamInfo(pIn) < 0) {
            break;
        }
        // The output's format follows its name (".mp4", ".mkv", ".ts" ...).
        if (avformat_alloc_output_context2(&pOut, nullptr, nullptr, pszOutput) < 0 || pOut == nullptr) {
            udwRet = REZUVAZE_ERR_PARAM;
            break;
        }
        // Maps input stream numbers to output ones, -1 meaning left out. If the container cannot
        // hold the second of three streams, the map becomes 0, -1, 1.
        map.assign(pIn->nb_streams, -1);
        for (unsigned i = 0; i < pIn->nb_streams; ++i) {
            const AVCodecParameters *pPar = pIn->streams[i]->codecpar;
            if (!kv_player::containerHolds(pOut->oformat, pPar->codec_id)) {
                continue;
            }
            AVStream *pSt = avformat_new_stream(pOut, nullptr);
            if (pSt == nullptr || avcodec_parameters_copy(pSt->codecpar, pPar) < 0) {
                break;
            }
            // A codec tag belongs to the input's container and may be invalid in the new one; zero
            // lets the muxer choose its own.
            pSt->codecpar->codec_tag = 0;
            map[i] = pSt->index;
        }
        if (pOut->nb_streams == 0) {
            udwRet = REZUVAZE_ERR_NOT_SUPPORT;
            break;
        }
        if (avio_open(&pOut->pb, pszOutput, AVIO_FLAG_WRITE) < 0) {
            break;
        }
        udwRet = kv_player::muxResult(pOut, avformat_write_header(pOut, nullptr));
        if (udwRet != REZUVAZE_OK) {
            break;
        }
        // Passed to closeOutput(), because a trailer may be written only after a header that
        // succeeded.
        bHeader = true;
        while (av_read_frame(pIn, pPkt) >= 0) {
            int iOut = map[static_cast<size_t>(pPkt->stream_index)];
            if (iOut >= 0) {
                // Must come before the stream number is replaced, which still selects the input's
                // time base here. From 1/90000 to 1/1000 a timestamp of 180000 becomes 2000. The
                // output's time base is read only now because writing the header may change it.
                av_packet_rescale_ts(pPkt, pIn->streams[pPkt->stream_index]->time_base, pOut->streams[iOut]->time_base);
                pPkt->stream_index = iOut;
                // The byte position refers to the input file and means nothing in the output, so
                // it is marked unknown.
                pPkt->pos = -1;
                udwRet = kv_player::muxResult(pOut, av_interleaved_write_frame(pOut, pPkt));
                if (udwRet != REZUVAZE_OK) {
                    av_packet_unref(pPkt);
                    break;
                }
            }
            // Frees packets of streams left out. After a write the muxer has taken over the data
            // and the packet is blank, so this does nothing more.
            av_packet_unref(pPkt);
        }
    } while (false);
    // A file whose index, last bytes or close failed is no whole file.
    if (kv_player::closeOutput(pOut, bHeader) && udwRet == REZUVAZE_OK) {
        udwRet = REZUVAZE_ERR_OPEN_FILE;
    }
    // Both calls accept pointers that are still null, so this is right for every way out of the
    // block above.
    avformat_close_input(&pIn);
    av_packet_free(&pPkt);
    return answer(udwRet);
}

// ---------------------------------------------------------------- callbacks

int32_t REZuvaze_SetDataCallBack(int32_t dwPort, REZuvaze_DataCallBack pfn, uint32_t bDisplay, void *pUser)
{
    // Any nonzero flag becomes 1, so the slot gets just 0 or 1 from the calls that have a display
    // argument.
    return setCallback(dwPort, &PlayerPort::m_cbData, pfn, pUser, bDisplay != 0 ? 1 : 0);
}

int32_t REZuvaze_SetParseVideoCallBack(int32_t dwPort, REZuvaze_ParseVideoCallBack pfn, uint32_t bDisplay, void *pUser)
{
    return setCallback(dwPort, &PlayerPort::m_cbParseVideo, pfn, pUser, bDisplay != 0 ? 1 : 0);
}

int32_t REZuvaze_SetDecodeVideoCallBack(int32_t dwPort, REZuvaze_DecodeVideoCallBack pfn, uint32_t bDisplay,
                                        void *pUser)
{
    return setCallback(dwPort, &PlayerPort::m_cbDecodeVideo, pfn, pUser, bDisplay != 0 ? 1 : 0);
}

int32_t REZuvaze_SetParseAudioCallBack(int32_t dwPort, REZuvaze_ParseAudioCallBack pfn, uint32_t bDisplay, void *pUser)
{
    return setCallback(dwPort, &PlayerPort::m_cbParseAudio, pfn, pUser, bDisplay != 0 ? 1 : 0);
}

int32_t REZuvaze_SetDecodeAudioCallBack(int32_t dwPort, REZuvaze_DecodeAudioCallBack pfn, uint32_t bDisplay,
                                        void *pUser)
{
    return setCallback(dwPort, &PlayerPort::m_cbDecodeAudio, pfn, pUser, bDisplay != 0 ? 1 : 0);
}

int32_t REZuvaze_SetDrawCallBack(int32_t dwPort, REZuvaze_DrawCallBack pfn, void *pUser)
{
    // This call has no display argument and passes -1, which none of the other callback setters
    // does.
    return setCallback(dwPort, &PlayerPort::m_cbDraw, pfn, pUser, -1);
}

int32_t REZuvaze_SetIvaDataCallBack(int32_t dwPort, REZuvaze_IvaDataCallBack, void *)
{
    return notSupportedOnPort(dwPort);
}

int32_t REZuvaze_SetVideoCallBackMode(int32_t dwPort, uint32_t)
{
    return notSupportedOnPort(dwPort);
}

// ---------------------------------------------------------------- statistics

int32_t REZuvaze_GetBitRate(int32_t dwPort, uint32_t *pudwBitRate)
{
    if (pudwBitRate == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return readStats(dwPort, [&](const PlayerPort::Stats &st) {
        *pudwBitRate = st.udwBitRate;
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_GetFrameRate(int32_t dwPort, uint32_t *pudwFrameRate)
{
    if (pudwFrameRate == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return readStats(dwPort, [&](const PlayerPort::Stats &st) {
        *pudwFrameRate = st.udwFrameRate;
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_GetVideoEncodeType(int32_t dwPort, uint32_t *pudwType, uint32_t)
{
    if (pudwType == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return readStats(dwPort, [&](const PlayerPort::Stats &st) {
        if (st.udwEncodeType == REZUVAZE_CODEC_OTHER) {
            return static_cast<uint32_t>(REZUVAZE_ERR_STATE);  // no video frame yet
        }
        *pudwType = st.udwEncodeType;
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_GetPictureSize(int32_t dwPort, uint32_t *pudwWidth, uint32_t *pudwHeight)
{
    if (pudwWidth == nullptr || pudwHeight == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return readStats(dwPort, [&](const PlayerPort::Stats &st) {
        // A width of 0 means that no size is known yet; neither output is written then.
        if (st.udwWidth == 0) {
            return static_cast<uint32_t>(REZUVAZE_ERR_STATE);
        }
        *pudwWidth = st.udwWidth;
        *pudwHeight = st.udwHeight;
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_GetPacketCount(int32_t dwPort, uint32_t *pudwReceived, uint32_t *pudwLost)
{
    if (pudwReceived == nullptr || pudwLost == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return readStats(dwPort, [&](const PlayerPort::Stats &st) {
        *pudwReceived = st.udwReceived;
        *pudwLost = st.udwLost;
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_ResetPacketCount(int32_t dwPort)
{
    return onPort(dwPort, [](PlayerPort &port) {
        port.resetPacketCount();
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

// ---------------------------------------------------------------- HLS

int32_t REZuvaze_OpenHlsStream(int32_t dwPort)
{
    return onPort(dwPort, [](PlayerPort &port) { return port.openFeed(PlayerPort::Feed::Hls, 0); });
}

int32_t REZuvaze_CloseHlsStream(int32_t dwPort)
{
    return onPort(dwPort, [](PlayerPort &port) { return port.closeFeed(PlayerPort::Feed::Hls); });
}

int32_t REZuvaze_UpdateCloudMedia(int32_t dwPort, const char *pszUrl, uint32_t udwSeconds)
{
    // Null and empty differ: a null address is passed on to the port, an empty string is refused.
    if (pszUrl != nullptr && pszUrl[0] == '\0') {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) { return port.sourceRequest(pszUrl, udwSeconds); });
}

// ---------------------------------------------------------------- display settings

int32_t REZuvaze_RenderScale(int32_t dwPort, uintptr_t hWnd, uint32_t udwScale)
{
    if (hWnd == 0) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) { return port.view().setRenderScale(hWnd, udwScale); });
}

int32_t REZuvaze_GetVideoAdjust(int32_t dwPort, uint32_t adwValues[5])
{
    if (adwValues == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) {
        port.view().adjust(adwValues);
        return static_cast<uint32_t>(REZUVAZE_OK);
    });
}

int32_t REZuvaze_SetVideoAdjust(int32_t dwPort, uint32_t, const uint32_t adwValues[5])
{
    if (adwValues == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    // The values are not checked here; the view's own code becomes the answer.
    return onPort(dwPort, [&](PlayerPort &port) { return port.view().setAdjust(adwValues); });
}

int32_t REZuvaze_DigitalZoom(int32_t dwPort, uintptr_t hWnd, const int32_t *pRect)
{
    if (hWnd == 0) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    // A null rectangle is passed on, since it ends the zoom. For example 2500, 2500, 7500, 7500
    // selects the middle half in each direction: columns 480 to 1440 of a picture 1920 wide.
    return onPort(dwPort, [&](PlayerPort &port) { return port.view().setZoom(hWnd, pRect); });
}

int32_t REZuvaze_GetDigitalZoom(int32_t dwPort, uintptr_t hWnd, int32_t aRect[4])
{
    if (aRect == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) {
        return port.view().zoomOf(hWnd, aRect) ? static_cast<uint32_t>(REZUVAZE_OK)
                                               : static_cast<uint32_t>(REZUVAZE_ERR_STATE);
    });
}

// ---------------------------------------------------------------- not offered

// The port takes its stream at the feeder's pace with its own buffer: it has
// no network adjustment to tune.
int32_t REZuvaze_SetNetAdjustParam(int32_t dwPort, uint32_t, uint32_t) { return notSupportedOnPort(dwPort); }

// Takes no port, so there is nothing to look up before refusing.
int32_t REZuvaze_CorrectFacePic(const char *, const char *, void *) { return notSupported(); }

}  // extern "C"
