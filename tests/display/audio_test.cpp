// Pane audio outputs, a wall's audio-output list and ports, and related
// channels over Ovra, against the controller devsim keeps them on: the
// removals send their bodies, every reply fill stays inside the caller's
// array (130 with the needed count when it does not fit), and a count
// written back never claims more entries than were filled.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

constexpr UINT32 kFail = 0xFFFFFFFFu;
constexpr const char kPanePath[] = "/OVRA/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/3/AudioOutput";
constexpr const char kListPath[] = "/OVRA/V1.0/System/Displayer/TVWalls/1/Scenes/AudioOutputs";
constexpr const char kRelatedPath[] = "/OVRA/V1.0/Channels/3/System/RelatedChannel";

class AudioTest : public WallControllerTest {
protected:
    void SetUp() override
    {
        WallControllerTest::SetUp();
        keepWalls();
    }
    // "METHOD target" and the body of each authenticated request since the last call.
    std::vector<std::pair<std::string, std::string>> sentRequests()
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated) {
                out.emplace_back(r.method + " " + r.target, r.body);
            }
        }
        server.clearRequests();
        return out;
    }
    std::unique_ptr<ZRWinAudioOutputList> wallList(uint32_t udwNum)
    {
        std::unique_ptr<ZRWinAudioOutputList> p(new ZRWinAudioOutputList{});
        p->udwNum = udwNum;
        for (uint32_t i = 0; i < KORVAL_ZR_MAX_WIN_AUDIO_OUTPUT; ++i) {
            p->astWinAudioOutput[i] = {i + 1, 1, {10 + i, 50, i % 2}, {}};
        }
        return p;
    }
};

}  // namespace

TEST_F(AudioTest, PaneOutputSetReadAndRemovedWithItsBody)
{
    ZRDisplayerID stPane = {1, 2, 3, {}};
    ZRAudioOutputInfo stInfo = {5, 60, 1};
    const UINT32 udwBefore = device->wallLastChange();
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_SetAudioOutputInfo(lpUserID, &stPane, &stInfo, &udwLastChange)) << KORVAL_GetLastError();
    EXPECT_EQ(udwLastChange, udwBefore + 1);
    ASSERT_TRUE(KORVAL_ZR_SetAudioOutputInfo_V30(lpUserID, &stPane, &stInfo, &udwLastChange));
    const std::string strBody = "{\n\t\"ID\":\t5,\n\t\"Volum\":\t60,\n\t\"IsMute\":\t1\n}";
    auto sent = sentRequests();
    ASSERT_EQ(sent.size(), 2u);
    for (const auto &s : sent) {
        EXPECT_EQ(s.first, std::string("PUT ") + kPanePath);
        EXPECT_EQ(s.second, strBody) << "the _V30 twin sends the same request";
    }

    ZRAudioOutputInfo stRead = {};
    ASSERT_TRUE(KORVAL_ZR_GetAudioOutputInfo(lpUserID, &stPane, &stRead));
    EXPECT_EQ(stRead.udwID, 5u);
    EXPECT_EQ(stRead.udwVolum, 60u);
    EXPECT_EQ(stRead.udwIsMute, 1u);

    ASSERT_TRUE(KORVAL_ZR_DeleteAudioOutputInfo(lpUserID, &stPane, &stInfo, &udwLastChange)) << KORVAL_GetLastError();
    EXPECT_EQ(udwLastChange, udwBefore + 3);
    sent = sentRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].first, std::string("DELETE ") + kPanePath);
    EXPECT_EQ(sent[1].second, strBody);
    EXPECT_FALSE(KORVAL_ZR_GetAudioOutputInfo(lpUserID, &stPane, &stRead));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(devsim::OvraWallAudio::kNoSuchOutput));
    // The _V30 removal sends the same request: there is nothing left to remove.
    udwLastChange = 77;
    server.clearRequests();
    EXPECT_FALSE(KORVAL_ZR_DeleteAudioOutputInfo_V30(lpUserID, &stPane, &stInfo, &udwLastChange));
    EXPECT_EQ(udwLastChange, 77u);
    sent = sentRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, std::string("DELETE ") + kPanePath);
    EXPECT_EQ(sent[0].second, strBody);
}

TEST_F(AudioTest, WallListSetReadAndRemoved)
{
    std::unique_ptr<ZRWinAudioOutputList> pList = wallList(2);
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_SetAudioOutputList(lpUserID, 1, pList.get(), &udwLastChange)) << KORVAL_GetLastError();
    EXPECT_EQ(device->wallAudioOutputs(1).size(), 2u);
    EXPECT_EQ(device->wallAudioOutputs(1).at({2, 1}).id, 11u);

    for (auto get : {KORVAL_ZR_GetAudioOutputList, KORVAL_ZR_GetAudioOutputList_V30}) {
        std::unique_ptr<ZRWinAudioOutputList> pRead(new ZRWinAudioOutputList{});
        ASSERT_TRUE(get(lpUserID, 1, pRead.get())) << KORVAL_GetLastError();
        ASSERT_EQ(pRead->udwNum, 2u);
        EXPECT_EQ(pRead->astWinAudioOutput[1].udwWindowID, 2u);
        EXPECT_EQ(pRead->astWinAudioOutput[1].udwPaneID, 1u);
        EXPECT_EQ(pRead->astWinAudioOutput[1].stAudioOutputInfo.udwID, 11u);
        EXPECT_EQ(pRead->astWinAudioOutput[1].stAudioOutputInfo.udwIsMute, 1u);
    }
    server.clearRequests();

    // The removal sends the entries as the set does, to the same resource.
    pList->udwNum = 1;
    ASSERT_TRUE(KORVAL_ZR_DeleteAudioOutputList(lpUserID, 1, pList.get(), &udwLastChange)) << KORVAL_GetLastError();
    EXPECT_EQ(device->wallAudioOutputs(1).size(), 1u);
    pList->udwNum = 0;
    ASSERT_TRUE(KORVAL_ZR_DeleteAudioOutputList(lpUserID, 1, pList.get(), &udwLastChange)) << KORVAL_GetLastError();
    auto sent = sentRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, std::string("DELETE ") + kListPath);
    EXPECT_EQ(sent[0].second,
              "{\n\t\"Num\":\t1,\n\t\"WindowAudioOutputList\":\t[{\n\t\t\t\"WindowID\":\t1,\n\t\t\t\"PaneID\":\t1,"
              "\n\t\t\t\"AudioOutputInfo\":\t{\n\t\t\t\t\"ID\":\t10,\n\t\t\t\t\"Volum\":\t50,\n\t\t\t\t\"IsMute\":\t0"
              "\n\t\t\t}\n\t\t}]\n}");
    EXPECT_EQ(sent[1].second, "{\n\t\"Num\":\t0,\n\t\"WindowAudioOutputList\":\t[]\n}");

    // A count beyond the record is refused before anything is sent.
    pList->udwNum = KORVAL_ZR_MAX_WIN_AUDIO_OUTPUT + 1;
    EXPECT_FALSE(KORVAL_ZR_SetAudioOutputList(lpUserID, 1, pList.get(), &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_ZR_DeleteAudioOutputList(lpUserID, 1, pList.get(), &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(sentRequests().empty());

    // A wall without outputs.
    std::unique_ptr<ZRWinAudioOutputList> pRead(new ZRWinAudioOutputList{});
    EXPECT_FALSE(KORVAL_ZR_GetAudioOutputList(lpUserID, 2, pRead.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
}

// Each reader's fill against the caller's array: rows of reply, capacity,
// result, count written back and entries filled.
TEST_F(AudioTest, WallListCapacityRows)
{
    auto items = [](int n, bool bInfo) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            s += std::string(i ? "," : "") + "{\"WindowID\":" + std::to_string(i + 1) + ",\"PaneID\":7" +
                 (bInfo ? ",\"AudioOutputInfo\":{\"ID\":9,\"Volum\":3,\"IsMute\":1}" : "") + "}";
        }
        return "[" + s + "]";
    };
    const struct {
        const char *pszName;
        std::string strData;
        UINT32 udwResult;
        UINT32 udwNum;
        UINT32 udwFilled;
        bool bInfo;
    } rows[] = {
        {"count above the items", "{\"Num\":4,\"WindowAudioOutputList\":" + items(3, true) + "}", 0, 3, 3, true},
        {"items above the count", "{\"Num\":2,\"WindowAudioOutputList\":" + items(3, true) + "}", 0, 2, 2, true},
        {"items without outputs", "{\"Num\":2,\"WindowAudioOutputList\":" + items(2, false) + "}", 0, 2, 2, false},
        {"no list", "{\"Num\":3}", 0, 0, 0, false},
        {"count 0", "{\"Num\":0,\"WindowAudioOutputList\":" + items(2, true) + "}", 205, 0, 0, false},
        {"more than the record holds", "{\"Num\":300,\"WindowAudioOutputList\":" + items(300, true) + "}", 130, 300,
         0, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.pszName);
        keepWalls(true, {{"GET", kListPath, devsim::Reply::envelope(0, row.strData)}});
        std::unique_ptr<ZRWinAudioOutputList> pRead(new ZRWinAudioOutputList);
        std::memset(pRead.get(), 0x5A, sizeof(*pRead));
        EXPECT_EQ(KORVAL_ZR_GetAudioOutputList(lpUserID, 1, pRead.get()) == TRUE, row.udwResult == 0);
        if (row.udwResult != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), row.udwResult);
        }
        EXPECT_EQ(pRead->udwNum, row.udwNum);
        for (UINT32 i = 0; i < row.udwFilled; ++i) {
            EXPECT_EQ(pRead->astWinAudioOutput[i].udwWindowID, i + 1);
            EXPECT_EQ(pRead->astWinAudioOutput[i].stAudioOutputInfo.udwID, row.bInfo ? 9u : 0x5A5A5A5Au);
        }
        EXPECT_EQ(pRead->astWinAudioOutput[row.udwFilled].udwWindowID, 0x5A5A5A5Au) << "past the entries filled";
        EXPECT_EQ(pRead->astWinAudioOutput[0].byRes[0], 0x5A);
    }
}

TEST_F(AudioTest, RelatedChannelCapacityRows)
{
    const std::string strTwo = R"({"Num":2,"IDs":[{"ID":5},{"ID":6}]})";
    const struct {
        const char *pszName;
        std::string strData;
        UINT32 udwCapacity;
        bool bArray;
        UINT32 udwResult;
        UINT32 udwNum;
    } rows[] = {
        {"fits", strTwo, 2, true, 0, 2},
        {"count above the items", R"({"Num":3,"IDs":[{"ID":5},{"ID":6}]})", 4, true, 0, 2},
        {"no count: the capacity bounds", R"({"IDs":[{"ID":5},{"ID":6},{"ID":8}]})", 2, true, 0, 2},
        {"too small", strTwo, 1, true, 130, 2},
        {"no list", R"({"Num":2})", 2, true, 102, 2},
        {"no array", strTwo, 2, false, 105, 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.pszName);
        keepWalls(true, {{"GET", kRelatedPath, devsim::Reply::envelope(0, row.strData)}});
        UINT32 audwIDs[4] = {kFail, kFail, kFail, kFail};
        ZRChnIDList stList = {row.udwCapacity, row.bArray ? audwIDs : nullptr};
        EXPECT_EQ(KORVAL_GetRelatedChn(lpUserID, 3, &stList) == TRUE, row.udwResult == 0);
        if (row.udwResult != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), row.udwResult);
        } else {
            EXPECT_EQ(audwIDs[0], 5u);
            EXPECT_EQ(audwIDs[1], 6u);
        }
        EXPECT_EQ(stList.udwNum, row.udwNum);
        EXPECT_EQ(audwIDs[2], kFail) << "past the entries filled";
        if (row.udwResult == 130) {
            EXPECT_EQ(audwIDs[0], kFail) << "nothing filled when the list does not fit";
        }
    }

    const std::string strResults =
        R"({"Num":2,"RelatedChannelResults":[{"SrcChannel":{"ID":3},"DstChannel":{"ID":5},"ResultCode":0},)"
        R"({"SrcChannel":{"ID":3},"ResultCode":7}]})";
    const struct {
        const char *pszName;
        std::string strData;
        UINT32 udwCapacity;
        UINT32 udwResult;
        UINT32 udwNum;
    } adds[] = {
        {"fits; a result without its destination keeps it", strResults, 3, 0, 2},
        {"too small", strResults, 1, 130, 2},
        {"no results", R"({"Num":2})", 3, 102, 3},
    };
    for (const auto &row : adds) {
        SCOPED_TRACE(row.pszName);
        keepWalls(true, {{"POST", kRelatedPath, devsim::Reply::envelope(0, row.strData)}});
        UINT32 audwIDs[2] = {5, 6};
        ZRChnIDList stIDs = {2, audwIDs};
        ZRRelatedChnResult astResults[3];
        std::memset(astResults, 0x5A, sizeof(astResults));
        ZRRelatedChnResList stResults = {row.udwCapacity, astResults};
        EXPECT_EQ(KORVAL_AddRelatedChn(lpUserID, 3, &stIDs, &stResults) == TRUE, row.udwResult == 0);
        if (row.udwResult != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), row.udwResult);
            EXPECT_EQ(astResults[0].stSrcChannel.udwID, 0x5A5A5A5Au);
        } else {
            EXPECT_EQ(astResults[0].stDstChannel.udwID, 5u);
            EXPECT_EQ(astResults[1].stSrcChannel.udwID, 3u);
            EXPECT_EQ(astResults[1].stDstChannel.udwID, 0x5A5A5A5Au);
            EXPECT_EQ(astResults[1].udwResultCode, 7u);
        }
        EXPECT_EQ(stResults.udwNum, row.udwNum);
        EXPECT_EQ(astResults[2].stSrcChannel.udwID, 0x5A5A5A5Au) << "past the entries filled";
    }
}

TEST_F(AudioTest, RelatedChannelsAddedAndRead)
{
    UINT32 audwIDs[3] = {5, 6, 3};
    ZRChnIDList stIDs = {3, audwIDs};
    ZRRelatedChnResult astResults[4] = {};
    ZRRelatedChnResList stResults = {4, astResults};
    ASSERT_TRUE(KORVAL_AddRelatedChn(lpUserID, 3, &stIDs, &stResults)) << KORVAL_GetLastError();
    ASSERT_EQ(stResults.udwNum, 3u);
    EXPECT_EQ(astResults[1].stSrcChannel.udwID, 3u);
    EXPECT_EQ(astResults[1].stDstChannel.udwID, 6u);
    EXPECT_EQ(astResults[1].udwResultCode, 0u);
    EXPECT_EQ(astResults[2].udwResultCode, devsim::OvraWallAudio::kSelfRelation);
    EXPECT_EQ(device->relatedChannels(3), (std::vector<uint32_t>{5, 6}));

    UINT32 audwRead[4] = {};
    ZRChnIDList stRead = {4, audwRead};
    ASSERT_TRUE(KORVAL_GetRelatedChn(lpUserID, 3, &stRead)) << KORVAL_GetLastError();
    ASSERT_EQ(stRead.udwNum, 2u);
    EXPECT_EQ(audwRead[0], 5u);
    EXPECT_EQ(audwRead[1], 6u);
    server.clearRequests();

    // A null ID array sends the caller's count with an empty list.
    ZRChnIDList stNoIDs = {2, nullptr};
    stResults.udwNum = 4;
    ASSERT_TRUE(KORVAL_AddRelatedChn(lpUserID, 3, &stNoIDs, &stResults)) << KORVAL_GetLastError();
    const auto sent = sentRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, std::string("POST ") + kRelatedPath);
    EXPECT_EQ(sent[0].second, "{\n\t\"Num\":\t2,\n\t\"IDs\":\t[]\n}");
    EXPECT_EQ(stResults.udwNum, 0u);
}

TEST_F(AudioTest, WallAudioPortsWalkedToTheEnd)
{
    const std::string strLong(200, 'n');
    device->setWallAudioPorts(1, {{4, "Line out", 0, 1, 2}, {5, strLong, 1, 2, 0}});
    LPVOID lpFind = KORVAL_ZR_FindAudioOutChnInfoList(lpUserID, 1);
    ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
    ZRAudioOutChnInfo stPort;
    std::memset(&stPort, 0x5A, sizeof(stPort));
    ASSERT_TRUE(KORVAL_ZR_FindNextAudioOutChnInfo(lpFind, &stPort));
    EXPECT_EQ(stPort.udwChannelID, 4u);
    EXPECT_STREQ(stPort.szChannelName, "Line out");
    EXPECT_EQ(stPort.udwAudioPortType, 1u);
    EXPECT_EQ(stPort.udwStatus, 2u);
    EXPECT_EQ(stPort.byRes[0], 0) << "a listed record starts zeroed";
    ASSERT_TRUE(KORVAL_ZR_FindNextAudioOutChnInfo(lpFind, &stPort));
    EXPECT_EQ(stPort.udwIndex, 1u);
    EXPECT_EQ(std::string(stPort.szChannelName), strLong.substr(0, sizeof(stPort.szChannelName) - 1));
    EXPECT_FALSE(KORVAL_ZR_FindNextAudioOutChnInfo(lpFind, &stPort));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_ZR_FindCloseAudioOutChnInfo(lpFind));

    // No port is an empty answer; the reply's list counts, not its count.
    EXPECT_EQ(KORVAL_ZR_FindAudioOutChnInfoList(lpUserID, 2), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    const std::string strPath = "/OVRA/V1.0/System/Displayer/TVWalls/3/AudioOutputChannels";
    keepWalls(true, {{"GET", strPath,
                      devsim::Reply::envelope(0, R"({"AudioOutNum":2,"AudioOutInfoList":[{"ChannelID":1},)"
                                                 R"({"ChannelID":2},{"ChannelID":3}]})")}});
    lpFind = KORVAL_ZR_FindAudioOutChnInfoList(lpUserID, 3);
    ASSERT_NE(lpFind, nullptr);
    int n = 0;
    while (KORVAL_ZR_FindNextAudioOutChnInfo(lpFind, &stPort)) {
        ++n;
    }
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(KORVAL_ZR_FindCloseAudioOutChnInfo(lpFind));
    keepWalls(true, {{"GET", strPath, devsim::Reply::envelope(0, R"({"AudioOutNum":2})")}});
    EXPECT_EQ(KORVAL_ZR_FindAudioOutChnInfoList(lpUserID, 3), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kFail);
}

TEST_F(AudioTest, ExportChecks)
{
    ZRDisplayerID stPane = {1, 2, 3, {}};
    ZRAudioOutputInfo stInfo = {};
    ZRChnIDList stIDs = {};
    ZRRelatedChnResList stResults = {};
    const struct {
        const char *pszName;
        std::function<BOOL()> call;
        UINT32 udwError;
    } rows[] = {
        {"pane get without pane", [&] { return KORVAL_ZR_GetAudioOutputInfo(lpUserID, nullptr, &stInfo); }, 102},
        {"set without last change",
         [&] { return KORVAL_ZR_SetAudioOutputInfo(lpUserID, &stPane, &stInfo, nullptr); }, 102},
        {"list get without list", [&] { return KORVAL_ZR_GetAudioOutputList_V30(lpUserID, 1, nullptr); }, 102},
        {"add without results", [&] { return KORVAL_AddRelatedChn(lpUserID, 3, &stIDs, nullptr); }, 102},
        {"related read without user", [&] { return KORVAL_GetRelatedChn(nullptr, 3, &stIDs); }, 101200},
        {"add without user", [&] { return KORVAL_AddRelatedChn(nullptr, 3, &stIDs, &stResults); }, 102},
        {"audio channels over Ovra",
         [&] {
             ZRAudioChannelList stChannels = {};
             return KORVAL_ZR_GetAudioChlInfoList(lpUserID, &stChannels);
         },
         203},
    };
    for (const auto &row : rows) {
        EXPECT_FALSE(row.call()) << row.pszName;
        EXPECT_EQ(KORVAL_GetLastError(), row.udwError) << row.pszName;
    }
    EXPECT_TRUE(sentRequests().empty());
}

}  // namespace zr_test
