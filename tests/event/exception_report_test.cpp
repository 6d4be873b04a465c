// The exception report thread: what each reporter's input becomes in the
// record the application receives, the order of delivery,
// exceptions raised before a callback is there, and a device going offline
// end to end.
#include <chrono>
#include <cstring>
#include <thread>

#include "devsim.h"
#include "event_fixture.h"
#include "request/ovra_device.h"
#include "src/event/eventServer_thread.h"
#include "src/media/media_libs.h"

namespace {

using namespace event_test;
using Clock = std::chrono::steady_clock;

struct Delivered {
    void *lpUserID;
    uint32_t udwType;
    uint32_t udwRes;
    void *lpUserData;
    uint8_t abExtra[KORVAL_EXCEPTION_EXTRA_SIZE];
    std::thread::id thread;
    Clock::time_point at;
};

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<Delivered> g_delivered;

void KORVAL_STDCALL onException(LPVOID lpUserID, UINT32 udwType, UINT32 udwRes, LPVOID lpUserData, LPVOID pExtra)
{
    Delivered d{lpUserID, udwType, udwRes, lpUserData, {}, std::this_thread::get_id(), Clock::now()};
    std::memcpy(d.abExtra, pExtra, sizeof(d.abExtra));
    std::lock_guard<std::mutex> lock(g_mutex);
    g_delivered.push_back(d);
    g_cv.notify_all();
}

// Waits until n were delivered; the bound only keeps a broken build from
// hanging.
std::vector<Delivered> waitDelivered(size_t n)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    g_cv.wait_for(lock, std::chrono::seconds(30), [&] { return g_delivered.size() >= n; });
    return g_delivered;
}

uint32_t wordAt(const uint8_t *p, size_t udwByte)
{
    uint32_t udw;
    std::memcpy(&udw, p + udwByte, 4);
    return udw;
}

// Offsets of the non-zero bytes.
std::vector<size_t> nonZero(const uint8_t *p)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < KORVAL_EXCEPTION_EXTRA_SIZE; ++i) {
        if (p[i] != 0) {
            out.push_back(i);
        }
    }
    return out;
}

CExceptionReportThread &thread()
{
    CExceptionReportThread *p = ExceptionReport::GetInstance();
    EXPECT_NE(p, nullptr);
    return *p;
}

class ExceptionReports : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        std::lock_guard<std::mutex> lock(g_mutex);
        g_delivered.clear();
    }
    // A reporter's block: every word marked, so that a word copied where it
    // should not be shows.
    static std::vector<uint8_t> markedBlock()
    {
        std::vector<uint8_t> block(kExceptionExtraBytes, 0xEE);
        return block;
    }
    static void setWord(std::vector<uint8_t> &block, uint32_t udwWord, uint32_t udwValue)
    {
        std::memcpy(block.data() + udwWord * 4, &udwValue, 4);
    }
    int m_iUser = 0;
};

TEST_F(ExceptionReports, ReporterInputBecomesTheRecord)
{
    ASSERT_TRUE(KORVAL_SetExceptionCallBack(onException, &m_iUser));
    int iDevice = 0;
    void *lpDevice = &iDevice;

    std::vector<uint8_t> renewed = markedBlock();
    setWord(renewed, 0, 1);
    setWord(renewed, 2, 2);
    setWord(renewed, 3, 3);
    setWord(renewed, kExceptionWordOldSubID, 41);
    setWord(renewed, kExceptionWordNewSubID, 42);
    setWord(renewed, kExceptionWordSubType, 15);
    std::vector<uint8_t> failed(kExceptionExtraBytes, 0);
    setWord(failed, kExceptionWordOldSubID, 41);
    setWord(failed, kExceptionWordSubType, 15);

    // The player's report record: its text at byte 16.
    std::vector<uint8_t> longText(kExceptionExtraBytes, 0);
    std::memset(longText.data() + 16, 'x', 300);
    std::vector<uint8_t> shortText(kExceptionExtraBytes, 0);
    setWord(shortText, 0, 7);
    std::strcpy(reinterpret_cast<char *>(shortText.data() + 16), "decoder lost the stream");

    struct Case {
        const char *pszName;
        void *lpUserID;
        uint32_t udwType;
        const uint8_t *pBlock;
        bool bDelivered;
        std::vector<std::pair<size_t, uint32_t>> words;  // extra data words (byte, value); the rest 0
        std::string text;                                // at byte 16
    };
    const Case cases[] = {
        {"offline", lpDevice, KORVAL_EXCEPTION_OFFLINE, nullptr, true, {}, ""},
        {"resubscribed", lpDevice, KORVAL_EXCEPTION_RESUBSCRIBED, renewed.data(), true,
         {{0, 1}, {8, 2}, {12, 3}, {272, 41}, {276, 42}, {280, 15}}, ""},
        {"resubscribe failed", lpDevice, KORVAL_EXCEPTION_RESUBSCRIBE_FAIL, failed.data(), true,
         {{272, 41}, {280, 15}}, ""},
        {"no device, not a player error", nullptr, KORVAL_EXCEPTION_OFFLINE, nullptr, false, {}, ""},
        {"invalid period", lpDevice, KORVAL_EXCEPTION_INVALID_PERIOD, nullptr, true, {}, ""},
        {"invalid time", lpDevice, KORVAL_EXCEPTION_INVALID_TIME, nullptr, true, {}, ""},
        {"player text cut", nullptr, KORVAL_EXCEPTION_PLAYER_ERROR, longText.data(), true, {},
         std::string(255, 'x')},
        {"player text", nullptr, KORVAL_EXCEPTION_PLAYER_ERROR, shortText.data(), true, {},
         "decoder lost the stream"},
    };
    size_t udwExpected = 0;
    for (const Case &c : cases) {
        EXPECT_EQ(s_pSingleObj->reportException(c.lpUserID, c.udwType, c.pBlock), 0u) << c.pszName;
        udwExpected += c.bDelivered ? 1 : 0;
    }
    std::vector<Delivered> got = waitDelivered(udwExpected);
    ASSERT_EQ(got.size(), udwExpected);
    size_t i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        if (!c.bDelivered) {
            continue;
        }
        const Delivered &d = got[i++];
        EXPECT_EQ(d.lpUserID, c.lpUserID);
        EXPECT_EQ(d.udwType, c.udwType);
        EXPECT_EQ(d.udwRes, 0u);
        EXPECT_EQ(d.lpUserData, &m_iUser);
        EXPECT_NE(d.thread, std::this_thread::get_id());
        std::vector<size_t> expectedBytes;
        for (const auto &w : c.words) {
            EXPECT_EQ(wordAt(d.abExtra, w.first), w.second) << "byte " << w.first;
            for (size_t b = 0; b < 4; ++b) {
                if (((w.second >> (8 * b)) & 0xFF) != 0) {
                    expectedBytes.push_back(w.first + b);
                }
            }
        }
        if (!c.text.empty()) {
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(d.abExtra + 16)), c.text);
            for (size_t b = 0; b < c.text.size(); ++b) {
                expectedBytes.push_back(16 + b);
            }
        }
        EXPECT_EQ(nonZero(d.abExtra), expectedBytes);
    }
}

// A backlog comes in the order it was raised, every record once.
TEST_F(ExceptionReports, BacklogDrainsInOrder)
{
    ASSERT_TRUE(KORVAL_SetExceptionCallBack(onException, &m_iUser));
    int aiDevices[200] = {};
    for (int &iDevice : aiDevices) {
        s_pSingleObj->reportException(&iDevice, KORVAL_EXCEPTION_OFFLINE);
    }
    std::vector<Delivered> got = waitDelivered(200);
    ASSERT_EQ(got.size(), 200u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].lpUserID, &aiDevices[i]) << "record " << i;
    }
}

TEST_F(ExceptionReports, OnlyExceptionsAfterTheFirstSetterWaitForACallback)
{
    int iEarly = 0;
    int iWaiting = 0;
    // No thread yet: lost.
    EXPECT_EQ(s_pSingleObj->reportException(&iEarly, KORVAL_EXCEPTION_OFFLINE), 101u);
    ASSERT_TRUE(KORVAL_SetExceptionCallBack(nullptr, nullptr));
    EXPECT_EQ(s_pSingleObj->reportException(&iWaiting, KORVAL_EXCEPTION_OFFLINE), 0u);
    EXPECT_EQ(s_pSingleObj->reportException(&iWaiting, KORVAL_EXCEPTION_INVALID_TIME), 0u);
    // Several paces pass with no callback: they stay queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * CExceptionReportThread::kPaceMs));
    EXPECT_EQ(thread().getListSize(), 2u);

    ASSERT_TRUE(KORVAL_SetExceptionCallBack(onException, &m_iUser));
    std::vector<Delivered> got = waitDelivered(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].lpUserID, &iWaiting);
    EXPECT_EQ(got[0].udwType, static_cast<uint32_t>(KORVAL_EXCEPTION_OFFLINE));
    EXPECT_EQ(got[1].udwType, static_cast<uint32_t>(KORVAL_EXCEPTION_INVALID_TIME));
}

// Records still queued at clean-up are dropped with what they hold; nothing
// is called afterwards.
TEST_F(ExceptionReports, CleanupDropsTheQueue)
{
    ASSERT_TRUE(KORVAL_SetExceptionCallBack(nullptr, nullptr));
    int iDevice = 0;
    for (int i = 0; i < 5; ++i) {
        s_pSingleObj->reportException(&iDevice, KORVAL_EXCEPTION_OFFLINE);
    }
    KORVAL_Cleanup();
    EXPECT_FALSE(ExceptionReport::exists());
    ASSERT_EQ(KORVAL_Init(), TRUE);
    EXPECT_EQ(s_pSingleObj->reportException(&iDevice, KORVAL_EXCEPTION_OFFLINE), 101u);
    std::lock_guard<std::mutex> lock(g_mutex);
    EXPECT_TRUE(g_delivered.empty());
}

// The player's code 285 is the library's exception 284, with the player's
// text and no handle, whether or not a session plays on the port.
TEST_F(ExceptionReports, PlayerCode285IsException284)
{
    ASSERT_TRUE(KORVAL_SetExceptionCallBack(onException, &m_iUser));
    REZuvaze_ExceptionInfo stInfo = {};
    stInfo.udwPort = 77;
    stInfo.udwErrorCode = 285;
    std::strcpy(stInfo.szMessage, "display surface lost");
    PLAYER_ExceptionCallBack(1, &stInfo);
    std::vector<Delivered> got = waitDelivered(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].lpUserID, nullptr);
    EXPECT_EQ(got[0].udwType, static_cast<uint32_t>(KORVAL_EXCEPTION_PLAYER_ERROR));
    EXPECT_STREQ(reinterpret_cast<const char *>(got[0].abExtra + 16), "display surface lost");
}

// A logged-in session whose device goes away: the keep-alive threads notice
// and the application hears of it once.
TEST_F(ExceptionReports, DeviceGoingOfflineReachesTheCallback)
{
    devsim::Server server;
    devsim::OvraDevice device(server);
    device.setCredentials("admin", "Offline-pw1");
    ASSERT_TRUE(server.start());
    DeviceLoginRecord stRecord{};
    std::strcpy(stRecord.szDevIP, "127.0.0.1");
    stRecord.udwDevPort = server.port();
    std::strcpy(stRecord.szUserName, "admin");
    std::strcpy(stRecord.szPassword, "Offline-pw1");
    stRecord.udwProtocol = 1;
    stRecord.udwDevType = 1;
    LoginLockInfo stLock{};
    LPVOID lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_SetConnectTime(0, 3));
    ASSERT_TRUE(KORVAL_SetExceptionCallBack(onException, &m_iUser));

    server.stop();
    std::vector<Delivered> got = waitDelivered(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].lpUserID, lpUserID);
    EXPECT_EQ(got[0].udwType, static_cast<uint32_t>(KORVAL_EXCEPTION_OFFLINE));
    EXPECT_EQ(got[0].lpUserData, &m_iUser);
    EXPECT_TRUE(nonZero(got[0].abExtra).empty());
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);

    // Whatever was raised for it came before this one.
    int iLast = 0;
    s_pSingleObj->reportException(&iLast, KORVAL_EXCEPTION_OFFLINE);
    got = waitDelivered(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].lpUserID, &iLast);
}

}  // namespace
