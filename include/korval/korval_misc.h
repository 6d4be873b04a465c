/* KorvalSDK: Discovery, organisations, POS, HTTP pass-through and other exports. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_MISC_H
#define KORVAL_MISC_H

KORVAL_EXTERN_C_BEGIN

KORVAL_EXTERN_C_END

#endif /* KORVAL_MISC_H */
