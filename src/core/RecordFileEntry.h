// One found recording, as the record searches append it to a CRecordQryList
// and the FindNext exports hand it out. A new entry is all zero and empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ns_Velkit {

// The most characters of a file name that a FindNext record takes (the 256
// bytes of a RecordFileData with its terminator), and the most event types
// (KORVAL_MAX_EVENT_TYPE_NUM): what a device sends is cut to them when it is
// taken, so that a long name, or one taken into many entries, costs a list
// no more than its records can hand out.
constexpr size_t kRecordFileNameChars = 255;
constexpr size_t kRecordEventTypesMax = 128;

inline std::string recordFileName(const char *pszName)
{
    return pszName != nullptr ? std::string(pszName, strnlen(pszName, kRecordFileNameChars)) : std::string();
}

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
