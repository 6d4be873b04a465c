#include "ovra_firmware.h"
#include "auth_params.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace devsim {

namespace {

const char kUpgrade[] = "/OVRA/V1.0/System/Upgrade";
const char kUpgradeChl[] = "/OVRA/V1.0/Channels/System/Upgrade";
const char kUpload[] = "/OVRA/V1.0/System/UploadFirmware";
const char kUploadChl[] = "/OVRA/V1.0/Channels/System/UploadFirmware";
const char kStatus[] = "/OVRA/V1.0/System/UpgradeStatus";
const char kStatuses[] = "/OVRA/V1.0/Channels/System/UpgradeStatuses";

constexpr int32_t kFromFile = 3;

int hexValue(char c)
{
    if (std::isdigit(static_cast<unsigned char>(c))) {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The percent-decoded value of one query parameter; false when absent.
bool queryValue(const std::string &query, const std::string &key, std::string *value)
{
    size_t at = 0;
    while (at <= query.size()) {
        size_t end = query.find('&', at);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string pair = query.substr(at, end - at);
        if (pair.compare(0, key.size() + 1, key + "=") == 0) {
            value->clear();
            for (size_t i = key.size() + 1; i < pair.size(); ++i) {
                if (pair[i] == '%' && i + 2 < pair.size() && hexValue(pair[i + 1]) >= 0 &&
                    hexValue(pair[i + 2]) >= 0) {
                    *value += static_cast<char>(hexValue(pair[i + 1]) * 16 + hexValue(pair[i + 2]));
                    i += 2;
                } else {
                    *value += pair[i] == '+' ? ' ' : pair[i];
                }
            }
            return true;
        }
        at = end + 1;
    }
    return false;
}

}  // namespace

OvraFirmware::OvraFirmware(std::string expectedMd5, uint32_t percentStep)
    : m_expectedMd5(std::move(expectedMd5)), m_percentStep(std::max<uint32_t>(percentStep, 1))
{
    std::transform(m_expectedMd5.begin(), m_expectedMd5.end(), m_expectedMd5.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
}

const std::vector<std::pair<std::string, std::string>> &OvraFirmware::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"PUT", kUpgrade}, {"PUT", kUpgradeChl}, {"POST", kUpload},
        {"POST", kUploadChl}, {"GET", kStatus},  {"GET", kStatuses},
    };
    return kRoutes;
}

Reply OvraFirmware::handle(const Request &request)
{
    if (request.path == kUpgrade || request.path == kUpgradeChl) {
        return upgrade(request, request.path == kUpgradeChl);
    }
    if (request.path == kUpload || request.path == kUploadChl) {
        return upload(request, request.path == kUploadChl);
    }
    return request.path == kStatus ? status() : statuses();
}

Reply OvraFirmware::upgrade(const Request &request, bool channels)
{
    cJSON *root = cJSON_Parse(request.body.c_str());
    const cJSON *type = cJSON_GetObjectItemCaseSensitive(root, "UpgradeType");
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(root, "Channels");
    Task task;
    bool ok = cJSON_IsNumber(type);
    if (ok && channels) {
        ok = cJSON_IsArray(list) && cJSON_GetArraySize(list) > 0;
        for (const cJSON *item = ok ? list->child : nullptr; item != nullptr; item = item->next) {
            ok = ok && cJSON_IsNumber(item) && item->valuedouble >= 0;
            task.channels.push_back(ok ? static_cast<uint32_t>(item->valuedouble) : 0);
        }
    }
    if (ok) {
        task.type = static_cast<int32_t>(type->valuedouble);
    }
    cJSON_Delete(root);
    if (!ok) {
        return Reply::envelope(kBadBody, "{}");
    }
    task.id = "fw-" + std::to_string(m_nextTask++);
    task.loaded = task.type != kFromFile;  // other kinds fetch their image themselves
    m_tasks.push_back(task);
    return Reply::envelope(0, "{\"UpgradeTaskID\":\"" + task.id + "\"}");
}

OvraFirmware::Task *OvraFirmware::findTask(const std::string &id, bool channels)
{
    for (Task &task : m_tasks) {
        if (task.id == id && task.channels.empty() != channels) {
            return &task;
        }
    }
    return nullptr;
}

Reply OvraFirmware::upload(const Request &request, bool channels)
{
    std::string taskId;
    const bool named = queryValue(request.query, "UpgradeTaskID", &taskId);
    Task *task = named ? findTask(taskId, channels) : nullptr;
    if (named ? task == nullptr : channels) {
        return Reply::envelope(kNoSuchTask, "{}");
    }
    OvraFirmwareUpload received;
    received.taskId = taskId;
    FormPart part;
    if (!formPart(request, "file", &part)) {
        return Reply::envelope(kBadForm, "{}");
    }
    received.fileName = part.fileName;
    received.bytes = part.content;
    received.md5 = md5Hex(received.bytes);
    received.channels = task != nullptr ? task->channels : std::vector<uint32_t>();
    received.accepted = m_expectedMd5.empty() || received.md5 == m_expectedMd5;
    m_uploads.push_back(received);
    if (!received.accepted) {
        return Reply::envelope(kBadImage, "{}");
    }
    if (task == nullptr) {
        // The device's own upgrade, without a task of its own.
        m_tasks.push_back(Task());
        task = &m_tasks.back();
    }
    task->loaded = true;
    task->percent = 0;
    return Reply::envelope(0, "{}");
}

std::string OvraFirmware::progress(Task &task)
{
    int state = kIdle;
    if (task.loaded) {
        task.percent = std::min<uint32_t>(100, task.percent + m_percentStep);
        state = task.percent < 100 ? kUpgrading : kDone;
    }
    return "\"Status\":" + std::to_string(state) + ",\"Percent\":" + std::to_string(task.percent);
}

Reply OvraFirmware::status()
{
    for (auto it = m_tasks.rbegin(); it != m_tasks.rend(); ++it) {
        if (it->channels.empty()) {
            return Reply::envelope(0, "{" + progress(*it) + "}");
        }
    }
    return Reply::envelope(0, "{\"Status\":0,\"Percent\":0}");
}

Reply OvraFirmware::statuses()
{
    std::string list;
    for (auto it = m_tasks.rbegin(); it != m_tasks.rend(); ++it) {
        if (it->channels.empty()) {
            continue;
        }
        // One read advances the task once, for all of its channels.
        const std::string entry = progress(*it);
        for (uint32_t channel : it->channels) {
            list += std::string(list.empty() ? "" : ",") + "{\"ID\":" + std::to_string(channel) + "," + entry + "}";
        }
        break;
    }
    return Reply::envelope(0, "{\"UpgradeStatuses\":[" + list + "]}");
}

}  // namespace devsim
