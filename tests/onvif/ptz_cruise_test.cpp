// Cruises (preset tours), track cruises and area zoom of an ONVIF channel
// against the simulated camera, through the device class and the exports.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "session_fixture.h"

namespace onvif_test {

namespace {

constexpr uint32_t kFail = 0xFFFFFFFFu;

std::string tourXml(const std::string &strToken, const std::string &strName, const std::string &strSpots)
{
    return "<tptz:PresetTour token=\"" + strToken + "\"><tt:Name>" + strName +
           "</tt:Name><tt:Status><tt:State>Idle</tt:State></tt:Status><tt:AutoStart>false</tt:AutoStart>"
           "<tt:StartingCondition/>" + strSpots + "</tptz:PresetTour>";
}

std::string spotXml(const std::string &strPreset, const char *pszSpeed, const char *pszStay)
{
    return "<tt:TourSpot><tt:PresetDetail><tt:PresetToken>" + strPreset +
           "</tt:PresetToken></tt:PresetDetail><tt:Speed><tt:PanTilt x=\"" + pszSpeed + "\" y=\"" + pszSpeed +
           "\"/></tt:Speed><tt:StayTime>" + pszStay + "</tt:StayTime></tt:TourSpot>";
}

std::string trackOptions(uint32_t udwMax)
{
    return "<tpl:GetTrackOptionsResponse><tpl:Options><tplt:MaximumNumberOfPTZTracks>" + std::to_string(udwMax) +
           "</tplt:MaximumNumberOfPTZTracks><tplt:PTZTrackOperation>Start</tplt:PTZTrackOperation><tplt:AutoStart>"
           "false</tplt:AutoStart></tpl:Options></tpl:GetTrackOptionsResponse>";
}

class PtzCruiseTest : public SettingsSessionTest {
protected:
    void SetUp() override
    {
        SettingsSessionTest::SetUp();
        for (const char *pszOp : {"tptz:ModifyPresetTour", "tptz:OperatePresetTour", "tptz:RemovePresetTour",
                                  "tpl:OperateTrack", "tpl:OperateTrackRecord", "tpl:DeleteTrack",
                                  "tpl:OperatePtzArea"}) {
            const std::string strOp = pszOp;
            m_camera.answer(strOp, "<" + strOp + "Response/>");
        }
        m_camera.answer("tptz:CreatePresetTour", "<tptz:CreatePresetTourResponse><tptz:PresetTourToken>12"
                                                 "</tptz:PresetTourToken></tptz:CreatePresetTourResponse>");
        login();
    }
    std::string sentArea()
    {
        return m_camera.requests("OperatePtzArea").at(0).element("Verctors");
    }
};

}  // namespace

TEST_F(PtzCruiseTest, CruiseListNumbersTheTours)
{
    m_camera.answer("tptz:GetPresetTours",
                    "<tptz:GetPresetToursResponse>" +
                        tourXml("3", std::string(40, 'n'), spotXml("7", "0.5", "PT3S") + spotXml("x9", "1", "PT0.5S")) +
                        tourXml("abc", "second", "") + "</tptz:GetPresetToursResponse>");
    auto pList = std::make_unique<CruiseList>();
    std::memset(pList.get(), 0x5A, sizeof(*pList));
    ASSERT_EQ(m_dev->getPTZCruiseList(1, pList.get()), 0u);
    EXPECT_EQ(m_camera.requests("GetPresetTours").at(0).text("ProfileToken"), "Profile_1");
    ASSERT_EQ(pList->udwNum, 2u);
    const CruiseInfo &stFirst = pList->astCruiseInfo[0];
    EXPECT_EQ(stFirst.udwID, 3u);
    EXPECT_EQ(std::string(stFirst.szName), std::string(31, 'n'));
    ASSERT_EQ(stFirst.udwNum, 2u);
    EXPECT_EQ(stFirst.astActions[0].udwPresetID, 7u);
    EXPECT_EQ(stFirst.astActions[0].udwDuration, 3000u);
    EXPECT_EQ(stFirst.astActions[0].udwPara1, 5u);
    EXPECT_EQ(stFirst.astActions[1].udwPresetID, 0u);
    EXPECT_EQ(stFirst.astActions[1].udwDuration, 500u);
    EXPECT_EQ(stFirst.astActions[1].udwPara1, 10u);
    EXPECT_EQ(stFirst.astActions[0].udwID, 0x5A5A5A5Au);  // the fourth word is not written
    EXPECT_EQ(pList->astCruiseInfo[1].udwID, 1u);  // a token without digits: the lowest free ID
    EXPECT_EQ(pList->astCruiseInfo[1].udwNum, 0u);

    // No tours at all, and a channel the device does not have.
    m_camera.answer("tptz:GetPresetTours", "<tptz:GetPresetToursResponse/>");
    EXPECT_EQ(m_dev->getPTZCruiseList(1, pList.get()), kFail);
    EXPECT_EQ(m_dev->getPTZCruiseList(9, pList.get()), 102u);
}

TEST_F(PtzCruiseTest, CruiseCommandsOnTheWire)
{
    CruiseInfo stCruise = {};
    stCruise.udwID = 7;
    std::snprintf(stCruise.szName, sizeof(stCruise.szName), "gate");
    stCruise.udwNum = 40;  // more than a tour holds
    for (uint32_t i = 0; i < KORVAL_MAX_CRUISE_POINT_NUM; ++i) {
        stCruise.astActions[i] = {i + 1, 3000, 5, 0};
    }
    // The channel's tours are read once per channel table for their IDs.
    auto pList = std::make_unique<CruiseList>();
    m_camera.answer("tptz:GetPresetTours", "<tptz:GetPresetToursResponse>" + tourXml("7", "gate", "") +
                                               "</tptz:GetPresetToursResponse>");
    ASSERT_EQ(m_dev->getPTZCruiseList(1, pList.get()), 0u);
    // Add: the device's new token names the tour; 7 is not sent.
    ASSERT_EQ(m_dev->ctrlPTZCruise(1, 0, &stCruise), 0u);
    ASSERT_EQ(m_camera.requests("CreatePresetTour").size(), 1u);
    const devsim::SoapRequest modify = m_camera.requests("ModifyPresetTour").at(0);
    EXPECT_NE(modify.element("PresetTour").find("token=\"12\""), std::string::npos);
    EXPECT_EQ(modify.text("Name"), "gate");
    EXPECT_EQ(modify.texts("PresetToken").size(), 32u);
    EXPECT_EQ(modify.texts("PresetToken").at(31), "32");
    EXPECT_FLOAT_EQ(attribute(modify, "PanTilt", "x"), 0.5f);
    EXPECT_FLOAT_EQ(attribute(modify, "PanTilt", "y"), 0.5f);
    EXPECT_EQ(modify.text("StayTime"), "PT00H00M03S");  // 3 s

    // Until the tours are read again the new one is kept under the caller's
    // ID; the tour the device listed as 7 is named by its own token.
    const struct {
        uint32_t udwCmd;
        uint32_t udwID;
        const char *pszOperation;
        const char *pszWord;  // the operation's word, or null
        const char *pszToken;
    } cases[] = {
        {1, 7, "ModifyPresetTour", nullptr, "12"},  {3, 7, "OperatePresetTour", "Start", "12"},
        {4, 7, "OperatePresetTour", "Stop", "12"},  {2, 7, "RemovePresetTour", nullptr, "12"},
        {3, 7, "OperatePresetTour", "Start", "7"},  {3, 30, "OperatePresetTour", "Start", "30"},
    };
    for (const auto &c : cases) {
        m_camera.clearRequests();
        stCruise.udwID = c.udwID;
        ASSERT_EQ(m_dev->ctrlPTZCruise(1, c.udwCmd, &stCruise), 0u) << c.udwCmd;
        ASSERT_EQ(m_camera.requests().size(), 1u) << c.udwCmd;
        const devsim::SoapRequest req = m_camera.requests(c.pszOperation).at(0);
        if (c.udwCmd == 1) {
            EXPECT_NE(req.element("PresetTour").find(std::string("token=\"") + c.pszToken + "\""), std::string::npos);
        } else {
            EXPECT_EQ(req.text("PresetTourToken"), c.pszToken) << c.udwCmd;
        }
        if (c.pszWord != nullptr) {
            EXPECT_EQ(req.text("Operation"), c.pszWord);
        }
    }
    // A command past reading sends nothing; a refused request gives its code.
    m_camera.clearRequests();
    EXPECT_EQ(m_dev->ctrlPTZCruise(1, 6, &stCruise), 102u);
    EXPECT_TRUE(m_camera.requests().empty());
    m_camera.fault("ModifyPresetTour", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_NE(m_dev->ctrlPTZCruise(1, 0, &stCruise), 0u);
    EXPECT_NE(logLine("PTZ preset tour fail"), "");
    EXPECT_EQ(m_dev->ctrlPTZCruise(9, 3, &stCruise), 102u);
}

// A camera that names its tours (and its presets) itself: each tour is
// listed under an ID, and reading, starting, stopping, adding and deleting
// by that ID reach the camera's own token.
TEST_F(SettingsSessionTest, NamedToursAreReachedByTheirIds)
{
    m_settings.setPresets({{"P001", "Gate"}, {"P002", "Door"}});
    m_settings.setOwnPresetTokens("P%03d");
    m_settings.setTours({{"Tour_1", "day", {"P001", "P002"}}, {"Night", "night", {"P002"}}});
    m_settings.setOwnTourTokens("Tour_%d");
    login();
    auto pList = std::make_unique<CruiseList>();
    ASSERT_EQ(m_dev->getPTZCruiseList(1, pList.get()), 0u);
    ASSERT_EQ(pList->udwNum, 2u);
    EXPECT_EQ(pList->astCruiseInfo[0].udwID, 1u);
    EXPECT_EQ(pList->astCruiseInfo[1].udwID, 2u);
    EXPECT_EQ(pList->astCruiseInfo[1].astActions[0].udwPresetID, 2u);
    auto stateOf = [this](const std::string &strToken) {
        for (const devsim::OnvifTour &t : m_settings.tours()) {
            if (t.token == strToken) {
                return t.state;
            }
        }
        return std::string("(none)");
    };
    CruiseInfo stCruise = {};
    stCruise.udwID = 2;
    ASSERT_EQ(m_dev->ctrlPTZCruise(1, 3, &stCruise), 0u);
    EXPECT_EQ(stateOf("Night"), "Touring");
    ASSERT_EQ(m_dev->ctrlPTZCruise(1, 4, &stCruise), 0u);
    EXPECT_EQ(stateOf("Night"), "Idle");

    // Command 5 reads the cruise of the entry's ID.
    CruiseInfo stRead = {};
    stRead.udwID = 1;
    ASSERT_EQ(m_dev->ctrlPTZCruise(1, 5, &stRead), 0u);
    EXPECT_EQ(std::string(stRead.szName), "day");
    ASSERT_EQ(stRead.udwNum, 2u);
    EXPECT_EQ(stRead.astActions[0].udwPresetID, 1u);
    EXPECT_EQ(stRead.astActions[1].udwPresetID, 2u);
    EXPECT_EQ(stRead.astActions[1].udwDuration, 5000u);
    stRead.udwID = 9;
    EXPECT_EQ(m_dev->ctrlPTZCruise(1, 5, &stRead), 102u);

    // A tour added under 5 is reached by 5, its spots by the presets' tokens.
    CruiseInfo stNew = {};
    stNew.udwID = 5;
    std::snprintf(stNew.szName, sizeof(stNew.szName), "yard");
    stNew.udwNum = 1;
    stNew.astActions[0] = {2, 3000, 5, 0};
    ASSERT_EQ(m_dev->ctrlPTZCruise(1, 0, &stNew), 0u);
    ASSERT_EQ(m_settings.tours().size(), 3u);
    EXPECT_EQ(m_settings.tours()[2].token, "Tour_2");
    EXPECT_EQ(m_settings.tours()[2].name, "yard");
    EXPECT_EQ(m_settings.tours()[2].spots, std::vector<std::string>{"P002"});
    ASSERT_EQ(m_dev->ctrlPTZCruise(1, 3, &stNew), 0u);
    EXPECT_EQ(stateOf("Tour_2"), "Touring");
    ASSERT_EQ(m_dev->ctrlPTZCruise(1, 2, &stNew), 0u);
    EXPECT_EQ(stateOf("Tour_2"), "(none)");
    // A tour the camera does not have: its refusal (behind an addressing
    // header) is its code.
    EXPECT_EQ(m_dev->ctrlPTZCruise(1, 2, &stNew), 102u);
    EXPECT_EQ(m_settings.tours().size(), 2u);
}

TEST_F(PtzCruiseTest, TrackCommandsFollowTheCapacity)
{
    // A device without tracks: 203 for every track operation, the options
    // read once by the commands and again by the list.
    m_camera.answer("tpl:GetTrackOptions", trackOptions(0));
    char szTrack[64] = "T1";
    TrackCruiseInfo stTracks = {};
    EXPECT_EQ(m_dev->ptzTrackCruise(1, 0x1001, szTrack), 203u);
    EXPECT_EQ(m_dev->ptzTrackCruise(1, 0x1002, szTrack), 203u);
    EXPECT_EQ(m_camera.requests("GetTrackOptions").size(), 1u);
    EXPECT_EQ(m_dev->getPTZTrackCruiseList(1, &stTracks), 203u);
    EXPECT_EQ(m_camera.requests("GetTrackOptions").size(), 2u);

    // Now the device offers tracks: the list reads the options again and
    // the commands go out with the caller's token.
    m_camera.answer("tpl:GetTrackOptions", trackOptions(4));
    m_camera.answer("tpl:GetTracks", "<tpl:GetTracksResponse><tpl:Track token=\"T7\"/></tpl:GetTracksResponse>");
    ASSERT_EQ(m_dev->getPTZTrackCruiseList(1, &stTracks), 0u);
    EXPECT_EQ(std::string(stTracks.aszName[0]), "T7");
    const struct {
        uint32_t udwCmd;
        const char *pszOperation;
        const char *pszWord;
    } cases[] = {
        {0x1001, "OperateTrack", "Start"},       {0x1002, "OperateTrack", "Stop"},
        {0x1003, "OperateTrackRecord", "Start"}, {0x1004, "OperateTrackRecord", "Stop"},
        {0x1006, "DeleteTrack", nullptr},
    };
    for (const auto &c : cases) {
        m_camera.clearRequests();
        ASSERT_EQ(m_dev->ptzTrackCruise(1, c.udwCmd, szTrack), 0u) << std::hex << c.udwCmd;
        const devsim::SoapRequest req = m_camera.requests(c.pszOperation).at(0);
        EXPECT_EQ(req.text("ProfileToken"), "Profile_1");
        EXPECT_EQ(req.text("TrackToken"), "T1");
        if (c.pszWord != nullptr) {
            EXPECT_EQ(req.text("Operation"), c.pszWord);
        }
    }
    m_camera.clearRequests();
    EXPECT_EQ(m_dev->ptzTrackCruise(1, 0x1007, szTrack), 102u);
    EXPECT_TRUE(m_camera.requests().empty());
    EXPECT_EQ(m_dev->ptzTrackCruise(9, 0x1001, szTrack), 102u);
}

TEST_F(PtzCruiseTest, NewTrackTokenIsTerminatedInTheCallersName)
{
    m_camera.answer("tpl:GetTrackOptions", trackOptions(2));
    const struct {
        std::string strToken;
        std::string strBack;
    } cases[] = {{"12", "12"}, {"abcdef", "abcdef"}, {std::string(90, 'k'), std::string(63, 'k')}};
    for (const auto &c : cases) {
        m_camera.answer("tpl:CreateTrack", "<tpl:CreateTrackResponse><tpl:TrackToken>" + c.strToken +
                                               "</tpl:TrackToken></tpl:CreateTrackResponse>");
        char szName[80];
        std::memset(szName, 'Z', sizeof(szName));
        szName[0] = '\0';
        ASSERT_EQ(m_dev->ptzTrackCruise(1, 0x1005, szName), 0u);
        EXPECT_EQ(std::string(szName), c.strBack);
        EXPECT_EQ(szName[64], 'Z');  // nothing past a track name's 64 bytes
    }
}

TEST_F(PtzCruiseTest, AreaZoomRecentresThePicture)
{
    // The caller's record holds the recentred values afterwards.
    PTZOperateArea stArea = {2000, 3000, 8000, 7000};
    ASSERT_EQ(m_dev->operatePTZArea(1, &stArea), 0u);
    EXPECT_EQ(stArea.dwBeginPointX, -3000);
    EXPECT_EQ(stArea.dwBeginPointY, 2000);
    EXPECT_EQ(stArea.dwEndPointX, 3000);
    EXPECT_EQ(stArea.dwEndPointY, -2000);
    const devsim::SoapRequest req = m_camera.requests("OperatePtzArea").at(0);
    EXPECT_EQ(req.text("Operation"), "PtzAreaIn");
    EXPECT_EQ(req.text("ProfileToken"), "Profile_1");
    EXPECT_FLOAT_EQ(attribute(req, "LeftupPoint", "x"), -0.6f);
    EXPECT_FLOAT_EQ(attribute(req, "LeftupPoint", "y"), 0.4f);
    EXPECT_FLOAT_EQ(attribute(req, "RightDownPoint", "x"), 0.6f);
    EXPECT_FLOAT_EQ(attribute(req, "RightDownPoint", "y"), -0.4f);

    // Centre and extent: zoom out exchanges the corners; a length of 1
    // halves to 0, so both x are equal and the operation is out.
    const struct {
        const char *pszName;
        uint32_t (CNetOnvif::*pfn)(uint32_t, const ZoomAreaInfo *);
        ZoomAreaInfo stInfo;
        const char *pszOperation;
    } cases[] = {
        {"zoom out", &CNetOnvif::ptzAreaZoomOut, {5000, 5000, 2000, 1000, 0, 0}, "PtzAreaOut"},
        {"zoom in", &CNetOnvif::ptzAreaZoomIn, {5000, 5000, 2000, 1000, 0, 0}, "PtzAreaIn"},
        {"3D, length 1", &CNetOnvif::ptz3DPosition, {5000, 5000, 1, 1000, 0, 0}, "PtzAreaOut"},
    };
    for (const auto &c : cases) {
        m_camera.clearRequests();
        ASSERT_EQ(((*m_dev).*c.pfn)(1, &c.stInfo), 0u) << c.pszName;
        const devsim::SoapRequest zoom = m_camera.requests("OperatePtzArea").at(0);
        EXPECT_EQ(zoom.text("Operation"), c.pszOperation) << c.pszName;
    }
    // Zoom out: area (6000, 5500, 4000, 4500) recentred to (1000, -500,
    // -1000, 500); the plus service puts the second point first.
    m_camera.clearRequests();
    ZoomAreaInfo stOut = {5000, 5000, 2000, 1000, 0, 0};
    ASSERT_EQ(m_dev->ptzAreaZoomOut(1, &stOut), 0u);
    const devsim::SoapRequest out = m_camera.requests("OperatePtzArea").at(0);
    EXPECT_FLOAT_EQ(attribute(out, "LeftupPoint", "x"), -0.2f);
    EXPECT_FLOAT_EQ(attribute(out, "LeftupPoint", "y"), 0.1f);
    EXPECT_FLOAT_EQ(attribute(out, "RightDownPoint", "x"), 0.2f);
    EXPECT_FLOAT_EQ(attribute(out, "RightDownPoint", "y"), -0.1f);

    PTZOperateArea stNoChannel = {0, 0, 10, 10};
    EXPECT_EQ(m_dev->operatePTZArea(9, &stNoChannel), 102u);
    EXPECT_EQ(stNoChannel.dwBeginPointX, -5000);  // recentred whatever the outcome
}

}  // namespace onvif_test
