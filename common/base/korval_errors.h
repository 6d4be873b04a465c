// The result codes of the library that callers do not see by name. The codes
// they do see by name are KORVAL_E_* of the public header and are used under
// those names everywhere. Device codes (the Ovra StatusCode, mapped ONVIF
// faults) pass through the exports unchanged and are not named here. Every
// value has one name; the values are what callers compare with and never
// change.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"

namespace ns_Velkit {

constexpr uint32_t kErrFindHandleAbsentShort = 4;  // handle unknown to its device (three families)
constexpr uint32_t kErrUserNotExist = 5;           // the user name is unknown, or its password wrong
constexpr uint32_t kErrBindFailed = 13;            // a listening socket could not be bound
// A caller array or buffer is too small for what the device holds; the
// needed count or size is written back.
constexpr uint32_t kErrBufferTooSmall = 18;
constexpr uint32_t kErrIsVms = 20;       // the peer is a platform, not a device
constexpr uint32_t kErrNoLayout = 112;   // the device class keeps no custom layouts
// What the operation needs is not there or not known: a week plan's day
// count, the inputs of a dynamic password, a key pair, a callback kind.
constexpr uint32_t kErrNotProvided = 113;
// A reply not as expected: no JSON envelope, over its size bound, or a list
// past what one call gathers (src/core/BaseQuery.h).
constexpr uint32_t kErrBadReply = 202;
constexpr uint32_t kErrNoLocalPort = 316;     // no local port free for a stream
constexpr uint32_t kErrSerialNotFound = 1001;
constexpr uint32_t kErrStreamFailed = 2001;   // a stream or its cloud step could not start
constexpr uint32_t kErrSearchFailed = 10806;  // a recording search failed
// A discovery probe that no device answered, or whose answer named no device
// service on the probed host.
constexpr uint32_t kErrProbeNoDevice = 11202;
constexpr uint32_t kErrDeviceOffline = 11600;

// The cloud's steps.
constexpr uint32_t kErrNoLiveID = 20004;
constexpr uint32_t kErrNoRtmpUrl = 20009;
constexpr uint32_t kErrPushStatus = 20010;
constexpr uint32_t kErrPullFailed = 20011;  // a pull that failed or never started
constexpr uint32_t kErrCloudListEnd = 20013;
constexpr uint32_t kErrNatType = 20014;
constexpr uint32_t kErrOrgList = 20027;
constexpr uint32_t kErrShareRecordEnd = 20031;
constexpr uint32_t kErrPopulation = 20032;
constexpr uint32_t kErrAddOrg = 20033;
constexpr uint32_t kErrModifyOrg = 20034;
constexpr uint32_t kErrDeleteOrg = 20035;
constexpr uint32_t kErrAddDevice2Org = 20036;
constexpr uint32_t kErrDevChannels = 20037;
constexpr uint32_t kErrCloudVideoTime = 20038;
constexpr uint32_t kErrCloudVideoM3u8 = 20039;

// A credential that cannot be encrypted for the device: the request is not
// sent, and the caller sees KORVAL_E_CONNECT_FAILED.
constexpr uint32_t kErrNoCipher = 0xFFFF0200u;

// The failure of operations that give no code of their own (-1).
constexpr uint32_t kErrUnspecified = 0xFFFFFFFFu;

}  // namespace ns_Velkit
