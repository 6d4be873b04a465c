/*
 * Keeps the scenes, current scene and week plan of each wall and answers two families of requests
 * on them: display() and manage(). Both work on the same scene map and add through add(), so a
 * scene made by one is seen by the other. The windows now on a wall belong to OvraWindows; a scene
 * holds its own copy, taken when manage() saves it. Successful changes in display() step the
 * caller's last-change counter, while manage() has no access to it.
 */
#include "ovra_wall_scenes.h"

#include <cjson/cJSON.h>

#include <cstdlib>

#include "devsim_json.h"

namespace devsim {

namespace {

// Steps the caller's counter and reports the new value, so it must run once per successful change
// and not on a refusal. The extra members come without braces or a closing comma: with the counter
// at 7 and "ID":3 the result is {"ID":3,"LastChange":8}.
std::string changed(uint32_t &lastChange, const std::string &extraJson = "")
{
    ++lastChange;
    return "{" + extraJson + (extraJson.empty() ? "" : ",") + "\"LastChange\":" + std::to_string(lastChange) + "}";
}

// compare() clips to the text's length, so a text shorter than the prefix simply does not match.
bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Lets cJSON add the quotes and escape the text, since names sent by clients are pasted into
// hand-built JSON.
std::string quoted(const std::string &text)
{
    json::Tree s(cJSON_CreateString(text.c_str()));
    return json::printed(s.get());
}

// A kept window as the overview lists it: its area under "AreaInfo".
std::string overviewWindow(const std::string &windowJson)
{
    json::Tree window(cJSON_Parse(windowJson.c_str()));
    // Detaching passes ownership of the item to this function, and adding it below passes it back
    // under the new key without a copy. A window without an area is printed as it is.
    cJSON *area = cJSON_DetachItemFromObject(window.get(), "Area");
    if (area != nullptr) {
        cJSON_AddItemToObject(window.get(), "AreaInfo", area);
    }
    return json::printed(window.get());
}

}  // namespace

// Takes the part of the path that begins at "Scenes". "Scenes/3/Name" belongs here, but whatever
// starts with "Scenes/Windows" or "Scenes/BatchWindows" does not, and display() would read those
// words as a scene ID.
bool OvraWallScenes::owns(const std::string &rest)
{
    if (rest == "Scenes") {
        return true;
    }
    if (startsWith(rest, "Scenes/")) {
        return !startsWith(rest, "Scenes/Windows") && !startsWith(rest, "Scenes/BatchWindows");
    }
    return rest == "CurrentScene" || rest == "CurrentScene/DetailInfos" || rest == "WeekPlan";
}

bool OvraWallScenes::ownsManage(const std::string &rest)
{
    return rest == "Scenes" || (startsWith(rest, "Scenes/") && !startsWith(rest, "Scenes/Windows"));
}

// The ID counter runs on, so scenes added afterwards do not reuse earlier IDs.
void OvraWallScenes::clear()
{
    m_scenes.clear();
    m_current.clear();
    m_plans.clear();
}

Reply OvraWallScenes::display(uint32_t wall, const std::string &code, const std::string &rest, const Request &request,
                              uint32_t &lastChange, OvraWindows &windows)
{
    // The added slash and the offset of 1 make the first segment "Scenes" itself, so a scene ID is
    // found in parts[1].
    const std::vector<std::string> parts = json::segmentsAfter("/" + rest, 1);
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (rest == "WeekPlan") {
        if (request.method == "GET") {
            auto it = m_plans.find(wall);
            // A wall without a plan answers an empty, disabled one instead of an error; otherwise
            // the last body put is returned.
            return Reply::envelope(0, it == m_plans.end() ? "{\"ID\":0,\"Enable\":0,\"Plans\":[]}" : it->second);
        }
        if (request.method != "PUT" || !cJSON_IsObject(body.get())) {
            return Reply::envelope(kBadBody, "{}");
        }
        m_plans[wall] = json::printed(body.get());
        return Reply::envelope(0, changed(lastChange));
    }
    if (rest == "CurrentScene/DetailInfos") {
        return overview(wall, windows);
    }
    if (rest == "CurrentScene") {
        if (request.method == "GET") {
            // Without a current scene the lookup yields 0, the value add() reserves for failure,
            // so detail() is asked for a scene that was never handed out.
            return detail(wall, code, m_current[wall], windows);
        }
        // Other methods empty the wall and forget which scene is current; the scene itself and its
        // saved windows remain.
        windows.clearWall(wall);
        m_current.erase(wall);
        return Reply::envelope(0, changed(lastChange));
    }
    if (rest == "Scenes") {
        if (request.method == "GET") {
            return sceneList(wall);
        }
        const uint32_t id = add(wall, request);
        if (id == 0) {
            return Reply::envelope(kBadBody, "{}");
        }
        const std::string order = std::to_string(m_scenes[wall][id].orderNo);
        return Reply::envelope(0, changed(lastChange, "\"ID\":" + std::to_string(id) + ",\"OrderNo\":" + order));
    }
    // This and "ChangeToCurrent" have to be tested before the ID lookup below, which would take
    // the word for a scene ID. With no current scene the answer is 0.
    if (parts.size() == 2 && parts[1] == "GetCurrentLink") {
        return Reply::envelope(0, "{\"SceneseID\":" + std::to_string(m_current[wall]) + "}");
    }
    if (parts.size() == 2 && parts[1] == "ChangeToCurrent") {
        const uint32_t id = static_cast<uint32_t>(json::number(body.get(), "SceneseID"));
        if (m_scenes[wall].count(id) == 0) {
            return Reply::envelope(kNoSuchScene, "{}");
        }
        // Just the mark moves; the windows on the wall are not touched here. From now on detail()
        // shows the live windows for this scene.
        m_current[wall] = id;
        return Reply::envelope(0, changed(lastChange));
    }
    // What is left must be "Scenes/<id>" or "Scenes/<id>/Name".
    if (parts.size() < 2 || parts.size() > 3 || (parts.size() == 3 && parts[2] != "Name")) {
        return Reply::envelope(kBadBody, "{}");
    }
    auto it = m_scenes[wall].find(json::segmentId(parts[1]));
    if (it == m_scenes[wall].end()) {
        return Reply::envelope(kNoSuchScene, "{}");
    }
    if (request.method == "GET") {
        return detail(wall, code, it->first, windows);
    }
    if (request.method == "DELETE") {
        // Must come before the erase, which invalidates the iterator; it keeps the wall from
        // naming a deleted scene as current.
        if (m_current[wall] == it->first) {
            m_current.erase(wall);
        }
        m_scenes[wall].erase(it);
        return Reply::envelope(0, changed(lastChange));
    }
    if (request.method != "PUT" || !cJSON_IsObject(body.get())) {
        return Reply::envelope(kBadBody, "{}");
    }
    // Reached with and without the "Name" segment, so both forms of PUT rename the scene and
    // change nothing else.
    it->second.name = json::text(body.get(), "Name");
    return Reply::envelope(0, changed(lastChange));
}

Reply OvraWallScenes::sceneList(uint32_t wall) const
{
    std::vector<std::string> items;
    auto scenes = m_scenes.find(wall);
    auto current = m_current.find(wall);
    if (scenes != m_scenes.end()) {
        for (const auto &s : scenes->second) {
            const bool isCurrent = current != m_current.end() && current->second == s.first;
            items.push_back("{\"ID\":" + std::to_string(s.first) + ",\"Name\":" + quoted(s.second.name) +
                            ",\"OrderNo\":" + std::to_string(s.second.orderNo) +
                            ",\"IsCurrent\":" + (isCurrent ? "1" : "0") + "}");
        }
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(items.size()) + ",\"SceneInfos\":[" + json::joined(items) + "]}");
}

// Returns 0 when the method is not POST or the body is no object, and both callers turn that into
// kBadBody.
uint32_t OvraWallScenes::add(uint32_t wall, const Request &request)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (request.method != "POST" || !cJSON_IsObject(body.get())) {
        return 0;
    }
    const uint32_t id = m_nextID++;
    Scene &scene = m_scenes[wall][id];
    scene.name = json::text(body.get(), "Name");
    scene.status = static_cast<uint32_t>(json::number(body.get(), "Status"));
    // The scene is already in the map at this point and counts itself, so the first scene of a
    // wall gets 1 and the second 2.
    scene.orderNo = static_cast<uint32_t>(m_scenes[wall].size());
    return id;
}

Reply OvraWallScenes::detail(uint32_t wall, const std::string &code, uint32_t id, const OvraWindows &windows) const
{
    auto scenes = m_scenes.find(wall);
    if (scenes == m_scenes.end() || scenes->second.count(id) == 0) {
        return Reply::envelope(kNoSuchScene, "{}");
    }
    const Scene &scene = scenes->second.at(id);
    auto current = m_current.find(wall);
    // The current scene shows what is on the wall now, including changes not yet saved; any other
    // scene shows the windows from its last save, or none if it was never saved.
    const std::vector<std::string> shown =
        current != m_current.end() && current->second == id ? windows.windowsOf(wall) : scene.windows;
    return Reply::envelope(0, "{\"Name\":" + quoted(scene.name) + ",\"TVWallID\":" + std::to_string(wall) +
                                  ",\"TVWallCode\":" + quoted(code) + ",\"VirtualLEDNum\":0,\"WindowNum\":" +
                                  std::to_string(shown.size()) + ",\"SceneWindows\":[" + json::joined(shown) +
                                  "],\"LiveBindlNum\":0,\"SequenceBindlNum\":0,\"WindowsSequenceBindNum\":0}");
}

Reply OvraWallScenes::overview(uint32_t wall, const OvraWindows &windows) const
{
    std::vector<std::string> items;
    // Reads the live windows, so the overview does not depend on a scene being current.
    for (const std::string &w : windows.windowsOf(wall)) {
        items.push_back(overviewWindow(w));
    }
    return Reply::envelope(0, "{\"VirtualLEDNum\":0,\"WindowNum\":" + std::to_string(items.size()) +
                                  ",\"SceneWindowInfoList\":[" + json::joined(items) +
                                  "],\"GroupWindowNum\":0,\"VideoInChannelNum\":0}");
}

Reply OvraWallScenes::manage(uint32_t wall, const std::string &rest, const Request &request, const OvraWindows &windows)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (rest == "Scenes") {
        if (request.method == "GET") {
            return manageList(wall);
        }
        if (request.method == "DELETE") {
            return manageDelete(wall, request);
        }
        // Any method besides GET and DELETE ends up here, and add() refuses those other than POST.
        const uint32_t id = add(wall, request);
        return id == 0 ? Reply::envelope(kBadBody, "{}") : Reply::envelope(0, "{}", std::to_string(id));
    }
    const std::vector<std::string> parts = json::segmentsAfter("/" + rest, 1);
    auto it = parts.size() >= 2 ? m_scenes[wall].find(json::segmentId(parts[1])) : m_scenes[wall].end();
    // An unknown scene outranks a wrong method: GET on a missing scene answers kNoSuchScene, GET
    // on an existing one kBadBody.
    if (request.method != "PUT" || it == m_scenes[wall].end()) {
        return Reply::envelope(it == m_scenes[wall].end() ? kNoSuchScene : kBadBody, "{}");
    }
    if (parts.size() == 2) {
        // Save: the wall's windows as they stand become the scene's own.
        it->second.windows = windows.windowsOf(wall);
        return Reply::envelope(0, "{}");
    }
    if (parts.size() == 3 && parts[2] == "Name" && cJSON_IsObject(body.get())) {
        it->second.name = json::text(body.get(), "Name");
        return Reply::envelope(0, "{}");
    }
    if (parts.size() == 3 && parts[2] == "Status") {
        // A toggle that does not read the body: 0 becomes 1 and any other value becomes 0, so
        // sending the request twice brings 0 or 1 back.
        it->second.status = it->second.status == 0 ? 1 : 0;
        return Reply::envelope(0, "{}");
    }
    return Reply::envelope(kBadBody, "{}");
}

// Lists the same scenes as sceneList(), but under "Nums" and "SceneID" and with the status in
// place of the order number and current mark.
Reply OvraWallScenes::manageList(uint32_t wall) const
{
    std::vector<std::string> items;
    auto scenes = m_scenes.find(wall);
    if (scenes != m_scenes.end()) {
        for (const auto &s : scenes->second) {
            items.push_back("{\"SceneID\":" + std::to_string(s.first) + ",\"Name\":" + quoted(s.second.name) +
                            ",\"Status\":" + std::to_string(s.second.status) + "}");
        }
    }
    return Reply::envelope(0, "{\"Nums\":" + std::to_string(items.size()) + ",\"SceneInfos\":[" + json::joined(items) + "]}");
}

Reply OvraWallScenes::manageDelete(uint32_t wall, const Request &request)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (!cJSON_IsObject(body.get())) {
        return Reply::envelope(kBadBody, "{}");
    }
    std::vector<std::string> results;
    for (long long id : json::numbers(body.get(), "IDs")) {
        // Each ID gets its own result while the envelope says 0; an ID listed twice is found the
        // first time and reported as kNoSuchScene the second.
        const bool found = m_scenes[wall].erase(static_cast<uint32_t>(id)) != 0;
        results.push_back("{\"ID\":" + std::to_string(id) +
                          ",\"ResultCode\":" + std::to_string(found ? 0 : kNoSuchScene) + "}");
    }
    return Reply::envelope(0, "{\"Result\":[" + json::joined(results) + "]}");
}

}  // namespace devsim
