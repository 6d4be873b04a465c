#include "platform/cloud/skyrelay.h"

#include <atomic>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "platform/cloud/stun_probe.h"

namespace ns_Velkit {

namespace {

// Several login workers call the layer at once; each reads back the code
// of its own failure.
thread_local uint32_t t_udwLastError = 0;

std::atomic<CloudService *> g_pService{nullptr};

CloudService &service()
{
    static CloudService s_none;  // no cloud to reach
    CloudService *pService = g_pService.load(std::memory_order_acquire);
    return pService != nullptr ? *pService : s_none;
}

// What an unreachable cloud answers: a null handle or 0 with the "could
// not connect" code; an operation without a result just returns.
template <typename R>
R unreachable()
{
    t_udwLastError = kSkyrelayErrUnreachable;
    return R();
}

template <>
void unreachable<void>()
{
}

}  // namespace

int32_t CloudService::fail(uint32_t udwCode)
{
    t_udwLastError = udwCode;
    return 0;
}

uint32_t SKYRELAY_GetLastError() { return t_udwLastError; }

void SKYRELAY_SetService(CloudService *pService) { g_pService.store(pService, std::memory_order_release); }

bool SKYRELAY_HasService() { return g_pService.load(std::memory_order_acquire) != nullptr; }

// ---------------------------------------------------------------- the layer without a service

// The remote operations find no cloud; their arguments are not looked at.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define KV_CLOUD_OP(ret, name, params, args) \
    ret CloudService::name params { return unreachable<ret>(); }
#define KV_CLOUD_LOCAL(ret, name, params, args)
#include "platform/cloud/skyrelay_ops.def"
#pragma GCC diagnostic pop

int32_t CloudService::SetLogPath(const char *) { return 1; }

int32_t CloudService::SetLogFileSize(uint32_t, uint32_t) { return 1; }

int32_t CloudService::SetWriteLogFlag(uint32_t) { return 1; }

int32_t CloudService::SetLogToFile(uint32_t, const char *, uint32_t, uint32_t) { return 1; }

void CloudService::SetClientID(const char *) {}

int32_t CloudService::Init() { return 1; }

void CloudService::Cleanup() {}

void CloudService::DumpMemoryInfo() { KLOG_INF("cloud layer: no cloud service, nothing held"); }

// The STUN server is asked itself: it needs no cloud.
int32_t CloudService::GetNatIPAddr(SkyrelayHandle, const char *pszStunAddr, uint32_t, char szIP[32],
                                   uint32_t *pudwPort)
{
    std::string strAddr;
    uint16_t uwPort = 0;
    if (szIP == nullptr || !stunMappedAddress(pszStunAddr, strAddr, uwPort)) {
        return fail(kSkyrelayErrUnreachable);
    }
    size_t len = strAddr.size() < 31 ? strAddr.size() : 31;
    std::memcpy(szIP, strAddr.data(), len);
    szIP[len] = '\0';
    if (pudwPort != nullptr) {
        *pudwPort = uwPort;
    }
    return 1;
}

// ---------------------------------------------------------------- the layer's operations

#define KV_CLOUD_OP(ret, name, params, args) \
    ret SKYRELAY_##name params { return service().name args; }
#define KV_CLOUD_LOCAL KV_CLOUD_OP
#include "platform/cloud/skyrelay_ops.def"

}  // namespace ns_Velkit
