// Face feature library files of a channel and the channel permissions of a
// platform user: the requests, their codes, and a feature file sent to a
// device that reports it back.
#include <cstdio>
#include <mutex>
#include <string>

#include "devsim.h"
#include "support/md5_hex.h"
#include "support/temp_dir.h"
#include "system/unfiled_golden.h"

using namespace ns_Velkit;
using korval_test::md5Hex;
using korval_test::TempDir;

namespace unfiled_test {
namespace {

// One library as the device lists it. The ID and the checksum are deliberately longer than the
// fields that receive them, and the index only alters the end of the ID, which is cut off.
std::string galley(int i)
{
    return R"({"GalleyID":"gallery-with-a-long-id-)" + std::to_string(i) +
           R"(","GalleyType":2,"FeatureFileDataLength":4096,"FeatureVersion":"v1","FeatureFileDataMD5":"0123456789abcdef0123"})";
}

// The rows set the reported count against the number of libraries really present. The shorter of
// the two decides how many records the list gets, and a list left empty is answered with 11.
const Golden kFaceFeatures[] = {
    {"CountBeyondTheLibraries", R"({"GalleyNum":4,"Galley":[)" + galley(0) + "," + galley(1) + "]}", "", 0,
     [](CVudAdaice &dev) {
         CFaceFeatureQryList list;
         uint32_t udwNum = 0;
         uint32_t udwRet = dev.getFaceFeatureList(&list, 3, &udwNum);
         EXPECT_EQ(udwNum, 4u);  // as the device reports it
         EXPECT_EQ(list.size(), 2u);
         // Keeps front() away from an empty list, as the EXPECT above does not end the lambda.
         if (!list.empty()) {
             const FaceGalleyInfo &st = list.front();
             EXPECT_STREQ(st.szGalleyID, "gallery-with-a-long");  // cut to its field
             EXPECT_EQ(st.udwGalleyType, 2u);
             EXPECT_EQ(st.udwFeatureFileDataLength, 4096u);
             EXPECT_STREQ(st.szFeatureVersion, "v1");
             // 15 characters of the 20 sent, plus the terminator. A full MD5 text of 32 digits is
             // cut in the same way, which the file test below allows for.
             EXPECT_STREQ(st.szFeatureFileDataMD5, "0123456789abcde");
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/3/Smart/FaceRecognition/FeatureInfo"},
    {"CountBelowTheLibraries", R"({"GalleyNum":1,"Galley":[)" + galley(0) + "," + galley(1) + "]}", "", 0,
     [](CVudAdaice &dev) {
         CFaceFeatureQryList list;
         uint32_t udwNum = 0;
         uint32_t udwRet = dev.getFaceFeatureList(&list, 3, &udwNum);
         // Two libraries arrive but the count says one, so the second is left out.
         EXPECT_EQ(list.size(), 1u);
         return udwRet;
     },
     0, "*"},
    {"NoCountAndAZeroWord", R"({"Galley":[)" + galley(0) + "]}", "", 0,
     [](CVudAdaice &dev) {
         CFaceFeatureQryList list;
         // With no GalleyNum in the reply and this word starting at 0, the library that did arrive
         // is not read and the call returns 11.
         uint32_t udwNum = 0;
         uint32_t udwRet = dev.getFaceFeatureList(&list, 3, &udwNum);
         EXPECT_TRUE(list.empty());
         return udwRet;
     },
     11, "*"},
    {"CountWithoutLibraries", R"({"GalleyNum":2})", "", 0,
     [](CVudAdaice &dev) {
         CFaceFeatureQryList list;
         uint32_t udwNum = 0;
         uint32_t udwRet = dev.getFaceFeatureList(&list, 3, &udwNum);
         // The count is handed over even though the call fails for lack of the Galley array.
         EXPECT_EQ(udwNum, 2u);
         return udwRet;
     },
     11, "*"},
    {"NullCount", "{}", "", 0,
     [](CVudAdaice &dev) {
         CFaceFeatureQryList list;
         // The count is a required output: a null pointer is refused with 102 before any request
         // goes out.
         return dev.getFaceFeatureList(&list, 3, nullptr);
     },
     102, ""},
    {"NullFile", "{}", "", 0, [](CVudAdaice &dev) { return dev.setFaceFeatureFile(3, nullptr); }, 102, ""},
    {"Delete", "{}", "", 0, [](CVudAdaice &dev) { return dev.deleteFaceFeatureFile(-1); }, 0,
     "DELETE /OVRA/V1.0/Channels/-1/Smart/FaceRecognition/FeatureGalleyFile"},
    {"DeleteRefused", "{}", "", 4001, [](CVudAdaice &dev) { return dev.deleteFaceFeatureFile(2); }, 4001, "*"},
};
INSTANTIATE_TEST_SUITE_P(FaceFeatures, UnfiledGolden, ::testing::ValuesIn(kFaceFeatures), goldenName);

// A fragment without its outer braces, so that each row can put its own Num, or none, in front.
// The second ID is a text and the second permission is negative, to exercise the signed reads.
const std::string kPermissions = R"("ChannelPermissionList":[{"ID":1,"Permission":3},{"ID":"2","Permission":-1}])";

// Here too the announced Num and the real length of the list limit each other. The rows also fix
// which protocol version each call puts into its path.
const Golden kPermissionCases[] = {
    {"Channels", R"({"Num":2,)" + kPermissions + "}", "", 0,
     [](CVudAdaice &dev) {
         CChnPermissionQryList list;
         uint32_t udwRet = dev.getChlPermissionList("operator", &list);
         EXPECT_EQ(list.size(), 2u);
         if (list.size() == 2) {
             // The text "2" is read as the number 2, since the field is read signed.
             EXPECT_EQ(list.m_lstRecord.back().dwID, 2);
             EXPECT_EQ(list.m_lstRecord.back().dwPermission, -1);
             // Reserved bytes of a list record are zero, not left undefined.
             EXPECT_EQ(list.m_lstRecord.back().byRes[0], 0);
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Security/User/ChannelPermission?UserName=operator"},
    {"NameIsOneQueryValue", R"({"Num":1,)" + kPermissions + "}", "", 0,
     [](CVudAdaice &dev) {
         CChnPermissionQryList list;
         // The name must remain a single query value: the blank, "&" and "=" are escaped, so
         // "&Num=0" cannot become a parameter of its own. This variant asks under V1.2, the plain
         // call under V1.0.
         uint32_t udwRet = dev.getChlPermissionListV30("a b&Num=0", &list);
         // Num is 1, so only the first of the two channels is taken.
         EXPECT_EQ(list.size(), 1u);
         return udwRet;
     },
     0, "GET /OVRA/V1.2/System/Security/User/ChannelPermission?UserName=a%20b%26Num%3D0"},
    {"CountBeyondTheList", R"({"Num":10,)" + kPermissions + "}", "", 0,
     [](CVudAdaice &dev) {
         CChnPermissionQryList list;
         uint32_t udwRet = dev.getChlPermissionList("u", &list);
         // Num promises ten, but reading ends with the two entries present.
         EXPECT_EQ(list.size(), 2u);
         return udwRet;
     },
     0, "*"},
    {"BaseWithoutChannels", R"({"BasePermission":7,"Num":0,)" + kPermissions + "}", "", 0,
     [](CVudAdaice &dev) {
         CChnPermissionQryList list;
         uint32_t udwBase = 0;
         uint32_t udwRet = dev.getPermissionList("u", 1, &list, &udwBase);
         // The base permission is delivered even though the call returns 11 for want of channels,
         // so callers can use it despite that code.
         EXPECT_EQ(udwBase, 7u);
         EXPECT_TRUE(list.empty());
         return udwRet;
     },
     11, "GET /OVRA/V1.1/System/Security/User/Permission?UserName=u"},
    {"SecondRevision", R"({"BasePermission":5,"Num":2,)" + kPermissions + "}", "", 0,
     [](CVudAdaice &dev) {
         CChnPermissionQryList list;
         uint32_t udwBase = 0;
         // The second argument selects the version in the path: 1 leads to V1.1 and 2 to V1.2.
         uint32_t udwRet = dev.getPermissionList("u", 2, &list, &udwBase);
         EXPECT_EQ(udwBase, 5u);
         EXPECT_EQ(list.size(), 2u);
         return udwRet;
     },
     0, "GET /OVRA/V1.2/System/Security/User/Permission?UserName=u"},
    {"ListMissing", R"({"Num":2})", "", 0,
     drained<CChnPermissionQryList>(&CVudAdaice::getChlPermissionList, "u"),
     204, "*"},
    {"NoCount", R"({)" + kPermissions + "}", "", 0,
     drained<CChnPermissionQryList>(&CVudAdaice::getChlPermissionList, "u"),
     11, "*"},
    {"UnknownRevision", "{}", "", 0,
     [](CVudAdaice &dev) {
         CChnPermissionQryList list;
         uint32_t udwBase = 0;
         // Revision 3 has no path, so the call ends with 102 and nothing is sent.
         return dev.getPermissionList("u", 3, &list, &udwBase);
     },
     102, ""},
    {"NameTooLongForThePath", "{}", "", 0,
     [](CVudAdaice &dev) {
         CChnPermissionQryList list;
         // Each "&" grows to three characters when escaped, so 400 of them need 1200 in the path.
         // The temporary string lives until the call returns.
         return dev.getChlPermissionList(std::string(400, '&').c_str(), &list);
     },
     102, ""},
    {"NullName", "{}", "", 0,
     drained<CChnPermissionQryList>(&CVudAdaice::getChlPermissionList, nullptr),
     102, ""},
};
INSTANTIATE_TEST_SUITE_P(Permissions, UnfiledGolden, ::testing::ValuesIn(kPermissionCases), goldenName);

// A channel that keeps the feature file sent to it and reports its length
// and checksum.
class FaceFeatureFiles : public UnfiledSession {
protected:
    void SetUp() override
    {
        // The base sets up the session and the server first; its routes are then cleared so that
        // only the three below answer.
        UnfiledSession::SetUp();
        server.clearRoutes();
        const char *pszFile = "/OVRA/V1.0/Channels/5/Smart/FaceRecognition/FeatureGalleyFile";
        // The handlers capture the fixture and work on its members, so upload, report and delete
        // all see the same stored file.
        server.route("POST", pszFile, [this](const devsim::Request &r) {
            devsim::FormPart part;
            // An upload without a form part named "filename" is refused with 60001, so a wrong
            // part name fails the test at the first upload.
            if (!devsim::formPart(r, "filename", &part)) {
                return devsim::Reply::envelope(60001);
            }
            // Handlers and test body share these members, so both take the mutex before touching
            // them.
            std::lock_guard<std::mutex> lock(mutex);
            // Replaces the earlier content instead of appending, so two uploads still leave one
            // copy.
            stored = part.content;
            ++uploads;
            return devsim::Reply::envelope(0);
        });
        server.route("DELETE", pszFile, [this](const devsim::Request &) {
            std::lock_guard<std::mutex> lock(mutex);
            stored.clear();
            return devsim::Reply::envelope(0);
        });
        server.route("GET", "/OVRA/V1.0/Channels/5/Smart/FaceRecognition/FeatureInfo", [this](const devsim::Request &) {
            std::lock_guard<std::mutex> lock(mutex);
            // An empty string stands for "no file". The count of 0 reported here is what the
            // client turns into 11.
            if (stored.empty()) {
                return devsim::Reply::envelope(0, R"({"GalleyNum":0,"Galley":[]})");
            }
            // Length and checksum are computed from the bytes received, so a damaged upload shows
            // in the report as well as in the stored content.
            return devsim::Reply::envelope(0, R"({"GalleyNum":1,"Galley":[{"GalleyID":"g1","GalleyType":1,)"
                                                R"("FeatureFileDataLength":)" +
                                                  std::to_string(stored.size()) + R"(,"FeatureFileDataMD5":")" +
                                                  md5Hex(stored) + R"("}]})");
        });
    }

    // Guards the two members below; it must not be held by the test while a call to the device is
    // running.
    std::mutex mutex;
    std::string stored;
    int uploads = 0;
};

TEST_F(FaceFeatureFiles, SentFileIsReportedBackAndDeleted)
{
    TempDir dir;
    std::string strBytes;
    for (int i = 0; i < 70000; ++i) {
        // The pattern runs through all 256 byte values, NUL and line ends among them, because 131
        // is odd. The file of 70000 bytes is longer than a 16-bit length can express.
        strBytes += static_cast<char>((i * 131) & 0xFF);
    }
    const std::string strPath = dir.file("features.bin");
    // Binary mode, so that no platform translates line ends and the file equals strBytes.
    FILE *pFile = std::fopen(strPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(strBytes.data(), 1, strBytes.size(), pFile);
    // Closing flushes the buffered bytes; the upload opens the file by its path and would
    // otherwise find it incomplete.
    std::fclose(pFile);

    // The same path text serves twice; the caller keeps it.
    char szPath[256];
    // The call gets a writable buffer, so it could alter the path. The second upload and the
    // comparison after it show that it does not.
    std::snprintf(szPath, sizeof(szPath), "%s", strPath.c_str());
    ASSERT_EQ(dev().setFaceFeatureFile(5, szPath), 0u);
    ASSERT_EQ(dev().setFaceFeatureFile(5, szPath), 0u);
    EXPECT_STREQ(szPath, strPath.c_str());
    {
        // Held only inside this block. The GET handler takes the same mutex, so keeping it during
        // the next call would leave both sides waiting.
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(uploads, 2);
        EXPECT_EQ(stored, strBytes);
    }

    CFaceFeatureQryList list;
    uint32_t udwNum = 0;
    ASSERT_EQ(dev().getFaceFeatureList(&list, 5, &udwNum), 0u);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().udwFeatureFileDataLength, strBytes.size());
    // The device reports 32 digits and the record keeps 15, so only that much of the expected
    // checksum is compared.
    EXPECT_EQ(std::string(list.front().szFeatureFileDataMD5), md5Hex(strBytes).substr(0, 15));

    ASSERT_EQ(dev().deleteFaceFeatureFile(5), 0u);
    CFaceFeatureQryList after;
    EXPECT_EQ(dev().getFaceFeatureList(&after, 5, &udwNum), 11u);
    // The word still held 1 from the earlier call; the reply's 0 must overwrite it even though the
    // call returns 11.
    EXPECT_EQ(udwNum, 0u);
}

}  // namespace
}  // namespace unfiled_test
