/* KorvalSDK: Firmware upgrade of a device and of its channels, and its configuration file. Included by KorvalSDK.h;
 * do not include directly. */
#ifndef KORVAL_UPGRADE_H
#define KORVAL_UPGRADE_H

KORVAL_EXTERN_C_BEGIN

/* Whether the device has a newer firmware (68 bytes). */
typedef struct UpgradeInfo {
    UINT32 udwHasNewVersion;
    CHAR szNewFirmwareVersion[64];
} UpgradeInfo;

#define KORVAL_MAX_UPGRADE_CHANNELS 512

/* An upgrade of the device (udwChannelNum 0) or of channels (2,440 bytes). Type 3 uploads szFilePath after the
 * upgrade command. */
typedef struct UpgradeChlInfo {
    INT32 dwUpgradeType;
    UINT32 udwChannelNum;
    UINT32 audwChannelIDs[KORVAL_MAX_UPGRADE_CHANNELS];
    CHAR szFilePath[384];
} UpgradeChlInfo;

/* The progress of an upgrade (268 bytes); dwChannelID 0 is the device itself. */
typedef struct UpgradeStatus {
    INT32 dwStatus;
    INT32 dwPercent;
    INT32 dwChannelID;
    BYTE byRes[256];
} UpgradeStatus;

/* The room a caller gives pszTaskNo: the task number and its terminating zero. A longer task number is not
 * handed out (130). */
#define KORVAL_UPGRADE_TASK_NO_LEN 64

/* udwUpgradeTarget 0: the device itself (any other value is not supported). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUpgradeInfo(LPVOID lpUserID, UINT32 udwUpgradeTarget,
                                                     UpgradeInfo *pstUpgradeInfo);
/* pszTaskNo (KORVAL_UPGRADE_TASK_NO_LEN bytes) receives the device's task number; a device that names none leaves
 * it as it was. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_UpgradeDevice(LPVOID lpUserID, UINT32 udwUpgradeType, CHAR *pszTaskNo);
/* An empty task number uploads without a task. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_UploadDeviceFirmware(LPVOID lpUserID, const CHAR *pszFirmwarePath,
                                                           const CHAR *pszTaskNo);
/* Upgrade type 3 uploads szFilePath under the new task; that upload's failure fails the call. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_UpgradeDeviceChl(LPVOID lpUserID, const UpgradeChlInfo *pstUpgradeInfo,
                                                       CHAR *pszTaskNo);
/* udwChannelID 0: the device's own upgrade (status and percent only). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUpgradeStatus(LPVOID lpUserID, UINT32 udwChannelID,
                                                       UpgradeStatus *pstUpgradeStatus);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindUpgradeStatus(LPVOID lpUserID);
/* Fills status, percent and channel ID. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextUpgradeStatus(LPVOID lpFindHandle, UpgradeStatus *pstUpgradeStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseUpgradeStatus(LPVOID lpFindHandle);

/* The configuration file: exported into, or imported from, a local file. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetConfigFile(LPVOID lpUserID, const CHAR *pszConfigPath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetConfigFile(LPVOID lpUserID, const CHAR *pszConfigPath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetConfigFile_V30(LPVOID lpUserID, const CHAR *pszConfigPath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetConfigFile_V30(LPVOID lpUserID, const CHAR *pszConfigPath);
/* The key the device protects its configuration file with; sent encrypted with the device's key. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetConfigFileKey(LPVOID lpUserID, const CHAR *pszFileKey);

KORVAL_EXTERN_C_END

#endif
