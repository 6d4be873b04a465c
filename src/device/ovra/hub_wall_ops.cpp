#include "src/device/ovra/hub_wall_ops.h"

#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"

namespace ns_Velkit {

namespace {

enum class Change { Create, Modify };

// The wall's and each special format's code as its name, in place; the
// names written before a failure stay.
uint32_t writeFormatNames(uint32_t &udwFormat, char *pszFormat, ZRTVWallSpecialFormat *pSpecs, uint32_t udwSpecs,
                          Change enChange, const void *pSelf)
{
    if (ZRFormat_itoa(udwFormat, pszFormat) == 0) {
        if (enChange == Change::Create) {
            KLOG_ERR("ZR Create TVWall CFG fail, udwFormat : %u", udwFormat);
        } else {
            KLOG_ERR("ZR Modify TVWall CFG fail, udwFormat : %u, userID %p", udwFormat, pSelf);
        }
        return KORVAL_E_INVALID_PARAM;
    }
    for (uint32_t i = 0; i < udwSpecs; ++i) {
        if (ZRFormat_itoa(pSpecs[i].udwFormat, pSpecs[i].szFormat) == 0) {
            KLOG_ERR(enChange == Change::Create ? "ZR Create TVWall CFG fail, astFormatSpec[%u].udwFormat : %u"
                                                : "ZR Modify TVWall CFG fail, astFormatSpec[%u].udwFormat : %u",
                     i, pSpecs[i].udwFormat);
            return KORVAL_E_INVALID_PARAM;
        }
    }
    return 0;
}

uint32_t namesOf(ZRTVWallCfg *pCfg, Change enChange, const void *pSelf)
{
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // The record holds 256 entries: a larger count cannot be checked.
    if (pCfg->udwSpecialFormatNum > KORVAL_ZR_MAX_SPECIAL_FORMAT) {
        KLOG_ERR("ZR TVWall CFG fail, udwSpecialFormatNum : %u", pCfg->udwSpecialFormatNum);
        return KORVAL_E_INVALID_PARAM;
    }
    return writeFormatNames(pCfg->udwFormat, pCfg->szFormat, pCfg->astSpecialFormats, pCfg->udwSpecialFormatNum,
                            enChange, pSelf);
}

uint32_t namesOf(ZRTVWallCfg_V30 *pCfg, Change enChange, const void *pSelf)
{
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // A count without its array could only be read through null.
    if ((pCfg->udwSpecialFormatNum != 0 && pCfg->pstSpecialFormats == nullptr) ||
        (pCfg->udwSpecialLEDResolutionNum != 0 && pCfg->pstSpecialLEDResolution == nullptr) ||
        (pCfg->udwVideoOutInfoNum != 0 && pCfg->pstVideoOutInfos == nullptr)) {
        KLOG_ERR("ZR TVWall CFG fail, a table count without its array");
        return KORVAL_E_INVALID_PARAM;
    }
    if (pCfg->udwFormat == KORVAL_ZR_FORMAT_CUSTOM) {
        return 0;
    }
    return writeFormatNames(pCfg->udwFormat, pCfg->szFormat, pCfg->pstSpecialFormats, pCfg->udwSpecialFormatNum,
                            enChange, pSelf);
}

}  // namespace

uint32_t hubCreateTVWallCfg(COvraManager &hub, ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange)
{
    uint32_t udwRet = namesOf(pstTVWallCfg, Change::Create, nullptr);
    return udwRet != 0 ? udwRet : hub.createZRTVWallCfg(pstTVWallCfg, pudwLastChange);
}

uint32_t hubModifyTVWallCfg(COvraManager &hub, ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange,
                            const void *pSelf)
{
    uint32_t udwRet = namesOf(pstTVWallCfg, Change::Modify, pSelf);
    return udwRet != 0 ? udwRet : hub.modifyZRTVWallCfg(pstTVWallCfg, pudwLastChange);
}

uint32_t hubCreateTVWallCfg_V30(COvraManager &hub, ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange)
{
    uint32_t udwRet = namesOf(pstTVWallCfg, Change::Create, nullptr);
    return udwRet != 0 ? udwRet : hub.createZRTVWallCfg_V30(pstTVWallCfg, pudwLastChange);
}

uint32_t hubModifyTVWallCfg_V30(COvraManager &hub, ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange,
                                const void *pSelf)
{
    uint32_t udwRet = namesOf(pstTVWallCfg, Change::Modify, pSelf);
    return udwRet != 0 ? udwRet : hub.modifyZRTVWallCfg_V30(pstTVWallCfg, pudwLastChange);
}

}  // namespace ns_Velkit
