// Video-wall exports: the audio output of one pane, the audio outputs of all
// panes of a wall, the audio channels of a decoder reached over ONVIF, the
// audio output ports of a wall, and related device channels.
#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedUserFmt = "Failed, retcode: %d, userID: %p";

}  // namespace

extern "C" {

// ---- the audio output of one pane

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetAudioOutputInfo(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                            ZRAudioOutputInfo *pstAudioOutputInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDisplayerID), KV_ARG(pstAudioOutputInfo)},
                      [&](CVudAdaice &dev) { return dev.getAudioOutputInfo(pstDisplayerID, pstAudioOutputInfo); });
}

// The set and delete exports of one pane's output: one row each.
#define KV_PANE_AUDIO_ROW(NAME, OP)                                                                              \
    KORVAL_API BOOL KORVAL_STDCALL NAME(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,                            \
                                        ZRAudioOutputInfo *pstAudioOutputInfo, UINT32 *pudwLastChange)              \
    {                                                                                                            \
        return deviceCall(KV_SITE, lpUserID,                                                                     \
                          {KV_ARG(lpUserID), KV_ARG_TEXT(pstDisplayerID, "Invalid param, DisplayerID : %p"),     \
                           KV_ARG_TEXT(pstAudioOutputInfo, "Invalid param, AudioOutputInfo : %p"),               \
                           KV_ARG_TEXT(pudwLastChange, "Invalid param, LastChange : %p")},                       \
                          [&](CVudAdaice &dev) { return dev.OP(pstDisplayerID, pstAudioOutputInfo, pudwLastChange); }); \
    }
KV_PANE_AUDIO_ROW(KORVAL_ZR_SetAudioOutputInfo, setAudioOutputInfo)
KV_PANE_AUDIO_ROW(KORVAL_ZR_SetAudioOutputInfo_V30, zRSetAudioOutputInfoV30)
KV_PANE_AUDIO_ROW(KORVAL_ZR_DeleteAudioOutputInfo, deleteAudioOutputInfo)
KV_PANE_AUDIO_ROW(KORVAL_ZR_DeleteAudioOutputInfo_V30, zRDeleteAudioOutputInfoV30)

// ---- the audio outputs of a wall's panes

KV_RECORD_EXPORT(KORVAL_ZR_GetAudioChlInfoList, ZRAudioChannelList *, pstAudioChannelsList, getZRAudioChlInfoList,
                 kFailedUserFmt)

// The list exports: one row each, failures logged as "Failed".
#define KV_WALL_AUDIO_GET_ROW(NAME, OP)                                                                            \
    KORVAL_API BOOL KORVAL_STDCALL NAME(LPVOID lpUserID, UINT32 udwTVWallID,                                       \
                                        ZRWinAudioOutputList *pstZRWinAudioOutputList)                              \
    {                                                                                                            \
        return deviceCall(                                                                                       \
            KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstZRWinAudioOutputList)},                              \
            [&](CVudAdaice &dev) { return dev.OP(udwTVWallID, pstZRWinAudioOutputList); }, kFailedUserFmt);      \
    }
#define KV_WALL_AUDIO_CHANGE_ROW(NAME, OP)                                                                         \
    KORVAL_API BOOL KORVAL_STDCALL NAME(LPVOID lpUserID, UINT32 udwTVWallID,                                       \
                                        ZRWinAudioOutputList *pstZRWinAudioOutputList, UINT32 *pudwLastChange)      \
    {                                                                                                            \
        return deviceCall(                                                                                       \
            KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstZRWinAudioOutputList), KV_ARG(pudwLastChange)},      \
            [&](CVudAdaice &dev) { return dev.OP(udwTVWallID, pstZRWinAudioOutputList, pudwLastChange); },       \
            kFailedUserFmt);                                                                                     \
    }
KV_WALL_AUDIO_GET_ROW(KORVAL_ZR_GetAudioOutputList, getAudioOutputList)
KV_WALL_AUDIO_GET_ROW(KORVAL_ZR_GetAudioOutputList_V30, getAudioOutputList_V30)
KV_WALL_AUDIO_CHANGE_ROW(KORVAL_ZR_SetAudioOutputList, setAudioOutputList)
KV_WALL_AUDIO_CHANGE_ROW(KORVAL_ZR_DeleteAudioOutputList, deleteAudioOutputList)

// ---- the audio output ports of a wall

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindAudioOutChnInfoList(LPVOID lpUserID, UINT32 udwTVWallID)
{
    FindTexts texts;
    texts.pszSucceed = nullptr;
    return findList<CAudioOutChnQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CAudioOutChnQryList &list) { return dev.getAudioOutChnInfoList(udwTVWallID, &list); },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextAudioOutChnInfo(LPVOID lpFindHandle,
                                                                 ZRAudioOutChnInfo *pstZRAudioPortInfo)
{
    return findNext<CAudioOutChnQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstZRAudioPortInfo)},
                                         pstZRAudioPortInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseAudioOutChnInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---- related channels

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddRelatedChn(LPVOID lpUserID, UINT32 udwChannelID, ZRChnIDList *pstChnList,
                                                    ZRRelatedChnResList *pstRelatedChnResList)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstChnList), KV_ARG(pstRelatedChnResList)},
                      [&](CVudAdaice &dev) { return dev.addRelatedChn(udwChannelID, pstChnList, pstRelatedChnResList); });
}

// A null user handle is left to the device lookup (101200).
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetRelatedChn(LPVOID lpUserID, UINT32 udwChannelID, ZRChnIDList *pstChnList)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(pstChnList)},
                      [&](CVudAdaice &dev) { return dev.getRelatedChn(udwChannelID, pstChnList); });
}

}  // extern "C"
