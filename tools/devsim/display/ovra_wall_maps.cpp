/*
 * Keeps base maps, time template bindings and sequence plans in memory per wall, and the KVM state
 * per channel, and answers the HTTP requests that read or change them. handle() sorts a request by
 * its path, checks that the wall exists and passes what follows the collection name to baseMaps(),
 * templates() or plans(). Those work on the maps keyed by wall ID, and most of their changes end
 * in changed(), which puts the walls' new last-change number in the answer. Pictures arrive as
 * Base64 text and are held as raw bytes. Base maps and plans draw their IDs from one counter.
 */
#include "ovra_wall_maps.h"

#include <cjson/cJSON.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "devsim_json.h"

namespace devsim {

namespace {

// Also the prefix by which handle() tells wall requests from the others, so its length is used
// there through sizeof.
const char kWalls[] = "/OVRA/V1.0/System/Displayer/TVWalls";
const char kLoginStatus[] = "/OVRA/V1.0/System/Displayer/TVWall/LoginStatus";
const char kKVM[] = "/OVRA/V1.0/Channels/*/System/Displayer/KVMStatus";

// Bytes to padded Base64 without line breaks; empty input gives an empty string.
std::string coded(const std::string &bytes)
{
    // Every started group of 3 bytes gives 4 characters, and EVP_EncodeBlock also writes a closing
    // NUL, hence the extra one. 4 bytes need 4 * 2 + 1 = 9; the resize below then cuts the string
    // to the 8 real characters.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(&out[0]),
                            reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

// Strict: padded Base64 only.
bool decoded(const std::string &text, std::string *bytes)
{
    // Padded Base64 comes in groups of four. The check also means that a text that is not empty
    // has at least 4 characters, which the look at its second last character relies on.
    if (text.size() % 4 != 0) {
        return false;
    }
    std::string out(text.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(&out[0]),
                            reinterpret_cast<const unsigned char *>(text.data()), static_cast<int>(text.size()));
    if (n < 0) {
        return false;
    }
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are taken off here. 8
    // characters ending in "==" decode to 6 bytes, of which 4 are data.
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') {
        pad = text[text.size() - 2] == '=' ? 2 : 1;
    }
    out.resize(static_cast<size_t>(n) - pad);
    *bytes = out;
    return true;
}

// A picture part of an add: its text must be as long as its size says.
bool takePart(const cJSON *body, const char *dataKey, const char *sizeKey, std::string *bytes)
{
    // The size counts the Base64 characters, not the bytes they stand for: 8 characters need a
    // size of 8 though they hold at most 6 bytes. A part may be left out, but then its size must
    // be left out too, and the bytes stay as they were.
    const cJSON *data = cJSON_GetObjectItemCaseSensitive(body, dataKey);
    if (data == nullptr) {
        return cJSON_GetObjectItemCaseSensitive(body, sizeKey) == nullptr;
    }
    const std::string text = json::text(body, dataKey);
    return json::number(body, sizeKey, -1) == static_cast<long long>(text.size()) && decoded(text, bytes);
}

// Digits only. strtoul alone would read "12x" as 12 and "abc" as 0, so a malformed segment could
// name an existing entry.
bool isId(const std::string &segment)
{
    return !segment.empty() && segment.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>> &OvraWallMaps::routes()
{
    // Built on the first call and kept, so the returned reference stays valid. Routes with "*"
    // leave the method to the handlers, which check it themselves.
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"*", std::string(kWalls) + "/*/BaseMaps"},
        {"*", std::string(kWalls) + "/*/BaseMaps/*"},
        {"*", std::string(kWalls) + "/*/TimeTemplates"},
        {"*", std::string(kWalls) + "/*/TimeTemplates/*"},
        {"*", std::string(kWalls) + "/*/ScenesPlans"},
        {"*", std::string(kWalls) + "/*/ScenesPlans/*"},
        {"PUT", std::string(kWalls) + "/*/ScenePlanOperate/*"},
        {"GET", kLoginStatus},
        {"*", kKVM},
    };
    return kRoutes;
}

bool OvraWallMaps::baseMap(uint32_t wall, uint32_t id, BaseMap *out) const
{
    // find() instead of [], because a const lookup must not create an entry for an unknown wall.
    // On false, *out is left untouched.
    auto w = m_maps.find(wall);
    if (w == m_maps.end() || w->second.count(id) == 0) {
        return false;
    }
    *out = w->second.at(id);
    return true;
}

std::vector<uint32_t> OvraWallMaps::boundTemplates(uint32_t wall) const
{
    auto w = m_templates.find(wall);
    return w == m_templates.end() ? std::vector<uint32_t>() : std::vector<uint32_t>(w->second.begin(), w->second.end());
}

std::string OvraWallMaps::plan(uint32_t wall, uint32_t id) const
{
    auto w = m_plans.find(wall);
    if (w == m_plans.end() || w->second.count(id) == 0) {
        return std::string();
    }
    return w->second.at(id);
}

// Call it once per successful request, after the change: each call advances the counter. extraJson
// holds bare members without braces, so "\"ID\":3" becomes {"ID":3,"LastChange":n}, and an empty
// string leaves LastChange alone without a stray comma.
Reply OvraWallMaps::changed(const std::string &extraJson)
{
    const uint32_t lastChange = m_walls.advanceLastChange();
    return Reply::envelope(0, "{" + extraJson + (extraJson.empty() ? "" : ",") + "\"LastChange\":" +
                                  std::to_string(lastChange) + "}");
}

Reply OvraWallMaps::handle(const Request &request)
{
    // Has to come first: this path says "TVWall", not "TVWalls", so it fails the prefix test below
    // and would be handled as a KVM request.
    if (request.path == kLoginStatus) {
        return loginStatus();
    }
    if (request.path.compare(0, sizeof(kWalls) - 1, kWalls) != 0) {
        // ".../Channels/<n>/System/Displayer/KVMStatus"
        const std::vector<std::string> parts = json::segmentsAfter(request.path, std::strlen("/OVRA/V1.0/Channels/"));
        const std::string channel = parts.empty() ? std::string() : parts[0];
        if (request.method == "GET") {
            // The [] lookup creates a missing channel with 0, so a channel that was never set
            // reports Enabled 0.
            return Reply::envelope(0, "{\"Enabled\":" + std::to_string(m_kvm[channel]) + "}");
        }
        json::Tree body(cJSON_Parse(request.body.c_str()));
        const cJSON *enabled = cJSON_GetObjectItemCaseSensitive(body.get(), "Enabled");
        if (request.method != "PUT" || !cJSON_IsNumber(enabled)) {
            return Reply::envelope(OvraWalls::kBadBody, "{}");
        }
        m_kvm[channel] = static_cast<long long>(enabled->valuedouble);
        return Reply::envelope(0, "{}");
    }
    // sizeof counts the closing NUL, which here stands for the slash after the prefix.
    // ".../TVWalls/3/BaseMaps/7" thus splits into "3", "BaseMaps" and "7", and rest below becomes
    // just "7".
    const std::vector<std::string> parts = json::segmentsAfter(request.path, sizeof(kWalls));
    const std::vector<uint32_t> ids = m_walls.wallIDs();
    const uint32_t wall = parts.empty() || !isId(parts[0]) ? 0 : static_cast<uint32_t>(std::strtoul(parts[0].c_str(), nullptr, 10));
    // The size test must come first, as parts[1] is read below. A first segment that is not a
    // number was turned into 0 and is then looked up like any other ID.
    if (parts.size() < 2 || std::find(ids.begin(), ids.end(), wall) == ids.end()) {
        return Reply::envelope(OvraWalls::kNoSuchWall, "{}");
    }
    const std::vector<std::string> rest(parts.begin() + 2, parts.end());
    // At most one segment may follow the collection name, and it must be a number; the handlers
    // convert rest[0] without checking it again.
    if (rest.size() > 1 || (rest.size() == 1 && !isId(rest[0]))) {
        return Reply::envelope(OvraWalls::kBadBody, "{}");
    }
    if (parts[1] == "BaseMaps") {
        return baseMaps(wall, request, rest);
    }
    if (parts[1] == "TimeTemplates") {
        return templates(wall, request, rest);
    }
    // Takes both ScenesPlans and ScenePlanOperate; plans() tells them apart by the path.
    return plans(wall, request, rest);
}

Reply OvraWallMaps::baseMaps(uint32_t wall, const Request &request, const std::vector<std::string> &rest)
{
    // Creates the wall's empty map on first use; handle() has already made sure that the wall
    // exists.
    std::map<uint32_t, BaseMap> &maps = m_maps[wall];
    if (rest.empty()) {
        if (request.method == "GET") {
            std::string items;
            for (const auto &m : maps) {
                const std::string thumb = coded(m.second.thumbnail);
                json::Tree item(cJSON_CreateObject());
                cJSON_AddNumberToObject(item.get(), "ID", m.first);
                cJSON_AddNumberToObject(item.get(), "Enabled", m.second.enabled);
                cJSON_AddStringToObject(item.get(), "Name", m.second.name.c_str());
                // The length of the Base64 text, the same measure takePart() demands of an add: a
                // 4-byte thumbnail is listed with size 8.
                cJSON_AddNumberToObject(item.get(), "ThumbnailSize", static_cast<double>(thumb.size()));
                cJSON_AddStringToObject(item.get(), "ThumbnailPicData", thumb.c_str());
                items += (items.empty() ? "" : ",") + json::printed(item.get());
            }
            return Reply::envelope(
                0, "{\"Num\":" + std::to_string(maps.size()) + ",\"BaseMapInfoList\":[" + items + "]}");
        }
        json::Tree body(cJSON_Parse(request.body.c_str()));
        BaseMap map;
        if (request.method != "POST" || !cJSON_IsObject(body.get()) ||
            !takePart(body.get(), "ThumbnailData", "ThumbnailSize", &map.thumbnail) ||
            !takePart(body.get(), "PictureData", "PictureSize", &map.picture)) {
            return Reply::envelope(OvraWalls::kBadBody, "{}");
        }
        map.name = json::text(body.get(), "Name");
        // Taken only once the body has passed every check, so a refused add uses up no number. The
        // counter is shared by all walls and by the plans: after base map 1, the next plan gets 2.
        const uint32_t id = m_nextID++;
        maps[id] = map;
        return changed("\"ID\":" + std::to_string(id));
    }
    const uint32_t id = static_cast<uint32_t>(std::strtoul(rest[0].c_str(), nullptr, 10));
    auto it = maps.find(id);
    if (request.method == "GET") {
        // A download: the picture as the body, or no such file.
        return it == maps.end() ? Reply::code(404) : Reply::binary(it->second.picture, "image/jpeg");
    }
    // Comes after the GET branch because a missing download is an HTTP 404, while the other
    // methods get an envelope with a result code.
    if (it == maps.end()) {
        return Reply::envelope(kNoSuchMap, "{}");
    }
    if (request.method == "DELETE") {
        maps.erase(it);
        return changed();
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (request.method != "PUT" || !cJSON_IsObject(body.get())) {
        return Reply::envelope(OvraWalls::kBadBody, "{}");
    }
    // Only the name and the enabled state are replaced; the picture and thumbnail stay as added.
    it->second.name = json::text(body.get(), "Name");
    it->second.enabled = static_cast<uint32_t>(json::number(body.get(), "Enabled"));
    return changed();
}

Reply OvraWallMaps::templates(uint32_t wall, const Request &request, const std::vector<std::string> &rest)
{
    std::set<uint32_t> &bound = m_templates[wall];
    if (!rest.empty()) {
        const uint32_t id = static_cast<uint32_t>(std::strtoul(rest[0].c_str(), nullptr, 10));
        if (request.method == "PUT") {
            // A set, so binding a template twice keeps one entry and still succeeds.
            bound.insert(id);
            return changed();
        }
        if (request.method == "DELETE") {
            return Reply::envelope(bound.erase(id) != 0 ? 0 : kNotBound, "{}");
        }
        return Reply::envelope(OvraWalls::kBadBody, "{}");
    }
    if (request.method == "GET") {
        // With nothing bound the answer holds Num alone, without the list member.
        if (bound.empty()) {
            return Reply::envelope(0, "{\"Num\":0}");
        }
        std::string items;
        for (uint32_t id : bound) {
            items += (items.empty() ? "" : ",") + std::to_string(id);
        }
        return Reply::envelope(
            0, "{\"Num\":" + std::to_string(bound.size()) + ",\"TimeTemplatesIDList\":[" + items + "]}");
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    const std::vector<long long> ids = json::numbers(body.get(), "TimeTemplatesIDList");
    // Num must equal the length of the list, duplicates counted, and an empty list is refused. All
    // of this is checked before the first ID is touched.
    if ((request.method != "PUT" && request.method != "DELETE") || ids.empty() ||
        json::number(body.get(), "Num") != static_cast<long long>(ids.size())) {
        return Reply::envelope(OvraWalls::kBadBody, "{}");
    }
    std::string results;
    // Each ID gets its own result and one failure does not stop the rest. With only 5 bound, a
    // DELETE of 5 and 7 answers 0 for 5 and kNotBound for 7. An ID listed twice in a DELETE fails
    // the second time, since the first pass removed it.
    for (long long id : ids) {
        int code = 0;
        if (request.method == "PUT") {
            bound.insert(static_cast<uint32_t>(id));
        } else if (bound.erase(static_cast<uint32_t>(id)) == 0) {
            code = kNotBound;
        }
        results += (results.empty() ? "" : ",") + std::string("{\"ID\":") + std::to_string(id) +
                   ",\"ResultCode\":" + std::to_string(code) + "}";
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(ids.size()) + ",\"Result\":[" + results + "]}");
}

Reply OvraWallMaps::plans(uint32_t wall, const Request &request, const std::vector<std::string> &rest)
{
    std::map<uint32_t, std::string> &plans = m_plans[wall];
    if (rest.empty()) {
        if (request.method == "GET") {
            std::string items;
            for (const auto &p : plans) {
                // The stored text goes in unparsed. That works because a plan is only ever stored
                // as the printed form of a checked JSON object.
                items += (items.empty() ? "" : ",") + p.second;
            }
            return Reply::envelope(
                0, "{\"Num\":" + std::to_string(plans.size()) + ",\"ScenesPlanList\":[" + items + "]}");
        }
        json::Tree body(cJSON_Parse(request.body.c_str()));
        if (request.method != "POST" || !cJSON_IsObject(body.get())) {
            return Reply::envelope(OvraWalls::kBadBody, "{}");
        }
        const uint32_t id = m_nextID++;
        json::setNumber(body.get(), "ID", id);
        // An order number of 0 is replaced by the plan's own ID, so plan 4 gets OrderNo 4. The
        // answer reads the number back from the body and so reports what was stored.
        if (json::number(body.get(), "OrderNo") == 0) {
            json::setNumber(body.get(), "OrderNo", id);
        }
        plans[id] = json::printed(body.get());
        return changed("\"ID\":" + std::to_string(id) +
                       ",\"OrderNo\":" + std::to_string(json::number(body.get(), "OrderNo")));
    }
    const uint32_t id = static_cast<uint32_t>(std::strtoul(rest[0].c_str(), nullptr, 10));
    auto it = plans.find(id);
    if (it == plans.end()) {
        return Reply::envelope(kNoSuchPlan, "{}");
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    // Both routes arrive with the same ID in rest, so only the path shows that the plan is to be
    // run. The plan has already been found by then: running an unknown one answers kNoSuchPlan.
    if (request.path.find("/ScenePlanOperate/") != std::string::npos) {
        // Running a plan changes no configuration.
        return cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(body.get(), "Operation"))
                   ? Reply::envelope(0, "{}")
                   : Reply::envelope(OvraWalls::kBadBody, "{}");
    }
    if (request.method == "GET") {
        return Reply::envelope(0, it->second);
    }
    if (request.method == "DELETE") {
        plans.erase(it);
        return changed();
    }
    if (request.method != "PUT" || !cJSON_IsObject(body.get())) {
        return Reply::envelope(OvraWalls::kBadBody, "{}");
    }
    // The ID in the path wins over whatever ID the body carries, so the stored JSON always matches
    // its key.
    json::setNumber(body.get(), "ID", id);
    // A modify that names no order number keeps the plan's.
    if (cJSON_GetObjectItemCaseSensitive(body.get(), "OrderNo") == nullptr) {
        // Read from the old text before that is overwritten below: a plan stored with OrderNo 4
        // keeps 4.
        json::Tree kept(cJSON_Parse(it->second.c_str()));
        json::setNumber(body.get(), "OrderNo", static_cast<double>(json::number(kept.get(), "OrderNo")));
    }
    it->second = json::printed(body.get());
    return changed();
}

// No login state is stored: every wall the controller has is reported with Status 1.
Reply OvraWallMaps::loginStatus() const
{
    std::string items;
    for (uint32_t id : m_walls.wallIDs()) {
        items += (items.empty() ? "" : ",") + std::string("{\"TVWallID\":") + std::to_string(id) + ",\"Status\":1}";
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(m_walls.wallIDs().size()) +
                                  ",\"TVWallLoginStatusList\":[" + items + "]}");
}

}  // namespace devsim
