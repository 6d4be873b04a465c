// The whole road of a pushed alarm: a session logged in to the simulated
// device, subscribed through the callback exports, the device posting to the
// library's alarm server from 127.0.0.1, the callback called on the report
// thread.
#include <functional>
#include <set>
#include <thread>

#include <cjson/cJSON.h>

#include "devsim.h"
#include "event_fixture.h"
#include "smart_fixture.h"
#include "common/bp/http.h"
#include "request/ovra_device.h"
#include "src/ovra/media/push_body.h"
#include "src/event/smart_bridges.h"

namespace {

using namespace event_test;

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Road-pw1";
constexpr const char *kManageChannel = "/OVRA/V1.0/Manage/Channel";

Collector *g_pSeen = nullptr;
devsim::Server *g_pServer = nullptr;
std::thread::id g_testThread;

std::string where()
{
    std::string out = std::this_thread::get_id() == g_testThread ? "caller thread" : "report thread";
    devsim::Request request;
    if (g_pServer != nullptr && g_pServer->lastRequest(kManageChannel, &request)) {
        out += ", refreshed";
    }
    return out;
}

void KORVAL_STDCALL onEx(LPVOID lpUserID, OvraAlarmInfo *pst, LPVOID lpUserData)
{
    g_pSeen->add({lpUserID, lpUserData, "Ex " + where(), pst->udwAlarmType, pst->dwChannelID, pst->szDeviceID, 0,
                  nullptr});
}

void KORVAL_STDCALL onV2(LPVOID lpUserID, OvraAlarmInfo st, LPVOID lpUserData)
{
    g_pSeen->add({lpUserID, lpUserData, "V2 " + where(), st.udwAlarmType, st.dwChannelID, st.szDeviceID, 0, nullptr});
}

void KORVAL_STDCALL onV30(LPVOID lpUserID, AlarmInfoV30 *pst, LPVOID, UINT32, LPVOID lpUserData)
{
    g_pSeen->add({lpUserID, lpUserData, "V30 " + where(), pst->udwAlarmType, pst->dwChannelID, pst->szAlarmSrcName,
                  0, nullptr});
}

void KORVAL_STDCALL onV40(LPVOID lpUserID, AlarmInfoV30 *pst, const CHAR *pszReference, LPVOID lpUserData)
{
    g_pSeen->add({lpUserID, lpUserData, "V40 " + where(), pst->udwAlarmType, pst->dwChannelID,
                  std::string(pst->szAlarmSrcName) + "/" + pszReference, 0, nullptr});
}

void KORVAL_STDCALL onResChange(LPVOID lpUserID, LPVOID pstInfo, LPVOID lpUserData)
{
    auto *pst = static_cast<OvraResChangeInfo *>(pstInfo);
    g_pSeen->add({lpUserID, lpUserData, "ResChange " + where(), pst->udwAction, 0, pst->szReference, pst->udwNum,
                  nullptr});
}

class AlarmRoad : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        g_pSeen = &m_seen;
        g_pServer = &m_server;
        g_testThread = std::this_thread::get_id();
        m_device.setCredentials(kUser, kPassword);
        ASSERT_TRUE(m_server.start());
    }
    void TearDown() override
    {
        EventTest::TearDown();
        g_pSeen = nullptr;
        g_pServer = nullptr;
    }
    LPVOID login(UINT32 udwDevType)
    {
        DeviceLoginRecord stRecord{};
        std::strcpy(stRecord.szDevIP, "127.0.0.1");
        stRecord.udwDevPort = m_server.port();
        std::strcpy(stRecord.szUserName, kUser);
        std::strcpy(stRecord.szPassword, kPassword);
        stRecord.udwProtocol = 1;
        stRecord.udwDevType = udwDevType;
        LoginLockInfo stLock{};
        return KORVAL_Login_V30(&stRecord, &stLock);
    }
    // The port the device was told to post to.
    std::string announcedPort()
    {
        std::vector<devsim::OvraSubscription> subs = m_device.subscriptions();
        if (subs.empty()) {
            return "";
        }
        cJSON *pRoot = cJSON_Parse(subs.back().body.c_str());
        const cJSON *pPort = cJSON_GetObjectItem(pRoot, "Port");
        std::string out = cJSON_IsNumber(pPort) ? std::to_string(pPort->valueint) : "";
        cJSON_Delete(pRoot);
        return out;
    }
    devsim::Server m_server;
    devsim::OvraDevice m_device{m_server};
    Collector m_seen;
};

TEST_F(AlarmRoad, ExCallbackGetsThePushedAlarm)
{
    LPVOID lpUserID = login(101);
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    int iUser = 0;
    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, onEx, &iUser));
    EXPECT_EQ(announcedPort(), std::to_string(CAlarmServerThreadOVRA_Old::getPort()));
    ASSERT_EQ(m_device.pushAlarm(), 1u);
    ASSERT_TRUE(m_seen.waitFor(1));
    Seen seen = m_seen.seen()[0];
    EXPECT_EQ(seen.lpUserID, lpUserID);
    EXPECT_EQ(seen.lpUserData, &iUser);
    EXPECT_EQ(seen.form, "Ex report thread");
    EXPECT_EQ(seen.udwAlarmType, 1u);  // MotionAlarmOn
    EXPECT_EQ(seen.dwChannel, 1);
    EXPECT_EQ(seen.text, "DS-NVR-0001");

    // Without a callback the subscription goes, and pushes find no one.
    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, nullptr, nullptr));
    EXPECT_TRUE(m_device.subscriptions().empty());
    EXPECT_EQ(m_device.pushAlarm(), 0u);
}

TEST_F(AlarmRoad, V30AndExBothHearAnAlarmOfADeviceWithBoth)
{
    LPVOID lpUserID = login(1);
    ASSERT_NE(lpUserID, nullptr);
    int iUserV30 = 0;
    ASSERT_TRUE(KORVAL_SetAlarmCallBack_V30(lpUserID, onV30, &iUserV30));
    ASSERT_EQ(m_device.pushAlarm(), 1u);
    ASSERT_TRUE(m_seen.waitFor(1));
    Seen seen = m_seen.seen()[0];
    EXPECT_EQ(seen.form, "V30 report thread");
    EXPECT_EQ(seen.lpUserData, &iUserV30);
    EXPECT_EQ(seen.udwAlarmType, 1u);
    EXPECT_EQ(seen.dwChannel, 1);  // a camera's source index 1, channel 0 moved to 1
    EXPECT_EQ(seen.text, "Entrance");

    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, onEx, nullptr));
    ASSERT_EQ(m_device.pushAlarm(), 1u);
    ASSERT_TRUE(m_seen.waitFor(3));
    std::set<std::string> forms;
    for (size_t i = 1; i < 3; ++i) {
        forms.insert(m_seen.seen()[i].form);
    }
    EXPECT_EQ(forms, (std::set<std::string>{"Ex report thread", "V30 report thread"}));
}

// The V40 callback hears what the session's subscription brings while no
// V30 callback is set; once one is, the V30 form takes the alarms.
TEST_F(AlarmRoad, V40CallbackHearsAlarmsUntilAV30OneIsSet)
{
    LPVOID lpUserID = login(1);
    ASSERT_NE(lpUserID, nullptr);
    int iUserV40 = 0;
    ASSERT_TRUE(KORVAL_SetAlarmCallBack_V40(lpUserID, onV40, &iUserV40));
    OvraSubscribeInfo stSub = {};
    stSub.udwSubscribeType = 15;
    OvraSubscribeSuccInfo stGranted = {};
    ASSERT_TRUE(KORVAL_SubscibeOvraAlarm(lpUserID, &stSub, &stGranted));
    ASSERT_EQ(m_device.pushAlarm(), 1u);
    ASSERT_TRUE(m_seen.waitFor(1));
    Seen seen = m_seen.seen()[0];
    EXPECT_EQ(seen.form, "V40 report thread");
    EXPECT_EQ(seen.lpUserID, lpUserID);
    EXPECT_EQ(seen.lpUserData, &iUserV40);
    EXPECT_EQ(seen.udwAlarmType, 1u);
    EXPECT_EQ(seen.dwChannel, 1);
    EXPECT_EQ(seen.text, "Entrance/devsim-subscription-" + std::to_string(stGranted.udwSubscribeID));

    int iUserV30 = 0;
    ASSERT_TRUE(KORVAL_SetAlarmCallBack_V30(lpUserID, onV30, &iUserV30));
    const uint32_t udwReached = m_device.pushAlarm();
    ASSERT_GE(udwReached, 1u);
    ASSERT_TRUE(m_seen.waitFor(1 + udwReached));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a stray V40 report would come meanwhile
    std::vector<Seen> all = m_seen.seen();
    ASSERT_EQ(all.size(), 1u + udwReached);
    for (size_t i = 1; i < all.size(); ++i) {
        EXPECT_EQ(all[i].form, "V30 report thread");
        EXPECT_EQ(all[i].lpUserData, &iUserV30);
    }
}

TEST_F(AlarmRoad, StatusAlarmRefreshesTheDeviceBeforeTheCallback)
{
    LPVOID lpUserID = login(101);
    ASSERT_NE(lpUserID, nullptr);
    m_device.answer("GET", kManageChannel, "{\"Channel\":[{\"ID\":\"0000000000000001\",\"Online\":0}]}");
    SubscribeInfo stSub = {15, nullptr};
    ASSERT_TRUE(KORVAL_SetAlarmCallBackV2(lpUserID, onV2, &stSub, nullptr));
    devsim::Request request;
    EXPECT_FALSE(m_server.lastRequest(kManageChannel, &request));
    std::string body = devsim::OvraDevice::sampleAlarm();
    body.replace(body.find("MotionAlarmOn"), std::strlen("MotionAlarmOn"), "IPCOffline");
    ASSERT_EQ(m_device.pushAlarm(devsim::OvraDevice::kAlarmPath, body), 1u);
    ASSERT_TRUE(m_seen.waitFor(1));
    EXPECT_EQ(m_seen.seen()[0].form, "V2 report thread, refreshed");
    EXPECT_EQ(m_seen.seen()[0].udwAlarmType, 206u);
}

TEST_F(AlarmRoad, ResourceChangesArriveOnTheirCallback)
{
    LPVOID lpUserID = login(101);
    ASSERT_NE(lpUserID, nullptr);
    int iUser = 0;
    ASSERT_TRUE(KORVAL_SetResChangeEventCallBack(lpUserID, onResChange, &iUser));
    OvraSubscribeInfo stInfo = {};
    stInfo.udwSubscribeType = 15;
    OvraSubscribeSuccInfo stReply = {};
    ASSERT_TRUE(KORVAL_SubscibeOvraAlarm(lpUserID, &stInfo, &stReply));
    ASSERT_EQ(m_device.pushAlarm("/OVRA/V1.0/System/Event/Notification/ResChange",
                                 "{\"Reference\":\"devsim-subscription-101\",\"Action\":1,\"Num\":2,"
                                 "\"ResInfos\":[{\"ResType\":1,\"ResID\":11},{\"ResType\":1,\"ResID\":12}]}"),
              1u);
    ASSERT_TRUE(m_seen.waitFor(1));
    Seen seen = m_seen.seen()[0];
    EXPECT_EQ(seen.form, "ResChange report thread");
    EXPECT_EQ(seen.lpUserData, &iUser);
    EXPECT_EQ(seen.udwAlarmType, 1u);
    EXPECT_EQ(seen.udwObjects, 2u);
    EXPECT_EQ(seen.text, "devsim-subscription-101");
}

// ---- the smart kinds and the events of one callback for every device

template <typename Info>
void KORVAL_STDCALL onSmart(LPVOID lpUserID, Info *pst, LPVOID lpUserData)
{
    g_pSeen->add({lpUserID, lpUserData, describe(*pst) + ", " + where(), 0, 0, "", 0, nullptr});
}

void KORVAL_STDCALL onStruct(LPVOID lpUserID, StructAlarmInfo *pst, StructDataInfo *pstData, LPVOID lpUserData)
{
    g_pSeen->add({lpUserID, lpUserData, "Struct " + std::to_string(pst->udwSeq) + ", " + where(), 0, 0, "",
                  pstData->udwImageNum, nullptr});
}

template <typename Info>
void KORVAL_STDCALL onSized(LPVOID lpUserID, Info *pst, LPVOID, UINT32, LPVOID lpUserData)
{
    onSmart(lpUserID, pst, lpUserData);
}

// One family of every report thread: the device subscribed for smart
// events of a channel (or for its alarms) posts, the callback set for the
// kind receives the record on its report thread.
TEST_F(AlarmRoad, EverySmartKindArrivesFromTheDevice)
{
    LPVOID lpUserID = login(101);
    ASSERT_NE(lpUserID, nullptr);
    CVudAdaice &device = *static_cast<CVudAdaice *>(lpUserID);
    int iUser = 0;
    // The road of face, vehicle and parking; it starts the alarm server, whose
    // port the smart subscription names.
    ASSERT_TRUE(KORVAL_SetAlarmCallBack_V30(lpUserID, onV30, &iUser));
    uint32_t audwTypes[] = {1};
    SubscribeInfo stTypes = {1, audwTypes};
    SmartInfo stSmart = {1, 0, 0, 0, 0};
    ASSERT_EQ(device.subscribeSmart(&stTypes, &stSmart), 0u);
    struct Case {
        std::function<BOOL()> set;
        bool bSmart;  // pushed to the smart subscription, else to the alarm one
        std::string path;
        std::string body;
        std::string seen;
    };
    const std::string kNotify = "/OVRA/V1.0/System/Event/Notification/";
    const std::string kPicture = "{\"Size\":8,\"Data\":\"aGVsbG8=\"}";
    // Each kind's setter export with the callback of its public type.
    auto set = [&](auto pfnExport, auto pfnCallBack) {
        return [=, &iUser] { return pfnExport(lpUserID, pfnCallBack, &iUser); };
    };
    const Case kCases[] = {
        {set(KORVAL_SetAlarmFGCallBack, &onSmart<PersonVerificationInfo>), true, kNotify + "PersonVerification",
         "{\"Seq\":4}", "FG 4"},
        {set(KORVAL_SetPersonAlarmCallBack, &onSmart<PersonEventInfo>), true, kNotify + "PersonInfo",
         "{\"PersonEventInfo\":{\"ID\":5}}", "Person 5"},
        {set(KORVAL_SetStructAlarmCallBack, &onStruct), true, kNotify + "Structure",
         "{\"Seq\":6,\"StructureInfo\":{\"ImageNum\":1,\"ImageInfoList\":[" + kPicture + "]}}", "Struct 6"},
        {set(KORVAL_SetConflagrationAlarmCallBack, &onSmart<ConflagrationAlarmInfo>), true,
         kNotify + "ConflagrationAlarm", "{\"Reference\":\"f\"}", "Fire f"},
        {set(KORVAL_SetConflagrationAlarmCallBackV30, &onSmart<ConflagrationAlarmInfoV30>), true,
         kNotify + "Conflagration", "{\"Reference\":\"g\"}", "FireV30 g"},
        {set(KORVAL_SetPicAlarmCallBack, &onSmart<PicAlarmInfo>), true, kNotify + "HatDetection",
         "{\"Reference\":\"h\",\"AlarmPicture\":{\"ImageNum\":1,\"ImageList\":[" + kPicture + "]}}", "Pic h"},
        {set(KORVAL_SetPeopleCountAlarmCallBack, &onSmart<PeopleCountAlarmInfo>), true,
         kNotify + "PeopleCount/AreaRuleData", "{\"Reference\":\"a\"}", "PeopleCount 0 a"},
        {set(KORVAL_SetIACAlarmDataCallBack, &onSmart<IACAlarmInfo>), true, kNotify + "CyberAttack",
         "{\"CyberAttack\":{\"AttackName\":\"scan\"}}", "IAC scan"},
        {set(KORVAL_SetSmokeAlarmCallBack, &onSmart<SmokeAlarmInfo>), true, kNotify + "SmokingDetection",
         "{\"Reference\":\"s\",\"SmokingDetection\":{\"SmokingDetectionChannelInfoList\":[{}],\"ChannelNum\":1}}",
         "Smoke s"},
        {set(KORVAL_SetTemperatureDetcCallBack, &onSmart<TemperatureAlarmInfo>), true,
         kNotify + "TemperatureDetection", "{\"Reference\":\"t\"}", "Temperature t"},
        {set(KORVAL_SetFaceAlarmCallBack, &onSized<FaceSnapshotInfo>), false, "/OVRA/V1.0/Face/Snapshot",
         "{\"RecordID\":7,\"EventType\":1,\"CompareInfo\":{\"SnapshotImage\":{\"Area\":{},\"BigImage\":" +
             kPicture + "}}}",
         "Face 7"},
        {set(KORVAL_SetVehicleAlarmCallBack, &onSized<VehicleSnapshotInfo>), false, kNotify + "VehicleEventInfo",
         "{\"VehicleEventInfo\":{\"ID\":8,\"VehicleInfoList\":[{\"PlateImage\":" + kPicture + "}]}}",
         "Vehicle 8"},
        {set(KORVAL_SetParkEventCallBack, &onSmart<ParkEventInfo>), false, kNotify + "ParkingLotEventInfo",
         "{\"ID\":9,\"ExitInfo\":{\"PlateImage\":" + kPicture + "}}", "Park 9"},
    };
    size_t n = 0;
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.seen);
        ASSERT_TRUE(c.set());
        ASSERT_EQ(c.bSmart ? m_device.pushSmart(c.path, c.body) : m_device.pushAlarm(c.path, c.body), 1u);
        ASSERT_TRUE(m_seen.waitFor(++n));
        Seen seen = m_seen.seen().back();
        EXPECT_EQ(seen.form, c.seen + ", report thread");
        EXPECT_EQ(seen.lpUserID, lpUserID);
        EXPECT_EQ(seen.lpUserData, &iUser);
    }
    EXPECT_EQ(m_seen.count(), n);  // none reached the V30 callback as well

    // The subscription ends; the device has none to post to.
    ASSERT_EQ(device.unSubscribeSmart(&stSmart), 0u);
    EXPECT_EQ(m_device.pushSmart(kNotify + "PersonInfo", "{}"), 0u);
}

}  // namespace

// ---- a large alarm, and a re-login after a device hung through the logout

void KORVAL_STDCALL onExObjects(LPVOID lpUserID, OvraAlarmInfo *pst, LPVOID lpUserData)
{
    std::string last = pst->udwObjectNum > 0 ? std::to_string(pst->pstObjectList[pst->udwObjectNum - 1].udwObjectID)
                                             : std::string();
    g_pSeen->add({lpUserID, lpUserData, "Ex", pst->udwAlarmType, pst->dwChannelID, last, pst->udwObjectNum,
                  nullptr});
}

// 100,000 related objects in a 3 MB push: the record holds the first 1,024.
TEST_F(AlarmRoad, ALargeAlarmKeepsTheObjectsARecordHolds)
{
    LPVOID lpUserID = login(101);
    ASSERT_NE(lpUserID, nullptr);
    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, onExObjects, nullptr));
    std::string body = "{\"Reference\":\"devsim-subscription-101\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\"},"
                       "\"RelatedObjects\":{\"ObjectNum\":100000,\"ObjectList\":[";
    for (uint32_t i = 0; i < 100000; ++i) {
        body += (i == 0 ? "" : ",") + std::string("{\"ObjectType\":1,\"ObjectID\":") + std::to_string(i) + "}";
    }
    body += "]}}";
    ASSERT_GT(body.size(), 3000000u);
    ASSERT_EQ(m_device.pushAlarm(devsim::OvraDevice::kAlarmPath, body), 1u);
    ASSERT_TRUE(m_seen.waitFor(1));
    EXPECT_EQ(m_seen.seen()[0].udwObjects, PushBody::kMaxListItems);
    EXPECT_EQ(m_seen.seen()[0].text, std::to_string(PushBody::kMaxListItems - 1));
    EXPECT_EQ(m_seen.seen()[0].udwAlarmType, 1u);
}

// The device hangs while the session logs out and never takes the logout:
// it keeps the old subscription. Logged in again, it holds two and pushes
// each alarm through both; the callback hears it once.
TEST_F(AlarmRoad, ReLoginAfterAHungLogoutDeliversEachAlarmOnce)
{
    LPVOID lpUserID = login(101);
    ASSERT_NE(lpUserID, nullptr);
    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, onEx, nullptr));
    ASSERT_EQ(m_device.subscriptions().size(), 1u);
    // An unhung logout ends the device's subscription.
    ASSERT_TRUE(KORVAL_Logout(lpUserID));
    EXPECT_TRUE(m_device.subscriptions().empty());

    lpUserID = login(101);
    ASSERT_NE(lpUserID, nullptr);
    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, onEx, nullptr));
    const uint32_t udwTimeOut = CHttp::getTimeOut();
    CHttp::setTimeOut(1, CHttp::getFileTimeOut());  // the hung device is not waited for long
    m_server.freeze(true);
    EXPECT_TRUE(KORVAL_Logout(lpUserID));
    m_server.freeze(false, true);  // what it held while hung is lost
    CHttp::setTimeOut(udwTimeOut, CHttp::getFileTimeOut());
    ASSERT_EQ(m_device.subscriptions().size(), 1u);

    lpUserID = login(101);
    ASSERT_NE(lpUserID, nullptr);
    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, onEx, nullptr));
    ASSERT_EQ(m_device.subscriptions().size(), 2u);
    const int32_t dwLevel = LOG_GetLevel();
    LOG_SetLevel(LOG_LEVEL_DBG);
    EXPECT_EQ(m_device.pushAlarm(), 2u);
    // The push of the old subscription is recognised; only the new one's
    // reaches the callback.
    EXPECT_TRUE(library_test::eventually([] {
        return library_test::logText().find("Push of a subscription given up dropped") != std::string::npos;
    }));
    ASSERT_TRUE(m_seen.waitFor(1));
    LOG_SetLevel(dwLevel);
    EXPECT_EQ(m_seen.count(), 1u);
    EXPECT_EQ(m_seen.seen()[0].lpUserID, lpUserID);
}
