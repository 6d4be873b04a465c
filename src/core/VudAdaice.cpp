#include "src/core/VudAdaice.h"

#include "src/core/keepalive_steps.h"

#include "src/onvif/NetOnvif.h"
#include "src/ovra/NetOVRA.h"
#include "src/ovra/unfiled_chn_records.h"

namespace ns_Velkit {

namespace {
template <typename... T>
inline void unusedArgs(const T &...)
{
}
template <typename R>
inline R stubNotSupported()
{
    return static_cast<R>(kErrNotSupported);
}
template <typename R>
inline R stubZero()
{
    return R{};
}
}  // namespace

CVudAdaice *CVudAdaice::CreateDevice(int32_t dwProtocolType, int32_t dwDevType)
{
    (void)dwDevType;
    switch (dwProtocolType) {
    case kProtocolOnvif:
        return KV_NEW(CNetOnvif);
    case kProtocolOvra:
        return KV_NEW(CNetOVRA);
    default:
        return nullptr;
    }
}

// The caller's record is the version record of the platform request.
static_assert(sizeof(VMSVersionInfo) == sizeof(OvraVMSVersionInfo), "version record layout");
static_assert(offsetof(VMSVersionInfo, szGateClientVersion) == offsetof(OvraVMSVersionInfo, szGateClientVersion),
              "version record layout");

uint32_t CVudAdaice::getVMSVersionInfo(const DevLoginInfo &stInfo, VMSVersionInfo *pstVersionInfo)
{
    return COvraManager::getVMSVersionInfo(stInfo, reinterpret_cast<OvraVMSVersionInfo *>(pstVersionInfo));
}

std::unique_ptr<CKeepAliveSteps> CVudAdaice::keepAliveSteps()
{
    return nullptr;
}

// The shared stub bodies.
#define KV_STUB_NOTSUP(ret) return stubNotSupported<ret>();
#define KV_STUB_ZERO(ret) return stubZero<ret>();
#define KV_STUB_NOTHING(ret)
#define KV_OP(ret, name, params, args, stub) \
    ret CVudAdaice::name params              \
    {                                        \
        unusedArgs args;                     \
        KV_STUB_##stub(ret)                  \
    }
#include "src/core/vudadaice_ops.def"
#undef KV_OP

}  // namespace ns_Velkit
