// The media area: snapshots, streams, audio, OSD, live and record URLs, record searches.
// Operations not declared here answer 203 through the stubs of
// COvraAreaMedia (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CMediaOVRA : public COvraAreaMedia {
public:
};

}  // namespace ns_Velkit
