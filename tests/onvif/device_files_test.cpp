// Configuration backup and restore as MTOM attachments, and the firmware
// upload to the address the device names, end to end against the simulated
// camera.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "onvif_fixture.h"
#include "src/device/onvif/NetOnvif.h"
#include "support/temp_dir.h"

namespace onvif_test {

namespace {

constexpr uint32_t kFail = 0xFFFFFFFFu;

struct DeviceRef {
    void operator()(CNetOnvif *p) const { p->ReleaseRef(); }
};

void writeFile(const std::string &strPath, const std::string &strBytes)
{
    FILE *pFile = fopen(strPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    fwrite(strBytes.data(), 1, strBytes.size(), pFile);
    fclose(pFile);
}

class DeviceFilesTest : public CameraTest {
protected:
    devsim::OnvifDeviceState &state() { return m_camera.deviceState(); }
    korval_test::TempDir m_dir;
};

}  // namespace

TEST_F(DeviceFilesTest, BackupKeepsEveryAttachmentInFoldersItMakes)
{
    const std::string strFirst("first\0\xff\r\n--devsim", 17);
    const std::string strSecond(70000, 'z');
    state().setBackupFiles({{"a.bin", strFirst}, {"b.bin", strSecond}});
    const std::string strPath = m_dir.path() + "/new/folder/backup.cfg";
    ASSERT_EQ(m_device.getConfigFile(strPath.c_str()), 0u);
    EXPECT_EQ(korval_test::readFile(strPath), strFirst);
    EXPECT_EQ(korval_test::readFile(strPath + ".2"), strSecond);
    EXPECT_FALSE(korval_test::fileExists(strPath + ".3"));

    // A folder that cannot be made fails the backup as a fault of our own side.
    writeFile(m_dir.path() + "/plain", "a file, not a folder");
    state().setBackupFiles({{"a.bin", strFirst}});
    EXPECT_NE(m_device.getConfigFile((m_dir.path() + "/plain/backup.cfg").c_str()), 0u);
    EXPECT_NE(logLine("Get System Backup fail"), "");
}

TEST_F(DeviceFilesTest, RestoreSendsTheFileAsItsAttachment)
{
    const std::string strBytes("cfg\0\x01\x02\xfe end", 12);
    const std::string strPath = m_dir.path() + "/dir.with.dots/settings.dat";
    mkdir((m_dir.path() + "/dir.with.dots").c_str(), 0700);
    writeFile(strPath, strBytes);
    ASSERT_EQ(m_device.setConfigFile(strPath.c_str()), 0u);
    auto restored = state().restoredFiles();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].first, "settings.dat");
    EXPECT_EQ(restored[0].second, strBytes);

    // A refused token: the clock is read again and the whole file goes again.
    m_camera.setClockSkew(7200);
    m_camera.clearRequests();
    ASSERT_EQ(m_device.setConfigFile(strPath.c_str()), 0u);
    auto requests = m_camera.requests("RestoreSystem");
    ASSERT_EQ(requests.size(), 2u);
    for (const auto &r : requests) {
        ASSERT_EQ(r.attachments.size(), 1u);
        EXPECT_EQ(r.attachments[0].second, strBytes);
    }
    EXPECT_EQ(state().restoredFiles().at(0).second, strBytes);

    m_camera.clearRequests();
    EXPECT_EQ(m_device.setConfigFile((m_dir.path() + "/missing.cfg").c_str()), kFail);
    EXPECT_TRUE(m_camera.requests().empty());
    EXPECT_NE(logLine("Cannot open file"), "");
}

TEST_F(DeviceFilesTest, SessionBackupAndRestoreRoundTrip)
{
    std::unique_ptr<CNetOnvif, DeviceRef> dev(KV_NEW(CNetOnvif));
    DevLoginInfo stRecord = m_login;
    ASSERT_EQ(dev->login(stRecord, 0, nullptr), 0u);
    const std::string strBackup = m_dir.file("round.cfg");
    state().setBackupFiles({{"config.bin", "device settings v1"}});
    ASSERT_EQ(dev->getConfigFile(strBackup.c_str()), 0u);
    ASSERT_EQ(dev->setConfigFile(strBackup.c_str()), 0u);
    EXPECT_EQ(state().restoredFiles().at(0).second, "device settings v1");
}

TEST_F(DeviceFilesTest, FirmwareGoesToTheDeviceAfterTheDelayItAsks)
{
    std::unique_ptr<CNetOnvif, DeviceRef> dev(KV_NEW(CNetOnvif));
    DevLoginInfo stRecord = m_login;
    stRecord.m_strPassword = "pw";
    ASSERT_EQ(dev->login(stRecord, 0, nullptr), 0u);
    const std::string strFirmware = m_dir.file("fw.bin");
    const std::string strImage(4096, '\x5a');
    writeFile(strFirmware, strImage);

    state().setFirmwareUpgrade("PT0.2S", "PT1M30S");
    uint32_t udwDownTime = 0;
    ASSERT_EQ(dev->upgradeDevFirmware(strFirmware.c_str(), udwDownTime), 0u);
    EXPECT_EQ(udwDownTime, 90000u);
    ASSERT_EQ(state().uploads().size(), 1u);
    EXPECT_EQ(state().uploads()[0], strImage);
    EXPECT_EQ(m_log.text().find("pw"), std::string::npos) << "a credential reached the log";

    const struct {
        const char *pszName;
        const char *pszDelay;
        std::string uri;
    } refused[] = {
        {"no delay", "PT0S", ""},
        {"delay too long", "PT21S", ""},
        {"delay 5 ms past 32 bits of milliseconds", "PT4294967.301S", ""},
        {"another host behind a user part", "PT0.1S",
         "http://127.0.0.1@192.0.2.55:" + std::to_string(m_server.port()) + "/up"},
        {"another host before a query that names the device", "PT0.1S",
         "http://127.0.0.2:" + std::to_string(m_server.port()) + "?@127.0.0.1/up"},
        {"another host before a fragment that names the device", "PT0.1S",
         "http://127.0.0.2:" + std::to_string(m_server.port()) + "#@127.0.0.1/up"},
    };
    // An address off the device is refused before anything is sent.
    auto offDevice = [&] {
        const std::string strLog = m_log.text();
        size_t n = 0;
        for (size_t at = strLog.find("Upload url is not on the device"); at != std::string::npos;
             at = strLog.find("Upload url is not on the device", at + 1)) {
            ++n;
        }
        return n;
    };
    for (const auto &c : refused) {
        const size_t udwOffDevice = offDevice();
        state().setFirmwareUpgrade(c.pszDelay, "PT1M", c.uri);
        EXPECT_EQ(dev->upgradeDevFirmware(strFirmware.c_str(), udwDownTime), 19u) << c.pszName;
        EXPECT_EQ(state().uploads().size(), 1u) << c.pszName;
        EXPECT_EQ(offDevice(), udwOffDevice + (c.uri.empty() ? 0 : 1)) << c.pszName;
    }
    EXPECT_NE(logLine("Upload delay is too long, upload delay : 0"), "");
    // An address on another host and port is taken at the device, as every
    // service the device announces.
    state().setFirmwareUpgrade("PT0.1S", "PT1M", "http://192.0.2.55:9/firmware/upload");
    EXPECT_EQ(dev->upgradeDevFirmware(strFirmware.c_str(), udwDownTime), 0u);
    EXPECT_EQ(state().uploads().size(), 2u);

    // A reply without an address.
    m_camera.answer("StartFirmwareUpgrade", "<tds:StartFirmwareUpgradeResponse/>");
    EXPECT_EQ(dev->upgradeDevFirmware(strFirmware.c_str(), udwDownTime), kFail);
    EXPECT_NE(logLine("Get Upgrade url fail"), "");
}

}  // namespace onvif_test
