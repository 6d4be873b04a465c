// The hub's TV-wall steps: display-format names to codes after the reads,
// and the older unfiled requests when the display area does not serve.
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_mapping.h"

namespace ns_Velkit {

namespace {

uint32_t specCount(const ZRTVWallCfg &c)
{
    return c.udwSpecialFormatNum < KORVAL_ZR_MAX_SPECIAL_FORMAT ? c.udwSpecialFormatNum
                                                                : KORVAL_ZR_MAX_SPECIAL_FORMAT;
}
ZRTVWallSpecialFormat *specs(ZRTVWallCfg &c) { return c.astSpecialFormats; }
uint32_t specCount(const ZRTVWallCfg_V30 &c) { return c.pstSpecialFormats != nullptr ? c.udwSpecialFormatNum : 0; }
ZRTVWallSpecialFormat *specs(ZRTVWallCfg_V30 &c) { return c.pstSpecialFormats; }

// The special formats of a single read: an unknown name fails the read.
template <typename Cfg>
uint32_t checkSpecFormats(Cfg &c)
{
    ZRTVWallSpecialFormat *pSpecs = specs(c);
    for (uint32_t j = 0; j < specCount(c); ++j) {
        if (ZRFormat_atoi(pSpecs[j].szFormat, pSpecs[j].udwFormat) == 0) {
            KLOG_ERR("ZR Get TVWall CFG fail, astFormatSpec[%u].szFormat : %s", j, pSpecs[j].szFormat);
            return KORVAL_E_INVALID_PARAM;
        }
    }
    return 0;
}

}  // namespace

bool COvraManager::refusedByDevice(uint32_t udwCode)
{
    switch (udwCode) {
    case 0:
    case KORVAL_E_CONNECT_FAILED:
    case KORVAL_E_TIMEOUT:
    case kErrBadReply:
    case KORVAL_E_NO_MEMORY:
    case kErrUnspecified:
        return false;
    default:
        return true;
    }
}

uint32_t COvraManager::createZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange)
{
    uint32_t udwRet = m_oDisplayOVRA.createZRTVWallCfg(pstTVWallCfg, pudwLastChange);
    if (!refusedByDevice(udwRet) || pstTVWallCfg == nullptr) {
        return udwRet;
    }
    KLOG_WAR("display create refused, retcode : %d, trying the manage request", static_cast<int32_t>(udwRet));
    return m_oUnfiledOVRA.createZRTVWallCfg(pstTVWallCfg);
}

uint32_t COvraManager::modifyZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange)
{
    uint32_t udwRet = m_oDisplayOVRA.modifyZRTVWallCfg(pstTVWallCfg, pudwLastChange);
    if (!refusedByDevice(udwRet) || pstTVWallCfg == nullptr) {
        return udwRet;
    }
    KLOG_WAR("display modify refused, retcode : %d, trying the manage request", static_cast<int32_t>(udwRet));
    return m_oUnfiledOVRA.modifyZRTVWallCfg(pstTVWallCfg->udwID, pstTVWallCfg);
}

uint32_t COvraManager::getZRTVWallCfgList_V30(CZRTVWallCfgQryList_V30 *pList)
{
    uint32_t udwRet = m_oDisplayOVRA.getZRTVWallCfgList_V30(pList);
    if (udwRet != 0) {
        return udwRet;
    }
    for (ZRTVWallCfg_V30 &cfg : pList->m_lstRecord) {
        // A wall of custom timing keeps its code; its special formats are
        // converted all the same.
        if (cfg.udwFormat != KORVAL_ZR_FORMAT_CUSTOM && ZRFormat_atoi(cfg.szFormat, cfg.udwFormat) == 0) {
            KLOG_ERR("ZR Get TVWall List fail, szFormat : %s", cfg.szFormat);
            cfg.udwFormat = KORVAL_ZR_FORMAT_CUSTOM;
        }
        for (uint32_t j = 0; j < specCount(cfg); ++j) {
            if (ZRFormat_atoi(cfg.pstSpecialFormats[j].szFormat, cfg.pstSpecialFormats[j].udwFormat) == 0) {
                KLOG_ERR("ZR Get TVWall List fail, astFormatSpec[%u].szFormat : %p", j,
                         static_cast<const void *>(cfg.pstSpecialFormats[j].szFormat));
                return KORVAL_E_INVALID_PARAM;
            }
        }
    }
    return 0;
}

uint32_t COvraManager::getZRTVWallCfg_V30(uint32_t udwTVWallID, ZRTVWallCfg_V30 *pstTVWallCfg)
{
    uint32_t udwRet = m_oDisplayOVRA.getZRTVWallCfg_V30(udwTVWallID, pstTVWallCfg);
    if (udwRet != 0) {
        return udwRet;
    }
    if (ZRFormat_atoi(pstTVWallCfg->szFormat, pstTVWallCfg->udwFormat) == 0) {
        KLOG_ERR("ZR Get TVWall CFG fail, szFormat : %s", pstTVWallCfg->szFormat);
        return KORVAL_E_INVALID_PARAM;
    }
    return checkSpecFormats(*pstTVWallCfg);
}

uint32_t COvraManager::getZRTVWallCfgList(CZRTVWallCfgQryList *pList)
{
    uint32_t udwRet = m_oDisplayOVRA.getZRTVWallCfgList(pList);
    if (udwRet == KORVAL_E_FIND_END) {
        return udwRet;
    }
    if (udwRet != 0) {
        if (pList == nullptr) {
            return udwRet;
        }
        // The older list replaces whatever the failed read queued.
        pList->m_lstRecord.clear();
        return m_oUnfiledOVRA.getZRTVWallCfgList(pList);
    }
    for (ZRTVWallCfg &cfg : pList->m_lstRecord) {
        if (ZRFormat_atoi(cfg.szFormat, cfg.udwFormat) == 0) {
            KLOG_WAR("ZR Get TVWall List fail, szFormat : %s", cfg.szFormat);
        }
        for (uint32_t j = 0; j < specCount(cfg); ++j) {
            if (ZRFormat_atoi(cfg.astSpecialFormats[j].szFormat, cfg.astSpecialFormats[j].udwFormat) == 0) {
                KLOG_WAR("ZR Get TVWall List fail, astFormatSpec[%u].szFormat : %p", j,
                         static_cast<const void *>(cfg.astSpecialFormats[j].szFormat));
            }
        }
    }
    return 0;
}

uint32_t COvraManager::getZRTVWallCfg(uint32_t udwTVWallID, ZRTVWallCfg *pstTVWallCfg)
{
    uint32_t udwRet = m_oDisplayOVRA.getZRTVWallCfg(udwTVWallID, pstTVWallCfg);
    if (udwRet != 0) {
        if (pstTVWallCfg == nullptr) {
            return udwRet;
        }
        return m_oUnfiledOVRA.getZRTVWallCfg(udwTVWallID, pstTVWallCfg);
    }
    if (ZRFormat_atoi(pstTVWallCfg->szFormat, pstTVWallCfg->udwFormat) == 0) {
        KLOG_ERR("ZR Get TVWall CFG fail, szFormat : %s", pstTVWallCfg->szFormat);
        pstTVWallCfg->udwFormat = KORVAL_ZR_FORMAT_CUSTOM;
    }
    return checkSpecFormats(*pstTVWallCfg);
}

}  // namespace ns_Velkit
