// The report thread of the Ovra alarm callbacks (V2, Ex and V30 forms).
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"
#include "src/event/report_thread.h"

namespace ns_Velkit {

// The form of callback a record is delivered to.
enum class OvraAlarmForm : uint32_t { V2, Ex, V30 };

// One queued alarm. Each record carries the callback its device had when
// the alarm came, so that it reaches that callback in the form it was made
// for, with that device's user data.
struct OvraAlarmReportRecord {
    void *lpUserID = nullptr;
    void *lpUserData = nullptr;
    OvraAlarmForm enForm = OvraAlarmForm::V2;
    KvCallback pfnCallBack = nullptr;
    OvraAlarmInfo stAlarmInfo = {};            // the V2 and Ex forms
    TrackedPtr<AlarmInfoV30> pstAlarmInfoV30;  // the V30 form

    // Device-status alarms refresh the device first.
    static void deliver(OvraAlarmReportRecord &stRecord);
    static void release(OvraAlarmReportRecord &stRecord);
};

class COvraAlarmReportThread : public CQueuedReportThread<OvraAlarmReportRecord> {
public:
    COvraAlarmReportThread() : CQueuedReportThread("HandleOVRAEvent") {}
    static COvraAlarmReportThread *create();

    // Both pushes take over the lists the alarm record owns: they go into
    // the queue (the caller's record no longer names them), or are freed
    // when nothing is queued. 0, or -1 for a null handle or callback.
    int32_t pushAlarmInfo(void *lpUserID, OvraAlarmForm enForm, KvCallback pfnCallBack, OvraAlarmInfo &stAlarmInfo,
                          void *lpUserData);
    int32_t pushAlarm(void *lpUserID, KvCallback pfnCallBack, TrackedPtr<AlarmInfoV30> pstAlarmInfo,
                      void *lpUserData);
};

using OvraAlarmReport = CThreadSingleton<COvraAlarmReportThread>;

// Device-status alarms (online, offline, channel deleted): the device
// refreshes its base information and channels before the application hears
// of them.
bool isDeviceStatusAlarm(uint32_t udwAlarmType);
void refreshDeviceAfterStatusAlarm(void *lpUserID, int32_t dwChannel, uint32_t udwAlarmType);

}  // namespace ns_Velkit
