// Record file searches, the recorded range and the POS record search
// against the simulated device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "request/area_fixture.h"
#include "request/ovra_test_util.h"
#include "src/core/QueryLists.h"
#include "src/ovra/media/media_OVRA.h"
#include "src/ovra/media/pos_OVRA.h"

using namespace ns_Velkit;
using ovra_test::compactJson;

namespace {

// Runs record searches through media and pos against a simulated device and checks both
// directions: the request that goes out and what the canned JSON answer becomes in the caller's
// structures. A test sets the answer with reply, makes the call, then reads last for the method,
// target and body. One answer can serve several calls, as in the range test. The codes checked
// here recur: 205 for no result, 204 for a missing record array, 130 for too little caller memory
// and 102 for arguments refused before a request is sent.
class RecordSearch : public ovra_test::AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        attach(media);
        attach(pos);
    }

    // The position 0 and server 3 set here are values the searches send, so tests that expect them
    // left out must overwrite them. The V40 tests do so with 255 and 0x0FFFFFFF.
    static RecordFindCond cond(uint32_t udwTypes)
    {
        RecordFindCond st{};
        st.udwChannelID = 2;
        st.udwStreamIndex = 1;
        st.dwFileType = udwTypes;
        st.ddwBegin = 1600000000;
        st.ddwEnd = 1600003600;
        st.udwPosition = 0;
        st.udwServerID = 3;
        return st;
    }

    std::vector<RecordFileEntry> entries(CRecordQryList &list)
    {
        return std::vector<RecordFileEntry>(list.m_lstRecord.begin(), list.m_lstRecord.end());
    }

    CMediaOVRA media;
    CPosOVRA pos;
};

const char kBase[] = "/OVRA/V1.0/Channels/2/Media/Video/Streams/1/Records?Begin=1600000000&End=1600003600";

}  // namespace

TEST_F(RecordSearch, TypesGoAsMasksAndComeBackAsTypes)
{
    // The expected filter is the mask from the type table printed as a signed 32-bit number. Types
    // 1 and 5 share bit 3 and give 8, type 24 gives 0xEDE67FBF, which is -303661121, and type 34
    // gives bit 31, which is -2147483648. Type 0 has a table row of its own, bit 7, yet this
    // search takes it as no filter, as it does 255.
    struct Case {
        uint32_t udwTypes;
        const char *query;  // after Begin and End
    } kCases[] = {
        {5, "&Types=8&Position=0&ServerID=3"},
        {1, "&Types=8&Position=0&ServerID=3"},
        {24, "&Types=-303661121&Position=0&ServerID=3"},
        {34, "&Types=-2147483648&Position=0&ServerID=3"},
        {0, "&Position=0&ServerID=3"},
        {255, "&Position=0&ServerID=3"},
        {12, "&Position=0&ServerID=3"},  // no row: no filter
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.udwTypes);
        reply(R"({"Nums":1,"RecordInfos":[{"FileName":"f","RecordType":8,"Begin":1,"End":2,"ServerID":3}]})");
        CRecordQryList list;
        RecordFindCond st = cond(c.udwTypes);
        EXPECT_EQ(media.getRecordFileList(&st, &list), 0u);
        EXPECT_EQ(last().method, "GET");
        EXPECT_EQ(last().target, std::string(kBase) + c.query);
    }

    // The items cover a number sent as a string, absent fields, a mask of two bits, and bit 31,
    // which exceeds a signed 32-bit integer and still has to match type 34.
    reply(R"({"Nums":4,"RecordInfos":[{"FileName":"a","RecordType":8,"Begin":"1600000001","End":1600000100,)"
          R"("ServerID":7},{"RecordType":12},{"FileName":"c"},{"RecordType":2147483648}]})");
    CRecordQryList list;
    RecordFindCond st = cond(0);
    EXPECT_EQ(media.getRecordFileList(&st, &list), 0u);
    std::vector<RecordFileEntry> got = entries(list);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].strFileName, "a");
    EXPECT_EQ(got[0].dwRecordType, 1);
    EXPECT_EQ(got[0].ddwBegin, 1600000001);
    EXPECT_EQ(got[0].ddwEnd, 1600000100);
    EXPECT_EQ(got[0].udwServerID, 7u);
    EXPECT_EQ(got[1].dwRecordType, 255);  // bits 2 and 3: no single type
    EXPECT_EQ(got[2].dwRecordType, 255);  // no type sent
    EXPECT_EQ(got[3].dwRecordType, 34);
}

TEST_F(RecordSearch, PlainSearchCountsAndMissingParts)
{
    ovra_test::LogCapture log;
    RecordFindCond st = cond(0);
    {
        // Nums 10 with 4 items appends 4.
        reply(R"({"Nums":10,"RecordInfos":[{},{},{},{}]})");
        CRecordQryList list;
        EXPECT_EQ(media.getRecordFileList(&st, &list), 0u);
        EXPECT_EQ(list.size(), 4u);
    }
    // A count of 0 and an absent count both end as no result although an item is there: the count
    // decides, not the array.
    for (const char *data : {R"({"Nums":0,"RecordInfos":[{}]})", R"({"RecordInfos":[{}]})"}) {
        reply(data);
        CRecordQryList list;
        EXPECT_EQ(media.getRecordFileList(&st, &list), 205u);
        EXPECT_TRUE(list.empty());
    }
    EXPECT_TRUE(log.contains("FindRecordings failed, no result"));
    reply(R"({"Nums":2})");
    CRecordQryList list;
    EXPECT_EQ(media.getRecordFileList(&st, &list), 204u);
    EXPECT_TRUE(log.contains("FindRecordings, Device Data is NULL"));
    // The same body as before, but the device's own code 60001 wins over the 204 and is returned
    // unchanged.
    reply(R"({"Nums":2})", 60001);
    EXPECT_EQ(media.getRecordFileList(&st, &list), 60001u);
}

TEST_F(RecordSearch, V40LeavesOutWhatIsNotGiven)
{
    // The value for "not given" differs by field: all bits for the types, 0x0FFFFFFF for the
    // relation and the server, 255 for the position. A relation of 0xFFFFFFFF is therefore a real
    // value and goes out as -1, and server 4294967295 does too. The type mask is sent as given, so
    // 0x8 stays 8 with no table lookup.
    struct Case {
        const char *name;
        uint32_t udwTypes, udwRelation, udwPosition, udwServerID;
        bool bPaging;
        const char *query;
    } kCases[] = {
        {"nothing given", 0xFFFFFFFFu, 0x0FFFFFFFu, 255, 0x0FFFFFFFu, false, ""},
        {"paging only", 0xFFFFFFFFu, 0x0FFFFFFFu, 255, 0x0FFFFFFFu, true, "&Limit=50&Offset=100"},
        {"all given", 0x8u, 1, 0, 4294967295u, true,
         "&Limit=50&Offset=100&Types=8&RelationOfTypes=1&Position=0&ServerID=-1"},
        {"all bits of the relation", 0x80000000u, 0xFFFFFFFFu, 255, 0x0FFFFFFFu, false,
         "&Types=-2147483648&RelationOfTypes=-1"},
    };
    RecordPageInfo page{50, 100};
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(R"({"Nums":1,"Total":9,"Offset":100,"RecordInfos":[{"FileName":"x","RecordType":8}]})");
        RecordFindCond st = cond(c.udwTypes);
        st.udwRelationOfTypes = c.udwRelation;
        st.udwPosition = c.udwPosition;
        st.udwServerID = c.udwServerID;
        CRecordQryList list;
        EXPECT_EQ(media.getRecordFileList_V40(&st, c.bPaging ? &page : nullptr, nullptr, &list), 0u);
        EXPECT_EQ(last().target, std::string(kBase) + c.query);
    }
}

TEST_F(RecordSearch, V40CountsAndResult)
{
    RecordFindCond st = cond(0xFFFFFFFFu);
    st.udwRelationOfTypes = 0x0FFFFFFFu;
    st.udwPosition = 255;
    st.udwServerID = 0x0FFFFFFFu;

    // The device claims five records but sends two, and the count handed back is 2. Total and
    // offset are taken as the device sent them.
    reply(R"({"Nums":5,"Total":40,"Offset":10,"RecordInfos":[{"FileName":"x","RecordType":12,"ServerID":2},{}]})");
    RecordQueryResultInfo result{};
    CRecordQryList list;
    EXPECT_EQ(media.getRecordFileList_V40(&st, nullptr, &result, &list), 0u);
    EXPECT_EQ(result.udwNum, 2u);
    EXPECT_EQ(result.udwTotal, 40u);
    EXPECT_EQ(result.udwOffset, 10u);
    std::vector<RecordFileEntry> got = entries(list);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].dwRecordType, 12);  // as sent, no translation
    EXPECT_EQ(got[0].udwServerID, 2u);

    reply(R"({"Nums":3,"Total":0,"RecordInfos":[]})");
    // Filled with sevens so that the zeros below show the result was written even though the call
    // fails with 205.
    result = RecordQueryResultInfo{7, 7, 7};
    CRecordQryList empty;
    EXPECT_EQ(media.getRecordFileList_V40(&st, nullptr, &result, &empty), 205u);
    EXPECT_EQ(result.udwNum, 0u);
    EXPECT_EQ(result.udwTotal, 0u);
    reply(R"({"Nums":3})");
    EXPECT_EQ(media.getRecordFileList_V40(&st, nullptr, &result, &empty), 204u);
}

TEST_F(RecordSearch, EventSearchSendsTheMaskAndListsTheEvents)
{
    EventFileFindCond st{};
    st.dwRelationOfTypes = 1;
    // Three codes are given. Code 4 stands for bit 0 and code 2 for bit 2, which make 1 + 4 = 5;
    // code 99 adds nothing, and code 1 lies outside the count and must not add its bit 7.
    st.dwEventNum = 3;
    st.audwEventTypes[0] = 4;
    st.audwEventTypes[1] = 2;
    st.audwEventTypes[2] = 99;  // no row
    st.audwEventTypes[3] = 1;   // beyond the count
    st.udwChannelID = 2;
    st.udwStreamIndex = 1;
    st.ddwBegin = 1600000000;
    st.ddwEnd = 1600003600;
    // 8321 is 8192 + 128 + 1, so bits 13, 7 and 0, which read back in rising bit order as codes 4,
    // 1 and 12.
    reply(R"({"Nums":2,"RecordInfos":[{"FileName":"e","RecordType":8321,"Begin":5,"End":6,"ServerID":4},{}]})");
    CRecordQryList list;
    EXPECT_EQ(media.getRecordListByEvent(&st, &list), 0u);
    EXPECT_EQ(last().target, std::string(kBase) + "&Types=5&RelationOfTypes=1");
    std::vector<RecordFileEntry> got = entries(list);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].vecEventTypes, (std::vector<uint32_t>{4, 1, 12}));
    EXPECT_EQ(got[0].dwRecordType, 0);
    EXPECT_EQ(got[0].udwServerID, 0u);  // not read by this search
    EXPECT_EQ(got[0].ddwEnd, 6);
    EXPECT_TRUE(got[1].vecEventTypes.empty());

    // A count beyond the condition's array reads no further than the array.
    st.dwEventNum = 100000;
    reply(R"({"Nums":0})");
    EXPECT_EQ(media.getRecordListByEvent(&st, &list), 205u);
    // Code 1 at index 3 now counts and adds 128 to the 5. The zeroed rest of the array adds
    // nothing, because code 0 has no row.
    EXPECT_EQ(last().target, std::string(kBase) + "&Types=133&RelationOfTypes=1");  // codes 4, 2 and 1
}

TEST_F(RecordSearch, SmartSearchPacksTheGrid)
{
    SmartRecordFindCond st{};
    st.udwChannelID = 3;
    st.udwPosition = 1;
    st.udwGridEnable = 1;
    st.ddwBegin = 10;
    st.ddwEnd = 20;
    st.udwSensitivity = 5;
    // This search writes the server number unsigned, 4294967295, where the V40 search writes -1
    // for the same value.
    st.udwServerID = 4294967295u;
    reply(R"({"Nums":3,"RecordInfos":[{"Begin":11,"End":12,"ServerID":1,"FileName":"s"}]})");
    CRecordQryList list;
    EXPECT_EQ(media.getSmartRecordList(&st, &list), 0u);
    // 256 zero bytes pack into two runs of 128.
    EXPECT_EQ(last().target,
              "/OVRA/V1.0/Channels/3/Media/Video/Streams/SmartRecords?Begin=10&End=20&GridEnable=1&GridAreas=gQCBAA=="
              "&Sensitivity=5&Position=1&ServerID=4294967295");
    std::vector<RecordFileEntry> got = entries(list);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].ddwBegin, 11);
    EXPECT_EQ(got[0].udwServerID, 1u);
    EXPECT_EQ(got[0].strFileName, "");

    ovra_test::LogCapture log;
    reply(R"({"Nums":0})");
    EXPECT_EQ(media.getSmartRecordList(&st, &list), 205u);
    EXPECT_TRUE(log.contains("getSmartRecordList, no result"));
    reply(R"({"Nums":1})");
    EXPECT_EQ(media.getSmartRecordList(&st, &list), 204u);
    EXPECT_TRUE(log.contains("getSmartRecordList, get smart record file failed"));
}

TEST_F(RecordSearch, RecordRangeIsBoundedByTheCallerList)
{
    RecordRangeChnList chl{};
    chl.udwNum = 2;
    chl.audwChannelID[0] = 1;
    chl.audwChannelID[1] = 4000000000u;
    std::string items;
    for (int i = 0; i < 7; ++i) {
        items += (i ? "," : "") + std::string("{\"ChannelID\":") + std::to_string(i + 1) +
                 ",\"EarliestTime\":100,\"LatestTime\":\"200\"}";
    }
    reply(R"({"Num":7,"RecordTimeList":[)" + items + "]}");

    ovra_test::LogCapture log;
    // Without an array nothing can be stored, whatever room is claimed. The call still writes the
    // device's count of 7, so a caller can allocate that many and ask again.
    RecordTimeList times{100, nullptr};
    EXPECT_EQ(media.queryRecordRange(&chl, &times), 130u);
    EXPECT_EQ(times.udwNum, 7u);
    EXPECT_TRUE(log.contains("need more memory, num:7"));
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(last().target, "/OVRA/V1.0/Media/Video/Streams/Records/Range");
    EXPECT_EQ(compactJson(last().body), R"({"Num":2,"ChannelList":[1,4000000000]})");

    RecordTimeInfo entriesOut[4] = {};
    // A guard behind the three entries offered: it has to keep 99, or the call wrote past the
    // caller's room.
    entriesOut[3].udwChannelID = 99;
    // On the way in udwNum is the room in the array, on the way out the number of entries: 7
    // offered, room for 3, so 3. It has to be set again before another call.
    times = RecordTimeList{3, entriesOut};
    EXPECT_EQ(media.queryRecordRange(&chl, &times), 0u);
    EXPECT_EQ(times.udwNum, 3u);
    EXPECT_EQ(entriesOut[2].udwChannelID, 3u);
    EXPECT_EQ(entriesOut[2].ddwLatestTime, 200);
    EXPECT_EQ(entriesOut[3].udwChannelID, 99u);

    reply(R"({"Num":7})");
    times = RecordTimeList{3, entriesOut};
    EXPECT_EQ(media.queryRecordRange(&chl, &times), 0u);
    EXPECT_EQ(times.udwNum, 3u);

    // One above the limit is refused locally. The requests are cleared first so that the zero
    // below counts this call alone.
    chl.udwNum = KORVAL_MAX_RECORD_RANGE_CHN_NUM + 1;
    dev.clearRequests();
    EXPECT_EQ(media.queryRecordRange(&chl, &times), 102u);
    EXPECT_EQ(dev.requests().size(), 0u);
}

TEST_F(RecordSearch, PosSearchTask)
{
    uint32_t channels[2] = {1, 4000000000u};
    PosSearchInfo search{};
    search.dwNum = 2;
    search.pudwChannelList = channels;
    search.ddwBeginTime = 1600000000;
    // Beyond 32 bits, to show that the time goes out at full width.
    search.ddwEndTime = 5000000000LL;
    std::strcpy(search.szKeywords, "milk & \"bread\"");
    reply(R"({"TaskID":4000000001})");
    PosSearchIDInfo task{};
    EXPECT_EQ(pos.startPosRecordQuery(&search, &task), 0u);
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(last().target, "/OVRA/V1.0/POS/Record/Search");
    EXPECT_EQ(compactJson(last().body),
              R"({"Num":2,"ChannelList":[1,4000000000],"BeginTime":1600000000,"EndTime":5000000000,)"
              R"("Keywords":"milk & \"bread\""})");
    EXPECT_EQ(task.udwTaskID, 4000000001u);

    // With no channels the ChannelList is left out altogether, though Num still goes out as 0.
    search.dwNum = 0;
    reply("{}");
    EXPECT_EQ(pos.startPosRecordQuery(&search, &task), 0u);
    EXPECT_EQ(compactJson(last().body), R"({"Num":0,"BeginTime":1600000000,"EndTime":5000000000,)"
                                        R"("Keywords":"milk & \"bread\""})");
    EXPECT_EQ(task.udwTaskID, 4000000001u);  // no TaskID: left as it was

    search.dwNum = 3;
    search.pudwChannelList = nullptr;
    dev.clearRequests();
    EXPECT_EQ(pos.startPosRecordQuery(&search, &task), 102u);
    EXPECT_EQ(dev.requests().size(), 0u);

    reply(R"({"Percent":75})");
    uint32_t udwPercent = 0;
    EXPECT_EQ(pos.getPosSearchProg(7, &udwPercent), 0u);
    EXPECT_EQ(last().method, "GET");
    EXPECT_EQ(last().target, "/OVRA/V1.0/POS/Record/SearchProgress?TaskID=7");
    EXPECT_EQ(udwPercent, 75u);

    reply("{}");
    EXPECT_EQ(pos.stopPosRecordQuery(4000000001u), 0u);
    EXPECT_EQ(last().method, "DELETE");
    EXPECT_EQ(last().target, "/OVRA/V1.0/POS/Record/Search?TaskID=4000000001");
    EXPECT_EQ(last().body, "");
}

TEST_F(RecordSearch, PosResultPageIsBoundedByTheCallerArray)
{
    std::string items;
    // Channel i + 1 begins at 1000 + i, so the tenth record is channel 10 beginning at 1009.
    for (int i = 0; i < 25; ++i) {
        items += (i ? "," : "") + std::string("{\"ChannelID\":") + std::to_string(i + 1) + ",\"Begin\":" +
                 std::to_string(1000 + i) + "}";
    }
    PosRecordParam param{9, 25, 1};
    PosRecordInfo records[11] = {};
    // The eleventh record is a guard, since the page below offers room for ten.
    records[10].udwChannelID = 77;

    reply(R"({"Percent":-1,"Total":300,"Num":25,"RecordInfoList":[)" + items + "]}");
    // The third value is the room for records and comes back as the number stored: 25 sent, room
    // for 10, so 10. The percentage is signed, and the device's -1 is kept.
    PosRecordInfos page{0, 0, 10, records};
    EXPECT_EQ(pos.queryPosRecord(&param, &page), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/POS/Record/SearchResult");
    EXPECT_EQ(compactJson(last().body), R"({"TaskID":9,"Limit":25,"Page":1})");
    EXPECT_EQ(page.dwPercent, -1);
    EXPECT_EQ(page.udwTotal, 300u);
    EXPECT_EQ(page.udwNum, 10u);
    EXPECT_EQ(records[9].udwChannelID, 10u);
    EXPECT_EQ(records[9].ddwBegin, 1009);
    EXPECT_EQ(records[10].udwChannelID, 77u);

    // A shorter array than the count fills what the array has.
    reply(R"({"Num":25,"RecordInfoList":[{"ChannelID":5}]})");
    page = PosRecordInfos{0, 0, 10, records};
    EXPECT_EQ(pos.queryPosRecord(&param, &page), 0u);
    EXPECT_EQ(page.udwNum, 1u);

    ovra_test::LogCapture log;
    // The count of 25 alone triggers the refusal for a null array, as the list itself is empty. A
    // count of 0 needs no memory and succeeds.
    reply(R"({"Num":25,"RecordInfoList":[]})");
    page = PosRecordInfos{0, 0, 10, nullptr};
    EXPECT_EQ(pos.queryPosRecord(&param, &page), 130u);
    EXPECT_TRUE(log.contains("need more memory, number:25"));
    reply(R"({"Num":0})");
    page = PosRecordInfos{0, 0, 10, nullptr};
    EXPECT_EQ(pos.queryPosRecord(&param, &page), 0u);
    EXPECT_EQ(page.udwNum, 0u);

    reply(R"({"Num":4})");
    page = PosRecordInfos{0, 0, 10, records};
    EXPECT_EQ(pos.queryPosRecord(&param, &page), 0u);
    EXPECT_EQ(page.udwNum, 4u);
}
