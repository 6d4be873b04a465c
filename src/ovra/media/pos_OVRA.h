// The POS record search: a search task on the device, started with channels,
// a time span and keywords, polled for its progress, read page by page and
// deleted. The library keeps no state of its own for a task.
// Operations not declared here answer 203 through the stubs of COvraAreaPos
// (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

class CPosOVRA : public COvraAreaPos {
public:
    uint32_t startPosRecordQuery(const PosSearchInfo *pstSearchInfo, PosSearchIDInfo *pstSearchIDInfo);
    uint32_t queryPosRecord(const PosRecordParam *pstRecordParam, PosRecordInfos *pstRecordInfos);
    uint32_t stopPosRecordQuery(uint32_t udwTaskID);
    uint32_t getPosSearchProg(uint32_t udwTaskID, uint32_t *pudwPercent);
};

}  // namespace ns_Velkit
