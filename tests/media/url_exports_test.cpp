// The stream-address, recorded-day and motion-grid search exports against
// the simulated device: the request each sends, what it copies back and the
// last error it leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "KorvalSDK.h"
#include "devsim.h"
#include "src/core/sigleObject.h"
#include "support/exported_device.h"

using namespace ns_Velkit;

namespace {

const char kLive21[] = "/OVRA/V1.0/Channels/2/Media/Video/Streams/1/LiveStreamURL";
const char kLive21Query[] = "?TransType=0&TransProtocol=1";

struct Golden {
    const char *name;
    std::function<BOOL(void *lpUserID)> call;  // also checks what the export wrote
    std::string replyData;
    const char *request;
    BOOL result;
    uint32_t lastError;
    int status = 0;
    std::function<void(devsim::Server &)> routes = nullptr;  // answers besides the envelope of replyData
};

void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

// The body the RSA form of the live request carries: the library's key.
std::string keyBody()
{
    return std::string(R"({"RSAPublicKeyE":")") + s_pSingleObj->m_szRSAPublicKeyE + R"(","RSAPublicKeyN":")" +
           s_pSingleObj->m_szRSAPublicKeyN + R"("})";
}

PreviewInfo preview(UINT32 udwChannel, UINT32 udwStream, UINT32 udwLink, UINT32 udwTrans)
{
    PreviewInfo st;
    memset(&st, 0, sizeof(st));
    st.dwChannelID = udwChannel;
    st.dwStreamType = udwStream;
    st.dwLinkMode = udwLink;
    st.dwTransType = udwTrans;
    return st;
}

PlayBackCond playBack()
{
    PlayBackCond st;
    memset(&st, 0, sizeof(st));
    st.dwChannelID = 3;
    st.tBeginTime = 1700000000;
    st.tEndTime = 1700003600;
    st.dwFileType = 4;
    st.dwRecordLocation = 1;
    st.dwTransType = 2;
    st.dwServerID = 9;
    return st;
}

// A caller's buffer with a guard behind it; the guard must survive.
struct Buffer {
    char sz[260];
    char guard[8];
    Buffer()
    {
        memset(sz, 'x', sizeof(sz));
        memset(guard, 'G', sizeof(guard));
    }
    bool guarded() const { return memcmp(guard, "GGGGGGGG", sizeof(guard)) == 0; }
};

const std::string kLongUrl = "rtsp://127.0.0.1:554/" + std::string(300, 'p');
const std::string kLongUrlReply = R"({"URL":")" + kLongUrl + R"("})";

// Forty day statuses, all 1.
std::string fortyDays()
{
    std::string strData = R"({"Nums":40,"DailyStatuses":[1)";
    for (int i = 1; i < 40; ++i) {
        strData += ",1";
    }
    return strData + "]}";
}
const std::string kFortyDays = fortyDays();

const Golden kGolden[] = {
    {"StreamUrlAsksTheRsaForm",
     [](void *u) {
         Buffer b;
         BOOL r = KORVAL_GetStreamUrl(u, 2, 1, b.sz);
         EXPECT_STREQ(b.sz, "rtsp://127.0.0.1:554/live/2");
         return r;
     },
     R"({"URL":"rtsp://127.0.0.1:554/live/2"})", "POST KEY", TRUE, 0},
    {"StreamUrlCutTo259",
     [](void *u) {
         Buffer b;
         BOOL r = KORVAL_GetStreamUrl(u, 2, 1, b.sz);
         EXPECT_EQ(std::string(b.sz), kLongUrl.substr(0, 259));
         EXPECT_TRUE(b.guarded());
         return r;
     },
     kLongUrlReply, "POST KEY", TRUE, 0},
    {"StreamUrlRefusedLeavesTheBuffer",
     [](void *u) {
         Buffer b;
         BOOL r = KORVAL_GetStreamUrl(u, 2, 1, b.sz);
         EXPECT_EQ(b.sz[0], 'x');
         return r;
     },
     "{}", "POST KEY; GET PLAIN", FALSE, 60001, 60001},
    {"StreamUrlNullBuffer", [](void *u) { return KORVAL_GetStreamUrl(u, 2, 1, nullptr); }, "{}", "", FALSE, 102},
    {"StreamUrlV30AddressOnly",
     [](void *u) {
         PreviewInfo st = preview(3, 0, 1, 2);
         Buffer b;
         BOOL r = KORVAL_GetStreamUrl_V30(u, &st, b.sz, nullptr, nullptr);
         EXPECT_STREQ(b.sz, "rtsp://127.0.0.1:554/live/3");
         return r;
     },
     R"({"URL":"rtsp://127.0.0.1:554/live/3"})",
     "POST /OVRA/V1.0/Channels/3/Media/Video/Streams/0/LiveStreamURL?TransType=2&TransProtocol=0 BODY", TRUE, 0},
    {"StreamUrlV30CredentialsOfThePlainForm",
     [](void *u) {
         PreviewInfo st = preview(2, 1, 0, 0);
         Buffer url, user, pin;
         BOOL r = KORVAL_GetStreamUrl_V30(u, &st, url.sz, user.sz, pin.sz);
         EXPECT_STREQ(url.sz, "rtsp://127.0.0.1:554/plain");
         EXPECT_EQ(std::string(user.sz), std::string(63, 'v'));
         EXPECT_STREQ(pin.sz, "s3cret");
         EXPECT_EQ(user.sz[64], 'x');
         return r;
     },
     "{}", "POST KEY; GET PLAIN", TRUE, 0, 0,
     [](devsim::Server &s) {
         s.route("POST", kLive21, devsim::Reply::envelope(60002));
         s.route("GET", kLive21,
                 devsim::Reply::envelope(0, R"({"URL":"rtsp://127.0.0.1:554/plain","LoginName":")" +
                                                std::string(100, 'v') + R"(","PIN":"s3cret"})"));
     }},
    {"StreamUrlV30NullUser",
     [](void *) {
         PreviewInfo st = preview(2, 1, 0, 0);
         return KORVAL_GetStreamUrl_V30(nullptr, &st, nullptr, nullptr, nullptr);
     },
     "{}", "", FALSE, 102},
    {"StreamUrlV30NullPreview", [](void *u) { return KORVAL_GetStreamUrl_V30(u, nullptr, nullptr, nullptr, nullptr); },
     "{}", "", FALSE, 102},
    {"ReplayUrl",
     [](void *u) {
         Buffer b;
         BOOL r = KORVAL_GetReplayUrl(u, 4, 1, b.sz);
         EXPECT_STREQ(b.sz, "rtsp://127.0.0.1:554/replay/4");
         return r;
     },
     R"({"URL":"rtsp://127.0.0.1:554/replay/4"})", "GET /OVRA/V1.0/Channels/4/Media/Video/Streams/RecordURL", TRUE, 0},
    {"ReplayUrlMissingUrl",
     [](void *u) {
         Buffer b;
         return KORVAL_GetReplayUrl(u, 4, 1, b.sz);
     },
     "{}", "GET /OVRA/V1.0/Channels/4/Media/Video/Streams/RecordURL", FALSE, 204},
    {"ReplayUrlV30",
     [](void *u) {
         PlayBackCond st = playBack();
         Buffer b;
         BOOL r = KORVAL_GetReplayUrl_V30(u, &st, b.sz);
         EXPECT_STREQ(b.sz, "rtsp://127.0.0.1:554/range");
         EXPECT_EQ(st.dwChannelID, 3u);
         return r;
     },
     R"({"URL":"rtsp://127.0.0.1:554/range"})",
     "GET /OVRA/V1.0/Channels/3/Media/Video/Streams/RecordURL?Begin=1700000000&End=1700003600&Types=4&Position=1"
     "&TransType=2&ServerID=9",
     TRUE, 0},
    {"ReplayUrlV30SessionForm",
     [](void *u) {
         PlayBackCond st = playBack();
         st.dwSessionForm = 1;
         st.dwStreamIndex = 1;
         st.dwRelationOfTypes = 1;
         st.dwSessionPosition = 2;
         st.dwSessionID = 77;
         Buffer b;
         return KORVAL_GetReplayUrl_V30(u, &st, b.sz);
     },
     R"({"URL":"rtsp://127.0.0.1:554/range"})",
     "GET /OVRA/V1.0/Channels/3/Media/Video/Streams/1/RecordURL?Begin=1700000000&End=1700003600&Types=4"
     "&RelationOfTypes=1&Position=2&SessionID=77&TransType=2",
     TRUE, 0},
    {"ReplayUrlV30NullBuffer",
     [](void *u) {
         PlayBackCond st = playBack();
         return KORVAL_GetReplayUrl_V30(u, &st, nullptr);
     },
     "{}", "", FALSE, 102},
    {"ReplayUrlV30Refused",
     [](void *u) {
         PlayBackCond st = playBack();
         Buffer b;
         return KORVAL_GetReplayUrl_V30(u, &st, b.sz);
     },
     "{}",
     "GET /OVRA/V1.0/Channels/3/Media/Video/Streams/RecordURL?Begin=1700000000&End=1700003600&Types=4&Position=1"
     "&TransType=2&ServerID=9",
     FALSE, 60003, 60003},
    {"DaysOfAMonthAtMost31",
     [](void *u) {
         RecordMonthInfo stMonth = {2026, 12, 1};
         struct {
             RecordMonthStatus st;
             UINT32 guard;
         } out;
         memset(&out, 0, sizeof(out));
         out.guard = 0xA5A5A5A5u;
         BOOL r = KORVAL_QuickSearch(u, 2, &stMonth, &out.st);
         EXPECT_EQ(out.st.udwNums, 40u);
         EXPECT_EQ(out.st.audwDayStatus[0], 1u);
         EXPECT_EQ(out.st.audwDayStatus[30], 1u);
         EXPECT_EQ(out.guard, 0xA5A5A5A5u);
         return r;
     },
     kFortyDays, "GET /OVRA/V1.0/Channels/2/Media/Video/Streams/Records/DailyDistribution?Year=2026&Month=12&Position=1",
     TRUE, 0},
    {"DaysWithoutStatuses",
     [](void *u) {
         RecordMonthInfo stMonth = {2026, 1, 0};
         RecordMonthStatus st;
         memset(&st, 0, sizeof(st));
         return KORVAL_QuickSearch(u, 1, &stMonth, &st);
     },
     R"({"Nums":3})",
     "GET /OVRA/V1.0/Channels/1/Media/Video/Streams/Records/DailyDistribution?Year=2026&Month=1&Position=0", FALSE,
     204},
    {"DaysOfSeveralChannels",
     [](void *u) {
         RecordMonthChnList stChn;
         memset(&stChn, 0, sizeof(stChn));
         stChn.udwNum = 2;
         stChn.audwChannelID[0] = 1;
         stChn.audwChannelID[1] = 5;
         RecordMonthInfo stMonth = {2026, 2, 0};
         RecordMonthStatus st;
         memset(&st, 0, sizeof(st));
         BOOL r = KORVAL_QuickSearchMultiChl(u, &stChn, &stMonth, &st);
         EXPECT_EQ(st.udwNums, 2u);
         EXPECT_EQ(st.audwDayStatus[1], 1u);
         return r;
     },
     R"({"Nums":2,"DailyStatuses":[0,1]})",
     R"(PUT /OVRA/V1.0/Channels/Media/Video/Streams/Records/DailyDistribution {"ChannelIDs":[1,5],"year":2026,"Month":2,"Position":0})",
     TRUE, 0},
    {"DaysOfTooManyChannels",
     [](void *u) {
         RecordMonthChnList stChn;
         memset(&stChn, 0, sizeof(stChn));
         stChn.udwNum = KORVAL_MAX_MONTH_SEARCH_CHN_NUM + 1;
         RecordMonthInfo stMonth = {2026, 2, 0};
         RecordMonthStatus st;
         return KORVAL_QuickSearchMultiChl(u, &stChn, &stMonth, &st);
     },
     "{}", "", FALSE, 102},
    {"DaysNullStatus",
     [](void *u) {
         RecordMonthInfo stMonth = {2026, 2, 0};
         return KORVAL_QuickSearch(u, 1, &stMonth, nullptr);
     },
     "{}", "", FALSE, 102},
    {"DaysUnknownUser",
     [](void *) {
         RecordMonthInfo stMonth = {2026, 2, 0};
         RecordMonthStatus st;
         return KORVAL_QuickSearch(reinterpret_cast<void *>(0x10), 1, &stMonth, &st);
     },
     "{}", "", FALSE, 101200},
    {"MotionGridSearchNotOnOvra",
     [](void *u) {
         SmartFindCond st;
         memset(&st, 0, sizeof(st));
         st.udwChannelID = 2;
         return KORVAL_FindFileBySmart(u, &st) != nullptr ? TRUE : FALSE;
     },
     "{}", "", FALSE, 10806},
    {"MotionGridSearchNullCond", [](void *u) { return KORVAL_FindFileBySmart(u, nullptr) != nullptr ? TRUE : FALSE; },
     "{}", "", FALSE, 102},
};

class UrlGolden : public korval_test::ExportedDeviceTest, public ::testing::WithParamInterface<Golden> {};

// "POST KEY" and "GET PLAIN" stand for the two forms of the live request of
// channel 2, stream 1; "BODY" for the key body after another target.
std::string expand(const std::string &strRequest)
{
    std::string out = strRequest;
    const std::string strKey = std::string("POST ") + kLive21 + kLive21Query + " " + keyBody();
    const std::string strPlain = std::string("GET ") + kLive21 + kLive21Query;
    for (size_t pos; (pos = out.find("POST KEY")) != std::string::npos;) {
        out.replace(pos, 8, strKey);
    }
    for (size_t pos; (pos = out.find("GET PLAIN")) != std::string::npos;) {
        out.replace(pos, 9, strPlain);
    }
    for (size_t pos; (pos = out.find(" BODY")) != std::string::npos;) {
        out.replace(pos, 5, " " + keyBody());
    }
    return out;
}

TEST_P(UrlGolden, RequestOutputAndLastError)
{
    const Golden &g = GetParam();
    reply(g.replyData, g.status);
    if (g.routes) {
        g.routes(server);
    }
    s_pSingleObj->setLastError(77);
    EXPECT_EQ(g.call(lpUserID), g.result);
    EXPECT_EQ(sent(), expand(g.request));
    EXPECT_EQ(s_pSingleObj->getLastError(), g.result ? 77u : g.lastError);
}

INSTANTIATE_TEST_SUITE_P(Exports, UrlGolden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

}  // namespace
