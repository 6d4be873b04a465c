#include "ovra_vms.h"

#include "devsim_json.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace devsim {

namespace {

constexpr const char kChannels[] = "/OVRA/V1.0/Channels/System/BasicInfos";
constexpr const char kChannelOne[] = "/OVRA/V1.0/Channels/*/System/BasicInfo";
constexpr const char kOrg[] = "/OVRA/V1.0/System/Org";
constexpr const char kOrgAny[] = "/OVRA/V1.0/System/Org/*";
constexpr const char kOrgChlInfos[] = "/OVRA/V1.0/System/Qry/ChlInfos";
constexpr const char kAudio[] = "/OVRA/V1.0/System/AudioFile";
constexpr const char kAudioAny[] = "/OVRA/V1.0/System/AudioFile/*";
constexpr const char kAudioInfo[] = "/OVRA/V1.0/System/AudioFile/Info";
// When the organisations were made, as the device reports it.
constexpr uint32_t kOrgTime = 1700000000;

using namespace json;
using Json = json::Tree;

// The number in a path segment: ".../Org/12/Channels" with the prefix ".../Org/".
bool idAfter(const std::string &path, const std::string &prefix, long long *id, std::string *rest)
{
    if (path.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    const char *start = path.c_str() + prefix.size();
    char *end = nullptr;
    long long value = std::strtoll(start, &end, 10);
    if (end == start) {
        return false;
    }
    *id = value;
    *rest = end;
    return true;
}

std::string orgJson(const OvraOrganisation &org)
{
    Json o(cJSON_CreateObject());
    cJSON_AddNumberToObject(o.get(), "ID", org.id);
    cJSON_AddNumberToObject(o.get(), "PID", org.parent);
    cJSON_AddNumberToObject(o.get(), "Type", org.type);
    cJSON_AddStringToObject(o.get(), "Name", org.name.c_str());
    cJSON_AddStringToObject(o.get(), "Desc", org.desc.c_str());
    cJSON_AddNumberToObject(o.get(), "Time", kOrgTime);
    cJSON_AddStringToObject(o.get(), "UserName", "admin");
    return printed(o.get());
}

void takeOrgFields(const cJSON *body, OvraOrganisation &org)
{
    org.parent = static_cast<int32_t>(number(body, "PID", org.parent));
    org.type = static_cast<int32_t>(number(body, "Type", org.type));
    org.name = text(body, "Name");
    org.desc = text(body, "Desc");
}

}  // namespace

const std::vector<std::pair<std::string, std::string>> &OvraVms::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"POST", kChannels},      {"DELETE", kChannels}, {"GET", kChannelOne},  {"PUT", kChannelOne},
        {"POST", kOrg},           {"DELETE", kOrg},      {"GET", kOrgAny},      {"PUT", kOrgAny},
        {"POST", kOrgAny},        {"GET", kOrgChlInfos}, {"POST", kAudio},      {"GET", kAudioInfo},
        {"DELETE", kAudioAny},
    };
    return kRoutes;
}

Reply OvraVms::handle(const Request &request)
{
    Json body(cJSON_Parse(request.body.c_str()));
    const std::string &path = request.path;
    if (path.compare(0, sizeof(kAudio) - 1, kAudio) == 0) {
        return audioRequest(request);
    }
    if (path == kChannels) {
        return request.method == "POST" ? addChannels(body.get()) : deleteChannels(body.get());
    }
    long long id = 0;
    std::string rest;
    if (idAfter(path, "/OVRA/V1.0/Channels/", &id, &rest) && rest == "/System/BasicInfo") {
        return request.method == "GET" ? readChannel(static_cast<uint32_t>(id))
                                       : modifyChannel(static_cast<uint32_t>(id), body.get());
    }
    if (path == kOrgChlInfos) {
        return orgChannelInfos(request);
    }
    return orgRequest(request, body.get());
}

// ---- video channels -------------------------------------------------------------

int OvraVms::password(const cJSON *body, std::string *plain) const
{
    if (!m_crypto.isCurrentKey(cJSON_GetObjectItemCaseSensitive(body, "RSAPublicKey"))) {
        return kKeyChanged;
    }
    return m_crypto.decrypt(text(body, "PIN"), plain) ? 0 : kBadCipher;
}

Reply OvraVms::addChannels(const cJSON *body)
{
    if (!cJSON_IsObject(body)) {
        return Reply::envelope(kBadBody);
    }
    std::string plain;
    int status = password(body, &plain);
    if (status != 0) {
        return Reply::envelope(status);
    }
    // One channel per remote index asked for, or one.
    std::vector<long long> indexes = numbers(body, "RemoteIndexList");
    if (indexes.empty()) {
        indexes.push_back(0);
    }
    std::vector<std::string> ids;
    for (long long index : indexes) {
        Json fields(cJSON_Duplicate(body, true));
        for (const char *key : {"PIN", "RSAPublicKey", "Num", "RemoteIndexList"}) {
            cJSON_DeleteItemFromObjectCaseSensitive(fields.get(), key);
        }
        cJSON_AddNumberToObject(fields.get(), "RemoteIndex", static_cast<double>(index));
        OvraVideoChannel channel;
        channel.id = m_nextChannel++;
        channel.fieldsJson = printed(fields.get());
        channel.password = plain;
        m_channels[channel.id] = channel;
        ids.push_back(std::to_string(channel.id));
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(ids.size()) + ",\"ChannelList\":[" + json::joined(ids) + "]}");
}

Reply OvraVms::modifyChannel(uint32_t id, const cJSON *body)
{
    auto it = m_channels.find(id);
    if (it == m_channels.end()) {
        return Reply::envelope(kNoSuchChannel);
    }
    std::string plain;
    int status = password(body, &plain);
    if (status != 0) {
        return Reply::envelope(status);
    }
    Json fields(cJSON_Duplicate(body, true));
    cJSON_DeleteItemFromObjectCaseSensitive(fields.get(), "PIN");
    cJSON_DeleteItemFromObjectCaseSensitive(fields.get(), "RSAPublicKey");
    it->second.fieldsJson = printed(fields.get());
    it->second.password = plain;
    return Reply::envelope(0);
}

Reply OvraVms::readChannel(uint32_t id) const
{
    auto it = m_channels.find(id);
    if (it == m_channels.end()) {
        return Reply::envelope(kNoSuchChannel);
    }
    // The device never hands the password back in the clear.
    Json fields(cJSON_Parse(it->second.fieldsJson.c_str()));
    cJSON_AddStringToObject(fields.get(), "PIN", "******");
    return Reply::envelope(0, printed(fields.get()));
}

Reply OvraVms::deleteChannels(const cJSON *body)
{
    if (!cJSON_IsObject(body)) {
        return Reply::envelope(kBadBody);
    }
    for (long long id : numbers(body, "ChannelList")) {
        if (m_channels.erase(static_cast<uint32_t>(id)) == 0) {
            return Reply::envelope(kNoSuchChannel);
        }
    }
    return Reply::envelope(0);
}

std::vector<OvraVideoChannel> OvraVms::channels() const
{
    std::vector<OvraVideoChannel> out;
    for (const auto &entry : m_channels) {
        out.push_back(entry.second);
    }
    return out;
}

// ---- organisations ----------------------------------------------------------------

OvraOrganisation *OvraVms::findOrg(int32_t id)
{
    auto it = m_orgs.find(id);
    return it == m_orgs.end() ? nullptr : &it->second;
}

bool OvraVms::below(int32_t id, int32_t root) const
{
    for (int depth = 0; depth < 64; ++depth) {
        auto it = m_orgs.find(id);
        if (it == m_orgs.end()) {
            return false;
        }
        if (it->second.parent == root) {
            return true;
        }
        id = it->second.parent;
    }
    return false;
}

Reply OvraVms::orgRequest(const Request &request, const cJSON *body)
{
    const std::string &path = request.path;
    const std::string &method = request.method;
    if (path == kOrg && method == "POST") {
        OvraOrganisation org;
        org.id = m_nextOrg++;
        takeOrgFields(body, org);
        m_orgs[org.id] = org;
        return Reply::envelope(0, "{}", std::to_string(org.id));
    }
    if (path == kOrg && method == "DELETE") {
        return deleteOrgs(body);
    }
    if (path == std::string(kOrg) + "/OrgList" && method == "GET") {
        return orgList(request);
    }
    if (path == std::string(kOrg) + "/QueryByCondition" && method == "POST") {
        return orgPage(request);
    }
    long long id = 0;
    std::string rest;
    OvraOrganisation *org = idAfter(path, std::string(kOrg) + "/", &id, &rest) ? findOrg(static_cast<int32_t>(id)) : nullptr;
    if (org == nullptr) {
        return Reply::envelope(kNoSuchOrg);
    }
    if (rest.empty() && method == "GET") {
        return Reply::envelope(0, orgJson(*org));
    }
    if (rest.empty() && method == "PUT") {
        takeOrgFields(body, *org);
        return Reply::envelope(0);
    }
    if (rest == "/Channels" && method == "GET") {
        std::vector<std::string> ids;
        for (uint32_t channel : org->channels) {
            ids.push_back(std::to_string(channel));
        }
        return Reply::envelope(0, "{\"OrgID\":" + std::to_string(org->id) + ",\"Num\":" + std::to_string(ids.size()) +
                                      ",\"ChannelIDs\":[" + json::joined(ids) + "]}");
    }
    if (rest == "/Channels" && method == "PUT") {
        org->channels.clear();
        for (long long channel : numbers(body, "ChannelIDs")) {
            org->channels.push_back(static_cast<uint32_t>(channel));
        }
        return Reply::envelope(0);
    }
    return Reply::envelope(kBadBody);
}

Reply OvraVms::orgList(const Request &request) const
{
    const std::string type = queryValue(request.query, "Type");
    const std::string root = queryValue(request.query, "RootID");
    std::vector<std::string> orgs;
    for (const auto &entry : m_orgs) {
        const OvraOrganisation &org = entry.second;
        bool take = !type.empty() ? org.type == std::atoi(type.c_str()) : below(org.id, std::atoi(root.c_str()));
        if (take) {
            orgs.push_back(orgJson(org));
        }
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(orgs.size()) + ",\"Orgs\":[" + json::joined(orgs) + "]}");
}

Reply OvraVms::orgPage(const Request &request) const
{
    const size_t limit = static_cast<size_t>(std::max(0, std::atoi(queryValue(request.query, "Limit").c_str())));
    const size_t offset = static_cast<size_t>(std::max(0, std::atoi(queryValue(request.query, "Offset").c_str())));
    std::vector<std::string> page;
    size_t index = 0;
    for (const auto &entry : m_orgs) {
        if (index >= offset && page.size() < limit) {
            page.push_back(orgJson(entry.second));
        }
        ++index;
    }
    return Reply::envelope(0, "{\"Total\":" + std::to_string(m_orgs.size()) + ",\"Offset\":" + std::to_string(offset) +
                                  ",\"Num\":" + std::to_string(page.size()) + ",\"OrgInfoList\":[" + json::joined(page) + "]}");
}

Reply OvraVms::orgChannelInfos(const Request &request) const
{
    const int32_t orgID = std::atoi(queryValue(request.query, "OrgID").c_str());
    const int32_t type = std::atoi(queryValue(request.query, "ChlType").c_str());
    auto it = m_orgs.find(orgID);
    if (it == m_orgs.end()) {
        return Reply::envelope(kNoSuchOrg);
    }
    std::vector<std::string> infos;
    for (uint32_t channel : it->second.channels) {
        infos.push_back("{\"OrgID\":" + std::to_string(orgID) + ",\"ChlID\":" + std::to_string(channel) +
                        ",\"ChlName\":\"Channel " + std::to_string(channel) + "\",\"ChlIndex\":" + std::to_string(channel) +
                        ",\"ChlType\":" + std::to_string(type) + ",\"Status\":1,\"DevID\":0,\"DevName\":\"devsim\"}");
    }
    return Reply::envelope(0, "{\"ChlInfos\":[" + json::joined(infos) + "]}");
}

Reply OvraVms::deleteOrgs(const cJSON *body)
{
    std::vector<std::string> results;
    for (long long id : numbers(body, "IDs")) {
        int code = m_orgs.erase(static_cast<int32_t>(id)) != 0 ? 0 : kNoSuchOrg;
        results.push_back("{\"ID\":" + std::to_string(id) + ",\"ResultCode\":" + std::to_string(code) + "}");
    }
    return Reply::envelope(0, "{\"Status\":0,\"Num\":" + std::to_string(results.size()) + ",\"Result\":[" +
                                  json::joined(results) + "]}");
}

std::vector<OvraOrganisation> OvraVms::organisations() const
{
    std::vector<OvraOrganisation> out;
    for (const auto &entry : m_orgs) {
        out.push_back(entry.second);
    }
    return out;
}

// ---- audio files ------------------------------------------------------------------

Reply OvraVms::audioRequest(const Request &request)
{
    if (request.method == "POST" && request.path == kAudio) {
        FormPart part;
        if (!formPart(request, "file", &part)) {
            return Reply::envelope(kBadForm);
        }
        OvraAudioFile file;
        file.id = m_nextAudio++;
        file.fileName = part.fileName;
        file.bytes = part.content;
        m_audio[file.id] = file;
        return Reply::envelope(0);
    }
    if (request.method == "GET" && request.path == kAudioInfo) {
        std::vector<std::string> files;
        for (const auto &entry : m_audio) {
            Json o(cJSON_CreateObject());
            cJSON_AddNumberToObject(o.get(), "ID", entry.second.id);
            cJSON_AddNumberToObject(o.get(), "Status", 1);
            cJSON_AddNumberToObject(o.get(), "InstallType", 0);
            cJSON_AddStringToObject(o.get(), "FileName", entry.second.fileName.c_str());
            files.push_back(printed(o.get()));
        }
        return Reply::envelope(0, "{\"Num\":" + std::to_string(files.size()) + ",\"FileInfoList\":[" + json::joined(files) + "]}");
    }
    long long id = 0;
    std::string rest;
    if (request.method == "DELETE" && idAfter(request.path, std::string(kAudio) + "/", &id, &rest) && rest.empty()) {
        return Reply::envelope(m_audio.erase(static_cast<uint32_t>(id)) != 0 ? 0 : kNoSuchFile);
    }
    return Reply::envelope(kBadBody);
}

std::vector<OvraAudioFile> OvraVms::audioFiles() const
{
    std::vector<OvraAudioFile> out;
    for (const auto &entry : m_audio) {
        out.push_back(entry.second);
    }
    return out;
}

}  // namespace devsim
