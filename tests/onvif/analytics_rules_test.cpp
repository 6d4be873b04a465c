// The analytics service's modules and rules, and what the session builds on
// them: the analysis lookup, the tamper, motion, cross-line and intrusion
// alarms, and the privacy masks of the plus service, against the simulated
// camera.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "onvif_fixture.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/onvif/analysis_Onvif.h"

namespace onvif_test {

namespace {

// The result for a call that could not be carried out, such as getRules without a service address
// or a lookup whose rule the device lacks.
constexpr uint32_t kFail = 0xFFFFFFFFu;

// Lets unique_ptr hold a reference-counted device: the end of the pointer gives the reference back
// through ReleaseRef() instead of deleting the object.
struct DeviceRef {
    void operator()(CNetOnvif *p) const { p->ReleaseRef(); }
};

std::string simple(const std::string &strName, const std::string &strValue)
{
    return "<tt:SimpleItem Name=\"" + strName + "\" Value=\"" + strValue + "\"/>";
}

// pszElement names both the opening and the closing tag. strItems goes in unescaped, so it can mix
// SimpleItem and ElementItem text, and an empty string gives an entry with no items.
std::string config(const char *pszElement, const std::string &strName, const std::string &strType,
                   const std::string &strItems)
{
    return std::string("<tan:") + pszElement + " Name=\"" + strName + "\" Type=\"" + strType + "\"><tt:Parameters>" +
           strItems + "</tt:Parameters></tan:" + pszElement + ">";
}

// Tests compare this text byte for byte and search for it in sent envelopes, so its exact spelling
// matters. Its points are the start (100, 200) and end (300, 400) that the cross-line test reads
// back.
const std::string kSegments = "<tt:Polyline><tt:Point x=\"100\" y=\"200\"/><tt:Point x=\"300\" y=\"400\"/></tt:Polyline>";

// Prepares a simulated camera with one analytics configuration, reached in two ways: m_analysis
// talks to the service directly, while m_dev is the whole session and is null until a test calls
// login().
class AnalyticsTest : public CameraTest {
protected:
    // The order of the entries is part of the tests. Modules are motion, tamper, field, line at 0
    // to 3; rules are motion, tamper, field at 0 to 2 and the two lines at 3 and 4. Inserting an
    // entry shifts the indexes expected by the round-trip and lookup tests.
    void SetUp() override
    {
        CameraTest::SetUp();
        devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 1);
        // Each profile points at the same configuration, so a channel's lookup leads to the token
        // VAC_1.
        for (auto &profile : media.profiles) {
            profile.analyticsConfig = "VAC_1";
        }
        m_camera.setMedia(media);
        state().setAnalytics(
            config("AnalyticsModule", "MyCellMotionModule", "tt:CellMotionEngine", simple("Sensitivity", "60")) +
                config("AnalyticsModule", "MyTamperDetecModule", "tt:TamperEngine", simple("Sensitivity", "50")) +
                config("AnalyticsModule", "MyFieldDetectorModule", "tt:FieldDetectorEngine", simple("Enable", "false")) +
                config("AnalyticsModule", "MyLineDetectorModule", "tt:LineDetectorEngine", simple("Enable", "true")),
            config("Rule", "MyMotionDetectorRule", "tt:CellMotionDetector",
                   simple("MinCount", "198") + simple("AlarmOnDelay", "2500") + simple("ActiveCells", "AIDQAA==")) +
                config("Rule", "MyTamperDetectorRule", "tt:TamperDetector", "") +
                config("Rule", "MyFieldDetector1", "tt:FieldDetector",
                       simple("FieldEnable", "true") + simple("Sensitivity", "40") + simple("Threshold", "PT10S") +
                           simple("Percent", "20") +
                           "<tt:ElementItem Name=\"Field\"><tt:PolygonConfiguration><tt:Polygon><tt:Point x=\"1\" "
                           "y=\"2\"/><tt:Point x=\"3\" y=\"4\"/><tt:Point x=\"5\" y=\"6\"/><tt:Point x=\"7\" y=\"8\"/>"
                           "</tt:Polygon></tt:PolygonConfiguration></tt:ElementItem>") +
                config("Rule", "MyLineDetector1", "tt:LineDetector",
                       simple("LineEnable", "true") + simple("Sensitivity", "70") + simple("TriggerDirec", "1") +
                           "<tt:ElementItem Name=\"Segments\">" + kSegments + "</tt:ElementItem>") +
                config("Rule", "MyLineDetector2", "tt:LineDetector",
                       simple("LineEnable", "false") + simple("Sensitivity", "10") + simple("TriggerDirec", "2") +
                           "<tt:ElementItem Name=\"Segments\">" + kSegments + "</tt:ElementItem>"));
        attach(m_analysis, "/onvif/analytics_service");
    }
    devsim::OnvifDeviceState &state() { return m_camera.deviceState(); }
    // Ends by clearing the recorded requests, so later counts hold only what the test itself
    // causes. Changes to the media that the session should see at login have to be made before
    // this call.
    void login()
    {
        m_dev.reset(KV_NEW(CNetOnvif));
        // Login gets a copy, so the fixture's m_login stays as it was whatever the call does with
        // its argument.
        DevLoginInfo stRecord = m_login;
        ASSERT_EQ(m_dev->login(stRecord, 0, nullptr), 0u);
        m_camera.clearRequests();
    }
    CAnalysisOnvif m_analysis;
    std::unique_ptr<CNetOnvif, DeviceRef> m_dev;
};

}  // namespace

// Reads the lists, writes them under a second token and reads them again, to show that nothing is
// lost on the way. Names, types, simple items and raw element content all have to survive.
TEST_F(AnalyticsTest, ModulesAndRulesComeBackAsTheyWereWritten)
{
    std::vector<OnvifAnalyticsConfig> vecRules;
    ASSERT_EQ(m_analysis.getRules("VAC_1", vecRules), 0u);
    ASSERT_EQ(vecRules.size(), 5u);
    EXPECT_EQ(m_camera.requests("GetRules").at(0).text("ConfigurationToken"), "VAC_1");
    EXPECT_EQ(vecRules[3].strName, "MyLineDetector1");
    EXPECT_EQ(vecRules[3].strType, "tt:LineDetector");
    ASSERT_EQ(vecRules[3].vecSimpleItems.size(), 3u);
    EXPECT_EQ(vecRules[3].vecSimpleItems[2].strName, "TriggerDirec");
    EXPECT_EQ(vecRules[3].vecSimpleItems[2].strValue, "1");
    ASSERT_EQ(vecRules[3].vecElementItems.size(), 1u);
    EXPECT_EQ(vecRules[3].vecElementItems[0].strValue, kSegments);  // byte for byte
    // The tamper rule has no parameters. It must come back as an entry with an empty list and not
    // be left out.
    EXPECT_TRUE(vecRules[1].vecSimpleItems.empty());

    // Written back whole and read again: the same lists; a get appends.
    ASSERT_EQ(m_analysis.modifyRules("VAC_2", vecRules), 0u);
    std::vector<OnvifAnalyticsConfig> vecBack;
    ASSERT_EQ(m_analysis.getRules("VAC_2", vecBack), 0u);
    ASSERT_EQ(m_analysis.getRules("VAC_2", vecBack), 0u);
    // Two reads of five rules into one vector give ten. Index 8 is therefore the first line rule
    // of the second read (5 + 3), and index 6 its tamper rule (5 + 1).
    ASSERT_EQ(vecBack.size(), 10u);
    EXPECT_EQ(vecBack[8].vecElementItems.at(0).strValue, kSegments);
    EXPECT_EQ(vecBack[6].vecSimpleItems.size(), 0u);
    const std::string strSent = m_camera.requests("ModifyRules").at(0).element("ModifyRules");
    EXPECT_NE(strSent.find("Name=\"MyTamperDetectorRule\""), std::string::npos);

    std::vector<OnvifAnalyticsConfig> vecModules;
    ASSERT_EQ(m_analysis.getAnalyticsModules("VAC_1", vecModules), 0u);
    ASSERT_EQ(vecModules.size(), 4u);
    vecModules[0].vecSimpleItems[0].strValue = "99";
    ASSERT_EQ(m_analysis.modifyAnalyticsModules("VAC_1", vecModules), 0u);
    // Reads append, so without this the entry at index 0 would still be the local one already
    // holding 99, not the one from the camera.
    vecModules.clear();
    ASSERT_EQ(m_analysis.getAnalyticsModules("VAC_1", vecModules), 0u);
    EXPECT_EQ(vecModules[0].vecSimpleItems[0].strValue, "99");

    // A SOAP fault must give a nonzero result and a log line. Once the client has no address, the
    // result is exactly kFail.
    m_camera.fault("GetRules", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_NE(m_analysis.getRules("VAC_1", vecRules), 0u);
    EXPECT_NE(logLine("Get rules fail"), "");
    attach(m_analysis, nullptr);
    EXPECT_EQ(m_analysis.getRules("VAC_1", vecRules), kFail);
}

// Each code must lead to the index of its rule and of its module in the lists the camera returned,
// along with the channel's configuration token.
TEST_F(AnalyticsTest, LookupFindsTheKindsRuleAndModule)
{
    login();
    const struct {
        // Code 202 finds rule 3, the first of the two line rules. Code 195 succeeds without
        // touching either index, so both keep the 77 they started with.
        uint32_t udwCode;
        uint32_t udwResult;
        uint32_t udwRule, udwModule;
    } cases[] = {
        {200, 0, 0, 0}, {191, 0, 1, 1}, {202, 0, 3, 3}, {205, 0, 2, 2}, {195, 0, 77, 77},
    };
    for (const auto &c : cases) {
        // 77 lies outside both lists, so an index the lookup leaves alone can be told from one it
        // sets.
        uint32_t udwRule = 77;
        uint32_t udwModule = 77;
        std::string strToken;
        std::vector<OnvifAnalyticsConfig> vecRules, vecModules;
        EXPECT_EQ(m_dev->getAnalysisBasicInfo(1, c.udwCode, udwRule, udwModule, strToken, vecRules, vecModules),
                  c.udwResult)
            << c.udwCode;
        EXPECT_EQ(strToken, "VAC_1");
        EXPECT_EQ(udwRule, c.udwRule) << c.udwCode;
        EXPECT_EQ(udwModule, c.udwModule) << c.udwCode;
    }
    // Replacing the analytics after login works because the lookup asks the device again. With
    // only the motion entries left, the tamper lookup fails but still hands back the one rule it
    // read.
    state().setAnalytics(config("AnalyticsModule", "MyCellMotionModule", "tt:CellMotionEngine", ""),
                         config("Rule", "MyMotionDetectorRule", "tt:CellMotionDetector", ""));
    uint32_t udwRule = 0, udwModule = 0;
    std::string strToken;
    std::vector<OnvifAnalyticsConfig> vecRules, vecModules;
    EXPECT_EQ(m_dev->getAnalysisBasicInfo(1, 204, udwRule, udwModule, strToken, vecRules, vecModules), kFail);
    EXPECT_EQ(vecRules.size(), 1u);
    EXPECT_NE(logLine("No support Tamper Alarm rules or module, sign rule : 1, sign module : 1"), "");
    // Channel 9 does not exist on this camera, which gives 102 and not the kFail of a missing
    // rule.
    EXPECT_EQ(m_dev->getAnalysisBasicInfo(9, 200, udwRule, udwModule, strToken, vecRules, vecModules), 102u);
}

// Covers both directions of the conversion between the device's rule values and the session's
// fields, for two device types, then a full grid and an invalid cell.
TEST_F(AnalyticsTest, MotionAlarmRoundTripAndItsGrid)
{
    login();
    // For type 1 the object size is a percentage: 198 of 22 x 18 = 396 cells reads as 50, and 50
    // is written back as 198. Type 101 passes the 198 through in both directions, so the sent
    // MinCount is the same.
    for (uint32_t udwType : {1u, 101u}) {
        m_dev->setDeviceType(udwType);
        MotionAlarmCfg stCfg;
        std::memset(&stCfg, 0, sizeof(stCfg));
        ASSERT_EQ(m_dev->getMotionAlarmCfg(1, &stCfg), 0u);
        // A camera counts the object size as a share of the 396 cells.
        EXPECT_EQ(stCfg.udwObjectSize, udwType == 1 ? 50u : 198u);
        // The rule holds 2500 milliseconds and the field whole seconds, so it reads as 2 and goes
        // back as 2000. The half second is lost on the first write.
        EXPECT_EQ(stCfg.udwAlarmDelay, 2u);
        EXPECT_EQ(stCfg.udwSensitivity, 60u);
        EXPECT_EQ(stCfg.auwGrid[0][0], 1u);
        EXPECT_EQ(stCfg.auwGrid[0][1], 0u);
        // The last cell: the grid has 18 rows of 22 columns.
        EXPECT_EQ(stCfg.auwGrid[17][21], 0u);

        m_camera.clearRequests();
        ASSERT_EQ(m_dev->setMotionAlarmCfg(1, &stCfg), 0u);
        auto rules = m_camera.requests("ModifyRules");
        // One set sends one ModifyRules and one ModifyAnalyticsModules, because the sensitivity
        // lives in the module and the other values in the rule.
        ASSERT_EQ(rules.size(), 1u);
        const std::string strRules = rules[0].envelope;
        EXPECT_NE(strRules.find("Name=\"MinCount\" Value=\"198\""), std::string::npos) << udwType;
        EXPECT_NE(strRules.find("Name=\"AlarmOnDelay\" Value=\"2000\""), std::string::npos);
        EXPECT_NE(strRules.find("Name=\"ActiveCells\" Value=\"AIDQAA==\""), std::string::npos);
        EXPECT_EQ(count("ModifyAnalyticsModules"), 1u);
    }
    // Every cell, then a cell that is neither 0 nor 1.
    MotionAlarmCfg stAll;
    std::memset(&stAll, 0, sizeof(stAll));
    for (auto &row : stAll.auwGrid) {
        for (auto &cell : row) {
            cell = 1;
        }
    }
    ASSERT_EQ(m_dev->setMotionAlarmCfg(1, &stAll), 0u);
    MotionAlarmCfg stBack;
    // Zeroed before the read, so a match with the full grid can only come from the camera.
    std::memset(&stBack, 0, sizeof(stBack));
    ASSERT_EQ(m_dev->getMotionAlarmCfg(1, &stBack), 0u);
    EXPECT_EQ(std::memcmp(stBack.auwGrid, stAll.auwGrid, sizeof(stAll.auwGrid)), 0);
    // A single bad cell refuses the whole configuration with 102, and the check comes before
    // anything is sent.
    stAll.auwGrid[3][4] = 2;
    m_camera.clearRequests();
    EXPECT_EQ(m_dev->setMotionAlarmCfg(1, &stAll), 102u);
    EXPECT_TRUE(m_camera.requests().empty());
}

// Numbers past the grid (or the type) read as its edge: the points of the
// lines and fields, a camera's object size beyond its 396 cells, a delay
// below 0.
TEST_F(AnalyticsTest, RuleNumbersPastTheGridReadAsItsEdge)
{
    // The first point is too large for 32 bits in x and slightly negative in y, the second just
    // past 10000 in x and far below 0 in y. Both must read as (10000, 0), so clamping has to
    // happen before the number is narrowed.
    const std::string strFar = "<tt:Point x=\"99999999999\" y=\"-5\"/><tt:Point x=\"12000\" y=\"-99999999999\"/>";
    state().setAnalytics(
        config("AnalyticsModule", "MyCellMotionModule", "tt:CellMotionEngine", simple("Sensitivity", "60")) +
            config("AnalyticsModule", "MyFieldDetectorModule", "tt:FieldDetectorEngine", simple("Enable", "true")) +
            config("AnalyticsModule", "MyLineDetectorModule", "tt:LineDetectorEngine", simple("Enable", "true")),
        config("Rule", "MyMotionDetectorRule", "tt:CellMotionDetector",
               simple("MinCount", "4294967295") + simple("AlarmOnDelay", "-5000")) +
            config("Rule", "MyFieldDetector1", "tt:FieldDetector",
                   "<tt:ElementItem Name=\"Field\"><tt:PolygonConfiguration><tt:Polygon>" + strFar +
                       "</tt:Polygon></tt:PolygonConfiguration></tt:ElementItem>") +
            config("Rule", "MyLineDetector1", "tt:LineDetector",
                   "<tt:ElementItem Name=\"Segments\"><tt:Polyline>" + strFar + "</tt:Polyline></tt:ElementItem>"));
    login();
    CrossLineAlarmCfg stLines{};
    ASSERT_EQ(m_dev->getCrossLineAlarmCfg(1, &stLines), 0u);
    EXPECT_EQ(stLines.astLine[0].udwStartX, 10000u);
    EXPECT_EQ(stLines.astLine[0].udwStartY, 0u);
    EXPECT_EQ(stLines.astLine[0].udwEndX, 10000u);
    EXPECT_EQ(stLines.astLine[0].udwEndY, 0u);
    IntrusionAlarmCfg stFields{};
    ASSERT_EQ(m_dev->getIntrusionAlarmCfg(1, &stFields), 0u);
    // Two points are accepted on reading, although they make no polygon.
    ASSERT_EQ(stFields.astArea[0].udwPointNum, 2u);
    EXPECT_EQ(stFields.astArea[0].astPoint[0].udwX, 10000u);
    EXPECT_EQ(stFields.astArea[0].astPoint[1].udwY, 0u);
    // Type 1 selects the percentage reading. MinCount 4294967295 counts as all 396 cells and so
    // gives 100, and the delay of -5000 gives 0.
    m_dev->setDeviceType(1);
    MotionAlarmCfg stMotion{};
    ASSERT_EQ(m_dev->getMotionAlarmCfg(1, &stMotion), 0u);
    EXPECT_EQ(stMotion.udwObjectSize, 100u);
    EXPECT_EQ(stMotion.udwAlarmDelay, 0u);
}

TEST_F(AnalyticsTest, TamperAndCrossLineAlarms)
{
    login();
    TamperAlarmCfg stTamper = {};
    ASSERT_EQ(m_dev->getTamperAlarmCfg(1, &stTamper), 0u);
    EXPECT_EQ(stTamper.udwSensitivity, 50u);
    stTamper.udwSensitivity = 80;
    ASSERT_EQ(m_dev->setTamperAlarmCfg(1, &stTamper), 0u);
    // Overwritten so that the 80 below has to come from the camera and not from the value just
    // written.
    stTamper.udwSensitivity = 0;
    ASSERT_EQ(m_dev->getTamperAlarmCfg(1, &stTamper), 0u);
    EXPECT_EQ(stTamper.udwSensitivity, 80u);

    CrossLineAlarmCfg stLines;
    // The filler marks what the read leaves alone: an untouched field still shows 0xABABABAB.
    std::memset(&stLines, 0xAB, sizeof(stLines));
    ASSERT_EQ(m_dev->getCrossLineAlarmCfg(1, &stLines), 0u);
    // The outer flag comes from the line module's Enable, the flag of each line from its own
    // rule's LineEnable. That is why the second line reads 0 while the whole is on.
    EXPECT_EQ(stLines.udwEnabled, 1u);
    EXPECT_EQ(stLines.astLine[0].udwEnabled, 1u);
    EXPECT_EQ(stLines.astLine[0].udwSensitivity, 70u);
    EXPECT_EQ(stLines.astLine[0].udwDirection, 1u);
    EXPECT_EQ(stLines.astLine[0].udwStartX, 100u);
    EXPECT_EQ(stLines.astLine[0].udwEndY, 400u);
    EXPECT_EQ(stLines.astLine[1].udwEnabled, 0u);
    // The device has two line rules: the other two entries stay.
    EXPECT_EQ(stLines.astLine[2].udwEnabled, 0xABABABABu);

    // Only one coordinate of each end changes, so the sent line must run from (5, 200) to (300,
    // 6). Entries 2 and 3 still hold the filler, and the write succeeds all the same.
    stLines.astLine[0].udwStartX = 5;
    stLines.astLine[0].udwEndY = 6;
    ASSERT_EQ(m_dev->setCrossLineAlarmCfg(1, &stLines), 0u);
    // back() takes the latest ModifyRules, whatever the tamper write earlier in the test has sent.
    const std::string strSent = m_camera.requests("ModifyRules").back().envelope;
    EXPECT_NE(strSent.find("<tt:Polyline><tt:Point x=\"5\" y=\"200\"/><tt:Point x=\"300\" y=\"6\"/></tt:Polyline>"),
              std::string::npos)
        << strSent;
    // A disabled line goes out with its defaults and a line at the origin.
    EXPECT_NE(strSent.find("<tt:Polyline><tt:Point x=\"0\" y=\"0\"/><tt:Point x=\"0\" y=\"0\"/></tt:Polyline>"),
              std::string::npos);
    // The second line held 10 before and the other rules of the fixture hold 40 and 70, so the 50
    // is the default of the disabled line.
    EXPECT_NE(strSent.find("Name=\"Sensitivity\" Value=\"50\""), std::string::npos);
    // The field rule before the lines is not touched.
    EXPECT_NE(strSent.find("<tt:Point x=\"7\" y=\"8\"/>"), std::string::npos);
}

// Reads the field rule as an area, then writes it with too many points and finally as disabled.
TEST_F(AnalyticsTest, IntrusionAlarmAndItsPolygon)
{
    login();
    IntrusionAlarmCfg stArea;
    std::memset(&stArea, 0, sizeof(stArea));
    ASSERT_EQ(m_dev->getIntrusionAlarmCfg(1, &stArea), 0u);
    // The field module is off while the rule itself is on, so the two flags differ. PT10S reads as
    // 10 seconds, and the fourth polygon point is (7, 8).
    EXPECT_EQ(stArea.udwEnabled, 0u);
    EXPECT_EQ(stArea.astArea[0].udwEnabled, 1u);
    EXPECT_EQ(stArea.astArea[0].udwThresholdTime, 10u);
    EXPECT_EQ(stArea.astArea[0].udwPercent, 20u);
    EXPECT_EQ(stArea.astArea[0].udwPointNum, 4u);
    EXPECT_EQ(stArea.astArea[0].astPoint[3].udwX, 7u);
    EXPECT_EQ(stArea.astArea[0].astPoint[3].udwY, 8u);
    // Only the field rule is an area of this kind.
    EXPECT_EQ(stArea.astArea[1].udwSensitivity, 0u);

    stArea.udwEnabled = 1;
    // Seven points are refused with 102 before any rule is sent.
    stArea.astArea[0].udwPointNum = 7;
    m_camera.clearRequests();
    EXPECT_EQ(m_dev->setIntrusionAlarmCfg(1, &stArea), 102u);
    EXPECT_EQ(count("ModifyRules"), 0u);

    // A disabled area may have no points. It goes out as three points at the origin, and with the
    // threshold PT1S even though the structure still holds the 10 seconds read before.
    stArea.astArea[0].udwEnabled = 0;
    stArea.astArea[0].udwPointNum = 0;
    ASSERT_EQ(m_dev->setIntrusionAlarmCfg(1, &stArea), 0u);
    const std::string strSent = m_camera.requests("ModifyRules").at(0).envelope;
    EXPECT_NE(strSent.find("<tt:PolygonConfiguration><tt:Polygon><tt:Point x=\"0\" y=\"0\"/><tt:Point x=\"0\" "
                           "y=\"0\"/><tt:Point x=\"0\" y=\"0\"/></tt:Polygon></tt:PolygonConfiguration>"),
              std::string::npos)
        << strSent;
    EXPECT_NE(strSent.find("Name=\"Threshold\" Value=\"PT1S\""), std::string::npos);
    EXPECT_NE(m_camera.requests("ModifyAnalyticsModules").at(0).envelope.find("Name=\"Enable\" Value=\"true\""),
              std::string::npos);
    // The line rules after the field are not touched.
    EXPECT_NE(strSent.find(kSegments), std::string::npos);
}

// Follows the masks of two channels through create, read, change and delete. The session maps each
// index to the camera's mask token, so the calls build on one another and their order matters.
TEST_F(AnalyticsTest, PrivacyMasksByIndexPerChannel)
{
    // This media replaces the fixture's before login, so the session is built on it.
    devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 2);
    m_camera.setMedia(media);
    login();
    PrivacyMaskCfgList stList;
    std::memset(&stList, 0, sizeof(stList));
    // Three masks are offered to a channel that takes two. The call still returns 0 and leaves out
    // the third.
    stList.udwNum = 3;
    stList.astMask[0] = {1, 0, 0, 5000, 5000, 0};
    stList.astMask[1] = {1, 5000, 5000, 10000, 10000, 0};
    stList.astMask[2] = {1, 0, 5000, 5000, 10000, 0};
    state().setPrivacyMaskMaximum(2);
    ASSERT_EQ(m_dev->setPrivacyMaskCfg(1, &stList), 0u);
    EXPECT_EQ(count("CreatePrivacyMask"), 2u);  // the channel takes two
    PrivacyMaskCfgList stBack;
    std::memset(&stBack, 0, sizeof(stBack));
    ASSERT_EQ(m_dev->getPrivacyMaskCfg(1, &stBack), 0u);
    ASSERT_EQ(stBack.udwNum, 2u);
    // Indexes count from 1, so the second entry carries 2.
    EXPECT_EQ(stBack.astMask[1].udwIndex, 2u);
    EXPECT_EQ(stBack.astMask[1].dwTopLeftX, 5000u);
    EXPECT_EQ(stBack.astMask[1].dwBottomRightY, 10000u);
    // The capability was asked once.
    EXPECT_EQ(count("GetPrivacyMaskOptions"), 1u);

    // Unchanged entries send nothing; a changed one is set under its token.
    m_camera.clearRequests();
    // Only the second mask moves, so exactly one SetPrivacyMask goes out. No options request
    // appears because the limit learned earlier is kept.
    stBack.astMask[1].dwTopLeftX = 6000;
    ASSERT_EQ(m_dev->setPrivacyMaskCfg(1, &stBack), 0u);
    EXPECT_EQ(count("CreatePrivacyMask"), 0u);
    EXPECT_EQ(count("SetPrivacyMask"), 1u);
    EXPECT_EQ(count("GetPrivacyMaskOptions"), 0u);

    // Channel 2's read keeps channel 1's indexes: a write of channel 1 still
    // finds its masks.
    PrivacyMaskCfgList stOther;
    std::memset(&stOther, 0, sizeof(stOther));
    ASSERT_EQ(m_dev->getPrivacyMaskCfg(2, &stOther), 0u);
    EXPECT_EQ(stOther.udwNum, 0u);
    m_camera.clearRequests();
    // If the read of channel 2 had dropped the indexes of channel 1, these masks would look new
    // and be created again.
    ASSERT_EQ(m_dev->setPrivacyMaskCfg(1, &stBack), 0u);
    EXPECT_EQ(count("CreatePrivacyMask"), 0u);

    ASSERT_EQ(m_dev->deletePrivacyMaskCfg(1, 2), 0u);
    // Ties two checks together: the token sent must be Mask_2, and the camera must be left with
    // one mask. With any other number left, the expected value becomes "?", which the token does
    // not equal.
    EXPECT_EQ(m_camera.requests("DeletePrivacyMask").at(0).text("PrivacyMaskToken"),
              state().privacyMasks("VSC_VS_1").size() == 1 ? "Mask_2" : "?");
    // The index went away with the mask, so a second delete finds no token and gives 102.
    EXPECT_EQ(m_dev->deletePrivacyMaskCfg(1, 2), 102u);
    EXPECT_NE(logLine("Not find private mask token. index[2]"), "");

    // The left edge, 200, lies beyond the right edge, 100. The whole list is refused before any
    // request, although its other entries are valid.
    stList.astMask[0] = {1, 200, 0, 100, 50, 0};
    m_camera.clearRequests();
    EXPECT_EQ(m_dev->setPrivacyMaskCfg(1, &stList), 102u);
    EXPECT_TRUE(m_camera.requests().empty());

    // The limit of two kept for channel 1 does not apply to channel 2, where the camera now allows
    // none. Reading still succeeds, while writing gives 203.
    state().setPrivacyMaskMaximum(0);
    EXPECT_EQ(m_dev->getPrivacyMaskCfg(2, &stOther), 0u);
    EXPECT_EQ(m_dev->setPrivacyMaskCfg(2, &stOther), 203u);
    EXPECT_NE(logLine("Not surport privacy mask, cap count : 0"), "");
}

}  // namespace onvif_test
