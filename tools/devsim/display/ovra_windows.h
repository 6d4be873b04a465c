// The windows and panes of the current scene of each TV wall a
// devsim::OvraWalls controller keeps: made (one by one or in batches, each
// with as many panes as its "PaneInfoNum" asks, 1 to 64), listed, read,
// changed, deleted, set through the older "Manage" window settings, and the
// decode state of every pane. Requests on a wall that the window area does
// not know (screen control, power, name display) keep their last body per
// path and answer it back. Internal to devsim: OvraDevice serialises every
// call.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"
#include "devsim_json.h"

namespace devsim {

class OvraWindows {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchWindow = 60202;

    // rest: the path after ".../TVWalls/<wall>/"; lastChange advances with
    // every change.
    Reply handle(uint32_t wall, const std::string &code, const std::string &rest, const Request &request,
                 uint32_t &lastChange);
    // ".../Manage/TVWalls/<wall>/Scenes/Windows/<window>/<setting>".
    Reply manage(uint32_t wall, const std::string &rest, const Request &request);
    // Every pane of every window, as "DecodeInfoList" (wall codes by ID).
    Reply decodeInfos(const std::map<uint32_t, std::string> &codes) const;
    // A kept window (a JSON text), empty when none.
    std::string window(uint32_t wall, uint32_t id) const;
    void clear() { m_windows.clear(); }
    // The kept windows of one wall (JSON texts, by ID), and all of them removed.
    std::vector<std::string> windowsOf(uint32_t wall) const;
    void clearWall(uint32_t wall);

private:
    using Key = std::pair<uint32_t, uint32_t>;
    Reply windows(uint32_t wall, const std::string &code, const std::string &tail, const Request &request,
                  uint32_t &lastChange);
    Reply batch(uint32_t wall, const Request &request, uint32_t &lastChange);
    uint32_t add(uint32_t wall, cJSON *body);
    static void merge(cJSON *kept, const cJSON *body);
    static std::string decodeInfo(uint32_t wall, const std::string &code, const cJSON *window, uint32_t index,
                                  uint32_t pane);

    uint32_t m_nextID = 1;
    std::map<Key, json::Tree> m_windows;
    std::map<std::pair<uint32_t, std::string>, std::string> m_kept;  // (wall, path) -> last body
};

}  // namespace devsim
