// The scene detail reader on its own: five caller arrays whose counts are
// capacities on entry, the needed counts written back when one is too
// small, a missing node at each level, and the caps of the bindings.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "src/ovra/display/display_OVRA.h"

namespace zr_test {

namespace {

using ns_Velkit::CDisplayOVRA;
using Tree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

constexpr uint32_t kMissing = 0xFFFFFFFFu;

Tree parse(const std::string &strJson) { return Tree(cJSON_Parse(strJson.c_str()), &cJSON_Delete); }

std::string window(uint32_t udwID)
{
    return R"({"ID":)" + std::to_string(udwID) +
           R"(,"Name":"W","Layer":2,"Area":{"TopLeft":{"X":1,"Y":2},"BotRight":{"X":30,"Y":40}}})";
}

std::string scrambled(const char *pszPlain)
{
    char sz[ns_Velkit::kScrambledTextSize] = {};
    ns_Velkit::CCommonFunc::scramblePasswd(pszPlain, sz);
    return sz;
}

// Caller arrays big enough for every row.
struct Arrays {
    std::vector<ZRWndInfo> vecWnd = std::vector<ZRWndInfo>(4);
    std::vector<ZRLiveBindInfo> vecLive = std::vector<ZRLiveBindInfo>(2);
    std::unique_ptr<ZRSequenceBindInfo[]> pSeq{new ZRSequenceBindInfo[2]()};
    std::unique_ptr<ZRSeqResBindInfo[]> pSeqRes{new ZRSeqResBindInfo[2]()};

    ZRSceneDetailInfo record(std::vector<uint32_t> caps)
    {
        ZRSceneDetailInfo st{};
        st.udwVirtualLEDSize = caps[0];
        st.udwWndSize = caps[1];
        st.pstWndInfo = vecWnd.data();
        st.udwLiveBindSize = caps[2];
        st.pstLiveBindInfo = vecLive.data();
        st.udwSequenceBindSize = caps[3];
        st.pstSequenceBindInfo = pSeq.get();
        st.udwWindowsSequenceBindSize = caps[4];
        st.pstWindowsSequenceBindInfo = pSeqRes.get();
        return st;
    }
};

std::vector<uint32_t> counts(const ZRSceneDetailInfo &st)
{
    return {st.udwVirtualLEDSize, st.udwWndSize, st.udwLiveBindSize, st.udwSequenceBindSize,
            st.udwWindowsSequenceBindSize};
}

}  // namespace

TEST(SceneReader, CapacitiesCountsAndMissingNodes)
{
    const std::string kThreeWindows =
        R"("WindowNum":3,"SceneWindows":[)" + window(1) + "," + window(2) + "," + window(3) + "]";
    struct Case {
        const char *pszWhat;
        std::string strData;
        std::vector<uint32_t> caps;
        uint32_t udwResult;
        std::vector<uint32_t> counts;  // the record's counts afterwards
        uint32_t udwWindowsFilled;     // windows whose ID was written
    };
    const Case kCases[] = {
        {"all counts 0: arrays not looked at",
         R"({"Name":"S","SceneWindows":[{"ID":5}]})",
         {4, 4, 2, 2, 2},
         0,
         {0, 0, 0, 0, 0},
         0},
        {"capacities 0: all five needed counts back",
         R"({"VirtualLEDNum":2,"VirtualLEDInfo":[{},{}],"WindowNum":4,"SceneWindows":[{},{},{},{}],)"
         R"("SequenceBindlNum":1,"SequenceBindInfos":[{"VideoInSourceList":[]}]})",
         {0, 0, 0, 0, 0},
         105,
         {2, 4, 0, 1, 0},
         0},
        {"the array decides the number, not the count key",
         R"({"VirtualLEDNum":0,"VirtualLEDInfo":[{},{},{}],"WindowNum":1,"SceneWindows":[{}]})",
         {0, 4, 0, 0, 0},
         105,
         {3, 1, 0, 0, 0},
         0},
        {"count without its array", R"({"LiveBindlNum":1})", {4, 4, 2, 2, 2}, kMissing, {4, 4, 2, 2, 2}, 0},
        {"window without Area: earlier windows stay",
         R"({"WindowNum":3,"SceneWindows":[)" + window(1) + R"(,{"ID":2},)" + window(3) + "]}",
         {0, 4, 0, 0, 0},
         kMissing,
         {0, 3, 0, 0, 0},
         2},
        {"window without TopLeft",
         R"({"WindowNum":1,"SceneWindows":[{"ID":1,"Area":{"BotRight":{}}}]})",
         {0, 4, 0, 0, 0},
         kMissing,
         {0, 1, 0, 0, 0},
         1},
        {"window without BotRight",
         R"({"WindowNum":1,"SceneWindows":[{"ID":1,"Area":{"TopLeft":{}}}]})",
         {0, 4, 0, 0, 0},
         kMissing,
         {0, 1, 0, 0, 0},
         1},
        {"live binding without VideoInSource",
         R"({"LiveBindlNum":1,"LiveBindInfos":[{"WindowID":1}]})",
         {0, 0, 2, 0, 0},
         kMissing,
         {0, 0, 1, 0, 0},
         0},
        {"sequence binding without VideoInSourceList",
         R"({"SequenceBindlNum":1,"SequenceBindInfos":[{}]})",
         {0, 0, 0, 2, 0},
         kMissing,
         {0, 0, 0, 1, 0},
         0},
        {"windows' binding without WindowList",
         R"({"WindowsSequenceBindNum":1,"WindowsSequenceBindInfoList":[{"ID":1}]})",
         {0, 0, 0, 0, 2},
         kMissing,
         {0, 0, 0, 0, 1},
         0},
        {"three windows into room for four", "{" + kThreeWindows + "}", {0, 4, 0, 0, 0}, 0, {0, 3, 0, 0, 0}, 3},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        Arrays arrays;
        ZRSceneDetailInfo st = arrays.record(c.caps);
        Tree pData = parse(c.strData);
        ASSERT_NE(pData, nullptr);
        EXPECT_EQ(CDisplayOVRA::praseZRSceneInfo(pData.get(), &st), c.udwResult);
        EXPECT_EQ(counts(st), c.counts);
        uint32_t udwFilled = 0;
        for (const ZRWndInfo &w : arrays.vecWnd) {
            udwFilled += w.udwID != 0 ? 1 : 0;
        }
        EXPECT_EQ(udwFilled, c.udwWindowsFilled);
    }
}

TEST(SceneReader, FillsInPlaceAndAcceptsNullArrays)
{
    EXPECT_EQ(CDisplayOVRA::praseZRSceneInfo(nullptr, nullptr), 102u);

    // After a 105 the counts written back are capacities that fit.
    Tree pData = parse(R"({"Name":"Lobby","TVWallID":3,"TVWallCode":"hall","LinkedSceneID":8,"SceneSessionMode":2,)"
                       R"("WindowNum":1,"SceneWindows":[)" +
                       window(7) +
                       R"(],"LiveBindlNum":1,"LiveBindInfos":[{"WindowID":7,"PaneID":1,"VideoInSource":)"
                       R"({"VideoInChannelID":4,"URL":"rtsp://a","ManageType":6,"PIN":")" +
                       scrambled("pin-1") + R"("}}]})");
    Arrays arrays;
    arrays.vecWnd[0].udwPaneInfoNum = 9;  // not a key of the scene reply: kept
    arrays.vecLive[0].udwCredentialFlag = 1;
    std::snprintf(arrays.vecLive[0].szLoginName, sizeof(arrays.vecLive[0].szLoginName), "stale");
    ZRSceneDetailInfo st = arrays.record({0, 0, 0, 0, 0});
    ASSERT_EQ(CDisplayOVRA::praseZRSceneInfo(pData.get(), &st), 105u);
    ASSERT_EQ(CDisplayOVRA::praseZRSceneInfo(pData.get(), &st), 0u);
    EXPECT_STREQ(st.szName, "Lobby");
    EXPECT_STREQ(st.szTVWallCode, "hall");
    EXPECT_EQ(st.udwLinkedSceneID, 8u);
    EXPECT_EQ(st.udwSceneSessionMode, 2u);
    const ZRWndInfo &w = arrays.vecWnd[0];
    EXPECT_EQ(w.udwID, 7u);
    EXPECT_EQ(w.udwLayer, 2u);
    EXPECT_EQ(w.udwBottomRightY, 40u);
    EXPECT_EQ(w.udwPaneInfoNum, 9u);
    const ZRLiveBindInfo &b = arrays.vecLive[0];
    EXPECT_EQ(b.udwVideoInID, 4u);
    EXPECT_EQ(b.udwManageType, 6u);
    EXPECT_STREQ(b.szPIN, "pin-1");
    EXPECT_STREQ(b.szLoginName, "") << "an absent login name reads as empty";
    EXPECT_EQ(b.udwCredentialFlag, 1u);

    // No array for a list: its number is still reported.
    ZRSceneDetailInfo stNull = arrays.record({0, 5, 5, 0, 0});
    stNull.pstWndInfo = nullptr;
    stNull.pstLiveBindInfo = nullptr;
    EXPECT_EQ(CDisplayOVRA::praseZRSceneInfo(pData.get(), &stNull), 0u);
    EXPECT_EQ(counts(stNull), (std::vector<uint32_t>{0, 1, 1, 0, 0}));
}

TEST(SceneReader, BindingsKeepTheirCaps)
{
    std::string strSources;
    for (int i = 0; i < 130; ++i) {
        strSources += (i == 0 ? "" : ",") + std::string(R"({"VideoInChannelID":)") + std::to_string(i) + "}";
    }
    std::string strWindows;
    for (int i = 0; i < 300; ++i) {
        strWindows += (i == 0 ? "" : ",") + std::to_string(i + 1);
    }
    Tree pData =
        parse(R"({"SequenceBindlNum":1,"SequenceBindInfos":[{"WindowID":4,"VideoInSourceList":[)" + strSources +
              R"(]}],"WindowsSequenceBindNum":1,"WindowsSequenceBindInfoList":[{"ID":2,"WinNum":300,)"
              R"("WindowList":[)" +
              strWindows + "]}]}");
    Arrays arrays;
    ZRSceneDetailInfo st = arrays.record({0, 0, 0, 1, 1});
    ASSERT_EQ(CDisplayOVRA::praseZRSceneInfo(pData.get(), &st), 0u);
    EXPECT_EQ(arrays.pSeq[0].udwNum, 128u);
    EXPECT_EQ(arrays.pSeq[0].astSources[127].udwVideoInChannelID, 127u);
    EXPECT_EQ(arrays.pSeqRes[0].udwWinNum, 288u);
    EXPECT_EQ(arrays.pSeqRes[0].audwWindowList[287], 288u);
}

// Boards are read whole; the clock style only into a block the board
// points to, the rest of a board without one all the same.
TEST(SceneReader, BoardsWithAndWithoutAClockBlock)
{
    Tree pData =
        parse(R"({"VirtualLEDNum":2,"VirtualLEDInfo":[)"
              R"({"ID":1,"Content":"Hello","Area":{"BottomRight":{"X":90}},"ClockDisplayStyle":{"TimeZone":"UTC+8"}},)"
              R"({"ID":2,"Content":"Bye","ClockDisplayStyle":{"TimeZone":"UTC+1"}}]})");
    std::vector<ZRVirtualLEDInfo> boards(2);
    ZRClockStyle stClock{};
    boards[0].pstClockStyle = &stClock;
    ZRSceneDetailInfo st{};
    st.udwVirtualLEDSize = 2;
    st.pstVirtualLEDInfo = boards.data();
    ASSERT_EQ(CDisplayOVRA::praseZRSceneInfo(pData.get(), &st), 0u);
    EXPECT_EQ(st.udwVirtualLEDSize, 2u);
    EXPECT_STREQ(boards[0].szContent, "Hello");
    EXPECT_EQ(boards[0].udwBottomRightX, 90u);
    EXPECT_STREQ(stClock.szTimeZone, "UTC+8");
    EXPECT_EQ(boards[1].udwID, 2u);
    EXPECT_STREQ(boards[1].szContent, "Bye");
    EXPECT_EQ(boards[1].pstClockStyle, nullptr);
}

}  // namespace zr_test
