// Field access the hub needs on records that other families define (the
// channel query list, the managed device's detail record). The family that
// defines such a record specializes the trait next to it; a hub operation
// over that record compiles only then.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace ns_Velkit {

// static void setChnType(List &list, uint32_t udwChnType);
template <typename List>
struct OvraChnQueryTraits;

// static const char *address(const Detail &d);   the managed device's address
// static uint32_t port(const Detail &d);
// static const char *userName(const Detail &d);
// static const char *password(const Detail &d);
template <typename Detail>
struct OvraDevDetailTraits;

// The first 32-bit field of a caller's record: the channel of a condition.
template <typename Rec>
uint32_t ovraFirstField(const Rec &rec)
{
    static_assert(std::is_standard_layout<Rec>::value && sizeof(Rec) >= sizeof(uint32_t),
                  "a record whose first field is a 32-bit word");
    uint32_t udwValue = 0;
    std::memcpy(&udwValue, &rec, sizeof(udwValue));
    return udwValue;
}

template <typename Rec>
void ovraSetFirstField(Rec &rec, uint32_t udwValue)
{
    static_assert(std::is_standard_layout<Rec>::value && sizeof(Rec) >= sizeof(uint32_t),
                  "a record whose first field is a 32-bit word");
    std::memcpy(&rec, &udwValue, sizeof(udwValue));
}

}  // namespace ns_Velkit
