/*
 * Answers recording search, plus search and replay requests out of a list of recordings that the
 * caller passes in each time. A start request is turned into a Criteria, run over the list at
 * once, and kept as a Search under a new token; results requests then walk through the stored hits
 * page by page, and an end request drops the entry. Hits are positions in the list, so the same
 * list, in the same order, has to come with the later results requests. Nothing here locks the
 * table of searches, so calls on one desk must not overlap.
 */
#include "onvif_recordings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "onvif_camera.h"
#include "onvif_media.h"

namespace devsim {

namespace {

const char kSearchNs[] = "http://www.onvif.org/ver10/search/wsdl";
const char kPlusNs[] = "http://www.onvif.org/ver10/plus/wsdl";
const char kReplayNs[] = "http://www.onvif.org/ver10/replay/wsdl";
const int64_t kFirstOfJanuary2024 = 1704067200;

std::string dateTime(int64_t seconds)
{
    time_t t = static_cast<time_t>(seconds);
    struct tm tm = {};
    // A time such as 2024-01-01T08:00:00Z takes 20 characters and the terminator, which fits the
    // 32 bytes.
    char text[32] = {};
    gmtime_r(&t, &tm);
    strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// "YYYY-MM-DDTHH:MM:SS" in UTC (a trailing "Z" or fraction is ignored);
// false when the text is no such time.
bool parseDateTime(const std::string &text, int64_t *seconds)
{
    struct tm tm = {};
    // Scanning stops after the sixth number, so what follows the seconds is not looked at. A bare
    // date yields three numbers and fails, leaving *seconds untouched.
    if (sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
               &tm.tm_sec) != 6) {
        return false;
    }
    // struct tm counts years from 1900 and months from 0, so 2024-01 becomes 124 and 0. timegm
    // then reads the fields as UTC, which keeps the host's time zone out of the result.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    *seconds = static_cast<int64_t>(timegm(&tm));
    return true;
}

// The number after `key = "` in the filter text.
bool filterNumber(const std::string &filter, const std::string &key, int64_t *value)
{
    size_t at = filter.find(key);
    if (at == std::string::npos) {
        return false;
    }
    // The number is taken from the first quote after the key, whatever stands between them.
    // EarliestRecording = "1704096000" gives 1704096000, which is 08:00 on 1 January 2024.
    at = filter.find('"', at);
    if (at == std::string::npos) {
        return false;
    }
    char *end = nullptr;
    *value = strtoll(filter.c_str() + at + 1, &end, 10);
    // strtoll leaves end at the start when it finds no digits, which tells a missing number from a
    // real 0.
    return end != filter.c_str() + at + 1;
}

bool contains(const std::vector<std::string> &list, const std::string &item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The time range and sources a search asks for, and for the plus search its
// recording types and stream.
struct Criteria {
    bool timed = false;
    int64_t begin = 0;
    int64_t end = 0;
    std::vector<std::string> sources;
    bool plus = false;
    std::vector<std::string> types;
    bool anyType = false;  // relation "Or"
    bool third = false;

    bool matches(const OnvifRecording &r) const
    {
        // An empty source list means every source.
        if (!sources.empty() && !contains(sources, r.source)) {
            return false;
        }
        // The ranges need to overlap, not contain each other, and both ends count. A recording
        // from 08:00 to 08:30 matches a search from 08:30 to 09:00, but not one that begins at
        // 08:31.
        if (timed && (r.start > end || r.end < begin)) {
            return false;
        }
        if (!plus) {
            return true;
        }
        // The stream must agree both ways: a plus search that does not ask for the third stream
        // gets no third-stream recordings. The other searches have returned above and see both
        // kinds.
        if (r.thirdStream != third) {
            return false;
        }
        if (types.empty()) {
            return true;
        }
        size_t found = 0;
        for (const std::string &type : types) {
            found += contains(r.types, type) ? 1 : 0;
        }
        // For the wanted types Motion and LineDetect, a recording with just Motion has found = 1
        // and passes with "Or" alone; one with both has found = 2 and passes either way.
        return anyType ? found > 0 : found == types.size();
    }
};

std::string recordingInformation(const OnvifRecording &r)
{
    return "<tt:RecordingInformation>" + xmlElement("tt:RecordingToken", r.token) + "<tt:Source>" +
           xmlElement("tt:SourceId", r.source) + xmlElement("tt:Name", r.source) + xmlElement("tt:Location", "devsim") +
           xmlElement("tt:Description", "") + xmlElement("tt:Address", r.source) + "</tt:Source>" +
           xmlElement("tt:EarliestRecording", dateTime(r.start)) + xmlElement("tt:LatestRecording", dateTime(r.end)) +
           xmlElement("tt:Content", "") + xmlElement("tt:RecordingStatus", "Stopped") + "</tt:RecordingInformation>";
}

// Writes one state change of a recording: IsRecording is true at its start and false at its end.
// results() calls it twice per hit to give the pair.
std::string recordingEvent(const OnvifRecording &r, bool starting)
{
    const int64_t at = starting ? r.start : r.end;
    return "<tt:Result>" + xmlElement("tt:RecordingToken", r.token) + "<tt:TrackToken></tt:TrackToken>" +
           xmlElement("tt:Time", dateTime(at)) +
           "<tt:Event><wsnt:Topic Dialect=\"http://www.onvif.org/ver10/tev/topicExpression/ConcreteSet\">"
           "tns1:RecordingHistory/Recording/State</wsnt:Topic><wsnt:Message><tt:Message UtcTime=\"" +
           dateTime(at) + "\"><tt:Source><tt:SimpleItem Name=\"RecordingToken\" Value=\"" + xmlText(r.token) +
           "\"/></tt:Source><tt:Data><tt:SimpleItem Name=\"IsRecording\" Value=\"" + (starting ? "true" : "false") +
           "\"/></tt:Data></tt:Message></wsnt:Message></tt:Event>" + xmlElement("tt:StartStateEvent", "false") +
           "</tt:Result>";
}

std::string plusResult(const OnvifRecording &r)
{
    std::string xml = "<tplt:Result>" + xmlElement("tplt:RecordingToken", r.token) + "<tplt:TimePeriod>" +
                      xmlElement("tplt:StartTime", dateTime(r.start)) + xmlElement("tplt:EndTime", dateTime(r.end)) +
                      "</tplt:TimePeriod>";
    for (const std::string &type : r.types) {
        xml += xmlElement("tplt:RecordingType", type);
    }
    // A size of 0 is still written; a negative one leaves the element out.
    if (r.size >= 0) {
        xml += xmlElement("tplt:RecordingSize", std::to_string(r.size));
    }
    return xml + "</tplt:Result>";
}

}  // namespace

OnvifRecordings OnvifRecordings::sample()
{
    // Turns a time of that day into seconds since 1970: at(8, 30) is 1704067200 + 28800 + 1800 =
    // 1704097800.
    auto at = [](int hour, int minute) { return kFirstOfJanuary2024 + hour * 3600 + minute * 60; };
    OnvifRecordings recs;
    // The values follow the order of the fields in OnvifRecording, so a change of that order has
    // to be made here too.
    recs.recordings = {
        {"REC_VS1_0001", "VS_1", at(8, 0), at(8, 30), {"Normal"}, 1024, false},
        {"REC_VS1_0002", "VS_1", at(9, 0), at(9, 10), {"Motion"}, 512, false},
        {"REC_VS1_0003", "VS_1", at(10, 0), at(10, 5), {"Motion", "LineDetect"}, 256, false},
        {"REC_VS1_0004", "VS_1", at(11, 0), at(11, 20), {"Normal"}, 2048, true},
        {"REC_VS1_0005", "VS_1", at(12, 0), at(12, 15), {"Smart", "Motion"}, 128, false},
        {"REC_VS2_0001", "VS_2", at(8, 0), at(9, 0), {"Normal"}, 4096, false},
    };
    return recs;
}

// Runs the whole search now and stores its hits, so results() has nothing left to match. A search
// without hits still gets a token and an entry.
std::string OnvifSearchDesk::start(const OnvifRecordings &recordings, const SoapRequest &request, bool events,
                                   bool plus)
{
    Criteria c;
    c.plus = plus;
    if (plus) {
        c.sources = request.texts("IncludedSources");
        // Both bounds must parse for the time limit to apply. With one of them missing or
        // unreadable, timed stays false and recordings of any time match.
        c.timed = parseDateTime(request.text("StartPoint"), &c.begin) && parseDateTime(request.text("EndPoint"), &c.end);
        c.types = request.texts("RecordingType");
        c.anyType = request.text("RelationType") == "Or";
        c.third = request.text("StreamType") == "Third";
    } else {
        c.sources = request.texts("Token");
        if (events) {
            c.timed = parseDateTime(request.text("StartPoint"), &c.begin) &&
                      parseDateTime(request.text("EndPoint"), &c.end);
        } else {
            // This search carries its range inside the filter text, as seconds and not as dates.
            // EarliestRecording gives the lower bound and LatestRecording the upper one.
            const std::string filter = request.text("RecordingInformationFilter");
            c.timed = filterNumber(filter, "EarliestRecording", &c.begin) &&
                      filterNumber(filter, "LatestRecording", &c.end);
        }
    }
    Search search;
    search.events = events;
    search.plus = plus;
    for (size_t i = 0; i < recordings.recordings.size(); ++i) {
        if (c.matches(recordings.recordings[i])) {
            search.hits.push_back(i);
        }
    }
    // One counter serves all three kinds, so RecordingSearch_1 may be followed by EventSearch_2.
    // Ending a search does not give its number back.
    const std::string token = std::string(plus ? "PlusSearch_" : events ? "EventSearch_" : "RecordingSearch_") +
                              std::to_string(++m_counter);
    m_searches[token] = search;
    if (plus) {
        return "<tpl:StartRecordingSearchResponse>" + xmlElement("tpl:SearchToken", token) +
               "</tpl:StartRecordingSearchResponse>";
    }
    const std::string op = events ? "FindEventsResponse" : "FindRecordingsResponse";
    return "<tse:" + op + ">" + xmlElement("tse:SearchToken", token) + "</tse:" + op + ">";
}

std::string OnvifSearchDesk::results(const OnvifRecordings &recordings, const SoapRequest &request, bool *unknown)
{
    auto it = m_searches.find(request.text("SearchToken"));
    if (it == m_searches.end()) {
        *unknown = true;
        return "";
    }
    // A reference, because the advance of leads and next has to stay in the table for the next
    // request.
    Search &s = it->second;
    std::string state;
    std::string items;
    // Lead replies do not move next. With two lead states, the third reply is the first to carry
    // hits, and it begins at the first one.
    if (s.leads < recordings.leadStates.size()) {
        state = recordings.leadStates[s.leads++];
    } else {
        // The wrap comes before the page is counted, so the reply after the last hit starts again
        // at the first. Without hits both values are 0 and each reply is empty.
        if (recordings.endless && s.next == s.hits.size()) {
            s.next = 0;
        }
        size_t n = s.hits.size() - s.next;
        if (recordings.pageSize != 0) {
            n = std::min(n, recordings.pageSize);
        }
        // atoi gives 0 for empty or non-numeric text, which counts as no limit.
        const int maxResults = atoi(request.text("MaxResults").c_str());
        if (maxResults > 0) {
            // An event hit becomes two results, so the limit is halved: 10 allows 5 recordings.
            // The minimum of one keeps a limit of 1 from stalling the search.
            n = std::min(n, static_cast<size_t>(s.events ? std::max(1, maxResults / 2) : maxResults));
        }
        for (size_t i = s.next; i < s.next + n; ++i) {
            const OnvifRecording &r = recordings.recordings.at(s.hits[i]);
            if (s.plus) {
                items += plusResult(r);
            } else if (s.events) {
                items += recordingEvent(r, true) + recordingEvent(r, false);
            } else {
                items += recordingInformation(r);
            }
        }
        s.next += n;
        // "Completed" comes with the last page, not after it: three hits at two per page give
        // Searching, then Completed. A search without hits completes in its first reply after the
        // lead states. The entry stays open until an end request.
        state = s.next == s.hits.size() && !recordings.endless ? "Completed" : "Searching";
    }
    // The form of the reply follows how the search was started, not which results operation asked
    // for it.
    if (s.plus) {
        return "<tpl:GetRecordingSearchResultsResponse><tpl:ResultList>" + xmlElement("tplt:SearchState", state) + items +
               "</tpl:ResultList></tpl:GetRecordingSearchResultsResponse>";
    }
    const std::string op = s.events ? "GetEventSearchResultsResponse" : "GetRecordingSearchResultsResponse";
    return "<tse:" + op + "><tse:ResultList>" + xmlElement("tt:SearchState", state) + items + "</tse:ResultList></tse:" +
           op + ">";
}

std::string OnvifSearchDesk::answer(const OnvifRecordings &recordings, const SoapRequest &request,
                                    const std::string &host, bool *found, bool *unknown)
{
    *found = true;
    *unknown = false;
    const std::string &op = request.operation;
    const bool search = request.operationNs == kSearchNs;
    const bool plus = request.operationNs == kPlusNs;
    if (search && op == "FindRecordings") {
        return start(recordings, request, false, false);
    }
    if (search && op == "FindEvents") {
        return start(recordings, request, true, false);
    }
    if (plus && op == "StartRecordingSearch") {
        return start(recordings, request, false, true);
    }
    if ((search && (op == "GetRecordingSearchResults" || op == "GetEventSearchResults")) ||
        (plus && op == "GetRecordingSearchResults")) {
        return results(recordings, request, unknown);
    }
    if ((search && op == "EndSearch") || (plus && op == "EndRecordingSearch")) {
        // erase returns how many entries it removed, so ending the same search twice reports the
        // second request as unknown.
        if (m_searches.erase(request.text("SearchToken")) == 0) {
            *unknown = true;
            return "";
        }
        return search ? "<tse:EndSearchResponse>" + xmlElement("tse:Endpoint", dateTime(time(nullptr))) +
                            "</tse:EndSearchResponse>"
                      : std::string("<tpl:EndRecordingSearchResponse/>");
    }
    if (request.operationNs == kReplayNs && op == "GetReplayUri") {
        const std::string token = request.text("RecordingToken");
        const bool known = std::any_of(recordings.recordings.begin(), recordings.recordings.end(),
                                       [&](const OnvifRecording &r) { return r.token == token; });
        if (!known) {
            *unknown = true;
            return "";
        }
        // The token is appended directly, so a replayBase has to bring its own closing slash.
        const std::string base = recordings.replayBase.empty() ? "rtsp://" + host + "/replay/" : recordings.replayBase;
        return "<trp:GetReplayUriResponse>" + xmlElement("trp:Uri", base + token) + "</trp:GetReplayUriResponse>";
    }
    *found = false;
    return "";
}

}  // namespace devsim
