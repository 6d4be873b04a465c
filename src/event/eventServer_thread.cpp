#include "src/event/eventServer_thread.h"

#include <cstring>

#include "common/base/korval_errors.h"
#include "src/core/sigleObject.h"
#include "src/event/alarmThread_OVRA.h"
#include "src/ovra/media/ovra_event_records.h"

namespace ns_Velkit {

namespace {

// The reporter's words that reach the record of an exception with a device.
constexpr uint32_t kCopiedWords[] = {0, 2, 3, kExceptionWordOldSubID, kExceptionWordNewSubID, kExceptionWordSubType};
constexpr uint32_t kPlayerTextOffset = 16;
constexpr uint32_t kPlayerTextMax = 255;
static_assert(kExceptionWordSubType * 4 + 4 <= kExceptionExtraBytes, "copied words lie inside the block");
static_assert(kPlayerTextOffset + kPlayerTextMax < kExceptionExtraBytes, "player text lies inside the block");

// A backlog drains at once: a thousand devices that go offline together
// are all reported within the same moment, not over fifty seconds.
ReportPacing exceptionPacing()
{
    ReportPacing stPacing;
    stPacing.udwIdleMs = CExceptionReportThread::kPaceMs;
    return stPacing;
}

// At most udwMax characters of pszText, always terminated inside the field.
void copyName(char *pszField, size_t udwField, const char *pszText, size_t udwMax)
{
    size_t udwLen = pszText != nullptr ? strnlen(pszText, udwMax) : 0;
    if (udwLen >= udwField) {
        udwLen = udwField - 1;
    }
    if (udwLen != 0) {
        std::memcpy(pszField, pszText, udwLen);
    }
    pszField[udwLen] = '\0';
}

}  // namespace

// ---------------------------------------------------------------- exceptions

CExceptionReportThread::CExceptionReportThread() : CReportThread(exceptionPacing()) {}

CExceptionReportThread::~CExceptionReportThread()
{
    // Queued records are dropped with the queue, undelivered.
    Stop();
}

CExceptionReportThread *CExceptionReportThread::create()
{
    return createStartedThread<CExceptionReportThread>("Exception report thread not start");
}

int32_t CExceptionReportThread::setCallBack(KvCallback pfnCallBack, void *pUserData)
{
    std::lock_guard<std::mutex> guard(m_lockCallBack);
    m_pfnCallBack = pfnCallBack;
    m_pUserData = pUserData;
    return 0;
}

void CExceptionReportThread::getCallBack(KvCallback &pfnCallBack, void *&pUserData)
{
    std::lock_guard<std::mutex> guard(m_lockCallBack);
    pfnCallBack = m_pfnCallBack;
    pUserData = m_pUserData;
}

int32_t CExceptionReportThread::reportException(void *lpUserID, uint32_t udwType, const uint8_t *pBlock)
{
    if (lpUserID == nullptr && udwType != KORVAL_EXCEPTION_PLAYER_ERROR) {
        return 0;  // nothing the application could tell apart
    }
    beginReportRecord();
    TrackedPtr<ExceptionReportRecord> pRecord = newRecord<ExceptionReportRecord>();
    if (!pRecord) {
        KLOG_ERR("Exception lost, no memory, type : %u, userID : %p", udwType, lpUserID);
        return static_cast<int32_t>(KORVAL_E_NO_MEMORY);
    }
    pRecord->lpUserID = lpUserID;
    pRecord->udwType = udwType;
    if (pBlock != nullptr && lpUserID != nullptr) {
        for (uint32_t udwWord : kCopiedWords) {
            std::memcpy(pRecord->abExtra + udwWord * 4, pBlock + udwWord * 4, 4);
        }
    } else if (pBlock != nullptr) {
        const char *pszText = reinterpret_cast<const char *>(pBlock + kPlayerTextOffset);
        copyName(reinterpret_cast<char *>(pRecord->abExtra + kPlayerTextOffset), kPlayerTextMax + 1, pszText,
                 kPlayerTextMax);
    }
    // A queue that takes no more: as memory that runs out.
    return m_queue.push(pRecord) == Queued::No ? static_cast<int32_t>(KORVAL_E_NO_MEMORY) : 0;
}

bool CExceptionReportThread::deliverOne()
{
    KvCallback pfnCallBack = nullptr;
    void *pUserData = nullptr;
    getCallBack(pfnCallBack, pUserData);
    if (pfnCallBack == nullptr || m_queue.size() == 0) {
        return false;
    }
    TrackedPtr<ExceptionReportRecord> pRecord = m_queue.pop();
    if (!pRecord) {
        return false;
    }
    reinterpret_cast<KORVAL_EXCEPTION_CALLBACK>(pfnCallBack)(pRecord->lpUserID, pRecord->udwType, 0, pUserData,
                                                             pRecord->abExtra);
    return true;
}

// ---------------------------------------------------------------- ONVIF alarms

void convertOnvifToOvraAlarm(const OnvifAlarmInfo &stOnvif, OvraAlarmInfo &stOvra)
{
    std::memset(&stOvra, 0, sizeof(stOvra));
    stOvra.udwAlarmType = stOnvif.udwAlarmType;
    stOvra.ddwTimeStamp = stOnvif.ddwTimeStamp;
    stOvra.dwChannelID = static_cast<int32_t>(stOnvif.udwChannel);
    stOvra.dwAlarmSrcType = 65535;
    copyName(stOvra.szAlarmSrcName, sizeof(stOvra.szAlarmSrcName), stOnvif.pszAlarmName,
             sizeof(stOvra.szAlarmSrcName) - 1);
    stOvra.wIndex = stOnvif.wIndex;
    for (size_t i = 0; i < 5; ++i) {
        stOvra.audwExtra[i] = stOnvif.audwExtra[i];
    }
    // The word after those has no place in this record.
    stOvra.udwExtra6 = stOnvif.audwExtra[6];
}

void OnvifAlarmReportRecord::deliver(OnvifAlarmReportRecord &st)
{
    bool bV30 = st.enForm == OnvifAlarmForm::V30;
    uint32_t udwType = bV30 ? st.pstAlarmInfoV30->udwAlarmType : st.stAlarmInfo.udwAlarmType;
    int32_t dwChannel = bV30 ? st.pstAlarmInfoV30->dwChannelID : static_cast<int32_t>(st.stAlarmInfo.udwChannel);
    if (isDeviceStatusAlarm(udwType)) {
        refreshDeviceAfterStatusAlarm(st.lpUserID, dwChannel, udwType);
    }
    OnvifAlarmInfo stInfo = st.stAlarmInfo;
    stInfo.pszAlarmName = st.szName;
    switch (st.enForm) {
    case OnvifAlarmForm::V2: {
        OvraAlarmInfo stOvra;
        convertOnvifToOvraAlarm(stInfo, stOvra);
        reinterpret_cast<KORVAL_ALARM_MESS_CALLBACK_V2>(st.pfnCallBack)(st.lpUserID, stOvra, st.lpUserData);
        break;
    }
    case OnvifAlarmForm::V1:
        reinterpret_cast<KORVAL_ALARM_MESS_CALLBACK>(st.pfnCallBack)(st.lpUserID, stInfo.udwChannel, stInfo, nullptr,
                                                                     0, st.lpUserData);
        break;
    case OnvifAlarmForm::V30:
        reinterpret_cast<KORVAL_ALARM_MESS_CALLBACK_V30>(st.pfnCallBack)(st.lpUserID, st.pstAlarmInfoV30.get(), nullptr,
                                                                         0, st.lpUserData);
        break;
    }
}

void OnvifAlarmReportRecord::release(OnvifAlarmReportRecord &st)
{
    if (st.pstAlarmInfoV30) {
        freeAlarmLists(*st.pstAlarmInfoV30);
    }
}

CAlarmReportThread *CAlarmReportThread::create()
{
    return createStartedThread<CAlarmReportThread>("Alarm report Thread not start");
}

int32_t CAlarmReportThread::pushAlarmInfo(void *lpUserID, OnvifAlarmForm enForm, KvCallback pfnCallBack,
                                          const OnvifAlarmInfo &stAlarmInfo, void *lpUserData)
{
    if (lpUserID == nullptr) {
        return 0;
    }
    if (pfnCallBack == nullptr || enForm == OnvifAlarmForm::V30) {
        return -1;
    }
    TrackedPtr<OnvifAlarmReportRecord> pRecord = newRecord<OnvifAlarmReportRecord>();
    if (!pRecord) {
        return -1;
    }
    pRecord->lpUserID = lpUserID;
    pRecord->lpUserData = lpUserData;
    pRecord->enForm = enForm;
    pRecord->pfnCallBack = pfnCallBack;
    OnvifAlarmInfo &stCopy = pRecord->stAlarmInfo;
    stCopy.udwAlarmType = stAlarmInfo.udwAlarmType;
    stCopy.ddwTimeStamp = stAlarmInfo.ddwTimeStamp;
    stCopy.udwChannel = stAlarmInfo.udwChannel;
    stCopy.wIndex = stAlarmInfo.wIndex;
    std::memcpy(stCopy.audwExtra, stAlarmInfo.audwExtra, sizeof(stCopy.audwExtra));
    copyName(pRecord->szName, sizeof(pRecord->szName), stAlarmInfo.pszAlarmName, sizeof(pRecord->szName) - 1);
    stCopy.pszAlarmName = nullptr;  // set to the record's own name when delivered
    return push(std::move(pRecord));
}

int32_t CAlarmReportThread::pushAlarm(void *lpUserID, KvCallback pfnCallBack, TrackedPtr<AlarmInfoV30> pstAlarmInfo,
                                      void *lpUserData)
{
    if (!pstAlarmInfo) {
        return -1;
    }
    if (lpUserID == nullptr || pfnCallBack == nullptr) {
        freeAlarmLists(*pstAlarmInfo);
        return lpUserID == nullptr ? 0 : -1;
    }
    TrackedPtr<OnvifAlarmReportRecord> pRecord = newRecord<OnvifAlarmReportRecord>();
    if (!pRecord) {
        freeAlarmLists(*pstAlarmInfo);
        return -1;
    }
    pRecord->lpUserID = lpUserID;
    pRecord->lpUserData = lpUserData;
    pRecord->enForm = OnvifAlarmForm::V30;
    pRecord->pfnCallBack = pfnCallBack;
    pRecord->pstAlarmInfoV30 = std::move(pstAlarmInfo);
    return push(std::move(pRecord));
}

int32_t reportAlarmV30(void *lpUserID, KvCallback pfnCallBack, TrackedPtr<AlarmInfoV30> pstAlarmInfo,
                       void *lpUserData)
{
    constexpr int32_t kAbsent = -2;
    int32_t dwRet = AlarmReport::withInstance(
        [&](CAlarmReportThread &thread) {
            return thread.pushAlarm(lpUserID, pfnCallBack, std::move(pstAlarmInfo), lpUserData);
        },
        kAbsent);
    if (dwRet != kAbsent) {
        return dwRet;
    }
    dwRet = OvraAlarmReport::withInstance(
        [&](COvraAlarmReportThread &thread) {
            return thread.pushAlarm(lpUserID, pfnCallBack, std::move(pstAlarmInfo), lpUserData);
        },
        kAbsent);
    if (dwRet != kAbsent) {
        return dwRet;
    }
    if (pstAlarmInfo) {
        freeAlarmLists(*pstAlarmInfo);
    }
    return -1;
}

}  // namespace ns_Velkit
