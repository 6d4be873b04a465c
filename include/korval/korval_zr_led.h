/* KorvalSDK: Records of LED screens driven by a video-wall controller: the LED-wall layout with its
 * receiving-card wiring and signal backups, the mapping, the receiving cards (status, physical parameters,
 * driver-chip configuration, gamma, bad points, task progress), the capabilities of the video outputs and
 * inputs, image-input modes, and the picture settings, point and seam calibration of the screen.
 * Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ZR_LED_H
#define KORVAL_ZR_LED_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_ZR_MAX_WIRED_CARD 64
#define KORVAL_ZR_MAX_RECV_CARD 64
#define KORVAL_ZR_MAX_GAMMA 1024
/* A point-calibration file target with this output or card ID names none. */
#define KORVAL_ZR_LED_ID_NONE 0xFFFFFFFFu

/* ---- LED-wall layout and mapping --------------------------------------------------------------------------- */

/* One receiving card of an output's chain: its place in the card grid (40 bytes). */
typedef struct ZRWiredCardInfo {
    UINT32 udwRowNo;
    UINT32 udwColumnNo;
    BYTE byRes[32];
} ZRWiredCardInfo;

/* One video output of the LED wall and the cards it feeds, in chain order (2696 bytes). ReceiveCardNum may
 * exceed KORVAL_ZR_MAX_WIRED_CARD; at most that many placements travel. */
typedef struct ZRWiredCfg {
    UINT32 udwVideoOutID;
    UINT32 udwReceiveCardNum;
    ZRWiredCardInfo astReceiveCardInfoList[KORVAL_ZR_MAX_WIRED_CARD];
    BYTE byRes[128];
} ZRWiredCfg;

/* A master device port and the backup port that replaces it (648 bytes). */
typedef struct ZRSignalBackupInfo {
    CHAR szMasterDevice[256];
    UINT32 udwMasterPortID;
    CHAR szBackupDevice[256];
    UINT32 udwBackupPortID;
    BYTE byRes[128];
} ZRSignalBackupInfo;

/* The LED-wall layout (292 bytes). WiredCfgNum: on create and modify the entries of the wired array sent, on
 * reading the device's count. SignalBackupListNum: on create and modify the entries sent; on reading the
 * capacity of pstSignalBackupList on input and the entries filled on output, or, with no array, the number
 * the device holds. */
typedef struct ZRLEDWallLayoutInfo {
    UINT32 udwID;
    CHAR szName[260];
    UINT32 udwRowNum;
    UINT32 udwColumnNum;
    INT32 dwZoomEnabled;
    UINT32 udwUsageMode;
    UINT32 udwWiredCfgNum;
    UINT32 udwSignalBackupListNum;
    ZRSignalBackupInfo *pstSignalBackupList;
} ZRLEDWallLayoutInfo;

/* The LED-wall mapping (272 bytes); the signal backups as in the layout. */
typedef struct ZRLEDWallMappingInfo {
    INT32 dwEnabled;
    CHAR szMappingName[260];
    UINT32 udwSignalBackupListNum;
    ZRSignalBackupInfo *pstSignalBackupList;
} ZRLEDWallMappingInfo;

/* An ID the device answered with and its new change counter. */
typedef struct ZRIDAndLastChange {
    UINT32 udwID;
    UINT32 udwLastChange;
} ZRIDAndLastChange;

/* ---- receiving cards --------------------------------------------------------------------------------------- */

/* The status of one receiving card (612 bytes). */
typedef struct ZRRecvCardStatus {
    UINT32 udwIndex;
    UINT32 udwStatus;
    CHAR szReceiveCardType[64];
    UINT32 udwChipType;
    UINT32 udwHight;
    UINT32 udwWidth;
    CHAR szVersion[260];
    UINT32 udwTemperature;
    UINT32 udwVoltage;
    UINT32 udwRunTime;
    BYTE byRes[256];
} ZRRecvCardStatus;

/* The cards of one video output (39436 bytes); ReceiveCardNum as the device reports it, at most
 * KORVAL_ZR_MAX_RECV_CARD entries filled. */
typedef struct ZRRecvCardsStatusInfo {
    UINT32 udwVideoOutID;
    UINT32 udwVideoOutIndex;
    UINT32 udwReceiveCardNum;
    ZRRecvCardStatus astReceiveCardInfoList[KORVAL_ZR_MAX_RECV_CARD];
    BYTE byRes[256];
} ZRRecvCardsStatusInfo;

/* One data-group swap (72 bytes). */
typedef struct ZRDataGroupSwap {
    UINT32 udwIndex;
    UINT32 udwValue;
    BYTE byRes[64];
} ZRDataGroupSwap;

/* The LED module the cards drive (400 bytes). */
typedef struct ZRRecvCardModuleInfo {
    UINT32 udwChipType;
    CHAR szDecodeIC[128];
    UINT32 udwSannNum;
    UINT32 udwModuleWidth;
    UINT32 udwModuleHigh;
    BYTE byRes[256];
} ZRRecvCardModuleInfo;

/* The box of the cards (20 bytes). DataGroups is the capacity of pstDataGroupsSwapList on input and the
 * entries filled on output; with swaps to read and no array the read fails with 105 and DataGroups holds
 * the device's count. */
typedef struct ZRRecvCardBoxInfo {
    UINT32 udwBoxWidth;
    UINT32 udwBoxHigh;
    UINT32 udwCascade;
    UINT32 udwDataGroups;
    ZRDataGroupSwap *pstDataGroupsSwapList;
} ZRRecvCardBoxInfo;

/* The physical parameters of the cards (420 bytes). */
typedef struct ZRRecvCardDevPhyParm {
    ZRRecvCardModuleInfo stModuleInfo;
    ZRRecvCardBoxInfo stBoxInfo;
} ZRRecvCardDevPhyParm;

/* The chip registers of one register group (140 bytes). */
typedef struct ZRRegisterGroup {
    UINT32 udwRedChipRegister;
    UINT32 udwGreenChipRegister;
    UINT32 udwBlueChipRegister;
    BYTE byRes[128];
} ZRRegisterGroup;

/* The driver-chip parameter configuration of the cards (21084 bytes): the register texts of one chip family
 * and the values of the other; both travel whatever ChipType says. RegisterGroupNum: on writing the entries
 * sent; on reading the capacity of pastRegisterGroupList on input and the entries filled on output, or, with
 * no array, the device's count. */
typedef struct ZRRecvCardsParamCfg {
    UINT32 udwChipType;
    CHAR szPmData[4096];
    CHAR szDmFirstData[4096];
    CHAR szDmSecondData[4096];
    CHAR szDmThirdData[8192];
    CHAR szBitData[256];
    BYTE byRes[256];
    UINT32 udwDCLKRate;
    UINT32 udwDCLKPhase;
    UINT32 udwDCLKDutyCycle;
    UINT32 udwDivisionFactor;
    UINT32 udwGCLKRate;
    UINT32 udwGCLKPhase;
    UINT32 udwGCLKDutyCycle;
    UINT32 udwRefreshFrequency;
    UINT32 udwRefreshPower;
    UINT32 udwGrayLevel;
    UINT32 udwLineBlankTimes;
    UINT32 udwNewLineTime;
    UINT32 udwEndTimeOfAfterglow;
    UINT32 udwAfterglowClearEnable;
    UINT32 udwVanishPotentialLevel;
    UINT32 udwVanishEnhancementEnabled;
    UINT32 udwMaxnumOfBrightness;
    UINT32 udwEffectiveRateOfBrightness;
    UINT32 udwDisplayMode;
    UINT32 udwSaveEnergyMode;
    UINT32 udwRegisterGroupNum;
    ZRRegisterGroup *pastRegisterGroupList;
} ZRRecvCardsParamCfg;

/* One gamma entry (136 bytes). */
typedef struct ZRGammaInfo {
    UINT32 udwIndex;
    UINT32 udwValue;
    BYTE byRes[128];
} ZRGammaInfo;

/* The gamma table (139268 bytes): at most KORVAL_ZR_MAX_GAMMA entries travel either way; a read keeps the
 * device's Num, which may be larger. */
typedef struct ZRGammaInfoList {
    UINT32 udwNum;
    ZRGammaInfo astGammaInfoList[KORVAL_ZR_MAX_GAMMA];
} ZRGammaInfoList;

typedef struct ZRClearBadPointInfo {
    UINT32 udwEnable;
    UINT32 udwType;
    UINT32 udwRedChipValue;
    UINT32 udwGreenChipValue;
    UINT32 udwBlueChipValue;
} ZRClearBadPointInfo;

/* The progress of a long task on the device. */
typedef struct ZRProgressInfo {
    UINT32 udwStatus;
    UINT32 udwPercent;
} ZRProgressInfo;

/* ---- output and input capabilities, image-input modes ------------------------------------------------------- */

typedef struct ZRResolutionInfo {
    UINT32 udwWidth;
    UINT32 udwHeight;
    UINT32 udwFrameRate;
} ZRResolutionInfo;

/* The timing of a resolution (32 bytes). */
typedef struct ZRAdvanceParameters {
    UINT32 udwHorizontalTotalPixets;
    UINT32 udwHorizontalSyncFrontier;
    UINT32 udwHorizontalSyncWidth;
    UINT32 udwHorizontalSyncPolarity;
    UINT32 udwVerticalTotalPixets;
    UINT32 udwVerticalSyncFrontier;
    UINT32 udwVerticalSyncWidth;
    UINT32 udwVerticalSyncPolarity;
} ZRAdvanceParameters;

/* What one video output can carry (284 bytes). */
typedef struct ZRVideoOutCapInfo {
    UINT32 udwVideoOutID;
    UINT32 udwMaxWidth;
    UINT32 udwMaxHeight;
    UINT32 udwMinWidth;
    UINT32 udwMinHeight;
    UINT32 udwMaxResolution;
    UINT32 udwMaxDataBandwidth;
    BYTE byRes[256];
} ZRVideoOutCapInfo;

/* VideoOutNum: the capacity of the array on input, the device's count of outputs on output (at most the
 * capacity entries are filled). */
typedef struct ZROutputChlCapInfo {
    UINT32 udwVideoOutNum;
    ZRVideoOutCapInfo *pstVideoOutCapInfoList;
} ZROutputChlCapInfo;

/* What one video input can carry (272 bytes). */
typedef struct ZRVideoInCapInfo {
    UINT32 udwVideoInID;
    UINT32 udwMaxWidth;
    UINT32 udwMaxHeight;
    UINT32 udwMaxDataBandwidth;
    UINT32 udwMinWidth;
    UINT32 udwMinHeight;
    UINT32 udwMaxResolution;
    BYTE byRes[244];
} ZRVideoInCapInfo;

/* VideoInNum as VideoOutNum above. */
typedef struct ZRInputChlCapInfo {
    UINT32 udwVideoInNum;
    ZRVideoInCapInfo *pstVideoInCapInfoList;
} ZRInputChlCapInfo;

/* How one video input takes in its signal (236 bytes). The polarities are not carried. */
typedef struct ZRImgInModeInfo {
    UINT32 udwVideoInputID;
    UINT32 udwImageInMode;
    UINT32 udwWidth;
    UINT32 udwHeight;
    BYTE byRes1[64];
    UINT32 udwFrameRate;
    INT32 dwAdvancedParametersEffect;
    UINT32 udwHorizontalTotalPixets;
    UINT32 udwHorizontalSyncFrontier;
    UINT32 udwHorizontalSyncWidth;
    UINT32 udwHorizontalSyncPolarity;
    UINT32 udwVerticalTotalPixets;
    UINT32 udwVerticalSyncFrontier;
    UINT32 udwVerticalSyncWidth;
    UINT32 udwVerticalSyncPolarity;
    BYTE byRes2[116];
} ZRImgInModeInfo;

/* Num: the capacity of the array on input; the entries filled, or the number needed with 130, on output. */
typedef struct ZRImgInModeInfoList {
    UINT32 udwNum;
    ZRImgInModeInfo *pstImgInModeInfoList;
} ZRImgInModeInfoList;

/* What an LED output shows: Type 1 is one pure colour, Color. */
typedef struct ZRDisplayParam {
    UINT32 udwType;
    UINT32 udwColor;
} ZRDisplayParam;

/* ---- picture settings and calibration ---------------------------------------------------------------------- */

typedef struct ZRLEDImageCfg {
    UINT32 udwContrast;
    UINT32 udwSaturation;
    UINT32 udwColorMode;
    UINT32 udwBrightness;
} ZRLEDImageCfg;

typedef struct ZRPointCalCfg {
    UINT32 udwEnabled;
    UINT32 udwType;
} ZRPointCalCfg;

/* One seam line and its ratio (276 bytes). */
typedef struct ZRSeamInfo {
    UINT32 udwStartX;
    UINT32 udwStartY;
    UINT32 udwEndX;
    UINT32 udwEndY;
    UINT32 udwSeamRatio;
    BYTE byRes[256];
} ZRSeamInfo;

/* Num entries of pstSeamInfoList are sent; a non-zero Num without the array is refused with 102. */
typedef struct ZRSeamInfoList {
    UINT32 udwNum;
    ZRSeamInfo *pstSeamInfoList;
} ZRSeamInfoList;

typedef struct ZRReflineInfo {
    INT32 dwEnabled;
    UINT32 udwX;
    UINT32 udwY;
} ZRReflineInfo;

typedef struct ZRSelectedSeamInfo {
    UINT32 udwStartX;
    UINT32 udwStartY;
    UINT32 udwEndX;
    UINT32 udwEndY;
} ZRSelectedSeamInfo;

/* Gradual brightening when the screen lights up (280 bytes); both groups travel whatever Mode says. */
typedef struct ZRScrnBrightGradualCfg {
    UINT32 udwEnabled;
    UINT32 udwMode;
    UINT32 udwLightUpTimeStep;
    UINT32 udwLightUpStep;
    BYTE byRes[256];
    UINT32 udwRegion;
    UINT32 udwPowerOffDuration;
} ZRScrnBrightGradualCfg;

/* ---- exports: LED walls and receiving cards ----------------------------------------------------------------- */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateLEDWallInfo(LPVOID lpUserID, ZRLEDWallLayoutInfo *pstLEDWallLayoutInfo,
                                                           ZRWiredCfg *pstZRWiredCfgList,
                                                           ZRIDAndLastChange *pstIDAndLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyLEDWallInfo(LPVOID lpUserID, ZRLEDWallLayoutInfo *pstLEDWallLayoutInfo,
                                                           ZRWiredCfg *pstZRWiredCfgList, UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteLEDWallInfo(LPVOID lpUserID, UINT32 *pudwLastChange);
/* Fills the layout record (and the caller's signal-backup array); one ZRWiredCfg per output follows. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindLEDWallList(LPVOID lpUserID, ZRLEDWallLayoutInfo *pstLEDWallLayoutInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextLEDWallInfo(LPVOID lpFindHandle, ZRWiredCfg *pstZRWiredCfgList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseLEDWallInfo(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetLEDWallMapping(LPVOID lpUserID, ZRLEDWallMappingInfo *pstMappingInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetLEDWallMapping(LPVOID lpUserID, ZRLEDWallMappingInfo *pstMappingInfo);

/* *pudwNum: the number of outputs the device reports; one ZRRecvCardsStatusInfo per output follows. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindRecvCardsStatusInfoList(LPVOID lpUserID, UINT32 *pudwNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRecvCardsStatusInfo(LPVOID lpFindHandle,
                                                                  ZRRecvCardsStatusInfo *pstRecvCardsStatusInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRecvCardsStatusInfo(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetRecvCardDevPhyParm(LPVOID lpUserID,
                                                               ZRRecvCardDevPhyParm *pstRecvCardDevPhyParm);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetRecvCardsParamCfg(LPVOID lpUserID,
                                                              ZRRecvCardsParamCfg *pstZRRecvCardsParamCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetRecvCardsParamCfg(LPVOID lpUserID,
                                                              ZRRecvCardsParamCfg *pstZRRecvCardsParamCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetRecvCardsGamma(LPVOID lpUserID, ZRGammaInfoList *pstGammaInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetRecvCardsGamma(LPVOID lpUserID, ZRGammaInfoList *pstGammaInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CommitRecvCardsCfg(LPVOID lpUserID);

/* ---- exports: capabilities, image modes, LED picture, calibration, screen files ----------------------------- */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetResolutionAdvancedParameters(LPVOID lpUserID,
                                                                         ZRResolutionInfo *pstResolutionInfo,
                                                                         ZRAdvanceParameters *pstAdvanceParameters);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetOutputChlsCap(LPVOID lpUserID, ZROutputChlCapInfo *pstZROutputChlCapInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetInputChlsCap(LPVOID lpUserID, ZRInputChlCapInfo *pstZRInputChlCapInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetChlImgInModeCfg(LPVOID lpUserID, ZRImgInModeInfoList *pstImgInModeInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyChlImgInModeCfg(LPVOID lpUserID, ZRImgInModeInfo *pstImgInModeInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenDisMode(LPVOID lpUserID, ZRDisplayParam *pstDisplayParam);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetCurSceneSessionMode(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                UINT32 udwSessionMode, UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetLEDImageCfg(LPVOID lpUserID, ZRLEDImageCfg *pstImageCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetLEDImageCfg(LPVOID lpUserID, ZRLEDImageCfg *pstImageCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetPointCalStatus(LPVOID lpUserID, UINT32 udwStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetPointCalStatus(LPVOID lpUserID, UINT32 *pudwStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetPointCalCfg(LPVOID lpUserID, ZRPointCalCfg *pstPointCalCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetPointCalCfg(LPVOID lpUserID, ZRPointCalCfg *pstPointCalCfg);
/* The calibration files of one output, one card, one card of one output or the whole screen
 * (KORVAL_ZR_LED_ID_NONE for an ID not given). A download replaces the local file only when complete. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetPointCalBrightFile(LPVOID lpUserID, UINT32 udwVideoOutID,
                                                               UINT32 udwReceiveCardID, const CHAR *pszBrightFilePath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetPointCalBrightFile(LPVOID lpUserID, UINT32 udwVideoOutID,
                                                               UINT32 udwReceiveCardID, const CHAR *pszBrightFilePath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetPointCalChromaFile(LPVOID lpUserID, UINT32 udwVideoOutID,
                                                               UINT32 udwReceiveCardID, const CHAR *pszChromaFilePath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetPointCalChromaFile(LPVOID lpUserID, UINT32 udwVideoOutID,
                                                               UINT32 udwReceiveCardID, const CHAR *pszChromaFilePath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSeamCalEnabled(LPVOID lpUserID, BOOL bEnabled,
                                                           ZRIDAndLastChange *pstIDAndLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSeamCalEnabled(LPVOID lpUserID, BOOL *pbEnabled);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSeamCalDisplayMode(LPVOID lpUserID, UINT32 udwDisplayMode);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSeamCalDisplayMode(LPVOID lpUserID, UINT32 *pudwDisplayMode);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSeamCal(LPVOID lpUserID, ZRSeamInfoList *pstSeamInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ResetSeamCal(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CommitSeamCal(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSeamCalRefLine(LPVOID lpUserID, ZRReflineInfo *pstReflineInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSeamCalSelected(LPVOID lpUserID, ZRSelectedSeamInfo *pstSelectedSeamInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetScreenParmFile(LPVOID lpUserID, const CHAR *pszScreenParmPath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenParmFile(LPVOID lpUserID, const CHAR *pszScreenParmPath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetLEDBoardType(LPVOID lpUserID, UINT32 *pudwLEDBoardType);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetLEDBoardType(LPVOID lpUserID, UINT32 udwLEDBoardType);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CommitLEDCfg(LPVOID lpUserID, UINT32 udwCommitType);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScrnBrightGradualCfg(LPVOID lpUserID,
                                                                 ZRScrnBrightGradualCfg *pstScrnBrightGradualCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetScrnBrightGradualCfg(LPVOID lpUserID,
                                                                 ZRScrnBrightGradualCfg *pstScrnBrightGradualCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_UpgradeRecvCard(LPVOID lpUserID, const CHAR *pszUpgradePath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_RebootRecvCard(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ClearBadPoint(LPVOID lpUserID, ZRClearBadPointInfo *pstClearBadPointInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetTaskProgressStatus(LPVOID lpUserID, UINT32 udwTaskType,
                                                               ZRProgressInfo *pstProgressInfo);

KORVAL_EXTERN_C_END

#endif /* KORVAL_ZR_LED_H */
