// A check of XML text from a peer, made in one linear pass before a parser
// reads it, in pieces as the text arrives. The parsers the library uses spend
// more than linear time on some shapes of text: gSOAP walks the list of
// every attribute name the document has used so far for each tag and each
// attribute, and looks each prefix up through every namespace binding in
// scope; Mini-XML compares each attribute with the others of its tag. The
// check refuses a tag with more attributes than the bound, more bindings in
// scope (those of the open elements together), deeper nesting, more distinct
// attribute names in the document, or more of those walks in all (each tag
// and attribute counted once per name before it), before any of that is
// parsed. A parser that builds a tree makes a node of every element,
// attribute and text: the check also refuses more of those than a bound.
//
// So that what it counted is what those parsers then read, it takes only
// markup that every one of them reads the same way, and refuses the rest: a
// '<' that starts no tag, comment, CDATA section or processing instruction
// (a '<' followed by a blank, inside a tag or inside an attribute value); a
// declaration (DOCTYPE and the like); a comment holding "--"; a processing
// instruction holding '<' or a '?' not followed by '>'; a quote or '<' in a
// name; an attribute value that starts with '>', '/', '=' or '<'; a '/' in a
// start tag not followed at once by '>'. Well-formed XML without a DOCTYPE
// passes, whatever its comments, CDATA sections, processing instructions and
// quoted values (which may hold '>'), and the text may come in pieces cut
// anywhere.
//
// Nothing is allocated while the text is read: the tables are made with the
// scan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ns_Velkit {

struct XmlShapeLimits {
    uint32_t udwAttributes;  // on one tag
    uint32_t udwBindings;    // xmlns attributes of the open elements together; 0: not counted
    uint32_t udwDepth;       // elements open at once; 0: not counted
    uint32_t udwNames;       // distinct attribute names in the text; 0: not counted
    uint64_t uddwNameWalks;  // tags and attributes, each times the distinct names before it; 0: not counted
    bool bOneDocument;       // the text ends with its root element: nothing after it is read
    uint64_t uddwNodes;      // elements, attributes, texts between tags, comments, instructions; 0: not counted
};

enum class XmlShape : uint8_t {
    Open,        // nothing refused so far
    Complete,    // the root element ended (one-document texts only)
    Attributes,  // the refusals: which bound, or markup read in more than one way
    Bindings,
    Depth,
    Names,
    NameWalks,
    Markup,
    Nodes,
};

class CXmlShapeScan {
public:
    explicit CXmlShapeScan(const XmlShapeLimits &stLimits);

    // The next piece of the text; the verdict so far. A refusal, and the end
    // of a one-document text, stay until reset.
    XmlShape feed(const char *pData, size_t udwLen);
    XmlShape verdict() const { return m_enVerdict; }
    bool refused() const { return m_enVerdict != XmlShape::Open && m_enVerdict != XmlShape::Complete; }
    // A text from its start.
    void reset();

    // The verdict in a few words, for a log line.
    static const char *describe(XmlShape enShape);

private:
    enum class State : uint8_t;

    void step(unsigned char c);
    void refuse(XmlShape enWhy) { m_enVerdict = enWhy; }
    void startName(unsigned char c);
    void endName();
    void walkNames();
    void endStartTag(bool bEmpty);
    void endEndTag();
    void countNode();
    bool newName(uint64_t uddwHash);

    XmlShapeLimits m_stLimits;
    XmlShape m_enVerdict = XmlShape::Open;
    State m_enState;
    unsigned char m_ucQuote = 0;
    uint8_t m_ucMatched = 0;  // of a fixed text being matched ("CDATA[", "xmlns")
    uint8_t m_ucRun = 0;      // '-' or ']' seen in a row
    bool m_bRootSeen = false;
    uint64_t m_uddwDepth = 0;
    uint32_t m_udwTagAttributes = 0;
    uint32_t m_udwTagBindings = 0;
    uint32_t m_udwBindingsInScope = 0;
    bool m_bNameIsBinding = false;  // the attribute name read so far is "xmlns" or starts "xmlns:"
    uint64_t m_uddwNameHash = 0;
    uint32_t m_udwNames = 0;
    uint64_t m_uddwNameWalks = 0;
    uint64_t m_uddwNodes = 0;
    bool m_bInText = false;  // a text between tags is being read (it is counted once)
    // The elements open with bindings, innermost last: {depth, bindings}.
    // Each holds one binding at least, so there are never more of them than
    // the binding bound.
    struct Scope {
        uint64_t uddwDepth;
        uint32_t udwBindings;
    };
    std::vector<Scope> m_vecScopes;
    size_t m_udwScopes = 0;
    // The attribute names seen, by hash (0: free), in twice the slots the
    // name bound needs.
    std::vector<uint64_t> m_vecNames;
};

}  // namespace ns_Velkit
