// The security area: login, keep-alive, RSA key, users, roles, passwords.
// Operations not declared here answer 203 through the stubs of
// COvraAreaSecurity (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_area_stubs.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

// Lock-state record a refused login fills: attempts left before the account
// locks, and the time until it unlocks, as the device sends them.
struct OvraLoginLockInfo {
    int32_t dwRemainLockTimes;
    int32_t dwRemainUnlockTime;
};

class CSecurityOVRA : public COvraAreaSecurity {
public:
    // ---- the session
    // The two-step login: R's local address, realm and line are written; on
    // success the area keeps R. pstLockInfo (may be null) receives the lock
    // counters of a refused login (11201, 11211, 3).
    uint32_t login(DevLoginInfo &stLoginInfo, OvraLoginLockInfo *pstLockInfo, uint32_t &udwSession);
    uint32_t logout();
    // strStatus: the device's status text (only a JSON text is taken).
    uint32_t keepAlive(std::string &strStatus);
    // The keep-alive request as steps (null without memory), and the status
    // text of its reply.
    std::unique_ptr<COvraAreaCallSteps> keepAliveSteps();
    static void readKeepAliveStatus(const OvraReply &reply, std::string &strStatus);
    // The device's key into R (E, N, m_enAuthMode 2 for V1.1, 0 for V1.0),
    // starting from the given challenge (empty: none).
    uint32_t getRSAPublicKeyEx(DevLoginInfo &stLoginInfo, const std::string &strNonce, const std::string &strQop,
                               const std::string &strAlgorithm);
    uint32_t getRSAPublicKey(DevLoginInfo &stLoginInfo, const std::string &strNonce, const std::string &strQop,
                             const std::string &strAlgorithm);
    // The stored password is left to the caller (updatePassword).
    uint32_t changePassword(const char *pszNewPassword);

    // ---- users. Passwords go encrypted with the device's key; a device that
    // no longer knows the key (60068), or a key that cannot encrypt, gets the
    // key fetched again and the request once more.
    uint32_t getUserDetailInfo(UserDetailInfo *pstUserDetailInfo);
    uint32_t addUser(const UserDetailInfo *pstUserDetailInfo);
    uint32_t modifyUser(const UserInfo *pstUserInfo);
    uint32_t deleteUser(const char *pszUserName);
    uint32_t getUserDetailList(UserDetailList *pstUserDetailList);
    uint32_t getCurrentUserRightList(UserRightList *pstRightList);
    uint32_t setUserLockStatus(int32_t dwUserID, int32_t dwLocked);
    uint32_t getUserLockStatus(int32_t dwUserID, uint32_t *pbLockStatus);
    uint32_t getUserManageCapabilities(KORVAL_USER_MANAGE_CAP_INFO_S *pstCapInfo);

    // ---- passwords, PINs, reset verification, domain users
    uint32_t modifyPassword(const UserPasswordInfo *pstUserInfo);
    uint32_t modifyCurrentPin(const char *pszOldPassword, const char *pszNewPassword);
    uint32_t setResetPwdVertifyInfo(const ResetPwdVertifyInfo *pstInfo);
    uint32_t getResetPwdVertifyInfo(ResetPwdVertifyInfo *pstInfo);
    // The password goes encrypted with the record's own key; a fresh key goes
    // into the record, which then becomes this area's login record.
    uint32_t loginByDomainUser(DevLoginInfo &stLoginInfo);

    // ---- users with organisations, validity and roles
    uint32_t addUserV30(const UserDetailInfoV30 *pstUserDetailInfo);
    uint32_t modifyUserV30(const UserDetailInfoV30 *pstUserModifyInfo);
    uint32_t deleteUserV30(uint32_t udwUserNum, const UserNameInfo *pstUserNameList, PlanResultList *pstResultList);
    uint32_t getUserDetailInfoV30(UserDetailInfoV30 *pstUserDetailInfo);
    uint32_t getUserDetailInfoListV30(CUserDetailInfoList *pList);
    uint32_t getUserDetailInfoListByOrgV30(uint32_t udwOrgID, CUserDetailInfoList *pList);

    // ---- roles
    uint32_t addRole(const RoleInfo *pstRoleInfo);
    uint32_t getRoleInfo(RoleInfo *pstRoleInfo, CRolePermissionList *pList);
    uint32_t modifyRole(const RoleInfo *pstRoleInfo);
    uint32_t deleteRole(uint32_t udwRoleID);
    uint32_t batchDelRole(const RoleDelListInfo *pstRoleDelListInfo);
    uint32_t getRoleInfoList(CRoleList *pList);
    uint32_t modifyRoleInfoOfUser(int32_t dwUserID, const RoleList *pstRoleList);
    uint32_t getRoleBaseInfoOfUserList(int32_t dwUserID, CRoleBaseList *pList);

private:
    uint32_t addUserEx(const UserDetailInfo &stUser);
    uint32_t modifyUserEx(const UserInfo &stUserInfo);
    uint32_t modifyPasswordEx(const UserPasswordInfo &stUserInfo);
    uint32_t modifyCurrentPinEx(const char *pszOldPassword, const char *pszNewPassword);
    uint32_t setResetPwdVertifyInfoEx(const ResetPwdVertifyInfo &stInfo);
    uint32_t loginByDomainUserEx(const DevLoginInfo &stLoginInfo);
    uint32_t addUserV30Ex(const UserDetailInfoV30 &stUser);
    uint32_t modifyUserV30Ex(const UserDetailInfoV30 &stUser);
    uint32_t getUserDetailInfoListV30Of(const char *pszPath, bool bByOrg, CUserDetailInfoList &list);
    uint32_t fetchRSAPublicKey(const char *pszPath, int32_t dwAuthMode, DevLoginInfo &stLoginInfo,
                               std::string strNonce, std::string strQop, std::string strAlgorithm);
};

}  // namespace ns_Velkit
