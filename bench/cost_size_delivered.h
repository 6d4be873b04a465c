// What the push roads' callbacks received: a count of records, and a hold
// that keeps the callbacks waiting (a busy application).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <tuple>

#include "KorvalSDK.h"

namespace cost {

constexpr double kDeliveryDeadline = 30;  // seconds a push may take to reach the callback

// The callback: counts, and waits while held.
struct Delivered {
    std::mutex mutex;
    std::condition_variable cv;
    uint32_t udwCount = 0;
    uint32_t udwEmpty = 0;  // of them, alarms without objects
    bool bHeld = false;

    void hold(bool bHold)
    {
        std::lock_guard<std::mutex> lock(mutex);
        bHeld = bHold;
        cv.notify_all();
    }
    uint32_t count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return udwCount;
    }
    bool waitFor(uint32_t udwTarget, bool bEmpty = false)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::duration<double>(kDeliveryDeadline),
                           [&] { return (bEmpty ? udwEmpty : udwCount) >= udwTarget; });
    }
    uint32_t empties()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return udwEmpty;
    }
};

// One record delivered, once the callback is no longer held.
inline void delivered(Delivered *pDelivered, bool bEmpty)
{
    std::unique_lock<std::mutex> lock(pDelivered->mutex);
    pDelivered->cv.wait(lock, [&] { return !pDelivered->bHeld; });
    ++pDelivered->udwCount;
    pDelivered->udwEmpty += bEmpty ? 1 : 0;
    pDelivered->cv.notify_all();
}

// A callback of any of the push exports' forms, whose last argument is the
// user data (a Delivered): it counts the record.
template <typename... A>
struct Counting {
    static void KORVAL_STDCALL call(A... args)
    {
        delivered(static_cast<Delivered *>(std::get<sizeof...(A) - 1>(std::forward_as_tuple(args...))), false);
    }
};

template <typename... A>
constexpr auto countingFor(void(KORVAL_STDCALL *)(A...))
{
    return &Counting<A...>::call;
}

}  // namespace cost
