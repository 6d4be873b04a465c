// Getters that read one member of a parsed JSON object into a caller's
// variable. Every Ovra reply reader goes through them, so their rules fix
// what a device may send: keys match without regard to the case of ASCII
// letters (jsonMember), a missing member gives -1 and leaves the output
// alone without a log record, a member of the wrong type is logged and gives
// -1, outputs are written only on success, and a decimal text is read with
// a point whatever the process's locale.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "common/bp/json_text.h"

namespace ns_Velkit {

constexpr uint32_t kJsonFail = static_cast<uint32_t>(-1);

class CJsonFunc {
public:
    // The item printed and read back with strtoul in base 10, as a 32-bit
    // unsigned value: a string gives 0, -1 gives 4294967295, 2.5 gives 2.
    static uint32_t GetUIntFromJson(const cJSON *pItem);
    // The item printed as JSON text (a string keeps its quotation marks).
    static std::string GetStringFromJson(const cJSON *pItem);
    // A number's value as a 64-bit integer, cut toward zero: a value beyond
    // the range gives the nearer end and NaN gives 0 (a plain cast of such a
    // double is undefined, and a device may send 1e300).
    static int64_t NumberToInt64(double dValue);

    static uint32_t GetStdString(const cJSON *pObj, const char *pszKey, std::string &strOut);
    // Cut to udwSize - 1 characters and always terminated.
    static uint32_t GetStringByKey(const cJSON *pObj, const char *pszKey, uint32_t udwSize, char *pszBuf);
    // A number or a decimal text.
    static uint32_t GetINT32(const cJSON *pObj, const char *pszKey, int32_t &dwOut);
    static uint32_t GetINT64(const cJSON *pObj, const char *pszKey, int64_t &ddwOut);
    static uint32_t GetFloat(const cJSON *pObj, const char *pszKey, float &fOut);
    static uint32_t GetDouble(const cJSON *pObj, const char *pszKey, double &dOut);
    // A number only; a member of any other type reads as 0 and still succeeds.
    static uint32_t GetUIntByKey(const cJSON *pObj, const char *pszKey, uint32_t &udwOut);
    static uint32_t GetUShortByKey(const cJSON *pObj, const char *pszKey, uint16_t &uwOut);

    // The type number the error records print: 0 false, 1 true, 2 null,
    // 3 number, 4 string, 5 array, 6 object, 7 raw.
    static int32_t TypeNumber(const cJSON *pItem);
};

// The elements of a JSON array one after another, each reached once (an
// index look-up walks the array from its head every time). next() is the
// element at the following index as cJSON_GetArrayItem gives it: null past
// the end, and the members of an object in their order.
class CJsonCursor {
public:
    explicit CJsonCursor(const cJSON *pArray) : m_pNext(pArray != nullptr ? pArray->child : nullptr) {}
    const cJSON *next()
    {
        const cJSON *pItem = m_pNext;
        if (pItem != nullptr) {
            m_pNext = pItem->next;
        }
        return pItem;
    }

private:
    const cJSON *m_pNext;
};

}  // namespace ns_Velkit
