// The system area: the device's video channels by condition.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/system_OVRA.h"
#include "src/ovra/system/unfiled_chn_records.h"

namespace ns_Velkit {

namespace {

constexpr OvraField kDetailEntry[] = {
    OVRA_I32(OvraVideoChnInfo, stBase.dwID, "ID"),
    OVRA_TEXT(OvraVideoChnInfo, stBase.szName, "Name"),
    OVRA_I32(OvraVideoChnInfo, stBase.dwStatus, "Status"),
    OVRA_TEXT(OvraVideoChnInfo, szGBID, "GBID"),
    OVRA_U32(OvraVideoChnInfo, udwPtzSupport, "PtzSupport"),
    OVRA_U32(OvraVideoChnInfo, udwScrambleEnable, "ScrambleEnable"),
    OVRA_I32(OvraVideoChnInfo, dwStreamNum, "StreamNum"),
};
constexpr OvraField kDetailStream[] = {
    OVRA_U32(OvraChnStreamEntry, udwStreamIndex, "StreamIndex"),
    OVRA_U32(OvraChnStreamEntry, udwEncodeFormat, "EncodeFormat"),
};
constexpr OvraField kDetailVMS[] = {
    OVRA_I32(OvraVideoChnInfo, stBase.dwOrgID, "OrgID"),
    OVRA_I32(OvraVideoChnInfo, stBase.dwDevID, "DevID"),
    OVRA_I32(OvraVideoChnInfo, stBase.dwChlIndex, "ChlIndex"),
    OVRA_U32(OvraVideoChnInfo, stBase.udwPermission, "Permission"),
};
constexpr OvraField kPageSummary[] = {
    OVRA_U32(ListQueryResult, udwTotal, "Total"),
    OVRA_U32(ListQueryResult, udwOffset, "Offset"),
    OVRA_U32(ListQueryResult, udwNum, "Num"),
};
constexpr OvraField kCondEntry[] = {
    OVRA_I32(QueryCondInfo, dwQryType, "QryType"),
    OVRA_I32(QueryCondInfo, dwQryCondition, "QryCondition"),
    OVRA_TEXT(QueryCondInfo, szQryData, "QryData"),
};

// The condition body of the channel detail list: always Num entries, each
// an empty object when the caller gave no conditions.
// Hand-built: entries go out even without the caller's conditions.
uint32_t buildDetailCondBody(const ChnDetailFindCond &stCond, std::string &strBody)
{
    cJSON *pRoot = cJSON_CreateObject();
    cJSON *pList = pRoot != nullptr ? cJSON_CreateArray() : nullptr;
    if (pList == nullptr) {
        cJSON_Delete(pRoot);
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddNumberToObject(pRoot, "Num", stCond.udwNum);
    cJSON_AddItemToObject(pRoot, "QueryInfoList", pList);
    uint32_t udwRet = 0;
    for (uint32_t i = 0; i < stCond.udwNum && udwRet == 0; ++i) {
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr) {
            udwRet = KORVAL_E_NO_MEMORY;
            break;
        }
        cJSON_AddItemToArray(pList, pItem);
        if (stCond.pstQueryCondList != nullptr) {
            udwRet = ovraWriteRecord(pItem, kCondEntry, stCond.pstQueryCondList[i]);
        }
    }
    cJSON_AddNumberToObject(pRoot, "Recursion", stCond.udwRecursion);
    if (udwRet == 0 && !ovraPrintJson(pRoot, true, strBody)) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    cJSON_Delete(pRoot);
    return udwRet;
}

}  // namespace

uint32_t CSystemOVRA::getDevDevChnDetailInfoList(CDevChnQryList *pList, const ChnDetailFindCond *pstCond,
                                                 ListQueryResult *pstResult)
{
    if (pList == nullptr || pstCond == nullptr || pstResult == nullptr) {
        KLOG_ERR("Invalid param, pList : %p, pstFindCond : %p, pstChnDetailList : %p", static_cast<void *>(pList),
                 static_cast<const void *>(pstCond), static_cast<void *>(pstResult));
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = buildDetailCondBody(*pstCond, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/Channels/System/VideoDetailInfos/QueryByCondition?Limit=%d&Offset=%d",
                  static_cast<int32_t>(pstCond->udwLimit), static_cast<int32_t>(pstCond->udwOffset));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, szPath, strBody, [&](const cJSON *pData) -> uint32_t {
        ovraReadRecord(pData, kPageSummary, *pstResult);
        const cJSON *pArray = jsonMember(pData, "VideoDetailInfoList");
        if (!cJSON_IsArray(pArray)) {
            KLOG_ERR("VideoDetailInfoList Data NULL");
            return kErrUnspecified;
        }
        uint32_t udwCount = std::min(pstResult->udwNum, static_cast<uint32_t>(cJSON_GetArraySize(pArray)));
        if (udwCount == 0) {
            KLOG_ERR("Channel device list is empty");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pItem = pArray->child;
        for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
            OvraVideoChnInfo stChn{};
            ovraReadRecord(pItem, kDetailEntry, stChn);
            const cJSON *pStreams = jsonMember(pItem, "StreamInfoList");
            const cJSON *pStream = cJSON_IsArray(pStreams) ? pStreams->child : nullptr;
            for (uint32_t j = 0; j < kOvraVideoStreamMax && pStream != nullptr; ++j, pStream = pStream->next) {
                ovraReadRecord(pStream, kDetailStream, stChn.astStream[j]);
            }
            CJsonFunc::GetINT32(pItem, "AudioResID", stChn.dwAudioResID);
            const cJSON *pVMS = jsonMember(pItem, "VMSCommon");
            if (pVMS == nullptr) {
                KLOG_ERR("VMSCommon is NULL");
                return KORVAL_E_JSON_NODE;
            }
            ovraReadRecord(pVMS, kDetailVMS, stChn);
            if (!queryAppend(*pList, pList->m_lstVideo, stChn)) {
                break;
            }
        }
        return 0u;
    });
}

}  // namespace ns_Velkit
