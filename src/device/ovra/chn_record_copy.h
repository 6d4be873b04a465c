// Copies of the hub's channel records into the records device classes hand
// out, shared by every class that answers the channel lists from the hub.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/core/device_records.h"
#include "src/ovra/system/unfiled_chn_records.h"

namespace ns_Velkit {

// Status and everything after the first four words of a detail entry
// (texts cut to their fields); the extension block only when both records
// carry one. ID, PTZ support and stream count are the caller's to choose.
void copyChlDetailTail(const OvraChlDetailRecord &stRec, OvraVideoChlInfoEx &stOut);
// The hub's channel detail list into the caller's array of *pdwCount long
// records: 130 with the list's length written back when it does not fit;
// the count becomes the list's length and the hub learns it.
uint32_t queryHubChlListEx(COvraManager &hub, int32_t *pdwCount, OvraVideoChlInfoEx *pstList);
// The channel device's basic data: ID word 0, then its five texts.
void toDevChlBasicInfo(const ChlDeviceInfo &stDevice, DevChlBasicInfo &stOut);

}  // namespace ns_Velkit
