// Access control through the smart exports against the simulated device:
// door opening, the pass-record walk into the caller's nested arrays, a
// pass-record picture by its path and the verification templates.
#include <functional>
#include <string>
#include <vector>

#include "common/bp/mem_management.h"
#include "smart/smart_fixture.h"
#include "common/base/korval_errors.h"

using namespace smart_test;

namespace {

struct PacsCase {
    const char *name;
    std::function<BOOL(void *)> call;
    UINT32 error;         // the last error afterwards; kUntouched for success
    std::string request;  // "" when nothing may reach the device
};

void PrintTo(const PacsCase &c, std::ostream *os)
{
    *os << c.name;
}

BOOL walked(LPVOID lpHandle)
{
    return lpHandle != nullptr && KORVAL_FindClosePassRecordList(lpHandle) ? TRUE : FALSE;
}

BOOL picture(void *u, const std::string &strPath)
{
    char acBuf[16] = {};
    OvraFileInfo st{};
    st.pData = reinterpret_cast<BYTE *>(acBuf);
    st.udwSize = sizeof(acBuf);
    return KORVAL_GetPerosonVerifyPic(u, strPath.c_str(), &st);
}

TemplateCfgInfo weekTemplate()
{
    TemplateCfgInfo st{};
    st.udwID = 3;
    setText(st.szName, "Office");
    st.udwLastChange = 9;
    st.udwEnabled = 1;
    st.udwNum = 20;  // more days than a week plan holds
    for (UINT32 d = 0; d < KORVAL_MAX_VERIFY_DAY; ++d) {
        st.astDays[d].udwID = d + 1;
    }
    VerifyTmplDayInfo &stDay = st.astDays[0];
    stDay.udwNum = 1;
    setText(stDay.astTimeSectionInfos[0].szBegin, "08:00:00");
    setText(stDay.astTimeSectionInfos[0].szEnd, "18:00:00");
    stDay.astTimeSectionInfos[0].udwVerifyModeNum = 9;  // more than six modes
    for (UINT32 m = 0; m < KORVAL_MAX_VERIFY_MODE; ++m) {
        stDay.astTimeSectionInfos[0].audwVerifyModeList[m] = 10 + m;
    }
    return st;
}

std::string emptyDays(UINT32 udwFrom, UINT32 udwTo)
{
    std::string out;
    for (UINT32 d = udwFrom; d <= udwTo; ++d) {
        out += ",{\"ID\":" + std::to_string(d) + ",\"Num\":0,\"TimeSectionInfos\":[]}";
    }
    return out;
}

const PacsCase kRequests[] = {
    {"OpenTheDoor", [](void *u) { return KORVAL_RemoteOpened(u); }, kUntouched,
     "PUT /OVRA/V1.0/PACS/Controller/RemoteOpened"},
    {"PassRecordsWithACondition",
     [](void *u) {
         QueryCondInfo stCond{1, 2, "2024-01-01"};
         QueryCondList st{1, &stCond, 20, 40};
         ListQueryResult stResult{};
         return walked(KORVAL_FindPassRecordList(u, &st, &stResult));
     },
     kUntouched,
     R"(POST /OVRA/V1.0/PACS/Controller/PassRecord {"Num":1,"QueryInfoList":[{"QryType":1,"QryCondition":2,)"
     R"("QryData":"2024-01-01"}],"Limit":20,"Offset":40})"},
    {"PassRecordsWithoutConditions",
     [](void *u) {
         QueryCondList st{0, nullptr, 20, 0};
         ListQueryResult stResult{};
         return walked(KORVAL_FindPassRecordList(u, &st, &stResult));
     },
     kUntouched, R"(POST /OVRA/V1.0/PACS/Controller/PassRecord {"Num":0,"Limit":20,"Offset":0})"},
    {"PassRecordsWithoutAResult",
     [](void *u) {
         QueryCondList st{0, nullptr, 20, 0};
         return walked(KORVAL_FindPassRecordList(u, &st, nullptr));
     },
     KORVAL_E_INVALID_PARAM, ""},
    {"PicturePathEncoded", [](void *u) { return picture(u, "/snap/2024 01/a&b=c.jpg"); }, KORVAL_E_IMAGE_EMPTY,
     "GET /OVRA/V1.0/PACS/Controller/PassRecord/Picture?Path=/snap/2024%2001/a%26b%3Dc.jpg"},
    {"PicturePathClimbingOut", [](void *u) { return picture(u, "/snap/../../etc/passwd"); },
     KORVAL_E_INVALID_PARAM, ""},
    {"PicturePathEndingInParent", [](void *u) { return picture(u, "snap/.."); }, KORVAL_E_INVALID_PARAM, ""},
    {"PictureNameWithDotsIsAName", [](void *u) { return picture(u, "/snap/a..b.jpg"); }, KORVAL_E_IMAGE_EMPTY,
     "GET /OVRA/V1.0/PACS/Controller/PassRecord/Picture?Path=/snap/a..b.jpg"},
    {"PicturePathTooLongOnceEncoded", [](void *u) { return picture(u, std::string(160, ' ')); },
     KORVAL_E_INVALID_PARAM, ""},
    // The request path holds 511 characters: 51 of them before the picture's path.
    {"PicturePathAtTheBound", [](void *u) { return picture(u, std::string(460, 'a')); }, KORVAL_E_IMAGE_EMPTY,
     "GET /OVRA/V1.0/PACS/Controller/PassRecord/Picture?Path=" + std::string(460, 'a')},
    {"PicturePathOnePastTheBound", [](void *u) { return picture(u, std::string(461, 'a')); },
     KORVAL_E_INVALID_PARAM, ""},
    {"PictureWithoutPath", [](void *u) { return picture(u, std::string()); }, KORVAL_E_IMAGE_EMPTY,
     "GET /OVRA/V1.0/PACS/Controller/PassRecord/Picture?Path="},
    {"TemplateIDUnsigned",
     [](void *u) {
         TemplateCfgInfo st{};
         return KORVAL_GetVerifyTemplateCfg(u, 4294967295u, &st);
     },
     static_cast<UINT32>(-1), "GET /OVRA/V1.0/PACS/VerifyTemplates/4294967295"},
    {"TemplateChangedWithItsCountsCut",
     [](void *u) {
         TemplateCfgInfo st = weekTemplate();
         return KORVAL_ModifyVerifyTemplateCfg(u, 7, &st);
     },
     kUntouched,
     R"(PUT /OVRA/V1.0/PACS/VerifyTemplates/7 {"ID":3,"Name":"Office","LastChange":9,"WeekPlan":{"Enabled":1,)"
     R"("Num":8,"Days":[{"ID":1,"Num":1,"TimeSectionInfos":[{"Begin":"08:00:00","End":"18:00:00",)"
     R"("VerifyModeNum":6,"VerifyModeList":[10,11,12,13,14,15]}]})" +
         emptyDays(2, 8) + "]}}"},
    {"TemplateList",
     [](void *u) {
         TemplateBasicInfoList st{};
         return KORVAL_GetVerifyTmplBasicInfoList(u, &st);
     },
     kUntouched, "GET /OVRA/V1.0/PACS/VerifyTemplates/BasicInfo"},
    {"TemplateListWithoutRecord", [](void *u) { return KORVAL_GetVerifyTmplBasicInfoList(u, nullptr); },
     KORVAL_E_INVALID_PARAM, ""},
};

class PacsRequests : public SmartTest, public ::testing::WithParamInterface<PacsCase> {};

TEST_P(PacsRequests, SendsItsRequest)
{
    reply("{}");
    markLastError();
    const BOOL bOk = GetParam().call(lpUserID);
    EXPECT_EQ(bOk, GetParam().error == kUntouched ? TRUE : FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), GetParam().error);
    EXPECT_EQ(sent(), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(Smart, PacsRequests, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<PacsCase> &i) { return std::string(i.param.name); });

// ---- the pass-record walk

const std::string kHello = R"({"Name":"p.jpg","Size":8,"Data":"aGVsbG8="})";  // "hello"

// One record with two faces (the first with three features and both
// pictures), a card with its picture, a gate, a library match and a
// temperature.
std::string passRecordReply(UINT32 udwNum = 1)
{
    const std::string strFeature = R"({"FeatureVersion":"v1","Feature":"AQID"})";
    const std::string strRecord =
        R"({"Reference":"ref-1","Seq":12,"ChannelID":3,"ChannelName":"Gate A","Timestamp":1700000000,)"
        R"("NotificationType":2,"FaceInfoNum":2,"FaceInfoList":[{"ID":1,"FeatureNum":3,"FeatureList":[)" +
        strFeature + "," + strFeature + "," + strFeature + R"(],"PanoImage":)" + kHello + R"(,"FaceImage":)" +
        kHello + R"(},{"ID":2}],"CardInfoNum":1,"CardInfoList":[{"ID":5,"CardID":"C-77","IDImage":)" + kHello +
        R"(}],"GateInfoNum":1,"GateInfoList":[{"ID":6,"InPersonCnt":4}],"LibMatInfoNum":1,"LibMatInfoList":[)"
        R"({"ID":7,"LibID":8}],"TemperatureInfoNum":1,"TemperatureInfoList":[{"RelativeFaceID":1}]})";
    std::string strList;
    for (UINT32 i = 0; i < udwNum; ++i) {
        strList += (i == 0 ? "" : ",") + strRecord;
    }
    return R"({"Total":9,"Offset":0,"Num":)" + std::to_string(udwNum) + R"(,"ACSPassRecordList":[)" + strList + "]}";
}

// The caller's side of one pass record: arrays with the capacities given,
// pictures with buffers that hold them.
struct Room {
    PersonVerifyInfo st{};
    std::vector<CtrlFaceInfo> faces;
    std::vector<std::vector<CtrlFaceFeature>> features;
    std::vector<IDCardInfo> cards;
    std::vector<GateInfo> gates;
    std::vector<LibMatInfo> matches;
    std::vector<FaceTemperatureInfo> temperatures;
    char acPictures[5][16] = {};

    Room(UINT32 udwFaces = 2, UINT32 udwFeatures = 3, UINT32 udwOthers = 1)
        : faces(udwFaces), features(udwFaces, std::vector<CtrlFaceFeature>(udwFeatures)), cards(udwOthers),
          gates(udwOthers), matches(udwOthers), temperatures(udwOthers)
    {
        st.udwFaceInfoNum = udwFaces;
        st.pstFaceInfoList = faces.data();
        for (UINT32 i = 0; i < udwFaces; ++i) {
            faces[i].udwFeatureNum = udwFeatures;
            faces[i].pstFeatureList = features[i].data();
            if (i < 2) {
                room(faces[i].stPanoImage, acPictures[2 * i]);
                room(faces[i].stFaceImage, acPictures[2 * i + 1]);
            }
        }
        st.udwCardInfoNum = st.udwGateInfoNum = st.udwLibMatInfoNum = st.udwTemperatureInfoNum = udwOthers;
        st.pstCardInfoList = cards.data();
        st.pstGateInfoList = gates.data();
        st.pstLibMatInfoList = matches.data();
        st.pstTemperatureInfoList = temperatures.data();
        if (udwOthers != 0) {
            room(cards[0].stIDImage, acPictures[4]);
        }
    }
    static void room(OvraFileInfo &stFile, char *pcBuf)
    {
        stFile.pData = reinterpret_cast<BYTE *>(pcBuf);
        stFile.udwSize = 16;
    }
    std::string counts() const
    {
        return std::to_string(st.udwFaceInfoNum) + "," + std::to_string(st.udwCardInfoNum) + "," +
               std::to_string(st.udwGateInfoNum) + "," + std::to_string(st.udwLibMatInfoNum) + "," +
               std::to_string(st.udwTemperatureInfoNum);
    }
};

class PassRecords : public SmartTest {
protected:
    LPVOID find(const std::string &strReply, ListQueryResult &stResult)
    {
        reply(strReply);
        QueryCondList st{0, nullptr, 10, 0};
        return KORVAL_FindPassRecordList(lpUserID, &st, &stResult);
    }
};

// What a full room receives: the record's own fields, every array's
// entries and the pictures' bytes; the caller's pointers stay.
TEST_F(PassRecords, DeliveredWholeIntoTheCallersArrays)
{
    ListQueryResult stResult{};
    LPVOID h = find(passRecordReply(), stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(stResult.udwTotal, 9u);
    EXPECT_EQ(stResult.udwNum, 1u);
    Room room(3, 4, 2);
    ASSERT_TRUE(KORVAL_FindNextPassRecordInfo(h, &room.st));
    EXPECT_STREQ(room.st.szReference, "ref-1");
    EXPECT_EQ(room.st.udwSeq, 12u);
    EXPECT_EQ(room.st.udwChannelID, 3u);
    EXPECT_STREQ(room.st.szChannelName, "Gate A");
    EXPECT_EQ(room.st.udwTimestamp, 1700000000u);
    EXPECT_EQ(room.st.udwNotificationType, 2u);
    EXPECT_EQ(room.counts(), "2,1,1,1,1");  // what was copied
    EXPECT_EQ(room.st.pstFaceInfoList, room.faces.data());
    const CtrlFaceInfo &stFace = room.faces[0];
    EXPECT_EQ(stFace.udwID, 1u);
    EXPECT_EQ(stFace.udwFeatureNum, 3u);
    EXPECT_EQ(stFace.pstFeatureList, room.features[0].data());
    EXPECT_STREQ(room.features[0][2].szFeatureVersion, "v1");
    EXPECT_EQ(room.features[0][2].byFeature[2], 3);
    EXPECT_EQ(stFace.stFaceImage.pData, reinterpret_cast<BYTE *>(room.acPictures[1]));
    EXPECT_EQ(stFace.stFaceImage.udwSize, 5u);
    EXPECT_EQ(std::string(room.acPictures[1], 5), "hello");
    EXPECT_EQ(room.faces[1].udwID, 2u);
    EXPECT_EQ(room.faces[1].udwFeatureNum, 0u);
    EXPECT_STREQ(room.cards[0].szCardID, "C-77");
    EXPECT_EQ(room.cards[0].stIDImage.pData, reinterpret_cast<BYTE *>(room.acPictures[4]));
    EXPECT_EQ(std::string(room.acPictures[4], 5), "hello");
    EXPECT_EQ(room.gates[0].udwInPersonCnt, 4u);
    EXPECT_EQ(room.matches[0].udwLibID, 8u);
    EXPECT_EQ(room.temperatures[0].udwRelativeFaceID, 1u);
    markLastError();
    EXPECT_FALSE(KORVAL_FindNextPassRecordInfo(h, &room.st));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_FIND_HANDLE));
    EXPECT_TRUE(KORVAL_FindClosePassRecordList(h));
}

// A caller's record that cannot take the record stops with the code, writes
// what it needs and keeps the record: the next call with room delivers it.
TEST_F(PassRecords, TooLittleRoomKeepsTheRecord)
{
    struct Case {
        const char *name;
        std::function<void(Room &)> shrink;
        UINT32 error;
        std::function<std::string(const Room &)> written;
        std::string expected;
    };
    auto counts = [](const Room &r) { return r.counts(); };
    const Case kCases[] = {
        {"one face slot for two", [](Room &r) { r.st.udwFaceInfoNum = 1; }, KORVAL_E_NEED_MORE_MEMORY, counts,
         "2,1,1,1,1"},
        {"no gate slot", [](Room &r) { r.st.udwGateInfoNum = 0; }, KORVAL_E_NEED_MORE_MEMORY, counts, "2,1,1,1,1"},
        {"two feature slots for three", [](Room &r) { r.faces[0].udwFeatureNum = 2; }, KORVAL_E_NEED_MORE_MEMORY,
         [](const Room &r) { return std::to_string(r.faces[0].udwFeatureNum); }, "3"},
        {"face picture without a buffer", [](Room &r) { r.faces[0].stPanoImage = OvraFileInfo{}; },
         KORVAL_E_NEED_MORE_MEMORY, [](const Room &r) { return std::to_string(r.faces[0].stPanoImage.udwSize); },
         "5"},
        {"face picture buffer too small", [](Room &r) { r.faces[0].stFaceImage.udwSize = 4; },
         KORVAL_E_NEED_MORE_MEMORY, [](const Room &r) { return std::to_string(r.faces[0].stFaceImage.udwSize); },
         "5"},
        {"card picture without a buffer", [](Room &r) { r.cards[0].stIDImage.pData = nullptr; },
         KORVAL_E_NEED_MORE_MEMORY, [](const Room &r) { return std::to_string(r.cards[0].stIDImage.udwSize); },
         "5"},
        {"no face array", [](Room &r) { r.st.pstFaceInfoList = nullptr; }, KORVAL_E_NULL_OBJECT, counts,
         "2,1,1,1,1"},
        {"no feature array", [](Room &r) { r.faces[0].pstFeatureList = nullptr; }, KORVAL_E_NULL_OBJECT, counts,
         "2,1,1,1,1"},
        {"no card array", [](Room &r) { r.st.pstCardInfoList = nullptr; }, KORVAL_E_NULL_OBJECT, counts,
         "2,1,1,1,1"},
        {"no temperature array", [](Room &r) { r.st.pstTemperatureInfoList = nullptr; }, KORVAL_E_NULL_OBJECT,
         counts, "2,1,1,1,1"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        ListQueryResult stResult{};
        LPVOID h = find(passRecordReply(), stResult);
        ASSERT_NE(h, nullptr);
        Room room;
        c.shrink(room);
        markLastError();
        EXPECT_FALSE(KORVAL_FindNextPassRecordInfo(h, &room.st));
        EXPECT_EQ(KORVAL_GetLastError(), c.error);
        EXPECT_EQ(c.written(room), c.expected);
        Room full;
        EXPECT_TRUE(KORVAL_FindNextPassRecordInfo(h, &full.st));
        EXPECT_EQ(full.st.udwSeq, 12u);
        EXPECT_TRUE(KORVAL_FindClosePassRecordList(h));
    }
}

// Arrays the record has nothing for may be missing; a device that answers
// no records still gives a handle whose first FindNext is the end; records
// never handed out are freed with the list.
TEST_F(PassRecords, EmptyArraysAndListsAndWhatTheListOwns)
{
    ListQueryResult stResult{};
    LPVOID h = find(R"({"Num":1,"ACSPassRecordList":[{"Seq":4,"FaceInfoNum":1,"FaceInfoList":[{"ID":1}]}]})",
                    stResult);
    ASSERT_NE(h, nullptr);
    Room room(1, 0, 0);
    room.st.pstCardInfoList = nullptr;
    room.st.pstGateInfoList = nullptr;
    room.st.pstLibMatInfoList = nullptr;
    room.st.pstTemperatureInfoList = nullptr;
    ASSERT_TRUE(KORVAL_FindNextPassRecordInfo(h, &room.st));
    EXPECT_EQ(room.st.udwSeq, 4u);
    EXPECT_EQ(room.counts(), "1,0,0,0,0");
    EXPECT_TRUE(KORVAL_FindClosePassRecordList(h));

    h = find(R"({"Total":0,"Num":0,"ACSPassRecordList":[{"Seq":1}]})", stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(stResult.udwNum, 0u);
    markLastError();
    EXPECT_FALSE(KORVAL_FindNextPassRecordInfo(h, &room.st));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_FIND_HANDLE));
    EXPECT_TRUE(KORVAL_FindClosePassRecordList(h));

    // "Num" above the list takes what the list holds.
    size_t udwLive = MEM_LiveCount();
    h = find(passRecordReply(2).replace(passRecordReply(2).find("\"Num\":2"), 7, "\"Num\":5"), stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(stResult.udwNum, 2u);
    EXPECT_TRUE(KORVAL_FindClosePassRecordList(h));
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

// ---- pictures by path and verification templates

TEST_F(PassRecords, PictureFitsOrAsksForItsSize)
{
    struct Case {
        const char *name;
        std::string reply;
        UINT32 capacity;
        bool buffer;
        UINT32 error;  // kUntouched: delivered
        UINT32 size;   // udwSize afterwards
    };
    const Case kCases[] = {
        {"fits", kHello, 8, true, kUntouched, 5},
        {"buffer below the text's length", R"({"Size":4000,"Data":"aGVsbG8="})", 10, true,
         KORVAL_E_NEED_MORE_MEMORY, 4000},
        {"no buffer", kHello, 100, false, KORVAL_E_NEED_MORE_MEMORY, 8},
        {"empty picture", R"({"Size":0})", 100, true, KORVAL_E_IMAGE_EMPTY, 100},
        {"text that decodes to nothing", R"({"Size":4,"Data":"!!!!"})", 100, true, KORVAL_E_IMAGE_EMPTY, 100},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.reply);
        std::vector<char> buf(c.capacity);
        OvraFileInfo st{};
        st.pData = c.buffer ? reinterpret_cast<BYTE *>(buf.data()) : nullptr;
        st.udwSize = c.capacity;
        markLastError();
        EXPECT_EQ(KORVAL_GetPerosonVerifyPic(lpUserID, "/p/1.jpg", &st), c.error == kUntouched ? TRUE : FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), c.error);
        EXPECT_EQ(st.udwSize, c.size);
        if (c.error == kUntouched) {
            EXPECT_STREQ(st.szName, "p.jpg");
            EXPECT_EQ(std::string(buf.data(), 5), "hello");
        }
    }
}

TEST_F(PassRecords, TemplatesReadWithTheirCountsCut)
{
    std::string strModes = "[1,2,3,4,5,6,7,8]";
    std::string strSection = R"({"Begin":"00:00","End":"23:59","VerifyModeNum":8,"VerifyModeList":)" + strModes + "}";
    std::string strSections;
    for (int i = 0; i < 9; ++i) {
        strSections += (i == 0 ? "" : ",") + strSection;
    }
    std::string strDays;
    for (int d = 0; d < 9; ++d) {
        strDays += std::string(d == 0 ? "" : ",") + R"({"ID":)" + std::to_string(d + 1) +
                   R"(,"Num":9,"TimeSectionInfos":[)" + strSections + "]}";
    }
    reply(R"({"ID":4,"Name":")" + std::string(300, 'n') + R"(","LastChange":6,"WeekPlan":{"Enabled":1,"Num":9,)"
          R"("Days":[)" + strDays + "]}}");
    TemplateCfgInfo st{};
    ASSERT_TRUE(KORVAL_GetVerifyTemplateCfg(lpUserID, 4, &st));
    EXPECT_EQ(st.udwID, 4u);
    EXPECT_EQ(std::string(st.szName).size(), 255u);
    EXPECT_EQ(st.udwNum, 8u);
    EXPECT_EQ(st.astDays[7].udwID, 8u);
    EXPECT_EQ(st.astDays[7].udwNum, 8u);
    EXPECT_EQ(st.astDays[7].astTimeSectionInfos[7].udwVerifyModeNum, 6u);
    EXPECT_EQ(st.astDays[7].astTimeSectionInfos[7].audwVerifyModeList[5], 6u);
    EXPECT_STREQ(st.astDays[7].astTimeSectionInfos[7].szEnd, "23:59");

    // A week plan and its days are required.
    for (const char *pszReply : {R"({"ID":4})", R"({"ID":4,"WeekPlan":{"Num":1}})"}) {
        reply(pszReply);
        markLastError();
        EXPECT_FALSE(KORVAL_GetVerifyTemplateCfg(lpUserID, 4, &st));
        EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
    }
}

TEST_F(PassRecords, TemplateListBoundedByItsCapacity)
{
    std::string strItems;
    for (int i = 0; i < 70; ++i) {
        strItems += std::string(i == 0 ? "" : ",") + R"({"ID":)" + std::to_string(i) + R"(,"Name":"t"})";
    }
    struct Case {
        std::string reply;
        UINT32 num;
    };
    const Case kCases[] = {
        {R"({"Num":100,"List":[)" + strItems + "]}", KORVAL_MAX_VERIFY_TEMPLATE},
        {R"({"Num":2,"List":[)" + strItems + "]}", 2},
        {R"({"Num":3})", 0},
    };
    for (const Case &c : kCases) {
        reply(c.reply);
        TemplateBasicInfoList st{};
        st.udwNum = 99;
        ASSERT_TRUE(KORVAL_GetVerifyTmplBasicInfoList(lpUserID, &st));
        EXPECT_EQ(st.udwNum, c.num);
    }
}

}  // namespace
