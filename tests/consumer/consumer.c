/*
 * Exits with 0 only when the library reports version 0x02070000, otherwise 1.
 */
#include <KorvalSDK.h>
#include <stdio.h>

int main(void)
{
    UINT32 v = KORVAL_GetSDKVersion();
    printf("consumer sees version 0x%08X\n", (unsigned)v);
    return v == 0x02070000u ? 0 : 1;
}
