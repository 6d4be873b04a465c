// Access-control operations of the Ovra device class with logic of their own.
#include "common/base/korval_errors.h"
#include "src/device/ovra/NetOVRA.h"

namespace ns_Velkit {

uint32_t CNetOVRA::getACSPersonInfo(uint32_t udwCtrlType, ACSPersonInfo *pstACSPersonInfo)
{
    switch (udwCtrlType) {
    case 0:
        return m_manager.getACSPersonInfo(pstACSPersonInfo);
    case 1:
        return m_manager.modifyACSPersonInfo(static_cast<const ACSPersonInfo *>(pstACSPersonInfo));
    default:
        return KORVAL_E_INVALID_PARAM;
    }
}

}  // namespace ns_Velkit
