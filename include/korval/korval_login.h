/* KorvalSDK: Login and logout. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_LOGIN_H
#define KORVAL_LOGIN_H

KORVAL_EXTERN_C_BEGIN

KORVAL_EXTERN_C_END

#endif /* KORVAL_LOGIN_H */
