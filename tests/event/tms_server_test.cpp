// The TMS road end to end over 127.0.0.1: the callback exports start the
// server and its report thread, devices' frames are acknowledged on their
// connections, and what they carry reaches the process-wide or the sending
// device's callbacks.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "event_fixture.h"
#include "peer_socket.h"
#include "src/event/tms_thread.h"
#include "support/must_return.h"
#include "tms_frames.h"

namespace {

using namespace event_test;

struct TmsSeen {
    std::string kind;
    void *lpUserID = nullptr;
    void *lpUserData = nullptr;
    std::string strDevIP;
    std::vector<std::string> pictures;
    std::string text;  // the kind's own detail
    uint32_t udwItems = 0;  // structured data: the vehicles
};

std::mutex g_lock;
std::condition_variable g_cv;
std::vector<TmsSeen> g_seen;

void add(TmsSeen seen)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_seen.push_back(std::move(seen));
    g_cv.notify_all();
}

void KORVAL_STDCALL onFace(LPVOID lpUserID, TmsFaceSnapshotInfo *p, LPVOID lpUserData)
{
    add({"face", lpUserID, lpUserData, p->szDevIP,
         {std::string(reinterpret_cast<const char *>(p->pPicData), p->udwPicSize)},
         std::string(p->szCamID) + "/" + p->szPassTime + "/" + std::to_string(p->udwFaceID) + "/" +
             std::to_string(p->adwFaceArea[0])});
}

template <typename Info>
std::vector<std::string> picturesOf(const Info *p)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < p->udwPicNum; ++i) {
        out.emplace_back(reinterpret_cast<const char *>(p->astPic[i].pPicData), p->astPic[i].udwPicSize);
    }
    return out;
}

void KORVAL_STDCALL onHeatMap(LPVOID lpUserID, HeatMapInfo *p, LPVOID lpUserData)
{
    add({"heat map", lpUserID, lpUserData, p->szDevIP, picturesOf(p),
         std::string(p->szDevID) + "/" + std::to_string(p->udwColumns)});
}

void KORVAL_STDCALL onCarPlate(LPVOID lpUserID, CarPlateInfo *p, LPVOID lpUserData)
{
    add({"car plate", lpUserID, lpUserData, p->szDevIP, picturesOf(p), p->szCarPlate});
}

void KORVAL_STDCALL onStrut(LPVOID lpUserID, VideoStrutInfo *p, LPVOID lpUserData)
{
    std::string text = std::string(p->stCommonHeader.szDevID) + "/" + std::to_string(p->udwPersonNum);
    for (uint32_t i = 0; i < p->udwPersonNum; ++i) {
        text += "/" + std::string(p->pstPersons[i].szAppearTime);
    }
    // Pictures of structured data come terminated.
    std::vector<std::string> pictures;
    for (uint32_t i = 0; i < p->udwPicNum; ++i) {
        EXPECT_EQ(p->astPic[i].pPicData[p->astPic[i].udwPicSize], 0);
        pictures.emplace_back(reinterpret_cast<const char *>(p->astPic[i].pPicData), p->astPic[i].udwPicSize);
    }
    add({"strut", lpUserID, lpUserData, p->szDevIP, pictures, text, p->udwVehicleNum});
}

bool waitSeen(size_t n)
{
    std::unique_lock<std::mutex> lock(g_lock);
    return g_cv.wait_for(lock, std::chrono::seconds(20), [&] { return g_seen.size() >= n; });
}

std::vector<TmsSeen> seen()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_seen;
}

const std::string kStrutXml =
    "<StructureInfo><CommonHeader><PlaceCode>p</PlaceCode><PlaceName>n</PlaceName><LaneDirection>l</LaneDirection>"
    "<Direction>d</Direction><DirectionName>dn</DirectionName><DevID>strut-dev</DevID><LaneID>1</LaneID>"
    "<LaneType>t</LaneType><LaneDescription>x</LaneDescription></CommonHeader><PersonInfo><PersonNum>2</PersonNum>"
    "<Person><AppearTime>a</AppearTime><DisAppearTime>b</DisAppearTime><MovingDirection>c</MovingDirection></Person>"
    "<Person><AppearTime>e</AppearTime><DisAppearTime>f</DisAppearTime><MovingDirection>g</MovingDirection></Person>"
    "</PersonInfo></StructureInfo>";

// A device whose TMS callbacks the test sets.
class TmsDevice : public AlarmDevice {
public:
    void setHeatMapCallBack(KvCallback pfn, void *pUser) override
    {
        pfnHeatMap = pfn;
        pUserHeatMap = pUser;
    }
    KvCallback getHeatMapCallBack() override { return pfnHeatMap; }
    void *getHeatMapUserData() override { return pUserHeatMap; }

private:
    std::atomic<KvCallback> pfnHeatMap{nullptr};
    std::atomic<void *> pUserHeatMap{nullptr};
};

class TmsServerTest : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        std::lock_guard<std::mutex> lock(g_lock);
        g_seen.clear();
    }
    void TearDown() override
    {
        EventTest::TearDown();
        CTmsServerThread::resetListenSettingsForTesting();
    }
    // The four process-wide callbacks, with the user data given.
    void setGlobal(void *pUser)
    {
        ASSERT_TRUE(KORVAL_SetFaceSnapshotCallBack(nullptr, onFace, pUser));
        ASSERT_TRUE(KORVAL_SetHeatMapCallBack(nullptr, onHeatMap, pUser));
        ASSERT_TRUE(KORVAL_SetCarPlateCallBack(nullptr, onCarPlate, pUser));
        ASSERT_TRUE(KORVAL_SetVideoStrutCallBack(nullptr, onStrut, pUser));
    }
    static std::unique_ptr<PeerSocket> connect(const char *pszSource = nullptr)
    {
        auto peer = std::make_unique<PeerSocket>("127.0.0.1", static_cast<uint16_t>(CTmsServerThread::getPort()),
                                                 pszSource);
        EXPECT_TRUE(peer->connected);
        return peer;
    }
    // The acknowledgement command of the next data acknowledgement read.
    static uint32_t readDataAck(PeerSocket &peer)
    {
        std::string head = peer.read(20);
        if (head.size() != 20) {
            return 0;
        }
        std::string rest = peer.read(wordAt(head, 16) + 4);
        return wordAt(head, 12);
    }
};

TEST_F(TmsServerTest, HeartbeatsAreAnsweredEachOnItsOwn)
{
    setGlobal(nullptr);
    EXPECT_GE(CTmsServerThread::getPort(), CTmsServerThread::kFirstPort);
    EXPECT_LT(CTmsServerThread::getPort(), CTmsServerThread::kEndPort);
    auto peer = connect();
    const std::string hb = heartbeat('1');
    std::string echo = hb;
    echo.replace(12, 4, word(501));
    ASSERT_TRUE(peer->send(hb));
    EXPECT_EQ(peer->read(52), echo);
    // Two at once: two answers.
    ASSERT_TRUE(peer->send(hb + heartbeat('2')));
    std::string echo2 = heartbeat('2');
    echo2.replace(12, 4, word(501));
    EXPECT_EQ(peer->read(104), echo + echo2);
    // A heartbeat followed by the start of a data frame is answered at once;
    // the frame once the rest arrives.
    std::string face = dataFrame(2011, faceXml({0, 7, 8}, 3, 2, faceElement(7, "1,2;3,4") + faceElement(8, "5,6;7,8")),
                                 {"scene", "face-7", "face-8"});
    ASSERT_TRUE(peer->send(hb + face.substr(0, 40)));
    EXPECT_EQ(peer->read(52), echo);
    ASSERT_TRUE(peer->send(face.substr(40, 100)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(peer->send(face.substr(140)));
    EXPECT_EQ(readDataAck(*peer), 6012u);
    ASSERT_TRUE(waitSeen(3));
    std::vector<TmsSeen> got = seen();
    const char *apszExpected[] = {"cam-1/t0/0/5", "cam-1/t1/7/1", "cam-1/t2/8/5"};
    const char *apszPictures[] = {"scene", "face-7", "face-8"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, "face");
        EXPECT_EQ(got[i].lpUserID, nullptr);
        EXPECT_EQ(got[i].strDevIP, "127.0.0.1");
        EXPECT_EQ(got[i].text, apszExpected[i]);
        EXPECT_EQ(got[i].pictures, std::vector<std::string>{apszPictures[i]});
    }
}

TEST_F(TmsServerTest, EveryKindReachesItsProcessWideCallback)
{
    int iUser = 0;
    setGlobal(&iUser);
    auto peer = connect();
    // A status frame is skipped; the heat map after it in the same read is
    // taken from its own start.
    std::string status = tmsFrame(103, std::string(449, 's'));
    ASSERT_EQ(status.size(), 469u);
    ASSERT_TRUE(peer->send(status + dataFrame(6061, heatMapXml(), {"h1", "h2"})));
    EXPECT_EQ(readDataAck(*peer), 16011u);
    ASSERT_TRUE(peer->send(dataFrame(118, carPlateXml(), {"plate"})));
    EXPECT_EQ(readDataAck(*peer), 16011u);
    ASSERT_TRUE(peer->send(dataFrame(2101, kStrutXml, {"s1", "s2", "s3"})));
    EXPECT_EQ(readDataAck(*peer), 16011u);
    ASSERT_TRUE(waitSeen(3));
    std::vector<TmsSeen> got = seen();
    EXPECT_EQ(got[0].kind, "heat map");
    EXPECT_EQ(got[0].text, "dev-7/4");
    EXPECT_EQ(got[0].pictures, (std::vector<std::string>{"h1", "h2"}));
    EXPECT_EQ(got[1].kind, "car plate");
    EXPECT_EQ(got[1].text, "AB-123");
    EXPECT_EQ(got[2].kind, "strut");
    EXPECT_EQ(got[2].text, "strut-dev/2/a/e");
    EXPECT_EQ(got[2].pictures, (std::vector<std::string>{"s1", "s2", "s3"}));
    for (const TmsSeen &s : got) {
        EXPECT_EQ(s.lpUserID, nullptr) << s.kind;
        EXPECT_EQ(s.lpUserData, &iUser) << s.kind;
        EXPECT_EQ(s.strDevIP, "127.0.0.1") << s.kind;
    }
    // A kind switched off is acknowledged, not delivered.
    ASSERT_TRUE(KORVAL_SetCarPlateCallBack(nullptr, nullptr, nullptr));
    ASSERT_TRUE(peer->send(dataFrame(119, carPlateXml(), {"plate"})));
    EXPECT_EQ(readDataAck(*peer), 16011u);
    ASSERT_TRUE(peer->send(dataFrame(6062, heatMapXml(), {"h3"})));
    EXPECT_EQ(readDataAck(*peer), 16011u);
    ASSERT_TRUE(waitSeen(4));
    EXPECT_EQ(seen()[3].kind, "heat map");

    // A refused frame gets no answer: the heartbeat's echo is what comes
    // next. The log names the frame, never what it says.
    const std::string secret =
        "<StructureInfo><CommonHeader><PlaceName>Secret Street</PlaceName></CommonHeader></StructureInfo>";
    ASSERT_TRUE(peer->send(dataFrame(2101, secret, {}) + heartbeat()));
    EXPECT_EQ(wordAt(peer->read(52), 12), 501u);
    const std::string log = library_test::logText();
    EXPECT_NE(log.find("Parse TMS Interface data error, command : 2101, length : "), std::string::npos);
    EXPECT_NE(log.find(", IP : 127.0.0.1"), std::string::npos);
    EXPECT_EQ(log.find("Secret Street"), std::string::npos);
}

TEST_F(TmsServerTest, PerDeviceFramesGoToTheSendersCallbacksOnly)
{
    auto *pDevice = KV_NEW(TmsDevice);
    DevLoginInfo stLoginInfo;
    stLoginInfo.m_strDevIP = "127.0.0.1";
    pDevice->setLoginInfo(stLoginInfo);
    s_pSingleObj->addDevice(pDevice);
    int iUser = 0;
    ASSERT_TRUE(KORVAL_SetHeatMapCallBack(pDevice, onHeatMap, &iUser));

    // A sender no device is registered under holds no connection.
    auto stranger = connect("127.0.0.2");
    EXPECT_TRUE(stranger->closedSilently());
    auto peer = connect();
    ASSERT_TRUE(peer->send(dataFrame(6061, heatMapXml(), {"mine"})));
    EXPECT_EQ(readDataAck(*peer), 16011u);
    // Kinds the device has no callback for are acknowledged only.
    ASSERT_TRUE(peer->send(dataFrame(118, carPlateXml(), {"plate"})));
    EXPECT_EQ(readDataAck(*peer), 16011u);
    ASSERT_TRUE(peer->send(heartbeat()));
    EXPECT_EQ(peer->read(52).size(), 52u);
    ASSERT_TRUE(waitSeen(1));
    std::vector<TmsSeen> got = seen();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].lpUserID, pDevice);
    EXPECT_EQ(got[0].lpUserData, &iUser);
    EXPECT_EQ(got[0].pictures, std::vector<std::string>{"mine"});

    // Once a process-wide callback is set, every report goes there, from
    // any sender.
    int iGlobal = 0;
    ASSERT_TRUE(KORVAL_SetHeatMapCallBack(nullptr, onHeatMap, &iGlobal));
    stranger = connect("127.0.0.2");
    ASSERT_TRUE(stranger->send(dataFrame(6061, heatMapXml(), {"any"})));
    EXPECT_EQ(readDataAck(*stranger), 16011u);
    ASSERT_TRUE(waitSeen(2));
    EXPECT_EQ(seen()[1].lpUserID, nullptr);
    EXPECT_EQ(seen()[1].lpUserData, &iGlobal);
    EXPECT_EQ(seen()[1].strDevIP, "127.0.0.2");
}

TEST_F(TmsServerTest, TheListenPortMovesARunningServer)
{
    EXPECT_FALSE(KORVAL_SetCarPlateCallBack(reinterpret_cast<void *>(0x1234), onCarPlate, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_DEVICE_NOT_FOUND));
    EXPECT_FALSE(TmsServer::exists());

    // No server yet: the port is kept for its start.
    uint16_t oldPort = freePort();
    EXPECT_TRUE(KORVAL_SetListenPort(KORVAL_LISTEN_TMS, oldPort));
    EXPECT_FALSE(TmsServer::exists());
    setGlobal(nullptr);
    EXPECT_TRUE(listening(oldPort));
    uint16_t port = freePort();
    EXPECT_TRUE(KORVAL_SetListenPort(KORVAL_LISTEN_TMS, port));
    EXPECT_EQ(CTmsServerThread::getPort(), port);
    EXPECT_FALSE(listening(oldPort));
    {
        PeerSocket peer("127.0.0.1", port);
        ASSERT_TRUE(peer.send(heartbeat()));
        EXPECT_EQ(peer.read(52).size(), 52u);
    }
    EXPECT_TRUE(KORVAL_SetListenAddr(KORVAL_LISTEN_TMS, "127.0.0.1"));
    EXPECT_TRUE(listening(port));

    // Refused before anything changes: the server stays where it is.
    const struct {
        const char *pszName;
        std::function<BOOL()> call;
    } refused[] = {
        {"port 0", [] { return KORVAL_SetListenPort(KORVAL_LISTEN_TMS, 0); }},
        {"port above 65535", [] { return KORVAL_SetListenPort(KORVAL_LISTEN_TMS, 65536 + 80); }},
        {"unknown target", [] { return KORVAL_SetListenPort(7, 8000); }},
        {"null address", [] { return KORVAL_SetListenAddr(KORVAL_LISTEN_TMS, nullptr); }},
        {"host name", [] { return KORVAL_SetListenAddr(KORVAL_LISTEN_TMS, "localhost"); }},
        {"address of another target", [] { return KORVAL_SetListenAddr(0, ""); }},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.pszName);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_INVALID_PARAM));
        EXPECT_EQ(CTmsServerThread::getPort(), port);
        EXPECT_TRUE(listening(port));
    }

    // A port another program holds: nothing listens, and the setters that
    // need the server fail as a thread that does not start.
    PortHolder taken;
    EXPECT_FALSE(KORVAL_SetListenPort(KORVAL_LISTEN_TMS, taken.port));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_INIT_FAILED));
    EXPECT_NE(library_test::logText().find("CTmsServerThread. Bind set port failed."), std::string::npos);
    EXPECT_FALSE(TmsServer::exists());
    EXPECT_FALSE(listening(port));
    s_pSingleObj->setLastError(0);
    EXPECT_FALSE(KORVAL_SetHeatMapCallBack(nullptr, onHeatMap, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_INIT_FAILED));
    taken.release();
    EXPECT_TRUE(KORVAL_SetHeatMapCallBack(nullptr, onHeatMap, nullptr));
    EXPECT_TRUE(listening(taken.port));
}

TEST_F(TmsServerTest, AFullTableServesANewDeviceInPlaceOfThePeerLongestWithoutAFrame)
{
    setGlobal(nullptr);
    std::string echo = heartbeat();
    echo.replace(12, 4, word(501));
    auto device = connect();
    ASSERT_TRUE(device->send(heartbeat()));
    ASSERT_EQ(device->read(52), echo);
    // Peers that trickle a frame that never ends fill the table.
    const std::string frame = dataFrame(6061, heatMapXml(), {std::string(4096, 'p')});
    std::vector<std::unique_ptr<PeerSocket>> trickling;
    for (uint32_t i = 1; i < CTmsServerThread::kMaxConnections; ++i) {
        trickling.push_back(connect());
        ASSERT_TRUE(trickling.back()->send(frame.substr(0, 1)));
    }
    ASSERT_TRUE(library_test::eventually(
        [] { return CTmsServerThread::connectionCount() == CTmsServerThread::kMaxConnections; }));
    // The device's frames keep it; the peers' bytes do not.
    ASSERT_TRUE(device->send(heartbeat()));
    ASSERT_EQ(device->read(52), echo);
    for (auto &peer : trickling) {
        ASSERT_TRUE(peer->send(frame.substr(1, 1)));
    }

    // A new device is served at once, in place of the peer that has gone
    // longest without a frame; the first device stays.
    auto next = connect();
    ASSERT_TRUE(next->send(heartbeat()));
    EXPECT_EQ(next->read(52), echo);
    ASSERT_TRUE(next->send(frame));
    EXPECT_EQ(readDataAck(*next), 16011u);
    EXPECT_TRUE(trickling.front()->closedSilently());
    ASSERT_TRUE(device->send(heartbeat()));
    EXPECT_EQ(device->read(52), echo);
    ASSERT_TRUE(waitSeen(1));
    EXPECT_EQ(seen()[0].pictures, std::vector<std::string>{std::string(4096, 'p')});

    KORVAL_Cleanup();
    EXPECT_TRUE(next->closedSilently(2000));
    EXPECT_TRUE(trickling.back()->closedSilently(2000));
    EXPECT_EQ(CTmsServerThread::connectionCount(), 0u);
}

TEST_F(TmsServerTest, APeerThatCompletesNoFrameInTimeLosesItsConnection)
{
    CTmsServerThread::setFrameTimeoutForTesting(500);
    setGlobal(nullptr);
    // Byte by byte, a frame that would take far longer than its time.
    const std::string frame = dataFrame(6061, heatMapXml(), {std::string(2000, 'p')});
    auto peer = connect();
    size_t udwSent = 0;
    bool bClosed = false;
    while (!bClosed && udwSent < frame.size() && peer->send(frame.substr(udwSent, 1))) {
        ++udwSent;
        bClosed = peer->closedSilently(20);
    }
    CTmsServerThread::setFrameTimeoutForTesting(CTmsServerThread::kRecvTimeoutSec * 1000);
    EXPECT_TRUE(bClosed || peer->closedSilently());
    EXPECT_LT(udwSent, frame.size());
    EXPECT_NE(library_test::logText().find("TMS connection closed, no whole frame for 500 ms"), std::string::npos);
    EXPECT_TRUE(seen().empty());
}

// ---- what a hostile peer sends

std::string repeated(const std::string &item, size_t n)
{
    std::string out;
    out.reserve(item.size() * n);
    for (size_t i = 0; i < n; ++i) {
        out += item;
    }
    return out;
}

std::string wholeVehicle()
{
    static const char *const apszFields[] = {
        "AppearTime", "DisAppearTime", "RedLightStartTime", "RedLightEndTime", "RedLightTime", "IdentifyTime",
        "CorrectTime", "LimitedSpeed", "MarkedSpeed", "VehicleSpeed", "VehicleType", "LogoAreaPosition",
        "ColorOfCarBody", "DriverSunVisorStatus", "CodriverSunVisorStatus", "DriverSeatBeltStatus",
        "CodriverSeatBeltStatus", "DriverMobileStatus", "YellowPlateMarkStatus", "PendantStatus", "AimStatus",
        "DangerousGoodsMarkStatus", "LaneQueueLength"};
    std::string out = "<Vehicle>";
    for (const char *psz : apszFields) {
        out += std::string("<") + psz + ">v</" + psz + ">";
    }
    return out + "</Vehicle>";
}

std::string vehicles(const std::string &count, const std::string &items)
{
    return dataFrame(2101, "<StructureInfo><VehicleInfo><VehicleNum>" + count + "</VehicleNum>" + items +
                               "</VehicleInfo></StructureInfo>",
                     {"p"});
}

// A face snapshot of the pictures described (each <Image> element given),
// the faces and pictures carried.
std::string faceFrame(uint32_t udwPicNumber, uint32_t udwFaceNum, const std::string &images, const std::string &faces,
                      size_t udwCarried)
{
    const std::string xml = "<Person><CamID>cam-h</CamID><RecordID>r</RecordID><TollgateID>g</TollgateID>"
                            "<PassTime>t</PassTime><PicNumber>" +
                            std::to_string(udwPicNumber) + "</PicNumber><FaceNum>" + std::to_string(udwFaceNum) +
                            "</FaceNum><Pictures>" + images + "</Pictures>" + faces + "</Person>";
    return dataFrame(2011, xml, std::vector<std::string>(udwCarried));
}

// Pictures and faces 1 to n, the face of each at the left edge of its number.
std::string numberedFaces(uint32_t n)
{
    std::string images;
    std::string faces;
    for (uint32_t i = 1; i <= n; ++i) {
        images += "<Image><ImageIndex>" + std::to_string(i) + "</ImageIndex><FaceID>" + std::to_string(i) +
                  "</FaceID><ImageType>1</ImageType><ImageFormat>1</ImageFormat><PassTime>t</PassTime>"
                  "<ImageWidth>1</ImageWidth></Image>";
    }
    // In the reverse order: each picture must find its own face, wherever it is.
    for (uint32_t i = n; i >= 1; --i) {
        faces += faceElement(i, std::to_string(i) + ",0;0,0");
    }
    return faceFrame(n, n, images, faces, n);
}

TEST_F(TmsServerTest, AFrameCostsWhatItHoldsAndMakesNoMoreRecordsThanARecordHolds)
{
    setGlobal(nullptr);
    const struct {
        const char *pszName;
        std::string frame;
        uint32_t udwAck;
        const char *pszKind;
        size_t udwRecords;
        std::function<void(const std::vector<TmsSeen> &)> check;
    } rows[] = {
        // An item that lacks its fields ends the list: what was read of it
        // is the only one.
        {"300,000 empty vehicles announced and sent", vehicles("300000", repeated("<Vehicle/>", 300000)), 16011,
         "strut", 1, [](const std::vector<TmsSeen> &got) { EXPECT_EQ(got[0].udwItems, 1u); }},
        {"more whole vehicles than a record holds, 4,000,000,000 announced",
         vehicles("4000000000", repeated(wholeVehicle(), kTmsMaxItems + 100)), 16011, "strut", 1,
         [](const std::vector<TmsSeen> &got) { EXPECT_EQ(got[0].udwItems, kTmsMaxItems); }},
        {"2^32-1 pictures announced, one face, 5,000 empty pictures carried",
         faceFrame(UINT32_MAX, 1, "", faceElement(1, "1,2;3,4"), 5000), 6012, "face", kTmsMaxItems, nullptr},
        {"10,000 faces and pictures, each picture its own face",
         numberedFaces(10000), 6012, "face", kTmsMaxItems,
         [](const std::vector<TmsSeen> &got) {
             for (size_t i = 0; i < got.size(); ++i) {
                 ASSERT_EQ(got[i].text, "cam-h/t/" + std::to_string(i + 1) + "/" + std::to_string(i + 1));
             }
         }},
    };
    std::string echo = heartbeat();
    echo.replace(12, 4, word(501));
    auto peer = connect();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.pszName);
        {
            std::lock_guard<std::mutex> lock(g_lock);
            g_seen.clear();
        }
        ASSERT_TRUE(peer->send(row.frame));
        EXPECT_EQ(readDataAck(*peer), row.udwAck);
        // Queued before the acknowledgement went: once delivered, no more come.
        ASSERT_TRUE(waitSeen(row.udwRecords));
        ASSERT_TRUE(library_test::eventually([] {
            return TmsReport::withInstance([](CTmsReportThread &t) {
                return t.getListSize(TmsKind::FaceSnapshot) + t.getListSize(TmsKind::VideoStrut);
            }, 1u) == 0;
        }));
        std::vector<TmsSeen> got = seen();
        ASSERT_EQ(got.size(), row.udwRecords);
        EXPECT_EQ(got[0].kind, row.pszKind);
        if (row.check) {
            row.check(got);
        }
        // The connection is served on.
        ASSERT_TRUE(peer->send(heartbeat()));
        EXPECT_EQ(peer->read(52), echo);
    }
}

TEST_F(TmsServerTest, BytesThatAreNoFrameAreLoggedOnceAConnectionAndSummedAtItsEnd)
{
    setGlobal(nullptr);
    std::string echo = heartbeat();
    echo.replace(12, 4, word(501));
    const std::string junk = word(0x77AA77AA) + word(4);  // a sync word, a length below a header
    constexpr int kRounds = 50;
    {
        auto peer = connect();
        // Each round read on its own: the echo comes after the junk was taken.
        for (int i = 0; i < kRounds; ++i) {
            ASSERT_TRUE(peer->send(junk + heartbeat()));
            ASSERT_EQ(peer->read(52), echo);
        }
    }
    const std::string total = "TMS connection ended, " + std::to_string(kRounds * junk.size()) +
                              " bytes that were no frame dropped in all, IP : 127.0.0.1";
    ASSERT_TRUE(library_test::eventually([&] { return library_test::logText().find(total) != std::string::npos; }));
    const std::string log = library_test::logText();
    size_t udwLines = 0;
    for (size_t at = log.find("TMS data that is no frame dropped"); at != std::string::npos;
         at = log.find("TMS data that is no frame dropped", at + 1)) {
        ++udwLines;
    }
    EXPECT_EQ(udwLines, 1u);
}

TEST_F(TmsServerTest, APeerThatTakesNoAcknowledgementsIsReadNoFurtherAndTheOthersAreServed)
{
    setGlobal(nullptr);
    const uint16_t port = static_cast<uint16_t>(CTmsServerThread::getPort());
    // A small receive window: its acknowledgements back up at once.
    int hog = ::socket(AF_INET, SOCK_STREAM, 0);
    int iWindow = 4096;
    ASSERT_EQ(::setsockopt(hog, SOL_SOCKET, SO_RCVBUF, &iWindow, sizeof(iWindow)), 0);
    struct sockaddr_in stAddr = {};
    stAddr.sin_family = AF_INET;
    stAddr.sin_port = htons(port);
    stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(hog, reinterpret_cast<struct sockaddr *>(&stAddr), sizeof(stAddr)), 0);
    constexpr size_t kBeats = 150000;  // 7.8 MB of acknowledgements, past what the sockets hold
    std::string beats;
    for (size_t i = 0; i < kBeats; ++i) {
        beats += heartbeat(static_cast<char>('a' + i % 26));
    }
    // Blocks once the server stops reading it.
    std::thread sender(
        [&] { EXPECT_EQ(::send(hog, beats.data(), beats.size(), MSG_NOSIGNAL), static_cast<ssize_t>(beats.size())); });
    // The loops take connections in turn: one of these shares the hog's.
    std::string echo = heartbeat();
    echo.replace(12, 4, word(501));
    for (uint32_t i = 0; i < CTmsServerThread::kServingLoops; ++i) {
        auto device = connect();
        ASSERT_TRUE(device->send(heartbeat()));
        EXPECT_EQ(device->read(52), echo) << i;
    }
    // Taken at last, every acknowledgement comes, in order.
    std::string acks;
    char abBuf[65536];
    while (acks.size() < beats.size()) {
        struct pollfd stPoll = {hog, POLLIN, 0};
        if (::poll(&stPoll, 1, 10000) <= 0) {
            break;
        }
        const ssize_t n = ::recv(hog, abBuf, sizeof(abBuf), 0);
        if (n <= 0) {
            break;
        }
        acks.append(abBuf, static_cast<size_t>(n));
    }
    sender.join();
    ::close(hog);
    ASSERT_EQ(acks.size(), beats.size());
    for (size_t i = 0; i < kBeats; i += 997) {
        std::string expected = beats.substr(i * 52, 52);
        expected.replace(12, 4, word(501));
        ASSERT_EQ(acks.substr(i * 52, 52), expected) << i;
    }
}

// A handler that holds its frame until the server gives it up.
std::atomic<bool> g_bHolding{false};
void holdUntilAbandoned(const char *, int, const uint8_t *, uint32_t, uint8_t *, uint32_t *)
{
    g_bHolding = true;
    while (!CTmsServerThread::abandonFlag().load()) {
        std::this_thread::yield();
    }
}

TEST_F(TmsServerTest, AStopGivesUpTheFrameBeingHandled)
{
    const struct {
        const char *pszName;
        std::function<void()> stop;
    } stops[] = {
        {"clean-up", [] { KORVAL_Cleanup(); }},
        {"a new listen port", [] { EXPECT_TRUE(KORVAL_SetListenPort(KORVAL_LISTEN_TMS, freePort())); }},
    };
    for (const auto &stop : stops) {
        SCOPED_TRACE(stop.pszName);
        if (s_pSingleObj == nullptr) {
            ASSERT_EQ(KORVAL_Init(), TRUE);
        }
        setGlobal(nullptr);
        CTmsServerThread::setMessageCallBack(&holdUntilAbandoned);
        g_bHolding = false;
        auto peer = connect();
        ASSERT_TRUE(peer->send(dataFrame(6061, heatMapXml(), {"h"})));
        ASSERT_TRUE(library_test::eventually([] { return g_bHolding.load(); }));
        korval_test::mustReturn(stop.pszName, stop.stop);
        CTmsServerThread::setMessageCallBack(&TmsInterfaceMessCallBack_PF);
        EXPECT_TRUE(peer->closedSilently());
    }
}

}  // namespace
