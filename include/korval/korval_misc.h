/* KorvalSDK: Discovery, organisations, POS, HTTP pass-through and other exports. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_MISC_H
#define KORVAL_MISC_H

KORVAL_EXTERN_C_BEGIN

/* One integration kit a device carries (128 bytes): its type and version. */
typedef struct SDKInfo {
    CHAR szType[64];
    CHAR szVersion[64];
} SDKInfo;

KORVAL_EXTERN_C_END

#endif /* KORVAL_MISC_H */
