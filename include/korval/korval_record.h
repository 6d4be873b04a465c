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

KORVAL_EXTERN_C_END

#endif /* KORVAL_RECORD_H */
