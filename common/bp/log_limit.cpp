/*
 * Decides whether a peer's log line is written now, and writes it with the number of lines it
 * stands for. logLimited asks take(), which looks the peer up in a fixed table under the limit's
 * lock. Only a line that passes is formatted and handed to LOG_WriteTail, after that lock is
 * released.
 */
#include "common/bp/log_limit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ns_Velkit {

std::atomic<CLogLimit::NowFn> CLogLimit::s_pfnNow{nullptr};
std::atomic<uint32_t> CLogLimit::s_udwEpoch{0};

// A size of 0 becomes 1, since an empty table would refuse every line.
CLogLimit::CLogLimit(Clock::duration period, size_t udwPeers)
    : m_period(period), m_vecEntries(std::max<size_t>(udwPeers, 1), Entry{})
{
}

bool CLogLimit::take(const char *pszPeer, Clock::time_point tpNow, uint64_t *pullSince)
{
    char szPeer[kPeerSize] = {};
    if (pszPeer != nullptr) {
        std::strncpy(szPeer, pszPeer, sizeof(szPeer) - 1);
    }
    std::lock_guard<std::mutex> lock(m_lock);
    const uint32_t udwEpoch = s_udwEpoch.load();
    // Clearing is lazy: a limit notices a changed epoch at its next take(), under its own lock.
    if (m_udwEpoch != udwEpoch) {
        std::fill(m_vecEntries.begin(), m_vecEntries.end(), Entry{});
        m_udwEpoch = udwEpoch;
    }
    Entry *pFree = nullptr;  // unused, or its peer's period is over
    // The scan goes on past a free entry, as the peer may have its own further along. With a
    // period of 1 s, lines at 0, 0.3, 0.6 and 1 s are written, held, held and written, the last
    // with *pullSince = 3.
    for (Entry &e : m_vecEntries) {
        const bool bOver = !e.bUsed || tpNow - e.tpLogged >= m_period;
        if (e.bUsed && std::strcmp(e.szPeer, szPeer) == 0) {
            if (!bOver) {
                ++e.ullHeld;
                return false;
            }
            if (pullSince != nullptr) {
                *pullSince = e.ullHeld + 1;
            }
            e.tpLogged = tpNow;
            e.ullHeld = 0;
            return true;
        }
        if (bOver && pFree == nullptr) {
            pFree = &e;
        }
    }
    if (pFree == nullptr) {
        return false;
    }
    std::memcpy(pFree->szPeer, szPeer, sizeof(szPeer));
    pFree->tpLogged = tpNow;
    pFree->ullHeld = 0;
    pFree->bUsed = true;
    if (pullSince != nullptr) {
        *pullSince = 1;
    }
    return true;
}

void CLogLimit::clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::fill(m_vecEntries.begin(), m_vecEntries.end(), Entry{});
}

CLogLimit::Clock::time_point CLogLimit::now()
{
    const NowFn pfnNow = s_pfnNow.load();
    return pfnNow != nullptr ? pfnNow() : Clock::now();
}

void logLimited(CLogLimit &limit, const char *pszPeer, int32_t level, const char *file, int32_t line,
                const char *function, const char *format, ...)
{
    uint64_t ullSince = 0;
    if (!limit.take(pszPeer, &ullSince)) {
        return;
    }
    char szTail[64];
    // Even a count of 20 digits makes 50 characters, so the tail fits whole.
    std::snprintf(szTail, sizeof(szTail), " (%llu such since the last record)",
                  static_cast<unsigned long long>(ullSince));
    va_list args;
    va_start(args, format);
    LOG_WriteTail(level, file, line, function, szTail, format, args);
    va_end(args);
}

}  // namespace ns_Velkit
