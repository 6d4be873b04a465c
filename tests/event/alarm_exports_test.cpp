// The alarm callback and subscription exports over the frame: argument
// checks, device codes, the threads the setters start (one that cannot
// start fails the setter with 207) and the process-wide callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"
#include "src/core/report_threads.h"
#include "src/core/sdk_lifecycle.h"
#include "src/core/sigleObject.h"
#include "src/event/alarmListen_thread.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/event/alarmThreadNew_OVRA.h"
#include "src/event/alarm_dispatch.h"
#include "src/event/eventServer_OVRA.h"
#include "src/event/eventServer_thread.h"
#include "support/hooks/skyrelay_script.h"
#include "common/base/korval_errors.h"

namespace {

using namespace ns_Velkit;

void KORVAL_STDCALL onAlarm(LPVOID, UINT32, OnvifAlarmInfo, LPVOID, UINT32, LPVOID) {}
void KORVAL_STDCALL onAlarmV2(LPVOID, OvraAlarmInfo, LPVOID) {}
void KORVAL_STDCALL onAlarmEx(LPVOID, OvraAlarmInfo *, LPVOID) {}
void KORVAL_STDCALL onAlarmV30(LPVOID, AlarmInfoV30 *, LPVOID, UINT32, LPVOID) {}
void KORVAL_STDCALL onAlarmV40(LPVOID, AlarmInfoV30 *, const CHAR *, LPVOID) {}
void KORVAL_STDCALL onResChange(LPVOID, LPVOID, LPVOID) {}
void KORVAL_STDCALL onException(LPVOID, UINT32, UINT32, LPVOID, LPVOID) {}
void KORVAL_STDCALL onListen(LPVOID, LPVOID, LPVOID, UINT32, LPVOID) {}
void KORVAL_STDCALL onCloudLogin(LPVOID, CloudDevLoginReport *, LPVOID) {}

bool refuseStart()
{
    return false;
}

bool acceptStart()
{
    return true;
}

class AlarmExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(createSingleObject(), nullptr);
        ASSERT_TRUE(createThreadPools());
        m_pDevice = CVudAdaice::CreateDevice(kProtocolOvra, 0);
        ASSERT_NE(m_pDevice, nullptr);
        s_pSingleObj->addDevice(m_pDevice);
        s_pSingleObj->setLastError(0);
    }
    void TearDown() override
    {
        for (uint32_t i = 0; i < static_cast<uint32_t>(ReportThreadKind::Count); ++i) {
            setReportThreadHooks(static_cast<ReportThreadKind>(i), ReportThreadHooks());
        }
        releaseAllReportThreads();
        s_pSingleObj->releaseRef(s_pSingleObj->eraseDevice(m_pDevice));
        destroySingleObject();
    }
    CVudAdaice *m_pDevice = nullptr;
};

TEST_F(AlarmExports, ArgumentsAndUnknownDevices)
{
    int unknown = 0;
    SubscribeInfo stSub = {0, nullptr};
    OvraSubscribeInfo stOvraSub = {};
    OvraSubscribeSuccInfo stOvraReply = {};
    UINT32 udwInfo = 0;
    struct Case {
        const char *name;
        std::function<BOOL()> call;
        UINT32 code;
    };
    const Case cases[] = {
        {"V1 null handle", [&] { return KORVAL_SetAlarmCallBack(nullptr, onAlarm, nullptr); }, 102},
        {"V1 unknown", [&] { return KORVAL_SetAlarmCallBack(&unknown, onAlarm, nullptr); }, 101200},
        {"V2 null info", [&] { return KORVAL_SetAlarmCallBackV2(m_pDevice, onAlarmV2, nullptr, nullptr); }, 102},
        {"V2 unknown", [&] { return KORVAL_SetAlarmCallBackV2(&unknown, onAlarmV2, &stSub, nullptr); }, 101200},
        {"Ex unknown", [&] { return KORVAL_SetAlarmCallBackEx(&unknown, onAlarmEx, nullptr); }, 101200},
        {"V40 unknown", [&] { return KORVAL_SetAlarmCallBack_V40(&unknown, onAlarmV40, nullptr); }, 101200},
        {"login info null", [&] { return KORVAL_GetDevLoginParamInfo(m_pDevice, nullptr); }, 102},
        {"login info unknown", [&] { return KORVAL_GetDevLoginParamInfo(&unknown, &udwInfo); }, 101200},
        {"subscribe null reply", [&] { return KORVAL_SubscibeOvraAlarm(m_pDevice, &stOvraSub, nullptr); }, 102},
        {"subscribe null request", [&] { return KORVAL_SubscibeOvraAlarm(m_pDevice, nullptr, &stOvraReply); }, 102},
        {"unsubscribe unknown", [&] { return KORVAL_Unsubscribe(&unknown); }, 101200},
    };
    CAlarmServerThreadOVRA_Old::setCallBack(nullptr);
    for (const Case &c : cases) {
        s_pSingleObj->setLastError(0);
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(KORVAL_GetLastError(), c.code) << c.name;
    }
    // The V2 setter installs the alarm server's handler before it looks the
    // device up; it stays for every device.
    EXPECT_EQ(CAlarmServerThreadOVRA_Old::getHandler(OvraPushHandler::V2), &AlarmMsgCallBack_PF_OVRA_V2);
}

TEST_F(AlarmExports, SubscriptionFailuresCarryTheirCodes)
{
    // This device object never logged in, so no request reaches a device.
    const UINT32 kFailed = static_cast<UINT32>(-1);
    EXPECT_FALSE(KORVAL_SetAlarmCallBack(m_pDevice, onAlarm, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_ALARM_SUBSCRIBE_FAILED);  // a failed bind is always 24
    SubscribeInfo stSub = {3, nullptr};
    EXPECT_FALSE(KORVAL_SetAlarmCallBackV2(m_pDevice, onAlarmV2, &stSub, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_ALARM_SUBSCRIBE_FAILED);
    EXPECT_FALSE(KORVAL_SetAlarmCallBack_V30(m_pDevice, onAlarmV30, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_ALARM_SUBSCRIBE_FAILED);
    s_pSingleObj->setLastError(0);
    EXPECT_FALSE(KORVAL_SetAlarmCallBackEx(m_pDevice, onAlarmEx, nullptr));
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    EXPECT_FALSE(KORVAL_Subscribe(m_pDevice, 0));  // the client address cannot be learnt
    EXPECT_EQ(KORVAL_GetLastError(), kFailed);
    OvraSubscribeInfo stOvraSub = {};
    stOvraSub.udwSubscribeType = 15;
    OvraSubscribeSuccInfo stOvraReply = {};
    s_pSingleObj->setLastError(0);
    EXPECT_FALSE(KORVAL_SubscibeOvraAlarm(m_pDevice, &stOvraSub, &stOvraReply));
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    EXPECT_EQ(stOvraReply.udwSubscribeID, 0u);
    EXPECT_FALSE(KORVAL_UnSubOvraAlarm(m_pDevice, 7));  // never granted
    EXPECT_EQ(KORVAL_GetLastError(), kFailed);
    // Nothing was subscribed, so there is nothing to cancel.
    EXPECT_TRUE(KORVAL_SetAlarmCallBack(m_pDevice, nullptr, nullptr));
    EXPECT_TRUE(KORVAL_SetAlarmCallBack_V30(m_pDevice, nullptr, nullptr));
    EXPECT_TRUE(KORVAL_Unsubscribe(m_pDevice));
    EXPECT_EQ(m_pDevice->getOvraAlarmSubID(), 0u);
    EXPECT_FALSE(hasSubScribeDevice(m_pDevice));
}

TEST_F(AlarmExports, SettersWithoutSubscriptionStoreTheirCallbacks)
{
    EXPECT_TRUE(KORVAL_SetAlarmCallBack_V40(m_pDevice, onAlarmV40, nullptr));
    EXPECT_TRUE(OvraAlarmServer::exists());
    EXPECT_TRUE(OvraAlarmReportNew::exists());
    EXPECT_EQ(CAlarmServerThreadOVRA_Old::getHandler(OvraPushHandler::V40), &AlarmMsgCallBack_PF_OVRA_V40);
    EXPECT_EQ(m_pDevice->getAlarm_V40CallBack(), reinterpret_cast<KvCallback>(onAlarmV40));
    int iUser = 0;
    EXPECT_TRUE(KORVAL_SetResChangeEventCallBack(m_pDevice, onResChange, &iUser));
    EXPECT_TRUE(OvraResChangeReport::exists());
    EXPECT_EQ(CAlarmServerThreadOVRA_Old::getHandler(OvraPushHandler::V2), &AlarmMsgCallBack_PF_OVRA_V2);
    EXPECT_EQ(m_pDevice->getResChangeEventCallBack(), reinterpret_cast<KvCallback>(onResChange));
    EXPECT_EQ(m_pDevice->getResChangeEventUserData(), &iUser);
    UINT32 udwInfo = 5;
    EXPECT_TRUE(KORVAL_GetDevLoginParamInfo(m_pDevice, &udwInfo));
}

// A server or report thread that cannot start fails its setter with 207,
// whatever the last error was (here the 102 of a call just before), and
// no callback is stored: one row for each first start of every setter.
TEST_F(AlarmExports, AThreadThatCannotStartFailsTheSetterWith207)
{
    SubscribeInfo stSub = {0, nullptr};
    const struct {
        const char *pszName;
        ReportThreadKind enKind;
        std::function<BOOL()> call;
        std::function<bool()> stored;  // whether a callback was kept
    } aRows[] = {
        {"V1: the notification server", ReportThreadKind::EventServer,
         [&] { return KORVAL_SetAlarmCallBack(m_pDevice, onAlarm, nullptr); },
         [&] { return m_pDevice->getAlarmCallBack() != nullptr; }},
        {"V2: the Ovra alarm server", ReportThreadKind::OvraAlarmServer,
         [&] { return KORVAL_SetAlarmCallBackV2(m_pDevice, onAlarmV2, &stSub, nullptr); },
         [&] { return m_pDevice->getAlarmV2CallBack() != nullptr; }},
        {"V2: the Ovra alarm report thread", ReportThreadKind::OvraAlarmReport,
         [&] { return KORVAL_SetAlarmCallBackV2(m_pDevice, onAlarmV2, &stSub, nullptr); },
         [&] { return m_pDevice->getAlarmV2CallBack() != nullptr; }},
        {"Ex: the Ovra alarm server", ReportThreadKind::OvraAlarmServer,
         [&] { return KORVAL_SetAlarmCallBackEx(m_pDevice, onAlarmEx, nullptr); },
         [&] { return m_pDevice->getAlarmExCallBack() != nullptr; }},
        {"V40: the new alarm report thread", ReportThreadKind::OvraAlarmReportNew,
         [&] { return KORVAL_SetAlarmCallBack_V40(m_pDevice, onAlarmV40, nullptr); },
         [&] { return m_pDevice->getAlarm_V40CallBack() != nullptr; }},
        {"resource change: its report thread", ReportThreadKind::ResChangeReport,
         [&] { return KORVAL_SetResChangeEventCallBack(m_pDevice, onResChange, nullptr); },
         [&] { return m_pDevice->getResChangeEventCallBack() != nullptr; }},
        {"exception: its report thread", ReportThreadKind::ExceptionReport,
         [&] { return KORVAL_SetExceptionCallBack(onException, nullptr); }, [] { return false; }},
        {"alarm listen: its server", ReportThreadKind::AlarmListenServer,
         [&] { return KORVAL_StartAlarmListen("127.0.0.1", 7200, onListen, nullptr); },
         [] { return wasAlarmListenStarted(); }},
        {"alarm listen: its report thread", ReportThreadKind::AlarmListenReport,
         [&] { return KORVAL_StartAlarmListen("127.0.0.1", 7200, onListen, nullptr); },
         [] { return wasAlarmListenStarted(); }},
        {"passenger flow: its server", ReportThreadKind::PassengerFlowServer,
         [&] { return KORVAL_SetPassengerFlowStatisticCallBack(m_pDevice, nullptr, nullptr); },
         [] { return false; }},
        {"face snapshot: the TMS server", ReportThreadKind::TmsServer,
         [&] { return KORVAL_SetFaceSnapshotCallBack(m_pDevice, nullptr, nullptr); }, [] { return false; }},
        {"face snapshot: the TMS report thread", ReportThreadKind::TmsReport,
         [&] { return KORVAL_SetFaceSnapshotCallBack(m_pDevice, nullptr, nullptr); }, [] { return false; }},
        {"FG: its report thread", ReportThreadKind::FGAlarmReport,
         [&] { return KORVAL_SetAlarmFGCallBack(m_pDevice, nullptr, nullptr); }, [] { return false; }},
    };
    ReportThreadHooks stRefuse;
    stRefuse.pfnStart = refuseStart;
    for (const auto &row : aRows) {
        SCOPED_TRACE(row.pszName);
        setReportThreadHooks(row.enKind, stRefuse);
        EXPECT_FALSE(KORVAL_SetAlarmCallBack(nullptr, onAlarm, nullptr));
        ASSERT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
        EXPECT_FALSE(row.call());
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INIT_FAILED);
        EXPECT_FALSE(row.stored());
        setReportThreadHooks(row.enKind, ReportThreadHooks());
        releaseAllReportThreads();  // the next row starts each kind afresh
    }

    // With the thread there, the exception callback is kept by it.
    int iUser = 0;
    EXPECT_TRUE(KORVAL_SetExceptionCallBack(onException, &iUser));
    KvCallback pfn = nullptr;
    void *pUser = nullptr;
    ExceptionReport::withInstance(
        [&](CExceptionReportThread &thread) {
            thread.getCallBack(pfn, pUser);
            return 0;
        },
        0);
    EXPECT_EQ(pfn, reinterpret_cast<KvCallback>(onException));
    EXPECT_EQ(pUser, &iUser);
}

// The export's own steps, with a stand-in for the alarm-listen server and
// its report thread (tests/event runs the real ones).
TEST_F(AlarmExports, AlarmListenStartsAndStops)
{
    ReportThreadHooks stStandIn;
    stStandIn.pfnStart = acceptStart;
    setReportThreadHooks(ReportThreadKind::AlarmListenServer, stStandIn);
    setReportThreadHooks(ReportThreadKind::AlarmListenReport, stStandIn);
    EXPECT_FALSE(KORVAL_StartAlarmListen(nullptr, 0, nullptr, nullptr));  // nothing started yet
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NULL_OBJECT);
    EXPECT_FALSE(KORVAL_StartAlarmListen("", 7200, onListen, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    s_pSingleObj->setLastError(0);
    EXPECT_FALSE(KORVAL_StartAlarmListen("127.0.0.1", -1, onListen, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(isReportThreadRunning(ReportThreadKind::AlarmListenServer));

    ASSERT_TRUE(KORVAL_StartAlarmListen("127.0.0.1.and.more.text", 7200, onListen, nullptr));
    int32_t dwPort = 0;
    std::string strIP;
    CAlarmListenThread::getListenParam(dwPort, strIP);
    EXPECT_EQ(dwPort, 7200);
    EXPECT_EQ(strIP, "127.0.0.1.and.m");
    EXPECT_TRUE(isReportThreadRunning(ReportThreadKind::AlarmListenReport));
    EXPECT_TRUE(KORVAL_StartAlarmListen(nullptr, 0, nullptr, nullptr));
    EXPECT_FALSE(isReportThreadRunning(ReportThreadKind::AlarmListenServer));
    EXPECT_TRUE(KORVAL_StartAlarmListen(nullptr, 0, nullptr, nullptr));
}

TEST_F(AlarmExports, CloudDeviceLoginCallbackIsKeptByTheContext)
{
    // No cloud to reach: no road can ever report, the callback is refused.
    int iUser = 0;
    EXPECT_FALSE(KORVAL_SetCloudDevLoginCallBack(onCloudLogin, &iUser));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);
    EXPECT_EQ(s_pSingleObj->m_pfnCloudDevLoginCallBack.load(), nullptr);
    EXPECT_EQ(s_pSingleObj->m_pCloudDevLoginUserData.load(), nullptr);

    CloudScript script;
    SKYRELAY_InstallScriptForTesting(&script);
    EXPECT_TRUE(KORVAL_SetCloudDevLoginCallBack(onCloudLogin, &iUser));
    EXPECT_EQ(s_pSingleObj->m_pfnCloudDevLoginCallBack.load(), reinterpret_cast<void (*)()>(onCloudLogin));
    EXPECT_EQ(s_pSingleObj->m_pCloudDevLoginUserData.load(), &iUser);
    SKYRELAY_InstallScriptForTesting(nullptr);
    EXPECT_TRUE(KORVAL_SetCloudDevLoginCallBack(nullptr, nullptr));  // switching it off needs no cloud
    EXPECT_EQ(s_pSingleObj->m_pfnCloudDevLoginCallBack.load(), nullptr);
}

TEST(AlarmExportsNoContext, EveryExportFailsBeforeInit)
{
    ASSERT_EQ(s_pSingleObj, nullptr);
    EXPECT_FALSE(KORVAL_SetCloudDevLoginCallBack(onCloudLogin, nullptr));
    EXPECT_FALSE(KORVAL_SetExceptionCallBack(onException, nullptr));
    EXPECT_FALSE(KORVAL_StartAlarmListen("127.0.0.1", 1, onListen, nullptr));
}

}  // namespace
