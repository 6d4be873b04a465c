// The e-map of a platform session: basic settings, pictures and markers as
// requests, and a picture file uploaded and downloaded over Digest.
#include <cstdio>
#include <string>

#include "devsim.h"
#include "support/emap_pictures.h"
#include "support/temp_dir.h"
#include "system/unfiled_golden.h"

using namespace ns_Velkit;
using korval_test::TempDir;

namespace unfiled_test {
namespace {

// Record for the AddPicture row. Its ID 3 and its old URL go out in the request body, and the call
// then replaces both with what the device answers.
std::unique_ptr<PicInfo> picture()
{
    auto p = zeroed<PicInfo>();
    p->udwID = 3;
    std::strcpy(p->szName, "floor 1");
    p->udwType = 1;
    p->udwSubType = 2;
    // All bits set shows how the number is printed: the expected body has -1, where an unsigned
    // print would give 4294967295.
    p->udwIsBuiltin = 0xFFFFFFFFu;
    std::strcpy(p->szURL, "/old.png");
    return p;
}

// The record behind kMarkerBody; a value changed here has to change there too. The colour 0xFF0000
// appears in the body as decimal 16711680, and 12.5 and -0.25 are exact in binary, so their
// printed text is stable.
std::unique_ptr<MarkersInfo> marker()
{
    auto p = zeroed<MarkersInfo>();
    *p = MarkersInfo{4, 1, 2, 900, 0xFF0000, 3, 12.5, -0.25, {}};
    // The name comes after the assignment of the whole record, which would clear a name set
    // earlier.
    std::strcpy(p->szName, "door");
    return p;
}

// Builds the list for the two delete calls. The list only points at the caller's array, so the
// array has to outlive it, and the result codes of the call are read from that array afterwards.
std::unique_ptr<PicIDList> twoIDs(IDResultInfo (&ast)[2])
{
    // The parameter is a reference to an array, so sizeof covers both entries. Only the IDs are
    // set after this; the result codes keep the mark until a reply overwrites them.
    std::memset(ast, kMark, sizeof(ast));
    ast[0].udwID = 4;
    ast[1].udwID = 5;
    auto p = zeroed<PicIDList>();
    *p = PicIDList{2, ast};
    return p;
}

// Shared by the add and modify rows, which differ only in the verb. It must stay above kEMaps,
// because the rows join it to their request text while the table is being initialized.
const std::string kMarkerBody =
    R"({"ID":4,"PID":1,"Type":2,"LinkID":900,"MarkerStyle":{"Color":16711680,"PicID":3},"PosX":12.5,"PosY":-0.25,"Name":"door"})";

// Each row holds a name, the reply data, the created ID of the envelope, the device status, the
// call, its expected result and the expected request. The runner sets up the reply, makes the call
// and compares. A request of "*" is not compared, and an empty one means that nothing may be sent.
const Golden kEMaps[] = {
    {"SetBasicInfo", "{}", "", 0,
     [](CVudAdaice &dev) {
         MapConfigInfo st{1, 30.5, 114.25, 12};
         return dev.setEMapBasicInfo(&st);
     },
     0, R"(POST /OVRA/V1.0/Emaps/BasicInfo {"Type":1,"GisMapInfo":{"Latitude":30.5,"Longitude":114.25,"InitZoomLevel":12}})"},
    {"GetBasicInfoWithTexts", R"({"Type":2,"GisMapInfo":{"Latitude":"30.5","Longitude":-8,"InitZoomLevel":3}})", "", 0,
     [](CVudAdaice &dev) {
         // Latitude arrives as a text and longitude as a whole number; both must end up as
         // doubles.
         MapConfigInfo st{};
         uint32_t udwRet = dev.getEMapBasicInfo(&st);
         EXPECT_EQ(st.udwType, 2u);
         EXPECT_DOUBLE_EQ(st.dLatitude, 30.5);
         EXPECT_DOUBLE_EQ(st.dLongitude, -8.0);
         EXPECT_EQ(st.udwInitZoomLevel, 3u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Emaps/BasicInfo"},
    {"GetBasicInfoWithoutMap", R"({"Type":2})", "", 0,
     [](CVudAdaice &dev) {
         // The reply has no GisMapInfo, so the map values given here have to survive the call,
         // which still returns 0.
         MapConfigInfo st{0, 1.5, 2.5, 9};
         uint32_t udwRet = dev.getEMapBasicInfo(&st);
         EXPECT_DOUBLE_EQ(st.dLatitude, 1.5);
         EXPECT_EQ(st.udwInitZoomLevel, 9u);
         return udwRet;
     },
     0, "*"},
    {"NullBasicInfo", "{}", "", 0, [](CVudAdaice &dev) { return dev.getEMapBasicInfo(nullptr); }, 102, ""},
    {"AddPicture", R"({"CreatedID":21,"URL":"/OVRA/V1.0/EMaps/Pictures/21.png"})", "", 0,
     [](CVudAdaice &dev) {
         auto p = picture();
         // The record is input and output at once. The new ID is taken from the reply data here:
         // the row's envelope column is empty, yet 21 arrives.
         uint32_t udwRet = dev.addEMapPic(p.get());
         EXPECT_EQ(p->udwID, 21u);
         EXPECT_STREQ(p->szURL, "/OVRA/V1.0/EMaps/Pictures/21.png");
         return udwRet;
     },
     0,
     R"(POST /OVRA/V1.0/Emaps/Pictures {"ID":3,"Name":"floor 1","Type":1,"SubType":2,"IsBuiltin":-1,"URL":"/old.png"})"},
    {"DeletePictures", R"({"Result":[{"ResultCode":0},{"ResultCode":9}]})", "", 0,
     [](CVudAdaice &dev) {
         IDResultInfo ast[2];
         // The temporary list lives until the end of this full expression, long enough for the
         // call. The codes remain readable in ast after it is gone.
         uint32_t udwRet = dev.deleteEMapPic(twoIDs(ast).get());
         // The reply carries no IDs, so results are matched by position: the second code, 9,
         // belongs to the second entry.
         EXPECT_EQ(ast[1].dwResultCode, 9);
         return udwRet;
     },
     0, R"(DELETE /OVRA/V1.0/EMaps/Pictures {"Num":2,"IDList":[4,5]})"},
    {"DeletePicturesWithoutResult", "{}", "", 0,
     [](CVudAdaice &dev) {
         IDResultInfo ast[2];
         // A success envelope without a Result array is still a failure for the caller, reported
         // as 204.
         return dev.deleteEMapPic(twoIDs(ast).get());
     },
     204, "*"},
    {"Pictures", R"({"PictureList":[{"ID":1,"Name":"a","IsBuiltin":-1,"URL":"/1.png"},{"ID":2,"IsBuiltin":"1"}]})", "", 0,
     [](CVudAdaice &dev) {
         CEMapPicQryList list;
         uint32_t udwRet = dev.findEMapPicList(&list);
         EXPECT_EQ(list.size(), 2u);
         // An EXPECT does not stop the lambda, so this guard keeps front() and back() away from a
         // list that came back short. A fatal ASSERT cannot be used in a function that returns a
         // value.
         if (list.size() == 2) {
             EXPECT_EQ(list.front().udwIsBuiltin, 0xFFFFFFFFu);
             EXPECT_STREQ(list.front().szURL, "/1.png");
             EXPECT_EQ(list.m_lstRecord.back().udwIsBuiltin, 0u);  // read unsigned: a text is 0
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.0/EMaps/Pictures"},
    {"PicturesMissing", "{}", "", 0,
     drained<CEMapPicQryList>(&CVudAdaice::findEMapPicList),
     204, "*"},
    {"PicturesEmpty", R"({"PictureList":[]})", "", 0,
     drained<CEMapPicQryList>(&CVudAdaice::findEMapPicList),
     205, "*"},
    {"PictureDetail", R"({"ID":8,"Name":")" + std::string(200, 'n') + R"(","SubType":6})", "", 0,
     [](CVudAdaice &dev) {
         auto p = marked<PicInfo>();
         // The requested ID is printed signed into the path, while the record takes its ID, 8,
         // from the reply.
         uint32_t udwRet = dev.getEMapPicDetailInfo(-8, p.get());
         EXPECT_EQ(p->udwID, 8u);
         // The name of 200 characters is cut to 127, leaving room for the terminator.
         EXPECT_EQ(std::strlen(p->szName), 127u);
         EXPECT_EQ(p->udwSubType, 6u);
         // The reply has no Type, so the field keeps the mark the record was filled with.
         EXPECT_EQ(p->udwType, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Emaps/Pictures/-8"},
    {"AddMarker", R"({"CreatedID":44})", "44", 0,
     [](CVudAdaice &dev) {
         uint32_t udwID = 0;
         uint32_t udwRet = dev.addEMapMarker(marker().get(), &udwID);
         // Unlike a picture's ID, the marker's comes from the envelope, which is why this row
         // fills the created ID column with 44.
         EXPECT_EQ(udwID, 44u);
         return udwRet;
     },
     0, "POST /OVRA/V1.0/Emaps/Markers " + kMarkerBody},
    {"AddMarkerWithoutCreatedID", R"({"CreatedID":44})", "", 0,
     [](CVudAdaice &dev) {
         uint32_t udwID = 1;
         uint32_t udwRet = dev.addEMapMarker(marker().get(), &udwID);
         // The data names 44 but the envelope names nothing, so the caller's word stays 1 and the
         // call still succeeds.
         EXPECT_EQ(udwID, 1u);
         return udwRet;
     },
     0, "*"},
    {"ModifyMarker", "{}", "", 0, [](CVudAdaice &dev) { return dev.modifyEMapMarker(marker().get()); }, 0,
     "PUT /OVRA/V1.0/Emaps/Markers " + kMarkerBody},
    {"DeleteMarkers", R"({"Result":[{"ResultCode":2}]})", "", 0,
     [](CVudAdaice &dev) {
         IDResultInfo ast[2];
         uint32_t udwRet = dev.deleteEMapMarker(twoIDs(ast).get());
         EXPECT_EQ(ast[0].dwResultCode, 2);
         // One result for two IDs: the second entry is not touched. The code is signed, hence the
         // cast before it is compared with the mark word.
         EXPECT_EQ(static_cast<uint32_t>(ast[1].dwResultCode), kMarkWord);
         return udwRet;
     },
     0, R"(DELETE /OVRA/V1.0/Emaps/Markers {"Num":2,"IDList":[4,5]})"},
    {"MarkersOfAllTypes", R"({"MarkerInfoList":[{"ID":1,"PosX":"2.5","Name":"x"},{"ID":2,"MarkerStyle":{"Color":7}}]})", "",
     0,
     [](CVudAdaice &dev) {
         CEMapMarkerQryList list;
         // The "all" type drops the query from the path; the next row shows that type 3 is sent as
         // ?Type=3.
         uint32_t udwRet = dev.findEMapMarkerList(KORVAL_EMAP_MARKER_TYPE_ALL, &list);
         EXPECT_EQ(list.size(), 2u);
         if (list.size() == 2) {
             EXPECT_DOUBLE_EQ(list.front().dPosX, 2.5);
             // A marker without MarkerStyle gets colour 0 in a list, because the list's records do
             // not start from values of the caller.
             EXPECT_EQ(list.front().udwColor, 0u);
             EXPECT_EQ(list.m_lstRecord.back().udwColor, 7u);
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Emaps/Markers"},
    {"MarkersOfAType", R"({"MarkerInfoList":[{"ID":1}]})", "", 0,
     drained<CEMapMarkerQryList>(&CVudAdaice::findEMapMarkerList, 3),
     0, "GET /OVRA/V1.0/Emaps/Markers?Type=3"},
    {"MarkersEmpty", R"({"MarkerInfoList":[]})", "", 0,
     drained<CEMapMarkerQryList>(&CVudAdaice::findEMapMarkerList, 3),
     205, "*"},
    {"MarkersMissing", "{}", "", 0,
     drained<CEMapMarkerQryList>(&CVudAdaice::findEMapMarkerList, 3),
     204, "*"},
    {"MarkerWithoutStyle", R"({"ID":9,"PosY":1.5})", "", 0,
     [](CVudAdaice &dev) {
         // Starts from a filled marker to show which fields the reply replaces: ID 4 becomes 9 and
         // PosY -0.25 becomes 1.5, while the style, absent from the reply, stays.
         auto p = marker();
         uint32_t udwRet = dev.getEMapMarkerDetailInfo(9, p.get());
         EXPECT_EQ(p->udwID, 9u);
         EXPECT_DOUBLE_EQ(p->dPosY, 1.5);
         EXPECT_EQ(p->udwColor, 0xFF0000u);  // as the caller set it
         EXPECT_EQ(p->udwPicID, 3u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Emaps/Markers/9"},
};
// Binds the rows to the one parameterized test of UnfiledGolden; goldenName supplies the test
// names.
INSTANTIATE_TEST_SUITE_P(EMaps, UnfiledGolden, ::testing::ValuesIn(kEMaps), goldenName);

// Bytes of every value, NULs and line ends among them.
std::string pictureBytes()
{
    std::string out;
    for (int i = 0; i < 5000; ++i) {
        // 37 is odd, so each run of 256 bytes holds every value once. Adding i / 256 shifts each
        // run by one, so index 0 gives 0 and index 256 gives 1, and a block that is lost or
        // swapped shows up in the comparison.
        out += static_cast<char>((i * 37 + i / 256) & 0xFF);
    }
    // The tail looks like the end of a multipart section, so an upload that searches its content
    // for such marks would cut the file short. The total is 5006 bytes.
    return out + "\r\n--\r\n";
}

// A platform that keeps uploaded pictures and serves them back, under the
// path the picture's record names, with a blank in its file name.
class EMapFiles : public UnfiledSession {
protected:
    void SetUp() override
    {
        UnfiledSession::SetUp();
        // The routes of the base session go first; clearing after the install would remove the
        // picture routes as well.
        server.clearRoutes();
        pictures.install(server, "/Emaps/Pictures/*", "/Emaps/Pictures/7/map%20one.png");
    }

    // Shared by the routes and the test body: an upload is kept here, compared through uploaded(),
    // and served again for the download.
    korval_test::EMapPictures pictures;
};

TEST_F(EMapFiles, PictureUploadedAndDownloadedByteForByte)
{
    TempDir dir;
    const std::string strBytes = pictureBytes();
    ASSERT_TRUE(korval_test::writeFile(dir.file("map.png"), strBytes));
    // ASSERT rather than EXPECT, since the download below has nothing to fetch if the upload
    // failed.
    ASSERT_EQ(dev().uploadEMapPic(dir.file("map.png").c_str(), 7), 0u);
    EXPECT_EQ(pictures.uploaded(korval_test::EMapPictures::kUploadOf7), strBytes);

    // Two levels below an existing directory: both are made first.
    const std::string strLocal = dir.path() + "/maps/floor1/map.png";
    ASSERT_EQ(dev().downloadEMapPic("/Emaps/Pictures/7/map one.png", strLocal.c_str()), 0u);
    EXPECT_EQ(korval_test::readFile(strLocal), strBytes);
    devsim::Request req;
    ASSERT_TRUE(server.lastRequest("/Emaps/Pictures/*", &req));
    // The caller passes a plain blank; on the wire it must be %20.
    EXPECT_EQ(req.target, "/Emaps/Pictures/7/map%20one.png");
    EXPECT_TRUE(req.authenticated);

    // A failed download leaves the earlier file as it was, and nothing beside it.
    EXPECT_NE(dev().downloadEMapPic("/Emaps/Pictures/8.png", strLocal.c_str()), 0u);
    EXPECT_EQ(korval_test::readFile(strLocal), strBytes);
    // One entry is the earlier map.png; a partial or temporary file left by the failed download
    // would make it two.
    EXPECT_EQ(korval_test::entriesOf(dir.path() + "/maps/floor1"), 1u);
}

TEST_F(EMapFiles, PathsThatCannotBeUsedSendNothing)
{
    TempDir dir;
    const std::string strLocal = dir.file("p.png");
    const std::string strDirectory = dir.path() + "/";
    // One name of 300 characters, longer than the 255 bytes that common file systems accept.
    const std::string strTooLong = dir.path() + "/" + std::string(300, 'a');
    // The entries hold bare pointers into the strings above, so those strings must stay alive and
    // unchanged while the loop runs.
    const struct {
        const char *server;
        const char *local;
    } kCases[] = {
        {"@other.host/p.png", strLocal.c_str()},  // would name another host
        {"Emaps/p.png", strLocal.c_str()},
        {nullptr, strLocal.c_str()},
        {"/Emaps/p.png", nullptr},
        {"/Emaps/p.png", ""},
        {"/Emaps/p.png", strDirectory.c_str()},
        {"/Emaps/p.png", strTooLong.c_str()},
    };
    // Forgets the requests recorded up to here, so the check for an empty record below speaks only
    // of these calls.
    server.clearRequests();
    for (const auto &c : kCases) {
        EXPECT_EQ(dev().downloadEMapPic(c.server, c.local), 102u) << (c.server != nullptr ? c.server : "null");
    }
    EXPECT_EQ(dev().uploadEMapPic(nullptr, 1), 102u);
    EXPECT_TRUE(server.requests().empty());
    // The refused calls must not create a local file either.
    EXPECT_EQ(korval_test::entriesOf(dir.path()), 0u);
}

TEST_F(EMapFiles, UploadRefusedOrWithoutFile)
{
    TempDir dir;
    ASSERT_TRUE(korval_test::writeFile(dir.file("map.png"), "png"));
    // Takes the place of the upload route installed by SetUp; the device's code 60003 must reach
    // the caller unchanged.
    server.route("POST", "/OVRA/V1.0/EMaps/Pictures/*/Upload", devsim::Reply::envelope(60003));
    EXPECT_EQ(dev().uploadEMapPic(dir.file("map.png").c_str(), 7), 60003u);
    EXPECT_NE(dev().uploadEMapPic(dir.file("absent.png").c_str(), 7), 0u);
}

}  // namespace
}  // namespace unfiled_test
