// Platform exports, one row each: output switches switched by hand and their
// alarm states, the channels related to a channel, the exception-alarm
// capabilities of a wall controller's devices, alarm plans, custom alarm
// types, and the resource capabilities of a device and of a channel.
#include "KorvalSDK.h"
#include "src/api/core/export_rows.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedUser = "Failed, retcode: %d, userID: %p";
constexpr const char *kFailedLpUser = "Failed, retcode: %d, lpUserID: %p";
constexpr const char *kFailedLpUserLower = "failed, retcode: %d, lpUserID: %p";
constexpr const char *kSucceedFind = "Succeed, find handle : %p";
constexpr const char *kSucceedFindLower = "succeed, find handle : %p";

// Nothing is logged when a list opens.
FindTexts findTexts(const char *pszFail)
{
    FindTexts texts;
    texts.pszFail = pszFail;
    texts.pszSucceed = nullptr;
    return texts;
}

constexpr FindFamily kEnd205 = kFamilyEnd205;

}  // namespace

#define KV_HANDLE KV_ARG(lpFindHandle)

// ---------------------------------------------------------------- output switches

KV_DEVICE_ROW(KORVAL_SetOutputSwitchList, (LPVOID lpUserID, INT32 dwAction, OutputSwitchCtrlInfo *pstBatchCtrlInfo),
              (KV_ARG(lpUserID), KV_ARG(pstBatchCtrlInfo)), setOutputSwitchList(dwAction, pstBatchCtrlInfo),
              kFailedUser, KV_ROW_CODE)
KV_FIND_ROW(KORVAL_FindOutputSwitchStatusList, (LPVOID lpUserID), (KV_ARG(lpUserID)), COutputSwitchStatusQryList,
            dev.getOutputSwitchStatusList(&list), findTexts(kFailedLpUser))
KV_FIND_NEXT_ROW(KORVAL_FindNextOutputSwitchStatus, OutputSwitchAlarmStatus, pstAlarmStatus, 40,
                 COutputSwitchStatusQryList, kEnd205, KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseOutputSwitchStatus, kSucceedFind)

// ---------------------------------------------------------------- related channels

KV_FIND_ROW(KORVAL_FindRelatedChannelList, (LPVOID lpUserID, INT32 dwChannelID), (KV_ARG(lpUserID)),
            CRelatedChannelQryList, dev.getRelatedChannelList(dwChannelID, &list), findTexts(kFailedLpUser))
KV_FIND_NEXT_ROW(KORVAL_FindNextRelatedChannel, UINT32, dwChannelID, 4, CRelatedChannelQryList, kEnd205, KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseRelatedChannel, kSucceedFind)

// ---------------------------------------------------------------- exception-alarm capabilities

KV_FIND_ROW(KORVAL_ZR_FindExcpAlarmCapList, (LPVOID lpUserID), (KV_ARG(lpUserID)), CExcpAlarmCapQryList,
            dev.getZRExcpAlarmCapList(&list), findTexts(kFailedLpUserLower))
KV_FIND_NEXT_ROW(KORVAL_ZR_FindNextExcpAlarmCapInfo, ZRExcpAlarmCapInfo, pstZRExcpAlarmCapInfo, 1032,
                 CExcpAlarmCapQryList, kEnd205, KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_ZR_FindCloseExcpAlarmCapList, kSucceedFindLower)

// ---------------------------------------------------------------- alarm plans

KV_DEVICE_ROW(KORVAL_AddAlarmPlan, (LPVOID lpUserID, AlarmPlanInfo *pstAlarmPlanInfo, UINT32 *pudwPlanID),
              (KV_ARG(lpUserID), KV_ARG(pstAlarmPlanInfo), KV_ARG(pudwPlanID)),
              addAlarmPlan(pstAlarmPlanInfo, pudwPlanID), kFailedUser, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_BatchDeleteAlarmPlan, (LPVOID lpUserID, IDList *pstPlanIDList, BatchCtrlInfo *pstResultList),
              (KV_ARG(lpUserID), KV_ARG(pstPlanIDList), KV_ARG(pstResultList)),
              deleteAlarmPlan(pstPlanIDList, pstResultList), kFailedUser, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_ModifyAlarmPlan, (LPVOID lpUserID, UINT32 udwPlanID, AlarmPlanInfo *pstAlarmPlan),
              (KV_ARG(lpUserID), KV_ARG(pstAlarmPlan)), modifyAlarmPlan(udwPlanID, pstAlarmPlan), kFailedUser,
              KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_GetAlarmPlan, (LPVOID lpUserID, UINT32 udwPlanID, AlarmPlanInfo *pstAlarmPlan),
              (KV_ARG(lpUserID), KV_ARG(pstAlarmPlan)), getAlarmPlan(udwPlanID, pstAlarmPlan), kFailedUser,
              KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_ModifyAlarmPlanBaseInfo, AlarmPlanBaseInfo *, pstAlarmPlan, modifyAlarmPlanBaseInfo, kFailedUser,
              KV_ROW_CODE)
KV_FIND_ROW(KORVAL_FindAlarmPlanList, (LPVOID lpUserID), (KV_ARG(lpUserID)), CAlarmPlanInfoList,
            dev.getAlarmPlanList(&list), findTexts(kFailedLpUser))
KV_FIND_NEXT_ROW(KORVAL_FindNextAlarmPlan, AlarmPlanBaseInfo, pstAlarmPlan, 2068, CAlarmPlanInfoList, kEnd205,
                 KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseAlarmPlanList, kSucceedFind)

// ---------------------------------------------------------------- custom alarms

// The new alarm's ID is written through pudwAlarmID, so it is refused when null.
KV_DEVICE_ROW(KORVAL_AddCustomAlarm, (LPVOID lpUserID, CusAlarmInfo *pstCusAlarmInfo, UINT32 *pudwAlarmID),
              (KV_ARG(lpUserID), KV_ARG(pstCusAlarmInfo), KV_ARG(pudwAlarmID)),
              addCustomAlarm(pstCusAlarmInfo, pudwAlarmID), kFailedUser, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_BatchDeleteCustomAlarm,
              (LPVOID lpUserID, IDList *pstDelAlarmList, ACSDelResultList *pstBatchDelResultList),
              (KV_ARG(lpUserID), KV_ARG(pstDelAlarmList), KV_ARG(pstBatchDelResultList)),
              batchDeleteCustomAlarm(pstDelAlarmList, pstBatchDelResultList), kFailedUser, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_ModifyCustomAlarmInfo, (LPVOID lpUserID, UINT32 udwAlarmID, CusAlarmInfo *pstCusAlarmInfo),
              (KV_ARG(lpUserID), KV_ARG(pstCusAlarmInfo)), modifyCustomAlarm(udwAlarmID, pstCusAlarmInfo),
              kFailedUser, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_GetCustomAlarmInfo, (LPVOID lpUserID, UINT32 udwAlarmID, CusAlarmInfo *pstCusAlarmInfo),
              (KV_ARG(lpUserID), KV_ARG(pstCusAlarmInfo)), getCustomAlarm(udwAlarmID, pstCusAlarmInfo), kFailedUser,
              KV_ROW_CODE)
KV_FIND_ROW(KORVAL_FindCustomAlarmList, (LPVOID lpUserID), (KV_ARG(lpUserID)), CCustomAlarmQryList,
            dev.getCustomAlarmList(&list), findTexts(kFailedLpUser))
KV_FIND_NEXT_ROW(KORVAL_FindNextCustomAlarmInfo, CusAlarmInfo, pstCusAlarmInfo, 644, CCustomAlarmQryList, kEnd205,
                 KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_FindCloseCustomAlarmInfo, kSucceedFind)

// ---------------------------------------------------------------- resource capabilities

KV_DEVICE_ROW(KORVAL_GetDevSysResCapList, (LPVOID lpUserID, UINT32 udwDevID, DevSysResCapList *pstDevSysResCapList),
              (KV_ARG(lpUserID), KV_ARG(pstDevSysResCapList)),
              getDevSysResCapList(static_cast<int32_t>(udwDevID), pstDevSysResCapList),
              "Failed, retcode : %d, DevID : %d, userID : %p", static_cast<int>(udwResult), static_cast<int>(udwDevID),
              lpUserID)
KV_DEVICE_ROW(KORVAL_GetChnSysResCapList, (LPVOID lpUserID, INT32 dwChannelID, ChnSysResCapList *pstChnSysResCapList),
              (KV_ARG(lpUserID), KV_ARG(pstChnSysResCapList)),
              getChnSysResCapList(static_cast<uint32_t>(dwChannelID), pstChnSysResCapList),
              "Failed, retcode : %d, ChannelID : %d, userID : %p", static_cast<int>(udwResult),
              static_cast<int>(dwChannelID), lpUserID)
