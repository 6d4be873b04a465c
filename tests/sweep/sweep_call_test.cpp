// The sweep's own checks: what they fill a record with, and that they find
// a text written without its terminator, reserved bytes written, and (in a
// plain build, where guard bytes follow each block) a write past a block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sweep/sweep_call.h"
#include "sweep_records.h"

namespace sweep_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SweepCall : public ::testing::Test {
protected:
    sweep::Inputs inputs{"/nonexistent/in.bin", "http://127.0.0.1:1/sweep"};
    sweep::Call call{nullptr, inputs};
};

TEST_F(SweepCall, FillsNumbersTextsAndPointersPlausibly)
{
    PTZCapInfoList *pList = call.record<PTZCapInfoList>("pstList");
    EXPECT_EQ(pList->udwNum, 1u);
    ASSERT_NE(pList->pstCapInfo, nullptr);  // one entry, as the count says
    EXPECT_EQ(pList->pstCapInfo->udwChannelID, 1u);
    EXPECT_EQ(pList->byRes[0], 0);

    CruiseList *pCruises = call.record<CruiseList>("pstCruiseList");
    // The text, its terminator, then bytes of no terminator.
    EXPECT_STREQ(pCruises->astCruiseInfo[3].szName, "1");
    EXPECT_EQ(static_cast<unsigned char>(pCruises->astCruiseInfo[3].szName[31]), sweep::kFill);
    call.check();
    EXPECT_THAT(call.faults(), IsEmpty());
    EXPECT_EQ(call.textsWritten(), 0u);
}

TEST_F(SweepCall, FindsATextWrittenWithoutItsTerminator)
{
    CruiseList *pCruises = call.record<CruiseList>("pstCruiseList");
    std::memset(pCruises->astCruiseInfo[3].szName, 'x', sizeof(pCruises->astCruiseInfo[3].szName));
    std::strcpy(pCruises->astCruiseInfo[4].szName, "terminated");
    char *pszUrl = call.buffer(16, "pszUrl");
    std::memset(pszUrl, 'y', 16);
    call.check();
    EXPECT_THAT(call.faults(), ElementsAre("pstCruiseList.astCruiseInfo[3].szName (32 bytes) was written without a "
                                           "terminator",
                                           "pszUrl (16 bytes) was written without a terminator"));
    EXPECT_EQ(call.textsWritten(), 3u);
}

TEST_F(SweepCall, FindsReservedBytesWritten)
{
    PresetListV30 *pList = call.record<PresetListV30>("pstPresetList");
    pList->byRes[7] = 1;  // where an entry written past astPresetInfo lands first
    call.check();
    EXPECT_THAT(call.faults(), ElementsAre(HasSubstr("pstPresetList.byRes (512 reserved bytes) was written")));
}

TEST_F(SweepCall, FindsAWritePastABlockInAPlainBuild)
{
    if (sweep::exactBlocks()) {
        GTEST_SKIP() << "blocks are exact under AddressSanitizer, which reports such a write itself";
    }
    UINT32 *pudwCount = call.record<UINT32>("pudwCount");
    reinterpret_cast<unsigned char *>(pudwCount)[sizeof(UINT32)] = 0;
    call.check();
    EXPECT_THAT(call.faults(), ElementsAre("pudwCount (4 bytes): written past its end"));
}

}  // namespace sweep_test
