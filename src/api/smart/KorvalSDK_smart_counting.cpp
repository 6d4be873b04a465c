// The intelligent-analysis exports of passenger-flow statistics and
// searches, the device's position, compass and WiFi sniffer, the line
// counters' reset and the crowd-density groups.
#include <cstring>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/api/smart/smart_export_frame.h"
#include "src/core/QueryLists.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailChl = "Fail, retcode : %d, userID : %p, chl : %d";
constexpr const char *kFailedUser = "Failed, retcode: %d, userID: %p";
constexpr const char *kFailLower = "fail, retcode : %d, userID : %p";
constexpr const char *kFindFail = "Fail, retcode : %d, UserID : %p";

#define USER_ARG KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p")

SmartTexts failText(const char *pszFail)
{
    SmartTexts texts;
    texts.pszFail = pszFail;
    return texts;
}

// A plain export whose failure record also names the channel.
template <typename Op>
BOOL channelCall(const ExportSite &site, void *lpUserID, UINT32 dwChannelID, std::initializer_list<ArgCheck> args,
                 Op &&op)
{
    return deviceCallLogged(site, lpUserID, args, op, [&](uint32_t udwResult) {
        logAt(site, LOG_LEVEL_ERR, kFailChl, static_cast<int>(udwResult), lpUserID, static_cast<int>(dwChannelID));
    });
}

FindTexts findTexts(const char *pszSucceed)
{
    FindTexts texts;
    texts.pszNullList = "Invalid param, pList: %p";
    texts.pszFail = kFindFail;
    texts.pszSucceed = pszSucceed;
    return texts;
}

// The front group into the caller's record, whose channel-rule array must
// hold the group's rules (130 with the count needed; the group stays).
uint32_t handOverGroup(CCrowdDensityGroupQryList &list, CrowdDensityGroupInfo &stTo)
{
    CrowdDensityGroupInfo &stFrom = list.front();
    if (stTo.udwChannelRuleNum < stFrom.udwChannelRuleNum || stTo.pstChannelRuleInfoList == nullptr) {
        KLOG_ERR("pstCrowdDensityGroupInfo->pstChannelRuleInfoList, need more memory, lpFindHandle : %p",
                 static_cast<void *>(&list));
        stTo.udwChannelRuleNum = stFrom.udwChannelRuleNum;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    ChannelRuleInfo *pstRules = stTo.pstChannelRuleInfoList;
    stTo = stFrom;
    stTo.pstChannelRuleInfoList = pstRules;
    if (stFrom.udwChannelRuleNum != 0) {
        std::memcpy(pstRules, stFrom.pstChannelRuleInfoList, sizeof(ChannelRuleInfo) * stFrom.udwChannelRuleNum);
    }
    releaseCrowdDensityGroupInfo(stFrom);
    list.popFront();
    return 0;
}

}  // namespace

// ------------------------------------------------------------------ one channel's statistics

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTrafficStatistic(LPVOID lpUserID, StatisticCond *pstStatisticCond,
                                                          TrafficStatisticData *pstTrafficStatistic)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstStatisticCond), KV_ARG(pstTrafficStatistic)},
                     [&](CVudAdaice &dev) { return dev.getTrafficStatistic(pstStatisticCond, pstTrafficStatistic); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ResetPassengerFlow(LPVOID lpUserID, UINT32 dwChannelID)
{
    return channelCall(KV_SITE, lpUserID, dwChannelID, {KV_ARG(lpUserID)},
                       [&](CVudAdaice &dev) { return dev.resetPassengerFlow(dwChannelID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTrafficStatisticReportTime(LPVOID lpUserID, UINT32 dwChannelID,
                                                                    TrafficStatisticReportTime *reportTimeValue)
{
    return channelCall(KV_SITE, lpUserID, dwChannelID, {KV_ARG(lpUserID), KV_ARG(reportTimeValue)},
                       [&](CVudAdaice &dev) { return dev.getTrafficStatisticReportTime(dwChannelID, reportTimeValue); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetTrafficStatisticReportTime(LPVOID lpUserID, UINT32 dwChannelID,
                                                                    TrafficStatisticReportTime *pstReportTimeValue)
{
    return channelCall(
        KV_SITE, lpUserID, dwChannelID, {KV_ARG(lpUserID), KV_ARG(pstReportTimeValue)},
        [&](CVudAdaice &dev) { return dev.setTrafficStatisticReportTime(dwChannelID, pstReportTimeValue); });
}

// ------------------------------------------------------------------ multi-channel searches

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartTrafficStatistic(LPVOID lpUserID, StatisticCond *pstStatisticCond,
                                                            UINT32 *searchID)
{
    return smartCall(KV_SITE, lpUserID,
                     {USER_ARG, KV_ARG_TEXT(pstStatisticCond, "Invalid param, statistic condition: %p"),
                      KV_ARG_TEXT(searchID, "Invalid param, searchID: %p")},
                     [&](CVudAdaice &dev) { return dev.startTrafficStatistic(pstStatisticCond, searchID); },
                     failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartMultiTrafficStatistic(LPVOID lpUserID,
                                                                 MultiTrafficStatisticCond *pstStatisticCond,
                                                                 UINT32 *searchID)
{
    return smartCall(KV_SITE, lpUserID,
                     {USER_ARG, KV_ARG_TEXT(pstStatisticCond, "Invalid param, statistic cond: %p"),
                      KV_ARG_TEXT(searchID, "Invalid param, searchID: %p")},
                     [&](CVudAdaice &dev) { return dev.startMultiTrafficStatistic(pstStatisticCond, searchID); },
                     failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTrafficStatisticProgress(LPVOID lpUserID, UINT32 udwSearchID,
                                                                  UINT32 *progress)
{
    return smartCall(KV_SITE, lpUserID, {USER_ARG, KV_ARG_TEXT(progress, "Invalid param, progress: %p")},
                     [&](CVudAdaice &dev) { return dev.getTrafficStatisticProgress(udwSearchID, progress); },
                     failText(kFailedUser));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopTrafficStatistic(LPVOID lpUserID, UINT32 udwSearchID)
{
    return smartCall(KV_SITE, lpUserID, {USER_ARG},
                     [&](CVudAdaice &dev) { return dev.stopTrafficStatistic(udwSearchID); }, failText(kFailedUser));
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindTrafficStatisticInfoList(LPVOID lpUserID, UINT32 udwSearchID)
{
    return findList<CTrafficStatisticQryList>(
        KV_SITE, lpUserID, {USER_ARG},
        [&](CVudAdaice &dev, CTrafficStatisticQryList &list) {
            return dev.getTrafficStatisticInfoList(udwSearchID, &list);
        },
        findTexts("succeed, find handle : %p"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextTrafficStatisticInfo(LPVOID lpFindHandle,
                                                                   TrafficStatisticInfo *pstStatisticInfo)
{
    return smartFindNext<CTrafficStatisticQryList>(KV_SITE, lpFindHandle,
                                                   {KV_ARG(lpFindHandle), KV_ARG(pstStatisticInfo)}, pstStatisticInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseTrafficStatisticInfo(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

// ------------------------------------------------------------------ position, compass, WiFi sniffer

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetGeolocationInfo(LPVOID lpUserID, UINT32 dwChannelID,
                                                         GeolocationInfo *pstGeolocationInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstGeolocationInfo)},
                     [&](CVudAdaice &dev) { return dev.getGeolocationInfo(dwChannelID, pstGeolocationInfo); },
                     failText("Get GPS Info fail, retcode : %d, userID : %p"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCompassInfo(LPVOID lpUserID, UINT32 dwChannelID, FLOAT *pfCompassInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pfCompassInfo)},
                     [&](CVudAdaice &dev) { return dev.getCompassInfo(dwChannelID, pfCompassInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetWifiSnifferMacList(LPVOID lpUserID, UINT32 dwChannelID,
                                                            WifiSnifferMacList *pstMACList)
{
    return smartCall(KV_SITE, lpUserID,
                     {KV_ARG(lpUserID), KV_ARG_TEXT(pstMACList, "Invalid param, pstMACList Info : %p")},
                     [&](CVudAdaice &dev) { return dev.getWifiSnifferMacInfo(dwChannelID, pstMACList); });
}

// ------------------------------------------------------------------ crowd-density groups, line reset

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCrowdDensityGroupList(LPVOID lpUserID)
{
    return findList<CCrowdDensityGroupQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CCrowdDensityGroupQryList &list) { return dev.findCrowdDensityGroupList(&list); },
        findTexts("Succeed, find handle : %p"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCrowdDensityGroupInfo(LPVOID lpFindHandle,
                                                                    CrowdDensityGroupInfo *pstCrowdDensityGroupInfo)
{
    return smartFindNext<CCrowdDensityGroupQryList>(KV_SITE, lpFindHandle,
                                                    {KV_ARG(lpFindHandle), KV_ARG(pstCrowdDensityGroupInfo)},
                                                    pstCrowdDensityGroupInfo, handOverGroup);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCrowdDensityGroupList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddCrowdDensityGroupInfo(LPVOID lpUserID,
                                                               CrowdDensityGroupInfo *pstCrowdDensityGroupInfo,
                                                               UINT32 *pUdwGroupID)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCrowdDensityGroupInfo), KV_ARG(pUdwGroupID)},
                     [&](CVudAdaice &dev) { return dev.addCrowdDensityGroupInfo(pstCrowdDensityGroupInfo, pUdwGroupID); },
                     failText(kFailLower));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyCrowdDensityGroupInfo(LPVOID lpUserID,
                                                                  CrowdDensityGroupInfo *pstCrowdDensityGroupInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCrowdDensityGroupInfo)},
                     [&](CVudAdaice &dev) { return dev.modifyCrowdDensityGroupInfo(pstCrowdDensityGroupInfo); },
                     failText(kFailLower));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteCrowdDensityGroupInfo(LPVOID lpUserID, UINT32 udwGroupID)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                     [&](CVudAdaice &dev) { return dev.deleteCrowdDensityGroupInfo(udwGroupID); },
                     failText(kFailLower));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCrowdDensityGroupInfo(LPVOID lpUserID, UINT32 udwGroupID,
                                                               CrowdDensityGroupInfo *pstCrowdDensityGroupInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCrowdDensityGroupInfo)},
                     [&](CVudAdaice &dev) { return dev.getCrowdDensityGroupInfo(udwGroupID, pstCrowdDensityGroupInfo); },
                     failText(kFailLower));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ResetLinesPeopleCounting(LPVOID lpUserID, UINT32 dwChannelID)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                     [&](CVudAdaice &dev) { return dev.resetLinesPeopleCounting(dwChannelID); }, failText(kFailLower));
}
