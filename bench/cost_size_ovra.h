// The ovra family: every export of the export sweep's table on an Ovra
// session, against a hostile device (tests/support/hostile_device.h) that
// answers each request with sweep::sizedDocument(scale) of the keys the
// road's first calls read (readShape(); of every key the Ovra readers take
// where it read none): its arrays of 2 x scale entries, its numbers that
// count and its texts 8 x scale characters long; at the densest step with
// sweep::denseDocument of those keys: where that call walked a Find's list,
// just under the 2^21 values a reply's parse takes (about 6 MB of {}),
// elsewhere 1 MiB of {}. A call gets the document for its first 24 requests
// (each step of a dispatcher's for its own), "{}" after them, as in the
// sweep. The login's densest replies carry 20,000,000 {} (60 MB: the
// densest reply inside the 64 MiB bound, which no reader takes apart) under
// a key no reader takes.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "bench/cost_size_peer.h"
#include "bench/cost_size_road.h"
#include "sweep/hostile_document.h"
#include "sweep/sweep_call.h"
#include "tests/support/hostile_device.h"
#include "tests/support/ovra_login_record.h"

namespace cost {

constexpr unsigned kOvraRequestsPerCall = 24;
constexpr size_t kDenseBuffer = 16 * 1024 * 1024;  // the most a densest document may be
constexpr size_t kPaddingValues = 20000000;

// The road's own document (of the keys it reads: sized at S and 100 S, the
// densest at its densest step), written by the measuring process before
// the step; the device answers with it while bOwn is set.
struct DenseDocument {
    std::atomic<bool> bOwn{false};
    std::atomic<size_t> size{0};
    char text[kDenseBuffer];
};

// What the device process and the measuring process both see.
struct OvraShared {
    std::atomic<unsigned> scale{1};
    std::atomic<unsigned> budgetUsed{0};
    std::atomic<unsigned> requests{0};
    std::atomic<uint64_t> bytes{0};
    std::atomic<bool> bPadSession{false};  // the session's own replies carry the document too
};

// The walks of a Find's list begun since the road's call began (the handle
// weighed as each begins).
inline std::atomic<unsigned> &walksBegun()
{
    static std::atomic<unsigned> s_udwWalks{0};
    return s_udwWalks;
}
inline void walkBegins()
{
    ++walksBegun();
    noteHeld();
}

struct OvraSession {
    OvraShared *pShared = nullptr;
    DenseDocument *pDense = nullptr;
    std::unique_ptr<PeerProcess> device;
    LPVOID lpUserID = nullptr;
    std::string strFile;
    sweep::Inputs inputs;
    ~OvraSession()
    {
        if (!strFile.empty()) {
            unlink(strFile.c_str());
        }
    }
};

inline std::vector<Road> ovraRoads()
{
    auto s = std::make_shared<OvraSession>();
    s->pShared = sharedValue<OvraShared>();
    s->pDense = sharedValue<DenseDocument>();
    if (s->pShared == nullptr || s->pDense == nullptr) {
        return {};
    }
    OvraShared *pShared = s->pShared;
    DenseDocument *pDense = s->pDense;
    s->device = std::make_unique<PeerProcess>([pShared, pDense]() -> PeerHandler {
        // By step: the sized documents, and the padding of the login's densest replies.
        auto docs = std::make_shared<std::vector<std::string>>();
        for (unsigned scale : kScales) {
            if (scale != kDense) {
                docs->push_back(sweep::sizedDocument(scale));
            } else {
                std::string padding = "[{}";
                padding.reserve(3 * kPaddingValues + 1);
                for (size_t i = 1; i < kPaddingValues; ++i) {
                    padding += ",{}";
                }
                docs->push_back(padding + "]");
            }
        }
        auto device = std::make_shared<korval_test::HostileDevice>([pShared, pDense, docs](const devsim::Request &) {
            ++pShared->requests;
            if (++pShared->budgetUsed > kOvraRequestsPerCall) {
                return std::string("{}");
            }
            const unsigned scale = pShared->scale.load();
            if (pDense->bOwn) {
                pShared->bytes += pDense->size.load();
                return std::string(pDense->text, pDense->size.load());
            }
            for (size_t i = 0; i < kSteps; ++i) {
                if (kScales[i] == scale) {
                    pShared->bytes += (*docs)[i].size();
                    return (*docs)[i];
                }
            }
            return std::string("{}");
        });
        // A login's replies keep what the session needs and carry the
        // document beside it, under a key no reader takes.
        device->reshapeSession([pShared, docs](std::string &body) {
            const size_t open = body.find_first_not_of(" \r\n\t");
            if (!pShared->bPadSession || open == std::string::npos || body[open] != '{') {
                return;
            }
            const unsigned scale = pShared->scale.load();
            const std::string &doc = (*docs)[scale == kDense ? 2 : scale >= 100 ? 1 : 0];
            const size_t next = body.find_first_not_of(" \r\n\t", open + 1);
            body.insert(open + 1, "\"Padding\":" + doc + (next != std::string::npos && body[next] == '}' ? "" : ","));
            ++pShared->requests;
            pShared->bytes += doc.size();
        });
        const bool bStarted = device->start();
        return [device, bStarted](const Command &) {
            return Answer{bStarted ? device->port() : 0u, 0};
        };
    });
    // The keep-alive cycle (which renews the subscriptions some exports make)
    // would put its requests, and the document's cost, into other roads.
    if (s->device->port() == 0 || KORVAL_Init() != TRUE || !KORVAL_SetConnectTime(3600, 3)) {
        return {};
    }
    sweep::Call::s_pfnWalkBegins = walkBegins;
    char szFile[] = "/tmp/cost_size.XXXXXX";
    const int fd = mkstemp(szFile);
    if (fd < 0 || write(fd, "sweep", 5) != 5) {
        return {};
    }
    close(fd);
    s->strFile = szFile;
    s->inputs.strFile = s->strFile;
    s->inputs.strUrl = "http://127.0.0.1:" + std::to_string(s->device->port()) + "/sweep";
    s->inputs.pBudgetUsed = &pShared->budgetUsed;

    auto login = [s]() {
        DeviceLoginRecord stRecord = korval_test::ovraLoginRecord(
            s->device->port(), korval_test::HostileDevice::kUser, korval_test::HostileDevice::kPassword);
        LoginLockInfo stLock{};
        return KORVAL_Login_V30(&stRecord, &stLock);
    };
    auto reset = [s](unsigned scale) {
        s->pShared->scale = scale;
        s->pShared->budgetUsed = 0;
        s->pShared->requests = 0;
        s->pShared->bytes = 0;
    };
    // The road's document before each step: of the keys it read (a list's
    // road's densest of more values), at kProbe of those it read so far (at
    // first of every key); at S and 100 S of every key where it read none.
    auto document = [s](unsigned scale, bool bList) {
        const std::string &shape = readShape();
        std::string doc;
        if (scale == kProbe) {
            doc = sweep::denseDocument(shape, kProbeValues);
        } else if (scale == kDense) {
            doc = shape.empty() ? std::string("{}")
                                : sweep::denseDocument(shape, bList ? kDenseListValues : kDenseValues);
        } else if (!shape.empty()) {
            doc = sweep::sizedDocument(scale, shape);
        } else {
            s->pDense->bOwn = false;
            return;
        }
        const size_t size = std::min(doc.size(), sizeof(s->pDense->text));
        std::memcpy(s->pDense->text, doc.data(), size);
        s->pDense->size = size;
        s->pDense->bOwn = true;
    };
    // Before a step of an export's road: the session, the device's answers
    // (the densest of a list's where *pbList).
    auto preparing = [s, login, reset, document](std::shared_ptr<bool> pbList) {
        return [s, login, reset, document, pbList](unsigned scale) {
            if (s->lpUserID == nullptr && (s->lpUserID = login()) == nullptr) {
                std::printf("ovra: no session (%u)\n", KORVAL_GetLastError());
            }
            reset(scale);
            document(scale, pbList && *pbList);
        };
    };
    auto reached = [s]() {
        Reach r;
        r.udwCount = s->pShared->requests.load();
        r.ullBytes = s->pShared->bytes.load();
        r.bReached = r.ullBytes > 0;
        return r;
    };
    std::vector<Road> roads;
    // The login reads the device's answers too: a login and a logout at each
    // size, before the session the exports share is logged in.
    roads.push_back(makeRoad(
        "KORVAL_Login_V30 (Ovra)", {"KORVAL_Login_V30", "KORVAL_Logout"},
        [s, login, reached](unsigned) {
            s->pShared->bPadSession = true;
            LPVOID lpUserID = login();
            if (lpUserID != nullptr) {
                (void)KORVAL_Logout(lpUserID);
            }
            s->pShared->bPadSession = false;
            return reached();
        },
        reset));
    // The serial channel's opening reads the device's serial ends as
    // KORVAL_GetSerialTrans does; the channel, when one opens, is closed.
    Road serial = makeRoad("KORVAL_SerialStart", {"KORVAL_SerialStart"}, [s, reached](unsigned) {
        std::vector<char> in(KORVAL_SERIAL_START_INBUF_SIZE, 0);
        LPVOID lpSerial = KORVAL_SerialStart(
            s->lpUserID, in.data(), in.size(), [](LPVOID, INT32, CHAR *, INT64, LPVOID) {}, nullptr);
        if (lpSerial != nullptr) {
            (void)KORVAL_SerialStop(lpSerial);
        }
        return reached();
    });
    for (const sweep::Export &e : sweep::allExports()) {
        Road road;
        road.name = e.pszName;
        road.exports = {e.pszName};
        road.bLearns = true;
        // Whether the road's calls before its densest step walked a list.
        auto pbList = std::make_shared<bool>(false);
        road.prepare = preparing(pbList);
        road.drive = [s, e, reached, pbList](unsigned scale) {
            walksBegun() = 0;
            uint32_t udwError = 0;
            {
                sweep::Call call(s->lpUserID, s->inputs);
                e.call(call);
                udwError = call.succeeded() ? 0 : KORVAL_GetLastError();
                call.check();
            }
            *pbList = *pbList || (scale != kDense && walksBegun() != 0);
            Reach r = reached();
            r.udwError = udwError;
            r.bList = *pbList;
            return r;
        };
        if (!serial.prepare) {
            serial.prepare = preparing(nullptr);
            roads.push_back(serial);
        }
        roads.push_back(std::move(road));
    }
    return roads;
}

}  // namespace cost
