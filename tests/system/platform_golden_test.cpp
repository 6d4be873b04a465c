// Where each platform export's arguments go: one row per export whose
// request exists, with the device's answer, the export's result, the
// request line it sent and the part of the body its own arguments make
// (the bodies themselves are the requests' own, checked with them). Then
// what comes back: IDs written to the caller, records filled, settings
// kept by the device and read back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "system/platform_fixture.h"

using namespace platform_test;

namespace {

struct Golden {
    const char *name;
    const char *data;  // the device's Data
    std::function<bool(void *)> call;
    const char *line;  // "METHOD target" of the request
    const char *body;  // a part of its body, or null
};

class PlatformGolden : public PlatformTest {
protected:
    std::string firstLine()
    {
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated) {
                return r.method + " " + r.target;
            }
        }
        return "";
    }
    std::string firstBody()
    {
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated) {
                return korval_test::compactJson(r.body);
            }
        }
        return "";
    }
};

TEST_F(PlatformGolden, EachExportReachesItsRequestWithItsArguments)
{
    auto label = zeroed<RecordLabel>();
    label->dwChannelID = 2;
    LabelBaseInfo labelBase = {};
    LabelBaseList labels = {4, 1, &labelBase, 0};
    UINT32 udwChannel = 2;
    LabelFindData labelFind = {1, 1, &udwChannel, 0, 0, {}};
    UINT32 udwOut = 0;
    IDResultInfo idRow = {3, 0, {}};
    ViewIDList ids = {1, &idRow};
    auto view = zeroed<PlanDetailInfo>();
    auto plan = zeroed<ViewPlanScenesInfo>();
    auto pic = zeroed<PicInfo>();
    auto marker = zeroed<MarkersInfo>();
    MapConfigInfo map = {};
    GroupWindowInfo window = {};
    GroupSeqInfo group = {0, 0, 0, 0, 1, &window};
    auto scheme = zeroed<DCSchemeRes>();
    scheme->dwID = 12;
    EmergencyBellInfo bell = {};
    EmergencyBellList bells = {1, &bell};
    auto videoCap = zeroed<VideoCapabilityInfo>();
    auto devCap = zeroed<DevCapabilityInfo>();
    devCap->udwID = 5;
    auto masterSlave = zeroed<MasterSlaveState>();
    auto section = zeroed<RecordSectionInfo>();
    LockIdInfo lockId = {};
    LockIdList lockIds = {1, &lockId};
    auto lockQuery = zeroed<RecordLockQryInfo>();
    auto templates = zeroed<TemplateList>();
    auto timeTemplate = zeroed<TimeTemplateInfo>();
    auto holidays = zeroed<HolidayInfoList>();

    const Golden goldens[] = {
        {"add label", "{}", [&](void *lp) { return KORVAL_AddRecordLabel(lp, 3, label.get()); },
         "POST /OVRA/V1.0/Channels/2/Media/RecordTag", "\"Position\":3"},
        {"modify label", "{}", [&](void *lp) { return KORVAL_ModifyRecordLabel(lp, 1, label.get()); },
         "PUT /OVRA/V1.0/Channels/2/Media/RecordTag", "\"Position\":1"},
        {"delete labels", "{\"Num\":0,\"Result\":[]}", [&](void *lp) { return KORVAL_DeleteRecordLabel(lp, &labels); },
         "DELETE /OVRA/V1.0/Channels/Media/RecordTag", nullptr},
        {"find labels", "{\"Total\":0}",
         [&](void *lp) { return KORVAL_FindRecordLabelList(lp, &labelFind) != nullptr; },
         "POST /OVRA/V1.0/Channels/Media/RecordTag", nullptr},
        {"view resources", "{\"Resource\":[]}", [](void *lp) { return KORVAL_FindViewResList(lp, -4) != nullptr; },
         "GET /OVRA/V1.0/Manage/View/-4", nullptr},
        {"add view", "{\"ID\":8}", [&](void *lp) { return KORVAL_AddView(lp, view.get(), &udwOut); },
         "POST /OVRA/V1.0/Manage/View", nullptr},
        {"delete views", "{\"Num\":1,\"Result\":[]}", [&](void *lp) { return KORVAL_DeleteViewList(lp, &ids); },
         "DELETE /OVRA/V1.0/Manage/View", nullptr},
        {"operate plan", "{}", [](void *lp) { return KORVAL_SetViewPlanOperate(lp, 0xFFFFFFFFu, 2); },
         "PUT /OVRA/V1.0/Media/ViewPlans/4294967295/Operate", "{\"Operation\":2}"},
        {"get plan", "{}", [&](void *lp) { return KORVAL_GetViewPlan(lp, 6, plan.get()); },
         "GET /OVRA/V1.0/Media/ViewPlans/6", nullptr},
        {"modify plan", "{}", [&](void *lp) { return KORVAL_ModifyViewPlan(lp, 6, plan.get()); },
         "PUT /OVRA/V1.0/Media/ViewPlans/6", nullptr},
        {"delete plan", "{}", [](void *lp) { return KORVAL_DeleteViewPlan(lp, 6); },
         "DELETE /OVRA/V1.0/Media/ViewPlans/6", nullptr},
        {"list plans", "{\"Num\":0}", [&](void *lp) { return KORVAL_FindViewPlanList(lp, &udwOut) != nullptr; },
         "GET /OVRA/V1.0/Media/ViewPlans", nullptr},
        {"map settings", "{}", [&](void *lp) { return KORVAL_GetEMapBasicInfo(lp, &map); },
         "GET /OVRA/V1.0/Emaps/BasicInfo", nullptr},
        {"picture", "{}", [&](void *lp) { return KORVAL_GetEMapPicDetailInfo(lp, -2, pic.get()); },
         "GET /OVRA/V1.0/Emaps/Pictures/-2", nullptr},
        {"delete pictures", "{\"Num\":1,\"Result\":[]}", [&](void *lp) { return KORVAL_DeleteEMapPic(lp, &ids); },
         "DELETE /OVRA/V1.0/EMaps/Pictures", "\"IDList\":[3]"},
        {"pictures", "{\"PictureList\":[]}", [](void *lp) { return KORVAL_FindEMapPicList(lp) != nullptr; },
         "GET /OVRA/V1.0/EMaps/Pictures", nullptr},
        {"marker", "{}", [&](void *lp) { return KORVAL_GetEMapMarkerDetailInfo(lp, 9, marker.get()); },
         "GET /OVRA/V1.0/Emaps/Markers/9", nullptr},
        {"markers of every type", "{\"MarkerInfoList\":[]}",
         [](void *lp) { return KORVAL_FindEMapMarkerList(lp, KORVAL_EMAP_MARKER_TYPE_ALL) != nullptr; },
         "GET /OVRA/V1.0/Emaps/Markers", nullptr},
        {"markers of a type", "{\"MarkerInfoList\":[]}",
         [](void *lp) { return KORVAL_FindEMapMarkerList(lp, 3) != nullptr; }, "GET /OVRA/V1.0/Emaps/Markers?Type=3",
         nullptr},
        {"delete markers", "{\"Num\":1,\"Result\":[]}", [&](void *lp) { return KORVAL_DeleteEMapMarker(lp, &ids); },
         "DELETE /OVRA/V1.0/Emaps/Markers", nullptr},
        {"group windows", "{\"GroupWindowNum \":0,\"GroupWindowInfoList\":[]}",
         [&](void *lp) { return KORVAL_GetGroupSeqInfo(lp, 2, 8, &group); },
         "GET /OVRA/V1.0/System/Displayer/TVWalls/2/Scenes/SequenceGroupWindows/8", nullptr},
        {"group status", "{}", [](void *lp) { return KORVAL_SetGroupSeqStatus(lp, 2, 8, 1); },
         "PUT /OVRA/V1.0/System/Displayer/TVWalls/2/Scenes/SequenceGroupWindows/8/Status", "{\"Status\":1}"},
        {"modify scheme", "{}", [&](void *lp) { return KORVAL_ModifyDCSchemeRes(lp, scheme.get()); },
         "PUT /OVRA/V1.0/Manage/SequenceResource/12", nullptr},
        {"enable schemes", "{\"Num\":1,\"Result\":[]}", [&](void *lp) { return KORVAL_EnabledDCSchemeRes(lp, 1, &ids); },
         "PUT /OVRA/V1.0/Manage/SequenceResource/ResourceEnable", "\"Enable\":true"},
        {"scheme", "{}", [&](void *lp) { return KORVAL_GetDCSchemeResDetailInfo(lp, -6, scheme.get()); },
         "GET /OVRA/V1.0/Manage/SequenceResource/-6", nullptr},
        {"schemes", "{\"Resource\":[]}", [](void *lp) { return KORVAL_FindDCSchemeResList(lp) != nullptr; },
         "GET /OVRA/V1.0/Manage/SequenceResource", nullptr},
        {"bells", "{}", [&](void *lp) { return KORVAL_GetEmergencyBellList(lp, 2, &bells); },
         "GET /OVRA/V1.0/IO/ThirdAlarm/EmergencyBells/BasicInfos?EmBellType=2", nullptr},
        {"bell", "{}", [&](void *lp) { return KORVAL_SetEmergencyBellInfo(lp, 3, 2, &bell); },
         "PUT /OVRA/V1.0/IO/ThirdAlarm/EmergencyBells/3/BasicInfos?EmBellType=2", nullptr},
        {"channel capability", "{}", [&](void *lp) { return KORVAL_GetVideoDetailCapbilityInfo(lp, 4, videoCap.get()); },
         "GET /OVRA/V1.0/Channels/4/System/VideoDetailCapabilityInfo", nullptr},
        {"device capability", "{\"SmartCapability\":{}}",
         [&](void *lp) { return KORVAL_GetDevCapbilityInfo(lp, devCap.get()); },
         "GET /OVRA/V1.0/Device/5/System/CapabilityInfo", nullptr},
        {"device capabilities", "{\"Total\":0}", [](void *lp) { return KORVAL_FindDevCapbilityList(lp) != nullptr; },
         "GET /OVRA/V1.0/Devices/System/CapabilityInfo?Limit=500&Offset=0", nullptr},
        {"master/slave", "{}", [&](void *lp) { return KORVAL_GetMasterSlaveConfig(lp, masterSlave.get()); },
         "GET /OVRA/V1.0/System/MasterSlave/Mode", nullptr},
        {"lock", "{\"Num\":0}", [&](void *lp) { return KORVAL_CreateRecordLock(lp, 2, 1, section.get(), &lockIds); },
         "PUT /OVRA/V1.0/Channels/2/Media/Video/Records/Lock", nullptr},
        {"unlock", "{}", [&](void *lp) { return KORVAL_DeleteRecordLock(lp, 2, &lockId, 1); },
         "PUT /OVRA/V1.0/Channels/2/Media/Video/Records/Unlock", nullptr},
        {"locks", "{\"Total\":0}", [&](void *lp) { return KORVAL_FindRecordLockList(lp, lockQuery.get()) != nullptr; },
         "POST /OVRA/V1.0/Channels/Media/Video/Records/Lock", nullptr},
        {"templates", "{}", [&](void *lp) { return KORVAL_GetTimeTemplateList(lp, 3, templates.get()); },
         "GET /OVRA/V1.0/Plan/TimeTemplate/TimeTemplates?TemplateType=3", nullptr},
        {"template", "{}", [&](void *lp) { return KORVAL_GetTimeTemplateInfo(lp, -8, timeTemplate.get()); },
         "GET /OVRA/V1.0/Plan/TimeTemplate/-8", nullptr},
        {"holidays", "{}", [&](void *lp) { return KORVAL_GetHolidayInfoList(lp, holidays.get()); },
         "GET /OVRA/V1.0/Plan/Holiday/HolidayInfos", nullptr},
    };
    for (const Golden &g : goldens) {
        reply(g.data);
        g.call(lpUserID);
        EXPECT_EQ(firstLine(), g.line) << g.name;
        if (g.body != nullptr) {
            EXPECT_NE(firstBody().find(g.body), std::string::npos) << g.name << ": " << firstBody();
        }
    }
}

TEST_F(PlatformGolden, NewIDsReachTheCaller)
{
    auto view = zeroed<PlanDetailInfo>();
    auto plan = zeroed<ViewPlanScenesInfo>();
    auto marker = zeroed<MarkersInfo>();
    auto pic = zeroed<PicInfo>();
    auto scheme = zeroed<DCSchemeRes>();
    UINT32 udwID = 0;
    // Views and schemes take the envelope's "CreatedID", plans the Data's "ID".
    reply("{}");
    answer("POST", "/OVRA/V1.0/Manage/View", devsim::Reply::envelope(0, "{}", "8"));
    ASSERT_TRUE(KORVAL_AddView(lpUserID, view.get(), &udwID));
    EXPECT_EQ(udwID, 8u);
    reply("{\"ID\":9}");
    ASSERT_TRUE(KORVAL_AddViewPlan(lpUserID, plan.get(), &udwID));
    EXPECT_EQ(udwID, 9u);
    answer("POST", "/OVRA/V1.0/Emaps/Markers", devsim::Reply::envelope(0, "{\"CreatedID\":10}", "10"));
    ASSERT_TRUE(KORVAL_AddEMapMarker(lpUserID, marker.get(), &udwID));
    EXPECT_EQ(udwID, 10u);
    reply("{\"CreatedID\":11,\"URL\":\"/Emaps/Pictures/11.png\"}");
    ASSERT_TRUE(KORVAL_AddEMapPic(lpUserID, pic.get()));
    EXPECT_EQ(pic->udwID, 11u);
    EXPECT_STREQ(pic->szURL, "/Emaps/Pictures/11.png");
    answer("POST", "/OVRA/V1.0/Manage/SequenceResource", devsim::Reply::envelope(0, "{}", "12"));
    ASSERT_TRUE(KORVAL_AddDCSchemeRes(lpUserID, scheme.get(), &udwID));
    EXPECT_EQ(udwID, 12u);
}

TEST_F(PlatformGolden, MapSettingsKeptByThePlatformReadBack)
{
    server.clearRoutes();
    server.store("/OVRA/V1.0/Emaps/BasicInfo");
    MapConfigInfo set = {2, 30.5, -114.25, 12};
    ASSERT_TRUE(KORVAL_SetEMapBasicInfo(lpUserID, &set));
    MapConfigInfo got = {};
    ASSERT_TRUE(KORVAL_GetEMapBasicInfo(lpUserID, &got));
    EXPECT_EQ(got.udwType, 2u);
    EXPECT_DOUBLE_EQ(got.dLatitude, 30.5);
    EXPECT_DOUBLE_EQ(got.dLongitude, -114.25);
    EXPECT_EQ(got.udwInitZoomLevel, 12u);
}

TEST_F(PlatformGolden, MarkersAndGroupWindowsFillTheCallersRecords)
{
    reply(R"({"MarkerInfoList":[{"ID":1,"Type":4,"PosX":2.5,"Name":"door"},{"ID":2,"Type":7}]})");
    void *lpFind = KORVAL_FindEMapMarkerList(lpUserID, KORVAL_EMAP_MARKER_TYPE_ALL);
    ASSERT_NE(lpFind, nullptr);
    MarkersInfo st;
    ASSERT_TRUE(KORVAL_FindNextEMapMarker(lpFind, &st));
    EXPECT_EQ(st.udwType, 4u);
    EXPECT_DOUBLE_EQ(st.dPosX, 2.5);
    EXPECT_STREQ(st.szName, "door");
    ASSERT_TRUE(KORVAL_FindNextEMapMarker(lpFind, &st));
    EXPECT_EQ(st.udwType, 7u);
    EXPECT_FALSE(KORVAL_FindNextEMapMarker(lpFind, &st));
    EXPECT_TRUE(KORVAL_FindCloseEMapMarker(lpFind));
    EXPECT_NE(logText().find("succeed, find handle : "), std::string::npos);

    const std::string kArea = R"("AreaInfo":{"TopLeft":{"X":1,"Y":2},"BotRight":{"X":3,"Y":4}})";
    reply(R"({"GroupWindowID":8,"Status":1,"SequenceID":5,"SequenceStatus":2,"GroupWindowNum ":2,)"
          R"("GroupWindowInfoList":[{"ID":3,"Name":"w3",)" + kArea + R"(},{"ID":4,"Name":"w4",)" + kArea + "}]}");
    GroupWindowInfo astWindows[1] = {};
    GroupSeqInfo group = {0, 0, 0, 0, 1, astWindows};
    EXPECT_FALSE(KORVAL_GetGroupSeqInfo(lpUserID, 2, 8, &group));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(group.udwWindowNum, 2u);  // the room the group needs
    GroupWindowInfo astRoom[2] = {};
    group.pstWindowList = astRoom;
    ASSERT_TRUE(KORVAL_GetGroupSeqInfo(lpUserID, 2, 8, &group));
    EXPECT_EQ(group.udwSequenceID, 5u);
    EXPECT_STREQ(astRoom[1].szName, "w4");
    EXPECT_EQ(astRoom[1].udwBotRightY, 4u);
}

}  // namespace
