/*
 * The first road through the SDK: bring the library up, log in to one device,
 * log out and take the library down, saying what happened at each step.
 *
 *   korval_demo <address> <port> <user>
 *
 * The password is read from the environment variable KORVAL_DEMO_PASSWORD so
 * that it does not show in the process list.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <KorvalSDK.h>

static int fail(const char *step)
{
    printf("%-10s failed, last error %u\n", step, (unsigned)KORVAL_GetLastError());
    return 1;
}

static void copyText(CHAR *field, size_t capacity, const char *text)
{
    strncpy(field, text, capacity - 1);
    field[capacity - 1] = '\0';
}

int main(int argc, char **argv)
{
    DeviceLoginRecord login;
    LoginLockInfo lock;
    const char *password = getenv("KORVAL_DEMO_PASSWORD");
    LPVOID user;
    UINT32 version;
    int rc = 0;

    if (argc != 4 || password == NULL) {
        fprintf(stderr, "usage: KORVAL_DEMO_PASSWORD=<password> %s <address> <port> <user>\n", argv[0]);
        return 2;
    }
    version = KORVAL_GetSDKVersion();
    printf("KorvalSDK  %u.%u\n", (unsigned)(version >> 24), (unsigned)((version >> 16) & 0xFF));

    if (!KORVAL_Init()) {
        return fail("Init");
    }
    printf("%-10s ok\n", "Init");

    memset(&login, 0, sizeof(login));
    memset(&lock, 0, sizeof(lock));
    copyText(login.szDevIP, sizeof(login.szDevIP), argv[1]);
    login.udwDevPort = (UINT32)strtoul(argv[2], NULL, 10);
    copyText(login.szUserName, sizeof(login.szUserName), argv[3]);
    copyText(login.szPassword, sizeof(login.szPassword), password);
    login.udwProtocol = 1;
    login.udwDevType = 1;

    user = KORVAL_Login_V30(&login, &lock);
    if (user == NULL) {
        rc = fail("Login_V30");
        if (lock.udwRemainLockTimes != 0 || lock.udwRemainUnlockTime != 0) {
            printf("           %u attempts left, unlocked in %u s\n", (unsigned)lock.udwRemainLockTimes,
                   (unsigned)lock.udwRemainUnlockTime);
        }
    } else {
        printf("%-10s ok, %s:%u as %s, user handle %p\n", "Login_V30", login.szDevIP, (unsigned)login.udwDevPort,
               login.szUserName, user);
        if (KORVAL_Logout(user)) {
            printf("%-10s ok\n", "Logout");
        } else {
            rc = fail("Logout");
        }
    }

    KORVAL_Cleanup();
    printf("%-10s ok\n", "Cleanup");
    return rc;
}
