// FindNext of families that hand over only some fields of the front record:
// the rest of the caller's record (reserved bytes, pointers of its own,
// passwords) stays as the caller left it.
#pragma once

#include <cstring>

#include "common/base/korval_errors.h"
#include "src/api/core/export_frame.h"

namespace ns_Velkit {

// assign(caller, front) copies the family's fields. A record that owns
// arrays goes through the capacity check first: too little room writes the
// needed counts back (130), and the record stays queued.
template <typename List, typename Assign>
BOOL findNextFields(const ExportSite &site, void *lpFindHandle, std::initializer_list<ArgCheck> args,
                    typename List::Record *pRecord, Assign &&assign)
{
    using Rec = typename List::Record;
    return findNextWith<List>(site, lpFindHandle, args, QueryFamilyOf<List>::kFamily, pRecord,
                              [&](List &list, Rec &caller) {
                                  Rec stTaken = caller;  // the caller's buffers receive the arrays
                                  uint32_t udwResult = takeFront(site, list, stTaken);
                                  if (udwResult == 0) {
                                      assign(caller, static_cast<const Rec &>(stTaken));
                                  } else if (udwResult == KORVAL_E_NEED_MORE_MEMORY) {
                                      caller = stTaken;  // only the needed counts differ
                                  }
                                  return udwResult;
                              });
}

// A text field of a queued record into the caller's: zero-padded, and
// terminated inside the field whatever the caller had in its last byte.
template <size_t N>
void copyTextField(char (&szDst)[N], const char (&szSrc)[N])
{
    const size_t udwLen = strnlen(szSrc, N - 1);
    std::memcpy(szDst, szSrc, udwLen);
    std::memset(szDst + udwLen, 0, N - udwLen);
}

}  // namespace ns_Velkit
