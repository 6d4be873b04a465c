// The second generation of the user requests of the security area: users
// with an organisation, a validity period, a time template, contact data and
// roles.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/security_OVRA.h"
#include "src/ovra/system/security_requests.h"

namespace ns_Velkit {

using namespace security_detail;

namespace {

const char kUserV30Path[] = "/OVRA/V1.1/System/Security/User";
const char kUserV30Query[] = "/OVRA/V1.1/System/Security/User?UserName=";

// Bits of the omit mask of a V30 body.
constexpr uint32_t kOmitRoles = 1u << 0;
constexpr uint32_t kOmitOrg = 1u << 1;      // the modify body has no OrgID
constexpr uint32_t kOmitUserID = 1u << 2;   // the add body has no UerID

constexpr OvraField kDate[] = {
    OVRA_I32(UserDateInfo, dwYear, "Year"),
    OVRA_I32(UserDateInfo, dwMonth, "Month"),
    OVRA_I32(UserDateInfo, dwDay, "Day"),
};
constexpr OvraField kExtend[] = {
    OVRA_TEXT(UserExtendInfo, szCertificateCode, "CertificateCode"),
    OVRA_TEXT(UserExtendInfo, szEmail, "Email"),
    OVRA_TEXT(UserExtendInfo, szTelephone, "Telephone"),
    OVRA_TEXT(UserExtendInfo, szDesc, "Desc"),
    OVRA_TEXT(UserExtendInfo, szName, "Name"),
};
// Replies: the name is read only by the list of an organisation.
constexpr OvraField kExtendReply[] = {
    OVRA_TEXT(UserExtendInfo, szCertificateCode, "CertificateCode"),
    OVRA_TEXT(UserExtendInfo, szEmail, "Email"),
    OVRA_TEXT(UserExtendInfo, szTelephone, "Telephone"),
    OVRA_TEXT(UserExtendInfo, szDesc, "Desc"),
};
constexpr uint32_t kOrgListNameWidth = 64;

// The keys a body sends before the passwords, in their order.
constexpr OvraField kBodyHead[] = {
    OVRA_U32(UserDetailInfoV30, udwUserID, "UerID").omitWhen(kOmitUserID),
    OVRA_U32(UserDetailInfoV30, udwOrgID, "OrgID").omitWhen(kOmitOrg),
    OVRA_U32(UserDetailInfoV30, udwLevel, "Level"),
    OVRA_TEXT(UserDetailInfoV30, szUserName, "UserName"),
    OVRA_I32(UserDetailInfoV30, dwTimeTemplateID, "TimeTemplateID"),
    OVRA_SUBOBJ(UserDetailInfoV30, stBeginTime, "BeginTime", kDate),
    OVRA_SUBOBJ(UserDetailInfoV30, stEndTime, "EndTime", kDate),
    OVRA_PTR_VALUES(UserDetailInfoV30, udwRoleNum, udwRoleNum, pudwRoleIDList, "RoleNum", "RoleIDList",
                    OvraType::U32)
        .omitWhen(kOmitRoles),
};
constexpr OvraField kBodyTail[] = {
    OVRA_SUBOBJ(UserDetailInfoV30, stExtendInfo, "UserExtendInfo", kExtend),
};

// A user of a reply, without its roles; the organisation is read where the
// request says so.
constexpr OvraField kReply[] = {
    OVRA_U32(UserDetailInfoV30, udwUserID, "UerID"),
    OVRA_U32(UserDetailInfoV30, udwLevel, "Level"),
    OVRA_TEXT(UserDetailInfoV30, szUserName, "UserName"),
    OVRA_I32(UserDetailInfoV30, dwTimeTemplateID, "TimeTemplateID"),
    OVRA_TEXT(UserDetailInfoV30, szTimeTemplateName, "TimeTemplateName"),
    OVRA_SUBOBJ(UserDetailInfoV30, stBeginTime, "BeginTime", kDate),
    OVRA_SUBOBJ(UserDetailInfoV30, stEndTime, "EndTime", kDate),
    OVRA_SUBOBJ(UserDetailInfoV30, stExtendInfo, "UserExtendInfo", kExtendReply),
};

constexpr OvraField kDeleteResult[] = {
    OVRA_U32(PlanResultInfo, udwID, "ID"),
    OVRA_U32(PlanResultInfo, udwResultCode, "ResultCode"),
};

// The role IDs a reply item lists: its "RoleNum", no more than its list
// holds, 0 without a list.
// Hand-built: the count is cut to the list, and the list read by the caller that asks.
uint32_t replyRoleCount(const cJSON *pItem, const cJSON *&pRoles)
{
    uint32_t udwRoleNum = 0;
    CJsonFunc::GetUIntByKey(pItem, "RoleNum", udwRoleNum);
    pRoles = jsonMember(pItem, "RoleIDList");
    return itemCount(udwRoleNum, pRoles);
}

// Hand-built: the PINs go out encrypted with the session's key, the key between the record's keys.
uint32_t buildUserBody(cJSON *pBody, const UserDetailInfoV30 &stUser, uint32_t udwOmit, const char *pszPinKey,
                       const char *pszOldPinKey, const DevLoginInfo &stKey)
{
    if (stUser.udwRoleNum == 0) {
        udwOmit |= kOmitRoles;
    }
    uint32_t udwRet = ovraWriteRecord(pBody, kBodyHead, stUser, udwOmit);
    if (udwRet == 0) {
        udwRet = ovraAddCipher(pBody, pszPinKey, stKey, textOf(stUser.szPIN).c_str());
    }
    if (udwRet == 0 && pszOldPinKey != nullptr) {
        udwRet = ovraAddCipher(pBody, pszOldPinKey, stKey, textOf(stUser.szOldPIN).c_str());
    }
    if (udwRet == 0) {
        udwRet = ovraAddPublicKey(pBody, stKey);
    }
    return udwRet != 0 ? udwRet : ovraWriteRecord(pBody, kBodyTail, stUser);
}

}  // namespace

namespace security_detail {

// Hand-built: the IDs go into an array allocated to their count.
bool readIDs(const cJSON *pArray, uint32_t udwNum, uint32_t *&pudwIDs)
{
    pudwIDs = nullptr;
    if (udwNum == 0) {
        return true;
    }
    pudwIDs = newClearedArray<uint32_t>(udwNum);
    if (pudwIDs == nullptr) {
        return false;
    }
    const cJSON *pItem = pArray->child;
    for (uint32_t i = 0; i < udwNum; ++i, pItem = pItem->next) {
        pudwIDs[i] = CJsonFunc::GetUIntFromJson(pItem);
    }
    return true;
}

}  // namespace security_detail

uint32_t CSecurityOVRA::addUserV30(const UserDetailInfoV30 *pstUserDetailInfo)
{
    if (pstUserDetailInfo == nullptr) {
        KLOG_ERR("Invalid param, pstUserDetailInfo : %p", static_cast<const void *>(pstUserDetailInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraSendWithKeyRetry(*this, [&]() { return addUserV30Ex(*pstUserDetailInfo); });
}

uint32_t CSecurityOVRA::addUserV30Ex(const UserDetailInfoV30 &stUser)
{
    DevLoginInfo stKey = getLoginInfo();
    return sendBuilt(*this, OvraVerb::Post, kUserV30Path, OVRA_HERE, [&](cJSON *pBody) {
        return buildUserBody(pBody, stUser, kOmitUserID, "PIN", nullptr, stKey);
    });
}

uint32_t CSecurityOVRA::modifyUserV30(const UserDetailInfoV30 *pstUserModifyInfo)
{
    if (pstUserModifyInfo == nullptr) {
        KLOG_ERR("Invalid param, pstUserModifyInfo : %p", static_cast<const void *>(pstUserModifyInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraSendWithKeyRetry(*this, [&]() { return modifyUserV30Ex(*pstUserModifyInfo); });
}

uint32_t CSecurityOVRA::modifyUserV30Ex(const UserDetailInfoV30 &stUser)
{
    DevLoginInfo stKey = getLoginInfo();
    return sendBuilt(*this, OvraVerb::Put, kUserV30Path, OVRA_HERE, [&](cJSON *pBody) {
        return buildUserBody(pBody, stUser, kOmitOrg, "NewPIN", "OldPIN", stKey);
    });
}

uint32_t CSecurityOVRA::deleteUserV30(uint32_t udwUserNum, const UserNameInfo *pstUserNameList,
                                      PlanResultList *pstResultList)
{
    if ((udwUserNum != 0 && pstUserNameList == nullptr) || pstResultList == nullptr) {
        KLOG_ERR("Invalid param, pstUserNameList : %p, pstResultList : %p",
                 static_cast<const void *>(pstUserNameList), static_cast<void *>(pstResultList));
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: the names are fixed-width slots of the caller's entries, the list only with names.
    cJSON *pBody = cJSON_CreateObject();
    uint32_t udwRet = pBody != nullptr ? addNumber(pBody, "Num", udwUserNum) : KORVAL_E_NO_MEMORY;
    cJSON *pNames = udwRet == 0 && udwUserNum != 0 ? cJSON_AddArrayToObject(pBody, "UserNameList") : nullptr;
    if (udwRet == 0 && udwUserNum != 0 && pNames == nullptr) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; pNames != nullptr && i < udwUserNum && udwRet == 0; ++i) {
        cJSON *pName = cJSON_CreateString(textOf(pstUserNameList[i].szUserName).c_str());
        udwRet = pName != nullptr ? 0 : KORVAL_E_NO_MEMORY;
        cJSON_AddItemToArray(pNames, pName);
    }
    std::string strBody;
    if (udwRet == 0) {
        udwRet = ovraTakeBody(pBody, true, strBody, OVRA_HERE);
    } else {
        cJSON_Delete(pBody);
    }
    if (udwRet != 0) {
        return udwRet;
    }
    const uint32_t udwCapacity = pstResultList->udwNum;
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, kUserV30Path, strBody, [&](const cJSON *pData) {
        // Hand-built: results go only into the caller's array, none when Num is below 1.
        int32_t dwNum = 0;
        CJsonFunc::GetINT32(pData, "Num", dwNum);
        const cJSON *pResults = jsonMember(pData, "Result");
        if (dwNum < 1 || pstResultList->pstBatchList == nullptr || pResults == nullptr) {
            return 0u;
        }
        // Never more results than the caller's array holds.
        uint32_t udwCount = std::min(itemCount(dwNum, pResults), udwCapacity);
        const cJSON *pItem = udwCount != 0 ? pResults->child : nullptr;
        for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
            ovraReadRecord(pItem, kDeleteResult, pstResultList->pstBatchList[i]);
        }
        pstResultList->udwNum = udwCount;
        return 0u;
    });
}

uint32_t CSecurityOVRA::getUserDetailInfoV30(UserDetailInfoV30 *pstUserDetailInfo)
{
    if (pstUserDetailInfo == nullptr) {
        KLOG_ERR("Invalid param, pstUserDetailInfo : %p", static_cast<void *>(pstUserDetailInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[kPathSize];
    if (!queryPath(szPath, kUserV30Query, textOf(pstUserDetailInfo->szUserName))) {
        KLOG_ERR("Invalid param, user name too long");
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        UserDetailInfoV30 &stUser = *pstUserDetailInfo;
        ovraReadRecord(pData, kReply, stUser);
        // Hand-built: more roles than the caller's room give the count needed.
        CJsonFunc::GetUIntByKey(pData, "OrgID", stUser.udwOrgID);
        const cJSON *pRoles = nullptr;
        uint32_t udwRoles = replyRoleCount(pData, pRoles);
        // The caller's count is the room of its ID array: a user with more
        // roles tells the count it needs.
        uint32_t udwCapacity = stUser.udwRoleNum;
        if (udwRoles > udwCapacity) {
            KLOG_ERR("Need more memory, role num : %u, capacity : %u", udwRoles, udwCapacity);
            stUser.udwRoleNum = udwRoles;
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        if (udwRoles != 0 && stUser.pudwRoleIDList == nullptr) {
            KLOG_ERR("pstUserDetailInfo->udwRoleNum is NULL");
            return KORVAL_E_NULL_OBJECT;
        }
        const cJSON *pItem = udwRoles != 0 ? pRoles->child : nullptr;
        for (uint32_t i = 0; i < udwRoles; ++i, pItem = pItem->next) {
            stUser.pudwRoleIDList[i] = CJsonFunc::GetUIntFromJson(pItem);
        }
        stUser.udwRoleNum = udwRoles;
        return 0u;
    });
}

uint32_t CSecurityOVRA::getUserDetailInfoListV30(CUserDetailInfoList *pList)
{
    if (pList == nullptr) {
        KLOG_ERR("Invalid param, pList : %p", static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    return getUserDetailInfoListV30Of(kUserV30Path, false, *pList);
}

uint32_t CSecurityOVRA::getUserDetailInfoListByOrgV30(uint32_t udwOrgID, CUserDetailInfoList *pList)
{
    if (pList == nullptr) {
        KLOG_ERR("Invalid param, pList : %p", static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.1/System/Security/User/%u", udwOrgID);
    return getUserDetailInfoListV30Of(path, true, *pList);
}

uint32_t CSecurityOVRA::getUserDetailInfoListV30Of(const char *pszPath, bool bByOrg, CUserDetailInfoList &list)
{
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, pszPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        // Hand-built: what is read depends on the request: the organisation and a short name, or allocated roles.
        int32_t dwNum = 0;
        CJsonFunc::GetINT32(pData, "Num", dwNum);
        const cJSON *pUsers = jsonMember(pData, "UserDetailInfoList");
        uint32_t udwCount = itemCount(dwNum, pUsers);
        const cJSON *pItem = udwCount != 0 ? pUsers->child : nullptr;
        for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
            if (!cJSON_IsObject(pItem)) {
                continue;
            }
            UserDetailInfoV30 stUser;
            std::memset(&stUser, 0, sizeof(stUser));
            ovraReadRecord(pItem, kReply, stUser);
            if (bByOrg) {
                // By organisation: the organisation and a shorter name, no roles.
                CJsonFunc::GetUIntByKey(pItem, "OrgID", stUser.udwOrgID);
                CJsonFunc::GetStringByKey(jsonMember(pItem, "UserExtendInfo"), "Name", kOrgListNameWidth,
                                          stUser.stExtendInfo.szName);
            } else {
                const cJSON *pRoles = nullptr;
                stUser.udwRoleNum = replyRoleCount(pItem, pRoles);
                if (!readIDs(pRoles, stUser.udwRoleNum, stUser.pudwRoleIDList)) {
                    return KORVAL_E_NO_MEMORY;
                }
            }
            if (!list.push(stUser)) {
                break;
            }
        }
        return 0u;
    });
}

}  // namespace ns_Velkit
