// The count of the values a JSON text would make cJSON build, the load
// that refuses a text of more values than the bound of every parse, and the
// look-up of a member by its key.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "common/bp/json_text.h"
#include "common/bp/text_tree.h"

namespace {

using ns_Velkit::countJsonValues;
using ns_Velkit::jsonMember;
using ns_Velkit::kTextTreeValueMax;
using ns_Velkit::loadJsonText;

std::string arrayOf(uint64_t n, const std::string &element)
{
    std::string out = "[";
    for (uint64_t i = 0; i < n; ++i) {
        out += (i == 0 ? "" : ",") + element;
    }
    return out + "]";
}

TEST(JsonText, CountsTheValuesOfTheFirstValueAndNotTheKeys)
{
    const struct Case {
        const char *text;
        uint64_t values;
    } cases[] = {
        {"{}", 1},
        {"[{},{},[]]", 4},
        {R"({"a":1,"b":"x","c":[true,null,-1.5e3]})", 7},
        {R"( { "a" : "b" , "c"	:{} } )", 3},
        {R"(["a", "b"])", 3},
        // Escapes, and brackets, colons and commas inside strings.
        {R"({"a\":b":{"[{:,}]":"\\"}})", 3},
        {"\"s\"", 1},
        {"  7  ", 1},
        // What follows the first value is not read, nor is a stray end.
        {"{} [1,2,3]", 1},
        {"7 [1,2,3]", 1},
        {"] [1,2,3]", 0},
        {"", 0},
        // A byte-order mark at the start, as cJSON passes over it.
        {"\xEF\xBB\xBF[1,2]", 3},
        // A text cut short: what cJSON would build before it stops.
        {"[{},{", 3},
        {R"({"a":"unended)", 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(countJsonValues(c.text, std::string(c.text).size(), 100), c.values) << c.text;
    }
    // The count stops one past where it is told.
    EXPECT_EQ(countJsonValues("[0,0,0,0,0]", 11, 2), 3u);
    EXPECT_EQ(countJsonValues(nullptr, 5, 2), 0u);
}

// A reply of a few megabytes of "{}" would make a tree of hundreds: it is
// refused before cJSON sees it; one value fewer than the bound is counted
// whole, and a text of a real reply's size reads as before.
TEST(JsonText, ATextOfMoreValuesThanTheBoundIsNotParsed)
{
    const std::string tooMany = arrayOf(kTextTreeValueMax, "{}");
    bool bTooLarge = false;
    EXPECT_EQ(loadJsonText(tooMany.c_str(), &bTooLarge), nullptr);
    EXPECT_TRUE(bTooLarge);
    bTooLarge = false;
    EXPECT_EQ(loadJsonText(tooMany.data(), tooMany.size(), &bTooLarge), nullptr);
    EXPECT_TRUE(bTooLarge);
    const std::string atTheBound = arrayOf(kTextTreeValueMax - 1, "0");
    EXPECT_EQ(countJsonValues(atTheBound.data(), atTheBound.size(), kTextTreeValueMax), kTextTreeValueMax);

    const std::string records = R"({"Total":5000,"List":)" +
                                arrayOf(5000, R"({"ID":1,"Name":"n","Image":{"Size":3,"Data":"aGk="},"Tags":[1,2]})") +
                                "}";
    cJSON *pRoot = loadJsonText(records.c_str(), &bTooLarge);
    ASSERT_NE(pRoot, nullptr);
    EXPECT_FALSE(bTooLarge);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(pRoot, "List")), 5000);
    cJSON_Delete(pRoot);
    // Broken text is refused as cJSON refuses it, not as too large.
    EXPECT_EQ(loadJsonText("{\"a\":", &bTooLarge), nullptr);
    EXPECT_FALSE(bTooLarge);
    EXPECT_EQ(loadJsonText(nullptr, &bTooLarge), nullptr);
}

// cJSON_GetObjectItem's match made the same in every locale: the first
// member in order whose key differs at most in the case of ASCII letters.
TEST(JsonText, AMemberIsFoundByItsKeyInAnyCaseOfAsciiLetters)
{
    cJSON *pRoot = cJSON_Parse(R"({"ID":1,"id":2,"Index":3,"\u00c4rger":4,"list":[5]})");
    ASSERT_NE(pRoot, nullptr);
    for (const char *pszLocale : {"C", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(pszLocale);
        ASSERT_NE(std::setlocale(LC_ALL, pszLocale), nullptr) << pszLocale << " is missing: run scripts/deps.sh";
        const struct Case {
            const char *pszKey;
            int iValue;  // 0: none
        } cases[] = {
            {"id", 1}, {"Id", 1}, {"INDEX", 3}, {"index", 3}, {"\xC3\x84rger", 4}, {"\xC3\xA4rger", 0}, {"I", 0},
            {"", 0},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.pszKey);
            const cJSON *pItem = jsonMember(pRoot, c.pszKey);
            EXPECT_EQ(pItem != nullptr ? pItem->valueint : 0, c.iValue);
        }
        EXPECT_EQ(jsonMember(jsonMember(pRoot, "LIST"), "0"), nullptr);  // an array's items have no keys
        EXPECT_EQ(jsonMember(nullptr, "id"), nullptr);
        EXPECT_EQ(jsonMember(pRoot, nullptr), nullptr);
    }
    std::setlocale(LC_ALL, "C");
    cJSON_Delete(pRoot);
}

}  // namespace
