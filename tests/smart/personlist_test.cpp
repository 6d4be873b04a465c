// Person ID lists, update stamps, image correction, time templates, the
// person capacity and the synchronisation of person and vehicle libraries
// through their exports against the simulated device.
#include <cjson/cJSON.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/bp/mem_management.h"
#include "smart/smart_fixture.h"
#include "common/base/korval_errors.h"

using namespace smart_test;

namespace {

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

template <typename Op>
BOOL idList(void *u, Op op, UINT32 *pudwIDs, UINT32 udwNum)
{
    MemberIDList l{0, udwNum, pudwIDs};
    BatchResultEntry ast[2] = {};
    BatchResultList r{2, 0, ast};
    return op(u, 7, &l, &r);
}

const std::string kPeople = "/OVRA/V1.0/PeopleLibraries";

// A template with one day of one section and one exception day.
std::unique_ptr<PersonTimeTemplateInfo> oneDayTemplate()
{
    std::unique_ptr<PersonTimeTemplateInfo> t(new PersonTimeTemplateInfo());
    t->udwID = 5;
    setText(t->szName, "Office");
    t->udwLastChange = 9;
    t->udwWeekEnabled = 0xFFFFFFFFu;
    t->udwWeekDayNum = 1;
    t->astDays[0].udwID = 1;
    t->astDays[0].udwNum = 1;
    setText(t->astDays[0].astSections[0].szBegin, "08:00");
    setText(t->astDays[0].astSections[0].szEnd, "18:00");
    t->astDays[0].astSections[0].udwArmingType = 2;
    t->udwExceptionEnabled = 1;
    t->udwExceptionDayNum = 1;
    t->astExceptionDays[0].udwID = 3;
    t->astExceptionDays[0].udwEnabled = 1;
    setText(t->astExceptionDays[0].szDate, "2026-12-25");
    return t;
}

const std::string kTemplateBody =
    R"({"ID":5,"Name":"Office","LastChange":9,"WeekPlan":{"Enabled":-1,"Num":1,"Days":[{"ID":1,"Num":1,)"
    R"("TimeSectionInfos":[{"Begin":"08:00","End":"18:00","ArmingType":2}]}]},"Exception":{"Enabled":1,"Num":1,)"
    R"("ExceptionDays":[{"ID":3,"Enabled":1,"Date":"2026-12-25","Num":0,"TimeSectionInfos":[]}]}})";

const RequestCase kRequests[] = {
    {"DeletePersonsWithSignedIDs",
     [](void *u) {
         UINT32 ids[2] = {1, 2147483648u};
         return idList(u, KORVAL_DeletePersonInfoList, ids, 2);
     },
     kUntouched, "DELETE " + kPeople + R"(/7/People {"PersonNum":2,"PersonIDList":[1,-2147483648]})"},
    {"AssignWithoutIDsSendsTheCountAlone",
     [](void *u) { return idList(u, KORVAL_AddPersonLibMember, nullptr, 3); }, kUntouched,
     "POST " + kPeople + R"(/7/People/Assign {"PersonNum":3})"},
    {"TakeOut",
     [](void *u) {
         UINT32 ids[1] = {4};
         return idList(u, KORVAL_DeletePersonLibMember, ids, 1);
     },
     kUntouched, "DELETE " + kPeople + R"(/7/People/Assign {"PersonNum":1,"PersonIDList":[4]})"},
    {"AssignWithoutResultList",
     [](void *u) {
         MemberIDList l{0, 0, nullptr};
         return KORVAL_AddPersonLibMember(u, 7, &l, nullptr);
     },
     KORVAL_E_INVALID_PARAM, ""},
    {"UpdatePage",
     [](void *u) {
         UpdateQueryInfo q{10, 4294967295u};
         std::unique_ptr<PersonUpdateInfoList> l(new PersonUpdateInfoList());
         return KORVAL_QueryPersonUpdateList(u, 7, &q, l.get());
     },
     kUntouched, "POST " + kPeople + R"(/7/UpdateTime {"Limit":10,"Offset":4294967295})"},
    {"OnePersonsStamp",
     [](void *u) {
         UpdateInfo st{};
         return KORVAL_QueryPersonUpdateInfo(u, 7, 8, &st);
     },
     kUntouched, "GET " + kPeople + "/7/UpdateTime?PersonID=8"},
    {"AddTemplate", [](void *u) { return KORVAL_AddTimeTemplatesCfg(u, 5, oneDayTemplate().get()); }, kUntouched,
     "POST " + kPeople + "/TimeTemplates/5 " + kTemplateBody},
    {"ModifyTemplateUnderThePathsID",
     [](void *u) { return KORVAL_ModifyTimeTemplatesCfg(u, 6, oneDayTemplate().get()); }, kUntouched,
     "PUT " + kPeople + "/TimeTemplates/6 " + kTemplateBody},
    {"DeleteTemplate0", [](void *u) { return KORVAL_DeleteTimeTemplatesCfg(u, 0); }, kUntouched,
     "DELETE " + kPeople + "/TimeTemplates/0"},
    {"TemplateStamps",
     [](void *u) {
         TimeTemplateUpdateInfo st{};
         return KORVAL_GetTimeTemplateUpdateList(u, &st);
     },
     kUntouched, "GET " + kPeople + "/TimeTemplates/UpdateTime"},
    {"SetCapacityCutToTheRecord",
     [](void *u) {
         PersonLibCapacityList st{};
         st.udwMaxPeopleNum = 1000;
         st.udwNum = 20;
         st.astCapacityInfo[15].udwLibID = 16;
         return KORVAL_SetPersonLibCapacity(u, &st);
     },
     kUntouched,
     "PUT " + kPeople + R"(/Capacity {"MaxPeopleNum":1000,"FreePeopleNum":0,"MaxLibNum":0,"FreeLibNum":0,"Num":16,)" +
         R"("CapacityInfoList":[)" + [] {
             std::string s;
             for (int i = 0; i < 16; ++i) {
                 s += std::string(i ? "," : "") + R"({"LibID":)" + (i == 15 ? "16" : "0") + R"(,"Capacity":0})";
             }
             return s;
         }() + "]}"},
    {"SyncPersonsToNoDevice",
     [](void *u) {
         DeviceIDList l{3, nullptr};
         return KORVAL_SyncPersonLibToDevice(u, 7, &l);
     },
     kUntouched, "PUT " + kPeople + R"(/7/Synchronization {"Num":0})"},
    {"SyncPersons",
     [](void *u) {
         UINT32 ids[2] = {3, 4294967295u};
         DeviceIDList l{2, ids};
         return KORVAL_SyncPersonLibToDevice(u, 7, &l);
     },
     kUntouched, "PUT " + kPeople + R"(/7/Synchronization {"Num":2,"DeviceIDList":[3,-1]})"},
    {"SyncVehiclesSendsZerosWithoutIDs",
     [](void *u) {
         DeviceIDList l{3, nullptr};
         return KORVAL_SyncVehicleLibToDevice(u, 7, &l);
     },
     kUntouched, R"(PUT /OVRA/V1.0/VehicleLibraries/7/Synchronization {"Num":3,"DeviceIDList":[0,0,0]})"},
    {"PersonDetailPathInOrder",
     [](void *u) {
         SyncQueryInfo q{7, 3, 20, 40};
         ListQueryResult r{};
         return closed(KORVAL_FindPersonLibSyncDetaiInfoList(u, &q, &r), KORVAL_FindClosePersonLibSyncDetailInfoList);
     },
     kUntouched, "GET " + kPeople + "/7/Synchronization/Detail?DevID=3&Limit=20&Offset=40"},
    {"PersonDetailWithoutResult",
     [](void *u) {
         SyncQueryInfo q{7, 3, 20, 40};
         return closed(KORVAL_FindPersonLibSyncDetaiInfoList(u, &q, nullptr), KORVAL_FindClosePersonLibSyncDetailInfoList);
     },
     KORVAL_E_INVALID_PARAM, ""},
    {"VehicleDetailPathInOrder",
     [](void *u) {
         SyncQueryInfo q{7, 3, 20, 40};
         ListQueryResult r{};
         return closed(KORVAL_FindSyncStatusList(u, &q, &r), KORVAL_FindCloseSyncStatusList);
     },
     kUntouched, "GET /OVRA/V1.0/VehicleLibraries/7/Synchronization/Detail?DevID=3&Limit=20&Offset=40"},
    {"PersonProgress",
     [](void *u) {
         UINT32 p = 0;
         return KORVAL_GetSyncProgress(u, 7, &p);
     },
     kUntouched, "GET " + kPeople + "/7/Synchronization/Progress"},
    {"VehicleProgress",
     [](void *u) {
         UINT32 p = 0;
         return KORVAL_GetVehLibSyncProgress(u, 7, &p);
     },
     kUntouched, "GET /OVRA/V1.0/VehicleLibraries/7/Synchronization/Progress"},
};

class PersonListRequests : public SmartTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(PersonListRequests, SendsItsRequest)
{
    reply(R"({"Num":1,"PersonList":[],"List":[],"MemberInfoList":[{"ID":1}]})");
    markLastError();
    const BOOL bOk = GetParam().call(lpUserID);
    EXPECT_EQ(bOk, GetParam().error == kUntouched ? TRUE : FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), GetParam().error);
    EXPECT_EQ(sent(), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(Smart, PersonListRequests, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<RequestCase> &i) { return std::string(i.param.name); });

class PersonListTest : public SmartTest {};

std::string items(int n, const std::function<std::string(int)> &item)
{
    std::string s;
    for (int i = 1; i <= n; ++i) {
        s += (i == 1 ? "" : ",") + item(i);
    }
    return s;
}

// ---- replies read into the caller's records: counts name what was written

TEST_F(PersonListTest, IDListResultsFitTheCallersList)
{
    struct Case {
        std::string reply;
        UINT32 room;
        UINT32 num;
    };
    const auto result = [](int i) { return R"({"ResultCode":)" + std::to_string(i * 10) + R"(,"ID":)" + std::to_string(i) + "}"; };
    const std::vector<Case> cases = {
        {"{\"Num\":4,\"Result\":[" + items(4, result) + "]}", 2, 2},
        {"{\"Num\":5}", 8, 0},  // no answers, none claimed
        {"{\"Num\":3,\"Result\":[" + items(1, result) + "]}", 8, 1},
        {"{\"Num\":1,\"Result\":[" + items(3, result) + "]}", 8, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        reply(c.reply);
        UINT32 ids[1] = {1};
        MemberIDList l{0, 1, ids};
        BatchResultEntry ast[9] = {};
        BatchResultList r{c.room, 0, ast};
        ASSERT_TRUE(KORVAL_DeletePersonInfoList(lpUserID, 7, &l, &r));
        EXPECT_EQ(r.udwNum, c.num);
        EXPECT_EQ(ast[c.room].udwID, 0u);
        if (c.num != 0) {
            EXPECT_EQ(ast[0].udwResultCode, 10u);
            EXPECT_EQ(ast[c.num - 1].udwID, c.num);
        }
    }
}

TEST_F(PersonListTest, StampListsStopAtTheirRecords)
{
    std::unique_ptr<PersonUpdateInfoList> pList(new PersonUpdateInfoList());
    reply(R"({"Total":5000,"Offset":7,"Num":2000,"PersonList":[)" +
          items(1025, [](int i) { return R"({"PersonID":)" + std::to_string(i) + R"(,"LastChange":1})"; }) + "]}");
    UpdateQueryInfo q{2000, 7};
    ASSERT_TRUE(KORVAL_QueryPersonUpdateList(lpUserID, 7, &q, pList.get()));
    EXPECT_EQ(pList->udwTotal, 5000u);
    EXPECT_EQ(pList->udwOffset, 7u);
    EXPECT_EQ(pList->udwNum, 1024u);
    EXPECT_EQ(pList->astItems[1023].udwPersonID, 1024u);

    reply(R"({"Total":5,"Num":2})");
    EXPECT_FALSE(KORVAL_QueryPersonUpdateList(lpUserID, 7, &q, pList.get()));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);

    TimeTemplateUpdateInfo st{};
    reply(R"({"Num":100,"List":[)" +
          items(100, [](int i) { return R"({"ID":)" + std::to_string(i) + R"(,"LastChange":2})"; }) + "]}");
    ASSERT_TRUE(KORVAL_GetTimeTemplateUpdateList(lpUserID, &st));
    EXPECT_EQ(st.udwNum, 64u);
    EXPECT_EQ(st.astItems[63].udwID, 64u);
    reply(R"({"Num":1})");
    EXPECT_FALSE(KORVAL_GetTimeTemplateUpdateList(lpUserID, &st));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
}

TEST_F(PersonListTest, TemplateReadsKeepWithinTheRecord)
{
    const auto section = [](int i) {
        return R"({"Begin":")" + std::to_string(i) + R"(","End":"e","ArmingType":1})";
    };
    const auto day = [&](int i) {
        return R"({"ID":)" + std::to_string(i) + R"(,"Num":12,"TimeSectionInfos":[)" + items(12, section) + "]}";
    };
    const std::string strExceptions =
        items(33, [&](int i) { return R"({"ID":)" + std::to_string(i) + R"(,"Date":"2026-01-01","Num":20,)" +
                                      R"("TimeSectionInfos":[)" + items(20, section) + "]}"; });
    reply(R"({"ID":5,"Name":"Office","LastChange":3,"WeekPlan":{"Enabled":1,"Num":9,"Days":[)" + items(9, day) +
          R"(,{"ID":10,"Num":4}]},"Exception":{"Enabled":1,"Num":33,"ExceptionDays":[)" + strExceptions + "]}}");
    std::unique_ptr<PersonTimeTemplateInfo> t(new PersonTimeTemplateInfo());
    ASSERT_TRUE(KORVAL_GetTimeTemplatesCfg(lpUserID, 5, t.get()));
    EXPECT_EQ(t->udwWeekDayNum, 8u);
    EXPECT_EQ(t->astDays[7].udwID, 8u);
    EXPECT_EQ(t->astDays[7].udwNum, 8u);
    EXPECT_STREQ(t->astDays[7].astSections[7].szBegin, "8");
    EXPECT_EQ(t->udwExceptionDayNum, 32u);
    EXPECT_EQ(t->astExceptionDays[31].udwNum, 16u);
    EXPECT_STREQ(t->astExceptionDays[31].astSections[15].szBegin, "16");

    // A day without sections has none; a template without its week plan
    // fails and keeps what came before it.
    reply(R"({"ID":5,"WeekPlan":{"Num":1,"Days":[{"ID":4,"Num":3}]},"Exception":{"Num":0,"ExceptionDays":[]}})");
    ASSERT_TRUE(KORVAL_GetTimeTemplatesCfg(lpUserID, 5, t.get()));
    EXPECT_EQ(t->astDays[0].udwID, 4u);
    EXPECT_EQ(t->astDays[0].udwNum, 0u);
    for (const char *pszReply : {R"({"ID":6,"Name":"Night","LastChange":4})",
                                 R"({"ID":6,"Name":"Night","LastChange":4,"WeekPlan":{"Num":0,"Days":[]}})",
                                 R"({"ID":6,"Name":"Night","LastChange":4,"WeekPlan":{"Num":1,"Days":[7]},)"
                                 R"("Exception":{"Num":0,"ExceptionDays":[]}})"}) {
        SCOPED_TRACE(pszReply);
        reply(pszReply);
        t.reset(new PersonTimeTemplateInfo());
        EXPECT_FALSE(KORVAL_GetTimeTemplatesCfg(lpUserID, 6, t.get()));
        EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
        EXPECT_EQ(t->udwID, 6u);
        EXPECT_STREQ(t->szName, "Night");
        EXPECT_EQ(t->udwLastChange, 4u);
    }
}

TEST_F(PersonListTest, TemplateWritesCutToTheRecord)
{
    std::unique_ptr<PersonTimeTemplateInfo> t = oneDayTemplate();
    t->udwWeekDayNum = 10;
    t->astDays[0].udwNum = 12;
    t->udwExceptionDayNum = 40;
    t->astExceptionDays[0].udwNum = 17;
    reply("{}");
    ASSERT_TRUE(KORVAL_AddTimeTemplatesCfg(lpUserID, 5, t.get()));
    const std::string strSent = sent();
    cJSON *pBody = cJSON_Parse(strSent.substr(strSent.find('{')).c_str());
    ASSERT_NE(pBody, nullptr);
    const cJSON *pWeek = cJSON_GetObjectItem(pBody, "WeekPlan");
    EXPECT_EQ(cJSON_GetObjectItem(pWeek, "Num")->valueint, 8);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(pWeek, "Days")), 8);
    const cJSON *pDay = cJSON_GetArrayItem(cJSON_GetObjectItem(pWeek, "Days"), 0);
    EXPECT_EQ(cJSON_GetObjectItem(pDay, "Num")->valueint, 8);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(pDay, "TimeSectionInfos")), 8);
    const cJSON *pException = cJSON_GetObjectItem(pBody, "Exception");
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(pException, "ExceptionDays")), 32);
    const cJSON *pExceptionDay = cJSON_GetArrayItem(cJSON_GetObjectItem(pException, "ExceptionDays"), 0);
    EXPECT_EQ(cJSON_GetObjectItem(pExceptionDay, "Num")->valueint, 16);
    cJSON_Delete(pBody);
}

TEST_F(PersonListTest, ImageCorrectionThroughTheConfigurationExport)
{
    reply(R"({"Enabled":1,"FaceWidth":80,"PupilDistance":"40","MinImageSize":10,"MaxImageSize":4294967295,)"
          R"("BlackAndWhiteThreshold":"0.75"})");
    ImageCorrectParam st{};
    UINT32 udwBytes = 0;
    ASSERT_TRUE(KORVAL_GetDevConfig(lpUserID, 0, 510, &st, sizeof(st), &udwBytes));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/PeopleLibraries/ImageCorrect");
    EXPECT_EQ(st.udwFaceWidth, 80u);
    EXPECT_EQ(st.udwPupilDistance, 0u) << "a number sent as text reads 0";
    EXPECT_EQ(st.udwMaxImageSize, 4294967295u);
    EXPECT_FLOAT_EQ(st.fBlackAndWhiteThreshold, 0.75f);

    st.fBlackAndWhiteThreshold = 0.5f;
    reply(R"({"Enabled":0})");
    ASSERT_TRUE(KORVAL_GetDevConfig(lpUserID, 0, 510, &st, sizeof(st), &udwBytes));
    EXPECT_EQ(st.udwEnabled, 0u);
    EXPECT_FLOAT_EQ(st.fBlackAndWhiteThreshold, 0.5f) << "a missing threshold stays";
}

TEST_F(PersonListTest, CapacityReadAndItsTimeOut)
{
    reply(R"({"MaxPeopleNum":10000,"FreePeopleNum":200,"MaxLibNum":16,"FreeLibNum":3,"Num":20,)"
          R"("CapacityInfoList":[)" +
          items(20, [](int i) { return R"({"LibID":)" + std::to_string(i) + R"(,"Capacity":100})"; }) + "]}");
    PersonLibCapacityList st{};
    ASSERT_TRUE(KORVAL_GetPersonLibCapacity(lpUserID, 5, &st));
    EXPECT_EQ(st.udwMaxPeopleNum, 10000u);
    EXPECT_EQ(st.udwFreeLibNum, 3u);
    EXPECT_EQ(st.udwNum, 16u);
    EXPECT_EQ(st.astCapacityInfo[15].udwLibID, 16u);

    // The setting goes out unformatted.
    server.clearRequests();
    ASSERT_TRUE(KORVAL_SetPersonLibCapacity(lpUserID, &st));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body.find('\n'), std::string::npos);
    server.clearRequests();

    // A device silent for longer than the time-out.
    devsim::Reply oSlow = devsim::Reply::envelope(0, "{}");
    oSlow.delay(3000);
    answer("GET", "/OVRA/V1.0/PeopleLibraries/Capacity", oSlow);
    EXPECT_FALSE(KORVAL_GetPersonLibCapacity(lpUserID, 1, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_TIMEOUT);
}

// ---- person synchronisation: no list is 205, an ended walk 11

TEST_F(PersonListTest, PersonSynchronisationWalks)
{
    reply(R"({"Num":0})");
    EXPECT_EQ(KORVAL_FindPersonLibSyncInfoList(lpUserID, 7), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    reply(R"({"Num":2})");
    EXPECT_EQ(KORVAL_FindPersonLibSyncInfoList(lpUserID, 7), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);

    reply(R"({"Num":3,"SyncInfoList":[{"DevID":3,"SucceedNum":5,"FailedNum":1},{"DevID":4,"SucceedNum":6}]})");
    LPVOID h = KORVAL_FindPersonLibSyncInfoList(lpUserID, 7);
    ASSERT_NE(h, nullptr);
    LibSyncInfo st{};
    ASSERT_TRUE(KORVAL_FindNextPersonLibSyncInfo(h, &st));
    EXPECT_EQ(st.udwFailedNum, 1u);
    ASSERT_TRUE(KORVAL_FindNextPersonLibSyncInfo(h, &st));
    EXPECT_EQ(st.udwDevID, 4u);
    EXPECT_EQ(st.udwSucceedNum, 6u);
    EXPECT_FALSE(KORVAL_FindNextPersonLibSyncInfo(h, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    // Another family's handle is a list this one does not hold.
    PersonSyncInfo stPerson{};
    EXPECT_FALSE(KORVAL_FindNextPersonLibSyncDetailInfo(h, &stPerson));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(KORVAL_FindClosePersonLibSyncInfoList(h));

    SyncQueryInfo q{7, 3, 20, 0};
    ListQueryResult r{};
    reply(R"({"Total":9,"Offset":0,"Num":5,"MemberInfoList":[]})");
    EXPECT_EQ(KORVAL_FindPersonLibSyncDetaiInfoList(lpUserID, &q, &r), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_EQ(r.udwTotal, 9u);
    EXPECT_EQ(r.udwNum, 0u);
    reply(R"({"Total":9,"Offset":0,"Num":5,"MemberInfoList":[{"ID":2,"Name":"Ann","Status":1}]})");
    h = KORVAL_FindPersonLibSyncDetaiInfoList(lpUserID, &q, &r);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(r.udwNum, 1u);
    ASSERT_TRUE(KORVAL_FindNextPersonLibSyncDetailInfo(h, &stPerson));
    EXPECT_STREQ(stPerson.szName, "Ann");
    EXPECT_EQ(stPerson.udwStatus, 1u);
    EXPECT_FALSE(KORVAL_FindNextPersonLibSyncDetailInfo(h, &stPerson));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_FindClosePersonLibSyncDetailInfoList(h));

    UINT32 udwPercent = 77;
    reply("{}");
    ASSERT_TRUE(KORVAL_GetSyncProgress(lpUserID, 7, &udwPercent));
    EXPECT_EQ(udwPercent, 77u) << "a reply without \"Percent\" leaves the value";
}

// ---- vehicle synchronisation through the simulated device's job

TEST_F(PersonListTest, VehicleSynchronisationThroughTheDevice)
{
    server.clearRoutes();
    device->keepVehicleLibraries();
    VehicleLibInfo stLib{};
    setText(stLib.szName, "Staff");
    ASSERT_TRUE(KORVAL_AddVehicleLibInfo(lpUserID, &stLib));
    VehicleMemberInfo ast[2] = {};
    setText(ast[0].stPlateAttr.szPlate, "A1");
    setText(ast[1].stPlateAttr.szPlate, "B2");
    VehicleMemberList l{2, ast};
    BatchResultEntry results[2] = {};
    BatchResultList r{2, 0, results};
    ASSERT_TRUE(KORVAL_AddVehicleMemberList(lpUserID, stLib.udwID, &l, &r));

    // Never synchronised: a valid, empty walk.
    LPVOID h = KORVAL_FindVehicleLibSyncList(lpUserID, stLib.udwID);
    ASSERT_NE(h, nullptr);
    LibSyncInfo st{};
    EXPECT_FALSE(KORVAL_FindNextVehicleLibSyncInfo(h, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseVehicleLibSyncList(h));

    UINT32 ids[2] = {3, 4};
    DeviceIDList stDevices{2, ids};
    ASSERT_TRUE(KORVAL_SyncVehicleLibToDevice(lpUserID, stLib.udwID, &stDevices));
    h = KORVAL_FindVehicleLibSyncList(lpUserID, stLib.udwID);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(KORVAL_FindNextVehicleLibSyncInfo(h, &st));
    EXPECT_EQ(st.udwDevID, 3u);
    EXPECT_EQ(st.udwSucceedNum, 2u);
    ASSERT_TRUE(KORVAL_FindNextVehicleLibSyncInfo(h, &st));
    EXPECT_EQ(st.udwDevID, 4u);
    EXPECT_FALSE(KORVAL_FindNextVehicleLibSyncInfo(h, &st));
    EXPECT_TRUE(KORVAL_FindCloseVehicleLibSyncList(h));

    SyncQueryInfo q{stLib.udwID, 4, 1, 1};
    ListQueryResult stPage{};
    h = KORVAL_FindSyncStatusList(lpUserID, &q, &stPage);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(stPage.udwTotal, 2u);
    EXPECT_EQ(stPage.udwNum, 1u);
    MemberSyncStatus stMember{};
    ASSERT_TRUE(KORVAL_FindNextSyncStatusInfo(h, &stMember));
    EXPECT_EQ(stMember.udwID, results[1].udwID);
    EXPECT_STREQ(stMember.szName, "B2");
    EXPECT_FALSE(KORVAL_FindNextSyncStatusInfo(h, &stMember));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseSyncStatusList(h));

    UINT32 udwPercent = 0;
    ASSERT_TRUE(KORVAL_GetVehLibSyncProgress(lpUserID, stLib.udwID, &udwPercent));
    EXPECT_EQ(udwPercent, 100u);
}

}  // namespace
