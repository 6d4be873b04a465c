/* KorvalSDK: Firmware upgrade of a device and of its channels. Included by KorvalSDK.h; do not include directly. */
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

KORVAL_EXTERN_C_END

#endif
