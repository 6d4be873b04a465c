// The TV walls a devsim::OvraDevice keeps as a video-wall controller: made,
// listed, read (by ID or by code), changed and deleted on the display
// resources, with a last-change counter that every change advances; and on
// the older "Manage" resources, which keep their walls in their own form.
// The display resources can be switched off, as on a controller that only
// knows the older ones: they then refuse with kNotSupported.
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"
#include "ovra_wall_scenes.h"
#include "ovra_windows.h"

namespace devsim {

class OvraWalls {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNotSupported = 60005;
    static constexpr int kNoSuchWall = 60201;

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    void setDisplayService(bool available) { m_display = available; }
    uint32_t lastChange() const { return m_lastChange; }
    // A change made on a wall's own resources (see ovra_wall_maps.h): the
    // counter advanced, its new value.
    uint32_t advanceLastChange() { return ++m_lastChange; }
    // The IDs of the walls kept on the display resources.
    std::vector<uint32_t> wallIDs() const;
    // A kept wall (a JSON text) of either family, empty when none.
    std::string wall(uint32_t id) const;
    std::string manageWall(uint32_t id) const;
    // The windows of the walls' current scenes.
    OvraWindows &windows() { return m_windows; }

private:
    Reply display(const Request &request);
    Reply manage(const Request &request);
    Reply changed(const std::string &extraJson = "");

    bool m_display = true;
    uint32_t m_lastChange = 1;
    uint32_t m_nextID = 1;
    std::map<uint32_t, std::string> m_walls;        // ID -> the display form with "ID"
    std::map<uint32_t, std::string> m_manageWalls;  // ID -> the older form with "TVWallID"
    OvraWindows m_windows;
    OvraWallScenes m_scenes;
};

}  // namespace devsim
