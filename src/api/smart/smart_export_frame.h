// The frame of the intelligent-analysis exports, over the general export
// frame: an export names its checked arguments, its one device operation and
// its texts; a list family names its list class (query_lists.def gives its
// record, its FindNext codes and texts, QueryRecordRelease what a queued
// record owns) and, where FindNext hands over less than the whole record,
// its copy.
//
//   return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstInfo)},
//                    [&](CVudAdaice &dev) { return dev.modifySomething(pstInfo); });
//   return smartFind<CSomeQryList>(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
//                                  [&](CVudAdaice &dev, CSomeQryList &list) { return dev.getSome(&list); });
//   return smartFindNext<CSomeQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstInfo)}, pstInfo);
//   return smartFindClose(KV_SITE, lpFindHandle);
//
// The last error is written only on failure.
#pragma once

#include "src/api/core/export_frame.h"
#include "src/api/core/export_find_fields.h"

namespace ns_Velkit {

constexpr const char *kSmartFailFmt = kFailUserFmt;                          // (code, userID)
constexpr const char *kSmartFindFailFmt = "Failed, retcode: %d, lpUserID: %p";  // (code, userID)
constexpr const char *kSmartFindSucceedFmt = "Succeed, lpUserID:%p, lpFindHandle:%p";

// What a plain smart export logs besides the frame's own records.
struct SmartTexts {
    const char *pszFail = kSmartFailFmt;  // level 1 (code, userID)
    const char *pszBegin = nullptr;       // level 4 before the call (userID)
    const char *pszSuccess = nullptr;     // level 3 after success: (userID), or (0, userID) with bSuccessCode
    bool bSuccessCode = false;
    const char *pszNotFound = kNoDeviceFmt;  // level 1 for an unknown user handle (userID)
};

template <typename Op>
BOOL smartCall(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, Op &&op,
               const SmartTexts &texts = SmartTexts())
{
    return deviceCallAs(
        site, lpUserID, args,
        [&](CVudAdaice &dev) {
            if (texts.pszBegin != nullptr) {
                logAt(site, LOG_LEVEL_DBG, texts.pszBegin, lpUserID);
            }
            uint32_t udwResult = op(dev);
            if (udwResult == 0 && texts.pszSuccess != nullptr) {
                if (texts.bSuccessCode) {
                    logAt(site, LOG_LEVEL_INF, texts.pszSuccess, 0, lpUserID);
                } else {
                    logAt(site, LOG_LEVEL_INF, texts.pszSuccess, lpUserID);
                }
            }
            return udwResult;
        },
        [&](uint32_t udwResult) { logAt(site, LOG_LEVEL_ERR, texts.pszFail, static_cast<int>(udwResult), lpUserID); },
        texts.pszNotFound);
}

// Find: op(dev, list) fills the family's list in one exchange. A failure
// deletes the list with whatever its records own; a list that received
// nothing is still a handle, whose first FindNext reports the end.
template <typename List, typename Op>
LPVOID smartFind(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, Op &&op,
                 bool bLogSucceed = true, const char *pszFail = kSmartFindFailFmt, FindTexts texts = FindTexts())
{
    texts.pszFail = pszFail;
    texts.pszSucceed = nullptr;
    LPVOID lpFindHandle = findList<List>(site, lpUserID, args, op, texts);
    if (lpFindHandle != nullptr && bLogSucceed) {
        logAt(site, LOG_LEVEL_INF, kSmartFindSucceedFmt, lpUserID, lpFindHandle);
    }
    return lpFindHandle;
}

// FindNext with the family's answers; copy(list, caller) takes the front
// record (0) or answers the code that stops it (the record then stays).
template <typename List, typename Copy>
BOOL smartFindNext(const ExportSite &site, void *lpFindHandle, std::initializer_list<ArgCheck> args,
                   typename List::Record *pRecord, Copy &&copy)
{
    return findNextWith<List>(site, lpFindHandle, args, QueryFamilyOf<List>::kFamily, pRecord, copy);
}

// FindNext that hands over the whole record.
template <typename List>
BOOL smartFindNext(const ExportSite &site, void *lpFindHandle, std::initializer_list<ArgCheck> args,
                   typename List::Record *pRecord)
{
    return findNext<List>(site, lpFindHandle, args, pRecord);
}

// FindClose: the list goes with what its remaining records own.
inline BOOL smartFindClose(const ExportSite &site, void *lpFindHandle)
{
    return findClose(site, lpFindHandle, {KV_ARG(lpFindHandle)});
}

}  // namespace ns_Velkit
