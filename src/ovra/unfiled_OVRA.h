// The requests not filed under another area: platform views, e-maps, older video-wall requests, channel lists.
// Operations not declared here answer 203 through the stubs of
// COvraAreaUnfiled (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CUnfiledOVRA : public COvraAreaUnfiled {
public:
};

}  // namespace ns_Velkit
