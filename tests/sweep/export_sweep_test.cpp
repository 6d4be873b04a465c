// Every export on a session against a device that logs the client in
// properly and answers every other request with a document holding every
// key the library's Ovra readers look up, the values hostile in one way a
// run (hostile_document.h). Each export's records are heap blocks of exactly
// their size; after each call nothing was written past them, every text the
// call wrote is terminated, and no sanitizer has spoken. The exports come
// from the public header at build time (sweep_gen.py), so that a new export
// is swept as soon as it is declared.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/hostile_fixture.h"
#include "support/temp_dir.h"
#include "sweep/hostile_document.h"
#include "sweep/sweep_call.h"

namespace sweep {
extern const unsigned kKeysPlaced;
extern const unsigned kKeysUnplaced;
}  // namespace sweep

namespace sweep_test {

using korval_test::HostileDeviceTest;
using sweep::Variant;

// The exports of one variant are shared out among this many cases, which
// ctest runs side by side.
constexpr unsigned kShards = 3;
// Requests one export call (or one step of it) gets the document for; later
// ones get an empty Data, which ends any walk the device alone would keep
// going.
constexpr unsigned kRequestsPerCall = 24;
// No export call takes longer (the slowest take a few seconds under the
// sanitizers): the sweep stops with the export's name rather than hang.
constexpr auto kCallDeadline = std::chrono::seconds(90);

// The security requests of the account exports (the user ID is the sweep's 1).
constexpr const char *kAccountReads[] = {
    "/OVRA/V1.0/System/Security/User",
    "/OVRA/V1.1/System/Security/User",
    "/OVRA/V1.1/System/Security/User/1",
    "/OVRA/V1.1/System/Security/User/Permission",
    "/OVRA/V1.0/System/Security/User/ChannelPermission",
};

struct Case {
    Variant enVariant;
    unsigned group;
    unsigned shard;
};

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (Variant v : {Variant::LongText, Variant::NulAndBadUtf8, Variant::WrongTypes, Variant::HugeNumbers,
                      Variant::NegativeNumbers, Variant::ManyEntries}) {
        const unsigned groups = v == Variant::ManyEntries ? sweep::manyEntriesGroups() : 1;
        for (unsigned g = 0; g < groups; ++g) {
            for (unsigned s = 0; s < kShards; ++s) {
                out.push_back({v, g, s});
            }
        }
    }
    return out;
}

std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    std::string name = sweep::variantName(info.param.enVariant);
    if (info.param.enVariant == Variant::ManyEntries) {
        name += "Group" + std::to_string(info.param.group);
    }
    return name + "_" + std::to_string(info.param.shard);
}

// Stops the process with the export's name when one call outlives its deadline.
class Watchdog {
public:
    Watchdog()
        : m_thread([this] { run(); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    void arm(const char *pszName)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pszName = pszName;
        m_deadline = std::chrono::steady_clock::now() + kCallDeadline;
        m_cv.notify_all();
    }
    void disarm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pszName = nullptr;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_bStop) {
            if (m_pszName == nullptr) {
                m_cv.wait(lock);
                continue;
            }
            if (m_cv.wait_until(lock, m_deadline) == std::cv_status::timeout && m_pszName != nullptr &&
                std::chrono::steady_clock::now() >= m_deadline) {
                std::fprintf(stderr, "export sweep: %s still running after its deadline\n", m_pszName);
                std::abort();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    const char *m_pszName = nullptr;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_bStop = false;
    std::thread m_thread;
};

class ExportSweep : public HostileDeviceTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ExportSweep, WritesNothingPastTheRecordsAndTerminatesEveryText)
{
    const Case &param = GetParam();
    // What the device answers with, held as long as the device may answer.
    struct Replies {
        std::string document;
        std::atomic<unsigned> budgetUsed{0};
        std::atomic<unsigned> requests{0};
        std::string answer()
        {
            ++requests;
            return ++budgetUsed <= kRequestsPerCall ? document : std::string("{}");
        }
    };
    auto replies = std::make_shared<Replies>();
    replies->document = sweep::hostileDocument(param.enVariant, param.group);
    const std::string &document = replies->document;
    std::atomic<unsigned> &requests = replies->requests;
    device.answer([replies](const devsim::Request &) { return replies->answer(); });
    // The account reads too, which the fixture leaves to the session device
    // with the rest of the security requests; the login, keep-alive, keys
    // and password changes stay there.
    for (const char *pszPath : kAccountReads) {
        device.front().route("*", pszPath, [replies](const devsim::Request &) {
            return devsim::Reply::envelope(0, replies->answer());
        });
    }

    korval_test::TempDir files;
    ASSERT_TRUE(korval_test::writeFile(files.file("in.bin"), "sweep"));
    sweep::Inputs inputs{files.file("in.bin"), "http://127.0.0.1:" + std::to_string(device.port()) + "/sweep",
                         &replies->budgetUsed};

    const std::vector<sweep::Export> &all = sweep::allExports();
    std::vector<std::string> faults;
    unsigned called = 0, reached = 0, succeeded = 0, entries = 0, texts = 0;
    Watchdog watchdog;
    for (size_t i = param.shard; i < all.size(); i += kShards) {
        requests = 0;
        replies->budgetUsed = 0;
        watchdog.arm(all[i].pszName);
        sweep::Call call(lpUserID, inputs);
        all[i].call(call);
        call.check();
        watchdog.disarm();
        for (const std::string &fault : call.faults()) {
            faults.push_back(std::string(all[i].pszName) + ": " + fault);
        }
        ++called;
        reached += requests > 0 ? 1 : 0;
        succeeded += call.succeeded() ? 1 : 0;
        entries += call.entriesRead();
        texts += call.textsWritten();
    }
    std::printf("%s: %u exports called (%u reached the device, %u succeeded), %u list entries read, "
                "%u texts written, %zu-byte reply\n",
                caseName(::testing::TestParamInfo<Case>(param, 0)).c_str(), called, reached, succeeded, entries, texts,
                document.size());
    EXPECT_THAT(faults, ::testing::IsEmpty());
    // Most exports put their request to the device (the others need a cloud
    // session, answer 203 on an Ovra session, or go to the session device);
    // far fewer would mean the sweep no longer reaches the readers.
    EXPECT_GT(reached, called * 4 / 5);
}

INSTANTIATE_TEST_SUITE_P(Variants, ExportSweep, ::testing::ValuesIn(cases()), caseName);

// The table is what the header declares: every export on a session is
// called or left out with its reason, and the document holds the keys.
TEST(ExportSweepTable, CoversEveryExportOnASession)
{
    const size_t called = sweep::allExports().size();
    const size_t left = sweep::leftOut().size();
    std::printf("%zu exports called, %zu left out; %u keys placed by the readers, %u more at the top\n", called,
                left, sweep::kKeysPlaced, sweep::kKeysUnplaced);
    EXPECT_GT(called, 800u);
    EXPECT_LT(left, 60u);
    for (const sweep::LeftOut &l : sweep::leftOut()) {
        EXPECT_STRNE(l.pszWhy, "") << l.pszName;
    }
}

// Each variant's document is one well-formed JSON object of a sane size.
TEST(ExportSweepTable, RepliesAreJsonOfAFewHundredKiBAtMost)
{
    for (const Case &c : cases()) {
        if (c.shard != 0) {
            continue;
        }
        const std::string document = sweep::hostileDocument(c.enVariant, c.group);
        std::printf("%s: %zu bytes\n", caseName(::testing::TestParamInfo<Case>(c, 0)).c_str(), document.size());
        EXPECT_LT(document.size(), 600u * 1024u) << caseName(::testing::TestParamInfo<Case>(c, 0));
        cJSON *pDocument = cJSON_Parse(document.c_str());
        EXPECT_TRUE(cJSON_IsObject(pDocument)) << caseName(::testing::TestParamInfo<Case>(c, 0));
        cJSON_Delete(pDocument);
    }
}

}  // namespace sweep_test
