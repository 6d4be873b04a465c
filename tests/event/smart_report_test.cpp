// The smart alarm road inside the library: the alarm server's path table
// picking each bridge, the device's own callback and user data per record,
// the report threads' pacing, order and freeing, the queue limits and the
// dispatchers of person, face, vehicle and parking events.
#include <atomic>
#include <chrono>
#include <functional>
#include <cstring>
#include <set>
#include <thread>

#include "event_fixture.h"
#include "smart_fixture.h"
#include "src/core/report_threads.h"
#include "src/event/alarm_dispatch.h"
#include "src/event/eventServer_OVRA.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/event/smartAlarmThread.h"
#include "src/event/smart_bridges.h"
#include "src/event/smart_dispatch.h"

namespace {

using namespace event_test;
using Clock = std::chrono::steady_clock;

Collector *g_pSeen = nullptr;
std::atomic<int> g_iInCallback{0};
std::mutex g_gateMutex;
std::condition_variable g_gateCv;
bool g_bGateOpen = true;
std::mutex g_arrivalsMutex;
std::vector<Clock::time_point> g_arrivals;  // several report threads deliver at once

void passGate()
{
    std::unique_lock<std::mutex> lock(g_gateMutex);
    g_gateCv.wait(lock, [] { return g_bGateOpen; });
}

void setGate(bool bOpen)
{
    {
        std::lock_guard<std::mutex> lock(g_gateMutex);
        g_bGateOpen = bOpen;
    }
    g_gateCv.notify_all();
}

template <typename Info>
void record(LPVOID lpUserID, const Info &st, LPVOID lpUserData, uint32_t udwSize = 0)
{
    ++g_iInCallback;
    passGate();
    {
        std::lock_guard<std::mutex> lock(g_arrivalsMutex);
        g_arrivals.push_back(Clock::now());
    }
    const void *pList = ownedList(st);
    Seen seen{lpUserID, lpUserData, describe(st), udwSize, 0, "", 0, pList};
    seen.text = pList != nullptr && MEM_IsTracked(pList) ? "list alive" : "";
    g_pSeen->add(seen);
    --g_iInCallback;
}

template <typename Info>
void KORVAL_STDCALL onSmart(LPVOID lpUserID, Info *pst, LPVOID lpUserData)
{
    record(lpUserID, *pst, lpUserData);
}

void KORVAL_STDCALL onStruct(LPVOID lpUserID, StructAlarmInfo *pstHead, StructDataInfo *pstData, LPVOID lpUserData)
{
    Seen seen{lpUserID, lpUserData, "Struct " + std::to_string(pstHead->udwSeq), pstData->udwVehicleNum, 0, "", 0,
              pstData->pstVehicleInfoList};
    g_pSeen->add(seen);
}

template <typename Info>
void KORVAL_STDCALL onSized(LPVOID lpUserID, Info *pst, LPVOID pRes, UINT32 udwSize, LPVOID lpUserData)
{
    EXPECT_EQ(pRes, nullptr);
    record(lpUserID, *pst, lpUserData, udwSize);
}

std::string post(const std::string &strPath, const std::string &strBody)
{
    return "POST " + strPath + " HTTP/1.1\r\nContent-Type: application/json\r\n\r\n" + strBody;
}

constexpr const char *kEvent = "/OVRA/V1.0/System/Event/Notification/";

class SmartReport : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        g_pSeen = &m_seen;
        g_iInCallback = 0;
        g_arrivals.clear();
        setGate(true);
        m_pFirst = registerDeviceAt("127.0.0.1", 101);
        m_pSecond = registerDeviceAt("127.0.0.2", 101);
    }
    void TearDown() override
    {
        setGate(true);
        for (uint32_t i = 0; i < static_cast<uint32_t>(ReportThreadKind::Count); ++i) {
            setReportThreadHooks(static_cast<ReportThreadKind>(i), ReportThreadHooks());
        }
        EventTest::TearDown();
        g_pSeen = nullptr;
    }
    // Both devices get the kind's callback, each with its own user data.
    template <typename Fn>
    void setBoth(SmartAlarmKind enKind, Fn pfn)
    {
        ASSERT_EQ(setSmartAlarmCallBack(*m_pFirst, enKind, reinterpret_cast<KvCallback>(pfn), &m_iFirst), 0u);
        ASSERT_EQ(setSmartAlarmCallBack(*m_pSecond, enKind, reinterpret_cast<KvCallback>(pfn), &m_iSecond), 0u);
    }
    Collector m_seen;
    AlarmDevice *m_pFirst = nullptr;
    AlarmDevice *m_pSecond = nullptr;
    int m_iFirst = 0;
    int m_iSecond = 0;
};

const std::string kPicture = "{\"Size\":8,\"Data\":\"aGVsbG8=\"}";

struct KindCase {
    SmartAlarmKind enKind;
    KvCallback pfn;
    std::string path;
    std::string body;
    std::string seen;  // what the callback shows of the record
    bool bOwnsList;
};

// Every kind's path reaches its bridge, the record its own device's
// callback with that device's user data on the report thread; what the
// record owns lives during the callback and is freed after it.
TEST_F(SmartReport, EachKindReachesTheCallbackOfTheDeviceThatSentIt)
{
    auto cb = [](auto pfn) { return reinterpret_cast<KvCallback>(pfn); };
    const std::string strHead = "\"Reference\":\"r\",\"AlarmType\":\"MotionAlarmOn\"";
    const KindCase kCases[] = {
        {SmartAlarmKind::FG, cb(&onSmart<PersonVerificationInfo>), "PersonVerification",
         "{\"Seq\":7,\"FaceInfoNum\":1,\"FaceInfoList\":[{\"ID\":1}]}", "FG 7", true},
        {SmartAlarmKind::Person, cb(&onSmart<PersonEventInfo>), "PersonInfo", "{\"PersonEventInfo\":{\"ID\":8}}",
         "Person 8", false},
        {SmartAlarmKind::Conflagration, cb(&onSmart<ConflagrationAlarmInfo>), "ConflagrationAlarm",
         "{\"Reference\":\"f1\"}", "Fire f1", false},
        {SmartAlarmKind::ConflagrationV30, cb(&onSmart<ConflagrationAlarmInfoV30>), "Conflagration",
         "{\"Reference\":\"f2\"}", "FireV30 f2", false},
        {SmartAlarmKind::Pic, cb(&onSmart<PicAlarmInfo>), "FallOverDetection",
         "{" + strHead + ",\"AlarmPicture\":{\"ImageNum\":1,\"ImageList\":[" + kPicture + "]}}", "Pic r", true},
        {SmartAlarmKind::PeopleCount, cb(&onSmart<PeopleCountAlarmInfo>), "PeopleCount/LineRuleData",
         "{\"Reference\":\"line\"}", "PeopleCount 1 line", false},
        {SmartAlarmKind::PeopleCount, cb(&onSmart<PeopleCountAlarmInfo>), "CrowdDensityData",
         "{\"Reference\":\"crowd\"}", "PeopleCount 2 crowd", false},
        {SmartAlarmKind::IAC, cb(&onSmart<IACAlarmInfo>), "CyberAttack",
         "{\"CyberAttack\":{\"AttackName\":\"flood\"}}", "IAC flood", false},
        {SmartAlarmKind::Smoke, cb(&onSmart<SmokeAlarmInfo>), "SmokingDetection",
         "{\"Reference\":\"s\",\"SmokingDetection\":{\"ChannelNum\":1,\"SmokingDetectionChannelInfoList\":[{}]}}",
         "Smoke s", true},
        {SmartAlarmKind::Temperature, cb(&onSmart<TemperatureAlarmInfo>), "TemperatureDetection",
         "{\"Reference\":\"t\"}", "Temperature t", false},
        {SmartAlarmKind::Struct, cb(&onStruct), "Structure",
         "{\"Seq\":3,\"StructureInfo\":{\"ObjInfo\":{\"VehicleNum\":1,\"VehicleInfoList\":[{}]}}}", "Struct 3", false},
    };
    size_t n = 0;
    for (const KindCase &c : kCases) {
        SCOPED_TRACE(c.seen);
        ASSERT_EQ(setSmartAlarmCallBack(*m_pFirst, c.enKind, c.pfn, &m_iFirst), 0u);
        ASSERT_EQ(setSmartAlarmCallBack(*m_pSecond, c.enKind, c.pfn, &m_iSecond), 0u);
        std::string text = post(kEvent + c.path, c.body);
        CAlarmServerThreadOVRA_Old::parseAlarmInfo("127.0.0.2", text.c_str());
        CAlarmServerThreadOVRA_Old::parseAlarmInfo("127.0.0.1", text.c_str());
        CAlarmServerThreadOVRA_Old::parseAlarmInfo("127.0.0.9", text.c_str());  // no such device
        n += 2;
        ASSERT_TRUE(m_seen.waitFor(n));
        std::vector<Seen> seen = m_seen.seen();
        ASSERT_EQ(seen.size(), n);
        std::set<void *> users;
        for (size_t i = n - 2; i < n; ++i) {
            EXPECT_EQ(seen[i].form, c.seen);
            EXPECT_EQ(seen[i].lpUserData, seen[i].lpUserID == m_pFirst ? &m_iFirst : &m_iSecond);
            users.insert(seen[i].lpUserID);
            if (c.bOwnsList) {
                EXPECT_EQ(seen[i].text, "list alive");
                EXPECT_TRUE(library_test::eventually([&] { return !MEM_IsTracked(seen[i].pList); }));
            }
        }
        EXPECT_EQ(users.size(), 2u);
    }
    EXPECT_TRUE(library_test::eventually([&] { return m_seen.count() == n; }));
}

// The two fire bridges: a fire-alarm path is the first form's even where
// only the second form's bridge is installed; the second ignores it.
TEST_F(SmartReport, AFireAlarmNeverReachesTheSecondForm)
{
    setBoth(SmartAlarmKind::ConflagrationV30, &onSmart<ConflagrationAlarmInfoV30>);
    std::string text = post(std::string(kEvent) + "ConflagrationAlarm", "{\"Reference\":\"f1\"}");
    CAlarmServerThreadOVRA_Old::parseAlarmInfo("127.0.0.1", text.c_str());
    CAlarmServerThreadOVRA_Old::parseAlarmInfo(
        "127.0.0.1", post(std::string(kEvent) + "Conflagration", "{\"Reference\":\"f2\"}").c_str());
    ASSERT_TRUE(m_seen.waitFor(1));
    EXPECT_EQ(m_seen.seen()[0].form, "FireV30 f2");
    EXPECT_EQ(m_seen.count(), 1u);
}

// Both fire queues are served in one pass, the first form first, whatever
// came first.
TEST_F(SmartReport, OnePassDeliversOneRecordOfEachFireFormFirstFormFirst)
{
    setBoth(SmartAlarmKind::Conflagration, &onSmart<ConflagrationAlarmInfo>);
    setBoth(SmartAlarmKind::ConflagrationV30, &onSmart<ConflagrationAlarmInfoV30>);
    setGate(false);
    auto send = [](const char *pszPath, const char *pszRef) {
        CAlarmServerThreadOVRA_Old::parseAlarmInfo(
            "127.0.0.1", post(std::string(kEvent) + pszPath, std::string("{\"Reference\":\"") + pszRef + "\"}").c_str());
    };
    send("Conflagration", "v0");
    ASSERT_TRUE(library_test::eventually([] { return g_iInCallback.load() == 1; }));
    send("Conflagration", "v1");
    send("ConflagrationAlarm", "a1");
    setGate(true);
    ASSERT_TRUE(m_seen.waitFor(3));
    std::vector<Seen> seen = m_seen.seen();
    EXPECT_EQ(seen[0].form, "FireV30 v0");
    EXPECT_EQ(seen[1].form, "Fire a1");
    EXPECT_EQ(seen[2].form, "FireV30 v1");
}

TEST_F(SmartReport, PeopleCountingOutsideItsThreePathsIsNotDelivered)
{
    setBoth(SmartAlarmKind::PeopleCount, &onSmart<PeopleCountAlarmInfo>);
    PeopleCount_AlarmMessCallBack_PF("127.0.0.1", 0, post("/OVRA/V1.0/Other", "{\"Reference\":\"x\"}").c_str());
    PeopleCount_AlarmMessCallBack_PF("127.0.0.1", 0,
                                     post("/PeopleCount/AreaRuleData", "{\"Reference\":\"area\"}").c_str());
    ASSERT_TRUE(m_seen.waitFor(1));
    EXPECT_EQ(m_seen.seen()[0].form, "PeopleCount 0 area");
    EXPECT_NE(library_test::logText().find("parsePeopleCountAlarmData fail"), std::string::npos);
    EXPECT_EQ(m_seen.count(), 1u);
}

// With a limit of L and L records waiting, the next message is dropped with
// the kind's line; smoke, temperature and fire V30 count together.
TEST_F(SmartReport, QueueLimitsDropWithTheKindsLine)
{
    constexpr uint32_t kLimit = 2;
    struct Case {
        SmartAlarmKind enKind;
        KvCallback pfn;
        uint32_t position;
        const char *fill;  // path of the records that wait
        const char *over;  // path of the one dropped
        const char *drop;
    };
    const Case kCases[] = {
        {SmartAlarmKind::FG, reinterpret_cast<KvCallback>(&onSmart<PersonVerificationInfo>), 3, "PersonVerification",
         "PersonVerification", "lost AlarmMsgCallBack_PF_OVRA_FG data, num:2,dwReportListNum:2"},
        {SmartAlarmKind::Person, reinterpret_cast<KvCallback>(&onSmart<PersonEventInfo>), 7, "PersonInfo",
         "PersonInfo", "lost AlarmMsgCallBack_PF_OVRA_PERSON data, num:2,dwReportListNum:2"},
        {SmartAlarmKind::Smoke, reinterpret_cast<KvCallback>(&onSmart<SmokeAlarmInfo>), 10, "SmokingDetection",
         "TemperatureDetection",
         "lost AlarmMsgCallBack_PF_OVRA_SMOKE data, num:2, dwTotalReportListNum:2,ConflagrationNum:0,SmokeNum:2,"
         "TemperatureNum:0"},
    };
    setBoth(SmartAlarmKind::Temperature, &onSmart<TemperatureAlarmInfo>);
    size_t n = 0;
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.drop);
        ASSERT_EQ(setSmartAlarmCallBack(*m_pFirst, c.enKind, c.pfn, nullptr), 0u);
        ASSERT_TRUE(library_test::eventually([] { return g_iInCallback.load() == 0; }));
        s_pSingleObj->m_audwReportCacheNum[c.position] = kLimit;
        setGate(false);
        std::string fill = post(kEvent + std::string(c.fill), "{\"SmokingDetection\":{\"ChannelNum\":1,"
                                                             "\"SmokingDetectionChannelInfoList\":[{}]}}");
        CAlarmServerThreadOVRA_Old::parseAlarmInfo("127.0.0.1", fill.c_str());  // taken, held in the callback
        ASSERT_TRUE(library_test::eventually([] { return g_iInCallback.load() == 1; }));
        for (uint32_t i = 0; i < kLimit; ++i) {
            CAlarmServerThreadOVRA_Old::parseAlarmInfo("127.0.0.1", fill.c_str());
        }
        EXPECT_EQ(library_test::logText().find(c.drop), std::string::npos);
        CAlarmServerThreadOVRA_Old::parseAlarmInfo("127.0.0.1", post(kEvent + std::string(c.over), "{}").c_str());
        EXPECT_NE(library_test::logText().find(c.drop), std::string::npos);
        setGate(true);
        n += kLimit + 1;
        ASSERT_TRUE(m_seen.waitFor(n));
        s_pSingleObj->m_audwReportCacheNum[c.position] = 0;
    }
    EXPECT_TRUE(library_test::eventually([&] { return m_seen.count() == n; }));
}

// Face snapshots reach the application 10 per pass with a pause between
// passes; records queued before the callback was set wait for it, in order.
TEST_F(SmartReport, FaceSnapshotsComeTenAPassAndWaitForTheirCallback)
{
    ASSERT_EQ(setProcessWideCallBack(ProcessWideKind::FaceAlarm, nullptr, nullptr), 0u);
    for (uint32_t i = 0; i < 25; ++i) {
        auto pRecord = newRecord<ProcessWideRecord<FaceSnapshotInfo>>();
        pRecord->lpUserID = m_pFirst;
        pRecord->stInfo.udwRecordID = i;
        ASSERT_EQ(FaceAlarmReport::withInstance(
                      [&](CFaceAlarmReportThreadOVRA &t) { return t.push(std::move(pRecord)); }, -9),
                  0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(m_seen.count(), 0u);
    int iUser = 0;
    ASSERT_EQ(setProcessWideCallBack(ProcessWideKind::FaceAlarm,
                                     reinterpret_cast<KvCallback>(&onSized<FaceSnapshotInfo>), &iUser),
              0u);
    ASSERT_TRUE(m_seen.waitFor(25));
    std::vector<Seen> seen = m_seen.seen();
    for (uint32_t i = 0; i < 25; ++i) {
        EXPECT_EQ(seen[i].form, "Face " + std::to_string(i));
        EXPECT_EQ(seen[i].lpUserData, &iUser);
        EXPECT_EQ(seen[i].udwAlarmType, 7424u);  // the size the callback is told
    }
    // A pass ends after ten; the next waits its pause out (a lower bound,
    // which a slow machine only makes longer).
    for (size_t i : {10u, 20u}) {
        EXPECT_GE(g_arrivals[i] - g_arrivals[i - 1], std::chrono::milliseconds(45)) << i;
    }
}

TEST_F(SmartReport, ParkingEventsComeInOrderWithTheUserDataOfTheirSetter)
{
    int iUser = 0;
    ASSERT_EQ(setProcessWideCallBack(ProcessWideKind::ParkEvent, reinterpret_cast<KvCallback>(&onSmart<ParkEventInfo>),
                                     &iUser),
              0u);
    for (int i = 0; i < 25; ++i) {
        AlarmMsgCallBack_PF_OVRA_V30("127.0.0.2", 0,
                                     post(std::string(kEvent) + "ParkingLotEventInfo",
                                          "{\"ID\":" + std::to_string(i) + ",\"EnterInfo\":{\"EnterTime\":1}}")
                                         .c_str());
    }
    ASSERT_TRUE(m_seen.waitFor(25));
    std::vector<Seen> seen = m_seen.seen();
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(seen[i].form, "Park " + std::to_string(i));
        EXPECT_EQ(seen[i].lpUserID, m_pSecond);
        EXPECT_EQ(seen[i].lpUserData, &iUser);
        EXPECT_EQ(seen[i].text, "list alive");
    }
    EXPECT_TRUE(library_test::eventually([&] { return !MEM_IsTracked(seen[24].pList); }));
}

// The V2 and V30 routes of person, face, vehicle and gate events: each to
// its kind's callback, dropped without one.
TEST_F(SmartReport, RoutedEventsReachTheirKindsCallbacks)
{
    int iFace = 0;
    int iVehicle = 0;
    ASSERT_EQ(setProcessWideCallBack(ProcessWideKind::FaceAlarm,
                                     reinterpret_cast<KvCallback>(&onSized<FaceSnapshotInfo>), &iFace),
              0u);
    ASSERT_EQ(setProcessWideCallBack(ProcessWideKind::VehicleAlarm,
                                     reinterpret_cast<KvCallback>(&onSized<VehicleSnapshotInfo>), &iVehicle),
              0u);
    setBoth(SmartAlarmKind::Person, &onSmart<PersonEventInfo>);
    setBoth(SmartAlarmKind::FG, &onSmart<PersonVerificationInfo>);
    const std::string kVehicle = "{\"VehicleEventInfo\":{\"ID\":4,\"VehicleInfoList\":[{\"RecordID\":1}]}}";
    AlarmMsgCallBack_PF_OVRA_V30("127.0.0.1", 0,
                                 post("/OVRA/V1.0/Face/Snapshot", "{\"RecordID\":3,\"EventType\":1,"
                                                                  "\"CompareInfo\":{}}").c_str());  // 210: still good
    AlarmMsgCallBack_PF_OVRA_V30("127.0.0.1", 0, post("/OVRA/V1.0/Face/Snapshot", "{\"RecordID\":").c_str());
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.1", 0, post(std::string(kEvent) + "VehicleEventInfo", kVehicle).c_str());
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.2", 0,
                                post(std::string(kEvent) + "PersonInfo", "{\"PersonEventInfo\":{\"ID\":5}}").c_str());
    AlarmMsgCallBack_PF_OVRA_V30("127.0.0.1", 0,
                                 post(std::string(kEvent) + "PersonVerification", "{\"Seq\":6}").c_str());
    ASSERT_TRUE(m_seen.waitFor(4));
    std::map<std::string, Seen> byForm;
    for (const Seen &s : m_seen.seen()) {
        byForm[s.form] = s;
    }
    EXPECT_EQ(byForm["Face 3"].lpUserData, &iFace);
    EXPECT_EQ(byForm["Vehicle 4"].lpUserData, &iVehicle);
    EXPECT_EQ(byForm["Vehicle 4"].udwAlarmType, 1020u);
    EXPECT_EQ(byForm["Person 5"].lpUserData, &m_iSecond);
    EXPECT_EQ(byForm["FG 6"].lpUserData, &m_iFirst);
    EXPECT_NE(library_test::logText().find("Parse Face snapshot event msg fail"), std::string::npos);

    // Without the vehicle thread's callback the event is dropped.
    ASSERT_EQ(setProcessWideCallBack(ProcessWideKind::VehicleAlarm, nullptr, nullptr), 0u);
    AlarmMsgCallBack_PF_OVRA_V2("127.0.0.1", 0, post(std::string(kEvent) + "VehicleEventInfo", kVehicle).c_str());
    EXPECT_NE(library_test::logText().find("Vehicle Recognition Alarm, VehicleAlarmCallBack is NULL."),
              std::string::npos);
    EXPECT_EQ(m_seen.count(), 4u);
}

TEST_F(SmartReport, StructuredDataIsDrainedByFourWorkers)
{
    setBoth(SmartAlarmKind::Struct, &onStruct);
    for (int i = 0; i < 10; ++i) {
        AlarmMsgCallBack_PF_OVRA_STRUCT("127.0.0.1", 0, post("/Structure", "{\"Seq\":" + std::to_string(i) + "}").c_str());
    }
    ASSERT_TRUE(m_seen.waitFor(10));
    std::set<std::string> forms;
    for (const Seen &s : m_seen.seen()) {
        forms.insert(s.form);
        EXPECT_EQ(s.lpUserData, &m_iFirst);
    }
    EXPECT_EQ(forms.size(), 10u);
    // Without the workers nothing is queued and nothing leaks.
    ASSERT_EQ(StructAlarmReport::ReleaseInstance(), 1);
    size_t udwLive = MEM_LiveCount();
    AlarmMsgCallBack_PF_OVRA_STRUCT("127.0.0.1", 0,
                                    post("/Structure", "{\"StructureInfo\":{\"ImageNum\":1,\"ImageInfoList\":[" +
                                                           kPicture + "]}}").c_str());
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

// A thread that does not start fails the setter and stores nothing; only
// the FG report thread answers 207.
TEST_F(SmartReport, SettersFailWhenTheirThreadDoesNotStart)
{
    ReportThreadHooks stRefuse;
    stRefuse.pfnStart = [] { return false; };
    setReportThreadHooks(ReportThreadKind::FGAlarmReport, stRefuse);
    setReportThreadHooks(ReportThreadKind::PicAlarmReport, stRefuse);
    setReportThreadHooks(ReportThreadKind::FaceAlarmReport, stRefuse);
    int iUser = 0;
    auto pfn = reinterpret_cast<KvCallback>(&onSmart<PicAlarmInfo>);
    EXPECT_EQ(setSmartAlarmCallBack(*m_pFirst, SmartAlarmKind::FG, pfn, &iUser), 207u);
    EXPECT_EQ(setSmartAlarmCallBack(*m_pFirst, SmartAlarmKind::Pic, pfn, &iUser), static_cast<uint32_t>(-1));
    EXPECT_EQ(setProcessWideCallBack(ProcessWideKind::FaceAlarm, pfn, &iUser), static_cast<uint32_t>(-1));
    EXPECT_EQ(m_pFirst->getAlarmFGCallBack(), nullptr);
    EXPECT_EQ(m_pFirst->getPicAlarmCallBack(), nullptr);
    std::string strLog = library_test::logText();
    EXPECT_NE(strLog.find("FG Alarm report thread not start"), std::string::npos);
    EXPECT_NE(strLog.find("face alarm report thread not start"), std::string::npos);
    // A null callback turns the kind off for the device.
    ASSERT_EQ(setSmartAlarmCallBack(*m_pFirst, SmartAlarmKind::IAC, pfn, &iUser), 0u);
    ASSERT_EQ(setSmartAlarmCallBack(*m_pFirst, SmartAlarmKind::IAC, nullptr, nullptr), 0u);
    AlarmMsgCallBack_PF_OVRA_IAC("127.0.0.1", 0, post("/CyberAttack", "{}").c_str());
    EXPECT_NE(library_test::logText().find("pfAlarmMessCB is null"), std::string::npos);
    EXPECT_EQ(m_seen.count(), 0u);
}

// Records still waiting when their thread is released are not delivered,
// and what they own is freed.
TEST_F(SmartReport, ReleaseFreesWhatWaits)
{
    setBoth(SmartAlarmKind::Pic, &onSmart<PicAlarmInfo>);
    size_t udwLive = MEM_LiveCount();
    setGate(false);
    std::string text = post("/FallOverDetection", "{\"AlarmPicture\":{\"ImageNum\":1,\"ImageList\":[" + kPicture + "]}}");
    for (int i = 0; i < 4; ++i) {
        AlarmMsgCallBack_PF_OVRA_PIC("127.0.0.1", 0, text.c_str());
    }
    ASSERT_TRUE(library_test::eventually([] { return g_iInCallback.load() == 1; }));
    // The release asks the thread to stop while the callback is still in
    // progress (the thread lives until that call returns).
    auto *pThread = PicAlarmReport::GetInstance();
    ASSERT_NE(pThread, nullptr);
    std::thread release([] { EXPECT_EQ(PicAlarmReport::ReleaseInstance(), 1); });
    while (!pThread->StopAsked()) {
        std::this_thread::yield();
    }
    setGate(true);
    release.join();
    EXPECT_EQ(m_seen.count(), 1u);
    EXPECT_LE(MEM_LiveCount(), udwLive);  // the thread itself went too
}

}  // namespace

// ---- the setter exports

// Every setter checks and looks up its handle before it starts anything; a
// thread that does not start fails the setter with 207 and stores nothing.
TEST_F(SmartReport, SetterExportsCheckTheHandleAndStore207WhenAThreadDoesNotStart)
{
    int iUser = 0;
    using Setter = std::function<BOOL(LPVOID, LPVOID)>;
    auto bind = [](auto pfnExport) { return Setter([=](LPVOID lpUserID, LPVOID lpUserData) {
                                         return pfnExport(lpUserID, nullptr, lpUserData);
                                     }); };
    const std::pair<const char *, Setter> kSetters[] = {
        {"FG", bind(KORVAL_SetAlarmFGCallBack)},
        {"person", bind(KORVAL_SetPersonAlarmCallBack)},
        {"struct", bind(KORVAL_SetStructAlarmCallBack)},
        {"picture", bind(KORVAL_SetPicAlarmCallBack)},
        {"smoke", bind(KORVAL_SetSmokeAlarmCallBack)},
        {"temperature", bind(KORVAL_SetTemperatureDetcCallBack)},
        {"fire", bind(KORVAL_SetConflagrationAlarmCallBack)},
        {"fire V30", bind(KORVAL_SetConflagrationAlarmCallBackV30)},
        {"people count", bind(KORVAL_SetPeopleCountAlarmCallBack)},
        {"IAC", bind(KORVAL_SetIACAlarmDataCallBack)},
        {"face", bind(KORVAL_SetFaceAlarmCallBack)},
        {"vehicle", bind(KORVAL_SetVehicleAlarmCallBack)},
        {"parking", bind(KORVAL_SetParkEventCallBack)},
    };
    int iNotADevice = 0;
    for (const auto &setter : kSetters) {
        SCOPED_TRACE(setter.first);
        EXPECT_FALSE(setter.second(nullptr, &iUser));
        EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_INVALID_PARAM));
        EXPECT_FALSE(setter.second(&iNotADevice, &iUser));
        EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_DEVICE_NOT_FOUND));
        s_pSingleObj->setLastError(77);
        EXPECT_TRUE(setter.second(m_pFirst, &iUser));
        EXPECT_EQ(KORVAL_GetLastError(), 77u);  // success leaves it
    }
    // The cyber-attack setter also wants its user data.
    EXPECT_FALSE(KORVAL_SetIACAlarmDataCallBack(m_pFirst, nullptr, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_INVALID_PARAM));
    // The face thread runs although the handle was refused after it started.
    releaseReportThread(ReportThreadKind::FaceAlarmReport);
    EXPECT_FALSE(KORVAL_SetFaceAlarmCallBack(&iNotADevice, nullptr, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_DEVICE_NOT_FOUND));
    EXPECT_TRUE(isReportThreadRunning(ReportThreadKind::FaceAlarmReport));

    ReportThreadHooks stRefuse;
    stRefuse.pfnStart = [] { return false; };
    for (ReportThreadKind enKind : {ReportThreadKind::FGAlarmReport, ReportThreadKind::PersonAlarmReport,
                                    ReportThreadKind::VehicleAlarmReport}) {
        releaseReportThread(enKind);
        setReportThreadHooks(enKind, stRefuse);
    }
    const std::function<BOOL()> kRefused[] = {
        [&] { return KORVAL_SetAlarmFGCallBack(m_pFirst, &onSmart<PersonVerificationInfo>, &iUser); },
        [&] { return KORVAL_SetPersonAlarmCallBack(m_pFirst, &onSmart<PersonEventInfo>, &iUser); },
        [&] { return KORVAL_SetVehicleAlarmCallBack(m_pFirst, &onSized<VehicleSnapshotInfo>, &iUser); },
    };
    for (const auto &set : kRefused) {
        s_pSingleObj->setLastError(77);
        EXPECT_FALSE(set());
        EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_INIT_FAILED));
    }
    EXPECT_EQ(m_pFirst->getAlarmFGCallBack(), nullptr);  // nothing stored
    EXPECT_EQ(m_pFirst->getPersonAlarmCallBack(), nullptr);
    EXPECT_EQ(m_pFirst->getVehicleAlarmCallBack(), nullptr);
}

// With no limit set a queue still stops at its ceiling, with the kind's
// drop line; the records that wait are all delivered.
TEST_F(SmartReport, QueueWithoutALimitStopsAtTheCeiling)
{
    ASSERT_EQ(setSmartAlarmCallBack(*m_pFirst, SmartAlarmKind::FG,
                                    reinterpret_cast<KvCallback>(&onSmart<PersonVerificationInfo>), nullptr),
              0u);
    setGate(false);
    const std::string text = post(std::string(kEvent) + "PersonVerification", "{\"Seq\":1}");
    AlarmMsgCallBack_PF_OVRA_FG("127.0.0.1", 0, text.c_str());  // held in the callback
    ASSERT_TRUE(library_test::eventually([] { return g_iInCallback.load() == 1; }));
    for (uint32_t i = 0; i < kReportQueueCeiling; ++i) {
        AlarmMsgCallBack_PF_OVRA_FG("127.0.0.1", 0, text.c_str());
    }
    const std::string strDrop = "lost AlarmMsgCallBack_PF_OVRA_FG data, num:" + std::to_string(kReportQueueCeiling) +
                                ",dwReportListNum:" + std::to_string(kReportQueueCeiling);
    EXPECT_EQ(library_test::logText().find(strDrop), std::string::npos);
    AlarmMsgCallBack_PF_OVRA_FG("127.0.0.1", 0, text.c_str());
    EXPECT_NE(library_test::logText().find(strDrop), std::string::npos);
    setGate(true);
    ASSERT_TRUE(m_seen.waitFor(kReportQueueCeiling + 1, 60));
    EXPECT_TRUE(library_test::eventually([&] { return m_seen.count() == kReportQueueCeiling + 1; }));
}

// A message that cannot be delivered is logged by its kind, its length and
// its sender, never by what it says.
TEST_F(SmartReport, DroppedMessagesAreLoggedWithoutTheirText)
{
    setBoth(SmartAlarmKind::FG, &onSmart<PersonVerificationInfo>);
    ASSERT_EQ(setSmartAlarmCallBack(*m_pFirst, SmartAlarmKind::Struct, nullptr, nullptr), 0u);
    const std::string kSecret = "Jane Roe 4711";
    const std::string strBroken = post(std::string(kEvent) + "PersonVerification", "{\"Name\":\"" + kSecret + "\"");
    const std::string strStruct = post(std::string(kEvent) + "Structure", "{\"Name\":\"" + kSecret + "\"}");
    AlarmMsgCallBack_PF_OVRA_FG("127.0.0.2", 0, strBroken.c_str());
    AlarmMsgCallBack_PF_OVRA_STRUCT("127.0.0.1", 0, strStruct.c_str());
    std::string strLog = library_test::logText();
    EXPECT_EQ(strLog.find(kSecret), std::string::npos) << strLog;
    EXPECT_NE(strLog.find("Parse FG Alarm data error, msg length : " + std::to_string(strBroken.size()) +
                          ", peer : 127.0.0.2"),
              std::string::npos)
        << strLog;
    EXPECT_NE(strLog.find("Parse Struct Alarm data error, msg length : " + std::to_string(strStruct.size()) +
                          ", peer : 127.0.0.1"),
              std::string::npos)
        << strLog;
    EXPECT_EQ(m_seen.count(), 0u);
}
