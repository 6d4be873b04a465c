// A configuration backup, and an upload the session sends over Ovra, that the
// session's logout meets, on the threads of the application: the logout ends
// it wherever it waits, and the export returns and writes nothing more; run
// under ThreadSanitizer in CI.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/hostile_camera_fixture.h"
#include "support/must_return.h"
#include "support/temp_dir.h"

namespace {

using korval_test::backupReply;
using korval_test::CameraReply;
using korval_test::CameraRequest;
using library_test::eventually;

constexpr size_t kMiB = size_t(1) << 20;

using BackupLogout = korval_test::HostileCameraSession;

}  // namespace

// A logout ends a backup in flight, whether the camera trickles its files or
// the clock read of its retry, and an Ovra upload of the session whose answer
// the camera trickles: the export returns, refused as the session's
// (101200), and leaves nothing, then or later.
TEST_F(BackupLogout, ALogoutEndsABackupInFlight)
{
    RevTimeOutInfo stTimeOut{};
    stTimeOut.udwRevTimeOut = 5;
    stTimeOut.udwFileRevTimeOut = 600;  // far off: only the logout ends it
    ASSERT_EQ(KORVAL_SetRevTimeOut(&stTimeOut), TRUE);
    CameraReply backup = backupReply(m_camera.camera(), {std::string(4 * kMiB, 't')});
    backup.pieceBytes = 1024;
    backup.gapMs = 20;
    // A clock answer that opens and never ends.
    const std::string strOpen = "<tds:GetSystemDateAndTimeResponse>";
    const std::string strEnvelope = m_camera.camera().envelope(strOpen);
    CameraReply clock = CameraReply::http(200, "application/soap+xml; charset=utf-8",
                                          strEnvelope.substr(0, strEnvelope.find(strOpen) + strOpen.size()), false);
    clock.filler = " ";
    clock.fillerCap = size_t(1) << 30;
    clock.gapMs = 20;
    // An answer to the upload that opens and never ends.
    CameraReply upload = CameraReply::http(200, "application/json", "{\"Response\":", false);
    upload.filler = " ";
    upload.fillerCap = size_t(1) << 30;
    upload.gapMs = 20;
    korval_test::TempDir sources;
    const std::string strUpload = sources.file("import.bin");
    ASSERT_TRUE(korval_test::writeFile(strUpload, std::string(64 << 10, 'i')));
    auto backUp = [](LPVOID lpUserID, const std::string &strPath) {
        return KORVAL_GetConfigFile(lpUserID, strPath.c_str());
    };
    const struct Shape {
        const char *pszName;
        bool bRefused;  // the backup refused for the token's time, then the clock read
        const CameraReply &reply;
        size_t udwFlowing;  // bytes out that show the answer under way
        std::string strAnswered;  // the operation, or the path, the reply answers
        std::function<BOOL(LPVOID, const std::string &strPath)> call;
    } shapes[] = {
        {"trickled files", false, backup, backup.bytes.find("part0@hostile>") + 4096, "GetSystemBackup", backUp},
        {"refused, then a trickled clock read", true, clock, clock.bytes.size() + 16, "GetSystemDateAndTime", backUp},
        {"an Ovra upload, trickled answer", false, upload, upload.bytes.size() + 16,
         "/OVRA/V1.0/Channels/1/Media/ImportFile",
         [&strUpload](LPVOID lpUserID, const std::string &) {
             return KORVAL_ImportFile(lpUserID, 1, strUpload.c_str());
         }},
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.pszName);
        m_camera.camera().setClockSkew(0);
        LPVOID lpUserID = login();
        ASSERT_NE(lpUserID, nullptr);
        auto pAnswered = std::make_shared<std::atomic<bool>>(false);
        const size_t udwSentBefore = m_camera.bytesOut();
        m_camera.answer([strAnswered = shape.strAnswered, pAnswered, reply = shape.reply](const CameraRequest &r)
                            -> std::optional<CameraReply> {
            if ((r.operation != strAnswered && r.path != strAnswered) || pAnswered->exchange(true)) {
                return std::nullopt;
            }
            return reply;
        });
        if (shape.bRefused) {
            m_camera.camera().setClockSkew(7200);
        }
        korval_test::TempDir dir;
        const std::string strPath = dir.file("backup.cfg");

        std::atomic<bool> bReturned{false};
        BOOL bOk = TRUE;
        uint32_t udwError = 0;
        std::thread call([&] {
            bOk = shape.call(lpUserID, strPath);
            udwError = KORVAL_GetLastError();
            bReturned = true;
        });
        EXPECT_TRUE(eventually([&] { return m_camera.bytesOut() - udwSentBefore > shape.udwFlowing; }));
        EXPECT_FALSE(bReturned.load());
        EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
        if (!eventually([&] { return bReturned.load(); })) {
            korval_test::failHung(std::string(shape.pszName) + " after KORVAL_Logout");
        }
        call.join();
        EXPECT_EQ(bOk, FALSE);
        EXPECT_EQ(udwError, static_cast<uint32_t>(KORVAL_E_DEVICE_NOT_FOUND));
        EXPECT_EQ(korval_test::entriesOf(dir.path()), 0u);
        // The camera sees its connection end; nothing reaches the folder after.
        EXPECT_TRUE(eventually([&] { return m_camera.answering() == 0; }));
        EXPECT_EQ(korval_test::entriesOf(dir.path()), 0u);
    }
}
