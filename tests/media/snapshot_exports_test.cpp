// The snapshot, alarm-picture, outside-address, management-code and
// system-picture exports against the simulated device: the requests each
// sends, the files and records it fills and the last error it leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "devsim.h"
#include "src/core/sigleObject.h"
#include "src/ovra/media/snapshot_file.h"
#include "support/exported_device.h"
#include "support/temp_dir.h"

using namespace ns_Velkit;
using korval_test::readFile;

namespace {

const char kSnapshot21[] = "/OVRA/V1.0/Channels/2/Media/Video/Streams/1/Snapshot";
const std::string kPicture = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF-picture";

// What one case may use: the device's port and a fresh directory.
struct Env {
    uint16_t port;
    std::string dir;
};

struct Golden {
    const char *name;
    std::function<BOOL(void *lpUserID, const Env &env)> call;  // also checks what the export wrote
    std::string replyData;
    const char *request;
    BOOL result;
    uint32_t lastError;
    int status = 0;
    std::function<void(devsim::Server &, const Env &)> routes = nullptr;
};
// lastError 0: the export leaves the last error as it was.

void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

void servePicture(devsim::Server &s, const char *pszPath, const std::string &strBytes = kPicture)
{
    s.route("GET", pszPath, devsim::Reply::binary(strBytes, "image/jpeg"));
}

AlarmSnapShotCond alarmCond(UINT32 udwType)
{
    AlarmSnapShotCond st;
    memset(&st, 0, sizeof(st));
    st.udwChannelID = 1;
    st.ddwAlarmTime = 1700000000;
    st.udwAlarmType = udwType;
    return st;
}

// The pictures of a Find, walked to the end.
std::vector<AlarmSnapShotURL> walk(LPVOID lpFind)
{
    std::vector<AlarmSnapShotURL> out;
    AlarmSnapShotURL st;
    while (KORVAL_FindNextAlarmSnapShotURL(lpFind, &st)) {
        out.push_back(st);
    }
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_FindCloseAlarmSnapShotURL(lpFind));
    return out;
}

std::string picList(int dwNum, int dwItems)
{
    std::string s = R"({"Num":)" + std::to_string(dwNum) + R"(,"PicInfos":[)";
    for (int i = 0; i < dwItems; ++i) {
        s += (i == 0 ? "" : ",") + std::string(R"({"URL":"http://10.1.1.1/pic/)") + std::to_string(i) +
             R"(.jpg","Name":"p)" + std::to_string(i) + R"(","Size":)" + std::to_string(100 + i) + "}";
    }
    return s + "]}";
}

const std::string kLongPicture =
    R"({"Num":1,"PicInfos":[{"URL":"http://10.1.1.1/)" + std::string(600, 'u') + R"(","Name":")" +
    std::string(80, 'n') + R"("}]})";

PicFileInfo picFile(UINT32 udwMode, const char *pszUrl)
{
    PicFileInfo st;
    memset(&st, 0, sizeof(st));
    snprintf(st.szURL, sizeof(st.szURL), "%s", pszUrl);
    st.udwSaveMode = udwMode;
    return st;
}

const Golden kGolden[] = {
    {"CaptureIntoANewDirectory",
     [](void *u, const Env &env) {
         const std::string strName = env.dir + "/pics/day1/a";
         BOOL r = KORVAL_CaptureNoPreview(u, 2, 1, strName.c_str(), 3);
         EXPECT_EQ(readFile(strName + ".jpg"), kPicture);
         return r;
     },
     "{}", "GET /OVRA/V1.0/Channels/2/Media/Video/Streams/1/Snapshot", TRUE, 0, 0,
     [](devsim::Server &s, const Env &) { servePicture(s, kSnapshot21); }},
    {"CaptureAlwaysAppendsJpg",
     [](void *u, const Env &env) {
         const std::string strName = env.dir + "/b.jpg";
         BOOL r = KORVAL_CaptureNoPreview(u, 2, 1, strName.c_str(), 0);
         EXPECT_EQ(readFile(strName + ".jpg"), kPicture);
         return r;
     },
     "{}", "GET /OVRA/V1.0/Channels/2/Media/Video/Streams/1/Snapshot", TRUE, 0, 0,
     [](devsim::Server &s, const Env &) { servePicture(s, kSnapshot21); }},
    {"CaptureOnASingleChannelCameraKeepsTheChannel",
     [](void *u, const Env &env) {
         EXPECT_TRUE(KORVAL_SetDeviceType(u, 1));
         return KORVAL_CaptureNoPreview(u, 2, 1, (env.dir + "/cam").c_str(), 0);
     },
     "{}", "GET /OVRA/V1.0/Channels/2/Media/Video/Streams/1/Snapshot", TRUE, 0, 0,
     [](devsim::Server &s, const Env &) { servePicture(s, kSnapshot21); }},
    {"CaptureRefused",
     [](void *u, const Env &env) { return KORVAL_CaptureNoPreview(u, 2, 1, (env.dir + "/c").c_str(), 0); },
     "{}", "GET /OVRA/V1.0/Channels/2/Media/Video/Streams/1/Snapshot", FALSE, static_cast<uint32_t>(-1), 0,
     [](devsim::Server &s, const Env &) { s.route("GET", kSnapshot21, devsim::Reply::code(404)); }},
    {"CaptureIntoMemory",
     [](void *u, const Env &) {
         char sz[64];
         memset(sz, 'x', sizeof(sz));
         UINT32 udwReal = 0;
         BOOL r = KORVAL_CaptureNoPreviewV2(u, 2, 1, 0, sizeof(sz), sz, &udwReal);
         EXPECT_EQ(udwReal, kPicture.size());
         EXPECT_EQ(std::string(sz, udwReal), kPicture);
         return r;
     },
     "{}", "GET /OVRA/V1.0/Channels/2/Media/Video/Streams/1/Snapshot", TRUE, 0, 0,
     [](devsim::Server &s, const Env &) { servePicture(s, kSnapshot21); }},
    {"CaptureIntoTooSmallAMemory",
     [](void *u, const Env &) {
         char sz[8];
         UINT32 udwReal = 0;
         BOOL r = KORVAL_CaptureNoPreviewV2(u, 2, 1, 0, sizeof(sz), sz, &udwReal);
         EXPECT_EQ(udwReal, 0u);
         return r;
     },
     "{}", "GET /OVRA/V1.0/Channels/2/Media/Video/Streams/1/Snapshot", FALSE, static_cast<uint32_t>(-1), 0,
     [](devsim::Server &s, const Env &) { servePicture(s, kSnapshot21); }},
    {"KeyFrameWithoutABody", [](void *u, const Env &) { return KORVAL_MakeKeyFrame(u, 2, 1); }, "{}",
     "PUT /OVRA/V1.0/Channels/2/Media/Video/Streams/1/RequestKeyFrame", TRUE, 0},
    {"KeyFrameRefusedStoresTheCode", [](void *u, const Env &) { return KORVAL_MakeKeyFrame(u, 3, 0); }, "{}",
     "PUT /OVRA/V1.0/Channels/3/Media/Video/Streams/0/RequestKeyFrame", FALSE, 60001, 60001},
    {"AlarmPicturesOnTheLoginAddress",
     [](void *u, const Env &env) {
         AlarmSnapShotCond st = alarmCond(0);
         LPVOID lpFind = KORVAL_FindAlarmSnapShotURL(u, &st);
         EXPECT_NE(lpFind, nullptr);
         if (lpFind == nullptr) {
             return FALSE;
         }
         std::vector<AlarmSnapShotURL> pics = walk(lpFind);
         EXPECT_EQ(pics.size(), 3u);  // Num 3 of 5 items
         if (pics.size() == 3) {
             EXPECT_EQ(std::string(pics[2].szURL), "http://127.0.0.1:" + std::to_string(env.port) + "/pic/2.jpg");
             EXPECT_STREQ(pics[2].szName, "p2");
             EXPECT_EQ(pics[2].udwSize, 102u);
         }
         return TRUE;
     },
     picList(3, 5), "GET /OVRA/V1.0/Channels/1/Alarm/SnapshotURL?Type=MotionAlarmOn&Time=1700000000", TRUE, 11},
    {"AlarmPicturesCountBeyondTheList",
     [](void *u, const Env &) {
         AlarmSnapShotCond st = alarmCond(27);
         LPVOID lpFind = KORVAL_FindAlarmSnapShotURL(u, &st);
         EXPECT_EQ(lpFind != nullptr ? walk(lpFind).size() : 0u, 3u);
         return lpFind != nullptr ? TRUE : FALSE;
     },
     picList(5, 3), "GET /OVRA/V1.0/Channels/1/Alarm/SnapshotURL?Type=ConflagrationAlarm&Time=1700000000", TRUE, 11},
    {"AlarmPictureTextsCut",
     [](void *u, const Env &) {
         AlarmSnapShotCond st = alarmCond(28);
         LPVOID lpFind = KORVAL_FindAlarmSnapShotURL(u, &st);
         std::vector<AlarmSnapShotURL> pics;
         if (lpFind != nullptr) {
             pics = walk(lpFind);
         }
         EXPECT_EQ(pics.size(), 1u);
         if (!pics.empty()) {
             EXPECT_EQ(strlen(pics[0].szURL), 511u);
             EXPECT_EQ(std::string(pics[0].szName), std::string(63, 'n'));
         }
         return lpFind != nullptr ? TRUE : FALSE;
     },
     kLongPicture, "GET /OVRA/V1.0/Channels/1/Alarm/SnapshotURL?Type=HumanShapeDetect&Time=1700000000", TRUE, 11},
    {"AlarmInputPictures",
     [](void *u, const Env &) {
         AlarmSnapShotCond st = alarmCond(3);
         LPVOID lpFind = KORVAL_FindAlarmSnapShotURL(u, &st);
         EXPECT_EQ(lpFind != nullptr ? walk(lpFind).size() : 0u, 1u);
         return lpFind != nullptr ? TRUE : FALSE;
     },
     picList(1, 1), "GET /OVRA/V1.0/IO/InputSwitches/1/Alarm/SnapshotURL?Time=1700000000", TRUE, 11},
    {"AlarmPicturesUnknownType",
     [](void *u, const Env &) {
         AlarmSnapShotCond st = alarmCond(29);
         return KORVAL_FindAlarmSnapShotURL(u, &st) != nullptr ? TRUE : FALSE;
     },
     "{}", "", FALSE, 102},
    {"AlarmPicturesNone",
     [](void *u, const Env &) {
         AlarmSnapShotCond st = alarmCond(1);
         return KORVAL_FindAlarmSnapShotURL(u, &st) != nullptr ? TRUE : FALSE;
     },
     R"({"Num":0,"PicInfos":[]})", "GET /OVRA/V1.0/Channels/1/Alarm/SnapshotURL?Type=VideoLossAlarmOn&Time=1700000000",
     FALSE, 205},
    {"AlarmPicturesWithoutList",
     [](void *u, const Env &) {
         AlarmSnapShotCond st = alarmCond(3);
         return KORVAL_FindAlarmSnapShotURL(u, &st) != nullptr ? TRUE : FALSE;
     },
     R"({"Num":2})", "GET /OVRA/V1.0/IO/InputSwitches/1/Alarm/SnapshotURL?Time=1700000000", FALSE, 204},
    {"SavePictureIntoMemory",
     [](void *u, const Env &env) {
         std::vector<char> buf(10000, '\xEE');
         PicFileInfo st = picFile(1, "http://10.9.9.9:8000/pics/x.jpg");
         st.pszBuffer = buf.data();
         st.udwBufSize = static_cast<UINT32>(buf.size());
         BOOL r = KORVAL_SaveSnapShotFile(u, &st);
         const std::string strPic(4000, 'j');
         EXPECT_EQ(std::string(buf.data(), 4000), strPic);
         EXPECT_EQ(std::string(buf.data() + 4000, 6000), std::string(6000, '\0'));
         // The record holds the URL the picture came from.
         EXPECT_EQ(std::string(st.szURL), "http://127.0.0.1:" + std::to_string(env.port) + "/pics/x.jpg");
         return r;
     },
     "{}", "GET /pics/x.jpg", TRUE, 0, 0,
     [](devsim::Server &s, const Env &) { servePicture(s, "/pics/x.jpg", std::string(4000, 'j')); }},
    {"SavePictureIntoMemoryWithoutBuffer",
     [](void *u, const Env &) {
         PicFileInfo st = picFile(1, "http://10.9.9.9:8000/pics/x.jpg");
         return KORVAL_SaveSnapShotFile(u, &st);
     },
     "{}", "GET /pics/x.jpg", FALSE, 102, 0, [](devsim::Server &s, const Env &) { servePicture(s, "/pics/x.jpg"); }},
    {"SavePictureIntoAFile",
     [](void *u, const Env &env) {
         PicFileInfo st = picFile(0, "http://10.9.9.9/alarm/y.jpg");
         snprintf(st.szFileName, sizeof(st.szFileName), "%s/new/dir/y", env.dir.c_str());
         BOOL r = KORVAL_SaveSnapShotFile(u, &st);
         EXPECT_EQ(readFile(env.dir + "/new/dir/y.jpg"), kPicture);
         return r;
     },
     "{}", "GET /alarm/y.jpg", TRUE, 0, 0, [](devsim::Server &s, const Env &) { servePicture(s, "/alarm/y.jpg"); }},
    {"NatAddressCutToTheBuffer",
     [](void *u, const Env &) {
         char sz[8];
         memset(sz, 'x', sizeof(sz));
         BOOL r = KORVAL_GetNatIP(u, sizeof(sz), sz);
         EXPECT_STREQ(sz, "203.0.1");
         return r;
     },
     R"({"IPAddress":"203.0.113.77"})", "GET /OVRA/V1.0/Network/NATOutAddress", TRUE, 0},
    {"NatAddressIntoNoRoom",
     [](void *u, const Env &) {
         char sz[4] = {'x', 'x', 'x', 'x'};
         BOOL r = KORVAL_GetNatIP(u, 0, sz);
         EXPECT_EQ(sz[0], 'x');
         return r;
     },
     R"({"IPAddress":"203.0.113.77"})", "GET /OVRA/V1.0/Network/NATOutAddress", TRUE, 0},
    {"NatAddressRefused",
     [](void *u, const Env &) {
         char sz[32];
         return KORVAL_GetNatIP(u, sizeof(sz), sz);
     },
     "{}", "GET /OVRA/V1.0/Network/NATOutAddress", FALSE, 60004, 60004},
    {"ManagementCodes",
     [](void *u, const Env &) {
         DevManageInfo st;
         memset(&st, 0, sizeof(st));
         BOOL r = KORVAL_GetDevManageInfo(u, &st);
         EXPECT_STREQ(st.szCloudCode, "AC-123");
         EXPECT_EQ(std::string(st.szSerialNumber), std::string(63, 's'));
         return r;
     },
     "{}", "GET /OVRA/V1.0/Network/Cloud; GET /OVRA/V1.0/System/DeviceInfo", TRUE, 0, 0,
     [](devsim::Server &s, const Env &) {
         s.route("GET", "/OVRA/V1.0/Network/Cloud", devsim::Reply::envelope(0, R"({"ActiveCode":"AC-123"})"));
         s.route("GET", "/OVRA/V1.0/System/DeviceInfo",
                 devsim::Reply::envelope(0, R"({"SerialNumber":")" + std::string(90, 's') + R"("})"));
     }},
    {"ManagementCodesStopAtTheFirstRefusal",
     [](void *u, const Env &) {
         DevManageInfo st;
         return KORVAL_GetDevManageInfo(u, &st);
     },
     "{}", "GET /OVRA/V1.0/Network/Cloud", FALSE, 60005, 60005},
    {"SystemPictureOfTheDeviceItself",
     [](void *u, const Env &) {
         char sz[64];
         memset(sz, 0, sizeof(sz));
         BOOL r = KORVAL_GetSystemPicture_V30(u, -1, "/pics/sys.jpg", sizeof(sz), sz);
         EXPECT_EQ(std::string(sz, kPicture.size()), kPicture);
         return r;
     },
     "{}", "GET /pics/sys.jpg", TRUE, 0, 0, [](devsim::Server &s, const Env &) { servePicture(s, "/pics/sys.jpg"); }},
    {"SystemPictureOfAManagedDevice",
     [](void *u, const Env &) {
         char sz[64];
         memset(sz, 0, sizeof(sz));
         BOOL r = KORVAL_GetSystemPicture_V30(u, 5, "/pics/sys.jpg", sizeof(sz), sz);
         EXPECT_EQ(std::string(sz, kPicture.size()), kPicture);
         return r;
     },
     "{}", "POST /OVRA/V1.0/Devices/5/System/BasicInfos KEY; GET /pics/sys.jpg", TRUE, 0, 0,
     [](devsim::Server &s, const Env &env) {
         s.route("POST", "/OVRA/V1.0/Devices/5/System/BasicInfos",
                 devsim::Reply::envelope(0, R"({"IPAddress":{"IP":"127.0.0.1","Port":)" +
                                                std::to_string(env.port) + R"(},"LoginName":"op"})"));
         servePicture(s, "/pics/sys.jpg");
     }},
    {"SystemPictureOfAnUnknownManagedDevice",
     [](void *u, const Env &) {
         char sz[64];
         return KORVAL_GetSystemPicture_V30(u, 6, "/pics/sys.jpg", sizeof(sz), sz);
     },
     "{}", "POST /OVRA/V1.0/Devices/6/System/BasicInfos KEY", FALSE, 60006, 60006},
    {"SystemPictureByPath",
     [](void *u, const Env &) {
         char sz[16];
         memset(sz, 0, sizeof(sz));
         BOOL r = KORVAL_GetSystemPicture(u, "/OVRA/V1.0/System/Picture?ID=1", sizeof(sz), sz);
         EXPECT_STREQ(sz, "JPEG");
         return r;
     },
     R"("SlBFRw==")", "GET /OVRA/V1.0/System/Picture?ID=1", TRUE, 0},
};

class SnapshotGolden : public korval_test::ExportedDeviceTest, public ::testing::WithParamInterface<Golden> {
protected:
    korval_test::TempDir dir;
};

TEST_P(SnapshotGolden, RequestOutputAndLastError)
{
    const Golden &g = GetParam();
    const Env env{server.port(), dir.path()};
    reply(g.replyData, g.status);
    if (g.routes) {
        g.routes(server, env);
    }
    s_pSingleObj->setLastError(77);
    EXPECT_EQ(g.call(lpUserID, env), g.result);
    // "KEY": the body that carries the library's public key.
    std::string strRequest = g.request;
    const size_t udwKey = strRequest.find(" KEY");
    if (udwKey != std::string::npos) {
        strRequest.replace(udwKey, 4,
                           std::string(R"( {"RSAPublicKeyE":")") + s_pSingleObj->m_szRSAPublicKeyE +
                               R"(","RSAPublicKeyN":")" + s_pSingleObj->m_szRSAPublicKeyN + R"("})");
    }
    EXPECT_EQ(sent(), strRequest);
    EXPECT_EQ(s_pSingleObj->getLastError(), g.lastError != 0 ? g.lastError : 77u);
}

INSTANTIATE_TEST_SUITE_P(Exports, SnapshotGolden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

TEST(PictureFile, NameCutToItsLimitAndTerminated)
{
    korval_test::TempDir dir;
    // A caller's field without a terminator is read no further than the field.
    char szName[260];
    memset(szName, 'a', sizeof(szName));
    const std::string strDir = dir.path() + "/";
    memcpy(szName, strDir.data(), strDir.size());
    const std::string strFile = preparePictureFile(szName, sizeof(szName));
    EXPECT_EQ(strFile.size(), kPictureFileNameMax);
    EXPECT_EQ(strFile.compare(0, strDir.size(), strDir), 0);
    EXPECT_EQ(preparePictureFile("relative", 260), "relative.jpg");
}

}  // namespace
