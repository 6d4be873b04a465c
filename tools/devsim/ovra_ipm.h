// What a devsim::OvraDevice keeps when it plays an information-publishing
// server: programmes (added and changed whole, searched by page, read back
// as their page trees, deleted in batches), two players (details, snapshot
// path, the programmes put on them, the one they play, their order), the
// server's limits, publishing tasks (immediate ones put their programme on
// their players at once; plan tasks wait for a publish check, one check
// group per plan task) and publish checks (submitted, searched, deleted).
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"

namespace devsim {

class OvraIpm {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchObject = 60041;

    OvraIpm();

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    // A programme as the server keeps it ({"BasicInfo", "ContentInfo"}), empty
    // when none.
    std::string programme(uint32_t id) const;
    std::vector<uint32_t> playerOrder() const;
    // The programme a player plays, and the programmes put on it.
    std::string playing(uint32_t player) const;
    std::vector<std::string> programmesOn(uint32_t player) const;

private:
    struct Player {
        uint32_t id = 0;
        std::string name;
        std::string playing;
        std::vector<std::string> programmes;
    };
    struct Task {
        uint32_t publishId = 0;
        uint32_t programId = 0;
        uint32_t playerId = 0;
        bool plan = false;
        uint32_t status = 0;  // 0 published, 1 waiting for its check, then the check's status
        uint32_t group = 0;   // the check group of a plan task
        std::string planTime;  // the PlanTimeInfo object as sent
        std::string comment;
    };

    Reply programmeRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body);
    Reply playerRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body);
    Reply publishRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body);
    Reply deleteTasks(const cJSON *body, bool plan);
    Reply taskList(const Request &request, uint32_t kind) const;
    Reply checkList(const Request &request) const;
    Player *player(uint32_t id);
    std::string programName(uint32_t id) const;
    std::string taskJson(const Task &task) const;

    std::map<uint32_t, std::string> m_programmes;  // ID -> {"BasicInfo", "ContentInfo"}
    uint32_t m_nextProgramme = 1;
    std::vector<Player> m_players;  // in their order
    std::vector<Task> m_tasks;
    uint32_t m_nextPublish = 500;
    uint32_t m_nextGroup = 900;
};

}  // namespace devsim
