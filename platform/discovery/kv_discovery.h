// Our own discovery layer: finds devices on the addresses a caller names and
// asks one of them to change its network settings.
//
// Search: a WS-Discovery Probe (SOAP over UDP) goes unicast to every address
// of the range, nowhere else, each with a MessageID of its own. An address is
// reported once, from the first ProbeMatch that comes from it and relates to
// the probe sent there; the result callback runs on the layer's own thread. A
// host cannot answer for another address: it never saw that probe's ID.
//
// Address change: a two-step exchange with the device at its current
// address. The device first hands out a nonce; the change then carries the
// user name, a random client nonce of ours and
// SHA-256(user ":" nonce ":" cnonce ":" password) in hex, so the password
// itself never travels and a nonce the device picked cannot make the proof
// one that was computed in advance.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"

namespace ns_Velkit {

// Results of the layer: 0 success, else one of these.
constexpr uint32_t kDiscoveryFail = 257;       // bad argument, not initialised, socket failure
constexpr uint32_t kDiscoveryAuthFail = 261;   // the device refused the credentials
constexpr uint32_t kDiscoveryNoAnswer = 262;   // the device did not answer in time

constexpr uint16_t kDiscoveryPort = 3702;
// The most addresses one search probes, and so the most devices it reports.
constexpr uint32_t kDiscoveryMaxAddresses = 2049;
constexpr uint32_t kDiscoveryModifyRecordSize = 960;  // fifteen 64-byte slots
constexpr uint32_t kDiscoverySlotSize = 64;

// Level, file, line, function, message.
using DiscoveryLogFn = uint32_t (*)(int32_t, const char *, int32_t, const char *, const char *);

uint32_t DiscoveryInit();
// Ends the searches under way and waits for them; from inside a result
// callback, for all but the caller's own, which ends once it has returned.
uint32_t DiscoveryCleanup();
// Waits until every search under way has run its course (from inside a
// result callback, but the caller's own).
void DiscoveryWaitSearches();
// Addresses in host byte order, both inclusive, at most
// kDiscoveryMaxAddresses of them; 0 is never probed.
uint32_t DiscoverySearch(uint32_t udwBeginIP, uint32_t udwEndIP);
uint32_t DiscoverySetResultCallBack(KORVAL_DISCOVERY_CALLBACK cbResult, LPVOID lpUserData);
uint32_t DiscoverySetLogCallBack(DiscoveryLogFn fnLog);
// Slots: 0 device endpoint, 1 current address, 2 new address, 3 netmask,
// 4 gateway, 5 user name, 6 password (each up to 64 bytes, terminated or not).
uint32_t DiscoveryModifyDevAddr(const char *pszRecord);
uint32_t DiscoveryDumpMemRecords();

// Where probes and changes are sent (3702 unless changed); set before a
// search, for peers that listen elsewhere.
void DiscoverySetPort(uint16_t usPort);
// The local port and address the layer's sockets bind to from the next
// search or address change on (0 and "" unless changed: any port, every
// local address). A dotted IPv4 address or ""; kDiscoveryFail for another
// text, which changes nothing.
void DiscoverySetListenPort(uint16_t usPort);
uint32_t DiscoverySetListenAddr(const char *pszAddr);
// How long a search waits for answers after its last probe, and an address
// change for each answer (3000 ms unless changed).
void DiscoverySetWaitMs(uint32_t udwMs);

}  // namespace ns_Velkit
