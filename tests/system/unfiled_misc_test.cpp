// The small unfiled requests through the hub against devsim: exact paths and
// bodies, the raw request's reply cut at its first brace, the firmware
// upload's reply without envelope, the picture memory setting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "src/ovra/request/ovra_manager.h"
#include "tests/support/temp_dir.h"
#include "tools/devsim/devsim.h"

using namespace ns_Velkit;

namespace {

class UnfiledMisc : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.start());
        device.setAuth(devsim::Auth::DigestMD5, "admin", "Secret#1");
        hub = std::make_unique<COvraManager>();
        DevLoginInfo info;
        info.m_strDevIP = "127.0.0.1";
        info.m_udwPort = device.port();
        info.m_strUserName = "admin";
        info.m_strPassword = "Secret#1";
        info.m_udwDevType = 101;  // channels pass unconverted
        hub->setLoginInfo(info);
        hub->setDigestCache(&cache);
    }
    void TearDown() override { COvraManager::setPicMemPreSet(3); }

    // The next reply of a route, in place of the one it had.
    void answer(const char *pszMethod, const char *pszPath, const devsim::Reply &reply)
    {
        device.clearRoutes();
        device.route(pszMethod, pszPath, reply);
    }
    devsim::Request last(const std::string &path)
    {
        devsim::Request req;
        EXPECT_TRUE(device.lastRequest(path, &req)) << path;
        return req;
    }

    devsim::Server device;
    OvraDigestCache cache;
    std::unique_ptr<COvraManager> hub;
};

TEST_F(UnfiledMisc, PassengerFlowResetFallsBackToTheUnfiledRequest)
{
    const char *pszPath = "/OVRA/V1.0/Channels/2/Smart/PersonCount";
    answer("PUT", pszPath, devsim::Reply::envelope(0));
    ASSERT_EQ(hub->resetPassengerFlow(2), 0u);
    devsim::Request req = last(pszPath);
    EXPECT_EQ(req.body, "{\"ResetRule\":{\"Reset\":1}}");
    answer("PUT", pszPath, devsim::Reply::envelope(60001));
    EXPECT_EQ(hub->resetPassengerFlow(2), 60001u);
}

TEST_F(UnfiledMisc, ProbesFillTheirWordsAndLeaveThemWithoutTheKey)
{
    answer("GET", "/OVRA/V1.0/Smart/FaceRecognition/Capabilities",
                 devsim::Reply::envelope(0, "{\"SupportFaceRecognition\":1}"));
    uint32_t udwSupport = 9;
    ASSERT_EQ(hub->getFaceRegcognizeCap(udwSupport), 0u);
    EXPECT_EQ(udwSupport, 1u);

    const char *pszDays = "/OVRA/V1.0/Channels/3/Media/Video/Records/DayNum";
    answer("GET", pszDays, devsim::Reply::envelope(0, "{\"DayNum\":27}"));
    uint32_t udwDays = 0;
    ASSERT_EQ(hub->getVideoDayNums(3, udwDays), 0u);
    EXPECT_EQ(udwDays, 27u);
    answer("GET", pszDays, devsim::Reply::envelope(0, "{}"));
    udwDays = 5;
    ASSERT_EQ(hub->getVideoDayNums(3, udwDays), 0u);
    EXPECT_EQ(udwDays, 5u);
}

TEST_F(UnfiledMisc, FirmwareUploadEncodesTheTaskAndTakesAReplyWithoutEnvelope)
{
    korval_test::TempDir dir;
    std::string strFile = dir.path() + "/fw.bin";
    std::ofstream(strFile) << "FIRMWARE";
    const char *pszPath = "/OVRA/V1.0/Channels/System/UploadFirmware";
    answer("POST", pszPath, devsim::Reply::text("OK"));
    ASSERT_EQ(hub->uploadFirmwareChl(strFile.c_str(), "t 1&x=2"), 0u);
    devsim::Request req = last(pszPath);
    EXPECT_EQ(req.query, "UpdateTaskID=t%201%26x%3D2");
    EXPECT_NE(req.body.find("FIRMWARE"), std::string::npos);
    answer("POST", pszPath, devsim::Reply::envelope(4));
    EXPECT_EQ(hub->uploadFirmwareChl(strFile.c_str(), "t1"), 4u);
}

TEST_F(UnfiledMisc, RawRequestHandsBackTheTextFromItsFirstBrace)
{
    const char *pszPath = "/OVRA/V1.0/Custom/Thing";
    answer("POST", pszPath, devsim::Reply::text("junk {\"Response\":{\"StatusCode\":7}}"));
    std::string strReply;
    ASSERT_EQ(hub->sendWithWait(pszPath, 2u, "{\"A\":1}", strReply), 0u);
    EXPECT_EQ(strReply, "{\"Response\":{\"StatusCode\":7}}");
    EXPECT_EQ(last(pszPath).body, "{\"A\":1}");

    answer("POST", pszPath, devsim::Reply::text("no json here"));
    strReply = "kept";
    EXPECT_EQ(hub->sendWithWait(pszPath, 2u, "", strReply), 202u);
    EXPECT_EQ(strReply, "kept");

    device.clearRequests();
    EXPECT_EQ(hub->sendWithWait(pszPath, 5u, "", strReply), static_cast<uint32_t>(-1));
    EXPECT_TRUE(device.requests().empty());
}

TEST_F(UnfiledMisc, SdkSettingsSetThePictureMemoryEvenWhenRefused)
{
    const char *pszPath = "/OVRA/V1.0/System/Device/SdkConfig";
    answer("PUT", pszPath, devsim::Reply::envelope(5001));
    SDKDevConfig stConfig = {8};
    EXPECT_EQ(hub->setSDKDevConfig(stConfig), 5001u);
    EXPECT_EQ(COvraManager::getPicMemSize(), 8388608u);
    EXPECT_NE(last(pszPath).body.find("\"PicMemPreSet\":\t8"), std::string::npos) << last(pszPath).body;

    COvraManager::setPicMemPreSet(3);
    answer("PUT", pszPath, devsim::Reply::envelope(0));
    stConfig.udwPicMemPreSet = 0;
    EXPECT_EQ(hub->setSDKDevConfig(stConfig), 0u);
    EXPECT_EQ(COvraManager::getPicMemSize(), 3u * 1048576u);
    EXPECT_EQ(last(pszPath).body, "{}");
}

}  // namespace
