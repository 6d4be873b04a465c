// Configuration backup and restore as MTOM attachments, and the firmware
// upload to the address the device names, end to end against the simulated
// camera.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "onvif_fixture.h"
#include "src/device/onvif/NetOnvif.h"
#include "support/library_fixture.h"
#include "support/temp_dir.h"

namespace onvif_test {

namespace {

constexpr uint32_t kFail = 0xFFFFFFFFu;

using library_test::eventually;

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

// A restore sends only a regular file read to its end: a FIFO nobody writes
// to and a folder are refused before anything is sent (102), and a file cut
// while it is sent fails the restore as a cut message (114) instead of
// restoring what came before the cut.
TEST_F(DeviceFilesTest, RestoreTakesOnlyARegularFileReadToItsEnd)
{
    const std::string strFifo = m_dir.file("settings.fifo");
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
    for (const std::string &strPath : {strFifo, m_dir.path()}) {
        SCOPED_TRACE(strPath);
        m_camera.clearRequests();
        EXPECT_EQ(m_device.setConfigFile(strPath.c_str()), 102u);
        EXPECT_TRUE(m_camera.requests().empty());
    }
    // Larger than what the sockets between them hold: while the camera reads
    // nothing, the restore waits in the middle of the file.
    const std::string strBig = m_dir.file("big.cfg");
    writeFile(strBig, "");
    ASSERT_EQ(truncate(strBig.c_str(), off_t(64) << 20), 0);
    m_server.freeze(true);
    uint32_t udwRet = 0;
    std::thread restore([&] { udwRet = m_device.setConfigFile(strBig.c_str()); });
    // Connected: the file is open, its length announced.
    EXPECT_TRUE(eventually([&] { return m_server.heldConnections() > 0; }));
    ASSERT_EQ(truncate(strBig.c_str(), off_t(1) << 20), 0);
    m_server.freeze(false);
    restore.join();
    EXPECT_EQ(udwRet, 114u);
    EXPECT_TRUE(state().restoredFiles().empty());
    EXPECT_NE(logLine("Read file fail, cut at"), "");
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

// The firmware upload takes only a regular file, refused before the device
// is asked anything (102), and the session's logout ends it while it waits
// the delay the device asked for (101200), with nothing uploaded.
TEST_F(DeviceFilesTest, FirmwareTakesARegularFileAndEndsWithTheSession)
{
    std::unique_ptr<CNetOnvif, DeviceRef> dev(KV_NEW(CNetOnvif));
    DevLoginInfo stRecord = m_login;
    ASSERT_EQ(dev->login(stRecord, 0, nullptr), 0u);
    const std::string strFifo = m_dir.file("fw.fifo");
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
    state().setFirmwareUpgrade("PT0.1S", "PT1M");
    uint32_t udwDownTime = 0;
    for (const std::string &strPath : {strFifo, m_dir.path()}) {
        SCOPED_TRACE(strPath);
        EXPECT_EQ(dev->upgradeDevFirmware(strPath.c_str(), udwDownTime), 102u);
    }
    EXPECT_EQ(count("StartFirmwareUpgrade"), 0u);

    const std::string strFirmware = m_dir.file("fw.bin");
    writeFile(strFirmware, std::string(4096, 'f'));
    state().setFirmwareUpgrade("PT20S", "PT1M");
    uint32_t udwRet = 0;
    std::thread upgrade([&] { udwRet = dev->upgradeDevFirmware(strFirmware.c_str(), udwDownTime); });
    EXPECT_TRUE(eventually([&] { return count("StartFirmwareUpgrade") > 0; }));
    dev->logout();
    upgrade.join();
    EXPECT_EQ(udwRet, static_cast<uint32_t>(KORVAL_E_DEVICE_NOT_FOUND));
    EXPECT_TRUE(state().uploads().empty());
}

}  // namespace onvif_test
