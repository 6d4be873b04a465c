// The video-wall deletions by ID list: DELETE with {"Nums": n, "IDs": [...]}
// and a reply "Result" array whose elements carry each ID's "ResultCode".
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

// 0; 102 for a negative count or a count without entries (pszInvalid
// logged with the list's address, nothing sent); the verb's code; 204
// (pszNoResult logged) when the reply has no "Result".
// Entry i receives the ResultCode of element i, for i below the smaller of
// the count and the elements; the others stay as they were.
uint32_t ovraDeleteIDList(COvraBase &area, const OvraCallSite &site, const char *pszPath, ZRIDResultList *pstList,
                          const char *pszInvalid, const char *pszNoResult);

}  // namespace ns_Velkit
