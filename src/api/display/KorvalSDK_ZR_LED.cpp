// Video-wall exports of LED screens: the LED-wall layout and its mapping, the
// receiving cards, the capabilities of outputs and inputs, image-input
// modes, the picture settings, point and seam calibration and the screen
// parameter file.
#include <string>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedUserFmt = "Failed, retcode: %d, userID: %p";
constexpr const char *kFailUserNoBlankFmt = "Fail, retcode: %d, userID: %p";
constexpr const char *kBlankNoDeviceFmt = " Not find the device userID : %p";

// An export whose argument and lookup texts start with a blank.
template <typename Op>
BOOL blankTextCall(const ExportSite &site, LPVOID lpUserID, std::initializer_list<ArgCheck> args, Op &&op,
                   const char *pszFailFormat)
{
    return deviceCallAs(
        site, lpUserID, args, op,
        [&](uint32_t udwResult) { logAt(site, LOG_LEVEL_ERR, pszFailFormat, static_cast<int>(udwResult), lpUserID); },
        kBlankNoDeviceFmt);
}

#define KV_BLANK_ARG(p) KV_ARG_TEXT(p, " Invalid param, " #p " : %p")

}  // namespace

extern "C" {

// ---- the LED-wall layout and its mapping

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateLEDWallInfo(LPVOID lpUserID, ZRLEDWallLayoutInfo *pstLEDWallLayoutInfo,
                                                           ZRWiredCfg *pstZRWiredCfgList,
                                                           ZRIDAndLastChange *pstIDAndLastChange)
{
    return deviceCallAs(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID), KV_ARG(pstLEDWallLayoutInfo), KV_ARG(pstZRWiredCfgList), KV_ARG(pstIDAndLastChange)},
        [&](CVudAdaice &dev) {
            return dev.createZRLEDWallInfo(pstLEDWallLayoutInfo, pstZRWiredCfgList, pstIDAndLastChange);
        },
        [&](uint32_t udwResult) {
            logAt(KV_SITE, LOG_LEVEL_ERR, kFailedUserFmt, static_cast<int>(udwResult), lpUserID);
        },
        "KORVAL_ZR_CreateLEDWallInfoInfo. Not find the device userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyLEDWallInfo(LPVOID lpUserID, ZRLEDWallLayoutInfo *pstLEDWallLayoutInfo,
                                                           ZRWiredCfg *pstZRWiredCfgList, UINT32 *pudwLastChange)
{
    return deviceCall(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID), KV_ARG(pstLEDWallLayoutInfo), KV_ARG(pstZRWiredCfgList), KV_ARG(pudwLastChange)},
        [&](CVudAdaice &dev) {
            return dev.modifyZRLEDWallInfo(pstLEDWallLayoutInfo, pstZRWiredCfgList, pudwLastChange);
        },
        kFailedUserFmt);
}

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

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CommitRecvCardsCfg(LPVOID lpUserID)
{
    return blankTextCall(
        KV_SITE, lpUserID, {KV_BLANK_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.commitRecvCardsCfg(); },
        kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_UpgradeRecvCard(LPVOID lpUserID, const CHAR *pszUpgradePath)
{
    return blankTextCall(
        KV_SITE, lpUserID, {KV_BLANK_ARG(lpUserID), KV_BLANK_ARG(pszUpgradePath)},
        [&](CVudAdaice &dev) { return dev.upgradeRecvCard(std::string(pszUpgradePath)); }, kFailedUserFmt);
}

KV_PLAIN_EXPORT(KORVAL_ZR_RebootRecvCard, rebootRecvCard, kFailUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_ClearBadPoint, ZRClearBadPointInfo *, pstClearBadPointInfo, clearZRBadPoint, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetTaskProgressStatus(LPVOID lpUserID, UINT32 udwTaskType,
                                                               ZRProgressInfo *pstProgressInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstProgressInfo)},
                      [&](CVudAdaice &dev) { return dev.getTaskProgressStatus(udwTaskType, pstProgressInfo); });
}

// ---- capabilities, image modes, session mode, output video type

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetResolutionAdvancedParameters(LPVOID lpUserID,
                                                                         ZRResolutionInfo *pstResolutionInfo,
                                                                         ZRAdvanceParameters *pstAdvanceParameters)
{
    return blankTextCall(
        KV_SITE, lpUserID,
        {KV_BLANK_ARG(lpUserID), KV_BLANK_ARG(pstResolutionInfo), KV_BLANK_ARG(pstAdvanceParameters)},
        [&](CVudAdaice &dev) {
            return dev.getZRResolutionAdvancedParameters(pstResolutionInfo, pstAdvanceParameters);
        },
        kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetOutputChlsCap(LPVOID lpUserID, ZROutputChlCapInfo *pstZROutputChlCapInfo)
{
    return blankTextCall(
        KV_SITE, lpUserID, {KV_BLANK_ARG(lpUserID), KV_BLANK_ARG(pstZROutputChlCapInfo)},
        [&](CVudAdaice &dev) { return dev.getZROutputChlsCap(pstZROutputChlCapInfo); }, kFailUserNoBlankFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetInputChlsCap(LPVOID lpUserID, ZRInputChlCapInfo *pstZRInputChlCapInfo)
{
    return blankTextCall(
        KV_SITE, lpUserID, {KV_BLANK_ARG(lpUserID), KV_BLANK_ARG(pstZRInputChlCapInfo)},
        [&](CVudAdaice &dev) { return dev.getZRInputChlsCap(pstZRInputChlCapInfo); }, kFailUserNoBlankFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetChlImgInModeCfg(LPVOID lpUserID, ZRImgInModeInfoList *pstImgInModeInfoList)
{
    return blankTextCall(
        KV_SITE, lpUserID, {KV_BLANK_ARG(lpUserID), KV_BLANK_ARG(pstImgInModeInfoList)},
        [&](CVudAdaice &dev) { return dev.getZRChlImgInModeCfg(pstImgInModeInfoList); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyChlImgInModeCfg(LPVOID lpUserID, ZRImgInModeInfo *pstImgInModeInfo)
{
    return blankTextCall(
        KV_SITE, lpUserID, {KV_BLANK_ARG(lpUserID), KV_BLANK_ARG(pstImgInModeInfo)},
        [&](CVudAdaice &dev) { return dev.modifyZRChlImgInModeCfg(pstImgInModeInfo); }, kFailedUserFmt);
}

KV_RECORD_EXPORT(KORVAL_ZR_SetScreenDisMode, ZRDisplayParam *, pstDisplayParam, setScreenDisMode, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetCurSceneSessionMode(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                UINT32 udwSessionMode, UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)}, [&](CVudAdaice &dev) {
        return dev.setCurSceneSessionMode(udwTVWallID, udwSessionMode, pudwLastChange);
    });
}

// ---- LED picture settings and point calibration

KV_RECORD_EXPORT(KORVAL_ZR_SetLEDImageCfg, ZRLEDImageCfg *, pstImageCfg, setZRLEDImageCfg, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_GetLEDImageCfg, ZRLEDImageCfg *, pstImageCfg, getZRLEDImageCfg, kFailedUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetPointCalStatus(LPVOID lpUserID, UINT32 udwStatus)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.setZRPointCalStatus(udwStatus); },
        kFailedUserFmt);
}

KV_RECORD_EXPORT(KORVAL_ZR_GetPointCalStatus, UINT32 *, pudwStatus, getZRPointCalStatus, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_SetPointCalCfg, ZRPointCalCfg *, pstPointCalCfg, setPointCalCfg, kFailUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_GetPointCalCfg, ZRPointCalCfg *, pstPointCalCfg, getPointCalCfg, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetPointCalBrightFile(LPVOID lpUserID, UINT32 udwVideoOutID,
                                                               UINT32 udwReceiveCardID, const CHAR *pszBrightFilePath)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszBrightFilePath)},
        [&](CVudAdaice &dev) {
            return dev.setZRPointCalBrightFile(std::string(pszBrightFilePath), udwVideoOutID, udwReceiveCardID);
        },
        kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetPointCalBrightFile(LPVOID lpUserID, UINT32 udwVideoOutID,
                                                               UINT32 udwReceiveCardID, const CHAR *pszBrightFilePath)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszBrightFilePath)},
        [&](CVudAdaice &dev) {
            return dev.getZRPointCalBrightFile(std::string(pszBrightFilePath), udwVideoOutID, udwReceiveCardID);
        },
        kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetPointCalChromaFile(LPVOID lpUserID, UINT32 udwVideoOutID,
                                                               UINT32 udwReceiveCardID, const CHAR *pszChromaFilePath)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszChromaFilePath)}, [&](CVudAdaice &dev) {
        return dev.setPointCalChromaFile(std::string(pszChromaFilePath), udwVideoOutID, udwReceiveCardID);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetPointCalChromaFile(LPVOID lpUserID, UINT32 udwVideoOutID,
                                                               UINT32 udwReceiveCardID, const CHAR *pszChromaFilePath)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszChromaFilePath)}, [&](CVudAdaice &dev) {
        return dev.getPointCalChromaFile(std::string(pszChromaFilePath), udwVideoOutID, udwReceiveCardID);
    });
}

// ---- seam calibration

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSeamCalEnabled(LPVOID lpUserID, BOOL bEnabled,
                                                           ZRIDAndLastChange *pstIDAndLastChange)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstIDAndLastChange)},
        [&](CVudAdaice &dev) { return dev.setZRSeamCalEnabled(bEnabled, pstIDAndLastChange); }, kFailedUserFmt);
}

KV_RECORD_EXPORT(KORVAL_ZR_GetSeamCalEnabled, BOOL *, pbEnabled, getZRSeamCalEnabled, kFailedUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSeamCalDisplayMode(LPVOID lpUserID, UINT32 udwDisplayMode)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev) { return dev.setZRSeamCalDisplayMode(udwDisplayMode); }, kFailedUserFmt);
}

KV_RECORD_EXPORT(KORVAL_ZR_GetSeamCalDisplayMode, UINT32 *, pudwDisplayMode, getZRSeamCalDisplayMode, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_SetSeamCal, ZRSeamInfoList *, pstSeamInfoList, setZRSeamCal, kFailedUserFmt)
KV_PLAIN_EXPORT(KORVAL_ZR_ResetSeamCal, resetSeamCal, kFailedUserFmt)
KV_PLAIN_EXPORT(KORVAL_ZR_CommitSeamCal, commitSeamCal, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_SetSeamCalRefLine, ZRReflineInfo *, pstReflineInfo, setZRSeamCalRefLine, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_SetSeamCalSelected, ZRSelectedSeamInfo *, pstSelectedSeamInfo, setZRSeamCalSelected,
                 kFailedUserFmt)

// ---- screen parameter file, board type, commit, gradual brightness

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetScreenParmFile(LPVOID lpUserID, const CHAR *pszScreenParmPath)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszScreenParmPath)},
                      [&](CVudAdaice &dev) { return dev.getZRScreenParmFile(std::string(pszScreenParmPath)); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenParmFile(LPVOID lpUserID, const CHAR *pszScreenParmPath)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszScreenParmPath)},
                      [&](CVudAdaice &dev) { return dev.setZRScreenParmFile(std::string(pszScreenParmPath)); });
}

KV_RECORD_EXPORT(KORVAL_ZR_GetLEDBoardType, UINT32 *, pudwLEDBoardType, getLEDBoardType, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetLEDBoardType(LPVOID lpUserID, UINT32 udwLEDBoardType)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                      [&](CVudAdaice &dev) { return dev.setLEDBoardType(udwLEDBoardType); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CommitLEDCfg(LPVOID lpUserID, UINT32 udwCommitType)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                      [&](CVudAdaice &dev) { return dev.commitLEDCfg(udwCommitType); });
}

KV_RECORD_EXPORT(KORVAL_ZR_SetScrnBrightGradualCfg, ZRScrnBrightGradualCfg *, pstScrnBrightGradualCfg,
                 setScrnBrightGradualCfg, kFailUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_GetScrnBrightGradualCfg, ZRScrnBrightGradualCfg *, pstScrnBrightGradualCfg,
                 getScrnBrightGradualCfg, kFailUserFmt)

}  // extern "C"
