// Access-control area: the shared request shapes, alarm points and doors.
#include "src/ovra/acs/pacs_OVRA.h"

#include <cstring>

#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/acs/pacs_common.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/smart/smart_query.h"
#include "src/ovra/system/unfiled_chn_records.h"

namespace ns_Velkit {

namespace pacs {

cJSON *newBody(const OvraCallSite &site)
{
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "create json object fail");
    }
    return pBody;
}

bool addQueryConds(cJSON *pBody, const QueryCondInfo *pstConds, uint32_t udwNum)
{
    return ovraAddQueryInfos(pBody, "QueryInfoList", pstConds, udwNum) == 0;
}

cJSON *listQueryBody(const QueryCondList &stCond)
{
    if (stCond.udwNum != 0 && stCond.pstQueryCondList == nullptr) {
        KLOG_ERR("Invalid param, pstQueryCondList : %p, udwNum : %u", static_cast<void *>(stCond.pstQueryCondList),
                 stCond.udwNum);
        return nullptr;
    }
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr || ovraAddQueryCondList(pBody, stCond, "QueryInfoList") != 0) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return pBody;
}

void readListCounts(const cJSON *pData, ListQueryResult &stResult)
{
    static constexpr OvraField kCounts[] = {
        OVRA_U32(ListQueryResult, udwTotal, "Total"),
        OVRA_U32(ListQueryResult, udwOffset, "Offset"),
        OVRA_U32(ListQueryResult, udwNum, "Num"),
    };
    (void)ovraReadRecord(pData, kCounts, stResult);
}

constexpr OvraField kTimeSection[] = {
    OVRA_I64(ACSTimeSection, ddwStartTime, "StartTime"),
    OVRA_I64(ACSTimeSection, ddwEndTime, "EndTime"),
};

void readTimeSection(const cJSON *pObj, const char *pszKey, ACSTimeSection &stTime)
{
    (void)ovraReadRecord(jsonMember(pObj, pszKey), kTimeSection, stTime);
}

bool addTimeSection(cJSON *pObj, const char *pszKey, const ACSTimeSection &stTime)
{
    return ovraWriteRecord(cJSON_AddObjectToObject(pObj, pszKey), kTimeSection, stTime) == 0;
}

}  // namespace pacs

namespace {

static_assert(sizeof(AlarmPointChnDetailInfo) == sizeof(DoorChnDetailInfo), "one layout for both channel kinds");
static_assert(offsetof(AlarmPointChnDetailInfo, udwPointStatus) == offsetof(DoorChnDetailInfo, udwDoorStatus),
              "the status sits at one place in both kinds");

constexpr uint32_t kChnTypeAlarmPoint = KORVAL_CHN_TYPE_ALARMPOINT;
constexpr uint32_t kChnTypeDoor = KORVAL_CHN_TYPE_DOOR;

void readPointFields(const cJSON *pItem, AlarmPointChnDetailInfo &stInfo)
{
    static constexpr OvraField kPoint[] = {
        OVRA_TEXT(AlarmPointChnDetailInfo, szPointCode, "PointCode"),
        OVRA_TEXT(AlarmPointChnDetailInfo, szAreaCode, "AreaCode"),
        OVRA_U32(AlarmPointChnDetailInfo, udwPointStatus, "PointStatus"),
    };
    (void)ovraReadRecord(pItem, kPoint, stInfo);
}

void readDoorFields(const cJSON *pItem, DoorChnDetailInfo &stInfo)
{
    static constexpr OvraField kDoor[] = {
        OVRA_TEXT(DoorChnDetailInfo, szDoorNo, "DoorNo"),
        OVRA_U32(DoorChnDetailInfo, udwDoorStatus, "DoorStatus"),
    };
    (void)ovraReadRecord(pItem, kDoor, stInfo);
}

// PUT {"Action"} to one channel's Control path.
// Hand-built: one key from the argument, no record behind it.
uint32_t channelControl(COvraBase &area, const char *pszFormat, int32_t dwChn, int32_t dwAction,
                        const OvraCallSite &site)
{
    char szPath[512] = {};
    std::snprintf(szPath, sizeof(szPath), pszFormat, dwChn);
    cJSON *pBody = pacs::newBody(site);
    if (pBody != nullptr && cJSON_AddNumberToObject(pBody, "Action", dwAction) == nullptr) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return ovraSendJson(area, OvraVerb::Put, szPath, pBody, true, nullptr, site);
}

// PUT {"Num", "IDs", "Action"}; the rows of "Result" go to the entries sent.
uint32_t batchControl(COvraBase &area, const char *pszPath, int32_t dwAction, BatchCtrlInfo *pstInfo,
                      const OvraCallSite &site)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstInfo->udwNum != 0 && pstInfo->pstResult == nullptr) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction,
                  "Invalid param, pstResult : %p, udwNum : %u", static_cast<void *>(pstInfo->pstResult),
                  pstInfo->udwNum);
        return KORVAL_E_NULL_OBJECT;
    }
    // Hand-built: the IDs are one member of each of the caller's result entries.
    const uint32_t udwSent = pstInfo->udwNum;
    cJSON *pBody = pacs::newBody(site);
    if (pBody != nullptr &&
        (cJSON_AddNumberToObject(pBody, "Num", udwSent) == nullptr ||
         !pacs::addIDArray(pBody, "IDs", udwSent, [&](uint32_t i) { return pstInfo->pstResult[i].udwID; }) ||
         cJSON_AddNumberToObject(pBody, "Action", dwAction) == nullptr)) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraReply reply;
    uint32_t udwRet = ovraSendJson(area, OvraVerb::Put, pszPath, pBody, true, &reply, site);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pResult = jsonMember(reply.data(), "Result");
    if (!cJSON_IsArray(pResult)) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "fail, Result Data is NULL");
        return KORVAL_E_JSON_NODE;
    }
    uint32_t udwNum = udwSent;
    (void)CJsonFunc::GetUIntByKey(reply.data(), "Num", udwNum);
    // The count the caller reads afterwards never claims rows that were not
    // written, nor more than the entries it sent.
    const uint32_t udwRows = std::min({pacs::arrayLength(pResult), udwNum, udwSent});
    pacs::forEachRow(pResult, udwRows, [&](uint32_t i, const cJSON *pRow) {
        (void)CJsonFunc::GetUIntByKey(pRow, "ID", pstInfo->pstResult[i].udwID);
        (void)CJsonFunc::GetUIntByKey(pRow, "ResultCode", pstInfo->pstResult[i].udwResultCode);
    });
    pstInfo->udwNum = udwRows;
    return 0;
}

// A channel list of one kind: "Num" records of "DetailInfos", each read by
// read(item, record) after the base part.
template <typename Read>
uint32_t channelList(COvraBase &area, const char *pszPath, CDevChnQryList *pList, uint32_t udwChnType,
                     const char *pszBaseFail, Read &&read, const OvraCallSite &site)
{
    if (pszPath == nullptr || pList == nullptr) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "Invalid param, url is null");
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[1024] = {};
    std::snprintf(szPath, sizeof(szPath), "%s", pszPath);
    return ovraRequest(site, area, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        int32_t dwNum = 0;
        (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
        if (dwNum <= 0) {
            LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "failed, no result");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pInfos = jsonMember(pData, "DetailInfos");
        if (pInfos == nullptr) {
            LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "failed, DetailInfos is null");
            return KORVAL_E_JSON_NODE;
        }
        const cJSON *pItem = cJSON_IsArray(pInfos) ? pInfos->child : nullptr;
        for (int32_t i = 0; i < dwNum && pItem != nullptr; ++i, pItem = pItem->next) {
            AlarmPointChnDetailInfo stRec;
            std::memset(&stRec, 0, sizeof(stRec));
            stRec.stBaseInfo.udwChnType = udwChnType;
            uint32_t udwRet = COvraManager::parseChnBaseInfo(pItem, stRec.stBaseInfo);
            if (udwRet != 0) {
                LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, pszBaseFail, udwRet);
                return udwRet;
            }
            read(pItem, stRec);
            if (!queryAppend(*pList, pList->m_lstPacs, stRec)) {
                break;
            }
        }
        return 0u;
    });
}

}  // namespace

uint32_t CPacsOVRA::getAlarmPointChlDetailInfo(int32_t dwChn, AlarmPointChnDetailInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/AlarmPoint/%d/DetailInfos", dwChn);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        uint32_t udwRet = COvraManager::parseChnBaseInfo(pData, pstInfo->stBaseInfo);
        if (udwRet != 0) {
            KLOG_ERR("parseChnBaseInfo failed, retcode: %d, url: %s", udwRet, path.c_str());
            return udwRet;
        }
        pstInfo->stBaseInfo.udwChnType = kChnTypeAlarmPoint;
        readPointFields(pData, *pstInfo);
        return 0u;
    });
}

uint32_t CPacsOVRA::getDoorChnDetail(int32_t dwChn, DoorChnDetailInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Door/%d/DetailInfos", dwChn);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        uint32_t udwRet = COvraManager::parseChnBaseInfo(pData, pstInfo->stBaseInfo);
        if (udwRet != 0) {
            KLOG_ERR("parseChnBaseInfo failed, retcode: %d", udwRet);
            return udwRet;
        }
        pstInfo->stBaseInfo.udwChnType = kChnTypeDoor;
        readDoorFields(pData, *pstInfo);
        return 0u;
    });
}

uint32_t CPacsOVRA::alarmPointCtrl(int32_t dwChn, int32_t dwAction)
{
    return channelControl(*this, "/OVRA/V1.0/PACS/AlarmPoint/%d/Control", dwChn, dwAction, OVRA_HERE);
}

uint32_t CPacsOVRA::doorCtrl(int32_t dwChn, int32_t dwAction)
{
    return channelControl(*this, "/OVRA/V1.0/PACS/Door/%d/Control", dwChn, dwAction, OVRA_HERE);
}

uint32_t CPacsOVRA::alarmPointBatchCtrl(int32_t dwAction, BatchCtrlInfo *pstBatchCtrlInfo)
{
    return batchControl(*this, "/OVRA/V1.0/PACS/AlarmPoint/BatchControl", dwAction, pstBatchCtrlInfo, OVRA_HERE);
}

uint32_t CPacsOVRA::doorBatchCtrl(int32_t dwAction, BatchCtrlInfo *pstBatchCtrlInfo)
{
    return batchControl(*this, "/OVRA/V1.0/PACS/Door/BatchControl", dwAction, pstBatchCtrlInfo, OVRA_HERE);
}

uint32_t CPacsOVRA::getAlarmPointChnList(const char *pszPath, CDevChnQryList *pList)
{
    return channelList(*this, pszPath, pList, kChnTypeAlarmPoint, "parseBaseChnInfo failed, retcode: %d ",
                       readPointFields, OVRA_HERE);
}

uint32_t CPacsOVRA::getDoorChnList(const char *pszPath, CDevChnQryList *pList)
{
    return channelList(
        *this, pszPath, pList, kChnTypeDoor, "failed, retcode: %d ",
        [](const cJSON *pItem, AlarmPointChnDetailInfo &stRec) {
            DoorChnDetailInfo stDoor;
            std::memcpy(&stDoor, &stRec, sizeof(stDoor));
            readDoorFields(pItem, stDoor);
            std::memcpy(&stRec, &stDoor, sizeof(stRec));
        },
        OVRA_HERE);
}

uint32_t CPacsOVRA::signoutACSPerson(uint32_t udwPersonID)
{
    OvraPath<512> path("/OVRA/V1.0/PACS/Person/%u/Signout", udwPersonID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, std::string());
}

}  // namespace ns_Velkit
