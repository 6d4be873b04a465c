/*
 * Keeps face-recognition monitoring tasks and face members as JSON text, keyed by IDs it assigns
 * itself. handle() routes by path: the member list, the task collection, or one task with an
 * optional part name behind its ID. Changing a task means parsing its stored text, merging the
 * sent members in and printing it back, so the maps never hold cJSON trees. Each handler therefore
 * frees the trees it parsed before it returns.
 */
#include "ovra_monitors.h"

#include "devsim_json.h"

#include <cjson/cJSON.h>

#include <cstdlib>

namespace devsim {

namespace {

using json::setNumber;
using json::queryNumber;

const char kMonitor[] = "/OVRA/V1.0/Smart/Face/Recognition/Monitor";
const char kMembers[] = "/OVRA/V1.0/Smart/Face/Member";

// cJSON hands out a heap string that the caller must release, so it is copied and freed here. A
// failed print gives empty text.
std::string printed(const cJSON *item)
{
    char *text = cJSON_PrintUnformatted(item);
    std::string out = text != nullptr ? text : "";
    cJSON_free(text);
    return out;
}

// A missing key or a value that is not a number counts as 0.
uint32_t numberOf(const cJSON *obj, const char *key)
{
    const cJSON *item = cJSON_GetObjectItemCaseSensitive(obj, key);
    return cJSON_IsNumber(item) ? static_cast<uint32_t>(item->valuedouble) : 0u;
}


// The members of from moved into to, replacing those of the same name.
void merge(cJSON *to, cJSON *from)
{
    // Detaching passes ownership from one tree to the other, so from ends up empty but still has
    // to be deleted by the caller. The old member goes first because adding would otherwise leave
    // two of one name. Only the top level is merged: {"A":1,"B":{"C":2}} with {"B":{"D":3}}
    // becomes {"A":1,"B":{"D":3}}, and C is lost.
    while (from->child != nullptr) {
        cJSON *item = cJSON_DetachItemViaPointer(from, from->child);
        cJSON_DeleteItemFromObjectCaseSensitive(to, item->string);
        cJSON_AddItemToObject(to, item->string, item);
    }
}

}  // namespace

const std::vector<std::pair<std::string, std::string>> &OvraMonitors::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"*", kMonitor},
        {"*", std::string(kMonitor) + "/*"},
        {"POST", kMembers},
    };
    return kRoutes;
}

std::string OvraMonitors::task(uint32_t id) const
{
    auto it = m_tasks.find(id);
    return it == m_tasks.end() ? std::string() : it->second;
}

std::string OvraMonitors::member(uint32_t id) const
{
    auto it = m_members.find(id);
    return it == m_members.end() ? std::string() : it->second;
}

Reply OvraMonitors::handle(const Request &request)
{
    if (request.path == kMembers) {
        return addMembers(request);
    }
    if (request.path == kMonitor) {
        if (request.method == "GET") {
            return listTasks(request);
        }
        // Methods other than GET and POST all reach deleteTasks(), which refuses those that are
        // not DELETE.
        return request.method == "POST" ? addTask(request) : deleteTasks(request);
    }
    // sizeof includes the closing zero byte, which here makes up for the slash after the prefix.
    // ".../Monitor/12/Plan" leaves "12/Plan", split into ID 12 and part "Plan"; with no second
    // slash the part is empty and the whole task is meant.
    const std::string rest = request.path.substr(sizeof(kMonitor));
    const size_t slash = rest.find('/');
    const std::string idText = rest.substr(0, slash);
    if (idText.empty() || idText.find_first_not_of("0123456789") != std::string::npos) {
        return Reply::code(404);
    }
    const uint32_t id = static_cast<uint32_t>(std::strtoul(idText.c_str(), nullptr, 10));
    return taskPart(id, slash == std::string::npos ? std::string() : rest.substr(slash + 1), request);
}

Reply OvraMonitors::listTasks(const Request &request)
{
    const uint32_t limit = queryNumber(request.query, "Limit", 0xFFFFFFFFu);
    const uint32_t offset = queryNumber(request.query, "Offset", 0);
    const uint32_t only = queryNumber(request.query, "ID", 0);
    std::string list;
    uint32_t index = 0;
    uint32_t num = 0;
    for (const auto &entry : m_tasks) {
        // Filtered before index is counted, so the offset applies to matching tasks only. An ID of
        // 0 means no filter.
        if (only != 0 && entry.first != only) {
            continue;
        }
        // Tasks come in ascending ID order. With five tasks, Offset 1 and Limit 2, the first is
        // skipped, the second and third are listed and the rest passed over. Num in the reply is
        // the size of this page, not the total.
        if (index++ < offset || num >= limit) {
            continue;
        }
        list += (list.empty() ? "" : ",") + entry.second;
        ++num;
    }
    return Reply::envelope(0, "{\"Num\":" + std::to_string(num) + ",\"MonitorList\":[" + list + "]}");
}

Reply OvraMonitors::addTask(const Request &request)
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    if (!cJSON_IsObject(body)) {
        cJSON_Delete(body);
        return Reply::envelope(kBadBody);
    }
    const uint32_t id = m_nextTask++;
    setNumber(body, "ID", id);
    // Every channel takes the task.
    const cJSON *base = cJSON_GetObjectItemCaseSensitive(body, "MonitorBaseInfo");
    // cJSON lookups accept a null object, so a body without MonitorBaseInfo or its channel list
    // needs no check of its own: the task is still kept and the reply lists no results.
    const cJSON *channels = cJSON_GetObjectItemCaseSensitive(base, "ChannelIDList");
    std::string results;
    uint32_t num = 0;
    // One task serves all its channels: ChannelIDList [3,4] gives two results with the same
    // MonitorID.
    for (const cJSON *c = cJSON_IsArray(channels) ? channels->child : nullptr; c != nullptr; c = c->next) {
        results += (results.empty() ? "" : ",") + std::string("{\"ChannelID\":") +
                   std::to_string(static_cast<uint32_t>(c->valuedouble)) + ",\"ResultCode\":0,\"MonitorID\":" +
                   std::to_string(id) + "}";
        ++num;
    }
    m_tasks[id] = printed(body);
    cJSON_Delete(body);
    return Reply::envelope(0, "{\"Num\":" + std::to_string(num) + ",\"MonitorResultList\":[" + results + "]}");
}

Reply OvraMonitors::deleteTasks(const Request &request)
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    const cJSON *ids = cJSON_GetObjectItemCaseSensitive(body, "MonitorIDList");
    if (request.method != "DELETE" || !cJSON_IsArray(ids)) {
        cJSON_Delete(body);
        return Reply::envelope(kBadBody);
    }
    std::string results;
    uint32_t num = 0;
    for (const cJSON *item = ids->child; item != nullptr; item = item->next) {
        const uint32_t id = static_cast<uint32_t>(item->valuedouble);
        // Each ID gets its own result and a failure does not stop the rest. If task 5 is held,
        // [5,5] gives 0 and then kNoSuchTask, while the envelope status stays 0.
        const int code = m_tasks.erase(id) != 0 ? 0 : kNoSuchTask;
        results += (results.empty() ? "" : ",") + std::string("{\"ResultCode\":") + std::to_string(code) +
                   ",\"ID\":" + std::to_string(id) + "}";
        ++num;
    }
    cJSON_Delete(body);
    return Reply::envelope(0, "{\"Num\":" + std::to_string(num) + ",\"Result\":[" + results + "]}");
}

Reply OvraMonitors::taskPart(uint32_t id, const std::string &part, const Request &request)
{
    auto it = m_tasks.find(id);
    if (it == m_tasks.end()) {
        return Reply::envelope(kNoSuchTask);
    }
    // Returns at once because erasing invalidates the iterator, which the end of this method
    // writes through.
    if (part.empty() && request.method == "DELETE") {
        m_tasks.erase(it);
        return Reply::envelope(0);
    }
    cJSON *task = cJSON_Parse(it->second.c_str());
    // Parsed for PUT alone, so a non-null body further down means a change and a null one a read.
    cJSON *body = request.method == "PUT" ? cJSON_Parse(request.body.c_str()) : nullptr;
    if (request.method == "PUT" && !cJSON_IsObject(body)) {
        cJSON_Delete(task);
        cJSON_Delete(body);
        return Reply::envelope(kBadBody);
    }
    // Stays in place for a part name that none of the branches below knows.
    Reply reply = Reply::code(404);
    if (part.empty() || part == "LinkageActions" || part == "Plan") {
        if (body != nullptr) {
            merge(task, body);
            // The merged body may carry an ID of its own; this puts back the one the task is filed
            // under.
            setNumber(task, "ID", id);
            reply = Reply::envelope(0);
        } else if (part.empty()) {
            reply = Reply::envelope(0, printed(task));
        } else {
            const char *keys[2] = {"LinkageStrategyNum", "LinkageStrategy"};
            if (part == "Plan") {
                keys[0] = "MonitorDefenceInfo";
                keys[1] = "WeekPlan";
            }
            cJSON *out = cJSON_CreateObject();
            for (const char *key : keys) {
                const cJSON *item = cJSON_GetObjectItemCaseSensitive(task, key);
                if (item != nullptr) {
                    // Copied because the task still owns the item, and both trees are deleted
                    // separately. A key the task lacks is left out of the answer.
                    cJSON_AddItemToObject(out, key, cJSON_Duplicate(item, 1));
                }
            }
            reply = Reply::envelope(0, printed(out));
            cJSON_Delete(out);
        }
    } else if (part == "RuleInfo") {
        // base is a node inside task, so merging into it changes what is stored below, and
        // deleting task frees it. A task without one gets an empty object, which a read answers as
        // {}.
        cJSON *base = cJSON_GetObjectItemCaseSensitive(task, "MonitorBaseInfo");
        if (base == nullptr) {
            base = cJSON_AddObjectToObject(task, "MonitorBaseInfo");
        }
        if (body != nullptr) {
            merge(base, body);
            reply = Reply::envelope(0);
        } else {
            reply = Reply::envelope(0, printed(base));
        }
    }
    // Until here the changes exist in the parsed tree alone; this makes them the kept task.
    it->second = printed(task);
    cJSON_Delete(task);
    cJSON_Delete(body);
    return reply;
}

Reply OvraMonitors::addMembers(const Request &request)
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(body, "MemberList");
    if (!cJSON_IsArray(list)) {
        cJSON_Delete(body);
        return Reply::envelope(kBadBody);
    }
    std::string results;
    uint32_t num = 0;
    for (const cJSON *item = list->child; item != nullptr; item = item->next) {
        // A copy takes the new MemberID, leaving the request's own list unchanged while it is
        // walked.
        cJSON *member = cJSON_Duplicate(item, 1);
        const uint32_t id = m_nextMember++;
        setNumber(member, "MemberID", id);
        m_members[id] = printed(member);
        // ReqSeq is echoed from the request so the client can match each assigned ID to the member
        // it sent.
        results += (results.empty() ? "" : ",") + std::string("{\"ReqSeq\":") +
                   std::to_string(numberOf(item, "ReqSeq")) + ",\"ResultCode\":0,\"ID\":" + std::to_string(id) + "}";
        ++num;
        cJSON_Delete(member);
    }
    cJSON_Delete(body);
    return Reply::envelope(0, "{\"Num\":" + std::to_string(num) + ",\"Status\":0,\"Result\":[" + results + "]}");
}

}  // namespace devsim
