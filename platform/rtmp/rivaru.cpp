#include "platform/rtmp/rivaru.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/player/av_log_route.h"
#include "platform/player/av_session_table.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/time.h>
}

namespace {

constexpr int64_t kReceiveTimeoutUs = 10 * 1000000LL;
constexpr int kReadSize = 65536;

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

class Session : public std::enable_shared_from_this<Session> {
public:
    explicit Session(uint32_t udwHandle) : m_udwHandle(udwHandle) {}
    ~Session() { avio_closep(&m_pIo); }

    const uint32_t m_udwHandle;
    RIVaru_DataCallBack m_pfnData = nullptr;
    RIVaru_ErrorCallBack m_pfnError = nullptr;

    int32_t open(const std::string &strUrl)
    {
        AVIOInterruptCB interrupt = {&Session::interrupted, this};
        AVDictionary *pOpts = nullptr;
        av_dict_set_int(&pOpts, "rw_timeout", kReceiveTimeoutUs, 0);
        av_dict_set(&pOpts, "rtmp_live", "live", 0);
        m_llActivityUs.store(av_gettime_relative());
        int iRet = avio_open2(&m_pIo, strUrl.c_str(), AVIO_FLAG_READ, &interrupt, &pOpts);
        av_dict_free(&pOpts);
        if (iRet < 0) {
            char szError[128];
            RTMP_LOG(2, "RTMP open failed: %s", kv_av::errorText(iRet, szError, sizeof(szError)));
            return codeOf(iRet);
        }
        return RIVARU_OK;
    }

    void start()
    {
        std::shared_ptr<Session> self = shared_from_this();
        m_reader = std::thread([self] { self->run(); });
    }

    void stop()
    {
        m_bStop.store(true);
        if (m_reader.joinable()) {
            if (m_reader.get_id() == std::this_thread::get_id()) {
                m_reader.detach();
            } else {
                m_reader.join();
            }
        }
    }

private:
    static int interrupted(void *pOpaque)
    {
        Session *pSelf = static_cast<Session *>(pOpaque);
        return (pSelf->m_bStop.load() || av_gettime_relative() - pSelf->m_llActivityUs.load() > kReceiveTimeoutUs)
                   ? 1
                   : 0;
    }

    void run()
    {
        kv_av::ThreadLogSink sink(&avSink);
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
            RTMP_LOG(2, "RTMP stream %u ended (%u)", m_udwHandle, udwEvent);
            if (m_pfnError != nullptr) {
                m_pfnError(m_udwHandle, udwEvent);
            }
        }
    }

    AVIOContext *m_pIo = nullptr;
    std::thread m_reader;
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
    if (pszUrl == nullptr || pudwHandle == nullptr || strncmp(pszUrl, "rtmp", 4) != 0) {
        return RIVARU_ERR_PARAM;
    }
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
    {
        kv_av::ThreadLogSink sink(&avSink);
        dwRet = pSession->open(pszUrl);
        if (dwRet == RIVARU_OK) {
            // The caller finds the stream's blocks by the handle: it is
            // there before the first block (the FLV header) is delivered.
            __atomic_store_n(pudwHandle, udwHandle, __ATOMIC_RELEASE);
            try {
                pSession->start();
            } catch (...) {
                dwRet = RIVARU_ERR_NO_MEMORY;
            }
        }
    }
    if (dwRet != RIVARU_OK) {
        __atomic_store_n(pudwHandle, udwPrevious, __ATOMIC_RELEASE);
        g_table.erase(udwHandle);
        RTMP_LOG(1, "Start of RTMP stream %s failed: %d", pszUrl, dwRet);
        return dwRet;
    }
    RTMP_LOG(4, "RTMP stream %u plays %s", udwHandle, pszUrl);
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
