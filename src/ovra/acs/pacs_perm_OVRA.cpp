// Access-control area: the permission groups of a person, permission groups
// with their persons and doors, the person blacklist.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/acs/pacs_OVRA.h"
#include "src/ovra/acs/pacs_common.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kGroupDeleteSeconds = 10;

constexpr OvraField kIdentification[] = {
    OVRA_U32(BlackListInfo, udwType, "Type"),
    OVRA_TEXT(BlackListInfo, szNumber, "Number"),
};
constexpr OvraField kBlackList[] = {
    OVRA_U32(BlackListInfo, udwID, "ID"),
    OVRA_OBJ(BlackListInfo, "IdentificationInfo", kIdentification),
};

// A count from a record or a reply: a negative one holds no entries.
uint32_t entriesOf(int32_t dwNum)
{
    return dwNum < 0 ? 0u : static_cast<uint32_t>(dwNum);
}

// The person and door arrays of a group to send: a count above 0 needs its
// array.
bool groupArraysReadable(const PermissionGroupInfo &stGroup)
{
    if ((stGroup.dwPersonNum > 0 && stGroup.pstPersonList == nullptr) ||
        (stGroup.dwDoorNum > 0 && stGroup.pstDoorList == nullptr)) {
        KLOG_ERR("Invalid param, pstPersonList : %p, dwPersonNum : %d, pstDoorList : %p, dwDoorNum : %d",
                 static_cast<void *>(stGroup.pstPersonList), stGroup.dwPersonNum,
                 static_cast<void *>(stGroup.pstDoorList), stGroup.dwDoorNum);
        return false;
    }
    return true;
}

// The permission-group object; null when a node cannot be made.
// Hand-built: the IDs are one member of each of the caller's entries, and a negative count sends none.
cJSON *groupBody(const PermissionGroupInfo &stGroup)
{
    const uint32_t udwPersons = entriesOf(stGroup.dwPersonNum);
    const uint32_t udwDoors = entriesOf(stGroup.dwDoorNum);
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    const bool bOk =
        pBody != nullptr && pacs::addU32(pBody, "PermissionID", stGroup.udwPermissionID) &&
        pacs::addText(pBody, "PermissionName", stGroup.szPermissionName) &&
        pacs::addU32(pBody, "PermissionType", stGroup.udwPermissionType) &&
        cJSON_AddNumberToObject(pBody, "PersonNum", udwPersons) != nullptr &&
        pacs::addIDArray(pBody, "PersonList", udwPersons, [&](uint32_t i) { return stGroup.pstPersonList[i].udwID; }) &&
        pacs::addU32(pBody, "TemplateID", stGroup.udwTemplateID) &&
        pacs::addTimeSection(pBody, "TimeSection", stGroup.stTimeSection) &&
        cJSON_AddNumberToObject(pBody, "DoorNum", udwDoors) != nullptr &&
        pacs::addIDArray(pBody, "DoorList", udwDoors, [&](uint32_t i) { return stGroup.pstDoorList[i].udwID; });
    if (!bOk) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return pBody;
}

// {"Num", "IDList"} of the IDs of a batch list; null when the IDs are
// counted without their array or a node cannot be made.
// Hand-built: the IDs are one member of each of the caller's result entries.
cJSON *idListBody(const BatchCtrlInfo &stIDs)
{
    if (stIDs.udwNum != 0 && stIDs.pstResult == nullptr) {
        KLOG_ERR("Invalid param, pstResult : %p, udwNum : %u", static_cast<void *>(stIDs.pstResult), stIDs.udwNum);
        return nullptr;
    }
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    if (pBody != nullptr &&
        (!pacs::addU32(pBody, "Num", stIDs.udwNum) ||
         !pacs::addIDArray(pBody, "IDList", stIDs.udwNum, [&](uint32_t i) { return stIDs.pstResult[i].udwID; }))) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return pBody;
}

// The IDs of a group's persons or doors into the caller's array of
// dwNum (the capacity) entries; dwNum becomes the entries written.
struct GroupIDTexts {
    const char *pszNoRoom;  // (capacity, reply count)
    const char *pszNoList;
};
// Hand-built: the IDs go into one member of each caller entry; more than the room clears the count.
void readGroupIDs(const cJSON *pData, const char *pszNumKey, const char *pszListKey, int32_t &dwNum,
                  BatchResultInfo *pstList, const GroupIDTexts &texts)
{
    int32_t dwReply = 0;
    (void)CJsonFunc::GetINT32(pData, pszNumKey, dwReply);
    const uint32_t udwWanted = entriesOf(dwReply);
    if (pstList == nullptr || udwWanted > entriesOf(dwNum)) {
        KLOG_WAR(texts.pszNoRoom, dwNum, dwReply);
        dwNum = 0;
        return;
    }
    const cJSON *pArray = jsonMember(pData, pszListKey);
    if (pArray == nullptr) {
        KLOG_WAR("%s", texts.pszNoList);
        dwNum = 0;
        return;
    }
    const uint32_t udwRows = std::min(udwWanted, pacs::arrayLength(pArray));
    const cJSON *pItem = pArray->child;
    for (uint32_t i = 0; i < udwRows && pItem != nullptr; ++i, pItem = pItem->next) {
        if (cJSON_IsNumber(pItem)) {
            pstList[i].udwID = CJsonFunc::GetUIntFromJson(pItem);
        }
    }
    dwNum = static_cast<int32_t>(udwRows);
}

// The IDs of a searched group's persons or doors into an array of their
// own; false when it cannot be allocated.
// Hand-built: the IDs go into an array allocated to the signed count cut to the list.
bool takeGroupIDs(const cJSON *pItem, const char *pszNumKey, const char *pszListKey, int32_t &dwNum,
                  BatchResultInfo *&pstList)
{
    const cJSON *pArray = jsonMember(pItem, pszListKey);
    if (pArray == nullptr) {
        return true;
    }
    int32_t dwReply = 0;
    (void)CJsonFunc::GetINT32(pItem, pszNumKey, dwReply);
    const uint32_t udwRows = std::min(entriesOf(dwReply), pacs::arrayLength(pArray));
    if (udwRows == 0) {
        return true;
    }
    pstList = newClearedArray<BatchResultInfo>(udwRows);
    if (pstList == nullptr) {
        KLOG_ERR("memory new failed, %s : %u", pszNumKey, udwRows);
        return false;
    }
    const cJSON *pID = pArray->child;
    for (uint32_t i = 0; i < udwRows && pID != nullptr; ++i, pID = pID->next) {
        pstList[i].udwID = CJsonFunc::GetUIntFromJson(pID);
    }
    dwNum = static_cast<int32_t>(udwRows);
    return true;
}

void readGroupFields(const cJSON *pItem, PermissionGroupInfo &stGroup)
{
    pacs::readU32(pItem, "PermissionID", stGroup.udwPermissionID);
    pacs::readText(pItem, "PermissionName", stGroup.szPermissionName);
    pacs::readU32(pItem, "PermissionType", stGroup.udwPermissionType);
    pacs::readU32(pItem, "TemplateID", stGroup.udwTemplateID);
    pacs::readTimeSection(pItem, "TimeSection", stGroup.stTimeSection);
}

// The new ID of an add into *pudwID, when the envelope carries one.
uint32_t postForID(COvraBase &area, const char *pszPath, cJSON *pBody, uint32_t *pudwID, const OvraCallSite &site)
{
    OvraReply reply;
    uint32_t udwRet = ovraSendJson(area, OvraVerb::Post, pszPath, pBody, true, &reply, site);
    uint32_t udwID = 0;
    if (udwRet == 0 && reply.createdID(udwID)) {
        *pudwID = udwID;
    }
    return udwRet;
}

}  // namespace

uint32_t CPacsOVRA::getACSPersonPermission(uint32_t udwPersonID, ACSPermissionInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstInfo->udwNums != 0 && pstInfo->pstGroupList == nullptr) {
        KLOG_ERR("Invalid param, pstGroupList : %p, udwNums : %u", static_cast<void *>(pstInfo->pstGroupList),
                 pstInfo->udwNums);
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Person/%u/Permission", udwPersonID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        // Hand-built: without a list the count ends 0, and a negative Nums takes none.
        pacs::readTimeSection(pData, "TimeSection", pstInfo->stTimeSection);
        int32_t dwNums = 0;
        (void)CJsonFunc::GetINT32(pData, "Nums", dwNums);
        const cJSON *pGroups = jsonMember(pData, "PermissionGroupList");
        // The count names the entries written, never more.
        const uint32_t udwRows = std::min({entriesOf(dwNums), pstInfo->udwNums, pacs::arrayLength(pGroups)});
        pacs::forEachRow(pGroups, udwRows, [&](uint32_t i, const cJSON *pRow) {
            pacs::readU32(pRow, "PermissionGroupID", pstInfo->pstGroupList[i].udwPermissionGroupID);
            pacs::readText(pRow, "PermissionGroupName", pstInfo->pstGroupList[i].szPermissionGroupName);
        });
        pstInfo->udwNums = udwRows;
        return 0u;
    });
}

uint32_t CPacsOVRA::setACSPersonPermission(uint32_t udwPersonID, const ACSPermissionInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstInfo->udwNums != 0 && pstInfo->pstGroupList == nullptr) {
        KLOG_ERR("Invalid param, pstGroupList : %p, udwNums : %u", static_cast<void *>(pstInfo->pstGroupList),
                 pstInfo->udwNums);
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    cJSON *pList = pBody != nullptr && pacs::addTimeSection(pBody, "TimeSection", pstInfo->stTimeSection) &&
                           pacs::addU32(pBody, "Nums", pstInfo->udwNums)
                       ? cJSON_AddArrayToObject(pBody, "PermissionGroupList")
                       : nullptr;
    bool bOk = pList != nullptr;
    for (uint32_t i = 0; bOk && i < pstInfo->udwNums; ++i) {
        cJSON *pItem = cJSON_CreateObject();
        bOk = pItem != nullptr && cJSON_AddItemToArray(pList, pItem) &&
              pacs::addU32(pItem, "PermissionGroupID", pstInfo->pstGroupList[i].udwPermissionGroupID) &&
              pacs::addText(pItem, "PermissionGroupName", pstInfo->pstGroupList[i].szPermissionGroupName);
    }
    if (!bOk) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Person/%u/Permission", udwPersonID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
}

uint32_t CPacsOVRA::addACSPersonPermissionGroup(const PermissionGroupInfo *pstGroup, uint32_t *pudwGroupID)
{
    if (pstGroup == nullptr || pudwGroupID == nullptr || !groupArraysReadable(*pstGroup)) {
        return KORVAL_E_INVALID_PARAM;
    }
    return postForID(*this, "/OVRA/V1.0/PACS/PermissionGroup", groupBody(*pstGroup), pudwGroupID, OVRA_HERE);
}

uint32_t CPacsOVRA::modifyACSPersonPermissionGroup(const PermissionGroupInfo *pstGroup)
{
    if (pstGroup == nullptr || !groupArraysReadable(*pstGroup)) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/PermissionGroup/%u", pstGroup->udwPermissionID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, groupBody(*pstGroup), true, nullptr);
}

uint32_t CPacsOVRA::deleteACSPersonPermissionGroup(const BatchCtrlInfo *pstIDList, PermGroupDelResultList *pstResult)
{
    if (pstIDList == nullptr || pstResult == nullptr) {
        KLOG_ERR("Invalid param, pstIDList : %p, pstResultList : %p", static_cast<const void *>(pstIDList),
                 static_cast<void *>(pstResult));
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = idListBody(*pstIDList);
    if (pBody == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraTakeBody(pBody, true, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // Deleting groups may take the device a while: a time-out of its own.
    cJSON *pCreatedID = nullptr;
    OvraReply reply;
    udwRet = ovraDeleteWithTime("/OVRA/V1.0/PACS/PermissionGroup", strBody.c_str(), kGroupDeleteSeconds, &pCreatedID,
                                &reply.m_pData, &reply.m_pRoot);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", udwRet);
        return udwRet;
    }
    // Hand-built: rows are cut to the list, Num and the IDs sent, and go only into the caller's array.
    const cJSON *pRows = jsonMember(reply.data(), "Result");
    // Without rows nothing was written: the count says so.
    uint32_t udwRows = 0;
    if (pRows != nullptr) {
        udwRows = std::min({pacs::arrayLength(pRows), pacs::countOf(reply.data(), "Num"), pstIDList->udwNum});
        if (pstResult->pstResult != nullptr) {
            pacs::forEachRow(pRows, udwRows, [&](uint32_t i, const cJSON *pRow) {
                pacs::readU32(pRow, "ResultCode", pstResult->pstResult[i].udwResultCode);
                pacs::readU32(pRow, "ID", pstResult->pstResult[i].udwID);
            });
        }
    }
    pstResult->udwNum = udwRows;
    return 0;
}

uint32_t CPacsOVRA::getSinglePermGroupInfo(uint32_t udwGroupID, PermissionGroupInfo *pstGroup)
{
    if (pstGroup == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/PermissionGroup/%u", udwGroupID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        readGroupFields(pData, *pstGroup);
        readGroupIDs(pData, "PersonNum", "PersonList", pstGroup->dwPersonNum, pstGroup->pstPersonList,
                     {"Parse personlist memory distribution fail, Assigned size:%d, Get size:%d",
                      "Parse personlist fail"});
        readGroupIDs(pData, "DoorNum", "DoorList", pstGroup->dwDoorNum, pstGroup->pstDoorList,
                     {"Parse DoorList memory distribution fail,  Assigned size:%d, Get size:%d",
                      "Parse DoorList fail"});
        return 0u;
    });
}

uint32_t CPacsOVRA::getACSPermissionGroupList(CACSPermissionGroupList *pList, const QueryCondList *pstQueryCond,
                                              ListQueryResult *pstResult)
{
    if (pList == nullptr || pstQueryCond == nullptr || pstResult == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = pacs::listQueryBody(*pstQueryCond);
    if (pBody == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraReply reply;
    uint32_t udwRet =
        OVRA_SEND_JSON(OvraVerb::Post, "/OVRA/V1.0/PACS/PermissionGroup/PermissionInfo", pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    return pacs::forEachPageRow(reply.data(), "ACSPermissionList", *pstResult, pstQueryCond->udwLimit,
                                [&](const cJSON *pItem) -> uint32_t {
                                    PermissionGroupInfo stGroup;
                                    std::memset(&stGroup, 0, sizeof(stGroup));
                                    readGroupFields(pItem, stGroup);
                                    if (!takeGroupIDs(pItem, "PersonNum", "PersonList", stGroup.dwPersonNum,
                                                      stGroup.pstPersonList) ||
                                        !takeGroupIDs(pItem, "DoorNum", "DoorList", stGroup.dwDoorNum,
                                                      stGroup.pstDoorList)) {
                                        releasePermissionGroup(stGroup);
                                        return KORVAL_E_NO_MEMORY;
                                    }
                                    pList->push(stGroup);  // the list owns the arrays now
                                    return 0u;
                                });
}

uint32_t CPacsOVRA::addACSPersonBlackList(const BlackListInfo *pstInfo, uint32_t *pudwID)
{
    if (pstInfo == nullptr || pudwID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    if (pBody != nullptr && ovraWriteRecord(pBody, kBlackList, *pstInfo) != 0) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return postForID(*this, "/OVRA/V1.0/PACS/Person/BlackList", pBody, pudwID, OVRA_HERE);
}

uint32_t CPacsOVRA::modifyACSPersonBlackList(const BlackListInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Person/BlackList/%u", pstInfo->udwID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kBlackList, *pstInfo, true, 0);
}

uint32_t CPacsOVRA::deleteACSPersonBlackList(const BatchCtrlInfo *pstIDList)
{
    if (pstIDList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = idListBody(*pstIDList);
    if (pBody == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return OVRA_SEND_JSON(OvraVerb::Delete, "/OVRA/V1.0/PACS/Person/BlackList", pBody, true, nullptr);
}

uint32_t CPacsOVRA::getACSPersonBlackList(BlackListInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Person/BlackList/%u", pstInfo->udwID);
    return OVRA_GET_RECORD(path, kBlackList, *pstInfo);
}

uint32_t CPacsOVRA::getACSPersonBlackLists(CACSPersonBlackListInfoQryList *pList,
                                           const BlackListQueryCond *pstQueryCond, ListQueryResult *pstResult)
{
    if (pList == nullptr || pstQueryCond == nullptr || pstResult == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Person/BlackList?Limit=%u&Offset=%u", pstQueryCond->udwLimit,
                       pstQueryCond->udwOffset);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        return pacs::forEachPageRow(pData, "BlackListList", *pstResult, pstQueryCond->udwLimit,
                                    [&](const cJSON *pItem) {
                                        BlackListInfo stEntry;
                                        std::memset(&stEntry, 0, sizeof(stEntry));
                                        (void)ovraReadRecord(pItem, kBlackList, stEntry);
                                        pList->push(stEntry);
                                        return 0u;
                                    });
    });
}

}  // namespace ns_Velkit
