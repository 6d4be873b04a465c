// The bridge to the player, stream-relay and RTMP layers: their one-time
// set-up and clean-up, the SDK log level pushed down to them, their log
// messages pulled up into the SDK log, the data callbacks that feed a
// session's player port, the player's exception callback, and the tables
// that turn their result codes into SDK codes.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "platform/player/rezuvaze.h"

namespace ns_Velkit {

// (initMediaLibs, cleanupMediaLibs and setMediaLogLevel are declared with the
// other layers in src/core/sdk_services.h.)

uint32_t mapPlayerError(uint32_t udwPlayerCode);
uint32_t mapRelayError(uint32_t udwRelayCode);  // relay and RTMP share one table

int32_t mapPlayerLogLevelToSdk(int32_t dwLevel);
int32_t mapRelayLogLevelToSdk(int32_t dwLevel);
int32_t mapRtmpLogLevelToSdk(int32_t dwLevel);
int32_t mapSdkLogLevelToPlayer(int32_t dwLevel);
int32_t mapSdkLogLevelToRelay(int32_t dwLevel);
int32_t mapSdkLogLevelToRtmp(int32_t dwLevel);

// Input blocks every new stream lets its player port hold (2000 unless set).
uint32_t getPacketBufferNum();
void setPacketBufferNum(uint32_t udwBlocks);

// Whether initMediaLibs ran and cleanupMediaLibs has not since.
bool mediaLibsInitialised();

// The local media port counter: the next even port from 20002 up to 39998,
// then 20000 again.
uint16_t allocLocalPort();
// Tries up to three ports of the counter on pszAddr (any address when null
// or empty): 0 when one could be bound (*pusPort holds it), -1 otherwise
// (*pusPort holds the last one tried).
int32_t probeUdpPort(const char *pszAddr, uint16_t *pusPort);

// Hands one block of a relay (or RTMP) session's data to the player port of
// the session that plays it; dropped when no session plays it any more.
void feedRelayDataToPlayer(uint32_t udwSessionNo, const uint8_t *pData, uint32_t udwLen);
void feedRtmpDataToPlayer(uint32_t udwHandle, const uint8_t *pData, uint32_t udwLen);

// ---- the callbacks the layers call
void RM_LogCallBack(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFormat, ...)
    __attribute__((format(printf, 4, 5)));
void RTMP_LogCallBack(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFormat, ...)
    __attribute__((format(printf, 4, 5)));
void PLAYER_LogCallBack(int32_t dwLevel, uint32_t udwPort, uint32_t udwReserved, const char *pszFile, int32_t dwLine,
                        const char *pszMessage);
void RM_StreamDataCallBack(uint32_t udwSessionNo, const uint8_t *pData, uint32_t udwLen);
void RTMP_StreamDataCallBack(uint32_t udwHandle, const uint8_t *pData, uint32_t udwLen);
void PLAYER_ExceptionCallBack(uint32_t udwValue, const REZuvaze_ExceptionInfo *pInfo);

// What the player's exception callback hands on (400 bytes).
struct PlayerReportRecord {
    uint32_t udwValue;
    uint64_t ullReserved;
    char szText[384];  // at most 255 characters, zero-filled to the end
};
static_assert(sizeof(PlayerReportRecord) == 400, "player report record");

// Reports of a running stream's trouble.
void RM_ErrorReportCallBack(uint32_t udwSessionNo, uint32_t udwErrorType);
void RTMP_ErrorReportCallBack_EX(uint32_t udwHandle, uint32_t udwErrorType);
void Player_ErrorReportCallBack(uint32_t udwPort, uint32_t udwErrorType, uint32_t udwReserved,
                                const PlayerReportRecord *pRecord);

}  // namespace ns_Velkit
