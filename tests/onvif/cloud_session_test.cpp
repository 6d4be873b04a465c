// The cloud road of an ONVIF session: the accessors the cloud logins set and
// the live view reads, the live ID, the cloud time and the cloud recordings,
// against the scripted cloud.
#include <cstring>
#include <string>

#include "support/hooks/skyrelay_script.h"
#include "session_fixture.h"
#include "src/core/sigleObject.h"

namespace onvif_test {

namespace {

constexpr SkyrelayHandle kCloud = 0x7701;

class OnvifCloudTest : public SettingsSessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(createSingleObject(), nullptr);
        SettingsSessionTest::SetUp();
        login();
    }
    void TearDown() override
    {
        SKYRELAY_InstallScriptForTesting(nullptr);
        m_dev.reset();
        SettingsSessionTest::TearDown();
        destroySingleObject();
    }
    void installCloud(const CloudScriptAccount &stAccount)
    {
        CloudScript stScript;
        stScript.vecAccounts.push_back(stAccount);
        SKYRELAY_InstallScriptForTesting(&stScript);
        m_dev->setCloudDevFlag(kCloud);
        m_dev->setCloudLoginParam("cloud-name");
        m_dev->setCloudLoginInfo("SN-78", "t", "k");
    }
};

}  // namespace

TEST_F(OnvifCloudTest, AccessorsOfTheCloudRoad)
{
    EXPECT_EQ(m_dev->getCloudDevFlag(), 0u) << "a direct login";
    EXPECT_EQ(m_dev->getOnlineFlag(), 0u);
    m_dev->setCloudDevFlag(kCloud);
    m_dev->setOnlineFlag(1);
    EXPECT_EQ(m_dev->getCloudDevFlag(), kCloud);
    EXPECT_EQ(m_dev->getOnlineFlag(), 1u);
    std::string strUrl;
    EXPECT_EQ(m_dev->getCloudDevUrl(strUrl), 203u);
}

TEST_F(OnvifCloudTest, LiveIdThroughTheCloud)
{
    CloudScriptAccount stAccount;
    stAccount.hCloud = kCloud;
    stAccount.strLiveID = "live-9";
    stAccount.udwLiveResultWord = 6;
    installCloud(stAccount);
    uint32_t udwResult = 0;
    EXPECT_EQ(m_dev->requestCloudStream(3, 1, 2, nullptr, &udwResult), 102u);
    EXPECT_TRUE(SKYRELAY_JournalForTesting().vecLiveRequests.empty()) << "nothing asked without a buffer";

    char szLiveID[260] = {};
    ASSERT_EQ(m_dev->requestCloudStream(3, 1, 2, szLiveID, &udwResult), 0u);
    EXPECT_STREQ(szLiveID, "live-9");
    EXPECT_EQ(udwResult, 6u);
    const CloudJournal stJournal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(stJournal.vecLiveRequests.size(), 1u);
    EXPECT_EQ(stJournal.vecLiveRequests[0].hCloud, kCloud);
    EXPECT_EQ(stJournal.vecLiveRequests[0].udwChannel, m_dev->ovraManager().convertChannelID(3));
    EXPECT_EQ(stJournal.vecLiveRequests[0].udwStreamFlag, 1u);
    EXPECT_EQ(stJournal.vecLiveRequests[0].udwStreamMode, 2u);
    EXPECT_EQ(stJournal.vecLiveRequests[0].strDevID, "SN-78");

    stAccount.strLiveID.clear();
    installCloud(stAccount);
    EXPECT_EQ(m_dev->requestCloudStream(3, 1, 2, szLiveID, &udwResult), 2001u);

    m_dev->getCloudMediaInfo("live-9", "pull-3");
    const CloudJournal stAfter = SKYRELAY_JournalForTesting();
    ASSERT_EQ(stAfter.vecLiveKeepAlives.size(), 1u);
    EXPECT_EQ(stAfter.vecLiveKeepAlives[0].first, "pull-3");
    EXPECT_EQ(stAfter.vecLiveKeepAlives[0].second, "live-9");
}

TEST_F(OnvifCloudTest, CloudTimeAndRecordings)
{
    CloudScriptAccount stAccount;
    stAccount.hCloud = kCloud;
    stAccount.udwNotFoundError = 33;
    stAccount.dwRecordingResult = 1;
    CloudScriptDevice stDev;
    stDev.strName = "cloud-name";
    std::strcpy(stDev.stNat.szServerTime, "1700000456");
    stAccount.vecDevices.push_back(stDev);
    installCloud(stAccount);
    ASSERT_EQ(m_dev->updateCloudTime(), 0u);
    EXPECT_EQ(s_pSingleObj->getCloudSrvTime(), "1700000456");
    stAccount.vecDevices[0].stNat.szServerTime[0] = '\0';
    installCloud(stAccount);
    EXPECT_EQ(m_dev->updateCloudTime(), 0xFFFFFFFFu);
    EXPECT_EQ(s_pSingleObj->getCloudSrvTime(), "1700000456") << "an empty time keeps the stored one";
    stAccount.vecDevices[0].strName = "another";
    installCloud(stAccount);
    EXPECT_EQ(m_dev->updateCloudTime(), 33u) << "the cloud's own error";

    // Devices of types 1 to 3 file their cloud recordings under channel 0.
    for (uint32_t udwType : {2u, 101u}) {
        installCloud(stAccount);
        DevLoginInfo stRecord;
        m_dev->getLoginInfo(stRecord);
        stRecord.m_udwDevType = udwType;
        m_dev->setLoginInfo(stRecord);
        FindVideoTimeCond stCond{};
        stCond.udwChannelID = 5;
        VideoInfo stInfo{};
        EXPECT_NE(m_dev->findCloudVideoTimeList(&stCond), 0u) << "the library's list handle";
        EXPECT_EQ(m_dev->getCloudVideoM3u8Info(&stCond, &stInfo), 1u);
        const CloudJournal stJournal = SKYRELAY_JournalForTesting();
        ASSERT_EQ(stJournal.vecRecordingRequests.size(), 2u);
        EXPECT_EQ(stJournal.vecRecordingRequests[0].udwFirstWord, udwType == 2 ? 0u : 5u) << udwType;
        EXPECT_EQ(stJournal.vecRecordingRequests[1].udwFirstWord, udwType == 2 ? 0u : 5u) << udwType;
        EXPECT_EQ(stJournal.vecRecordingRequests[0].strDevID, "SN-78");
    }
}

}  // namespace onvif_test
