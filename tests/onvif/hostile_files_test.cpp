// The files a hostile camera fills, through the exports: a configuration
// backup of as many files and bytes as the camera likes, through a link or
// cut short, and a snapshot larger than any picture or without end (the
// backup a logout meets is in tests/concurrency). What the calls leave in
// the caller's folder is checked, never how long they take.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/base/korval_errors.h"
#include "common/bp/http.h"
#include "support/hostile_camera_fixture.h"
#include "support/temp_dir.h"

namespace onvif_test {

namespace {

using korval_test::backupReply;
using korval_test::CameraReply;
using korval_test::CameraRequest;
using korval_test::HostileCamera;
using korval_test::readFile;
using library_test::eventually;

constexpr size_t kMiB = size_t(1) << 20;

std::vector<std::string> filesOf(size_t udwCount, const std::string &strBytes)
{
    return std::vector<std::string>(udwCount, strBytes);
}

bool isLink(const std::string &strPath)
{
    struct stat st {};
    return lstat(strPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

class HostileFilesTest : public korval_test::HostileCameraSession {
protected:
    // The camera's own answer to one operation.
    void answerWith(const std::string &strOperation, CameraReply reply)
    {
        m_camera.answer([strOperation, reply](const CameraRequest &r) -> std::optional<CameraReply> {
            if (r.operation == strOperation) {
                return reply;
            }
            return std::nullopt;
        });
    }
    // Snapshots at the front's own address, answered with the picture.
    void snapshotAs(CameraReply picture)
    {
        const std::string strUri =
            "<trt:GetSnapshotUriResponse><trt:MediaUri><tt:Uri>" + m_camera.url("/snapshot/1") +
            "</tt:Uri><tt:InvalidAfterConnect>false</tt:InvalidAfterConnect><tt:InvalidAfterReboot>false"
            "</tt:InvalidAfterReboot><tt:Timeout>PT0S</tt:Timeout></trt:MediaUri></trt:GetSnapshotUriResponse>";
        const CameraReply uri = CameraReply::soap(m_camera.camera(), strUri);
        m_camera.answer([uri, picture](const CameraRequest &r) -> std::optional<CameraReply> {
            if (r.operation == "GetSnapshotUri") {
                return uri;
            }
            if (r.path == "/snapshot/1") {
                return picture;
            }
            return std::nullopt;
        });
    }
};

}  // namespace

// The backup keeps at most 16 files of 64 MiB together, writes none through
// a link, and gives a file its name only once the whole reply has come: a
// backup that fails leaves the files of the last one as they were and
// nothing beside them.
TEST_F(HostileFilesTest, BackupShapes)
{
    struct Shape {
        const char *pszName;
        std::function<CameraReply(HostileCamera &)> reply;
        size_t udwFilesKept;  // 0: the backup fails
        const char *pszOnvifCode;
    };
    const Shape shapes[] = {
        {"sixteen files", [](HostileCamera &c) { return backupReply(c.camera(), filesOf(16, "x")); }, 16, nullptr},
        {"seventeen files", [](HostileCamera &c) { return backupReply(c.camera(), filesOf(17, "x")); }, 0,
         "retcode : 202"},
        {"a link at the second name", [](HostileCamera &c) { return backupReply(c.camera(), {"one", "two"}); }, 2,
         nullptr},
        {"cut inside its file",
         [](HostileCamera &c) { return backupReply(c.camera(), {std::string(64 << 10, 'c')}, false); }, 0,
         "retcode : 114"},
        {"files past their bound, without end",
         [](HostileCamera &c) {
             CameraReply reply = backupReply(c.camera(), {""}, false);
             reply.filler = std::string(kMiB, 'z');
             reply.fillerCap = ns_Velkit::CHttp::kDeviceFileLimit + 16 * kMiB;
             return reply;
         },
         0, "retcode : 202"},
    };
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr);
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.pszName);
        korval_test::TempDir dir;
        korval_test::TempDir outside;
        const std::string strPath = dir.file("backup.cfg");
        ASSERT_TRUE(korval_test::writeFile(strPath, "earlier first"));
        ASSERT_TRUE(korval_test::writeFile(outside.file("target"), "outside"));
        ASSERT_EQ(symlink(outside.file("target").c_str(), (strPath + ".2").c_str()), 0);
        const CameraReply reply = shape.reply(m_camera);
        answerWith("GetSystemBackup", reply);
        const size_t udwLogAt = library_test::logText().size();

        const BOOL bOk = KORVAL_GetConfigFile(lpUserID, strPath.c_str());
        EXPECT_EQ(readFile(outside.file("target")), "outside");
        if (shape.udwFilesKept == 0) {
            EXPECT_EQ(bOk, FALSE);
            EXPECT_NE(library_test::logText().find(shape.pszOnvifCode, udwLogAt), std::string::npos);
            EXPECT_EQ(readFile(strPath), "earlier first");
            EXPECT_TRUE(isLink(strPath + ".2"));
            EXPECT_EQ(korval_test::entriesOf(dir.path()), 2u) << "a part file left behind";
            continue;
        }
        EXPECT_EQ(bOk, TRUE);
        EXPECT_FALSE(isLink(strPath + ".2"));
        EXPECT_EQ(korval_test::entriesOf(dir.path()), shape.udwFilesKept);
        EXPECT_NE(readFile(strPath), "earlier first");
        EXPECT_TRUE(korval_test::fileExists(strPath + "." + std::to_string(shape.udwFilesKept)));
    }
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
}

// A snapshot is a picture: no file beyond the 64 MiB of a reply, whether the
// camera announces more or sends without end; a picture of the bound is kept.
TEST_F(HostileFilesTest, SnapshotShapes)
{
    const size_t udwBound = ns_Velkit::CHttp::getReplyLimit();
    auto picture = [](const std::string &strLength, size_t udwBytes) {
        CameraReply reply;
        reply.bytes = "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n" +
                      (strLength.empty() ? std::string() : "Content-Length: " + strLength + "\r\n") + "\r\n";
        reply.filler = std::string(kMiB, 'j');
        reply.fillerCap = udwBytes;
        return reply;
    };
    struct Shape {
        const char *pszName;
        CameraReply reply;
        bool bKept;
    };
    const Shape shapes[] = {
        {"announced past the bound", picture(std::to_string(udwBound + 1), udwBound + kMiB), false},
        {"no length, no end", picture("", size_t(4) << 30), false},
        {"the bound, announced", picture(std::to_string(udwBound), udwBound), true},
    };
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr);
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.pszName);
        korval_test::TempDir dir;
        const std::string strName = dir.file("snap");
        ASSERT_TRUE(korval_test::writeFile(strName + ".jpg", "earlier"));
        snapshotAs(shape.reply);
        const size_t udwSentBefore = m_camera.bytesOut();
        const BOOL bOk = KORVAL_CaptureNoPreview(lpUserID, 1, 0, strName.c_str(), 0);
        EXPECT_EQ(korval_test::entriesOf(dir.path()), 1u) << "a part file left behind";
        if (shape.bKept) {
            EXPECT_EQ(bOk, TRUE);
            EXPECT_EQ(static_cast<size_t>(korval_test::fileSize(strName + ".jpg")), udwBound);
            continue;
        }
        EXPECT_EQ(bOk, FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrBadReply);
        EXPECT_EQ(readFile(strName + ".jpg"), "earlier");
        EXPECT_TRUE(eventually([&] { return m_camera.answering() == 0; }));
        EXPECT_LT(m_camera.bytesOut() - udwSentBefore, 2 * udwBound) << "read on past the bound";
    }
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
}

}  // namespace onvif_test
