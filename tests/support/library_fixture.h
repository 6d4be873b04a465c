// The library brought up through its exports, the log in a fresh directory,
// and a scripted device class for the keep-alive threads.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/DeviceSession.h"
#include "src/core/KeepAliveThread.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"
#include "support/temp_dir.h"

namespace library_test {

using namespace ns_Velkit;

inline std::string logText()
{
    return korval_test::readFile(LOG_CurrentPathForTesting());
}

// Waits for cond, polling; false when it did not come within the bound. The
// bound only keeps a broken build from hanging.
inline bool eventually(const std::function<bool()> &cond, int iSeconds = 30)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(iSeconds);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(s_pSingleObj, nullptr);
        korval_test::logInto(m_dir);
    }
    void TearDown() override
    {
        KORVAL_Cleanup();
        LOG_ResetForTesting();
    }
    korval_test::TempDir m_dir;
};

// What the keep-alive threads reported.
struct ReportedException {
    void *lpUserID;
    uint32_t udwType;
};

class ExceptionLog {
public:
    ExceptionLog() { CSingleObject::setExceptionSink(&ExceptionLog::sink, this); }
    ~ExceptionLog() { CSingleObject::setExceptionSink(nullptr, nullptr); }
    std::vector<ReportedException> of(void *lpUserID)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<ReportedException> out;
        for (const ReportedException &e : m_all) {
            if (e.lpUserID == lpUserID) {
                out.push_back(e);
            }
        }
        return out;
    }

private:
    static uint32_t sink(void *lpUserID, uint32_t udwType, const uint8_t *pExtra, void *pUser)
    {
        auto *self = static_cast<ExceptionLog *>(pUser);
        for (uint32_t i = 0; i < kExceptionExtraBytes; ++i) {
            EXPECT_EQ(pExtra[i], 0u);
        }
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_all.push_back({lpUserID, udwType});
        return 0;
    }
    std::mutex m_mutex;
    std::vector<ReportedException> m_all;
};

// A device whose keep-alive answers come from a script; the last step
// repeats.
struct KeepAliveStep {
    uint32_t udwAnswer;
    const char *pszStatus;
};

class ScriptedDevice : public CVudAdaice {
public:
    explicit ScriptedDevice(std::vector<KeepAliveStep> script, bool *pbDestroyed = nullptr)
        : m_script(std::move(script)), m_pbDestroyed(pbDestroyed)
    {
    }
    ~ScriptedDevice() override
    {
        if (m_pbDestroyed != nullptr) {
            *m_pbDestroyed = true;
        }
    }

    KV_DEVICE_SESSION_OPS(m_session)

    uint32_t keepAlive(std::string &strStatus) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const KeepAliveStep &step = m_script[m_udwCalls < m_script.size() ? m_udwCalls : m_script.size() - 1];
        ++m_udwCalls;
        strStatus = step.pszStatus;
        return step.udwAnswer;
    }
    uint32_t renewSub() override { return 0; }
    uint32_t calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_udwCalls;
    }

    CDeviceSession m_session;

private:
    std::mutex m_mutex;
    std::vector<KeepAliveStep> m_script;
    uint32_t m_udwCalls = 0;
    bool *m_pbDestroyed;
};

// Registered the way a login registers a device: keep-alive first.
inline ScriptedDevice *registerScripted(std::vector<KeepAliveStep> script, bool *pbDestroyed = nullptr)
{
    ScriptedDevice *pDevice = KV_NEW(ScriptedDevice, std::move(script), pbDestroyed);
    if (pDevice == nullptr) {
        return nullptr;
    }
    DevLoginInfo stLoginInfo;
    stLoginInfo.m_strDevIP = "127.0.0.1";
    pDevice->setLoginInfo(stLoginInfo);
    s_pSingleObj->addKeepAliveDevice(pDevice);
    s_pSingleObj->addDevice(pDevice);
    return pDevice;
}

// Whether any keep-alive thread still keeps the device.
inline bool keptAlive(CVudAdaice *pDevice)
{
    for (uint32_t i = 0; i < kKeepAliveThreadNum; ++i) {
        if (s_pSingleObj->m_pKeepAliveThreads[i].findDevice(pDevice) == 0) {
            return true;
        }
    }
    return false;
}

// Takes a logged-in device out of the keep-alive's rounds and waits until no
// renewal of it is under way, so that a test that makes keep-alive or
// renewal steps itself counts only its own: a round on a busy machine would
// otherwise fall between them. false when a renewal did not end.
inline bool outOfKeepAlive(void *lpUserID)
{
    s_pSingleObj->removeKeepAliveDevice(static_cast<CVudAdaice *>(lpUserID));
    return eventually([lpUserID] { return !CKeepAliveThread::renewing(lpUserID); });
}

}  // namespace library_test
