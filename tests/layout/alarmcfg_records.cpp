#include "layout/layout_check.h"

KV_SIZE(ChnWeekPlanSection, 128);
KV_SIZE(ChnWeekPlanDay, 520);
KV_OFFSET(ChnWeekPlanDay, astSections, 8);
KV_SIZE(WeekPlan, 3644);
KV_OFFSET(WeekPlan, astDays, 4);
KV_SIZE(WeekPlanTimeSection, 68);
KV_OFFSET(WeekPlanTimeSection, udwArmingType, 64);
KV_SIZE(WeekPlanDayInfo, 552);
KV_SIZE(WeekPlanInfo, 4424);
KV_OFFSET(WeekPlanInfo, astDays, 8);
KV_SIZE(TimeTemplateItem, 776);
KV_SIZE(TemplateList, 24836);
KV_SIZE(TimeDuration, 24);
KV_OFFSET(TimeDuration, dwType, 16);
KV_OFFSET(TimeDurationList, astDurations, 8);
KV_SIZE(TimeDurationList, 200);
KV_OFFSET(TimeTemplateInfo, dwTemplateType, 772);
KV_OFFSET(TimeTemplateInfo, udwTimeRangeNum, 776);
KV_OFFSET(TimeTemplateInfo, astTimeRange, 784);
KV_SIZE(TimeTemplateInfo, 2384);
KV_SIZE(HolidayTime, 20);
KV_OFFSET(HolidayInfo, dwStatus, 260);
KV_OFFSET(HolidayInfo, stEndTime, 292);
KV_SIZE(HolidayInfo, 312);
KV_SIZE(HolidayInfoList, 9988);
