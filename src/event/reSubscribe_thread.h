// The re-subscribe thread: the devices whose alarms arrive through the
// ONVIF notification server, and, when one of that server's ports changes,
// their subscriptions cancelled and made again, one device every 50 ms, so
// that each device sends to the new port.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "common/bp/velkit_def.h"
#include "src/core/StoppableThread.h"
#include "src/event/report_thread.h"

namespace ns_Velkit {

class CReSubScribeThread : public CStoppableThread {
public:
    static constexpr uint32_t kPaceMs = 50;

    // The loop works on the device set: it ends before the set goes.
    ~CReSubScribeThread() override { Stop(); }
    static CReSubScribeThread *create();
    void shutdown() { Stop(); }

    // 0, or -1 (logged) when the handle is already there / not there.
    int32_t addDevice(void *lpUserID);
    int32_t deleteDevice(void *lpUserID);
    int32_t findDevice(void *lpUserID);
    // Report mode 0 or 1: every device of that mode is subscribed again. A
    // request made while the same one waits is merged with it.
    void requestReSubscribe(uint32_t udwMode);
    // The same on the running thread; nothing without one.
    static void requestReSubscribeIfRunning(uint32_t udwMode);

protected:
    int32_t Run() override;

private:
    // The devices of the mode, in the set's order.
    void selectPending(uint32_t udwMode);
    void reSubscribePending();

    std::atomic<uint32_t> m_audwRequest[2] = {{0}, {0}};
    RWLock m_lockSet;
    std::map<void *, void *> m_mapDevices;
    std::vector<void *> m_vecPending;
};

using ReSubScribe = CThreadSingleton<CReSubScribeThread>;

}  // namespace ns_Velkit
