// Our own stream-relay layer: sessions that pull an RTSP stream from a device
// and hand it on as the player's frame blocks (platform/player/
// rezuvaze_stream.h).
//
// A session receives RTP over UDP (flag ZOMA_RM_FLAG_UDP: the local port
// given at the start is where the RTP ports begin, and what arrives goes to
// the player's net stream listening on that port; FFmpeg's RTSP client reads
// it) or interleaved in the RTSP connection (what arrives goes to the
// stream's data callback; the relay's own reader takes H.264, H.265, AAC and
// G.711 apart, FFmpeg's client any other kind). Credentials come from the URL
// ("rtsp://user:password@host/...", percent-encoded) or from
// ZOMA_RM_SetPassword; Digest and Basic are answered. FFmpeg's client is
// never given credentials it would not answer with as given: a user name
// with a quote, a backslash, a colon or a control character, or a
// percent-encoded "user:password" of more than 127 bytes. Such a start over
// UDP, or of a stream the relay's own reader does not take, fails with
// ZOMA_RM_ERR_CREDENTIALS before the client is called (a stream the reader
// read and the server refused keeps the reader's code). A stop ends the RTSP
// session with a TEARDOWN (and a talk session's back channel with its own),
// whose answers are waited for 2 s at most.
//
// Conventions: 0 is success, any other answer one of the ZOMA_RM_ERR_* codes;
// ZOMA_RM_SetRsaKey alone answers 1 for success. Data, error and log
// callbacks run on the session's own thread. Once ZOMA_RM_StopStream has
// returned, no callback of that session runs any more. Sessions are numbered
// from 1. A session whose start has not returned yet answers its controls
// and reads with ZOMA_RM_ERR_STATE; a stop meanwhile makes the start fail.
#pragma once

#include <cstdarg>
#include <cstdint>

// Result codes.
enum {
    ZOMA_RM_OK = 0,
    ZOMA_RM_ERR_FAILED = 10101,         // the server's answer or the stream could not be used
    ZOMA_RM_ERR_PARAM = 10100,          // a null pointer or a value out of range
    ZOMA_RM_ERR_NOT_INIT = 10102,
    ZOMA_RM_ERR_NO_SESSION = 10103,     // no session has this number
    ZOMA_RM_ERR_NO_FREE_SESSION = 10104,
    ZOMA_RM_ERR_CONNECT = 10105,        // the server could not be reached
    ZOMA_RM_ERR_AUTH = 10106,           // the server refused the credentials
    ZOMA_RM_ERR_REFUSED = 10107,        // the server refused the request
    ZOMA_RM_ERR_TIMEOUT = 10108,
    ZOMA_RM_ERR_NO_STREAM = 10109,      // the URL names no stream the relay can read
    ZOMA_RM_ERR_NO_MEMORY = 10110,
    ZOMA_RM_ERR_NOT_SUPPORT = 10111,
    ZOMA_RM_ERR_STATE = 10112,          // the session has ended, or is not in a state for the call
    ZOMA_RM_ERR_CREDENTIALS = 10124,    // FFmpeg's client cannot carry the credentials (below); it was not called
};

// Error types of the error callback: what happened to a running stream.
enum {
    ZOMA_RM_EVENT_STREAM_END = 0,      // the server ended the stream
    ZOMA_RM_EVENT_CONNECTION_LOST = 1,
    ZOMA_RM_EVENT_TIMEOUT = 2,         // nothing arrived within the receive time-out
    ZOMA_RM_EVENT_PAYLOAD_CHANGED = 6,
};

// Start flags. A talk session also sets up the server's audio back channel
// (RTP over UDP from usLocalPort), within the same time-outs as the stream's
// open; ZOMA_RM_GetSendSocket hands out its socket, connected to the server,
// and ZOMA_RM_GetSendPayloadType what the server takes on it: a G.711 law and
// the payload number offered for it. A server that offers no back channel,
// or one in neither G.711 law, fails the start with ZOMA_RM_ERR_NOT_SUPPORT.
// A saved session (a download) asks for its speeds as delivery speeds.
enum { ZOMA_RM_FLAG_UDP = 1, ZOMA_RM_FLAG_AUDIO_ONLY = 2, ZOMA_RM_FLAG_SAVE = 4, ZOMA_RM_FLAG_TALK = 8 };
// Start modes.
enum { ZOMA_RM_START_NORMAL = 1, ZOMA_RM_START_FAST = 2 };
// Status types of ZOMA_RM_IsSupport: the answer is 1 or 0.
enum {
    ZOMA_RM_STATUS_PLAYING = 1,   // the stream runs (has not ended or dropped)
    ZOMA_RM_STATUS_SEEKABLE = 2,  // the stream has a length and takes a play-from time
};
// Play speeds, 0 to ZOMA_RM_SPEED_MAX: 9 normal (the server's pace; the
// relay asks for no rate and holds nothing back); 7 to ZOMA_RM_SPEED_MAX
// forwards at 2^(code - 9) times (7 a quarter, 8 half, 10 twice, 13 sixteen
// times, 14 thirty-two times and so on); 0 to 6 backwards at the rates of 7
// to 13. A stream with a length (a recording) asks the server for the rate
// in each PLAY (Scale:, or Speed: for a saved session, which keeps the
// stream as it is and is delivered faster or slower) and reads the rate the
// server answers; whatever the server does, the relay hands the frames on no
// faster than the rate asks, so that a server that ignores it, or sends as
// fast as it can, still plays at the rate asked for, as far as it sends.
// ZOMA_RM_ERR_NOT_SUPPORT for a speed other than normal: a live stream; a
// saved session backwards; a session over UDP; backwards or faster than
// normal over FFmpeg's client (streams the relay's own reader does not
// take), which asks the server for no rate. A code above ZOMA_RM_SPEED_MAX:
// ZOMA_RM_ERR_PARAM.
enum { ZOMA_RM_SPEED_NORMAL = 9, ZOMA_RM_SPEED_MAX = 36 };
// Play-from time that resumes where the stream paused.
constexpr uint32_t kZomaRmResumeTime = 0xFFFFFFFFu;

// Encoding codes of the payload records.
enum {
    ZOMA_RM_ENC_H264 = 1,
    ZOMA_RM_ENC_MJPEG = 3,
    ZOMA_RM_ENC_G711A = 4,
    ZOMA_RM_ENC_G711U = 5,
    ZOMA_RM_ENC_MPEG4 = 6,
    ZOMA_RM_ENC_OTHER = 7,
    ZOMA_RM_ENC_H265 = 8,
    ZOMA_RM_ENC_AAC = 9,
};

extern "C" {

// One stream of the session (12 bytes).
struct ZOMA_RM_PayloadType {
    uint8_t byPayloadType;  // RTP payload type: the static number, or 96 + stream index
    uint8_t abReserved[3];
    uint32_t udwEncoding;   // ZOMA_RM_ENC_*
    uint32_t udwClockRate;
};

typedef void (*ZOMA_RM_DataCallBack)(uint32_t udwSessionNo, const uint8_t *pData, uint32_t udwLen);
typedef void (*ZOMA_RM_ErrorCallBack)(uint32_t udwSessionNo, uint32_t udwErrorType);
typedef void (*ZOMA_RM_LogCallBack)(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFormat,
                                    ...);

// udwMaxSessions sessions at most. pfnData serves streams started without a
// data callback of their own and without ZOMA_RM_FLAG_UDP; pfnData2 is kept
// for the same use.
int32_t ZOMA_RM_Init(uint32_t udwMaxSessions, ZOMA_RM_ErrorCallBack pfnError, ZOMA_RM_DataCallBack pfnData,
                     ZOMA_RM_DataCallBack pfnData2, ZOMA_RM_LogCallBack pfnLog);
int32_t ZOMA_RM_Cleanup();  // stops every session
int32_t ZOMA_RM_SetLog(int32_t dwLevel);  // 1 most severe ... 5 debug

// A number no running session has; ZOMA_RM_StartStreamV2 takes it.
int32_t ZOMA_RM_GetSpareSessionNo(uint32_t *pudwSessionNo);
// The server's address and RTSP port of a running session.
int32_t ZOMA_RM_GetPortWithIP(uint32_t udwSessionNo, uint16_t *pusPort, uint16_t *pusReserved, char szAddr[64]);

// Connects, sets the stream up and starts it; returns once it plays or failed.
//  udwSessionNo   a spare number, or 0xFFFFFFFF: the relay picks one;
//                 the number used is written to *pudwSessionNo
//  udwFlags       ZOMA_RM_FLAG_UDP or 0
//  usLocalPort    first local RTP port (UDP, and the back channel's port);
//                 usLocalPort2 is not used
//  udwSpeed       a play speed (above)
//  udwBegin       clock time (seconds) at which the stream's range begins, or
//                 0; times handed to the play calls count from it
//  pfnData        where the blocks of a stream without ZOMA_RM_FLAG_UDP go
//  udwStartMode   ZOMA_RM_START_FAST delivers from the first frame; the normal
//                 start holds video back until its first key frame
//  szSessionId    receives the relay's text naming the session (64 bytes)
int32_t ZOMA_RM_StartStreamV2(uint32_t udwSessionNo, const char *pszUrl, uint32_t udwFlags, const char *pszReserved,
                              uint16_t usLocalPort, uint16_t usLocalPort2, uint32_t udwReserved1, uint32_t udwSpeed,
                              uint32_t udwBegin, uint32_t udwEnd, uint32_t udwReserved2, ZOMA_RM_DataCallBack pfnData,
                              uint32_t udwStartMode, uint32_t *pudwSessionNo, char szSessionId[64]);
int32_t ZOMA_RM_StopStream(uint32_t udwSessionNo);
// Stops the sessions together: their TEARDOWNs go out at once and are waited
// for under one deadline, so that the stops end as soon as one stop would
// (ZOMA_RM_Cleanup stops every session so). ZOMA_RM_ERR_NO_SESSION when a
// number names no session; the others are stopped all the same.
int32_t ZOMA_RM_StopStreams(const uint32_t *pudwSessionNos, uint32_t udwCount);

// The session's streams: *pudwCount holds the room on entry and the number
// written on return.
int32_t ZOMA_RM_GetPayloadType(uint32_t udwSessionNo, uint32_t *pudwCount, ZOMA_RM_PayloadType *pTypes);
// abInfo[0] sample-rate code (0 8000, 1 16000, 2 32000, 3 44100, 4 48000,
// 5 11025, 6 22050, 255 other), abInfo[1] channels, abInfo[2] bits per
// sample, abInfo[3] 0. All zero for a stream without audio.
int32_t ZOMA_RM_GetAudioInfo(uint32_t udwSessionNo, uint8_t abInfo[4]);
// The password of the session's next connection, and of a start that has
// not happened yet for a spare number.
int32_t ZOMA_RM_SetPassword(uint32_t udwSessionNo, const char *pszPassword);

// RTSP PAUSE; PLAY at a speed, optionally from a time (seconds counted as
// udwBegin says, or kZomaRmResumeTime to go on where it paused). A PLAY at
// another speed than the session's goes on from where it is.
int32_t ZOMA_RM_PauseStream(uint32_t udwSessionNo);
int32_t ZOMA_RM_PlayStream(uint32_t udwSessionNo, uint32_t udwSpeed);
int32_t ZOMA_RM_PlayStreamWithTime(uint32_t udwSessionNo, uint32_t udwSpeed, uint32_t udwTime);
int32_t ZOMA_RM_SetPlayTime(uint32_t udwSessionNo, uint32_t udwTime);

// Single frames: flag 1 plays the next video frame and pauses again (each
// call one more), flag 0 plays on. WithTime: PLAY from a time (counted as
// for the play calls), one video frame, PAUSE; recordings only.
int32_t ZOMA_RM_SetStreamOneframe(uint32_t udwSessionNo, uint32_t udwFlag);
int32_t ZOMA_RM_SetStreamOneframeWithTime(uint32_t udwSessionNo, uint32_t udwTime);

// adwRequest[0] a ZOMA_RM_STATUS_* type; the answer goes to adwRequest[1].
int32_t ZOMA_RM_IsSupport(uint32_t udwSessionNo, uint32_t adwRequest[2]);
// The stream key (1188 bytes) for encrypted streams, 1 when taken. This
// relay reads no encrypted streams: it takes none and answers 0.
int32_t ZOMA_RM_SetRsaKey(const void *pKey);
int32_t ZOMA_RM_GetSendSocket(uint32_t udwSessionNo, uint32_t *pudwSocket);
// What the talk session's back channel takes: the payload number, the
// encoding (ZOMA_RM_ENC_G711A wherever the server offers A-law, else
// ZOMA_RM_ENC_G711U) and the clock rate (8000).
int32_t ZOMA_RM_GetSendPayloadType(uint32_t udwSessionNo, ZOMA_RM_PayloadType *pType);

}  // extern "C"
