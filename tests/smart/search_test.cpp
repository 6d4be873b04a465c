// Picture searches (cross-line, intrusion, object) and one object's
// structured data through their exports: the requests they send, the pages
// they queue, what FindNext hands to the caller's record and arrays, and a
// search run by the simulated device.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/bp/mem_management.h"
#include "smart/smart_fixture.h"
#include "src/ovra/request/ovra_manager.h"

using namespace smart_test;
using namespace smart_test::pictures;

namespace {

using SearchTest = SmartTest;

std::string picItem(uint32_t udwID, const std::string &strBytes, long long llSize = -1)
{
    const std::string strText = base64(strBytes);
    return R"({"ID":)" + std::to_string(udwID) + R"(,"Time":)" + std::to_string(1700000000 + udwID) +
           R"(,"Name":"pic)" + std::to_string(udwID) + R"(","Size":)" +
           std::to_string(llSize < 0 ? static_cast<long long>(strText.size()) : llSize) + R"(,"PicData":")" + strText +
           R"("})";
}

std::string list(const std::vector<std::string> &items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        out += (i == 0 ? "" : ",") + items[i];
    }
    return out + "]";
}

// ---- requests

TEST_F(SearchTest, StartProgressAndStopSendTheirRequests)
{
    UINT32 audwIDs[] = {1, 4294967295u};
    PicSearchStartInfo stStart{2, audwIDs, 100, 200};
    std::string strTypes;
    ASSERT_EQ(ns_Velkit::COvraManager::getAlarmDescribes("1,2", strTypes), 0u);
    QueryCondInfo astConds[2] = {{8, 1, "1,2"}, {3, -1, "car"}};
    ObjectSearchStartInfo stObject{{7, 7}, 2, astConds};
    UINT32 udwValue = 0;
    struct Case {
        const char *name;
        std::function<BOOL()> call;
        std::string request;
        UINT32 value;  // the reply's SearchID (42), Percent (60), or nothing read
    };
    const Case kCases[] = {
        {"cross-line start, IDs signed", [&] { return KORVAL_StartGetCrossLinePic(lpUserID, &stStart, &udwValue); },
         R"(PUT /OVRA/V1.0/Channels/Smart/CrossLineDetection/Start {"Num":2,"IDList":[1,-1],"Begin":100,"End":200})", 42},
        {"intrusion start", [&] { return KORVAL_StartGetInstrusionDetecPic(lpUserID, &stStart, &udwValue); },
         R"(PUT /OVRA/V1.0/Channels/Smart/IntrusionDetection/Start {"Num":2,"IDList":[1,-1],"Begin":100,"End":200})", 42},
        {"object start, alarm types by name", [&] { return KORVAL_StartObjectSearch(lpUserID, &stObject, &udwValue); },
         R"(PUT /OVRA/V1.0/Channels/Smart/ObjectSearch/Start {"Num":2,"QueryInfos":[{"QryType":8,)"
         R"("QryCondition":1,"QryData":")" + strTypes + R"("},{"QryType":3,"QryCondition":-1,"QryData":"car"}]})", 42},
        {"cross-line progress", [&] { return KORVAL_GetCrossLinePicProg(lpUserID, 4294967295u, &udwValue); },
         "GET /OVRA/V1.0/Channels/Smart/CrossLineDetection/Progress?SearchID=4294967295", 60},
        {"intrusion progress", [&] { return KORVAL_GetInstrusionDetecPicProg(lpUserID, 3, &udwValue); },
         "GET /OVRA/V1.0/Channels/Smart/IntrusionDetection/Progress?SearchID=3", 60},
        {"object progress", [&] { return KORVAL_GetObjectSearchProg(lpUserID, 3, &udwValue); },
         "GET /OVRA/V1.0/Channels/Smart/ObjectSearch/Progress?SearchID=3", 60},
        {"cross-line stop", [&] { return KORVAL_StopGetCrossLinePic(lpUserID, 4294967295u); },
         R"(PUT /OVRA/V1.0/Channels/Smart/CrossLineDetection/Stop {"SearchID":4294967295})", 0},
        {"intrusion stop", [&] { return KORVAL_StopGetInstrusionDetecPic(lpUserID, 5); },
         R"(PUT /OVRA/V1.0/Channels/Smart/IntrusionDetection/Stop {"SearchID":5})", 0},
        {"object stop is a delete", [&] { return KORVAL_StopObjectSearch(lpUserID, 5); },
         R"(DELETE /OVRA/V1.0/Channels/Smart/ObjectSearch/Stop {"SearchID":5})", 0},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(R"({"SearchID":42,"Percent":60})");
        udwValue = 0;
        EXPECT_TRUE(c.call());
        EXPECT_EQ(sent(), c.request);
        EXPECT_EQ(udwValue, c.value);
    }

    // A reply without the key leaves the caller's value.
    reply("{}");
    udwValue = 9;
    EXPECT_TRUE(KORVAL_StartGetCrossLinePic(lpUserID, &stStart, &udwValue));
    EXPECT_EQ(udwValue, 9u);
}

TEST_F(SearchTest, RefusedStartsSendNothing)
{
    QueryCondInfo stEmptyTypes{8, 0, ""};
    ObjectSearchStartInfo stEmpty{{0, 0}, 1, &stEmptyTypes};
    ObjectSearchStartInfo stNoConds{{0, 0}, 2, nullptr};
    PicSearchStartInfo stNoIDs{3, nullptr, 0, 0};
    UINT32 udwID = 0;
    struct Case {
        const char *name;
        std::function<BOOL()> call;
        UINT32 error;
    };
    const Case kCases[] = {
        {"QryType 8 without types", [&] { return KORVAL_StartObjectSearch(lpUserID, &stEmpty, &udwID); }, 101},
        {"conditions counted without their array",
         [&] { return KORVAL_StartObjectSearch(lpUserID, &stNoConds, &udwID); }, 101},
        {"IDs counted without their array", [&] { return KORVAL_StartGetCrossLinePic(lpUserID, &stNoIDs, &udwID); },
         101},
        {"no start record", [&] { return KORVAL_StartGetInstrusionDetecPic(lpUserID, nullptr, &udwID); }, 102},
        {"no progress out", [&] { return KORVAL_GetObjectSearchProg(lpUserID, 1, nullptr); }, 102},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply("{}");
        EXPECT_FALSE(c.call());
        EXPECT_EQ(KORVAL_GetLastError(), c.error);
        EXPECT_EQ(sent(), "");
    }
    // A device that does not know the search: its code.
    reply("{}", 60071);
    EXPECT_FALSE(KORVAL_StopObjectSearch(lpUserID, 77));
    EXPECT_EQ(KORVAL_GetLastError(), 60071u);
}

// ---- picture pages

struct PicRoom {
    PicDataInfo stInfo{};
    std::string buffer = std::string(KORVAL_MAX_SEARCH_PICTURE, '\0');
    explicit PicRoom(bool bBuffer = true)
    {
        stInfo.pcPicData = bBuffer ? reinterpret_cast<BYTE *>(&buffer[0]) : nullptr;
        stInfo.udwSize = 0xABCD;
        std::memset(stInfo.szName, 'x', sizeof(stInfo.szName));
    }
};

TEST_F(SearchTest, PicturePagesQueueWhatTheReplyHolds)
{
    const std::string kPic = bytes(3000, 4);
    struct Case {
        const char *name;
        std::string reply;
        bool handle;
        UINT32 error;  // when no handle
        std::vector<UINT32> sizes;  // of the queued pictures, in order
    };
    const std::vector<std::string> five = {picItem(1, kPic), picItem(2, kPic), picItem(3, kPic), picItem(4, kPic),
                                           picItem(5, kPic)};
    const Case kCases[] = {
        {"no list", R"({"Total":3,"Num":3})", false, 204, {}},
        {"Num below the list", R"({"Total":9,"Num":3,"CrossLineDetectionInfoList":)" + list(five) + "}", true, 0,
         {3000, 3000, 3000}},
        {"list below Num", R"({"Total":9,"Num":3,"CrossLineDetectionInfoList":)" + list({five[0], five[1]}) + "}", true,
         0, {3000, 3000}},
        {"size 0 and a size over the work buffer",
         R"({"Num":3,"CrossLineDetectionInfoList":)" +
             list({picItem(1, kPic, 0), picItem(2, kPic, 1048576), picItem(3, "")}) + "}",
         true, 0, {0, 0, 0}},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.reply);
        const size_t udwLive = MEM_LiveCount();
        PicQueryCond stCond{4294967295u, 3, 6};
        PicQueryResult stResult{};
        LPVOID h = KORVAL_FindCrossLinePicList(lpUserID, &stCond, &stResult);
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/Smart/CrossLineDetection?SearchID=4294967295&Limit=3&Offset=6");
        ASSERT_EQ(h != nullptr, c.handle);
        if (h == nullptr) {
            EXPECT_EQ(KORVAL_GetLastError(), c.error);
            EXPECT_EQ(MEM_LiveCount(), udwLive);
            continue;
        }
        EXPECT_EQ(stResult.udwNum, 3u);  // the reply's Num, not the count queued
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            PicRoom room;
            ASSERT_TRUE(KORVAL_FindNextCrossLinePicInfo(h, &room.stInfo));
            EXPECT_EQ(room.stInfo.udwID, i + 1);
            EXPECT_EQ(room.stInfo.szName[sizeof(room.stInfo.szName) - 1], '\0');
            EXPECT_EQ(std::string(room.stInfo.szName), "pic" + std::to_string(i + 1));
            if (c.sizes[i] != 0) {
                EXPECT_EQ(room.stInfo.udwSize, c.sizes[i]);
                EXPECT_EQ(room.buffer.substr(0, kPic.size()), kPic);
            } else {
                EXPECT_EQ(room.stInfo.udwSize, 0xABCDu);  // no picture: the caller's Size untouched
            }
        }
        PicRoom room;
        EXPECT_FALSE(KORVAL_FindNextCrossLinePicInfo(h, &room.stInfo));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
        EXPECT_TRUE(KORVAL_FindCloseCrossLinePicList(h));
        EXPECT_FALSE(KORVAL_FindNextCrossLinePicInfo(h, &room.stInfo));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
        EXPECT_EQ(MEM_LiveCount(), udwLive);
    }
}

TEST_F(SearchTest, PictureFindNextWithoutBufferAndOfAnotherFamily)
{
    const std::string kPic = bytes(1000, 8);
    reply(R"({"Num":2,"IntrusionDetectionInfoList":)" + list({picItem(7, kPic), picItem(8, kPic)}) + "}");
    PicQueryCond stCond{1, 2, 0};
    PicQueryResult stResult{};
    const size_t udwLive = MEM_LiveCount();
    LPVOID h = KORVAL_FindInstrusionDetecPicList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    PicRoom bare(false);
    ASSERT_TRUE(KORVAL_FindNextInstrusionDetecPicInfo(h, &bare.stInfo));
    EXPECT_EQ(bare.stInfo.udwID, 7u);
    EXPECT_EQ(bare.stInfo.udwTime, 1700000007u);
    EXPECT_EQ(std::string(bare.stInfo.szName), "pic7");
    EXPECT_EQ(bare.stInfo.udwSize, 0xABCDu);

    reply(R"({"Num":0,"SmartObjectInfoList":[]})");
    LPVOID hObjects = KORVAL_FindObjectSearchList(lpUserID, &stCond, &stResult);
    ASSERT_NE(hObjects, nullptr);
    PicRoom room;
    EXPECT_FALSE(KORVAL_FindNextCrossLinePicInfo(hObjects, &room.stInfo));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    ObjectResultInfo stObject{};
    EXPECT_FALSE(KORVAL_FindNextObjectSearchInfo(hObjects, &stObject));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_FindCloseObjectSearchList(hObjects));
    EXPECT_TRUE(KORVAL_FindCloseInstrusionDetecPicList(h));  // the unread picture goes with the list
    EXPECT_EQ(MEM_LiveCount(), udwLive);

    reply("{}", 60071);
    EXPECT_EQ(KORVAL_FindInstrusionDetecPicList(lpUserID, &stCond, &stResult), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 60071u);
}

// ---- object search results

std::string objectItem(uint32_t udwID, uint32_t udwRiders)
{
    std::string strRiders;
    for (uint32_t i = 0; i < udwRiders; ++i) {
        strRiders += std::string(i == 0 ? "" : ",") + R"({"Gender":)" + std::to_string(i + 1) + "}";
    }
    return R"({"ObjectID":)" + std::to_string(udwID) + R"(,"ObjectPicture":)" + picture("o.jpg", bytes(500, 2)) +
           R"(,"ObjectInfo":{"ObjectType":3,"FaceInfo":{"FaceID":)" + std::to_string(udwID) +
           R"(,"RuleInfo":{"RuleType":1,"PointNum ":2,"PointList":[{"X":1,"Y":2},{"X":3,"Y":4}]}},)"
           R"("NonMotorVehicleInfo":{"ID":5,"PersonOnNoVehicleNum":)" + std::to_string(udwRiders) +
           R"(,"PersonOnNoVehicleInfoList":[)" + strRiders + R"(],"LaneInfo":{"ID":2,"Description":"left"}}}})";
}

std::string objectPage(const std::vector<std::string> &objects)
{
    return R"({"Total":1,"Num":1,"SmartObjectInfoList":[{"RecordID":11,"Type":2,"Time":99,"ChannelID":4,)"
           R"("ChannelName":"Hall","FullPicture":)" + picture("f.jpg", bytes(800, 6)) + R"(,"ObjectList":)" +
           list(objects) + "}]}";
}

// The caller's record with room for n objects, each with a rule, a lane
// and room for riders.
struct ObjectRoom {
    ObjectResultInfo stInfo{};
    std::vector<SearchObjectInfo> objects;
    std::vector<SmartRuleInfo> rules;
    std::vector<SmartLaneInfo> lanes;
    std::vector<std::vector<NonMotorPersonInfo>> riders;
    std::vector<std::string> pictures;
    std::string full = std::string(4096, '\0');
    SmartRulePoint stOwnPoint{};

    ObjectRoom(UINT32 udwNum, UINT32 udwRiders, bool bArray = true)
        : objects(udwNum), rules(udwNum), lanes(udwNum), riders(udwNum, std::vector<NonMotorPersonInfo>(udwRiders)),
          pictures(udwNum, std::string(4096, '\0'))
    {
        stInfo.udwObjectNum = udwNum;
        stInfo.pstObjectInfoList = bArray ? objects.data() : nullptr;
        stInfo.stFullPicture.pData = reinterpret_cast<BYTE *>(&full[0]);
        stInfo.stFullPicture.udwSize = 4096;
        for (UINT32 i = 0; i < udwNum; ++i) {
            SearchObjectInfo &st = objects[i];
            rules[i].pstPointList = &stOwnPoint;
            st.stFaceInfo.pstRuleInfo = &rules[i];
            st.stNonMotorVehicleInfo.pstLaneInfo = &lanes[i];
            st.stNonMotorVehicleInfo.pstPersonOnNoVehicleInfoList = riders[i].data();
            st.stNonMotorVehicleInfo.udwPersonOnNoVehicleNum = udwRiders;
            st.stObjectPicture.pData = reinterpret_cast<BYTE *>(&pictures[i][0]);
            st.stObjectPicture.udwSize = 4096;
        }
    }
};

TEST_F(SearchTest, ObjectFindNextChecksTheCallersRoom)
{
    reply(objectPage({objectItem(1, 2), objectItem(2, 2), objectItem(3, 2), objectItem(4, 2)}));
    PicQueryCond stCond{9, 10, 0};
    PicQueryResult stResult{};
    const size_t udwLive = MEM_LiveCount();
    LPVOID h = KORVAL_FindObjectSearchList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/Smart/ObjectSearch?SearchID=9&Limit=10&Offset=0");
    struct Case {
        const char *name;
        UINT32 objects;
        UINT32 riders;
        bool array;
        UINT32 error;
        UINT32 objectNum;  // the caller's after the call
        UINT32 riderNum;   // of the caller's first object after the call
    };
    const Case kCases[] = {
        {"too few objects", 2, 2, true, 130, 4, 2},
        {"no object array", 4, 2, false, 101, 4, 2},
        {"too few riders", 4, 1, true, 130, 4, 2},
        {"room for all", 4, 2, true, 0, 4, 2},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        ObjectRoom room(c.objects, c.riders, c.array);
        const BOOL bOk = KORVAL_FindNextObjectSearchInfo(h, &room.stInfo);
        EXPECT_EQ(bOk, c.error == 0);
        if (c.error != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.error);
            EXPECT_EQ(room.stInfo.udwRecordID, 0u);  // nothing but the counts needed
        }
        EXPECT_EQ(room.stInfo.udwObjectNum, c.objectNum);
        if (c.array) {
            EXPECT_EQ(room.objects[0].stNonMotorVehicleInfo.udwPersonOnNoVehicleNum, c.riderNum);
        }
        if (bOk) {
            EXPECT_EQ(room.stInfo.udwRecordID, 11u);
            EXPECT_EQ(std::string(room.stInfo.szChannelName), "Hall");
            EXPECT_EQ(room.stInfo.stFullPicture.udwSize, 800u);
            EXPECT_EQ(room.full.substr(0, 800), bytes(800, 6));
            for (UINT32 i = 0; i < 4; ++i) {
                const SearchObjectInfo &st = room.objects[i];
                EXPECT_EQ(st.udwObjectID, i + 1);
                EXPECT_EQ(st.udwObjectType, 3u);
                EXPECT_EQ(st.stFaceInfo.udwFaceID, i + 1);
                EXPECT_EQ(st.stFaceInfo.pstRuleInfo, &room.rules[i]);
                EXPECT_EQ(room.rules[i].udwRuleType, 1u);
                EXPECT_EQ(room.rules[i].pstPointList, &room.stOwnPoint);  // never the library's points
                EXPECT_EQ(std::string(room.lanes[i].szDescription), "left");
                EXPECT_EQ(room.riders[i][1].udwGender, 2u);
                EXPECT_EQ(st.stObjectPicture.udwSize, 500u);
                EXPECT_EQ(room.pictures[i].substr(0, 500), bytes(500, 2));
            }
        }
    }
    ObjectRoom room(4, 2);
    EXPECT_FALSE(KORVAL_FindNextObjectSearchInfo(h, &room.stInfo));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_FindCloseObjectSearchList(h));
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

TEST_F(SearchTest, ObjectListsAreTakenAsTheyComeAndBounded)
{
    struct Case {
        const char *name;
        UINT32 sent;
        UINT32 queued;
    };
    const Case kCases[] = {{"no objects", 0, 0}, {"seven whatever Num says", 7, 7}, {"bounded", 300, 128}};
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> objects(c.sent, R"({"ObjectID":1})");
        reply(objectPage(objects));
        PicQueryCond stCond{1, 1, 0};
        PicQueryResult stResult{};
        const size_t udwLive = MEM_LiveCount();
        LPVOID h = KORVAL_FindObjectSearchList(lpUserID, &stCond, &stResult);
        ASSERT_NE(h, nullptr);
        // With no objects queued, neither the caller's count nor its array matters.
        ObjectRoom small(c.queued == 0 ? 0 : 1, 0, c.queued != 0);
        small.stInfo.udwObjectNum = c.queued == 0 ? 5 : 1;
        EXPECT_EQ(KORVAL_FindNextObjectSearchInfo(h, &small.stInfo), c.queued == 0);
        EXPECT_EQ(small.stInfo.udwObjectNum, c.queued);
        if (c.queued != 0) {
            ObjectRoom room(c.queued, 0);
            EXPECT_TRUE(KORVAL_FindNextObjectSearchInfo(h, &room.stInfo));
            EXPECT_EQ(room.stInfo.udwObjectNum, c.queued);
        }
        EXPECT_TRUE(KORVAL_FindCloseObjectSearchList(h));
        EXPECT_EQ(MEM_LiveCount(), udwLive);
    }
}

// ---- structured data of one object

std::string structReply(UINT32 udwFaces, UINT32 udwPersons, UINT32 udwVehicles, UINT32 udwImages, UINT32 udwRiders)
{
    auto items = [](UINT32 n, const std::string &item) {
        std::vector<std::string> v(n, item);
        return list(v);
    };
    std::string strRiders = items(udwRiders, R"({"Gender":1})");
    return R"({"StructureDataInfo":{"ObjInfo":{"FaceNum":)" + std::to_string(udwFaces) + R"(,"FaceInfoList":)" +
           items(udwFaces, R"({"FaceID":3,"RuleInfo":{"RuleType":2}})") + R"(,"PersonNum":)" +
           std::to_string(udwPersons) + R"(,"PersonInfoList":)" + items(udwPersons, R"({"PersonID":4})") +
           R"(,"NonMotorVehicleNum":1,"NonMotorVehicleInfoList":[{"ID":6,"PersonOnNoVehicleNum":)" +
           std::to_string(udwRiders) + R"(,"PersonOnNoVehicleInfoList":)" + strRiders + R"(}],"VehicleNum":)" +
           std::to_string(udwVehicles) + R"(,"VehicleInfoList":)" +
           items(udwVehicles, R"({"ID":5,"LaneInfo":{"ID":1,"Description":"bus"}})") + R"(},"ImageNum":)" +
           std::to_string(udwImages) + R"(,"ImageInfoList":)" +
           items(udwImages, R"({"Index":1,"Size":8,"Data":"aGVsbG8="})") + "}}";
}

struct StructRoom {
    StructDataInfo stInfo{};
    std::vector<SingleFaceInfo> faces = std::vector<SingleFaceInfo>(4);
    std::vector<SinglePersonInfo> persons = std::vector<SinglePersonInfo>(4);
    std::vector<SingleNonMotorVehInfo> nonMotors = std::vector<SingleNonMotorVehInfo>(4);
    std::vector<SingleVehInfo> vehicles = std::vector<SingleVehInfo>(4);
    std::vector<AlarmImageInfo> images = std::vector<AlarmImageInfo>(4);
    std::vector<NonMotorPersonInfo> riders = std::vector<NonMotorPersonInfo>(4);
    SmartRuleInfo stRule{};
    SmartLaneInfo stLane{};
    std::string image = std::string(64, '\0');

    StructRoom(std::vector<UINT32> room, UINT32 udwRiderRoom)
    {
        stInfo.udwFaceNum = room[0];
        stInfo.udwPersonNum = room[1];
        stInfo.udwNonMotorVehicleNum = room[2];
        stInfo.udwVehicleNum = room[3];
        stInfo.udwImageNum = room[4];
        stInfo.pstFaceInfoList = room[0] != 0 ? faces.data() : nullptr;
        stInfo.pstPersonInfoList = room[1] != 0 ? persons.data() : nullptr;
        stInfo.pstNonMotorVehicleInfoList = room[2] != 0 ? nonMotors.data() : nullptr;
        stInfo.pstVehicleInfoList = room[3] != 0 ? vehicles.data() : nullptr;
        stInfo.pstImageInfoList = room[4] != 0 ? images.data() : nullptr;
        faces[0].pstRuleInfo = &stRule;
        vehicles[0].pstLaneInfo = &stLane;
        nonMotors[0].pstPersonOnNoVehicleInfoList = riders.data();
        nonMotors[0].udwPersonOnNoVehicleNum = udwRiderRoom;
        images[0].pData = reinterpret_cast<BYTE *>(&image[0]);
        images[0].udwSize = 64;
    }
    std::vector<UINT32> counts() const
    {
        return {stInfo.udwFaceNum, stInfo.udwPersonNum, stInfo.udwNonMotorVehicleNum, stInfo.udwVehicleNum,
                stInfo.udwImageNum};
    }
};

TEST_F(SearchTest, StructDataFindNextWritesAllFiveNeededCounts)
{
    reply(structReply(2, 0, 1, 3, 2));
    const size_t udwLive = MEM_LiveCount();
    LPVOID h = KORVAL_FindStructDataList(lpUserID, 4294967295u, 7);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Smart/MixDetection/Structure?ObjectType=-1&ObjectID=7");
    struct Case {
        const char *name;
        std::vector<UINT32> room;
        UINT32 riderRoom;
        bool nullPersons;  // a person count without its array
        UINT32 error;
        std::vector<UINT32> after;
    };
    const Case kCases[] = {
        {"arrays too small", {2, 0, 0, 0, 2}, 2, false, 130, {2, 0, 1, 1, 3}},
        {"a count without its array, nothing of it queued", {2, 1, 1, 1, 3}, 2, true, 105, {2, 1, 1, 1, 3}},
        {"riders too many", {2, 0, 1, 1, 3}, 1, false, 130, {2, 0, 1, 1, 3}},
        {"room for all", {2, 0, 1, 1, 3}, 2, false, 0, {2, 0, 1, 1, 3}},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        StructRoom room(c.room, c.riderRoom);
        if (c.nullPersons) {
            room.stInfo.pstPersonInfoList = nullptr;
        }
        EXPECT_EQ(KORVAL_FindNextStructDataInfo(h, &room.stInfo), c.error == 0);
        EXPECT_EQ(room.counts(), c.after);
        if (c.error != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.error);
            EXPECT_EQ(room.faces[1].udwFaceID, 0u);  // the record stays for the next call
            EXPECT_EQ(room.nonMotors[0].udwPersonOnNoVehicleNum, 2u);  // riders needed, or the room given
            continue;
        }
        EXPECT_EQ(room.faces[1].udwFaceID, 3u);
        EXPECT_EQ(room.stRule.udwRuleType, 2u);
        EXPECT_EQ(room.faces[0].pstRuleInfo, &room.stRule);
        EXPECT_EQ(std::string(room.stLane.szDescription), "bus");
        EXPECT_EQ(room.nonMotors[0].udwPersonOnNoVehicleNum, 2u);
        EXPECT_EQ(room.riders[1].udwGender, 1u);
        EXPECT_EQ(room.images[0].udwSize, 5u);
        EXPECT_EQ(room.image.substr(0, 5), "hello");
        EXPECT_EQ(room.images[1].udwSize, 0u);  // no buffer: fields, no bytes
        EXPECT_EQ(room.images[1].udwIndex, 1u);
    }
    StructRoom room({0, 0, 0, 0, 0}, 0);
    EXPECT_FALSE(KORVAL_FindNextStructDataInfo(h, &room.stInfo));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseStructDataList(h));
    EXPECT_EQ(MEM_LiveCount(), udwLive);

    // An object without arrays, and a reply without structured data.
    reply(R"({"StructureDataInfo":{}})");
    h = KORVAL_FindStructDataList(lpUserID, 1, 1);
    ASSERT_NE(h, nullptr);
    StructRoom some({1, 1, 1, 1, 1}, 0);
    EXPECT_TRUE(KORVAL_FindNextStructDataInfo(h, &some.stInfo));
    EXPECT_EQ(some.counts(), std::vector<UINT32>(5, 0));
    EXPECT_TRUE(KORVAL_FindCloseStructDataList(h));
    reply("{}");
    h = KORVAL_FindStructDataList(lpUserID, 1, 1);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(KORVAL_FindNextStructDataInfo(h, &some.stInfo));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    ObjectResultInfo stObject{};
    EXPECT_FALSE(KORVAL_FindNextObjectSearchInfo(h, &stObject));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    PicRoom pic;
    EXPECT_FALSE(KORVAL_FindNextCrossLinePicInfo(h, &pic.stInfo));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(KORVAL_FindCloseStructDataList(h));
    reply(R"({"Num":0,"CrossLineDetectionInfoList":[]})");
    PicQueryCond stCond{1, 1, 0};
    PicQueryResult stResult{};
    h = KORVAL_FindCrossLinePicList(lpUserID, &stCond, &stResult);
    EXPECT_FALSE(KORVAL_FindNextStructDataInfo(h, &some.stInfo));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NULL_OBJECT);  // a list of another family
    EXPECT_TRUE(KORVAL_FindCloseCrossLinePicList(h));
    reply("{}", 60002);
    EXPECT_EQ(KORVAL_FindStructDataList(lpUserID, 1, 1), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 60002u);
}

// ---- a search the simulated device runs

TEST_F(SearchTest, CrossLineSearchRunsOnTheSimulatedDevice)
{
    server.clearRoutes();
    device->keepSearches();
    std::vector<std::string> pics;
    for (uint32_t i = 1; i <= 5; ++i) {
        pics.push_back(bytes(2000 + i * 100, static_cast<unsigned char>(i)));
        device->addSearchResult(devsim::SearchKind::CrossLine, picItem(i, pics.back()));
    }
    UINT32 audwIDs[] = {1};
    PicSearchStartInfo stStart{1, audwIDs, 0, 100};
    UINT32 udwSearchID = 0;
    ASSERT_TRUE(KORVAL_StartGetCrossLinePic(lpUserID, &stStart, &udwSearchID));
    ASSERT_NE(udwSearchID, 0u);
    UINT32 udwPercent = 0;
    ASSERT_TRUE(KORVAL_GetCrossLinePicProg(lpUserID, udwSearchID, &udwPercent));
    EXPECT_EQ(udwPercent, 50u);
    ASSERT_TRUE(KORVAL_GetCrossLinePicProg(lpUserID, udwSearchID, &udwPercent));
    EXPECT_EQ(udwPercent, 100u);

    const size_t udwLive = MEM_LiveCount();
    std::vector<UINT32> ids;
    for (UINT32 udwOffset = 0; udwOffset < 5; udwOffset += 2) {
        PicQueryCond stCond{udwSearchID, 2, udwOffset};
        PicQueryResult stResult{};
        LPVOID h = KORVAL_FindCrossLinePicList(lpUserID, &stCond, &stResult);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(stResult.udwTotal, 5u);
        PicRoom room;
        while (KORVAL_FindNextCrossLinePicInfo(h, &room.stInfo)) {
            ids.push_back(room.stInfo.udwID);
            EXPECT_EQ(room.buffer.substr(0, room.stInfo.udwSize), pics[room.stInfo.udwID - 1]);
        }
        EXPECT_TRUE(KORVAL_FindCloseCrossLinePicList(h));
    }
    EXPECT_EQ(ids, (std::vector<UINT32>{1, 2, 3, 4, 5}));
    EXPECT_EQ(MEM_LiveCount(), udwLive);

    EXPECT_TRUE(KORVAL_StopGetCrossLinePic(lpUserID, udwSearchID));
    EXPECT_FALSE(KORVAL_StopGetCrossLinePic(lpUserID, udwSearchID));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(devsim::OvraSearches::kNoSuchSearch));
    // An intrusion search knows nothing of the cross-line one.
    EXPECT_FALSE(KORVAL_GetInstrusionDetecPicProg(lpUserID, udwSearchID, &udwPercent));
}

}  // namespace
