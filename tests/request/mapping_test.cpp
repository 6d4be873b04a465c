// The record mapping of Ovra requests, on the video stream list of the media
// area and on small records that reach the other line kinds.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstring>
#include <memory>
#include <string>

#include "src/ovra/request/ovra_mapping.h"

using namespace ns_Velkit;

namespace {

// A flat record: the nesting of the JSON, such as Width inside Resolution inside VideoEncodeInfo,
// is made by the tables below. The order of the members therefore need not follow that of the
// keys.
struct StreamEntry {
    int32_t dwEnabled;
    uint32_t udwID;
    uint32_t udwMainStreamType;
    int32_t dwSVCMode;
    uint32_t udwEncodeFormat;
    uint32_t udwWidth;
    uint32_t udwHeight;
    uint32_t udwBitRate;
    uint32_t udwBitRateType;
    uint32_t udwFrameRate;
    uint32_t udwGOPType;
    uint32_t udwIFrameInterval;
    uint32_t udwImageQuality;
    uint32_t udwSmoothLevel;
    uint32_t udwSmartEncodeMode;
};

// udwNum counts the entries in use; the 16 of the array is the capacity that reading clamps to and
// building checks against.
struct StreamList {
    uint32_t udwNum;
    StreamEntry astEntries[16];
};

// A bit for the omit mask: lines marked with omitWhen(kOmitRecorder) are left out when the caller
// passes it to ovraBuildBody.
constexpr uint32_t kOmitRecorder = 1;

// An object inside the JSON but not in C++: its lines still name members of StreamEntry. Inner
// tables come first, as the outer ones refer to them.
constexpr OvraField kResolution[] = {
    OVRA_U32(StreamEntry, udwWidth, "Width"),
    OVRA_U32(StreamEntry, udwHeight, "Height"),
};
// The order of these lines is the order of the keys in a built body.
constexpr OvraField kEncode[] = {
    OVRA_U32(StreamEntry, udwEncodeFormat, "EncodeFormat"),
    OVRA_OBJ(StreamEntry, "Resolution", kResolution),
    OVRA_U32(StreamEntry, udwBitRate, "BitRate"),
    OVRA_U32(StreamEntry, udwBitRateType, "BitRateType"),
    OVRA_U32(StreamEntry, udwFrameRate, "FrameRate"),
    OVRA_U32(StreamEntry, udwGOPType, "GOPType").omitWhen(kOmitRecorder),
    OVRA_U32(StreamEntry, udwIFrameInterval, "IFrameInterval"),
    OVRA_U32(StreamEntry, udwImageQuality, "ImageQuality"),
    OVRA_U32(StreamEntry, udwSmoothLevel, "SmoothLevel"),
    OVRA_I32(StreamEntry, dwSVCMode, "SVCMode").omitWhen(kOmitRecorder),
    OVRA_U32(StreamEntry, udwSmartEncodeMode, "SmartEncodeMode"),
};
// The encode node stands last, so ID, MainStreamType and Enabled are already stored when a missing
// node ends the read.
constexpr OvraField kEntry[] = {
    OVRA_U32(StreamEntry, udwID, "ID"),
    OVRA_U32(StreamEntry, udwMainStreamType, "MainStreamType"),
    OVRA_I32(StreamEntry, dwEnabled, "Enabled"),
    OVRA_OBJ(StreamEntry, "VideoEncodeInfo", kEncode).required(kErrUnspecified, "Video Encode Info is NULL"),
};
// One line covers both the count key and the list; kEntry is applied to each item.
constexpr OvraField kList[] = {
    OVRA_ARRAY(StreamList, udwNum, astEntries, "Num", "VideoStreamInfos", kEntry)
        .required(kErrUnspecified, "Video Stream Info is NULL"),
};

struct JsonDeleter {
    void operator()(cJSON *p) const { cJSON_Delete(p); }
};
using Json = std::unique_ptr<cJSON, JsonDeleter>;

// A literal that does not parse is reported with its text and comes back as a null pointer; the
// test goes on.
Json parse(const std::string &text)
{
    Json json(cJSON_Parse(text.c_str()));
    EXPECT_NE(json, nullptr) << text;
    return json;
}

// Makes n items with IDs from 1 up. The count key is given on its own, so it can differ from the
// real number of items.
std::string streams(int n, int numKey)
{
    std::string s = "{\"Num\":" + std::to_string(numKey) + ",\"VideoStreamInfos\":[";
    for (int i = 0; i < n; ++i) {
        s += (i ? "," : "");
        s += "{\"ID\":" + std::to_string(i + 1) +
             ",\"Enabled\":1,\"VideoEncodeInfo\":{\"EncodeFormat\":2,\"Resolution\":{\"Width\":1920,\"Height\":1080},"
             "\"BitRate\":4096}}";
    }
    return s + "]}";
}

}  // namespace

TEST(OvraMapping, ListCountIsClampedToTheCapacity)
{
    struct Case {
        int items;
        uint32_t expected;
    } cases[] = {{20, 16}, {16, 16}, {3, 3}, {0, 0}};
    for (const Case &c : cases) {
        StreamList list;
        // A pattern instead of zeros, so that a field the mapping never wrote reads as 0xABABABAB.
        std::memset(&list, 0xAB, sizeof(list));
        Json data = parse(streams(c.items, c.items));
        ASSERT_EQ(ovraReadRecord(data.get(), kList, list), 0u) << c.items;
        EXPECT_EQ(list.udwNum, c.expected);
        for (uint32_t i = 0; i < c.expected; ++i) {
            EXPECT_EQ(list.astEntries[i].udwID, i + 1);
            EXPECT_EQ(list.astEntries[i].udwWidth, 1920u);
            EXPECT_EQ(list.astEntries[i].udwBitRate, 4096u);
            // Keys the device did not send keep what the caller had.
            EXPECT_EQ(list.astEntries[i].udwGOPType, 0xABABABABu);
        }
        // With 16 entries in use there is no entry after the count to look at.
        if (c.expected < 16) {
            EXPECT_EQ(list.astEntries[c.expected].udwID, 0xABABABABu) << "entries beyond the count are untouched";
        }
    }
}

TEST(OvraMapping, RequiredNodesEndTheRead)
{
    StreamList list{};
    list.udwNum = 77;
    Json noList = parse("{\"Num\":5}");
    EXPECT_EQ(ovraReadRecord(noList.get(), kList, list), kErrUnspecified);
    // The count key is read before the missing list ends the read, so 77 has become 5.
    EXPECT_EQ(list.udwNum, 5u) << "the reply's count stays";

    StreamList untouched{};
    untouched.udwNum = 9;
    Json nothing = parse("{}");
    EXPECT_EQ(ovraReadRecord(nothing.get(), kList, untouched), kErrUnspecified);
    // Without the count key as well nothing is written, and 9 stays.
    EXPECT_EQ(untouched.udwNum, 9u);

    // The second item lacks its encode node: the first stays filled.
    StreamList partial{};
    Json data = parse("{\"VideoStreamInfos\":[{\"ID\":7,\"VideoEncodeInfo\":{\"BitRate\":1}},{\"ID\":8}]}");
    EXPECT_EQ(ovraReadRecord(data.get(), kList, partial), kErrUnspecified);
    // There is no Num here, so the count comes from the length of the list.
    EXPECT_EQ(partial.udwNum, 2u);
    EXPECT_EQ(partial.astEntries[0].udwID, 7u);
    EXPECT_EQ(partial.astEntries[0].udwBitRate, 1u);
    // ID stands before the required node in kEntry, so the second item has it although the read
    // fails there.
    EXPECT_EQ(partial.astEntries[1].udwID, 8u);
}

TEST(OvraMapping, GettersRulesHold)
{
    struct Rec {
        uint32_t udwCount;
        int32_t dwCount;
        int64_t ddwTime;
        float fRatio;
        char szName[8];
        uint32_t udwOn;
        std::string strStatus;
    };
    // Two lines read the same key, Count, to show the unsigned and the signed rule on one value.
    static constexpr OvraField kRec[] = {
        OVRA_U32(Rec, udwCount, "Count"),   OVRA_I32(Rec, dwCount, "Count"),
        OVRA_I64(Rec, ddwTime, "Time"),     OVRA_FLOAT(Rec, fRatio, "Ratio"),
        OVRA_TEXT(Rec, szName, "Name"),     OVRA_BOOL(Rec, udwOn, "On"),
        OVRA_STRING(Rec, strStatus, "Status"),
    };
    Rec rec{};
    rec.udwCount = 1;
    rec.strStatus = "kept";
    // Keys in another case are found; a count sent as a text is 0 unsigned and 25 signed.
    Json data = parse("{\"count\":\"25\",\"TIME\":1700000000123,\"ratio\":\"0.5\",\"name\":\"abcdefghijk\","
                      "\"On\":true,\"Status\":5}");
    EXPECT_EQ(ovraReadRecord(data.get(), kRec, rec), 0u);
    EXPECT_EQ(rec.udwCount, 0u);
    EXPECT_EQ(rec.dwCount, 25);
    // Far beyond 32 bits, so a narrower line would not keep it.
    EXPECT_EQ(rec.ddwTime, 1700000000123LL);
    EXPECT_FLOAT_EQ(rec.fRatio, 0.5f);
    EXPECT_STREQ(rec.szName, "abcdefg") << "cut to the width and terminated";
    EXPECT_EQ(rec.udwOn, 1u);
    EXPECT_EQ(rec.strStatus, "kept") << "a number is no text";
}

TEST(OvraMapping, BodyKeepsTheKeyOrderAndOmitsByMask)
{
    StreamList list{};
    list.udwNum = 1;
    StreamEntry &e = list.astEntries[0];
    e.udwID = 1;
    e.udwMainStreamType = 0;
    // Negative in a signed member, while udwSmartEncodeMode is above 2147483647 in an unsigned
    // one: each must be written by its own type.
    e.dwEnabled = -1;
    e.udwEncodeFormat = 2;
    e.udwWidth = 1920;
    e.udwHeight = 1080;
    e.udwBitRate = 4096;
    e.udwGOPType = 3;
    e.dwSVCMode = -2;
    e.udwSmartEncodeMode = 4000000000u;

    std::string body;
    ASSERT_EQ(ovraBuildBody(kList, list, body, false), 0u);
    // Members that are 0, such as BitRateType, are still sent; a plain line does not drop its key
    // for a zero.
    EXPECT_EQ(body,
              "{\"Num\":1,\"VideoStreamInfos\":[{\"ID\":1,\"MainStreamType\":0,\"Enabled\":-1,\"VideoEncodeInfo\":"
              "{\"EncodeFormat\":2,\"Resolution\":{\"Width\":1920,\"Height\":1080},\"BitRate\":4096,\"BitRateType\":0,"
              "\"FrameRate\":0,\"GOPType\":3,\"IFrameInterval\":0,\"ImageQuality\":0,\"SmoothLevel\":0,\"SVCMode\":-2,"
              "\"SmartEncodeMode\":4000000000}}]}");

    // The same table and record, now with the mask: only the two marked lines fall out.
    ASSERT_EQ(ovraBuildBody(kList, list, body, false, kOmitRecorder), 0u);
    EXPECT_EQ(body.find("GOPType"), std::string::npos);
    EXPECT_EQ(body.find("SVCMode"), std::string::npos);

    // A count beyond the capacity is refused rather than read past the record.
    list.udwNum = 17;
    EXPECT_EQ(ovraBuildBody(kList, list, body, false), KORVAL_E_INVALID_PARAM);
}

TEST(OvraMapping, ValuesConstantsAndConditionalKeys)
{
    struct Rec {
        uint32_t udwNum;
        uint32_t audwIDs[4];
        uint32_t udwPush;
        char szAddr[16];
        float fLevel;
        uint8_t bOn;
    };
    // The constant lines name no member: their values come from the table and go only into the
    // body.
    static constexpr OvraField kRec[] = {
        OVRA_CONST_NUMBER("AddressType", 0),
        OVRA_TEXT(Rec, szAddr, "IPAddress"),
        OVRA_CONST_NUMBER("Duration", 600),
        OVRA_U32(Rec, udwPush, "ImagePushMode").nonZero(),
        OVRA_VALUES(Rec, udwNum, audwIDs, "Nums", "IDs", OvraType::U32),
        OVRA_FLOAT(Rec, fLevel, "Level"),
        OVRA_BOOL(Rec, bOn, "Enabled"),
        OVRA_CONST_TEXT("Mode", "auto"),
    };
    Rec rec{};
    rec.udwNum = 2;
    rec.audwIDs[0] = 5;
    rec.audwIDs[1] = 6;
    // Ten bytes, the nine characters and the terminator.
    std::memcpy(rec.szAddr, "127.0.0.1", 10);
    rec.fLevel = 0.1f;
    rec.bOn = 1;
    std::string body;
    ASSERT_EQ(ovraBuildBody(kRec, rec, body, false), 0u);
    // udwPush is still 0, so its nonZero() line is left out. The float 0.1f is written as 0.1,
    // without the extra digits it would show as a double.
    EXPECT_EQ(body, "{\"AddressType\":0,\"IPAddress\":\"127.0.0.1\",\"Duration\":600,\"Nums\":2,\"IDs\":[5,6],"
                    "\"Level\":0.1,\"Enabled\":true,\"Mode\":\"auto\"}");

    rec.udwPush = 2;
    // A text that fills its field without a terminator goes out cut to the field.
    std::memset(rec.szAddr, 'x', sizeof(rec.szAddr));
    ASSERT_EQ(ovraBuildBody(kRec, rec, body, false), 0u);
    // ImagePushMode is now 2 and appears at its place in the table, right after Duration. All 16
    // characters go out, none from beyond the field.
    EXPECT_NE(body.find("\"IPAddress\":\"xxxxxxxxxxxxxxxx\",\"Duration\":600,\"ImagePushMode\":2"), std::string::npos)
        << body;

    // Reading: values cut to the capacity, constants are not read.
    Rec back{};
    Json data = parse("{\"Nums\":9,\"IDs\":[1,2,3,4,5,6],\"Enabled\":false,\"Duration\":1}");
    // Set to 1 first, so the 0 below must come from the false in the reply.
    back.bOn = 1;
    ASSERT_EQ(ovraReadRecord(data.get(), kRec, back), 0u);
    // The key claims 9 and the list has 6, but audwIDs holds 4.
    EXPECT_EQ(back.udwNum, 4u);
    EXPECT_EQ(back.audwIDs[3], 4u);
    EXPECT_EQ(back.bOn, 0);
}

TEST(OvraMapping, CallerArraysThroughAPointer)
{
    struct Item {
        uint32_t udwID;
        char szName[4];
        // Not named in the table. The step from one item to the next therefore has to be the size
        // of the whole struct and not the sum of the mapped members.
        uint8_t abyReserved[24];
    };
    struct Rec {
        uint32_t udwNum;  // in: capacity, out: count
        // The caller's array; the mapping fills it or reads it.
        Item *pstItems;
    };
    static constexpr OvraField kItem[] = {
        OVRA_U32(Item, udwID, "ID"),
        OVRA_TEXT(Item, szName, "Name"),
    };
    // udwNum is named twice because the one member is the capacity on the way in and the count on
    // the way out.
    static constexpr OvraField kClamp[] = {
        OVRA_PTR_ARRAY(Rec, udwNum, udwNum, pstItems, "Num", "List", kItem),
    };
    // The same list under the other rule: too little room fails and reports the need instead of
    // cutting the list.
    static constexpr OvraField kNeed[] = {
        OVRA_PTR_ARRAY(Rec, udwNum, udwNum, pstItems, "Num", "List", kItem).count(OvraCount::NeedOrFail),
    };
    Json data = parse("{\"Num\":3,\"List\":[{\"ID\":1,\"Name\":\"alpha\"},{\"ID\":2},{\"ID\":3}]}");

    Item items[2] = {};
    Rec rec{2, items};
    ASSERT_EQ(ovraReadRecord(data.get(), kClamp, rec), 0u);
    EXPECT_EQ(rec.udwNum, 2u);
    EXPECT_EQ(items[1].udwID, 2u);
    // The field has 4 bytes, so "alpha" is cut to three letters and a terminator.
    EXPECT_STREQ(items[0].szName, "alp");

    // A new zeroed array, as the first read has already filled items.
    Item fresh[2] = {};
    Rec small{2, fresh};
    EXPECT_EQ(ovraReadRecord(data.get(), kNeed, small), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(small.udwNum, 3u) << "the needed count goes back";
    EXPECT_EQ(fresh[0].udwID, 0u) << "nothing else is written";

    Rec none{5, nullptr};
    EXPECT_EQ(ovraReadRecord(data.get(), kClamp, none), 0u);
    EXPECT_EQ(none.udwNum, 0u) << "no entries, no claim";

    std::string body;
    // When building, udwNum is the number of entries to send: 1 of the 2 that items holds.
    Rec send{1, items};
    ASSERT_EQ(ovraBuildBody(kClamp, send, body, false), 0u);
    EXPECT_EQ(body, "{\"Num\":1,\"List\":[{\"ID\":1,\"Name\":\"alp\"}]}");
    Rec missingPtr{1, nullptr};
    // A null pointer with a count of 1 is refused when building, while reading above succeeds with
    // a count of 0.
    EXPECT_EQ(ovraBuildBody(kClamp, missingPtr, body, false), KORVAL_E_NULL_OBJECT);
}

TEST(OvraMapping, ListShorterThanItsCountKey)
{
    struct Rec {
        uint32_t udwNum;
        uint32_t audw[8];
    };
    // ClampToKey lets the count key shorten the list: here the key says 2, the list has 3 and the
    // array holds 8, so 2 are taken.
    static constexpr OvraField kKey[] = {
        OVRA_VALUES(Rec, udwNum, audw, "Num", "List", OvraType::U32).count(OvraCount::ClampToKey),
    };
    Rec rec{};
    Json data = parse("{\"Num\":2,\"List\":[7,8,9]}");
    ASSERT_EQ(ovraReadRecord(data.get(), kKey, rec), 0u);
    EXPECT_EQ(rec.udwNum, 2u);
    // The third value, 9, lies beyond the key's count and is not stored.
    EXPECT_EQ(rec.audw[2], 0u);

    // A list missing while the count key claims more than fits: the count
    // never claims more than the capacity.
    Rec big{};
    Json noList = parse("{\"Num\":1000}");
    // The list is not marked required, so its absence is no error.
    ASSERT_EQ(ovraReadRecord(noList.get(), kKey, big), 0u);
    EXPECT_EQ(big.udwNum, 8u);
}
