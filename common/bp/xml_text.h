// Loading XML text that came from a peer with Mini-XML.
#pragma once

#include <mxml.h>

// mxmlLoadString() on pszText (NUL-terminated), or nullptr when the text
// cannot be read. Mini-XML takes the bytes FE FF / FF FE, wherever they
// stand, as a byte-order mark and from there reads two bytes at a time
// without looking for the end of the text: an odd byte after them runs it
// past the terminator. Neither byte can occur in UTF-8, so text holding
// either is refused before Mini-XML sees it. Mini-XML compares each attribute
// of a tag with the others: a text with a tag of more than 256 attributes,
// with markup parsers read in more than one way (common/bp/xml_shape.h), or
// whose tree would hold more nodes than the bound of every parse
// (common/bp/text_tree.h) is refused too, and logged.
mxml_node_t *loadXmlText(mxml_node_t *pTop, const char *pszText);

// Mini-XML keeps an error callback and entity callbacks for each thread. It
// allocates them at the thread's first call and writes to them without
// looking whether the allocation failed, so a thread whose first parse meets
// memory that has run out would crash there instead of failing the parse.
// Every thread the library starts calls this first (prepareLibraryThread,
// common/bp/jthread.h), which makes that state and changes nothing in it.
void prepareXmlThread();
