// Helpers of the information-publishing server's handlers (ovra_ipm.cpp,
// ovra_ipm_resources.cpp): path segments, IDs, pages and batch rows.
#pragma once

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"
#include "devsim_json.h"

namespace devsim {
namespace ipm_util {

constexpr const char kPrefix[] = "/OVRA/V1.0/IPM/";

using namespace json;
using Json = json::Tree;

inline const cJSON *member(const cJSON *obj, const char *key)
{
    return cJSON_GetObjectItemCaseSensitive(obj, key);
}

// The path's segments after the prefix.
inline std::vector<std::string> segments(const std::string &path)
{
    return segmentsAfter(path, sizeof(kPrefix) - 1);
}

// IDs travel as signed 32-bit numbers; the server keeps their 32 bits.
inline uint32_t idOf(long long value)
{
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

inline uint32_t idOf(const std::string &segment)
{
    return idOf(std::strtoll(segment.c_str(), nullptr, 10));
}

// The page of a list that Limit and Offset of the query string ask for (a
// Limit of 0 asks for everything from Offset on).
inline std::pair<size_t, size_t> page(const std::string &query, size_t total)
{
    const size_t offset = std::min(static_cast<size_t>(std::strtoul(queryValue(query, "Offset").c_str(), nullptr, 10)), total);
    const size_t limit = static_cast<size_t>(std::strtoul(queryValue(query, "Limit").c_str(), nullptr, 10));
    return {offset, limit == 0 ? total - offset : std::min(limit, total - offset)};
}

inline Reply listReply(size_t total, size_t offset, const char *key, const std::vector<std::string> &objects)
{
    std::string list;
    for (const std::string &o : objects) {
        list += (list.empty() ? "" : ",") + o;
    }
    return Reply::envelope(0, "{\"Total\":" + std::to_string(total) + ",\"Offset\":" + std::to_string(offset) +
                                  ",\"Num\":" + std::to_string(objects.size()) + ",\"" + key + "\":[" + list + "]}");
}

// {"Num", "Result": [{"ID", "ResultCode"}]}
struct ResultRows {
    std::string rows;
    size_t count = 0;
    void add(uint32_t id, int code)
    {
        rows += (count++ == 0 ? "" : ",") + std::string("{\"ID\":") + std::to_string(static_cast<int32_t>(id)) +
                ",\"ResultCode\":" + std::to_string(code) + "}";
    }
    Reply reply() const
    {
        return Reply::envelope(0, "{\"Num\":" + std::to_string(count) + ",\"Result\":[" + rows + "]}");
    }
};


}  // namespace ipm_util
}  // namespace devsim
