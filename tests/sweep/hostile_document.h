// The Data a hostile device answers every request with: a document that
// holds every key the library's Ovra readers look up (the generated
// kDocumentSpec), each with a hostile value of one variant.
#pragma once

#include <cstdint>
#include <string>

namespace sweep {

enum class Variant {
    LongText,         // texts longer than the fields they land in
    NulAndBadUtf8,    // texts with an embedded NUL, and texts of invalid UTF-8
    WrongTypes,       // objects, arrays, texts, booleans and nulls where other kinds are read
    HugeNumbers,      // 2^63, 2^64, 1e300, 2^32, 2^31, inf; numbers as texts ("NaN", "99999999999999999999")
    NegativeNumbers,  // -1, -2^31, -2^31 - 1, -2^63 - 1, -1e300, -inf, -0.5
    ManyEntries,      // arrays longer than the record arrays they land in, counts to match
    // Variants of the SOAP replies (hostile_replies.h); a document of them is
    // that of the nearest variant above.
    NanAndInf,      // NaN and infinities where floats are read (HugeNumbers)
    HostileTokens,  // tokens with '%', with NUL and of 100 KiB (NulAndBadUtf8)
    OtherHost,      // addresses at another host (WrongTypes)
};

const char *variantName(Variant enVariant);

// The variant whose document a variant's Ovra requests get: itself, or the
// nearest of the document's own for a variant of the SOAP replies.
Variant documentVariant(Variant enVariant);

// ManyEntries is split into groups of arrays, one group long in each
// document, so that each reply stays within a few hundred KiB.
unsigned manyEntriesGroups();

// The JSON text of the Data object. group: which arrays are long in
// ManyEntries (0 .. manyEntriesGroups() - 1).
std::string hostileDocument(Variant enVariant, unsigned group = 0);

// The Data of a reply that grows with scale: every array holds
// kSizedEntries * scale entries (the first with all its keys, the others
// with their leaves only), every number is that count, every text of the
// top and of the first entries kSizedText * scale characters long and
// those of the other entries one. Its size grows as scale does. Of the
// keys of shape (in kDocumentSpec's form) where one is given.
constexpr unsigned kSizedEntries = 2;
constexpr size_t kSizedText = 8;
std::string sizedDocument(unsigned scale, const std::string &shape = "");

// The densest Data of the keys of shape (in kDocumentSpec's form; empty:
// every key the readers take), of at most values JSON values: every number
// at the end of 32 bits (4294967295), every text empty, every key of no
// known kind (u, x) a list of {}, and every list an equal share of the
// values: its first entry holds all its keys (its own lists taking their
// shares), the others its objects (empty but for their own objects and
// lists) and its lists alone, each of kDenseNested {} or empty
// values (or {} where its entries hold no list).
constexpr unsigned kDenseNested = 128;
std::string denseDocument(const std::string &shape, size_t values);

// The values of a JSON text as a parser's tree holds them (objects, arrays,
// strings, numbers and literals; keys are not values).
uint64_t jsonValues(const std::string &text);

// What a key holds where the readers take it, in kDocumentSpec's form: a
// leaf's kind ("n", "s" or "b", quoted), an object's or a list's spec; empty
// where no reader takes it as any of them.
std::string specOfKey(const std::string &key);

// The number of entries a long array of ManyEntries holds when no table
// says how many its record array holds.
constexpr unsigned kLongArray = 257;

}  // namespace sweep
