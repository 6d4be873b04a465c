// The person of a person library on the wire: one description of its keys
// serves the upload body, the reads of the people-library requests and the
// reader of pushed alarms.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "KorvalSDK.h"

namespace ns_Velkit {

// Where a person read puts its arrays and pictures.
enum class PersonTarget {
    Queued,  // new tracked blocks the record owns (a page of a query list)
    Caller,  // the caller's arrays and picture buffers (their counts and sizes on entry are the room)
    Pushed,  // as Queued, with the unset-value defaults of pushed alarms and "ReqSeq"
};

// Pictures: at most 0x1FFFFF bytes are kept.
constexpr uint32_t kPersonPictureLimit = 0x200000;
// Uploads: at most 786,431 bytes per picture and 6 MiB per body.
constexpr uint32_t kPersonUploadPictureMax = 0xBFFFF;
constexpr uint32_t kPersonUploadBodyMax = 0x600000;

// Reads one person object. 0; 105 when a picture block cannot be allocated
// (Queued); 130 when a picture has no room in the caller's buffer (Caller:
// its size is then the picture's). What was read before a failure stays.
uint32_t readPersonRecord(const cJSON *pNode, OvraPersonInfo &stInfo, PersonTarget enTarget);

// The upload body {"Num", "PersonInfoList"} of the persons, with each one's
// library membership when bModify. 0; -1 for a picture over its limit; 111
// for a body over its limit; 101 for an array counted without its pointer;
// 105 when memory runs out. Nothing is built on failure.
uint32_t buildPersonUpload(const PersonInfoList &stList, bool bModify, std::string &strBody);

}  // namespace ns_Velkit
