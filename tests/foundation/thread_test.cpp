#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "common/bp/jthread.h"
#include "common/bp/xml_text.h"
#include "support/memory_run_out.h"
#include "support/sanitizers.h"

using ns_Velkit::JCondition;
using ns_Velkit::JMutex;
using ns_Velkit::JThread;

namespace {

TEST(JMutexCodes, InitDestroyLock)
{
    JMutex m;
    EXPECT_EQ(m.Lock(), -2);
    EXPECT_EQ(m.Unlock(), -2);
    EXPECT_FALSE(m.TryLock());
    EXPECT_EQ(m.Destroy(), -2);
    EXPECT_EQ(m.Init(), 0);
    EXPECT_EQ(m.Init(), -1);
    EXPECT_EQ(m.Lock(), 0);
    EXPECT_EQ(m.Lock(), 0);  // recursive
    EXPECT_EQ(m.Unlock(), 0);
    EXPECT_EQ(m.Unlock(), 0);
    EXPECT_EQ(m.Destroy(), 0);
}

TEST(JConditionCodes, Init)
{
    JMutex m;
    JCondition c;
    EXPECT_EQ(c.Init(nullptr), -3);
    EXPECT_EQ(c.Init(&m), -3);  // mutex not initialised
    ASSERT_EQ(m.Init(), 0);
    EXPECT_EQ(c.Init(&m), 0);
    EXPECT_EQ(c.Init(&m), -1);
    EXPECT_EQ(c.Destroy(), 0);
}

// Returns a value once released; sleeps on its condition until then.
class ReturningThread : public JThread {
public:
    std::atomic<bool> release{false};
    std::atomic<int> value{0};

protected:
    int32_t Thread() override
    {
        while (!release && IsRunning()) {
            TimedWait(5);
        }
        return value;
    }
};

TEST(JThreadLifecycle, StartTwiceThenRestartAfterReturn)
{
    ReturningThread t;
    t.value = 7;
    ASSERT_EQ(t.Start(), 0);
    EXPECT_TRUE(t.IsRunning());
    EXPECT_EQ(t.Start(), -5);
    EXPECT_EQ(t.GetReturnValue(), 0);  // still running
    t.release = true;
    while (t.IsRunning()) {
        std::this_thread::yield();
    }
    EXPECT_EQ(t.GetReturnValue(), 7);
    t.value = 9;
    ASSERT_EQ(t.Start(), 0);  // an idle object starts again
    EXPECT_EQ(t.Kill(), 0);
    EXPECT_FALSE(t.IsRunning());
}

// Sleeps in 50 ms waits and checks the running flag after each.
class SleepingThread : public JThread {
public:
    std::atomic<bool> ended{false};

protected:
    int32_t Thread() override
    {
        while (IsRunning()) {
            TimedWait(50);
        }
        ended = true;
        return 1;
    }
};

TEST(JThreadLifecycle, KillWakesASleepingThread)
{
    SleepingThread t;
    ASSERT_EQ(t.Start(), 0);
    EXPECT_EQ(t.Kill(), 0);
    EXPECT_TRUE(t.ended);  // ended through the wake-up
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.Kill(), 0);  // idle: nothing to do
}

// Ignores stop requests until the test lets it go.
class StubbornThread : public JThread {
public:
    std::atomic<bool> letGo{false};
    std::atomic<int> runs{0};
    std::atomic<int> finished{0};

protected:
    int32_t Thread() override
    {
        ++runs;
        while (!letGo) {
            ns_Velkit::JThread::TimedWait(1);
        }
        ++finished;
        return 0;
    }
};

// Kill's bound shortened for one test, put back after it.
class KillBound {
public:
    explicit KillBound(uint32_t udwMs) { JThread::setKillBoundForTesting(udwMs); }
    ~KillBound() { JThread::setKillBoundForTesting(0); }
};

TEST(JThreadLifecycle, ThreadIgnoringStopPastTheBoundIsDetachedAndObjectRestarts)
{
    KillBound bound(3 * JThread::kKillGraceMs);
    StubbornThread t;
    ASSERT_EQ(t.Start(), 0);
    while (t.runs == 0) {
        std::this_thread::yield();
    }
    EXPECT_EQ(t.Kill(), 0);  // returns after the bound; the thread is still inside Thread()
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.finished, 0);
    ASSERT_EQ(t.Start(), 0);  // the object is usable again
    while (t.runs < 2) {
        std::this_thread::yield();
    }
    t.letGo = true;
    while (t.finished < 2) {
        std::this_thread::yield();
    }
    EXPECT_EQ(t.Kill(), 0);
}

// Sees its stop request, then goes on working on its own members for three
// graces, as a thread that was not scheduled in time would.
class SlowToEndThread : public JThread {
public:
    std::atomic<int> runs{0};
    std::atomic<int> finished{0};

protected:
    int32_t Thread() override
    {
        ++runs;
        while (IsRunning()) {
            TimedWait(50);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * kKillGraceMs);
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
        }
        ++finished;
        return 0;
    }
};

// A thread that takes longer than the grace to end is still waited for and
// joined, so that its object may be freed as soon as Kill returns (under
// AddressSanitizer a thread left running would write freed memory).
TEST(JThreadLifecycle, ThreadSlowerThanTheGraceIsJoinedBeforeKillReturns)
{
    auto *pThread = new SlowToEndThread();
    ASSERT_EQ(pThread->Start(), 0);
    while (pThread->runs == 0) {
        std::this_thread::yield();
    }
    const uint64_t udwJoinedBefore = ns_Velkit::threadTally().udwJoined;
    EXPECT_EQ(pThread->Kill(), 0);
    EXPECT_EQ(pThread->finished, 1);
    EXPECT_EQ(ns_Velkit::threadTally().udwJoined, udwJoinedBefore + 1);
    delete pThread;
}

// Stops itself from inside its run, as a callback on the thread may.
class SelfKillingThread : public JThread {
public:
    std::atomic<bool> killReturned{false};
    std::atomic<bool> runningAfterKill{true};

protected:
    int32_t Thread() override
    {
        Kill();
        runningAfterKill = IsRunning();
        killReturned = true;
        return 0;
    }
};

TEST(JThreadLifecycle, KillFromTheThreadItselfDoesNotWaitForItself)
{
    // A Kill that waited for its own thread would not return before the
    // test gives up.
    KillBound bound(3600 * 1000);
    auto *pThread = new SelfKillingThread();
    ASSERT_EQ(pThread->Start(), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!pThread->killReturned && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(pThread->killReturned);  // else the object stays: its thread is still in it
    EXPECT_FALSE(pThread->runningAfterKill);
    EXPECT_FALSE(pThread->IsRunning());
    delete pThread;  // the detached run no longer touches it
}

// A thread told to end through a flag of its own: the wait returns once it
// has ended, however long that takes, and the thread is reaped at once.
TEST(JThreadLifecycle, WaitEndedReturnsOnceTheRunHasReturned)
{
    StubbornThread t;
    t.WaitEnded();  // never started: at once
    ASSERT_EQ(t.Start(), 0);
    while (t.runs == 0) {
        std::this_thread::yield();
    }
    std::thread letGo([&] {
        // Longer than the grace of a kill.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * JThread::kKillGraceMs));
        t.letGo = true;
    });
    t.WaitEnded();
    EXPECT_EQ(t.finished, 1);
    EXPECT_FALSE(t.IsRunning());
    t.WaitEnded();  // ended already: at once
    letGo.join();
    EXPECT_EQ(t.Kill(), 0);
}

TEST(BeginThread, RunsEntryWithArgument)
{
    std::atomic<int> seen{0};
    pthread_t handle;
    ASSERT_EQ(ns_Velkit::beginThread(
                  &handle,
                  [](void *arg) -> void * {
                      static_cast<std::atomic<int> *>(arg)->store(5);
                      return nullptr;
                  },
                  &seen),
              0);
    pthread_join(handle, nullptr);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(ns_Velkit::beginThread(nullptr, nullptr, nullptr), -1);
}

// ---- a thread's first parse once memory has run out

// What the started thread and the test share: the thread says it runs, waits
// for the cap, runs memory out and makes its first XML parse, which must
// fail (no tree) and leave the process alive.
struct FirstParse {
    std::mutex lock;
    std::condition_variable changed;
    int iStep = 0;  // 1 running, 2 capped, 3 parsed
    bool bFailed = false;

    void advanceTo(int iNext)
    {
        std::lock_guard<std::mutex> hold(lock);
        iStep = iNext;
        changed.notify_all();
    }
    void waitFor(int iWanted)
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return iStep >= iWanted; });
    }
    void run()
    {
        advanceTo(1);
        waitFor(2);
        {
            korval_test::MemoryRunOut runOut;
            mxml_node_t *pTree = loadXmlText(nullptr, "<a/>");
            bFailed = pTree == nullptr;
            mxmlDelete(pTree);
        }
        advanceTo(3);
    }
    static void *entry(void *pArg)
    {
        static_cast<FirstParse *>(pArg)->run();
        return nullptr;
    }
};

class FirstParseThread : public JThread {
public:
    explicit FirstParseThread(FirstParse &parse) : m_parse(parse) {}

protected:
    int32_t Thread() override
    {
        m_parse.run();
        return 0;
    }

private:
    FirstParse &m_parse;
};

// In a process of its own: 0 when the thread's parse failed and it lived on.
int firstParseAfterRunOut(const std::function<bool(FirstParse &)> &start)
{
    static FirstParse parse;  // outlives the thread: the process ends first
    if (!start(parse)) {
        return 2;
    }
    parse.waitFor(1);
    if (!korval_test::capAddressSpace(16 << 20)) {
        return 3;
    }
    parse.advanceTo(2);
    parse.waitFor(3);
    return parse.bFailed ? 0 : 4;
}

TEST(LibraryThreadStart, EveryWayAThreadStartsItsFirstParseSurvivesMemoryRunOut)
{
    if (korval_test::kAddressSanitizer || korval_test::kThreadSanitizer) {
        GTEST_SKIP() << "an address-space cap leaves the sanitizers no room";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    pthread_t handle;
    const struct {
        const char *pszName;
        std::function<bool(FirstParse &)> start;
    } starts[] = {
        {"JThread", [](FirstParse &parse) { return (new FirstParseThread(parse))->Start() == 0; }},
        {"beginThread",
         [&](FirstParse &parse) { return ns_Velkit::beginThread(&handle, &FirstParse::entry, &parse) == 0; }},
        {"createThread",
         [&](FirstParse &parse) { return ns_Velkit::createThread(&handle, nullptr, &FirstParse::entry, &parse) == 0; }},
        {"LibraryThread",
         [](FirstParse &parse) {
             ns_Velkit::LibraryThread([&parse] { parse.run(); }).detach();
             return true;
         }},
    };
    for (const auto &start : starts) {
        SCOPED_TRACE(start.pszName);
        EXPECT_EXIT(std::_Exit(firstParseAfterRunOut(start.start)), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
