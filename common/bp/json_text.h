// Loading JSON text that came from a peer with cJSON.
#pragma once

#include <cjson/cJSON.h>

#include <cstddef>
#include <cstdint>

namespace ns_Velkit {

// The values of the first JSON value in the text (objects, arrays, strings,
// numbers and literals; the keys of members are not values), counted in one
// pass up to udwStop + 1. The count of a text that is not JSON is what cJSON
// would build of it before it stops, or more.
uint64_t countJsonValues(const char *pText, size_t udwLen, uint64_t udwStop);

// The tree of the first JSON value of the text (what follows it is not
// read), or null when the text cannot be read or holds more than
// kTextTreeValueMax values (common/bp/text_tree.h; logged, and *pbTooLarge
// set when given). The first form reads a terminated text as cJSON_Parse
// does, the second udwLen bytes as cJSON_ParseWithLength does.
cJSON *loadJsonText(const char *pszText, bool *pbTooLarge = nullptr);
cJSON *loadJsonText(const char *pText, size_t udwLen, bool *pbTooLarge = nullptr);

}  // namespace ns_Velkit
