#include "src/ovra/display/ovra_id_list.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <memory>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_json_tables.h"

namespace ns_Velkit {

// Hand-built: the IDs are one member of each of the caller's result entries.
uint32_t ovraDeleteIDList(COvraBase &area, const OvraCallSite &site, const char *pszPath, ZRIDResultList *pstList,
                          const char *pszInvalid, const char *pszNoResult)
{
    if (pstList == nullptr || pstList->dwNum < 0 || (pstList->dwNum > 0 && pstList->pstResult == nullptr)) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, pszInvalid,
                  static_cast<void *>(pstList));
        return KORVAL_E_INVALID_PARAM;
    }
    const uint32_t udwNum = static_cast<uint32_t>(pstList->dwNum);
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> pBody(cJSON_CreateObject(), &cJSON_Delete);
    cJSON *pIDs = pBody != nullptr ? cJSON_CreateArray() : nullptr;
    if (pIDs == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddNumberToObject(pBody.get(), "Nums", udwNum);
    cJSON_AddItemToObject(pBody.get(), "IDs", pIDs);
    for (uint32_t i = 0; i < udwNum; ++i) {
        cJSON_AddItemToArray(pIDs, cJSON_CreateNumber(pstList->pstResult[i].udwID));
    }
    OvraReply oReply;
    uint32_t udwRet = ovraSendJson(area, OvraVerb::Delete, pszPath, pBody.release(), true, &oReply, site);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pResult = jsonMember(oReply.data(), "Result");
    if (pResult == nullptr) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "%s", pszNoResult);
        return KORVAL_E_JSON_NODE;
    }
    const uint32_t udwResults = std::min(udwNum, ovraArraySize(pResult));
    CJsonCursor resultItems(pResult);
    for (uint32_t i = 0; i < udwResults; ++i) {
        (void)CJsonFunc::GetINT32(resultItems.next(), "ResultCode",
                                  pstList->pstResult[i].dwResultCode);
    }
    return 0;
}

}  // namespace ns_Velkit
