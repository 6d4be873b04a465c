/*
 * Simulates the access control part of an OVRA device: doors, alarm points, cards, persons,
 * permission groups, a blacklist and smart locks, all kept in memory. routes names the requests it
 * takes, and handle parses the body, splits the path and passes the request to the method for that
 * resource. Persons, groups and blacklist entries are stored as the JSON text received, with the
 * ID set by the device. Lists that depend on other data, such as a person's cards or a group's
 * members, are rebuilt whenever the text is read, so the maps behind them are what counts.
 * Refusals are reported as a code inside the envelope, and requests for several objects carry one
 * result row per object where the protocol has them.
 */
#include "ovra_pacs.h"

#include "devsim_json.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace devsim {

namespace {

// These are arrays and not pointers because segments and handle take their lengths with sizeof,
// which counts the terminating zero as well.
constexpr const char kPrefix[] = "/OVRA/V1.0/PACS/";
constexpr const char kCard[] = "/OVRA/V1.0/PACS/Card";
constexpr const char kPerson[] = "/OVRA/V1.0/PACS/Person";
constexpr const char kPersonList[] = "/OVRA/V1.0/PACS/PersonList";
constexpr const char kGroup[] = "/OVRA/V1.0/PACS/PermissionGroup";
constexpr const char kBlackList[] = "/OVRA/V1.0/PACS/Person/BlackList";

using namespace json;
using Json = json::Tree;

// Gives null for a missing key and also for a null object, so handlers can test a required key
// without first checking that the body parsed.
const cJSON *member(const cJSON *obj, const char *key)
{
    return cJSON_GetObjectItemCaseSensitive(obj, key);
}

// The path's segments after the prefix.
std::vector<std::string> segments(const std::string &path)
{
    // The -1 drops the terminating zero from the length, so splitting starts right after the
    // slash: "/OVRA/V1.0/PACS/Card/5" gives "Card" and "5".
    return segmentsAfter(path, sizeof(kPrefix) - 1);
}

// Sets key to item, replacing what was there.
void setItem(cJSON *obj, const char *key, cJSON *item)
{
    // cJSON_AddItemToObject does not replace an existing key. Without the delete the object would
    // hold the key twice, and a lookup would still find the old value. The object takes ownership
    // of item.
    cJSON_DeleteItemFromObjectCaseSensitive(obj, key);
    cJSON_AddItemToObject(obj, key, item);
}

// cJSON keeps numbers as double, hence the casts; whole seconds stay exact up to 2^53.
void addTime(cJSON *obj, const char *key, long long start, long long end)
{
    cJSON *t = cJSON_AddObjectToObject(obj, key);
    cJSON_AddNumberToObject(t, "StartTime", static_cast<double>(start));
    cJSON_AddNumberToObject(t, "EndTime", static_cast<double>(end));
}

// {"Num", "Result": [{"ID", "ResultCode", ("ReqSeq")}]}
struct ResultRows {
    // Collects the rows for one request. The array belongs to this object until reply hands it
    // over.
    Json result{cJSON_CreateArray()};
    // With reqSeqFrom the row repeats that entry's "ReqSeq", which lets the sender match results
    // to the entries it sent. Without it the key is left out.
    void add(long long id, int code, const cJSON *reqSeqFrom = nullptr)
    {
        cJSON *row = cJSON_CreateObject();
        if (reqSeqFrom != nullptr) {
            cJSON_AddNumberToObject(row, "ReqSeq", static_cast<double>(number(reqSeqFrom, "ReqSeq")));
        }
        cJSON_AddNumberToObject(row, "ResultCode", code);
        cJSON_AddNumberToObject(row, "ID", static_cast<double>(id));
        cJSON_AddItemToArray(result.get(), row);
    }
    // Call this once, as the last step: release moves the array into the reply and leaves nothing
    // here. "Num" is therefore taken before the release. withStatus adds the "Status" key that
    // some replies carry.
    Reply reply(bool withStatus = false)
    {
        Json data(cJSON_CreateObject());
        cJSON_AddNumberToObject(data.get(), "Num", cJSON_GetArraySize(result.get()));
        if (withStatus) {
            cJSON_AddNumberToObject(data.get(), "Status", 0);
        }
        cJSON_AddItemToObject(data.get(), "Result", result.release());
        return Reply::envelope(0, printed(data.get()));
    }
};

// One page of entries (JSON texts) as {"Total", "Offset", "Num", key: [...]}.
Reply page(const std::vector<std::string> &entries, const cJSON *body, const char *key)
{
    // A negative offset counts as 0, and a missing limit means all entries. With 5 entries, Offset
    // 3 and Limit 4 the page holds entries 3 and 4 and says Total 5, Num 2. An offset past the end
    // or a limit of 0 gives an empty list with the true total.
    const long long offset = std::max(0LL, number(body, "Offset"));
    const long long limit = number(body, "Limit", static_cast<long long>(entries.size()));
    std::string list;
    long long num = 0;
    for (size_t i = static_cast<size_t>(offset); i < entries.size() && num < limit; ++i, ++num) {
        list += (num > 0 ? "," : "") + entries[i];
    }
    return Reply::envelope(0, "{\"Total\":" + std::to_string(entries.size()) + ",\"Offset\":" +
                                  std::to_string(offset) + ",\"Num\":" + std::to_string(num) + ",\"" + key +
                                  "\":[" + list + "]}");
}

// Returns 0 for a segment that is missing or not a number. Callers treat 0 as an ID that does not
// exist, so they need no separate check of the text.
uint32_t idAt(const std::vector<std::string> &seg, size_t i)
{
    return seg.size() > i && isNumber(seg[i]) ? static_cast<uint32_t>(std::strtoul(seg[i].c_str(), nullptr, 10)) : 0;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>> &OvraPacs::routes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A path that handle learns to serve also needs its method and pattern here.
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"POST", kCard},
        {"DELETE", kCard},
        {"GET", kCard},
        {"GET", "/OVRA/V1.0/PACS/Card/*"},
        {"PUT", "/OVRA/V1.0/PACS/Card/*"},
        {"POST", kPerson},
        {"DELETE", kPerson},
        {"POST", kPersonList},
        {"GET", "/OVRA/V1.0/PACS/Person/*"},
        {"PUT", "/OVRA/V1.0/PACS/Person/*"},
        {"POST", "/OVRA/V1.0/PACS/Person/*"},
        {"DELETE", "/OVRA/V1.0/PACS/Person/*"},
        {"GET", "/OVRA/V1.0/PACS/AlarmPoint/*"},
        {"PUT", "/OVRA/V1.0/PACS/AlarmPoint/*"},
        {"GET", "/OVRA/V1.0/PACS/Door/*"},
        {"PUT", "/OVRA/V1.0/PACS/Door/*"},
        {"POST", kGroup},
        {"DELETE", kGroup},
        {"GET", "/OVRA/V1.0/PACS/PermissionGroup/*"},
        {"PUT", "/OVRA/V1.0/PACS/PermissionGroup/*"},
        {"POST", "/OVRA/V1.0/PACS/PermissionGroup/*"},
        {"DELETE", "/OVRA/V1.0/PACS/PermissionGroup/*"},
        {"POST", "/OVRA/V1.0/PACS/AttendanceLogs"},
        {"POST", "/OVRA/V1.0/PACS/VisitLogs"},
        {"POST", "/OVRA/V1.0/PACS/AttendanceRecords"},
        {"POST", "/OVRA/V1.0/PACS/Controller/CaptureInfo"},
        {"POST", "/OVRA/V1.0/PACS/Org/*"},
        {"DELETE", "/OVRA/V1.0/PACS/Org/*"},
    };
    return kRoutes;
}

// Channels are numbered from 1 up to these counts. States already recorded are left alone, so a
// channel above a lowered count keeps its state but can no longer be reached by a request.
void OvraPacs::setChannels(uint32_t alarmPoints, uint32_t doors)
{
    m_alarmPoints = alarmPoints;
    m_doors = doors;
}

// 0 stands both for a door that has not been controlled yet and for one whose last action was 0.
int32_t OvraPacs::doorState(uint32_t channel) const
{
    auto it = m_doorState.find(channel);
    return it != m_doorState.end() ? it->second : 0;
}

int32_t OvraPacs::alarmPointState(uint32_t channel) const
{
    auto it = m_pointState.find(channel);
    return it != m_pointState.end() ? it->second : 0;
}

// Returns copies, so a caller can keep them while further requests change the cards.
std::vector<OvraAcsCard> OvraPacs::cards() const
{
    std::vector<OvraAcsCard> out;
    for (const auto &entry : m_cards) {
        out.push_back(entry.second);
    }
    return out;
}

std::string OvraPacs::person(uint32_t id) const
{
    // personJson uses at, which throws for an unknown ID, so the check must come first. Unknown
    // persons give an empty string.
    return m_persons.count(id) != 0 ? personJson(id) : std::string();
}

// The order of the tests matters, because several resources share their first segment and the more
// specific paths must be tried before the general ones.
Reply OvraPacs::handle(const Request &request)
{
    // An empty or malformed body becomes a null tree. It is not refused here, since many requests
    // have no body; each handler checks the keys it needs.
    Json body(cJSON_Parse(request.body.c_str()));
    const std::string &path = request.path;
    const std::vector<std::string> seg = segments(path);
    if (seg.empty()) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    // Must stand before the general door branch. There a PUT of "DetailInfos" would be answered as
    // unknown, and a query with brackets would list all doors without applying the filter.
    if (seg[0] == "Door" && ((seg.size() == 3 && seg[2] == "DetailInfos" && request.method == "PUT") ||
                             (seg.size() == 2 && seg[1] == "DetailInfos" && request.query.find('[') != std::string::npos))) {
        return doorDetails(request, body.get());
    }
    if (seg[0] == "AlarmPoint" || seg[0] == "Door") {
        return channelRequest(request, body.get(), seg[0] == "Door");
    }
    if (seg[0] == "PermissionGroup") {
        return groupRequest(request, body.get());
    }
    // sizeof includes the terminating zero, which makes the compared length exactly that of the
    // path plus "/". A longer name that merely starts with "BlackList" does not match. This comes
    // before the person branch, which would reject "BlackList" as a person number.
    if (path == kBlackList || path.compare(0, sizeof(kBlackList), std::string(kBlackList) + "/") == 0) {
        return blackListRequest(request, body.get());
    }
    if (seg[0] == "AttendanceLogs") {
        return page(m_attendanceLogs, body.get(), "ACSAttendanceLogList");
    }
    if (seg[0] == "VisitLogs") {
        return page(m_visitLogs, body.get(), "ACSVisitLogList");
    }
    if (seg[0] == "AttendanceRecords") {
        return page(m_attendanceRecords, body.get(), "AttendanceRecordList");
    }
    if (seg[0] == "Controller" && seg.size() == 2 && seg[1] == "CaptureInfo") {
        if (member(body.get(), "CaptureType") == nullptr) {
            return Reply::envelope(kBadBody, "{}");
        }
        // The type is kept and has no further effect on the replies made here.
        m_captureType = number(body.get(), "CaptureType");
        return Reply::envelope(0, "{}");
    }
    if (seg[0] == "Org") {
        return lockRequest(request, body.get());
    }
    if (path == kCard) {
        if (request.method == "POST") {
            return addCards(body.get());
        }
        return request.method == "DELETE" ? deleteCards(body.get()) : cardList(request);
    }
    // Any method but GET counts as a change of the card; routes lists just GET and PUT for this
    // path. The card is looked up here, so modifyCard can rely on its existence.
    if (seg[0] == "Card" && seg.size() == 2 && isNumber(seg[1])) {
        const uint32_t id = static_cast<uint32_t>(std::strtoul(seg[1].c_str(), nullptr, 10));
        auto it = m_cards.find(id);
        if (it == m_cards.end()) {
            return Reply::envelope(kNoSuchObject, "{}");
        }
        return request.method == "GET" ? Reply::envelope(0, cardJson(it->second, true)) : modifyCard(id, body.get());
    }
    if (path == kPerson) {
        return request.method == "POST" ? addPersons(body.get()) : deletePersons(body.get());
    }
    if (path == kPersonList) {
        return personList(body.get());
    }
    // Reached after the exact paths for the person collection and the person list, so what is left
    // should name a single person.
    if (seg[0] == "Person") {
        return personRequest(request, body.get());
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

// ---- alarm points and doors

std::string OvraPacs::channelJson(uint32_t channel, bool door) const
{
    // The fields common to doors and alarm points come first, then those of the kind asked for.
    // The status is read from the state maps at this moment, so a control request shows in the
    // next listing.
    Json o(cJSON_CreateObject());
    cJSON_AddNumberToObject(o.get(), "ID", channel);
    cJSON_AddStringToObject(o.get(), "Name", ((door ? "Door " : "Alarm point ") + std::to_string(channel)).c_str());
    cJSON_AddNumberToObject(o.get(), "Status", 1);
    cJSON_AddNumberToObject(o.get(), "OfflineReason", 0);
    cJSON *vms = cJSON_AddObjectToObject(o.get(), "VMSCommon");
    cJSON_AddNumberToObject(vms, "DevID", 1);
    cJSON_AddNumberToObject(vms, "OrgID", 1);
    cJSON_AddNumberToObject(vms, "ChlIndex", channel);
    cJSON_AddNumberToObject(vms, "Permission", 1);
    if (door) {
        cJSON_AddStringToObject(o.get(), "DoorNo", ("D-" + std::to_string(channel)).c_str());
        cJSON_AddNumberToObject(o.get(), "DoorStatus", doorState(channel));
    } else {
        cJSON_AddStringToObject(o.get(), "PointCode", ("AP-" + std::to_string(channel)).c_str());
        cJSON_AddStringToObject(o.get(), "AreaCode", "Area-1");
        cJSON_AddNumberToObject(o.get(), "PointStatus", alarmPointState(channel));
    }
    return printed(o.get());
}

Reply OvraPacs::channelRequest(const Request &request, const cJSON *body, bool door)
{
    const std::vector<std::string> seg = segments(request.path);
    const uint32_t count = door ? m_doors : m_alarmPoints;
    // A reference, so that the writes below change the member map of the chosen kind and not a
    // copy.
    std::map<uint32_t, int32_t> &state = door ? m_doorState : m_pointState;
    if (request.method == "GET" && seg.size() == 2 && seg[1] == "DetailInfos") {
        std::string list;
        for (uint32_t i = 1; i <= count; ++i) {
            list += (i > 1 ? "," : "") + channelJson(i, door);
        }
        return Reply::envelope(0, "{\"Num\":" + std::to_string(count) + ",\"DetailInfos\":[" + list + "]}");
    }
    if (request.method == "PUT" && seg.size() == 2 && seg[1] == "BatchControl") {
        if (body == nullptr || member(body, "Action") == nullptr) {
            return Reply::envelope(kBadBody, "{}");
        }
        ResultRows rows;
        // IDs are judged one by one, and an unknown one does not stop the others. With 4 doors and
        // IDs [2, 9], door 2 takes the action and gets code 0, 9 gets kNoSuchObject, and the
        // envelope itself reports success.
        for (long long id : numbers(body, "IDs")) {
            // The range is checked on the 64-bit value before the cast, as a large or negative ID
            // could otherwise turn into a valid channel.
            const bool known = id >= 1 && id <= static_cast<long long>(count);
            if (known) {
                state[static_cast<uint32_t>(id)] = static_cast<int32_t>(number(body, "Action"));
            }
            rows.add(id, known ? 0 : kNoSuchObject);
        }
        return rows.reply();
    }
    if (seg.size() != 3 || !isNumber(seg[1])) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    const long long channel = std::strtoll(seg[1].c_str(), nullptr, 10);
    if (channel < 1 || channel > static_cast<long long>(count)) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (request.method == "GET" && seg[2] == "DetailInfos") {
        // A single door is described with its changed details included, while the list above uses
        // the plain channel description for both kinds.
        return Reply::envelope(0, door ? doorDetailJson(static_cast<uint32_t>(channel))
                                       : channelJson(static_cast<uint32_t>(channel), door));
    }
    if (request.method == "PUT" && seg[2] == "Control") {
        if (body == nullptr || member(body, "Action") == nullptr) {
            return Reply::envelope(kBadBody, "{}");
        }
        // The action number itself becomes the new state, which doorState or alarmPointState then
        // returns.
        state[static_cast<uint32_t>(channel)] = static_cast<int32_t>(number(body, "Action"));
        return Reply::envelope(0, "{}");
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

// ---- cards

std::string OvraPacs::cardJson(const OvraAcsCard &card, bool withPerson) const
{
    Json o(cJSON_CreateObject());
    cJSON_AddNumberToObject(o.get(), "CardID", card.id);
    cJSON_AddNumberToObject(o.get(), "CardType", card.cardType);
    cJSON_AddNumberToObject(o.get(), "Status", card.status);
    cJSON_AddStringToObject(o.get(), "CardNo", card.cardNo.c_str());
    addTime(o.get(), "TimeSection", card.start, card.end);
    // Person 0 means the card is not bound. The second check protects personJson, which throws for
    // an ID that is not stored. The person's own card list is written by personJson without
    // calling back here, so the nesting ends after one level.
    if (withPerson && card.person != 0 && m_persons.count(card.person) != 0) {
        cJSON_AddItemToObject(o.get(), "ACSPersonBaseInfo", cJSON_Parse(personJson(card.person).c_str()));
    }
    return printed(o.get());
}

Reply OvraPacs::addCards(const cJSON *body)
{
    const cJSON *list = member(body, "ACSCardList");
    if (!cJSON_IsArray(list)) {
        return Reply::envelope(kBadBody, "{}");
    }
    ResultRows rows;
    for (const cJSON *p = list->child; p != nullptr; p = p->next) {
        OvraAcsCard card;
        // The device assigns the ID, and the sender learns it from the result row. The counter
        // only goes up, so the ID of a deleted card is not given out again.
        card.id = m_nextCard++;
        card.cardNo = text(p, "CardNo");
        card.cardType = static_cast<uint32_t>(number(p, "CardType"));
        card.status = static_cast<uint32_t>(number(p, "Status"));
        m_cards[card.id] = card;
        rows.add(card.id, 0, p);
    }
    return rows.reply(true);
}

Reply OvraPacs::deleteCards(const cJSON *body)
{
    if (member(body, "IDList") == nullptr) {
        return Reply::envelope(kBadBody, "{}");
    }
    ResultRows rows;
    for (long long id : numbers(body, "IDList")) {
        // erase returns how many entries it removed, which doubles as the test for a known card.
        // The binding to a person is stored in the card itself, so the person's list needs no
        // update.
        const bool known = m_cards.erase(static_cast<uint32_t>(id)) != 0;
        rows.add(id, known ? 0 : kNoSuchObject);
    }
    return rows.reply(true);
}

Reply OvraPacs::cardList(const Request &request) const
{
    const uint32_t status = static_cast<uint32_t>(std::strtoul(queryValue(request.query, "Status").c_str(), nullptr, 10));
    const uint32_t limit = static_cast<uint32_t>(std::strtoul(queryValue(request.query, "Limit").c_str(), nullptr, 10));
    const uint32_t offset =
        static_cast<uint32_t>(std::strtoul(queryValue(request.query, "Offset").c_str(), nullptr, 10));
    // Pointers into m_cards are enough here, because nothing changes the map before the page is
    // written.
    std::vector<const OvraAcsCard *> match;
    for (const auto &entry : m_cards) {
        // Status 0 selects cards of every status.
        if (status == 0 || entry.second.status == status) {
            match.push_back(&entry.second);
        }
    }
    std::string list;
    uint32_t num = 0;
    // Offset and limit apply to the filtered cards, and "Total" counts all matches. A missing or
    // non-numeric limit reads as 0 and gives an empty page.
    for (uint32_t i = offset; i < match.size() && num < limit; ++i, ++num) {
        list += (num > 0 ? "," : "") + cardJson(*match[i], true);
    }
    return Reply::envelope(0, "{\"Total\":" + std::to_string(match.size()) + ",\"Offset\":" + std::to_string(offset) +
                                  ",\"Num\":" + std::to_string(num) + ",\"ACSCardList\":[" + list + "]}");
}

// The card must exist, since m_cards[id] would otherwise create it. All checks run before the
// first assignment, so a refused request leaves the card as it was.
Reply OvraPacs::modifyCard(uint32_t id, const cJSON *body)
{
    if (body == nullptr || member(body, "Password") == nullptr) {
        return Reply::envelope(kBadBody, "{}");
    }
    // The key is checked before decrypting so that a password encrypted for another key is
    // answered with kKeyChanged, which tells the client to fetch the key again, and not with
    // kBadCipher.
    if (!m_crypto.isCurrentKey(member(body, "RSAPublicKey"))) {
        return Reply::envelope(kKeyChanged, "{}");
    }
    std::string plain;
    if (!m_crypto.decrypt(text(body, "Password"), &plain)) {
        return Reply::envelope(kBadCipher, "{}");
    }
    OvraAcsCard &card = m_cards[id];
    card.cardNo = text(body, "CardNo");
    card.status = static_cast<uint32_t>(number(body, "Status"));
    card.cardType = static_cast<uint32_t>(number(body, "CardType"));
    const cJSON *time = member(body, "TimeSection");
    card.start = number(time, "StartTime");
    card.end = number(time, "EndTime");
    // The decrypted text is stored, so cards() can show what the client really sent. The binding
    // to a person is not touched by a change of the card.
    card.password = plain;
    return Reply::envelope(0, "{}");
}

// ---- persons

uint32_t OvraPacs::bindCard(uint32_t person, const cJSON *card)
{
    uint32_t id = static_cast<uint32_t>(number(card, "CardID"));
    // An unknown CardID is not taken over: the new card gets the next free number. If 99 is asked
    // for and m_nextCard is 7, the card becomes 7. Nor is CardNo compared with existing cards.
    if (id == 0 || m_cards.count(id) == 0) {
        OvraAcsCard fresh;
        fresh.id = m_nextCard++;
        fresh.cardNo = text(card, "CardNo");
        id = fresh.id;
        m_cards[id] = fresh;
    }
    OvraAcsCard &kept = m_cards[id];
    // "CardType" decides whether the entry describes the card or just names it. Without that key
    // an existing card keeps its type, status and times, and only the binding changes.
    if (member(card, "CardType") != nullptr) {
        kept.cardType = static_cast<uint32_t>(number(card, "CardType"));
        kept.status = static_cast<uint32_t>(number(card, "CardStatus"));
        const cJSON *time = member(card, "TimeSection");
        kept.start = number(time, "StartTime");
        kept.end = number(time, "EndTime");
    }
    kept.person = person;
    return id;
}

// The ID must be stored, as at throws otherwise. Cards are taken from m_cards at every call, so
// this text is right after cards were bound, changed or deleted by other requests.
std::string OvraPacs::personJson(uint32_t id) const
{
    Json o(cJSON_Parse(m_persons.at(id).c_str()));
    cJSON *cards = cJSON_CreateArray();
    uint32_t n = 0;
    for (const auto &entry : m_cards) {
        const OvraAcsCard &card = entry.second;
        if (card.person != id) {
            continue;
        }
        cJSON *c = cJSON_CreateObject();
        cJSON_AddNumberToObject(c, "CardID", card.id);
        cJSON_AddStringToObject(c, "CardNo", card.cardNo.c_str());
        cJSON_AddNumberToObject(c, "CardType", card.cardType);
        cJSON_AddNumberToObject(c, "CardStatus", card.status);
        addTime(c, "TimeSection", card.start, card.end);
        cJSON_AddItemToArray(cards, c);
        ++n;
    }
    // Replaces whatever number and list the client had sent with the person, so the stored copies
    // of these two keys do not reach a reply.
    setItem(o.get(), "CardNum", cJSON_CreateNumber(n));
    setItem(o.get(), "ACSPersonCardList", cards);
    return printed(o.get());
}

Reply OvraPacs::addPersons(const cJSON *body)
{
    const cJSON *list = member(body, "ACSPersonList");
    if (!cJSON_IsArray(list)) {
        return Reply::envelope(kBadBody, "{}");
    }
    ResultRows rows;
    for (const cJSON *p = list->child; p != nullptr; p = p->next) {
        // An entry without "Identification" is reported with ID 0 and kBadBody, and the entries
        // after it are still added.
        if (member(p, "Identification") == nullptr) {
            rows.add(0, kBadBody, p);
            continue;
        }
        const uint32_t id = m_nextPerson++;
        // Works on a copy because the body is const and owned by handle. An "ID" sent by the
        // client is overwritten with the assigned one.
        Json kept(cJSON_Duplicate(p, 1));
        setItem(kept.get(), "ID", cJSON_CreateNumber(id));
        m_persons[id] = printed(kept.get());
        const cJSON *cards = member(p, "ACSPersonCardList");
        for (const cJSON *c = cJSON_IsArray(cards) ? cards->child : nullptr; c != nullptr; c = c->next) {
            bindCard(id, c);
        }
        rows.add(id, 0, p);
    }
    return rows.reply();
}

Reply OvraPacs::deletePersons(const cJSON *body)
{
    if (member(body, "IDList") == nullptr) {
        return Reply::envelope(kBadBody, "{}");
    }
    ResultRows rows;
    for (long long id : numbers(body, "IDList")) {
        const bool known = m_persons.erase(static_cast<uint32_t>(id)) != 0;
        // The cards of a deleted person are kept and become unbound. For an unknown ID no card is
        // touched.
        for (auto &entry : m_cards) {
            if (known && entry.second.person == static_cast<uint32_t>(id)) {
                entry.second.person = 0;
            }
        }
        rows.add(id, known ? 0 : kNoSuchObject);
    }
    return rows.reply();
}

Reply OvraPacs::personList(const cJSON *body) const
{
    // "Limit" is required here, unlike in page, where a missing limit means everything.
    if (body == nullptr || member(body, "Limit") == nullptr) {
        return Reply::envelope(kBadBody, "{}");
    }
    const uint32_t limit = static_cast<uint32_t>(number(body, "Limit"));
    const uint32_t offset = static_cast<uint32_t>(number(body, "Offset"));
    Json list(cJSON_CreateArray());
    uint32_t index = 0;
    uint32_t num = 0;
    for (const auto &entry : m_persons) {
        // index goes up for every person because the left side is evaluated each time. With four
        // persons, Offset 1 and Limit 2, the first is skipped, the second and third are listed,
        // and the fourth fails on num.
        if (index++ < offset || num >= limit) {
            continue;
        }
        Json full(cJSON_Parse(personJson(entry.first).c_str()));
        cJSON *summary = cJSON_CreateObject();
        // Keys the person does not have are left out of the summary. The items are duplicated
        // because full is freed at the end of each round.
        for (const char *key : {"ID", "Name", "Gender", "Identification", "Telephone", "Type", "Staff", "Visitor"}) {
            const cJSON *item = member(full.get(), key);
            if (item != nullptr) {
                cJSON_AddItemToObject(summary, key, cJSON_Duplicate(item, 1));
            }
        }
        const cJSON *cards = member(full.get(), "ACSPersonCardList");
        // The summary shows one card, the first of the list, even when the person holds several.
        // Without cards both keys are absent.
        if (cJSON_GetArraySize(cards) > 0) {
            cJSON_AddNumberToObject(summary, "CardID", static_cast<double>(number(cards->child, "CardID")));
            cJSON_AddStringToObject(summary, "CardNo", text(cards->child, "CardNo").c_str());
        }
        cJSON_AddItemToArray(list.get(), summary);
        ++num;
    }
    Json data(cJSON_CreateObject());
    cJSON_AddNumberToObject(data.get(), "Total", static_cast<double>(m_persons.size()));
    cJSON_AddNumberToObject(data.get(), "Offset", offset);
    cJSON_AddNumberToObject(data.get(), "Num", num);
    cJSON_AddItemToObject(data.get(), "ACSPersonBaseList", list.release());
    return Reply::envelope(0, printed(data.get()));
}

Reply OvraPacs::personRequest(const Request &request, const cJSON *body)
{
    const std::vector<std::string> seg = segments(request.path);
    if (seg.size() < 2 || !isNumber(seg[1])) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    const uint32_t id = static_cast<uint32_t>(std::strtoul(seg[1].c_str(), nullptr, 10));
    // Checked once for all the requests below, which lets personJson and personCards rely on a
    // stored person.
    if (m_persons.count(id) == 0) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (seg.size() == 3 && seg[2] == "Card") {
        return personCards(id, request, body);
    }
    if (seg.size() == 3 && seg[2] == "Permission") {
        if (request.method == "PUT") {
            // The body is stored as received and returned by a later GET. These permissions are
            // separate from the membership kept for permission groups.
            if (member(body, "PermissionGroupList") == nullptr) {
                return Reply::envelope(kBadBody, "{}");
            }
            m_permissions[id] = printed(body);
            return Reply::envelope(0, "{}");
        }
        // A person without stored permissions gets an empty list and not an error.
        auto it = m_permissions.find(id);
        return Reply::envelope(0, it != m_permissions.end() ? it->second : "{\"Nums\":0,\"PermissionGroupList\":[]}");
    }
    if (seg.size() == 3 && seg[2] == "Signout" && request.method == "PUT") {
        // Sign-outs are recorded in the order they arrive, and a repeated one is added again.
        m_signedOut.push_back(id);
        return Reply::envelope(0, "{}");
    }
    if (seg.size() != 2) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (request.method == "GET") {
        return Reply::envelope(0, personJson(id));
    }
    if (request.method == "PUT") {
        if (body == nullptr || member(body, "Identification") == nullptr) {
            return Reply::envelope(kBadBody, "{}");
        }
        // Replaces the whole record: keys missing from the body are gone afterwards. The ID of the
        // path wins over one in the body. Cards listed in the body are not bound here, as
        // personJson takes them from m_cards.
        Json kept(cJSON_Duplicate(body, 1));
        setItem(kept.get(), "ID", cJSON_CreateNumber(id));
        m_persons[id] = printed(kept.get());
        return Reply::envelope(0, "{}");
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

Reply OvraPacs::personCards(uint32_t id, const Request &request, const cJSON *body)
{
    if (request.method == "GET") {
        // Reads the list back out of the complete person so that both requests describe cards the
        // same way. It is duplicated because full still owns the original.
        Json full(cJSON_Parse(personJson(id).c_str()));
        Json data(cJSON_CreateObject());
        const cJSON *cards = member(full.get(), "ACSPersonCardList");
        cJSON_AddNumberToObject(data.get(), "Num", cJSON_GetArraySize(cards));
        cJSON_AddItemToObject(data.get(), "ACSPersonCardList", cJSON_Duplicate(cards, 1));
        return Reply::envelope(0, printed(data.get()));
    }
    if (request.method == "POST") {
        const cJSON *list = member(body, "ACSPersonCardList");
        if (!cJSON_IsArray(list)) {
            return Reply::envelope(kBadBody, "{}");
        }
        ResultRows rows;
        for (const cJSON *c = list->child; c != nullptr; c = c->next) {
            // The row carries the ID returned by bindCard, which is how the client learns the
            // number of a newly made card.
            rows.add(bindCard(id, c), 0, c);
        }
        return rows.reply(true);
    }
    if (request.method == "DELETE") {
        if (member(body, "CardIDList") == nullptr) {
            return Reply::envelope(kBadBody, "{}");
        }
        for (long long cardId : numbers(body, "CardIDList")) {
            auto it = m_cards.find(static_cast<uint32_t>(cardId));
            // Unbinds a card only from its own holder. Unknown cards and those of other persons
            // are passed over without an error, and the card itself stays stored.
            if (it != m_cards.end() && it->second.person == id) {
                it->second.person = 0;
            }
        }
        return Reply::envelope(0, "{}");
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

// ---- permission groups

std::string OvraPacs::permissionGroup(uint32_t id) const
{
    auto it = m_groups.find(id);
    if (it == m_groups.end()) {
        return std::string();
    }
    Json o(cJSON_Parse(it->second.c_str()));
    cJSON *persons = cJSON_CreateArray();
    auto members = m_groupPersons.find(id);
    if (members != m_groupPersons.end()) {
        for (const auto &entry : members->second) {
            cJSON_AddItemToArray(persons, cJSON_CreateNumber(entry.first));
        }
    }
    setItem(o.get(), "PersonNum", cJSON_CreateNumber(cJSON_GetArraySize(persons)));
    setItem(o.get(), "PersonList", persons);
    return printed(o.get());
}

Reply OvraPacs::groupRequest(const Request &request, const cJSON *body)
{
    const std::vector<std::string> seg = segments(request.path);
    // Requests on the collection and on "PermissionInfo" are handled first, since their paths hold
    // no group number and would end as unknown below.
    if (seg.size() == 1 && request.method == "POST") {
        if (member(body, "PermissionName") == nullptr) {
            return Reply::envelope(kBadBody, "{}");
        }
        const uint32_t id = m_nextGroup++;
        Json kept(cJSON_Duplicate(body, 1));
        setItem(kept.get(), "PermissionID", cJSON_CreateNumber(id));
        m_groups[id] = printed(kept.get());
        // Members are kept apart from the text so that they can be added and removed one at a
        // time. A list of plain IDs gives no times, hence {0, 0}.
        auto &members = m_groupPersons[id];
        for (long long person : numbers(body, "PersonList")) {
            members[static_cast<uint32_t>(person)] = {0, 0};
        }
        // The new number travels in the envelope and not in the data, which stays empty.
        return Reply::envelope(0, "{}", std::to_string(id));
    }
    if (seg.size() == 1 && request.method == "DELETE") {
        if (member(body, "IDList") == nullptr) {
            return Reply::envelope(kBadBody, "{}");
        }
        ResultRows rows;
        for (long long id : numbers(body, "IDList")) {
            const bool known = m_groups.erase(static_cast<uint32_t>(id)) != 0;
            // The member list goes together with the group; for an unknown ID this erases nothing.
            m_groupPersons.erase(static_cast<uint32_t>(id));
            rows.add(id, known ? 0 : kNoSuchObject);
        }
        return rows.reply();
    }
    if (seg.size() == 2 && seg[1] == "PermissionInfo" && request.method == "POST") {
        return groupList(body);
    }
    const uint32_t id = idAt(seg, 1);
    if (m_groups.count(id) == 0) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (seg.size() == 3 && seg[2] == "Person") {
        return groupPersons(id, request, body);
    }
    if (seg.size() == 3 && seg[2] == "Status" && request.method == "POST") {
        return groupStatus(id, body);
    }
    if (seg.size() != 2) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (request.method == "GET") {
        return Reply::envelope(0, permissionGroup(id));
    }
    if (request.method == "PUT") {
        if (member(body, "PermissionName") == nullptr) {
            return Reply::envelope(kBadBody, "{}");
        }
        Json kept(cJSON_Duplicate(body, 1));
        setItem(kept.get(), "PermissionID", cJSON_CreateNumber(id));
        m_groups[id] = printed(kept.get());
        auto &members = m_groupPersons[id];
        // A change replaces the membership as a whole. Persons not in the new list are dropped,
        // and those who stay lose the times set earlier and go back to {0, 0}.
        members.clear();
        for (long long person : numbers(body, "PersonList")) {
            members[static_cast<uint32_t>(person)] = {0, 0};
        }
        return Reply::envelope(0, "{}");
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

// The groups are written out in full before paging, so "Total" is the number of all groups.
Reply OvraPacs::groupList(const cJSON *body) const
{
    std::vector<std::string> entries;
    for (const auto &entry : m_groups) {
        entries.push_back(permissionGroup(entry.first));
    }
    return page(entries, body, "ACSPermissionList");
}

Reply OvraPacs::groupPersons(uint32_t id, const Request &request, const cJSON *body)
{
    // "PersonNum" must be present, but its value is not compared with the length of the list.
    const cJSON *list = member(body, "PersonList");
    if (!cJSON_IsArray(list) || member(body, "PersonNum") == nullptr) {
        return Reply::envelope(kBadBody, "{}");
    }
    auto &members = m_groupPersons[id];
    if (request.method == "POST") {
        // When adding, the list holds objects with an ID and a time section. Adding a person who
        // is already a member overwrites the times.
        for (const cJSON *p = list->child; p != nullptr; p = p->next) {
            const cJSON *time = member(p, "TimeSection");
            members[static_cast<uint32_t>(number(p, "ID"))] = {number(time, "StartTime"), number(time, "EndTime")};
        }
        return Reply::envelope(0, "{}");
    }
    if (request.method == "DELETE") {
        // When removing, the list holds plain numbers. A person 4294967295 arrives as -1, and the
        // two casts turn it back into the key under which it was stored.
        for (long long person : numbers(body, "PersonList")) {
            // The IDs travel as signed 32-bit numbers.
            members.erase(static_cast<uint32_t>(static_cast<int32_t>(person)));
        }
        return Reply::envelope(0, "{}");
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

Reply OvraPacs::groupStatus(uint32_t id, const cJSON *body) const
{
    Json group(cJSON_Parse(permissionGroup(id).c_str()));
    std::vector<std::string> entries;
    // Makes one row for each pair of person and door: 2 persons and 3 doors give 6 rows, and
    // paging counts these rows. A person without a stored record still gets rows.
    for (long long person : numbers(group.get(), "PersonList")) {
        for (long long door : numbers(group.get(), "DoorList")) {
            Json o(cJSON_CreateObject());
            cJSON_AddNumberToObject(o.get(), "PersonID", static_cast<double>(person));
            auto known = m_persons.find(static_cast<uint32_t>(person));
            Json kept(known != m_persons.end() ? cJSON_Parse(known->second.c_str()) : nullptr);
            cJSON_AddStringToObject(o.get(), "PersonName", text(kept.get(), "Name").c_str());
            cJSON_AddNumberToObject(o.get(), "DepartmentID", 1);
            cJSON_AddStringToObject(o.get(), "DepartmentName", "Staff");
            cJSON_AddNumberToObject(o.get(), "DoorID", static_cast<double>(door));
            cJSON_AddStringToObject(o.get(), "DoorName", ("Door " + std::to_string(door)).c_str());
            cJSON_AddNumberToObject(o.get(), "DeviceID", 1);
            cJSON_AddStringToObject(o.get(), "DeviceName", "devsim");
            cJSON_AddNumberToObject(o.get(), "Status", 1);
            entries.push_back(printed(o.get()));
        }
    }
    return page(entries, body, "ACSPermissionStatusList");
}

// ---- blacklist

Reply OvraPacs::blackListRequest(const Request &request, const cJSON *body)
{
    const std::vector<std::string> seg = segments(request.path);
    // Two segments, "Person" and "BlackList", mean the whole list; a third one names an entry.
    if (seg.size() == 2 && request.method == "GET") {
        std::vector<std::string> entries;
        for (const auto &entry : m_blackList) {
            entries.push_back(entry.second);
        }
        // This listing takes its limits from the query and not from a body, so they are put into a
        // small object that page can read. A missing limit becomes 0 here and gives an empty page,
        // not the full list.
        Json query(cJSON_CreateObject());
        cJSON_AddNumberToObject(query.get(), "Limit",
                                static_cast<double>(std::strtoul(queryValue(request.query, "Limit").c_str(), nullptr, 10)));
        cJSON_AddNumberToObject(query.get(), "Offset",
                                static_cast<double>(std::strtoul(queryValue(request.query, "Offset").c_str(), nullptr, 10)));
        return page(entries, query.get(), "BlackListList");
    }
    if (seg.size() == 2 && request.method == "POST") {
        if (member(body, "IdentificationInfo") == nullptr) {
            return Reply::envelope(kBadBody, "{}");
        }
        const uint32_t id = m_nextBlackList++;
        Json kept(cJSON_Duplicate(body, 1));
        setItem(kept.get(), "ID", cJSON_CreateNumber(id));
        m_blackList[id] = printed(kept.get());
        return Reply::envelope(0, "{}", std::to_string(id));
    }
    if (seg.size() == 2 && request.method == "DELETE") {
        if (member(body, "IDList") == nullptr) {
            return Reply::envelope(kBadBody, "{}");
        }
        for (long long id : numbers(body, "IDList")) {
            // Unknown IDs are ignored, and the reply has no result rows that would tell them
            // apart.
            m_blackList.erase(static_cast<uint32_t>(id));
        }
        return Reply::envelope(0, "{}");
    }
    // The number is the third segment here, one further than for groups, because the path starts
    // with "Person".
    const uint32_t id = idAt(seg, 2);
    if (seg.size() != 3 || m_blackList.count(id) == 0) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (request.method == "GET") {
        return Reply::envelope(0, m_blackList[id]);
    }
    if (request.method == "PUT" && member(body, "IdentificationInfo") != nullptr) {
        // As with persons, the body replaces the entry completely and the ID from the path is put
        // back.
        Json kept(cJSON_Duplicate(body, 1));
        setItem(kept.get(), "ID", cJSON_CreateNumber(id));
        m_blackList[id] = printed(kept.get());
        return Reply::envelope(0, "{}");
    }
    return Reply::envelope(kBadBody, "{}");
}

// ---- door details and smart locks

std::string OvraPacs::doorDetailJson(uint32_t door) const
{
    // Starts from the plain channel description, adds the detail fields, and then lays the stored
    // change over it.
    Json o(cJSON_Parse(channelJson(door, true).c_str()));
    cJSON_AddNumberToObject(o.get(), "DoorDirect", 0);
    cJSON_AddNumberToObject(o.get(), "IsAttendanceSite", 0);
    cJSON_AddStringToObject(cJSON_GetObjectItemCaseSensitive(o.get(), "VMSCommon"), "DevName", "devsim");
    auto it = m_doorDetails.find(door);
    if (it != m_doorDetails.end()) {
        Json changed(cJSON_Parse(it->second.c_str()));
        for (const cJSON *p = changed.get() != nullptr ? changed.get()->child : nullptr; p != nullptr; p = p->next) {
            // Replaces whole top-level keys and does not merge below them: a changed "VMSCommon"
            // takes the place of the complete object, including the DevID and OrgID that
            // doorDetails filters by.
            setItem(o.get(), p->string, cJSON_Duplicate(p, 1));
        }
        // Set last so that an "ID" in the stored body cannot make the door appear under another
        // number.
        setItem(o.get(), "ID", cJSON_CreateNumber(door));
    }
    return printed(o.get());
}

Reply OvraPacs::doorDetails(const Request &request, const cJSON *body)
{
    const std::vector<std::string> seg = segments(request.path);
    if (request.method == "PUT") {
        const uint32_t door = idAt(seg, 1);
        if (door < 1 || door > m_doors) {
            return Reply::envelope(kNoSuchObject, "{}");
        }
        if (member(body, "VMSCommon") == nullptr) {
            return Reply::envelope(kBadBody, "{}");
        }
        // Keeps the latest body only; an earlier change to the same door is dropped and not merged
        // with it.
        m_doorDetails[door] = printed(body);
        return Reply::envelope(0, "{}");
    }
    // "?[DevID=%u]&[OrgID=%u]": 0 matches every device or organisation.
    const uint32_t dev = static_cast<uint32_t>(std::strtoul(queryValue(request.query, "[DevID").c_str(), nullptr, 10));
    // The opening bracket belongs to the key, and strtoul stops at the closing one, so "[OrgID=3]"
    // gives 3.
    const uint32_t org = static_cast<uint32_t>(std::strtoul(queryValue(request.query, "[OrgID").c_str(), nullptr, 10));
    std::string list;
    uint32_t num = 0;
    for (uint32_t i = 1; i <= m_doors; ++i) {
        Json o(cJSON_Parse(doorDetailJson(i).c_str()));
        const cJSON *vms = member(o.get(), "VMSCommon");
        // The filter looks at the finished description, so a door whose "VMSCommon" was changed is
        // matched by its new numbers. With both filters set, a door must match both.
        if ((dev != 0 && number(vms, "DevID") != dev) || (org != 0 && number(vms, "OrgID") != org)) {
            continue;
        }
        list += (num++ > 0 ? "," : "") + printed(o.get());
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(num) + ",\"DetailInfos\":[" + list + "]}");
}

Reply OvraPacs::lockRequest(const Request &request, const cJSON *body)
{
    const std::vector<std::string> seg = segments(request.path);
    const uint32_t org = idAt(seg, 1);
    // The path has the form Org/<number>/Room/SmartLock. Organisation 0 is refused, which also
    // covers a segment that is not a number.
    if (seg.size() != 4 || seg[2] != "Room" || seg[3] != "SmartLock" || org == 0) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (request.method == "DELETE") {
        // Removes all locks of the organisation at once, whatever the body says, and succeeds even
        // if there were none.
        m_locks.erase(org);
        return Reply::envelope(0, "{}");
    }
    // "SN" must have text, while for "IMEI" it is enough that the key is present.
    if (text(body, "SN").empty() || member(body, "IMEI") == nullptr) {
        return Reply::envelope(kBadBody, "{}");
    }
    const uint32_t dev = m_nextLock++;
    // An organisation can hold several locks. The number returned as "DevID" comes from one
    // counter shared by all organisations.
    m_locks[org].push_back(dev);
    return Reply::envelope(0, "{\"DevID\":" + std::to_string(dev) + "}");
}

}  // namespace devsim
