// The scenes a devsim::OvraWalls controller keeps for each TV wall: made,
// listed, read, renamed, deleted, switched to, and the week plan, on the
// display resources; listed, made, renamed, their status flipped, saved and
// deleted by list on the older "Manage" resources. The current scene shows
// the wall's live windows; saving a scene keeps a copy of them as its own.
// Clearing the current scene removes the wall's windows. Internal to devsim:
// OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "devsim.h"
#include "ovra_windows.h"

namespace devsim {

class OvraWallScenes {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchScene = 60203;

    // Whether a path below ".../TVWalls/<wall>/" (display) or
    // ".../Manage/TVWalls/<wall>/" is a scene resource.
    static bool owns(const std::string &rest);
    static bool ownsManage(const std::string &rest);
    Reply display(uint32_t wall, const std::string &code, const std::string &rest, const Request &request,
                  uint32_t &lastChange, OvraWindows &windows);
    Reply manage(uint32_t wall, const std::string &rest, const Request &request, const OvraWindows &windows);
    void clear();

private:
    struct Scene {
        std::string name;
        uint32_t orderNo = 0;
        uint32_t status = 0;
        std::vector<std::string> windows;  // kept by a save
    };
    Reply sceneList(uint32_t wall) const;
    // A scene made from a create body: its ID, 0 for a body that is no object.
    uint32_t add(uint32_t wall, const Request &request);
    Reply detail(uint32_t wall, const std::string &code, uint32_t id, const OvraWindows &windows) const;
    Reply overview(uint32_t wall, const OvraWindows &windows) const;
    Reply manageList(uint32_t wall) const;
    Reply manageDelete(uint32_t wall, const Request &request);

    uint32_t m_nextID = 1;
    std::map<uint32_t, std::map<uint32_t, Scene>> m_scenes;  // wall -> scene ID -> scene
    std::map<uint32_t, uint32_t> m_current;                  // wall -> current scene ID
    std::map<uint32_t, std::string> m_plans;                 // wall -> week plan as sent
};

}  // namespace devsim
