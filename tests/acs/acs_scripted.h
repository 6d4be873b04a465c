// A session against devsim answering as the test scripts it (reply(),
// answer(), sent()), with the process log in a directory of the test's own.
#pragma once

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "common/bp/log_writer.h"
#include "support/exported_device.h"
#include "support/temp_dir.h"

namespace acs_test {

class AcsScripted : public korval_test::ExportedDeviceTest {
protected:
    void SetUp() override
    {
        korval_test::logInto(m_logDir);
        ExportedDeviceTest::SetUp();
    }
    void TearDown() override
    {
        ExportedDeviceTest::TearDown();
        LOG_ResetForTesting();
    }
    std::string logText() { return korval_test::readFile(LOG_CurrentPathForTesting()); }
    // The body of the one request sent, as a tree the caller deletes.
    cJSON *sentBody()
    {
        std::string strBody;
        size_t n = 0;
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated) {
                strBody = r.body;
                ++n;
            }
        }
        EXPECT_EQ(n, 1u);
        return cJSON_Parse(strBody.c_str());
    }

    korval_test::TempDir m_logDir;
};

}  // namespace acs_test
