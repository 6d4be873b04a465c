// The upgrade and configuration-file exports against the simulated device:
// the requests each sends, what it hands back and the last error it leaves;
// a firmware image of a few MiB uploaded over Digest and checked by the
// device, and the upgrade's progress read until it is done.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "src/core/sigleObject.h"
#include "support/exported_device.h"
#include "support/json_text.h"
#include "support/temp_dir.h"
#include "system/maintenance_files.h"
#include "support/md5_hex.h"
#include "common/base/korval_errors.h"

using namespace ns_Velkit;
using korval_test::TempDir;
using korval_test::md5Hex;
using maintenance_test::writeFile;

namespace {

// Bytes that show a shifted or dropped block: each 4-byte word holds its own offset.
std::string firmwareImage(size_t udwSize)
{
    std::string out(udwSize, '\0');
    for (size_t i = 0; i + 4 <= udwSize; i += 4) {
        uint32_t v = static_cast<uint32_t>(i);
        std::memcpy(&out[i], &v, 4);
    }
    return out;
}

uint32_t lastError()
{
    return s_pSingleObj->getLastError();
}

class Upgrade : public korval_test::ExportedDeviceTest {
protected:
    // "METHOD target body; ..." with forms shown by their part.
    std::string sentHere()
    {
        std::string out;
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated) {
                out += (out.empty() ? "" : "; ") + r.method + " " + r.target +
                       korval_test::describeBody(r.header("Content-Type"), r.body);
            }
        }
        server.clearRequests();
        return out;
    }

    TempDir dir;
};

// One export call: the device's answer, the requests it must send and its result.
struct Golden {
    const char *name;
    std::function<BOOL(void *lpUserID, const TempDir &dir)> call;
    const char *replyData;
    const char *request;
    uint32_t lastError;  // 0: the call succeeds
    int status = 0;
};

void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

char g_szTaskNo[KORVAL_UPGRADE_TASK_NO_LEN];

BOOL upgradeDevice(void *u, uint32_t udwType)
{
    memset(g_szTaskNo, 'x', sizeof(g_szTaskNo));
    return KORVAL_UpgradeDevice(u, udwType, g_szTaskNo);
}

const Golden kGolden[] = {
    {"UpgradeInfoOfAnotherTarget",
     [](void *u, const TempDir &) {
         UpgradeInfo st{};
         return KORVAL_GetUpgradeInfo(u, 1, &st);
     },
     "{}", "", 203},
    {"UpgradeDevice", [](void *u, const TempDir &) { return upgradeDevice(u, 1); }, R"({"UpgradeTaskID":"12"})",
     R"(PUT /OVRA/V1.0/System/Upgrade {"UpgradeType":1})", 0},
    {"UpgradeRefused", [](void *u, const TempDir &) { return upgradeDevice(u, 2); }, "{}",
     R"(PUT /OVRA/V1.0/System/Upgrade {"UpgradeType":2})", 60001, 60001},
    {"TaskNumberBufferMissing", [](void *u, const TempDir &) { return KORVAL_UpgradeDevice(u, 1, nullptr); }, "{}", "",
     102},
    {"UploadWithoutTask",
     [](void *u, const TempDir &d) {
         writeFile(d.file("fw.bin"), "FW");
         return KORVAL_UploadDeviceFirmware(u, d.file("fw.bin").c_str(), "");
     },
     "{}", "POST /OVRA/V1.0/System/UploadFirmware form:file=fw.bin:FW", 0},
    {"UploadTaskEncoded",
     [](void *u, const TempDir &d) {
         writeFile(d.file("fw.bin"), "FW");
         return KORVAL_UploadDeviceFirmware(u, d.file("fw.bin").c_str(), "a b&c");
     },
     "{}", "POST /OVRA/V1.0/System/UploadFirmware?UpgradeTaskID=a%20b%26c form:file=fw.bin:FW", 0},
    {"UploadNullPath", [](void *u, const TempDir &) { return KORVAL_UploadDeviceFirmware(u, nullptr, "t"); }, "{}", "",
     102},
    {"UploadNullTask", [](void *u, const TempDir &) { return KORVAL_UploadDeviceFirmware(u, "/fw.bin", nullptr); },
     "{}", "", 102},
    {"UploadRefused",
     [](void *u, const TempDir &d) {
         writeFile(d.file("fw.bin"), "FW");
         return KORVAL_UploadDeviceFirmware(u, d.file("fw.bin").c_str(), "t");
     },
     "{}", "POST /OVRA/V1.0/System/UploadFirmware?UpgradeTaskID=t form:file=fw.bin:FW", 60011, 60011},
    {"OwnStatus",
     [](void *u, const TempDir &) {
         UpgradeStatus st;
         memset(&st, 0x55, sizeof(st));
         BOOL b = KORVAL_GetUpgradeStatus(u, 0, &st);
         return b && st.dwStatus == 1 && st.dwPercent == 40 && st.dwChannelID == 0x55555555;
     },
     R"({"Status":1,"Percent":40,"ID":9})", "GET /OVRA/V1.0/System/UpgradeStatus", 0},
    {"ChannelNotListed",
     [](void *u, const TempDir &) {
         UpgradeStatus st{};
         return KORVAL_GetUpgradeStatus(u, 5, &st);
     },
     R"({"UpgradeStatuses":[{"ID":4,"Status":1,"Percent":10}]})", "GET /OVRA/V1.0/Channels/System/UpgradeStatuses",
     11},
    {"ChannelListed",
     [](void *u, const TempDir &) {
         UpgradeStatus st{};
         BOOL b = KORVAL_GetUpgradeStatus(u, 5, &st);
         return b && st.dwChannelID == 5 && st.dwStatus == 2 && st.dwPercent == 100;
     },
     R"({"UpgradeStatuses":[{"ID":4,"Status":1,"Percent":10},{"ID":5,"Status":2,"Percent":100}]})",
     "GET /OVRA/V1.0/Channels/System/UpgradeStatuses", 0},
    {"ExportConfigFile",
     [](void *u, const TempDir &d) { return KORVAL_GetConfigFile(u, d.file("cfg.bin").c_str()); }, "{}",
     "GET /OVRA/V1.0/System/Configuration", 0},
    {"ImportConfigFile",
     [](void *u, const TempDir &d) {
         writeFile(d.file("cfg.bin"), "CFG");
         return KORVAL_SetConfigFile(u, d.file("cfg.bin").c_str());
     },
     "{}", "POST /OVRA/V1.0/System/Configuration form:file=cfg.bin:CFG", 0},
    {"ConfigPathMissing", [](void *u, const TempDir &) { return KORVAL_SetConfigFile(u, nullptr); }, "{}", "", 102},
    {"V30ExportNotOnOvra", [](void *u, const TempDir &d) { return KORVAL_GetConfigFile_V30(u, d.file("c").c_str()); },
     "{}", "", 203},
    {"V30ImportNotOnOvra", [](void *u, const TempDir &d) { return KORVAL_SetConfigFile_V30(u, d.file("c").c_str()); },
     "{}", "", 203},
    {"FileKeyNotOnOvra", [](void *u, const TempDir &) { return KORVAL_SetConfigFileKey(u, "k3y"); }, "{}", "", 203},
    {"UnknownUser", [](void *, const TempDir &) { return KORVAL_SetConfigFileKey(reinterpret_cast<void *>(8), ""); },
     "{}", "", 101200},
};

class UpgradeGolden : public Upgrade, public ::testing::WithParamInterface<Golden> {};

}  // namespace

TEST_P(UpgradeGolden, RequestAndLastError)
{
    const Golden &g = GetParam();
    reply(g.replyData, g.status);
    s_pSingleObj->setLastError(77);
    EXPECT_EQ(g.call(lpUserID, dir), g.lastError == 0 ? TRUE : FALSE);
    EXPECT_EQ(sentHere(), g.request);
    EXPECT_EQ(lastError(), g.lastError == 0 ? 77u : g.lastError);
}

INSTANTIATE_TEST_SUITE_P(Exports, UpgradeGolden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

TEST_F(Upgrade, TaskNumberHandOver)
{
    struct Case {
        std::string data;
        BOOL result;
        std::string buffer;  // the buffer's first bytes after the call ('x' before it)
    };
    const std::string strLong(KORVAL_UPGRADE_TASK_NO_LEN, '7');
    const Case kCases[] = {
        {R"({"UpgradeTaskID":"12"})", TRUE, std::string("12\0x", 4)},
        {R"({"UpgradeTaskID":""})", TRUE, "xxxx"},  // no task number: the buffer as it was
        {"{}", TRUE, "xxxx"},
        // Cut, it would name another task.
        {R"({"UpgradeTaskID":")" + strLong + "\"}", FALSE, "xxxx"},
        {R"({"UpgradeTaskID":")" + strLong.substr(1) + "\"}", TRUE, "7777"},
    };
    for (const Case &c : kCases) {
        reply(c.data);
        EXPECT_EQ(upgradeDevice(lpUserID, 1), c.result) << c.data;
        EXPECT_EQ(std::string(g_szTaskNo, 4), c.buffer) << c.data;
    }
    EXPECT_EQ(lastError(), KORVAL_E_NEED_MORE_MEMORY) << "only the long task number failed";
    EXPECT_EQ(g_szTaskNo[KORVAL_UPGRADE_TASK_NO_LEN - 1], '\0');

    // The channel upgrade hands its task number over alike.
    reply(R"({"UpgradeTaskID":"c-9"})");
    UpgradeChlInfo stInfo{};
    stInfo.dwUpgradeType = 1;
    stInfo.udwChannelNum = 2;
    stInfo.audwChannelIDs[0] = 3;
    stInfo.audwChannelIDs[1] = 4;
    char szTask[KORVAL_UPGRADE_TASK_NO_LEN];
    memset(szTask, 'x', sizeof(szTask));
    ASSERT_TRUE(KORVAL_UpgradeDeviceChl(lpUserID, &stInfo, szTask));
    EXPECT_EQ(sentHere(), R"(PUT /OVRA/V1.0/Channels/System/Upgrade {"Channels":[3,4],"UpgradeType":1})");
    EXPECT_STREQ(szTask, "c-9");
}

TEST_F(Upgrade, UploadAnswerThatIsNoEnvelopeIsNoSuccess)
{
    writeFile(dir.file("fw.bin"), "FW");
    answer("POST", "/OVRA/V1.0/System/UploadFirmware", devsim::Reply::text("OK"));
    EXPECT_FALSE(KORVAL_UploadDeviceFirmware(lpUserID, dir.file("fw.bin").c_str(), ""));
    EXPECT_EQ(lastError(), kErrBadReply);

    // A type-3 upgrade fails with its upload, after the task was opened.
    reply(R"({"UpgradeTaskID":"t1"})");
    answer("POST", "/OVRA/V1.0/System/UploadFirmware", devsim::Reply::text("OK"));
    UpgradeChlInfo stInfo{};
    stInfo.dwUpgradeType = 3;
    snprintf(stInfo.szFilePath, sizeof(stInfo.szFilePath), "%s", dir.file("fw.bin").c_str());
    char szTask[KORVAL_UPGRADE_TASK_NO_LEN] = {};
    EXPECT_FALSE(KORVAL_UpgradeDeviceChl(lpUserID, &stInfo, szTask));
    EXPECT_EQ(lastError(), kErrBadReply);
    EXPECT_EQ(sentHere(), R"(PUT /OVRA/V1.0/System/Upgrade {"UpgradeType":3}; )"
                          R"(POST /OVRA/V1.0/System/UploadFirmware?UpgradeTaskID=t1 form:file=fw.bin:FW)");
    EXPECT_STREQ(szTask, "") << "no task number for a failed upgrade";

    // A type-3 upgrade of a path that is no regular file opens no task.
    snprintf(stInfo.szFilePath, sizeof(stInfo.szFilePath), "%s", dir.path().c_str());
    EXPECT_FALSE(KORVAL_UpgradeDeviceChl(lpUserID, &stInfo, szTask));
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sentHere(), "");
}

TEST_F(Upgrade, StatusWalk)
{
    reply(R"({"UpgradeStatuses":[{"ID":3,"Status":1,"Percent":10},{"ID":4,"Status":2,"Percent":100}]})");
    void *lpFind = KORVAL_FindUpgradeStatus(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(sentHere(), "GET /OVRA/V1.0/Channels/System/UpgradeStatuses");
    UpgradeStatus st;
    memset(&st, 0x55, sizeof(st));
    ASSERT_TRUE(KORVAL_FindNextUpgradeStatus(lpFind, &st));
    EXPECT_EQ(st.dwChannelID, 3);
    EXPECT_EQ(st.dwStatus, 1);
    EXPECT_EQ(st.dwPercent, 10);
    EXPECT_EQ(st.byRes[0], 0x55) << "the reserved bytes stay the caller's";
    ASSERT_TRUE(KORVAL_FindNextUpgradeStatus(lpFind, &st));
    EXPECT_EQ(st.dwChannelID, 4);
    EXPECT_FALSE(KORVAL_FindNextUpgradeStatus(lpFind, &st));
    EXPECT_EQ(lastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_FindCloseUpgradeStatus(lpFind));
    EXPECT_FALSE(KORVAL_FindNextUpgradeStatus(lpFind, &st));
    EXPECT_EQ(lastError(), KORVAL_E_DEVICE_NOT_FOUND);

    // An empty list or one without its node gives no handle.
    reply(R"({"UpgradeStatuses":[]})");
    EXPECT_EQ(KORVAL_FindUpgradeStatus(lpUserID), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_FIND_END);
    reply("{}");
    EXPECT_EQ(KORVAL_FindUpgradeStatus(lpUserID), nullptr);
    EXPECT_EQ(lastError(), kErrUnspecified);
}

TEST_F(Upgrade, ConfigFileExportedIntoTheLocalFile)
{
    const std::string strBytes = std::string("CFG\0\x01\xff", 6) + std::string(70000, 'c');
    answer("GET", "/OVRA/V1.0/System/Configuration", devsim::Reply::binary(strBytes));
    ASSERT_TRUE(KORVAL_GetConfigFile(lpUserID, dir.file("exported.cfg").c_str()));
    EXPECT_EQ(korval_test::readFile(dir.file("exported.cfg")), strBytes);
    // And back, byte for byte.
    ASSERT_TRUE(KORVAL_SetConfigFile(lpUserID, dir.file("exported.cfg").c_str()));
    devsim::Request stLast;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/Configuration", &stLast));
    EXPECT_EQ(stLast.method, "POST");
    EXPECT_NE(stLast.body.find(strBytes), std::string::npos);
}

// The firmware the simulated device runs: it checks the image it received
// against the one it expects and reports its progress.
class FirmwareRoundTrip : public Upgrade {
protected:
    void SetUp() override
    {
        Upgrade::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_strImage = firmwareImage(3 * 1024 * 1024 + 17);
        writeFile(dir.file("image.fw"), m_strImage);
        device->acceptFirmware(md5Hex(m_strImage), 25);
    }

    // Progress reads until the device says it is done (at most 10).
    std::vector<int32_t> progressUntilDone(uint32_t udwChannel)
    {
        std::vector<int32_t> out;
        for (int i = 0; i < 10; ++i) {
            UpgradeStatus st{};
            if (!KORVAL_GetUpgradeStatus(lpUserID, udwChannel, &st)) {
                ADD_FAILURE() << "status read failed: " << lastError();
                break;
            }
            out.push_back(st.dwPercent);
            if (st.dwStatus == devsim::OvraFirmware::kDone) {
                break;
            }
        }
        return out;
    }

    std::string m_strImage;
};

TEST_F(FirmwareRoundTrip, DeviceUpgradeFromALocalFile)
{
    UpgradeChlInfo stInfo{};
    stInfo.dwUpgradeType = 3;
    snprintf(stInfo.szFilePath, sizeof(stInfo.szFilePath), "%s", dir.file("image.fw").c_str());
    char szTask[KORVAL_UPGRADE_TASK_NO_LEN] = {};
    ASSERT_TRUE(KORVAL_UpgradeDeviceChl(lpUserID, &stInfo, szTask)) << lastError();
    EXPECT_STREQ(szTask, "fw-1");

    const std::vector<devsim::OvraFirmwareUpload> uploads = device->firmwareUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(uploads[0].accepted);
    EXPECT_EQ(uploads[0].taskId, "fw-1");
    EXPECT_EQ(uploads[0].fileName, "image.fw");
    EXPECT_EQ(uploads[0].bytes.size(), m_strImage.size());
    EXPECT_EQ(uploads[0].md5, md5Hex(m_strImage));
    EXPECT_TRUE(uploads[0].bytes == m_strImage);

    EXPECT_EQ(progressUntilDone(0), (std::vector<int32_t>{25, 50, 75, 100}));
}

TEST_F(FirmwareRoundTrip, TaskThenSeparateUpload)
{
    char szTask[KORVAL_UPGRADE_TASK_NO_LEN] = {};
    ASSERT_TRUE(KORVAL_UpgradeDevice(lpUserID, 3, szTask));
    UpgradeStatus st{};
    ASSERT_TRUE(KORVAL_GetUpgradeStatus(lpUserID, 0, &st));
    EXPECT_EQ(st.dwStatus, devsim::OvraFirmware::kIdle) << "no image yet";
    EXPECT_EQ(st.dwPercent, 0);
    ASSERT_TRUE(KORVAL_UploadDeviceFirmware(lpUserID, dir.file("image.fw").c_str(), szTask));
    EXPECT_EQ(progressUntilDone(0), (std::vector<int32_t>{25, 50, 75, 100}));

    // A corrupted image is refused by the device, and the call fails.
    std::string strBad = m_strImage;
    strBad[strBad.size() / 2] ^= 0x01;
    writeFile(dir.file("bad.fw"), strBad);
    ASSERT_TRUE(KORVAL_UpgradeDevice(lpUserID, 3, szTask));
    EXPECT_FALSE(KORVAL_UploadDeviceFirmware(lpUserID, dir.file("bad.fw").c_str(), szTask));
    EXPECT_EQ(lastError(), static_cast<uint32_t>(devsim::OvraFirmware::kBadImage));
    ASSERT_EQ(device->firmwareUploads().size(), 2u);
    EXPECT_FALSE(device->firmwareUploads()[1].accepted);
}

TEST_F(FirmwareRoundTrip, ChannelUpgradeAndItsStatusList)
{
    UpgradeChlInfo stInfo{};
    stInfo.dwUpgradeType = 3;
    stInfo.udwChannelNum = 2;
    stInfo.audwChannelIDs[0] = 3;
    stInfo.audwChannelIDs[1] = 4;
    snprintf(stInfo.szFilePath, sizeof(stInfo.szFilePath), "%s", dir.file("image.fw").c_str());
    char szTask[KORVAL_UPGRADE_TASK_NO_LEN] = {};
    ASSERT_TRUE(KORVAL_UpgradeDeviceChl(lpUserID, &stInfo, szTask)) << lastError();
    ASSERT_EQ(device->firmwareUploads().size(), 1u);
    EXPECT_EQ(device->firmwareUploads()[0].channels, (std::vector<uint32_t>{3, 4}));
    EXPECT_TRUE(device->firmwareUploads()[0].bytes == m_strImage);

    EXPECT_EQ(progressUntilDone(4), (std::vector<int32_t>{25, 50, 75, 100}));
    void *lpFind = KORVAL_FindUpgradeStatus(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    std::vector<int32_t> ids;
    UpgradeStatus st{};
    while (KORVAL_FindNextUpgradeStatus(lpFind, &st)) {
        ids.push_back(st.dwChannelID);
        EXPECT_EQ(st.dwPercent, 100);
    }
    EXPECT_EQ(lastError(), KORVAL_E_FIND_END);
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(KORVAL_FindCloseUpgradeStatus(lpFind));
}
