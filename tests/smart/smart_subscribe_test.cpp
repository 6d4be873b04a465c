// A channel's smart-event subscription through its exports, against the
// simulated device's own subscription handling: what is made, what the
// record reads back, what is cancelled, and what is refused.
#include <cjson/cJSON.h>

#include <functional>

#include "smart_fixture.h"
#include "common/base/korval_errors.h"

namespace {

using namespace smart_test;

class SmartSubscribeTest : public SmartTest {
protected:
    void SetUp() override
    {
        SmartTest::SetUp();
        server.clearRoutes();
        device->installRoutes();  // the device's own subscriptions
    }
};

TEST_F(SmartSubscribeTest, AChannelIsSubscribedAndCancelledByItsID)
{
    UINT32 audwTypes[] = {1, 4};
    SubscribeInfo stTypes = {2, audwTypes};
    SmartInfo stSmart = {2, 0, 0, 0, 7};
    ASSERT_TRUE(KORVAL_SubscribeSmart(lpUserID, &stTypes, &stSmart));
    std::vector<devsim::OvraSubscription> subs = device->subscriptions();
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_TRUE(subs[0].smart);
    EXPECT_EQ(subs[0].channel, 2u);
    EXPECT_EQ(stSmart.udwSubscribeID, subs[0].id);
    EXPECT_EQ(stSmart.udwConnectionKind, 0u);  // an ordinary subscription
    cJSON *pBody = cJSON_Parse(subs[0].body.c_str());
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(cJSON_GetObjectItem(pBody, "Num")->valueint, 2);
    const cJSON *pList = cJSON_GetObjectItem(pBody, "SmartTypeList");
    ASSERT_EQ(cJSON_GetArraySize(pList), 2);
    EXPECT_EQ(cJSON_GetArrayItem(pList, 1)->valueint, 4);
    EXPECT_STREQ(cJSON_GetObjectItem(pBody, "IPAddress")->valuestring, "127.0.0.1");
    cJSON_Delete(pBody);

    // An ID this session never made: nothing is cancelled.
    SmartInfo stOther = stSmart;
    stOther.udwSubscribeID = stSmart.udwSubscribeID + 1;
    EXPECT_FALSE(KORVAL_UnsubscribeSmart(lpUserID, &stOther));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
    EXPECT_EQ(device->subscriptions().size(), 1u);

    ASSERT_TRUE(KORVAL_UnsubscribeSmart(lpUserID, &stSmart));
    EXPECT_TRUE(device->subscriptions().empty());
    EXPECT_FALSE(KORVAL_UnsubscribeSmart(lpUserID, &stSmart));  // forgotten with it
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
}

TEST_F(SmartSubscribeTest, RefusalsAndArguments)
{
    UINT32 audwTypes[] = {1};
    SubscribeInfo stTypes = {1, audwTypes};
    SmartInfo stSmart = {1, 0, 0, 0, 0};
    // The device's refusal reaches the caller as -1; nothing is kept.
    device->refuse("POST", "/OVRA/V1.0/Channels/1/Smart/Subscription", 5);
    EXPECT_FALSE(KORVAL_SubscribeSmart(lpUserID, &stTypes, &stSmart));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
    device->refuse("POST", "/OVRA/V1.0/Channels/1/Smart/Subscription", 0);
    EXPECT_FALSE(KORVAL_UnsubscribeSmart(lpUserID, &stSmart));

    // Types announced without their list are not sent.
    SubscribeInfo stNoList = {3, nullptr};
    EXPECT_FALSE(KORVAL_SubscribeSmart(lpUserID, &stNoList, &stSmart));
    EXPECT_TRUE(device->subscriptions().empty());

    const struct {
        const char *pszName;
        std::function<BOOL()> call;
        UINT32 udwError;
    } cases[] = {
        {"no handle", [&] { return KORVAL_SubscribeSmart(nullptr, &stTypes, &stSmart); }, 102},
        {"no types", [&] { return KORVAL_SubscribeSmart(lpUserID, nullptr, &stSmart); }, 102},
        {"no record", [&] { return KORVAL_SubscribeSmart(lpUserID, &stTypes, nullptr); }, 102},
        {"cancel without record", [&] { return KORVAL_UnsubscribeSmart(lpUserID, nullptr); }, 102},
        {"unknown handle", [&] { return KORVAL_SubscribeSmart(&stSmart, &stTypes, &stSmart); }, 101200},
        {"cancel on unknown handle", [&] { return KORVAL_UnsubscribeSmart(&stSmart, &stSmart); }, 101200},
    };
    server.clearRequests();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
    }
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
