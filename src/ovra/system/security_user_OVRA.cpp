// The account requests of the security area: users, the logged-in user's
// rights, lock states, account limits, passwords and PINs, the contact data
// of a password reset and the authorisation of domain users.
#include <cjson/cJSON.h>

#include <algorithm>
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

const char kUserPath[] = "/OVRA/V1.0/System/Security/User";
const char kUserQuery[] = "/OVRA/V1.0/System/Security/User?UserName=";
const char kPinPath[] = "/OVRA/V1.0/System/Security/User/PIN";
const char kCurrentPinPath[] = "/OVRA/V1.0/System/User/CurrentPIN";
const char kVertifyInfoPath[] = "/OVRA/V1.0/System/Security/User/PIN/VertifyInfo";
const char kDomainUserPath[] = "/OVRA/V1.0/System/LDAP/DomainUser/Authorization";
const char kCurrentUserPath[] = "/OVRA/V1.0/System/Private/User/CurrentUser";
const char kCapabilitiesPath[] = "/OVRA/V1.0/System/Users/Capabilities";

constexpr OvraField kChnPermission[] = {
    OVRA_I32(PermissionInfo, dwID, "ID"),
    OVRA_I32(PermissionInfo, dwPermission, "Permission"),
};
// What a user's body sends before its passwords; the count goes as the
// caller set it, with at most the record's entries.
constexpr OvraField kUserBody[] = {
    OVRA_U32(UserDetailInfo, udwLevel, "level"),
    OVRA_TEXT(UserDetailInfo, szUserName, "UserName"),
    OVRA_U32(UserDetailInfo, udwBasePermission, "BasePermission"),
    OVRA_U32(UserDetailInfo, udwNum, "Num"),
    OVRA_ARRAY(UserDetailInfo, udwNum, astChnPermission, nullptr, "ChannelPermissionList", kChnPermission)
        .countApart(),
};
// The user's own keys of a reply; the password is never taken from one.
constexpr OvraField kUserReply[] = {
    OVRA_U32(UserDetailInfo, udwLevel, "level"),
    OVRA_TEXT(UserDetailInfo, szUserName, "UserName"),
    OVRA_U32(UserDetailInfo, udwBasePermission, "BasePermission"),
};

constexpr OvraField kRight[] = {
    OVRA_U32(UserRight, udwMajorPermission, "MajorPermission"),
    OVRA_U32(UserRight, udwMinorPermission, "MinorPermission"),
};

constexpr OvraField kCapabilities[] = {
    OVRA_U32(KORVAL_USER_MANAGE_CAP_INFO_S, udwMaxRoleNum, "MaxRoleNum"),
    OVRA_U32(KORVAL_USER_MANAGE_CAP_INFO_S, udwMaxUserNum, "MaxUserNum"),
};

constexpr OvraField kVertifyInfo[] = {
    OVRA_TEXT(ResetPwdVertifyInfo, szEMail, "E-Mail"),
    OVRA_TEXT(ResetPwdVertifyInfo, szPhone, "Phone"),
};

struct LockStatus {
    int32_t dwLocked;
};
constexpr OvraField kLockStatus[] = {OVRA_I32(LockStatus, dwLocked, "Locked")};

// The channel permissions of one user item: as many as its own "Num" says
// and its list holds, at most the record's 512; the count says how many
// were filled.
void readChnPermissions(const cJSON *pItem, UserDetailInfo &stUser)
{
    int32_t dwNum = 0;
    CJsonFunc::GetINT32(pItem, "Num", dwNum);
    const cJSON *pList = jsonMember(pItem, "ChannelPermissionList");
    uint32_t udwCount = std::min<uint32_t>(itemCount(dwNum, pList), KORVAL_MAX_CHN_PERMISSION_NUM);
    const cJSON *pEntry = udwCount != 0 ? pList->child : nullptr;
    for (uint32_t i = 0; i < udwCount; ++i, pEntry = pEntry->next) {
        ovraReadRecord(pEntry, kChnPermission, stUser.astChnPermission[i]);
    }
    stUser.udwNum = udwCount;
}

uint32_t addUserHead(cJSON *pBody, const UserDetailInfo &stUser)
{
    return ovraWriteRecord(pBody, kUserBody, stUser);
}

// A password as the plain change request sends it: encrypted, or an empty
// text when there is none.
uint32_t addOptionalCipher(cJSON *pBody, const char *pszKey, const DevLoginInfo &stKey, const std::string &strPlain)
{
    return strPlain.empty() ? addText(pBody, pszKey, "") : ovraAddCipher(pBody, pszKey, stKey, strPlain.c_str());
}

}  // namespace

// ---- users ---------------------------------------------------------------------------

uint32_t CSecurityOVRA::getUserDetailInfo(UserDetailInfo *pstUserDetailInfo)
{
    if (pstUserDetailInfo == nullptr) {
        KLOG_ERR("Invalid param, pstUserDetailInfo : %p", static_cast<void *>(pstUserDetailInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[kPathSize];
    if (!queryPath(szPath, kUserQuery, textOf(pstUserDetailInfo->szUserName))) {
        KLOG_ERR("Invalid param, user name too long");
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) {
        ovraReadRecord(pData, kUserReply, *pstUserDetailInfo);
        std::memset(pstUserDetailInfo->szPIN, 0, sizeof(pstUserDetailInfo->szPIN));
        readChnPermissions(pData, *pstUserDetailInfo);
        return 0u;
    });
}

uint32_t CSecurityOVRA::addUser(const UserDetailInfo *pstUserDetailInfo)
{
    if (pstUserDetailInfo == nullptr) {
        KLOG_ERR("Invalid param, pstUserDetailInfo : %p", static_cast<const void *>(pstUserDetailInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraSendWithKeyRetry(*this, [&]() { return addUserEx(*pstUserDetailInfo); });
}

uint32_t CSecurityOVRA::addUserEx(const UserDetailInfo &stUser)
{
    DevLoginInfo stKey = getLoginInfo();
    return sendBuilt(*this, OvraVerb::Post, kUserPath, OVRA_HERE, [&](cJSON *pBody) {
        uint32_t udwRet = addUserHead(pBody, stUser);
        if (udwRet == 0) {
            udwRet = ovraAddCipher(pBody, "PIN", stKey, textOf(stUser.szPIN).c_str());
        }
        return udwRet != 0 ? udwRet : ovraAddPublicKey(pBody, stKey);
    });
}

uint32_t CSecurityOVRA::modifyUser(const UserInfo *pstUserInfo)
{
    if (pstUserInfo == nullptr) {
        KLOG_ERR("Invalid param, pstUserInfo : %p", static_cast<const void *>(pstUserInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraSendWithKeyRetry(*this, [&]() { return modifyUserEx(*pstUserInfo); });
}

uint32_t CSecurityOVRA::modifyUserEx(const UserInfo &stUserInfo)
{
    char szPath[kPathSize];
    if (!queryPath(szPath, kUserQuery, textOf(stUserInfo.stUserDetailInfo.szUserName))) {
        KLOG_ERR("Invalid param, user name too long");
        return KORVAL_E_INVALID_PARAM;
    }
    DevLoginInfo stKey = getLoginInfo();
    return sendBuilt(*this, OvraVerb::Put, szPath, OVRA_HERE, [&](cJSON *pBody) {
        uint32_t udwRet = addUserHead(pBody, stUserInfo.stUserDetailInfo);
        if (udwRet == 0 && stUserInfo.udwModifyPIN != 0) {
            udwRet = ovraAddCipher(pBody, "NewPIN", stKey, textOf(stUserInfo.szNewPIN).c_str());
        }
        if (udwRet == 0 && stUserInfo.udwSkipCurrentPIN == 0) {
            udwRet = ovraAddCipher(pBody, "CurrentPIN", stKey, textOf(stUserInfo.szCurrentPIN).c_str());
        }
        return udwRet != 0 ? udwRet : ovraAddPublicKey(pBody, stKey);
    });
}

uint32_t CSecurityOVRA::deleteUser(const char *pszUserName)
{
    if (pszUserName == nullptr) {
        KLOG_ERR("Invalid param, pszUserName : %p", static_cast<const void *>(pszUserName));
        return KORVAL_E_INVALID_PARAM;
    }
    return sendBuilt(*this, OvraVerb::Delete, kUserPath, OVRA_HERE,
                     [&](cJSON *pBody) { return addText(pBody, "UserName", pszUserName); });
}

uint32_t CSecurityOVRA::getUserDetailList(UserDetailList *pstUserDetailList)
{
    if (pstUserDetailList == nullptr) {
        KLOG_ERR("Invalid param, pstUserDetailList : %p", static_cast<void *>(pstUserDetailList));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kUserPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        int32_t dwNum = 0;
        CJsonFunc::GetINT32(pData, "Num", dwNum);
        if (dwNum == 0) {
            KLOG_ERR("findUserList Num is NULL,");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pList = jsonMember(pData, "UserDetailInfoList");
        if (pList == nullptr) {
            KLOG_ERR("findUserList is NULL, url %s", kUserPath);
            return kErrUnspecified;
        }
        // Never more users than the record holds.
        uint32_t udwCount = std::min<uint32_t>(itemCount(dwNum, pList), KORVAL_MAX_USER_NUM);
        const cJSON *pItem = udwCount != 0 ? pList->child : nullptr;
        for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
            UserDetailInfo &stUser = pstUserDetailList->astUserDetailInfo[i];
            ovraReadRecord(pItem, kUserReply, stUser);
            readChnPermissions(pItem, stUser);
        }
        pstUserDetailList->udwNum = udwCount;
        return 0u;
    });
}

uint32_t CSecurityOVRA::getCurrentUserRightList(UserRightList *pstRightList)
{
    if (pstRightList == nullptr) {
        KLOG_ERR("Invalid param, pstRightList : %p", static_cast<void *>(pstRightList));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kShortPathSize> path("%s", kCurrentUserPath);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        const cJSON *pRights = jsonMember(pData, "RolePermissions");
        if (pRights == nullptr) {
            KLOG_ERR("Role Permissions info is NULL");
            return KORVAL_E_JSON_NODE;
        }
        uint32_t udwRights = std::min<uint32_t>(itemCount(INT32_MAX, pRights), KORVAL_MAX_RIGHT_NUM);
        if (udwRights == 0) {
            KLOG_ERR("Role Rights size is empty");
            return KORVAL_E_JSON_NODE;
        }
        const cJSON *pItem = pRights->child;
        for (uint32_t i = 0; i < udwRights; ++i, pItem = pItem->next) {
            ovraReadRecord(pItem, kRight, pstRightList->astRight[i]);
        }
        pstRightList->udwRightNum = udwRights;
        const cJSON *pOrgs = jsonMember(pData, "Orgs");
        if (pOrgs == nullptr) {
            KLOG_ERR("Orgs info is NULL");
            return KORVAL_E_JSON_NODE;
        }
        uint32_t udwOrgs = std::min<uint32_t>(itemCount(INT32_MAX, pOrgs), KORVAL_MAX_RIGHT_ORG_NUM);
        pItem = udwOrgs != 0 ? pOrgs->child : nullptr;
        for (uint32_t i = 0; i < udwOrgs; ++i, pItem = pItem->next) {
            pstRightList->audwOrgID[i] = CJsonFunc::GetUIntFromJson(pItem);
        }
        pstRightList->udwOrgNum = udwOrgs;
        return 0u;
    });
}

uint32_t CSecurityOVRA::setUserLockStatus(int32_t dwUserID, int32_t dwLocked)
{
    OvraPath<kShortPathSize> path("/OVRA/V1.0/System/User/%d/LockStatus", dwUserID);
    LockStatus stLock{dwLocked};
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kLockStatus, stLock, true, 0);
}

uint32_t CSecurityOVRA::getUserLockStatus(int32_t dwUserID, uint32_t *pbLockStatus)
{
    if (pbLockStatus == nullptr) {
        KLOG_ERR("Invalid param, pbLockStatus : %p", static_cast<void *>(pbLockStatus));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/System/User/%d/LockStatus", dwUserID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        CJsonFunc::GetUIntByKey(pData, "Locked", *pbLockStatus);
        return 0u;
    });
}

OVRA_ROUTE_GET(CSecurityOVRA, getUserManageCapabilities, KORVAL_USER_MANAGE_CAP_INFO_S, kCapabilitiesPath,
               kCapabilities)

// ---- passwords, PINs, reset verification ------------------------------------------------

uint32_t CSecurityOVRA::modifyPassword(const UserPasswordInfo *pstUserInfo)
{
    if (pstUserInfo == nullptr) {
        KLOG_ERR("Invalid param, pstUserInfo : %p", static_cast<const void *>(pstUserInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraSendWithKeyRetry(*this, [&]() { return modifyPasswordEx(*pstUserInfo); });
}

uint32_t CSecurityOVRA::modifyPasswordEx(const UserPasswordInfo &stUserInfo)
{
    DevLoginInfo stKey = getLoginInfo();
    return sendBuilt(*this, OvraVerb::Put, kPinPath, OVRA_HERE, [&](cJSON *pBody) {
        uint32_t udwRet = addText(pBody, "UserName", textOf(stUserInfo.szUserName));
        if (udwRet == 0) {
            udwRet = addOptionalCipher(pBody, "NewPIN", stKey, textOf(stUserInfo.szNewPIN));
        }
        if (udwRet == 0) {
            udwRet = addOptionalCipher(pBody, "CurrentPIN", stKey, textOf(stUserInfo.szCurrentPIN));
        }
        return udwRet != 0 ? udwRet : ovraAddPublicKey(pBody, stKey);
    });
}

uint32_t CSecurityOVRA::modifyCurrentPin(const char *pszOldPassword, const char *pszNewPassword)
{
    if (pszOldPassword == nullptr || pszNewPassword == nullptr) {
        KLOG_ERR("Invalid param, pszOldPassword : %p, pszNewPassword : %p", static_cast<const void *>(pszOldPassword),
                 static_cast<const void *>(pszNewPassword));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraSendWithKeyRetry(*this, [&]() { return modifyCurrentPinEx(pszOldPassword, pszNewPassword); });
}

uint32_t CSecurityOVRA::modifyCurrentPinEx(const char *pszOldPassword, const char *pszNewPassword)
{
    DevLoginInfo stKey = getLoginInfo();
    return sendBuilt(*this, OvraVerb::Put, kCurrentPinPath, OVRA_HERE, [&](cJSON *pBody) {
        uint32_t udwRet = ovraAddCipher(pBody, "OldPIN", stKey, pszOldPassword);
        if (udwRet == 0) {
            udwRet = ovraAddCipher(pBody, "NewPIN", stKey, pszNewPassword);
        }
        return udwRet != 0 ? udwRet : ovraAddPublicKey(pBody, stKey);
    });
}

uint32_t CSecurityOVRA::setResetPwdVertifyInfo(const ResetPwdVertifyInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pstInfo : %p", static_cast<const void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraSendWithKeyRetry(*this, [&]() { return setResetPwdVertifyInfoEx(*pstInfo); });
}

uint32_t CSecurityOVRA::setResetPwdVertifyInfoEx(const ResetPwdVertifyInfo &stInfo)
{
    DevLoginInfo stKey = getLoginInfo();
    return sendBuilt(*this, OvraVerb::Put, kVertifyInfoPath, OVRA_HERE, [&](cJSON *pBody) {
        uint32_t udwRet = 0;
        const std::string strMail = textOf(stInfo.szEMail);
        const std::string strPhone = textOf(stInfo.szPhone);
        if (!strMail.empty()) {
            udwRet = ovraAddCipher(pBody, "E-Mail", stKey, strMail.c_str());
        }
        if (udwRet == 0 && !strPhone.empty()) {
            udwRet = ovraAddCipher(pBody, "Phone", stKey, strPhone.c_str());
        }
        return udwRet != 0 ? udwRet : ovraAddPublicKey(pBody, stKey);
    });
}

OVRA_ROUTE_GET(CSecurityOVRA, getResetPwdVertifyInfo, ResetPwdVertifyInfo, kVertifyInfoPath, kVertifyInfo)

// ---- domain users --------------------------------------------------------------------------

uint32_t CSecurityOVRA::loginByDomainUser(DevLoginInfo &stLoginInfo)
{
    return ovraSendWithKeyRetry(*this, stLoginInfo, [&]() { return loginByDomainUserEx(stLoginInfo); });
}

uint32_t CSecurityOVRA::loginByDomainUserEx(const DevLoginInfo &stLoginInfo)
{
    return sendBuilt(*this, OvraVerb::Put, kDomainUserPath, OVRA_HERE, [&](cJSON *pBody) {
        uint32_t udwRet = addText(pBody, "DomainUserName", stLoginInfo.m_strUserName);
        if (udwRet == 0) {
            udwRet = ovraAddCipher(pBody, "PIN", stLoginInfo, stLoginInfo.m_strPassword.c_str());
        }
        return udwRet != 0 ? udwRet : ovraAddPublicKey(pBody, stLoginInfo);
    });
}

}  // namespace ns_Velkit
