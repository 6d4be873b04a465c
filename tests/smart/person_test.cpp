// Persons through their exports: the upload body and its limits, the
// replies read into records, what FindNext hands to the caller's arrays and
// buffers, who owns the queued pictures, and a round trip through the
// simulated device's libraries.
#include <cjson/cJSON.h>

#include <functional>
#include <string>
#include <vector>

#include "base/velkit_func.h"
#include "common/bp/mem_management.h"
#include "src/core/VudAdaice.h"
#include "smart/ovra_peoplelib.h"
#include "smart/smart_fixture.h"

using namespace smart_test;

namespace {

std::string base64(const std::string &strBytes)
{
    std::string strText((strBytes.size() + 2) / 3 * 4 + 1, '\0');
    const int32_t dwLen = ns_Velkit::CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>(strBytes.data()),
                                                               static_cast<uint32_t>(strBytes.size()), &strText[0]);
    strText.resize(static_cast<size_t>(dwLen));
    return strText;
}

std::string bytes(size_t udwLen, unsigned char seed = 1)
{
    std::string s(udwLen, '\0');
    for (size_t i = 0; i < udwLen; ++i) {
        s[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    }
    return s;
}

// A caller's record with room for everything a person may carry.
struct PersonRoom {
    PersonInfo stInfo{};
    std::vector<PersonTimeTemplate> templates;
    std::vector<UINT32> libs;
    std::vector<PersonCustomValue> customs;
    std::vector<std::string> pictures;

    explicit PersonRoom(UINT32 udwArrays = 16, UINT32 udwPicture = 0x1FFFFF)
        : templates(udwArrays), libs(udwArrays), customs(udwArrays),
          pictures(KORVAL_MAX_PERSON_IMAGE_NUM, std::string(udwPicture, '\0'))
    {
        reset(udwArrays, udwPicture);
    }
    void reset(UINT32 udwArrays, UINT32 udwPicture)
    {
        stInfo.udwTimeTemplateNum = udwArrays;
        stInfo.pstTimeTemplateList = udwArrays != 0 ? templates.data() : nullptr;
        stInfo.udwBelongLibNum = udwArrays;
        stInfo.pudwBelongLibIDList = udwArrays != 0 ? libs.data() : nullptr;
        stInfo.udwCustomNum = udwArrays;
        stInfo.pstCustomValueList = udwArrays != 0 ? customs.data() : nullptr;
        for (size_t i = 0; i < KORVAL_MAX_PERSON_IMAGE_NUM; ++i) {
            stInfo.astImageList[i].stImage.udwSize = udwPicture;
            stInfo.astImageList[i].stImage.pData = reinterpret_cast<BYTE *>(&pictures[i][0]);
        }
    }
    std::string picture(size_t i) const
    {
        return pictures[i].substr(0, stInfo.astImageList[i].stImage.udwSize);
    }
};

std::string personPage(const std::string &strPersons, int dwNum)
{
    return R"({"Total":9,"Offset":0,"PersonList":{"Num":)" + std::to_string(dwNum) + R"(,"PersonInfoList":[)" +
           strPersons + "]}}";
}

class PersonTest : public SmartTest {
protected:
    // One page answered with these persons, walked into the caller's record.
    LPVOID findPersons(const std::string &strPage, ListQueryResult *pstResult = nullptr)
    {
        reply(strPage);
        QueryCondList stCond{0, nullptr, 10, 0};
        ListQueryResult stResult{};
        return KORVAL_FindPersonInfoList(lpUserID, 1, &stCond, pstResult != nullptr ? pstResult : &stResult);
    }

    UINT32 upload(std::vector<PersonUpload> &persons, PersonResultList *pstResult = nullptr, bool bModify = false)
    {
        std::vector<PersonInfo> vec;
        for (PersonUpload &p : persons) {
            vec.push_back(p.info());
        }
        PersonInfoList stList{static_cast<UINT32>(vec.size()), vec.empty() ? nullptr : vec.data()};
        PersonResultList stResult{0, nullptr};
        markLastError();
        const BOOL bOk = bModify ? KORVAL_ModifyPersonInfo(lpUserID, 2, &stList, pstResult ? pstResult : &stResult)
                                 : KORVAL_AddPersonInfo(lpUserID, 2, &stList, pstResult ? pstResult : &stResult);
        return bOk ? 0u : KORVAL_GetLastError();
    }
};

// ---- uploads

TEST_F(PersonTest, ChangeSendsEveryKeyInItsOrder)
{
    PersonUpload p("Ann", {"abc"});
    PersonTimeTemplate stTemplate{1, 2, 0, {}};
    PersonCustomValue stCustom{4, "v", 0, {}};
    UINT32 udwLib = 2;
    p.stInfo.udwGender = 1;
    p.stInfo.udwReqSeq = 3;
    p.stInfo.udwIsMonitored = 1;
    p.stInfo.udwTimeTemplateNum = 1;
    p.stInfo.pstTimeTemplateList = &stTemplate;
    p.stInfo.udwCustomNum = 1;
    p.stInfo.pstCustomValueList = &stCustom;
    p.stInfo.udwBelongLibNum = 1;
    p.stInfo.pudwBelongLibIDList = &udwLib;
    p.stInfo.udwIdentificationNum = 1;
    p.stInfo.astIdentificationList[0].udwType = 4294967295u;
    setText(p.stInfo.astIdentificationList[0].szNumber, "X1");
    p.stInfo.astImageList[0].stImage.udwType = 1;
    setText(p.stInfo.astImageList[0].stImage.szURL, "http://never/sent");
    std::vector<PersonUpload> persons{p};
    reply(R"({"PersonList":[]})");
    EXPECT_EQ(upload(persons, nullptr, true), 0u);
    const std::string strPerson =
        R"({"PersonID":0,"LastChange":0,"PersonName":"Ann","PersonCode":"","Gender":1,"Birthday":"","Remarks":"",)"
        R"("ReqSeq":3,"BelongLibNum":1,"Region":{"Nation":"","Province":"","City":""},"BelongLibIDList":[2],)"
        R"("TimeTemplateNum":1,"TimeTemplateList":[{"BeginTime":1,"EndTime":2,"Index":0}],)"
        R"("IdentificationNum":1,"IdentificationList":[{"Type":4294967295,"Number":"X1"}],)"
        R"("CustomNum":1,"CustomValueList":[{"ID":4,"Value":"v","ModelStatus":0}],)"
        R"("ImageNum":1,"ImageList":[{"FaceID":0,"ModelStatus":0,"Name":"face0.jpg","Size":4,"Type":1,)"
        R"("LastChange":0,"Data":"YWJj"}],"Telephone":"","Address":"","CardNum":0,"FingerprintNum":0,"Type":0,)"
        R"("Staff":{"Number":"","Birthday":"","DeptID":0,"DeptName":""},)"
        R"("Visitor":{"VisitorCount":0,"Company":"","IntervieweeID":0},"Desc":""})";
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/PeopleLibraries/2/People {"Num":1,"PersonInfoList":[)" + strPerson + "]}");
    // An upload of new persons sends no library membership.
    reply(R"({"PersonList":[]})");
    EXPECT_EQ(upload(persons), 0u);
    std::string strAdd = strPerson;
    strAdd.erase(strAdd.find(R"("BelongLibNum":1,)"), 17);
    strAdd.erase(strAdd.find(R"("BelongLibIDList":[2],)"), 22);
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/PeopleLibraries/2/People {"Num":1,"PersonInfoList":[)" + strAdd + "]}");
}

struct UploadCase {
    const char *name;
    std::function<std::vector<PersonUpload>()> persons;
    UINT32 result;
    int sentImageNum;  // -1: nothing may be sent
};

void PrintTo(const UploadCase &c, std::ostream *os)
{
    *os << c.name;
}

std::vector<PersonUpload> withPictures(size_t udwPersons, size_t udwPictures, size_t udwSize)
{
    std::vector<PersonUpload> v;
    for (size_t i = 0; i < udwPersons; ++i) {
        v.emplace_back("p" + std::to_string(i), std::vector<std::string>(udwPictures, std::string(udwSize, 'x')));
    }
    return v;
}

const UploadCase kUploads[] = {
    {"LargestPicturePasses", [] { return withPictures(1, 1, 786431); }, 0, 1},
    {"PictureOneByteLargerIsRefused", [] { return withPictures(1, 1, 786432); }, 0xFFFFFFFFu, -1},
    {"NinePicturesSendEight",
     [] {
         auto v = withPictures(1, 8, 3);
         v[0].stInfo.udwImageNum = 9;
         return v;
     },
     0, 8},
    {"FiveLargestPersonsPass", [] { return withPictures(5, 1, 786431); }, 0, 1},
    {"SixLargestPersonsPassSixMiB", [] { return withPictures(6, 1, 786431); }, KORVAL_E_UPLOAD_TOO_LARGE, -1},
    {"CountedTemplatesWithoutArray",
     [] {
         auto v = withPictures(1, 0, 0);
         v[0].stInfo.udwTimeTemplateNum = 2;
         return v;
     },
     KORVAL_E_NULL_OBJECT, -1},
};

class PersonUploads : public PersonTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(PersonUploads, KeepTheirLimits)
{
    std::vector<PersonUpload> persons = GetParam().persons();
    reply(R"({"PersonList":[]})");
    EXPECT_EQ(upload(persons), GetParam().result);
    const std::vector<devsim::Request> reqs = server.requests();
    if (GetParam().sentImageNum < 0) {
        for (const devsim::Request &r : reqs) {
            EXPECT_FALSE(r.authenticated) << r.method << " " << r.target;
        }
        return;
    }
    ASSERT_FALSE(reqs.empty());
    cJSON *pBody = cJSON_Parse(reqs.back().body.c_str());
    ASSERT_NE(pBody, nullptr);
    const cJSON *pFirst = cJSON_GetArrayItem(cJSON_GetObjectItem(pBody, "PersonInfoList"), 0);
    EXPECT_EQ(cJSON_GetObjectItem(pFirst, "ImageNum")->valueint, GetParam().sentImageNum);
    const cJSON *pImages = cJSON_GetObjectItem(pFirst, "ImageList");
    EXPECT_EQ(cJSON_GetArraySize(pImages), GetParam().sentImageNum);
    const cJSON *pImage = cJSON_GetArrayItem(pImages, 0);
    EXPECT_EQ(cJSON_GetObjectItem(pImage, "Size")->valuedouble,
              static_cast<double>(strlen(cJSON_GetObjectItem(pImage, "Data")->valuestring)));
    cJSON_Delete(pBody);
}

INSTANTIATE_TEST_SUITE_P(Smart, PersonUploads, ::testing::ValuesIn(kUploads),
                         [](const ::testing::TestParamInfo<UploadCase> &i) { return std::string(i.param.name); });

TEST_F(PersonTest, EntriesCountedWithoutPersonsStillGrowTheBody)
{
    PersonInfoList stList{100000, nullptr};
    PersonResultList stResult{0, nullptr};
    EXPECT_FALSE(KORVAL_AddPersonInfo(lpUserID, 2, &stList, &stResult));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_UPLOAD_TOO_LARGE);
    stList.udwNum = 2;
    reply(R"({"PersonList":[]})");
    EXPECT_TRUE(KORVAL_AddPersonInfo(lpUserID, 2, &stList, &stResult));
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/PeopleLibraries/2/People {"Num":2,"PersonInfoList":[{},{}]})");
}

TEST_F(PersonTest, UploadResultsFitTheCallersList)
{
    std::vector<PersonUpload> persons = withPictures(1, 0, 0);
    PersonResultInfo ast[2];
    std::memset(ast, 0x7F, sizeof(ast));
    PersonResultList stResult{2, ast};
    std::string strList;
    for (int i = 1; i <= 5; ++i) {
        strList += std::string(i > 1 ? "," : "") + R"({"ReqSeq":)" + std::to_string(i) + R"(,"PersonID":)" +
                   std::to_string(100 + i) + R"(,"FaceNum":9,"FaceList":[{"FaceID":7,"ResultCode":3}]})";
    }
    reply(R"({"Num":5,"PersonList":[)" + strList + "]}");
    EXPECT_EQ(upload(persons, &stResult), 0u);
    EXPECT_EQ(stResult.udwNum, 2u);
    EXPECT_EQ(ast[1].udwPersonID, 102u);
    EXPECT_EQ(ast[1].udwReqSeq, 2u);
    EXPECT_EQ(ast[1].udwFaceNum, 1u);  // the faces the device listed
    EXPECT_EQ(ast[1].astFaceList[0].udwFaceID, 7u);
    EXPECT_EQ(ast[1].astFaceList[0].udwResultCode, 3u);

    // A reply without its list fails and leaves the results.
    reply(R"({"Num":1})");
    stResult.udwNum = 2;
    EXPECT_EQ(upload(persons, &stResult), 0xFFFFFFFFu);
    EXPECT_EQ(stResult.udwNum, 2u);
    EXPECT_EQ(ast[0].udwPersonID, 101u);
}

// ---- replies read into persons

struct PersonReplyCase {
    const char *name;
    std::string page;
    size_t records;
    std::function<void(const PersonRoom &)> check;  // on the first record
};

void PrintTo(const PersonReplyCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string imageItems(int dwNum, const std::string &strData)
{
    std::string s;
    for (int i = 0; i < dwNum; ++i) {
        s += std::string(i ? "," : "") + R"({"FaceID":)" + std::to_string(i + 1) + R"(,"Size":)" +
             std::to_string(strData.size()) + R"(,"Data":")" + strData + R"("})";
    }
    return s;
}

const PersonReplyCase kPersonReplies[] = {
    {"TenPicturesKeepEight", personPage(R"({"ImageNum":10,"ImageList":[)" + imageItems(10, "YWJj") + "]}", 1), 1,
     [](const PersonRoom &r) {
         EXPECT_EQ(r.stInfo.udwImageNum, 8u);
         EXPECT_EQ(r.stInfo.astImageList[7].udwFaceID, 8u);
         EXPECT_EQ(r.picture(7), "abc");
     }},
    {"PageCountAboveItsPersons", personPage(R"({"PersonID":1},{"PersonID":2})", 3), 2,
     [](const PersonRoom &r) { EXPECT_EQ(r.stInfo.udwPersonID, 1u); }},
    {"CountsBoundedByTheirLists",
     personPage(R"({"BelongLibNum":4294967295,"BelongLibIDList":[5,6],"TimeTemplateNum":9,)"
                R"("TimeTemplateList":[{"BeginTime":1,"EndTime":4294967295,"Index":2}],)"
                R"("CustomNum":3,"CustomValueList":[{"ID":1,"Value":"a"}],"IdentificationNum":9,)"
                R"("IdentificationList":[{"Type":2,"Number":"N"}]})",
                1),
     1,
     [](const PersonRoom &r) {
         EXPECT_EQ(r.stInfo.udwBelongLibNum, 2u);
         EXPECT_EQ(r.libs[1], 6u);
         EXPECT_EQ(r.stInfo.udwTimeTemplateNum, 1u);
         EXPECT_EQ(r.templates[0].udwEndTime, 4294967295u);
         EXPECT_EQ(r.stInfo.udwCustomNum, 1u);
         EXPECT_STREQ(r.customs[0].szValue, "a");
         EXPECT_EQ(r.stInfo.udwIdentificationNum, 1u);
     }},
    {"TextsCutNumbersAsStringsZero",
     personPage(R"({"PersonName":")" + std::string(300, 'n') + R"(","Gender":"1","ReqSeq":5,"Desc":")" +
                    std::string(600, 'd') + R"("})",
                1),
     1,
     [](const PersonRoom &r) {
         EXPECT_EQ(strnlen(r.stInfo.szPersonName, 256), 255u);
         EXPECT_EQ(strnlen(r.stInfo.szDesc, 480), 479u);
         EXPECT_EQ(r.stInfo.udwGender, 0u);
         EXPECT_EQ(r.stInfo.udwReqSeq, 0u);  // not read from a library
     }},
    {"PictureSizeOfAllOnesIsRefused",
     personPage(R"({"ImageNum":1,"ImageList":[{"Size":4294967295,"Data":"YWJj","Name":"n"}]})", 1), 1,
     [](const PersonRoom &r) {
         EXPECT_EQ(r.stInfo.udwImageNum, 1u);
         EXPECT_EQ(r.stInfo.astImageList[0].stImage.udwSize, 0u);
         EXPECT_STREQ(r.stInfo.astImageList[0].stImage.szName, "n");
     }},
    {"PictureCutAtItsSize", personPage(R"({"ImageNum":1,"ImageList":[{"Size":4,"Data":"YWJjZGVm"}]})", 1), 1,
     [](const PersonRoom &r) { EXPECT_EQ(r.picture(0), "abc"); }},
    {"PictureOf2MiBIsDropped",
     personPage(R"({"ImageNum":1,"ImageList":[{"Size":2796204,"Data":")" + base64(std::string(0x200000, 'z')) +
                    R"("}]})",
                1),
     1, [](const PersonRoom &r) { EXPECT_EQ(r.stInfo.astImageList[0].stImage.udwSize, 0u); }},
};

class PersonReplies : public PersonTest, public ::testing::WithParamInterface<PersonReplyCase> {};

TEST_P(PersonReplies, BecomeRecords)
{
    LPVOID h = findPersons(GetParam().page);
    ASSERT_NE(h, nullptr);
    PersonRoom room;
    for (size_t i = 0; i < GetParam().records; ++i) {
        room.reset(16, 0x1FFFFF);
        ASSERT_TRUE(KORVAL_FindNextPersonInfo(h, &room.stInfo)) << i;
        if (i == 0) {
            GetParam().check(room);
        }
    }
    EXPECT_FALSE(KORVAL_FindNextPersonInfo(h, &room.stInfo));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindClosePersonInfoList(h));
}

INSTANTIATE_TEST_SUITE_P(Smart, PersonReplies, ::testing::ValuesIn(kPersonReplies),
                         [](const ::testing::TestParamInfo<PersonReplyCase> &i) { return std::string(i.param.name); });

TEST_F(PersonTest, PageTotalsReachTheCallerEvenWithoutPersons)
{
    ListQueryResult stResult{};
    LPVOID h = findPersons(R"({"Total":40,"Offset":30})", &stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(stResult.udwTotal, 40u);
    EXPECT_EQ(stResult.udwOffset, 30u);
    PersonInfo st{};
    EXPECT_FALSE(KORVAL_FindNextPersonInfo(h, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindClosePersonInfoList(h));
}

// ---- what FindNext hands over

const std::string kRichPerson =
    R"({"PersonID":7,"PersonName":"Bo","TimeTemplateNum":5,"TimeTemplateList":[{"Index":1},{"Index":2},)"
    R"({"Index":3},{"Index":4},{"Index":5}],"BelongLibNum":2,"BelongLibIDList":[8,9],"CustomNum":1,)"
    R"("CustomValueList":[{"ID":3,"Value":"c"}],"Region":{"City":"Ort"},"Staff":{"DeptID":6},)"
    R"("ImageNum":2,"ImageList":[{"FaceID":1,"Name":"a.jpg","URL":"u1","Size":4,"Data":"YWJj"},)"
    R"({"FaceID":2,"Name":"b.jpg","Size":8,"Data":")" +
    base64("abcdef") + R"("}]})";

TEST_F(PersonTest, FindNextFillsOnlyWhatTheCallerHasRoomFor)
{
    LPVOID h = findPersons(personPage(kRichPerson + "," + kRichPerson + "," + kRichPerson, 3));
    ASSERT_NE(h, nullptr);

    // Room for two of five templates, none for the libraries, a picture
    // buffer of 3 bytes and one of 5.
    PersonRoom room(2, 5);
    room.stInfo.pudwBelongLibIDList = nullptr;
    room.stInfo.astImageList[0].stImage.udwSize = 3;
    std::memset(room.stInfo.byReserved4, 0x5A, sizeof(room.stInfo.byReserved4));
    ASSERT_TRUE(KORVAL_FindNextPersonInfo(h, &room.stInfo));
    EXPECT_EQ(room.stInfo.udwPersonID, 7u);
    EXPECT_STREQ(room.stInfo.szCity, "Ort");
    EXPECT_EQ(room.stInfo.udwDeptID, 6u);
    EXPECT_EQ(room.stInfo.udwTimeTemplateNum, 2u);
    EXPECT_EQ(room.templates[1].udwIndex, 2u);
    EXPECT_EQ(room.stInfo.pstTimeTemplateList, room.templates.data());  // the caller's pointers stay
    EXPECT_EQ(room.stInfo.udwBelongLibNum, 2u);  // min(queued, room) with nowhere to put them
    EXPECT_EQ(room.stInfo.pudwBelongLibIDList, nullptr);
    EXPECT_EQ(room.stInfo.udwCustomNum, 1u);
    EXPECT_EQ(room.stInfo.astImageList[0].stImage.udwSize, 3u);
    EXPECT_EQ(room.picture(0), "abc");
    EXPECT_STREQ(room.stInfo.astImageList[0].stImage.szURL, "u1");
    EXPECT_EQ(room.stInfo.astImageList[1].stImage.udwSize, 6u);  // did not fit: size only
    EXPECT_EQ(room.pictures[1], std::string(5, '\0'));
    EXPECT_EQ(room.stInfo.byReserved4[0], 0x5A);

    // Without buffers: sizes and names, no bytes.
    PersonInfo stBare{};
    ASSERT_TRUE(KORVAL_FindNextPersonInfo(h, &stBare));
    EXPECT_EQ(stBare.udwTimeTemplateNum, 0u);
    EXPECT_EQ(stBare.astImageList[1].stImage.udwSize, 6u);
    EXPECT_STREQ(stBare.astImageList[1].stImage.szName, "b.jpg");
    EXPECT_EQ(stBare.astImageList[1].stImage.pData, nullptr);

    // The third stays queued: the close frees its blocks.
    EXPECT_TRUE(KORVAL_FindClosePersonInfoList(h));
}

TEST_F(PersonTest, QueuedPersonsAreFreedByWhoeverEndsTheList)
{
    const std::string strPage = personPage(kRichPerson + "," + kRichPerson + "," + kRichPerson, 3);
    reply(strPage);
    const size_t udwBefore = MEM_LiveCount();
    QueryCondList stCond{0, nullptr, 10, 0};
    ListQueryResult stResult{};
    LPVOID h = KORVAL_FindPersonInfoList(lpUserID, 1, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_GT(MEM_LiveCount(), udwBefore + 3 * 5);  // each person's arrays and pictures
    PersonRoom room;
    ASSERT_TRUE(KORVAL_FindNextPersonInfo(h, &room.stInfo));
    EXPECT_TRUE(KORVAL_FindClosePersonInfoList(h));
    EXPECT_EQ(MEM_LiveCount(), udwBefore);

    // A list still open when its device goes is freed with it.
    h = KORVAL_FindPersonInfoList(lpUserID, 1, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    ns_Velkit::CVudAdaice *pErased = ns_Velkit::s_pSingleObj->eraseDevice(lpUserID);
    ASSERT_NE(pErased, nullptr);
    ns_Velkit::s_pSingleObj->releaseRef(pErased);
    EXPECT_FALSE(KORVAL_FindNextPersonInfo(h, &room.stInfo));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(PersonTest, OnePersonIntoTheCallersBuffers)
{
    const std::string strPerson =
        R"({"PersonID":7,"ReqSeq":9,"TimeTemplateNum":5,"TimeTemplateList":[{"Index":1},{"Index":2},{"Index":3}],)"
        R"("ImageNum":1,"ImageList":[{"FaceID":1,"Size":8,"Data":")" +
        base64("abcdef") + R"("}]})";
    reply(strPerson);
    PersonRoom room(2, 6);
    room.stInfo.udwReqSeq = 44;
    EXPECT_TRUE(KORVAL_GetPersonMemberInfo(lpUserID, 7, &room.stInfo));
    EXPECT_EQ(room.stInfo.udwTimeTemplateNum, 2u);
    EXPECT_EQ(room.templates[1].udwIndex, 2u);
    EXPECT_EQ(room.stInfo.udwReqSeq, 44u);
    EXPECT_EQ(room.picture(0), "abcdef");

    // A picture without room fails with 130 and names its size.
    for (UINT32 udwRoom : {5u, 0u}) {
        PersonRoom small(2, udwRoom);
        if (udwRoom == 0) {
            small.stInfo.astImageList[0].stImage.pData = nullptr;
        }
        EXPECT_FALSE(KORVAL_GetPersonMemberInfo(lpUserID, 7, &small.stInfo));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
        EXPECT_EQ(small.stInfo.astImageList[0].stImage.udwSize, 6u);
    }
}

// ---- through the simulated device's libraries

TEST_F(PersonTest, PersonWithAFaceWalksBackByteEqual)
{
    server.clearRoutes();
    device->keepPeopleLibraries();
    PersonLibInfo stLib{};
    setText(stLib.szName, "Staff");
    UINT32 udwLib = 0;
    ASSERT_TRUE(KORVAL_CreatePersonLibInfo(lpUserID, &stLib, &udwLib));
    ASSERT_NE(udwLib, 0u);

    const std::string strFace = bytes(300000);
    std::vector<PersonUpload> persons{PersonUpload("Ann", {strFace}), PersonUpload("Bo")};
    PersonResultInfo astResult[2] = {};
    PersonResultList stResult{2, astResult};
    std::vector<PersonInfo> vec{persons[0].info(), persons[1].info()};
    PersonInfoList stList{2, vec.data()};
    ASSERT_TRUE(KORVAL_AddPersonInfo(lpUserID, udwLib, &stList, &stResult));
    ASSERT_EQ(stResult.udwNum, 2u);
    ASSERT_EQ(astResult[0].udwFaceNum, 1u);
    const UINT32 udwAnn = astResult[0].udwPersonID;

    QueryCondList stCond{0, nullptr, 10, 0};
    ListQueryResult stPage{};
    LPVOID h = KORVAL_FindPersonInfoList(lpUserID, udwLib, &stCond, &stPage);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(stPage.udwTotal, 2u);
    PersonRoom room;
    ASSERT_TRUE(KORVAL_FindNextPersonInfo(h, &room.stInfo));
    EXPECT_EQ(room.stInfo.udwPersonID, udwAnn);
    EXPECT_STREQ(room.stInfo.szPersonName, "Ann");
    EXPECT_EQ(room.stInfo.udwBelongLibNum, 1u);
    EXPECT_EQ(room.libs[0], udwLib);
    EXPECT_EQ(room.stInfo.astImageList[0].udwFaceID, astResult[0].astFaceList[0].udwFaceID);
    EXPECT_EQ(room.stInfo.astImageList[0].stImage.udwSize, strFace.size());
    EXPECT_TRUE(room.picture(0) == strFace);
    EXPECT_TRUE(KORVAL_FindClosePersonInfoList(h));

    PersonRoom single;
    ASSERT_TRUE(KORVAL_GetPersonMemberInfo(lpUserID, udwAnn, &single.stInfo));
    EXPECT_TRUE(single.picture(0) == strFace);

    // Changed, then deleted: the library walks without it.
    setText(persons[0].stInfo.szPersonName, "Anna");
    persons[0].stInfo.udwPersonID = udwAnn;
    vec[0] = persons[0].info();
    stList.udwNum = 1;
    ASSERT_TRUE(KORVAL_ModifyPersonInfo(lpUserID, udwLib, &stList, &stResult));
    ASSERT_TRUE(KORVAL_GetPersonMemberInfo(lpUserID, udwAnn, &single.stInfo));
    EXPECT_STREQ(single.stInfo.szPersonName, "Anna");
    ASSERT_TRUE(KORVAL_DeletePersonInfo(lpUserID, udwLib, udwAnn, 0));
    EXPECT_EQ(device->keptPerson(udwAnn), "");
    h = KORVAL_FindPersonInfoList(lpUserID, udwLib, &stCond, &stPage);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(stPage.udwTotal, 1u);
    EXPECT_TRUE(KORVAL_FindClosePersonInfoList(h));

    // The library itself: listed, renamed, deleted.
    LPVOID hLibs = KORVAL_FindPersonLibList(lpUserID);
    ASSERT_NE(hLibs, nullptr);
    PersonLibInfo stGot{};
    ASSERT_TRUE(KORVAL_FindNextPersonLibInfo(hLibs, &stGot));
    EXPECT_EQ(stGot.udwID, udwLib);
    EXPECT_EQ(stGot.udwPersonNum, 1u);
    EXPECT_TRUE(KORVAL_FindClosePersonLibList(hLibs));
    setText(stGot.szName, "Crew");
    PersonLibList stLibs{1, &stGot};
    ASSERT_TRUE(KORVAL_ModifyPersonLibInfo(lpUserID, &stLibs));
    FlagInfo stFlag{1, KORVAL_SELF_DEVICE_ID};
    ASSERT_TRUE(KORVAL_DeletePersonLibInfo(lpUserID, udwLib, &stFlag));
    EXPECT_FALSE(KORVAL_DeletePersonLibInfo(lpUserID, udwLib, &stFlag));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(devsim::OvraPeopleLib::kNoSuchLibrary));
}

}  // namespace
