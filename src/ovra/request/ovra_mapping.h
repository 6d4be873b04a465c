// The mapping between Ovra JSON and the caller's plain records.
//
// An area request is its path plus a description of its record: one line per
// JSON key, in the order the body sends the keys, naming the record's field
// and its wire type. The same description reads a reply into the record and
// writes the record into a body:
//
//   constexpr OvraField kResolution[] = {
//       OVRA_U32(Entry, udwWidth, "Width"),
//       OVRA_U32(Entry, udwHeight, "Height"),
//   };
//   constexpr OvraField kEntry[] = {
//       OVRA_U32(Entry, udwID, "ID"),
//       OVRA_OBJ(Entry, "Resolution", kResolution),
//       OVRA_OBJ(Entry, "VideoEncodeInfo", kEncode).required(kErrUnspecified, "Video Encode Info is NULL"),
//       OVRA_U32(Entry, udwGOPType, "GOPType").omitWhen(kOmitForRecorder),
//   };
//   constexpr OvraField kList[] = {
//       OVRA_ARRAY(List, udwNum, astEntries, "Num", "VideoStreamInfos", kEntry)
//           .required(kErrUnspecified, "Video Stream Info is NULL"),
//   };
//   ovraReadRecord(pData, kList, stList);          // reply -> record
//   ovraWriteRecord(pBody, kList, stList, udwOmit); // record -> body
//
// Reading follows the JSON getters (CJsonFunc): keys match without regard to
// case, a key the reply lacks leaves its field as it was, and only a field
// marked required ends the read with its code. Texts are always cut and
// terminated inside their field; an array never fills more entries than its
// capacity, and the count it writes never claims more than it filled.
#pragma once

#include <cjson/cJSON.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "common/base/korval_errors.h"

namespace ns_Velkit {

constexpr uint32_t kOvraNoField = 0xFFFFFFFFu;

enum class OvraType : uint8_t {
    U32,     // GetUIntByKey: a number (a string reads as 0); written unsigned
    I32,     // GetINT32: a number or a decimal text; written signed
    I64,     // GetINT64
    U16,     // GetUShortByKey
    Float,   // GetFloat
    Double,  // GetDouble
    Text,    // GetStringByKey into char[N]; written up to its terminator, never past N
    String,  // GetStdString into std::string
    Bool,    // JSON true/false (a number reads as non-zero); written as true/false
    Object,  // a nested object whose keys map into the same record (no key: the keys at this level)
    Array,   // a JSON array of entries or of single values
    ConstNumber,  // a fixed number in a body; never read
    ConstText,    // a fixed text in a body; never read
    Custom,       // a reader and writer of the area's own
};

// How an array's count is taken from a reply.
enum class OvraCount : uint8_t {
    Clamp,        // the array's size, cut to the capacity
    ClampToKey,   // the array's size, cut to the capacity and to the count key
    NeedOrFail,   // the count key (or the size) above the capacity gives 130 with the needed count written back
};

// Field flags.
enum : uint32_t {
    kOvraRequired = 1u << 0,   // missing in a reply: log, stop and return the field's code
    kOvraReadOnly = 1u << 1,   // never written into a body
    kOvraWriteOnly = 1u << 2,  // never read from a reply
    kOvraNonZero = 1u << 3,    // written only when not 0 (not empty for texts)
    kOvraFullCapacity = 1u << 4,  // an array written with all of its capacity, whatever the count
    kOvraPointer = 1u << 5,    // the entries are reached through a pointer field
    // In a body the count goes out through a line of its own, as the record
    // holds it, and the list carries at most the capacity of entries.
    kOvraCountApart = 1u << 6,
    // An array required only when the reply's count key says it has entries.
    kOvraRequiredIfCounted = 1u << 7,
};

struct OvraField;

// A reader and writer of the area's own for one key. pField is the field at
// the line's offset; udwSize is the line's size value.
struct OvraCustom {
    // 0 stored, or non-zero when the key is missing or unusable (the field is
    // then as it was).
    uint32_t (*read)(const cJSON *pObj, const char *pszKey, void *pField, uint32_t udwSize);
    // Adds the key to pObj: 0, or a code that ends the write.
    uint32_t (*write)(cJSON *pObj, const char *pszKey, const void *pField, uint32_t udwSize);
};

struct OvraField {
    const char *pszKey = nullptr;
    OvraType enType = OvraType::U32;
    uint32_t udwFlags = 0;
    uint32_t udwOffset = 0;  // the field; for an object the shift of its keys' offsets
    uint32_t udwSize = 0;    // the field's bytes; the width of a text
    uint32_t udwCode = 0;    // returned when a required key is missing
    const char *pszMissingLog = nullptr;
    uint32_t udwOmitMask = 0;  // left out of a body when the writer's omit mask shares a bit
    int64_t ddwConst = 0;
    const char *pszConst = nullptr;
    const OvraCustom *pCustom = nullptr;
    // Object members, array entries.
    const OvraField *pSub = nullptr;
    uint32_t udwSubCount = 0;
    // Arrays.
    OvraType enElem = OvraType::U32;  // the value type when the entries are single values
    uint32_t udwElemSize = 0;         // bytes of one entry (the stride)
    uint32_t udwCapacity = 0;         // inline entries; kOvraNoField: from udwCapOffset
    uint32_t udwCapOffset = kOvraNoField;    // the caller's capacity field of a pointer array
    uint32_t udwCountOffset = kOvraNoField;  // the u32 count field
    const char *pszCountKey = nullptr;       // the count key of the reply and of the body
    OvraCount enCount = OvraCount::Clamp;

    // Missing from a reply: log pszLog (when given) at level 1 and return udwRet.
    constexpr OvraField required(uint32_t udwRet, const char *pszLog = nullptr) const
    {
        OvraField f = *this;
        f.udwFlags |= kOvraRequired;
        f.udwCode = udwRet;
        f.pszMissingLog = pszLog;
        return f;
    }
    // Required only when the reply's count key is present and not 0.
    constexpr OvraField requiredIfCounted(uint32_t udwRet, const char *pszLog = nullptr) const
    {
        OvraField f = required(udwRet, pszLog);
        f.udwFlags |= kOvraRequiredIfCounted;
        return f;
    }
    constexpr OvraField readOnly() const { return with(kOvraReadOnly); }
    constexpr OvraField writeOnly() const { return with(kOvraWriteOnly); }
    constexpr OvraField nonZero() const { return with(kOvraNonZero); }
    constexpr OvraField fullCapacity() const { return with(kOvraFullCapacity); }
    constexpr OvraField countApart() const { return with(kOvraCountApart); }
    constexpr OvraField omitWhen(uint32_t udwMask) const
    {
        OvraField f = *this;
        f.udwOmitMask = udwMask;
        return f;
    }
    constexpr OvraField count(OvraCount enRule) const
    {
        OvraField f = *this;
        f.enCount = enRule;
        return f;
    }

private:
    constexpr OvraField with(uint32_t udwFlag) const
    {
        OvraField f = *this;
        f.udwFlags |= udwFlag;
        return f;
    }
};

// ---- reading and writing -----------------------------------------------------

// Reads the keys of pObj into the record at pRec. 0, or the code of the
// first required key that is missing (what was read before stays). A null
// object reads nothing and gives 0 unless a line is required.
uint32_t ovraReadFields(const cJSON *pObj, const OvraField *pFields, uint32_t udwCount, void *pRec);
// Adds the record's keys to pObj in the lines' order. 0; 102 for a count
// beyond its capacity, 101 for a null entry pointer with a non-zero count,
// 105 when a node cannot be made, or a custom writer's code. A failed write
// may leave some keys in pObj; the caller deletes the object.
uint32_t ovraWriteFields(cJSON *pObj, const OvraField *pFields, uint32_t udwCount, const void *pRec,
                         uint32_t udwOmit);

template <size_t N, typename Rec>
uint32_t ovraReadRecord(const cJSON *pObj, const OvraField (&fields)[N], Rec &rec)
{
    static_assert(!std::is_pointer<Rec>::value, "pass the record, not its address");
    return ovraReadFields(pObj, fields, static_cast<uint32_t>(N), &rec);
}
template <size_t N, typename Rec>
uint32_t ovraWriteRecord(cJSON *pObj, const OvraField (&fields)[N], const Rec &rec, uint32_t udwOmit = 0)
{
    static_assert(!std::is_pointer<Rec>::value, "pass the record, not its address");
    return ovraWriteFields(pObj, fields, static_cast<uint32_t>(N), &rec, udwOmit);
}

// A body built from a record and printed: 0 with the text, or the write's
// code (105 when nothing could be printed). bFormatted selects cJSON's
// formatted printer.
uint32_t ovraBuildBodyFields(const OvraField *pFields, uint32_t udwCount, const void *pRec, uint32_t udwOmit,
                             bool bFormatted, std::string &strBody);
template <size_t N, typename Rec>
uint32_t ovraBuildBody(const OvraField (&fields)[N], const Rec &rec, std::string &strBody, bool bFormatted = true,
                       uint32_t udwOmit = 0)
{
    return ovraBuildBodyFields(fields, static_cast<uint32_t>(N), &rec, udwOmit, bFormatted, strBody);
}
// Prints a JSON tree (formatted or not) into strBody: true, or false when it
// cannot be printed. The tree is left to the caller.
bool ovraPrintJson(const cJSON *pRoot, bool bFormatted, std::string &strBody);

// ---- description lines ---------------------------------------------------------

namespace ovra_detail {

template <typename T>
struct IsCharArray : std::false_type {};
template <size_t N>
struct IsCharArray<char[N]> : std::true_type {};

template <typename T>
constexpr bool fits(OvraType enType)
{
    using U = std::remove_cv_t<T>;
    switch (enType) {
    case OvraType::U32:
    case OvraType::I32:
        return std::is_integral<U>::value && sizeof(U) == 4;
    case OvraType::I64:
        return std::is_integral<U>::value && sizeof(U) == 8;
    case OvraType::U16:
        return std::is_integral<U>::value && sizeof(U) == 2;
    case OvraType::Float:
        return std::is_same<U, float>::value;
    case OvraType::Double:
        return std::is_same<U, double>::value;
    case OvraType::Text:
        return IsCharArray<U>::value;
    case OvraType::String:
        return std::is_same<U, std::string>::value;
    case OvraType::Bool:
        return (std::is_integral<U>::value && (sizeof(U) == 1 || sizeof(U) == 4));
    default:
        return true;
    }
}

template <typename T, OvraType E>
constexpr uint32_t checkedSize()
{
    static_assert(fits<T>(E), "the field's type does not match its wire type");
    return static_cast<uint32_t>(sizeof(T));
}

// Counts and capacities are 32-bit words.
template <typename T>
constexpr uint32_t countOffset(uint32_t udwOffset)
{
    static_assert(std::is_integral<std::remove_cv_t<T>>::value && sizeof(T) == 4, "a count is a 32-bit word");
    return udwOffset;
}

template <typename T>
constexpr uint32_t inlineCapacity()
{
    static_assert(std::is_array<T>::value, "an inline array is needed");
    return static_cast<uint32_t>(std::extent<T>::value);
}

template <typename T>
constexpr uint32_t pointeeSize()
{
    static_assert(std::is_pointer<T>::value, "a pointer field is needed");
    return static_cast<uint32_t>(sizeof(std::remove_pointer_t<T>));
}

constexpr OvraField custom(OvraField f, const OvraCustom *pCustom)
{
    f.pCustom = pCustom;
    return f;
}

constexpr OvraField line(const char *pszKey, OvraType enType, uint32_t udwOffset, uint32_t udwSize)
{
    OvraField f;
    f.pszKey = pszKey;
    f.enType = enType;
    f.udwOffset = udwOffset;
    f.udwSize = udwSize;
    return f;
}

template <size_t N>
constexpr OvraField object(const char *pszKey, uint32_t udwShift, const OvraField (&sub)[N])
{
    OvraField f = line(pszKey, OvraType::Object, udwShift, 0);
    f.pSub = sub;
    f.udwSubCount = static_cast<uint32_t>(N);
    return f;
}

constexpr OvraField array(const char *pszCountKey, const char *pszKey, uint32_t udwCountOffset,
                          uint32_t udwEntriesOffset, uint32_t udwCapacity, uint32_t udwStride)
{
    OvraField f = line(pszKey, OvraType::Array, udwEntriesOffset, 0);
    f.pszCountKey = pszCountKey;
    f.udwCountOffset = udwCountOffset;
    f.udwCapacity = udwCapacity;
    f.udwElemSize = udwStride;
    return f;
}

template <size_t N>
constexpr OvraField entries(OvraField f, const OvraField (&sub)[N])
{
    f.pSub = sub;
    f.udwSubCount = static_cast<uint32_t>(N);
    return f;
}

constexpr OvraField values(OvraField f, OvraType enElem)
{
    f.enElem = enElem;
    return f;
}

constexpr OvraField pointer(OvraField f, uint32_t udwCapOffset)
{
    f.udwFlags |= kOvraPointer;
    f.udwCapacity = kOvraNoField;
    f.udwCapOffset = udwCapOffset;
    return f;
}

}  // namespace ovra_detail

#define OVRA_MEMBER_T_(Rec, m) decltype(static_cast<Rec *>(nullptr)->m)
#define OVRA_LINE_(Rec, m, key, type)                                                    \
    ::ns_Velkit::ovra_detail::line(key, type, static_cast<uint32_t>(offsetof(Rec, m)), \
                                   ::ns_Velkit::ovra_detail::checkedSize<OVRA_MEMBER_T_(Rec, m), type>())

// One key of a record: OVRA_U32(Rec, member, "Key"); members may be nested
// (stTime.udwHour) or indexed (audwIDs[2]).
#define OVRA_U32(Rec, m, key) OVRA_LINE_(Rec, m, key, ::ns_Velkit::OvraType::U32)
#define OVRA_I32(Rec, m, key) OVRA_LINE_(Rec, m, key, ::ns_Velkit::OvraType::I32)
#define OVRA_I64(Rec, m, key) OVRA_LINE_(Rec, m, key, ::ns_Velkit::OvraType::I64)
#define OVRA_U16(Rec, m, key) OVRA_LINE_(Rec, m, key, ::ns_Velkit::OvraType::U16)
#define OVRA_FLOAT(Rec, m, key) OVRA_LINE_(Rec, m, key, ::ns_Velkit::OvraType::Float)
#define OVRA_DOUBLE(Rec, m, key) OVRA_LINE_(Rec, m, key, ::ns_Velkit::OvraType::Double)
#define OVRA_TEXT(Rec, m, key) OVRA_LINE_(Rec, m, key, ::ns_Velkit::OvraType::Text)
#define OVRA_STRING(Rec, m, key) OVRA_LINE_(Rec, m, key, ::ns_Velkit::OvraType::String)
#define OVRA_BOOL(Rec, m, key) OVRA_LINE_(Rec, m, key, ::ns_Velkit::OvraType::Bool)

// A key of the area's own reading and writing (OvraCustom) over a field.
#define OVRA_CUSTOM(Rec, m, key, handler)                                                            \
    ::ns_Velkit::ovra_detail::custom(                                                                \
        ::ns_Velkit::ovra_detail::line(key, ::ns_Velkit::OvraType::Custom,                           \
                                       static_cast<uint32_t>(offsetof(Rec, m)),                      \
                                       static_cast<uint32_t>(sizeof(OVRA_MEMBER_T_(Rec, m)))),       \
        &(handler))

// Fixed values of a body.
constexpr OvraField ovraConstNumber(const char *pszKey, int64_t ddwValue)
{
    OvraField f = ovra_detail::line(pszKey, OvraType::ConstNumber, 0, 0);
    f.ddwConst = ddwValue;
    return f;
}
constexpr OvraField ovraConstText(const char *pszKey, const char *pszValue)
{
    OvraField f = ovra_detail::line(pszKey, OvraType::ConstText, 0, 0);
    f.pszConst = pszValue;
    return f;
}
#define OVRA_CONST_NUMBER(key, value) ::ns_Velkit::ovraConstNumber(key, value)
#define OVRA_CONST_TEXT(key, value) ::ns_Velkit::ovraConstText(key, value)

// A nested object whose keys are fields of the same record.
#define OVRA_OBJ(Rec, key, sub) ::ns_Velkit::ovra_detail::object(key, 0, sub)
// A nested object held in a member record; sub describes the member's type.
#define OVRA_SUBOBJ(Rec, m, key, sub) \
    ::ns_Velkit::ovra_detail::object(key, static_cast<uint32_t>(offsetof(Rec, m)), sub)
// The keys of a member record at the record's own level, with no object of
// their own; sub describes the member's type.
#define OVRA_MEMBER(Rec, m, sub) \
    ::ns_Velkit::ovra_detail::object(nullptr, static_cast<uint32_t>(offsetof(Rec, m)), sub)

#define OVRA_ARRAY_BASE_(Rec, countMember, arr, countKey, key)                                          \
    ::ns_Velkit::ovra_detail::array(countKey, key,                                                      \
                                    ::ns_Velkit::ovra_detail::countOffset<OVRA_MEMBER_T_(Rec, countMember)>( \
                                        static_cast<uint32_t>(offsetof(Rec, countMember))),             \
                                    static_cast<uint32_t>(offsetof(Rec, arr)),                          \
                                    ::ns_Velkit::ovra_detail::inlineCapacity<OVRA_MEMBER_T_(Rec, arr)>(), \
                                    static_cast<uint32_t>(sizeof(std::remove_extent_t<OVRA_MEMBER_T_(Rec, arr)>)))

// An array of entries held inline: count field, entry array, the reply's and
// body's count key (nullptr for none), the list key, the entry's lines.
#define OVRA_ARRAY(Rec, countMember, arr, countKey, key, entryFields) \
    ::ns_Velkit::ovra_detail::entries(OVRA_ARRAY_BASE_(Rec, countMember, arr, countKey, key), entryFields)
// An array of single values held inline (IDs, channel numbers, names).
#define OVRA_VALUES(Rec, countMember, arr, countKey, key, elemType) \
    ::ns_Velkit::ovra_detail::values(OVRA_ARRAY_BASE_(Rec, countMember, arr, countKey, key), elemType)

#define OVRA_PTR_ARRAY_BASE_(Rec, capMember, countMember, ptr, countKey, key)                              \
    ::ns_Velkit::ovra_detail::pointer(                                                                     \
        ::ns_Velkit::ovra_detail::array(                                                                   \
            countKey, key,                                                                                 \
            ::ns_Velkit::ovra_detail::countOffset<OVRA_MEMBER_T_(Rec, countMember)>(                       \
                static_cast<uint32_t>(offsetof(Rec, countMember))),                                        \
            static_cast<uint32_t>(offsetof(Rec, ptr)), 0,                                                  \
            ::ns_Velkit::ovra_detail::pointeeSize<OVRA_MEMBER_T_(Rec, ptr)>()),                            \
        ::ns_Velkit::ovra_detail::countOffset<OVRA_MEMBER_T_(Rec, capMember)>(                             \
            static_cast<uint32_t>(offsetof(Rec, capMember))))

// An array of entries in the caller's memory: the caller's capacity field,
// the count field (may be the same field), the entry pointer, keys, lines.
#define OVRA_PTR_ARRAY(Rec, capMember, countMember, ptr, countKey, key, entryFields) \
    ::ns_Velkit::ovra_detail::entries(OVRA_PTR_ARRAY_BASE_(Rec, capMember, countMember, ptr, countKey, key), entryFields)
#define OVRA_PTR_VALUES(Rec, capMember, countMember, ptr, countKey, key, elemType) \
    ::ns_Velkit::ovra_detail::values(OVRA_PTR_ARRAY_BASE_(Rec, capMember, countMember, ptr, countKey, key), elemType)

}  // namespace ns_Velkit
