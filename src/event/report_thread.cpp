#include "src/event/report_thread.h"

namespace ns_Velkit {

int32_t CReportThread::Run()
{
    while (ShouldRun()) {
        uint32_t udwDelivered = 0;
        while ((m_stPacing.udwBatch == 0 || udwDelivered < m_stPacing.udwBatch) && ShouldRun() && deliverOne()) {
            ++udwDelivered;
        }
        if (udwDelivered == 0 || m_stPacing.bWaitAfterPass) {
            Sleep(m_stPacing.udwIdleMs);
        }
    }
    return 0;
}

}  // namespace ns_Velkit
