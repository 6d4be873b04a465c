// Views, view plans, sequence group windows, decoder schemes and playback to
// a wall of a platform session: what each sends, fills and returns.
#include <cjson/cJSON.h>

#include <cstdio>
#include <string>

#include "system/unfiled_golden.h"

using namespace ns_Velkit;

namespace unfiled_test {
namespace {

std::unique_ptr<PlanDetailInfo> view(int32_t dwResNum)
{
    auto p = zeroed<PlanDetailInfo>();
    p->dwID = 6;
    std::strcpy(p->szName, "hall");
    std::strcpy(p->szDesc, "two cams");
    p->dwLayout = 4;
    p->dwResNum = dwResNum;
    for (int32_t i = 0; i < KORVAL_MAX_VIEW_RES_NUM; ++i) {
        p->astRes[i] = ViewResInfo{i, 1, 100 + i, 0, -1};
    }
    return p;
}

std::unique_ptr<ViewPlanScenesInfo> plan(uint32_t udwMode, uint32_t udwEntries)
{
    auto p = zeroed<ViewPlanScenesInfo>();
    p->dwID = -2;
    std::strcpy(p->szName, "rounds");
    std::strcpy(p->szDesc, "night");
    p->udwStatus = 1;
    p->udwMode = udwMode;
    p->udwEntryNum = udwEntries;
    for (uint32_t i = 0; i < KORVAL_MAX_VIEW_PLAN_ENTRY_NUM; ++i) {
        p->astEntry[i].udwViewID = i + 1;
        p->astEntry[i].udwInterval = 30;
        std::snprintf(p->astEntry[i].szStartTime, sizeof(p->astEntry[i].szStartTime), "%02u:00:00", i % 24);
    }
    return p;
}

std::unique_ptr<DCSchemeRes> scheme(int32_t dwChannels)
{
    auto p = zeroed<DCSchemeRes>();
    p->dwID = 12;
    p->dwEnable = -1;
    std::strcpy(p->szName, "tour");
    std::strcpy(p->szDesc, "lobby");
    p->dwIntervalTime = 15;
    p->dwChannelNum = dwChannels;
    for (int32_t i = 0; i < KORVAL_MAX_DC_SCHEME_CHN_NUM; ++i) {
        p->astChannel[i] = DCSchemeChnInfo{i, 40 + i, 1, 0};
    }
    return p;
}

// Number of items of the array at a path of keys ("3" steps into an array).
int arraySize(const std::string &strJson, std::initializer_list<const char *> path)
{
    cJSON *pRoot = cJSON_Parse(strJson.c_str());
    const cJSON *p = pRoot;
    for (const char *pszStep : path) {
        p = (pszStep[0] >= '0' && pszStep[0] <= '9') ? cJSON_GetArrayItem(p, std::atoi(pszStep))
                                                       : cJSON_GetObjectItem(p, pszStep);
    }
    int n = cJSON_IsArray(p) ? cJSON_GetArraySize(p) : -1;
    cJSON_Delete(pRoot);
    return n;
}

// The body of the one request sent since the reply was set.
std::string bodyOf(const std::string &strSent)
{
    size_t at = strSent.find(' ', strSent.find(' ') + 1);
    return at == std::string::npos ? std::string() : strSent.substr(at + 1);
}

std::unique_ptr<ViewIDList> ids(std::initializer_list<uint32_t> values, IDResultInfo *pEntries)
{
    auto p = zeroed<ViewIDList>();
    uint32_t i = 0;
    for (uint32_t v : values) {
        std::memset(&pEntries[i], kMark, sizeof(IDResultInfo));
        pEntries[i++].udwID = v;
    }
    p->udwNum = i;
    p->pstIDList = pEntries;
    return p;
}

const std::string kTwoRes =
    R"({"WindowsIndex":0,"ResourceType":1,"ResourceID":100,"StreamIndex":0,"PresetID":-1},)"
    R"({"WindowsIndex":1,"ResourceType":1,"ResourceID":101,"StreamIndex":0,"PresetID":-1})";

const Golden kViews[] = {
    {"Add", "{}", "17", 0,
     [](CVudAdaice &dev) {
         uint32_t udwID = 0;
         uint32_t udwRet = dev.addView(view(2).get(), &udwID);
         EXPECT_EQ(udwID, 17u);
         return udwRet;
     },
     0, R"(POST /OVRA/V1.0/Manage/View {"Name":"hall","Desc":"two cams","Layout":4,"Resource":[)" + kTwoRes + "]}"},
    {"AddWithoutCreatedID", "{}", "", 0,
     [](CVudAdaice &dev) {
         uint32_t udwID = 8;
         uint32_t udwRet = dev.addView(view(0).get(), &udwID);
         EXPECT_EQ(udwID, 8u);
         return udwRet;
     },
     0, R"(POST /OVRA/V1.0/Manage/View {"Name":"hall","Desc":"two cams","Layout":4,"Resource":[]})"},
    {"ModifyNegativeCount", "{}", "", 0, [](CVudAdaice &dev) { return dev.modifyView(view(-1).get()); }, 0,
     R"(PUT /OVRA/V1.0/Manage/View {"ID":6,"Name":"hall","Desc":"two cams","Layout":4,"Resource":[]})"},
    {"ModifyRefused", "{}", "", 60001, [](CVudAdaice &dev) { return dev.modifyView(view(2).get()); }, 60001, "*"},
    {"DeleteThreeGetTwoResults", R"({"Result":[{"ResultCode":0},{"ResultCode":"7"}]})", "", 0,
     [](CVudAdaice &dev) {
         IDResultInfo ast[3];
         auto p = ids({1, 2, 0x80000000u}, ast);
         uint32_t udwRet = dev.deleteView(p.get());
         EXPECT_EQ(ast[0].dwResultCode, 0);
         EXPECT_EQ(ast[1].dwResultCode, 7);
         EXPECT_EQ(static_cast<uint32_t>(ast[2].dwResultCode), kMarkWord);
         return udwRet;
     },
     0, R"(DELETE /OVRA/V1.0/Manage/View {"ID":[1,2,-2147483648]})"},
    {"DeleteMoreResultsThanIDs", R"({"Result":[{"ResultCode":3},{"ResultCode":4}]})", "", 0,
     [](CVudAdaice &dev) {
         IDResultInfo ast[2];
         auto p = ids({1, 2}, ast);
         p->udwNum = 1;
         uint32_t udwRet = dev.deleteView(p.get());
         EXPECT_EQ(ast[0].dwResultCode, 3);
         EXPECT_EQ(static_cast<uint32_t>(ast[1].dwResultCode), kMarkWord);
         return udwRet;
     },
     0, R"(DELETE /OVRA/V1.0/Manage/View {"ID":[1]})"},
    {"DeleteWithoutResult", R"({})", "", 0,
     [](CVudAdaice &dev) {
         IDResultInfo ast[1];
         return dev.deleteView(ids({1}, ast).get());
     },
     204, "*"},
    {"DeleteCountWithoutEntries", "{}", "", 0,
     [](CVudAdaice &dev) {
         ViewIDList st{2, nullptr};
         return dev.deleteView(&st);
     },
     102, ""},
    {"List", R"({"Views":[{"ID":1,"Name":"a","Desc":"d","Layout":9},{"ID":2,"Name":"b"},7]})", "", 0,
     [](CVudAdaice &dev) {
         CViewQryList list;
         uint32_t udwRet = dev.getViewList(&list);
         EXPECT_EQ(list.size(), 3u);
         if (list.size() == 3) {
             auto it = list.m_lstRecord.begin();
             EXPECT_EQ(it->dwLayout, 9);
             EXPECT_STREQ((++it)->szName, "b");
             EXPECT_EQ(it->dwLayout, 0);  // missing in the reply: cleared
             EXPECT_EQ((++it)->dwID, 0);
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Manage/View/"},
    {"ListWithoutViews", R"({"Num":2})", "", 0,
     drained<CViewQryList>(&CVudAdaice::getViewList),
     204, "*"},
    {"ListEmpty", R"({"Views":[]})", "", 0,
     drained<CViewQryList>(&CVudAdaice::getViewList),
     205, "*"},
    {"Resources", R"({"Resource":[{"WindowsIndex":2,"ResourceType":"3","ResourceID":7},{}]})", "", 0,
     [](CVudAdaice &dev) {
         CViewResQryList list;
         uint32_t udwRet = dev.getViewResList(-3, &list);
         EXPECT_EQ(list.size(), 2u);
         if (!list.empty()) {
             const ViewResInfo &st = list.front();
             EXPECT_EQ(st.dwWindowsIndex, 2);
             EXPECT_EQ(st.dwResourceType, 3);  // signed readers take numeric texts
             EXPECT_EQ(st.dwPresetID, 0);
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Manage/View/-3"},
    {"ResourcesMissing", R"({})", "", 0,
     drained<CViewResQryList>(&CVudAdaice::getViewResList, 1),
     204, "*"},
    {"ResourcesEmpty", R"({"Resource":[]})", "", 0,
     drained<CViewResQryList>(&CVudAdaice::getViewResList, 1),
     205, "*"},
};
INSTANTIATE_TEST_SUITE_P(Views, UnfiledGolden, ::testing::ValuesIn(kViews), goldenName);

std::string intervalItems(int n)
{
    return repeat(n, [](int i) { return R"({"ViewID":)" + std::to_string(i + 1) + R"(,"Interval":)" + std::to_string(10 * i) + "}"; });
}

const Golden kPlans[] = {
    {"AddInterval", R"({"ID":9})", "", 0,
     [](CVudAdaice &dev) {
         uint32_t udwID = 0;
         uint32_t udwRet = dev.addViewPlan(plan(0, 2).get(), &udwID);
         EXPECT_EQ(udwID, 9u);
         return udwRet;
     },
     0,
     R"(POST /OVRA/V1.0/Media/ViewPlans {"ID":-2,"Name":"rounds","Desc":"night","Status":1,"Mode":0,)"
     R"("IntervalModeInfo":{"Num":2,"IntervalInfoList":[{"ViewID":1,"Interval":30},{"ViewID":2,"Interval":30}]}})"},
    {"AddTimeTableWithoutReplyID", "{}", "", 0,
     [](CVudAdaice &dev) {
         uint32_t udwID = 4;
         uint32_t udwRet = dev.addViewPlan(plan(1, 1).get(), &udwID);
         EXPECT_EQ(udwID, 4u);
         return udwRet;
     },
     0,
     R"(POST /OVRA/V1.0/Media/ViewPlans {"ID":-2,"Name":"rounds","Desc":"night","Status":1,"Mode":1,)"
     R"("TimeTableModeInfo":{"Num":1,"TimeTableInfoList":[{"ViewID":1,"StartTime":"00:00:00"}]}})"},
    {"ModifyOtherModeSendsNoModeObject", "{}", "", 0,
     [](CVudAdaice &dev) { return dev.modifyViewPlan(77, plan(2, 3).get()); }, 0,
     R"(PUT /OVRA/V1.0/Media/ViewPlans/77 {"ID":-2,"Name":"rounds","Desc":"night","Status":1,"Mode":2})"},
    {"Operate", "{}", "", 0, [](CVudAdaice &dev) { return dev.setViewPlanOperate(4000000000u, 3); }, 0,
     R"(PUT /OVRA/V1.0/Media/ViewPlans/4000000000/Operate {"Operation":3})"},
    {"Delete", "{}", "", 0, [](CVudAdaice &dev) { return dev.deleteViewPlan(5); }, 0,
     "DELETE /OVRA/V1.0/Media/ViewPlans/5"},
    {"DeleteRefused", "{}", "", 3005, [](CVudAdaice &dev) { return dev.deleteViewPlan(5); }, 3005, "*"},
    {"GetInterval",
     R"({"ID":"5","Name":"p","Desc":"q","Status":2,"Mode":0,"IntervalModeInfo":{"Num":9,"IntervalInfoList":[)" +
         intervalItems(3) + "]}}",
     "", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ViewPlanScenesInfo>();
         uint32_t udwRet = dev.getViewPlan(5, p.get());
         EXPECT_EQ(p->dwID, 5);
         EXPECT_EQ(p->udwStatus, 2u);
         EXPECT_EQ(p->udwEntryNum, 3u);  // the entries filled, not the 9 announced
         EXPECT_EQ(p->astEntry[2].udwViewID, 3u);
         EXPECT_EQ(p->astEntry[2].udwInterval, 20u);
         EXPECT_EQ(p->astEntry[3].udwViewID, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Media/ViewPlans/5"},
    {"GetIntervalCutToTheRecord",
     R"({"Mode":0,"IntervalModeInfo":{"Num":1100,"IntervalInfoList":[)" + intervalItems(1100) + "]}}", "", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ViewPlanScenesInfo>();
         uint32_t udwRet = dev.getViewPlan(1, p.get());
         EXPECT_EQ(p->udwEntryNum, 1024u);
         EXPECT_EQ(p->astEntry[1023].udwViewID, 1024u);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "*"},
    {"GetTimeTableWithoutList", R"({"Mode":1,"TimeTableModeInfo":{"Num":5}})", "", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ViewPlanScenesInfo>();
         uint32_t udwRet = dev.getViewPlan(1, p.get());
         EXPECT_EQ(p->udwEntryNum, 0u);
         EXPECT_EQ(p->astEntry[0].udwViewID, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"GetOtherModeReadsNoEntries",
     R"({"Mode":2,"IntervalModeInfo":{"Num":1,"IntervalInfoList":[{"ViewID":1}]}})", "", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ViewPlanScenesInfo>();
         uint32_t udwRet = dev.getViewPlan(1, p.get());
         EXPECT_EQ(p->udwMode, 2u);
         EXPECT_EQ(p->udwEntryNum, kMarkWord);
         EXPECT_EQ(p->astEntry[0].udwViewID, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"List",
     R"({"Num":2,"ViewPlanList":[{"ID":1,"Mode":1,"TimeTableModeInfo":{"TimeTableInfoList":[{"ViewID":4,"StartTime":"08:30:00.123456789"}]}},)"
     R"({"ID":2,"Mode":7}]})",
     "", 0,
     [](CVudAdaice &dev) {
         uint32_t udwNum = 0;
         CZRViewPlansInfoQryList list;
         uint32_t udwRet = dev.getViewPlanList(&udwNum, &list);
         EXPECT_EQ(udwNum, 2u);
         EXPECT_EQ(list.size(), 2u);
         if (list.size() == 2) {
             const ViewPlanInfo &first = list.front();
             EXPECT_EQ(first.udwEntryNum, 1u);
             EXPECT_STREQ(first.astEntry[0].szStartTime, "08:30:00.123456");  // cut to its field
             EXPECT_EQ(list.m_lstRecord.back().udwEntryNum, 0u);  // a record starts cleared
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Media/ViewPlans"},
    {"ListShortOfItsCount", R"({"Num":3,"ViewPlanList":[{"ID":1},{"ID":2}]})", "", 0,
     [](CVudAdaice &dev) {
         uint32_t udwNum = 0;
         CZRViewPlansInfoQryList list;
         uint32_t udwRet = dev.getViewPlanList(&udwNum, &list);
         EXPECT_EQ(udwNum, 3u);
         EXPECT_EQ(list.size(), 2u);
         return udwRet;
     },
     204, "*"},
    {"ListEmpty", R"({"Num":0,"ViewPlanList":[{"ID":1}]})", "", 0,
     [](CVudAdaice &dev) {
         uint32_t udwNum = 5;
         CZRViewPlansInfoQryList list;
         uint32_t udwRet = dev.getViewPlanList(&udwNum, &list);
         EXPECT_EQ(udwNum, 0u);
         EXPECT_TRUE(list.empty());
         return udwRet;
     },
     205, "*"},
    {"ListWithoutPlans", R"({"Num":1})", "", 0,
     [](CVudAdaice &dev) {
         uint32_t udwNum = 0;
         CZRViewPlansInfoQryList list;
         return dev.getViewPlanList(&udwNum, &list);
     },
     204, "*"},
};
INSTANTIATE_TEST_SUITE_P(ViewPlans, UnfiledGolden, ::testing::ValuesIn(kPlans), goldenName);

std::string windowItem(int i, bool bBotRight = true)
{
    return R"({"ID":)" + std::to_string(i) + R"(,"DecodeChlID":3,"Name":"w)" + std::to_string(i) +
           R"(","Layer":2,"AreaInfo":{"TopLeft":{"X":1,"Y":2})" + (bBotRight ? R"(,"BotRight":{"X":3,"Y":4})" : "") +
           "}}";
}

std::string group(const char *pszCountKey, int n, int items)
{
    return R"({"GroupWindowID":8,"Status":1,"SequenceID":5,"SequenceStatus":2,")" + std::string(pszCountKey) +
           R"(":)" + std::to_string(n) + R"(,"GroupWindowInfoList":[)" + repeat(items, [](int i) { return windowItem(i); }) +
           "]}";
}

const Golden kGroups[] = {
    {"TooSmall", group("GroupWindowNum ", 6, 6), "", 0,
     [](CVudAdaice &dev) {
         GroupWindowInfo ast[4];
         std::memset(ast, kMark, sizeof(ast));
         GroupSeqInfo st{0, 0, 0, 0, 4, ast};
         uint32_t udwRet = dev.getGroupSeqInfo(2, 8, &st);
         EXPECT_EQ(st.udwWindowNum, 6u);
         EXPECT_EQ(st.udwSequenceID, 5u);
         EXPECT_EQ(ast[0].udwID, kMarkWord);
         return udwRet;
     },
     130, "GET /OVRA/V1.0/System/Displayer/TVWalls/2/Scenes/SequenceGroupWindows/8"},
    {"NoArray", group("GroupWindowNum ", 2, 2), "", 0,
     [](CVudAdaice &dev) {
         GroupSeqInfo st{0, 0, 0, 0, 8, nullptr};
         uint32_t udwRet = dev.getGroupSeqInfo(2, 8, &st);
         EXPECT_EQ(st.udwWindowNum, 2u);
         return udwRet;
     },
     130, "*"},
    {"Fills", group("GroupWindowNum ", 6, 7), "", 0,
     [](CVudAdaice &dev) {
         GroupWindowInfo ast[8];
         std::memset(ast, kMark, sizeof(ast));
         GroupSeqInfo st{0, 0, 0, 0, 8, ast};
         uint32_t udwRet = dev.getGroupSeqInfo(2, 8, &st);
         EXPECT_EQ(st.udwWindowNum, 8u);  // the caller's room stays
         EXPECT_EQ(st.udwSequenceStatus, 2u);
         EXPECT_EQ(ast[5].udwID, 5u);
         EXPECT_STREQ(ast[5].szName, "w5");
         EXPECT_EQ(ast[5].udwLayer, 2u);
         EXPECT_EQ(ast[5].udwBotRightY, 4u);
         EXPECT_EQ(ast[5].udwZoomType, kMarkWord);  // not in the reply
         EXPECT_EQ(ast[6].udwID, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"CountKeyWithoutItsBlank", group("GroupWindowNum", 2, 2), "", 0,
     [](CVudAdaice &dev) {
         GroupWindowInfo ast[2];
         GroupSeqInfo st{0, 0, 0, 0, 2, ast};
         return dev.getGroupSeqInfo(2, 8, &st);
     },
     205, "*"},
    {"WithoutWindowList", R"({"GroupWindowNum ":1})", "", 0,
     [](CVudAdaice &dev) {
         GroupWindowInfo ast[2];
         GroupSeqInfo st{0, 0, 0, 0, 2, ast};
         return dev.getGroupSeqInfo(2, 8, &st);
     },
     204, "*"},
    {"WindowWithoutBotRight",
     R"({"GroupWindowNum ":3,"GroupWindowInfoList":[)" + windowItem(0) + "," + windowItem(1, false) + "," + windowItem(2) +
         "]}",
     "", 0,
     [](CVudAdaice &dev) {
         GroupWindowInfo ast[3];
         std::memset(ast, kMark, sizeof(ast));
         GroupSeqInfo st{0, 0, 0, 0, 3, ast};
         uint32_t udwRet = dev.getGroupSeqInfo(2, 8, &st);
         EXPECT_EQ(ast[0].udwBotRightX, 3u);
         EXPECT_EQ(ast[1].udwTopLeftY, 2u);
         EXPECT_EQ(ast[1].udwBotRightX, kMarkWord);
         EXPECT_EQ(ast[2].udwID, kMarkWord);
         return udwRet;
     },
     204, "*"},
    {"Status", "{}", "", 0, [](CVudAdaice &dev) { return dev.setGroupSeqStatus(2, 8, 1); }, 0,
     R"(PUT /OVRA/V1.0/System/Displayer/TVWalls/2/Scenes/SequenceGroupWindows/8/Status {"Status":1})"},
};
INSTANTIATE_TEST_SUITE_P(GroupWindows, UnfiledGolden, ::testing::ValuesIn(kGroups), goldenName);

const std::string kSchemeHead = R"({"Name":"tour","Desc":"lobby","IntervalTime":15,"Enable":-1,"Channel":)";

const Golden kSchemes[] = {
    {"Add", "{}", "31", 0,
     [](CVudAdaice &dev) {
         uint32_t udwID = 0;
         uint32_t udwRet = dev.addDCSchemeRes(scheme(2).get(), &udwID);
         EXPECT_EQ(udwID, 31u);
         return udwRet;
     },
     0,
     "POST /OVRA/V1.0/Manage/SequenceResource " + kSchemeHead +
         R"([{"Index":0,"ChannelID":40,"StreamIndex":1,"PresetID":0},{"Index":1,"ChannelID":41,"StreamIndex":1,"PresetID":0}]})"},
    {"ModifyNegativeCount", "{}", "", 0, [](CVudAdaice &dev) { return dev.modifyDCSchemeRes(scheme(-1).get()); }, 0,
     "PUT /OVRA/V1.0/Manage/SequenceResource/12 " + kSchemeHead + "[]}"},
    {"Delete", R"({"Result":[{"ResultCode":1}]})", "", 0,
     [](CVudAdaice &dev) {
         IDResultInfo ast[2];
         auto p = ids({3, 4}, ast);
         uint32_t udwRet = dev.deleteDCSchemeRes(p.get());
         EXPECT_EQ(ast[0].dwResultCode, 1);
         EXPECT_EQ(static_cast<uint32_t>(ast[1].dwResultCode), kMarkWord);
         return udwRet;
     },
     0, R"(DELETE /OVRA/V1.0/Manage/SequenceResource {"ID":[3,4]})"},
    {"EnableAnyNonZero", R"({"Result":[]})", "", 0,
     [](CVudAdaice &dev) {
         IDResultInfo ast[1];
         return dev.enabledDCSchemeRes(5, ids({3}, ast).get());
     },
     0, R"(PUT /OVRA/V1.0/Manage/SequenceResource/ResourceEnable {"ResourceID":[3],"Enable":true})"},
    {"DisableWithoutResult", R"({})", "", 0,
     [](CVudAdaice &dev) {
         IDResultInfo ast[1];
         return dev.enabledDCSchemeRes(0, ids({3}, ast).get());
     },
     204, R"(PUT /OVRA/V1.0/Manage/SequenceResource/ResourceEnable {"ResourceID":[3],"Enable":false})"},
    {"List", R"({"Resource":[{"ID":"4","Name":"a","Desc":"b","Enable":1,"IntervalTime":9}]})", "", 0,
     [](CVudAdaice &dev) {
         CDCSchemeResQryList list;
         uint32_t udwRet = dev.getDCSchemeResList(&list);
         EXPECT_EQ(list.size(), 1u);
         if (!list.empty()) {
             EXPECT_EQ(list.front().dwID, 4);
             EXPECT_EQ(list.front().dwEnable, 1);
             EXPECT_STREQ(list.front().szDesc, "b");
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Manage/SequenceResource"},
    {"ListMissing", R"({})", "", 0,
     drained<CDCSchemeResQryList>(&CVudAdaice::getDCSchemeResList),
     204, "*"},
    {"ListEmpty", R"({"Resource":[]})", "", 0,
     drained<CDCSchemeResQryList>(&CVudAdaice::getDCSchemeResList),
     205, "*"},
    {"DetailCutTo256Channels",
     R"({"ID":12,"Enable":"1","Name":"n","IntervalTime":"20","Channel":[)" +
         repeat(300, [](int i) { return R"({"Index":)" + std::to_string(i) + R"(,"ChannelID":7})"; }) + "]}",
     "", 0,
     [](CVudAdaice &dev) {
         auto p = marked<DCSchemeResInfo>();
         uint32_t udwRet = dev.getDCSchemeResDetailInfo(12, p.get());
         EXPECT_EQ(p->dwID, 12);
         EXPECT_EQ(p->dwEnable, 0);  // read unsigned: a text is 0
         EXPECT_EQ(p->dwIntervalTime, 20);
         EXPECT_EQ(p->dwChannelNum, 256);
         EXPECT_EQ(p->astChannel[255].dwIndex, 255);
         EXPECT_EQ(p->astChannel[255].dwPresetID, static_cast<int32_t>(kMarkWord));
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Manage/SequenceResource/12"},
    {"DetailWithoutChannels", R"({"ID":12,"Name":"n","Desc":"d"})", "", 0,
     [](CVudAdaice &dev) {
         auto p = marked<DCSchemeResInfo>();
         uint32_t udwRet = dev.getDCSchemeResDetailInfo(12, p.get());
         EXPECT_STREQ(p->szDesc, "d");
         EXPECT_EQ(static_cast<uint32_t>(p->dwChannelNum), kMarkWord);
         return udwRet;
     },
     204, "*"},
    {"PlaybackToWall", "{}", "88", 0,
     [](CVudAdaice &dev) {
         DCPlaybackWallCond st{5, 2, 3, 4, {}, 1700000000, 1700003600};
         uint32_t udwSession = 0;
         uint32_t udwRet = dev.transDCPlayBackToWall(&st, "rs-1", &udwSession);
         EXPECT_EQ(udwSession, 88u);
         return udwRet;
     },
     0,
     R"(POST /OVRA/V1.0/Manage/TVWalls/2/Scenes/Windows/3/Panes/4/Replay )"
     R"({"ChlID":5,"SessionID":"rs-1","BeginTime":1700000000,"EndTime":1700003600})"},
    {"PlaybackToWallWithoutCreatedID", "{}", "", 0,
     [](CVudAdaice &dev) {
         DCPlaybackWallCond st{5, 2, 3, 4, {}, 0, 1};
         uint32_t udwSession = 6;
         uint32_t udwRet = dev.transDCPlayBackToWall(&st, "rs-1", &udwSession);
         EXPECT_EQ(udwSession, 6u);
         return udwRet;
     },
     0, "*"},
};
INSTANTIATE_TEST_SUITE_P(Schemes, UnfiledGolden, ::testing::ValuesIn(kSchemes), goldenName);

// Counts beyond the record: the entries sent stop at its room; a plan's
// count goes out as the record holds it.
TEST_F(UnfiledSession, SentEntriesStopAtTheRecord)
{
    ASSERT_EQ(dev().addView(view(300).get(), nullptr), 0u);
    EXPECT_EQ(arraySize(bodyOf(sent()), {"Resource"}), 256);
    ASSERT_EQ(dev().addDCSchemeRes(scheme(300).get(), nullptr), 0u);
    EXPECT_EQ(arraySize(bodyOf(sent()), {"Channel"}), 256);
    ASSERT_EQ(dev().addViewPlan(plan(0, 1500).get(), nullptr), 0u);
    const std::string strBody = bodyOf(sent());
    EXPECT_NE(strBody.find(R"("IntervalModeInfo":{"Num":1500,)"), std::string::npos);
    EXPECT_EQ(arraySize(strBody, {"IntervalModeInfo", "IntervalInfoList"}), 1024);
}

// Bodies go out formatted.
TEST_F(UnfiledSession, BodiesArePrintedFormatted)
{
    ASSERT_EQ(dev().setGroupSeqStatus(1, 1, 1), 0u);
    devsim::Request req;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/Displayer/*", &req));
    EXPECT_EQ(req.body, "{\n\t\"Status\":\t1\n}");
}

// A plan written and read back from a device that keeps it.
TEST_F(UnfiledSession, PlanRoundTrip)
{
    server.clearRoutes();
    device->store("/OVRA/V1.0/Media/ViewPlans/*");
    auto pSent = plan(1, 5);
    ASSERT_EQ(dev().modifyViewPlan(3, pSent.get()), 0u);
    auto pRead = marked<ViewPlanScenesInfo>();
    ASSERT_EQ(dev().getViewPlan(3, pRead.get()), 0u);
    EXPECT_EQ(pRead->dwID, -2);
    EXPECT_STREQ(pRead->szDesc, "night");
    EXPECT_EQ(pRead->udwMode, 1u);
    EXPECT_EQ(pRead->udwEntryNum, 5u);
    EXPECT_STREQ(pRead->astEntry[4].szStartTime, "04:00:00");
    EXPECT_EQ(pRead->astEntry[4].udwInterval, kMarkWord);  // not a key of this mode
    EXPECT_EQ(pRead->astEntry[5].udwViewID, kMarkWord);
}

}  // namespace
}  // namespace unfiled_test
