// The values a hostile camera sends, through the public header against the
// hostile camera (support/hostile_camera.h) after a real login relayed to
// devsim's camera: the addresses it announces for its services, pictures and
// subscriptions (every request stays at the login's host and port), search
// results whose texts are long or shared between entries (cut to what the
// records take), very many sources and profiles (a bounded channel table),
// and places off the picture (kept on the grid).
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "support/camera_values.h"
#include "support/hostile_camera.h"
#include "support/library_fixture.h"

namespace onvif_test {

namespace {

using korval_test::CameraReply;
using korval_test::CameraRequest;
using korval_test::HostileCamera;

constexpr int64_t kFirstOfJanuary2024 = 1704067200;

class CameraValuesTest : public library_test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_EQ(KORVAL_Init(), TRUE);
    }
    static LPVOID login(const HostileCamera &cam)
    {
        DeviceInfo stInfo{};
        return KORVAL_Login("127.0.0.1", cam.port(), HostileCamera::kUser, HostileCamera::kPassword, &stInfo);
    }
    // The front answers the operation with the body, in the camera's envelope.
    static void answer(HostileCamera &cam, const std::string &strOperation, const std::string &strBody)
    {
        cam.answer([&cam, strOperation, strBody](const CameraRequest &r) -> std::optional<CameraReply> {
            if (r.operation != strOperation) {
                return std::nullopt;
            }
            return CameraReply::soap(cam.camera(), strBody);
        });
    }
    // The file names of KORVAL_FindFile of the type over 2024-01-01 on
    // channel 1, drained; the last error when the Find failed.
    static std::vector<std::string> findFiles(LPVOID lpUserID, UINT32 udwType, uint32_t &udwError)
    {
        RecordFindCond stCond{};
        stCond.udwChannelID = 1;
        stCond.dwFileType = udwType;
        stCond.ddwBegin = kFirstOfJanuary2024;
        stCond.ddwEnd = kFirstOfJanuary2024 + 86400;
        std::vector<std::string> vecNames;
        LPVOID lpFind = KORVAL_FindFile(lpUserID, &stCond);
        udwError = lpFind == nullptr ? KORVAL_GetLastError() : 0;
        RecordFileData stData;
        while (lpFind != nullptr && KORVAL_FindNextFile(lpFind, &stData) == TRUE) {
            vecNames.emplace_back(stData.szFileName, strnlen(stData.szFileName, sizeof(stData.szFileName)));
        }
        if (lpFind != nullptr) {
            KORVAL_FindClose(lpFind);
        }
        return vecNames;
    }
    // The requests of the operation (or, without one, of the method and
    // path) that reached the front.
    static size_t reached(const HostileCamera &cam, const std::string &strOperation, const std::string &strPath = "")
    {
        size_t n = 0;
        for (const CameraRequest &r : cam.requests()) {
            n += (strPath.empty() ? r.operation == strOperation : r.path == strPath) ? 1 : 0;
        }
        return n;
    }
};

}  // namespace

// Every road that takes an address from the device leads to the login's host
// and port: an address of another host, with or without a path, is moved
// there; one that gSOAP or libcurl could read as another host is not used.
TEST_F(CameraValuesTest, NoRequestLeavesTheLoginsHostAndPort)
{
    korval_test::ContactTrap other("127.0.0.2");
    const std::string strOther = "http://" + other.hostPort();
    const struct {
        const char *pszName;
        std::function<void(HostileCamera &)> setUp;
        std::function<BOOL(LPVOID)> call;  // after the login
        BOOL bResult;
        const char *pszOperation;  // what reached the front instead (its path when it begins with "/")
    } cases[] = {
        {"every service on another host without a path",
         [&](HostileCamera &cam) {
             for (const std::string &strName : korval_test::cameraServiceNames()) {
                 cam.camera().setServiceAddress(strName, strOther);
             }
         },
         [](LPVOID lpUserID) {
             VideoChlDetail astChannels[4] = {};
             INT32 dwCount = 4;
             return KORVAL_QueryVideoChlDetailList(lpUserID, &dwCount, astChannels);
         },
         TRUE, "GetVideoSources"},
        {"media2 on another host, its path kept",
         [&](HostileCamera &cam) { cam.camera().setServiceAddress("Media2", strOther + "/onvif/media2_service"); },
         [](LPVOID lpUserID) { return KORVAL_MakeKeyFrame(lpUserID, 1, 0); }, TRUE, "/onvif/media2_service"},
        {"a snapshot on another host",
         [&](HostileCamera &cam) {
             devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 1);
             media.profiles[0].snapshotUri = strOther + "/snapshot/Profile_1";
             cam.camera().setMedia(media);
             cam.server().route("GET", "/snapshot/Profile_1", devsim::Reply::binary("\xFF\xD8jpeg\xFF\xD9", "image/jpeg"));
         },
         [](LPVOID lpUserID) {
             char acPicture[64] = {};
             UINT32 udwSize = 0;
             return KORVAL_CaptureNoPreviewV2(lpUserID, 1, 0, 0, sizeof(acPicture), acPicture, &udwSize);
         },
         TRUE, "/snapshot/Profile_1"},
        {"a pull point on another host",
         [&](HostileCamera &cam) {
             answer(cam, "CreatePullPointSubscription",
                    "<tev:CreatePullPointSubscriptionResponse><tev:SubscriptionReference><wsa5:Address>" + strOther +
                        "/onvif/pullpoint_1</wsa5:Address></tev:SubscriptionReference></tev:CreatePullPointSubscriptionResponse>");
         },
         [](LPVOID lpUserID) {
             PullAlarmInfo astAlarms[4] = {};
             UINT32 udwCount = 4;
             return KORVAL_PullAlarm(lpUserID, 0, &udwCount, astAlarms);
         },
         FALSE, "PullMessages"},
        {"a service whose path holds an \"@\" before another host",
         [&](HostileCamera &cam) {
             cam.camera().setServiceAddress("Imaging", "http://127.0.0.1:9/onvif/imaging@" + other.hostPort() + "/");
         },
         [](LPVOID lpUserID) {
             char acImage[268] = {};  // KORVAL_GET_IMAGECFG's record
             UINT32 udwReturned = 0;
             return KORVAL_GetDevConfig(lpUserID, 1, 160, acImage, sizeof(acImage), &udwReturned);
         },
         FALSE, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszName);
        HostileCamera cam;
        c.setUp(cam);
        cam.relayRootTo("/onvif/services");
        ASSERT_TRUE(cam.start());
        LPVOID lpUserID = login(cam);
        ASSERT_NE(lpUserID, nullptr);
        EXPECT_EQ(c.call(lpUserID), c.bResult);
        if (c.pszOperation[0] == '/') {
            EXPECT_GE(reached(cam, "", c.pszOperation), 1u);
        } else if (c.pszOperation[0] != '\0') {
            EXPECT_GE(reached(cam, c.pszOperation), 1u);
        }
        EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
    }
    EXPECT_FALSE(other.contacted());
}

// A recording token is cut to what the caller's record takes when it is
// taken, so that a token an entry takes from the one before costs no more;
// and the tokens a device sends count toward the list's bytes whole, so that
// a search of endless long tokens fails once they pass the bound.
TEST_F(CameraValuesTest, SearchTextsAreCutWhenTakenAndCountedWhole)
{
    const std::string strLong(4096, 'R');
    const struct {
        const char *pszName;
        UINT32 udwType;
        std::function<std::string(size_t)> page;  // the body of the n-th results reply, from 0
        const char *pszOperation;
        size_t udwEntries;
        std::string first;  // the first entry's name
        uint32_t udwError;  // of a failed Find
    } cases[] = {
        {"events after the first take its token", 0,
         [](size_t) { return korval_test::eventsSharingOneToken(400, 4096); }, "GetEventSearchResults", 200,
         std::string(255, 'T'), 0},
        {"plus recordings of long tokens", 2,
         [](size_t n) { return korval_test::plusRecordingsPage(n == 0 ? 20 : 0, 4096, n > 0); },
         "GetRecordingSearchResults", 20, "REC_0_" + std::string(249, 'R'), 0},
        {"plus pages of tokens past the list's bytes", 2,
         [](size_t) { return korval_test::plusRecordingsPage(20, (size_t{1} << 20) - 1024, false); },
         "GetRecordingSearchResults", 0, "", 10806},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszName);
        HostileCamera cam;
        auto pages = std::make_shared<size_t>(0);
        cam.answer([&cam, &c, pages](const CameraRequest &r) -> std::optional<CameraReply> {
            if (r.operation != c.pszOperation) {
                return std::nullopt;
            }
            return CameraReply::soap(cam.camera(), c.page((*pages)++));
        });
        ASSERT_TRUE(cam.start());
        LPVOID lpUserID = login(cam);
        ASSERT_NE(lpUserID, nullptr);
        uint32_t udwError = 0;
        const std::vector<std::string> vecNames = findFiles(lpUserID, c.udwType, udwError);
        EXPECT_EQ(udwError, c.udwError);
        ASSERT_EQ(vecNames.size(), c.udwEntries);
        for (size_t i = 0; i < vecNames.size(); ++i) {
            EXPECT_EQ(vecNames[i].size(), 255u) << i;
        }
        if (!vecNames.empty()) {
            EXPECT_EQ(vecNames.front(), c.first);
        }
        // Past the bound the search ends after the pages that passed it.
        EXPECT_LE(*pages, 5u);
        EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
    }
}

// A place the device gives past the edge of the picture (or without a
// number) is put on the grid before it is scaled or offset: an OSD, a
// privacy mask; no arithmetic overflows.
TEST_F(CameraValuesTest, PlacesOffThePictureStayOnTheGrid)
{
    const struct {
        const char *pszX;
        const char *pszY;
        uint32_t udwX;
        uint32_t udwY;
    } osds[] = {
        {"1000000", "0", 10000, 5000}, {"-1e30", "1e30", 0, 0}, {"INF", "-INF", 10000, 10000},
        {"NaN", "0", 0, 0},            {"0.5", "-0.333", 7500, 6665},
    };
    HostileCamera cam;
    ASSERT_TRUE(cam.start());
    LPVOID lpUserID = login(cam);
    ASSERT_NE(lpUserID, nullptr);
    for (const auto &c : osds) {
        SCOPED_TRACE(std::string(c.pszX) + ", " + c.pszY);
        cam.camera().answer("GetOSDs", korval_test::channelNameOsdAt(c.pszX, c.pszY));
        OSDCfg stOsd;
        std::memset(&stOsd, 0xAB, sizeof(stOsd));
        UINT32 udwReturned = 0;
        ASSERT_EQ(KORVAL_GetDevConfig(lpUserID, 1, 140, &stOsd, sizeof(stOsd), &udwReturned), TRUE);
        EXPECT_EQ(stOsd.stName.udwX, c.udwX);
        EXPECT_EQ(stOsd.stName.udwY, c.udwY);
    }

    // Masks: one past every edge is the whole picture; one with a point that
    // is no number has no place and is left out.
    auto mask = [](const char *pszToken, const char *pszFar) {
        const std::string strFar = pszFar;
        return std::string("<tpl:PrivacyMask token=\"") + pszToken +
               "\"><tplt:VideoSourceConfigurationToken>VSC_VS_1</tplt:VideoSourceConfigurationToken>"
               "<tplt:MaskArea><tt:Point x=\"-" + strFar + "\" y=\"" + strFar + "\"/><tt:Point x=\"-" + strFar +
               "\" y=\"-" + strFar + "\"/><tt:Point x=\"" + strFar + "\" y=\"-" + strFar + "\"/><tt:Point x=\"" +
               strFar + "\" y=\"" + strFar + "\"/></tplt:MaskArea></tpl:PrivacyMask>";
    };
    cam.camera().answer("tpl:GetPrivacyMasks",
                        "<tpl:GetPrivacyMasksResponse>" + mask("M1", "1e30") + mask("M2", "NaN") +
                            "</tpl:GetPrivacyMasksResponse>");
    PrivacyMaskCfgList stMasks{};
    UINT32 udwReturned = 0;
    ASSERT_EQ(KORVAL_GetDevConfig(lpUserID, 1, 180, &stMasks, sizeof(stMasks), &udwReturned), TRUE);
    ASSERT_EQ(stMasks.udwNum, 1u);
    EXPECT_EQ(stMasks.astMask[0].dwTopLeftX, 0u);
    EXPECT_EQ(stMasks.astMask[0].dwTopLeftY, 0u);
    EXPECT_EQ(stMasks.astMask[0].dwBottomRightX, 10000u);
    EXPECT_EQ(stMasks.astMask[0].dwBottomRightY, 10000u);
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
}

// Very many sources and profiles: the login and the channel lists build the
// table once per call in linear time, and a channel keeps no more streams
// than one channel holds.
TEST_F(CameraValuesTest, ManySourcesAndProfilesMakeABoundedTable)
{
    const struct {
        const char *pszName;
        std::function<void(HostileCamera &)> setUp;
        INT32 dwChannels;
        UINT32 udwStreams;  // of the first channel
    } cases[] = {
        {"3,000 sources, the profiles on a source not listed",
         [](HostileCamera &cam) { cam.camera().setMedia(korval_test::manySourcesAndProfiles(3000, 3000, false)); },
         3000, 0},
        {"200 profiles on one source",
         [](HostileCamera &cam) {
             cam.camera().setMedia(korval_test::manySourcesAndProfiles(1, 1, true));
             answer(cam, "GetProfiles", korval_test::media2ProfilesOn("VS_1", 200));
         },
         1, 64},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszName);
        HostileCamera cam;
        c.setUp(cam);
        ASSERT_TRUE(cam.start());
        LPVOID lpUserID = login(cam);
        ASSERT_NE(lpUserID, nullptr);
        for (int i = 0; i < 2; ++i) {
            std::vector<VideoChlDetail> vecChannels(4096);
            INT32 dwCount = static_cast<INT32>(vecChannels.size());
            ASSERT_EQ(KORVAL_QueryVideoChlDetailList(lpUserID, &dwCount, vecChannels.data()), TRUE);
            EXPECT_EQ(dwCount, c.dwChannels);
            EXPECT_EQ(vecChannels[0].udwStreamNums, c.udwStreams);
            EXPECT_EQ(vecChannels[static_cast<size_t>(dwCount) - 1].udwChannelID, static_cast<UINT32>(dwCount));
        }
        EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
    }
}

}  // namespace onvif_test
