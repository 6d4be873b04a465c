// Order plans, the publish-check switch and media materials of an Ovra
// session: the requests as the server receives them (golden rows), what the
// replies leave in the caller's records, and a material uploaded in three
// chunks to devsim, which checks every chunk and the whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "auth_params.h"
#include "ipm_fixture.h"
#include "src/core/VudAdaice.h"
#include "support/exported_device.h"
#include "support/temp_dir.h"

using namespace ipm_test;
using namespace ns_Velkit;

namespace {

// Tests set the server's answer with reply(), call the session through dev(), then check sent() or
// the records they passed in. The fixture itself adds only the typed access to the inherited
// lpUserID.
class IpmOrdersMedia : public korval_test::ExportedDeviceTest {
protected:
    // The static_cast is not checked at run time, so lpUserID must really point to a CVudAdaice;
    // an object of another class would give undefined behaviour instead of a failed test.
    CVudAdaice &dev() { return *static_cast<CVudAdaice *>(lpUserID); }
};

// Returned by value, so each test may alter its copy. The fields match kPlanKeys one for one: a
// value changed here has to be changed there too, or the golden rows that carry a plan fail.
IPMOrderPlanInfo plan()
{
    IPMOrderPlanInfo p = cleared<IPMOrderPlanInfo>();
    p.udwOrderID = 7;
    p.udwOrderType = 2;
    p.udwValue = 60;
    p.udwEnable = 1;
    setText(p.szEffectiveDate, "2026-12-28,2026-12-29");
    setText(p.szExecutionTime, "08:30:00");
    setText(p.szEffectiveWeek, "1,3,5");
    setText(p.szPlayerName, "Lobby screen");
    setText(p.szUserName, "admin");
    return p;
}

// The members of a plan without the braces around them: the additions wrap them as OrderInfo, the
// change uses them as its whole body. The rows compare whole strings, so the order of the keys
// counts as much as their values.
const std::string kPlanKeys = "\"OrderID\":7,\"OrderType\":2,\"Value\":60,\"Enable\":1,\"EffectiveDate\":"
                              "\"2026-12-28,2026-12-29\",\"ExecutionTime\":\"08:30:00\",\"EffectiveWeek\":\"1,3,5\","
                              "\"PlayerName\":\"Lobby screen\",\"UserName\":\"admin\"";

MediaMaterialInfo material(int64_t ddwSize)
{
    MediaMaterialInfo m = cleared<MediaMaterialInfo>();
    m.udwID = 0;
    setText(m.szName, "menu.mp4");
    m.ddwSize = ddwSize;
    m.udwOrgID = 3;
    m.udwTime = 1767000000u;
    setText(m.szUserName, "admin");
    m.udwType = 2;
    setText(m.szThumbnailPath, "/thumb/menu.jpg");
    setText(m.szPreviewPath, "/preview/menu.mp4");
    // The three-chunk test overwrites this with the digest of its own bytes, since devsim compares
    // the joined chunks with it.
    setText(m.szMD5, "0123456789abcdef0123456789abcdef");
    return m;
}

TEST_F(IpmOrdersMedia, EachOperationSendsItsPathAndBody)
{
    // The second ID is 2^31, which the bodies carry as a signed 32-bit number, -2147483648. The
    // lists below count two IDs at most, so the third value would show up in a body if a call read
    // past its count.
    UINT32 audwIDs[] = {1, 0x80000000u, 4000000000u};
    IPMAddOrderPlanInfo add = {2, audwIDs, plan()};
    // Two players counted but no array: the body must say 0 and leave out PlayerIDList.
    IPMAddOrderPlanInfo addNoPlayers = {2, nullptr, plan()};
    UINT32 audwOut[4] = {};
    // Room for four IDs. udwNum is the capacity on the way in and the number stored on the way
    // out.
    IDList out = {4, audwOut};
    const IDList two = {2, audwIDs};
    // A count of 0 beside a valid array sends the zero and no list key at all.
    const IDList empty = {0, audwIDs};
    OperateResult astRows[3] = {};
    OperateResultList rows = {3, {}, astRows};
    const IPMOrderPlanInfo modified = plan();
    const IPMOrderPlanStatus status = {2, audwIDs, 0};
    const IPMOrderPlanStatus statusWithoutIDs = {2, nullptr, 1};
    QueryCondInfo cond = cleared<QueryCondInfo>();
    cond.dwQryType = 1;
    setText(cond.szQryData, "Lobby");
    // The offset of 2^31 goes into the query as -2147483648, in the same signed form as the IDs in
    // the bodies.
    const IPMFindCond oneCond = {20, 0x80000000u, 1, &cond};
    ListQueryResult page = {};
    CIPMOrderPlanInfoQryList plans;
    UINT32 udwValue = 0;
    // 5000000000 is past 2^32; cut to 32 bits it would arrive as 705032704.
    const MediaMaterialInfo big = material(5000000000LL);
    MediaMaterialUploadStatus task = cleared<MediaMaterialUploadStatus>();
    MediaMaterialUploadStatus blank = cleared<MediaMaterialUploadStatus>();
    // Sent raw, the ampersand would end the ID and start a second query parameter, Offset.
    // Encoded, the space is %20, & is %26 and = is %3D, and the server gets one value.
    setText(blank.szUploadTaskID, "task 1&Offset=9");
    MediaMaterialUploadStatus dots = cleared<MediaMaterialUploadStatus>();
    // Slashes and dots would change the request's path if they went out as they are, so the dots
    // are encoded too, although a URL allows them as plain characters.
    setText(dots.szUploadTaskID, "../../System/Reboot");
    CIPMMediaMaterialInfoList materials;
    korval_test::TempDir dir;
    const std::string file = dir.file("chunk.bin");
    ASSERT_TRUE(korval_test::writeFile(file, "abc"));

    // The call is stored and run later, so the locals that the lambdas capture by reference have
    // to outlive the table.
    struct Row {
        const char *name;
        std::function<void()> call;
        std::string expected;
    };
    const std::string kPlans = "/OVRA/V1.0/IPM/OrderPlan";
    const std::string kMaterials = "/OVRA/V1.0/IPM/MediaMaterial";
    // The rows run in the order listed and share out, rows and page. What one call leaves in them
    // does not reach a later request, because the expected paths and bodies are made from the
    // inputs alone.
    const std::vector<Row> table = {
        {"a plan for two players, IDs of 2^31 or more negative", [&] { dev().addIPMOrderPlan(&add, &out); },
         "POST " + kPlans + " {\"PlayerIDNum\":2,\"PlayerIDList\":[1,-2147483648],\"OrderInfo\":{" + kPlanKeys + "}}"},
        {"a plan counted without players", [&] { dev().addIPMOrderPlan(&addNoPlayers, &out); },
         "POST " + kPlans + " {\"PlayerIDNum\":0,\"OrderInfo\":{" + kPlanKeys + "}}"},
        {"plans deleted", [&] { dev().delIPMOrderPlan(&two, &rows); },
         "DELETE " + kPlans + " {\"OrderIDNum\":2,\"OrderIDList\":[1,-2147483648]}"},
        {"plans deleted, none named", [&] { dev().delIPMOrderPlan(&empty, &rows); },
         "DELETE " + kPlans + " {\"OrderIDNum\":0}"},
        {"a plan changed, named in the body", [&] { dev().modifyIPMOrderPlan(&modified); },
         "PUT " + kPlans + " {" + kPlanKeys + "}"},
        {"plans switched off", [&] { dev().setIPMOrderPlanStatus(&status); },
         "PUT " + kPlans + "/Enable {\"OrderIDNum\":2,\"OrderIDList\":[1,-2147483648],\"Enable\":0}"},
        {"plans switched on without their IDs", [&] { dev().setIPMOrderPlanStatus(&statusWithoutIDs); },
         "PUT " + kPlans + "/Enable {\"OrderIDNum\":0,\"Enable\":1}"},
        {"plans searched, the page signed", [&] { dev().getIPMOrderPlanInfoList(&oneCond, &plans, &page); },
         "POST " + kPlans + "/QueryByCondition?Limit=20&Offset=-2147483648 {\"Num\":1,\"QueryInfoList\":[{"
                            "\"QryType\":1,\"QryCondition\":0,\"QryData\":\"Lobby\"}]}"},
        {"the publish check switched, -1 signed", [&] { dev().setIPMPublishStatus(-1); },
         "POST /OVRA/V1.0/IPM/Publish/PublishCheck/Enable {\"EnableCheck\":-1}"},
        {"the publish check read", [&] { dev().getIPMPublishStatus(&udwValue); },
         "GET /OVRA/V1.0/IPM/Publish/PublishCheck/Enable"},
        {"the maximum upload size set, unsigned", [&] { dev().setIPMMaxUploadSize(4000000000u); },
         "POST /OVRA/V1.0/IPM/MaxUploadSize {\"MaxUploadSize\":4000000000}"},
        {"the maximum upload size read", [&] { dev().getIPMMaxUploadSize(&udwValue); },
         "GET /OVRA/V1.0/IPM/MaxUploadSize"},
        {"materials deleted", [&] { dev().deleteMediaMaterial(3, &two, &rows); },
         "DELETE " + kMaterials + " {\"OrgID\":3,\"MediaMaterialNum\":2,\"MediaMaterialIDList\":[1,-2147483648]}"},
        {"materials deleted, none named", [&] { dev().deleteMediaMaterial(3, &empty, &rows); },
         "DELETE " + kMaterials + " {\"OrgID\":3,\"MediaMaterialNum\":0}"},
        {"an upload task, its size 64-bit", [&] { dev().createMediaMaterialUploadTaskInfoList(&big, &task); },
         "POST " + kMaterials + " {\"ID\":0,\"Name\":\"menu.mp4\",\"Size\":5000000000,\"OrgID\":3,\"Time\":1767000000,"
                                "\"UserName\":\"admin\",\"Type\":2,\"ThumbnailPath\":\"/thumb/menu.jpg\","
                                "\"PreviewPath\":\"/preview/menu.mp4\",\"MD5\":\"0123456789abcdef0123456789abcdef\"}"},
        {"materials listed", [&] { dev().getMediaMaterialInfoList(3, 4000000000u, 10, &materials, &page); },
         "GET " + kMaterials + "?OrgID=3&Limit=4000000000&Offset=10"},
        {"a task's state, its ID one query value", [&] { dev().getMediaMaterialUploadStatus(&blank); },
         "GET " + kMaterials + "/UploadStatus?UploadTaskID=task%201%26Offset%3D9"},
    };
    for (const Row &row : table) {
        reply("{}");
        row.call();
        EXPECT_EQ(sent(), row.expected) << row.name;
    }

    // A chunk, its task ID one path segment, goes as the form part "file",
    // whole.
    reply("{}");
    // The chunk ID is unsigned in the path, 4000000000, while the IDs in the JSON bodies above go
    // out signed.
    ASSERT_EQ(dev().uploadMediaMaterialChunk(4000000000u, dots.szUploadTaskID, file.c_str(), &udwValue), 0u);
    // The target and the form part are checked separately, since a multipart body holds boundary
    // lines around the content.
    const devsim::Request request = server.requests().back();
    EXPECT_EQ(request.target, kMaterials + "/Upload/%2E%2E%2F%2E%2E%2FSystem%2FReboot/Chunk/4000000000");
    devsim::FormPart part;
    ASSERT_TRUE(devsim::formPart(request, "file", &part));
    EXPECT_EQ(part.content, "abc");

    // A task ID that fills its whole field is no terminated text: refused, nothing sent.
    MediaMaterialUploadStatus full = cleared<MediaMaterialUploadStatus>();
    // The fill covers the last byte too, so no terminator is left and a plain string read would
    // run on past the field.
    std::memset(full.szUploadTaskID, 'x', sizeof(full.szUploadTaskID));
    reply("{}");
    EXPECT_EQ(dev().getMediaMaterialUploadStatus(&full), 102u);
    // This text does have its terminator; it is the length of 512 characters that gets it refused,
    // with the same 102.
    const std::string longID(512, 'x');
    EXPECT_EQ(dev().uploadMediaMaterialChunk(1, longID.c_str(), file.c_str(), &udwValue), 102u);
    // Both refusals have to come before anything is sent: the empty string means that the server
    // saw no request.
    EXPECT_EQ(sent(), "");
}

// The IDs of new plans go into the caller's list up to its room; without one
// to take, the list stays as it was.
TEST_F(IpmOrdersMedia, NewPlanIDsFillNoMoreThanTheListHolds)
{
    // capacity goes in as udwNum, and num is what udwNum must hold afterwards; arrayGiven false
    // passes a null array beside the capacity.
    struct Case {
        const char *data;
        uint32_t capacity;
        bool arrayGiven;
        uint32_t ret, num;
        std::vector<UINT32> ids;
    };
    // The number stored is the smallest of the reply's count, the array's length and the room: 3
    // counted, 2 sent and room for 4 give 2. Without a count the array and the room decide, so
    // three IDs with room for 2 give 2. An empty array, no room or nowhere to write is 205, and a
    // missing or mistyped list is 102; both leave udwNum at the capacity passed in.
    const Case cases[] = {
        {R"({"OrderIDNum":3,"OrderIDList":[11,12]})", 4, true, 0, 2, {11, 12}},
        {R"({"OrderIDNum":1,"OrderIDList":[11,12]})", 4, true, 0, 1, {11}},
        {R"({"OrderIDList":[11,-1,13]})", 2, true, 0, 2, {11, 0xFFFFFFFFu}},
        {R"({"OrderIDNum":0,"OrderIDList":[]})", 4, true, 205, 4, {}},
        {R"({"OrderIDNum":2,"OrderIDList":[11,12]})", 0, true, 205, 0, {}},
        {R"({"OrderIDNum":2,"OrderIDList":[11,12]})", 4, false, 205, 4, {}},
        {R"({"OrderIDNum":2})", 4, true, 102, 4, {}},
        {R"({"OrderIDNum":2,"OrderIDList":{"a":1}})", 4, true, 102, 4, {}},
    };
    UINT32 audwPlayers[] = {1, 2};
    const IPMAddOrderPlanInfo add = {2, audwPlayers, plan()};
    for (const Case &c : cases) {
        reply(c.data);
        // 99 marks the slots that must stay as they were, so a write past the expected number is
        // seen within the array.
        UINT32 audwIDs[4] = {99, 99, 99, 99};
        IDList ids = {c.capacity, c.arrayGiven ? audwIDs : nullptr};
        EXPECT_EQ(dev().addIPMOrderPlan(&add, &ids), c.ret) << c.data;
        EXPECT_EQ(ids.udwNum, c.num) << c.data;
        for (size_t i = 0; i < 4; ++i) {
            // A failed case expects no IDs, so its four slots must all still read 99.
            EXPECT_EQ(audwIDs[i], i < c.ids.size() ? c.ids[i] : 99u) << c.data << " ID " << i;
        }
    }
}

TEST_F(IpmOrdersMedia, ListsAndReadsKeepTheirBounds)
{
    reply(R"({"Total":9,"Offset":2,"Num":3,"OrderInfoList":[{"OrderID":5,"ExecutionTime":"08:30:00.000000000Z",)"
          R"("EffectiveWeek":")" + std::string(70, 'w') + R"("},{"OrderID":6,"Enable":1}]})");
    const IPMFindCond all = {0, 0, 0, nullptr};
    ListQueryResult page = {};
    CIPMOrderPlanInfoQryList plans;
    ASSERT_EQ(dev().getIPMOrderPlanInfoList(&all, &plans, &page), 0u);
    EXPECT_EQ(page.udwTotal, 9u);
    EXPECT_EQ(page.udwOffset, 2u);
    // udwNum is the number of records handed over, 2, not the 3 that the server counted.
    EXPECT_EQ(page.udwNum, 2u);
    ASSERT_EQ(plans.size(), 2u);
    // 19 characters are cut to 15, which with the terminator fill 16 bytes; the week below keeps
    // 63 of its 70 in the same way.
    EXPECT_STREQ(plans.front().szExecutionTime, "08:30:00.000000");
    EXPECT_EQ(std::string(plans.front().szEffectiveWeek), std::string(63, 'w'));
    EXPECT_EQ(plans.m_lstRecord.back().udwEnable, 1u);

    // Sizes on both sides of the 32-bit range: 5000000000 must not be cut, and -1 must stay
    // negative. The MD5 text of 600 characters is cut to 511.
    reply(R"({"Total":9,"Num":2,"MediaMaterialInfoList":[{"ID":1,"Size":5000000000,"PageNum":3,)"
          R"("VideoTimeLength":30,"MD5":")" + std::string(600, 'f') + R"("},{"ID":2,"Size":-1}]})");
    CIPMMediaMaterialInfoList materials;
    ASSERT_EQ(dev().getMediaMaterialInfoList(3, 10, 0, &materials, &page), 0u);
    EXPECT_EQ(page.udwNum, 2u);
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials.front().ddwSize, 5000000000LL);
    EXPECT_EQ(materials.front().udwPageNum, 3u);
    EXPECT_EQ(materials.front().udwVideoTimeLength, 30u);
    EXPECT_EQ(std::string(materials.front().szMD5), std::string(511, 'f'));
    EXPECT_EQ(materials.m_lstRecord.back().ddwSize, -1);

    // The task reply: at most 256 chunks, none without a count, the ID and
    // size kept when missing, the state never written by the creation.
    struct Task {
        std::string data;
        uint32_t num;
        const char *taskID;
        uint32_t size;
    };
    // IDs run from 1, so the entry at index i has ID i + 1 and the last of n entries has ID n.
    // Each carries status 1, which sets a copied entry apart from a cleared one.
    auto chunks = [](int n) {
        std::string list;
        for (int i = 0; i < n; ++i) {
            list += (i == 0 ? "" : ",") + std::string("{\"ChunkID\":") + std::to_string(i + 1) + ",\"UploadStatus\":1}";
        }
        return "[" + list + "]";
    };
    // 300 chunks counted and sent stop at 256. Five sent without a count give 0, three counted
    // with two sent give 2, and a count without a list gives 0. Where Size or UploadTaskID is
    // missing, the 77 and "kept" set in the loop have to survive.
    const Task tasks[] = {
        {"{\"UploadTaskID\":\"t1\",\"Size\":5,\"Num\":300,\"ChunkUploadStatusList\":" + chunks(300) + "}", 256, "t1", 5},
        {"{\"UploadTaskID\":\"t2\",\"ChunkUploadStatusList\":" + chunks(5) + "}", 0, "t2", 77},
        {"{\"Size\":6,\"Num\":3,\"ChunkUploadStatusList\":" + chunks(2) + "}", 2, "kept", 6},
        {"{\"Num\":3}", 0, "kept", 77},
    };
    const MediaMaterialInfo m = material(10);
    for (const Task &t : tasks) {
        reply(t.data);
        // A new record per reply, filled with values that no reply sends, tells a kept field from
        // a written one. udwNum starts at 99 because it has to be written even when it becomes 0.
        MediaMaterialUploadStatus st = cleared<MediaMaterialUploadStatus>();
        setText(st.szUploadTaskID, "kept");
        st.udwSize = 77;
        st.udwStatus = 9;
        st.udwNum = 99;
        ASSERT_EQ(dev().createMediaMaterialUploadTaskInfoList(&m, &st), 0u) << t.data;
        EXPECT_EQ(st.udwNum, t.num) << t.data;
        EXPECT_STREQ(st.szUploadTaskID, t.taskID) << t.data;
        EXPECT_EQ(st.udwSize, t.size) << t.data;
        EXPECT_EQ(st.udwStatus, 9u) << t.data;
        // With no chunks, t.num - 1 would wrap round to 4294967295 and index far outside the
        // array.
        if (t.num != 0) {
            EXPECT_EQ(st.astChunkUploadStatusList[t.num - 1].udwChunkID, t.num) << t.data;
        }
        // Below 256 chunks this looks at the first entry after the copied ones, which must still
        // be 0. With 256 there is none, so it looks at the last, index 255, which must be 1.
        EXPECT_EQ(st.astChunkUploadStatusList[t.num < 256 ? t.num : 255].udwUploadStatus, t.num < 256 ? 0u : 1u);
    }

    // The state query writes Size, Status and the chunks, never the ID.
    reply(R"({"UploadTaskID":"other","Status":2,"Num":1,"ChunkUploadStatusList":[{"ChunkID":4,"UploadStatus":1}]})");
    // The ID is the caller's key for the query, so the reply's "other" must not replace "mine".
    // Size is missing from the reply and stays 77, while Status, which the creation leaves alone,
    // is taken here.
    MediaMaterialUploadStatus st = cleared<MediaMaterialUploadStatus>();
    setText(st.szUploadTaskID, "mine");
    st.udwSize = 77;
    ASSERT_EQ(dev().getMediaMaterialUploadStatus(&st), 0u);
    EXPECT_STREQ(st.szUploadTaskID, "mine");
    EXPECT_EQ(st.udwSize, 77u);
    EXPECT_EQ(st.udwStatus, 2u);
    EXPECT_EQ(st.udwNum, 1u);
    EXPECT_EQ(st.astChunkUploadStatusList[0].udwChunkID, 4u);

    // Single values: a reply without the key leaves the caller's as it was.
    for (const char *data : {"{}", R"({"EnableCheck":-1,"MaxUploadSize":4000000000})"}) {
        reply(data);
        UINT32 udwCheck = 5;
        UINT32 udwMax = 6;
        EXPECT_EQ(dev().getIPMPublishStatus(&udwCheck), 0u);
        EXPECT_EQ(dev().getIPMMaxUploadSize(&udwMax), 0u);
        // The second character tells the two replies apart: a closing brace in the empty object, a
        // quote in the other. The unsigned variables then hold -1 as 0xFFFFFFFF and 4000000000
        // unchanged.
        const bool given = data[1] != '}';
        EXPECT_EQ(udwCheck, given ? 0xFFFFFFFFu : 5u);
        EXPECT_EQ(udwMax, given ? 4000000000u : 6u);
    }

    // The reply carries a plan and an error code together. The code wins: it is returned, the list
    // stays empty and the page keeps its count of 7.
    reply(R"({"Num":1,"OrderInfoList":[{}]})", 60041);
    CIPMOrderPlanInfoQryList none;
    ListQueryResult untouched = {5, 6, 7};
    EXPECT_EQ(dev().getIPMOrderPlanInfoList(&all, &none, &untouched), 60041u);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(untouched.udwNum, 7u);
}

// A chunk upload reports every reply it cannot take as 202, where a JSON
// request hands the device's code back; its status is then not written.
TEST_F(IpmOrdersMedia, AChunkThatTheServerRefusesIs202)
{
    korval_test::TempDir dir;
    const std::string file = dir.file("chunk.bin");
    ASSERT_TRUE(korval_test::writeFile(file, "abc"));
    struct Case {
        devsim::Reply reply;
        uint32_t ret;
        uint32_t status;
    };
    // Success needs code 0 and a data object, even an empty one: {} returns 0 and leaves the
    // status at 7. Code 60050 turns into 202, as do zero codes without any data and a body that is
    // not JSON.
    const Case cases[] = {
        {devsim::Reply::envelope(0, R"({"UploadStatus":1})"), 0, 1},
        {devsim::Reply::envelope(0, "{}"), 0, 7},
        {devsim::Reply::envelope(60050, R"({"UploadStatus":1})"), 202, 7},
        {devsim::Reply::json("{\"Response\":{\"ResponseCode\":0,\"StatusCode\":0}}"), 202, 7},
        {devsim::Reply::text("not json"), 202, 7},
    };
    for (const Case &c : cases) {
        reply("{}");
        answer("POST", "/OVRA/V1.0/IPM/MediaMaterial/Upload/*", c.reply);
        UINT32 udwStatus = 7;
        EXPECT_EQ(dev().uploadMediaMaterialChunk(2, "t", file.c_str(), &udwStatus), c.ret) << c.reply.body;
        EXPECT_EQ(udwStatus, c.status) << c.reply.body;
    }
    reply("{}", 60050);
    UINT32 udwMax = 0;
    EXPECT_EQ(dev().getIPMMaxUploadSize(&udwMax), 60050u) << "a JSON request keeps the device's code";
}

// Here devsim's own publishing service answers in place of set replies. It keeps plans and
// materials between calls, so a test can read back what it changed.
class IpmOrdersMediaServer : public IpmOrdersMedia {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, so that routes it leaves can be cleared; left in place, they
        // could answer instead of the simulated device. The request log is emptied last.
        IpmOrdersMedia::SetUp();
        server.clearRoutes();
        device->keepInformationPublishing();
        device->installRoutes();
        server.clearRequests();
    }
    // Copies the list into a vector so that the tests can index it. ASSERT would not compile in a
    // function that returns a value, so a failed read is reported by EXPECT and the vector is
    // returned all the same.
    std::vector<IPMOrderPlanInfo> plans()
    {
        const IPMFindCond all = {0, 0, 0, nullptr};
        ListQueryResult page = {};
        CIPMOrderPlanInfoQryList list;
        EXPECT_EQ(dev().getIPMOrderPlanInfoList(&all, &list, &page), 0u);
        return std::vector<IPMOrderPlanInfo>(list.m_lstRecord.begin(), list.m_lstRecord.end());
    }
};

TEST_F(IpmOrdersMediaServer, PlansAreAddedChangedSwitchedAndDeleted)
{
    // Two players make two plans with an ID each, so the list below needs room for two.
    UINT32 audwPlayers[] = {1, 2};
    const IPMAddOrderPlanInfo add = {2, audwPlayers, plan()};
    UINT32 audwIDs[2] = {};
    IDList ids = {2, audwIDs};
    ASSERT_EQ(dev().addIPMOrderPlan(&add, &ids), 0u);
    ASSERT_EQ(ids.udwNum, 2u);
    std::vector<IPMOrderPlanInfo> found = plans();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].udwOrderID, audwIDs[0]);
    EXPECT_STREQ(found[1].szEffectiveWeek, "1,3,5");

    // The change starts from the record as read, because modifyIPMOrderPlan names the plan by the
    // OrderID in its body, and plan() itself has 7 there.
    IPMOrderPlanInfo changed = found[1];
    setText(changed.szExecutionTime, "21:00:00");
    ASSERT_EQ(dev().modifyIPMOrderPlan(&changed), 0u);
    const IPMOrderPlanStatus off = {2, audwIDs, 0};
    ASSERT_EQ(dev().setIPMOrderPlanStatus(&off), 0u);
    found = plans();
    EXPECT_STREQ(found[1].szExecutionTime, "21:00:00");
    EXPECT_EQ(found[0].udwEnable, 0u);
    EXPECT_EQ(found[1].udwEnable, 0u);

    // 999 belongs to no plan. The call as a whole still returns 0 and the failure shows in that
    // ID's row alone, so a caller has to look at each udwResultCode.
    UINT32 audwGone[] = {audwIDs[0], 999};
    const IDList gone = {2, audwGone};
    OperateResult astRows[2] = {};
    OperateResultList rows = {2, {}, astRows};
    ASSERT_EQ(dev().delIPMOrderPlan(&gone, &rows), 0u);
    EXPECT_EQ(rows.udwNum, 2u);
    EXPECT_EQ(astRows[0].udwResultCode, 0u);
    EXPECT_NE(astRows[1].udwResultCode, 0u);
    EXPECT_EQ(plans().size(), 1u);

    ASSERT_EQ(dev().setIPMPublishStatus(-1), 0u);
    UINT32 udwCheck = 0;
    ASSERT_EQ(dev().getIPMPublishStatus(&udwCheck), 0u);
    EXPECT_EQ(udwCheck, 0xFFFFFFFFu);
}

// The library hands each chunk file over whole; devsim checks every chunk's
// size, joins them in their order and checks the whole against its MD5.
TEST_F(IpmOrdersMediaServer, AMaterialUploadedInThreeChunksArrivesByteForByte)
{
    // Since 31 is odd, the pattern runs through all 256 byte values. Zeros and line ends are among
    // them, so content handled as text would not arrive whole.
    std::string bytes;
    for (int i = 0; i < 10000; ++i) {
        bytes += static_cast<char>((i * 31 + 7) & 0xFF);
    }
    // The chunk size has to be set before the task is created, because the task fixes the number
    // of chunks: 10000 bytes in pieces of 4096 make 4096, 4096 and 1808.
    device->inspectInformationPublishing([](devsim::OvraIpm &ipm) { ipm.setChunkSize(4096); });
    MediaMaterialInfo m = material(static_cast<int64_t>(bytes.size()));
    setText(m.szMD5, devsim::md5Hex(bytes).c_str());
    ASSERT_EQ(dev().setIPMMaxUploadSize(1u << 20), 0u);
    MediaMaterialUploadStatus task = cleared<MediaMaterialUploadStatus>();
    ASSERT_EQ(dev().createMediaMaterialUploadTaskInfoList(&m, &task), 0u);
    ASSERT_EQ(task.udwNum, 3u);
    EXPECT_EQ(task.udwSize, bytes.size());
    const std::string taskID = task.szUploadTaskID;
    EXPECT_NE(taskID.find(' '), std::string::npos) << "devsim's IDs need encoding";

    korval_test::TempDir dir;
    // A chunk of the wrong size is refused and leaves the task waiting.
    ASSERT_TRUE(korval_test::writeFile(dir.file("short"), bytes.substr(0, 100)));
    // 100 bytes where 4096 are due: the refusal returns 202 and must leave this 9 alone.
    UINT32 udwChunkStatus = 9;
    EXPECT_EQ(dev().uploadMediaMaterialChunk(task.astChunkUploadStatusList[0].udwChunkID, taskID.c_str(),
                                             dir.file("short").c_str(), &udwChunkStatus),
              202u);
    EXPECT_EQ(udwChunkStatus, 9u);
    // The chunks in reverse order: the server places them by ID.
    for (uint32_t i = task.udwNum; i-- > 0;) {
        // i is tested before it is lowered, so the body sees 2, 1 and 0, and the unsigned counter
        // never indexes out of range.
        const std::string name = dir.file("chunk" + std::to_string(i));
        // substr stops at the end of bytes, so index 2 takes the remaining 1808 from 8192 on.
        ASSERT_TRUE(korval_test::writeFile(name, bytes.substr(i * 4096, 4096)));
        // Reset for each chunk, or the 1 of the chunk before could pass for an answer to this one.
        udwChunkStatus = 0;
        ASSERT_EQ(dev().uploadMediaMaterialChunk(task.astChunkUploadStatusList[i].udwChunkID, taskID.c_str(),
                                                 name.c_str(), &udwChunkStatus),
                  0u);
        EXPECT_EQ(udwChunkStatus, 1u);
    }
    // A fresh record with just the ID, so the state checked below can come from nothing but this
    // query.
    MediaMaterialUploadStatus state = cleared<MediaMaterialUploadStatus>();
    setText(state.szUploadTaskID, taskID.c_str());
    ASSERT_EQ(dev().getMediaMaterialUploadStatus(&state), 0u);
    EXPECT_EQ(state.udwStatus, devsim::OvraIpm::kUploaded);
    ASSERT_EQ(state.udwNum, 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(state.astChunkUploadStatusList[i].udwUploadStatus, 1u) << i;
    }
    std::string received;
    device->inspectInformationPublishing([&](devsim::OvraIpm &ipm) { received = ipm.uploadedBytes(taskID); });
    // A plain comparison reports the length on a failure instead of printing 10000 binary bytes.
    EXPECT_TRUE(received == bytes) << "received " << received.size() << " bytes";

    // The material is listed under its organisation, and deleted there.
    ListQueryResult page = {};
    CIPMMediaMaterialInfoList materials;
    ASSERT_EQ(dev().getMediaMaterialInfoList(3, 10, 0, &materials, &page), 0u);
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(materials.front().ddwSize, 10000);
    EXPECT_STREQ(materials.front().szName, "menu.mp4");
    // The material was sent with ID 0, so the ID to delete by has to come from the listing.
    UINT32 udwID = materials.front().udwID;
    const IDList ids = {1, &udwID};
    OperateResult row = {};
    OperateResultList rows = {1, {}, &row};
    ASSERT_EQ(dev().deleteMediaMaterial(3, &ids, &rows), 0u);
    EXPECT_EQ(rows.udwNum, 1u);
    EXPECT_EQ(row.udwResultCode, 0u);
    UINT32 udwMax = 0;
    ASSERT_EQ(dev().getIPMMaxUploadSize(&udwMax), 0u);
    EXPECT_EQ(udwMax, 1u << 20);
}

}  // namespace
