// What a devsim::OvraDevice keeps as a wall controller for the virtual LED
// boards of a wall's scene: made, listed, read, changed part by part or as a
// whole and deleted on the display resources (every change advances the
// walls' last-change counter), and changed part by part or deleted by ID
// list on the older "Manage" resources, which answer without a counter.
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"
#include "ovra_walls.h"

namespace devsim {

class OvraWallVled {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchBoard = 60261;

    explicit OvraWallVled(OvraWalls &walls) : m_walls(walls) {}

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

private:
    Reply boards(const Request &request, uint32_t wall);
    Reply oneBoard(const Request &request, uint32_t wall, uint32_t id);
    Reply manageDelete(const Request &request, uint32_t wall);
    // A part of a board replaced by the body's key (renamed where the
    // request names it its own way).
    Reply setPart(const Request &request, uint32_t wall, uint32_t id, const std::string &part, bool manage);
    Reply changed(const std::string &extraJson = "");

    OvraWalls &m_walls;
    uint32_t m_nextID = 1;
    std::map<std::pair<uint32_t, uint32_t>, std::string> m_boards;  // (wall, ID) -> board with "ID"
};

}  // namespace devsim
