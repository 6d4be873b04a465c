#include "src/event/eventServer_OVRA.h"

namespace ns_Velkit {

namespace {

// The face and vehicle callbacks are told the size of the queued record,
// the handle word included.
constexpr uint32_t kFaceRecordSize = 7424;
constexpr uint32_t kVehicleRecordSize = 1020;

using SizedCallBack = void(KORVAL_STDCALL *)(void *lpUserID, void *pstInfo, void *pRes, uint32_t udwSize,
                                             void *pUserData);
using PlainCallBack = void(KORVAL_STDCALL *)(void *lpUserID, void *pstInfo, void *pUserData);

}  // namespace

void OvraResChangeReportRecord::deliver(OvraResChangeReportRecord &st)
{
    if (st.pfnCallBack != nullptr && st.pstResChangeInfo) {
        reinterpret_cast<KORVAL_RES_CHANGE_CALLBACK>(st.pfnCallBack)(st.lpUserID, st.pstResChangeInfo.get(),
                                                                     st.lpUserData);
    }
}

COvraResChangeReportThread *COvraResChangeReportThread::create()
{
    return createStartedThread<COvraResChangeReportThread>("Thread not start");
}

void callOut(KvCallback pfnCallBack, void *lpUserID, FaceSnapshotInfo &stInfo, void *pUserData)
{
    reinterpret_cast<SizedCallBack>(pfnCallBack)(lpUserID, &stInfo, nullptr, kFaceRecordSize, pUserData);
}

void callOut(KvCallback pfnCallBack, void *lpUserID, VehicleSnapshotInfo &stInfo, void *pUserData)
{
    reinterpret_cast<SizedCallBack>(pfnCallBack)(lpUserID, &stInfo, nullptr, kVehicleRecordSize, pUserData);
}

void callOut(KvCallback pfnCallBack, void *lpUserID, ParkEventInfo &stInfo, void *pUserData)
{
    reinterpret_cast<PlainCallBack>(pfnCallBack)(lpUserID, &stInfo, pUserData);
}

CFaceAlarmReportThreadOVRA::CFaceAlarmReportThreadOVRA()
    : CProcessWideReportThread<FaceSnapshotInfo>("HandleFaceAlarmEvent", ReportPacing{10, true, 50})
{
}

CFaceAlarmReportThreadOVRA *CFaceAlarmReportThreadOVRA::create()
{
    return createStartedThread<CFaceAlarmReportThreadOVRA>("Face Alarm report Thread not start");
}

CVehicleMsgReportThreadOVRA *CVehicleMsgReportThreadOVRA::create()
{
    return createStartedThread<CVehicleMsgReportThreadOVRA>("Vehicle Alarm report Thread not start");
}

// Up to 10 per pass, passes back to back while events wait.
CParkEventReportThreadOVRA::CParkEventReportThreadOVRA()
    : CProcessWideReportThread<ParkEventInfo>("HandleEntrExitVehSnapshotAlarm", ReportPacing{10, false, 50})
{
}

CParkEventReportThreadOVRA *CParkEventReportThreadOVRA::create()
{
    return createStartedThread<CParkEventReportThreadOVRA>("Thread not start");
}

}  // namespace ns_Velkit
