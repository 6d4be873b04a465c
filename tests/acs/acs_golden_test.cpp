// What the access-control exports send, as data: one row per request with
// the device's answer, the export's result and the request that went out
// (method, target and body, keys in their order).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "acs/acs_fixture.h"
#include "support/exported_device.h"

using acs_test::cleared;
using acs_test::setText;

namespace {

// Checks the exact text that the access-control exports put on the wire. The table test builds its
// caller records once, lets the rows borrow them by reference, and for each row scripts the
// device's answer, makes the call, then compares the return value and the whole request string.
// Because the records are shared, a row that changed one would alter what later rows send. A
// second test passes an address that was never logged in, to settle which check answers first.
class AcsGolden : public korval_test::ExportedDeviceTest {};

// expected is a BOOL even for the find exports: their lambdas compare the returned handle with
// nullptr, so FALSE there means that no handle came back. sent joins method, target and body with
// single spaces and ends after the target when the request has no body.
struct Golden {
    const char *name;
    std::string data;  // the device's Data for every request
    std::function<BOOL(void *)> call;
    BOOL expected;
    std::string sent;
};

TEST_F(AcsGolden, RequestsGoOutAsTheDeviceReadsThem)
{
    // 0xFFFFFFFF goes out as -1 in the unbind and card delete bodies, which is the same 32 bits
    // read as a signed number. The batch IDs below follow the same rule.
    UINT32 audwIDs[2] = {7, 0xFFFFFFFFu};
    IDList ids = {2, audwIDs};
    BatchResultInfo astBatch[2] = {};
    astBatch[0].udwID = 4;
    astBatch[1].udwID = 0xFFFFFFFFu;
    BatchCtrlInfo batch = {2, astBatch};
    ACSPersonBatchResult personRow = {};
    personRow.udwID = 3;
    ACSPersonBatchCtrlInfo personDel = {1, &personRow};
    ACSDelResultInfo delRow = {};
    ACSDelResultList delResult = {1, 0, &delRow};
    auto card = cleared<ACSCardInfo>();
    setText(card->szCardNo, "K");
    card->udwReqSeq = 2;
    card->udwCardID = 3;
    card->udwStatus = 4;
    card->udwCardType = 5;
    // The expected card add body ends at CardType, so a password key in the request would fail
    // that row.
    setText(card->szPassword, "never sent by the add");
    ACSCardList cards = {1, card.get()};
    ACSResultInfo resultRow = {};
    ACSResultList results = {1, 0, &resultRow};
    ACSPersonCardInfo personCard;
    std::memset(&personCard, 0, sizeof(personCard));
    setText(personCard.szCardNo, "K");
    personCard.udwReqSeq = 2;
    personCard.udwCardID = 3;
    personCard.udwCardStatus = 4;
    personCard.udwCardType = 5;
    personCard.stTimeSection = {10, 20, {}};
    ACSPersonCardList personCards = {1, &personCard};
    // Zero conditions with a null array is an accepted search: the body carries Num, Limit and
    // Offset and has no condition array.
    QueryCondList noConds = {0, nullptr, 5, 10};
    ListQueryResult page = {};
    // The three values become Status=1, Limit=20 and Offset=40 in the query string, since the card
    // list is a GET without a body.
    ACSCardQueryCond cardCond = {1, 20, 40};

    // Three bytes become the four base64 characters QUJD. The body therefore says Size 4 although
    // udwSize is 3: the size sent is the encoded length.
    BYTE abyFace[3] = {'A', 'B', 'C'};
    // udwType stays 0 from the clearing, and the request then carries a Staff block. The visitor
    // below sets 1 and gets a Visitor block instead.
    auto staff = cleared<ACSPersonInfo>();
    staff->udwReqSeq = 1;
    staff->udwID = 9;
    setText(staff->szName, "A");
    staff->udwGender = 1;
    staff->udwIdentificationType = 2;
    setText(staff->szIdentificationNumber, "N");
    setText(staff->szTelephone, "T");
    setText(staff->szAddress, "Ad");
    setText(staff->szDesc, "D");
    staff->udwCardNum = 1;
    staff->astCards[0].udwCardID = 3;
    setText(staff->astCards[0].szCardNo, "K");
    staff->udwImageNum = 1;
    setText(staff->astImages[0].szName, "f");
    staff->astImages[0].udwSize = 3;
    staff->astImages[0].pucData = abyFace;
    setText(staff->szStaffNumber, "S");
    setText(staff->szBirthday, "B");
    staff->udwDeptID = 4;
    setText(staff->szDeptName, "Dep");
    // Fields left cleared still appear in the expected body as 0, an empty string or an empty
    // list, so unset values are written and not skipped. RealTime, for one, goes out as 0 and 0.
    auto visitor = cleared<ACSPersonInfo>();
    visitor->udwType = 1;
    visitor->udwVisitorCount = 2;
    setText(visitor->szCompany, "Co");
    visitor->udwIntervieweeID = 5;
    visitor->stScheduleTime = {1, 2, {}};
    visitor->udwVisitorStatus = 3;
    ACSPersonList visitors = {1, visitor.get()};
    ACSPersonResultInfo personResult = {};
    ACSPersonResultList personResults = {1, 0, &personResult};

    // Shared by the modify and add checks: the two bodies agree up to Type and differ only in the
    // order of the Staff and FaceImage blocks after it.
    const std::string kStaffHead =
        "\"ReqSeq\":1,\"ID\":9,\"Name\":\"A\",\"Gender\":1,\"Identification\":{\"Type\":2,\"Number\":\"N\"},"
        "\"Telephone\":\"T\",\"Address\":\"Ad\",\"Desc\":\"D\",\"CardNum\":1,"
        "\"ACSPersonCardList\":[{\"CardID\":3,\"CardNo\":\"K\"}],\"Type\":0";
    const std::string kStaff = "\"Staff\":{\"Number\":\"S\",\"Birthday\":\"B\",\"DeptID\":4,\"DeptName\":\"Dep\"}";
    const std::string kFace =
        "\"FaceImage\":{\"Num\":1,\"MajorImageIndex\":0,\"ImageList\":[{\"Name\":\"f\",\"Size\":4,\"Data\":\"QUJD\"}]}";

    // Signed arguments keep their sign in both places, -5 in the path and -9 in the body. The find
    // rows answer with a count of zero and so expect no handle, yet their request must still
    // match.
    const Golden goldens[] = {
        {"alarm point control", "{}", [](void *lp) { return KORVAL_AlarmPointCtrl(lp, -5, -9); }, TRUE,
         "PUT /OVRA/V1.0/PACS/AlarmPoint/-5/Control {\"Action\":-9}"},
        {"door control", "{}", [](void *lp) { return KORVAL_DoorCtrl(lp, 3, 0); }, TRUE,
         "PUT /OVRA/V1.0/PACS/Door/3/Control {\"Action\":0}"},
        {"alarm point batch", "{\"Num\":2,\"Result\":[]}",
         [&](void *lp) { return KORVAL_AlarmPointBatchCtrl(lp, 1, &batch); }, TRUE,
         "PUT /OVRA/V1.0/PACS/AlarmPoint/BatchControl {\"Num\":2,\"IDs\":[4,-1],\"Action\":1}"},
        {"sign out", "{}", [](void *lp) { return KORVAL_ACSPersonSignout(lp, 12); }, TRUE,
         "PUT /OVRA/V1.0/PACS/Person/12/Signout"},
        {"unbind", "{}", [&](void *lp) { return KORVAL_UnBindACSPersonCard(lp, 4, &ids); }, TRUE,
         "DELETE /OVRA/V1.0/PACS/Person/4/Card {\"Num\":2,\"CardIDList\":[7,-1]}"},
        {"person delete", "{\"Num\":1,\"Result\":[{\"ID\":3,\"ResultCode\":0}]}",
         [&](void *lp) { return KORVAL_DeleteACSPersonList(lp, &personDel); }, TRUE,
         "DELETE /OVRA/V1.0/PACS/Person {\"Num\":1,\"IDList\":[3]}"},
        {"card delete", "{\"Num\":0}", [&](void *lp) { return KORVAL_DeleteACSCardList(lp, &ids, &delResult); },
         TRUE, "DELETE /OVRA/V1.0/PACS/Card {\"Num\":2,\"IDList\":[7,-1]}"},
        {"card add", "{\"Num\":1,\"Result\":[]}", [&](void *lp) { return KORVAL_AddACSCardList(lp, &cards, &results); },
         TRUE,
         "POST /OVRA/V1.0/PACS/Card {\"Num\":1,\"ACSCardList\":[{\"CardNo\":\"K\",\"ReqSeq\":2,\"CardID\":3,"
         "\"Status\":4,\"CardType\":5}]}"},
        {"bind", "{\"Num\":1}", [&](void *lp) { return KORVAL_BindACSPersonCard(lp, 8, &personCards, &results); },
         TRUE,
         "POST /OVRA/V1.0/PACS/Person/8/Card {\"Num\":1,\"ACSPersonCardList\":[{\"CardNo\":\"K\",\"ReqSeq\":2,"
         "\"CardID\":3,\"CardStatus\":4,\"CardType\":5,\"TimeSection\":{\"StartTime\":10,\"EndTime\":20}}]}"},
        {"person cards", "{\"Num\":0}", [](void *lp) { return KORVAL_FindACSPersonCardList(lp, 6) != nullptr; },
         FALSE, "GET /OVRA/V1.0/PACS/Person/6/Card"},
        {"card list", "{\"Total\":0}",
         [&](void *lp) { return KORVAL_FindACSCardList(lp, &cardCond, &page) != nullptr; }, FALSE,
         "GET /OVRA/V1.0/PACS/Card?Status=1&Limit=20&Offset=40"},
        {"person list without conditions", "{\"Total\":0}",
         [&](void *lp) { return KORVAL_FindACSPersonList(lp, &noConds, &page) != nullptr; }, FALSE,
         "POST /OVRA/V1.0/PACS/PersonList {\"Num\":0,\"Limit\":5,\"Offset\":10}"},
        {"person modify", "{}", [&](void *lp) { return KORVAL_ACSPersonCtrl(lp, 1, staff.get()); }, TRUE,
         "PUT /OVRA/V1.0/PACS/Person/9 {" + kStaffHead + "," + kStaff + "," + kFace + "}"},
        {"person read", "{\"Identification\":{}}", [&](void *lp) { return KORVAL_ACSPersonCtrl(lp, 0, staff.get()); },
         TRUE, "GET /OVRA/V1.0/PACS/Person/9"},
        {"visitor add", "{\"Num\":1,\"Result\":[]}",
         [&](void *lp) { return KORVAL_AddACSPersonList(lp, &visitors, &personResults); }, TRUE,
         "POST /OVRA/V1.0/PACS/Person {\"Num\":1,\"ACSPersonList\":[{\"ReqSeq\":0,\"ID\":0,\"Name\":\"\","
         "\"Gender\":0,\"Identification\":{\"Type\":0,\"Number\":\"\"},\"Telephone\":\"\",\"Address\":\"\","
         "\"Desc\":\"\",\"CardNum\":0,\"ACSPersonCardList\":[],\"Type\":1,"
         "\"FaceImage\":{\"Num\":0,\"MajorImageIndex\":0,\"ImageList\":[]},"
         "\"Visitor\":{\"VisitorCount\":2,\"Company\":\"Co\",\"IntervieweeID\":5,"
         "\"ScheduleTime\":{\"StartTime\":1,\"EndTime\":2},\"RealTime\":{\"StartTime\":0,\"EndTime\":0},"
         "\"Status\":3}}]}"},
    };
    for (const Golden &g : goldens) {
        // The answer must be in place before the call, because the export sends its request and
        // takes the reply within that one call.
        reply(g.data);
        EXPECT_EQ(g.call(lpUserID), g.expected) << g.name;
        EXPECT_EQ(sent(), g.sent) << g.name;
    }
    // The staff person's add order: the pictures before Staff.
    ACSPersonList staffList = {1, staff.get()};
    // By now the staff record has been through the person read row. The same head is expected
    // again, so that row's nearly empty answer must have left the record's fields as they were.
    reply("{\"Num\":1,\"Result\":[]}");
    ASSERT_TRUE(KORVAL_AddACSPersonList(lpUserID, &staffList, &personResults));
    EXPECT_EQ(sent(), "POST /OVRA/V1.0/PACS/Person {\"Num\":1,\"ACSPersonList\":[{" + kStaffHead + "," + kFace + "," +
                          kStaff + "}]}");
}

// Null pointers are refused in parameter order before the device is looked
// up, so an unknown handle is not what the caller hears then.
TEST_F(AcsGolden, PointerChecksComeBeforeTheDeviceLookup)
{
    // The list itself is a valid pointer, which leaves the null result pointer as the one thing to
    // refuse in the bind call.
    ACSPersonCardList cards = {0, nullptr};
    // Nothing lives at this address, so an export may look the handle up but must not read through
    // it.
    void *lpUnknown = reinterpret_cast<void *>(0x1234);
    EXPECT_FALSE(KORVAL_BindACSPersonCard(lpUnknown, 1, &cards, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    // This export has no pointer besides the handle, so the lookup is the first check that can
    // fail and its error comes through.
    EXPECT_FALSE(KORVAL_DoorCtrl(lpUnknown, 1, 1));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_FALSE(KORVAL_FindNextACSCard(nullptr, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    auto card = cleared<ACSCardInfo>();
    // With a real record to fill, the find-next call gets past its pointer check and reports the
    // unknown handle as a missing device.
    EXPECT_FALSE(KORVAL_FindNextACSCard(lpUnknown, card.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_EQ(sent(), "");
}

}  // namespace
