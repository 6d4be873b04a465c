/* KorvalSDK: Device information, device and channel lists. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_DEVICE_H
#define KORVAL_DEVICE_H

KORVAL_EXTERN_C_BEGIN

KORVAL_EXTERN_C_END

#endif /* KORVAL_DEVICE_H */
