/*
 * Keeps the virtual LED boards of the walls as JSON text in one map keyed by wall and board ID,
 * and serves them under a display and a manage path. The path's prefix and number of segments
 * choose between the whole list, one board and one part of a board. Updates parse the stored text,
 * move items from the body into that tree and print it back only when all went well. Display
 * writes advance the walls' counter through changed(); manage writes answer without it.
 */
#include "ovra_wall_vled.h"

#include <cjson/cJSON.h>

#include "devsim_json.h"

namespace devsim {

namespace {

const char kDisplayBoards[] = "/OVRA/V1.0/System/Displayer/TVWalls/*/Scenes/VirtualLEDs";
const char kManageBoards[] = "/OVRA/V1.0/Manage/TVWalls/*/Scenes/VirtualLEDs";

// Moves the body's key into the board under the board's own name; false
// when the body lacks it.
bool moveKey(cJSON *body, const char *from, cJSON *board, const char *to)
{
    // Detached before the board's own key is deleted, because both may be the same object, as in a
    // rename or when from equals to. Ownership passes to the board.
    cJSON *item = cJSON_DetachItemFromObjectCaseSensitive(body, from);
    if (item == nullptr) {
        return false;
    }
    cJSON_DeleteItemFromObjectCaseSensitive(board, to);
    cJSON_AddItemToObject(board, to, item);
    return true;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>> &OvraWallVled::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"*", kDisplayBoards},
        {"*", std::string(kDisplayBoards) + "/*"},
        {"*", kManageBoards},
        {"*", std::string(kManageBoards) + "/*"},
    };
    return kRoutes;
}

Reply OvraWallVled::handle(const Request &request)
{
    // <wall> Scenes VirtualLEDs [<board> [<part>]]
    const size_t at = request.path.find("/TVWalls/");
    const std::vector<std::string> parts =
        at == std::string::npos ? std::vector<std::string>() : json::segmentsAfter(request.path, at + 9);
    uint32_t wall = 0;
    uint32_t id = 0;
    // Accepts three to five segments: the list, a board, or a part of a board. The wall, and the
    // board where there is one, must parse as unsigned numbers, so text in their place is refused
    // here.
    if (parts.size() < 3 || parts.size() > 5 || !json::unsignedSegment(parts[0], &wall) ||
        (parts.size() > 3 && !json::unsignedSegment(parts[3], &id))) {
        return Reply::envelope(kBadBody);
    }
    // The 18 is the length of "/OVRA/V1.0/Manage/".
    const bool manage = request.path.compare(0, 18, "/OVRA/V1.0/Manage/") == 0;
    if (parts.size() == 5) {
        return request.method == "PUT" ? setPart(request, wall, id, parts[4], manage) : Reply::envelope(kBadBody);
    }
    // Apart from parts, the manage side offers only the delete by list; a manage path to a single
    // board is refused.
    if (manage) {
        return parts.size() == 3 && request.method == "DELETE" ? manageDelete(request, wall)
                                                                 : Reply::envelope(kBadBody);
    }
    return parts.size() == 3 ? boards(request, wall) : oneBoard(request, wall, id);
}

Reply OvraWallVled::changed(const std::string &extraJson)
{
    // Counts the change on each call, so it must follow the update of m_boards.
    const uint32_t lastChange = m_walls.advanceLastChange();
    return Reply::envelope(0, "{\"LastChange\":" + std::to_string(lastChange) +
                                  (extraJson.empty() ? "" : "," + extraJson) + "}");
}

Reply OvraWallVled::boards(const Request &request, uint32_t wall)
{
    if (request.method == "GET") {
        std::string items;
        size_t count = 0;
        for (const auto &b : m_boards) {
            if (b.first.first == wall) {
                items += (items.empty() ? "" : ",") + b.second;
                ++count;
            }
        }
        return Reply::envelope(0, "{\"Num\":" + std::to_string(count) + ",\"VirtualLEDInfoList\":[" + items + "]}");
    }
    if (request.method == "DELETE") {
        for (auto it = m_boards.begin(); it != m_boards.end();) {
            // erase() returns the iterator after the removed board; advancing the erased one would
            // be invalid. Other walls' boards stay, and the counter moves even if the wall had
            // none.
            it = it->first.first == wall ? m_boards.erase(it) : std::next(it);
        }
        return changed();
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (request.method != "POST" || !cJSON_IsObject(body.get())) {
        return Reply::envelope(kBadBody);
    }
    // One counter serves all walls and is never set back here, so a deleted board's ID is not
    // given out again.
    const uint32_t id = m_nextID++;
    json::setNumber(body.get(), "ID", id);
    m_boards[std::make_pair(wall, id)] = json::printed(body.get());
    return changed("\"ID\":" + std::to_string(id));
}

Reply OvraWallVled::oneBoard(const Request &request, uint32_t wall, uint32_t id)
{
    auto it = m_boards.find(std::make_pair(wall, id));
    if (it == m_boards.end()) {
        return Reply::envelope(kNoSuchBoard);
    }
    if (request.method == "GET") {
        return Reply::envelope(0, it->second);
    }
    if (request.method == "DELETE") {
        m_boards.erase(it);
        return changed();
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    // A missing ID reads as -1, which matches no board, so the body must repeat the ID of the
    // path.
    if (request.method != "PUT" || !cJSON_IsObject(body.get()) ||
        json::number(body.get(), "ID", -1) != static_cast<long long>(id)) {
        return Reply::envelope(kBadBody);
    }
    // The parts the body names replace the board's.
    json::Tree kept(cJSON_Parse(it->second.c_str()));
    // Each move takes the first child out of the body, so the loop reads the head again until none
    // is left. A board {"ID":3,"Enable":0,"Area":5} with the body {"ID":3,"Enable":1} keeps its
    // Area and gets Enable 1.
    for (cJSON *item = body->child; item != nullptr; item = body->child) {
        const std::string key = item->string;
        moveKey(body.get(), key.c_str(), kept.get(), key.c_str());
    }
    it->second = json::printed(kept.get());
    return changed();
}

// All moves are made on a parsed copy of the board. A part that fails midway is dropped with that
// copy, and the stored board stays as it was.
Reply OvraWallVled::setPart(const Request &request, uint32_t wall, uint32_t id, const std::string &part, bool manage)
{
    auto it = m_boards.find(std::make_pair(wall, id));
    if (it == m_boards.end()) {
        return Reply::envelope(kNoSuchBoard);
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    json::Tree kept(cJSON_Parse(it->second.c_str()));
    bool ok = cJSON_IsObject(body.get());
    // Enable is the one part set on the display side; the other four belong to the manage side,
    // and a part asked for on the wrong side is refused.
    if (ok && !manage && part == "Enable") {
        ok = moveKey(body.get(), "Enable", kept.get(), "Enable");
    } else if (ok && manage && part == "Area") {
        ok = moveKey(body.get(), "Area", kept.get(), "Area");
    } else if (ok && manage && part == "Text") {
        ok = moveKey(body.get(), "Text", kept.get(), "Content");
    } else if (ok && manage && part == "Background") {
        cJSON *background = cJSON_GetObjectItemCaseSensitive(body.get(), "Background");
        // The colour is renamed while the background still belongs to the body, then the whole
        // object moves over. Without a BaseColor the chain stops before the board's background is
        // touched.
        ok = cJSON_IsObject(background) && moveKey(background, "BaseColor", background, "Color") &&
             moveKey(body.get(), "Background", kept.get(), "Background");
    } else if (ok && manage && part == "FontInfos") {
        // Merged into the board's font; the scroll keys under the board's names.
        cJSON *font = cJSON_GetObjectItemCaseSensitive(body.get(), "FontInfo");
        cJSON *keptFont = cJSON_GetObjectItemCaseSensitive(kept.get(), "FontInfo");
        // A board without a font object gets an empty one to merge into.
        if (!cJSON_IsObject(keptFont)) {
            keptFont = cJSON_AddObjectToObject(kept.get(), "FontInfo");
        }
        // Both scroll keys are required and are renamed inside the body's font first, so the loop
        // below can move them like any other key.
        ok = cJSON_IsObject(font) && moveKey(font, "ScrollingMode", font, "ScrollType") &&
             moveKey(font, "ScrollingRate", font, "ScrollSpeed");
        // Moves the keys one by one instead of replacing the object, so font keys the body does
        // not name keep their values.
        while (ok && font->child != nullptr) {
            const std::string key = font->child->string;
            moveKey(font, key.c_str(), keptFont, key.c_str());
        }
    } else {
        ok = false;
    }
    if (!ok) {
        return Reply::envelope(kBadBody);
    }
    it->second = json::printed(kept.get());
    return manage ? Reply::envelope(0) : changed();
}

Reply OvraWallVled::manageDelete(const Request &request, uint32_t wall)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    const std::vector<long long> ids = json::numbers(body.get(), "IDs");
    // The count must match the IDs read from the list. A missing Nums is -1 and never matches.
    if (!cJSON_IsObject(body.get()) || json::number(body.get(), "Nums", -1) != static_cast<long long>(ids.size())) {
        return Reply::envelope(kBadBody);
    }
    std::string results;
    for (long long id : ids) {
        // An unknown ID is reported in its own result and does not stop the others. An ID listed
        // twice gets 0 the first time, if the board exists, and kNoSuchBoard the second.
        const size_t erased = m_boards.erase(std::make_pair(wall, static_cast<uint32_t>(id)));
        results += (results.empty() ? "" : ",") + std::string("{\"ID\":") + std::to_string(id) +
                   ",\"ResultCode\":" + std::to_string(erased != 0 ? 0 : kNoSuchBoard) + "}";
    }
    return Reply::envelope(0, "{\"Result\":[" + results + "]}");
}

}  // namespace devsim
