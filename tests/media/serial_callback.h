// What the serial data callback of a test received, for waiting on it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "KorvalSDK.h"

namespace serial_test {

struct Delivery {
    void *lpUserID;
    int32_t dwTag;
    std::string data;
};

struct Received {
    std::mutex lock;
    std::condition_variable cv;
    std::vector<Delivery> items;

    bool waitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        return cv.wait_for(guard, std::chrono::seconds(5), [&] { return items.size() >= count; });
    }
};

// The callback to hand KORVAL_SerialStart with a Received as its user data.
inline void KORVAL_STDCALL onSerialData(LPVOID lpUserID, INT32 dwSendTag, CHAR *pRecvBuf, INT64 lRecvLen,
                                        LPVOID lpUserData)
{
    Received *pReceived = static_cast<Received *>(lpUserData);
    std::lock_guard<std::mutex> guard(pReceived->lock);
    pReceived->items.push_back({lpUserID, dwSendTag, std::string(pRecvBuf, static_cast<size_t>(lRecvLen))});
    pReceived->cv.notify_all();
}

}  // namespace serial_test
