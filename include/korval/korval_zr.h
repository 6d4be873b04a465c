/* KorvalSDK: Records of decoders and video walls: the decoder profiles of video outputs, the receivers that
 * feed their panes, playing a stream or a recording on a pane, audio outputs, serial ports, and the panes,
 * sources and data of passive decoding.
 * Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ZR_H
#define KORVAL_ZR_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_ZR_MAX_DC_PANE 32
#define KORVAL_ZR_MAX_DC_STANDARD 32
#define KORVAL_ZR_MAX_RECEIVER 64
#define KORVAL_ZR_MAX_AUDIO_CHANNEL 16
#define KORVAL_ZR_MAX_SERIAL 16

/* The decoder profile of one video output (272 bytes). SupportPanes are pane counts the output can show;
 * SupportStandards are video format codes, SupportStandardNum of them valid. */
typedef struct ZRDCProfile {
    UINT32 udwDefaultPane;
    UINT32 udwSupportMaxPane;
    UINT32 audwSupportPanes[KORVAL_ZR_MAX_DC_PANE];
    UINT32 udwDefaultStandard;
    UINT32 udwSupportStandardNum;
    UINT32 audwSupportStandards[KORVAL_ZR_MAX_DC_STANDARD];
} ZRDCProfile;

/* Num entries of the caller's array are filled, one per video output that has a profile. */
typedef struct ZRDCProfileList {
    INT32 dwNum;
    ZRDCProfile *pstProfiles;
} ZRDCProfileList;

/* The receiver of one pane (340 bytes): mode, stream type and transport protocol as ONVIF numbers them. */
typedef struct ZRReceiverInfo {
    UINT16 wPaneIndex; /* from 1 */
    BYTE byRes0[2];
    UINT32 udwMode;
    UINT32 udwStream;
    UINT32 udwProtocol;
    CHAR szMediaUri[260];
    BYTE byRes[64];
} ZRReceiverInfo;

/* The receivers of an output's panes: udwNum entries are valid, at most KORVAL_ZR_MAX_RECEIVER. */
typedef struct ZRReceiverInfoList {
    UINT32 udwNum;
    ZRReceiverInfo astReceiverInfo[KORVAL_ZR_MAX_RECEIVER];
} ZRReceiverInfoList;

/* A live stream for one pane of a decoder's video output (272 bytes). */
typedef struct ZRTvWallInfo {
    UINT16 wChannel;   /* the video output */
    UINT16 wPaneIndex; /* from 1 */
    UINT32 udwStreamType;
    CHAR szURL[260];
    UINT32 udwTransportProtocol;
} ZRTvWallInfo;

/* A recording for one pane of a decoder's video output; the low 16 bits of channel and pane are used. */
typedef struct ZRDCPlaybackCond {
    UINT32 udwChannel;
    UINT32 udwRes0;
    UINT32 udwPaneIndex;
    UINT32 udwRes1;
    UINT32 udwStreamType;
    UINT32 udwRes2;
    KORVAL_ALIGN8 INT64 ddwBeginTime;
    KORVAL_ALIGN8 INT64 ddwEndTime;
    UINT32 udwTransportProtocol;
    BYTE byRes[12];
    CHAR szURL[260];
} ZRDCPlaybackCond;

/* One audio output of a decoder by its local number (208 bytes). */
typedef struct ZRAudioChannel {
    UINT32 udwID;
    BYTE byRes[204];
} ZRAudioChannel;

/* udwNum is the number of audio outputs the device has; at most 16 entries are filled. */
typedef struct ZRAudioChannelList {
    UINT32 udwNum;
    ZRAudioChannel astAudioChannel[KORVAL_ZR_MAX_AUDIO_CHANNEL];
} ZRAudioChannelList;

/* One serial port (168 bytes). */
typedef struct ZRSerialInfo {
    UINT32 udwID;
    UINT32 udwType;
    UINT32 udwIndex;
    UINT32 udwSerialMode;
    UINT32 udwWorkMode;
    UINT32 udwBaudRate;
    UINT32 udwDataBits;
    UINT32 udwStopBits;
    UINT32 udwParity;
    UINT32 udwFlowCtrl;
    BYTE byRes[128];
} ZRSerialInfo;

/* udwNum is the number of ports the device has; at most 16 entries are filled. */
typedef struct ZRSerialInfoList {
    UINT32 udwNum;
    ZRSerialInfo astSerialInfo[KORVAL_ZR_MAX_SERIAL];
} ZRSerialInfoList;

/* A serial port's kind: udwComID from the serial list in, udwSerialType out (0 RS232, 1 RS422, 2 RS485). */
typedef struct ZRSerialCfgInfo {
    UINT32 udwComID;
    UINT32 udwSerialType;
} ZRSerialCfgInfo;

/* The address of one pane of a video wall (28 bytes). */
typedef struct ZRDisplayerID {
    UINT32 udwTVWallID;
    UINT32 udwWindowID;
    UINT32 udwPaneID;
    UINT32 audwRes[4];
} ZRDisplayerID;

/* Text shown over a pane (276 bytes). */
typedef struct ZRContentInfo {
    CHAR szContent[260];
    UINT32 udwFont;
    UINT32 udwFontSize;
    UINT32 udwFontColor;
    UINT32 udwPosition;
} ZRContentInfo;

/* A video source for a pane (1212 bytes on 32-bit systems). udwCredentialFlag 1 sends the login name and PIN;
 * udwDecodeMode 1 is passive decoding: the client pushes the stream, szURL ends in ":" and the port the decoder
 * receives on, udwTransMode 0 TCP, 1 UDP. */
typedef struct ZRVideoSource {
    ZRDisplayerID stDisplayerID;
    UINT32 udwVideoInID;
    CHAR szURL[512];
    UINT32 udwStreamID;
    UINT32 udwCredentialFlag;
    CHAR szLoginName[256];
    CHAR szPIN[256];
    BYTE byRes1[68];
    UINT32 udwTransMode;
    UINT32 udwIsMulticast;
    UINT32 udwType;
    UINT32 udwDecodeMode;
    UINT32 udwManageType;
    ZRContentInfo *pstContentInfo; /* NULL: no text over the pane */
    BYTE byRes2[56];
} ZRVideoSource;

/* Bytes for a passive decoding task: udwTransMode 0 sends them framed on the task's TCP connection, 1 as one
 * UDP datagram. */
typedef struct ZRPassiveSendData {
    UINT32 udwTransMode;
    INT32 dwDataLen;
    const CHAR *pData;
} ZRPassiveSendData;

KORVAL_EXTERN_C_END

#endif /* KORVAL_ZR_H */
