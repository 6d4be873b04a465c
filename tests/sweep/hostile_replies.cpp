#include "sweep/hostile_replies.h"

#include <cjson/cJSON.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sweep {

extern const char kReplySpec[];
extern const unsigned kSoapOperations;

namespace {

// ---- the description, read once -------------------------------------------

struct Type;

struct Member {
    std::string strName;
    char kind = 's';
    std::vector<std::string> symbols;  // of an enumeration
    const Type *pType = nullptr;       // of an element of a type
    bool bRepeated = false;
};

struct Type {
    std::vector<Member> attributes;
    std::vector<Member> children;
    std::vector<Member> content;  // the element's own text: none or one
};

struct Operation {
    std::string strReply;  // prefix:local
    const Type *pType = nullptr;
};

struct Description {
    std::vector<std::pair<std::string, std::string>> prefixes;
    std::string strDeclarations;  // xmlns attributes of every prefix
    std::map<std::string, Type> types;
    std::map<std::string, Operation> operations;  // "<namespace> <local name>"
};

Member memberOf(const cJSON *pItem, Description &d)
{
    Member m;
    m.strName = cJSON_GetArrayItem(pItem, 0)->valuestring;
    const std::string strKind = cJSON_GetArrayItem(pItem, 1)->valuestring;
    const std::string strFlags = cJSON_GetArrayItem(pItem, 2)->valuestring;
    m.kind = strKind[0];
    m.bRepeated = strFlags.find('r') != std::string::npos;
    if (m.kind == '@') {
        m.pType = &d.types[strKind.substr(1)];
    } else if (m.kind == 'e') {
        for (size_t at = 2; at <= strKind.size();) {
            size_t end = strKind.find(',', at);
            end = end == std::string::npos ? strKind.size() : end;
            m.symbols.push_back(strKind.substr(at, end - at));
            at = end + 1;
        }
    }
    return m;
}

const Description &description()
{
    static const Description s_description = [] {
        Description d;
        std::unique_ptr<cJSON, void (*)(cJSON *)> spec(cJSON_Parse(kReplySpec), cJSON_Delete);
        const cJSON *pNs = cJSON_GetObjectItemCaseSensitive(spec.get(), "ns");
        for (const cJSON *p = pNs->child; p != nullptr; p = p->next) {
            d.prefixes.emplace_back(p->string, p->valuestring);
            d.strDeclarations += std::string(" xmlns:") + p->string + "=\"" + p->valuestring + "\"";
        }
        const cJSON *pTypes = cJSON_GetObjectItemCaseSensitive(spec.get(), "types");
        for (const cJSON *t = pTypes->child; t != nullptr; t = t->next) {
            Type &type = d.types[t->string];
            for (const cJSON *m = t->child; m != nullptr; m = m->next) {
                const std::string strFlags = cJSON_GetArrayItem(m, 2)->valuestring;
                std::vector<Member> &into = strFlags.find('a') != std::string::npos   ? type.attributes
                                            : strFlags.find('c') != std::string::npos ? type.content
                                                                                      : type.children;
                into.push_back(memberOf(m, d));
            }
        }
        const cJSON *pOps = cJSON_GetObjectItemCaseSensitive(spec.get(), "ops");
        for (const cJSON *o = pOps->child; o != nullptr; o = o->next) {
            Operation &op = d.operations[o->string];
            op.strReply = cJSON_GetArrayItem(o, 0)->valuestring;
            op.pType = &d.types[cJSON_GetArrayItem(o, 1)->valuestring];
        }
        return d;
    }();
    return s_description;
}

// ---- the values -------------------------------------------------------------

template <size_t N>
const char *cycle(const char *const (&values)[N], unsigned ordinal)
{
    return values[ordinal % N];
}

// Texts that read as numbers past the ends of their types, or as none.
const char *const kHugeTexts[] = {"99999999999999999999", "4294967296", "2147483648"};
const char *const kNegativeTexts[] = {"-1", "-2147483649", "-99999999999999999999"};
const char *const kNanTexts[] = {"NaN", "inf", "-inf"};

class Writer {
public:
    Writer(Variant enVariant, const ReplyContext &context, SoapReply &reply)
        : m_enVariant(enVariant), m_context(context), m_reply(reply)
    {
    }

    void root(const Operation &op)
    {
        element(op.strReply, *op.pType, 0, true, description().strDeclarations);
    }

private:
    void element(const std::string &strName, const Type &type, unsigned depth, bool bDeep, const std::string &strExtra)
    {
        std::string &out = m_reply.strBody;
        out += '<' + strName + strExtra;
        for (const Member &a : type.attributes) {
            out += ' ' + a.strName + "=\"" + value(a) + '"';
        }
        if (type.children.empty() && type.content.empty()) {
            out += "/>";
            return;
        }
        out += '>';
        for (const Member &c : type.content) {
            out += value(c);
        }
        for (const Member &c : type.children) {
            const unsigned n = c.bRepeated && m_enVariant == Variant::ManyEntries ? (bDeep ? kManyElements : 1) : 1;
            for (unsigned i = 0; i < n && depth < kMaxDepth; ++i) {
                // The entries of a long list are told apart by their tokens.
                const unsigned outer = m_entry;
                m_entry = c.bRepeated ? i : m_entry;
                if (c.kind == '@') {
                    element(c.strName, *c.pType, depth + 1, bDeep && i == 0, "");
                } else if (c.kind == 'x') {
                    // Literal XML of the device's own: one element of a name no reader knows.
                    out += "<tt:Hostile Name=\"" + text('s') + "\" Value=\"" + text('s') + "\">" + text('s') +
                           "</tt:Hostile>";
                } else if (c.kind == 'X') {
                    const std::string strId = "hostile-" + std::to_string(m_reply.attachments.size());
                    out += "<xop:Include href=\"cid:" + strId + "\"/>";
                    m_reply.attachments.emplace_back(
                        strId, m_enVariant == Variant::LongText ? std::string(kLongSoapText, 'L') : "sweep");
                } else {
                    out += '<' + c.strName + '>' + value(c) + "</" + c.strName + '>';
                }
                m_entry = outer;
            }
        }
        out += "</" + strName + '>';
    }

    std::string value(const Member &m)
    {
        if (m.kind == 'e') {
            return m.symbols[m_ordinal++ % m.symbols.size()];
        }
        return text(m.kind);
    }

    // The value of a leaf of that kind in this variant.
    std::string text(char kind)
    {
        const unsigned ordinal = m_ordinal++;
        if (kind == 't') {
            return token();
        }
        const bool bText = kind == 's' || kind == 'w' || kind == 'p' || kind == 'q';
        switch (m_enVariant) {
        case Variant::LongText:
            if (kind == 'h') {
                return front() + "/" + std::string(kLongSoapText, 'L');
            }
            if (kind == 'q') {
                return "tt:" + std::string(kLongSoapText, 'L');
            }
            if (bText) {
                return std::string(kLongSoapText, 'L');
            }
            break;
        case Variant::ManyEntries:
            if (kind == 'i' || kind == 'u') {
                return std::to_string(kManyElements);
            }
            break;
        case Variant::HugeNumbers:
        case Variant::NegativeNumbers:
        case Variant::NanAndInf:
            if (const char *pszNumber = number(kind, ordinal)) {
                return pszNumber;
            }
            break;
        case Variant::HostileTokens:
            break;
        case Variant::OtherHost:
            if (kind == 'h') {
                // Without a path, with the root alone, and with a path.
                static const char *const kPaths[] = {"", "/", "/onvif/hostile"};
                return "http://" + m_context.strOtherHost + ":" + std::to_string(m_context.usOtherHost) +
                       cycle(kPaths, ordinal + m_context.udwStep);
            }
            if (kind == 'p') {
                return m_context.strOtherHost;
            }
            break;
        case Variant::NulAndBadUtf8:
        case Variant::WrongTypes:
            break;
        }
        return plausible(kind);
    }

    // The numbers of the number variants, and the texts that read as
    // numbers to a text's reader; nullptr where the variant has none.
    const char *number(char kind, unsigned ordinal) const
    {
        // An int, an unsigned int or a duration past its range fails the whole
        // reply in the definition's reader: those stay at their ends.
        switch (m_enVariant) {
        case Variant::HugeNumbers: {
            static const char *const kFloats[] = {"3.4028235e38", "1e39", "1e309"};
            static const char *const kTimes[] = {"9999-12-31T23:59:59Z", "99999-12-31T23:59:59Z",
                                                 "2038-01-19T03:14:08Z"};
            static const char *const kDurations[] = {"P106751991167DT7H12M55.807S", "PT9223372036854775.807S"};
            switch (kind) {
            case 'i': return "2147483647";
            case 'u': return "4294967295";
            case 'f': return cycle(kFloats, ordinal);
            case 'T':
            case 'w': return cycle(kTimes, ordinal);
            case 'D': return cycle(kDurations, ordinal);
            case 's': return cycle(kHugeTexts, ordinal);
            default: return nullptr;
            }
        }
        case Variant::NegativeNumbers: {
            static const char *const kInts[] = {"-2147483648", "-1"};
            static const char *const kFloats[] = {"-3.4028235e38", "-1e39", "-1.4e-45"};
            static const char *const kTimes[] = {"0001-01-01T00:00:00Z", "1969-12-31T23:59:59Z",
                                                 "1900-01-01T00:00:00Z"};
            static const char *const kDurations[] = {"-P106751991167DT7H12M55.807S", "-PT9223372036854775.807S"};
            switch (kind) {
            case 'i': return cycle(kInts, ordinal);
            case 'u': return "0";
            case 'f': return cycle(kFloats, ordinal);
            case 'T':
            case 'w': return cycle(kTimes, ordinal);
            case 'D': return cycle(kDurations, ordinal);
            case 's': return cycle(kNegativeTexts, ordinal);
            default: return nullptr;
            }
        }
        case Variant::NanAndInf: {
            static const char *const kFloats[] = {"NaN", "INF", "-INF"};
            return kind == 'f' ? cycle(kFloats, ordinal) : kind == 's' ? cycle(kNanTexts, ordinal) : nullptr;
        }
        default:
            return nullptr;
        }
    }

    // The token of this step: the same in every reply of the step, so that a
    // reference finds what it names; in a long list of ManyEntries, the
    // entry's number (preset and tour numbers are their tokens).
    std::string token() const
    {
        const unsigned step = m_context.udwStep;
        switch (m_enVariant) {
        case Variant::LongText:
            return std::string(kLongSoapText, 'T');
        case Variant::ManyEntries:
            return std::to_string(m_entry + 1);
        case Variant::HugeNumbers:
            return cycle(kHugeTexts, step);
        case Variant::NegativeNumbers:
            return cycle(kNegativeTexts, step);
        case Variant::NanAndInf:
            return cycle(kNanTexts, step);
        case Variant::HostileTokens:
            // A format directive, an escaped and a raw NUL, and a long one.
            switch (step % 4) {
            case 0: return "%s%n%x%%";
            case 1: return "t&#0;n";
            case 2: return std::string("t\0n", 3);
            default: return std::string(kLongSoapText, 'T');
            }
        default:
            return "1";
        }
    }

    std::string plausible(char kind) const
    {
        switch (kind) {
        case 'h': return front() + "/onvif/hostile";
        case 'p': return "127.0.0.1";
        case 'w':
        case 'T': return "2021-06-01T12:00:00Z";
        case 'i':
        case 'u': return "1";
        case 'f': return "0.5";
        case 'b': return "true";
        case 'D': return "PT10S";
        case 'q': return "tt:Hostile";
        case '6': return "c3dlZXA=";
        default: return "a";
        }
    }

    std::string front() const { return "http://127.0.0.1:" + std::to_string(m_context.usFront); }

    static constexpr unsigned kMaxDepth = 24;
    Variant m_enVariant;
    const ReplyContext &m_context;
    SoapReply &m_reply;
    unsigned m_ordinal = 0;
    unsigned m_entry = 0;  // of the innermost list being written
};

}  // namespace

bool hostileReply(Variant enVariant, const std::string &strNs, const std::string &strOperation,
                  const ReplyContext &context, SoapReply &reply)
{
    const Description &d = description();
    const auto it = d.operations.find(strNs + " " + strOperation);
    if (it == d.operations.end()) {
        return false;
    }
    reply = SoapReply();
    Writer(enVariant, context, reply).root(it->second);
    return true;
}

unsigned soapOperations()
{
    return kSoapOperations;
}

std::vector<SoapOperation> soapOperationList()
{
    std::vector<SoapOperation> out;
    for (const auto &op : description().operations) {
        const size_t space = op.first.find(' ');
        out.push_back({op.first.substr(0, space), op.first.substr(space + 1), op.second.strReply});
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> soapPrefixes()
{
    return description().prefixes;
}

}  // namespace sweep
