/*
 * Keeps the windows of the TV walls as cJSON trees keyed by wall and window ID, and answers
 * requests on them. handle() takes the display paths and sends them to batch(), to windows() or to
 * a store of plain settings; manage() takes the older window settings and changes the same trees.
 * Windows are made through add() and changed on the display paths through merge(), which both rely
 * on setPanes() to keep "PaneInfoList" in step with "PaneInfoNum". The last-change counter belongs
 * to the caller and comes in by reference, so window changes advance the same number as wall
 * changes. decodeInfos() and decodeInfo() make up the decode state from the kept windows.
 */
#include "ovra_windows.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <vector>

namespace devsim {

namespace {

using json::setNumber;

// Bounds the pane list that a single request can make setPanes() build.
constexpr int kMaxPanes = 64;

// Advances the caller's counter through the reference, so it should be called once for each
// answered change. extraJson holds bare members without braces: "\"ID\":4" on a counter of 7 gives
// {"ID":4,"LastChange":8}.
std::string changedData(uint32_t &lastChange, const std::string &extraJson = "")
{
    ++lastChange;
    return "{" + extraJson + (extraJson.empty() ? "" : ",") + "\"LastChange\":" + std::to_string(lastChange) + "}";
}

// The panes a window's "PaneInfoNum" asks for, numbered from 0.
void setPanes(cJSON *window)
{
    // The count is held between 1 and kMaxPanes: a missing number gives 1, 0 gives 1 and 100 gives
    // 64. The result is written back, so later readers see the number of panes that exist.
    const int panes = static_cast<int>(std::max(1LL, std::min<long long>(json::number(window, "PaneInfoNum", 1), kMaxPanes)));
    setNumber(window, "PaneInfoNum", panes);
    // cJSON appends a member without looking for one of the same name, so the old list has to go
    // first or the window would carry two.
    cJSON_DeleteItemFromObjectCaseSensitive(window, "PaneInfoList");
    cJSON *list = cJSON_AddArrayToObject(window, "PaneInfoList");
    // Each pane starts afresh, so whatever the previous list held is lost when the panes are
    // rebuilt.
    for (int i = 0; i < panes; ++i) {
        cJSON *pane = cJSON_CreateObject();
        cJSON_AddNumberToObject(pane, "PaneID", i);
        cJSON_AddNumberToObject(pane, "VideoInChannelID", -1);
        cJSON_AddNumberToObject(pane, "StreamID", 0);
        cJSON_AddNumberToObject(pane, "SessionID", 0);
        cJSON_AddNumberToObject(pane, "TransMode", 0);
        cJSON_AddNumberToObject(pane, "SessionType", 0);
        cJSON_AddItemToArray(list, pane);
    }
}

}  // namespace

std::string OvraWindows::window(uint32_t wall, uint32_t id) const
{
    auto it = m_windows.find({wall, id});
    return it == m_windows.end() ? std::string() : json::printed(it->second.get());
}

// Copies the body's members over the kept ones and leaves the others as they are, unlike a wall's
// PUT, which replaces the whole. With {"Layer":2} only "Layer" changes. The copies are deep, so
// the kept tree shares nothing with the body, which the caller still frees.
void OvraWindows::merge(cJSON *kept, const cJSON *body)
{
    for (const cJSON *item = body->child; item != nullptr; item = item->next) {
        // The ID must go on matching the window's map key, so one sent by the client is passed
        // over. Array elements have no name and are passed over too.
        if (item->string == nullptr || std::string(item->string) == "ID") {
            continue;
        }
        cJSON_DeleteItemFromObjectCaseSensitive(kept, item->string);
        cJSON_AddItemToObject(kept, item->string, cJSON_Duplicate(item, 1));
    }
    // Runs after the loop, so a "PaneInfoList" sent along with the number is replaced by a fresh
    // one. Without "PaneInfoNum" in the body the panes are left alone.
    if (cJSON_GetObjectItemCaseSensitive(body, "PaneInfoNum") != nullptr) {
        setPanes(kept);
    }
}

std::vector<std::string> OvraWindows::windowsOf(uint32_t wall) const
{
    std::vector<std::string> out;
    // The map is ordered by wall and then by ID, so the texts come out in ID order.
    for (const auto &w : m_windows) {
        if (w.first.first == wall) {
            out.push_back(json::printed(w.second.get()));
        }
    }
    return out;
}

void OvraWindows::clearWall(uint32_t wall)
{
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        // Erasing makes the iterator invalid, so the loop goes on from the one that erase()
        // returns.
        it = it->first.first == wall ? m_windows.erase(it) : std::next(it);
    }
}

// Makes a window from the body and returns its ID. IDs run across all walls: a window on wall 1
// may get 1 and the next, on wall 2, gets 2. The body stays the caller's.
uint32_t OvraWindows::add(uint32_t wall, cJSON *body)
{
    json::Tree window(cJSON_CreateObject());
    const uint32_t id = m_nextID++;
    cJSON_AddNumberToObject(window.get(), "ID", id);
    merge(window.get(), body);
    // merge() builds panes only if the body names a number; this call gives a window without one
    // its single pane.
    setPanes(window.get());
    m_windows[{wall, id}] = std::move(window);
    return id;
}

Reply OvraWindows::handle(uint32_t wall, const std::string &code, const std::string &rest, const Request &request,
                          uint32_t &lastChange)
{
    if (rest == "Scenes/BatchWindows") {
        return batch(wall, request, lastChange);
    }
    // The compared prefix is 14 characters long, and what follows it becomes the tail: empty for
    // the list, "/5" for window 5.
    if (rest.compare(0, 14, "Scenes/Windows") == 0) {
        return windows(wall, code, rest.substr(14), request, lastChange);
    }
    // Settings of the wall: the last body answered back.
    const std::pair<uint32_t, std::string> key{wall, rest};
    // A setting that was not written yet reads as an empty object rather than as an error.
    if (request.method == "GET") {
        auto it = m_kept.find(key);
        return Reply::envelope(0, it == m_kept.end() ? "{}" : it->second);
    }
    // Deleting a setting that is not there still succeeds and advances the counter.
    if (request.method == "DELETE") {
        m_kept.erase(key);
        return Reply::envelope(0, changedData(lastChange));
    }
    // Any method other than GET and DELETE stores the body, whole and under its path, so two paths
    // of a wall do not affect each other.
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (!cJSON_IsObject(body.get())) {
        return Reply::envelope(kBadBody, "{}");
    }
    m_kept[key] = json::printed(body.get());
    return Reply::envelope(0, changedData(lastChange));
}

Reply OvraWindows::windows(uint32_t wall, const std::string &code, const std::string &tail, const Request &request,
                           uint32_t &lastChange)
{
    // Parsed before the method is known. A GET without a body gives a null tree, which does no
    // harm because the body is checked only where it is used.
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (tail.empty()) {
        if (request.method == "GET") {
            std::string items;
            size_t count = 0;
            for (const auto &w : m_windows) {
                if (w.first.first == wall) {
                    items += (items.empty() ? "" : ",") + json::printed(w.second.get());
                    ++count;
                }
            }
            return Reply::envelope(0, "{\"Num\":" + std::to_string(count) + ",\"SceneWindows\":[" + items + "]}");
        }
        if (!cJSON_IsObject(body.get())) {
            return Reply::envelope(kBadBody, "{}");
        }
        if (request.method == "POST") {
            const uint32_t id = add(wall, body.get());
            return Reply::envelope(0, changedData(lastChange, "\"ID\":" + std::to_string(id)), std::to_string(id));
        }
        // Each ID gets its own result, and the counter advances once for the whole list. For [4,4]
        // with window 4 present, the first result is 0 and the second kNoSuchWindow.
        if (request.method == "DELETE") {
            std::string results;
            for (long long id : json::numbers(body.get(), "IDs")) {
                const bool found = m_windows.erase({wall, static_cast<uint32_t>(id)}) != 0;
                results += (results.empty() ? "" : ",") + std::string("{\"ID\":") + std::to_string(id) +
                           ",\"ResultCode\":" + std::to_string(found ? 0 : kNoSuchWindow) + "}";
            }
            return Reply::envelope(0, changedData(lastChange, "\"Result\":[" + results + "]"));
        }
        return Reply::envelope(kBadBody, "{}");
    }
    // "/<id>" or "/<id>/<action>..."
    const std::vector<std::string> segments = json::segmentsAfter(tail, 1);
    uint32_t id = 0;
    // An ID that cannot be read is a bad request, while a readable one that is not kept on this
    // wall answers kNoSuchWindow below.
    if (segments.empty() || !json::unsignedSegment(segments[0], &id)) {
        return Reply::envelope(kBadBody, "{}");
    }
    auto it = m_windows.find({wall, id});
    if (it == m_windows.end()) {
        return Reply::envelope(kNoSuchWindow, "{}");
    }
    // Points into the tree the map owns, so it must not be used after the window is erased.
    cJSON *window = it->second.get();
    if (segments.size() == 1) {
        if (request.method == "GET") {
            return Reply::envelope(0, json::printed(window));
        }
        if (request.method == "DELETE") {
            m_windows.erase(it);
            return Reply::envelope(0, changedData(lastChange));
        }
        if (request.method != "PUT" || !cJSON_IsObject(body.get())) {
            return Reply::envelope(kBadBody, "{}");
        }
        merge(window, body.get());
        return Reply::envelope(0, changedData(lastChange));
    }
    // The tail "/5/Panes/2/DecodeInfo" splits into four segments: the window, "Panes", the pane
    // and "DecodeInfo".
    if (segments.size() == 4 && segments[1] == "Panes" && segments[3] == "DecodeInfo" && request.method == "GET") {
        uint32_t pane = 0;
        if (!json::unsignedSegment(segments[2], &pane) ||
            pane >= static_cast<uint32_t>(json::number(window, "PaneInfoNum"))) {
            return Reply::envelope(kNoSuchWindow, "{}");
        }
        return Reply::envelope(0, decodeInfo(wall, code, window, 0, pane));
    }
    if (segments.size() == 2 && request.method == "PUT" && cJSON_IsObject(body.get())) {
        // The zoom is not kept in the window: the mode is only answered back as "ZoomMode", though
        // the counter advances. "SplitScreenZoom" below neither keeps anything nor advances it.
        if (segments[1] == "ScreenZoom") {
            const long long mode = json::number(body.get(), "OperatedMode");
            return Reply::envelope(0, changedData(lastChange, "\"ZoomMode\":" + std::to_string(mode)));
        }
        if (segments[1] == "SplitScreenZoom") {
            return Reply::envelope(0, "{}");
        }
    }
    return Reply::envelope(kBadBody, "{}");
}

// Adds, changes or deletes several windows of one wall, the method choosing which. Items are
// handled in order and an unknown window does not stop the rest; the counter advances once per
// request, however many items there are.
Reply OvraWindows::batch(uint32_t wall, const Request &request, uint32_t &lastChange)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (!cJSON_IsObject(body.get())) {
        return Reply::envelope(kBadBody, "{}");
    }
    std::string results;
    size_t count = 0;
    // "ReqSeq" is the client's own number for an item and is answered back, so that results can be
    // matched to requests. extra, when not empty, must begin with a comma.
    auto addResult = [&](long long seq, int code, const std::string &extra) {
        results += (results.empty() ? "" : ",") + std::string("{\"ReqSeq\":") + std::to_string(seq) +
                   ",\"ResultCode\":" + std::to_string(code) + extra + "}";
        ++count;
    };
    if (request.method == "POST") {
        const cJSON *items = cJSON_GetObjectItemCaseSensitive(body.get(), "BatchAddWindows");
        // A missing or wrongly typed list counts as an empty one: the answer is a success with
        // "Num" 0.
        for (const cJSON *item = cJSON_IsArray(items) ? items->child : nullptr; item != nullptr; item = item->next) {
            json::Tree copy(cJSON_Duplicate(item, 1));
            // Taken out of a copy so that it is not stored in the window; the item itself keeps it
            // for the result below.
            cJSON_DeleteItemFromObjectCaseSensitive(copy.get(), "ReqSeq");
            const uint32_t id = add(wall, copy.get());
            addResult(json::number(item, "ReqSeq"), 0, ",\"ID\":" + std::to_string(id));
        }
    } else if (request.method == "PUT") {
        const cJSON *items = cJSON_GetObjectItemCaseSensitive(body.get(), "BatchWindows");
        for (const cJSON *item = cJSON_IsArray(items) ? items->child : nullptr; item != nullptr; item = item->next) {
            const cJSON *info = cJSON_GetObjectItemCaseSensitive(item, "SceneWindowInfo");
            // The window's ID lies inside "SceneWindowInfo", next to the members to change, while
            // "ReqSeq" lies outside it.
            auto it = m_windows.find({wall, static_cast<uint32_t>(json::number(info, "ID"))});
            if (it != m_windows.end() && cJSON_IsObject(info)) {
                merge(it->second.get(), info);
            }
            addResult(json::number(item, "ReqSeq"), it != m_windows.end() ? 0 : kNoSuchWindow, "");
        }
    } else if (request.method == "DELETE") {
        const cJSON *items = cJSON_GetObjectItemCaseSensitive(body.get(), "BatchDeleteWindows");
        for (const cJSON *item = cJSON_IsArray(items) ? items->child : nullptr; item != nullptr; item = item->next) {
            // Deletion gives no result per item, so an unknown window passes unnoticed and the
            // answer holds only the counter.
            m_windows.erase({wall, static_cast<uint32_t>(json::number(item, "WindowID"))});
        }
        return Reply::envelope(0, changedData(lastChange));
    } else {
        return Reply::envelope(kBadBody, "{}");
    }
    return Reply::envelope(0, changedData(lastChange, "\"Num\":" + std::to_string(count) + ",\"Result\":[" + results + "]"));
}

// The older way to set one part of a window that is kept for the display side. It takes no
// counter, so clients watching the last change do not see these settings.
Reply OvraWindows::manage(uint32_t wall, const std::string &rest, const Request &request)
{
    // "Scenes/Windows/<window>/<setting>"
    const std::vector<std::string> segments = json::segmentsAfter(rest, 0);
    uint32_t id = 0;
    json::Tree body(cJSON_Parse(request.body.c_str()));
    // Everything about the request's form is checked before the window is looked up, so a
    // malformed request on an unknown window answers kBadBody.
    if (segments.size() != 4 || segments[0] != "Scenes" || segments[1] != "Windows" ||
        !json::unsignedSegment(segments[2], &id) || request.method != "PUT" || !cJSON_IsObject(body.get())) {
        return Reply::envelope(kBadBody, "{}");
    }
    auto it = m_windows.find({wall, id});
    if (it == m_windows.end()) {
        return Reply::envelope(kNoSuchWindow, "{}");
    }
    cJSON *window = it->second.get();
    const std::string &setting = segments[3];
    // Pairs the last path segment with the one number it sets, under the same name in body and
    // window. "Lock" with {"Status":1} sets the window's "Status" to 1, and other members of the
    // body are ignored.
    const char *const kKeys[][2] = {
        {"SplitScreen", "SplitScreenMod"}, {"Lock", "Status"}, {"Layer", "Layer"}, {"Transparency", "Transparency"}};
    for (const auto &k : kKeys) {
        if (setting == k[0]) {
            const cJSON *value = cJSON_GetObjectItemCaseSensitive(body.get(), k[1]);
            if (!cJSON_IsNumber(value)) {
                return Reply::envelope(kBadBody, "{}");
            }
            setNumber(window, k[1], value->valuedouble);
            return Reply::envelope(0, "{}");
        }
    }
    const cJSON *topLeft = cJSON_GetObjectItemCaseSensitive(body.get(), "TopLeft");
    const cJSON *bottomRight = cJSON_GetObjectItemCaseSensitive(body.get(), "BottomRight");
    // Settings outside the table end up here, and only "Layout" is accepted, with both corners.
    // Checking them first means that a refused request leaves the old area in place.
    if (setting != "Layout" || !cJSON_IsObject(topLeft) || !cJSON_IsObject(bottomRight)) {
        return Reply::envelope(kBadBody, "{}");
    }
    cJSON_DeleteItemFromObjectCaseSensitive(window, "Area");
    cJSON *area = cJSON_AddObjectToObject(window, "Area");
    cJSON_AddItemToObject(area, "TopLeft", cJSON_Duplicate(topLeft, 1));
    // The corner is called "BottomRight" in this request but "BotRight" in the kept window, so it
    // is renamed on the way.
    cJSON_AddItemToObject(area, "BotRight", cJSON_Duplicate(bottomRight, 1));
    return Reply::envelope(0, "{}");
}

// Builds the state of one pane from fixed sample values and the given numbers, so the same pane
// reads the same each time. Pane 2 of window 4 on wall 1 gets the camera code "cam-1-4-2", the
// channel code 102 and the destination port 20002.
std::string OvraWindows::decodeInfo(uint32_t wall, const std::string &code, const cJSON *window, uint32_t index,
                                    uint32_t pane)
{
    const long long id = json::number(window, "ID");
    json::Tree info(cJSON_CreateObject());
    cJSON *p = info.get();
    cJSON_AddNumberToObject(p, "TVWallID", wall);
    cJSON_AddStringToObject(p, "TVWallCode", code.c_str());
    cJSON_AddNumberToObject(p, "WindowID", static_cast<double>(id));
    cJSON_AddNumberToObject(p, "WindowIndex", index);
    cJSON_AddNumberToObject(p, "SplitIndex", pane);
    cJSON_AddNumberToObject(p, "ChannelCode", 100 + pane);
    cJSON_AddNumberToObject(p, "StreamStatus", 1);
    const std::string camera = "cam-" + std::to_string(wall) + "-" + std::to_string(id) + "-" + std::to_string(pane);
    cJSON_AddStringToObject(p, "CameraCode", camera.c_str());
    cJSON_AddStringToObject(p, "CameraIP", "192.0.2.10");
    cJSON_AddStringToObject(p, "SourceAddress", "192.0.2.10");
    cJSON_AddNumberToObject(p, "SourcePort", 554);
    cJSON_AddStringToObject(p, "DestAddress", "192.0.2.20");
    cJSON_AddNumberToObject(p, "DestPort", 20000 + pane);
    cJSON_AddStringToObject(p, "Transport", "RTP/TCP");
    cJSON *resolution = cJSON_AddObjectToObject(p, "Resolution");
    cJSON_AddNumberToObject(resolution, "Width", 1920);
    cJSON_AddNumberToObject(resolution, "Height", 1080);
    cJSON_AddNumberToObject(p, "FrameRate", 25);
    cJSON_AddStringToObject(p, "VideoEncodeType", "H.265");
    cJSON_AddStringToObject(p, "AudioEncodeType", "G.711");
    cJSON_AddStringToObject(p, "FormatType", "PS");
    // Some firmware sends the rate as a text: odd panes do so here.
    if (pane % 2 == 1) {
        cJSON_AddStringToObject(p, "PacketDropRate", "0.25");
    } else {
        cJSON_AddNumberToObject(p, "PacketDropRate", 0.25);
    }
    cJSON_AddNumberToObject(p, "PacketDropCnt", 3);
    cJSON_AddNumberToObject(p, "TotalPacketNum", 1200);
    return json::printed(p);
}

Reply OvraWindows::decodeInfos(const std::map<uint32_t, std::string> &codes) const
{
    std::string items;
    size_t count = 0;
    uint32_t index = 0;
    uint32_t lastWall = 0;
    for (const auto &w : m_windows) {
        // Counts a window's place within its wall, relying on the map keeping a wall's windows
        // together. Windows 1 and 2 on wall 1 and window 3 on wall 2 get 0, 1 and 0. The start
        // value 0 for lastWall works because wall IDs begin at 1.
        index = w.first.first == lastWall ? index + 1 : 0;
        lastWall = w.first.first;
        auto code = codes.find(w.first.first);
        const long long panes = json::number(w.second.get(), "PaneInfoNum");
        for (long long pane = 0; pane < panes; ++pane) {
            // A wall that is missing from codes is reported with an empty code.
            items += (items.empty() ? "" : ",") +
                     decodeInfo(w.first.first, code == codes.end() ? "" : code->second, w.second.get(), index,
                                static_cast<uint32_t>(pane));
            // Counts panes, not windows: two windows with 4 and 1 panes give a "Num" of 5.
            ++count;
        }
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(count) + ",\"DecodeInfoList\":[" + items + "]}");
}

}  // namespace devsim
