// CSearchOnvif: the recording search service of one ONVIF session. A search
// lives on the device from its Find request until EndSearch (or its
// keep-alive time of 10 s); ending it is the caller's duty.
#pragma once

#include <cstdint>
#include <string>

#include "src/core/QueryLists.h"
#include "src/onvif/OnvifBase.h"
#include "src/onvif/search_poll.h"

namespace ns_Velkit {

class CSearchOnvif : public COnvifBase {
public:
    // FindRecordings of the video source between the two times (seconds
    // since 1970 UTC): 0 and the search token, -1 without a token.
    uint32_t findRecordings(const std::string &strSourceToken, int64_t ddwBegin, int64_t ddwEnd,
                            std::string &strSearchToken);
    // Polls GetRecordingSearchResults until the search is completed; one
    // entry per recording (its token, earliest and latest time) appended to
    // the list, page after page. 11 for a reply without a result list, 202
    // for a search whose results pass the bounds of one call
    // (pollSearchResults).
    uint32_t getRecordingsResult(const std::string &strSearchToken, CRecordQryList &list);
    // FindEvents of the video source between the two times.
    uint32_t findEvents(const std::string &strSourceToken, int64_t ddwBegin, int64_t ddwEnd,
                        std::string &strSearchToken);
    // Polls GetEventSearchResults; within each reply the recording events
    // are paired in order, start and end, into one entry each.
    uint32_t getEventSearchResult(const std::string &strSearchToken, CRecordQryList &list);
    // EndSearch; the answer is not read.
    uint32_t endSearch(const std::string &strSearchToken);

    void setPolling(const OnvifSearchPolling &stPolling) { m_stPolling = stPolling; }

private:
    OnvifSearchPolling m_stPolling;
};

}  // namespace ns_Velkit
