/*
 * Keeps one process-wide count of the bytes waiting in report queues, weighs a record by what its
 * thread allocated, and runs the loop that empties a queue. A push takes the record's weight from
 * the budget and a pop gives it back. The loop calls deliverOne until a batch or the queue ends,
 * then sleeps.
 */
#include "src/event/report_thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace ns_Velkit {

namespace {

std::atomic<uint64_t> s_ullHeld{0};
std::atomic<uint64_t> s_ullBound{kReportQueueBytes};

}  // namespace

namespace report_budget {

bool take(uint64_t ullBytes)
{
    const uint64_t ullBound = s_ullBound.load();
    uint64_t ullHeld = s_ullHeld.load();
    do {
        // Testing the size first keeps the subtraction from wrapping: with a bound of 100 and 90
        // held, 20 is refused because 90 exceeds 80. A failed exchange reloads ullHeld, and the
        // test runs again.
        if (ullBytes > ullBound || ullHeld > ullBound - ullBytes) {
            return false;
        }
    } while (!s_ullHeld.compare_exchange_weak(ullHeld, ullHeld + ullBytes));
    return true;
}

void give(uint64_t ullBytes)
{
    s_ullHeld.fetch_sub(ullBytes);
}

uint64_t held()
{
    return s_ullHeld.load();
}

uint64_t bound()
{
    return s_ullBound.load();
}

void setBound(uint64_t ullBytes)
{
    s_ullBound.store(ullBytes);
}

}  // namespace report_budget

void beginReportRecord()
{
    MEM_MarkThread();
}

uint64_t reportRecordWeight(size_t udwRecordSize)
{
    const uint64_t ullWeight = std::max<uint64_t>(udwRecordSize, MEM_HeldSinceMark());
    MEM_MarkThread();
    return ullWeight;
}

int32_t CReportThread::Run()
{
    while (ShouldRun()) {
        uint32_t udwDelivered = 0;
        while ((m_stPacing.udwBatch == 0 || udwDelivered < m_stPacing.udwBatch) && ShouldRun() && deliverOne()) {
            ++udwDelivered;
        }
        if (udwDelivered == 0) {
            Sleep(m_stPacing.udwIdleMs);  // a push ends it early
        } else if (m_stPacing.bWaitAfterPass) {
            paceWait();
        }
    }
    return 0;
}

// The wait after a pass holds the pace: pushes do not shorten it, a stop
// does.
void CReportThread::paceWait()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_stPacing.udwIdleMs);
    for (Clock::time_point now = Clock::now(); now < deadline && ShouldRun(); now = Clock::now()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // A remainder under one millisecond truncates to 0 and is slept as 1.
        Sleep(static_cast<uint32_t>(left > 0 ? left : 1));
    }
}

}  // namespace ns_Velkit
