// Helpers of the Ovra suites: a log kept in a fresh directory so a test can
// read back the records a call wrote.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/bp/log_writer.h"

namespace ovra_test {

// A JSON array of n copies of one item.
inline std::string jsonRepeat(int n, const std::string &strItem)
{
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        s += (i == 0 ? "" : ",") + strItem;
    }
    return s + "]";
}

class LogCapture {
public:
    LogCapture()
    {
        char tmpl[] = "/tmp/korval_ovra_log_XXXXXX";
        const char *dir = mkdtemp(tmpl);
        m_dir = dir != nullptr ? dir : "/tmp";
        LOG_ResetForTesting();
        LOG_SetPath(m_dir.c_str());
        LOG_SetLevel(LOG_LEVEL_DBG);
    }
    ~LogCapture()
    {
        std::string path = LOG_CurrentPathForTesting();
        LOG_ResetForTesting();
        if (!path.empty()) {
            unlink(path.c_str());
        }
        rmdir(m_dir.c_str());
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    std::string text() const
    {
        std::ifstream in(LOG_CurrentPathForTesting());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool contains(const std::string &needle) const { return text().find(needle) != std::string::npos; }

private:
    std::string m_dir;
};

}  // namespace ovra_test
