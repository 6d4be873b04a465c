#include "common/bp/xml_text.h"

#include <cstring>

mxml_node_t *loadXmlText(mxml_node_t *pTop, const char *pszText)
{
    if (pszText == nullptr || std::strpbrk(pszText, "\xfe\xff") != nullptr) {
        return nullptr;
    }
    return mxmlLoadString(pTop, pszText, MXML_OPAQUE_CALLBACK);
}
