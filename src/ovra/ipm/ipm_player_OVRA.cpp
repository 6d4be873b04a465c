// Information-publishing area: players, their programmes, order and the
// server's limits.
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "src/ovra/ipm/ipm_OVRA.h"
#include "src/ovra/ipm/ipm_common.h"

namespace ns_Velkit {

namespace {

constexpr OvraField kDetails[] = {
    OVRA_U32(PlayerDetails, udwStatus, "Status"),
    OVRA_TEXT(PlayerDetails, szModelName, "ModelName"),
    OVRA_TEXT(PlayerDetails, szBrocastingProgram, "BrocastingProgram"),
    OVRA_TEXT(PlayerDetails, szRunningTime, "RunningTime"),
    OVRA_TEXT(PlayerDetails, szLastOnlineTime, "LastOnlineTime"),
    OVRA_TEXT(PlayerDetails, szSystemTime, "SystemTime"),
    OVRA_TEXT(PlayerDetails, szTimeZone, "TimeZone"),
    OVRA_TEXT(PlayerDetails, szLanguage, "Language"),
    OVRA_U32(PlayerDetails, udwColorTemperature, "ColorTemperature"),
    OVRA_U32(PlayerDetails, udwBrightness, "Brightness"),
    OVRA_U32(PlayerDetails, udwVolume, "Volume"),
    OVRA_TEXT(PlayerDetails, szSignal, "Signal"),
    OVRA_TEXT(PlayerDetails, szTotalCapacity, "TotalCapacity"),
    OVRA_TEXT(PlayerDetails, szSurplus, "Surplus"),
};
constexpr OvraField kPlayerProgram[] = {
    OVRA_TEXT(IPMPlayerProgramInfo, szProgramName, "ProgramName"),
    OVRA_U32(IPMPlayerProgramInfo, udwProgramSize, "ProgramSize"),
    OVRA_U32(IPMPlayerProgramInfo, udwStatus, "Status"),
    OVRA_TEXT(IPMPlayerProgramInfo, szSource, "Source"),
};
constexpr OvraField kPlayerName[] = {
    OVRA_U32(PlayerNameInfo, udwPublishID, "PublishID"),
    OVRA_TEXT(PlayerNameInfo, szPlayerName, "PlayerName"),
};
constexpr OvraField kPlayerResolution[] = {
    OVRA_U32(IPMPlayerBasicCfg, udwWidth, "Width"),
    OVRA_U32(IPMPlayerBasicCfg, udwHeight, "Height"),
};
constexpr OvraField kPlayer[] = {
    OVRA_U32(IPMPlayerBasicCfg, udwPlayerID, "PlayerID"),
    OVRA_TEXT(IPMPlayerBasicCfg, szPlayerName, "PlayerName"),
    OVRA_U32(IPMPlayerBasicCfg, udwOrgID, "OrgID"),
    OVRA_TEXT(IPMPlayerBasicCfg, szOrgName, "OrgName"),
    OVRA_TEXT(IPMPlayerBasicCfg, szPlayerManagementServerName, "PlayerManagementServerName"),
    OVRA_TEXT(IPMPlayerBasicCfg, szPlayerManagementServerIP, "PlayerManagementServerIP"),
    OVRA_OBJ(IPMPlayerBasicCfg, "Resolution", kPlayerResolution),
};
constexpr OvraField kCapability[] = {
    OVRA_U32(IPMServerCapability, udwMaxDepartmentNum, "MaxDepartmentNum"),
    OVRA_U32(IPMServerCapability, udwMaxDepartmentUserNum, "MaxDepartmentUserNum"),
    OVRA_U32(IPMServerCapability, udwMaxDepartmentLayerNum, "MaxDepartmentLayerNum"),
    OVRA_U32(IPMServerCapability, udwMaxGatewayNum, "MaxGatewayNum"),
    OVRA_U32(IPMServerCapability, udwMaxPlayerNum, "MaxPlayerNum"),
    OVRA_U32(IPMServerCapability, udwMaxProgramPageNum, "MaxProgramPageNum"),
    OVRA_U32(IPMServerCapability, udwMaxProgramBlockNum, "MaxProgramBlockNum"),
    OVRA_U32(IPMServerCapability, udwMaxFolderLayerNum, "MaxFolderLayerNum"),
    OVRA_U32(IPMServerCapability, udwMaxMaterialUploadConcurrentNum, "MaxMaterialUploadConcurrentNum"),
};

}  // namespace

OVRA_ROUTE_GET_AT(CIpmOVRA, getIPMPlayerDetails, uint32_t, PlayerDetails, "/OVRA/V1.0/IPM/Player/Details/%u", kDetails)

uint32_t CIpmOVRA::getIPMSnapshotPath(uint32_t udwPlayerID, uint32_t udwSize, char *pcSnapshotPath)
{
    if (pcSnapshotPath == nullptr && udwSize != 0) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: one key into the caller's buffer at the size they give, no record behind it.
    OvraPath<512> path("/OVRA/V1.0/IPM/Player/Details/Snapshot/%u", udwPlayerID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        (void)CJsonFunc::GetStringByKey(pData, "SnapshotPath", udwSize, pcSnapshotPath);
        return 0u;
    });
}

uint32_t CIpmOVRA::getIPMProgramInfoList(uint32_t udwPlayerID, CIPMPlayerProgramInfoQryList *pList)
{
    OvraPath<512> path("/OVRA/V1.0/IPM/Player/%u/Program", udwPlayerID);
    return ipm::plainListQuery(*this, OVRA_HERE, path, "PlayerProgramInfoNum", "PlayerProgramInfoList", kPlayerProgram,
                               pList);
}

uint32_t CIpmOVRA::setIPMProgramByName(uint32_t udwPlayerID, const char *pszProgramName)
{
    if (pszProgramName == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: one key from the argument, no record behind it.
    cJSON *pBody = ipm::newBody(OVRA_HERE);
    if (pBody != nullptr && cJSON_AddStringToObject(pBody, "ProgramName", pszProgramName) == nullptr) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/Player/%u/Program", udwPlayerID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, false, nullptr);
}

uint32_t CIpmOVRA::deleteProgramByName(uint32_t udwPlayerID, uint32_t udwNum, const char *pszProgramList)
{
    // Hand-built: the names are fixed-width slots of one caller buffer, each read no further than its slot.
    const uint32_t udwSent = pszProgramList != nullptr ? udwNum : 0;
    cJSON *pBody = ipm::newBody(OVRA_HERE);
    bool bOk = pBody != nullptr && pacs::addU32(pBody, "Num", udwSent);
    cJSON *pNames = bOk && udwSent != 0 ? cJSON_AddArrayToObject(pBody, "ProgramNameList") : nullptr;
    bOk = bOk && (udwSent == 0 || pNames != nullptr);
    for (uint32_t i = 0; bOk && i < udwSent; ++i) {
        // Each name is read no further than its slot.
        const char *pszSlot = pszProgramList + static_cast<size_t>(i) * KORVAL_IPM_PROGRAM_NAME_SLOT;
        const std::string strName(pszSlot, strnlen(pszSlot, KORVAL_IPM_PROGRAM_NAME_SLOT));
        cJSON *pName = cJSON_CreateString(strName.c_str());
        bOk = pName != nullptr;
        if (bOk) {
            cJSON_AddItemToArray(pNames, pName);
        }
    }
    if (!bOk) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/Player/%u/Program", udwPlayerID);
    return OVRA_SEND_JSON(OvraVerb::Delete, path, pBody, true, nullptr);
}

uint32_t CIpmOVRA::getIPMPlayerNameInfoList(uint32_t udwID, CIPMPlayerNameList *pList)
{
    OvraPath<512> path("/OVRA/V1.0/IPM/Publish/PublishCheck/QueryPlayerName/%u", udwID);
    return ipm::plainListQuery(*this, OVRA_HERE, path, "Num", "QueryPlayerNameResultList", kPlayerName, pList);
}

uint32_t CIpmOVRA::getIPMPlayerBasicInfoList(CIPMPlayerBasicInfoQryList *pList)
{
    return ipm::plainListQuery(*this, OVRA_HERE, "/OVRA/V1.0/IPM/PlayerBasicInfo", "Num", "PlayerBasicInfoList",
                               kPlayer, pList);
}

uint32_t CIpmOVRA::setIPMPlayerOrder(const IPMPlayerOrderInfoList *pstOrderList)
{
    if (pstOrderList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: a list without entries or pointer goes out as a count of 0 and no list.
    const IDList stIDs = {pstOrderList->udwNum, pstOrderList->pudwPlayerIDList};
    cJSON *pBody = ipm::newBody(OVRA_HERE);
    if (pBody != nullptr && !(ipm::addIDList(pBody, "Num", "PlayerIDList", &stIDs) &&
                              pacs::addU32(pBody, "OperateType", pstOrderList->udwOperateType) &&
                              pacs::addU32(pBody, "Value", pstOrderList->udwValue))) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/IPM/Player/Order", pBody, true, nullptr);
}

OVRA_ROUTE_GET(CIpmOVRA, getIPMCapability, IPMServerCapability, "/OVRA/V1.0/IPM/ServerCapability", kCapability)

}  // namespace ns_Velkit
