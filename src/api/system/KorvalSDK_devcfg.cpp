// Network identity and bandwidth, alarm input switches, audio decoding, the
// week plans of alarm events, recording support, network diagnosis and the
// diagnosis files; storage strategy, quotas and disk mode, daylight saving,
// cloud, SNMP, CDN, video scrambling and the video channels of a recorder.
#include <cstdint>

#include "KorvalSDK.h"
#include "src/api/core/config_commands.h"
#include "src/api/core/export_find_fields.h"
#include "src/api/core/export_rows.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedFmt = "Failed, retcode: %d, userID: %p";
constexpr const char *kFailChlFmt = "Fail, retcode : %d, userID : %p, chl : %d";

}  // namespace

// ---------------------------------------------------------------- network, alarm inputs, week plans

KV_RECORD_ROW(KORVAL_GetDevNetWorkInfo, NetWorkInfo *, pstNetWorkInfo, getDevNetWorkInfo,
              "Fail, retcode : %d, cloud count userID : %p ", KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_GetNetworkBandWidth, BandwidthInfo *, pstBandwidthInfo, getNetWorkBandWidth, kFailUserFmt,
              KV_ROW_CODE)
KV_CHN_SEL_RECORD_ROW(KORVAL_GetInputSwitchInfo, udwIndex, InputSwitchInfo *, pstInputSwitchInfo, getInputSwitchInfo,
                      kFailedFmt, KV_ROW_CODE)
KV_CHN_SEL_RECORD_ROW(KORVAL_SetInputSwitchInfo, udwIndex, const InputSwitchInfo *, pstInputSwitchInfo,
                      setInputSwitchInfo, kFailedFmt, KV_ROW_CODE)
KV_CHN_RECORD_ROW(KORVAL_GetChnAudioDecodeStatus, AudioDecStatusList *, pstAudioDecStatusList, getChnAudioDecodeStatus,
                  kFailChlFmt, KV_ROW_CODE_CHN)
KV_CHN_RECORD_ROW(KORVAL_SetChnAudioDecodeStatus, const AudioDecStatusList *, pstAudioDecStatusList,
                  setChnAudioDecodeStatus, kFailChlFmt, KV_ROW_CODE_CHN)
KV_CHN_SEL_RECORD_ROW(KORVAL_GetChnWeekPlan, udwEventType, WeekPlan *, pstWeekPlan, getChnWeekPlan, kFailChlFmt,
                      KV_ROW_CODE_CHN)
KV_CHN_SEL_RECORD_ROW(KORVAL_SetChnWeekPlan, udwEventType, const WeekPlan *, pstWeekPlan, setChnWeekPlan, kFailChlFmt,
                      KV_ROW_CODE_CHN)
KV_CHN_SEL_RECORD_ROW(KORVAL_GetChnWeekPlanStatus, udwEventType, UINT32 *, pbWeekPlanStatus, getChnWeekPlanStatus,
                      kFailChlFmt, KV_ROW_CODE_CHN)
KV_DEVICE_ROW(KORVAL_SetChnWeekPlanStatus, (LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwEventType, UINT32 udwState),
              (KV_ARG(lpUserID)), setChnWeekPlanStatus(udwChannelID, udwEventType, udwState), kFailChlFmt,
              KV_ROW_CODE_CHN)
KV_RECORD_ROW(KORVAL_GetRecordingCap, UINT32 *, pbSupportRecord, getRecordingCap, kFailUserFmt, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_SetNetworkDiagnosis, const NetworkDiag *, pstNetworkDiag, setNetworkDiagnosis, kFailUserFmt,
              KV_ROW_CODE)
// The file name may be null.
KV_DEVICE_ROW(KORVAL_GetSysDiagnosisFileUrl,
              (LPVOID lpUserID, const CHAR *pszFileName, DiagnosisInfoUrl *pstDiagnosisInfoUrl),
              (KV_ARG(lpUserID), KV_ARG(pstDiagnosisInfoUrl)), getSysDiagnosisFileUrl(pszFileName, pstDiagnosisInfoUrl),
              kFailUserFmt, KV_ROW_CODE)

// ---------------------------------------------------------------- alarm inputs and outputs of ONVIF devices

namespace {

FindTexts ioFindTexts(const char *pszNullList)
{
    FindTexts texts;
    texts.pszNullList = pszNullList;
    texts.pszSucceed = nullptr;
    return texts;
}

}  // namespace

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmInputList(LPVOID lpUserID)
{
    return findList<CAlarmInputQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [](CVudAdaice &dev, CAlarmInputQryList &list) { return dev.findAlarmInputList(&list); },
        ioFindTexts("pAlarmInputQryList null point, userID : %p"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmInputInfo(LPVOID lpFindHandle, AlarmInputInfo *pstAlarmInputInfo)
{
    return findNext<CAlarmInputQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstAlarmInputInfo)},
                                        pstAlarmInputInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmInputList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmOutputList(LPVOID lpUserID)
{
    return findList<CAlarmOutputQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [](CVudAdaice &dev, CAlarmOutputQryList &list) { return dev.getAlarmOutputList(&list); },
        ioFindTexts("pAlarmOutputQryList null point, userID : %p"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmOutputInfo(LPVOID lpFindHandle, AlarmOutputInfo *pstAlarmOutputInfo)
{
    return findNext<CAlarmOutputQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstAlarmOutputInfo)},
                                         pstAlarmOutputInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmOutputList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---------------------------------------------------------------- diagnosis files

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindSysDiagnosisInfoList(LPVOID lpUserID, INT64 ddwBeginTime, INT64 ddwEndTime,
                                                                 UINT32 *pdwFileNum)
{
    const ExportSite site = KV_SITE;
    FindTexts texts;
    texts.pszNullList = "pDiagnosisInfoList null point, userID : %p";
    texts.pszSucceed = "success, find handle : %p";
    bool bClockFailed = false;
    return findListLogged<CDiagnosisInfoList>(
        site, lpUserID, {KV_ARG(lpUserID), KV_ARG(pdwFileNum)},
        [&](CVudAdaice &dev, CDiagnosisInfoList &list) -> uint32_t {
            int64_t ddwEnd = ddwEndTime;
            if (ddwEnd == 0) {
                // Up to the device's own present time.
                uint32_t udwRet = _getSysUtcTime_(dev, &ddwEnd);
                if (udwRet != 0) {
                    bClockFailed = true;
                    return udwRet;
                }
            }
            return dev.getSysDiagnosisInfoList(ddwBeginTime, ddwEnd, pdwFileNum, &list);
        },
        texts,
        [&](uint32_t udwResult) {
            logAt(site, LOG_LEVEL_ERR,
                  bClockFailed ? kFailUserFmt : "Find System Diagnosis Info List fail, retcode : %d, userID : %p",
                  static_cast<int>(udwResult), lpUserID);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDiagnosisInfo(LPVOID lpFindHandle, DiagnosisInfo *pstDiagnosisInfo)
{
    return findNextFields<CDiagnosisInfoList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstDiagnosisInfo)}, pstDiagnosisInfo,
        [](DiagnosisInfo &stTo, const DiagnosisInfo &stFrom) {
            stTo.dwTime = stFrom.dwTime;
            copyTextField(stTo.szFileName, stFrom.szFileName);
            stTo.dwSize = stFrom.dwSize;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDiagnosisInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---------------------------------------------------------------- storage, daylight saving, cloud, SNMP, CDN

KV_DEVICE_ROW(KORVAL_QueryPackStatus, (LPVOID lpUserID, const CHAR *pszFilePath, UINT32 *pudwPackStatus),
              (KV_ARG(lpUserID), KV_ARG(pszFilePath), KV_ARG(pudwPackStatus)),
              queryPackStatus(pszFilePath, pudwPackStatus), kFailUserFmt, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_DownloadFileStream, DiagnosisFileInfo *, pstDiagnosisFileInfo, downloadFileStream, kFailUserFmt,
              KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_GetDiskFullStrategy, UINT32 *, pudwStorStrategy, getDiskFullStrategy,
              "Fail, retcode : %d, userID : %p,", KV_ROW_CODE)
KV_VALUE_ROW(KORVAL_SetDiskFullStrategy, udwStorStrategy, setDiskFullStrategy, "Fail, retcode : %d, userID : %p,",
             KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_GetDiskCapacity, QuotaInfo *, pstQuotaInfo, getDiskCapacity, kFailUserFmt, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_SetDiskCapacity, const QuotaCopyInfo *, pstQuotaInfo, setDiskCapacity, kFailUserFmt, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_GetDiskMode, UINT32 *, pudwDiskMode, getDiskMode, kFailedFmt, KV_ROW_CODE)
KV_VALUE_ROW(KORVAL_SetDiskMode, udwDiskMode, setDiskMode, kFailedFmt, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_GetDSTCfgInfo, DSTCfgInfo *, pstDSTCfgInfo, getDSTCfg, kFailUserFmt, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_SetDSTCfgInfo, const DSTCfgInfo *, pstDSTCfgInfo, setDSTCfg, kFailUserFmt, KV_ROW_CODE)
KV_VALUE_ROW(KORVAL_EnableCloudState, udwEnable, enableCloudState, kFailUserFmt, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_GetNetWorkCloudInfo, MyCloudInfo *, pstMyCloudInfo, getNetWorkCloudInfo, kFailUserFmt,
              KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_SetNetWorkCloudInfo, const MyCloudInfo *, pstMyCloudInfo, setNetWorkCloudInfo, kFailUserFmt,
              KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_GetSNMPInfo, SNMPInfo *, pstSNMPInfo, getSNMPInfo, kFailedFmt, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_SetSNMPInfo, const SNMPInfo *, pstSNMPInfo, setSNMPInfo, kFailedFmt, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_GetCDNSrvInfo, CDNSrvInfo *, pstCDNSrvInfo, getCDNSrvInfo, kFailedFmt, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_GetCDNRule, CDNRule *, pstCDNRule, getCDNRule, kFailedFmt, KV_ROW_CODE)

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCDNChlList(LPVOID lpUserID)
{
    FindTexts texts;
    texts.pszNullList = "pCDNChlQryList null point, userID : %p";
    texts.pszSucceed = "success, find handle : %p";
    return findList<CCDNChlQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [](CVudAdaice &dev, CCDNChlQryList &list) { return dev.getCDNChlList(&list); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCDNChlInfo(LPVOID lpFindHandle, CDNChlInfo *pstCDNChlInfo)
{
    return findNext<CCDNChlQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstCDNChlInfo)},
                                    pstCDNChlInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCDNChlInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---------------------------------------------------------------- scrambling and video channels

KV_CHN_RECORD_ROW(KORVAL_GetVideoChlScrambleStatus, UINT32 *, pbStatus, getVideoScrambleStatus,
                  "Get Video Chl Scramble status fail, retcode : %d, userID : %p", KV_ROW_CODE)
KV_CHN_VALUE_ROW(KORVAL_SetVideoChlScrambleStatus, udwStatus, setVideoScrambleStatus,
                 "Set Video Chl Scramble status fail, retcode : %d, userID : %p", KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_AddVideoChannel,
              (LPVOID lpUserID, const ChannelsBasicInfo *pstChannelsBasicInfo, ChannelsInfos *pstChannelsInfos),
              (KV_ARG(lpUserID), KV_ARG(pstChannelsBasicInfo), KV_ARG(pstChannelsInfos)),
              addChannel(pstChannelsBasicInfo, pstChannelsInfos), kFailUserFmt, KV_ROW_CODE)
KV_CHN_RECORD_ROW(KORVAL_ModifyVideoChannel, const ChannelsBasicInfo *, pstChannelsBasicInfo, modifyChannel,
                  kFailChlFmt, KV_ROW_CODE_CHN)
KV_RECORD_ROW(KORVAL_DeleteVideoChannel, const ChannelsInfos *, pstChannelsInfos, deleteChannel, kFailUserFmt,
              KV_ROW_CODE)
