// The readers of pushed Ovra event messages: one table of bodies and the
// record fields they give, per family, and the failures each reader names.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "common/bp/mem_management.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/ovra/media/push_body.h"
#include "src/ovra/request/ovra_manager.h"

namespace {

using namespace ns_Velkit;

// Runs the COvraManager parsers on literal message texts and compares the records they fill, with
// return codes for input that gives no record. The V30 and V2 readers are driven by tables whose
// entries carry their own check function, run before the lists hanging from the record are freed.
// The same member can be read differently by the two, so an expectation from one table does not
// carry over to the other. Success is 0 for most parsers but 1 for getAlarmListenInfo. The last
// test covers PushBody::findBody, which locates the JSON inside a message and limits its nesting.
const std::string kHead =
    "POST /OVRA/V1.0/System/Event/Notification/Alarm HTTP/1.1\r\nContent-Type: application/json\r\n\r\n";

// Wraps members of an AlarmInfo object in a complete message with the reference ref-7. Cases that
// need another reference, or none, build their text from kHead directly.
std::string alarmInfo(const std::string &strMembers)
{
    return kHead + "{\"Reference\":\"ref-7\",\"AlarmInfo\":{" + strMembers + "}}";
}

// ---- the V30 and V40 reader -----------------------------------------------------------------------------------

struct V30Case {
    const char *name;
    std::string text;
    uint32_t ret;
    // Null for cases that expect an error code; the test then compares the return value and skips
    // the record.
    std::function<void(const AlarmInfoV30 &, const std::string &reference)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// V30Case. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const V30Case &c, std::ostream *os)
{
    *os << c.name;
}

class EventMsgGolden : public ::testing::TestWithParam<V30Case> {};

TEST_P(EventMsgGolden, BodyToRecord)
{
    const V30Case &c = GetParam();
    // Kept on the heap because the record holds 1,024 resource entries inline.
    std::unique_ptr<AlarmInfoV30> pInfo(new AlarmInfoV30());
    char szReference[260];
    std::memset(szReference, 0, sizeof(szReference));
    EXPECT_EQ(COvraManager::parseOVRAEventMsg(c.text.c_str(), pInfo.get(), szReference), c.ret);
    if (c.check) {
        c.check(*pInfo, szReference);
    }
    // Runs for failing cases as well, so the release must cope with a record that never got a
    // list. Both pointers have to be null afterwards, which leaves nothing dangling in the record.
    freeAlarmLists(*pInfo);
    EXPECT_EQ(pInfo->pstRelatedObjects, nullptr);
    EXPECT_EQ(pInfo->pstFurtherRes, nullptr);
}

// Derives the fields of entry i from i, so a test can tell which entry landed where: entry 2 has
// type 2, ID 2, first sub-ID 3 and second sub-ID "4". The type is i % 7, so entry 63 has type 0.
// The second sub-ID is sent as text on purpose of type: readers must turn it into a number.
std::string resInfos(int iCount)
{
    std::string out = "[";
    for (int i = 0; i < iCount; ++i) {
        out += (i == 0 ? "" : ",") + std::string("{\"ResType\":") + std::to_string(i % 7) +
               ",\"ResID\":" + std::to_string(i) + ",\"FirstSubResID\":" + std::to_string(i + 1) +
               ",\"SecondSubResID\":\"" + std::to_string(i + 2) + "\"}";
    }
    return out + "]";
}

// A body with nothing the reader knows, no closed object or too deep a nesting gives 202, while an
// empty resource list has a code of its own, 205. A missing Reference is no error for this reader.
const V30Case kV30Cases[] = {
    {"full alarm",
     alarmInfo("\"AlarmType\":\"DiskOffline\",\"AlarmSubType\":3,\"AlarmLevel\":2,\"TimeStamp\":1798372800123,"
               "\"AlarmSeq\":\"44\",\"IsAlarmSnapExisted\":1,\"AlarmSrcName\":\"disk 1\",\"AlarmSrcID\":5,"
               "\"AlarmSrcType\":2,\"DeviceID\":\"DEV-9\",\"RelatedID\":\"R-1\""),
     0,
     [](const AlarmInfoV30 &st, const std::string &ref) {
         EXPECT_EQ(ref, "ref-7");
         EXPECT_EQ(st.udwReportKind, 0u);
         EXPECT_EQ(st.udwAlarmType, 605u);
         EXPECT_EQ(st.dwAlarmSubType, 3);
         EXPECT_EQ(st.dwAlarmLevel, 2);
         EXPECT_EQ(st.ddwTimeStamp, 1798372800123LL);
         EXPECT_EQ(st.dwAlarmSeq, 44);  // a decimal text reads with the int32 getter
         EXPECT_EQ(st.udwIsAlarmSnapExisted, 1u);
         EXPECT_STREQ(st.szAlarmSrcName, "disk 1");
         EXPECT_STREQ(st.szDeviceID, "DEV-9");
         EXPECT_STREQ(st.szRelatedID, "R-1");
         // Source type 0 to 7: the ID is the index, the channel 0.
         EXPECT_EQ(st.dwChannelID, 0);
         EXPECT_EQ(st.wIndex, 5u);
         EXPECT_EQ(st.dwAlarmSrcType, 2);
         // No member of the body sets this; 255 is what the reader leaves there.
         EXPECT_EQ(st.audwExtra[4], 255u);
         // An alarm leaves the action at 0, whereas a resource report that sends no Action gets
         // 255.
         EXPECT_EQ(st.udwAction, 0u);
     }},
    {"no source type: 8, the ID is channel and type",
     alarmInfo("\"AlarmType\":\"DeviceOffline\",\"AlarmSrcID\":12"), 0,
     [](const AlarmInfoV30 &st, const std::string &) {
         EXPECT_EQ(st.udwAlarmType, 202u);
         // Without a source type the ID 12 is used twice, as channel and as source type, and the
         // index stays 0.
         EXPECT_EQ(st.dwChannelID, 12);
         EXPECT_EQ(st.dwAlarmSrcType, 12);
         EXPECT_EQ(st.wIndex, 0u);
         // The subtype was not sent. The largest int32 marks that, so it cannot be confused with a
         // subtype of 0.
         EXPECT_EQ(st.dwAlarmSubType, 0x7FFFFFFF);
     }},
    {"input alarm: hundreds and index, the ID as type",
     alarmInfo("\"AlarmType\":\"InputAlarmOn\",\"AlarmSrcType\":3,\"AlarmSrcID\":205"), 0,
     [](const AlarmInfoV30 &st, const std::string &) {
         EXPECT_EQ(st.udwAlarmType, 7u);
         // 205 splits into 205 / 100 = 2 for the channel and 205 % 100 = 5 for the index. The
         // alarm name decides this: source type 3 alone would make the whole ID the index.
         EXPECT_EQ(st.dwChannelID, 2);
         EXPECT_EQ(st.wIndex, 5u);
         // The ID replaces the source type 3 that was sent.
         EXPECT_EQ(st.dwAlarmSrcType, 205);
     }},
    {"source type 9", alarmInfo("\"AlarmType\":\"MotionAlarmOn\",\"AlarmSrcType\":9,\"AlarmSrcID\":1203"), 0,
     [](const AlarmInfoV30 &st, const std::string &) {
         // The same split by hundreds, 1203 into 12 and 3, but here the source type itself is
         // kept.
         EXPECT_EQ(st.dwChannelID, 12);
         EXPECT_EQ(st.wIndex, 3u);
         EXPECT_EQ(st.dwAlarmSrcType, 9);
     }},
    {"unknown, lower-case key, non-string type",
     kHead + "{\"alarminfo\":{\"alarmtype\":\"diskoffline\"}}", 0,
     [](const AlarmInfoV30 &st, const std::string &ref) {
         EXPECT_EQ(st.udwReportKind, 0u);  // the key is found in any case, the name is not
         // An unknown name is not a failure: the record is still delivered with 65535 as its type,
         // so callers have to handle that value.
         EXPECT_EQ(st.udwAlarmType, 65535u);
         EXPECT_EQ(ref, "");
     }},
    {"numeric type", alarmInfo("\"AlarmType\":605"), 0,
     [](const AlarmInfoV30 &st, const std::string &) { EXPECT_EQ(st.udwAlarmType, 65535u); }},
    {"alarm wins over resources",
     kHead + "{\"AlarmInfo\":{\"AlarmType\":\"IPCOffline\"},\"ResInfos\":" + resInfos(3) + ",\"Action\":2}", 0,
     [](const AlarmInfoV30 &st, const std::string &) {
         EXPECT_EQ(st.udwReportKind, 0u);
         EXPECT_EQ(st.udwAlarmType, 206u);
         EXPECT_EQ(st.udwResNum, 0u);
     }},
    {"related objects: the shorter of count and list",
     kHead + "{\"AlarmInfo\":{},\"RelatedObjects\":{\"ObjectNum\":5,\"ObjectList\":[{\"ObjectType\":3,"
             "\"ObjectID\":30},{\"ObjectID\":31},{\"ObjectType\":\"4\",\"ObjectID\":32}]}}",
     0,
     [](const AlarmInfoV30 &st, const std::string &) {
         // The count sent is 5 and the list has 3 items, so 3 are stored and reading past the list
         // is avoided.
         ASSERT_EQ(st.udwRelatedObjectNum, 3u);
         ASSERT_NE(st.pstRelatedObjects, nullptr);
         // The list is a tracked block, which the test hands back through freeAlarmLists.
         EXPECT_TRUE(MEM_IsTracked(st.pstRelatedObjects));
         EXPECT_EQ(st.pstRelatedObjects[0].udwObjectType, 3u);
         EXPECT_EQ(st.pstRelatedObjects[0].udwObjectID, 30u);
         EXPECT_EQ(st.pstRelatedObjects[1].udwObjectType, 65535u);  // preset, not sent
         EXPECT_EQ(st.pstRelatedObjects[2].udwObjectType, 0u);      // a string reads as 0 unsigned
     }},
    {"related objects: count not positive",
     kHead + "{\"AlarmInfo\":{},\"RelatedObjects\":{\"ObjectNum\":0,\"ObjectList\":[{\"ObjectID\":1}]}}", 0,
     [](const AlarmInfoV30 &st, const std::string &) {
         EXPECT_EQ(st.udwRelatedObjectNum, 0u);
         // No list is allocated for a count of 0, even though the body contains an item.
         EXPECT_EQ(st.pstRelatedObjects, nullptr);
     }},
    {"resources inline", kHead + "{\"ResInfos\":" + resInfos(3) + ",\"Action\":\"2\"}", 0,
     [](const AlarmInfoV30 &st, const std::string &) {
         EXPECT_EQ(st.udwReportKind, 1u);
         EXPECT_EQ(st.udwResNum, 3u);
         // Sent as the text "2" and read as a number, like the second sub-ID below; the object
         // type in the related objects is stricter and reads a text as 0.
         EXPECT_EQ(st.udwAction, 2u);
         EXPECT_EQ(st.astResInfo[2].udwResType, 2u);
         EXPECT_EQ(st.astResInfo[2].udwResID, 2u);
         EXPECT_EQ(st.astResInfo[2].udwFirstSubResID, 3u);
         EXPECT_EQ(st.astResInfo[2].udwSecondSubResID, 4u);
         EXPECT_EQ(st.pstFurtherRes, nullptr);
     }},
    {"resources beyond 1024", kHead + "{\"ResInfos\":" + resInfos(1030) + "}", 0,
     [](const AlarmInfoV30 &st, const std::string &) {
         // The number covers both places: 1,024 entries inline and the remaining 6 in
         // pstFurtherRes, where entry i sits at i - 1024, so entry 1029 is at 5.
         EXPECT_EQ(st.udwResNum, 1030u);
         EXPECT_EQ(st.udwAction, 255u);
         EXPECT_EQ(st.astResInfo[1023].udwResID, 1023u);
         ASSERT_NE(st.pstFurtherRes, nullptr);
         EXPECT_EQ(st.pstFurtherRes[0].udwResID, 1024u);
         EXPECT_EQ(st.pstFurtherRes[5].udwResID, 1029u);
     }},
    {"resource type preset", kHead + "{\"ResInfos\":[{\"ResID\":9}]}", 0,
     [](const AlarmInfoV30 &st, const std::string &) { EXPECT_EQ(st.astResInfo[0].udwResType, 255u); }},
    {"empty resource list", kHead + "{\"ResInfos\":[]}", 205, nullptr},
    {"door event",
     kHead + "{\"DoorEvent\":{\"AlarmType\":17,\"AlarmLevel\":1,\"TimeStamp\":9,\"AlarmSeq\":4,\"AlarmSrcID\":6,"
             "\"AlarmSrcName\":\"gate\"}}",
     0,
     [](const AlarmInfoV30 &st, const std::string &) {
         // A door event gets one fixed alarm type, and the number sent as AlarmType becomes the
         // subtype. The source ID fills the source type. An alarm point event works the same way
         // with 1402.
         EXPECT_EQ(st.udwAlarmType, 1403u);
         EXPECT_EQ(st.dwAlarmSubType, 17);
         EXPECT_EQ(st.dwAlarmSrcType, 6);
         EXPECT_EQ(st.ddwTimeStamp, 9);
         EXPECT_STREQ(st.szAlarmSrcName, "gate");
     }},
    {"alarm point event", kHead + "{\"AlarmPointEvent\":{\"AlarmType\":2}}", 0,
     [](const AlarmInfoV30 &st, const std::string &) {
         EXPECT_EQ(st.udwAlarmType, 1402u);
         EXPECT_EQ(st.dwAlarmSubType, 2);
     }},
    {"overlong texts are cut inside their fields",
     kHead + "{\"Reference\":\"" + std::string(400, 'r') + "\",\"AlarmInfo\":{\"AlarmSrcName\":\"" +
         std::string(100, 'n') + "\",\"DeviceID\":\"" + std::string(80, 'd') + "\"}}",
     0,
     [](const AlarmInfoV30 &st, const std::string &ref) {
         // 400 characters are cut to 259, leaving the last of the 260 bytes for the terminator.
         EXPECT_EQ(ref.size(), 259u);
         // strnlen keeps the check inside the field even if the terminator were missing; the
         // result would then be the full size and the comparison would fail.
         EXPECT_EQ(strnlen(st.szAlarmSrcName, sizeof(st.szAlarmSrcName)), sizeof(st.szAlarmSrcName) - 1);
         EXPECT_EQ(strnlen(st.szDeviceID, sizeof(st.szDeviceID)), sizeof(st.szDeviceID) - 1);
     }},
    {"no known member", kHead + "{\"Reference\":\"x\"}", 202, nullptr},
    {"no body", kHead, 202, nullptr},
    {"brace without its end", kHead + "{\"AlarmInfo\":", 202, nullptr},
    {"nesting deeper than any device sends", kHead + "{\"AlarmInfo\":" + std::string(5000, '[') +
                                                   std::string(5000, ']') + "}",
     202, nullptr},
};

// GoogleTest allows just letters, digits and underscores in these names and needs them to be
// unique, so "source type 9" becomes source_type_9. Two case names that differ only in punctuation
// would collide.
INSTANTIATE_TEST_SUITE_P(Pushes, EventMsgGolden, ::testing::ValuesIn(kV30Cases),
                         [](const ::testing::TestParamInfo<V30Case> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p != '\0'; ++p) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// Either null argument is refused with 102. The text "{}" in the second call shows that the
// missing record alone is enough.
TEST(EventMsg, NullArgumentsAre102)
{
    AlarmInfoV30 *pInfo = new AlarmInfoV30();
    EXPECT_EQ(COvraManager::parseOVRAEventMsg(nullptr, pInfo, nullptr), 102u);
    EXPECT_EQ(COvraManager::parseOVRAEventMsg("{}", nullptr, nullptr), 102u);
    delete pInfo;
}

// ---- the V2 reader ------------------------------------------------------------------------------------------------

struct V2Case {
    const char *name;
    std::string text;
    uint32_t ret;
    // Takes the record alone: this reader has no output for the reference, although a message
    // without one is refused.
    std::function<void(const OvraAlarmInfo &)> check;
};

void PrintTo(const V2Case &c, std::ostream *os)
{
    *os << c.name;
}

class AlarmDataGolden : public ::testing::TestWithParam<V2Case> {};

// Same course as the V30 test: parse, compare, check while the lists exist, then free them
// whatever the result was.
TEST_P(AlarmDataGolden, BodyToRecord)
{
    const V2Case &c = GetParam();
    OvraAlarmInfo st;
    std::memset(&st, 0, sizeof(st));
    EXPECT_EQ(COvraManager::parseOvraAlarmData(c.text.c_str(), &st), c.ret);
    if (c.check) {
        c.check(st);
    }
    freeAlarmLists(st);
}

// Here a missing Reference, a missing AlarmInfo, no body and 100 nested brackets give the same
// code, -1 as an unsigned value, where the V30 reader uses 202 for its failures.
const V2Case kV2Cases[] = {
    {"name to Ovra code to SDK type",
     alarmInfo("\"AlarmType\":\"LineDetectorCrossed\",\"TimeStamp\":77,\"AlarmSrcID\":4,\"AlarmSrcType\":1,"
               "\"DeviceID\":\"D\",\"RelatedID\":\"R\""),
     0,
     [](const OvraAlarmInfo &st) {
         EXPECT_EQ(st.udwAlarmType, 1003u);
         EXPECT_EQ(st.ddwTimeStamp, 77);
         // With source type 1 the ID 4 goes to the channel and the index stays 0; the V30 reader
         // does the reverse for source types 0 to 7.
         EXPECT_EQ(st.dwChannelID, 4);
         EXPECT_EQ(st.dwAlarmSrcType, 1);
         EXPECT_EQ(st.wIndex, 0u);
         EXPECT_STREQ(st.szDeviceID, "D");
         EXPECT_STREQ(st.szRelatedID, "R");
     }},
    {"an Ovra code without a map row stays", alarmInfo("\"AlarmType\":\"FenceCrossing\""), 0,
     [](const OvraAlarmInfo &st) { EXPECT_EQ(st.udwAlarmType, 103u); }},
    {"status alarms", alarmInfo("\"AlarmType\":\"IPCOffline\""), 0,
     [](const OvraAlarmInfo &st) { EXPECT_EQ(st.udwAlarmType, 206u); }},
    {"the name matches with its case only", alarmInfo("\"alarmtype\":\"fencecrossing\""), 0,
     [](const OvraAlarmInfo &st) { EXPECT_EQ(st.udwAlarmType, 65535u); }},
    {"source type 9", alarmInfo("\"AlarmSrcType\":9,\"AlarmSrcID\":305"), 0,
     [](const OvraAlarmInfo &st) {
         // 305 splits by hundreds into channel 3 and index 5, as in the V30 reader.
         EXPECT_EQ(st.dwChannelID, 3);
         EXPECT_EQ(st.wIndex, 5u);
     }},
    {"related objects without a type preset",
     kHead + "{\"Reference\":\"r\",\"AlarmInfo\":{},\"RelatedObjects\":{\"ObjectNum\":2,\"ObjectList\":"
             "[{\"ObjectID\":8},{\"ObjectType\":1},{\"ObjectType\":2}]}}",
     0,
     [](const OvraAlarmInfo &st) {
         // The count is the shorter side this time: 2 of the 3 listed objects are stored.
         ASSERT_EQ(st.udwObjectNum, 2u);
         ASSERT_NE(st.pstObjectList, nullptr);
         // A type not sent is 0 here, so it cannot be told from a type sent as 0; V30 presets
         // 65535.
         EXPECT_EQ(st.pstObjectList[0].udwObjectType, 0u);
         EXPECT_EQ(st.pstObjectList[0].udwObjectID, 8u);
         EXPECT_EQ(st.pstObjectList[1].udwObjectType, 1u);
     }},
    {"a count without a list names nothing",
     kHead + "{\"Reference\":\"r\",\"AlarmInfo\":{},\"RelatedObjects\":{\"ObjectNum\":9}}", 0,
     [](const OvraAlarmInfo &st) {
         // The 9 that was sent is dropped, so a loop up to the count never touches the null list.
         EXPECT_EQ(st.udwObjectNum, 0u);
         EXPECT_EQ(st.pstObjectList, nullptr);
     }},
    {"no reference", kHead + "{\"AlarmInfo\":{}}", static_cast<uint32_t>(-1), nullptr},
    {"no alarm", kHead + "{\"Reference\":\"r\"}", static_cast<uint32_t>(-1), nullptr},
    {"no body", "POST / HTTP/1.1\r\n\r\n", static_cast<uint32_t>(-1), nullptr},
    {"too deep", kHead + "{\"Reference\":\"r\",\"AlarmInfo\":{},\"x\":" + std::string(100, '[') +
                     std::string(100, ']') + "}",
     static_cast<uint32_t>(-1), nullptr},
};

INSTANTIATE_TEST_SUITE_P(Pushes, AlarmDataGolden, ::testing::ValuesIn(kV2Cases),
                         [](const ::testing::TestParamInfo<V2Case> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(AlarmData, NullArgumentsAre102)
{
    OvraAlarmInfo st = {};
    EXPECT_EQ(COvraManager::parseOvraAlarmData(nullptr, &st), 102u);
    EXPECT_EQ(COvraManager::parseOvraAlarmData("{}", nullptr), 102u);
}

// ---- resource changes, passenger flow, alarm listen ----------------------------------------------------------------

TEST(ResChange, FirstSixtyFourEntriesAndTheCountAsSent)
{
    std::unique_ptr<OvraResChangeInfo> p(new OvraResChangeInfo());
    std::string text = kHead + "{\"Reference\":\"chg\",\"Action\":3,\"Num\":70,\"ResInfos\":" + resInfos(70) + "}";
    ASSERT_EQ(COvraManager::parseOvraEventData(text.c_str(), p.get()), 0u);
    EXPECT_STREQ(p->szReference, "chg");
    EXPECT_EQ(p->udwAction, 3u);
    // Larger than the number of entries stored, so code that walks the array has to stop at 64
    // itself.
    EXPECT_EQ(p->udwNum, 70u);
    EXPECT_EQ(p->astResChangeInfo[63].udwResID, 63u);
    EXPECT_EQ(p->astResChangeInfo[63].udwResType, 0u);
    // The array has room past the 64th entry, but the reader leaves it untouched: a copied entry
    // 64 would show ID 64 here.
    EXPECT_EQ(p->astResChangeInfo[64].udwResID, 0u);

    std::unique_ptr<OvraResChangeInfo> q(new OvraResChangeInfo());
    // A body that lacks the needed members gives 204, and a message without a body gives -1. A
    // null text also gives -1 here, not the 102 of the other readers.
    EXPECT_EQ(COvraManager::parseOvraEventData((kHead + "{\"Num\":1}").c_str(), q.get()), 204u);
    EXPECT_EQ(COvraManager::parseOvraEventData(kHead.c_str(), q.get()), static_cast<uint32_t>(-1));
    EXPECT_EQ(COvraManager::parseOvraEventData(nullptr, q.get()), static_cast<uint32_t>(-1));
}

// The channel comes from the first path segment, so "/12/PeopleCounting" gives 12, and the counts
// come from the JSON body, where OutNum may be text.
TEST(PassengerFlow, ChannelFromThePathAndTheCounts)
{
    const std::string body = "{\"ReportTime\":1700000000,\"ObjectInfo\":{\"PeopleCounting\":{\"Interval\":60,"
                             "\"InNum\":3,\"OutNum\":\"2\",\"TotalInNum\":30,\"TotalOutNum\":20}}}";
    PassengerFlowInfo st = {};
    ASSERT_EQ(COvraManager::parsePassengerFlowData(("/12/PeopleCounting " + body).c_str(), &st), 0u);
    EXPECT_EQ(st.udwChannelID, 12u);
    EXPECT_EQ(st.ddwReportTime, 1700000000);
    EXPECT_EQ(st.dwInterval, 60);
    EXPECT_EQ(st.dwInNum, 3);
    EXPECT_EQ(st.dwOutNum, 2);
    EXPECT_EQ(st.dwTotalInNum, 30);
    EXPECT_EQ(st.dwTotalOutNum, 20);

    struct Case {
        const char *name;
        std::string text;
        uint32_t ret;
    };
    // -1 means the path or the body could not be used, and 204 that the body was read but lacks an
    // object. The segment needs a slash after it and must be shorter than eight characters.
    const Case kCases[] = {
        {"first segment of eight characters", "/12345678/x " + body, static_cast<uint32_t>(-1)},
        {"no second slash", "/12 " + body, static_cast<uint32_t>(-1)},
        {"no object info", "/1/x {\"ReportTime\":1}", 204},
        {"no counting", "/1/x {\"ObjectInfo\":{}}", 204},
        {"no body", "/1/x", static_cast<uint32_t>(-1)},
    };
    for (const Case &c : kCases) {
        PassengerFlowInfo stOne = {};
        EXPECT_EQ(COvraManager::parsePassengerFlowData(c.text.c_str(), &stOne), c.ret) << c.name;
    }
    EXPECT_EQ(COvraManager::parsePassengerFlowData(nullptr, &st), 102u);
}

// The return value works the other way round from the other parsers: 1 means the head was filled,
// 0 that there was nothing to report. An alarm type that is present but unknown, or not a string,
// still counts as success with code 65535.
TEST(AlarmListen, HeadFromTheAlarmAndItsTypeTable)
{
    struct Case {
        const char *name;
        std::string body;
        uint32_t ret;
        uint32_t code;
    };
    const Case kCases[] = {
        {"known type", "{\"AlarmInfo\":{\"AlarmType\":\"InputAlarmOn\",\"AlarmSrcType\":1,\"AlarmSrcID\":4,"
                       "\"TimeStamp\":99}}",
         1, 7},
        {"unknown type", "{\"AlarmInfo\":{\"AlarmType\":\"Nothing\"}}", 1, 65535},
        {"type not a string", "{\"AlarmInfo\":{\"AlarmType\":7}}", 1, 65535},
        {"no type", "{\"AlarmInfo\":{\"AlarmSrcID\":4}}", 0, 0},
        {"no alarm", "{\"Other\":{}}", 0, 0},
        {"no body", "", 0, 0},
    };
    for (const Case &c : kCases) {
        // A fresh zeroed head per case, so the expected code 0 shows that a failing call leaves no
        // type behind.
        AlarmListenHead st = {};
        EXPECT_EQ(COvraManager::getAlarmListenInfo((kHead + c.body).c_str(), &st), c.ret) << c.name;
        EXPECT_EQ(st.udwAlarmCode, c.code) << c.name;
    }
    AlarmListenHead st = {};
    ASSERT_EQ(COvraManager::getAlarmListenInfo((kHead + kCases[0].body).c_str(), &st), 1u);
    // Source type and ID are passed on as sent, with no split into channel and index.
    EXPECT_EQ(st.dwAlarmSrcType, 1);
    EXPECT_EQ(st.dwAlarmSrcID, 4);
    EXPECT_EQ(st.ddwTimeStamp, 99);
}

TEST(PushBody, BodyFromTheFirstBraceAndBoundedNesting)
{
    EXPECT_STREQ(PushBody::findBody("POST /a HTTP/1.1\r\n\r\n{\"k\":1}"), "{\"k\":1}");
    EXPECT_EQ(PushBody::findBody("no body"), nullptr);
    // An opening brace alone is not enough; the object must also be closed.
    EXPECT_EQ(PushBody::findBody("{ never closed"), nullptr);
    EXPECT_EQ(PushBody::findBody(nullptr), nullptr);
    std::string deep = std::string(PushBody::kMaxDepth, '[');
    // The outer object counts as one level, so kMaxDepth - 1 arrays inside it reach the limit
    // exactly and are accepted. One array more, in the check after this, is refused.
    EXPECT_NE(PushBody::findBody(("{\"a\":" + deep.substr(1) + std::string(PushBody::kMaxDepth - 1, ']') + "}").c_str()),
              nullptr);
    EXPECT_EQ(PushBody::findBody(("{\"a\":" + deep + std::string(PushBody::kMaxDepth, ']') + "}").c_str()), nullptr);
    // Brackets inside strings do not count, escaped quotes do not end them.
    EXPECT_NE(PushBody::findBody(("{\"a\":\"\\\"" + std::string(200, '[') + "\"}").c_str()), nullptr);
}

}  // namespace
