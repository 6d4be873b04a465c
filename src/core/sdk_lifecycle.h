// Bringing the library up and taking it down, and the process-wide objects
// that live between the two: the connection pool into which the event
// servers hand accepted connections, and the parse pool of the Ovra alarm
// server.
#pragma once

#include <atomic>
#include <cstdint>

#include "common/bp/sdk_threadpool.h"

namespace ns_Velkit {

constexpr int32_t kConnPoolThreads = 20;
constexpr int32_t kConnPoolQueue = 2048;
constexpr int32_t kParsePoolThreads = 50;
constexpr int32_t kParsePoolQueue = 30;
constexpr uint32_t kDefaultMaxDecChlNum = 128;

// 1, or 0 with the last error set when a step the caller must know of failed.
int32_t sdkInit();
void sdkCleanup();

// Both pools, unless they exist: true when they do afterwards. The
// initialisation makes them; tests that build a context of their own too.
bool createThreadPools();
sdk_threadpool_t *getConnectionPool();
sdk_threadpool_t *getParsePool();

// Decode channels handed to the media layers at initialisation.
uint32_t getMaxDecChlNum();
void setMaxDecChlNum(uint32_t udwNum);

// Test support: the pool creation that initialisation calls in place of the
// real one while it is not null. The library never sets it; the test hook
// (tests/support/hooks) does, and the shipped library has no body for it.
typedef sdk_threadpool_t *(*ThreadPoolCreateFn)(int32_t dwThreads, int32_t dwQueue);
extern std::atomic<ThreadPoolCreateFn> g_pfnPoolCreate;
void setThreadPoolCreateForTesting(ThreadPoolCreateFn pfnCreate);

}  // namespace ns_Velkit
