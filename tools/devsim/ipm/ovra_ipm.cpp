/*
 * Answers the requests of a simulated information-publishing server from state held in memory.
 * handle() cuts the path into segments and passes them, with the parsed body, to the handler of
 * one resource family, which picks a branch by segment count, fixed words and method. Programmes
 * are kept as printed JSON under their ID and parsed again when a field is needed, while players
 * and tasks are plain structs in vectors. Publishing links the three: a task refers to a programme
 * and a player by ID, and an immediate one also puts the programme's name on the player. So a
 * programme must exist before it can be published, and must be on a player before that player can
 * be told to play it.
 */
#include "ovra_ipm.h"

#include "devsim_json.h"
#include "ovra_ipm_util.h"

#include <algorithm>
#include <cstdlib>

namespace devsim {

using namespace ipm_util;

OvraIpm::OvraIpm(OvraAccounts::Crypto crypto) : m_crypto(std::move(crypto))
{
    // The braces fill Player in declaration order: id, name, playing, programmes. Both players
    // start with nothing playing and an empty list, and no request creates further ones.
    m_players.push_back({1, "Lobby screen", "", {}});
    m_players.push_back({2, "Canteen screen", "", {}});
}

// The four wildcard entries only bring requests to this class by method; the finer choice by path
// is made in handle().
const std::vector<std::pair<std::string, std::string>> &OvraIpm::routes()
{
    // Built on the first call and kept until the program ends, which is why a reference to it may
    // be returned.
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"GET", "/OVRA/V1.0/IPM/*"},
        {"PUT", "/OVRA/V1.0/IPM/*"},
        {"POST", "/OVRA/V1.0/IPM/*"},
        {"DELETE", "/OVRA/V1.0/IPM/*"},
    };
    return kRoutes;
}

std::string OvraIpm::programme(uint32_t id) const
{
    auto it = m_programmes.find(id);
    return it != m_programmes.end() ? it->second : std::string();
}

// The order is simply that of m_players, so a successful Player/Order request shows up here at
// once.
std::vector<uint32_t> OvraIpm::playerOrder() const
{
    std::vector<uint32_t> out;
    for (const Player &p : m_players) {
        out.push_back(p.id);
    }
    return out;
}

// An empty result has two meanings: the player is unknown, or it plays nothing.
std::string OvraIpm::playing(uint32_t id) const
{
    for (const Player &p : m_players) {
        if (p.id == id) {
            return p.playing;
        }
    }
    return "";
}

// Returns a copy; an unknown player and a player without programmes both give an empty list.
std::vector<std::string> OvraIpm::programmesOn(uint32_t id) const
{
    for (const Player &p : m_players) {
        if (p.id == id) {
            return p.programmes;
        }
    }
    return {};
}

// The pointer leads into m_players and holds only until that vector changes, which the
// Player/Order branch does by erasing and inserting. Use it within one request and don't keep it.
OvraIpm::Player *OvraIpm::player(uint32_t id)
{
    for (Player &p : m_players) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

// The name is read from the stored JSON at every call instead of being kept in the task. After a
// PUT that renames a programme, task and check lists show the new name, while players still hold
// the name they were given when it was published.
std::string OvraIpm::programName(uint32_t id) const
{
    Json p(cJSON_Parse(programme(id).c_str()));
    return text(member(p.get(), "BasicInfo"), "ProgramName");
}

// The order of the tests matters. Program/Block/Database and Publish/PublishCheck/Enable begin
// with the same word as the general Program and Publish families, so they have to be matched first
// or the general handlers would take them.
Reply OvraIpm::handle(const Request &request)
{
    // An empty or unparsable body becomes a null pointer and is not refused here, because many
    // requests carry no JSON. Branches that need certain members check for them. The tree lives
    // until handle() returns, so handlers must copy what they keep.
    Json body(cJSON_Parse(request.body.c_str()));
    const std::vector<std::string> seg = segments(request.path);
    // The tests below read seg[0] without asking, so an empty list has to leave here.
    if (seg.empty()) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (seg[0] == "Program" && seg.size() >= 3 && seg[1] == "Block" && seg[2] == "Database") {
        return databaseRequest(request, seg, body.get());
    }
    // The size test stands before the indexing. Publish/PublishCheck alone has two segments and so
    // goes on to publishRequest(), as does Publish/PublishCheck/QueryByCondition.
    if (seg[0] == "OrderPlan" || (seg[0] == "Publish" && seg.size() == 3 && seg[1] == "PublishCheck" &&
                                  seg[2] == "Enable")) {
        return orderPlanRequest(request, seg, body.get());
    }
    if (seg[0] == "MaxUploadSize" || seg[0] == "MediaMaterial") {
        return materialRequest(request, seg, body.get());
    }
    if (seg[0] == "SubSystem") {
        return subSystemRequest(request, seg, body.get());
    }
    if (seg[0] == "Program") {
        return programmeRequest(request, seg, body.get());
    }
    if (seg[0] == "Player" || seg[0] == "PlayerBasicInfo" || seg[0] == "ServerCapability") {
        return playerRequest(request, seg, body.get());
    }
    if (seg[0] == "Publish") {
        return publishRequest(request, seg, body.get());
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

// ---- programmes

Reply OvraIpm::programmeRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body)
{
    // One segment addresses the whole collection, two address the search or a single programme.
    const std::string &m = request.method;
    if (seg.size() == 1 && m == "POST") {
        if (!cJSON_IsObject(member(body, "BasicInfo")) || !cJSON_IsObject(member(body, "ContentInfo"))) {
            return Reply::envelope(kBadBody, "{}");
        }
        // The ID is taken only after the body has passed, so a refused body uses up no number. The
        // counter never goes back, so the ID of a deleted programme isn't given out again.
        const uint32_t id = m_nextProgramme++;
        Json copy(cJSON_Duplicate(body, true));
        cJSON *basic = cJSON_GetObjectItemCaseSensitive(copy.get(), "BasicInfo");
        // cJSON_AddNumberToObject appends without looking for an existing key. A ProgramID sent by
        // the client is removed first, or the object would hold two; when there is none, the
        // delete does nothing.
        cJSON_DeleteItemFromObjectCaseSensitive(basic, "ProgramID");
        cJSON_AddNumberToObject(basic, "ProgramID", id);
        m_programmes[id] = printed(copy.get());
        // The new ID is handed to the envelope as text in its third argument, not in the data
        // object: the first programme gives "1".
        return Reply::envelope(0, "{}", std::to_string(id));
    }
    if (seg.size() == 1 && m == "DELETE") {
        ResultRows rows;
        for (long long value : numbers(body, "ProgramIDList")) {
            const uint32_t id = idOf(value);
            // Each ID gets its own row, so one unknown ID doesn't stop the rest. An ID met a
            // second time is already gone and gets kNoSuchObject.
            rows.add(id, m_programmes.erase(id) != 0 ? 0 : kNoSuchObject);
        }
        return rows.reply();
    }
    if (seg.size() == 2 && seg[1] == "QueryByCondition" && m == "POST") {
        // range.first is the start index and range.second the number of entries. The loop has no
        // end() test of its own and relies on page() fitting both into the size passed in. With
        // five programmes, a range of 2 and 2 lists the third and fourth in ID order.
        const auto range = page(request.query, m_programmes.size());
        std::vector<std::string> basics;
        auto it = std::next(m_programmes.begin(), static_cast<long>(range.first));
        for (size_t i = 0; i < range.second; ++i, ++it) {
            Json p(cJSON_Parse(it->second.c_str()));
            basics.push_back(printed(member(p.get(), "BasicInfo")));
        }
        return listReply(m_programmes.size(), range.first, "BasicInfoList", basics);
    }
    // From here on the path must be Program/<ID>. The lookup comes before the body check, so a PUT
    // to an unknown ID gives kNoSuchObject even when its body is bad too.
    if (seg.size() != 2 || !isNumber(seg[1])) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    auto it = m_programmes.find(idOf(seg[1]));
    if (it == m_programmes.end()) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (m == "GET") {
        Json p(cJSON_Parse(it->second.c_str()));
        const cJSON *content = member(p.get(), "ContentInfo");
        Json data(cJSON_CreateObject());
        // The members are duplicated because both trees free what they contain; moving the
        // originals over would free them twice. If a member is missing, the duplicate is null and
        // cJSON adds nothing, so the key is left out of the reply.
        cJSON_AddItemToObject(data.get(), "ProgramPageNum", cJSON_Duplicate(member(content, "ProgramPageNum"), true));
        cJSON_AddItemToObject(data.get(), "ProgramPageList", cJSON_Duplicate(member(content, "ProgramPageList"), true));
        return Reply::envelope(0, printed(data.get()));
    }
    if (m == "PUT") {
        if (!cJSON_IsObject(member(body, "BasicInfo")) || !cJSON_IsObject(member(body, "ContentInfo"))) {
            return Reply::envelope(kBadBody, "{}");
        }
        Json copy(cJSON_Duplicate(body, true));
        cJSON *basic = cJSON_GetObjectItemCaseSensitive(copy.get(), "BasicInfo");
        cJSON_DeleteItemFromObjectCaseSensitive(basic, "ProgramID");
        // The ID from the path wins: a PUT to Program/3 whose body says ProgramID 9 is stored with
        // ProgramID 3, so the map key and the JSON agree.
        cJSON_AddNumberToObject(basic, "ProgramID", it->first);
        it->second = printed(copy.get());
        return Reply::envelope(0, "{}");
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

// ---- players

Reply OvraIpm::playerRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body)
{
    const std::string &m = request.method;
    // This resource and the next have no player ID in their path, so they are answered before one
    // is looked for.
    if (seg[0] == "ServerCapability" && m == "GET") {
        return Reply::envelope(0, R"({"MaxDepartmentNum":64,"MaxDepartmentUserNum":256,"MaxDepartmentLayerNum":5,)"
                                  R"("MaxGatewayNum":4,"MaxPlayerNum":1000,"MaxProgramPageNum":32,)"
                                  R"("MaxProgramBlockNum":16,"MaxFolderLayerNum":6,"MaxMaterialUploadConcurrentNum":3})");
    }
    if (seg[0] == "PlayerBasicInfo" && m == "GET") {
        std::string list;
        for (const Player &p : m_players) {
            // The comma goes in front of an entry and is skipped while the list is still empty.
            list += (list.empty() ? "" : ",") + std::string("{\"PlayerID\":") + std::to_string(p.id) +
                    ",\"PlayerName\":\"" + p.name + "\",\"OrgID\":1,\"OrgName\":\"Headquarters\","
                    "\"PlayerManagementServerName\":\"ipm-sim\",\"PlayerManagementServerIP\":\"127.0.0.1\","
                    "\"Resolution\":{\"Width\":1920,\"Height\":1080}}";
        }
        return Reply::envelope(0, "{\"Num\":" + std::to_string(m_players.size()) + ",\"PlayerBasicInfoList\":[" +
                                      list + "]}");
    }
    if (seg.size() == 2 && seg[1] == "Order" && m == "PUT") {
        // The listed players move, in their order, to position Value.
        std::vector<Player> moved;
        for (long long value : numbers(body, "PlayerIDList")) {
            auto it = std::find_if(m_players.begin(), m_players.end(),
                                   [&](const Player &p) { return p.id == idOf(value); });
            if (it == m_players.end()) {
                return Reply::envelope(kNoSuchObject, "{}");
            }
            // Copied before the erase, which destroys the element the iterator refers to.
            moved.push_back(*it);
            m_players.erase(it);
        }
        // Value counts positions among the players left after the removal, and a value past the
        // end is cut to the end. With players 1, 2 and a request to move 1 to Value 1, the rest is
        // [2], at is 1 and the order becomes 2, 1; Value 5 gives the same.
        const size_t at = std::min(static_cast<size_t>(number(body, "Value")), m_players.size());
        m_players.insert(m_players.begin() + static_cast<long>(at), moved.begin(), moved.end());
        return Reply::envelope(0, "{}");
    }
    // The ID sits in different places: last in Player/Details/1 and Player/Details/Snapshot/1,
    // second in Player/1/Program.
    const bool details = seg.size() >= 3 && seg[1] == "Details";
    // One arm of the conditional is a temporary, so the whole expression makes a new string;
    // binding it to the const reference keeps it alive until the function ends.
    const std::string &idText = details ? seg.back() : (seg.size() >= 2 ? seg[1] : std::string());
    Player *p = isNumber(idText) ? player(idOf(idText)) : nullptr;
    if (p == nullptr) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (details && seg.size() == 4 && seg[2] == "Snapshot" && m == "GET") {
        return Reply::envelope(0, "{\"SnapshotPath\":\"/IPM/Snapshots/player-" + std::to_string(p->id) + ".jpg\"}");
    }
    if (details && seg.size() == 3 && m == "GET") {
        // Only BrocastingProgram comes from the player's state. The rest is constant, so the same
        // state gives the same reply.
        return Reply::envelope(0, "{\"Status\":1,\"ModelName\":\"IPM-SIM\",\"BrocastingProgram\":\"" + p->playing +
                                      "\",\"RunningTime\":\"36:00:00\",\"LastOnlineTime\":\"2026-12-28 07:00:00\","
                                      "\"SystemTime\":\"2026-12-28 08:00:00\",\"TimeZone\":\"UTC\","
                                      "\"Language\":\"English\",\"ColorTemperature\":6500,\"Brightness\":80,"
                                      "\"Volume\":30,\"Signal\":\"HDMI\",\"TotalCapacity\":\"32 GB\","
                                      "\"Surplus\":\"20 GB\"}");
    }
    if (seg.size() != 3 || seg[2] != "Program") {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (m == "GET") {
        std::string list;
        for (const std::string &name : p->programmes) {
            // Status is 1 for the programme being played and 0 otherwise. Publishing never adds a
            // name twice to one player, so at most one entry has 1.
            list += (list.empty() ? "" : ",") + std::string("{\"ProgramName\":\"") + name +
                    "\",\"ProgramSize\":1024,\"Status\":" + (name == p->playing ? "1" : "0") +
                    ",\"Source\":\"publish\"}";
        }
        return Reply::envelope(0, "{\"PlayerProgramInfoNum\":" + std::to_string(p->programmes.size()) +
                                      ",\"PlayerProgramInfoList\":[" + list + "]}");
    }
    if (m == "PUT") {
        const std::string name = text(body, "ProgramName");
        // Only a programme already on the player can be started; otherwise the current one goes on
        // playing.
        if (std::find(p->programmes.begin(), p->programmes.end(), name) == p->programmes.end()) {
            return Reply::envelope(kNoSuchObject, "{}");
        }
        p->playing = name;
        return Reply::envelope(0, "{}");
    }
    if (m == "DELETE") {
        const cJSON *names = member(body, "ProgramNameList");
        // cJSON keeps an array as a linked list, walked by child and next. If the member is
        // missing or no array, the loop doesn't run and the request still succeeds.
        for (const cJSON *n = cJSON_IsArray(names) ? names->child : nullptr; n != nullptr; n = n->next) {
            // Only string items have a valuestring; for others it is null and must not be
            // compared.
            if (!cJSON_IsString(n)) {
                continue;
            }
            p->programmes.erase(std::remove(p->programmes.begin(), p->programmes.end(), n->valuestring),
                                p->programmes.end());
            // Keeps the rule that a player plays either nothing or a programme on its list.
            if (p->playing == n->valuestring) {
                p->playing.clear();
            }
        }
        return Reply::envelope(0, "{}");
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

// ---- publishing tasks and checks

std::string OvraIpm::taskJson(const Task &task) const
{
    // player() isn't const, so this const method searches for itself. If the player isn't found,
    // the task is still listed, with an empty name.
    const OvraIpm::Player *p = nullptr;
    for (const Player &each : m_players) {
        if (each.id == task.playerId) {
            p = &each;
        }
    }
    std::string out = "{\"PublishID\":" + std::to_string(task.publishId) + ",\"PlayerName\":\"" +
                      (p != nullptr ? p->name : std::string()) + "\",\"ProgramID\":" + std::to_string(task.programId) +
                      ",\"ProgramName\":\"" + programName(task.programId) +
                      "\",\"PublishUserName\":\"admin\",\"Status\":" + std::to_string(task.status) +
                      ",\"PublishTime\":1700000000,\"PlanID\":" + std::to_string(task.plan ? task.group : 0);
    // planTime is already printed JSON and is pasted in without quotes. For an immediate task it
    // is empty, so the key is left out; writing it would leave a key without a value.
    if (task.plan) {
        out += ",\"PlanTimeInfo\":" + task.planTime;
    }
    return out + ",\"Comment\":\"" + task.comment + "\"}";
}

// The plan flag must match as well as the ID. Immediate tasks carry a PublishID chosen by the
// client and plan tasks one counted up from 500, so both kinds may use the same number.
Reply OvraIpm::deleteTasks(const cJSON *body, bool plan)
{
    ResultRows rows;
    for (long long value : numbers(body, "PublishIDList")) {
        const uint32_t id = idOf(value);
        // Comparing sizes tells whether anything went. One ID may remove several tasks: an
        // immediate publish with PublishID 7 to two players stores two tasks under 7, and deleting
        // 7 removes both but gives one row.
        const size_t before = m_tasks.size();
        m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(),
                                     [&](const Task &t) { return t.publishId == id && t.plan == plan; }),
                      m_tasks.end());
        rows.add(id, m_tasks.size() != before ? 0 : kNoSuchObject);
    }
    return rows.reply();
}

// kind 0: immediate tasks, 1: plan tasks, other: all.
Reply OvraIpm::taskList(const Request &request, uint32_t kind) const
{
    std::vector<const Task *> chosen;
    for (const Task &t : m_tasks) {
        if (kind > 1 || t.plan == (kind == 1)) {
            chosen.push_back(&t);
        }
    }
    // Paging runs over the chosen tasks, so the total in the reply counts only those of the
    // requested kind.
    const auto range = page(request.query, chosen.size());
    std::vector<std::string> objects;
    for (size_t i = 0; i < range.second; ++i) {
        objects.push_back(taskJson(*chosen[range.first + i]));
    }
    return listReply(chosen.size(), range.first, "PublishInfoList", objects);
}

Reply OvraIpm::checkList(const Request &request) const
{
    // The map brings the tasks of a group together and sorts the groups by number. A group is
    // created only by adding a task to it, so front() below has an element to return.
    std::map<uint32_t, std::vector<const Task *>> groups;
    for (const Task &t : m_tasks) {
        if (t.plan) {
            groups[t.group].push_back(&t);
        }
    }
    std::vector<std::string> all;
    for (const auto &g : groups) {
        // The group's first task supplies the programme and the time for the whole entry, and
        // TerminalNumber is the number of its tasks, one per player.
        const Task &first = *g.second.front();
        all.push_back("{\"PublishGroupID\":" + std::to_string(g.first) + ",\"ProgramID\":" +
                      std::to_string(first.programId) + ",\"ProgramName\":\"" + programName(first.programId) +
                      "\",\"PublishUserName\":\"admin\",\"PublishType\":1,\"PlanTimeInfo\":" + first.planTime +
                      ",\"PublishTime\":1700000000,\"TerminalNumber\":" + std::to_string(g.second.size()) + "}");
    }
    const auto range = page(request.query, all.size());
    return listReply(all.size(), range.first, "PublishCheckInfoList",
                     std::vector<std::string>(all.begin() + static_cast<long>(range.first),
                                              all.begin() + static_cast<long>(range.first + range.second)));
}

Reply OvraIpm::publishRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body)
{
    const std::string &m = request.method;
    const std::string what = seg.size() >= 2 ? seg[1] : std::string();
    if (what == "ImmediatePublish" && seg.size() == 2 && m == "POST") {
        // Looked up once before the loop, so an unknown programme leaves no task behind.
        const uint32_t programId = idOf(number(body, "ProgramID"));
        if (m_programmes.count(programId) == 0) {
            return Reply::envelope(kNoSuchObject, "{}");
        }
        for (long long value : numbers(body, "PlayerIDList")) {
            Player *p = player(idOf(value));
            if (p == nullptr) {
                return Reply::envelope(kNoSuchObject, "{}");
            }
            Task t;
            // The client's PublishID is shared by the tasks for all listed players. Plan, status
            // and group keep their defaults, which mark the task as immediate and already
            // published.
            t.publishId = idOf(number(body, "PublishID"));
            t.programId = programId;
            t.playerId = p->id;
            m_tasks.push_back(t);
            const std::string name = programName(programId);
            // The name is added once, so publishing again stores another task but no second list
            // entry. What the player is playing doesn't change.
            if (std::find(p->programmes.begin(), p->programmes.end(), name) == p->programmes.end()) {
                p->programmes.push_back(name);
            }
        }
        return Reply::envelope(0, "{}");
    }
    if ((what == "ImmediatePublish" || what == "PlanPublish") && seg.size() == 2 && m == "DELETE") {
        return deleteTasks(body, what == "PlanPublish");
    }
    if (what == "PlanPublish" && seg.size() == 2 && m == "POST") {
        const cJSON *planTime = member(body, "PlanTimeInfo");
        if (!cJSON_IsObject(planTime)) {
            return Reply::envelope(kBadBody, "{}");
        }
        for (long long programme : numbers(body, "ProgramIDList")) {
            if (m_programmes.count(idOf(programme)) == 0) {
                return Reply::envelope(kNoSuchObject, "{}");
            }
            // Each programme gets one check group and, inside it, one task per player. From the
            // starting counters, programmes 1 and 2 on players 1 and 2 give tasks 500 and 501 in
            // group 900, then 502 and 503 in group 901.
            const uint32_t group = m_nextGroup++;
            for (long long value : numbers(body, "PlayerIDList")) {
                if (player(idOf(value)) == nullptr) {
                    return Reply::envelope(kNoSuchObject, "{}");
                }
                Task t;
                t.publishId = m_nextPublish++;
                t.programId = idOf(programme);
                t.playerId = idOf(value);
                t.plan = true;
                // Status 1 means waiting for its check. Unlike an immediate publish, nothing is
                // put on the player here.
                t.status = 1;
                t.group = group;
                t.planTime = printed(planTime);
                m_tasks.push_back(t);
            }
        }
        return Reply::envelope(0, "{}");
    }
    if (what == "PlanPublish" && seg.size() == 3 && isNumber(seg[2]) && m == "PUT") {
        // Here the four keys stand at the top of the body, while the POST has them inside
        // PlanTimeInfo. They are gathered into a new object so that planTime keeps one form; it
        // replaces the old one whole, and keys not sent are left out.
        Json planTime(cJSON_CreateObject());
        for (const char *key : {"PlanType", "PlayDate", "PlayTime", "PlayWeek"}) {
            cJSON_AddItemToObject(planTime.get(), key, cJSON_Duplicate(member(body, key), true));
        }
        bool found = false;
        for (Task &t : m_tasks) {
            if (t.plan && t.publishId == idOf(seg[2])) {
                t.planTime = printed(planTime.get());
                found = true;
            }
        }
        return Reply::envelope(found ? 0 : kNoSuchObject, "{}");
    }
    if (what == "QueryByCondition" && seg.size() == 3 && isNumber(seg[2]) && m == "POST") {
        return taskList(request, idOf(seg[2]));
    }
    if (what == "PublishCheck" && seg.size() == 2 && m == "POST") {
        const cJSON *checks = member(body, "CheckInfoList");
        for (const cJSON *c = cJSON_IsArray(checks) ? checks->child : nullptr; c != nullptr; c = c->next) {
            for (Task &t : m_tasks) {
                // Each entry brings its own Status, while Comments is read from the body and
                // shared by all. IDs that match no plan task are passed over and the reply is
                // still 0.
                if (t.plan && t.publishId == idOf(number(c, "PublishID"))) {
                    t.status = static_cast<uint32_t>(number(c, "Status"));
                    t.comment = text(body, "Comments");
                }
            }
        }
        return Reply::envelope(0, "{}");
    }
    if (what == "PublishCheck" && seg.size() == 2 && m == "DELETE") {
        ResultRows rows;
        for (long long value : numbers(body, "PublishGroupIDList")) {
            const uint32_t group = idOf(value);
            const size_t before = m_tasks.size();
            m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(),
                                         [&](const Task &t) { return t.plan && t.group == group; }),
                          m_tasks.end());
            rows.add(group, m_tasks.size() != before ? 0 : kNoSuchObject);
        }
        return rows.reply();
    }
    if (what == "PublishCheck" && seg.size() == 3 && seg[2] == "QueryByCondition" && m == "POST") {
        return checkList(request);
    }
    if (what == "PublishCheck" && seg.size() == 4 && seg[2] == "QueryPlayerName" && m == "GET") {
        std::string list;
        size_t count = 0;
        for (const Task &t : m_tasks) {
            // Immediate tasks keep group 0, so the plan test stops a request for group 0 from
            // finding them.
            const Player *p = t.plan && t.group == idOf(seg[3]) ? player(t.playerId) : nullptr;
            if (p != nullptr) {
                list += (count++ == 0 ? "" : ",") + std::string("{\"PublishID\":") + std::to_string(t.publishId) +
                        ",\"PlayerName\":\"" + p->name + "\"}";
            }
        }
        return Reply::envelope(0, "{\"Num\":" + std::to_string(count) + ",\"QueryPlayerNameResultList\":[" + list +
                                      "]}");
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

}  // namespace devsim
