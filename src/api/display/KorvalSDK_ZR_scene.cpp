// Video-wall exports: the scenes of a TV wall (list, read, create, change,
// delete), its current scene and week plan, and the older "Manage" scene
// requests with the overview of the current scene.
#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

// The specifiers fix the order of the values: the result code comes first as an int and the user
// handle second as a pointer. A reworded text has to keep %d before %p. The exports for the older
// requests pass it to the frame explicitly, while the other deviceCall exports above them leave
// the failure text to the frame's default.
constexpr const char *kFailedFmt = "Failed, retcode: %d, userID: %p";
// Lower limit for dwTimeOut in the two exports that take one; the limit itself is accepted.
constexpr int32_t kMinTimeOut = 10;
constexpr int32_t kMaxTimeOut = 60;

// Both limits are valid: 10 and 60 give false, 9 and 61 give true, and a negative value falls
// below the minimum. Because the answer is "outside", the callers negate it to obtain the
// condition that KV_ARG_IF wants fulfilled.
bool timeOutOutside(int32_t dwTimeOut) { return dwTimeOut < kMinTimeOut || dwTimeOut > kMaxTimeOut; }

}  // namespace

extern "C" {

// ---- scenes of a wall

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindSceneCfgList(LPVOID lpUserID, UINT32 udwTVWallID)
{
    // The pointer returned here is the find handle for the next and close exports that follow. The
    // lambda captures udwTVWallID by reference, so it may run only while this call is still
    // active.
    return findList<CZRSceneInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CZRSceneInfoQryList &list) { return dev.getZRSceneCfgList(udwTVWallID, &list); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextSceneCfg(LPVOID lpFindHandle, ZRSceneShortInfo *pstSceneShortInfo)
{
    // The template argument must stay the list type that KORVAL_ZR_FindSceneCfgList creates.
    // Changing it in one of the two exports alone would make them disagree about what the handle
    // refers to.
    return findNext<CZRSceneInfoQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstSceneShortInfo)},
                                         pstSceneShortInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseSceneCfg(LPVOID lpFindHandle)
{
    // No list type is named, so the handle alone has to identify the list. This call ends a find
    // begun with KORVAL_ZR_FindSceneCfgList.
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSceneInfo(LPVOID lpUserID, UINT32 udwSceneID,
                                                      ZRSceneDetailInfo *pstSceneDetailInfo)
{
    // No wall ID goes to the device, so udwSceneID alone has to identify the scene. It is not in
    // the argument list and reaches the device call as given.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSceneDetailInfo)},
                      [&](CVudAdaice &dev) { return dev.getZRSceneInfo(udwSceneID, pstSceneDetailInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateSceneInfo(LPVOID lpUserID, UINT32 udwTVWallID, ZRSceneBase *pstSceneBase,
                                                         UINT32 *pudwLastChange)
{
    // The record and pudwLastChange are both listed as arguments; the wall ID is not, so a wrong
    // wall can show up only in the result of the device call.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSceneBase), KV_ARG(pudwLastChange)},
        [&](CVudAdaice &dev) { return dev.createZRSceneInfo(udwTVWallID, pstSceneBase, pudwLastChange); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySceneInfo(LPVOID lpUserID, UINT32 udwTVWallID,
                                                         ZRSceneModifyInfo *pstSceneModifyInfo, UINT32 *pudwLastChange)
{
    // deviceCallAs takes a failure handler in place of a failure text, and optionally a text for a
    // handle without a device. The handler here only logs. The last text spells out the export's
    // name, so renaming the export means editing that string too.
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSceneModifyInfo), KV_ARG(pudwLastChange)},
        [&](CVudAdaice &dev) { return dev.modifyZRSceneInfo(udwTVWallID, pstSceneModifyInfo, pudwLastChange); },
        [&](uint32_t udwResult) { logAt(KV_SITE, LOG_LEVEL_ERR, kFailUserFmt, static_cast<int>(udwResult), lpUserID); },
        "KORVAL_ZR_ModifySceneInfo. Not find the device userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSceneInfo(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwSceneID,
                                                         UINT32 *pudwLastChange)
{
    // The wall ID comes before the scene ID, the reverse of KORVAL_ZR_SaveSceneInfo. Both are
    // UINT32, so swapped values compile without a warning.
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)},
        [&](CVudAdaice &dev) { return dev.deleteZRSceneInfo(udwTVWallID, udwSceneID, pudwLastChange); },
        [&](uint32_t udwResult) { logAt(KV_SITE, LOG_LEVEL_ERR, kFailUserFmt, static_cast<int>(udwResult), lpUserID); },
        "KORVAL_ZR_DeleteSceneInfo. Not find the device userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetCurrentSceneID(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 *pudwSceneID)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwSceneID)},
                      [&](CVudAdaice &dev) { return dev.getZRCurrentSceneID(udwTVWallID, pudwSceneID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetCurrentSceneID(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwSceneID,
                                                           UINT32 *pudwLastChange)
{
    // Whether udwSceneID belongs to the wall is not examined at this level; the device call's
    // result decides.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)}, [&](CVudAdaice &dev) {
        return dev.setZRCurrentSceneID(udwTVWallID, udwSceneID, pudwLastChange);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetCurrentSceneInfo(LPVOID lpUserID, UINT32 udwTVWallID,
                                                             ZRSceneDetailInfo *pstSceneDetailInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSceneDetailInfo)},
                      [&](CVudAdaice &dev) { return dev.getZRCurrentSceneInfo(udwTVWallID, pstSceneDetailInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteCurrentSceneInfo(LPVOID lpUserID, INT32 dwTimeOut, UINT32 udwTVWallID)
{
    // The range is tested on the signed value. The position of dwTimeOut matters to callers: with
    // the wall ID passed in its place, wall 3 is refused as a timeout, but wall 20 lies within 10
    // to 60 and passes the test.
    return deviceCall(KV_SITE, lpUserID,
                      {KV_ARG(lpUserID),
                       KV_ARG_IF(!timeOutOutside(dwTimeOut), "Failed, dwTimeOut: %d, userID: %p", dwTimeOut, lpUserID)},
                      [&](CVudAdaice &dev) { return dev.deleteZRCurrentSceneInfo(dwTimeOut, udwTVWallID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetScenePlan(LPVOID lpUserID, UINT32 udwTVWallID, ZRScenePlan *pstScenePlan)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScenePlan)},
                      [&](CVudAdaice &dev) { return dev.getZRScenePlan(udwTVWallID, pstScenePlan); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScenePlan(LPVOID lpUserID, UINT32 udwTVWallID, ZRScenePlan *pstScenePlan,
                                                      UINT32 *pudwLastChange)
{
    // Takes the same record type that KORVAL_ZR_GetScenePlan hands to the device, so a plan that
    // was read can be changed and sent back in the same structure.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScenePlan), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.setZRScenePlan(udwTVWallID, pstScenePlan, pudwLastChange); });
}

// ---- scenes on the older "Manage" resources

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetTVWallCurrentScene(LPVOID lpUserID, UINT32 udwTVWallID,
                                                               ZRTVWallCurrentScene *pstSceneDetailInfo)
{
    // Unlike the other two uses of deviceCallAs above, this one gives no text for a missing
    // device, and the record's argument check has its own wording.
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG_TEXT(pstSceneDetailInfo, "Invalid param, pstSceneDetailInfo: %p")},
        [&](CVudAdaice &dev) { return dev.getZRTVWallCurrentScene(udwTVWallID, pstSceneDetailInfo); },
        [&](uint32_t udwResult) {
            // The code is stored before it is logged because the message reports it as the last
            // error. Both %d print the same udwResult: a result of 7 appears twice in the line.
            storeLastError(udwResult);
            logAt(KV_SITE, LOG_LEVEL_ERR, "Failed, retcode: %d, userID: %p, s_pSingleObj->g_iLastError:%d",
                  static_cast<int>(udwResult), lpUserID, static_cast<int>(udwResult));
        });
}

// The macro supplies the whole export from its name, the record type with its star, the parameter
// name, the device method and the failure text. No semicolon follows it.
KV_RECORD_EXPORT(KORVAL_ZR_ModifySceneName, ZRSceneBase *, pstSceneInfo, modifyZRSceneName, kFailedFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySceneStatus(LPVOID lpUserID, INT32 dwTimeOut, ZRSceneBase *pstSceneInfo)
{
    // The timeout is tested here exactly as in KORVAL_ZR_DeleteCurrentSceneInfo, so a change to
    // the limits moves both exports together.
    return deviceCall(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID), KV_ARG(pstSceneInfo),
         KV_ARG_IF(!timeOutOutside(dwTimeOut), "Failed, dwTimeOut: %d, userID: %p", dwTimeOut, lpUserID)},
        [&](CVudAdaice &dev) { return dev.modifyZRSceneStatus(dwTimeOut, pstSceneInfo); }, kFailedFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SaveSceneInfo(LPVOID lpUserID, UINT32 udwSceneID, UINT32 udwTVWallID)
{
    // The scene ID goes first and the wall ID second, both here and in the device method. Keep the
    // two in step, since the compiler cannot tell one UINT32 from the other.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev) { return dev.saveZRSceneInfo(udwSceneID, udwTVWallID); }, kFailedFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSceneList(LPVOID lpUserID, UINT32 udwTVWallID,
                                                         ZRIDResultList *pstSceneIDList)
{
    // The scenes to delete travel in pstSceneIDList, which is passed as a non-const pointer, so
    // the caller's list has to be writable.
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSceneIDList)},
        [&](CVudAdaice &dev) { return dev.deleteZRSceneList(udwTVWallID, pstSceneIDList); }, kFailedFmt);
}

}  // extern "C"
