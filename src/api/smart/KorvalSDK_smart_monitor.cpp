// The intelligent-analysis exports of person monitoring tasks, their rules,
// linkage actions and plans, their capacity, progress, results and member
// states, and of face members, custom attributes and library statistics.
#include <algorithm>
#include <cstring>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/api/smart/smart_export_frame.h"
#include "src/core/QueryLists.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedUser = "Failed, retcode: %d, userID: %p";
constexpr const char *kFailLower = "fail, retcode : %d, userID : %p";

SmartTexts failText(const char *pszFail)
{
    SmartTexts texts;
    texts.pszFail = pszFail;
    return texts;
}

// The queued entries into the caller's array when both exist; the count
// names only what reached the caller.
template <typename E>
void copyEntries(uint32_t udwQueued, const E *pQueued, uint32_t &udwCaller, E *pCaller)
{
    udwCaller = 0;
    if (pCaller != nullptr && pQueued != nullptr) {
        std::memcpy(pCaller, pQueued, sizeof(E) * udwQueued);
        udwCaller = udwQueued;
    }
}

// The front task into the caller's record: 130 with the needed counts (the
// task stays) when the caller's channel or strategy array is too small.
uint32_t handOverTask(CFaceAndVehicleMonitorList &list, PersonMonitorInfo &stTo)
{
    PersonMonitorInfo &stFrom = list.front();
    MonitorRuleInfo &stRuleFrom = stFrom.stMonitorRuleInfo;
    MonitorRuleInfo &stRuleTo = stTo.stMonitorRuleInfo;
    const bool bChannelsShort = stRuleFrom.udwChannelNum > stRuleTo.udwChannelNum;
    const bool bStrategiesShort = stFrom.udwLinkageStrategyNum > stTo.udwLinkageStrategyNum;
    if (bChannelsShort || bStrategiesShort) {
        if (bChannelsShort) {
            stRuleTo.udwChannelNum = stRuleFrom.udwChannelNum;
        }
        if (bStrategiesShort) {
            stTo.udwLinkageStrategyNum = stFrom.udwLinkageStrategyNum;
        }
        KLOG_ERR("pstMonitorInfo need more memory. lpFindHandle[%p]", static_cast<void *>(&list));
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    stTo.udwID = stFrom.udwID;
    uint32_t *pudwChannels = stRuleTo.pudwChannelIDList;
    stRuleTo = stRuleFrom;
    stRuleTo.pudwChannelIDList = pudwChannels;
    copyEntries(stRuleFrom.udwChannelNum, stRuleFrom.pudwChannelIDList, stRuleTo.udwChannelNum, pudwChannels);
    copyEntries(stFrom.udwLinkageStrategyNum, stFrom.pstLinkageStrategyList, stTo.udwLinkageStrategyNum,
                stTo.pstLinkageStrategyList);
    stTo.stWeekPlan = stFrom.stWeekPlan;
    stTo.stMonitorDefenceInfo = stFrom.stMonitorDefenceInfo;
    releasePersonMonitorInfo(stFrom);
    list.popFront();
    return 0;
}

// The front strategy: 130 with the needed count (it stays) when the caller's
// action array is too small.
uint32_t handOverLinkAction(CLinkageAction &list, LinkAction &stTo)
{
    LinkAction &stFrom = list.front();
    if (stFrom.udwNum > stTo.udwNum) {
        KLOG_ERR("pstLinkAction->pstActionList Need More Memory[%u]. ", stTo.udwNum);
        stTo.udwNum = stFrom.udwNum;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    stTo.udwType = stFrom.udwType;
    copyEntries(stFrom.udwNum, stFrom.pstActionList, stTo.udwNum, stTo.pstActionList);
    releaseLinkAction(stFrom);
    list.popFront();
    return 0;
}

// The front member's result: 130 with the needed count (it stays) when the
// caller's channel array is too small.
uint32_t handOverMonitorResult(CMonitorResultList &list, MonitorDevResultInfo &stTo)
{
    MonitorDevResultInfo &stFrom = list.front();
    if (stFrom.udwNum > stTo.udwNum) {
        KLOG_ERR("pstMonitorDevResultInfo->pstMonitorChlResultInfo Need More Memory[%u]. ", stTo.udwNum);
        stTo.udwNum = stFrom.udwNum;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    stTo.udwMemberID = stFrom.udwMemberID;
    copyTextField(stTo.szName, stFrom.szName);
    copyEntries(stFrom.udwNum, stFrom.pstMonitorChlResultInfo, stTo.udwNum, stTo.pstMonitorChlResultInfo);
    releaseMonitorDevResultInfo(stFrom);
    list.popFront();
    return 0;
}

}  // namespace

// ------------------------------------------------------------------ monitoring tasks

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonMonitorList(LPVOID lpUserID, UINT32 udwMonitorID,
                                                              MonitorQueryInfo *pstQueryInfo)
{
    return smartFind<CFaceAndVehicleMonitorList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryInfo)},
        [&](CVudAdaice &dev, CFaceAndVehicleMonitorList &list) {
            return dev.getPersonMonitorList(udwMonitorID, pstQueryInfo, &list);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonMonitorInfo(LPVOID lpFindHandle, PersonMonitorInfo *pstMonitorInfo)
{
    return smartFindNext<CFaceAndVehicleMonitorList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstMonitorInfo)}, pstMonitorInfo, handOverTask);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonMonitorList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddPersonMonitorInfo(LPVOID lpUserID, PersonMonitorInfo *pstMonitorInfo,
                                                           MonitorResultInfo *pstMonitorResultInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorInfo), KV_ARG(pstMonitorResultInfo)},
                     [&](CVudAdaice &dev) { return dev.addPersonMonitorInfo(pstMonitorInfo, pstMonitorResultInfo); },
                     failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchDeletePersonMonitorInfo(LPVOID lpUserID, BatchResultList *pstBatchList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstBatchList)},
                     [&](CVudAdaice &dev) { return dev.batchDeletePersonMonitorInfo(pstBatchList); },
                     failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePersonMonitorInfo(LPVOID lpUserID, UINT32 udwMonitorID)
{
    SmartTexts texts = failText(kFailedUser);
    texts.pszBegin = "begin, userID: %p";
    texts.pszSuccess = "success, retcode: %d, userID: %p";
    texts.bSuccessCode = true;
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                     [&](CVudAdaice &dev) { return dev.deletePersonMonitorInfo(udwMonitorID); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPersonMonitorRuleInfo(LPVOID lpUserID, PersonMonitorInfo *pstMonitorInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorInfo)},
                     [&](CVudAdaice &dev) { return dev.getPersonMonitorRuleInfo(pstMonitorInfo); },
                     failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPersonMonitorRuleInfo(LPVOID lpUserID, PersonMonitorInfo *pstMonitorInfo)
{
    SmartTexts texts = failText(kFailedUser);
    texts.pszSuccess = "success,userID: %p";
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorInfo)},
                     [&](CVudAdaice &dev) { return dev.setPersonMonitorRuleInfo(pstMonitorInfo); }, texts);
}

// ------------------------------------------------------------------ a task's rule, linkage actions and plan

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetFaceMonitorRule(LPVOID lpUserID, UINT32 udwMonitorID,
                                                         MonitorRuleInfo *pstMonitorRule)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorRule)},
                     [&](CVudAdaice &dev) { return dev.getFaceMonitorRule(udwMonitorID, pstMonitorRule); },
                     failText(kFailLower));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetFaceMonitorRule(LPVOID lpUserID, UINT32 udwMonitorID,
                                                         MonitorRuleInfo *pstMonitorRule)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorRule)},
                     [&](CVudAdaice &dev) { return dev.setFaceMonitorRule(udwMonitorID, pstMonitorRule); },
                     failText(kFailLower));
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindLinkActList(LPVOID lpUserID, UINT32 udwMonitorID,
                                                        UINT32 *pudwLinkActionNum)
{
    LPVOID lpFindHandle = smartFind<CLinkageAction>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLinkActionNum)},
        [&](CVudAdaice &dev, CLinkageAction &list) {
            return dev.getLinkActList(udwMonitorID, pudwLinkActionNum, &list);
        },
        false, "fail, retcode : %d, UserID : %p");
    if (lpFindHandle != nullptr) {
        KLOG_INF("succeed, find handle : %p", lpFindHandle);
    }
    return lpFindHandle;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextLinkAct(LPVOID lpFindHandle, LinkAction *pstLinkAction)
{
    return smartFindNext<CLinkageAction>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstLinkAction)},
                                         pstLinkAction, handOverLinkAction);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseLinkActList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetFaceMonitorLinkAct(LPVOID lpUserID, UINT32 udwMonitorID,
                                                            UINT32 udwLinkActionNum, LinkAction *pstLinkAction)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstLinkAction)},
                     [&](CVudAdaice &dev) {
                         return dev.setFaceMonitorLinkAct(udwMonitorID, udwLinkActionNum, pstLinkAction);
                     },
                     failText(kFailLower));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetFaceMonitorPlan(LPVOID lpUserID, UINT32 udwMonitorID,
                                                         MonitorPlan *pstMonitorPlan)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorPlan)},
                     [&](CVudAdaice &dev) { return dev.getFaceMonitorPlan(udwMonitorID, pstMonitorPlan); },
                     failText(kFailLower));
}

// ------------------------------------------------------------------ capacity, progress, results, states

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetMonitorCapacity(LPVOID lpUserID, MonitorCapacityInfo *pstCapacityInfo,
                                                         MonitorCapacityList *pstCapacityList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCapacityInfo), KV_ARG(pstCapacityList)},
                     [&](CVudAdaice &dev) { return dev.getMonitorCapacity(pstCapacityInfo, pstCapacityList); },
                     failText("Get Monitor Capacity fail, retcode : %d, userID : %p"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetFaceMonitorProgress(LPVOID lpUserID, UINT32 udwMonitorID,
                                                             UINT32 *pudwProgressRate)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwProgressRate)},
                     [&](CVudAdaice &dev) { return dev.getFaceMonitorProgress(udwMonitorID, pudwProgressRate); },
                     failText(kFailLower));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVehicleMonitorProgress(LPVOID lpUserID, UINT32 udwMonitorID,
                                                                UINT32 *pudwProgressRate)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwProgressRate)},
                     [&](CVudAdaice &dev) { return dev.getVehicleMonitorProgress(udwMonitorID, pudwProgressRate); },
                     failText(kFailLower));
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindMonitorResultList(LPVOID lpUserID, UINT32 udwMonitorID,
                                                              FindLimit *pstFindLimit,
                                                              ListQueryResult *pstMonitorResult)
{
    return smartFind<CMonitorResultList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindLimit), KV_ARG(pstMonitorResult)},
        [&](CVudAdaice &dev, CMonitorResultList &list) {
            return dev.getMonitorResultList(udwMonitorID, pstFindLimit, pstMonitorResult, &list);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextMonitorResultInfo(LPVOID lpFindHandle,
                                                                MonitorDevResultInfo *pstMonitorDevResultInfo)
{
    return smartFindNext<CMonitorResultList>(KV_SITE, lpFindHandle,
                                             {KV_ARG(lpFindHandle), KV_ARG(pstMonitorDevResultInfo)},
                                             pstMonitorDevResultInfo, handOverMonitorResult);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseMonitorResultList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindMonitorStatusList(LPVOID lpUserID, UINT32 udwMonitorID,
                                                              FindLimit *pstFindLimit, ListQueryResult *pstList)
{
    return smartFind<CMemberMonitorStatusList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindLimit), KV_ARG(pstList)},
        [&](CVudAdaice &dev, CMemberMonitorStatusList &list) {
            return dev.getMonitorStatusList(udwMonitorID, pstFindLimit, &list, pstList);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextMonitorStatusInfo(LPVOID lpFindHandle,
                                                                MemberMonitorStatus *pstMonitorInfo)
{
    return smartFindNext<CMemberMonitorStatusList>(KV_SITE, lpFindHandle,
                                                   {KV_ARG(lpFindHandle), KV_ARG(pstMonitorInfo)}, pstMonitorInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseMonitorStatusList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ResetMonitorBatchIssue(LPVOID lpUserID, UINT32 udwMonitorID)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                     [&](CVudAdaice &dev) { return dev.resetMonitorBatchIssue(udwMonitorID); });
}

// ------------------------------------------------------------------ face members, custom attributes, statistics

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddFaceMemberList(LPVOID lpUserID, FaceMemberList *pstFaceMemberList,
                                                        BatchResultList *pstResultList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFaceMemberList), KV_ARG(pstResultList)},
                     [&](CVudAdaice &dev) { return dev.addFaceMemberList(pstFaceMemberList, pstResultList); },
                     failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPersonLibStatisticsInfo(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                                 PersonLibStatisticsInfo *pstPersonLibStatisticsInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPersonLibStatisticsInfo)},
                     [&](CVudAdaice &dev) {
                         return dev.getPersonLibStatisticsInfo(udwPersonLibID, pstPersonLibStatisticsInfo);
                     },
                     failText("failed, retcode: %d, userID: %p"));
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonLibCustomAttrList(LPVOID lpUserID)
{
    return smartFind<CPersonLibCustomAttrList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CPersonLibCustomAttrList &list) { return dev.getPersonLibCustomAttrList(&list); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonLibCustomAttr(LPVOID lpFindHandle,
                                                                  PersonLibAttrInfo *pstPersonLibAttrInfo)
{
    return smartFindNext<CPersonLibCustomAttrList>(KV_SITE, lpFindHandle,
                                                   {KV_ARG(lpFindHandle), KV_ARG(pstPersonLibAttrInfo)},
                                                   pstPersonLibAttrInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonLibCustomAttrList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPersonLibCustomAttrInfo(LPVOID lpUserID,
                                                                 PersonLibAttrInfo *pstPersonLibAttrInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPersonLibAttrInfo)},
                     [&](CVudAdaice &dev) { return dev.setPersonLibCustomAttrInfo(pstPersonLibAttrInfo); },
                     failText(kFailedUser));
}

// ------------------------------------------------------------------ vehicle monitoring tasks

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVehicleMonitorList(LPVOID lpUserID)
{
    FindTexts texts;
    texts.pszNullList = "pList Malloc memory Fail";
    texts.udwNullListCode = KORVAL_E_NO_MEMORY;
    return smartFind<CFaceAndVehicleMonitorList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CFaceAndVehicleMonitorList &list) { return dev.getVehicleMonitorList(&list); }, false,
        kSmartFindFailFmt, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVehicleMonitorInfo(LPVOID lpFindHandle,
                                                                 VehicleMonitorInfo *pstMonitorInfo)
{
    return smartFindNext<CFaceAndVehicleMonitorList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstMonitorInfo)}, pstMonitorInfo, handOverTask);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVehicleMonitorList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddVehicleMonitorInfo(LPVOID lpUserID, VehicleMonitorInfo *pstMonitorInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorInfo)},
                     [&](CVudAdaice &dev) { return dev.addVehicleMonitorInfo(pstMonitorInfo); }, failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteVehicleMonitorInfo(LPVOID lpUserID, BatchResultList *pstBatchList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstBatchList)},
                     [&](CVudAdaice &dev) { return dev.deleteVehicleMonitorInfo(pstBatchList); }, failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVehicleMonitorInfo(LPVOID lpUserID, UINT32 udwMonitorID,
                                                            MonitorRuleInfo *pstMonitorInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorInfo)},
                     [&](CVudAdaice &dev) { return dev.getVehicleMonitorRuleInfo(udwMonitorID, pstMonitorInfo); },
                     failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetVehicleMonitorInfo(LPVOID lpUserID, UINT32 udwMonitorID,
                                                            MonitorRuleInfo *pstMonitorInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorInfo)},
                     [&](CVudAdaice &dev) { return dev.setVehicleMonitorRuleInfo(udwMonitorID, pstMonitorInfo); },
                     failText(kFailedUser));
}
