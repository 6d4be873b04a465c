// A session against devsim playing an information-publishing server:
// programmes kept whole and read back as the trees that were sent, players
// showing what was published to them, plan tasks through their publish
// checks; and the other device class, which answers none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/bp/mem_management.h"
#include "ipm_fixture.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"
#include "src/device/onvif/NetOnvif.h"
#include "support/exported_device.h"

using namespace ipm_test;
using namespace ns_Velkit;

namespace {

// SetUp swaps the base fixture's routes for devsim's own publishing state, so a test can add
// something and read it back. The helpers query the session afresh at each call and hand the
// records out by value.
class IpmServer : public korval_test::ExportedDeviceTest {
protected:
    void SetUp() override
    {
        ExportedDeviceTest::SetUp();
        server.clearRoutes();
        device->keepInformationPublishing();
        device->installRoutes();
        // Requests recorded during the set-up are dropped here. The last test needs an empty
        // record at its end to show that a session of the other class sent nothing.
        server.clearRequests();
    }
    CVudAdaice &dev() { return *static_cast<CVudAdaice *>(lpUserID); }

    // Asks for the whole list and checks that the count reported in the page agrees with the
    // records appended. The checks are EXPECT because GoogleTest's ASSERT macros return without a
    // value and cannot stand in a function that returns one. After a failure the caller therefore
    // gets whatever was read, possibly an empty vector.
    std::vector<IPMProgramBasicInfo> programmes()
    {
        // An all-zero condition with no filter list takes in every record. A later test sets the
        // first two words to 1 and gets one record from offset 1.
        const IPMFindCond all = {0, 0, 0, nullptr};
        ListQueryResult page = {};
        CIPMProgramBasicInfoQryList list;
        EXPECT_EQ(dev().getIPMProgramBasicInfoList(&all, &list, &page), 0u);
        EXPECT_EQ(page.udwNum, list.size());
        return std::vector<IPMProgramBasicInfo>(list.m_lstRecord.begin(), list.m_lstRecord.end());
    }
    // The pages of a programme printed as a programme body prints them.
    std::string pagesOf(int32_t dwProgramID)
    {
        CIPMProgramPageInfoQryList list;
        EXPECT_EQ(dev().getIPMProgramContentInfoList(dwProgramID, &list), 0u);
        return pagesJson(recordsOf(list));
    }
    template <typename List>
    std::vector<typename List::Record> records(const List &list)
    {
        // The records are copied one by one, but a pointer inside a record still points at what
        // the list holds, so the list has to outlive any use of it.
        return std::vector<typename List::Record>(list.m_lstRecord.begin(), list.m_lstRecord.end());
    }
};

TEST_F(IpmServer, AProgrammeAddedReadsBackAsTheSameTree)
{
    TwoPageProgramme programme;
    static char szThumb[] = "iVBORw0KGgo";
    programme.pages[0].pcProgramPageThumb = szThumb;
    // The array has 12 bytes with its terminator, so the size sent is 11, the characters alone.
    programme.pages[0].udwProgramPageThumbSize = sizeof(szThumb) - 1;
    // The count is taken before the first call and compared after the inner block has closed,
    // because the list gives back its page trees when it is destroyed. Comparing inside the block
    // would count trees still in use.
    const size_t udwLiveBefore = MEM_LiveCount();
    ASSERT_EQ(dev().addIPMProgram(&programme.info), 0u);
    std::vector<IPMProgramBasicInfo> found = programmes();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].szProgramName, "Lobby");
    EXPECT_EQ(found[0].udwWidth, 1920u);
    // The addition hands back no ID, so the one the server chose is taken from the listing. The
    // later calls take it as a signed number, hence the cast.
    const int32_t dwID = static_cast<int32_t>(found[0].udwProgramID);

    // The thumbnail goes to the server but never comes back, only its size.
    {
        CIPMProgramPageInfoQryList list;
        ASSERT_EQ(dev().getIPMProgramContentInfoList(dwID, &list), 0u);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list.front().udwProgramPageThumbSize, sizeof(szThumb) - 1);
        EXPECT_EQ(list.front().pcProgramPageThumb, nullptr);
        // The size is set to 0 on both sides before the comparison. The server reports 11 without
        // the picture, so the two trees would otherwise not print alike.
        list.front().udwProgramPageThumbSize = 0;
        programme.pages[0].udwProgramPageThumbSize = 0;
        EXPECT_EQ(pagesJson(recordsOf(list)), pageListOf(programmeJson(programme.info)));
    }
    EXPECT_EQ(MEM_LiveCount(), udwLiveBefore) << "the page trees went with their list";

    // Changed whole: one page, a new name.
    setText(programme.info.stBasicInfo.szProgramName, "Lobby, winter");
    // The second page stays in the array. The count alone decides how many pages are sent, and the
    // expected text is printed from the same structure, so both sides shrink to one page.
    programme.info.udwProgramPageNum = 1;
    ASSERT_EQ(dev().modifyIPMProgram(dwID, &programme.info), 0u);
    EXPECT_EQ(pagesOf(dwID), pageListOf(programmeJson(programme.info)));
    EXPECT_STREQ(programmes()[0].szProgramName, "Lobby, winter");
    // Just one programme exists, so the next ID belongs to none, and the server's own code comes
    // back as the return value.
    EXPECT_EQ(dev().modifyIPMProgram(dwID + 1, &programme.info), static_cast<uint32_t>(devsim::OvraIpm::kNoSuchObject));

    // One known and one unknown ID go in one request. The call as a whole still returns 0, and the
    // failure shows only in the second row, so a caller has to look at each row's code.
    UINT32 audwIDs[] = {static_cast<UINT32>(dwID), 99};
    const IDList ids = {2, audwIDs};
    OperateResult astRows[2] = {};
    OperateResultList rows = {2, {}, astRows};
    ASSERT_EQ(dev().delIPMProgram(&ids, &rows), 0u);
    EXPECT_EQ(rows.udwNum, 2u);
    EXPECT_EQ(astRows[0].udwID, static_cast<UINT32>(dwID));
    EXPECT_EQ(astRows[0].udwResultCode, 0u);
    EXPECT_EQ(astRows[1].udwResultCode, static_cast<UINT32>(devsim::OvraIpm::kNoSuchObject));
    EXPECT_TRUE(programmes().empty());
}

TEST_F(IpmServer, PlayersShowWhatWasPublishedToThem)
{
    TwoPageProgramme programme;
    ASSERT_EQ(dev().addIPMProgram(&programme.info), 0u);
    // at() throws on an empty vector, so a failed addition ends the test here instead of reading
    // past the end.
    const UINT32 udwProgram = programmes().at(0).udwProgramID;

    CIPMPlayerBasicInfoQryList players;
    ASSERT_EQ(dev().getIPMPlayerBasicInfoList(&players), 0u);
    ASSERT_EQ(players.size(), 2u);
    // The IDs are collected in the order the server lists the players. The rest of the test relies
    // on that order, with ids[0] as the player that is changed and ids[1] as the one that must
    // stay as it was.
    std::vector<UINT32> ids;
    for (const IPMPlayerBasicCfg &p : records(players)) {
        ids.push_back(p.udwPlayerID);
        EXPECT_STREQ(p.szPlayerManagementServerIP, "127.0.0.1");
    }
    const IDList both = {2, ids.data()};
    // The caller chooses the task number, here 31. The list points into the vector, so ids must
    // not grow from here on.
    ASSERT_EQ(dev().addImmediatePublishTask(31, udwProgram, &both), 0u);

    CIPMPlayerProgramInfoQryList onFirst;
    ASSERT_EQ(dev().getIPMProgramInfoList(ids[0], &onFirst), 0u);
    ASSERT_EQ(onFirst.size(), 1u);
    EXPECT_STREQ(onFirst.front().szProgramName, "Lobby");
    // Publishing puts the programme on the player, and this call picks it by name as the one to
    // play, which the details then report as the running programme.
    ASSERT_EQ(dev().setIPMProgramByName(ids[0], "Lobby"), 0u);
    PlayerDetails details = cleared<PlayerDetails>();
    ASSERT_EQ(dev().getIPMPlayerDetails(ids[0], &details), 0u);
    EXPECT_STREQ(details.szBrocastingProgram, "Lobby");
    EXPECT_EQ(details.udwBrightness, 80u);
    // The path has 15 characters, so with its terminator it fills the 16 bytes exactly. This
    // checks that a buffer with no byte to spare is still accepted.
    char szPath[16] = {};
    ASSERT_EQ(dev().getIPMSnapshotPath(ids[0], sizeof(szPath), szPath), 0u);
    EXPECT_STREQ(szPath, "/IPM/Snapshots/");

    // Names travel as one flat block of fixed-width slots, with a count and a pointer to the
    // first. Each row must have the slot width, or a second name would be looked for at the wrong
    // place.
    char names[1][KORVAL_IPM_PROGRAM_NAME_SLOT] = {"Lobby"};
    ASSERT_EQ(dev().deleteProgramByName(ids[0], 1, names[0]), 0u);
    // The server's state is read directly. Removing the programme from the first player also stops
    // it playing there, while the second player keeps its copy.
    device->inspectInformationPublishing([&](devsim::OvraIpm &ipm) {
        EXPECT_TRUE(ipm.programmesOn(ids[0]).empty());
        EXPECT_EQ(ipm.playing(ids[0]), "");
        EXPECT_EQ(ipm.programmesOn(ids[1]), std::vector<std::string>{"Lobby"});
    });

    // Only the second player is named. It moves to the front and the unnamed one follows, so {1,
    // 2} would become {2, 1}.
    UINT32 audwOrder[] = {ids[1]};
    const IPMPlayerOrderInfoList order = {1, audwOrder, 0, 0};
    ASSERT_EQ(dev().setIPMPlayerOrder(&order), 0u);
    // The extra parentheses around the expected vector keep the comma between its braces from
    // splitting the macro's argument.
    device->inspectInformationPublishing(
        [&](devsim::OvraIpm &ipm) { EXPECT_EQ(ipm.playerOrder(), (std::vector<uint32_t>{ids[1], ids[0]})); });

    IPMServerCapability cap = {};
    ASSERT_EQ(dev().getIPMCapability(&cap), 0u);
    EXPECT_EQ(cap.udwMaxProgramPageNum, 32u);
    EXPECT_EQ(cap.udwMaxMaterialUploadConcurrentNum, 3u);
}

TEST_F(IpmServer, PlanTasksPassThroughTheirPublishCheck)
{
    TwoPageProgramme programme;
    ASSERT_EQ(dev().addIPMProgram(&programme.info), 0u);
    UINT32 udwProgram = programmes().at(0).udwProgramID;
    UINT32 audwPlayers[] = {1, 2};
    const IDList players = {2, audwPlayers};
    // An immediate task for the same players stands beside the plan, so the listings below have to
    // tell the two kinds apart.
    ASSERT_EQ(dev().addImmediatePublishTask(31, udwProgram, &players), 0u);

    PlanPublishInfo plan = cleared<PlanPublishInfo>();
    plan.udwProgramIDNum = 1;
    // The plan holds pointers to these locals and copies nothing, so they must live until the call
    // returns.
    plan.pudwProgramIDList = &udwProgram;
    plan.udwPlayerIDNum = 2;
    plan.pudwPlayerIDList = audwPlayers;
    plan.stPlanTime.udwPlanType = 1;
    setText(plan.stPlanTime.szPlayDate, "2026-12-28");
    // No room is offered for the new publish IDs, and the call still succeeds. The IDs are found
    // afterwards through the check group instead.
    IDList publishIDs = {0, nullptr};
    ASSERT_EQ(dev().addPlanPublishTask(&plan, &publishIDs), 0u);

    const IPMFindCond all = {0, 0, 0, nullptr};
    ListQueryResult page = {};
    CIPMPublishCheckList checks;
    ASSERT_EQ(dev().getPublishCheckInfoList(&all, &checks, &page), 0u);
    ASSERT_EQ(checks.size(), 1u);
    const PublishCheckInfo group = checks.front();
    // One plan for two players makes one check group of two terminals. Each terminal has a publish
    // ID of its own, which the player names give.
    EXPECT_EQ(group.udwTerminalNumber, 2u);
    EXPECT_STREQ(group.stPlanTime.szPlayDate, "2026-12-28");
    CIPMPlayerNameList names;
    ASSERT_EQ(dev().getIPMPlayerNameInfoList(group.udwPublishGroupID, &names), 0u);
    ASSERT_EQ(names.size(), 2u);
    const std::vector<PlayerNameInfo> planned = records(names);

    // Only the first player's task gets the weekdays. The second keeps an empty text, which shows
    // that a change reaches one publish ID and not the group.
    PlanTimeInfo later = plan.stPlanTime;
    setText(later.szPlayWeek, "6,7");
    ASSERT_EQ(dev().modifyPlanPublish(planned[0].udwPublishID, &later), 0u);
    CheckInfo astChecks[2] = {cleared<CheckInfo>(), cleared<CheckInfo>()};
    astChecks[0].udwPublishID = planned[0].udwPublishID;
    astChecks[0].udwStatus = 2;
    astChecks[1].udwPublishID = planned[1].udwPublishID;
    astChecks[1].udwStatus = 3;
    const std::string kComment = "weekends only";
    // The comment is stored in the same block, directly in the list's text member, so the buffer
    // is the structure plus 13 characters plus the terminator. A plain CheckInfoList would leave
    // no such room.
    std::vector<char> checkBuf(sizeof(CheckInfoList) + kComment.size() + 1);
    CheckInfoList *pCheck = reinterpret_cast<CheckInfoList *>(checkBuf.data());
    pCheck->udwNum = 2;
    pCheck->pstCheckInfoList = astChecks;
    std::memcpy(pCheck->szComments, kComment.c_str(), kComment.size() + 1);
    ASSERT_EQ(dev().submitPublishCheck(pCheck), 0u);

    CIPMPublishInfoList planTasks;
    // The first argument picks the kind of task: 1 gives the two plan tasks, and 0 below gives the
    // immediate ones.
    ASSERT_EQ(dev().getPublishInfoList(1, &all, &planTasks, &page), 0u);
    ASSERT_EQ(planTasks.size(), 2u);
    EXPECT_EQ(page.udwTotal, 2u);
    for (const PublishInfo &t : records(planTasks)) {
        EXPECT_EQ(t.udwStatus, t.udwPublishID == planned[0].udwPublishID ? 2u : 3u);
        EXPECT_EQ(kComment, t.szComment);
        EXPECT_STREQ(t.stPlanTime.szPlayWeek, t.udwPublishID == planned[0].udwPublishID ? "6,7" : "");
    }
    // One record from offset 1. Task 31 went to two players and counts as two records, so the
    // total stays 2 while the page holds one.
    const IPMFindCond second = {1, 1, 0, nullptr};
    CIPMPublishInfoList immediate;
    ASSERT_EQ(dev().getPublishInfoList(0, &second, &immediate, &page), 0u);
    EXPECT_EQ(page.udwTotal, 2u);
    EXPECT_EQ(page.udwOffset, 1u);
    EXPECT_EQ(page.udwNum, 1u);
    EXPECT_EQ(immediate.front().udwPlanID, 0u);

    // A check is deleted by its group ID, not by a publish ID. The copy is needed because the list
    // takes a pointer to a value that may be changed, and group is const.
    UINT32 udwGroup = group.udwPublishGroupID;
    const IDList groups = {1, &udwGroup};
    OperateResult row = {};
    OperateResultList rows = {1, {}, &row};
    ASSERT_EQ(dev().deletePublishCheck(&groups, &rows), 0u);
    EXPECT_EQ(rows.udwNum, 1u);
    EXPECT_EQ(row.udwID, udwGroup);
    UINT32 udwImmediate = 31;
    const IDList immediateIDs = {1, &udwImmediate};
    // The call above wrote its own number here, so the room for one row is stated again before the
    // structure is reused.
    rows.udwNum = 1;
    ASSERT_EQ(dev().deleteImmediatePublishTask(&immediateIDs, &rows), 0u);
    EXPECT_EQ(row.udwResultCode, 0u);
    CIPMPublishInfoList left;
    ASSERT_EQ(dev().getPublishInfoList(2, &all, &left, &page), 0u);
    EXPECT_EQ(left.size(), 0u);
}

TEST_F(IpmServer, AnOnvifSessionAnswersNotSupportedWithoutARequest)
{
    CNetOnvif *pOnvif = KV_NEW(CNetOnvif);
    ASSERT_NE(pOnvif, nullptr);
    // The calls go through the base class, as they do for a session handle, so the answers are
    // those of whichever class overrides them or not.
    CVudAdaice &onvif = *pOnvif;
    TwoPageProgramme programme;
    UINT32 udwID = 1;
    const IDList ids = {1, &udwID};
    OperateResult row = {};
    OperateResultList rows = {1, {}, &row};
    const IPMFindCond all = {0, 0, 0, nullptr};
    ListQueryResult page = {};
    CIPMProgramBasicInfoQryList list;
    PlayerDetails details = cleared<PlayerDetails>();
    IPMServerCapability cap = {};
    PlanTimeInfo plan = cleared<PlanTimeInfo>();
    // The arguments are filled in as for a real request, so that 203 speaks for the class of the
    // session and not for a bad argument.
    EXPECT_EQ(onvif.addIPMProgram(&programme.info), 203u);
    EXPECT_EQ(onvif.delIPMProgram(&ids, &rows), 203u);
    EXPECT_EQ(onvif.getIPMProgramBasicInfoList(&all, &list, &page), 203u);
    EXPECT_EQ(onvif.getIPMPlayerDetails(1, &details), 203u);
    EXPECT_EQ(onvif.getIPMCapability(&cap), 203u);
    EXPECT_EQ(onvif.addImmediatePublishTask(1, 1, &ids), 203u);
    EXPECT_EQ(onvif.modifyPlanPublish(1, &plan), 203u);
    EXPECT_EQ(onvif.deletePublishCheck(&ids, &rows), 203u);
    IPMAddOrderPlanInfo order = {1, &udwID, cleared<IPMOrderPlanInfo>()};
    IDList newIDs = {1, &udwID};
    UINT32 udwValue = 0;
    MediaMaterialInfo material = cleared<MediaMaterialInfo>();
    MediaMaterialUploadStatus task = cleared<MediaMaterialUploadStatus>();
    SubSystemInfo subSystem = cleared<SubSystemInfo>();
    CIPMSubSystemQryList subSystems;
    DatabaseConfig database = cleared<DatabaseConfig>();
    CIPMTableDataList tables;
    EXPECT_EQ(onvif.addIPMOrderPlan(&order, &newIDs), 203u);
    EXPECT_EQ(onvif.setIPMPublishStatus(1), 203u);
    EXPECT_EQ(onvif.getIPMMaxUploadSize(&udwValue), 203u);
    EXPECT_EQ(onvif.createMediaMaterialUploadTaskInfoList(&material, &task), 203u);
    // The named file does not exist, yet the answer is still 203 and not an error about the file.
    EXPECT_EQ(onvif.uploadMediaMaterialChunk(1, "t", "/nonexistent", &udwValue), 203u);
    EXPECT_EQ(onvif.addSubSystemCfg(&subSystem, &udwValue), 203u);
    EXPECT_EQ(onvif.getSubSystemCfgList(&udwValue, &subSystems), 203u);
    EXPECT_EQ(onvif.creatDatabaseResource(&database, &udwValue), 203u);
    EXPECT_EQ(onvif.getTableDataList(1, "select 1", &udwValue, &tables), 203u);
    EXPECT_TRUE(server.requests().empty());
    // The object is counted by references, so it is given up through its count and not by delete.
    pOnvif->ReleaseRef();
}

}  // namespace
