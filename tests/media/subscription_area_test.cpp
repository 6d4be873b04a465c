// The alarm and smart subscription requests of their areas against the
// simulated device: what a reply without its keys leaves, and IDs printed
// unsigned in the paths.
#include <cstring>
#include <functional>
#include <string>

#include "request/area_fixture.h"
#include "src/ovra/smart/peopleLib_OVRA.h"
#include "src/ovra/smart/smart_OVRA.h"

namespace {

using namespace ns_Velkit;

class SubscriptionArea : public ovra_test::AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        attach(people);
        attach(smart);
    }

public:
    CPeopleLibOVRA people;
    CSmartOVRA smart;
};

TEST_F(SubscriptionArea, RepliesAndPaths)
{
    struct Case {
        const char *name;
        std::string reply;
        std::function<uint32_t(SubscriptionArea &)> call;
        uint32_t result;
        std::string request;  // method and target
    };
    OvraSubscribeSuccInfo stAnswer{};
    SmartInfo stSmart{};
    const Case kCases[] = {
        {"answer without ID asked for", R"({"Reference":"r"})",
         [&](SubscriptionArea &t) {
             OvraSubscribeInfo st{};
             st.udwSubscribeType = 15;
             return t.people.subscibeOvraAlarm(st, &stAnswer);
         },
         static_cast<uint32_t>(-1), "POST /OVRA/V1.0/System/Event/Subscription"},
        {"answer without ID not asked for", R"({"Reference":"r"})",
         [&](SubscriptionArea &t) {
             OvraSubscribeInfo st{};
             return t.people.subscibeOvraAlarm(st, nullptr);
         },
         0, "POST /OVRA/V1.0/System/Event/Subscription"},
        {"renewal of the highest ID", "{}", [](SubscriptionArea &t) { return t.people.reNewOvraAlarm(4294967295u); },
         0, "PUT /OVRA/V1.0/System/Event/Subscription/4294967295"},
        {"cancel of the highest ID", "{}",
         [](SubscriptionArea &t) { return t.people.unSubscribeOvraAlarm(4294967295u); }, 0,
         "DELETE /OVRA/V1.0/System/Event/Subscription/4294967295"},
        {"smart reply spelt right is not read", R"({"ID":8,"CurrentTime":5,"EndTime":9})",
         [&](SubscriptionArea &t) {
             SubscribeInfo st{0, nullptr};
             stSmart = SmartInfo{2, 0, 77, 0, 0};
             return t.smart.subscribeSmart(st, stSmart);
         },
         0, "POST /OVRA/V1.0/Channels/2/Smart/Subscription"},
        {"smart renewal of the highest ID", "{}",
         [](SubscriptionArea &t) { return t.smart.reNewSubscribeSmart(SmartInfo{2, 4294967295u, 0, 0, 0}); }, 0,
         "PUT /OVRA/V1.0/Channels/2/Smart/Subscription/4294967295"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.reply);
        EXPECT_EQ(c.call(*this), c.result);
        EXPECT_EQ(last().method + " " + last().target, c.request);
    }
    EXPECT_STREQ(stAnswer.szReference, "");  // nothing read after the missing ID
    EXPECT_EQ(stSmart.udwSubscribeID, 8u);
    EXPECT_EQ(stSmart.udwCurrentTime, 77u);
    EXPECT_EQ(stSmart.udwEndTime, 9u);
}

}  // namespace
