/* KorvalSDK: Capture, pictures and the serial transparent channel. Included by KorvalSDK.h; do not include directly. */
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

KORVAL_EXTERN_C_END

#endif /* KORVAL_MEDIA_H */
