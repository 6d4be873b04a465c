/*
 * The ONVIF road through the SDK: log in to an ONVIF camera, show what kind
 * of device it is, its channels with their streams (one per media profile)
 * and the RTSP address of each, then log out.
 *
 *   korval_demo_onvif <address> <port> <user>
 *
 * The password is read from the environment variable KORVAL_DEMO_PASSWORD so
 * that it does not show in the process list.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <KorvalSDK.h>

#define MAX_CHANNELS 16

static int fail(const char *step)
{
    printf("%-10s failed, last error %u\n", step, (unsigned)KORVAL_GetLastError());
    return 1;
}

/* Each channel and the stream address of each of its profiles. */
static int showStreams(LPVOID user)
{
    VideoChlDetail channels[MAX_CHANNELS];
    INT32 count = MAX_CHANNELS;
    INT32 i;
    UINT32 stream;

    memset(channels, 0, sizeof(channels));
    if (!KORVAL_QueryVideoChlDetailList(user, &count, channels)) {
        return fail("Channels");
    }
    printf("%-10s %d video channels\n", "Channels", (int)count);
    for (i = 0; i < count; ++i) {
        printf("%-10s %u: %u profiles\n", "Channel", (unsigned)channels[i].udwChannelID,
               (unsigned)channels[i].udwStreamNums);
        for (stream = 0; stream < channels[i].udwStreamNums; ++stream) {
            CHAR url[260];
            memset(url, 0, sizeof(url));
            if (!KORVAL_GetStreamUrl(user, channels[i].udwChannelID, stream, url)) {
                return fail("StreamUrl");
            }
            printf("%-10s %u.%u %s\n", "StreamUrl", (unsigned)channels[i].udwChannelID, (unsigned)stream, url);
        }
    }
    return 0;
}

int main(int argc, char **argv)
{
    const char *password = getenv("KORVAL_DEMO_PASSWORD");
    DeviceInfo info;
    LPVOID user;
    int rc = 0;

    if (argc != 4 || password == NULL) {
        fprintf(stderr, "usage: KORVAL_DEMO_PASSWORD=<password> %s <address> <port> <user>\n", argv[0]);
        return 2;
    }
    if (!KORVAL_Init()) {
        return fail("Init");
    }
    memset(&info, 0, sizeof(info));
    user = KORVAL_Login(argv[1], (UINT16)strtoul(argv[2], NULL, 10), argv[3], password, &info);
    if (user == NULL) {
        rc = fail("Login");
    } else {
        printf("%-10s ok, ONVIF %s:%s as %s, user handle %p\n", "Login", argv[1], argv[2], argv[3], user);
        printf("%-10s type %u, %u channels, %u alarm inputs, %u alarm outputs\n", "Device", (unsigned)info.udwDevType,
               (unsigned)info.udwChnNum, (unsigned)info.uwAlarmInNum, (unsigned)info.uwAlarmOutNum);
        rc = showStreams(user);
        if (KORVAL_Logout(user)) {
            printf("%-10s ok\n", "Logout");
        } else {
            rc = fail("Logout");
        }
    }
    KORVAL_Cleanup();
    return rc;
}
