// The security area: login, keep-alive, users, roles, RSA key.
// Operations not declared here answer 203 through the stubs of
// COvraAreaSecurity (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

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
    // The device's key into R (E, N, m_enAuthMode 2 for V1.1, 0 for V1.0),
    // starting from the given challenge (empty: none).
    uint32_t getRSAPublicKeyEx(DevLoginInfo &stLoginInfo, const std::string &strNonce, const std::string &strQop,
                               const std::string &strAlgorithm);
    uint32_t getRSAPublicKey(DevLoginInfo &stLoginInfo, const std::string &strNonce, const std::string &strQop,
                             const std::string &strAlgorithm);
    // The stored password is left to the caller (updatePassword).
    uint32_t changePassword(const char *pszNewPassword);

private:
    uint32_t fetchRSAPublicKey(const char *pszPath, int32_t dwAuthMode, DevLoginInfo &stLoginInfo,
                               std::string strNonce, std::string strQop, std::string strAlgorithm);
};

}  // namespace ns_Velkit
