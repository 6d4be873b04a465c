// The servers and report threads the callback exports start, seen through one
// seam: each kind that is built starts and ends its own singleton, the
// exports ask for it to run. A kind without a starter has nothing to start
// in this build and counts as running; a starter that fails makes the export
// fail. Tests may put other hooks in place of a kind's own.
#pragma once

#include <cstdint>
#include <string>

#include "src/core/VudAdaice.h"

namespace ns_Velkit {

enum class ReportThreadKind : uint32_t {
    ExceptionReport,
    ReSubscribe,
    EventServer,
    AlarmReport,
    AlarmListenServer,
    AlarmListenReport,
    OvraAlarmServer,
    OvraAlarmReport,
    OvraAlarmReportNew,
    ResChangeReport,
    FGAlarmReport,
    PersonAlarmReport,
    StructAlarmReport,
    ConflagrationAlarmReport,
    PicAlarmReport,
    PeopleCountAlarmReport,
    IACAlarmReport,
    SmokeAlarmReport,
    TemperatureDetcReport,
    FaceAlarmReport,
    VehicleAlarmReport,
    ParkEventReport,
    PassengerFlowServer,
    PassengerFlowServerV6,
    PassengerFlowReport,
    TmsServer,
    TmsReport,
    Count
};

struct ReportThreadHooks {
    bool (*pfnStart)() = nullptr;  // true once the thread runs
    void (*pfnStop)() = nullptr;
};

// Empty hooks put the kind's own back.
void setReportThreadHooks(ReportThreadKind enKind, const ReportThreadHooks &stHooks);
// Starts the kind unless it runs; true when it runs afterwards.
bool ensureReportThread(ReportThreadKind enKind);
bool isReportThreadRunning(ReportThreadKind enKind);
// Whether this build has a starter for the kind at all.
bool hasReportThreadStarter(ReportThreadKind enKind);
// Stops the kind when it runs.
void releaseReportThread(ReportThreadKind enKind);
// Whether the alarm-listen server was started since the last clean-up (a
// stop after a stop still finds it started once).
void markAlarmListenStarted();
bool wasAlarmListenStarted();
// Every kind, as the clean-up does.
void releaseAllReportThreads();

// The device handed to the re-subscribe thread, which renews its
// subscription until it leaves.
void addSubScribeDevice(void *lpUserID);
void removeSubScribeDevice(void *lpUserID);
bool hasSubScribeDevice(void *lpUserID);

}  // namespace ns_Velkit
