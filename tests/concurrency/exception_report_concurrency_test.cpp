// Reporters on several threads at once (keep-alive, renewal, the media
// layers' threads) while the application replaces its callbacks and the
// library is cleaned up: one callback at a time, nothing after the release,
// no reporter touching a thread that is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "src/core/sigleObject.h"
#include "src/event/eventServer_thread.h"
#include "src/media/NetMedia.h"
#include "src/media/media_libs.h"
#include "support/library_fixture.h"

using namespace ns_Velkit;

namespace {

std::atomic<uint32_t> g_udwDelivered{0};
std::atomic<int> g_iInside{0};
std::atomic<int> g_iMostInside{0};

void KORVAL_STDCALL onException(LPVOID, UINT32, UINT32, LPVOID, LPVOID)
{
    int iNow = ++g_iInside;
    int iMost = g_iMostInside.load();
    while (iNow > iMost && !g_iMostInside.compare_exchange_weak(iMost, iNow)) {
    }
    ++g_udwDelivered;
    --g_iInside;
}

void KORVAL_STDCALL onOtherException(LPVOID lpUserID, UINT32 udwType, UINT32 udwRes, LPVOID lpUser, LPVOID pExtra)
{
    onException(lpUserID, udwType, udwRes, lpUser, pExtra);
}

std::atomic<uint32_t> g_udwAlarms{0};

void KORVAL_STDCALL onAlarm(LPVOID, UINT32, OnvifAlarmInfo, LPVOID, UINT32, LPVOID)
{
    ++g_udwAlarms;
}

class StreamDevice : public CVudAdaice {
public:
    KV_DEVICE_SESSION_OPS(m_session)
    KvCallback getAlarmCallBack() override { return reinterpret_cast<KvCallback>(onAlarm); }
    CDeviceSession m_session;
};

class ExceptionReportConcurrency : public library_test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_EQ(KORVAL_Init(), TRUE);
        g_udwDelivered = 0;
        g_udwAlarms = 0;
        g_iMostInside = 0;
        m_pDevice = KV_NEW(StreamDevice);
        s_pSingleObj->addDevice(m_pDevice);
        CNetMedia *pMedia = KV_NEW(CNetMedia, static_cast<void *>(m_pDevice), 1u);
        pMedia->setStreamSession(kStreamFromRelay, 5);
        s_pSingleObj->addMediaHandle(pMedia);
        ASSERT_NE(AlarmReport::GetInstance(), nullptr);
    }
    StreamDevice *m_pDevice = nullptr;
};

}  // namespace

TEST_F(ExceptionReportConcurrency, ReportersRaceTheCallbackAndTheCleanup)
{
    ASSERT_TRUE(KORVAL_SetExceptionCallBack(onException, nullptr));
    std::atomic<bool> stop{false};
    std::vector<std::thread> reporters;
    for (int t = 0; t < 4; ++t) {
        reporters.emplace_back([&, t] {
            uint8_t abBlock[kExceptionExtraBytes] = {};
            while (!stop) {
                CSingleObject *pContext = s_pSingleObj;
                if (pContext == nullptr) {
                    break;  // cleaned up
                }
                if (t == 0) {
                    RM_ErrorReportCallBack(5, 1);
                } else {
                    pContext->reportException(t == 1 ? nullptr : m_pDevice,
                                              t == 1 ? KORVAL_EXCEPTION_PLAYER_ERROR : KORVAL_EXCEPTION_OFFLINE,
                                              abBlock);
                }
            }
        });
    }
    std::thread replacer([&] {
        for (int i = 0; i < 200 && !stop; ++i) {
            (void)KORVAL_SetExceptionCallBack(i % 2 == 0 ? onOtherException : onException, nullptr);
        }
    });
    ASSERT_TRUE(library_test::eventually([] { return g_udwDelivered.load() >= 3 && g_udwAlarms.load() >= 3; }));
    replacer.join();
    stop = true;
    for (std::thread &reporter : reporters) {
        reporter.join();
    }
    // Reporters once more, racing the release of both threads.
    std::atomic<bool> stopLate{false};
    std::thread late([&] {
        uint8_t abBlock[kExceptionExtraBytes] = {};
        while (!stopLate) {
            RM_ErrorReportCallBack(5, 2);
            (void)ExceptionReport::withInstance(
                [&](CExceptionReportThread &thread) {
                    return thread.reportException(m_pDevice, KORVAL_EXCEPTION_OFFLINE, abBlock);
                },
                0);
        }
    });
    EXPECT_EQ(ExceptionReport::ReleaseInstance(), 1);
    EXPECT_EQ(AlarmReport::ReleaseInstance(), 1);
    uint32_t udwExceptions = g_udwDelivered.load();
    uint32_t udwAlarms = g_udwAlarms.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stopLate = true;
    late.join();
    EXPECT_EQ(g_udwDelivered.load(), udwExceptions);  // nothing after the release
    EXPECT_EQ(g_udwAlarms.load(), udwAlarms);
    EXPECT_EQ(g_iMostInside.load(), 1);
}
