// The library's record-type and event codes against the device's record
// type bit masks, for the record searches.
#pragma once

#include <cstdint>
#include <vector>

namespace ns_Velkit {

constexpr uint32_t kOvraAllRecordTypes = 0xFFFFFFFFu;  // no type filter
constexpr uint32_t kOvraUnknownRecordType = 255;

// The first table row with that type; a type without a row gives all bits.
uint32_t ovraRecordTypeToMask(uint32_t udwType);
// The first table row with exactly that mask; no row gives 255.
uint32_t ovraRecordMaskToType(uint32_t udwMask);
// The OR of the masks of the codes; a code without a row adds nothing.
uint32_t ovraEventCodesToMask(const uint32_t *pudwCodes, uint32_t udwCount);
// One code per set bit among bits 0 to 13, in rising bit order.
void ovraEventMaskToCodes(uint32_t udwMask, std::vector<uint32_t> &vecCodes);

}  // namespace ns_Velkit
