// Vehicle libraries, their vehicles and vehicle monitoring tasks through
// their exports against the simulated device: the requests sent, the batch
// budget, the replies read into records and the walks of their handles.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/bp/mem_management.h"
#include "smart/smart_fixture.h"
#include "src/ovra/request/ovra_manager.h"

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

// A vehicle whose picture and owner the test keeps.
struct Vehicle {
    VehicleMemberInfo stInfo{};
    VehicleOwnerInfo stOwner{};
    std::string strPicture;

    explicit Vehicle(const std::string &strPlate, std::string picture = "abc") : strPicture(std::move(picture))
    {
        stInfo.udwReqSeq = 1;
        setText(stInfo.stPlateAttr.szPlate, strPlate);
        stInfo.stPlateAttr.udwColor = 2;
        stInfo.stPlateAttr.udwType = 3;
        stInfo.stVehicleAttr.udwColor = 4;
        setText(stInfo.stVehicleAttr.stVehicleImage.szName, "v.jpg");
        stOwner.udwPersonID = 5;
        setText(stOwner.szPersonName, "Ann");
        stOwner.stIdentificationInfo.udwType = 1;
        setText(stOwner.stIdentificationInfo.szNumber, "X1");
        setText(stOwner.szPhone, "123");
        setText(stOwner.szAddress, "Road");
        stInfo.udwIsMonitored = 0xFFFFFFFFu;
        stInfo.udwBelongLibNum = 1;
        stInfo.audwBelongLibIDList[0] = 2147483648u;
    }
    // The record pointing at the picture and owner where they are now.
    VehicleMemberInfo info(bool bOwner = true)
    {
        stInfo.stVehicleAttr.stVehicleImage.udwSize = static_cast<UINT32>(strPicture.size());
        stInfo.stVehicleAttr.stVehicleImage.pData =
            strPicture.empty() ? nullptr : reinterpret_cast<BYTE *>(&strPicture[0]);
        stInfo.pstVehicleOwner = bOwner ? &stOwner : nullptr;
        return stInfo;
    }
};

const std::string kVehicleHead =
    R"({"ReqSeq":1,"ID":0,"PlateAttr":{"Plate":"A123","Color":2,"Type":3},"VehicleAttr":{"Color":4,)"
    R"("VehicleImage":{"Name":"v.jpg","URL":"","Size":4,"Data":"YWJj"}},)";
const std::string kOwner =
    R"("VehicleOwner":{"PersonID":5,"PersonName":"Ann","IdentificationInfo":{"Type":1,"Number":"X1"},)"
    R"("Phone":"123","Address":"Road"},)";
const std::string kVehicleTail = R"("IsMonitored":-1,"DatabaseNum":1,"DatabaseIDList":[-2147483648]})";
const std::string kLib = "/OVRA/V1.0/VehicleLibraries";
const std::string kMonitor = "/OVRA/V1.0/Smart/VehiclePlate/Recognition/Monitor";

template <typename Batch>
BOOL oneVehicle(void *u, Batch batch, bool bOwner)
{
    Vehicle v("A123");
    VehicleMemberInfo st = v.info(bOwner);
    VehicleMemberList l{1, &st};
    BatchResultEntry ast[1] = {};
    BatchResultList r{1, 0, ast};
    return batch(u, 7, &l, &r);
}

// A vehicle task with a rule of each kind of entry.
struct Task {
    std::unique_ptr<VehicleMonitorInfo> info{new VehicleMonitorInfo()};
    Task()
    {
        MonitorRuleInfo &r = info->stMonitorRuleInfo;
        r.dwEnabled = 1;
        setText(r.szName, "Gate");
        setText(r.szReason, "r");
        r.udwMonitorType = 6;
        r.udwMonitorReason = 2;
        r.udwLibNum = 50;
        for (UINT32 i = 0; i < KORVAL_MAX_MONITOR_LIB_NUM; ++i) {
            r.audwLibIDList[i] = i + 1;
        }
        r.udwPersonNum = 1;
        r.astPersonInfoList[0].udwPersonID = 8;
        setText(r.astPersonInfoList[0].szPersonName, "A123");
        r.udwDeviceNum = 1;
        r.audwDeviceIDList[0] = 3;
        r.udwMonitorRuleType = 9;  // never sent
        info->stMonitorDefenceInfo.udwTimeTemplateID = 2;
    }
};

std::string idsUpTo(int n)
{
    std::string s;
    for (int i = 1; i <= n; ++i) {
        s += (i == 1 ? "" : ",") + std::to_string(i);
    }
    return s;
}

const std::string kRuleBody = R"("Enabled":1,"Name":"Gate","Reason":"r","MonitorAlarmType":6,"MonitorReason":2,)"
                              R"("LibNum":32,"LibIDList":[)" + idsUpTo(32) +
                              R"(],"VehicleNum":1,"VehicleInfoList":[{"VehicleID":8,"VehicleName":"A123"}],)"
                              R"("ChannelNum":1,"MonitorChlDList":[3])";

const RequestCase kRequests[] = {
    {"AddWithOwnerAndDatabaseKeys",
     [](void *u) { return oneVehicle(u, KORVAL_AddVehicleMemberList, true); }, kUntouched,
     "POST " + kLib + "/7/Vehicle {\"Num\":1,\"VehicleInfoList\":[" + kVehicleHead + kOwner + kVehicleTail + "]}"},
    {"AddWithoutOwnerSendsAnEmptyOwner",
     [](void *u) { return oneVehicle(u, KORVAL_AddVehicleMemberList, false); }, kUntouched,
     "POST " + kLib + "/7/Vehicle {\"Num\":1,\"VehicleInfoList\":[" + kVehicleHead + "\"VehicleOwner\":{}," +
         kVehicleTail + "]}"},
    {"ModifyIsAPut", [](void *u) { return oneVehicle(u, KORVAL_ModifyVehicleMemberInfo, true); }, kUntouched,
     "PUT " + kLib + "/7/Vehicle {\"Num\":1,\"VehicleInfoList\":[" + kVehicleHead + kOwner + kVehicleTail + "]}"},
    {"DeleteSendsNoOwner", [](void *u) { return oneVehicle(u, KORVAL_DelVehicleMemberList, true); }, kUntouched,
     "DELETE " + kLib + "/7/Vehicle {\"Num\":1,\"VehicleInfoList\":[" + kVehicleHead + kVehicleTail + "]}"},
    {"AddNoVehicle",
     [](void *u) {
         VehicleMemberList l{0, nullptr};
         BatchResultList r{0, 0, nullptr};
         return KORVAL_AddVehicleMemberList(u, 7, &l, &r);
     },
     KORVAL_E_INVALID_PARAM, ""},
    {"ModifyWithoutArraySendsAnEmptyList",
     [](void *u) {
         VehicleMemberList l{3, nullptr};
         BatchResultList r{0, 0, nullptr};
         return KORVAL_ModifyVehicleMemberInfo(u, 7, &l, &r);
     },
     kUntouched, "PUT " + kLib + R"(/7/Vehicle {"Num":3,"VehicleInfoList":[]})"},
    {"ModifyChecksTheResultListFirst",
     [](void *u) { return KORVAL_ModifyVehicleMemberInfo(u, 7, nullptr, nullptr); }, KORVAL_E_INVALID_PARAM, ""},
    {"DeleteOne", [](void *u) { return KORVAL_DelVehicleInfo(u, 7, 4294967295u); }, kUntouched,
     "DELETE " + kLib + "/7/Vehicle/4294967295"},
    {"ReadOneNeedsAPictureBuffer",
     [](void *u) {
         VehicleMemberInfo st{};
         return KORVAL_GetVehicleMemberInfo(u, 9, &st);
     },
     KORVAL_E_NULL_OBJECT, ""},
    {"ReadOne",
     [](void *u) {
         BYTE ab[8] = {};
         VehicleMemberInfo st{};
         st.stVehicleAttr.stVehicleImage.pData = ab;
         st.stVehicleAttr.stVehicleImage.udwSize = sizeof(ab);
         return KORVAL_GetVehicleMemberInfo(u, 9, &st);
     },
     kUntouched, "GET " + kLib + "/Vehicle/9"},
    {"MemberPage",
     [](void *u) {
         QueryCondInfo ast[1] = {QueryCondInfo{3, -1, "A1"}};
         QueryCondList c{1, ast, 20, 40};
         ListQueryResult r{};
         return closed(KORVAL_FindVehicleMemberDetailList(u, 7, &c, &r), KORVAL_FindCloseVehicleMemberDetail);
     },
     kUntouched,
     "POST " + kLib +
         R"(/7/Vehicle/Info {"Limit":20,"Offset":40,"Num":1,"QueryInfos":[{"QryType":3,"QryCondition":-1,"QryData":"A1"}]})"},
    {"MemberPageWithAnEmptyAlarmTypeList",
     [](void *u) {
         QueryCondInfo ast[1] = {QueryCondInfo{8, 0, ""}};
         QueryCondList c{1, ast, 20, 0};
         ListQueryResult r{};
         return closed(KORVAL_FindVehicleMemberDetailList(u, 7, &c, &r), KORVAL_FindCloseVehicleMemberDetail);
     },
     KORVAL_E_NULL_OBJECT, ""},
    {"ListLibraries", [](void *u) { return closed(KORVAL_FindVehicleLibList(u), KORVAL_FindCloseVehicleLibList); },
     kUntouched, "GET " + kLib + "/BasicInfo"},
    {"CreateLibrary",
     [](void *u) {
         VehicleLibInfo st{};
         st.udwID = 4294967295u;
         setText(st.szName, "Staff");
         st.udwMemberNum = 3;
         st.udwIsMonitored = 5;
         st.udwType = 9;  // not a vehicle library's
         return KORVAL_AddVehicleLibInfo(u, &st);
     },
     kUntouched, "POST " + kLib + R"(/BasicInfo {"ID":4294967295,"VehicleNum":3,"IsMonitored":true,"Name":"Staff"})"},
    {"ModifyLibrariesWithoutArray",
     [](void *u) {
         VehicleLibList l{2, nullptr};
         return KORVAL_ModifyVehicleLibInfo(u, &l);
     },
     kUntouched, "PUT " + kLib + R"(/BasicInfo {"Num":2,"VehicleLibList":[]})"},
    {"ModifyLibrarySendsNoMonitoredFlag",
     [](void *u) {
         VehicleLibInfo st{};
         st.udwID = 2;
         setText(st.szName, "B");
         st.udwMemberNum = 1;
         st.udwLastChange = 6;
         st.udwIsMonitored = 1;
         VehicleLibList l{1, &st};
         return KORVAL_ModifyVehicleLibInfo(u, &l);
     },
     kUntouched,
     "PUT " + kLib + R"(/BasicInfo {"Num":1,"VehicleLibList":[{"ID":2,"Name":"B","VehicleNum":1,"LastChange":6}]})"},
    {"DeleteLibraryWithItsVehicles",
     [](void *u) {
         DelLibFlag f{7};
         return KORVAL_DeleteVehicleLibInfo(u, 3, &f);
     },
     kUntouched, "DELETE " + kLib + R"(/3 {"IsDeleteVehicle":true})"},
    {"AssignSignedIDs",
     [](void *u) {
         UINT32 ids[2] = {1, 4294967295u};
         MemberIDList l{0, 2, ids};
         BatchResultEntry ast[2] = {};
         BatchResultList r{2, 0, ast};
         return KORVAL_AddVehicleLibMember(u, 3, &l, &r);
     },
     kUntouched, "POST " + kLib + R"(/3/Vehicle/Assign {"VehicleNum":2,"VehicleIDList":[1,-1]})"},
    {"TakeOutWithoutIDs",
     [](void *u) {
         MemberIDList l{0, 2, nullptr};
         BatchResultList r{0, 0, nullptr};
         return KORVAL_DeleteVehicleLibMember(u, 3, &l, &r);
     },
     kUntouched, "DELETE " + kLib + R"(/3/Vehicle/Assign {"VehicleNum":2,"VehicleIDList":[]})"},
    {"AssignWithoutResultList",
     [](void *u) {
         MemberIDList l{0, 0, nullptr};
         return KORVAL_AddVehicleLibMember(u, 3, &l, nullptr);
     },
     KORVAL_E_INVALID_PARAM, ""},
    {"ListTasks", [](void *u) { return closed(KORVAL_FindVehicleMonitorList(u), KORVAL_FindCloseVehicleMonitorList); },
     kUntouched, "GET " + kMonitor},
    {"AddTaskCutsItsLibraries",
     [](void *u) {
         Task t;
         return KORVAL_AddVehicleMonitorInfo(u, t.info.get());
     },
     kUntouched,
     "POST " + kMonitor + " {\"MointorBaseInfo\":{" + kRuleBody +
         R"(},"LinkageStrategyNum":0,"LinkageStrategy":[],"WeekPlan":{"Enabled":0,"Num":0,"Days":[]},)"
         R"("MonitorDefenceInfo":{"ValidBeginTime":0,"ValidEndTime":0,"TimeTemplateID":2}})"},
    {"SetRule",
     [](void *u) {
         Task t;
         return KORVAL_SetVehicleMonitorInfo(u, 4, &t.info->stMonitorRuleInfo);
     },
     kUntouched, "PUT " + kMonitor + "/4/Rule {" + kRuleBody + "}"},
    {"ReadRule",
     [](void *u) {
         MonitorRuleInfo r{};
         return KORVAL_GetVehicleMonitorInfo(u, 4, &r);
     },
     kUntouched, "GET " + kMonitor + "/4/Rule"},
    {"DeleteTasks",
     [](void *u) {
         BatchResultEntry ast[2] = {};
         ast[0].udwID = 4;
         ast[1].udwID = 4294967295u;
         BatchResultList l{2, 0, ast};
         return KORVAL_DeleteVehicleMonitorInfo(u, &l);
     },
     kUntouched, "DELETE " + kMonitor + R"( {"Num":2,"MonitorIDList":[4,4294967295]})"},
};

class VehicleRequests : public SmartTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(VehicleRequests, SendsItsRequest)
{
    reply(R"({"Num":1,"VehicleList":[{"ID":1}],"ResultList":[],"Result":[],"VehicleLibList":[{"ID":1}],)"
          R"("VehiclePlateMonitorList":[{"ID":1}]})");
    markLastError();
    const BOOL bOk = GetParam().call(lpUserID);
    EXPECT_EQ(bOk, GetParam().error == kUntouched ? TRUE : FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), GetParam().error);
    EXPECT_EQ(sent(), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(Smart, VehicleRequests, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<RequestCase> &i) { return std::string(i.param.name); });

class VehicleTest : public SmartTest {
protected:
    // A batch of vehicles whose pictures have these sizes.
    BOOL addBatch(const std::vector<size_t> &sizes)
    {
        std::vector<Vehicle> vehicles;
        for (size_t udwSize : sizes) {
            vehicles.emplace_back("P", patternBytes(udwSize));
        }
        std::vector<VehicleMemberInfo> records;
        for (Vehicle &v : vehicles) {
            records.push_back(v.info(false));
        }
        VehicleMemberList l{static_cast<UINT32>(records.size()), records.data()};
        std::vector<BatchResultEntry> results(records.size());
        BatchResultList r{static_cast<UINT32>(results.size()), 0, results.data()};
        return KORVAL_AddVehicleMemberList(lpUserID, 7, &l, &r);
    }
    size_t requestsSent()
    {
        const size_t udwCount = server.requests().size();
        server.clearRequests();
        return udwCount;
    }
};

// ---- the batch budget: the pictures' Base64 text plus 1,016 per vehicle

TEST_F(VehicleTest, BatchBudgetAtAndOnePast)
{
    reply(R"({"Num":0})");
    // 2 x (4 * 524,034 + 1,016) is exactly 4 MiB.
    EXPECT_TRUE(addBatch({1572102, 1572102}));
    EXPECT_EQ(requestsSent(), 1u);
    markLastError();
    EXPECT_FALSE(addBatch({1572102, 1572103}));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_UPLOAD_TOO_LARGE);
    EXPECT_EQ(requestsSent(), 0u);
}

TEST_F(VehicleTest, APictureTheBatchCannotCarryFailsTheBatch)
{
    reply(R"({"Num":0})");
    EXPECT_TRUE(addBatch({KORVAL_MAX_VEHICLE_PICTURE_SIZE - 1}));
    EXPECT_EQ(requestsSent(), 1u);
    EXPECT_FALSE(addBatch({10, KORVAL_MAX_VEHICLE_PICTURE_SIZE}));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(requestsSent(), 0u);
}

// ---- batch and assignment results: never more than the caller's room or the reply holds

TEST_F(VehicleTest, BatchResultsFitTheCallersList)
{
    struct Case {
        const char *reply;
        UINT32 room;
        UINT32 error;  // 0: success
        UINT32 num;    // the result list's count afterwards
    };
    const std::string kThree = R"({"ReqSeq":1,"ResultCode":0,"VehicleID":11},{"ReqSeq":2,"ResultCode":5,"VehicleID":12},)"
                               R"({"ReqSeq":3,"ResultCode":0,"VehicleID":13})";
    const std::vector<Case> cases = {
        {nullptr, 2, 0, 2},                                               // three answers, room for two
        {R"({"Num":5,"VehicleList":[{"ReqSeq":1,"ResultCode":0,"VehicleID":11}]})", 4, 0, 1},
        {R"({"Num":0})", 4, 0, 0},
        {R"({"Num":2})", 4, KORVAL_E_FIND_HANDLE, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply != nullptr ? c.reply : "three");
        reply(c.reply != nullptr ? std::string(c.reply) : "{\"Num\":3,\"VehicleList\":[" + kThree + "]}");
        Vehicle v[3] = {Vehicle("A"), Vehicle("B"), Vehicle("C")};
        VehicleMemberInfo ast[3] = {v[0].info(), v[1].info(), v[2].info()};
        VehicleMemberList l{3, ast};
        BatchResultEntry results[5] = {};
        BatchResultList r{c.room, 0, results};
        EXPECT_EQ(KORVAL_AddVehicleMemberList(lpUserID, 7, &l, &r), c.error == 0 ? TRUE : FALSE);
        if (c.error != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.error);
        }
        EXPECT_EQ(r.udwNum, c.num);
        EXPECT_EQ(results[c.room].udwID, 0u) << "nothing past the caller's room";
        if (c.num >= 2) {
            EXPECT_EQ(results[1].udwReqSeq, 2u);
            EXPECT_EQ(results[1].udwResultCode, 5u);
            EXPECT_EQ(results[1].udwID, 12u);
        }
    }
}

TEST_F(VehicleTest, DeletedTasksWithoutAnswersStillSucceed)
{
    BatchResultEntry ast[2] = {};
    ast[0].udwID = 4;
    ast[1].udwID = 5;
    BatchResultList l{2, 0, ast};
    reply(R"({"Num":2})");
    EXPECT_TRUE(KORVAL_DeleteVehicleMonitorInfo(lpUserID, &l));
    EXPECT_EQ(l.udwNum, 0u);

    l.udwNum = 1;
    reply(R"({"Num":2,"Result":[{"ResultCode":7,"ID":4},{"ResultCode":0,"ID":5}]})");
    EXPECT_TRUE(KORVAL_DeleteVehicleMonitorInfo(lpUserID, &l));
    EXPECT_EQ(l.udwNum, 1u);
    EXPECT_EQ(ast[0].udwResultCode, 7u);

    // An assignment without answers is a malformed reply.
    UINT32 ids[1] = {4};
    MemberIDList stIDs{0, 1, ids};
    BatchResultList r{2, 0, ast};
    reply(R"({"Num":1})");
    EXPECT_FALSE(KORVAL_AddVehicleLibMember(lpUserID, 3, &stIDs, &r));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_JSON_NODE);
}

// ---- lists whose device has nothing, or says it has but lists nothing

TEST_F(VehicleTest, EmptyAndBrokenListsFailTheirFind)
{
    struct Case {
        const char *reply;
        std::function<LPVOID(void *)> find;
        UINT32 error;
    };
    const std::vector<Case> cases = {
        {R"({"Num":0})", [](void *u) { return KORVAL_FindVehicleLibList(u); }, KORVAL_E_FIND_HANDLE},
        {R"({"Num":3})", [](void *u) { return KORVAL_FindVehicleLibList(u); }, KORVAL_E_FIND_END},
        {R"({"Num":0})", [](void *u) { return KORVAL_FindVehicleMonitorList(u); }, KORVAL_E_FIND_HANDLE},
        {R"({"Num":2})", [](void *u) { return KORVAL_FindVehicleMonitorList(u); }, KORVAL_E_FIND_HANDLE},
        {R"({"Total":4,"Num":0})",
         [](void *u) {
             QueryCondList c{0, nullptr, 10, 0};
             ListQueryResult r{};
             return KORVAL_FindVehicleMemberDetailList(u, 1, &c, &r);
         },
         KORVAL_E_FIND_HANDLE},
        {R"({"Total":4,"Num":3})",
         [](void *u) {
             QueryCondList c{0, nullptr, 10, 0};
             ListQueryResult r{};
             return KORVAL_FindVehicleMemberDetailList(u, 1, &c, &r);
         },
         KORVAL_E_FIND_END},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        reply(c.reply);
        EXPECT_EQ(c.find(lpUserID), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), c.error);
    }
}

// ---- vehicles read from replies

TEST_F(VehicleTest, AVehicleReadCutsWhatDoesNotFit)
{
    std::string strLibs;
    for (int i = 1; i <= 20; ++i) {
        strLibs += (i == 1 ? "" : ",") + std::to_string(i);
    }
    reply(R"({"Total":1,"Offset":0,"Num":5,"VehicleList":[{"ID":3,"PlateAttr":{"Plate":"ABCDEFGHIJKLMNOPQRST"},)"
          R"("VehicleAttr":{"VehicleImage":{"Name":"v","Size":4,"Data":"YWJj"}},"BelongLibNum":20,"BelongLibIDList":[)" +
          strLibs + "]}]}");
    QueryCondList c{0, nullptr, 10, 0};
    ListQueryResult r{};
    LPVOID h = KORVAL_FindVehicleMemberDetailList(lpUserID, 1, &c, &r);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(r.udwTotal, 1u);
    EXPECT_EQ(r.udwNum, 1u) << "the page names the vehicles it holds";
    BYTE ab[4] = {};
    VehicleMemberInfo st{};
    st.stVehicleAttr.stVehicleImage.pData = ab;
    st.stVehicleAttr.stVehicleImage.udwSize = sizeof(ab);
    ASSERT_TRUE(KORVAL_FindNextVehicleMemberDetail(h, &st));
    EXPECT_STREQ(st.stPlateAttr.szPlate, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(st.udwBelongLibNum, 16u);
    EXPECT_EQ(st.audwBelongLibIDList[15], 16u);
    EXPECT_EQ(st.stVehicleAttr.stVehicleImage.udwSize, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(ab), 3), "abc");
    EXPECT_FALSE(KORVAL_FindNextVehicleMemberDetail(h, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseVehicleMemberDetail(h));
    EXPECT_FALSE(KORVAL_FindNextVehicleMemberDetail(h, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(VehicleTest, APictureAtThePictureMemoryIsNotTaken)
{
    const UINT32 udwLimit = ns_Velkit::COvraManager::getPicMemSize();
    reply(R"({"ID":3,"VehicleAttr":{"VehicleImage":{"Name":"v","Size":)" + std::to_string(udwLimit) +
          R"(,"Data":"YWJj"}}})");
    BYTE ab[4] = {};
    VehicleMemberInfo st{};
    st.stVehicleAttr.stVehicleImage.pData = ab;
    st.stVehicleAttr.stVehicleImage.udwSize = sizeof(ab);
    ASSERT_TRUE(KORVAL_GetVehicleMemberInfo(lpUserID, 3, &st));
    EXPECT_EQ(st.udwID, 3u);
    EXPECT_EQ(st.stVehicleAttr.stVehicleImage.udwSize, 0u);
}

TEST_F(VehicleTest, TaskRulesReadCountsAsFilled)
{
    std::string strLibs;
    std::string strVehicles;
    for (int i = 1; i <= 40; ++i) {
        strLibs += (i == 1 ? "" : ",") + std::to_string(i);
        strVehicles += std::string(i == 1 ? "" : ",") + R"({"VehicleID":)" + std::to_string(i) +
                       R"(,"VehicleName":"V"})";
    }
    reply(R"({"Enabled":1,"Name":"Gate","MonitorRuleType":4,"LibNum":2,"LibIDList":[)" + strLibs +
          R"(],"MonitorAlarmType":6,"VehicleNum":40,"VehicleInfoList":[)" + strVehicles +
          R"(],"ChannelNum":20,"MonitorChlDList":[1,2,3]})");
    std::unique_ptr<MonitorRuleInfo> r(new MonitorRuleInfo());
    ASSERT_TRUE(KORVAL_GetVehicleMonitorInfo(lpUserID, 4, r.get()));
    EXPECT_EQ(r->dwEnabled, 1);
    EXPECT_EQ(r->udwMonitorRuleType, 0u) << "the rule read carries no rule type";
    EXPECT_EQ(r->udwMonitorType, 6u);
    EXPECT_EQ(r->udwLibNum, 2u);
    EXPECT_EQ(r->udwPersonNum, 40u);
    EXPECT_EQ(r->astPersonInfoList[39].udwPersonID, 40u);
    EXPECT_EQ(r->udwDeviceNum, 3u);
    EXPECT_EQ(r->audwDeviceIDList[2], 3u);
}

// ---- task walks: strategies into the caller's array under the 130 rule

TEST_F(VehicleTest, FetchedStrategiesGoIntoTheCallersArray)
{
    const std::string kStrategy = R"({"Type":1,"LinkageActions":{"Num":1,"Actions":[{"ActID":9}]}})";
    const std::string kTask = R"({"ID":5,"MointorBaseInfo":{"Name":"Gate","MonitorRuleType":4,"LibNum":1,)"
                              R"("LibIDList":[7]},"LinkageStrategyNum":2,"LinkageStrategy":[)" +
                              kStrategy + "," + kStrategy +
                              R"(],"WeekPlan":{"Enabled":1,"Num":0,"Days":[]},)"
                              R"("MonitorDefenceInfo":{"ValidBeginTime":4294967296,"TimeTemplateID":3}})";
    reply("{\"Num\":3,\"VehiclePlateMonitorList\":[" + kTask + "," + kTask + "," + kTask + "]}");
    const size_t udwBefore = MEM_LiveCount();
    LPVOID h = KORVAL_FindVehicleMonitorList(lpUserID);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(MEM_LiveCount(), udwBefore + 4) << "the list and one strategy block per task";

    std::unique_ptr<VehicleMonitorInfo> st(new VehicleMonitorInfo());
    std::unique_ptr<LinkageStrategy[]> strategies(new LinkageStrategy[2]());
    st->pstLinkageStrategyList = strategies.get();
    st->udwLinkageStrategyNum = 1;
    EXPECT_FALSE(KORVAL_FindNextVehicleMonitorInfo(h, st.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(st->udwLinkageStrategyNum, 2u);
    ASSERT_TRUE(KORVAL_FindNextVehicleMonitorInfo(h, st.get())) << "the task stayed for the next call";
    EXPECT_EQ(st->udwID, 5u);
    EXPECT_EQ(st->pstLinkageStrategyList, strategies.get());
    EXPECT_EQ(strategies[1].stActionList.astActions[0].udwActID, 9u);
    EXPECT_EQ(st->stMonitorRuleInfo.udwMonitorRuleType, 4u);
    EXPECT_EQ(st->stMonitorRuleInfo.audwLibIDList[0], 7u);
    EXPECT_EQ(st->stWeekPlan.dwEnabled, 1);
    EXPECT_EQ(st->stMonitorDefenceInfo.ddwValidBeginTime, 4294967296LL);
    EXPECT_EQ(st->stMonitorDefenceInfo.udwTimeTemplateID, 3u);
    EXPECT_EQ(MEM_LiveCount(), udwBefore + 3);

    // The two left are freed by the close.
    EXPECT_TRUE(KORVAL_FindCloseVehicleMonitorList(h));
    EXPECT_EQ(MEM_LiveCount(), udwBefore);
}

// ---- through the simulated device's libraries

class VehicleLibraryTest : public VehicleTest {
protected:
    void SetUp() override
    {
        VehicleTest::SetUp();
        server.clearRoutes();
        device->keepVehicleLibraries();
    }
    UINT32 createLibrary(const char *pszName)
    {
        VehicleLibInfo st{};
        setText(st.szName, pszName);
        EXPECT_TRUE(KORVAL_AddVehicleLibInfo(lpUserID, &st));
        return st.udwID;
    }
    // Adds the vehicles to the library: their IDs.
    std::vector<UINT32> addVehicles(UINT32 udwLib, std::vector<Vehicle> &vehicles)
    {
        std::vector<VehicleMemberInfo> records;
        for (Vehicle &v : vehicles) {
            v.stInfo.udwBelongLibNum = 0;
            records.push_back(v.info());
        }
        VehicleMemberList l{static_cast<UINT32>(records.size()), records.data()};
        std::vector<BatchResultEntry> results(records.size());
        BatchResultList r{static_cast<UINT32>(results.size()), 0, results.data()};
        EXPECT_TRUE(KORVAL_AddVehicleMemberList(lpUserID, udwLib, &l, &r));
        std::vector<UINT32> ids;
        for (UINT32 i = 0; i < r.udwNum; ++i) {
            ids.push_back(results[i].udwID);
        }
        return ids;
    }
};

TEST_F(VehicleLibraryTest, VehiclesWalkBackWithTheirPicturesAndOwners)
{
    const UINT32 udwLib = createLibrary("Staff");
    ASSERT_NE(udwLib, 0u);
    std::vector<Vehicle> vehicles{Vehicle("A1", patternBytes(5000)), Vehicle("B2", "")};
    const std::vector<UINT32> ids = addVehicles(udwLib, vehicles);
    ASSERT_EQ(ids.size(), 2u);

    QueryCondList c{0, nullptr, 10, 0};
    ListQueryResult r{};
    const size_t udwBefore = MEM_LiveCount();
    LPVOID h = KORVAL_FindVehicleMemberDetailList(lpUserID, udwLib, &c, &r);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(r.udwTotal, 2u);

    // A picture without room: 130 with its size, the vehicle stays.
    std::string strRoom(5000, '\0');
    VehicleOwnerInfo stOwner{};
    VehicleMemberInfo st{};
    st.stVehicleAttr.stVehicleImage.pData = reinterpret_cast<BYTE *>(&strRoom[0]);
    st.stVehicleAttr.stVehicleImage.udwSize = 100;
    st.stVehicleAttr.stVehicleImage.udwType = 77;
    st.pstVehicleOwner = &stOwner;
    EXPECT_FALSE(KORVAL_FindNextVehicleMemberDetail(h, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(st.stVehicleAttr.stVehicleImage.udwSize, 5000u);
    EXPECT_EQ(st.udwID, 0u) << "nothing else is written";

    ASSERT_TRUE(KORVAL_FindNextVehicleMemberDetail(h, &st));
    EXPECT_EQ(st.udwID, ids[0]);
    EXPECT_STREQ(st.stPlateAttr.szPlate, "A1");
    EXPECT_TRUE(strRoom == vehicles[0].strPicture);
    EXPECT_EQ(st.stVehicleAttr.stVehicleImage.udwType, 77u);
    EXPECT_STREQ(stOwner.szPersonName, "Ann");
    EXPECT_STREQ(stOwner.stIdentificationInfo.szNumber, "X1");
    EXPECT_EQ(st.udwBelongLibNum, 1u);
    EXPECT_EQ(st.audwBelongLibIDList[0], udwLib);

    // Without an owner block the owner is not delivered, and its block still goes.
    VehicleMemberInfo stBare{};
    stBare.stVehicleAttr.stVehicleImage.pData = reinterpret_cast<BYTE *>(&strRoom[0]);
    stBare.stVehicleAttr.stVehicleImage.udwSize = 5000;
    ASSERT_TRUE(KORVAL_FindNextVehicleMemberDetail(h, &stBare));
    EXPECT_EQ(stBare.udwID, ids[1]);
    EXPECT_EQ(stBare.stVehicleAttr.stVehicleImage.udwSize, 0u);
    EXPECT_EQ(stBare.pstVehicleOwner, nullptr);
    EXPECT_EQ(MEM_LiveCount(), udwBefore + 1) << "only the list itself";
    EXPECT_TRUE(KORVAL_FindCloseVehicleMemberDetail(h));
    EXPECT_EQ(MEM_LiveCount(), udwBefore);

    // The single read: into the caller's buffer, or 130 with the size.
    VehicleMemberInfo stOne{};
    stOne.stVehicleAttr.stVehicleImage.pData = reinterpret_cast<BYTE *>(&strRoom[0]);
    stOne.stVehicleAttr.stVehicleImage.udwSize = 4999;
    EXPECT_FALSE(KORVAL_GetVehicleMemberInfo(lpUserID, ids[0], &stOne));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(stOne.stVehicleAttr.stVehicleImage.udwSize, 5000u);
    std::fill(strRoom.begin(), strRoom.end(), '\0');
    stOne.pstVehicleOwner = &stOwner;
    ASSERT_TRUE(KORVAL_GetVehicleMemberInfo(lpUserID, ids[0], &stOne));
    EXPECT_TRUE(strRoom == vehicles[0].strPicture);
    EXPECT_EQ(MEM_LiveCount(), udwBefore);
}

TEST_F(VehicleLibraryTest, LibrariesAssignmentsAndDeletions)
{
    const UINT32 udwStaff = createLibrary("Staff");
    const UINT32 udwGuests = createLibrary("Guests");
    std::vector<Vehicle> vehicles{Vehicle("A1"), Vehicle("B2")};
    const std::vector<UINT32> ids = addVehicles(udwStaff, vehicles);
    ASSERT_EQ(ids.size(), 2u);

    UINT32 audwIDs[2] = {ids[0], 999};
    MemberIDList stIDs{0, 2, audwIDs};
    BatchResultEntry results[2] = {};
    BatchResultList r{2, 0, results};
    ASSERT_TRUE(KORVAL_AddVehicleLibMember(lpUserID, udwGuests, &stIDs, &r));
    EXPECT_EQ(r.udwNum, 2u);
    EXPECT_EQ(results[0].udwResultCode, 0u);
    EXPECT_NE(results[1].udwResultCode, 0u) << "an unknown vehicle";

    LPVOID h = KORVAL_FindVehicleLibList(lpUserID);
    ASSERT_NE(h, nullptr);
    VehicleLibInfo stLib{};
    ASSERT_TRUE(KORVAL_FindNextVehicleLibInfo(h, &stLib));
    EXPECT_EQ(stLib.udwID, udwStaff);
    EXPECT_EQ(stLib.udwMemberNum, 2u);
    ASSERT_TRUE(KORVAL_FindNextVehicleLibInfo(h, &stLib));
    EXPECT_STREQ(stLib.szName, "Guests");
    EXPECT_EQ(stLib.udwMemberNum, 1u);
    EXPECT_FALSE(KORVAL_FindNextVehicleLibInfo(h, &stLib));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseVehicleLibList(h));

    BYTE ab[8] = {};
    VehicleMemberInfo st{};
    st.stVehicleAttr.stVehicleImage.pData = ab;
    st.stVehicleAttr.stVehicleImage.udwSize = sizeof(ab);
    ASSERT_TRUE(KORVAL_GetVehicleMemberInfo(lpUserID, ids[0], &st));
    EXPECT_EQ(st.udwBelongLibNum, 2u);

    // Deleted from the device: the library walks without it.
    ASSERT_TRUE(KORVAL_DelVehicleInfo(lpUserID, udwStaff, ids[0]));
    EXPECT_TRUE(device->keptVehicle(ids[0]).empty());
    DelLibFlag stFlag{1};
    ASSERT_TRUE(KORVAL_DeleteVehicleLibInfo(lpUserID, udwStaff, &stFlag));
    EXPECT_TRUE(device->keptVehicle(ids[1]).empty());
}

}  // namespace
