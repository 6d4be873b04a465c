// How a wall's windows are shown (pane enlarge, zoom, window names) and how
// its screens are controlled and powered: by hand, after a delay and by a
// daily timer. Several requests address the wall by its code when the
// record carries one.
#include <cjson/cJSON.h>

#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

constexpr OvraField kSplitScreen[] = {
    OVRA_I32(ZRScreenInfo, dwOperatedMode, "OperatedMode"),
    OVRA_I32(ZRScreenInfo, dwSplitScreenIndex, "SplitScreenIndex"),
};

constexpr OvraField kZoom[] = {
    OVRA_U32(ZRScreenZoomInfo, udwOperatedType, "OperatedType"),
    OVRA_U32(ZRScreenZoomInfo, udwOperatedMode, "OperatedMode"),
    OVRA_U32(ZRScreenZoomInfo, udwSplitScreenIndex, "SplitScreenIndex"),
};

constexpr OvraField kZoomResult[] = {
    OVRA_U32(ZRScreenModeInfo, udwLastChange, "LastChange"),
    OVRA_U32(ZRScreenModeInfo, udwZoomMode, "ZoomMode"),
};

constexpr OvraField kScreenControl[] = {
    OVRA_U32(ZRScreenCtrlParamInfo, udwControlType, "ControlType"),
    OVRA_U32(ZRScreenCtrlParamInfo, udwAddressType, "AddressType"),
    OVRA_TEXT(ZRScreenCtrlParamInfo, szIPAddress, "IPAddress"),
    OVRA_TEXT(ZRScreenCtrlParamInfo, szIPv6Address, "IPv6Address"),
    OVRA_TEXT(ZRScreenCtrlParamInfo, szDomainName, "DomainName"),
    OVRA_U32(ZRScreenCtrlParamInfo, udwPort, "Port"),
    OVRA_U32(ZRScreenCtrlParamInfo, udwComID, "ComID"),
    OVRA_U32(ZRScreenCtrlParamInfo, udwProtocol, "Protocol"),
    OVRA_TEXT(ZRScreenCtrlParamInfo, szProtocolCode, "ProtocolCode"),
};

constexpr OvraField kManualPower[] = {
    OVRA_U32(ZRManualSwitchPower, udwOperateTYPE, "OperateTYPE"),
};

constexpr OvraField kDelayPower[] = {
    OVRA_U32(ZRDelaySwitchPower, udwOperateTYPE, "OperateTYPE"),
    OVRA_U32(ZRDelaySwitchPower, udwDelayTime, "DelayTime"),
};

// The timer's flags are read unsigned and sent signed.
constexpr OvraField kTimingPowerRead[] = {
    OVRA_U32(ZRTimingSwitchPower, udwPowerOnEnabled, "PowerOnEnabled"),
    OVRA_U32(ZRTimingSwitchPower, udwPowerOffEnabled, "PowerOffEnabled"),
    OVRA_TEXT(ZRTimingSwitchPower, szPowerOnTime, "PowerOnTime"),
    OVRA_TEXT(ZRTimingSwitchPower, szPowerOffTime, "PowerOffTime"),
};
constexpr OvraField kTimingPowerWrite[] = {
    OVRA_I32(ZRTimingSwitchPower, udwPowerOnEnabled, "PowerOnEnabled"),
    OVRA_I32(ZRTimingSwitchPower, udwPowerOffEnabled, "PowerOffEnabled"),
    OVRA_TEXT(ZRTimingSwitchPower, szPowerOnTime, "PowerOnTime"),
    OVRA_TEXT(ZRTimingSwitchPower, szPowerOffTime, "PowerOffTime"),
};

std::string wallPath(uint32_t udwTVWallID)
{
    return "/OVRA/V1.0/System/Displayer/TVWalls/" + std::to_string(udwTVWallID);
}

std::string windowPath(uint32_t udwTVWallID, uint32_t udwWndID, const char *pszAction)
{
    return wallPath(udwTVWallID) + "/Scenes/Windows/" + std::to_string(udwWndID) + "/" + pszAction;
}

template <typename Rec>
std::string codePath(const Rec &rec, uint32_t udwTVWallID, const char *pszAction)
{
    return displayWallPath(rec.szTVWallCode, sizeof(rec.szTVWallCode), udwTVWallID) + "/" + pszAction;
}

// The record sent as the body (formatted or not); on success the reply's
// "LastChange" into *pudwLastChange when given.
template <size_t N, typename Rec>
uint32_t sendRecord(COvraBase &area, const OvraCallSite &site, OvraVerb enVerb, const std::string &strPath,
                    const OvraField (&fields)[N], const Rec &rec, bool bFormatted, uint32_t *pudwLastChange = nullptr)
{
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(fields, rec, strBody, bFormatted);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(site, area, enVerb, strPath.c_str(), strBody, [&](const cJSON *pData) {
        if (pudwLastChange != nullptr) {
            (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
        }
        return 0u;
    });
}

}  // namespace

uint32_t CDisplayOVRA::setZRSplitScreen(uint32_t udwTVWallID, uint32_t udwWndID, const ZRScreenInfo *pstScreenInfo)
{
    if (pstScreenInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return sendRecord(*this, OVRA_HERE, OvraVerb::Put, windowPath(udwTVWallID, udwWndID, "SplitScreenZoom"),
                      kSplitScreen, *pstScreenInfo, false);
}

uint32_t CDisplayOVRA::modifyZRWndNameDisplay(uint32_t udwTVWallID, uint32_t udwDisplayType)
{
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> pRoot(cJSON_CreateObject(), &cJSON_Delete);
    std::string strBody;
    if (pRoot == nullptr || cJSON_AddNumberToObject(pRoot.get(), "DisplayType", udwDisplayType) == nullptr ||
        !ovraPrintJson(pRoot.get(), false, strBody)) {
        return KORVAL_E_NO_MEMORY;
    }
    const std::string strPath = wallPath(udwTVWallID) + "/CurrentScene/WindowsNameDisplay";
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, strPath.c_str(), strBody);
}

uint32_t CDisplayOVRA::zoomZRScreen(uint32_t udwTVWallID, uint32_t udwWndID, const ZRScreenZoomInfo *pstZoomInfo,
                                    ZRScreenModeInfo *pstModeInfo)
{
    if (pstZoomInfo == nullptr || pstModeInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kZoom, *pstZoomInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strPath = windowPath(udwTVWallID, udwWndID, "ScreenZoom");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, strPath.c_str(), strBody,
                       [&](const cJSON *pData) { return ovraReadRecord(pData, kZoomResult, *pstModeInfo); });
}

uint32_t CDisplayOVRA::getZRSceenCtrlParam(uint32_t udwTVWallID, ZRScreenCtrlParamInfo *pstParam)
{
    if (pstParam == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = codePath(*pstParam, udwTVWallID, "SceenControl");
    return OVRA_GET_RECORD(strPath.c_str(), kScreenControl, *pstParam);
}

uint32_t CDisplayOVRA::setZRSceenCtrlParam(uint32_t udwTVWallID, const ZRScreenCtrlParamInfo *pstParam,
                                           uint32_t *pudwLastChange)
{
    if (pstParam == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return sendRecord(*this, OVRA_HERE, OvraVerb::Put, codePath(*pstParam, udwTVWallID, "SceenControl"),
                      kScreenControl, *pstParam, true, pudwLastChange);
}

uint32_t CDisplayOVRA::manualZRSwitchPower(uint32_t udwTVWallID, const ZRManualSwitchPower *pstPower)
{
    if (pstPower == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return sendRecord(*this, OVRA_HERE, OvraVerb::Put, codePath(*pstPower, udwTVWallID, "ManualSwitchPower"),
                      kManualPower, *pstPower, true);
}

uint32_t CDisplayOVRA::delayZRSwitchPower(uint32_t udwTVWallID, const ZRDelaySwitchPower *pstPower)
{
    if (pstPower == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return sendRecord(*this, OVRA_HERE, OvraVerb::Put, wallPath(udwTVWallID) + "/DelaySwitchPower", kDelayPower,
                      *pstPower, true);
}

uint32_t CDisplayOVRA::delDelayZRSwitchPower(uint32_t udwTVWallID)
{
    const std::string strPath = wallPath(udwTVWallID) + "/DelaySwitchPower";
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, strPath.c_str(), "");
}

uint32_t CDisplayOVRA::getZRTimingSwitchPower(uint32_t udwTVWallID, ZRTimingSwitchPower *pstPower)
{
    if (pstPower == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = codePath(*pstPower, udwTVWallID, "TimingSwitchPower");
    return OVRA_GET_RECORD(strPath.c_str(), kTimingPowerRead, *pstPower);
}

uint32_t CDisplayOVRA::setZRTimingSwitchPower(uint32_t udwTVWallID, const ZRTimingSwitchPower *pstPower,
                                              uint32_t *pudwLastChange)
{
    if (pstPower == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // This path prints the wall's ID signed.
    const std::string strPath =
        pstPower->szTVWallCode[0] != '\0'
            ? codePath(*pstPower, udwTVWallID, "TimingSwitchPower")
            : "/OVRA/V1.0/System/Displayer/TVWalls/" + std::to_string(static_cast<int32_t>(udwTVWallID)) +
                  "/TimingSwitchPower";
    return sendRecord(*this, OVRA_HERE, OvraVerb::Put, strPath, kTimingPowerWrite, *pstPower, true, pudwLastChange);
}

}  // namespace ns_Velkit
