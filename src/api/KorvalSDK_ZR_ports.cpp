// Video-wall exports: a controller's serial ports, its custom window layouts,
// its monitor resources, the monitor link of a TV wall and the order numbers
// of channels, sequence resources and TV walls.
#include "KorvalSDK.h"
#include "src/api/export_frame.h"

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

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSerialCfgInfo(LPVOID lpUserID, ZRSerialCfgInfo *pstSerialCfgInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSerialCfgInfo)},
                      [&](CVudAdaice &dev) { return dev.getZRSerialCfgInfo(pstSerialCfgInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSerialInfoList(LPVOID lpUserID, UINT32 udwDeviceID,
                                                           ZRSerialInfoList *pstSerialList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSerialList)},
        [&](CVudAdaice &dev) { return dev.getZRSerialInfoList(udwDeviceID, pstSerialList); },
        "failed, retcode: %d, userID: %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSerialCfg(LPVOID lpUserID, ZRSerialInfo *pstSerialCfg)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSerialCfg)},
        [&](CVudAdaice &dev) { return dev.setZRSerialCfg(pstSerialCfg); }, kFailLowerFmt);
}

// ---- custom layouts

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetCustomLayouts(LPVOID lpUserID, ZRCustomLayoutList *pstCustomLayoutInfo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCustomLayoutInfo)},
        [&](CVudAdaice &dev) { return dev.getCustomLayoutInfo(pstCustomLayoutInfo); }, kFailLowerFmt);
}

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

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetChlOrderNOInfo(LPVOID lpUserID,
                                                           ZRChlOrderNOInfoList *pstChlOrderNOInfoList)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstChlOrderNOInfoList)},
                      [&](CVudAdaice &dev) { return dev.getChlOrderNOInfo(pstChlOrderNOInfoList); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_AddChlOrderNOInfo(LPVOID lpUserID,
                                                           ZRChlOrderNOInfoList *pstChlOrderNOInfoList,
                                                           ZRAddResultInfo *pstAddResultInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstChlOrderNOInfoList), KV_ARG(pstAddResultInfo)},
                      [&](CVudAdaice &dev) { return dev.addChlOrderNOInfo(pstChlOrderNOInfoList, pstAddResultInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyChlOrderNOInfo(LPVOID lpUserID, ZRChlOrderNOInfo *pstChlOrderNOInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstChlOrderNOInfo)},
                      [&](CVudAdaice &dev) { return dev.modifyChlOrderNOInfo(pstChlOrderNOInfo); });
}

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
