// Monitoring tasks, their rules, linkage actions and plans, their capacity,
// progress, results and member states, and face member uploads through
// their exports against the simulated device.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/bp/mem_management.h"
#include "smart/smart_fixture.h"

using namespace smart_test;

namespace {

// A task with one of everything, on the heap (its records are large).
struct Task {
    std::unique_ptr<PersonMonitorInfo> info{new PersonMonitorInfo()};
    std::unique_ptr<LinkageStrategy[]> strategies{new LinkageStrategy[2]()};
    UINT32 channels[4] = {1, 2, 3, 4};

    Task()
    {
        MonitorRuleInfo &r = info->stMonitorRuleInfo;
        r.dwEnabled = 1;
        setText(r.szName, "Door");
        setText(r.szReason, "r");
        r.udwMonitorRuleType = 2;
        r.udwMonitorType = 1;
        r.udwLibNum = 1;
        r.audwLibIDList[0] = 3;
        r.udwMultipleValue = 80;
        setText(r.szMatchSucceedMsg, "ok");
        setText(r.szMatchFailedMsg, "no");
        r.udwPersonNum = 1;
        r.astPersonInfoList[0].udwPersonID = 5;
        setText(r.astPersonInfoList[0].szPersonName, "Ann");
        r.udwChannelNum = 1;
        r.pudwChannelIDList = channels;
        info->udwLinkageStrategyNum = 1;
        info->pstLinkageStrategyList = strategies.get();
        strategies[0].udwType = 1;
        strategies[0].stActionList.udwNum = 2;
        strategies[0].stActionList.astActions[0].udwActID = 9;
        strategies[0].stActionList.astActions[1].udwActID = 4;
        MonitorWeekPlan &w = info->stWeekPlan;
        w.dwEnabled = 1;
        w.udwNum = 1;
        w.astDays[0].udwID = 1;
        w.astDays[0].udwSectionNum = 1;
        setText(w.astDays[0].astSections[0].szBegin, "00:00:00");
        setText(w.astDays[0].astSections[0].szEnd, "23:59:59");
        w.astDays[0].astSections[0].udwArmingType = 1;
        info->stMonitorDefenceInfo.ddwValidBeginTime = 1700000000;
        info->stMonitorDefenceInfo.ddwValidEndTime = 4294967296LL;
        info->stMonitorDefenceInfo.udwTimeTemplateID = 2;
    }
};

const std::string kRuleKeys =
    R"("Enabled":1,"Name":"Door","Reason":"r",)";
const std::string kRuleMiddle =
    R"("MonitorType":1,"LibNum":1,"LibIDList":[3],"MultipleValue":80,"MatchSucceedMsg":"ok","MatchFailedMsg":"no",)"
    R"("PersonNum":1,"PersonInfoList":[{"PersonID":5,"PersonName":"Ann"}],"ChannelNum":1,"ChannelIDList":[1])";
const std::string kTaskRest =
    R"("LinkageStrategyNum":1,"LinkageStrategy":[{"Type":1,"LinkageActions":{"Num":2,"Actions":[{"ActID":9},)"
    R"({"ActID":4,"ActParam":{"Num":0,"ChannelPresetList":[]}}]}}],"WeekPlan":{"Enabled":1,"Num":1,"Days":[)"
    R"({"ID":1,"Num":1,"TimeSectionInfos":[{"Begin":"00:00:00","End":"23:59:59","ArmingType":1}]}]},)"
    R"("MonitorDefenceInfo":{"ValidBeginTime":1700000000,"ValidEndTime":4294967296,"TimeTemplateID":2}})";
const std::string kTaskBody = R"("MonitorBaseInfo":{)" + kRuleKeys + R"("MonitorRuleType":2,)" + kRuleMiddle +
                              R"(,"DeviceNum":0,"DeviceIDList":[]},)" + kTaskRest;
const std::string kMonitor = "/OVRA/V1.0/Smart/Face/Recognition/Monitor";

struct RequestCase {
    const char *name;
    std::function<BOOL(void *)> call;
    UINT32 error;         // the last error afterwards; kUntouched for success
    std::string request;  // "" when nothing may reach the device
};

void PrintTo(const RequestCase &c, std::ostream *os)
{
    *os << c.name;
}

template <typename Close>
BOOL closed(LPVOID h, Close close)
{
    return h != nullptr && close(h) ? TRUE : FALSE;
}

FaceMemberInfo member(const char *pszName)
{
    FaceMemberInfo st{};
    st.udwReqSeq = 1;
    setText(st.szName, pszName);
    st.udwGender = 2;
    setText(st.szBirthday, "1990-01-02");
    setText(st.szNation, "N");
    setText(st.szProvince, "P");
    setText(st.szCity, "C");
    st.udwIdentificationType = 1;
    setText(st.szIdentificationNumber, "X1");
    setText(st.stMemberImage.szName, "m.jpg");
    return st;
}

const RequestCase kRequests[] = {
    {"ListAllTasks",
     [](void *u) {
         MonitorQueryInfo q{10, 20, 1};
         return closed(KORVAL_FindPersonMonitorList(u, 9, &q), KORVAL_FindClosePersonMonitorList);
     },
     kUntouched, "GET " + kMonitor + "?Limit=10&Offset=20"},
    {"ListOneTask",
     [](void *u) {
         MonitorQueryInfo q{10, 4294967295u, 0};
         return closed(KORVAL_FindPersonMonitorList(u, 9, &q), KORVAL_FindClosePersonMonitorList);
     },
     kUntouched, "GET " + kMonitor + "?ID=9&Limit=10&Offset=4294967295"},
    {"AddTask",
     [](void *u) {
         Task t;
         MonitorChlInfo ast[1] = {};
         MonitorResultInfo r{1, ast};
         return KORVAL_AddPersonMonitorInfo(u, t.info.get(), &r);
     },
     kUntouched, "POST " + kMonitor + " {" + kTaskBody},
    {"AddTaskWithTooSmallAResultSendsNothing",
     [](void *u) {
         Task t;
         t.info->stMonitorRuleInfo.udwChannelNum = 3;
         MonitorChlInfo ast[2] = {};
         MonitorResultInfo r{2, ast};
         return KORVAL_AddPersonMonitorInfo(u, t.info.get(), &r);
     },
     KORVAL_E_NEED_MORE_MEMORY, ""},
    {"AddTaskWithoutResultArray",
     [](void *u) {
         Task t;
         MonitorResultInfo r{1, nullptr};
         return KORVAL_AddPersonMonitorInfo(u, t.info.get(), &r);
     },
     KORVAL_E_NULL_OBJECT, ""},
    {"AddTaskCountingStrategiesItHasNot",
     [](void *u) {
         Task t;
         t.info->pstLinkageStrategyList = nullptr;
         MonitorChlInfo ast[1] = {};
         MonitorResultInfo r{1, ast};
         return KORVAL_AddPersonMonitorInfo(u, t.info.get(), &r);
     },
     KORVAL_E_NULL_OBJECT, ""},
    {"SetTaskSendsItsIDFirst",
     [](void *u) {
         Task t;
         t.info->udwID = 7;
         return KORVAL_SetPersonMonitorRuleInfo(u, t.info.get());
     },
     kUntouched, "PUT " + kMonitor + "/7 {\"ID\":7," + kTaskBody},
    {"BatchDelete",
     [](void *u) {
         BatchResultEntry ast[2] = {};
         ast[0].udwID = 4;
         ast[1].udwID = 4294967295u;
         BatchResultList l{2, 0, ast};
         return KORVAL_BatchDeletePersonMonitorInfo(u, &l);
     },
     kUntouched, "DELETE " + kMonitor + R"( {"Num":2,"MonitorIDList":[4,4294967295]})"},
    {"DeleteOne", [](void *u) { return KORVAL_DeletePersonMonitorInfo(u, 7); }, kUntouched,
     "DELETE " + kMonitor + "/7"},
    {"ReadOneTask",
     [](void *u) {
         Task t;
         t.info->udwID = 3;
         return KORVAL_GetPersonMonitorRuleInfo(u, t.info.get());
     },
     kUntouched, "GET " + kMonitor + "/3"},
    {"ReadRule",
     [](void *u) {
         MonitorRuleInfo r{};
         return KORVAL_GetFaceMonitorRule(u, 3, &r);
     },
     kUntouched, "GET " + kMonitor + "/3/RuleInfo"},
    {"SetRuleWithoutTypeOrDevices",
     [](void *u) {
         Task t;
         t.info->stMonitorRuleInfo.udwDeviceNum = 2;
         return KORVAL_SetFaceMonitorRule(u, 3, &t.info->stMonitorRuleInfo);
     },
     kUntouched, "PUT " + kMonitor + "/3/RuleInfo {" + kRuleKeys + kRuleMiddle + "}"},
    {"SetRuleCountsCutToTheRecord",
     [](void *u) {
         std::unique_ptr<MonitorRuleInfo> r(new MonitorRuleInfo());
         r->udwLibNum = 40;
         r->udwPersonNum = 70;
         return KORVAL_SetFaceMonitorRule(u, 3, r.get());
     },
     kUntouched,
     "PUT " + kMonitor + R"(/3/RuleInfo {"Enabled":0,"Name":"","Reason":"","MonitorType":0,"LibNum":32,"LibIDList":[)" +
         [] {
             std::string s;
             for (int i = 0; i < 32; ++i) {
                 s += i == 0 ? "0" : ",0";
             }
             return s;
         }() +
         R"(],"MultipleValue":0,"MatchSucceedMsg":"","MatchFailedMsg":"","PersonNum":64,"PersonInfoList":[)" + [] {
             std::string s;
             for (int i = 0; i < 64; ++i) {
                 s += std::string(i == 0 ? "" : ",") + R"({"PersonID":0,"PersonName":""})";
             }
             return s;
         }() + R"(],"ChannelNum":0})"},
    {"FindLinkActions",
     [](void *u) {
         UINT32 n = 0;
         return closed(KORVAL_FindLinkActList(u, 3, &n), KORVAL_FindCloseLinkActList);
     },
     kUntouched, "GET " + kMonitor + "/3/LinkageActions"},
    {"SetNoLinkActions",
     [](void *u) {
         LinkAction st{};
         return KORVAL_SetFaceMonitorLinkAct(u, 3, 0, &st);
     },
     kUntouched, "PUT " + kMonitor + R"(/3/LinkageActions {"LinkageStrategyNum":0,"LinkageStrategy":[]})"},
    {"SetTwoStrategiesInOrder",
     [](void *u) {
         std::unique_ptr<ActionInfo[]> a(new ActionInfo[3]());
         a[0].udwActID = 1;
         a[0].dwEnabled = 1;
         a[1].udwActID = 4;   // an empty preset list is not sent here
         a[2].udwActID = 10;  // nor a code above 7
         LinkAction st[2] = {};
         st[0].udwType = 5;
         st[0].udwNum = 3;
         st[0].pstActionList = a.get();
         st[1].udwType = 6;
         return KORVAL_SetFaceMonitorLinkAct(u, 3, 2, st);
     },
     kUntouched,
     "PUT " + kMonitor +
         R"(/3/LinkageActions {"LinkageStrategyNum":2,"LinkageStrategy":[{"Type":5,"LinkageActions":{"Num":3,)"
         R"("Actions":[{"ActID":1,"ActParam":{"Enabled":1}}]}},{"Type":6,"LinkageActions":{"Num":0,"Actions":[]}}]})"},
    {"SetLinkActionsCountingActionsItHasNot",
     [](void *u) {
         LinkAction st{};
         st.udwNum = 2;
         return KORVAL_SetFaceMonitorLinkAct(u, 3, 1, &st);
     },
     KORVAL_E_NULL_OBJECT, ""},
    {"ReadPlan",
     [](void *u) {
         std::unique_ptr<MonitorPlan> p(new MonitorPlan());
         return KORVAL_GetFaceMonitorPlan(u, 3, p.get());
     },
     kUntouched, "GET " + kMonitor + "/3/Plan"},
    {"Capacity",
     [](void *u) {
         UINT32 ids[2] = {7, 4294967295u};
         MonitorCapacityInfo i{1, 2, ids};
         DevMonitorCapacity ast[2] = {};
         MonitorCapacityList l{2, ast};
         return KORVAL_GetMonitorCapacity(u, &i, &l);
     },
     kUntouched, R"(POST /OVRA/V1.0/Smart/Devices/Monitor/Capacity {"MonitorType":1,"DevNum":2,"DevIDList":[7,4294967295]})"},
    {"CapacityCountingDevicesItHasNot",
     [](void *u) {
         MonitorCapacityInfo i{1, 2, nullptr};
         MonitorCapacityList l{0, nullptr};
         return KORVAL_GetMonitorCapacity(u, &i, &l);
     },
     KORVAL_E_NULL_OBJECT, ""},
    {"FaceProgress",
     [](void *u) {
         UINT32 p = 0;
         return KORVAL_GetFaceMonitorProgress(u, 3, &p);
     },
     kUntouched, "GET " + kMonitor + "/3/Progress"},
    {"VehicleProgress",
     [](void *u) {
         UINT32 p = 0;
         return KORVAL_GetVehicleMonitorProgress(u, 3, &p);
     },
     kUntouched, "GET /OVRA/V1.0/Smart/VehiclePlate/Recognition/Monitor/3/Progress"},
    {"ProgressWithoutOutput", [](void *u) { return KORVAL_GetFaceMonitorProgress(u, 3, nullptr); },
     KORVAL_E_INVALID_PARAM, ""},
    {"ResultsPrintTheirPageSigned",
     [](void *u) {
         FindLimit f{4294967295u, 2};
         ListQueryResult r{};
         return closed(KORVAL_FindMonitorResultList(u, 3, &f, &r), KORVAL_FindCloseMonitorResultList);
     },
     kUntouched, "GET " + kMonitor + "/3/Result?Limit=-1&Offset=2"},
    {"StatesPrintTheirPageUnsigned",
     [](void *u) {
         FindLimit f{4294967295u, 2};
         ListQueryResult r{};
         return closed(KORVAL_FindMonitorStatusList(u, 3, &f, &r), KORVAL_FindCloseMonitorStatusList);
     },
     kUntouched, "GET " + kMonitor + "/3/Member?Limit=4294967295&Offset=2"},
    {"Reset", [](void *u) { return KORVAL_ResetMonitorBatchIssue(u, 3); }, kUntouched, "PUT " + kMonitor + "/3/Member"},
    {"FaceMember",
     [](void *u) {
         std::string pic = "abc";
         FaceMemberInfo m = member("Bo");
         m.stMemberImage.udwSize = 3;
         m.stMemberImage.pData = reinterpret_cast<BYTE *>(&pic[0]);
         m.udwCustomNum = 1;
         m.astCustomValueList[0].udwID = 2;
         setText(m.astCustomValueList[0].szValue, "v");
         m.udwIsMonitored = 0xFFFFFFFFu;
         m.udwDatabaseNum = 1;
         m.audwDatabaseID[0] = 8;
         FaceMemberList l{6, 1, &m};
         BatchResultEntry ast[1] = {};
         BatchResultList r{1, 0, ast};
         return KORVAL_AddFaceMemberList(u, &l, &r);
     },
     kUntouched,
     R"(POST /OVRA/V1.0/Smart/Face/Member {"TaskNo":6,"MemberNum":1,"MemberList":[{"ReqSeq":1,"MemberID":0,)"
     R"("Name":"Bo","Gender":2,"Birthday":"1990-01-02","Region":{"Nation":"N","Province":"P","City":"C"},)"
     R"("Identification":{"Type":1,"Number":"X1"},"Image":{"Name":"m.jpg","Size":4,"Data":"YWJj"},)"
     R"("Semi":{"Name":"","Size":0,"Data":""},"CustomNum":1,"CustomValueList":[{"ID":2,"Value":"v","ModelStatus":0}],)"
     R"("IsMonitored":-1,"DatabaseNum":1,"DatabaseIDList":[8]}]})"},
    {"FaceMemberWithoutCustomValuesOrDatabases",
     [](void *u) {
         FaceMemberInfo m = member("Bo");
         FaceMemberList l{0, 1, &m};
         BatchResultEntry ast[1] = {};
         BatchResultList r{1, 0, ast};
         return KORVAL_AddFaceMemberList(u, &l, &r);
     },
     kUntouched,
     R"(POST /OVRA/V1.0/Smart/Face/Member {"TaskNo":0,"MemberNum":1,"MemberList":[{"ReqSeq":1,"MemberID":0,)"
     R"("Name":"Bo","Gender":2,"Birthday":"1990-01-02","Region":{"Nation":"N","Province":"P","City":"C"},)"
     R"("Identification":{"Type":1,"Number":"X1"},"Image":{"Name":"m.jpg","Size":0,"Data":""},)"
     R"("Semi":{"Name":"","Size":0,"Data":""},"CustomNum":0,"IsMonitored":0,"DatabaseNum":0}]})"},
    {"NoFaceMember",
     [](void *u) {
         FaceMemberInfo m = member("Bo");
         FaceMemberList l{0, 0, &m};
         BatchResultList r{0, 0, nullptr};
         return KORVAL_AddFaceMemberList(u, &l, &r);
     },
     KORVAL_E_INVALID_PARAM, ""},
    {"FaceMemberWithoutResultList",
     [](void *u) {
         FaceMemberInfo m = member("Bo");
         FaceMemberList l{0, 1, &m};
         return KORVAL_AddFaceMemberList(u, &l, nullptr);
     },
     KORVAL_E_INVALID_PARAM, ""},
    {"FindCustomAttributes",
     [](void *u) { return closed(KORVAL_FindPersonLibCustomAttrList(u), KORVAL_FindClosePersonLibCustomAttrList); },
     kUntouched, "GET /OVRA/V1.0/PeopleLibraries/CustomAttr"},
    {"SetCustomAttribute",
     [](void *u) {
         PersonLibAttrInfo a{};
         a.udwID = 4;
         a.dwEnabled = -1;
         setText(a.szName, "Dept");
         return KORVAL_SetPersonLibCustomAttrInfo(u, &a);
     },
     kUntouched, R"(PUT /OVRA/V1.0/PeopleLibraries/CustomAttr/4 {"ID":4,"Enabled":-1,"Name":"Dept"})"},
    {"Statistics",
     [](void *u) {
         PersonLibStatisticsInfo s{};
         return KORVAL_GetPersonLibStatisticsInfo(u, 4294967295u, &s);
     },
     kUntouched, "GET /OVRA/V1.0/PeopleLibraries/4294967295/People/Statistics"},
};

class MonitorRequests : public SmartTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(MonitorRequests, SendsItsRequest)
{
    reply(R"({"Num":1,"MonitorList":[{"ID":1}],"MemberNum":1,"MonitorResultList":[],"MonitorMemberInfoList":[],)"
          R"("DevNum":0,"Result":[],"CustomAttrList":[]})");
    markLastError();
    const BOOL bOk = GetParam().call(lpUserID);
    EXPECT_EQ(bOk, GetParam().error == kUntouched ? TRUE : FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), GetParam().error);
    EXPECT_EQ(sent(), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(Smart, MonitorRequests, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<RequestCase> &i) { return std::string(i.param.name); });

}  // namespace
