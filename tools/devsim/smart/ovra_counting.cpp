/*
 * Answers people-counting requests out of three maps held in memory: counts per channel, running
 * searches and crowd-density groups. handle() sorts a request by path prefix to the group, search
 * or single-channel code, and each of these builds its reply as JSON text. A search stores channel
 * numbers rather than counts, so its results follow whatever setCounts() or a reset last did to
 * those channels. A search has to be started first, since the start hands out the SearchID that
 * the later requests name.
 */
#include "ovra_counting.h"
#include "devsim_json.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdlib>

namespace devsim {

namespace {

const char kChannels[] = "/OVRA/V1.0/Channels/";
const char kSearch[] = "/OVRA/V1.0/Channels/Smart/PassengerFlowStatistics";
const char kGroups[] = "/OVRA/V1.0/Smart/CrowdDensity/Groups";

// Stricter than strtoul, which would also accept "+5", "-1" or "5x": digits only, and empty text
// is refused.
bool isNumber(const std::string &text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

uint32_t toNumber(const std::string &text)
{
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

// The channel number of "/OVRA/V1.0/Channels/<n>/...".
uint32_t pathChannel(const std::string &path)
{
    // sizeof counts the closing zero byte, so one is taken off to land just after the last slash.
    // "/OVRA/V1.0/Channels/12/Smart/PersonCount" leaves "12/Smart/PersonCount", and strtoul stops
    // at the slash with 12.
    return toNumber(path.substr(sizeof(kChannels) - 1));
}

std::string list(const std::vector<uint32_t> &values)
{
    std::string out;
    for (uint32_t v : values) {
        out += (out.empty() ? "" : ",") + std::to_string(v);
    }
    return "[" + out + "]";
}

}  // namespace

const std::vector<std::pair<std::string, std::string>> &OvraCounting::routes()
{
    // Pairs of method and path pattern. The "*" methods leave the choice to searches() and
    // groups(); the channel routes name theirs, and handle() relies on that when it treats
    // whatever is not a GET as a reset.
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"GET", std::string(kChannels) + "*/Smart/PassengerFlowStatistics"},
        {"PUT", std::string(kChannels) + "*/Smart/PassengerFlow/Reset"},
        {"PUT", std::string(kChannels) + "*/Smart/PersonCount"},
        {"*", kSearch},
        {"*", std::string(kSearch) + "/*"},
        {"*", kGroups},
        {"*", std::string(kGroups) + "/*"},
    };
    return kRoutes;
}

void OvraCounting::setCounts(uint32_t channel, const std::vector<uint32_t> &enter, const std::vector<uint32_t> &exit)
{
    m_counts[channel] = Counts{enter, exit};
}

std::string OvraCounting::group(uint32_t id) const
{
    auto it = m_groups.find(id);
    return it == m_groups.end() ? std::string() : it->second;
}

Reply OvraCounting::handle(const Request &request)
{
    const std::string &path = request.path;
    if (path.compare(0, sizeof(kGroups) - 1, kGroups) == 0) {
        return groups(request);
    }
    // Has to be tested before the channel requests: this path begins with kChannels too, and
    // pathChannel() would read its "Smart/..." as channel 0.
    if (path.compare(0, sizeof(kSearch) - 1, kSearch) == 0) {
        return searches(request);
    }
    const uint32_t channel = pathChannel(path);
    if (request.method == "GET") {
        return channelCounts(channel);
    }
    return reset(channel);
}

Reply OvraCounting::channelCounts(uint32_t channel)
{
    // A channel without counts gets an empty entry here, so it answers two empty arrays rather
    // than an error.
    const Counts &counts = m_counts[channel];
    return Reply::envelope(0, "{\"EnterCount\":" + list(counts.enter) + ",\"ExitCount\":" + list(counts.exit) + "}");
}

Reply OvraCounting::reset(uint32_t channel)
{
    Counts &counts = m_counts[channel];
    // Zeroes the values but keeps the lengths: {4,7} becomes {0,0}, so the number of time sections
    // survives a reset.
    std::fill(counts.enter.begin(), counts.enter.end(), 0u);
    std::fill(counts.exit.begin(), counts.exit.end(), 0u);
    return Reply::envelope(0);
}

Reply OvraCounting::searches(const Request &request)
{
    const std::string rest = request.path.substr(sizeof(kSearch) - 1);
    if (rest == "/CustomTimeStart" && request.method == "PUT") {
        cJSON *body = cJSON_Parse(request.body.c_str());
        const cJSON *ids = cJSON_GetObjectItemCaseSensitive(body, "IDs");
        if (!cJSON_IsArray(ids)) {
            cJSON_Delete(body);
            return Reply::envelope(kBadBody);
        }
        Search search;
        for (const cJSON *id = ids->child; id != nullptr; id = id->next) {
            search.channels.push_back(static_cast<uint32_t>(id->valuedouble));
        }
        cJSON_Delete(body);
        // Taken after the body check, so a refused start uses up no ID.
        const uint32_t id = m_nextSearch++;
        m_searches[id] = search;
        return Reply::envelope(0, "{\"SearchID\":" + std::to_string(id) + "}");
    }
    // Progress and result reads name the search in the query. Stop names it in its body, so it
    // replaces this lookup with its own.
    auto it = m_searches.find(toNumber(json::queryValue(request.query, "SearchID")));
    if (rest == "/Stop" && request.method == "PUT") {
        cJSON *body = cJSON_Parse(request.body.c_str());
        it = m_searches.find(static_cast<uint32_t>(json::number(body, "SearchID")));
        cJSON_Delete(body);
        if (it == m_searches.end()) {
            return Reply::envelope(kNoSuchItem);
        }
        it->second.stopped = true;
        return Reply::envelope(0);
    }
    if (it == m_searches.end() || request.method != "GET") {
        return Reply::envelope(kNoSuchItem);
    }
    Search &search = it->second;
    if (rest == "/Progress") {
        // Each look shows the search half way further.
        search.percent = std::min(100u, search.percent + 50);
        return Reply::envelope(0, "{\"Percent\":" + std::to_string(search.percent) + "}");
    }
    // Reading results does not move percent. SearchStatus stays 0 until two progress reads have
    // brought it from 0 over 50 to 100, then turns 1. TimeSection is the longer of the two lists:
    // 24 enter and 12 exit counts give 24.
    std::string infos;
    for (uint32_t channel : search.channels) {
        const Counts &counts = m_counts[channel];
        infos += std::string(infos.empty() ? "" : ",") + "{\"SearchStatus\":" + (search.percent >= 100 ? "1" : "0") +
                 ",\"ID\":" + std::to_string(channel) + ",\"TimeSection\":" +
                 std::to_string(std::max(counts.enter.size(), counts.exit.size())) +
                 ",\"EnterCountList\":" + list(counts.enter) + ",\"ExitCountList\":" + list(counts.exit) + "}";
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(search.channels.size()) + ",\"PassengerFlowInfos\":[" +
                                  infos + "]}");
}

Reply OvraCounting::groups(const Request &request)
{
    const std::string rest = request.path.substr(sizeof(kGroups) - 1);
    if (rest.empty()) {
        if (request.method == "GET") {
            std::string out;
            for (const auto &entry : m_groups) {
                out += (out.empty() ? "" : ",") + entry.second;
            }
            return Reply::envelope(0, "{\"Num\":" + std::to_string(m_groups.size()) + ",\"GroupList\":[" + out + "]}");
        }
        if (request.method != "POST") {
            return Reply::code(405);
        }
    } else if (!isNumber(rest.substr(1))) {
        return Reply::code(404);
    }
    // A POST to the collection borrows the next free ID; other requests take theirs from the path,
    // "/5" giving 5. The check below turns away unknown IDs, so the m_groups[id] read for GET
    // cannot create an empty group.
    const uint32_t id = rest.empty() ? m_nextGroup : toNumber(rest.substr(1));
    if (!rest.empty() && m_groups.count(id) == 0) {
        return Reply::envelope(kNoSuchItem);
    }
    if (request.method == "GET") {
        return Reply::envelope(0, m_groups[id]);
    }
    if (request.method == "DELETE") {
        m_groups.erase(id);
        return Reply::envelope(0);
    }
    cJSON *body = cJSON_Parse(request.body.c_str());
    if (!cJSON_IsObject(body)) {
        cJSON_Delete(body);
        return Reply::envelope(kBadBody);
    }
    // cJSON appends without looking for the same name, so a GroupID sent by the client is removed
    // first. A body with GroupID 9 sent to "/2" is kept with GroupID 2, matching its map key.
    cJSON_DeleteItemFromObjectCaseSensitive(body, "GroupID");
    cJSON_AddNumberToObject(body, "GroupID", id);
    m_groups[id] = json::printed(body);
    cJSON_Delete(body);
    // The counter moves on once the group is stored, so a refused body leaves the ID free for the
    // next POST.
    if (rest.empty()) {
        ++m_nextGroup;
        return Reply::envelope(0, "{\"ID\":" + std::to_string(id) + "}");
    }
    return Reply::envelope(0);
}

}  // namespace devsim
