// The recording searches of the search service and of the plus service
// against the simulated camera: what starts a search, and how the polled
// results become entries.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "onvif_fixture.h"
#include "src/onvif/plus_Onvif.h"
#include "src/onvif/search_Onvif.h"
#include "support/hostile_lists.h"

namespace onvif_test {

namespace {

// The code for several ends of a call: a search that stays queued or brings nothing, an answer
// without a search token, a motion rule without cells. The tests keep it apart from 102 (a SOAP
// fault or a refused file type), 11 (no result list from the search service) and 202 (a bound of
// one call reached).
constexpr uint32_t kFail = 0xFFFFFFFFu;
constexpr int64_t kJan1 = 1704067200;  // 2024-01-01T00:00:00Z

// Seconds since the epoch for a UTC time on 2024-01-01, so at(8, 0) is kJan1 + 28800. The same
// instant shows as minute 480 in describe().
int64_t at(int iHour, int iMinute)
{
    return kJan1 + iHour * 3600 + iMinute * 60;
}

// Both services run against the one simulated camera, so a search started through either counts in
// its openSearches(). The tests either let the camera hold recordings and page through them, or
// replace the answer of one operation to force a reply the recordings would not give.
class SearchServiceTest : public CameraTest {
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        attach(m_search, "/onvif/search_service");
        attach(m_plus, "/onvif/plus");
        // The 8 bounds the polls that bring no results. The library gives up on the one after,
        // which is why the endless Searching cases below count 9 requests. Raising it here changes
        // those counts and the expected log text.
        m_search.setPolling({1, 8});
        m_plus.setPolling({1, 8});
    }
    // The entries as "name begin-end", begin and end as minutes of the day.
    static std::string describe(CRecordQryList &list)
    {
        std::string strOut;
        for (const RecordFileEntry &e : list.m_lstRecord) {
            // Whole minutes since midnight, the seconds cut off: 08:00 to 08:30 reads "480-510". A
            // difference of less than a minute can go unseen in these comparisons.
            strOut += (strOut.empty() ? "" : "; ") + e.strFileName + " " + std::to_string((e.ddwBegin - kJan1) / 60) +
                      "-" + std::to_string((e.ddwEnd - kJan1) / 60);
        }
        return strOut;
    }
    // The channel does not choose the source here: the video source token goes to
    // startRecordingSearch as its own argument. The period is the day up to 23:59:00.
    RecordFindCond findCond(uint32_t udwFileType, uint32_t udwStream)
    {
        RecordFindCond stCond = {};
        stCond.udwChannelID = 1;
        stCond.udwStreamIndex = udwStream;
        stCond.dwFileType = udwFileType;
        stCond.ddwBegin = at(0, 0);
        stCond.ddwEnd = at(23, 59);
        return stCond;
    }
    CSearchOnvif m_search;
    CPlusOnvif m_plus;
};

// A results answer of the search service with these states, one per poll.
std::string recordingPage(const std::string &strState, const std::string &strItems = std::string())
{
    return "<tse:GetRecordingSearchResultsResponse><tse:ResultList><tt:SearchState>" + strState + "</tt:SearchState>" +
           strItems + "</tse:ResultList></tse:GetRecordingSearchResultsResponse>";
}

}  // namespace

TEST_F(SearchServiceTest, FindRecordingsRequestAndPagedResults)
{
    std::string strToken;
    // Small numbers make the filter easy to read: this call puts the period into the filter
    // expression as plain epoch seconds, while findEvents and the plus search send it as UTC date
    // and time.
    ASSERT_EQ(m_search.findRecordings("VS_1", 1000, 2000, strToken), 0u);
    EXPECT_EQ(strToken, "RecordingSearch_1");
    const devsim::SoapRequest req = m_camera.requests("FindRecordings").at(0);
    EXPECT_EQ(req.action, "http://www.onvif.org/ver10/search/wsdl/FindRecordings");
    EXPECT_EQ(req.text("RecordingInformationFilter"),
              "boolean(//SearchTime[@EarliestRecording = \"1000\"]) and "
              "boolean(//SearchTime[@LatestRecording = \"2000\"])");
    EXPECT_EQ(req.texts("Token"), std::vector<std::string>{"VS_1"});
    EXPECT_EQ(req.element("IncludedSources").find("Type="), std::string::npos);
    EXPECT_EQ(req.text("KeepAliveTime"), "PT00H00M10S");
    // element() gives the whole markup of an element, so an empty string means it was not sent at
    // all.
    EXPECT_EQ(req.element("MaxMatches"), "");

    // The device's recordings of the day on VS_1, one per reply, behind two
    // Queued and one Searching reply.
    devsim::OnvifRecordings recs = devsim::OnvifRecordings::sample();
    recs.pageSize = 2;
    recs.leadStates = {"Queued", "Queued", "Searching"};
    m_camera.setRecordings(recs);
    // The new token overwrites the first one, so the search started with 1000 and 2000 can no
    // longer be ended from here. It is the one still open at the end of the test.
    ASSERT_EQ(m_search.findRecordings("VS_1", at(0, 0), at(23, 59), strToken), 0u);
    CRecordQryList list;
    ASSERT_EQ(m_search.getRecordingsResult(strToken, list), 0u);
    EXPECT_EQ(describe(list), "REC_VS1_0001 480-510; REC_VS1_0002 540-550; REC_VS1_0003 600-605; "
                              "REC_VS1_0004 660-680; REC_VS1_0005 720-735");
    // This service's recording results carry no event types, so the entries have none; the plus
    // results fill them in.
    EXPECT_TRUE(list.front().vecEventTypes.empty());
    const std::vector<devsim::SoapRequest> polls = m_camera.requests("GetRecordingSearchResults");
    // Three lead replies, then five recordings in pages of two, which takes three more: 3 + 3 = 6.
    ASSERT_EQ(polls.size(), 6u);
    EXPECT_EQ(polls[0].text("SearchToken"), strToken);
    EXPECT_EQ(polls[0].text("MinResults"), "0");
    EXPECT_EQ(polls[0].text("MaxResults"), "256");
    EXPECT_EQ(polls[0].text("WaitTime"), "PT0S");
    EXPECT_NE(polls[0].nonce, polls[1].nonce) << "every poll is signed afresh";
    EXPECT_EQ(m_search.endSearch(strToken), 0u);
    EXPECT_EQ(m_camera.openSearches(), 1u) << "the first search was never ended";
}

TEST_F(SearchServiceTest, CollectionStatesAndLimits)
{
    // Two limits are at work. Queued replies end the call at the sixth, before the general bound
    // is reached; Searching replies without results run to 8 polls and fail on the ninth. An empty
    // state stands for a reply without a result list, which ends the call on the first poll with
    // 11.
    const struct {
        const char *pszName;
        std::vector<std::string> vecStates;  // the polls' states; the last one repeats
        uint32_t udwRet;
        size_t udwPolls;
        const char *pszLog;
    } cases[] = {
        {"queued twice, searching, completed", {"Queued", "Queued", "Searching", "Completed"}, 0, 4, nullptr},
        {"unknown does not count as queued", {"Unknown", "Unknown", "Queued", "Completed"}, 0, 4, nullptr},
        {"six queued replies", {"Queued"}, kFail, 6, "Get Recoring Results fail, dwWaitTimes : 6, url : "},
        {"searching without end", {"Searching"}, kFail, 9, "Search not completed after 8 polls without results"},
        {"no result list", {""}, 11, 1, "ResultList is null"},
    };
    for (const auto &c : cases) {
        size_t udwPoll = 0;
        // The handler holds references to udwPoll and c, so it may only be called within this pass
        // of the loop. The next pass sets a new one before it collects.
        m_camera.answer("tse:GetRecordingSearchResults", [&](const devsim::SoapRequest &) {
            // The index stops at the last state, so {"Queued"} answers each poll with Queued, and
            // a list ending in Completed would go on answering Completed if polled too often. The
            // poll count below would then show it.
            const std::string &strState = c.vecStates[std::min(udwPoll++, c.vecStates.size() - 1)];
            return strState.empty() ? std::string("<tse:GetRecordingSearchResultsResponse/>") : recordingPage(strState);
        });
        m_camera.clearRequests();
        CRecordQryList list;
        // No search was started under this token; the replaced answer does not look at it.
        EXPECT_EQ(m_search.getRecordingsResult("S1", list), c.udwRet) << c.pszName;
        EXPECT_EQ(count("GetRecordingSearchResults"), c.udwPolls) << c.pszName;
        if (c.pszLog != nullptr) {
            EXPECT_TRUE(m_log.contains(c.pszLog)) << c.pszName;
        }
    }
}

// A search that never completes, every reply Searching with results: a
// collection stops once its list is full, or after the poll bound when the
// results are few, with 202 and what came kept.
TEST_F(SearchServiceTest, ASearchThatNeverCompletesEndsAtTheBoundOfOneCall)
{
    // Taken from the library, so the expected numbers follow if the list's capacity changes. The
    // log text checked at the end does not: it holds 257 and 512 as fixed numbers.
    const size_t udwCapacity = queryListCapacity<RecordFileEntry>();
    using Start = std::function<uint32_t(std::string &)>;
    using Collect = std::function<uint32_t(const std::string &, CRecordQryList &)>;
    const Start recordings = [&](std::string &t) { return m_search.findRecordings("VS_1", at(0, 0), at(23, 59), t); };
    const Start events = [&](std::string &t) { return m_search.findEvents("VS_1", at(0, 0), at(23, 59), t); };
    // File type 2 is Motion, which has a row in the type table; type 0 would be refused before a
    // search starts.
    const Start plus = [&](std::string &t) { return m_plus.startRecordingSearch("VS_1", findCond(2, 0), t); };
    const Collect recordingResults = [&](const std::string &t, CRecordQryList &l) {
        return m_search.getRecordingsResult(t, l);
    };
    const Collect eventResults = [&](const std::string &t, CRecordQryList &l) {
        return m_search.getEventSearchResult(t, l);
    };
    const Collect plusResults = [&](const std::string &t, CRecordQryList &l) {
        return m_plus.GetRecordingSearchResults(t, l);
    };
    // With 256 results a reply, capacity / 256 polls fill the list, and one more brings results
    // that no longer fit: 256 + 1 = 257 polls. With one result a reply, the list stays far from
    // full and the page bound of 512 ends the call, leaving 512 entries.
    const struct {
        const char *pszName;
        // References to the named functions above, which outlive the table.
        const Start &start;
        const Collect &collect;
        size_t udwRecordings;  // the results a reply brings
        size_t udwPolls;
        size_t udwEntries;
    } cases[] = {
        {"recordings, full after 256 polls", recordings, recordingResults, 256, udwCapacity / 256 + 1, udwCapacity},
        {"plus results, full after 256 polls", plus, plusResults, 256, udwCapacity / 256 + 1, udwCapacity},
        {"one event pair a reply: the poll bound", events, eventResults, 1, kListWalkMaxPages, kListWalkMaxPages},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszName);
        m_camera.setRecordings(korval_test::endlessRecordings(c.udwRecordings));
        std::string strToken;
        ASSERT_EQ(c.start(strToken), 0u);
        // Drops the request that started the search, so that the total below counts polls alone.
        m_camera.clearRequests();
        CRecordQryList list;
        // The code is 202 and not kFail because each reply brought results: the bound of 8 polls
        // applies to polls without any.
        EXPECT_EQ(c.collect(strToken, list), 202u);
        EXPECT_EQ(m_camera.requests().size(), c.udwPolls);
        EXPECT_EQ(list.size(), c.udwEntries);
        // Only the full list is marked as overflowed. At the poll bound the list is cut short as
        // well, but only the return code says so.
        EXPECT_EQ(list.overflowed(), c.udwEntries == udwCapacity);
    }
    EXPECT_TRUE(m_log.contains("search results past the bound of one list, polls : 257"));
    EXPECT_TRUE(m_log.contains("search not completed after 512 polls"));
}

// Events are paired within a reply: a start, then its end; a track's event
// is skipped; a last start without an end is dropped. A start without a
// recording token takes the previous entry's.
TEST_F(SearchServiceTest, EventsPairIntoEntries)
{
    // Start and end events look alike here, with the same StartStateEvent, so only their order can
    // pair them. A null recording leaves the token element out, and an empty track makes it an
    // event of the recording itself. Minutes count from 08:00 and must stay below 60.
    auto event = [](const char *pszRecording, const char *pszTrack, int iMinute) {
        return std::string("<tt:Result>") +
               (pszRecording != nullptr ? std::string("<tt:RecordingToken>") + pszRecording + "</tt:RecordingToken>"
                                        : std::string()) +
               "<tt:TrackToken>" + pszTrack + "</tt:TrackToken><tt:Time>2024-01-01T08:" +
               (iMinute < 10 ? "0" : "") + std::to_string(iMinute) +
               ":00Z</tt:Time><tt:StartStateEvent>false</tt:StartStateEvent></tt:Result>";
    };
    size_t udwPoll = 0;
    m_camera.answer("tse:GetEventSearchResults", [&](const devsim::SoapRequest &) {
        const std::string strHead = "<tse:GetEventSearchResultsResponse><tse:ResultList><tt:SearchState>";
        const std::string strTail = "</tse:ResultList></tse:GetEventSearchResultsResponse>";
        if (udwPoll++ == 0) {
            // Minute 1 starts an entry, the track's event at 2 is passed over, and 3 ends it:
            // 481-483. Minute 4 starts another whose end is not in this reply.
            return strHead + "Searching</tt:SearchState>" + event("R1", "", 1) + event("R1", "VIDEO001", 2) +
                   event("R1", "", 3) + event("R1", "", 4) + strTail;
        }
        // If the start at minute 4 were carried over, it would pair with minute 10 and shift all
        // that follows. Instead 10 and 20 make 490-500, and 30 and 40, both without a token, make
        // 510-520 under R2.
        return strHead + "Completed</tt:SearchState>" + event("R2", "", 10) + event(nullptr, "", 20) +
               event(nullptr, "", 30) + event(nullptr, "", 40) + strTail;
    });
    CRecordQryList list;
    ASSERT_EQ(m_search.getEventSearchResult("S1", list), 0u);
    EXPECT_EQ(describe(list), "R1 481-483; R2 490-500; R2 510-520");
    const devsim::SoapRequest poll = m_camera.requests("GetEventSearchResults").at(0);
    EXPECT_EQ(poll.text("MaxResults"), "256");
    // Unlike the poll for recordings, the poll for events sends neither MinResults nor WaitTime.
    EXPECT_EQ(poll.element("MinResults"), "");
    EXPECT_EQ(poll.element("WaitTime"), "");

    m_camera.answer("tse:GetEventSearchResults", "<tse:GetEventSearchResultsResponse/>");
    EXPECT_EQ(m_search.getEventSearchResult("S1", list), 11u);
    EXPECT_TRUE(m_log.contains("Get event search reault responce is null"));
}

TEST_F(SearchServiceTest, FindEventsOverTheSimulatedRecordings)
{
    devsim::OnvifRecordings recs = devsim::OnvifRecordings::sample();
    // A page counts recordings, not events: the start and end of one recording come in the same
    // reply, as the pairing needs.
    recs.pageSize = 1;
    m_camera.setRecordings(recs);
    std::string strToken;
    // VS_2 has one recording in this period, so the result also shows that the source token limits
    // the search.
    ASSERT_EQ(m_search.findEvents("VS_2", at(7, 0), at(23, 0), strToken), 0u);
    const devsim::SoapRequest req = m_camera.requests("FindEvents").at(0);
    EXPECT_EQ(req.text("StartPoint"), "2024-01-01T07:00:00Z");
    EXPECT_EQ(req.text("EndPoint"), "2024-01-01T23:00:00Z");
    EXPECT_EQ(req.text("IncludeStartState"), "false");
    EXPECT_EQ(req.text("KeepAliveTime"), "PT00H00M10S");
    EXPECT_EQ(req.element("SearchFilter"), "");
    EXPECT_EQ(req.element("RecordingInformationFilter"), "");
    CRecordQryList list;
    ASSERT_EQ(m_search.getEventSearchResult(strToken, list), 0u);
    EXPECT_EQ(describe(list), "REC_VS2_0001 480-540");
    ASSERT_EQ(m_search.endSearch(strToken), 0u);
    EXPECT_EQ(m_camera.requests("EndSearch").at(0).text("SearchToken"), strToken);
    EXPECT_EQ(m_camera.openSearches(), 0u);

    // Ending a search the device no longer has: the fault, at warning level.
    EXPECT_EQ(m_search.endSearch(strToken), 102u);
    EXPECT_NE(logLine("Get record search result fail, errcode").find("[WAR]"), std::string::npos);
    // A filled token shows that a failed start leaves the caller's string alone. The answer is a
    // valid response without a search token, which counts as a failure although the request itself
    // went through.
    std::string strNone = "kept";
    m_camera.answer("tse:FindEvents", "<tse:FindEventsResponse/>");
    EXPECT_EQ(m_search.findEvents("VS_2", 0, 1, strNone), kFail);
    EXPECT_EQ(strNone, "kept");
    EXPECT_TRUE(m_log.contains("Failed to find events"));
}

// The plus search by file type: the type's name as the one recording type,
// "And", the source cut to 31 characters, no MaxMatches, KeepAliveTime 0;
// the third stream as a literal extension.
TEST_F(SearchServiceTest, PlusSearchByFileType)
{
    // 43 characters, so the cut to 31 leaves "VS_" and 28 times x.
    const std::string strLongSource = "VS_" + std::string(40, 'x');
    // Stream indexes count from 0, so 2 is the third stream; 0 and 1 send no StreamType. Type 0 is
    // refused at this level: the device class handles it before it gets here, by an event search
    // or, for the third stream, as Normal.
    const struct {
        uint32_t udwFileType;
        uint32_t udwStream;
        const char *pszType;  // null: refused before any request
        bool bThird;
    } cases[] = {
        {1, 0, "Normal", false}, {2, 1, "Motion", false}, {8, 2, "LineDetect", true}, {14, 0, "CareArticle", false},
        {15, 0, nullptr, false}, {25, 2, nullptr, false}, {0, 0, nullptr, false},
    };
    for (const auto &c : cases) {
        m_camera.clearRequests();
        std::string strToken;
        const uint32_t udwRet = m_plus.startRecordingSearch(strLongSource, findCond(c.udwFileType, c.udwStream), strToken);
        if (c.pszType == nullptr) {
            EXPECT_EQ(udwRet, 102u) << c.udwFileType;
            EXPECT_EQ(count("StartRecordingSearch"), 0u) << c.udwFileType;
            // Nothing was sent, so there is no request to look into, and at(0) below would throw.
            continue;
        }
        ASSERT_EQ(udwRet, 0u) << c.udwFileType;
        // Only the start of the token is compared, because its serial number differs from case to
        // case.
        EXPECT_EQ(strToken.rfind("PlusSearch_", 0), 0u);
        const devsim::SoapRequest req = m_camera.requests("StartRecordingSearch").at(0);
        EXPECT_EQ(req.action, "http://www.onvif.org/ver10/plus/wsdl/StartRecordingSearch");
        EXPECT_EQ(req.text("StartPoint"), "2024-01-01T00:00:00Z");
        EXPECT_EQ(req.text("EndPoint"), "2024-01-01T23:59:00Z");
        EXPECT_EQ(req.texts("IncludedSources"), std::vector<std::string>{strLongSource.substr(0, 31)});
        EXPECT_EQ(req.texts("RecordingType"), std::vector<std::string>{c.pszType});
        EXPECT_EQ(req.text("RelationType"), "And");
        EXPECT_EQ(req.element("SmartRule"), "");
        EXPECT_EQ(req.element("MaxMatches"), "");
        EXPECT_EQ(req.text("KeepAliveTime"), "PT0S");
        EXPECT_EQ(req.element("StreamType"), c.bThird ? "<tplt:StreamType>Third</tplt:StreamType>" : "");
    }
}

// The plus search by types and motion grid: the grid packed one bit per
// cell into 256 bytes, the rule's type extension nil; without types the
// relation goes nil and no stream can be carried.
TEST_F(SearchServiceTest, PlusSmartSearchWire)
{
    SmartSearchCond stCond;
    stCond.strRelation = "And";
    stCond.ddwBegin = at(8, 0);
    stCond.ddwEnd = at(9, 0);
    stCond.udwColumns = 22;
    stCond.udwRows = 18;
    stCond.udwSensitivity = 3;
    // One byte for each of the 22 × 18 = 396 cells; on the wire they become single bits.
    stCond.vecCells.assign(396, 0);
    stCond.vecCells[0] = 1;
    // The device class refuses a 2 before it calls the service; here it is simply not selected.
    stCond.vecCells[395] = 2;  // only a byte of 1 selects
    stCond.udwStreamType = 2;
    stCond.vecRecordingTypes = {"Smart"};
    std::string strToken;
    ASSERT_EQ(m_plus.startSmartSearch("VS_1", stCond, strToken), 0u);
    devsim::SoapRequest req = m_camera.requests("StartRecordingSearch").at(0);
    EXPECT_EQ(req.texts("RecordingType"), std::vector<std::string>{"Smart"});
    EXPECT_EQ(req.text("RelationType"), "And");
    EXPECT_EQ(req.text("Columns"), "22");
    EXPECT_EQ(req.text("Rows"), "18");
    EXPECT_EQ(req.text("Sensitivity"), "3");
    // Cell 0 is the top bit of the first byte, 0x80, which with two zero bytes encodes as "gAAA".
    // The next 252 zero bytes give 336 letters A and the last byte "AA==": 3 + 252 + 1 = 256
    // bytes. Had cell 395 been selected, characters 64 to 67 would read "ABAA".
    EXPECT_EQ(req.text("Cells"), "gAAA" + std::string(336, 'A') + "AA==");
    EXPECT_EQ(req.element("Line"), "");
    EXPECT_EQ(req.element("Field"), "");
    EXPECT_EQ(req.element("TypeExtension"), "<tplt:TypeExtension xsi:nil=\"true\"/>");
    EXPECT_EQ(req.text("StreamType"), "Third");

    // Motion only: the relation nil, the stream not carried.
    stCond.vecRecordingTypes.clear();
    m_camera.clearRequests();
    ASSERT_EQ(m_plus.startSmartSearch("VS_1", stCond, strToken), 0u);
    req = m_camera.requests("StartRecordingSearch").at(0);
    EXPECT_EQ(req.element("RelationType"), "<tplt:RelationType xsi:nil=\"true\"/>");
    EXPECT_EQ(req.element("RecordingType"), "");
    EXPECT_EQ(req.element("StreamType"), "");

    // No grid and no types: no filter at all.
    SmartSearchCond stPlain;
    m_camera.clearRequests();
    ASSERT_EQ(m_plus.startSmartSearch("VS_1", stPlain, strToken), 0u);
    EXPECT_EQ(m_camera.requests("StartRecordingSearch").at(0).element("Filter"), "");

    // A rule without cells is refused before any request.
    stCond.vecCells.clear();
    m_camera.clearRequests();
    EXPECT_EQ(m_plus.startSmartSearch("VS_1", stCond, strToken), kFail);
    EXPECT_EQ(count("StartRecordingSearch"), 0u);
    EXPECT_TRUE(m_log.contains("Start smart search failed, url : "));
}

// Plus results page after page: tokens, periods, the types that the
// event-type table knows, the size.
TEST_F(SearchServiceTest, PlusResultsOverTheSimulatedRecordings)
{
    devsim::OnvifRecordings recs = devsim::OnvifRecordings::sample();
    recs.pageSize = 1;
    // Two lead replies and three matching recordings, one a page, make the 5 polls counted below.
    recs.leadStates = {"Queued", "Unknown"};
    m_camera.setRecordings(recs);
    SmartSearchCond stCond;
    stCond.strRelation = "Or";
    stCond.ddwBegin = at(0, 0);
    stCond.ddwEnd = at(23, 0);
    // With "Or" a recording needs just one of the two types, so 0001 and 0004, which have neither,
    // are left out.
    stCond.vecRecordingTypes = {"Motion", "Smart"};
    std::string strToken;
    ASSERT_EQ(m_plus.startSmartSearch("VS_1", stCond, strToken), 0u);
    CRecordQryList list;
    ASSERT_EQ(m_plus.GetRecordingSearchResults(strToken, list), 0u);
    EXPECT_EQ(describe(list), "REC_VS1_0002 540-550; REC_VS1_0003 600-605; REC_VS1_0005 720-735");
    // Types and sizes are compared apart from describe(), which shows neither.
    std::vector<std::vector<uint32_t>> vecTypes;
    std::vector<uint32_t> vecSizes;
    for (const RecordFileEntry &e : list.m_lstRecord) {
        vecTypes.push_back(e.vecEventTypes);
        vecSizes.push_back(e.udwExtra);
    }
    // Codes follow the event table: 2 is Motion and 8 is LineDetect. The last recording is the one
    // a motion-grid search finds, yet only 2 is listed, since a type name without a row in the
    // table adds no code.
    EXPECT_EQ(vecTypes, (std::vector<std::vector<uint32_t>>{{2}, {2, 8}, {2}}));
    EXPECT_EQ(vecSizes, (std::vector<uint32_t>{512, 256, 128}));
    const std::vector<devsim::SoapRequest> polls = m_camera.requests("GetRecordingSearchResults");
    ASSERT_EQ(polls.size(), 5u);
    EXPECT_EQ(polls[0].action, "http://www.onvif.org/ver10/plus/wsdl/GetRecordingSearchResults");
    EXPECT_EQ(polls[0].text("MinResults"), "0");
    EXPECT_EQ(polls[0].text("MaxResults"), "256");
    EXPECT_EQ(polls[0].element("WaitTime"), "");
    ASSERT_EQ(m_plus.endRecordingSearch(strToken), 0u);
    EXPECT_EQ(m_camera.openSearches(), 0u);

    // Six Queued replies, no result list, a search that never completes.
    m_camera.answer("tpl:GetRecordingSearchResults",
                    "<tpl:GetRecordingSearchResultsResponse><tpl:ResultList><tplt:SearchState>Queued</tplt:SearchState>"
                    "</tpl:ResultList></tpl:GetRecordingSearchResultsResponse>");
    m_camera.clearRequests();
    EXPECT_EQ(m_plus.GetRecordingSearchResults("S1", list), kFail);
    EXPECT_EQ(count("GetRecordingSearchResults"), 6u);
    m_camera.answer("tpl:GetRecordingSearchResults", "<tpl:GetRecordingSearchResultsResponse/>");
    // A reply without a result list gives kFail here, where the search service returns 11 for the
    // same case.
    EXPECT_EQ(m_plus.GetRecordingSearchResults("S1", list), kFail);
    EXPECT_TRUE(m_log.contains("Get Recoring Results fail."));
    m_camera.answer("tpl:GetRecordingSearchResults",
                    "<tpl:GetRecordingSearchResultsResponse><tpl:ResultList><tplt:SearchState>Searching"
                    "</tplt:SearchState></tpl:ResultList></tpl:GetRecordingSearchResultsResponse>");
    m_camera.clearRequests();
    EXPECT_EQ(m_plus.GetRecordingSearchResults("S1", list), kFail);
    // The same bound as in the search service: 8 polls without results, and the ninth ends the
    // call.
    EXPECT_EQ(count("GetRecordingSearchResults"), 9u);
}

}  // namespace onvif_test
