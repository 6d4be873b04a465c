/* KorvalSDK: Initialisation, clean-up, version, last error and process-wide settings. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_BASIC_H
#define KORVAL_BASIC_H

KORVAL_EXTERN_C_BEGIN

/* Version of the library: major in the top byte, minor in the next (0x02070000 is 2.7). Works before KORVAL_Init. */
KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetSDKVersion(void);

/* Code of the last failure of any export on any thread (one word for the whole process; a success leaves it
 * alone). 6 while the library is not initialised. */
KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetLastError(void);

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

KORVAL_EXTERN_C_END

#endif /* KORVAL_BASIC_H */
