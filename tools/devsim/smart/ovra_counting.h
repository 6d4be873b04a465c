// The people counting a devsim::OvraDevice keeps: each channel's entering
// and leaving counts (answered by the channel statistics, by multi-channel
// searches read back by search ID, and cleared by either counter reset) and
// its crowd-density groups (listed, read, added, changed and deleted; what
// was sent is answered back as it came).
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"

namespace devsim {

class OvraCounting {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchItem = 60051;

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    // The counts a channel reports from now on.
    void setCounts(uint32_t channel, const std::vector<uint32_t> &enter, const std::vector<uint32_t> &exit);
    // A kept group (a JSON text), empty when none.
    std::string group(uint32_t id) const;

private:
    struct Counts {
        std::vector<uint32_t> enter;
        std::vector<uint32_t> exit;
    };
    struct Search {
        std::vector<uint32_t> channels;
        uint32_t percent = 0;
        bool stopped = false;
    };
    Reply channelCounts(uint32_t channel);
    Reply reset(uint32_t channel);
    Reply searches(const Request &request);
    Reply groups(const Request &request);

    std::map<uint32_t, Counts> m_counts;
    std::map<uint32_t, Search> m_searches;
    std::map<uint32_t, std::string> m_groups;  // ID -> the group object with its "GroupID"
    uint32_t m_nextSearch = 700;
    uint32_t m_nextGroup = 1;
};

}  // namespace devsim
