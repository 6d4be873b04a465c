// The readers of pushed smart events: one table of bodies per record family
// and the fields and counts they give, the caps at their limit and one past,
// and the sizes a device announces. Every case frees its record and must
// leave no tracked allocation behind.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/bp/mem_management.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/ovra/request/ovra_manager.h"

namespace {

using namespace ns_Velkit;

// "hello" and the bytes 0 1 2 3 4.
constexpr const char *kHello = "aGVsbG8=";
// The first decoded byte is 0, so a string comparison would stop at once. Checks on this payload
// therefore compare memory over a given length.
constexpr const char *kFiveBytes = "AAECAwQ=";

// One row of a table: the text handed to the parser, the return code expected and what the filled
// record must then hold. Rows are written as brace lists, so the order of the fields matters.
template <typename Record>
struct Golden {
    const char *name;
    std::string text;
    uint32_t ret;
    // May be null for rows where just the return code and the freeing matter. runGoldens tests it
    // before the call.
    std::function<void(const Record &)> check;
};

// Runs each row on a fresh record: parse, check, free, then compare the number of live tracked
// allocations. The record is freed whatever the parser returned, so a parser that fails halfway
// must leave it in a state freeAlarmLists can handle.
template <typename Record, typename Parse>
void runGoldens(const std::vector<Golden<Record>> &cases, Parse &&parse)
{
    for (const Golden<Record> &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each row, so a leak is reported under the name of the row that caused it
        // and doesn't carry over into the next.
        size_t udwLive = MEM_LiveCount();
        // The parentheses value-initialise the record, so in a plain struct a field the parser
        // never touches reads 0. Several rows rely on this to tell an untouched field from one set
        // to a default such as 255.
        std::unique_ptr<Record> pRecord(new Record());
        // A wrong code doesn't end the row: the check, the freeing and the leak count still
        // follow.
        EXPECT_EQ(parse(c.text.c_str(), pRecord.get()), c.ret);
        if (c.check) {
            // An ASSERT that fails inside a check returns from that lambda alone, so the freeing
            // below still runs.
            c.check(*pRecord);
        }
        freeAlarmLists(*pRecord);
        // Compared with the starting count instead of 0, as other tracked allocations may be alive
        // for the whole run.
        EXPECT_EQ(MEM_LiveCount(), udwLive) << "the record does not own everything it was given";
    }
}

// A JSON list of n items made by item(i).
std::string listOf(int n, const std::function<std::string(int)> &item)
{
    // With n = 0 the loop is skipped and the result is "[]", which the fire alarm test uses for a
    // point without positions. With n = 3 the items are joined as "[a,b,c]".
    std::string out = "[";
    for (int i = 0; i < n; ++i) {
        out += (i == 0 ? "" : ",") + item(i);
    }
    return out + "]";
}

// The announced size is independent of the data, so a row can claim any size for the same short
// text. An honest size here is 8, the length of the base64 text, which decodes to 5 bytes. Callers
// that need more keys in the same object write their own opening brace and append this text with
// substr(1), which drops the one here.
std::string picture(const char *pszData, uint32_t udwSize)
{
    return std::string("{\"Name\":\"p.jpg\",\"Size\":") + std::to_string(udwSize) + ",\"Data\":\"" + pszData + "\"}";
}

// n may count the zero that ends the literal: holds(p, "hello", 6) also demands a zero after the
// five decoded bytes. The buffer must be at least n bytes long, and a null buffer gives false
// before anything is compared.
bool holds(const uint8_t *pData, const char *pszBytes, size_t n)
{
    return pData != nullptr && std::memcmp(pData, pszBytes, n) == 0;
}

// A request line and the blank line that ends the headers, put before the JSON so the person
// parser has to find where the body begins.
const std::string kPost = "POST /OVRA/V1.0/System/Event/Notification/PersonInfo HTTP/1.1\r\n\r\n";

// ---- person events, library persons and face pass records

std::string faceRecord(int i)
{
    // The IDs start at 100, so a record's position can be read from its ID: item 1 is 101. The
    // record also exceeds or contradicts its own counts on purpose: ten identifications, and three
    // library IDs announced where two are sent, one of them a text.
    return "{\"RecordID\":" + std::to_string(100 + i) +
           ",\"PassingTime\":1798372800123,\"ChannelName\":\"Gate\",\"CompareInfo\":{\"Similarity\":91,"
           "\"PersonInfo\":{\"PersonID\":7,\"PersonName\":\"Ana\",\"BelongLibNum\":3,\"BelongLibIDList\":[4,\"x\"],"
           "\"IdentificationNum\":10,\"IdentificationList\":" +
           listOf(10, [](int k) { return "{\"Type\":1,\"Number\":\"N" + std::to_string(k) + "\"}"; }) +
           ",\"ImageNum\":1,\"ImageList\":[{\"FaceID\":3," + picture(kHello, 8).substr(1) +
           "],\"Staff\":{\"DeptName\":\"Ops\"}},"
           "\"SnapshotImage\":{\"BigImage\":" + picture(kFiveBytes, 8) + ",\"Area\":{\"left\":-2,\"bottom\":9}},"
           "\"PersonAttr\":{\"Gender\":1}}}";
}

// Covers the caps of the person event, its defaults for keys that weren't sent, and bodies that
// lack parts or are missing altogether.
TEST(SmartParsers, PersonEvents)
{
    std::vector<Golden<PersonEventInfo>> cases = {
        {"three faces sent, two kept, each with its person and pictures",
         kPost + "{\"Reference\":\"r-1\",\"PersonEventInfo\":{\"ID\":5,\"FaceInfoNum\":3,\"FaceInfoList\":" +
             listOf(3, faceRecord) + ",\"FinishFaceNum\":41,\"FinishFaceList\":" +
             listOf(41, [](int i) { return "{\"FaceID\":" + std::to_string(i) + "}"; }) + "}}",
         0,
         [](const PersonEventInfo &st) {
             EXPECT_STREQ(st.szReference, "r-1");
             EXPECT_EQ(st.udwID, 5u);
             // The key is absent from a body that does have an event node, so the field gets its
             // "not sent" value. The row without an event node expects 0 for the same field.
             EXPECT_EQ(st.udwNotificationType, 0xFFFFFFFFu);
             // Three records are sent and two are kept, so the count must drop to the number of
             // usable entries in the fixed array.
             EXPECT_EQ(st.udwFaceInfoNum, 2u);
             // 41 finished faces are sent, one past the cap of 40. The next line reads the last
             // slot, index 39, which holds ID 39 because the IDs run from 0.
             EXPECT_EQ(st.udwFinishFaceNum, 40u);
             EXPECT_EQ(st.audwFinishFaceID[39], 39u);
             const FacePassRecordInfo &f = st.astFaceInfoList[1];
             EXPECT_EQ(f.udwRecordID, 101u);
             // This value needs more than 32 bits, so it fails if the time passes through a 32-bit
             // integer on the way.
             EXPECT_EQ(f.ddwPassingTime, 1798372800123LL);
             EXPECT_EQ(f.udwSimilarity, 91u);
             EXPECT_EQ(f.dwLeft, -2);
             EXPECT_EQ(f.dwBottom, 9);
             // The announced size was 8, the length of the text. After decoding, the field holds
             // the number of bytes in the buffer.
             EXPECT_EQ(f.stBigImage.udwSize, 5u);
             // The sixth byte lies past the five announced by udwSize: the buffer carries an extra
             // zero at its end.
             EXPECT_TRUE(holds(f.stBigImage.pData, "\0\1\2\3\4\0", 6));
             // Body attributes read, face attributes left at 255.
             EXPECT_EQ(f.udwGender, 1u);
             EXPECT_EQ(f.udwAgeRange, 255u);
             EXPECT_EQ(f.udwFaceGender, 255u);
             // Defaults differ from field to field: this reserved face entry stays at 0, while the
             // body entry checked next is set to 65535.
             EXPECT_EQ(f.audwFaceReserved[2], 0u);
             EXPECT_EQ(f.audwBodyReserved[1], 65535u);
             const OvraPersonInfo &p = f.stPersonInfo;
             EXPECT_STREQ(p.szPersonName, "Ana");
             EXPECT_EQ(p.udwType, 0xFFFFFFFFu);
             // Ten identifications are sent and eight kept. The entry at index 7, checked next, is
             // the last one that fits and must still be filled.
             EXPECT_EQ(p.udwIdentificationNum, 8u);
             EXPECT_STREQ(p.astIdentificationList[7].szNumber, "N7");
             EXPECT_EQ(p.udwBelongLibNum, 2u);  // three announced, two sent
             EXPECT_EQ(p.pudwBelongLibIDList[0], 4u);
             EXPECT_EQ(p.pudwBelongLibIDList[1], 0u);  // a text is no ID
             EXPECT_EQ(p.udwImageNum, 1u);
             EXPECT_EQ(p.astImageList[0].udwFaceID, 3u);
             // The picture object carries no such key, so this is the default, next to a FaceID
             // that was sent.
             EXPECT_EQ(p.astImageList[0].dwModelStatus, 255);
             EXPECT_TRUE(holds(p.astImageList[0].stImage.pData, "hello", 6));
             EXPECT_STREQ(p.szDeptName, "Ops");
         }},
        {"one face announced two: the count names what was read",
         kPost + "{\"PersonEventInfo\":{\"FaceInfoNum\":2,\"FaceInfoList\":[{\"RecordID\":1}],"
                 "\"FinishFaceNum\":2,\"FinishFaceList\":[{\"FaceID\":8}]}}",
         0,
         [](const PersonEventInfo &st) {
             // Here the lists are shorter than announced. A reader that trusted the count of 2
             // would offer a second entry that was never filled.
             EXPECT_EQ(st.udwFaceInfoNum, 1u);
             EXPECT_EQ(st.udwFinishFaceNum, 1u);
             EXPECT_EQ(st.astFaceInfoList[0].udwType, 255u);
         }},
        {"no event node: the reference only", kPost + "{\"Reference\":\"only\"}", 0,
         [](const PersonEventInfo &st) {
             EXPECT_STREQ(st.szReference, "only");
             // Without the event node its defaults aren't applied either, so the field keeps the 0
             // the record was created with.
             EXPECT_EQ(st.udwNotificationType, 0u);
         }},
        {"no body", kPost + "no json", static_cast<uint32_t>(-1), nullptr},
    };
    // The parsers are static members, so their address can be called like a plain function with
    // the text and the record.
    runGoldens(cases, &COvraManager::parsePersonAlarmData);
    // Kept outside the table because a row always passes a text and a record. A null argument has
    // its own code, 102, distinct from the -1 for a missing body.
    EXPECT_EQ(COvraManager::parsePersonAlarmData(nullptr, nullptr), 102u);
}

// ---- structured face, body and vehicle items

TEST(SmartParsers, StructuredItems)
{
    // 1,600 characters would decode to more than the field holds; the first
    // 1,024 of them are decoded.
    std::string strFeature;
    // Each 8-character group decodes to 6 bytes without padding, so the groups can be joined into
    // one valid base64 text of 200 * 8 = 1,600 characters.
    for (int i = 0; i < 200; ++i) {
        strFeature += "aGVsbG8h";  // "hello!"
    }
    // The counts and lists disagree in both directions. VehicleNum says 3 while five are sent, and
    // the first rule announces three points while two are sent. In both cases the smaller number
    // has to win.
    std::string text =
        "{\"StructureInfo\":{\"ObjInfo\":{"
        "\"FaceNum\":2,\"FaceInfoList\":[{\"FaceID\":1,\"Feature\":\"" + std::string(kHello) +
        "\",\"RuleInfo\":{\"RuleType\":3,\"PointNum \":3,\"PointList\":[{\"X\":1,\"Y\":2},{\"X\":3,\"Y\":4}]}},"
        "{\"FaceID\":2,\"Feature\":\"" + strFeature + "\",\"RuleInfo\":{\"PointNum\":2,\"PointList\":[{}]}}],"
        "\"PersonNum\":1,\"PersonInfoList\":[{\"PersonID\":9,\"AttributeInfo\":{\"Gender\":2}}],"
        "\"VehicleNum\":3,\"VehicleInfoList\":" + listOf(5, [](int i) {
            return "{\"ID\":" + std::to_string(i) + "}";
        }) + ",\"NonMotorVehicleNum\":1,\"NonMotorVehicleInfoList\":[{\"ID\":4,\"PersonOnNoVehicleNum\":3,"
             "\"PersonOnNoVehicleInfoList\":[{\"Gender\":1}],\"LaneInfo\":{\"ID\":6,\"Description\":\"L6\"}}]},"
        "\"ImageNum\":1,\"ImageInfoList\":[{\"Index\":1," + picture(kHello, 9).substr(1) + "]}}";
    std::vector<Golden<StructDataInfo>> cases = {
        {"every object kind", text, 0,
         [](const StructDataInfo &st) {
             // The lines below index the list, so a wrong count has to end the check here.
             ASSERT_EQ(st.udwFaceNum, 2u);
             const SmartRuleInfo *pRule = st.pstFaceInfoList[0].pstRuleInfo;
             ASSERT_NE(pRule, nullptr);
             EXPECT_EQ(pRule->udwRuleType, 3u);
             // The rule sends RuleType but not this key, so a sent value and a default stand side
             // by side in one object.
             EXPECT_EQ(pRule->udwTrigerType, 255u);
             EXPECT_EQ(pRule->udwPointNum, 2u);  // three announced, two sent
             EXPECT_EQ(pRule->pstPointList[1].udwY, 4u);
             EXPECT_TRUE(holds(st.pstFaceInfoList[0].byFeature, "hello", 5));
             // "PointNum" without its trailing blank is not the devices' key.
             EXPECT_EQ(st.pstFaceInfoList[1].pstRuleInfo->udwPointNum, 0u);
             // With no points read there is no list either, so code that walks the points has to
             // go by the count and not expect a pointer.
             EXPECT_EQ(st.pstFaceInfoList[1].pstRuleInfo->pstPointList, nullptr);
             // 1,024 characters are 128 groups of 6 bytes, 768 bytes in all. The last group begins
             // at 127 * 6 = 762, and the seventh byte compared, at offset 768, must be zero.
             EXPECT_TRUE(holds(st.pstFaceInfoList[1].byFeature + 762, "hello!\0", 7));
             EXPECT_EQ(st.pstFaceInfoList[1].udwGender, 255u);
             ASSERT_EQ(st.udwPersonNum, 1u);
             EXPECT_EQ(st.pstPersonInfoList[0].udwGender, 2u);
             // The default of this field is 65535, while other attributes of the same family use
             // 255. The value has to be checked per field.
             EXPECT_EQ(st.pstPersonInfoList[0].udwMovingDirection, 65535u);
             ASSERT_EQ(st.udwVehicleNum, 3u);
             // The IDs sent are 0 to 4, so the third vehicle having ID 2 shows that the first
             // three were kept, in order.
             EXPECT_EQ(st.pstVehicleInfoList[2].udwID, 2u);
             EXPECT_EQ(st.pstVehicleInfoList[2].udwVehicleType, 65535u);
             ASSERT_NE(st.pstVehicleInfoList[0].pstLaneInfo, nullptr);  // attached without "LaneInfo"
             EXPECT_EQ(st.pstVehicleInfoList[0].pstLaneInfo->udwID, 0u);
             ASSERT_EQ(st.udwNonMotorVehicleNum, 1u);
             const SingleNonMotorVehInfo &nm = st.pstNonMotorVehicleInfoList[0];
             // Three persons are announced and one is sent. The same rule holds for a list nested
             // inside a list item.
             EXPECT_EQ(nm.udwPersonOnNoVehicleNum, 1u);
             EXPECT_EQ(nm.pstPersonOnNoVehicleInfoList[0].udwGender, 1u);
             EXPECT_EQ(nm.pstPersonOnNoVehicleInfoList[0].udwBagFlag, 255u);
             EXPECT_EQ(nm.pstPersonOnNoVehicleInfoList[0].audwReserved[2], 65535u);
             EXPECT_STREQ(nm.pstLaneInfo->szDescription, "L6");
             ASSERT_EQ(st.udwImageNum, 1u);
             EXPECT_EQ(st.pstImageInfoList[0].udwSize, 5u);
             EXPECT_EQ(st.pstImageInfoList[0].udwFormat, 255u);
             EXPECT_EQ(st.pstImageInfoList[0].udwDataType, 0u);  // not read for structured data
         }},
        {"pictures without objects",
         "{\"StructureInfo\":{\"ImageNum\":2,\"ImageInfoList\":[{\"Size\":3},{\"Size\":4}]}}", 0,
         [](const StructDataInfo &st) {
             // One sum covers the four object counts, since the "ObjInfo" node that would hold
             // them is missing. Its absence must not stop the pictures from being read.
             EXPECT_EQ(st.udwFaceNum + st.udwPersonNum + st.udwVehicleNum + st.udwNonMotorVehicleNum, 0u);
             // Pictures that carry a size but no data still count as list entries.
             EXPECT_EQ(st.udwImageNum, 2u);
         }},
        {"a count of 0 with a list: nothing read",
         "{\"StructureInfo\":{\"ObjInfo\":{\"FaceNum\":0,\"FaceInfoList\":[{\"FaceID\":1}],\"VehicleNum\":2}}}", 0,
         [](const StructDataInfo &st) {
             EXPECT_EQ(st.udwFaceNum, 0u);
             // The list itself was sent with one face, but a count of 0 means no memory is
             // allocated for it.
             EXPECT_EQ(st.pstFaceInfoList, nullptr);
             EXPECT_EQ(st.udwVehicleNum, 0u);  // announced without a list
         }},
    };
    // This parser fills two records. The table follows the data record, so the lambda supplies a
    // head that is dropped afterwards. It isn't freed, so tracked memory attached to it would show
    // up in the live count.
    runGoldens(cases, [](const char *pszText, StructDataInfo *pst) {
        StructAlarmInfo stHead = {};
        return COvraManager::parseStructAlarmData(pszText, &stHead, pst);
    });
}

// The counterpart of the test above: here the head is checked and the data record is the one
// thrown away.
TEST(SmartParsers, StructuredHead)
{
    std::vector<Golden<StructAlarmInfo>> cases = {
        {"head fields and a known alarm type",
         "{\"Reference\":\"s\",\"SrcID\":4,\"SrcName\":\"Cam\",\"RelatedID\":\"rel\",\"AlarmType\":\"MotionAlarmOn\"}",
         0,
         [](const StructAlarmInfo &st) {
             EXPECT_EQ(st.udwSrcID, 4u);
             EXPECT_STREQ(st.szSrcName, "Cam");
             EXPECT_EQ(st.udwNotificationType, 0xFFFFFFFFu);
             // The expected number is looked up by name, so the test doesn't depend on the table's
             // numbering. The next line is needed because an unknown name on both sides would also
             // compare equal.
             EXPECT_EQ(st.udwAlarmType, COvraManager::getAlarmTypeByName("MotionAlarmOn"));
             EXPECT_NE(st.udwAlarmType, 65535u);
         }},
        {"an alarm type the table does not know", "{\"AlarmType\":\"NoSuchAlarm\"}", 0,
         [](const StructAlarmInfo &st) { EXPECT_EQ(st.udwAlarmType, 65535u); }},
        {"a body cut before its end", "{\"Reference\":\"s\",\"Sub\":{\"SrcID\":4}", static_cast<uint32_t>(-1), nullptr},
    };
    // The data record exists only in this lambda, so it must be freed here, before runGoldens
    // compares the live count. The return code is kept in a variable for that reason.
    runGoldens(cases, [](const char *pszText, StructAlarmInfo *pst) {
        StructDataInfo stData = {};
        uint32_t udwRet = COvraManager::parseStructAlarmData(pszText, pst, &stData);
        freeAlarmLists(stData);
        return udwRet;
    });
}

// ---- face snapshots

std::string snapshot(int iEventType, const std::string &strCompare)
{
    // An empty strCompare leaves the "CompareInfo" key out altogether, which is a different case
    // from sending an empty object.
    return "POST /Face/Snapshot HTTP/1.1\r\n\r\n{\"RecordID\":12,\"ChannelName\":\"Door\",\"EventType\":" +
           std::to_string(iEventType) + (strCompare.empty() ? "" : ",\"CompareInfo\":" + strCompare) + "}";
}

// A key with its value and no outer braces, ready to be placed inside a "CompareInfo" object. The
// big and small pictures have different data, so a reader that swapped them would fail the checks.
const std::string kSnapshotImage = std::string("\"SnapshotImage\":{\"Area\":{\"left\":5},\"BigImage\":") +
                                   picture(kHello, 8) + ",\"SmallImage\":" + picture(kFiveBytes, 8) + "}";

// The event type decides what must be present. Type 2 without a member picture and type 1 without
// a snapshot both give 210, type 3 stops after the head, and type 4 passes even without compare
// information.
TEST(SmartParsers, FaceSnapshots)
{
    // Asked from the code under test, so the oversized row stays one past the limit if the limit
    // changes.
    const uint32_t udwWork = COvraManager::getPicMemSize();
    // Each list goes past its cap: seven custom values where five are kept, and 49 database IDs
    // where 48 are kept.
    std::string strMember = "\"MemberInfo\":{\"MemberID\":3,\"Name\":\"Bo\",\"CustomNum\":7,\"CustomValueList\":" +
                            listOf(7, [](int i) { return "{\"ID\":" + std::to_string(i) + ",\"Value\":\"v\"}"; }) +
                            ",\"DatabaseNum\":49,\"DatabaseIDList\":" +
                            listOf(49, [](int i) { return std::to_string(i + 1); }) +
                            ",\"Semi\":" + picture(kHello, 8) + ",\"Image\":" + picture(kFiveBytes, 8) + "}";
    std::vector<Golden<FaceSnapshotInfo>> cases = {
        {"a match with its member and pictures", snapshot(2, "{\"Similarity\":88," + strMember + "," + kSnapshotImage + "}"),
         0,
         [](const FaceSnapshotInfo &st) {
             EXPECT_EQ(st.udwRecordID, 12u);
             EXPECT_STREQ(st.szChannelName, "Door");
             EXPECT_EQ(st.udwSimilarity, 88u);
             const FaceMemberInfo &m = st.stMemberInfo;
             EXPECT_STREQ(m.szName, "Bo");
             EXPECT_EQ(m.udwGender, 255u);
             EXPECT_EQ(m.udwCustomNum, 5u);
             // Index 4 is the last custom value kept. Its entry has an ID and a value but no
             // status, so this is a default.
             EXPECT_EQ(m.astCustomValueList[4].udwModelStatus, 255u);
             EXPECT_EQ(m.udwDatabaseNum, 48u);
             // The IDs start at 1, so the last kept slot, index 47, holds 48. The 49th is dropped.
             EXPECT_EQ(m.audwDatabaseID[47], 48u);
             EXPECT_EQ(m.stMemberImage.udwSize, 5u);
             // "Image" was sent with the five bytes and "Semi" with "hello", so these two checks
             // also show that each key reached its own field.
             EXPECT_TRUE(holds(m.stMemberImage.pData, "\0\1\2\3\4", 5));
             EXPECT_TRUE(holds(m.stSemiImage.pData, "hello", 5));
             EXPECT_EQ(st.stSnapshotImage.udwLeft, 5u);
             EXPECT_TRUE(holds(st.stSnapshotImage.stBigImage.pData, "hello", 6));
             EXPECT_EQ(st.stSnapshotImage.stSmallImage.udwSize, 5u);
         }},
        {"a match whose member has no picture", snapshot(2, "{\"MemberInfo\":{\"MemberID\":3}," + kSnapshotImage + "}"),
         210, nullptr},
        {"event type 3: the head only", snapshot(3, "{" + kSnapshotImage + "}"), 0,
         [](const FaceSnapshotInfo &st) {
             EXPECT_EQ(st.udwEventType, 3u);
             // The body did contain a snapshot with pictures. For event type 3 it is passed over,
             // so no buffer may appear.
             EXPECT_EQ(st.stSnapshotImage.stBigImage.pData, nullptr);
         }},
        {"a capture without its snapshot", snapshot(1, "{\"Similarity\":1}"), 210, nullptr},
        {"a capture without compare information", snapshot(4, ""), 0, nullptr},
        {"a snapshot without its area",
         snapshot(1, "{\"SnapshotImage\":{\"SmallImage\":" + picture(kHello, 8) + "}}"), 204, nullptr},
        {"a small picture larger than a picture's memory: left out",
         snapshot(1, "{\"SnapshotImage\":{\"Area\":{},\"SmallImage\":" + picture(kHello, udwWork + 1) + "}}"), 0,
         [](const FaceSnapshotInfo &st) { EXPECT_EQ(st.stSnapshotImage.stSmallImage.pData, nullptr); }},
        {"no body", "{", 202, nullptr},
    };
    // The failing rows matter for the leak count as well: they may return after some fields were
    // filled, and freeing the record must still bring the count back.
    runGoldens(cases, &COvraManager::parseFaceSnapshotOVRAMsg);
}

// ---- vehicles and parking

std::string passRecord(const std::string &strMore)
{
    // strMore is placed just before the closing brace, so it must be empty or begin with a comma.
    // Each record sends a panorama with data, which the reader is expected to leave undecoded.
    return "{\"RecordID\":1,\"ChannelName\":\"Lane 1\",\"PlateAttr\":{\"Plate\":\"AB-123\"},"
           "\"VehicleAttr\":{\"SpeedValue\":42.5},\"PanoImage\":" +
           picture(kHello, 8) + strMore + "}";
}

TEST(SmartParsers, VehicleEvents)
{
    const uint32_t udwWork = COvraManager::getPicMemSize();
    // The count is fixed at 5 whatever list is given, so each row that uses this also tests a
    // count larger than its list.
    auto event = [](const std::string &strList) {
        return "{\"Reference\":\"v\",\"SrcID\":3,\"VehicleEventInfo\":{\"ID\":2,\"VehicleInfoNum\":5,"
               "\"VehicleInfoList\":" + strList + "}}";
    };
    std::vector<Golden<VehicleSnapshotInfo>> cases = {
        {"five announced, two sent, pictures decoded",
         event("[" + passRecord(",\"PlateImage\":" + picture(kHello, 8)) + "," +
               passRecord(",\"VehicleImage\":" + picture(kFiveBytes, 8)) + "]"),
         0,
         [](const VehicleSnapshotInfo &st) {
             EXPECT_STREQ(st.szReference, "v");
             EXPECT_EQ(st.udwSrcID, 3u);
             EXPECT_EQ(st.udwNotificationType, 255u);
             // Five were announced and two sent. The loop over vehicles has to follow the list, or
             // it would run into entries that don't exist.
             ASSERT_EQ(st.udwVehicleInfoNum, 2u);
             const VehPassRecordInfo &a = st.pstVehicleInfoList[0];
             EXPECT_STREQ(a.szPlate, "AB-123");
             EXPECT_FLOAT_EQ(a.fSpeedValue, 42.5f);
             EXPECT_EQ(a.udwVehicleType, 65535u);
             EXPECT_EQ(a.udwMonitorAlarmType, 0xFFFFFFFFu);
             EXPECT_TRUE(holds(a.stPlateImage.pData, "hello", 6));
             // The first vehicle has no "VehicleImage" at all, yet the picture's type still gets
             // its default.
             EXPECT_EQ(a.stVehicleImage.udwType, 255u);
             // The panorama is named, its data stays on the device.
             EXPECT_EQ(a.stPanoImage.udwSize, 8u);
             // The size of 8 with no buffer shows that a size alone doesn't promise data. Code
             // reading a picture has to test pData first.
             EXPECT_EQ(a.stPanoImage.pData, nullptr);
             // Taken from the second record, which sends this picture in place of the plate, so
             // the two records must not share picture fields.
             EXPECT_TRUE(holds(st.pstVehicleInfoList[1].stVehicleImage.pData, "\0\1\2\3\4\0", 6));
         }},
        {"announced sizes beyond a picture's memory are not decoded",
         event("[" + passRecord(",\"PlateImage\":" + picture(kHello, 4294967295u) + ",\"VehicleImage\":" +
                                picture(kHello, udwWork)) + "]"),
         0,
         [](const VehicleSnapshotInfo &st) {
             ASSERT_EQ(st.udwVehicleInfoNum, 1u);
             // The announced size was 4294967295, the largest 32-bit value. Adding 1 to it in 32
             // bits gives 0, so it has to be rejected before any such sum is used as a buffer
             // length.
             EXPECT_EQ(st.pstVehicleInfoList[0].stPlateImage.pData, nullptr);
             // A size equal to the picture memory is refused too: the limit is exclusive. The
             // record itself is kept and the parser still returns 0.
             EXPECT_EQ(st.pstVehicleInfoList[0].stVehicleImage.pData, nullptr);
         }},
        {"no event node", "{\"Reference\":\"v\",\"SrcID\":3}", 0,
         [](const VehicleSnapshotInfo &st) {
             EXPECT_EQ(st.udwSrcID, 3u);
             // The head is read and the call succeeds even though there is no vehicle to report.
             EXPECT_EQ(st.udwVehicleInfoNum, 0u);
         }},
        {"an empty list", event("[]"), 0,
         [](const VehicleSnapshotInfo &st) { EXPECT_EQ(st.pstVehicleInfoList, nullptr); }},
        {"no body", "none", 202, nullptr},
    };
    // A missing body gives 202 here and in the face snapshot parser, while the person, structured
    // and gate parsers return -1.
    runGoldens(cases, &COvraManager::parseVehicleSnapshotOVRAMsg);
}

TEST(SmartParsers, ParkingEvents)
{
    std::vector<Golden<ParkEventInfo>> cases = {
        {"an entrance only",
         "{\"ID\":77,\"PlateNo\":\"P-1\",\"VehicleAttr\":{\"VehicleColor\":2},\"EnterInfo\":{\"EnterTime\":5,"
         "\"PlateImage\":" + picture(kHello, 8) + ",\"VehicleImage\":{\"Size\":6}}}",
         0,
         [](const ParkEventInfo &st) {
             EXPECT_EQ(st.udwID, 77u);
             EXPECT_EQ(st.udwVehicleColor, 2u);
             ASSERT_NE(st.pstEnterInfo, nullptr);
             // Entrance and exit are separate allocations, made when their node is present. A null
             // pointer is how the record says that half wasn't sent.
             EXPECT_EQ(st.pstExitInfo, nullptr);
             EXPECT_EQ(st.pstEnterInfo->udwEnterTime, 5u);
             // The data was decoded, so the announced 8 has been replaced by the 5 bytes in the
             // buffer.
             EXPECT_EQ(st.pstEnterInfo->stPlateImage.udwSize, 5u);
             EXPECT_TRUE(holds(st.pstEnterInfo->stPlateImage.pData, "hello", 6));
             // Announced without data: the size sent, and no buffer.
             EXPECT_EQ(st.pstEnterInfo->stVehicleImage.udwSize, 6u);
             EXPECT_EQ(st.pstEnterInfo->stVehicleImage.pData, nullptr);
         }},
        {"sizes 0 and 1,400,000 carry no data",
         "{\"ExitInfo\":{\"OperatorName\":\"op\",\"PlateImage\":" + picture(kHello, 0) +
             ",\"VehicleImage\":" + picture(kHello, 1400000) + "}}",
         0,
         [](const ParkEventInfo &st) {
             ASSERT_NE(st.pstExitInfo, nullptr);
             EXPECT_STREQ(st.pstExitInfo->szOperatorName, "op");
             // A size of 0 means no data is taken, although the text that came with it would
             // decode.
             EXPECT_EQ(st.pstExitInfo->stPlateImage.pData, nullptr);
             EXPECT_EQ(st.pstExitInfo->stVehicleImage.pData, nullptr);
             // A refused picture keeps the size as announced, so the record still tells how large
             // the device said it was.
             EXPECT_EQ(st.pstExitInfo->stVehicleImage.udwSize, 1400000u);
         }},
        {"a short text under a large size: a buffer of its own length",
         "{\"EnterInfo\":{\"PlateImage\":" + picture(kHello, 1399999) + "}}", 0,
         [](const ParkEventInfo &st) {
             ASSERT_NE(st.pstEnterInfo, nullptr);
             // 1399999 is the largest size accepted, yet the stored size follows the 8 characters
             // that came. The announcement decides whether to decode, not how much is kept.
             EXPECT_EQ(st.pstEnterInfo->stPlateImage.udwSize, 5u);
             EXPECT_TRUE(holds(st.pstEnterInfo->stPlateImage.pData, "hello", 6));
         }},
    };
    runGoldens(cases, &COvraManager::parseParkEventInfo);

    // The same limits tried on the picture reader directly. There a refused size returns -1, while
    // the parking parser above still returns 0 for the whole event.
    struct SizeCase {
        uint32_t udwSize;
        uint32_t udwRet;
    };
    // Both ends of the accepted range and the values just outside: 1399999 passes and 1400000
    // fails, 8 passes and 0 fails.
    for (const SizeCase &c : {SizeCase{8, 0}, SizeCase{1399999, 0}, SizeCase{1400000, static_cast<uint32_t>(-1)},
                              SizeCase{0, static_cast<uint32_t>(-1)}}) {
        cJSON *pNode = cJSON_Parse(picture(kHello, c.udwSize).c_str());
        OvraFileInfo stFile = {};
        EXPECT_EQ(COvraManager::parsePlateVehImage(pNode, &stFile), c.udwRet) << c.udwSize;
        // A buffer exists exactly when the call succeeded, so a refused size must not leave one
        // behind.
        EXPECT_EQ(stFile.pData != nullptr, c.udwRet == 0) << c.udwSize;
        // The decoded buffer belongs to stFile and the JSON tree to this loop, so each is released
        // on its own, also after a refused size.
        freeAlarmLists(stFile);
        cJSON_Delete(pNode);
    }
}

// ---- passages of face gates

TEST(SmartParsers, PersonVerifications)
{
    // The two faces differ where the checks need it: temperatures of 36.4 and 36.5, and a mask
    // flag in the first one only. Each announces four features and sends one.
    std::string strFaces = listOf(2, [](int i) {
        return std::string("{\"ID\":") + std::to_string(i) + ",\"Temperature\":36." + std::to_string(i + 4) +
               (i == 0 ? ",\"MaskFlag\":1" : "") +
               ",\"FeatureNum\":4,\"FeatureList\":[{\"FeatureVersion\":\"1.0\",\"Feature\":\"" + kHello +
               "\"}],\"FaceImage\":" + picture(kHello, 8) + ",\"FaceArea\":{\"LeftTopX\":-1}}";
    });
    std::vector<Golden<PersonVerificationInfo>> cases = {
        {"faces, cards, gates, matches and temperatures",
         "{\"Reference\":\"g\",\"Seq\":31,\"FaceInfoNum\":2,\"FaceInfoList\":" + strFaces +
             ",\"CardInfoNum\":4,\"CardInfoList\":[{\"Name\":\"Cy\",\"IDImage\":" + picture(kFiveBytes, 8) +
             "},{\"CardID\":\"c2\"}],\"GateInfoNum\":1,\"GateInfoList\":[{\"InPersonCnt\":3}],"
             "\"LibMatInfoNum\":1,\"LibMatInfoList\":[{\"LibID\":2,\"MatchPersonInfo\":{\"PersonName\":\"Di\"}}],"
             "\"TemperatureInfoNum\":0,\"TemperatureInfoList\":[{\"BodyTemperature\":37}]}",
         0,
         [](const PersonVerificationInfo &st) {
             EXPECT_STREQ(st.szReference, "g");
             EXPECT_EQ(st.udwSeq, 31u);
             EXPECT_EQ(st.udwNotificationType, 0xFFFFFFFFu);
             ASSERT_EQ(st.udwFaceInfoNum, 2u);
             const CtrlFaceInfo &a = st.pstFaceInfoList[0];
             const CtrlFaceInfo &b = st.pstFaceInfoList[1];
             // 36.4 has no exact binary form, so the comparison allows for float rounding.
             EXPECT_FLOAT_EQ(a.fTemperature, 36.4f);
             EXPECT_FLOAT_EQ(b.fTemperature, 36.5f);
             EXPECT_EQ(a.udwMaskFlag, 1u);
             // The second face sent no mask flag. Its default has all bits set, unlike the 255
             // used for the capture source checked next.
             EXPECT_EQ(b.udwMaskFlag, 0xFFFFFFFFu);
             EXPECT_EQ(a.udwCapSrc, 255u);
             EXPECT_EQ(a.udwFeatureNum, 1u);  // four announced, one sent
             EXPECT_STREQ(a.pstFeatureList[0].szFeatureVersion, "1.0");
             EXPECT_TRUE(holds(a.pstFeatureList[0].byFeature, "hello", 5));
             EXPECT_TRUE(holds(b.stFaceImage.pData, "hello", 6));
             EXPECT_EQ(a.dwLeftTopX, -1);
             ASSERT_EQ(st.udwCardInfoNum, 2u);
             EXPECT_STREQ(st.pstCardInfoList[0].szName, "Cy");
             // The second card carries only its ID, so this and the next line show the defaults.
             // They are again two different values in one record.
             EXPECT_EQ(st.pstCardInfoList[1].udwCapSrc, 255u);
             EXPECT_EQ(st.pstCardInfoList[1].udwCardType, 0xFFFFFFFFu);
             EXPECT_TRUE(holds(st.pstCardInfoList[0].stIDImage.pData, "\0\1\2\3\4", 5));
             EXPECT_EQ(st.udwGateInfoNum, 1u);
             EXPECT_EQ(st.pstGateInfoList[0].udwInPersonCnt, 3u);
             // The name was sent inside "MatchPersonInfo" and ends up directly in the match entry.
             EXPECT_STREQ(st.pstLibMatInfoList[0].szPersonName, "Di");
             EXPECT_EQ(st.pstLibMatInfoList[0].udwMatchStatus, 255u);
             // One temperature was sent under a count of 0. The count wins, so the list stays
             // null.
             EXPECT_EQ(st.udwTemperatureInfoNum, 0u);
             EXPECT_EQ(st.pstTemperatureInfoList, nullptr);
         }},
        {"counts claiming more than their lists, or lists that are missing",
         "{\"FaceInfoNum\":4294967295,\"FaceInfoList\":[{\"ID\":9}],\"CardInfoNum\":3,\"GateInfoNum\":2}", 0,
         [](const PersonVerificationInfo &st) {
             // The count sent was 4294967295. Memory and loop must be sized by the one face that
             // is in the list, not by that number.
             EXPECT_EQ(st.udwFaceInfoNum, 1u);
             EXPECT_EQ(st.pstFaceInfoList[0].udwID, 9u);
             // Three cards were announced without any list. The count goes back to 0, so code
             // looping over it never touches the null pointer.
             EXPECT_EQ(st.udwCardInfoNum, 0u);
             EXPECT_EQ(st.pstCardInfoList, nullptr);
             EXPECT_EQ(st.udwGateInfoNum, 0u);
         }},
        {"no body", "{\"Seq\":", static_cast<uint32_t>(-1), nullptr},
    };
    runGoldens(cases, &COvraManager::parseFGAlarmData);
}

// ---- smart alarms

std::string head(const std::string &strMore)
{
    // The common part of the smart alarm bodies. strMore goes in before the closing brace, so it
    // must be empty or start with a comma.
    return "{\"Reference\":\"a\",\"AlarmType\":\"MotionAlarmOn\",\"TimeStamp\":1798372800,\"SourceID\":6,"
           "\"DeviceID\":\"D1\",\"RelatedID\":\"R1\",\"DeviceCode\":\"C1\"" + strMore + "}";
}

TEST(SmartParsers, FireAlarms)
{
    // Point i gets i positions, so point 0 has an empty list and point 15 has fifteen. Points 16
    // to 19 are past the cap and must not be written anywhere.
    std::string strPoints = listOf(20, [](int i) {
        return "{\"ChannelNum\":" + std::to_string(i) + ",\"PositionList\":" +
               listOf(i, [](int k) { return "{\"ChannelId\":" + std::to_string(k) + ",\"Point\":{\"X\":-4}}"; }) +
               "}";
    });
    std::vector<Golden<ConflagrationAlarmInfo>> cases = {
        {"twenty fire points, sixteen kept, each up to sixteen positions",
         "{\"Reference\":\"f\",\"AlarmSeq\":2,\"Zoom\":1.5,\"PTPosition\":{\"Longitude\":8.25},\"Num\":20,"
         "\"FirePointInfoList\":" + strPoints + "}",
         0,
         [](const ConflagrationAlarmInfo &st) {
             EXPECT_STREQ(st.szReference, "f");
             EXPECT_FLOAT_EQ(st.fLongitude, 8.25f);
             EXPECT_FLOAT_EQ(st.fZoom, 1.5f);
             EXPECT_EQ(st.udwNum, 16u);
             EXPECT_EQ(st.astFirePointInfoList[3].udwChannelNum, 3u);
             EXPECT_EQ(st.astFirePointInfoList[15].udwChannelNum, 15u);
             // Point 15 is the last one kept and index 14 is its last position, so this reads the
             // far end of what may be filled.
             EXPECT_EQ(st.astFirePointInfoList[15].astPositionList[14].udwChannelId, 14u);
             EXPECT_EQ(st.astFirePointInfoList[15].astPositionList[14].dwX, -4);
         }},
    };
    runGoldens(cases, &COvraManager::parseConflagrationAlarmInfo);

    std::vector<Golden<ConflagrationAlarmInfoV30>> casesV30 = {
        {"channels with fire areas and pictures",
         head(",\"Conflagration\":{\"Num\":2,\"Zoom\":2,\"ConflagrationChannelInfoList\":[{\"ChannelID\":1,"
              "\"Num\":1,\"FirePointsInfoList\":[{\"ID\":5,\"Num\":2,\"PointList\":[{\"X\":1,\"Y\":-1},{\"X\":2}]}],"
              "\"AlarmPicture\":{\"ImageNum\":1,\"ImageList\":[{\"DataType\":1," + picture(kHello, 8).substr(1) +
              "]}}]}"),
         0,
         [](const ConflagrationAlarmInfoV30 &st) {
             EXPECT_STREQ(st.stHead.szReference, "a");
             EXPECT_EQ(st.stHead.ddwTimeStamp, 1798372800);
             EXPECT_STREQ(st.szDeviceCode, "C1");
             // The node announces two channels and sends one. Channels, areas, points and pictures
             // are nested lists, each with a count of its own.
             ASSERT_EQ(st.udwNum, 1u);
             const ConflagrationChannelInfo &c = st.pstChannelList[0];
             ASSERT_EQ(c.udwNum, 1u);
             EXPECT_EQ(c.pstFirePointsInfoList[0].udwNum, 2u);
             // The coordinate is signed: a negative value must survive the reading.
             EXPECT_EQ(c.pstFirePointsInfoList[0].pstPointList[0].dwY, -1);
             ASSERT_EQ(c.udwImageNum, 1u);
             // The data type is read for these pictures. For structured data the same field stays
             // at 0.
             EXPECT_EQ(c.pstImageList[0].udwDataType, 1u);
             EXPECT_TRUE(holds(c.pstImageList[0].pData, "hello", 6));
         }},
        {"no fire node: the head and the IDs", head(""), 0,
         [](const ConflagrationAlarmInfoV30 &st) {
             EXPECT_STREQ(st.szRelatedID, "R1");
             EXPECT_EQ(st.stHead.udwSourceID, 6u);
             // A fire alarm without its node still succeeds with the head filled, so a receiver
             // must allow for a null channel list.
             EXPECT_EQ(st.pstChannelList, nullptr);
         }},
    };
    runGoldens(casesV30, &COvraManager::parseConflagrationAlarmV30);
}

TEST(SmartParsers, PictureAlarmsAndTheirPictures)
{
    // The second row's check captures this by reference, which holds because the table is run
    // before the function ends.
    const uint32_t udwWork = COvraManager::getPicMemSize();
    std::vector<Golden<PicAlarmInfo>> cases = {
        {"three pictures",
         head(",\"AlarmPicture\":{\"ImageNum\":3,\"ImageList\":" +
              listOf(3, [](int i) { return "{\"Index\":" + std::to_string(i) + "," + picture(kHello, 8).substr(1); }) +
              "}"),
         0,
         [](const PicAlarmInfo &st) {
             EXPECT_EQ(st.stHead.udwAlarmType, COvraManager::getAlarmTypeByName("MotionAlarmOn"));
             ASSERT_EQ(st.udwImageNum, 3u);
             EXPECT_EQ(st.pstImageList[2].udwIndex, 2u);
             EXPECT_TRUE(holds(st.pstImageList[2].pData, "hello", 6));
             // No data type was sent and the field stays 0 in this family. The smoke alarm
             // pictures further down expect 255 in the same situation.
             EXPECT_EQ(st.pstImageList[2].udwDataType, 0u);
         }},
        {"a picture of a picture's memory, one below it, one announced without data",
         "{\"AlarmType\":\"NotInTheTable\",\"AlarmPicture\":{\"ImageNum\":3,\"ImageList\":[" +
             picture(kHello, udwWork) + "," + picture(kHello, udwWork - 1) + ",{\"Size\":100}]}}",
         0,
         [&](const PicAlarmInfo &st) {
             // A name the table doesn't know gives 65535 and isn't an error: the pictures of the
             // alarm are still read.
             EXPECT_EQ(st.stHead.udwAlarmType, 65535u);
             ASSERT_EQ(st.udwImageNum, 3u);
             // A size equal to the picture memory is one too many, so there is no buffer and the
             // next line finds the size as announced.
             EXPECT_EQ(st.pstImageList[0].pData, nullptr);
             EXPECT_EQ(st.pstImageList[0].udwSize, udwWork);
             // One byte below the limit is decoded, and the size becomes that of the data: 5
             // instead of udwWork - 1.
             EXPECT_EQ(st.pstImageList[1].udwSize, 5u);
             // Announced without data: the size as sent and no buffer, which
             // only the data that came would size.
             EXPECT_EQ(st.pstImageList[2].udwSize, 100u);
             EXPECT_EQ(st.pstImageList[2].pData, nullptr);
         }},
    };
    runGoldens(cases, &COvraManager::parsePicAlarmData);
}

// People counting uses three parsers that each fill their own part of the same record type, so
// each of them is run with its own table.
TEST(SmartParsers, PeopleCountingCyberAttacksSmokeAndTemperature)
{
    std::vector<Golden<PeopleCountAlarmInfo>> areas = {
        {"area rules", "{\"Reference\":\"pc\",\"TimeStamp\":1798372800000,\"AreaNum\":3,\"AreaRuleDataList\":"
                       "[{\"AreaID\":1,\"ObjectNum\":4},{\"AreaID\":2}]}",
         0,
         [](const PeopleCountAlarmInfo &st) {
             // The value doesn't fit into 32 bits, so the area rule's time must be read as a
             // 64-bit number.
             EXPECT_EQ(st.stAreaRule.ddwTimeStamp, 1798372800000LL);
             // Three areas are announced and two sent.
             ASSERT_EQ(st.stAreaRule.udwAreaNum, 2u);
             EXPECT_EQ(st.stAreaRule.pstAreaRuleDataList[0].udwObjectNum, 4u);
         }},
    };
    runGoldens(areas, &COvraManager::parsePeopleCountAreaRuleAlarmInfo);
    std::vector<Golden<PeopleCountAlarmInfo>> lines = {
        {"line rules", "{\"LineNum\":1,\"LineRuleDataList\":[{\"LineID\":3,\"BeginPassTime\":\"t0\",\"ObjectOut\":2}]}",
         0,
         [](const PeopleCountAlarmInfo &st) {
             // The body has no reference or time, and the line rules are read all the same.
             ASSERT_EQ(st.stLineRule.udwLineNum, 1u);
             EXPECT_STREQ(st.stLineRule.pstLineRuleDataList[0].szBeginPassTime, "t0");
             EXPECT_EQ(st.stLineRule.pstLineRuleDataList[0].udwObjectOut, 2u);
         }},
    };
    runGoldens(lines, &COvraManager::parsePeopleCountLineRuleAlarmInfo);
    std::vector<Golden<PeopleCountAlarmInfo>> crowds = {
        {"crowd density; a related ID sent as text reads 0",
         "{\"SrcName\":\"Hall\",\"RelatedID\":\"12\",\"CrowdDensityData\":{\"GroupID\":4,\"EndTime\":99,"
         "\"Summary\":{\"TotalIn\":30,\"AlarmThermal\":2}}}",
         0,
         [](const PeopleCountAlarmInfo &st) {
             const CrowdDensityAlarmInfo &c = st.stCrowdDensity;
             EXPECT_STREQ(c.szSrcName, "Hall");
             // A text isn't converted, even when it holds digits: "12" gives 0 because this field
             // takes a JSON number.
             EXPECT_EQ(c.udwRelatedID, 0u);
             EXPECT_EQ(c.udwGroupID, 4u);
             EXPECT_EQ(c.ddwEndTime, 99);
             // The totals were sent inside "Summary" and are stored flat beside the group ID.
             EXPECT_EQ(c.udwTotalIn, 30u);
             EXPECT_EQ(c.udwAlarmThermal, 2u);
         }},
    };
    runGoldens(crowds, &COvraManager::parseCrowdDensityAlarmInfo);

    std::vector<Golden<IACAlarmInfo>> attacks = {
        {"an attack", head(",\"CyberAttack\":{\"AttackSrcIP\":\"10.0.0.9\",\"AttackType\":3,\"AttackName\":\"scan\"}"),
         0,
         [](const IACAlarmInfo &st) {
             EXPECT_STREQ(st.stCyberAttack.szAttackSrcIP, "10.0.0.9");
             EXPECT_EQ(st.stCyberAttack.udwAttackType, 3u);
             // The IDs of the common head must be read along with the attack node.
             EXPECT_STREQ(st.szRelatedID, "R1");
         }},
        {"no attack node: still delivered", head(""), 0, nullptr},
    };
    runGoldens(attacks, &COvraManager::parseIACAlarmData);

    // An empty channel list and a missing one are treated differently: "[]" gives 205, while no
    // list at all succeeds with no channels, whatever ChannelNum said.
    std::vector<Golden<SmokeAlarmInfo>> smoke = {
        {"a channel with an area and a picture",
         head(",\"SmokingDetection\":{\"ChannelNum\":1,\"SmokingDetectionChannelInfoList\":[{\"ChannelID\":2,"
              "\"Num\":1,\"FirePointsInfoList\":[{\"ID\":1}],\"AlarmPicture\":{\"ImageNum\":1,\"ImageList\":[" +
              picture(kHello, 8) + "]}}]}"),
         0,
         [](const SmokeAlarmInfo &st) {
             ASSERT_EQ(st.stSmoking.udwChannelNum, 1u);
             EXPECT_EQ(st.stSmoking.pstChannelList[0].udwChannelID, 2u);
             EXPECT_EQ(st.stSmoking.pstChannelList[0].udwNum, 1u);
             // The picture was sent without a data type, so this is the default the smoke parser
             // applies.
             EXPECT_EQ(st.stSmoking.pstChannelList[0].pstImageList[0].udwDataType, 255u);
         }},
        {"an empty channel list", head(",\"SmokingDetection\":{\"ChannelNum\":2,\"SmokingDetectionChannelInfoList\":[]}"),
         205, nullptr},
        {"no channel list: no channels", head(",\"SmokingDetection\":{\"ChannelNum\":2}"), 0,
         [](const SmokeAlarmInfo &st) { EXPECT_EQ(st.stSmoking.udwChannelNum, 0u); }},
    };
    runGoldens(smoke, &COvraManager::parseSmokeAlarmData);

    std::vector<Golden<TemperatureAlarmInfo>> temperature = {
        {"rule and channels, one without pictures",
         head(",\"TemperatureAlarmInfo\":{\"RuleId\":4,\"AlarmValue\":60.5,\"ChannelNum\":2,"
              "\"TemperatureChannelInfoList\":[{\"ChannelID\":1},{\"ChannelID\":2,\"AlarmPicture\":{\"ImageNum\":1,"
              "\"ImageList\":[" + picture(kHello, 8) + "]}}]}"),
         0,
         [](const TemperatureAlarmInfo &st) {
             const TemperatureInfo &t = st.stTemperature;
             EXPECT_EQ(t.udwRuleId, 4u);
             // The rule node was sent without this key, which gives 255. The row without a rule
             // node expects 0, because then no defaults are applied.
             EXPECT_EQ(t.udwRuleType, 255u);
             EXPECT_FLOAT_EQ(t.fAlarmValue, 60.5f);
             ASSERT_EQ(t.udwChannelNum, 2u);
             // A channel without pictures keeps its place in the list with a count of 0, so the
             // second channel stays at index 1.
             EXPECT_EQ(t.pstChannelList[0].udwImageNum, 0u);
             EXPECT_EQ(t.pstChannelList[1].udwImageNum, 1u);
         }},
        {"no rule node", head(""), 0, [](const TemperatureAlarmInfo &st) { EXPECT_EQ(st.stTemperature.udwRuleType, 0u); }},
    };
    runGoldens(temperature, &COvraManager::parseTemperatureDetcData);

    // The null arguments and missing bodies of the family.
    EXPECT_EQ(COvraManager::parseSmokeAlarmData(nullptr, nullptr), 102u);
    TemperatureAlarmInfo stTemperature = {};
    // Text that holds no JSON gives -1, not the 102 reserved for null arguments.
    EXPECT_EQ(COvraManager::parseTemperatureDetcData("no body", &stTemperature), static_cast<uint32_t>(-1));
}

}  // namespace
