/* KorvalSDK: Records of decoders and video walls: the capabilities and physical channels of a wall controller,
 * TV-wall configurations in two generations, the decoder profiles of video outputs, the receivers that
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

/* ---- live view and playback on a pane ------------------------------------------------------------------- */

/* The answer of a live view started with KORVAL_ZR_StartRealPlayV30. */
typedef struct ZRLiveResult {
    UINT32 udwTaskNo;
    UINT32 udwStreamID;
} ZRLiveResult;

/* A recorded channel for a pane; lBegin and lEnd bound the time range. udwCredentialFlag 1 sends the login
 * name and PIN. */
typedef struct ZRPlaybackChannel {
    UINT32 udwVideoInID;
    CHAR szURL[512];
    UINT32 udwCredentialFlag;
    CHAR szLoginName[256];
    CHAR szPIN[256];
    BYTE byRes[68];
    UINT32 udwTransMode;
    UINT32 udwIsMulticast;
    KORVAL_ALIGN8 INT64 lBegin;
    KORVAL_ALIGN8 INT64 lEnd;
    UINT32 udwManageType;
} ZRPlaybackChannel;

/* Control of a pane's playback task; the device defines the control types and their parameter. */
typedef struct ZRPlaybackParam {
    UINT32 udwTaskNo;
    UINT32 udwControlType;
    UINT32 udwControlParam;
} ZRPlaybackParam;

/* A camera channel's live view on a pane (the older wall requests). */
typedef struct ZRPreviewInfo {
    UINT32 udwTVWallID;
    UINT32 udwWindowID;
    UINT32 udwPaneID;
    INT32 dwChlID;
    UINT32 udwStreamIndex;
    UINT32 udwTransportProtocal;
    UINT32 udwTransType;
} ZRPreviewInfo;

/* A camera channel's recordings on a pane (the older wall requests). The playback by time writes the
 * device's session into udwSessionID; the playback by session sends it. */
typedef struct ZRPlayBackCond {
    UINT32 udwTVWallID;
    UINT32 udwWindowID;
    UINT32 udwPaneID;
    INT32 dwChlID;
    UINT32 udwBeginTime;
    UINT32 udwEndTime;
    UINT32 udwRecordType;
    UINT32 udwRecordLocation;
    UINT32 udwSessionID;
} ZRPlayBackCond;

/* ---- capabilities of a wall controller -------------------------------------------------------------------- */

#define KORVAL_ZR_MAX_VIDEO_FORMAT 32
#define KORVAL_ZR_MAX_EX_VIDEO_FORMAT 32
#define KORVAL_ZR_PANE_TYPES_NONE 65535 /* PaneTypes[0] when the device reports no pane types */
#define KORVAL_ZR_FORMAT_CUSTOM 100     /* custom timing (AdvancedParameters) */
#define KORVAL_ZR_FORMAT_UNKNOWN 255    /* a format name the library does not know */

/* The formats of one video output (200 bytes): udwFormatNum codes of audwFormats are valid. */
typedef struct ZRExVideoFormatInfo {
    UINT32 udwVideoOutID;
    UINT32 udwFormatNum;
    UINT32 audwFormats[KORVAL_ZR_MAX_EX_VIDEO_FORMAT];
    UINT32 audwRes[16];
} ZRExVideoFormatInfo;

/* Alarm capabilities of a wall controller: only udwSupportOSD is written. */
typedef struct ZRAlarmCap {
    UINT32 udwSupportOSD;
    BYTE byRes[60];
} ZRAlarmCap;

/* One screen-control protocol (96 bytes). */
typedef struct ZRScreenProtocolInfo {
    CHAR szName[32];
    BYTE byRes[64];
} ZRScreenProtocolInfo;

/* udwScreenProtocolNum: the capacity of pstScreenProtocols on input, the entries filled on output. */
typedef struct ZRScreenCtrlCap {
    UINT32 udwScreenProtocolNum;
    ZRScreenProtocolInfo *pstScreenProtocols;
} ZRScreenCtrlCap;

/* The capabilities of a wall controller, or of a decoder it manages (udwDevID not 0). The library writes
 * nothing into the reserved words. udwPaneTypeNum and udwWindowTypeNum are the capacities of their arrays on
 * input and the entries filled on output. udwExVideoFormatNum is the capacity of pstExVideoFormats on input
 * and the entries filled on output; without an array it receives the device's number of entries. */
typedef struct ZRCapInfo {
    UINT32 udwMaxTVWallsNum;
    UINT32 udwMaxScenesNum;
    UINT32 udwMaxRowNum;
    UINT32 udwMaxColumnNum;
    UINT32 udwMaxScenesPlanNumPerTVWall;
    UINT32 udwMaxPerTVWallVideoOutNum;
    UINT32 audwRes1[14];
    UINT32 udwVideoFormatNum;
    UINT32 audwVideoFormats[KORVAL_ZR_MAX_VIDEO_FORMAT];
    UINT32 audwRes2[16];
    UINT32 udwMaxWindowsNum;
    UINT32 udwMaxPerScreenWindowAreas;
    UINT32 udwMaxPerWindowPaneNum;
    UINT32 udwMinWindowWidth;
    UINT32 udwMinWindowHeight;
    UINT32 audwRes3[16];
    UINT32 udwMaxBaseMapNum;
    UINT32 udwMaxPerSceneBaseMapNum;
    UINT32 udwMaxBaseMapSize;
    UINT32 udwMaxBaseMapWidth;
    UINT32 udwMaxBaseMapHeight;
    UINT32 udwMinBaseMapWidth;
    UINT32 udwMinBaseMapHeight;
    CHAR szBaseMapType[40];
    UINT32 audwRes4[4];
    UINT32 udwMaxPerSceneVirtualLEDNum;
    UINT32 udwMaxVirtualLEDRow;
    UINT32 udwMaxVirtualLEDChars;
    UINT32 udwMaxPerSceneRollingLEDNum;
    UINT32 udwMaxVirtualLEDHeight;
    UINT32 udwMaxVirtualLEDGap;
    UINT32 udwMaxStaticVirtualLEDChars;
    UINT32 udwSupportVirtualLEDDifferentColors;
    UINT32 udwMaxPerSceneTimeLEDNum;
    UINT32 audwRes5[10];
    UINT32 udwMaxSequenceResourceNum;
    UINT32 udwMaxPaneSequenceNum;
    UINT32 udwMaxWindowSequenceNum;
    UINT32 udwMaxSceneSequenceNum;
    UINT32 udwMaxVideoNumPerSequenceResource;
    UINT32 udwMaxSequencePerScene;
    UINT32 audwRes6[14];
    UINT32 udwPaneCapabilities;
    UINT32 udwWindowRoamingCapabilities;
    UINT32 udwWindowCapabilities;
    UINT32 udwIsSupportBacktoShow;
    UINT32 udwIsSupportOverlay;
    UINT32 udwIsSupportTopWindowSetTransparency;
    UINT32 udwMaxWindowsNumPerScreen;
    UINT32 udwPaneTypeNum;
    UINT32 *pudwPaneTypes;
    UINT32 udwMaxEncodeDevicesNum;
    UINT32 udwMaxVideoSourceNum;
    UINT32 udwWindowTypeNum;
    UINT32 *pudwWindowTypes;
    UINT32 udwSupportAutoSelectVideoSource;
    UINT32 udwSupportCustomizeOutputFormat;
    UINT32 udwSupportCustomizeInputFormat;
    UINT32 udwSupportTimingSwitchPlanCfg;
    UINT32 udwSupportKVM;
    UINT32 udwMaxEncoderNodeNum;
    UINT32 udwMaxDecoderNodeNum;
    UINT32 udwSupportTVWallType;
    UINT32 udwRTSPSupportPTZ;
    UINT32 udwSupportDistributedAudio;
    UINT32 audwRes7[2];
    UINT32 udwIsRSASupported;
    UINT32 udwSupportDeviceManage;
    UINT32 udwSupportDecode;
    UINT32 udwSupportChromaCalibration;
    UINT32 udwSuggestVideoFormat;
    UINT32 udwExVideoFormatNum;
    ZRExVideoFormatInfo *pstExVideoFormats;
    UINT32 udwBatchCapabilities;
    UINT32 udwSupportOrderNO;
    ZRAlarmCap *pstAlarmCap;           /* may be NULL */
    UINT32 udwDevID;                   /* in: 0 the device itself, else a decoder it manages */
    ZRScreenCtrlCap *pstScreenCtrlCap; /* may be NULL */
    UINT32 udwSupportStreamTypeAdaptive;
    UINT32 udwSupportVideoPreview;
    UINT32 udwSupportLEDScreen;
} ZRCapInfo;

/* ---- physical channels of a wall controller ---------------------------------------------------------------- */

typedef struct ZRVideoInInfo {
    INT32 dwChannelID;
    INT32 dwIndex;
    UINT32 udwVideoPortType;
    UINT32 udwStatus;
    UINT32 udwOfflineReason;
    CHAR szChannelName[64];
    BYTE byRes[128];
} ZRVideoInInfo;

typedef struct ZRVideoOutPortInfo {
    INT32 dwChannelID;
    INT32 dwSlotID;
    INT32 dwIndex;
    UINT32 udwVideoPortType;
    UINT32 udwStatus;
    CHAR szChannelName[64];
    BYTE byRes[128];
} ZRVideoOutPortInfo;

typedef struct ZRAudioPortInfo {
    INT32 dwChannelID;
    UINT32 udwAudioPortType;
    UINT32 udwIndex;
    UINT32 udwStatus;
    CHAR szChannelName[64];
    BYTE byRes[128];
} ZRAudioPortInfo;

typedef struct ZRSerialPortInfo {
    INT32 dwChannelID;
    INT32 dwIndex;
    UINT32 udwSerialPortType;
    UINT32 udwStatus;
    BYTE byRes[60];
} ZRSerialPortInfo;

/* Five caller arrays: each count is the capacity of its array on input and the entries filled on output;
 * a kind the device reports no entries of keeps its count. */
typedef struct ZRChannelsList {
    UINT32 udwVideoInNum;
    ZRVideoInInfo *pstVideoInInfos;
    UINT32 udwVideoOutNum;
    ZRVideoOutPortInfo *pstVideoOutInfos;
    UINT32 udwAudioInNum;
    ZRAudioPortInfo *pstAudioInInfos;
    UINT32 udwAudioOutNum;
    ZRAudioPortInfo *pstAudioOutInfos;
    UINT32 udwSerialNum;
    ZRSerialPortInfo *pstSerialInfos;
} ZRChannelsList;

/* The channel counts a device session keeps (ONVIF sessions: video channels and the second channel list). */
typedef struct ZRChannelsNum {
    UINT32 udwChnListSize;
    UINT32 udwChnListSize2;
} ZRChannelsNum;

/* ---- TV-wall configurations --------------------------------------------------------------------------------- */

#define KORVAL_ZR_MAX_SPECIAL_FORMAT 256
#define KORVAL_ZR_MAX_SPECIAL_LED_RESOLUTION 256
#define KORVAL_ZR_MAX_WALL_VIDEO_OUT 64

/* A screen with a display format of its own (72 bytes): the code and its name. */
typedef struct ZRTVWallSpecialFormat {
    UINT32 udwScreenID;
    UINT32 udwFormat;
    CHAR szFormat[64];
} ZRTVWallSpecialFormat;

/* A screen with an LED resolution of its own (44 bytes). */
typedef struct ZRTVWallSpecialLEDResolution {
    UINT32 udwScreenID;
    UINT32 udwWidth;
    UINT32 udwHeight;
    BYTE byRes[32];
} ZRTVWallSpecialLEDResolution;

/* The video output that drives a screen (40 bytes). */
typedef struct ZRTVWallVideoOutInfo {
    UINT32 udwScreenID;
    UINT32 udwVideoOutID;
    BYTE byRes[32];
} ZRTVWallVideoOutInfo;

typedef struct ZRLEDResolution {
    UINT32 udwWidth;
    UINT32 udwHeight;
} ZRLEDResolution;

/* The head both generations share: the wall, its grid and its display format (740 bytes). udwFormat is a
 * display-format code (KORVAL_ZR_FORMAT_CUSTOM with custom timing, KORVAL_ZR_FORMAT_UNKNOWN for a name
 * the library does not know) and szFormat its name; a non-empty szTVWallCode addresses the wall in reads and
 * changes in place of udwID. */
#define KORVAL_ZR_TVWALL_HEAD                   \
    UINT32 udwID;                               \
    CHAR szTVWallCode[64];                      \
    CHAR szName[260];                           \
    UINT32 udwOrderNo;                          \
    UINT32 udwRowScreenNum;                     \
    UINT32 udwColumnScreenNum;                  \
    UINT32 udwFormat;                           \
    CHAR szFormat[32];                          \
    ZRLEDResolution stLEDResolution;            \
    UINT32 udwAdvancedParametersEffect;         \
    UINT32 udwHorizontalTotalPixets;            \
    UINT32 udwHorizontalSyncFrontier;           \
    UINT32 udwHorizontalSyncWidth;              \
    UINT32 udwHorizontalSyncPolarity;           \
    UINT32 udwVerticalTotalPixets;              \
    UINT32 udwVerticalSyncFrontier;             \
    UINT32 udwVerticalSyncWidth;                \
    UINT32 udwVerticalSyncPolarity;             \
    UINT32 audwRes1[80]

/* A TV wall with its screen tables held in the record (33196 bytes). udwTvwallType and dwADUDeviceID are
 * filled by devices that answer only the older management requests. */
typedef struct ZRTVWallCfg {
    KORVAL_ZR_TVWALL_HEAD;
    UINT32 udwSpecialFormatNum;
    ZRTVWallSpecialFormat astSpecialFormats[KORVAL_ZR_MAX_SPECIAL_FORMAT];
    UINT32 udwSpecialLEDResolutionNum;
    ZRTVWallSpecialLEDResolution astSpecialLEDResolution[KORVAL_ZR_MAX_SPECIAL_LED_RESOLUTION];
    UINT32 udwVideoOutInfoNum;
    ZRTVWallVideoOutInfo astVideoOutInfos[KORVAL_ZR_MAX_WALL_VIDEO_OUT];
    UINT32 udwTvwallType;
    INT32 dwADUDeviceID;
    UINT32 udwZoomEnabled;
    UINT32 audwRes2[44];
} ZRTVWallCfg;

/* A TV wall with its screen tables in the caller's arrays (780 bytes on 32-bit systems). On reading, each
 * count is the capacity of its array on input and the entries filled on output; on create and modify, the
 * entries to send. */
typedef struct ZRTVWallCfg_V30 {
    KORVAL_ZR_TVWALL_HEAD;
    UINT32 udwSpecialFormatNum;
    ZRTVWallSpecialFormat *pstSpecialFormats;
    UINT32 udwSpecialLEDResolutionNum;
    ZRTVWallSpecialLEDResolution *pstSpecialLEDResolution;
    UINT32 udwVideoOutInfoNum;
    ZRTVWallVideoOutInfo *pstVideoOutInfos;
    UINT32 audwRes2[2];
    UINT32 udwZoomEnabled;
    UINT32 udwKVMEnabled;
} ZRTVWallCfg_V30;

/* ---- exports: capabilities, channels and TV walls ----------------------------------------------------------- */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetCapability(LPVOID lpUserID, ZRCapInfo *pstCapInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetCapInfoByDevID(LPVOID lpUserID, UINT32 udwDevID, ZRCapInfo *pstCapInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetChannelsInfoList(LPVOID lpUserID, ZRChannelsList *pstChannelsList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetChannelsNum(LPVOID lpUserID, ZRChannelsNum *pstEncode);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetLastChange(LPVOID lpUserID, UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteAllCfg(LPVOID lpUserID);
/* Outputs of decoders reached over ONVIF; an Ovra session answers 203. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVideoOutProfiles(LPVOID lpUserID, ZRDCProfileList *pstDCProfiles);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTVWallChlPaneNum(LPVOID lpUserID, UINT32 dwChannelID, UINT32 *pdwPaneNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetTVWallChlPaneNum(LPVOID lpUserID, UINT32 dwChannelID, UINT32 *pdwPaneNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetChlVideoFormat(LPVOID lpUserID, UINT32 dwChannelID,
                                                        UINT32 *pdwChlVideoFormat);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetChlVideoFormat(LPVOID lpUserID, UINT32 dwChannelID,
                                                        UINT32 *pdwChlVideoFormat);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetReceiverInfoList(LPVOID lpUserID, UINT16 dwChannelID,
                                                          ZRReceiverInfoList *pstReceiverInfoList);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindTVWallCfgList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextTVWallCfg(LPVOID lpFindHandle, ZRTVWallCfg *pstTVWallCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseTVWallCfg(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetTVWallCfg(LPVOID lpUserID, UINT32 udwTVWallID, ZRTVWallCfg *pstTVWallCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateTVWallCfg(LPVOID lpUserID, ZRTVWallCfg *pstTVWallCfg,
                                                         UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyTVWallCfg(LPVOID lpUserID, ZRTVWallCfg *pstTVWallCfg,
                                                         UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteTVWallCfg(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteTVWallList(LPVOID lpUserID, ZRIDResultList *pstTVWallIDList);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindTVWallCfgList_V30(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextTVWallCfg_V30(LPVOID lpFindHandle, ZRTVWallCfg_V30 *pstTVWallCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseTVWallCfg_V30(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetTVWallCfg_V30(LPVOID lpUserID, UINT32 udwTVWallID,
                                                          ZRTVWallCfg_V30 *pstTVWallCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateTVWallCfg_V30(LPVOID lpUserID, ZRTVWallCfg_V30 *pstTVWallCfg,
                                                             UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyTVWallCfg_V30(LPVOID lpUserID, ZRTVWallCfg_V30 *pstTVWallCfg,
                                                             UINT32 *pudwLastChange);

/* ---- exports: live view, playback and passive decoding on panes ------------------------------------------- */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StartRealPlay(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                       ZRVideoSource *pstVideoSource, UINT32 *pudwTaskNo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StartRealPlayV30(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                          ZRVideoSource *pstVideoSource, ZRLiveResult *pstLiveInfo);
/* The older wall requests; an ONVIF session answers 203. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StartRealPlay_V30(LPVOID lpUserID, ZRPreviewInfo *pstPriviewInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StopRealPlay(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                      UINT32 udwTaskNo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StopRealPlayWithoutTaskNo(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StartPlayback(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                       ZRPlaybackChannel *pstChannels, UINT32 *pudwTaskNo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StopPlayback(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                      UINT32 udwTaskNo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ControlPlayback(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                         ZRPlaybackParam *pstPlaybackParam);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_PlayBackByTime(LPVOID lpUserID, ZRPlayBackCond *pstPlayBackCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_PlayBackBySession(LPVOID lpUserID, ZRPlayBackCond *pstPlayBackCond);
/* Only the first three words of pstPaneIndex are read. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StopPlay(LPVOID lpUserID, ZRDisplayerID *pstPaneIndex);
/* Passive decoding: the application pushes its own stream to the pane's decoder (see ZRVideoSource and
 * ZRPassiveSendData). The connect to the decoder waits at most the receive time-out (KORVAL_SetRevTimeOut), and
 * a send as long as the decoder takes data but no longer than that time-out while it takes none: 114 past it.
 * KORVAL_StopPassiveDecode, KORVAL_Logout and KORVAL_Cleanup end a connect or a send in flight at once. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartPassiveDecode(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                         ZRVideoSource *pstVideoSource, UINT32 *pudwTaskNo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SendPassiveData(LPVOID lpUserID, UINT32 udwTaskNo,
                                                      ZRPassiveSendData *pstSendData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopPassiveDecode(LPVOID lpUserID, UINT32 udwTaskNo);
/* Decoders reached over ONVIF; an Ovra session answers 203. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_RealPlayToTVWall(LPVOID lpUserID, ZRTvWallInfo *pstTvWallInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopPlayToTVWall(LPVOID lpUserID, UINT16 wChannelID, UINT16 wPaneIndex);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PlayBackToTVWall(LPVOID lpUserID, ZRDCPlaybackCond *pstDCPlaybackCond,
                                                       UINT32 *pudwSessionID);

KORVAL_EXTERN_C_END

#endif /* KORVAL_ZR_H */
