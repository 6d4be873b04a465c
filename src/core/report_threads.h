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
// The same as a code: 0 when the kind runs afterwards, else what its start
// failed with: the code its starter noted (noteStartFailure), or
// KORVAL_E_INIT_FAILED.
uint32_t startReportThread(ReportThreadKind enKind);
// Called by a starter that knows why its kind cannot start (13: the address
// and port asked for cannot be bound), on the thread that starts it.
void noteStartFailure(uint32_t udwCode);
bool isReportThreadRunning(ReportThreadKind enKind);
// Whether this build has a starter for the kind at all.
bool hasReportThreadStarter(ReportThreadKind enKind);
// Stops the kind when it runs, holding no lock meanwhile: returns once its
// thread has ended, or at once when asked from that thread (a callback),
// which then ends after the callback has returned. While a stop is under
// way the kind counts as running, and a second stop waits for it.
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

// ---- what the event layer defines for the layers below it
// (src/event/event_threads.cpp)

// The kinds' own starters and stoppers: true once the kind's singleton
// runs; its copy in the global context is kept. The releases answer 1 as the
// clean-up expects.
bool startOvraAlarmServer();
int32_t releaseOvraAlarmServer();
bool startOvraAlarmReport();
int32_t releaseOvraAlarmReport();
bool startOvraAlarmReportNew();
int32_t releaseOvraAlarmReportNew();
bool startResChangeReport();
int32_t releaseResChangeReport();
bool startExceptionReport();
int32_t releaseExceptionReport();
bool startAlarmReport();
int32_t releaseAlarmReport();
bool startAlarmListenServer();
int32_t releaseAlarmListenServer();
bool startAlarmListenReport();
int32_t releaseAlarmListenReport();
bool startPassengerFlowServer();
int32_t releasePassengerFlowServer();
bool startPassengerFlowReport();
int32_t releasePassengerFlowReport();
bool startTmsServer();
int32_t releaseTmsServer();
bool startTmsReport();
int32_t releaseTmsReport();
// The ONVIF notification server and the re-subscribe thread.
bool startEventServer();
int32_t releaseEventServer();
bool startReSubscribe();
int32_t releaseReSubscribe();

// The smart and new-style event report threads, one kind each (the kinds of
// ReportThreadKind of the same names).
#define KV_SMART_EVENT_THREADS(X) \
    X(FGAlarmReport)              \
    X(PersonAlarmReport)          \
    X(StructAlarmReport)          \
    X(ConflagrationAlarmReport)   \
    X(PicAlarmReport)             \
    X(PeopleCountAlarmReport)     \
    X(IACAlarmReport)             \
    X(SmokeAlarmReport)           \
    X(TemperatureDetcReport)      \
    X(FaceAlarmReport)            \
    X(VehicleAlarmReport)         \
    X(ParkEventReport)
#define KV_SMART_EVENT_THREAD_DECL(name) \
    bool start##name();                  \
    int32_t release##name();
KV_SMART_EVENT_THREADS(KV_SMART_EVENT_THREAD_DECL)
#undef KV_SMART_EVENT_THREAD_DECL

// The re-subscribe thread's side of addSubScribeDevice and
// removeSubScribeDevice: the device is handed to it, or taken from it, while
// it runs.
void reSubscribeFollow(void *lpUserID);
void reSubscribeForget(void *lpUserID);

// Queues an exception (the extra block of kExceptionExtraBytes) to the
// exception report thread: 0, or 101 while the thread does not run.
uint32_t queueExceptionReport(void *lpUserID, uint32_t udwType, const uint8_t *pExtra);

// The ports of the library's own push receivers, which subscriptions name to
// the devices.
uint32_t ovraAlarmServerPort();
// Port type 0 the listening port of the ONVIF notification server, 1 the
// port kept for subscriptions; 0 for any other type.
uint32_t notificationServerPort(uint32_t udwPortType);
// Whether the ONVIF notification server listens on IPv6 (on the port of
// type 0) as well as on IPv4.
bool notificationServerServesIPv6();
uint32_t passengerFlowServerPort();
// Whether the passenger-flow server listens on IPv6 as well as on IPv4.
bool passengerFlowServerServesIPv6();

// What an alarm-callback export fails with when it could not subscribe its
// device: KORVAL_E_INIT_FAILED as it is (the library cannot serve the
// consumer address, so the device was not asked), any other code as
// KORVAL_E_ALARM_SUBSCRIBE_FAILED.
inline uint32_t alarmSubscribeFailure(uint32_t udwRet)
{
    return udwRet == KORVAL_E_INIT_FAILED ? udwRet : KORVAL_E_ALARM_SUBSCRIBE_FAILED;
}

}  // namespace ns_Velkit
