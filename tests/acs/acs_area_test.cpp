// The access-control area's readers against devsim answering as a test sets
// it: how many rows a batch result writes and what the counts say
// afterwards, required and empty nodes, texts cut inside their fields, and
// the limits on cards and pictures both ways.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acs/acs_fixture.h"
#include "base/velkit_func.h"
#include "request/area_fixture.h"
#include "src/ovra/acs/pacs_OVRA.h"
#include "src/ovra/system/unfiled_chn_records.h"

using namespace ns_Velkit;
using acs_test::cleared;
using acs_test::setText;
using ovra_test::compactJson;

namespace {

using PacsArea = ovra_test::AreaOf<CPacsOVRA>;

std::string rows(int n, bool withCode = true)
{
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        s += (i ? "," : "") + std::string("{\"ID\":") + std::to_string(100 + i) + ",\"ReqSeq\":" +
             std::to_string(50 + i) + (withCode ? ",\"ResultCode\":" + std::to_string(7 + i) : "") + "}";
    }
    return s + "]";
}

// ---- batch control: what the rows and the count say afterwards

struct BatchCase {
    const char *name;
    std::string data;
    uint32_t udwRet;
    uint32_t udwNum;  // afterwards
    std::vector<uint32_t> codes;  // of the three entries sent (0xFF: untouched)
};

TEST_F(PacsArea, BatchControlWritesNoMoreRowsThanItSentOrTheReplyHolds)
{
    const BatchCase cases[] = {
        {"device counts five", "{\"Num\":5,\"Result\":" + rows(5) + "}", 0, 3, {7, 8, 9}},
        {"device counts one", "{\"Num\":1,\"Result\":" + rows(3) + "}", 0, 1, {7, 0xFF, 0xFF}},
        {"empty result", "{\"Num\":3,\"Result\":[]}", 0, 0, {0xFF, 0xFF, 0xFF}},
        {"no count", "{\"Result\":" + rows(2) + "}", 0, 2, {7, 8, 0xFF}},
        {"no result", "{\"Num\":3}", 204, 3, {0xFF, 0xFF, 0xFF}},
    };
    for (const BatchCase &c : cases) {
        reply(c.data);
        BatchResultInfo astRows[3];
        std::memset(astRows, 0, sizeof(astRows));
        for (uint32_t i = 0; i < 3; ++i) {
            astRows[i].udwID = i + 1;
            astRows[i].udwResultCode = 0xFF;
        }
        BatchCtrlInfo info = {3, astRows};
        EXPECT_EQ(area.doorBatchCtrl(-2, &info), c.udwRet) << c.name;
        EXPECT_EQ(info.udwNum, c.udwNum) << c.name;
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(astRows[i].udwResultCode, c.codes[i]) << c.name << " entry " << i;
        }
        EXPECT_EQ(last().target, "/OVRA/V1.0/PACS/Door/BatchControl") << c.name;
        EXPECT_EQ(compactJson(last().body), "{\"Num\":3,\"IDs\":[1,2,3],\"Action\":-2}") << c.name;
    }
}

TEST_F(PacsArea, ControlPassesTheDeviceStatusThroughWithoutAKeyRefresh)
{
    reply("{}", 60068);
    EXPECT_EQ(area.alarmPointCtrl(-1, 7), 60068u);
    EXPECT_EQ(acceptedCount(), 1u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/PACS/AlarmPoint/-1/Control");
    EXPECT_EQ(compactJson(last().body), "{\"Action\":7}");
}

TEST_F(PacsArea, ChannelDetailsCutTextsAndReadWithoutTheCommonPart)
{
    const std::string longNo(60, 'n');
    reply("{\"ID\":3,\"Name\":\"Gate\",\"DoorNo\":\"" + longNo + "\",\"DoorStatus\":2,\"VMSCommon\":{\"DevID\":9}}");
    DoorChnDetailInfo door;
    std::memset(&door, 0x11, sizeof(door));
    ASSERT_EQ(area.getDoorChnDetail(3, &door), 0u);
    EXPECT_EQ(std::string(door.szDoorNo), longNo.substr(0, 47));
    EXPECT_EQ(door.stBaseInfo.udwChnType, 7u);
    EXPECT_EQ(door.stBaseInfo.dwDevID, 9);
    EXPECT_EQ(door.udwDoorStatus, 2u);
    EXPECT_EQ(door.byRes1[0], 0x11) << "reserved bytes stay as they were";

    reply("{\"ID\":4,\"Name\":\"Fence\",\"Status\":1,\"OfflineReason\":2,\"PointCode\":\"P4\"}");
    AlarmPointChnDetailInfo point;
    std::memset(&point, 0, sizeof(point));
    ASSERT_EQ(area.getAlarmPointChlDetailInfo(4, &point), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/PACS/AlarmPoint/4/DetailInfos");
    EXPECT_EQ(point.stBaseInfo.dwID, 4);
    EXPECT_STREQ(point.stBaseInfo.szName, "Fence");
    EXPECT_EQ(point.stBaseInfo.udwOfflineReason, 2u);
    EXPECT_EQ(point.stBaseInfo.udwChnType, 6u);
    EXPECT_STREQ(point.szPointCode, "P4");
}

TEST_F(PacsArea, ChannelListsAppendWhatTheReplyHolds)
{
    struct {
        const char *data;
        uint32_t udwRet;
        size_t records;
    } const cases[] = {
        {"{\"Num\":2,\"DetailInfos\":[{\"ID\":1,\"DoorNo\":\"A\"}]}", 0, 1},
        {"{\"Num\":0,\"DetailInfos\":[{\"ID\":1}]}", 205, 0},
        {"{\"Num\":1}", 204, 0},
    };
    for (const auto &c : cases) {
        reply(c.data);
        CDevChnQryList list;
        EXPECT_EQ(area.getDoorChnList("/OVRA/V1.0/PACS/Door/DetailInfos?DevID=4", &list), c.udwRet) << c.data;
        ASSERT_EQ(list.m_lstPacs.size(), c.records) << c.data;
        if (c.records != 0) {
            DoorChnDetailInfo door;
            std::memcpy(&door, &list.m_lstPacs.front(), sizeof(door));
            EXPECT_STREQ(door.szDoorNo, "A");
            EXPECT_EQ(door.stBaseInfo.udwChnType, 7u);
        }
    }
    EXPECT_EQ(last().target, "/OVRA/V1.0/PACS/Door/DetailInfos?DevID=4");
    CDevChnQryList list;
    EXPECT_EQ(area.getDoorChnList(nullptr, &list), 102u);
}

// ---- cards

TEST_F(PacsArea, CardBatchesWriteTheRowsThatFitAndCountThem)
{
    auto cards = std::make_unique<ACSCardInfo[]>(2);
    std::memset(cards.get(), 0, 2 * sizeof(ACSCardInfo));
    ACSCardList list = {2, cards.get()};
    ACSResultInfo astRows[2] = {};

    reply("{\"Num\":2,\"Status\":4,\"Result\":" + rows(2) + "}");
    ACSResultList results = {1, 0, astRows};
    ASSERT_EQ(area.addACSCardList(&list, &results), 0u);
    EXPECT_EQ(results.udwNum, 1u);
    EXPECT_EQ(results.udwStatus, 4u);
    EXPECT_EQ(astRows[0].udwReqSeq, 50u);
    EXPECT_EQ(astRows[1].udwID, 0u);

    reply("{\"Result\":" + rows(2) + "}");
    results = {2, 0, astRows};
    ASSERT_EQ(area.addACSCardList(&list, &results), 0u);
    EXPECT_EQ(results.udwNum, 0u);
    reply("{\"Num\":2}");
    EXPECT_EQ(area.addACSCardList(&list, &results), 11u);

    ACSCardList noArray = {2, nullptr};
    dev.clearRequests();
    EXPECT_EQ(area.addACSCardList(&noArray, &results), 130u);
    EXPECT_EQ(acceptedCount(), 0u);

    UINT32 audwIDs[2] = {5, 6};
    IDList ids = {2, audwIDs};
    ACSDelResultInfo astDel[2] = {};
    ACSDelResultList del = {9, 0, astDel};
    reply("{\"Num\":0,\"Result\":" + rows(2) + "}");
    ASSERT_EQ(area.deleteACSCardList(&ids, &del), 0u);
    EXPECT_EQ(del.udwNum, 0u);
    EXPECT_EQ(astDel[0].udwID, 0u);
    reply("{\"Num\":2,\"Result\":[]}");
    EXPECT_EQ(area.deleteACSCardList(&ids, &del), 205u);
    reply("{\"Num\":2}");
    ASSERT_EQ(area.deleteACSCardList(&ids, &del), 0u);
    EXPECT_EQ(del.udwNum, 0u) << "no rows, so no count of rows";
}

TEST_F(PacsArea, BindLeavesWhatARowLacksAndNeverWritesPastTheCallersArray)
{
    ACSPersonCardInfo astCards[2];
    std::memset(astCards, 0, sizeof(astCards));
    ACSPersonCardList cards = {2, astCards};
    ACSResultInfo astRows[2] = {};
    astRows[0].udwResultCode = 77;
    ACSResultList results = {2, 0, astRows};
    reply("{\"Num\":2,\"Result\":" + rows(2, false) + "}");
    ASSERT_EQ(area.bindACSPersonCard(12, &cards, &results), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/PACS/Person/12/Card");
    EXPECT_EQ(results.udwNum, 2u);
    EXPECT_EQ(astRows[0].udwResultCode, 77u);
    EXPECT_EQ(astRows[1].udwID, 101u);

    ACSResultInfo astTwo[2] = {};
    results = {1, 0, astTwo};  // room for one row
    reply("{\"Num\":2,\"Result\":" + rows(2) + "}");
    ASSERT_EQ(area.bindACSPersonCard(12, &cards, &results), 0u);
    EXPECT_EQ(results.udwNum, 1u);
    EXPECT_EQ(astTwo[0].udwID, 100u);
    EXPECT_EQ(astTwo[1].udwID, 0u);

    reply("{\"Num\":0}");
    EXPECT_EQ(area.bindACSPersonCard(12, &cards, &results), 205u);
    results = {1, 0, nullptr};
    reply("{\"Num\":1,\"Result\":" + rows(1) + "}");
    EXPECT_EQ(area.bindACSPersonCard(12, &cards, &results), 130u);
}

TEST_F(PacsArea, CardListsReadEveryElementAndLeaveOutUnreadableOnes)
{
    const std::string person = "\"ACSPersonBaseInfo\":{\"Name\":\"P\",\"Identification\":{\"Number\":\"X\"}}";
    reply("{\"Total\":3,\"Offset\":0,\"Num\":2,\"ACSCardList\":[{\"CardNo\":\"a\"," + person +
          "},{\"CardNo\":\"b\",\"ACSPersonBaseInfo\":{\"Name\":\"no id\"}},{\"CardNo\":\"c\"},{\"CardNo\":\"d\"}]}");
    CACSCardList list;
    ACSCardQueryCond cond = {1, 20, 40};
    ListQueryResult page = {};
    ASSERT_EQ(area.getACSCardList(&cond, &list, &page), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/PACS/Card?Status=1&Limit=20&Offset=40");
    EXPECT_EQ(page.udwTotal, 3u);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_STREQ(list.front().szCardNo, "a");
    EXPECT_STREQ(list.front().stPerson.szIdentificationNumber, "X");

    struct {
        const char *data;
        uint32_t udwRet;
    } const empty[] = {
        {"{\"Total\":0,\"Num\":2,\"ACSCardList\":[{}]}", 205},
        {"{\"Total\":2,\"Num\":2}", 204},
        {"{\"Total\":2,\"Num\":2,\"ACSCardList\":[]}", 205},
    };
    for (const auto &c : empty) {
        reply(c.data);
        CACSCardList none;
        EXPECT_EQ(area.getACSCardList(&cond, &none, &page), c.udwRet) << c.data;
        EXPECT_TRUE(none.empty());
    }

    reply("{\"Num\":5,\"ACSPersonCardList\":[{\"CardNo\":\"x\",\"TimeSection\":{\"EndTime\":9}},{\"CardID\":4}]}");
    CACSPersonCardQryList cards;
    ASSERT_EQ(area.getACSPersonCardList(3, &cards), 0u);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards.front().stTimeSection.ddwEndTime, 9);
}

// The key-format word and the key decide whether a password can be sent at
// all; a password that cannot be protected is never sent empty.
TEST_F(PacsArea, ACardPasswordThatCannotBeEncryptedIsNotSent)
{
    auto card = cleared<ACSCardInfo>();
    setText(card->szPassword, "1234");
    struct {
        int32_t mode;
        const char *e;
        const char *n;
    } const keys[] = {{5, "010001", "C0FFEE"}, {-1, "", ""}, {2, "010001", "C0FFEE"}};
    for (const auto &k : keys) {
        login.m_enAuthMode = k.mode;
        login.m_strRSAPublicKeyE = k.e;
        login.m_strRSAPublicKeyN = k.n;
        area.setLoginInfo(login);
        reply("{}");
        EXPECT_EQ(area.modifyACSCard(8, card.get()), 200u) << k.mode;
        EXPECT_EQ(acceptedCount(), 0u) << k.mode;
    }
}

// ---- persons

TEST_F(PacsArea, PersonPicturesAreSentUpToTheLimitAndNoFurther)
{
    auto person = cleared<ACSPersonInfo>();
    std::vector<uint8_t> big(KORVAL_ACS_IMAGE_SIZE_MAX + 1, 0x42);
    person->udwImageNum = 2;
    person->astImages[1].udwSize = 3;
    person->astImages[1].pucData = big.data();
    ACSPersonList list = {1, person.get()};
    ACSPersonResultInfo row = {};
    ACSPersonResultList results = {1, 0, &row};

    person->astImages[0].udwSize = KORVAL_ACS_IMAGE_SIZE_MAX + 1;
    person->astImages[0].pucData = big.data();
    reply("{\"Num\":1,\"Result\":[]}");
    EXPECT_EQ(area.addACSPersonList(&list, &results), 102u);
    EXPECT_EQ(area.modifyACSPersonInfo(person.get()), 102u);
    EXPECT_EQ(acceptedCount(), 0u);

    person->astImages[0].udwSize = KORVAL_ACS_IMAGE_SIZE_MAX;
    ASSERT_EQ(area.addACSPersonList(&list, &results), 0u);
    cJSON *pBody = cJSON_Parse(last().body.c_str());
    const cJSON *pImages =
        cJSON_GetObjectItem(cJSON_GetObjectItem(cJSON_GetArrayItem(cJSON_GetObjectItem(pBody, "ACSPersonList"), 0),
                                                "FaceImage"),
                            "ImageList");
    EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetArrayItem(pImages, 0), "Size")->valueint, 699052);
    EXPECT_EQ(strlen(cJSON_GetObjectItem(cJSON_GetArrayItem(pImages, 0), "Data")->valuestring), 699052u);
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(pImages, 1), "Data")->valuestring, "QkJC");
    cJSON_Delete(pBody);

    struct {
        uint32_t cards;
        uint32_t images;
    } const over[] = {{7, 0}, {0, 17}};
    for (const auto &o : over) {
        auto p = cleared<ACSPersonInfo>();
        p->udwCardNum = o.cards;
        p->udwImageNum = o.images;
        ACSPersonList one = {1, p.get()};
        dev.clearRequests();
        EXPECT_EQ(area.addACSPersonList(&one, &results), 102u);
        EXPECT_EQ(area.modifyACSPersonInfo(p.get()), 102u);
        EXPECT_EQ(acceptedCount(), 0u);
    }
}

TEST_F(PacsArea, APersonReadKeepsItsCountsInsideTheRecord)
{
    const std::string image1000 = [] {
        std::vector<uint8_t> bytes(1000, 0x33);
        std::string text(1400, '\0');
        text.resize(static_cast<size_t>(CCommonFunc::Base64Encode(bytes.data(), 1000, &text[0])));
        return text;
    }();
    std::string cards;
    for (int i = 0; i < 8; ++i) {
        cards += std::string(i ? "," : "") + "{\"CardID\":" + std::to_string(i) + ",\"CardNo\":\"N" +
                 std::to_string(i) + "\"}";
    }
    std::string images;
    for (int i = 0; i < 20; ++i) {
        images += std::string(i ? "," : "") + "{\"Name\":\"f" + std::to_string(i) +
                  "\",\"Size\":" + std::to_string(image1000.size()) + ",\"Data\":\"" + image1000 + "\"}";
    }
    reply("{\"ID\":5,\"CardNum\":8,\"Identification\":{\"Type\":1},\"ACSPersonCardList\":[" + cards +
          "],\"FaceImage\":{\"Num\":20,\"ImageList\":[" + images + "]}}");
    auto person = cleared<ACSPersonInfo>();
    person->udwID = 5;
    std::vector<uint8_t> small(500, 0xAB);
    std::vector<uint8_t> room(1000, 0);
    person->astImages[0].udwSize = 500;
    person->astImages[0].pucData = small.data();
    person->astImages[1].udwSize = 1000;
    person->astImages[1].pucData = room.data();
    ASSERT_EQ(area.getACSPersonInfo(person.get()), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/PACS/Person/5");
    EXPECT_EQ(person->udwCardNum, 6u);
    EXPECT_STREQ(person->astCards[5].szCardNo, "N5");
    EXPECT_EQ(person->udwImageNum, 16u);
    EXPECT_STREQ(person->astImages[15].szName, "f15");
    EXPECT_EQ(person->astImages[0].udwSize, 0u) << "too small a buffer";
    EXPECT_EQ(small[0], 0xAB);
    EXPECT_EQ(person->astImages[1].udwSize, 1000u);
    EXPECT_EQ(room[999], 0x33);

    struct {
        const char *data;
        uint32_t udwCardNum;
        uint32_t udwImageNum;
        uint32_t udwRet;
    } const cases[] = {
        {"{\"CardNum\":9,\"Identification\":{},\"FaceImage\":{\"Num\":3}}", 6, 0, 0},
        {"{\"Identification\":{},\"Type\":1,\"Visitor\":{\"Company\":\"C\"}}", 0, 0, 204},
        {"{\"Name\":\"no id\"}", 0, 0, 204},
    };
    for (const auto &c : cases) {
        reply(c.data);
        auto p = cleared<ACSPersonInfo>();
        EXPECT_EQ(area.getACSPersonInfo(p.get()), c.udwRet) << c.data;
        EXPECT_EQ(p->udwCardNum, c.udwCardNum) << c.data;
        EXPECT_EQ(p->udwImageNum, c.udwImageNum) << c.data;
    }
}

TEST_F(PacsArea, APersonSearchStopsAtAVisitorWithoutScheduleAndKeepsWhatCameBefore)
{
    reply("{\"Total\":3,\"Offset\":0,\"Num\":3,\"ACSPersonBaseList\":["
          "{\"ID\":1,\"Identification\":{},\"CardNo\":\"0123456789ABCDEFGH\"},"
          "{\"ID\":2,\"Identification\":{},\"Visitor\":{}},{\"ID\":3,\"Identification\":{}}]}");
    QueryCondInfo cond = {3, -1, "Ada"};
    QueryCondList query = {1, &cond, 20, 0};
    ListQueryResult page = {};
    CACSPersonInfoQryList list;
    EXPECT_EQ(area.getACSPersonlist(&list, &query, &page), 204u);
    EXPECT_EQ(compactJson(last().body),
              "{\"Num\":1,\"QueryInfoList\":[{\"QryType\":3,\"QryCondition\":-1,\"QryData\":\"Ada\"}],"
              "\"Limit\":20,\"Offset\":0}");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list.front().szCardNo, "0123456789ABCDE");

    reply("{\"Num\":1,\"Result\":" + rows(2) + "}");
    auto persons = std::make_unique<ACSPersonInfo[]>(2);
    std::memset(persons.get(), 0, 2 * sizeof(ACSPersonInfo));
    ACSPersonList add = {2, persons.get()};
    ACSPersonResultInfo astRows[2] = {};
    ACSPersonResultList results = {2, 0, astRows};
    ASSERT_EQ(area.addACSPersonList(&add, &results), 0u);
    EXPECT_EQ(results.udwNum, 2u) << "the capacity stays as the caller set it";
    EXPECT_EQ(astRows[0].udwID, 100u);
    EXPECT_EQ(astRows[1].udwID, 0u);
    reply("{\"Num\":1}");
    EXPECT_EQ(area.addACSPersonList(&add, &results), 11u);

    QueryCondList counted = {2, nullptr, 20, 0};
    dev.clearRequests();
    EXPECT_EQ(area.getACSPersonlist(&list, &counted, &page), 102u);
    EXPECT_EQ(acceptedCount(), 0u);
}

}  // namespace
