// A parking controller's pass records with plate pictures, the vehicle
// picture, plate checks and manual matches, barriers, charges, rules, fees,
// the work shift and payment orders: against devsim's parking controller
// and, for what a device may send wrong, against answers of the test's own.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "smart/smart_fixture.h"

using namespace smart_test;

namespace {

using Parking = devsim::OvraParking;

// The four pictures differ in length (700, 1500, 40 and 64 bytes), so a size check alone already
// tells which of them arrived.
const std::string kPlateA = pictures::bytes(700, 3);
const std::string kVehicleA = pictures::bytes(1500, 5);
const std::string kPlateB = pictures::bytes(40, 9);
const std::string kVehicleB = pictures::bytes(64, 11);

// A caller's picture buffer with a marker byte after the part it expects.
struct PictureRoom {
    // The whole buffer starts as 0xAB, so a byte that still reads 0xAB after a call was not
    // written by it. The tests rely on this both for the byte just past a picture and for buffers
    // that must stay untouched.
    std::vector<BYTE> bytes = std::vector<BYTE>(KORVAL_PARK_PICTURE_SIZE, 0xAB);
    BYTE *data() { return bytes.data(); }
    // Copies the first n bytes out for comparison with a picture. There is no bounds check, so n
    // must not exceed KORVAL_PARK_PICTURE_SIZE.
    std::string first(size_t n) const { return std::string(bytes.begin(), bytes.begin() + n); }
};

class ParkingTest : public SmartTest {
protected:
    // Fills the simulated controller with the data that the expected numbers below are worked out
    // from; changing a value here changes totals, fees and match results in several tests. The
    // base set-up goes first because the following lines already work on the server and the
    // device.
    void SetUp() override
    {
        SmartTest::SetUp();
        server.clearRoutes();
        device->keepParking();
        device->withParking([](Parking &p) {
            // Records 11 and 13 are one stay of plate A12345: entry at 1000, exit at 4600, hence
            // the parking time of 3600 in the match tests. Record 12 is the blacklisted vehicle
            // and has an empty vehicle picture, which the picture test needs for its failing case.
            p.addPassRecord({11, "A12345", "Kim", 1, 2, 0, 1, "North lot", "Gate 1", 0, 1000, kPlateA, kVehicleA});
            p.addPassRecord({12, "B777", "", 2, 3, 1, 0, "North lot", "Gate 2", 0, 1100, kPlateB, ""});
            p.addPassRecord({13, "A12345", "Kim", 1, 2, 0, 1, "North lot", "Gate 1", 1, 4600, kPlateB, kVehicleB});
            // One charge of 5 taken by ann and one of 20 taken at the kiosk. They give the summary
            // of 25 in total, 5 manual and 20 self-service, and only the first counts towards
            // ann's shift.
            p.addCharge({21, "A12345", 1, 4600, 3600, 5, "", 0, "North lot", "ann", 0});
            p.addCharge({22, "C1", 2, 4700, 7200, 20, "", 1, "North lot", "kiosk", 0});
            // Three rules that differ in lot or type, so that a query for lot 7 and type 1 must
            // return rule 31 alone. Rule 32 is the one a corrected charge is later pointed at.
            p.addRule({7, 1, 31, "Lost ticket", 50, "a ticket that cannot be shown", 1});
            p.addRule({7, 2, 32, "Broken barrier", 0, "", 0});
            p.addRule({8, 1, 33, "Other lot", 9, "", 0});
            p.setOperator("ann");
        });
    }

    // Builds a condition with only limit and offset set. The rest stays zero, which is why the
    // expected request bodies carry "Num":0 and an empty "QueryInfos".
    SmartQueryCond page(int32_t dwLimit, int32_t dwOffset)
    {
        SmartQueryCond stCond{};
        stCond.dwLimit = dwLimit;
        stCond.dwOffset = dwOffset;
        return stCond;
    }
};

// ------------------------------------------------------------------ pass records

TEST_F(ParkingTest, PassRecordsArriveWithTheirPlatePictures)
{
    // Limit 2 from offset 1 skips record 11 and leaves 12 and 13 of the three, so total, offset
    // and count come out as three different numbers and cannot be mixed up unnoticed.
    SmartQueryCond stCond = page(2, 1);
    ListQueryResult stResult{};
    LPVOID h = KORVAL_PARK_FindPassRecordList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    // sent() hands over what went out since it was last called, so each check sees only its own
    // request. Where earlier traffic does not matter, its result is thrown away just to empty it.
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/ParkingLots/Vehicles/PassRecords {"Limit":2,"Offset":1,"Num":0,)"
                      R"("QueryInfos":[]})");
    EXPECT_EQ(stResult.udwTotal, 3u);
    EXPECT_EQ(stResult.udwOffset, 1u);
    EXPECT_EQ(stResult.udwNum, 2u);

    PictureRoom room;
    ParkPassRecordInfo st{};
    st.stPlateImage.pData = room.data();
    // 77 is a marker: the library fills name, address, size and bytes of the picture, but must
    // leave this member and the buffer pointer as the caller set them.
    st.stPlateImage.udwType = 77;
    ASSERT_TRUE(KORVAL_PARK_FindNextPassRecordInfo(h, &st));
    EXPECT_EQ(st.udwRecordID, 12u);
    EXPECT_STREQ(st.szPlateNo, "B777");
    EXPECT_EQ(st.udwVehicleType, 2u);
    EXPECT_EQ(st.udwVehicleColor, 3u);
    EXPECT_EQ(st.udwIsBlackList, 1u);
    EXPECT_EQ(st.udwPassTime, 1100u);
    EXPECT_STREQ(st.szParkingLotName, "North lot");
    EXPECT_STREQ(st.szEntranceName, "Gate 2");
    EXPECT_STREQ(st.stPlateImage.szName, "plate12.jpg");
    EXPECT_STREQ(st.stPlateImage.szURL, "/pictures/plate12.jpg");
    // An ASSERT, because the size has to be right before the buffer is compared and indexed with
    // it.
    ASSERT_EQ(st.stPlateImage.udwSize, kPlateB.size());
    EXPECT_EQ(room.first(kPlateB.size()), kPlateB);
    EXPECT_EQ(room.bytes[kPlateB.size()], 0xAB) << "only the picture is written";
    EXPECT_EQ(st.stPlateImage.pData, room.data());
    EXPECT_EQ(st.stPlateImage.udwType, 77u) << "type stays the caller's";

    // Without a buffer the picture is dropped and the record still arrives.
    ParkPassRecordInfo stBare{};
    // The size is still reported as 40 although no bytes could be delivered, and the pointer stays
    // null. The call after this one fails because the page held only two records.
    ASSERT_TRUE(KORVAL_PARK_FindNextPassRecordInfo(h, &stBare));
    EXPECT_EQ(stBare.udwRecordID, 13u);
    EXPECT_EQ(stBare.stPlateImage.udwSize, kPlateB.size());
    EXPECT_EQ(stBare.stPlateImage.pData, nullptr);
    EXPECT_FALSE(KORVAL_PARK_FindNextPassRecordInfo(h, &stBare));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_FIND_END));
    EXPECT_TRUE(KORVAL_PARK_FindClosePassRecordList(h));

    // Records left in a list go with it (the sanitizer run checks the pictures).
    stCond = page(10, 0);
    // The list is closed without a single FindNext, so all three records and their pictures are
    // still owned by it at that moment.
    h = KORVAL_PARK_FindPassRecordList(lpUserID, &stCond, &stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(stResult.udwNum, 3u);
    EXPECT_TRUE(KORVAL_PARK_FindClosePassRecordList(h));

    // A page past the end counts nothing: no list.
    stCond = page(10, 3);
    // The previous query also left a total of 3 here. Without the reset the check on the total
    // below would pass even if this call wrote nothing.
    stResult = ListQueryResult{};
    EXPECT_EQ(KORVAL_PARK_FindPassRecordList(lpUserID, &stCond, &stResult), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_FIND_HANDLE));
    EXPECT_EQ(stResult.udwTotal, 3u) << "the totals are written first";
    EXPECT_EQ(stResult.udwOffset, 3u);
}

TEST_F(ParkingTest, PassRecordRepliesAreCutToWhatFits)
{
    // With the controller's routes gone, the answers come from reply(), which lets a case send
    // counts and sizes that contradict the data.
    server.clearRoutes();
    const std::string kPicture = pictures::bytes(30);
    struct Case {
        const char *name;
        std::string data;
        UINT32 num;         // the count written back
        UINT32 pictureSize;  // of the first record
        bool pictureData;
        const char *plate;
    };
    // The plate number has 16 letters. The expected text ends at the 15th, O, because the last
    // place in the field is needed for the terminator.
    const std::string kItem = R"({"RecordID":5,"PlateNo":"ABCDEFGHIJKLMNOP","Name":"n","PlateImage":)";
    // The limit is tested on the announced size, not on the 30 bytes really sent. At 1400000 the
    // announced size is kept and the buffer stays untouched; at 1399999 the bytes are delivered
    // and the size becomes the true 30. The count written back follows the array: 5 announced and
    // three items sent give 3.
    const Case kCases[] = {
        {"FiveSaidThreeSent", R"({"Total":9,"Num":5,"PassRecordInfoList":[)" + kItem +
                                  pictures::picture("p.jpg", kPicture) + R"(},{},{}]})",
         3, 30, true, "ABCDEFGHIJKLMNO"},
        {"PictureAtTheLimitHasNoData",
         R"({"Num":1,"PassRecordInfoList":[)" + kItem + pictures::picture("big.jpg", kPicture, 1400000) + "}]}", 1,
         1400000, false, "ABCDEFGHIJKLMNO"},
        {"PictureJustBelowTheLimit",
         R"({"Num":1,"PassRecordInfoList":[)" + kItem + pictures::picture("p.jpg", kPicture, 1399999) + "}]}", 1,
         30, true, "ABCDEFGHIJKLMNO"},
        {"CountWithoutArray", R"({"Total":4,"Num":4})", 0, 0, false, nullptr},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        SmartQueryCond stCond = page(10, 0);
        ListQueryResult stResult{};
        LPVOID h = KORVAL_PARK_FindPassRecordList(lpUserID, &stCond, &stResult);
        // A handle comes back even for the case that announces 4 records and sends no array, and
        // its first FindNext then reports the end. That differs from an answer with a count of
        // zero, which yields no list at all.
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(stResult.udwNum, c.num);
        PictureRoom room;
        ParkPassRecordInfo st{};
        // With every byte non-zero, a missing terminator or an unwritten field would show up in
        // the checks. The picture pointer must be set after this line, since the fill overwrites
        // it as well.
        std::memset(&st, 0x7F, sizeof(st));  // a caller's record that was never cleared
        st.stPlateImage.pData = room.data();
        // A null plate marks the case in which no record can be fetched.
        if (c.plate == nullptr) {
            EXPECT_FALSE(KORVAL_PARK_FindNextPassRecordInfo(h, &st));
            EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_FIND_END));
        } else {
            ASSERT_TRUE(KORVAL_PARK_FindNextPassRecordInfo(h, &st));
            EXPECT_STREQ(st.szPlateNo, c.plate) << "cut and terminated";
            EXPECT_STREQ(st.szName, "n");
            EXPECT_EQ(st.stPlateImage.udwSize, c.pictureSize);
            // Compares two truths: the buffer must hold the picture exactly when the case expects
            // data, so a picture delivered against the limit fails as well as a missing one.
            EXPECT_EQ(room.first(kPicture.size()) == kPicture, c.pictureData);
            EXPECT_EQ(st.stPlateImage.pData, room.data());
        }
        EXPECT_TRUE(KORVAL_PARK_FindClosePassRecordList(h));
    }
}

// The three walks: what FindNext answers at the end, and for a handle whose
// device holds no list of that walk.
TEST_F(ParkingTest, WalkConventions)
{
    SmartQueryCond stCond = page(10, 0);
    ListQueryResult stResult{};
    ChgAmount stAmount{};
    AbnChgRuleQueryCond stRuleCond{7, 1};
    ChgRuleInfo stRules{};
    // All three lists are open at the same time on one device, so each walk can be handed a valid
    // handle that belongs to another walk.
    LPVOID hPass = KORVAL_PARK_FindPassRecordList(lpUserID, &stCond, &stResult);
    LPVOID hCharge = KORVAL_PARK_FindTmpVehChgRecordList(lpUserID, &stCond, &stAmount, &stResult);
    LPVOID hRule = KORVAL_PARK_FindAbnChgRuleList(lpUserID, &stRuleCond, &stRules);
    ASSERT_NE(hPass, nullptr);
    ASSERT_NE(hCharge, nullptr);
    ASSERT_NE(hRule, nullptr);

    ParkPassRecordInfo stPass{};
    TmpVehChgRecord stCharge{};
    AbnChgRuleInfo stRule{};
    // One row for each walk: "own" is the handle it was opened with, "other" a handle of a
    // different walk. "end" is the error after the last record and "notFound" the one for the
    // foreign handle.
    struct Walk {
        const char *name;
        std::function<BOOL(LPVOID)> next;
        LPVOID own;
        LPVOID other;
        UINT32 end;
        UINT32 notFound;
    };
    // Pass records and rules tell the end of the list apart from a list that is not there. The
    // charge walk answers KORVAL_E_FIND_HANDLE to both, so its caller cannot tell them apart by
    // the error.
    const Walk kWalks[] = {
        {"PassRecordsB", [&](LPVOID h) { return KORVAL_PARK_FindNextPassRecordInfo(h, &stPass); }, hPass, hCharge,
         KORVAL_E_FIND_END, KORVAL_E_FIND_LIST_GONE},
        {"RulesB", [&](LPVOID h) { return KORVAL_PARK_FindNextAbnChgRuleInfo(h, &stRule); }, hRule, hPass,
         KORVAL_E_FIND_END, KORVAL_E_FIND_LIST_GONE},
        {"ChargesA", [&](LPVOID h) { return KORVAL_PARK_FindNextTmpVehChgRecordInfo(h, &stCharge); }, hCharge, hRule,
         KORVAL_E_FIND_HANDLE, KORVAL_E_FIND_HANDLE},
    };
    for (const Walk &w : kWalks) {
        SCOPED_TRACE(w.name);
        // The foreign handle is tried before the walk's own list is read, so the complete walk
        // that follows also shows that the refused call did no harm to it.
        EXPECT_FALSE(w.next(w.other));
        EXPECT_EQ(KORVAL_GetLastError(), w.notFound);
        // The empty body is intended: the loop runs until FindNext fails, and the error checked
        // next is the one stored by that last call.
        while (w.next(w.own)) {
        }
        EXPECT_EQ(KORVAL_GetLastError(), w.end);
    }
    // After the loops the structures still hold the last record of each list, so the failing call
    // at the end does not clear or overwrite the caller's record.
    EXPECT_EQ(stPass.udwRecordID, 13u);
    EXPECT_EQ(stRule.udwID, 31u);
    EXPECT_EQ(stCharge.udwRecordID, 22u);
    EXPECT_TRUE(KORVAL_PARK_FindClosePassRecordList(hPass));
    EXPECT_TRUE(KORVAL_PARK_FindCloseTmpVehChgRecordList(hCharge));
    EXPECT_TRUE(KORVAL_PARK_FindCloseAbnChgRuleList(hRule));
}

// ------------------------------------------------------------------ charges and rules

TEST_F(ParkingTest, ChargesAndRulesAreListed)
{
    // The second page of one record holds charge 22 alone, while the amounts cover both charges: 5
    // + 20 = 25. The summary is therefore not a sum over the page.
    SmartQueryCond stCond = page(1, 1);
    ListQueryResult stResult{};
    ChgAmount stAmount{};
    LPVOID h = KORVAL_PARK_FindTmpVehChgRecordList(lpUserID, &stCond, &stAmount, &stResult);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/ParkingLots/Payment/Charge {"Limit":1,"Offset":1,"Num":0,"QueryInfos":[]})");
    EXPECT_EQ(stAmount.udwAmount, 25u);
    EXPECT_EQ(stAmount.udwManualPayment, 5u);
    EXPECT_EQ(stAmount.udwSelfhelpPayment, 20u);
    EXPECT_EQ(stResult.udwTotal, 2u);
    EXPECT_EQ(stResult.udwNum, 1u);
    TmpVehChgRecord st{};
    ASSERT_TRUE(KORVAL_PARK_FindNextTmpVehChgRecordInfo(h, &st));
    EXPECT_EQ(st.udwRecordID, 22u);
    EXPECT_STREQ(st.szPlateNo, "C1");
    EXPECT_EQ(st.udwChargeTime, 4700u);
    EXPECT_EQ(st.sdwParkingTime, 7200);
    EXPECT_EQ(st.udwAmount, 20u);
    EXPECT_EQ(st.udwChargeType, 1u);
    EXPECT_STREQ(st.szOperator, "kiosk");
    EXPECT_TRUE(KORVAL_PARK_FindCloseTmpVehChgRecordList(h));

    // Lot 7 and type 1. The lot becomes part of the request path and the type a query parameter,
    // so this find sends a GET without a body, unlike the other two.
    AbnChgRuleQueryCond stRuleCond{7, 1};
    ChgRuleInfo stRules{};
    h = KORVAL_PARK_FindAbnChgRuleList(lpUserID, &stRuleCond, &stRules);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/ParkingLots/7/Payment/Rules?Type=1");
    EXPECT_EQ(stRules.udwNum, 1u);
    EXPECT_EQ(stRules.udwType, 1u);
    AbnChgRuleInfo stRule{};
    ASSERT_TRUE(KORVAL_PARK_FindNextAbnChgRuleInfo(h, &stRule));
    EXPECT_EQ(stRule.udwID, 31u);
    EXPECT_STREQ(stRule.szName, "Lost ticket");
    EXPECT_EQ(stRule.udwChargeAmount, 50u);
    EXPECT_STREQ(stRule.szDescription, "a ticket that cannot be shown");
    EXPECT_EQ(stRule.udwIsDefaultRule, 1u);
    EXPECT_TRUE(KORVAL_PARK_FindCloseAbnChgRuleList(h));

    // No rule was set up for lot 9. As with an empty page of records, the result is a null handle
    // with KORVAL_E_FIND_HANDLE and not an empty list.
    stRuleCond = {9, 1};
    EXPECT_EQ(KORVAL_PARK_FindAbnChgRuleList(lpUserID, &stRuleCond, &stRules), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_FIND_HANDLE)) << "no rules";
}

TEST_F(ParkingTest, ChargeParkingTimesKeepSixtyFourBits)
{
    server.clearRoutes();
    struct Case {
        const char *name;
        std::string value;
        INT64 expected;
    };
    // 8589934592 is 2 to the power of 33, whose lower 32 bits are all zero, so a value cut to 32
    // bits would read 0. Each number is sent both plain and as quoted text, because both forms
    // must be read alike.
    const Case kCases[] = {
        {"Negative", "-5", -5},
        {"NegativeText", R"("-5")", -5},
        {"BeyondThirtyTwoBits", "8589934592", 8589934592LL},
        {"BeyondThirtyTwoBitsAsText", R"("8589934592")", 8589934592LL},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        // The value is pasted in as it stands; the cases that send text bring their own quotes.
        reply(R"({"Amount":1,"Num":1,"ChargeRecordList":[{"RecordID":3,"ParkingTime":)" + c.value + "}]}");
        SmartQueryCond stCond = page(1, 0);
        ListQueryResult stResult{};
        ChgAmount stAmount{};
        LPVOID h = KORVAL_PARK_FindTmpVehChgRecordList(lpUserID, &stCond, &stAmount, &stResult);
        ASSERT_NE(h, nullptr);
        TmpVehChgRecord st{};
        ASSERT_TRUE(KORVAL_PARK_FindNextTmpVehChgRecordInfo(h, &st));
        EXPECT_EQ(st.sdwParkingTime, c.expected);
        EXPECT_TRUE(KORVAL_PARK_FindCloseTmpVehChgRecordList(h));
    }

    // Nothing charged: the summary is written, no list.
    reply(R"({"Amount":0,"ManualPayment":0,"SelfhelpPayment":0,"Total":0,"Offset":0,"Num":0})");
    SmartQueryCond stCond = page(1, 0);
    // The nines make sure that the zeros checked below were written by the call and were not there
    // before, even though the call returns no list.
    ListQueryResult stResult{9, 9, 9};
    ChgAmount stAmount{9, 9, 9};
    EXPECT_EQ(KORVAL_PARK_FindTmpVehChgRecordList(lpUserID, &stCond, &stAmount, &stResult), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_FIND_HANDLE));
    EXPECT_EQ(stAmount.udwAmount, 0u);
    EXPECT_EQ(stResult.udwTotal, 0u);
}

TEST_F(ParkingTest, ChargesAreCorrectedAndFeesAsked)
{
    ChgInfo stChg{};
    setText(stChg.szPlate, "A12346");
    stChg.udwAmount = 8;
    stChg.udwAbnormalRuleID = 32;
    stChg.udwIsFree = 1;
    stChg.sdwParkingTime = -5;
    // The record number goes into the path, the structure into the body. The negative parking time
    // must survive the way to the device and is read back from the controller below.
    ASSERT_TRUE(KORVAL_PARK_ModifyChgInfo(lpUserID, 21, &stChg));
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/ParkingLots/Payment/Charge/21 {"Plate":"A12346","Amount":8,)"
                      R"("AbnormalRuleID":32,"IsFree":1,"ParkingTime":-5})");
    // An ASSERT inside a lambda leaves only the lambda, not the test. That is enough here to keep
    // the lines after it from using a null charge.
    device->withParking([](Parking &p) {
        ASSERT_NE(p.charge(21), nullptr);
        EXPECT_EQ(p.charge(21)->plate, "A12346");
        EXPECT_EQ(p.charge(21)->parkingTime, -5);
        // The request carried only rule number 32; the controller looked up the name among its
        // rules.
        EXPECT_EQ(p.charge(21)->ruleName, "Broken barrier");
        EXPECT_EQ(p.charge(21)->free, 1u);
    });
    // There is no charge 99. The device's own error code reaches KORVAL_GetLastError unchanged,
    // instead of being replaced by one of the library's.
    EXPECT_FALSE(KORVAL_PARK_ModifyChgInfo(lpUserID, 99, &stChg));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(Parking::kNoSuchRecord));
    (void)sent();

    struct Fee {
        UINT32 type;
        INT64 time;
        const char *body;
        UINT32 amount;
    };
    // The controller bills each started hour, 5 for vehicle type 1 and 10 for type 2. 4294967296
    // seconds are 1193046.47 hours, so 1193047 are billed: 1193047 * 5 = 5965235. 3601 seconds are
    // two started hours: 2 * 10 = 20. A negative time costs nothing. The first value is 2 to the
    // power of 32 and would become 0 if it were cut to 32 bits.
    const Fee kFees[] = {
        {1, 4294967296LL, R"({"VehicleType":1,"ParkingTime":4294967296})", 5965235},
        {2, -5, R"({"VehicleType":2,"ParkingTime":-5})", 0},
        {2, 3601, R"({"VehicleType":2,"ParkingTime":3601})", 20},
    };
    for (const Fee &f : kFees) {
        SCOPED_TRACE(f.time);
        // Starts at 77 so that the fee of 0 is seen to be written.
        UINT32 udwAmount = 77;
        ASSERT_TRUE(KORVAL_PARK_CalculateAmount(lpUserID, f.type, f.time, &udwAmount));
        EXPECT_EQ(sent(), std::string("PUT /OVRA/V1.0/ParkingLots/Payment/AbnormalAmount ") + f.body);
        EXPECT_EQ(udwAmount, f.amount);
        device->withParking([&](Parking &p) { EXPECT_EQ(p.lastParkingTime(), f.time); });
    }

    // Names an amount of 12 together with rule 31. The answer is the rule's 50, so neither the 12
    // nor the hourly fee decides.
    AbnPayInfo stPay{1, 2, 3600, 12, 31, 13};
    UINT32 udwAmount = 0;
    ASSERT_TRUE(KORVAL_GetAbnPayAmount(lpUserID, &stPay, &udwAmount));
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/ParkingLots/Payment/AbnormalPay {"Type":1,"VehicleType":2,)"
                      R"("ParkingTime":3600,"Amount":12,"AbnormalRuleID":31,"ExitID":13})");
    EXPECT_EQ(udwAmount, 50u) << "the lost-ticket rule's amount";
}

// ------------------------------------------------------------------ pictures and matches

TEST_F(ParkingTest, VehiclePicture)
{
    PictureRoom room;
    OvraFileInfo st{};
    st.pData = room.data();
    // Another marker: the call has to leave this member and the buffer pointer alone.
    st.udwLastChange = 4;
    ASSERT_TRUE(KORVAL_PARK_GetVehSnapImage(lpUserID, 11, &st));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/ParkingLots/Vehicles/PassRecords/11/Image");
    EXPECT_STREQ(st.szName, "vehicle11.jpg");
    EXPECT_STREQ(st.szURL, "/pictures/vehicle11.jpg");
    ASSERT_EQ(st.udwSize, kVehicleA.size());
    EXPECT_EQ(room.first(kVehicleA.size()), kVehicleA);
    // Unlike a plate picture in a pass record, the vehicle picture is followed by a zero byte. The
    // buffer must therefore have room for one byte more than the reported size; the byte after
    // that is untouched.
    EXPECT_EQ(room.bytes[kVehicleA.size()], 0) << "a zero byte after the picture";
    EXPECT_EQ(room.bytes[kVehicleA.size() + 1], 0xAB);
    EXPECT_EQ(st.pData, room.data());
    EXPECT_EQ(st.udwLastChange, 4u);

    EXPECT_FALSE(KORVAL_PARK_GetVehSnapImage(lpUserID, 12, &st));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_FIND_HANDLE)) << "record 12 has no vehicle picture";

    // No buffer: refused before anything is sent.
    OvraFileInfo stBare{};
    (void)sent();
    // Record 11 does have a picture, so the missing buffer is the only reason for the refusal. The
    // empty sent() below proves that it is noticed before any request goes out.
    EXPECT_FALSE(KORVAL_PARK_GetVehSnapImage(lpUserID, 11, &stBare));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_INVALID_PARAM));
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(stBare.pData, nullptr);

    // A picture over the limit: its name, announced size and address, no bytes.
    server.clearRoutes();
    // Only 40 bytes are sent, but the announced size reaches the limit. The call still succeeds,
    // so a caller cannot take its result as proof that the buffer was filled.
    reply(R"({"VehicleImage":)" + pictures::picture("v.jpg", kPlateB, 1400000) + "}");
    PictureRoom untouched;
    // Clears name, address and size of the earlier picture, so that the values checked below can
    // only come from this answer. The buffer has to be set again afterwards.
    st = OvraFileInfo{};
    st.pData = untouched.data();
    ASSERT_TRUE(KORVAL_PARK_GetVehSnapImage(lpUserID, 1, &st));
    EXPECT_STREQ(st.szName, "v.jpg");
    EXPECT_EQ(st.udwSize, 1400000u);
    EXPECT_STREQ(st.szURL, "/p/v.jpg");
    EXPECT_EQ(untouched.bytes[0], 0xAB);
}

TEST_F(ParkingTest, PlateCheckMatchesTheExitToItsEntry)
{
    // Entry and exit each need a plate and a vehicle buffer; four separate ones show that no
    // picture lands in the place of another.
    PictureRoom enterPlate, enterVehicle, exitPlate, exitVehicle;
    ParkEnterInfo stEnter{};
    stEnter.stPlateImage.pData = enterPlate.data();
    stEnter.stVehicleImage.pData = enterVehicle.data();
    ParkExitInfo stExit{};
    stExit.stPlateImage.pData = exitPlate.data();
    stExit.stVehicleImage.pData = exitVehicle.data();
    // The caller provides the entry and exit records and the call fills them through these
    // pointers. The nines must give way to white list 1, black list 0 and parking time 4600 - 1000
    // = 3600.
    MatchInfo stMatch{9, 9, 9, &stEnter, &stExit};
    char szPlate[] = "A12345";
    ASSERT_TRUE(KORVAL_PARK_SetEntrExitRecordInfo(lpUserID, 13, szPlate, 2, &stMatch));
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/ParkingLots/Vehicles/PassRecords/13/PlateCheck {"PlateNo":"A12345","Type":2})");
    EXPECT_EQ(stMatch.udwIsWhiteList, 1u);
    EXPECT_EQ(stMatch.udwIsBlackList, 0u);
    EXPECT_EQ(stMatch.udwParkingTime, 3600u);
    EXPECT_EQ(stEnter.udwEnterTime, 1000u);
    ASSERT_EQ(stEnter.stPlateImage.udwSize, kPlateA.size());
    EXPECT_EQ(enterPlate.first(kPlateA.size()), kPlateA);
    ASSERT_EQ(stEnter.stVehicleImage.udwSize, kVehicleA.size());
    EXPECT_EQ(enterVehicle.first(kVehicleA.size()), kVehicleA);
    EXPECT_EQ(stExit.udwExitTime, 4600u);
    // Amount, paid flag, charge number and operator come from charge 21, which has the same plate
    // and the same time, 4600, as the exit record.
    EXPECT_EQ(stExit.udwTotalAmount, 5u);
    EXPECT_EQ(stExit.udwIsAlreadyPaid, 1u);
    EXPECT_EQ(stExit.udwChargeRecordID, 21u);
    EXPECT_STREQ(stExit.szOperatorName, "ann");
    EXPECT_EQ(exitVehicle.first(kVehicleB.size()), kVehicleB);
    EXPECT_EQ(stExit.stPlateImage.pData, exitPlate.data());

    // No entry record: the rest still arrives. An entry record with one
    // buffer missing is left alone.
    const ParkEnterInfo kMarked = [] {
        ParkEnterInfo st{};
        // A recognisable entry time. If it is still there after the call, the entry record was not
        // filled.
        st.udwEnterTime = 0x5EED;
        return st;
    }();
    struct Case {
        const char *name;
        bool enter;
    };
    for (const Case &c : {Case{"NoEntryRecord", false}, Case{"EntryWithoutVehicleBuffer", true}}) {
        SCOPED_TRACE(c.name);
        ParkEnterInfo stHalf = kMarked;
        // Only the plate buffer is set. One missing buffer is enough for the whole entry record to
        // be skipped, including its time and the picture that would have had room.
        stHalf.stPlateImage.pData = enterPlate.data();
        // Reset for each case, so that the exit time of 4600 is known to come from the current
        // call and not from the one before.
        stExit = ParkExitInfo{};
        stExit.stPlateImage.pData = exitPlate.data();
        stExit.stVehicleImage.pData = exitVehicle.data();
        stMatch = MatchInfo{0, 0, 0, c.enter ? &stHalf : nullptr, &stExit};
        SnapRecordID stIDs{11, 13};
        ASSERT_TRUE(KORVAL_PARK_ManCmpEntrExitData(lpUserID, &stIDs, &stMatch));
        EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/ParkingLots/Vehicles/PassRecords/ManualMatching {"EnterID":11,"ExitID":13})");
        EXPECT_EQ(stMatch.udwParkingTime, 3600u);
        EXPECT_EQ(stExit.udwExitTime, 4600u);
        EXPECT_EQ(stHalf.udwEnterTime, 0x5EEDu);
        EXPECT_EQ(stHalf.stPlateImage.udwSize, 0u);
    }

    // The two numbers are swapped: 13 is an exit and 11 an entry. Both records exist, yet the
    // controller answers as for an unknown record, so the order of the members matters.
    SnapRecordID stWrong{13, 11};
    EXPECT_FALSE(KORVAL_PARK_ManCmpEntrExitData(lpUserID, &stWrong, &stMatch));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(Parking::kNoSuchRecord));
}

// ------------------------------------------------------------------ barrier, shift, orders

TEST_F(ParkingTest, BarrierShiftAndPaymentOrder)
{
    // The highest lane number there is. It must appear in the path as 4294967295; treated as
    // signed it would turn into -1.
    ASSERT_TRUE(KORVAL_PARK_IssueGateInfo(lpUserID, 0xFFFFFFFFu, 3));
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/ParkingLots/Entrances/Lanes/4294967295/GateControl {"Command":3})");
    device->withParking([](Parking &p) { EXPECT_EQ(p.gate(0xFFFFFFFFu), 3u); });

    ShiftInfo stShift{};
    ASSERT_TRUE(KORVAL_PARK_GetShiftInfo(lpUserID, &stShift));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/ParkingLots/Operators/WorkShift");
    EXPECT_STREQ(stShift.szName, "ann-1");
    // Only charge 21 was taken by ann, so the shift amounts to 5; the kiosk's 20 are not part of
    // it.
    EXPECT_EQ(stShift.udwAmount, 5u);
    ASSERT_TRUE(KORVAL_PARK_SetShift(lpUserID));
    EXPECT_EQ(sent(), "PUT /OVRA/V1.0/ParkingLots/Operators/WorkShift") << "no body";
    device->withParking([](Parking &p) { EXPECT_EQ(p.shifts(), 2u) << "an empty body hands over"; });
    ASSERT_TRUE(KORVAL_PARK_GetShiftInfo(lpUserID, &stShift));
    // The handover started a second shift for the same operator, and its amount begins again at
    // zero.
    EXPECT_STREQ(stShift.szName, "ann-2");
    EXPECT_EQ(stShift.udwAmount, 0u);
    (void)sent();

    PayOrder stOrder{};
    setText(stOrder.szOrderNo, "O-1");
    stOrder.udwOrderStatus = 1;
    setText(stOrder.szPlateNo, "A12345");
    stOrder.udwPayType = 2;
    // The quotation mark inside the trade number must be escaped in the JSON body, otherwise it
    // would end the string early.
    setText(stOrder.szPayTradeNo, "T\"9");
    stOrder.udwTotalAmount = 30;
    stOrder.udwDiscountAmount = 10;
    PayOrderCost stCost{};
    ASSERT_TRUE(KORVAL_IssuePayOrder(lpUserID, &stOrder, &stCost));
    const std::string kBody = R"({"OrderNo":"O-1","PayTradeNo":"T\"9","PlateNo":"A12345","DiscountAmount":10,)"
                              R"("OrderStatus":1,"PayType":2,"TotalAmount":30})";
    EXPECT_EQ(sent(), "POST /OVRA/V1.0/ParkingLots/Payment/Order " + kBody);
    // The total less the discount: 30 - 10 = 20. The entry time of 1000 is that of record 11,
    // found by the plate number.
    EXPECT_EQ(stCost.udwTotalAmount, 20u);
    EXPECT_EQ(stCost.udwEnterTime, 1000u);
    EXPECT_EQ(stCost.udwExitLimitTime, 5500u);
    device->withParking([](Parking &p) { EXPECT_NE(p.order("O-1"), ""); });
}

// ------------------------------------------------------------------ the export frame

TEST_F(ParkingTest, NullArgumentsAreRefusedBeforeAnythingIsSent)
{
    SmartQueryCond stCond{};
    ListQueryResult stResult{};
    ChgAmount stAmount{};
    MatchInfo stMatch{};
    SnapRecordID stIDs{};
    ChgInfo stChg{};
    PayOrder stOrder{};
    PayOrderCost stCost{};
    AbnPayInfo stPay{};
    AbnChgRuleQueryCond stRuleCond{};
    ChgRuleInfo stRules{};
    UINT32 udwAmount = 0;
    char szPlate[] = "P";
    // Every call has exactly one null argument and is otherwise complete, so the refusal can only
    // be due to that one. The lambdas turn handles and BOOL results into one bool, where true
    // would mean that the call was accepted.
    const std::vector<std::pair<const char *, std::function<bool()>>> kCalls = {
        {"PassList", [&] { return KORVAL_PARK_FindPassRecordList(lpUserID, &stCond, nullptr) != nullptr; }},
        {"ChargeList", [&] { return KORVAL_PARK_FindTmpVehChgRecordList(lpUserID, &stCond, nullptr, &stResult) != nullptr; }},
        {"RuleList", [&] { return KORVAL_PARK_FindAbnChgRuleList(lpUserID, nullptr, &stRules) != nullptr; }},
        {"PlateCheckPlate", [&] { return KORVAL_PARK_SetEntrExitRecordInfo(lpUserID, 1, nullptr, 0, &stMatch) != 0; }},
        {"PlateCheckMatch", [&] { return KORVAL_PARK_SetEntrExitRecordInfo(lpUserID, 1, szPlate, 0, nullptr) != 0; }},
        {"Picture", [&] { return KORVAL_PARK_GetVehSnapImage(lpUserID, 1, nullptr) != 0; }},
        {"Shift", [&] { return KORVAL_PARK_GetShiftInfo(lpUserID, nullptr) != 0; }},
        {"SetShift", [&] { return KORVAL_PARK_SetShift(nullptr) != 0; }},
        {"Match", [&] { return KORVAL_PARK_ManCmpEntrExitData(lpUserID, &stIDs, nullptr) != 0; }},
        {"Gate", [&] { return KORVAL_PARK_IssueGateInfo(nullptr, 1, 1) != 0; }},
        {"Amount", [&] { return KORVAL_PARK_CalculateAmount(lpUserID, 1, 1, nullptr) != 0; }},
        {"ModifyCharge", [&] { return KORVAL_PARK_ModifyChgInfo(lpUserID, 1, nullptr) != 0; }},
        {"OrderCost", [&] { return KORVAL_IssuePayOrder(lpUserID, &stOrder, nullptr) != 0; }},
        {"AbnPay", [&] { return KORVAL_GetAbnPayAmount(lpUserID, &stPay, nullptr) != 0; }},
    };
    (void)stAmount;
    (void)stChg;
    (void)stCost;
    (void)stRuleCond;
    (void)udwAmount;
    (void)sent();
    for (const auto &call : kCalls) {
        SCOPED_TRACE(call.first);
        EXPECT_FALSE(call.second());
        EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_INVALID_PARAM));
    }
    // Checked once after the loop: it covers all the calls above, as a request from any of them
    // would still be waiting here.
    EXPECT_EQ(sent(), "");

    // Unknown device: the find exports store 101200.
    int dwNotADevice = 0;
    // The address of a local variable is not null, so it passes the null check and fails only when
    // the device is looked up. That gives a different error from the calls above.
    EXPECT_EQ(KORVAL_PARK_FindPassRecordList(&dwNotADevice, &stCond, &stResult), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_EQ(KORVAL_PARK_FindAbnChgRuleList(&dwNotADevice, &stRuleCond, &stRules), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

}  // namespace
