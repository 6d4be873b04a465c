/*
 * Answers the port, order number, monitor, alarm task and link requests of a wall controller out
 * of in-memory maps. handle() cuts the path behind the common prefix into segments and picks a
 * handler by their count and wording; routes() lists the paths meant to arrive there. Most entries
 * are kept as printed JSON text, so a read hands the text back or parses it again to pick fields.
 * IDs for monitors, tasks and channel orders come from counters that only go up, so a deleted ID
 * is not given out again. Monitor requests also step the counter shared with OvraWalls.
 */
#include "ovra_wall_ports.h"

#include <cjson/cJSON.h>

#include <cstdlib>

#include "devsim_json.h"

namespace devsim {

namespace {

// Has to stay an array: handle() takes sizeof minus the terminating zero as the prefix length, and
// with a pointer that would be the pointer's size. The closing slash belongs to the prefix, so the
// first segment begins right behind it.
const char kDisplay[] = "/OVRA/V1.0/System/Displayer/";

// Builds a fresh object holding just the listed keys, in their order and all as numbers. Other
// members of the entry are dropped, and a listed key is written even when the entry lacks it.
std::string entryJson(const cJSON *entry, const std::vector<const char *> &keys)
{
    json::Tree out(cJSON_CreateObject());
    for (const char *key : keys) {
        cJSON_AddNumberToObject(out.get(), key, static_cast<double>(json::number(entry, key)));
    }
    return json::printed(out.get());
}

// Null stands for a missing key, a value that is no array and a null root alike, since the cJSON
// lookups accept null; callers need a single check.
const cJSON *arrayOf(const cJSON *root, const char *key)
{
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(root, key);
    return cJSON_IsArray(list) ? list : nullptr;
}

}  // namespace

OvraWallPorts::OvraWallPorts(OvraWalls &walls) : m_walls(walls)
{
    // Index counts from 0 while ID counts from 1, so port 2 is kept with Index 1. setSerial()
    // accepts no ID outside this map, which fixes the set of ports here.
    for (uint32_t id = 1; id <= 2; ++id) {
        m_serial[id] = "{\"ID\":" + std::to_string(id) + ",\"Type\":0,\"Index\":" + std::to_string(id - 1) +
                       ",\"SerialMode\":0,\"WorkMode\":1,\"BaudRate\":9600,\"DataBits\":8,\"StopBits\":1,"
                       "\"Parity\":0,\"FlowCtrl\":0}";
    }
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A new path needs an entry here and a branch in handle().
const std::vector<std::pair<std::string, std::string>> &OvraWallPorts::routes()
{
    static const std::string d = kDisplay;
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"GET", d + "*/Serial"},
        {"PUT", d + "Serial/*"},
        {"*", d + "ChannelOrderNO"},
        {"PUT", d + "SequenceRes/*/OrderNO"},
        {"PUT", d + "TVWalls/*/OrderNO"},
        {"*", d + "Monitors"},
        {"DELETE", d + "TVWalls/AlarmTasks"},
        {"*", d + "TVWalls/*/AlarmTasks"},
        {"*", d + "TVWalls/*/AlarmTasks/*"},
        {"*", d + "TVWalls/*/Monitor/LinkConfig"},
    };
    return kRoutes;
}

Reply OvraWallPorts::handle(const Request &request)
{
    const std::vector<std::string> parts = json::segmentsAfter(request.path, sizeof(kDisplay) - 1);
    // The first segment is ignored here: "1/Serial" and "7/Serial" give the same list. The word's
    // position tells the two serial requests apart, as "Serial/2" sets port 2.
    if (parts.size() == 2 && parts[1] == "Serial") {
        return serialList();
    }
    if (parts.size() == 2 && parts[0] == "Serial") {
        return setSerial(request, json::segmentId(parts[1]));
    }
    if (parts.size() == 1 && parts[0] == "ChannelOrderNO") {
        return channelOrder(request);
    }
    if (parts.size() == 1 && parts[0] == "Monitors") {
        return monitors(request);
    }
    if (parts.size() == 3 && parts[2] == "OrderNO") {
        json::Tree body(cJSON_Parse(request.body.c_str()));
        // Checking the type first keeps an order number of 0 apart from a missing one. A body that
        // does not parse ends here too, because cJSON finds nothing in a null tree.
        if (!cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(body.get(), "OrderNO"))) {
            return Reply::envelope(kBadBody);
        }
        // The key is the path's own text, "TVWalls/1" for "TVWalls/1/OrderNO", and orderNumber()
        // joins kind and decimal ID to the same form. Both sides must keep that form or the lookup
        // misses.
        m_orderNumbers[parts[0] + "/" + parts[1]] = static_cast<uint32_t>(json::number(body.get(), "OrderNO"));
        return Reply::envelope(0);
    }
    if (parts.size() == 2 && parts[0] == "TVWalls" && parts[1] == "AlarmTasks") {
        return deleteAlarmTasks(request);
    }
    // Covers the task collection of a wall (three segments) and a single task (four); alarmTasks()
    // tells them apart by the count.
    if (parts.size() >= 3 && parts[0] == "TVWalls" && parts[2] == "AlarmTasks") {
        return alarmTasks(request, parts);
    }
    if (parts.size() == 4 && parts[0] == "TVWalls" && parts[2] == "Monitor" && parts[3] == "LinkConfig") {
        return link(request, parts[1]);
    }
    return Reply::envelope(kBadBody);
}

std::string OvraWallPorts::serialPort(uint32_t id) const
{
    auto it = m_serial.find(id);
    return it == m_serial.end() ? std::string() : it->second;
}

std::string OvraWallPorts::monitorFormat(uint32_t id) const
{
    auto it = m_monitors.find(id);
    if (it == m_monitors.end()) {
        return std::string();
    }
    // The map holds the whole monitor as text, so the format is parsed out on each call.
    json::Tree monitor(cJSON_Parse(it->second.c_str()));
    return json::text(monitor.get(), "Format");
}

std::string OvraWallPorts::alarmTask(uint32_t wall, uint32_t id) const
{
    auto it = m_tasks.find({wall, id});
    return it == m_tasks.end() ? std::string() : it->second;
}

std::string OvraWallPorts::monitorLink(const std::string &wallSegment) const
{
    auto it = m_links.find(wallSegment);
    return it == m_links.end() ? std::string() : it->second;
}

// A result of 0 means either that nothing was set or that 0 was set.
uint32_t OvraWallPorts::orderNumber(const std::string &kind, uint32_t id) const
{
    auto it = m_orderNumbers.find(kind + "/" + std::to_string(id));
    return it == m_orderNumbers.end() ? 0 : it->second;
}

// ---- serial ports

Reply OvraWallPorts::serialList() const
{
    std::vector<std::string> items;
    for (const auto &port : m_serial) {
        items.push_back(port.second);
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(items.size()) + ",\"SerialInfoList\":[" + json::joined(items) +
                                  "]}");
}

Reply OvraWallPorts::setSerial(const Request &request, uint32_t id)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    // The default of -1 equals no unsigned ID, so a body without "ID" is refused like one naming
    // another port: a PUT to "Serial/2" with ID 1 fails, and so does "Serial/3", which does not
    // exist.
    if (body == nullptr || json::number(body.get(), "ID", -1) != static_cast<long long>(id) ||
        m_serial.count(id) == 0) {
        return Reply::envelope(kBadBody);
    }
    // The setter's singular keys are kept under the list's plural ones.
    json::Tree port(cJSON_Parse(
        entryJson(body.get(), {"ID", "Type", "Index", "SerialMode", "WorkMode", "BaudRate", "Parity", "FlowCtrl"})
            .c_str()));
    cJSON_AddNumberToObject(port.get(), "DataBits", static_cast<double>(json::number(body.get(), "DataBit")));
    cJSON_AddNumberToObject(port.get(), "StopBits", static_cast<double>(json::number(body.get(), "StopBit")));
    // The new text replaces the old one whole; nothing of the former setting is merged in.
    m_serial[id] = json::printed(port.get());
    return Reply::envelope(0);
}

// ---- channel order numbers

Reply OvraWallPorts::channelOrder(const Request &request)
{
    static const std::vector<const char *> kKeys = {"ReqSeq", "ChannelID", "StreamType", "OrderNO"};
    if (request.method == "GET") {
        std::vector<std::string> items;
        for (const auto &entry : m_orders) {
            items.push_back(entry.second);
        }
        return Reply::envelope(0, "{\"Num\":" + std::to_string(items.size()) + ",\"ChannelOrderNOList\":[" +
                                      json::joined(items) + "]}");
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (body == nullptr) {
        return Reply::envelope(kBadBody);
    }
    // Channel and stream type together identify an entry, so channel 5 with stream 0 and channel 5
    // with stream 1 are kept side by side.
    auto keyOf = [](const cJSON *entry) {
        return std::make_pair(static_cast<uint32_t>(json::number(entry, "ChannelID")),
                              static_cast<uint32_t>(json::number(entry, "StreamType")));
    };
    if (request.method == "PUT") {
        // A PUT body is itself one entry, not a list, and it changes an existing entry but never
        // adds one.
        if (m_orders.count(keyOf(body.get())) == 0) {
            return Reply::envelope(kNoSuchEntry);
        }
        m_orders[keyOf(body.get())] = entryJson(body.get(), kKeys);
        return Reply::envelope(0);
    }
    const cJSON *list = arrayOf(body.get(), "ChannelOrderNOList");
    if (list == nullptr) {
        return Reply::envelope(kBadBody);
    }
    std::vector<std::string> results;
    for (const cJSON *entry = list->child; entry != nullptr; entry = entry->next) {
        const auto key = keyOf(entry);
        if (request.method == "POST") {
            // Posting a known channel and stream again overwrites the entry, yet the answer still
            // carries a new ID. That ID is not stored; later requests find the entry by its key.
            m_orders[key] = entryJson(entry, kKeys);
            results.push_back("{\"ReqSeq\":" + std::to_string(json::number(entry, "ReqSeq")) +
                              ",\"ResultCode\":0,\"ID\":" + std::to_string(m_nextOrderID++) + "}");
        } else {
            // A missing entry is reported in its own result while the envelope still says 0. If
            // the list names the same key twice, the first gets 0 and the second kNoSuchEntry. The
            // "ID" in these results is the channel ID.
            const int code = m_orders.erase(key) != 0 ? 0 : kNoSuchEntry;
            results.push_back("{\"ID\":" + std::to_string(key.first) + ",\"ResultCode\":" + std::to_string(code) +
                              "}");
        }
    }
    return Reply::envelope(0, "{\"Status\":0,\"Num\":" + std::to_string(results.size()) + ",\"Result\":[" +
                                  json::joined(results) + "]}");
}

// ---- monitor resources

Reply OvraWallPorts::monitors(const Request &request)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (body == nullptr || request.method == "GET") {
        return Reply::envelope(kBadBody);
    }
    // One step per request, however many monitors it names; the answers to all three kinds of
    // change end with this value.
    const uint32_t lastChange = m_walls.advanceLastChange();
    const std::string tail = "\"LastChange\":" + std::to_string(lastChange) + "}";
    if (request.method == "DELETE") {
        for (long long id : json::numbers(body.get(), "MonitorList")) {
            // Unknown IDs are passed over silently, so deleting the same monitor twice succeeds
            // both times.
            m_monitors.erase(static_cast<uint32_t>(id));
        }
        return Reply::envelope(0, "{" + tail);
    }
    // The list goes by a different name when monitors are created than when they are changed.
    const cJSON *list = arrayOf(body.get(), request.method == "POST" ? "MonitorResourceInfoList" : "MonitorInfoList");
    if (list == nullptr) {
        return Reply::envelope(kBadBody);
    }
    std::vector<std::string> results;
    for (const cJSON *entry = list->child; entry != nullptr; entry = entry->next) {
        const std::string format = json::text(entry, "Format");
        if (format.empty()) {
            return Reply::envelope(kBadBody);
        }
        if (request.method == "PUT") {
            const uint32_t id = static_cast<uint32_t>(json::number(entry, "MonitorID"));
            if (m_monitors.count(id) == 0) {
                return Reply::envelope(kNoSuchEntry);
            }
            // The kept text is parsed and just its "Format" swapped, so the monitor stays tied to
            // the video output it was created with.
            json::Tree monitor(cJSON_Parse(m_monitors[id].c_str()));
            cJSON_ReplaceItemInObjectCaseSensitive(monitor.get(), "Format", cJSON_CreateString(format.c_str()));
            m_monitors[id] = json::printed(monitor.get());
            continue;
        }
        const uint32_t id = m_nextMonitor++;
        const std::string out = std::to_string(json::number(entry, "VideoOutID"));
        json::Tree monitor(cJSON_CreateObject());
        cJSON_AddNumberToObject(monitor.get(), "VideoOutID", static_cast<double>(json::number(entry, "VideoOutID")));
        cJSON_AddStringToObject(monitor.get(), "Format", format.c_str());
        m_monitors[id] = json::printed(monitor.get());
        // Pairs each output with its new monitor so that the client can match them: the first two
        // outputs ever posted, say 4 and 9, come back with monitors 101 and 102.
        results.push_back("{\"VideoOutID\":" + out + ",\"MonitorID\":" + std::to_string(id) + "}");
    }
    if (request.method == "PUT") {
        return Reply::envelope(0, "{" + tail);
    }
    return Reply::envelope(0, "{\"MonitorNum\":" + std::to_string(results.size()) + ",\"MonitorResultInfoList\":[" +
                                  json::joined(results) + "]," + tail);
}

// ---- alarm tasks

Reply OvraWallPorts::alarmTasks(const Request &request, const std::vector<std::string> &parts)
{
    const uint32_t wall = json::segmentId(parts[1]);
    if (parts.size() == 3 && request.method == "GET") {
        std::vector<std::string> items;
        for (const auto &task : m_tasks) {
            // The map is sorted by wall, then task, so what passes this test comes out in
            // ascending task order.
            if (task.first.first != wall) {
                continue;
            }
            json::Tree full(cJSON_Parse(task.second.c_str()));
            json::Tree summary(cJSON_CreateObject());
            // The IDs are taken from the map key and the path; the kept text supplies just the
            // name and description.
            cJSON_AddNumberToObject(summary.get(), "TaskID", task.first.second);
            cJSON_AddNumberToObject(summary.get(), "TVWallID", wall);
            cJSON_AddStringToObject(summary.get(), "Name", json::text(full.get(), "Name").c_str());
            cJSON_AddStringToObject(summary.get(), "Describe", json::text(full.get(), "Describe").c_str());
            items.push_back(json::printed(summary.get()));
        }
        return Reply::envelope(0, "{\"Num\":" + std::to_string(items.size()) + ",\"AlarmTaskInfoList\":[" +
                                      json::joined(items) + "]}");
    }
    if (parts.size() == 4 && request.method == "GET") {
        auto it = m_tasks.find({wall, json::segmentId(parts[3])});
        return it == m_tasks.end() ? Reply::envelope(kNoSuchEntry) : Reply::envelope(0, it->second);
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    // The body must name the same wall as the path, for creating and for changing; -1 makes a
    // missing "TVWallID" fail.
    if (body == nullptr || json::number(body.get(), "TVWallID", -1) != static_cast<long long>(wall)) {
        return Reply::envelope(kBadBody);
    }
    if (parts.size() == 3 && request.method == "POST") {
        // One counter serves all walls: if wall 1 gets task 1, the next task on wall 2 is 2.
        // deleteAlarmTasks() relies on this, as it is given IDs without a wall.
        const uint32_t id = m_nextTask++;
        cJSON_ReplaceItemInObjectCaseSensitive(body.get(), "TaskID", cJSON_CreateNumber(id));
        m_tasks[{wall, id}] = json::printed(body.get());
        // The new ID travels in the envelope's third argument, and the data object stays empty.
        return Reply::envelope(0, "{}", std::to_string(id));
    }
    if (parts.size() == 4 && request.method == "PUT") {
        const uint32_t id = json::segmentId(parts[3]);
        if (m_tasks.count({wall, id}) == 0) {
            return Reply::envelope(kNoSuchEntry);
        }
        // Replaces the whole task with the body, so the client has to send the fields it wants to
        // keep.
        m_tasks[{wall, id}] = json::printed(body.get());
        return Reply::envelope(0);
    }
    return Reply::envelope(kBadBody);
}

Reply OvraWallPorts::deleteAlarmTasks(const Request &request)
{
    json::Tree body(cJSON_Parse(request.body.c_str()));
    std::vector<std::string> results;
    for (long long id : json::numbers(body.get(), "IDList")) {
        int code = kNoSuchEntry;
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
            if (it->first.second == static_cast<uint32_t>(id)) {
                // Erasing invalidates the iterator, so the loop has to end here; as IDs are unique
                // across walls, there is no second match to look for.
                m_tasks.erase(it);
                code = 0;
                break;
            }
        }
        results.push_back("{\"ID\":" + std::to_string(id) + ",\"ResultCode\":" + std::to_string(code) + "}");
    }
    return Reply::envelope(0, "{\"Result\":[" + json::joined(results) + "]}");
}

// ---- monitor links

Reply OvraWallPorts::link(const Request &request, const std::string &wallSegment)
{
    if (request.method == "GET") {
        // Links are keyed by the wall's path segment as text, not as a number, and monitorLink()
        // must be asked with that same text.
        auto it = m_links.find(wallSegment);
        return it == m_links.end() ? Reply::envelope(kNoSuchEntry) : Reply::envelope(0, it->second);
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (request.method != "PUT" || !cJSON_IsObject(body.get())) {
        return Reply::envelope(kBadBody);
    }
    m_links[wallSegment] = json::printed(body.get());
    return Reply::envelope(0);
}

}  // namespace devsim
