/* KorvalSDK: Media capabilities, stream settings, OSD, snapshot settings and custom layouts. Included by
 * KorvalSDK.h; do not include directly. */
#ifndef KORVAL_STREAM_H
#define KORVAL_STREAM_H

KORVAL_EXTERN_C_BEGIN

/* ---- capabilities of a channel ------------------------------------------------------------------------ */

/* A resolution with its frame rate (12 bytes); also the video mode of a channel. */
typedef struct VideoModeInfo {
    UINT32 udwWidth;
    UINT32 udwHeight;
    UINT32 udwFrameRate;
} VideoModeInfo;

/* One resolution a stream offers, with its bit-rate range (20 bytes). */
typedef struct ResolutionCapInfo {
    UINT32 udwWidth;
    UINT32 udwHeight;
    UINT32 udwMinBitRate;
    UINT32 udwMaxBitRate;
    UINT32 udwDefaultBitRate;
} ResolutionCapInfo;

/* What one stream of a channel offers (756 bytes). The counts say how many entries of their lists are filled. */
typedef struct StreamCapInfo {
    UINT32 udwID; /* stream index */
    UINT32 udwResolutionNum;
    UINT32 udwFrameRateNum;
    UINT32 udwMaxFrameRate;
    UINT32 udwMaxMJPEGFrameRate;
    UINT32 audwFrameRateList[16];
    ResolutionCapInfo astResolutionCapList[32];
    UINT32 udwH264SmartEncodeModeNum;
    UINT32 audwH264SmartEncodeModeList[3];
    UINT32 udwH265SmartEncodeModeNum;
    UINT32 audwH265SmartEncodeModeList[3];
} StreamCapInfo;

/* The video stream capabilities of a channel (12,612 bytes). A count whose list the device did not send keeps the
 * device's number; read no further than the list's capacity. */
typedef struct VideoStreamCapInfo {
    UINT32 udwIsSupportCfg;
    UINT32 udwIsSupportSmoothLevel;
    UINT32 udwIsSupportImageFormat;
    UINT32 udwEncodeFormatNum;
    UINT32 audwEncodeFormatList[3];
    UINT32 udwMinIFrameInterval;
    UINT32 udwMaxIFrameInterval;
    UINT32 udwGOPTypeNum;
    UINT32 audwGOPTypeList[4];
    UINT32 udwVideoModeNum;
    VideoModeInfo astVideoModeInfoList[16];
    UINT32 udwStreamCapabilityNum;
    StreamCapInfo astStreamCapabilityList[16];
    UINT32 udwIsSupportScrambled;
    BYTE byRes[256];
} VideoStreamCapInfo;

typedef struct SnapshotResolution {
    INT32 dwWidth;
    INT32 dwHeight;
} SnapshotResolution;

/* The snapshot capabilities of a channel (396 bytes). */
typedef struct SnapshotCapInfo {
    UINT32 udwSupportSnapshotCfg;
    UINT32 udwPictureMaxSize;
    UINT32 udwResolutionNum; /* at most 16 */
    SnapshotResolution astResolutionCapabilityList[16];
    BYTE byRes[256];
} SnapshotCapInfo;

/* The modes of one audio input (168 bytes). */
typedef struct AudioModeInfo {
    INT32 dwChannel;
    UINT32 udwModeNum; /* as the device sent it; at most 8 modes are filled */
    UINT32 audwModeList[8];
    BYTE byRes[128];
} AudioModeInfo;

/* The sample rates of one audio encoding (168 bytes). */
typedef struct AudioEncodeFormatInfo {
    UINT32 udwType;
    UINT32 udwNum; /* as the device sent it; at most 8 rates are filled */
    UINT32 audwSampleList[8];
    BYTE byRes[128];
} AudioEncodeFormatInfo;

/* The audio capabilities of a channel (11,024 bytes). The counts keep the device's numbers; at most 16 entries of
 * each list (4 output types) are filled. */
typedef struct AudioCapInfo {
    INT32 dwAudioInNum;
    AudioModeInfo astAudioInModeInfoList[16];
    INT32 dwAudioInEncodeFormatNum;
    AudioEncodeFormatInfo astAudioInEncodeFormatInfoList[16];
    INT32 dwSerialInNum;
    AudioModeInfo astSerialInModeInfoList[16];
    INT32 dwSerialInEncodeFormatNum;
    AudioEncodeFormatInfo astSerialInEncodeFormatInfoList[16];
    INT32 dwAudioOutTypeNum;
    UINT32 audwAudioOutTypeInfoList[4];
    UINT32 udwSupportAudioOutGain;
    BYTE byRes[232];
} AudioCapInfo;

/* One channel of a capability list (1,168 bytes). */
typedef struct VideoSnapCapChnInfo {
    UINT32 udwChannelID;
    SnapshotCapInfo stSnapshotCap;
    BYTE byRes[768];
} VideoSnapCapChnInfo;

/* One channel of a video capability list (13,384 bytes). */
typedef struct VideoStreamCapChnInfo {
    UINT32 udwChannelID;
    VideoStreamCapInfo stVideoCap;
    BYTE byRes[768];
} VideoStreamCapChnInfo;

/* Capability lists (520 bytes on 32-bit targets): udwNum is the capacity of the entry array on input and the
 * number filled (or needed, with 130) on output. */
typedef struct VideoSnapCapInfoList {
    UINT32 udwNum;
    VideoSnapCapChnInfo *pstCapInfo;
    BYTE byRes[512];
} VideoSnapCapInfoList;

typedef struct VideoStreamCapInfoList {
    UINT32 udwNum;
    VideoStreamCapChnInfo *pstCapInfo;
    BYTE byRes[512];
} VideoStreamCapInfoList;

/* ---- stream settings ------------------------------------------------------------------------------------ */

/* The settings of one stream of a channel (60 bytes). */
typedef struct VideoStreamDetailInfo {
    INT32 dwEnabled;
    UINT32 udwID; /* stream index on the channel */
    UINT32 udwMainStreamType;
    INT32 dwSVCMode;
    UINT32 udwEncodeFormat;
    UINT32 udwWidth;
    UINT32 udwHeight;
    UINT32 udwBitRate;
    UINT32 udwBitRateType;
    UINT32 udwFrameRate;
    UINT32 udwGOPType;
    UINT32 udwIFrameInterval;
    UINT32 udwImageQuality;
    UINT32 udwSmoothLevel;
    UINT32 udwSmartEncodeMode;
} VideoStreamDetailInfo;

/* The streams of a channel (964 bytes). */
typedef struct VideoStreamInfoList {
    UINT32 udwNum;
    VideoStreamDetailInfo astStreamInfo[16];
} VideoStreamInfoList;

typedef struct AudioDecStatus {
    INT32 dwStreamID;
    UINT32 udwIsDecodeAudio;
} AudioDecStatus;

/* Whether each stream of a channel carries decoded audio (28 bytes). */
typedef struct AudioDecStatusList {
    UINT32 udwNum; /* at most 3 */
    AudioDecStatus astAudioDecStatus[3];
} AudioDecStatusList;

/* The recording state of one channel (140 bytes). */
typedef struct RecordStatusInfo {
    INT32 dwID; /* channel */
    INT32 dwRecordType;
    INT32 dwStatus;
    BYTE byRes[128];
} RecordStatusInfo;

/* The recording state of every channel (71,684 bytes). */
typedef struct RecordStatusList {
    UINT32 udwNum;
    RecordStatusInfo astRecordStatus[512];
} RecordStatusList;

/* The timed snapshots of a channel (280 bytes). */
typedef struct VideoSnapshotCfg {
    INT32 dwEnabled;
    UINT32 udwPictureMaxSize;
    UINT32 udwSnapshotInterval;
    UINT32 udwSnapshotNum;
    INT32 dwWidth;
    INT32 dwHeight;
    BYTE byRes[256];
} VideoSnapshotCfg;

/* ---- on-screen display ------------------------------------------------------------------------------------ */

/* What the OSD of a channel can do (780 bytes). */
typedef struct OSDCapInfo {
    UINT32 udwIsSupportCfg;
    UINT32 udwIsSupportFontSizeCfg;
    UINT32 udwIsSupportFontColorCfg;
    UINT32 udwMaxAreaNum;
    UINT32 udwMaxOSDNum;
    UINT32 udwMaxPerAreaOSDNum;
    UINT32 udwSupportedOSDContentTypeNum;
    UINT32 udwSupportedTimeFormatNum;
    UINT32 udwSupportedDateFormatNum;
    UINT32 audwSupportedDateFormatList[15];
    UINT32 audwSupportedTimeFormatList[7];
    UINT32 audwSupportedOSDContentTypeList[26];
    UINT32 udwSupportedFontSizeNum;
    UINT32 udwSupportedFontStyleNum;
    UINT32 audwSupportedFontSizeList[4];
    UINT32 audwSupportedFontStyleList[4];
    UINT32 udwIsSupportLineWidthCfg;
    BYTE byRes[508];
} OSDCapInfo;

/* The style of a channel's OSD texts (56 bytes). */
typedef struct OSDContentStyle {
    UINT32 udwFontStyle;
    UINT32 udwFontSize;
    UINT32 udwColor;
    UINT32 udwDateFormat;
    UINT32 udwTimeFormat;
    UINT32 audwFontAlignList[8];
    UINT32 udwMargin;
} OSDContentStyle;

typedef struct OSDContentItem {
    UINT32 udwContentType;
    CHAR szValue[68];
} OSDContentItem;

/* One OSD area, placed by its top-left corner (596 bytes). udwNum is the device's count of its items; at most 8 are
 * filled. */
typedef struct OSDAreaInfo {
    INT32 dwEnabled;
    UINT32 udwID;
    UINT32 udwNum;
    UINT32 udwTopLeftX;
    UINT32 udwTopLeftY;
    OSDContentItem astContentInfo[8];
} OSDAreaInfo;

/* The OSD areas of a channel (19,144 bytes). udwType 0 reads every area, another value the areas of that type. */
typedef struct OSDContentInfo {
    UINT32 udwNum;
    OSDAreaInfo astContentList[32];
    UINT32 udwType;
    BYTE byRes[64];
} OSDContentInfo;

/* The long-text forms: a text of at most 515 characters is read into szValue. */
typedef struct OSDContentItemEx {
    UINT32 udwContentType;
    CHAR szValue[1028];
} OSDContentItemEx;

typedef struct OSDAreaInfoEx {
    INT32 dwEnabled;
    UINT32 udwID;
    UINT32 udwNum;
    UINT32 udwTopLeftX;
    UINT32 udwTopLeftY;
    OSDContentItemEx astContentInfo[8];
    BYTE byRes[512];
} OSDAreaInfoEx;

/* 281,736 bytes. */
typedef struct OSDContentInfoEx {
    UINT32 udwNum;
    OSDAreaInfoEx astContentList[32];
    UINT32 udwType;
    BYTE byRes[512];
} OSDContentInfoEx;

/* The scrolling text of one OSD. */
typedef struct MarqueeContentInfo {
    CHAR szValue[2000];
} MarqueeContentInfo;

/* ---- custom layouts of a video-wall controller ------------------------------------------------------------ */

typedef struct ZRCustomLayout {
    UINT32 udwID;
    UINT32 udwRow;
    UINT32 udwCol;
    UINT32 udwLayoutNum;
    CHAR szGroupID[520];
} ZRCustomLayout;

/* udwNum: the layouts of the array; on reading the capacity of the array on input, the number filled on output
 * (the device's number when no array is given). */
typedef struct ZRCustomLayoutList {
    UINT32 udwNum;
    ZRCustomLayout *pstCustomLayout;
} ZRCustomLayoutList;

/* One ID with the device's result for it (72 bytes). */
typedef struct ZRIDResult {
    UINT32 udwID;
    INT32 dwResultCode;
    BYTE byRes[64];
} ZRIDResult;

/* dwNum: the entries of the array; for results the capacity on input and the number filled on output. */
typedef struct ZRIDResultList {
    INT32 dwNum;
    ZRIDResult *pstResult;
} ZRIDResultList;

KORVAL_EXTERN_C_END

#endif
