/*
 * Answers requests for the sources bound to the panes and windows of a wall, keeping each binding
 * as JSON text in a map whose key starts with the wall. The entry point hands sequence paths to
 * their own handler and picks the rest by the segments that follow the wall. A write checks the
 * body, has the PIN decrypted in place, stores the source and then advances the counter shared
 * through m_walls. Binding reads pass each stored source through readBack(), which drops or
 * scrambles the credentials, while the stream list is worked out from the live bindings alone.
 */
#include "ovra_wall_seq.h"

#include <cjson/cJSON.h>

#include <cstdlib>

#include "devsim_json.h"

namespace devsim {

namespace {

const char kWindows[] = "/OVRA/V1.0/System/Displayer/TVWalls/*/Scenes/Windows/";

// The path's segments after "/TVWalls/", numbers where they are IDs.
std::vector<std::string> wallSegments(const std::string &path)
{
    // The 9 is the length of "/TVWalls/", so the first segment returned is the wall. A path
    // without that part gives an empty list, which handle() refuses by its size.
    const size_t at = path.find("/TVWalls/");
    return at == std::string::npos ? std::vector<std::string>() : json::segmentsAfter(path, at + 9);
}

}  // namespace

// Only a reference to the walls is kept, so they must outlive this object.
OvraWallSeq::OvraWallSeq(Crypto crypto, OvraWalls &walls) : m_crypto(std::move(crypto)), m_walls(walls) {}

const std::vector<std::pair<std::string, std::string>> &OvraWallSeq::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"*", std::string(kWindows) + "*/Panes/*/LiveBind"},
        {"GET", std::string(kWindows) + "LiveBind"},
        {"*", std::string(kWindows) + "*/SequenceBind"},
        {"GET", std::string(kWindows) + "SequenceBind"},
        {"GET", std::string(kWindows) + "Panes/StreamInfos"},
        {"*", "/OVRA/V1.0/System/Displayer/SequenceRes"},
        {"*", "/OVRA/V1.0/System/Displayer/SequenceRes/*"},
        {"*", "/OVRA/V1.0/System/Displayer/TVWalls/*/Scenes/Sequence"},
        {"*", "/OVRA/V1.0/System/Displayer/TVWalls/*/Scenes/Sequence/*"},
        {"PUT", "/OVRA/V1.0/System/Displayer/TVWalls/*/Scenes/SequenceCtrl/*"},
        {"*", "/OVRA/V1.0/System/Displayer/TVWalls/*/Scenes/SequenceIntervalCtrl/*"},
        {"PUT", std::string(kWindows) + "SequenceCtrl"},
        {"PUT", std::string(kWindows) + "ModifySequenceInterval"},
        {"GET", std::string(kWindows) + "Sequence"},
        {"PUT", std::string(kWindows) + "*/Panes/*/BindInfo"},
    };
    return kRoutes;
}

Reply OvraWallSeq::handle(const Request &request)
{
    // Sequence paths have to leave first: a SequenceRes path has no wall, so the size check below
    // would refuse it.
    if (isSequencePath(request.path)) {
        return sequence(request);
    }
    // <wall> Scenes Windows ...
    const std::vector<std::string> parts = wallSegments(request.path);
    // Four segments are the least a binding path has, and the check keeps parts[0] and begin() + 3
    // within range.
    if (parts.size() < 4) {
        return Reply::envelope(kBadBody);
    }
    const uint32_t wall = json::segmentId(parts[0]);
    // The path ".../TVWalls/2/Scenes/Windows/7/Panes/1/LiveBind" leaves wall 2 and rest {7, Panes,
    // 1, LiveBind}, which selects liveBind() for window 7 and pane 1.
    const std::vector<std::string> rest(parts.begin() + 3, parts.end());
    if (rest.size() == 1 && rest[0] == "LiveBind") {
        return liveBindList(wall);
    }
    if (rest.size() == 1 && rest[0] == "SequenceBind") {
        return seqBindList(wall);
    }
    if (rest.size() == 2 && rest[0] == "Panes" && rest[1] == "StreamInfos") {
        return streams(wall);
    }
    if (rest.size() == 2 && rest[1] == "SequenceBind") {
        return seqBind(request, wall, json::segmentId(rest[0]));
    }
    if (rest.size() == 4 && rest[1] == "Panes" && rest[3] == "LiveBind") {
        return liveBind(request, wall, json::segmentId(rest[0]), json::segmentId(rest[2]));
    }
    return Reply::envelope(kBadBody);
}

// Advances the counter on each call, so a handler calls it once, after its change is stored. With
// the counter at 8 afterwards and "ID":3 as extraJson, the data is {"LastChange":8,"ID":3}.
Reply OvraWallSeq::changed(const std::string &extraJson)
{
    const uint32_t lastChange = m_walls.advanceLastChange();
    return Reply::envelope(0, "{\"LastChange\":" + std::to_string(lastChange) +
                                  (extraJson.empty() ? "" : "," + extraJson) + "}");
}

// Checks the key before it decrypts, and leaves the source as it was when it refuses. A source
// without a PIN needs no key and records no credential, but still loses its key object.
int OvraWallSeq::takeCredentials(cJSON *source, const cJSON *keyObject)
{
    cJSON *pin = cJSON_GetObjectItemCaseSensitive(source, "PIN");
    OvraSourceCredential credential;
    credential.loginName = json::text(source, "LoginName");
    if (pin != nullptr) {
        if (!m_crypto.isCurrentKey(keyObject)) {
            return kKeyChanged;
        }
        if (!cJSON_IsString(pin) || !m_crypto.decrypt(pin->valuestring, &credential.pin)) {
            return kBadCipher;
        }
        // The replacement frees the item pin points to, so pin must not be used after this line.
        cJSON_ReplaceItemInObjectCaseSensitive(source, "PIN", cJSON_CreateString(credential.pin.c_str()));
        m_credentials.push_back(credential);
    }
    // The key object goes last because keyObject may be this very child of the source, as it is
    // for a live binding, and would dangle once deleted.
    cJSON_DeleteItemFromObjectCaseSensitive(source, "RSAPublicKey");
    return 0;
}

// Works on a parsed copy, so the stored text keeps the plain values for later reads.
std::string OvraWallSeq::readBack(const std::string &sourceJson) const
{
    json::Tree source(cJSON_Parse(sourceJson.c_str()));
    for (const char *key : {"LoginName", "PIN"}) {
        // The value is copied out before the key is deleted. With a scrambler set, both keys are
        // added again even if the source had lacked them.
        const std::string plain = json::text(source.get(), key);
        cJSON_DeleteItemFromObjectCaseSensitive(source.get(), key);
        if (m_scrambler) {
            cJSON_AddStringToObject(source.get(), key, m_scrambler(plain).c_str());
        }
    }
    return json::printed(source.get());
}

// ---- live bindings

Reply OvraWallSeq::liveBind(const Request &request, uint32_t wall, uint32_t window, uint32_t pane)
{
    const auto key = std::make_tuple(wall, window, pane);
    auto it = m_live.find(key);
    if (request.method == "GET" || request.method == "DELETE") {
        // GET and DELETE need an existing binding; a PUT makes one or replaces it.
        if (it == m_live.end()) {
            return Reply::envelope(kNoSuchBinding);
        }
        if (request.method == "DELETE") {
            m_live.erase(it);
            return changed();
        }
        return Reply::envelope(0, "{\"WindowID\":" + std::to_string(window) + ",\"PaneID\":" + std::to_string(pane) +
                                      ",\"VideoInSource\":" + readBack(it->second) + "}");
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    cJSON *source = cJSON_GetObjectItemCaseSensitive(body.get(), "VideoInSource");
    // The IDs in the body must repeat those of the path. A missing one reads as -1, which no
    // uint32_t widened to long long can equal, so it is refused too. A body that does not parse
    // has no source object and fails here as well.
    if (request.method != "PUT" || !cJSON_IsObject(source) ||
        json::number(body.get(), "WindowID", -1) != static_cast<long long>(window) ||
        json::number(body.get(), "PaneID", -1) != static_cast<long long>(pane)) {
        return Reply::envelope(kBadBody);
    }
    const int refused = takeCredentials(source, cJSON_GetObjectItemCaseSensitive(source, "RSAPublicKey"));
    if (refused != 0) {
        return Reply::envelope(refused);
    }
    // Printed only after takeCredentials() has run, so the stored text holds the decrypted PIN and
    // no key object.
    m_live[key] = json::printed(source);
    return changed("\"StreamInfo\":{\"StreamID\":" + std::to_string(json::number(source, "StreamID")) + "}");
}

Reply OvraWallSeq::liveBindList(uint32_t wall) const
{
    std::vector<std::string> items;
    // The map is ordered by wall, window and pane, so a wall's items come out by window and then
    // by pane.
    for (const auto &bind : m_live) {
        if (std::get<0>(bind.first) == wall) {
            items.push_back("{\"WindowID\":" + std::to_string(std::get<1>(bind.first)) +
                            ",\"PaneID\":" + std::to_string(std::get<2>(bind.first)) +
                            ",\"VideoInSource\":" + readBack(bind.second) + "}");
        }
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(items.size()) + ",\"LiveBindInfos\":[" + json::joined(items) +
                                  "]}");
}

// ---- sequence bindings

Reply OvraWallSeq::seqBind(const Request &request, uint32_t wall, uint32_t window)
{
    const auto key = std::make_pair(wall, window);
    auto it = m_seq.find(key);
    if (request.method == "GET" || request.method == "DELETE") {
        if (it == m_seq.end()) {
            return Reply::envelope(kNoSuchBinding);
        }
        if (request.method == "DELETE") {
            m_seq.erase(it);
            return changed();
        }
        std::vector<std::string> sources;
        for (const std::string &source : it->second) {
            sources.push_back(readBack(source));
        }
        return Reply::envelope(0, "{\"WindowID\":" + std::to_string(window) + ",\"VideoInSourceList\":[" +
                                      json::joined(sources) + "]}");
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(body.get(), "VideoInSourceList");
    const cJSON *keyObject = cJSON_GetObjectItemCaseSensitive(body.get(), "RSAPublicKey");
    // Unlike a live binding, the key object sits beside the list and is required even if no source
    // has a PIN. It serves each source in turn and survives the loop, as takeCredentials() deletes
    // only from the source.
    if (request.method != "PUT" || !cJSON_IsArray(list) || !cJSON_IsObject(keyObject) ||
        json::number(body.get(), "WindowID", -1) != static_cast<long long>(window)) {
        return Reply::envelope(kBadBody);
    }
    // The new list is built apart, so a refusal halfway leaves the window's earlier binding in
    // place. Credentials accepted before the refusal stay recorded.
    std::vector<std::string> sources;
    cJSON *source = nullptr;
    cJSON_ArrayForEach(source, list)
    {
        const int refused = takeCredentials(source, keyObject);
        if (refused != 0) {
            return Reply::envelope(refused);
        }
        sources.push_back(json::printed(source));
    }
    // The whole list is replaced, not merged. An empty array is accepted and leaves a binding that
    // has no sources.
    m_seq[key] = sources;
    return changed();
}

Reply OvraWallSeq::seqBindList(uint32_t wall) const
{
    std::vector<std::string> items;
    for (const auto &bind : m_seq) {
        if (bind.first.first != wall) {
            continue;
        }
        std::vector<std::string> sources;
        for (const std::string &source : bind.second) {
            sources.push_back(readBack(source));
        }
        items.push_back("{\"WindowID\":" + std::to_string(bind.first.second) + ",\"VideoInSourceList\":[" +
                        json::joined(sources) + "]}");
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(items.size()) + ",\"SequenceBindInfos\":[" +
                                  json::joined(items) + "]}");
}

// ---- decoded streams: one task per live binding

Reply OvraWallSeq::streams(uint32_t wall) const
{
    std::vector<std::string> items;
    uint32_t taskNo = 0;
    for (const auto &bind : m_live) {
        // Counted before the wall is compared, so a task number is unique across walls. If wall 1
        // has two bindings and wall 2 has one, wall 2 reports task 3. The numbers follow map order
        // and shift when an earlier binding comes or goes.
        ++taskNo;
        if (std::get<0>(bind.first) != wall) {
            continue;
        }
        json::Tree source(cJSON_Parse(bind.second.c_str()));
        // The channel, stream and transport values come from the stored source, with StreamType
        // filled from its StreamID. Addresses, ports, resolution and frame rate are fixed.
        items.push_back(
            "{\"TaskNo\":" + std::to_string(taskNo) + ",\"Type\":" + std::to_string(json::number(source.get(), "Type")) +
            ",\"Src\":{\"VideoInChannelID\":" + std::to_string(json::number(source.get(), "VideoInChannelID")) +
            ",\"StreamType\":" + std::to_string(json::number(source.get(), "StreamID")) +
            ",\"IPAddress\":\"127.0.0.1\",\"Port\":554},\"Dest\":{\"WindowID\":" +
            std::to_string(std::get<1>(bind.first)) + ",\"PaneID\":" + std::to_string(std::get<2>(bind.first)) +
            ",\"IPAddress\":\"127.0.0.1\",\"Port\":0},\"TransMode\":" +
            std::to_string(json::number(source.get(), "TransMode")) +
            ",\"IsMulticast\":" + std::to_string(json::number(source.get(), "IsMulticast")) +
            ",\"Resolution\":{\"Width\":1920,\"Height\":1080},\"Frame\":25,\"EncodeFormat\":1,"
            "\"IsInvalidAfterReboot\":0}");
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(items.size()) + ",\"StreamInfos\":[" + json::joined(items) +
                                  "]}");
}

}  // namespace devsim
