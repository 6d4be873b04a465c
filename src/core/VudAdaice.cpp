#include "src/core/VudAdaice.h"

#include "src/core/keepalive_steps.h"

namespace ns_Velkit {

namespace {
template <typename... T>
inline void unusedArgs(const T &...)
{
}
template <typename R>
inline R stubNotSupported()
{
    return static_cast<R>(KORVAL_E_NOT_SUPPORTED);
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
        return makeOnvifDevice();
    case kProtocolOvra:
        return makeOvraDevice();
    default:
        return nullptr;
    }
}

int32_t CVudAdaice::protocolType() const
{
    return kProtocolNone;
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
