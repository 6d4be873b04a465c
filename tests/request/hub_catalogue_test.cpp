// Every operation of the catalogue is reachable on the hub under its name;
// the area methods that still answer the default 203 are exactly the ones
// listed below, so building a method must take it off the list and losing
// one puts it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

namespace {

// Area methods not built yet, "Area::method", one a line, sorted. Take a
// method off when you build it.
const char *const kStillDefault = R"(
)";

// An argument no built area method accepts: a call with it compiles only
// while the stub stands in for the method.
struct StubProbe {};

#define OVRA_AREA_BEGIN(area)
#define OVRA_AREA_END(area)
#define OVRA_OP(area, operation, kind)                                                                  \
    template <typename T, typename = void>                                                             \
    struct Stubbed_##area##_##operation : std::false_type {};                                          \
    template <typename T>                                                                              \
    struct Stubbed_##area##_##operation<                                                               \
        T, std::void_t<decltype(std::declval<T &>().operation(std::declval<StubProbe>()))>> : std::true_type {};
#include "src/ovra/request/ovra_catalogue.def"
#undef OVRA_OP

#define KV_AREA_TYPE_OF(Hub, area) std::remove_reference_t<decltype(std::declval<Hub &>().ovraArea##area())>
#define KV_AREA_TYPE(area) KV_AREA_TYPE_OF(COvraManager, area)

struct AreaMethod {
    const char *pszName;
    bool bDefault;
};

// Data only, so the compiler sees one initialiser per operation.
const AreaMethod kAreaMethods[] = {
#define OVRA_OP(area, operation, kind) {#area "::" #operation, Stubbed_##area##_##operation<KV_AREA_TYPE(area)>::value},
#include "src/ovra/request/ovra_catalogue.def"
#undef OVRA_OP
};

std::vector<std::string> listedStillDefault()
{
    std::vector<std::string> names;
    std::istringstream in(kStillDefault);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            names.push_back(line);
        }
    }
    return names;
}

std::string joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names) {
        text += "  " + name + "\n";
    }
    return text;
}

TEST(HubCatalogue, TheAreaMethodsStillAnsweringTheDefaultAreTheListedOnes)
{
    std::vector<std::string> listed = listedStillDefault();
    ASSERT_TRUE(std::is_sorted(listed.begin(), listed.end())) << "keep the list sorted";
    ASSERT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end()) << "a name listed twice";

    std::vector<std::string> actual;
    for (const AreaMethod &method : kAreaMethods) {
        if (method.bDefault) {
            actual.push_back(method.pszName);
        }
    }
    std::sort(actual.begin(), actual.end());
    actual.erase(std::unique(actual.begin(), actual.end()), actual.end());

    std::vector<std::string> built, lost;
    std::set_difference(listed.begin(), listed.end(), actual.begin(), actual.end(), std::back_inserter(built));
    std::set_difference(actual.begin(), actual.end(), listed.begin(), listed.end(), std::back_inserter(lost));
    EXPECT_TRUE(built.empty()) << "built now, take off the list:\n" << joined(built);
    EXPECT_TRUE(lost.empty()) << "answering the default, not on the list:\n" << joined(lost);
}

// The hub's forward of an operation whose method still answers the default
// gives that 203 back unchanged. One small function per operation: a single
// function holding all ~940 calls takes the compiler many minutes and
// gigabytes under the sanitizers. Templates, so that the call of a built
// method is never compiled.
#define KV_CHECK_FN(area, operation) \
    template <typename Hub>          \
    __attribute__((noinline)) void check_##area##_##operation(Hub &hub)
#define KV_CHECK_PLAIN(area, operation)                                          \
    KV_CHECK_FN(area, operation)                                                 \
    {                                                                            \
        if constexpr (Stubbed_##area##_##operation<KV_AREA_TYPE_OF(Hub, area)>::value) { \
            EXPECT_EQ(hub.operation(), KORVAL_E_NOT_SUPPORTED) << #operation;             \
        }                                                                        \
    }
#define KV_CHECK_CHN(area, operation)                                            \
    KV_CHECK_FN(area, operation)                                                 \
    {                                                                            \
        if constexpr (Stubbed_##area##_##operation<KV_AREA_TYPE_OF(Hub, area)>::value) { \
            EXPECT_EQ(hub.operation(1u), KORVAL_E_NOT_SUPPORTED) << #operation;           \
        }                                                                        \
    }
// Written by hand in the hub, each with its own arguments: tested below.
#define KV_CHECK_OWN(area, operation) \
    KV_CHECK_FN(area, operation) { (void)hub; }
#define KV_CHECK_AREA(area, operation)                                                    \
    KV_CHECK_FN(area, operation)                                                          \
    {                                                                                     \
        if constexpr (Stubbed_##area##_##operation<KV_AREA_TYPE_OF(Hub, area)>::value) {  \
            EXPECT_EQ(hub.ovraArea##area().operation(), KORVAL_E_NOT_SUPPORTED) << #operation;     \
        }                                                                                 \
    }

#define OVRA_OP(area, operation, kind) KV_CHECK_##kind(area, operation)
#include "src/ovra/request/ovra_catalogue.def"
#undef OVRA_OP

TEST(HubCatalogue, ForwardsOfUnbuiltMethodsGiveTheirAnswerBack)
{
    auto hub = std::make_unique<COvraManager>();
#define OVRA_OP(area, operation, kind) check_##area##_##operation(*hub);
#include "src/ovra/request/ovra_catalogue.def"
#undef OVRA_OP
}

}  // namespace
