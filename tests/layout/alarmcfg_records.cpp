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
