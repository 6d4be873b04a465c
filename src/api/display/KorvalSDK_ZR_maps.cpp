// Video-wall exports: a TV wall's base maps (the list hands each thumbnail
// into the caller's buffer), the time templates bound to a wall and the
// login state of the walls.
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedUserFmt = "Failed, retcode: %d, userID: %p";

}  // namespace

extern "C" {

// ---- base maps

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindBaseMapList(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 *pudwBaseMapNum)
{
    FindTexts texts;
    texts.pszSucceed = nullptr;
    return findList<CZRTVWallBaseMapQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwBaseMapNum)},
        [&](CVudAdaice &dev, CZRTVWallBaseMapQryList &list) {
            return dev.getBaseMapList(udwTVWallID, &list, pudwBaseMapNum);
        },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextBaseMapInfo(LPVOID lpFindHandle, ZRBaseMapInfo *pstBaseMapInfo)
{
    const ExportSite site = KV_SITE;
    return findNextWith<CZRTVWallBaseMapQryList>(
        site, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstBaseMapInfo)},
        QueryFamilyOf<CZRTVWallBaseMapQryList>::kFamily, pstBaseMapInfo,
        [&](CZRTVWallBaseMapQryList &list, ZRBaseMapInfo &caller) -> uint32_t {
            ZRBaseMapInfo &entry = list.front();
            caller.udwID = entry.udwID;
            caller.udwEnabled = entry.udwEnabled;
            std::memcpy(caller.szName, entry.szName, sizeof(caller.szName));
            caller.szName[sizeof(caller.szName) - 1] = '\0';
            if (entry.udwThumbnailSize == 0) {
                caller.udwThumbnailSize = 0;
                QueryRecordRelease<ZRBaseMapInfo>::release(entry);
                list.popFront();
                return 0;
            }
            if (caller.pcThumbnailPicData == nullptr || caller.udwThumbnailSize < entry.udwThumbnailSize) {
                // The entry stays at the front for a call with room enough.
                logAt(site, LOG_LEVEL_ERR, "pcThumbnailPicData memory is not enough, lpFindHandle : %p",
                      lpFindHandle);
                caller.udwThumbnailSize = entry.udwThumbnailSize;
                return KORVAL_E_NEED_MORE_MEMORY;
            }
            std::memcpy(caller.pcThumbnailPicData, entry.pcThumbnailPicData, entry.udwThumbnailSize);
            caller.udwThumbnailSize = entry.udwThumbnailSize;
            QueryRecordRelease<ZRBaseMapInfo>::release(entry);
            list.popFront();
            return 0;
        });
}

// Closing the handle frees the thumbnails of the base maps still queued.
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseBaseMapInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_AddBaseMap(LPVOID lpUserID, UINT32 udwTVWallID, ZRBaseMapInfo *pstBaseMapInfo,
                                                    UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstBaseMapInfo), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.addBaseMap(udwTVWallID, pstBaseMapInfo, pudwLastChange); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetBaseMap(LPVOID lpUserID, UINT32 udwTVWallID, ZRBaseMapInfo *pstBaseMapInfo,
                                                    UINT32 *pudwLastChange)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstBaseMapInfo), KV_ARG(pudwLastChange)},
        [&](CVudAdaice &dev) { return dev.setBaseMap(udwTVWallID, pstBaseMapInfo, pudwLastChange); },
        kFailedUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteBaseMap(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwBaseMapID,
                                                       UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.deleteBaseMap(udwTVWallID, udwBaseMapID, pudwLastChange); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetBaseMap(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwBaseMapID,
                                                    const CHAR *pszBaseMapPath)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszBaseMapPath)},
        [&](CVudAdaice &dev) { return dev.getBaseMap(udwTVWallID, udwBaseMapID, std::string(pszBaseMapPath)); },
        kFailedUserFmt);
}

// ---- time templates bound to a wall

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_BindTimeTemplate(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwTimeTemplateID,
                                                          UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)}, [&](CVudAdaice &dev) {
        return dev.bindTimeTemplate(udwTVWallID, udwTimeTemplateID, pudwLastChange);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_UnBindTimeTemplate(LPVOID lpUserID, UINT32 udwTVWallID,
                                                            UINT32 udwTimeTemplateID)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                      [&](CVudAdaice &dev) { return dev.unBindTimeTemplate(udwTVWallID, udwTimeTemplateID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_BatchBindTimeTemplate(LPVOID lpUserID, UINT32 udwTVWallID,
                                                               ZRTimeTemplateBindInfo *pstTimeTemplateBindInfo,
                                                               ZRTimeTemplateResultList *pstResultList)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTimeTemplateBindInfo), KV_ARG(pstResultList)},
                      [&](CVudAdaice &dev) {
                          return dev.batchBindTimeTemplate(udwTVWallID, pstTimeTemplateBindInfo, pstResultList);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_BatchUnBindTimeTemplate(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                 ZRTimeTemplateBindInfo *pstTimeTemplateBindInfo,
                                                                 ZRTimeTemplateResultList *pstResultList)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTimeTemplateBindInfo), KV_ARG(pstResultList)},
                      [&](CVudAdaice &dev) {
                          return dev.batchUnBindTimeTemplate(udwTVWallID, pstTimeTemplateBindInfo, pstResultList);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetAllBindTimeTemplateList(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                    ZRTimeTemplateBindInfo *pstTimeTemplateBindInfo)
{
    return deviceCall(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID), KV_ARG_IF(pstTimeTemplateBindInfo != nullptr, "Invalid pstTimeTemplateBindInfo, lpUserID : %p", lpUserID)},
        [&](CVudAdaice &dev) { return dev.getAllBindTimeTemplateList(udwTVWallID, pstTimeTemplateBindInfo); });
}

// ---- login state of the walls

KV_RECORD_EXPORT(KORVAL_ZR_GetTVWallLoginStatus, ZRTVWallLoginStatusList *, pstTVWallLoginStatusList,
                 getZRTVWallLoginStatus, kFailedUserFmt)

}  // extern "C"
