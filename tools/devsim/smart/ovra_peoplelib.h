// The person libraries a devsim::OvraDevice keeps: libraries are listed,
// created, changed and deleted; persons are uploaded into a library with
// their pictures, changed, deleted, read one by one and read by page. What
// was uploaded is answered back as it came (pictures as their Base64 text).
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"

namespace devsim {

class OvraPeopleLib {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchLibrary = 60040;
    static constexpr int kNoSuchPerson = 60041;

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    // The person as the device keeps it (a JSON text), empty when none.
    std::string person(uint32_t personId) const;
    size_t libraryCount() const { return m_libraries.size(); }

private:
    struct Library {
        std::string json;  // the library's object without "ID"
        std::vector<uint32_t> persons;
    };

    Reply listLibraries(const Request &request);
    Reply createLibrary(const Request &request);
    Reply modifyLibraries(const Request &request);
    Reply deleteLibrary(uint32_t libId);
    Reply uploadPersons(uint32_t libId, const Request &request, bool modify);
    Reply deletePerson(uint32_t libId, uint32_t personId);
    Reply readPerson(uint32_t personId);
    Reply pagePersons(uint32_t libId, const Request &request);

    uint32_t m_nextLibrary = 1;
    uint32_t m_nextPerson = 1001;
    uint32_t m_nextFace = 5001;
    std::map<uint32_t, Library> m_libraries;
    std::map<uint32_t, std::string> m_persons;  // PersonID -> the person's object
};

}  // namespace devsim
