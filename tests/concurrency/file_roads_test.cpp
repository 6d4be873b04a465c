// Every road that sends a caller's file to a device, and the roads that
// fetch one, through the exports against the hostile device. Only a regular
// file goes: a FIFO nobody writes to and a folder are refused with 102, a
// file that cannot be opened with -1, and nothing reaches the device; a file
// cut while it is sent fails as a cut transfer (114) instead of going as far
// as it was read; and the session's logout ends a transfer the device holds,
// upload or download, with 101200. Run under ThreadSanitizer in CI.
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/base/korval_errors.h"
#include "support/hostile_fixture.h"
#include "support/library_fixture.h"
#include "support/must_return.h"
#include "support/ovra_login_record.h"
#include "support/temp_dir.h"

namespace {

using korval_test::HostileDevice;
using library_test::eventually;

constexpr off_t kMiB = off_t(1) << 20;
constexpr uint32_t kFail = 0xFFFFFFFFu;

// Holds the device's answers until opened.
class Gate {
public:
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_opened.wait(lock, [this] { return m_bOpen; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bOpen = true;
        m_opened.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_bOpen = false;
};

// An export that sends or fetches a file: the path of the caller's file (an
// upload) or of the file to write (a download).
struct Road {
    const char *pszName;
    std::function<BOOL(LPVOID lpUserID, const char *pszPath)> call;
};

const Road kUploads[] = {
    {"KORVAL_UploadEMapPic", [](LPVOID u, const char *p) { return KORVAL_UploadEMapPic(u, p, 7); }},
    {"KORVAL_SetFaceFeatureFile",
     [](LPVOID u, const char *p) { return KORVAL_SetFaceFeatureFile(u, 1, const_cast<CHAR *>(p)); }},
    {"KORVAL_ZR_SetPointCalBrightFile",
     [](LPVOID u, const char *p) { return KORVAL_ZR_SetPointCalBrightFile(u, 1, 2, p); }},
    {"KORVAL_ZR_SetPointCalChromaFile",
     [](LPVOID u, const char *p) { return KORVAL_ZR_SetPointCalChromaFile(u, 1, 2, p); }},
    {"KORVAL_ZR_SetScreenParmFile", [](LPVOID u, const char *p) { return KORVAL_ZR_SetScreenParmFile(u, p); }},
    {"KORVAL_ZR_UpgradeRecvCard", [](LPVOID u, const char *p) { return KORVAL_ZR_UpgradeRecvCard(u, p); }},
    {"KORVAL_UploadDeviceFirmware", [](LPVOID u, const char *p) { return KORVAL_UploadDeviceFirmware(u, p, "7"); }},
    {"KORVAL_UploadCustomFile",
     [](LPVOID u, const char *p) {
         UploadFileInfo stInfo{};
         snprintf(stInfo.szFilePath, sizeof(stInfo.szFilePath), "%s", p);
         return KORVAL_UploadCustomFile(u, &stInfo);
     }},
    {"KORVAL_ImportFile", [](LPVOID u, const char *p) { return KORVAL_ImportFile(u, 1, p); }},
    {"KORVAL_ImportAudioFile", [](LPVOID u, const char *p) { return KORVAL_ImportAudioFile(u, p); }},
    {"KORVAL_SetConfigFile", [](LPVOID u, const char *p) { return KORVAL_SetConfigFile(u, p); }},
    {"KORVAL_IPM_UploadMediaMaterialChunk",
     [](LPVOID u, const char *p) {
         UINT32 udwStatus = 0;
         return KORVAL_IPM_UploadMediaMaterialChunk(u, 1, "task", p, &udwStatus);
     }},
};

const Road kDownloads[] = {
    {"KORVAL_DownloadEMapPic", [](LPVOID u, const char *p) { return KORVAL_DownloadEMapPic(u, "/pictures/7.jpg", p); }},
    {"KORVAL_ZR_GetPointCalBrightFile",
     [](LPVOID u, const char *p) { return KORVAL_ZR_GetPointCalBrightFile(u, 1, 2, p); }},
    {"KORVAL_GetConfigFile", [](LPVOID u, const char *p) { return KORVAL_GetConfigFile(u, p); }},
    {"KORVAL_DownloadFileStream into memory",
     [](LPVOID u, const char *) {
         char abBuffer[64];
         DiagnosisFileInfo stInfo{};
         snprintf(stInfo.szFilePath, sizeof(stInfo.szFilePath), "/diagnosis/1.tgz");
         stInfo.pBuffer = abBuffer;
         stInfo.udwBufferSize = sizeof(abBuffer);
         return KORVAL_DownloadFileStream(u, &stInfo);
     }},
    {"KORVAL_GetSystemPicture_V30 into memory",
     [](LPVOID u, const char *) {
         char abPicture[64];
         return KORVAL_GetSystemPicture_V30(u, -1, "/pictures/7.jpg", sizeof(abPicture), abPicture);
     }},
};

class FileRoads : public korval_test::HostileDeviceTest {
protected:
    void SetUp() override
    {
        HostileDeviceTest::SetUp();
        // No keep-alive reaches the device while a test holds its connections.
        ASSERT_TRUE(KORVAL_SetConnectTime(3600, 3));
    }

    static void setTimeOuts(UINT32 udwNormal, UINT32 udwFile)
    {
        RevTimeOutInfo stTimeOut{};
        stTimeOut.udwRevTimeOut = udwNormal;
        stTimeOut.udwFileRevTimeOut = udwFile;
        ASSERT_EQ(KORVAL_SetRevTimeOut(&stTimeOut), TRUE);
    }

    // The requests of the roads (not of the session) that reached the device.
    size_t roadRequests()
    {
        size_t n = 0;
        for (const devsim::Request &r : device.front().requests()) {
            n += HostileDevice::isSession(r) ? 0 : 1;
        }
        return n;
    }

    // The road's call on a thread of its own while the device holds it;
    // during() runs meanwhile, once the device has it. The call's code.
    uint32_t callHeld(const Road &road, const std::string &strPath, const std::function<bool()> &held,
                      const std::function<void()> &during)
    {
        std::atomic<bool> bReturned{false};
        uint32_t udwError = 0;
        LPVOID lpSession = lpUserID;
        std::thread call([&, lpSession] {
            const BOOL bOk = road.call(lpSession, strPath.c_str());
            udwError = bOk ? 0 : KORVAL_GetLastError();
            bReturned = true;
        });
        EXPECT_TRUE(eventually(held));
        EXPECT_FALSE(bReturned.load());
        during();
        if (!eventually([&] { return bReturned.load(); })) {
            korval_test::failHung(road.pszName);
        }
        call.join();
        return udwError;
    }

    // The session's logout while the device holds the road's request, then
    // a new session for the next road.
    uint32_t logoutInFlight(const Road &road, const std::string &strPath)
    {
        auto pGate = std::make_shared<Gate>();
        device.answer([pGate](const devsim::Request &) {
            pGate->wait();
            return std::string("{}");
        });
        const uint32_t udwAnswered = device.answered();
        const uint32_t udwError = callHeld(road, strPath, [&] { return device.answered() > udwAnswered; }, [&] {
            EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
            lpUserID = nullptr;
        });
        pGate->open();
        device.answer(nullptr);
        DeviceLoginRecord stRecord =
            korval_test::ovraLoginRecord(device.port(), HostileDevice::kUser, HostileDevice::kPassword);
        LoginLockInfo stLock{};
        lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
        EXPECT_NE(lpUserID, nullptr);
        return udwError;
    }

    korval_test::TempDir m_files;
};

}  // namespace

TEST_F(FileRoads, UploadsSendOnlyARegularFileReadToItsEndAndEndWithTheSession)
{
    setTimeOuts(20, 600);  // far off: only the file or the logout ends a call
    const std::string strFifo = m_files.file("nobody.writes");
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
    const std::string strFolder = m_files.file("folder");
    ASSERT_EQ(mkdir(strFolder.c_str(), 0700), 0);
    const std::string strLocked = m_files.file("locked.bin");
    ASSERT_TRUE(korval_test::writeFile(strLocked, "bytes nobody may read"));
    ASSERT_EQ(chmod(strLocked.c_str(), 0), 0);
    const std::string strFile = m_files.file("upload.bin");

    enum class Case { Fifo, Folder, Unreadable, CutWhileSent, LogoutInFlight };
    const struct {
        const char *pszName;
        Case enCase;
        uint32_t udwError;
    } cases[] = {
        {"a FIFO nobody writes to", Case::Fifo, KORVAL_E_INVALID_PARAM},
        {"a folder", Case::Folder, KORVAL_E_INVALID_PARAM},
        {"a file that cannot be opened", Case::Unreadable, kFail},
        {"a file cut while it is sent", Case::CutWhileSent, KORVAL_E_TIMEOUT},
        {"the session's logout while the device holds the upload", Case::LogoutInFlight, KORVAL_E_DEVICE_NOT_FOUND},
    };
    for (const Road &road : kUploads) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(road.pszName) + ", " + c.pszName);
            ASSERT_NE(lpUserID, nullptr);
            const size_t udwRequestsBefore = roadRequests();
            const uint32_t udwAnsweredBefore = device.answered();
            uint32_t udwError = 0;
            switch (c.enCase) {
            case Case::Fifo:
            case Case::Folder: {
                const std::string &strPath = c.enCase == Case::Fifo ? strFifo : strFolder;
                korval_test::mustReturn(road.pszName, [&] {
                    udwError = road.call(lpUserID, strPath.c_str()) ? 0 : KORVAL_GetLastError();
                });
                break;
            }
            case Case::Unreadable: {
                // The file's mode keeps out every user but the super-user,
                // whom this thread stops being for the call.
                const bool bRoot = geteuid() == 0;
                if (bRoot) {
                    setfsuid(65534);
                }
                udwError = road.call(lpUserID, strLocked.c_str()) ? 0 : KORVAL_GetLastError();
                if (bRoot) {
                    setfsuid(0);
                }
                break;
            }
            case Case::CutWhileSent: {
                // Larger than what the sockets between them hold: while the
                // device reads nothing, the upload waits inside the file.
                ASSERT_TRUE(korval_test::writeFile(strFile, ""));
                ASSERT_EQ(truncate(strFile.c_str(), 64 * kMiB), 0);
                device.front().freeze(true);
                udwError = callHeld(road, strFile, [&] { return device.front().heldConnections() > 0; }, [&] {
                    // Connected: the file is open, its length announced.
                    ASSERT_EQ(truncate(strFile.c_str(), kMiB), 0);
                    device.front().freeze(false);
                });
                device.front().freeze(false);
                break;
            }
            case Case::LogoutInFlight:
                ASSERT_TRUE(korval_test::writeFile(strFile, std::string(64 << 10, 'u')));
                udwError = logoutInFlight(road, strFile);
                break;
            }
            EXPECT_EQ(udwError, c.udwError);
            if (c.enCase != Case::LogoutInFlight) {
                EXPECT_EQ(device.answered(), udwAnsweredBefore) << "the device took an upload";
            }
            if (c.enCase == Case::Fifo || c.enCase == Case::Folder || c.enCase == Case::Unreadable) {
                EXPECT_EQ(roadRequests(), udwRequestsBefore) << "something was sent";
            }
        }
    }
}

// A download from a device that never answers times out as every request
// does (114), and the session's logout ends one the device holds (101200);
// neither leaves a file.
TEST_F(FileRoads, DownloadsTimeOutAndEndWithTheSession)
{
    const std::string strFile = m_files.file("fetched.bin");
    for (const Road &road : kDownloads) {
        SCOPED_TRACE(road.pszName);
        setTimeOuts(1, 600);
        auto pGate = std::make_shared<Gate>();
        device.answer([pGate](const devsim::Request &) {
            pGate->wait();
            return std::string("{}");
        });
        uint32_t udwError = 0;
        korval_test::mustReturn(road.pszName, [&] {
            udwError = road.call(lpUserID, strFile.c_str()) ? 0 : KORVAL_GetLastError();
        });
        pGate->open();
        EXPECT_EQ(udwError, static_cast<uint32_t>(KORVAL_E_TIMEOUT));

        setTimeOuts(20, 600);
        EXPECT_EQ(logoutInFlight(road, strFile), static_cast<uint32_t>(KORVAL_E_DEVICE_NOT_FOUND));
        EXPECT_EQ(korval_test::entriesOf(m_files.path()), 0u) << "a file left behind";
    }
}
