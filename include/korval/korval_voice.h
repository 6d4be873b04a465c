/* Voice talk and broadcast, sound and microphone, local media files, player
 * feature switches, event record search, the cloud media cache. */
#ifndef KORVAL_VOICE_H
#define KORVAL_VOICE_H

#include "KorvalSDK.h"

KORVAL_EXTERN_C_BEGIN

/* ---- voice talk */
#define KORVAL_AUDIO_TALK_URL_LEN 260

typedef struct InputVoiceSrvInfo {
    UINT32 dwChannelID;
    UINT32 dwVoiceOption;
} InputVoiceSrvInfo;

/* Handed to the player with each block. Word 0: 0 the block is G.711 A-law,
 * 1 it is 16-bit PCM at 8000 Hz, mono. Words 1 and 2 are reserved (0). */
typedef struct VoiceDataParam {
    UINT32 udwDataType;
    UINT32 udwReserved1;
    UINT32 udwReserved2;
} VoiceDataParam;

/* A talk whose stream FFmpeg's RTSP client would open fails with KORVAL_E_STREAM_CREDENTIALS as KORVAL_RealPlay
 * does; any other failure of its stream's start answers 2001. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_StartVoiceCom(LPVOID lpUserID, UINT32 dwChannelID,
                                                     KORVAL_DecodeAudioDataCallBack_PF cbPlayDecodeAudioCallBack,
                                                     LPVOID lpUserData);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_StartInputVoiceSrv(LPVOID lpUserID, UINT32 dwChannelID);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_StartInputVoiceSrv_V30(LPVOID lpUserID, const CHAR *pszUrl,
                                                              InputVoiceSrvInfo *pstInputVoiceSrvInfo);
/* pcAudioTalkURL: KORVAL_AUDIO_TALK_URL_LEN characters. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetAudioTalkURL(LPVOID lpUserID, UINT32 dwChannelID, CHAR *pcAudioTalkURL);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopVoiceCom(LPVOID lpPlayHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopInputVoiceSrv(LPVOID lpPlayHandle);
/* Sends one block to the device in the G.711 law its back channel takes:
 * A-law wherever it offers A-law (an A-law block as it is, PCM encoded),
 * else mu-law (PCM encoded, an A-law block converted by G.711's A-law to
 * mu-law table); in RTP packets of 20 ms under the payload number the device
 * offered for that law. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_InputVoiceData(LPVOID lpPlayHandle, UCHAR *lpDataBuf, UINT32 dwDataLen,
                                                    VoiceDataParam *pstVoiceParam);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetParseVoiceDataCB(LPVOID lpPlayHandle,
                                                         KORVAL_ParseVoiceDataCallBack_PF cbParseVoiceDataCallBack,
                                                         UINT32 dwFlag, LPVOID lpUserData);

/* ---- voice broadcast */
#define KORVAL_BROADCAST_GROUP_MAX 128

typedef struct BroadcastChnInfo {
    UINT32 udwChannelID;
    UCHAR szReserve[68];
} BroadcastChnInfo;

typedef struct BroadcastChnList {
    UINT32 udwNum;
    BroadcastChnInfo *pstChnInfo;
} BroadcastChnList;

typedef struct BroadcastGroupModifyInfo {
    BroadcastChnList *pstAddChnList;    /* or NULL */
    BroadcastChnList *pstDeleteChnList; /* or NULL */
} BroadcastGroupModifyInfo;

typedef struct BroadcastCtrlInfo {
    INT32 dwChannelID;
    UINT32 dwStatus;
} BroadcastCtrlInfo;

typedef struct BroadcastChnStatus {
    UINT32 dwChannelID;
    UINT32 dwResultCode;
    UINT32 dwStatus;
} BroadcastChnStatus;

typedef struct BroadcastGroupStatus {
    UINT32 udwNum; /* entries written, at most KORVAL_BROADCAST_GROUP_MAX */
    BroadcastChnStatus astChnStatus[KORVAL_BROADCAST_GROUP_MAX];
} BroadcastGroupStatus;

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_CreateVoiceBroadcastGroup(LPVOID lpUserID, BroadcastChnList *pstChnList);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_StartVoiceBroadcast(LPVOID lpUserID, UINT32 dwChannelID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopVoiceBroadcast(LPVOID lpPlayHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVoiceBroadcastChlStatus(LPVOID lpPlayHandle,
                                                                BroadcastGroupStatus *pstGroupInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVoiceBroadcastGroup(LPVOID lpPlayHandle,
                                                               BroadcastGroupModifyInfo *pstModifyInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVoiceBroadcastStatus(LPVOID lpPlayHandle, BroadcastCtrlInfo *pstCtrlInfo);

/* ---- sound and microphone of a play handle; volumes 0 to 255 */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_OpenMic(LPVOID lpPlayHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_CloseMic(LPVOID lpPlayHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_MicVolumeControl(LPVOID lpPlayHandle, INT32 dwVolume);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetMicVolume(LPVOID lpPlayHandle, UINT32 *pdwVolume);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_OpenSound(LPVOID lpPlayHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_CloseSound(LPVOID lpPlayHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SoundVolumeControl(LPVOID lpPlayHandle, INT32 dwVolume);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSoundVolume(LPVOID lpPlayHandle, UINT32 *pdwVolume);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetMuteStatus(LPVOID lpPlayHandle, UINT32 bMute);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetMuteStatus(LPVOID lpPlayHandle, UINT32 *pbMute);

/* ---- local media files; the total time is in seconds; lpPlayWnd an X11 window (its ID) */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_OpenMediaFile(const CHAR *pszFilename);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartPlayMediaFile(LPVOID lpPlayHandle, LPVOID lpPlayWnd);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopPlayMediaFile(LPVOID lpPlayHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetMediaFileTime(LPVOID lpPlayHandle, UINT32 *pdwTotalTime);

/* ---- player feature switches */
typedef struct TargetTagInfo {
    UINT32 udwEnable;
    UINT32 udwTagType;
    UINT32 udwReserved;
} TargetTagInfo;

typedef struct PointInfo {
    UINT32 dwX;
    UINT32 dwY;
} PointInfo;

typedef struct GpuAbleState {
    UINT32 audwState[8];
} GpuAbleState;

typedef struct PlayMemInfo {
    UINT32 udwWord1;
    UINT32 udwWord2;
    UINT32 udwWord3;
} PlayMemInfo;

#define KORVAL_PLAY_MEM_TABLE_MAX 32
/* One entry per player allocation of the system type asked for. */
typedef struct PlayMemTable {
    UINT32 udwNum;
    PlayMemInfo astMemInfo[KORVAL_PLAY_MEM_TABLE_MAX];
} PlayMemTable;

typedef struct RsaKeyInfo {
    UINT32 udwKeyType;
    UINT32 udwKeyLen;
    CHAR szModulus[260];
    CHAR szPublicExponent[260];
    CHAR szPrivateExponent[132];
    CHAR szPrime1[132];
    CHAR szPrime2[132];
    CHAR szExponent1[132];
    CHAR szExponent2[132];
} RsaKeyInfo;

typedef struct StatusSupportInfo {
    UINT32 dwType;   /* in: the status asked for */
    UINT32 dwStatus; /* out */
} StatusSupportInfo;

typedef struct PosCfgInfo {
    UINT32 audwCfg[7];
} PosCfgInfo;

typedef struct TempeParam {
    UINT32 dwTempeType;
} TempeParam;

typedef struct ThermalParam {
    UINT32 audwParam[5];
} ThermalParam;

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetIVAEnable(LPVOID lpPlayHandle, BOOL bEnable);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetIVAShowParamEx(LPVOID lpPlayHandle, UINT32 udwShowParam, UINT32 udwExtParam);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnableTargetTag(LPVOID lpPlayHandle, TargetTagInfo *pstTargetTagInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnableIVAOsd(LPVOID lpPlayHandle, BOOL bEnable);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IsFishEyeStream(LPVOID lpPlayHandle, UINT32 *pbFishEyeStream);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetFishEyeParam(LPVOID lpPlayHandle, PointInfo *pstCenterPoint,
                                                     UINT32 *pudwRadius, LPVOID lpExtParam);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPtzDisplayMode(LPVOID lpPlayHandle, UINT32 dwDisplayMode);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPtzAndFixMode(LPVOID lpPlayHandle, UINT32 dwPtzMode, UINT32 dwInstallMode);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPtzAndFixMode(LPVOID lpPlayHandle, UINT32 *pdwPtzMode,
                                                      UINT32 *pdwInstallMode);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetMouseMoveMode(LPVOID lpPlayHandle, UINT32 udwOperateMode,
                                                      UINT32 udwOperateParam, UINT16 usOperateExtra,
                                                      PointInfo *pstPoint);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnableGpuDraw(LPVOID lpPlayHandle, BOOL bEnable);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDecodeQueueBufferNum(LPVOID lpPlayHandle, UINT32 dwDecodeBufferNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetStatusByType(LPVOID lpPlayHandle, StatusSupportInfo *pstSupportInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetRecordSize(LPVOID lpPlayHandle, UINT32 udwFileSize);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnabledPos(LPVOID lpPlayHandle, BOOL bEnable);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPosCfgInfo(LPVOID lpPlayHandle, PosCfgInfo *pstPosCfgInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetTempeParam(LPVOID lpPlayHandle, TempeParam *pstTempePram);
/* 0: the play window's picture is scaled fast; any other value: finer (bicubic), at more processor time. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPicQuality(LPVOID lpPlayHandle, UINT32 dwPicQuality);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPacketCacheFrameNum(LPVOID lpPlayHandle, UINT32 udwFrameNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetThermalParam(LPVOID lpPlayHandle, ThermalParam *pstThermalParam);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetIVAShowParam(UINT32 udwShowParam);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnabledGPUDecode(BOOL bEnable);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnabledGPUDecodeEx(BOOL bEnable, GpuAbleState *pstGpuAbleState);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetRealPlayMemTable(UINT32 udwSystemType, PlayMemTable *pstPlayMemTable);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetRsaKey(RsaKeyInfo *pstRsaInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetRsaKey(RsaKeyInfo *pstRsaInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_CorrectFacePic(const CHAR *pcFilePath, const CHAR *pcFacePath,
                                                    LPVOID lpPlayHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDrawLanguage(UINT32 udwLanguage);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FileRemuxing(const CHAR *pcInputUrl, const CHAR *pcOutPutUrl);

/* ---- event record search */
typedef struct EventRecordParam {
    UINT32 udwChnNum;
    UINT32 *pudwChannels;
    UINT32 udwRecordType;
    INT64 tBeginTime KORVAL_ALIGN8;
    INT64 tEndTime KORVAL_ALIGN8;
    UINT32 udwLimit;
    UINT32 udwPage;
} EventRecordParam;

typedef struct EventRecordInfo {
    UINT32 udwChannelID;
    UINT32 udwRecordType;
    UINT32 udwBeginTime;
    UINT32 udwEndTime;
    UCHAR szReserve[256];
} EventRecordInfo;

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindEventRecordList(LPVOID lpUserID, EventRecordParam *pstEventRecordParam,
                                                           ListQueryResult *pstResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextEventRecordInfo(LPVOID lpFindHandle,
                                                             EventRecordInfo *pstEventRecordInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseEventRecordList(LPVOID lpFindHandle);

/* ---- cloud keep-alive, cloud media cache, relay session ID, packet buffer */
#define KORVAL_SESSION_ID_LEN 64

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_StartRtmpKeepAlive(LPVOID lpUserID, LPVOID lpPlayHandle, const CHAR *pszUrl);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_CreateCloudMediaCache(const CHAR *pszCachePath, UINT32 dwSize);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteCloudMediaCache(void);
/* pszSessionID: KORVAL_SESSION_ID_LEN bytes at least. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSessionID(LPVOID lpPlayHandle, CHAR *pszSessionID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPacketBuffer(UINT32 udwPacketBufferNum);

KORVAL_EXTERN_C_END

#endif
