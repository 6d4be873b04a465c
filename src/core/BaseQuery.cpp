#include "src/core/BaseQuery.h"

namespace ns_Velkit {

void deleteTrackedQuery(CBaseQuery *pQuery)
{
    KV_DELETE_OBJECT(pQuery);
}

CQueryMap::~CQueryMap()
{
    clearQueryMap();
}

void CQueryMap::addFindHandle(void *lpFindHandle, CBaseQuery *pQuery)
{
    RWLockWriteGuard guard(m_lock);
    m_mapQuery.emplace(lpFindHandle, pQuery);
}

CBaseQuery *CQueryMap::getFindHandle(void *lpFindHandle)
{
    RWLockReadGuard guard(m_lock);
    auto it = m_mapQuery.find(lpFindHandle);
    return it == m_mapQuery.end() ? nullptr : it->second;
}

void CQueryMap::eraseFindHandle(void *lpFindHandle)
{
    RWLockWriteGuard guard(m_lock);
    auto it = m_mapQuery.find(lpFindHandle);
    if (it == m_mapQuery.end()) {
        return;
    }
    if (it->second == nullptr) {
        KLOG_ERR("KORVAL_FindClose. Find handle not exist : %p", lpFindHandle);
        return;
    }
    CBaseQuery *pQuery = it->second;
    m_mapQuery.erase(it);
    deleteTrackedQuery(pQuery);
}

void CQueryMap::clearQueryMap()
{
    RWLockWriteGuard guard(m_lock);
    for (auto &entry : m_mapQuery) {
        deleteTrackedQuery(entry.second);
    }
    m_mapQuery.clear();
}

size_t CQueryMap::size()
{
    RWLockReadGuard guard(m_lock);
    return m_mapQuery.size();
}

}  // namespace ns_Velkit
