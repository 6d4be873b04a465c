// What a devsim::OvraDevice keeps as a wall controller for sound: the audio
// output of each pane, the audio output ports of each wall (set by a test),
// and the related channels of each device channel. Every change of a pane's
// output advances the walls' last-change counter.
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "devsim.h"
#include "ovra_walls.h"

namespace devsim {

struct OvraAudioOutput {
    uint32_t id = 0;
    uint32_t volum = 0;
    uint32_t isMute = 0;
};

// One audio output port of a wall.
struct OvraAudioPort {
    uint32_t channelID = 0;
    std::string channelName;
    uint32_t index = 0;
    uint32_t audioPortType = 0;
    uint32_t status = 0;
};

class OvraWallAudio {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchOutput = 60243;
    // A channel related to itself.
    static constexpr uint32_t kSelfRelation = 60244;

    explicit OvraWallAudio(OvraWalls &walls);

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    void setPorts(uint32_t wall, std::vector<OvraAudioPort> ports) { m_ports[wall] = std::move(ports); }
    // (window, pane) -> output of the wall's panes that have one.
    std::map<std::pair<uint32_t, uint32_t>, OvraAudioOutput> outputs(uint32_t wall) const;
    std::vector<uint32_t> relatedChannels(uint32_t channel) const;

private:
    Reply pane(const Request &request, uint32_t wall, uint32_t window, uint32_t pane);
    Reply wallList(const Request &request, uint32_t wall);
    Reply ports(uint32_t wall) const;
    Reply related(const Request &request, uint32_t channel);
    Reply changed();

    OvraWalls &m_walls;
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, OvraAudioOutput> m_outputs;  // (wall, window, pane)
    std::map<uint32_t, std::vector<OvraAudioPort>> m_ports;
    std::map<uint32_t, std::vector<uint32_t>> m_related;
};

}  // namespace devsim
