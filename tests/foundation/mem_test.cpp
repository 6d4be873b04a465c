/*
 * Exercises the tracked allocator through its records, its live count and the dump it writes to
 * the log. The dump test sends the log to a temporary directory, allocates two blocks, and reads
 * the records back as text. The tests share the allocator's global state, so each releases what it
 * allocates; a block left behind would upset the dump test, which starts from a live count of
 * zero.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/bp/velkit_def.h"
#include "common/bp/mem_management.h"
#include "support/temp_dir.h"

namespace {

struct Object32 {
    char bytes[32];
};

TEST(TrackedMemory, DumpListsRecordsInAddressOrderAndTheTotal)
{
    korval_test::TempDir dir;
    korval_test::logInto(dir, "mem.log");
    ASSERT_EQ(MEM_LiveCount(), 0u);
    // The directory and the scope are given here so that the dump can be seen to drop them:
    // "dir/a.cpp" becomes "a.cpp", and the qualified name becomes "allocPort".
    Object32 *obj = MEM_New<Object32>("dir/a.cpp", 10, "ns_Velkit::CNetMedia::allocPort");
    uint32_t *arr = MEM_NewArray<uint32_t>(10, "b.cpp", 20, "fill");
    ASSERT_NE(obj, nullptr);
    ASSERT_NE(arr, nullptr);
    MEM_GetUsrMemInfo();

    auto lines = korval_test::readLines(dir.file("mem.log"));
    std::vector<std::string> records;
    std::string total;
    for (const auto &line : lines) {
        size_t at = line.find(") ");
        if (at == std::string::npos) {
            continue;  // the blank line after records whose message ends in a newline
        }
        std::string msg = line.substr(at + 2);
        if (msg.rfind("addr:", 0) == 0) {
            records.push_back(msg);
        } else if (msg.rfind("GlobalMemSize=", 0) == 0) {
            total = msg;
        }
    }
    char first[160], second[160];
    const void *lo = static_cast<const void *>(obj) < static_cast<const void *>(arr) ? static_cast<const void *>(obj)
                                                                                     : static_cast<const void *>(arr);
    // Either block may get the lower address, so this picks which record is expected first.
    bool objFirst = lo == obj;
    snprintf(first, sizeof(first), "addr:%p,File:a.cpp,Line=10,Fun:allocPort,AllocSize:32", static_cast<void *>(obj));
    snprintf(second, sizeof(second), "addr:%p,File:b.cpp,Line=20,Fun:fill,AllocSize:40", static_cast<void *>(arr));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[objFirst ? 0 : 1], first);
    EXPECT_EQ(records[objFirst ? 1 : 0], second);
    // 32 bytes for the object plus 10 * 4 for the array.
    EXPECT_EQ(total, "GlobalMemSize=72");

    MEM_Delete(obj, "a.cpp", 11, "free");
    MEM_DeleteArray(arr, "b.cpp", 21, "free");
    EXPECT_EQ(MEM_LiveCount(), 0u);
    // Done while dir still exists, as it is removed on return.
    LOG_ResetForTesting();
}

TEST(TrackedMemory, RecordFields)
{
    UsrMemInfo info;
    std::string longName(100, 'n');
    MEM_FillUsrMemInfo(nullptr, "C:\\src\\win.cpp", 5, longName.c_str(), 9, &info);
    EXPECT_STREQ(info.file, "win.cpp");
    // 63 characters and the terminator remain of the 100 given.
    EXPECT_EQ(std::string(info.function), std::string(63, 'n'));
    MEM_FillUsrMemInfo(nullptr, "/a/b/c.cpp", 5, "plain", 9, &info);
    EXPECT_STREQ(info.file, "c.cpp");
    EXPECT_STREQ(info.function, "plain");
}

TEST(TrackedMemory, ZeroBytesAndNullReleases)
{
    void *a = MEM_Malloc(0, "m.cpp", 1, "f");
    void *b = MEM_Malloc(0, "m.cpp", 2, "f");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(MEM_IsTracked(a));
    MEM_Free(a, "m.cpp", 3, "f");
    MEM_Free(b, "m.cpp", 3, "f");
    EXPECT_FALSE(MEM_IsTracked(a));
    MEM_Free(nullptr, "m.cpp", 4, "f");
    // The type is spelled out because nullptr gives the template nothing to deduce it from.
    MEM_Delete<Object32>(nullptr, "m.cpp", 4, "f");
    MEM_DeleteArray<uint32_t>(nullptr, "m.cpp", 4, "f");
    unsigned char *zeroed = static_cast<unsigned char *>(MEM_Malloc(64, "m.cpp", 5, "f"));
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(zeroed[i], 0);
    }
    MEM_Free(zeroed, "m.cpp", 6, "f");
}

TEST(TrackedMemory, ArrayWhoseByteCountOverflowsFails)
{
    // 0x10000000 * 32 is 2^33, which is 0 in 32 bits: a wrapped product would pass for a tiny
    // request.
    EXPECT_EQ(MEM_NewArray<Object32>(0x10000000u, "m.cpp", 1, "f"), nullptr);
}

struct Throws {
    Throws() { throw 1; }
};

TEST(TrackedMemory, ThrowingConstructorGivesNull)
{
    // Compared afterwards to show that the block taken before the constructor threw is not left
    // tracked.
    size_t before = MEM_LiveCount();
    EXPECT_EQ(MEM_New<Throws>("m.cpp", 1, "f"), nullptr);
    EXPECT_EQ(MEM_LiveCount(), before);
}

}  // namespace
