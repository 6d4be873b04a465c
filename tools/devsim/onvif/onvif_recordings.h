// The recordings of devsim::OnvifCamera and the searches over them: the
// recording search service (FindRecordings, FindEvents, their results,
// EndSearch), the plus service's search (StartRecordingSearch by recording
// types and stream, its results, EndRecordingSearch) and the replay address
// of a recording. The two services share one table of open searches, so
// either end request ends a search; an end, results or replay request that
// names no open search or no recording gets an InvalidArgVal fault.
//
//   devsim::OnvifRecordings recs = devsim::OnvifRecordings::sample();
//   recs.pageSize = 1;                        // one recording per reply
//   recs.leadStates = {"Queued", "Searching"};
//   cam.setRecordings(recs);
//   ... cam.openSearches() ...                // searches not ended yet
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devsim {

struct SoapRequest;

struct OnvifRecording {
    std::string token;
    std::string source = "VS_1";                  // video source token
    int64_t start = 0;                            // seconds since 1970 UTC
    int64_t end = 0;
    std::vector<std::string> types = {"Normal"};  // the plus search's recording types
    int size = -1;                                // RecordingSize; negative: not given
    bool thirdStream = false;                     // recorded from the third stream
};

struct OnvifRecordings {
    std::vector<OnvifRecording> recordings;
    // Recordings per results reply (for events: recordings whose start and
    // end events make up the reply); 0: all in one reply.
    size_t pageSize = 0;
    // The states of each search's first replies, which carry no results
    // ("Queued", "Searching", "Unknown"); then the results, the last reply
    // "Completed".
    std::vector<std::string> leadStates;
    // A search that never completes: every results reply is Searching, and
    // after the last hit the hits come again, page after page.
    bool endless = false;
    // A recording's replay address is this followed by its token; empty:
    // "rtsp://<this server's host>/replay/".
    std::string replayBase;

    // Six recordings of 1 January 2024 on VS_1 (normal, motion, motion and
    // line, third stream, smart) and one on VS_2.
    static OnvifRecordings sample();
};

// The open searches of one camera.
class OnvifSearchDesk {
public:
    // The answer body of a search or replay request (host as
    // "127.0.0.1:8080"); found is false when the request is not one of
    // them, unknown true when it names no open search or recording.
    std::string answer(const OnvifRecordings &recordings, const SoapRequest &request, const std::string &host,
                       bool *found, bool *unknown);
    size_t openSearches() const { return m_searches.size(); }

private:
    struct Search {
        bool events = false;
        bool plus = false;
        std::vector<size_t> hits;  // indexes into the recordings
        size_t next = 0;           // the first hit not yet delivered
        size_t leads = 0;          // lead replies given
    };
    std::string start(const OnvifRecordings &recordings, const SoapRequest &request, bool events, bool plus);
    std::string results(const OnvifRecordings &recordings, const SoapRequest &request, bool *unknown);

    std::map<std::string, Search> m_searches;
    unsigned m_counter = 0;
};

}  // namespace devsim
