/*
 * Implements a readers-writer lock out of a semaphore used as a gate and a mutex around the reader
 * count, and a reference count guarded by that lock. Readers touch the gate only when their count
 * moves between 0 and 1; a writer waits on it directly.
 */
#include "common/bp/velkit_def.h"

#include <errno.h>

namespace ns_Velkit {

RWLock::RWLock()
{
    if (sem_init(&m_gate, 0, 1) != 0) {
        return;
    }
    if (pthread_mutex_init(&m_mutex, nullptr) != 0) {
        sem_destroy(&m_gate);
        return;
    }
    m_bUsable = true;
}

RWLock::~RWLock()
{
    if (!m_bUsable) {
        return;
    }
    // Nobody may be inside when the lock goes away.
    while (sem_wait(&m_gate) != 0 && errno == EINTR) {
    }
    sem_destroy(&m_gate);
    pthread_mutex_destroy(&m_mutex);
}

static bool gateWait(sem_t *gate)
{
    int rc;
    while ((rc = sem_wait(gate)) != 0 && errno == EINTR) {
    }
    return rc == 0;
}

bool RWLock::ReadLock()
{
    if (!m_bUsable || pthread_mutex_lock(&m_mutex) != 0) {
        return false;
    }
    bool ok = true;
    ++m_udwReaders;
    // The first reader waits at the gate with the mutex held, so further readers queue on the
    // mutex until the writer leaves.
    if (m_udwReaders == 1) {
        ok = gateWait(&m_gate);
        if (!ok) {
            --m_udwReaders;
        }
    }
    pthread_mutex_unlock(&m_mutex);
    return ok;
}

bool RWLock::ReadUnlock()
{
    if (!m_bUsable || pthread_mutex_lock(&m_mutex) != 0) {
        return false;
    }
    bool ok = true;
    if (m_udwReaders == 0) {
        ok = false;  // unbalanced unlock: leave the gate alone
    } else {
        --m_udwReaders;
        if (m_udwReaders == 0) {
            ok = sem_post(&m_gate) == 0;
        }
    }
    pthread_mutex_unlock(&m_mutex);
    return ok;
}

void RWLock::WriteLock()
{
    if (m_bUsable) {
        gateWait(&m_gate);
    }
}

bool RWLock::WriteUnlock()
{
    if (!m_bUsable) {
        return false;
    }
    int value = 0;
    sem_getvalue(&m_gate, &value);
    // A held gate reads 0; posting a free one would raise it to 2 and admit two holders.
    if (value != 0) {
        return false;  // the gate was not taken
    }
    return sem_post(&m_gate) == 0;
}

void CRefObject::AddRef()
{
    RWLockWriteGuard guard(m_objLock);
    ++m_dwRefCount;
}

void CRefObject::ReleaseRef()
{
    // Kept outside the guard's scope, which must end before the delete: m_objLock is part of this
    // object, and its destructor waits for the gate.
    int32_t count;
    {
        RWLockWriteGuard guard(m_objLock);
        count = --m_dwRefCount;
    }
    if (count == 0) {
        MEM_DeleteObject(this, KORVAL_FILE, __LINE__, __func__);
    }
}

}  // namespace ns_Velkit
