/* KorvalSDK: Alarm inputs and outputs, serial ports, emergency bells and switch week plans. Included by KorvalSDK.h;
 * do not include directly. */
#ifndef KORVAL_IO_H
#define KORVAL_IO_H

KORVAL_EXTERN_C_BEGIN

/* ---- alarm inputs and outputs. On a recorder a switch is group (its channel) and index; the device's ID for it
 * is group x 100 + index. */

#define KORVAL_MAX_INPUT_SWITCH_NUM 1024
#define KORVAL_MAX_ALARM_OUTPUT_NUM 64
#define KORVAL_MAX_MANUAL_ALARM_ID_NUM 64

/* One alarm input (240 bytes). */
typedef struct InputSwitchInfo {
    UINT32 udwGroup;
    UINT32 udwIndex;
    CHAR szName[64];
    CHAR szGBID[32]; /* the input's national-standard code */
    INT32 dwRunMode;
    INT32 dwEnabled;
    INT32 dwVideoResID; /* the linked video source */
    BYTE byRes[124];
} InputSwitchInfo;

/* Every alarm input of the device (245,764 bytes); udwNum is the number of entries filled. */
typedef struct InputSwitchInfoList {
    UINT32 udwNum;
    InputSwitchInfo astInputSwitch[KORVAL_MAX_INPUT_SWITCH_NUM];
} InputSwitchInfoList;

/* The channel detail of an alarm-input or alarm-output channel (680 bytes). */
typedef struct AlarmChnDetail {
    INT32 dwID;
    INT32 dwDevID;
    INT32 dwOrgID;
    UINT32 udwChnType; /* 1 alarm input, 2 alarm output */
    INT32 dwStatus;
    INT32 dwChlIndex;
    CHAR szName[256];
    UINT32 udwPermission;
    UINT32 udwOfflineReason;
    UINT32 udwSpectralImagingType;
    UINT32 udwFunctionType;
    BYTE byRes1[116];
    INT32 dwRunMode;
    union {
        UINT32 udwEnabled; /* alarm input */
        INT32 dwDuration;  /* alarm output */
    } unState;
    UINT32 udwRelayMode;   /* alarm output */
    UINT32 udwOutputIndex; /* alarm output; set by the caller before a request */
    BYTE byRes2[252];
} AlarmChnDetail;

/* Outputs to switch by hand (392 bytes): udwNum IDs, at most 64, and the action. */
typedef struct ManualAlarmCfg {
    UINT32 udwNum;
    INT32 adwIDs[KORVAL_MAX_MANUAL_ALARM_ID_NUM];
    INT32 dwAlarmAction;
    BYTE byRes[128];
} ManualAlarmCfg;

/* The alarm state of one output switch (40 bytes), as the device reports it. */
typedef struct OutputSwitchStatus {
    UINT32 udwID;
    INT32 dwAlarmStatus;
    BYTE byRes[32];
} OutputSwitchStatus;

/* Output switches to switch at once travel in a BatchCtrlInfo (korval_alarmcfg.h): only each entry's ID is read. */

/* One alarm output (80 bytes); the duration in seconds. */
typedef struct AlarmOutputCfg {
    CHAR szName[64];
    UINT32 udwGroup;
    INT32 dwRunMode;
    INT32 dwDuration;
    UINT32 udwIndex;
} AlarmOutputCfg;

/* Every alarm output (5,124 bytes); udwNum is the number of entries filled. */
typedef struct AlarmOutputCfgList {
    UINT32 udwNum;
    AlarmOutputCfg astAlarmOutput[KORVAL_MAX_ALARM_OUTPUT_NUM];
} AlarmOutputCfgList;

/* ---- serial ports; the numbers are the device's own */

/* The line and working mode of one serial port (1,052 bytes). */
typedef struct SerialPortCfg {
    INT32 dwChannelID; /* the serial port's number */
    INT32 dwMode;
    INT32 dwBaudRate;
    INT32 dwDataBit;
    INT32 dwFlowCtrl;
    INT32 dwParity;
    INT32 dwStopBit;
    BYTE byRes[1024];
} SerialPortCfg;

/* Serial ports (520 bytes on 32-bit targets): the number of entries and the caller's array. Reading fills at most
 * one entry; writing sends udwNum entries, which the array must hold. */
typedef struct SerialCfgList {
    UINT32 udwNum;
    SerialPortCfg *pstSerialPortList;
    BYTE byRes[512];
} SerialCfgList;

/* ---- emergency bells: alarm call points attached to the device */

/* One emergency bell (256 bytes). */
typedef struct EmergencyBellInfo {
    UINT32 udwID;
    UINT32 udwEnabled;
    CHAR szName[128];
    UINT32 udwRegionCode;
    UINT32 udwDistrictCode;
    UINT32 udwAddressCode;
    BYTE byRes[108];
} EmergencyBellInfo;

/* Emergency bells: udwNum is the capacity of pstBellList on input and the number of entries filled on output. */
typedef struct EmergencyBellList {
    UINT32 udwNum;
    EmergencyBellInfo *pstBellList;
} EmergencyBellList;

/* ---- arming week plans of alarm input and output switches */

#define KORVAL_MAX_SWITCH_PLAN_DAY_NUM 8
#define KORVAL_MAX_SWITCH_PLAN_SECTION_NUM 8

/* One time section (68 bytes); the times as the device writes them. */
typedef struct SwitchTimeSection {
    CHAR szBegin[32];
    CHAR szEnd[32];
    UINT32 udwArmingType;
} SwitchTimeSection;

/* One day (552 bytes): the device's day number and its sections. */
typedef struct SwitchWeekPlanDay {
    UINT32 udwID;
    UINT32 udwSectionNum;
    SwitchTimeSection astSections[KORVAL_MAX_SWITCH_PLAN_SECTION_NUM];
} SwitchWeekPlanDay;

/* The week plan of one switch (5,064 bytes). Reading sets the counts to the days and sections filled. */
typedef struct SwitchWeekPlan {
    UINT32 udwEnabled;
    UINT32 udwDayNum;
    SwitchWeekPlanDay astDays[KORVAL_MAX_SWITCH_PLAN_DAY_NUM];
    BYTE byRes[640];
} SwitchWeekPlan;

KORVAL_EXTERN_C_END

#endif /* KORVAL_IO_H */
