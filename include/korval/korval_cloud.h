/* KorvalSDK: Recordings kept in the cloud. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_CLOUD_H
#define KORVAL_CLOUD_H

KORVAL_EXTERN_C_BEGIN

/* Which cloud recordings to find (280 bytes). The times are the cloud library's; a device of type 1, 2 or 3 asks
 * with udwChannelID 0. */
typedef struct FindVideoTimeCond {
    UINT32 udwChannelID;
    DOUBLE dBeginTime KORVAL_ALIGN8;
    DOUBLE dEndTime KORVAL_ALIGN8;
    CHAR szText[256];
} FindVideoTimeCond;

/* The playlist of cloud recordings (288 bytes); the fields after the first four are the cloud library's. */
typedef struct VideoInfo {
    DOUBLE dTime1;
    DOUBLE dTime2;
    DOUBLE dTime3;
    UINT32 udwValue;
    BYTE byRes[260];
} VideoInfo;

KORVAL_EXTERN_C_END

#endif
