// The role requests of the security area: roles with their permissions over
// organisations, channels, video walls and entrances, and the roles of a
// user.
#include <cjson/cJSON.h>

#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/security_OVRA.h"
#include "src/ovra/system/security_requests.h"

namespace ns_Velkit {

using namespace security_detail;

namespace {

const char kRolePath[] = "/OVRA/V1.0/System/Role";

constexpr OvraField kRoleHead[] = {
    OVRA_U32(RoleInfo, udwLevel, "Level"),
    OVRA_TEXT(RoleInfo, szName, "Name"),
    OVRA_TEXT(RoleInfo, szDesc, "Desc"),
    OVRA_U32(RoleInfo, udwOrgID, "OrgID"),
    OVRA_U32(RoleInfo, udwNum, "Num"),
};
constexpr OvraField kRoleListEntry[] = {
    OVRA_U32(RoleInfo, udwID, "ID"),
    OVRA_U32(RoleInfo, udwLevel, "Level"),
    OVRA_TEXT(RoleInfo, szName, "Name"),
    OVRA_TEXT(RoleInfo, szDesc, "Desc"),
    OVRA_U32(RoleInfo, udwOrgID, "OrgID"),
};
constexpr OvraField kPermissionCounts[] = {
    OVRA_U32(RolePermissionInfo, udwMajorPermission, "MajorPermission"),
    OVRA_U32(RolePermissionInfo, udwMinorPermission, "MinorPermission"),
    OVRA_U32(RolePermissionInfo, udwOrgNum, "OrgNum"),
    OVRA_U32(RolePermissionInfo, udwChlNum, "ChannelNum"),
    OVRA_U32(RolePermissionInfo, udwTvwallNum, "TvwallNum"),
};
constexpr OvraField kRoleBase[] = {
    OVRA_U32(RoleBaseInfo, udwID, "ID"),
    OVRA_TEXT(RoleBaseInfo, szRoleName, "RoleName"),
};

// A count, then its IDs only when there are some and the caller gave them.
// Hand-built: a list goes only when counted and given, the count alone otherwise.
uint32_t addCountedIDs(cJSON *pObj, const char *pszCountKey, const char *pszKey, uint32_t udwNum,
                       const uint32_t *pudwIDs)
{
    uint32_t udwRet = addNumber(pObj, pszCountKey, udwNum);
    if (udwRet == 0 && udwNum != 0 && pudwIDs != nullptr) {
        udwRet = addIDs(pObj, pszKey, udwNum, pudwIDs);
    }
    return udwRet;
}

// Hand-built: each permission's ID lists go only when counted and given; entrances only in an addition.
uint32_t addPermission(cJSON *pList, const RolePermissionInfo &stPerm, bool bEntrances)
{
    cJSON *pItem = cJSON_CreateObject();
    if (pItem == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddItemToArray(pList, pItem);
    uint32_t udwRet = addNumber(pItem, "MajorPermission", stPerm.udwMajorPermission);
    if (udwRet == 0) {
        udwRet = addNumber(pItem, "MinorPermission", stPerm.udwMinorPermission);
    }
    if (udwRet == 0) {
        udwRet = addCountedIDs(pItem, "OrgNum", "Orgs", stPerm.udwOrgNum, stPerm.pudwOrgList);
    }
    if (udwRet == 0) {
        udwRet = addCountedIDs(pItem, "ChannelNum", "ChannelIDs", stPerm.udwChlNum, stPerm.pudwChlList);
    }
    if (udwRet == 0) {
        udwRet = addCountedIDs(pItem, "TvwallNum", "TvwallIDList", stPerm.udwTvwallNum, stPerm.pudwTvwallIDList);
    }
    if (udwRet == 0 && bEntrances) {
        udwRet = addCountedIDs(pItem, "EntranceNum", "EntranceIDList", stPerm.udwEntranceNum,
                               stPerm.pudwEntranceIDList);
    }
    return udwRet;
}

// The role's keys; the modify body carries its ID first and no entrances.
// Hand-built: the ID goes first only in a change, and the permissions only when counted.
uint32_t buildRoleBody(cJSON *pBody, const RoleInfo &stRole, bool bModify)
{
    if (stRole.udwNum != 0 && stRole.pstPermissions == nullptr) {
        KLOG_ERR("Invalid param, udwNum : %u, pstPermissions : %p", stRole.udwNum,
                 static_cast<void *>(stRole.pstPermissions));
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = bModify ? addNumber(pBody, "ID", stRole.udwID) : 0;
    if (udwRet == 0) {
        udwRet = ovraWriteRecord(pBody, kRoleHead, stRole);
    }
    if (udwRet != 0 || stRole.udwNum == 0) {
        return udwRet;
    }
    cJSON *pList = cJSON_AddArrayToObject(pBody, "Permissions");
    if (pList == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < stRole.udwNum && udwRet == 0; ++i) {
        udwRet = addPermission(pList, stRole.pstPermissions[i], !bModify);
    }
    return udwRet;
}

// One ID array of a permission item: no more IDs than the item lists, none
// without a list.
// Hand-built: the IDs go into an array allocated to the count cut to the list.
bool readPermissionIDs(const cJSON *pItem, const char *pszKey, uint32_t &udwNum, uint32_t *&pudwIDs)
{
    if (udwNum == 0) {
        return true;
    }
    const cJSON *pArray = jsonMember(pItem, pszKey);
    udwNum = itemCount(udwNum, pArray);
    return readIDs(pArray, udwNum, pudwIDs);
}

}  // namespace

uint32_t CSecurityOVRA::addRole(const RoleInfo *pstRoleInfo)
{
    if (pstRoleInfo == nullptr) {
        KLOG_ERR("Invalid param, pstRoleInfo : %p", static_cast<const void *>(pstRoleInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    return sendBuilt(*this, OvraVerb::Post, kRolePath, OVRA_HERE,
                     [&](cJSON *pBody) { return buildRoleBody(pBody, *pstRoleInfo, false); });
}

uint32_t CSecurityOVRA::modifyRole(const RoleInfo *pstRoleInfo)
{
    if (pstRoleInfo == nullptr) {
        KLOG_ERR("Invalid param, pstRoleInfo : %p", static_cast<const void *>(pstRoleInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kShortPathSize> path("/OVRA/V1.0/System/Role/%u", pstRoleInfo->udwID);
    return sendBuilt(*this, OvraVerb::Put, path, OVRA_HERE,
                     [&](cJSON *pBody) { return buildRoleBody(pBody, *pstRoleInfo, true); });
}

uint32_t CSecurityOVRA::getRoleInfo(RoleInfo *pstRoleInfo, CRolePermissionList *pList)
{
    if (pstRoleInfo == nullptr || pList == nullptr) {
        KLOG_ERR("Invalid param, pstRoleInfo : %p, pList : %p", static_cast<void *>(pstRoleInfo),
                 static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/System/Role/%u", pstRoleInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        // Hand-built: each permission's ID lists get arrays of their own, owned by the caller's query list.
        // Without a count in the reply nothing is queued.
        pstRoleInfo->udwNum = 0;
        ovraReadRecord(pData, kRoleHead, *pstRoleInfo);
        if (pstRoleInfo->udwNum == 0) {
            return 0u;
        }
        // The count says how many permissions were queued.
        const cJSON *pPerms = jsonMember(pData, "Permissions");
        pstRoleInfo->udwNum = itemCount(pstRoleInfo->udwNum, pPerms);
        const cJSON *pItem = pstRoleInfo->udwNum != 0 ? pPerms->child : nullptr;
        for (uint32_t i = 0; i < pstRoleInfo->udwNum; ++i, pItem = pItem->next) {
            RolePermissionInfo stPerm;
            std::memset(&stPerm, 0, sizeof(stPerm));
            ovraReadRecord(pItem, kPermissionCounts, stPerm);
            bool bRead = readPermissionIDs(pItem, "Orgs", stPerm.udwOrgNum, stPerm.pudwOrgList) &&
                         readPermissionIDs(pItem, "ChannelIDs", stPerm.udwChlNum, stPerm.pudwChlList) &&
                         readPermissionIDs(pItem, "TvwallIDs", stPerm.udwTvwallNum, stPerm.pudwTvwallIDList);
            // The list owns the arrays from here, also those of an entry
            // that could not be completed (a full list frees them).
            if (!pList->push(stPerm)) {
                break;
            }
            if (!bRead) {
                return KORVAL_E_NO_MEMORY;
            }
        }
        return 0u;
    });
}

uint32_t CSecurityOVRA::deleteRole(uint32_t udwRoleID)
{
    OvraPath<kPathSize> path("/OVRA/V1.0/System/Role/%u", udwRoleID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

uint32_t CSecurityOVRA::batchDelRole(const RoleDelListInfo *pstRoleDelListInfo)
{
    if (pstRoleDelListInfo == nullptr ||
        (pstRoleDelListInfo->udwNum != 0 && pstRoleDelListInfo->pudwIDs == nullptr)) {
        KLOG_ERR("Invalid param, pstRoleDelListInfo : %p", static_cast<const void *>(pstRoleDelListInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    const RoleDelListInfo &stList = *pstRoleDelListInfo;
    // Hand-built: the ID list goes only when counted.
    return sendBuilt(*this, OvraVerb::Delete, kRolePath, OVRA_HERE, [&](cJSON *pBody) {
        uint32_t udwRet = addNumber(pBody, "Num", stList.udwNum);
        return udwRet != 0 || stList.udwNum == 0 ? udwRet : addIDs(pBody, "IDs", stList.udwNum, stList.pudwIDs);
    });
}

uint32_t CSecurityOVRA::getRoleInfoList(CRoleList *pList)
{
    if (pList == nullptr) {
        KLOG_ERR("Invalid param, pList : %p", static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/System/Role/RoleList", std::string(),
                       [&](const cJSON *pData) {
                           // Hand-built: the entries go onto the query list, as the signed count and the list allow.
                           int32_t dwNum = 0;
                           CJsonFunc::GetINT32(pData, "Num", dwNum);
                           const cJSON *pRoles = jsonMember(pData, "Roles");
                           uint32_t udwCount = itemCount(dwNum, pRoles);
                           const cJSON *pItem = udwCount != 0 ? pRoles->child : nullptr;
                           for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
                               RoleInfo stRole;
                               std::memset(&stRole, 0, sizeof(stRole));
                               ovraReadRecord(pItem, kRoleListEntry, stRole);
                               if (!pList->push(stRole)) {
                                   break;
                               }
                           }
                           return 0u;
                       });
}

uint32_t CSecurityOVRA::modifyRoleInfoOfUser(int32_t dwUserID, const RoleList *pstRoleList)
{
    if (pstRoleList == nullptr) {
        KLOG_ERR("Invalid param, pstRoleList : %p", static_cast<const void *>(pstRoleList));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/System/User/%d/Role", dwUserID);
    return sendBuilt(*this, OvraVerb::Put, path, OVRA_HERE, [&](cJSON *pBody) {
        // Hand-built: a list without entries or pointer goes out as a count of 0 and no list.
        bool bEmpty = pstRoleList->udwRoleNum == 0 || pstRoleList->pudwRoleIDList == nullptr;
        uint32_t udwRet = addNumber(pBody, "RoleNum", bEmpty ? 0 : pstRoleList->udwRoleNum);
        return udwRet != 0 || bEmpty
                   ? udwRet
                   : addIDs(pBody, "RoleIDList", pstRoleList->udwRoleNum, pstRoleList->pudwRoleIDList);
    });
}

uint32_t CSecurityOVRA::getRoleBaseInfoOfUserList(int32_t dwUserID, CRoleBaseList *pList)
{
    if (pList == nullptr) {
        KLOG_ERR("Invalid param, pList : %p", static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/System/User/%d/Role", dwUserID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        // Hand-built: the entries go onto the query list, as the signed count and the list allow.
        int32_t dwNum = 0;
        CJsonFunc::GetINT32(pData, "RoleNum", dwNum);
        const cJSON *pRoles = jsonMember(pData, "RoleInfoList");
        uint32_t udwCount = itemCount(dwNum, pRoles);
        const cJSON *pItem = udwCount != 0 ? pRoles->child : nullptr;
        for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
            RoleBaseInfo stRole;
            std::memset(&stRole, 0, sizeof(stRole));
            ovraReadRecord(pItem, kRoleBase, stRole);
            if (!pList->push(stRole)) {
                break;
            }
        }
        return 0u;
    });
}

}  // namespace ns_Velkit
