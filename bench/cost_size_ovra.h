// The ovra family: every export of the export sweep's table on an Ovra
// session, against a hostile device (tests/support/hostile_device.h) that
// answers each request with sweep::sizedDocument(scale): every key the Ovra
// readers take, its arrays of 2 x scale entries, its numbers that count and
// its texts 8 x scale characters long. A call gets the document for its
// first 24 requests (each step of a dispatcher's for its own), "{}" after
// them, as in the sweep.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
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

// What the device process and the measuring process both see.
struct OvraShared {
    std::atomic<unsigned> scale{1};
    std::atomic<unsigned> budgetUsed{0};
    std::atomic<unsigned> requests{0};
    std::atomic<uint64_t> bytes{0};
};

struct OvraSession {
    OvraShared *pShared = nullptr;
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
    if (s->pShared == nullptr) {
        return {};
    }
    OvraShared *pShared = s->pShared;
    s->device = std::make_unique<PeerProcess>([pShared]() -> PeerHandler {
        auto docs = std::make_shared<std::vector<std::string>>();
        for (unsigned scale : kScales) {
            docs->push_back(sweep::sizedDocument(scale));
        }
        auto device = std::make_shared<korval_test::HostileDevice>([pShared, docs](const devsim::Request &) {
            ++pShared->requests;
            if (++pShared->budgetUsed > kOvraRequestsPerCall) {
                return std::string("{}");
            }
            const unsigned scale = pShared->scale.load();
            for (size_t i = 0; i < kSteps; ++i) {
                if (kScales[i] == scale) {
                    pShared->bytes += (*docs)[i].size();
                    return (*docs)[i];
                }
            }
            return std::string("{}");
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
    DeviceLoginRecord stRecord = korval_test::ovraLoginRecord(s->device->port(), korval_test::HostileDevice::kUser,
                                                             korval_test::HostileDevice::kPassword);
    LoginLockInfo stLock{};
    s->lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
    char szFile[] = "/tmp/cost_size.XXXXXX";
    const int fd = mkstemp(szFile);
    if (s->lpUserID == nullptr || fd < 0 || write(fd, "sweep", 5) != 5) {
        std::printf("ovra: no session (%u)\n", KORVAL_GetLastError());
        return {};
    }
    close(fd);
    s->strFile = szFile;
    s->inputs.strFile = s->strFile;
    s->inputs.strUrl = "http://127.0.0.1:" + std::to_string(s->device->port()) + "/sweep";
    s->inputs.pBudgetUsed = &pShared->budgetUsed;

    std::vector<Road> roads;
    for (const sweep::Export &e : sweep::allExports()) {
        Road road;
        road.name = e.pszName;
        road.exports = {e.pszName};
        road.prepare = [s](unsigned scale) {
            s->pShared->scale = scale;
            s->pShared->budgetUsed = 0;
            s->pShared->requests = 0;
            s->pShared->bytes = 0;
        };
        road.drive = [s, e](unsigned) {
            {
                sweep::Call call(s->lpUserID, s->inputs);
                e.call(call);
                call.check();
            }
            Reach r;
            r.udwCount = s->pShared->requests.load();
            r.ullBytes = s->pShared->bytes.load();
            r.bReached = r.ullBytes > 0;
            return r;
        };
        roads.push_back(std::move(road));
    }
    return roads;
}

}  // namespace cost
