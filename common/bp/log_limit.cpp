#include "common/bp/log_limit.h"

#include <cstring>

namespace ns_Velkit {

bool CLogLimit::take(const char *pszPeer, Clock::time_point tpNow)
{
    char szPeer[kPeerSize] = {};
    if (pszPeer != nullptr) {
        std::strncpy(szPeer, pszPeer, sizeof(szPeer) - 1);
    }
    std::lock_guard<std::mutex> lock(m_lock);
    Entry *pFree = nullptr;  // unused, or its peer's period is over
    for (Entry &e : m_aEntries) {
        const bool bOver = !e.bUsed || tpNow - e.tpLogged >= m_period;
        if (e.bUsed && std::strcmp(e.szPeer, szPeer) == 0) {
            if (bOver) {
                e.tpLogged = tpNow;
            }
            return bOver;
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
    pFree->bUsed = true;
    return true;
}

void CLogLimit::clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_aEntries = {};
}

}  // namespace ns_Velkit
