/*
 * Runs XML text byte by byte through a state machine and stops at the first bound passed or markup
 * refused. feed() hands bytes to step() while the verdict is Open; step() moves m_enState and, at
 * the edges of names, tags and texts, calls the helpers that raise the counters and compare them
 * with the limits. Everything between two bytes lives in members, so a piece may end anywhere,
 * even inside a name. reset() prepares the same tables for another text.
 */
#include "common/bp/xml_shape.h"

namespace ns_Velkit {

// What the bytes so far have led into. A byte that ends one thing and acts on the next, such as
// the '>' right after an attribute name, goes through step() a second time in the new state.
enum class CXmlShapeScan::State : uint8_t {
    Text,
    Lt,            // after '<'
    TagName,       // the name of a start tag
    InTag,         // between the attributes of a start tag
    AttrName,
    AfterAttrName,
    BeforeValue,   // after '='
    Quoted,
    Unquoted,
    Slash,         // a '/' in a start tag, which '>' must follow
    EndTag,
    Bang,          // after "<!"
    BangDash,      // after "<!-"
    Comment,
    CdataOpen,     // matching "CDATA[" after "<!["
    Cdata,
    PiFirst,       // the first character after "<?"
    Pi,
    MarkupEnd,     // "--" in a comment or '?' in an instruction: '>' must follow
};

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr uint64_t kFnvPrime = 1099511628211ULL;
constexpr char kCdataOpen[] = "CDATA[";
constexpr char kBindingName[] = "xmlns";
constexpr uint8_t kBindingNameLength = 5;

// The white space of XML; inside a tag any other control character is
// refused (the parsers end names at different ones).
bool isBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isControl(unsigned char c)
{
    return c < 0x20 && !isBlank(c);
}

bool isQuote(unsigned char c)
{
    return c == '"' || c == '\'';
}

// The smallest power of two that is at least twice the bound, since newName() wraps its index with
// a mask: 100 names need 200 slots and get 256. A bound of 0 gets no table.
size_t slotsFor(uint32_t udwNames)
{
    size_t udwSlots = 1;
    while (udwNames != 0 && udwSlots < 2 * static_cast<size_t>(udwNames)) {
        udwSlots <<= 1;
    }
    return udwNames == 0 ? 0 : udwSlots;
}

}  // namespace

CXmlShapeScan::CXmlShapeScan(const XmlShapeLimits &stLimits)
    : m_stLimits(stLimits), m_vecScopes(stLimits.udwBindings), m_vecNames(slotsFor(stLimits.udwNames))
{
    reset();
}

void CXmlShapeScan::reset()
{
    m_enVerdict = XmlShape::Open;
    m_enState = State::Text;
    m_ucQuote = 0;
    m_ucMatched = 0;
    m_ucRun = 0;
    m_bRootSeen = false;
    m_uddwDepth = 0;
    m_udwTagAttributes = 0;
    m_udwTagBindings = 0;
    m_udwBindingsInScope = 0;
    m_bNameIsBinding = false;
    m_uddwNameHash = 0;
    m_udwNames = 0;
    m_uddwNameWalks = 0;
    m_uddwNodes = 0;
    m_bInText = false;
    m_udwScopes = 0;
    // A name left from the text before would look already seen and go uncounted. m_vecScopes needs
    // no clearing, as m_udwScopes says how much of it is in use.
    for (uint64_t &uddwSlot : m_vecNames) {
        uddwSlot = 0;
    }
}

// Bytes after a verdict are not looked at. Open at the end of the text means only that nothing was
// refused: elements may still be unclosed.
XmlShape CXmlShapeScan::feed(const char *pData, size_t udwLen)
{
    for (size_t i = 0; i < udwLen && m_enVerdict == XmlShape::Open; ++i) {
        step(static_cast<unsigned char>(pData[i]));
    }
    return m_enVerdict;
}

const char *CXmlShapeScan::describe(XmlShape enShape)
{
    switch (enShape) {
    case XmlShape::Open:
        return "open";
    case XmlShape::Complete:
        return "complete";
    case XmlShape::Attributes:
        return "a tag with too many attributes";
    case XmlShape::Bindings:
        return "too many namespace bindings in scope";
    case XmlShape::Depth:
        return "nested too deep";
    case XmlShape::Names:
        return "too many distinct attribute names";
    case XmlShape::NameWalks:
        return "too many tags and attributes for the attribute names it uses";
    case XmlShape::Markup:
        return "markup that parsers read in different ways";
    case XmlShape::Nodes:
        return "too many elements, attributes and texts";
    }
    return "?";
}

// An element, attribute, text, comment or instruction the tree would hold.
void CXmlShapeScan::countNode()
{
    // A bound of n lets n nodes pass and refuses the next. `<a b="1">x</a>` counts three: the
    // element, the attribute and the text; the end tag adds none.
    if (m_stLimits.uddwNodes != 0 && ++m_uddwNodes > m_stLimits.uddwNodes) {
        refuse(XmlShape::Nodes);
    }
}

// A tag or an attribute: a walk over the names used so far.
void CXmlShapeScan::walkNames()
{
    // Adds the names known before this tag or attribute. In `<a x="1" y="2"/><b/>` the additions
    // are 0 for a, 0 for x, 1 for y and 2 for b, 3 in all. m_udwNames grows only under a nonzero
    // udwNames, so this bound has an effect only together with that one.
    m_uddwNameWalks += m_udwNames;
    if (m_stLimits.uddwNameWalks != 0 && m_uddwNameWalks > m_stLimits.uddwNameWalks) {
        refuse(XmlShape::NameWalks);
    }
}

void CXmlShapeScan::startName(unsigned char c)
{
    // Unlike the other bounds, 0 here does not switch the count off: it refuses the first
    // attribute.
    if (++m_udwTagAttributes > m_stLimits.udwAttributes) {
        refuse(XmlShape::Attributes);
        return;
    }
    countNode();
    walkNames();
    if (m_enVerdict != XmlShape::Open) {
        return;
    }
    m_uddwNameHash = kFnvOffset;
    m_ucMatched = 0;
    // Starts true and is only cleared, by the first character that differs from "xmlns" or from
    // the ':' after it.
    m_bNameIsBinding = true;
    m_enState = State::AttrName;
    step(c);
}

// One more character of an attribute name is taken in step(); this ends the
// name: a namespace binding counts in scope, a new name counts in the
// document.
void CXmlShapeScan::endName()
{
    // The length test rules out a mere beginning: "xml" leaves the flag true with 3 matched.
    // "xmlns" arrives with 5 and "xmlns:p" with 6, while "xmlnsp" has cleared the flag.
    if (m_bNameIsBinding && m_ucMatched >= kBindingNameLength) {
        ++m_udwTagBindings;
        if (m_stLimits.udwBindings != 0 && m_udwBindingsInScope + m_udwTagBindings > m_stLimits.udwBindings) {
            refuse(XmlShape::Bindings);
            return;
        }
    }
    // The order matters: without a name bound the table is empty and newName() must not be called,
    // and the count rises only for a name it has just entered.
    if (m_stLimits.udwNames != 0 && newName(m_uddwNameHash) && ++m_udwNames > m_stLimits.udwNames) {
        refuse(XmlShape::Names);
    }
}

bool CXmlShapeScan::newName(uint64_t uddwHash)
{
    // 0 marks a free slot, so a hash of 0 is stored as 1.
    const uint64_t uddwKey = uddwHash == 0 ? 1 : uddwHash;
    const size_t udwMask = m_vecNames.size() - 1;
    for (size_t i = static_cast<size_t>(uddwKey) & udwMask;; i = (i + 1) & udwMask) {
        if (m_vecNames[i] == uddwKey) {
            return false;
        }
        if (m_vecNames[i] == 0) {
            // The table has twice the slots of the bound and the scan stops
            // at the bound, so a free slot is always found.
            m_vecNames[i] = uddwKey;
            return true;
        }
    }
}

void CXmlShapeScan::endStartTag(bool bEmpty)
{
    const uint64_t uddwDepth = m_uddwDepth + 1;
    // An empty element counts as a level too: with a bound of 2, `<a><b/></a>` passes and
    // `<a><b><c/>` is refused.
    if (m_stLimits.udwDepth != 0 && uddwDepth > m_stLimits.udwDepth) {
        refuse(XmlShape::Depth);
        return;
    }
    m_enState = State::Text;
    if (m_uddwDepth == 0) {
        m_bRootSeen = true;
    }
    // No end tag will follow, so the depth stays as it was and the tag's bindings do not enter the
    // scope.
    if (bEmpty) {
        if (m_stLimits.bOneDocument && m_uddwDepth == 0) {
            m_enVerdict = XmlShape::Complete;
        }
        return;
    }
    m_uddwDepth = uddwDepth;
    // Only elements with bindings get an entry: `<a xmlns="u" xmlns:p="v">` at the root stores {1,
    // 2}. endName() has already held the sum to the bound, which keeps the index inside the table.
    if (m_udwTagBindings != 0 && m_stLimits.udwBindings != 0) {
        m_vecScopes[m_udwScopes++] = {uddwDepth, m_udwTagBindings};
        m_udwBindingsInScope += m_udwTagBindings;
    }
}

void CXmlShapeScan::endEndTag()
{
    m_enState = State::Text;
    if (m_uddwDepth == 0) {
        return;  // an end tag that closes nothing: the parser fails on it
    }
    // Elements are matched by depth alone, not by name. The innermost entry is dropped only when
    // the element now closing is the one that made it.
    if (m_udwScopes != 0 && m_vecScopes[m_udwScopes - 1].uddwDepth == m_uddwDepth) {
        m_udwBindingsInScope -= m_vecScopes[--m_udwScopes].udwBindings;
    }
    --m_uddwDepth;
    if (m_stLimits.bOneDocument && m_uddwDepth == 0 && m_bRootSeen) {
        m_enVerdict = XmlShape::Complete;
    }
}

void CXmlShapeScan::step(unsigned char c)
{
    switch (m_enState) {
    case State::Text:
        if (c == '<') {
            m_enState = State::Lt;
            m_bInText = false;
        } else if (!m_bInText) {
            // Even one blank between two tags counts as a text, once until the next '<'.
            m_bInText = true;
            countNode();
        }
        return;
    case State::Lt:
        if (c == '/') {
            m_enState = State::EndTag;
        } else if (c == '!') {
            m_enState = State::Bang;
            countNode();
        } else if (c == '?') {
            m_enState = State::PiFirst;
            countNode();
        } else if (c <= ' ' || c == '<' || c == '>' || c == '=' || c == '%' || isQuote(c)) {
            refuse(XmlShape::Markup);
        } else {
            m_udwTagAttributes = 0;
            m_udwTagBindings = 0;
            m_enState = State::TagName;
            countNode();
            walkNames();
        }
        return;
    case State::TagName:
    case State::InTag:
    case State::AfterAttrName:
        if (c == '>') {
            endStartTag(false);
        } else if (c == '/') {
            m_enState = State::Slash;
        } else if (isBlank(c)) {
            // AfterAttrName is kept over blanks, so that the '=' in `b = "1"` still finds its
            // name; in InTag the same '=' is refused.
            if (m_enState == State::TagName) {
                m_enState = State::InTag;
            }
        } else if (c == '<' || isQuote(c) || isControl(c)) {
            refuse(XmlShape::Markup);
        } else if (m_enState == State::TagName) {
            // more of the element's name
        } else if (c == '=') {
            if (m_enState == State::AfterAttrName) {
                m_enState = State::BeforeValue;
            } else {
                refuse(XmlShape::Markup);  // a value without a name
            }
        } else {
            startName(c);
        }
        return;
    case State::AttrName:
        if (c == '=' || c == '>' || c == '/' || isBlank(c)) {
            endName();
            // Without this return, a '>' passed on below could put another verdict over the
            // refusal.
            if (m_enVerdict != XmlShape::Open) {
                return;
            }
            m_enState = State::AfterAttrName;
            step(c);
        } else if (c == '<' || isQuote(c) || isControl(c)) {
            refuse(XmlShape::Markup);
        } else {
            m_uddwNameHash = (m_uddwNameHash ^ c) * kFnvPrime;
            // The count stops at 6, so a name of any length cannot overflow it.
            if (m_ucMatched < kBindingNameLength) {
                m_bNameIsBinding = m_bNameIsBinding && c == static_cast<unsigned char>(kBindingName[m_ucMatched]);
                ++m_ucMatched;
            } else if (m_ucMatched == kBindingNameLength) {
                m_bNameIsBinding = m_bNameIsBinding && c == ':';
                ++m_ucMatched;
            }
        }
        return;
    case State::BeforeValue:
        if (isQuote(c)) {
            m_ucQuote = c;
            m_enState = State::Quoted;
        } else if (c == '<' || c == '>' || c == '/' || c == '=' || isControl(c)) {
            // Where a value would start, the parsers disagree on these.
            refuse(XmlShape::Markup);
        } else if (!isBlank(c)) {
            m_enState = State::Unquoted;
        }
        return;
    case State::Quoted:
        if (c == m_ucQuote) {
            m_enState = State::InTag;
        } else if (c == '<') {
            refuse(XmlShape::Markup);
        }
        return;
    case State::Unquoted:
        if (isBlank(c)) {
            m_enState = State::InTag;
        } else if (c == '>' || c == '/') {
            // The byte belongs to the tag, not to the value: `<a b=c/>` goes on to Slash and ends
            // as an empty element, while `b=c/d` is refused at the 'd'.
            m_enState = State::InTag;
            step(c);
        } else if (c == '<' || c == '=' || isControl(c)) {
            refuse(XmlShape::Markup);
        }
        return;
    case State::Slash:
        if (c == '>') {
            endStartTag(true);
        } else {
            refuse(XmlShape::Markup);
        }
        return;
    case State::EndTag:
        if (c == '>') {
            endEndTag();
        } else if (c == '<') {
            refuse(XmlShape::Markup);
        }
        return;
    case State::Bang:
        if (c == '-') {
            m_enState = State::BangDash;
        } else if (c == '[') {
            m_ucMatched = 0;
            m_enState = State::CdataOpen;
        } else {
            refuse(XmlShape::Markup);  // a declaration
        }
        return;
    case State::BangDash:
        if (c == '-') {
            m_ucRun = 0;
            m_enState = State::Comment;
        } else {
            refuse(XmlShape::Markup);
        }
        return;
    case State::Comment:
        // The dashes of "<!--" are not counted towards the closing pair, so `<!-->` leaves the
        // comment open.
        if (c != '-') {
            m_ucRun = 0;
        } else if (++m_ucRun == 2) {
            m_enState = State::MarkupEnd;
        }
        return;
    case State::CdataOpen:
        // The match ends on the terminating NUL, so the index does not run past the literal.
        if (c != static_cast<unsigned char>(kCdataOpen[m_ucMatched])) {
            refuse(XmlShape::Markup);
        } else if (kCdataOpen[++m_ucMatched] == '\0') {
            m_ucRun = 0;
            m_enState = State::Cdata;
        }
        return;
    case State::Cdata:
        if (c == ']') {
            // Held at 2 so that "]]]>" still ends the section.
            m_ucRun = m_ucRun < 2 ? m_ucRun + 1 : 2;
        } else if (c == '>' && m_ucRun == 2) {
            m_enState = State::Text;
        } else {
            m_ucRun = 0;
        }
        return;
    case State::PiFirst:
        // "<?>" ends there for one parser and not for another.
        if (c == '>' || c == '<') {
            refuse(XmlShape::Markup);
            return;
        }
        m_enState = State::Pi;
        step(c);
        return;
    case State::Pi:
        if (c == '?') {
            m_enState = State::MarkupEnd;
        } else if (c == '<') {
            refuse(XmlShape::Markup);
        }
        return;
    case State::MarkupEnd:
        if (c == '>') {
            m_enState = State::Text;
        } else {
            // A third '-' before the '>' of a comment, or a second '?' before that of an
            // instruction, ends up here.
            refuse(XmlShape::Markup);
        }
        return;
    }
}

}  // namespace ns_Velkit
