// A wall's base maps, its time-template bindings, the KVM state of a channel
// and the login state of the walls, against the simulated wall controller:
// pictures up and down byte for byte, the thumbnail hand-over of the list,
// downloads that fail leaving nothing, and the capacities of the reads.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "zr_fixture.h"
#include "common/base/korval_errors.h"

namespace zr_test {

namespace {

using korval_test::TempDir;

constexpr const char kMaps[] = "/OVRA/V1.0/System/Displayer/TVWalls/1/BaseMaps";
constexpr const char kTemplates[] = "/OVRA/V1.0/System/Displayer/TVWalls/1/TimeTemplates";
constexpr const char kLoginStatus[] = "/OVRA/V1.0/System/Displayer/TVWall/LoginStatus";

// Every byte value, several times over.
std::string pictureBytes(size_t udwSize, unsigned uSeed)
{
    std::string bytes(udwSize, '\0');
    for (size_t i = 0; i < udwSize; ++i) {
        bytes[i] = static_cast<char>((i * 7 + uSeed) & 0xFF);
    }
    return bytes;
}

struct JsonDoc {
    explicit JsonDoc(const std::string &strText) : p(cJSON_Parse(strText.c_str())) {}
    ~JsonDoc() { cJSON_Delete(p); }
    const cJSON *item(const char *pszKey) const { return cJSON_GetObjectItemCaseSensitive(p, pszKey); }
    cJSON *p;
};

class WallMapsTest : public WallControllerTest {
protected:
    // The controller keeps one wall (ID 1) and what the overrides leave it.
    void keepOneWall(const std::vector<Override> &overrides = {})
    {
        keepWalls(true, overrides);
        ZRTVWallCfg stWall = sampleWall("Hall");
        UINT32 udwLastChange = 0;
        ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stWall, &udwLastChange));
        ASSERT_EQ(stWall.udwID, 1u);
        server.clearRequests();
    }
    // The bodies of the authenticated requests since the last call.
    std::vector<std::string> bodies()
    {
        std::vector<std::string> out;
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated) {
                out.push_back(r.body);
            }
        }
        server.clearRequests();
        return out;
    }
    UINT32 addMap(const char *pszName, std::string strPicture, std::string strThumbnail)
    {
        ZRBaseMapInfo stMap{};
        std::snprintf(stMap.szName, sizeof(stMap.szName), "%s", pszName);
        stMap.udwPictureSize = static_cast<UINT32>(strPicture.size());
        stMap.pcPictureData = strPicture.empty() ? nullptr : &strPicture[0];
        stMap.udwThumbnailSize = static_cast<UINT32>(strThumbnail.size());
        stMap.pcThumbnailPicData = strThumbnail.empty() ? nullptr : &strThumbnail[0];
        UINT32 udwLastChange = 0;
        EXPECT_TRUE(KORVAL_ZR_AddBaseMap(lpUserID, 1, &stMap, &udwLastChange)) << KORVAL_GetLastError();
        EXPECT_EQ(udwLastChange, device->wallLastChange());
        return stMap.udwID;
    }
    TempDir m_dir;
};

TEST_F(WallMapsTest, PicturesTravelByteForByte)
{
    keepOneWall();
    const std::string strPicture = pictureBytes(70001, 3);
    const std::string strThumbnail = pictureBytes(5000, 11);
    const UINT32 udwID = addMap("Floor 1", strPicture, strThumbnail);
    ASSERT_NE(udwID, 0u);
    std::string strKept, strKeptThumb;
    ASSERT_TRUE(device->keptBaseMap(1, udwID, &strKept, &strKeptThumb));
    EXPECT_EQ(strKept, strPicture);
    EXPECT_EQ(strKeptThumb, strThumbnail);

    // The picture comes back as the raw body into the caller's file.
    const std::string strFile = m_dir.file("floor1.jpg");
    ASSERT_TRUE(KORVAL_ZR_GetBaseMap(lpUserID, 1, udwID, strFile.c_str())) << KORVAL_GetLastError();
    EXPECT_EQ(korval_test::readFile(strFile), strPicture);
    EXPECT_EQ(korval_test::entriesOf(m_dir.path()), 1u) << "nothing beside the file";

    // The list hands the thumbnail over once the caller has room for it.
    UINT32 udwNum = 0;
    LPVOID lpFind = KORVAL_ZR_FindBaseMapList(lpUserID, 1, &udwNum);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(udwNum, 1u);
    std::vector<char> vecThumb(5000);
    ZRBaseMapInfo stOut{};
    stOut.pcThumbnailPicData = vecThumb.data();
    stOut.udwThumbnailSize = 4999;
    EXPECT_FALSE(KORVAL_ZR_FindNextBaseMapInfo(lpFind, &stOut));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(stOut.udwThumbnailSize, 5000u);
    EXPECT_EQ(vecThumb[0], 0) << "nothing copied";
    stOut.pcThumbnailPicData = nullptr;
    stOut.udwThumbnailSize = 0;
    EXPECT_FALSE(KORVAL_ZR_FindNextBaseMapInfo(lpFind, &stOut));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(stOut.udwThumbnailSize, 5000u);
    stOut.pcThumbnailPicData = vecThumb.data();
    ASSERT_TRUE(KORVAL_ZR_FindNextBaseMapInfo(lpFind, &stOut));
    EXPECT_EQ(stOut.udwID, udwID);
    EXPECT_STREQ(stOut.szName, "Floor 1");
    EXPECT_EQ(std::string(vecThumb.data(), vecThumb.size()), strThumbnail);
    EXPECT_FALSE(KORVAL_ZR_FindNextBaseMapInfo(lpFind, &stOut));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_ZR_FindCloseBaseMapInfo(lpFind));

    // Renamed and enabled, then deleted.
    ZRBaseMapInfo stSet{};
    stSet.udwID = udwID;
    stSet.udwEnabled = 1;
    std::snprintf(stSet.szName, sizeof(stSet.szName), "Ground floor");
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_SetBaseMap(lpUserID, 1, &stSet, &udwLastChange));
    EXPECT_EQ(udwLastChange, device->wallLastChange());
    lpFind = KORVAL_ZR_FindBaseMapList(lpUserID, 1, &udwNum);
    ASSERT_NE(lpFind, nullptr);
    ZRBaseMapInfo stRenamed{};
    stRenamed.pcThumbnailPicData = vecThumb.data();
    stRenamed.udwThumbnailSize = 5000;
    ASSERT_TRUE(KORVAL_ZR_FindNextBaseMapInfo(lpFind, &stRenamed));
    EXPECT_STREQ(stRenamed.szName, "Ground floor");
    EXPECT_EQ(stRenamed.udwEnabled, 1u);
    EXPECT_TRUE(KORVAL_ZR_FindCloseBaseMapInfo(lpFind));
    ASSERT_TRUE(KORVAL_ZR_DeleteBaseMap(lpUserID, 1, udwID, &udwLastChange));
    EXPECT_FALSE(device->keptBaseMap(1, udwID, &strKept, &strKeptThumb));
    EXPECT_EQ(KORVAL_ZR_FindBaseMapList(lpUserID, 1, &udwNum), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
}

// What goes out for an add: Base64 text and its length, parts of size 0 left
// out, parts over their limit (or without their bytes) refused before sending.
TEST_F(WallMapsTest, AddSendsBase64LengthsAndRefusesWhatCannotGo)
{
    keepOneWall();
    std::string strPicture = pictureBytes(1000, 5);
    ZRBaseMapInfo stMap{};
    std::snprintf(stMap.szName, sizeof(stMap.szName), "Plan");
    stMap.udwPictureSize = 1000;
    stMap.pcPictureData = &strPicture[0];
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_AddBaseMap(lpUserID, 1, &stMap, &udwLastChange));
    std::vector<std::string> sent = bodies();
    ASSERT_EQ(sent.size(), 1u);
    JsonDoc body(sent[0]);
    EXPECT_STREQ(cJSON_GetStringValue(body.item("Name")), "Plan");
    EXPECT_EQ(cJSON_GetNumberValue(body.item("PictureSize")), 1336);
    EXPECT_EQ(std::string(cJSON_GetStringValue(body.item("PictureData"))).size(), 1336u);
    EXPECT_EQ(body.item("ThumbnailData"), nullptr);
    EXPECT_EQ(body.item("ThumbnailSize"), nullptr);
    EXPECT_EQ(sent[0].find("\"Name\""), sent[0].find('"')) << "Name first: " << sent[0];

    struct Row {
        const char *pszName;
        UINT32 udwThumbnailSize;
        bool bThumbnailBytes;
        UINT32 udwPictureSize;
        bool bPictureBytes;
        UINT32 udwError;
    };
    const Row rows[] = {
        {"picture of 32 MiB", 0, false, 33554432, true, 111},
        {"thumbnail of 8 MiB", 8388608, true, 10, true, 111},
        {"picture size without bytes", 0, false, 10, false, 102},
        {"thumbnail size without bytes", 10, false, 0, false, 102},
    };
    std::string strLarge(33554432, 'x');
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        ZRBaseMapInfo stBad{};
        stBad.udwThumbnailSize = row.udwThumbnailSize;
        stBad.pcThumbnailPicData = row.bThumbnailBytes ? &strLarge[0] : nullptr;
        stBad.udwPictureSize = row.udwPictureSize;
        stBad.pcPictureData = row.bPictureBytes ? &strLarge[0] : nullptr;
        EXPECT_FALSE(KORVAL_ZR_AddBaseMap(lpUserID, 1, &stBad, &udwLastChange));
        EXPECT_EQ(KORVAL_GetLastError(), row.udwError);
        EXPECT_TRUE(bodies().empty()) << "nothing sent";
    }
    // The largest of each still goes.
    std::string strThumb(8388607, 't');
    ZRBaseMapInfo stEdge{};
    stEdge.udwThumbnailSize = 8388607;
    stEdge.pcThumbnailPicData = &strThumb[0];
    ASSERT_TRUE(KORVAL_ZR_AddBaseMap(lpUserID, 1, &stEdge, &udwLastChange)) << KORVAL_GetLastError();
    std::string strKept, strKeptThumb;
    ASSERT_TRUE(device->keptBaseMap(1, stEdge.udwID, &strKept, &strKeptThumb));
    EXPECT_EQ(strKeptThumb, strThumb);
    EXPECT_TRUE(strKept.empty());
}

// A download that fails leaves no file, and a file already at the path is
// kept as it was.
TEST_F(WallMapsTest, FailedDownloadsLeaveNothing)
{
    keepOneWall({{"GET", std::string(kMaps) + "/7", devsim::Reply::dropped()}});
    const UINT32 udwID = addMap("Roof", pictureBytes(300, 1), "");
    struct Row {
        const char *pszName;
        UINT32 udwMapID;
        std::string strPath;
        bool bExisting;
    };
    const Row rows[] = {
        {"directory missing", udwID, m_dir.file("missing/roof.jpg"), false},
        {"no such map (404)", udwID + 100, m_dir.file("none.jpg"), false},
        {"404 over an existing file", udwID + 100, m_dir.file("old.jpg"), true},
        {"connection dropped", 7, m_dir.file("dropped.jpg"), true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        if (row.bExisting) {
            ASSERT_TRUE(korval_test::writeFile(row.strPath, "previous"));
        }
        const size_t udwBefore = korval_test::entriesOf(m_dir.path());
        EXPECT_FALSE(KORVAL_ZR_GetBaseMap(lpUserID, 1, row.udwMapID, row.strPath.c_str()));
        EXPECT_NE(KORVAL_GetLastError(), 0u);
        EXPECT_EQ(korval_test::entriesOf(m_dir.path()), udwBefore) << "no partial file beside";
        if (row.bExisting) {
            EXPECT_EQ(korval_test::readFile(row.strPath), "previous");
        } else {
            EXPECT_FALSE(korval_test::fileExists(row.strPath));
        }
    }
    // A successful download replaces an existing file whole.
    const std::string strOld = m_dir.file("old.jpg");
    ASSERT_TRUE(KORVAL_ZR_GetBaseMap(lpUserID, 1, udwID, strOld.c_str()));
    EXPECT_EQ(korval_test::readFile(strOld), pictureBytes(300, 1));
}

// The list as the device may send it: thumbnails decoded to their byte
// count, entries without one, sizes out of range, and what FindClose frees.
TEST_F(WallMapsTest, ListedThumbnails)
{
    const std::string strList = R"({"Num":3,"BaseMapInfoList":[
        {"ID":1,"Enabled":1,"Name":"eight","ThumbnailSize":8,"ThumbnailPicData":"AAECAwQF"},
        {"ID":2,"Name":"none","ThumbnailSize":0},
        null,
        {"ID":3,"Name":"huge","ThumbnailSize":4294967295,"ThumbnailPicData":"AAEC"},
        {"ID":4,"Name":"cut","ThumbnailSize":4,"ThumbnailPicData":"AAECAwQF"}]})";
    keepOneWall({{"GET", kMaps, devsim::Reply::envelope(0, strList)}});
    UINT32 udwNum = 0;
    LPVOID lpFind = KORVAL_ZR_FindBaseMapList(lpUserID, 1, &udwNum);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(udwNum, 3u);
    struct Want {
        UINT32 udwID;
        UINT32 udwThumbnailSize;
    };
    // Four entries though "Num" says three; the null slot is skipped.
    const Want wants[] = {{1, 6}, {2, 0}, {3, 0}, {4, 3}};
    for (const Want &w : wants) {
        SCOPED_TRACE(w.udwID);
        char acThumb[16] = {};
        ZRBaseMapInfo stOut{};
        stOut.udwThumbnailSize = sizeof(acThumb);
        stOut.pcThumbnailPicData = acThumb;
        ASSERT_TRUE(KORVAL_ZR_FindNextBaseMapInfo(lpFind, &stOut));
        EXPECT_EQ(stOut.udwID, w.udwID);
        EXPECT_EQ(stOut.udwThumbnailSize, w.udwThumbnailSize);
        for (UINT32 i = 0; i < w.udwThumbnailSize; ++i) {
            EXPECT_EQ(acThumb[i], static_cast<char>(i));
        }
    }
    EXPECT_TRUE(KORVAL_ZR_FindCloseBaseMapInfo(lpFind));

    // Entries without a thumbnail come out whatever the caller's buffer.
    lpFind = KORVAL_ZR_FindBaseMapList(lpUserID, 1, &udwNum);
    ASSERT_NE(lpFind, nullptr);
    ZRBaseMapInfo stBare{};
    EXPECT_FALSE(KORVAL_ZR_FindNextBaseMapInfo(lpFind, &stBare));
    EXPECT_EQ(stBare.udwThumbnailSize, 6u);
    char acSix[6] = {};
    stBare.pcThumbnailPicData = acSix;
    ASSERT_TRUE(KORVAL_ZR_FindNextBaseMapInfo(lpFind, &stBare));
    stBare.pcThumbnailPicData = nullptr;
    ASSERT_TRUE(KORVAL_ZR_FindNextBaseMapInfo(lpFind, &stBare));
    EXPECT_EQ(stBare.udwID, 2u);
    EXPECT_EQ(stBare.udwThumbnailSize, 0u);
    EXPECT_TRUE(KORVAL_ZR_FindCloseBaseMapInfo(lpFind));

    // A list closed unread frees every thumbnail it holds.
    const size_t udwLive = MEM_LiveCount();
    lpFind = KORVAL_ZR_FindBaseMapList(lpUserID, 1, &udwNum);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_GT(MEM_LiveCount(), udwLive);
    EXPECT_TRUE(KORVAL_ZR_FindCloseBaseMapInfo(lpFind));
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

TEST_F(WallMapsTest, ListFailures)
{
    struct Row {
        const char *pszName;
        std::string strData;
        UINT32 udwError;
    };
    const Row rows[] = {
        {"Num 0", R"({"Num":0,"BaseMapInfoList":[{"ID":1}]})", 11},
        {"Num missing", R"({"BaseMapInfoList":[{"ID":1}]})", 11},
        {"no list", R"({"Num":2})", static_cast<UINT32>(-1)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        keepOneWall({{"GET", kMaps, devsim::Reply::envelope(0, row.strData)}});
        UINT32 udwNum = 0;
        EXPECT_EQ(KORVAL_ZR_FindBaseMapList(lpUserID, 1, &udwNum), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), row.udwError);
    }
}

// ---- time templates

TEST_F(WallMapsTest, TimeTemplatesBoundSinglyAndInBatches)
{
    keepOneWall();
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_BindTimeTemplate(lpUserID, 1, 4, &udwLastChange));
    EXPECT_EQ(udwLastChange, device->wallLastChange());
    EXPECT_EQ(bodies(), (std::vector<std::string>{""})) << "no body";
    UINT32 audwIDs[] = {7, 9, 4};
    ZRTimeTemplateBindInfo stIDs{3, audwIDs};
    ZRTimeTemplateBindResult astBind[3] = {};
    astBind[0].udwRes0 = 0xAB;
    ZRTimeTemplateResultList stResults{0, 0, astBind};
    ASSERT_TRUE(KORVAL_ZR_BatchBindTimeTemplate(lpUserID, 1, &stIDs, &stResults));
    EXPECT_EQ(stResults.udwNum, 3u);
    EXPECT_EQ(astBind[1].udwID, 9u);
    EXPECT_EQ(astBind[1].udwResultCode, 0u);
    EXPECT_EQ(astBind[0].udwRes0, 0xABu) << "left untouched";
    EXPECT_EQ(device->boundTimeTemplates(1), (std::vector<uint32_t>{4, 7, 9}));
    std::vector<std::string> sent = bodies();
    ASSERT_EQ(sent.size(), 1u);
    JsonDoc body(sent[0]);
    EXPECT_EQ(cJSON_GetNumberValue(body.item("Num")), 3);
    EXPECT_EQ(cJSON_GetArraySize(body.item("TimeTemplatesIDList")), 3);

    ASSERT_TRUE(KORVAL_ZR_UnBindTimeTemplate(lpUserID, 1, 4));
    UINT32 audwGone[] = {9, 12};
    ZRTimeTemplateBindInfo stGone{2, audwGone};
    ZRTimeTemplateUnbindResult astUnbind[2] = {};
    ZRTimeTemplateResultList stUnbound{0, 0, astUnbind};
    ASSERT_TRUE(KORVAL_ZR_BatchUnBindTimeTemplate(lpUserID, 1, &stGone, &stUnbound));
    EXPECT_EQ(stUnbound.udwNum, 2u);
    EXPECT_EQ(astUnbind[0].udwID, 9u);
    EXPECT_EQ(astUnbind[0].udwResultCode, 0u);
    EXPECT_EQ(astUnbind[1].udwID, 12u);
    EXPECT_NE(astUnbind[1].udwResultCode, 0u) << "12 was never bound";
    EXPECT_EQ(device->boundTimeTemplates(1), (std::vector<uint32_t>{7}));

    // No IDs: -1, nothing sent; a count without IDs: 102, nothing sent.
    bodies();
    ZRTimeTemplateBindInfo stNone{0, audwIDs};
    EXPECT_FALSE(KORVAL_ZR_BatchBindTimeTemplate(lpUserID, 1, &stNone, &stResults));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
    EXPECT_FALSE(KORVAL_ZR_BatchUnBindTimeTemplate(lpUserID, 1, &stNone, &stResults));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
    ZRTimeTemplateBindInfo stNoArray{2, nullptr};
    EXPECT_FALSE(KORVAL_ZR_BatchBindTimeTemplate(lpUserID, 1, &stNoArray, &stResults));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(bodies().empty());
}

// The results as the device may count them: never more than the IDs sent,
// none without "Result", no entries written without an array.
TEST_F(WallMapsTest, BatchResultCounts)
{
    struct Row {
        const char *pszName;
        std::string strData;
        bool bEntries;
        UINT32 udwNum;
        UINT32 udwSecondID;  // of the second entry, 0 when unwritten
    };
    const Row rows[] = {
        {"Num 2, three results", R"({"Num":2,"Result":[{"ID":5},{"ID":6},{"ID":7}]})", true, 2, 6},
        {"Num 3, two results", R"({"Num":3,"Result":[{"ID":5},{"ID":6}]})", true, 2, 6},
        {"more results than IDs", R"({"Num":5,"Result":[{"ID":5},{"ID":6},{"ID":7},{"ID":8}]})", true, 2, 6},
        {"no Num", R"({"Result":[{"ID":5},{"ID":6}]})", true, 0, 0},
        {"no Result", R"({"Num":2})", true, 0, 0},
        {"empty item", R"({"Num":2,"Result":[{"ID":5},{}]})", true, 2, 0},
        {"no entry array", R"({"Num":2,"Result":[{"ID":5},{"ID":6}]})", false, 2, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        keepOneWall({{"DELETE", kTemplates, devsim::Reply::envelope(0, row.strData)}});
        UINT32 audwIDs[] = {5, 6};
        ZRTimeTemplateBindInfo stIDs{2, audwIDs};
        ZRTimeTemplateUnbindResult astOut[3] = {};
        ZRTimeTemplateResultList stResults{99, 0, row.bEntries ? astOut : nullptr};
        ASSERT_TRUE(KORVAL_ZR_BatchUnBindTimeTemplate(lpUserID, 1, &stIDs, &stResults));
        EXPECT_EQ(stResults.udwNum, row.udwNum);
        EXPECT_EQ(astOut[1].udwID, row.udwSecondID);
        EXPECT_EQ(astOut[2].udwID, 0u) << "no entry past the IDs sent";
    }
}

TEST_F(WallMapsTest, AllBindingsWithinTheCallersCapacity)
{
    struct Row {
        const char *pszName;
        std::string strData;
        UINT32 udwCapacity;
        BOOL bOk;
        UINT32 udwError;
        UINT32 udwNum;
        std::vector<UINT32> ids;  // the caller's array after the call
    };
    const Row rows[] = {
        {"room for 4 of 6", R"({"Num":6,"TimeTemplatesIDList":[1,2,3,4,5,6]})", 4, TRUE, 0, 4, {1, 2, 3, 4, 0, 0}},
        {"room for all", R"({"Num":2,"TimeTemplatesIDList":[8,"9"]})", 6, TRUE, 0, 2, {8, 9, 0, 0, 0, 0}},
        {"Num below the list", R"({"Num":1,"TimeTemplatesIDList":[8,9]})", 6, TRUE, 0, 1, {8, 77, 0, 0, 0, 0}},
        {"null item", R"({"Num":3,"TimeTemplatesIDList":[8,null,9]})", 6, TRUE, 0, 3, {8, 77, 9, 0, 0, 0}},
        {"none bound", R"({"Num":0})", 6, TRUE, 0, 0, {0, 77, 0, 0, 0, 0}},
        {"no list", R"({"Num":2})", 6, FALSE, 11, 6, {0, 77, 0, 0, 0, 0}},
        {"no room", R"({"Num":2,"TimeTemplatesIDList":[8,9]})", 0, TRUE, 0, 0, {0, 77, 0, 0, 0, 0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        keepOneWall({{"GET", kTemplates, devsim::Reply::envelope(0, row.strData)}});
        UINT32 audwIDs[6] = {0, 77, 0, 0, 0, 0};
        ZRTimeTemplateBindInfo stInfo{row.udwCapacity, audwIDs};
        EXPECT_EQ(KORVAL_ZR_GetAllBindTimeTemplateList(lpUserID, 1, &stInfo), row.bOk);
        if (!row.bOk) {
            EXPECT_EQ(KORVAL_GetLastError(), row.udwError);
        }
        EXPECT_EQ(stInfo.udwNum, row.udwNum);
        EXPECT_EQ(stInfo.pudwTimeTemplateIDs, audwIDs) << "the caller's pointer stays";
        EXPECT_EQ(std::vector<UINT32>(audwIDs, audwIDs + 6), row.ids);
    }
    // Room claimed without an array: refused before asking.
    keepOneWall();
    ZRTimeTemplateBindInfo stNoArray{3, nullptr};
    EXPECT_FALSE(KORVAL_ZR_GetAllBindTimeTemplateList(lpUserID, 1, &stNoArray));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(bodies().empty());
}

// ---- KVM state through the configuration commands

TEST_F(WallMapsTest, KvmStateThroughCommandCodes)
{
    keepOneWall();
    UINT32 udwBytes = 0;
    for (INT32 dwEnabled : {1, -1, 0}) {
        SCOPED_TRACE(dwEnabled);
        ZRKVMStatus stSet{dwEnabled};
        ASSERT_TRUE(KORVAL_SetDevConfig(lpUserID, 3, 552, &stSet, sizeof(stSet))) << KORVAL_GetLastError();
        ZRKVMStatus stGet{42};
        ASSERT_TRUE(KORVAL_GetDevConfig(lpUserID, 3, 551, &stGet, sizeof(stGet), &udwBytes));
        EXPECT_EQ(stGet.dwEnabled, dwEnabled);
    }
    ZRKVMStatus stOther{5};
    ASSERT_TRUE(KORVAL_GetDevConfig(lpUserID, 4, 551, &stOther, sizeof(stOther), &udwBytes));
    EXPECT_EQ(stOther.dwEnabled, 0) << "another channel";
    EXPECT_EQ(requestLines().back(), "GET /OVRA/V1.0/Channels/4/System/Displayer/KVMStatus");
    // Too small a buffer is refused before asking.
    EXPECT_FALSE(KORVAL_GetDevConfig(lpUserID, 4, 551, &stOther, 3, &udwBytes));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(requestLines().empty());
}

// ---- login state of the walls

TEST_F(WallMapsTest, LoginStateOfEveryWall)
{
    keepOneWall();
    ZRTVWallCfg stSecond = sampleWall("Annex");
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stSecond, &udwLastChange));
    ZRTVWallLoginStatus astStatus[4] = {};
    ZRTVWallLoginStatusList stList{4, astStatus};
    ASSERT_TRUE(KORVAL_ZR_GetTVWallLoginStatus(lpUserID, &stList));
    EXPECT_EQ(stList.udwNum, 2u);
    EXPECT_EQ(astStatus[0].udwTVWallID, 1u);
    EXPECT_EQ(astStatus[1].udwTVWallID, stSecond.udwID);
    EXPECT_EQ(astStatus[1].udwStatus, 1u);

    struct Row {
        const char *pszName;
        std::string strData;
        UINT32 udwCapacity;
        BOOL bOk;
        UINT32 udwResult;  // the error, or the count
    };
    const Row rows[] = {
        {"empty list", R"({"Num":0,"TVWallLoginStatusList":[]})", 4, FALSE, 205},
        {"no list", R"({"Num":2})", 4, FALSE, 204},
        {"room for 1 of 3", R"({"Num":3,"TVWallLoginStatusList":[{"TVWallID":5},{"TVWallID":6},{}]})", 1, TRUE, 1},
        {"Num below the list", R"({"Num":1,"TVWallLoginStatusList":[{"TVWallID":5},{"TVWallID":6}]})", 4, TRUE, 1},
        {"no Num", R"({"TVWallLoginStatusList":[{"TVWallID":5}]})", 4, TRUE, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        // In place of the device's own answer on the same route.
        const std::string strData = row.strData;
        server.route("GET", kLoginStatus,
                     [strData](const devsim::Request &) { return devsim::Reply::envelope(0, strData); });
        ZRTVWallLoginStatus astOut[4] = {};
        ZRTVWallLoginStatusList stOut{row.udwCapacity, astOut};
        EXPECT_EQ(KORVAL_ZR_GetTVWallLoginStatus(lpUserID, &stOut), row.bOk);
        if (row.bOk) {
            EXPECT_EQ(stOut.udwNum, row.udwResult);
            EXPECT_EQ(astOut[row.udwResult].udwTVWallID, 0u) << "nothing past the count";
        } else {
            EXPECT_EQ(KORVAL_GetLastError(), row.udwResult);
        }
    }
}

// Null arguments and unknown handles: refused before anything is asked.
TEST_F(WallMapsTest, ArgumentsCheckedBeforeAsking)
{
    keepOneWall();
    UINT32 udwOut = 0;
    ZRBaseMapInfo stMap{};
    ZRTimeTemplateBindInfo stIDs{};
    ZRTimeTemplateResultList stResults{};
    EXPECT_FALSE(KORVAL_ZR_AddBaseMap(lpUserID, 1, &stMap, nullptr));
    EXPECT_FALSE(KORVAL_ZR_SetBaseMap(lpUserID, 1, nullptr, &udwOut));
    EXPECT_FALSE(KORVAL_ZR_DeleteBaseMap(lpUserID, 1, 2, nullptr));
    EXPECT_FALSE(KORVAL_ZR_GetBaseMap(lpUserID, 1, 2, nullptr));
    EXPECT_FALSE(KORVAL_ZR_BindTimeTemplate(lpUserID, 1, 2, nullptr));
    EXPECT_FALSE(KORVAL_ZR_BatchBindTimeTemplate(lpUserID, 1, &stIDs, nullptr));
    EXPECT_FALSE(KORVAL_ZR_BatchUnBindTimeTemplate(lpUserID, 1, nullptr, &stResults));
    EXPECT_FALSE(KORVAL_ZR_GetAllBindTimeTemplateList(lpUserID, 1, nullptr));
    EXPECT_FALSE(KORVAL_ZR_GetTVWallLoginStatus(lpUserID, nullptr));
    EXPECT_EQ(KORVAL_ZR_FindBaseMapList(lpUserID, 1, nullptr), nullptr);
    EXPECT_FALSE(KORVAL_ZR_FindNextBaseMapInfo(nullptr, &stMap));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(bodies().empty());
    int iUnknown = 0;
    EXPECT_FALSE(KORVAL_ZR_UnBindTimeTemplate(&iUnknown, 1, 2));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_FALSE(KORVAL_ZR_FindNextBaseMapInfo(&iUnknown, &stMap));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

}  // namespace

}  // namespace zr_test
