/* KorvalSDK: Device configuration and maintenance. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_CONFIG_H
#define KORVAL_CONFIG_H

KORVAL_EXTERN_C_BEGIN

KORVAL_EXTERN_C_END

#endif /* KORVAL_CONFIG_H */
