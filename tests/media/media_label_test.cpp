// Record labels and record locks of the media area against the simulated
// device: golden requests, the paged list walks and the per-label results.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "request/area_fixture.h"
#include "src/core/QueryLists.h"
#include "src/ovra/media/media_OVRA.h"

using namespace ns_Velkit;
using ovra_test::compactJson;

namespace {

class MediaLabel : public ovra_test::AreaOf<CMediaOVRA> {
protected:
    // The "Offset" of every accepted request body, in order.
    std::vector<uint32_t> offsetsSent();
};

uint32_t askedOffset(const devsim::Request &r)
{
    cJSON *pRoot = cJSON_Parse(r.body.c_str());
    const cJSON *pOffset = cJSON_GetObjectItem(pRoot, "Offset");
    const uint32_t udwAsked = pOffset != nullptr ? static_cast<uint32_t>(pOffset->valuedouble) : 0;
    cJSON_Delete(pRoot);
    return udwAsked;
}

// Pages of at most 500 items from the offset each request asks, announcing
// the total; the reply's offset is its last item's unless told otherwise.
devsim::Handler pages(uint32_t udwTotal, const char *pszListKey, const std::string &strItem,
                      std::function<uint32_t(uint32_t)> replyOffset = nullptr)
{
    return [=](const devsim::Request &r) {
        const uint32_t udwAsked = askedOffset(r);
        const uint32_t udwLeft = udwAsked < udwTotal ? udwTotal - udwAsked : 0;
        const uint32_t udwCount = udwLeft < 500 ? udwLeft : 500;
        std::string strList = "[";
        for (uint32_t i = 0; i < udwCount; ++i) {
            strList += (i == 0 ? "" : ",") + strItem;
        }
        const uint32_t udwOffset = replyOffset ? replyOffset(udwAsked) : udwAsked + udwCount - 1;
        return devsim::Reply::envelope(0, R"({"Total":)" + std::to_string(udwTotal) + R"(,"Offset":)" +
                                              std::to_string(udwOffset) + R"(,"Num":)" + std::to_string(udwCount) +
                                              R"(,")" + pszListKey + R"(":)" + strList + "]}");
    };
}

std::vector<uint32_t> MediaLabel::offsetsSent()
{
    std::vector<uint32_t> out;
    for (const devsim::Request &r : dev.requests()) {
        if (r.authenticated) {
            out.push_back(askedOffset(r));
        }
    }
    return out;
}

const char kTagItem[] = R"({"ChannelID":-3,"Desc":"door opened","Time":1700000000,"TagID":"tag-1","ServerID":4})";
const char kLockItem[] = R"({"LockID":"lock-9","ChannelID":2,"Begin":1700000000,"End":1700003600,"ServerID":1})";

}  // namespace

TEST_F(MediaLabel, GoldenRequests)
{
    RecordLabel stLabel;
    std::memset(&stLabel, 0, sizeof(stLabel));
    stLabel.dwChannelID = -2;
    stLabel.udwTime = 4000000000u;
    std::strcpy(stLabel.szTagID, "t-7");
    std::strcpy(stLabel.szDesc, "gate");
    stLabel.udwServerID = 3;
    LabelBaseInfo astBase[2] = {{1, "a", 9, 0, {}}, {-1, "b", 9, 5, {}}};
    LabelBaseList stBatch{6, 2, astBase, 0};
    RecordSectionInfo stSection{"keep", 1700000000, 1700003600, 8};
    LockIdInfo stLockID{"L-1", 2, {}};
    LockIdInfo astIDs[1] = {};
    LockIdList stIDs{1, astIDs};
    struct Case {
        const char *name;
        std::function<uint32_t()> call;
        const char *method;
        const char *target;
        const char *body;
    } cases[] = {
        {"add label", [&] { return area.addRecordLabel(7, &stLabel); }, "POST",
         "/OVRA/V1.0/Channels/-2/Media/RecordTag",
         R"({"Position":7,"Time":4000000000,"Desc":"gate","ServerID":3})"},
        {"modify label", [&] { return area.modifyRecordLabel(1, &stLabel); }, "PUT",
         "/OVRA/V1.0/Channels/-2/Media/RecordTag", R"({"Position":1,"TagID":"t-7","Desc":"gate","ServerID":3})"},
        {"delete labels", [&] { return area.deleteRecordLabel(&stBatch); }, "DELETE",
         "/OVRA/V1.0/Channels/Media/RecordTag",
         R"({"Position":6,"Num":2,"TagInfos":[{"ChannelID":1,"TagID":"a","ServerID":0},)"
         R"({"ChannelID":-1,"TagID":"b","ServerID":5}]})"},
        {"lock", [&] { return area.createRecordLock(4, 2, &stSection, &stIDs); }, "PUT",
         "/OVRA/V1.0/Channels/4/Media/Video/Records/Lock",
         R"({"LockDesc":"keep","Begin":1700000000,"End":1700003600,"Position":2,"ServerID":8})"},
        {"unlock", [&] { return area.deleteRecordLock(4, &stLockID, 9); }, "PUT",
         "/OVRA/V1.0/Channels/4/Media/Video/Records/Unlock", R"({"LockID":"L-1","Position":9,"ServerID":2})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reply(R"({"Num":0,"LockIDList":[]})");
        EXPECT_EQ(c.call(), 0u);
        EXPECT_EQ(last().method, c.method);
        EXPECT_EQ(last().target, c.target);
        EXPECT_EQ(compactJson(last().body), c.body);
        EXPECT_NE(last().body.find('\n'), std::string::npos) << "printed formatted";
    }
}

TEST_F(MediaLabel, AddedLabelReadBack)
{
    RecordLabel stLabel;
    std::memset(&stLabel, 0, sizeof(stLabel));
    reply(R"({"TagID":")" + std::string(40, 't') + R"(","ServerID":12})");
    ASSERT_EQ(area.addRecordLabel(0, &stLabel), 0u);
    EXPECT_EQ(std::string(stLabel.szTagID), std::string(31, 't'));
    EXPECT_EQ(stLabel.udwServerID, 12u);
}

TEST_F(MediaLabel, BatchDeleteMarksTheLabelsTheDeviceReports)
{
    LabelBaseInfo astBase[3] = {{1, "a", 9, 0, {}}, {2, "b", 9, 0, {}}, {3, "c", 9, 0, {}}};
    LabelBaseList stBatch{0, 3, astBase, 77};
    reply(R"({"Num":0})");
    EXPECT_EQ(area.deleteRecordLabel(&stBatch), 0u);
    EXPECT_EQ(stBatch.udwResultNum, 77u) << "no result: the count as it was";
    for (const LabelBaseInfo &st : astBase) {
        EXPECT_EQ(st.udwResult, 0u);
    }

    reply(R"({"Num":1,"TagInfos":[{"ChannelID":2,"TagID":"b"}]})");
    EXPECT_EQ(area.deleteRecordLabel(&stBatch), 0u);
    EXPECT_EQ(stBatch.udwResultNum, 1u);
    EXPECT_EQ(astBase[0].udwResult, 0u);
    EXPECT_EQ(astBase[1].udwResult, 2u);
    EXPECT_EQ(astBase[2].udwResult, 0u);

    // A tag of the right name on another channel marks nothing.
    reply(R"({"Num":1,"TagInfos":[{"ChannelID":3,"TagID":"a"}]})");
    EXPECT_EQ(area.deleteRecordLabel(&stBatch), 0u);
    EXPECT_EQ(astBase[0].udwResult + astBase[1].udwResult + astBase[2].udwResult, 0u);

    reply(R"({"Num":2})");
    EXPECT_EQ(area.deleteRecordLabel(&stBatch), 204u);

    dev.clearRequests();
    LabelBaseList stNoEntries{0, 2, nullptr, 0};
    EXPECT_EQ(area.deleteRecordLabel(&stNoEntries), 102u);
    LabelFindData stFind{};
    stFind.udwChannelNum = 3;
    CRecordLabelQryList lstLabels;
    EXPECT_EQ(area.getRecordLabelList(&stFind, &lstLabels), 102u);
    EXPECT_EQ(acceptedCount(), 0u);
}

TEST_F(MediaLabel, LabelWalkTakesPagesUntilTheTotal)
{
    uint32_t audwChannels[2] = {1, 4000000000u};
    LabelFindData stFind{};
    stFind.udwPosition = 2;
    stFind.udwChannelNum = 2;
    stFind.pudwChannelIDs = audwChannels;
    stFind.ddwBegin = 1700000000;
    stFind.ddwEnd = 1800000000;
    std::strcpy(stFind.szKey, "door");
    dev.clearRoutes();
    dev.route("POST", "/OVRA/V1.0/Channels/Media/RecordTag", pages(1200, "TagInfos", kTagItem));
    CRecordLabelQryList lstLabels;
    ASSERT_EQ(area.getRecordLabelList(&stFind, &lstLabels), 0u);
    EXPECT_EQ(offsetsSent(), (std::vector<uint32_t>{0, 500, 1000}));
    EXPECT_EQ(compactJson(last().body), R"({"Position":2,"Num":2,"ChannelIDs":[1,4000000000],"Begin":1700000000,)"
                                        R"("End":1800000000,"Key":"door","Limit":500,"Offset":1000})");
    ASSERT_EQ(lstLabels.size(), 1200u);
    const RecordLabel &st = lstLabels.front();
    EXPECT_EQ(st.dwChannelID, -3);
    EXPECT_STREQ(st.szDesc, "door opened");
    EXPECT_EQ(st.udwTime, 1700000000u);
    EXPECT_STREQ(st.szTagID, "tag-1");
    EXPECT_EQ(st.udwServerID, 4u);
}

TEST_F(MediaLabel, WalksEndOnEmptyPagesMissingListsAndStalledOffsets)
{
    LabelFindData stFind{};
    struct Case {
        const char *name;
        devsim::Handler handler;
        uint32_t udwRet;
        size_t udwEntries;
        size_t udwRequests;
    } cases[] = {
        // The second page reports nothing: what the first brought stays.
        {"no labels on a page",
         [](const devsim::Request &r) {
             return askedOffset(r) == 0
                        ? devsim::Reply::envelope(
                              0, std::string(R"({"Total":9,"Offset":0,"Num":1,"TagInfos":[)") + kTagItem + "]}")
                        : devsim::Reply::envelope(0, R"({"Total":9,"Offset":1,"Num":0,"TagInfos":[]})");
         },
         205, 1, 2},
        {"no list", [](const devsim::Request &) { return devsim::Reply::envelope(0, R"({"Total":9,"Num":3})"); }, 204,
         0, 1},
        // The device keeps answering one offset: the walk does not go round.
        {"offset stays", pages(2000, "TagInfos", kTagItem, [](uint32_t) { return 5u; }), 0, 1000, 2},
        // Labels announced but none sent while the total is not reached.
        {"empty pages", [](const devsim::Request &) {
             return devsim::Reply::envelope(0, R"({"Total":9,"Offset":0,"Num":3,"TagInfos":[]})");
         },
         0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dev.clearRoutes();
        dev.clearRequests();
        dev.route("POST", "/OVRA/V1.0/Channels/Media/RecordTag", c.handler);
        CRecordLabelQryList lstLabels;
        EXPECT_EQ(area.getRecordLabelList(&stFind, &lstLabels), c.udwRet);
        EXPECT_EQ(lstLabels.size(), c.udwEntries);
        EXPECT_EQ(acceptedCount(), c.udwRequests);
    }
}

TEST_F(MediaLabel, LockListAndLockIDs)
{
    auto stCond = std::make_unique<RecordLockQryInfo>();
    std::memset(stCond.get(), 0, sizeof(*stCond));
    stCond->udwPosition = 1;
    stCond->ddwBegin = 10;
    stCond->ddwEnd = 20;
    stCond->udwChannelNum = 2;
    stCond->audwChannelIDs[0] = 3;
    stCond->audwChannelIDs[1] = 5;
    dev.clearRoutes();
    dev.route("POST", "/OVRA/V1.0/Channels/Media/Video/Records/Lock", pages(600, "RecordlockInfoList", kLockItem));
    CRecordLockInfoList lstLocks;
    ASSERT_EQ(area.getRecordLockList(stCond.get(), &lstLocks), 0u);
    EXPECT_EQ(offsetsSent(), (std::vector<uint32_t>{0, 500}));
    EXPECT_EQ(compactJson(last().body), R"({"ChannelIDList":[3,5],"Position":1,"Num":2,"Begin":10,"End":20,)"
                                        R"("Limit":500,"Offset":500})");
    ASSERT_EQ(lstLocks.size(), 600u);
    const RecordLockInfo &st = lstLocks.front();
    EXPECT_STREQ(st.stLockId.szLockID, "lock-9") << "its key matched without regard to case";
    EXPECT_STREQ(st.szLockDesc, "") << "no description: an empty one";
    EXPECT_EQ(st.ddwEnd, 1700003600);

    stCond->udwChannelNum = 513;
    dev.clearRequests();
    EXPECT_EQ(area.getRecordLockList(stCond.get(), &lstLocks), 102u);
    EXPECT_EQ(acceptedCount(), 0u);

    RecordSectionInfo stSection{};
    LockIdInfo astIDs[4];
    std::memset(astIDs, 0, sizeof(astIDs));
    LockIdList stIDs{2, astIDs};
    reply(R"({"Num":3,"LockIDList":["a","b","c"]})");
    EXPECT_EQ(area.createRecordLock(1, 0, &stSection, &stIDs), static_cast<uint32_t>(-1));
    EXPECT_EQ(stIDs.udwNum, 3u) << "the count needed";
    EXPECT_STREQ(astIDs[0].szLockID, "") << "nothing copied";

    stIDs.udwNum = 4;
    reply(R"({"Num":3,"LockIDList":["a",")" + std::string(80, 'i') + R"("]})");
    EXPECT_EQ(area.createRecordLock(1, 0, &stSection, &stIDs), 0u);
    EXPECT_EQ(stIDs.udwNum, 2u) << "never more than were copied";
    EXPECT_STREQ(astIDs[0].szLockID, "a");
    EXPECT_EQ(std::string(astIDs[1].szLockID), std::string(63, 'i'));

    reply(R"({"Num":1})");
    EXPECT_EQ(area.createRecordLock(1, 0, &stSection, &stIDs), 204u);
    LockIdList stNoArray{5, nullptr};
    reply(R"({"Num":1,"LockIDList":["a"]})");
    EXPECT_EQ(area.createRecordLock(1, 0, &stSection, &stNoArray), static_cast<uint32_t>(-1));
    EXPECT_EQ(stNoArray.udwNum, 1u);
}
