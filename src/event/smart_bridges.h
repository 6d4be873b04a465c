// The smart alarm bridges: the handlers the Ovra alarm server calls for the
// intelligent-analysis paths. Each finds the sending device, parses the
// message into its kind's record and queues it, with the callback stored in
// that device, on the kind's report thread. And what the smart callback
// setters do once they have found the device.
#pragma once

#include <cstdint>

#include "src/core/VudAdaice.h"

namespace ns_Velkit {

// Sender's dotted address, port to match (0: any), received text.
void AlarmMsgCallBack_PF_OVRA_FG(const char *pszIP, uint32_t udwPort, const char *pszBuf);
void AlarmMsgCallBack_PF_OVRA_PERSON(const char *pszIP, uint32_t udwPort, const char *pszBuf);
void AlarmMsgCallBack_PF_OVRA_STRUCT(const char *pszIP, uint32_t udwPort, const char *pszBuf);
void AlarmMsgCallBack_PF_OVRA_PIC(const char *pszIP, uint32_t udwPort, const char *pszBuf);
void AlarmMsgCallBack_PF_OVRA_IAC(const char *pszIP, uint32_t udwPort, const char *pszBuf);
void AlarmMsgCallBack_PF_OVRA_SMOKE(const char *pszIP, uint32_t udwPort, const char *pszBuf);
void AlarmMsgCallBack_PF_OVRA_TEMPERATURE(const char *pszIP, uint32_t udwPort, const char *pszBuf);
void Conflagration_AlarmMsgCallBack_PF(const char *pszIP, uint32_t udwPort, const char *pszBuf);
// Ignores the first fire form, whose path contains this form's.
void Conflagration_AlarmMsgCallBack_PF_V30(const char *pszIP, uint32_t udwPort, const char *pszBuf);
// The path picks the record's part and its parser.
void PeopleCount_AlarmMessCallBack_PF(const char *pszIP, uint32_t udwPort, const char *pszBuf);

enum class SmartAlarmKind : uint32_t {
    FG,
    Person,
    Struct,
    Conflagration,
    ConflagrationV30,
    Pic,
    PeopleCount,
    IAC,
    Smoke,
    Temperature
};

// Installs the kind's bridge in the Ovra alarm server, starts the server and
// the kind's report thread (for person, fire and people counting also the
// re-subscribe thread) and stores the pair in the device; a null callback
// turns the kind off for the device. 0; when a thread does not start its
// text is logged and the answer is 207 for the FG report thread, -1 for the
// others (the setters leave the last error then).
uint32_t setSmartAlarmCallBack(CVudAdaice &device, SmartAlarmKind enKind, KvCallback pfnCallBack, void *pUserData);

enum class ProcessWideKind : uint32_t { FaceAlarm, VehicleAlarm, ParkEvent };

// Starts the kind's report thread and stores the pair there, for every
// device: 0, or -1 after the thread's text.
uint32_t setProcessWideCallBack(ProcessWideKind enKind, KvCallback pfnCallBack, void *pUserData);
// Only the kind's report thread: false after its text.
bool startProcessWideThread(ProcessWideKind enKind);

}  // namespace ns_Velkit
