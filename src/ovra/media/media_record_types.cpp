#include "src/ovra/media/media_record_types.h"

#include <cstddef>

namespace ns_Velkit {

namespace {

constexpr uint32_t bit(uint32_t n)
{
    return 1u << n;
}

struct TypeRow {
    uint32_t udwMask;
    uint32_t udwType;
};

// Searched from the top: bit 3 answers type 1 first, and both 1 and 5 ask
// for bit 3. The last two rows are the combinations the device knows.
constexpr TypeRow kTypeRows[] = {
    {bit(0), 2},   {bit(1), 17},  {bit(2), 4},   {bit(3), 1},   {bit(3), 5},   {bit(4), 7},   {bit(5), 3},
    {bit(7), 0},   {bit(8), 6},   {bit(9), 8},   {bit(10), 9},  {bit(11), 10}, {bit(12), 11}, {bit(13), 20},
    {bit(14), 21}, {bit(17), 22}, {bit(18), 23}, {bit(21), 26}, {bit(29), 27}, {bit(30), 28}, {bit(22), 29},
    {bit(23), 30}, {bit(24), 31}, {bit(26), 32}, {bit(27), 33}, {bit(31), 34}, {0xEDE67FBFu, 24},
    {kOvraAllRecordTypes, kOvraUnknownRecordType},
};

struct EventRow {
    uint32_t udwCode;
    uint32_t udwMask;
};

constexpr EventRow kEventRows[] = {
    {4, bit(0)},   {3, bit(3)},   {6, bit(5)},   {1, bit(7)},   {7, bit(8)},
    {2, bit(2)},   {5, bit(4)},   {8, bit(9)},   {9, bit(10)},  {10, bit(11)},
    {11, bit(12)}, {12, bit(13)}, {255, kOvraAllRecordTypes},
};

// The way back, bit by bit; 0 where a bit carries no event.
constexpr uint32_t kEventOfBit[14] = {4, 0, 2, 3, 5, 6, 0, 1, 7, 8, 9, 10, 11, 12};

}  // namespace

uint32_t ovraRecordTypeToMask(uint32_t udwType)
{
    for (const TypeRow &row : kTypeRows) {
        if (row.udwType == udwType) {
            return row.udwMask;
        }
    }
    return kOvraAllRecordTypes;
}

uint32_t ovraRecordMaskToType(uint32_t udwMask)
{
    for (const TypeRow &row : kTypeRows) {
        if (row.udwMask == udwMask) {
            return row.udwType;
        }
    }
    return kOvraUnknownRecordType;
}

uint32_t ovraEventCodesToMask(const uint32_t *pudwCodes, uint32_t udwCount)
{
    uint32_t udwMask = 0;
    for (uint32_t i = 0; pudwCodes != nullptr && i < udwCount; ++i) {
        for (const EventRow &row : kEventRows) {
            if (row.udwCode == pudwCodes[i]) {
                udwMask |= row.udwMask;
                break;
            }
        }
    }
    return udwMask;
}

void ovraEventMaskToCodes(uint32_t udwMask, std::vector<uint32_t> &vecCodes)
{
    for (uint32_t n = 0; n < sizeof(kEventOfBit) / sizeof(kEventOfBit[0]); ++n) {
        if ((udwMask & bit(n)) != 0 && kEventOfBit[n] != 0) {
            vecCodes.push_back(kEventOfBit[n]);
        }
    }
}

}  // namespace ns_Velkit
