#include "ovra_searches.h"

#include "devsim_json.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace devsim {

namespace {

const char kPictureBase[] = "/OVRA/V1.0/Channels/Smart/";
const char kImageBase[] = "/OVRA/V1.0/Smart/SearchByImage/";

const char *kindPath(SearchKind kind)
{
    switch (kind) {
    case SearchKind::CrossLine: return "CrossLineDetection";
    case SearchKind::Intrusion: return "IntrusionDetection";
    case SearchKind::Object: return "ObjectSearch";
    }
    return "";
}

const char *kindList(SearchKind kind)
{
    switch (kind) {
    case SearchKind::CrossLine: return "CrossLineDetectionInfoList";
    case SearchKind::Intrusion: return "IntrusionDetectionInfoList";
    case SearchKind::Object: return "SmartObjectInfoList";
    }
    return "";
}

// A query parameter's number, 0 when absent.
uint32_t param(const std::string &query, const char *name)
{
    return static_cast<uint32_t>(std::strtoul(json::queryValue(query, name).c_str(), nullptr, 10));
}

uint32_t bodyNumber(const std::string &body, const char *key)
{
    json::Tree root(cJSON_Parse(body.c_str()));
    return static_cast<uint32_t>(std::max(0LL, json::number(root.get(), key)));
}

std::string print(cJSON *data)
{
    json::Tree tree(data);
    return json::printed(tree.get());
}

std::string percentData(uint32_t percent)
{
    return "{\"Percent\":" + std::to_string(percent) + "}";
}

}  // namespace

const std::vector<std::pair<std::string, std::string>> &OvraSearches::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = [] {
        std::vector<std::pair<std::string, std::string>> routes;
        for (SearchKind kind : {SearchKind::CrossLine, SearchKind::Intrusion, SearchKind::Object}) {
            const std::string base = std::string(kPictureBase) + kindPath(kind);
            for (const char *method : {"GET", "PUT", "DELETE"}) {
                routes.emplace_back(method, base);
                routes.emplace_back(method, base + "/*");
            }
        }
        for (const char *method : {"GET", "PUT", "POST", "DELETE"}) {
            routes.emplace_back(method, std::string(kImageBase) + "*");
        }
        return routes;
    }();
    return kRoutes;
}

void OvraSearches::addResult(SearchKind kind, const std::string &itemJson)
{
    m_results[static_cast<int>(kind)].push_back(itemJson);
}

void OvraSearches::addImageResult(const std::string &listKey, const std::string &itemJson)
{
    (listKey == "PersonList" ? m_personResults : m_faceResults).push_back(itemJson);
}

std::string OvraSearches::targets(uint32_t taskId) const
{
    auto it = m_tasks.find(taskId);
    return it != m_tasks.end() ? it->second.targets : std::string();
}

Reply OvraSearches::handle(const Request &request)
{
    const std::string &path = request.path;
    if (path.compare(0, sizeof(kImageBase) - 1, kImageBase) == 0) {
        return imageSearch(path.substr(sizeof(kImageBase) - 1), request);
    }
    for (SearchKind kind : {SearchKind::CrossLine, SearchKind::Intrusion, SearchKind::Object}) {
        const std::string base = std::string(kPictureBase) + kindPath(kind);
        if (path.compare(0, base.size(), base) == 0) {
            return pictureSearch(kind, path.substr(base.size()), request);
        }
    }
    return Reply::code(404);
}

Reply OvraSearches::page(const std::vector<std::string> &items, const char *listKey, uint32_t limit,
                         uint32_t offset) const
{
    cJSON *data = cJSON_CreateObject();
    cJSON_AddNumberToObject(data, "Total", static_cast<double>(items.size()));
    cJSON_AddNumberToObject(data, "Offset", offset);
    cJSON *list = cJSON_CreateArray();
    uint32_t num = 0;
    for (size_t i = offset; i < items.size() && num < limit; ++i, ++num) {
        cJSON_AddItemToArray(list, cJSON_Parse(items[i].c_str()));
    }
    cJSON_AddNumberToObject(data, "Num", num);
    cJSON_AddItemToObject(data, listKey, list);
    return Reply::envelope(0, print(data));
}

Reply OvraSearches::pictureSearch(SearchKind kind, const std::string &rest, const Request &request)
{
    if (rest == "/Start" && request.method == "PUT") {
        const uint32_t id = m_nextId++;
        m_searches[id] = Search{kind, 0};
        return Reply::envelope(0, "{\"SearchID\":" + std::to_string(id) + "}");
    }
    const bool stop = rest == "/Stop";
    const uint32_t id = stop ? bodyNumber(request.body, "SearchID") : param(request.query, "SearchID");
    auto it = m_searches.find(id);
    if (it == m_searches.end() || it->second.kind != kind) {
        return Reply::envelope(kNoSuchSearch);
    }
    if (stop) {
        m_searches.erase(it);
        return Reply::envelope(0);
    }
    if (rest == "/Progress") {
        it->second.percent = std::min<uint32_t>(100, it->second.percent + kProgressStep);
        return Reply::envelope(0, percentData(it->second.percent));
    }
    return page(m_results[static_cast<int>(kind)], kindList(kind), param(request.query, "Limit"),
                param(request.query, "Offset"));
}

Reply OvraSearches::imageSearch(const std::string &rest, const Request &request)
{
    const std::string &method = request.method;
    if (rest == "Task" && method == "POST") {
        Task task;
        task.id = m_nextId++;
        m_tasks[task.id] = task;
        return Reply::envelope(0, "{\"TaskID\":" + std::to_string(task.id) + "}");
    }
    if (rest == "Task" && method == "GET") {
        cJSON *data = cJSON_CreateObject();
        cJSON_AddNumberToObject(data, "Num", static_cast<double>(m_tasks.size()));
        cJSON *list = cJSON_AddArrayToObject(data, "TaskList");
        for (const auto &entry : m_tasks) {
            cJSON *item = cJSON_CreateObject();
            cJSON_AddNumberToObject(item, "TaskID", entry.second.id);
            cJSON_AddNumberToObject(item, "Speed", entry.second.speed);
            cJSON_AddNumberToObject(item, "Priority", entry.second.priority);
            cJSON_AddNumberToObject(item, "Status", entry.second.percent >= 100 ? 2 : 1);
            cJSON_AddItemToArray(list, item);
        }
        return Reply::envelope(0, print(data));
    }
    const bool progress = rest == "Progress";
    const bool query = rest == "Query";
    uint32_t id = 0;
    std::string tail;
    if (progress) {
        id = param(request.query, "TaskID");
    } else if (query) {
        id = param(request.query, "Task");
    } else if (rest.compare(0, 5, "Task/") == 0) {
        char *end = nullptr;
        id = static_cast<uint32_t>(std::strtoul(rest.c_str() + 5, &end, 10));
        tail = end;
    }
    auto it = m_tasks.find(id);
    if (it == m_tasks.end()) {
        return Reply::envelope(kNoSuchSearch);
    }
    Task &task = it->second;
    if (progress) {
        task.percent = std::min<uint32_t>(100, task.percent + kProgressStep);
        return Reply::envelope(0, "{\"Percent\":" + std::to_string(task.percent) + ",\"MatchNum\":" +
                                      std::to_string(m_faceResults.size() + m_personResults.size()) + "}");
    }
    if (query) {
        const uint32_t limit = param(request.query, "Limit");
        const uint32_t offset = param(request.query, "Offset");
        cJSON *data = cJSON_CreateObject();
        const size_t total = m_faceResults.size() + m_personResults.size();
        cJSON_AddNumberToObject(data, "Total", static_cast<double>(total));
        cJSON_AddNumberToObject(data, "Offset", offset);
        // Faces first, then persons, as one sequence paged by Limit and Offset.
        cJSON *faces = cJSON_AddArrayToObject(data, "FacePassRecordList");
        cJSON *persons = cJSON_AddArrayToObject(data, "PersonList");
        uint32_t num = 0;
        for (size_t i = offset; i < total && num < limit; ++i, ++num) {
            const bool face = i < m_faceResults.size();
            const std::string &item = face ? m_faceResults[i] : m_personResults[i - m_faceResults.size()];
            cJSON_AddItemToArray(face ? faces : persons, cJSON_Parse(item.c_str()));
        }
        cJSON_AddNumberToObject(data, "Num", num);
        return Reply::envelope(0, print(data));
    }
    if (tail.empty() && method == "DELETE") {
        m_tasks.erase(it);
        return Reply::envelope(0);
    }
    if (tail.empty() && method == "GET") {
        cJSON *info = cJSON_CreateObject();
        cJSON *base = cJSON_AddObjectToObject(info, "TaskBaseInfo");
        cJSON_AddNumberToObject(base, "TaskID", task.id);
        cJSON_AddNumberToObject(base, "Speed", task.speed);
        cJSON_AddNumberToObject(base, "Priority", task.priority);
        cJSON *targets = cJSON_Parse(task.targets.c_str());
        for (const char *key : {"SearchTarget", "CompareTarget"}) {
            cJSON *part = cJSON_DetachItemFromObject(targets, key);
            if (part != nullptr) {
                cJSON_AddItemToObject(info, key, part);
            }
        }
        cJSON_Delete(targets);
        cJSON *data = cJSON_CreateObject();
        cJSON_AddItemToObject(data, "TaskInfo", info);
        return Reply::envelope(0, print(data));
    }
    if (tail == "/Control" && method == "PUT") {
        task.control = bodyNumber(request.body, "Control");
        task.speed = bodyNumber(request.body, "Speed");
        task.priority = bodyNumber(request.body, "Priority");
        return Reply::envelope(0);
    }
    if (tail == "/Target" && method == "POST") {
        task.targets = request.body;
        return Reply::envelope(0);
    }
    return Reply::code(404);
}

}  // namespace devsim
