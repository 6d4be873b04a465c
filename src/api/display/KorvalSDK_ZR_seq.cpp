// Video-wall exports: the controller's sequence resources, sequence control
// on the windows and the scene of a wall, the bind service of a pane, and
// the scene sequence plans of a wall with their find triple.
#include <algorithm>
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"
#include "src/core/zr_records.h"

using namespace ns_Velkit;

namespace {

// Result code first, user handle second. This text serves the two record exports for the pane's
// bind service and the sequence configuration; the remaining exports here use the frame's default
// or kFailUserFmt.
constexpr const char *kFailedUserFmt = "Failed, retcode: %d, userID: %p";

// Hands the front plan F of the list into the caller's record R: the array
// of F's mode goes into R's array, which must hold F's entries (18 with the
// counts written back, F staying at the front for the next call); R's
// pointers are never changed. F's arrays are freed once it is taken.
uint32_t takeFrontPlan(const ExportSite &site, void *lpFindHandle, CScenesPlansInfoList &list, ZRScenesPlanInfo &R)
{
    // F refers to the record inside the list and is not a copy, so it is valid only until
    // popFront. There is no test for an empty list here, so the caller must make sure that a plan
    // is queued.
    ZRScenesPlanInfo &F = list.front();
    // Mode and order number are set before any check. They are therefore filled even when the call
    // fails, and the caller can tell from the mode which of the two arrays is the one to enlarge.
    R.udwMode = F.udwMode;
    R.udwOrderNo = F.udwOrderNo;
    // Shared by both branches for an array that is too small. It captures F and R by reference and
    // neither releases nor pops the plan, so a later call meets the same plan again.
    const auto tooSmall = [&](const char *pszText) {
        logAt(site, LOG_LEVEL_ERR, pszText, lpFindHandle);
        // Both counts are overwritten, whichever array was too small. With 3 slots for a plan of 5
        // entries, R's count becomes 5 while its array still has 3, so the caller must supply a
        // larger array before calling again: the next check would compare 5 with 5 and pass.
        R.stTimerInfo.udwSceneNum = F.stTimerInfo.udwSceneNum;
        R.stTimeTableInfo.udwTimeTableNum = F.stTimeTableInfo.udwTimeTableNum;
        return kErrBufferTooSmall;
    };
    // Every mode other than the interval mode is handled as a timetable, including values this
    // function does not know. A new mode that uses the scene ID array needs its own case here.
    if (F.udwMode != KORVAL_ZR_SCENES_PLAN_INTERVAL) {
        const uint32_t udwNum = F.stTimeTableInfo.udwTimeTableNum;
        // On entry the caller's count means capacity, on return it means entries used. A capacity
        // equal to the need is enough: 5 slots for 5 entries pass.
        if (R.stTimeTableInfo.udwTimeTableNum < udwNum) {
            return tooSmall("stTimeTableInfo.pstTimeTableList memory is not enough, lpFindHandle : %p");
        }
        // A null array is accepted for a plan without entries, because copying zero elements
        // touches no memory. It is refused as soon as there is something to copy.
        if (udwNum > 0 && R.stTimeTableInfo.pstTimeTableList == nullptr) {
            logAt(site, LOG_LEVEL_ERR, "Invalid param, pstTimeTableList : %p", nullptr);
            // Leaving here keeps the plan at the front with its arrays intact, so the call can be
            // repeated once the pointer is set.
            return KORVAL_E_INVALID_PARAM;
        }
        std::copy_n(F.stTimeTableInfo.pstTimeTableList, udwNum, R.stTimeTableInfo.pstTimeTableList);
        // The capacity is replaced by the number copied: 8 slots and a plan of 5 leave 5. A caller
        // that reuses the array has to set the count back to 8, or a next plan of 6 entries is
        // reported as too large. The scene ID count of R is not touched in this branch.
        R.stTimeTableInfo.udwTimeTableNum = udwNum;
    } else {
        const uint32_t udwNum = F.stTimerInfo.udwSceneNum;
        // The same capacity rule as for timetables, here applied to the scene IDs. The check comes
        // before the interval is written, so a refused call leaves the caller's interval as it
        // was.
        if (R.stTimerInfo.udwSceneNum < udwNum) {
            return tooSmall("stTimerInfo.pudwSceneIDList memory is not enough, lpFindHandle : %p");
        }
        // As in the other branch, null is allowed only when the plan lists no scenes.
        if (udwNum > 0 && R.stTimerInfo.pudwSceneIDList == nullptr) {
            logAt(site, LOG_LEVEL_ERR, "Invalid param, pudwSceneIDList : %p", nullptr);
            return KORVAL_E_INVALID_PARAM;
        }
        // The interval exists only in this branch; for a timetable plan the caller's old interval
        // stays in place.
        R.stTimerInfo.udwInterval = F.stTimerInfo.udwInterval;
        std::copy_n(F.stTimerInfo.pudwSceneIDList, udwNum, R.stTimerInfo.pudwSceneIDList);
        // Capacity becomes the used count here too, so it must be restored before the array is
        // offered for the next plan.
        R.stTimerInfo.udwSceneNum = udwNum;
    }
    // From here on nothing can fail. The remaining fields are filled only for a plan that is
    // really handed over.
    R.udwID = F.udwID;
    // F and R have the same type, so the size of R's array is also the size of F's, and the copy
    // stays within both.
    std::memcpy(R.szName, F.szName, sizeof(R.szName));
    // The last byte is forced to zero, so the caller gets a terminated string even if the name
    // fills the whole array; in that case its last character is lost.
    R.szName[sizeof(R.szName) - 1] = '\0';
    std::memcpy(R.szDesc, F.szDesc, sizeof(R.szDesc));
    // The description is terminated in the same way and under the same condition.
    R.szDesc[sizeof(R.szDesc) - 1] = '\0';
    R.udwStatus = F.udwStatus;
    // This must come after the copies, which read F's arrays, and before popFront, after which F
    // no longer refers to a queued record.
    QueryRecordRelease<ZRScenesPlanInfo>::release(F);
    list.popFront();
    // Zero reports success, and the plan has left the list: a further call takes the next one.
    return 0;
}

}  // namespace

extern "C" {

// ---- sequence resources

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSequenceResList(LPVOID lpUserID, UINT32 *udwResNum,
                                                            ZRSeqResBasicInfo *pstSequenceResInfoList)
{
    // No separate capacity is passed. udwResNum, a pointer despite its prefix, is the only count
    // that accompanies the caller's array on its way to the device call.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(udwResNum), KV_ARG(pstSequenceResInfoList)},
                      [&](CVudAdaice &dev) { return dev.getZRSeqResList(udwResNum, pstSequenceResInfoList); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_AddSequenceResource(LPVOID lpUserID, ZRSeqResInfo *pstSeqResInfo,
                                                             UINT32 *pudwLastChange)
{
    // The resource record is passed by non-const pointer, as in the modify export below, so it
    // must be writable memory of the caller.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSeqResInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.addZRSeqResource(pstSeqResInfo, pudwLastChange); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySequenceResource(LPVOID lpUserID, ZRSeqResInfo *pstSeqResInfo,
                                                                UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSeqResInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.modifyZRSeqResource(pstSeqResInfo, pudwLastChange); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSequenceResource(LPVOID lpUserID, UINT32 udwResID,
                                                                UINT32 *pudwLastChange)
{
    // The resource is named by its ID alone; no wall is involved, in contrast to the bindings
    // further down, which are deleted by wall and bind ID.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.deleteZRSeqResource(udwResID, pudwLastChange); });
}

// The resource to read is not a separate parameter: the record is the only argument besides the
// handle, so whatever selects the resource has to be in it.
KV_RECORD_EXPORT(KORVAL_ZR_GetSequenceResource, ZRSeqResInfo *, pstSeqResInfo, getZRSeqResource, kFailUserFmt)

// ---- sequences of windows

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ControlSequence(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwWindowID,
                                                         UINT32 udwOperation)
{
    // Only the handle is in the argument list. Wall, window and operation go to the device call
    // unexamined, so an unknown operation can be rejected only there.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) {
        return dev.ctrlZRSequence(udwTVWallID, udwWindowID, udwOperation);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySequenceInterval(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                UINT32 udwWindowID, UINT32 udwInterval)
{
    // The interval is passed on without a range test or a conversion at this level.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) {
        return dev.modifyZRSeqInterval(udwTVWallID, udwWindowID, udwInterval);
    });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindSequenceStatusList(LPVOID lpUserID, UINT32 udwTVWallID)
{
    // The list type ties the three status exports together: the next export below must name the
    // same one.
    return findList<CSequenceStatusList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CSequenceStatusList &list) { return dev.getZRSeqStatusList(udwTVWallID, &list); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextSequenceStatus(LPVOID lpFindHandle,
                                                                ZRSeqStatusInfo *pstSequenceSourceList)
{
    // Despite its name, pstSequenceSourceList is typed as a pointer to a status record, and
    // findNext uses it as the target for what it takes from the list.
    return findNext<CSequenceStatusList>(KV_SITE, lpFindHandle,
                                         {KV_ARG(lpFindHandle), KV_ARG(pstSequenceSourceList)}, pstSequenceSourceList);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseSequenceStatus(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---- resources bound to the scene

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_BindSequenceResToScene(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                ZRSeqResBindInfo *pstSeqResBindInfo,
                                                                UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSeqResBindInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) {
                          // The bind record and pudwLastChange are used through the caller's own
                          // pointers, so both have to stay valid until the export returns.
                          return dev.bindZRSeqResToScene(udwTVWallID, pstSeqResBindInfo, pudwLastChange);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySequenceResToScene(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                  ZRSeqResBindInfo *pstSeqResBindInfo,
                                                                  UINT32 *pudwLastChange)
{
    // Which binding is changed is not a parameter of its own; beyond the wall ID, only the bind
    // record can say it.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSeqResBindInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) {
                          return dev.modifyZRSeqResToScene(udwTVWallID, pstSeqResBindInfo, pudwLastChange);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSequenceResToScene(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                  UINT32 udwBindID, UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)}, [&](CVudAdaice &dev) {
        // Expects a bind ID and not the resource ID that KORVAL_ZR_DeleteSequenceResource takes.
        // Both are UINT32, so a mix-up compiles.
        return dev.deleteZRSeqResToScene(udwTVWallID, udwBindID, pudwLastChange);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SequencePlayControl(LPVOID lpUserID, UINT32 udwTVWallID,
                                                             ZRSeqPlayCtrlInfo *pstSeqPlayCtrlInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSeqPlayCtrlInfo)},
                      [&](CVudAdaice &dev) { return dev.ctrlZRSequencePlay(udwTVWallID, pstSeqPlayCtrlInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSequencePlayIntervalInfo(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                     ZRSeqIntervalInfo *pstSeqIntervalInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSeqIntervalInfo)},
                      [&](CVudAdaice &dev) { return dev.getZRSeqPlayIntervalInfo(udwTVWallID, pstSeqIntervalInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSequencePlayIntervalInfo(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                     ZRSeqIntervalInfo *pstSeqIntervalInfo)
{
    // Unlike the bind exports above, this one has no pudwLastChange, so a caller gets no change
    // value back from setting the interval.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSeqIntervalInfo)},
                      [&](CVudAdaice &dev) { return dev.setZRSeqPlayIntervalInfo(udwTVWallID, pstSeqIntervalInfo); });
}

// Neither this export nor the next takes a wall ID; the record itself has to carry everything that
// addresses the target.
KV_RECORD_EXPORT(KORVAL_ZR_ModifyPaneBindService, ZRPaneBindService *, pstPaneBindService, modifyZRPaneBindService,
                 kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_SetSequenceCfg, ZRSequenceCfg *, pstSeqCond, setZRSequenceCfg, kFailedUserFmt)

// ---- scene sequence plans

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindSencesSequencePlanList(LPVOID lpUserID, UINT32 udwTVWallID)
{
    // A failed fill leaves the plans read before it in the list, which
    // releases their arrays as it goes.
    return findList<CScenesPlansInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CScenesPlansInfoList &list) { return dev.getZRSencesSeqPlanList(udwTVWallID, &list); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextSencesSequencePlan(LPVOID lpFindHandle,
                                                                    ZRScenesPlanInfo *pstScenesPlanInfo)
{
    // Taken once so that the frame and takeFrontPlan log under the same site, the one of this
    // export.
    const ExportSite site = KV_SITE;
    // findNextWith is used in place of findNext because a plan owns arrays: its entries have to be
    // copied into the caller's arrays and cannot be handed over by assigning the record. The
    // family constant must belong to the same list type as the template argument.
    return findNextWith<CScenesPlansInfoList>(
        site, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstScenesPlanInfo)},
        QueryFamilyOf<CScenesPlansInfoList>::kFamily, pstScenesPlanInfo,
        [&](CScenesPlansInfoList &list, ZRScenesPlanInfo &caller) {
            // The result goes back to the frame unchanged, so a too-small array or a null one
            // becomes the failure of this export. The caller sets both capacities and both array
            // pointers in its record before each call.
            return takeFrontPlan(site, lpFindHandle, list, caller);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseSencesSequencePlan(LPVOID lpFindHandle)
{
    // The list frees the arrays of the plans it still holds as it goes.
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSencesSequencePlan(LPVOID lpUserID, UINT32 udwTVWallID,
                                                               ZRScenesPlanInfo *pstScenesPlanInfo)
{
    // This path does not go through takeFrontPlan, so the capacity rules described there are not
    // applied here; the caller's record goes straight to the device call.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScenesPlanInfo)},
                      [&](CVudAdaice &dev) { return dev.getZRSencesSeqPlan(udwTVWallID, pstScenesPlanInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_AddSencesSequencePlan(LPVOID lpUserID, UINT32 udwTVWallID,
                                                               ZRScenesPlanInfo *pstScenesPlanInfo,
                                                               UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScenesPlanInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) {
                          // The arrays in the plan record remain the caller's memory as far as
                          // this export is concerned: it neither copies nor frees them.
                          return dev.addZRSencesSeqPlan(udwTVWallID, pstScenesPlanInfo, pudwLastChange);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySencesSequencePlan(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                  ZRScenesPlanInfo *pstScenesPlanInfo,
                                                                  UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScenesPlanInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) {
                          // The plan to change has no parameter of its own, so its identity has to
                          // come from the record, unlike the delete export below, which takes
                          // udwPlanID.
                          return dev.modifyZRSencesSeqPlan(udwTVWallID, pstScenesPlanInfo, pudwLastChange);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSencesSequencePlan(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                  UINT32 udwPlanID, UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)}, [&](CVudAdaice &dev) {
        // Wall first, plan second; the two have the same type, so only the order keeps them apart.
        return dev.deleteZRSencesSeqPlan(udwTVWallID, udwPlanID, pudwLastChange);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ScenesSeqPlanPlayControl(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                  ZRScenesPlanPlayCtrlInfo *pstScenesPlanPlayCtrlInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScenesPlanPlayCtrlInfo)}, [&](CVudAdaice &dev) {
        // The control record is the only statement of which plan to act on and how; the export
        // adds just the wall.
        return dev.ctrlZRScenesSeqPlanPlay(udwTVWallID, pstScenesPlanPlayCtrlInfo);
    });
}

}  // extern "C"
