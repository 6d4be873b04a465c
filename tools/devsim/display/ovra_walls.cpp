/*
 * Answers requests about TV walls from two maps of JSON texts, one for the display resources and
 * one for the "Manage" ones. handle() picks the family by path prefix; display() and manage() then
 * serve the list or a single wall, and pass what lies below a wall to the scenes or the windows.
 * Both families draw their IDs from one counter, so a wall of one family does not share a number
 * with a wall of the other. Wall changes on the display side answer through changed(), which
 * advances the last-change counter; the "Manage" side leaves it alone.
 */
#include "ovra_walls.h"

#include <cjson/cJSON.h>

#include <cstdlib>

#include "devsim_json.h"

namespace devsim {

namespace {

using json::setNumber;

// These are arrays rather than pointers because sizeof is taken of them. It counts the closing
// NUL, so handle() subtracts one to compare a prefix, while display() and manage() use it as it is
// to step over the slash after "TVWalls".
const char kDisplay[] = "/OVRA/V1.0/System/Displayer";
const char kWalls[] = "/OVRA/V1.0/System/Displayer/TVWalls";
const char kManageWalls[] = "/OVRA/V1.0/Manage/TVWalls";

// A path segment with its %XX escapes undone.
std::string unescaped(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two characters after the percent sign: "wall%2D1" becomes "wall-1", but
        // a cut-off "%4" at the end is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtoul(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The kept texts are JSON already, so they are joined without quoting, in ID order. The families
// differ in the name of the count: two walls give {"Num":2,...} on the display side and
// {"Nums":2,...} on the other.
std::string listOf(const std::map<uint32_t, std::string> &walls, const char *countKey)
{
    std::string items;
    for (const auto &w : walls) {
        items += (items.empty() ? "" : ",") + w.second;
    }
    return "{\"" + std::string(countKey) + "\":" + std::to_string(walls.size()) + ",\"TVWalls\":[" + items + "]}";
}

}  // namespace

const std::vector<std::pair<std::string, std::string>> &OvraWalls::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"*", kWalls},
        {"*", std::string(kWalls) + "/*"},
        {"GET", std::string(kDisplay) + "/GetLastChange"},
        {"DELETE", std::string(kDisplay) + "/DeleteAllConfigure"},
        {"GET", std::string(kDisplay) + "/DecodeInfos"},
        {"*", kManageWalls},
        {"*", std::string(kManageWalls) + "/*"},
    };
    return kRoutes;
}

std::string OvraWalls::wall(uint32_t id) const
{
    auto it = m_walls.find(id);
    return it == m_walls.end() ? std::string() : it->second;
}

std::vector<uint32_t> OvraWalls::wallIDs() const
{
    std::vector<uint32_t> ids;
    for (const auto &w : m_walls) {
        ids.push_back(w.first);
    }
    return ids;
}

std::string OvraWalls::manageWall(uint32_t id) const
{
    auto it = m_manageWalls.find(id);
    return it == m_manageWalls.end() ? std::string() : it->second;
}

// extraJson holds bare members without braces, to be put before "LastChange". The counter starts
// at 1 and advances before it is printed, so the first change answers 2.
Reply OvraWalls::changed(const std::string &extraJson)
{
    ++m_lastChange;
    return Reply::envelope(0, "{" + extraJson + (extraJson.empty() ? "" : ",") + "\"LastChange\":" +
                                  std::to_string(m_lastChange) + "}");
}

Reply OvraWalls::handle(const Request &request)
{
    if (request.path.compare(0, sizeof(kManageWalls) - 1, kManageWalls) == 0) {
        return manage(request);
    }
    // Tested after the "Manage" prefix, so switching the display service off leaves the older
    // resources working.
    if (!m_display) {
        return Reply::envelope(kNotSupported, "{}");
    }
    return display(request);
}

Reply OvraWalls::display(const Request &request)
{
    const std::string &path = request.path;
    if (path == std::string(kDisplay) + "/GetLastChange") {
        return Reply::envelope(0, "{\"LastChange\":" + std::to_string(m_lastChange) + "}");
    }
    if (path == std::string(kDisplay) + "/DeleteAllConfigure") {
        // Only the display side is emptied: the "Manage" walls stay, and m_nextID runs on, so a
        // wall made afterwards does not take over a deleted wall's ID.
        m_walls.clear();
        m_windows.clear();
        m_scenes.clear();
        return changed();
    }
    if (path == std::string(kDisplay) + "/DecodeInfos") {
        // The windows know their wall by ID only, so the codes are gathered here and handed over.
        std::map<uint32_t, std::string> codes;
        for (const auto &w : m_walls) {
            json::Tree kept(cJSON_Parse(w.second.c_str()));
            codes[w.first] = json::text(kept.get(), "TVWallCode");
        }
        return m_windows.decodeInfos(codes);
    }
    if (path == kWalls) {
        if (request.method == "GET") {
            return Reply::envelope(0, listOf(m_walls, "Num"));
        }
        json::Tree body(cJSON_Parse(request.body.c_str()));
        if (request.method != "POST" || !cJSON_IsObject(body.get())) {
            return Reply::envelope(kBadBody, "{}");
        }
        // The ID is taken only once the body has passed, so a refused request uses up no number.
        // It overwrites an "ID" sent by the client.
        const uint32_t id = m_nextID++;
        setNumber(body.get(), "ID", id);
        // An order number that reads as 0 becomes the wall's ID; one given by the client is kept.
        // The answer reports the number in force.
        if (json::number(body.get(), "OrderNo") == 0) {
            setNumber(body.get(), "OrderNo", id);
        }
        const long long order = json::number(body.get(), "OrderNo");
        m_walls[id] = json::printed(body.get());
        return changed("\"ID\":" + std::to_string(id) + ",\"OrderNo\":" + std::to_string(order));
    }
    // ".../TVWalls/<ID or code>", and what lies below the wall
    const std::string segment = path.substr(sizeof(kWalls));
    // The path is cut at the slash before the escapes are undone, so a code containing "%2F" stays
    // one key. "wall%2D1/Scenes/Windows" gives the key "wall-1" and leaves "Scenes/Windows" for
    // below.
    const size_t slash = segment.find('/');
    const std::string key = unescaped(segment.substr(0, slash));
    auto it = m_walls.end();
    std::string wallCode;
    for (auto w = m_walls.begin(); w != m_walls.end(); ++w) {
        json::Tree kept(cJSON_Parse(w->second.c_str()));
        const std::string code = json::text(kept.get(), "TVWallCode");
        // Walls are tried in ID order and the first match by code or ID wins: if wall 1 has the
        // code "2", the key "2" finds wall 1, not wall 2. An empty code matches nothing.
        if ((!code.empty() && code == key) || std::to_string(w->first) == key) {
            it = w;
            wallCode = code;
            break;
        }
    }
    if (it == m_walls.end()) {
        return Reply::envelope(kNoSuchWall, "{}");
    }
    // The scenes must be asked first, because the windows accept any path they do not know as a
    // setting and would keep a scene request as one.
    if (slash != std::string::npos && OvraWallScenes::owns(segment.substr(slash + 1))) {
        return m_scenes.display(it->first, wallCode, segment.substr(slash + 1), request, m_lastChange, m_windows);
    }
    if (slash != std::string::npos) {
        return m_windows.handle(it->first, wallCode, segment.substr(slash + 1), request, m_lastChange);
    }
    if (request.method == "GET") {
        return Reply::envelope(0, it->second);
    }
    if (request.method == "DELETE") {
        m_walls.erase(it);
        return changed();
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (request.method != "PUT" || !cJSON_IsObject(body.get())) {
        return Reply::envelope(kBadBody, "{}");
    }
    // PUT replaces the whole text, so members missing from the body are gone. The ID is set again
    // to keep the text in step with its map key.
    setNumber(body.get(), "ID", it->first);
    it->second = json::printed(body.get());
    return changed();
}

Reply OvraWalls::manage(const Request &request)
{
    if (request.path == kManageWalls) {
        if (request.method == "GET") {
            return Reply::envelope(0, listOf(m_manageWalls, "Nums"));
        }
        json::Tree body(cJSON_Parse(request.body.c_str()));
        if (!cJSON_IsObject(body.get())) {
            return Reply::envelope(kBadBody, "{}");
        }
        if (request.method == "DELETE") {
            std::string results;
            // Each listed ID gets its own result while the envelope reports success. A repeated ID
            // is found only once: [3,3] answers 0 and then kNoSuchWall for an existing wall 3.
            for (long long id : json::numbers(body.get(), "IDs")) {
                const bool found = m_manageWalls.erase(static_cast<uint32_t>(id)) != 0;
                results += (results.empty() ? "" : ",") + std::string("{\"ID\":") + std::to_string(id) +
                           ",\"ResultCode\":" + std::to_string(found ? 0 : kNoSuchWall) + "}";
            }
            return Reply::envelope(0, "{\"Result\":[" + results + "]}");
        }
        if (request.method != "POST") {
            return Reply::envelope(kBadBody, "{}");
        }
        // The same counter as for display walls: after display wall 1, the next wall made here is
        // 2.
        const uint32_t id = m_nextID++;
        setNumber(body.get(), "TVWallID", id);
        m_manageWalls[id] = json::printed(body.get());
        return Reply::envelope(0, "{}", std::to_string(id));
    }
    const std::string segment = request.path.substr(sizeof(kManageWalls));
    // strtoul stops at the slash, so "3/Scenes/Windows/5/Lock" gives 3. Text without a leading
    // number gives 0, which is below the first ID handed out.
    const uint32_t id = static_cast<uint32_t>(std::strtoul(segment.c_str(), nullptr, 10));
    // Paths below a wall are passed on before m_manageWalls is searched, so the ID may also be
    // that of a display wall, whose windows can be set this way.
    if (segment.find('/') != std::string::npos && OvraWallScenes::ownsManage(segment.substr(segment.find('/') + 1))) {
        return m_scenes.manage(id, segment.substr(segment.find('/') + 1), request, m_windows);
    }
    if (segment.find('/') != std::string::npos) {
        return m_windows.manage(id, segment.substr(segment.find('/') + 1), request);
    }
    auto it = m_manageWalls.find(id);
    if (it == m_manageWalls.end()) {
        return Reply::envelope(kNoSuchWall, "{}");
    }
    if (request.method == "GET") {
        return Reply::envelope(0, it->second);
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (request.method != "PUT" || !cJSON_IsObject(body.get())) {
        return Reply::envelope(kBadBody, "{}");
    }
    setNumber(body.get(), "TVWallID", id);
    it->second = json::printed(body.get());
    return Reply::envelope(0, "{}");
}

}  // namespace devsim
