// The image area: scenes, enhancement, exposure, white balance, lamp control.
// Operations not declared here answer 203 through the stubs of
// COvraAreaImage (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CImageOVRA : public COvraAreaImage {
public:
};

}  // namespace ns_Velkit
