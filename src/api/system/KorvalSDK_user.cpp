// User and permission exports: the device's user accounts, the session's
// own password and rights, and the channel permissions of a user.
#include <algorithm>
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"
#include "src/core/DevLoginInfo.h"

using namespace ns_Velkit;

namespace {

constexpr size_t kDevPasswordLen = 63;  // characters handed out; the 64th byte terminates

// The text of a caller's fixed field up to its terminator or its end.
template <size_t N>
std::string fieldText(const char (&szField)[N])
{
    return std::string(szField, strnlen(szField, N));
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUserDetailList(LPVOID lpUserID, UserDetailList *pstUserDetailList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstUserDetailList)},
        [&](CVudAdaice &dev) { return dev.getUserDetailList(pstUserDetailList); },
        "Get User List fail, retcode : %d, userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUserDetailInfo(LPVOID lpUserID, UserDetailInfo *pstUserDetailInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstUserDetailInfo)},
        [&](CVudAdaice &dev) { return dev.getUserDetailInfo(pstUserDetailInfo); },
        "Get User Detai lInfo fail, retcode : %d, userID : %p");
}

KV_RECORD_EXPORT(KORVAL_CreateUser, const UserDetailInfo *, pstUserDetailInfo, addUser, kFailUserFmt)
KV_RECORD_EXPORT(KORVAL_ModifyUser, const UserInfo *, pstUserInfo, modifyUser, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteUser(LPVOID lpUserID, const CHAR *pszUserName)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszUserName)},
        [&](CVudAdaice &dev) { return dev.deleteUser(pszUserName); },
        [&](uint32_t udwResult) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, username : %s",
                  static_cast<int>(udwResult), lpUserID, pszUserName);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyPassword(LPVOID lpUserID, const UserPasswordInfo *pstUserInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstUserInfo)}, [&](CVudAdaice &dev) {
        uint32_t udwRet = dev.modifyPassword(pstUserInfo);
        if (udwRet == 0) {
            // The handle's login password follows when it is this user's.
            const std::string strUser = fieldText(pstUserInfo->szUserName);
            const std::string strPassword = fieldText(pstUserInfo->szNewPIN);
            dev.updatePassword(strUser.c_str(), strPassword.c_str());
        }
        return udwRet;
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevPassword(LPVOID lpUserID, CHAR *pszPassword)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszPassword)}, [&](CVudAdaice &dev) {
        DevLoginInfo stInfo;
        dev.getLoginInfo(stInfo);
        // Zero-padded and terminated within the 64 bytes the caller gives.
        const size_t udwLen = std::min(stInfo.m_strPassword.size(), kDevPasswordLen);
        std::memcpy(pszPassword, stInfo.m_strPassword.data(), udwLen);
        std::memset(pszPassword + udwLen, 0, kDevPasswordLen + 1 - udwLen);
        return 0u;
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ChangePassword(LPVOID lpUserID, const CHAR *pszNewPasswd)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszNewPasswd)}, [&](CVudAdaice &dev) {
        uint32_t udwRet = dev.changePassword(pszNewPasswd);
        if (udwRet == 0) {
            // The session's own password changed: its later requests need the new one.
            DevLoginInfo stInfo;
            dev.getLoginInfo(stInfo);
            dev.updatePassword(stInfo.m_strUserName.c_str(), pszNewPasswd);
        }
        return udwRet;
    });
}

KV_RECORD_EXPORT(KORVAL_GetCurrentUserRightList, UserRightList *, pstUserRightList, getCurrentUserRightList,
                 kFailUserFmt)

// ---------------------------------------------------------------- channel permissions

namespace {

FindTexts permissionTexts()
{
    FindTexts texts;
    texts.pszNullList = "pChnPermissionList null point, userID : %p";
    texts.pszSucceed = "success, find handle : %p";
    return texts;
}

}  // namespace

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindChnPermission(LPVOID lpUserID, const CHAR *pszUsername)
{
    return findList<CChnPermissionQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszUsername)},
        [&](CVudAdaice &dev, CChnPermissionQryList &list) { return dev.getChlPermissionList(pszUsername, &list); },
        permissionTexts());
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindChnPermission_V30(LPVOID lpUserID, const CHAR *pszUsername)
{
    return findList<CChnPermissionQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszUsername)},
        [&](CVudAdaice &dev, CChnPermissionQryList &list) { return dev.getChlPermissionListV30(pszUsername, &list); },
        permissionTexts());
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPermission(LPVOID lpUserID, const CHAR *pszUsername, UINT32 udwVersion,
                                                      UINT32 *udwBasePermission)
{
    // The base permission is written before the channel permissions are queued.
    return findList<CChnPermissionQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszUsername), KV_ARG(udwBasePermission)},
        [&](CVudAdaice &dev, CChnPermissionQryList &list) {
            return dev.getPermissionList(pszUsername, udwVersion, &list, udwBasePermission);
        },
        permissionTexts());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextChnPermission(LPVOID lpFindHandle, PermissionInfo *pstPermissionInfo)
{
    return findNext<CChnPermissionQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstPermissionInfo)},
                                           pstPermissionInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseChnPermission(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}
