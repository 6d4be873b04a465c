// JSON helpers of the simulated device's request handlers: an owning tree
// pointer, the compact printer, and readers of numbers, texts, number arrays
// and query values that fall back to a default when a key is missing.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace devsim {
namespace json {

struct Delete {
    void operator()(cJSON *p) const { cJSON_Delete(p); }
};
using Tree = std::unique_ptr<cJSON, Delete>;

inline std::string printed(const cJSON *p)
{
    char *text = cJSON_PrintUnformatted(p);
    std::string out = text != nullptr ? text : "{}";
    cJSON_free(text);
    return out;
}

inline long long number(const cJSON *obj, const char *key, long long fallback = 0)
{
    const cJSON *item = cJSON_GetObjectItemCaseSensitive(obj, key);
    return cJSON_IsNumber(item) ? static_cast<long long>(item->valuedouble) : fallback;
}

inline std::string text(const cJSON *obj, const char *key)
{
    const cJSON *item = cJSON_GetObjectItemCaseSensitive(obj, key);
    return cJSON_IsString(item) ? item->valuestring : "";
}

inline std::vector<long long> numbers(const cJSON *obj, const char *key)
{
    std::vector<long long> out;
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(obj, key);
    for (const cJSON *p = cJSON_IsArray(list) ? list->child : nullptr; p != nullptr; p = p->next) {
        if (cJSON_IsNumber(p)) {
            out.push_back(static_cast<long long>(p->valuedouble));
        }
    }
    return out;
}

// The segments of a path after its prefix: ("/A/B/12/C", "/A/") -> {"B", "12", "C"}.
inline std::vector<std::string> segmentsAfter(const std::string &path, size_t prefixLength)
{
    std::vector<std::string> out;
    size_t pos = prefixLength;
    while (pos < path.size()) {
        size_t end = path.find('/', pos);
        out.push_back(path.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) {
            break;
        }
        pos = end + 1;
    }
    return out;
}

// A path segment that is a decimal number (a sign allowed).
inline bool isNumber(const std::string &s)
{
    return !s.empty() && s.find_first_not_of("0123456789-") == std::string::npos;
}

// The value of name=value in a query string, empty when absent.
inline std::string queryValue(const std::string &query, const std::string &name)
{
    size_t pos = 0;
    while (pos <= query.size()) {
        size_t end = query.find('&', pos);
        std::string pair = query.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (pair.compare(0, name.size() + 1, name + "=") == 0) {
            return pair.substr(name.size() + 1);
        }
        if (end == std::string::npos) {
            break;
        }
        pos = end + 1;
    }
    return "";
}

// Sets key to a number; an earlier value of key is dropped first.
inline void setNumber(cJSON *obj, const char *key, double value)
{
    cJSON_DeleteItemFromObjectCaseSensitive(obj, key);
    cJSON_AddNumberToObject(obj, key, value);
}

// A query parameter as a number, or fallback when it is absent.
inline uint32_t queryNumber(const std::string &query, const std::string &name, uint32_t fallback)
{
    size_t at = 0;
    while (at <= query.size()) {
        size_t end = query.find('&', at);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string pair = query.substr(at, end - at);
        if (pair.compare(0, name.size() + 1, name + "=") == 0) {
            return static_cast<uint32_t>(std::strtoul(pair.c_str() + name.size() + 1, nullptr, 10));
        }
        at = end + 1;
    }
    return fallback;
}

// A path segment of decimal digits only, as an ID.
inline bool unsignedSegment(const std::string &text, uint32_t *value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    *value = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    return true;
}

// A decimal ID of a path segment (0 when it is none).
inline uint32_t segmentId(const std::string &text)
{
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

// JSON texts joined with commas, the members of an array.
inline std::string joined(const std::vector<std::string> &items)
{
    std::string out;
    for (const std::string &item : items) {
        out += (out.empty() ? "" : ",") + item;
    }
    return out;
}

}  // namespace json
}  // namespace devsim
