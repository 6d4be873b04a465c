/* KorvalSDK: Record labels and record locks. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_LABEL_H
#define KORVAL_LABEL_H

KORVAL_EXTERN_C_BEGIN

/* ---- record labels: a point in a channel's recording with a description -------------------------------- */

/* A label (816 bytes); also the record of the label list. */
typedef struct RecordLabel {
    INT32 dwChannelID;
    UINT32 udwTime;
    CHAR szTagID[32];
    CHAR szDesc[516];
    UINT32 udwServerID;
    BYTE byRes[256];
} RecordLabel;

/* Which labels to list: the channels (udwChannelNum of them in pudwChannelIDs), the time span and a key text. */
typedef struct LabelFindData {
    UINT32 udwPosition;
    UINT32 udwChannelNum;
    UINT32 *pudwChannelIDs;
    INT64 ddwBegin KORVAL_ALIGN8;
    INT64 ddwEnd KORVAL_ALIGN8;
    CHAR szKey[256];
} LabelFindData;

/* One label of a batch (300 bytes). udwResult: 2 when the device listed it as deleted, else 0. */
typedef struct LabelBaseInfo {
    INT32 dwChannelID;
    CHAR szTagID[32];
    UINT32 udwResult;
    UINT32 udwServerID;
    BYTE byRes[256];
} LabelBaseInfo;

/* Labels to delete: udwNum entries in pstLabelBase; udwResultNum is how many the device reported. */
typedef struct LabelBaseList {
    UINT32 udwPosition;
    UINT32 udwNum;
    LabelBaseInfo *pstLabelBase;
    UINT32 udwResultNum;
} LabelBaseList;

/* ---- record locks: a span of a channel's recording kept from being overwritten --------------------------- */

/* The span to lock. */
typedef struct RecordSectionInfo {
    CHAR szLockDesc[64];
    INT64 ddwBegin KORVAL_ALIGN8;
    INT64 ddwEnd KORVAL_ALIGN8;
    UINT32 udwServerID;
} RecordSectionInfo;

/* One lock ID (324 bytes). */
typedef struct LockIdInfo {
    CHAR szLockID[64];
    UINT32 udwServerID;
    BYTE byRes[256];
} LockIdInfo;

/* udwNum: the entries of pstLockIdInfo on input; the IDs returned (or needed, with -1) on output. */
typedef struct LockIdList {
    UINT32 udwNum;
    LockIdInfo *pstLockIdInfo;
} LockIdList;

#define KORVAL_MAX_LOCK_QUERY_CHANNELS 512

/* Which locks to list: the time span and udwChannelNum channels. */
typedef struct RecordLockQryInfo {
    UINT32 udwPosition;
    INT64 ddwBegin KORVAL_ALIGN8;
    INT64 ddwEnd KORVAL_ALIGN8;
    UINT32 udwChannelNum;
    UINT32 audwChannelIDs[KORVAL_MAX_LOCK_QUERY_CHANNELS];
} RecordLockQryInfo;

/* One lock of the lock list (928 bytes); only the LockID of stLockId is filled. */
typedef struct RecordLockInfo {
    LockIdInfo stLockId;
    INT32 dwChannelID;
    CHAR szLockDesc[64];
    INT64 ddwBegin KORVAL_ALIGN8;
    INT64 ddwEnd KORVAL_ALIGN8;
    UINT32 udwServerID;
    BYTE byRes[512];
} RecordLockInfo;

KORVAL_EXTERN_C_END

#endif
