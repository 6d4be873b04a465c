/* KorvalSDK: Initialisation, clean-up, version, last error and process-wide settings. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_BASIC_H
#define KORVAL_BASIC_H

KORVAL_EXTERN_C_BEGIN

/* Version of the library: major in the top byte, minor in the next (0x02070000 is 2.7). Works before KORVAL_Init. */
KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetSDKVersion(void);

/* Code of the last failure of any export on any thread (one word for the whole process; a success leaves it
 * alone). 6 while the library is not initialised. */
KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetLastError(void);

KORVAL_EXTERN_C_END

#endif /* KORVAL_BASIC_H */
