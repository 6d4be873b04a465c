// The vehicle libraries a devsim::OvraDevice keeps: libraries are listed,
// created, changed and deleted; vehicles are added in batches with their
// pictures, changed, deleted, read one by one and read by page, assigned to
// libraries and taken out; a library is synchronised to managed devices by
// a job that reports each device, each vehicle and its progress. What was
// sent is answered back as it came (pictures as their Base64 text), the
// libraries a vehicle belongs to under "BelongLibNum" and "BelongLibIDList".
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"

namespace devsim {

class OvraVehicles {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchLibrary = 60060;
    static constexpr int kNoSuchVehicle = 60061;

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    // The vehicle as the device keeps it (a JSON text), empty when none.
    std::string vehicle(uint32_t id) const;
    size_t libraryCount() const { return m_libraries.size(); }

private:
    struct Library {
        std::string name;
        uint32_t lastChange = 1;
        bool monitored = false;
        std::set<uint32_t> vehicles;
        std::vector<uint32_t> syncDevices;  // the last synchronisation's targets
    };

    Reply listLibraries() const;
    Reply createLibrary(const Request &request);
    Reply modifyLibraries(const Request &request);
    Reply deleteLibrary(uint32_t libId, const Request &request);
    Reply batch(uint32_t libId, const Request &request);
    Reply page(uint32_t libId, const Request &request) const;
    Reply assign(uint32_t libId, const Request &request);
    Reply synchronise(uint32_t libId, const std::vector<std::string> &parts, const Request &request);
    std::string answered(uint32_t id) const;  // the vehicle with its libraries

    uint32_t m_nextLibrary = 1;
    uint32_t m_nextVehicle = 3001;
    std::map<uint32_t, Library> m_libraries;
    std::map<uint32_t, std::string> m_vehicles;  // ID -> the vehicle object as sent, with its "ID"
};

}  // namespace devsim
