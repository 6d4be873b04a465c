#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/bp/velkit_def.h"

using ns_Velkit::CRefObject;
using ns_Velkit::RWLock;

namespace {

TEST(RWLockSemantics, ReadLockReleasedFromAnotherThread)
{
    RWLock lock;
    ASSERT_TRUE(lock.ReadLock());
    std::thread other([&] { EXPECT_TRUE(lock.ReadUnlock()); });
    other.join();
    lock.WriteLock();  // would block forever if the release had not counted
    EXPECT_TRUE(lock.WriteUnlock());
}

TEST(RWLockSemantics, WriterWaitsForAllReadersInEitherOrder)
{
    RWLock lock;
    ASSERT_TRUE(lock.ReadLock());
    ASSERT_TRUE(lock.ReadLock());  // second reader enters at once
    std::atomic<bool> writerIn{false};
    std::thread writer([&] {
        lock.WriteLock();
        writerIn = true;
        lock.WriteUnlock();
    });
    std::thread firstOut([&] { lock.ReadUnlock(); });
    firstOut.join();
    EXPECT_FALSE(writerIn);  // one reader is still inside
    lock.ReadUnlock();
    writer.join();
    EXPECT_TRUE(writerIn);
}

TEST(RWLockSemantics, ReadersWaitForTheWriter)
{
    RWLock lock;
    lock.WriteLock();
    std::atomic<int> readersIn{0};
    std::thread r1([&] {
        lock.ReadLock();
        ++readersIn;
        lock.ReadUnlock();
    });
    std::thread r2([&] {
        lock.ReadLock();
        ++readersIn;
        lock.ReadUnlock();
    });
    EXPECT_EQ(readersIn, 0);
    EXPECT_TRUE(lock.WriteUnlock());
    r1.join();
    r2.join();
    EXPECT_EQ(readersIn, 2);
    EXPECT_FALSE(lock.WriteUnlock());  // not taken
    EXPECT_FALSE(lock.ReadUnlock());   // no reader inside
}

class Counted : public CRefObject {
public:
    explicit Counted(std::atomic<int> *deleted) : m_deleted(deleted) {}
    ~Counted() override { ++*m_deleted; }

private:
    std::atomic<int> *m_deleted;
};

TEST(RefObject, LastReleaseDeletesAndDropsTheRecord)
{
    std::atomic<int> deleted{0};
    Counted *obj = KV_NEW(Counted, &deleted);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(MEM_IsTracked(obj));
    EXPECT_EQ(obj->RefCountForTesting(), 1);
    obj->AddRef();
    obj->ReleaseRef();
    EXPECT_EQ(deleted, 0);
    const void *addr = obj;
    obj->ReleaseRef();
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(MEM_IsTracked(addr));
}

}  // namespace
