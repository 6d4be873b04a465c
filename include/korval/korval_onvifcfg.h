/* KorvalSDK: stream, image and on-screen display settings that ONVIF devices
 * answer through KORVAL_GetDevConfig, KORVAL_SetDevConfig and
 * KORVAL_GetDeviceCapability (an Ovra device answers these commands with 203).
 * Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ONVIFCFG_H
#define KORVAL_ONVIFCFG_H

KORVAL_EXTERN_C_BEGIN

/* Settings of one stream of a channel (68 bytes), KORVAL_GET_STREAMCFG and
 * KORVAL_SET_STREAMCFG. udwStreamType (0 main, 1 sub, 2 third) is given by the
 * caller; udwCodec 0 JPEG, 1 H.264, 2 H.265; udwQuality one of the levels 0,
 * 1, 4, 8, 12, 16, 20, 24, 28, 31 (0 best); udwCBR is read from devices that
 * offer the second media service only. */
typedef struct VideoStreamCfg {
    UINT32 udwStreamType;
    UINT32 udwEnable;
    UINT32 udwHeight;
    UINT32 udwWidth;
    UINT32 udwFrameRate;
    UINT32 udwBitRate; /* kbit/s */
    UINT32 udwCodec;
    UINT32 udwQuality;
    UINT32 udwGOP;
    UINT32 udwCBR;
    BYTE byRes[28];
} VideoStreamCfg;

#define KORVAL_MAX_ENCODE_RESOLUTION_NUM 32
#define KORVAL_MAX_ENCODE_CODEC_NUM 16

typedef struct EncodeResolution {
    UINT32 udwWidth;
    UINT32 udwHeight;
} EncodeResolution;

/* What one codec offers (296 bytes); udwCodec 1 H.264, 0 JPEG. */
typedef struct VideoEncodeCodecCap {
    UINT32 udwCodec;
    UINT32 udwResolutionNum;
    EncodeResolution astResolution[KORVAL_MAX_ENCODE_RESOLUTION_NUM];
    UINT32 udwGOPMin;
    UINT32 udwGOPMax;
    UINT32 udwFrameRateMin;
    UINT32 udwFrameRateMax;
    UINT32 udwIntervalMin;
    UINT32 udwIntervalMax;
    UINT32 udwBitRateMin; /* kbit/s */
    UINT32 udwBitRateMax;
} VideoEncodeCodecCap;

/* The encoder options of one stream (4,752 bytes), KORVAL_CAP_VIDEO_ENCODE;
 * udwStreamType is given by the caller. */
typedef struct VideoEncodeCap {
    UINT32 udwStreamType;
    UINT32 udwCodecNum;
    VideoEncodeCodecCap astCodec[KORVAL_MAX_ENCODE_CODEC_NUM];
    INT32 dwQualityMin;
    INT32 dwQualityMax;
} VideoEncodeCap;

/* Focus mode (20 bytes), KORVAL_GET_FOCUSINFO / KORVAL_SET_FOCUSINFO:
 * 1 automatic, 2 manual. */
typedef struct FocusModeInfo {
    UINT32 udwFocusMode;
    BYTE byRes[16];
} FocusModeInfo;

/* IR-cut filter (20 bytes), KORVAL_GET_IRCUTFILTERINFO /
 * KORVAL_SET_IRCUTFILTERINFO: 0 on (filter in), 1 off, 2 automatic. */
typedef struct IrCutFilterInfo {
    UINT32 udwMode;
    BYTE byRes[16];
} IrCutFilterInfo;

/* Defogging (72 bytes), KORVAL_GET_DEFOGGINGINFO / KORVAL_SET_DEFOGGINGINFO:
 * 0 on, 1 off; the level in the device's own scale. */
typedef struct DefoggingInfo {
    UINT32 udwMode;
    FLOAT fLevel;
    BYTE byRes[64];
} DefoggingInfo;

/* ---- on-screen displays. Positions are the upper-left corner of the text on
 * a 0..10000 grid, X to the right and Y downward. */

#define KORVAL_OSD_TEXT_LEN 72
#define KORVAL_MAX_OSD_OVERLAY_NUM 6
#define KORVAL_MAX_OSD_ENTRY_NUM 8

/* Date and time (24 bytes): udwTimeFormat 0 24-hour, 1 12-hour; udwDateFormat
 * 0 M/d/yyyy, 1 MM/dd/yyyy, 2 dd/MM/yyyy, 3 yyyy/MM/dd, 4 yyyy-MM-dd,
 * 5 dddd, MMMM dd, yyyy, 6 MMMM dd, yyyy, 7 dd MMMM, yyyy. */
typedef struct OSDTimeCfg {
    UINT32 udwEnable;
    UINT32 udwRes;
    UINT32 udwX;
    UINT32 udwY;
    UINT32 udwTimeFormat;
    UINT32 udwDateFormat;
} OSDTimeCfg;

/* A text (84 bytes): at most 67 characters are read from a device. */
typedef struct OSDTextCfg {
    UINT32 udwEnable;
    UINT32 udwX;
    UINT32 udwY;
    CHAR szText[KORVAL_OSD_TEXT_LEN];
} OSDTextCfg;

/* The displays of a channel (616 bytes), KORVAL_GET_OSDCFG / KORVAL_SET_OSDCFG:
 * the date and time, the channel name, and usOverlayNum text overlays. */
typedef struct OSDCfg {
    OSDTimeCfg stTime;
    OSDTextCfg stName;
    UINT16 usOverlayNum;
    BYTE byRes[2];
    OSDTextCfg astOverlay[KORVAL_MAX_OSD_OVERLAY_NUM];
} OSDCfg;

/* One display of the flat list (84 bytes): udwID 1..8; udwType 0 date and
 * time (szText is the date format, a full stop and the time format), 1 text. */
typedef struct OSDEntryCfg {
    UINT32 udwID;
    UINT32 udwType;
    UINT32 udwX;
    UINT32 udwY;
    CHAR szText[68];
} OSDEntryCfg;

/* The displays of a channel as a flat list (676 bytes), KORVAL_GET_OSDCFG_EX /
 * KORVAL_SET_OSDCFG_EX. */
typedef struct OSDCfgEx {
    UINT32 udwNum;
    OSDEntryCfg astEntry[KORVAL_MAX_OSD_ENTRY_NUM];
} OSDCfgEx;

KORVAL_EXTERN_C_END

#endif /* KORVAL_ONVIFCFG_H */
