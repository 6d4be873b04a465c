/*
 * Audio outputs of video-wall panes are kept in one map keyed by wall, window and pane, which both
 * the single-pane requests and the whole-wall list read and change. The request path is cut into
 * segments, and their number and last name pick the method that answers. Successful changes to
 * outputs advance the change counter held by the walls object and report its new value. Related
 * channels and audio ports are kept in maps of their own, and their requests do not touch that
 * counter.
 */
#include "ovra_wall_audio.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdlib>

#include "devsim_json.h"

namespace devsim {

namespace {

const char kWalls[] = "/OVRA/V1.0/System/Displayer/TVWalls/";

// Missing or non-numeric members read as 0, and a null obj gives an output of all zeros.
OvraAudioOutput outputOf(const cJSON *obj)
{
    OvraAudioOutput out;
    out.id = static_cast<uint32_t>(json::number(obj, "ID"));
    out.volum = static_cast<uint32_t>(json::number(obj, "Volum"));
    out.isMute = static_cast<uint32_t>(json::number(obj, "IsMute"));
    return out;
}

// The caller owns the returned object and must put it in a Tree or attach it to a parent.
cJSON *outputJson(const OvraAudioOutput &out)
{
    cJSON *obj = cJSON_CreateObject();
    cJSON_AddNumberToObject(obj, "ID", out.id);
    cJSON_AddNumberToObject(obj, "Volum", out.volum);
    cJSON_AddNumberToObject(obj, "IsMute", out.isMute);
    return obj;
}

}  // namespace

OvraWallAudio::OvraWallAudio(OvraWalls &walls) : m_walls(walls) {}

// AudioOutputChannels is registered for GET alone, which is why ports() is given no request and
// checks no method.
const std::vector<std::pair<std::string, std::string>> &OvraWallAudio::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"*", std::string(kWalls) + "*/Scenes/Windows/*/Panes/*/AudioOutput"},
        {"*", std::string(kWalls) + "*/Scenes/AudioOutputs"},
        {"GET", std::string(kWalls) + "*/AudioOutputChannels"},
        {"*", "/OVRA/V1.0/Channels/*/System/RelatedChannel"},
    };
    return kRoutes;
}

Reply OvraWallAudio::handle(const Request &request)
{
    const std::string &path = request.path;
    // The prefix is 19 characters long and segments start at 20, past the slash, so
    // "/OVRA/V1.0/Channels/3/System/RelatedChannel" yields "3" as its first segment.
    if (path.compare(0, 19, "/OVRA/V1.0/Channels") == 0) {
        const std::vector<std::string> parts = json::segmentsAfter(path, 20);
        return parts.empty() ? Reply::envelope(kBadBody) : related(request, json::segmentId(parts[0]));
    }
    // <wall> ...
    const std::vector<std::string> parts = json::segmentsAfter(path, sizeof(kWalls) - 1);
    if (parts.size() == 2 && parts[1] == "AudioOutputChannels") {
        return ports(json::segmentId(parts[0]));
    }
    if (parts.size() == 3 && parts[2] == "AudioOutputs") {
        return wallList(request, json::segmentId(parts[0]));
    }
    // "1/Scenes/Windows/2/Panes/3/AudioOutput" splits into seven segments, with the wall at 0, the
    // window at 3 and the pane at 5.
    if (parts.size() == 7 && parts[6] == "AudioOutput") {
        return pane(request, json::segmentId(parts[0]), json::segmentId(parts[3]), json::segmentId(parts[5]));
    }
    return Reply::envelope(kBadBody);
}

Reply OvraWallAudio::changed()
{
    return Reply::envelope(0, "{\"LastChange\":" + std::to_string(m_walls.advanceLastChange()) + "}");
}

// PUT creates or replaces the output at the path's key, whatever ID the body carries. Any method
// other than GET and PUT is taken as a removal, and it needs a JSON object as its body too.
Reply OvraWallAudio::pane(const Request &request, uint32_t wall, uint32_t window, uint32_t paneID)
{
    const auto key = std::make_tuple(wall, window, paneID);
    auto it = m_outputs.find(key);
    if (request.method == "GET") {
        if (it == m_outputs.end()) {
            return Reply::envelope(kNoSuchOutput);
        }
        json::Tree data(outputJson(it->second));
        return Reply::envelope(0, json::printed(data.get()));
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (!cJSON_IsObject(body.get())) {
        return Reply::envelope(kBadBody);
    }
    if (request.method == "PUT") {
        m_outputs[key] = outputOf(body.get());
        return changed();
    }
    // A removal names the output it removes.
    if (it == m_outputs.end() || it->second.id != outputOf(body.get()).id) {
        return Reply::envelope(kNoSuchOutput);
    }
    m_outputs.erase(it);
    return changed();
}

// A PUT merges into the wall: listed panes are set and the others stay as they were. Methods other
// than GET and PUT erase the listed panes by window and pane alone, without comparing output IDs,
// and a pane that has no output is passed over silently.
Reply OvraWallAudio::wallList(const Request &request, uint32_t wall)
{
    if (request.method == "GET") {
        json::Tree data(cJSON_CreateObject());
        cJSON *list = cJSON_AddArrayToObject(data.get(), "WindowAudioOutputList");
        uint32_t count = 0;
        // The map from outputs() is ordered by window and then pane, so the list comes out in that
        // order however the outputs were written.
        for (const auto &entry : outputs(wall)) {
            cJSON *item = cJSON_CreateObject();
            cJSON_AddNumberToObject(item, "WindowID", entry.first.first);
            cJSON_AddNumberToObject(item, "PaneID", entry.first.second);
            cJSON_AddItemToObject(item, "AudioOutputInfo", outputJson(entry.second));
            cJSON_AddItemToArray(list, item);
            ++count;
        }
        cJSON_AddNumberToObject(data.get(), "Num", count);
        return Reply::envelope(0, json::printed(data.get()));
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(body.get(), "WindowAudioOutputList");
    // The fallback of -1 can never equal an array size, so a missing Num is refused even with an
    // empty list. An empty list with Num 0 passes and still advances the change counter.
    if (!cJSON_IsArray(list) || json::number(body.get(), "Num", -1) != cJSON_GetArraySize(list)) {
        return Reply::envelope(kBadBody);
    }
    for (const cJSON *item = list->child; item != nullptr; item = item->next) {
        const auto key = std::make_tuple(wall, static_cast<uint32_t>(json::number(item, "WindowID")),
                                         static_cast<uint32_t>(json::number(item, "PaneID")));
        if (request.method == "PUT") {
            // An item without AudioOutputInfo hands a null to outputOf and so stores zeros. If a
            // pane is listed twice, the later item wins.
            m_outputs[key] = outputOf(cJSON_GetObjectItemCaseSensitive(item, "AudioOutputInfo"));
        } else {
            m_outputs.erase(key);
        }
    }
    return changed();
}

Reply OvraWallAudio::ports(uint32_t wall) const
{
    json::Tree data(cJSON_CreateObject());
    const auto it = m_ports.find(wall);
    // A wall with no entry and one with an empty list answer alike: AudioOutNum 0 and no
    // AudioOutInfoList member at all.
    const size_t count = it == m_ports.end() ? 0 : it->second.size();
    cJSON_AddNumberToObject(data.get(), "AudioOutNum", static_cast<double>(count));
    if (count != 0) {
        cJSON *list = cJSON_AddArrayToObject(data.get(), "AudioOutInfoList");
        for (const OvraAudioPort &port : it->second) {
            cJSON *item = cJSON_CreateObject();
            cJSON_AddNumberToObject(item, "ChannelID", port.channelID);
            cJSON_AddStringToObject(item, "ChannelName", port.channelName.c_str());
            cJSON_AddNumberToObject(item, "Index", port.index);
            cJSON_AddNumberToObject(item, "AudioPortType", port.audioPortType);
            cJSON_AddNumberToObject(item, "Status", port.status);
            cJSON_AddItemToArray(list, item);
        }
    }
    return Reply::envelope(0, json::printed(data.get()));
}

Reply OvraWallAudio::related(const Request &request, uint32_t channel)
{
    // Indexing creates an empty entry for a channel not seen before, so GET needs no separate case
    // and POST can append through the reference.
    std::vector<uint32_t> &ids = m_related[channel];
    json::Tree data(cJSON_CreateObject());
    if (request.method == "GET") {
        cJSON_AddNumberToObject(data.get(), "Num", static_cast<double>(ids.size()));
        cJSON *list = cJSON_AddArrayToObject(data.get(), "IDs");
        for (uint32_t id : ids) {
            cJSON *item = cJSON_CreateObject();
            cJSON_AddNumberToObject(item, "ID", id);
            cJSON_AddItemToArray(list, item);
        }
        return Reply::envelope(0, json::printed(data.get()));
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(body.get(), "IDs");
    if (request.method != "POST" || !cJSON_IsArray(list)) {
        return Reply::envelope(kBadBody);
    }
    // This array has no owner until it is attached to data below, so a return added in between
    // would leak it.
    cJSON *results = cJSON_CreateArray();
    uint32_t count = 0;
    // Each listed item gets a result and counts towards Num, even when nothing is added. For
    // channel 3 with no relations yet, posting IDs 3, 5, 5 answers kSelfRelation, 0, 0 with Num 3,
    // and only a single 5 is kept.
    for (const cJSON *item = list->child; item != nullptr; item = item->next, ++count) {
        const uint32_t id = static_cast<uint32_t>(json::number(item, "ID"));
        uint32_t code = 0;
        if (id == channel) {
            code = kSelfRelation;
        } else if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
        cJSON *result = cJSON_CreateObject();
        cJSON *src = cJSON_AddObjectToObject(result, "SrcChannel");
        cJSON_AddNumberToObject(src, "ID", channel);
        cJSON *dst = cJSON_AddObjectToObject(result, "DstChannel");
        cJSON_AddNumberToObject(dst, "ID", id);
        cJSON_AddNumberToObject(result, "ResultCode", code);
        cJSON_AddItemToArray(results, result);
    }
    cJSON_AddNumberToObject(data.get(), "Num", count);
    cJSON_AddItemToObject(data.get(), "RelatedChannelResults", results);
    return Reply::envelope(0, json::printed(data.get()));
}

// Drops the wall from the key, leaving window and pane. The result is a copy, so changing it does
// not alter the kept outputs.
std::map<std::pair<uint32_t, uint32_t>, OvraAudioOutput> OvraWallAudio::outputs(uint32_t wall) const
{
    std::map<std::pair<uint32_t, uint32_t>, OvraAudioOutput> out;
    for (const auto &entry : m_outputs) {
        if (std::get<0>(entry.first) == wall) {
            out[std::make_pair(std::get<1>(entry.first), std::get<2>(entry.first))] = entry.second;
        }
    }
    return out;
}

std::vector<uint32_t> OvraWallAudio::relatedChannels(uint32_t channel) const
{
    // Uses find because indexing would insert an entry, which a const method cannot do; an unknown
    // channel gives an empty list.
    const auto it = m_related.find(channel);
    return it == m_related.end() ? std::vector<uint32_t>() : it->second;
}

}  // namespace devsim
