/* KorvalSDK: Record search and stream addresses. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_RECORD_H
#define KORVAL_RECORD_H

KORVAL_EXTERN_C_BEGIN

KORVAL_EXTERN_C_END

#endif /* KORVAL_RECORD_H */
