// Ovra device class: firmware upgrade of the device or of its channels, as
// a command that returns a task ID and, for an upgrade from a local file,
// the upload of the file under that task.
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "common/base/korval_errors.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/device/ovra/hub_device_ops.h"

namespace ns_Velkit {

uint32_t CNetOVRA::getUpgradeInfo(uint32_t udwKind, UpgradeInfo *pstInfo)
{
    if (udwKind != 0) {
        return KORVAL_E_NOT_SUPPORTED;
    }
    return m_manager.getUpgradeInfo(pstInfo);
}

uint32_t CNetOVRA::upgradeDevice(uint32_t udwUpgradeType, std::string &strTaskNo)
{
    DevLoginInfo stInfo;
    getLoginInfo(stInfo);
    return hubUpgradeDevice(m_manager, stInfo, this, udwUpgradeType, strTaskNo);
}

uint32_t CNetOVRA::upgradeDeviceChl(const UpgradeChlInfo *pstInfo, std::string &strTaskNo)
{
    DevLoginInfo stInfo;
    getLoginInfo(stInfo);
    return hubUpgradeDeviceChl(m_manager, stInfo, this, pstInfo, strTaskNo);
}

uint32_t CNetOVRA::getUpgradeStatusList(CUpgradeStatusQryList *pList)
{
    DevLoginInfo stInfo;
    getLoginInfo(stInfo);
    return hubUpgradeStatusList(m_manager, stInfo, this, pList);
}

uint32_t CNetOVRA::getUpgradeStatusByChl(uint32_t udwChannelID, UpgradeStatus *pstStatus)
{
    DevLoginInfo stInfo;
    getLoginInfo(stInfo);
    return hubUpgradeStatusByChl(m_manager, stInfo, this, udwChannelID, pstStatus);
}

}  // namespace ns_Velkit
