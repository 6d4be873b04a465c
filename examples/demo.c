/* The main job in miniature: load the SDK and report what it is. */
#include <stdio.h>

#include <KorvalSDK.h>

int main(void)
{
    UINT32 version = KORVAL_GetSDKVersion();
    printf("KorvalSDK version %u.%u (0x%08X)\n", (unsigned)(version >> 24), (unsigned)((version >> 16) & 0xFF),
           (unsigned)version);
    return 0;
}
