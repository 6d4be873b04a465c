// IO area: emergency bells (external alarm call points) and the arming week
// plans of alarm input and output switches.
#include <cjson/cJSON.h>

#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/system/io_OVRA.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/request/ovra_week_plan.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kGetInputSwitchPlan = 294;
constexpr uint32_t kSetInputSwitchPlan = 295;
constexpr uint32_t kSwitchesPerGroup = 100;

// A bell's switch is read as a number (a JSON boolean reads 0) and sent as a
// boolean.
constexpr OvraField kBell[] = {
    OVRA_U32(EmergencyBellInfo, udwID, "ID"),
    OVRA_U32(EmergencyBellInfo, udwEnabled, "Enabled").readOnly(),
    OVRA_BOOL(EmergencyBellInfo, udwEnabled, "Enabled").writeOnly(),
    OVRA_TEXT(EmergencyBellInfo, szName, "Name"),
    OVRA_U32(EmergencyBellInfo, udwRegionCode, "RegionCode"),
    OVRA_U32(EmergencyBellInfo, udwDistrictCode, "DistrictCode"),
    OVRA_U32(EmergencyBellInfo, udwAddressCode, "AddressCode"),
};
// The caller's capacity on input; the entries filled on output.
constexpr OvraField kBellList[] = {
    OVRA_PTR_ARRAY(EmergencyBellList, udwNum, udwNum, pstBellList, "Num", "BellBasicInfoList", kBell)
        .count(OvraCount::ClampToKey),
};

struct SwitchPlanDayKeys : OvraWeekDaysKeys {
    static constexpr const char *pszDaysMissingLog = "pJsDays is NULL";
    static constexpr const char *pszSectionsMissingLog = "pJsTimeSection is NULL";
};
using SwitchPlanDays = OvraWeekDays<SwitchWeekPlanDay, SwitchPlanDayKeys>;
// The switch is read as an unsigned number and sent as a signed one.
constexpr OvraField kSwitchPlan[] = {
    OVRA_U32(SwitchWeekPlan, udwEnabled, "Enabled").readOnly(),
    OVRA_I32(SwitchWeekPlan, udwEnabled, "Enabled").writeOnly(),
    OVRA_WEEK_DAYS(SwitchWeekPlan, udwDayNum, astDays, SwitchPlanDays),
};

}  // namespace

// ---- emergency bells

uint32_t CIOOVRA::getEmergencyBellList(uint32_t udwBellType, EmergencyBellList *pstList)
{
    if (pstList == nullptr || (pstList->udwNum > 0 && pstList->pstBellList == nullptr)) {
        return ovraNullArgument(pstList, "pstBellList", OVRA_HERE);
    }
    OvraPath<512> path("/OVRA/V1.0/IO/ThirdAlarm/EmergencyBells/BasicInfos?EmBellType=%d",
                       static_cast<int32_t>(udwBellType));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            KLOG_ERR("URL number\xA3\xBA"
                     "0, retcode : %d",
                     static_cast<int>(KORVAL_E_FIND_HANDLE));
            return KORVAL_E_FIND_HANDLE;
        }
        if (!cJSON_IsArray(jsonMember(pData, "BellBasicInfoList"))) {
            KLOG_ERR("URL Infos is NULL");
            return KORVAL_E_JSON_NODE;
        }
        return ovraReadRecord(pData, kBellList, *pstList);
    });
}

OVRA_ROUTE_GET_AT(CIOOVRA, getEmergencyBellInfo, uint32_t, EmergencyBellInfo,
                  "/OVRA/V1.0/IO/ThirdAlarm/EmergencyBells/%d/BasicInfos?", kBell)

uint32_t CIOOVRA::setEmergencyBellInfo(uint32_t udwBellID, uint32_t udwBellType, const EmergencyBellInfo *pstInfo)
{
    OVRA_REQUIRE(pstInfo);
    OvraPath<512> path("/OVRA/V1.0/IO/ThirdAlarm/EmergencyBells/%d/BasicInfos?EmBellType=%d",
                       static_cast<int32_t>(udwBellID), static_cast<int32_t>(udwBellType));
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kBell, *pstInfo, true, 0);
}

// ---- switch week plans

namespace {

OvraPath<512> switchPlanPath(bool bGrouped, uint32_t udwGroup, uint32_t udwIndex, bool bInput)
{
    const uint32_t udwID = udwIndex + (bGrouped ? udwGroup * kSwitchesPerGroup : 0);
    const int32_t dwID = static_cast<int32_t>(udwID);
    return bInput ? OvraPath<512>("/OVRA/V1.0/IO/InputSwitches/%d/WeekPlan", dwID)
                  : OvraPath<512>("/OVRA/V1.0/IO/OutputSwitches/%d/WeekPlan", dwID);
}

}  // namespace

uint32_t CIOOVRA::getSwitchWeekPlan(uint32_t udwGroup, uint32_t udwIndex, uint32_t udwCommand, SwitchWeekPlan *pstPlan)
{
    OVRA_REQUIRE(pstPlan);
    const bool bGrouped = groupsSwitches(getLoginInfo().m_udwDevType);
    const OvraPath<512> path = switchPlanPath(bGrouped, udwGroup, udwIndex, udwCommand == kGetInputSwitchPlan);
    return OVRA_GET_RECORD(path, kSwitchPlan, *pstPlan);
}

uint32_t CIOOVRA::setSwitchWeekPlan(uint32_t udwGroup, uint32_t udwIndex, uint32_t udwCommand,
                                    const SwitchWeekPlan *pstPlan)
{
    OVRA_REQUIRE(pstPlan);
    const bool bGrouped = groupsSwitches(getLoginInfo().m_udwDevType);
    const OvraPath<512> path = switchPlanPath(bGrouped, udwGroup, udwIndex, udwCommand == kSetInputSwitchPlan);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kSwitchPlan, *pstPlan, false, 0);
}

}  // namespace ns_Velkit
