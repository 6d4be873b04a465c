// Video-wall exports of LED screens: the LED-wall layout and its mapping, the
// receiving cards, the capabilities of outputs and inputs, image-input
// modes, the picture settings, point and seam calibration and the screen
// parameter file.
#include <string>

#include "KorvalSDK.h"
#include "src/api/core/export_rows.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedUserFmt = "Failed, retcode: %d, userID: %p";
constexpr const char *kFailUserNoBlankFmt = "Fail, retcode: %d, userID: %p";
constexpr const char *kBlankNoDeviceFmt = " Not find the device userID : %p";

}  // namespace

#define KV_BLANK_ARG(p) KV_ARG_TEXT(p, " Invalid param, " #p " : %p")

// Rows whose argument and lookup texts start with a blank.
#define KV_BLANK_ROW(NAME, PARAMS, CHECKS, CALL, FMT) \
    KV_DEVICE_ROW_AT(NAME, PARAMS, CHECKS, dev.CALL, LOG_LEVEL_ERR, kBlankNoDeviceFmt, FMT, KV_ROW_CODE)
#define KV_BLANK_RECORD_ROW(NAME, TYPE, REC, OP, FMT) \
    KV_BLANK_ROW(NAME, (LPVOID lpUserID, TYPE REC), (KV_BLANK_ARG(lpUserID), KV_BLANK_ARG(REC)), OP(REC), FMT)
// (lpUserID, output, receiving card, file path): op(path, output, card)
#define KV_CAL_FILE_ROW(NAME, PATH, OP, FMT)                                                                  \
    KV_DEVICE_ROW(NAME, (LPVOID lpUserID, UINT32 udwVideoOutID, UINT32 udwReceiveCardID, const CHAR *PATH), \
                  (KV_ARG(lpUserID), KV_ARG(PATH)), OP(std::string(PATH), udwVideoOutID, udwReceiveCardID), FMT, \
                  KV_ROW_CODE)

extern "C" {

// ---- the LED-wall layout and its mapping

KV_DEVICE_ROW_AT(KORVAL_ZR_CreateLEDWallInfo,
                 (LPVOID lpUserID, ZRLEDWallLayoutInfo *pstLEDWallLayoutInfo, ZRWiredCfg *pstZRWiredCfgList,
                  ZRIDAndLastChange *pstIDAndLastChange),
                 (KV_ARG(lpUserID), KV_ARG(pstLEDWallLayoutInfo), KV_ARG(pstZRWiredCfgList), KV_ARG(pstIDAndLastChange)),
                 dev.createZRLEDWallInfo(pstLEDWallLayoutInfo, pstZRWiredCfgList, pstIDAndLastChange), LOG_LEVEL_ERR,
                 "KORVAL_ZR_CreateLEDWallInfoInfo. Not find the device userID : %p", kFailedUserFmt, KV_ROW_CODE)

KV_DEVICE_ROW(KORVAL_ZR_ModifyLEDWallInfo,
              (LPVOID lpUserID, ZRLEDWallLayoutInfo *pstLEDWallLayoutInfo, ZRWiredCfg *pstZRWiredCfgList,
               UINT32 *pudwLastChange),
              (KV_ARG(lpUserID), KV_ARG(pstLEDWallLayoutInfo), KV_ARG(pstZRWiredCfgList), KV_ARG(pudwLastChange)),
              modifyZRLEDWallInfo(pstLEDWallLayoutInfo, pstZRWiredCfgList, pudwLastChange), kFailedUserFmt, KV_ROW_CODE)

KV_RECORD_EXPORT(KORVAL_ZR_DeleteLEDWallInfo, UINT32 *, pudwLastChange, deleteZRLEDWallInfo, kFailedUserFmt)

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindLEDWallList(LPVOID lpUserID, ZRLEDWallLayoutInfo *pstLEDWallLayoutInfo)
{
    FindTexts texts;
    texts.pszFail = kFailedUserFmt;
    texts.pszSucceed = "Success, find handle : %p";
    return findList<CWiredCfgList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstLEDWallLayoutInfo)},
        [&](CVudAdaice &dev, CWiredCfgList &list) { return dev.getZRLEDWallInfo(pstLEDWallLayoutInfo, &list); },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextLEDWallInfo(LPVOID lpFindHandle, ZRWiredCfg *pstZRWiredCfgList)
{
    return findNext<CWiredCfgList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstZRWiredCfgList)},
                                   pstZRWiredCfgList);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseLEDWallInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, "succeed, find handle : %p");
}

KV_RECORD_EXPORT(KORVAL_ZR_SetLEDWallMapping, ZRLEDWallMappingInfo *, pstMappingInfo, setZRLEDWallMapping,
                 kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_GetLEDWallMapping, ZRLEDWallMappingInfo *, pstMappingInfo, getZRLEDWallMapping,
                 kFailedUserFmt)

// ---- receiving cards

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindRecvCardsStatusInfoList(LPVOID lpUserID, UINT32 *pudwNum)
{
    FindTexts texts;
    texts.pszFail = kFailedUserFmt;
    texts.pszSucceed = "Success, find handle : %p";
    return findList<CRecvCardsStatusInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwNum)},
        [&](CVudAdaice &dev, CRecvCardsStatusInfoList &list) {
            return dev.getZROutputRecvCardsStatus(&list, pudwNum);
        },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRecvCardsStatusInfo(LPVOID lpFindHandle,
                                                                  ZRRecvCardsStatusInfo *pstRecvCardsStatusInfo)
{
    return findNext<CRecvCardsStatusInfoList>(KV_SITE, lpFindHandle,
                                              {KV_ARG(lpFindHandle), KV_ARG(pstRecvCardsStatusInfo)},
                                              pstRecvCardsStatusInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRecvCardsStatusInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KV_RECORD_EXPORT(KORVAL_ZR_GetRecvCardDevPhyParm, ZRRecvCardDevPhyParm *, pstRecvCardDevPhyParm, getRecvCardDevPhyParm,
                 kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_SetRecvCardsParamCfg, ZRRecvCardsParamCfg *, pstZRRecvCardsParamCfg, setZRRecvCardsParamCfg,
                 kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_GetRecvCardsParamCfg, ZRRecvCardsParamCfg *, pstZRRecvCardsParamCfg, getZRRecvCardsParamCfg,
                 kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_SetRecvCardsGamma, ZRGammaInfoList *, pstGammaInfoList, setZRRecvCardsGamma, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_GetRecvCardsGamma, ZRGammaInfoList *, pstGammaInfoList, getZRRecvCardsGamma, kFailedUserFmt)

KV_BLANK_ROW(KORVAL_ZR_CommitRecvCardsCfg, (LPVOID lpUserID), (KV_BLANK_ARG(lpUserID)), commitRecvCardsCfg(),
             kFailedUserFmt)

KV_BLANK_ROW(KORVAL_ZR_UpgradeRecvCard, (LPVOID lpUserID, const CHAR *pszUpgradePath),
             (KV_BLANK_ARG(lpUserID), KV_BLANK_ARG(pszUpgradePath)), upgradeRecvCard(std::string(pszUpgradePath)),
             kFailedUserFmt)

KV_PLAIN_EXPORT(KORVAL_ZR_RebootRecvCard, rebootRecvCard, kFailUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_ClearBadPoint, ZRClearBadPointInfo *, pstClearBadPointInfo, clearZRBadPoint, kFailUserFmt)

KV_DEVICE_ROW(KORVAL_ZR_GetTaskProgressStatus, (LPVOID lpUserID, UINT32 udwTaskType, ZRProgressInfo *pstProgressInfo),
              (KV_ARG(lpUserID), KV_ARG(pstProgressInfo)), getTaskProgressStatus(udwTaskType, pstProgressInfo),
              kFailUserFmt, KV_ROW_CODE)

// ---- capabilities, image modes, session mode, output video type

KV_BLANK_ROW(KORVAL_ZR_GetResolutionAdvancedParameters,
             (LPVOID lpUserID, ZRResolutionInfo *pstResolutionInfo, ZRAdvanceParameters *pstAdvanceParameters),
             (KV_BLANK_ARG(lpUserID), KV_BLANK_ARG(pstResolutionInfo), KV_BLANK_ARG(pstAdvanceParameters)),
             getZRResolutionAdvancedParameters(pstResolutionInfo, pstAdvanceParameters), kFailedUserFmt)

KV_BLANK_RECORD_ROW(KORVAL_ZR_GetOutputChlsCap, ZROutputChlCapInfo *, pstZROutputChlCapInfo, getZROutputChlsCap,
                    kFailUserNoBlankFmt)

KV_BLANK_RECORD_ROW(KORVAL_ZR_GetInputChlsCap, ZRInputChlCapInfo *, pstZRInputChlCapInfo, getZRInputChlsCap,
                    kFailUserNoBlankFmt)

KV_BLANK_RECORD_ROW(KORVAL_ZR_GetChlImgInModeCfg, ZRImgInModeInfoList *, pstImgInModeInfoList,
                    getZRChlImgInModeCfg, kFailedUserFmt)

KV_BLANK_RECORD_ROW(KORVAL_ZR_ModifyChlImgInModeCfg, ZRImgInModeInfo *, pstImgInModeInfo, modifyZRChlImgInModeCfg,
                    kFailedUserFmt)

KV_RECORD_EXPORT(KORVAL_ZR_SetScreenDisMode, ZRDisplayParam *, pstDisplayParam, setScreenDisMode, kFailUserFmt)

KV_DEVICE_ROW(KORVAL_ZR_SetCurSceneSessionMode,
              (LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwSessionMode, UINT32 *pudwLastChange),
              (KV_ARG(lpUserID), KV_ARG(pudwLastChange)),
              setCurSceneSessionMode(udwTVWallID, udwSessionMode, pudwLastChange), kFailUserFmt, KV_ROW_CODE)

// ---- LED picture settings and point calibration

KV_RECORD_EXPORT(KORVAL_ZR_SetLEDImageCfg, ZRLEDImageCfg *, pstImageCfg, setZRLEDImageCfg, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_GetLEDImageCfg, ZRLEDImageCfg *, pstImageCfg, getZRLEDImageCfg, kFailedUserFmt)

KV_VALUE_ROW(KORVAL_ZR_SetPointCalStatus, udwStatus, setZRPointCalStatus, kFailedUserFmt, KV_ROW_CODE)

KV_RECORD_EXPORT(KORVAL_ZR_GetPointCalStatus, UINT32 *, pudwStatus, getZRPointCalStatus, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_SetPointCalCfg, ZRPointCalCfg *, pstPointCalCfg, setPointCalCfg, kFailUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_GetPointCalCfg, ZRPointCalCfg *, pstPointCalCfg, getPointCalCfg, kFailUserFmt)

KV_CAL_FILE_ROW(KORVAL_ZR_SetPointCalBrightFile, pszBrightFilePath, setZRPointCalBrightFile, kFailedUserFmt)

KV_CAL_FILE_ROW(KORVAL_ZR_GetPointCalBrightFile, pszBrightFilePath, getZRPointCalBrightFile, kFailedUserFmt)

KV_CAL_FILE_ROW(KORVAL_ZR_SetPointCalChromaFile, pszChromaFilePath, setPointCalChromaFile, kFailUserFmt)

KV_CAL_FILE_ROW(KORVAL_ZR_GetPointCalChromaFile, pszChromaFilePath, getPointCalChromaFile, kFailUserFmt)

// ---- seam calibration

KV_DEVICE_ROW(KORVAL_ZR_SetSeamCalEnabled, (LPVOID lpUserID, BOOL bEnabled, ZRIDAndLastChange *pstIDAndLastChange),
              (KV_ARG(lpUserID), KV_ARG(pstIDAndLastChange)), setZRSeamCalEnabled(bEnabled, pstIDAndLastChange),
              kFailedUserFmt, KV_ROW_CODE)

KV_RECORD_EXPORT(KORVAL_ZR_GetSeamCalEnabled, BOOL *, pbEnabled, getZRSeamCalEnabled, kFailedUserFmt)

KV_VALUE_ROW(KORVAL_ZR_SetSeamCalDisplayMode, udwDisplayMode, setZRSeamCalDisplayMode, kFailedUserFmt, KV_ROW_CODE)

KV_RECORD_EXPORT(KORVAL_ZR_GetSeamCalDisplayMode, UINT32 *, pudwDisplayMode, getZRSeamCalDisplayMode, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_SetSeamCal, ZRSeamInfoList *, pstSeamInfoList, setZRSeamCal, kFailedUserFmt)
KV_PLAIN_EXPORT(KORVAL_ZR_ResetSeamCal, resetSeamCal, kFailedUserFmt)
KV_PLAIN_EXPORT(KORVAL_ZR_CommitSeamCal, commitSeamCal, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_SetSeamCalRefLine, ZRReflineInfo *, pstReflineInfo, setZRSeamCalRefLine, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_SetSeamCalSelected, ZRSelectedSeamInfo *, pstSelectedSeamInfo, setZRSeamCalSelected,
                 kFailedUserFmt)

// ---- screen parameter file, board type, commit, gradual brightness

KV_DEVICE_ROW(KORVAL_ZR_GetScreenParmFile, (LPVOID lpUserID, const CHAR *pszScreenParmPath),
              (KV_ARG(lpUserID), KV_ARG(pszScreenParmPath)), getZRScreenParmFile(std::string(pszScreenParmPath)),
              kFailUserFmt, KV_ROW_CODE)

KV_DEVICE_ROW(KORVAL_ZR_SetScreenParmFile, (LPVOID lpUserID, const CHAR *pszScreenParmPath),
              (KV_ARG(lpUserID), KV_ARG(pszScreenParmPath)), setZRScreenParmFile(std::string(pszScreenParmPath)),
              kFailUserFmt, KV_ROW_CODE)

KV_RECORD_EXPORT(KORVAL_ZR_GetLEDBoardType, UINT32 *, pudwLEDBoardType, getLEDBoardType, kFailUserFmt)

KV_VALUE_ROW(KORVAL_ZR_SetLEDBoardType, udwLEDBoardType, setLEDBoardType, kFailUserFmt, KV_ROW_CODE)

KV_VALUE_ROW(KORVAL_ZR_CommitLEDCfg, udwCommitType, commitLEDCfg, kFailUserFmt, KV_ROW_CODE)

KV_RECORD_EXPORT(KORVAL_ZR_SetScrnBrightGradualCfg, ZRScrnBrightGradualCfg *, pstScrnBrightGradualCfg,
                 setScrnBrightGradualCfg, kFailUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_GetScrnBrightGradualCfg, ZRScrnBrightGradualCfg *, pstScrnBrightGradualCfg,
                 getScrnBrightGradualCfg, kFailUserFmt)

}  // extern "C"
