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
    auto inserted = m_mapQuery.try_emplace(lpFindHandle);
    if (inserted.second && pQuery != nullptr) {
        inserted.first->second = QueryHold(pQuery, deleteTrackedQuery);
    }
}

QueryHold CQueryMap::getFindHandle(void *lpFindHandle)
{
    RWLockReadGuard guard(m_lock);
    auto it = m_mapQuery.find(lpFindHandle);
    return it == m_mapQuery.end() ? QueryHold() : it->second;
}

void CQueryMap::eraseFindHandle(void *lpFindHandle)
{
    QueryHold pQuery;  // the list goes after the lock, once no FindNext holds it
    RWLockWriteGuard guard(m_lock);
    auto it = m_mapQuery.find(lpFindHandle);
    if (it == m_mapQuery.end()) {
        return;
    }
    if (it->second == nullptr) {
        KLOG_ERR("KORVAL_FindClose. Find handle not exist : %p", lpFindHandle);
        return;
    }
    pQuery.swap(it->second);
    m_mapQuery.erase(it);
}

void CQueryMap::clearQueryMap()
{
    std::map<void *, QueryHold> mapQuery;
    RWLockWriteGuard guard(m_lock);
    mapQuery.swap(m_mapQuery);
}

size_t CQueryMap::size()
{
    RWLockReadGuard guard(m_lock);
    return m_mapQuery.size();
}

}  // namespace ns_Velkit
