// The base of every Ovra area class: COvraBase plus one stub for each
// operation of the area in the catalogue. A stub accepts any arguments and
// answers 203 (not supported), so the hub can offer every operation before
// its area method is built. An area class replaces a stub by declaring the
// method under the same name, which hides the stub of that name (every
// overload of it).
#pragma once

#include <cstdint>

#include "common/base/korval_errors.h"
#include "src/ovra/request/OvraBase.h"

namespace ns_Velkit {

#define OVRA_AREA_BEGIN(area)               \
    class COvraArea##area : public COvraBase \
    {                                       \
    public:
#define OVRA_OP(area, operation, kind)               \
    template <typename... Args>                      \
    static uint32_t operation(Args &&...)            \
    {                                                \
        return KORVAL_E_NOT_SUPPORTED;                        \
    }
#define OVRA_AREA_END(area) \
    }                       \
    ;
#include "src/ovra/request/ovra_catalogue.def"
#undef OVRA_AREA_BEGIN
#undef OVRA_OP
#undef OVRA_AREA_END

}  // namespace ns_Velkit
