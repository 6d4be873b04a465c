// What each reader of what a device sends costs against the size of what it
// reads. Every road (an export that reads a device's reply, a push server,
// a kept connection) is driven at two sizes of what the device sends, S and
// 100 S (more entries, longer texts, more objects), and at its densest
// shape (every list and nested list full of {} or empty entries, every
// object there and empty, every count at its type's end), after one call
// at S that is not counted and tells which keys the road reads; at each
// step the growth of the live heap at its peak and the processor time of
// the process are measured.
//
// The rule. A sound reader makes one record per entry, of the size the
// public header fixes, so that on entries of {} a record weighs what it
// weighs whatever the reader does (a few hundred bytes for 3 sent); those
// records land in a store whose own bound holds them whatever the reply's
// size (a list's handle: 64 MiB of records and 65,536 entries; a report
// queue behind a busy callback: 10,000 records and 64 MiB a kind, 256 MiB
// all kinds). So a road misses:
// - when its peak, less what that store holds at the step's end (a list's
//   handle as the caller's walk begins, the report queue once all it takes
//   waits there; a Find that failed with 202, the device having sent more
//   than its list holds, at the list's bound, which it filled before it
//   failed) and less an allowance for fixed costs (1 MiB), passes 40
//   bytes a byte sent (kPerByte: what a cJSON tree of its densest text,
//   "[0,0,...]", holds, 36 a byte, and the text beside it), at every step
//   that sent 256 KiB or more;
// - when the store holds more than its bound and an eighth for the
//   allocator (72 MiB of a list's handle or of one kind's queue);
// - when one call peaks at 512 MiB or more;
// - when from S to 100 S its peak grows over 1.2 times as fast as what the
//   device sent, or its CPU over 1.5 times (counted from no less than the
//   allowance: 1 MiB, 0.05 s);
// - when a reply costs over 5 s of CPU;
// - when what is read as it comes (a stream, a trickled push) costs, a MiB
//   from S to 100 S, over 2.5 times what a plain reader of the benchmark's
//   own costs beside it (kCpuMultiple), in the same process, taking the
//   same bytes from the same peer in the same pieces (as many bytes a
//   receive as the road's reader takes, an answer wherever the road
//   answers), its CPU from one size to the other counted from no less than
//   the allowance, and 0.05 s (kOwnCpuPerMiB) for what the road does with
//   the MiB: what a receive and an answer cost, the most of such a road, is
//   the machine's and what runs beside it, not the library's;
// - when a step reaches nothing (a step whose call asked the device and
//   failed, a reply refused past a bound with 202, is reached).
// A call past 1 GiB or 30 s of CPU is ended and its road missed. A road
// that misses on what varies from one reading to the next (its CPU, what a
// push's threads do) is weighed again, three readings at most, and decided
// on the lowest of each figure.
//
// The families of roads:
// - ovra: every export of the export sweep's table (tests/sweep) on an Ovra
//   session, against a hostile device that answers each request with a
//   document of the keys the road's first calls read (of every key the Ovra
//   readers take for the first call, and where a road reads none), its
//   arrays, counts and texts growing with the size (sweep::sizedDocument),
//   and at the densest step every list full (sweep::denseDocument): what a
//   road does not read costs it the parse alone, which the login's row
//   weighs at its densest. An export whose call walks a Find's list gets
//   just under the 2^21 values a reply's parse takes (about 6 MB of {}, so
//   that a reader that makes 100 bytes or more of record of each nested {}
//   passes its handle's bound however the lists share them), the others 1
//   MiB of {}; the login's densest replies carry 20,000,000 {} (60 MB,
//   inside the 64 MiB bound of a reply) under a key no reader takes;
// - onvif: the ONVIF readers (login, channel lists, record searches,
//   presets, OSD, imaging and network settings, the pull point, the
//   notification and passenger-flow servers) through their exports against
//   devsim's ONVIF camera with answers that grow, a row each;
// - push: the Ovra alarm server (every kind a callback export takes, the
//   smart ones among them), the TMS server and the kept connection of a
//   device behind a NAT address, with growing pushes and counts of them;
//   push-v30: the kinds of the V30 callback (the access-control events
//   among them), in a process where no other general handler is;
// - stream: the relay's RTSP reader through every export that opens a
//   stream (live view, playback, voice, downloads), a row a payload kind
//   (H.264 and H.265 fragments, AAC, AAC of empty units, G.711), each
//   weighed against the plain reader too;
// - check: the check of the benchmark, a reader of its own with the fault
//   the goal of what is read as it comes is for (it moves all it holds at
//   every receive, as a frame reader that erases from the front of its
//   buffer does while a frame's worth waits), under a trickle of (sync,
//   length) pairs paced so that it keeps up: it must miss that goal, and
//   the run misses where it does not.
//
// A whole run ends with the count of the exports on a session handle the
// header declares (the export sweep's table): each must be weighed, send
// the device nothing on an Ovra session, or be named with its reason in
// notWeighed().
//
// The peers run in processes of their own and each family in one of its
// own (the Ovra family in four, a road to each in turn), side by side, so
// that the figures are the library's alone; a family whose process ends on
// a road (its watch, a crash) goes on from the next road in a new one. Each
// family's rows are printed together once all have run. Prints one row per road, and how many roads (and of them exports)
// were weighed; exits 1 when a road missed its goal or none was weighed
// (a family or filter that names no road).
//   bench_cost_size                    every family
//   bench_cost_size <family> [filter]  one family, the roads whose name holds filter
#include <arpa/inet.h>
#include <cjson/cJSON.h>
#include <dlfcn.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "KorvalSDK.h"
#include "bench/cost_size_onvif.h"
#include "bench/cost_size_ovra.h"
#include "bench/cost_size_push.h"
#include "bench/cost_size_road.h"
#include "bench/cost_size_stream.h"
#include "common/bp/log_writer.h"
#include "src/net/TCPSocket.h"
#include "sweep/hostile_document.h"
#include "sweep/sweep_call.h"

// ---- the heap counted: every allocation of the process passes here ---------

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}

namespace {

std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};
// Each thread adds its allocations up and hands the sum to the shared
// counters once it passes kBatch either way: the library's threads that
// allocate at once would otherwise contend for them at every allocation, and
// the time it takes would be counted as the library's. The figures are
// right to within kBatch a thread.
constexpr int64_t kBatch = 16 * 1024;
thread_local int64_t t_pending = 0;

void grew(int64_t delta)
{
    t_pending += delta;
    if (t_pending < kBatch && t_pending > -kBatch) {
        return;
    }
    const int64_t now = g_live.fetch_add(t_pending, std::memory_order_relaxed) + t_pending;
    t_pending = 0;
    int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void *counted(void *p)
{
    if (p != nullptr) {
        grew(static_cast<int64_t>(malloc_usable_size(p)));
    }
    return p;
}

}  // namespace

extern "C" {

void *malloc(size_t n)
{
    return counted(__libc_malloc(n));
}

void *calloc(size_t n, size_t size)
{
    return counted(__libc_calloc(n, size));
}

void free(void *p)
{
    if (p != nullptr) {
        grew(-static_cast<int64_t>(malloc_usable_size(p)));
        __libc_free(p);
    }
}

void *realloc(void *p, size_t n)
{
    const int64_t before = p != nullptr ? static_cast<int64_t>(malloc_usable_size(p)) : 0;
    void *q = __libc_realloc(p, n);
    if (q != nullptr) {
        grew(static_cast<int64_t>(malloc_usable_size(q)) - before);
    } else if (p != nullptr && n == 0) {
        grew(-before);
    }
    return q;
}

void *memalign(size_t alignment, size_t n)
{
    return counted(__libc_memalign(alignment, n));
}

void *aligned_alloc(size_t alignment, size_t n)
{
    return counted(__libc_memalign(alignment, n));
}

int posix_memalign(void **pp, size_t alignment, size_t n)
{
    void *p = __libc_memalign(alignment, n);
    if (p == nullptr) {
        return ENOMEM;
    }
    *pp = counted(p);
    return 0;
}

void *valloc(size_t n)
{
    return counted(__libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), n));
}

}  // extern "C"

int64_t cost::liveBytes()
{
    return g_live.load(std::memory_order_relaxed);
}

int64_t cost::peakBytes()
{
    return g_peak.load(std::memory_order_relaxed);
}

void cost::resetPeak()
{
    g_peak.store(g_live.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

namespace {
std::atomic<int64_t> g_heldBase{0};
std::atomic<int64_t> g_held{0};
std::atomic<const char *> g_pszStore{nullptr};
}  // namespace

void cost::noteHeld(const char *pszStore)
{
    const int64_t held = cost::liveBytes() - g_heldBase.load();
    int64_t most = g_held.load();
    while (held > most && !g_held.compare_exchange_weak(most, held)) {
    }
    g_pszStore = pszStore;
}

// ---- what a road's first call reads of the JSON it parses ---------------------
//
// While the probe is on, every tree cJSON parses is mapped, node by node, to
// its place in one shape (the keys of objects, and one entry for all the
// entries of an array), and every key a reader looks up on a node of it is
// marked, found or not. The shape of the keys looked up is the road's read
// shape, in the form of the sweep's document spec: the densest document of
// the Ovra roads is written from it (sweep::denseDocument).

namespace {

struct ShapeNode {
    int type = 0;  // cJSON's type of the value seen there; 0: looked up, never found
    bool bRead = false;
    std::map<std::string, std::unique_ptr<ShapeNode>> keys;
    std::unique_ptr<ShapeNode> entry;  // of an array
};

std::mutex g_probeMutex;
std::atomic<bool> g_bProbing{false};
std::unique_ptr<ShapeNode> g_pShape;
std::unordered_map<const cJSON *, ShapeNode *> g_nodes;
std::string g_readShape;
thread_local int t_inCjson = 0;  // cJSON calling its own exports

template <typename F>
F realCjson(const char *pszName)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, pszName));
}

void mapTree(const cJSON *pNode, ShapeNode &shape)
{
    shape.type = pNode->type & 0xFF;
    g_nodes[pNode] = &shape;
    for (const cJSON *p = pNode->child; p != nullptr; p = p->next) {
        std::unique_ptr<ShapeNode> &slot =
            cJSON_IsArray(pNode) ? shape.entry : shape.keys[p->string != nullptr ? p->string : ""];
        if (!slot) {
            slot = std::make_unique<ShapeNode>();
        }
        mapTree(p, *slot);
    }
}

cJSON *parsed(cJSON *pRoot)
{
    if (pRoot != nullptr && t_inCjson == 0 && g_bProbing) {
        std::lock_guard<std::mutex> lock(g_probeMutex);
        if (!g_pShape) {
            g_pShape = std::make_unique<ShapeNode>();
        }
        mapTree(pRoot, *g_pShape);
    }
    return pRoot;
}

void lookedUp(const cJSON *pObject, const char *pszKey)
{
    if (pObject == nullptr || pszKey == nullptr || t_inCjson != 0 || !g_bProbing) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_probeMutex);
    const auto it = g_nodes.find(pObject);
    if (it == g_nodes.end()) {
        return;
    }
    std::unique_ptr<ShapeNode> &slot = it->second->keys[pszKey];
    if (!slot) {
        slot = std::make_unique<ShapeNode>();
    }
    slot->bRead = true;
}

// The keys read under a node, in the spec's form; false when none was.
bool readKeys(const ShapeNode &node, std::string &out);

// The value of a key read, in the spec's form: an object where keys were
// looked up on it whatever it was; else what was found there (an object of
// no key read as the readers' table gives it, or empty); and where it was
// never found, the form the readers' table gives the key elsewhere, or else
// a list of {}.
std::string specOf(const std::string &key, const ShapeNode &node)
{
    std::string inner;
    if (readKeys(node, inner)) {
        return "{\"o\":" + inner + "}";
    }
    const std::string known = sweep::specOfKey(key);
    switch (node.type) {
    case 0:
        return !known.empty() ? known : std::string("{\"a\":{}}");
    case cJSON_Object:
        return known.compare(0, 5, "{\"o\":") == 0 ? known : std::string("{\"o\":{}}");
    case cJSON_Array: {
        const ShapeNode *pEntry = node.entry.get();
        if (pEntry != nullptr && pEntry->type != cJSON_Object && !readKeys(*pEntry, inner)) {
            return std::string("{\"v\":\"") + (pEntry->type == cJSON_Number ? "n" : "s") + "\"}";
        }
        return "{\"a\":" + (pEntry != nullptr && readKeys(*pEntry, inner) ? inner : std::string("{}")) + "}";
    }
    case cJSON_Number:
        return "\"n\"";
    case cJSON_True:
    case cJSON_False:
        return "\"b\"";
    default:
        return "\"s\"";
    }
}

bool readKeys(const ShapeNode &node, std::string &out)
{
    out = "{";
    for (const auto &key : node.keys) {
        std::string inner;
        const bool bBelow = readKeys(*key.second, inner) ||
                            (key.second->entry && readKeys(*key.second->entry, inner));
        if (!key.second->bRead && !bBelow) {
            continue;
        }
        out += (out.size() > 1 ? ",\"" : "\"") + key.first + "\":" + specOf(key.first, *key.second);
    }
    out += "}";
    return out.size() > 2;
}

}  // namespace

void cost::startProbe(bool bFresh)
{
    std::lock_guard<std::mutex> lock(g_probeMutex);
    if (bFresh) {
        g_pShape.reset();
        g_readShape.clear();
    }
    g_nodes.clear();
    g_bProbing = true;
}

void cost::stopProbe()
{
    std::lock_guard<std::mutex> lock(g_probeMutex);
    g_bProbing = false;
    if (g_pShape) {
        // An Ovra reply's keys are read under its envelope's Data.
        const ShapeNode *pData = g_pShape.get();
        const auto response = pData->keys.find("Response");
        if (response != pData->keys.end() && response->second->keys.count("Data") != 0) {
            pData = response->second->keys.at("Data").get();
        }
        std::string keys;
        if (readKeys(*pData, keys)) {
            g_readShape = keys;
        }
    }
    std::unordered_map<const cJSON *, ShapeNode *>().swap(g_nodes);
}

void cost::forgetProbe()
{
    std::lock_guard<std::mutex> lock(g_probeMutex);
    g_pShape.reset();
}

const std::string &cost::readShape()
{
    return g_readShape;
}

extern "C" {

cJSON *cJSON_ParseWithLengthOpts(const char *value, size_t buffer_length, const char **return_parse_end,
                                 cJSON_bool require_null_terminated)
{
    static const auto real = realCjson<cJSON *(*)(const char *, size_t, const char **, cJSON_bool)>(
        "cJSON_ParseWithLengthOpts");
    ++t_inCjson;
    cJSON *p = real(value, buffer_length, return_parse_end, require_null_terminated);
    --t_inCjson;
    return parsed(p);
}

cJSON *cJSON_ParseWithOpts(const char *value, const char **return_parse_end, cJSON_bool require_null_terminated)
{
    static const auto real = realCjson<cJSON *(*)(const char *, const char **, cJSON_bool)>("cJSON_ParseWithOpts");
    ++t_inCjson;
    cJSON *p = real(value, return_parse_end, require_null_terminated);
    --t_inCjson;
    return parsed(p);
}

cJSON *cJSON_ParseWithLength(const char *value, size_t buffer_length)
{
    static const auto real = realCjson<cJSON *(*)(const char *, size_t)>("cJSON_ParseWithLength");
    ++t_inCjson;
    cJSON *p = real(value, buffer_length);
    --t_inCjson;
    return parsed(p);
}

cJSON *cJSON_Parse(const char *value)
{
    static const auto real = realCjson<cJSON *(*)(const char *)>("cJSON_Parse");
    ++t_inCjson;
    cJSON *p = real(value);
    --t_inCjson;
    return parsed(p);
}

cJSON *cJSON_GetObjectItem(const cJSON *const object, const char *const string)
{
    static const auto real = realCjson<cJSON *(*)(const cJSON *, const char *)>("cJSON_GetObjectItem");
    lookedUp(object, string);
    return real(object, string);
}

cJSON *cJSON_GetObjectItemCaseSensitive(const cJSON *const object, const char *const string)
{
    static const auto real =
        realCjson<cJSON *(*)(const cJSON *, const char *)>("cJSON_GetObjectItemCaseSensitive");
    lookedUp(object, string);
    return real(object, string);
}

cJSON_bool cJSON_HasObjectItem(const cJSON *object, const char *string)
{
    static const auto real = realCjson<cJSON_bool (*)(const cJSON *, const char *)>("cJSON_HasObjectItem");
    lookedUp(object, string);
    return real(object, string);
}

// The library's own look-up of a member (common/bp/json_text.h), handed
// here by the linker (bench/CMakeLists.txt).
cJSON *realJsonMember(const cJSON *object, const char *string)
    __asm__("__real__ZN9ns_Velkit10jsonMemberEPK5cJSONPKc");
cJSON *probedJsonMember(const cJSON *object, const char *string)
    __asm__("__wrap__ZN9ns_Velkit10jsonMemberEPK5cJSONPKc");
cJSON *probedJsonMember(const cJSON *object, const char *string)
{
    lookedUp(object, string);
    return realJsonMember(object, string);
}

void cJSON_Delete(cJSON *item)
{
    static const auto real = realCjson<void (*)(cJSON *)>("cJSON_Delete");
    if (g_bProbing && item != nullptr) {
        // A tree deleted leaves its nodes' addresses to others.
        std::lock_guard<std::mutex> lock(g_probeMutex);
        std::vector<const cJSON *> pending{item};
        while (!pending.empty()) {
            const cJSON *p = pending.back();
            pending.pop_back();
            g_nodes.erase(p);
            for (const cJSON *c = p->child; c != nullptr; c = c->next) {
                pending.push_back(c);
            }
        }
    }
    real(item);
}

}  // extern "C"

// ---- one family in a process of its own ---------------------------------------

namespace {

using cost::Road;
using cost::Step;

// A road that misses is weighed again, up to this many readings in all,
// and decided on the lowest of each figure: what runs beside a call (the
// library's own threads, the other processes of a loaded machine) only
// ever adds to it. A miss of the memory a call holds while its caller
// waits for it (a road whose work ends as the call returns) is the same at
// every reading, and is not weighed again.
constexpr int kReadings = 3;

// The families run side by side, the Ovra family's 800 roads in four
// processes: what a road costs is its own process's heap and processor
// time, which the others running beside it do not change (they slow it, as
// a loaded machine does).
std::vector<cost::Family> families()
{
    return {{"ovra", cost::ovraRoads, 4}, {"onvif", cost::onvifRoads, 1, true}, {"push", cost::pushRoads, 1, true},
            {"push-v30", cost::alarmV30Roads, 1, true}, {"stream", cost::streamRoads},
            {"check", cost::checkRoads, 1, true}};
}

// The rows a family's processes print carry the road's index first, so that
// the rows of its shards come out in the family's order.
void printIndexed(size_t index, const std::string &name, const Step *pSteps, size_t udwSteps, const char *pszVerdict)
{
    std::printf("%06zu ", index);
    cost::printRow(name, pSteps, udwSteps, pszVerdict);
}

void status(int fd, const std::string &line)
{
    const std::string out = line + "\n";
    if (write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size())) {
        _exit(4);
    }
}

// Ends the process, the row printed as missed, when a call passes its watch.
class Watch {
public:
    explicit Watch(int statusFd) : m_statusFd(statusFd), m_thread([this] { run(); }) {}
    ~Watch()
    {
        m_bStop = true;
        m_thread.join();
    }
    void arm(size_t index, const Road *pRoad, const Step *pSteps, size_t udwDone, const cost::Meter *pMeter)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_index = index;
        m_pRoad = pRoad;
        m_pSteps = pSteps;
        m_udwDone = udwDone;
        m_pMeter = pMeter;
    }
    void disarm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pMeter = nullptr;
    }

private:
    void run()
    {
        while (!m_bStop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_pMeter == nullptr) {
                continue;
            }
            const double dMiB = m_pMeter->peakMiBSoFar();
            const double dCpu = m_pMeter->cpuSoFar();
            if (dMiB < cost::kWatchMiB && dCpu < cost::kWatchCpu) {
                continue;
            }
            char sz[160];
            snprintf(sz, sizeof(sz), "MISSED: ended at %s past its watch (%.0f MiB, %.1f s of CPU)",
                     cost::stepName(m_udwDone), dMiB, dCpu);
            printIndexed(m_index, m_pRoad->name, m_pSteps, m_udwDone, sz);
            status(m_statusFd, "E " + std::to_string(m_index) + " 1");
            _exit(3);
        }
    }

    int m_statusFd;
    std::mutex m_mutex;
    size_t m_index = 0;
    const Road *m_pRoad = nullptr;
    const Step *m_pSteps = nullptr;
    size_t m_udwDone = 0;
    const cost::Meter *m_pMeter = nullptr;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// Waits (for 2 s at most) until the heap is back within 256 KiB of base.
void settle(int64_t base)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (cost::liveBytes() > base + 256 * 1024 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The road at each step; false when it sent the device nothing at the
// first (a later step that reaches nothing misses). With bLower, each
// figure already in steps is kept where it is the lower.
bool measure(Watch &watch, size_t index, const Road &road, Step *steps, bool bLower)
{
    for (size_t udwDone = 0; udwDone < cost::kSteps; ++udwDone) {
        const unsigned scale = cost::kScales[udwDone];
        if (road.prepare) {
            road.prepare(scale);
        }
        Step step;
        cost::Meter meter;
        // Each call takes its memory from the system afresh, as the first
        // one did: otherwise a call at one size would find the pages a
        // smaller one left, and the next size pays for them alone.
        malloc_trim(0);
        const int64_t base = cost::liveBytes();
        g_heldBase = base;
        g_held = 0;
        g_pszStore = nullptr;
        meter.start();
        watch.arm(index, &road, steps, udwDone, &meter);
        step.reach = road.drive(scale);
        step.cost = meter.stop();
        watch.disarm();
        step.reach.dHeldMiB = std::max(step.reach.dHeldMiB, static_cast<double>(g_held.load()) / (1024.0 * 1024.0));
        if (g_pszStore.load() != nullptr) {
            step.reach.pszStore = g_pszStore.load();
        }
        if (road.bAsync) {
            settle(base);
        }
        if (!step.reach.bReached && udwDone == 0) {
            return false;
        }
        // The plain reader right after the road, at the sizes its CPU a MiB
        // is counted between, under what runs beside both.
        if (road.reference && udwDone < cost::kGrowthSteps) {
            watch.arm(index, &road, steps, udwDone, &meter);
            meter.start();
            step.reference = road.reference(scale);
            step.referenceCost = meter.stop();
            watch.disarm();
            step.bReferenced = true;
        }
        if (bLower && step.reach.bReached && steps[udwDone].reach.bReached) {
            step.cost.dPeakMiB = std::min(step.cost.dPeakMiB, steps[udwDone].cost.dPeakMiB);
            step.cost.dCpu = std::min(step.cost.dCpu, steps[udwDone].cost.dCpu);
            step.reach.dHeldMiB = std::min(step.reach.dHeldMiB, steps[udwDone].reach.dHeldMiB);
            if (step.bReferenced && steps[udwDone].bReferenced) {
                step.referenceCost.dCpu = std::min(step.referenceCost.dCpu, steps[udwDone].referenceCost.dCpu);
            }
        }
        steps[udwDone] = step;
    }
    return true;
}

// The keys the road reads, learnt at kProbe (readShape()).
void learn(const Road &road)
{
    for (unsigned round = 0; road.bLearns && round < cost::kProbeRounds; ++round) {
        const std::string before = cost::readShape();
        if (road.prepare) {
            road.prepare(cost::kProbe);
        }
        const int64_t base = cost::liveBytes();
        cost::startProbe(false);
        road.drive(cost::kProbe);
        cost::stopProbe();
        if (road.bAsync) {
            settle(base);
        }
        if (round != 0 && cost::readShape() == before) {
            break;
        }
    }
    // What the probe mapped goes before the road is weighed.
    cost::forgetProbe();
}

// Status lines: "N <roads>", "B <index> <name>" as a road begins and "R
// <export>" for each export it calls, "E <index> <0 met | 1 missed | 2
// reached no device | 3 not in the filter>" as it ends, "D" when the roads
// of its shard (those whose index leaves shard over shards) are done.
int worker(const cost::Family &family, size_t from, const std::string &filter, unsigned shard, int statusFd)
{
    LOG_SetWriteFlag(0);
    // The servers the library starts listen on the loopback only.
    ns_Velkit::CTcpAcceptThread::setBindAddressForTesting(htonl(INADDR_LOOPBACK));
    std::vector<Road> roads = family.open();
    status(statusFd, "N " + std::to_string(roads.size()));
    if (roads.empty()) {
        return 1;
    }
    {
        Watch watch(statusFd);
        for (size_t i = from; i < roads.size(); ++i) {
            const Road &road = roads[i];
            if (i % family.udwShards != shard) {
                continue;
            }
            if (!filter.empty() && road.name.find(filter) == std::string::npos) {
                status(statusFd, "E " + std::to_string(i) + " 3");
                continue;
            }
            status(statusFd, "B " + std::to_string(i) + " " + road.name);
            for (const std::string &name : road.exports) {
                status(statusFd, "R " + name);
            }
            // A first call at the smallest size, not counted: what any first
            // call allocates once (caches, a thread's first use) is not the
            // reply's. What the road before read is forgotten first.
            cost::startProbe(true);
            cost::stopProbe();
            if (road.prepare) {
                road.prepare(cost::kScales[0]);
            }
            const int64_t base = cost::liveBytes();
            road.drive(cost::kScales[0]);
            if (road.bAsync) {
                settle(base);
            }
            learn(road);
            Step steps[cost::kSteps];
            if (!measure(watch, i, road, steps, false)) {
                if (family.bEveryRoadReaches) {
                    printIndexed(i, road.name, steps, 1, "MISSED: reached nothing at the first size");
                }
                status(statusFd, "E " + std::to_string(i) + (family.bEveryRoadReaches ? " 1" : " 2"));
                continue;
            }
            std::string why;
            bool bSettled = false;
            bool bMet = cost::judge(road, steps, cost::kSteps, why, &bSettled);
            for (int reading = 1; !bMet && !bSettled && reading < kReadings; ++reading) {
                Step again[cost::kSteps];
                std::copy(steps, steps + cost::kSteps, again);
                if (!measure(watch, i, road, again, true)) {
                    break;
                }
                std::copy(again, again + cost::kSteps, steps);
                bMet = cost::judge(road, steps, cost::kSteps, why, &bSettled);
            }
            const std::string verdict = !bMet         ? "MISSED:" + why
                                        : road.bCheck ? std::string("over its goal, as the fault it is for must be")
                                                      : std::string();
            printIndexed(i, road.name, steps, cost::kSteps, verdict.c_str());
            status(statusFd, "E " + std::to_string(i) + (bMet ? " 0" : " 1"));
        }
    }
    status(statusFd, "D");
    KORVAL_Cleanup();
    roads.clear();
    return 0;
}

struct Tally {
    size_t udwRoads = 0;     // in the family's table
    size_t udwWeighed = 0;   // reached the device and were measured
    size_t udwMissed = 0;
    size_t udwUnreached = 0;
    size_t udwFiltered = 0;  // not in the filter
    bool bOpened = true;
    std::set<std::string> weighed;    // the exports of the roads weighed
    std::set<std::string> unreached;  // of those that sent the device nothing
};

// Runs a shard of a family's roads, in as many processes as it takes, their
// rows printed into out.
Tally runFamily(const cost::Family &family, const std::string &filter, unsigned shard, FILE *out)
{
    Tally t;
    size_t next = 0;
    bool bCounted = false;
    while (!bCounted || next < t.udwRoads) {
        int fds[2];
        if (pipe(fds) != 0) {
            t.bOpened = false;
            return t;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            if (dup2(fileno(out), STDOUT_FILENO) < 0) {
                _exit(5);
            }
            _exit(worker(family, next, filter, shard, fds[1]));
        }
        close(fds[1]);
        FILE *in = fdopen(fds[0], "r");
        char szLine[512];
        long begun = -1;
        std::string begunName;
        std::vector<std::string> begunExports;
        while (in != nullptr && std::fgets(szLine, sizeof(szLine), in) != nullptr) {
            std::string line(szLine);
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
            }
            if (line[0] == 'N') {
                t.udwRoads = std::strtoul(line.c_str() + 2, nullptr, 10);
                bCounted = true;
            } else if (line[0] == 'B') {
                char *pEnd = nullptr;
                begun = std::strtol(line.c_str() + 2, &pEnd, 10);
                begunName = pEnd != nullptr && *pEnd == ' ' ? pEnd + 1 : "";
                begunExports.clear();
            } else if (line[0] == 'R') {
                begunExports.push_back(line.substr(2));
            } else if (line[0] == 'D') {
                next = t.udwRoads;
            } else if (line[0] == 'E') {
                char *pEnd = nullptr;
                const size_t index = std::strtoul(line.c_str() + 2, &pEnd, 10);
                const int outcome = std::atoi(pEnd);
                t.udwWeighed += outcome < 2 ? 1 : 0;
                t.udwMissed += outcome == 1 ? 1 : 0;
                t.udwUnreached += outcome == 2 ? 1 : 0;
                t.udwFiltered += outcome == 3 ? 1 : 0;
                (outcome == 2 ? t.unreached : t.weighed).insert(begunExports.begin(), begunExports.end());
                begunExports.clear();
                next = index + 1;
                begun = -1;
            }
        }
        if (in != nullptr) {
            std::fclose(in);
        }
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        if (!bCounted) {
            std::fprintf(out, "%06zu %s: the family could not start (its peers, the library or the login)\n", next,
                         family.pszName);
            t.bOpened = false;
            return t;
        }
        if (begun >= 0) {
            cost::Step none[cost::kSteps];
            for (cost::Step &step : none) {
                step.reach.bReached = false;
            }
            char sz[96];
            snprintf(sz, sizeof(sz), "MISSED: its process ended (status %d)", wstatus);
            std::fprintf(out, "%06ld ", begun);
            cost::printRow(begunName, none, cost::kSteps, sz, out);
            ++t.udwWeighed;
            ++t.udwMissed;
            t.weighed.insert(begunExports.begin(), begunExports.end());
            next = static_cast<size_t>(begun) + 1;
        }
    }
    return t;
}

// The exports on a session the roads do not weigh, and why; every other
// export on a session is weighed or sends the device nothing on an Ovra
// session, or the run misses.
const std::map<std::string, const char *> &notWeighed()
{
    static const std::map<std::string, const char *> kWhy = {
        {"KORVAL_CreateVoiceBroadcastGroup", "sends voice to devices; reads no stream of theirs"},
        {"KORVAL_StartVoiceBroadcast", "sends voice to devices; reads no stream of theirs"},
        {"KORVAL_StartRtmpKeepAlive", "keeps the RTMP stream of a cloud device's play handle"},
    };
    return kWhy;
}

// The exports on a session handle the header declares (the export sweep's
// table: those it calls and those it leaves out), each weighed, sending
// the device nothing on an Ovra session or named in notWeighed(); false
// when one is none of these.
bool coverage(const std::set<std::string> &weighed, const std::set<std::string> &unreached)
{
    std::vector<std::string> all;
    for (const sweep::Export &e : sweep::allExports()) {
        all.push_back(e.pszName);
    }
    for (const sweep::LeftOut &l : sweep::leftOut()) {
        all.push_back(l.pszName);
    }
    size_t udwWeighed = 0;
    size_t udwNothing = 0;
    std::string reasons;
    std::string unaccounted;
    for (const std::string &name : all) {
        if (weighed.count(name) != 0) {
            ++udwWeighed;
        } else if (unreached.count(name) != 0) {
            ++udwNothing;
        } else if (notWeighed().count(name) != 0) {
            reasons += "  " + name + ": " + notWeighed().at(name) + "\n";
        } else {
            unaccounted += " " + name;
        }
    }
    std::string beyond;  // weighed exports that take no session handle (the logins)
    for (const std::string &name : weighed) {
        beyond += std::find(all.begin(), all.end(), name) == all.end() ? " " + name : "";
    }
    std::printf("Exports: of the %zu the header declares on a session handle (%zu the export sweep calls, %zu it "
                "leaves out), %zu weighed, %zu send the device nothing on an Ovra session, %zu not weighed:\n%s",
                all.size(), sweep::allExports().size(), sweep::leftOut().size(), udwWeighed, udwNothing,
                notWeighed().size(), reasons.c_str());
    std::printf("Weighed besides, taking no session handle:%s\n", beyond.c_str());
    if (!unaccounted.empty()) {
        std::printf("MISSED: neither weighed nor sending the device nothing, and no reason given:%s\n",
                    unaccounted.c_str());
    }
    return unaccounted.empty();
}

}  // namespace

int main(int argc, char **argv)
{
    signal(SIGPIPE, SIG_IGN);
    const auto start = std::chrono::steady_clock::now();
    const std::string only = argc > 1 ? argv[1] : "";
    const std::string filter = argc > 2 ? argv[2] : "";
    std::printf("Each road at two sizes of what the device sends, 100 times apart, and at its densest shape (a "
                "list's road to just under 2^21 values); a road misses when its peak, less what the bounded store "
                "it fills holds at its end (a list's handle as its walk begins, at its bound where the Find failed "
                "past it with 202; a report queue behind a busy callback) and less %.0f MiB, passes %.0f bytes a byte sent at a step of 256 KiB or more (a cJSON "
                "tree of its densest text, \"[0,0,...]\", 36 a byte, and the text beside it), when that store "
                "holds over %.0f MiB (its 64 MiB and an eighth), when its peak reaches %.0f MiB, when from one "
                "size to the other its peak grows over %.1f times as fast as what was sent or its CPU over %.1f "
                "times (from no less than %.0f MiB, %.2f s), when one reply takes over %.0f s, when (what is read "
                "as it comes) a MiB takes over %.1f times what a plain reader of the benchmark's own takes of the "
                "same bytes in the same pieces beside it (from no less than %.2f s from one size to the other) "
                "and %.2f s, "
                "or when a step reaches nothing; the check of the benchmark, a reader that moves all it holds at "
                "every receive, must pass that goal. A road that misses on what varies (its CPU, a push's "
                "threads) is weighed again, %d readings at most, on the lowest of each figure.\n",
                cost::kAllowanceMiB, cost::kPerByte, cost::kHeldCapMiB, cost::kPeakCapMiB, cost::kSlack,
                cost::kCpuSlack, cost::kAllowanceMiB, cost::kAllowanceCpu, cost::kCpuCap, cost::kCpuMultiple,
                cost::kAllowanceCpu, cost::kOwnCpuPerMiB, kReadings);
    cost::printHeader();
    size_t udwRoads = 0;
    size_t udwWeighed = 0;
    size_t udwMissed = 0;
    bool bAllOpened = true;
    bool bFamily = false;
    std::string counts;
    std::set<std::string> weighed;
    std::set<std::string> unreached;
    // Every shard of every family named, side by side, each printing into a
    // file of its own; then each family's rows in its order.
    struct Job {
        const cost::Family *pFamily;
        unsigned shard;
        FILE *out;
        Tally t;
    };
    const std::vector<cost::Family> all = families();
    std::vector<Job> jobs;
    for (const cost::Family &family : all) {
        for (unsigned shard = 0; (only.empty() || only == family.pszName) && shard < family.udwShards; ++shard) {
            jobs.push_back(Job{&family, shard, std::tmpfile(), Tally()});
        }
    }
    std::fflush(stdout);
    std::vector<std::thread> threads;
    for (Job &job : jobs) {
        threads.emplace_back([&job, &filter] {
            if (job.out == nullptr) {
                job.t.bOpened = false;
                return;
            }
            job.t = runFamily(*job.pFamily, filter, job.shard, job.out);
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (const cost::Family &family : all) {
        Tally t;
        std::vector<std::pair<std::string, std::string>> lines;  // by the road's index, as printed
        for (Job &job : jobs) {
            if (job.pFamily != &family) {
                continue;
            }
            bFamily = true;
            t.udwRoads = std::max(t.udwRoads, job.t.udwRoads);
            t.udwWeighed += job.t.udwWeighed;
            t.udwMissed += job.t.udwMissed;
            t.udwUnreached += job.t.udwUnreached;
            t.bOpened = t.bOpened && job.t.bOpened;
            t.weighed.insert(job.t.weighed.begin(), job.t.weighed.end());
            t.unreached.insert(job.t.unreached.begin(), job.t.unreached.end());
            std::string key;
            char szLine[1024];
            std::rewind(job.out);
            while (job.out != nullptr && std::fgets(szLine, sizeof(szLine), job.out) != nullptr) {
                std::string line(szLine);
                if (line.size() > 7 && line[6] == ' ' && line.find_first_not_of("0123456789") == 6) {
                    key = line.substr(0, 6);
                    line.erase(0, 7);
                }
                lines.emplace_back(key, line);
            }
            if (job.out != nullptr) {
                std::fclose(job.out);
            }
        }
        if (lines.empty() && t.udwRoads == 0 && t.bOpened) {
            continue;
        }
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &line : lines) {
            std::fputs(line.second.c_str(), stdout);
        }
        udwRoads += t.udwRoads;
        udwWeighed += t.udwWeighed;
        udwMissed += t.udwMissed;
        bAllOpened = bAllOpened && t.bOpened;
        weighed.insert(t.weighed.begin(), t.weighed.end());
        unreached.insert(t.unreached.begin(), t.unreached.end());
        counts += std::string(counts.empty() ? "" : "; ") + family.pszName + " " + std::to_string(t.udwWeighed) +
                  " of " + std::to_string(t.udwRoads) + " through " + std::to_string(t.weighed.size()) + " exports";
        if (t.udwUnreached != 0) {
            counts += ", " + std::to_string(t.udwUnreached) + " send the device nothing on this session";
        }
    }
    const double dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu roads weighed of %zu (%s), %zu missed their goal, in %.0f s\n", udwWeighed, udwRoads,
                counts.c_str(), udwMissed, dSeconds);
    // A family or a filter that names no road weighs nothing, and passes nothing.
    if (!bFamily || udwWeighed == 0) {
        std::printf("MISSED: no road weighed (%s%s%s)\n", bFamily ? "" : "no family named ", only.c_str(),
                    filter.empty() ? "" : (", filter \"" + filter + "\"").c_str());
        return 1;
    }
    // Whether every export is accounted for only a whole run can tell.
    const bool bCovered = !only.empty() || !filter.empty() || coverage(weighed, unreached);
    return udwMissed == 0 && bAllOpened && bCovered ? 0 : 1;
}
