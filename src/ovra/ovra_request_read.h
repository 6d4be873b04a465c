// Area requests whose reply needs more than a record description (counts
// checked against capacities, required nodes, lists appended to a query
// list): the verb through ovraExchange, then read(pData) on success; the
// reply tree is freed on every road.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "src/ovra/ovra_request.h"

namespace ns_Velkit {

template <typename Read>
uint32_t ovraRequest(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, const char *pszPath,
                     const std::string &strBody, Read &&read)
{
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = ovraExchange(area, enVerb, pszPath, strBody.c_str(), site, &pData, &pRoot);
    if (udwRet != 0) {
        return udwRet;
    }
    udwRet = read(static_cast<const cJSON *>(pData));
    cJSON_Delete(pRoot);
    return udwRet;
}

// A request whose reply carries nothing the method reads.
inline uint32_t ovraRequest(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, const char *pszPath,
                            const std::string &strBody)
{
    return ovraRequest(site, area, enVerb, pszPath, strBody, [](const cJSON *) { return 0u; });
}

}  // namespace ns_Velkit
