// Video-wall exports of LED screens: the LED-wall layout and its mapping, the
// receiving cards, the capabilities of outputs and inputs, image-input
// modes, the picture settings, point and seam calibration and the screen
// parameter file.
#include <string>

#include "KorvalSDK.h"
#include "src/api/export_frame.h"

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

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteLEDWallInfo(LPVOID lpUserID, UINT32 *pudwLastChange)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)},
        [&](CVudAdaice &dev) { return dev.deleteZRLEDWallInfo(pudwLastChange); }, kFailedUserFmt);
}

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

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetLEDWallMapping(LPVOID lpUserID, ZRLEDWallMappingInfo *pstMappingInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMappingInfo)},
        [&](CVudAdaice &dev) { return dev.setZRLEDWallMapping(pstMappingInfo); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetLEDWallMapping(LPVOID lpUserID, ZRLEDWallMappingInfo *pstMappingInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMappingInfo)},
        [&](CVudAdaice &dev) { return dev.getZRLEDWallMapping(pstMappingInfo); }, kFailedUserFmt);
}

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

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetRecvCardDevPhyParm(LPVOID lpUserID,
                                                               ZRRecvCardDevPhyParm *pstRecvCardDevPhyParm)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstRecvCardDevPhyParm)},
        [&](CVudAdaice &dev) { return dev.getRecvCardDevPhyParm(pstRecvCardDevPhyParm); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetRecvCardsParamCfg(LPVOID lpUserID,
                                                              ZRRecvCardsParamCfg *pstZRRecvCardsParamCfg)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstZRRecvCardsParamCfg)},
        [&](CVudAdaice &dev) { return dev.setZRRecvCardsParamCfg(pstZRRecvCardsParamCfg); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetRecvCardsParamCfg(LPVOID lpUserID,
                                                              ZRRecvCardsParamCfg *pstZRRecvCardsParamCfg)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstZRRecvCardsParamCfg)},
        [&](CVudAdaice &dev) { return dev.getZRRecvCardsParamCfg(pstZRRecvCardsParamCfg); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetRecvCardsGamma(LPVOID lpUserID, ZRGammaInfoList *pstGammaInfoList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstGammaInfoList)},
        [&](CVudAdaice &dev) { return dev.setZRRecvCardsGamma(pstGammaInfoList); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetRecvCardsGamma(LPVOID lpUserID, ZRGammaInfoList *pstGammaInfoList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstGammaInfoList)},
        [&](CVudAdaice &dev) { return dev.getZRRecvCardsGamma(pstGammaInfoList); }, kFailedUserFmt);
}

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

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_RebootRecvCard(LPVOID lpUserID)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.rebootRecvCard(); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ClearBadPoint(LPVOID lpUserID, ZRClearBadPointInfo *pstClearBadPointInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstClearBadPointInfo)},
                      [&](CVudAdaice &dev) { return dev.clearZRBadPoint(pstClearBadPointInfo); });
}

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

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenDisMode(LPVOID lpUserID, ZRDisplayParam *pstDisplayParam)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDisplayParam)},
                      [&](CVudAdaice &dev) { return dev.setScreenDisMode(pstDisplayParam); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetCurSceneSessionMode(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                UINT32 udwSessionMode, UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)}, [&](CVudAdaice &dev) {
        return dev.setCurSceneSessionMode(udwTVWallID, udwSessionMode, pudwLastChange);
    });
}

// ---- LED picture settings and point calibration

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetLEDImageCfg(LPVOID lpUserID, ZRLEDImageCfg *pstImageCfg)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstImageCfg)},
        [&](CVudAdaice &dev) { return dev.setZRLEDImageCfg(pstImageCfg); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetLEDImageCfg(LPVOID lpUserID, ZRLEDImageCfg *pstImageCfg)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstImageCfg)},
        [&](CVudAdaice &dev) { return dev.getZRLEDImageCfg(pstImageCfg); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetPointCalStatus(LPVOID lpUserID, UINT32 udwStatus)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.setZRPointCalStatus(udwStatus); },
        kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetPointCalStatus(LPVOID lpUserID, UINT32 *pudwStatus)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwStatus)},
        [&](CVudAdaice &dev) { return dev.getZRPointCalStatus(pudwStatus); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetPointCalCfg(LPVOID lpUserID, ZRPointCalCfg *pstPointCalCfg)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPointCalCfg)},
                      [&](CVudAdaice &dev) { return dev.setPointCalCfg(pstPointCalCfg); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetPointCalCfg(LPVOID lpUserID, ZRPointCalCfg *pstPointCalCfg)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPointCalCfg)},
                      [&](CVudAdaice &dev) { return dev.getPointCalCfg(pstPointCalCfg); });
}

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

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSeamCalEnabled(LPVOID lpUserID, BOOL *pbEnabled)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pbEnabled)},
        [&](CVudAdaice &dev) { return dev.getZRSeamCalEnabled(pbEnabled); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSeamCalDisplayMode(LPVOID lpUserID, UINT32 udwDisplayMode)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev) { return dev.setZRSeamCalDisplayMode(udwDisplayMode); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSeamCalDisplayMode(LPVOID lpUserID, UINT32 *pudwDisplayMode)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwDisplayMode)},
        [&](CVudAdaice &dev) { return dev.getZRSeamCalDisplayMode(pudwDisplayMode); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSeamCal(LPVOID lpUserID, ZRSeamInfoList *pstSeamInfoList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSeamInfoList)},
        [&](CVudAdaice &dev) { return dev.setZRSeamCal(pstSeamInfoList); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ResetSeamCal(LPVOID lpUserID)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.resetSeamCal(); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CommitSeamCal(LPVOID lpUserID)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.commitSeamCal(); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSeamCalRefLine(LPVOID lpUserID, ZRReflineInfo *pstReflineInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstReflineInfo)},
        [&](CVudAdaice &dev) { return dev.setZRSeamCalRefLine(pstReflineInfo); }, kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSeamCalSelected(LPVOID lpUserID, ZRSelectedSeamInfo *pstSelectedSeamInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSelectedSeamInfo)},
        [&](CVudAdaice &dev) { return dev.setZRSeamCalSelected(pstSelectedSeamInfo); }, kFailedUserFmt);
}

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

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetLEDBoardType(LPVOID lpUserID, UINT32 *pudwLEDBoardType)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLEDBoardType)},
                      [&](CVudAdaice &dev) { return dev.getLEDBoardType(pudwLEDBoardType); });
}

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

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScrnBrightGradualCfg(LPVOID lpUserID,
                                                                 ZRScrnBrightGradualCfg *pstScrnBrightGradualCfg)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScrnBrightGradualCfg)},
                      [&](CVudAdaice &dev) { return dev.setScrnBrightGradualCfg(pstScrnBrightGradualCfg); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetScrnBrightGradualCfg(LPVOID lpUserID,
                                                                 ZRScrnBrightGradualCfg *pstScrnBrightGradualCfg)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstScrnBrightGradualCfg)},
                      [&](CVudAdaice &dev) { return dev.getScrnBrightGradualCfg(pstScrnBrightGradualCfg); });
}

}  // extern "C"
