#include "src/event/eventServer_OVRA.h"

namespace ns_Velkit {

void OvraResChangeReportRecord::deliver(OvraResChangeReportRecord &st)
{
    if (st.pfnCallBack != nullptr && st.pstResChangeInfo) {
        reinterpret_cast<KORVAL_RES_CHANGE_CALLBACK>(st.pfnCallBack)(st.lpUserID, st.pstResChangeInfo.get(),
                                                                     st.lpUserData);
    }
}

COvraResChangeReportThread *COvraResChangeReportThread::create()
{
    return createStartedThread<COvraResChangeReportThread>("Thread not start");
}

}  // namespace ns_Velkit
