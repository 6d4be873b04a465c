// The list shapes the platform requests of the unfiled area share: ID lists
// sent with per-item results, and reply arrays appended to a query list one
// cleared entry per element.
#pragma once

#include <cjson/cJSON.h>

#include <cstddef>
#include <cstdint>

#include "KorvalSDK.h"
#include "src/core/BaseQuery.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

// pBody with the IDs of the list added as a JSON array under pszKey (the
// device reads them as signed numbers); null, and pBody deleted, when a node
// cannot be made or pBody is null.
cJSON *ovraWithIDArray(cJSON *pBody, const char *pszKey, const ViewIDList &stList);

// An ID list whose entries the caller must give: 102 (logged) for a count
// without entries, else 0.
uint32_t ovraCheckIDList(const ViewIDList *pstList, const OvraCallSite &site);

// Sends the body (taken) and writes the "Result" codes of the reply back,
// element i into entry i, never past the list's count. 204 with pszMissing
// logged when the reply carries no "Result".
uint32_t ovraIDListRequest(COvraBase &area, OvraVerb enVerb, const char *pszPath, cJSON *pBody, ViewIDList &stList,
                           const char *pszMissing, const OvraCallSite &site);

// One cleared entry per element of pArray, at most udwMax and no more than
// the list holds, read through the description and appended.
// Hand-built (with ovraAppendList): the entries go onto the caller's query list, each through its field table.
template <typename Rec, size_t N>
void ovraAppendEntries(const cJSON *pArray, const OvraField (&fields)[N], CQueryList<Rec> &list,
                       uint32_t udwMax = UINT32_MAX)
{
    uint32_t i = 0;
    for (const cJSON *pItem = cJSON_IsArray(pArray) ? pArray->child : nullptr; pItem != nullptr && i < udwMax;
         pItem = pItem->next, ++i) {
        // Built in place: some records are far too large for a stack.
        Rec *pRec = list.emplace();
        if (pRec == nullptr) {
            return;
        }
        ovraReadRecord(pItem, fields, *pRec);
    }
}

// The messages of a list reply without its array (204) and with an empty one
// (205).
struct OvraListTexts {
    const char *pszMissing;
    const char *pszEmpty;
};

// The array pszKey of the reply, every element appended: 204 when the array
// is missing, 205 when it is empty, else 0.
template <typename Rec, size_t N>
uint32_t ovraAppendList(const cJSON *pData, const char *pszKey, const OvraField (&fields)[N], CQueryList<Rec> &list,
                        const OvraListTexts &texts, const OvraCallSite &site)
{
    const cJSON *pArray = jsonMember(pData, pszKey);
    if (!cJSON_IsArray(pArray)) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "%s", texts.pszMissing);
        return KORVAL_E_JSON_NODE;
    }
    if (pArray->child == nullptr) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "%s", texts.pszEmpty);
        return KORVAL_E_FIND_HANDLE;
    }
    ovraAppendEntries(pArray, fields, list);
    return 0;
}

}  // namespace ns_Velkit
