// The intelligent-analysis area.
// Operations not declared here answer 203 through the stubs of
// COvraAreaSmart (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

class CFaceRecordDetailList;
class CFaceDBImportQryList;
class CAbnChgRuleInfoQryList;
class CPassRecordList;
class CTmpVehChgRecordList;
class CVehicleRecordInfoList;
class CNonMotorVehicleRecordList;
class CPersonPassRecordList;
class CFaceAndVehicleMonitorList;
class CLinkageAction;
class CMonitorResultList;
class CMemberMonitorStatusList;
class CPersonLibCustomAttrList;
class CStructDataInfoList;
class CVehicleLibMemberQryList;
class CPersonAndVehicleLibQryList;
class CVehicleSyncInfo;
class CMemberStatusInfo;
class CTrafficStatisticQryList;
class CCrowdDensityGroupQryList;
class CPicDataQryList;
class CObjectSearchDataQryList;
class CSearchResultList;

class CSmartOVRA : public COvraAreaSmart {
public:
    // The structured data of one object (both numbers sent signed): one
    // record queued, none when the reply has no "StructureDataInfo".
    uint32_t getStructInfo(uint32_t udwObjectType, uint32_t udwObjectID, CStructDataInfoList *pList);
    // POST "/OVRA/V1.0/Channels/%d/Smart/Subscription" for the record's
    // channel, naming the Ovra alarm server as where to post; the reply's
    // "ID", "CurrrntTime" and "EndTime" go into the record (a missing one
    // leaves its field).
    uint32_t subscribeSmart(const SubscribeInfo &stSubscribeInfo, SmartInfo &stSmartInfo);
    // DELETE and PUT {"Duration": 600} on ".../Smart/Subscription/%u".
    uint32_t unSubscribeSmart(const SmartInfo &stSmartInfo);
    uint32_t reNewSubscribeSmart(const SmartInfo &stSmartInfo);
    // What the long connection's smart subscription shares with these: the
    // subscription body (the local address and the Ovra alarm server's
    // port), the reply's fields and the renewal body.
    static uint32_t buildSubscribeBody(const std::string &strLocalIP, const SubscribeInfo &stSubscribeInfo,
                                       std::string &strBody);
    static uint32_t readSubscribeReply(const cJSON *pData, SmartInfo &stSmartInfo);
    static uint32_t buildRenewBody(std::string &strBody);
    // The channel's entering and leaving counts, at most 60 each, in the
    // device's order.
    uint32_t getTrafficStatistic(uint32_t udwChn, const StatisticCond &stCond, std::vector<uint32_t> &vecEnter,
                                 std::vector<uint32_t> &vecExit);
    // "/OVRA/V1.0/Storage/Containers/DiskMode" {"DiskMode"}: a reply without
    // the key leaves *pudwDiskMode as it was and still answers 0.
    uint32_t getDiskMode(uint32_t *pudwDiskMode);
    uint32_t setDiskMode(uint32_t udwDiskMode);

    // ---- smart capabilities of a channel, one or a list (mode 0 every
    // channel the device reports, 2 the channel's own; others 203)
    uint32_t getSmartCapInfo(uint32_t udwChn, SmartCapInfo *pstCap);
    uint32_t getSmartCapList(uint32_t udwChn, uint32_t udwMode, SmartCapList *pstList);
    // The capability object into the record; keys it lacks leave fields.
    static void parseSmartCap(const cJSON *pJsCap, SmartCapInfo &stCap);

    // ---- passenger-flow searches, counter reset, position and compass
    uint32_t startMultiTrafficStatistic(const MultiTrafficStatisticCond *pstCond, uint32_t *pudwSearchID);
    uint32_t getTrafficStatisticProgress(uint32_t udwSearchID, uint32_t *pudwPercent);
    uint32_t stopTrafficStatistic(uint32_t udwSearchID);
    // Every result of the search appended: 11 for none, 102 or 204 for a
    // broken result (those before it stay).
    uint32_t getTrafficStatisticInfoList(uint32_t udwSearchID, CTrafficStatisticQryList *pList);
    static uint32_t parseTrafficStatisticInfo(const cJSON *pJsInfo, TrafficStatisticInfo &stInfo);
    uint32_t resetPassengerFlow(uint32_t udwChn);
    uint32_t getGeolocationInfo(uint32_t udwChn, GeolocationInfo *pstInfo);
    uint32_t getCompassInfo(uint32_t udwChn, float *pfAngle);

    // ---- attribute collection, people-counting rules and the line reset;
    // the rule reads answer 130 with the needed counts written back
    uint32_t getAttrCollectInfo(uint32_t udwChn, AttrCollectInfo *pstInfo);
    uint32_t setAttrCollectInfo(uint32_t udwChn, const AttrCollectInfo *pstInfo);
    uint32_t getAreaPeopleCountRuleInfo(uint32_t udwChn, AreaPeopleCountRuleInfo *pstRule);
    uint32_t setAreaPeopleCountRuleInfo(uint32_t udwChn, const AreaPeopleCountRuleInfo *pstRule);
    uint32_t getLinePeopleCountRuleInfo(uint32_t udwChn, LinePeopleCountRuleInfo *pstRule);
    uint32_t setLinePeopleCountRuleInfo(uint32_t udwChn, const LinePeopleCountRuleInfo *pstRule);
    uint32_t getLinePeopleCountResetInfo(uint32_t udwChn, LinePeopleCountResetInfo *pstInfo);
    uint32_t setLinePeopleCountResetInfo(uint32_t udwChn, const LinePeopleCountResetInfo *pstInfo);
    uint32_t resetLinesPeopleCounting(uint32_t udwChn);

    // ---- parking lots, entrances and lanes; box-dome linkage, working
    // status and attribute monitor. Lists are cut to their records.
    uint32_t getParkInfoList(ParkInfoList *pstList);
    uint32_t getParkEntranceInfoList(uint32_t udwParkingLotID, ParkEntranceInfoList *pstList);
    uint32_t getParkLaneInfoList(const ParkLaneCond *pstCond, VehicleLaneList *pstList);
    uint32_t getEntrLaneInfo(ParkEntrLaneInfo *pstInfo);
    uint32_t getRmnSpace(uint32_t udwParkingLotID, SpaceInfo *pstInfo);
    uint32_t manualLink(uint32_t udwChn, const ManualLinkInfo *pstInfo);
    uint32_t getSmartWorkingStatus(uint32_t udwChn, SmartWorkingStatus *pstStatus);
    uint32_t setSmartWorkingStatus(uint32_t udwChn, const SmartWorkingStatus *pstStatus);
    uint32_t getSmartAttrMonitor(uint32_t udwChn, SmartAttrMonitorCfg *pstCfg);
    uint32_t setSmartAttrMonitor(uint32_t udwChn, const SmartAttrMonitorCfg *pstCfg);
    uint32_t getBoxDomeLinkageInfo(BoxDomeLinkageInfo *pstInfo);

    // ---- parking pass records, plate checks, barriers and charging.
    // Pictures are decoded only below 1,400,000 Base64 characters.
    uint32_t findAbnChgRuleList(const AbnChgRuleQueryCond *pstCond, ChgRuleInfo *pstInfo,
                                CAbnChgRuleInfoQryList *pList);
    uint32_t setEntrExitRecordInfo(uint32_t udwRecordID, const char *pszPlateNo, uint32_t udwType,
                                   MatchInfo *pstMatchInfo);
    uint32_t findPassRecordList(const SmartQueryCond *pstCond, ListQueryResult *pstResult, CPassRecordList *pList);
    // The caller's picture buffer must be given: a block of ours in the
    // caller's record would have no owner.
    uint32_t getVehSnapImage(uint32_t udwRecordID, OvraFileInfo *pstImage);
    uint32_t findTmpVehChgRecordList(const SmartQueryCond *pstCond, ChgAmount *pstAmount, ListQueryResult *pstResult,
                                     CTmpVehChgRecordList *pList);
    uint32_t getShiftInfo(ShiftInfo *pstInfo);
    uint32_t setShift();
    uint32_t manCmpEntrExitData(const SnapRecordID *pstIDs, MatchInfo *pstMatchInfo);
    uint32_t issueGateInfo(uint32_t udwLaneID, uint32_t udwCommand);
    uint32_t calculateAmount(uint32_t udwVehicleType, int64_t sdwParkingTime, uint32_t *pudwAmount);
    uint32_t modifyChgInfo(uint32_t udwRecordID, const ChgInfo *pstInfo);
    uint32_t issuePayOrder(const PayOrder *pstOrder, PayOrderCost *pstCost);
    uint32_t getAbnPayAmount(const AbnPayInfo *pstInfo, uint32_t *pudwAmount);
    uint32_t getFaceDBImportMemberInfo(uint32_t udwTimeOut, CFaceDBImportQryList *pList, FaceImportInfo *pstInfo);

    // ---- crowd-density groups: 202 when a group's counts disagree, 130
    // (the count needed written back) for a missing or short rule array
    uint32_t findCrowdDensityGroupList(CCrowdDensityGroupQryList *pList);
    uint32_t getCrowdDensityGroupInfo(uint32_t udwGroupID, CrowdDensityGroupInfo *pstInfo);
    uint32_t addCrowdDensityGroupInfo(const CrowdDensityGroupInfo *pstInfo, uint32_t *pudwGroupID);
    uint32_t modifyCrowdDensityGroupInfo(const CrowdDensityGroupInfo *pstInfo);
    uint32_t deleteCrowdDensityGroupInfo(uint32_t udwGroupID);
    // udwCommand 538, 541 or 544 (minor, major, critical); others 102.
    uint32_t getCrowdDensityGroupsLinkageActionList(uint32_t udwCommand, CrowdDensityGroupsLinkageActionList *pstList);
    static uint32_t parseCrowdDensityGroupInfo(const cJSON *pJsGroup, CrowdDensityGroupInfo &stInfo);
    // 102 (nothing built) for a rule count over 64 or rules without an array.
    static uint32_t assembleCrowdDensityGroupInfo(const CrowdDensityGroupInfo &stInfo, std::string &strBody);

    // Pass records: one page appended to the list, the pictures inline
    // decoded into blocks the queued records own.
    uint32_t getFaceRecordLogList(CFaceRecordDetailList *pList, const SmartQueryCond *pstCond,
                                  ListQueryResult *pstResult);
    uint32_t getFaceRecordLogList_V30(CFaceRecordDetailList *pList, const SmartCursorCond *pstCond);
    uint32_t getVehicleRecordList(CVehicleRecordInfoList *pList, const SmartQueryCond *pstCond,
                                  ListQueryResult *pstResult);
    uint32_t getVehicleRecordList_V30(CVehicleRecordInfoList *pList, const SmartCursorCond *pstCond);
    uint32_t findNonVehRecordList(SmartQueryCond *pstCond, ListQueryResult *pstResult,
                                  CNonMotorVehicleRecordList *pList);
    uint32_t findPersonRecordList(SmartQueryCond *pstCond, ListQueryResult *pstResult, CPersonPassRecordList *pList);
    // A record's picture fetched by ID into the caller's buffer.
    uint32_t getFaceRecordImage(uint32_t udwRecordID, uint32_t udwType, OvraFileInfo *pstFileInfo);
    uint32_t getVehicleRecordImage(uint32_t udwRecordID, OvraFileInfo *pstFileInfo);
    uint32_t getImageFileInfo(const char *pszPath, uint32_t udwLimit, OvraFileInfo *pstFileInfo);
    // ---- linkage actions, strategies and week plans of monitoring bodies
    // and replies (no request of their own). 102 for a null argument; a bad
    // element is skipped. Reading cuts every list to its record's capacity;
    // an output switch's channel reads as 1 on camera sessions (device types
    // 1 to 3).
    uint32_t parseLinkageActionList(const cJSON *pJsActions, ActionInfo *pstActionInfo);
    // "Num" and "Actions" of at most 9 actions; 15 and 18 or more are left
    // out, as are preset lists over 512 and output-switch lists over 64.
    static uint32_t createLinkageActionList(const MonitorLinkageActionList *pstLinkageActionList,
                                            cJSON *pJsLinkageActionList);
    // *pudwNum: the capacity of the array on entry, the strategies taken.
    uint32_t parseLinkageStrategy(const cJSON *pJsMonitorInfo, uint32_t *pudwNum,
                                  LinkageStrategy *pstLinkageStrategyList);
    // One object per strategy appended; *pudwNum becomes the number appended.
    static uint32_t createLinkageStrategy(const LinkageStrategy *pstLinkageStrategyList, uint32_t *pudwNum,
                                          cJSON *pJsArray);
    static uint32_t parseWeekPlan(const cJSON *pJsWeekPlan, MonitorWeekPlan *pstWeekPlan);
    static uint32_t createWeekPlan(const MonitorWeekPlan *pstWeekPlan, cJSON *pJsWeekPlan);
    // A rule object into the record; 130 (the needed count in
    // udwChannelNum) when the caller's channel array is too small.
    static uint32_t parsePersonMonitorRuleInfo(const cJSON *pJsRule, MonitorRuleInfo *pstRule);

    // ---- person monitoring tasks: "/OVRA/V1.0/Smart/Face/Recognition/Monitor"
    uint32_t getPersonMonitorList(uint32_t udwMonitorID, const MonitorQueryInfo *pstQuery,
                                  CFaceAndVehicleMonitorList *pList);
    uint32_t addPersonMonitorInfo(const PersonMonitorInfo *pstInfo, MonitorResultInfo *pstResult);
    uint32_t deletePersonMonitorInfo(BatchResultList *pstList);
    uint32_t deletePersonMonitorInfo(uint32_t udwMonitorID);
    uint32_t getPersonMonitorRuleInfo(PersonMonitorInfo *pstInfo);
    uint32_t setPersonMonitorRuleInfo(const PersonMonitorInfo *pstInfo);
    // A task's rule, linkage actions and plan on their own.
    uint32_t getFaceMonitorRule(uint32_t udwMonitorID, MonitorRuleInfo *pstRule);
    uint32_t setFaceMonitorRule(uint32_t udwMonitorID, const MonitorRuleInfo *pstRule);
    uint32_t getLinkActList(uint32_t udwMonitorID, uint32_t *pudwNum, CLinkageAction *pList);
    uint32_t setFaceMonitorLinkAct(uint32_t udwMonitorID, uint32_t udwNum, const LinkAction *pstList);
    uint32_t getFaceMonitorPlan(uint32_t udwMonitorID, MonitorPlan *pstPlan);

    // ---- capacity, progress, distribution results and member states
    uint32_t getMonitorCapacity(const MonitorCapacityInfo *pstInfo, MonitorCapacityList *pstList);
    uint32_t getFaceMonitorProgress(uint32_t udwMonitorID, uint32_t *pudwPercent);
    uint32_t getVehicleMonitorProgress(uint32_t udwMonitorID, uint32_t *pudwPercent);
    uint32_t getMonitorResultList(uint32_t udwMonitorID, const FindLimit *pstLimit, ListQueryResult *pstResult,
                                  CMonitorResultList *pList);
    uint32_t getMonitorStatusList(uint32_t udwMonitorID, const FindLimit *pstLimit, CMemberMonitorStatusList *pList,
                                  ListQueryResult *pstResult);
    uint32_t resetMonitorBatchIssue(uint32_t udwMonitorID);

    // ---- vehicle monitoring tasks:
    // "/OVRA/V1.0/Smart/VehiclePlate/Recognition/Monitor"
    uint32_t getVehicleMonitorList(CFaceAndVehicleMonitorList *pList);
    uint32_t addVehicleMonitorInfo(VehicleMonitorInfo *pstInfo);
    uint32_t deleteVehicleMonitorInfo(BatchResultList *pstList);
    uint32_t getVehicleMonitorRuleInfo(uint32_t udwMonitorID, MonitorRuleInfo *pstRule);
    uint32_t setVehicleMonitorRuleInfo(uint32_t udwMonitorID, const MonitorRuleInfo *pstRule);
    // A vehicle task's rule object into the record; bTypeToo: also its
    // "MonitorRuleType" (the task list carries it, the rule read does not).
    static uint32_t parseVehicleMonitorRuleInfo(const cJSON *pJsRule, MonitorRuleInfo *pstRule, bool bTypeToo);

    // ---- vehicles: "/OVRA/V1.0/VehicleLibraries/%u/Vehicle"
    // Batches: 102 for no vehicle (adding) or a picture of 2 MiB or more,
    // 111 for a batch over 4 MiB (nothing sent); results at most the result
    // list's capacity.
    uint32_t getVehicleMemberDetailList(uint32_t udwLibID, CVehicleLibMemberQryList *pList,
                                        const QueryCondList *pstCond, ListQueryResult *pstResult);
    uint32_t addVehicleMemberList(uint32_t udwLibID, const VehicleMemberList *pstList, BatchResultList *pstResult);
    uint32_t modifyVehicleMemberInfo(uint32_t udwLibID, const VehicleMemberList *pstList, BatchResultList *pstResult);
    uint32_t deleteVehicleMemberList(uint32_t udwLibID, const VehicleMemberList *pstList, BatchResultList *pstResult);
    uint32_t deleteVehicleInfo(uint32_t udwLibID, uint32_t udwVehicleID);
    // Into the caller's picture buffer and owner block; 130 with the size
    // when the picture does not fit.
    uint32_t getVehicleMemberInfo(uint32_t udwVehicleID, VehicleMemberInfo *pstInfo);
    // A vehicle object into a record whose picture bytes become a tracked
    // block (none for a picture at or over the picture memory); the owner is
    // read when the record has an owner block. 0; 204 for a null argument;
    // 105 when the picture block cannot be had.
    static uint32_t parseVehicleMemberInfo(const cJSON *pJsMemberInfo, VehicleMemberInfo *pstMemberInfo);

    // ---- vehicle libraries: "/OVRA/V1.0/VehicleLibraries"
    uint32_t getVehicleLibList(CPersonAndVehicleLibQryList *pList);
    uint32_t addVehicleLibInfo(VehicleLibInfo *pstInfo);
    uint32_t modifyVehicleLibInfo(const VehicleLibList *pstList);
    uint32_t deleteVehicleLibInfo(uint32_t udwLibID, const DelLibFlag *pstFlag);
    uint32_t addVehicleLibMember(uint32_t udwLibID, const MemberIDList *pstIDList, BatchResultList *pstResult);
    uint32_t deleteVehicleLibMember(uint32_t udwLibID, const MemberIDList *pstIDList, BatchResultList *pstResult);
    // Synchronisation of a library to managed devices: empty lists are valid.
    uint32_t syncVehicleLibToDevice(uint32_t udwLibID, const DeviceIDList *pstList);
    uint32_t getVehicleLibSyncList(uint32_t udwLibID, CVehicleSyncInfo *pList);
    uint32_t getSyncDetaiList(const SyncQueryInfo *pstQuery, ListQueryResult *pstResult, CMemberStatusInfo *pList);
    uint32_t getVehicleLibSyncProgress(uint32_t udwLibID, uint32_t *pudwPercent);

    // ---- face members, the libraries' custom attributes and statistics
    // POST "/OVRA/V1.0/Smart/Face/Member": 102 for no member or a picture
    // over 0x80000 bytes, 111 for a body over 4 MiB (nothing sent).
    uint32_t addFaceMemberList(const FaceMemberList *pstList, BatchResultList *pstResult);
    uint32_t getPersonLibCustomAttrList(CPersonLibCustomAttrList *pList);
    uint32_t setPersonLibCustomAttrInfo(const PersonLibAttrInfo *pstInfo);
    uint32_t getPersonLibStatisticsInfo(uint32_t udwLibID, PersonLibStatisticsInfo *pstInfo);

    // ---- searches the device runs over its stored pictures: start (the
    // search ID), progress, one result page into the list, stop. A picture
    // page decodes through two 1 MiB work buffers; a picture announced
    // larger is queued without data.
    uint32_t startGetCrossLinePic(const PicSearchStartInfo *pstStartInfo, uint32_t *pudwSearchID);
    uint32_t getCrossLinePicProg(uint32_t udwSearchID, uint32_t *pudwPercent);
    uint32_t findCrossLinePicList(const PicQueryCond *pstCond, PicQueryResult *pstResult, CPicDataQryList *pList);
    uint32_t stopGetCrossLinePic(uint32_t udwSearchID);
    uint32_t startGetInstrusionDetecPic(const PicSearchStartInfo *pstStartInfo, uint32_t *pudwSearchID);
    uint32_t getInstrusionDetecPicProg(uint32_t udwSearchID, uint32_t *pudwPercent);
    uint32_t findInstrusionDetecPicList(const PicQueryCond *pstCond, PicQueryResult *pstResult,
                                        CPicDataQryList *pList);
    uint32_t stopGetInstrusionDetecPic(uint32_t udwSearchID);
    // QryType 8 conditions go out as alarm-type names; an empty list is 101
    // and nothing is sent.
    uint32_t startObjectSearch(const ObjectSearchStartInfo *pstStartInfo, uint32_t *pudwSearchID);
    uint32_t getObjectSearchProg(uint32_t udwSearchID, uint32_t *pudwPercent);
    uint32_t findObjectSearchList(const PicQueryCond *pstCond, PicQueryResult *pstResult,
                                  CObjectSearchDataQryList *pList);
    uint32_t stopObjectSearch(uint32_t udwSearchID);

    // ---- search by image: "/OVRA/V1.0/Smart/SearchByImage", the device
    // parameter left out for KORVAL_SEARCH_OWN_DEVICE.
    uint32_t createSearchByImageTask(uint32_t udwDevID, uint32_t *pudwTaskID);
    uint32_t getSearchByImageTaskList(uint32_t udwDevID, SearchTaskList *pstList);
    uint32_t getSearchByImageTask(uint32_t udwTaskID, uint32_t udwDevID, SearchTask *pstTask);
    uint32_t delSearchByImageTask(uint32_t udwTaskID, uint32_t udwDevID);
    uint32_t controlSearchByImageTask(const ControlSearchTask *pstControl);
    // 211 for a target over 307,200 bytes, nothing sent.
    uint32_t addSearchParam(uint32_t udwTaskID, uint32_t udwDevID, const SearchParam *pstParam);
    uint32_t getSearchProgress(uint32_t udwTaskID, uint32_t udwDevID, SearchProgress *pstProgress);
    // Face pass records queued first, then library persons.
    uint32_t findSearchResultList(const SearchResultQueryCond *pstCond, ListQueryResult *pstResult,
                                  CSearchResultList *pList);
};

}  // namespace ns_Velkit
