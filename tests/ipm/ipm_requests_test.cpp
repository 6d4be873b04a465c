// The publishing operations of an Ovra session, request by request: the
// paths and bodies as the server receives them (golden rows), and what each
// kind of reply leaves in the caller's records and lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ipm_fixture.h"
#include "src/core/VudAdaice.h"
#include "support/exported_device.h"

using namespace ipm_test;
using ns_Velkit::CIPMPlayerBasicInfoQryList;
using ns_Velkit::CIPMPublishInfoList;
using ns_Velkit::CVudAdaice;

namespace {

// The fixture adds nothing but the cast of lpUserID, which is unchecked: the handle has to be a
// CVudAdaice.
class IpmRequests : public korval_test::ExportedDeviceTest {
protected:
    CVudAdaice &dev() { return *static_cast<CVudAdaice *>(lpUserID); }
};

// One set of times serves two rows: nested as PlanTimeInfo in a new plan task, and as the whole
// body when a plan is changed.
PlanTimeInfo planTime()
{
    PlanTimeInfo t = cleared<PlanTimeInfo>();
    t.udwPlanType = 1;
    setText(t.szPlayDate, "2026-12-28");
    setText(t.szPlayTime, "08:00-09:00");
    setText(t.szPlayWeek, "1,2");
    return t;
}

// The rows set no reply of their own and ignore the return values; they test what goes out. IDs of
// 2^31 or more are signed in the bodies, while the paths differ from call to call: a programme ID
// is signed there, a player ID is not.
TEST_F(IpmRequests, EachOperationSendsItsPathAndBody)
{
    // As signed 32-bit numbers the last two are -2147483647 and -294967296 (4000000000 -
    // 4294967296).
    UINT32 audwIDs[] = {1, 0x80000001u, 4000000000u};
    const IDList two = {2, audwIDs};
    // Points at the third element, so a list of one entry carries the large ID alone.
    const IDList big = {1, &audwIDs[2]};
    const IDList empty = {0, audwIDs};
    IDList publishIDs = {0, nullptr};
    // Three IDs counted without an array: the body must say 0 and have no ProgramIDList.
    const IDList nullIDs = {3, nullptr};
    OperateResult astRows[3] = {};
    OperateResultList rows = {3, {}, astRows};
    QueryCondInfo cond = cleared<QueryCondInfo>();
    cond.dwQryType = 2;
    setText(cond.szQryData, "Lobby");
    const IPMFindCond oneCond = {20, 40, 1, &cond};
    // Conditions differ from ID lists: with three counted and no list, the body still has
    // QueryInfoList, as an empty array beside a Num of 0.
    const IPMFindCond countedWithoutList = {10, 0, 3, nullptr};
    // The same value in both fields shows how they differ: Limit is printed unsigned, 2147483648,
    // and Offset signed, -2147483648.
    const IPMFindCond bigPage = {0x80000000u, 0x80000000u, 0, nullptr};
    ListQueryResult page = {};
    const PlanTimeInfo plan = planTime();
    PlanPublishInfo planTask = cleared<PlanPublishInfo>();
    // Programmes and players share one array, and the counts decide how much of it each list
    // sends: [1] and [1,-2147483647].
    planTask.udwProgramIDNum = 1;
    planTask.pudwProgramIDList = audwIDs;
    planTask.udwPlayerIDNum = 2;
    planTask.pudwPlayerIDList = audwIDs;
    planTask.stPlanTime = plan;
    CheckInfo checks[2] = {cleared<CheckInfo>(), cleared<CheckInfo>()};
    checks[0].udwPublishID = 501;
    checks[0].udwStatus = 2;
    checks[1].udwPublishID = 502;
    checks[1].udwStatus = 3;
    // The comment text may run past the end of CheckInfoList, so the buffer has 16 bytes more than
    // the struct. A char array promises no alignment beyond one byte; without the alignas, the
    // cast below could give a misaligned struct.
    alignas(CheckInfoList) char checkBuf[sizeof(CheckInfoList) + 16] = {};
    CheckInfoList &checkList = *reinterpret_cast<CheckInfoList *>(checkBuf);
    checkList.udwNum = 2;
    checkList.pstCheckInfoList = checks;
    // The limit of 16 matches the extra bytes; the text needs 12 with its terminator.
    std::snprintf(checkList.szComments, 16, "%s", "looks right");
    // Names lie in slots of a fixed size, one after another, and the call gets just the first
    // slot's address and a count. Strings packed more tightly would make the second name start at
    // the wrong place.
    char names[2][KORVAL_IPM_PROGRAM_NAME_SLOT] = {"Lobby", "Menu"};
    // Not in ascending order, so a call that sorted the IDs would fail its row.
    UINT32 audwOrder[] = {2, 1};
    const IPMPlayerOrderInfoList order = {2, audwOrder, 1, 0};
    // Without the array the count becomes 0, but OperateType and Value still have to go out.
    const IPMPlayerOrderInfoList orderWithoutIDs = {2, nullptr, 1, 5};
    // programmeJson() makes the expected body from this same record, so the rows compare the
    // library's output with the fixture's own rendering of it.
    TwoPageProgramme programme;
    PlayerDetails details = cleared<PlayerDetails>();
    char szPath[64] = {};
    IPMServerCapability cap = {};
    ns_Velkit::CIPMProgramBasicInfoQryList programmes;
    ns_Velkit::CIPMProgramPageInfoQryList pages;
    ns_Velkit::CIPMPlayerProgramInfoQryList onPlayer;
    ns_Velkit::CIPMPlayerNameList playerNames;
    CIPMPlayerBasicInfoQryList players;
    CIPMPublishInfoList tasks;
    ns_Velkit::CIPMPublishCheckList groups;

    // The calls run after the whole table is built and refer to the locals above, which therefore
    // have to live as long as the table.
    struct Row {
        const char *name;
        std::function<void()> call;
        std::string expected;
    };
    const std::string kProgramme = "/OVRA/V1.0/IPM/Program";
    const std::vector<Row> table = {
        {"programmes deleted, an ID of 2^31 or more negative", [&] { dev().delIPMProgram(&two, &rows); },
         "DELETE " + kProgramme + " {\"Num\":2,\"ProgramIDList\":[1,-2147483647]}"},
        {"programmes deleted from a list without IDs", [&] { dev().delIPMProgram(&nullIDs, &rows); },
         "DELETE " + kProgramme + " {\"Num\":0}"},
        {"a programme added whole", [&] { dev().addIPMProgram(&programme.info); },
         "POST " + kProgramme + " " + programmeJson(programme.info)},
        {"a programme changed, its ID signed in the path", [&] { dev().modifyIPMProgram(-1, &programme.info); },
         "PUT " + kProgramme + "/-1 " + programmeJson(programme.info)},
        {"a page tree read", [&] { dev().getIPMProgramContentInfoList(-1, &pages); }, "GET " + kProgramme + "/-1"},
        {"programmes searched", [&] { dev().getIPMProgramBasicInfoList(&oneCond, &programmes, &page); },
         "POST " + kProgramme +
             "/QueryByCondition?Limit=20&Offset=40 {\"Num\":1,\"QueryInfoList\":[{\"QryType\":2,\"QryCondition\":0,"
             "\"QryData\":\"Lobby\"}]}"},
        {"conditions counted without their list",
         [&] { dev().getIPMProgramBasicInfoList(&countedWithoutList, &programmes, &page); },
         "POST " + kProgramme + "/QueryByCondition?Limit=10&Offset=0 {\"Num\":0,\"QueryInfoList\":[]}"},
        {"player details, a player ID unsigned", [&] { dev().getIPMPlayerDetails(4000000000u, &details); },
         "GET /OVRA/V1.0/IPM/Player/Details/4000000000"},
        {"a snapshot path", [&] { dev().getIPMSnapshotPath(3, sizeof(szPath), szPath); },
         "GET /OVRA/V1.0/IPM/Player/Details/Snapshot/3"},
        {"the programmes of a player", [&] { dev().getIPMProgramInfoList(3, &onPlayer); },
         "GET /OVRA/V1.0/IPM/Player/3/Program"},
        {"a programme chosen by name", [&] { dev().setIPMProgramByName(3, "Lobby"); },
         "PUT /OVRA/V1.0/IPM/Player/3/Program {\"ProgramName\":\"Lobby\"}"},
        {"programmes deleted by name, in slot order", [&] { dev().deleteProgramByName(3, 2, names[0]); },
         "DELETE /OVRA/V1.0/IPM/Player/3/Program {\"Num\":2,\"ProgramNameList\":[\"Lobby\",\"Menu\"]}"},
        {"programmes deleted by name without slots", [&] { dev().deleteProgramByName(3, 2, nullptr); },
         "DELETE /OVRA/V1.0/IPM/Player/3/Program {\"Num\":0}"},
        {"the players of a check", [&] { dev().getIPMPlayerNameInfoList(900, &playerNames); },
         "GET /OVRA/V1.0/IPM/Publish/PublishCheck/QueryPlayerName/900"},
        {"players", [&] { dev().getIPMPlayerBasicInfoList(&players); }, "GET /OVRA/V1.0/IPM/PlayerBasicInfo"},
        {"the order of players", [&] { dev().setIPMPlayerOrder(&order); },
         "PUT /OVRA/V1.0/IPM/Player/Order {\"Num\":2,\"PlayerIDList\":[2,1],\"OperateType\":1,\"Value\":0}"},
        {"an order without its IDs", [&] { dev().setIPMPlayerOrder(&orderWithoutIDs); },
         "PUT /OVRA/V1.0/IPM/Player/Order {\"Num\":0,\"OperateType\":1,\"Value\":5}"},
        {"the server's limits", [&] { dev().getIPMCapability(&cap); }, "GET /OVRA/V1.0/IPM/ServerCapability"},
        {"an immediate task", [&] { dev().addImmediatePublishTask(7, 3, &two); },
         "POST /OVRA/V1.0/IPM/Publish/ImmediatePublish {\"PublishID\":7,\"ProgramID\":3,\"PlayerNum\":2,"
         "\"PlayerIDList\":[1,-2147483647]}"},
        {"an immediate task without players", [&] { dev().addImmediatePublishTask(7, 3, &empty); },
         "POST /OVRA/V1.0/IPM/Publish/ImmediatePublish {\"PublishID\":7,\"ProgramID\":3,\"PlayerNum\":0}"},
        {"immediate tasks deleted, none named", [&] { dev().deleteImmediatePublishTask(&empty, &rows); },
         "DELETE /OVRA/V1.0/IPM/Publish/ImmediatePublish {\"PublishIDNum\":0}"},
        {"tasks searched, the page's Limit unsigned", [&] { dev().getPublishInfoList(1, &bigPage, &tasks, &page); },
         "POST /OVRA/V1.0/IPM/Publish/QueryByCondition/1?Limit=2147483648&Offset=-2147483648 "
         "{\"Num\":0,\"QueryInfoList\":[]}"},
        {"a plan task", [&] { dev().addPlanPublishTask(&planTask, &publishIDs); },
         "POST /OVRA/V1.0/IPM/Publish/PlanPublish {\"ProgramIDNum\":1,\"ProgramIDList\":[1],\"PlayerIDNum\":2,"
         "\"PlayerIDList\":[1,-2147483647],\"PlanTimeInfo\":{\"PlanType\":1,\"PlayDate\":\"2026-12-28\","
         "\"PlayTime\":\"08:00-09:00\",\"PlayWeek\":\"1,2\"}}"},
        {"plan tasks deleted, none named", [&] { dev().deletePlanPublishTask(&empty, &rows); },
         "DELETE /OVRA/V1.0/IPM/Publish/PlanPublish {\"PublishIDNum\":0}"},
        {"plan tasks deleted", [&] { dev().deletePlanPublishTask(&big, &rows); },
         "DELETE /OVRA/V1.0/IPM/Publish/PlanPublish {\"PublishIDNum\":1,\"PublishIDList\":[-294967296]}"},
        {"a plan changed", [&] { dev().modifyPlanPublish(501, &plan); },
         "PUT /OVRA/V1.0/IPM/Publish/PlanPublish/501 {\"PlanType\":1,\"PlayDate\":\"2026-12-28\","
         "\"PlayTime\":\"08:00-09:00\",\"PlayWeek\":\"1,2\"}"},
        {"a check submitted", [&] { dev().submitPublishCheck(&checkList); },
         "POST /OVRA/V1.0/IPM/Publish/PublishCheck {\"CheckInfoNum\":2,\"CheckInfoList\":[{\"PublishID\":501,"
         "\"Status\":2},{\"PublishID\":502,\"Status\":3}],\"Comments\":\"looks right\"}"},
        {"checks deleted", [&] { dev().deletePublishCheck(&two, &rows); },
         "DELETE /OVRA/V1.0/IPM/Publish/PublishCheck {\"PublishGroupIDNum\":2,\"PublishGroupIDList\":[1,"
         "-2147483647]}"},
        {"checks searched", [&] { dev().getPublishCheckInfoList(&oneCond, &groups, &page); },
         "POST /OVRA/V1.0/IPM/Publish/PublishCheck/QueryByCondition?Limit=20&Offset=40 {\"Num\":1,"
         "\"QueryInfoList\":[{\"QryType\":2,\"QryCondition\":0,\"QryData\":\"Lobby\"}]}"},
    };
    for (const Row &row : table) {
        // Drops whatever was sent before, so that the comparison sees this row's request alone.
        sent();
        row.call();
        EXPECT_EQ(sent(), row.expected) << row.name;
    }

    // Bodies print indented, except the choice of a programme by name.
    dev().setIPMProgramByName(3, "Lobby");
    // The bodies that sent() gives in the table show no indentation, so the raw request is needed
    // to see the layout.
    devsim::Request request;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/IPM/Player/3/Program", &request));
    EXPECT_EQ(request.body, "{\"ProgramName\":\"Lobby\"}");
    dev().deletePublishCheck(&two, &rows);
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/IPM/Publish/PublishCheck", &request));
    // One line break is enough to show an indented body; the exact layout is not fixed here.
    EXPECT_NE(request.body.find('\n'), std::string::npos);
}

// What a batch deletion's reply leaves in the caller's rows: the three
// publishing deletions and the material deletion take a reply without rows
// as none deleted, the programme and order-plan deletions as a failure.
TEST_F(IpmRequests, BatchRepliesWriteNoMoreRowsThanTheCallerHasRoomFor)
{
    // Deletions 0 to 3 read rows as the publishing ones, 4 and 5 as the
    // programme deletion.
    auto deletion = [&](int which, const IDList *pIDs, OperateResultList *pRows) -> uint32_t {
        // Gives six methods one signature, so that each reply below can be tried on them by
        // number. The material deletion also needs an organisation, here 3.
        switch (which) {
        case 0:
            return dev().deleteImmediatePublishTask(pIDs, pRows);
        case 1:
            return dev().deletePlanPublishTask(pIDs, pRows);
        case 2:
            return dev().deletePublishCheck(pIDs, pRows);
        case 3:
            return dev().deleteMediaMaterial(3, pIDs, pRows);
        case 4:
            return dev().delIPMOrderPlan(pIDs, pRows);
        default:
            return dev().delIPMProgram(pIDs, pRows);
        }
    };
    // The member without the braces around it, so that a case can add or leave out Num. The ID of
    // -1 has to come back as 0xFFFFFFFF in the unsigned udwID.
    const std::string kTwoRows = R"("Result":[{"ID":4,"ResultCode":0},{"ID":-1,"ResultCode":60041}])";
    struct Case {
        const char *name;
        std::string data;
        uint32_t capacity;
        bool rowsGiven;
        uint32_t publishRet, publishNum;   // the publishing and material deletions
        uint32_t programRet, programNum;   // programmes and order plans
    };
    // The publishing group stores the smallest of count, rows and room, takes a missing count as 0
    // and returns 0 throughout. The other group does not need the count: rows without one still
    // give 2. It returns 204 for a reply without a Result, and 205 for an empty one or when
    // nothing can be stored; udwNum then keeps the capacity passed in.
    const Case cases[] = {
        {"a count without rows", R"({"Num":2})", 3, true, 0, 0, 204, 3},
        {"an empty result", R"({"Num":0,"Result":[]})", 3, true, 0, 0, 205, 3},
        {"fewer rows than counted", "{\"Num\":3," + kTwoRows + "}", 3, true, 0, 2, 0, 2},
        {"rows without a count", "{" + kTwoRows + "}", 3, true, 0, 0, 0, 2},
        {"more rows than room", "{\"Num\":2," + kTwoRows + "}", 1, true, 0, 1, 0, 1},
        {"no room at all", "{\"Num\":2," + kTwoRows + "}", 0, true, 0, 0, 205, 0},
        {"room counted without rows", "{\"Num\":2," + kTwoRows + "}", 3, false, 0, 0, 205, 3},
    };
    UINT32 audwIDs[] = {4, 0xFFFFFFFFu, 5};
    const IDList ids = {3, audwIDs};
    for (const Case &c : cases) {
        // One reply stays in force for the six calls.
        reply(c.data);
        for (int which = 0; which < 6; ++which) {
            SCOPED_TRACE(std::string(c.name) + ", deletion " + std::to_string(which));
            // Built anew for each call, with a sequence number and a code that no reply holds, so
            // that a row left over from another deletion cannot pass.
            OperateResult astRows[3];
            for (OperateResult &r : astRows) {
                r = cleared<OperateResult>();
                r.udwReqSeq = 77;
                r.udwResultCode = 99;
            }
            OperateResultList rows = {c.capacity, {}, c.rowsGiven ? astRows : nullptr};
            const uint32_t ret = deletion(which, &ids, &rows);
            EXPECT_EQ(ret, which < 4 ? c.publishRet : c.programRet);
            EXPECT_EQ(rows.udwNum, which < 4 ? c.publishNum : c.programNum);
            // After a failure udwNum is still the capacity, such as 3, and says nothing about
            // rows, so the number written is taken as 0.
            const uint32_t written = ret == 0 ? rows.udwNum : 0;
            for (uint32_t i = 0; i < 3; ++i) {
                // The replies have no sequence number, and the field must stay as it was even in a
                // row that is written.
                EXPECT_EQ(astRows[i].udwReqSeq, 77u);
                // Row 0 expects code 0 and row 1 expects 60041; the rows after the written ones
                // still hold 99.
                EXPECT_EQ(astRows[i].udwResultCode, i < written ? (i == 0 ? 0u : 60041u) : 99u) << "row " << i;
            }
            if (written == 2) {
                EXPECT_EQ(astRows[1].udwID, 0xFFFFFFFFu);
            }
        }
    }
}

TEST_F(IpmRequests, ListRepliesAppendWhatTheirCountAndArrayBothHold)
{
    // Four players are sent but three counted, so the fourth is left out. The second has no
    // Resolution, and its address text of 33 characters is longer than the field.
    reply(R"({"Num":3,"PlayerBasicInfoList":[{"PlayerID":1,"PlayerName":"A","Resolution":{"Width":1920,"Height":1080}},)"
          R"({"PlayerID":2,"PlayerManagementServerIP":"192.168.100.200.255.255.255.255.1"},{"PlayerID":3},{"PlayerID":4}]})");
    CIPMPlayerBasicInfoQryList players;
    ASSERT_EQ(dev().getIPMPlayerBasicInfoList(&players), 0u);
    ASSERT_EQ(players.size(), 3u);
    const IPMPlayerBasicCfg &first = players.m_lstRecord.front();
    const IPMPlayerBasicCfg &second = *std::next(players.m_lstRecord.begin());
    EXPECT_EQ(first.udwWidth, 1920u);
    EXPECT_EQ(second.udwWidth, 0u) << "no Resolution, no size";
    // 31 of the 33 characters are kept, one less than 32 for the terminator. byRes1 is read as
    // well, to see that the long text did not spill into it.
    EXPECT_EQ(std::string(second.szPlayerManagementServerIP), "192.168.100.200.255.255.255.255");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(second.byRes1), 8), std::string(8, '\0'));
    // A count of 0, no keys at all, and an array without a count: each returns 0 and appends
    // nothing, so an entry is not taken unless it is counted.
    for (const char *empty : {R"({"Num":0,"PlayerBasicInfoList":[{}]})", "{}", R"({"PlayerBasicInfoList":[{}]})"}) {
        reply(empty);
        CIPMPlayerBasicInfoQryList none;
        EXPECT_EQ(dev().getIPMPlayerBasicInfoList(&none), 0u) << empty;
        EXPECT_EQ(none.size(), 0u) << empty;
    }

    const std::string week(70, 'w');
    // Two of the four entries are empty objects; an empty entry still makes a record, so four are
    // appended.
    reply(R"({"Total":10,"Offset":0,"Num":4,"PublishInfoList":[{"PublishID":1,"PlanTimeInfo":{"PlayWeek":")" + week +
          R"("}},{"PublishID":2,"Comment":"c"},{},{}]})");
    IPMFindCond cond = {4, 0, 0, nullptr};
    // The 99s must give way to the reply's values, including the Offset of 0, which is present and
    // therefore written.
    ListQueryResult page = {99, 99, 99};
    CIPMPublishInfoList tasks;
    ASSERT_EQ(dev().getPublishInfoList(0, &cond, &tasks, &page), 0u);
    EXPECT_EQ(page.udwTotal, 10u);
    EXPECT_EQ(page.udwOffset, 0u);
    EXPECT_EQ(page.udwNum, 4u);
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_EQ(std::string(tasks.m_lstRecord.front().stPlanTime.szPlayWeek), std::string(63, 'w'));
    // A task without PlanTimeInfo gets zero and empty text for its times, not those of the task
    // before it.
    const PublishInfo &noPlan = *std::next(tasks.m_lstRecord.begin());
    EXPECT_STREQ(noPlan.szComment, "c");
    EXPECT_EQ(noPlan.stPlanTime.udwPlanType, 0u);
    EXPECT_STREQ(noPlan.stPlanTime.szPlayDate, "");

    struct Page {
        const char *data;
        uint32_t total, num;
        size_t appended;
    };
    // Total is written when the reply has it and otherwise stays 5; no reply here has an Offset,
    // so 6 stays. Num becomes the number appended: a count without a list or a list without a
    // count gives 0, 1 counted of two gives 1, and 5 counted with two sent give 2.
    for (const Page &p : {Page{R"({"Num":3})", 5, 0, 0}, Page{R"({"Total":8,"PublishInfoList":[{}]})", 8, 0, 0},
                          Page{R"({"Num":1,"PublishInfoList":[{},{}]})", 5, 1, 1},
                          Page{R"({"Num":5,"PublishInfoList":[{},{}]})", 5, 2, 2}}) {
        reply(p.data);
        ListQueryResult counts = {5, 6, 7};
        // Made inside the loop because the calls append; a list kept from one case to the next
        // would grow.
        CIPMPublishInfoList list;
        EXPECT_EQ(dev().getPublishInfoList(0, &cond, &list, &counts), 0u) << p.data;
        EXPECT_EQ(counts.udwTotal, p.total) << p.data;
        EXPECT_EQ(counts.udwOffset, 6u) << p.data;
        EXPECT_EQ(counts.udwNum, p.num) << p.data;
        EXPECT_EQ(list.size(), p.appended) << p.data;
    }

    // A valid entry next to an error code: the code is returned, nothing is appended and the
    // page's count stays 7.
    reply(R"({"Num":1,"PublishInfoList":[{}]})", 60041);
    ListQueryResult untouched = {5, 6, 7};
    CIPMPublishInfoList none;
    EXPECT_EQ(dev().getPublishInfoList(0, &cond, &none, &untouched), 60041u);
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(untouched.udwNum, 7u);
}

TEST_F(IpmRequests, RecordsKeepWhatTheReplyDoesNotCarry)
{
    // Used for two replies: the failing one at the end of the test has to find the first one's
    // status still in place.
    PlayerDetails details = cleared<PlayerDetails>();
    setText(details.szSignal, "kept");
    details.udwVolume = 9;
    // Brightness -1 ends up as 0xFFFFFFFF in an unsigned field, and 300 characters are cut to 255.
    // The reply has no key for szSignal or udwVolume, so both keep what was set above.
    reply(R"({"Status":1,"ModelName":"M","Brightness":-1,"TotalCapacity":")" + std::string(300, 'c') + "\"}");
    ASSERT_EQ(dev().getIPMPlayerDetails(1, &details), 0u);
    EXPECT_EQ(details.udwStatus, 1u);
    EXPECT_STREQ(details.szModelName, "M");
    EXPECT_EQ(details.udwBrightness, 0xFFFFFFFFu);
    EXPECT_EQ(std::string(details.szTotalCapacity), std::string(255, 'c'));
    EXPECT_STREQ(details.szSignal, "kept");
    EXPECT_EQ(details.udwVolume, 9u);

    struct Snap {
        const char *data;
        uint32_t size;
        std::string expected;
    };
    const std::string forty(40, 'p');
    // With a size of 32, 31 characters and the terminator fit. A size of 0 leaves the buffer
    // alone, and so does a reply without SnapshotPath; both still return 0, so the return value
    // does not tell a caller whether a path was written.
    for (const Snap &s : {Snap{"", 32, std::string(31, 'p')}, Snap{"", 0, "untouched"}, Snap{"{}", 32, "untouched"}}) {
        // Empty data selects the reply with the 40-character path; other data is sent as it is.
        reply(*s.data != '\0' ? s.data : "{\"SnapshotPath\":\"" + forty + "\"}");
        // Larger than the sizes passed, so a call that ignored the size would give all 40
        // characters and fail the comparison without leaving the array.
        char szPath[64] = "untouched";
        EXPECT_EQ(dev().getIPMSnapshotPath(1, s.size, szPath), 0u);
        EXPECT_EQ(std::string(szPath), s.expected) << s.size;
    }

    reply(R"({"MaxDepartmentNum":1,"MaxDepartmentUserNum":2,"MaxDepartmentLayerNum":3,"MaxGatewayNum":4,)"
          R"("MaxPlayerNum":5,"MaxProgramPageNum":6,"MaxProgramBlockNum":7,"MaxFolderLayerNum":8,)"
          R"("MaxMaterialUploadConcurrentNum":9})");
    IPMServerCapability cap = {};
    ASSERT_EQ(dev().getIPMCapability(&cap), 0u);
    // Nine different values reveal a swapped pair of fields. The memcmp takes the struct as nine
    // UINT32 in the order of the reply's keys, with nothing between or after them.
    const UINT32 expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(std::memcmp(&cap, expected, sizeof(cap)), 0);

    // The record still holds Status 1 from the first reply; the 2 sent with the error must not
    // reach it.
    reply(R"({"Status":2})", 60041);
    EXPECT_EQ(dev().getIPMPlayerDetails(1, &details), 60041u);
    EXPECT_EQ(details.udwStatus, 1u);
}

}  // namespace
