// Calls that meet a running callback of the player's: a callback setter
// called while the application holds a lock that a running callback waits
// for. It may not wait for a call that waits for it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "media/live_fixture.h"

namespace media_test {

namespace {

int64_t nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits for done with a generous bound. A call that never returns holds
// threads the clean-up would wait for: the test fails and ends its process.
void awaitOrEnd(const std::function<bool()> &done, const char *pszWhat)
{
    if (!eventually(done, 30)) {
        ADD_FAILURE() << pszWhat << " never returned";
        std::fflush(stdout);
        std::_Exit(1);
    }
}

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

class SetterUnderLock : public LiveViewTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SetterUnderLock, ReturnsWhileTheRunningCallbackWaitsForTheLock)
{
    const SetterCase &c = GetParam();
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    Held held;
    Pair first{&held, 1};
    Pair second{&held, 2};
    PreviewInfo st = preview(1);
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, c.bDecode ? nullptr : lockOnData<1>, &first);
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
    EXPECT_TRUE(KORVAL_Logout(lpUserID));
}

INSTANTIATE_TEST_SUITE_P(Callbacks, SetterUnderLock,
                         ::testing::Values(SetterCase{"DecodeVideoRemoved", true, false},
                                           SetterCase{"PlayDataReplaced", false, true}),
                         [](const ::testing::TestParamInfo<SetterCase> &info) { return info.param.pszName; });

}  // namespace

}  // namespace media_test
