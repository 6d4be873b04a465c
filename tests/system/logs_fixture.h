// A session logged in to the simulated device for the log, alarm-log and
// alarm-data suites, with a simulated device log that answers pages.
#pragma once

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/core/QueryLists.h"
#include "src/device/ovra/NetOVRA.h"
#include "system/storage_test_util.h"
#include "support/exported_device.h"

namespace logs_test {

using storage_test::kMark;
using storage_test::kMarkWord;
using storage_test::marked;
using storage_test::repeat;
using storage_test::zeroed;

class LogsTest : public korval_test::ExportedDeviceTest {
protected:
    ns_Velkit::CVudAdaice &dev() { return *static_cast<ns_Velkit::CNetOVRA *>(lpUserID); }

    // The body of the last authenticated request, empty when none.
    std::string lastBody()
    {
        std::string strBody;
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated) {
                strBody = korval_test::compactJson(r.body);
            }
        }
        return strBody;
    }

    // A device log of udwTotal entries ("ID" 0 .. udwTotal - 1) that answers
    // the page the body asks for.
    void simulateLog(uint32_t udwTotal)
    {
        server.route("POST", "/OVRA/V1.0/System/Logs", [udwTotal](const devsim::Request &r) {
            cJSON *pBody = cJSON_Parse(r.body.c_str());
            const int limit = cJSON_GetObjectItem(pBody, "Limit")->valueint;
            const int offset = cJSON_GetObjectItem(pBody, "Offset")->valueint;
            cJSON_Delete(pBody);
            std::string strLogs;
            int n = 0;
            for (int i = offset; i < static_cast<int>(udwTotal) && n < limit; ++i, ++n) {
                strLogs += (n != 0 ? "," : "") + std::string(R"({"Time":)") + std::to_string(1700000000 + i) +
                           R"(,"MainType":"Operation","SubType":"Login","ID":)" + std::to_string(i) + "}";
            }
            return devsim::Reply::envelope(0, R"({"Total":)" + std::to_string(udwTotal) + R"(,"Offset":)" +
                                                  std::to_string(offset) + R"(,"Num":)" + std::to_string(n) +
                                                  R"(,"Logs":[)" + strLogs + "]}");
        });
    }
};

}  // namespace logs_test
