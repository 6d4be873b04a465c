// The report threads and the general dispatchers: order and forms of
// delivery, the device refresh of status alarms, what records own and when
// it is freed, the queue limits and their drop lines, the clean-up.
#include <atomic>
#include <cstring>
#include <thread>

#include "event_fixture.h"
#include "src/event/alarmThreadNew_OVRA.h"
#include "src/event/alarmThread_OVRA.h"
#include "src/event/alarm_dispatch.h"
#include "src/event/eventServer_OVRA.h"
#include "src/ovra/media/ovra_event_records.h"

namespace {

using namespace event_test;

Collector *g_pSeen = nullptr;
std::atomic<int> g_iInCallback{0};
std::atomic<int> g_iMostAtOnce{0};
std::mutex g_gateMutex;
std::condition_variable g_gateCv;
bool g_bGateOpen = true;

// Callbacks wait here while the gate is shut, so that records pile up.
void passGate()
{
    std::unique_lock<std::mutex> lock(g_gateMutex);
    g_gateCv.wait(lock, [] { return g_bGateOpen; });
}

void shutGate()
{
    std::lock_guard<std::mutex> lock(g_gateMutex);
    g_bGateOpen = false;
}

void openGate()
{
    {
        std::lock_guard<std::mutex> lock(g_gateMutex);
        g_bGateOpen = true;
    }
    g_gateCv.notify_all();
}

void enter()
{
    int iNow = ++g_iInCallback;
    int iMost = g_iMostAtOnce.load();
    while (iNow > iMost && !g_iMostAtOnce.compare_exchange_weak(iMost, iNow)) {
    }
}

void KORVAL_STDCALL onV2(LPVOID lpUserID, OvraAlarmInfo st, LPVOID lpUserData)
{
    enter();
    g_pSeen->add({lpUserID, lpUserData, "V2", st.udwAlarmType, st.dwChannelID, st.szDeviceID, st.udwObjectNum,
                  st.pstObjectList});
    --g_iInCallback;
}

void KORVAL_STDCALL onEx(LPVOID lpUserID, OvraAlarmInfo *pst, LPVOID lpUserData)
{
    Seen seen{lpUserID, lpUserData, "Ex", pst->udwAlarmType, pst->dwChannelID, pst->szDeviceID, pst->udwObjectNum,
              pst->pstObjectList};
    // The list is the library's and alive during the call.
    if (pst->pstObjectList != nullptr) {
        seen.text += MEM_IsTracked(pst->pstObjectList) ? " list alive" : " list gone";
    }
    g_pSeen->add(seen);
}

void KORVAL_STDCALL onV30(LPVOID lpUserID, AlarmInfoV30 *pst, LPVOID lpBuf, UINT32 udwLen, LPVOID lpUserData)
{
    enter();
    passGate();
    std::string text = std::to_string(pst->dwAlarmSeq) + " " + pst->szAlarmSrcName;
    if (lpBuf != nullptr || udwLen != 0) {
        text += " with a buffer";
    }
    g_pSeen->add({lpUserID, lpUserData, "V30", pst->udwAlarmType, pst->dwChannelID, text, pst->udwRelatedObjectNum,
                  pst->pstRelatedObjects});
    --g_iInCallback;
}

void KORVAL_STDCALL onV40(LPVOID lpUserID, AlarmInfoV30 *pst, const CHAR *pszReference, LPVOID lpUserData)
{
    enter();
    passGate();
    std::string text = std::string(pszReference) + " " + std::to_string(pst->udwResNum);
    if (pst->udwResNum > 1024 && pst->pstFurtherRes != nullptr && MEM_IsTracked(pst->pstFurtherRes)) {
        text += " last " + std::to_string(pst->pstFurtherRes[pst->udwResNum - 1025].udwResID);
    }
    g_pSeen->add({lpUserID, lpUserData, "V40", pst->udwAlarmType, pst->dwChannelID, text, pst->udwRelatedObjectNum,
                  pst->pstFurtherRes});
    --g_iInCallback;
}

void KORVAL_STDCALL onResChange(LPVOID lpUserID, LPVOID pstInfo, LPVOID lpUserData)
{
    auto *pst = static_cast<OvraResChangeInfo *>(pstInfo);
    g_pSeen->add({lpUserID, lpUserData, "ResChange", pst->udwAction, 0, pst->szReference, pst->udwNum, nullptr});
}

const std::string kAlarmPath = "POST /OVRA/V1.0/System/Event/Notification/Alarm HTTP/1.1\r\n\r\n";

std::string alarmText(const std::string &strType, int iSeq = 0, const std::string &strMore = "")
{
    return kAlarmPath + "{\"Reference\":\"sub-1\",\"AlarmInfo\":{\"AlarmType\":\"" + strType +
           "\",\"AlarmSeq\":" + std::to_string(iSeq) + ",\"AlarmSrcType\":1,\"AlarmSrcID\":3,\"AlarmSrcName\":\"src\"," +
           "\"DeviceID\":\"D-" + std::to_string(iSeq) + "\"" + strMore + "}}";
}

class ReportDispatch : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        g_pSeen = &m_seen;
        g_iMostAtOnce = 0;
        g_iInCallback = 0;  // the last test's threads ended with its clean-up
        openGate();
        ASSERT_TRUE(OvraAlarmReport::GetInstance() != nullptr);
        ASSERT_TRUE(OvraAlarmReportNew::GetInstance() != nullptr);
        ASSERT_TRUE(OvraResChangeReport::GetInstance() != nullptr);
        m_pDevice = registerDeviceAt("127.0.0.1");
    }
    void TearDown() override
    {
        openGate();
        EventTest::TearDown();
        g_pSeen = nullptr;
    }
    int32_t pushV30(void *lpUserID, KvCallback pfn, int iSeq, uint32_t udwType = 1, void *pUser = nullptr)
    {
        TrackedPtr<AlarmInfoV30> p = newRecord<AlarmInfoV30>();
        p->udwAlarmType = udwType;
        p->dwAlarmSeq = iSeq;
        p->dwChannelID = 3;
        return OvraAlarmReport::withInstance(
            [&](COvraAlarmReportThread &t) { return t.pushAlarm(lpUserID, pfn, std::move(p), pUser); }, -9);
    }
    Collector m_seen;
    AlarmDevice *m_pDevice = nullptr;
};

TEST_F(ReportDispatch, ABurstIsDeliveredInOrderOneAtATime)
{
    constexpr int kBurst = 300;
    for (int i = 0; i < kBurst; ++i) {
        ASSERT_EQ(pushV30(m_pDevice, reinterpret_cast<KvCallback>(onV30), i), 0);
    }
    ASSERT_TRUE(m_seen.waitFor(kBurst));
    std::vector<Seen> seen = m_seen.seen();
    for (int i = 0; i < kBurst; ++i) {
        EXPECT_EQ(seen[i].text, std::to_string(i) + " ") << i;
    }
    EXPECT_EQ(g_iMostAtOnce.load(), 1);
}

TEST_F(ReportDispatch, EachRecordReachesTheCallbackOfItsOwnForm)
{
    int iUserA = 0;
    int iUserB = 0;
    int iUserC = 0;
    OvraAlarmInfo stA = {};
    stA.udwAlarmType = 1;
    OvraAlarmInfo stB = {};
    stB.udwAlarmType = 2;
    OvraAlarmReport::withInstance(
        [&](COvraAlarmReportThread &t) {
            EXPECT_EQ(t.pushAlarmInfo(m_pDevice, OvraAlarmForm::V2, reinterpret_cast<KvCallback>(onV2), stA, &iUserA),
                      0);
            EXPECT_EQ(t.pushAlarmInfo(m_pDevice, OvraAlarmForm::Ex, reinterpret_cast<KvCallback>(onEx), stB, &iUserB),
                      0);
            return 0;
        },
        0);
    // A V30 record queued after a V2 one goes to its V30 callback, not to
    // the V2 callback installed before it.
    ASSERT_EQ(pushV30(m_pDevice, reinterpret_cast<KvCallback>(onV30), 7, 3, &iUserC), 0);
    ASSERT_TRUE(m_seen.waitFor(3));
    std::vector<Seen> seen = m_seen.seen();
    EXPECT_EQ(seen[0].form, "V2");
    EXPECT_EQ(seen[0].lpUserData, &iUserA);
    EXPECT_EQ(seen[0].udwAlarmType, 1u);
    EXPECT_EQ(seen[1].form, "Ex");
    EXPECT_EQ(seen[1].lpUserData, &iUserB);
    EXPECT_EQ(seen[2].form, "V30");
    EXPECT_EQ(seen[2].lpUserData, &iUserC);
    EXPECT_EQ(seen[2].udwAlarmType, 3u);
    EXPECT_EQ(seen[2].text, "7 ");  // no buffer with the V30 form

    // A null handle or callback queues nothing.
    OvraAlarmInfo stC = {};
    EXPECT_EQ(OvraAlarmReport::withInstance(
                  [&](COvraAlarmReportThread &t) {
                      return t.pushAlarmInfo(nullptr, OvraAlarmForm::V2, reinterpret_cast<KvCallback>(onV2), stC,
                                             nullptr);
                  },
                  0),
              -1);
    EXPECT_EQ(pushV30(m_pDevice, nullptr, 1), -1);
}

TEST_F(ReportDispatch, StatusAlarmsRefreshTheDeviceBeforeTheCallback)
{
    struct Case {
        uint32_t type;
        bool refresh;
    };
    const Case kCases[] = {{201, true}, {202, true}, {205, true}, {206, true}, {207, true}, {203, false}, {1, false}};
    size_t n = 0;
    for (const Case &c : kCases) {
        ASSERT_EQ(pushV30(m_pDevice, reinterpret_cast<KvCallback>(onV30), 0, c.type), 0);
        ASSERT_TRUE(m_seen.waitFor(++n));
        std::vector<std::string> refreshes = m_pDevice->refreshes();
        if (c.refresh) {
            ASSERT_EQ(refreshes.size(), 2u) << c.type;
            EXPECT_EQ(refreshes[0], "base");
            EXPECT_EQ(refreshes[1], "channel 3 type " + std::to_string(c.type));
        } else {
            EXPECT_TRUE(refreshes.empty()) << c.type;
        }
        s_pSingleObj->releaseRef(s_pSingleObj->eraseDevice(m_pDevice));
        m_pDevice = registerDeviceAt("127.0.0.1");
    }
    // A device no longer registered is not refreshed; its record still comes.
    AlarmDevice *pGone = m_pDevice;
    pGone->AddRef();
    s_pSingleObj->releaseRef(s_pSingleObj->eraseDevice(pGone));
    ASSERT_EQ(pushV30(pGone, reinterpret_cast<KvCallback>(onV30), 0, 202), 0);
    ASSERT_TRUE(m_seen.waitFor(++n));
    EXPECT_TRUE(pGone->refreshes().empty());
    pGone->ReleaseRef();
    m_pDevice = registerDeviceAt("127.0.0.1");
}

TEST_F(ReportDispatch, ListsLiveDuringTheCallbackAndAreFreedAfter)
{
    m_pDevice->setEx(onEx, nullptr);
    std::string text = kAlarmPath +
                       "{\"Reference\":\"r\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\"},\"RelatedObjects\":"
                       "{\"ObjectNum\":2,\"ObjectList\":[{\"ObjectID\":1},{\"ObjectID\":2}]}}";
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.1", 0, text.c_str());
    ASSERT_TRUE(m_seen.waitFor(1));
    Seen seen = m_seen.seen()[0];
    EXPECT_EQ(seen.udwObjects, 2u);
    EXPECT_EQ(seen.text, " list alive");
    // Freed by the report thread once the callback returned.
    EXPECT_TRUE(library_test::eventually([&] { return !MEM_IsTracked(seen.pList); }));
}

TEST_F(ReportDispatch, V2PathPicksOneFormAndMovesCamerasToChannelOne)
{
    int iUserV2 = 0;
    m_pDevice->setV2(onV2, &iUserV2);
    m_pDevice->setEx(onEx, nullptr);
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.1", 0, alarmText("LineDetectorCrossed", 1).c_str());
    ASSERT_TRUE(m_seen.waitFor(1));
    Seen seen = m_seen.seen()[0];
    EXPECT_EQ(seen.form, "V2");
    EXPECT_EQ(seen.lpUserID, m_pDevice);
    EXPECT_EQ(seen.lpUserData, &iUserV2);
    EXPECT_EQ(seen.udwAlarmType, 1003u);
    EXPECT_EQ(seen.dwChannel, 3);  // a recorder keeps the source's channel
    EXPECT_EQ(seen.text, "D-1");

    AlarmDevice *pCamera = registerDeviceAt("127.0.0.2", 2);
    pCamera->setV2(onV2, nullptr);
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.2", 0, alarmText("MotionAlarmOn").c_str());
    ASSERT_TRUE(m_seen.waitFor(2));
    EXPECT_EQ(m_seen.seen()[1].dwChannel, 1);
    EXPECT_EQ(m_seen.seen()[1].lpUserID, pCamera);

    // Unknown senders, bodies that do not parse and devices without a
    // callback of these forms queue nothing.
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.9", 0, alarmText("MotionAlarmOn").c_str());
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.1", 0, (kAlarmPath + "{\"AlarmInfo\":{}}").c_str());
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.1", 0, nullptr);
    pCamera->setV2(static_cast<KORVAL_ALARM_MESS_CALLBACK_V2>(nullptr), nullptr);
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.2", 0, alarmText("MotionAlarmOn").c_str());
    // A message to the other device comes after them all: they were dropped.
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.1", 0, alarmText("MotionAlarmOn", 2).c_str());
    ASSERT_TRUE(m_seen.waitFor(3));
    EXPECT_EQ(m_seen.seen()[2].text, "D-2");
    EXPECT_EQ(m_seen.count(), 3u);
    EXPECT_NE(library_test::logText().find("OVRAAlarmMessCallBack is NULL, IP: 127.0.0.2"), std::string::npos);
    EXPECT_NE(library_test::logText().find("Parse OVRA Alarm data error"), std::string::npos);
}

TEST_F(ReportDispatch, V2PathConvertsForADeviceWithOnlyAV30Callback)
{
    m_pDevice->setV30(onV30, nullptr);
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.1", 0,
                                alarmText("IPCOnline", 0, ",\"AlarmSrcName\":\"" + std::string(90, 'n') + "\"").c_str());
    ASSERT_TRUE(m_seen.waitFor(1));
    Seen seen = m_seen.seen()[0];
    EXPECT_EQ(seen.form, "V30");
    EXPECT_EQ(seen.udwAlarmType, 205u);
    EXPECT_EQ(seen.dwChannel, 3);
    EXPECT_EQ(seen.udwObjects, 0u);  // the object list is not carried over

    OvraAlarmInfo stIn = {};
    stIn.udwAlarmType = 9;
    stIn.ddwTimeStamp = 1234567890123LL;
    stIn.dwChannelID = 4;
    stIn.dwAlarmSrcType = 6;
    std::memset(stIn.szAlarmSrcName, 'x', sizeof(stIn.szAlarmSrcName) - 1);
    stIn.wIndex = 17;
    for (uint32_t i = 0; i < 5; ++i) {
        stIn.audwExtra[i] = 100 + i;
    }
    stIn.udwExtra6 = 77;
    AlarmInfoV30 *pOut = new AlarmInfoV30();
    std::memset(pOut, 0x5A, sizeof(*pOut));
    convertToAlarmInfoV30(stIn, *pOut);
    EXPECT_EQ(pOut->udwAlarmType, 9u);
    EXPECT_EQ(pOut->dwAlarmSubType, 0);
    EXPECT_EQ(pOut->ddwTimeStamp, 1234567890123LL);
    EXPECT_EQ(pOut->dwChannelID, 4);
    EXPECT_EQ(pOut->dwAlarmSrcType, 6);
    EXPECT_EQ(std::string(pOut->szAlarmSrcName), std::string(63, 'x'));
    EXPECT_EQ(pOut->wIndex, 17u);
    EXPECT_EQ(pOut->audwExtra[0], 100u);
    EXPECT_EQ(pOut->audwExtra[4], 104u);
    EXPECT_EQ(pOut->audwExtra[5], 0u);
    EXPECT_EQ(pOut->udwReportKind, 0u);
    EXPECT_EQ(pOut->pstRelatedObjects, nullptr);
    delete pOut;
}

TEST_F(ReportDispatch, V30RouterTakesGeneralAlarmsOnly)
{
    AlarmDevice *pCamera = registerDeviceAt("127.0.0.2", 1);
    pCamera->setV30(onV30, nullptr);
    // Camera: channel 0 becomes 1, except for input alarms.
    AlarmMsgCallBack_PF_OVRA_V30("127.0.0.2", 0, alarmText("MotionAlarmOn", 1, ",\"AlarmSrcType\":2").c_str());
    AlarmMsgCallBack_PF_OVRA_V30("127.0.0.2", 0,
                                 alarmText("InputAlarmOn", 2, ",\"AlarmSrcType\":2,\"AlarmSrcID\":5").c_str());
    // Paths of other kinds are not general alarms, whatever their body holds.
    for (const char *pszPath : {"/Face/Snapshot", "Notification/VehicleEventInfo", "Notification/PersonInfo",
                                "Notification/PersonVerification", "Notification/ParkingLotEventInfo"}) {
        AlarmMsgCallBack_PF_OVRA_V30("127.0.0.2", 0,
                                     ("POST /OVRA/V1.0/System/Event/" + std::string(pszPath) + " HTTP/1.1\r\n\r\n" +
                                      alarmText("MotionAlarmOn", 9).substr(kAlarmPath.size()))
                                         .c_str());
    }
    AlarmMsgCallBack_PF_OVRA_V30("127.0.0.2", 0, alarmText("MotionAlarmOn", 3).c_str());
    ASSERT_TRUE(m_seen.waitFor(3));
    std::vector<Seen> seen = m_seen.seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].dwChannel, 1);
    EXPECT_EQ(seen[0].text, "1 src");
    EXPECT_EQ(seen[1].dwChannel, 0);  // input alarm 7, source 5: channel 0, index 5
    EXPECT_EQ(seen[2].text, "3 src");
}

TEST_F(ReportDispatch, ResourceChangesReachTheirCallback)
{
    int iUser = 0;
    m_pDevice->setResChange(onResChange, &iUser);
    m_pDevice->setV2(onV2, nullptr);
    std::string text = "POST /OVRA/V1.0/System/Event/Notification/ResChange HTTP/1.1\r\n\r\n"
                       "{\"Reference\":\"rc\",\"Action\":2,\"Num\":1,\"ResInfos\":[{\"ResType\":1,\"ResID\":4}]}";
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.1", 0, text.c_str());
    ASSERT_TRUE(m_seen.waitFor(1));
    Seen seen = m_seen.seen()[0];
    EXPECT_EQ(seen.form, "ResChange");  // not taken for an alarm as well
    EXPECT_EQ(seen.lpUserData, &iUser);
    EXPECT_EQ(seen.udwAlarmType, 2u);
    EXPECT_EQ(seen.text, "rc");
    EXPECT_EQ(m_seen.count(), 1u);
}

TEST_F(ReportDispatch, V40CarriesTheReferenceAndTheFurtherResources)
{
    AlarmDevice *pCamera = registerDeviceAt("127.0.0.2", 3);
    int iUser = 0;
    pCamera->setV40(onV40, &iUser);
    std::string list = "[";
    for (int i = 0; i < 1500; ++i) {
        list += (i == 0 ? "" : ",") + std::string("{\"ResID\":") + std::to_string(i) + "}";
    }
    std::string text = kAlarmPath + "{\"Reference\":\"v40-ref\",\"ResInfos\":" + list + "]}";
    AlarmMsgCallBack_PF_OVRA_V40("127.0.0.2", 0, text.c_str());
    AlarmMsgCallBack_PF_OVRA_V40("127.0.0.1", 0, text.c_str());  // no V40 callback there
    ASSERT_TRUE(m_seen.waitFor(1));
    Seen seen = m_seen.seen()[0];
    EXPECT_EQ(seen.lpUserData, &iUser);
    EXPECT_EQ(seen.text, "v40-ref 1500 last 1499");
    EXPECT_EQ(seen.dwChannel, 1);  // a camera's channel 0
    EXPECT_TRUE(library_test::eventually([&] { return !MEM_IsTracked(seen.pList); }));
    EXPECT_EQ(m_seen.count(), 1u);
}

// With a limit of L, a message that comes while L records wait is dropped
// with its kind's line; once the queue is below L, messages are taken again.
TEST_F(ReportDispatch, QueueLimitsDropAboveThemAndNothingBelow)
{
    constexpr uint32_t kLimit = 3;
    struct Case {
        const char *name;
        uint32_t position;
        std::function<void(int iSeq)> send;
        const char *drop;
    };
    m_pDevice->setV30(onV30, nullptr);
    m_pDevice->setV40(onV40, nullptr);
    const Case kCases[] = {
        {"V30 alarms", 1, [&](int iSeq) { HandleOVRAEvent(m_pDevice, alarmText("MotionAlarmOn", iSeq).c_str()); },
         "lost HandleOVRAEvent data, num:3, dwReportListNum:3"},
        {"V40 alarms", 2,
         [&](int iSeq) { AlarmMsgCallBack_PF_OVRA_V40("127.0.0.1", 0, alarmText("MotionAlarmOn", iSeq).c_str()); },
         "lost AlarmMsgCallBack_PF_OVRA_V40 data, num:3,ReportListNum:3"},
    };
    size_t n = 0;
    for (const Case &c : kCases) {
        // The last case's callback has left (it counts itself out after it
        // was seen).
        ASSERT_TRUE(library_test::eventually([] { return g_iInCallback.load() == 0; })) << c.name;
        s_pSingleObj->m_audwReportCacheNum[c.position] = kLimit;
        shutGate();
        c.send(0);  // taken by the thread, which waits in the callback
        ASSERT_TRUE(library_test::eventually([&] { return g_iInCallback.load() == 1; })) << c.name;
        for (int i = 1; i <= static_cast<int>(kLimit); ++i) {
            c.send(i);  // below the limit: queued
        }
        EXPECT_EQ(library_test::logText().find(c.drop), std::string::npos) << c.name;
        c.send(99);  // at the limit: dropped
        EXPECT_NE(library_test::logText().find(c.drop), std::string::npos) << c.name;
        openGate();
        n += kLimit + 1;
        ASSERT_TRUE(m_seen.waitFor(n)) << c.name;
        c.send(100);  // accepted again
        ASSERT_TRUE(m_seen.waitFor(++n)) << c.name;
        EXPECT_EQ(m_seen.count(), n) << c.name;
        s_pSingleObj->m_audwReportCacheNum[c.position] = 0;
    }
}

TEST_F(ReportDispatch, ReleaseDeliversNothingMoreAndFreesWhatWaits)
{
    m_pDevice->setV30(onV30, nullptr);
    shutGate();
    uint32_t udwLiveBefore = static_cast<uint32_t>(MEM_LiveCount());
    std::string text = kAlarmPath +
                       "{\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\"},\"RelatedObjects\":{\"ObjectNum\":1,"
                       "\"ObjectList\":[{\"ObjectID\":5}]}}";
    for (int i = 0; i < 6; ++i) {
        HandleOVRAEvent(m_pDevice, text.c_str());
    }
    ASSERT_TRUE(library_test::eventually([] { return g_iInCallback.load() == 1; }));
    // The release asks the thread to stop while the callback is still in
    // progress (the thread lives until that call returns).
    auto *pThread = OvraAlarmReport::GetInstance();
    ASSERT_NE(pThread, nullptr);
    std::thread release([] { EXPECT_EQ(OvraAlarmReport::ReleaseInstance(), 1); });
    while (!pThread->StopAsked()) {
        std::this_thread::yield();
    }
    openGate();
    release.join();
    EXPECT_EQ(m_seen.count(), 1u);
    EXPECT_FALSE(OvraAlarmReport::exists());
    EXPECT_EQ(OvraAlarmReport::ReleaseInstance(), 1);  // nothing left to release
    // Records, their lists and the thread are gone.
    EXPECT_LE(MEM_LiveCount(), udwLiveBefore);
    // Without the thread, a dispatcher frees what it parsed.
    HandleOVRAEvent(m_pDevice, text.c_str());
    EXPECT_LE(MEM_LiveCount(), udwLiveBefore);
}

}  // namespace
