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

KORVAL_EXTERN_C_END

#endif /* KORVAL_ALARMCFG_H */
