// The sequence side of devsim's wall controller: sequence resources with
// their inputs, resources bound to the windows of a wall's scene, the
// sequences windows run with their status and interval, pane bind services
// and the older sequence configuration of a scene.
#include <cjson/cJSON.h>

#include <cstdlib>

#include "devsim_json.h"
#include "ovra_wall_seq.h"

namespace devsim {

namespace {

// An array rather than a pointer, because sequence() takes its length with sizeof.
const char kResources[] = "/OVRA/V1.0/System/Displayer/SequenceRes";

// A null body or a missing key counts as no number, so callers can pass the result of a failed
// parse straight in. A number sent as a string, such as "3", fails too.
bool hasNumbers(const cJSON *body, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (!cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(body, key))) {
            return false;
        }
    }
    return true;
}

// Deletes from a deep copy, so the caller's tree stays whole. Keys the object lacks are passed
// over.
std::string withoutKeys(const cJSON *object, std::initializer_list<const char *> keys)
{
    json::Tree copy(cJSON_Duplicate(object, 1));
    for (const char *key : keys) {
        cJSON_DeleteItemFromObjectCaseSensitive(copy.get(), key);
    }
    return json::printed(copy.get());
}

// <wall> Scenes ... of a wall path, or nothing.
std::vector<std::string> sceneSegments(const std::string &path)
{
    const size_t at = path.find("/TVWalls/");
    if (at == std::string::npos) {
        return {};
    }
    std::vector<std::string> parts = json::segmentsAfter(path, at + 9);
    // A result that is not empty has at least three segments, which lets callers read parts[2]
    // without a check of their own.
    return parts.size() >= 3 && parts[1] == "Scenes" ? parts : std::vector<std::string>();
}

}  // namespace

// Decides which half of the controller answers, so it must say no to the binding paths handle()
// serves itself. "Scenes/Windows/7/Panes/1/BindInfo" is a sequence path by its last segment, while
// "Scenes/Windows/7/SequenceBind" is not.
bool OvraWallSeq::isSequencePath(const std::string &path)
{
    if (path.rfind(kResources, 0) == 0) {
        return true;
    }
    const std::vector<std::string> parts = sceneSegments(path);
    if (parts.empty()) {
        return false;
    }
    // Whatever lies directly under Scenes, other than Windows, belongs to the sequence side, such
    // as "Scenes/Sequence/4".
    if (parts[2] != "Windows") {
        return true;
    }
    const std::string &last = parts.back();
    return last == "SequenceCtrl" || last == "ModifySequenceInterval" || last == "Sequence" || last == "BindInfo";
}

Reply OvraWallSeq::sequence(const Request &request)
{
    if (request.path.rfind(kResources, 0) == 0) {
        // The sizeof counts the closing zero byte, hence the minus one. The bare resource path
        // gives an empty rest, and the path followed by "/5" skips the slash and gives {5}.
        const size_t prefix = sizeof(kResources) - 1;
        return resources(request, request.path.size() > prefix ? json::segmentsAfter(request.path, prefix + 1)
                                                               : std::vector<std::string>());
    }
    const std::vector<std::string> parts = sceneSegments(request.path);
    // Relies on isSequencePath() having accepted the path: otherwise the list could be empty and
    // parts[0] out of range.
    const uint32_t wall = json::segmentId(parts[0]);
    if (parts[2] == "Windows") {
        // The rest starts after "Windows" and cannot be empty here, since a path that ends in
        // "Windows" is no sequence path.
        return windowSequence(request, wall, std::vector<std::string>(parts.begin() + 3, parts.end()));
    }
    // Starts one segment earlier than the window case, so that rest[0] still names the kind of
    // request, such as "SequenceCtrl".
    return sceneSequence(request, wall, std::vector<std::string>(parts.begin() + 2, parts.end()));
}

// Changes the body in place and stops at the first refusal, so the caller must drop the body when
// the result is not 0. A missing or empty list takes nothing and succeeds.
int OvraWallSeq::takeInputs(cJSON *body)
{
    cJSON *inputs = cJSON_GetObjectItemCaseSensitive(body, "VideoInList");
    cJSON *input = nullptr;
    cJSON_ArrayForEach(input, inputs)
    {
        // Each input names the key its own PIN is sealed with.
        const int refused = takeCredentials(input, cJSON_GetObjectItemCaseSensitive(input, "RSAPublicKey"));
        if (refused != 0) {
            return refused;
        }
        // Removed only after takeCredentials() has read them. The stored resource is therefore
        // free of credentials and can be returned as it is.
        cJSON_DeleteItemFromObjectCaseSensitive(input, "LoginName");
        cJSON_DeleteItemFromObjectCaseSensitive(input, "PIN");
    }
    return 0;
}

// ---- sequence resources

Reply OvraWallSeq::resources(const Request &request, const std::vector<std::string> &rest)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    const bool write = request.method == "POST" || request.method == "PUT";
    // Checked before the ID is looked up, so a PUT with a bad body gets kBadBody even if the
    // resource does not exist.
    if (write && (!cJSON_IsObject(body.get()) ||
                  !cJSON_IsArray(cJSON_GetObjectItemCaseSensitive(body.get(), "VideoInList")) ||
                  !hasNumbers(body.get(), {"Enabled", "IntervalTime", "ManageType"}))) {
        return Reply::envelope(kBadBody);
    }
    if (rest.empty()) {
        if (request.method == "GET") {
            std::string items;
            for (const auto &res : m_resources) {
                json::Tree kept(cJSON_Parse(res.second.c_str()));
                // The list carries a shortened form; the interval, the manage type and the inputs
                // are read from the single resource.
                items += (items.empty() ? "" : ",") +
                         withoutKeys(kept.get(), {"IntervalTime", "ManageType", "VideoInList"});
            }
            return Reply::envelope(0, "{\"Num\":" + std::to_string(m_resources.size()) + ",\"SequenceResList\":[" +
                                          items + "]}");
        }
        if (request.method != "POST") {
            return Reply::envelope(kBadBody);
        }
        const int refused = takeInputs(body.get());
        if (refused != 0) {
            return Reply::envelope(refused);
        }
        // Drawn only once the inputs are accepted, so a refused body uses up no number. The
        // counter only rises, so deleting a resource does not free its ID. The third resource made
        // gets ID 3 and OrderNO 3.
        const uint32_t id = m_nextResourceID++;
        json::setNumber(body.get(), "ID", id);
        json::setNumber(body.get(), "OrderNO", id);
        m_resources[id] = json::printed(body.get());
        return changed("\"ID\":" + std::to_string(id) + ",\"OrderNO\":" + std::to_string(id));
    }
    const uint32_t id = json::segmentId(rest[0]);
    auto it = m_resources.find(id);
    // Covers further segments after the ID as well as an unknown ID, and comes before any use of
    // the iterator.
    if (rest.size() != 1 || it == m_resources.end()) {
        return Reply::envelope(kNoSuchResource);
    }
    if (request.method == "GET") {
        return Reply::envelope(0, it->second);
    }
    if (request.method == "DELETE") {
        m_resources.erase(it);
        return changed();
    }
    if (request.method != "PUT") {
        return Reply::envelope(kBadBody);
    }
    const int refused = takeInputs(body.get());
    if (refused != 0) {
        return Reply::envelope(refused);
    }
    // A PUT replaces the whole resource, so the order number is carried over from the stored text
    // before that is overwritten.
    json::Tree kept(cJSON_Parse(it->second.c_str()));
    json::setNumber(body.get(), "ID", id);
    json::setNumber(body.get(), "OrderNO", static_cast<double>(json::number(kept.get(), "OrderNO")));
    it->second = json::printed(body.get());
    return changed();
}

// ---- resources bound to the scene's windows; the older configuration

Reply OvraWallSeq::sceneSequence(const Request &request, uint32_t wall, const std::vector<std::string> &rest)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    const std::string &what = rest[0];
    // The older configuration has no ID in its path. Its four numbers are checked but nothing is
    // stored, and the counter stays as it is.
    if (what == "Sequence" && rest.size() == 1 && request.method == "PUT") {
        return hasNumbers(body.get(), {"SequenceID", "ResourceID", "ResourceType", "OptionType"})
                   ? Reply::envelope(0)
                   : Reply::envelope(kBadBody);
    }
    // Worked out once for both POST and PUT. For other methods the value goes unused, so a missing
    // body does no harm.
    const bool bindingBody = hasNumbers(body.get(), {"SequenceResID", "Interval", "Status", "WinNum"}) &&
                             cJSON_IsArray(cJSON_GetObjectItemCaseSensitive(body.get(), "WindowList"));
    if (what == "Sequence" && rest.size() == 1 && request.method == "POST") {
        if (!bindingBody) {
            return Reply::envelope(kBadBody);
        }
        // A binding can only be made for a resource that exists at that moment.
        if (m_resources.count(static_cast<uint32_t>(json::number(body.get(), "SequenceResID"))) == 0) {
            return Reply::envelope(kNoSuchResource);
        }
        const uint32_t id = m_nextSceneSeqID++;
        json::setNumber(body.get(), "ID", id);
        m_sceneSeq[std::make_pair(wall, id)] = json::printed(body.get());
        return changed("\"ID\":" + std::to_string(id));
    }
    if (rest.size() != 2) {
        return Reply::envelope(kBadBody);
    }
    // The wall is part of the key, so a binding made on wall 1 is not found through wall 2,
    // although the IDs are counted across all walls.
    auto it = m_sceneSeq.find(std::make_pair(wall, json::segmentId(rest[1])));
    if (it == m_sceneSeq.end()) {
        return Reply::envelope(kNoSuchBinding);
    }
    json::Tree kept(cJSON_Parse(it->second.c_str()));
    if (what == "Sequence" && request.method == "DELETE") {
        m_sceneSeq.erase(it);
        return changed();
    }
    // A PUT whose body is no binding matches none of the later cases either and ends in the
    // kBadBody at the bottom.
    if (what == "Sequence" && request.method == "PUT" && bindingBody) {
        json::setNumber(body.get(), "ID", json::segmentId(rest[1]));
        it->second = json::printed(body.get());
        return changed();
    }
    if (what == "SequenceCtrl" && hasNumbers(body.get(), {"Operation"})) {
        // The operation's number becomes the status unchanged: after Operation 1 the stored Status
        // is 1. The rest of the binding is kept.
        json::setNumber(kept.get(), "Status", static_cast<double>(json::number(body.get(), "Operation")));
        it->second = json::printed(kept.get());
        return Reply::envelope(0);
    }
    // Tested before the write below, so a GET that happens to carry a body changes nothing. The
    // stored "Interval" is returned under the name "SequenceInterval".
    if (what == "SequenceIntervalCtrl" && request.method == "GET") {
        return Reply::envelope(0, "{\"SequenceInterval\":" + std::to_string(json::number(kept.get(), "Interval")) +
                                      "}");
    }
    if (what == "SequenceIntervalCtrl" && hasNumbers(body.get(), {"SequenceInterval"})) {
        json::setNumber(kept.get(), "Interval", static_cast<double>(json::number(body.get(), "SequenceInterval")));
        it->second = json::printed(kept.get());
        return Reply::envelope(0);
    }
    return Reply::envelope(kBadBody);
}

// ---- sequences windows run by themselves; what a pane is bound to

Reply OvraWallSeq::windowSequence(const Request &request, uint32_t wall, const std::vector<std::string> &rest)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    const std::string &what = rest.back();
    if (what == "Sequence" && rest.size() == 1) {
        std::string items;
        size_t count = 0;
        // Lists the windows that have had a control request. One that was given only an interval
        // appears with status 0.
        for (const auto &seq : m_windowSeq) {
            if (seq.first.first == wall) {
                items += (items.empty() ? "" : ",") + std::string("{\"WindowID\":") +
                         std::to_string(seq.first.second) + ",\"Status\":" + std::to_string(seq.second.status) + "}";
                ++count;
            }
        }
        return Reply::envelope(0, "{\"Num\":" + std::to_string(count) + ",\"SequenceList\":[" + items + "]}");
    }
    if (what == "BindInfo") {
        const cJSON *bind = cJSON_GetObjectItemCaseSensitive(body.get(), "PaneBindInfo");
        // Only the form is checked and nothing is stored. A missing PaneBindInfo is null and fails
        // like one without its numbers.
        return hasNumbers(body.get(), {"Operation"}) && hasNumbers(bind, {"VideoInChannelID", "StreamID"})
                   ? Reply::envelope(0)
                   : Reply::envelope(kBadBody);
    }
    // Of the routed paths only SequenceCtrl and ModifySequenceInterval get this far, so whatever
    // is not the first is the second.
    const char *valueKey = what == "SequenceCtrl" ? "Operation" : "SequenceInterval";
    if (!hasNumbers(body.get(), {"WindowID", valueKey})) {
        return Reply::envelope(kBadBody);
    }
    // The first control request for a window makes its entry with zeros, which is why the body is
    // checked beforehand. Each request sets one field and leaves the other: Operation 1 followed
    // by SequenceInterval 20 gives status 1 and interval 20.
    WindowSequence &seq =
        m_windowSeq[std::make_pair(wall, static_cast<uint32_t>(json::number(body.get(), "WindowID")))];
    (what == "SequenceCtrl" ? seq.status : seq.interval) = static_cast<uint32_t>(json::number(body.get(), valueKey));
    return Reply::envelope(0);
}

}  // namespace devsim
