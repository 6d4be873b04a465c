// The reply tree of one area request held for the reader and freed on every
// path, over the request frame (ovra_request.h).
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "src/ovra/ovra_request.h"

namespace ns_Velkit {

class OvraReply {
public:
    OvraReply() = default;
    ~OvraReply() { cJSON_Delete(m_pRoot); }
    OvraReply(const OvraReply &) = delete;
    OvraReply &operator=(const OvraReply &) = delete;

    const cJSON *data() const { return m_pData; }

    cJSON *m_pData = nullptr;
    cJSON *m_pRoot = nullptr;
};

// One exchange whose reply the caller reads; an empty text is the body of
// the requests that send none.
inline uint32_t ovraAreaCall(COvraBase &oBase, OvraVerb enVerb, const char *pszPath, const std::string &strBody,
                             OvraReply &oReply, const OvraCallSite &site)
{
    return ovraExchange(oBase, enVerb, pszPath, strBody.c_str(), site, &oReply.m_pData, &oReply.m_pRoot);
}

}  // namespace ns_Velkit
