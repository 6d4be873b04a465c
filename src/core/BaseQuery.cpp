#include "src/core/BaseQuery.h"

#include "common/bp/mem_management.h"

namespace ns_Velkit {

namespace {

// The list the calling thread fills, or null.
thread_local CBaseQuery *t_pFilling = nullptr;

}  // namespace

uint64_t CBaseQuery::bytesHeld() const
{
    const uint64_t udwOwned = m_bFilling ? MEM_HeldSinceMark() : m_udwOwnedBytes;
    return m_udwEntryBytes + m_udwTextBytes + udwOwned;
}

CQueryFill::CQueryFill(CBaseQuery &list) : m_list(list)
{
    MEM_MarkThread();
    m_list.m_bFilling = true;
    t_pFilling = &m_list;
}

CQueryFill::~CQueryFill()
{
    m_list.m_udwOwnedBytes = MEM_HeldSinceMark();
    m_list.m_bFilling = false;
    t_pFilling = nullptr;
    if (m_list.bytesHeld() > kQueryListMaxBytes) {
        m_list.refuse();
    }
}

bool queryFillTakes(uint64_t udwBytes)
{
    return t_pFilling == nullptr || t_pFilling->takeBytes(udwBytes);
}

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
