/* KorvalSDK: Alarm configuration: detection rules, linkage actions, alarm plans
 * and levels, week plans, time templates and holidays. Included by
 * KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ALARMCFG_H
#define KORVAL_ALARMCFG_H

KORVAL_EXTERN_C_BEGIN

/* Records read from a device hold what it sent, within their room: counts
 * never claim more entries than were filled and texts are always terminated.
 * Codes and units are the device's, passed through. */

/* ---- alarm capabilities */

#define KORVAL_MAX_TEMP_UNIT_NUM 64
#define KORVAL_MAX_TEMP_TYPE_NUM 64
#define KORVAL_MAX_EXCP_ALARM_TYPE_NUM 64

/* What alarm detections one channel offers (1,956 bytes). */
typedef struct KORVAL_CHN_ALARM_CAP_INFO_S {
    UINT32 udwMotionIsSupportCfg;
    UINT32 udwMotionRectangleAreaNum;
    UINT32 udwMotionBlockWidth;
    UINT32 udwMotionBlockHeight;
    UINT32 udwTamperIsSupportCfg;
    UINT32 udwTamperRectangleAreaNum;
    UINT32 udwHumanShapeSupportCfg;
    UINT32 udwHumanShapeRectangleAreaNum;
    UINT32 udwAudioSupportCfg;
    UINT32 udwConflagrationIsSupportCfg;
    INT32 dwTempSupportUnitNum;
    UINT32 audwTempUnitList[KORVAL_MAX_TEMP_UNIT_NUM];
    INT32 dwTempSupportTypeNum;
    UINT32 audwTempTypeList[KORVAL_MAX_TEMP_TYPE_NUM];
    BYTE byRes[1396];
} KORVAL_CHN_ALARM_CAP_INFO_S;

/* One channel of an alarm capability list. */
typedef struct AlarmChnCapInfo {
    UINT32 udwChannelID;
    KORVAL_CHN_ALARM_CAP_INFO_S stAlarmCap;
} AlarmChnCapInfo;

/* An alarm capability list (520 bytes on 32-bit targets): udwNum is the
 * capacity of pstCapInfo on input and the number filled (or needed, with 130)
 * on output. */
typedef struct AlarmCapInfoList {
    UINT32 udwNum;
    AlarmChnCapInfo *pstCapInfo;
    BYTE byRes[512];
} AlarmCapInfoList;

/* The exception alarm types the device supports (772 bytes). */
typedef struct KORVAL_EXCP_ALARM_CAP_INFO_S {
    UINT32 udwNum;
    UINT32 audwSupportType[KORVAL_MAX_EXCP_ALARM_TYPE_NUM];
    BYTE byRes[512];
} KORVAL_EXCP_ALARM_CAP_INFO_S;

/* The exception alarm types of one device behind a video-wall controller
 * (1,032 bytes). */
typedef struct ZRExcpAlarmCapInfo {
    UINT32 udwID;
    UINT32 udwNum;
    UINT32 audwSupportType[KORVAL_MAX_EXCP_ALARM_TYPE_NUM];
    BYTE byRes[768];
} ZRExcpAlarmCapInfo;

/* ---- motion detection */

#define KORVAL_MOTION_GRID_ROW_NUM 18
#define KORVAL_MOTION_GRID_COLUMN_NUM 22
#define KORVAL_MAX_MOTION_RECT_AREA_NUM 8

/* The kind of detection area a channel uses (132 bytes). */
typedef struct KORVAL_GET_MOTION_DETECTION_AREA_TYPE {
    UINT32 udwType;
    BYTE byRes[128];
} KORVAL_GET_MOTION_DETECTION_AREA_TYPE;

/* The detection grid, row after row; each cell is 0 or 1 (1,056 bytes). */
typedef struct KORVAL_GET_MOTION_DETECTION_AREA_GRID_INFO {
    INT32 dwEnabled;
    UINT32 udwSensitivity;
    INT16 awGrid[KORVAL_MOTION_GRID_ROW_NUM][KORVAL_MOTION_GRID_COLUMN_NUM];
    BYTE byRes[256];
} KORVAL_GET_MOTION_DETECTION_AREA_GRID_INFO;

/* One rectangle area: its corners top left and bottom right (36 bytes). */
typedef struct MotionDetectionRectArea {
    UINT32 udwID;
    INT32 dwEnabled;
    UINT32 udwSensitivity;
    UINT32 udwDuration;
    UINT32 udwTargetSize;
    UINT32 udwTopLeftX;
    UINT32 udwTopLeftY;
    UINT32 udwBottomRightX;
    UINT32 udwBottomRightY;
} MotionDetectionRectArea;

/* The rectangle areas in use (1,444 bytes). A write with udwNum above 8 is
 * refused (102). */
typedef struct KORVAL_GET_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST {
    UINT32 udwNum;
    MotionDetectionRectArea astAreas[KORVAL_MAX_MOTION_RECT_AREA_NUM];
    BYTE byRes[1152];
} KORVAL_GET_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST;

/* The motion alarm interval (520 bytes). */
typedef struct KORVAL_MOTION_INTERVAL_INFO_S {
    UINT32 udwSuppressTime;
    UINT32 udwClearTime;
    BYTE byRes[512];
} KORVAL_MOTION_INTERVAL_INFO_S;

/* ---- video loss and tamper detection */

/* 260 bytes. */
typedef struct KORVAL_GET_VIDEO_LOSS_RULE_INFO {
    INT32 dwEnabled;
    BYTE byRes[256];
} KORVAL_GET_VIDEO_LOSS_RULE_INFO;

/* 268 bytes. */
typedef struct KORVAL_GET_TAMPER_DETECTION_RULE_INFO {
    INT32 dwEnabled;
    UINT32 udwSensitivity;
    UINT32 udwDuration;
    BYTE byRes[256];
} KORVAL_GET_TAMPER_DETECTION_RULE_INFO;

/* ---- temperature detection */

#define KORVAL_MAX_TEMP_RULE_NUM 16
#define KORVAL_MAX_TEMP_POLYGON_POINT_NUM 16

/* 24 bytes. */
typedef struct TempBasicRule {
    UINT32 udwType;
    INT32 dwCondition;
    FLOAT fThreshold;
    FLOAT fChangeRate;
    FLOAT fRange;
    UINT32 udwDuration;
} TempBasicRule;

typedef struct TempPolygonPoint {
    INT32 dwX;
    INT32 dwY;
} TempPolygonPoint;

/* A rule for a polygon area (680 bytes). */
typedef struct TempAreaRule {
    UINT32 udwID;
    INT32 dwEnabled;
    CHAR szName[512];
    UINT32 udwAreaType;
    UINT32 udwPointNum;
    TempPolygonPoint astPoints[KORVAL_MAX_TEMP_POLYGON_POINT_NUM];
    TempBasicRule stBasicRule;
} TempAreaRule;

/* A rule comparing two area rules (552 bytes). */
typedef struct TempCompareRule {
    UINT32 udwID;
    INT32 dwEnabled;
    CHAR szName[512];
    UINT32 udwFirstCompareRuleID;
    UINT32 udwSecondCompareRuleID;
    TempBasicRule stBasicRule;
} TempCompareRule;

/* The temperature alarm rules of a thermal channel (54,564 bytes). A write
 * with a count above 16 is refused (102). */
typedef struct KORVAL_TEMP_DETECTION_RULE_INFO_S {
    UINT32 udwType;
    TempBasicRule stEntireImageRule;
    UINT32 udwCommonRuleNum;
    TempAreaRule astCommonRules[KORVAL_MAX_TEMP_RULE_NUM];
    UINT32 udwCompareRuleNum;
    TempCompareRule astCompareRules[KORVAL_MAX_TEMP_RULE_NUM];
    BYTE byRes[34816];
} KORVAL_TEMP_DETECTION_RULE_INFO_S;

/* The black body reference and its area (532 bytes). */
typedef struct KORVAL_TEMP_DETECTION_BLACKBODY_INFO_S {
    FLOAT fTemperature;
    UINT32 udwTopLeftX;
    UINT32 udwTopLeftY;
    UINT32 udwBottomRightX;
    UINT32 udwBottomRightY;
    BYTE byRes[512];
} KORVAL_TEMP_DETECTION_BLACKBODY_INFO_S;

/* 524 bytes. */
typedef struct KORVAL_TEMP_DETECTION_CORRECT_INFO_S {
    INT32 dwMode;
    FLOAT fCorrectionTemperature;
    FLOAT fEnvironmentTemperature;
    BYTE byRes[512];
} KORVAL_TEMP_DETECTION_CORRECT_INFO_S;

/* The device's temperature unit (516 bytes). */
typedef struct KORVAL_TEMP_DETECTION_UNIT_INFO_S {
    INT32 dwTemperature;
    BYTE byRes[512];
} KORVAL_TEMP_DETECTION_UNIT_INFO_S;

/* ---- linkage actions of an alarm source */

#define KORVAL_MAX_LINKAGE_ACTION_NUM 9
#define KORVAL_MAX_LINKAGE_OUTPUT_SWITCH_NUM 64
#define KORVAL_MAX_LINKAGE_CHANNEL_NUM 512
#define KORVAL_MAX_LINKAGE_PRESET_NUM 512

/* An output switch an action sets (12 bytes): on the wire ID x 100 plus
 * the index. */
typedef struct LinkageOutputSwitch {
    UINT32 udwIndex;
    UINT32 udwID;
    UINT32 udwRes;
} LinkageOutputSwitch;

/* A preset an action moves a channel to (136 bytes). */
typedef struct LinkagePreset {
    INT32 dwChannelID;
    INT32 dwPresetID;
    BYTE byRes[128];
} LinkagePreset;

/* One linkage action; udwActID says which part is used (72,468 bytes). */
typedef struct LinkageActionInfo {
    UINT32 udwActID;
    INT32 dwEnabled;
    UINT32 udwOutputSwitchNum;
    LinkageOutputSwitch astOutputSwitch[KORVAL_MAX_LINKAGE_OUTPUT_SWITCH_NUM];
    UINT32 udwChannelNum;
    UINT32 audwChannelID[KORVAL_MAX_LINKAGE_CHANNEL_NUM];
    UINT32 udwPresetNum;
    LinkagePreset astPreset[KORVAL_MAX_LINKAGE_PRESET_NUM];
} LinkageActionInfo;

/* The linkage actions of one alarm source (657,656 bytes). */
typedef struct LinkageActionList {
    UINT32 udwNum;
    LinkageActionInfo astActions[KORVAL_MAX_LINKAGE_ACTION_NUM];
    BYTE byRes[5440];
} LinkageActionList;

/* ---- alarm plans
 * Every count beside a pointer is the capacity of the caller's array when a
 * plan is read, and on return the number filled (or needed, with 130); when
 * a plan is written it is the number of entries sent. */

typedef struct PlanSnapshotParam {
    UINT32 udwChannelID;
    INT64 ddwInterval KORVAL_ALIGN8;
    UINT32 udwMaxSnapshotNum;
    UINT32 udwUploadCloudEnable;
    BYTE byRes[128];
} PlanSnapshotParam;

typedef struct PlanStorageParam {
    UINT32 udwChannelID;
    INT64 ddwPreRecordTime KORVAL_ALIGN8;
    INT64 ddwPostRecordTime KORVAL_ALIGN8;
    BYTE byRes[128];
} PlanStorageParam;

typedef struct PlanTvwallTaskParam {
    INT32 dwTaskID;
    INT32 dwDuration;
    BYTE byRes[128];
} PlanTvwallTaskParam;

typedef struct PlanRealplayParam {
    INT32 dwChannelID;
    INT32 dwDuration;
    BYTE byRes[64];
} PlanRealplayParam;

/* One linkage action of a plan's rule; udwActID says which part is used. */
typedef struct PlanLinkageAction {
    UINT32 udwActID;
    UINT32 udwPresetNum;
    LinkagePreset astPreset[KORVAL_MAX_LINKAGE_PRESET_NUM];
    UINT32 udwOutputSwitchNum;
    LinkageOutputSwitch astOutputSwitch[KORVAL_MAX_LINKAGE_OUTPUT_SWITCH_NUM];
    UINT32 udwSnapshotNum;
    PlanSnapshotParam *pstSnapshot;
    UINT32 udwStorageNum;
    PlanStorageParam *pstStorage;
    UINT32 udwVoiceEnabled;
    CHAR szVoiceTextContent[128];
    UINT32 udwTvwallTaskNum;
    PlanTvwallTaskParam *pstTvwallTask;
    UINT32 udwRealplayNum;
    PlanRealplayParam *pstRealplay;
} PlanLinkageAction;

/* A plan's base information (2,068 bytes). */
typedef struct AlarmPlanBaseInfo {
    UINT32 udwPlanID;
    CHAR szName[512];
    CHAR szDesc[512];
    UINT32 udwPlanType;
    UINT32 udwTimeTemplateID;
    CHAR szTimeTemplateName[512];
    UINT32 udwPlanEnable;
    UINT32 udwCloudLinkageEnabled;
    BYTE byRes[512];
} AlarmPlanBaseInfo;

/* An alarm source of a rule: udwAlarmType and udwAlarmSubType are the SDK's
 * codes (65535 for a name the library does not know). */
typedef struct AlarmSrcInfo {
    UINT32 udwAlarmType;
    UINT32 udwAlarmSubType;
    UINT32 udwAlarmSrcID;
    CHAR szAlarmSrcName[1024];
} AlarmSrcInfo;

typedef struct LinkageRuleInfo {
    UINT32 udwLinkageRuleID;
    UINT32 udwAlarmSrcNum;
    AlarmSrcInfo *pstAlarmSrc;
    UINT32 udwLinkageActionNum;
    PlanLinkageAction *pstLinkageAction;
} LinkageRuleInfo;

typedef struct AlarmPlanInfo {
    AlarmPlanBaseInfo stBaseInfo;
    UINT32 udwLinkageRuleNum;
    LinkageRuleInfo *pstLinkageRule;
} AlarmPlanInfo;

typedef struct IDList {
    UINT32 udwNum;
    UINT32 *pudwIDs;
} IDList;

/* One result of a batch request (72 bytes). */
typedef struct BatchResultInfo {
    UINT32 udwID;
    UINT32 udwResultCode;
    BYTE byRes[64];
} BatchResultInfo;

/* udwNum is the capacity of pstResult on input and the device's count on
 * output (with 130 when it is above the capacity). */
typedef struct BatchCtrlInfo {
    UINT32 udwNum;
    BatchResultInfo *pstResult;
} BatchCtrlInfo;

/* ---- alarm levels: the SDK's alarm type and sub-type codes */

typedef struct AlarmLevelInfo {
    UINT32 udwAlarmType;
    UINT32 udwAlarmSubType;
    INT32 dwAlarmLevel;
} AlarmLevelInfo;

typedef struct AlarmLevelInfoList {
    INT32 dwNum;
    AlarmLevelInfo *pstAlarmLevelInfo;
} AlarmLevelInfoList;

/* ---- week plans
 * Counts read from a device never claim more entries than were filled: each
 * is the smaller of the device's count, its list and the record's room.
 * Counts written go out as the record holds them, with at most the record's
 * room of entries. Begin and End are the device's time texts. */

#define KORVAL_CHN_WEEK_PLAN_DAY_NUM 7
#define KORVAL_CHN_WEEK_PLAN_SECTION_NUM 4
#define KORVAL_WEEK_PLAN_DAY_NUM 8
#define KORVAL_WEEK_PLAN_SECTION_NUM 8

/* A time section of a channel's week plan for one event (128 bytes). */
typedef struct ChnWeekPlanSection {
    CHAR szBegin[64];
    CHAR szEnd[64];
} ChnWeekPlanSection;

/* One day of it (520 bytes). */
typedef struct ChnWeekPlanDay {
    UINT32 udwID;
    UINT32 udwSectionNum;
    ChnWeekPlanSection astSections[KORVAL_CHN_WEEK_PLAN_SECTION_NUM];
} ChnWeekPlanDay;

/* A channel's week plan for one event (3,644 bytes). */
typedef struct WeekPlan {
    UINT32 udwDayNum;
    ChnWeekPlanDay astDays[KORVAL_CHN_WEEK_PLAN_DAY_NUM];
} WeekPlan;

/* A time section of a function's week plan (68 bytes). */
typedef struct WeekPlanTimeSection {
    CHAR szBegin[32];
    CHAR szEnd[32];
    UINT32 udwArmingType;
} WeekPlanTimeSection;

/* One day of it (552 bytes). */
typedef struct WeekPlanDayInfo {
    UINT32 udwID;
    UINT32 udwSectionNum;
    WeekPlanTimeSection astSections[KORVAL_WEEK_PLAN_SECTION_NUM];
} WeekPlanDayInfo;

/* The week plan of a detection function, chosen by its command code
 * (4,936 bytes). */
typedef struct WeekPlanInfo {
    UINT32 udwEnabled;
    UINT32 udwDayNum;
    WeekPlanDayInfo astDays[KORVAL_WEEK_PLAN_DAY_NUM];
    BYTE byRes[512];
} WeekPlanInfo;

/* ---- time templates and holidays
 * Numbers are the device's codes, passed through. */

#define KORVAL_MAX_TIME_TEMPLATE_NUM 32
#define KORVAL_MAX_TIME_DURATION_NUM 8
#define KORVAL_TIME_RANGE_DAY_NUM 8
#define KORVAL_MAX_HOLIDAY_NUM 32

/* One entry of a template list (776 bytes). */
typedef struct TimeTemplateItem {
    CHAR szName[256];
    CHAR szDesc[516];
    INT32 dwTemplateID;
} TimeTemplateItem;

/* The time templates of one type. dwNum is the smaller of the device's
 * "Number" and the entries filled. */
typedef struct TemplateList {
    INT32 dwNum;
    TimeTemplateItem astTemplates[KORVAL_MAX_TIME_TEMPLATE_NUM];
} TemplateList;

/* One time duration of a day (24 bytes). */
typedef struct TimeDuration {
    INT64 ddwStartTime KORVAL_ALIGN8;
    INT64 ddwEndTime KORVAL_ALIGN8;
    INT32 dwType;
} TimeDuration;

/* The durations of one day (200 bytes); udwNum is 0 when the device sent
 * none for the day. */
typedef struct TimeDurationList {
    UINT32 udwNum;
    TimeDuration astDurations[KORVAL_MAX_TIME_DURATION_NUM];
} TimeDurationList;

/* One time template. astTimeRange holds Monday to Sunday, then the
 * holidays; udwTimeRangeNum is 8 after every successful read. */
typedef struct TimeTemplateInfo {
    CHAR szName[256];
    CHAR szDesc[516];
    INT32 dwTemplateType;
    UINT32 udwTimeRangeNum;
    TimeDurationList astTimeRange[KORVAL_TIME_RANGE_DAY_NUM];
} TimeTemplateInfo;

/* A date of a holiday (20 bytes). */
typedef struct HolidayTime {
    INT32 dwYear;
    INT32 dwMonth;
    INT32 dwDay;
    INT32 dwWeekofMonth;
    INT32 dwWeekDay;
} HolidayTime;

/* One holiday (312 bytes). */
typedef struct HolidayInfo {
    INT32 dwHolidayID;
    CHAR szName[256];
    INT32 dwStatus;
    INT32 dwRepeatType;
    INT32 dwHolidayType;
    HolidayTime stBeginTime;
    HolidayTime stEndTime;
} HolidayInfo;

/* The device's holidays; dwNum is the entries filled. */
typedef struct HolidayInfoList {
    INT32 dwNum;
    HolidayInfo astHolidays[KORVAL_MAX_HOLIDAY_NUM];
} HolidayInfoList;

KORVAL_EXTERN_C_END

#endif /* KORVAL_ALARMCFG_H */
