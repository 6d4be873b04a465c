// Pass records through their exports: the bodies each find sends, the
// replies read into records (both forms), what FindNext hands to the
// caller's pictures, person and riders, who owns the queued blocks, the
// pictures fetched by record ID, and walks through the simulated device.
#include <cjson/cJSON.h>

#include <string>
#include <vector>

#include "base/velkit_func.h"
#include "common/bp/mem_management.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/ovra/request/ovra_manager.h"
#include "smart/smart_fixture.h"

using namespace smart_test;
using namespace smart_test::pictures;

namespace {

const std::string kMemberPic = bytes(300, 3);
const std::string kSmallPic = bytes(200, 5);
const std::string kBigPic = bytes(400, 9);

std::string faceRecord(uint32_t udwID, const std::string &strExtra = "")
{
    return R"({"RecordID":)" + std::to_string(udwID) +
           R"(,"ChannelID":2,"Type":1,"PassingTime":1700000000,"ChannelName":"Gate","CompareInfo":{"Similarity":87,)"
           R"("MemberInfo":{"MemberID":9,"Name":"Ann","Image":)" + picture("m.jpg", kMemberPic) +
           R"(},"SnapshotImage":{"Area":{"left":1,"top":2,"right":3,"bottom":4},"BigImage":)" +
           picture("b.jpg", kBigPic) + R"(,"SmallImage":)" + picture("s.jpg", kSmallPic) + "}}" + strExtra + "}";
}

const std::string kFull = R"(,"PersonInfo":{"PersonID":77,"PersonName":"Ann Lee"},"FaceAttr":{"Gender":1,"Smile":2,)"
                          R"("HatColor":5},"PersonAttr":{"CoatColor":3,"Temperature":36.5})";

// The caller's face record with buffers of the given capacity.
struct FaceRoom {
    FaceAlarmLogInfo stInfo{};
    PersonInfo stPerson{};
    FaceAttr stFace{};
    PersonAttr stBody{};
    std::string member, big, small;

    explicit FaceRoom(UINT32 udwRoom = 4096) : member(udwRoom, '\0'), big(udwRoom, '\0'), small(udwRoom, '\0')
    {
        set(stInfo.stCompareInfo.stMemberInfo.stMemberImage, member, udwRoom);
        set(stInfo.stCompareInfo.stSnapshotImage.stBigImage, big, udwRoom);
        set(stInfo.stCompareInfo.stSnapshotImage.stSmallImage, small, udwRoom);
        stInfo.pstPersonInfo = &stPerson;
        stInfo.pstFaceAttr = &stFace;
        stInfo.pstPersonAttr = &stBody;
    }
    static void set(OvraFileInfo &stFile, std::string &strBuf, UINT32 udwRoom)
    {
        stFile.udwSize = udwRoom;
        stFile.pData = udwRoom != 0 ? reinterpret_cast<BYTE *>(&strBuf[0]) : nullptr;
    }
    static std::string got(const OvraFileInfo &stFile, const std::string &strBuf)
    {
        return strBuf.substr(0, stFile.udwSize);
    }
};

SmartQueryCond offsetCond(int32_t dwLimit = 10, int32_t dwOffset = 0)
{
    SmartQueryCond stCond{};
    stCond.dwLimit = dwLimit;
    stCond.dwOffset = dwOffset;
    return stCond;
}

SmartCursorCond cursorCond(UINT32 udwSince = 0, UINT32 udwLimit = 10, UINT32 udwDirection = 0)
{
    SmartCursorCond stCond{};
    stCond.udwSinceID = udwSince;
    stCond.udwLimit = udwLimit;
    stCond.udwDirection = udwDirection;
    return stCond;
}

template <typename Rec, typename Next>
std::vector<Rec> drain(LPVOID h, Next next, Rec stTemplate = Rec{})
{
    std::vector<Rec> out;
    Rec st = stTemplate;
    while (next(h, &st)) {
        out.push_back(st);
        st = stTemplate;
    }
    return out;
}

class PassRecordTest : public SmartTest {
protected:
    UINT32 lastError() { return KORVAL_GetLastError(); }
};

// ---- request bodies

TEST_F(PassRecordTest, EachFindSendsItsBody)
{
    std::string strTypes;
    std::string strSubTypes;
    ASSERT_EQ(ns_Velkit::COvraManager::getAlarmDescribes("1,2", strTypes), 0u);
    ASSERT_EQ(ns_Velkit::COvraManager::getAlarmSubDescribes("1", strSubTypes), 0u);
    ASSERT_FALSE(strTypes.empty());

    SmartQueryCond stOffset = offsetCond(20, 40);
    stOffset.dwNum = 3;
    stOffset.astQueryCondList[0] = QueryCondInfo{8, 0, "1,2"};
    stOffset.astQueryCondList[1] = QueryCondInfo{16, -1, "1"};
    stOffset.astQueryCondList[2] = QueryCondInfo{3, 2, "Gate"};
    const std::string strConds = R"("QueryInfos":[{"QryType":8,"QryCondition":0,"QryData":")" + strTypes +
                                 R"("},{"QryType":16,"QryCondition":-1,"QryData":")" + strSubTypes +
                                 R"("},{"QryType":3,"QryCondition":2,"QryData":"Gate"}]})";
    SmartCursorCond stCursor = cursorCond(4294967295u, 5, 1);
    stCursor.udwNum = 3;
    std::copy(stOffset.astQueryCondList, stOffset.astQueryCondList + 3, stCursor.astQueryCondList);
    ListQueryResult stResult{};

    reply(R"({"Num":0})");
    EXPECT_NE(KORVAL_FindFaceRecordDetailList_V30(lpUserID, &stCursor), nullptr);
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/Smart/Face/PassRecordEx {"Limit":5,"SinceID":4294967295,"Num":3,"Direction":1,)" +
                          strConds);
    EXPECT_NE(KORVAL_FindVehicleRecordInfoList_V30(lpUserID, &stCursor), nullptr);
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/Smart/Vehicle/PassRecordEx {"Limit":5,"SinceID":4294967295,"Num":3,)"
                      R"("Direction":1,)" + strConds);
    reply(R"({"Total":0})");
    EXPECT_EQ(KORVAL_FindFaceRecordDetailList(lpUserID, &stOffset, &stResult), nullptr);
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/Smart/Face/PassRecord {"Limit":20,"Offset":40,"Num":3,)" + strConds);
    EXPECT_EQ(KORVAL_FindVehicleRecordInfoList(lpUserID, &stOffset, &stResult), nullptr);
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/Smart/Vehicle/PassRecord {"Limit":20,"Offset":40,"Num":3,)" + strConds);

    // No conversion for structured records; Num becomes the conditions sent.
    SmartQueryCond stMany = offsetCond(5, 0);
    stMany.dwNum = 60;
    for (int i = 0; i < KORVAL_MAX_SMART_QUERY_COND_NUM; ++i) {
        stMany.astQueryCondList[i] = QueryCondInfo{8, 0, ""};
    }
    std::string strEmpty;
    for (int i = 0; i < KORVAL_MAX_SMART_QUERY_COND_NUM; ++i) {
        strEmpty += std::string(i ? "," : "") + R"({"QryType":8,"QryCondition":0,"QryData":""})";
    }
    reply(R"({"Num":0})");
    EXPECT_EQ(KORVAL_FindNonVehRecordList(lpUserID, &stMany, &stResult), nullptr);
    EXPECT_EQ(stMany.dwNum, 48);
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/Smart/NonMotorVehicle/PassRecord {"Limit":5,"Offset":0,"Num":48,)"
                      R"("QueryInfos":[)" + strEmpty + "]}");
    stMany.dwNum = -1;
    EXPECT_EQ(KORVAL_FindPersonRecordList(lpUserID, &stMany, &stResult), nullptr);
    EXPECT_EQ(stMany.dwNum, -1);
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/Smart/Person/PassRecord {"Limit":5,"Offset":0,"Num":-1,"QueryInfos":[]})");
}

TEST_F(PassRecordTest, AnEmptyAlarmTypeListSendsNothing)
{
    reply(R"({"Num":0})");
    for (int32_t dwType : {8, 16}) {
        SmartQueryCond stOffset = offsetCond();
        stOffset.dwNum = 1;
        stOffset.astQueryCondList[0].dwQryType = dwType;
        SmartCursorCond stCursor = cursorCond();
        stCursor.udwNum = 1;
        stCursor.astQueryCondList[0].dwQryType = dwType;
        ListQueryResult stResult{};
        EXPECT_EQ(KORVAL_FindFaceRecordDetailList(lpUserID, &stOffset, &stResult), nullptr);
        EXPECT_EQ(lastError(), KORVAL_E_NULL_OBJECT);
        EXPECT_EQ(KORVAL_FindFaceRecordDetailList_V30(lpUserID, &stCursor), nullptr);
        EXPECT_EQ(lastError(), KORVAL_E_NULL_OBJECT);
        EXPECT_EQ(KORVAL_FindVehicleRecordInfoList(lpUserID, &stOffset, &stResult), nullptr);
        EXPECT_EQ(lastError(), KORVAL_E_NULL_OBJECT);
        EXPECT_EQ(KORVAL_FindVehicleRecordInfoList_V30(lpUserID, &stCursor), nullptr);
        EXPECT_EQ(lastError(), KORVAL_E_NULL_OBJECT);
        EXPECT_EQ(sent(), "");
    }
}

// ---- face records

struct FacePageCase {
    const char *name;
    bool bCursor;
    std::string data;
    UINT32 udwError;  // 0: a handle
    size_t udwRecords;
    ListQueryResult stResult;  // offset form: what the caller's result reads
};

void PrintTo(const FacePageCase &c, std::ostream *os)
{
    *os << c.name;
}

const std::string kFive = faceRecord(1) + "," + faceRecord(2) + "," + faceRecord(3) + "," + faceRecord(4) + "," +
                          faceRecord(5);

const FacePageCase kFacePages[] = {
    {"OffsetTakesTheWholeArray", false, R"({"Total":9,"Num":3,"Offset":4,"FacePassRecordInfoList":[)" + kFive + "]}",
     0, 5, {9, 4, 3}},
    {"CursorTakesNum", true, R"({"Num":3,"FacePassRecordInfoList":[)" + kFive + "]}", 0, 3, {}},
    {"CursorNumAsText", true, R"({"Num":"2","FacePassRecordInfoList":[)" + kFive + "]}", 0, 2, {}},
    {"CursorNumAboveTheArray", true, R"({"Num":40,"FacePassRecordInfoList":[)" + faceRecord(1) + "]}", 0, 1, {}},
    {"CursorNumZero", true, R"({"Num":0,"FacePassRecordInfoList":[)" + kFive + "]}", 0, 0, {}},
    {"CursorNegativeNum", true, R"({"Num":-3,"FacePassRecordInfoList":[)" + kFive + "]}", 0, 0, {}},
    {"CursorWithoutArray", true, R"({"Num":3})", 0, 0, {}},
    {"TotalZero", false, R"({"Total":0,"Num":3,"FacePassRecordInfoList":[)" + kFive + "]}", 205, 0, {0, 111, 111}},  // only Total is written
    {"NumZero", false, R"({"Total":4,"Num":0,"FacePassRecordInfoList":[)" + kFive + "]}", 205, 0, {4, 0, 0}},
    {"NoArray", false, R"({"Total":4,"Num":2,"Offset":1})", 204, 0, {4, 1, 2}},
    {"EmptyArray", false, R"({"Total":4,"Num":2,"Offset":1,"FacePassRecordInfoList":[]})", 205, 0, {4, 1, 2}},
    {"ItemWithoutCompareInfo", false,
     R"({"Total":4,"Num":2,"FacePassRecordInfoList":[)" + faceRecord(1) + R"(,{"RecordID":2}]})", 204, 0, {4, 0, 2}},
    {"ItemNotAnObject", true, R"({"Num":2,"FacePassRecordInfoList":[)" + faceRecord(1) + ",7]}", 204, 0, {}},
    {"MemberWithoutImage", true,
     R"({"Num":1,"FacePassRecordInfoList":[{"CompareInfo":{"MemberInfo":{"Name":"x"},"SnapshotImage":{"Area":{}}}}]})",
     210, 0, {}},
    {"WithoutSnapshot", false, R"({"Total":1,"Num":1,"FacePassRecordInfoList":[{"CompareInfo":{}}]})", 204, 0,
     {1, 0, 1}},
};

class FacePage : public PassRecordTest, public ::testing::WithParamInterface<FacePageCase> {};

TEST_P(FacePage, RecordsQueuedOrTheFailure)
{
    const FacePageCase &c = GetParam();
    reply(c.data);
    const size_t udwBefore = MEM_LiveCount();
    ListQueryResult stResult{111, 111, 111};
    SmartQueryCond stOffset = offsetCond();
    SmartCursorCond stCursor = cursorCond();
    LPVOID h = c.bCursor ? KORVAL_FindFaceRecordDetailList_V30(lpUserID, &stCursor)
                         : KORVAL_FindFaceRecordDetailList(lpUserID, &stOffset, &stResult);
    if (!c.bCursor) {
        EXPECT_EQ(stResult.udwTotal, c.stResult.udwTotal);
        EXPECT_EQ(stResult.udwNum, c.stResult.udwNum);
        if (c.stResult.udwNum != 0) {
            EXPECT_EQ(stResult.udwOffset, c.stResult.udwOffset);
        }
    }
    if (c.udwError != 0) {
        EXPECT_EQ(h, nullptr);
        EXPECT_EQ(lastError(), c.udwError);
        EXPECT_EQ(MEM_LiveCount(), udwBefore);  // the failed record and those before it are gone
        return;
    }
    ASSERT_NE(h, nullptr);
    FaceRoom room;
    size_t udwGot = 0;
    while (KORVAL_FindNextFaceRecordDetail(h, &room.stInfo)) {
        ++udwGot;
        EXPECT_EQ(room.stInfo.udwRecordID, udwGot);
    }
    EXPECT_EQ(lastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_EQ(udwGot, c.udwRecords);
    EXPECT_TRUE(KORVAL_FindCloseFaceRecordDetail(h));
    EXPECT_EQ(MEM_LiveCount(), udwBefore);
}

INSTANTIATE_TEST_SUITE_P(Replies, FacePage, ::testing::ValuesIn(kFacePages),
                         [](const ::testing::TestParamInfo<FacePageCase> &i) { return std::string(i.param.name); });

TEST_F(PassRecordTest, FaceRecordReachesTheCallersRecord)
{
    reply(R"({"Total":1,"Num":1,"FacePassRecordInfoList":[)" + faceRecord(31, kFull) + "]}");
    SmartQueryCond stCond = offsetCond();
    ListQueryResult stResult{};
    LPVOID h = KORVAL_FindFaceRecordDetailList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    FaceRoom room;
    std::string strPersonPic(64, '\0');
    ASSERT_TRUE(KORVAL_FindNextFaceRecordDetail(h, &room.stInfo));
    const FaceAlarmLogInfo &st = room.stInfo;
    EXPECT_EQ(st.udwRecordID, 31u);
    EXPECT_EQ(st.udwChannelID, 2u);
    EXPECT_EQ(st.udwPassingTime, 1700000000u);
    EXPECT_STREQ(st.szChannelName, "Gate");
    EXPECT_EQ(st.stCompareInfo.udwSimilarity, 87u);
    EXPECT_EQ(st.stCompareInfo.stMemberInfo.udwMemberID, 9u);
    EXPECT_STREQ(st.stCompareInfo.stMemberInfo.szName, "Ann");
    EXPECT_EQ(st.stCompareInfo.stMemberInfo.udwGender, 255u);
    EXPECT_EQ(FaceRoom::got(st.stCompareInfo.stMemberInfo.stMemberImage, room.member), kMemberPic);
    EXPECT_EQ(FaceRoom::got(st.stCompareInfo.stSnapshotImage.stBigImage, room.big), kBigPic);
    EXPECT_EQ(FaceRoom::got(st.stCompareInfo.stSnapshotImage.stSmallImage, room.small), kSmallPic);
    EXPECT_STREQ(st.stCompareInfo.stSnapshotImage.stSmallImage.szURL, "/p/s.jpg");
    EXPECT_EQ(st.stCompareInfo.stSnapshotImage.udwRight, 3u);
    EXPECT_EQ(room.stPerson.udwPersonID, 77u);
    EXPECT_STREQ(room.stPerson.szPersonName, "Ann Lee");
    EXPECT_EQ(room.stFace.udwGender, 1u);
    EXPECT_EQ(room.stFace.udwSmile, 2u);
    EXPECT_EQ(room.stFace.udwHatColor, 5u);
    EXPECT_EQ(room.stBody.udwCoatColor, 3u);
    EXPECT_FLOAT_EQ(room.stBody.fTemperature, 36.5f);
    // The caller's pointers stay its own.
    EXPECT_EQ(st.pstPersonInfo, &room.stPerson);
    EXPECT_EQ(st.stCompareInfo.stMemberInfo.stMemberImage.pData, reinterpret_cast<BYTE *>(&room.member[0]));
    EXPECT_TRUE(KORVAL_FindCloseFaceRecordDetail(h));

    // The cursor form carries no person and no attributes.
    reply(R"({"Num":1,"FacePassRecordInfoList":[)" + faceRecord(32, kFull) + "]}");
    SmartCursorCond stCursor = cursorCond();
    h = KORVAL_FindFaceRecordDetailList_V30(lpUserID, &stCursor);
    ASSERT_NE(h, nullptr);
    FaceRoom bare;
    bare.stInfo.pstPersonInfo = nullptr;
    ASSERT_TRUE(KORVAL_FindNextFaceRecordDetail(h, &bare.stInfo));
    EXPECT_EQ(bare.stFace.udwHatColor, 0u);
    EXPECT_EQ(bare.stBody.udwCoatColor, 0u);
    EXPECT_TRUE(KORVAL_FindCloseFaceRecordDetail(h));
}

// The picture rule of FindNext: the bytes only into a buffer that holds
// them, the size either way, and the record is consumed.
TEST_F(PassRecordTest, FacePicturesGoOnlyWhereTheyFit)
{
    struct Case {
        const char *name;
        UINT32 udwRoom;
        bool bNull;
        bool bCopied;
    };
    const Case kCases[] = {
        {"Exact", static_cast<UINT32>(kMemberPic.size()), false, true},
        {"OneShort", static_cast<UINT32>(kMemberPic.size()) - 1, false, false},
        {"Null", 4096, true, false},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(R"({"Num":2,"FacePassRecordInfoList":[)" + faceRecord(1) + "," + faceRecord(2) + "]}");
        SmartCursorCond stCursor = cursorCond();
        LPVOID h = KORVAL_FindFaceRecordDetailList_V30(lpUserID, &stCursor);
        ASSERT_NE(h, nullptr);
        FaceRoom room(c.udwRoom);
        OvraFileInfo &stMember = room.stInfo.stCompareInfo.stMemberInfo.stMemberImage;
        if (c.bNull) {
            stMember.pData = nullptr;
        }
        ASSERT_TRUE(KORVAL_FindNextFaceRecordDetail(h, &room.stInfo));
        EXPECT_EQ(stMember.udwSize, kMemberPic.size());
        EXPECT_EQ(room.member.substr(0, kMemberPic.size()) == kMemberPic, c.bCopied);
        if (!c.bCopied && !c.bNull) {
            EXPECT_EQ(room.member, std::string(c.udwRoom, '\0'));
        }
        FaceRoom next;
        ASSERT_TRUE(KORVAL_FindNextFaceRecordDetail(h, &next.stInfo));
        EXPECT_EQ(next.stInfo.udwRecordID, 2u);
        EXPECT_TRUE(KORVAL_FindCloseFaceRecordDetail(h));
    }
}

TEST_F(PassRecordTest, AQueuedPersonWaitsForTheCallersPersonRecord)
{
    reply(R"({"Total":1,"Num":1,"FacePassRecordInfoList":[)" + faceRecord(5, kFull) + "]}");
    SmartQueryCond stCond = offsetCond();
    ListQueryResult stResult{};
    LPVOID h = KORVAL_FindFaceRecordDetailList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    FaceRoom room;
    room.stInfo.pstPersonInfo = nullptr;
    EXPECT_FALSE(KORVAL_FindNextFaceRecordDetail(h, &room.stInfo));
    EXPECT_EQ(lastError(), KORVAL_E_NULL_OBJECT);
    room.stInfo.pstPersonInfo = &room.stPerson;
    ASSERT_TRUE(KORVAL_FindNextFaceRecordDetail(h, &room.stInfo));
    EXPECT_EQ(room.stInfo.udwRecordID, 5u);
    EXPECT_EQ(room.stPerson.udwPersonID, 77u);
    EXPECT_TRUE(KORVAL_FindCloseFaceRecordDetail(h));
}

// Pictures of no size or of the picture memory's size and more are not
// kept; the record still arrives.
TEST_F(PassRecordTest, FacePicturesOverThePictureMemoryArriveEmpty)
{
    const long long llLimit = ns_Velkit::COvraManager::getPicMemSize();
    const std::string strRecord =
        R"({"RecordID":1,"CompareInfo":{"MemberInfo":{"Image":)" + picture("m.jpg", kMemberPic, llLimit + 1) +
        R"(},"SnapshotImage":{"Area":{},"SmallImage":)" + picture("s.jpg", kSmallPic, llLimit + 4) + "}}}";
    reply(R"({"Num":1,"FacePassRecordInfoList":[)" + strRecord + "]}");
    SmartCursorCond stCursor = cursorCond();
    LPVOID h = KORVAL_FindFaceRecordDetailList_V30(lpUserID, &stCursor);
    ASSERT_NE(h, nullptr);
    FaceRoom room;
    ASSERT_TRUE(KORVAL_FindNextFaceRecordDetail(h, &room.stInfo));
    EXPECT_EQ(room.stInfo.stCompareInfo.stMemberInfo.stMemberImage.udwSize, 0u);
    EXPECT_EQ(room.stInfo.stCompareInfo.stSnapshotImage.stSmallImage.udwSize, 0u);
    EXPECT_EQ(room.member, std::string(4096, '\0'));
    EXPECT_TRUE(KORVAL_FindCloseFaceRecordDetail(h));
}

TEST_F(PassRecordTest, RecordsNeverFetchedAreFreedWithTheirList)
{
    reply(R"({"Total":5,"Num":5,"FacePassRecordInfoList":[)" + faceRecord(1, kFull) + "," + faceRecord(2, kFull) +
          "," + faceRecord(3, kFull) + "]}");
    const size_t udwBefore = MEM_LiveCount();
    SmartQueryCond stCond = offsetCond();
    ListQueryResult stResult{};
    LPVOID h = KORVAL_FindFaceRecordDetailList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_GE(MEM_LiveCount(), udwBefore + 3 * 6);  // three pictures, a person and two attribute blocks each
    FaceRoom room;
    ASSERT_TRUE(KORVAL_FindNextFaceRecordDetail(h, &room.stInfo));
    EXPECT_TRUE(KORVAL_FindCloseFaceRecordDetail(h));
    EXPECT_EQ(MEM_LiveCount(), udwBefore);
    EXPECT_FALSE(KORVAL_FindNextFaceRecordDetail(h, &room.stInfo));
    EXPECT_EQ(lastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

// ---- pictures by record ID

TEST_F(PassRecordTest, RecordPictureIntoTheCallersBuffer)
{
    const std::string strPic = bytes(1000, 11);
    const long long llLimit = ns_Velkit::COvraManager::getPicMemSize();
    struct Case {
        const char *name;
        std::string data;
        UINT32 udwRoom;
        bool bNull;
        UINT32 udwError;  // 0: delivered
        UINT32 udwSize;   // udwSize afterwards
    };
    const Case kCases[] = {
        {"Exact", picture("r.jpg", strPic), 1000, false, 0, 1000},
        {"OneShort", picture("r.jpg", strPic), 999, false, KORVAL_E_NEED_MORE_MEMORY, 1000},
        {"NullBuffer", picture("r.jpg", strPic), 1 << 20, true, KORVAL_E_NEED_MORE_MEMORY, 1000},
        {"SizeZero", picture("r.jpg", strPic, 0), 4096, false, 0xFFFFFFFFu, 0},
        {"SizeOfThePictureMemory", picture("r.jpg", strPic, llLimit), 4096, false, 0xFFFFFFFFu,
         static_cast<UINT32>(llLimit)},
        {"NoSize", R"({"Name":"r.jpg","Data":")" + base64(strPic) + R"("})", 4096, false, 0xFFFFFFFFu, 0},
        {"Undecodable", R"({"Name":"r.jpg","Size":8,"Data":"********"})", 4096, false, 210, 0},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        for (bool bFace : {true, false}) {
            reply(c.data);
            std::string strBuf(c.udwRoom, '\0');
            OvraFileInfo stFile{};
            stFile.udwSize = c.udwRoom;
            stFile.pData = c.bNull ? nullptr : reinterpret_cast<BYTE *>(&strBuf[0]);
            markLastError();
            const BOOL bOk = bFace ? KORVAL_GetFaceRecordImageInfo(lpUserID, 12, 2, &stFile)
                                   : KORVAL_GetVehicleRecordImageInfo(lpUserID, 12, &stFile);
            EXPECT_EQ(bOk, c.udwError == 0);
            EXPECT_EQ(lastError(), c.udwError == 0 ? kUntouched : c.udwError);
            EXPECT_EQ(stFile.udwSize, c.udwSize);
            EXPECT_STREQ(stFile.szName, "r.jpg");
            EXPECT_EQ(strBuf.substr(0, strPic.size()) == strPic, c.udwError == 0);
            EXPECT_EQ(sent(), bFace ? "GET /OVRA/V1.0/Smart/Face/Recognition/PassRecord/12/FaceImage?Type=2"
                                    : "GET /OVRA/V1.0/Smart/Vehicle/Recognition/PassRecord/12/VehicleImage");
        }
    }
}

// ---- vehicle records

const std::string kPlatePic = bytes(120, 21);
const std::string kVehiclePic = bytes(900, 23);

std::string vehicleRecord(uint32_t udwID, const char *pszPlateKey, const std::string &strPlatePic = picture("p.jpg", kPlatePic))
{
    return R"({"RecordID":)" + std::to_string(udwID) +
           R"(,"ChannelID":4,"PassingTime":17,"ChannelName":"Lane 1","PlateAttr":{")" + pszPlateKey +
           R"(":"AB123CD45678901234","Color":2,"Type":3},"VehicleAttr":{"Type":5,"Color":6,"SpeedUnit":1,)"
           R"("SpeedValue":"61.5","SpeedType":2,"VehicleBrand":"Brand","ImageDirection":1},)"
           R"("MonitorAlarmInfo":{"MonitorReason":1,"MonitorAlarmType":2,"MemberID":44},"PlateImage":)" +
           strPlatePic + R"(,"VehicleImage":)" + picture("v.jpg", kVehiclePic) +
           R"(,"PanoImage":{"Name":"pano.jpg","Size":5000,"URL":"/pano/1","Data":"AAAA"}})";
}

struct VehicleRoom {
    VehicleRecordInfo stInfo{};
    std::string plate, vehicle;
    BYTE byPano = 0;

    VehicleRoom() : plate(ns_Velkit::COvraManager::getPicMemSize(), '\0'), vehicle(plate.size(), '\0')
    {
        stInfo.stPlateImage.pData = reinterpret_cast<BYTE *>(&plate[0]);
        stInfo.stVehicleImage.pData = reinterpret_cast<BYTE *>(&vehicle[0]);
        stInfo.stPanoImage.pData = &byPano;
    }
};

TEST_F(PassRecordTest, VehicleRecordsByForm)
{
    struct Case {
        const char *name;
        bool bCursor;
        std::string data;
        const char *pszPlate;  // what the record's plate reads
    };
    const Case kCases[] = {
        {"OffsetReadsPlateNo", false,
         R"({"Total":2,"Num":1,"Offset":0,"VehicleRecognitionRecordDetailInfoList":[)" + vehicleRecord(1, "PlateNo") +
             "," + vehicleRecord(2, "Plate") + "]}",
         "AB123CD45678901"},
        {"CursorReadsPlate", true,
         R"({"Num":2,"VehiclePassRecordInfoList":[)" + vehicleRecord(1, "Plate") + "," + vehicleRecord(2, "PlateNo") +
             "]}",
         "AB123CD45678901"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        SmartQueryCond stOffset = offsetCond();
        SmartCursorCond stCursor = cursorCond();
        ListQueryResult stResult{};
        LPVOID h = c.bCursor ? KORVAL_FindVehicleRecordInfoList_V30(lpUserID, &stCursor)
                             : KORVAL_FindVehicleRecordInfoList(lpUserID, &stOffset, &stResult);
        ASSERT_NE(h, nullptr);
        VehicleRoom room;
        ASSERT_TRUE(KORVAL_FindNextVehicleRecordInfo(h, &room.stInfo));
        const VehicleRecordInfo &st = room.stInfo;
        EXPECT_EQ(st.udwRecordID, 1u);
        EXPECT_STREQ(st.szPlate, c.pszPlate);  // cut to its 16 characters
        EXPECT_EQ(st.udwPlateColor, 2u);
        EXPECT_EQ(st.udwVehicleType, 5u);
        EXPECT_FLOAT_EQ(st.fSpeedValue, 61.5f);
        EXPECT_STREQ(st.szVehicleBrand, "Brand");
        EXPECT_EQ(st.udwMemberID, 44u);
        EXPECT_EQ(room.plate.substr(0, st.stPlateImage.udwSize), kPlatePic);
        EXPECT_EQ(room.vehicle.substr(0, st.stVehicleImage.udwSize), kVehiclePic);
        EXPECT_STREQ(st.stVehicleImage.szURL, "/p/v.jpg");
        EXPECT_STREQ(st.stPanoImage.szName, "pano.jpg");
        EXPECT_EQ(st.stPanoImage.udwSize, 5000u);
        EXPECT_EQ(st.stPanoImage.pData, &room.byPano);
        EXPECT_EQ(room.byPano, 0);
        // The other form's plate key is not read.
        VehicleRoom second;
        ASSERT_TRUE(KORVAL_FindNextVehicleRecordInfo(h, &second.stInfo));
        EXPECT_STREQ(second.stInfo.szPlate, "");
        EXPECT_EQ(second.stInfo.udwPlateColor, 2u);
        EXPECT_FALSE(KORVAL_FindNextVehicleRecordInfo(h, &second.stInfo));
        EXPECT_EQ(lastError(), KORVAL_E_FIND_HANDLE);
        EXPECT_TRUE(KORVAL_FindCloseVehicleRecordList(h));
    }
}

TEST_F(PassRecordTest, VehiclePicturesAndOddItems)
{
    const long long llLimit = ns_Velkit::COvraManager::getPicMemSize();
    reply(R"({"Total":3,"Num":3,"VehicleRecognitionRecordDetailInfoList":[)" +
          vehicleRecord(1, "PlateNo", picture("p.jpg", kPlatePic, llLimit)) + "," +
          vehicleRecord(2, "PlateNo", picture("p.jpg", kPlatePic, 0xFFFFFFFFll)) + ",12]}");
    const size_t udwBefore = MEM_LiveCount();
    SmartQueryCond stCond = offsetCond();
    ListQueryResult stResult{};
    LPVOID h = KORVAL_FindVehicleRecordInfoList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    // Null buffers: sizes and names still arrive, the queued pictures go.
    VehicleRecordInfo stBare{};
    ASSERT_TRUE(KORVAL_FindNextVehicleRecordInfo(h, &stBare));
    EXPECT_EQ(stBare.stPlateImage.udwSize, 0u);  // the picture memory's size is not decoded
    EXPECT_EQ(stBare.stVehicleImage.udwSize, kVehiclePic.size());
    EXPECT_STREQ(stBare.stPlateImage.szName, "p.jpg");
    stBare = VehicleRecordInfo{};
    ASSERT_TRUE(KORVAL_FindNextVehicleRecordInfo(h, &stBare));
    EXPECT_EQ(stBare.udwRecordID, 2u);
    EXPECT_EQ(stBare.stPlateImage.udwSize, 0u);
    ASSERT_TRUE(KORVAL_FindNextVehicleRecordInfo(h, &stBare));  // a number among the objects: a record of zeros
    EXPECT_EQ(stBare.udwRecordID, 0u);
    EXPECT_STREQ(stBare.szPlate, "");
    EXPECT_TRUE(KORVAL_FindCloseVehicleRecordList(h));
    EXPECT_LE(MEM_LiveCount(), udwBefore);

    reply(R"({"Total":3,"Num":3})");
    EXPECT_EQ(KORVAL_FindVehicleRecordInfoList(lpUserID, &stCond, &stResult), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_JSON_NODE);
}

// ---- non-motor vehicles and persons

const std::string kNonVehPic = bytes(700, 31);
const std::string kFacePassPic = bytes(250, 33);
const std::string kPersonPassPic = bytes(650, 35);

std::string nonVehRecord(uint32_t udwID, uint32_t udwRiderNum, uint32_t udwRiders)
{
    std::string strRiders;
    for (uint32_t i = 0; i < udwRiders; ++i) {
        strRiders += std::string(i ? "," : "") + R"({"Gender":)" + std::to_string(i + 1) +
                     R"(,"BagFlag":1,"Temperature":37})";
    }
    return R"({"RecordID":)" + std::to_string(udwID) +
           R"(,"PassingTime":9,"ChannelName":"Path","NonMotorVehicleInfo":{"ID":3,"Position":"1,2,3,4",)"
           R"("SmallPicAttachIndex":1,"LargePicAttachIndex":2,"AttributeInfo":{"SpeedType":1,"ImageDirection":2,)"
           R"("NonVehicleType":3},"PersonOnNoVehicleNum":)" + std::to_string(udwRiderNum) +
           R"(,"PersonOnNoVehicleInfoList":[)" + strRiders + R"(]},"NoMotorVehicleImage":)" +
           picture("n.jpg", kNonVehPic) + R"(,"PanoImage":{"Name":"pano.jpg","Size":8000,"URL":"/pano"}})";
}

std::string personRecord(uint32_t udwID, bool bFace)
{
    return R"({"RecordID":)" + std::to_string(udwID) + R"(,"PassingTime":8,"ChannelName":"Hall",)" +
           (bFace ? R"("FaceAttr":{"Gender":1,"MaskFlag":1,"Temperature":36.6,"Smile":3},)" : "") +
           R"("PersonAttr":{"CoatColor":4,"BagFlag":1,"Temperature":36.9},"FaceImage":)" +
           picture("f.jpg", kFacePassPic) + R"(,"PersonImage":)" + picture("b.jpg", kPersonPassPic) + "}";
}

TEST_F(PassRecordTest, StructuredPagesCountWhatTheyHold)
{
    struct Case {
        const char *name;
        bool bPerson;
        std::string data;
        UINT32 udwError;
        size_t udwRecords;
        ListQueryResult stResult;
    };
    const std::string kFourVeh = nonVehRecord(1, 1, 1) + "," + nonVehRecord(2, 1, 1) + "," + nonVehRecord(3, 1, 1) +
                                 "," + nonVehRecord(4, 1, 1);
    const std::string kFourPersons =
        personRecord(1, true) + "," + personRecord(2, true) + "," + personRecord(3, true) + "," + personRecord(4, true);
    const Case kCases[] = {
        {"NumAboveTheArray", false, R"({"Total":20,"Offset":5,"Num":10,"NonMotorVehicleRecordList":[)" + kFourVeh + "]}",
         0, 4, {20, 5, 4}},
        {"NumBelowTheArray", true, R"({"Total":20,"Offset":5,"Num":2,"PersonPassRecordInfoList":[)" + kFourPersons + "]}",
         0, 2, {20, 5, 2}},
        {"NotAnObjectIsARecordOfZeros", true, R"({"Total":2,"Num":2,"PersonPassRecordInfoList":[1,)" +
                                                   personRecord(1, true) + "]}",
         0, 2, {2, 0, 2}},
        {"NumZero", false, R"({"Total":20,"Offset":5,"Num":0,"NonMotorVehicleRecordList":[)" + kFourVeh + "]}", 205, 0,
         {20, 5, 0}},
        {"NoArray", true, R"({"Total":20,"Offset":5,"Num":3})", 0, 0, {20, 5, 3}},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        const size_t udwBefore = MEM_LiveCount();
        SmartQueryCond stCond = offsetCond();
        ListQueryResult stResult{};
        LPVOID h = c.bPerson ? KORVAL_FindPersonRecordList(lpUserID, &stCond, &stResult)
                             : KORVAL_FindNonVehRecordList(lpUserID, &stCond, &stResult);
        EXPECT_EQ(stResult.udwTotal, c.stResult.udwTotal);
        EXPECT_EQ(stResult.udwOffset, c.stResult.udwOffset);
        EXPECT_EQ(stResult.udwNum, c.stResult.udwNum);
        if (c.udwError != 0) {
            EXPECT_EQ(h, nullptr);
            EXPECT_EQ(lastError(), c.udwError);
            continue;
        }
        ASSERT_NE(h, nullptr);
        size_t udwGot = 0;
        if (c.bPerson) {
            udwGot = drain<PersonPassRecordInfo>(h, KORVAL_FindNextPersonRecordInfo).size();
            EXPECT_TRUE(KORVAL_FindClosePersonRecordList(h));
        } else {
            udwGot = drain<NonVehRecordInfo>(h, KORVAL_FindNextNonVehRecordInfo).size();
            EXPECT_TRUE(KORVAL_FindCloseNonVehRecordList(h));
        }
        EXPECT_EQ(lastError(), KORVAL_E_FIND_HANDLE);
        EXPECT_EQ(udwGot, c.udwRecords);
        EXPECT_EQ(MEM_LiveCount(), udwBefore);
    }
}

// Riders and pictures go into the caller's arrays and buffers only as far
// as their capacities on entry reach; the counts say what was written.
TEST_F(PassRecordTest, RidersAndPicturesStayInsideTheCallersRoom)
{
    struct Case {
        const char *name;
        uint32_t udwRiderNum, udwRiderList;  // the reply's count and list
        UINT32 udwRiderRoom;
        bool bRiderNull;
        UINT32 udwPicRoom;
        bool bPicNull;
        UINT32 udwRidersAfter;
        bool bPicCopied;
    };
    const UINT32 kPic = static_cast<UINT32>(kNonVehPic.size());
    const Case kCases[] = {
        {"RoomForAll", 3, 3, 3, false, kPic, false, 3, true},
        {"OneShort", 3, 3, 2, false, kPic - 1, false, 2, false},
        {"Null", 3, 3, 8, true, 4096, true, 0, false},
        {"ListLongerThanCount", 2, 5, 8, false, 4096, false, 2, true},
        {"ListShorterThanCount", 6, 1, 8, false, 4096, false, 1, true},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(R"({"Total":1,"Num":1,"NonMotorVehicleRecordList":[)" +
              nonVehRecord(7, c.udwRiderNum, c.udwRiderList) + "]}");
        SmartQueryCond stCond = offsetCond();
        ListQueryResult stResult{};
        LPVOID h = KORVAL_FindNonVehRecordList(lpUserID, &stCond, &stResult);
        ASSERT_NE(h, nullptr);
        std::vector<PersonAttr> riders(c.udwRiderRoom + 1);
        riders[c.udwRiderRoom].udwGender = 0xABCD;  // just past the caller's room
        std::string strPic(c.udwPicRoom + 1, '\x5A');
        NonVehRecordInfo st{};
        st.udwPersonOnNoVehicleNum = c.udwRiderRoom;
        st.pstPersonOnNoVehicleList = c.bRiderNull ? nullptr : riders.data();
        st.stNoMotorVehicleImage.udwSize = c.udwPicRoom;
        st.stNoMotorVehicleImage.pData = c.bPicNull ? nullptr : reinterpret_cast<BYTE *>(&strPic[0]);
        ASSERT_TRUE(KORVAL_FindNextNonVehRecordInfo(h, &st));
        EXPECT_EQ(st.udwPersonOnNoVehicleNum, c.udwRidersAfter);
        for (UINT32 i = 0; i < c.udwRidersAfter; ++i) {
            EXPECT_EQ(riders[i].udwGender, i + 1);
            EXPECT_EQ(riders[i].udwBagFlag, 1u);
            EXPECT_EQ(riders[i].fTemperature, 0.0f);  // not sent for riders
        }
        EXPECT_EQ(riders[c.udwRiderRoom].udwGender, 0xABCDu);
        EXPECT_EQ(strPic[c.udwPicRoom], '\x5A');
        EXPECT_EQ(st.stNoMotorVehicleImage.udwSize, kPic);
        EXPECT_EQ(strPic.substr(0, kPic) == kNonVehPic, c.bPicCopied);
        EXPECT_EQ(st.udwID, 3u);
        EXPECT_STREQ(st.szPosition, "1,2,3,4");
        EXPECT_EQ(st.udwNonVehicleType, 3u);
        EXPECT_EQ(st.stPanoImage.udwSize, 8000u);
        EXPECT_STREQ(st.stPanoImage.szURL, "/pano");
        EXPECT_TRUE(KORVAL_FindCloseNonVehRecordList(h));
    }
}

TEST_F(PassRecordTest, PersonRecordsWithTheirAttributes)
{
    const long long llLimit = ns_Velkit::COvraManager::getPicMemSize();
    const std::string strOver = R"({"RecordID":3,"FaceImage":)" + picture("f.jpg", kFacePassPic, llLimit) +
                                R"(,"PersonImage":)" + picture("b.jpg", kPersonPassPic, 0) + "}";
    reply(R"({"Total":3,"Num":3,"PersonPassRecordInfoList":[)" + personRecord(1, true) + "," +
          personRecord(2, false) + "," + strOver + "]}");
    SmartQueryCond stCond = offsetCond();
    ListQueryResult stResult{};
    LPVOID h = KORVAL_FindPersonRecordList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    std::string strFace(4096, '\0');
    std::string strBody(600, '\0');  // shorter than the person picture
    const auto room = [&]() {
        PersonPassRecordInfo st{};
        st.stFaceImage.udwSize = static_cast<UINT32>(strFace.size());
        st.stFaceImage.pData = reinterpret_cast<BYTE *>(&strFace[0]);
        st.stPersonImage.udwSize = static_cast<UINT32>(strBody.size());
        st.stPersonImage.pData = reinterpret_cast<BYTE *>(&strBody[0]);
        return st;
    };
    PersonPassRecordInfo st = room();
    ASSERT_TRUE(KORVAL_FindNextPersonRecordInfo(h, &st));
    EXPECT_STREQ(st.szChannelName, "Hall");
    EXPECT_EQ(st.stFaceAttr.udwGender, 1u);
    EXPECT_EQ(st.stFaceAttr.udwMaskFlag, 1u);
    EXPECT_FLOAT_EQ(st.stFaceAttr.fTemperature, 36.6f);
    EXPECT_EQ(st.stFaceAttr.udwSmile, 0u);  // not read for persons
    EXPECT_EQ(st.stPersonAttr.udwCoatColor, 4u);
    EXPECT_FLOAT_EQ(st.stPersonAttr.fTemperature, 36.9f);
    EXPECT_EQ(strFace.substr(0, st.stFaceImage.udwSize), kFacePassPic);
    EXPECT_EQ(st.stPersonImage.udwSize, kPersonPassPic.size());
    EXPECT_EQ(strBody, std::string(600, '\0'));  // did not fit
    st = room();
    ASSERT_TRUE(KORVAL_FindNextPersonRecordInfo(h, &st));
    EXPECT_EQ(st.stFaceAttr.udwGender, 0u);  // no "FaceAttr"
    EXPECT_FLOAT_EQ(st.stPersonAttr.fTemperature, 36.9f);
    st = room();
    ASSERT_TRUE(KORVAL_FindNextPersonRecordInfo(h, &st));
    EXPECT_EQ(st.stFaceImage.udwSize, 0u);  // the picture memory's size is not decoded
    EXPECT_EQ(st.stPersonImage.udwSize, 0u);
    EXPECT_TRUE(KORVAL_FindClosePersonRecordList(h));
}

TEST_F(PassRecordTest, StructuredRecordsNeverFetchedAreFreed)
{
    reply(R"({"Total":2,"Num":2,"NonMotorVehicleRecordList":[)" + nonVehRecord(1, 3, 3) + "," +
          nonVehRecord(2, 3, 3) + "]}");
    const size_t udwBefore = MEM_LiveCount();
    SmartQueryCond stCond = offsetCond();
    ListQueryResult stResult{};
    LPVOID h = KORVAL_FindNonVehRecordList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_GE(MEM_LiveCount(), udwBefore + 4);
    EXPECT_TRUE(KORVAL_FindCloseNonVehRecordList(h));
    EXPECT_EQ(MEM_LiveCount(), udwBefore);

    reply(R"({"Total":2,"Num":2,"PersonPassRecordInfoList":[)" + personRecord(1, true) + "," + personRecord(2, true) +
          "]}");
    h = KORVAL_FindPersonRecordList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    PersonPassRecordInfo st{};
    ASSERT_TRUE(KORVAL_FindNextPersonRecordInfo(h, &st));  // null buffers: the pictures go all the same
    EXPECT_EQ(st.stFaceImage.udwSize, kFacePassPic.size());
    EXPECT_TRUE(KORVAL_FindClosePersonRecordList(h));
    EXPECT_EQ(MEM_LiveCount(), udwBefore);
}

// ---- through the simulated device

TEST_F(PassRecordTest, WalksThroughTheSimulatedDevice)
{
    server.clearRoutes();
    const std::string kSnapshot = R"({"RecordID":%u,"ChannelName":"Gate","CompareInfo":{"Similarity":70,)"
                                  R"("SnapshotImage":{"Area":{"left":1}}}})";
    std::vector<std::string> pictures;
    for (uint32_t i = 1; i <= 5; ++i) {
        pictures.push_back(bytes(10000 + i * 1000, static_cast<unsigned char>(i)));
        std::string strFace = kSnapshot;
        strFace.replace(strFace.find("%u"), 2, std::to_string(i * 10));
        device->addPassRecord(devsim::PassKind::Face, strFace, pictures.back());
        device->addPassRecord(devsim::PassKind::Vehicle, vehicleRecord(i * 10, "PlateNo"), pictures.back());
        device->addPassRecord(devsim::PassKind::NonMotorVehicle, nonVehRecord(i * 10, 1, 1), pictures.back());
        device->addPassRecord(devsim::PassKind::Person, personRecord(i * 10, true), pictures.back());
    }

    // Faces by offset, two pages.
    std::vector<UINT32> ids;
    ListQueryResult stResult{};
    for (int32_t dwOffset = 0; dwOffset < 5; dwOffset += 3) {
        SmartQueryCond stCond = offsetCond(3, dwOffset);
        LPVOID h = KORVAL_FindFaceRecordDetailList(lpUserID, &stCond, &stResult);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(stResult.udwTotal, 5u);
        FaceRoom room(1 << 16);
        while (KORVAL_FindNextFaceRecordDetail(h, &room.stInfo)) {
            ids.push_back(room.stInfo.udwRecordID);
            const OvraFileInfo &stSmall = room.stInfo.stCompareInfo.stSnapshotImage.stSmallImage;
            EXPECT_EQ(FaceRoom::got(stSmall, room.small), pictures[ids.size() - 1]);
            room.stInfo.stCompareInfo.stSnapshotImage.stSmallImage.udwSize = 1 << 16;
        }
        EXPECT_TRUE(KORVAL_FindCloseFaceRecordDetail(h));
    }
    EXPECT_EQ(ids, (std::vector<UINT32>{10, 20, 30, 40, 50}));

    // Faces and vehicles by cursor, backwards from 40.
    SmartCursorCond stCursor = cursorCond(40, 2, 1);
    LPVOID h = KORVAL_FindFaceRecordDetailList_V30(lpUserID, &stCursor);
    ASSERT_NE(h, nullptr);
    FaceRoom room(1 << 16);
    room.stInfo.pstPersonInfo = nullptr;
    ids.clear();
    while (KORVAL_FindNextFaceRecordDetail(h, &room.stInfo)) {
        ids.push_back(room.stInfo.udwRecordID);
    }
    EXPECT_EQ(ids, (std::vector<UINT32>{30, 20}));
    EXPECT_TRUE(KORVAL_FindCloseFaceRecordDetail(h));
    h = KORVAL_FindVehicleRecordInfoList_V30(lpUserID, &stCursor);
    ASSERT_NE(h, nullptr);
    VehicleRoom vehicle;
    ASSERT_TRUE(KORVAL_FindNextVehicleRecordInfo(h, &vehicle.stInfo));
    EXPECT_EQ(vehicle.stInfo.udwRecordID, 30u);
    EXPECT_STREQ(vehicle.stInfo.szPlate, "AB123CD45678901");
    EXPECT_EQ(vehicle.vehicle.substr(0, vehicle.stInfo.stVehicleImage.udwSize), pictures[2]);
    EXPECT_TRUE(KORVAL_FindCloseVehicleRecordList(h));

    // Non-motor vehicles and persons by offset.
    SmartQueryCond stCond = offsetCond(10, 3);
    h = KORVAL_FindNonVehRecordList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(stResult.udwNum, 2u);
    std::string strPic(1 << 16, '\0');
    NonVehRecordInfo stNonVeh{};
    stNonVeh.stNoMotorVehicleImage.udwSize = static_cast<UINT32>(strPic.size());
    stNonVeh.stNoMotorVehicleImage.pData = reinterpret_cast<BYTE *>(&strPic[0]);
    ASSERT_TRUE(KORVAL_FindNextNonVehRecordInfo(h, &stNonVeh));
    EXPECT_EQ(stNonVeh.udwRecordID, 40u);
    EXPECT_EQ(strPic.substr(0, stNonVeh.stNoMotorVehicleImage.udwSize), pictures[3]);
    EXPECT_TRUE(KORVAL_FindCloseNonVehRecordList(h));
    h = KORVAL_FindPersonRecordList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    const std::vector<PersonPassRecordInfo> persons = drain<PersonPassRecordInfo>(h, KORVAL_FindNextPersonRecordInfo);
    ASSERT_EQ(persons.size(), 2u);
    EXPECT_EQ(persons[1].udwRecordID, 50u);
    EXPECT_EQ(persons[1].stPersonImage.udwSize, pictures[4].size());
    EXPECT_TRUE(KORVAL_FindClosePersonRecordList(h));

    // A record's picture by its ID, and one the device does not hold.
    std::string strBuf(1 << 16, '\0');
    OvraFileInfo stFile{};
    stFile.udwSize = static_cast<UINT32>(strBuf.size());
    stFile.pData = reinterpret_cast<BYTE *>(&strBuf[0]);
    ASSERT_TRUE(KORVAL_GetFaceRecordImageInfo(lpUserID, 20, 1, &stFile));
    EXPECT_EQ(strBuf.substr(0, stFile.udwSize), pictures[1]);
    stFile.udwSize = static_cast<UINT32>(strBuf.size());
    ASSERT_TRUE(KORVAL_GetVehicleRecordImageInfo(lpUserID, 50, &stFile));
    EXPECT_EQ(strBuf.substr(0, stFile.udwSize), pictures[4]);
    EXPECT_FALSE(KORVAL_GetVehicleRecordImageInfo(lpUserID, 51, &stFile));
    EXPECT_EQ(lastError(), static_cast<UINT32>(devsim::OvraPassRecords::kNoSuchRecord));
}

TEST_F(PassRecordTest, ArgumentsAndHandles)
{
    SmartQueryCond stCond = offsetCond();
    SmartCursorCond stCursor = cursorCond();
    ListQueryResult stResult{};
    OvraFileInfo stFile{};
    EXPECT_EQ(KORVAL_FindFaceRecordDetailList(lpUserID, nullptr, &stResult), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_FindVehicleRecordInfoList(lpUserID, &stCond, nullptr), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_FindNonVehRecordList(nullptr, &stCond, &stResult), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_GetFaceRecordImageInfo(lpUserID, 1, 1, nullptr));
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    int iOther = 0;
    EXPECT_EQ(KORVAL_FindPersonRecordList(&iOther, &stCond, &stResult), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_FALSE(KORVAL_GetVehicleRecordImageInfo(&iOther, 1, &stFile));
    EXPECT_EQ(lastError(), KORVAL_E_DEVICE_NOT_FOUND);

    // A handle of another family is not drained as this one.
    reply(R"({"Num":1,"VehiclePassRecordInfoList":[{"RecordID":4}]})");
    LPVOID h = KORVAL_FindVehicleRecordInfoList_V30(lpUserID, &stCursor);
    ASSERT_NE(h, nullptr);
    FaceAlarmLogInfo stFace{};
    EXPECT_FALSE(KORVAL_FindNextFaceRecordDetail(h, &stFace));
    EXPECT_EQ(lastError(), KORVAL_E_FIND_HANDLE);
    VehicleRecordInfo stVehicle{};
    EXPECT_FALSE(KORVAL_FindNextVehicleRecordInfo(h, nullptr));
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    markLastError();
    ASSERT_TRUE(KORVAL_FindNextVehicleRecordInfo(h, &stVehicle));
    EXPECT_EQ(lastError(), kUntouched);
    EXPECT_EQ(stVehicle.udwRecordID, 4u);
    EXPECT_TRUE(KORVAL_FindCloseVehicleRecordList(h));
    EXPECT_FALSE(KORVAL_FindCloseVehicleRecordList(h));
    EXPECT_EQ(lastError(), KORVAL_E_DEVICE_NOT_FOUND);

    // A device failure reaches the caller unchanged.
    reply("{}", 60010);
    EXPECT_EQ(KORVAL_FindPersonRecordList(lpUserID, &stCond, &stResult), nullptr);
    EXPECT_EQ(lastError(), 60010u);
    EXPECT_EQ(KORVAL_FindFaceRecordDetailList_V30(lpUserID, &stCursor), nullptr);
    EXPECT_EQ(lastError(), 60010u);
}

// Over ONVIF the devices keep these only on their Ovra side.
TEST_F(PassRecordTest, OnvifSessionsAnswerTheOvraOnlyRequestsWith203)
{
    ns_Velkit::CNetOnvif onvif;
    ns_Velkit::CVehicleRecordInfoList list;
    SmartQueryCond stCond = offsetCond();
    ListQueryResult stResult{};
    OvraFileInfo stFile{};
    EXPECT_EQ(onvif.getVehicleRecordList(&list, &stCond, &stResult), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(onvif.getVehicleRecordImageInfo(1, &stFile), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(onvif.getFaceRecordImageInfo(1, 1, &stFile), KORVAL_E_NOT_SUPPORTED);
    EXPECT_TRUE(list.empty());
}

}  // namespace
