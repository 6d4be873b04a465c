// What the dispatchers and the smart alarm bridges share: the device that
// sent a message, held for the dispatch, the report-cache limits, and
// "parse into a new record, then queue it with the device's callback".
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "common/base/korval_errors.h"
#include "common/bp/log_limit.h"
#include "src/core/sigleObject.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/event/report_thread.h"

namespace ns_Velkit {

// Positions in the report-cache limits.
namespace cache_limit {
constexpr uint32_t kStruct = 0;
constexpr uint32_t kOvraAlarm = 1;
constexpr uint32_t kNewStyle = 2;
constexpr uint32_t kFG = 3;
constexpr uint32_t kConflagration = 4;
constexpr uint32_t kPeopleCount = 6;
constexpr uint32_t kPerson = 7;
constexpr uint32_t kPic = 8;
constexpr uint32_t kVehicle = 9;
constexpr uint32_t kSmokeTemperature = 10;  // smoke, temperature and fire V30 together
}  // namespace cache_limit

// The limit of a position; a queue whose limit is 0 ("no limit") still
// stops at its ceiling (kReportQueueCeiling), so that a callback that never
// returns cannot let pushes take all memory.
inline uint32_t cacheLimit(uint32_t udwPosition)
{
    uint32_t udwLimit = s_pSingleObj != nullptr ? s_pSingleObj->m_audwReportCacheNum[udwPosition].load() : 0;
    return udwLimit != 0 ? udwLimit : kReportQueueCeiling;
}

// What a log says of a pushed message instead of its text (which holds
// names, IDs and plates): its length and where it came from.
struct MessageSummary {
    size_t udwLength;
    const char *pszPeer;
};
inline MessageSummary summaryOf(const char *pszBuf, const char *pszPeer)
{
    return {pszBuf != nullptr ? std::strlen(pszBuf) : 0, pszPeer != nullptr ? pszPeer : ""};
}

// Records queued in a kind's thread; a thread that does not exist has none.
template <typename Singleton>
uint32_t queuedIn()
{
    return Singleton::withInstance([](auto &thread) { return thread.getListSize(); }, 0u);
}

// Whether a message of a kind goes over the limit at the position: the
// records queued in the kind's thread have reached it. The message is then
// dropped with the kind's line (pszLost: limit, queued), logged once a
// second with the count dropped since. The pushers look once they know the
// message is a device's.
template <typename Singleton>
bool overCacheLimit(uint32_t udwPosition, const char *pszLost)
{
    const uint32_t udwLimit = cacheLimit(udwPosition);
    const uint32_t udwQueued = queuedIn<Singleton>();
    if (udwQueued < udwLimit) {
        return false;
    }
    KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, pszLost, udwLimit, udwQueued);
    return true;
}

// The device that sent a message, held for the dispatch; the record the
// message is made into begins here.
class SenderDevice {
public:
    SenderDevice(const char *pszIP, uint32_t udwPort) : m_pDevice(findDeviceByIP(pszIP, udwPort))
    {
        beginReportRecord();
    }
    ~SenderDevice()
    {
        if (m_pDevice != nullptr && s_pSingleObj != nullptr) {
            s_pSingleObj->releaseRef(m_pDevice);
        }
    }
    SenderDevice(const SenderDevice &) = delete;
    SenderDevice &operator=(const SenderDevice &) = delete;
    CVudAdaice *get() const { return m_pDevice; }

private:
    CVudAdaice *m_pDevice;
};

// A new record parsed by parse(record) and, when that answers 0, handed to
// push(TrackedPtr<Record>) (which may not run when its thread is gone).
// What the record owns is freed when it goes nowhere. The parser's code,
// or 105 when memory runs out.
template <typename Record, typename Parse, typename Push>
uint32_t parseAndQueue(Parse &&parse, Push &&push)
{
    TrackedPtr<Record> pRecord = newRecord<Record>();
    if (!pRecord) {
        return KORVAL_E_NO_MEMORY;
    }
    uint32_t udwRet = parse(*pRecord);
    if (udwRet == 0) {
        push(pRecord);
    }
    if (pRecord) {
        Record::release(*pRecord);
    }
    return udwRet;
}

// The push of a kind's one queue.
template <typename Singleton>
struct PushTo {
    template <typename Record>
    void operator()(TrackedPtr<Record> &pRecord) const
    {
        (void)Singleton::withInstance([&](auto &thread) { return thread.push(std::move(pRecord)); }, -1);
    }
};

}  // namespace ns_Velkit
