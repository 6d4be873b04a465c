// What a programme page read from a server owns: its block array, each
// block's item array, each item's table array and each table's field and
// special-cell arrays, all tracked arrays. The release walks the counts
// innermost first and leaves every pointer null and every count 0.
#pragma once

#include "KorvalSDK.h"
#include "src/core/BaseQuery.h"

namespace ns_Velkit {

void releaseDatabaseDisplay(DatabaseDisplay &stDisplay);
void releaseProgramPageTree(IPMProgramPageInfo &stPage);

template <>
struct QueryRecordRelease<IPMProgramPageInfo> {
    static void release(IPMProgramPageInfo &stPage) { releaseProgramPageTree(stPage); }
};

}  // namespace ns_Velkit
