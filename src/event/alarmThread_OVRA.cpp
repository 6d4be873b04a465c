#include "src/event/alarmThread_OVRA.h"

#include "src/core/sigleObject.h"
#include "src/ovra/media/ovra_event_records.h"

namespace ns_Velkit {

bool isDeviceStatusAlarm(uint32_t udwAlarmType)
{
    switch (udwAlarmType) {
    case 201:  // DeviceOnline
    case 202:  // DeviceOffline
    case 205:  // IPCOnline
    case 206:  // IPCOffline
    case 207:  // ChannelDeleted
        return true;
    default:
        return false;
    }
}

// A device no longer registered is skipped; its record is still delivered.
void refreshDeviceAfterStatusAlarm(void *lpUserID, int32_t dwChannel, uint32_t udwAlarmType)
{
    if (s_pSingleObj == nullptr) {
        return;
    }
    CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpUserID);
    if (pDevice == nullptr) {
        return;
    }
    (void)pDevice->updateBaseInfo();
    (void)pDevice->updateVideoChlInfo(dwChannel, udwAlarmType);
    s_pSingleObj->releaseRef(pDevice);
}

void OvraAlarmReportRecord::deliver(OvraAlarmReportRecord &st)
{
    bool bV30 = st.enForm == OvraAlarmForm::V30;
    uint32_t udwType = bV30 ? st.pstAlarmInfoV30->udwAlarmType : st.stAlarmInfo.udwAlarmType;
    int32_t dwChannel = bV30 ? st.pstAlarmInfoV30->dwChannelID : st.stAlarmInfo.dwChannelID;
    if (isDeviceStatusAlarm(udwType)) {
        refreshDeviceAfterStatusAlarm(st.lpUserID, dwChannel, udwType);
    }
    switch (st.enForm) {
    case OvraAlarmForm::V2:
        reinterpret_cast<KORVAL_ALARM_MESS_CALLBACK_V2>(st.pfnCallBack)(st.lpUserID, st.stAlarmInfo, st.lpUserData);
        break;
    case OvraAlarmForm::Ex:
        reinterpret_cast<KORVAL_ALARM_MESS_CALLBACK_EX>(st.pfnCallBack)(st.lpUserID, &st.stAlarmInfo, st.lpUserData);
        break;
    case OvraAlarmForm::V30:
        reinterpret_cast<KORVAL_ALARM_MESS_CALLBACK_V30>(st.pfnCallBack)(st.lpUserID, st.pstAlarmInfoV30.get(), nullptr,
                                                                         0, st.lpUserData);
        break;
    }
}

void OvraAlarmReportRecord::release(OvraAlarmReportRecord &st)
{
    freeAlarmLists(st.stAlarmInfo);
    if (st.pstAlarmInfoV30) {
        freeAlarmLists(*st.pstAlarmInfoV30);
    }
}

COvraAlarmReportThread *COvraAlarmReportThread::create()
{
    return createStartedThread<COvraAlarmReportThread>("OvraAlarmReportThread not start");
}

int32_t COvraAlarmReportThread::pushAlarmInfo(void *lpUserID, OvraAlarmForm enForm, KvCallback pfnCallBack,
                                              OvraAlarmInfo &stAlarmInfo, void *lpUserData)
{
    TrackedPtr<OvraAlarmReportRecord> pRecord;
    if (pfnCallBack != nullptr && enForm != OvraAlarmForm::V30) {
        pRecord = newRecord<OvraAlarmReportRecord>();
    }
    if (!pRecord) {
        freeAlarmLists(stAlarmInfo);
        return -1;
    }
    pRecord->lpUserID = lpUserID;
    pRecord->lpUserData = lpUserData;
    pRecord->enForm = enForm;
    pRecord->pfnCallBack = pfnCallBack;
    pRecord->stAlarmInfo = stAlarmInfo;
    stAlarmInfo.pstObjectList = nullptr;
    return push(std::move(pRecord));
}

int32_t COvraAlarmReportThread::pushAlarm(void *lpUserID, KvCallback pfnCallBack,
                                          TrackedPtr<AlarmInfoV30> pstAlarmInfo, void *lpUserData)
{
    if (!pstAlarmInfo) {
        return -1;
    }
    TrackedPtr<OvraAlarmReportRecord> pRecord;
    if (pfnCallBack != nullptr) {
        pRecord = newRecord<OvraAlarmReportRecord>();
    }
    if (!pRecord) {
        freeAlarmLists(*pstAlarmInfo);
        return -1;
    }
    pRecord->lpUserID = lpUserID;
    pRecord->lpUserData = lpUserData;
    pRecord->enForm = OvraAlarmForm::V30;
    pRecord->pfnCallBack = pfnCallBack;
    pRecord->pstAlarmInfoV30 = std::move(pstAlarmInfo);
    return push(std::move(pRecord));
}

}  // namespace ns_Velkit
