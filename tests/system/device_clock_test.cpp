// The times and zones a device sends, read through the exports: the Ovra
// clock record, the ONVIF zone text and its daylight-saving rule, the clock
// the user token is signed with after a refusal, and the lifetime of a pull
// point. The program runs once with TZ unset and once more under
// America/New_York (tests/CMakeLists.txt): what the Ovra record shows in the
// host's local time moves with the host's zone, nothing else may.
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "devsim.h"
#include "onvif/onvif_camera.h"
#include "request/ovra_device.h"
#include "support/library_fixture.h"
#include "support/ovra_login_record.h"

namespace {

using namespace library_test;

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Pass:word1";
constexpr const char *kNewYork = "America/New_York";

// Which column of expected local times holds for this process: 0 a host in
// UTC with TZ unset, 1 New York, -1 any other zone.
int zoneColumn()
{
    const char *pszTZ = std::getenv("TZ");
    if (pszTZ != nullptr && std::strcmp(pszTZ, kNewYork) == 0) {
        return 1;
    }
    if (pszTZ != nullptr) {
        return -1;
    }
    for (time_t t : {time_t(1704110400), time_t(1719835200)}) {  // a winter and a summer day
        struct tm st;
        if (localtime_r(&t, &st) == nullptr || st.tm_gmtoff != 0) {
            return -1;
        }
    }
    return 0;
}

struct Fields {
    int32_t adw[6];  // year, month, day, hour, minute, second
};

Fields fieldsOf(const SystemTimeInfo &st)
{
    return {{st.dwYear, st.dwMonth, st.dwDay, st.dwHour, st.dwMinute, st.dwSecond}};
}

bool operator==(const Fields &a, const Fields &b)
{
    return std::memcmp(a.adw, b.adw, sizeof(a.adw)) == 0;
}

std::ostream &operator<<(std::ostream &os, const Fields &f)
{
    return os << f.adw[0] << '-' << f.adw[1] << '-' << f.adw[2] << ' ' << f.adw[3] << ':' << f.adw[4] << ':'
              << f.adw[5];
}

// What the record held before the read: six fields no reading gives.
constexpr Fields kUntouched = {{-7, -7, -7, -7, -7, -7}};

std::string dateTimeXml(const char *pszElement, const Fields &f)
{
    const std::string strName(pszElement);
    auto item = [](const char *pszTag, int32_t dwValue) {
        return std::string("<tt:") + pszTag + ">" + std::to_string(dwValue) + "</tt:" + pszTag + ">";
    };
    return "<tt:" + strName + "><tt:Date>" + item("Year", f.adw[0]) + item("Month", f.adw[1]) +
           item("Day", f.adw[2]) + "</tt:Date><tt:Time>" + item("Hour", f.adw[3]) + item("Minute", f.adw[4]) +
           item("Second", f.adw[5]) + "</tt:Time></tt:" + strName + ">";
}

// A clock reply of the device service; the local part is the record's, the
// UTC part the one a token is signed with.
std::string clockReply(const std::string &strTZ, bool bDaylight, const Fields &local, const Fields &utc)
{
    return std::string("<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime><tt:DateTimeType>Manual"
                       "</tt:DateTimeType><tt:DaylightSavings>") +
           (bDaylight ? "true" : "false") + "</tt:DaylightSavings><tt:TimeZone><tt:TZ>" + strTZ +
           "</tt:TZ></tt:TimeZone>" + dateTimeXml("UTCDateTime", utc) + dateTimeXml("LocalDateTime", local) +
           "</tds:SystemDateAndTime></tds:GetSystemDateAndTimeResponse>";
}

class DeviceClockTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        m_column = zoneColumn();
        if (m_column < 0) {
            GTEST_SKIP() << "the host's own zone is neither UTC nor " << kNewYork;
        }
        ASSERT_TRUE(m_ovraServer.start());
        ASSERT_TRUE(m_onvifServer.start());
        m_ovra.setCredentials(kUser, kPassword);
        m_camera.setCredentials(kUser, kPassword);
        m_camera.setScopes({"onvif://www.onvif.org/type/IPC"});
        // The clock a token follows below is years away from this machine's.
        m_camera.setTokenWindow(INT64_C(400) * 366 * 86400);
        ASSERT_EQ(KORVAL_Init(), TRUE);
    }
    void TearDown() override
    {
        for (LPVOID lp : {m_lpOvra, m_lpOnvif}) {
            if (lp != nullptr) {
                (void)KORVAL_Logout(lp);
            }
        }
        LibraryTest::TearDown();
    }
    LPVOID ovra()
    {
        if (m_lpOvra == nullptr) {
            DeviceLoginRecord stRecord = korval_test::ovraLoginRecord(m_ovraServer.port(), kUser, kPassword);
            LoginLockInfo stLock{};
            m_lpOvra = KORVAL_Login_V30(&stRecord, &stLock);
        }
        return m_lpOvra;
    }
    LPVOID onvifLogin()
    {
        DeviceInfo stInfo{};
        return KORVAL_Login("127.0.0.1", m_onvifServer.port(), kUser, kPassword, &stInfo);
    }
    LPVOID onvif()
    {
        if (m_lpOnvif == nullptr) {
            m_lpOnvif = onvifLogin();
        }
        return m_lpOnvif;
    }
    void ovraTime(const std::string &strData)
    {
        m_ovraServer.route("GET", "/OVRA/V1.0/System/Time",
                           [strData](const devsim::Request &) { return devsim::Reply::envelope(0, strData); });
    }
    // The "DeviceTime" of the last clock set, as sent.
    std::string ovraTimeSent()
    {
        std::string strSent;
        for (const devsim::Request &r : m_ovraServer.requests()) {
            if (r.method != "PUT" || r.path != "/OVRA/V1.0/System/Time") {
                continue;
            }
            cJSON *pBody = cJSON_Parse(r.body.c_str());
            const cJSON *pTime = cJSON_GetObjectItem(pBody, "DeviceTime");
            strSent = cJSON_IsNumber(pTime) ? std::to_string(static_cast<int64_t>(pTime->valuedouble)) : "none";
            cJSON_Delete(pBody);
        }
        return strSent;
    }

    int m_column = 0;
    devsim::Server m_ovraServer;
    devsim::OvraDevice m_ovra{m_ovraServer};
    devsim::Server m_onvifServer;
    devsim::OnvifCamera m_camera{m_onvifServer};
    LPVOID m_lpOvra = nullptr;
    LPVOID m_lpOnvif = nullptr;
};

}  // namespace

// The Ovra clock is seconds since 1970 shown in the host's local time; one
// the record's year cannot hold leaves the six fields as they were.
TEST_F(DeviceClockTest, OvraTimeIsReadInTheHostsLocalTime)
{
    ASSERT_NE(ovra(), nullptr);
    const struct {
        const char *pszName;
        const char *pszDeviceTime;
        Fields expected[2];  // TZ unset (UTC), New York
    } cases[] = {
        {"a summer noon", "1719835200", {{{2024, 7, 1, 12, 0, 0}}, {{2024, 7, 1, 8, 0, 0}}}},
        {"a winter noon", "1704110400", {{{2024, 1, 1, 12, 0, 0}}, {{2024, 1, 1, 7, 0, 0}}}},
        // Numbers this large are doubles on the wire: a multiple of 8 is exact.
        {"the last day of year 2147483647", "67767976233446400",
         {{{2147483647, 12, 31, 0, 0, 0}}, {{2147483647, 12, 30, 19, 0, 0}}}},
        {"year 2147483648", "67767976234396800", {kUntouched, kUntouched}},
        {"past what a calendar holds", "9.2e18", {kUntouched, kUntouched}},
        {"before 1970", "-1", {kUntouched, kUntouched}},
    };
    for (const auto &c : cases) {
        ovraTime(std::string("{\"TimeZone\":\"GMT+05:45\",\"DeviceTime\":") + c.pszDeviceTime + "}");
        SystemTimeInfo st;
        std::memset(&st, 0, sizeof(st));
        st.dwYear = st.dwMonth = st.dwDay = st.dwHour = st.dwMinute = st.dwSecond = -7;
        EXPECT_EQ(KORVAL_GetSystemTimeCfg(ovra(), &st), TRUE) << c.pszName;
        EXPECT_EQ(st.udwTimeZone, 23u) << c.pszName;
        EXPECT_EQ(fieldsOf(st), c.expected[m_column]) << c.pszName;
    }
}

// A record goes out read in the host's standard time, summer or not.
TEST_F(DeviceClockTest, OvraTimeIsWrittenInTheHostsStandardTime)
{
    ASSERT_NE(ovra(), nullptr);
    m_ovraServer.route("PUT", "/OVRA/V1.0/System/Time", devsim::Reply::envelope(0));
    m_ovraServer.route("PUT", "/OVRA/V1.0/System/Time/DST", devsim::Reply::envelope(0));
    const struct {
        Fields record;
        const char *apszSent[2];  // empty: refused, nothing sent
    } cases[] = {
        {{{2024, 7, 1, 12, 0, 0}}, {"1719835200", "1719853200"}},
        {{{2024, 1, 1, 12, 0, 0}}, {"1704110400", "1704128400"}},
        {{{INT32_MIN, 1, 1, 12, 0, 0}}, {"", ""}},
        {{{2024, INT32_MIN, 1, 12, 0, 0}}, {"", ""}},
    };
    for (const auto &c : cases) {
        m_ovraServer.clearRequests();
        SystemTimeInfo st;
        std::memset(&st, 0, sizeof(st));
        st.udwTimeZone = 27;
        st.dwYear = c.record.adw[0];
        st.dwMonth = c.record.adw[1];
        st.dwDay = c.record.adw[2];
        st.dwHour = c.record.adw[3];
        const bool bSent = *c.apszSent[m_column] != '\0';
        ASSERT_EQ(KORVAL_SetSystemTimeCfg(ovra(), &st), bSent ? TRUE : FALSE) << c.record;
        EXPECT_EQ(ovraTimeSent(), c.apszSent[m_column]) << c.record;
    }
}

// The zone of an ONVIF device's POSIX text: an offset in no row of the
// table is zone 0, however its digits would wrap; the record's date is the
// device's own local one whatever the host's zone.
TEST_F(DeviceClockTest, OnvifZoneOfTheDevicesText)
{
    ASSERT_NE(onvif(), nullptr);
    const std::string strLongDSTName(300, 'D');
    const struct {
        std::string strTZ;
        bool bDaylight;
        uint32_t udwZone;
        int32_t dwBias;  // -1: not written
        int32_t adwRule[8];
    } cases[] = {
        {"CST-8", false, 27, -1, {}},
        {"CST-1CDT-2,M3.5.0/2,M10.5.0/3", true, 15, 60, {3, 5, 0, 2, 10, 5, 0, 3}},
        // 327 characters: a long daylight-saving name changes nothing.
        {"CST-8C" + strLongDSTName + ",M3.2.0/2,M11.1.0/2", true, 27, 60, {3, 2, 0, 2, 11, 1, 0, 2}},
        // Offsets whose minutes a 32-bit product would wrap onto a row.
        {"CST-1073741832", false, 0, -1, {}},
        {"CST71582796:16", false, 0, -1, {}},
        {"CST4294967304", false, 0, -1, {}},
        {"CST-99999999999999999999", false, 0, -1, {}},
        {"CST-35791394CDT35791394,M3.2.0/2,M11.1.0/2", true, 0, INT32_MAX, {3, 2, 0, 2, 11, 1, 0, 2}},
        {"CST-8CDT-9,M3.2.0/99999999999,M11.1.0/2", true, 27, 60, {3, 2, 0, INT32_MAX, 11, 1, 0, 2}},
    };
    const Fields local = {{2026, 7, 9, 13, 5, 6}};
    for (const auto &c : cases) {
        m_camera.answer("GetSystemDateAndTime", clockReply(c.strTZ, c.bDaylight, local, local));
        SystemTimeInfo st;
        std::memset(&st, 0, sizeof(st));
        st.udwTimeZone = 99;
        st.stDSTCfg.dwDSTBias = -1;
        ASSERT_EQ(KORVAL_GetSystemTimeCfg(onvif(), &st), TRUE) << c.strTZ;
        EXPECT_EQ(st.udwTimeZone, c.udwZone) << c.strTZ;
        EXPECT_EQ(st.stDSTCfg.dwDSTBias, c.dwBias) << c.strTZ;
        EXPECT_EQ(fieldsOf(st), local) << c.strTZ;
        if (c.bDaylight) {
            const DSTTimeInfo &d = st.stDSTCfg;
            const int32_t adwGot[8] = {d.dwBeginMonth, d.dwBeginWeekNum, d.dwBeginWeekDay, d.dwBeginHour,
                                       d.dwEndMonth,   d.dwEndWeekNum,   d.dwEndWeekDay,   d.dwEndHour};
            EXPECT_EQ(0, std::memcmp(adwGot, c.adwRule, sizeof(adwGot))) << c.strTZ;
        }
    }
}

// The set sends the device's zone text and its UTC time, the host's zone
// left out; a year no calendar holds is refused.
TEST_F(DeviceClockTest, OnvifClockIsSetInTheZoneItNames)
{
    ASSERT_NE(onvif(), nullptr);
    m_camera.answer("SetSystemDateAndTime", "<tds:SetSystemDateAndTimeResponse/>");
    const struct {
        int32_t dwYear;
        int32_t dwDSTBias;
        const char *pszTZ;  // null: refused, nothing sent
    } cases[] = {
        {2026, 60, "CST-8CDT-9:0,M3.2.0/2,M11.1.0/2"},
        {2026, INT32_MIN, "CST-8CDT35791386:8,M3.2.0/2,M11.1.0/2"},
        {INT32_MIN, 60, nullptr},
    };
    for (const auto &c : cases) {
        m_camera.clearRequests();
        SystemTimeInfo st;
        std::memset(&st, 0, sizeof(st));
        st.udwTimeZone = 27;
        st.dwYear = c.dwYear;
        st.dwMonth = 7;
        st.dwDay = 9;
        st.dwHour = 12;
        st.stDSTCfg = {1, 3, 2, 0, 2, 11, 1, 0, 2, c.dwDSTBias};
        const auto sets = [&] { return m_camera.requests("SetSystemDateAndTime"); };
        if (c.pszTZ == nullptr) {
            EXPECT_EQ(KORVAL_SetSystemTimeCfg(onvif(), &st), FALSE);
            EXPECT_TRUE(sets().empty());
            continue;
        }
        ASSERT_EQ(KORVAL_SetSystemTimeCfg(onvif(), &st), TRUE) << c.pszTZ;
        ASSERT_EQ(sets().size(), 1u);
        EXPECT_EQ(sets()[0].text("TZ"), c.pszTZ);
        EXPECT_EQ(sets()[0].text("Day"), "9");
        EXPECT_EQ(sets()[0].text("Hour"), "4");
        EXPECT_EQ(sets()[0].text("Minute"), "0");
    }
}

// The diagnosis query up to the device's present reads its clock: a year
// no calendar holds is no present.
TEST_F(DeviceClockTest, DiagnosisQueryNeedsAClockThatIsADate)
{
    ASSERT_NE(onvif(), nullptr);
    const Fields local = {{INT32_MIN, 1, 1, 0, 0, 0}};
    m_camera.answer("GetSystemDateAndTime", clockReply("CST-8", false, local, local));
    m_onvifServer.clearRequests();
    UINT32 udwFiles = 0;
    EXPECT_EQ(KORVAL_FindSysDiagnosisInfoList(onvif(), 0, 0, &udwFiles), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 0xFFFFFFFFu);
    for (const devsim::Request &r : m_onvifServer.requests()) {
        EXPECT_EQ(r.path.find("/OVRA/"), std::string::npos) << r.path;
    }
}

// A refused token is signed again at the device's UTC time, once; a clock
// that names no real moment gives no retry.
TEST_F(DeviceClockTest, TokenFollowsTheDeviceClockOnlyWhenItIsADate)
{
    const struct {
        Fields utc;
        const char *pszCreated;  // of the retry; null: none, and the login fails
    } cases[] = {
        {{{2024, 2, 29, 10, 0, 0}}, "2024-02-29T10:00:00Z"},
        {{{2024, 6, 30, 23, 59, 60}}, "2024-07-01T00:00:00Z"},
        {{{2024, 12, 31, 23, 59, 59}}, "2024-12-31T23:59:59Z"},
        {{{2024, 2, 31, 10, 0, 0}}, nullptr},
        {{{2023, 2, 29, 10, 0, 0}}, nullptr},
        {{{2024, 4, 31, 10, 0, 0}}, nullptr},
        {{{2024, 3, 1, 24, 0, 0}}, nullptr},
        {{{2024, 13, 1, 10, 0, 0}}, nullptr},
    };
    for (const auto &c : cases) {
        m_camera.clearRequests();
        m_camera.answer("GetSystemDateAndTime", clockReply("CST0", false, c.utc, c.utc));
        m_camera.fault("GetScopes", devsim::SoapFault::notAuthorized(), 1);
        LPVOID lp = onvifLogin();
        const auto scopes = m_camera.requests("GetScopes");
        if (c.pszCreated == nullptr) {
            EXPECT_EQ(lp, nullptr) << c.utc;
            EXPECT_EQ(scopes.size(), 1u) << c.utc << ", retried at " << scopes.back().created;
        } else {
            EXPECT_NE(lp, nullptr) << c.utc;
            ASSERT_EQ(scopes.size(), 2u) << c.utc;
            EXPECT_EQ(scopes[1].created, c.pszCreated);
        }
        m_camera.clearFaults();
        if (lp != nullptr) {
            EXPECT_EQ(KORVAL_Logout(lp), TRUE);
        }
    }
}

// A pull point keeps the end the device gives it, also one past what the
// clock can count to: no renewal before it is due.
TEST_F(DeviceClockTest, PullPointLastsAsLongAsTheDeviceSays)
{
    ASSERT_NE(onvif(), nullptr);
    const struct {
        const char *pszTermination;
        size_t renewals;
    } cases[] = {
        {"2250-01-01T00:00:00Z", 0},
        {"2265-06-01T00:00:00Z", 0},
        {"9999-12-31T23:59:59Z", 0},
        {"1970-01-01T00:00:05Z", 2},  // shorter than a pull needs left
    };
    int n = 0;
    for (const auto &c : cases) {
        const std::string strPoint = m_onvifServer.url("/onvif/pullpoint_" + std::to_string(++n));
        const std::string strTimes = std::string("<wsnt:CurrentTime>1970-01-01T00:00:00Z</wsnt:CurrentTime>"
                                                 "<wsnt:TerminationTime>") +
                                     c.pszTermination + "</wsnt:TerminationTime>";
        m_camera.answer("CreatePullPointSubscription",
                        "<tev:CreatePullPointSubscriptionResponse><tev:SubscriptionReference><wsa5:Address>" +
                            strPoint + "</wsa5:Address></tev:SubscriptionReference>" + strTimes +
                            "</tev:CreatePullPointSubscriptionResponse>");
        m_camera.answer("Renew", "<wsnt:RenewResponse>" + strTimes + "</wsnt:RenewResponse>");
        m_camera.answer("PullMessages", "<tev:PullMessagesResponse/>");
        m_camera.clearRequests();
        for (int i = 0; i < 3; ++i) {
            PullAlarmInfo astList[2];
            UINT32 udwCount = 2;
            ASSERT_EQ(KORVAL_PullAlarm(onvif(), 0, &udwCount, astList), TRUE) << c.pszTermination;
        }
        EXPECT_EQ(m_camera.requests("PullMessages").size(), 3u) << c.pszTermination;
        EXPECT_EQ(m_camera.requests("Renew").size(), c.renewals) << c.pszTermination;
        // The next case starts from a pull point of its own.
        (void)KORVAL_Logout(m_lpOnvif);
        m_lpOnvif = nullptr;
        ASSERT_NE(onvif(), nullptr);
    }
}

// A device's durations are counted in all their units and held within the
// record's field: no length wraps into a short one.
TEST_F(DeviceClockTest, DurationsAreCountedWholeAndBounded)
{
    ASSERT_NE(onvif(), nullptr);
    const struct {
        const char *pszStay;
        uint32_t udwMs;
    } cases[] = {
        {"PT3S", 3000},
        {"PT0.5S", 500},
        {"pt1m", 60000},
        {"P1DT1H", 90000000},
        {"PT4294967.296S", UINT32_MAX},
        {"P99999999999999999999Y", UINT32_MAX},
        {"-PT5S", 0},
        {"-P99999999999999999999Y", 0},
    };
    std::string strSpots;
    for (const auto &c : cases) {
        strSpots += std::string("<tt:TourSpot><tt:PresetDetail><tt:PresetToken>1</tt:PresetToken></tt:PresetDetail>"
                                "<tt:StayTime>") +
                    c.pszStay + "</tt:StayTime></tt:TourSpot>";
    }
    m_camera.answer("tptz:GetPresetTours", "<tptz:GetPresetToursResponse><tptz:PresetTour token=\"1\"><tt:Name>t"
                                           "</tt:Name>" +
                                               strSpots + "</tptz:PresetTour></tptz:GetPresetToursResponse>");
    auto pList = std::make_unique<CruiseList>();
    std::memset(pList.get(), 0, sizeof(*pList));
    ASSERT_EQ(KORVAL_PTZGetCruise(onvif(), 1, pList.get()), TRUE);
    ASSERT_EQ(pList->astCruiseInfo[0].udwNum, sizeof(cases) / sizeof(cases[0]));
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        EXPECT_EQ(pList->astCruiseInfo[0].astActions[i].udwDuration, cases[i].udwMs) << cases[i].pszStay;
    }
}

// Times of recordings: a date that names no real moment fails the search
// instead of being found at another one.
TEST_F(DeviceClockTest, RecordTimesAreRealMoments)
{
    ASSERT_NE(onvif(), nullptr);
    const struct {
        const char *pszEarliest;
        bool bFound;
        int64_t ddwBegin;
    } cases[] = {
        {"2024-02-29T08:00:00Z", true, 1709193600},
        {"2024-01-01T08:00:00+01:00", true, 1704092400},
        {"2024-12-31T23:59:60Z", true, 1735689600},
        {"2024-02-31T08:00:00Z", false, 0},
        {"2024-13-01T08:00:00Z", false, 0},
        {"2024-01-01T25:00:00Z", false, 0},
        {"99999999999-01-01T00:00:00Z", false, 0},
    };
    auto result = [](const char *pszTime) {
        return std::string("<tt:Result><tt:RecordingToken>REC_1</tt:RecordingToken><tt:Time>") + pszTime +
               "</tt:Time></tt:Result>";
    };
    for (const auto &c : cases) {
        // A camera finds its recordings by their start and end events.
        m_camera.answer("tse:GetEventSearchResults",
                        "<tse:GetEventSearchResultsResponse><tse:ResultList><tt:SearchState>Completed"
                        "</tt:SearchState>" +
                            result(c.pszEarliest) + result("2025-01-01T00:00:00Z") +
                            "</tse:ResultList></tse:GetEventSearchResultsResponse>");
        RecordFindCond stCond{};
        stCond.udwChannelID = 1;
        stCond.ddwBegin = 1704067200;
        stCond.ddwEnd = 1735689600;
        LPVOID lpFind = KORVAL_FindFile(onvif(), &stCond);
        EXPECT_EQ(lpFind != nullptr, c.bFound) << c.pszEarliest;
        if (lpFind == nullptr) {
            continue;
        }
        RecordFileData stData{};
        EXPECT_EQ(KORVAL_FindNextFile(lpFind, &stData), TRUE) << c.pszEarliest;
        EXPECT_EQ(stData.ddwBegin, c.ddwBegin) << c.pszEarliest;
        EXPECT_EQ(KORVAL_FindClose(lpFind), TRUE);
    }
}
