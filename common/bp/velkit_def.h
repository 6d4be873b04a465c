// Shared definitions of the library: the read-write lock of every registry,
// the scoped lock guards and the reference-counted base of handle objects.
#pragma once

#include <pthread.h>
#include <semaphore.h>

#include <cstdint>

#include "common/bp/jthread.h"
#include "common/bp/mem_management.h"

namespace ns_Velkit {

// Many readers or one writer. The gate belongs to no thread: the first reader
// takes it for the group and whichever reader leaves last gives it back, so a
// read lock may be released on another thread than the one that took it.
// Not re-entrant; readers are preferred.
class RWLock {
public:
    RWLock();
    ~RWLock();
    RWLock(const RWLock &) = delete;
    RWLock &operator=(const RWLock &) = delete;

    bool ReadLock();
    bool ReadUnlock();
    void WriteLock();
    bool WriteUnlock();

private:
    pthread_mutex_t m_mutex;  // guards m_udwReaders
    sem_t m_gate;             // 0..1, held by the writer or by the readers as a group
    uint32_t m_udwReaders = 0;
    bool m_bUsable = false;
};

class RWLockReadGuard {
public:
    explicit RWLockReadGuard(RWLock &lock) : m_pLock(&lock) { m_pLock->ReadLock(); }
    ~RWLockReadGuard() { m_pLock->ReadUnlock(); }
    RWLockReadGuard(const RWLockReadGuard &) = delete;
    RWLockReadGuard &operator=(const RWLockReadGuard &) = delete;

private:
    RWLock *m_pLock;
};

class RWLockWriteGuard {
public:
    explicit RWLockWriteGuard(RWLock &lock) : m_pLock(&lock) { m_pLock->WriteLock(); }
    ~RWLockWriteGuard() { m_pLock->WriteUnlock(); }
    RWLockWriteGuard(const RWLockWriteGuard &) = delete;
    RWLockWriteGuard &operator=(const RWLockWriteGuard &) = delete;

private:
    RWLock *m_pLock;
};

// Reference-counted base of devices, media sessions, serial channels and
// HTTP exchange records. The count starts at 1; the last ReleaseRef deletes
// the object through its virtual destructor.
class CRefObject {
public:
    CRefObject() = default;
    virtual ~CRefObject() = default;
    CRefObject(const CRefObject &) = delete;
    CRefObject &operator=(const CRefObject &) = delete;

    void AddRef();
    void ReleaseRef();
    // The count as it stands; the test hooks define it (tests/support/hooks),
    // the shipped library has no body for it.
    int32_t RefCountForTesting();

protected:
    RWLock m_objLock;

private:
    int32_t m_dwRefCount = 1;
};

}  // namespace ns_Velkit
