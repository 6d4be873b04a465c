#include "src/ovra/media/pos_OVRA.h"

#include <string>

#include "base/json_func.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_mapping.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;

constexpr OvraField kSearchTimes[] = {
    OVRA_I64(PosSearchInfo, ddwBeginTime, "BeginTime"),
    OVRA_I64(PosSearchInfo, ddwEndTime, "EndTime"),
    OVRA_TEXT(PosSearchInfo, szKeywords, "Keywords"),
};
constexpr OvraField kTask[] = {OVRA_U32(PosSearchIDInfo, udwTaskID, "TaskID")};
constexpr OvraField kPageRequest[] = {
    OVRA_U32(PosRecordParam, udwTaskID, "TaskID"),
    OVRA_U32(PosRecordParam, udwLimit, "Limit"),
    OVRA_U32(PosRecordParam, udwPage, "Page"),
};
constexpr OvraField kPageHead[] = {
    OVRA_I32(PosRecordInfos, dwPercent, "Percent"),
    OVRA_U32(PosRecordInfos, udwTotal, "Total"),
};
constexpr OvraField kRecord[] = {
    OVRA_U32(PosRecordInfo, udwChannelID, "ChannelID"),
    OVRA_I64(PosRecordInfo, ddwBegin, "Begin"),
};

uint32_t minOf(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

}  // namespace

uint32_t CPosOVRA::startPosRecordQuery(const PosSearchInfo *pstSearchInfo, PosSearchIDInfo *pstSearchIDInfo)
{
    if (pstSearchInfo == nullptr || pstSearchIDInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Channels are read through the caller's array only as far as Num says;
    // a count without an array, or a negative one, cannot be sent.
    if (pstSearchInfo->dwNum < 0 || (pstSearchInfo->dwNum > 0 && pstSearchInfo->pudwChannelList == nullptr)) {
        KLOG_ERR("Invalid param, Num : %d, ChannelList : %p", pstSearchInfo->dwNum,
                 static_cast<const void *>(pstSearchInfo->pudwChannelList));
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: the channel list goes only when counted, read through the caller's pointer as its signed count says.
    cJSON *pRoot = cJSON_CreateObject();
    if (pRoot == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    uint32_t udwRet = 0;
    if (cJSON_AddNumberToObject(pRoot, "Num", static_cast<double>(pstSearchInfo->dwNum)) == nullptr) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    if (udwRet == 0 && pstSearchInfo->dwNum != 0) {
        cJSON *pList = cJSON_AddArrayToObject(pRoot, "ChannelList");
        for (int32_t i = 0; pList != nullptr && i < pstSearchInfo->dwNum; ++i) {
            cJSON_AddItemToArray(pList, cJSON_CreateNumber(static_cast<double>(pstSearchInfo->pudwChannelList[i])));
        }
        if (pList == nullptr) {
            udwRet = KORVAL_E_NO_MEMORY;
        }
    }
    if (udwRet == 0) {
        udwRet = ovraWriteRecord(pRoot, kSearchTimes, *pstSearchInfo);
    }
    std::string strBody;
    if (udwRet == 0 && !ovraPrintJson(pRoot, true, strBody)) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    cJSON_Delete(pRoot);
    if (udwRet != 0) {
        return udwRet;
    }

    OvraPath<kPathSize> szPath("/OVRA/V1.0/POS/Record/Search");
    OvraReply oReply;
    udwRet = ovraAreaCall(*this, OvraVerb::Post, szPath, strBody, oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    ovraReadRecord(oReply.data(), kTask, *pstSearchIDInfo);
    return 0;
}

uint32_t CPosOVRA::queryPosRecord(const PosRecordParam *pstRecordParam, PosRecordInfos *pstRecordInfos)
{
    if (pstRecordParam == nullptr || pstRecordInfos == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kPageRequest, *pstRecordParam, strBody, true);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<kPathSize> szPath("/OVRA/V1.0/POS/Record/SearchResult");
    OvraReply oReply;
    udwRet = ovraAreaCall(*this, OvraVerb::Post, szPath, strBody, oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pData = oReply.data();
    ovraReadRecord(pData, kPageHead, *pstRecordInfos);
    // Hand-built: the count is cut to the room and Num before the list is seen, and stays so without a list.
    uint32_t udwReplyNum = 0;
    CJsonFunc::GetUIntByKey(pData, "Num", udwReplyNum);
    // Never more than the caller's array holds, nor than the device sent.
    pstRecordInfos->udwNum = minOf(pstRecordInfos->udwNum, udwReplyNum);
    if (pstRecordInfos->udwNum == 0) {
        return 0;
    }
    if (pstRecordInfos->pstRecordInfo == nullptr) {
        KLOG_ERR("need more memory, number:%d", static_cast<int32_t>(udwReplyNum));
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    const cJSON *pList = pData != nullptr ? jsonMember(pData, "RecordInfoList") : nullptr;
    if (!cJSON_IsArray(pList)) {
        return 0;
    }
    int dwSize = cJSON_GetArraySize(pList);
    pstRecordInfos->udwNum = minOf(pstRecordInfos->udwNum, dwSize > 0 ? static_cast<uint32_t>(dwSize) : 0);
    CJsonCursor listItems(pList);
    for (uint32_t i = 0; i < pstRecordInfos->udwNum; ++i) {
        const cJSON *pItem = listItems.next();
        if (pItem != nullptr) {
            ovraReadRecord(pItem, kRecord, pstRecordInfos->pstRecordInfo[i]);
        }
    }
    return 0;
}

uint32_t CPosOVRA::stopPosRecordQuery(uint32_t udwTaskID)
{
    OvraPath<kPathSize> szPath("/OVRA/V1.0/POS/Record/Search?TaskID=%u", udwTaskID);
    OvraReply oReply;
    return ovraAreaCall(*this, OvraVerb::Delete, szPath, std::string(), oReply, OVRA_HERE);
}

uint32_t CPosOVRA::getPosSearchProg(uint32_t udwTaskID, uint32_t *pudwPercent)
{
    if (pudwPercent == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> szPath("/OVRA/V1.0/POS/Record/SearchProgress?TaskID=%u", udwTaskID);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, szPath, std::string(), oReply, OVRA_HERE);
    if (udwRet == 0) {
        // Hand-built: one key into the argument, no record behind it.
        CJsonFunc::GetUIntByKey(oReply.data(), "Percent", *pudwPercent);
    }
    return udwRet;
}

}  // namespace ns_Velkit
