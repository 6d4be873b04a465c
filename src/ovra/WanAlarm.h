// The alarm subscription over a long connection.
// Operations not declared here answer 203 through the stubs of
// COvraAreaWanAlarm (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CWanAlarm : public COvraAreaWanAlarm {
public:
    // The long connection itself joins here: its own setLoginInfo (which also
    // points the connection at the device's address and port) hides the one
    // of COvraBase, and the hub calls whichever is declared.
};

}  // namespace ns_Velkit
