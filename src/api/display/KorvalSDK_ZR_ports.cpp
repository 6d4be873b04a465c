// Video-wall exports: a controller's serial ports, its custom window layouts,
// its monitor resources, the monitor link of a TV wall and the order numbers
// of channels, sequence resources and TV walls.
#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailLowerFmt = "fail, retcode : %d, userID : %p";

// The failure names a third value, "device ID", beside the code and the handle.
template <typename Op>
BOOL deviceIDCall(const ExportSite &site, LPVOID lpUserID, std::initializer_list<ArgCheck> args, uint32_t udwShown,
                  const char *pszFailFmt, Op &&op)
{
    return deviceCallAs(site, lpUserID, args, op, [&](uint32_t udwResult) {
        logAt(site, LOG_LEVEL_ERR, pszFailFmt, static_cast<int>(udwResult), lpUserID, static_cast<int>(udwShown));
    });
}

}  // namespace

extern "C" {

// ---- serial ports

KV_RECORD_EXPORT(KORVAL_ZR_GetSerialCfgInfo, ZRSerialCfgInfo *, pstSerialCfgInfo, getZRSerialCfgInfo, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSerialInfoList(LPVOID lpUserID, UINT32 udwDeviceID,
                                                           ZRSerialInfoList *pstSerialList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSerialList)},
        [&](CVudAdaice &dev) { return dev.getZRSerialInfoList(udwDeviceID, pstSerialList); },
        "failed, retcode: %d, userID: %p");
}

KV_RECORD_EXPORT(KORVAL_ZR_SetSerialCfg, ZRSerialInfo *, pstSerialCfg, setZRSerialCfg, kFailLowerFmt)

// ---- custom layouts

KV_RECORD_EXPORT(KORVAL_ZR_GetCustomLayouts, ZRCustomLayoutList *, pstCustomLayoutInfo, getCustomLayoutInfo,
                 kFailLowerFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetCustomLayouts(LPVOID lpUserID, ZRCustomLayoutList *pstCustomLayoutInfo,
                                                          ZRIDResultList *pResultInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCustomLayoutInfo), KV_ARG(pResultInfo)},
        [&](CVudAdaice &dev) { return dev.setCustomLayoutInfo(pstCustomLayoutInfo, pResultInfo); },
        "v fail, retcode : %d, userID : %p");
}

// ---- monitor resources

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateMonitorResource(LPVOID lpUserID,
                                                               ZRMonitorResInfoList *pstMonitorResInfo,
                                                               ZRMonitorResultInfo *pstMonitorResultInfo)
{
    // The first entry's video output stands as the device the failure names.
    const uint32_t udwShown = pstMonitorResInfo != nullptr && pstMonitorResInfo->udwNum != 0 &&
                                      pstMonitorResInfo->pstMonitorResInfoList != nullptr
                                  ? pstMonitorResInfo->pstMonitorResInfoList[0].udwVideoOutID
                                  : 0;
    return deviceIDCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorResInfo), KV_ARG(pstMonitorResultInfo)}, udwShown,
        "fail, retcode : %d, userID : %p, device ID : %d",
        [&](CVudAdaice &dev) { return dev.createMonitorResource(pstMonitorResInfo, pstMonitorResultInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteMonitorResource(LPVOID lpUserID, ZRMonitorIDList *pstMonitorList,
                                                               UINT32 *pudwLastChange)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorList), KV_ARG(pudwLastChange)},
        [&](CVudAdaice &dev) { return dev.deleteMonitorResource(pstMonitorList, pudwLastChange); }, kFailLowerFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyMonitorResource(LPVOID lpUserID, ZRMonitorInfoList *pstMonitorInfo,
                                                               UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.modifyMonitorResource(pstMonitorInfo, pudwLastChange); });
}

// ---- the monitor link of a TV wall: the failure shows the wall's ID as its "device ID"

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetMonitorLinkConfig(LPVOID lpUserID, UINT32 udwTVWallID,
                                                              ZRMonitorLinkConfig *pstMonitorLinkConfig)
{
    return deviceIDCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorLinkConfig)}, udwTVWallID,
        "Fail, retcode : %d, userID : %p, device ID : %d",
        [&](CVudAdaice &dev) { return dev.getMonitorLinkConfig(udwTVWallID, pstMonitorLinkConfig); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetMonitorLinkConfig(LPVOID lpUserID, UINT32 udwTVWallID,
                                                              ZRMonitorLinkConfig *pstMonitorLinkConfig)
{
    return deviceIDCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonitorLinkConfig)}, udwTVWallID,
        "Fail, retcode : %d, userID : %p, device ID : %d",
        [&](CVudAdaice &dev) { return dev.setMonitorLinkConfig(udwTVWallID, pstMonitorLinkConfig); });
}

// ---- order numbers

KV_RECORD_EXPORT(KORVAL_ZR_GetChlOrderNOInfo, ZRChlOrderNOInfoList *, pstChlOrderNOInfoList, getChlOrderNOInfo,
                 kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_AddChlOrderNOInfo(LPVOID lpUserID,
                                                           ZRChlOrderNOInfoList *pstChlOrderNOInfoList,
                                                           ZRAddResultInfo *pstAddResultInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstChlOrderNOInfoList), KV_ARG(pstAddResultInfo)},
                      [&](CVudAdaice &dev) { return dev.addChlOrderNOInfo(pstChlOrderNOInfoList, pstAddResultInfo); });
}

KV_RECORD_EXPORT(KORVAL_ZR_ModifyChlOrderNOInfo, ZRChlOrderNOInfo *, pstChlOrderNOInfo, modifyChlOrderNOInfo,
                 kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DelChlOrderNOInfo(LPVOID lpUserID,
                                                           ZRChlOrderNOInfoList *pstChlOrderNOInfoList,
                                                           ZRIDResultList *pstDelResultInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstChlOrderNOInfoList), KV_ARG(pstDelResultInfo)},
                      [&](CVudAdaice &dev) { return dev.delChlOrderNOInfo(pstChlOrderNOInfoList, pstDelResultInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySeqResOrderNO(LPVOID lpUserID, UINT32 udwSeqResID,
                                                             ZROrderNOInfo *pstOrderNOInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstOrderNOInfo)},
                      [&](CVudAdaice &dev) { return dev.modifySeqResOrderNO(udwSeqResID, pstOrderNOInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyTVWallOrderNO(LPVOID lpUserID, UINT32 udwTVWallID,
                                                             ZROrderNOInfo *pstOrderNOInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstOrderNOInfo)},
                      [&](CVudAdaice &dev) { return dev.modifyTVWallOrderNO(udwTVWallID, pstOrderNOInfo); });
}

}  // extern "C"
