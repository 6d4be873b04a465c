// The PTZ, record-search and POS operations of the Ovra device class after a
// login to the simulated device: the command selections and the forwards.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "request/device_fixture.h"
#include "src/core/QueryLists.h"
#include "src/device/ovra/NetOVRA.h"

using namespace ns_Velkit;

namespace {

// Gives the tests a logged-in device whose request log starts out empty, so an expected string
// holds nothing but the traffic of the calls just made.
class OvraPtzDevice : public ovra_test::OvraDeviceFixture {
protected:
    void SetUp() override
    {
        OvraDeviceFixture::SetUp();
        // A bare success for the channel paths. Tests that need data in a reply add their own
        // route later, and that later route is the one that answers.
        server.route("*", "/OVRA/V1.0/Channels/*", devsim::Reply::envelope(0, "{}"));
        // One body serves the whole search sequence: the start reads TaskID from it and the
        // progress call reads Percent.
        server.route("*", "/OVRA/V1.0/POS/*", devsim::Reply::envelope(0, R"({"TaskID":12,"Percent":40})"));
        // Drops what the base set-up has sent; otherwise the first sent() of a test would begin
        // with those requests.
        server.clearRequests();
    }

    // Method and target of the requests made since the last call.
    std::string sent()
    {
        std::string out;
        for (const devsim::Request &r : server.requests()) {
            // Requests are joined in the order they arrived, as in "POST a; GET b"; with no
            // request the result stays "". The target includes the query string, but bodies are
            // left out.
            out += (out.empty() ? "" : "; ") + r.method + " " + r.target;
        }
        server.clearRequests();
        return out;
    }
};

}  // namespace

// The command number is also the row in each table below, so the order of the strings is part of
// what is tested.
TEST_F(OvraPtzDevice, CommandsPickTheRequest)
{
    PresetInfo preset{};
    // ID 5 shows up in the paths of commands 1 and 2, but not in that of command 0, which posts to
    // the collection.
    preset.dwID = 5;
    const char *kPreset[] = {"POST /OVRA/V1.0/Channels/1/PTZ/Presets", "DELETE /OVRA/V1.0/Channels/1/PTZ/Presets/5",
                             "PUT /OVRA/V1.0/Channels/1/PTZ/Presets/5/Goto"};
    for (uint32_t cmd = 0; cmd < 3; ++cmd) {
        EXPECT_EQ(dev->ctrlPTZPreset(1, cmd, &preset), 0u);
        EXPECT_EQ(sent(), kPreset[cmd]);
    }

    CruiseInfo cruise{};
    cruise.udwID = 7;
    const char *kCruise[] = {"POST /OVRA/V1.0/Channels/1/PTZ/Patrols", "PUT /OVRA/V1.0/Channels/1/PTZ/Patrols/7",
                             "DELETE /OVRA/V1.0/Channels/1/PTZ/Patrols/7",
                             "PUT /OVRA/V1.0/Channels/1/PTZ/Patrols/7/Start",
                             "PUT /OVRA/V1.0/Channels/1/PTZ/Patrols/7/Stop"};
    // Stops at 4 because command 5 reads a patrol back and needs a reply with data, which the
    // catch-all "{}" does not have.
    for (uint32_t cmd = 0; cmd < 5; ++cmd) {
        EXPECT_EQ(dev->ctrlPTZCruise(1, cmd, &cruise), 0u);
        EXPECT_EQ(sent(), kCruise[cmd]);
    }
    server.route("GET", "/OVRA/V1.0/Channels/1/PTZ/Patrols/7",
                 devsim::Reply::envelope(0, R"({"ID":7,"Name":"gate","Num":0,"Actions":[]})"));
    EXPECT_EQ(dev->ctrlPTZCruise(1, 5, &cruise), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/1/PTZ/Patrols/7");
    // The record began zeroed, so this name can come from nowhere but the reply.
    EXPECT_STREQ(cruise.szName, "gate");

    TrackCruiseInfoV30 track{};
    track.udwID = 2;
    const char *kTrack[] = {"PUT /OVRA/V1.0/Channels/1/PTZ/RecordedPatrols/2/Start",
                            "PUT /OVRA/V1.0/Channels/1/PTZ/RecordedPatrols/2/Stop",
                            "PUT /OVRA/V1.0/Channels/1/PTZ/RecordedPatrols/2/StartRecord",
                            "PUT /OVRA/V1.0/Channels/1/PTZ/RecordedPatrols/2/StopRecord",
                            "POST /OVRA/V1.0/Channels/1/PTZ/RecordedPatrols",
                            "DELETE /OVRA/V1.0/Channels/1/PTZ/RecordedPatrols/2"};
    for (uint32_t cmd = 0; cmd < 6; ++cmd) {
        EXPECT_EQ(dev->startPTZTrackCruise(1, cmd, &track), 0u);
        EXPECT_EQ(sent(), kTrack[cmd]);
    }

    PTZGuardInfo guard{};
    // The second argument selects the direction: 0 reads the guard settings with GET, 1 writes
    // them with PUT to the same path.
    EXPECT_EQ(dev->getPTZGuardInfo(3, 0, &guard), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/3/PTZ/Guard");
    EXPECT_EQ(dev->getPTZGuardInfo(3, 1, &guard), 0u);
    EXPECT_EQ(sent(), "PUT /OVRA/V1.0/Channels/3/PTZ/Guard");

    // A command outside a table is refused before anything is sent.
    EXPECT_EQ(dev->ctrlPTZPreset(1, 3, &preset), 102u);
    // The first number past the table: patrol commands run from 0 to 5, with 5 being the read.
    EXPECT_EQ(dev->ctrlPTZCruise(1, 6, &cruise), 102u);
    EXPECT_EQ(dev->startPTZTrackCruise(1, 6, &track), 102u);
    EXPECT_EQ(dev->getPTZGuardInfo(1, 2, &guard), 102u);
    // sent() was not called between the four refusals, so one empty string covers all of them.
    EXPECT_EQ(sent(), "");
}

TEST_F(OvraPtzDevice, ForwardsReachTheAreas)
{
    EXPECT_EQ(dev->ctrlPTZMove(2, 0x0402, 4), 0u);
    EXPECT_EQ(sent(), "PUT /OVRA/V1.0/Channels/2/PTZ/PTZCtrl");
    TrackCruiseList tracks{};
    EXPECT_EQ(dev->pTZGetTrackCruiseV30(2, &tracks), 204u);  // the reply has no list
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/2/PTZ/RecordedPatrols");

    // The three plain searches are one request.
    server.route("*", "/OVRA/V1.0/Channels/*", [](const devsim::Request &) {
        // The single empty object still counts as a record, so a search that works adds one entry
        // to its list.
        return devsim::Reply::envelope(0, R"({"Nums":1,"RecordInfos":[{}]})");
    });
    // File type 1 goes out as Types=8. The fields left at zero appear as stream 0, Begin=0 and
    // End=0.
    RecordFindCond cond{};
    cond.udwChannelID = 1;
    cond.dwFileType = 1;
    const std::string kSearch =
        "GET /OVRA/V1.0/Channels/1/Media/Video/Streams/0/Records?Begin=0&End=0&Types=8&Position=0&ServerID=0";
    CRecordQryList a, b, c;
    EXPECT_EQ(dev->getRecordFileList(&cond, &a), 0u);
    EXPECT_EQ(sent(), kSearch);
    EXPECT_EQ(dev->findFileV30(&cond, &b), 0u);
    EXPECT_EQ(sent(), kSearch);
    EXPECT_EQ(dev->getRecordFileListByEventType(&cond, &c), 0u);
    EXPECT_EQ(sent(), kSearch);
    // One record per search makes 3; a search that left its list empty would bring the sum below
    // that.
    EXPECT_EQ(a.size() + b.size() + c.size(), 3u);

    PosSearchInfo search{};
    PosSearchIDInfo task{};
    EXPECT_EQ(dev->startPosRecordQuery(&search, &task), 0u);
    EXPECT_EQ(task.udwTaskID, 12u);
    uint32_t udwPercent = 0;
    EXPECT_EQ(dev->getPosSearchProg(12, &udwPercent), 0u);
    EXPECT_EQ(udwPercent, 40u);
    EXPECT_EQ(dev->stopPosRecordQuery(12), 0u);
    // A single sent() after three calls also fixes their order. Task 12 travels in the query, not
    // in the path.
    EXPECT_EQ(sent(), "POST /OVRA/V1.0/POS/Record/Search; GET /OVRA/V1.0/POS/Record/SearchProgress?TaskID=12; "
                      "DELETE /OVRA/V1.0/POS/Record/Search?TaskID=12");
}
