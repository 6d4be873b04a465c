// E-map pictures through the exports: UTF-8 paths converted for the device,
// a picture uploaded and downloaded byte for byte, paths that cannot be used
// refused before anything is sent, and a failed download that leaves the
// caller's file as it was.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "platform/platform_fixture.h"

using namespace platform_test;

namespace {

std::string pictureBytes()
{
    std::string out;
    for (int i = 0; i < 3000; ++i) {
        out += static_cast<char>((i * 31 + 7) & 0xFF);
    }
    return out;
}

void writeFile(const std::string &strPath, const std::string &strData)
{
    FILE *pFile = std::fopen(strPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr) << strPath;
    std::fwrite(strData.data(), 1, strData.size(), pFile);
    std::fclose(pFile);
}

size_t entriesOf(const std::string &strDir)
{
    size_t n = 0;
    DIR *pDir = opendir(strDir.c_str());
    for (dirent *p = pDir != nullptr ? readdir(pDir) : nullptr; p != nullptr; p = readdir(pDir)) {
        n += p->d_name[0] != '.' ? 1 : 0;
    }
    if (pDir != nullptr) {
        closedir(pDir);
    }
    return n;
}

// A platform that keeps uploaded pictures and serves the one of picture 7.
class EMapPictures : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        server.clearRoutes();
        server.route("POST", "/OVRA/V1.0/EMaps/Pictures/*/Upload", [this](const devsim::Request &r) {
            devsim::FormPart part;
            if (!devsim::formPart(r, "file", &part)) {
                return devsim::Reply::envelope(60001);
            }
            std::lock_guard<std::mutex> lock(mutex);
            pictures[r.path] = part.content;
            return devsim::Reply::envelope(0);
        });
        server.route("GET", "/Emaps/Pictures/*", [this](const devsim::Request &r) {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = pictures.find("/OVRA/V1.0/EMaps/Pictures/7/Upload");
            if (it == pictures.end() || r.path != "/Emaps/Pictures/7.png") {
                return devsim::Reply::code(404);
            }
            return devsim::Reply::binary(it->second, "image/png");
        });
        server.route("*", "*", devsim::Reply::envelope(0));
        server.clearRequests();
    }

    std::mutex mutex;
    std::map<std::string, std::string> pictures;
    korval_test::TempDir dir;
};

TEST_F(EMapPictures, UploadedAndDownloadedThroughUtf8Paths)
{
    const std::string strBytes = pictureBytes();
    const std::string strUpload = dir.file("\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0 1.png");  // "карта 1.png"
    writeFile(strUpload, strBytes);
    ASSERT_TRUE(KORVAL_UploadEMapPic(lpUserID, strUpload.c_str(), 7));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(pictures["/OVRA/V1.0/EMaps/Pictures/7/Upload"], strBytes);
    }
    const std::string strLocal = dir.file("\xE5\x9C\xB0\xE5\x9B\xBE.png");  // "地图.png"
    ASSERT_TRUE(KORVAL_DownloadEMapPic(lpUserID, "/Emaps/Pictures/7.png", strLocal.c_str()));
    EXPECT_EQ(korval_test::readFile(strLocal), strBytes);

    // A picture the platform does not have: the caller's file stays as it
    // was, and nothing is left beside it.
    EXPECT_FALSE(KORVAL_DownloadEMapPic(lpUserID, "/Emaps/Pictures/8.png", strLocal.c_str()));
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    EXPECT_EQ(korval_test::readFile(strLocal), strBytes);
    EXPECT_EQ(entriesOf(dir.path()), 2u);
}

TEST_F(EMapPictures, PathsThatCannotBeUsedAreRefusedAndNothingIsSent)
{
    const std::string strLocal = dir.file("p.png");
    writeFile(strLocal, "png");
    // 254 bytes fit the 256-byte buffer (the conversion keeps its last byte
    // back); one more would have to be cut.
    const std::string strFits = dir.path() + "/" + std::string(253 - dir.path().size(), 'a');
    const std::string strTooLong = strFits + "b";
    const std::string strBadUtf8 = dir.file("\xFF\xFE.png");
    const std::string strLongServer = "/" + std::string(300, 's');
    ASSERT_EQ(strFits.size(), 254u);
    writeFile(strFits, "png");

    struct Case {
        const char *name;
        const char *server;  // null: an upload of local
        const char *local;
        const char *text;
    };
    const Case kCases[] = {
        {"upload too long", nullptr, strTooLong.c_str(), "Invalid param, pszFilePath : "},
        {"upload not UTF-8", nullptr, strBadUtf8.c_str(), "Invalid param, pszFilePath : "},
        {"upload empty", nullptr, "", "Invalid param, pszFilePath : "},
        {"download local too long", "/Emaps/Pictures/7.png", strTooLong.c_str(), "Invalid param, pcLocalPath : "},
        {"download local not UTF-8", "/Emaps/Pictures/7.png", strBadUtf8.c_str(), "Invalid param, pcLocalPath : "},
        {"download server too long", strLongServer.c_str(), strLocal.c_str(),
         "Invalid param, pcServerPath : "},
    };
    for (const Case &c : kCases) {
        newLog();
        const BOOL bOk = c.server == nullptr ? KORVAL_UploadEMapPic(lpUserID, c.local, 3)
                                             : KORVAL_DownloadEMapPic(lpUserID, c.server, c.local);
        EXPECT_FALSE(bOk) << c.name;
        EXPECT_EQ(KORVAL_GetLastError(), 102u) << c.name;
        EXPECT_NE(newLog().find(c.text), std::string::npos) << c.name;
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(korval_test::readFile(strLocal), "png");
    // The longest path that fits is taken whole.
    EXPECT_TRUE(KORVAL_UploadEMapPic(lpUserID, strFits.c_str(), 3));
}

}  // namespace
