// The smart report threads under load: the four structured-data workers
// share one queue while several receivers push, a release races the pushes,
// and a process-wide callback changes while its records are delivered.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "src/core/sigleObject.h"
#include "src/event/alarm_dispatch.h"
#include "src/event/eventServer_OVRA.h"
#include "src/event/smartAlarmThread.h"
#include "src/event/smart_bridges.h"
#include "support/library_fixture.h"

using namespace ns_Velkit;

namespace {

std::mutex g_seenMutex;
std::multiset<uint32_t> g_seen;
std::atomic<uint32_t> g_udwDelivered{0};
std::atomic<uint32_t> g_udwMismatched{0};
// Only the addresses of these two matter: they tell the callbacks which registration the user data
// came from.
int g_iUserA = 0;
int g_iUserB = 0;

void KORVAL_STDCALL onStruct(LPVOID, StructAlarmInfo *pst, StructDataInfo *, LPVOID)
{
    {
        std::lock_guard<std::mutex> lock(g_seenMutex);
        g_seen.insert(pst->udwSeq);
    }
    // Counted after the insert, so a test that sees the count reach 400 finds those 400 entries in
    // g_seen.
    ++g_udwDelivered;
}

// Each callback must come with its own user data.
void KORVAL_STDCALL onFaceA(LPVOID, FaceSnapshotInfo *, LPVOID, UINT32, LPVOID lpUserData)
{
    g_udwMismatched += lpUserData == &g_iUserA ? 0 : 1;
    ++g_udwDelivered;
}

void KORVAL_STDCALL onFaceB(LPVOID, FaceSnapshotInfo *, LPVOID, UINT32, LPVOID lpUserData)
{
    g_udwMismatched += lpUserData == &g_iUserB ? 0 : 1;
    ++g_udwDelivered;
}

// A device that keeps the struct callback itself. The user data passed to the setter is dropped,
// which does no harm here because onStruct ignores its own.
class StructDevice : public CVudAdaice {
public:
    KV_DEVICE_SESSION_OPS(m_session)
    void setStructAlarmCallBack(KvCallback pfn, void *) override { m_pfn = pfn; }
    KvCallback getStructAlarmCallBack() override { return m_pfn.load(); }
    CDeviceSession m_session;

private:
    // Atomic because the test thread may set it while delivery reads it from another thread.
    std::atomic<KvCallback> m_pfn{nullptr};
};

// Builds a whole HTTP request; the blank line ends the headers and the JSON body follows. The
// number given as Seq is what onStruct expects to get back in udwSeq.
std::string structText(uint32_t udwSeq)
{
    return "POST /OVRA/V1.0/System/Event/Notification/Structure HTTP/1.1\r\n\r\n{\"Seq\":" + std::to_string(udwSeq) +
           ",\"StructureInfo\":{\"ObjInfo\":{\"VehicleNum\":1,\"VehicleInfoList\":[{\"RuleInfo\":{}}]}}}";
}

// Initialises the library before s_pSingleObj is used, and clears the process-wide counters so
// that one test's deliveries do not count in the next.
class SmartReportConcurrency : public library_test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_EQ(KORVAL_Init(), TRUE);
        g_udwDelivered = 0;
        g_udwMismatched = 0;
        g_seen.clear();
        m_pDevice = KV_NEW(StructDevice);
        DevLoginInfo stLoginInfo;
        stLoginInfo.m_strDevIP = "127.0.0.1";
        m_pDevice->setLoginInfo(stLoginInfo);
        s_pSingleObj->addDevice(m_pDevice);
    }
    StructDevice *m_pDevice = nullptr;
};

}  // namespace

TEST_F(SmartReportConcurrency, StructuredDataFromManyReceiversIsDeliveredOnceEach)
{
    ASSERT_EQ(setSmartAlarmCallBack(*m_pDevice, SmartAlarmKind::Struct, reinterpret_cast<KvCallback>(onStruct),
                                    nullptr),
              0u);
    constexpr uint32_t kReceivers = 4;
    constexpr uint32_t kEach = 100;
    std::vector<std::thread> receivers;
    for (uint32_t t = 0; t < kReceivers; ++t) {
        receivers.emplace_back([t] {
            for (uint32_t i = 0; i < kEach; ++i) {
                // Each receiver has its own range of numbers: receiver 2 at i = 5 sends 205.
                // Together they cover 0 to 399 without repeats.
                AlarmMsgCallBack_PF_OVRA_STRUCT("127.0.0.1", 0, structText(t * kEach + i).c_str());
            }
        });
    }
    for (std::thread &receiver : receivers) {
        receiver.join();
    }
    ASSERT_TRUE(library_test::eventually([] { return g_udwDelivered.load() >= kReceivers * kEach; }));
    std::lock_guard<std::mutex> lock(g_seenMutex);
    EXPECT_EQ(g_seen.size(), kReceivers * kEach);
    // The size above counts deliveries, this one distinct numbers. If 7 came twice and 8 never,
    // the multiset would still hold 400 entries but the set only 399.
    EXPECT_EQ(std::set<uint32_t>(g_seen.begin(), g_seen.end()).size(), kReceivers * kEach);
}

TEST_F(SmartReportConcurrency, ReleaseWhilePushesArrive)
{
    ASSERT_EQ(setSmartAlarmCallBack(*m_pDevice, SmartAlarmKind::Struct, reinterpret_cast<KvCallback>(onStruct),
                                    nullptr),
              0u);
    std::atomic<bool> stop{false};
    std::vector<std::thread> receivers;
    for (int t = 0; t < 3; ++t) {
        receivers.emplace_back([&] {
            // The receivers repeat each other's numbers, since this test looks at the delivery
            // count and not at g_seen.
            for (uint32_t i = 0; !stop; ++i) {
                AlarmMsgCallBack_PF_OVRA_STRUCT("127.0.0.1", 0, structText(i).c_str());
            }
        });
    }
    // Waiting for more than 50 deliveries makes sure the release meets running workers and not an
    // idle queue.
    ASSERT_TRUE(library_test::eventually([] { return g_udwDelivered.load() > 50; }));
    EXPECT_EQ(StructAlarmReport::ReleaseInstance(), 1);
    uint32_t udwAtRelease = g_udwDelivered.load();
    // The receivers keep pushing during this pause, as stop is set only afterwards, so a worker
    // that outlived the release would have records to deliver and move the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(g_udwDelivered.load(), udwAtRelease);  // nothing after the release
    stop = true;
    for (std::thread &receiver : receivers) {
        receiver.join();
    }
}

TEST_F(SmartReportConcurrency, AProcessWideCallbackChangesWhileItsRecordsAreDelivered)
{
    // Installed before the setter thread starts, so even the first record finds a callback.
    ASSERT_EQ(setProcessWideCallBack(ProcessWideKind::FaceAlarm, reinterpret_cast<KvCallback>(onFaceA), &g_iUserA),
              0u);
    std::atomic<bool> stop{false};
    std::thread setter([&] {
        // Function and user data change together: even rounds install onFaceA with g_iUserA, odd
        // rounds onFaceB with g_iUserB.
        for (int i = 0; !stop; ++i) {
            bool bA = i % 2 == 0;
            (void)setProcessWideCallBack(ProcessWideKind::FaceAlarm,
                                         reinterpret_cast<KvCallback>(bA ? onFaceA : onFaceB),
                                         bA ? &g_iUserA : &g_iUserB);
        }
    });
    const std::string text = "POST /OVRA/V1.0/Face/Snapshot HTTP/1.1\r\n\r\n{\"RecordID\":1,\"EventType\":3}";
    for (int i = 0; i < 60; ++i) {
        HandleFaceAlarmEvent(m_pDevice, text.c_str());
    }
    // The setter is stopped only after this wait, so the callback goes on changing until all 60
    // records have been delivered.
    ASSERT_TRUE(library_test::eventually([] { return g_udwDelivered.load() >= 60; }));
    stop = true;
    setter.join();
    // If a delivery took the function from one registration and the user data from the next,
    // onFaceA would see the address of g_iUserB and this count would rise.
    EXPECT_EQ(g_udwMismatched.load(), 0u);
}
