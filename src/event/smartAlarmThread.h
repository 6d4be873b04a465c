// The report threads of the intelligent-analysis alarms: person
// verification at gates (FG), person events, structured data, fire in two
// forms, behaviour pictures, people counting, cyber attacks, smoking and
// temperature.
//
// Each queued record carries the callback and user data its device had when
// the alarm came, and what the record owns is freed after the callback.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/event/report_thread.h"

namespace ns_Velkit {

// (device handle, record, user data); results are ignored.
using SmartAlarmCallBack = void(KORVAL_STDCALL *)(void *lpUserID, void *pstRecord, void *lpUserData);
using StructAlarmCallBack = void(KORVAL_STDCALL *)(void *lpUserID, StructAlarmInfo *pstAlarmInfo,
                                                   StructDataInfo *pstStructData, void *lpUserData);

// What a thread logs after delivering a record of its kind.
template <typename Info>
void afterDelivery(const Info &)
{
}
void afterDelivery(const PicAlarmInfo &stInfo);
void afterDelivery(const TemperatureAlarmInfo &stInfo);

template <typename Info>
struct SmartAlarmRecord {
    void *lpUserID = nullptr;
    void *lpUserData = nullptr;
    KvCallback pfnCallBack = nullptr;
    Info stInfo = {};

    static void deliver(SmartAlarmRecord &st)
    {
        if (st.pfnCallBack != nullptr) {
            reinterpret_cast<SmartAlarmCallBack>(st.pfnCallBack)(st.lpUserID, &st.stInfo, st.lpUserData);
        }
        afterDelivery(st.stInfo);
    }
    static void release(SmartAlarmRecord &st) { freeAlarmLists(st.stInfo); }
};

class CFGAlarmReportThread : public CQueuedReportThread<SmartAlarmRecord<PersonVerificationInfo>> {
public:
    CFGAlarmReportThread() : CQueuedReportThread("AlarmMsgCallBack_PF_OVRA_FG") {}
    static CFGAlarmReportThread *create();
};
class CPersonAlarmReportThread : public CQueuedReportThread<SmartAlarmRecord<PersonEventInfo>> {
public:
    CPersonAlarmReportThread() : CQueuedReportThread("AlarmMsgCallBack_PF_OVRA_PERSON") {}
    static CPersonAlarmReportThread *create();
};
class CPicAlarmReportThread : public CQueuedReportThread<SmartAlarmRecord<PicAlarmInfo>> {
public:
    CPicAlarmReportThread() : CQueuedReportThread("AlarmMsgCallBack_PF_OVRA_PIC") {}
    static CPicAlarmReportThread *create();
};
class CPeopleCountAlarmReportThread : public CQueuedReportThread<SmartAlarmRecord<PeopleCountAlarmInfo>> {
public:
    CPeopleCountAlarmReportThread() : CQueuedReportThread("PeopleCount_AlarmMessCallBack_PF") {}
    static CPeopleCountAlarmReportThread *create();
};
class CIACAlarmReportThread : public CQueuedReportThread<SmartAlarmRecord<IACAlarmInfo>> {
public:
    CIACAlarmReportThread() : CQueuedReportThread("AlarmMsgCallBack_PF_OVRA_IAC") {}
    static CIACAlarmReportThread *create();
};
class CSmokeAlarmReportThread : public CQueuedReportThread<SmartAlarmRecord<SmokeAlarmInfo>> {
public:
    CSmokeAlarmReportThread() : CQueuedReportThread("AlarmMsgCallBack_PF_OVRA_SMOKE") {}
    static CSmokeAlarmReportThread *create();
};
class CTemperatureDetcReportThread : public CQueuedReportThread<SmartAlarmRecord<TemperatureAlarmInfo>> {
public:
    CTemperatureDetcReportThread() : CQueuedReportThread("AlarmMsgCallBack_PF_OVRA_TEMPERATURE") {}
    static CTemperatureDetcReportThread *create();
};

// Both fire forms, each in a queue of its own; a pass delivers one record of
// each that waits, the first form first.
class CConflagrationAlarmReportThread : public CReportThread {
public:
    using Record = SmartAlarmRecord<ConflagrationAlarmInfo>;
    using RecordV30 = SmartAlarmRecord<ConflagrationAlarmInfoV30>;

    ~CConflagrationAlarmReportThread() override;
    static CConflagrationAlarmReportThread *create();
    void shutdown() { Stop(); }

    int32_t push(TrackedPtr<Record> pRecord) { return pushTo(m_queue, std::move(pRecord)); }
    int32_t pushV30(TrackedPtr<RecordV30> pRecord) { return pushTo(m_queueV30, std::move(pRecord)); }
    uint32_t getListSize() { return m_queue.size(); }
    uint32_t getListSizeV30() { return m_queueV30.size(); }

protected:
    bool deliverOne() override;

private:
    CReportQueue<Record> m_queue{"Conflagration_AlarmMsgCallBack_PF"};
    CReportQueue<RecordV30> m_queueV30{"Conflagration_AlarmMsgCallBack_PF_V30"};
};

// A structured-data push: both records with the device's callback.
struct StructAlarmRecord {
    void *lpUserID = nullptr;
    void *lpUserData = nullptr;
    KvCallback pfnCallBack = nullptr;
    StructAlarmInfo stAlarmInfo = {};
    StructDataInfo stStructData = {};

    static void deliver(StructAlarmRecord &st);
    static void release(StructAlarmRecord &st) { freeAlarmLists(st.stStructData); }
};

// One of the workers that drain the structured-data queue together; their
// callbacks may run at the same time and complete out of order.
class CStructAlarmReportThread : public CReportThread {
public:
    explicit CStructAlarmReportThread(CReportQueue<StructAlarmRecord> &queue) : m_queue(queue) {}
    ~CStructAlarmReportThread() override { Stop(); }

protected:
    bool deliverOne() override { return m_queue.deliverFront(); }

private:
    CReportQueue<StructAlarmRecord> &m_queue;
};

// The structured-data queue and its four workers, started together.
class CStructAlarmReportWorkers {
public:
    static constexpr uint32_t kWorkers = 4;

    ~CStructAlarmReportWorkers();
    static CStructAlarmReportWorkers *create();
    void shutdown();

    // Wakes every worker, so that an idle one takes the record at once.
    int32_t push(TrackedPtr<StructAlarmRecord> pRecord);
    uint32_t getListSize() { return m_queue.size(); }
    CStructAlarmReportThread *worker(uint32_t i) { return m_apWorkers[i]; }
    // Whether the loop is one of the workers (deleteStopped asks).
    bool ownsLoop(const CStoppableThread &loop) const;

private:
    CReportQueue<StructAlarmRecord> m_queue{"AlarmMsgCallBack_PF_OVRA_STRUCT"};
    CStructAlarmReportThread *m_apWorkers[kWorkers] = {};
};

using FGAlarmReport = CThreadSingleton<CFGAlarmReportThread>;
using PersonAlarmReport = CThreadSingleton<CPersonAlarmReportThread>;
using PicAlarmReport = CThreadSingleton<CPicAlarmReportThread>;
using PeopleCountAlarmReport = CThreadSingleton<CPeopleCountAlarmReportThread>;
using IACAlarmReport = CThreadSingleton<CIACAlarmReportThread>;
using SmokeAlarmReport = CThreadSingleton<CSmokeAlarmReportThread>;
using TemperatureDetcReport = CThreadSingleton<CTemperatureDetcReportThread>;
using ConflagrationAlarmReport = CThreadSingleton<CConflagrationAlarmReportThread>;
using StructAlarmReport = CThreadSingleton<CStructAlarmReportWorkers>;

}  // namespace ns_Velkit
