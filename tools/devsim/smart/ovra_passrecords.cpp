/*
 * Keeps pass records as JSON texts, one list per kind, and answers requests for them by page, by
 * cursor or for a single picture. add() puts the picture into the record as base64 once and stores
 * the finished text, which page() and cursor() parse again into each answer. Pages follow the
 * order of adding, while cursors sort by record ID. The cJSON trees are raw pointers: print() both
 * prints and frees one, so it has to be the last use of a tree.
 */
#include "ovra_passrecords.h"

#include <cjson/cJSON.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace devsim {

namespace {

// Each page path of a kind with a cursor is a prefix of its cursor path, so handle() compares
// these whole. The two picture paths are compared as prefixes and are arrays so that sizeof gives
// their length.
const char kFacePage[] = "/OVRA/V1.0/Smart/Face/PassRecord";
const char kFaceCursor[] = "/OVRA/V1.0/Smart/Face/PassRecordEx";
const char kVehiclePage[] = "/OVRA/V1.0/Smart/Vehicle/PassRecord";
const char kVehicleCursor[] = "/OVRA/V1.0/Smart/Vehicle/PassRecordEx";
const char kNonVehPage[] = "/OVRA/V1.0/Smart/NonMotorVehicle/PassRecord";
const char kPersonPage[] = "/OVRA/V1.0/Smart/Person/PassRecord";
const char kFacePicture[] = "/OVRA/V1.0/Smart/Face/Recognition/PassRecord/";
const char kVehiclePicture[] = "/OVRA/V1.0/Smart/Vehicle/Recognition/PassRecord/";

// The list's key in a page answer, which differs by kind. cursor() uses its own key for vehicles.
const char *pageList(PassKind kind)
{
    switch (kind) {
    case PassKind::Face: return "FacePassRecordInfoList";
    case PassKind::Vehicle: return "VehicleRecognitionRecordDetailInfoList";
    case PassKind::NonMotorVehicle: return "NonMotorVehicleRecordList";
    case PassKind::Person: return "PersonPassRecordInfoList";
    }
    return "";
}

std::string base64(const std::string &bytes)
{
    // Room for 4 characters per started group of 3 bytes plus the NUL that EVP_EncodeBlock writes:
    // 5 bytes need 4 * 2 + 1 = 9, and the resize below then leaves 8.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(&text[0]),
                                    reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(len));
    return text;
}

// The caller owns the object until it adds it to a tree or gives it to print(). Size is the length
// of the base64 text, not of the raw bytes.
cJSON *pictureObject(const std::string &name, const std::string &bytes)
{
    const std::string text = base64(bytes);
    cJSON *pic = cJSON_CreateObject();
    cJSON_AddStringToObject(pic, "Name", name.c_str());
    cJSON_AddNumberToObject(pic, "Size", static_cast<double>(text.size()));
    cJSON_AddStringToObject(pic, "URL", ("/pictures/" + name).c_str());
    cJSON_AddStringToObject(pic, "Data", text.c_str());
    return pic;
}

// Where the kind's picture goes inline; null when the record has no place.
cJSON *pictureParent(PassKind kind, cJSON *record, const char *&key)
{
    switch (kind) {
    case PassKind::Face:
        key = "SmallImage";
        // A lookup in a null object gives null, so a record without CompareInfo or without
        // SnapshotImage ends up as null here.
        return cJSON_GetObjectItem(cJSON_GetObjectItem(record, "CompareInfo"), "SnapshotImage");
    case PassKind::Vehicle: key = "VehicleImage"; return record;
    case PassKind::NonMotorVehicle: key = "NoMotorVehicleImage"; return record;
    case PassKind::Person: key = "PersonImage"; return record;
    }
    return nullptr;
}

// Reads an ID or count. A missing key, a value that is no number, zero and negatives all give 0,
// and fractions are cut off, so 5.9 gives 5.
uint32_t number(const cJSON *obj, const char *key)
{
    const cJSON *item = cJSON_GetObjectItem(obj, key);
    return cJSON_IsNumber(item) && item->valuedouble > 0 ? static_cast<uint32_t>(item->valuedouble) : 0u;
}

// Takes ownership of the tree and frees it, so the caller must not touch it afterwards. When there
// is nothing to print, the result is an empty object.
std::string print(cJSON *data)
{
    char *text = cJSON_PrintUnformatted(data);
    std::string out = text != nullptr ? text : "{}";
    cJSON_free(text);
    cJSON_Delete(data);
    return out;
}

// The cursor form names a vehicle's plate "Plate".
void renamePlate(cJSON *record)
{
    cJSON *plate = cJSON_GetObjectItem(record, "PlateAttr");
    // Detaching moves the value without copying it, and adding it again gives it the new key. A
    // record without PlateAttr or PlateNo is left unchanged.
    cJSON *no = cJSON_DetachItemFromObject(plate, "PlateNo");
    if (no != nullptr) {
        cJSON_AddItemToObject(plate, "Plate", no);
    }
}

}  // namespace

const std::vector<std::pair<std::string, std::string>> &OvraPassRecords::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"POST", kFacePage},    {"POST", kFaceCursor},
        {"POST", kVehiclePage}, {"POST", kVehicleCursor},
        {"POST", kNonVehPage},  {"POST", kPersonPage},
        {"GET", std::string(kFacePicture) + "*"}, {"GET", std::string(kVehiclePicture) + "*"},
    };
    return kRoutes;
}

void OvraPassRecords::add(PassKind kind, const std::string &recordJson, const std::string &picture)
{
    cJSON *record = cJSON_Parse(recordJson.c_str());
    Kept kept;
    // Read before print() frees the tree below. A record without a positive RecordID gets 0, which
    // a forward cursor does not reach, as it asks for IDs above SinceID.
    kept.id = number(record, "RecordID");
    kept.picture = picture;
    const char *key = nullptr;
    cJSON *parent = picture.empty() ? nullptr : pictureParent(kind, record, key);
    if (parent != nullptr) {
        // Removes a picture already in the record, since adding does not replace a key and the
        // object would hold it twice.
        cJSON_DeleteItemFromObject(parent, key);
        cJSON_AddItemToObject(parent, key, pictureObject("record" + std::to_string(kept.id) + ".jpg", picture));
    }
    // The raw bytes stay in kept.picture as well, for picture() to serve on their own.
    kept.json = record != nullptr ? print(record) : recordJson;
    // Appended without looking for the same ID, so duplicates stay side by side.
    m_records[static_cast<int>(kind)].push_back(kept);
}

Reply OvraPassRecords::handle(const Request &request)
{
    const std::string &path = request.path;
    if (path == kFacePage) return page(PassKind::Face, request);
    if (path == kVehiclePage) return page(PassKind::Vehicle, request);
    if (path == kNonVehPage) return page(PassKind::NonMotorVehicle, request);
    if (path == kPersonPage) return page(PassKind::Person, request);
    if (path == kFaceCursor) return cursor(PassKind::Face, request);
    if (path == kVehicleCursor) return cursor(PassKind::Vehicle, request);
    if (path.compare(0, sizeof(kFacePicture) - 1, kFacePicture) == 0) return picture(PassKind::Face, request);
    // Whatever matched nothing above is taken for a vehicle picture, so this depends on requests
    // being limited to the paths in routes().
    return picture(PassKind::Vehicle, request);
}

// Limit records from Offset, with the totals.
Reply OvraPassRecords::page(PassKind kind, const Request &request) const
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    // The numbers are copied out so that the body can be freed at once. A missing Limit reads as 0
    // and gives an empty page.
    const uint32_t limit = number(body, "Limit");
    const uint32_t offset = number(body, "Offset");
    cJSON_Delete(body);
    const std::vector<Kept> &records = m_records[static_cast<int>(kind)];
    cJSON *data = cJSON_CreateObject();
    cJSON_AddNumberToObject(data, "Total", static_cast<double>(records.size()));
    cJSON_AddNumberToObject(data, "Offset", offset);
    cJSON *list = cJSON_CreateArray();
    uint32_t num = 0;
    // An Offset past the end gives an empty list. With 5 records, Offset 4 and Limit 2, one record
    // is added and Num is 1.
    for (size_t i = offset; i < records.size() && num < limit; ++i, ++num) {
        cJSON_AddItemToArray(list, cJSON_Parse(records[i].json.c_str()));
    }
    cJSON_AddNumberToObject(data, "Num", num);
    cJSON_AddItemToObject(data, pageList(kind), list);
    return Reply::envelope(0, print(data));
}

// Limit records after SinceID (Direction 0, rising IDs) or before it
// (Direction 1, falling IDs).
Reply OvraPassRecords::cursor(PassKind kind, const Request &request) const
{
    cJSON *body = cJSON_Parse(request.body.c_str());
    const uint32_t limit = number(body, "Limit");
    const uint32_t since = number(body, "SinceID");
    const bool back = number(body, "Direction") == 1;
    cJSON_Delete(body);
    // Pointers avoid copying the texts and pictures; they stay valid because nothing is added to
    // the list during the call.
    std::vector<const Kept *> picked;
    for (const Kept &kept : m_records[static_cast<int>(kind)]) {
        // The comparison is strict, so the record named by SinceID is not sent again. With IDs 3,
        // 8 and 5, SinceID 4 picks 8 and 5 going forward, and SinceID 8 picks 3 and 5 going back.
        if (back ? kept.id < since : kept.id > since) {
            picked.push_back(&kept);
        }
    }
    // Sorting has to come before the cut. With Limit 1 in the forward example, an unsorted cut
    // would send 8, and a client going on from 8 would miss 5.
    std::sort(picked.begin(), picked.end(),
              [back](const Kept *a, const Kept *b) { return back ? a->id > b->id : a->id < b->id; });
    picked.resize(std::min<size_t>(picked.size(), limit));
    cJSON *data = cJSON_CreateObject();
    cJSON_AddNumberToObject(data, "Num", static_cast<double>(picked.size()));
    cJSON *list = cJSON_AddArrayToObject(data, kind == PassKind::Face ? "FacePassRecordInfoList" : "VehiclePassRecordInfoList");
    for (const Kept *kept : picked) {
        cJSON *record = cJSON_Parse(kept->json.c_str());
        // The renaming is done on a freshly parsed copy, so page() still shows the stored
        // "PlateNo".
        if (kind == PassKind::Vehicle) {
            renamePlate(record);
        }
        cJSON_AddItemToArray(list, record);
    }
    return Reply::envelope(0, print(data));
}

// ".../PassRecord/<id>/FaceImage" or ".../VehicleImage": the record's picture.
Reply OvraPassRecords::picture(PassKind kind, const Request &request) const
{
    const size_t at = kind == PassKind::Face ? sizeof(kFacePicture) - 1 : sizeof(kVehiclePicture) - 1;
    // strtoul stops at the slash after the digits, so ".../12/FaceImage" gives 12.
    const uint32_t id = static_cast<uint32_t>(std::strtoul(request.path.c_str() + at, nullptr, 10));
    for (const Kept &kept : m_records[static_cast<int>(kind)]) {
        // The first record with this ID that has a picture is served. A record without one is
        // answered like an unknown ID.
        if (kept.id == id && !kept.picture.empty()) {
            return Reply::envelope(0, print(pictureObject("record" + std::to_string(id) + ".jpg", kept.picture)));
        }
    }
    return Reply::envelope(kNoSuchRecord);
}

}  // namespace devsim
