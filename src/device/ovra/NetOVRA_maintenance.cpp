// Ovra device class: maintenance operations with steps of their own.
#include <cstring>

#include "common/bp/log_writer.h"
#include "src/device/ovra/NetOVRA.h"

namespace ns_Velkit {

uint32_t CNetOVRA::reboot(std::string &strMessage)
{
    // The Ovra reply carries no answer text.
    strMessage.clear();
    return m_manager.reboot();
}

uint32_t CNetOVRA::setSystemTimeCfg(const SystemTimeInfo *pstSystemTimeInfo)
{
    if (pstSystemTimeInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = m_manager.setSyncTime(pstSystemTimeInfo);
    if (udwRet != 0) {
        KLOG_ERR("Set system time info fail, retcode : %d, userID : %p", udwRet, static_cast<void *>(this));
        return udwRet;
    }
    // The rule goes in a request of its own, from the part the record holds;
    // when it fails the time already set stays.
    DSTCfgInfo stDST;
    memset(&stDST, 0, sizeof(stDST));
    memcpy(&stDST, &pstSystemTimeInfo->stDSTCfg, sizeof(pstSystemTimeInfo->stDSTCfg));
    udwRet = m_manager.setDSTCfg(&stDST);
    if (udwRet != 0) {
        KLOG_ERR("Set DST config info fail, retcode : %d, userID : %p", udwRet, static_cast<void *>(this));
    }
    return udwRet;
}

}  // namespace ns_Velkit
