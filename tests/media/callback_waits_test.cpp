// Calls from inside the player's callbacks that meet another callback: two
// live views whose callbacks stop each other, and a callback setter called
// while the application holds a lock that a running callback waits for.
// Neither may wait for a call that waits for it.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "media/live_fixture.h"
#include "support/must_return.h"

namespace media_test {

namespace {

int64_t nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits for done with a generous bound; a call that never returns fails the
// test and ends its process.
void awaitOrEnd(const std::function<bool()> &done, const char *pszWhat)
{
    if (!eventually(done, korval_test::kMustReturnSeconds)) {
        korval_test::failHung(pszWhat);
    }
}

// A live-view suite's login, made before each test.
class LoggedIn : public LiveViewTest {
protected:
    void SetUp() override
    {
        LiveViewTest::SetUp();
        if (!rtspOrSkip()) {
            GTEST_SKIP() << s_pRtsp->skipReason();
        }
        m_lpUserID = login();
        ASSERT_NE(m_lpUserID, nullptr) << KORVAL_GetLastError();
    }

    LPVOID m_lpUserID = nullptr;
};

// ---------------------------------------------------------------- stopping each other

struct Mutual {
    std::atomic<LPVOID> alpPlay[2] = {};
    std::atomic<bool> bArmed{false};
    std::atomic<bool> abClaimed[2] = {};
    std::atomic<int> iEntered{0};
    std::atomic<int64_t> llBothInUs{0};
    std::atomic<bool> abReturned[2] = {};
    std::atomic<int> aiResult[2] = {};
    std::atomic<int64_t> allReturnUs[2] = {};
};

struct Side {
    Mutual *pMutual;
    int iSide;
};

// The first call of each side, once armed, waits until the other side's
// callback runs too, then stops the other side's view.
void stopTheOther(LPVOID lpUserData)
{
    const Side &side = *static_cast<Side *>(lpUserData);
    Mutual &m = *side.pMutual;
    if (!m.bArmed.load() || m.abClaimed[side.iSide].exchange(true)) {
        return;
    }
    if (++m.iEntered == 2) {
        m.llBothInUs = nowUs();
    }
    if (!eventually([&] { return m.iEntered.load() == 2; }, 30)) {
        return;
    }
    const BOOL bStopped = KORVAL_StopRealPlay(m.alpPlay[1 - side.iSide].load());
    m.aiResult[side.iSide] = bStopped;
    m.allReturnUs[side.iSide] = nowUs();
    m.abReturned[side.iSide] = true;
}

void KORVAL_STDCALL stopOnDecode(LPVOID, DecodeVideoData *, LPVOID lpUserData)
{
    stopTheOther(lpUserData);
}

void KORVAL_STDCALL stopOnData(LPVOID, UINT32, const UCHAR *, UINT32, LPVOID lpUserData)
{
    stopTheOther(lpUserData);
}

struct Kind {
    const char *pszName;
    bool bDecode;  // the decode-video callback, else the play-data callback
};

class MutualStop : public LoggedIn, public ::testing::WithParamInterface<Kind> {};

TEST_P(MutualStop, BothStopsReturnAndBothViewsEnd)
{
    const Kind &kind = GetParam();
    const size_t threads = taskCount();

    Mutual m;
    Side sides[2] = {{&m, 0}, {&m, 1}};
    for (int i = 0; i < 2; ++i) {
        PreviewInfo st = preview(1);
        LPVOID lpPlay = KORVAL_RealPlay(m_lpUserID, &st, kind.bDecode ? nullptr : stopOnData, &sides[i]);
        ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
        m.alpPlay[i] = lpPlay;
        if (kind.bDecode) {
            ASSERT_TRUE(KORVAL_SetPlayDecodeVideoCB(lpPlay, stopOnDecode, 1, &sides[i]));
        }
    }
    m.bArmed = true;

    awaitOrEnd([&] { return m.abReturned[0].load() && m.abReturned[1].load(); },
               "a stop of the other view from inside a callback");
    EXPECT_EQ(m.aiResult[0].load(), TRUE);
    EXPECT_EQ(m.aiResult[1].load(), TRUE);
    std::printf("stops returned %.1f ms and %.1f ms after both callbacks ran\n",
                static_cast<double>(m.allReturnUs[0].load() - m.llBothInUs.load()) / 1000.0,
                static_cast<double>(m.allReturnUs[1].load() - m.llBothInUs.load()) / 1000.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(KORVAL_StopRealPlay(m.alpPlay[i].load()));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    }
    EXPECT_EQ(liveSessions(), 0u);
    // Both views' threads end once their callbacks have returned.
    EXPECT_TRUE(eventually([&] { return taskCount() <= threads; })) << taskCount() << " threads, " << threads;
    EXPECT_TRUE(KORVAL_Logout(m_lpUserID));
}

INSTANTIATE_TEST_SUITE_P(Callbacks, MutualStop,
                         ::testing::Values(Kind{"DecodeVideo", true}, Kind{"PlayData", false}),
                         [](const ::testing::TestParamInfo<Kind> &info) { return info.param.pszName; });

// ---------------------------------------------------------------- a setter under the application's lock

struct Held {
    std::mutex lock;  // the application's own
    std::atomic<uint32_t> udwArrived{0};
    std::atomic<uint32_t> udwWrongUser{0};
};

// The user data of one pair: its tag says which function it belongs to.
struct Pair {
    Held *pHeld;
    int iTag;
    std::atomic<uint32_t> udwCalls{0};
};

template <int Tag>
void takeTheLock(LPVOID lpUserData)
{
    Pair &pair = *static_cast<Pair *>(lpUserData);
    if (pair.iTag != Tag) {
        ++pair.pHeld->udwWrongUser;  // a function with another pair's user data
    }
    ++pair.pHeld->udwArrived;
    std::lock_guard<std::mutex> lock(pair.pHeld->lock);
    ++pair.udwCalls;
}

template <int Tag>
void KORVAL_STDCALL lockOnDecode(LPVOID, DecodeVideoData *, LPVOID lpUserData)
{
    takeTheLock<Tag>(lpUserData);
}

template <int Tag>
void KORVAL_STDCALL lockOnData(LPVOID, UINT32, const UCHAR *, UINT32, LPVOID lpUserData)
{
    takeTheLock<Tag>(lpUserData);
}

struct SetterCase {
    const char *pszName;
    bool bDecode;   // the decode-video callback, else the play-data callback
    bool bReplace;  // replaced by the other pair, else removed
};

class SetterUnderLock : public LoggedIn, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SetterUnderLock, ReturnsWhileTheRunningCallbackWaitsForTheLock)
{
    const SetterCase &c = GetParam();
    Held held;
    Pair first{&held, 1};
    Pair second{&held, 2};
    PreviewInfo st = preview(1);
    LPVOID lpPlay = KORVAL_RealPlay(m_lpUserID, &st, c.bDecode ? nullptr : lockOnData<1>, &first);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    if (c.bDecode) {
        ASSERT_TRUE(KORVAL_SetPlayDecodeVideoCB(lpPlay, lockOnDecode<1>, 1, &first));
    }
    ASSERT_TRUE(eventually([&] { return first.udwCalls.load() >= 3; }));

    // The application takes its lock, a callback comes and waits for it, and
    // the application, still holding it, replaces or removes the callback.
    std::atomic<bool> bReturned{false};
    std::atomic<int> iResult{-1};
    std::atomic<uint32_t> udwFirstAtReturn{0};
    std::atomic<int64_t> llCalledUs{0};
    std::atomic<int64_t> llReturnedUs{0};
    std::thread application([&] {
        std::lock_guard<std::mutex> lock(held.lock);
        const uint32_t udwArrived = held.udwArrived.load();
        if (!eventually([&] { return held.udwArrived.load() > udwArrived; })) {
            return;
        }
        Pair *pUser = c.bReplace ? &second : nullptr;
        llCalledUs = nowUs();
        if (c.bDecode) {
            iResult = KORVAL_SetPlayDecodeVideoCB(lpPlay, c.bReplace ? lockOnDecode<2> : nullptr, 1, pUser);
        } else {
            iResult = KORVAL_SetPlayDataCallBack(lpPlay, c.bReplace ? lockOnData<2> : nullptr, 1, pUser);
        }
        udwFirstAtReturn = first.udwCalls.load();
        llReturnedUs = nowUs();
        bReturned = true;
    });
    awaitOrEnd([&] { return bReturned.load(); }, "the setter");
    application.join();
    EXPECT_EQ(iResult.load(), TRUE);
    std::printf("the setter returned after %.1f ms\n",
                static_cast<double>(llReturnedUs.load() - llCalledUs.load()) / 1000.0);

    // The call that was under way ends with its own pair; then only the new
    // pair is called, or none.
    EXPECT_TRUE(eventually([&] { return first.udwCalls.load() > udwFirstAtReturn.load(); }));
    if (c.bReplace) {
        EXPECT_TRUE(eventually([&] { return second.udwCalls.load() >= 3; }));
    }
    EXPECT_TRUE(settles([&] { return first.udwCalls.load(); }));
    EXPECT_EQ(first.udwCalls.load(), udwFirstAtReturn.load() + 1);
    EXPECT_EQ(held.udwWrongUser.load(), 0u);
    if (!c.bReplace) {
        EXPECT_EQ(second.udwCalls.load(), 0u);
    }
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
    EXPECT_TRUE(KORVAL_Logout(m_lpUserID));
}

INSTANTIATE_TEST_SUITE_P(Callbacks, SetterUnderLock,
                         ::testing::Values(SetterCase{"DecodeVideoRemoved", true, false},
                                           SetterCase{"PlayDataReplaced", false, true}),
                         [](const ::testing::TestParamInfo<SetterCase> &info) { return info.param.pszName; });

}  // namespace

}  // namespace media_test
