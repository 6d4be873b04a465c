#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/bp/log_limit.h"
#include "common/bp/log_writer.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

using korval_test::fileExists;
using korval_test::readLines;
using korval_test::TempDir;

namespace {

class LogWriter : public ::testing::Test {
protected:
    void SetUp() override { korval_test::logInto(dir, "test.log"); }
    void TearDown() override { LOG_ResetForTesting(); }
    std::vector<std::string> lines() { return readLines(dir.file("test.log")); }
    TempDir dir;
};

TEST_F(LogWriter, RecordHasTheFixedFormat)
{
    LOG_Write(LOG_LEVEL_ERR, "source.cpp", 42, "doWork", "value %d", 7);
    auto all = lines();
    ASSERT_EQ(all.size(), 1u);
    std::regex format(R"(^\[\d\d-\d\d \d\d:\d\d:\d\d\.\d\d\d\] \[thr:\d+\]\[ERR\]\[source\.cpp:42\]\(doWork\) value 7$)");
    EXPECT_TRUE(std::regex_match(all[0], format)) << all[0];
}

struct LevelCase {
    uint8_t flag;
    int32_t level;
    std::vector<int32_t> written;  // record levels that reach the file
};

TEST_F(LogWriter, LevelAndSwitchDecideWhatIsWritten)
{
    const LevelCase cases[] = {
        {1, 3, {1, 2, 3}},
        {1, 4, {1, 2, 3, 4}},
        {1, 1, {1}},
        {1, 0, {}},
        {0, 4, {}},
        {2, 4, {}},
    };
    for (const LevelCase &c : cases) {
        TempDir caseDir;
        korval_test::logInto(caseDir, "levels.log");
        LOG_SetWriteFlag(c.flag);
        LOG_SetLevel(c.level);
        for (int32_t level = 1; level <= 4; ++level) {
            LOG_Write(level, "f.cpp", level, "fn", "level %d", level);
        }
        auto got = readLines(caseDir.file("levels.log"));
        ASSERT_EQ(got.size(), c.written.size()) << "flag " << int(c.flag) << " level " << c.level;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NE(got[i].find("level " + std::to_string(c.written[i])), std::string::npos);
        }
    }
}

TEST_F(LogWriter, LongMessageIsCutAt511Characters)
{
    std::string longText(600, 'x');
    LOG_Write(LOG_LEVEL_ERR, "f.cpp", 1, "fn", "%s", longText.c_str());
    auto all = lines();
    ASSERT_EQ(all.size(), 1u);
    size_t start = all[0].find(") ") + 2;
    EXPECT_EQ(all[0].substr(start), std::string(511, 'x'));
}

// Every line of the log is a record of the writer's own: line breaks and the
// other control characters of a message are written as escapes, whatever
// gave the text (those that end it end the record); other bytes go as they
// are.
TEST_F(LogWriter, ControlCharactersOfAMessageAreEscapedOnItsLine)
{
    struct Case {
        std::string message;
        std::string written;
    };
    const Case cases[] = {
        {"no json here\n[01-01 00:00:00.000] [thr:1][INF][a.cpp:1](f) forged", "no json here\\n[01-01 00:00:00.000] [thr:1][INF][a.cpp:1](f) forged"},
        {"crlf\r\nend\r\n", "crlf\\r\\nend"},
        {"tab\there", "tab\\there"},
        {"esc\x1b[2J bell\x07 del\x7f soh\x01", "esc\\x1b[2J bell\\x07 del\\x7f soh\\x01"},
        {"bytes \xA3\xBA \xC3\xA9 and a back\\slash stay", "bytes \xA3\xBA \xC3\xA9 and a back\\slash stay"},
    };
    for (const Case &c : cases) {
        LOG_Write(LOG_LEVEL_ERR, "f.cpp", 1, "fn", "%s", c.message.c_str());
    }
    auto all = lines();
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].substr(all[i].find("(fn) ") + 5), cases[i].written);
    }

    // A message of line breaks fills the record with whole escapes up to its cut.
    LOG_Write(LOG_LEVEL_ERR, "f.cpp", 1, "fn", "%s", (std::string(510, '\n') + "x").c_str());
    all = lines();
    ASSERT_EQ(all.size(), std::size(cases) + 1);
    const std::string tail = all.back().substr(all.back().find("(fn) ") + 5);
    EXPECT_GT(all.back().size(), static_cast<size_t>(kLogRecordMax) - 3);
    EXPECT_EQ(tail.size() % 2, 0u);
    EXPECT_EQ(tail.find_first_not_of("\\n"), std::string::npos);
}

TEST_F(LogWriter, LevelNames)
{
    EXPECT_STREQ(LOG_GetLevelName(1), "ERR");
    EXPECT_STREQ(LOG_GetLevelName(2), "WAR");
    EXPECT_STREQ(LOG_GetLevelName(3), "INF");
    EXPECT_STREQ(LOG_GetLevelName(4), "DBG");
    EXPECT_STREQ(LOG_GetLevelName(9), "INF");  // falls back to the current level's tag
    LOG_SetLevel(7);
    EXPECT_EQ(LOG_GetLevelName(9), nullptr);
}

struct RotationCase {
    int32_t maxFiles;
    const char *fileName;
    int rotations;
    std::vector<std::string> expected;  // numbered files that must exist
};

TEST_F(LogWriter, RotationFillsNumberedFilesThenCycles)
{
    const RotationCase cases[] = {
        {10, "r.log", 3, {"r0.log", "r1.log", "r2.log"}},
        {10, "r.log", 12, {"r0.log", "r5.log", "r9.log"}},
        {100, "r.log", 2, {"r00.log", "r01.log"}},
        {1, "r.log", 3, {"r0.log"}},
        {0, "r.log", 2, {"r0.log"}},
        {10, "plain", 2, {"plain0", "plain1"}},
    };
    for (const RotationCase &c : cases) {
        TempDir caseDir;
        LOG_ResetForTesting();
        LOG_SetFileName(c.fileName);
        LOG_SetMaxFileSize(100);
        LOG_SetMaxFileNum(c.maxFiles);
        ASSERT_EQ(LOG_SetPath(caseDir.path().c_str()), 0);
        // Each record is well over 100 bytes, so every record after the first rotates.
        for (int i = 0; i <= c.rotations; ++i) {
            LOG_Write(LOG_LEVEL_ERR, "f.cpp", i, "fn", "record %03d %s", i, std::string(80, 'r').c_str());
        }
        for (const std::string &name : c.expected) {
            EXPECT_TRUE(fileExists(caseDir.file(name))) << c.maxFiles << " files: " << name;
        }
        auto current = readLines(caseDir.file(c.fileName));
        ASSERT_EQ(current.size(), 1u) << c.maxFiles << " files";
        EXPECT_NE(current[0].find("record " + std::string(3 - std::to_string(c.rotations).size(), '0') +
                                  std::to_string(c.rotations)),
                  std::string::npos);
    }
}

TEST_F(LogWriter, OverwritesFromIndexZeroWhenAllNumberedFilesExist)
{
    LOG_ResetForTesting();
    LOG_SetFileName("c.log");
    LOG_SetMaxFileSize(100);
    LOG_SetMaxFileNum(2);
    ASSERT_EQ(LOG_SetPath(dir.path().c_str()), 0);
    for (int i = 0; i < 4; ++i) {
        LOG_Write(LOG_LEVEL_ERR, "f.cpp", i, "fn", "record %d %s", i, std::string(100, 'c').c_str());
    }
    // Rotations: record 0 -> c0, 1 -> c1, then record 2 overwrites c0.
    EXPECT_NE(korval_test::readFile(dir.file("c0.log")).find("record 2"), std::string::npos);
    EXPECT_NE(korval_test::readFile(dir.file("c1.log")).find("record 1"), std::string::npos);
}

TEST_F(LogWriter, RotatesOnlyOncePastTheLimit)
{
    LOG_ResetForTesting();
    LOG_SetFileName("s.log");
    ASSERT_EQ(LOG_SetPath(dir.path().c_str()), 0);
    LOG_Write(LOG_LEVEL_ERR, "f.cpp", 1, "fn", "first");
    long size = korval_test::fileSize(dir.file("s.log"));
    LOG_SetMaxFileSize(static_cast<int32_t>(size));  // exactly at the limit: no rotation yet
    LOG_Write(LOG_LEVEL_ERR, "f.cpp", 2, "fn", "second");
    EXPECT_FALSE(fileExists(dir.file("s0.log")));
    LOG_Write(LOG_LEVEL_ERR, "f.cpp", 3, "fn", "third");  // past the limit: rotates first
    EXPECT_TRUE(fileExists(dir.file("s0.log")));
    EXPECT_EQ(readLines(dir.file("s.log")).size(), 1u);
}

TEST_F(LogWriter, RemovedFileIsStartedAgain)
{
    LOG_Write(LOG_LEVEL_ERR, "f.cpp", 1, "fn", "before");
    ASSERT_EQ(::remove(dir.file("test.log").c_str()), 0);
    sleepMs(2);  // the writer looks for a vanished file once per millisecond
    LOG_Write(LOG_LEVEL_ERR, "f.cpp", 2, "fn", "after");
    auto all = lines();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all[0].find("after"), std::string::npos);
}

TEST_F(LogWriter, RemovedDirectoryIsCreatedAgain)
{
    TempDir parent;
    std::string sub = parent.file("logs");
    LOG_ResetForTesting();
    LOG_SetFileName("d.log");
    ASSERT_EQ(LOG_SetPath(sub.c_str()), 0);
    LOG_Write(LOG_LEVEL_ERR, "f.cpp", 1, "fn", "one");
    ASSERT_EQ(::remove((sub + "/d.log").c_str()), 0);
    ASSERT_EQ(::rmdir(sub.c_str()), 0);
    sleepMs(2);
    LOG_Write(LOG_LEVEL_ERR, "f.cpp", 2, "fn", "two");
    EXPECT_EQ(readLines(sub + "/d.log").size(), 1u);
}

TEST_F(LogWriter, UncreatableDirectoryMakesLoggingANoOp)
{
    LOG_ResetForTesting();
    LOG_SetFileName("x.log");
    std::string blocked = dir.file("plainfile");
    FILE *f = fopen(blocked.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(LOG_SetPath((blocked + "/sub").c_str()), -1);
    LOG_Write(LOG_LEVEL_ERR, "f.cpp", 1, "fn", "dropped");  // must not crash
    EXPECT_EQ(LOG_CurrentPathForTesting(), "");
}

TEST_F(LogWriter, FirstFileNameStays)
{
    LOG_SetFileName("other.log");
    LOG_Write(LOG_LEVEL_ERR, "f.cpp", 1, "fn", "x");
    EXPECT_TRUE(fileExists(dir.file("test.log")));
    EXPECT_FALSE(fileExists(dir.file("other.log")));
}

TEST_F(LogWriter, ConcurrentWritersProduceWholeRecords)
{
    constexpr int kThreads = 4;
    constexpr int kRecords = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kRecords; ++i) {
                LOG_Write(LOG_LEVEL_ERR, "f.cpp", t, "fn", "thread %d record %d end", t, i);
            }
        });
    }
    for (auto &th : threads) {
        th.join();
    }
    auto all = lines();
    ASSERT_EQ(all.size(), static_cast<size_t>(kThreads * kRecords));
    std::regex whole(R"(^\[.*\]\(fn\) thread \d record \d+ end$)");
    for (const auto &line : all) {
        ASSERT_TRUE(std::regex_match(line, whole)) << line;
    }
}

// A record the file system takes only part of, or none of, leaves nothing of
// itself in the file, and is not counted in its size: once there is room
// the next record starts a line of its own, and the file rotates only when
// what it holds passes its bound.
TEST_F(LogWriter, ARecordWithoutRoomLeavesNoPieceOfItself)
{
    struct RoomCase {
        const char *name;
        long room;  // bytes the file may still grow by; -1: all of the record but its line break
    } cases[] = {{"no room", 0}, {"room for a piece of the record", 10}, {"room for all but its line break", -1}};
    for (const RoomCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        korval_test::logInto(caseDir, "room.log");
        const std::string path = caseDir.file("room.log");
        LOG_Write(LOG_LEVEL_ERR, "f.cpp", 1, "fn", "before");
        const std::string before = korval_test::readFile(path);
        const std::string lost = " " + std::string(60, 'l');
        // The records share their head: "before\n" and "lost N ...\n".
        const long record = static_cast<long>(before.size() - 7 + 6 + lost.size() + 1);
        {
            korval_test::FileSizeLimit limit(static_cast<long>(before.size()) + (c.room < 0 ? record - 1 : c.room));
            ASSERT_TRUE(limit.set());
            for (int i = 0; i < 3; ++i) {
                LOG_Write(LOG_LEVEL_ERR, "f.cpp", 2, "fn", "lost %d%s", i, lost.c_str());
                EXPECT_EQ(korval_test::readFile(path), before);
            }
        }
        LOG_Write(LOG_LEVEL_ERR, "f.cpp", 3, "fn", "back");
        // What the file holds is all it counts: at its bound, one more
        // record goes in before it rotates.
        LOG_SetMaxFileSize(static_cast<int32_t>(korval_test::fileSize(path)));
        LOG_Write(LOG_LEVEL_ERR, "f.cpp", 4, "fn", "next");
        EXPECT_FALSE(fileExists(caseDir.file("room0.log")));
        auto all = readLines(path);
        EXPECT_EQ(all.size(), 3u);
        std::regex whole(R"(^\[\d\d-\d\d \d\d:\d\d:\d\d\.\d\d\d\] \[thr:\d+\]\[ERR\]\[f\.cpp:\d\]\(fn\) (before|back|next)$)");
        for (const std::string &line : all) {
            EXPECT_TRUE(std::regex_match(line, whole)) << line;
        }
    }
}

TEST(LogDirs, MakeDir)
{
    TempDir dir;
    EXPECT_EQ(makeDir(dir.file("a").c_str()), 0);
    EXPECT_EQ(makeDir(dir.file("a").c_str()), 0);  // already a directory
    FILE *f = fopen(dir.file("f").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(makeDir(dir.file("f").c_str()), -1);  // a file of that name
    EXPECT_EQ(makeDir(dir.file("missing/child").c_str()), -1);
    std::string moduleDir = getModuleDir();
    ASSERT_FALSE(moduleDir.empty());
    EXPECT_EQ(moduleDir.back(), '/');
}

}  // namespace

// A line a peer causes, at most once a period for each peer, with a table of
// peers that never grows past its bound however many peers come; a line
// written counts the peer's lines since its last one.
TEST(LogLimit, OncePerPeriodForEachPeerWithinABoundedTable)
{
    using ns_Velkit::CLogLimit;
    using std::chrono::milliseconds;
    CLogLimit limit(std::chrono::seconds(1));
    const CLogLimit::Clock::time_point t0 = CLogLimit::Clock::now();
    const struct {
        const char *pszPeer;
        int iAtMs;
        bool bLogged;
        uint64_t ullSince;  // when logged
    } steps[] = {
        {"127.0.0.2", 0, true, 1},
        {"127.0.0.2", 10, false, 0},
        {"127.0.0.3", 20, true, 1},  // another peer has a period of its own
        {"127.0.0.2", 999, false, 0},
        {"127.0.0.2", 1000, true, 3},
        {"127.0.0.3", 1010, false, 0},
        {"127.0.0.3", 1020, true, 2},
        {"127.0.0.3", 5000, true, 1},
    };
    for (const auto &s : steps) {
        uint64_t ullSince = 0;
        EXPECT_EQ(limit.take(s.pszPeer, t0 + milliseconds(s.iAtMs), &ullSince), s.bLogged)
            << s.pszPeer << " at " << s.iAtMs;
        EXPECT_EQ(ullSince, s.ullSince) << s.pszPeer << " at " << s.iAtMs;
    }
    // Cleared, what was held back is forgotten.
    EXPECT_FALSE(limit.take("127.0.0.2", t0 + milliseconds(1500)));
    limit.clear();
    uint64_t ullSince = 0;
    EXPECT_TRUE(limit.take("127.0.0.2", t0 + milliseconds(1501), &ullSince));
    EXPECT_EQ(ullSince, 1u);

    // A limit of one peer: another one is not logged while the first's
    // period runs, and takes the entry over once it is over.
    CLogLimit one(std::chrono::seconds(1), 1);
    EXPECT_TRUE(one.take(nullptr, t0));
    EXPECT_FALSE(one.take("other", t0 + milliseconds(500)));
    EXPECT_TRUE(one.take("other", t0 + milliseconds(1000)));
    EXPECT_FALSE(one.take(nullptr, t0 + milliseconds(1001)));

    // A flood from many peers within one period: the table's worth are
    // logged, the others not, and those logged are still not logged twice.
    CLogLimit flood(std::chrono::seconds(1));
    size_t udwLogged = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::string strPeer = "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
                                    std::to_string(i % 256);
        udwLogged += flood.take(strPeer.c_str(), t0 + milliseconds(i / 100)) ? 1 : 0;
    }
    EXPECT_EQ(udwLogged, CLogLimit::kPeers);
    EXPECT_FALSE(flood.take("10.0.0.0", t0 + milliseconds(500)));
    // A period later the table takes new peers again.
    EXPECT_TRUE(flood.take("192.168.1.1", t0 + milliseconds(1000)));
    EXPECT_TRUE(flood.take("10.0.0.0", t0 + milliseconds(1000)));
    // Cleared, every peer is logged again at once.
    flood.clear();
    EXPECT_TRUE(flood.take("10.0.0.0", t0 + milliseconds(1001)));
}
