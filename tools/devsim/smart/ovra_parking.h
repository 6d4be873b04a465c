// The parking controller a devsim::OvraDevice plays: pass records with
// their plate and vehicle pictures, listed by page, a plate corrected and
// the entry matched to it, an entry and an exit matched by hand, barriers
// opened and closed per lane, temporary-vehicle charges listed and
// corrected, abnormal-charge rules per lot and type, the fees of an
// abnormal exit, the operator's work shift handed over, and payment orders.
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"

namespace devsim {

class OvraParking {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchRecord = 60070;

    struct PassRecord {
        uint32_t id = 0;
        std::string plate;
        std::string name;  // the owner of a registered vehicle
        uint32_t vehicleType = 0;
        uint32_t vehicleColor = 0;
        uint32_t blackList = 0;
        uint32_t whiteList = 0;
        std::string lot;
        std::string entrance;
        uint32_t direction = 0;  // 0 in, 1 out
        uint32_t passTime = 0;
        std::string plateImage;    // the bytes; none when empty
        std::string vehicleImage;  // the bytes; none when empty
    };
    struct Charge {
        uint32_t id = 0;
        std::string plate;
        uint32_t vehicleType = 0;
        uint32_t chargeTime = 0;
        int64_t parkingTime = 0;
        uint32_t amount = 0;
        std::string ruleName;
        uint32_t chargeType = 0;  // 0 at the booth, 1 self-help
        std::string lot;
        std::string op;
        uint32_t free = 0;
    };
    struct Rule {
        uint32_t lot = 0;
        uint32_t type = 0;
        uint32_t id = 0;
        std::string name;
        uint32_t amount = 0;
        std::string description;
        uint32_t isDefault = 0;
    };

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    void addPassRecord(const PassRecord &record) { m_records[record.id] = record; }
    void addCharge(const Charge &charge) { m_charges[charge.id] = charge; }
    void addRule(const Rule &rule) { m_rules.push_back(rule); }
    void setOperator(const std::string &name) { m_operator = name; }

    const PassRecord *passRecord(uint32_t id) const;
    const Charge *charge(uint32_t id) const;
    // The last command a lane's barrier received, 0 when none.
    uint32_t gate(uint32_t lane) const;
    // A payment order as received (a JSON text), empty when none.
    std::string order(const std::string &orderNo) const;
    // The parking time of the last fee question, as received.
    int64_t lastParkingTime() const { return m_lastParkingTime; }
    uint32_t shifts() const { return m_shifts; }

private:
    Reply passRecords(const Request &request) const;
    Reply vehicleImage(uint32_t id) const;
    Reply plateCheck(uint32_t id, const Request &request);
    Reply manualMatch(const Request &request) const;
    Reply charges(const Request &request) const;
    Reply modifyCharge(uint32_t id, const Request &request);
    Reply rules(uint32_t lot, const Request &request) const;
    Reply abnormalAmount(const Request &request);
    Reply abnormalPay(const Request &request) const;
    Reply payOrder(const Request &request);
    Reply workShift(const Request &request);
    // The match answer of an entry and an exit record (either may be null).
    std::string matchAnswer(const PassRecord *enter, const PassRecord *exit) const;
    const PassRecord *entryOf(const std::string &plate) const;

    std::map<uint32_t, PassRecord> m_records;
    std::map<uint32_t, Charge> m_charges;
    std::vector<Rule> m_rules;
    std::map<uint32_t, uint32_t> m_gates;
    std::map<std::string, std::string> m_orders;
    std::string m_operator = "operator";
    uint32_t m_shifts = 1;
    uint32_t m_shiftStart = 0;  // charges with a higher ID belong to the shift
    int64_t m_lastParkingTime = 0;
};

}  // namespace devsim
