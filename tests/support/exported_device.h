// A fixture for export tests: a context with one Ovra session logged in to
// devsim's built-in device, whose answers the test sets per call, and the
// requests the session sent since, in a compact form for golden tables.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devsim.h"
#include "request/ovra_device.h"
#include "support/json_text.h"
#include "support/temp_dir.h"

namespace korval_test {

class ExportedDeviceTest : public ::testing::Test {
protected:
    static constexpr const char *kUser = "admin";
    static constexpr const char *kPassword = "Pass:word1";

    void SetUp() override;
    void TearDown() override;

    // Every request from now on is answered with this envelope; the test's
    // own answers are dropped.
    void reply(const std::string &strData, int dwStatus = 0);
    // An answer of the test's own for one method and path (or glob), checked
    // before the envelope of reply(); a later one for the same pair replaces it.
    void answer(const std::string &strMethod, const std::string &strPath, const devsim::Reply &oReply);
    // "METHOD target body; ..." of the authenticated requests since reply().
    std::string sent();

    devsim::Server server;
    std::unique_ptr<devsim::OvraDevice> device;
    void *lpUserID = nullptr;

private:
    struct Answer {
        std::string strMethod;
        std::string strPath;
        devsim::Reply oReply;
    };
    void installRoutes();
    std::vector<Answer> m_answers;
    devsim::Reply m_oDefault;
};

// The same with the process log in a directory of the test's own.
class LoggedExportTest : public ExportedDeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string logText();
    // The log written since the last call.
    std::string newLog();

    TempDir m_logDir;

private:
    size_t m_udwLogSeen = 0;
};

}  // namespace korval_test
