// Search by image through its exports: the task requests with and without
// the device parameter, the target upload and its size limit, the task list
// and one task read into the caller's arrays and buffers, the result pages
// and what FindNext hands out, and a task run by the simulated device.
#include <functional>
#include <string>
#include <vector>

#include "common/bp/mem_management.h"
#include "smart/smart_fixture.h"

using namespace smart_test;
using namespace smart_test::pictures;

namespace {

using SearchByImageTest = SmartTest;

constexpr UINT32 kOwn = KORVAL_SEARCH_OWN_DEVICE;

// A parameter record of one target and a comparison with two libraries.
struct ParamRoom {
    SearchParam stParam{};
    OvraFileInfo stTarget{};
    UINT32 audwLibs[2] = {3, 4294967295u};
    UINT32 audwChannels[1] = {7};
    std::string target;

    explicit ParamRoom(size_t udwTargetSize, UINT32 udwMode = 1) : target(bytes(udwTargetSize, 3))
    {
        setText(stTarget.szName, "who.jpg");
        stTarget.udwType = 1;
        stTarget.udwSize = static_cast<UINT32>(target.size());
        stTarget.pData = reinterpret_cast<BYTE *>(&target[0]);
        stParam.stSearchTarget = {80, 1, &stTarget, {}};
        stParam.udwCompareType = 2;
        stParam.stCompareLib = {1, 2, audwLibs, {}};
        stParam.stCompareRecord = {10, 20, 1, audwChannels, {}};
        stParam.udwCompareMode = udwMode;
    }
};

TEST_F(SearchByImageTest, TaskRequestsNameTheDeviceUnlessItIsItself)
{
    UINT32 udwID = 0;
    SearchTaskBaseInfo astTasks[2] = {};
    SearchTaskList stList{2, astTasks};
    SearchTask stTask{};
    ControlSearchTask stControl{5, 1, 2, 3, 0};
    ControlSearchTask stOwnControl{5, 1, 2, 3, kOwn};
    SearchProgress stProgress{};
    ParamRoom small(3);
    ParamRoom records(3, 2);
    const std::string kTarget = R"({"SearchTarget":{"TargetInfo":{"SimilarityThreshold":80,"TargetNum":1,)"
                                R"("TargetInfoList":[{"Name":"who.jpg","Type":1,"LastChange":0,"URL":"","Size":4,)"
                                R"("Data":")" + base64(bytes(3, 3)) + R"("}]}},)";
    struct Case {
        const char *name;
        std::function<BOOL()> call;
        std::string request;
    };
    const Case kCases[] = {
        {"create, own", [&] { return KORVAL_CreateSearchByImageTask(lpUserID, kOwn, &udwID); },
         "POST /OVRA/V1.0/Smart/SearchByImage/Task"},
        {"create, device 0", [&] { return KORVAL_CreateSearchByImageTask(lpUserID, 0, &udwID); },
         "POST /OVRA/V1.0/Smart/SearchByImage/Task?DevID=0"},
        {"list", [&] { return KORVAL_GetSearchByImageTaskList(lpUserID, 12, &stList); },
         "GET /OVRA/V1.0/Smart/SearchByImage/Task?DevID=12"},
        {"read, own", [&] { return KORVAL_GetSearchByImageTask(lpUserID, 5, kOwn, &stTask); },
         "GET /OVRA/V1.0/Smart/SearchByImage/Task/5"},
        {"delete", [&] { return KORVAL_DeleteSearchByImageTask(lpUserID, 5, 4294967294u); },
         "DELETE /OVRA/V1.0/Smart/SearchByImage/Task/5?DevID=4294967294"},
        {"control", [&] { return KORVAL_ControlSearchByImageTask(lpUserID, &stControl); },
         R"(PUT /OVRA/V1.0/Smart/SearchByImage/Task/5/Control?DevID=0 {"Control":1,"Speed":2,"Priority":3})"},
        {"control, own", [&] { return KORVAL_ControlSearchByImageTask(lpUserID, &stOwnControl); },
         R"(PUT /OVRA/V1.0/Smart/SearchByImage/Task/5/Control {"Control":1,"Speed":2,"Priority":3})"},
        {"progress", [&] { return KORVAL_GetSearchProgress(lpUserID, 5, 2, &stProgress); },
         "GET /OVRA/V1.0/Smart/SearchByImage/Progress?TaskID=5&DevID=2"},
        {"progress, own", [&] { return KORVAL_GetSearchProgress(lpUserID, 5, kOwn, &stProgress); },
         "GET /OVRA/V1.0/Smart/SearchByImage/Progress?TaskID=5"},
        {"targets and libraries, IDs signed", [&] { return KORVAL_AddSearchParam(lpUserID, 5, kOwn, &small.stParam); },
         "POST /OVRA/V1.0/Smart/SearchByImage/Task/5/Target " + kTarget +
             R"("CompareTarget":{"Type":2,"CompareLib":{"LibType":1,"LibNum":2,"LibList":[3,-1]}}})"},
        {"targets and pass records", [&] { return KORVAL_AddSearchParam(lpUserID, 5, 1, &records.stParam); },
         "POST /OVRA/V1.0/Smart/SearchByImage/Task/5/Target?DevID=1 " + kTarget +
             R"("CompareTarget":{"Type":2,"CompareRecord":{"BeginTime":10,"EndTime":20,"Num":1,"ChannelList":[7]}}})"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(R"({"TaskID":9,"TaskList":[],"Percent":40,"RunStatus":2})");
        EXPECT_TRUE(c.call());
        EXPECT_EQ(sent(), c.request);
    }
    EXPECT_EQ(udwID, 9u);
    EXPECT_EQ(stProgress.udwPercent, 40u);
    EXPECT_EQ(stProgress.udwRunStatus, 2u);
}

TEST_F(SearchByImageTest, TargetsUpToTheLimitAreSent)
{
    struct Case {
        size_t size;
        bool sent;
    };
    for (const Case &c : {Case{307200, true}, Case{307201, false}, Case{400000, false}}) {
        SCOPED_TRACE(c.size);
        ParamRoom room(c.size);
        reply("{}");
        EXPECT_EQ(KORVAL_AddSearchParam(lpUserID, 1, kOwn, &room.stParam), c.sent);
        const std::string strSent = sent();
        if (c.sent) {
            EXPECT_NE(strSent.find(base64(room.target)), std::string::npos);
        } else {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_IMAGE_OVER_LIMIT);
            EXPECT_EQ(strSent, "");
        }
    }
    // Counts without their arrays.
    ParamRoom noTargets(10);
    noTargets.stParam.stSearchTarget.pstTargetList = nullptr;
    ParamRoom noLibs(10);
    noLibs.stParam.stCompareLib.pudwLibIDList = nullptr;
    ParamRoom noData(10);
    noData.stTarget.pData = nullptr;
    for (ParamRoom *p : {&noTargets, &noLibs, &noData}) {
        reply("{}");
        EXPECT_FALSE(KORVAL_AddSearchParam(lpUserID, 1, kOwn, &p->stParam));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NULL_OBJECT);
        EXPECT_EQ(sent(), "");
    }
}

TEST_F(SearchByImageTest, TaskListIsBoundedByTheCallersCapacity)
{
    std::string strTasks;
    for (int i = 1; i <= 10; ++i) {
        strTasks += std::string(i == 1 ? "" : ",") + R"({"TaskID":)" + std::to_string(i) + R"(,"Status":2})";
    }
    SearchTaskBaseInfo astTasks[5] = {};
    struct Case {
        const char *name;
        std::string reply;
        UINT32 capacity;
        SearchTaskBaseInfo *array;
        UINT32 error;
        UINT32 num;
    };
    const Case kCases[] = {
        {"capacity below Num", R"({"Num":10,"TaskList":[)" + strTasks + "]}", 4, astTasks, 0, 4},
        {"Num below capacity", R"({"Num":2,"TaskList":[)" + strTasks + "]}", 4, astTasks, 0, 2},
        {"no Num: the list and the capacity", R"({"TaskList":[{"TaskID":1},{"TaskID":2}]})", 4, astTasks, 0, 2},
        {"no list", R"({"Num":3})", 4, astTasks, 11, 4},
        {"no array", R"({"Num":3,"TaskList":[]})", 4, nullptr, 105, 4},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.reply);
        std::memset(astTasks, 0, sizeof(astTasks));
        SearchTaskList stList{c.capacity, c.array};
        EXPECT_EQ(KORVAL_GetSearchByImageTaskList(lpUserID, kOwn, &stList), c.error == 0);
        if (c.error != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.error);
        }
        EXPECT_EQ(stList.udwNum, c.num);
        if (c.error == 0) {
            EXPECT_EQ(astTasks[c.num - 1].udwTaskID, c.num);
            EXPECT_EQ(astTasks[c.num].udwTaskID, 0u);  // nothing past the count
        }
    }
}

// A task read back: targets into the caller's buffers only.
struct TaskRoom {
    SearchTask stTask{};
    OvraFileInfo astTargets[2] = {};
    UINT32 audwLibs[4] = {};
    UINT32 audwChannels[4] = {};
    std::string buffers[2];

    TaskRoom(UINT32 udwRoom, bool bBuffers)
    {
        SearchParam &st = stTask.stSearchParam;
        st.stSearchTarget.udwTargetNum = 2;
        st.stSearchTarget.pstTargetList = astTargets;
        st.stCompareLib.udwLibNum = 4;
        st.stCompareLib.pudwLibIDList = audwLibs;
        st.stCompareRecord.udwNum = 4;
        st.stCompareRecord.pudwChannelIDList = audwChannels;
        for (int i = 0; i < 2; ++i) {
            buffers[i].assign(udwRoom, '\0');
            astTargets[i].udwSize = udwRoom;
            astTargets[i].pData = bBuffers ? reinterpret_cast<BYTE *>(&buffers[i][0]) : nullptr;
        }
    }
};

TEST_F(SearchByImageTest, TaskReadFillsOnlyWhatTheCallerGaveRoomFor)
{
    const std::string kA = bytes(600, 1);
    const std::string kB = bytes(900, 2);
    reply(R"({"TaskInfo":{"TaskBaseInfo":{"TaskID":5,"Speed":2,"Status":1},"SearchTarget":{"TargetInfo":{)"
          R"("SimilarityThreshold":70,"TargetNum":3,"TargetInfoList":[)" + picture("a.jpg", kA) + "," +
          picture("b.jpg", kB) + "," + picture("c.jpg", kB) +
          R"(]}},"CompareTarget":{"Type":1,"CompareLib":{"LibType":2,"LibNum":9,"LibList":[11,12]},)"
          R"("CompareRecord":{"BeginTime":1,"EndTime":2,"Num":1,"ChannelList":[4,5]}}}})");
    struct Case {
        const char *name;
        UINT32 room;
        bool buffers;
        bool ok;
        std::vector<UINT32> sizes;
    };
    const Case kCases[] = {
        {"room for both", 1000, true, true, {600, 900}},
        {"a buffer too small: the size needed", 700, true, false, {600, 900}},
        {"no buffers: sizes, nothing allocated", 1000, false, true, {600, 900}},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        TaskRoom room(c.room, c.buffers);
        const size_t udwLive = MEM_LiveCount();
        EXPECT_EQ(KORVAL_GetSearchByImageTask(lpUserID, 5, kOwn, &room.stTask), c.ok);
        EXPECT_EQ(MEM_LiveCount(), udwLive);
        if (!c.ok) {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
        }
        const SearchParam &st = room.stTask.stSearchParam;
        EXPECT_EQ(room.stTask.stBaseInfo.udwTaskID, 5u);
        EXPECT_EQ(st.stSearchTarget.udwSimilarityThreshold, 70u);
        EXPECT_EQ(st.stSearchTarget.udwTargetNum, 2u);  // the caller's capacity
        EXPECT_EQ(room.astTargets[0].udwSize, c.sizes[0]);
        EXPECT_EQ(room.astTargets[1].udwSize, c.sizes[1]);
        EXPECT_EQ(room.astTargets[0].pData == nullptr, !c.buffers);
        if (c.buffers) {
            EXPECT_EQ(room.buffers[0].substr(0, 600), kA);
            EXPECT_EQ(room.buffers[1].substr(0, 900) == kB, c.room >= 900);
        }
        EXPECT_EQ(std::string(room.astTargets[1].szName), "b.jpg");
        EXPECT_EQ(st.udwCompareType, 1u);
        EXPECT_EQ(st.stCompareLib.udwLibNum, 2u);
        EXPECT_EQ(room.audwLibs[1], 12u);
        EXPECT_EQ(st.stCompareRecord.udwNum, 1u);  // the reply's Num
        EXPECT_EQ(room.audwChannels[0], 4u);
        EXPECT_EQ(room.audwChannels[1], 0u);
    }
    // Without library and channel arrays the rest is still read.
    TaskRoom room(1000, true);
    room.stTask.stSearchParam.stCompareLib.pudwLibIDList = nullptr;
    room.stTask.stSearchParam.stCompareRecord.pudwChannelIDList = nullptr;
    EXPECT_TRUE(KORVAL_GetSearchByImageTask(lpUserID, 5, kOwn, &room.stTask));
    EXPECT_EQ(room.stTask.stSearchParam.stCompareLib.udwLibNum, 0u);
    EXPECT_EQ(room.stTask.stSearchParam.stCompareLib.udwLibType, 2u);
    EXPECT_EQ(room.stTask.stSearchParam.stCompareRecord.udwNum, 0u);
    EXPECT_EQ(room.stTask.stSearchParam.stCompareRecord.udwEndTime, 2u);
    EXPECT_EQ(room.astTargets[1].udwSize, 900u);
}

// ---- results

std::string faceResult(uint32_t udwID, const std::string &strSmall, const std::string &strSnapshotExtra = "")
{
    return R"({"TargetFileName":"who.jpg","PassRecordInfo":{"RecordID":)" + std::to_string(udwID) +
           R"(,"ChannelID":3,"PassingTime":99,"ChannelName":"Door","Similarity":91,"SnapshotImage":{)" +
           strSnapshotExtra + R"("BigImage":)" + picture("b.jpg", bytes(300, 7)) + R"(,"SmallImage":)" +
           picture("s.jpg", strSmall) + "}}}";
}

const std::string kArea = R"("Area":{"left":1,"top":2,"right":3,"bottom":4},)";

std::string personResult(uint32_t udwID, uint32_t udwLibs)
{
    std::string strLibs;
    for (uint32_t i = 0; i < udwLibs; ++i) {
        strLibs += std::string(i == 0 ? "" : ",") + std::to_string(100 + i);
    }
    return R"({"TargetFileName":"who.jpg","Similarity":77,"TargetInfo":{"PersonID":)" + std::to_string(udwID) +
           R"(,"PersonName":"Ann","BelongLibNum":)" + std::to_string(udwLibs) + R"(,"BelongLibIDList":[)" + strLibs +
           R"(],"ImageNum":1,"ImageList":[{"FaceID":1,)" + picture("p.jpg", bytes(400, 9)).substr(1) + "]}}";
}

struct ResultRoom {
    SearchResult stResult{};
    std::string small, big, personPic;
    UINT32 audwLibs[4] = {};

    ResultRoom(UINT32 udwSmallRoom, UINT32 udwLibRoom, bool bBuffers = true)
        : small(8192, '\0'), big(8192, '\0'), personPic(8192, '\0')
    {
        SnapshotImageInfo &st = stResult.stPassRecordResult.stSnapshotImage;
        st.stSmallImage.udwSize = udwSmallRoom;
        st.stSmallImage.pData = bBuffers ? reinterpret_cast<BYTE *>(&small[0]) : nullptr;
        st.stBigImage.udwSize = bBuffers ? 8192 : 0;
        st.stBigImage.pData = bBuffers ? reinterpret_cast<BYTE *>(&big[0]) : nullptr;
        OvraPersonInfo &stPerson = stResult.stPersonResult.stPersonInfo;
        stPerson.udwBelongLibNum = udwLibRoom;
        stPerson.pudwBelongLibIDList = audwLibs;
        stPerson.astImageList[0].stImage.udwSize = 8192;
        stPerson.astImageList[0].stImage.pData = reinterpret_cast<BYTE *>(&personPic[0]);
    }
};

TEST_F(SearchByImageTest, ResultPagesQueueFacesThenPersons)
{
    const std::string kSmall = bytes(5000, 3);
    reply(R"({"Total":9,"Offset":2,"Num":3,"PersonList":[)" + personResult(41, 3) + "," + personResult(42, 1) +
          R"(],"FacePassRecordList":[)" + faceResult(1, kSmall, kArea) + "," + faceResult(2, kSmall, kArea) +
          "," + faceResult(3, kSmall, kArea) + "," + faceResult(4, kSmall, kArea) + "]}");
    SearchResultQueryCond stCond{5, 8, 1, 10, 2};
    ListQueryResult stResult{};
    const size_t udwLive = MEM_LiveCount();
    LPVOID h = KORVAL_FindSearchResultList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Smart/SearchByImage/Query?Task=5&Limit=10&Offset=2&DevID=8&ImageDataType=1");
    EXPECT_EQ(stResult.udwTotal, 9u);
    EXPECT_EQ(stResult.udwOffset, 2u);
    EXPECT_EQ(stResult.udwNum, 2u);  // the person list's count

    // Three faces (Num 3): a small picture over the capacity is left out, its size still told.
    for (UINT32 i = 1; i <= 3; ++i) {
        ResultRoom room(i == 1 ? 4000 : 8192, 4);
        ASSERT_TRUE(KORVAL_FindNextSearchResultInfo(h, &room.stResult));
        const SearchPassRecordResult &st = room.stResult.stPassRecordResult;
        EXPECT_EQ(room.stResult.udwType, 1u);
        EXPECT_EQ(st.udwRecordID, i);
        EXPECT_EQ(std::string(st.szChannelName), "Door");
        EXPECT_EQ(st.stSnapshotImage.udwRight, 3u);
        EXPECT_EQ(st.stSnapshotImage.stSmallImage.udwSize, 5000u);
        EXPECT_EQ(room.small.substr(0, 5000) == kSmall, i != 1);
        EXPECT_EQ(room.small[0] == '\0' && room.small[4999] == '\0', i == 1);
        EXPECT_EQ(room.big.substr(0, 300), bytes(300, 7));
    }
    // Persons: the library IDs need room; too little answers 130 and keeps the record.
    ResultRoom tight(8192, 2);
    EXPECT_FALSE(KORVAL_FindNextSearchResultInfo(h, &tight.stResult));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(tight.stResult.stPersonResult.stPersonInfo.udwBelongLibNum, 3u);
    EXPECT_EQ(tight.stResult.udwType, 0u);
    // Without a library array the person comes all the same, with no IDs.
    ResultRoom noLibs(8192, 0);
    noLibs.stResult.stPersonResult.stPersonInfo.pudwBelongLibIDList = nullptr;
    ASSERT_TRUE(KORVAL_FindNextSearchResultInfo(h, &noLibs.stResult));
    EXPECT_EQ(noLibs.stResult.stPersonResult.stPersonInfo.udwPersonID, 41u);
    EXPECT_EQ(noLibs.stResult.stPersonResult.stPersonInfo.udwBelongLibNum, 0u);
    for (UINT32 udwID : {42u}) {
        ResultRoom room(8192, 4);
        ASSERT_TRUE(KORVAL_FindNextSearchResultInfo(h, &room.stResult));
        const SearchPersonResult &st = room.stResult.stPersonResult;
        EXPECT_EQ(room.stResult.udwType, 2u);
        EXPECT_EQ(st.udwSimilarity, 77u);
        EXPECT_EQ(st.stPersonInfo.udwPersonID, udwID);
        EXPECT_EQ(st.stPersonInfo.pudwBelongLibIDList, room.audwLibs);
        EXPECT_EQ(room.audwLibs[st.stPersonInfo.udwBelongLibNum - 1], 100 + st.stPersonInfo.udwBelongLibNum - 1);
        EXPECT_EQ(room.personPic.substr(0, 400), bytes(400, 9));
    }
    ResultRoom room(8192, 4);
    EXPECT_FALSE(KORVAL_FindNextSearchResultInfo(h, &room.stResult));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseSearchResultList(h));
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

TEST_F(SearchByImageTest, ResultPageEdges)
{
    const std::string kSmall = bytes(100, 3);
    SearchResultQueryCond stCond{5, kOwn, 0, 10, 0};
    ListQueryResult stResult{};
    const size_t udwLive = MEM_LiveCount();

    // A snapshot without its area ends the page, whatever was queued before.
    reply(R"({"Num":2,"FacePassRecordList":[)" + faceResult(1, kSmall, kArea) + "," + faceResult(2, kSmall) + "]}");
    EXPECT_EQ(KORVAL_FindSearchResultList(lpUserID, &stCond, &stResult), nullptr);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Smart/SearchByImage/Query?Task=5&Limit=10&Offset=0&ImageDataType=0");
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_JSON_NODE);
    EXPECT_EQ(MEM_LiveCount(), udwLive);

    // Null buffers and an unknown type.
    reply(R"({"Num":1,"FacePassRecordList":[)" + faceResult(1, kSmall, kArea) + "]}");
    LPVOID h = KORVAL_FindSearchResultList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    ResultRoom bare(0, 0, false);
    ASSERT_TRUE(KORVAL_FindNextSearchResultInfo(h, &bare.stResult));
    EXPECT_EQ(bare.stResult.stPassRecordResult.udwRecordID, 1u);
    EXPECT_EQ(bare.stResult.stPassRecordResult.stSnapshotImage.stSmallImage.udwSize, 100u);
    EXPECT_EQ(bare.stResult.stPassRecordResult.stSnapshotImage.stSmallImage.pData, nullptr);
    EXPECT_TRUE(KORVAL_FindCloseSearchResultList(h));

    reply(R"({"Num":1})");
    h = KORVAL_FindSearchResultList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(KORVAL_FindNextSearchResultInfo(h, &bare.stResult));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseSearchResultList(h));
    EXPECT_FALSE(KORVAL_FindNextSearchResultInfo(h, &bare.stResult));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

// ---- a task the simulated device runs

TEST_F(SearchByImageTest, TaskRunsOnTheSimulatedDevice)
{
    server.clearRoutes();
    device->keepSearches();
    const std::string kSmall = bytes(2000, 5);
    device->addImageSearchResult("FacePassRecordList", faceResult(1, kSmall, kArea));
    device->addImageSearchResult("FacePassRecordList", faceResult(2, kSmall, kArea));
    device->addImageSearchResult("PersonList", personResult(40, 2));

    UINT32 udwTaskID = 0;
    ASSERT_TRUE(KORVAL_CreateSearchByImageTask(lpUserID, kOwn, &udwTaskID));
    ParamRoom param(307200);
    ASSERT_TRUE(KORVAL_AddSearchParam(lpUserID, udwTaskID, kOwn, &param.stParam));
    ControlSearchTask stControl{udwTaskID, 1, 3, 4, kOwn};
    ASSERT_TRUE(KORVAL_ControlSearchByImageTask(lpUserID, &stControl));
    SearchProgress stProgress{};
    ASSERT_TRUE(KORVAL_GetSearchProgress(lpUserID, udwTaskID, kOwn, &stProgress));
    ASSERT_TRUE(KORVAL_GetSearchProgress(lpUserID, udwTaskID, kOwn, &stProgress));
    EXPECT_EQ(stProgress.udwPercent, 100u);
    EXPECT_EQ(stProgress.udwMatchNum, 3u);

    // The target comes back byte for byte.
    TaskRoom room(307200, true);
    ASSERT_TRUE(KORVAL_GetSearchByImageTask(lpUserID, udwTaskID, kOwn, &room.stTask));
    EXPECT_EQ(room.stTask.stBaseInfo.udwSpeed, 3u);
    EXPECT_EQ(room.stTask.stSearchParam.stSearchTarget.udwTargetNum, 1u);
    EXPECT_EQ(room.astTargets[0].udwSize, 307200u);
    EXPECT_EQ(room.buffers[0], param.target);
    EXPECT_EQ(room.stTask.stSearchParam.stCompareLib.udwLibNum, 2u);
    EXPECT_EQ(room.audwLibs[1], 4294967295u);

    SearchTaskBaseInfo astTasks[4] = {};
    SearchTaskList stList{4, astTasks};
    ASSERT_TRUE(KORVAL_GetSearchByImageTaskList(lpUserID, kOwn, &stList));
    ASSERT_EQ(stList.udwNum, 1u);
    EXPECT_EQ(astTasks[0].udwTaskID, udwTaskID);

    // Two pages of two: faces, then the person.
    std::vector<UINT32> types;
    const size_t udwLive = MEM_LiveCount();
    for (UINT32 udwOffset = 0; udwOffset < 3; udwOffset += 2) {
        SearchResultQueryCond stCond{udwTaskID, kOwn, 0, 2, udwOffset};
        ListQueryResult stResult{};
        LPVOID h = KORVAL_FindSearchResultList(lpUserID, &stCond, &stResult);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(stResult.udwTotal, 3u);
        ResultRoom result(8192, 4);
        while (KORVAL_FindNextSearchResultInfo(h, &result.stResult)) {
            types.push_back(result.stResult.udwType);
        }
        EXPECT_TRUE(KORVAL_FindCloseSearchResultList(h));
    }
    EXPECT_EQ(types, (std::vector<UINT32>{1, 1, 2}));
    EXPECT_EQ(MEM_LiveCount(), udwLive);

    ASSERT_TRUE(KORVAL_DeleteSearchByImageTask(lpUserID, udwTaskID, kOwn));
    EXPECT_FALSE(KORVAL_DeleteSearchByImageTask(lpUserID, udwTaskID, kOwn));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(devsim::OvraSearches::kNoSuchSearch));
}

}  // namespace
