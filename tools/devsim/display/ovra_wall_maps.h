// What a devsim::OvraDevice playing a video-wall controller keeps for each
// of its TV walls besides the wall itself: base maps (the picture and the
// thumbnail byte for byte, the picture answered as a raw download), the
// time templates bound to the wall and its sequence plans (each kept as the
// JSON it was sent). Also the KVM state of every channel and the login state
// of the walls. Requests for a wall the controller does not keep are refused
// with OvraWalls::kNoSuchWall; every change advances the walls' last-change
// counter. Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"
#include "ovra_walls.h"

namespace devsim {

class OvraWallMaps {
public:
    static constexpr int kNoSuchMap = 60231;
    static constexpr int kNoSuchPlan = 60232;
    static constexpr int kNotBound = 60233;

    explicit OvraWallMaps(OvraWalls &walls) : m_walls(walls) {}

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    struct BaseMap {
        std::string name;
        uint32_t enabled = 0;
        std::string thumbnail;  // bytes
        std::string picture;    // bytes
    };
    // A kept base map; false when the wall has none of that ID.
    bool baseMap(uint32_t wall, uint32_t id, BaseMap *out) const;
    // The templates bound to a wall, in ID order.
    std::vector<uint32_t> boundTemplates(uint32_t wall) const;
    // A kept plan as the JSON it was last sent, empty when none.
    std::string plan(uint32_t wall, uint32_t id) const;

private:
    Reply baseMaps(uint32_t wall, const Request &request, const std::vector<std::string> &rest);
    Reply templates(uint32_t wall, const Request &request, const std::vector<std::string> &rest);
    Reply plans(uint32_t wall, const Request &request, const std::vector<std::string> &rest);
    Reply loginStatus() const;
    Reply changed(const std::string &extraJson = "");

    OvraWalls &m_walls;
    uint32_t m_nextID = 1;
    std::map<uint32_t, std::map<uint32_t, BaseMap>> m_maps;     // wall -> ID -> base map
    std::map<uint32_t, std::set<uint32_t>> m_templates;         // wall -> bound template IDs
    std::map<uint32_t, std::map<uint32_t, std::string>> m_plans;  // wall -> ID -> plan JSON
    std::map<std::string, long long> m_kvm;                     // channel -> Enabled
};

}  // namespace devsim
