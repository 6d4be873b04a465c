/* KorvalSDK: Record search and stream addresses. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_RECORD_H
#define KORVAL_RECORD_H

KORVAL_EXTERN_C_BEGIN

/* What KORVAL_StitchingStreamUrl builds an RTSP address for. */
typedef struct StreamUrlInfo {
    UINT32 udwChannelID;    /* cameras: 0 leaves the channel out of the address */
    UINT32 udwStreamType;
    UINT32 udwUrlType;      /* 0 live, any other value replay */
    INT64 tBeginTime;
    INT64 tEndTime;
    UINT32 udwRecordType;
    UINT32 udwTypeRelation; /* 0 "and", any other value "or" */
} StreamUrlInfo;

/* Builds the RTSP address of a live or recorded stream from the login record, without asking the device
 * (pszStreamUrl: 260 bytes). Answers FALSE without a last error for a device type it has no form for. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StitchingStreamUrl(LPVOID lpUserID, const StreamUrlInfo *pstStreamUrlInfo,
                                                         CHAR *pszStreamUrl);

/* ---- stream addresses asked of the device */

/* The live-view request (also of the live-view exports). */
typedef struct PreviewInfo {
    UINT32 dwChannelID;
    UINT32 dwStreamType;      /* the stream index asked of the device */
    UINT32 dwLinkMode;        /* 0 UDP, 1 TCP */
    UINT32 hPlayWnd;          /* X11 window (its ID) to draw into, 0 for none */
    UINT32 dwFluency;         /* picture fluency, as KORVAL_SetPictureFluency takes it */
    UINT32 dwRelayFlags;
    UINT32 dwStreamMode;      /* 0 automatic, 1 cloud, other values direct */
    UINT32 dwAutoCloudEnable;
    UINT32 dwAutoCloudSelect;
    UINT32 dwTransType;       /* the device's transport type */
} PreviewInfo;

/* The time-based playback condition (also of the playback and download
 * exports). A device whose channels are numbered from 0 gets dwChannelID
 * converted in the caller's record. */
typedef struct PlayBackCond {
    UINT32 dwChannelID;
    UINT32 dwReserved1;
    INT64 tBeginTime KORVAL_ALIGN8;
    INT64 tEndTime KORVAL_ALIGN8;
    UINT32 dwLinkMode;        /* 0 UDP, 1 TCP */
    LPVOID hPlayWnd;          /* X11 window (its ID) to draw into, 0 for none */
    UINT32 dwFileType;        /* the record type asked of the device */
    UINT32 dwDownloadSpeed;
    UINT32 dwRelayFlags;
    UINT32 dwReserved2;
    UINT32 dwRecordLocation;  /* where the recording is kept */
    UINT32 dwTransType;
    UINT32 dwM3u8Flag;
    UINT32 dwPlaybackOption;
    UINT32 dwPlaySpeed;
    VOID(KORVAL_STDCALL *cbDecodeVideoCallBack)(VOID);
    INT64 tPlayTime KORVAL_ALIGN8;
    UINT32 dwServerID;
    UINT32 dwStreamIndex;     /* the stream of the session form */
    UINT32 dwSessionForm;     /* non-zero: the session form (stream, relation, session ID) */
    UINT32 dwRelationOfTypes;
    UINT32 dwSessionPosition;
    UINT32 dwSessionID;
} PlayBackCond;

/* The live address, login name and password of a channel's stream as the
 * device gives them (pszStreamUrl: 260 bytes; the V30 name and password
 * buffers: 64 bytes each, each filled only when given). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetStreamUrl(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwStreamType,
                                                   CHAR *pszStreamUrl);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetStreamUrl_V30(LPVOID lpUserID, const PreviewInfo *pstPreviewInfo,
                                                       CHAR *pszStreamUrl, CHAR *pszUserName, CHAR *pszPassword);
/* The replay address of a channel, or of a time range (pszReplayUrl: 260 bytes). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetReplayUrl(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwStreamType,
                                                   CHAR *pszReplayUrl);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetReplayUrl_V30(LPVOID lpUserID, PlayBackCond *pstPlayBackCond,
                                                       CHAR *pszReplayUrl);

/* ---- days with recordings */

#define KORVAL_MONTH_DAY_NUM 31
#define KORVAL_MAX_MONTH_SEARCH_CHN_NUM 256

typedef struct RecordMonthInfo {
    UINT32 udwYear;
    UINT32 udwMonth;
    UINT32 udwPosition;  /* where the recording is kept, passed on as is */
} RecordMonthInfo;

/* One status word per day, day 1 first; at most 31 are filled. */
typedef struct RecordMonthStatus {
    UINT32 udwNums;
    UINT32 audwDayStatus[KORVAL_MONTH_DAY_NUM];
} RecordMonthStatus;

typedef struct RecordMonthChnList {
    UINT32 udwNum;
    UINT32 audwChannelID[KORVAL_MAX_MONTH_SEARCH_CHN_NUM];
} RecordMonthChnList;

KORVAL_API BOOL KORVAL_STDCALL KORVAL_QuickSearch(LPVOID lpUserID, UINT32 udwChannelID,
                                                  const RecordMonthInfo *pstMonthInfo,
                                                  RecordMonthStatus *pstMonthStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_QuickSearchMultiChl(LPVOID lpUserID, const RecordMonthChnList *pstChannels,
                                                          const RecordMonthInfo *pstMonthInfo,
                                                          RecordMonthStatus *pstMonthStatus);

#define KORVAL_MAX_EVENT_TYPE_NUM 128
#define KORVAL_MAX_RECORD_RANGE_CHN_NUM 256

/* The condition of a record file search. dwFileType is a record type for the
 * plain searches (0: all types) and a device type mask for the V40 search
 * (0xFFFFFFFF: all types). For the V40 search udwPosition 255, udwServerID
 * 0x0FFFFFFF and udwRelationOfTypes 0x0FFFFFFF mean "not given". */
typedef struct RecordFindCond {
    BYTE byRes[64];
    UINT32 udwChannelID;
    UINT32 udwStreamIndex;
    UINT32 dwFileType;
    INT64 ddwBegin KORVAL_ALIGN8;
    INT64 ddwEnd KORVAL_ALIGN8;
    UINT32 udwPosition;
    UINT32 udwServerID;
    UINT32 udwRelationOfTypes;
} RecordFindCond;

/* Paging of the V40 search. */
typedef struct RecordPageInfo {
    UINT32 udwLimit;
    UINT32 udwOffset;
} RecordPageInfo;

/* Counts of a V40 search: the device's total and offset, and the number of
 * records delivered. */
typedef struct RecordQueryResultInfo {
    UINT32 udwTotal;
    UINT32 udwOffset;
    UINT32 udwNum;
} RecordQueryResultInfo;

/* The condition of a search by event types. */
typedef struct EventFileFindCond {
    INT32 dwRelationOfTypes;
    INT32 dwEventNum;
    UINT32 audwEventTypes[KORVAL_MAX_EVENT_TYPE_NUM];
    UINT32 udwChannelID;
    INT64 ddwBegin KORVAL_ALIGN8;
    INT64 ddwEnd KORVAL_ALIGN8;
    BYTE byRes[40];
    UINT32 udwStreamIndex;
} EventFileFindCond;

/* The condition of a motion-area search: a grid of 256 bytes of area data. */
typedef struct SmartRecordFindCond {
    UINT32 udwChannelID;
    UINT32 udwPosition;
    UINT32 udwGridEnable;
    BYTE abyGrid[256];
    INT64 ddwBegin KORVAL_ALIGN8;
    INT64 ddwEnd KORVAL_ALIGN8;
    UINT32 udwSensitivity;
    UINT32 udwServerID;
} SmartRecordFindCond;

/* The channels whose recording range is asked. */
typedef struct RecordRangeChnList {
    UINT32 udwNum;
    UINT32 audwChannelID[KORVAL_MAX_RECORD_RANGE_CHN_NUM];
} RecordRangeChnList;

/* The condition of a search by motion grid (devices that search over
 * their media-search services; others answer 203). */
#define KORVAL_SMART_GRID_ROWS 18
#define KORVAL_SMART_GRID_COLUMNS 22
typedef struct SmartFindCond {
    UINT32 udwSensitivity;  /* 1 to 8 */
    UINT32 udwReserved;
    UINT32 udwChannelID;
    INT64 ddwBegin KORVAL_ALIGN8;
    INT64 ddwEnd KORVAL_ALIGN8;
    BYTE abyGrid[KORVAL_SMART_GRID_ROWS][KORVAL_SMART_GRID_COLUMNS];  /* one byte per cell, 0 or 1 */
} SmartFindCond;

/* The earliest and latest recorded time of one channel. */
typedef struct RecordTimeInfo {
    UINT32 udwChannelID;
    INT64 ddwEarliestTime KORVAL_ALIGN8;
    INT64 ddwLatestTime KORVAL_ALIGN8;
    BYTE byRes[512];
} RecordTimeInfo;

/* udwNum: the capacity of pstRecordTime on input, the number filled on output. */
typedef struct RecordTimeList {
    UINT32 udwNum;
    RecordTimeInfo *pstRecordTime;
} RecordTimeList;

/* One found recording (FindNextFile, FindNextSmartRecord): the record type
 * is written twice, as byFileType and as udwFileType. */
typedef struct RecordFileData {
    CHAR szFileName[256];
    INT64 ddwBegin KORVAL_ALIGN8;
    INT64 ddwEnd KORVAL_ALIGN8;
    BYTE byFileType;
    UINT32 udwServerID;
    UINT32 udwExtra;
    UINT32 udwFileType;
} RecordFileData;

/* One recording found by its events (FindNextFileByEventOrSmart). */
typedef struct EventFileData {
    INT32 dwEventNum;
    UINT32 audwEventTypes[KORVAL_MAX_EVENT_TYPE_NUM];
    INT64 ddwBegin KORVAL_ALIGN8;
    INT64 ddwEnd KORVAL_ALIGN8;
    CHAR szFileName[64];
    UINT32 udwExtra;
} EventFileData;

/* Searches answer a find handle (null on failure) walked by the FindNext
 * exports and closed by KORVAL_FindClose (KORVAL_FindCloseSmartRecord for
 * the smart record lists); an empty result is a handle whose first FindNext
 * reports the end. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFile(LPVOID lpUserID, const RecordFindCond *pstFindCond);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFile_V30(LPVOID lpUserID, const RecordFindCond *pstFindCond);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFile_V40(LPVOID lpUserID, const RecordFindCond *pstFindCond,
                                                     const RecordPageInfo *pstPageInfo,
                                                     RecordQueryResultInfo *pstQueryResultInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFileByEvent(LPVOID lpUserID, const EventFileFindCond *pstEventFileCond);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFileBySmart(LPVOID lpUserID, const SmartFindCond *pstSmartFindCond);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindSmartRecordList(LPVOID lpUserID, const SmartRecordFindCond *pstFindCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextFile(LPVOID lpFindHandle, RecordFileData *pstFindData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextFileByEventOrSmart(LPVOID lpFindHandle, EventFileData *pstFindData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextSmartRecord(LPVOID lpFindHandle, RecordFileData *pstFindData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClose(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseSmartRecord(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryRecordRange(LPVOID lpUserID, const RecordRangeChnList *pstChlList,
                                                       RecordTimeList *pstRecordTimeList);

KORVAL_EXTERN_C_END

#endif /* KORVAL_RECORD_H */
