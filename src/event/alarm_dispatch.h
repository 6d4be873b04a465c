// The dispatchers between the Ovra receivers and the report threads: they
// find the device that sent a message, read the callback stored in it,
// parse the message into the record of its kind and queue the record where
// its report thread delivers it. None calls the application itself.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"

namespace ns_Velkit {

// General handlers of the Ovra alarm server and the long connection:
// sender's dotted address, port to match (0: any), received text.
void AlarmMsgCallBack_PF_OVRA_V2(const char *pszIP, uint32_t udwPort, const char *pszBuf);
void AlarmMsgCallBack_PF_OVRA_V30(const char *pszIP, uint32_t udwPort, const char *pszBuf);
void AlarmMsgCallBack_PF_OVRA_V40(const char *pszIP, uint32_t udwPort, const char *pszBuf);

// Handlers of one kind, called with a device the caller holds a reference on.
void HandleOVRAEvent(CVudAdaice *pDevice, const char *pszBuf);
void HandleOvraResChangeEvent(CVudAdaice *pDevice, const char *pszBuf);
// Face snapshots, vehicle and parking events go to the one callback of
// their kind; person events and gate passages to the device's own.
void HandleFaceAlarmEvent(CVudAdaice *pDevice, const char *pszBuf);
void HandleVehicleEvent(CVudAdaice *pDevice, const char *pszBuf);
void HandlePersonEvent(CVudAdaice *pDevice, const char *pszBuf);
void HandlePersonVerifyEvent(CVudAdaice *pDevice, const char *pszBuf);
void HandleEntrExitVehSnapshotAlarm(CVudAdaice *pDevice, const char *pszBuf);

// The V30 form of a V2 alarm record (the record's object list is not
// carried over).
void convertToAlarmInfoV30(const OvraAlarmInfo &stIn, AlarmInfoV30 &stOut);

}  // namespace ns_Velkit
