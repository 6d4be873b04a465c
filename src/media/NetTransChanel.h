// A transparent serial channel. Its address is the serial handle; the
// serial-channel registry holds the reference its creator handed over.
#pragma once

#include "base/velkit_def.h"

namespace ns_Velkit {

class CNetTransChanel : public CRefObject {
public:
    CNetTransChanel() = default;
    ~CNetTransChanel() override = default;
};

}  // namespace ns_Velkit
