// The offset query block of the smart list requests, as every family sends it.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "KorvalSDK.h"
#include "src/ovra/smart/smart_query.h"
#include "support/json_text.h"

namespace {

struct CondCase {
    const char *name;
    int32_t dwNum;
    int32_t dwLimit;
    size_t sentConditions;
    std::string head;  // the body up to "QueryInfos"
};

void PrintTo(const CondCase &c, std::ostream *os)
{
    *os << c.name;
}

const CondCase kConds[] = {
    {"None", 0, 20, 0, R"({"Limit":20,"Offset":7,"Num":0,)"},
    {"Two", 2, 20, 2, R"({"Limit":20,"Offset":7,"Num":2,)"},
    {"FortyNineSendFortyEight", 49, 20, 48, R"({"Limit":20,"Offset":7,"Num":49,)"},
    {"NumOf2To31SendsNone", INT32_MIN, -1, 0, R"({"Limit":-1,"Offset":7,"Num":-2147483648,)"},
};

class SmartQueryCondBody : public ::testing::TestWithParam<CondCase> {};

TEST_P(SmartQueryCondBody, SendsTheFirstConditions)
{
    static SmartQueryCond stCond;
    stCond = SmartQueryCond{};
    stCond.dwLimit = GetParam().dwLimit;
    stCond.dwOffset = 7;
    stCond.dwNum = GetParam().dwNum;
    for (int i = 0; i < KORVAL_MAX_SMART_QUERY_COND_NUM; ++i) {
        stCond.astQueryCondList[i].dwQryType = i;
        stCond.astQueryCondList[i].dwQryCondition = -i;
        std::snprintf(stCond.astQueryCondList[i].szQryData, sizeof(stCond.astQueryCondList[i].szQryData), "d%d", i);
    }
    cJSON *pBody = cJSON_CreateObject();
    ASSERT_EQ(ns_Velkit::ovraAddSmartQueryCond(pBody, stCond), 0u);
    std::string strConds;
    for (size_t i = 0; i < GetParam().sentConditions; ++i) {
        const std::string n = std::to_string(i);
        strConds += std::string(i ? "," : "") + R"({"QryType":)" + n + R"(,"QryCondition":)" + (i ? "-" : "") + n +
                    R"(,"QryData":"d)" + n + R"("})";
    }
    char *pszText = cJSON_PrintUnformatted(pBody);
    EXPECT_EQ(std::string(pszText), GetParam().head + R"("QueryInfos":[)" + strConds + "]}");
    cJSON_free(pszText);
    cJSON_Delete(pBody);
}

INSTANTIATE_TEST_SUITE_P(Smart, SmartQueryCondBody, ::testing::ValuesIn(kConds),
                         [](const ::testing::TestParamInfo<CondCase> &i) { return std::string(i.param.name); });

}  // namespace
