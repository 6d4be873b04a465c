// The shape check of XML text (common/bp/xml_shape.h), with small bounds so
// that each case shows its edge: every text is read whole, a byte at a time
// and cut at every place in two, and gives the same verdict each way.
#include <gtest/gtest.h>

#include <string>

#include "common/bp/xml_shape.h"

namespace {

using ns_Velkit::CXmlShapeScan;
using ns_Velkit::XmlShape;
using ns_Velkit::XmlShapeLimits;

// Three attributes on a tag, four bindings in scope, three deep, six
// distinct attribute names; the text ends with its root.
constexpr XmlShapeLimits kSmall = {3, 4, 3, 6, 0, true, 0};

XmlShape whole(const XmlShapeLimits &stLimits, const std::string &text)
{
    CXmlShapeScan scan(stLimits);
    return scan.feed(text.data(), text.size());
}

void expectVerdict(const XmlShapeLimits &stLimits, const std::string &text, XmlShape enWant)
{
    EXPECT_EQ(whole(stLimits, text), enWant) << "whole: " << text;
    CXmlShapeScan bytes(stLimits);
    for (char c : text) {
        bytes.feed(&c, 1);
    }
    EXPECT_EQ(bytes.verdict(), enWant) << "a byte at a time: " << text;
    CXmlShapeScan cut(stLimits);
    for (size_t at = 0; at <= text.size(); ++at) {
        cut.reset();
        cut.feed(text.data(), at);
        cut.feed(text.data() + at, text.size() - at);
        EXPECT_EQ(cut.verdict(), enWant) << "cut at " << at << ": " << text;
    }
}

TEST(XmlShape, VerdictsAtTheBoundsAndOnMarkupReadInMoreThanOneWay)
{
    const struct Case {
        const char *text;
        XmlShape verdict;
    } cases[] = {
        // Attributes of one tag, whatever their spelling.
        {"<a x='1' y=\"2\" z=3/>", XmlShape::Complete},
        {"<a x='1' y=\"2\" z=3 w/>", XmlShape::Attributes},
        {"<a x y z w></a>", XmlShape::Attributes},
        {"<r><a x y z/><b x y z/></r>", XmlShape::Complete},
        // Bindings in scope: those of the open elements together; an
        // element's own count while it is open, not after.
        {"<a xmlns='u' xmlns:p='v'><b xmlns:q='w' xmlns:r='x'/></a>", XmlShape::Complete},
        {"<a xmlns='u' xmlns:p='v'><b xmlns:q='w'><c xmlns:r='x' xmlns:s='y'/></b></a>", XmlShape::Bindings},
        {"<a xmlns:p='v' xmlns:q='w'><b xmlns:r='x'/><b xmlns:r='x'/><b xmlns:r='x'/></a>", XmlShape::Complete},
        {"<a xmlnsx='v' xmlns:p='v' xmlns:q='w'><b xmlns:r='x' xmlnsy='z'/></a>", XmlShape::Complete},
        // Depth.
        {"<a><b><c/></b></a>", XmlShape::Complete},
        {"<a><b><c><d/></c></b></a>", XmlShape::Depth},
        // Distinct attribute names over the whole text; a name seen before
        // counts once.
        {"<r a b c><s a b c/><t d e f/><t d e f/></r>", XmlShape::Complete},
        {"<r a b c><s d e f/><t g/></r>", XmlShape::Names},
        // What is read past: comments, CDATA, instructions, quoted '>' and
        // "/>", quotes of the other kind, and whatever follows the root.
        {"<?xml version='1.0'?><!-- <x a b c d> --><a v='>' w=\"/>'\"><![CDATA[<x a b c d>]]]></a>"
         "<<< <x a b c d> \x01",
         XmlShape::Complete},
        {"<a><?pi x y?><!----><b x=\"1\"y='2'/></a>", XmlShape::Complete},
        {"<a b=x/>", XmlShape::Complete},
        // Markup the parsers read in different ways.
        {"<!DOCTYPE a [<!ENTITY e '<b x y z w>'>]><a/>", XmlShape::Markup},
        {"< a/>", XmlShape::Markup},
        {"<a b='<'/>", XmlShape::Markup},
        {"<a b=\"x<!--\"/>", XmlShape::Markup},
        {"<a \"b c d e\"='1'/>", XmlShape::Markup},
        {"<a b=>", XmlShape::Markup},
        {"<a b=/>", XmlShape::Markup},
        {"<a b / >", XmlShape::Markup},
        {"<a><!-- x -- y --></a>", XmlShape::Markup},
        {"<a><?>x?></a>", XmlShape::Markup},
        {"<a><?p x?y?></a>", XmlShape::Markup},
        {"<a><![FOO[x]]></a>", XmlShape::Markup},
        {"<a =x/>", XmlShape::Markup},
        // Not ended yet.
        {"<a><b x='", XmlShape::Open},
        {"<a><!-- <b x y z w/>", XmlShape::Open},
    };
    for (const Case &c : cases) {
        expectVerdict(kSmall, c.text, c.verdict);
    }
}

// Each tag and attribute counts once per distinct name before it (a parser
// walks them all): four names and three more tags make 18 walks, four more
// tags 22.
TEST(XmlShape, TagsAndAttributesCountOncePerNameBeforeThem)
{
    const XmlShapeLimits stWalks = {8, 0, 0, 8, 20, true, 0};
    expectVerdict(stWalks, "<r a b c d><s/><s/><s/></r>", XmlShape::Complete);
    expectVerdict(stWalks, "<r a b c d><s/><s/><s/><s/></r>", XmlShape::NameWalks);
}

// Without the one-document end (Mini-XML reads every element of the text),
// the check goes on after the first root; without the other bounds it counts
// attributes only.
TEST(XmlShape, TextsOfManyElementsAreReadToTheirEnd)
{
    const XmlShapeLimits stAttributesOnly = {3, 0, 0, 0, 0, false, 0};
    expectVerdict(stAttributesOnly, "<a x y z/><b x y z w/>", XmlShape::Attributes);
    expectVerdict(stAttributesOnly, "<a xmlns:p='1' xmlns:q='2' xmlns:r='3'><b xmlns:s='4' xmlns:t='5'><c><d><e f g h/>"
                                    "</d></c></b></a><i j k l/>",
                  XmlShape::Open);
}

// Every element, attribute, text between tags, comment and instruction is a
// node of the tree a parser builds: seven of them here, refused past six.
TEST(XmlShape, NodesOfTheTreeAreCountedToTheirBound)
{
    const std::string text = "<a b='1'>t<c/><!-- x --> <?p?></a>";
    expectVerdict({8, 0, 0, 0, 0, false, 7}, text, XmlShape::Open);
    expectVerdict({8, 0, 0, 0, 0, false, 6}, text, XmlShape::Nodes);
    // An end tag and the text inside a tag or markup make no node.
    expectVerdict({8, 0, 0, 0, 0, false, 2}, "<a x='>t'></a>", XmlShape::Open);
}

}  // namespace
