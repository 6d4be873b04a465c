// The report thread of the V40 alarm callback.
#pragma once

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"
#include "src/event/report_thread.h"

namespace ns_Velkit {

// One queued V40 alarm with the reference the device sent and the callback
// of the device that raised it.
struct OvraAlarmReportRecordNew {
    void *lpUserID = nullptr;
    void *lpUserData = nullptr;
    KvCallback pfnCallBack = nullptr;
    TrackedPtr<AlarmInfoV30> pstAlarmInfo;
    char szReference[260] = {};

    static void deliver(OvraAlarmReportRecordNew &stRecord);
    static void release(OvraAlarmReportRecordNew &stRecord);
};

class CAlarmReportThreadOVRA_New : public CQueuedReportThread<OvraAlarmReportRecordNew> {
public:
    CAlarmReportThreadOVRA_New() : CQueuedReportThread("AlarmMsgCallBack_PF_OVRA_V40") {}
    static CAlarmReportThreadOVRA_New *create();
};

using OvraAlarmReportNew = CThreadSingleton<CAlarmReportThreadOVRA_New>;

}  // namespace ns_Velkit
