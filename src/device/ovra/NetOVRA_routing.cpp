// The bodies of the Ovra device class that its route table generates:
// forwards to the hub, calls of its own operations and the stubs. The other
// kinds are written in NetOVRA.cpp.
#include "src/device/ovra/NetOVRA_routing.h"

#include "src/device/ovra/NetOVRA.h"
#include "src/device/ovra/NetOVRA_routes.h"

namespace ns_Velkit {

namespace {
template <typename... T>
inline void routeUnused(const T &...)
{
}
template <typename R>
inline R routeZero()
{
    return R{};
}
}  // namespace

#define OVRA_BODY_FWD(area, target, ret, name, params, args) \
    ret CNetOVRA::name params { return m_manager.target args; }
#define OVRA_BODY_MGR(area, target, ret, name, params, args) OVRA_BODY_FWD(area, target, ret, name, params, args)
#define OVRA_BODY_CALL(area, target, ret, name, params, args) \
    ret CNetOVRA::name params { return this->target args; }
#define OVRA_BODY_STUB203(area, target, ret, name, params, args) \
    ret CNetOVRA::name params                                     \
    {                                                             \
        routeUnused args;                                         \
        return static_cast<ret>(KORVAL_E_NOT_SUPPORTED);                \
    }
#define OVRA_BODY_STUB0(area, target, ret, name, params, args) \
    ret CNetOVRA::name params                                   \
    {                                                           \
        routeUnused args;                                       \
        return routeZero<ret>();                                \
    }
#define OVRA_BODY_NOTHING(area, target, ret, name, params, args) \
    ret CNetOVRA::name params { routeUnused args; }
#define OVRA_BODY_FIELD(area, target, ret, name, params, args) \
    ret CNetOVRA::name params { return m_fields.name args; }
#define OVRA_BODY_FWDARGS(area, target, ret, name, params, args)
#define OVRA_BODY_SELECT(area, target, ret, name, params, args)
#define OVRA_BODY_ACCESSOR(area, target, ret, name, params, args)
#define OVRA_BODY_OWN(area, target, ret, name, params, args)
#define OVRA_BODY_PENDING(area, target, ret, name, params, args) \
    ret CNetOVRA::name params { return CVudAdaice::name args; }

// The route is looked up by name; an operation without a line leaves
// OVRA_ROUTE_<name> unexpanded and the argument count wrong: no build.
#define OVRA_BODY_OF(kind, area, target, ret, name, params, args) \
    OVRA_BODY_##kind(area, target, ret, name, params, args)
#define OVRA_BODY_EXPAND(route, ret, name, params, args) OVRA_BODY_OF(route, ret, name, params, args)
#define KV_OP(ret, name, params, args, stub) OVRA_BODY_EXPAND(OVRA_ROUTE_##name, ret, name, params, args)
#include "src/core/vudadaice_ops.def"
#undef KV_OP

namespace {

#define OVRA_ROW_OF(kind, area, target, name) {#name, OvraRouteKind::kind, #area, #target},
#define OVRA_ROW_EXPAND(route, name) OVRA_ROW_OF(route, name)
#define KV_OP(ret, name, params, args, stub) OVRA_ROW_EXPAND(OVRA_ROUTE_##name, name)
const OvraRouteRow kOvraRoutes[] = {
#include "src/core/vudadaice_ops.def"
};
#undef KV_OP

}  // namespace

const OvraRouteRow *ovraRouteTable(uint32_t &udwCount)
{
    udwCount = static_cast<uint32_t>(sizeof(kOvraRoutes) / sizeof(kOvraRoutes[0]));
    return kOvraRoutes;
}

}  // namespace ns_Velkit
