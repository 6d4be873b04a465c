// The alarm area: capabilities, motion detection, video loss, tamper and temperature detection, alarm levels, linkage actions, alarm plans.
// Operations not declared here answer 203 through the stubs of
// COvraAreaAlarm (ovra_catalogue.def); declaring one here replaces its stub.
//
// Every method returns 0, 102 for a null record, the code its comment
// names, or the verb's code. Getters leave the record as it was when the
// request fails, and a key the reply lacks leaves its field as it was.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "KorvalSDK.h"
#include "src/core/DevLoginInfo.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

class CAlarmOVRA : public COvraAreaAlarm {
public:
    // ---- capabilities (alarm_OVRA.cpp)
    // GET "/OVRA/V1.0/Channels/%d/Alarm/Capabilities".
    uint32_t getChannelsAlarmCap(int32_t dwChn, KORVAL_CHN_ALARM_CAP_INFO_S *pstCap);
    // Mode 0: every channel of "/OVRA/V1.0/Alarm/Capabilities?ChannelID=%d";
    // mode 2: one channel into the first entry; other modes 203 (see
    // ovra_cap_list.h for 11, 130 and 205).
    uint32_t getAlarmCapList(int32_t dwChn, uint32_t udwMode, AlarmCapInfoList *pstCapList);
    // GET "/OVRA/V1.0/Alarm/Exceptions/Capabilities"; no list gives Num 0.
    uint32_t getExceptionAlarmCap(KORVAL_EXCP_ALARM_CAP_INFO_S *pstCap);
    // GET "/OVRA/V1.0/Device/Alarm/Exceptions/Capabilities": one record
    // appended per device; none when the device lists none.
    uint32_t getZRExcpAlarmCapList(CExcpAlarmCapQryList *pList);
    // Fills what the capability object holds; a group it lacks stays as it was.
    static void parseAlarmCapability(const cJSON *pCap, KORVAL_CHN_ALARM_CAP_INFO_S &stCap);

    // ---- motion detection, under "/OVRA/V1.0/Channels/%d/Alarm/MotionDetection/"
    uint32_t getMotionDedectionAreaType(int32_t dwChn, KORVAL_GET_MOTION_DETECTION_AREA_TYPE *pstType);
    uint32_t setMotionDedectionAreaType(int32_t dwChn, const KORVAL_GET_MOTION_DETECTION_AREA_TYPE *pstType);
    // The grid travels packed a bit per cell, PackBits-compressed and Base64-encoded.
    uint32_t getMotionDedectionAreaGridInfo(int32_t dwChn, KORVAL_GET_MOTION_DETECTION_AREA_GRID_INFO *pstGrid);
    uint32_t setMotionDedectionAreaGridInfo(int32_t dwChn, const KORVAL_GET_MOTION_DETECTION_AREA_GRID_INFO *pstGrid);
    // Reading: 11 for "Num" 0, 204 without "RectangleAreas" or without a
    // corner of an area.
    uint32_t getMotionDedectionAreaRectInfoList(int32_t dwChn,
                                                KORVAL_GET_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST *pstList);
    uint32_t setMotionDedectionAreaRectInfoList(int32_t dwChn,
                                                const KORVAL_GET_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST *pstList);
    uint32_t getMotionIntervalInfo(int32_t dwChn, KORVAL_MOTION_INTERVAL_INFO_S *pstInterval);
    uint32_t setMotionIntervalInfo(int32_t dwChn, const KORVAL_MOTION_INTERVAL_INFO_S *pstInterval);

    // ---- video loss and tamper detection rules
    uint32_t getVideoLossRuleInfo(int32_t dwChn, KORVAL_GET_VIDEO_LOSS_RULE_INFO *pstRule);
    uint32_t setVideoLossRuleInfo(int32_t dwChn, const KORVAL_GET_VIDEO_LOSS_RULE_INFO *pstRule);
    uint32_t getTamperDetectionRuleInfo(int32_t dwChn, KORVAL_GET_TAMPER_DETECTION_RULE_INFO *pstRule);
    uint32_t setTamperDetectionRuleInfo(int32_t dwChn, const KORVAL_GET_TAMPER_DETECTION_RULE_INFO *pstRule);

    // ---- temperature detection (the channel as the caller gave it; the
    // unit belongs to the device and ignores it). Black body reading: 204
    // for an area without both corners.
    uint32_t getTempDetectionRuleInfo(int32_t dwChn, KORVAL_TEMP_DETECTION_RULE_INFO_S *pstRule);
    uint32_t setTempDetectionRuleInfo(int32_t dwChn, const KORVAL_TEMP_DETECTION_RULE_INFO_S *pstRule);
    uint32_t getTempDetectionBlackBodyInfo(int32_t dwChn, KORVAL_TEMP_DETECTION_BLACKBODY_INFO_S *pstBlackBody);
    uint32_t setTempDetectionBlackBodyInfo(int32_t dwChn, const KORVAL_TEMP_DETECTION_BLACKBODY_INFO_S *pstBlackBody);
    uint32_t getTempDetectionCorrectInfo(int32_t dwChn, KORVAL_TEMP_DETECTION_CORRECT_INFO_S *pstCorrect);
    uint32_t setTempDetectionCorrectInfo(int32_t dwChn, const KORVAL_TEMP_DETECTION_CORRECT_INFO_S *pstCorrect);
    uint32_t getTempDetectionUnitInfo(int32_t dwChn, KORVAL_TEMP_DETECTION_UNIT_INFO_S *pstUnit);
    uint32_t setTempDetectionUnitInfo(int32_t dwChn, const KORVAL_TEMP_DETECTION_UNIT_INFO_S *pstUnit);

    // ---- linkage actions of an alarm source (alarm_linkage_OVRA.cpp)
    // The URL format of a command code: 0, or -1 outside the table.
    static uint32_t getLinkageActionURL(uint32_t udwCommand, std::string &strFormat);
    // udwNumber fills the URL's "%d" (a channel, an input switch or a
    // group). -1 for a command outside the table, 102 for more than 9
    // actions, 204 for a reply without "Actions".
    uint32_t getLinkageActionList(uint32_t udwNumber, uint32_t udwCommand, LinkageActionList *pstLinkageActionList);
    uint32_t setLinkageActionList(uint32_t udwNumber, uint32_t udwCommand,
                                  const LinkageActionList *pstLinkageActionList);

    // ---- the linkage actions of a plan's rule, to and from its JSON array
    // Appends one object per action: 0, or 101 for a null argument or a
    // list the count says is there but is not.
    uint32_t createLinkActList(uint32_t udwNum, const PlanLinkageAction *pstLinkActList, cJSON *pJsLinkageActionList);
    // udwNum: the actions the array holds on entry, the actions read on
    // return. 130 when a caller's list is too small or missing (its count
    // tells the number needed), 202 when a list's length is not its "Num".
    uint32_t parseLinkActList(const cJSON *pJsLinkageActionList, const DevLoginInfo &stLoginInfo, uint32_t &udwNum,
                              PlanLinkageAction *pstLinkActList);

    // ---- alarm plans (alarm_plan_OVRA.cpp): 130 when a caller's array is
    // missing or too small (its count tells the number needed), 202 for a
    // reply without a list it announces or with a list of another length.
    uint32_t addAlarmPlan(const AlarmPlanInfo *pstAlarmPlanInfo, uint32_t *pudwPlanID);
    uint32_t modifyAlarmPlan(uint32_t udwPlanID, const AlarmPlanInfo *pstAlarmPlanInfo);
    uint32_t modifyAlarmPlanBaseInfo(const AlarmPlanBaseInfo *pstAlarmPlan);
    uint32_t getAlarmPlan(uint32_t udwPlanID, AlarmPlanInfo *pstAlarmPlan);
    // 11 when the device has no plan.
    uint32_t getAlarmPlanList(CAlarmPlanInfoList *pList);
    // 204 for a reply without "Result" or with one of another length.
    uint32_t deleteAlarmPlan(const IDList *pstPlanIDList, BatchCtrlInfo *pstResultList);
    // 65535 (nothing sent) for a type or sub-type the name tables lack.
    uint32_t setAlarmLevel(const AlarmLevelInfoList *pstAlarmLevelInfoList);
};

}  // namespace ns_Velkit
