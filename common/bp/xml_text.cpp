#include "common/bp/xml_text.h"

#include <cstring>

#include "common/bp/log_writer.h"
#include "common/bp/text_tree.h"
#include "common/bp/xml_shape.h"

namespace {

// Far above the attributes of any tag of the texts read so (a notification's
// message, a TMS message, a discovery answer, a decoder's layout), and the
// nodes of the tree Mini-XML builds held to the bound of every parse.
constexpr ns_Velkit::XmlShapeLimits kMxmlShape = {256, 0, 0, 0, 0, false, ns_Velkit::kTextTreeValueMax};

}  // namespace

void prepareXmlThread()
{
    // Reads the entity callbacks, which needs the thread's state: "amp" is
    // one of the standard entities, whatever else is set.
    (void)mxmlEntityGetValue("amp");
}

mxml_node_t *loadXmlText(mxml_node_t *pTop, const char *pszText)
{
    if (pszText == nullptr || std::strpbrk(pszText, "\xfe\xff") != nullptr) {
        return nullptr;
    }
    ns_Velkit::CXmlShapeScan scan(kMxmlShape);
    if (scan.feed(pszText, std::strlen(pszText)) != ns_Velkit::XmlShape::Open) {
        KLOG_WAR("XML text refused: %s", ns_Velkit::CXmlShapeScan::describe(scan.verdict()));
        return nullptr;
    }
    return mxmlLoadString(pTop, pszText, MXML_OPAQUE_CALLBACK);
}
