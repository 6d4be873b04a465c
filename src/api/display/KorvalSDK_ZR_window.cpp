// Video-wall exports: the windows of a TV wall's current scene in both
// generations and in batches, the window settings, how windows are shown,
// the screens' control and power, and the decode state of panes.
#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

// The result code fills %d and the user handle %p, in that order. Mainly the second-generation
// windows, the batches and the window settings use it.
constexpr const char *kFailedUserFmt = "Failed, retcode: %d, userID: %p";
// Lower end of the batch timeout, itself allowed. The type is INT32 so that the comparison with
// dwTimeOut stays signed and a negative timeout counts as too small.
constexpr INT32 kBatchTimeOutMin = 10;
constexpr INT32 kBatchTimeOutMax = 60;

// Works only in an export whose parameter is called pstWndIndex, because the name is fixed in the
// macro. The five window settings share it and so log the same text.
#define KV_WND_INDEX_ARG KV_ARG_TEXT(pstWndIndex, "Invalid param, pstWndIndex: %p")
// Expects parameters named dwTimeOut and lpUserID in the export that uses it. The range is
// inclusive: 10 and 60 pass, 9 and 61 do not. Being a macro, it is not confined to the namespace
// around it and stays defined to the end of the source.
#define KV_TIMEOUT_ARG                                                                                     \
    KV_ARG_IF(dwTimeOut >= kBatchTimeOutMin && dwTimeOut <= kBatchTimeOutMax, "Failed, dwTimeOut: %d, userID: %p", \
              static_cast<int>(dwTimeOut), lpUserID)

}  // namespace

extern "C" {

// ---- windows, first generation

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindWndList(LPVOID lpUserID, UINT32 udwTVWallID)
{
    // CWndInfoList marks a handle of the first generation. The second generation has its own list
    // type, although both deliver ZRWndInfo records.
    return findList<CWndInfoList>(KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev, CWndInfoList &list) {
        return dev.getZRWndList(udwTVWallID, &list);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextWnd(LPVOID lpFindHandle, ZRWndInfo *pstWndInfo)
{
    // The record type is the same as in KORVAL_ZR_FindNextWndInfo, so the compiler does not notice
    // a handle taken from the other generation; only the list type in the template argument
    // differs.
    return findNext<CWndInfoList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstWndInfo)}, pstWndInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseWnd(LPVOID lpFindHandle)
{
    // Belongs to handles from KORVAL_ZR_FindWndList; those from KORVAL_ZR_FindWndInfoList have
    // their own close export.
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetWnd(LPVOID lpUserID, UINT32 udwTVWallID, ZRWndInfo *pstWndInfo)
{
    // No window ID parameter exists, so the record has to name the window before the call and
    // serves as the output as well.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstWndInfo)},
                      [&](CVudAdaice &dev) { return dev.getZRWndInfo(udwTVWallID, pstWndInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateWnd(LPVOID lpUserID, UINT32 udwTVWallID, ZRWndInfo *pstWndInfo,
                                                   UINT32 *pudwLastChange)
{
    // The record is writable and is passed on directly, so anything the device method changes in
    // it is seen by the caller.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstWndInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.createZRWnd(udwTVWallID, pstWndInfo, pudwLastChange); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyWnd(LPVOID lpUserID, UINT32 udwTVWallID, ZRWndInfo *pstWndInfo,
                                                   UINT32 *pudwLastChange)
{
    // In this generation create, modify and delete all have pudwLastChange; the second-generation
    // counterparts do without it.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstWndInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.modifyZRWndInfo(udwTVWallID, pstWndInfo, pudwLastChange); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteWnd(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwWndID,
                                                   UINT32 *pudwLastChange)
{
    // One window per call, named by its ID after the wall ID. To delete several,
    // KORVAL_ZR_DeleteWndInfo takes a list.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.deleteZRWndInfo(udwTVWallID, udwWndID, pudwLastChange); });
}

// ---- windows, second generation

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindWndInfoList(LPVOID lpUserID, UINT32 udwTVWallID)
{
    FindTexts texts;
    // Only the failure text is replaced, and the other texts keep their defaults. The order of the
    // values stays the same: code, then handle.
    texts.pszFail = "Failed, retcode: %d, lpUserID: %p";
    // The texts object is local, which is enough because it is needed only during this call.
    return findList<CZRWndInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CZRWndInfoQryList &list) { return dev.getZRWndInfoList(udwTVWallID, &list); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextWndInfo(LPVOID lpFindHandle, ZRWndInfo *pstWndInfo)
{
    // The list type must match the one in KORVAL_ZR_FindWndInfoList and not the CWndInfoList of
    // the first generation.
    return findNext<CZRWndInfoQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstWndInfo)},
                                       pstWndInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseWndInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetWndInfo(LPVOID lpUserID, UINT32 udwTVWallID, ZRWndInfo *pstWndInfo)
{
    // Uses zRGetWndInfo, whereas the first-generation export calls getZRWndInfo. The two method
    // names are easy to confuse and take the same arguments, so a mix-up would compile.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstWndInfo)},
        [&](CVudAdaice &dev) { return dev.zRGetWndInfo(udwTVWallID, pstWndInfo); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateWndInfo(LPVOID lpUserID, UINT32 udwTVWallID, ZRWndInfo *pstWndInfo)
{
    // Differs from KORVAL_ZR_CreateWnd in the device method, the missing pudwLastChange and the
    // failure text.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstWndInfo)},
        [&](CVudAdaice &dev) { return dev.createZRWndInfo(udwTVWallID, pstWndInfo); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyWndInfo(LPVOID lpUserID, UINT32 udwTVWallID, ZRWndInfo *pstWndInfo)
{
    // Here too the method name is the only thing that separates the generations: zRModifyWndInfo
    // in this export, modifyZRWndInfo in the older one.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstWndInfo)},
        [&](CVudAdaice &dev) { return dev.zRModifyWndInfo(udwTVWallID, pstWndInfo); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteWndInfo(LPVOID lpUserID, UINT32 udwTVWallID,
                                                       ZRIDResultList *pstWndIDList)
{
    // The list is passed as a writable ID result record, the same type the scene and LED list
    // deletes use.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstWndIDList)},
        [&](CVudAdaice &dev) { return dev.zRDeleteWndInfo(udwTVWallID, pstWndIDList); }, kFailedUserFmt);
}

// ---- window batches

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateBatchWnd(LPVOID lpUserID, INT32 dwTimeOut, UINT32 udwTVWallID,
                                                        ZRBatchWndInfo *pstWndInfo, ZRBatchWndResult *pstResultWndInfo)
{
    // Input and result are two separate records, and both are in the argument list, so a caller
    // has to provide the result record even if it does not look at it.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstWndInfo), KV_ARG(pstResultWndInfo), KV_TIMEOUT_ARG},
        [&](CVudAdaice &dev) {
            // The cast is meant for a value that has met the range condition above. A timeout of
            // -1 would turn into 4294967295, so the signed test has to stay ahead of the
            // conversion.
            return dev.createZRBatchWnd(static_cast<uint32_t>(dwTimeOut), udwTVWallID, pstWndInfo, pstResultWndInfo);
        },
        kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteBatchWnd(LPVOID lpUserID, INT32 dwTimeOut, UINT32 udwTVWallID,
                                                        ZRWndIndexList *pstWinInfoList)
{
    // Has the same timeout rule as the batch create, but only an input list and no result record.
    // The failure text is the frame's default.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstWinInfoList), KV_TIMEOUT_ARG},
                      [&](CVudAdaice &dev) {
                          return dev.deleteZRBatchWnd(static_cast<uint32_t>(dwTimeOut), udwTVWallID, pstWinInfoList);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyBatchWnd(LPVOID lpUserID, UINT32 udwTVWallID, ZRBatchWndInfo *pstWndInfo,
                                                        ZRBatchWndResult *pstResultWndInfo)
{
    // Takes no timeout, so KV_TIMEOUT_ARG must not be added here: the macro needs a dwTimeOut
    // parameter.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstWndInfo), KV_ARG(pstResultWndInfo)},
        [&](CVudAdaice &dev) { return dev.modifyBatchWnd(udwTVWallID, pstWndInfo, pstResultWndInfo); },
        kFailedUserFmt);
}

// ---- window settings of the current scene

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenMode(LPVOID lpUserID, ZRWndIndex *pstWndIndex, INT32 dwSplitMode)
{
    // The window is addressed through pstWndIndex in this group, with no separate wall or window
    // ID. The split mode is signed and is passed on without a test.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_WND_INDEX_ARG},
        [&](CVudAdaice &dev) { return dev.setZRScreenMode(pstWndIndex, dwSplitMode); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenStatus(LPVOID lpUserID, ZRWndIndex *pstWndIndex, UINT32 udwStatus)
{
    // The status is not looked at here; an unsupported value can be recognised only by the device
    // call.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_WND_INDEX_ARG},
        [&](CVudAdaice &dev) { return dev.setZRScreenStatus(pstWndIndex, udwStatus); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenLayer(LPVOID lpUserID, ZRWndIndex *pstWndIndex, UINT32 udwLayer)
{
    // The layer is handed over as given; nothing here compares it with the layers of other
    // windows.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_WND_INDEX_ARG},
        [&](CVudAdaice &dev) { return dev.setZRScreenLayer(pstWndIndex, udwLayer); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenTransparency(LPVOID lpUserID, ZRWndIndex *pstWndIndex,
                                                               UINT32 udwTransparency)
{
    // No upper limit is applied to the transparency at this level.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_WND_INDEX_ARG},
        [&](CVudAdaice &dev) { return dev.setZRScreenTransparency(pstWndIndex, udwTransparency); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenLayout(LPVOID lpUserID, ZRWndIndex *pstWndIndex,
                                                         ZRScreenLayout *pstLayout)
{
    // Index and layout both have their own check texts, in which the parameter name is written
    // out; renaming pstLayout means changing the string as well.
    return deviceCall(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID), KV_WND_INDEX_ARG, KV_ARG_TEXT(pstLayout, "Invalid param, pstLayout: %p")},
        [&](CVudAdaice &dev) { return dev.setZRScreenLayout(pstWndIndex, pstLayout); }, kFailedUserFmt);
}

// ---- how windows are shown, screen control and power

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSplitScreen(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwWndID,
                                                        ZRScreenInfo *pstScreenInfo)
{
    // Addresses the window by wall ID and window ID, not by the index record of the settings
    // above.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScreenInfo)},
                      [&](CVudAdaice &dev) { return dev.setZRSplitScreen(udwTVWallID, udwWndID, pstScreenInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyWndNameDisplay(LPVOID lpUserID, UINT32 udwTVWallID,
                                                              UINT32 udwDisplayType)
{
    // Applies to the wall as a whole, since no window ID is passed.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                      [&](CVudAdaice &dev) { return dev.modifyZRWndNameDisplay(udwTVWallID, udwDisplayType); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ZoomScreen(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwWndID,
                                                    ZRScreenZoomInfo *pstScreenZoomInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScreenZoomInfo)}, [&](CVudAdaice &dev) {
        // zoomZRScreen needs a place for the screen mode, which this export does not offer its
        // caller. The zeroed local takes it and is dropped on return; KORVAL_ZR_ZoomScreen_V30
        // hands it out instead.
        ZRScreenModeInfo stModeInfo{};
        return dev.zoomZRScreen(udwTVWallID, udwWndID, pstScreenZoomInfo, &stModeInfo);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ZoomScreen_V30(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwWndID,
                                                        ZRScreenZoomInfo *pstScreenZoomInfo,
                                                        ZRScreenModeInfo *pstScreenModeInfo)
{
    // The mode record is required here, as it is listed with the other arguments; a caller without
    // interest in it can use KORVAL_ZR_ZoomScreen. Both exports make the same device call.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScreenZoomInfo), KV_ARG(pstScreenModeInfo)},
                      [&](CVudAdaice &dev) {
                          return dev.zoomZRScreen(udwTVWallID, udwWndID, pstScreenZoomInfo, pstScreenModeInfo);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSceenCtrlParam(LPVOID lpUserID, UINT32 udwTVWallID,
                                                           ZRScreenCtrlParamInfo *pstScreenCtrlParamInfo)
{
    // Fills the same record type that the set export below sends, so the current parameters can be
    // read first and changed selectively.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScreenCtrlParamInfo)},
                      [&](CVudAdaice &dev) { return dev.getZRSceenCtrlParam(udwTVWallID, pstScreenCtrlParamInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSceenCtrlParam(LPVOID lpUserID, UINT32 udwTVWallID,
                                                           ZRScreenCtrlParamInfo *pstScreenCtrlParamInfo,
                                                           UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScreenCtrlParamInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) {
                          // The record is passed whole; this export does not compare it with the
                          // current parameters or fill in fields the caller left unset.
                          return dev.setZRSceenCtrlParam(udwTVWallID, pstScreenCtrlParamInfo, pudwLastChange);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ManualSwitchPower(LPVOID lpUserID, UINT32 udwTVWallID,
                                                           ZRManualSwitchPower *pstManualSwitchPower)
{
    // Whether power goes on or off is not visible in the parameters; the record has to state it.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstManualSwitchPower)},
                      [&](CVudAdaice &dev) { return dev.manualZRSwitchPower(udwTVWallID, pstManualSwitchPower); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DelaySwitchPower(LPVOID lpUserID, UINT32 udwTVWallID,
                                                          ZRDelaySwitchPower *pstDelaySwitchPower)
{
    // Counterpart of KORVAL_ZR_DelDelaySwitchPower, which is called with the same wall ID to
    // remove the delayed switch.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDelaySwitchPower)},
                      [&](CVudAdaice &dev) { return dev.delayZRSwitchPower(udwTVWallID, pstDelaySwitchPower); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DelDelaySwitchPower(LPVOID lpUserID, UINT32 udwTVWallID)
{
    // The wall ID is enough to address the delayed switch, so no record from the earlier call has
    // to be kept.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                      [&](CVudAdaice &dev) { return dev.delDelayZRSwitchPower(udwTVWallID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetTimingSwitchPower(LPVOID lpUserID, UINT32 udwTVWallID,
                                                              ZRTimingSwitchPower *pstTimingSwitchPower)
{
    // Reads into the caller's record, the same type that the set export takes.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTimingSwitchPower)},
                      [&](CVudAdaice &dev) { return dev.getZRTimingSwitchPower(udwTVWallID, pstTimingSwitchPower); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetTimingSwitchPower(LPVOID lpUserID, UINT32 udwTVWallID,
                                                              ZRTimingSwitchPower *pstTimingSwitchPower,
                                                              UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTimingSwitchPower), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) {
                          // Of the power exports only this one returns pudwLastChange; the manual
                          // and delayed switches have no such output.
                          return dev.setZRTimingSwitchPower(udwTVWallID, pstTimingSwitchPower, pudwLastChange);
                      });
}

// ---- decode information

KV_RECORD_EXPORT(KORVAL_ZR_GetDecodeInfo, ZRDecodeInfo *, pstDecodeInfo, getZRDecodeInfo, kFailUserFmt)

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindDecodeInfoList(LPVOID lpUserID, UINT32 *pudwNum)
{
    FindTexts texts;
    // Replaces just the text for a list that could not be provided. Its single %p stands for the
    // user handle, so a new wording must keep exactly that one value.
    texts.pszNullList = "pOrgChnQryList null point, userID : %p";
    // Needs no wall ID. pudwNum goes to the device call together with the list, and nothing here
    // sets it beforehand, so the caller should rely on it only after a successful call.
    return findList<CZRDecodeInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwNum)},
        [&](CVudAdaice &dev, CZRDecodeInfoList &list) { return dev.getZRDecodeInfoList(pudwNum, &list); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextDecodeInfo(LPVOID lpFindHandle, ZRDecodeInfo *pstDecodeInfo)
{
    // Walks the list type created above. The caller's record is the same type that
    // KORVAL_ZR_GetDecodeInfo uses for a single query.
    return findNext<CZRDecodeInfoList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstDecodeInfo)},
                                       pstDecodeInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseDecodeInfo(LPVOID lpFindHandle)
{
    // Ends the find by its handle; the number delivered through pudwNum is the caller's own
    // variable and is not touched.
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

}  // extern "C"
