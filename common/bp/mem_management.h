// Tracked memory: every heap block of the library's own objects, records
// and buffers is recorded with its size and the place that allocated it, so
// that KORVAL_DumpMemoryInfo can list what is alive. Creation never throws;
// a failure is a null result.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "common/bp/log_writer.h"

struct UsrMemInfo {
    const void *address;
    uint32_t size;
    int32_t line;
    char file[64];
    char function[64];
};

void MEM_FillUsrMemInfo(const void *address, const char *file, int32_t line, const char *function, uint32_t size,
                        UsrMemInfo *out);
// false when the address already has a record (the first record stays).
bool MEM_AddUsrMemInfo(const void *address, const UsrMemInfo *info);
// The same for a block just allocated: false only when there is no memory
// left for its record.
bool MEM_RecordBlock(const void *address, const UsrMemInfo *info);
void MEM_DeleteUsrMemInfo(const void *address, const UsrMemInfo *releaser);
// Logs every live record in address order and their total.
void MEM_GetUsrMemInfo();
// Number of live records and their total size, and whether an address is a
// live record: for tests and benchmarks, defined with the test hooks
// (tests/support/hooks); the shipped library has no body for them.
size_t MEM_LiveCount();
uint32_t MEM_LiveBytes();
bool MEM_IsTracked(const void *address);

// What the calling thread allocated through the tracked wrappers since its
// last mark and still holds: its frees of those blocks are taken off, its
// frees of blocks allocated before the mark or by other threads are not.
// What a record weighs is measured so, from the message it was made of.
uint64_t MEM_HeldSinceMark();
// Starts the calling thread's next span.
void MEM_MarkThread();

void *MEM_Malloc(uint32_t size, const char *file, int32_t line, const char *function);
void MEM_Free(void *pointer, const char *file, int32_t line, const char *function);

namespace mem_detail {
// false when the block could not be recorded (no memory for its record):
// the caller gives it back and reports no memory.
inline bool record(const void *p, uint64_t size, const char *file, int32_t line, const char *function)
{
    UsrMemInfo info;
    MEM_FillUsrMemInfo(p, file, line, function, static_cast<uint32_t>(size), &info);
    return MEM_RecordBlock(p, &info);
}
inline void forget(const void *p, const char *file, int32_t line, const char *function)
{
    UsrMemInfo info;
    MEM_FillUsrMemInfo(p, file, line, function, 0, &info);
    MEM_DeleteUsrMemInfo(p, &info);
}
}  // namespace mem_detail

template <typename T, typename... Args>
T *MEM_New(const char *file, int32_t line, const char *function, Args &&...args)
{
    T *p = nullptr;
    try {
        // T() value-initialises: a plain record comes back zero-filled.
        p = new (std::nothrow) T(std::forward<Args>(args)...);
    } catch (...) {
        return nullptr;
    }
    if (p != nullptr && !mem_detail::record(p, sizeof(T), file, line, function)) {
        delete p;
        p = nullptr;
    }
    return p;
}

template <typename E>
E *MEM_NewArray(uint32_t count, const char *file, int32_t line, const char *function)
{
    uint64_t bytes = static_cast<uint64_t>(count) * sizeof(E);
    if (bytes > UINT32_MAX) {
        return nullptr;
    }
    E *p = nullptr;
    try {
        p = new (std::nothrow) E[count];
    } catch (...) {
        return nullptr;
    }
    if (p != nullptr && !mem_detail::record(p, bytes, file, line, function)) {
        delete[] p;
        p = nullptr;
    }
    return p;
}

template <typename T>
void MEM_Delete(T *p, const char *file, int32_t line, const char *function)
{
    if (p == nullptr) {
        return;
    }
    mem_detail::forget(p, file, line, function);
    delete p;
}

template <typename T>
void MEM_DeleteObject(T *p, const char *file, int32_t line, const char *function)
{
    static_assert(std::has_virtual_destructor<T>::value, "MEM_DeleteObject needs a virtual destructor");
    if (p == nullptr) {
        return;
    }
    // The record is keyed by the address of the complete object.
    mem_detail::forget(dynamic_cast<const void *>(p), file, line, function);
    delete p;
}

template <typename E>
void MEM_DeleteArray(E *p, const char *file, int32_t line, const char *function)
{
    if (p == nullptr) {
        return;
    }
    mem_detail::forget(p, file, line, function);
    delete[] p;
}

// The tracked operations as the library's code calls them.
#define KV_NEW(T, ...) MEM_New<T>(KORVAL_FILE, __LINE__, __func__, ##__VA_ARGS__)
#define KV_NEW_ARRAY(E, n) MEM_NewArray<E>((n), KORVAL_FILE, __LINE__, __func__)
#define KV_DELETE(p) MEM_Delete((p), KORVAL_FILE, __LINE__, __func__)
#define KV_DELETE_OBJECT(p) MEM_DeleteObject((p), KORVAL_FILE, __LINE__, __func__)
#define KV_DELETE_ARRAY(p) MEM_DeleteArray((p), KORVAL_FILE, __LINE__, __func__)
#define KV_MALLOC(n) MEM_Malloc((n), KORVAL_FILE, __LINE__, __func__)
#define KV_FREE(p) MEM_Free((p), KORVAL_FILE, __LINE__, __func__)
