#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/json_func.h"
#include "ovra_test_util.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

namespace {

struct Outputs {
    cJSON *created = nullptr;
    cJSON *data = nullptr;
    cJSON *root = nullptr;
    ~Outputs() { cJSON_Delete(root); }
};

}  // namespace

TEST(Envelope, Results)
{
    struct Case {
        const char *reply;
        uint32_t ret;
        bool handedOut;
    } cases[] = {
        {R"({"Response":{"ResponseCode":0,"StatusCode":0,"Data":{"ID":3}}})", 0, true},
        {R"({"Response":{"ResponseCode":0,"Data":{}}})", 0, true},
        {R"({"response":{"statuscode":"0","data":1}})", 0, true},  // names without regard to case
        {R"({"Response":{"Data":{}}})", static_cast<uint32_t>(-1), false},
        {R"({"Response":{"ResponseCode":1,"StatusCode":60068,"Data":{}}})", 60068, false},
        {R"({"Response":{"ResponseCode":1,"Data":{}}})", 1, false},  // ResponseCode alone is the status
        {R"({"Response":{"StatusCode":11201,"Data":{"RemainLockTimes":2}}})", 11201, true},
        {R"({"Response":{"StatusCode":11211,"Data":{}}})", 11211, true},
        {R"({"Response":{"StatusCode":3,"Data":{}}})", 3, true},
        {R"({"Response":{"StatusCode":11201}})", 202, false},  // accepted status but no Data
        {R"({"Response":{"ResponseCode":5,"StatusCode":0,"Data":{}}})", 5, false},
        {R"({"Response":{"ResponseCode":"5","Data":{}}})", 5, false},
        {R"({"Response":{"StatusCode":0}})", 202, false},
        {R"({"Other":{}})", 202, false},
        {"", 202, false},
        {"<html>401</html>", 202, false},
        {R"({"Response":{"StatusCode":0,"Data":)", 202, false},  // truncated
        {"{\"Response\":", 202, false},
        {"}{", 202, false},
        {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\"\r\n"
         R"({"Response":{"StatusCode":0,"Data":{"A":1}}})",
         0, true},
        {"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n"
         R"({"Response":{"StatusCode":0,"Data":[]}} trailing text {)",
         0, true},
        {R"({"Response":{"StatusCode":true,"ResponseCode":0,"Data":{}}})", 0, true},  // unreadable code kept
    };
    for (const Case &c : cases) {
        Outputs out;
        uint32_t ret = COvraManager::parseResponse(c.reply, &out.created, &out.data, &out.root);
        EXPECT_EQ(ret, c.ret) << c.reply;
        EXPECT_EQ(out.root != nullptr, c.handedOut) << c.reply;
        EXPECT_EQ(out.data != nullptr, c.handedOut) << c.reply;
    }
    Outputs out;
    EXPECT_EQ(COvraManager::parseResponse(nullptr, &out.created, &out.data, &out.root), 102u);
}

TEST(Envelope, NodesComeFromTheRoot)
{
    Outputs out;
    const char *reply = R"({"Response":{"StatusCode":0,"CreatedID":{"ID":17},"Data":{"Name":"cam"}}})";
    ASSERT_EQ(COvraManager::parseResponse(reply, &out.created, &out.data, &out.root), 0u);
    uint32_t id = 0;
    EXPECT_EQ(CJsonFunc::GetUIntByKey(out.created, "ID", id), 0u);
    EXPECT_EQ(id, 17u);
    std::string name;
    EXPECT_EQ(CJsonFunc::GetStdString(out.data, "Name", name), 0u);
    EXPECT_EQ(name, "cam");

    // Without CreatedID the caller's pointer stays as it was.
    Outputs other;
    cJSON sentinel;
    other.created = &sentinel;
    ASSERT_EQ(COvraManager::parseResponse(R"({"Response":{"StatusCode":0,"Data":{}}})", &other.created,
                                          &other.data, &other.root),
              0u);
    EXPECT_EQ(other.created, &sentinel);
    other.created = nullptr;
}

TEST(Envelope, IgnoreStatusVariant)
{
    ovra_test::LogCapture log;
    Outputs out;
    EXPECT_EQ(COvraManager::parseResponseIgnoreStatus(
                  R"({"Response":{"StatusCode":7,"StatusString":"busy","Data":{"X":1}}})", &out.created, &out.data,
                  &out.root),
              0u);
    EXPECT_NE(out.root, nullptr);
    Outputs five;
    EXPECT_EQ(COvraManager::parseResponseIgnoreStatus(R"({"Response":{"ResponseCode":5,"Data":{}}})", &five.created,
                                                      &five.data, &five.root),
              5u);
    EXPECT_EQ(five.root, nullptr);
    Outputs none;
    EXPECT_EQ(COvraManager::parseResponseIgnoreStatus(R"({"Response":{"StatusCode":7}})", &none.created, &none.data,
                                                      &none.root),
              202u);
    std::string text = log.text();
    EXPECT_NE(text.find("[DBG]"), std::string::npos);
    EXPECT_NE(text.find("StatusCode[7], StatusString[busy]"), std::string::npos) << text;
    EXPECT_NE(text.find("Get ResponseCode fail : 5"), std::string::npos) << text;
    EXPECT_NE(text.find("[WAR]"), std::string::npos) << text;  // missing CreatedID
}

TEST(Envelope, FailureLogsMaskSecrets)
{
    ovra_test::LogCapture log;
    Outputs out;
    EXPECT_EQ(COvraManager::parseResponse(R"({"Response":{"StatusCode":0,"Password":"hunter2","PIN":"pin-4821"}})",
                                          &out.created, &out.data, &out.root),
              202u);
    EXPECT_EQ(COvraManager::parseResponse("<p>Passwd=abc</p> {\"UserPassword\":\"s3cret\"", &out.created,
                                          &out.data, &out.root),
              202u);
    std::string text = log.text();
    EXPECT_NE(text.find("Get Data failed. RetBuf : "), std::string::npos) << text;
    EXPECT_NE(text.find("Parse response message fail, RetBuf : "), std::string::npos) << text;
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    EXPECT_EQ(text.find("pin-4821"), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Password\":\"******\""), std::string::npos) << text;
}

TEST(UrlEncode, KeepsOnlyDigitsLettersSlashAndDot)
{
    char dst[64];
    const char src[] = "a b/c.d\xFC-_~Z9";
    ASSERT_EQ(COvraManager::urlEncode(static_cast<uint32_t>(std::strlen(src)), src, dst, sizeof(dst)), 0);
    EXPECT_STREQ(dst, "a%20b/c.d%FC%2D%5F%7EZ9");

    std::memset(dst, 'X', sizeof(dst));
    ASSERT_EQ(COvraManager::urlEncode(0, "abc", dst, sizeof(dst)), 0);
    EXPECT_STREQ(dst, "");

    // Embedded zero bytes are encoded as well: the length is what counts.
    ASSERT_EQ(COvraManager::urlEncode(3, "a\0b", dst, sizeof(dst)), 0);
    EXPECT_STREQ(dst, "a%00b");

    EXPECT_EQ(COvraManager::urlEncode(1, nullptr, dst, sizeof(dst)), -1);
    EXPECT_EQ(COvraManager::urlEncode(1, "a", nullptr, 10), -1);
}

TEST(UrlEncode, NeverWritesPastTheDestination)
{
    struct Case {
        const char *src;
        uint32_t cap;
        int32_t ret;
        const char *out;
    } cases[] = {
        {"abc", 4, 0, "abc"},
        {"abc", 3, -1, ""},
        {" ", 4, 0, "%20"},
        {" ", 3, -1, ""},
        {"a ", 5, 0, "a%20"},
        {"a ", 4, -1, ""},
        {"", 1, 0, ""},
        {"a", 0, -1, nullptr},
    };
    for (const Case &c : cases) {
        char buf[16];
        std::memset(buf, 'X', sizeof(buf));
        EXPECT_EQ(COvraManager::urlEncode(static_cast<uint32_t>(std::strlen(c.src)), c.src, buf, c.cap), c.ret)
            << c.src << " " << c.cap;
        if (c.out != nullptr) {
            EXPECT_STREQ(buf, c.out);
        }
        for (size_t i = c.cap; i < sizeof(buf); ++i) {
            EXPECT_EQ(buf[i], 'X') << "wrote past capacity " << c.cap;
        }
    }
}
