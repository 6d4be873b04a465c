// The RSA form of the live-stream URL: the library's own public key goes to
// the device, the device encrypts the stream PIN with it, the library
// decrypts it with its private key; and the stream-credential flag it leaves.
#include <gtest/gtest.h>

#include <string>

#include "media/stream_fixture.h"
#include "base/velkit_func.h"
#include "ovra_test_util.h"
#include "src/core/sigleObject.h"
#include "src/ovra/media/media_url_records.h"
#include "media/stream_fixtures.h"

using namespace ns_Velkit;

namespace {

// The stars stand for the channel and the stream; the request checked below has 1 and 0 there.
const char kLivePath[] = "/OVRA/V1.0/Channels/*/Media/Video/Streams/*/LiveStreamURL";

// Gives the form in which the simulated device sends the login name. The tests compare with the
// plain name, so the library has to undo it.
std::string scrambled(const char *pszPlain)
{
    char szOut[kScrambledTextSize] = {};
    CCommonFunc::scramblePasswd(pszPlain, szOut);
    return szOut;
}

class LiveRsa : public stream_test::AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        // The lines below go through s_pSingleObj, so SetUp has to end here if the context was not
        // made.
        ASSERT_NE(createSingleObject(), nullptr);
        // The key pair as the login makes it: the context's record and its
        // hexadecimal texts, under the key lock.
        RWLockWriteGuard guard(s_pSingleObj->m_lockRSAKey);
        // The hexadecimal texts are taken from this key, so it has to be generated first. The
        // write lock lasts to the end of SetUp and is free again when the test body runs.
        ASSERT_EQ(CCommonFunc::RSAGenKey(&s_pSingleObj->m_stSDKRSAKey), 0);
        size_t len = sizeof(s_pSingleObj->m_szRSAPublicKeyE);
        ASSERT_EQ(kv_rsa_write_hex(&s_pSingleObj->m_stSDKRSAKey, KV_RSA_E, s_pSingleObj->m_szRSAPublicKeyE, &len), 0);
        // The length is passed by address, so it is set to the size of the second buffer before
        // that call.
        len = sizeof(s_pSingleObj->m_szRSAPublicKeyN);
        ASSERT_EQ(kv_rsa_write_hex(&s_pSingleObj->m_stSDKRSAKey, KV_RSA_N, s_pSingleObj->m_szRSAPublicKeyN, &len), 0);
    }
    // Drops the key pair and the flag with the context; the next test starts from new ones.
    void TearDown() override { destroySingleObject(); }

    uint32_t flag() const { return s_pSingleObj->m_bRSAStreamUrlFailed.load(); }
    void setFlag(uint32_t v) { s_pSingleObj->m_bRSAStreamUrlFailed.store(v); }

    // Channel 1 becomes Channels/1 in the path; the fields left at zero give Streams/0.
    OvraPreviewInfo preview() const
    {
        OvraPreviewInfo p{};
        p.dwChannelID = 1;
        p.dwLinkMode = 1;
        return p;
    }
};

TEST_F(LiveRsa, TheDevicesEncryptedPinIsDecryptedWithTheLibrarysKey)
{
    dev.route("POST", kLivePath, devsim::liveStreamUrlRsa("rtsp://10.0.0.5/live/1", scrambled("viewer"), "Pin:4@2"));
    OvraPreviewInfo p = preview();
    std::string url, name, pin;
    ASSERT_EQ(hub->getLivingStreamUrlRSA(&p, url, name, pin), 0u);
    EXPECT_EQ(url, "rtsp://10.0.0.5/live/1");
    EXPECT_EQ(name, "viewer");
    // The PIN comes back right only if the device encrypted it with the public half of the key
    // made in SetUp.
    EXPECT_EQ(pin, "Pin:4@2");
    EXPECT_EQ(flag(), 1u);

    devsim::Request r = last();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/OVRA/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL?TransType=0&TransProtocol=0");
    // Compared without white space: the exponent comes first, then the modulus, as the context's
    // own texts.
    EXPECT_EQ(stream_test::compactJson(r.body), std::string("{\"RSAPublicKeyE\":\"") + s_pSingleObj->m_szRSAPublicKeyE +
                                                  "\",\"RSAPublicKeyN\":\"" + s_pSingleObj->m_szRSAPublicKeyN + "\"}");
}

TEST_F(LiveRsa, APinThatCannotBeDecryptedStillSucceedsWithAnEmptyPin)
{
    ovra_test::LogCapture log;
    dev.route("POST", kLivePath,
              devsim::liveStreamUrlRsa("rtsp://10.0.0.5/live/1", scrambled("viewer"), "", "bm90IGEgYmxvY2s="));
    OvraPreviewInfo p = preview();
    // Starts as "old", so an empty result shows that the PIN was cleared and not just left.
    std::string url, name, pin = "old";
    ASSERT_EQ(hub->getLivingStreamUrlRSA(&p, url, name, pin), 0u);
    EXPECT_EQ(pin, "");
    EXPECT_EQ(flag(), 1u);
    // With status 0 and the flag at 1, only the empty PIN and this message tell of the failure.
    EXPECT_TRUE(log.contains("PassWord decode fail"));
}

TEST_F(LiveRsa, AReplyWithoutTheKeyNodeLeavesTheCredentialsAndClearsTheFlag)
{
    // Set beforehand so that the clearing can be seen.
    setFlag(1);
    // LoginName and PIN are present, yet without the RSAPublicKey node they are not taken: name
    // and pin keep "n0" and "p0".
    answer(R"({"URL":"rtsp://10.0.0.5/live/1","LoginName":"x","PIN":"y"})");
    OvraPreviewInfo p = preview();
    std::string url, name = "n0", pin = "p0";
    ASSERT_EQ(hub->getLivingStreamUrlRSA(&p, url, name, pin), 0u);
    EXPECT_EQ(url, "rtsp://10.0.0.5/live/1");
    EXPECT_EQ(name, "n0");
    EXPECT_EQ(pin, "p0");
    EXPECT_EQ(flag(), 0u);
}

TEST_F(LiveRsa, FailedRequestClearsTheFlagAMissingUrlLeavesIt)
{
    setFlag(1);
    answer("{}", 60010);
    OvraPreviewInfo p = preview();
    std::string url = "u0", name, pin;
    // The device's own code comes back unchanged.
    EXPECT_EQ(hub->getLivingStreamUrlRSA(&p, url, name, pin), 60010u);
    EXPECT_EQ(flag(), 0u);
    EXPECT_EQ(url, "u0");

    setFlag(1);
    answer(R"({"RSAPublicKey":{}})");
    // The request itself succeeded but has no URL, which gives 204; unlike after the failed
    // request, the flag is still 1.
    EXPECT_EQ(hub->getLivingStreamUrlRSA(&p, url, name, pin), 204u);
    EXPECT_EQ(flag(), 1u);
}

}  // namespace
