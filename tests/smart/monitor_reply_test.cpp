// What the monitoring exports read from the device's replies: counts bounded
// by what was filled, FindNext into caller arrays too small for the record
// (130 with the needed count, the record kept), the face member upload
// budget, and a task and a member walked through the simulated device.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/bp/mem_management.h"
#include "smart/smart_fixture.h"
#include "base/velkit_func.h"
#include "src/core/QueryLists.h"
#include "src/device/onvif/NetOnvif.h"

using namespace smart_test;

namespace {

// Joins consecutive numbers with commas for use inside a JSON array: ids(1, 3) gives 1,2,3.
std::string ids(uint32_t udwFirst, uint32_t udwCount)
{
    std::string str;
    for (uint32_t i = 0; i < udwCount; ++i) {
        str += (i == 0 ? "" : ",") + std::to_string(udwFirst + i);
    }
    return str;
}

// Room for one task as FindNext or the single read fills it.
struct TaskRoom {
    // The record holds raw pointers into the two arrays beside it, so it may be used only while
    // this object lives.
    std::unique_ptr<PersonMonitorInfo> info{new PersonMonitorInfo()};
    std::vector<UINT32> channels;
    std::unique_ptr<LinkageStrategy[]> strategies;

    // Each array has at least one element even for a room of 0, so its pointer is valid while the
    // count in the record still says 0. Channels start as 0xEEEEEEEE, which lets a test see
    // whether a slot was written. Passing false for an array puts a null pointer in the record and
    // leaves its count as given.
    TaskRoom(UINT32 udwChannels, UINT32 udwStrategies, bool bChannelArray = true, bool bStrategyArray = true)
        : channels(std::max<UINT32>(udwChannels, 1), 0xEEEEEEEEu), strategies(new LinkageStrategy[std::max<UINT32>(udwStrategies, 1)]())
    {
        info->stMonitorRuleInfo.udwChannelNum = udwChannels;
        info->stMonitorRuleInfo.pudwChannelIDList = bChannelArray ? channels.data() : nullptr;
        info->udwLinkageStrategyNum = udwStrategies;
        info->pstLinkageStrategyList = bStrategyArray ? strategies.get() : nullptr;
    }
};

const std::string kTwoStrategyTask =
    R"({"Num":1,"MonitorList":[{"ID":4,"MonitorBaseInfo":{"Name":"T","ChannelNum":3,"ChannelIDList":[1,2,3]},)"
    R"("LinkageStrategyNum":2,"LinkageStrategy":[{"Type":1,"LinkageActions":{"Num":1,"Actions":[)"
    R"({"ActID":1,"ActParam":{"Enabled":1}}]}},{"Type":2}]}]})";

struct TaskNextCase {
    const char *name;
    UINT32 channelRoom, strategyRoom;
    bool strategyArray;
    UINT32 error;  // kUntouched: the task is handed over
    // The counts found in the record after the first call: those delivered on success, those
    // needed on a shortage.
    UINT32 channelsAfter, strategiesAfter;
};

void PrintTo(const TaskNextCase &c, std::ostream *os)
{
    *os << c.name;
}

// A shortage in either list keeps the task back, and both counts then tell what is needed,
// including the one that was large enough. A null strategy array is no shortage: the task is
// delivered with a strategy count of 0.
const TaskNextCase kTaskNext[] = {
    {"EnoughRoom", 3, 2, true, kUntouched, 3, 2},
    {"ChannelsShort", 2, 2, true, KORVAL_E_NEED_MORE_MEMORY, 3, 2},
    {"StrategiesShort", 3, 1, true, KORVAL_E_NEED_MORE_MEMORY, 3, 2},
    {"BothShort", 0, 0, true, KORVAL_E_NEED_MORE_MEMORY, 3, 2},
    {"NoStrategyArrayTakesNone", 3, 2, false, kUntouched, 3, 0},
};

class TaskNext : public SmartTest, public ::testing::WithParamInterface<TaskNextCase> {};

TEST_P(TaskNext, HandsOverOrKeepsTheTask)
{
    const TaskNextCase &c = GetParam();
    reply(kTwoStrategyTask);
    MonitorQueryInfo q{10, 0, 1};
    LPVOID h = KORVAL_FindPersonMonitorList(lpUserID, 0, &q);
    ASSERT_NE(h, nullptr);
    TaskRoom room(c.channelRoom, c.strategyRoom, true, c.strategyArray);
    // Puts a known mark in the last error, so the success cases can show that a successful call
    // does not change it.
    markLastError();
    EXPECT_EQ(KORVAL_FindNextPersonMonitorInfo(h, room.info.get()), c.error == kUntouched ? TRUE : FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), c.error);
    EXPECT_EQ(room.info->stMonitorRuleInfo.udwChannelNum, c.channelsAfter);
    EXPECT_EQ(room.info->udwLinkageStrategyNum, c.strategiesAfter);
    if (c.error == kUntouched) {
        EXPECT_EQ(room.info->udwID, 4u);
        EXPECT_STREQ(room.info->stMonitorRuleInfo.szName, "T");
        EXPECT_EQ(room.channels[2], 3u);
        // The elements are copied into the caller's array. The pointer in the record must still be
        // the caller's own and not one into the queued task, which the list owns.
        EXPECT_EQ(room.info->stMonitorRuleInfo.pudwChannelIDList, room.channels.data());
        if (c.strategyArray) {
            EXPECT_EQ(room.strategies[0].stActionList.astActions[0].dwEnabled, 1);
            EXPECT_EQ(room.strategies[1].udwType, 2u);
        }
    } else {
        // Enlarged to the counts written back, the same task comes next.
        TaskRoom bigger(room.info->stMonitorRuleInfo.udwChannelNum, room.info->udwLinkageStrategyNum);
        // The failed call did not take the task off the list, so a retry with arrays of 3 and 2
        // gets task 4 and not the end of the list.
        ASSERT_TRUE(KORVAL_FindNextPersonMonitorInfo(h, bigger.info.get()));
        EXPECT_EQ(bigger.info->udwID, 4u);
        EXPECT_EQ(bigger.channels[0], 1u);
    }
    // Only one task was sent. Once it has been delivered the next call fails as the end of the
    // list, whichever way it was fetched.
    EXPECT_FALSE(KORVAL_FindNextPersonMonitorInfo(h, room.info.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindClosePersonMonitorList(h));
}

INSTANTIATE_TEST_SUITE_P(Smart, TaskNext, ::testing::ValuesIn(kTaskNext),
                         [](const ::testing::TestParamInfo<TaskNextCase> &i) { return std::string(i.param.name); });

TEST_F(SmartTest, ListedTaskKeepsAllItsChannelsAndFreesWhatIsNotFetched)
{
    // Three tasks: one with 300 channels, one whose counts are the 32-bit maximum while its lists
    // hold one entry each, and one with just an ID, which is not fetched.
    reply(R"({"Num":3,"MonitorList":[{"ID":1,"MonitorBaseInfo":{"ChannelNum":300,"ChannelIDList":[)" + ids(1, 300) +
          R"(]}},{"ID":2,"MonitorBaseInfo":{"ChannelNum":4294967295,"ChannelIDList":[5]},"LinkageStrategyNum":4294967295,)"
          R"("LinkageStrategy":[{"Type":1}]},{"ID":3}]})");
    // Taken before the find, so that everything the list allocates, including tasks that are not
    // fetched, has to be gone again after the close.
    const size_t udwBefore = MEM_LiveCount();
    MonitorQueryInfo q{10, 0, 1};
    LPVOID h = KORVAL_FindPersonMonitorList(lpUserID, 0, &q);
    ASSERT_NE(h, nullptr);
    TaskRoom room(300, 1);
    ASSERT_TRUE(KORVAL_FindNextPersonMonitorInfo(h, room.info.get()));
    EXPECT_EQ(room.info->stMonitorRuleInfo.udwChannelNum, 300u);
    EXPECT_EQ(room.channels[299], 300u);
    // Counts far above the lists sent are bounded by what they hold.
    TaskRoom one(1, 1);
    // Room for one channel and one strategy is enough. Had the sent count of 4294967295 been
    // believed, this call would ask for more memory instead.
    ASSERT_TRUE(KORVAL_FindNextPersonMonitorInfo(h, one.info.get()));
    EXPECT_EQ(one.info->stMonitorRuleInfo.udwChannelNum, 1u);
    EXPECT_EQ(one.channels[0], 5u);
    EXPECT_EQ(one.info->udwLinkageStrategyNum, 1u);
    EXPECT_GT(MEM_LiveCount(), udwBefore);  // the third task is still queued
    EXPECT_TRUE(KORVAL_FindClosePersonMonitorList(h));
    EXPECT_EQ(MEM_LiveCount(), udwBefore);
    // A closed handle gives a different error from an open list that has run out, which answers
    // KORVAL_E_FIND_HANDLE.
    EXPECT_FALSE(KORVAL_FindNextPersonMonitorInfo(h, one.info.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(SmartTest, TaskListWithoutTasksFailsTheFind)
{
    MonitorQueryInfo q{10, 0, 1};
    // Either half missing makes the list empty: a count of 0 wins over an entry that is present,
    // and a count of 2 without a list yields nothing. The find then returns null, so there is no
    // handle to close.
    for (const char *pszReply : {R"({"Num":0,"MonitorList":[{"ID":1}]})", R"({"Num":2})"}) {
        reply(pszReply);
        EXPECT_EQ(KORVAL_FindPersonMonitorList(lpUserID, 0, &q), nullptr) << pszReply;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    }
}

TEST_F(SmartTest, OneTaskReadIntoTheCallersRoom)
{
    // Seventy persons with IDs 1 to 70, six more than the rule keeps.
    const std::string strPersons = [] {
        std::string s;
        for (int i = 0; i < 70; ++i) {
            s += std::string(i == 0 ? "" : ",") + R"({"PersonID":)" + std::to_string(i + 1) + R"(,"PersonName":"p"})";
        }
        return s;
    }();
    reply(R"({"ID":3,"MonitorBaseInfo":{"Enabled":1,"Name":"Gate","LibNum":40,"LibIDList":[)" + ids(1, 40) +
          R"(],"PersonNum":70,"PersonInfoList":[)" + strPersons +
          R"(],"ChannelNum":6,"ChannelIDList":[)" + ids(1, 6) +
          R"(],"DeviceNum":20,"DeviceIDList":[)" + ids(1, 20) + R"(]},"LinkageStrategyNum":3,)"
          R"("LinkageStrategy":[{"Type":1},{"Type":2},{"Type":3}],"WeekPlan":{"Enabled":1},)"
          R"("MonitorDefenceInfo":{"ValidBeginTime":"1700000000","ValidEndTime":-1,"TimeTemplateID":7}})");
    // Room for four of the six channels and two of the three strategies. Only the channel shortage
    // makes this read fail.
    TaskRoom small(4, 2);
    small.info->udwID = 3;
    EXPECT_FALSE(KORVAL_GetPersonMonitorRuleInfo(lpUserID, small.info.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    const MonitorRuleInfo &stShort = small.info->stMonitorRuleInfo;
    EXPECT_EQ(stShort.udwChannelNum, 6u);
    // The rest of the rule is filled in although the call failed, with each fixed list cut to its
    // array: 40 libraries to 32 and 70 persons to 64.
    EXPECT_STREQ(stShort.szName, "Gate");
    EXPECT_EQ(stShort.udwLibNum, 32u);
    EXPECT_EQ(stShort.udwPersonNum, 64u);
    EXPECT_EQ(stShort.astPersonInfoList[63].udwPersonID, 64u);
    // Even the first slot keeps its mark: on a shortage no channel is copied, not even the four
    // that would have fitted.
    EXPECT_EQ(small.channels[0], 0xEEEEEEEEu);  // nothing past the room

    TaskRoom room(6, 2);
    room.info->udwID = 3;
    ASSERT_TRUE(KORVAL_GetPersonMonitorRuleInfo(lpUserID, room.info.get()));
    const MonitorRuleInfo &stRule = room.info->stMonitorRuleInfo;
    EXPECT_EQ(stRule.udwChannelNum, 6u);
    EXPECT_EQ(room.channels[5], 6u);
    EXPECT_EQ(stRule.udwDeviceNum, 16u);
    EXPECT_EQ(stRule.audwDeviceIDList[15], 16u);
    // Three strategies were sent and there is room for two. This read cuts them and succeeds,
    // where FindNext would refuse and report the count needed.
    EXPECT_EQ(room.info->udwLinkageStrategyNum, 2u);
    EXPECT_EQ(room.strategies[1].udwType, 2u);
    EXPECT_EQ(room.info->stWeekPlan.dwEnabled, 1);
    // The begin time is sent as a string and the end time as a number; both forms are read into
    // the same kind of field.
    EXPECT_EQ(room.info->stMonitorDefenceInfo.ddwValidBeginTime, 1700000000);
    EXPECT_EQ(room.info->stMonitorDefenceInfo.ddwValidEndTime, -1);
    EXPECT_EQ(room.info->stMonitorDefenceInfo.udwTimeTemplateID, 7u);
}

TEST_F(SmartTest, RuleReadNeedsRoomForTheChannelsListed)
{
    reply(R"({"Name":"R","ChannelNum":6,"ChannelIDList":[1,2,3,4,5,6]})");
    std::vector<UINT32> vec(4);
    MonitorRuleInfo stRule{};
    // The count is the room on the way in and the number of channels on the way out, so it is set
    // again before each call below.
    stRule.udwChannelNum = 4;
    stRule.pudwChannelIDList = vec.data();
    EXPECT_FALSE(KORVAL_GetFaceMonitorRule(lpUserID, 1, &stRule));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(stRule.udwChannelNum, 6u);
    // A count the list does not back names only what it holds.
    reply(R"({"Name":"R","ChannelNum":9,"ChannelIDList":[1,2]})");
    stRule.udwChannelNum = 4;
    ASSERT_TRUE(KORVAL_GetFaceMonitorRule(lpUserID, 1, &stRule));
    // Nine are claimed and two listed. The two fit in a room of four, so the claim causes no
    // shortage.
    EXPECT_EQ(stRule.udwChannelNum, 2u);
    reply(R"({"Name":"R","ChannelNum":3})");
    stRule.udwChannelNum = 4;
    ASSERT_TRUE(KORVAL_GetFaceMonitorRule(lpUserID, 1, &stRule));
    EXPECT_EQ(stRule.udwChannelNum, 0u);
}

TEST_F(SmartTest, AddedTaskAnswersWithinTheResultRoom)
{
    UINT32 channel = 1;
    std::unique_ptr<PersonMonitorInfo> pInfo(new PersonMonitorInfo());
    pInfo->stMonitorRuleInfo.udwChannelNum = 1;
    pInfo->stMonitorRuleInfo.pudwChannelIDList = &channel;
    MonitorChlInfo ast[2] = {};
    // Room for two results, given by the count together with the array.
    MonitorResultInfo stResult{2, ast};
    reply(R"({"Num":3,"MonitorResultList":[{"ChannelID":1},{"ChannelID":2},{"ChannelID":3}]})");
    EXPECT_FALSE(KORVAL_AddPersonMonitorInfo(lpUserID, pInfo.get(), &stResult));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    // Three results came, but the count written back is the two that fit and not the three needed.
    // This differs from FindNext, where the count tells the caller how much to allocate.
    EXPECT_EQ(stResult.udwChannelNum, 2u);
    reply(R"({"Num":2,"MonitorResultList":[{"ChannelID":1,"ResultCode":0,"MonitorID":8}]})");
    ASSERT_TRUE(KORVAL_AddPersonMonitorInfo(lpUserID, pInfo.get(), &stResult));
    // The room is still 2 from the call before. Two results are claimed and one is listed, so the
    // count drops to 1.
    EXPECT_EQ(stResult.udwChannelNum, 1u);
    EXPECT_EQ(ast[0].udwMonitorID, 8u);
}

TEST_F(SmartTest, BatchDeleteResultsWithinTheCallersList)
{
    BatchResultEntry ast[5] = {};
    for (UINT32 i = 0; i < 5; ++i) {
        ast[i].udwID = i + 1;
    }
    // The same list carries the IDs to delete into the call and the result codes out of it. Its
    // count is therefore both the number of requests and the room for answers.
    BatchResultList stList{5, 0, ast};
    reply(R"({"Num":7,"Result":[)" + [] {
        std::string s;
        for (int i = 0; i < 7; ++i) {
            s += std::string(i == 0 ? "" : ",") + R"({"ResultCode":)" + std::to_string(i + 10) + R"(,"ID":9})";
        }
        return s;
    }() + "]}");
    ASSERT_TRUE(KORVAL_BatchDeletePersonMonitorInfo(lpUserID, &stList));
    EXPECT_EQ(stList.udwNum, 5u);
    // Seven results with codes 10 to 16 arrive for five entries. The first five are stored, so the
    // last entry gets 10 + 4 = 14, and the surplus does not make the call fail.
    EXPECT_EQ(ast[4].udwResultCode, 14u);
    reply(R"({"Num":1})");
    stList.udwNum = 5;
    // A reply that counts a result but has no "Result" list is a failure, not an empty success.
    EXPECT_FALSE(KORVAL_BatchDeletePersonMonitorInfo(lpUserID, &stList));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
}

// ---- linkage actions of a task

TEST_F(SmartTest, LinkActionsNeedRoomForTheirActions)
{
    // Twenty actions in one strategy. Here they go into the caller's array, so the limit of nine
    // in a strategy record does not apply.
    reply(R"({"LinkageStrategyNum":3,"LinkageStrategy":[{"Type":3,"LinkageActions":{"Num":20,"Actions":[)" + [] {
        std::string s;
        for (int i = 0; i < 20; ++i) {
            s += std::string(i == 0 ? "" : ",") + R"({"ActID":5,"ActParam":{"Num":1,"IDs":[)" +
                 std::to_string(100 + i) + "]}}";
        }
        return s;
    }() + R"(]}},{"Type":4,"LinkageActions":{"Num":2}}]})");
    UINT32 udwNum = 0;
    LPVOID h = KORVAL_FindLinkActList(lpUserID, 1, &udwNum);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(udwNum, 2u);  // only the strategies listed

    std::unique_ptr<ActionInfo[]> pActions(new ActionInfo[20]());
    LinkAction st{};
    // The array has twenty elements but only two are declared. It is the declared count that
    // decides whether there is room.
    st.udwNum = 2;
    st.pstActionList = pActions.get();
    EXPECT_FALSE(KORVAL_FindNextLinkAct(h, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    // The needed count is written where the room is read from. As the array really has twenty
    // elements, the same record can be passed again unchanged.
    EXPECT_EQ(st.udwNum, 20u);
    ASSERT_TRUE(KORVAL_FindNextLinkAct(h, &st));  // the same strategy, now with room
    EXPECT_EQ(st.udwType, 3u);
    EXPECT_EQ(st.udwNum, 20u);
    // The last action has ID 100 + 19 = 119, which is channel 1, output 19.
    EXPECT_EQ(pActions[19].stOutputSwitch.astList[0].udwOutputNo, 19u);
    EXPECT_EQ(pActions[19].stOutputSwitch.astList[0].udwChannelNo, 1u);
    // No "Actions": nothing counted, delivered whatever the room.
    LinkAction stEmpty{};
    ASSERT_TRUE(KORVAL_FindNextLinkAct(h, &stEmpty));
    EXPECT_EQ(stEmpty.udwType, 4u);
    EXPECT_EQ(stEmpty.udwNum, 0u);
    EXPECT_FALSE(KORVAL_FindNextLinkAct(h, &stEmpty));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseLinkActList(h));

    reply(R"({"LinkageStrategyNum":0,"LinkageStrategy":[{"Type":1,"LinkageActions":{}}]})");
    // Preset so that the 0 expected below has to be written by the call. Unlike the task list, an
    // empty strategy list still gives a handle, and that handle has to be closed.
    udwNum = 5;
    h = KORVAL_FindLinkActList(lpUserID, 1, &udwNum);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(udwNum, 0u);
    EXPECT_FALSE(KORVAL_FindNextLinkAct(h, &stEmpty));
    EXPECT_TRUE(KORVAL_FindCloseLinkActList(h));
}

TEST_F(SmartTest, PlanWithNeitherPartLeavesTheRecord)
{
    reply("{}");
    std::unique_ptr<MonitorPlan> pPlan(new MonitorPlan());
    // Fills each byte with a pattern, so any field the read writes or clears would stop being
    // 0x5A5A5A5A.
    std::memset(pPlan.get(), 0x5A, sizeof(MonitorPlan));
    ASSERT_TRUE(KORVAL_GetFaceMonitorPlan(lpUserID, 1, pPlan.get()));
    EXPECT_EQ(pPlan->stWeekPlan.udwNum, 0x5A5A5A5Au);
    EXPECT_EQ(pPlan->stMonitorDefenceInfo.udwTimeTemplateID, 0x5A5A5A5Au);
}

// ---- capacity, results and member states

TEST_F(SmartTest, CapacityCountsOnlyTheEntriesFilled)
{
    UINT32 id = 1;
    MonitorCapacityInfo stInfo{1, 1, &id};
    DevMonitorCapacity ast[3] = {};
    // Columns are the reply, the room, the expected error and the count afterwards. A count of 0
    // is a valid empty answer, but a count of 2 without its list fails, and the caller's count
    // then stays at the room of 3.
    struct Case {
        const char *reply;
        UINT32 room, error, num;
    } cases[] = {
        {R"({"DevNum":5,"DevMonitorCapacityList":[{"DevID":1},{"DevID":2},{"DevID":3},{"DevID":4},{"DevID":5}]})", 3,
         kUntouched, 3},
        {R"({"DevNum":3,"DevMonitorCapacityList":[{"DevID":1,"Capacity":10,"MonitoredNum":4}]})", 3, kUntouched, 1},
        {R"({"DevNum":0})", 3, kUntouched, 0},
        {R"({"DevNum":2})", 3, KORVAL_E_FIND_HANDLE, 3},
    };
    for (const Case &c : cases) {
        reply(c.reply);
        // Built anew for each case, because the call replaces the room with the number of entries
        // filled.
        MonitorCapacityList stList{c.room, ast};
        markLastError();
        EXPECT_EQ(KORVAL_GetMonitorCapacity(lpUserID, &stInfo, &stList), c.error == kUntouched ? TRUE : FALSE)
            << c.reply;
        EXPECT_EQ(KORVAL_GetLastError(), c.error) << c.reply;
        EXPECT_EQ(stList.udwDevNum, c.num) << c.reply;
    }
}

TEST_F(SmartTest, MemberResultsNeedRoomForTheirChannels)
{
    reply(R"({"Total":9,"Offset":1,"MemberNum":2,"MonitorResultList":[{"MemberID":1,"Name":"A","Num":3,"ResultList":[)"
          R"({"DevID":1,"ChlID":1},{"DevID":1,"ChlID":2},{"DevID":1,"ChlID":3,"ResultCode":4}]},)"
          R"({"MemberID":2,"Name":"B","Num":4}]})");
    FindLimit stLimit{10, 1};
    ListQueryResult stPage{};
    LPVOID h = KORVAL_FindMonitorResultList(lpUserID, 1, &stLimit, &stPage);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(stPage.udwTotal, 9u);
    EXPECT_EQ(stPage.udwNum, 2u);
    MonitorChlResultInfo ast[3] = {};
    MonitorDevResultInfo st{};
    // The array has three elements and two are declared, so the first call has to report a
    // shortage and leave the member queued.
    st.udwNum = 2;
    st.pstMonitorChlResultInfo = ast;
    EXPECT_FALSE(KORVAL_FindNextMonitorResultInfo(h, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(st.udwNum, 3u);
    // The call before wrote 3 into the record, which now serves as the room, so the same member is
    // delivered.
    ASSERT_TRUE(KORVAL_FindNextMonitorResultInfo(h, &st));
    EXPECT_EQ(st.udwMemberID, 1u);
    EXPECT_EQ(ast[2].udwResultCode, 4u);
    // Without its "ResultList" a member counts no channel and needs no room.
    MonitorDevResultInfo stBare{};
    ASSERT_TRUE(KORVAL_FindNextMonitorResultInfo(h, &stBare));
    EXPECT_EQ(stBare.udwMemberID, 2u);
    EXPECT_EQ(stBare.udwNum, 0u);
    EXPECT_TRUE(KORVAL_FindCloseMonitorResultList(h));

    reply(R"({"Total":9,"MemberNum":0,"MonitorResultList":[{"MemberID":1}]})");
    // Cleared so that the total checked below can only come from this reply and not from the page
    // read before.
    stPage = ListQueryResult{};
    EXPECT_EQ(KORVAL_FindMonitorResultList(lpUserID, 1, &stLimit, &stPage), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_EQ(stPage.udwTotal, 9u);  // the page is learnt even when empty
}

TEST_F(SmartTest, MemberStatesCountOnlyTheEntriesFilled)
{
    reply(R"({"Total":1,"MemberNum":1,"MonitorMemberInfoList":[{"MemberID":5,"Name":")" + std::string(300, 'n') +
          R"(","MonitorNum":20,"MonitorResult":1,"MonitorStatusList":[)" + [] {
              std::string s;
              for (int i = 0; i < 20; ++i) {
                  s += std::string(i == 0 ? "" : ",") + R"({"DevID":)" + std::to_string(i + 1) + R"(,"MonitorStatus":2})";
              }
              return s;
          }() + "]}]}");
    FindLimit stLimit{10, 0};
    ListQueryResult stPage{};
    LPVOID h = KORVAL_FindMonitorStatusList(lpUserID, 1, &stLimit, &stPage);
    ASSERT_NE(h, nullptr);
    std::unique_ptr<MemberMonitorStatus> p(new MemberMonitorStatus());
    ASSERT_TRUE(KORVAL_FindNextMonitorStatusInfo(h, p.get()));
    EXPECT_EQ(p->udwMemberID, 5u);
    // Twenty states were sent and the record holds sixteen. They are kept in the order sent, so
    // the last one is device 16.
    EXPECT_EQ(p->udwMonitorNum, 16u);
    EXPECT_EQ(p->astMonitorStatusList[15].udwDevID, 16u);
    // A name of 300 characters is cut to its field with the terminator in the last byte.
    EXPECT_EQ(strnlen(p->szName, sizeof(p->szName)), sizeof(p->szName) - 1);
    EXPECT_TRUE(KORVAL_FindCloseMonitorStatusList(h));
}

TEST_F(SmartTest, ProgressStatisticsAndAttributes)
{
    reply("{}");
    UINT32 udwPercent = 77;
    ASSERT_TRUE(KORVAL_GetFaceMonitorProgress(lpUserID, 1, &udwPercent));
    // A reply without "Percent" still succeeds and leaves the caller's value alone.
    EXPECT_EQ(udwPercent, 77u);
    reply(R"({"Percent":40,"PersonLibrariesModelStatistics":{"ModelSucceedNum":1,"ModellingNum":2,"ModelFailedNum":3}})");
    ASSERT_TRUE(KORVAL_GetVehicleMonitorProgress(lpUserID, 1, &udwPercent));
    EXPECT_EQ(udwPercent, 40u);
    PersonLibStatisticsInfo stStats{};
    // Read from the same reply as the percentage above: the statistics sit in their own nested
    // object and the two reads do not depend on each other.
    ASSERT_TRUE(KORVAL_GetPersonLibStatisticsInfo(lpUserID, 1, &stStats));
    EXPECT_EQ(stStats.udwModelFailedNum, 3u);

    reply(R"({"Num":0,"CustomAttrList":[{"ID":1}]})");
    EXPECT_EQ(KORVAL_FindPersonLibCustomAttrList(lpUserID), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    // Two attributes are listed but the count says one, so the second is not delivered and the
    // call after the first one ends the list.
    reply(R"({"Num":1,"CustomAttrList":[{"ID":4,"Enabled":1,"Name":")" + std::string(600, 'a') + R"("},{"ID":5}]})");
    LPVOID h = KORVAL_FindPersonLibCustomAttrList(lpUserID);
    ASSERT_NE(h, nullptr);
    PersonLibAttrInfo stAttr{};
    ASSERT_TRUE(KORVAL_FindNextPersonLibCustomAttr(h, &stAttr));
    EXPECT_EQ(stAttr.udwID, 4u);
    EXPECT_EQ(strnlen(stAttr.szName, sizeof(stAttr.szName)), sizeof(stAttr.szName) - 1);
    EXPECT_FALSE(KORVAL_FindNextPersonLibCustomAttr(h, &stAttr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindClosePersonLibCustomAttrList(h));
}

// ---- face member uploads: each picture and the whole body bounded

struct BudgetCase {
    const char *name;
    UINT32 members;
    UINT32 imageSize, semiSize;
    UINT32 error;
};

void PrintTo(const BudgetCase &c, std::ostream *os)
{
    *os << c.name;
}

// One picture may have 0x80000 = 524288 bytes, which base64 turns into 699052 characters. Two
// members with two full pictures each need 4 * 699052 = 2796208 characters and fit in the 4 MiB
// body. Three need 6 * 699052 = 4194312, already past 4194304 before anything else is counted.
const BudgetCase kBudget[] = {
    {"ImageAtItsLimit", 1, 0x80000, 0, kUntouched},
    {"ImageOnePast", 1, 0x80001, 0, KORVAL_E_INVALID_PARAM},
    {"SemiOnePast", 1, 0, 0x80001, KORVAL_E_INVALID_PARAM},
    {"TwoFullMembersFit", 2, 0x80000, 0x80000, kUntouched},
    {"ThreeFullMembersPassTheBody", 3, 0x80000, 0x80000, KORVAL_E_UPLOAD_TOO_LARGE},
    // Members alone count 5,168 bytes each: 811 fit in 4 MiB, 812 do not.
    {"MembersWithoutPicturesAtTheBody", 811, 0, 0, kUntouched},
    {"OneMemberPastTheBody", 812, 0, 0, KORVAL_E_UPLOAD_TOO_LARGE},
};

class MemberBudget : public SmartTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(MemberBudget, SendsOnlyWithinItsLimits)
{
    const BudgetCase &c = GetParam();
    reply(R"({"Num":0,"Status":0})");
    std::string strImage(c.imageSize, 'i');
    std::string strSemi(c.semiSize, 's');
    std::vector<FaceMemberInfo> vec(c.members);
    for (FaceMemberInfo &m : vec) {
        m.stMemberImage.udwSize = c.imageSize;
        // The members all point at the same buffers, so a large request needs the memory of just
        // one picture of each kind. With a size of 0 the pointer is still valid, because a string
        // has its terminator.
        m.stMemberImage.pData = reinterpret_cast<BYTE *>(&strImage[0]);
        m.stSemiImage.udwSize = c.semiSize;
        m.stSemiImage.pData = reinterpret_cast<BYTE *>(&strSemi[0]);
    }
    FaceMemberList stList{1, c.members, vec.data()};
    // No room for results is accepted here, as the reply counts none.
    BatchResultList stResult{0, 0, nullptr};
    markLastError();
    EXPECT_EQ(KORVAL_AddFaceMemberList(lpUserID, &stList, &stResult), c.error == kUntouched ? TRUE : FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), c.error);
    // The limits are checked before anything goes out: a refused list must not leave a request
    // behind.
    EXPECT_EQ(sent().empty(), c.error != kUntouched);
}

INSTANTIATE_TEST_SUITE_P(Smart, MemberBudget, ::testing::ValuesIn(kBudget),
                         [](const ::testing::TestParamInfo<BudgetCase> &i) { return std::string(i.param.name); });

TEST_F(SmartTest, FaceMemberResultsWithinTheCallersList)
{
    reply(R"({"Num":3,"Status":2,"Result":[{"ReqSeq":1,"ID":7},{"ReqSeq":2,"ID":8},{"ReqSeq":3,"ID":9}]})");
    FaceMemberInfo m{};
    FaceMemberList stList{1, 1, &m};
    BatchResultEntry ast[2] = {};
    BatchResultList stResult{2, 0, ast};
    ASSERT_TRUE(KORVAL_AddFaceMemberList(lpUserID, &stList, &stResult));
    // Three results for a room of two are cut and the call still succeeds, unlike adding a task,
    // which fails when its results do not fit.
    EXPECT_EQ(stResult.udwNum, 2u);
    EXPECT_EQ(stResult.udwStatus, 2u);
    EXPECT_EQ(ast[1].udwID, 8u);
    // One member is claimed without an array. This is refused as a null object.
    FaceMemberList stNoArray{1, 1, nullptr};
    EXPECT_FALSE(KORVAL_AddFaceMemberList(lpUserID, &stNoArray, &stResult));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NULL_OBJECT);
}

// ---- through the simulated device

TEST_F(SmartTest, TaskWalksThroughTheDevice)
{
    // The canned replies are removed first, so the calls below are answered by the simulated
    // device, which keeps what it is given.
    server.clearRoutes();
    device->keepMonitors();
    UINT32 channels[2] = {1, 2};
    std::unique_ptr<PersonMonitorInfo> pTask(new PersonMonitorInfo());
    setText(pTask->stMonitorRuleInfo.szName, "Lobby");
    pTask->stMonitorRuleInfo.udwChannelNum = 2;
    pTask->stMonitorRuleInfo.pudwChannelIDList = channels;
    std::unique_ptr<LinkageStrategy> pStrategy(new LinkageStrategy());
    pStrategy->udwType = 3;
    pStrategy->stActionList.udwNum = 1;
    ActionInfo &stAction = pStrategy->stActionList.astActions[0];
    stAction.udwActID = 5;
    stAction.stOutputSwitch.udwNum = 1;
    // Output 4 on channel 2, which travels as the ID 204. Reading channel 2 back further down
    // shows that this session splits the ID like a recorder; a camera session would answer channel
    // 1.
    stAction.stOutputSwitch.astList[0] = {4, 2, 0};
    pTask->udwLinkageStrategyNum = 1;
    pTask->pstLinkageStrategyList = pStrategy.get();
    pTask->stMonitorDefenceInfo.udwTimeTemplateID = 6;
    MonitorChlInfo ast[2] = {};
    MonitorResultInfo stResult{2, ast};
    ASSERT_TRUE(KORVAL_AddPersonMonitorInfo(lpUserID, pTask.get(), &stResult));
    ASSERT_EQ(stResult.udwChannelNum, 2u);
    // The task's ID is assigned by the device and learnt from the result of a channel; the steps
    // below all use it.
    const UINT32 udwID = ast[0].udwMonitorID;
    ASSERT_NE(device->keptMonitorTask(udwID), "");

    // The rule changed on its own shows in the whole task.
    MonitorRuleInfo stRule = pTask->stMonitorRuleInfo;
    setText(stRule.szName, "Hall");
    stRule.udwChannelNum = 1;
    ASSERT_TRUE(KORVAL_SetFaceMonitorRule(lpUserID, udwID, &stRule));
    MonitorQueryInfo q{10, 0, 0};
    LPVOID h = KORVAL_FindPersonMonitorList(lpUserID, udwID, &q);
    ASSERT_NE(h, nullptr);
    TaskRoom room(2, 1);
    ASSERT_TRUE(KORVAL_FindNextPersonMonitorInfo(h, room.info.get()));
    EXPECT_EQ(room.info->udwID, udwID);
    EXPECT_STREQ(room.info->stMonitorRuleInfo.szName, "Hall");
    EXPECT_EQ(room.info->stMonitorRuleInfo.udwChannelNum, 1u);
    // Setting the rule must replace just that part of the kept task: the strategy and the time
    // template are still those from the add.
    EXPECT_EQ(room.strategies[0].udwType, 3u);
    const OutputSwitchEntry &stOut = room.strategies[0].stActionList.astActions[0].stOutputSwitch.astList[0];
    EXPECT_EQ(stOut.udwChannelNo, 2u);
    EXPECT_EQ(stOut.udwOutputNo, 4u);
    EXPECT_EQ(room.info->stMonitorDefenceInfo.udwTimeTemplateID, 6u);
    EXPECT_TRUE(KORVAL_FindClosePersonMonitorList(h));

    // Linkage actions and the plan read back on their own.
    UINT32 udwStrategies = 0;
    h = KORVAL_FindLinkActList(lpUserID, udwID, &udwStrategies);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(udwStrategies, 1u);
    std::unique_ptr<ActionInfo> pAction(new ActionInfo());
    LinkAction stLink{};
    stLink.udwNum = 1;
    stLink.pstActionList = pAction.get();
    ASSERT_TRUE(KORVAL_FindNextLinkAct(h, &stLink));
    EXPECT_EQ(pAction->stOutputSwitch.astList[0].udwOutputNo, 4u);
    EXPECT_TRUE(KORVAL_FindCloseLinkActList(h));
    std::unique_ptr<MonitorPlan> pPlan(new MonitorPlan());
    ASSERT_TRUE(KORVAL_GetFaceMonitorPlan(lpUserID, udwID, pPlan.get()));
    EXPECT_EQ(pPlan->stMonitorDefenceInfo.udwTimeTemplateID, 6u);

    BatchResultEntry astDel[2] = {};
    astDel[0].udwID = udwID;
    // An ID the device does not hold. The batch as a whole succeeds, and only the result code of
    // this entry tells that it was not deleted.
    astDel[1].udwID = udwID + 100;
    BatchResultList stDel{2, 0, astDel};
    ASSERT_TRUE(KORVAL_BatchDeletePersonMonitorInfo(lpUserID, &stDel));
    EXPECT_EQ(stDel.udwNum, 2u);
    EXPECT_EQ(astDel[0].udwResultCode, 0u);
    EXPECT_NE(astDel[1].udwResultCode, 0u);
    EXPECT_EQ(device->keptMonitorTask(udwID), "");
}

TEST_F(SmartTest, FaceMemberPictureReachesTheDeviceByteEqual)
{
    server.clearRoutes();
    device->keepMonitors();
    std::string strPicture(0x80000, '\0');
    for (size_t i = 0; i < strPicture.size(); ++i) {
        // As 7 is odd, each run of 256 bytes takes on all 256 values, zero included. A picture
        // handled as text would end at its first byte.
        strPicture[i] = static_cast<char>(i * 7);
    }
    FaceMemberInfo m{};
    m.udwReqSeq = 5;
    setText(m.szName, "Ann");
    m.stMemberImage.udwSize = static_cast<UINT32>(strPicture.size());
    m.stMemberImage.pData = reinterpret_cast<BYTE *>(&strPicture[0]);
    FaceMemberList stList{1, 1, &m};
    BatchResultEntry ast[1] = {};
    BatchResultList stResult{1, 0, ast};
    ASSERT_TRUE(KORVAL_AddFaceMemberList(lpUserID, &stList, &stResult));
    ASSERT_EQ(stResult.udwNum, 1u);
    EXPECT_EQ(ast[0].udwReqSeq, 5u);
    // The result entry gives the ID under which the device kept the member, and the kept JSON is
    // looked up by it.
    cJSON *pKept = cJSON_Parse(device->keptFaceMember(ast[0].udwID).c_str());
    ASSERT_NE(pKept, nullptr);
    const cJSON *pImage = cJSON_GetObjectItem(pKept, "Image");
    const char *pszData = cJSON_GetStringValue(cJSON_GetObjectItem(pImage, "Data"));
    ASSERT_NE(pszData, nullptr);
    // The decoder is told how much room it has. The last base64 group may stand for up to three
    // bytes, so three spare ones keep the padding from deciding whether the picture fits.
    std::vector<uint8_t> vecBytes(strPicture.size() + 3);
    const uint32_t udwLen = ns_Velkit::CCommonFunc::Base64Decode(pszData, static_cast<uint32_t>(vecBytes.size()),
                                                                vecBytes.data());
    EXPECT_EQ(udwLen, strPicture.size());
    EXPECT_EQ(std::memcmp(vecBytes.data(), strPicture.data(), strPicture.size()), 0);
    // "Size" is the length of the base64 text, not of the picture: 524288 bytes make 174763 groups
    // of three, the last one padded, and 174763 * 4 = 699052.
    EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(pImage, "Size")), 699052.0);
    cJSON_Delete(pKept);
}

// Over ONVIF the devices offer these only on their Ovra side.
TEST(MonitorOnvif, SessionsAnswer203)
{
    // Used without a login or a device: the refusal is the direct return value of each method, so
    // the last error is not consulted here.
    ns_Velkit::CNetOnvif onvif;
    MonitorCapacityInfo stInfo{};
    MonitorCapacityList stList{};
    FindLimit stLimit{};
    ListQueryResult stPage{};
    FaceMemberList stMembers{};
    BatchResultList stResult{};
    PersonLibAttrInfo stAttr{};
    PersonLibStatisticsInfo stStats{};
    ns_Velkit::CMemberMonitorStatusList states;
    ns_Velkit::CPersonLibCustomAttrList attrs;
    EXPECT_EQ(onvif.getMonitorCapacity(&stInfo, &stList), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(onvif.getMonitorStatusList(1, &stLimit, &states, &stPage), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(onvif.resetMonitorBatchIssue(1), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(onvif.addFaceMemberList(&stMembers, &stResult), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(onvif.getPersonLibCustomAttrList(&attrs), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(onvif.setPersonLibCustomAttrInfo(&stAttr), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(onvif.getPersonLibStatisticsInfo(1, &stStats), KORVAL_E_NOT_SUPPORTED);
}

}  // namespace
