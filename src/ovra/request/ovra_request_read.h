// Area requests whose reply needs more than a record description (counts
// checked against capacities, required nodes, lists appended to a query
// list): the verb through ovraExchange, then read(pData) on success; the
// reply tree is freed on every road.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

// With a time-out of the request's own in seconds (0: the HTTP layer's
// time-outs).
template <typename Read>
uint32_t ovraRequestWithTime(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, const char *pszPath,
                             const std::string &strBody, uint32_t udwTimeOut, Read &&read)
{
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = ovraExchangeWithTime(area, enVerb, pszPath, strBody.c_str(), udwTimeOut, site, &pData, &pRoot);
    if (udwRet != 0) {
        return udwRet;
    }
    udwRet = read(static_cast<const cJSON *>(pData));
    cJSON_Delete(pRoot);
    return udwRet;
}

// With the HTTP layer's time-outs.
template <typename Read>
uint32_t ovraRequest(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, const char *pszPath,
                     const std::string &strBody, Read &&read)
{
    return ovraRequestWithTime(site, area, enVerb, pszPath, strBody, 0, read);
}

// A request whose reply carries nothing the method reads.
inline uint32_t ovraRequest(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, const char *pszPath,
                            const std::string &strBody)
{
    return ovraRequest(site, area, enVerb, pszPath, strBody, [](const cJSON *) { return 0u; });
}

}  // namespace ns_Velkit
