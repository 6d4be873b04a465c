// Video-wall exports: the live bindings of panes and the sequence bindings of
// windows in a wall's current scene, and the streams a wall decodes.
#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

extern "C" {

// ---- live bindings

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetLiveBind(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                     ZRVideoSource *pstVideoSource)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDisplayerID), KV_ARG(pstVideoSource)},
                      [&](CVudAdaice &dev) { return dev.getZRLiveBindVideoSource(pstDisplayerID, pstVideoSource); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateLiveBind(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                        ZRVideoSource *pstVideoSource, UINT32 *pudwLastChange)
{
    return deviceCall(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID), KV_ARG(pstDisplayerID), KV_ARG(pstVideoSource), KV_ARG(pudwLastChange)},
        [&](CVudAdaice &dev) { return dev.createZRLiveBind(pstDisplayerID, pstVideoSource, pudwLastChange); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateLiveBindV30(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                           ZRVideoSource *pstVideoSource,
                                                           ZRLiveBindResult *pstLiveBindInfo)
{
    return deviceCall(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID), KV_ARG(pstDisplayerID), KV_ARG(pstVideoSource), KV_ARG(pstLiveBindInfo)},
        [&](CVudAdaice &dev) { return dev.createZRLiveBindV30(pstDisplayerID, pstVideoSource, pstLiveBindInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteLiveBind(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                        UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDisplayerID), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.deleteZRLiveBind(pstDisplayerID, pudwLastChange); });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindLiveBindList(LPVOID lpUserID, UINT32 udwTVWallID)
{
    return findList<CLiveBindSourceList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CLiveBindSourceList &list) { return dev.getZRLiveBindList(udwTVWallID, &list); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextLiveBindInfo(LPVOID lpFindHandle,
                                                              ZRLiveBindInfo *pstVideoInChannelInfo)
{
    return findNext<CLiveBindSourceList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstVideoInChannelInfo)},
                                         pstVideoInChannelInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseLiveBindInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---- sequence bindings

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSequenceBind(LPVOID lpUserID, UINT32 udwTVWallID,
                                                         ZRSequenceBindInfo *pstSequenceSourceList)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSequenceSourceList)},
                      [&](CVudAdaice &dev) { return dev.getZRSeqBindVideoSource(udwTVWallID, pstSequenceSourceList); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateSequenceBind(LPVOID lpUserID, UINT32 udwTVWallID,
                                                            ZRSequenceBindInfo *pstSequenceSourceList,
                                                            UINT32 *pudwLastChange)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSequenceSourceList), KV_ARG(pudwLastChange)},
        [&](CVudAdaice &dev) { return dev.createZRSeqBind(udwTVWallID, pstSequenceSourceList, pudwLastChange); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSequenceBind(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwWindowID,
                                                            UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.deleteZRSeqBind(udwTVWallID, udwWindowID, pudwLastChange); });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindSequenceBindList(LPVOID lpUserID, UINT32 udwTVWallID)
{
    return findList<CSequenceBindSourceList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CSequenceBindSourceList &list) { return dev.getZRSeqBindList(udwTVWallID, &list); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextSequenceBind(LPVOID lpFindHandle,
                                                              ZRSequenceBindInfo *pstSequenceSourceList)
{
    return findNext<CSequenceBindSourceList>(KV_SITE, lpFindHandle,
                                             {KV_ARG(lpFindHandle), KV_ARG(pstSequenceSourceList)},
                                             pstSequenceSourceList);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseSequenceBind(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---- decoded streams

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindStreamList(LPVOID lpUserID, UINT32 udwTVWallID)
{
    FindTexts texts;
    texts.pszSucceed = nullptr;
    return findList<CStreamInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CStreamInfoList &list) { return dev.getZRStreamList(udwTVWallID, &list); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextStreamInfo(LPVOID lpFindHandle, ZRStreamInfo *pstZRStreamInfo)
{
    return findNext<CStreamInfoList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstZRStreamInfo)},
                                     pstZRStreamInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseStreamInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

}  // extern "C"
