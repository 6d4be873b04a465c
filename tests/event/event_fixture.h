// What the event suites share: the library brought up with KORVAL_Init,
// the alarm server's handler words cleared before and after each test, a
// device registered under an address of the test's choice, and a collector
// of what the callbacks received.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "src/event/alarmServer_OVRA.h"
#include "support/library_fixture.h"

namespace event_test {

using namespace ns_Velkit;

inline void clearHandlerWords()
{
    for (uint32_t i = 0; i < static_cast<uint32_t>(OvraPushHandler::Count); ++i) {
        CAlarmServerThreadOVRA_Old::setHandler(static_cast<OvraPushHandler>(i), nullptr);
    }
}

class EventTest : public library_test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        clearHandlerWords();
        ASSERT_EQ(KORVAL_Init(), TRUE);
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        clearHandlerWords();
    }
};

// A device whose alarm callbacks the test sets, and which notes the
// refreshes a device-status alarm asks of it.
class AlarmDevice : public CVudAdaice {
public:
    KV_DEVICE_SESSION_OPS(m_session)

    KvCallback getAlarmCallBack() override { return pfnV1; }
    void *getAlarmUserData() override { return pUserV1; }
    KvCallback getAlarmV2CallBack() override { return pfnV2; }
    void *getAlarmV2UserData() override { return pUserV2; }
    KvCallback getAlarmExCallBack() override { return pfnEx; }
    void *getAlarmExUserData() override { return pUserEx; }
    KvCallback getAlarm_V30CallBack() override { return pfnV30; }
    void *getAlarm_V30UserData() override { return pUserV30; }
    KvCallback getAlarm_V40CallBack() override { return pfnV40; }
    void *getAlarm_V40UserData() override { return pUserV40; }
    KvCallback getResChangeEventCallBack() override { return pfnResChange; }
    void *getResChangeEventUserData() override { return pUserResChange; }

    uint32_t updateBaseInfo() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_refreshes.push_back("base");
        return 0;
    }
    uint32_t updateVideoChlInfo(int32_t dwChannelID, uint32_t udwAlarmType) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_refreshes.push_back("channel " + std::to_string(dwChannelID) + " type " + std::to_string(udwAlarmType));
        return 203;
    }
    std::vector<std::string> refreshes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_refreshes;
    }

    template <typename Fn>
    void setV1(Fn pfn, void *pUser) { pfnV1 = reinterpret_cast<KvCallback>(pfn); pUserV1 = pUser; }
    template <typename Fn>
    void setV2(Fn pfn, void *pUser) { pfnV2 = reinterpret_cast<KvCallback>(pfn); pUserV2 = pUser; }
    template <typename Fn>
    void setEx(Fn pfn, void *pUser) { pfnEx = reinterpret_cast<KvCallback>(pfn); pUserEx = pUser; }
    template <typename Fn>
    void setV30(Fn pfn, void *pUser) { pfnV30 = reinterpret_cast<KvCallback>(pfn); pUserV30 = pUser; }
    template <typename Fn>
    void setV40(Fn pfn, void *pUser) { pfnV40 = reinterpret_cast<KvCallback>(pfn); pUserV40 = pUser; }
    template <typename Fn>
    void setResChange(Fn pfn, void *pUser) { pfnResChange = reinterpret_cast<KvCallback>(pfn); pUserResChange = pUser; }

    // The smart alarm callbacks, kept as a device class keeps them.
#define EVENT_TEST_SMART_PAIR(name)                                                  \
    void set##name##CallBack(KvCallback pfn, void *pUser) override                   \
    {                                                                               \
        std::lock_guard<std::mutex> lock(m_mutex);                                   \
        m_smart[#name] = {pfn, pUser};                                               \
    }                                                                               \
    KvCallback get##name##CallBack() override                                        \
    {                                                                               \
        std::lock_guard<std::mutex> lock(m_mutex);                                   \
        return m_smart[#name].first;                                                 \
    }                                                                               \
    void *get##name##UserData() override                                             \
    {                                                                               \
        std::lock_guard<std::mutex> lock(m_mutex);                                   \
        return m_smart[#name].second;                                                \
    }
    EVENT_TEST_SMART_PAIR(AlarmFG)
    EVENT_TEST_SMART_PAIR(PersonAlarm)
    EVENT_TEST_SMART_PAIR(StructAlarm)
    EVENT_TEST_SMART_PAIR(ConflagrationAlarm)
    EVENT_TEST_SMART_PAIR(ConflagrationAlarmV30)
    EVENT_TEST_SMART_PAIR(PicAlarm)
    EVENT_TEST_SMART_PAIR(PeopleCountAlarm)
    EVENT_TEST_SMART_PAIR(IACAlarmData)
    EVENT_TEST_SMART_PAIR(SmokeAlarm)
    EVENT_TEST_SMART_PAIR(TemperatureDetc)
#undef EVENT_TEST_SMART_PAIR

    CDeviceSession m_session;

private:
    KvCallback pfnV1 = nullptr, pfnV2 = nullptr, pfnEx = nullptr, pfnV30 = nullptr, pfnV40 = nullptr,
               pfnResChange = nullptr;
    void *pUserV1 = nullptr, *pUserV2 = nullptr, *pUserEx = nullptr, *pUserV30 = nullptr, *pUserV40 = nullptr,
         *pUserResChange = nullptr;
    std::mutex m_mutex;
    std::vector<std::string> m_refreshes;
    std::map<std::string, std::pair<KvCallback, void *>> m_smart;
};

// Registered under the address; the registry holds the reference.
inline AlarmDevice *registerDeviceAt(const char *pszIP, uint32_t udwDevType = 101)
{
    AlarmDevice *pDevice = KV_NEW(AlarmDevice);
    DevLoginInfo stLoginInfo;
    stLoginInfo.m_strDevIP = pszIP;
    stLoginInfo.m_udwDevType = udwDevType;
    pDevice->setLoginInfo(stLoginInfo);
    s_pSingleObj->addDevice(pDevice);
    return pDevice;
}

// What a callback saw, copied during the call.
struct Seen {
    void *lpUserID = nullptr;
    void *lpUserData = nullptr;
    std::string form;
    uint32_t udwAlarmType = 0;
    int32_t dwChannel = 0;
    std::string text;  // a form's own detail (reference, source name ...)
    uint32_t udwObjects = 0;
    const void *pList = nullptr;  // the list pointer the record carried
};

class Collector {
public:
    void add(const Seen &seen)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back(seen);
        m_cv.notify_all();
    }
    // Waits until n were seen (false when they did not come within the bound,
    // which only keeps a broken build from hanging).
    bool waitFor(size_t n, int iSeconds = 20)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(iSeconds), [&] { return m_seen.size() >= n; });
    }
    std::vector<Seen> seen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    size_t count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Seen> m_seen;
};

}  // namespace event_test
