/*
 * Requests about an LED wall are sorted by path: the wall's exact path goes to the layout code,
 * paths with certain endings to file or body-less handling, and whatever is left to a map of JSON
 * settings. The order of these tests matters, because the settings branch accepts any path. One
 * change counter is shared by layout changes and writes to the seam-calibration switch; other
 * settings and files leave it alone. No locking is done here, so calls must come one at a time.
 */
#include "ovra_led.h"

#include <cjson/cJSON.h>

#include "devsim_json.h"

namespace devsim {

namespace {

const char kLEDWall[] = "/OVRA/V1.0/System/Displayer/LEDWall";
const char kSeamEnabled[] = "/OVRA/V1.0/System/Displayer/LED/SeamCalibration/Enabled";

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the tail.
bool endsWith(const std::string &text, const std::string &tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isFilePath(const std::string &path)
{
    return endsWith(path, "/PointCalibration/BrightFile") || endsWith(path, "/PointCalibration/ChromaFile") ||
           endsWith(path, "/ScreenParamFile") || endsWith(path, "/ReceiveCard/Upgrade");
}

bool takesNoBody(const std::string &path)
{
    return endsWith(path, "/ReceiveCards/Commit") || endsWith(path, "/ReceiveCard/Reboot") ||
           endsWith(path, "/SeamCalibration/Reset") || endsWith(path, "/SeamCalibration/Commit");
}

}  // namespace

const std::vector<std::pair<std::string, std::string>> &OvraLed::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"*", kLEDWall},
        {"*", std::string(kLEDWall) + "/*"},
        {"*", "/OVRA/V1.0/System/Displayer/LED/*"},
        {"*", "/OVRA/V1.0/System/Displayer/Output/ReceiveCards"},
        {"*", "/OVRA/V1.0/System/Displayer/Output/ReceiveCards/*"},
        {"*", "/OVRA/V1.0/System/Displayer/ReceiveCard/*"},
        {"*", "/OVRA/V1.0/System/Displayer/ScreenParamFile"},
        {"*", "/OVRA/V1.0/System/Displayer/Outputs/Capabilities"},
        {"*", "/OVRA/V1.0/System/Displayer/Inputs/Capabilities"},
        {"*", "/OVRA/V1.0/System/Displayer/Input/*"},
        {"*", "/OVRA/V1.0/System/Displayer/ResolutionAdvancedParameters"},
        {"*", "/OVRA/V1.0/System/Displayer/ProgressStatus"},
    };
    return kRoutes;
}

std::string OvraLed::file(const std::string &target) const
{
    auto it = m_files.find(target);
    return it == m_files.end() ? std::string() : it->second;
}

Reply OvraLed::handle(const Request &request)
{
    if (request.path == kLEDWall) {
        return layoutRequest(request);
    }
    // Must precede the settings branch, which would parse an upload as JSON and refuse it, and
    // would answer "{}" instead of 404 for a file never stored.
    if (isFilePath(request.path)) {
        return fileRequest(request);
    }
    if (takesNoBody(request.path)) {
        return Reply::envelope(request.method == "PUT" && request.body.empty() ? 0 : kBadBody, "{}");
    }
    if (request.method == "GET") {
        auto it = m_settings.find(request.path);
        return Reply::envelope(0, it == m_settings.end() ? "{}" : it->second);
    }
    // Unparsable text gives a null tree, which fails the object test too, so one check covers
    // broken JSON, arrays and plain values.
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if ((request.method != "PUT" && request.method != "POST") || !cJSON_IsObject(body.get())) {
        return Reply::envelope(kBadBody, "{}");
    }
    // Keeps the compact reprint, so a later GET may differ in spacing from what was sent. The
    // query is not part of the key.
    m_settings[request.path] = json::printed(body.get());
    if (request.path == kSeamEnabled) {
        ++m_lastChange;
        return Reply::envelope(0, "{\"ID\":1,\"LastChange\":" + std::to_string(m_lastChange) + "}");
    }
    return Reply::envelope(0, "{}");
}

Reply OvraLed::layoutRequest(const Request &request)
{
    if (request.method == "GET") {
        return m_layout.empty() ? Reply::envelope(kNoLayout, "{}") : Reply::envelope(0, m_layout);
    }
    if (request.method == "DELETE") {
        if (m_layout.empty()) {
            return Reply::envelope(kNoLayout, "{}");
        }
        m_layout.clear();
        return Reply::envelope(0, "{\"LastChange\":" + std::to_string(++m_lastChange) + "}");
    }
    json::Tree body(cJSON_Parse(request.body.c_str()));
    if (!cJSON_IsObject(body.get()) || (request.method != "POST" && request.method != "PUT") ||
        (request.method == "PUT" && m_layout.empty())) {
        // A PUT without a layout reports kNoLayout even when its body is bad as well.
        return Reply::envelope(m_layout.empty() && request.method == "PUT" ? kNoLayout : kBadBody, "{}");
    }
    uint32_t id = 0;
    // POST replaces any layout under a fresh ID, while PUT keeps the ID read back from the stored
    // text. From a new object, POST gives ID 1 and LastChange 2, PUT ID 1 and 3, DELETE 4, and the
    // next POST ID 2 and 5.
    if (request.method == "POST") {
        id = m_nextID++;
    } else {
        json::Tree kept(cJSON_Parse(m_layout.c_str()));
        id = static_cast<uint32_t>(json::number(kept.get(), "ID"));
    }
    json::setNumber(body.get(), "ID", id);
    m_layout = json::printed(body.get());
    ++m_lastChange;
    return Reply::envelope(0, "{\"ID\":" + std::to_string(id) + ",\"LastChange\":" + std::to_string(m_lastChange) +
                                  "}");
}

Reply OvraLed::fileRequest(const Request &request)
{
    const std::string target = request.query.empty() ? request.path : request.path + "?" + request.query;
    if (request.method == "GET") {
        auto it = m_files.find(target);
        return it == m_files.end() ? Reply::code(404) : Reply::binary(it->second);
    }
    FormPart part;
    if (request.method != "POST" || !formPart(request, "file", &part)) {
        return Reply::envelope(kBadBody, "{}");
    }
    // An empty upload still creates an entry, so a GET finds it and does not answer 404.
    m_files[target] = part.content;
    return Reply::envelope(0, "{}");
}

}  // namespace devsim
