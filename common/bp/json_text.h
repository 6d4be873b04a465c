// Loading JSON text that came from a peer with cJSON, and finding the
// members of what was loaded by their keys.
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

// The first member of the object, in order, whose key is pszKey but for the
// case of ASCII letters: cJSON_GetObjectItem's match, which folds letters as
// the process's locale does (under tr_TR "ID" is not "id"), made the same in
// every locale. Null when there is none, or when pObject or pszKey is null.
// Every look-up of a member by its key in the library goes through it.
cJSON *jsonMember(const cJSON *pObject, const char *pszKey);

}  // namespace ns_Velkit
