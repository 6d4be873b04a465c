/* KorvalSDK: Initialisation, clean-up, version, last error and process-wide settings. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_BASIC_H
#define KORVAL_BASIC_H

KORVAL_EXTERN_C_BEGIN

/* Version of the library: major in the top byte, minor in the next (0x02070000 is 2.7). Works before KORVAL_Init. */
KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetSDKVersion(void);

/* Code of the last failure of any export on any thread (one word for the whole process; a success leaves it
 * alone). 6 while the library is not initialised. */
KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetLastError(void);

/* Codes of the library's own that KORVAL_GetLastError gives. Codes a device sends (the status code of an Ovra
 * reply, a mapped SOAP fault) pass through as they are; some operations say they give 0xFFFFFFFF (-1). */
#define KORVAL_E_NOT_INITIALISED 6          /* KORVAL_Init has not run, or KORVAL_Cleanup has */
#define KORVAL_E_FIND_END 11                /* no more records (most list walks) */
#define KORVAL_E_ARRAY_TOO_SMALL 12         /* a caller array, or a text for its fixed field, too small */
#define KORVAL_E_ALARM_SUBSCRIBE_FAILED 24  /* the device did not take the alarm subscription (its answer is logged) */
#define KORVAL_E_NULL_OBJECT 101            /* an object the call needs is missing */
#define KORVAL_E_INVALID_PARAM 102          /* an argument is null or out of range */
#define KORVAL_E_NO_MEMORY 105              /* out of memory, or a nested caller array missing or too small */
#define KORVAL_E_UPLOAD_TOO_LARGE 111       /* an upload request over its size limit; a failed cloud device login */
#define KORVAL_E_TIMEOUT 114                /* the peer did not answer in time */
#define KORVAL_E_NEED_MORE_MEMORY 130       /* a caller buffer too small; the needed sizes are written back */
#define KORVAL_E_CONNECT_FAILED 200         /* no HTTP connection to the device, or a credential not encrypted for it */
#define KORVAL_E_NOT_SUPPORTED 203          /* not supported by this device class, or not built yet */
#define KORVAL_E_JSON_NODE 204              /* a reply lacks a part the request needs */
#define KORVAL_E_FIND_HANDLE 205            /* no more records (other list walks), or a find handle unknown */
#define KORVAL_E_DEVICE_REFUSED 206         /* the device refused the request: an HTTP error status, no Ovra reply */
#define KORVAL_E_INIT_FAILED 207            /* a start-up step failed: initialisation, a thread, a server (a
                                               callback setter whose server or report thread cannot start) */
#define KORVAL_E_IMAGE_EMPTY 210            /* a required picture is missing, empty or undecodable */
#define KORVAL_E_IMAGE_OVER_LIMIT 211       /* a search picture over its size limit */
#define KORVAL_E_FILE_WRITE_FAILED 1006     /* a local file could not be opened or written whole */
#define KORVAL_E_PLAY_HANDLE_NOT_FOUND 2003 /* the play handle is unknown */
#define KORVAL_E_STREAM_CREDENTIALS 2066    /* a stream FFmpeg's RTSP client would open (UDP, Motion JPEG and the other
                                               streams the relay hands on) with credentials that client cannot carry:
                                               a user name with ", \, : or a control character, or a percent-encoded
                                               "user:password" of more than 127 bytes; it was not opened, and no
                                               answer built from them was sent */
#define KORVAL_E_FIND_LIST_GONE 10803       /* the device no longer holds the list of a find handle */
#define KORVAL_E_AUTH_FAILED 11201          /* the device refused the user name or password */
#define KORVAL_E_RSA_KEY_EXPIRED 60068      /* the device no longer accepts the key a credential was sealed with */
#define KORVAL_E_DEVICE_NOT_FOUND 101200    /* the user handle (or find handle) is unknown */

/* Limits of the pushed messages that may wait in each report queue (44 bytes); 0 means no limit. A message that
 * arrives while its queue holds the limit is dropped. */
typedef struct ReportCacheNumInfo {
    UINT32 udwStructAlarmNum;     /* structured-data alarms */
    UINT32 udwAlarmEventNum;      /* Ovra alarm events and ONVIF events */
    UINT32 udwAlarmV40Num;        /* the V40 alarm callback */
    UINT32 udwFaceAlarmNum;       /* face alarms */
    UINT32 udwFireAlarmNum;       /* fire alarms */
    UINT32 udwPassengerFlowNum;   /* passenger flow */
    UINT32 udwPeopleCountNum;     /* people counting */
    UINT32 udwPersonAlarmNum;     /* person alarms */
    UINT32 udwPicAlarmNum;        /* picture alarms */
    UINT32 udwVehicleEventNum;    /* vehicle events */
    UINT32 udwSmokeTempFireNum;   /* smoke, temperature and fire (V30) together */
} ReportCacheNumInfo;

/* The library's settings a device keeps for it (4 bytes). */
typedef struct SDKDevConfig {
    UINT32 udwPicMemPreSet; /* MiB of picture data per record; 0 leaves the setting as it is */
} SDKDevConfig;

/* Corrects the device-type code of a session (1 camera, 101 recorder, ...). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDeviceType(LPVOID lpUserID, UINT32 udwDevType);
/* Sends the SDK's device settings; a non-zero picture memory also becomes the library's own limit at once. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSDKDevConfig(LPVOID lpUserID, const SDKDevConfig *pstSDKDevConfig);

/* Every HTTP request of the library carries "User-Agent: Manager<type>-<version>" from now on (a version is cut to
 * fit 255 characters with the type, and ends at a line break). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetManagerType(INT32 dwManagerType, const CHAR *pszVersion);
/* Sets the eleven report-cache limits. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetReportCacheNum(const ReportCacheNumInfo *pstAlarmCacheNum);
/* Hands a payload value to the cloud layer; answers the layer's result. Works before KORVAL_Init. */
KORVAL_API INT32 KORVAL_STDCALL KORVAL_SetT2UPayLoad(UINT32 udwPayLoad);

/* Receive time-outs of the library's HTTP and SOAP clients (136 bytes). */
typedef struct RevTimeOutInfo {
    UINT32 udwRevTimeOut;     /* seconds, at least 1 */
    UINT32 udwFileRevTimeOut; /* seconds for file transfers, at least 30 */
    BYTE byRes[128];
} RevTimeOutInfo;

/* Brings the library up: log, threads, pools and layers. Call it once before any other export (except
 * KORVAL_GetSDKVersion, KORVAL_DumpMemoryInfo and the log settings). 0 with last error 207 when a required
 * thread or pool could not be created. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_Init(void);

/* Takes the library down after the last export has returned. Log out and stop every session first; what is
 * still registered is released without a device-side logout. Always 1. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_Cleanup(void);

/* Logs the library's live allocations. Works before KORVAL_Init. Always 1. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DumpMemoryInfo(void);

/* Directory of the log file "korvalsdk.log" (created when missing). Works before KORVAL_Init. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetLogPath(const CHAR *pszLogPath);

/* Maximum size of a log file in bytes and the number of files kept; neither may be negative. Works before
 * KORVAL_Init; stores no error. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ConfigLogFile(INT32 dwLogFileSize, INT32 dwLogFileNum);

/* 1 switches logging on, any other value off. Works before KORVAL_Init. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetWriteLogFlag(UINT32 udwWriteFlag);

/* Log level (0 nothing, 1 errors ... 4 debug), directory, file size and count in one call. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetLogToFile(INT32 dwLogLevel, const CHAR *pszLogPath, INT32 dwLogFileSize,
                                                   INT32 dwLogFileNum);

/* Receive time-outs of every later request; 102 when a value is below its minimum. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetRevTimeOut(const RevTimeOutInfo *pstRevTimeout);

/* Keep-alive interval in seconds (default 15; 0 checks about every second) and the failures in a row after which
 * a device is reported offline (default 3; 0 reports the first failure). Neither may be negative. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetConnectTime(INT32 dwWaitTime, INT32 dwTrytimes);

/* Identifier of this client, used by cloud media services. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetClientID(const CHAR *pszClientID);

/* Number of decode channels of the media layers (default 128). Only before KORVAL_Init; 0 afterwards. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetMaxDecChlNum(UINT32 udwMaxDecChlNum);

/* Port of the ONVIF notification server: port type 0 the port it listens on (on IPv4 and, where this host has
 * IPv6, on IPv6; 13 when it is not free on both), 1 the port kept for subscriptions. The port may not be
 * negative. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmServerParam(UINT32 udwPortType, INT32 dwPort);

KORVAL_EXTERN_C_END

#endif /* KORVAL_BASIC_H */
