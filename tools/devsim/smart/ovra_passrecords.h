// The pass records a devsim::OvraDevice keeps: faces, vehicles, non-motor
// vehicles and persons, read by page (offset form) and, for faces and
// vehicles, by cursor (the records after or before an ID), with the picture
// of a face or vehicle record by its ID. A record is kept as the test gave
// it; its picture goes inline (Base64) at the kind's picture key as well.
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"

namespace devsim {

enum class PassKind { Face, Vehicle, NonMotorVehicle, Person };

class OvraPassRecords {
public:
    static constexpr int kNoSuchRecord = 60060;

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    // recordJson: the record's object with its "RecordID".
    void add(PassKind kind, const std::string &recordJson, const std::string &picture);

private:
    struct Kept {
        uint32_t id = 0;
        std::string json;
        std::string picture;
    };
    Reply page(PassKind kind, const Request &request) const;
    Reply cursor(PassKind kind, const Request &request) const;
    Reply picture(PassKind kind, const Request &request) const;

    std::vector<Kept> m_records[4];
};

}  // namespace devsim
