// The numbered sessions of a media layer that reads streams with FFmpeg (the
// relay, the RTMP reader): what the layer's Init sets (the session limit,
// the default callbacks, the log), the numbers it hands out, and its
// clean-up, which stops every session outside the lock.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/player/av_log_route.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace kv_av {

// The layer's own answers the table gives.
struct LayerCodes {
    int32_t dwOk;
    int32_t dwParam;
    int32_t dwNotInit;
    int32_t dwState;
    int32_t dwNoFreeSession;
};

// ErrorFn and DataFn are the layer's callbacks. Session has stop(), which
// may block, unless the layer's clean-up stops its sessions its own way.
template <class Session, class ErrorFn, class DataFn>
class SessionTable {
public:
    explicit SessionTable(const LayerCodes &codes) : m_codes(codes) {}

    typedef std::shared_ptr<Session> Ptr;
    // The callbacks of a session that names none of its own.
    struct Defaults {
        ErrorFn pfnError;
        DataFn pfnData;
    };

    int32_t init(uint32_t udwMaxSessions, const Defaults &defaults, LayerLogFn pfnLog)
    {
        if (udwMaxSessions == 0) {
            return m_codes.dwParam;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bInit) {
            return m_codes.dwState;
        }
        m_udwMaxSessions = udwMaxSessions;
        m_defaults = defaults;
        m_pfnLog.store(pfnLog);
        m_bInit = true;
        avformat_network_init();
        acquireLogHook();
        return m_codes.dwOk;
    }

    // whileLocked() clears what the layer keeps beside the sessions;
    // stopAll(sessions) stops the sessions taken out, outside the lock.
    template <class F, class S>
    int32_t cleanup(F whileLocked, S stopAll)
    {
        std::map<uint32_t, Ptr> sessions;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_bInit) {
                return m_codes.dwNotInit;
            }
            sessions.swap(m_sessions);
            whileLocked();
            m_bInit = false;
        }
        stopAll(sessions);
        sessions.clear();
        releaseLogHook();
        avformat_network_deinit();
        return m_codes.dwOk;
    }
    // The sessions stopped one after another.
    template <class F>
    int32_t cleanup(F whileLocked)
    {
        return cleanup(whileLocked, [](std::map<uint32_t, Ptr> &sessions) {
            for (auto &entry : sessions) {
                entry.second->stop();
            }
        });
    }
    int32_t cleanup()
    {
        return cleanup([] {});
    }

    int32_t setLogLevel(int32_t dwLevel)
    {
        if (dwLevel < 1 || dwLevel > 5) {
            return m_codes.dwParam;
        }
        m_dwLogLevel.store(dwLevel);
        return m_codes.dwOk;
    }

    void log(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFormat, va_list args)
    {
        layerLog(m_pfnLog.load(), m_dwLogLevel.load(), dwLevel, pszFile, dwLine, pszFormat, args);
    }

    Ptr find(uint32_t udwNo)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return findLocked(udwNo);
    }

    // Out of the table; the caller stops it outside the lock.
    Ptr take(uint32_t udwNo)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return takeLocked(udwNo);
    }

    void erase(uint32_t udwNo)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sessions.erase(udwNo);
    }

    // The calls below ending in Locked run under lock().
    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(m_mutex); }

    // kOk while the layer is initialised and has room for one more session.
    int32_t admitLocked() const
    {
        if (!m_bInit) {
            return m_codes.dwNotInit;
        }
        return m_sessions.size() >= m_udwMaxSessions ? m_codes.dwNoFreeSession : m_codes.dwOk;
    }

    Ptr findLocked(uint32_t udwNo) const
    {
        auto it = m_sessions.find(udwNo);
        return it == m_sessions.end() ? nullptr : it->second;
    }

    bool initLocked() const { return m_bInit; }
    uint32_t maxSessionsLocked() const { return m_udwMaxSessions; }
    const Defaults &defaultsLocked() const { return m_defaults; }
    bool listedLocked(uint32_t udwNo) const { return m_sessions.count(udwNo) != 0; }
    void addLocked(uint32_t udwNo, const Ptr &pSession) { m_sessions[udwNo] = pSession; }

    Ptr takeLocked(uint32_t udwNo)
    {
        auto it = m_sessions.find(udwNo);
        if (it == m_sessions.end()) {
            return nullptr;
        }
        Ptr pSession = it->second;
        m_sessions.erase(it);
        return pSession;
    }

    // A number no listed session has, from 1 up and round again.
    uint32_t nextNumberLocked()
    {
        for (;;) {
            uint32_t udwNo = m_udwNextNo++;
            if (m_udwNextNo >= 0x7FFFFFFF) {
                m_udwNextNo = 1;
            }
            if (m_sessions.find(udwNo) == m_sessions.end()) {
                return udwNo;
            }
        }
    }

private:
    const LayerCodes m_codes;
    std::mutex m_mutex;
    bool m_bInit = false;
    uint32_t m_udwMaxSessions = 0;
    uint32_t m_udwNextNo = 1;
    std::map<uint32_t, Ptr> m_sessions;
    Defaults m_defaults{};
    std::atomic<int32_t> m_dwLogLevel{4};
    std::atomic<LayerLogFn> m_pfnLog{nullptr};
};

}  // namespace kv_av
