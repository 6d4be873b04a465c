// The report threads of the new-style Ovra events: resource changes, face
// snapshots, vehicle recognition and parking lot events.
#pragma once

#include <mutex>

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"
#include "src/ovra/media/ovra_event_records.h"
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
    COvraResChangeReportThread() : CQueuedReportThread("HandleOvraResChangeEvent") {}
    static COvraResChangeReportThread *create();
};

using OvraResChangeReport = CThreadSingleton<COvraResChangeReportThread>;

// A record of a kind whose callback is one for the whole process: the
// thread keeps it, and records wait while none is set.
template <typename Info>
struct ProcessWideRecord {
    void *lpUserID = nullptr;
    Info stInfo = {};

    static void deliver(ProcessWideRecord &) {}  // the thread calls its own callback
    static void release(ProcessWideRecord &st) { freeAlarmLists(st.stInfo); }
};

// How each kind calls its callback.
void callOut(KvCallback pfnCallBack, void *lpUserID, FaceSnapshotInfo &stInfo, void *pUserData);
void callOut(KvCallback pfnCallBack, void *lpUserID, VehicleSnapshotInfo &stInfo, void *pUserData);
void callOut(KvCallback pfnCallBack, void *lpUserID, ParkEventInfo &stInfo, void *pUserData);

template <typename Info>
class CProcessWideReportThread : public CQueuedReportThread<ProcessWideRecord<Info>> {
public:
    explicit CProcessWideReportThread(const char *pszPusher, const ReportPacing &stPacing = ReportPacing())
        : CQueuedReportThread<ProcessWideRecord<Info>>(pszPusher, stPacing)
    {
    }
    // The loop reads the callback: it ends before the callback's lock goes.
    ~CProcessWideReportThread() override { this->Stop(); }

    // The last pair set serves every device.
    void setCallBack(KvCallback pfnCallBack, void *pUserData)
    {
        std::lock_guard<std::mutex> guard(m_lockCallBack);
        m_pfnCallBack = pfnCallBack;
        m_pUserData = pUserData;
        this->wakeUp();
    }
    KvCallback getCallBack()
    {
        std::lock_guard<std::mutex> guard(m_lockCallBack);
        return m_pfnCallBack;
    }

protected:
    bool deliverOne() override
    {
        KvCallback pfnCallBack = nullptr;
        void *pUserData = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_lockCallBack);
            pfnCallBack = m_pfnCallBack;
            pUserData = m_pUserData;
        }
        if (pfnCallBack == nullptr) {
            return false;
        }
        return this->queue().deliverFront([&](ProcessWideRecord<Info> &st) {
            callOut(pfnCallBack, st.lpUserID, st.stInfo, pUserData);
        });
    }

private:
    std::mutex m_lockCallBack;
    KvCallback m_pfnCallBack = nullptr;
    void *m_pUserData = nullptr;
};

// At most 10 snapshots per 50 ms.
class CFaceAlarmReportThreadOVRA : public CProcessWideReportThread<FaceSnapshotInfo> {
public:
    CFaceAlarmReportThreadOVRA();
    static CFaceAlarmReportThreadOVRA *create();
};

class CVehicleMsgReportThreadOVRA : public CProcessWideReportThread<VehicleSnapshotInfo> {
public:
    CVehicleMsgReportThreadOVRA() : CProcessWideReportThread("HandleVehicleEvent") {}
    static CVehicleMsgReportThreadOVRA *create();
};

class CParkEventReportThreadOVRA : public CProcessWideReportThread<ParkEventInfo> {
public:
    CParkEventReportThreadOVRA();
    static CParkEventReportThreadOVRA *create();
};

using FaceAlarmReport = CThreadSingleton<CFaceAlarmReportThreadOVRA>;
using VehicleAlarmReport = CThreadSingleton<CVehicleMsgReportThreadOVRA>;
using ParkEventReport = CThreadSingleton<CParkEventReportThreadOVRA>;

}  // namespace ns_Velkit
