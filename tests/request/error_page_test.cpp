// The requests a device may answer without the reply envelope, each against
// every kind of reply a device gives: a success status without the envelope
// is the device's "done" where the request allows it, an error page (any
// other status) is its refusal whatever the page says, an error status with
// an envelope keeps the envelope's code, and the challenge of the Digest
// exchange is answered before any of that is read.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "common/base/korval_errors.h"
#include "devsim.h"
#include "support/exported_device.h"
#include "support/temp_dir.h"

namespace {

using korval_test::TempDir;

constexpr const char kPane[] = "/OVRA/V1.0/System/Displayer/TVWalls/4/Scenes/Windows/5/Panes/6/ControlPlayback";

// One request that may be answered without the envelope: the export, the
// path the reply is set on, and what a success status without the envelope
// makes of it.
struct Road {
    const char *name;
    const char *method;
    const char *path;
    // The call, with a local file and a task number (the one it hands back,
    // when bHandsTask).
    std::function<BOOL(void *lpUserID, const std::string &strFile, char *pszTask)> call;
    uint32_t bareSuccess;  // last error of a 200 without the envelope, 0: success
    bool bHandsTask = false;
};

BOOL upgradeChannels(void *u, const std::string &strFile, char *pszTask)
{
    UpgradeChlInfo st{};
    st.dwUpgradeType = 3;
    st.udwChannelNum = 2;
    st.audwChannelIDs[0] = 3;
    st.audwChannelIDs[1] = 4;
    std::snprintf(st.szFilePath, sizeof(st.szFilePath), "%s", strFile.c_str());
    return KORVAL_UpgradeDeviceChl(u, &st, pszTask);
}

const Road kRoads[] = {
    {"UpgradeRecvCard", "POST", "/OVRA/V1.0/System/Displayer/ReceiveCard/Upgrade",
     [](void *u, const std::string &f, char *) { return KORVAL_ZR_UpgradeRecvCard(u, f.c_str()); }, 0},
    {"UploadEMapPic", "POST", "/OVRA/V1.0/EMaps/Pictures/7/Upload",
     [](void *u, const std::string &f, char *) { return KORVAL_UploadEMapPic(u, f.c_str(), 7); }, 0},
    {"ControlPlayback", "PUT", kPane,
     [](void *u, const std::string &, char *) {
         ZRDisplayerID stPane = {4, 5, 6, {1, 2, 3, 4}};
         ZRPlaybackParam stParam = {2, 4, 2};
         return KORVAL_ZR_ControlPlayback(u, &stPane, &stParam);
     },
     0},
    // Both uploads of the channel upgrade take this path (the older one after
    // the first failed).
    {"UpgradeDeviceChl", "POST", "/OVRA/V1.0/Channels/System/UploadFirmware", upgradeChannels, 0, true},
    // The device's own upload takes only an envelope as success.
    {"UploadDeviceFirmware", "POST", "/OVRA/V1.0/System/UploadFirmware",
     [](void *u, const std::string &f, char *pszTask) { return KORVAL_UploadDeviceFirmware(u, f.c_str(), pszTask); },
     ns_Velkit::kErrBadReply},
};

devsim::Reply page(int dwStatus, const char *pszHtml)
{
    devsim::Reply r = devsim::Reply::binary(pszHtml, "text/html");
    r.status = dwStatus;
    return r;
}

devsim::Reply refusedEnvelope()
{
    devsim::Reply r = devsim::Reply::envelope(60001);
    r.status = 500;
    return r;
}

// What the device answers on the road's path.
struct DeviceReply {
    const char *name;
    devsim::Reply reply;
    bool bChallengeFirst;  // the first request is answered by a Digest challenge
    // The result: the road's own for a 200 without the envelope (bare), else
    // this last error.
    bool bBare;
    uint32_t lastError;
};

const DeviceReply kReplies[] = {
    {"EmptyOk", devsim::Reply::code(200), false, true, 0},
    {"NotFoundPage", page(404, "<html><body><h1>404 Not Found</h1></body></html>"), false, false,
     KORVAL_E_DEVICE_REFUSED},
    {"ServerErrorPage", page(500, "<html><body>disk full</body></html>"), false, false, KORVAL_E_DEVICE_REFUSED},
    {"ServerErrorEnvelope", refusedEnvelope(), false, false, 60001},
    {"ChallengeThenEmptyOk", devsim::Reply::code(200), true, true, 0},
};

struct Case {
    const Road *road;
    const DeviceReply *answer;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.road->name << "/" << c.answer->name;
}

class ErrorPage : public korval_test::ExportedDeviceTest, public ::testing::WithParamInterface<Case> {};

// A challenge the first time, the answer afterwards; the requests the path
// took go into the counter.
devsim::Handler challengeFirst(const devsim::Reply &oReply, std::shared_ptr<std::atomic<int>> pCount)
{
    return [oReply, pCount](const devsim::Request &) {
        if (pCount->fetch_add(1) == 0) {
            return devsim::Reply::code(401).header(
                "WWW-Authenticate", "Digest realm=\"devsim\", qop=\"auth\", nonce=\"renewed\", algorithm=MD5");
        }
        return oReply;
    };
}

}  // namespace

TEST_P(ErrorPage, StatusDecidesWithoutTheEnvelope)
{
    const Road &road = *GetParam().road;
    const DeviceReply &ans = *GetParam().answer;
    TempDir dir;
    const std::string strFile = dir.file("image.bin");
    ASSERT_TRUE(korval_test::writeFile(strFile, "IMAGE"));
    reply(R"({"UpgradeTaskID":"t1"})");
    auto pCount = std::make_shared<std::atomic<int>>(0);
    if (ans.bChallengeFirst) {
        server.route(road.method, road.path, challengeFirst(ans.reply, pCount));
    } else {
        answer(road.method, road.path, ans.reply);
    }

    const uint32_t udwExpected = ans.bBare ? road.bareSuccess : ans.lastError;
    char szTask[KORVAL_UPGRADE_TASK_NO_LEN] = {};
    if (!road.bHandsTask) {
        std::snprintf(szTask, sizeof(szTask), "t1");
    }
    const BOOL bRet = road.call(lpUserID, strFile, szTask);
    EXPECT_EQ(bRet, udwExpected == 0 ? TRUE : FALSE);
    if (udwExpected != 0) {
        EXPECT_EQ(KORVAL_GetLastError(), udwExpected);
    }
    if (road.bHandsTask) {
        EXPECT_STREQ(szTask, udwExpected == 0 ? "t1" : "") << "a task number only for an upgrade under way";
    }
    devsim::Request stLast;
    ASSERT_TRUE(server.lastRequest(road.path, &stLast)) << "the road was not asked";
    if (ans.bChallengeFirst) {
        EXPECT_GE(pCount->load(), 2) << "the challenge was not answered";
        EXPECT_NE(stLast.header("Authorization").find("nonce=\"renewed\""), std::string::npos);
    }
}

namespace {

std::vector<Case> allCases()
{
    std::vector<Case> out;
    for (const Road &road : kRoads) {
        for (const DeviceReply &ans : kReplies) {
            out.push_back({&road, &ans});
        }
    }
    return out;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Roads, ErrorPage, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.road->name) + "_" + info.param.answer->name;
                         });
