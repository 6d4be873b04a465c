// A parking controller's lots, entrances and lanes; the domes linked to a
// box camera, the manual link, a channel's smart working status and its
// attribute monitor.
#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/smart_OVRA.h"
#include "src/ovra/system/unfiled_lists.h"

namespace ns_Velkit {

namespace {

// ---- lanes: every list is cut to its record and to the count the device sends

constexpr OvraField kSection[] = {
    OVRA_TEXT(LaneTimeSection, szBegin, "Begin"),
    OVRA_TEXT(LaneTimeSection, szEnd, "End"),
};
// A table can only name one already defined, so these run from the innermost record outwards:
// section, rule, lane, list of lanes.
constexpr OvraField kLetThrough[] = {
    OVRA_U32(LetThroughRule, udwType, "Type"),
    OVRA_ARRAY(LetThroughRule, udwNum, astTimeSectionList, "Num", "TimeSectionList", kSection)
        .count(OvraCount::ClampToKey),
};
// Both let-through members share kLetThrough, so a key changed there changes for temporary and
// regular vehicles alike. The "Num" here counts this lane's own time sections; the nested rules
// and the enclosing list each have a "Num" of their own at their own level.
constexpr OvraField kLane[] = {
    OVRA_U32(VehicleLaneInfo, udwVehicleLaneID, "VehicleLaneID"),
    OVRA_TEXT(VehicleLaneInfo, szName, "Name"),
    OVRA_U32(VehicleLaneInfo, udwType, "Type"),
    OVRA_ARRAY(VehicleLaneInfo, udwNum, astEnableTimeSectionList, "Num", "EnableTimeSectionList", kSection)
        .count(OvraCount::ClampToKey),
    OVRA_SUBOBJ(VehicleLaneInfo, stTempVehicleLetThrough, "TempVehicleLetThrough", kLetThrough),
    OVRA_SUBOBJ(VehicleLaneInfo, stRegularVehicleLetThrough, "RegularVehicleLetThrough", kLetThrough),
    OVRA_VALUES(VehicleLaneInfo, udwDevNum, audwDevIDList, "DevNum", "DevIDList", OvraType::U32)
        .count(OvraCount::ClampToKey),
};
// The error code given to required() is also a signal: getParkLaneInfoList looks for exactly
// KORVAL_E_NULL_OBJECT to reset the count, so change the two together.
constexpr OvraField kLaneList[] = {
    OVRA_ARRAY(VehicleLaneList, udwNum, astVehicleLaneInfoList, "Num", "VehicleLaneInfoList", kLane)
        .count(OvraCount::ClampToKey)
        .required(KORVAL_E_NULL_OBJECT, "Vehicle Lane Info List pointer is NULL"),
};
// The same lanes as kLaneList but not required, so a reply without them is no error. The rows name
// ParkEntrLaneInfo because VehicleLaneList is a level of the JSON, not a member of the record.
constexpr OvraField kEntrLaneList[] = {
    OVRA_ARRAY(ParkEntrLaneInfo, udwNum, astVehicleLaneInfoList, "Num", "VehicleLaneInfoList", kLane)
        .count(OvraCount::ClampToKey),
};
// Two "Num" keys lead to the one udwNum: the row here at the top level, and the list's own inside
// VehicleLaneList. That is why getEntrLaneInfo checks the count again after the read.
constexpr OvraField kEntrLane[] = {
    OVRA_U32(ParkEntrLaneInfo, udwParkingLotID, "ParkingLotID"),
    OVRA_U32(ParkEntrLaneInfo, udwEntranceID, "EntranceID"),
    OVRA_U32(ParkEntrLaneInfo, udwNum, "Num"),
    OVRA_OBJ(ParkEntrLaneInfo, "VehicleLaneList", kEntrLaneList),
};

// The same four keys as in kLot, but for another record, so a renamed key has to be changed in
// both tables.
constexpr OvraField kSpace[] = {
    OVRA_U32(SpaceInfo, udwTotalParkingSpaceNum, "TotalParkingSpaceNum"),
    OVRA_U32(SpaceInfo, udwRemainingParkingSpaceNum, "RemainingParkingSpaceNum"),
    OVRA_U32(SpaceInfo, udwReservedParkingSpaceNum, "ReservedParkingSpaceNum"),
    OVRA_U32(SpaceInfo, udwRemainingReservedParkingSpaceNum, "RemainingReservedParkingSpaceNum"),
};

constexpr OvraField kLot[] = {
    OVRA_U32(ParkInfo, udwParkingLotID, "ParkingLotID"),
    OVRA_TEXT(ParkInfo, szName, "Name"),
    OVRA_U32(ParkInfo, udwTotalParkingSpaceNum, "TotalParkingSpaceNum"),
    OVRA_U32(ParkInfo, udwRemainingParkingSpaceNum, "RemainingParkingSpaceNum"),
    OVRA_U32(ParkInfo, udwReservedParkingSpaceNum, "ReservedParkingSpaceNum"),
    OVRA_U32(ParkInfo, udwRemainingReservedParkingSpaceNum, "RemainingReservedParkingSpaceNum"),
    OVRA_U32(ParkInfo, udwMainParkingLotID, "MainParkingLotID"),
};
constexpr OvraField kLots[] = {
    OVRA_ARRAY(ParkInfoList, udwNum, astParkInfoList, "Num", "ParkingLotInfoList", kLot).count(OvraCount::ClampToKey),
};

constexpr OvraField kEntrance[] = {
    OVRA_U32(ParkEntranceInfo, udwParkingLotEntranceID, "ParkingLotEntranceID"),
    OVRA_TEXT(ParkEntranceInfo, szName, "Name"),
    OVRA_U32(ParkEntranceInfo, udwVehicleLaneNum, "VehicleLaneNum"),
};
constexpr OvraField kEntrances[] = {
    OVRA_ARRAY(ParkEntranceInfoList, udwNum, astParkEntranceInfoList, "Num", "ParkingLotEntranceInfoList", kEntrance)
        .count(OvraCount::ClampToKey),
};

// A lot or entrance list: the log texts say which part the reply lacked.
template <size_t N, typename List>
uint32_t readList(const cJSON *pData, const OvraField (&fields)[N], List &stList, const char *pszNoArray,
                  const char *pszEmpty)
{
    // The list is filled first and the checks below only choose a warning. A missing or empty
    // array therefore returns 0, and the caller has to look at udwNum to tell an empty result.
    uint32_t udwRet = ovraReadFields(pData, fields, static_cast<uint32_t>(N), &stList);
    // The key of the first row is looked up as the array, so a table passed here must begin with
    // its list row.
    if (udwRet == 0 && !cJSON_IsArray(jsonMember(pData, fields[0].pszKey))) {
        KLOG_WAR("%s", pszNoArray);
    } else if (udwRet == 0 && stList.udwNum == 0) {
        KLOG_WAR("%s", pszEmpty);
    }
    return udwRet;
}

// ---- box-dome linkage, working status, attribute monitor

constexpr OvraField kPoint[] = {
    OVRA_I32(LinkPoint, dwX, "X"),
    OVRA_I32(LinkPoint, dwY, "Y"),
};
constexpr OvraField kRectangle[] = {
    OVRA_SUBOBJ(LinkRectangle, stTopLeft, "TopLeft", kPoint),
    OVRA_SUBOBJ(LinkRectangle, stBotRight, "BotRight", kPoint),
};
// The point and the rectangle both have rows with no condition on udwType, so the table itself
// does not choose between them.
constexpr OvraField kManualLink[] = {
    OVRA_U32(ManualLinkInfo, udwType, "Type"),
    OVRA_SUBOBJ(ManualLinkInfo, stPoint, "Point", kPoint),
    OVRA_SUBOBJ(ManualLinkInfo, stRectangle, "Rectangle", kRectangle),
};

// One table serves both directions: the generated getter reads with it and setSmartWorkingStatus
// sends with it, so a change of key or count affects both.
constexpr OvraField kWorkingStatus[] = {
    OVRA_VALUES(SmartWorkingStatus, udwEnableNum, audwEnableIDs, "EnableNum", "EnableIDs", OvraType::U32)
        .count(OvraCount::ClampToKey)
        .requiredIfCounted(KORVAL_E_FIND_END, "EnableIDs is NULL"),
    OVRA_VALUES(SmartWorkingStatus, udwDisableNum, audwDisableIDs, "DisableNum", "DisableIDs", OvraType::U32)
        .count(OvraCount::ClampToKey)
        .requiredIfCounted(KORVAL_E_FIND_END, "DisableIDs is NULL, "),
};

constexpr OvraField kMaskCfg[] = {
    OVRA_U32(SmartAttrMaskCfg, udwCondition, "Condition"),
};
constexpr OvraField kTempCfg[] = {
    OVRA_U32(SmartAttrTempCfg, udwCondition, "Condition"),
    OVRA_TEXT(SmartAttrTempCfg, szThreshold, "Threshold"),
    OVRA_TEXT(SmartAttrTempCfg, szRange, "Range"),
};
constexpr OvraField kFaceAttribute[] = {
    OVRA_SUBOBJ(SmartAttrMonitorCfg, stMaskCfg, "MaskCfg", kMaskCfg),
    OVRA_SUBOBJ(SmartAttrMonitorCfg, stTempCfg, "TempCfg", kTempCfg),
};
// FaceAttribute is only a level of the JSON: the rows below it name SmartAttrMonitorCfg itself.
// MaskCfg and TempCfg are real members and so have tables of their own.
constexpr OvraField kAttrMonitor[] = {
    OVRA_OBJ(SmartAttrMonitorCfg, "FaceAttribute", kFaceAttribute)
        .required(KORVAL_E_FIND_END, "FaceAttribute is NULL"),
};

constexpr OvraField kDome[] = {
    OVRA_U32(DomeInfo, udwDomeID, "DomeID"),
    OVRA_TEXT(DomeInfo, szIPAddr, "IPAddr"),
    OVRA_TEXT(DomeInfo, szUserName, "UserName"),
    OVRA_TEXT(DomeInfo, szPIN, "PIN"),
    OVRA_U32(DomeInfo, udwHttpPort, "HttpPort"),
    OVRA_U32(DomeInfo, udwZoomCoefficient, "ZoomCoefficient"),
};
// getBoxDomeLinkageInfo passes the row count of this table as a literal 1, so a row added here is
// not read until that number changes too.
constexpr OvraField kDomes[] = {
    OVRA_ARRAY(BoxDomeLinkageInfo, udwLinkDomeNum, astDomeInfo, "LinkDomeNum", "DomeInfoList", kDome)
        .count(OvraCount::ClampToKey),
};

// Read with a literal row count of 3 in getFaceDBImportMemberInfo; keep the two in step.
constexpr OvraField kImportSummary[] = {
    OVRA_U32(FaceImportInfo, udwMaxMemberNum, "MaxMemberNum"),
    OVRA_U32(FaceImportInfo, udwImportedSum, "ImportedSum"),
    OVRA_U32(FaceImportInfo, udwNum, "Num"),
};
constexpr OvraField kImportEntry[] = {
    OVRA_U32(FaceDBImportMemberInfo, udwID, "ID"),
    OVRA_U32(FaceDBImportMemberInfo, udwImportedNum, "ImportedNum"),
};

// Both counts come from the caller and say how many IDs of the fixed arrays are in use. A count
// equal to KORVAL_SMART_WORKING_ID_NUM, a full array, is accepted; one more is refused before a
// body is built.
bool countsFit(const SmartWorkingStatus &st)
{
    return st.udwEnableNum <= KORVAL_SMART_WORKING_ID_NUM && st.udwDisableNum <= KORVAL_SMART_WORKING_ID_NUM;
}

}  // namespace

uint32_t CSmartOVRA::getParkInfoList(ParkInfoList *pstList)
{
    // Tested before the lambda below dereferences the pointer to pass the list by reference.
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/ParkingLots", std::string(),
                       [&](const cJSON *pData) {
                           return readList(pData, kLots, *pstList, "pJsParkingLotInfoList Pointer is NULL",
                                           "get ParkingLot Info List Num  is 0");
                       });
}

uint32_t CSmartOVRA::getParkEntranceInfoList(uint32_t udwParkingLotID, ParkEntranceInfoList *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // The lot ID becomes part of the path: lot 3 asks for /OVRA/V1.0/ParkingLots/3/Entrances.
    OvraPath<1024> path("/OVRA/V1.0/ParkingLots/%u/Entrances", udwParkingLotID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        return readList(pData, kEntrances, *pstList, "pJsParkingLotEntranceInfoList Pointer is NULL",
                        "ParkingLot Entrance Info List Num is 0");
    });
}

uint32_t CSmartOVRA::getParkLaneInfoList(const ParkLaneCond *pstCond, VehicleLaneList *pstList)
{
    if (pstCond == nullptr || pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Lot 2 and entrance 5 give /OVRA/V1.0/ParkingLots/2/Entrances/5/Lanes.
    OvraPath<1024> path("/OVRA/V1.0/ParkingLots/%u/Entrances/%u/Lanes", pstCond->udwParkingLotID,
                        pstCond->udwEntranceID);
    uint32_t udwRet = OVRA_GET_RECORD(path, kLaneList, *pstList);
    // A reply without the lane list must not leave an old count in the caller's record. After
    // other errors udwNum is not reset here, so it means something only once the return code has
    // been checked.
    if (udwRet == KORVAL_E_NULL_OBJECT) {
        pstList->udwNum = 0;
    }
    return udwRet;
}

uint32_t CSmartOVRA::getEntrLaneInfo(ParkEntrLaneInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // The result is kept rather than returned at once because the limit below applies after a
    // failure as well: whatever count the record then holds, it leaves within the array.
    uint32_t udwRet = OVRA_GET_RECORD("/OVRA/V1.0/ParkingLots/Operators/Lanes", kEntrLane, *pstInfo);
    // The top-level count stands when the lane list is missing, but never
    // claims more lanes than the record holds.
    if (pstInfo->udwNum > KORVAL_PARK_LANE_NUM) {
        pstInfo->udwNum = KORVAL_PARK_LANE_NUM;
    }
    return udwRet;
}

// These macros define whole methods from a path and a table; the uint32_t argument fills the %u, a
// parking lot for the first and a channel for the other two.
OVRA_ROUTE_GET_AT(CSmartOVRA, getRmnSpace, uint32_t, SpaceInfo, "/OVRA/V1.0/ParkingLots/%u/Statistics/ParkingSpaceInfo",
                  kSpace)
OVRA_ROUTE_PUT_AT(CSmartOVRA, manualLink, uint32_t, ManualLinkInfo,
                  "/OVRA/V1.0/Channels/%u/Smart/BoxDomeLinkage/ManualLink", kManualLink, true)
OVRA_ROUTE_GET_AT(CSmartOVRA, getSmartWorkingStatus, uint32_t, SmartWorkingStatus,
                  "/OVRA/V1.0/Channels/%u/Smart/WorkingStatus", kWorkingStatus)

uint32_t CSmartOVRA::setSmartWorkingStatus(uint32_t udwChn, const SmartWorkingStatus *pstStatus)
{
    // The null test has to stay on the left, since countsFit takes a reference to the record.
    if (pstStatus == nullptr || !countsFit(*pstStatus)) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/%u/Smart/WorkingStatus", udwChn);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kWorkingStatus, *pstStatus, true, 0);
}

// Defines the getter and the setter from one path and one table, so the two cannot drift apart in
// their keys.
OVRA_ROUTE_RECORD_AT(CSmartOVRA, getSmartAttrMonitor, setSmartAttrMonitor, uint32_t, SmartAttrMonitorCfg,
                     "/OVRA/V1.0/Channels/%u/Smart/AttributeMonitor", kAttrMonitor, true)

uint32_t CSmartOVRA::getBoxDomeLinkageInfo(BoxDomeLinkageInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const char *pszPath = "/OVRA/V1.0/Smart/BoxDomeLinkage/DomeInfo";
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, pszPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        // Starts at 0 so that a reply without LinkDomeNum is treated like one that announces no
        // domes.
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "LinkDomeNum", udwNum);
        // Both tests come before the read, so on this error the caller's record is left untouched.
        // No linked dome is an error here, not an empty success: a LinkDomeNum of 0 with an empty
        // DomeInfoList returns KORVAL_E_JSON_NODE.
        if (!cJSON_IsArray(jsonMember(pData, "DomeInfoList")) || udwNum == 0) {
            KLOG_ERR("DomeInfoList is NULL, url : %s", pszPath);
            return KORVAL_E_JSON_NODE;
        }
        // The 1 is the number of rows in kDomes.
        return ovraReadFields(pData, kDomes, 1, pstInfo);
    });
}

uint32_t CSmartOVRA::getFaceDBImportMemberInfo(uint32_t udwTimeOut, CFaceDBImportQryList *pList,
                                               FaceImportInfo *pstInfo)
{
    if (pList == nullptr || pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Of the three results only pRoot is deleted, on both ways out. The reply is read through
    // pData, and pCreatedID is there only because the call takes it.
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = ovraGetByHeaderWithTime("/OVRA/V1.0/Smart/Face/Database/Member/ImportInfos", udwTimeOut,
                                              &pCreatedID, &pData, &pRoot);
    if (udwRet != 0) {
        // Deleted on failure too, as the call may have set it; cJSON_Delete accepts null, which is
        // why pRoot starts as null.
        cJSON_Delete(pRoot);
        KLOG_ERR("operation fail, retcode : %d", static_cast<int32_t>(udwRet));
        return udwRet;
    }
    (void)ovraReadFields(pData, kImportSummary, 3, pstInfo);
    const cJSON *pArray = jsonMember(pData, "DatabaseImportList");
    // The summary has been read into pstInfo by now, so the caller gets those totals even when the
    // list is missing and the call returns KORVAL_E_FIND_END.
    if (pstInfo->udwNum == 0 || !cJSON_IsArray(pArray)) {
        KLOG_ERR("FaceDBImportMemberInfolist is NULL");
        udwRet = KORVAL_E_FIND_END;
    } else {
        ovraAppendEntries(pArray, kImportEntry, *pList, pstInfo->udwNum);
    }
    // Has to come after the entries are appended, because pArray points into this tree.
    cJSON_Delete(pRoot);
    return udwRet;
}

}  // namespace ns_Velkit
