/* KorvalSDK: Live view and media callbacks, capture, pictures and the serial transparent channel. Included by
 * KorvalSDK.h; do not include directly. */
#ifndef KORVAL_MEDIA_H
#define KORVAL_MEDIA_H

KORVAL_EXTERN_C_BEGIN

/* ---- serial transparent channel ------------------------------------------------------------------------ */

/* One end of a transparent channel (584 bytes). */
typedef struct SerialTransAddr {
    UINT32 udwAddrType; /* 0 IPv4, 1 IPv6 */
    CHAR szIPAddr[64];
    UINT32 udwPort;
    BYTE byRes[512];
} SerialTransAddr;

/* The transparent channel of one serial port of a device (2,208 bytes). */
typedef struct SerialTransInfo {
    UINT32 udwChannelID;
    UINT32 udwEnabled;          /* 1 on, 0 off */
    UINT32 udwSerialID;         /* the serial port */
    UINT32 udwTransMode;
    SerialTransAddr stLocalAddr; /* the library's end */
    SerialTransAddr stPeerAddr;  /* the device's end */
    BYTE byRes[1024];
} SerialTransInfo;

/* The transparent channels of a device: the number of entries and the caller's array. Reading fills at most one
 * entry. */
typedef struct SerialTransList {
    UINT32 udwNum;
    SerialTransInfo *pstSerialTransList;
} SerialTransList;

/* Bytes for a serial port of the device. */
typedef struct SerialDataTransInfo {
    UINT32 udwChannelID;
    UINT32 udwDataLen;
    CHAR *pszData;
} SerialDataTransInfo;

/* Smallest in-buffer of KORVAL_SerialStart; its second 32-bit word names the serial port. */
#define KORVAL_SERIAL_START_INBUF_SIZE 520

/* Data from the device's serial port: the device's user handle, the tag of the last KORVAL_SerialSend on the channel
 * (-1 before the first), the bytes and their count. Called on the library's receive thread, which must not be made
 * to wait on KORVAL_SerialStart, KORVAL_SerialSend or KORVAL_SerialStop: do not call them from here. */
typedef VOID(KORVAL_STDCALL *KORVAL_SERIAL_DATA_CALLBACK)(LPVOID lpUserID, INT32 dwSendTag, CHAR *pRecvBuf,
                                                          INT64 lRecvLen, LPVOID lpUserData);

/* Opens the transparent channel of the serial port named by lpInBuffer; answers the serial handle. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_SerialStart(LPVOID lpUserID, LPVOID lpInBuffer, UINT64 udwInBufferSize,
                                                    KORVAL_SERIAL_DATA_CALLBACK cbSerialDataCallBack,
                                                    LPVOID lpUserData);
/* Sends the bytes to the device's end of the channel as one datagram. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SerialSend(LPVOID lpSerialHandle, UINT32 udwSendTag, const CHAR *pSendBuf,
                                                 UINT64 udwBufSize);
/* Closes the channel and switches it off on the device. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SerialStop(LPVOID lpSerialHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSerialDataTrans(LPVOID lpUserID, SerialDataTransInfo *pstSerialDataTransInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSerialTrans(LPVOID lpUserID, SerialTransList *pstDeviceSerialTransInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSerialTrans(LPVOID lpUserID, SerialTransList *pstSerialTrans);

/* ---- capture and pictures ------------------------------------------------------------------------------- */

/* One alarm pulled from a device: its type and, for recorders, its channel. */
typedef struct PullAlarmInfo {
    UINT32 udwAlarmType;
    UINT32 udwChannelID;
} PullAlarmInfo;

/* Alarms waiting at the device's pull point, at most dwWaitTime seconds: *pdwListCnt is the capacity of
 * pstAlarmList on input and the number filled on output. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PullAlarm(LPVOID lpUserID, INT32 dwWaitTime, UINT32 *pdwListCnt,
                                                PullAlarmInfo *pstAlarmList);
/* A picture of the stream into pszFileName with ".jpg" appended; missing directories are created. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_CaptureNoPreview(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwStreamType,
                                                       const CHAR *pszFileName, UINT32 udwCaptureMode);
/* A picture of the stream into the caller's buffer; *pdwPicRealSize receives its size. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_CaptureNoPreviewV2(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwStreamType,
                                                         UINT32 udwCaptureMode, UINT32 dwBufSize, CHAR *pszPicBuffer,
                                                         UINT32 *pdwPicRealSize);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_MakeKeyFrame(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwStreamType);
/* The picture the device keeps under the path pszURL, decoded into pszdata (at most udwBufSize bytes). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSystemPicture(LPVOID lpUserID, const CHAR *pszURL, UINT32 udwBufSize,
                                                       CHAR *pszdata);
/* As KORVAL_GetSystemPicture; dwChannelID -1 asks the device itself, another channel the device feeding it. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSystemPicture_V30(LPVOID lpUserID, INT32 dwChannelID, const CHAR *pszURL,
                                                           UINT32 udwBufSize, CHAR *pszdata);

/* ---- live view and media callbacks --------------------------------------------------------------------- */

/* Which stream callbacks KORVAL_RealPlay_V30 installs on the new play handle (20 bytes). */
typedef struct StreamDataCBInfo {
    UINT32 bDisplay;                            /* 1: the window is drawn as well; 0: only the callbacks */
    UINT32 dwCBType;                            /* 1 parse, 2 decode, 3 decode V30 (video only) */
    VOID(KORVAL_STDCALL *cbVideoCallBack)(VOID); /* of the type dwCBType names, or NULL */
    VOID(KORVAL_STDCALL *cbAudioCallBack)(VOID); /* parse (1) or decode (2) audio, or NULL */
    LPVOID lpUserData;
} StreamDataCBInfo;

/* The records below are the library's copies, valid only during the callback. */

/* One video frame before decoding (40 bytes). */
typedef struct ParseVideoData {
    const UCHAR *pBuffer;
    UINT32 udwBufSize;
    UINT32 udwFrameType;  /* 1 key frame */
    UINT32 udwEncodeType; /* 0 H.264 (and MPEG-4), 1 MJPEG, 2 H.265 */
    UINT32 udwWidth;      /* 0 until a picture was decoded */
    UINT32 udwHeight;
    UINT32 udwFrameRate;
    UINT32 udwTimeStamp;  /* milliseconds */
    UINT32 udwFrameNum;
    UINT32 udwReserved;
} ParseVideoData;

/* One decoded picture, planar YUV 4:2:0 (56 bytes). */
typedef struct DecodeVideoData {
    const UCHAR *pY;
    const UCHAR *pU;
    const UCHAR *pV;
    UINT32 udwStrideY;
    UINT32 udwStrideU;
    UINT32 udwStrideV;
    UINT32 udwWidth;
    UINT32 udwHeight;
    UINT32 udwPixelFormat; /* 0 YUV 4:2:0 */
    UINT32 udwTimeStamp;   /* milliseconds, low 32 bits */
    UINT32 audwReserved[2];
    UINT32 udwFrameNum;
    UINT32 udwFrameRate;
} DecodeVideoData;

/* One decoded picture with the player's frame details (328 bytes). */
typedef struct DecodeVideoDataV30 {
    const UCHAR *pY;
    const UCHAR *pU;
    const UCHAR *pV;
    UINT32 udwStrideY;
    UINT32 udwStrideU;
    UINT32 udwStrideV;
    UINT32 udwWidth;
    UINT32 udwHeight;
    UINT32 udwPixelFormat;
    UINT32 udwTimeStamp;
    UINT32 udwReserved0;
    UINT32 udwEncodeType;    /* the player's numbering: 0 H.264, 2 MJPEG, 3 MPEG-4, 4 H.265 */
    UINT32 udwFrameNum;
    UINT32 udwFrameRate;
    UINT32 udwTimeStampHigh; /* high 32 bits of the milliseconds */
    UINT32 udwKeyFrame;
    UINT32 audwReserved1[2];
    UINT32 audwReserved2[64];
} DecodeVideoDataV30;

/* One audio frame before decoding (32 bytes). */
typedef struct ParseAudioData {
    const UCHAR *pBuffer;
    UINT32 udwBufSize;
    UINT32 udwEncodeType; /* 2 G.711 A-law, 3 G.711 mu-law, 4 AAC */
    UINT32 udwSampleRate;
    UINT32 udwChannels;
    UINT32 udwTimeStamp;  /* milliseconds */
    UINT32 audwReserved[2];
} ParseAudioData;

/* One decoded audio block: signed 16-bit samples, channels interleaved (12 bytes). */
typedef struct DecodeAudioData {
    const UCHAR *pBuffer;
    UINT32 udwBufSize;
    UINT32 udwSampleRate;
} DecodeAudioData;

/* One block of the voice a talk session receives (12 bytes). */
typedef struct ParseVoiceData {
    const UCHAR *pBuffer;
    UINT32 udwBufSize;
    UINT32 udwEncodeType;
} ParseVoiceData;

/* Media callbacks: called on the player's threads with the play handle; a slow callback delays that stream. */
typedef VOID(KORVAL_STDCALL *KORVAL_PlayDataCallBack_PF)(LPVOID lpPlayHandle, UINT32 udwDataType, const UCHAR *pBuffer,
                                                         UINT32 udwBufSize, LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_ParseVideoDataCallBack_PF)(LPVOID lpPlayHandle, ParseVideoData *pstData,
                                                               LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_DecodeVideoDataCallBack_PF)(LPVOID lpPlayHandle, DecodeVideoData *pstData,
                                                                LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_DecodeVideoDataCallBack_V30_PF)(LPVOID lpPlayHandle, DecodeVideoDataV30 *pstData,
                                                                    LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_ParseAudioDataCallBack_PF)(LPVOID lpPlayHandle, ParseAudioData *pstData,
                                                               LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_DecodeAudioDataCallBack_PF)(LPVOID lpPlayHandle, DecodeAudioData *pstData,
                                                                LPVOID lpUserData);
/* udwTimeStamp: milliseconds of the picture the player draws. */
typedef VOID(KORVAL_STDCALL *KORVAL_DisplayCallBack_PF)(LPVOID lpPlayHandle, UINT32 udwTimeStamp, LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_ParseVoiceDataCallBack_PF)(LPVOID lpPlayHandle, ParseVoiceData *pstData,
                                                               LPVOID lpUserData, UINT32 udwReserved);
/* The player's analysis data, passed on as the player gives it. */
typedef VOID(KORVAL_STDCALL *KORVAL_IVADataCallBack_PF)(LPVOID lpPlayHandle, UINT32 udwParam1, UINT32 udwParam2,
                                                        UINT32 udwParam3, UINT32 udwParam4, UINT32 udwParam5,
                                                        UINT32 udwParam6, LPVOID lpUserData, UINT32 udwReserved);

/* Live view of a channel: the stream the device names (or, for a device reached through the cloud, the cloud's
 * RTMP stream) pulled over pstPreviewInfo->dwLinkMode. Answers the play handle, or NULL with the last error. A
 * cloud stream writes 4 into dwFluency; a device address containing "straight" writes 0 into dwLinkMode.
 * Every play export with a play window (an X11 window of the display DISPLAY names, by its ID) draws each picture
 * into it at the window's current size and leaves the window to its owner when the session ends; with a window
 * that is not one of that display the play fails with 1013, without a display that can be opened with 1012.
 * A stream that FFmpeg's RTSP client opens (over UDP, and Motion JPEG and the other streams the relay hands on),
 * live or played back, downloaded or talked to, fails with KORVAL_E_STREAM_CREDENTIALS (2066) before that client is
 * called where the credentials are ones it cannot carry: a user name with ", \, : or a control character, or a
 * percent-encoded "user:password" of more than 127 bytes. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_RealPlay(LPVOID lpUserID, PreviewInfo *pstPreviewInfo,
                                                 KORVAL_PlayDataCallBack_PF cbPlayDataCallBack, LPVOID lpUserData);
/* As KORVAL_RealPlay, with the stream callbacks of lpStreamDataCB in place of the data callback. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_RealPlay_V30(LPVOID lpUserID, PreviewInfo *pstPreviewInfo,
                                                     const StreamDataCBInfo *lpStreamDataCB);
/* Live view of the caller's RTSP address, with the session's user name and password put in. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_RealPlayByUrl(LPVOID lpUserID, const CHAR *pszUrl, PreviewInfo *pstPreviewInfo,
                                                      KORVAL_PlayDataCallBack_PF cbPlayDataCallBack,
                                                      LPVOID lpUserData);
/* As KORVAL_RealPlayByUrl, asking the stream to start at once; a cloud device plays its cloud stream. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FastRealPlayByUrl(LPVOID lpUserID, const CHAR *pszUrl,
                                                          PreviewInfo *pstPreviewInfo,
                                                          KORVAL_PlayDataCallBack_PF cbPlayDataCallBack,
                                                          LPVOID lpUserData);
/* As KORVAL_FastRealPlayByUrl with the user name and password KORVAL_GetStreamUrl_V30 gave (NULL counts as
 * empty: the session's own are used then). */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FastRealPlayByUrl_V30(LPVOID lpUserID, const CHAR *pszUrl,
                                                              const CHAR *pszUserName, const CHAR *pszPassword,
                                                              PreviewInfo *pstPreviewInfo,
                                                              KORVAL_PlayDataCallBack_PF cbPlayDataCallBack,
                                                              LPVOID lpUserData);
/* Plays a cloud RTMP address without a device session. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_GetCloudLiveByUrl(const CHAR *pszUrl,
                                                          KORVAL_PlayDataCallBack_PF cbPlayDataCallBack,
                                                          LPVOID lpUserData);
/* Ends a live view; no callback of the handle runs once it has returned. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopRealPlay(LPVOID lpPlayHandle);

/* The callbacks of a play handle: a NULL function removes that callback. dwFlag 1 keeps drawing into the window,
 * 0 leaves only the callbacks. The two decode-video callbacks share one user-data word, and removing either stops
 * both until one is installed again. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayDataCallBack(LPVOID lpPlayHandle,
                                                          KORVAL_PlayDataCallBack_PF cbPlayDataCallBack,
                                                          UINT32 dwFlag, LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayParseCB(LPVOID lpPlayHandle,
                                                     KORVAL_ParseVideoDataCallBack_PF cbPlayParseCallBack,
                                                     UINT32 dwFlag, LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayDecodeVideoCB(LPVOID lpPlayHandle,
                                                           KORVAL_DecodeVideoDataCallBack_PF cbDecodeVideoCallBack,
                                                           UINT32 dwFlag, LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayDecodeVideoCB_V30(
    LPVOID lpPlayHandle, KORVAL_DecodeVideoDataCallBack_V30_PF cbDecodeVideoV30CallBack, UINT32 dwFlag,
    LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayParseAudioCB(LPVOID lpPlayHandle,
                                                          KORVAL_ParseAudioDataCallBack_PF cbParseAudioCallBack,
                                                          UINT32 dwFlag, LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayDecodeAudioCB(LPVOID lpPlayHandle,
                                                           KORVAL_DecodeAudioDataCallBack_PF cbPlayDecodeAudioCallBack,
                                                           UINT32 dwFlag, LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayDisplayCB(LPVOID lpPlayHandle,
                                                       KORVAL_DisplayCallBack_PF cbPlayDisplayCallBack,
                                                       LPVOID lpUserData);
/* The player has no analysis data and no video callback modes: these two answer 1007 (not supported). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayIvaDataCB(LPVOID lpPlayHandle, KORVAL_IVADataCallBack_PF pfnIVADataCBFun,
                                                       LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetVideoCallBackMode(LPVOID lpPlayHandle, UINT32 dwMode);

/* ---- playback, play control, downloads */

/* The name-based playback and download request. szName: the recording's name, zero-terminated; after its first
 * character it may carry the channel number in decimal. */
typedef struct PlayBackNameInfo {
    CHAR szName[256];
    UINT32 dwReserved1;
    UINT32 dwReserved2;
    INT64 tBeginTime KORVAL_ALIGN8;
    INT64 tEndTime KORVAL_ALIGN8;
    UINT32 dwLinkMode;        /* 0 UDP, 1 TCP */
    LPVOID hPlayWnd;          /* X11 window (its ID) to draw into, 0 for none */
    UINT32 dwReserved3;
    UINT32 dwDownloadSpeed;
    UINT32 dwRelayFlags;
} PlayBackNameInfo;

/* Playback of a recording of the device: by name, by time range (from tPlayTime inside the range), or of the
 * caller's address (dwM3u8Flag 1: an HLS playlist, played without a device; lpUserID may then be NULL). Answers
 * the play handle, or NULL with the last error (KORVAL_E_STREAM_CREDENTIALS as for KORVAL_RealPlay). */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PlayBackByName(LPVOID lpUserID, PlayBackNameInfo *pstPlayBackInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PlayBackByTime(LPVOID lpUserID, PlayBackCond *pstPlayBackInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PlayBackByTime_V30(LPVOID lpUserID, PlayBackCond *pstPlayBackInfo,
                                                           const StreamDataCBInfo *lpStreamDataCB);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PlayBackByUrl(LPVOID lpUserID, const CHAR *pszUrl,
                                                      PlayBackCond *pstPlayBackCond);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FastPlayBackByUrl(LPVOID lpUserID, const CHAR *pszUrl,
                                                          PlayBackCond *pstPlayBackInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PlayBackSmartRecord(LPVOID lpUserID, PlayBackCond *pstPlayBackCond);
/* Ends a playback (or any play session); no callback of the handle runs once it has returned. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopPlayBack(LPVOID lpPlayHandle);
/* What KORVAL_GetPlaybackUrl asks the device for: a channel's recordings of a time range (seconds since 1970). */
typedef struct PlaybackUrlCond {
    UINT32 udwChannelID;
    UINT32 udwBegin;
    UINT32 udwEnd;
    UINT32 udwTypes;
    UINT32 udwRelationOfTypes;
    UINT32 udwPosition;
    UINT32 udwSessionID;
    UINT32 udwTransType;
    UINT32 udwStreamIndex;
    UINT32 udwExtended;  /* non-zero: the stream form (stream index, position, session ID, transport type) */
} PlaybackUrlCond;
/* The playback address the device gives for pstSupportInfo (pszUrl: 260 bytes; an address that does not fit
 * fails with 130 and leaves the buffer alone). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPlaybackUrl(LPVOID lpUserID, const PlaybackUrlCond *pstSupportInfo,
                                                     CHAR *pszUrl);

/* Commands of KORVAL_PlayBackControl and what lpBuffer holds. */
#define KORVAL_PLAY_CTRL_PLAY 0             /* not used; a speed set to 23 goes back to 9 */
#define KORVAL_PLAY_CTRL_PAUSE 1            /* not used */
#define KORVAL_PLAY_CTRL_RESUME 2           /* not used */
#define KORVAL_PLAY_CTRL_GETPLAYTIME 3      /* out: UINT32 seconds */
#define KORVAL_PLAY_CTRL_SETPLAYTIME 4      /* in: UINT32 seconds */
#define KORVAL_PLAY_CTRL_GETPLAYSPEED 5     /* out: UINT32 play-speed code */
#define KORVAL_PLAY_CTRL_SETPLAYSPEED 6     /* in: UINT32 play-speed code */
#define KORVAL_PLAY_CTRL_ONEFRAME 7         /* in: UINT32, 23 single frames, 24 plays on */
#define KORVAL_PLAY_CTRL_UPDATE_M3U8URL 8   /* in: the new playlist address, zero-terminated */
/* Play-speed codes run from 0 to 36; 9 is normal speed. */
#define KORVAL_PLAY_SPEED_NORMAL 9
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PlayBackControl(LPVOID lpPlayHandle, UINT32 dwControlCode, LPVOID lpBuffer);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetOneFramePlayWithTime(LPVOID lpPlayHandle, INT64 tTime);

/* Downloads a recording into pszSaveFileName (UTF-8; at most 259 bytes are used) in the recording format
 * dwFormat (0 MP4, 1 Matroska, 2 MPEG-TS) until it is stopped; KORVAL_StopGetFileRtPath hands back the path
 * written (pszFilePath: 260 bytes). KORVAL_GetFileByURL always downloads over TCP. A file that could not be
 * written whole (a write, its index or its close failed, or it no longer stands at its path) is reported when it
 * happens as an alarm of the play handle (type KORVAL_E_FILE_WRITE_FAILED) and ends the recording, not the
 * download's stream; its stop then closes the download all the same and answers FALSE with last error
 * KORVAL_E_FILE_WRITE_FAILED (KORVAL_StopGetFileRtPath still hands back the path). What was written stays. A
 * download's start fails with KORVAL_E_STREAM_CREDENTIALS as KORVAL_RealPlay does. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_GetFileByName(LPVOID lpUserID, PlayBackNameInfo *pstPlayBackInfo,
                                                      const CHAR *pszSaveFileName, UINT32 dwFormat);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_GetFileByTime(LPVOID lpUserID, PlayBackCond *pstPlayBackCond,
                                                      const CHAR *pszSaveFileName, UINT32 dwFormat);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_GetFileByURL(LPVOID lpUserID, const CHAR *pszUrl,
                                                     PlayBackCond *pstPlayBackCond, const CHAR *pszSaveFileName,
                                                     UINT32 dwFormat);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopGetFile(LPVOID lpPlayHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopGetFileRtPath(LPVOID lpPlayHandle, CHAR *pszFilePath);

/* ---- statistics, local recording, capture and picture controls of a play handle */

/* A part of the picture in ten-thousandths of its width and height. */
typedef struct ZoomRect {
    INT32 dwLeft;
    INT32 dwTop;
    INT32 dwRight;
    INT32 dwBottom;
} ZoomRect;

/* Picture adjustment of what the play window shows: brightness, contrast, saturation and hue 0 to 255 (128 leaves
 * the picture as it is; hue turns the colours up to half a turn either way), then gamma 0 to 10 (5 as it is). */
typedef struct VideoEffectInfo {
    INT32 dwAdjust1;
    INT32 dwAdjust2;
    INT32 dwAdjust3;
    INT32 dwAdjust4;
    INT32 dwAdjust5;
} VideoEffectInfo;

/* Records what the handle receives into a file (UTF-8, at most 259 bytes used; dwFormat as for downloads). A file
 * that could not be written whole ends the recording, not the stream, as for downloads: KORVAL_StopSaveRealData
 * then answers FALSE with last error KORVAL_E_FILE_WRITE_FAILED. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SaveRealData(LPVOID lpPlayHandle, const CHAR *pszSaveFileName,
                                                   UINT32 dwFormat);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopSaveRealData(LPVOID lpPlayHandle);
/* Bit rate in bits a second, frame rate in frames a second, the video encoding (0 H.264, 1 MJPEG, 2 H.265), the
 * picture size, and the blocks received and lost since the last reset. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetBitRate(LPVOID lpPlayHandle, UINT32 *pdwBitRate);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetFrameRate(LPVOID lpPlayHandle, UINT32 *pdwFrameRate);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVideoEncodeFmt(LPVOID lpPlayHandle, UINT32 *pdwVideoEncodeFmt);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetResolution(LPVOID lpPlayHandle, UINT32 *pdwWidth, UINT32 *pdwHeight);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetLostPacketRate(LPVOID lpPlayHandle, UINT32 *pulRecvPktNum,
                                                        UINT32 *pulLostPktNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ResetLostPacketRate(LPVOID lpPlayHandle);
/* A picture as a JPEG file (UTF-8, at most 259 bytes used; dwCaptureMode 0): the one the play window shows, as
 * shown (whole, with the picture adjustment), or without a play window the next one decoded. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_CapturePicture(LPVOID lpPlayHandle, const CHAR *pszFileName,
                                                     UINT32 dwCaptureMode);
/* How the picture fills the play window: 0 stretched over the whole window, 1 in its own proportions with black
 * bars. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetRenderScale(LPVOID lpPlayHandle, UINT32 dwRenderScale);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVideoEffect(LPVOID lpPlayHandle, VideoEffectInfo *pstImageInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetVideoEffect(LPVOID lpPlayHandle, const VideoEffectInfo *pstImageInfo);
/* hWnd shows the part pstZoomRect of the picture: the play window itself, or another window beside it while the
 * handle draws; NULL ends the zoom of that window (another window is then cleared). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDigitalZoom(LPVOID lpPlayHandle, LPVOID hWnd, const ZoomRect *pstZoomRect);
/* 0: each picture is drawn as soon as it is decoded; n: the display holds up to n pictures back (25 at most) and
 * draws them at the pace of their timestamps, smoothing out an uneven stream at the cost of n pictures' delay. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPictureFluency(LPVOID lpPlayHandle, UINT32 dwFluency);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetNetAdjustParam(LPVOID lpPlayHandle, UINT32 dwAdjustParam1,
                                                        UINT32 dwAdjustParam2);

KORVAL_EXTERN_C_END

#endif /* KORVAL_MEDIA_H */
