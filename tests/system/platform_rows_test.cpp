// The export frame of the platform rows, one table: each export with a null
// pointer (102 and its text, nothing sent), with a user handle nobody
// logged in (101200), and against a device that refuses (its code and the
// export's failure text). Then the same frame for the walk's FindNext and
// FindClose exports.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "system/platform_fixture.h"
#include "src/core/sigleObject.h"
#include "src/device/onvif/NetOnvif.h"

using namespace platform_test;

namespace {

constexpr int kRefusal = 60019;

// Records every export of the table may be given; arrays of one entry.
struct Scratch {
    std::unique_ptr<RecordLabel> label = zeroed<RecordLabel>();
    LabelBaseInfo labelBase = {};
    LabelBaseList labelList = {0, 1, &labelBase, 0};
    UINT32 udwChannel = 1;
    LabelFindData labelFind = {0, 1, &udwChannel, 0, 0, {}};
    std::unique_ptr<AlarmLogFindCond> alarmCond = zeroed<AlarmLogFindCond>();
    std::unique_ptr<AlarmLogFindCondV30> alarmCondV30 = zeroed<AlarmLogFindCondV30>();
    UINT32 audwAlarmIDs[1] = {5};
    AlarmCheckedEntry checked = {1, audwAlarmIDs, {}};
    AlarmCheckedList checkedList = {1, &checked};
    std::unique_ptr<PlanDetailInfo> view = zeroed<PlanDetailInfo>();
    IDResultInfo idRow = {3, 0, {}};
    ViewIDList ids = {1, &idRow};
    std::unique_ptr<ViewPlanScenesInfo> viewPlan = zeroed<ViewPlanScenesInfo>();
    MapConfigInfo mapConfig = {};
    std::unique_ptr<PicInfo> pic = zeroed<PicInfo>();
    std::unique_ptr<MarkersInfo> marker = zeroed<MarkersInfo>();
    GroupWindowInfo window = {};
    GroupSeqInfo groupSeq = {0, 0, 0, 0, 1, &window};
    std::unique_ptr<ZRSequencePlanInfo> seqPlan = zeroed<ZRSequencePlanInfo>();
    std::unique_ptr<DCSchemeRes> scheme = zeroed<DCSchemeRes>();
    EmergencyBellInfo bell = {};
    EmergencyBellList bells = {1, &bell};
    std::unique_ptr<VideoCapabilityInfo> videoCap = zeroed<VideoCapabilityInfo>();
    std::unique_ptr<DevCapabilityInfo> devCap = zeroed<DevCapabilityInfo>();
    AlarmLevelInfo level = {605, 0, 2};
    AlarmLevelInfoList levels = {1, &level};
    std::unique_ptr<MasterSlaveState> masterSlave = zeroed<MasterSlaveState>();
    std::unique_ptr<RecordSectionInfo> section = zeroed<RecordSectionInfo>();
    LockIdInfo lockId = {};
    LockIdList lockIds = {1, &lockId};
    std::unique_ptr<RecordLockQryInfo> lockQuery = zeroed<RecordLockQryInfo>();
    std::unique_ptr<TemplateList> templates = zeroed<TemplateList>();
    std::unique_ptr<TimeTemplateInfo> timeTemplate = zeroed<TimeTemplateInfo>();
    std::unique_ptr<HolidayInfoList> holidays = zeroed<HolidayInfoList>();
    std::unique_ptr<ZRAlarmTaskInfo> alarmTask = zeroed<ZRAlarmTaskInfo>();
    ZRIDResult taskRow = {7, 0, {}};
    ZRIDResultList taskIDs = {1, &taskRow};
    BatchResultInfo batchRow = {4, 0, {}};
    OutputSwitchCtrlInfo switches = {1, &batchRow};
    std::unique_ptr<AlarmPlanInfo> plan = zeroed<AlarmPlanInfo>();
    std::unique_ptr<AlarmPlanBaseInfo> planBase = zeroed<AlarmPlanBaseInfo>();
    UINT32 audwPlanIDs[1] = {6};
    IDList planIDs = {1, audwPlanIDs};
    BatchCtrlInfo planResults = {1, &batchRow};
    CusAlarmInfo cusAlarm = {};
    ACSDelResultInfo delRow = {};
    ACSDelResultList delResults = {1, 0, &delRow};
    DevSysResCapList devRes = {};
    ChnSysResCapList chnRes = {};
    UINT32 udwOut = 0;
    UINT32 udwOut2 = 0;
    std::string strUpload;
};

// One export: its call with every argument given (bNull false) or with the
// pointer named by nullText left null (bNull true). reaches: the device's
// request behind it is built, so a refusing device is heard.
struct Row {
    const char *name;
    const char *nullText;
    const char *failText;  // with the refusal's code
    bool reaches;
    std::function<bool(void *, Scratch &, bool)> call;
};

template <typename T>
T *nul(bool bNull, T *p)
{
    return bNull ? nullptr : p;
}

#define ROW(name, nullText, failText, reaches, body)                                         \
    Row                                                                                      \
    {                                                                                        \
        name, nullText, failText, reaches, [](void *lp, [[maybe_unused]] Scratch &s, bool n) -> bool { body } \
    }

const std::vector<Row> &rows()
{
    static const std::vector<Row> kRows = {
        ROW("AddRecordLabel", "Invalid param, pstRecordLabel : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_AddRecordLabel(lp, 0, nul(n, s.label.get()));),
        ROW("ModifyRecordLabel", "Invalid param, pstRecordLabel : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_ModifyRecordLabel(lp, 0, nul(n, s.label.get()));),
        ROW("DeleteRecordLabel", "Invalid param, pstLabelBaseList : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_DeleteRecordLabel(lp, nul(n, &s.labelList));),
        ROW("FindRecordLabelList", "Invalid param, pstLabelFindData : ", "Failed, retcode: 60019, lpUserID: ", true,
            return KORVAL_FindRecordLabelList(lp, nul(n, &s.labelFind)) != nullptr;),
        ROW("FindAlarmLogList", "Invalid param, pdwTotalRealRow : ", "Fail, retcode : 60019, UserID : ", true,
            return KORVAL_FindAlarmLogList(lp, s.alarmCond.get(), nul(n, &s.udwOut)) != nullptr;),
        ROW("FindAlarmLogList_V30", "Invalid param, pstFindCond : ", "Fail, retcode : 60019, UserID : ", true,
            return KORVAL_FindAlarmLogList_V30(lp, nul(n, s.alarmCondV30.get())) != nullptr;),
        ROW("CheckAlarmLogs", "Invalid param, pstAlarmCheckedList : ", "Fail, retcode : 60019, UserID : ", true,
            return KORVAL_CheckAlarmLogs(lp, nul(n, &s.checkedList));),
        ROW("FindViewList", "Invalid param, lpUserID : ", "Fail, retcode : 60019, UserID : ", true,
            return KORVAL_FindViewList(nul(n, lp)) != nullptr;),
        ROW("AddView", "Invalid param, pdwPlanID : ", "Fail, retcode: 60019, userID : ", true,
            return KORVAL_AddView(lp, s.view.get(), nul(n, &s.udwOut));),
        ROW("ModifyView", "Invalid param, pstPlanDetailInfo : ", "Fail, retcode: 60019, userID : ", true,
            return KORVAL_ModifyView(lp, nul(n, s.view.get()));),
        ROW("DeleteViewList", "Invalid param, pstPlanIDList : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_DeleteViewList(lp, nul(n, &s.ids));),
        ROW("FindViewResList", "Invalid param, lpUserID : ", "Fail, retcode : 60019, UserID : ", true,
            return KORVAL_FindViewResList(nul(n, lp), -4) != nullptr;),
        ROW("SetViewPlanOperate", "Invalid param, lpUserID : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_SetViewPlanOperate(nul(n, lp), 0xFFFFFFFFu, 2);),
        ROW("GetViewPlan", "Invalid param, pstScenesInfo : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_GetViewPlan(lp, 1, nul(n, s.viewPlan.get()));),
        ROW("AddViewPlan", "Invalid param, pudwViewPlanID : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_AddViewPlan(lp, s.viewPlan.get(), nul(n, &s.udwOut));),
        ROW("ModifyViewPlan", "Invalid param, pstScenesInfo : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_ModifyViewPlan(lp, 1, nul(n, s.viewPlan.get()));),
        ROW("DeleteViewPlan", "Invalid param, lpUserID : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_DeleteViewPlan(nul(n, lp), 1);),
        ROW("FindViewPlanList", "Invalid param, pudwScenesPlansNum : ", "Fail, retcode : 60019, UserID : ", true,
            return KORVAL_FindViewPlanList(lp, nul(n, &s.udwOut)) != nullptr;),
        ROW("SetEMapBasicInfo", "Invalid param, pstMapConfigInfo : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_SetEMapBasicInfo(lp, nul(n, &s.mapConfig));),
        ROW("GetEMapBasicInfo", "Invalid param, pstMapConfigInfo : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_GetEMapBasicInfo(lp, nul(n, &s.mapConfig));),
        ROW("AddEMapPic", "Invalid param, pstPicInfo : ", "fail, retcode : 60019, userID : ", true,
            return KORVAL_AddEMapPic(lp, nul(n, s.pic.get()));),
        ROW("DeleteEMapPic", "Invalid param, pstPicIDList : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_DeleteEMapPic(lp, nul(n, &s.ids));),
        ROW("GetEMapPicDetailInfo", "Invalid param, pstPicInfo : ", "fail, pic ID : -2, retcode : 60019 ,userID :",
            true, return KORVAL_GetEMapPicDetailInfo(lp, -2, nul(n, s.pic.get()));),
        ROW("FindEMapPicList", "Invalid param, lpUserID : ", "Fail, retcode : 60019, UserID : ", true,
            return KORVAL_FindEMapPicList(nul(n, lp)) != nullptr;),
        ROW("UploadEMapPic", "Invalid param, pszFilePath : ", "fail, retcode : 60019 ,userID : ", true,
            return KORVAL_UploadEMapPic(lp, nul(n, s.strUpload.c_str()), 7);),
        ROW("DownloadEMapPic", "Invalid param, pcLocalPath : ", nullptr, true,
            return KORVAL_DownloadEMapPic(lp, "/Emaps/p.png", nul(n, s.strUpload.c_str()));),
        ROW("AddEMapMarker", "Invalid param, pdwMarkerID : ", "fail, retcode : 60019, userID : ", true,
            return KORVAL_AddEMapMarker(lp, s.marker.get(), nul(n, &s.udwOut));),
        ROW("ModifyEMapMarker", "Invalid param, pstMarkersInfo : ", "fail, retcode : 60019, userID : ", true,
            return KORVAL_ModifyEMapMarker(lp, nul(n, s.marker.get()));),
        ROW("DeleteEMapMarker", "Invalid param, pstMarkerIDList : ", "fail, retcode : 60019, userID : ", true,
            return KORVAL_DeleteEMapMarker(lp, nul(n, &s.ids));),
        ROW("GetEMapMarkerDetailInfo", "Invalid param, pstMarkersInfo : ",
            "fail, hot pot ID : 9, retcode : 60019, userID : ", true,
            return KORVAL_GetEMapMarkerDetailInfo(lp, 9, nul(n, s.marker.get()));),
        ROW("FindEMapMarkerList", "Invalid param, lpUserID : ", "fail, retcode : 60019, userID : ", true,
            return KORVAL_FindEMapMarkerList(nul(n, lp), 255) != nullptr;),
        ROW("GetGroupSeqInfo", "Invalid param, pstGroupSeqInfo : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_GetGroupSeqInfo(lp, 1, 2, nul(n, &s.groupSeq));),
        ROW("SetGroupSeqStatus", "Invalid param, lpUserID : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_SetGroupSeqStatus(nul(n, lp), 1, 2, 1);),
        ROW("ZR_SetSequencePlanOperate", "Invalid param, lpUserID : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_ZR_SetSequencePlanOperate(nul(n, lp), 1, 2, 1);),
        ROW("ZR_GetSequencePlan", "Invalid param, pstScenesInfo : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_ZR_GetSequencePlan(lp, 1, 2, nul(n, s.seqPlan.get()));),
        ROW("ZR_AddSequencePlan", "pudwLastChange Invalid param, pudwLastChange : ",
            "Fail, retcode : 60019, userID : ", true,
            return KORVAL_ZR_AddSequencePlan(lp, 1, s.seqPlan.get(), &s.udwOut, nul(n, &s.udwOut2));),
        ROW("ZR_AddSequencePlanID", "udwScenesPlanID Invalid param, pudwScenesPlanID : ",
            "Fail, retcode : 60019, userID : ", true,
            return KORVAL_ZR_AddSequencePlan(lp, 1, s.seqPlan.get(), nul(n, &s.udwOut), &s.udwOut2);),
        ROW("ZR_ModifySequencePlan", "Invalid param, pudwLastChange : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_ZR_ModifySequencePlan(lp, 1, 2, s.seqPlan.get(), nul(n, &s.udwOut));),
        ROW("ZR_DeleteSequencePlan", "Invalid param, pudwLastChange : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_ZR_DeleteSequencePlan(lp, 1, 2, nul(n, &s.udwOut));),
        ROW("ZR_FindSequencePlanList", "Invalid param, pudwScenesPlansNum : ", "Fail, retcode : 60019, UserID : ",
            true,
            return KORVAL_ZR_FindSequencePlanList(lp, 1, nul(n, &s.udwOut)) != nullptr;),
        ROW("AddDCSchemeRes", "Invalid param, pdwResID : ", "Fail, retcode : 60019 ,userID : ", true,
            return KORVAL_AddDCSchemeRes(lp, s.scheme.get(), nul(n, &s.udwOut));),
        ROW("ModifyDCSchemeRes", "Invalid param, pstDCSchemeRes : ", "Fail, retcode : 60019 ,userID : ", true,
            return KORVAL_ModifyDCSchemeRes(lp, nul(n, s.scheme.get()));),
        ROW("DeleteDCSchemeRes", "Invalid param, pstResIDList : ", "Fail, retcode : 60019 ,userID : ", true,
            return KORVAL_DeleteDCSchemeRes(lp, nul(n, &s.ids));),
        ROW("EnabledDCSchemeRes", "Invalid param, pstResIDList : ", "Fail, retcode : 60019 ,userID : ", true,
            return KORVAL_EnabledDCSchemeRes(lp, 1, nul(n, &s.ids));),
        ROW("GetDCSchemeResDetailInfo", "Invalid param, pstDCSchemeResInfo : ",
            "Fail, retcode : 60019, resID : -6, userID : ", true,
            return KORVAL_GetDCSchemeResDetailInfo(lp, -6, nul(n, s.scheme.get()));),
        ROW("FindDCSchemeResList", "Invalid param, lpUserID : ", "Fail, retcode : 60019, UserID : ", true,
            return KORVAL_FindDCSchemeResList(nul(n, lp)) != nullptr;),
        ROW("GetEmergencyBellList", "Invalid param, pstEmergencyBellList : ", "Failed, retcode: 60019, userID: ",
            true, return KORVAL_GetEmergencyBellList(lp, 2, nul(n, &s.bells));),
        ROW("SetEmergencyBellInfo", "Invalid param, pstEmergencyBellInfo : ", "Failed, retcode: 60019, userID: ",
            true, return KORVAL_SetEmergencyBellInfo(lp, 3, 2, nul(n, &s.bell));),
        ROW("GetVideoDetailCapbilityInfo", "Invalid param, pstVideoCapabilityInfo : ",
            "Get channel detail info fail, retcode : 60019, dwChannelID : 4, userID : ", true,
            return KORVAL_GetVideoDetailCapbilityInfo(lp, 4, nul(n, s.videoCap.get()));),
        ROW("FindVideoDetailCapbilityList", "KORVAL_FindVideoDetailCapbilityList. Invalid param, lpUserID : ",
            "Failed, retcode: 60019, lpUserID: ", true,
            return KORVAL_FindVideoDetailCapbilityList(nul(n, lp)) != nullptr;),
        ROW("GetDevCapbilityInfo", "Invalid param, pstDevCapabilityInfo : ",
            "Get channel detail info fail, retcode : 60019, DevID : 0, userID : ", true,
            return KORVAL_GetDevCapbilityInfo(lp, nul(n, s.devCap.get()));),
        ROW("FindDevCapbilityList", "Invalid param, lpUserID : ", "Failed, retcode: 60019, lpUserID: ", true,
            return KORVAL_FindDevCapbilityList(nul(n, lp)) != nullptr;),
        ROW("FindSystemCapbility", "Invalid param, pudwSize : ", "Failed, retcode: 60019, lpUserID: ", true,
            return KORVAL_FindSystemCapbility(lp, 2, nul(n, &s.udwOut)) != nullptr;),
        ROW("SetAlarmLevel", "Invalid param, pstAlarmLevelInfoList : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_SetAlarmLevel(lp, nul(n, &s.levels));),
        ROW("GetMasterSlaveConfig", "Invalid param, pstMasterSlaveState : ", "Fail, retcode : 60019, userID : ", true,
            return KORVAL_GetMasterSlaveConfig(lp, nul(n, s.masterSlave.get()));),
        ROW("CreateRecordLock", "Invalid param, pstLockIdList : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_CreateRecordLock(lp, 1, 0, s.section.get(), nul(n, &s.lockIds));),
        ROW("DeleteRecordLock", "Invalid param, pstLockIdInfo : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_DeleteRecordLock(lp, 1, nul(n, &s.lockId), 0);),
        ROW("FindRecordLockList", "Invalid param, pstRecordLockQryInfo : ", "Failed, retcode: 60019, lpUserID: ",
            true, return KORVAL_FindRecordLockList(lp, nul(n, s.lockQuery.get())) != nullptr;),
        ROW("GetTimeTemplateList", "Invalid param, pstTemplateList : ",
            "Fail, retcode: 60019, tamplate type : 3, userID : ", true,
            return KORVAL_GetTimeTemplateList(lp, 3, nul(n, s.templates.get()));),
        ROW("GetTimeTemplateInfo", "Invalid param, pstTimeTemplateInfo : ", "Failed: retcode: 60019", true,
            return KORVAL_GetTimeTemplateInfo(lp, 3, nul(n, s.timeTemplate.get()));),
        ROW("GetHolidayInfoList", "Invalid param, pstHolidayInfoList : ", "Failed, retcode: 60019", true,
            return KORVAL_GetHolidayInfoList(lp, nul(n, s.holidays.get()));),
        ROW("FindAlarmTaskList", "Invalid param, lpUserID : ", "Failed, retcode: 60019, lpUserID: ", true,
            return KORVAL_FindAlarmTaskList(nul(n, lp), 1) != nullptr;),
        ROW("GetAlarmTaskDetailInfo", "Invalid param, pstAlarmTaskInfo : ", "Fail, retcode : 60019 ,userID : ", true,
            return KORVAL_GetAlarmTaskDetailInfo(lp, 1, 2, nul(n, s.alarmTask.get()));),
        ROW("AddAlarmTask", "Invalid param, pdwTaskID : ", "Fail, retcode : 60019 ,userID : ", true,
            return KORVAL_AddAlarmTask(lp, s.alarmTask.get(), nul(n, &s.udwOut));),
        ROW("ModifyAlarmTask", "Invalid param, pstAlarmTaskInfo : ", "Fail, retcode : 60019 ,userID : ", true,
            return KORVAL_ModifyAlarmTask(lp, nul(n, s.alarmTask.get()));),
        ROW("DeleteAlarmTask", "Invalid param, pstPlanIDList : ", "Fail, retcode : 60019 ,userID : ", true,
            return KORVAL_DeleteAlarmTask(lp, nul(n, &s.taskIDs));),
        ROW("SetOutputSwitchList", "Invalid param, pstBatchCtrlInfo : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_SetOutputSwitchList(lp, 1, nul(n, &s.switches));),
        ROW("FindOutputSwitchStatusList", "Invalid param, lpUserID : ", "Failed, retcode: 60019, lpUserID: ", true,
            return KORVAL_FindOutputSwitchStatusList(nul(n, lp)) != nullptr;),
        ROW("FindRelatedChannelList", "Invalid param, lpUserID : ", "Failed, retcode: 60019, lpUserID: ", true,
            return KORVAL_FindRelatedChannelList(nul(n, lp), 2) != nullptr;),
        ROW("ZR_FindExcpAlarmCapList", "Invalid param, lpUserID : ", "failed, retcode: 60019, lpUserID: ", true,
            return KORVAL_ZR_FindExcpAlarmCapList(nul(n, lp)) != nullptr;),
        ROW("AddAlarmPlan", "Invalid param, pudwPlanID : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_AddAlarmPlan(lp, s.plan.get(), nul(n, &s.udwOut));),
        ROW("BatchDeleteAlarmPlan", "Invalid param, pstResultList : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_BatchDeleteAlarmPlan(lp, &s.planIDs, nul(n, &s.planResults));),
        ROW("ModifyAlarmPlan", "Invalid param, pstAlarmPlan : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_ModifyAlarmPlan(lp, 6, nul(n, s.plan.get()));),
        ROW("GetAlarmPlan", "Invalid param, pstAlarmPlan : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_GetAlarmPlan(lp, 6, nul(n, s.plan.get()));),
        ROW("ModifyAlarmPlanBaseInfo", "Invalid param, pstAlarmPlan : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_ModifyAlarmPlanBaseInfo(lp, nul(n, s.planBase.get()));),
        ROW("FindAlarmPlanList", "Invalid param, lpUserID : ", "Failed, retcode: 60019, lpUserID: ", true,
            return KORVAL_FindAlarmPlanList(nul(n, lp)) != nullptr;),
        ROW("AddCustomAlarm", "Invalid param, pstCusAlarmInfo : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_AddCustomAlarm(lp, nul(n, &s.cusAlarm), &s.udwOut);),
        ROW("BatchDeleteCustomAlarm", "Invalid param, pstBatchDelResultList : ", "Failed, retcode: 60019, userID: ",
            true, return KORVAL_BatchDeleteCustomAlarm(lp, &s.planIDs, nul(n, &s.delResults));),
        ROW("ModifyCustomAlarmInfo", "Invalid param, pstCusAlarmInfo : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_ModifyCustomAlarmInfo(lp, 3, nul(n, &s.cusAlarm));),
        ROW("GetCustomAlarmInfo", "Invalid param, pstCusAlarmInfo : ", "Failed, retcode: 60019, userID: ", true,
            return KORVAL_GetCustomAlarmInfo(lp, 3, nul(n, &s.cusAlarm));),
        ROW("FindCustomAlarmList", "Invalid param, lpUserID : ", "Failed, retcode: 60019, lpUserID: ", true,
            return KORVAL_FindCustomAlarmList(nul(n, lp)) != nullptr;),
        ROW("GetDevSysResCapList", "Invalid param, pstDevSysResCapList : ",
            "Failed, retcode : 60019, DevID : 7, userID : ", true,
            return KORVAL_GetDevSysResCapList(lp, 7, nul(n, &s.devRes));),
        ROW("GetChnSysResCapList", "Invalid param, pstChnSysResCapList : ",
            "Failed, retcode : 60019, ChannelID : 3, userID : ", true,
            return KORVAL_GetChnSysResCapList(lp, 3, nul(n, &s.chnRes));),
    };
    return kRows;
}

class PlatformRows : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        scratch.strUpload = m_logDir.file("map.png");
        FILE *pFile = std::fopen(scratch.strUpload.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        std::fputs("png", pFile);
        std::fclose(pFile);
    }
    Scratch scratch;
};

class PlatformRow : public PlatformRows, public ::testing::WithParamInterface<Row> {
protected:
    void clear()
    {
        newLog();
        server.clearRequests();
        ns_Velkit::s_pSingleObj->setLastError(0);
    }
};

// A null pointer, then a user handle nobody logged in, then a device that
// refuses.
TEST_P(PlatformRow, RefusesNullsAndUnknownHandlesAndPassesTheDevicesCode)
{
    const Row &row = GetParam();
    clear();
    EXPECT_FALSE(row.call(lpUserID, scratch, true));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_NE(newLog().find(row.nullText), std::string::npos) << row.nullText;
    EXPECT_TRUE(server.requests().empty());

    int iUnknown = 0;
    EXPECT_FALSE(row.call(&iUnknown, scratch, false));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_TRUE(server.requests().empty());

    if (!row.reaches || row.failText == nullptr) {
        return;
    }
    reply("{}", kRefusal);
    clear();
    EXPECT_FALSE(row.call(lpUserID, scratch, false));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(kRefusal));
    const std::string strLog = newLog();
    const size_t udwAt = strLog.find(row.failText);
    ASSERT_NE(udwAt, std::string::npos) << row.failText;
    // Only the scheme enabling reports its failure as information.
    const size_t udwLine = strLog.rfind('\n', udwAt);
    const std::string strLine = strLog.substr(udwLine == std::string::npos ? 0 : udwLine + 1, udwAt);
    EXPECT_NE(strLine.find(std::string(row.name) == "EnabledDCSchemeRes" ? "[INF]" : "[ERR]"), std::string::npos)
        << strLine;
    EXPECT_FALSE(server.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Exports, PlatformRow, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

// An ONVIF session has none of these requests, except the ones it reaches
// through the Ovra hub it embeds (the alarm logs by ID, the channel
// capabilities, exception-alarm capabilities, alarm plans, custom alarms,
// resource capabilities, wall alarm tasks), which a camera answers over Ovra.
std::vector<Row> ovraOnlyRows()
{
    const std::set<std::string> kOverHub = {"FindAlarmLogList_V30", "GetVideoDetailCapbilityInfo",
                                            "FindVideoDetailCapbilityList", "ZR_FindExcpAlarmCapList",
                                            "AddAlarmPlan", "BatchDeleteAlarmPlan", "ModifyAlarmPlan",
                                            "GetAlarmPlan", "ModifyAlarmPlanBaseInfo", "FindAlarmPlanList",
                                            "AddCustomAlarm", "BatchDeleteCustomAlarm", "ModifyCustomAlarmInfo",
                                            "GetCustomAlarmInfo", "FindCustomAlarmList", "GetDevSysResCapList",
                                            "GetChnSysResCapList", "FindAlarmTaskList", "GetAlarmTaskDetailInfo",
                                            "AddAlarmTask", "ModifyAlarmTask", "DeleteAlarmTask"};
    std::vector<Row> out;
    for (const Row &row : rows()) {
        if (row.reaches && kOverHub.count(row.name) == 0) {
            out.push_back(row);
        }
    }
    return out;
}

class PlatformOnvifRow : public PlatformRow {};

TEST_P(PlatformOnvifRow, AnOnvifSessionAnswersNotSupportedWithoutAsking)
{
    const Row &row = GetParam();
    ns_Velkit::CNetOnvif *pOnvif = KV_NEW(ns_Velkit::CNetOnvif);
    ASSERT_NE(pOnvif, nullptr);
    ns_Velkit::s_pSingleObj->addDevice(pOnvif);
    clear();
    EXPECT_FALSE(row.call(pOnvif, scratch, false));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
    EXPECT_TRUE(server.requests().empty());
    ns_Velkit::CVudAdaice *pErased = ns_Velkit::s_pSingleObj->eraseDevice(pOnvif);
    ns_Velkit::s_pSingleObj->releaseRef(pErased);
}

INSTANTIATE_TEST_SUITE_P(Exports, PlatformOnvifRow, ::testing::ValuesIn(ovraOnlyRows()),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

// The exports' own texts for a user handle nobody logged in.
TEST_F(PlatformRows, SomeExportsNameAnUnknownUserHandleTheirOwnWay)
{
    int iUnknown = 0;
    UINT32 udwOut = 0;
    EXPECT_EQ(KORVAL_FindVideoDetailCapbilityList(&iUnknown), nullptr);
    EXPECT_EQ(KORVAL_ZR_AddSequencePlan(&iUnknown, 1, scratch.seqPlan.get(), &udwOut, &udwOut), FALSE);
    EXPECT_EQ(KORVAL_GetHolidayInfoList(&iUnknown, scratch.holidays.get()), FALSE);
    EXPECT_EQ(KORVAL_GetTimeTemplateInfo(&iUnknown, 1, scratch.timeTemplate.get()), FALSE);
    const std::string strLog = logText();
    EXPECT_NE(strLog.find("KORVAL_FindVideoDetailCapbilityList. Not find the device userID : "), std::string::npos);
    EXPECT_NE(strLog.find("KORVAL_ZR_AddSequencePlan. Not find the device userID : "), std::string::npos);
    EXPECT_NE(strLog.find("Not  find the device"), std::string::npos);
    EXPECT_NE(strLog.find("(KORVAL_GetTimeTemplateInfo) Not find the device\n"), std::string::npos);
}

// The walk's FindNext and FindClose exports: a null handle or record, a handle
// nobody opened.
struct WalkRow {
    const char *name;
    const char *handleText;
    std::function<BOOL(void *, bool)> next;  // (handle, with a record)
    BOOL(KORVAL_STDCALL *close)(LPVOID);
};

template <typename Rec>
WalkRow walk(const char *name, BOOL(KORVAL_STDCALL *next)(LPVOID, Rec *), BOOL(KORVAL_STDCALL *close)(LPVOID),
             void *pRecord, const char *handleText = "Invalid param, lpFindHandle : ")
{
    return {name, handleText,
            [next, pRecord](void *h, bool r) { return next(h, r ? static_cast<Rec *>(pRecord) : nullptr); }, close};
}

TEST_F(PlatformRows, FindNextAndFindCloseCheckTheirHandle)
{
    auto record = zeroed<ZRSequencePlanInfo>();  // room for the largest record
    void *p = record.get();
    CapabilityInfo cap = {0, nullptr};
    const WalkRow walks[] = {
        walk("RecordLabel", KORVAL_FindNextRecordLabel, KORVAL_FindCloseRecordLable, p, " param, lpFindHandle : "),
        walk("AlarmLog", KORVAL_FindNextAlarmLog, KORVAL_FindCloseAlarmLog, p),
        walk("View", KORVAL_FindNextView, KORVAL_FindCloseView, p),
        walk("ViewRes", KORVAL_FindNextViewRes, KORVAL_FindCloseViewRes, p),
        walk("ViewPlan", KORVAL_FindNextViewPlan, KORVAL_FindCloseViewPlanList, p),
        walk("EMapPic", KORVAL_FindNextEMapPic, KORVAL_FindCloseEMapPic, p),
        walk("EMapMarker", KORVAL_FindNextEMapMarker, KORVAL_FindCloseEMapMarker, p),
        walk("SequencePlan", KORVAL_ZR_FindNextSequencePlan, KORVAL_ZR_FindCloseSequencePlanList, p),
        walk("DCSchemeRes", KORVAL_FindNextDCSchemeRes, KORVAL_FindCloseDCSchemeRes, p),
        walk("VideoCap", KORVAL_FindNextVideoDetailCapbility, KORVAL_FindCloseVideoDetailCapbility, p),
        walk("DevCap", KORVAL_FindNextDevCapbility, KORVAL_FindCloseDevCapbility, p),
        walk("SystemCap", KORVAL_FindSystemCapbilityInfo, KORVAL_FindCloseSystemCapbility, &cap),
        walk("RecordLock", KORVAL_FindNextRecordLockInfo, KORVAL_FindCloseRecordLockList, p),
        walk("AlarmTask", KORVAL_FindNextAlarmTask, KORVAL_FindCloseAlarmTaskList, p),
        walk("OutputSwitchStatus", KORVAL_FindNextOutputSwitchStatus, KORVAL_FindCloseOutputSwitchStatus, p),
        walk("RelatedChannel", KORVAL_FindNextRelatedChannel, KORVAL_FindCloseRelatedChannel, p,
             "Invalid param, lpFindHandle : "),
        walk("ExcpAlarmCap", KORVAL_ZR_FindNextExcpAlarmCapInfo, KORVAL_ZR_FindCloseExcpAlarmCapList, p),
        walk("AlarmPlan", KORVAL_FindNextAlarmPlan, KORVAL_FindCloseAlarmPlanList, p),
        walk("CustomAlarm", KORVAL_FindNextCustomAlarmInfo, KORVAL_FindCloseCustomAlarmInfo, p),
    };
    int iUnknown = 0;
    for (const WalkRow &w : walks) {
        newLog();
        EXPECT_FALSE(w.next(nullptr, true)) << w.name;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << w.name;
        EXPECT_NE(newLog().find(w.handleText), std::string::npos) << w.name;
        EXPECT_FALSE(w.next(&iUnknown, false)) << w.name;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << w.name;  // the record is checked before the handle is looked up
        EXPECT_FALSE(w.next(&iUnknown, true)) << w.name;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND) << w.name;
        EXPECT_NE(newLog().find("Invalid FindHandle : "), std::string::npos) << w.name;
        EXPECT_FALSE(w.close(nullptr)) << w.name;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << w.name;
        EXPECT_FALSE(w.close(&iUnknown)) << w.name;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND) << w.name;
    }
}

}  // namespace
