// Pane audio outputs of a decoder reached over ONVIF: callers name outputs
// by the local numbers of the audio channel list, the Ovra requests carry
// the device's IDs. A translation that cannot be made sends nothing (writes)
// or leaves the record as the device answered (reads); the caller's own
// record is never rewritten by a write.
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "request/ovra_device.h"
#include "session_fixture.h"

namespace onvif_test {

namespace {

constexpr uint32_t kFail = 0xFFFFFFFFu;
constexpr const char kPane[] = "/OVRA/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/3/AudioOutput";
constexpr const char kList[] = "/OVRA/V1.0/System/Displayer/TVWalls/1/Scenes/AudioOutputs";

class DecoderAudioTest : public SettingsSessionTest {
protected:
    void SetUp() override
    {
        SettingsSessionTest::SetUp();
        login();
        devsim::OnvifMedia media = devsim::OnvifMedia::camera(1, 1);
        media.audioOutputs = {"100", "101", "102"};
        m_camera.setMedia(media);
        m_ovra.setCredentials("admin", "pw");
        for (const char *pszMethod : {"GET", "PUT", "DELETE"}) {
            for (const char *pszPath : {kPane, kList}) {
                m_server.route(pszMethod, pszPath, [this](const devsim::Request &req) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_vecSent.push_back(req.method + " " + req.target + " " + req.body);
                    return devsim::Reply::envelope(0, req.method == "GET" ? m_strRead : R"({"LastChange":9})");
                });
            }
        }
    }
    void TearDown() override
    {
        // The handlers outlive the fixture's members on the server.
        for (const char *pszMethod : {"GET", "PUT", "DELETE"}) {
            for (const char *pszPath : {kPane, kList}) {
                m_server.route(pszMethod, pszPath, devsim::Reply::envelope(0, "{}"));
            }
        }
        SettingsSessionTest::TearDown();
    }
    void numberOutputs()
    {
        ZRAudioChannelList stChannels = {};
        ASSERT_EQ(m_dev->getZRAudioChlInfoList(&stChannels), 0u);
        ASSERT_EQ(stChannels.udwNum, 3u);
    }
    std::vector<std::string> sent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        out.swap(m_vecSent);
        return out;
    }
    void setRead(const std::string &strData)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strRead = strData;
    }
    std::unique_ptr<ZRWinAudioOutputList> wallList(std::vector<uint32_t> vecIDs)
    {
        std::unique_ptr<ZRWinAudioOutputList> p(new ZRWinAudioOutputList{});
        p->udwNum = static_cast<uint32_t>(vecIDs.size());
        for (size_t i = 0; i < vecIDs.size(); ++i) {
            p->astWinAudioOutput[i] = {1, static_cast<uint32_t>(i + 1), {vecIDs[i], 40, 0}, {}};
        }
        return p;
    }

    devsim::OvraDevice m_ovra{m_server};
    std::mutex m_mutex;
    std::vector<std::string> m_vecSent;
    std::string m_strRead = "{}";
    ZRDisplayerID m_stPane = {1, 2, 3, {}};
};

bool mentions(const std::string &strLine, const std::string &strText)
{
    return strLine.find(strText) != std::string::npos;
}

}  // namespace

TEST_F(DecoderAudioTest, NothingTranslatesBeforeTheChannelList)
{
    ZRAudioOutputInfo stInfo = {1, 40, 0};
    uint32_t udwLastChange = 0;
    EXPECT_EQ(m_dev->setAudioOutputInfo(&m_stPane, &stInfo, &udwLastChange), kFail);
    EXPECT_EQ(m_dev->deleteAudioOutputInfo(&m_stPane, &stInfo, &udwLastChange), kFail);
    EXPECT_TRUE(sent().empty());
    // The _V30 twin sends the caller's value unchanged.
    EXPECT_EQ(m_dev->zRSetAudioOutputInfoV30(&m_stPane, &stInfo, &udwLastChange), 0u);
    EXPECT_EQ(udwLastChange, 9u);
    const std::vector<std::string> lines = sent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(mentions(lines[0], "\"ID\":\t1,")) << lines[0];
    // A read fills the record, then finds no numbering.
    setRead(R"({"ID":101,"Volum":3})");
    EXPECT_EQ(m_dev->getAudioOutputInfo(&m_stPane, &stInfo), kFail);
    EXPECT_EQ(stInfo.udwID, 101u);
}

TEST_F(DecoderAudioTest, PaneOutputTranslatedBothWays)
{
    numberOutputs();
    ZRAudioOutputInfo stInfo = {1, 40, 0};
    uint32_t udwLastChange = 0;
    ASSERT_EQ(m_dev->setAudioOutputInfo(&m_stPane, &stInfo, &udwLastChange), 0u);
    EXPECT_EQ(stInfo.udwID, 1u) << "the caller's record keeps its number";
    ASSERT_EQ(m_dev->deleteAudioOutputInfo(&m_stPane, &stInfo, &udwLastChange), 0u);
    std::vector<std::string> lines = sent();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(mentions(lines[0], std::string("PUT ") + kPane + " ")) << lines[0];
    EXPECT_TRUE(mentions(lines[0], "\"ID\":\t101,")) << lines[0];
    EXPECT_TRUE(mentions(lines[1], std::string("DELETE ") + kPane + " ")) << lines[1];
    EXPECT_TRUE(mentions(lines[1], "\"ID\":\t101,")) << lines[1];

    stInfo.udwID = 3;
    EXPECT_EQ(m_dev->setAudioOutputInfo(&m_stPane, &stInfo, &udwLastChange), kFail) << "no output numbered 3";
    EXPECT_TRUE(sent().empty());

    const struct {
        const char *pszData;
        uint32_t udwResult;
        uint32_t udwID;
    } reads[] = {{R"({"ID":102,"Volum":7})", 0, 2}, {R"({"ID":999})", kFail, 999}};
    for (const auto &r : reads) {
        setRead(r.pszData);
        ZRAudioOutputInfo stRead = {};
        EXPECT_EQ(m_dev->getAudioOutputInfo(&m_stPane, &stRead), r.udwResult) << r.pszData;
        EXPECT_EQ(stRead.udwID, r.udwID) << r.pszData;
    }
}

TEST_F(DecoderAudioTest, WallListTranslatedWhole)
{
    numberOutputs();
    uint32_t udwLastChange = 0;
    // Refused before any request: no entries, more than the numbering, an unknown number.
    for (const std::vector<uint32_t> &ids :
         {std::vector<uint32_t>{}, std::vector<uint32_t>{0, 1, 2, 0}, std::vector<uint32_t>{0, 7}}) {
        std::unique_ptr<ZRWinAudioOutputList> pList = wallList(ids);
        EXPECT_EQ(m_dev->setAudioOutputList(1, pList.get(), &udwLastChange), kFail);
        EXPECT_EQ(m_dev->deleteAudioOutputList(1, pList.get(), &udwLastChange), kFail);
    }
    EXPECT_TRUE(sent().empty());

    std::unique_ptr<ZRWinAudioOutputList> pList = wallList({2, 0});
    ASSERT_EQ(m_dev->setAudioOutputList(1, pList.get(), &udwLastChange), 0u);
    ASSERT_EQ(m_dev->deleteAudioOutputList(1, pList.get(), &udwLastChange), 0u);
    EXPECT_EQ(pList->astWinAudioOutput[0].stAudioOutputInfo.udwID, 2u);
    std::vector<std::string> lines = sent();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(mentions(lines[0], std::string("PUT ") + kList + " ")) << lines[0];
    EXPECT_TRUE(mentions(lines[1], std::string("DELETE ") + kList + " ")) << lines[1];
    for (const std::string &l : lines) {
        const size_t first = l.find("\"ID\":\t102");
        EXPECT_NE(first, std::string::npos) << l;
        EXPECT_NE(l.find("\"ID\":\t100", first), std::string::npos) << l;
    }

    // Reads translate every entry or none; _V30 translates nothing.
    const std::string strItems = R"({"WindowID":1,"PaneID":1,"AudioOutputInfo":{"ID":101}},)"
                                 R"({"WindowID":1,"PaneID":2,"AudioOutputInfo":{"ID":)";
    const struct {
        std::string strData;
        uint32_t udwResult;
        uint32_t udwFirst;
        uint32_t udwSecond;
    } reads[] = {
        {"{\"Num\":2,\"WindowAudioOutputList\":[" + strItems + "100}}]}", 0, 1, 0},
        {"{\"Num\":2,\"WindowAudioOutputList\":[" + strItems + "555}}]}", kFail, 101, 555},
    };
    for (const auto &r : reads) {
        setRead(r.strData);
        std::unique_ptr<ZRWinAudioOutputList> pRead(new ZRWinAudioOutputList{});
        EXPECT_EQ(m_dev->getAudioOutputList(1, pRead.get()), r.udwResult) << r.strData;
        EXPECT_EQ(pRead->astWinAudioOutput[0].stAudioOutputInfo.udwID, r.udwFirst);
        EXPECT_EQ(pRead->astWinAudioOutput[1].stAudioOutputInfo.udwID, r.udwSecond);
        ASSERT_EQ(m_dev->getAudioOutputList_V30(1, pRead.get()), 0u);
        EXPECT_EQ(pRead->astWinAudioOutput[0].stAudioOutputInfo.udwID, 101u);
    }
    // More entries than the numbering.
    setRead(R"({"Num":4,"WindowAudioOutputList":[{},{},{},{}]})");
    std::unique_ptr<ZRWinAudioOutputList> pRead(new ZRWinAudioOutputList{});
    EXPECT_EQ(m_dev->getAudioOutputList(1, pRead.get()), kFail);
}

}  // namespace onvif_test
