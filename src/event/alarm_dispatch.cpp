#include "src/event/alarm_dispatch.h"

#include <cstring>

#include "common/bp/log_limit.h"
#include "common/bp/log_writer.h"
#include "src/core/sigleObject.h"
#include "src/event/alarmThreadNew_OVRA.h"
#include "src/event/alarmThread_OVRA.h"
#include "src/event/eventServer_OVRA.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/event/smartAlarmThread.h"
#include "src/event/smart_dispatch.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

namespace {

using EventHandler = void (*)(CVudAdaice *pDevice, const char *pszBuf);

// A route: the first path text found in the message picks its handler.
struct EventRoute {
    const char *pszPath;
    EventHandler pfnHandle;
};

const EventRoute kV2Routes[] = {
    {"Event/Notification/ResChange", &HandleOvraResChangeEvent},
    {"Event/Notification/PersonInfo", &HandlePersonEvent},
    {"Event/Notification/VehicleEventInfo", &HandleVehicleEvent},
};

const EventRoute kV30Routes[] = {
    {"/Face/Snapshot", &HandleFaceAlarmEvent},
    {"Notification/VehicleEventInfo", &HandleVehicleEvent},
    {"Notification/PersonInfo", &HandlePersonEvent},
    {"Notification/PersonVerification", &HandlePersonVerifyEvent},
    {"Notification/ParkingLotEventInfo", &HandleEntrExitVehSnapshotAlarm},
};

// Routed: true when one of the routes' paths occurs in the message.
template <size_t N>
bool routeByPath(const EventRoute (&routes)[N], CVudAdaice *pDevice, const char *pszBuf)
{
    for (const EventRoute &route : routes) {
        if (std::strstr(pszBuf, route.pszPath) == nullptr) {
            continue;
        }
        route.pfnHandle(pDevice, pszBuf);
        return true;
    }
    return false;
}

// Cameras number their one video channel 1.
bool isCamera(CVudAdaice *pDevice)
{
    DevLoginInfo stLoginInfo;
    pDevice->getLoginInfo(stLoginInfo);
    return stLoginInfo.m_udwDevType >= 1 && stLoginInfo.m_udwDevType <= 3;
}

// The callback a process-wide kind's thread keeps; null, after the text,
// without the thread.
template <typename Singleton>
KvCallback processWideCallBack(const char *pszNoThread)
{
    KvCallback pfn = Singleton::withInstance([](auto &thread) { return thread.getCallBack(); }, KvCallback());
    if (!Singleton::exists()) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "%s", pszNoThread);
    }
    return pfn;
}

}  // namespace

void convertToAlarmInfoV30(const OvraAlarmInfo &stIn, AlarmInfoV30 &stOut)
{
    std::memset(&stOut, 0, sizeof(stOut));
    stOut.udwAlarmType = stIn.udwAlarmType;
    stOut.ddwTimeStamp = stIn.ddwTimeStamp;
    stOut.dwChannelID = stIn.dwChannelID;
    stOut.dwAlarmSrcType = stIn.dwAlarmSrcType;
    size_t len = strnlen(stIn.szAlarmSrcName, sizeof(stIn.szAlarmSrcName));
    len = len < 63 ? len : 63;
    std::memcpy(stOut.szAlarmSrcName, stIn.szAlarmSrcName, len);
    stOut.wIndex = stIn.wIndex;
    for (uint32_t i = 0; i < 5; ++i) {
        stOut.audwExtra[i] = stIn.audwExtra[i];
    }
}

void AlarmMsgCallBack_PF_OVRA_V2(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    if (pszBuf == nullptr) {
        KLOG_ERR("Report OVRA Alarm info. Msg invalid, pszBuf : %p", static_cast<const void *>(pszBuf));
        return;
    }
    SenderDevice sender(pszIP, udwPort);
    CVudAdaice *pDevice = sender.get();
    if (pDevice == nullptr || routeByPath(kV2Routes, pDevice, pszBuf)) {
        return;
    }
    OvraAlarmInfo stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    if (COvraManager::parseOvraAlarmData(pszBuf, &stInfo) != 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, pszIP, "Parse OVRA Alarm data error, msg buffer : %s", pszBuf);
        freeAlarmLists(stInfo);
        return;
    }
    if (isCamera(pDevice)) {
        stInfo.dwChannelID = 1;
    }
    KvCallback pfnEx = pDevice->getAlarmExCallBack();
    KvCallback pfnV2 = pDevice->getAlarmV2CallBack();
    KvCallback pfnV30 = pDevice->getAlarm_V30CallBack();
    if (pfnEx == nullptr && pfnV2 == nullptr && pfnV30 == nullptr) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, pszIP, "Report OVRA Alarm info. OVRAAlarmMessCallBack is NULL, IP: %s",
                           pszIP);
        freeAlarmLists(stInfo);
        return;
    }
    int32_t dwChannel = stInfo.dwChannelID;
    uint32_t udwType = stInfo.udwAlarmType;
    if (pfnV2 != nullptr || pfnEx != nullptr) {
        OvraAlarmForm enForm = pfnV2 != nullptr ? OvraAlarmForm::V2 : OvraAlarmForm::Ex;
        KvCallback pfn = pfnV2 != nullptr ? pfnV2 : pfnEx;
        void *pUser = pfnV2 != nullptr ? pDevice->getAlarmV2UserData() : pDevice->getAlarmExUserData();
        (void)OvraAlarmReport::withInstance(
            [&](COvraAlarmReportThread &thread) { return thread.pushAlarmInfo(pDevice, enForm, pfn, stInfo, pUser); },
            -1);
        freeAlarmLists(stInfo);  // what the queue did not take
        KLOG_DBG("OvraAlarmMessCB Report alarm info, userID : %p, chl : %d, alarm type : %d",
                 static_cast<void *>(pDevice), dwChannel, udwType);
        return;
    }
    TrackedPtr<AlarmInfoV30> pV30 = newRecord<AlarmInfoV30>();
    if (pV30) {
        convertToAlarmInfoV30(stInfo, *pV30);
    }
    freeAlarmLists(stInfo);
    if (!pV30) {
        return;
    }
    void *pUser = pDevice->getAlarm_V30UserData();
    (void)OvraAlarmReport::withInstance(
        [&](COvraAlarmReportThread &thread) { return thread.pushAlarm(pDevice, pfnV30, std::move(pV30), pUser); },
        -1);
    KLOG_DBG("V30 Report alarm info, userID : %p, chl : %d, alarm type : %d", static_cast<void *>(pDevice),
             dwChannel, udwType);
}

void HandleOVRAEvent(CVudAdaice *pDevice, const char *pszBuf)
{
    if (overCacheLimit<OvraAlarmReport>(cache_limit::kOvraAlarm,
                                        "lost HandleOVRAEvent data, num:%d, dwReportListNum:%d")) {
        return;
    }
    TrackedPtr<AlarmInfoV30> pInfo = newRecord<AlarmInfoV30>();
    if (!pInfo) {
        return;
    }
    char szReference[260] = {};
    if (COvraManager::parseOVRAEventMsg(pszBuf, pInfo.get(), szReference) != 0) {
        KLOG_DBG("Parse alarm event msg fail, msg buffer : %s", pszBuf);
        freeAlarmLists(*pInfo);
        return;
    }
    if (isCamera(pDevice) && pInfo->udwAlarmType != 7 && pInfo->udwAlarmType != 8 && pInfo->dwChannelID == 0) {
        pInfo->dwChannelID = 1;
    }
    KvCallback pfn = pDevice->getAlarm_V30CallBack();
    if (pfn == nullptr) {
        freeAlarmLists(*pInfo);
        KLOG_DBG("Alarm Event CallBack is NULL, userID : %p", static_cast<void *>(pDevice));
        return;
    }
    uint32_t udwType = pInfo->udwAlarmType;
    void *pUser = pDevice->getAlarm_V30UserData();
    AlarmInfoV30 *pKept = pInfo.get();
    int32_t dwRet = OvraAlarmReport::withInstance(
        [&](COvraAlarmReportThread &thread) { return thread.pushAlarm(pDevice, pfn, std::move(pInfo), pUser); }, -1);
    if (pInfo) {
        freeAlarmLists(*pKept);  // no thread took it
    }
    if (dwRet == 0) {
        KLOG_DBG("HandleOVRAEvent, userID : %p, dwAlarmType:%d", static_cast<void *>(pDevice), udwType);
    }
}

void HandleOvraResChangeEvent(CVudAdaice *pDevice, const char *pszBuf)
{
    TrackedPtr<OvraResChangeReportRecord> pRecord = newRecord<OvraResChangeReportRecord>();
    if (pRecord) {
        pRecord->pstResChangeInfo = newRecord<OvraResChangeInfo>();
    }
    if (!pRecord || !pRecord->pstResChangeInfo) {
        return;
    }
    if (COvraManager::parseOvraEventData(pszBuf, pRecord->pstResChangeInfo.get()) != 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Parse OVRA Event data error, msg buffer : %s", pszBuf);
        return;
    }
    pRecord->pfnCallBack = pDevice->getResChangeEventCallBack();
    if (pRecord->pfnCallBack == nullptr) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Report OVRA Event info. OVRAEventMessCallBack is NULL, pDevice: %p",
                           static_cast<void *>(pDevice));
        return;
    }
    pRecord->lpUserID = pDevice;
    pRecord->lpUserData = pDevice->getResChangeEventUserData();
    (void)OvraResChangeReport::withInstance(
        [&](COvraResChangeReportThread &thread) { return thread.push(std::move(pRecord)); }, -1);
}

void AlarmMsgCallBack_PF_OVRA_V30(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    if (pszBuf == nullptr) {
        KLOG_ERR("Report alarm msg. Alarm Msg invalid, pszBuf : %p", static_cast<const void *>(pszBuf));
        return;
    }
    SenderDevice sender(pszIP, udwPort);
    if (sender.get() != nullptr && !routeByPath(kV30Routes, sender.get(), pszBuf)) {
        HandleOVRAEvent(sender.get(), pszBuf);
    }
}

void AlarmMsgCallBack_PF_OVRA_V40(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    if (pszBuf == nullptr) {
        KLOG_ERR("Report alarm msg. Alarm Msg invalid, pszBuf : %p", static_cast<const void *>(pszBuf));
        return;
    }
    KLOG_DBG("AlarmMsgCallBack_PF_OVRA_V40, msg buffer : %s", pszBuf);
    SenderDevice sender(pszIP, udwPort);
    CVudAdaice *pDevice = sender.get();
    if (pDevice == nullptr ||
        overCacheLimit<OvraAlarmReportNew>(cache_limit::kNewStyle,
                                           "lost AlarmMsgCallBack_PF_OVRA_V40 data, num:%d,ReportListNum:%d")) {
        return;
    }
    TrackedPtr<OvraAlarmReportRecordNew> pRecord = newRecord<OvraAlarmReportRecordNew>();
    if (pRecord) {
        pRecord->pstAlarmInfo = newRecord<AlarmInfoV30>();
    }
    if (!pRecord || !pRecord->pstAlarmInfo) {
        return;
    }
    AlarmInfoV30 &stInfo = *pRecord->pstAlarmInfo;
    if (COvraManager::parseOVRAEventMsg(pszBuf, &stInfo, pRecord->szReference) != 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, pszIP, "Parse alarm event msg fail, msg buffer : %s", pszBuf);
        OvraAlarmReportRecordNew::release(*pRecord);
        return;
    }
    if (isCamera(pDevice) && stInfo.dwChannelID == 0) {
        stInfo.dwChannelID = 1;
    }
    pRecord->pfnCallBack = pDevice->getAlarm_V40CallBack();
    if (pRecord->pfnCallBack == nullptr) {
        OvraAlarmReportRecordNew::release(*pRecord);
        KLOG_DBG("Alarm Event CallBack is NULL, userID : %p", static_cast<void *>(pDevice));
        return;
    }
    pRecord->lpUserID = pDevice;
    pRecord->lpUserData = pDevice->getAlarm_V40UserData();
    uint32_t udwType = stInfo.udwAlarmType;
    OvraAlarmReportRecordNew *pKept = pRecord.get();
    (void)OvraAlarmReportNew::withInstance(
        [&](CAlarmReportThreadOVRA_New &thread) { return thread.push(std::move(pRecord)); }, -1);
    if (pRecord) {
        OvraAlarmReportRecordNew::release(*pKept);  // no thread took it
    }
    KLOG_DBG("HandleOVRAEvent, userID : %p, dwAlarmType:%d", static_cast<void *>(pDevice), udwType);
}

// ---- person, face, vehicle and parking events

void HandleFaceAlarmEvent(CVudAdaice *pDevice, const char *pszBuf)
{
    if (processWideCallBack<FaceAlarmReport>("failed, m_pFaceAlarmReportThread is NULL, Thread Not Start") ==
        nullptr) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Face Alarm CallBack is NULL.");
        return;
    }
    using Record = ProcessWideRecord<FaceSnapshotInfo>;
    (void)parseAndQueue<Record>(
        [&](Record &st) {
            uint32_t udwRet = COvraManager::parseFaceSnapshotOVRAMsg(pszBuf, &st.stInfo);
            if (udwRet != 0 && udwRet != KORVAL_E_IMAGE_EMPTY) {  // no snapshot picture, the record is still good
                KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Parse Face snapshot event msg fail, msg buffer : %s",
                                   pszBuf);
                return udwRet;
            }
            st.lpUserID = pDevice;
            KLOG_DBG("AlarmMessCallBack_PF, userID : %p, ChannelName : %s", static_cast<void *>(pDevice),
                     st.stInfo.szChannelName);
            return 0u;
        },
        PushTo<FaceAlarmReport>());
}

void HandleVehicleEvent(CVudAdaice *pDevice, const char *pszBuf)
{
    if (overCacheLimit<VehicleAlarmReport>(cache_limit::kVehicle,
                                           "lost HandleVehicleEvent data, num:%d , ReportListNum:%d")) {
        return;
    }
    if (processWideCallBack<VehicleAlarmReport>("failed, m_pVehicleAlarmReportThread is NULL, Thread Not Start") ==
        nullptr) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Vehicle Recognition Alarm, VehicleAlarmCallBack is NULL.");
        return;
    }
    using Record = ProcessWideRecord<VehicleSnapshotInfo>;
    (void)parseAndQueue<Record>(
        [&](Record &st) {
            uint32_t udwRet = COvraManager::parseVehicleSnapshotOVRAMsg(pszBuf, &st.stInfo);
            if (udwRet != 0) {
                KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Parse Vehicle alarm event msg fail, msg buffer : %s",
                                   pszBuf);
                return udwRet;
            }
            st.lpUserID = pDevice;
            KLOG_DBG("Vehicle Snapshot Report info, userID : %p, SrcID : %d", static_cast<void *>(pDevice),
                     st.stInfo.udwSrcID);
            return 0u;
        },
        PushTo<VehicleAlarmReport>());
}

void HandleEntrExitVehSnapshotAlarm(CVudAdaice *pDevice, const char *pszBuf)
{
    if (processWideCallBack<ParkEventReport>("failed, m_pParkEventReportThread is NULL, Thread Not Start") ==
        nullptr) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Parkinglot Alarm CallBack is NULL.");
        return;
    }
    using Record = ProcessWideRecord<ParkEventInfo>;
    (void)parseAndQueue<Record>(
        [&](Record &st) {
            uint32_t udwRet = COvraManager::parseParkEventInfo(pszBuf, &st.stInfo);
            if (udwRet != 0) {
                KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Parse alarm event msg fail, msg buffer : %s", pszBuf);
                return udwRet;
            }
            st.lpUserID = pDevice;
            KLOG_DBG("Park Event Report info, userID : %p, RecordID : %d", static_cast<void *>(pDevice),
                     st.stInfo.udwID);
            return 0u;
        },
        PushTo<ParkEventReport>());
}

void HandlePersonEvent(CVudAdaice *pDevice, const char *pszBuf)
{
    KvCallback pfn = pDevice->getPersonAlarmCallBack();
    if (pfn == nullptr) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Report OVRA Event info. Person Alarm CallBack is NULL, pDevice: %p",
                           static_cast<void *>(pDevice));
        return;
    }
    using Record = SmartAlarmRecord<PersonEventInfo>;
    (void)parseAndQueue<Record>(
        [&](Record &st) {
            uint32_t udwRet = COvraManager::parsePersonAlarmData(pszBuf, &st.stInfo);
            if (udwRet != 0) {
                KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Parse person Event data error, msg buffer : %s", pszBuf);
                return udwRet;
            }
            st.lpUserID = pDevice;
            st.pfnCallBack = pfn;
            st.lpUserData = pDevice->getPersonAlarmUserData();
            return 0u;
        },
        PushTo<PersonAlarmReport>());
}

void HandlePersonVerifyEvent(CVudAdaice *pDevice, const char *pszBuf)
{
    KvCallback pfn = pDevice->getAlarmFGCallBack();
    if (pfn == nullptr) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "PersonVerify Alarm CallBack is NULL.");
        return;
    }
    using Record = SmartAlarmRecord<PersonVerificationInfo>;
    (void)parseAndQueue<Record>(
        [&](Record &st) {
            uint32_t udwRet = COvraManager::parseFGAlarmData(pszBuf, &st.stInfo);
            if (udwRet != 0) {
                KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Parse alarm event msg fail, msg buffer : %s", pszBuf);
                return udwRet;
            }
            KLOG_DBG("Person Verify Report info, userID : %p, udwSeqID : %d", static_cast<void *>(pDevice),
                     st.stInfo.udwSeq);
            st.lpUserID = pDevice;
            st.pfnCallBack = pfn;
            st.lpUserData = pDevice->getAlarmFGUserData();
            return 0u;
        },
        PushTo<FGAlarmReport>());
}

}  // namespace ns_Velkit
