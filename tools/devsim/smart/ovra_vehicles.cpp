#include "ovra_vehicles.h"

#include "devsim_json.h"

#include <cjson/cJSON.h>

#include <cstdlib>

namespace devsim {

namespace {

using json::setNumber;
using json::queryNumber;
using json::unsignedSegment;

const char kPrefix[] = "/OVRA/V1.0/VehicleLibraries/";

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
    return cJSON_IsNumber(item) ? static_cast<uint32_t>(static_cast<int64_t>(item->valuedouble)) : 0u;
}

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


// The IDs of a number array (negative numbers as the devices send IDs).
std::vector<uint32_t> idsOf(const cJSON *obj, const char *key)
{
    std::vector<uint32_t> out;
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(obj, key);
    for (const cJSON *item = cJSON_IsArray(list) ? list->child : nullptr; item != nullptr; item = item->next) {
        out.push_back(static_cast<uint32_t>(static_cast<int64_t>(item->valuedouble)));
    }
    return out;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>> &OvraVehicles::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"*", std::string(kPrefix) + "*"},
    };
    return kRoutes;
}

std::string OvraVehicles::vehicle(uint32_t id) const
{
    auto it = m_vehicles.find(id);
    return it == m_vehicles.end() ? std::string() : it->second;
}

Reply OvraVehicles::handle(const Request &request)
{
    const std::vector<std::string> parts = segments(request.path);
    const std::string &method = request.method;
    uint32_t first = 0;
    uint32_t second = 0;
    if (parts.size() == 1 && parts[0] == "BasicInfo") {
        if (method == "GET") {
            return listLibraries();
        }
        return method == "POST" ? createLibrary(request) : modifyLibraries(request);
    }
    if (parts.size() == 2 && parts[0] == "Vehicle" && unsignedSegment(parts[1], &second) && method == "GET") {
        return m_vehicles.count(second) != 0 ? Reply::envelope(0, answered(second)) : Reply::envelope(kNoSuchVehicle);
    }
    if (parts.empty() || !unsignedSegment(parts[0], &first)) {
        return Reply::code(404);
    }
    if (m_libraries.count(first) == 0) {
        return Reply::envelope(kNoSuchLibrary);
    }
    if (parts.size() == 1 && method == "DELETE") {
        return deleteLibrary(first, request);
    }
    if (parts.size() >= 2 && parts[1] == "Synchronization") {
        return synchronise(first, parts, request);
    }
    if (parts.size() < 2 || parts[1] != "Vehicle") {
        return Reply::code(404);
    }
    if (parts.size() == 2) {
        return batch(first, request);
    }
    if (parts.size() == 3 && parts[2] == "Info" && method == "POST") {
        return page(first, request);
    }
    if (parts.size() == 3 && parts[2] == "Assign") {
        return assign(first, request);
    }
    if (parts.size() == 3 && unsignedSegment(parts[2], &second) && method == "DELETE") {
        if (m_vehicles.erase(second) == 0) {
            return Reply::envelope(kNoSuchVehicle);
        }
        for (auto &lib : m_libraries) {
            lib.second.vehicles.erase(second);
        }
        return Reply::envelope(0);
    }
    return Reply::code(404);
}

std::string OvraVehicles::answered(uint32_t id) const
{
    cJSON *vehicle = cJSON_Parse(m_vehicles.at(id).c_str());
    cJSON_DeleteItemFromObjectCaseSensitive(vehicle, "DatabaseNum");
    cJSON_DeleteItemFromObjectCaseSensitive(vehicle, "DatabaseIDList");
    cJSON *libs = cJSON_CreateArray();
    uint32_t num = 0;
    for (const auto &lib : m_libraries) {
        if (lib.second.vehicles.count(id) != 0) {
            cJSON_AddItemToArray(libs, cJSON_CreateNumber(lib.first));
            ++num;
        }
    }
    cJSON_AddNumberToObject(vehicle, "BelongLibNum", num);
    cJSON_AddItemToObject(vehicle, "BelongLibIDList", libs);
    std::string out = printed(vehicle);
    cJSON_Delete(vehicle);
    return out;
}

Reply OvraVehicles::listLibraries() const
{
    std::string list;
    for (const auto &entry : m_libraries) {
        cJSON *lib = cJSON_CreateObject();
        cJSON_AddNumberToObject(lib, "ID", entry.first);
        cJSON_AddStringToObject(lib, "Name", entry.second.name.c_str());
        cJSON_AddNumberToObject(lib, "IsMonitored", entry.second.monitored ? 1 : 0);
        cJSON_AddNumberToObject(lib, "VehicleNum", static_cast<double>(entry.second.vehicles.size()));
        cJSON_AddNumberToObject(lib, "LastChange", entry.second.lastChange);
        list += (list.empty() ? "" : ",") + printed(lib);
        cJSON_Delete(lib);
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(m_libraries.size()) + ",\"VehicleLibList\":[" + list + "]}");
}

Reply OvraVehicles::createLibrary(const Request &request)
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    const cJSON *name = cJSON_GetObjectItemCaseSensitive(body, "Name");
    if (!cJSON_IsString(name)) {
        cJSON_Delete(body);
        return Reply::envelope(kBadBody);
    }
    const uint32_t id = m_nextLibrary++;
    Library &lib = m_libraries[id];
    lib.name = name->valuestring;
    lib.monitored = cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(body, "IsMonitored"));
    cJSON_Delete(body);
    return Reply::envelope(0, "{\"ID\":" + std::to_string(id) + "}");
}

Reply OvraVehicles::modifyLibraries(const Request &request)
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(body, "VehicleLibList");
    if (!cJSON_IsArray(list)) {
        cJSON_Delete(body);
        return Reply::envelope(kBadBody);
    }
    int status = 0;
    for (const cJSON *item = list->child; item != nullptr; item = item->next) {
        auto it = m_libraries.find(numberOf(item, "ID"));
        const cJSON *name = cJSON_GetObjectItemCaseSensitive(item, "Name");
        if (it == m_libraries.end() || !cJSON_IsString(name)) {
            status = kNoSuchLibrary;
            continue;
        }
        it->second.name = name->valuestring;
        ++it->second.lastChange;
    }
    cJSON_Delete(body);
    return Reply::envelope(status);
}

Reply OvraVehicles::deleteLibrary(uint32_t libId, const Request &request)
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    if (cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(body, "IsDeleteVehicle"))) {
        for (uint32_t id : m_libraries[libId].vehicles) {
            m_vehicles.erase(id);
        }
    }
    cJSON_Delete(body);
    m_libraries.erase(libId);
    return Reply::envelope(0);
}

// Adding stores each vehicle under a new ID in the library; changing
// replaces the vehicle of that ID; deleting removes it. One answer each.
Reply OvraVehicles::batch(uint32_t libId, const Request &request)
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(body, "VehicleInfoList");
    if (!cJSON_IsArray(list)) {
        cJSON_Delete(body);
        return Reply::envelope(kBadBody);
    }
    const bool add = request.method == "POST";
    const bool remove = request.method == "DELETE";
    std::string results;
    uint32_t num = 0;
    for (const cJSON *item = list->child; item != nullptr; item = item->next, ++num) {
        uint32_t id = numberOf(item, "ID");
        int code = 0;
        if (add) {
            id = m_nextVehicle++;
            cJSON *stored = cJSON_Duplicate(item, 1);
            setNumber(stored, "ID", id);
            m_vehicles[id] = printed(stored);
            cJSON_Delete(stored);
            m_libraries[libId].vehicles.insert(id);
            for (uint32_t other : idsOf(item, "DatabaseIDList")) {
                if (m_libraries.count(other) != 0) {
                    m_libraries[other].vehicles.insert(id);
                }
            }
        } else if (m_vehicles.count(id) == 0) {
            code = kNoSuchVehicle;
        } else if (remove) {
            m_vehicles.erase(id);
            for (auto &lib : m_libraries) {
                lib.second.vehicles.erase(id);
            }
        } else {
            m_vehicles[id] = printed(item);
        }
        results += (results.empty() ? "" : ",");
        if (remove) {
            results += "{\"ResultCode\":" + std::to_string(code) + ",\"ID\":" + std::to_string(id) + "}";
        } else {
            results += "{\"ReqSeq\":" + std::to_string(numberOf(item, "ReqSeq")) + ",\"ResultCode\":" +
                       std::to_string(code) + ",\"VehicleID\":" + std::to_string(id) + "}";
        }
    }
    cJSON_Delete(body);
    return Reply::envelope(0, "{\"Num\":" + std::to_string(num) + ",\"" + (remove ? "ResultList" : "VehicleList") +
                                  "\":[" + results + "]}");
}

Reply OvraVehicles::page(uint32_t libId, const Request &request) const
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    const uint32_t limit = numberOf(body, "Limit");
    const uint32_t offset = numberOf(body, "Offset");
    cJSON_Delete(body);
    const std::set<uint32_t> &ids = m_libraries.at(libId).vehicles;
    std::string list;
    uint32_t index = 0;
    uint32_t num = 0;
    for (uint32_t id : ids) {
        if (index++ < offset || num >= limit) {
            continue;
        }
        list += (list.empty() ? "" : ",") + answered(id);
        ++num;
    }
    return Reply::envelope(0, "{\"Total\":" + std::to_string(ids.size()) + ",\"Offset\":" + std::to_string(offset) +
                                  ",\"Num\":" + std::to_string(num) + ",\"VehicleList\":[" + list + "]}");
}

Reply OvraVehicles::assign(uint32_t libId, const Request &request)
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    const std::vector<uint32_t> ids = idsOf(body, "VehicleIDList");
    cJSON_Delete(body);
    std::string results;
    for (uint32_t id : ids) {
        int code = 0;
        if (m_vehicles.count(id) == 0) {
            code = kNoSuchVehicle;
        } else if (request.method == "POST") {
            m_libraries[libId].vehicles.insert(id);
        } else {
            m_libraries[libId].vehicles.erase(id);
        }
        results += (results.empty() ? "" : ",") + std::string("{\"ID\":") + std::to_string(id) +
                   ",\"ResultCode\":" + std::to_string(code) + "}";
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(ids.size()) + ",\"Result\":[" + results + "]}");
}

// The job copies the library at once: every device takes every vehicle.
Reply OvraVehicles::synchronise(uint32_t libId, const std::vector<std::string> &parts, const Request &request)
{
    Library &lib = m_libraries[libId];
    if (parts.size() == 2 && request.method == "PUT") {
        cJSON *body = cJSON_Parse(request.body.c_str());
        lib.syncDevices = idsOf(body, "DeviceIDList");
        cJSON_Delete(body);
        return Reply::envelope(0);
    }
    if (parts.size() == 2 && request.method == "GET") {
        if (lib.syncDevices.empty()) {
            return Reply::envelope(0, "{\"Num\":0}");
        }
        std::string list;
        for (uint32_t dev : lib.syncDevices) {
            list += (list.empty() ? "" : ",") + std::string("{\"DevID\":") + std::to_string(dev) +
                    ",\"SucceededNum\":" + std::to_string(lib.vehicles.size()) + ",\"FailedNum\":0}";
        }
        return Reply::envelope(0, "{\"Num\":" + std::to_string(lib.syncDevices.size()) + ",\"SyncInfoList\":[" + list +
                                      "]}");
    }
    if (parts.size() == 3 && parts[2] == "Progress" && request.method == "GET") {
        return Reply::envelope(0, std::string("{\"Percent\":") + (lib.syncDevices.empty() ? "0" : "100") + "}");
    }
    if (parts.size() == 3 && parts[2] == "Detail" && request.method == "GET") {
        const uint32_t dev = queryNumber(request.query, "DevID", 0);
        const uint32_t limit = queryNumber(request.query, "Limit", 0);
        const uint32_t offset = queryNumber(request.query, "Offset", 0);
        bool known = false;
        for (uint32_t target : lib.syncDevices) {
            known = known || target == dev;
        }
        std::string list;
        uint32_t index = 0;
        uint32_t num = 0;
        for (uint32_t id : lib.vehicles) {
            if (!known || index++ < offset || num >= limit) {
                continue;
            }
            cJSON *vehicle = cJSON_Parse(m_vehicles.at(id).c_str());
            const cJSON *plate = cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(vehicle, "PlateAttr"),
                                                                  "Plate");
            cJSON *entry = cJSON_CreateObject();
            cJSON_AddNumberToObject(entry, "ID", id);
            cJSON_AddStringToObject(entry, "Name", cJSON_IsString(plate) ? plate->valuestring : "");
            cJSON_AddNumberToObject(entry, "ResultCode", 0);
            list += (list.empty() ? "" : ",") + printed(entry);
            cJSON_Delete(entry);
            cJSON_Delete(vehicle);
            ++num;
        }
        const size_t total = known ? lib.vehicles.size() : 0;
        return Reply::envelope(0, "{\"Total\":" + std::to_string(total) + ",\"Offset\":" + std::to_string(offset) +
                                      ",\"Num\":" + std::to_string(num) + ",\"MemberStatusInfoList\":[" + list + "]}");
    }
    return Reply::code(404);
}

}  // namespace devsim
