// ID lists with per-item results of the platform requests.
#include <algorithm>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/system/unfiled_lists.h"

namespace ns_Velkit {

// Hand-built: the IDs are one member of each of the caller's result entries.
cJSON *ovraWithIDArray(cJSON *pBody, const char *pszKey, const ViewIDList &stList)
{
    cJSON *pArray = cJSON_AddArrayToObject(pBody, pszKey);
    for (uint32_t i = 0; pArray != nullptr && i < stList.udwNum; ++i) {
        cJSON *pID = cJSON_CreateNumber(static_cast<int32_t>(stList.pstIDList[i].udwID));
        if (pID == nullptr) {
            pArray = nullptr;
            break;
        }
        cJSON_AddItemToArray(pArray, pID);
    }
    if (pArray == nullptr) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return pBody;
}

uint32_t ovraCheckIDList(const ViewIDList *pstList, const OvraCallSite &site)
{
    if (pstList == nullptr || (pstList->udwNum > 0 && pstList->pstIDList == nullptr)) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "Invalid param, ID list : %p",
                  static_cast<const void *>(pstList));
        return KORVAL_E_INVALID_PARAM;
    }
    return 0;
}

uint32_t ovraIDListRequest(COvraBase &area, OvraVerb enVerb, const char *pszPath, cJSON *pBody, ViewIDList &stList,
                           const char *pszMissing, const OvraCallSite &site)
{
    OvraReply oReply;
    uint32_t udwRet = ovraSendJson(area, enVerb, pszPath, pBody, true, &oReply, site);
    if (udwRet != 0) {
        return udwRet;
    }
    // Hand-built: the result codes go back into the caller's ID entries, one per element.
    const cJSON *pResult = jsonMember(oReply.data(), "Result");
    if (!cJSON_IsArray(pResult)) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "%s", pszMissing);
        return KORVAL_E_JSON_NODE;
    }
    uint32_t i = 0;
    for (const cJSON *pItem = pResult->child; pItem != nullptr && i < stList.udwNum; pItem = pItem->next, ++i) {
        CJsonFunc::GetINT32(pItem, "ResultCode", stList.pstIDList[i].dwResultCode);
    }
    return 0;
}

}  // namespace ns_Velkit
