/* KorvalSDK: Capture, pictures and the serial transparent channel. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_MEDIA_H
#define KORVAL_MEDIA_H

KORVAL_EXTERN_C_BEGIN

KORVAL_EXTERN_C_END

#endif /* KORVAL_MEDIA_H */
