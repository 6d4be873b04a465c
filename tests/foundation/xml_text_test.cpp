#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "common/bp/text_tree.h"
#include "common/bp/xml_text.h"
#include "support/xml_shapes.h"

namespace {

// The text copied to the very end of a page whose next page cannot be read:
// a parser that reads one byte past the terminator faults at once.
class PageEndText {
public:
    explicit PageEndText(const std::string &text)
    {
        m_size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        m_pPages = static_cast<char *>(mmap(nullptr, 2 * m_size, PROT_READ | PROT_WRITE,
                                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (m_pPages == MAP_FAILED || text.size() + 1 > m_size ||
            mprotect(m_pPages + m_size, m_size, PROT_NONE) != 0) {
            return;
        }
        m_pText = m_pPages + m_size - (text.size() + 1);
        std::memcpy(m_pText, text.c_str(), text.size() + 1);
    }
    ~PageEndText()
    {
        if (m_pPages != MAP_FAILED) {
            munmap(m_pPages, 2 * m_size);
        }
    }
    const char *text() const { return m_pText; }

private:
    size_t m_size = 0;
    char *m_pPages = static_cast<char *>(MAP_FAILED);
    char *m_pText = nullptr;
};

TEST(XmlText, ByteOrderMarksInsideTheTextAreRefusedBeforeTheParserRunsPastItsEnd)
{
    // Each of these made Mini-XML read past the terminator.
    for (const char *pszBad : {"<a>\xfe\xffX", "<a>\xff\xfeX", "<a>\xfe\xff\xd8", "\xfe\xff<a/",
                               "<Message><Data>\xfe\xff\x01"}) {
        PageEndText page(pszBad);
        ASSERT_NE(page.text(), nullptr);
        EXPECT_EQ(loadXmlText(nullptr, page.text()), nullptr) << pszBad;
    }
    PageEndText good("<a b=\"\xc3\xa9t\xc3\xa9\">x</a>");
    ASSERT_NE(good.text(), nullptr);
    mxml_node_t *pTree = loadXmlText(nullptr, good.text());
    ASSERT_NE(pTree, nullptr);
    EXPECT_STREQ(mxmlGetElement(pTree), "a");
    EXPECT_STREQ(mxmlElementGetAttr(pTree, "b"), "\xc3\xa9t\xc3\xa9");
    mxmlDelete(pTree);
    EXPECT_EQ(loadXmlText(nullptr, nullptr), nullptr);
}

// Mini-XML compares each attribute of a tag with the others: a tag of more
// attributes than any peer sends is refused before it parses, wherever it
// stands in the text (a text may hold several elements below the top node).
TEST(XmlText, ATagOfMoreThan256AttributesIsRefusedBeforeMiniXmlParsesIt)
{
    auto item = [](size_t n) { return "<tt:SimpleItem" + korval_test::xmlAttributes(n) + "/>"; };
    mxml_node_t *pTree = loadXmlText(nullptr, item(256).c_str());
    ASSERT_NE(pTree, nullptr);
    EXPECT_EQ(mxmlElementGetAttrCount(pTree), 256);
    mxmlDelete(pTree);
    EXPECT_EQ(loadXmlText(nullptr, item(257).c_str()), nullptr);
    mxml_node_t *pTop = mxmlNewXML("1.0");
    EXPECT_EQ(loadXmlText(pTop, ("<tt:Message/>" + item(257)).c_str()), nullptr);
    mxmlDelete(pTop);
}

// Mini-XML makes a node of 128 bytes of every element and text: a text of
// more than the bound of every parse is refused before it builds them, one
// of a real message's size reads.
TEST(XmlText, ATextOfMoreNodesThanTheBoundIsRefused)
{
    auto elements = [](uint64_t n) {
        std::string text = "<r>";
        for (uint64_t i = 0; i < n; ++i) {
            text += "<a/>";
        }
        return text + "</r>";
    };
    EXPECT_EQ(loadXmlText(nullptr, elements(ns_Velkit::kTextTreeValueMax).c_str()), nullptr);
    mxml_node_t *pTree = loadXmlText(nullptr, elements(10000).c_str());
    ASSERT_NE(pTree, nullptr);
    mxmlDelete(pTree);
}

}  // namespace
