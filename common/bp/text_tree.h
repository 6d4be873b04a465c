// What the parse of one text from a peer may build. cJSON and Mini-XML make
// a node of their own for every value of the text, whatever the value holds:
// a cJSON node costs 80 bytes with the allocator's own, 112 with its key and
// 144 with a string beside (a key and a short string are blocks of 32
// bytes each); a Mini-XML element or text costs 128 bytes, an attribute about
// 80. Three bytes of "{}," or "<a/>" thus cost 30 times their size, and a
// reply inside the 64 MiB reply bound could make a tree of gigabytes.
//
// Before a tree is built, the values the text would give are counted in one
// pass (JSON values, keys not counted; XML elements, attributes, texts
// between tags, comments and instructions), and a text of more than
// kTextTreeValueMax is not parsed. The bound is 32 values for each of the
// 65,536 entries one list gathers, far above what a real reply of a few
// thousand entries holds; its tree costs at most 288 MiB beside the text,
// so that a reply of any shape inside the 64 MiB bound is read in less than
// 512 MiB with the list it fills.
#pragma once

#include <cstdint>

namespace ns_Velkit {

constexpr uint64_t kTextTreeValueMax = uint64_t{1} << 21;

}  // namespace ns_Velkit
