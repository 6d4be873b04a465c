// What a programme page read from a server owns: its block array, each
// block's item array, each item's table array and each table's field and
// special-cell arrays, all tracked arrays. The release walks the counts
// innermost first and leaves every pointer null and every count 0.
// Likewise a queued sub-system owns its backup addresses and a queued table
// its field names, its rows and each row's cells.
#pragma once

#include <array>

#include "KorvalSDK.h"
#include "src/core/BaseQuery.h"

namespace ns_Velkit {

void releaseDatabaseDisplay(DatabaseDisplay &stDisplay);
void releaseProgramPageTree(IPMProgramPageInfo &stPage);
void releaseTableData(TableData &stTable);

template <>
struct QueryRecordRelease<IPMProgramPageInfo> {
    static void release(IPMProgramPageInfo &stPage) { releaseProgramPageTree(stPage); }
};

template <>
struct QueryRecordRelease<TableData> {
    static void release(TableData &stTable) { releaseTableData(stTable); }
};

template <>
struct QueryRecordArrays<SubSystemInfo> {
    static constexpr bool kOwnsArrays = true;
    static const std::array<QueryArrayField, 1> &fields()
    {
        static const std::array<QueryArrayField, 1> kFields = {
            KV_QUERY_ARRAY(SubSystemInfo, udwBackupIPAddressNum, pstBackupIPAddressList,
                           "pstSubSystemInfo->pstBackupIPAddressList is NULL"),
        };
        return kFields;
    }
};

}  // namespace ns_Velkit
