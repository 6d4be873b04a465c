// TMS reports delivered per device: a camera logged in over ONVIF or Ovra
// from the loopback plays a TMS device too, and what it sends reaches the
// callbacks set on its own handle. No test here sets a callback without a handle, so
// the dispatch stays per device throughout.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "event/peer_socket.h"
#include "event/tms_frames.h"
#include "onvif/onvif_camera.h"
#include "request/ovra_device.h"
#include "src/event/tms_thread.h"
#include "support/library_fixture.h"

namespace {

using namespace event_test;
using namespace library_test;

struct Seen {
    std::string kind;
    void *lpUserID;
    void *lpUserData;
    std::string detail;
};

// Guards g_seen, which the callbacks fill from the library's report thread while the test thread
// polls it.
std::mutex g_lock;
std::vector<Seen> g_seen;

void add(Seen seen)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_seen.push_back(std::move(seen));
}

// Returns a copy, so a test can index and sort it while further reports arrive.
std::vector<Seen> seen()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_seen;
}

bool seenAtLeast(size_t n)
{
    return eventually([n] { return seen().size() >= n; }, 20);
}

// The picture is raw bytes without a terminator, so the string is built from its size. Camera and
// picture together show which picture came in which report.
void KORVAL_STDCALL onFace(LPVOID lpUserID, TmsFaceSnapshotInfo *p, LPVOID lpUserData)
{
    add({"face", lpUserID, lpUserData,
         std::string(p->szCamID) + "/" + std::string(reinterpret_cast<const char *>(p->pPicData), p->udwPicSize)});
}

void KORVAL_STDCALL onHeatMap(LPVOID lpUserID, HeatMapInfo *p, LPVOID lpUserData)
{
    add({"heat map", lpUserID, lpUserData, std::string(p->szDevID) + "/" + std::to_string(p->udwPicNum)});
}

void KORVAL_STDCALL onCarPlate(LPVOID lpUserID, CarPlateInfo *p, LPVOID lpUserData)
{
    add({"car plate", lpUserID, lpUserData, p->szCarPlate});
}

// Puts the count in front of the queue lengths, so one vehicle with the queue 12m reads 1/12m.
void KORVAL_STDCALL onStrut(LPVOID lpUserID, VideoStrutInfo *p, LPVOID lpUserData)
{
    std::string detail = std::to_string(p->udwVehicleNum);
    for (uint32_t i = 0; i < p->udwVehicleNum; ++i) {
        detail += "/" + std::string(p->pstVehicles[i].szLaneQueueLength);
    }
    add({"strut", lpUserID, lpUserData, detail});
}

// One vehicle with every field, the last one its lane queue length.
std::string strutXml(const std::string &queue)
{
    // All of these fields are filled because reading a record can end at its first missing field,
    // as the person list in the parser tests shows. The queue length comes after them, so its
    // arrival shows that the whole record was read.
    static const char *const kFields[] = {
        "AppearTime",      "DisAppearTime",        "RedLightStartTime",      "RedLightEndTime",
        "RedLightTime",    "IdentifyTime",         "CorrectTime",            "LimitedSpeed",
        "MarkedSpeed",     "VehicleSpeed",         "VehicleType",            "LogoAreaPosition",
        "ColorOfCarBody",  "DriverSunVisorStatus", "CodriverSunVisorStatus", "DriverSeatBeltStatus",
        "CodriverSeatBeltStatus", "DriverMobileStatus", "YellowPlateMarkStatus", "PendantStatus",
        "AimStatus",       "DangerousGoodsMarkStatus"};
    std::string vehicle = "<Vehicle>";
    for (const char *pszField : kFields) {
        vehicle += std::string("<") + pszField + ">x</" + pszField + ">";
    }
    vehicle += "<LaneQueueLength>" + queue + "</LaneQueueLength></Vehicle>";
    return "<StructureInfo><VehicleInfo><VehicleNum>1</VehicleNum>" + vehicle + "</VehicleInfo></StructureInfo>";
}

class TmsDeviceTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        {
            // The list is global, so reports of an earlier test have to be removed before this one
            // counts.
            std::lock_guard<std::mutex> lock(g_lock);
            g_seen.clear();
        }
        // The server must run before a login, since both logins ask it for its port.
        ASSERT_TRUE(m_server.start());
        m_camera.setCredentials("admin", "pw");
        m_ovra.setCredentials("admin", "pw");
        ASSERT_EQ(KORVAL_Init(), TRUE);
    }
    void TearDown() override
    {
        // The library is taken down first, and then the listen settings are put back. They are
        // static and would otherwise carry over into the next test.
        LibraryTest::TearDown();
        ns_Velkit::CTmsServerThread::resetListenSettingsForTesting();
    }
    LPVOID loginOnvif()
    {
        DeviceInfo stInfo{};
        return KORVAL_Login("127.0.0.1", m_server.port(), "admin", "pw", &stInfo);
    }
    LPVOID loginOvra()
    {
        DeviceLoginRecord stRecord{};
        std::strcpy(stRecord.szDevIP, "127.0.0.1");
        stRecord.udwDevPort = m_server.port();
        std::strcpy(stRecord.szUserName, "admin");
        std::strcpy(stRecord.szPassword, "pw");
        stRecord.udwProtocol = 1;
        stRecord.udwDevType = 1;
        LoginLockInfo stLock{};
        return KORVAL_Login_V30(&stRecord, &stLock);
    }
    static std::unique_ptr<PeerSocket> connect()
    {
        auto peer = std::make_unique<PeerSocket>("127.0.0.1",
                                                 static_cast<uint16_t>(ns_Velkit::CTmsServerThread::getPort()));
        EXPECT_TRUE(peer->connected);
        return peer;
    }
    // The command of the next acknowledgement; 0 when none comes.
    static uint32_t readAck(PeerSocket &peer, int iTimeoutMs = 10000)
    {
        // The first 20 bytes are sync word, length, version, command and XML length. The XML and
        // the 4 trailer bytes are then read off, so the next call starts at a frame boundary. This
        // fits data acknowledgements; a heartbeat echo has no XML length at offset 16.
        std::string head = peer.read(20, iTimeoutMs);
        if (head.size() != 20) {
            return 0;
        }
        (void)peer.read(wordAt(head, 16) + 4);
        return wordAt(head, 12);
    }

    // Declared before the two devices because they are built on it: members are constructed in
    // this order and destroyed in reverse.
    devsim::Server m_server;
    devsim::OnvifCamera m_camera{m_server};
    devsim::OvraDevice m_ovra{m_server};
};

TEST_F(TmsDeviceTest, AnOnvifCamerasReportsReachItsOwnCallbacks)
{
    LPVOID lpUserID = loginOnvif();
    ASSERT_NE(lpUserID, nullptr);
    int iFace = 0, iHeat = 0, iStrut = 0;
    ASSERT_TRUE(KORVAL_SetFaceSnapshotCallBack(lpUserID, onFace, &iFace));
    ASSERT_TRUE(KORVAL_SetHeatMapCallBack(lpUserID, onHeatMap, &iHeat));
    ASSERT_TRUE(KORVAL_SetVideoStrutCallBack(lpUserID, onStrut, &iStrut));
    // The connection is kept for the whole test, past the logout, so the silence at the end cannot
    // come from a new connection being turned away.
    auto peer = connect();

    // Three pictures: three reports in picture order, each its own picture.
    ASSERT_TRUE(peer->send(dataFrame(2011, faceXml({0, 7, 8}, 3, 2, faceElement(7, "1,2;3,4")),
                                     {"scene", "face-7", "face-8"})));
    EXPECT_EQ(readAck(*peer), 6012u);
    ASSERT_TRUE(peer->send(dataFrame(6061, heatMapXml(), {"h1", "h2"})));
    EXPECT_EQ(readAck(*peer), 16011u);
    // No car-plate callback on this device: acknowledged only.
    ASSERT_TRUE(peer->send(dataFrame(118, carPlateXml(), {"plate"})));
    EXPECT_EQ(readAck(*peer), 16011u);
    ASSERT_TRUE(peer->send(dataFrame(2101, strutXml("12m"), {"s"})));
    EXPECT_EQ(readAck(*peer), 16011u);
    // Three face pictures, one heat map and one structured report make five; the car plate adds
    // none. An acknowledgement does not mean that the callback has run, hence the wait.
    ASSERT_TRUE(seenAtLeast(5));
    // The report thread takes one report of each kind in turn: the order
    // holds within a kind.
    std::vector<Seen> got = seen();
    // The sort must be stable: it groups the kinds but keeps the arrival order of the three face
    // reports, which is what is being checked.
    std::stable_sort(got.begin(), got.end(), [](const Seen &a, const Seen &b) { return a.kind < b.kind; });
    const struct {
        const char *pszKind;
        void *pUser;
        const char *pszDetail;
    } expected[] = {
        {"face", &iFace, "cam-1/scene"}, {"face", &iFace, "cam-1/face-7"}, {"face", &iFace, "cam-1/face-8"},
        {"heat map", &iHeat, "dev-7/2"}, {"strut", &iStrut, "1/12m"},
    };
    ASSERT_EQ(got.size(), 5u);
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, expected[i].pszKind);
        EXPECT_EQ(got[i].lpUserID, lpUserID);
        EXPECT_EQ(got[i].lpUserData, expected[i].pUser);
        EXPECT_EQ(got[i].detail, expected[i].pszDetail);
    }

    // A second call replaces the pair; a null callback switches the kind off.
    int iOther = 0;
    ASSERT_TRUE(KORVAL_SetHeatMapCallBack(lpUserID, onHeatMap, &iOther));
    ASSERT_TRUE(peer->send(dataFrame(6062, heatMapXml(), {"h"})));
    EXPECT_EQ(readAck(*peer), 16011u);
    ASSERT_TRUE(seenAtLeast(6));
    // The sixth report carries the new user data, so the second call replaced the first
    // registration and did not add to it.
    EXPECT_EQ(seen()[5].lpUserData, &iOther);
    ASSERT_TRUE(KORVAL_SetHeatMapCallBack(lpUserID, nullptr, nullptr));
    ASSERT_TRUE(KORVAL_SetCarPlateCallBack(lpUserID, onCarPlate, nullptr));
    // Two frames in one send, and both are acknowledged. The heat map has no callback any more, so
    // the total grows by one, from 6 to 7, and that one is the car plate.
    ASSERT_TRUE(peer->send(dataFrame(6061, heatMapXml(), {"h"}) + dataFrame(119, carPlateXml(), {"p"})));
    EXPECT_EQ(readAck(*peer), 16011u);
    EXPECT_EQ(readAck(*peer), 16011u);
    ASSERT_TRUE(seenAtLeast(7));
    EXPECT_EQ(seen()[6].kind, "car plate");

    // Smart subscriptions are not offered over ONVIF.
    UINT32 audwTypes[] = {1};
    SubscribeInfo stTypes = {1, audwTypes};
    SmartInfo stSmart = {1, 0, 0, 0, 0};
    EXPECT_FALSE(KORVAL_SubscribeSmart(lpUserID, &stTypes, &stSmart));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_NOT_SUPPORTED));
    EXPECT_FALSE(KORVAL_UnsubscribeSmart(lpUserID, &stSmart));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_NOT_SUPPORTED));

    // Once the camera is logged out its address is nobody's: nothing is
    // answered or delivered, not even a heartbeat.
    ASSERT_TRUE(KORVAL_Logout(lpUserID));
    ASSERT_TRUE(peer->send(heartbeat() + dataFrame(2101, strutXml("1m"), {"s"})));
    // An empty read after 300 ms means that neither the heartbeat nor the data frame got an
    // answer.
    EXPECT_EQ(peer->read(1, 300), "");
    EXPECT_EQ(seen().size(), 7u);
}

TEST_F(TmsDeviceTest, AnOvraSessionsReportsReachItsOwnCallbacks)
{
    LPVOID lpUserID = loginOvra();
    ASSERT_NE(lpUserID, nullptr);
    int iHeat = 0, iPlate = 0;
    ASSERT_TRUE(KORVAL_SetHeatMapCallBack(lpUserID, onHeatMap, &iHeat));
    ASSERT_TRUE(KORVAL_SetCarPlateCallBack(lpUserID, onCarPlate, &iPlate));
    auto peer = connect();
    ASSERT_TRUE(peer->send(dataFrame(6061, heatMapXml(), {"h1", "h2"})));
    EXPECT_EQ(readAck(*peer), 16011u);
    ASSERT_TRUE(peer->send(dataFrame(118, carPlateXml(), {"plate"})));
    EXPECT_EQ(readAck(*peer), 16011u);
    ASSERT_TRUE(seenAtLeast(2));
    std::vector<Seen> got = seen();
    // Sorting by kind puts the car plate before the heat map, whichever of them was delivered
    // first.
    std::stable_sort(got.begin(), got.end(), [](const Seen &a, const Seen &b) { return a.kind < b.kind; });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, "car plate");
    EXPECT_EQ(got[0].lpUserData, &iPlate);
    EXPECT_EQ(got[1].kind, "heat map");
    EXPECT_EQ(got[1].lpUserData, &iHeat);
    EXPECT_EQ(got[1].detail, "dev-7/2");
    for (const Seen &s : got) {
        EXPECT_EQ(s.lpUserID, lpUserID);
    }

    // Switched off again, the kind is only acknowledged.
    ASSERT_TRUE(KORVAL_SetHeatMapCallBack(lpUserID, nullptr, nullptr));
    ASSERT_TRUE(KORVAL_SetCarPlateCallBack(lpUserID, nullptr, nullptr));
    ASSERT_TRUE(peer->send(dataFrame(6061, heatMapXml(), {"h"})));
    EXPECT_EQ(readAck(*peer), 16011u);
    // The log line shows that the report reached the dispatch and found no callback. Counting
    // before it appears would prove nothing, as the report could still be on its way.
    EXPECT_TRUE(eventually([] { return logText().find("pfFunctionCB is NULL") != std::string::npos; }));
    EXPECT_EQ(seen().size(), 2u);
}

TEST_F(TmsDeviceTest, AnUnknownHandleStartsNothing)
{
    // A valid address that no login returned, so the lookup has to refuse it.
    int iNotADevice = 0;
    EXPECT_FALSE(KORVAL_SetCarPlateCallBack(&iNotADevice, onCarPlate, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_DEVICE_NOT_FOUND));
    // The handle is checked before anything is started: a refused call leaves neither the
    // listening server nor the report thread behind.
    EXPECT_FALSE(ns_Velkit::TmsServer::exists());
    EXPECT_FALSE(ns_Velkit::TmsReport::exists());
}

}  // namespace
