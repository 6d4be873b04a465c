#include "src/core/report_threads.h"
#include "src/core/sdk_services.h"
#include "src/core/sigleObject.h"
#include "src/event/alarmListen_thread.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/event/alarmThreadNew_OVRA.h"
#include "src/event/alarmThread_OVRA.h"
#include "src/event/eventServer_OVRA.h"
#include "src/event/eventServer_notify.h"
#include "src/event/eventServer_thread.h"
#include "src/event/reSubscribe_thread.h"
#include "src/event/smartAlarmThread.h"
#include "src/event/passengerFlow_thread.h"
#include "src/event/tms_thread.h"

namespace ns_Velkit {

namespace {

// The singleton made or found, its pointer kept in the context's field.
template <typename Singleton, typename T>
bool startInto(T *CSingleObject::*pField)
{
    T *p = Singleton::GetInstance();
    if (s_pSingleObj != nullptr) {
        s_pSingleObj->*pField = p;
    }
    return p != nullptr;
}

template <typename Singleton, typename T>
int32_t releaseFrom(T *CSingleObject::*pField)
{
    if (s_pSingleObj != nullptr) {
        s_pSingleObj->*pField = nullptr;
    }
    return Singleton::ReleaseInstance();
}

}  // namespace

bool startOvraAlarmServer()
{
    return startInto<OvraAlarmServer>(&CSingleObject::m_pOvraAlarmServerThread);
}

int32_t releaseOvraAlarmServer()
{
    return releaseFrom<OvraAlarmServer>(&CSingleObject::m_pOvraAlarmServerThread);
}

bool startOvraAlarmReport()
{
    return startInto<OvraAlarmReport>(&CSingleObject::m_pOvraAlarmReportThread);
}

int32_t releaseOvraAlarmReport()
{
    return releaseFrom<OvraAlarmReport>(&CSingleObject::m_pOvraAlarmReportThread);
}

bool startOvraAlarmReportNew()
{
    return startInto<OvraAlarmReportNew>(&CSingleObject::m_pOvraAlarmReportThreadNew);
}

int32_t releaseOvraAlarmReportNew()
{
    return releaseFrom<OvraAlarmReportNew>(&CSingleObject::m_pOvraAlarmReportThreadNew);
}

bool startResChangeReport()
{
    return startInto<OvraResChangeReport>(&CSingleObject::m_pResChangeReportThread);
}

int32_t releaseResChangeReport()
{
    return releaseFrom<OvraResChangeReport>(&CSingleObject::m_pResChangeReportThread);
}

bool startExceptionReport()
{
    return startInto<ExceptionReport>(&CSingleObject::m_pExceptionReportThread);
}

int32_t releaseExceptionReport()
{
    return releaseFrom<ExceptionReport>(&CSingleObject::m_pExceptionReportThread);
}

bool startAlarmReport()
{
    return startInto<AlarmReport>(&CSingleObject::m_pAlarmReportThread);
}

int32_t releaseAlarmReport()
{
    return releaseFrom<AlarmReport>(&CSingleObject::m_pAlarmReportThread);
}

// The context keeps a copy of each instance pointer, and of the structured
// data's four workers.
#define KV_SMART_EVENT_THREAD_DEF(name, field)                      \
    bool start##name() { return startInto<name>(&CSingleObject::field); } \
    int32_t release##name() { return releaseFrom<name>(&CSingleObject::field); }
KV_SMART_EVENT_THREAD_DEF(FGAlarmReport, m_pFGAlarmReportThread)
KV_SMART_EVENT_THREAD_DEF(PersonAlarmReport, m_pPersonAlarmReportThread)
KV_SMART_EVENT_THREAD_DEF(ConflagrationAlarmReport, m_pConflagrationAlarmReportThread)
KV_SMART_EVENT_THREAD_DEF(PicAlarmReport, m_pPicAlarmReportThread)
KV_SMART_EVENT_THREAD_DEF(PeopleCountAlarmReport, m_pPeopleCountAlarmReportThread)
KV_SMART_EVENT_THREAD_DEF(IACAlarmReport, m_pIACAlarmReportThread)
KV_SMART_EVENT_THREAD_DEF(SmokeAlarmReport, m_pSmokeAlarmReportThread)
KV_SMART_EVENT_THREAD_DEF(TemperatureDetcReport, m_pTemperatureDetcReportThread)
KV_SMART_EVENT_THREAD_DEF(FaceAlarmReport, m_pFaceAlarmReportThread)
KV_SMART_EVENT_THREAD_DEF(VehicleAlarmReport, m_pVehicleAlarmReportThread)
KV_SMART_EVENT_THREAD_DEF(ParkEventReport, m_pParkEventReportThread)
#undef KV_SMART_EVENT_THREAD_DEF

bool startStructAlarmReport()
{
    CStructAlarmReportWorkers *p = StructAlarmReport::GetInstance();
    for (uint32_t i = 0; s_pSingleObj != nullptr && i < CStructAlarmReportWorkers::kWorkers; ++i) {
        s_pSingleObj->m_pStructAlarmReportThreads[i] = p != nullptr ? p->worker(i) : nullptr;
    }
    return p != nullptr;
}

int32_t releaseStructAlarmReport()
{
    for (uint32_t i = 0; s_pSingleObj != nullptr && i < CStructAlarmReportWorkers::kWorkers; ++i) {
        s_pSingleObj->m_pStructAlarmReportThreads[i] = nullptr;
    }
    return StructAlarmReport::ReleaseInstance();
}

bool startAlarmListenServer()
{
    return startInto<AlarmListenServer>(&CSingleObject::m_pAlarmListenThread);
}

int32_t releaseAlarmListenServer()
{
    return releaseFrom<AlarmListenServer>(&CSingleObject::m_pAlarmListenThread);
}

bool startAlarmListenReport()
{
    return startInto<AlarmListenReport>(&CSingleObject::m_pAlarmListenReportThread);
}

int32_t releaseAlarmListenReport()
{
    return releaseFrom<AlarmListenReport>(&CSingleObject::m_pAlarmListenReportThread);
}

bool startPassengerFlowServer()
{
    return CPassengerFlowServerThread::start();
}

int32_t releasePassengerFlowServer()
{
    return CPassengerFlowServerThread::release();
}

bool startPassengerFlowReport()
{
    return startInto<PassengerFlowReport>(&CSingleObject::m_pPassengerFlowReportThread);
}

int32_t releasePassengerFlowReport()
{
    return releaseFrom<PassengerFlowReport>(&CSingleObject::m_pPassengerFlowReportThread);
}

bool startTmsServer()
{
    return startInto<TmsServer>(&CSingleObject::m_pTmsServerThread);
}

int32_t releaseTmsServer()
{
    return releaseFrom<TmsServer>(&CSingleObject::m_pTmsServerThread);
}

bool startTmsReport()
{
    return startInto<TmsReport>(&CSingleObject::m_pTmsReportThread);
}

int32_t releaseTmsReport()
{
    return releaseFrom<TmsReport>(&CSingleObject::m_pTmsReportThread);
}

bool startEventServer()
{
    return CEventServerThread::start();
}

int32_t releaseEventServer()
{
    return CEventServerThread::release();
}

bool startReSubscribe()
{
    return startInto<ReSubScribe>(&CSingleObject::m_pReSubScribeThread);
}

int32_t releaseReSubscribe()
{
    return releaseFrom<ReSubScribe>(&CSingleObject::m_pReSubScribeThread);
}

void reSubscribeFollow(void *lpUserID)
{
    (void)ReSubScribe::withInstance([lpUserID](CReSubScribeThread &t) { return t.findDevice(lpUserID) == 0 ? 0 : t.addDevice(lpUserID); }, 0);
}

void reSubscribeForget(void *lpUserID)
{
    (void)ReSubScribe::withInstance([lpUserID](CReSubScribeThread &t) { return t.findDevice(lpUserID) == 0 ? t.deleteDevice(lpUserID) : 0; }, 0);
}

uint32_t queueExceptionReport(void *lpUserID, uint32_t udwType, const uint8_t *pExtra)
{
    return ExceptionReport::withInstance(
        [&](CExceptionReportThread &thread) {
            return static_cast<uint32_t>(thread.reportException(lpUserID, udwType, pExtra));
        },
        KORVAL_E_NULL_OBJECT);
}

uint32_t ovraAlarmServerPort()
{
    return CAlarmServerThreadOVRA_Old::getPort();
}

uint32_t notificationServerPort(uint32_t udwPortType)
{
    return udwPortType <= 1 ? CEventServerThread::getPort(udwPortType) : 0;
}

bool notificationServerServesIPv6()
{
    return CEventServerThread::servesIPv6();
}

uint32_t passengerFlowServerPort()
{
    return CPassengerFlowServerThread::getPort();
}

bool passengerFlowServerServesIPv6()
{
    return CPassengerFlowServerThread::servesIPv6();
}

// ---- the ONVIF notification server as the settings and the clean-up see it

// The server's ports live with its class, so it "exists" unbound until a
// callback export or a port change starts it.
bool ensureNotificationServer()
{
    return true;
}

uint32_t setNotificationServerPort(uint32_t udwPortType, uint32_t udwPort)
{
    return CEventServerThread::setPort(udwPortType, static_cast<int32_t>(udwPort));
}

int32_t releaseNotificationServer()
{
    return CEventServerThread::release();
}

}  // namespace ns_Velkit
