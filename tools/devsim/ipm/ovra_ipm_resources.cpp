// The information-publishing server's order plans, publish-check switch,
// media materials and their chunked upload, sub-systems with their device
// bindings, and database resources with their table data.
#include <cctype>
#include <string>

#include "auth_params.h"
#include "ovra_ipm.h"
#include "ovra_ipm_util.h"

namespace devsim {

using namespace ipm_util;

namespace {

// Lets cJSON do the escaping for text pasted into JSON that is put together by hand: a"b comes
// back as "a\"b", with the outer quotes included.
std::string quoted(const std::string &text)
{
    Json s(cJSON_CreateString(text.c_str()));
    return printed(s.get());
}

// Undoes the %XX escapes of a path segment or query value, so "task%201" becomes "task 1". A %
// without two hex digits after it is kept as it stands, and + is not turned into a space.
std::string percentDecoded(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test comes first so that both digits exist before they are read. The hex
        // tests also make sure std::stoi gets only valid digits and can't throw.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step skips the % sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Compares without regard to upper and lower case, because the hex digits of an MD5 may be written
// either way.
bool sameText(const std::string &a, const std::string &b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts are needed: std::tolower is undefined for negative values, which a plain char
        // can have.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The object with key replaced by a number (added when missing).
std::string withNumber(const cJSON *obj, const char *key, double value)
{
    // Works on a copy, so the caller's tree stays as it was. Anything that isn't an object, null
    // included, starts from an empty one.
    Json copy(cJSON_IsObject(obj) ? cJSON_Duplicate(obj, true) : cJSON_CreateObject());
    // Adding a number doesn't replace an existing key, so the old one has to go first.
    cJSON_DeleteItemFromObjectCaseSensitive(copy.get(), key);
    cJSON_AddNumberToObject(copy.get(), key, value);
    return printed(copy.get());
}

// The listed object of a body: its keys but the key of the RSA key.
std::string withoutKey(const cJSON *body)
{
    // The duplicate keeps the request's body whole for the code that still reads it. Only
    // RSAPublicKey is dropped; other keys stay as they were sent.
    Json copy(cJSON_Duplicate(body, true));
    cJSON_DeleteItemFromObjectCaseSensitive(copy.get(), "RSAPublicKey");
    return printed(copy.get());
}

// Gives the map's values in key order. For the maps used here that is ID order, which keeps the
// entries of a page steady between requests.
template <typename Map>
std::vector<std::string> values(const Map &map)
{
    std::vector<std::string> out;
    for (const auto &entry : map) {
        out.push_back(entry.second);
    }
    return out;
}

}  // namespace

// Zero becomes 1 because the loop that splits a new upload takes at most this many bytes per turn
// and would never end with 0. Tasks that already exist keep the sizes worked out when they were
// made.
void OvraIpm::setChunkSize(size_t bytes)
{
    m_chunkSize = bytes == 0 ? 1 : bytes;
}

// Joins the chunks by number, not by arrival. Chunks still missing add nothing, so before the
// upload is whole the result may have gaps; an unknown task gives an empty string. uploadChunk()
// takes the MD5 over this result.
std::string OvraIpm::uploadedBytes(const std::string &taskId) const
{
    auto it = m_uploads.find(taskId);
    std::string out;
    if (it != m_uploads.end()) {
        for (const std::string &chunk : it->second.chunks) {
            out += chunk;
        }
    }
    return out;
}

std::string OvraIpm::subSystemPassword(uint32_t id) const
{
    auto it = m_subSystemPins.find(id);
    return it != m_subSystemPins.end() ? it->second : std::string();
}

std::string OvraIpm::databasePassword(uint32_t id) const
{
    auto it = m_databasePins.find(id);
    return it != m_databasePins.end() ? it->second : std::string();
}

// Callers must look at the result before using plain and before changing any state, since after
// kKeyChanged plain hasn't been written.
int OvraIpm::password(const cJSON *body, std::string *plain) const
{
    // The key is compared before anything is decrypted, so a body made for an old key gets
    // kKeyChanged and not kBadCipher. This holds for a body without a PIN too.
    if (!m_crypto.isCurrentKey(member(body, "RSAPublicKey"))) {
        return kKeyChanged;
    }
    const std::string pin = text(body, "PIN");
    // No PIN is not an error: plain is emptied and each caller decides what an empty password
    // means.
    if (pin.empty()) {
        plain->clear();
        return 0;
    }
    return m_crypto.decrypt(pin, plain) ? 0 : kBadCipher;
}

// ---- order plans and the publish-check switch

Reply OvraIpm::orderPlanRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body)
{
    const std::string &m = request.method;
    // handle() sends a Publish path here only when it is exactly Publish/PublishCheck/Enable, so
    // the first segment is enough to recognise the switch.
    if (seg[0] == "Publish") {
        if (m == "POST") {
            const cJSON *value = member(body, "EnableCheck");
            if (!cJSON_IsNumber(value)) {
                return Reply::envelope(kBadBody, "{}");
            }
            m_enableCheck = value->valuedouble;
            return Reply::envelope(0, "{}");
        }
        // Any method other than POST reads the switch. The number is given back as it was set, and
        // is 0 before that.
        Json data(cJSON_CreateObject());
        cJSON_AddNumberToObject(data.get(), "EnableCheck", m_enableCheck);
        return Reply::envelope(0, printed(data.get()));
    }
    if (seg.size() == 1 && m == "POST") {
        const cJSON *order = member(body, "OrderInfo");
        if (!cJSON_IsObject(order)) {
            return Reply::envelope(kBadBody, "{}");
        }
        std::string ids;
        size_t count = 0;
        // Only the number of listed players counts, as their IDs aren't used. Each one yields a
        // separate plan with its own ID: from the starting counter, two players give plans 100 and
        // 101, and the reply has OrderIDNum 2 and the list 100,101.
        for (long long player : numbers(body, "PlayerIDList")) {
            (void)player;
            const uint32_t id = m_nextOrder++;
            // An OrderID inside the sent OrderInfo is replaced by the server's own.
            m_orderPlans[id] = withNumber(order, "OrderID", id);
            ids += (count++ == 0 ? "" : ",") + std::to_string(id);
        }
        return Reply::envelope(0, "{\"OrderIDNum\":" + std::to_string(count) + ",\"OrderIDList\":[" + ids + "]}");
    }
    if (seg.size() == 1 && m == "DELETE") {
        ResultRows rows;
        for (long long value : numbers(body, "OrderIDList")) {
            rows.add(idOf(value), m_orderPlans.erase(idOf(value)) != 0 ? 0 : kNoSuchObject);
        }
        return rows.reply();
    }
    if (seg.size() == 1 && m == "PUT") {
        // The ID comes from the body, not from the path. The body then replaces the stored plan
        // whole, and since its OrderID was the key just found, the plan keeps its number.
        auto it = m_orderPlans.find(idOf(number(body, "OrderID")));
        if (it == m_orderPlans.end()) {
            return Reply::envelope(kNoSuchObject, "{}");
        }
        it->second = printed(body);
        return Reply::envelope(0, "{}");
    }
    if (seg.size() == 2 && seg[1] == "Enable" && m == "PUT") {
        for (long long value : numbers(body, "OrderIDList")) {
            auto it = m_orderPlans.find(idOf(value));
            if (it == m_orderPlans.end()) {
                return Reply::envelope(kNoSuchObject, "{}");
            }
            Json plan(cJSON_Parse(it->second.c_str()));
            // Only Enable changes; the plan's other keys come through the parse and print. A plan
            // that had no Enable gets one.
            it->second = withNumber(plan.get(), "Enable", static_cast<double>(number(body, "Enable")));
        }
        return Reply::envelope(0, "{}");
    }
    if (seg.size() == 2 && seg[1] == "QueryByCondition" && m == "POST") {
        // All plans are copied first, then the page is cut out by start index and count.
        const std::vector<std::string> all = values(m_orderPlans);
        const auto range = page(request.query, all.size());
        return listReply(all.size(), range.first, "OrderInfoList",
                         std::vector<std::string>(all.begin() + static_cast<long>(range.first),
                                                  all.begin() + static_cast<long>(range.first + range.second)));
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

// ---- media materials

std::string OvraIpm::uploadState(const Upload &upload, bool withStatus) const
{
    // A chunk counts as received when its length equals the planned one. Planned sizes are at
    // least 1, so the empty string a chunk starts with always reads as missing.
    std::vector<std::string> chunks;
    for (size_t i = 0; i < upload.sizes.size(); ++i) {
        // ChunkID counts from 1 while the vectors count from 0.
        chunks.push_back("{\"ChunkID\":" + std::to_string(i + 1) + ",\"UploadStatus\":" +
                         std::to_string(upload.chunks[i].size() == upload.sizes[i] ? 1 : 0) + "}");
    }
    Json material(cJSON_Parse(upload.material.c_str()));
    // Status is left out of the reply that creates a task and included in the reply to a status
    // query. Size is read back from the creating body.
    return "{" + (withStatus ? "\"Status\":" + std::to_string(upload.status) + "," : std::string()) +
           "\"UploadTaskID\":" + quoted(upload.id) + ",\"Size\":" + std::to_string(number(material.get(), "Size")) +
           ",\"Num\":" + std::to_string(chunks.size()) + ",\"ChunkUploadStatusList\":[" + json::joined(chunks) + "]}";
}

Reply OvraIpm::uploadChunk(const Request &request, const std::string &taskId, uint32_t chunk)
{
    auto it = m_uploads.find(taskId);
    if (it == m_uploads.end()) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    Upload &upload = it->second;
    FormPart part;
    // The tests run from left to right and their order matters: the chunk number must be within 1
    // to the number of chunks before it may index sizes. The length must match exactly, so for
    // planned sizes 4096, 4096 and 1808, chunk 3 is taken only with 1808 bytes.
    if (chunk == 0 || chunk > upload.sizes.size() || !formPart(request, "file", &part) ||
        part.content.size() != upload.sizes[chunk - 1]) {
        return Reply::envelope(kBadChunk, "{}");
    }
    // A chunk sent again replaces the earlier bytes, and chunks may arrive in any order.
    upload.chunks[chunk - 1] = part.content;
    bool whole = true;
    for (size_t i = 0; i < upload.sizes.size(); ++i) {
        whole = whole && upload.chunks[i].size() == upload.sizes[i];
    }
    // The verdict is given once, when the last missing chunk arrives. Without the status test,
    // sending a chunk again after that would list the material a second time.
    if (whole && upload.status == kUploading) {
        // The hash covers the joined bytes of all chunks. No code moves a task on from kBadMd5, so
        // the client has to create a new one.
        upload.status = sameText(md5Hex(uploadedBytes(taskId)), upload.md5) ? kUploaded : kBadMd5;
        if (upload.status == kUploaded) {
            // The listed material starts from the creating body, so the OrgID given there is the
            // one that listing and deleting compare later. The upload task itself stays and can
            // still be asked for its status.
            Json material(cJSON_Parse(upload.material.c_str()));
            const uint32_t id = m_nextMaterial++;
            cJSON_DeleteItemFromObjectCaseSensitive(material.get(), "ID");
            cJSON_AddNumberToObject(material.get(), "PageNum", 0);
            cJSON_AddNumberToObject(material.get(), "VideoTimeLength", 0);
            m_materials[id] = withNumber(material.get(), "ID", id);
        }
    }
    return Reply::envelope(0, "{\"UploadStatus\":1}");
}

Reply OvraIpm::materialRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body)
{
    const std::string &m = request.method;
    if (seg[0] == "MaxUploadSize") {
        if (m == "POST") {
            // This value is only kept and given back; creating an upload doesn't compare its Size
            // with it.
            m_maxUploadSize = idOf(number(body, "MaxUploadSize"));
            return Reply::envelope(0, "{}");
        }
        return Reply::envelope(0, "{\"MaxUploadSize\":" + std::to_string(m_maxUploadSize) + "}");
    }
    if (seg.size() == 1 && m == "POST") {
        const cJSON *size = member(body, "Size");
        // A negative number has to stop here because converting it to size_t below would be
        // undefined. MD5 is required since the finished upload is judged by it.
        if (!cJSON_IsNumber(size) || size->valuedouble < 0 || text(body, "MD5").empty()) {
            return Reply::envelope(kBadBody, "{}");
        }
        Upload upload;
        // The ID contains a space, as in "task 1", so it reaches the server percent-encoded in a
        // path or query. Both places that look up a task from a request decode it first.
        upload.id = "task " + std::to_string(m_nextUpload++);
        upload.md5 = text(body, "MD5");
        upload.material = printed(body);
        // Cuts the size into full chunks and a remainder: 10000 bytes with a chunk size of 4096
        // give 4096, 4096 and 1808. A size of 0 gives no chunks.
        for (size_t left = static_cast<size_t>(size->valuedouble); left > 0;) {
            upload.sizes.push_back(std::min(left, m_chunkSize));
            left -= upload.sizes.back();
        }
        // Must come before uploadState(), which reads chunks with the indexes of sizes.
        upload.chunks.resize(upload.sizes.size());
        const std::string state = uploadState(upload, false);
        m_uploads[upload.id] = upload;
        return Reply::envelope(0, state);
    }
    if (seg.size() == 1 && m == "GET") {
        const std::string org = queryValue(request.query, "OrgID");
        std::vector<std::string> chosen;
        for (const auto &entry : m_materials) {
            Json material(cJSON_Parse(entry.second.c_str()));
            // The comparison is between texts, so the query must give OrgID in plain decimal: "1"
            // finds organisation 1, "01" doesn't.
            if (std::to_string(number(material.get(), "OrgID")) == org) {
                chosen.push_back(entry.second);
            }
        }
        const auto range = page(request.query, chosen.size());
        return listReply(chosen.size(), range.first, "MediaMaterialInfoList",
                         std::vector<std::string>(chosen.begin() + static_cast<long>(range.first),
                                                  chosen.begin() + static_cast<long>(range.first + range.second)));
    }
    if (seg.size() == 1 && m == "DELETE") {
        ResultRows rows;
        for (long long value : numbers(body, "MediaMaterialIDList")) {
            auto it = m_materials.find(idOf(value));
            // An unknown ID is given an empty object to parse, so that the iterator is not read at
            // end().
            Json material(cJSON_Parse(it != m_materials.end() ? it->second.c_str() : "{}"));
            // A material is deleted only when the body names its organisation. With another OrgID
            // it stays and its row says kNoSuchObject, just as for an ID that doesn't exist.
            const bool found = it != m_materials.end() && number(material.get(), "OrgID") == number(body, "OrgID");
            if (found) {
                m_materials.erase(it);
            }
            rows.add(idOf(value), found ? 0 : kNoSuchObject);
        }
        return rows.reply();
    }
    if (seg.size() == 2 && seg[1] == "UploadStatus" && m == "GET") {
        auto it = m_uploads.find(percentDecoded(queryValue(request.query, "UploadTaskID")));
        return it != m_uploads.end() ? Reply::envelope(0, uploadState(it->second, true))
                                     : Reply::envelope(kNoSuchObject, "{}");
    }
    // The path is MediaMaterial/Upload/<task>/Chunk/<number>. The bytes travel as form data, so
    // the request itself is passed on instead of the parsed body.
    if (seg.size() == 5 && seg[1] == "Upload" && seg[3] == "Chunk" && isNumber(seg[4]) && m == "POST") {
        return uploadChunk(request, percentDecoded(seg[2]), idOf(seg[4]));
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

// ---- sub-systems and device bindings

Reply OvraIpm::subSystemRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body)
{
    const std::string &m = request.method;
    if (seg.size() == 1 && m == "POST") {
        std::string plain;
        // Decided before an ID is taken, so a refused request changes nothing.
        const int refused = password(body, &plain);
        if (refused != 0) {
            return Reply::envelope(refused, "{}");
        }
        const uint32_t id = m_nextSubSystem++;
        Json listed(cJSON_Parse(withoutKey(body).c_str()));
        m_subSystems[id] = withNumber(listed.get(), "SubSystemID", id);
        // The decrypted password is kept in its own map, apart from the JSON that the GET branches
        // send back whole.
        m_subSystemPins[id] = plain;
        return Reply::envelope(0, "{\"SubSystemID\":" + std::to_string(id) + "}");
    }
    if (seg.size() == 1 && m == "GET") {
        return Reply::envelope(0, "{\"SubSystemNum\":" + std::to_string(m_subSystems.size()) +
                                      ",\"SubSystemInfoList\":[" + json::joined(values(m_subSystems)) + "]}");
    }
    if (seg.size() == 1 && m == "DELETE") {
        ResultRows rows;
        for (long long value : numbers(body, "SubSystemList")) {
            // Bindings belong to their sub-system and go with it. Erasing is harmless when there
            // are none.
            m_bindings.erase(idOf(value));
            rows.add(idOf(value), m_subSystems.erase(idOf(value)) != 0 ? 0 : kNoSuchObject);
        }
        return rows.reply();
    }
    if (seg.size() < 2 || !isNumber(seg[1])) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    const uint32_t id = idOf(seg[1]);
    auto it = m_subSystems.find(id);
    // Every path below needs an existing sub-system, so no binding can be made for an unknown one.
    if (it == m_subSystems.end()) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (seg.size() == 2 && m == "GET") {
        return Reply::envelope(0, it->second);
    }
    if (seg.size() == 2 && m == "PUT") {
        std::string plain;
        // The key is checked even when the body has no PIN, so a change without a password still
        // needs the current key.
        const int refused = password(body, &plain);
        if (refused != 0) {
            return Reply::envelope(refused, "{}");
        }
        // An empty password leaves the one the server holds.
        if (!text(body, "PIN").empty()) {
            m_subSystemPins[id] = plain;
        }
        Json listed(cJSON_Parse(withoutKey(body).c_str()));
        // The body replaces the stored entry whole, but the ID from the path is written into it,
        // so the entry can't change its number.
        it->second = withNumber(listed.get(), "SubSystemID", id);
        return Reply::envelope(0, "{}");
    }
    if (seg.size() == 2 && m == "DELETE") {
        m_subSystems.erase(it);
        // The erase above has made the iterator invalid, so the bindings are removed through the
        // copied ID.
        m_bindings.erase(id);
        return Reply::envelope(0, "{}");
    }
    if (seg.size() == 3 && seg[2] == "Status" && m == "GET") {
        return Reply::envelope(0, "{\"Status\":1,\"OfflineReason\":0}");
    }
    if (seg.size() < 3 || seg[2] != "DeviceBind") {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    // Creates an empty set of bindings at first use, so a GET for a sub-system without devices
    // answers DeviceNum 0 instead of an error.
    std::map<uint32_t, std::string> &bound = m_bindings[id];
    auto bindingJson = [](uint32_t device, const std::string &code) {
        return "{\"DeviceID\":" + std::to_string(device) + ",\"RelativeDeviceCode\":" + quoted(code) + "}";
    };
    if (seg.size() == 3 && (m == "POST" || m == "PUT")) {
        const cJSON *list = member(body, "DeviceList");
        std::string rows;
        size_t count = 0;
        // POST and PUT share the loop but answer differently: PUT returns these rows, POST the
        // hand-built ones with a ReqSeq counted from 0.
        ResultRows rebound;
        for (const cJSON *d = cJSON_IsArray(list) ? list->child : nullptr; d != nullptr; d = d->next) {
            const uint32_t device = idOf(number(d, "DeviceID"));
            const bool known = bound.count(device) != 0;
            // POST adds a device or overwrites its code. PUT changes only devices already bound
            // and reports kNoSuchObject for the others, without adding them.
            if (m == "POST" || known) {
                bound[device] = text(d, "RelativeDeviceCode");
            }
            rebound.add(device, m == "POST" || known ? 0 : kNoSuchObject);
            rows += (count == 0 ? "" : ",") + std::string("{\"ReqSeq\":") + std::to_string(count) +
                    ",\"ResultCode\":0,\"ID\":" + std::to_string(device) + "}";
            ++count;
        }
        if (m == "PUT") {
            return rebound.reply();
        }
        return Reply::envelope(0, "{\"Num\":" + std::to_string(count) + ",\"Status\":0,\"Result\":[" + rows + "]}");
    }
    if (seg.size() == 3 && m == "GET") {
        std::vector<std::string> list;
        for (const auto &b : bound) {
            list.push_back(bindingJson(b.first, b.second));
        }
        return Reply::envelope(0, "{\"DeviceNum\":" + std::to_string(list.size()) + ",\"DeviceList\":[" +
                                      json::joined(list) + "]}");
    }
    if (seg.size() == 3 && m == "DELETE") {
        ResultRows rows;
        for (long long value : numbers(body, "DeviceList")) {
            rows.add(idOf(value), bound.erase(idOf(value)) != 0 ? 0 : kNoSuchObject);
        }
        return rows.reply();
    }
    // Reads or changes the code of a single bound device; other methods fall through to
    // kNoSuchObject.
    if (seg.size() == 4 && isNumber(seg[3])) {
        auto b = bound.find(idOf(seg[3]));
        if (b == bound.end()) {
            return Reply::envelope(kNoSuchObject, "{}");
        }
        if (m == "GET") {
            return Reply::envelope(0, bindingJson(b->first, b->second));
        }
        if (m == "PUT") {
            b->second = text(body, "RelativeDeviceCode");
            return Reply::envelope(0, "{}");
        }
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

// ---- database resources and table data

Reply OvraIpm::databaseRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body)
{
    // handle() has already matched Program, Block and Database as the first three segments, so the
    // resource ID is the fourth.
    const std::string &m = request.method;
    if (seg.size() == 3 && m == "POST") {
        std::string plain;
        const int refused = password(body, &plain);
        if (refused != 0) {
            return Reply::envelope(refused, "{}");
        }
        const uint32_t id = m_nextDatabase++;
        Json kept(cJSON_Parse(withoutKey(body).c_str()));
        // The server's ID replaces any the client sent, so the stored text can be returned
        // unchanged by a GET.
        m_databases[id] = withNumber(kept.get(), "ID", id);
        m_databasePins[id] = plain;
        return Reply::envelope(0, "{\"ID\":" + std::to_string(id) + "}");
    }
    if (seg.size() < 4 || !isNumber(seg[3])) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    const uint32_t id = idOf(seg[3]);
    auto it = m_databases.find(id);
    if (it == m_databases.end()) {
        return Reply::envelope(kNoSuchObject, "{}");
    }
    if (seg.size() == 4 && m == "GET") {
        return Reply::envelope(0, it->second);
    }
    if (seg.size() == 4 && m == "PUT") {
        std::string plain;
        const int refused = password(body, &plain);
        if (refused != 0) {
            return Reply::envelope(refused, "{}");
        }
        // An empty PIN empties the held password here, whereas a sub-system keeps its old one.
        m_databasePins[id] = plain;
        it->second = withoutKey(body);
        return Reply::envelope(0, "{}");
    }
    if (seg.size() == 4 && m == "DELETE") {
        // A DELETE must come without a body. This is tested after the lookup, so an unknown ID
        // gives kNoSuchObject whether or not a body was sent.
        if (!request.body.empty()) {
            return Reply::envelope(kBadBody, "{}");
        }
        m_databases.erase(it);
        // The password goes with its resource, so databasePassword() returns an empty string
        // afterwards.
        m_databasePins.erase(id);
        return Reply::envelope(0, "{}");
    }
    if (seg.size() == 5 && seg[4] == "Data" && m == "POST") {
        // One table that names the resource and echoes the command.
        Json kept(cJSON_Parse(it->second.c_str()));
        // The command is not run, only shown in the reply, so a client can check that it arrived
        // as sent.
        const std::string command = text(body, "Command");
        // The counts are written by hand and must be changed along with the lists: two field
        // names, two column values, one row. Name, command and user come from requests and may
        // contain quotes, hence quoted().
        return Reply::envelope(0, "{\"DataNum\":1,\"DataInfoList\":[{\"TableName\":" + quoted(text(kept.get(), "Name")) +
                                      ",\"FieldNum\":2,\"FieldNameList\":[\"Command\",\"User\"],\"RowNum\":1,"
                                      "\"RowDataList\":[{\"ColumnNum\":2,\"ColumnDataList\":[" +
                                      quoted(command) + "," + quoted(text(kept.get(), "UserName")) + "]}]}]}");
    }
    return Reply::envelope(kNoSuchObject, "{}");
}

}  // namespace devsim
