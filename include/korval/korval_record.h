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
