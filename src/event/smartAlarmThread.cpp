/*
 * Starts and ends the report threads of the analysis alarms and hands their records to the
 * application. Kinds with one queue and one thread need only a start here, as the queued thread
 * template does the rest. Fire drains two queues on one thread, and structured data has four
 * threads on one queue, whose owner stops them before it frees what was never delivered.
 */
#include "src/event/smartAlarmThread.h"

namespace ns_Velkit {

// A plain function is preferred to the empty template of the same name, so picture records get
// this line after their callback.
void afterDelivery(const PicAlarmInfo &stInfo)
{
    KLOG_DBG("CPicAlarmReportThread::Thread, AlarmType:%d", stInfo.stHead.udwAlarmType);
}

void afterDelivery(const TemperatureAlarmInfo &stInfo)
{
    KLOG_ERR("CTemperatureDetcReportThread::Thread, AlarmType:%d", stInfo.stHead.udwAlarmType);
}

CFGAlarmReportThread *CFGAlarmReportThread::create()
{
    return createStartedThread<CFGAlarmReportThread>("CFGAlarmReportThread not start");
}

CPersonAlarmReportThread *CPersonAlarmReportThread::create()
{
    return createStartedThread<CPersonAlarmReportThread>("CPersonAlarmReportThread not start");
}

CPicAlarmReportThread *CPicAlarmReportThread::create()
{
    return createStartedThread<CPicAlarmReportThread>("CPicAlarmReportThread not start");
}

CPeopleCountAlarmReportThread *CPeopleCountAlarmReportThread::create()
{
    return createStartedThread<CPeopleCountAlarmReportThread>("CPeopleCountAlarmReportThread not start");
}

CIACAlarmReportThread *CIACAlarmReportThread::create()
{
    return createStartedThread<CIACAlarmReportThread>("CIACAlarmReportThread not start");
}

CSmokeAlarmReportThread *CSmokeAlarmReportThread::create()
{
    return createStartedThread<CSmokeAlarmReportThread>("CSmokeAlarmReportThread not start");
}

CTemperatureDetcReportThread *CTemperatureDetcReportThread::create()
{
    return createStartedThread<CTemperatureDetcReportThread>("CTemperatureDetcReportThread not start");
}

// ---- fire

CConflagrationAlarmReportThread::~CConflagrationAlarmReportThread()
{
    // The loop ends first, since deliverOne uses both queues and this class's part of the object
    // goes with this destructor.
    Stop();
    m_queue.releaseAll();
    m_queueV30.releaseAll();
}

CConflagrationAlarmReportThread *CConflagrationAlarmReportThread::create()
{
    return createStartedThread<CConflagrationAlarmReportThread>("CConflagrationAlarmReportThread not start");
}

bool CConflagrationAlarmReportThread::deliverOne()
{
    bool bFirst = m_queue.deliverFront();
    // A callback that stopped the thread is the last one.
    bool bV30 = ShouldRun() && m_queueV30.deliverFront();
    // One call may deliver two records, and the pacing loop counts them as one.
    return bFirst || bV30;
}

// ---- structured data

void StructAlarmRecord::deliver(StructAlarmRecord &st)
{
    if (st.pfnCallBack != nullptr) {
        reinterpret_cast<StructAlarmCallBack>(st.pfnCallBack)(st.lpUserID, &st.stAlarmInfo, &st.stStructData,
                                                             st.lpUserData);
    }
}

CStructAlarmReportWorkers::~CStructAlarmReportWorkers()
{
    shutdown();
    // The workers hold a reference to m_queue, so they go before it is emptied.
    for (CStructAlarmReportThread *&pWorker : m_apWorkers) {
        KV_DELETE(pWorker);
        pWorker = nullptr;
    }
    m_queue.releaseAll();
}

CStructAlarmReportWorkers *CStructAlarmReportWorkers::create()
{
    CStructAlarmReportWorkers *p = KV_NEW(CStructAlarmReportWorkers);
    if (p == nullptr) {
        KLOG_ERR("CStructAlarmReportThread not start");
        return nullptr;
    }
    for (uint32_t i = 0; i < kWorkers; ++i) {
        p->m_apWorkers[i] = KV_NEW(CStructAlarmReportThread, p->m_queue);
        if (p->m_apWorkers[i] == nullptr || p->m_apWorkers[i]->StartLoop() != 0) {
            KLOG_ERR("CStructAlarmReportThread not start, worker : %u", i);
            // The destructor stops the workers already started; slots not yet filled are null, and
            // shutdown skips them.
            KV_DELETE(p);
            return nullptr;
        }
    }
    return p;
}

void CStructAlarmReportWorkers::shutdown()
{
    for (CStructAlarmReportThread *pWorker : m_apWorkers) {
        if (pWorker != nullptr) {
            pWorker->Stop();
        }
    }
}

bool CStructAlarmReportWorkers::ownsLoop(const CStoppableThread &loop) const
{
    for (const CStructAlarmReportThread *pWorker : m_apWorkers) {
        if (pWorker == &loop) {
            return true;
        }
    }
    return false;
}

int32_t CStructAlarmReportWorkers::push(TrackedPtr<StructAlarmRecord> pRecord)
{
    // pushTo wakes worker 0 only when the queue was empty; the loop below wakes the other three
    // after each record queued, and none after a refused one.
    int32_t dwRet = m_apWorkers[0]->pushTo(m_queue, std::move(pRecord));
    for (uint32_t i = 1; dwRet == 0 && i < kWorkers; ++i) {
        m_apWorkers[i]->wakeUp();
    }
    return dwRet;
}

}  // namespace ns_Velkit
