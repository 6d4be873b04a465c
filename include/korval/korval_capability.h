/* KorvalSDK: Capabilities of a device and its channels, and configuration by command code. Included by
 * KorvalSDK.h; do not include directly. */
#ifndef KORVAL_CAPABILITY_H
#define KORVAL_CAPABILITY_H

KORVAL_EXTERN_C_BEGIN

/* ---- image capabilities of a channel ------------------------------------------------------------------- */

#define KORVAL_MAX_IMAGE_CAP_LIST_NUM 16
#define KORVAL_MAX_SHUTTER_TIME_RANGE_NUM 28
#define KORVAL_MAX_LAMP_CAP_NUM 16
#define KORVAL_MAX_ENVIRONMENT_TYPE_NUM 2

/* One lamp of a channel (612 bytes). */
typedef struct LampCapInfo {
    UINT32 udwLampType;
    UINT32 udwLampCtrlModeListNum;
    UINT32 audwLampCtrlModeList[KORVAL_MAX_IMAGE_CAP_LIST_NUM];
    UINT32 udwSupportNearLampCfg;
    UINT32 udwSupportMiddleLampCfg;
    UINT32 udwSupportFarLampCfg;
    UINT32 udwSupportSuperFarLampCfg;
    UINT32 udwSupportLaserAngleCfg;
    UINT32 udwLaserAngleMin;
    UINT32 udwLaserAngleMax;
    BYTE byRes[512];
} LampCapInfo;

/* What a channel's image pipeline supports (15,328 bytes). Each list's count is the device's, never more
 * than the entries written. */
typedef struct ImageCapInfo {
    UINT32 udwIsSupportCfg;
    UINT32 udwSupportCorrectCfg;
    /* enhancement */
    INT32 dwImageRotationModeNum;
    UINT32 audwImageRotationModeList[KORVAL_MAX_IMAGE_CAP_LIST_NUM];
    UINT32 udwIsSupportSharpness;
    UINT32 udwIsSupport2DNoiseReduce;
    UINT32 udwIsSupport3DNoiseReduce;
    UINT32 udwSupportIlluminationCfg;
    UINT32 udwSupportEPTZ;
    /* focus */
    UINT32 udwSupportFocusCfg;
    UINT32 udwFocusModeNum;
    UINT32 audwFocusModeList[KORVAL_MAX_IMAGE_CAP_LIST_NUM];
    UINT32 udwFocusSceneNum;
    UINT32 audwFocusSceneList[KORVAL_MAX_IMAGE_CAP_LIST_NUM];
    BYTE byRes1[512];
    /* lamps */
    UINT32 udwLampNum;
    LampCapInfo astLampInfos[KORVAL_MAX_LAMP_CAP_NUM];
    BYTE byRes2[512];
    /* exposure */
    UINT32 udwSupportCompensation;
    UINT32 udwExposureModeNum;
    UINT32 audwExposureModeList[KORVAL_MAX_IMAGE_CAP_LIST_NUM];
    UINT32 udwSupportIrisCfg;
    UINT32 udwIrisRangeNum;
    UINT32 audwIrisRangeList[KORVAL_MAX_IMAGE_CAP_LIST_NUM];
    UINT32 udwMinGain;
    UINT32 udwMaxGain;
    UINT32 udwSupportHLCCfg;
    UINT32 udwSupportMeteringCfg;
    BYTE byRes3[4];
    UINT32 udwMeteringModeNum;
    UINT32 audwMeteringModeList[KORVAL_MAX_IMAGE_CAP_LIST_NUM];
    /* exposure: shutter */
    UINT32 udwSupportShutterTimeCfg;
    UINT32 udwShutterTimeUnit;
    UINT32 udwShutterTimeRangeNum;
    UINT32 audwShutterTimeRangeList[KORVAL_MAX_SHUTTER_TIME_RANGE_NUM];
    UINT32 udwSupportSlowShutterCfg;
    UINT32 udwSlowShutterTimeRangeNum;
    UINT32 audwSlowShutterTimeRangeList[KORVAL_MAX_IMAGE_CAP_LIST_NUM];
    BYTE byRes4[512];
    /* exposure: wide dynamic range */
    UINT32 udwSupportWideDynamicCfg;
    UINT32 udwWideDynamicModeNum;
    UINT32 audwWideDynamicModeList[KORVAL_MAX_IMAGE_CAP_LIST_NUM];
    BYTE byRes5[560];
    /* exposure: day and night */
    UINT32 udwSupportDayNightCfg;
    UINT32 udwDayNightModeNum;
    UINT32 audwDayNightModeList[KORVAL_MAX_IMAGE_CAP_LIST_NUM];
    UINT32 udwSupportSensibilityCfg;
    UINT32 udwSupportSwitchingCfg;
    BYTE byRes6[1024];
    /* white balance */
    UINT32 udwWhiteBalanceModeNum;
    UINT32 audwWhiteBalanceModeList[KORVAL_MAX_IMAGE_CAP_LIST_NUM];
    BYTE byRes7[512];
    /* scenes */
    UINT32 udwSupportSceneCfg;
    UINT32 udwSceneTemplateNum;
    UINT32 udwSceneTypeNum;
    UINT32 audwSceneTypeList[KORVAL_MAX_IMAGE_CAP_LIST_NUM];
    UINT32 udwTriggerNum;
    UINT32 udwEnvironmentTypeNum;
    UINT32 audwEnvironmentTypeList[KORVAL_MAX_ENVIRONMENT_TYPE_NUM];
    BYTE byRes8[512];
    UINT32 udwSupportMonoColorFusion;
    BYTE byRes9[408];
} ImageCapInfo;

/* One channel's image capabilities in a list (15,844 bytes). */
typedef struct ImageChnCapInfo {
    UINT32 udwChannelID;
    ImageCapInfo stImageCap;
    BYTE byRes[512];
} ImageChnCapInfo;

/* The image capabilities of several channels (520 bytes on 32-bit targets): udwNum is the capacity of the
 * entry array on input and the number filled (or needed, with 130) on output. */
typedef struct ImageCapInfoList {
    UINT32 udwNum;
    ImageChnCapInfo *pstCapInfo;
    BYTE byRes[512];
} ImageCapInfoList;

/* ---- system, management and search capabilities ---------------------------------------------------------- */

/* What one video channel supports (796 bytes). */
typedef struct VideoCapabilityInfo {
    INT32 dwChannelID;
    /* PTZ */
    UINT32 udwIsPTZSupported;
    UINT32 udwIsTrackSupported;
    BYTE byRes1[128];
    /* video */
    UINT32 udwIsImageSettingsSupported;
    UINT32 udwSupportCorrectCfg;
    UINT32 udwSupportEPTZ;
    UINT32 udwIsMultiViewSupported;
    BYTE byRes2[116];
    /* playback */
    UINT32 udwIsStepSupported;
    UINT32 udwIsIntgVodSupported;
    BYTE byRes3[128];
    /* smart */
    UINT32 udwIsPassengerFlowSupported;
    UINT32 udwIsVehicleRecognitionSupported;
    UINT32 udwIsCrossLineSupported;
    UINT32 udwIsIntrusionSupported;
    UINT32 udwIsStructureRecognitionSupported;
    UINT32 udwIsFaceRecognitionSupported;
    UINT32 udwIsFaceDetectionSupported;
    UINT32 udwIsBoxDomeLinkageSupported;
    UINT32 udwIsAttributeOverlaySupported;
    UINT32 udwIsLinesPeopleCountingSupported;
    UINT32 udwIsAreasPeopleCountingSupported;
    UINT32 udwIsAccessZoneSupported;
    UINT32 udwIsLeaveZoneSupported;
    BYTE byRes4[336];
} VideoCapabilityInfo;

/* The device's system capabilities (2,064 bytes). */
typedef struct KORVAL_SYS_CAPABILITY_S {
    UINT32 udwAudioFileMaxNum;
    UINT32 udwAudioFileMaxSize;
    UINT32 udwAudioFileFormatNum;
    CHAR szAudioFileFormatList[256];
    BYTE byRes1[1540];
    UINT32 udwSupportedChannelNums;
    BYTE byRes2[252];
} KORVAL_SYS_CAPABILITY_S;

/* The smart-management capabilities (296 bytes) of the device (udwDevID 0) or of a device it manages. */
typedef struct ManagementCap {
    UINT32 udwDevID;
    UINT32 udwSupportAlarmRelatedData;
    UINT32 udwSupportSearchByImage;
    UINT32 udwSupportObjectSearch;
    UINT32 udwSupportFaceSearch;
    UINT32 udwSupportPersonSearch;
    UINT32 udwSupportVehicleSearch;
    UINT32 udwSupportNonMotorVehicleSearch;
    UINT32 udwSupportPassengerFlowStatistic;
    UINT32 udwSupportHeatMapStatistic;
    BYTE byRes[256];
} ManagementCap;

/* The caller arrays below: each count is the array's capacity on input and the number of entries on output
 * (the number needed, with 130). */

/* Alarm-related data capabilities (276 bytes on 32-bit targets). */
typedef struct AlarmRelatedDataCap {
    UINT32 udwDevID;
    UINT32 udwImageDataTypeNum;
    UINT32 *pudwImageDataTypes;
    UINT32 udwAlarmTypeNum;
    UINT32 *pudwAlarmTypes;
    BYTE byRes[256];
} AlarmRelatedDataCap;

/* One image data type and the most results a search returns of it (264 bytes). */
typedef struct ResultDataCap {
    UINT32 udwImageDataType;
    UINT32 udwResultMaxNum;
    BYTE byRes[256];
} ResultDataCap;

/* Search by image (288 bytes on 32-bit targets). */
typedef struct SearchByImageCap {
    UINT32 udwDevID;
    UINT32 udwTaskMaxNum;
    UINT32 udwResultDataCapNum;
    ResultDataCap *pstResultDataCaps;
    UINT32 udwCompareTypeNum;
    UINT32 *pudwCompareTypes;
    UINT32 udwObjectTypeNum;
    UINT32 *pudwObjectTypes;
    BYTE byRes[256];
} SearchByImageCap;

/* Face, person, vehicle and non-motor-vehicle search (268 bytes on 32-bit targets). */
typedef struct ObjectSearchCap {
    UINT32 udwDevID;
    UINT32 udwResultDataCapNum;
    ResultDataCap *pstResultDataCaps;
    BYTE byRes[256];
} ObjectSearchCap;

/* The resources of one video channel (608 bytes). */
typedef struct VideoChnResCap {
    UINT32 udwVideoChannelID;
    UINT32 udwSpectralImagingType;
    UINT32 udwFunctionType;
    BYTE byRes1[64];
    UINT32 udwSupportImageChannel;
    UINT32 udwSupportIntelligentChannel;
    UINT32 udwSupportAudioChannel;
    UINT32 udwSupportAlarmChannel;
    UINT32 udwSupportPTZChannel;
    BYTE byRes2[512];
} VideoChnResCap;

/* The resources of one managed device (1,052 bytes on 32-bit targets). */
typedef struct DevSysResCap {
    UINT32 udwID;
    UINT32 udwVideoChnNum;
    VideoChnResCap *pstVideoChnResCaps;
    UINT32 udwSupportedIOInputChannelNums;
    UINT32 udwSupportedIOOutputChannelNums;
    UINT32 udwSupportedAudioInChannelNums;
    UINT32 udwSupportedAudioOutChannelNums;
    BYTE byRes[1024];
} DevSysResCap;

typedef struct DevSysResCapList {
    UINT32 udwNum;
    DevSysResCap *pstDevSysResCaps;
} DevSysResCapList;

typedef struct ChnSysResCapList {
    UINT32 udwNum;
    VideoChnResCap *pstVideoChnResCaps;
} ChnSysResCapList;

/* ---- access-control capabilities (KORVAL_GetDeviceCapability 15 and 24) ---------------------------------- */

/* The capture capability of an access-control device (132 bytes). */
typedef struct KORVAL_PACS_CAP_INFO_S {
    UINT32 udwSupportCaptureMode;
    BYTE byRes[128];
} KORVAL_PACS_CAP_INFO_S;

/* One device model of a manufacturer (352 bytes). */
typedef struct PacsModelInfo {
    UINT32 udwID;
    CHAR szName[64];
    UINT32 udwMode;
    UINT32 audwPort[4];
    UINT32 udwComBaudrate;
    UINT32 udwRemoteConctrolCap;
    BYTE byRes[256];
} PacsModelInfo;

/* One manufacturer (332 bytes). udwModelNum: in, the entries pstModelList holds; out, the models. */
typedef struct PacsManufacInfo {
    UINT32 udwID;
    CHAR szName[64];
    UINT32 udwModelNum;
    PacsModelInfo *pstModelList;
    BYTE byRes[256];
} PacsManufacInfo;

/* One manufacturer type (332 bytes). udwManuNum: in, the entries pstManufacList holds; out, the manufacturers. */
typedef struct PacsManuTypeInfo {
    UINT32 udwType;
    CHAR szName[64];
    UINT32 udwManuNum;
    PacsManufacInfo *pstManufacList;
    BYTE byRes[256];
} PacsManuTypeInfo;

/* The device types an access-control device supports (520 bytes), in arrays the caller owns on three levels.
 * udwNum: in, the entries pstDeviceCapList holds; out, the manufacturer types. A level whose array is too small
 * answers 130 with the count it needs written into its count field: enlarge that array and ask again. */
typedef struct KORVAL_DEVICE_CAPABILITY_S {
    UINT32 udwNum;
    PacsManuTypeInfo *pstDeviceCapList;
    BYTE byRes[512];
} KORVAL_DEVICE_CAPABILITY_S;

/* ---- configuration and capabilities by command code ------------------------------------------------------ */

/* The command code chooses the record the buffer holds and its least size; a buffer below that size is
 * refused with 102 and nothing is asked of the device. pdwBytesReturned must not be null; only capability
 * commands 3 and 10 write it. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevConfig(LPVOID lpUserID, UINT32 dwChannelID, UINT32 dwCommand,
                                                   LPVOID lpOutBuffer, UINT32 dwOutBufferSize,
                                                   UINT32 *pdwBytesReturned);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDevConfig(LPVOID lpUserID, UINT32 dwChannelID, UINT32 dwCommand,
                                                   LPVOID lpInBuffer, UINT32 dwInBufferSize);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDeviceCapability(LPVOID lpUserID, UINT32 dwChannelID, UINT32 dwCommand,
                                                          LPVOID lpOutBuffer, UINT32 dwOutBufferSize,
                                                          UINT32 *pdwBytesReturned);
/* Capability lists of every channel (dwMode 0) or of one channel (dwMode 2). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevConfig_V30(LPVOID lpUserID, UINT32 dwChannelID, UINT32 dwMode,
                                                       UINT32 dwCommand, UINT32 dwOutBufferSize,
                                                       LPVOID lpOutBuffer);

KORVAL_EXTERN_C_END

#endif /* KORVAL_CAPABILITY_H */
