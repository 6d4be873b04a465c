/*
 * Passes an alarm record to the application's callback and frees its lists in a separate step:
 * deliver only lends pstAlarmInfo for the call.
 */
#include "src/event/alarmThreadNew_OVRA.h"

#include "src/ovra/media/ovra_event_records.h"

namespace ns_Velkit {

void OvraAlarmReportRecordNew::deliver(OvraAlarmReportRecordNew &st)
{
    if (st.pfnCallBack == nullptr || !st.pstAlarmInfo) {
        return;
    }
    reinterpret_cast<KORVAL_ALARM_MESS_CALLBACK_V40>(st.pfnCallBack)(st.lpUserID, st.pstAlarmInfo.get(),
                                                                     st.szReference, st.lpUserData);
    KLOG_DBG("AlarmType:%d", st.pstAlarmInfo->udwAlarmType);
}

void OvraAlarmReportRecordNew::release(OvraAlarmReportRecordNew &st)
{
    // The lists are reached through the record, so this has to run while pstAlarmInfo still holds
    // it.
    if (st.pstAlarmInfo) {
        freeAlarmLists(*st.pstAlarmInfo);
    }
}

CAlarmReportThreadOVRA_New *CAlarmReportThreadOVRA_New::create()
{
    return createStartedThread<CAlarmReportThreadOVRA_New>("not start");
}

}  // namespace ns_Velkit
