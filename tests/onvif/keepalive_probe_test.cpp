// The ONVIF request the keep-alive sends as steps, whose bytes libcurl
// carries: for every answer of the camera it ends with the code the
// blocking request frame gives for the same answer, and it signs again at
// the camera's clock once when its token is refused.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "onvif_fixture.h"
#include "src/onvif/onvif_manage.h"
#include "support/xml_shapes.h"

namespace onvif_test {

namespace {

class KeepAliveProbe : public CameraTest {
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_manager.setTimeOffsetRef(&m_lockOffset, &m_ddwOffset);
        ASSERT_EQ(m_manager.probeDeviceUrl(m_login), 0u);
        ASSERT_EQ(m_manager.login(m_login, -1, 0), 0u);
    }
    uint32_t probe(uint32_t udwDevType = 1)
    {
        std::unique_ptr<CSoapSteps> pSteps = m_manager.keepAliveProbeSteps(udwDevType);
        if (pSteps == nullptr) {
            ADD_FAILURE() << "no steps";
            return 0;
        }
        runSteps(*pSteps);
        return pSteps->result();
    }
    COnvifManager m_manager;
    RWLock m_lockOffset;
    int64_t m_ddwOffset = 0;
};

}  // namespace

TEST_F(KeepAliveProbe, EndsWithTheCodeOfTheBlockingRequest)
{
    const struct {
        const char *pszName;
        devsim::SoapFault fault;
        uint32_t udwTimes;  // answers of that kind per request, retry included
    } cases[] = {
        {"invalid argument", devsim::SoapFault::invalidArgVal(), 1},
        {"SOAP 1.1 fault", devsim::SoapFault::soap11Fault("SOAP-ENV:Server", "busy"), 1},
        {"HTTP status alone", devsim::SoapFault::httpOnly(503), 1},
        {"refused at both clocks", devsim::SoapFault::notAuthorized(), 2},
        {"silent past the time-out", devsim::SoapFault::silence(2500), 1},
    };
    soapRevTimeOut().set(1, 30);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszName);
        m_camera.fault("GetProfiles", c.fault, c.udwTimes);
        uint32_t udwSteps = probe();
        m_camera.fault("GetProfiles", c.fault, c.udwTimes);
        std::vector<OnvifProfileInfo> vecProfiles;
        uint32_t udwBlocking = m_manager.getProfiles(vecProfiles);
        EXPECT_NE(udwSteps, 0u);
        EXPECT_EQ(udwSteps, udwBlocking);
    }
    // An answer is 0, and a later one is not held up by what came before.
    EXPECT_EQ(probe(), 0u);
}

// The shape check reads what libcurl hands gSOAP as it reads gSOAP's own
// socket: a reply past its bounds is 202 on both roads.
TEST_F(KeepAliveProbe, AReplyPastTheShapeBoundsIs202OnBothRoads)
{
    m_camera.answer("GetProfiles", "<trt:GetProfilesResponse" + korval_test::xmlAttributes(300) + "/>");
    EXPECT_EQ(probe(), 202u);
    std::vector<OnvifProfileInfo> vecProfiles;
    EXPECT_EQ(m_manager.getProfiles(vecProfiles), 202u);
}

TEST_F(KeepAliveProbe, SignsAgainAtTheCameraClockOnce)
{
    m_camera.setClockSkew(3600);
    EXPECT_EQ(probe(), 0u);
    std::vector<devsim::SoapRequest> vecAsked = m_camera.requests("GetProfiles");
    ASSERT_EQ(vecAsked.size(), 2u);
    EXPECT_FALSE(vecAsked[0].authorised);
    EXPECT_TRUE(vecAsked[1].authorised);
    EXPECT_EQ(count("GetSystemDateAndTime"), 1u);
    RWLockReadGuard guard(m_lockOffset);
    EXPECT_LE(std::llabs(m_ddwOffset - 3600), 2);
}

TEST_F(KeepAliveProbe, DecodersAreAskedForTheirVideoOutputs)
{
    m_camera.answer("tmd:GetVideoOutputs", "<tmd:GetVideoOutputsResponse></tmd:GetVideoOutputsResponse>");
    EXPECT_EQ(probe(201), 0u);
    EXPECT_EQ(count("GetVideoOutputs"), 1u);
    EXPECT_EQ(count("GetProfiles"), 0u);
}

}  // namespace onvif_test
