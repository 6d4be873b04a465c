#include "src/event/report_thread.h"

#include <chrono>

namespace ns_Velkit {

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
        Sleep(static_cast<uint32_t>(left > 0 ? left : 1));
    }
}

}  // namespace ns_Velkit
