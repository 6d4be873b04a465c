// The exception report thread, and the alarm report thread of the V1, V2
// and V30 callbacks for the ONVIF alarm records (ONVIF notifications and the
// errors of running streams).
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"
#include "src/event/report_thread.h"

namespace ns_Velkit {

// ---------------------------------------------------------------- exceptions

// One exception as the application receives it. The handle is null for
// exceptions without a device (player errors).
struct ExceptionReportRecord {
    void *lpUserID = nullptr;
    uint32_t udwRes = 0;
    uint32_t udwType = 0;
    uint8_t abExtra[KORVAL_EXCEPTION_EXTRA_SIZE] = {};
};

// Calls the one exception callback of the process, record after record
// while any wait; idle, it looks again every 50 ms or when one is raised.
// Exceptions raised while no callback is set wait for one.
class CExceptionReportThread : public CReportThread {
public:
    static constexpr uint32_t kPaceMs = 50;  // the idle wait

    CExceptionReportThread();
    ~CExceptionReportThread() override;
    static CExceptionReportThread *create();
    void shutdown() { Stop(); }

    // A null callback is kept as such: records wait.
    int32_t setCallBack(KvCallback pfnCallBack, void *pUserData);
    void getCallBack(KvCallback &pfnCallBack, void *&pUserData);

    // pBlock: the reporter's words (kExceptionExtraBytes, or null for zeros).
    // With a handle, words 0, 2, 3, 68, 69 and 70 reach the record; without
    // one only a player error is queued, with the text at byte 16. 0, or the
    // code of a record that could not be made.
    int32_t reportException(void *lpUserID, uint32_t udwType, const uint8_t *pBlock);
    uint32_t getListSize() { return m_queue.size(); }

protected:
    bool deliverOne() override;

private:
    std::mutex m_lockCallBack;  // the callback and its user data go together
    KvCallback m_pfnCallBack = nullptr;
    void *m_pUserData = nullptr;
    CReportQueue<ExceptionReportRecord> m_queue{"reportException"};
};

using ExceptionReport = CThreadSingleton<CExceptionReportThread>;

// ---------------------------------------------------------------- ONVIF alarms

enum class OnvifAlarmForm : uint32_t { V1, V2, V30 };

// One queued alarm with the callback of the device (or stream) it belongs
// to. V1 and V2 records carry the ONVIF record and its name, V30 records
// the V30 record.
struct OnvifAlarmReportRecord {
    void *lpUserID = nullptr;
    void *lpUserData = nullptr;
    OnvifAlarmForm enForm = OnvifAlarmForm::V1;
    KvCallback pfnCallBack = nullptr;
    OnvifAlarmInfo stAlarmInfo = {};
    char szName[1024] = {};
    TrackedPtr<AlarmInfoV30> pstAlarmInfoV30;

    // Device-status alarms refresh the device first.
    static void deliver(OnvifAlarmReportRecord &stRecord);
    static void release(OnvifAlarmReportRecord &stRecord);
};

class CAlarmReportThread : public CQueuedReportThread<OnvifAlarmReportRecord> {
public:
    CAlarmReportThread() : CQueuedReportThread("EventAlarmMessCallBack_PF") {}
    static CAlarmReportThread *create();

    // A V1 or V2 record: the name (at most 1023 characters) is copied. 0;
    // a null handle queues nothing and is no error; -1 for a null callback
    // or the V30 form.
    int32_t pushAlarmInfo(void *lpUserID, OnvifAlarmForm enForm, KvCallback pfnCallBack,
                          const OnvifAlarmInfo &stAlarmInfo, void *lpUserData);
    // A V30 record, taken over. 0 as above; -1 for a null callback or record.
    int32_t pushAlarm(void *lpUserID, KvCallback pfnCallBack, TrackedPtr<AlarmInfoV30> pstAlarmInfo,
                      void *lpUserData);
};

using AlarmReport = CThreadSingleton<CAlarmReportThread>;

// The ONVIF record in the V2 callback's form.
void convertOnvifToOvraAlarm(const OnvifAlarmInfo &stOnvif, OvraAlarmInfo &stOvra);

// A V30 record to the alarm report thread, or to the Ovra alarm report
// thread when the former does not run; -1 when neither runs.
int32_t reportAlarmV30(void *lpUserID, KvCallback pfnCallBack, TrackedPtr<AlarmInfoV30> pstAlarmInfo,
                       void *lpUserData);

}  // namespace ns_Velkit
