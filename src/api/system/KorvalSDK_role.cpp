// Role and second-generation user exports: roles and their permissions, user
// locks and roles, the session's own password, and users with their
// validity, extended information and roles.
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/core/export_find_fields.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailLower = "fail, retcode : %d, userID : %p";
constexpr const char *kFindSucceed = "success, find handle : %p";

FindTexts findTexts(const char *pszFail)
{
    FindTexts texts;
    texts.pszFail = pszFail;
    texts.pszSucceed = kFindSucceed;
    return texts;
}

}  // namespace

// ---------------------------------------------------------------- roles

KV_RECORD_EXPORT(KORVAL_AddRole, const RoleInfo *, pstRoleInfo, addRole, kFailLower)
KV_RECORD_EXPORT(KORVAL_ModifyRole, const RoleInfo *, pstRoleInfo, modifyRole, kFailLower)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteRole(LPVOID lpUserID, UINT32 udwRoleID)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.deleteRole(udwRoleID); },
        kFailLower);
}

KV_RECORD_EXPORT(KORVAL_BatchDelRole, const RoleDelListInfo *, pstRoleDelListInfo, batchDelRole, kFailLower)

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindRoleInfo(LPVOID lpUserID, RoleInfo *pstRoleInfo)
{
    return findList<CRolePermissionList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstRoleInfo)},
        [&](CVudAdaice &dev, CRolePermissionList &list) { return dev.getRoleInfo(pstRoleInfo, &list); },
        findTexts(kFailUserFmt));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRolePermissionInfo(LPVOID lpRoleHandle,
                                                                 RolePermissionInfo *pstPermissionInfo)
{
    return findNextFields<CRolePermissionList>(
        KV_SITE, lpRoleHandle, {KV_ARG(lpRoleHandle), KV_ARG(pstPermissionInfo)}, pstPermissionInfo,
        [](RolePermissionInfo &stTo, const RolePermissionInfo &stFrom) {
            // The entrance fields are the caller's.
            stTo.udwMajorPermission = stFrom.udwMajorPermission;
            stTo.udwMinorPermission = stFrom.udwMinorPermission;
            stTo.udwOrgNum = stFrom.udwOrgNum;
            stTo.udwChlNum = stFrom.udwChlNum;
            stTo.udwTvwallNum = stFrom.udwTvwallNum;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRolePermissionList(LPVOID lpRoleHandle)
{
    // The ID lists of permissions not handed out go with the list.
    return findClose(KV_SITE, lpRoleHandle, {KV_ARG(lpRoleHandle)}, "Succeed, find handle : %p",
                     "Invalid lpRoleHandle : %p");
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindRoleInfoList(LPVOID lpUserID)
{
    return findList<CRoleList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev, CRoleList &list) { return dev.getRoleInfoList(&list); },
        findTexts(kFailUserFmt));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRoleInfo(LPVOID lpFindHandle, RoleInfo *pstRoleInfo)
{
    return findNextFields<CRoleList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstRoleInfo)}, pstRoleInfo,
                                     [](RoleInfo &stTo, const RoleInfo &stFrom) {
                                         // The permission count and array stay the caller's.
                                         stTo.udwID = stFrom.udwID;
                                         stTo.udwLevel = stFrom.udwLevel;
                                         stTo.udwOrgID = stFrom.udwOrgID;
                                         std::memcpy(stTo.szName, stFrom.szName, sizeof(stTo.szName));
                                         std::memcpy(stTo.szDesc, stFrom.szDesc, sizeof(stTo.szDesc));
                                     });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRoleInfoList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, "Succeed, find handle : %p",
                     "Invalid lpFindHandle : %p");
}

// ---------------------------------------------------------------- users: locks, roles, passwords

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetUserLockStatus(LPVOID lpUserID, UINT32 udwUserID, UINT32 udwLockStatus)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev) { return dev.setUserLockStatus(udwUserID, udwLockStatus); }, kFailLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUserLockStatus(LPVOID lpUserID, UINT32 udwUserID, UINT32 *pbLockStatus)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pbLockStatus)},
        [&](CVudAdaice &dev) { return dev.getUserLockStatus(udwUserID, pbLockStatus); }, kFailLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyRoleInfoOfUser(LPVOID lpUserID, UINT32 udwUserID,
                                                           const RoleList *pstRoleList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstRoleList)},
        [&](CVudAdaice &dev) { return dev.modifyRoleInfoOfUser(udwUserID, pstRoleList); }, kFailLower);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindRoleBaseInfoOfUserList(LPVOID lpUserID, UINT32 udwUserID)
{
    return findList<CRoleBaseList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CRoleBaseList &list) { return dev.getRoleBaseInfoOfUserList(udwUserID, &list); },
        findTexts(kFailLower));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRoleBaseInfoOfUser(LPVOID lpFindHandle, RoleBaseInfo *pstRoleBaseInfo)
{
    return findNextFields<CRoleBaseList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstRoleBaseInfo)},
                                         pstRoleBaseInfo, [](RoleBaseInfo &stTo, const RoleBaseInfo &stFrom) {
                                             stTo.udwID = stFrom.udwID;
                                             copyTextField(stTo.szRoleName, stFrom.szRoleName);
                                         });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRoleBaseInfoOfUserList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, "Succeed, find handle : %p",
                     "Invalid lpFindHandle : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyCurrentPin(LPVOID lpUserID, const CHAR *pcOldPassword,
                                                       const CHAR *pcNewPassword)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pcOldPassword), KV_ARG(pcNewPassword)},
        [&](CVudAdaice &dev) { return dev.modifyCurrentPin(pcOldPassword, pcNewPassword); }, kFailLower);
}

// ---------------------------------------------------------------- second-generation users

KV_RECORD_EXPORT(KORVAL_AddUserV30, const UserDetailInfoV30 *, pstUserDetailInfo, addUserV30, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteUserV30(LPVOID lpUserID, UINT32 udwUserNum,
                                                    const UserNameInfo *pstUserNameList, PlanResultList *pstResultList)
{
    // Everything is checked before the device is looked up.
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG_IF(udwUserNum != 0, "Invalid param, udwUserNum : %u", udwUserNum),
                             KV_ARG(pstUserNameList), KV_ARG(pstResultList)})) {
        return FALSE;
    }
    if (pstResultList->udwNum < udwUserNum) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, need more memory. pstResultList->udwNum[%u] < udwUserNum[%u]",
              pstResultList->udwNum, udwUserNum);
        storeLastError(KORVAL_E_NEED_MORE_MEMORY);
        return FALSE;
    }
    if (pstResultList->pstBatchList == nullptr) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Invalid param, pstBatchList : %p", static_cast<void *>(pstResultList->pstBatchList));
        storeLastError(KORVAL_E_NULL_OBJECT);
        return FALSE;
    }
    return deviceCall(KV_SITE, lpUserID, {}, [&](CVudAdaice &dev) {
        return dev.deleteUserV30(udwUserNum, pstUserNameList, pstResultList);
    });
}

KV_RECORD_EXPORT(KORVAL_ModifyUserV30, const UserDetailInfoV30 *, pstUserModifyInfo, modifyUserV30, kFailUserFmt)
KV_RECORD_EXPORT(KORVAL_GetUserDetailInfoV30, UserDetailInfoV30 *, pstUserDetailInfo, getUserDetailInfoV30,
                 kFailUserFmt)

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindUserDetailInfoListV30(LPVOID lpUserID)
{
    return findList<CUserDetailInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CUserDetailInfoList &list) { return dev.getUserDetailInfoListV30(&list); },
        findTexts(kFailUserFmt));
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindUserDetailInfoListByOrg(LPVOID lpUserID, UINT32 udwOrgID)
{
    return findList<CUserDetailInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CUserDetailInfoList &list) { return dev.getUserDetailInfoListByOrgV30(udwOrgID, &list); },
        findTexts(kFailUserFmt));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextUserDetailInfoV30(LPVOID lpFindHandle,
                                                                UserDetailInfoV30 *pstUserDetailInfo)
{
    return findNextFields<CUserDetailInfoList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstUserDetailInfo)}, pstUserDetailInfo,
        [](UserDetailInfoV30 &stTo, const UserDetailInfoV30 &stFrom) {
            // The two password fields and the reserved bytes stay the caller's.
            stTo.udwUserID = stFrom.udwUserID;
            stTo.udwOrgID = stFrom.udwOrgID;
            stTo.udwLevel = stFrom.udwLevel;
            stTo.udwRoleNum = stFrom.udwRoleNum;
            stTo.dwTimeTemplateID = stFrom.dwTimeTemplateID;
            copyTextField(stTo.szUserName, stFrom.szUserName);
            copyTextField(stTo.szTimeTemplateName, stFrom.szTimeTemplateName);
            stTo.stBeginTime = stFrom.stBeginTime;
            stTo.stEndTime = stFrom.stEndTime;
            stTo.stExtendInfo = stFrom.stExtendInfo;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseUserDetailInfoListV30(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, "Succeed, find handle : %p",
                     "Invalid lpFindHandle : %p");
}
