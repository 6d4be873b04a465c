// Attribute collection, people-counting rules (areas with their polygons,
// lines with their end points), the line counters' timed and immediate
// reset, and the crowd-density groups with their alarm levels' linkage
// actions.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/smart_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kFirstGroupRules = 64;
constexpr const char *kGroups = "/OVRA/V1.0/Smart/CrowdDensity/Groups";

// ---- attribute collection

constexpr OvraField kFaceAttr[] = {
    OVRA_U32(FaceAttrCollect, udwIsEnableGender, "IsEnableGender"),
    OVRA_U32(FaceAttrCollect, udwIsEnableAge, "IsEnableAge"),
    OVRA_U32(FaceAttrCollect, udwIsEnableGlasses, "IsEnableGlasses"),
    OVRA_U32(FaceAttrCollect, udwIsEnableMaskFlag, "IsEnableMaskFlag"),
    OVRA_U32(FaceAttrCollect, udwIsEnableTemp, "IsEnableTemp"),
};
constexpr OvraField kPedestrianAttr[] = {
    OVRA_U32(PedestrianAttrCollect, udwIsEnableGender, "IsEnableGender"),
    OVRA_U32(PedestrianAttrCollect, udwIsEnableAge, "IsEnableAge"),
    OVRA_U32(PedestrianAttrCollect, udwIsEnableMaskFlag, "IsEnableMaskFlag"),
    OVRA_U32(PedestrianAttrCollect, udwIsEnableUpperColor, "IsEnableUpperColor"),
    OVRA_U32(PedestrianAttrCollect, udwIsEnableLowerColor, "IsEnableLowerColor"),
    OVRA_U32(PedestrianAttrCollect, udwIsEnableUpClothesTexture, "IsEnableUpClothesTexture"),
    OVRA_U32(PedestrianAttrCollect, udwIsEnableUpperClothingStyle, "IsEnableUpperClothingStyle"),
    OVRA_U32(PedestrianAttrCollect, udwIsEnableLowerClothingStyle, "IsEnableLowerClothingStyle"),
    OVRA_U32(PedestrianAttrCollect, udwIsEnableShoes, "IsEnableShoes"),
    OVRA_U32(PedestrianAttrCollect, udwIsEnableBodyAngle, "IsEnableBodyAngle"),
    OVRA_U32(PedestrianAttrCollect, udwIsEnableBagInfo, "IsEnableBagInfo"),
    OVRA_U32(PedestrianAttrCollect, udwIsEnableHairStyle, "IsEnableHairStyle"),
    OVRA_U32(PedestrianAttrCollect, udwIsEnableDirection, "IsEnableDirection"),
};
constexpr OvraField kNonMotorAttr[] = {
    OVRA_U32(NonMotorVehicleAttrCollect, udwIsEnableGender, "IsEnableGender"),
    OVRA_U32(NonMotorVehicleAttrCollect, udwIsEnableAge, "IsEnableAge"),
    OVRA_U32(NonMotorVehicleAttrCollect, udwIsEnableUpperColor, "IsEnableUpperColor"),
    OVRA_U32(NonMotorVehicleAttrCollect, udwIsEnableUpperClothingStyle, "IsEnableUpperClothingStyle"),
    OVRA_U32(NonMotorVehicleAttrCollect, udwIsEnableNonVehicleType, "IsEnableNonVehicleType"),
    OVRA_U32(NonMotorVehicleAttrCollect, udwIsEnableDirection, "IsEnableDirection"),
    OVRA_U32(NonMotorVehicleAttrCollect, udwIsEnableSpeed, "IsEnableSpeed"),
    OVRA_U32(NonMotorVehicleAttrCollect, udwEnablePlateNumber, "EnablePlateNumber"),
    OVRA_U32(NonMotorVehicleAttrCollect, udwEnablePlateType, "EnablePlateType"),
    OVRA_U32(NonMotorVehicleAttrCollect, udwEnablePlateColor, "EnablePlateColor"),
    OVRA_U32(NonMotorVehicleAttrCollect, udwEnableLaneNo, "EnableLaneNo"),
    OVRA_U32(NonMotorVehicleAttrCollect, udwEnablePeccancy, "EnablePeccancy"),
};
constexpr OvraField kVehicleAttr[] = {
    OVRA_U32(VehicleAttrCollect, udwIsEnableLogo, "IsEnableLogo"),
    OVRA_U32(VehicleAttrCollect, udwIsEnableVehicleType, "IsEnableVehicleType"),
    OVRA_U32(VehicleAttrCollect, udwIsEnableVehicleColor, "IsEnableVehicleColor"),
    OVRA_U32(VehicleAttrCollect, udwIsEnablePlateNumber, "IsEnablePlateNumber"),
    OVRA_U32(VehicleAttrCollect, udwIsEnablePlateType, "IsEnablePlateType"),
    OVRA_U32(VehicleAttrCollect, udwIsEnablePlateColor, "IsEnablePlateColor"),
    OVRA_U32(VehicleAttrCollect, udwIsEnableDirection, "IsEnableDirection"),
    OVRA_U32(VehicleAttrCollect, udwIsEnableSpeed, "IsEnableSpeed"),
    OVRA_U32(VehicleAttrCollect, udwEnableSunVisor, "EnableSunVisor"),
    OVRA_U32(VehicleAttrCollect, udwEnableSeatBelt, "EnableSeatBelt"),
    OVRA_U32(VehicleAttrCollect, udwEnableDriverMobile, "EnableDriverMobile"),
    OVRA_U32(VehicleAttrCollect, udwEnableAim, "EnableAim"),
    OVRA_U32(VehicleAttrCollect, udwEnablePendant, "EnablePendant"),
    OVRA_U32(VehicleAttrCollect, udwEnableLaneNo, "EnableLaneNo"),
    OVRA_U32(VehicleAttrCollect, udwEnablePeccancy, "EnablePeccancy"),
    OVRA_U32(VehicleAttrCollect, udwEnableYellowPlateMark, "EnableYellowPlateMark"),
    OVRA_U32(VehicleAttrCollect, udwEnableVehicleBrandType, "EnableVehicleBrandType"),
    OVRA_U32(VehicleAttrCollect, udwEnableDangerousGoodsMark, "EnableDangerousGoodsMark"),
};
constexpr OvraField kAttrCollect[] = {
    OVRA_U32(AttrCollectInfo, udwAttributeAll, "AttributeAll"),
    OVRA_SUBOBJ(AttrCollectInfo, stFaceAttribute, "FaceAttribute", kFaceAttr),
    OVRA_SUBOBJ(AttrCollectInfo, stPedestrianAttribute, "PedestrianAttribute", kPedestrianAttr),
    OVRA_SUBOBJ(AttrCollectInfo, stNonMotorVehicleAttribute, "NonMotorVehicleAttribute", kNonMotorAttr),
    OVRA_SUBOBJ(AttrCollectInfo, stVehicleAttribute, "VehicleAttribute", kVehicleAttr),
};

constexpr OvraField kLineReset[] = {
    OVRA_U32(LinePeopleCountResetInfo, udwTimingResetEnabled, "TimingResetEnabled"),
    OVRA_TEXT(LinePeopleCountResetInfo, szResetTime, "ResetTime"),
};

// ---- counting rules

constexpr OvraField kPoint[] = {
    OVRA_U32(PointInfo, dwX, "X"),
    OVRA_U32(PointInfo, dwY, "Y"),
};
constexpr OvraField kAreaHead[] = {
    OVRA_U32(AreaRuleInfo, udwID, "ID"),
    OVRA_I32(AreaRuleInfo, dwEnabled, "Enabled"),
};
constexpr OvraField kLine[] = {
    OVRA_U32(LineRuleInfo, udwID, "ID"),
    OVRA_I32(LineRuleInfo, dwEnabled, "Enabled"),
    OVRA_U32(LineRuleInfo, udwInDirection, "InDirection"),
    OVRA_U32(LineRuleInfo, udwStatisticType, "StatisticType"),
    OVRA_SUBOBJ(LineRuleInfo, stStartPoint, "StartPoint", kPoint),
    OVRA_SUBOBJ(LineRuleInfo, stEndPoint, "EndPoint", kPoint),
};
template <typename Rule>
constexpr OvraField kRuleHead[] = {
    OVRA_I32(Rule, dwEnabled, "Enabled"),
    OVRA_U32(Rule, udwReportInterval, "ReportInterval"),
};

// ---- crowd-density groups

constexpr OvraField kAlarmRule[] = {
    OVRA_I32(CrowdDensityAlarmRule, dwEnabled, "Enabled"),
    OVRA_U32(CrowdDensityAlarmRule, udwAlarmThermal, "AlarmThermal"),
};
constexpr OvraField kAlarmRules[] = {
    OVRA_SUBOBJ(CrowdDensityGroupInfo, stMinorAlarmRuleInfo, "MinorAlarmRuleInfo", kAlarmRule),
    OVRA_SUBOBJ(CrowdDensityGroupInfo, stMajorAlarmRuleInfo, "MajorAlarmRuleInfo", kAlarmRule),
    OVRA_SUBOBJ(CrowdDensityGroupInfo, stCriticalAlarmRuleInfo, "CriticalAlarmRuleInfo", kAlarmRule),
};
constexpr OvraField kGroupRead[] = {
    OVRA_U32(CrowdDensityGroupInfo, udwGroupID, "GroupID"),
    OVRA_TEXT(CrowdDensityGroupInfo, szGroupName, "GroupName"),
    OVRA_U32(CrowdDensityGroupInfo, udwStatisticalType, "StatisticalType"),
    OVRA_U32(CrowdDensityGroupInfo, udwReportInterval, "ReportInterval"),
};
// Each channel's rule sends its own count of IDs.
constexpr OvraField kChannelRuleBody[] = {
    OVRA_U32(ChannelRuleInfo, udwChannelID, "ChannelID"),
    OVRA_VALUES(ChannelRuleInfo, udwRuleNum, audwRuleList, "RuleNum", "RuleList", OvraType::U32),
};
constexpr OvraField kGroupBody[] = {
    OVRA_U32(CrowdDensityGroupInfo, udwGroupID, "GroupID"),
    OVRA_TEXT(CrowdDensityGroupInfo, szGroupName, "GroupName"),
    OVRA_U32(CrowdDensityGroupInfo, udwStatisticalType, "StatisticalType"),
    OVRA_U32(CrowdDensityGroupInfo, udwChannelRuleNum, "ChannelRuleNum"),
    OVRA_U32(CrowdDensityGroupInfo, udwReportInterval, "ReportInterval"),
    OVRA_PTR_ARRAY(CrowdDensityGroupInfo, udwChannelRuleNum, udwChannelRuleNum, pstChannelRuleInfoList, nullptr,
                   "ChannelRuleList", kChannelRuleBody),
    OVRA_OBJ(CrowdDensityGroupInfo, "CrowdDensityRuleInfo", kAlarmRules),
};

// ---- JSON helpers (the lists by hand: a rule's list fills the caller's
// array only when all of it fits, else 130 with the count it needs)

uint32_t numberOf(const cJSON *pObj, const char *pszKey)
{
    uint32_t udw = 0;
    (void)CJsonFunc::GetUIntByKey(pObj, pszKey, udw);
    return udw;
}

// The entries a rule reply fills: min(count key, array size); the array,
// or null when the reply has none.
const cJSON *ruleArray(const cJSON *pData, const char *pszNumKey, const char *pszListKey, uint32_t &udwN)
{
    const cJSON *pArray = jsonMember(pData, pszListKey);
    if (!cJSON_IsArray(pArray)) {
        return nullptr;
    }
    udwN = std::min(numberOf(pData, pszNumKey), static_cast<uint32_t>(cJSON_GetArraySize(pArray)));
    return pArray;
}

uint32_t readArea(const cJSON *pItem, AreaRuleInfo &stArea)
{
    (void)ovraReadRecord(pItem, kAreaHead, stArea);
    const cJSON *pLocation = jsonMember(pItem, "AreaLocation");
    if (pLocation == nullptr) {
        return 0;
    }
    uint32_t udwM = 0;
    const cJSON *pPoints = ruleArray(pLocation, "Num", "PointList", udwM);
    if (pPoints == nullptr) {
        return 0;
    }
    if (stArea.udwPointNum < udwM || stArea.pstPointList == nullptr) {
        stArea.udwPointNum = udwM;
        KLOG_ERR("AreaPointNum need more memory");
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    ovraReadRecords(pPoints, stArea.pstPointList, udwM, kPoint);
    stArea.udwPointNum = udwM;
    return 0;
}

// The caller's rule record: the entries of its list read into its array
// (130 with the needed count when the array is missing or short).
template <typename Rule, typename Entry, typename Read>
uint32_t readRule(const cJSON *pData, Rule &stRule, uint32_t &udwCount, Entry *&pEntries, const char *pszNumKey,
                  const char *pszListKey, const char *pszShortLog, Read &&read)
{
    (void)ovraReadRecord(pData, kRuleHead<Rule>, stRule);
    uint32_t udwN = 0;
    const cJSON *pArray = ruleArray(pData, pszNumKey, pszListKey, udwN);
    if (pArray == nullptr) {
        return 0;
    }
    if (udwCount < udwN || pEntries == nullptr) {
        udwCount = udwN;
        KLOG_ERR("%s", pszShortLog);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    uint32_t i = 0;
    for (const cJSON *pItem = pArray->child; pItem != nullptr && i < udwN; pItem = pItem->next, ++i) {
        uint32_t udwRet = read(pItem, pEntries[i]);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    udwCount = udwN;
    return 0;
}

template <typename Rule>
cJSON *ruleBody(const Rule &stRule)
{
    cJSON *pBody = cJSON_CreateObject();
    (void)ovraWriteRecord(pBody, kRuleHead<Rule>, stRule);
    return pBody;
}

uint32_t readChannelRule(const cJSON *pItem, ChannelRuleInfo &stRule)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "ChannelID", stRule.udwChannelID);
    uint32_t udwRuleNum = numberOf(pItem, "RuleNum");
    const cJSON *pList = jsonMember(pItem, "RuleList");
    if (pList == nullptr) {
        stRule.udwRuleNum = 0;  // no IDs came, so none is claimed
        return 0;
    }
    if (static_cast<uint32_t>(cJSON_GetArraySize(pList)) != udwRuleNum) {
        KLOG_ERR("RuleNum and RuleList size not match");
        return kErrBadReply;
    }
    udwRuleNum = std::min<uint32_t>(udwRuleNum, KORVAL_MAX_CROWD_RULE_NUM);
    uint32_t j = 0;
    for (const cJSON *pID = pList->child; pID != nullptr && j < udwRuleNum; pID = pID->next, ++j) {
        stRule.audwRuleList[j] = CJsonFunc::GetUIntFromJson(pID);
    }
    stRule.udwRuleNum = udwRuleNum;
    return 0;
}

ChannelRuleInfo *newRuleArray(uint32_t udwNum)
{
    return newClearedArray<ChannelRuleInfo>(udwNum);
}

const char *linkagePath(uint32_t udwCommand)
{
    switch (udwCommand) {
    case 538:
        return "/OVRA/V1.0/Smart/CrowdDensity/Groups/CrowdDensityMinorAlarm/LinkageActions";
    case 541:
        return "/OVRA/V1.0/Smart/CrowdDensity/Groups/CrowdDensityMajorAlarm/LinkageActions";
    case 544:
        return "/OVRA/V1.0/Smart/CrowdDensity/Groups/CrowdDensityCriticalAlarm/LinkageActions";
    default:
        return nullptr;
    }
}

}  // namespace

// ------------------------------------------------------------------ attribute collection

OVRA_ROUTE_RECORD_AT(CSmartOVRA, getAttrCollectInfo, setAttrCollectInfo, uint32_t, AttrCollectInfo,
                     "/OVRA/V1.0/Channels/%u/Smart/AttributeCollect", kAttrCollect, true)

// ------------------------------------------------------------------ people-counting rules

uint32_t CSmartOVRA::getAreaPeopleCountRuleInfo(uint32_t udwChn, AreaPeopleCountRuleInfo *pstRule)
{
    if (pstRule == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Smart/PeopleCounting/Areas/Rule", static_cast<int32_t>(udwChn));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        return readRule(pData, *pstRule, pstRule->udwAreaNum, pstRule->pstAreaRuleInfoList, "AreaNum",
                        "AreaRuleInfoList", "AreaNum need more memory", readArea);
    });
}

uint32_t CSmartOVRA::setAreaPeopleCountRuleInfo(uint32_t udwChn, const AreaPeopleCountRuleInfo *pstRule)
{
    if (pstRule == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: a list without entries or pointer goes out as a count of 0 and no list.
    cJSON *pBody = ruleBody(*pstRule);
    const bool bAreas = pstRule->udwAreaNum != 0 && pstRule->pstAreaRuleInfoList != nullptr;
    if (pBody != nullptr) {
        cJSON_AddNumberToObject(pBody, "AreaNum", bAreas ? pstRule->udwAreaNum : 0);
    }
    cJSON *pList = bAreas && pBody != nullptr ? cJSON_AddArrayToObject(pBody, "AreaRuleInfoList") : nullptr;
    for (uint32_t i = 0; pList != nullptr && i < pstRule->udwAreaNum; ++i) {
        const AreaRuleInfo &stArea = pstRule->pstAreaRuleInfoList[i];
        cJSON *pArea = cJSON_CreateObject();
        if (pArea == nullptr) {
            break;
        }
        cJSON_AddItemToArray(pList, pArea);
        (void)ovraWriteRecord(pArea, kAreaHead, stArea);
        cJSON *pLocation = cJSON_AddObjectToObject(pArea, "AreaLocation");
        const bool bPoints = stArea.udwPointNum != 0 && stArea.pstPointList != nullptr;
        cJSON_AddNumberToObject(pLocation, "Num", bPoints ? stArea.udwPointNum : 0);
        if (bPoints) {
            (void)ovraAddRecords(cJSON_AddArrayToObject(pLocation, "PointList"), stArea.pstPointList,
                                 stArea.udwPointNum, kPoint);
        }
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Smart/PeopleCounting/Areas/Rule", static_cast<int32_t>(udwChn));
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
}

uint32_t CSmartOVRA::getLinePeopleCountRuleInfo(uint32_t udwChn, LinePeopleCountRuleInfo *pstRule)
{
    if (pstRule == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Smart/PeopleCounting/Lines/Rule", static_cast<int32_t>(udwChn));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        return readRule(pData, *pstRule, pstRule->udwLineNum, pstRule->pstLineRuleInfoList, "LineNum",
                        "LineRuleInfoList", "LineNum need more memory",
                        [](const cJSON *pItem, LineRuleInfo &st) { return ovraReadRecord(pItem, kLine, st); });
    });
}

uint32_t CSmartOVRA::setLinePeopleCountRuleInfo(uint32_t udwChn, const LinePeopleCountRuleInfo *pstRule)
{
    if (pstRule == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: a list without entries or pointer goes out as a count of 0 and no list.
    cJSON *pBody = ruleBody(*pstRule);
    const bool bLines = pstRule->udwLineNum != 0 && pstRule->pstLineRuleInfoList != nullptr;
    if (pBody != nullptr) {
        cJSON_AddNumberToObject(pBody, "LineNum", bLines ? pstRule->udwLineNum : 0);
    }
    if (bLines && pBody != nullptr) {
        (void)ovraAddRecords(cJSON_AddArrayToObject(pBody, "LineRuleInfoList"), pstRule->pstLineRuleInfoList,
                             pstRule->udwLineNum, kLine);
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Smart/PeopleCounting/Lines/Rule", static_cast<int32_t>(udwChn));
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
}

OVRA_ROUTE_RECORD_AT(CSmartOVRA, getLinePeopleCountResetInfo, setLinePeopleCountResetInfo, uint32_t,
                     LinePeopleCountResetInfo, "/OVRA/V1.0/Channels/%u/Smart/PeopleCounting/Lines/ResetConfigInfo",
                     kLineReset, true)

uint32_t CSmartOVRA::resetLinesPeopleCounting(uint32_t udwChn)
{
    OvraPath<512> path("/OVRA/V1.0/Channels/%u/Smart/PeopleCounting/Lines/Reset", udwChn);
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = ovraPutByHeader(path, &pCreatedID, &pData, &pRoot);
    cJSON_Delete(pRoot);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", static_cast<int32_t>(udwRet));
    }
    return udwRet;
}

// ------------------------------------------------------------------ crowd-density groups

uint32_t CSmartOVRA::parseCrowdDensityGroupInfo(const cJSON *pJsGroup, CrowdDensityGroupInfo &stInfo)
{
    (void)ovraReadRecord(pJsGroup, kGroupRead, stInfo);
    const uint32_t udwRuleNum = numberOf(pJsGroup, "ChannelRuleNum");
    const cJSON *pList = jsonMember(pJsGroup, "ChannelRuleList");
    if (pList != nullptr && static_cast<uint32_t>(cJSON_GetArraySize(pList)) != udwRuleNum) {
        KLOG_ERR("ChannelRuleNum and ChannelRuleList size not match");
        return kErrBadReply;
    }
    // Without a list no rule came: the count claims none, so a device's
    // count alone never sizes the caller's array.
    const uint32_t udwCount = pList != nullptr ? udwRuleNum : 0;
    if (stInfo.udwChannelRuleNum < udwCount || stInfo.pstChannelRuleInfoList == nullptr) {
        KLOG_ERR("pstcrowdDensityGroupInfo->pstChannelRuleInfoList, need more memory");
        stInfo.udwChannelRuleNum = udwCount;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    uint32_t i = 0;
    for (const cJSON *pItem = pList != nullptr ? pList->child : nullptr; pItem != nullptr && i < udwCount;
         pItem = pItem->next, ++i) {
        uint32_t udwRet = readChannelRule(pItem, stInfo.pstChannelRuleInfoList[i]);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    stInfo.udwChannelRuleNum = udwCount;
    (void)ovraReadRecord(jsonMember(pJsGroup, "CrowdDensityRuleInfo"), kAlarmRules, stInfo);
    return 0;
}

uint32_t CSmartOVRA::assembleCrowdDensityGroupInfo(const CrowdDensityGroupInfo &stInfo, std::string &strBody)
{
    if (stInfo.udwChannelRuleNum != 0 && stInfo.pstChannelRuleInfoList == nullptr) {
        KLOG_ERR("Invalid param, pstChannelRuleInfoList : %p", static_cast<void *>(stInfo.pstChannelRuleInfoList));
        return KORVAL_E_INVALID_PARAM;
    }
    for (uint32_t i = 0; i < stInfo.udwChannelRuleNum; ++i) {
        if (stInfo.pstChannelRuleInfoList[i].udwRuleNum > KORVAL_MAX_CROWD_RULE_NUM) {
            KLOG_ERR("Invalid param, RuleNum : %u", stInfo.pstChannelRuleInfoList[i].udwRuleNum);
            return KORVAL_E_INVALID_PARAM;
        }
    }
    return ovraBuildBody(kGroupBody, stInfo, strBody);
}

uint32_t CSmartOVRA::findCrowdDensityGroupList(CCrowdDensityGroupQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("%s", kGroups);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        const uint32_t udwNum = numberOf(pData, "Num");
        if (udwNum == 0) {
            KLOG_ERR("Get Num is zero");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pGroups = jsonMember(pData, "GroupList");
        if (!cJSON_IsArray(pGroups)) {
            return 0u;
        }
        uint32_t i = 0;
        for (const cJSON *pItem = pGroups->child; pItem != nullptr && i < udwNum; pItem = pItem->next, ++i) {
            std::unique_ptr<CrowdDensityGroupInfo> pGroup(new CrowdDensityGroupInfo());
            pGroup->udwChannelRuleNum = kFirstGroupRules;
            pGroup->pstChannelRuleInfoList = newRuleArray(kFirstGroupRules);
            if (pGroup->pstChannelRuleInfoList == nullptr) {
                return static_cast<uint32_t>(KORVAL_E_NO_MEMORY);
            }
            uint32_t udwRet = parseCrowdDensityGroupInfo(pItem, *pGroup);
            if (udwRet == KORVAL_E_NEED_MORE_MEMORY) {
                // The count the parser wrote back was checked against the
                // reply's own rule list.
                const uint32_t udwNeed = pGroup->udwChannelRuleNum;
                KV_DELETE_ARRAY(pGroup->pstChannelRuleInfoList);
                *pGroup = CrowdDensityGroupInfo();
                pGroup->udwChannelRuleNum = udwNeed;
                pGroup->pstChannelRuleInfoList = newRuleArray(udwNeed);
                if (pGroup->pstChannelRuleInfoList == nullptr) {
                    return static_cast<uint32_t>(KORVAL_E_NO_MEMORY);
                }
                udwRet = parseCrowdDensityGroupInfo(pItem, *pGroup);
            }
            if (udwRet != 0) {
                KV_DELETE_ARRAY(pGroup->pstChannelRuleInfoList);
                return udwRet;
            }
            if (!pList->push(*pGroup)) {  // the queued record owns the array now
                break;
            }
        }
        return 0u;
    });
}

uint32_t CSmartOVRA::getCrowdDensityGroupInfo(uint32_t udwGroupID, CrowdDensityGroupInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("%s/%u", kGroups, udwGroupID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(),
                       [&](const cJSON *pData) { return parseCrowdDensityGroupInfo(pData, *pstInfo); });
}

uint32_t CSmartOVRA::addCrowdDensityGroupInfo(const CrowdDensityGroupInfo *pstInfo, uint32_t *pudwGroupID)
{
    if (pstInfo == nullptr || pudwGroupID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = assembleCrowdDensityGroupInfo(*pstInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path("%s", kGroups);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "ID", *pudwGroupID);
        return 0u;
    });
}

uint32_t CSmartOVRA::modifyCrowdDensityGroupInfo(const CrowdDensityGroupInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = assembleCrowdDensityGroupInfo(*pstInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path("%s/%u", kGroups, pstInfo->udwGroupID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

uint32_t CSmartOVRA::deleteCrowdDensityGroupInfo(uint32_t udwGroupID)
{
    OvraPath<1024> path("%s/%u", kGroups, udwGroupID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

uint32_t CSmartOVRA::getCrowdDensityGroupsLinkageActionList(uint32_t udwCommand,
                                                            CrowdDensityGroupsLinkageActionList *pstList)
{
    const char *pszPath = linkagePath(udwCommand);
    if (pszPath == nullptr) {
        KLOG_ERR("invalid parameter, dwCommand : %d", static_cast<int32_t>(udwCommand));
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("%s", pszPath);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwN = 0;
        if (numberOf(pData, "Num") == 0) {
            KLOG_ERR("Get Num is 0");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pGroups = ruleArray(pData, "Num", "GroupList", udwN);
        if (pGroups == nullptr) {
            return 0u;
        }
        if (pstList->udwGroupNum < udwN || pstList->pstGroupLinkageList == nullptr) {
            KLOG_ERR("need more memory, udwGroupNum: %d, real Num: %d", static_cast<int32_t>(pstList->udwGroupNum),
                     static_cast<int32_t>(udwN));
            pstList->udwGroupNum = udwN;
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        pstList->udwGroupNum = udwN;
        uint32_t i = 0;
        for (const cJSON *pItem = pGroups->child; pItem != nullptr && i < udwN; pItem = pItem->next, ++i) {
            CrowdDensityGroupLinkage &stGroup = pstList->pstGroupLinkageList[i];
            (void)CJsonFunc::GetUIntByKey(pItem, "GroupID", stGroup.udwGroupID);
            const cJSON *pLinkage = jsonMember(pItem, "LinkageActionList");
            if (pLinkage == nullptr) {
                continue;
            }
            MonitorLinkageActionList &stActions = stGroup.stLinkageActionList;
            stActions.udwNum = std::min<uint32_t>(numberOf(pLinkage, "Num"), KORVAL_MAX_STRATEGY_ACTION_NUM);
            const cJSON *pActions = jsonMember(pLinkage, "Actions");
            if (pActions == nullptr) {
                continue;
            }
            stActions.udwNum = std::min(stActions.udwNum, static_cast<uint32_t>(cJSON_GetArraySize(pActions)));
            uint32_t j = 0;
            for (const cJSON *pAction = pActions->child; pAction != nullptr && j < stActions.udwNum;
                 pAction = pAction->next, ++j) {
                if (parseLinkageActionList(pAction, &stActions.astActions[j]) != 0) {
                    KLOG_WAR("parseLinkageStrategy, parse linkage action list fail!!!");
                }
            }
        }
        return 0u;
    });
}

}  // namespace ns_Velkit
