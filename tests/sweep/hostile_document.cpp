#include "sweep/hostile_document.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sweep {

extern const char kDocumentSpec[];

namespace {

// Longer than any field of the public header of 1024 bytes or less; texts
// whose field a table names are 16 longer than that field.
constexpr size_t kUnknownText = 1040;
// Keys no reader was seen to look up stay short: longer than the fields of 64.
constexpr size_t kUnplacedText = 72;
// The long arrays of one ManyEntries document, beyond their first entries.
constexpr size_t kTailBudget = 320 * 1024;

// Bytes of invalid UTF-8: a lone lead byte, bytes never valid, an overlong
// form, a surrogate, a code point above U+10FFFF, a truncated sequence.
constexpr char kBadUtf8[] = "\xc3" "\xff\xfe" "\xc0\xaf" "\xed\xa0\x80" "\xf4\x90\x80\x80" "\xe2\x82";

const cJSON *spec()
{
    static std::unique_ptr<cJSON, void (*)(cJSON *)> s_spec(cJSON_Parse(kDocumentSpec), cJSON_Delete);
    return s_spec.get();
}

// A leaf's kind: n, b, u, x, s or s<size>, and the text length LongText gives it.
struct Leaf {
    char kind;
    size_t textLength;
};

Leaf leafOf(const char *pszKind)
{
    Leaf leaf{pszKind[0], kUnknownText};
    if (leaf.kind == 's' && pszKind[1] != '\0') {
        leaf.textLength = std::strtoul(pszKind + 1, nullptr, 10) + 16;
    } else if (leaf.kind == 'x') {
        leaf.textLength = kUnplacedText;
    }
    return leaf;
}

bool textish(char kind)
{
    return kind == 's' || kind == 'u' || kind == 'x';
}

unsigned arrayLength(const cJSON *pArraySpec)
{
    const cJSON *pCap = cJSON_GetObjectItemCaseSensitive(pArraySpec, "c");
    return cJSON_IsNumber(pCap) ? static_cast<unsigned>(pCap->valuedouble) + 1 : kLongArray;
}

class Writer {
public:
    Writer(Variant enVariant, unsigned group, const std::map<unsigned, unsigned> *pGroups)
        : m_enVariant(enVariant), m_group(group), m_pGroups(pGroups)
    {
    }
    // The writer of sizedDocument(scale).
    Writer(unsigned scale, const cJSON *pKeys) : Writer(Variant::ManyEntries, 0, nullptr)
    {
        m_scale = scale;
        m_pKeys = pKeys;
    }

    std::string document()
    {
        object(m_pKeys, true);
        return m_out;
    }

    // The bytes each long array of ManyEntries adds beyond its first entry,
    // by the array's number in document order.
    std::vector<size_t> tails()
    {
        m_bMeasuring = true;
        object(spec(), true);
        return m_tails;
    }

private:
    void object(const cJSON *pKeys, bool bDeep)
    {
        m_out += '{';
        bool bFirst = true;
        for (const cJSON *p = pKeys != nullptr ? pKeys->child : nullptr; p != nullptr; p = p->next) {
            if (!bDeep && cJSON_IsObject(p)) {
                continue;  // the tail entries of a long array hold leaves only
            }
            if (!bFirst) {
                m_out += ',';
            }
            bFirst = false;
            m_out += '"';
            m_out += p->string;
            m_out += "\":";
            if (cJSON_IsString(p)) {
                leaf(leafOf(p->valuestring));
            } else {
                container(p);
            }
        }
        m_out += '}';
    }

    void container(const cJSON *p)
    {
        const cJSON *pObject = cJSON_GetObjectItemCaseSensitive(p, "o");
        const cJSON *pEntries = cJSON_GetObjectItemCaseSensitive(p, "a");
        const cJSON *pValues = cJSON_GetObjectItemCaseSensitive(p, "v");
        const unsigned ordinal = m_ordinal++;
        if (m_enVariant == Variant::WrongTypes && ordinal % 4 != 0) {
            static const char *const kInstead[] = {"\"text\"", "7", "null"};
            m_out += kInstead[ordinal % 4 - 1];
            return;
        }
        if (pObject != nullptr) {
            object(pObject, true);
            return;
        }
        const unsigned array = m_arrays++;
        unsigned count = 1;
        if (m_scale != 0) {
            count = m_scale * kSizedEntries;
        } else if (m_enVariant == Variant::ManyEntries) {
            const unsigned long_ = arrayLength(p);
            if (m_bMeasuring) {
                const size_t start = m_out.size();
                if (pEntries != nullptr) {
                    object(pEntries, false);
                } else {
                    leaf(leafOf(cJSON_IsString(pValues) ? pValues->valuestring : "u"));
                }
                m_tails.push_back((m_out.size() - start + 1) * (long_ - 1));
                m_out.resize(start);
            } else {
                auto it = m_pGroups->find(array);
                count = it != m_pGroups->end() && it->second == m_group ? long_ : 1;
            }
        }
        m_out += '[';
        for (unsigned i = 0; i < count; ++i) {
            if (i != 0) {
                m_out += ',';
            }
            const bool bTail = m_bTail;
            m_bTail = bTail || i != 0;
            if (pEntries != nullptr) {
                object(pEntries, i == 0);
            } else {
                leaf(leafOf(cJSON_IsString(pValues) ? pValues->valuestring : "u"));
            }
            m_bTail = bTail;
        }
        m_out += ']';
    }

    void leaf(const Leaf &leaf)
    {
        const unsigned ordinal = m_ordinal++;
        const bool bText = textish(leaf.kind);
        if (m_scale != 0) {
            if (bText) {
                text(m_bTail ? std::string("a") : std::string(kSizedText * m_scale, 'S'));
            } else {
                m_out += leaf.kind == 'b' ? "true" : std::to_string(m_scale * kSizedEntries);
            }
            return;
        }
        switch (m_enVariant) {
        case Variant::LongText:
            if (bText) {
                text(std::string(leaf.textLength, 'L'));
            } else {
                m_out += leaf.kind == 'b' ? "true" : "1";
            }
            break;
        case Variant::NulAndBadUtf8:
            if (!bText) {
                m_out += leaf.kind == 'b' ? "true" : "1";
            } else if (ordinal % 2 == 0) {
                std::string bad;
                while (bad.size() < leaf.textLength) {
                    bad += kBadUtf8;
                }
                text(bad);
            } else {
                m_out += "\"a\\u0000";
                m_out.append(leaf.textLength, 'Z');
                m_out += '"';
            }
            break;
        case Variant::WrongTypes: {
            static const char *const kForNumber[] = {"{\"x\":1}", "[1,2]", "\"12abc\"", "true", "null", "\"\""};
            static const char *const kForText[] = {"12345", "{\"x\":\"y\"}", "[\"a\"]", "false", "null", "-1"};
            static const char *const kForOther[] = {"{}", "[]", "0.5", "\"text\""};
            if (leaf.kind == 'n' || leaf.kind == 'b') {
                m_out += kForNumber[ordinal % 6];
            } else if (leaf.kind == 's') {
                m_out += kForText[ordinal % 6];
            } else {
                m_out += kForOther[ordinal % 4];
            }
            break;
        }
        case Variant::HugeNumbers: {
            static const char *const kNumbers[] = {"9223372036854775808", "18446744073709551616", "1e300",
                                                   "4294967296", "2147483648", "1e400", "4294967295",
                                                   "9007199254740993"};
            static const char *const kTexts[] = {"\"99999999999999999999\"", "\"NaN\"", "\"inf\"", "\"1e999\"",
                                                 "\"4294967296\""};
            m_out += textForNumber(leaf, ordinal) ? kTexts[ordinal % 5] : kNumbers[ordinal % 8];
            break;
        }
        case Variant::NegativeNumbers: {
            static const char *const kNumbers[] = {"-1", "-2147483648", "-2147483649", "-9223372036854775809",
                                                   "-1e300", "-1e400", "-0.5"};
            static const char *const kTexts[] = {"\"-1\"", "\"-2147483649\"", "\"-inf\""};
            m_out += textForNumber(leaf, ordinal) ? kTexts[ordinal % 3] : kNumbers[ordinal % 7];
            break;
        }
        case Variant::ManyEntries:
            if (bText) {
                m_out += "\"a\"";
            } else {
                m_out += leaf.kind == 'b' ? "true" : std::to_string(kLongArray);
            }
            break;
        case Variant::NanAndInf:
        case Variant::HostileTokens:
        case Variant::OtherHost:
            break;  // documentVariant() has given the nearest variant instead
        }
    }

    // The number variants give a text that reads as a number to texts, and
    // to every other value of no known kind.
    static bool textForNumber(const Leaf &leaf, unsigned ordinal)
    {
        return leaf.kind == 's' || (leaf.kind == 'u' && ordinal % 2 == 1);
    }

    void text(const std::string &value)
    {
        // The values hold no quotation mark, backslash or control byte.
        m_out += '"';
        m_out += value;
        m_out += '"';
    }

    Variant m_enVariant;
    unsigned m_group;
    const std::map<unsigned, unsigned> *m_pGroups;
    std::string m_out;
    unsigned m_ordinal = 0;
    unsigned m_arrays = 0;
    bool m_bMeasuring = false;
    std::vector<size_t> m_tails;
    unsigned m_scale = 0;  // sizedDocument's, 0 for the variants
    const cJSON *m_pKeys = spec();
    bool m_bTail = false;  // inside an entry after the first of its array
};

// The arrays of ManyEntries shared out among the groups, the largest first
// into the group that holds least.
struct Groups {
    std::map<unsigned, unsigned> byArray;
    unsigned count = 1;
};

const Groups &groups()
{
    static const Groups s_groups = [] {
        Groups g;
        const std::vector<size_t> tails = Writer(Variant::ManyEntries, 0, nullptr).tails();
        size_t total = 0;
        for (size_t t : tails) {
            total += t;
        }
        g.count = static_cast<unsigned>(std::max<size_t>(1, (total + kTailBudget - 1) / kTailBudget));
        std::vector<unsigned> order(tails.size());
        for (unsigned i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return tails[a] > tails[b]; });
        std::vector<size_t> load(g.count, 0);
        for (unsigned array : order) {
            const unsigned least =
                static_cast<unsigned>(std::min_element(load.begin(), load.end()) - load.begin());
            g.byArray[array] = least;
            load[least] += tails[array];
        }
        return g;
    }();
    return s_groups;
}

// denseDocument's writer. Every list of the shape takes an equal share of
// the fill (in values): its first entry holds all its keys (its own lists taking their
// shares), the others its objects and lists alone, each list of kDenseNested
// {} (or {} where it holds none): the fewest bytes each record can be read
// from.
class DenseWriter {
public:
    DenseWriter(const cJSON *pShape, size_t fill) : m_fill(fill) { m_udwLists = std::max(1u, lists(pShape)); }

    std::string object(const cJSON *pKeys) const
    {
        std::string out = "{";
        for (const cJSON *p = pKeys != nullptr ? pKeys->child : nullptr; p != nullptr; p = p->next) {
            out += (out.size() > 1 ? ",\"" : "\"") + std::string(p->string) + "\":";
            if (cJSON_IsString(p)) {
                const char kind = p->valuestring[0];
                out += kind == 'u' || kind == 'x' ? list(nullptr, nullptr)
                       : kind == 'n'               ? "4294967295"
                       : kind == 'b'               ? "true"
                                                   : "\"\"";
            } else if (const cJSON *pObject = cJSON_GetObjectItemCaseSensitive(p, "o")) {
                out += object(pObject);
            } else {
                out += list(cJSON_GetObjectItemCaseSensitive(p, "a"), cJSON_GetObjectItemCaseSensitive(p, "v"));
            }
        }
        return out + "}";
    }

private:
    // A list of entries of the keys pEntries, or of values of the kind
    // pValues names, or (neither) of {}.
    std::string list(const cJSON *pEntries, const cJSON *pValues) const
    {
        const std::string empty = pEntries != nullptr || pValues == nullptr ? "{}"
                                  : cJSON_IsString(pValues) && pValues->valuestring[0] == 'n' ? "0"
                                                                                             : "\"\"";
        const std::string first = pEntries != nullptr ? object(pEntries) : empty;
        std::string nested = pEntries != nullptr ? skeleton(pEntries) : empty;
        if (nested == "{}") {
            nested = empty;
        }
        const size_t share = m_fill / m_udwLists;
        const size_t each = std::max<size_t>(1, jsonValues(nested));
        std::string out = "[" + first;
        out.reserve((share / each + 1) * (nested.size() + 1) + first.size() + 2);
        for (size_t values = 0; values < share; values += each) {
            out += ',';
            out += nested;
        }
        return out + "]";
    }
    // An entry of its objects, empty but for their own, and its lists, each
    // of kDenseNested {} or empty values: a reader that requires an object
    // of every entry finds it, and one that makes a record for an object
    // makes one each entry.
    static std::string skeleton(const cJSON *pKeys)
    {
        std::string out = "{";
        for (const cJSON *p = pKeys != nullptr ? pKeys->child : nullptr; p != nullptr; p = p->next) {
            std::string value;
            if (cJSON_IsString(p)) {
                continue;
            }
            if (const cJSON *pObject = cJSON_GetObjectItemCaseSensitive(p, "o")) {
                value = skeleton(pObject);
            } else {
                const cJSON *pValues = cJSON_GetObjectItemCaseSensitive(p, "v");
                const std::string entry = pValues == nullptr                                        ? "{}"
                                          : cJSON_IsString(pValues) && pValues->valuestring[0] == 'n' ? "0"
                                                                                                     : "\"\"";
                value = "[" + entry;
                for (unsigned i = 1; i < kDenseNested; ++i) {
                    value += "," + entry;
                }
                value += "]";
            }
            out += (out.size() > 1 ? ",\"" : "\"") + std::string(p->string) + "\":" + value;
        }
        return out + "}";
    }
    // The lists of the shape, each counted once.
    static unsigned lists(const cJSON *pKeys)
    {
        unsigned udwLists = 0;
        for (const cJSON *p = pKeys != nullptr ? pKeys->child : nullptr; p != nullptr; p = p->next) {
            if (cJSON_IsString(p)) {
                udwLists += p->valuestring[0] == 'u' || p->valuestring[0] == 'x' ? 1 : 0;
            } else if (const cJSON *pObject = cJSON_GetObjectItemCaseSensitive(p, "o")) {
                udwLists += lists(pObject);
            } else {
                udwLists += 1 + lists(cJSON_GetObjectItemCaseSensitive(p, "a"));
            }
        }
        return udwLists;
    }

    size_t m_fill;
    unsigned m_udwLists = 1;
};

}  // namespace

const char *variantName(Variant enVariant)
{
    switch (enVariant) {
    case Variant::LongText:
        return "LongText";
    case Variant::NulAndBadUtf8:
        return "NulAndBadUtf8";
    case Variant::WrongTypes:
        return "WrongTypes";
    case Variant::HugeNumbers:
        return "HugeNumbers";
    case Variant::NegativeNumbers:
        return "NegativeNumbers";
    case Variant::ManyEntries:
        return "ManyEntries";
    case Variant::NanAndInf:
        return "NanAndInf";
    case Variant::HostileTokens:
        return "HostileTokens";
    case Variant::OtherHost:
        return "OtherHost";
    }
    return "?";
}

unsigned manyEntriesGroups()
{
    return groups().count;
}

Variant documentVariant(Variant enVariant)
{
    switch (enVariant) {
    case Variant::NanAndInf:
        return Variant::HugeNumbers;
    case Variant::HostileTokens:
        return Variant::NulAndBadUtf8;
    case Variant::OtherHost:
        return Variant::WrongTypes;
    default:
        return enVariant;
    }
}

std::string hostileDocument(Variant enVariant, unsigned group)
{
    return Writer(documentVariant(enVariant), group, &groups().byArray).document();
}

std::string sizedDocument(unsigned scale, const std::string &shape)
{
    std::unique_ptr<cJSON, void (*)(cJSON *)> own(shape.empty() ? nullptr : cJSON_Parse(shape.c_str()), cJSON_Delete);
    return Writer(scale, shape.empty() ? spec() : own.get()).document();
}

std::string specOfKey(const std::string &key)
{
    static const std::map<std::string, std::string> s_forms = [] {
        std::map<std::string, std::string> forms;
        std::vector<const cJSON *> pending{spec()};
        while (!pending.empty()) {
            const cJSON *pKeys = pending.back();
            pending.pop_back();
            for (const cJSON *p = pKeys != nullptr ? pKeys->child : nullptr; p != nullptr; p = p->next) {
                if (cJSON_IsString(p)) {
                    const char kind = p->valuestring[0];
                    if (kind == 'n' || kind == 's' || kind == 'b') {
                        forms.emplace(p->string, std::string("\"") + kind + "\"");
                    }
                } else if (const cJSON *pInner = cJSON_IsObject(p) ? p->child : nullptr) {
                    if (cJSON_IsObject(pInner)) {
                        pending.push_back(pInner);
                    }
                    if (forms.count(p->string) == 0) {
                        std::unique_ptr<char, void (*)(void *)> text(cJSON_PrintUnformatted(p), cJSON_free);
                        if (text) {
                            forms.emplace(p->string, text.get());
                        }
                    }
                }
            }
        }
        return forms;
    }();
    const auto it = s_forms.find(key);
    return it != s_forms.end() ? it->second : std::string();
}

uint64_t jsonValues(const std::string &text)
{
    uint64_t udwValues = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '[') {
            ++udwValues;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                i += text[i] == '\\' ? 1 : 0;
            }
            const size_t next = text.find_first_not_of(" \t\r\n", i + 1);
            udwValues += next != std::string::npos && text[next] == ':' ? 0 : 1;
        } else if (c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) {
            ++udwValues;
            while (i + 1 < text.size() && std::strchr(",]} \t\r\n", text[i + 1]) == nullptr) {
                ++i;
            }
        }
    }
    return udwValues;
}

std::string denseDocument(const std::string &shape, size_t values)
{
    std::unique_ptr<cJSON, void (*)(cJSON *)> own(shape.empty() ? nullptr : cJSON_Parse(shape.c_str()), cJSON_Delete);
    const cJSON *pShape = shape.empty() ? spec() : own.get();
    // The shares are of the lists' entries; the values outside them, and the
    // last entry of each list, are taken off the fill until it holds.
    size_t fill = values;
    std::string doc = DenseWriter(pShape, fill).object(pShape);
    for (int round = 0; round < 4; ++round) {
        const uint64_t udwHeld = jsonValues(doc);
        if (udwHeld <= values || fill == 0) {
            break;
        }
        fill = static_cast<size_t>(static_cast<double>(fill) * static_cast<double>(values) /
                                   static_cast<double>(udwHeld) * 0.999);
        doc = DenseWriter(pShape, fill).object(pShape);
    }
    return doc;
}

}  // namespace sweep
