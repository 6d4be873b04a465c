// Small helpers of the binding, sequence-resource and scene-plan tests: a
// caller's text field filled, request lines counted, the body a request
// sent parsed.
#pragma once

#include <cjson/cJSON.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/devsim/devsim.h"

namespace zr_test {

using JsonTree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

template <size_t N>
void put(char (&field)[N], const std::string &strText)
{
    std::snprintf(field, N, "%s", strText.c_str());
}

inline size_t count(const std::vector<std::string> &lines, const std::string &strLine)
{
    size_t n = 0;
    for (const std::string &l : lines) {
        n += l == strLine ? 1 : 0;
    }
    return n;
}

// The last body the server received as "METHOD path" (authenticated), parsed:
// null when there was none.
inline JsonTree lastBodyOf(const devsim::Server &server, const std::string &strLine)
{
    std::string strBody;
    for (const devsim::Request &r : server.requests()) {
        if (r.authenticated && r.method + " " + r.target == strLine) {
            strBody = r.body;
        }
    }
    return JsonTree(cJSON_Parse(strBody.c_str()), &cJSON_Delete);
}

}  // namespace zr_test
