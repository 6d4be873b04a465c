// A platform session logged in to devsim, with the process log in a
// directory of the test's own, and zeroed records of any size.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "support/exported_device.h"
#include "support/temp_dir.h"

namespace platform_test {

template <typename T>
std::unique_ptr<T> zeroed()
{
    std::unique_ptr<T> p(new T);
    std::memset(p.get(), 0, sizeof(T));
    return p;
}

template <size_t N>
void setText(char (&szDst)[N], const char *pszSrc)
{
    std::strncpy(szDst, pszSrc, N - 1);
    szDst[N - 1] = '\0';
}

class PlatformTest : public korval_test::ExportedDeviceTest {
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
    // The log since the last call.
    std::string newLog()
    {
        std::string strAll = logText();
        std::string strNew = strAll.size() >= m_udwLogSeen ? strAll.substr(m_udwLogSeen) : strAll;
        m_udwLogSeen = strAll.size();
        return strNew;
    }

    korval_test::TempDir m_logDir;
    size_t m_udwLogSeen = 0;
};

}  // namespace platform_test
