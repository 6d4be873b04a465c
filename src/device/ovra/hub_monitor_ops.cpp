#include "src/device/ovra/hub_monitor_ops.h"

#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"

namespace ns_Velkit {

namespace {

// pszFailFmt names the entry's index and its code.
template <typename Entry>
uint32_t writeFormatNames(uint32_t udwNum, Entry *pEntries, const char *pszFailFmt)
{
    // A count without its array could only be read through null.
    if (udwNum != 0 && pEntries == nullptr) {
        KLOG_ERR("ZR Monitor Resource fail, udwNum : %u without entries", udwNum);
        return KORVAL_E_INVALID_PARAM;
    }
    for (uint32_t i = 0; i < udwNum; ++i) {
        if (ZRFormat_itoa(pEntries[i].udwFormat, pEntries[i].szFormat) == 0) {
            KLOG_ERR(pszFailFmt, i, pEntries[i].udwFormat);
            return KORVAL_E_INVALID_PARAM;
        }
    }
    return 0;
}

}  // namespace

uint32_t hubCreateMonitorResource(COvraManager &hub, ZRMonitorResInfoList *pstMonitorResInfo,
                                  ZRMonitorResultInfo *pstMonitorResultInfo)
{
    if (pstMonitorResInfo == nullptr || pstMonitorResultInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const uint32_t udwRet =
        writeFormatNames(pstMonitorResInfo->udwNum, pstMonitorResInfo->pstMonitorResInfoList,
                         "ZR Create Monitor Resource fail, pstMonitorResInfoList[%u].udwFormat : %u");
    return udwRet != 0 ? udwRet : hub.createMonitorResource(pstMonitorResInfo, pstMonitorResultInfo);
}

uint32_t hubModifyMonitorResource(COvraManager &hub, ZRMonitorInfoList *pstMonitorInfo, uint32_t *pudwLastChange)
{
    if (pstMonitorInfo == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const uint32_t udwRet = writeFormatNames(pstMonitorInfo->udwNum, pstMonitorInfo->pstMonitorInfoList,
                                             "ZR Modify Monitor Resource fail, pstMonitorInfoList[%u].udwFormat : %u");
    return udwRet != 0 ? udwRet : hub.modifyMonitorResource(pstMonitorInfo, pudwLastChange);
}

}  // namespace ns_Velkit
