// The record-type and event tables of the record searches, both ways.
#include <gtest/gtest.h>

#include <vector>

#include "src/ovra/media/media_record_types.h"

using namespace ns_Velkit;

namespace {

// Checks the tables that turn record types and event codes into bit masks and back. The rows below
// are a separate copy of the type table, which the type tests walk in both directions, and the
// event tests do the same with lists of codes. The lookups differ on input without a row: an
// unknown type becomes the mask for no filter, an unknown mask becomes 255, and an unknown event
// code adds no bit.
struct TypeCase {
    uint32_t udwType;
    uint32_t udwMask;
};

// Every row of the table, in its order.
const TypeCase kTypeRows[] = {
    {2, 1u << 0},   {17, 1u << 1},  {4, 1u << 2},   {1, 1u << 3},   {5, 1u << 3},   {7, 1u << 4},
    {3, 1u << 5},   {0, 1u << 7},   {6, 1u << 8},   {8, 1u << 9},   {9, 1u << 10},  {10, 1u << 11},
    {11, 1u << 12}, {20, 1u << 13}, {21, 1u << 14}, {22, 1u << 17}, {23, 1u << 18}, {26, 1u << 21},
    {27, 1u << 29}, {28, 1u << 30}, {29, 1u << 22}, {30, 1u << 23}, {31, 1u << 24}, {32, 1u << 26},
    {33, 1u << 27}, {34, 1u << 31}, {24, 0xEDE67FBFu}, {255, 0xFFFFFFFFu},
};

}  // namespace

TEST(RecordTypeTable, TypeToMaskEveryRow)
{
    for (const TypeCase &c : kTypeRows) {
        EXPECT_EQ(ovraRecordTypeToMask(c.udwType), c.udwMask) << "type " << c.udwType;
    }
    // No row: no type filter.
    EXPECT_EQ(ovraRecordTypeToMask(12), kOvraAllRecordTypes);
    EXPECT_EQ(ovraRecordTypeToMask(1000), kOvraAllRecordTypes);
}

TEST(RecordTypeTable, MaskToTypeTakesTheFirstRow)
{
    for (const TypeCase &c : kTypeRows) {
        // Types 1 and 5 share bit 3, so 5 cannot survive the round trip: 5 gives 8, and 8 gives 1.
        uint32_t udwExpected = c.udwType == 5 ? 1 : c.udwType;  // bit 3 answers its first row
        EXPECT_EQ(ovraRecordMaskToType(c.udwMask), udwExpected) << "mask " << c.udwMask;
    }
    EXPECT_EQ(ovraRecordMaskToType(12), 255u);  // bits 2 and 3 together are no row
    EXPECT_EQ(ovraRecordMaskToType(0), 255u);
    EXPECT_EQ(ovraRecordMaskToType(1u << 6), 255u);
}

TEST(RecordTypeTable, CombinedRowIsTheSingleBitsTogether)
{
    uint32_t udwAll = 0;
    for (const TypeCase &c : kTypeRows) {
        // The two combined rows are kept out, or the sum would prove nothing: row 24 already
        // contains the expected value.
        if (c.udwMask != 0xEDE67FBFu && c.udwMask != 0xFFFFFFFFu) {
            udwAll |= c.udwMask;
        }
    }
    EXPECT_EQ(udwAll, 0xEDE67FBFu);
    EXPECT_EQ(static_cast<int32_t>(ovraRecordTypeToMask(24)), -303661121);
}

TEST(EventMaskTable, CodesToMaskAndBack)
{
    struct Case {
        std::vector<uint32_t> codes;
        uint32_t udwMask;
    };
    const Case kCases[] = {
        {{4}, 1u << 0},   {{3}, 1u << 3},   {{6}, 1u << 5},   {{1}, 1u << 7},  {{7}, 1u << 8},
        {{2}, 1u << 2},   {{5}, 1u << 4},   {{8}, 1u << 9},   {{9}, 1u << 10}, {{10}, 1u << 11},
        {{11}, 1u << 12}, {{12}, 1u << 13}, {{4, 2}, 5u},     {{4, 1, 12}, 0x2081u},
    };
    for (const Case &c : kCases) {
        EXPECT_EQ(ovraEventCodesToMask(c.codes.data(), static_cast<uint32_t>(c.codes.size())), c.udwMask);
        std::vector<uint32_t> back;
        ovraEventMaskToCodes(c.udwMask, back);
        // A plain copy in the order of the case; the rising order comes from the decoding.
        std::vector<uint32_t> sorted = c.codes;
        // The way back lists codes in rising bit order.
        std::vector<uint32_t> expected;
        ovraEventMaskToCodes(ovraEventCodesToMask(sorted.data(), static_cast<uint32_t>(sorted.size())), expected);
        EXPECT_EQ(back, expected);
        // Both sides above come from the same decoder, so the number of codes is checked too: a
        // code lost or listed twice would show here.
        EXPECT_EQ(back.size(), c.codes.size());
    }
    std::vector<uint32_t> codes;
    ovraEventMaskToCodes(0x2081u, codes);
    EXPECT_EQ(codes, (std::vector<uint32_t>{4, 1, 12}));
}

TEST(EventMaskTable, EdgesOfTheTable)
{
    const uint32_t kAll[] = {255};
    EXPECT_EQ(ovraEventCodesToMask(kAll, 1), 0xFFFFFFFFu);
    const uint32_t kUnknown[] = {13, 0, 99};
    EXPECT_EQ(ovraEventCodesToMask(kUnknown, 3), 0u);
    EXPECT_EQ(ovraEventCodesToMask(nullptr, 4), 0u);
    std::vector<uint32_t> codes;
    ovraEventMaskToCodes((1u << 1) | (1u << 6) | (1u << 14) | (1u << 31), codes);  // bits without events
    EXPECT_TRUE(codes.empty());
    // All bits list the twelve single codes and not 255, although 255 encodes to this mask.
    ovraEventMaskToCodes(0xFFFFFFFFu, codes);
    EXPECT_EQ(codes, (std::vector<uint32_t>{4, 2, 3, 5, 6, 1, 7, 8, 9, 10, 11, 12}));
}
