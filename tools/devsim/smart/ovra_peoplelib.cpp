#include "ovra_peoplelib.h"

#include "devsim_json.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdlib>

namespace devsim {

namespace {

using json::unsignedSegment;

const char kBasicInfo[] = "/OVRA/V1.0/PeopleLibraries/BasicInfo";
const char kPrefix[] = "/OVRA/V1.0/PeopleLibraries/";

std::string printed(const cJSON *item)
{
    char *text = cJSON_PrintUnformatted(item);
    std::string out = text != nullptr ? text : "";
    cJSON_free(text);
    return out;
}

uint32_t numberOf(const cJSON *obj, const char *key)
{
    const cJSON *item = cJSON_GetObjectItemCaseSensitive(obj, key);
    return cJSON_IsNumber(item) ? static_cast<uint32_t>(item->valuedouble) : 0u;
}

void setNumber(cJSON *obj, const char *key, double value)
{
    if (cJSON_GetObjectItemCaseSensitive(obj, key) != nullptr) {
        cJSON_ReplaceItemInObjectCaseSensitive(obj, key, cJSON_CreateNumber(value));
    } else {
        cJSON_AddNumberToObject(obj, key, value);
    }
}

// The path after the prefix split at "/".
std::vector<std::string> segments(const std::string &path)
{
    std::vector<std::string> out;
    size_t at = sizeof(kPrefix) - 1;
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) {
            end = path.size();
        }
        out.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>> &OvraPeopleLib::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"GET", kBasicInfo},
        {"POST", kBasicInfo},
        {"PUT", kBasicInfo},
        {"*", std::string(kPrefix) + "*"},
    };
    return kRoutes;
}

std::string OvraPeopleLib::person(uint32_t personId) const
{
    auto it = m_persons.find(personId);
    return it == m_persons.end() ? std::string() : it->second;
}

Reply OvraPeopleLib::handle(const Request &request)
{
    if (request.path == kBasicInfo) {
        if (request.method == "GET") {
            return listLibraries(request);
        }
        return request.method == "POST" ? createLibrary(request) : modifyLibraries(request);
    }
    const std::vector<std::string> parts = segments(request.path);
    uint32_t first = 0;
    uint32_t second = 0;
    if (parts.size() == 2 && parts[0] == "People" && unsignedSegment(parts[1], &second) && request.method == "GET") {
        return readPerson(second);
    }
    if (parts.empty() || !unsignedSegment(parts[0], &first)) {
        return Reply::code(404);
    }
    if (parts.size() == 1 && request.method == "DELETE") {
        return deleteLibrary(first);
    }
    if (parts.size() == 2 && parts[1] == "People" && (request.method == "POST" || request.method == "PUT")) {
        return uploadPersons(first, request, request.method == "PUT");
    }
    if (parts.size() == 3 && parts[1] == "People" && parts[2] == "Info" && request.method == "POST") {
        return pagePersons(first, request);
    }
    if (parts.size() == 3 && parts[1] == "People" && unsignedSegment(parts[2], &second) && request.method == "DELETE") {
        return deletePerson(first, second);
    }
    return Reply::code(404);
}

Reply OvraPeopleLib::listLibraries(const Request &)
{
    std::string list;
    for (const auto &entry : m_libraries) {
        cJSON *lib = cJSON_Parse(entry.second.json.c_str());
        setNumber(lib, "ID", entry.first);
        setNumber(lib, "PersonNum", static_cast<double>(entry.second.persons.size()));
        list += (list.empty() ? "" : ",") + printed(lib);
        cJSON_Delete(lib);
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(m_libraries.size()) + ",\"LibList\":[" + list + "]}");
}

Reply OvraPeopleLib::createLibrary(const Request &request)
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    if (!cJSON_IsObject(body)) {
        cJSON_Delete(body);
        return Reply::envelope(kBadBody);
    }
    const uint32_t id = m_nextLibrary++;
    cJSON_DeleteItemFromObjectCaseSensitive(body, "ID");
    m_libraries[id].json = printed(body);
    cJSON_Delete(body);
    return Reply::envelope(0, "{\"ID\":" + std::to_string(id) + "}");
}

Reply OvraPeopleLib::modifyLibraries(const Request &request)
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(body, "LibList");
    if (!cJSON_IsArray(list)) {
        cJSON_Delete(body);
        return Reply::envelope(kBadBody);
    }
    int status = 0;
    for (const cJSON *lib = list->child; lib != nullptr; lib = lib->next) {
        auto it = m_libraries.find(numberOf(lib, "ID"));
        if (it == m_libraries.end()) {
            status = kNoSuchLibrary;
            continue;
        }
        cJSON *copy = cJSON_Duplicate(lib, 1);
        cJSON_DeleteItemFromObjectCaseSensitive(copy, "ID");
        it->second.json = printed(copy);
        cJSON_Delete(copy);
    }
    cJSON_Delete(body);
    return Reply::envelope(status);
}

Reply OvraPeopleLib::deleteLibrary(uint32_t libId)
{
    auto it = m_libraries.find(libId);
    if (it == m_libraries.end()) {
        return Reply::envelope(kNoSuchLibrary);
    }
    m_libraries.erase(it);
    return Reply::envelope(0);
}

Reply OvraPeopleLib::uploadPersons(uint32_t libId, const Request &request, bool modify)
{
    auto lib = m_libraries.find(libId);
    cJSON *body = cJSON_Parse(request.body.c_str());
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(body, "PersonInfoList");
    if (lib == m_libraries.end() || !cJSON_IsArray(list)) {
        cJSON_Delete(body);
        return Reply::envelope(lib == m_libraries.end() ? kNoSuchLibrary : kBadBody);
    }
    std::string results;
    for (const cJSON *item = list->child; item != nullptr; item = item->next) {
        cJSON *person = cJSON_Duplicate(item, 1);
        uint32_t id = numberOf(person, "PersonID");
        if (!modify && (id == 0 || m_persons.count(id) != 0)) {
            id = m_nextPerson++;
        }
        setNumber(person, "PersonID", id);
        if (!modify) {
            cJSON_DeleteItemFromObjectCaseSensitive(person, "BelongLibNum");
            cJSON_DeleteItemFromObjectCaseSensitive(person, "BelongLibIDList");
            cJSON_AddNumberToObject(person, "BelongLibNum", 1);
            cJSON *ids = cJSON_AddArrayToObject(person, "BelongLibIDList");
            cJSON_AddItemToArray(ids, cJSON_CreateNumber(libId));
            lib->second.persons.push_back(id);
        }
        std::string faces;
        cJSON *images = cJSON_GetObjectItemCaseSensitive(person, "ImageList");
        uint32_t faceNum = 0;
        for (cJSON *image = cJSON_IsArray(images) ? images->child : nullptr; image != nullptr; image = image->next) {
            uint32_t faceId = numberOf(image, "FaceID");
            if (faceId == 0) {
                faceId = m_nextFace++;
                setNumber(image, "FaceID", faceId);
            }
            faces += (faces.empty() ? "" : ",") + std::string("{\"FaceID\":") + std::to_string(faceId) +
                     ",\"ResultCode\":0}";
            ++faceNum;
        }
        results += (results.empty() ? "" : ",") + std::string("{\"ReqSeq\":") +
                   std::to_string(numberOf(person, "ReqSeq")) + ",\"PersonID\":" + std::to_string(id) +
                   ",\"FaceNum\":" + std::to_string(faceNum) + ",\"FaceList\":[" + faces + "]}";
        m_persons[id] = printed(person);
        cJSON_Delete(person);
    }
    cJSON_Delete(body);
    return Reply::envelope(0, "{\"PersonList\":[" + results + "]}");
}

Reply OvraPeopleLib::deletePerson(uint32_t libId, uint32_t personId)
{
    auto lib = m_libraries.find(libId);
    if (lib == m_libraries.end()) {
        return Reply::envelope(kNoSuchLibrary);
    }
    auto &ids = lib->second.persons;
    auto it = std::find(ids.begin(), ids.end(), personId);
    if (it == ids.end()) {
        return Reply::envelope(kNoSuchPerson);
    }
    ids.erase(it);
    m_persons.erase(personId);
    return Reply::envelope(0);
}

Reply OvraPeopleLib::readPerson(uint32_t personId)
{
    auto it = m_persons.find(personId);
    return it == m_persons.end() ? Reply::envelope(kNoSuchPerson) : Reply::envelope(0, it->second);
}

Reply OvraPeopleLib::pagePersons(uint32_t libId, const Request &request)
{
    auto lib = m_libraries.find(libId);
    if (lib == m_libraries.end()) {
        return Reply::envelope(kNoSuchLibrary);
    }
    cJSON *body = cJSON_Parse(request.body.c_str());
    const uint32_t limit = numberOf(body, "Limit");
    const uint32_t offset = numberOf(body, "Offset");
    cJSON_Delete(body);
    const auto &ids = lib->second.persons;
    std::string list;
    uint32_t num = 0;
    for (size_t i = offset; i < ids.size() && num < limit; ++i, ++num) {
        list += (list.empty() ? "" : ",") + m_persons[ids[i]];
    }
    return Reply::envelope(0, "{\"Total\":" + std::to_string(ids.size()) + ",\"Offset\":" + std::to_string(offset) +
                                  ",\"PersonList\":{\"Num\":" + std::to_string(num) + ",\"PersonInfoList\":[" + list +
                                  "]}}");
}

}  // namespace devsim
