// Our own RTMP layer: sessions that pull an RTMP stream with FFmpeg's RTMP
// client and hand it on, as the FLV byte stream it arrives in, to a data
// callback (the player's input stream reads FLV). The client reaches the
// server through the layer's bounded reader (rtmp_relay.h), which ends a
// session whose server sends past the bounds of rtmp_guard.h.
//
// Conventions: 0 is success, any other answer one of the RIVARU_ERR_* codes.
// Data, error and log callbacks run on the session's own thread; once
// RIVaru_StopStream has returned, none of that session runs any more.
// Session handles count from 1.
#pragma once

#include <cstdarg>
#include <cstdint>

enum {
    RIVARU_OK = 0,
    RIVARU_ERR_PARAM = 10100,
    RIVARU_ERR_FAILED = 10101,
    RIVARU_ERR_NOT_INIT = 10102,
    RIVARU_ERR_NO_SESSION = 10103,
    RIVARU_ERR_NO_FREE_SESSION = 10104,
    RIVARU_ERR_CONNECT = 10105,
    RIVARU_ERR_REFUSED = 10107,   // the server refused the stream
    RIVARU_ERR_TIMEOUT = 10108,
    RIVARU_ERR_NO_MEMORY = 10110,
    RIVARU_ERR_STATE = 10112,
};

// Error types of the error callback.
enum {
    RIVARU_EVENT_STREAM_END = 0,
    RIVARU_EVENT_CONNECTION_LOST = 1,
    RIVARU_EVENT_TIMEOUT = 2,
};

extern "C" {

typedef void (*RIVaru_DataCallBack)(uint32_t udwHandle, const uint8_t *pData, uint32_t udwLen);
typedef void (*RIVaru_ErrorCallBack)(uint32_t udwHandle, uint32_t udwErrorType);
typedef void (*RIVaru_LogCallBack)(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFormat, ...);

// pfnError and pfnData serve the streams started without callbacks of their own.
int32_t RIVaru_Init(uint32_t udwMaxSessions, RIVaru_ErrorCallBack pfnError, RIVaru_DataCallBack pfnData,
                    RIVaru_LogCallBack pfnLog);
int32_t RIVaru_Cleanup();  // stops every session
int32_t RIVaru_SetLog(int32_t dwLevel);  // 1 most severe ... 5 debug

// Connects, plays pszUrl (rtmp:// only, else RIVARU_ERR_PARAM) and returns
// once the server plays it (or refused; RIVARU_ERR_NO_MEMORY past the bounds);
// the session's handle is written to *pudwHandle (an atomic store, before
// the first block reaches the data callback). The reserved words are
// not read; udwBegin and udwEnd are not used by a live pull.
int32_t RIVaru_StartStream(const char *pszUrl, uint32_t udwReserved0, const char *pszReserved, uint32_t udwReserved1,
                           uint32_t udwReserved2, uint32_t udwBegin, uint32_t udwEnd, RIVaru_ErrorCallBack pfnError,
                           RIVaru_DataCallBack pfnData, uint32_t udwReserved3, uint32_t udwReserved4,
                           uint32_t *pudwHandle, uint32_t udwReserved5);
int32_t RIVaru_StopStream(uint32_t udwHandle);

}  // extern "C"
