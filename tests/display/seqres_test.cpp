// Sequence resources and sequence control against the controller devsim
// keeps them on: inputs' credentials go out protected (each input names its
// own key), caller arrays too small give 18 with the needed count, window
// counts above the record's 288 are refused, and the control requests send
// what the device reads back.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "src/device/ovra/NetOVRA.h"
#include "seq_test_support.h"
#include "source_key_rows.h"
#include "zr_fixture.h"
#include "common/base/korval_errors.h"

namespace zr_test {

namespace {

using ns_Velkit::CNetOVRA;

// Exercises sequence resources, their bindings to scene windows and sequence control, judging a
// call by its result and last error and by what the simulated controller received or kept. SetUp
// prepares the wall store and the source key mode; resource builds a record over a vector of
// inputs, and lastBody parses the request that went out. Tests work first on the controller's own
// store and call keepWalls again with canned replies where a certain reply shape or failure is
// needed. Checks that nothing was sent, or sent once, depend on the request log being empty
// beforehand.
constexpr const char kRsaV11[] = "GET /OVRA/V1.1/System/Security/RSA";
constexpr const char kResources[] = "/OVRA/V1.0/System/Displayer/SequenceRes";
constexpr const char kScenes[] = "/OVRA/V1.0/System/Displayer/TVWalls/1/Scenes/";
// The last error when a successful reply lacks a node the read needs, for example
// "SequenceResList" or "SequenceList".
constexpr UINT32 kMissingNode = 0xFFFFFFFFu;

using Tree = JsonTree;

class SeqResTest : public WallControllerTest {
protected:
    void SetUp() override
    {
        // The base class goes first: the lines after it use the controller and the login handle,
        // which display() dereferences.
        WallControllerTest::SetUp();
        keepWalls();
        setSourceKeyMode(display(), *device, 2);
    }
    // The public handle is opaque to callers; the cast holds because this fixture logs in to an
    // OVRA device. It returns a reference, so changes to the login info act on the live session.
    ns_Velkit::CDisplayOVRA &display() { return static_cast<CNetOVRA *>(lpUserID)->manager().ovraAreaDisplay(); }

    // A resource of n inputs; input i carries credentials when its bit of
    // udwFlags is set.
    ZRSeqResInfo resource(std::vector<ZRSeqResVideoIn> &inputs, uint32_t udwNum, uint32_t udwFlags)
    {
        inputs.assign(udwNum, ZRSeqResVideoIn{});
        for (uint32_t i = 0; i < udwNum; ++i) {
            ZRSeqResVideoIn &in = inputs[i];
            in.udwIndex = i;
            // The values depend on i, so a swapped input shows: input 2 has channel 102, preset 9
            // and an address ending in /2.
            in.udwVideoInChannelID = 100 + i;
            put(in.szURL, "rtsp://10.0.0.9/" + std::to_string(i));
            in.udwStreamID = 1;
            // With udwFlags 0x2, input 0 gets 0, input 1 gets (2 >> 1) & 1 = 1 and input 2 gets 0.
            // The shift limits udwNum to 32.
            in.udwCredentialFlag = (udwFlags >> i) & 1u;
            // Name and PIN are filled even with the flag off, so their absence from a body shows
            // that the flag decides.
            put(in.szLoginName, "user" + std::to_string(i));
            put(in.szPIN, "pin-" + std::to_string(i));
            in.udwPreset = 7 + i;
            in.udwType = 2;
        }
        ZRSeqResInfo st{};
        put(st.stBasicInfo.szName, "lobby");
        put(st.stBasicInfo.szDesc, "ground floor");
        st.stBasicInfo.dwEnabled = 1;
        st.udwIntervalTime = 15;
        st.udwManageType = 3;
        st.udwVideoInNum = udwNum;
        st.pstVideoInList = inputs.empty() ? nullptr : inputs.data();
        return st;
    }
    Tree lastBody(const std::string &strLine) { return lastBodyOf(server, strLine); }
};

}  // namespace

// One resource is added, read, listed, modified and deleted. The three writes raise the wall's
// change number by one each, checked as +1, +2 and +3 from the value taken before the add.
TEST_F(SeqResTest, ResourceRoundTrip)
{
    std::vector<ZRSeqResVideoIn> inputs;
    ZRSeqResInfo stRes = resource(inputs, 3, 0x2);
    const UINT32 udwBefore = device->wallLastChange();
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_AddSequenceResource(lpUserID, &stRes, &udwLastChange)) << KORVAL_GetLastError();
    EXPECT_EQ(udwLastChange, udwBefore + 1);
    // The add writes the new ID and order number back into the caller's record; the read, modify
    // and delete below address the resource by that ID.
    EXPECT_NE(stRes.stBasicInfo.udwID, 0u);
    EXPECT_EQ(stRes.stBasicInfo.udwOrderNO, stRes.stBasicInfo.udwID);
    // The controller holds the login in plain form although the body below must not, so the two
    // checks together show that the PIN was protected in a way the device can undo.
    ASSERT_EQ(device->sourceCredentials().size(), 1u);
    EXPECT_EQ(device->sourceCredentials()[0].loginName, "user1");
    EXPECT_EQ(device->sourceCredentials()[0].pin, "pin-1");

    // Only the input with credentials names the key; the PIN is never plain.
    Tree pBody = lastBody(std::string("POST ") + kResources);
    ASSERT_NE(pBody, nullptr);
    const cJSON *pList = cJSON_GetObjectItem(pBody.get(), "VideoInList");
    ASSERT_EQ(cJSON_GetArraySize(pList), 3);
    const cJSON *pPlainInput = cJSON_GetArrayItem(pList, 0);
    const cJSON *pKeyedInput = cJSON_GetArrayItem(pList, 1);
    EXPECT_EQ(cJSON_GetObjectItem(pPlainInput, "RSAPublicKey"), nullptr);
    EXPECT_EQ(cJSON_GetObjectItem(pPlainInput, "PIN"), nullptr);
    EXPECT_NE(cJSON_GetObjectItem(pKeyedInput, "RSAPublicKey"), nullptr);
    EXPECT_STRNE(cJSON_GetStringValue(cJSON_GetObjectItem(pKeyedInput, "PIN")), "pin-1");
    // The preset is 7 + 1 for input 1, so the right item was picked from the list.
    EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(pKeyedInput, "Preset")), 8);

    // The read: too small an array is 18 with the needed count, nothing written.
    std::vector<ZRSeqResVideoIn> readBack(3);
    ZRSeqResInfo stRead{};
    stRead.stBasicInfo.udwID = stRes.stBasicInfo.udwID;
    // The count is the array's capacity on the way in and the number of inputs on the way out. The
    // array really holds 3, but 2 is claimed; the refused call raises the count to 3, so the
    // repeated call succeeds with the same record.
    stRead.udwVideoInNum = 2;
    stRead.pstVideoInList = readBack.data();
    EXPECT_FALSE(KORVAL_ZR_GetSequenceResource(lpUserID, &stRead));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrBufferTooSmall);
    EXPECT_EQ(stRead.udwVideoInNum, 3u);
    EXPECT_EQ(readBack[0].udwVideoInChannelID, 0u);
    ASSERT_TRUE(KORVAL_ZR_GetSequenceResource(lpUserID, &stRead)) << KORVAL_GetLastError();
    EXPECT_STREQ(stRead.stBasicInfo.szName, "lobby");
    EXPECT_EQ(stRead.udwIntervalTime, 15u);
    EXPECT_EQ(stRead.udwManageType, 3u);
    EXPECT_EQ(readBack[2].udwVideoInChannelID, 102u);
    EXPECT_STREQ(readBack[2].szURL, "rtsp://10.0.0.9/2");
    EXPECT_EQ(readBack[2].udwPreset, 9u);
    EXPECT_STREQ(readBack[1].szPIN, "") << "credentials are never read back";

    // The list, with the same capacity rule.
    ZRSeqResBasicInfo astList[2] = {};
    // A capacity of 0 is claimed although the array has room for two. The refusal sets udwNum to
    // 1, which then serves as the capacity of the second call.
    UINT32 udwNum = 0;
    EXPECT_FALSE(KORVAL_ZR_GetSequenceResList(lpUserID, &udwNum, astList));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrBufferTooSmall);
    EXPECT_EQ(udwNum, 1u);
    ASSERT_TRUE(KORVAL_ZR_GetSequenceResList(lpUserID, &udwNum, astList)) << KORVAL_GetLastError();
    EXPECT_EQ(udwNum, 1u);
    EXPECT_EQ(astList[0].udwID, stRes.stBasicInfo.udwID);
    EXPECT_STREQ(astList[0].szDesc, "ground floor");

    // Modify: no inputs is an empty list.
    stRes.udwVideoInNum = 0;
    put(stRes.stBasicInfo.szName, "hall");
    ASSERT_TRUE(KORVAL_ZR_ModifySequenceResource(lpUserID, &stRes, &udwLastChange)) << KORVAL_GetLastError();
    EXPECT_EQ(udwLastChange, udwBefore + 2);
    // The assignment frees the first tree, so pList and the two input pointers taken from it must
    // not be used from here on.
    pBody = lastBody(std::string("PUT ") + kResources + "/" + std::to_string(stRes.stBasicInfo.udwID));
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(pBody.get(), "VideoInList")), 0);
    // stRead still holds 3 from the earlier read, which is capacity enough; the call brings it
    // down to 0.
    ASSERT_TRUE(KORVAL_ZR_GetSequenceResource(lpUserID, &stRead));
    EXPECT_STREQ(stRead.stBasicInfo.szName, "hall");
    EXPECT_EQ(stRead.udwVideoInNum, 0u);

    server.clearRequests();
    // A null result pointer is refused before anything goes out, as the empty log shows. The
    // resource therefore still exists for the real delete that follows.
    EXPECT_FALSE(KORVAL_ZR_DeleteSequenceResource(lpUserID, stRes.stBasicInfo.udwID, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(requestLines().empty());
    ASSERT_TRUE(KORVAL_ZR_DeleteSequenceResource(lpUserID, stRes.stBasicInfo.udwID, &udwLastChange));
    EXPECT_EQ(udwLastChange, udwBefore + 3);
    EXPECT_FALSE(KORVAL_ZR_GetSequenceResource(lpUserID, &stRead));
    // The controller's own code reaches the caller unchanged.
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(devsim::OvraWallSeq::kNoSuchResource));
}

// Add and modify answer the flag x key-mode table like every source-sending
// request; an input's key object goes only with protected credentials.
TEST_F(SeqResTest, CredentialRows)
{
    std::vector<ZRSeqResVideoIn> inputs;
    ZRSeqResInfo stRes = resource(inputs, 1, 0);
    UINT32 udwLastChange = 0;
    // Added without credentials, just to have a stored resource whose ID the modify path can name.
    ASSERT_TRUE(KORVAL_ZR_AddSequenceResource(lpUserID, &stRes, &udwLastChange));
    const std::string strModify = std::string("PUT ") + kResources + "/" + std::to_string(stRes.stBasicInfo.udwID);
    for (const SourceKeyRow &row : sourceKeyRows()) {
        SCOPED_TRACE(sourceKeyTrace(row));
        // stRes points at this element, so the flag changes for both calls without touching the
        // record.
        inputs[0].udwCredentialFlag = row.udwFlag;
        struct Call {
            const char *pszName;
            std::string strLine;
            // Holds the call back until the key mode is set and the log is cleared further down.
            // The lambdas capture by reference, so they are run within this pass of the loop.
            std::function<BOOL()> call;
        };
        const Call calls[] = {
            {"add", std::string("POST ") + kResources,
             [&] {
                 // The add writes a new ID into its record, and on stRes itself that would break
                 // the match with strModify. The copy is shallow and shares the inputs.
                 ZRSeqResInfo stNew = stRes;  // keeps the modified resource's ID
                 return KORVAL_ZR_AddSequenceResource(lpUserID, &stNew, &udwLastChange);
             }},
            {"modify", strModify, [&] { return KORVAL_ZR_ModifySequenceResource(lpUserID, &stRes, &udwLastChange); }},
        };
        for (const Call &c : calls) {
            SCOPED_TRACE(c.pszName);
            // Set again for each call, so that the modify starts from the same key state as the
            // add before it, whatever that one fetched.
            setSourceKeyMode(display(), *device, row.dwMode);
            // The controller's list keeps growing over the rows, so growth is compared and not the
            // total.
            const size_t uBefore = device->sourceCredentials().size();
            server.clearRequests();
            ASSERT_TRUE(c.call()) << KORVAL_GetLastError();
            Tree pBody = lastBody(c.strLine);
            EXPECT_EQ(count(requestLines(), kRsaV11), row.bFetchesKey ? 1u : 0u);
            ASSERT_EQ(device->sourceCredentials().size(), uBefore + (row.udwFlag == 1 ? 1u : 0u));
            const cJSON *pInput = cJSON_GetArrayItem(cJSON_GetObjectItem(pBody.get(), "VideoInList"), 0);
            // Key object and login name follow the flag alone; the key mode decides just whether
            // the key had to be fetched first.
            EXPECT_EQ(cJSON_GetObjectItem(pInput, "RSAPublicKey") != nullptr, row.udwFlag == 1);
            EXPECT_EQ(cJSON_GetObjectItem(pInput, "LoginName") != nullptr, row.udwFlag == 1);
        }
    }
}

// 60068: one key fetch, one resend; a second 60068 is the answer. Without a
// key to be had nothing is sent.
TEST_F(SeqResTest, KeyRefreshAndKeyFailure)
{
    std::vector<ZRSeqResVideoIn> inputs;
    // Both inputs carry credentials, yet one key fetch has to serve the whole request.
    ZRSeqResInfo stRes = resource(inputs, 2, 0x3);
    // The controller changes its key while the client still holds the old one. The first POST is
    // refused, the key is fetched and the request sent again, which makes the two POSTs and one
    // fetch counted below.
    device->rotateKey();
    server.clearRequests();
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_AddSequenceResource(lpUserID, &stRes, &udwLastChange)) << KORVAL_GetLastError();
    std::vector<std::string> lines = requestLines();
    EXPECT_EQ(count(lines, std::string("POST ") + kResources), 2u);
    EXPECT_EQ(count(lines, kRsaV11), 1u);

    // Each PUT now gets 60068, so the resend is refused too. The single fetch counted below shows
    // that the call gives up instead of going round again.
    keepWalls(true, {{"PUT", std::string(kResources) + "/*", devsim::Reply::envelope(60068)}});
    // A marker: the failed modify must leave the caller's value alone.
    udwLastChange = 55;
    EXPECT_FALSE(KORVAL_ZR_ModifySequenceResource(lpUserID, &stRes, &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), 60068u);
    EXPECT_EQ(udwLastChange, 55u);
    lines = requestLines();
    EXPECT_EQ(count(lines, kRsaV11), 1u);

    // A key that cannot encrypt and a device that gives no other.
    keepWalls();
    // Both ways to a key are closed: V1.1 is switched off and V1.0 answers 60001. That code, from
    // the key request, is what the add reports.
    device->setRsaV11(false);
    server.route("GET", "/OVRA/V1.0/System/Security/RSA", devsim::Reply::envelope(60001));
    // The local copy has no effect until setLoginInfo puts it back. Bad key material held by the
    // client forces the add to look for another key.
    ns_Velkit::DevLoginInfo st = display().getLoginInfo();
    st.m_strRSAPublicKeyN = "00";
    display().setLoginInfo(st);
    const size_t uBefore = device->sourceCredentials().size();
    EXPECT_FALSE(KORVAL_ZR_AddSequenceResource(lpUserID, &stRes, &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), 60001u);
    EXPECT_EQ(count(requestLines(), std::string("POST ") + kResources), 0u);
    EXPECT_EQ(device->sourceCredentials().size(), uBefore);
}

// Reply shapes of the list and the single read, and caller records that
// cannot be used.
TEST_F(SeqResTest, ResourceReplyShapes)
{
    const std::string strItems = "[{\"ID\":4,\"Name\":\"a\"},{\"ID\":5,\"Name\":\"b\"}]";
    struct Row {
        const char *pszName;
        std::string strData;
        UINT32 udwCapacity;
        UINT32 udwError;  // 0: success
        UINT32 udwCount;
    };
    // With room for 5, "Num" 3 and two items give 2, the items really there. The capacity check
    // goes by "Num": room for 2 is refused and 3 reported, though two items would fit. No "Num" is
    // a success with nothing read, while a missing list is an error that leaves the caller's 5 in
    // place.
    const Row rows[] = {
        {"Num 3 with two items", "{\"Num\":3,\"SequenceResList\":" + strItems + "}", 5, 0, 2},
        {"Num 3 for a capacity of 2", "{\"Num\":3,\"SequenceResList\":" + strItems + "}", 2, 18, 3},
        {"no Num", "{\"SequenceResList\":" + strItems + "}", 5, 0, 0},
        {"no list", "{\"Num\":1}", 5, kMissingNode, 5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        keepWalls(true, {{"GET", kResources, devsim::Reply::envelope(0, row.strData)}});
        // Five entries match the largest capacity claimed in the rows, so udwCapacity never
        // promises more room than there is.
        ZRSeqResBasicInfo astList[5] = {};
        UINT32 udwNum = row.udwCapacity;
        EXPECT_EQ(KORVAL_ZR_GetSequenceResList(lpUserID, &udwNum, astList), row.udwError == 0 ? TRUE : FALSE);
        if (row.udwError != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), row.udwError);
        }
        EXPECT_EQ(udwNum, row.udwCount);
        // The second item has ID 5. In the other rows the entry must still be zero, so neither a
        // refusal nor a count of 0 writes to it.
        EXPECT_EQ(astList[1].udwID, row.udwError == 0 && row.udwCount == 2 ? 5u : 0u);
    }

    keepWalls(true, {{"GET", std::string(kResources) + "/*", devsim::Reply::envelope(0, "{\"Name\":\"x\"}")}});
    ZRSeqResInfo stRead{};
    // The reply has a name but no input list. The call fails, yet the name read before that stays
    // in the record, so a caller cannot take a failed read to mean an untouched record.
    EXPECT_FALSE(KORVAL_ZR_GetSequenceResource(lpUserID, &stRead));
    EXPECT_EQ(KORVAL_GetLastError(), kMissingNode);
    EXPECT_STREQ(stRead.stBasicInfo.szName, "x");

    // A count with no array behind it sends nothing.
    keepWalls();
    std::vector<ZRSeqResVideoIn> inputs;
    ZRSeqResInfo stRes = resource(inputs, 0, 0);
    // With no inputs, resource left the list pointer null; raising the count makes the two
    // disagree.
    stRes.udwVideoInNum = 2;
    UINT32 udwLastChange = 0;
    EXPECT_FALSE(KORVAL_ZR_AddSequenceResource(lpUserID, &stRes, &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(requestLines().empty());
}

// A resource bound to windows of the scene, played, timed and unbound.
TEST_F(SeqResTest, SceneBindingRoundTrip)
{
    std::vector<ZRSeqResVideoIn> inputs;
    ZRSeqResInfo stRes = resource(inputs, 1, 0);
    UINT32 udwLastChange = 0;
    // The binding refers to the resource by ID, so the resource has to be stored first.
    ASSERT_TRUE(KORVAL_ZR_AddSequenceResource(lpUserID, &stRes, &udwLastChange));

    std::unique_ptr<ZRSeqResBindInfo> pBind(new ZRSeqResBindInfo{});
    pBind->udwSequenceResID = stRes.stBasicInfo.udwID;
    pBind->udwInterval = 20;
    pBind->udwWinNum = 3;
    // All entries are filled although the count is 3, so the three windows found in the body show
    // that the count sets the length. Entry i is window 10 + i, hence 12 at index 2.
    for (UINT32 i = 0; i < KORVAL_ZR_MAX_SEQ_WINDOW_NUM; ++i) {
        pBind->audwWindowList[i] = 10 + i;
    }
    const UINT32 udwBefore = device->wallLastChange();
    ASSERT_TRUE(KORVAL_ZR_BindSequenceResToScene(lpUserID, 1, pBind.get(), &udwLastChange)) << KORVAL_GetLastError();
    EXPECT_EQ(udwLastChange, udwBefore + 1);
    // The bind call writes the binding's ID into the record; modify, play control, interval and
    // delete all address the binding by it, not by the resource's ID.
    EXPECT_NE(pBind->udwID, 0u);
    Tree pBody = lastBody(std::string("POST ") + kScenes + "Sequence");
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(pBody.get(), "WinNum")), 3);
    const cJSON *pWindows = cJSON_GetObjectItem(pBody.get(), "WindowList");
    ASSERT_EQ(cJSON_GetArraySize(pWindows), 3);
    EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetArrayItem(pWindows, 2)), 12);

    // Window counts: none is an empty array, the record's 288 all go, more is refused.
    const std::string strModify = std::string("PUT ") + kScenes + "Sequence/" + std::to_string(pBind->udwID);
    // 288 and 289 lie on either side of the limit. Too many windows are refused outright, not cut
    // as the entries of a sequence plan are.
    for (UINT32 udwWinNum : {0u, 288u, 289u, 300u}) {
        SCOPED_TRACE(udwWinNum);
        pBind->udwWinNum = udwWinNum;
        // Cleared for each count, so the empty log of a refused call and the body of an accepted
        // one belong to this pass.
        server.clearRequests();
        const BOOL bOk = KORVAL_ZR_ModifySequenceResToScene(lpUserID, 1, pBind.get(), &udwLastChange);
        ASSERT_EQ(bOk, udwWinNum <= 288 ? TRUE : FALSE);
        if (!bOk) {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
            EXPECT_TRUE(requestLines().empty());
            continue;
        }
        pBody = lastBody(strModify);
        ASSERT_NE(pBody, nullptr);
        EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(pBody.get(), "WindowList")), static_cast<int>(udwWinNum));
        // cJSON_GetArraySize also gives 0 for a missing node, so the type check is what proves an
        // empty array for a count of 0.
        EXPECT_TRUE(cJSON_IsArray(cJSON_GetObjectItem(pBody.get(), "WindowList")));
    }

    // Play control and the interval of the binding.
    ZRSeqPlayCtrlInfo stCtrl = {pBind->udwID, 1};
    ASSERT_TRUE(KORVAL_ZR_SequencePlayControl(lpUserID, 1, &stCtrl)) << KORVAL_GetLastError();
    ZRSeqIntervalInfo stInterval = {pBind->udwID, 45};
    ASSERT_TRUE(KORVAL_ZR_SetSequencePlayIntervalInfo(lpUserID, 1, &stInterval)) << KORVAL_GetLastError();
    // Starts at 0, so the 45 checked below must have come from the device.
    ZRSeqIntervalInfo stReadInterval = {pBind->udwID, 0};
    ASSERT_TRUE(KORVAL_ZR_GetSequencePlayIntervalInfo(lpUserID, 1, &stReadInterval)) << KORVAL_GetLastError();
    EXPECT_EQ(stReadInterval.udwSequenceInterval, 45u);

    // Taken anew because the modify calls above may have moved the change number since udwBefore.
    const UINT32 udwBeforeDelete = device->wallLastChange();
    ASSERT_TRUE(KORVAL_ZR_DeleteSequenceResToScene(lpUserID, 1, pBind->udwID, &udwLastChange));
    EXPECT_EQ(udwLastChange, udwBeforeDelete + 1);
    // The interval belongs to the binding, so reading it after the delete gives the device's code
    // for an unknown binding.
    EXPECT_FALSE(KORVAL_ZR_GetSequencePlayIntervalInfo(lpUserID, 1, &stReadInterval));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(devsim::OvraWallSeq::kNoSuchBinding));
}

// The sequences windows run: control and interval per window, then the
// status list.
TEST_F(SeqResTest, WindowSequencesAndStatusList)
{
    EXPECT_EQ(KORVAL_ZR_FindSequenceStatusList(lpUserID, 1), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END) << "no window runs a sequence";

    // The last argument comes back as the window's status: 1 for window 4 and 2 for window 6.
    // These two calls also give the list below its records, in that order.
    ASSERT_TRUE(KORVAL_ZR_ControlSequence(lpUserID, 1, 4, 1)) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_ZR_ControlSequence(lpUserID, 1, 6, 2));
    ASSERT_TRUE(KORVAL_ZR_ModifySequenceInterval(lpUserID, 1, 4, 30)) << KORVAL_GetLastError();
    Tree pBody = lastBody(std::string("PUT ") + kScenes + "Windows/ModifySequenceInterval");
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(pBody.get(), "SequenceInterval")), 30);

    LPVOID lpFind = KORVAL_ZR_FindSequenceStatusList(lpUserID, 1);
    ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
    ZRSeqStatusInfo stStatus{};
    ASSERT_TRUE(KORVAL_ZR_FindNextSequenceStatus(lpFind, &stStatus));
    EXPECT_EQ(stStatus.udwWindowID, 4u);
    EXPECT_EQ(stStatus.udwStatus, 1u);
    ASSERT_TRUE(KORVAL_ZR_FindNextSequenceStatus(lpFind, &stStatus));
    EXPECT_EQ(stStatus.udwWindowID, 6u);
    EXPECT_EQ(stStatus.udwStatus, 2u);
    // The end of this list is KORVAL_E_FIND_END, the same code as for an empty one, where the
    // sequence plans report KORVAL_E_FIND_HANDLE.
    EXPECT_FALSE(KORVAL_ZR_FindNextSequenceStatus(lpFind, &stStatus));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_ZR_FindCloseSequenceStatus(lpFind));

    // The array, not "Num", counts; "Num" 0 is an empty list whatever follows.
    const std::string strPath = std::string(kScenes) + "Windows/Sequence";
    const std::string strItems = "[{\"WindowID\":1,\"Status\":1},{\"WindowID\":2},{\"WindowID\":3}]";
    // "Num" says 2 but three items follow, and all three must be walked. In the plan list the same
    // mismatch would stop at 2, so the two readers cannot be swapped.
    keepWalls(true, {{"GET", strPath, devsim::Reply::envelope(0, "{\"Num\":2,\"SequenceList\":" + strItems + "}")}});
    lpFind = KORVAL_ZR_FindSequenceStatusList(lpUserID, 1);
    ASSERT_NE(lpFind, nullptr);
    size_t uRecords = 0;
    while (KORVAL_ZR_FindNextSequenceStatus(lpFind, &stStatus)) {
        ++uRecords;
    }
    EXPECT_EQ(uRecords, 3u);
    EXPECT_TRUE(KORVAL_ZR_FindCloseSequenceStatus(lpFind));
    // The same three items with "Num" 0 give a null handle and no record.
    keepWalls(true, {{"GET", strPath, devsim::Reply::envelope(0, "{\"Num\":0,\"SequenceList\":" + strItems + "}")}});
    EXPECT_EQ(KORVAL_ZR_FindSequenceStatusList(lpUserID, 1), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    // A positive "Num" without the array is an error of its own, kept apart from an empty list by
    // its code.
    keepWalls(true, {{"GET", strPath, devsim::Reply::envelope(0, "{\"Num\":2}")}});
    EXPECT_EQ(KORVAL_ZR_FindSequenceStatusList(lpUserID, 1), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kMissingNode);
}

// The pane bind service and the older sequence configuration: the bodies
// the device reads, failures reported with the device's code.
TEST_F(SeqResTest, PaneBindServiceAndSequenceCfg)
{
    // Filled by position: 2 and 3 must turn up as window and pane in the path, and 44 as the
    // channel inside "PaneBindInfo".
    ZRPaneBindService stPane = {1, 2, 3, 1, 44, 2};
    ASSERT_TRUE(KORVAL_ZR_ModifyPaneBindService(lpUserID, &stPane)) << KORVAL_GetLastError();
    Tree pBody = lastBody(std::string("PUT ") + kScenes + "Windows/2/Panes/3/BindInfo");
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(cJSON_GetObjectItem(pBody.get(), "PaneBindInfo"),
                                                       "VideoInChannelID")),
              44);

    // Also filled by position. The fourth value, 5, goes out as "ResourceID", the second key, so
    // the body does not follow the record's order.
    ZRSequenceCfg stCfg = {1, 8, 2, 5, 1};
    ASSERT_TRUE(KORVAL_ZR_SetSequenceCfg(lpUserID, &stCfg)) << KORVAL_GetLastError();
    // Shares its path with the scene bindings: POST here creates a binding, PUT with an ID after
    // it modifies one, and PUT without an ID is this older configuration.
    const std::string strCfg = std::string("PUT ") + kScenes + "Sequence";
    pBody = lastBody(strCfg);
    ASSERT_NE(pBody, nullptr);
    std::vector<std::string> keys;
    for (const cJSON *p = pBody->child; p != nullptr; p = p->next) {
        keys.push_back(p->string);
    }
    // Comparing the whole vector fixes the order of the keys and fails on any extra one.
    EXPECT_EQ(keys, (std::vector<std::string>{"SequenceID", "ResourceID", "ResourceType", "OptionType"}));
    EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(pBody.get(), "ResourceID")), 5);

    keepWalls(true, {{"PUT", std::string(kScenes) + "Sequence", devsim::Reply::envelope(60050)}});
    EXPECT_FALSE(KORVAL_ZR_SetSequenceCfg(lpUserID, &stCfg));
    EXPECT_EQ(KORVAL_GetLastError(), 60050u);
    // The canned reply is still in place, so KORVAL_E_INVALID_PARAM in place of 60050 shows that
    // the null record was refused without using the device's answer.
    EXPECT_FALSE(KORVAL_ZR_SetSequenceCfg(lpUserID, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

}  // namespace zr_test
