// The searches a devsim::OvraDevice runs: cross-line, intrusion and object
// searches (start gives a search ID, each progress read moves the search on
// by a step, results are read by page while the search is known, stop ends
// it) and search-by-image tasks (create, list, read back the targets and
// comparison that were added, control, progress, result pages, delete).
// Results are the test's: each kept as the JSON item a page lists.
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"

namespace devsim {

enum class SearchKind { CrossLine, Intrusion, Object };

class OvraSearches {
public:
    static constexpr int kNoSuchSearch = 60071;
    static constexpr uint32_t kProgressStep = 50;

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    void addResult(SearchKind kind, const std::string &itemJson);
    // listKey "FacePassRecordList" or "PersonList".
    void addImageResult(const std::string &listKey, const std::string &itemJson);
    // The body the last target request of the task carried, empty when none.
    std::string targets(uint32_t taskId) const;

private:
    struct Search {
        SearchKind kind;
        uint32_t percent = 0;
    };
    struct Task {
        uint32_t id = 0;
        uint32_t control = 0;
        uint32_t speed = 0;
        uint32_t priority = 0;
        uint32_t percent = 0;
        std::string targets;
    };
    Reply pictureSearch(SearchKind kind, const std::string &rest, const Request &request);
    Reply imageSearch(const std::string &rest, const Request &request);
    Reply page(const std::vector<std::string> &items, const char *listKey, uint32_t limit, uint32_t offset) const;

    std::vector<std::string> m_results[3];
    std::vector<std::string> m_faceResults;
    std::vector<std::string> m_personResults;
    std::map<uint32_t, Search> m_searches;
    std::map<uint32_t, Task> m_tasks;
    uint32_t m_nextId = 1;
};

}  // namespace devsim
