// The walk of a paged list: page after page from offset 0 until the device
// has no more, inside the bounds of one call (src/core/BaseQuery.h). Every
// request that gathers a list over several pages goes through it.
#pragma once

#include <cstdint>

#include "common/base/korval_errors.h"
#include "common/bp/log_writer.h"
#include "src/core/BaseQuery.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

// What one page brought: its entries, where the next page starts and whether
// the device claims entries past it.
struct OvraPage {
    uint64_t ullGained = 0;
    uint64_t ullNext = 0;
    bool bMore = false;
};

// The page after udwCount entries from udwOffset, where offsets count
// entries: the next offset (in 64 bits, so that a Total near 2^32 does not
// wrap it), and more while it is below the device's Total.
inline OvraPage ovraPageAfter(uint32_t udwOffset, uint64_t ullCount, int64_t ddwTotal)
{
    OvraPage stPage;
    stPage.ullGained = ullCount;
    stPage.ullNext = uint64_t{udwOffset} + ullCount;
    stPage.bMore = ddwTotal > 0 && stPage.ullNext < static_cast<uint64_t>(ddwTotal);
    return stPage;
}

// page(offset, stPage) asks the page at offset, appends its entries to the
// query list and fills stPage; a non-zero answer ends the walk with that
// code, the entries of earlier pages kept. The walk ends
// - with 0 once the device claims no more;
// - with 0 and a warning when a page brings nothing or does not move the
//   offset on while the device claims more: a device that stalls leaves
//   the list with what it gave;
// - with kErrBadReply when the list is full or kListWalkMaxPages pages have
//   been asked while the device still claims more: a list without an end
//   is not one that a call gathers.
template <typename Page>
uint32_t ovraWalkPages(const CBaseQuery &list, const OvraCallSite &site, Page &&page)
{
    uint64_t ullOffset = 0;
    for (uint32_t udwPages = 1;; ++udwPages) {
        OvraPage stPage;
        uint32_t udwRet = page(static_cast<uint32_t>(ullOffset), stPage);
        if (udwRet != 0) {
            return udwRet;
        }
        const bool bFull = list.overflowed();
        if (!bFull && !stPage.bMore) {
            return 0;
        }
        if (!bFull && (stPage.ullGained == 0 || stPage.ullNext <= ullOffset || stPage.ullNext > UINT32_MAX)) {
            LOG_Write(LOG_LEVEL_WAR, site.pszFile, site.dwLine, site.pszFunction,
                      "paged list stalled, offset : %llu, next : %llu, gained : %llu",
                      static_cast<unsigned long long>(ullOffset), static_cast<unsigned long long>(stPage.ullNext),
                      static_cast<unsigned long long>(stPage.ullGained));
            return 0;
        }
        if (bFull || udwPages >= kListWalkMaxPages) {
            LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction,
                      "paged list past the bound of one call, pages : %u, offset : %llu", udwPages,
                      static_cast<unsigned long long>(ullOffset));
            return kErrBadReply;
        }
        ullOffset = stPage.ullNext;
    }
}

}  // namespace ns_Velkit
