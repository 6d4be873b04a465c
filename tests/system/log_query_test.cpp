// The device log through its exports against the simulated device: the
// conditions sent, the entries kept, page walks and what FindNext writes.
#include <functional>
#include <string>
#include <vector>

#include "common/bp/http.h"
#include "src/core/sigleObject.h"
#include "system/logs_fixture.h"
#include "request/ovra_test_util.h"

using namespace ns_Velkit;
using namespace logs_test;

namespace {

LogFindCond logCond(uint32_t udwMain, uint32_t udwSub, int32_t dwLimit = 10, int32_t dwOffset = 0)
{
    LogFindCond st{};
    st.udwMainType = udwMain;
    st.udwSubType = udwSub;
    st.ddwBeginTime = 1700000000;
    st.ddwEndTime = 1700086400;
    st.dwLimit = dwLimit;
    st.dwOffset = dwOffset;
    return st;
}

QueryCondInfo cond(int32_t dwType, int32_t dwCondition, const char *pszData)
{
    QueryCondInfo st{};
    st.dwQryType = dwType;
    st.dwQryCondition = dwCondition;
    std::snprintf(st.szQryData, sizeof(st.szQryData), "%s", pszData);
    return st;
}

const std::string kTimes = R"({"QryType":4,"QryCondition":3,"QryData":"1700000000"},)"
                           R"({"QryType":4,"QryCondition":4,"QryData":"1700086400"})";

struct RequestCase {
    const char *name;
    std::function<uint32_t(CVudAdaice &)> call;
    uint32_t result;
    std::string request;  // "" when nothing may reach the device
};

void PrintTo(const RequestCase &c, std::ostream *os)
{
    *os << c.name;
}

uint32_t findLog(CVudAdaice &dev, LogFindCond st)
{
    CLogQryList list;
    return dev.getLogInfoList(&st, &list);
}

uint32_t findLogV30(CVudAdaice &dev, std::vector<QueryCondInfo> conds, int32_t dwNum)
{
    QueryCond st{5, 10, dwNum, conds.empty() ? nullptr : conds.data(), 1};
    ListQueryResult stResult{};
    CLogQryListV30 list;
    return dev.getLogInfoListV30(&st, &stResult, &list);
}

const RequestCase kRequests[] = {
    {"NoTypeCondition", [](CVudAdaice &d) { return findLog(d, logCond(90, 1000)); }, 11,
     R"(POST /OVRA/V1.0/System/Logs {"QueryInfos":[)" + kTimes + R"(],"Num":2,"Limit":10,"Offset":0})"},
    {"AllTypes", [](CVudAdaice &d) { return findLog(d, logCond(0, 257, 3, 6)); }, 11,
     R"(POST /OVRA/V1.0/System/Logs {"QueryInfos":[)" + kTimes +
         R"(,{"QryType":5,"QryCondition":0,"QryData":"AllTypes"},{"QryType":6,"QryCondition":0,"QryData":"AllTypes"}],)"
         R"("Num":4,"Limit":3,"Offset":6})"},
    {"SubTypeThatStandsTwice", [](CVudAdaice &d) { return findLog(d, logCond(91, 398)); }, 11,
     R"(POST /OVRA/V1.0/System/Logs {"QueryInfos":[)" + kTimes +
         R"(,{"QryType":5,"QryCondition":0,"QryData":"Login"},)"
         R"({"QryType":6,"QryCondition":0,"QryData":"FaceRecognitionMatchlistAlarm"}],"Num":4,"Limit":10,"Offset":0})"},
    {"UnknownSubTypeSendsNothing", [](CVudAdaice &d) { return findLog(d, logCond(90, 999)); }, 102, ""},
    {"UnknownMainTypeSendsNothing", [](CVudAdaice &d) { return findLog(d, logCond(77, 1000)); }, 102, ""},
    {"V30SubTypeCodesBecomeNames",
     [](CVudAdaice &d) {
         return findLogV30(d, {cond(6, 0, "398,9999,450"), cond(6, 1, "1001"), cond(3, 2, "398")}, 3);
     },
     11,
     R"(POST /OVRA/V1.0/System/Logs {"Num":3,"QueryInfos":[)"
     R"({"QryType":6,"QryCondition":0,"QryData":"FaceRecognitionMatchlistAlarm,,Login"},)"
     R"({"QryType":6,"QryCondition":1,"QryData":"UserLogin"},{"QryType":3,"QryCondition":2,"QryData":"398"}],)"
     R"("Limit":5,"Offset":10})"},
    {"V30SubTypeOfCommasOnly", [](CVudAdaice &d) { return findLogV30(d, {cond(6, 0, ",,,")}, 1); }, 11,
     R"(POST /OVRA/V1.0/System/Logs {"Num":1,"QueryInfos":[{"QryType":6,"QryCondition":0,"QryData":""}],)"
     R"("Limit":5,"Offset":10})"},
    {"V30WithoutConditions", [](CVudAdaice &d) { return findLogV30(d, {cond(6, 0, "398")}, 0); }, 11,
     R"(POST /OVRA/V1.0/System/Logs {"Num":0,"Limit":5,"Offset":10})"},
    {"V30WithoutConditionArray", [](CVudAdaice &d) { return findLogV30(d, {}, 4); }, 11,
     R"(POST /OVRA/V1.0/System/Logs {"Num":0,"Limit":5,"Offset":10})"},
};

class LogRequests : public LogsTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(LogRequests, SendsItsConditions)
{
    reply(R"({"Num":0})");
    EXPECT_EQ(GetParam().call(dev()), GetParam().result);
    EXPECT_EQ(sent(), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(Logs, LogRequests, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<RequestCase> &i) { return std::string(i.param.name); });

std::string entry(int dwID, const char *pszMain = "Operation", const char *pszSub = "Login")
{
    return R"({"Time":1700000000,"MainType":")" + std::string(pszMain) + R"(","SubType":")" + pszSub +
           R"(","ID":)" + std::to_string(dwID) + "}";
}

int idOf(const LogInfo &rec)
{
    return rec.dwID;
}
int idOf(const LogInfoV30 &rec)
{
    return static_cast<int>(rec.udwID);
}

// The records a walk of one handle hands out, by ID.
template <typename Rec, typename Next>
std::vector<int> drain(LPVOID lpFindHandle, Next &&next, std::vector<Rec> *pRecords = nullptr)
{
    std::vector<int> ids;
    Rec rec{};
    while (next(lpFindHandle, &rec) == TRUE) {
        ids.push_back(idOf(rec));
        if (pRecords != nullptr) {
            pRecords->push_back(rec);
        }
    }
    return ids;
}

struct PageCase {
    const char *name;
    std::string data;
    uint32_t findError;     // 0: a handle
    std::vector<int> ids;   // the records handed out
};

void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.name;
}

const PageCase kPages[] = {
    {"CountAboveTheList", R"({"Num":5,"Logs":[)" + entry(1) + "," + entry(2) + "," + entry(3) + "]}", 0, {1, 2, 3}},
    {"ListAboveTheCount", R"({"Num":2,"Logs":[)" + entry(1) + "," + entry(2) + "," + entry(3) + "]}", 0, {1, 2}},
    {"UnknownNamesLeaveTheirEntriesOut",
     R"({"Num":4,"Logs":[)" + entry(1, "Nonsense") + "," + entry(2) + "," + entry(3, "Operation", "Nonsense") + "," +
         entry(4, "AllTypes", "FaceMatchAlarm") + "]}",
     0,
     {2, 4}},
    {"SlotsThatAreNoObjects", R"({"Num":3,"Logs":[7,)" + entry(2) + ",null]}", 0, {2}},
    {"EmptyPage", R"({"Num":0,"Logs":[]})", 11, {}},
    {"NegativeCount", R"({"Num":-3,"Logs":[)" + entry(1) + "]}", 11, {}},
    {"NoList", R"({"Num":2})", 204, {}},
    {"ListOfAnotherType", R"({"Num":2,"Logs":{"a":1}})", 204, {}},
};

class LogPages : public LogsTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(LogPages, KeepTheEntriesTheReplyHolds)
{
    reply(GetParam().data);
    size_t udwLive = MEM_LiveCount();
    LogFindCond st = logCond(90, 1000);
    LPVOID h = KORVAL_FindLogInfoList(lpUserID, &st);
    if (GetParam().findError != 0) {
        EXPECT_EQ(h, nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), GetParam().findError);
        EXPECT_EQ(MEM_LiveCount(), udwLive);
        return;
    }
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(drain<LogInfo>(h, KORVAL_FindNextLogInfo), GetParam().ids);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_EQ(KORVAL_FindCloseLogInfo(h), TRUE);
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

INSTANTIATE_TEST_SUITE_P(Logs, LogPages, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase> &i) { return std::string(i.param.name); });

TEST_F(LogsTest, RecordsInTheDevicesOrderThenTheEnd)
{
    const std::string strLong(300, 'n');
    reply(R"({"Num":3,"Logs":[{"Time":17000000000123,"MainType":"AllTypes","SubType":"FaceMatchAlarm","ID":-5,)"
          R"("LoginName":")" + strLong + R"(","IP":")" + strLong + R"(","DetailInfo":"d","OperObject":"o",)"
          R"("Result":7,"DevName":"dev","OrgName":"org"},)" + entry(2) + "," + entry(3) + "]}");
    LogFindCond st = logCond(90, 1000);
    LPVOID h = KORVAL_FindLogInfoList(lpUserID, &st);
    ASSERT_NE(h, nullptr);
    auto p = marked<LogInfo>();
    ASSERT_EQ(KORVAL_FindNextLogInfo(h, p.get()), TRUE);
    EXPECT_EQ(p->ddwTime, 17000000000123);
    EXPECT_EQ(p->udwMainType, 0u);
    EXPECT_EQ(p->udwSubType, 398u);
    EXPECT_EQ(p->dwID, -5);
    EXPECT_EQ(std::string(p->szLoginName), std::string(255, 'n'));  // cut and terminated
    EXPECT_EQ(std::string(p->szIP), std::string(63, 'n'));
    EXPECT_STREQ(p->szDetail, "d");
    EXPECT_EQ(p->szDetail[255], '\0');  // a shorter text is padded to the field's end
    EXPECT_STREQ(p->szOperObject, "o");
    EXPECT_EQ(p->udwResult, 7u);
    EXPECT_STREQ(p->szDevName, "dev");
    EXPECT_STREQ(p->szOrgName, "org");
    EXPECT_EQ(p->byReserved[0], kMark);
    EXPECT_EQ(p->byReserved[255], kMark);
    ASSERT_EQ(KORVAL_FindNextLogInfo(h, p.get()), TRUE);
    EXPECT_EQ(p->dwID, 2);
    EXPECT_EQ(p->udwMainType, 3u);
    EXPECT_EQ(p->udwSubType, 450u);
    ASSERT_EQ(KORVAL_FindNextLogInfo(h, p.get()), TRUE);
    EXPECT_EQ(p->dwID, 3);
    ovra_test::LogCapture log;
    EXPECT_EQ(KORVAL_FindNextLogInfo(h, p.get()), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(log.contains("KORVAL_FindNextLog. Find end, list size : 0"));
    EXPECT_EQ(KORVAL_FindCloseLogInfo(h), TRUE);
    EXPECT_EQ(KORVAL_FindCloseLogInfo(h), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(LogsTest, V30PageTotalsAndTheEntriesKept)
{
    reply(R"({"Total":40,"Offset":10,"Num":3,"Logs":[)" + entry(1) + "," + entry(2, "Operation", "Nonsense") + "," +
          R"({"Time":99,"MainType":"Alarm","SubType":"MotionAlarmOn","ID":3,"LoginName":"u","IP":"ip",)"
          R"("DetailInfo":"x","Result":4,"OperObject":"never"}]})");
    QueryCondInfo c = cond(1, 0, "x");
    QueryCond st{10, 10, 1, &c, 0};
    ListQueryResult stResult{};
    LPVOID h = KORVAL_FindLogInfoList_V30(lpUserID, &st, &stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(stResult.udwTotal, 40u);
    EXPECT_EQ(stResult.udwOffset, 10u);
    EXPECT_EQ(stResult.udwNum, 3u);  // the page the device sent, left-out entries included
    std::vector<LogInfoV30> records;
    auto next = [](LPVOID lp, LogInfoV30 *p) { return KORVAL_FindNextLogInfo_V30(lp, p); };
    EXPECT_EQ(drain<LogInfoV30>(h, next, &records), (std::vector<int>{1, 3}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].udwTime, 99u);
    EXPECT_EQ(records[1].udwMainType, 1u);
    EXPECT_EQ(records[1].udwSubType, 350u);
    EXPECT_STREQ(records[1].szLoginName, "u");
    EXPECT_EQ(records[1].udwResult, 4u);
    ovra_test::LogCapture log;
    EXPECT_EQ(KORVAL_FindCloseLogInfoList_V30(h), TRUE);
    EXPECT_TRUE(log.contains("succeed, find handle : "));
}

TEST_F(LogsTest, V30EmptyPageStillWritesTheTotals)
{
    reply(R"({"Total":40,"Offset":40,"Num":0,"Logs":[]})");
    QueryCond st{10, 40, 0, nullptr, 0};
    ListQueryResult stResult{};
    EXPECT_EQ(KORVAL_FindLogInfoList_V30(lpUserID, &st, &stResult), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_EQ(stResult.udwTotal, 40u);
    EXPECT_EQ(stResult.udwOffset, 40u);
}

TEST_F(LogsTest, ArgumentsAndRefusals)
{
    LogFindCond st = logCond(90, 1000);
    EXPECT_EQ(KORVAL_FindLogInfoList(lpUserID, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_FindLogInfoList(reinterpret_cast<LPVOID>(0x1234), &st), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    QueryCond stV30{};
    EXPECT_EQ(KORVAL_FindLogInfoList_V30(lpUserID, &stV30, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    LogInfo rec{};
    EXPECT_EQ(KORVAL_FindNextLogInfo(nullptr, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    reply(R"({"Num":1})", 60001);
    EXPECT_EQ(KORVAL_FindLogInfoList(lpUserID, &st), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 60001u);
}

TEST_F(LogsTest, HandleOfALoggedOutSession)
{
    reply(R"({"Num":1,"Logs":[)" + entry(1) + "]}");
    LogFindCond st = logCond(90, 1000);
    size_t udwLive = MEM_LiveCount();
    LPVOID h = KORVAL_FindLogInfoList(lpUserID, &st);
    ASSERT_NE(h, nullptr);
    dev().clearQueryMap();  // what a logout does to the device's lists
    CVudAdaice *pErased = s_pSingleObj->eraseDevice(lpUserID);
    ASSERT_NE(pErased, nullptr);
    s_pSingleObj->releaseRef(pErased);
    lpUserID = nullptr;
    EXPECT_LT(MEM_LiveCount(), udwLive);  // the list went with the session
    LogInfo rec{};
    EXPECT_EQ(KORVAL_FindNextLogInfo(h, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_EQ(KORVAL_FindCloseLogInfo(h), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

// Page walks: one Find per page, offset by the page size, until the device
// has no more.
struct WalkCase {
    const char *name;
    uint32_t udwTotal;
    std::vector<int> pageSizes;
};

class LogWalks : public LogsTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(LogWalks, EveryEntryOnceInOrder)
{
    constexpr int kPage = 4;
    simulateLog(GetParam().udwTotal);
    size_t udwLive = MEM_LiveCount();
    std::vector<int> ids;
    std::vector<int> pageSizes;
    for (int dwOffset = 0;; dwOffset += kPage) {
        LogFindCond st = logCond(90, 1000, kPage, dwOffset);
        LPVOID h = KORVAL_FindLogInfoList(lpUserID, &st);
        if (h == nullptr) {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
            break;
        }
        std::vector<int> page = drain<LogInfo>(h, KORVAL_FindNextLogInfo);
        pageSizes.push_back(static_cast<int>(page.size()));
        ids.insert(ids.end(), page.begin(), page.end());
        EXPECT_EQ(KORVAL_FindCloseLogInfo(h), TRUE);
        ASSERT_LT(dwOffset, 100) << "the walk does not end";
    }
    std::vector<int> expected;
    for (uint32_t i = 0; i < GetParam().udwTotal; ++i) {
        expected.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(pageSizes, GetParam().pageSizes);
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

INSTANTIATE_TEST_SUITE_P(Logs, LogWalks,
                         ::testing::Values(WalkCase{"Empty", 0, {}}, WalkCase{"One", 1, {1}},
                                           WalkCase{"OnePage", 4, {4}}, WalkCase{"OnePageAndOne", 5, {4, 1}},
                                           WalkCase{"ThreePages", 12, {4, 4, 4}}),
                         [](const ::testing::TestParamInfo<WalkCase> &i) { return std::string(i.param.name); });

TEST_F(LogsTest, DeviceThatStallsLeavesNoHandle)
{
    answer("POST", "/OVRA/V1.0/System/Logs", devsim::Reply::envelope(0, R"({"Num":1,"Logs":[)" + entry(1) + "]}")
                                                  .delay(3000));
    uint32_t udwNormal = CHttp::getTimeOut();
    uint32_t udwFile = CHttp::getFileTimeOut();
    CHttp::setTimeOut(1, udwFile);
    size_t udwLive = MEM_LiveCount();
    LogFindCond st = logCond(90, 1000);
    LPVOID h = KORVAL_FindLogInfoList(lpUserID, &st);
    CHttp::setTimeOut(udwNormal, udwFile);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_TIMEOUT);
    EXPECT_EQ(MEM_LiveCount(), udwLive);
    EXPECT_EQ(dev().getFindHandle(h), nullptr);
}

// ---------------------------------------------------------------- the alarms of a channel

TEST_F(LogsTest, ChannelAlarmsWriteOnlyTimeAndType)
{
    reply(R"({"Nums":4,"AlarmInfoList":[{"Time":17000000000001,"Type":"MotionAlarmOn"},)"
          R"({"Time":5,"Type":"NotAnAlarm"},{"Time":6,"Type":"InputAlarmOn"}]})");
    AlarmFindCond st{3, 99, 1700000000, 1700086400};
    LPVOID h = KORVAL_FindAlarmInfoList(lpUserID, &st);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channel/3/Alarm/Query?Begin=1700000000&End=1700086400");
    uint32_t udwMotion = 0;
    uint32_t udwInput = 0;
    ASSERT_EQ(COvraManager::convertToAlarmType("MotionAlarmOn", udwMotion), 0u);
    ASSERT_EQ(COvraManager::convertToAlarmType("InputAlarmOn", udwInput), 0u);
    auto p = marked<AlarmInfo>();
    ASSERT_EQ(KORVAL_FindNextAlarmInfo(h, p.get()), TRUE);
    EXPECT_EQ(p->ddwTime, 17000000000001);
    EXPECT_EQ(p->udwAlarmType, udwMotion);
    for (uint8_t b : p->byReserved) {
        ASSERT_EQ(b, kMark);
    }
    ASSERT_EQ(KORVAL_FindNextAlarmInfo(h, p.get()), TRUE);  // the unknown type was left out
    EXPECT_EQ(p->ddwTime, 6);
    EXPECT_EQ(p->udwAlarmType, udwInput);
    EXPECT_EQ(KORVAL_FindNextAlarmInfo(h, p.get()), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_EQ(KORVAL_FindCloseAlarmInfo(h), TRUE);
}

TEST_F(LogsTest, ChannelAlarmEnds)
{
    AlarmFindCond st{1, 0, 0, 10};
    for (const auto &c : {std::make_pair(std::string(R"({"Nums":0})"), 11u),
                          std::make_pair(std::string(R"({"Nums":2})"), 204u)}) {
        reply(c.first);
        EXPECT_EQ(KORVAL_FindAlarmInfoList(lpUserID, &st), nullptr) << c.first;
        EXPECT_EQ(KORVAL_GetLastError(), c.second) << c.first;
    }
}

}  // namespace
