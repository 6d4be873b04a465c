// Every operation of the catalogue is reachable on the hub under its name,
// and one whose area method is not built yet answers 203 through its stub.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "src/ovra/ovra_manager.h"

using namespace ns_Velkit;

namespace {

// An argument no built area method accepts: a call with it compiles only
// while the stub stands in for the method.
struct StubProbe {};

// Includes the operation catalogue three times, each time with another meaning of OVRA_OP: first
// to build a trait that tells a stub from a built method, then to build one check function per
// row, then to call those functions. The checks call an operation only where its trait says stub,
// and count what they saw in a Tally. The area markers defined here are empty and stay defined for
// the later inclusions. The second test calls by hand the operations that need arguments of their
// own, guarded by the same traits.
#define OVRA_AREA_BEGIN(area)
#define OVRA_AREA_END(area)
// Detection by substitution: the call with a StubProbe stands inside decltype, so it is never run.
// If it is well formed the partial specialisation is chosen and value is true; if not,
// substitution fails quietly and the primary template answers false.
#define OVRA_OP(area, operation, kind)                                                                  \
    template <typename T, typename = void>                                                             \
    struct Stubbed_##area##_##operation : std::false_type {};                                          \
    template <typename T>                                                                              \
    struct Stubbed_##area##_##operation<                                                               \
        T, std::void_t<decltype(std::declval<T &>().operation(std::declval<StubProbe>()))>> : std::true_type {};
#include "src/ovra/ovra_catalogue.def"
#undef OVRA_OP

// OWN rows raise only udwOffered, while PLAIN and CHN rows also raise one of the other two. The
// gap between the totals is therefore the number of OWN rows.
struct Tally {
    uint32_t udwOffered = 0;  // hub operations in the catalogue
    uint32_t udwStubbed = 0;
    uint32_t udwBuilt = 0;
};

// Goes through the template parameter Hub to keep the type dependent. The reference is removed
// because the trait adds its own.
#define KV_AREA_TYPE(area) std::remove_reference_t<decltype(std::declval<Hub &>().ovraArea##area())>

// One small function per operation: a single function holding all ~940
// checks takes the compiler many minutes and gigabytes under the sanitizers.
#define KV_CHECK_FN(area, operation) \
    template <typename Hub>          \
    __attribute__((noinline)) void check_##area##_##operation(Hub &hub, Tally &tally)
// The branch not taken by if constexpr is dropped only because this is a template on Hub. Once the
// real method exists and needs arguments, the call without any would not compile, and it is then
// never instantiated.
#define KV_CHECK_PLAIN(area, operation)                                        \
    KV_CHECK_FN(area, operation)                                               \
    {                                                                          \
        ++tally.udwOffered;                                                    \
        if constexpr (Stubbed_##area##_##operation<KV_AREA_TYPE(area)>::value) { \
            EXPECT_EQ(hub.operation(), kOvraNotBuilt) << #operation;           \
            ++tally.udwStubbed;                                                \
        } else {                                                               \
            ++tally.udwBuilt;                                                  \
        }                                                                      \
    }
// As for PLAIN, but the hub operation takes a leading channel number, here 1.
#define KV_CHECK_CHN(area, operation)                                          \
    KV_CHECK_FN(area, operation)                                               \
    {                                                                          \
        ++tally.udwOffered;                                                    \
        if constexpr (Stubbed_##area##_##operation<KV_AREA_TYPE(area)>::value) { \
            EXPECT_EQ(hub.operation(1u), kOvraNotBuilt) << #operation;         \
            ++tally.udwStubbed;                                                \
        } else {                                                               \
            ++tally.udwBuilt;                                                  \
        }                                                                      \
    }
// Written by hand in the hub, each with its own arguments: tested below.
#define KV_CHECK_OWN(area, operation)                                          \
    KV_CHECK_FN(area, operation)                                               \
    {                                                                          \
        (void)hub;                                                             \
        ++tally.udwOffered;                                                    \
    }
// These rows are called on the area object, not on the hub, so they stay out of the tally and out
// of the total the test pins.
#define KV_CHECK_AREA(area, operation)                                         \
    KV_CHECK_FN(area, operation)                                               \
    {                                                                          \
        (void)tally;                                                           \
        if constexpr (Stubbed_##area##_##operation<KV_AREA_TYPE(area)>::value) { \
            EXPECT_EQ(hub.ovraArea##area().operation(), kOvraNotBuilt) << #operation; \
        }                                                                      \
    }

// The third column of a row picks the macro: a row of kind CHN becomes KV_CHECK_CHN. A new kind
// needs a KV_CHECK_ macro of that name or this inclusion does not compile.
#define OVRA_OP(area, operation, kind) KV_CHECK_##kind(area, operation)
#include "src/ovra/ovra_catalogue.def"
#undef OVRA_OP

template <typename Hub>
Tally checkCatalogue(Hub &hub)
{
    Tally tally;
#define OVRA_OP(area, operation, kind) check_##area##_##operation(hub, tally);
#include "src/ovra/ovra_catalogue.def"
#undef OVRA_OP
    return tally;
}

TEST(HubCatalogue, EveryOperationIsOfferedAndUnbuiltOnesAnswer203)
{
    auto hub = std::make_unique<COvraManager>();
    Tally tally = checkCatalogue(*hub);
    // Adding or removing a PLAIN, CHN or OWN row changes this total; an AREA row does not.
    EXPECT_EQ(tally.udwOffered, 938u);
    // The 19 are the OWN rows, neither stubbed nor built in the tally: 938 - 19 leaves 919 that
    // must be one or the other. Moving an operation to or from OWN changes this number.
    EXPECT_EQ(tally.udwStubbed + tally.udwBuilt + 19u, tally.udwOffered);
}

struct ChannelRec {
    uint32_t udwChannel;
    uint32_t udwOther;
};

TEST(HubCatalogue, OwnStepsReachTheirAreas)
{
    auto hub = std::make_unique<COvraManager>();
    ChannelRec rec{3, 7};
    uint32_t udwOut = 0;
    std::string strA = "task", strB = "/tmp/fw.bin";
    // An ordinary if in an ordinary function: the calls are compiled whatever the traits say, and
    // the condition only decides whether they run. Both areas must still be stubs, since a built
    // one could answer something other than kOvraNotBuilt.
    if (Stubbed_Display_createZRTVWallCfg<CDisplayOVRA>::value && Stubbed_Unfiled_createZRTVWallCfg<CUnfiledOVRA>::value) {
        EXPECT_EQ(hub->createZRTVWallCfg(rec, udwOut), kOvraNotBuilt);
        EXPECT_EQ(hub->modifyZRTVWallCfg(&rec, &udwOut), kOvraNotBuilt);
        EXPECT_EQ(hub->createZRSceneInfo(1u, &rec, &udwOut), kOvraNotBuilt);
        EXPECT_EQ(hub->getZRSceneCfgList(1u, &rec), kOvraNotBuilt);
    }
    if (Stubbed_System_uploadFirmwareChl<CSystemOVRA>::value && Stubbed_Unfiled_uploadFirmwareChl<CUnfiledOVRA>::value) {
        EXPECT_EQ(hub->uploadFirmwareChl(strA, strB), kOvraNotBuilt);
    }
    if (Stubbed_Smart_resetPassengerFlow<CSmartOVRA>::value && Stubbed_Unfiled_resetPassengerFlow<CUnfiledOVRA>::value) {
        EXPECT_EQ(hub->resetPassengerFlow(1), kOvraNotBuilt);
    }
    if (Stubbed_System_getDevDetailInfo<CSystemOVRA>::value) {
        EXPECT_EQ(hub->getDevDetailInfo(5, &rec), kOvraNotBuilt);
        EXPECT_EQ(hub->getAlarmInfoList(&rec, &udwOut), kOvraNotBuilt);
    }
    if (Stubbed_Alarm_getLinkageActionList<CAlarmOVRA>::value) {
        EXPECT_EQ(hub->getLinkageActionList(1u, 410u, &rec), kOvraNotBuilt);
        EXPECT_EQ(hub->setLinkageActionList(1u, 546u, &rec), kOvraNotBuilt);
    }
    if (Stubbed_Media_ctrlManualRecord<CMediaOVRA>::value) {
        EXPECT_EQ(hub->ctrlManualRecord(1u, &rec), kOvraNotBuilt);
    }
}

}  // namespace
