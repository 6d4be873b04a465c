// Exports called from inside a live view's own callbacks, on the player's
// thread that calls them: the stop of the view, the logout of its device and
// the clean-up. Each returns; afterwards the view's handle is gone, setters
// on another thread return, the clean-up ends every thread of the library
// (the one that called back too, once its callback has returned) and frees
// what the library held, and the library initialises again.
//
// One row is a callback kind and the call made inside it. The event
// callbacks (exception, alarms, alarm listen, smart reports) have their
// table in tests/concurrency.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "common/bp/mem_management.h"
#include "media/live_fixture.h"
#include "support/must_return.h"
#include "support/thread_count.h"

namespace media_test {

namespace {

constexpr int kBoundSeconds = korval_test::kMustReturnSeconds;

using korval_test::failHung;
using korval_test::mustReturn;

struct Bench {
    LPVOID lpUserID = nullptr;
    std::atomic<LPVOID> lpPlay{nullptr};
    std::function<BOOL(Bench &)> inside;
    std::atomic<int> calls{0};
    std::atomic<bool> returned{false};
    std::atomic<BOOL> result{FALSE};
};

Bench *g_pBench = nullptr;

// The first call once the view's handle is known makes the row's call; the
// others are only counted.
void calledBack(LPVOID lpPlayHandle)
{
    Bench &bench = *g_pBench;
    if (lpPlayHandle != bench.lpPlay.load() || bench.calls++ != 0) {
        return;
    }
    bench.result = bench.inside(bench);
    bench.returned = true;
}

void KORVAL_STDCALL onData(LPVOID lpPlayHandle, UINT32, const UCHAR *, UINT32, LPVOID)
{
    calledBack(lpPlayHandle);
}
void KORVAL_STDCALL onPicture(LPVOID lpPlayHandle, DecodeVideoData *, LPVOID)
{
    calledBack(lpPlayHandle);
}
void KORVAL_STDCALL onParsed(LPVOID lpPlayHandle, ParseVideoData *, LPVOID)
{
    calledBack(lpPlayHandle);
}
void KORVAL_STDCALL onOtherException(LPVOID, UINT32, UINT32, LPVOID, LPVOID) {}

// How a callback kind of the view is installed once the view runs.
struct Kind {
    const char *pszName;
    std::function<BOOL(LPVOID)> install;
};

const Kind kPlayData = {"PlayData", [](LPVOID h) { return KORVAL_SetPlayDataCallBack(h, onData, 1, nullptr); }};
const Kind kParse = {"Parse", [](LPVOID h) { return KORVAL_SetPlayParseCB(h, onParsed, 1, nullptr); }};
const Kind kDecode = {"Decode", [](LPVOID h) { return KORVAL_SetPlayDecodeVideoCB(h, onPicture, 1, nullptr); }};

struct Inside {
    const char *pszName;
    std::function<BOOL(Bench &)> call;
    bool bCleanup;  // the call cleans the library up: nothing is left to look up
};

const Inside kStop = {"StopRealPlay", [](Bench &b) { return KORVAL_StopRealPlay(b.lpPlay.load()); }, false};
const Inside kLogout = {"Logout", [](Bench &b) { return KORVAL_Logout(b.lpUserID); }, false};
const Inside kCleanup = {"Cleanup", [](Bench &) { return KORVAL_Cleanup(); }, true};

struct Row {
    const Kind *pKind;
    const Inside *pInside;
};

void PrintTo(const Row &row, std::ostream *pOut)
{
    *pOut << row.pKind->pszName << "_" << row.pInside->pszName;
}

class CallsInsideMediaCallbacks : public LiveViewTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        m_udwThreads = korval_test::liveThreads();
        m_udwMemory = MEM_LiveCount();
        LiveViewTest::SetUp();
        g_pBench = &m_bench;
    }
    void TearDown() override
    {
        LiveViewTest::TearDown();
        g_pBench = nullptr;
    }

    Bench m_bench;
    uint64_t m_udwThreads = 0;
    size_t m_udwMemory = 0;
};

}  // namespace

TEST_P(CallsInsideMediaCallbacks, TheCallReturnsAndTheLibraryCarriesOn)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    const Row &row = GetParam();
    m_bench.inside = row.pInside->call;
    m_bench.lpUserID = login();
    ASSERT_NE(m_bench.lpUserID, nullptr) << KORVAL_GetLastError();
    PreviewInfo st = preview(1);
    LPVOID lpPlay = KORVAL_RealPlay(m_bench.lpUserID, &st, nullptr, nullptr);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    m_bench.lpPlay = lpPlay;
    ASSERT_TRUE(row.pKind->install(lpPlay)) << KORVAL_GetLastError();

    ASSERT_TRUE(eventually([&] { return m_bench.calls.load() > 0; }, kBoundSeconds)) << "the callback never came";
    if (!eventually([&] { return m_bench.returned.load(); }, kBoundSeconds)) {
        failHung(std::string("the call inside the callback (") + row.pInside->pszName + ")");
    }
    EXPECT_TRUE(m_bench.result.load());
    if (!row.pInside->bCleanup) {
        // The view is gone, and a callback already under way was the last.
        EXPECT_FALSE(KORVAL_StopRealPlay(lpPlay));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
        EXPECT_EQ(liveSessions(), 0u);
        mustReturn("a setter on another thread", [] { (void)KORVAL_SetExceptionCallBack(onOtherException, nullptr); });
    }
    // The clean-up ends every thread, the player's that called back too, and
    // frees what the library held; the library comes up again.
    mustReturn("KORVAL_Cleanup", [] { KORVAL_Cleanup(); });
    EXPECT_TRUE(eventually([&] { return korval_test::liveThreads() == m_udwThreads; }))
        << korval_test::liveThreads() << " threads, " << m_udwThreads << " before";
    EXPECT_TRUE(eventually([&] { return MEM_LiveCount() == m_udwMemory; }))
        << MEM_LiveCount() << " tracked blocks, " << m_udwMemory << " before";
    ASSERT_EQ(KORVAL_Init(), TRUE);
    EXPECT_TRUE(KORVAL_SetExceptionCallBack(onOtherException, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Rows, CallsInsideMediaCallbacks,
                         ::testing::Values(Row{&kPlayData, &kStop}, Row{&kPlayData, &kLogout},
                                           Row{&kPlayData, &kCleanup}, Row{&kParse, &kStop},
                                           Row{&kParse, &kCleanup}, Row{&kDecode, &kStop},
                                           Row{&kDecode, &kLogout}, Row{&kDecode, &kCleanup}),
                         [](const ::testing::TestParamInfo<Row> &info) {
                             return std::string(info.param.pKind->pszName) + "_" + info.param.pInside->pszName;
                         });

}  // namespace media_test
