/* KorvalSDK: Network identity, alarm inputs and outputs, week plans,
 * diagnosis files, storage and cloud settings, video channels of a recorder,
 * channel details, audio files and the remaining maintenance exports.
 * Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_DEVCFG_H
#define KORVAL_DEVCFG_H

KORVAL_EXTERN_C_BEGIN

/* ---- network identity and alarm inputs and outputs of ONVIF devices */

/* The address and ports an ONVIF session uses (40 bytes). */
typedef struct NetWorkInfo {
    CHAR szDevIP[32];
    UINT32 udwHttpPort;
    UINT32 udwRtspPort;
} NetWorkInfo;

/* One digital input of an ONVIF device (64 bytes). */
typedef struct AlarmInputInfo {
    CHAR szToken[64];
} AlarmInputInfo;

/* One relay output of an ONVIF device (80 bytes). udwChannelID is the
 * channel a recorder's token names ("AlarmOutput_D<n>_..."), else 0;
 * udwIdleState 1 open, 2 closed; udwDelay in seconds. */
typedef struct AlarmOutputInfo {
    CHAR szToken[64];
    UINT32 udwChannelID;
    UINT32 udwIdleState;
    UINT32 udwDelay;
    BYTE byRes[4];
} AlarmOutputInfo;

/* The NTP server of an ONVIF device (140 bytes): udwDHCP 1 when the servers
 * come from DHCP; udwAddrType 0 IPv4, 1 IPv6, 2 DNS name. */
typedef struct OnvifNTPCfg {
    UINT32 udwDHCP;
    UINT32 udwAddrType;
    CHAR szAddress[132];
} OnvifNTPCfg;

/* The first network interface of an ONVIF device (584 bytes); the mask in
 * dotted form. */
typedef struct OnvifNetworkCfg {
    UINT32 udwMTU;
    UINT32 udwDHCP;
    CHAR szIPAddress[32];
    CHAR szGateway[32];
    CHAR szSubnetMask[32];
    BYTE byRes[480];
} OnvifNetworkCfg;

#define KORVAL_MAX_PRIVACY_MASK_NUM 8

/* One privacy mask on the 0..10000 grid (x right, y down); udwIndex is the
 * mask's index, 1 for the first mask read. */
typedef struct PrivacyMaskArea {
    UINT32 udwEnabled;
    UINT32 dwTopLeftX;
    UINT32 dwTopLeftY;
    UINT32 dwBottomRightX;
    UINT32 dwBottomRightY;
    UINT32 udwIndex;
} PrivacyMaskArea;

/* The privacy masks of a channel (196 bytes). */
typedef struct PrivacyMaskCfgList {
    UINT32 udwNum;
    PrivacyMaskArea astMask[KORVAL_MAX_PRIVACY_MASK_NUM];
} PrivacyMaskCfgList;

/* The tamper alarm of a channel (260 bytes). */
typedef struct TamperAlarmCfg {
    UINT32 udwSensitivity;
    BYTE byRes[256];
} TamperAlarmCfg;

#define KORVAL_MOTION_GRID_ROWS 18
#define KORVAL_MOTION_GRID_COLUMNS 22

/* The motion alarm of a channel (868 bytes): the grid row by row, a cell 1
 * when active, 0 when not. */
typedef struct MotionAlarmCfg {
    UINT32 udwSensitivity;
    UINT32 udwObjectSize;
    UINT32 udwAlarmDelay;
    UINT16 auwGrid[KORVAL_MOTION_GRID_ROWS][KORVAL_MOTION_GRID_COLUMNS];
    BYTE byRes[64];
} MotionAlarmCfg;

#define KORVAL_MAX_ALARM_RULE_NUM 4

/* One line of a cross-line alarm (28 bytes). */
typedef struct CrossLineRule {
    UINT32 udwEnabled;
    UINT32 udwSensitivity;
    UINT32 udwDirection;
    UINT32 udwStartX;
    UINT32 udwStartY;
    UINT32 udwEndX;
    UINT32 udwEndY;
} CrossLineRule;

/* The cross-line alarm of a channel (180 bytes). */
typedef struct CrossLineAlarmCfg {
    UINT32 udwEnabled;
    CrossLineRule astLine[KORVAL_MAX_ALARM_RULE_NUM];
    BYTE byRes[64];
} CrossLineAlarmCfg;

#define KORVAL_MAX_AREA_POINT_NUM 14

typedef struct AreaPoint {
    UINT32 udwX;
    UINT32 udwY;
} AreaPoint;

/* One area of an intrusion alarm (132 bytes); an enabled area has 3 to 6
 * points. */
typedef struct IntrusionRule {
    UINT32 udwEnabled;
    UINT32 udwSensitivity;
    UINT32 udwThresholdTime;
    UINT32 udwPercent;
    UINT32 udwPointNum;
    AreaPoint astPoint[KORVAL_MAX_AREA_POINT_NUM];
} IntrusionRule;

/* The intrusion alarm of a channel (596 bytes). */
typedef struct IntrusionAlarmCfg {
    UINT32 udwEnabled;
    IntrusionRule astArea[KORVAL_MAX_ALARM_RULE_NUM];
    BYTE byRes[64];
} IntrusionAlarmCfg;

/* ---- video channels a recorder takes from other devices */

#define KORVAL_MAX_REMOTE_INDEX_NUM 512
#define KORVAL_MAX_VIDEO_CHANNEL_ID_NUM 512

/* The access settings of one video channel (2,884 bytes). szPassword is the
 * source device's password: sent encrypted with the device's key, never in
 * the clear. uwRemoteIndexNum and audwRemoteIndexList are sent by the add
 * only (at most 512); udwRemoteIndex and udwLongHaulEnabled by the modify and
 * the read. */
typedef struct ChannelsBasicInfo {
    UINT32 udwAddType;
    UINT32 udwAddressType;
    CHAR szAddress[64];
    CHAR szDDNSAddress[64];
    UINT32 udwPort;
    CHAR szLoginName[256];
    CHAR szPassword[256];
    UINT32 udwAccessProtocol;
    UINT16 uwRemoteIndexNum;
    UINT32 audwRemoteIndexList[KORVAL_MAX_REMOTE_INDEX_NUM];
    UINT32 udwRemoteIndex;
    CHAR szGBUniCode[32];
    UINT32 udwGBTransport;
    BYTE byRes[128];
    UINT32 udwIsPTZNeeded;
    UINT32 udwLongHaulEnabled;
} ChannelsBasicInfo;

/* Channel IDs: those an add created (out; udwNum is the number written) or
 * those to delete (in; at most 512). */
typedef struct ChannelsInfos {
    UINT32 udwNum;
    UINT32 audwChannelIDs[KORVAL_MAX_VIDEO_CHANNEL_ID_NUM];
} ChannelsInfos;

/* ---- channel details by kind */

/* The part every per-kind channel record begins with (412 bytes). */
typedef struct ChnBaseInfo {
    INT32 dwID;
    INT32 dwDevID;
    INT32 dwOrgID;
    UINT32 udwChnType; /* 0 encoding, 3 decoding, 4 audio, 8 local video input */
    INT32 dwStatus;
    INT32 dwChlIndex;
    CHAR szName[256];
    UINT32 udwPermission;
    UINT32 udwOfflineReason;
    UINT32 udwSpectralImagingType;
    UINT32 udwFunctionType;
    BYTE byRes[116];
} ChnBaseInfo;

#define KORVAL_MAX_DECODE_SET_NUM 64

/* A decoding channel (1,196 bytes); each count is the number of values filled. */
typedef struct DecodeChnDetailInfo {
    ChnBaseInfo stBaseInfo;
    UINT32 udwResolutionNum;
    UINT32 audwResolutionSet[KORVAL_MAX_DECODE_SET_NUM];
    UINT32 udwScreenNum;
    UINT32 audwScreenSet[KORVAL_MAX_DECODE_SET_NUM];
    INT32 dwResolutionDefault;
    BYTE byRes[260];
} DecodeChnDetailInfo;

/* An audio channel (672 bytes). */
typedef struct AudioChnDetailInfo {
    ChnBaseInfo stBaseInfo;
    INT32 dwAssociatedResID;
    BYTE byRes[256];
} AudioChnDetailInfo;

/* A local video input of a video-wall device (676 bytes). */
typedef struct ZREncodeChnDetailInfo {
    ChnBaseInfo stBaseInfo;
    INT32 dwVideoInPortType;
    BYTE byRes[260];
} ZREncodeChnDetailInfo;

/* ---- files and audio */

/* A customisation file to upload (448 bytes): the local path, then its MD5
 * digest as text. */
typedef struct UploadFileInfo {
    CHAR szFilePath[128];
    CHAR szMd5[320];
} UploadFileInfo;

/* One audio file kept on the device (1,292 bytes). */
typedef struct AudioFileInfo {
    UINT32 udwID;
    UINT32 udwStatus;
    UINT32 udwInstallType;
    CHAR szFileName[1024];
    BYTE byRes[256];
} AudioFileInfo;

/* A channel's audio output. */
typedef struct AudioOutputCfg {
    UINT32 udwType;
    UINT32 udwGain;
    BYTE byRes[128];
} AudioOutputCfg;

/* A sender the alarm listener takes alarms from without a login: a dotted
 * IPv4 address ("192.168.1.20") or a range in CIDR form ("192.168.1.0/24";
 * the bits past the prefix are ignored, "0.0.0.0/0" is every sender). */
typedef struct AlarmListenSender {
    CHAR szAddress[64];
    BYTE byRes[64];
} AlarmListenSender;

/* Process-wide settings, all set by each call (keep byRes zero).
 * udwRebootCheck 1: every later login first keeps the device's status text,
 * against which the keep-alive detects a reboot.
 * The alarm listener (KORVAL_StartAlarmListen) takes alarms from logged-in
 * devices and from the udwAlarmListenSenderNum senders at
 * pstAlarmListenSenderList (at most 1024; 0: from logged-in devices only);
 * the list is copied. A record with an entry that is not an IPv4 address or
 * range changes nothing and fails with 102. */
typedef struct SDKConfig {
    UINT32 udwRebootCheck;
    UINT32 udwAlarmListenSenderNum;
    const AlarmListenSender *pstAlarmListenSenderList;
    BYTE byRes[116];
} SDKConfig;

/* ---- network, alarm I/O, week plans and diagnosis */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevNetWorkInfo(LPVOID lpUserID, NetWorkInfo *pstNetWorkInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetNetworkBandWidth(LPVOID lpUserID, BandwidthInfo *pstBandwidthInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetInputSwitchInfo(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwIndex,
                                                         InputSwitchInfo *pstInputSwitchInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetInputSwitchInfo(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwIndex,
                                                         const InputSwitchInfo *pstInputSwitchInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetChnAudioDecodeStatus(LPVOID lpUserID, UINT32 udwChannelID,
                                                              AudioDecStatusList *pstAudioDecStatusList);
/* At most 3 entries; a larger count is refused (102) and nothing is sent. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetChnAudioDecodeStatus(LPVOID lpUserID, UINT32 udwChannelID,
                                                              const AudioDecStatusList *pstAudioDecStatusList);
/* udwEventType: 1 motion detection ... 22 SD card storage. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetChnWeekPlan(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwEventType,
                                                     WeekPlan *pstWeekPlan);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetChnWeekPlan(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwEventType,
                                                     const WeekPlan *pstWeekPlan);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetChnWeekPlanStatus(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwEventType,
                                                           UINT32 *pbWeekPlanStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetChnWeekPlanStatus(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwEventType,
                                                           UINT32 udwState);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetRecordingCap(LPVOID lpUserID, UINT32 *pbSupportRecord);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetNetworkDiagnosis(LPVOID lpUserID, const NetworkDiag *pstNetworkDiag);
/* pszFileName may be null: the device's own package. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSysDiagnosisFileUrl(LPVOID lpUserID, const CHAR *pszFileName,
                                                             DiagnosisInfoUrl *pstDiagnosisInfoUrl);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmInputList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmInputInfo(LPVOID lpFindHandle, AlarmInputInfo *pstAlarmInputInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmInputList(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmOutputList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmOutputInfo(LPVOID lpFindHandle, AlarmOutputInfo *pstAlarmOutputInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmOutputList(LPVOID lpFindHandle);
/* Times in seconds since 1970-01-01 UTC; an end of 0 is the device's
 * current time. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindSysDiagnosisInfoList(LPVOID lpUserID, INT64 ddwBeginTime, INT64 ddwEndTime,
                                                                 UINT32 *pdwFileNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDiagnosisInfo(LPVOID lpFindHandle, DiagnosisInfo *pstDiagnosisInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDiagnosisInfo(LPVOID lpFindHandle);

/* ---- storage, daylight saving, cloud, SNMP, CDN, scrambling, video channels */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryPackStatus(LPVOID lpUserID, const CHAR *pszFilePath,
                                                      UINT32 *pudwPackStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DownloadFileStream(LPVOID lpUserID, DiagnosisFileInfo *pstDiagnosisFileInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDiskFullStrategy(LPVOID lpUserID, UINT32 *pudwStorStrategy);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDiskFullStrategy(LPVOID lpUserID, UINT32 udwStorStrategy);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDiskCapacity(LPVOID lpUserID, QuotaInfo *pstQuotaInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDiskCapacity(LPVOID lpUserID, const QuotaCopyInfo *pstQuotaInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDiskMode(LPVOID lpUserID, UINT32 *pudwDiskMode);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDiskMode(LPVOID lpUserID, UINT32 udwDiskMode);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDSTCfgInfo(LPVOID lpUserID, DSTCfgInfo *pstDSTCfgInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDSTCfgInfo(LPVOID lpUserID, const DSTCfgInfo *pstDSTCfgInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnableCloudState(LPVOID lpUserID, UINT32 udwEnable);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetNetWorkCloudInfo(LPVOID lpUserID, MyCloudInfo *pstMyCloudInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetNetWorkCloudInfo(LPVOID lpUserID, const MyCloudInfo *pstMyCloudInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSNMPInfo(LPVOID lpUserID, SNMPInfo *pstSNMPInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSNMPInfo(LPVOID lpUserID, const SNMPInfo *pstSNMPInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCDNSrvInfo(LPVOID lpUserID, CDNSrvInfo *pstCDNSrvInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCDNRule(LPVOID lpUserID, CDNRule *pstCDNRule);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCDNChlList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCDNChlInfo(LPVOID lpFindHandle, CDNChlInfo *pstCDNChlInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCDNChlInfo(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVideoChlScrambleStatus(LPVOID lpUserID, UINT32 udwChannelID,
                                                                UINT32 *pbStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetVideoChlScrambleStatus(LPVOID lpUserID, UINT32 udwChannelID,
                                                                UINT32 udwStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddVideoChannel(LPVOID lpUserID, const ChannelsBasicInfo *pstChannelsBasicInfo,
                                                      ChannelsInfos *pstChannelsInfos);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVideoChannel(LPVOID lpUserID, UINT32 udwChannelID,
                                                         const ChannelsBasicInfo *pstChannelsBasicInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteVideoChannel(LPVOID lpUserID, const ChannelsInfos *pstChannelsInfos);

/* ---- video channel read, custom files, clean, shutdown, import, cloud */

/* szPassword receives the device's "PIN" text as it comes (the device does
 * not send the password in the clear). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVideoChannel(LPVOID lpUserID, UINT32 udwChannelID,
                                                      ChannelsBasicInfo *pstChannelsBasicInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_UploadCustomFile(LPVOID lpUserID, const UploadFileInfo *pstUploadFileInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_CleanDevConfig(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeviceShutdown(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ImportFile(LPVOID lpUserID, UINT32 udwChannelID, const CHAR *pszFilePath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_UnRegCloud(LPVOID lpUserID, const CHAR *pszUserName);

/* ---- scrolling OSD, SDK settings, audio files and output, containers,
 * channel synchronisation, ONVIF authentication mode */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetScrollOSDContent(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwOSDIndex,
                                                          MarqueeContentInfo *pstMarqueeContentInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetScrollOSDContent(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwOSDIndex,
                                                          const MarqueeContentInfo *pstMarqueeContentInfo);
/* pszFilePath: UTF-8; at most 255 bytes once converted. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ImportAudioFile(LPVOID lpUserID, const CHAR *pszFilePath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteAudioFile(LPVOID lpUserID, UINT32 udwAudioFileID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetAudioOutputCfg(LPVOID lpUserID, UINT32 udwChannelID,
                                                        AudioOutputCfg *pstAudioOutputCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAudioOutputCfg(LPVOID lpUserID, UINT32 udwChannelID,
                                                        const AudioOutputCfg *pstAudioOutputCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FormatContainers(LPVOID lpUserID, const ContainerList *pstContainerList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SyncDeviceChlInfo(LPVOID lpUserID, const DevIDList *pstDevIDList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetAuthModeInfo(LPVOID lpUserID, UINT32 udwChannelID, UINT32 *pdwAuthMode);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAuthModeInfo(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwAuthMode);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSDKConfig(const SDKConfig *pstSDKConfig);
/* *pudwFileNum receives the number of files listed. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAudioFileList(LPVOID lpUserID, UINT32 *pudwFileNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAudioFileInfo(LPVOID lpFindHandle, AudioFileInfo *pstAudioFileInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAudioFileList(LPVOID lpFindHandle);

KORVAL_EXTERN_C_END

#endif /* KORVAL_DEVCFG_H */
