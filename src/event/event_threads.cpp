#include "src/event/event_threads.h"

#include "src/core/sigleObject.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/event/alarmThreadNew_OVRA.h"
#include "src/event/alarmThread_OVRA.h"
#include "src/event/eventServer_OVRA.h"
#include "src/event/eventServer_thread.h"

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

}  // namespace ns_Velkit
