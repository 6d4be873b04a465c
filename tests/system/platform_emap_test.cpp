// E-map pictures through the exports: UTF-8 paths converted for the device,
// a picture uploaded and downloaded byte for byte, paths that cannot be used
// refused before anything is sent, and a failed download that leaves the
// caller's file as it was.
#include <gtest/gtest.h>

#include <string>

#include "system/platform_fixture.h"
#include "support/emap_pictures.h"

using namespace platform_test;

namespace {

class MapPictures : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        server.clearRoutes();
        pictures.install(server, "/Emaps/Pictures/*", "/Emaps/Pictures/7.png");
        server.route("*", "*", devsim::Reply::envelope(0));
        server.clearRequests();
    }

    korval_test::EMapPictures pictures;
    korval_test::TempDir dir;
};

TEST_F(MapPictures, UploadedAndDownloadedThroughUtf8Paths)
{
    std::string strBytes(3000, '\0');
    for (size_t i = 0; i < strBytes.size(); ++i) {
        strBytes[i] = static_cast<char>(i * 31 + 7);  // every byte value, NULs and CRs among them
    }
    const std::string strUpload = dir.file("\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0 1.png");  // "карта 1.png"
    ASSERT_TRUE(korval_test::writeFile(strUpload, strBytes));
    ASSERT_TRUE(KORVAL_UploadEMapPic(lpUserID, strUpload.c_str(), 7));
    EXPECT_EQ(pictures.uploaded(korval_test::EMapPictures::kUploadOf7), strBytes);
    const std::string strLocal = dir.file("\xE5\x9C\xB0\xE5\x9B\xBE.png");  // "地图.png"
    ASSERT_TRUE(KORVAL_DownloadEMapPic(lpUserID, "/Emaps/Pictures/7.png", strLocal.c_str()));
    EXPECT_EQ(korval_test::readFile(strLocal), strBytes);

    // A picture the platform does not have: the caller's file stays as it
    // was, and nothing is left beside it.
    EXPECT_FALSE(KORVAL_DownloadEMapPic(lpUserID, "/Emaps/Pictures/8.png", strLocal.c_str()));
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    EXPECT_EQ(korval_test::readFile(strLocal), strBytes);
    EXPECT_EQ(korval_test::entriesOf(dir.path()), 2u);
}

TEST_F(MapPictures, PathsThatCannotBeUsedAreRefusedAndNothingIsSent)
{
    const std::string strLocal = dir.file("p.png");
    ASSERT_TRUE(korval_test::writeFile(strLocal, "png"));
    // 254 bytes fit the 256-byte buffer (the conversion keeps its last byte
    // back); one more would have to be cut.
    const std::string strFits = dir.path() + "/" + std::string(253 - dir.path().size(), 'a');
    const std::string strTooLong = strFits + "b";
    const std::string strBadUtf8 = dir.file("\xFF\xFE.png");
    const std::string strLongServer = "/" + std::string(300, 's');
    ASSERT_EQ(strFits.size(), 254u);
    ASSERT_TRUE(korval_test::writeFile(strFits, "png"));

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
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << c.name;
        EXPECT_NE(newLog().find(c.text), std::string::npos) << c.name;
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(korval_test::readFile(strLocal), "png");
    // The longest path that fits is taken whole.
    EXPECT_TRUE(KORVAL_UploadEMapPic(lpUserID, strFits.c_str(), 3));
}

}  // namespace
