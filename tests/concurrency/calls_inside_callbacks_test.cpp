// Exports called from inside the library's callbacks, on the thread that
// calls them: the stop of the callback's own server and thread, the
// clean-up, the logout and setters. Each returns; afterwards setters on
// another thread return, the clean-up ends every thread of the library
// (also the one that called back, once its callback has returned) and frees
// what it had, and the library initialises again.
//
// One row is a callback kind (how the library is made to call it) and the
// call made inside it; a kind of callback is added as a Trigger, a call as
// an Inside.
//
// A stop made from outside while a callback runs waits for it, and holds
// nothing meanwhile: setters on other threads return before the callback
// does, and the stop returns only after it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "common/base/korval_errors.h"
#include "devsim.h"
#include "event/peer_socket.h"
#include "media/serial_endpoint.h"
#include "onvif/onvif_camera.h"
#include "platform/discovery/kv_discovery.h"
#include "request/ovra_device.h"
#include "src/core/StoppableThread.h"
#include "src/event/alarmServer_OVRA.h"
#include "support/library_fixture.h"
#include "support/must_return.h"
#include "support/thread_count.h"

using namespace ns_Velkit;

namespace {

constexpr int kBoundSeconds = korval_test::kMustReturnSeconds;
constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Inside-pw1";
const std::string kNotify = "/OVRA/V1.0/System/Event/Notification/";
const std::string kListenBody =
    "{\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\",\"AlarmSrcType\":1,\"AlarmSrcID\":1,\"TimeStamp\":1}}";

using korval_test::failHung;
using korval_test::mustReturn;

// What one row works with: a device logged in from devsim, the alarm-listen
// port, the device's serial port and its channel, a camera that answers
// discovery probes, and what the callback saw and did.
struct Bench {
    devsim::Server server;
    devsim::OvraDevice device{server};
    LPVOID lpUserID = nullptr;
    uint16_t listenPort = 0;
    std::unique_ptr<devsim::SerialEndpoint> serial;
    std::atomic<LPVOID> lpSerial{nullptr};  // its thread runs before the handle is stored
    std::unique_ptr<devsim::OnvifCamera> camera;

    std::function<void(Bench &)> inside;  // the call the row makes
    std::atomic<int> calls{0};
    std::atomic<bool> insideReturned{false};
    std::atomic<bool> onTestThread{false};
    std::thread::id testThread = std::this_thread::get_id();
    std::atomic<BOOL> result{FALSE};     // the inside call's answer
    std::atomic<int> laterCalls{0};      // of a callback installed from inside

    // A callback held until the test lets it go, once underWay answers true
    // (null: once a stop of the callback's thread has been asked).
    std::function<bool(Bench &)> underWay;
    std::promise<void> entered;
    std::promise<void> stopUnderWay;
    std::promise<void> release;
    std::shared_future<void> released{release.get_future().share()};
    std::atomic<bool> callbackEnded{false};
};

Bench *g_pBench = nullptr;

// Every callback of the table comes here: the first call makes the row's
// call, later ones are only counted.
void calledBack()
{
    Bench &bench = *g_pBench;
    if (bench.calls++ != 0) {
        return;
    }
    bench.onTestThread = std::this_thread::get_id() == bench.testThread;
    bench.inside(bench);
    bench.insideReturned = true;
}

void KORVAL_STDCALL onException(LPVOID lpUserID, UINT32 udwType, UINT32, LPVOID, LPVOID)
{
    if (udwType == KORVAL_EXCEPTION_OFFLINE && lpUserID == g_pBench->lpUserID) {
        calledBack();
    }
}
void KORVAL_STDCALL onEx(LPVOID, OvraAlarmInfo *, LPVOID) { calledBack(); }
void KORVAL_STDCALL onListen(LPVOID, LPVOID, LPVOID, UINT32, LPVOID) { calledBack(); }
void KORVAL_STDCALL onListenAgain(LPVOID, LPVOID, LPVOID, UINT32, LPVOID) { ++g_pBench->laterCalls; }
void KORVAL_STDCALL onStruct(LPVOID, StructAlarmInfo *, StructDataInfo *, LPVOID) { calledBack(); }
void KORVAL_STDCALL onFire(LPVOID, ConflagrationAlarmInfo *, LPVOID) { calledBack(); }
void KORVAL_STDCALL onPic(LPVOID, PicAlarmInfo *, LPVOID) { calledBack(); }
void KORVAL_STDCALL onFace(LPVOID, FaceSnapshotInfo *, LPVOID, UINT32, LPVOID) { calledBack(); }
void KORVAL_STDCALL onV30(LPVOID, AlarmInfoV30 *, LPVOID, UINT32, LPVOID) {}
void KORVAL_STDCALL onSerial(LPVOID, INT32, CHAR *, INT64, LPVOID) { calledBack(); }
void KORVAL_STDCALL onDiscovered(const DiscoveryDevInfo *, LPVOID) { calledBack(); }
void KORVAL_STDCALL onOtherException(LPVOID, UINT32, UINT32, LPVOID, LPVOID) {}

// ---- how the library is made to call a kind of callback

struct Trigger {
    // Installs the callback: false when it could not be.
    std::function<bool(Bench &)> arm;
    // Makes the library call it.
    std::function<void(Bench &)> fire;
};

// A push a device sends to the library's Ovra alarm server.
void postToAlarmServer(const std::string &path, const std::string &body)
{
    (void)devsim::postEvent("127.0.0.1", static_cast<uint16_t>(CAlarmServerThreadOVRA_Old::getPort()), path, body,
                            nullptr, 5000);
}

// An alarm a device posts to the alarm listener.
void postToListener(Bench &b)
{
    (void)devsim::postEvent("127.0.0.1", b.listenPort, "/OVRA/V1.0/Alarm", kListenBody, nullptr, 5000);
}

const Trigger kException = {
    [](Bench &b) { return KORVAL_SetConnectTime(0, 1) && KORVAL_SetExceptionCallBack(onException, &b); },
    [](Bench &b) { b.server.stop(); },  // the device goes offline
};
const Trigger kAlarmEx = {
    [](Bench &b) { return KORVAL_SetAlarmCallBackEx(b.lpUserID, onEx, &b) == TRUE; },
    [](Bench &b) { (void)b.device.pushAlarm(); },
};
const Trigger kListen = {
    [](Bench &b) {
        b.listenPort = event_test::freePort();
        return KORVAL_StartAlarmListen("127.0.0.1", b.listenPort, onListen, &b) == TRUE;
    },
    [](Bench &b) { postToListener(b); },
};
const Trigger kStruct = {
    [](Bench &b) { return KORVAL_SetStructAlarmCallBack(b.lpUserID, onStruct, &b) == TRUE; },
    [](Bench &) {
        postToAlarmServer(kNotify + "Structure",
                          "{\"Seq\":1,\"StructureInfo\":{\"ObjInfo\":{\"VehicleNum\":1,\"VehicleInfoList\":[{}]}}}");
    },
};
const Trigger kFire = {
    [](Bench &b) { return KORVAL_SetConflagrationAlarmCallBack(b.lpUserID, onFire, &b) == TRUE; },
    [](Bench &) { postToAlarmServer(kNotify + "ConflagrationAlarm", "{\"Reference\":\"f\"}"); },
};
const Trigger kPic = {
    [](Bench &b) { return KORVAL_SetPicAlarmCallBack(b.lpUserID, onPic, &b) == TRUE; },
    [](Bench &) {
        postToAlarmServer(kNotify + "HatDetection",
                          "{\"Reference\":\"h\",\"AlarmPicture\":{\"ImageNum\":1,\"ImageList\":[{\"Size\":8,"
                          "\"Data\":\"aGVsbG8=\"}]}}");
    },
};
// Face snapshots take the road of the V30 alarms, to a callback of the whole
// process.
const Trigger kFace = {
    [](Bench &b) {
        return KORVAL_SetAlarmCallBack_V30(b.lpUserID, onV30, nullptr) &&
               KORVAL_SetFaceAlarmCallBack(b.lpUserID, onFace, &b);
    },
    [](Bench &b) {
        (void)b.device.pushAlarm("/OVRA/V1.0/Face/Snapshot",
                                 "{\"RecordID\":7,\"EventType\":1,\"CompareInfo\":{\"SnapshotImage\":{\"Area\":{}}}}");
    },
};

// The channel of the device's serial port 2; a datagram from the port's end
// reaches its data callback.
const Trigger kSerial = {
    [](Bench &b) {
        b.serial.reset(new devsim::SerialEndpoint(b.device, 2));
        unsigned char abInBuffer[KORVAL_SERIAL_START_INBUF_SIZE] = {};
        abInBuffer[4] = 2;  // the serial port, the buffer's second word
        b.lpSerial = KORVAL_SerialStart(b.lpUserID, abInBuffer, sizeof(abInBuffer), onSerial, &b);
        return b.serial->ok() && b.lpSerial != nullptr;
    },
    [](Bench &b) { (void)b.serial->send("from the port"); },
};
// A search of 127.0.0.1, where a camera answers probes.
const Trigger kDiscovery = {
    [](Bench &b) {
        b.camera.reset(new devsim::OnvifCamera(b.server));
        uint16_t usPort = b.camera->startProbe();
        DiscoverySetPort(usPort);
        return usPort != 0 && KORVAL_SetDiscoveryCallBack(onDiscovered, &b) == TRUE;
    },
    [](Bench &) { (void)KORVAL_Discovery("127.0.0.1", "127.0.0.1"); },
};

// ---- the call made inside the callback

// Holds the callback until the test lets it go, once a stop of its thread is
// under way.
void holdUntilReleased(Bench &b)
{
    b.entered.set_value();
    CStoppableThread *pLoop = CStoppableThread::CallerLoop();
    std::function<bool()> underWay = [pLoop] { return pLoop != nullptr && pLoop->StopAsked(); };
    if (b.underWay) {
        underWay = [&b] { return b.underWay(b); };
    }
    if (!library_test::eventually(underWay, kBoundSeconds)) {
        ADD_FAILURE() << "no stop under way";
    }
    b.stopUnderWay.set_value();
    if (b.released.wait_for(std::chrono::seconds(kBoundSeconds)) != std::future_status::ready) {
        ADD_FAILURE() << "the callback was never let go";
    }
    b.callbackEnded = true;
}

struct Inside {
    std::function<void(Bench &)> call;
    // What the call must have left, checked on the test thread afterwards.
    std::function<void(Bench &)> check = [](Bench &) {};
};

const Inside kCleanup = {[](Bench &) { KORVAL_Cleanup(); }};
const Inside kLogout = {[](Bench &b) { b.result = KORVAL_Logout(b.lpUserID); },
                        [](Bench &b) { EXPECT_TRUE(b.result.load()); }};
const Inside kSetException = {[](Bench &b) { b.result = KORVAL_SetExceptionCallBack(onOtherException, nullptr); },
                              [](Bench &b) { EXPECT_TRUE(b.result.load()); }};
const Inside kUnsubscribeEx = {[](Bench &b) { b.result = KORVAL_SetAlarmCallBackEx(b.lpUserID, nullptr, nullptr); },
                               [](Bench &b) { EXPECT_TRUE(b.result.load()); }};
const Inside kStopListen = {[](Bench &b) { b.result = KORVAL_StartAlarmListen(nullptr, 0, nullptr, nullptr); },
                            [](Bench &b) {
                                EXPECT_TRUE(b.result.load());
                                EXPECT_FALSE(event_test::listening(b.listenPort));
                            }};
// Stopped and started again on the same port: the next alarm reaches the
// callback installed then.
const Inside kRestartListen = {
    [](Bench &b) {
        b.result = KORVAL_StartAlarmListen(nullptr, 0, nullptr, nullptr) &&
                   KORVAL_StartAlarmListen("127.0.0.1", b.listenPort, onListenAgain, &b);
    },
    [](Bench &b) {
        EXPECT_TRUE(b.result.load());
        postToListener(b);
        EXPECT_TRUE(library_test::eventually([&] { return b.laterCalls.load() == 1; }));
    }};

// A reply to the device from its own data callback reaches the device's end.
const Inside kSerialSend = {[](Bench &b) { b.result = KORVAL_SerialSend(b.lpSerial, 7, "reply", 5); },
                            [](Bench &b) {
                                EXPECT_TRUE(b.result.load());
                                std::string strAtPort;
                                EXPECT_TRUE(b.serial->receive(&strAtPort, kBoundSeconds * 1000));
                                EXPECT_EQ(strAtPort, "reply");
                            }};
// The channel's own stop: the device relays no more, and the handle is gone.
const Inside kSerialStop = {[](Bench &b) { b.result = KORVAL_SerialStop(b.lpSerial); },
                            [](Bench &b) {
                                EXPECT_TRUE(b.result.load());
                                EXPECT_FALSE(b.serial->send("after the stop"));
                                EXPECT_FALSE(KORVAL_SerialStop(b.lpSerial));
                                EXPECT_EQ(KORVAL_GetLastError(), kErrSerialNotFound);
                            }};
const Inside kDiscoverAgain = {[](Bench &b) { b.result = KORVAL_Discovery("127.0.0.1", "127.0.0.1"); },
                               [](Bench &b) { EXPECT_TRUE(b.result.load()); }};
const Inside kSetDiscovery = {[](Bench &b) { b.result = KORVAL_SetDiscoveryCallBack(nullptr, nullptr); },
                              [](Bench &b) { EXPECT_TRUE(b.result.load()); }};

struct Row {
    const char *pszName;
    const Trigger *pTrigger;
    const Inside *pInside;
};

const Row kRows[] = {
    {"Exception_Cleanup", &kException, &kCleanup},
    {"Exception_Logout", &kException, &kLogout},
    {"Exception_SetExceptionCallBack", &kException, &kSetException},
    {"AlarmEx_Cleanup", &kAlarmEx, &kCleanup},
    {"AlarmEx_Logout", &kAlarmEx, &kLogout},
    {"AlarmEx_RemoveItself", &kAlarmEx, &kUnsubscribeEx},
    {"Listen_StopListen", &kListen, &kStopListen},
    {"Listen_StopAndStartAgain", &kListen, &kRestartListen},
    {"Listen_Cleanup", &kListen, &kCleanup},
    {"Struct_Cleanup", &kStruct, &kCleanup},
    {"Fire_Cleanup", &kFire, &kCleanup},
    {"Pic_Cleanup", &kPic, &kCleanup},
    {"Face_Cleanup", &kFace, &kCleanup},
    {"Serial_SerialSend", &kSerial, &kSerialSend},
    {"Serial_SerialStop", &kSerial, &kSerialStop},
    {"Serial_Logout", &kSerial, &kLogout},
    {"Serial_Cleanup", &kSerial, &kCleanup},
    {"Discovery_Cleanup", &kDiscovery, &kCleanup},
    {"Discovery_Discovery", &kDiscovery, &kDiscoverAgain},
    {"Discovery_SetDiscoveryCallBack", &kDiscovery, &kSetDiscovery},
};

// The row's name in the test's name and in failure messages.
void PrintTo(const Row &row, std::ostream *pOut)
{
    *pOut << row.pszName;
}

class InsideCallbacks : public library_test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        m_udwThreads = korval_test::liveThreads();
        m_udwMemory = MEM_LiveCount();
        ASSERT_EQ(KORVAL_Init(), TRUE);
        m_bench.device.setCredentials(kUser, kPassword);
        ASSERT_TRUE(m_bench.server.start());
        DeviceLoginRecord stRecord{};
        std::strcpy(stRecord.szDevIP, "127.0.0.1");
        stRecord.udwDevPort = m_bench.server.port();
        std::strcpy(stRecord.szUserName, kUser);
        std::strcpy(stRecord.szPassword, kPassword);
        stRecord.udwProtocol = 1;
        stRecord.udwDevType = 101;
        LoginLockInfo stLock{};
        m_bench.lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
        ASSERT_NE(m_bench.lpUserID, nullptr) << KORVAL_GetLastError();
        g_pBench = &m_bench;
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        DiscoverySetPort(kDiscoveryPort);
        g_pBench = nullptr;
    }

    // The callback came and the call it made returned.
    void waitInsideReturned(const char *pszName)
    {
        if (!library_test::eventually([this] { return m_bench.insideReturned.load(); }, kBoundSeconds)) {
            ASSERT_GT(m_bench.calls.load(), 0) << "the callback never came";
            failHung(std::string("the call inside the callback (") + pszName + ")");
        }
        EXPECT_FALSE(m_bench.onTestThread.load());  // on a thread of the library
    }
    // Setters on another thread return, whatever the library is doing.
    void settersReturn()
    {
        mustReturn("the setters on another thread", [this] {
            (void)KORVAL_SetExceptionCallBack(onOtherException, nullptr);
            (void)KORVAL_SetAlarmCallBackEx(m_bench.lpUserID, nullptr, nullptr);
        });
    }
    // The clean-up ends every thread of the library, the one that called
    // back too, and frees what the library held; the library comes up again.
    void carriesOn()
    {
        mustReturn("KORVAL_Cleanup", [] { KORVAL_Cleanup(); });
        EXPECT_TRUE(library_test::eventually([&] { return korval_test::liveThreads() == m_udwThreads; }))
            << korval_test::liveThreads() << " threads, " << m_udwThreads << " before";
        EXPECT_TRUE(library_test::eventually([&] { return MEM_LiveCount() == m_udwMemory; }))
            << MEM_LiveCount() << " tracked blocks, " << m_udwMemory << " before";
        ASSERT_EQ(KORVAL_Init(), TRUE);
        EXPECT_TRUE(KORVAL_SetExceptionCallBack(onOtherException, nullptr));
    }

    Bench m_bench;
    uint64_t m_udwThreads = 0;
    size_t m_udwMemory = 0;
};

class CallsInsideCallbacks : public InsideCallbacks, public ::testing::WithParamInterface<Row> {};

// A stop made from outside while the callback of the thread it stops runs,
// on one thread or on two at once.
struct OutsideRow {
    const char *pszName;
    const Trigger *pTrigger;
    std::function<void(Bench &)> stop;
    int iStoppers;
    // Whether the stop is under way, asked inside the callback (null: a stop
    // of the callback's thread has been asked).
    std::function<bool(Bench &)> underWay = nullptr;
};

void PrintTo(const OutsideRow &row, std::ostream *pOut)
{
    *pOut << row.pszName;
}

const OutsideRow kOutsideRows[] = {
    {"Listen_StopListen", &kListen, [](Bench &) { (void)KORVAL_StartAlarmListen(nullptr, 0, nullptr, nullptr); }, 1},
    {"Listen_TwoStopListen", &kListen, [](Bench &) { (void)KORVAL_StartAlarmListen(nullptr, 0, nullptr, nullptr); },
     2},
    {"Exception_Cleanup", &kException, [](Bench &) { KORVAL_Cleanup(); }, 1},
    // The channel's stop has taken it out of the registry.
    {"Serial_SerialStop", &kSerial, [](Bench &b) { (void)KORVAL_SerialStop(b.lpSerial); }, 1,
     [](Bench &b) {
         CNetTransChanel *pChannel = s_pSingleObj->getSerialChannelByHandle(b.lpSerial);
         s_pSingleObj->releaseRef(refObjectOf(pChannel));
         return pChannel == nullptr;
     }},
};

class StopsFromOutside : public InsideCallbacks, public ::testing::WithParamInterface<OutsideRow> {};

}  // namespace

TEST_P(CallsInsideCallbacks, TheCallReturnsAndTheLibraryCarriesOn)
{
    const Row &row = GetParam();
    m_bench.inside = row.pInside->call;
    ASSERT_TRUE(row.pTrigger->arm(m_bench));
    row.pTrigger->fire(m_bench);
    waitInsideReturned(row.pszName);
    row.pInside->check(m_bench);
    settersReturn();
    mustReturn("a stop of the alarm listener on another thread",
               [] { (void)KORVAL_StartAlarmListen(nullptr, 0, nullptr, nullptr); });
    carriesOn();
}

TEST_P(StopsFromOutside, TheStopWaitsForTheCallbackHoldingNothing)
{
    const OutsideRow &row = GetParam();
    m_bench.inside = holdUntilReleased;
    m_bench.underWay = row.underWay;
    ASSERT_TRUE(row.pTrigger->arm(m_bench));
    std::future<void> entered = m_bench.entered.get_future();
    std::future<void> underWay = m_bench.stopUnderWay.get_future();
    row.pTrigger->fire(m_bench);
    if (entered.wait_for(std::chrono::seconds(kBoundSeconds)) != std::future_status::ready) {
        FAIL() << "the callback never came";
    }
    std::atomic<int> endedFirst{0};
    std::vector<std::future<void>> stopsReturned;
    for (int i = 0; i < row.iStoppers; ++i) {
        auto stopped = std::make_shared<std::promise<void>>();
        stopsReturned.push_back(stopped->get_future());
        // Each stop is waited for below, before the bench goes.
        std::thread([&, stopped] {
            row.stop(m_bench);
            endedFirst += m_bench.callbackEnded.load() ? 1 : 0;
            stopped->set_value();
        }).detach();
    }
    if (underWay.wait_for(std::chrono::seconds(kBoundSeconds)) != std::future_status::ready) {
        failHung(row.pszName);
    }
    settersReturn();
    m_bench.release.set_value();
    for (std::future<void> &stopReturned : stopsReturned) {
        if (stopReturned.wait_for(std::chrono::seconds(kBoundSeconds)) != std::future_status::ready) {
            failHung(row.pszName);
        }
    }
    EXPECT_EQ(endedFirst.load(), row.iStoppers);  // no callback runs once a stop has returned
    carriesOn();
}

namespace {

template <typename R>
std::string rowName(const ::testing::TestParamInfo<R> &info)
{
    return info.param.pszName;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Rows, CallsInsideCallbacks, ::testing::ValuesIn(kRows), rowName<Row>);
INSTANTIATE_TEST_SUITE_P(Rows, StopsFromOutside, ::testing::ValuesIn(kOutsideRows), rowName<OutsideRow>);
