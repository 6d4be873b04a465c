#include "platform/rtmp/rivaru.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/secret_text.h"
#include "base/stream_url.h"
#include "common/bp/jthread.h"
#include "platform/player/av_log_route.h"
#include "platform/player/av_session_table.h"
#include "platform/rtmp/rtmp_relay.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/time.h>
}

namespace {

constexpr int64_t kReceiveTimeoutUs = 10 * 1000000LL;
constexpr int kReadSize = 65536;
// The reader's stack: FFmpeg's client parses the server's commands by
// recursion, a frame of about 48 bytes a level, and a command the relay
// lets through nests at most kMaxCommandBytes / 4 levels.
constexpr size_t kReaderStackSize = 32u << 20;

class Session;

typedef kv_av::SessionTable<Session, RIVaru_ErrorCallBack, RIVaru_DataCallBack> Table;
Table g_table({RIVARU_OK, RIVARU_ERR_PARAM, RIVARU_ERR_NOT_INIT, RIVARU_ERR_STATE, RIVARU_ERR_NO_FREE_SESSION});

void rtmpLog(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFormat, ...)
    __attribute__((format(printf, 4, 5)));
void rtmpLog(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    g_table.log(dwLevel, pszFile, dwLine, pszFormat, args);
    va_end(args);
}
#define RTMP_LOG(level, ...) rtmpLog((level), __FILE__, __LINE__, __VA_ARGS__)

void avSink(int32_t dwLevel, const char *pszMessage)
{
    RTMP_LOG(dwLevel, "FFmpeg: %s", pszMessage);
}

int32_t codeOf(int iError)
{
    switch (iError) {
    case AVERROR(ECONNREFUSED):
    case AVERROR(EHOSTUNREACH):
    case AVERROR(ENETUNREACH):
    case AVERROR(ECONNRESET):
    case AVERROR(EPIPE):
        return RIVARU_ERR_CONNECT;
    case AVERROR(ETIMEDOUT):
    case AVERROR_EXIT:
        return RIVARU_ERR_TIMEOUT;
    case AVERROR(ENOMEM):
        return RIVARU_ERR_NO_MEMORY;
    case AVERROR_EOF:
    case AVERROR_STREAM_NOT_FOUND:
    case AVERROR_INVALIDDATA:
        return RIVARU_ERR_REFUSED;
    default:
        return RIVARU_ERR_FAILED;
    }
}

// Where an rtmp:// URL leads and what FFmpeg's client makes of its path,
// split as that client splits it; the client is given the same URL with the
// relay's address in place of the server's, and the server's own tcUrl.
struct RtmpTarget {
    std::string strHost;
    int iPort = 1935;
    ns_Velkit::SecretText strAuth;  // the URL's user info: for FFmpeg's client alone
    std::string strPath;
    std::string strTcUrl;
};

bool splitTarget(const char *pszUrl, RtmpTarget &target)
{
    // The sizes are those of FFmpeg's client, which splits the URL again.
    char szProto[8];
    char szAuth[100];
    char szHost[256];
    char szPath[1024];
    int iPort = -1;
    av_url_split(szProto, sizeof(szProto), szAuth, sizeof(szAuth), szHost, sizeof(szHost), &iPort, szPath,
                 sizeof(szPath), pszUrl);
    target.strAuth = szAuth;
    ns_Velkit::wipeBytes(szAuth, sizeof(szAuth));
    if (strcmp(szProto, "rtmp") != 0 || szHost[0] == '\0') {
        return false;
    }
    target.strHost = szHost;
    target.iPort = iPort < 0 ? 1935 : iPort;
    target.strPath = szPath;
    // The application, as the client takes it from the path.
    const std::string strPath(szPath, strcspn(szPath, " "));
    std::string strApp;
    const size_t udwQuery = strPath.find('?');
    if (udwQuery != std::string::npos && strPath.find("slist=", udwQuery) != std::string::npos) {
        strApp = strPath.substr(1);
    } else if (strPath.compare(0, 10, "/ondemand/") == 0) {
        strApp = "ondemand";
    } else {
        const std::string strNext = strPath.empty() ? strPath : strPath.substr(1);
        const size_t udwSlash = strNext.find('/');
        if (udwSlash == std::string::npos) {
            strApp = strNext;
        } else {
            const size_t udwColon = strNext.find(':', udwSlash + 1);
            const size_t udwName = strNext.find('/', udwSlash + 1);
            strApp = strNext.substr(0, udwName == std::string::npos || udwColon < udwName ? udwSlash : udwName);
        }
    }
    strApp.resize(std::min<size_t>(strApp.size(), 1023));
    const std::string strHostName = strchr(szHost, ':') != nullptr ? "[" + target.strHost + "]" : target.strHost;
    target.strTcUrl = "rtmp://" + strHostName + ":" + std::to_string(target.iPort) + "/" + strApp;
    return true;
}

int32_t outcomeCode(kv_rtmp::RtmpRelay::Outcome outcome)
{
    switch (outcome) {
    case kv_rtmp::RtmpRelay::Outcome::Connect:
        return RIVARU_ERR_CONNECT;
    case kv_rtmp::RtmpRelay::Outcome::Timeout:
        return RIVARU_ERR_TIMEOUT;
    case kv_rtmp::RtmpRelay::Outcome::Unfinished:
    case kv_rtmp::RtmpRelay::Outcome::Command:
        return RIVARU_ERR_NO_MEMORY;
    case kv_rtmp::RtmpRelay::Outcome::Broken:
        return RIVARU_ERR_REFUSED;
    default:
        return RIVARU_OK;
    }
}

const char *outcomeText(kv_rtmp::RtmpRelay::Outcome outcome)
{
    switch (outcome) {
    case kv_rtmp::RtmpRelay::Outcome::Unfinished:
        return "the server's unfinished messages went past the bound";
    case kv_rtmp::RtmpRelay::Outcome::Command:
        return "a command or data message of the server went past the bound";
    case kv_rtmp::RtmpRelay::Outcome::Broken:
        return "the server's chunk stream is broken";
    default:
        return "";
    }
}

class Session : public std::enable_shared_from_this<Session> {
public:
    explicit Session(uint32_t udwHandle) : m_udwHandle(udwHandle) {}
    ~Session() { avio_closep(&m_pIo); }

    const uint32_t m_udwHandle;
    RIVaru_DataCallBack m_pfnData = nullptr;
    RIVaru_ErrorCallBack m_pfnError = nullptr;

    // Opens the stream on the session's own thread (FFmpeg's client parses
    // the server's commands there, by recursion: the thread has the stack
    // for the deepest nesting the guard lets through); the thread then
    // waits for play().
    int32_t open(const RtmpTarget &target)
    {
        // A stop that comes meanwhile finds the relay and the reader started, or neither.
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_bStop.load()) {
            return RIVARU_ERR_STATE;
        }
        if (!m_relay.start(target.strHost, target.iPort, static_cast<int>(kReceiveTimeoutUs / 1000))) {
            return RIVARU_ERR_FAILED;
        }
        m_strTcUrl = target.strTcUrl;
        std::string strUrl = "rtmp://" + target.strAuth.str() + (target.strAuth.empty() ? "" : "@") + "127.0.0.1:" +
                             std::to_string(m_relay.port()) + target.strPath;
        m_strClientUrl = strUrl;
        ns_Velkit::wipeText(strUrl);
        auto *pSelf = new (std::nothrow) std::shared_ptr<Session>(shared_from_this());
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, kReaderStackSize);
        const bool bStarted =
            pSelf != nullptr && ns_Velkit::createThread(&m_reader, &attr, &Session::entry, pSelf) == 0;
        pthread_attr_destroy(&attr);
        if (!bStarted) {
            delete pSelf;
            return RIVARU_ERR_NO_MEMORY;
        }
        m_bReader = true;
        m_cv.wait(lock, [this] { return m_phase != Phase::Opening; });
        return m_dwOpened;
    }

    // After a successful open: the data callback may run from now on.
    void play()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_phase = Phase::Playing;
        m_cv.notify_all();
    }

    void stop()
    {
        m_bStop.store(true);
        bool bReader = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            bReader = m_bReader;
            m_bReader = false;
            m_cv.notify_all();
        }
        m_relay.stop();
        if (bReader) {
            if (pthread_equal(m_reader, pthread_self())) {
                pthread_detach(m_reader);
            } else {
                pthread_join(m_reader, nullptr);
            }
        }
    }

private:
    enum class Phase { Opening, Opened, Playing };

    static void *entry(void *pArg)
    {
        std::shared_ptr<Session> self = *static_cast<std::shared_ptr<Session> *>(pArg);
        delete static_cast<std::shared_ptr<Session> *>(pArg);
        kv_av::ThreadLogSink sink(&avSink);
        const int32_t dwOpened = self->openClient();
        bool bPlay = false;
        {
            std::unique_lock<std::mutex> lock(self->m_mutex);
            self->m_dwOpened = dwOpened;
            self->m_phase = Phase::Opened;
            self->m_cv.notify_all();
            if (dwOpened == RIVARU_OK) {
                self->m_cv.wait(lock, [&] { return self->m_phase == Phase::Playing || self->m_bStop.load(); });
                bPlay = !self->m_bStop.load();
            }
        }
        if (bPlay) {
            self->run();
        }
        return nullptr;
    }

    static int interrupted(void *pOpaque)
    {
        Session *pSelf = static_cast<Session *>(pOpaque);
        return (pSelf->m_bStop.load() || av_gettime_relative() - pSelf->m_llActivityUs.load() > kReceiveTimeoutUs)
                   ? 1
                   : 0;
    }

    int32_t openClient()
    {
        AVIOInterruptCB interrupt = {&Session::interrupted, this};
        AVDictionary *pOpts = nullptr;
        av_dict_set_int(&pOpts, "rw_timeout", kReceiveTimeoutUs, 0);
        av_dict_set(&pOpts, "rtmp_live", "live", 0);
        // The server's own address, which the client would otherwise take from the relay's.
        av_dict_set(&pOpts, "rtmp_tcurl", m_strTcUrl.c_str(), 0);
        // The client reaches nothing but the relay.
        av_dict_set(&pOpts, "protocol_whitelist", "rtmp,tcp", 0);
        m_llActivityUs.store(av_gettime_relative());
        int iRet = avio_open2(&m_pIo, m_strClientUrl.c_str(), AVIO_FLAG_READ, &interrupt, &pOpts);
        av_dict_free(&pOpts);
        m_relay.opened();
        m_strClientUrl = ns_Velkit::SecretText();
        if (iRet < 0) {
            const kv_rtmp::RtmpRelay::Outcome outcome = m_relay.outcome();
            char szError[128];
            RTMP_LOG(2, "RTMP open failed: %s",
                     outcome != kv_rtmp::RtmpRelay::Outcome::None && outcomeText(outcome)[0] != '\0'
                         ? outcomeText(outcome)
                         : kv_av::errorText(iRet, szError, sizeof(szError)));
            return outcome != kv_rtmp::RtmpRelay::Outcome::None ? outcomeCode(outcome) : codeOf(iRet);
        }
        return RIVARU_OK;
    }

    void run()
    {
        std::vector<uint8_t> buffer(kReadSize);
        uint32_t udwEvent = RIVARU_EVENT_CONNECTION_LOST;
        m_llActivityUs.store(av_gettime_relative());
        while (!m_bStop.load()) {
            int n = avio_read_partial(m_pIo, buffer.data(), kReadSize);
            if (n < 0) {
                if (n == AVERROR_EOF) {
                    udwEvent = RIVARU_EVENT_STREAM_END;
                } else if (n == AVERROR_EXIT || n == AVERROR(ETIMEDOUT)) {
                    udwEvent = RIVARU_EVENT_TIMEOUT;
                }
                break;
            }
            if (n == 0) {
                continue;
            }
            m_llActivityUs.store(av_gettime_relative());
            if (m_pfnData != nullptr) {
                m_pfnData(m_udwHandle, buffer.data(), static_cast<uint32_t>(n));
            }
        }
        if (!m_bStop.load()) {
            const kv_rtmp::RtmpRelay::Outcome outcome = m_relay.outcome();
            if (outcomeText(outcome)[0] != '\0') {
                udwEvent = RIVARU_EVENT_CONNECTION_LOST;
                RTMP_LOG(2, "RTMP stream %u ended: %s", m_udwHandle, outcomeText(outcome));
            } else {
                RTMP_LOG(2, "RTMP stream %u ended (%u)", m_udwHandle, udwEvent);
            }
            if (m_pfnError != nullptr) {
                m_pfnError(m_udwHandle, udwEvent);
            }
        }
    }

    kv_rtmp::RtmpRelay m_relay;
    std::string m_strTcUrl;
    ns_Velkit::SecretText m_strClientUrl;  // the URL FFmpeg's client opens, until it has
    AVIOContext *m_pIo = nullptr;
    pthread_t m_reader{};
    bool m_bReader = false;  // under m_mutex: the reader is to be joined
    std::mutex m_mutex;
    std::condition_variable m_cv;
    Phase m_phase = Phase::Opening;
    int32_t m_dwOpened = RIVARU_ERR_FAILED;
    std::atomic<bool> m_bStop{false};
    std::atomic<int64_t> m_llActivityUs{0};
};

}  // namespace

extern "C" {

int32_t RIVaru_Init(uint32_t udwMaxSessions, RIVaru_ErrorCallBack pfnError, RIVaru_DataCallBack pfnData,
                    RIVaru_LogCallBack pfnLog)
{
    return g_table.init(udwMaxSessions, Table::Defaults{pfnError, pfnData}, pfnLog);
}

int32_t RIVaru_Cleanup()
{
    return g_table.cleanup();
}

int32_t RIVaru_SetLog(int32_t dwLevel)
{
    return g_table.setLogLevel(dwLevel);
}

int32_t RIVaru_StartStream(const char *pszUrl, uint32_t, const char *, uint32_t, uint32_t, uint32_t, uint32_t,
                           RIVaru_ErrorCallBack pfnError, RIVaru_DataCallBack pfnData, uint32_t, uint32_t,
                           uint32_t *pudwHandle, uint32_t)
{
    // RTMP over TCP only: the relay reads what the server sends.
    RtmpTarget target;
    if (pszUrl == nullptr || pudwHandle == nullptr || !splitTarget(pszUrl, target)) {
        return RIVARU_ERR_PARAM;
    }
    const std::string strLogUrl = ns_Velkit::urlForLog(pszUrl);
    std::shared_ptr<Session> pSession;
    uint32_t udwHandle = 0;
    {
        auto lock = g_table.lock();
        int32_t dwAdmit = g_table.admitLocked();
        if (dwAdmit != RIVARU_OK) {
            return dwAdmit;
        }
        udwHandle = g_table.nextNumberLocked();
        try {
            pSession = std::make_shared<Session>(udwHandle);
        } catch (...) {
            return RIVARU_ERR_NO_MEMORY;
        }
        const Table::Defaults &defaults = g_table.defaultsLocked();
        pSession->m_pfnError = pfnError != nullptr ? pfnError : defaults.pfnError;
        pSession->m_pfnData = pfnData != nullptr ? pfnData : defaults.pfnData;
        g_table.addLocked(udwHandle, pSession);
    }
    int32_t dwRet;
    const uint32_t udwPrevious = __atomic_load_n(pudwHandle, __ATOMIC_ACQUIRE);
    dwRet = pSession->open(target);
    if (dwRet == RIVARU_OK) {
        // The caller finds the stream's blocks by the handle: it is
        // there before the first block (the FLV header) is delivered.
        __atomic_store_n(pudwHandle, udwHandle, __ATOMIC_RELEASE);
        pSession->play();
    }
    if (dwRet != RIVARU_OK) {
        __atomic_store_n(pudwHandle, udwPrevious, __ATOMIC_RELEASE);
        if (g_table.take(udwHandle)) {
            pSession->stop();
        }
        RTMP_LOG(1, "Start of RTMP stream %s failed: %d", strLogUrl.c_str(), dwRet);
        return dwRet;
    }
    RTMP_LOG(4, "RTMP stream %u plays %s", udwHandle, strLogUrl.c_str());
    return RIVARU_OK;
}

int32_t RIVaru_StopStream(uint32_t udwHandle)
{
    std::shared_ptr<Session> pSession = g_table.take(udwHandle);
    if (!pSession) {
        return RIVARU_ERR_NO_SESSION;
    }
    pSession->stop();
    return RIVARU_OK;
}

}  // extern "C"
