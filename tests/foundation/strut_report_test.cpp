// Deep copy of a structured report's data items.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/strut_report_info.h"
#include "common/bp/mem_management.h"

using namespace ns_Velkit;

namespace {

// Frees the buffers a record received from setStrutInfo. Use it on the copy only: the source items
// in these tests point at stack arrays. Clearing each pointer keeps a second pass from freeing the
// same block.
void freeItems(CStrutReportInfo &rec)
{
    for (StrutDataItem &item : rec.stInfo.astItems) {
        KV_FREE(item.pData);
        item.pData = nullptr;
    }
}

TEST(StrutReport, CopiesItemsDeep)
{
    auto src = std::make_unique<StrutReportData>();
    std::memset(src.get(), 0, sizeof(*src));
    src->udwItemNum = 3;
    std::memset(src->abFixed, 0x5A, sizeof(src->abFixed));
    uint8_t pic[5] = {1, 2, 3, 4, 5};
    uint8_t empty[1] = {9};
    src->astItems[0] = {5, pic, {}};
    src->astItems[1] = {0, empty, {}};    // length 0 with a buffer
    src->astItems[2] = {7, nullptr, {}};  // a length without a buffer
    std::memset(src->astItems[0].abExtra, 0x77, sizeof(src->astItems[0].abExtra));

    auto rec = std::make_unique<CStrutReportInfo>();
    rec->udwFirstWord = 11;
    rec->setStrutInfo(*src);
    EXPECT_EQ(rec->udwFirstWord, 11u);
    EXPECT_EQ(rec->stInfo.udwItemNum, 3u);
    EXPECT_EQ(std::memcmp(rec->stInfo.abFixed, src->abFixed, sizeof(src->abFixed)), 0);

    // A new address with the same five bytes shows that the record has its own buffer and does not
    // share pic.
    ASSERT_NE(rec->stInfo.astItems[0].pData, nullptr);
    EXPECT_NE(rec->stInfo.astItems[0].pData, pic);
    EXPECT_EQ(rec->stInfo.astItems[0].udwDataLen, 5u);
    EXPECT_EQ(std::memcmp(rec->stInfo.astItems[0].pData, pic, 5), 0);
    EXPECT_EQ(rec->stInfo.astItems[0].abExtra[0], 0);  // not part of the copy

    // An empty item still gets a tracked buffer that must be freed, so the length, not the
    // pointer, tells whether there is data.
    ASSERT_NE(rec->stInfo.astItems[1].pData, nullptr);
    EXPECT_TRUE(MEM_IsTracked(rec->stInfo.astItems[1].pData));
    EXPECT_EQ(rec->stInfo.astItems[1].udwDataLen, 0u);

    // The claimed length of 7 drops to 0 because no bytes were there to copy, so a reader does not
    // take the buffer for seven valid bytes.
    EXPECT_NE(rec->stInfo.astItems[2].pData, nullptr);
    EXPECT_EQ(rec->stInfo.astItems[2].udwDataLen, 0u);
    EXPECT_EQ(rec->stInfo.astItems[3].pData, nullptr);
    freeItems(*rec);
}

TEST(StrutReport, CountZeroCopiesOnlyTheFixedBlock)
{
    auto src = std::make_unique<StrutReportData>();
    std::memset(src.get(), 0, sizeof(*src));
    src->abFixed[767] = 0x42;
    uint8_t pic[2] = {1, 2};
    // The item is complete, but a count of 0 puts it outside the copy. No buffer is made, so this
    // test has nothing to free.
    src->astItems[0] = {2, pic, {}};
    auto rec = std::make_unique<CStrutReportInfo>();
    rec->setStrutInfo(*src);
    EXPECT_EQ(rec->stInfo.abFixed[767], 0x42);
    EXPECT_EQ(rec->stInfo.astItems[0].pData, nullptr);
}

TEST(StrutReport, BadCountsAndSizesAreRefused)
{
    auto src = std::make_unique<StrutReportData>();
    std::memset(src.get(), 0, sizeof(*src));
    src->udwItemNum = 0xFFFFFFFF;  // more items than the record holds
    uint8_t one[1] = {1};
    for (StrutDataItem &item : src->astItems) {
        item = {1, one, {}};
    }
    src->astItems[4].udwDataLen = 0xFFFFFFFF;  // length + 1 would wrap
    auto rec = std::make_unique<CStrutReportInfo>();
    rec->setStrutInfo(*src);
    // The count is cut to the maximum and stays there even though copying ends at item 4. Code
    // walking the items therefore has to check pData as well as the count.
    EXPECT_EQ(rec->stInfo.udwItemNum, kStrutItemMax);
    EXPECT_NE(rec->stInfo.astItems[3].pData, nullptr);
    // The copy stops at the item it cannot hold; later items stay empty.
    EXPECT_EQ(rec->stInfo.astItems[4].pData, nullptr);
    // Item 9 had a valid one-byte source, so its null pointer shows that the copy stopped and did
    // not just skip item 4.
    EXPECT_EQ(rec->stInfo.astItems[9].pData, nullptr);
    freeItems(*rec);
}

}  // namespace
