/*
 * Parses short JSON literals with cJSON and checks, for the CJsonFunc getters, both the returned
 * status and what is left in the output variable. Outputs start with a marker such as 555 or 99,
 * so a refusal can be seen to leave them alone. The conversion rules differ by getter: GetINT32
 * takes a number out of text and refuses booleans, while GetUIntByKey succeeds with 0 for both.
 * The last test captures the log and ties refusals to the messages they write.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/json_func.h"
#include "ovra_test_util.h"

using namespace ns_Velkit;

namespace {

// Owns one parsed tree for the length of a scope. Keep it in place or pass it by reference: a copy
// would share root and both destructors would delete it.
struct JsonDoc {
    explicit JsonDoc(const char *text) : root(cJSON_Parse(text)) {}
    ~JsonDoc() { cJSON_Delete(root); }
    cJSON *root;
};

// The getters' failure status, 0xFFFFFFFF as an unsigned value; 0 is success.
constexpr uint32_t kFail = static_cast<uint32_t>(-1);

}  // namespace

// One member per case; every getter reads the member "v".
TEST(JsonGetters, Int32AcceptsNumbersAndDecimalText)
{
    struct Case {
        const char *json;
        uint32_t ret;
        int32_t value;
    } cases[] = {
        {R"({"v":42})", 0, 42},
        {R"({"V":42})", 0, 42},          // key case ignored
        {R"({"v":7.9})", 0, 7},          // cut toward zero
        {R"({"v":-7.9})", 0, -7},
        {R"({"v":"12ab"})", 0, 12},      // atoi of the text
        {R"({"v":"-3"})", 0, -3},
        {R"({"v":"x"})", 0, 0},
        {R"({"v":[1]})", kFail, 555},    // wrong type
        {R"({"v":true})", kFail, 555},
        {R"({"w":1})", kFail, 555},      // missing
    };
    for (const Case &c : cases) {
        JsonDoc doc(c.json);
        // Set again for every row, so 555 in the table means the getter wrote nothing.
        int32_t v = 555;
        EXPECT_EQ(CJsonFunc::GetINT32(doc.root, "v", v), c.ret) << c.json;
        EXPECT_EQ(v, c.value) << c.json;
    }
}

TEST(JsonGetters, UIntByKeyReadsNumbersOnly)
{
    struct Case {
        const char *json;
        uint32_t ret;
        uint32_t value;
    } cases[] = {
        {R"({"v":12})", 0, 12},
        {R"({"v":"12"})", 0, 0},              // a string reads as 0, still success
        {R"({"v":-1})", 0, 4294967295u},      // wraps
        {R"({"v":-5})", 0, 4294967291u},
        {R"({"v":2.5})", 0, 2},
        {R"({"v":5000000000})", 0, 4294967295u},  // beyond 32 bits
        {R"({"v":true})", 0, 0},
        {R"({"v":null})", 0, 0},
        {R"({"v":{"a":1}})", 0, 0},
        {R"({"x":1})", kFail, 99},
    };
    for (const Case &c : cases) {
        JsonDoc doc(c.json);
        uint32_t v = 99;
        EXPECT_EQ(CJsonFunc::GetUIntByKey(doc.root, "v", v), c.ret) << c.json;
        EXPECT_EQ(v, c.value) << c.json;
    }
    JsonDoc doc(R"({"v":70000})");
    // 70000 is 65536 + 4464, so the 16-bit getter keeps 4464 and still reports success.
    uint16_t us = 1;
    EXPECT_EQ(CJsonFunc::GetUShortByKey(doc.root, "V", us), 0u);
    EXPECT_EQ(us, static_cast<uint16_t>(70000 & 0xFFFF));
    // This getter returns the value itself, not a status, so a null node can only show as 0.
    EXPECT_EQ(CJsonFunc::GetUIntFromJson(nullptr), 0u);
}

TEST(JsonGetters, Int64FloatDouble)
{
    JsonDoc doc(R"({"big":12345678901.7,"neg":-2.5,"s":"-17","f":"1.5","n":0.25,"huge":1e300,"b":true})");
    int64_t i64 = 0;
    EXPECT_EQ(CJsonFunc::GetINT64(doc.root, "big", i64), 0u);
    EXPECT_EQ(i64, 12345678901LL);
    EXPECT_EQ(CJsonFunc::GetINT64(doc.root, "neg", i64), 0u);
    // Cut toward zero, so -2.5 gives -2 and not -3.
    EXPECT_EQ(i64, -2);
    EXPECT_EQ(CJsonFunc::GetINT64(doc.root, "s", i64), 0u);
    EXPECT_EQ(i64, -17);
    EXPECT_EQ(CJsonFunc::GetINT64(doc.root, "huge", i64), 0u);  // held in range, no overflow
    EXPECT_EQ(i64, INT64_MAX);
    i64 = 3;
    EXPECT_EQ(CJsonFunc::GetINT64(doc.root, "b", i64), kFail);
    EXPECT_EQ(i64, 3);

    float f = 0;
    EXPECT_EQ(CJsonFunc::GetFloat(doc.root, "f", f), 0u);
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_EQ(CJsonFunc::GetFloat(doc.root, "n", f), 0u);
    EXPECT_FLOAT_EQ(f, 0.25f);
    double d = 9;
    // "F" finds the member "f", whose text "1.5" is converted as GetFloat does.
    EXPECT_EQ(CJsonFunc::GetDouble(doc.root, "F", d), 0u);
    EXPECT_DOUBLE_EQ(d, 1.5);
    d = 9;
    EXPECT_EQ(CJsonFunc::GetDouble(doc.root, "missing", d), kFail);
    EXPECT_DOUBLE_EQ(d, 9);
}

TEST(JsonGetters, Strings)
{
    JsonDoc doc(R"({"name":"abcdefghijklmnopqrst","n":5,"e":""})");
    std::string s = "keep";
    EXPECT_EQ(CJsonFunc::GetStdString(doc.root, "NAME", s), 0u);
    EXPECT_EQ(s, "abcdefghijklmnopqrst");
    s = "keep";
    EXPECT_EQ(CJsonFunc::GetStdString(doc.root, "n", s), kFail);
    EXPECT_EQ(CJsonFunc::GetStdString(doc.root, "absent", s), kFail);
    EXPECT_EQ(s, "keep");

    char buf[8];
    // Filled without any terminator, so the zero after "abcdefg" must come from the getter: 8
    // bytes hold 7 of the 20 letters.
    std::memset(buf, 'X', sizeof(buf));
    EXPECT_EQ(CJsonFunc::GetStringByKey(doc.root, "name", sizeof(buf), buf), 0u);
    EXPECT_STREQ(buf, "abcdefg");
    char small[4] = "old";
    EXPECT_EQ(CJsonFunc::GetStringByKey(doc.root, "n", sizeof(small), small), kFail);
    EXPECT_STREQ(small, "old");
    // An empty text is a success and replaces "old", unlike the wrong type above.
    EXPECT_EQ(CJsonFunc::GetStringByKey(doc.root, "e", sizeof(small), small), 0u);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(CJsonFunc::GetStringByKey(doc.root, "name", 0, nullptr), 0u);

    // Gives the node as JSON text, so the quotes stay; GetStdString gives the bare characters.
    EXPECT_EQ(CJsonFunc::GetStringFromJson(cJSON_GetObjectItem(doc.root, "name")), "\"abcdefghijklmnopqrst\"");
    EXPECT_EQ(CJsonFunc::GetStringFromJson(nullptr), "");
    EXPECT_EQ(CJsonFunc::GetUIntFromJson(cJSON_GetObjectItem(doc.root, "n")), 5u);
}

TEST(JsonGetters, WrongTypesAreLoggedWithTheTypeNumber)
{
    // Must exist before the getters run, as the messages are read back from it.
    ovra_test::LogCapture log;
    JsonDoc doc(R"({"a":[1],"t":true,"n":1,"m":7})");
    int32_t i = 0;
    float f = 0;
    std::string s;
    EXPECT_EQ(CJsonFunc::GetINT32(doc.root, "a", i), kFail);
    EXPECT_EQ(CJsonFunc::GetFloat(doc.root, "t", f), kFail);
    EXPECT_EQ(CJsonFunc::GetStdString(doc.root, "n", s), kFail);
    EXPECT_EQ(CJsonFunc::GetINT32(doc.root, "absent", i), kFail);
    std::string text = log.text();
    // The number tells the type that was found: 5 for the array, 1 for true, 3 for a number.
    EXPECT_NE(text.find("(GetINT32) Unknown json type 5"), std::string::npos) << text;
    EXPECT_NE(text.find("(GetFloat) unknown json type 1"), std::string::npos) << text;
    EXPECT_NE(text.find("(GetStdString) Unknown json type : 3"), std::string::npos) << text;
    // A missing member writes nothing.
    EXPECT_EQ(text.find("absent"), std::string::npos);
}
