// The credentials of a video source on their way to the wall controller:
// the PIN only ever RSA-encrypted with the device's current key, the key
// fetched once and the request sent once more when the device has changed
// it, nothing sent when no key can be had; and the credentials read back.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/ovra/display/display_source.h"
#include "source_key_rows.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

using ns_Velkit::CNetOVRA;
using ns_Velkit::DevLoginInfo;

constexpr const char kRsaV10[] = "GET /OVRA/V1.0/System/Security/RSA";
constexpr const char kRsaV11[] = "GET /OVRA/V1.1/System/Security/RSA";
constexpr const char kStartLive[] = "PUT /OVRA/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/3/StartLive";

class SourceCredentialsTest : public WallControllerTest {
protected:
    void SetUp() override
    {
        WallControllerTest::SetUp();
        keepWalls();
        std::snprintf(m_stSource.szURL, sizeof(m_stSource.szURL), "rtsp://10.0.0.9:554/main");
        std::snprintf(m_stSource.szLoginName, sizeof(m_stSource.szLoginName), "camera-admin");
        std::snprintf(m_stSource.szPIN, sizeof(m_stSource.szPIN), "Secret:Pin7");
        m_stSource.udwCredentialFlag = 1;
    }
    ns_Velkit::CDisplayOVRA &display() { return static_cast<CNetOVRA *>(lpUserID)->manager().ovraAreaDisplay(); }
    void setKeyMode(int32_t dwMode) { setSourceKeyMode(display(), *device, dwMode); }
    BOOL start(UINT32 &udwTaskNo) { return KORVAL_ZR_StartRealPlay(lpUserID, &m_stPane, &m_stSource, &udwTaskNo); }
    // The StartLive bodies the device received since the last call.
    std::vector<std::string> startBodies()
    {
        std::vector<std::string> bodies;
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated && r.method + " " + r.target == kStartLive) {
                bodies.push_back(r.body);
            }
        }
        return bodies;
    }

    ZRDisplayerID m_stPane = {1, 2, 3, {}};
    ZRVideoSource m_stSource{};
};

size_t count(const std::vector<std::string> &lines, const std::string &strLine)
{
    size_t n = 0;
    for (const std::string &l : lines) {
        n += l == strLine ? 1 : 0;
    }
    return n;
}

}  // namespace

// Credential flag x key mode. Only the two key requests' modes protect the
// PIN; any other mode (the keyless scrambler, one never set) fetches the key
// first, so the PIN never goes out empty or merely scrambled.
TEST_F(SourceCredentialsTest, FlagByKeyMode)
{
    for (const SourceKeyRow &row : sourceKeyRows()) {
        SCOPED_TRACE(sourceKeyTrace(row));
        setKeyMode(row.dwMode);
        m_stSource.udwCredentialFlag = row.udwFlag;
        server.clearRequests();
        UINT32 udwTaskNo = 0;
        ASSERT_TRUE(start(udwTaskNo)) << KORVAL_GetLastError();
        const std::vector<std::string> lines = requestLines();
        EXPECT_EQ(count(lines, kRsaV11), row.bFetchesKey ? 1u : 0u);
        ASSERT_EQ(count(lines, kStartLive), 1u);
        const devsim::OvraPaneTask task = device->paneTasks().back();
        EXPECT_EQ(task.taskNo, udwTaskNo);
        if (row.udwFlag == 1) {
            EXPECT_EQ(task.loginName, "camera-admin");
            EXPECT_EQ(task.pin, "Secret:Pin7") << "decrypted by the device with its own key";
            EXPECT_EQ(display().getLoginInfo().m_enAuthMode, row.bFetchesKey ? 2 : row.dwMode);
        } else {
            EXPECT_EQ(task.loginName, "");
            EXPECT_EQ(task.pin, "");
        }
    }
}

TEST_F(SourceCredentialsTest, BodyCarriesTheKeyAndNeverThePlainPin)
{
    setKeyMode(2);
    for (uint32_t udwFlag : {0u, 1u}) {
        m_stSource.udwCredentialFlag = udwFlag;
        server.clearRequests();
        UINT32 udwTaskNo = 0;
        ASSERT_TRUE(start(udwTaskNo));
        const std::vector<std::string> bodies = startBodies();
        ASSERT_EQ(bodies.size(), 1u);
        const std::string &strBody = bodies[0];
        EXPECT_NE(strBody.find("\"RSAPublicKeyE\":\t\"" + device->rsaExponentHex() + "\""), std::string::npos);
        EXPECT_NE(strBody.find("\"RSAPublicKeyN\":\t\"" + device->rsaModulusHex() + "\""), std::string::npos);
        EXPECT_EQ(strBody.find("Secret:Pin7"), std::string::npos);
        EXPECT_EQ(strBody.find("\"PIN\"") != std::string::npos, udwFlag == 1) << strBody;
        EXPECT_EQ(strBody.find("\"LoginName\":\t\"camera-admin\"") != std::string::npos, udwFlag == 1);
    }
}

// 60068: one key fetch (V1.1, or V1.1 then V1.0) and one resend, whose PIN
// is encrypted with the new key; only the display object takes it.
TEST_F(SourceCredentialsTest, KeyChangedLadder)
{
    struct Row {
        const char *pszName;
        bool bV11;
        int32_t dwModeAfter;
    };
    for (const Row &row : {Row{"V1.1 answers", true, 2}, Row{"V1.1 missing, V1.0 answers", false, 0}}) {
        SCOPED_TRACE(row.pszName);
        setKeyMode(2);
        device->setRsaV11(row.bV11);
        device->rotateKey();
        server.clearRequests();
        UINT32 udwTaskNo = 0;
        ASSERT_TRUE(start(udwTaskNo)) << KORVAL_GetLastError();
        const std::vector<std::string> lines = requestLines();
        EXPECT_EQ(count(lines, kStartLive), 2u);
        EXPECT_EQ(count(lines, kRsaV11), 1u);
        EXPECT_EQ(count(lines, kRsaV10), row.bV11 ? 0u : 1u);
        EXPECT_EQ(device->paneTasks().back().pin, "Secret:Pin7");
        EXPECT_EQ(display().getLoginInfo().m_enAuthMode, row.dwModeAfter);
        EXPECT_EQ(display().getLoginInfo().m_strRSAPublicKeyN, device->rsaModulusHex());
        EXPECT_NE(static_cast<CNetOVRA *>(lpUserID)->manager().ovraAreaSecurity().getLoginInfo().m_strRSAPublicKeyN,
                  device->rsaModulusHex());
    }
}

TEST_F(SourceCredentialsTest, KeyChangedTwiceIsReported)
{
    keepWalls(true, {{"PUT", "/OVRA/V1.0/System/Displayer/TVWalls/*/StartLive", devsim::Reply::envelope(60068)}});
    setKeyMode(2);
    UINT32 udwTaskNo = 77;
    EXPECT_FALSE(start(udwTaskNo));
    EXPECT_EQ(KORVAL_GetLastError(), 60068u);
    const std::vector<std::string> lines = requestLines();
    EXPECT_EQ(count(lines, kStartLive), 2u);
    EXPECT_EQ(count(lines, kRsaV11), 1u);
    EXPECT_EQ(udwTaskNo, 77u);
}

// Without a key to be had, no credential leaves the client: a mode no key
// request set, or a key that cannot encrypt, and a device that gives no key.
TEST_F(SourceCredentialsTest, NoUsableKeySendsNothing)
{
    device->setRsaV11(false);
    // A later route of the same method and path replaces the device's own.
    server.route("GET", "/OVRA/V1.0/System/Security/RSA", devsim::Reply::envelope(60001));
    for (int32_t dwMode : {1, -1, 2}) {
        setKeyMode(dwMode);
        if (dwMode == 2) {
            DevLoginInfo st = display().getLoginInfo();
            st.m_strRSAPublicKeyN = "00";
            display().setLoginInfo(st);
        }
        UINT32 udwTaskNo = 0;
        EXPECT_FALSE(start(udwTaskNo));
        EXPECT_EQ(KORVAL_GetLastError(), 60001u) << "the fetch's code, mode " << dwMode;
        const std::vector<std::string> lines = requestLines();
        EXPECT_EQ(count(lines, kRsaV10), 1u);
        EXPECT_EQ(count(lines, kStartLive), 0u) << "mode " << dwMode;
        EXPECT_TRUE(device->paneTasks().empty());
    }
    // Without credentials to protect, the same source plays.
    m_stSource.udwCredentialFlag = 0;
    UINT32 udwTaskNo = 0;
    EXPECT_TRUE(start(udwTaskNo));
}

// The credentials of a source read back from the device: unscrambled, cut
// to 255 characters, an absent key empty.
TEST(SourceCredentialsRead, UnscrambledAndCut)
{
    struct Row {
        std::string strName;
        bool bPin;
        std::string strExpectedName;
    };
    const std::string strLong(300, 'n');
    const Row rows[] = {
        {"viewer", true, "viewer"},
        {strLong, true, std::string(255, 'n')},
        {"viewer", false, "viewer"},
    };
    for (const Row &row : rows) {
        char szName[ns_Velkit::kScrambledTextSize] = {};
        char szPin[ns_Velkit::kScrambledTextSize] = {};
        ns_Velkit::CCommonFunc::scramblePasswd(row.strName.c_str(), szName);
        ns_Velkit::CCommonFunc::scramblePasswd("p1n", szPin);
        cJSON *pSource = cJSON_CreateObject();
        cJSON_AddStringToObject(pSource, "LoginName", szName);
        if (row.bPin) {
            cJSON_AddStringToObject(pSource, "PIN", szPin);
        }
        char szOutName[256];
        char szOutPin[256];
        std::memset(szOutName, 'x', sizeof(szOutName));
        std::memset(szOutPin, 'x', sizeof(szOutPin));
        ns_Velkit::zrReadSourceCredentials(pSource, szOutName, szOutPin);
        EXPECT_EQ(std::string(szOutName), row.strExpectedName);
        EXPECT_EQ(std::string(szOutPin), row.bPin ? "p1n" : "");
        cJSON_Delete(pSource);
    }
}

}  // namespace zr_test
