// The hostile camera the ONVIF tests and benchmarks stand on: a login
// relayed to devsim's camera behind it, and answers of its own trickled or
// cut short taking the place of the camera's.
#include <string>

#include "KorvalSDK.h"
#include "support/hostile_camera_fixture.h"

namespace onvif_test {

namespace {

using korval_test::CameraReply;
using korval_test::CameraRequest;

const char kScopes[] =
    "<tds:GetScopesResponse><tds:Scopes><tt:ScopeDef>Fixed</tt:ScopeDef>"
    "<tt:ScopeItem>onvif://www.onvif.org/name/hostile</tt:ScopeItem></tds:Scopes></tds:GetScopesResponse>";

class HostileCameraTest : public korval_test::HostileCameraSession {
protected:
    // The camera's scopes answered by the front in that shape.
    void scopesAs(size_t pieceBytes, size_t keepBytes)
    {
        m_camera.answer([this, pieceBytes, keepBytes](const CameraRequest &r) -> std::optional<CameraReply> {
            if (r.operation != "GetScopes") {
                return std::nullopt;
            }
            CameraReply reply = CameraReply::soap(m_camera.camera(), kScopes);
            reply.pieceBytes = pieceBytes;
            reply.bytes.resize(std::min(reply.bytes.size(), keepBytes));
            return reply;
        });
    }
};

}  // namespace

TEST_F(HostileCameraTest, ALoginRelayedToTheCameraBehindSucceeds)
{
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr);
    ASSERT_FALSE(m_camera.requests("GetScopes").empty());
    EXPECT_EQ(m_camera.requests("GetScopes").front().operationNs, "http://www.onvif.org/ver10/device/wsdl");
    EXPECT_EQ(m_camera.answered(), 0u);
    // Every SOAP request of the session came to the front, none to the camera's own port.
    size_t soapRequests = 0;
    for (const CameraRequest &r : m_camera.requests()) {
        soapRequests += r.operation.empty() ? 0 : 1;
    }
    EXPECT_EQ(m_camera.camera().requests().size(), soapRequests);
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
}

TEST_F(HostileCameraTest, TheFrontsOwnAnswerTakesThePlaceOfTheCameras)
{
    scopesAs(7, std::string::npos);
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr);
    EXPECT_GE(m_camera.answered(), 1u);
    EXPECT_TRUE(m_camera.camera().requests("GetScopes").empty());
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);

    // Cut in the middle of its envelope, the same answer fails the login.
    scopesAs(0, 200);
    EXPECT_EQ(login(), nullptr);
}

}  // namespace onvif_test
