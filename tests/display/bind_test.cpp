// Live bindings of panes, sequence bindings of windows and the streams a wall
// decodes, against the controller devsim keeps them on: credentials go out
// protected and come back unscrambled, the 128-source cap holds both ways,
// and the list replies' counts never outrun what was read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "src/device/ovra/NetOVRA.h"
#include "seq_test_support.h"
#include "source_key_rows.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

using ns_Velkit::CNetOVRA;

constexpr const char kRsaV11[] = "GET /OVRA/V1.1/System/Security/RSA";
constexpr const char kWindows[] = "/OVRA/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/";

std::string scrambled(const std::string &strPlain)
{
    char szOut[ns_Velkit::kScrambledTextSize] = {};
    ns_Velkit::CCommonFunc::scramblePasswd(strPlain.c_str(), szOut);
    return szOut;
}

class BindTest : public WallControllerTest {
protected:
    void SetUp() override
    {
        WallControllerTest::SetUp();
        keepWalls();
        device->setSourceScrambler(scrambled);
        setSourceKeyMode(display(), *device, 2);
    }
    ns_Velkit::CDisplayOVRA &display() { return static_cast<CNetOVRA *>(lpUserID)->manager().ovraAreaDisplay(); }
    ZRVideoSource source(uint32_t udwFlag)
    {
        ZRVideoSource st{};
        st.udwVideoInID = 4;
        put(st.szURL, "rtsp://10.0.0.9:554/main");
        st.udwStreamID = 2;
        st.udwCredentialFlag = udwFlag;
        put(st.szLoginName, "camera-admin");
        put(st.szPIN, "Secret:Pin7");
        st.udwTransMode = 1;
        st.udwType = 3;
        st.udwManageType = 5;
        return st;
    }
    std::unique_ptr<ZRSequenceBindInfo> sequence(uint32_t udwWindowID, uint32_t udwNum)
    {
        std::unique_ptr<ZRSequenceBindInfo> p(new ZRSequenceBindInfo{});
        p->udwWindowID = udwWindowID;
        p->udwNum = udwNum;
        for (uint32_t i = 0; i < KORVAL_ZR_MAX_SEQ_SOURCE_NUM; ++i) {
            ZRSequenceSource &s = p->astSources[i];
            s.udwSequenceInterval = 10 + i;
            s.udwPreset = i;
            s.udwVideoInChannelID = 100 + i;
            put(s.szURL, "rtsp://10.0.0.9/" + std::to_string(i));
            s.udwCredentialFlag = i % 2;
            put(s.szLoginName, "user" + std::to_string(i));
            put(s.szPIN, "pin-" + std::to_string(i));
        }
        return p;
    }
    // The bodies of the authenticated requests "METHOD path" since the last call.
    std::vector<std::string> bodiesOf(const std::string &strLine)
    {
        std::vector<std::string> bodies;
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated && r.method + " " + r.target == strLine) {
                bodies.push_back(r.body);
            }
        }
        return bodies;
    }
};

}  // namespace

TEST_F(BindTest, LiveBindRoundTrip)
{
    ZRDisplayerID stPane = {1, 2, 3, {}};
    ZRVideoSource stSource = source(1);
    const UINT32 udwBefore = device->wallLastChange();
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_CreateLiveBind(lpUserID, &stPane, &stSource, &udwLastChange)) << KORVAL_GetLastError();
    EXPECT_EQ(udwLastChange, udwBefore + 1);
    ASSERT_EQ(device->sourceCredentials().size(), 1u);
    EXPECT_EQ(device->sourceCredentials()[0].pin, "Secret:Pin7");
    const std::vector<std::string> bodies = bodiesOf(std::string("PUT ") + kWindows + "2/Panes/3/LiveBind");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].find("Secret:Pin7"), std::string::npos);
    EXPECT_NE(bodies[0].find("\"ManageType\":\t5"), std::string::npos) << bodies[0];

    // The read fills the source and the pane; it leaves the credential flag,
    // the decoding mode, ManageType and the text pointer alone.
    ZRVideoSource stRead{};
    stRead.udwCredentialFlag = 9;
    stRead.udwDecodeMode = 8;
    stRead.udwManageType = 7;
    ASSERT_TRUE(KORVAL_ZR_GetLiveBind(lpUserID, &stPane, &stRead)) << KORVAL_GetLastError();
    EXPECT_EQ(stRead.stDisplayerID.udwWindowID, 2u);
    EXPECT_EQ(stRead.stDisplayerID.udwPaneID, 3u);
    EXPECT_EQ(stRead.udwVideoInID, 4u);
    EXPECT_STREQ(stRead.szURL, "rtsp://10.0.0.9:554/main");
    EXPECT_STREQ(stRead.szLoginName, "camera-admin");
    EXPECT_STREQ(stRead.szPIN, "Secret:Pin7");
    EXPECT_EQ(stRead.udwType, 3u);
    EXPECT_EQ(stRead.udwCredentialFlag, 9u);
    EXPECT_EQ(stRead.udwDecodeMode, 8u);
    EXPECT_EQ(stRead.udwManageType, 7u);

    ZRDisplayerID stOther = {1, 5, 1, {}};
    ZRLiveBindResult stResult{};
    stSource.udwStreamID = 6;
    ASSERT_TRUE(KORVAL_ZR_CreateLiveBindV30(lpUserID, &stOther, &stSource, &stResult));
    EXPECT_EQ(stResult.udwStreamID, 6u);
    EXPECT_EQ(stResult.udwLastChange, udwBefore + 2);

    // The list in the device's order, then the streams those bindings decode.
    LPVOID lpFind = KORVAL_ZR_FindLiveBindList(lpUserID, 1);
    ASSERT_NE(lpFind, nullptr);
    ZRLiveBindInfo stBind{};
    ASSERT_TRUE(KORVAL_ZR_FindNextLiveBindInfo(lpFind, &stBind));
    EXPECT_EQ(stBind.stDisplayerID.udwWindowID, 2u);
    EXPECT_STREQ(stBind.szPIN, "Secret:Pin7");
    EXPECT_EQ(stBind.udwManageType, 0u) << "a listed record starts zeroed";
    ASSERT_TRUE(KORVAL_ZR_FindNextLiveBindInfo(lpFind, &stBind));
    EXPECT_EQ(stBind.stDisplayerID.udwWindowID, 5u);
    EXPECT_FALSE(KORVAL_ZR_FindNextLiveBindInfo(lpFind, &stBind));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_ZR_FindCloseLiveBindInfo(lpFind));

    lpFind = KORVAL_ZR_FindStreamList(lpUserID, 1);
    ASSERT_NE(lpFind, nullptr);
    ZRStreamInfo stStream{};
    ASSERT_TRUE(KORVAL_ZR_FindNextStreamInfo(lpFind, &stStream));
    EXPECT_EQ(stStream.stSrc.udwVideoInChannelID, 4u);
    EXPECT_STREQ(stStream.stSrc.szIPAddress, "127.0.0.1");
    EXPECT_EQ(stStream.stDest.udwWindowID, 2u);
    EXPECT_EQ(stStream.stDest.udwPaneID, 3u);
    EXPECT_EQ(stStream.stResolution.udwHeight, 1080u);
    ASSERT_TRUE(KORVAL_ZR_FindNextStreamInfo(lpFind, &stStream));
    EXPECT_FALSE(KORVAL_ZR_FindNextStreamInfo(lpFind, &stStream));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_ZR_FindCloseStreamInfo(lpFind));

    ASSERT_TRUE(KORVAL_ZR_DeleteLiveBind(lpUserID, &stPane, &udwLastChange));
    EXPECT_EQ(udwLastChange, udwBefore + 3);
    EXPECT_FALSE(KORVAL_ZR_GetLiveBind(lpUserID, &stPane, &stRead));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(devsim::OvraWallSeq::kNoSuchBinding));
}

// Every source-sending request answers the flag x key-mode table alike.
TEST_F(BindTest, CredentialRows)
{
    for (const SourceKeyRow &row : sourceKeyRows()) {
        SCOPED_TRACE(sourceKeyTrace(row));
        ZRDisplayerID stPane = {1, 2, 3, {}};
        ZRVideoSource stSource = source(row.udwFlag);
        std::unique_ptr<ZRSequenceBindInfo> pSeq = sequence(7, 2);
        pSeq->astSources[0].udwCredentialFlag = row.udwFlag;
        pSeq->astSources[1].udwCredentialFlag = 0;
        struct Call {
            const char *pszName;
            std::function<BOOL(UINT32 &)> call;
        };
        const Call calls[] = {
            {"live", [&](UINT32 &u) { return KORVAL_ZR_CreateLiveBind(lpUserID, &stPane, &stSource, &u); }},
            {"sequence", [&](UINT32 &u) { return KORVAL_ZR_CreateSequenceBind(lpUserID, 1, pSeq.get(), &u); }},
        };
        for (const Call &c : calls) {
            SCOPED_TRACE(c.pszName);
            setSourceKeyMode(display(), *device, row.dwMode);
            const size_t uBefore = device->sourceCredentials().size();
            server.clearRequests();
            UINT32 udwLastChange = 0;
            ASSERT_TRUE(c.call(udwLastChange)) << KORVAL_GetLastError();
            EXPECT_EQ(count(requestLines(), kRsaV11), row.bFetchesKey ? 1u : 0u);
            const std::vector<devsim::OvraSourceCredential> creds = device->sourceCredentials();
            ASSERT_EQ(creds.size(), uBefore + (row.udwFlag == 1 ? 1u : 0u));
            if (row.udwFlag == 1) {
                EXPECT_EQ(creds.back().pin, c.pszName == std::string("live") ? "Secret:Pin7" : "pin-0");
            }
        }
    }
}

// 60068 on a create: one key fetch, one resend; a second 60068 is the answer.
TEST_F(BindTest, KeyChangedResendsOnce)
{
    ZRDisplayerID stPane = {1, 2, 3, {}};
    ZRVideoSource stSource = source(1);
    device->rotateKey();
    server.clearRequests();
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_CreateLiveBind(lpUserID, &stPane, &stSource, &udwLastChange)) << KORVAL_GetLastError();
    std::vector<std::string> lines = requestLines();
    EXPECT_EQ(count(lines, std::string("PUT ") + kWindows + "2/Panes/3/LiveBind"), 2u);
    EXPECT_EQ(count(lines, kRsaV11), 1u);

    keepWalls(true, {{"PUT", std::string(kWindows) + "*/SequenceBind", devsim::Reply::envelope(60068)}});
    std::unique_ptr<ZRSequenceBindInfo> pSeq = sequence(7, 2);
    udwLastChange = 55;
    EXPECT_FALSE(KORVAL_ZR_CreateSequenceBind(lpUserID, 1, pSeq.get(), &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), 60068u);
    EXPECT_EQ(udwLastChange, 55u);
    lines = requestLines();
    EXPECT_EQ(count(lines, std::string("PUT ") + kWindows + "7/SequenceBind"), 2u);
    EXPECT_EQ(count(lines, kRsaV11), 1u);
}

TEST_F(BindTest, SequenceBindRoundTrip)
{
    // No sources: an empty list, the key still sent.
    std::unique_ptr<ZRSequenceBindInfo> pSeq = sequence(7, 0);
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_CreateSequenceBind(lpUserID, 1, pSeq.get(), &udwLastChange)) << KORVAL_GetLastError();
    std::vector<std::string> bodies = bodiesOf(std::string("PUT ") + kWindows + "7/SequenceBind");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].find("\"VideoInSourceList\":\t[]"), std::string::npos) << bodies[0];
    EXPECT_NE(bodies[0].find("\"RSAPublicKey\""), std::string::npos);

    // More than the record holds: refused before anything is sent.
    pSeq->udwNum = KORVAL_ZR_MAX_SEQ_SOURCE_NUM + 1;
    server.clearRequests();
    EXPECT_FALSE(KORVAL_ZR_CreateSequenceBind(lpUserID, 1, pSeq.get(), &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(requestLines().empty());

    pSeq = sequence(7, KORVAL_ZR_MAX_SEQ_SOURCE_NUM);
    ASSERT_TRUE(KORVAL_ZR_CreateSequenceBind(lpUserID, 1, pSeq.get(), &udwLastChange));
    EXPECT_EQ(device->sourceCredentials().size(), KORVAL_ZR_MAX_SEQ_SOURCE_NUM / 2);
    std::unique_ptr<ZRSequenceBindInfo> pRead(new ZRSequenceBindInfo{});
    pRead->udwWindowID = 7;
    ASSERT_TRUE(KORVAL_ZR_GetSequenceBind(lpUserID, 1, pRead.get())) << KORVAL_GetLastError();
    ASSERT_EQ(pRead->udwNum, KORVAL_ZR_MAX_SEQ_SOURCE_NUM);
    const ZRSequenceSource &stLast = pRead->astSources[127];
    EXPECT_EQ(stLast.udwVideoInChannelID, 227u);
    EXPECT_EQ(stLast.udwSequenceInterval, 137u);
    EXPECT_EQ(stLast.udwPreset, 127u);
    EXPECT_STREQ(stLast.szLoginName, "user127");
    EXPECT_STREQ(stLast.szPIN, "pin-127");
    EXPECT_STREQ(pRead->astSources[126].szPIN, "") << "sent without credentials";

    // The list hands out the whole record.
    LPVOID lpFind = KORVAL_ZR_FindSequenceBindList(lpUserID, 1);
    ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
    std::unique_ptr<ZRSequenceBindInfo> pNext(new ZRSequenceBindInfo{});
    std::memset(pNext.get(), 0x5a, sizeof(*pNext));
    ASSERT_TRUE(KORVAL_ZR_FindNextSequenceBind(lpFind, pNext.get()));
    EXPECT_EQ(pNext->udwWindowID, 7u);
    EXPECT_EQ(pNext->udwNum, KORVAL_ZR_MAX_SEQ_SOURCE_NUM);
    EXPECT_STREQ(pNext->astSources[1].szPIN, "pin-1");
    EXPECT_FALSE(KORVAL_ZR_FindNextSequenceBind(lpFind, pNext.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_ZR_FindCloseSequenceBind(lpFind));

    EXPECT_FALSE(KORVAL_ZR_DeleteSequenceBind(lpUserID, 1, 7, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    ASSERT_TRUE(KORVAL_ZR_DeleteSequenceBind(lpUserID, 1, 7, &udwLastChange));
    EXPECT_EQ(KORVAL_ZR_FindSequenceBindList(lpUserID, 1), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
}

// Reply shapes the controller may send: what each list makes of them.
TEST_F(BindTest, ListReplyShapes)
{
    auto items = [](size_t n, const std::string &strItem) {
        std::string s;
        for (size_t i = 0; i < n; ++i) {
            s += (i == 0 ? "" : ",") + strItem;
        }
        return "[" + s + "]";
    };
    const std::string strStream =
        "{\"TaskNo\":1,\"Src\":{\"IPAddress\":\"10.1.2.3.4.5.6.7.8.9\"},\"Dest\":{},\"Resolution\":{}}";
    const std::string strSource = "{\"VideoInChannelID\":3}";
    struct Row {
        const char *pszName;
        std::string strPath;
        std::string strData;
        LPVOID (*find)(LPVOID, UINT32);
        bool bFound;
        UINT32 udwError;
        size_t uRecords;
    };
    const Row rows[] = {
        {"streams: Num 3, five items", "Panes/StreamInfos",
         "{\"Num\":3,\"StreamInfos\":" + items(5, strStream) + "}", KORVAL_ZR_FindStreamList, true, 0, 5},
        {"streams: Num 0", "Panes/StreamInfos", "{\"Num\":0,\"StreamInfos\":" + items(2, strStream) + "}",
         KORVAL_ZR_FindStreamList, false, 11, 0},
        {"streams: no Src", "Panes/StreamInfos", "{\"Num\":1,\"StreamInfos\":[{\"Dest\":{},\"Resolution\":{}}]}",
         KORVAL_ZR_FindStreamList, false, 0xFFFFFFFFu, 0},
        {"live: empty array", "LiveBind", "{\"Num\":4,\"LiveBindInfos\":[]}", KORVAL_ZR_FindLiveBindList, true, 0,
         0},
        {"live: no array", "LiveBind", "{\"Num\":1}", KORVAL_ZR_FindLiveBindList, false, 0xFFFFFFFFu, 0},
        {"sequence: 200 sources, empty list item", "SequenceBind",
         "{\"Num\":1,\"SequenceBindInfos\":[{\"WindowID\":2,\"VideoInSourceList\":" + items(200, strSource) +
             "},{\"WindowID\":3,\"VideoInSourceList\":[]}]}",
         KORVAL_ZR_FindSequenceBindList, true, 0, 2},
        {"sequence: item without sources", "SequenceBind", "{\"Num\":1,\"SequenceBindInfos\":[{\"WindowID\":2}]}",
         KORVAL_ZR_FindSequenceBindList, false, 0xFFFFFFFFu, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        keepWalls(true, {{"GET", std::string(kWindows) + row.strPath, devsim::Reply::envelope(0, row.strData)}});
        LPVOID lpFind = row.find(lpUserID, 1);
        ASSERT_EQ(lpFind != nullptr, row.bFound) << KORVAL_GetLastError();
        if (lpFind == nullptr) {
            EXPECT_EQ(KORVAL_GetLastError(), row.udwError);
            continue;
        }
        size_t uRecords = 0;
        std::unique_ptr<ZRSequenceBindInfo> pSeq(new ZRSequenceBindInfo{});
        ZRStreamInfo stStream{};
        ZRLiveBindInfo stLive{};
        for (;;) {
            BOOL bNext = FALSE;
            if (row.find == KORVAL_ZR_FindStreamList) {
                bNext = KORVAL_ZR_FindNextStreamInfo(lpFind, &stStream);
                if (bNext) {
                    EXPECT_STREQ(stStream.stSrc.szIPAddress, "10.1.2.3.4.5.6.") << "cut at 15";
                }
            } else if (row.find == KORVAL_ZR_FindLiveBindList) {
                bNext = KORVAL_ZR_FindNextLiveBindInfo(lpFind, &stLive);
            } else {
                bNext = KORVAL_ZR_FindNextSequenceBind(lpFind, pSeq.get());
                if (bNext) {
                    EXPECT_EQ(pSeq->udwNum, uRecords == 0 ? KORVAL_ZR_MAX_SEQ_SOURCE_NUM : 0u);
                }
            }
            if (!bNext) {
                break;
            }
            ++uRecords;
        }
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
        EXPECT_EQ(uRecords, row.uRecords);
        EXPECT_TRUE(KORVAL_ZR_FindCloseStreamInfo(lpFind));
    }
}

}  // namespace zr_test
