/* KorvalSDK: PTZ control. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_PTZ_H
#define KORVAL_PTZ_H

KORVAL_EXTERN_C_BEGIN

KORVAL_EXTERN_C_END

#endif /* KORVAL_PTZ_H */
