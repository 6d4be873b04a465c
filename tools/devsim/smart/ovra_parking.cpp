/*
 * Answers HTTP requests under one path prefix from maps and vectors held in memory. handle() cuts
 * the path into segments, picks a method by segment pattern and HTTP verb, and that method parses
 * the JSON body, looks up or changes the kept data and wraps its answer in an envelope. Pass
 * records and charges are keyed by ID, so a loop over them runs in rising ID order, and several
 * lookups rely on that to let the highest ID win. Records and charges are tied together by plate
 * text alone, so correcting a plate changes what later matches find. The work shift is likewise a
 * boundary in charge IDs, not in time.
 */
#include "ovra_parking.h"

#include <openssl/evp.h>

#include <algorithm>

#include "devsim_json.h"

namespace devsim {

namespace {

using json::number;
using json::printed;
using json::text;
using json::Tree;
using json::unsignedSegment;

// Kept as an array, not a pointer, because handle() takes its length with sizeof; the - 1 there
// drops the terminating NUL.
const char kPrefix[] = "/OVRA/V1.0/ParkingLots/";

// Standard base64 without line breaks, with = padding where the input length is no multiple of 3.
std::string base64(const std::string &bytes)
{
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock also
    // writes a closing NUL, hence the + 1. For 4 bytes that is 4 * 2 + 1 = 9.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(&out[0]),
                                  reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()));
    // The returned length leaves the NUL out, so this cuts it off: 9 becomes 8 in the example
    // above. Without it the string would carry a stray zero byte.
    out.resize(static_cast<size_t>(n));
    return out;
}

// A picture object as the controller sends it; nothing for no picture.
void addPicture(cJSON *obj, const char *key, const std::string &name, const std::string &bytes)
{
    if (bytes.empty()) {
        return;
    }
    // Encoded once and used twice: Size is the length of the base64 text, not of the raw picture,
    // so 3 bytes are reported as 4.
    const std::string coded = base64(bytes);
    cJSON *pic = cJSON_AddObjectToObject(obj, key);
    cJSON_AddStringToObject(pic, "Name", name.c_str());
    cJSON_AddNumberToObject(pic, "Size", static_cast<double>(coded.size()));
    cJSON_AddStringToObject(pic, "URL", ("/pictures/" + name).c_str());
    cJSON_AddStringToObject(pic, "Data", coded.c_str());
}

// A page of a list body: Limit and Offset, the items from there.
template <typename Map, typename Add>
void addPage(cJSON *data, const cJSON *body, const Map &items, const char *key, Add &&add)
{
    // Negative values are raised to 0, so a negative Offset starts at the first item and a
    // negative Limit gives an empty list.
    const long long limit = std::max(0LL, number(body, "Limit", 20));
    const long long offset = std::max(0LL, number(body, "Offset", 0));
    // Total counts the whole map, whatever the page holds, so a client can tell how many pages to
    // ask for.
    cJSON_AddNumberToObject(data, "Total", static_cast<double>(items.size()));
    cJSON_AddNumberToObject(data, "Offset", static_cast<double>(offset));
    cJSON *list = cJSON_CreateArray();
    long long index = 0;
    long long num = 0;
    for (const auto &item : items) {
        // The index has to advance for skipped items too, which works because the left side of ||
        // is evaluated first on every pass. With 5 items, Offset 3 and Limit 4, indexes 0 to 2 are
        // skipped, 3 and 4 are added and Num is 2.
        if (index++ < offset || num >= limit) {
            continue;
        }
        cJSON *obj = cJSON_CreateObject();
        add(obj, item.second);
        cJSON_AddItemToArray(list, obj);
        ++num;
    }
    cJSON_AddNumberToObject(data, "Num", static_cast<double>(num));
    // Hands the list over to data, which frees it from here on.
    cJSON_AddItemToObject(data, key, list);
}

// The tree is null when the body is not valid JSON. cJSON lookups accept a null object and find
// nothing, so callers may test the fields they need without testing the tree first.
Tree parsed(const Request &request)
{
    return Tree(cJSON_Parse(request.body.c_str()));
}

}  // namespace

// One wildcard for method and path covers the whole prefix, so telling verbs and paths apart is
// left to handle().
const std::vector<std::pair<std::string, std::string>> &OvraParking::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"*", std::string(kPrefix) + "*"},
    };
    return kRoutes;
}

// The pointer refers to the element inside the map. Adding other records does not move it, but
// adding one with the same ID overwrites what it points to.
const OvraParking::PassRecord *OvraParking::passRecord(uint32_t id) const
{
    auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : &it->second;
}

// Points into the map as passRecord() does, so a later modifyCharge() shows through the pointer.
const OvraParking::Charge *OvraParking::charge(uint32_t id) const
{
    auto it = m_charges.find(id);
    return it == m_charges.end() ? nullptr : &it->second;
}

// A lane whose last command was 0 and a lane without a command give the same result.
uint32_t OvraParking::gate(uint32_t lane) const
{
    auto it = m_gates.find(lane);
    return it == m_gates.end() ? 0 : it->second;
}

std::string OvraParking::order(const std::string &orderNo) const
{
    auto it = m_orders.find(orderNo);
    return it == m_orders.end() ? std::string() : it->second;
}

// The branches are tried from top to bottom. A path that fits no pattern, a segment that is not a
// number where one is needed, and a wrong verb all fall through to the 404 at the end.
Reply OvraParking::handle(const Request &request)
{
    const std::vector<std::string> parts = json::segmentsAfter(request.path, sizeof(kPrefix) - 1);
    const std::string &method = request.method;
    // Compares the path with a pattern in which "#" stands for any one segment. The count is
    // compared first, so the parts[i] below stay in range, and so do parts[0] and parts[2] in the
    // conditions, since && evaluates them after the pattern has matched.
    const auto is = [&](std::initializer_list<const char *> names) {
        if (parts.size() != names.size()) {
            return false;
        }
        size_t i = 0;
        for (const char *name : names) {
            if (name[0] != '#' && parts[i] != name) {
                return false;
            }
            ++i;
        }
        return true;
    };
    uint32_t id = 0;
    if (is({"Vehicles", "PassRecords"}) && method == "POST") {
        return passRecords(request);
    }
    if (is({"Vehicles", "PassRecords", "ManualMatching"}) && method == "POST") {
        return manualMatch(request);
    }
    if (is({"Vehicles", "PassRecords", "#", "Image"}) && unsignedSegment(parts[2], &id) && method == "GET") {
        return vehicleImage(id);
    }
    if (is({"Vehicles", "PassRecords", "#", "PlateCheck"}) && unsignedSegment(parts[2], &id) && method == "PUT") {
        return plateCheck(id, request);
    }
    if (is({"Entrances", "Lanes", "#", "GateControl"}) && unsignedSegment(parts[2], &id) && method == "POST") {
        Tree body = parsed(request);
        // A body without a numeric Command is refused before the map is touched, so the lane keeps
        // its earlier command.
        if (!cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(body.get(), "Command"))) {
            return Reply::envelope(kBadBody);
        }
        // Lanes are not declared beforehand: the first command for a number creates its entry,
        // later ones replace it.
        m_gates[id] = static_cast<uint32_t>(number(body.get(), "Command"));
        return Reply::envelope(0);
    }
    if (is({"Payment", "Charge"}) && method == "POST") {
        return charges(request);
    }
    if (is({"Payment", "Charge", "#"}) && unsignedSegment(parts[2], &id) && method == "PUT") {
        return modifyCharge(id, request);
    }
    if (is({"#", "Payment", "Rules"}) && unsignedSegment(parts[0], &id) && method == "GET") {
        return rules(id, request);
    }
    if (is({"Payment", "AbnormalAmount"}) && method == "PUT") {
        return abnormalAmount(request);
    }
    if (is({"Payment", "AbnormalPay"}) && method == "PUT") {
        return abnormalPay(request);
    }
    if (is({"Payment", "Order"}) && method == "POST") {
        return payOrder(request);
    }
    // No verb is tested here because workShift() tells GET and PUT apart and answers 404 to others
    // itself.
    if (is({"Operators", "WorkShift"})) {
        return workShift(request);
    }
    return Reply::code(404);
}

// Lists records by rising ID. The list carries the plate picture; the larger vehicle picture is
// left to vehicleImage().
Reply OvraParking::passRecords(const Request &request) const
{
    Tree body = parsed(request);
    Tree data(cJSON_CreateObject());
    addPage(data.get(), body.get(), m_records, "PassRecordInfoList", [](cJSON *obj, const PassRecord &r) {
        cJSON_AddNumberToObject(obj, "RecordID", r.id);
        cJSON_AddStringToObject(obj, "PlateNo", r.plate.c_str());
        cJSON_AddStringToObject(obj, "Name", r.name.c_str());
        cJSON_AddNumberToObject(obj, "VehicleType", r.vehicleType);
        cJSON_AddNumberToObject(obj, "VehicleColor", r.vehicleColor);
        cJSON_AddNumberToObject(obj, "IsBlackList", r.blackList);
        cJSON_AddNumberToObject(obj, "IsWhiteList", r.whiteList);
        cJSON_AddStringToObject(obj, "ParkingLotName", r.lot.c_str());
        cJSON_AddNumberToObject(obj, "CrossDirection", r.direction);
        cJSON_AddNumberToObject(obj, "PassTime", r.passTime);
        cJSON_AddStringToObject(obj, "EntranceName", r.entrance.c_str());
        addPicture(obj, "PlateImage", "plate" + std::to_string(r.id) + ".jpg", r.plateImage);
    });
    return Reply::envelope(0, printed(data.get()));
}

// An unknown ID is an error, but a known record without a vehicle picture succeeds with an empty
// data object, as addPicture() adds nothing.
Reply OvraParking::vehicleImage(uint32_t id) const
{
    const PassRecord *record = passRecord(id);
    if (record == nullptr) {
        return Reply::envelope(kNoSuchRecord);
    }
    Tree data(cJSON_CreateObject());
    addPicture(data.get(), "VehicleImage", "vehicle" + std::to_string(id) + ".jpg", record->vehicleImage);
    return Reply::envelope(0, printed(data.get()));
}

// Finds the entry (direction 0) for an exact plate text. The loop goes on after a hit, so with
// entries 4 and 9 for one plate, 9 is returned even if its pass time is earlier. Null when the
// plate has no entry.
const OvraParking::PassRecord *OvraParking::entryOf(const std::string &plate) const
{
    const PassRecord *found = nullptr;
    for (const auto &item : m_records) {
        if (item.second.direction == 0 && item.second.plate == plate) {
            found = &item.second;
        }
    }
    return found;
}

// Shared by plateCheck() and manualMatch(). A side that is null leaves its EnterInfo or ExitInfo
// object out of the answer, and the parking time is then 0.
std::string OvraParking::matchAnswer(const PassRecord *enter, const PassRecord *exit) const
{
    Tree data(cJSON_CreateObject());
    // The list flags come from the exit when there is one, else from the entry, so the two records
    // may differ without harm to the answer.
    const PassRecord *any = exit != nullptr ? exit : enter;
    cJSON_AddNumberToObject(data.get(), "IsWhiteList", any != nullptr ? any->whiteList : 0);
    cJSON_AddNumberToObject(data.get(), "IsBlackList", any != nullptr ? any->blackList : 0);
    // The times are unsigned, so the order is tested before subtracting. Entry 1000 and exit 4600
    // give 3600; entry 1000 and exit 900 give 0, where a bare subtraction would wrap to
    // 4294967196.
    const uint32_t parked = enter != nullptr && exit != nullptr && exit->passTime > enter->passTime
                                ? exit->passTime - enter->passTime
                                : 0;
    cJSON_AddNumberToObject(data.get(), "ParkingTime", parked);
    if (enter != nullptr) {
        cJSON *obj = cJSON_AddObjectToObject(data.get(), "EnterInfo");
        cJSON_AddNumberToObject(obj, "EnterTime", enter->passTime);
        addPicture(obj, "PlateImage", "plate" + std::to_string(enter->id) + ".jpg", enter->plateImage);
        addPicture(obj, "VehicleImage", "vehicle" + std::to_string(enter->id) + ".jpg", enter->vehicleImage);
    }
    if (exit != nullptr) {
        const Charge *paid = nullptr;
        // The charge is found by the exit's plate, not by a link to the record, and the one with
        // the highest ID wins. Its time is not compared with the stay.
        for (const auto &item : m_charges) {
            if (item.second.plate == exit->plate) {
                paid = &item.second;
            }
        }
        cJSON *obj = cJSON_AddObjectToObject(data.get(), "ExitInfo");
        cJSON_AddNumberToObject(obj, "ExitTime", exit->passTime);
        cJSON_AddNumberToObject(obj, "TotalAmount", paid != nullptr ? paid->amount : 0);
        // Any charge found counts as paid, even one with amount 0; without one, the amount and the
        // charge ID are 0 as well.
        cJSON_AddNumberToObject(obj, "IsAlreadyPaid", paid != nullptr ? 1 : 0);
        cJSON_AddNumberToObject(obj, "ChargeRecordID", paid != nullptr ? paid->id : 0);
        addPicture(obj, "PlateImage", "plate" + std::to_string(exit->id) + ".jpg", exit->plateImage);
        addPicture(obj, "VehicleImage", "vehicle" + std::to_string(exit->id) + ".jpg", exit->vehicleImage);
        cJSON_AddStringToObject(obj, "OperatorName", m_operator.c_str());
    }
    return printed(data.get());
}

Reply OvraParking::plateCheck(uint32_t id, const Request &request)
{
    // Looked up here and not through passRecord(), which returns a const record, because the plate
    // is written below.
    auto it = m_records.find(id);
    if (it == m_records.end()) {
        return Reply::envelope(kNoSuchRecord);
    }
    Tree body = parsed(request);
    const cJSON *plate = cJSON_GetObjectItemCaseSensitive(body.get(), "PlateNo");
    // Type must be present as a number, though its value has no effect on the answer. Both tests
    // come before the write, so a refused body leaves the record as it was.
    if (!cJSON_IsString(plate) || !cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(body.get(), "Type"))) {
        return Reply::envelope(kBadBody);
    }
    // Stored before matching, so that entryOf() below searches with the corrected plate. The
    // change lasts and shows in later lists.
    it->second.plate = plate->valuestring;
    const PassRecord &record = it->second;
    if (record.direction == 0) {
        return Reply::envelope(0, matchAnswer(&record, nullptr));
    }
    // An exit whose corrected plate has no entry still succeeds: entryOf() gives null and the
    // answer holds ExitInfo alone.
    return Reply::envelope(0, matchAnswer(entryOf(record.plate), &record));
}

// Pairs two records by ID and changes neither. Their plates may differ, as this is the way to join
// records that the plate lookup cannot.
Reply OvraParking::manualMatch(const Request &request) const
{
    Tree body = parsed(request);
    const PassRecord *enter = passRecord(static_cast<uint32_t>(number(body.get(), "EnterID")));
    const PassRecord *exit = passRecord(static_cast<uint32_t>(number(body.get(), "ExitID")));
    // A missing record and a record of the wrong direction get the same code, so swapping EnterID
    // and ExitID fails too.
    if (enter == nullptr || exit == nullptr || enter->direction != 0 || exit->direction == 0) {
        return Reply::envelope(kNoSuchRecord);
    }
    return Reply::envelope(0, matchAnswer(enter, exit));
}

Reply OvraParking::charges(const Request &request) const
{
    Tree body = parsed(request);
    Tree data(cJSON_CreateObject());
    uint32_t total = 0;
    uint32_t manual = 0;
    // The sums run over all kept charges, not just the page listed below. A booth charge of 10 and
    // a self-help charge of 5 give Amount 15, ManualPayment 10 and SelfhelpPayment 5.
    for (const auto &item : m_charges) {
        total += item.second.amount;
        manual += item.second.chargeType == 0 ? item.second.amount : 0;
    }
    cJSON_AddNumberToObject(data.get(), "Amount", total);
    cJSON_AddNumberToObject(data.get(), "ManualPayment", manual);
    cJSON_AddNumberToObject(data.get(), "SelfhelpPayment", total - manual);
    addPage(data.get(), body.get(), m_charges, "ChargeRecordList", [](cJSON *obj, const Charge &c) {
        cJSON_AddNumberToObject(obj, "RecordID", c.id);
        cJSON_AddStringToObject(obj, "PlateNo", c.plate.c_str());
        cJSON_AddNumberToObject(obj, "VehicleType", c.vehicleType);
        cJSON_AddNumberToObject(obj, "ChargeTime", c.chargeTime);
        cJSON_AddNumberToObject(obj, "ParkingTime", static_cast<double>(c.parkingTime));
        cJSON_AddNumberToObject(obj, "Amount", c.amount);
        cJSON_AddStringToObject(obj, "AbnormalRuleName", c.ruleName.c_str());
        cJSON_AddNumberToObject(obj, "ChargeType", c.chargeType);
        cJSON_AddStringToObject(obj, "ParkingLot", c.lot.c_str());
        cJSON_AddStringToObject(obj, "Operator", c.op.c_str());
        cJSON_AddNumberToObject(obj, "Free", c.free);
    });
    return Reply::envelope(0, printed(data.get()));
}

// Overwrites a charge in place. The sums of charges(), the open shift's amount and the matches by
// plate are worked out on request, so they follow the change at once.
Reply OvraParking::modifyCharge(uint32_t id, const Request &request)
{
    auto it = m_charges.find(id);
    if (it == m_charges.end()) {
        return Reply::envelope(kNoSuchRecord);
    }
    Tree body = parsed(request);
    // Checked before the first write, so a refused body changes nothing. Plate is the one field
    // that must be there.
    if (body == nullptr || !cJSON_IsString(cJSON_GetObjectItemCaseSensitive(body.get(), "Plate"))) {
        return Reply::envelope(kBadBody);
    }
    Charge &c = it->second;
    c.plate = text(body.get(), "Plate");
    // These fields are replaced whatever the body holds; one that is left out does not keep its
    // old value.
    c.amount = static_cast<uint32_t>(number(body.get(), "Amount"));
    c.free = static_cast<uint32_t>(number(body.get(), "IsFree"));
    c.parkingTime = number(body.get(), "ParkingTime");
    const uint32_t ruleId = static_cast<uint32_t>(number(body.get(), "AbnormalRuleID"));
    // Rules are matched by ID alone, without regard to lot or type, and the last one added wins.
    // When none matches, the charge keeps its former rule name.
    for (const Rule &r : m_rules) {
        if (r.id == ruleId) {
            c.ruleName = r.name;
        }
    }
    return Reply::envelope(0);
}

// A lot or type without rules is no error: the answer has Num 0 and an empty list. The rules come
// in the order they were added.
Reply OvraParking::rules(uint32_t lot, const Request &request) const
{
    const uint32_t type = json::queryNumber(request.query, "Type", 0);
    Tree data(cJSON_CreateObject());
    cJSON *list = cJSON_CreateArray();
    uint32_t num = 0;
    for (const Rule &r : m_rules) {
        if (r.lot != lot || r.type != type) {
            continue;
        }
        cJSON *obj = cJSON_CreateObject();
        cJSON_AddNumberToObject(obj, "ID", r.id);
        cJSON_AddStringToObject(obj, "Name", r.name.c_str());
        cJSON_AddNumberToObject(obj, "ChargeAmount", r.amount);
        cJSON_AddStringToObject(obj, "Description", r.description.c_str());
        cJSON_AddNumberToObject(obj, "IsDefaultRule", r.isDefault);
        cJSON_AddItemToArray(list, obj);
        ++num;
    }
    cJSON_AddNumberToObject(data.get(), "Num", num);
    cJSON_AddNumberToObject(data.get(), "Type", type);
    cJSON_AddItemToObject(data.get(), "AbnormalChargeRuleInfoList", list);
    return Reply::envelope(0, printed(data.get()));
}

// An abnormal exit pays per started hour: 5 for a small vehicle (type 1),
// 10 for any other.
Reply OvraParking::abnormalAmount(const Request &request)
{
    Tree body = parsed(request);
    const cJSON *time = cJSON_GetObjectItemCaseSensitive(body.get(), "ParkingTime");
    if (!cJSON_IsNumber(time)) {
        return Reply::envelope(kBadBody);
    }
    // Kept as received, before any rounding and even when negative, for lastParkingTime() to
    // report.
    m_lastParkingTime = static_cast<int64_t>(time->valuedouble);
    const long long rate = number(body.get(), "VehicleType") == 1 ? 5 : 10;
    // Adding 3599 before the division rounds up to full hours: 3600 seconds give 1 and 3601 give
    // 2, which is 10 for type 1 and 20 for others. Zero or a negative time costs nothing.
    const long long hours = m_lastParkingTime <= 0 ? 0 : (m_lastParkingTime + 3599) / 3600;
    Tree data(cJSON_CreateObject());
    cJSON_AddNumberToObject(data.get(), "Amount", static_cast<double>(hours * rate));
    return Reply::envelope(0, printed(data.get()));
}

// A rule's fixed amount when one is named, else the amount asked.
Reply OvraParking::abnormalPay(const Request &request) const
{
    Tree body = parsed(request);
    if (body == nullptr) {
        return Reply::envelope(kBadBody);
    }
    long long amount = number(body.get(), "Amount");
    const uint32_t ruleId = static_cast<uint32_t>(number(body.get(), "AbnormalRuleID"));
    // A known rule ID replaces the amount sent; an unknown one leaves it standing. The lot is not
    // compared, and the payment is answered without being recorded.
    for (const Rule &r : m_rules) {
        if (r.id == ruleId) {
            amount = r.amount;
        }
    }
    Tree data(cJSON_CreateObject());
    cJSON_AddNumberToObject(data.get(), "Amount", static_cast<double>(amount));
    return Reply::envelope(0, printed(data.get()));
}

// The order is kept; the answer is what is left to pay, the plate's entry
// time and a quarter of an hour from its last pass to leave.
Reply OvraParking::payOrder(const Request &request)
{
    Tree body = parsed(request);
    const std::string orderNo = text(body.get(), "OrderNo");
    if (orderNo.empty()) {
        return Reply::envelope(kBadBody);
    }
    // The body is kept as raw text, so order() returns it exactly as sent. A second order with the
    // same number replaces the first.
    m_orders[orderNo] = request.body;
    const std::string plate = text(body.get(), "PlateNo");
    const PassRecord *enter = entryOf(plate);
    uint32_t last = 0;
    // Takes the latest time over entries and exits alike, whereas entryOf() looks at entries and
    // goes by ID.
    for (const auto &item : m_records) {
        if (item.second.plate == plate) {
            last = std::max(last, item.second.passTime);
        }
    }
    // A discount above the total leaves 0 to pay: 30 less 40 gives 0, not -10.
    const long long due = std::max(0LL, number(body.get(), "TotalAmount") - number(body.get(), "DiscountAmount"));
    Tree data(cJSON_CreateObject());
    cJSON_AddNumberToObject(data.get(), "TotalAmount", static_cast<double>(due));
    cJSON_AddNumberToObject(data.get(), "EnterTime", enter != nullptr ? enter->passTime : 0);
    // The limit is in seconds, so a last pass at 1000 gives 1900. A plate without a pass gets 0,
    // not 900.
    cJSON_AddNumberToObject(data.get(), "ExitLimitTime", last != 0 ? last + 900 : 0);
    return Reply::envelope(0, printed(data.get()));
}

// The shift's amount is what the booth charged since it began; a PUT
// without a body hands over and begins the next one.
Reply OvraParking::workShift(const Request &request)
{
    if (request.method == "PUT") {
        if (!request.body.empty()) {
            return Reply::envelope(kBadBody);
        }
        // Moves the boundary up to the highest charge ID. With charges 3 and 7 the next shift
        // starts after 7, so charge 8 counts towards it, while a charge added later with ID 5
        // would not. Without charges the boundary stays put.
        for (const auto &item : m_charges) {
            m_shiftStart = std::max(m_shiftStart, item.first);
        }
        ++m_shifts;
        return Reply::envelope(0);
    }
    if (request.method != "GET") {
        return Reply::code(404);
    }
    uint32_t amount = 0;
    for (const auto &item : m_charges) {
        // Self-help charges are left out, since no operator took that money.
        if (item.first > m_shiftStart && item.second.chargeType == 0) {
            amount += item.second.amount;
        }
    }
    Tree data(cJSON_CreateObject());
    // The shift number is part of the name: with the default operator it reads "operator-1" and,
    // after one handover, "operator-2".
    cJSON_AddStringToObject(data.get(), "Name", (m_operator + "-" + std::to_string(m_shifts)).c_str());
    cJSON_AddNumberToObject(data.get(), "Amount", amount);
    return Reply::envelope(0, printed(data.get()));
}

}  // namespace devsim
