// Every export on a session of each protocol, against a peer that logs the
// client in properly and answers every other request with values hostile in
// one way a run. On an Ovra session the peer is a device whose answers hold
// every key the library's Ovra readers look up (hostile_document.h); on an
// ONVIF session it is a camera whose SOAP replies hold every element of the
// reply the library's interface definition declares (hostile_replies.h), and
// whose answers to the Ovra requests of the session's hub are the Ovra
// document. Each export's records are heap blocks of exactly their size;
// after each call nothing was written past them, every text the call wrote
// is terminated, no request went to another host, and no sanitizer has
// spoken. The exports come from the public header at build time
// (sweep_gen.py), so that a new export is swept as soon as it is declared.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/bp/log_writer.h"
#include "support/hostile_camera.h"
#include "support/hostile_device.h"
#include "support/loopback.h"
#include "support/ovra_login_record.h"
#include "support/temp_dir.h"
#include "sweep/hostile_document.h"
#include "sweep/hostile_replies.h"
#include "sweep/sweep_call.h"

namespace sweep {
extern const unsigned kKeysPlaced;
extern const unsigned kKeysUnplaced;
}  // namespace sweep

namespace sweep_test {

using korval_test::CameraReply;
using korval_test::CameraRequest;
using korval_test::HostileCamera;
using korval_test::HostileDevice;
using sweep::Variant;

enum class Protocol { Ovra, Onvif };
// What an ONVIF camera says it is, which decides the roads of many exports:
// a camera of another make, one of the maker's own (the plus service, the
// built service addresses), a recorder with video outputs.
enum class Kind { Camera, MakersCamera, Recorder };

// The exports of one variant are shared out among this many cases, which
// ctest runs side by side.
constexpr unsigned kShards = 3;
// Requests one export call (or one step of it) gets hostile answers to;
// later ones get an empty Data (Ovra) or devsim's camera's own answer
// (SOAP), which ends any walk the device alone would keep going.
constexpr unsigned kRequestsPerCall = 24;
// No export call takes longer (the slowest take a few seconds under the
// sanitizers): the sweep stops with the export's name rather than hang.
constexpr auto kCallDeadline = std::chrono::seconds(90);
// Where each ONVIF case keeps the SOAP operations it asked, relative to the
// tests' working directory (SweepSummary reads them all).
constexpr const char *kAskedDir = "sweep_asked";
// Another host: the addresses of OtherHost name it, and nothing connects.
constexpr const char *kOtherHost = "127.0.0.2";

// The security requests of the account exports (the user ID is the sweep's 1).
constexpr const char *kAccountReads[] = {
    "/OVRA/V1.0/System/Security/User",
    "/OVRA/V1.1/System/Security/User",
    "/OVRA/V1.1/System/Security/User/1",
    "/OVRA/V1.1/System/Security/User/Permission",
    "/OVRA/V1.0/System/Security/User/ChannelPermission",
};

struct Case {
    Protocol enProtocol;
    Kind enKind;
    Variant enVariant;
    unsigned group;
    unsigned shard;
};

std::vector<Case> cases(Protocol enProtocol)
{
    std::vector<Case> out;
    const std::vector<Variant> variants =
        enProtocol == Protocol::Ovra
            ? std::vector<Variant>{Variant::LongText, Variant::NulAndBadUtf8, Variant::WrongTypes,
                                   Variant::HugeNumbers, Variant::NegativeNumbers, Variant::ManyEntries}
            : std::vector<Variant>{Variant::LongText, Variant::ManyEntries, Variant::HugeNumbers,
                                   Variant::NegativeNumbers, Variant::NanAndInf, Variant::HostileTokens,
                                   Variant::OtherHost};
    const std::vector<Kind> kinds = enProtocol == Protocol::Ovra
                                        ? std::vector<Kind>{Kind::Camera}
                                        : std::vector<Kind>{Kind::Camera, Kind::MakersCamera, Kind::Recorder};
    for (Kind k : kinds) {
        for (Variant v : variants) {
            // The long arrays of the Ovra document come in groups: a case for
            // each on an Ovra session, a group for each export in turn on an
            // ONVIF one.
            const unsigned groups =
                v == Variant::ManyEntries && enProtocol == Protocol::Ovra ? sweep::manyEntriesGroups() : 1;
            for (unsigned g = 0; g < groups; ++g) {
                for (unsigned s = 0; s < kShards; ++s) {
                    out.push_back({enProtocol, k, v, g, s});
                }
            }
        }
    }
    return out;
}

std::string caseName(const Case &c)
{
    static const char *const kKinds[] = {"Camera_", "MakersCamera_", "Recorder_"};
    std::string name =
        c.enProtocol == Protocol::Onvif ? std::string("Onvif_") + kKinds[static_cast<int>(c.enKind)] : std::string();
    name += sweep::variantName(c.enVariant);
    if (c.enVariant == Variant::ManyEntries && c.enProtocol == Protocol::Ovra) {
        name += "Group" + std::to_string(c.group);
    }
    return name + "_" + std::to_string(c.shard);
}

std::string paramName(const ::testing::TestParamInfo<Case> &info)
{
    return caseName(info.param);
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

// What the peer answers with, held as long as it may answer: the Ovra
// document (one for each group of ManyEntries), and the count of the
// requests of the call under way.
struct Replies {
    std::vector<std::string> documents;
    std::atomic<unsigned> group{0};
    std::atomic<unsigned> budgetUsed{0};
    std::atomic<unsigned> requests{0};

    explicit Replies(const Case &c)
    {
        const unsigned groups = c.enVariant == Variant::ManyEntries ? sweep::manyEntriesGroups() : 1;
        for (unsigned g = 0; g < groups; ++g) {
            if (c.enProtocol == Protocol::Onvif || g == c.group) {
                documents.push_back(sweep::hostileDocument(c.enVariant, g));
            }
        }
    }
    // Counts a request; false once the call has had its hostile answers.
    bool hostile()
    {
        ++requests;
        return ++budgetUsed <= kRequestsPerCall;
    }
    std::string document() { return hostile() ? documents[group % documents.size()] : std::string("{}"); }
};

// The peer a session runs against.
class Peer {
public:
    virtual ~Peer() = default;
    // The session logged in to the peer; nullptr when the login failed.
    virtual LPVOID login() = 0;
    virtual uint16_t port() const = 0;
    // Before each step (an export, or the login of its own): its number.
    virtual void calling(size_t udwStep) { (void)udwStep; }
    // After each step: what the peer saw that it must not have.
    virtual void called(std::vector<std::string> &faults) { (void)faults; }
    // What the peer answered, for the case's summary.
    virtual std::string summary() const = 0;
    // The share of the exports that must reach the peer (the others need a
    // cloud session, answer 203 on the session's class, or go to the
    // session device), and the SOAP operations at least asked: far fewer
    // would mean the sweep no longer reaches the readers.
    virtual double reachedShare() const { return 0.8; }
    virtual size_t operationsAsked() const { return 0; }
};

// An Ovra device answering every request but the session's with the document.
class OvraPeer : public Peer {
public:
    explicit OvraPeer(std::shared_ptr<Replies> replies) : m_replies(std::move(replies)) {}

    LPVOID login() override
    {
        if (!m_device.start()) {
            return nullptr;
        }
        DeviceLoginRecord stRecord = korval_test::ovraLoginRecord(m_device.port(), HostileDevice::kUser,
                                                                  HostileDevice::kPassword);
        LoginLockInfo stLock{};
        LPVOID lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
        std::shared_ptr<Replies> replies = m_replies;
        m_device.answer([replies](const devsim::Request &) { return replies->document(); });
        // The account reads too, which the device leaves to the session
        // device with the rest of the security requests; the login,
        // keep-alive, keys and password changes stay there.
        for (const char *pszPath : kAccountReads) {
            m_device.front().route("*", pszPath, [replies](const devsim::Request &) {
                return devsim::Reply::envelope(0, replies->document());
            });
        }
        return lpUserID;
    }
    uint16_t port() const override { return m_device.port(); }
    std::string summary() const override
    {
        return std::to_string(m_replies->documents[0].size()) + "-byte reply";
    }

private:
    std::shared_ptr<Replies> m_replies;
    HostileDevice m_device;
};

// An ONVIF camera: the login relayed to devsim's camera behind the front,
// then every SOAP operation answered with its hostile reply and every other
// request (the Ovra hub's, the caller's own) with the Ovra document. A port
// of another host waits for what should never come.
class OnvifPeer : public Peer {
public:
    OnvifPeer(std::shared_ptr<Replies> replies, Kind enKind, Variant enVariant)
        : m_replies(std::move(replies)), m_enKind(enKind), m_enVariant(enVariant)
    {
#define SCOPE "onvif://www.onvif.org"
        if (enKind == Kind::MakersCamera) {
            m_camera.camera().setScopes({SCOPE "/register_status/1", SCOPE "/register_server/10.0.0.9",
                                         SCOPE "/regist_id/A1", SCOPE "/name/sweep", SCOPE "/type/IPC"});
        } else if (enKind == Kind::Recorder) {
            m_camera.camera().setScopes({SCOPE "/type/Net_Video_Recorder", SCOPE "/name/sweep"});
            m_camera.camera().answer(
                "tmd:GetVideoOutputs",
                "<tmd:GetVideoOutputsResponse><tmd:VideoOutputs token=\"VO_1\"><tt:Layout/></tmd:VideoOutputs>"
                "<tmd:VideoOutputs token=\"VO_2\"><tt:Layout/></tmd:VideoOutputs></tmd:GetVideoOutputsResponse>");
        }
#undef SCOPE
    }

    LPVOID login() override
    {
        if (!m_camera.start()) {
            return nullptr;
        }
        DeviceInfo stInfo{};
        LPVOID lpUserID = KORVAL_Login("127.0.0.1", m_camera.port(), HostileCamera::kUser, HostileCamera::kPassword,
                                       &stInfo);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_context.usFront = m_camera.port();
            m_context.strOtherHost = kOtherHost;
            m_context.usOtherHost = m_other.port();
        }
        m_camera.answer([this](const CameraRequest &r) { return answer(r); });
        m_camera.clearRequests();
        return lpUserID;
    }
    uint16_t port() const override { return m_camera.port(); }

    void calling(size_t udwStep) override
    {
        m_replies->group = static_cast<unsigned>(udwStep);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_context.udwStep = static_cast<unsigned>(udwStep) + static_cast<unsigned>(m_enKind);
    }

    void called(std::vector<std::string> &faults) override
    {
        const std::string strHost = "127.0.0.1:" + std::to_string(m_camera.port());
        for (const CameraRequest &r : m_camera.requests()) {
            if (r.header("Host") != strHost) {
                faults.push_back(r.method + " " + r.path + " named the host \"" + r.header("Host") + "\"");
            }
        }
        m_camera.clearRequests();
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string &strLine : m_contacts) {
            faults.push_back("a request went to another host: " + strLine);
        }
        m_contacts.clear();
        for (const std::string &strOperation : m_unknown) {
            faults.push_back("the replies know no operation " + strOperation);
        }
        m_unknown.clear();
    }

    // Many exports answer 203 on an ONVIF session without a request.
    double reachedShare() const override { return 0.6; }
    // The operations asked, one a line, into the folder the summary of all
    // the cases reads (SweepSummary below).
    void keepAsked(const std::string &strCase) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string text;
        for (const std::string &op : m_asked) {
            text += op + "\n";
        }
        std::filesystem::create_directories(kAskedDir);
        (void)korval_test::writeFile(std::string(kAskedDir) + "/" + strCase + ".txt", text);
    }
    size_t operationsAsked() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked.size();
    }

    std::string summary() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::to_string(m_asked.size()) + " of " + std::to_string(sweep::soapOperations()) +
               " SOAP operations asked, " + std::to_string(m_soap) + " SOAP replies, Ovra requests answered with " +
               (m_enKind == Kind::Camera ? std::to_string(m_replies->documents[0].size()) + "-byte documents"
                                         : std::string("an empty Data"));
    }

private:
    std::optional<CameraReply> answer(const CameraRequest &r)
    {
        if (r.operation.empty()) {
            // The hub's roads are the same whatever the camera says it is:
            // they read the document on a camera of another make, an empty
            // Data on the other kinds (the request counted all the same).
            std::string strData = "{}";
            if (m_enKind == Kind::Camera) {
                strData = m_replies->document();
            } else {
                (void)m_replies->hostile();
            }
            return CameraReply::http(200, "application/json", devsim::Reply::envelope(0, strData).body);
        }
        if (!m_replies->hostile()) {
            return std::nullopt;  // devsim's camera answers
        }
        sweep::ReplyContext context;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            context = m_context;
        }
        sweep::SoapReply reply;
        if (!sweep::hostileReply(m_enVariant, r.operationNs, r.operation, context, reply)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_unknown.push_back(r.operationNs + " " + r.operation);
            return std::nullopt;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_asked.insert(r.operationNs + " " + r.operation);
            ++m_soap;
        }
        const std::string strEnvelope = m_camera.camera().envelope(reply.strBody);
        return reply.attachments.empty() ? CameraReply::http(200, "application/soap+xml; charset=utf-8", strEnvelope)
                                         : CameraReply::mtom(strEnvelope, reply.attachments);
    }

    // Every connection to the other host's port, with the head of what it sent.
    void trap(int iListen)
    {
        for (;;) {
            const int iConn = accept(iListen, nullptr, nullptr);
            if (iConn < 0) {
                return;
            }
            korval_test::giveUpAfter(iConn, 2);
            std::string strPending, strHead;
            korval_test::nextRequestHead(iConn, strPending, strHead);
            {
                // Kept before the close that ends the client's wait, so that
                // it counts against the step that asked.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_contacts.push_back(std::string(kOtherHost) + ":" + std::to_string(m_other.port()) + " \"" +
                                     strHead.substr(0, strHead.find("\r\n")) + "\"");
            }
            close(iConn);
        }
    }

    std::shared_ptr<Replies> m_replies;
    // The kind also shifts the steps' hostile forms, so that each export
    // meets several of them.
    Kind m_enKind;
    Variant m_enVariant;
    sweep::ReplyContext m_context;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_contacts;
    std::vector<std::string> m_unknown;
    std::set<std::string> m_asked;
    unsigned m_soap = 0;
    HostileCamera m_camera;
    korval_test::ServingListener m_other{16, [this](int iListen) { trap(iListen); }, kOtherHost};
};

class ExportSweep : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        korval_test::logInto(m_logDir);
        ASSERT_EQ(KORVAL_Init(), TRUE);
    }
    void TearDown() override
    {
        if (lpUserID != nullptr) {
            KORVAL_Logout(lpUserID);
        }
        KORVAL_Cleanup();
        LOG_ResetForTesting();
    }

    korval_test::TempDir m_logDir;
    std::unique_ptr<Peer> m_peer;
    LPVOID lpUserID = nullptr;
};

TEST_P(ExportSweep, WritesNothingPastTheRecordsAndTerminatesEveryText)
{
    const Case &param = GetParam();
    auto replies = std::make_shared<Replies>(param);
    if (param.enProtocol == Protocol::Ovra) {
        m_peer = std::make_unique<OvraPeer>(replies);
    } else {
        m_peer = std::make_unique<OnvifPeer>(replies, param.enKind, param.enVariant);
    }
    lpUserID = m_peer->login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();

    korval_test::TempDir files;
    ASSERT_TRUE(korval_test::writeFile(files.file("in.bin"), "sweep"));
    sweep::Inputs inputs{files.file("in.bin"), "http://127.0.0.1:" + std::to_string(m_peer->port()) + "/sweep",
                         &replies->budgetUsed};

    // The exports of the shard, and on an ONVIF session the login too,
    // of a user of its own, its every reply hostile.
    struct Step {
        const char *pszName;
        std::function<void(sweep::Call &)> call;
    };
    std::vector<Step> steps;
    if (param.enProtocol == Protocol::Onvif && param.shard == 0) {
        const uint16_t usPort = m_peer->port();
        steps.push_back({"KORVAL_Login", [usPort](sweep::Call &c) {
                             DeviceInfo *pInfo = c.record<DeviceInfo>("pstDevInfo");
                             LPVOID lpOther = KORVAL_Login("127.0.0.1", usPort, "sweep", "Hostile:pw2", pInfo);
                             c.returned(lpOther != nullptr);
                             if (lpOther != nullptr) {
                                 KORVAL_Logout(lpOther);
                             }
                         }});
    }
    const std::vector<sweep::Export> &all = sweep::allExports();
    for (size_t i = param.shard; i < all.size(); i += kShards) {
        steps.push_back({all[i].pszName, all[i].call});
    }

    std::vector<std::string> faults;
    unsigned called = 0, reached = 0, succeeded = 0, entries = 0, texts = 0;
    Watchdog watchdog;
    for (size_t i = 0; i < steps.size(); ++i) {
        replies->requests = 0;
        replies->budgetUsed = 0;
        m_peer->calling(i);
        watchdog.arm(steps[i].pszName);
        sweep::Call call(lpUserID, inputs);
        steps[i].call(call);
        call.check();
        watchdog.disarm();
        std::vector<std::string> found = call.faults();
        m_peer->called(found);
        for (const std::string &fault : found) {
            faults.push_back(std::string(steps[i].pszName) + ": " + fault);
        }
        ++called;
        reached += replies->requests > 0 ? 1 : 0;
        succeeded += call.succeeded() ? 1 : 0;
        entries += call.entriesRead();
        texts += call.textsWritten();
    }
    std::printf("%s: %u exports called (%u reached the peer, %u succeeded), %u list entries read, "
                "%u texts written; %s\n",
                caseName(param).c_str(), called, reached, succeeded, entries, texts, m_peer->summary().c_str());
    EXPECT_THAT(faults, ::testing::IsEmpty());
    EXPECT_GT(reached, static_cast<unsigned>(called * m_peer->reachedShare()));
    if (param.enProtocol == Protocol::Onvif) {
        EXPECT_GT(m_peer->operationsAsked(), 10u);
        static_cast<OnvifPeer &>(*m_peer).keepAsked(caseName(param));
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, ExportSweep, ::testing::ValuesIn(cases(Protocol::Ovra)), paramName);
INSTANTIATE_TEST_SUITE_P(OnvifVariants, ExportSweep, ::testing::ValuesIn(cases(Protocol::Onvif)), paramName);

// The table is what the header declares: every export on a session is
// called or left out with its reason, the document holds the keys and the
// replies every operation of the interface definition.
TEST(ExportSweepTable, CoversEveryExportOnASession)
{
    const size_t called = sweep::allExports().size();
    const size_t left = sweep::leftOut().size();
    std::printf("%zu exports called, %zu left out; %u keys placed by the readers, %u more at the top; "
                "%u SOAP operations\n",
                called, left, sweep::kKeysPlaced, sweep::kKeysUnplaced, sweep::soapOperations());
    EXPECT_GT(called, 800u);
    EXPECT_LT(left, 60u);
    for (const sweep::LeftOut &l : sweep::leftOut()) {
        EXPECT_STRNE(l.pszWhy, "") << l.pszName;
    }
    EXPECT_GT(sweep::soapOperations(), 100u);
}

// The SOAP operations the ONVIF cases asked, all of them together: ctest
// runs this after the cases (tests/CMakeLists.txt), each of which kept what
// it asked in kAskedDir.
TEST(SweepSummary, SoapOperationsAskedAcrossTheCases)
{
    std::set<std::string> asked;
    size_t udwCases = 0;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(kAskedDir, ec)) {
        ++udwCases;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            asked.insert(line);
        }
    }
    std::printf("%zu of %u SOAP operations asked across the %zu ONVIF cases that ran\n", asked.size(),
                sweep::soapOperations(), udwCases);
    EXPECT_LE(asked.size(), sweep::soapOperations());
}

// Each variant's document is one well-formed JSON object of a sane size.
TEST(ExportSweepTable, RepliesAreJsonOfAFewHundredKiBAtMost)
{
    for (const Case &c : cases(Protocol::Ovra)) {
        if (c.shard != 0) {
            continue;
        }
        const std::string document = sweep::hostileDocument(c.enVariant, c.group);
        std::printf("%s: %zu bytes\n", caseName(c).c_str(), document.size());
        EXPECT_LT(document.size(), 600u * 1024u) << caseName(c);
        cJSON *pDocument = cJSON_Parse(document.c_str());
        EXPECT_TRUE(cJSON_IsObject(pDocument)) << caseName(c);
        cJSON_Delete(pDocument);
    }
}

// The densest document of every key holds as many values as it is given,
// just under them, as cJSON counts them: a document of a list's road stays
// inside the bound of a reply's parse.
TEST(ExportSweepTable, DensestDocumentHoldsItsValues)
{
    constexpr size_t kValues = (size_t{1} << 21) - 4096;
    const std::string document = sweep::denseDocument("", kValues);
    cJSON *pDocument = cJSON_Parse(document.c_str());
    ASSERT_TRUE(cJSON_IsObject(pDocument));
    size_t udwNodes = 0;
    std::vector<const cJSON *> pending{pDocument};
    while (!pending.empty()) {
        const cJSON *p = pending.back();
        pending.pop_back();
        ++udwNodes;
        for (const cJSON *c = p->child; c != nullptr; c = c->next) {
            pending.push_back(c);
        }
    }
    cJSON_Delete(pDocument);
    EXPECT_EQ(udwNodes, sweep::jsonValues(document));
    EXPECT_LE(udwNodes, kValues);
    EXPECT_GT(udwNodes, kValues * 9 / 10);
}

}  // namespace sweep_test
