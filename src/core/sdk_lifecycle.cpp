#include "src/core/sdk_lifecycle.h"

#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/transfer_cancel.h"
#include "src/core/KeepAliveThread.h"
#include "src/core/report_threads.h"
#include "src/core/sdk_services.h"
#include "src/core/sigleObject.h"

namespace ns_Velkit {

std::atomic<ThreadPoolCreateFn> g_pfnPoolCreate{nullptr};

namespace {

constexpr const char *kDefaultLogName = "korvalsdk.log";
// Identifies the build in the log; it is only logged.
constexpr const char *kBuildIdentification = "KorvalSDK 2.7.0.0 linux-x86_64 release";

sdk_threadpool_t *g_pConnPool = nullptr;
sdk_threadpool_t *g_pParsePool = nullptr;
bool g_bLayersUp = false;  // libcurl, discovery, cloud and media layers initialised
std::atomic<uint32_t> g_udwMaxDecChlNum{kDefaultMaxDecChlNum};
sdk_threadpool_t *createPool(int32_t dwThreads, int32_t dwQueue)
{
    ThreadPoolCreateFn pfnCreate = g_pfnPoolCreate.load();
    return pfnCreate != nullptr ? pfnCreate(dwThreads, dwQueue) : sdk_threadpool_create(dwThreads, dwQueue);
}

// Creates a pool unless an earlier initialisation did; false on failure.
bool ensurePool(sdk_threadpool_t *&pPool, int32_t dwThreads, int32_t dwQueue)
{
    if (pPool == nullptr) {
        pPool = createPool(dwThreads, dwQueue);
    }
    return pPool != nullptr;
}

int32_t failInit(const char *pszMessage)
{
    KLOG_ERR("%s", pszMessage);
    s_pSingleObj->setLastError(KORVAL_E_INIT_FAILED);
    return 0;
}

// ---- clean-up: the thread singletons, in their fixed order. A release
// answers non-zero on success; a zero answer is logged and clean-up goes on.
struct ReleaseStep {
    int32_t (*release)();
    const char *pszFailText;
};

// The singleton's class is not built yet, so it cannot exist: nothing to
// release. Each such row names its class; the class's ReleaseInstance takes
// its place when it is built.
int32_t nothingToRelease()
{
    return 1;
}

int32_t stopTransChanel()
{
    if (s_pSingleObj != nullptr) {
        s_pSingleObj->stopTransChanelThread();
    }
    return 1;
}

const ReleaseStep kReleaseSteps[] = {
    {&CDynamicPwThread::ReleaseInstance, "fail, Dynamic password keepalive thread not release"},
    {&releaseNotificationServer, "fail, Alarm event ONVIF server thread not release."},  // CEventServerThread
    {&releaseAlarmListenServer, "fail, Alarm listen thread not release"},                 // CAlarmListenThread
    {&releaseOvraAlarmServer, "fail, Alarm event OVRA server thread not release."},  // CAlarmServerThreadOVRA_Old
    {&releaseTmsServer, "fail, TMS server thread not release"},                 // CTmsServerThread
    {&releasePassengerFlowServer, "fail, Passenger flow server thread not release"},  // CPassengerFlowServerThread
    {&nothingToRelease, "fail, Alarm event OVRA report thread not release."},     // CExceptionThreadOVRA
    {&releaseAlarmReport, "fail, Alarm report thread not release"},               // CAlarmReportThread
    {&releaseAlarmListenReport, "fail, Alarm report thread not release"},         // CAlarmListenReportThread
    {&releaseExceptionReport, "fail, exception thread not release"},              // CExceptionReportThread
    {&releaseReSubscribe, "fail, Re-subscribe thread not release"},               // CReSubScribeThread
    {&releaseOvraAlarmReport, "fail, Alarm event OVRA report thread not release."},  // COvraAlarmReportThread
    {&stopTransChanel, ""},
    {&releaseFGAlarmReport, "fail, Alarm event OVRA report thread not release."},  // CFGAlarmReportThread
    {&releasePersonAlarmReport, "fail, Alarm event OVRA report thread not release."},  // CPersonAlarmReportThread
    {&releaseStructAlarmReport, "fail, Alarm event OVRA report thread not release."},  // CStructAlarmReportThread
    {&releaseTmsReport, "fail, TMS report thread not release"},                 // CTmsReportThread
    {&nothingToRelease, "fail, OVRA Alarm report server thread not release."},  // CAlarmReportThreadOVRA
    {&releaseFaceAlarmReport, "fail, OVRA face alarm report thread not release."},    // CFaceAlarmReportThreadOVRA
    {&releaseVehicleAlarmReport, "fail, OVRA vehicle alarm repor thread not release."},  // CVehicleMsgReportThreadOVRA
    {&releaseResChangeReport, "fail, OVRA ResChange alarm repor thread not release."},  // COvraResChangeReportThread
    {&releaseParkEventReport, "fail, OVRA ParkEvent alarm repor thread not release."},  // CParkEventReportThreadOVRA
    {&CTMSSocketKeepAliveThread::ReleaseInstance, "fail, CTMSSocketKeepAliveThread thread not release"},
    {&releasePassengerFlowReport, "fail, Passenger flow report thread not release"},  // CPassengerFlowReportThread
    // CConflagrationAlarmReportThread
    {&releaseConflagrationAlarmReport, "fail, Conflagration alarm report thread not release"},
    // CPeopleCountAlarmReportThread
    {&releasePeopleCountAlarmReport, "fail, PeopleCount alarm report thread not release"},
    {&releaseIACAlarmReport, "fail, IAC alarm report thread not release."},           // CIACAlarmReportThread
    {&releaseLoginMgrThread, "fail, Device login manager thread thread not release."},  // CDevLoginMgrThread
    {&releaseOvraAlarmReportNew, "fail, COvraAlarmReportThread_New thread thread not release."},  // CAlarmReportThreadOVRA_New
    {&releasePicAlarmReport, "fail, CPicAlarmReportThread thread thread not release."},       // CPicAlarmReportThread
    {&releaseSmokeAlarmReport, "KorvalSDK clean up fail, CSmokeAlarmReportThread thread thread not release."},
    {&releaseTemperatureDetcReport, "KorvalSDK clean up fail, CTemperatureDetcReportThread thread thread not release."},
};

void destroyPool(sdk_threadpool_t *&pPool, const char *pszFailFormat)
{
    if (pPool == nullptr) {
        return;
    }
    int32_t dwRet = sdk_threadpool_destroy(pPool, 1);  // queued tasks run first
    if (dwRet != 0) {
        KLOG_WAR(pszFailFormat, static_cast<int>(dwRet));
    }
    pPool = nullptr;
}

}  // namespace

sdk_threadpool_t *getConnectionPool()
{
    return g_pConnPool;
}

sdk_threadpool_t *getParsePool()
{
    return g_pParsePool;
}

uint32_t getMaxDecChlNum()
{
    return g_udwMaxDecChlNum.load();
}

void setMaxDecChlNum(uint32_t udwNum)
{
    g_udwMaxDecChlNum.store(udwNum);
}

bool createThreadPools()
{
    return ensurePool(g_pConnPool, kConnPoolThreads, kConnPoolQueue) &&
           ensurePool(g_pParsePool, kParsePoolThreads, kParsePoolQueue);
}

int32_t sdkInit()
{
    // Sockets need no start-up here.
    LOG_SetFileName(kDefaultLogName);
    KLOG_INF("SDK Version: V%d.%d.%s", 2, 7, "0.0 (Built on 20230427)");
    char szPath[256] = {};
    CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>(kBuildIdentification),
                              static_cast<uint32_t>(strlen(kBuildIdentification)), szPath);
    KLOG_INF("Path:%s", szPath);

    CSingleObject *pContext = createSingleObject();
    if (pContext == nullptr) {
        return 0;  // nowhere to keep an error code
    }
    // The objects are made here; each thread starts when its work first
    // comes: a keep-alive thread with its first device, the transparent-
    // channel receive thread with the first serial channel, the RTMP and
    // dynamic-password keep-alives with the first cloud login, the login-
    // manager reaper with the first manager to wait for, a pool's workers
    // with its tasks.
    pContext->startKeepAliveThread();
    pContext->m_pDynamicPwThread = CDynamicPwThread::GetInstance();
    if (pContext->m_pDynamicPwThread == nullptr) {
        return failInit("KorvalSDK init fail, Dynamic password keepalive thread not start");
    }
    pContext->m_pTMSSocketKeepAliveThread = CTMSSocketKeepAliveThread::GetInstance();
    if (pContext->m_pTMSSocketKeepAliveThread == nullptr) {
        return failInit("KorvalSDK init fail,TMS Socket KeepAlivethread not start");
    }

    if (!createThreadPools()) {
        return failInit("KorvalSDK init failed.");
    }

    if (!g_bLayersUp) {
        curl_global_init(CURL_GLOBAL_ALL);
        discoveryInit();
        cloudInit();
        initMediaLibs(g_udwMaxDecChlNum.load());
        g_bLayersUp = true;
    }
    KLOG_INF("KorvalSDK init succeed.");
    return 1;
}

void sdkCleanup()
{
    // Long transfers in flight end first (files moved, and the connects and
    // sends of the streams pushed to decoders), so that nothing of a session
    // is still written once the clean-up is done.
    CTransferCancel::cancelAll();
    for (const ReleaseStep &step : kReleaseSteps) {
        if (step.release() == 0) {
            KLOG_WAR("%s", step.pszFailText);
        }
    }
    // The servers and report threads the callback exports started, and the
    // callbacks and listen settings they keep.
    releaseAllReportThreads();
    CSingleObject *pContext = s_pSingleObj;
    std::vector<CNetMedia *> vecOpenMedia;
    if (pContext != nullptr) {
        pContext->stopKeepAliveThread();
        pContext->m_oKeepAliveRTMP.Stop();
        // The media layers' threads still call into play sessions left open:
        // those go once the layers are down.
        vecOpenMedia = pContext->takeMediaIf([](CNetMedia *) { return true; });
        // Nothing else works on the sessions any more: release them before
        // the context and the layers they use go away.
        pContext->releaseRegistered();
    }
    if (g_bLayersUp) {
        cloudCleanup();
    }
    destroyPool(g_pParsePool, "KorvalSDK destroy threadpool failed,iRet:%d");
    destroyPool(g_pConnPool, "destroy threadpool failed,iRet:%d");
    if (g_bLayersUp) {
        curl_global_cleanup();
        discoveryCleanup();
        cleanupMediaLibs();
        g_bLayersUp = false;
    }
    for (CNetMedia *pMedia : vecOpenMedia) {
        pContext->releaseRef(refObjectOf(pMedia));
    }
    destroySingleObject();
    KLOG_INF("KorvalSDK clean up succeed.");
}

}  // namespace ns_Velkit
