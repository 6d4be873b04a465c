// The access-control exports against devsim playing a controller: doors and
// alarm points controlled and listed, persons and cards kept on the device and
// read back through the list walks, the card password as the device decrypts
// it, and the answers of the walk and of the other device class.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acs_fixture.h"
#include "src/core/sigleObject.h"
#include "src/device/onvif/NetOnvif.h"

using namespace acs_test;

namespace {

class AcsControllerTest : public AcsController {
protected:
    // Two persons: a staff member with one card and a face picture, and a
    // visitor.
    std::vector<uint32_t> addTwoPersons(const std::vector<uint8_t> &picture)
    {
        auto persons = std::make_unique<ACSPersonInfo[]>(2);
        std::memset(persons.get(), 0, 2 * sizeof(ACSPersonInfo));
        ACSPersonInfo &staff = persons[0];
        staff.udwReqSeq = 7;
        setText(staff.szName, "Ada");
        setText(staff.szIdentificationNumber, "ID-1");
        staff.udwCardNum = 1;
        setText(staff.astCards[0].szCardNo, "C-100");
        staff.udwImageNum = 1;
        setText(staff.astImages[0].szName, "face.jpg");
        staff.astImages[0].udwSize = static_cast<UINT32>(picture.size());
        staff.astImages[0].pucData = const_cast<BYTE *>(picture.data());
        setText(staff.szStaffNumber, "S-9");
        ACSPersonInfo &visitor = persons[1];
        visitor.udwReqSeq = 8;
        setText(visitor.szName, "Bo");
        visitor.udwType = 1;
        setText(visitor.szCompany, "Acme");
        visitor.stScheduleTime.ddwStartTime = 1700000000;
        visitor.stScheduleTime.ddwEndTime = 1700003600;
        ACSPersonList list = {2, persons.get()};
        ACSPersonResultInfo astRows[2] = {};
        ACSPersonResultList results = {2, 0, astRows};
        EXPECT_TRUE(KORVAL_AddACSPersonList(lpUserID, &list, &results));
        EXPECT_EQ(astRows[0].udwReqSeq, 7u);
        EXPECT_EQ(astRows[1].udwReqSeq, 8u);
        return {astRows[0].udwID, astRows[1].udwID};
    }
};

TEST_F(AcsControllerTest, DoorsAndAlarmPointsAreControlledAndListed)
{
    EXPECT_TRUE(KORVAL_DoorCtrl(lpUserID, 2, 1));
    EXPECT_TRUE(KORVAL_AlarmPointCtrl(lpUserID, 1, 3));
    BatchResultInfo astRows[2] = {};
    astRows[0].udwID = 1;
    astRows[1].udwID = 9;  // no such door
    BatchCtrlInfo batch = {2, astRows};
    EXPECT_TRUE(KORVAL_DoorBatchCtrl(lpUserID, 4, &batch));
    EXPECT_EQ(batch.udwNum, 2u);
    EXPECT_EQ(astRows[0].udwResultCode, 0u);
    EXPECT_EQ(astRows[1].udwResultCode, 60041u);
    device->inspectAccessControl([](devsim::OvraPacs &pacs) {
        EXPECT_EQ(pacs.doorState(1), 4);
        EXPECT_EQ(pacs.doorState(2), 1);
        EXPECT_EQ(pacs.alarmPointState(1), 3);
    });

    EXPECT_FALSE(KORVAL_DoorCtrl(lpUserID, 5, 1));
    EXPECT_EQ(KORVAL_GetLastError(), 60041u);

    LPVOID lpFind = KORVAL_FindDevChnList(lpUserID, 0, KORVAL_CHN_TYPE_DOOR);
    ASSERT_NE(lpFind, nullptr);
    DoorChnDetailInfo door;
    std::memset(&door, 0, sizeof(door));
    ASSERT_TRUE(KORVAL_FindNextDevChn(lpFind, &door, sizeof(door), 0));
    EXPECT_EQ(door.stBaseInfo.udwChnType, 7u);
    EXPECT_STREQ(door.szDoorNo, "D-1");
    EXPECT_EQ(door.udwDoorStatus, 4u);
    EXPECT_EQ(door.stBaseInfo.dwChlIndex, 1);
    EXPECT_TRUE(KORVAL_FindNextDevChn(lpFind, &door, sizeof(door), 0));
    EXPECT_FALSE(KORVAL_FindNextDevChn(lpFind, &door, sizeof(door), 0));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseDevChn(lpFind));

    lpFind = KORVAL_FindDevChnList(lpUserID, 0, KORVAL_CHN_TYPE_ALARMPOINT);
    ASSERT_NE(lpFind, nullptr);
    AlarmPointChnDetailInfo point;
    std::memset(&point, 0, sizeof(point));
    ASSERT_TRUE(KORVAL_FindNextDevChn(lpFind, &point, sizeof(point), 0));
    EXPECT_EQ(point.stBaseInfo.udwChnType, 6u);
    EXPECT_STREQ(point.szPointCode, "AP-1");
    EXPECT_EQ(point.udwPointStatus, 3u);
    EXPECT_TRUE(KORVAL_FindCloseDevChn(lpFind));
}

TEST_F(AcsControllerTest, PersonsAreAddedSearchedReadChangedSignedOutAndDeleted)
{
    std::vector<uint8_t> picture(3000);
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<uint8_t>(i * 7);
    }
    const std::vector<uint32_t> ids = addTwoPersons(picture);
    ASSERT_NE(ids[0], 0u);

    QueryCondList cond = {0, nullptr, 10, 0};
    ListQueryResult page = {};
    LPVOID lpFind = KORVAL_FindACSPersonList(lpUserID, &cond, &page);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(page.udwTotal, 2u);
    EXPECT_EQ(page.udwNum, 2u);
    ACSPersonBaseInfo base;
    ASSERT_TRUE(KORVAL_FindNextACSPersonInfo(lpFind, &base));
    EXPECT_STREQ(base.szName, "Ada");
    EXPECT_STREQ(base.szCardNo, "C-100");
    EXPECT_STREQ(base.szStaffNumber, "S-9");
    ASSERT_TRUE(KORVAL_FindNextACSPersonInfo(lpFind, &base));
    EXPECT_STREQ(base.szCompany, "Acme");
    EXPECT_EQ(base.stScheduleTime.ddwEndTime, 1700003600);
    EXPECT_FALSE(KORVAL_FindNextACSPersonInfo(lpFind, &base));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_NE(logText().find("Find end, list size : 0"), std::string::npos);
    EXPECT_TRUE(KORVAL_FindCloseACSPersonInfo(lpFind));
    EXPECT_FALSE(KORVAL_FindCloseACSPersonInfo(lpFind));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);

    // The picture comes back into the caller's buffer, the room it gave.
    auto person = cleared<ACSPersonInfo>();
    person->udwID = ids[0];
    std::vector<uint8_t> buffer(4000, 0xEE);
    person->astImages[0].pucData = buffer.data();
    person->astImages[0].udwSize = static_cast<UINT32>(buffer.size());
    ASSERT_TRUE(KORVAL_ACSPersonCtrl(lpUserID, 0, person.get()));
    EXPECT_STREQ(person->szName, "Ada");
    EXPECT_EQ(person->udwCardNum, 1u);
    EXPECT_STREQ(person->astCards[0].szCardNo, "C-100");
    ASSERT_EQ(person->udwImageNum, 1u);
    ASSERT_EQ(person->astImages[0].udwSize, 3000u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 3000), picture);
    EXPECT_EQ(buffer[3000], 0xEE);

    setText(person->szName, "Ada L.");
    person->udwImageNum = 0;
    ASSERT_TRUE(KORVAL_ACSPersonCtrl(lpUserID, 1, person.get()));
    auto again = cleared<ACSPersonInfo>();
    again->udwID = ids[0];
    ASSERT_TRUE(KORVAL_ACSPersonCtrl(lpUserID, 0, again.get()));
    EXPECT_STREQ(again->szName, "Ada L.");

    EXPECT_TRUE(KORVAL_ACSPersonSignout(lpUserID, ids[1]));
    device->inspectAccessControl(
        [&](devsim::OvraPacs &pacs) { EXPECT_EQ(pacs.signedOut(), std::vector<uint32_t>{ids[1]}); });

    ACSPersonBatchResult astRows[3] = {};
    astRows[0].udwID = ids[0];
    astRows[1].udwID = ids[1];
    astRows[2].udwID = 4242;
    ACSPersonBatchCtrlInfo del = {3, astRows};
    ASSERT_TRUE(KORVAL_DeleteACSPersonList(lpUserID, &del));
    EXPECT_EQ(del.udwNum, 3u);
    EXPECT_EQ(astRows[0].udwResultCode, 0u);
    EXPECT_EQ(astRows[2].udwResultCode, 60041u);
    // An empty search is the device's 205, and nothing is registered.
    EXPECT_EQ(KORVAL_FindACSPersonList(lpUserID, &cond, &page), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
}

TEST_F(AcsControllerTest, CardsAreKeptListedBoundAndTheirPasswordReachesTheDeviceEncrypted)
{
    auto cards = std::make_unique<ACSCardInfo[]>(2);
    std::memset(cards.get(), 0, 2 * sizeof(ACSCardInfo));
    setText(cards[0].szCardNo, "K-1");
    cards[0].udwReqSeq = 1;
    setText(cards[1].szCardNo, "K-2");
    cards[1].udwReqSeq = 2;
    cards[1].udwCardType = 3;
    ACSCardList list = {2, cards.get()};
    ACSResultInfo astRows[2] = {};
    ACSResultList results = {2, 0, astRows};
    ASSERT_TRUE(KORVAL_AddACSCardList(lpUserID, &list, &results));
    ASSERT_EQ(results.udwNum, 2u);
    const uint32_t udwCard = astRows[1].udwID;
    EXPECT_EQ(astRows[1].udwReqSeq, 2u);

    ACSCardQueryCond cond = {0, 10, 0};
    ListQueryResult page = {};
    LPVOID lpFind = KORVAL_FindACSCardList(lpUserID, &cond, &page);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(page.udwTotal, 2u);
    auto card = cleared<ACSCardInfo>();
    ASSERT_TRUE(KORVAL_FindNextACSCard(lpFind, card.get()));
    EXPECT_STREQ(card->szCardNo, "K-1");
    ASSERT_TRUE(KORVAL_FindNextACSCard(lpFind, card.get()));
    EXPECT_EQ(card->udwCardType, 3u);
    // A handle of another family copies nothing.
    ACSPersonCardInfo other;
    std::memset(&other, 0x5A, sizeof(other));
    EXPECT_FALSE(KORVAL_FindNextACSPersonCard(lpFind, &other));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_EQ(other.udwCardID, 0x5A5A5A5Au);
    EXPECT_TRUE(KORVAL_FindCloseACSCardList(lpFind));

    auto changed = cleared<ACSCardInfo>();
    ASSERT_TRUE(KORVAL_GetACSCard(lpUserID, udwCard, changed.get()));
    EXPECT_STREQ(changed->szCardNo, "K-2");
    changed->udwStatus = 2;
    setText(changed->szPassword, "Card-PIN-77");
    ASSERT_TRUE(KORVAL_ModifyACSCard(lpUserID, udwCard, changed.get()));
    // A changed key costs one refusal and one fresh key.
    device->rotateKey();
    setText(changed->szPassword, "Card-PIN-78");
    server.clearRequests();
    ASSERT_TRUE(KORVAL_ModifyACSCard(lpUserID, udwCard, changed.get()));
    EXPECT_EQ(requestsTo("PUT", "/PACS/Card/"), 2u);
    device->inspectAccessControl([&](devsim::OvraPacs &pacs) {
        for (const devsim::OvraAcsCard &c : pacs.cards()) {
            if (c.id == udwCard) {
                EXPECT_EQ(c.password, "Card-PIN-78");
                EXPECT_EQ(c.status, 2u);
            }
        }
    });
    EXPECT_EQ(logText().find("Card-PIN-7"), std::string::npos) << "card passwords are never logged";

    // Bound to a person, listed with it, unbound again.
    const std::vector<uint32_t> ids = addTwoPersons(std::vector<uint8_t>(10, 1));
    ACSPersonCardInfo bind;
    std::memset(&bind, 0, sizeof(bind));
    bind.udwCardID = udwCard;
    bind.udwReqSeq = 31;
    bind.udwCardStatus = 1;
    ACSPersonCardList bindList = {1, &bind};
    ACSResultInfo bindRow = {};
    ACSResultList bindResult = {1, 0, &bindRow};
    ASSERT_TRUE(KORVAL_BindACSPersonCard(lpUserID, ids[1], &bindList, &bindResult));
    EXPECT_EQ(bindResult.udwNum, 1u);
    EXPECT_EQ(bindRow.udwReqSeq, 31u);
    lpFind = KORVAL_FindACSPersonCardList(lpUserID, ids[1]);
    ASSERT_NE(lpFind, nullptr);
    ACSPersonCardInfo listed;
    ASSERT_TRUE(KORVAL_FindNextACSPersonCard(lpFind, &listed));
    EXPECT_EQ(listed.udwCardID, udwCard);
    EXPECT_STREQ(listed.szCardNo, "K-2");
    EXPECT_FALSE(KORVAL_FindNextACSPersonCard(lpFind, &listed));
    EXPECT_TRUE(KORVAL_FindCloseACSPersonCardList(lpFind));
    UINT32 audwIDs[1] = {udwCard};
    IDList unbind = {1, audwIDs};
    ASSERT_TRUE(KORVAL_UnBindACSPersonCard(lpUserID, ids[1], &unbind));
    EXPECT_EQ(KORVAL_FindACSPersonCardList(lpUserID, ids[1]), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);

    UINT32 audwDel[2] = {astRows[0].udwID, 999};
    IDList del = {2, audwDel};
    ACSDelResultInfo astDel[2] = {};
    ACSDelResultList delResult = {0, 0, astDel};
    ASSERT_TRUE(KORVAL_DeleteACSCardList(lpUserID, &del, &delResult));
    EXPECT_EQ(delResult.udwNum, 2u);
    EXPECT_EQ(astDel[1].udwResultCode, 60041u);
}

TEST_F(AcsControllerTest, ASelectorOtherThanReadOrModifySendsNothing)
{
    auto person = cleared<ACSPersonInfo>();
    EXPECT_FALSE(KORVAL_ACSPersonCtrl(lpUserID, 2, person.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");
    EXPECT_NE(logText().find("Failed, retcode: 102, userID: "), std::string::npos);
}

// An ONVIF device answers every operation of this family with 203, sending nothing.
TEST_F(AcsControllerTest, AnOnvifDeviceAnswersNotSupported)
{
    ns_Velkit::CNetOnvif *pOnvif = KV_NEW(ns_Velkit::CNetOnvif);
    ASSERT_NE(pOnvif, nullptr);
    ns_Velkit::s_pSingleObj->addDevice(pOnvif);
    void *lpOnvif = pOnvif;
    auto person = cleared<ACSPersonInfo>();
    auto card = cleared<ACSCardInfo>();
    BatchResultInfo row = {};
    BatchCtrlInfo batch = {1, &row};
    UINT32 udwID = 1;
    IDList ids = {1, &udwID};
    QueryCondList cond = {0, nullptr, 10, 0};
    ListQueryResult page = {};
    ACSCardQueryCond cardCond = {0, 10, 0};
    const std::vector<std::pair<const char *, std::function<BOOL()>>> calls = {
        {"AlarmPointCtrl", [&] { return KORVAL_AlarmPointCtrl(lpOnvif, 1, 1); }},
        {"DoorBatchCtrl", [&] { return KORVAL_DoorBatchCtrl(lpOnvif, 1, &batch); }},
        {"ACSPersonCtrl", [&] { return KORVAL_ACSPersonCtrl(lpOnvif, 0, person.get()); }},
        {"ACSPersonSignout", [&] { return KORVAL_ACSPersonSignout(lpOnvif, 1); }},
        {"UnBindACSPersonCard", [&] { return KORVAL_UnBindACSPersonCard(lpOnvif, 1, &ids); }},
        {"ModifyACSCard", [&] { return KORVAL_ModifyACSCard(lpOnvif, 1, card.get()); }},
        {"FindACSPersonList", [&] { return KORVAL_FindACSPersonList(lpOnvif, &cond, &page) != nullptr; }},
        {"FindACSCardList", [&] { return KORVAL_FindACSCardList(lpOnvif, &cardCond, &page) != nullptr; }},
        {"FindACSPersonCardList", [&] { return KORVAL_FindACSPersonCardList(lpOnvif, 1) != nullptr; }},
    };
    for (const auto &call : calls) {
        EXPECT_FALSE(call.second()) << call.first;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED) << call.first;
    }
    EXPECT_EQ(sent(), "");
    ns_Velkit::CVudAdaice *pErased = ns_Velkit::s_pSingleObj->eraseDevice(lpOnvif);
    ns_Velkit::s_pSingleObj->releaseRef(pErased);
}

// A device that keeps answering that its key changed gets one fresh key and
// one more attempt, and its second answer reaches the caller.
TEST_F(AcsControllerTest, AKeyChangeCostsOneFreshKeyAndOneRetry)
{
    auto card = cleared<ACSCardInfo>();
    setText(card->szCardNo, "K-9");
    ACSCardList list = {1, card.get()};
    ACSResultInfo row = {};
    ACSResultList results = {1, 0, &row};
    ASSERT_TRUE(KORVAL_AddACSCardList(lpUserID, &list, &results));
    const std::string strPath = "/OVRA/V1.0/PACS/Card/" + std::to_string(row.udwID);
    device->refuse("PUT", strPath, 60068);
    server.clearRequests();
    setText(card->szPassword, "Ladder-PIN-1");
    EXPECT_FALSE(KORVAL_ModifyACSCard(lpUserID, row.udwID, card.get()));
    EXPECT_EQ(KORVAL_GetLastError(), 60068u);
    EXPECT_EQ(requestsTo("PUT", strPath), 2u);
    EXPECT_EQ(requestsTo("GET", "/System/Security/RSA"), 1u);

    std::string strBody;
    for (const devsim::Request &r : server.requests()) {
        if (r.authenticated && r.method == "PUT") {
            strBody = r.body;
        }
    }
    cJSON *pBody = cJSON_Parse(strBody.c_str());
    std::vector<std::string> keys;
    for (const cJSON *p = pBody != nullptr ? pBody->child : nullptr; p != nullptr; p = p->next) {
        keys.push_back(p->string);
    }
    cJSON_Delete(pBody);
    EXPECT_EQ(keys, (std::vector<std::string>{"CardNo", "CardID", "Status", "CardType", "TimeSection", "Password",
                                              "RSAPublicKey"}));
    EXPECT_EQ(strBody.find("Ladder-PIN-1"), std::string::npos);
    EXPECT_EQ(logText().find("Ladder-PIN-1"), std::string::npos);
}

}  // namespace
