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

}  // namespace ns_Velkit
