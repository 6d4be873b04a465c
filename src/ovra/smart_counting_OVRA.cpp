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
#include "src/ovra/ovra_request.h"
#include "src/ovra/ovra_request_read.h"
#include "src/ovra/smart_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kBadParam = 102;
constexpr uint32_t kNeedMoreMemory = 130;
constexpr uint32_t kCountsDisagree = 202;
constexpr uint32_t kNoGroups = 205;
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

// ---- JSON helpers

uint32_t numberOf(const cJSON *pObj, const char *pszKey)
{
    uint32_t udw = 0;
    (void)CJsonFunc::GetUIntByKey(pObj, pszKey, udw);
    return udw;
}

void readPoint(const cJSON *pObj, const char *pszKey, PointInfo &stPoint)
{
    const cJSON *pPoint = cJSON_GetObjectItem(pObj, pszKey);
    if (pPoint != nullptr) {
        (void)CJsonFunc::GetUIntByKey(pPoint, "X", stPoint.dwX);
        (void)CJsonFunc::GetUIntByKey(pPoint, "Y", stPoint.dwY);
    }
}

cJSON *addPoint(cJSON *pObj, const char *pszKey, const PointInfo &stPoint)
{
    cJSON *pPoint = cJSON_AddObjectToObject(pObj, pszKey);
    if (pPoint != nullptr) {
        cJSON_AddNumberToObject(pPoint, "X", stPoint.dwX);
        cJSON_AddNumberToObject(pPoint, "Y", stPoint.dwY);
    }
    return pPoint;
}

// The entries a rule reply fills: min(count key, array size); the array,
// or null when the reply has none.
const cJSON *ruleArray(const cJSON *pData, const char *pszNumKey, const char *pszListKey, uint32_t &udwN)
{
    const cJSON *pArray = cJSON_GetObjectItem(pData, pszListKey);
    if (!cJSON_IsArray(pArray)) {
        return nullptr;
    }
    udwN = std::min(numberOf(pData, pszNumKey), static_cast<uint32_t>(cJSON_GetArraySize(pArray)));
    return pArray;
}

uint32_t readArea(const cJSON *pItem, AreaRuleInfo &stArea)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "ID", stArea.udwID);
    (void)CJsonFunc::GetINT32(pItem, "Enabled", stArea.dwEnabled);
    const cJSON *pLocation = cJSON_GetObjectItem(pItem, "AreaLocation");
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
        return kNeedMoreMemory;
    }
    uint32_t j = 0;
    for (const cJSON *pPoint = pPoints->child; pPoint != nullptr && j < udwM; pPoint = pPoint->next, ++j) {
        (void)CJsonFunc::GetUIntByKey(pPoint, "X", stArea.pstPointList[j].dwX);
        (void)CJsonFunc::GetUIntByKey(pPoint, "Y", stArea.pstPointList[j].dwY);
    }
    stArea.udwPointNum = udwM;
    return 0;
}

void readLine(const cJSON *pItem, LineRuleInfo &stLine)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "ID", stLine.udwID);
    (void)CJsonFunc::GetINT32(pItem, "Enabled", stLine.dwEnabled);
    (void)CJsonFunc::GetUIntByKey(pItem, "InDirection", stLine.udwInDirection);
    (void)CJsonFunc::GetUIntByKey(pItem, "StatisticType", stLine.udwStatisticType);
    readPoint(pItem, "StartPoint", stLine.stStartPoint);
    readPoint(pItem, "EndPoint", stLine.stEndPoint);
}

// The caller's rule record: the entries of its list read into its array
// (130 with the needed count when the array is missing or short).
template <typename Rule, typename Entry, typename Read>
uint32_t readRule(const cJSON *pData, Rule &stRule, uint32_t &udwCount, Entry *&pEntries, const char *pszNumKey,
                  const char *pszListKey, const char *pszShortLog, Read &&read)
{
    (void)CJsonFunc::GetINT32(pData, "Enabled", stRule.dwEnabled);
    (void)CJsonFunc::GetUIntByKey(pData, "ReportInterval", stRule.udwReportInterval);
    uint32_t udwN = 0;
    const cJSON *pArray = ruleArray(pData, pszNumKey, pszListKey, udwN);
    if (pArray == nullptr) {
        return 0;
    }
    if (udwCount < udwN || pEntries == nullptr) {
        udwCount = udwN;
        KLOG_ERR("%s", pszShortLog);
        return kNeedMoreMemory;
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

cJSON *ruleBody(int32_t dwEnabled, uint32_t udwReportInterval)
{
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr) {
        cJSON_AddNumberToObject(pBody, "Enabled", dwEnabled);
        cJSON_AddNumberToObject(pBody, "ReportInterval", udwReportInterval);
    }
    return pBody;
}

// ---- crowd-density groups

void readAlarmRule(const cJSON *pRules, const char *pszKey, CrowdDensityAlarmRule &stRule)
{
    const cJSON *pRule = cJSON_GetObjectItem(pRules, pszKey);
    if (pRule != nullptr) {
        (void)CJsonFunc::GetINT32(pRule, "Enabled", stRule.dwEnabled);
        (void)CJsonFunc::GetUIntByKey(pRule, "AlarmThermal", stRule.udwAlarmThermal);
    }
}

void addAlarmRule(cJSON *pRules, const char *pszKey, const CrowdDensityAlarmRule &stRule)
{
    cJSON *pRule = cJSON_AddObjectToObject(pRules, pszKey);
    if (pRule != nullptr) {
        cJSON_AddNumberToObject(pRule, "Enabled", stRule.dwEnabled);
        cJSON_AddNumberToObject(pRule, "AlarmThermal", stRule.udwAlarmThermal);
    }
}

uint32_t readChannelRule(const cJSON *pItem, ChannelRuleInfo &stRule)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "ChannelID", stRule.udwChannelID);
    uint32_t udwRuleNum = numberOf(pItem, "RuleNum");
    const cJSON *pList = cJSON_GetObjectItem(pItem, "RuleList");
    if (pList == nullptr) {
        stRule.udwRuleNum = 0;  // no IDs came, so none is claimed
        return 0;
    }
    if (static_cast<uint32_t>(cJSON_GetArraySize(pList)) != udwRuleNum) {
        KLOG_ERR("RuleNum and RuleList size not match");
        return kCountsDisagree;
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
    ChannelRuleInfo *pRules = KV_NEW_ARRAY(ChannelRuleInfo, udwNum);
    if (pRules != nullptr) {
        std::memset(pRules, 0, sizeof(ChannelRuleInfo) * udwNum);
    }
    return pRules;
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

uint32_t CSmartOVRA::getAttrCollectInfo(uint32_t udwChn, AttrCollectInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return kBadParam;
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/%u/Smart/AttributeCollect", udwChn);
    return OVRA_GET_RECORD(path, kAttrCollect, *pstInfo);
}

uint32_t CSmartOVRA::setAttrCollectInfo(uint32_t udwChn, const AttrCollectInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return kBadParam;
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/%u/Smart/AttributeCollect", udwChn);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kAttrCollect, *pstInfo, true, 0);
}

// ------------------------------------------------------------------ people-counting rules

uint32_t CSmartOVRA::getAreaPeopleCountRuleInfo(uint32_t udwChn, AreaPeopleCountRuleInfo *pstRule)
{
    if (pstRule == nullptr) {
        return kBadParam;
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
        return kBadParam;
    }
    cJSON *pBody = ruleBody(pstRule->dwEnabled, pstRule->udwReportInterval);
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
        cJSON_AddNumberToObject(pArea, "ID", stArea.udwID);
        cJSON_AddNumberToObject(pArea, "Enabled", stArea.dwEnabled);
        cJSON *pLocation = cJSON_AddObjectToObject(pArea, "AreaLocation");
        const bool bPoints = stArea.udwPointNum != 0 && stArea.pstPointList != nullptr;
        cJSON_AddNumberToObject(pLocation, "Num", bPoints ? stArea.udwPointNum : 0);
        cJSON *pPoints = bPoints ? cJSON_AddArrayToObject(pLocation, "PointList") : nullptr;
        for (uint32_t j = 0; pPoints != nullptr && j < stArea.udwPointNum; ++j) {
            cJSON *pPoint = cJSON_CreateObject();
            cJSON_AddItemToArray(pPoints, pPoint);
            cJSON_AddNumberToObject(pPoint, "X", stArea.pstPointList[j].dwX);
            cJSON_AddNumberToObject(pPoint, "Y", stArea.pstPointList[j].dwY);
        }
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Smart/PeopleCounting/Areas/Rule", static_cast<int32_t>(udwChn));
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
}

uint32_t CSmartOVRA::getLinePeopleCountRuleInfo(uint32_t udwChn, LinePeopleCountRuleInfo *pstRule)
{
    if (pstRule == nullptr) {
        return kBadParam;
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Smart/PeopleCounting/Lines/Rule", static_cast<int32_t>(udwChn));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        return readRule(pData, *pstRule, pstRule->udwLineNum, pstRule->pstLineRuleInfoList, "LineNum",
                        "LineRuleInfoList", "LineNum need more memory", [](const cJSON *pItem, LineRuleInfo &st) {
                            readLine(pItem, st);
                            return 0u;
                        });
    });
}

uint32_t CSmartOVRA::setLinePeopleCountRuleInfo(uint32_t udwChn, const LinePeopleCountRuleInfo *pstRule)
{
    if (pstRule == nullptr) {
        return kBadParam;
    }
    cJSON *pBody = ruleBody(pstRule->dwEnabled, pstRule->udwReportInterval);
    const bool bLines = pstRule->udwLineNum != 0 && pstRule->pstLineRuleInfoList != nullptr;
    if (pBody != nullptr) {
        cJSON_AddNumberToObject(pBody, "LineNum", bLines ? pstRule->udwLineNum : 0);
    }
    cJSON *pList = bLines && pBody != nullptr ? cJSON_AddArrayToObject(pBody, "LineRuleInfoList") : nullptr;
    for (uint32_t i = 0; pList != nullptr && i < pstRule->udwLineNum; ++i) {
        const LineRuleInfo &stLine = pstRule->pstLineRuleInfoList[i];
        cJSON *pLine = cJSON_CreateObject();
        if (pLine == nullptr) {
            break;
        }
        cJSON_AddItemToArray(pList, pLine);
        cJSON_AddNumberToObject(pLine, "ID", stLine.udwID);
        cJSON_AddNumberToObject(pLine, "Enabled", stLine.dwEnabled);
        cJSON_AddNumberToObject(pLine, "InDirection", stLine.udwInDirection);
        cJSON_AddNumberToObject(pLine, "StatisticType", stLine.udwStatisticType);
        addPoint(pLine, "StartPoint", stLine.stStartPoint);
        addPoint(pLine, "EndPoint", stLine.stEndPoint);
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Smart/PeopleCounting/Lines/Rule", static_cast<int32_t>(udwChn));
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
}

uint32_t CSmartOVRA::getLinePeopleCountResetInfo(uint32_t udwChn, LinePeopleCountResetInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return kBadParam;
    }
    OvraPath<512> path("/OVRA/V1.0/Channels/%u/Smart/PeopleCounting/Lines/ResetConfigInfo", udwChn);
    return OVRA_GET_RECORD(path, kLineReset, *pstInfo);
}

uint32_t CSmartOVRA::setLinePeopleCountResetInfo(uint32_t udwChn, const LinePeopleCountResetInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return kBadParam;
    }
    OvraPath<512> path("/OVRA/V1.0/Channels/%u/Smart/PeopleCounting/Lines/ResetConfigInfo", udwChn);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kLineReset, *pstInfo, true, 0);
}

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
    (void)CJsonFunc::GetUIntByKey(pJsGroup, "GroupID", stInfo.udwGroupID);
    (void)CJsonFunc::GetStringByKey(pJsGroup, "GroupName", sizeof(stInfo.szGroupName), stInfo.szGroupName);
    (void)CJsonFunc::GetUIntByKey(pJsGroup, "StatisticalType", stInfo.udwStatisticalType);
    (void)CJsonFunc::GetUIntByKey(pJsGroup, "ReportInterval", stInfo.udwReportInterval);
    const uint32_t udwRuleNum = numberOf(pJsGroup, "ChannelRuleNum");
    const cJSON *pList = cJSON_GetObjectItem(pJsGroup, "ChannelRuleList");
    if (pList != nullptr && static_cast<uint32_t>(cJSON_GetArraySize(pList)) != udwRuleNum) {
        KLOG_ERR("ChannelRuleNum and ChannelRuleList size not match");
        return kCountsDisagree;
    }
    // Without a list no rule came: the count claims none, so a device's
    // count alone never sizes the caller's array.
    const uint32_t udwCount = pList != nullptr ? udwRuleNum : 0;
    if (stInfo.udwChannelRuleNum < udwCount || stInfo.pstChannelRuleInfoList == nullptr) {
        KLOG_ERR("pstcrowdDensityGroupInfo->pstChannelRuleInfoList, need more memory");
        stInfo.udwChannelRuleNum = udwCount;
        return kNeedMoreMemory;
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
    const cJSON *pRules = cJSON_GetObjectItem(pJsGroup, "CrowdDensityRuleInfo");
    if (pRules != nullptr) {
        readAlarmRule(pRules, "MinorAlarmRuleInfo", stInfo.stMinorAlarmRuleInfo);
        readAlarmRule(pRules, "MajorAlarmRuleInfo", stInfo.stMajorAlarmRuleInfo);
        readAlarmRule(pRules, "CriticalAlarmRuleInfo", stInfo.stCriticalAlarmRuleInfo);
    }
    return 0;
}

uint32_t CSmartOVRA::assembleCrowdDensityGroupInfo(const CrowdDensityGroupInfo &stInfo, std::string &strBody)
{
    if (stInfo.udwChannelRuleNum != 0 && stInfo.pstChannelRuleInfoList == nullptr) {
        KLOG_ERR("Invalid param, pstChannelRuleInfoList : %p", static_cast<void *>(stInfo.pstChannelRuleInfoList));
        return kBadParam;
    }
    for (uint32_t i = 0; i < stInfo.udwChannelRuleNum; ++i) {
        if (stInfo.pstChannelRuleInfoList[i].udwRuleNum > KORVAL_MAX_CROWD_RULE_NUM) {
            KLOG_ERR("Invalid param, RuleNum : %u", stInfo.pstChannelRuleInfoList[i].udwRuleNum);
            return kBadParam;
        }
    }
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr) {
        char szName[sizeof(stInfo.szGroupName) + 1] = {};
        std::memcpy(szName, stInfo.szGroupName, sizeof(stInfo.szGroupName));
        cJSON_AddNumberToObject(pBody, "GroupID", stInfo.udwGroupID);
        cJSON_AddStringToObject(pBody, "GroupName", szName);
        cJSON_AddNumberToObject(pBody, "StatisticalType", stInfo.udwStatisticalType);
        cJSON_AddNumberToObject(pBody, "ChannelRuleNum", stInfo.udwChannelRuleNum);
        cJSON_AddNumberToObject(pBody, "ReportInterval", stInfo.udwReportInterval);
        cJSON *pList = cJSON_AddArrayToObject(pBody, "ChannelRuleList");
        for (uint32_t i = 0; pList != nullptr && i < stInfo.udwChannelRuleNum; ++i) {
            const ChannelRuleInfo &stRule = stInfo.pstChannelRuleInfoList[i];
            cJSON *pRule = cJSON_CreateObject();
            cJSON_AddItemToArray(pList, pRule);
            cJSON_AddNumberToObject(pRule, "ChannelID", stRule.udwChannelID);
            cJSON_AddNumberToObject(pRule, "RuleNum", stRule.udwRuleNum);
            cJSON *pIDs = cJSON_AddArrayToObject(pRule, "RuleList");
            for (uint32_t j = 0; pIDs != nullptr && j < stRule.udwRuleNum; ++j) {
                cJSON_AddItemToArray(pIDs, cJSON_CreateNumber(stRule.audwRuleList[j]));
            }
        }
        cJSON *pRules = cJSON_AddObjectToObject(pBody, "CrowdDensityRuleInfo");
        addAlarmRule(pRules, "MinorAlarmRuleInfo", stInfo.stMinorAlarmRuleInfo);
        addAlarmRule(pRules, "MajorAlarmRuleInfo", stInfo.stMajorAlarmRuleInfo);
        addAlarmRule(pRules, "CriticalAlarmRuleInfo", stInfo.stCriticalAlarmRuleInfo);
    }
    return ovraTakeBody(pBody, true, strBody, OVRA_HERE);
}

uint32_t CSmartOVRA::findCrowdDensityGroupList(CCrowdDensityGroupQryList *pList)
{
    if (pList == nullptr) {
        return kBadParam;
    }
    OvraPath<512> path("%s", kGroups);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        const uint32_t udwNum = numberOf(pData, "Num");
        if (udwNum == 0) {
            KLOG_ERR("Get Num is zero");
            return kNoGroups;
        }
        const cJSON *pGroups = cJSON_GetObjectItem(pData, "GroupList");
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
            if (udwRet == kNeedMoreMemory) {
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
            pList->push(*pGroup);  // the queued record owns the array now
        }
        return 0u;
    });
}

uint32_t CSmartOVRA::getCrowdDensityGroupInfo(uint32_t udwGroupID, CrowdDensityGroupInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return kBadParam;
    }
    OvraPath<512> path("%s/%u", kGroups, udwGroupID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(),
                       [&](const cJSON *pData) { return parseCrowdDensityGroupInfo(pData, *pstInfo); });
}

uint32_t CSmartOVRA::addCrowdDensityGroupInfo(const CrowdDensityGroupInfo *pstInfo, uint32_t *pudwGroupID)
{
    if (pstInfo == nullptr || pudwGroupID == nullptr) {
        return kBadParam;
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
        return kBadParam;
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
        return kBadParam;
    }
    if (pstList == nullptr) {
        return kBadParam;
    }
    OvraPath<512> path("%s", pszPath);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        uint32_t udwN = 0;
        if (numberOf(pData, "Num") == 0) {
            KLOG_ERR("Get Num is 0");
            return kNoGroups;
        }
        const cJSON *pGroups = ruleArray(pData, "Num", "GroupList", udwN);
        if (pGroups == nullptr) {
            return 0u;
        }
        if (pstList->udwGroupNum < udwN || pstList->pstGroupLinkageList == nullptr) {
            KLOG_ERR("need more memory, udwGroupNum: %d, real Num: %d", static_cast<int32_t>(pstList->udwGroupNum),
                     static_cast<int32_t>(udwN));
            pstList->udwGroupNum = udwN;
            return kNeedMoreMemory;
        }
        pstList->udwGroupNum = udwN;
        uint32_t i = 0;
        for (const cJSON *pItem = pGroups->child; pItem != nullptr && i < udwN; pItem = pItem->next, ++i) {
            CrowdDensityGroupLinkage &stGroup = pstList->pstGroupLinkageList[i];
            (void)CJsonFunc::GetUIntByKey(pItem, "GroupID", stGroup.udwGroupID);
            const cJSON *pLinkage = cJSON_GetObjectItem(pItem, "LinkageActionList");
            if (pLinkage == nullptr) {
                continue;
            }
            MonitorLinkageActionList &stActions = stGroup.stLinkageActionList;
            stActions.udwNum = std::min<uint32_t>(numberOf(pLinkage, "Num"), KORVAL_MAX_STRATEGY_ACTION_NUM);
            const cJSON *pActions = cJSON_GetObjectItem(pLinkage, "Actions");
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
