// The Ovra device class's stream URLs and video channel queries against
// devsim: the host rewrite by login mode (no credentials in any of them), the
// RSA form of the live URL with its plain fallback, and the
// channel count the queries leave for channel conversion.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "stream_fixture.h"
#include "base/velkit_func.h"
#include "request/ovra_test_util.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/ovra/media/media_url_records.h"
#include "src/ovra/system/unfiled_chn_records.h"
#include "media/stream_fixtures.h"

using namespace ns_Velkit;

namespace {

const char kDeviceUrl[] = "rtsp://10.0.0.5:554/live/1";
const char kLivePath[] = "/OVRA/V1.0/Channels/*/Media/Video/Streams/*/LiveStreamURL";
constexpr uint32_t kRtspPort = 600;

std::string scrambled(const char *pszPlain)
{
    char szOut[kScrambledTextSize] = {};
    CCommonFunc::scramblePasswd(pszPlain, szOut);
    return szOut;
}

class DeviceStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = KV_NEW(CNetOVRA);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(dev.start());
        CHttp::setTimeOut(5, 5);
        dev.setAuth(devsim::Auth::DigestMD5, stream_test::kDevUser, stream_test::kDevPassword);
        ASSERT_NE(createSingleObject(), nullptr);
        {
            // The library's key pair, made as the login makes it.
            RWLockWriteGuard guard(s_pSingleObj->m_lockRSAKey);
            ASSERT_EQ(device->generateRSAKey(&s_pSingleObj->m_stSDKRSAKey), 0u);
        }
        s_pSingleObj->m_bRSAStreamUrlFailed.store(0);
        setMode(0);
        device->setDigestCache(&cache);
    }
    void TearDown() override
    {
        if (device != nullptr) {
            device->ReleaseRef();
        }
        destroySingleObject();
    }

    void setMode(uint32_t udwMode, uint32_t udwDevType = 101)
    {
        DevLoginInfo info;
        info.m_strDevIP = "127.0.0.1";
        info.m_udwPort = dev.port();
        info.m_udwRTSPPort = kRtspPort;
        info.m_strUserName = stream_test::kDevUser;
        info.m_strPassword = stream_test::kDevPassword;
        info.m_udwDevType = udwDevType;
        info.m_udwConnMode = udwMode;
        device->setLoginInfo(info);
    }
    void answer(const std::string &strData, int dwStatus = 0)
    {
        dev.clearRoutes();
        dev.route("*", "/OVRA/*", devsim::Reply::envelope(dwStatus, strData));
    }
    uint32_t flag() const { return s_pSingleObj->m_bRSAStreamUrlFailed.load(); }
    std::vector<std::string> methods() const
    {
        std::vector<std::string> out;
        for (const devsim::Request &r : dev.requests()) {
            if (r.authenticated) {
                out.push_back(r.method);
            }
        }
        return out;
    }

    devsim::Server dev;
    OvraDigestCache cache;
    CNetOVRA *device = nullptr;
};

struct UrlCase {
    const char *label;
    std::function<uint32_t(CNetOVRA &, std::string &)> call;
    bool rewriteInMode1;  // login modes other than 0 rewrite, not only 2, 3 and 4
};

OvraPlayBackCond cond()
{
    OvraPlayBackCond c{};
    c.dwChannelID = 1;
    return c;
}

const UrlCase kUrlCases[] = {
    {"live",
     [](CNetOVRA &d, std::string &url) {
         OvraPreviewInfo p{};
         std::string name, pin;
         return d.getLivingStreamUrl(&p, url, name, pin);
     },
     false},
    {"replay", [](CNetOVRA &d, std::string &url) { return d.getReplayUrl(1, url); }, false},
    {"record by condition",
     [](CNetOVRA &d, std::string &url) {
         OvraPlayBackCond c = cond();
         return d.getRecordStreamUrlByCond(&c, url);
     },
     false},
    {"playback by time",
     [](CNetOVRA &d, std::string &url) {
         OvraPlayBackCond c = cond();
         return d.playBackByTime(&c, url);
     },
     false},
    {"playback URL",
     [](CNetOVRA &d, std::string &url) {
         OvraPlaybackUrlCond c{1, 10, 20, 0, 0, 0, 0, 0, 0, 1};
         char szUrl[kOvraPlaybackUrlSize] = {};
         uint32_t udwRet = d.getPlaybackUrl(&c, szUrl);
         url = szUrl;
         return udwRet;
     },
     false},
    {"download",
     [](CNetOVRA &d, std::string &url) {
         OvraPlayBackCond c = cond();
         return d.getRecordDownloadUrl(&c, url);
     },
     true},
    {"talk", [](CNetOVRA &d, std::string &url) { return d.getAudioComUrl(1u, url); }, true},
    {"smart record",
     [](CNetOVRA &d, std::string &url) {
         OvraPlayBackCond c = cond();
         return d.getSmartRecordStreamUrl(&c, url);
     },
     true},
    {"broadcast",
     [](CNetOVRA &d, std::string &url) {
         OvraBroadcastChnEntry e{1, {}};
         OvraBroadcastChnList l{1, &e};
         uint32_t udwGroup = 0;
         return d.getVoiceBroadcastInfo(&l, url, &udwGroup);
     },
     true},
};

// One table of operation x login mode.
TEST_F(DeviceStream, HostRewriteByLoginMode)
{
    answer(std::string("{\"URL\":\"") + kDeviceUrl + "\",\"GroupID\":1}");
    for (const UrlCase &c : kUrlCases) {
        for (uint32_t udwMode : {0u, 1u, 2u, 3u, 4u}) {
            setMode(udwMode);
            bool bRewrite = udwMode >= 2 || (udwMode == 1 && c.rewriteInMode1);
            std::string strHost = bRewrite ? "127.0.0.1:600" : "10.0.0.5:554";
            std::string strExpected = std::string("rtsp://") + strHost + "/live/1";
            std::string url;
            ASSERT_EQ(c.call(*device, url), 0u) << c.label << " mode " << udwMode;
            EXPECT_EQ(url, strExpected) << c.label << " mode " << udwMode;
        }
    }
}

// An IPv6 login address is bracketed. Nothing listens on [::1], so both
// forms fail at once; the live URL is rewritten whatever the result, which
// shows on the URL the caller passed in.
TEST_F(DeviceStream, AnIPv6LoginAddressIsBracketed)
{
    DevLoginInfo info;
    device->getLoginInfo(info);
    info.m_strDevIP = "::1";
    info.m_udwConnMode = 3;
    device->setLoginInfo(info);
    OvraPreviewInfo p{};
    std::string url = kDeviceUrl, name, pin;
    EXPECT_NE(device->getLivingStreamUrl(&p, url, name, pin), 0u);
    EXPECT_EQ(url, "rtsp://[::1]:600/live/1");
}

TEST_F(DeviceStream, TheDeviceUrlComesBackWithoutTheLoginsCredentials)
{
    ovra_test::LogCapture log;
    answer(R"({"URL":"http://viewer:secret@10.0.0.5/smart"})");
    OvraPlayBackCond c = cond();
    std::string url;
    ASSERT_EQ(device->getSmartRecordStreamUrl(&c, url), 0u);
    EXPECT_EQ(url, "http://viewer:secret@10.0.0.5/smart");
    EXPECT_FALSE(log.contains("secret"));
    EXPECT_FALSE(log.contains(stream_test::kDevPassword));
}

TEST_F(DeviceStream, RsaFormDecryptsThePin)
{
    dev.route("POST", kLivePath, devsim::liveStreamUrlRsa(kDeviceUrl, scrambled("viewer"), "73:@19"));
    OvraPreviewInfo p{};
    std::string url, name, pin;
    ASSERT_EQ(device->getLivingStreamUrl(&p, url, name, pin), 0u);
    EXPECT_EQ(name, "viewer");
    EXPECT_EQ(pin, "73:@19");
    EXPECT_EQ(flag(), 1u);
    EXPECT_EQ(methods(), (std::vector<std::string>{"POST"}));
}

TEST_F(DeviceStream, AnUndecryptablePinSucceedsEmptyWithTheFlagSet)
{
    ovra_test::LogCapture log;
    dev.route("POST", kLivePath, devsim::liveStreamUrlRsa(kDeviceUrl, scrambled("viewer"), "", "AAAA"));
    OvraPreviewInfo p{};
    std::string url, name, pin = "old";
    ASSERT_EQ(device->getLivingStreamUrl(&p, url, name, pin), 0u);
    EXPECT_EQ(url, kDeviceUrl);
    EXPECT_EQ(pin, "");
    EXPECT_EQ(flag(), 1u);
    EXPECT_TRUE(log.contains("PassWord decode fail"));
    // No plain request follows a successful RSA reply.
    EXPECT_EQ(methods(), (std::vector<std::string>{"POST"}));
}

TEST_F(DeviceStream, RefusedRsaFormFallsBackToThePlainFormEveryTime)
{
    dev.route("POST", kLivePath, devsim::Reply::envelope(60020, "{}"));
    dev.route("GET", kLivePath, devsim::Reply::envelope(0, R"({"URL":"rtsp://plain/1","LoginName":"u","PIN":"p"})"));
    OvraPreviewInfo p{};
    for (int i = 0; i < 2; ++i) {
        std::string url, name, pin;
        ASSERT_EQ(device->getLivingStreamUrl(&p, url, name, pin), 0u);
        EXPECT_EQ(url, "rtsp://plain/1");
        EXPECT_EQ(pin, "p");
        EXPECT_EQ(flag(), 1u);
    }
    EXPECT_EQ(methods(), (std::vector<std::string>{"POST", "GET", "POST", "GET"}));
}

TEST_F(DeviceStream, AnRsaReplyWithoutUrlFallsBackOnlyWhileTheFlagIsZero)
{
    dev.route("POST", kLivePath, devsim::Reply::envelope(0, R"({"RSAPublicKey":{}})"));
    dev.route("GET", kLivePath, devsim::Reply::envelope(0, R"({"URL":"rtsp://plain/1"})"));
    OvraPreviewInfo p{};
    std::string url, name, pin;
    ASSERT_EQ(device->getLivingStreamUrl(&p, url, name, pin), 0u);
    EXPECT_EQ(url, "rtsp://plain/1");
    dev.clearRequests();
    url.clear();
    EXPECT_EQ(device->getLivingStreamUrl(&p, url, name, pin), 204u);
    EXPECT_EQ(methods(), (std::vector<std::string>{"POST"}));
}

TEST_F(DeviceStream, PlaybackUrlThatDoesNotFitIsRefused)
{
    answer("{\"URL\":\"rtsp://h/" + std::string(300, 'a') + "\"}");
    OvraPlaybackUrlCond c{1, 10, 20, 0, 0, 0, 0, 0, 0, 1};
    char szUrl[kOvraPlaybackUrlSize] = "keep";
    EXPECT_EQ(device->getPlaybackUrl(&c, szUrl), 130u);
    EXPECT_STREQ(szUrl, "keep");
    answer("{}", 60001);
    EXPECT_EQ(device->getPlaybackUrl(&c, szUrl), 60001u);
}

std::string detail(int id, int devType, int ptz)
{
    return "{\"ID\":" + std::to_string(id) + ",\"Name\":\"ch" + std::to_string(id) +
           "\",\"ChannelType\":0,\"PtzSupport\":" + std::to_string(ptz) + ",\"StreamNums\":2,\"DeviceType\":" +
           std::to_string(devType) +
           ",\"AddressInfo\":{\"Address\":\"10.0.0.9\",\"Port\":80,\"MAC\":\"aa:bb\"},\"GBID\":\"g-1\"}";
}

TEST_F(DeviceStream, VideoChannelQueriesAndTheStoredCount)
{
    answer("{\"DetailInfos\":[" + detail(1, 1, 1) + "," + detail(2, 0, 0) + "," + detail(3, 0, 0) + "," +
           detail(4, 0, 0) + "]}");
    OvraVideoChlInfo shortRecs[4]{};
    int32_t dwCount = 3;
    EXPECT_EQ(device->queryVideoChlList(&dwCount, shortRecs), static_cast<uint32_t>(-1));
    EXPECT_EQ(dwCount, 4);
    EXPECT_EQ(shortRecs[0].udwChannelID, 0u);
    OvraVideoChlInfoEx longRecs[4]{};
    dwCount = 3;
    EXPECT_EQ(device->queryVideoChlListEx(&dwCount, longRecs), 130u);
    EXPECT_EQ(dwCount, 4);

    dwCount = 4;
    ASSERT_EQ(device->queryVideoChlList(&dwCount, shortRecs), 0u);
    EXPECT_EQ(dwCount, 4);
    EXPECT_STREQ(shortRecs[3].szName, "ch4");
    // The device reports the PTZ flag inverted; the short record keeps it.
    EXPECT_EQ(shortRecs[0].udwPtzSupport, 0u);
    EXPECT_EQ(shortRecs[1].udwPtzSupport, 1u);

    OvraChlDetailExt ext{};
    longRecs[1].pstExtInfo = &ext;
    dwCount = 4;
    ASSERT_EQ(device->queryVideoChlList_V30(&dwCount, longRecs), 0u);
    EXPECT_EQ(longRecs[0].udwPtzSupport, 1u);  // device type 1
    EXPECT_EQ(longRecs[0].pstExtInfo, nullptr);
    EXPECT_STREQ(longRecs[1].szAddress, "10.0.0.9");
    EXPECT_STREQ(ext.szMAC, "aa:bb");
    EXPECT_STREQ(ext.szGBIDEx, "g-1");

    // Four channels: a camera's channel 1 stays 1.
    setMode(0, 1);
    std::string url;
    answer(R"({"URL":"rtsp://x"})");
    ASSERT_EQ(device->getAudioComUrl(1u, url), 0u);
    EXPECT_EQ(dev.requests().back().path, "/OVRA/V1.0/Channels/1/Media/Talk");

    // One channel: it becomes 0; a failed query keeps the count.
    answer("{\"DetailInfos\":[" + detail(1, 0, 0) + "]}");
    dwCount = 4;
    ASSERT_EQ(device->queryVideoChlList(&dwCount, shortRecs), 0u);
    answer("{}", 60001);
    dwCount = 4;
    EXPECT_EQ(device->queryVideoChlListEx(&dwCount, longRecs), 60001u);
    EXPECT_EQ(dwCount, 4);
    answer(R"({"URL":"rtsp://x"})");
    ASSERT_EQ(device->getAudioComUrl(1u, url), 0u);
    EXPECT_EQ(dev.requests().back().path, "/OVRA/V1.0/Channels/0/Media/Talk");

    answer(R"({"DetailInfos":[]})");
    dwCount = 4;
    EXPECT_EQ(device->queryVideoChlList(&dwCount, shortRecs), static_cast<uint32_t>(-1));
    EXPECT_EQ(dwCount, 0);
}

// The device's channel-list operation reaches the paged reader: 1,234
// channels come in three pages.
TEST_F(DeviceStream, ChannelListOfAKindThroughTheDevice)
{
    dev.route("GET", "/OVRA/V1.0/Channels/System/VideoDetailInfos",
              devsim::pagedList("VideoDetailInfos", 1234, [](int id) { return "{\"ID\":" + std::to_string(id) + "}"; }));
    CDevChnQryList list;
    ASSERT_EQ(device->findDevChnList(0, kOvraChnTypeVideo, &list), 0u);
    EXPECT_EQ(list.m_lstVideo.size(), 1234u);
    std::vector<std::string> targets;
    for (const devsim::Request &r : dev.requests()) {
        if (r.authenticated) {
            targets.push_back(r.target);
        }
    }
    EXPECT_EQ(targets, (std::vector<std::string>{
                           "/OVRA/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=0",
                           "/OVRA/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=500",
                           "/OVRA/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=1000",
                       }));
}

}  // namespace
