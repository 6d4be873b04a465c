#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/bp/jthread.h"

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
    EXPECT_TRUE(t.ended);  // ended through the wake-up, inside the grace period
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

TEST(JThreadLifecycle, ThreadIgnoringStopIsDetachedAndObjectRestarts)
{
    StubbornThread t;
    ASSERT_EQ(t.Start(), 0);
    while (t.runs == 0) {
        std::this_thread::yield();
    }
    EXPECT_EQ(t.Kill(), 0);  // returns after the grace; the thread is still inside Thread()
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

}  // namespace
