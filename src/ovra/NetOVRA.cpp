#include "src/ovra/NetOVRA.h"

namespace ns_Velkit {

CNetOVRA::CNetOVRA() = default;
CNetOVRA::~CNetOVRA() = default;

}  // namespace ns_Velkit
