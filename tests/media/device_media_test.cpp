// The media, cloud and upgrade operations of the Ovra device class after a
// login to the simulated device: the forwards reach their area methods (the
// channel converted where the area needs it), the cloud operations reach the
// cloud layer with the session's words, and the upgrade steps chain.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "request/device_fixture.h"
#include "support/hooks/skyrelay_script.h"
#include "src/core/QueryLists.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/device/ovra/NetOVRA_routing.h"
#include "support/json_text.h"
#include "support/temp_dir.h"

using namespace ns_Velkit;

namespace {

constexpr SkyrelayHandle kCloud = 0x7700;

class OvraMediaDevice : public ovra_test::OvraDeviceFixture {
protected:
    void SetUp() override
    {
        ASSERT_NE(createSingleObject(), nullptr);
        OvraDeviceFixture::SetUp();
        // A single-channel camera: the channel converting requests use 1 less.
        ASSERT_EQ(dev->setDeviceType(1), 0u);
        answerAll("{}");
    }
    void TearDown() override
    {
        SKYRELAY_InstallScriptForTesting(nullptr);
        dev.reset();
        destroySingleObject();
    }
    // Every request under "/OVRA/V1.0/" answered with this Data; the routes
    // a test added before are gone.
    void answerAll(const std::string &strData, int dwStatus = 0)
    {
        server.clearRoutes();
        device->installRoutes();
        server.route("*", "/OVRA/V1.0/*", devsim::Reply::envelope(dwStatus, strData));
        server.clearRequests();
    }
    // "METHOD target body; ..." of the accepted requests since the last call.
    std::string sent()
    {
        std::string out;
        for (const devsim::Request &r : server.requests()) {
            if (!r.authenticated) {
                continue;
            }
            out += (out.empty() ? "" : "; ") + r.method + " " + r.target +
                   korval_test::describeBody(r.header("Content-Type"), r.body);
        }
        server.clearRequests();
        return out;
    }
    // The file the upgrade tests upload.
    std::string firmware()
    {
        const std::string strPath = dir.file("fw.bin");
        FILE *pFile = std::fopen(strPath.c_str(), "wb");
        std::fputs("FW", pFile);
        std::fclose(pFile);
        return strPath;
    }
    void installCloud(const CloudScriptAccount &stAccount)
    {
        CloudScript stScript;
        stScript.vecAccounts.push_back(stAccount);
        SKYRELAY_InstallScriptForTesting(&stScript);
        dev->setCloudDevFlag(kCloud);
        dev->setCloudLoginParam("cloud-name");
        dev->setCloudLoginInfo("SN-77", "t", "k");
    }

    korval_test::TempDir dir;
};

const OvraRouteRow *routeOf(const char *pszOperation)
{
    uint32_t udwCount = 0;
    const OvraRouteRow *pRows = ovraRouteTable(udwCount);
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (std::strcmp(pRows[i].pszOperation, pszOperation) == 0) {
            return &pRows[i];
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(OvraMediaDevice, ForwardsReachTheMediaArea)
{
    auto big = std::make_unique<OSDContentInfoEx>();
    std::memset(big.get(), 0, sizeof(*big));
    auto osd = std::make_unique<OSDContentInfo>();
    std::memset(osd.get(), 0, sizeof(*osd));
    auto status = std::make_unique<RecordStatusList>();
    auto lockCond = std::make_unique<RecordLockQryInfo>();
    std::memset(lockCond.get(), 0, sizeof(*lockCond));
    VideoStreamCapInfo *pStreamCap = new VideoStreamCapInfo();
    std::unique_ptr<VideoStreamCapInfo> streamCap(pStreamCap);
    auto audioCap = std::make_unique<AudioCapInfo>();
    SnapshotCapInfo snapCap{};
    OSDCapInfo osdCap{};
    VideoStreamInfoList streams{};
    VideoModeInfo mode{};
    OSDContentStyle style{};
    MarqueeContentInfo marquee{};
    VideoSnapshotCfg snapCfg{};
    AudioDecStatusList dec{};
    uint32_t udwScramble = 0;
    VideoSnapCapInfoList snapList{};
    VideoStreamCapInfoList videoList{};
    RecordLabel label{};
    LabelBaseList labels{};
    LabelFindData find{};
    CRecordLabelQryList lstLabels;
    CRecordLockInfoList lstLocks;
    RecordSectionInfo section{};
    LockIdList lockIDs{};
    LockIdInfo lockID{};
    ZRCustomLayoutList layouts{};
    ZRIDResultList results{};
    const std::string strFile = firmware();
    struct Case {
        const char *op;
        std::function<void()> call;
        const char *request;  // method and target
    } cases[] = {
        // The channel converting ones: channel 3 of the SDK is the device's 2.
        {"getOSDCap", [&] { dev->getOSDCap(3, &osdCap); }, "GET /OVRA/V1.0/Channels/2/Media/OSDs/Capabilities"},
        {"getVideoStreamCap", [&] { dev->getVideoStreamCap(3, pStreamCap); },
         "GET /OVRA/V1.0/Channels/2/Media/Video/Capabilities"},
        {"getAudioCap", [&] { dev->getAudioCap(3, audioCap.get()); },
         "GET /OVRA/V1.0/Channels/2/Media/Audio/Capabilities"},
        {"getVideoSnapCap", [&] { dev->getVideoSnapCap(3, &snapCap); },
         "GET /OVRA/V1.0/Channels/2/Media/Snapshot/Capabilities"},
        {"getVideoStreamInfoList", [&] { dev->getVideoStreamInfoList(3, &streams); },
         "GET /OVRA/V1.0/Channels/2/Media/Video/Streams/DetailInfos"},
        {"setVideoStreamInfoList", [&] { dev->setVideoStreamInfoList(3, &streams); },
         "PUT /OVRA/V1.0/Channels/2/Media/Video/Streams/DetailInfos"},
        {"getVideoModeInfo", [&] { dev->getVideoModeInfo(3, &mode); }, "GET /OVRA/V1.0/Channels/2/Media/Video/Mode"},
        {"setVideoModeInfo", [&] { dev->setVideoModeInfo(3, &mode); }, "PUT /OVRA/V1.0/Channels/2/Media/Video/Mode"},
        {"getOSDContent", [&] { dev->getOSDContent(3, osd.get()); }, "GET /OVRA/V1.0/Channels/2/Media/OSDs/Contents"},
        {"getOSDContentEx", [&] { dev->getOSDContentEx(3, big.get()); },
         "GET /OVRA/V1.0/Channels/2/Media/OSDs/Contents"},
        {"setOSDContent", [&] { dev->setOSDContent(3, osd.get()); }, "PUT /OVRA/V1.0/Channels/2/Media/OSDs/Contents"},
        {"setOSDContentEx", [&] { dev->setOSDContentEx(3, big.get()); },
         "PUT /OVRA/V1.0/Channels/2/Media/OSDs/Contents"},
        {"getOSDContentStyle", [&] { dev->getOSDContentStyle(3, &style); },
         "GET /OVRA/V1.0/Channels/2/Media/OSDs/ContentStyle"},
        {"setOSDContentStyle", [&] { dev->setOSDContentStyle(3, &style); },
         "PUT /OVRA/V1.0/Channels/2/Media/OSDs/ContentStyle"},
        {"getScrollOSDContent", [&] { dev->getScrollOSDContent(3, 4, &marquee); },
         "GET /OVRA/V1.0/Channels/2/Media/OSDs/4/MarqueeContent"},
        {"setScrollOSDContent", [&] { dev->setScrollOSDContent(3, 4, &marquee); },
         "PUT /OVRA/V1.0/Channels/2/Media/OSDs/4/MarqueeContent"},
        {"getVideoSnapshotCfg", [&] { dev->getVideoSnapshotCfg(3, &snapCfg); },
         "GET /OVRA/V1.0/Channels/2/Media/Snapshot/Info"},
        {"setVideoSnapshotCfg", [&] { dev->setVideoSnapshotCfg(3, &snapCfg); },
         "PUT /OVRA/V1.0/Channels/2/Media/Snapshot/Info"},
        {"getChnAudioDecodeStatus", [&] { dev->getChnAudioDecodeStatus(3, &dec); },
         "GET /OVRA/V1.0/Channels/2/Media/Video/Streams/AudioDecodeStatuses"},
        {"setChnAudioDecodeStatus", [&] { dev->setChnAudioDecodeStatus(3, &dec); },
         "PUT /OVRA/V1.0/Channels/2/Media/Video/Streams/AudioDecodeStatuses"},
        {"makeKeyFrame", [&] { dev->makeKeyFrame(3, 1); },
         "PUT /OVRA/V1.0/Channels/2/Media/Video/Streams/1/RequestKeyFrame"},
        {"createRecordLock", [&] { dev->createRecordLock(3, 0, &section, &lockIDs); },
         "PUT /OVRA/V1.0/Channels/2/Media/Video/Records/Lock"},
        {"deleteRecordLock", [&] { dev->deleteRecordLock(3, &lockID, 0); },
         "PUT /OVRA/V1.0/Channels/2/Media/Video/Records/Unlock"},
        // The others take the caller's numbers as they are.
        {"getRecordStatus", [&] { dev->getRecordStatus(status.get()); }, "GET /OVRA/V1.0/Channels/Media/Records/Status"},
        {"importFile", [&] { dev->importFile(3, strFile); }, "POST /OVRA/V1.0/Channels/3/Media/ImportFile"},
        {"getVideoScrambleStatus", [&] { dev->getVideoScrambleStatus(3, &udwScramble); },
         "GET /OVRA/V1.0/Channels/3/Media/Video/Streams/Scramble"},
        {"setVideoScrambleStatus", [&] { dev->setVideoScrambleStatus(3, 1); },
         "PUT /OVRA/V1.0/Channels/3/Media/Video/Streams/Scramble"},
        {"getVideoSnapCapList", [&] { dev->getVideoSnapCapList(3, 0, &snapList); },
         "GET /OVRA/V1.0/Media/Snapshot/Capabilities?ChannelID=3"},
        {"getVideoCapList", [&] { dev->getVideoCapList(3, 0, &videoList); },
         "GET /OVRA/V1.0/Media/Video/Capabilities?ChannelID=3"},
        {"addRecordLabel", [&] { label.dwChannelID = 3; dev->addRecordLabel(0, &label); },
         "POST /OVRA/V1.0/Channels/3/Media/RecordTag"},
        {"modifyRecordLabel", [&] { dev->modifyRecordLabel(0, &label); }, "PUT /OVRA/V1.0/Channels/3/Media/RecordTag"},
        {"deleteRecordLabel", [&] { dev->deleteRecordLabel(&labels); }, "DELETE /OVRA/V1.0/Channels/Media/RecordTag"},
        {"getRecordLabelList", [&] { dev->getRecordLabelList(&find, &lstLabels); },
         "POST /OVRA/V1.0/Channels/Media/RecordTag"},
        {"getRecordLockList", [&] { dev->getRecordLockList(lockCond.get(), &lstLocks); },
         "POST /OVRA/V1.0/Channels/Media/Video/Records/Lock"},
        {"getCustomLayoutInfo", [&] { dev->getCustomLayoutInfo(&layouts); }, "GET /OVRA/V1.0/Media/CustomLayouts"},
        {"setCustomLayoutInfo", [&] { dev->setCustomLayoutInfo(&layouts, &results); },
         "PUT /OVRA/V1.0/Media/CustomLayouts"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.op);
        const OvraRouteRow *pRow = routeOf(c.op);
        ASSERT_NE(pRow, nullptr);
        EXPECT_EQ(pRow->enKind, OvraRouteKind::FWD);
        EXPECT_STREQ(pRow->pszArea, "Media");
        server.clearRequests();
        c.call();
        std::string strSent = sent();
        EXPECT_EQ(strSent.substr(0, std::strlen(c.request)), c.request);
    }
}

TEST_F(OvraMediaDevice, CloudWordsAndTexts)
{
    std::string strUrl, strUser, strAddr;
    uint32_t udwPort = 0;
    EXPECT_EQ(dev->getCloudDevUrl(strUrl), 0u);
    EXPECT_EQ(strUrl, "HTTP://127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(dev->getCloudDevLoginInfo(strUser), 0u);
    EXPECT_EQ(strUser, "admin");
    EXPECT_EQ(dev->getCloudDevLoginInfo2(strAddr), 0u);
    EXPECT_EQ(strAddr, "127.0.0.1");
    EXPECT_EQ(dev->getCloudDevLoginInfo3(udwPort), 0u);
    EXPECT_EQ(udwPort, server.port());
    EXPECT_EQ(dev->getCloudDevFlag(), 0u) << "a direct login";
    dev->setCloudDevFlag(kCloud);
    EXPECT_EQ(dev->getCloudDevFlag(), kCloud);

    std::unique_ptr<CNetOVRA, ovra_test::DeviceRef> fresh(KV_NEW(CNetOVRA));
    std::string strNone = "kept";
    EXPECT_EQ(fresh->getCloudDevUrl(strNone), static_cast<uint32_t>(-1));
    EXPECT_EQ(strNone, "kept");
}

TEST_F(OvraMediaDevice, CloudLiveStreamAndMediaTexts)
{
    CloudScriptAccount stAccount;
    stAccount.hCloud = kCloud;
    stAccount.strLiveID = "live-1";
    stAccount.udwLiveResultWord = 4;
    installCloud(stAccount);

    uint32_t udwResult = 0;
    EXPECT_EQ(dev->requestCloudStream(3, 1, 2, nullptr, &udwResult), 102u);
    EXPECT_TRUE(SKYRELAY_JournalForTesting().vecLiveRequests.empty()) << "nothing asked without a buffer";

    char szLiveID[260] = {};
    EXPECT_EQ(dev->requestCloudStream(3, 1, 2, szLiveID, &udwResult), 0u);
    EXPECT_STREQ(szLiveID, "live-1");
    EXPECT_EQ(udwResult, 4u);
    CloudJournal stJournal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(stJournal.vecLiveRequests.size(), 1u);
    const CloudLiveRequest &stReq = stJournal.vecLiveRequests[0];
    EXPECT_EQ(stReq.hCloud, kCloud);
    EXPECT_EQ(stReq.udwChannel, 2u) << "the device's numbering";
    EXPECT_EQ(stReq.udwStreamType, 1u);
    EXPECT_EQ(stReq.udwStreamFlag, 1u);
    EXPECT_EQ(stReq.udwStreamMode, 2u);
    EXPECT_EQ(stReq.strDevID, "SN-77");

    stAccount.strLiveID.clear();
    installCloud(stAccount);
    EXPECT_EQ(dev->requestCloudStream(3, 1, 2, szLiveID, &udwResult), 2001u);

    dev->getCloudMediaInfo("live-1", "pull-2");
    stJournal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(stJournal.vecLiveKeepAlives.size(), 1u);
    EXPECT_EQ(stJournal.vecLiveKeepAlives[0].first, "pull-2");
    EXPECT_EQ(stJournal.vecLiveKeepAlives[0].second, "live-1");
}

TEST_F(OvraMediaDevice, CloudTimeFromTheNatRecord)
{
    CloudScriptAccount stAccount;
    stAccount.hCloud = kCloud;
    stAccount.udwNotFoundError = 31;
    CloudScriptDevice stDev;
    stDev.strName = "cloud-name";
    std::strcpy(stDev.stNat.szServerTime, "1700000123");
    stAccount.vecDevices.push_back(stDev);
    installCloud(stAccount);
    EXPECT_EQ(dev->updateCloudTime(), 0u);
    EXPECT_EQ(s_pSingleObj->getCloudSrvTime(), "1700000123");

    stAccount.vecDevices[0].stNat.szServerTime[0] = '\0';
    installCloud(stAccount);
    EXPECT_EQ(dev->updateCloudTime(), static_cast<uint32_t>(-1));
    EXPECT_EQ(s_pSingleObj->getCloudSrvTime(), "1700000123") << "an empty time keeps the stored one";

    stAccount.vecDevices[0].strName = "another";
    installCloud(stAccount);
    EXPECT_EQ(dev->updateCloudTime(), 31u) << "the cloud's own error";
}

TEST_F(OvraMediaDevice, CloudRecordingsOnChannelZeroForDevicesOfTheirOwn)
{
    CloudScriptAccount stAccount;
    stAccount.hCloud = kCloud;
    stAccount.dwRecordingResult = 1;
    installCloud(stAccount);
    struct Case {
        uint32_t udwDevType;
        uint32_t udwChannel;
    } cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 5}, {101, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.udwDevType);
        installCloud(stAccount);
        ASSERT_EQ(dev->setDeviceType(c.udwDevType), 0u);
        FindVideoTimeCond stCond{};
        stCond.udwChannelID = 5;
        VideoInfo stInfo{};
        EXPECT_NE(dev->findCloudVideoTimeList(&stCond), 0u) << "the library's list handle";
        EXPECT_EQ(dev->getCloudVideoM3u8Info(&stCond, &stInfo), 1u);
        const CloudJournal stJournal = SKYRELAY_JournalForTesting();
        ASSERT_EQ(stJournal.vecRecordingRequests.size(), 2u);
        EXPECT_EQ(stJournal.vecRecordingRequests[0].udwFirstWord, c.udwChannel);
        EXPECT_FALSE(stJournal.vecRecordingRequests[0].bPlaylist);
        EXPECT_EQ(stJournal.vecRecordingRequests[1].udwFirstWord, c.udwChannel);
        EXPECT_TRUE(stJournal.vecRecordingRequests[1].bPlaylist);
        EXPECT_EQ(stJournal.vecRecordingRequests[0].strDevID, "SN-77");
    }
}

TEST_F(OvraMediaDevice, UpgradeCommandsAndUploads)
{
    const std::string strFile = firmware();
    UpgradeChlInfo stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    std::snprintf(stInfo.szFilePath, sizeof(stInfo.szFilePath), "%s", strFile.c_str());
    std::string strTask;
    struct Case {
        const char *name;
        int32_t dwType;
        uint32_t udwChannels;
        const std::string request;
    } cases[] = {
        {"device, no file", 1, 0, R"(PUT /OVRA/V1.0/System/Upgrade {"UpgradeType":1})"},
        {"device from a file", 3, 0,
         R"(PUT /OVRA/V1.0/System/Upgrade {"UpgradeType":3}; )"
         R"(POST /OVRA/V1.0/System/UploadFirmware?UpgradeTaskID=task%207 form:file=fw.bin:FW)"},
        {"channels, no file", 2, 2, R"(PUT /OVRA/V1.0/Channels/System/Upgrade {"Channels":[5,6],"UpgradeType":2})"},
        {"channels from a file", 3, 2,
         R"(PUT /OVRA/V1.0/Channels/System/Upgrade {"Channels":[5,6],"UpgradeType":3}; )"
         R"(POST /OVRA/V1.0/Channels/System/UploadFirmware?UpgradeTaskID=task%207 form:file=fw.bin:FW)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answerAll(R"({"UpgradeTaskID":"task 7"})");
        stInfo.dwUpgradeType = c.dwType;
        stInfo.udwChannelNum = c.udwChannels;
        stInfo.audwChannelIDs[0] = 5;
        stInfo.audwChannelIDs[1] = 6;
        stInfo.audwChannelIDs[2] = 7;  // beyond the count
        strTask.clear();
        EXPECT_EQ(dev->upgradeDeviceChl(&stInfo, strTask), 0u);
        EXPECT_EQ(strTask, "task 7");
        const std::string strSent = sent();
        EXPECT_EQ(strSent, c.request);
    }
    // The commands print their bodies without formatting.
    answerAll(R"({"UpgradeTaskID":"t"})");
    EXPECT_EQ(dev->upgradeDevice(3, strTask), 0u);
    devsim::Request stLast;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/Upgrade", &stLast));
    EXPECT_EQ(stLast.body, R"({"UpgradeType":3})");
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/System/Upgrade {"UpgradeType":3})") << "no upload by itself";

    // A refused command stops before the upload; a refused upload is returned.
    stInfo.dwUpgradeType = 3;
    stInfo.udwChannelNum = 0;
    answerAll("{}", 60010);
    EXPECT_EQ(dev->upgradeDeviceChl(&stInfo, strTask), 60010u);
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/System/Upgrade {"UpgradeType":3})");
    answerAll(R"({"UpgradeTaskID":"t"})");
    server.route("POST", "/OVRA/V1.0/System/UploadFirmware", devsim::Reply::envelope(60011));
    EXPECT_EQ(dev->upgradeDeviceChl(&stInfo, strTask), 60011u);

    // A reply that is no envelope tells nothing of the upload.
    answerAll("{}");
    server.route("POST", "/OVRA/V1.0/System/UploadFirmware", devsim::Reply::text("OK"));
    EXPECT_EQ(dev->uploadDeviceFirmware(strFile, ""), 202u);
    devsim::Request stUpload;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/UploadFirmware", &stUpload));
    EXPECT_EQ(stUpload.target, "/OVRA/V1.0/System/UploadFirmware") << "no task: no query";

    stInfo.udwChannelNum = 513;
    server.clearRequests();
    EXPECT_EQ(dev->upgradeDeviceChl(&stInfo, strTask), 102u);
    EXPECT_EQ(sent(), "");
}

TEST_F(OvraMediaDevice, UpgradeStatusOfTheDeviceAndItsChannels)
{
    UpgradeInfo stUpgrade{};
    server.clearRequests();
    EXPECT_EQ(dev->getUpgradeInfo(1, &stUpgrade), 203u);
    EXPECT_EQ(sent(), "");
    answerAll(R"({"HasNewVersion":1,"NewFirmwareVersion":")" + std::string(80, 'v') + R"("})");
    EXPECT_EQ(dev->getUpgradeInfo(0, &stUpgrade), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/UpgradeInfo");
    EXPECT_EQ(stUpgrade.udwHasNewVersion, 1u);
    EXPECT_EQ(std::string(stUpgrade.szNewFirmwareVersion), std::string(63, 'v'));

    answerAll(R"({"Status":2,"Percent":40})");
    server.route("GET", "/OVRA/V1.0/Channels/System/UpgradeStatuses",
                 devsim::Reply::envelope(0, R"({"UpgradeStatuses":[{"ID":5,"Status":1,"Percent":10},)"
                                            R"({"ID":6,"Status":2,"Percent":20},{"ID":6,"Status":3,"Percent":30}]})"));
    UpgradeStatus stStatus;
    std::memset(&stStatus, 0, sizeof(stStatus));
    EXPECT_EQ(dev->getUpgradeStatusByChl(0, &stStatus), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/UpgradeStatus");
    EXPECT_EQ(stStatus.dwPercent, 40);

    // A camera reports only its own upgrade, under channel 0.
    CUpgradeStatusQryList lstCamera;
    EXPECT_EQ(dev->getUpgradeStatusList(&lstCamera), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/UpgradeStatus");
    ASSERT_EQ(lstCamera.size(), 1u);
    EXPECT_EQ(lstCamera.front().dwChannelID, 0);
    EXPECT_EQ(dev->getUpgradeStatusByChl(6, &stStatus), 11u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/UpgradeStatus") << "the camera's own record carries channel 0";

    ASSERT_EQ(dev->setDeviceType(101), 0u);
    EXPECT_EQ(dev->getUpgradeStatusByChl(6, &stStatus), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/System/UpgradeStatuses");
    EXPECT_EQ(stStatus.dwChannelID, 6);
    EXPECT_EQ(stStatus.dwPercent, 20) << "the first record of the channel";
    EXPECT_EQ(dev->getUpgradeStatusByChl(7, &stStatus), 11u);

    answerAll(R"({"UpgradeStatuses":[]})");
    CUpgradeStatusQryList lstNone;
    EXPECT_EQ(dev->getUpgradeStatusList(&lstNone), 11u);
    answerAll("{}");
    EXPECT_EQ(dev->getUpgradeStatusList(&lstNone), static_cast<uint32_t>(-1));
    EXPECT_EQ(dev->getUpgradeStatusByChl(6, &stStatus), static_cast<uint32_t>(-1)) << "the list's failure";
    EXPECT_EQ(lstNone.size(), 0u);
}
