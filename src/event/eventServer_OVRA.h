// The report threads of the new-style Ovra events: resource changes.
#pragma once

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"
#include "src/event/report_thread.h"

namespace ns_Velkit {

// One queued resource change with the callback of the device that sent it.
struct OvraResChangeReportRecord {
    void *lpUserID = nullptr;
    void *lpUserData = nullptr;
    KvCallback pfnCallBack = nullptr;
    TrackedPtr<OvraResChangeInfo> pstResChangeInfo;

    static void deliver(OvraResChangeReportRecord &stRecord);
    static void release(OvraResChangeReportRecord &) {}  // the record holds its data inline
};

class COvraResChangeReportThread : public CQueuedReportThread<OvraResChangeReportRecord> {
public:
    static COvraResChangeReportThread *create();
};

using OvraResChangeReport = CThreadSingleton<COvraResChangeReportThread>;

}  // namespace ns_Velkit
