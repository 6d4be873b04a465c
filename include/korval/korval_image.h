/* KorvalSDK: Image scenes and image settings of a video channel. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_IMAGE_H
#define KORVAL_IMAGE_H

KORVAL_EXTERN_C_BEGIN

/* ---- scenes: named sets of image parameters the device switches to by itself */

#define KORVAL_MAX_IMAGE_SCENE_NUM 5
#define KORVAL_MAX_SCENE_TRIGGER_NUM 4
#define KORVAL_MAX_SCENE_ENVIRONMENT_NUM 2

/* Automatic scene switching of a channel (260 bytes). */
typedef struct ImageSceneAutoSwitchInfo {
    UINT32 udwEnabled;
    BYTE byRes[256];
} ImageSceneAutoSwitchInfo;

/* The current or the default scene template of a channel (260 bytes). */
typedef struct ImageSceneTemplateInfo {
    UINT32 udwID;
    BYTE byRes[256];
} ImageSceneTemplateInfo;

/* An environment condition of a trigger (268 bytes): the device's environment type and its range. */
typedef struct ImageSceneEnvironment {
    UINT32 udwType;
    UINT32 udwMin;
    UINT32 udwMax;
    BYTE byRes[256];
} ImageSceneEnvironment;

/* When the device switches to a scene (828 bytes): a daily time section (the device's time texts) and up to two
 * environment conditions; udwEnvironmentNum is the number of conditions filled. */
typedef struct ImageSceneTrigger {
    CHAR szBegin[16];
    CHAR szEnd[16];
    UINT32 udwEnvironmentNum;
    ImageSceneEnvironment astEnvironment[KORVAL_MAX_SCENE_ENVIRONMENT_NUM];
    BYTE byRes[256];
} ImageSceneTrigger;

/* One scene of a channel (3,716 bytes); udwID chooses the scene of the single-scene requests. */
typedef struct ImageSceneInfo {
    CHAR szName[128];
    UINT32 udwAutoSwitchEnable;
    UINT32 udwID;
    UINT32 udwType;
    UINT32 udwPriority;
    UINT32 udwTriggerNum;
    ImageSceneTrigger astTrigger[KORVAL_MAX_SCENE_TRIGGER_NUM];
    BYTE byRes[256];
} ImageSceneInfo;

/* Every scene of a channel (18,840 bytes); reading sets udwNum to the number of scenes filled. */
typedef struct ImageAllSceneInfo {
    UINT32 udwNum;
    ImageSceneInfo astScene[KORVAL_MAX_IMAGE_SCENE_NUM];
    BYTE byRes[256];
} ImageAllSceneInfo;

/* ---- image settings */

/* Basic imaging values (268 bytes); the same device setting as the first four values of ImageEnhanceCfg, read and
 * written as signed numbers. */
typedef struct ImagingCfg {
    INT32 dwContrast;
    INT32 dwBrightness;
    INT32 dwSaturation;
    INT32 dwSharpness;
    BYTE byRes[252];
} ImagingCfg;

/* Image enhancement (280 bytes). */
typedef struct ImageEnhanceCfg {
    UINT32 udwBrightness;
    UINT32 udwContrast;
    UINT32 udwSaturation;
    UINT32 udwSharpness;
    UINT32 udwImageRotation;
    UINT32 udw2DNoiseReduce;
    UINT32 udw3DNoiseReduce;
    BYTE byRes[252];
} ImageEnhanceCfg;

/* Exposure (1,524 bytes); modes and levels are the device's numbers. */
typedef struct ImageExposureCfg {
    UINT32 udwMode;
    INT32 dwCompensationLevel;
    UINT32 udwHLCSensitivity;
    UINT32 udwIris; /* iris */
    UINT32 udwMinIris;
    UINT32 udwMaxIris;
    BYTE byRes1[128];
    UINT32 udwShutter; /* shutter */
    UINT32 udwMinShutter;
    UINT32 udwMaxShutter;
    UINT32 udwIsEnableSlowShutter;
    UINT32 udwSlowestShutter;
    BYTE byRes2[128];
    UINT32 udwGain; /* gain */
    UINT32 udwMinGain;
    UINT32 udwMaxGain;
    BYTE byRes3[128];
    UINT32 udwWideDynamicMode; /* wide dynamic range */
    UINT32 udwWideDynamicLevel;
    UINT32 udwOpenSensitivity;
    UINT32 udwCloseSensitivity;
    UINT32 udwAntiFlicker;
    BYTE byRes4[128];
    UINT32 udwMeteringMode; /* metering */
    UINT32 udwRefBrightness;
    UINT32 udwHoldTime;
    UINT32 udwTopLeftX; /* the metering area */
    UINT32 udwTopLeftY;
    BYTE byRes5[128];
    UINT32 udwBottomRightX;
    UINT32 udwBottomRightY;
    BYTE byRes6[384];
    UINT32 udwDayNightMode; /* day and night */
    UINT32 udwDayNightSensitivity;
    UINT32 udwDayNightTime;
    BYTE byRes7[128];
    UINT32 udwAERecoveryTime;
    BYTE byRes8[252];
} ImageExposureCfg;

/* White balance (268 bytes). */
typedef struct ImageWhiteBalanceCfg {
    UINT32 udwMode;
    INT32 dwRedOffset;
    INT32 dwBlueOffset;
    BYTE byRes[256];
} ImageWhiteBalanceCfg;

/* Lamp (illuminator) control (288 bytes). */
typedef struct ImageLampCtrlCfg {
    UINT32 udwEnabled;
    UINT32 udwType;
    UINT32 udwMode;
    UINT32 udwNearLevel;
    UINT32 udwMiddleLevel;
    UINT32 udwFarLevel;
    UINT32 udwSuperFarLevel;
    UINT32 udwLaserAngle;
    BYTE byRes[256];
} ImageLampCtrlCfg;

/* A command to the back-focus motor of the device (264 bytes). */
typedef struct BackFocusCtrl {
    UINT32 udwCmd;
    UINT32 udwPara1;
    BYTE byRes[256];
} BackFocusCtrl;

KORVAL_EXTERN_C_END

#endif /* KORVAL_IMAGE_H */
