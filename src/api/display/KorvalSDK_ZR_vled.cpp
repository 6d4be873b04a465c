// Video-wall exports: the virtual LED boards of a TV wall's scene. The list
// hands each board's clock style into the caller's own block.
#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

// Used by the older requests at the end of this section. %d takes the result code and %p the user
// handle, in that order.
constexpr const char *kFailedUserFmt = "Failed, retcode: %d, userID: %p";

}  // namespace

extern "C" {

// ---- the boards of a wall's scene

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindVirtualLEDList(LPVOID lpUserID, UINT32 udwTVWallID)
{
    // Each queued board may carry a clock style allocated separately, which is why the next export
    // needs its own step to take a record and cannot use the plain findNext.
    return findList<CZRVirtualLEDInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CZRVirtualLEDInfoQryList &list) { return dev.findZRVirtualLEDList(udwTVWallID, &list); });
}

// Before each call the caller sets pstClockStyle in its record, either to a block of its own or to
// null. An uninitialised pointer would be taken for a block and written through.
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextVirtualLED(LPVOID lpFindHandle, ZRVirtualLEDInfo *pstVirtualLEDInfo)
{
    // The lambda captures nothing, since it needs only the list and the caller's record. Its
    // return type is spelled out because a bare 0 would make it int.
    return findNextWith<CZRVirtualLEDInfoQryList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstVirtualLEDInfo)},
        QueryFamilyOf<CZRVirtualLEDInfoQryList>::kFamily, pstVirtualLEDInfo,
        [](CZRVirtualLEDInfoQryList &list, ZRVirtualLEDInfo &caller) -> uint32_t {
            // A reference into the list, valid until popFront. No emptiness test is made here, so
            // the frame must call this only while a board is queued.
            ZRVirtualLEDInfo &rec = list.front();
            // The record keeps the caller's block, which receives the style;
            // a caller without a block gets the board without its style.
            ZRClockStyle *pCallerStyle = caller.pstClockStyle;
            // This assignment also replaces the caller's pointer with the list's own, which is why
            // the caller's was saved first.
            caller = rec;
            // Without this line the caller would be left with a pointer to the block that the
            // release below gives up.
            caller.pstClockStyle = pCallerStyle;
            // Both sides need a block. If the board has no style, the caller's block keeps its old
            // content, so one block reused over several calls can still show the style of an
            // earlier board.
            if (pCallerStyle != nullptr && rec.pstClockStyle != nullptr) {
                *pCallerStyle = *rec.pstClockStyle;
            }
            // The release has to follow the copy of the style and precede popFront, because it
            // reads the record that popFront removes.
            QueryRecordRelease<ZRVirtualLEDInfo>::release(rec);
            list.popFront();
            // No capacity is involved, so this step always succeeds and uses up one board per
            // call, whether or not the caller supplied a block.
            return 0;
        });
}

// Closing the handle frees the clock styles of the boards still queued.
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseVirtualLED(LPVOID lpFindHandle)
{
    // The handle is all that is needed; boards that were already taken are the caller's records
    // and are not affected.
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateVirtualLED(LPVOID lpUserID, UINT32 udwTVWallID,
                                                          ZRVirtualLEDInfo *pstVirtualLEDInfo, UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstVirtualLEDInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) {
                          // Nothing in the record is altered here before the call, so a clock
                          // style that the caller attached reaches the device method through the
                          // same pointer.
                          return dev.createZRVirtualLED(udwTVWallID, pstVirtualLEDInfo, pudwLastChange);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteAllVirtualLED(LPVOID lpUserID, UINT32 udwTVWallID,
                                                             UINT32 *pudwLastChange)
{
    // Affects every board the device method finds for the wall, as no board ID is passed;
    // KORVAL_ZR_DeleteOneVirtualLED is the export for a single one.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.deleteZRAllVirtualLED(udwTVWallID, pudwLastChange); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetVirtualLED(LPVOID lpUserID, UINT32 udwTVWallID,
                                                       ZRVirtualLEDInfo *pstVirtualLEDInfo)
{
    // The board is not named separately, so the record has to say which one is wanted. The
    // pstClockStyle handling of the find export is not applied here.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstVirtualLEDInfo)},
                      [&](CVudAdaice &dev) { return dev.getZRVirtualLED(udwTVWallID, pstVirtualLEDInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetVirtualLED(LPVOID lpUserID, UINT32 udwTVWallID,
                                                       ZRVirtualLEDInfo *pstVirtualLEDInfo, UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstVirtualLEDInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) {
                          // The board ID is not a parameter either; compare
                          // KORVAL_ZR_DeleteOneVirtualLED, which takes it as udwLEDID.
                          return dev.setZRVirtualLED(udwTVWallID, pstVirtualLEDInfo, pudwLastChange);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteOneVirtualLED(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwLEDID,
                                                             UINT32 *pudwLastChange)
{
    // Wall ID before board ID, both UINT32, so a swapped pair is not caught by the compiler.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.deleteZRVirtualLED(udwTVWallID, udwLEDID, pudwLastChange); });
}

// ---- the older requests on the boards of the current scene

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyVirtualLED(LPVOID lpUserID, UINT32 udwTVWallID,
                                                          ZRVirtualLEDInfo *pstVirtualLED, UINT32 *pudwLastChange)
{
    // Takes the same arguments as KORVAL_ZR_SetVirtualLED but calls a different device method, so
    // the two cannot be merged without changing the request that is made.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstVirtualLED), KV_ARG(pudwLastChange)},
        [&](CVudAdaice &dev) { return dev.modifyZRVirtualLED(udwTVWallID, pstVirtualLED, pudwLastChange); },
        kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteVirtualLEDList(LPVOID lpUserID, UINT32 udwTVWallID,
                                                              ZRIDResultList *pstLEDIDList)
{
    // The boards are given as a list of IDs in a writable record, and there is no pudwLastChange
    // as in the other two delete exports.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstLEDIDList)},
        [&](CVudAdaice &dev) { return dev.deleteZRVirtualLEDList(udwTVWallID, pstLEDIDList); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetVirtualLEDLayout(LPVOID lpUserID, ZRLEDIndex *pstLEDIndex,
                                                             ZRVirtualLEDLayout *pstLayout)
{
    // From here on a board is addressed through pstLEDIndex, with no wall ID parameter. The
    // layout's argument check carries its own wording, the index uses the standard one.
    return deviceCall(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID), KV_ARG(pstLEDIndex), KV_ARG_TEXT(pstLayout, "Invalid param, pstLayout: %p")},
        [&](CVudAdaice &dev) { return dev.setZRVirtualLEDLayout(pstLEDIndex, pstLayout); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetVirtualLEDStatus(LPVOID lpUserID, ZRLEDIndex *pstLEDIndex,
                                                             UINT32 udwStatus)
{
    // The status is a plain value outside the argument list, so it reaches the device call without
    // a range test.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstLEDIndex)},
        [&](CVudAdaice &dev) { return dev.setZRVirtualLEDStatus(pstLEDIndex, udwStatus); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetVirtualLEDBackground(LPVOID lpUserID, ZRLEDIndex *pstLEDIndex,
                                                                 ZRVirtualLEDBackground *pstBackground)
{
    // Index and background are separate records: the first only selects the board, the second
    // holds what is set on it.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstLEDIndex), KV_ARG(pstBackground)},
        [&](CVudAdaice &dev) { return dev.setZRVirtualLEDBackground(pstLEDIndex, pstBackground); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetVirtualLEDFontInfo(LPVOID lpUserID, ZRLEDIndex *pstLEDIndex,
                                                               ZRLEDFontInfo *pstFontInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstLEDIndex), KV_ARG(pstFontInfo)},
        [&](CVudAdaice &dev) { return dev.setZRVirtualLEDFontInfo(pstLEDIndex, pstFontInfo); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetVirtualLEDText(LPVOID lpUserID, ZRLEDIndex *pstLEDIndex,
                                                           const CHAR *pszText)
{
    // The text is passed as a const pointer without a length, so the string must be terminated.
    // Its length is not limited here.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstLEDIndex), KV_ARG(pszText)},
        [&](CVudAdaice &dev) { return dev.setZRVirtualLEDText(pstLEDIndex, pszText); }, kFailedUserFmt);
}

}  // extern "C"
