/* KorvalSDK: Alarm configuration: detection rules, linkage actions, alarm plans
 * and levels, week plans, time templates and holidays. Included by
 * KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ALARMCFG_H
#define KORVAL_ALARMCFG_H

KORVAL_EXTERN_C_BEGIN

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
 * (4,424 bytes). */
typedef struct WeekPlanInfo {
    UINT32 udwEnabled;
    UINT32 udwDayNum;
    WeekPlanDayInfo astDays[KORVAL_WEEK_PLAN_DAY_NUM];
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
