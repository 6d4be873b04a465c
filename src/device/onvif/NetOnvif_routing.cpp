// The bodies of the ONVIF device class that its route table generates:
// forwards to the Ovra hub and the service manager, the fixed answers and
// the stubs. The other kinds are written in NetOnvif.cpp.
#include "src/device/onvif/NetOnvif_routing.h"

#include "src/device/onvif/NetOnvif.h"
#include "src/device/onvif/NetOnvif_routes.h"

namespace ns_Velkit {

namespace {
template <typename... T>
inline void routeUnused(const T &...)
{
}
}  // namespace

#define ONVIF_BODY_HUB(target, ret, name, params, args) \
    ret CNetOnvif::name params { return m_ovraManager.target args; }
#define ONVIF_BODY_MGR(target, ret, name, params, args) \
    ret CNetOnvif::name params { return m_onvifManager.target args; }
#define ONVIF_BODY_FIXED(code, ret, name, params, args) \
    ret CNetOnvif::name params                          \
    {                                                   \
        routeUnused args;                               \
        return static_cast<ret>(code);                  \
    }
#define ONVIF_BODY_STUB203(target, ret, name, params, args) \
    ONVIF_BODY_FIXED(KORVAL_E_NOT_SUPPORTED, ret, name, params, args)
#define ONVIF_BODY_FIXED112(target, ret, name, params, args) \
    ONVIF_BODY_FIXED(kErrNoLayout, ret, name, params, args)
#define ONVIF_BODY_FIXED113(target, ret, name, params, args) \
    ONVIF_BODY_FIXED(kErrNotProvided, ret, name, params, args)
#define ONVIF_BODY_NOTHING(target, ret, name, params, args) \
    ret CNetOnvif::name params { routeUnused args; }
#define ONVIF_BODY_FIELD(target, ret, name, params, args) \
    ret CNetOnvif::name params { return m_fields.name args; }
#define ONVIF_BODY_HUBARGS(target, ret, name, params, args)
#define ONVIF_BODY_ACCESSOR(target, ret, name, params, args)
#define ONVIF_BODY_OWN(target, ret, name, params, args)
#define ONVIF_BODY_PENDING(target, ret, name, params, args) \
    ret CNetOnvif::name params { return CVudAdaice::name args; }

// The route is looked up by name; an operation without a line leaves
// ONVIF_ROUTE_<name> unexpanded and the argument count wrong: no build.
#define ONVIF_BODY_OF(kind, target, ret, name, params, args) ONVIF_BODY_##kind(target, ret, name, params, args)
#define ONVIF_BODY_EXPAND(route, ret, name, params, args) ONVIF_BODY_OF(route, ret, name, params, args)
#define KV_OP(ret, name, params, args, stub) ONVIF_BODY_EXPAND(ONVIF_ROUTE_##name, ret, name, params, args)
#include "src/core/vudadaice_ops.def"
#undef KV_OP

namespace {

#define ONVIF_ROW_OF(kind, target, name) {#name, OnvifRouteKind::kind, #target},
#define ONVIF_ROW_EXPAND(route, name) ONVIF_ROW_OF(route, name)
#define KV_OP(ret, name, params, args, stub) ONVIF_ROW_EXPAND(ONVIF_ROUTE_##name, name)
const OnvifRouteRow kOnvifRoutes[] = {
#include "src/core/vudadaice_ops.def"
};
#undef KV_OP

}  // namespace

const OnvifRouteRow *onvifRouteTable(uint32_t &udwCount)
{
    udwCount = static_cast<uint32_t>(sizeof(kOnvifRoutes) / sizeof(kOnvifRoutes[0]));
    return kOnvifRoutes;
}

}  // namespace ns_Velkit
