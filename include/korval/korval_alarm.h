/* KorvalSDK: Alarm callbacks and subscription. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ALARM_H
#define KORVAL_ALARM_H

KORVAL_EXTERN_C_BEGIN

KORVAL_EXTERN_C_END

#endif /* KORVAL_ALARM_H */
