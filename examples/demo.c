/*
 * The first road through the SDK: bring the library up, log in to one device,
 * show what the device says about itself, walk its video channels and the
 * devices behind them, read a setting and a capability by command code,
 * watch its live stream for a few seconds, play back a few seconds of a
 * recording and download it into a file, receive one alarm it pushes, hear
 * that the device went offline once it is stopped, log out and take the
 * library down, saying what happened at each step.
 *
 *   korval_demo <address> <port> <user>
 *
 * The password is read from the environment variable KORVAL_DEMO_PASSWORD so
 * that it does not show in the process list. The download goes to the file
 * KORVAL_DEMO_DOWNLOAD names (korval_demo_download.mp4 without it); the
 * recording lasts KORVAL_DEMO_RECORD_SECONDS (4 without it). With DISPLAY set,
 * the live view is shown in a window of the demo's own on that X display.
 */
#define _POSIX_C_SOURCE 200112L
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <X11/Xlib.h>

#include <KorvalSDK.h>

static int fail(const char *step);

/* The device's identity, with room for a few client versions. */
static int showDevice(LPVOID user)
{
    DeviceBaseInfo info;
    ClientVersionInfo versions[4];
    UINT32 i;

    memset(&info, 0, sizeof(info));
    memset(versions, 0, sizeof(versions));
    info.udwClientVersionNum = sizeof(versions) / sizeof(versions[0]);
    info.pstClientVersionList = versions;
    if (!KORVAL_GetDeviceBaseInfo(user, &info)) {
        return fail("BaseInfo");
    }
    printf("%-10s %s, model %s, serial %s\n", "BaseInfo", info.szDeviceName, info.szDeviceModel,
           info.szSerialNumber);
    printf("           type %u, firmware %s, software %s, protocol %s, built %04u-%02u-%02u\n",
           (unsigned)info.udwDevType, info.szFirmwareVersion, info.szSoftwareVersion, info.szProtoName,
           (unsigned)info.udwBuildYear, (unsigned)info.udwBuildMonth, (unsigned)info.udwBuildDay);
    for (i = 0; i < info.udwClientVersionNum; ++i) {
        printf("           client type %u version %s\n", (unsigned)versions[i].udwType, versions[i].szVersion);
    }
    return 0;
}

/* One record per channel until the walk reports its end (KORVAL_E_FIND_END). */
static int walkChannelDevices(LPVOID user)
{
    DevChlBasicInfo channel;
    LPVOID find = KORVAL_FindDevChlBasicInfoList(user);
    unsigned count = 0;

    if (find == NULL) {
        return fail("Channels");
    }
    memset(&channel, 0, sizeof(channel));
    while (KORVAL_FindNextDevChlBasicInfo(find, &channel)) {
        printf("%-10s %u: %s, serial %s, firmware %s\n", "ChnDevice", (unsigned)channel.udwID, channel.szDeviceModel,
               channel.szSerialNumber, channel.szFirmwareVersion);
        ++count;
    }
    if (KORVAL_GetLastError() != KORVAL_E_FIND_END) {
        KORVAL_FindCloseDevChlBasicInfo(find);
        return fail("Channels");
    }
    KORVAL_FindCloseDevChlBasicInfo(find);
    printf("%-10s %u channel devices\n", "Channels", count);
    return 0;
}

/* The device's video channels, one record each until the walk ends (KORVAL_E_FIND_HANDLE). */
static int walkChannels(LPVOID user)
{
    DevChnDetailInfo channel;
    LPVOID find = KORVAL_FindDevChnList(user, 0, 0);
    unsigned count = 0;

    if (find == NULL) {
        return fail("ChnList");
    }
    while (KORVAL_FindNextDevChn(find, &channel, sizeof(channel), 0)) {
        printf("%-10s %d: %s, status %d, %d streams\n", "Channel", (int)channel.dwID, channel.szName,
               (int)channel.dwStatus, (int)channel.dwStreamNum);
        ++count;
    }
    if (KORVAL_GetLastError() != KORVAL_E_FIND_HANDLE) {
        KORVAL_FindCloseDevChn(find);
        return fail("ChnList");
    }
    KORVAL_FindCloseDevChn(find);
    printf("%-10s %u video channels\n", "ChnList", count);
    return 0;
}

/* The device's clock and display formats. */
static int showClock(LPVOID user)
{
    SystemTimeInfo clock;

    memset(&clock, 0, sizeof(clock));
    if (!KORVAL_GetSystemTimeCfg(user, &clock)) {
        return fail("Time");
    }
    printf("%-10s %04d-%02d-%02d %02d:%02d:%02d (local), zone code %u\n", "Time", (int)clock.dwYear,
           (int)clock.dwMonth, (int)clock.dwDay, (int)clock.dwHour, (int)clock.dwMinute, (int)clock.dwSecond,
           (unsigned)clock.udwTimeZone);
    return 0;
}

/* One configuration and one capability record, chosen by command code:
 * 100 the device's identity in short, 14 its system capabilities. */
static int showByCommand(LPVOID user)
{
    DeviceCfg cfg;
    KORVAL_SYS_CAPABILITY_S cap;
    UINT32 bytes = 0;

    memset(&cfg, 0, sizeof(cfg));
    if (!KORVAL_GetDevConfig(user, 0, 100, &cfg, sizeof(cfg), &bytes)) {
        return fail("DevConfig");
    }
    printf("%-10s model %s, serial %s, firmware %s, by %s\n", "DevConfig", cfg.szDeviceModel, cfg.szSerialNumber,
           cfg.szFirmwareVersion, cfg.szManufacturer);
    memset(&cap, 0, sizeof(cap));
    if (!KORVAL_GetDeviceCapability(user, 0, 14, &cap, sizeof(cap), &bytes)) {
        return fail("DeviceCap");
    }
    printf("%-10s %u channels, audio files: %u of size %u at most (%s)\n", "DeviceCap",
           (unsigned)cap.udwSupportedChannelNums, (unsigned)cap.udwAudioFileMaxNum,
           (unsigned)cap.udwAudioFileMaxSize, cap.szAudioFileFormatList);
    return 0;
}

/* The presets of the PTZ camera's channel; the count is the device's, the
 * entries filled never more than the record holds. */
static int showPresets(LPVOID user, UINT32 channel)
{
    static PresetList presets;
    UINT32 i;
    UINT32 filled;

    memset(&presets, 0, sizeof(presets));
    if (!KORVAL_GetPTZPresetList(user, channel, &presets)) {
        return fail("Presets");
    }
    filled = presets.udwNum < KORVAL_MAX_PRESET_NUM ? presets.udwNum : KORVAL_MAX_PRESET_NUM;
    for (i = 0; i < filled; ++i) {
        printf("%-10s channel %u, preset %u: %s\n", "Preset", (unsigned)channel,
               (unsigned)presets.astPresetInfo[i].udwID, presets.astPresetInfo[i].szName);
    }
    printf("%-10s %u presets\n", "Presets", (unsigned)presets.udwNum);
    return 0;
}

/* The header's name of a code; other codes come from the device as it sent them. */
static const char *codeName(UINT32 code)
{
#define CODE_NAME(name) \
    case name:          \
        return #name;
    switch (code) {
        CODE_NAME(KORVAL_E_NOT_INITIALISED)
        CODE_NAME(KORVAL_E_FIND_END)
        CODE_NAME(KORVAL_E_ARRAY_TOO_SMALL)
        CODE_NAME(KORVAL_E_ALARM_SUBSCRIBE_FAILED)
        CODE_NAME(KORVAL_E_NULL_OBJECT)
        CODE_NAME(KORVAL_E_INVALID_PARAM)
        CODE_NAME(KORVAL_E_NO_MEMORY)
        CODE_NAME(KORVAL_E_TIMEOUT)
        CODE_NAME(KORVAL_E_NEED_MORE_MEMORY)
        CODE_NAME(KORVAL_E_CONNECT_FAILED)
        CODE_NAME(KORVAL_E_NOT_SUPPORTED)
        CODE_NAME(KORVAL_E_JSON_NODE)
        CODE_NAME(KORVAL_E_FIND_HANDLE)
        CODE_NAME(KORVAL_E_DEVICE_REFUSED)
        CODE_NAME(KORVAL_E_INIT_FAILED)
        CODE_NAME(KORVAL_E_IMAGE_EMPTY)
        CODE_NAME(KORVAL_E_IMAGE_OVER_LIMIT)
        CODE_NAME(KORVAL_E_FILE_WRITE_FAILED)
        CODE_NAME(KORVAL_E_PLAY_HANDLE_NOT_FOUND)
        CODE_NAME(KORVAL_E_FIND_LIST_GONE)
        CODE_NAME(KORVAL_E_AUTH_FAILED)
        CODE_NAME(KORVAL_E_RSA_KEY_EXPIRED)
        CODE_NAME(KORVAL_E_DEVICE_NOT_FOUND)
    default:
        return "device code";
    }
#undef CODE_NAME
}

/* What a callback received, handed from the library's report thread to the
 * main thread. */
struct Handoff {
    pthread_mutex_t lock;
    pthread_cond_t came;
    int seen;
};
#define HANDOFF_INIT {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, 0}

/* Waits up to seconds for the callback; whether it came. */
static int waitHandoff(struct Handoff *handoff, int seconds)
{
    struct timespec until;
    int seen;

    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += seconds;
    pthread_mutex_lock(&handoff->lock);
    while (!handoff->seen) {
        if (pthread_cond_timedwait(&handoff->came, &handoff->lock, &until) != 0) {
            break;
        }
    }
    seen = handoff->seen;
    pthread_mutex_unlock(&handoff->lock);
    return seen;
}

static struct Handoff alarmHandoff = HANDOFF_INIT;
static OvraAlarmInfo alarmCopy;

/* Called on a report thread of the library; the record is valid only
 * during the call, so it is copied. */
static void KORVAL_STDCALL onAlarm(LPVOID user, OvraAlarmInfo *alarm, LPVOID userData)
{
    (void)user;
    (void)userData;
    pthread_mutex_lock(&alarmHandoff.lock);
    alarmCopy = *alarm;
    alarmCopy.pstObjectList = NULL;
    alarmHandoff.seen = 1;
    pthread_cond_signal(&alarmHandoff.came);
    pthread_mutex_unlock(&alarmHandoff.lock);
}

/* Subscribes to the device's alarms, waits for the one the device pushes
 * (scripts/demo asks devsim for it) and cancels the subscription. */
static int showAlarm(LPVOID user)
{
    int seen;

    if (!KORVAL_SetAlarmCallBackEx(user, onAlarm, NULL)) {
        return fail("Alarm");
    }
    printf("%-10s subscribed, waiting up to 10 s for the device to push one\n", "Alarm");
    fflush(stdout);
    seen = waitHandoff(&alarmHandoff, 10);
    if (seen) {
        printf("%-10s type %u, channel %d, source type %d, device %s, time %lld\n", "Alarm",
               (unsigned)alarmCopy.udwAlarmType, (int)alarmCopy.dwChannelID, (int)alarmCopy.dwAlarmSrcType,
               alarmCopy.szDeviceID, (long long)alarmCopy.ddwTimeStamp);
    } else {
        printf("%-10s none came\n", "Alarm");
    }
    if (!KORVAL_SetAlarmCallBackEx(user, NULL, NULL)) {
        return fail("Alarm");
    }
    return seen ? 0 : 1;
}

/* The exception the callback received, handed on like the alarm. */
static struct Handoff exceptionHandoff = HANDOFF_INIT;
static LPVOID exceptionUser;
static UINT32 exceptionType;

/* Called on the library's exception report thread. */
static void KORVAL_STDCALL onException(LPVOID user, UINT32 type, UINT32 reserved, LPVOID userData, LPVOID extra)
{
    (void)reserved;
    (void)userData;
    (void)extra;
    pthread_mutex_lock(&exceptionHandoff.lock);
    if (!exceptionHandoff.seen) {
        exceptionUser = user;
        exceptionType = type;
        exceptionHandoff.seen = 1;
        pthread_cond_signal(&exceptionHandoff.came);
    }
    pthread_mutex_unlock(&exceptionHandoff.lock);
}

/* Keep-alive every second, offline after three failures in a row; then waits
 * for the exception while scripts/demo stops the device. */
static int showOffline(LPVOID user)
{
    if (!KORVAL_SetConnectTime(1, 3) || !KORVAL_SetExceptionCallBack(onException, NULL)) {
        return fail("Offline");
    }
    printf("%-10s waiting up to 30 s for the device to be stopped and missed\n", "Offline");
    fflush(stdout);
    if (!waitHandoff(&exceptionHandoff, 30)) {
        printf("%-10s no exception came\n", "Offline");
        return 1;
    }
    printf("%-10s exception 0x%X%s for user handle %p\n", "Offline", (unsigned)exceptionType,
           exceptionType == KORVAL_EXCEPTION_OFFLINE ? " (device offline)" : "", exceptionUser);
    return exceptionType == KORVAL_EXCEPTION_OFFLINE && exceptionUser == user ? 0 : 1;
}

/* What the live view's callbacks saw; they run on the player's threads. */
static pthread_mutex_t liveLock = PTHREAD_MUTEX_INITIALIZER;
static unsigned livePictures = 0;
static unsigned liveWidth = 0;
static unsigned liveHeight = 0;
static unsigned liveBlocks = 0;
static unsigned long liveBytes = 0;

static void KORVAL_STDCALL onLiveData(LPVOID play, UINT32 type, const UCHAR *data, UINT32 size, LPVOID userData)
{
    (void)play;
    (void)type;
    (void)data;
    (void)userData;
    pthread_mutex_lock(&liveLock);
    ++liveBlocks;
    liveBytes += size;
    pthread_mutex_unlock(&liveLock);
}

static void KORVAL_STDCALL onLivePicture(LPVOID play, DecodeVideoData *picture, LPVOID userData)
{
    (void)play;
    (void)userData;
    pthread_mutex_lock(&liveLock);
    ++livePictures;
    liveWidth = (unsigned)picture->udwWidth;
    liveHeight = (unsigned)picture->udwHeight;
    pthread_mutex_unlock(&liveLock);
}

/* A window of the demo's own on the X display DISPLAY names, mapped and
 * ready to be drawn into; 0 without a display. */
static Window openWindow(Display **display)
{
    XEvent event;
    Window window;

    *display = getenv("DISPLAY") != NULL ? XOpenDisplay(NULL) : NULL;
    if (*display == NULL) {
        return 0;
    }
    window = XCreateSimpleWindow(*display, DefaultRootWindow(*display), 0, 0, 640, 480, 0, 0,
                                 BlackPixel(*display, DefaultScreen(*display)));
    XStoreName(*display, window, "KorvalSDK demo: live view");
    XSelectInput(*display, window, StructureNotifyMask);
    XMapWindow(*display, window);
    do {
        XNextEvent(*display, &event);
    } while (event.type != MapNotify);
    return window;
}

/* Live view of the first channel over TCP for three seconds: the stream the
 * device names, its data blocks and its decoded pictures, drawn into a
 * window when there is a display. */
static int showLiveView(LPVOID user)
{
    PreviewInfo preview;
    LPVOID play;
    struct timespec pause = {3, 0};
    Display *display = NULL;
    Window window = openWindow(&display);

    memset(&preview, 0, sizeof(preview));
    preview.dwChannelID = 1;
    preview.dwLinkMode = 1;
    preview.hPlayWnd = (UINT32)window;
    if (window != 0) {
        printf("%-10s drawn into window 0x%lx on %s\n", "LiveView", (unsigned long)window, DisplayString(display));
    }
    play = KORVAL_RealPlay(user, &preview, onLiveData, NULL);
    if (play == NULL || !KORVAL_SetPlayDecodeVideoCB(play, onLivePicture, 1, NULL)) {
        if (play != NULL) {
            KORVAL_StopRealPlay(play);
        }
        if (display != NULL) {
            XCloseDisplay(display);
        }
        return fail("LiveView");
    }
    nanosleep(&pause, NULL);
    if (!KORVAL_StopRealPlay(play)) {
        if (display != NULL) {
            XCloseDisplay(display);
        }
        return fail("LiveView");
    }
    if (display != NULL) {
        XCloseDisplay(display); /* the window goes with the connection that made it */
    }
    pthread_mutex_lock(&liveLock);
    printf("%-10s 3 s of channel 1: %u pictures of %ux%u, %u data blocks (%lu bytes)\n", "LiveView", livePictures,
           liveWidth, liveHeight, liveBlocks, liveBytes);
    pthread_mutex_unlock(&liveLock);
    return livePictures > 0 ? 0 : 1;
}

/* Three seconds of a recording of channel 1, asked by time range, over TCP. */
static int showPlayback(LPVOID user, int seconds)
{
    PlayBackCond cond;
    LPVOID play;
    struct timespec pause = {3, 0};
    time_t now = time(NULL);

    memset(&cond, 0, sizeof(cond));
    cond.dwChannelID = 1;
    cond.tBeginTime = (INT64)now - 3600;
    cond.tEndTime = cond.tBeginTime + seconds;
    cond.tPlayTime = cond.tBeginTime;
    cond.dwLinkMode = 1;
    pthread_mutex_lock(&liveLock);
    livePictures = 0;
    pthread_mutex_unlock(&liveLock);
    play = KORVAL_PlayBackByTime(user, &cond);
    if (play == NULL) {
        return fail("Playback");
    }
    if (!KORVAL_SetPlayDecodeVideoCB(play, onLivePicture, 1, NULL)) {
        KORVAL_StopPlayBack(play);
        return fail("Playback");
    }
    nanosleep(&pause, NULL);
    if (!KORVAL_StopPlayBack(play)) {
        return fail("Playback");
    }
    pthread_mutex_lock(&liveLock);
    printf("%-10s 3 s of a recording of channel 1: %u pictures of %ux%u\n", "Playback", livePictures, liveWidth,
           liveHeight);
    pthread_mutex_unlock(&liveLock);
    return livePictures > 0 ? 0 : 1;
}

/* The same recording downloaded into an MP4 file; the device sends it at its
 * own pace, so the download is stopped once that time has passed. */
static int showDownload(LPVOID user, int seconds, const char *file)
{
    PlayBackCond cond;
    LPVOID load;
    CHAR path[260];
    struct timespec pause;
    struct stat info;
    time_t now = time(NULL);

    memset(&cond, 0, sizeof(cond));
    cond.dwChannelID = 1;
    cond.tBeginTime = (INT64)now - 3600;
    cond.tEndTime = cond.tBeginTime + seconds;
    cond.dwLinkMode = 1;
    load = KORVAL_GetFileByTime(user, &cond, file, 0);
    if (load == NULL) {
        return fail("Download");
    }
    pause.tv_sec = seconds + 2;
    pause.tv_nsec = 0;
    nanosleep(&pause, NULL);
    if (!KORVAL_StopGetFileRtPath(load, path)) {
        return fail("Download");
    }
    if (stat(path, &info) != 0 || info.st_size == 0) {
        printf("%-10s nothing was written to %s\n", "Download", path);
        return 1;
    }
    printf("%-10s %s: %ld bytes\n", "Download", path, (long)info.st_size);
    return 0;
}

static int fail(const char *step)
{
    UINT32 code = KORVAL_GetLastError();

    printf("%-10s failed, last error %u %s\n", step, (unsigned)code, codeName(code));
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
    const char *download = getenv("KORVAL_DEMO_DOWNLOAD");
    const char *recordSeconds = getenv("KORVAL_DEMO_RECORD_SECONDS");
    int seconds = recordSeconds != NULL ? atoi(recordSeconds) : 4;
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
        if (showDevice(user) != 0 || walkChannels(user) != 0 || walkChannelDevices(user) != 0 ||
            showClock(user) != 0 || showByCommand(user) != 0 || showPresets(user, 2) != 0 ||
            showLiveView(user) != 0 || showPlayback(user, seconds > 0 ? seconds : 4) != 0 ||
            showDownload(user, seconds > 0 ? seconds : 4, download != NULL ? download : "korval_demo_download.mp4") != 0 ||
            showAlarm(user) != 0 || showOffline(user) != 0) {
            rc = 1;
        }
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
