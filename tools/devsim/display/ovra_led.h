// The LED screen a devsim::OvraDevice drives as a video-wall controller: the
// one LED-wall layout (made, read, changed, deleted, with its own change
// counter), the LED and receiving-card settings (a PUT or POST keeps its body
// per path, a GET answers it back), and the calibration, screen-parameter and
// card-upgrade files, kept byte for byte per path and query from the form
// part "file" and answered back unparsed. The commit, reset and reboot
// requests take no body and refuse one.
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"

namespace devsim {

class OvraLed {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoLayout = 60210;

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    // A kept file by its request target (path and query), empty when none.
    std::string file(const std::string &target) const;
    void setFile(const std::string &target, const std::string &bytes) { m_files[target] = bytes; }
    // The kept layout (a JSON text), empty when none.
    const std::string &layout() const { return m_layout; }

private:
    Reply layoutRequest(const Request &request);
    Reply fileRequest(const Request &request);

    uint32_t m_lastChange = 1;
    uint32_t m_nextID = 1;
    std::string m_layout;
    std::map<std::string, std::string> m_settings;  // path -> the JSON text last written
    std::map<std::string, std::string> m_files;     // target -> bytes
};

}  // namespace devsim
