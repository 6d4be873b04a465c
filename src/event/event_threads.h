// The servers and report threads of this subsystem as the callback exports
// and the clean-up start and end them (the kinds of src/core/report_threads.h).
#pragma once

#include <cstdint>

namespace ns_Velkit {

// true once the kind's singleton runs; its copy in the global context is
// kept. The releases answer 1 as the clean-up expects.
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
bool startPassengerFlowServerV6();
int32_t releasePassengerFlowServerV6();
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

}  // namespace ns_Velkit
