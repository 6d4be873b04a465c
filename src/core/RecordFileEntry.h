// One found recording, as the record searches append it to a CRecordQryList
// and the FindNext exports hand it out. A new entry is all zero and empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ns_Velkit {

struct RecordFileEntry {
    int64_t ddwBegin = 0;
    int64_t ddwEnd = 0;
    int32_t dwRecordType = 0;
    uint32_t udwServerID = 0;
    std::string strFileName;
    std::vector<uint32_t> vecEventTypes;  // library event codes (event search)
    uint32_t udwExtra = 0;                // left 0 by the Ovra searches
};

}  // namespace ns_Velkit
