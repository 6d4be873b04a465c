/* KorvalSDK: Records of the audio outputs of a video wall's panes, the audio output ports of a wall, the audio
 * channels of a decoder reached through ONVIF, and related device channels.
 * Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ZR_AUDIO_H
#define KORVAL_ZR_AUDIO_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_ZR_MAX_WIN_AUDIO_OUTPUT 256

/* The audio output of one pane (12 bytes): the output port, its volume and mute switch. On a decoder reached
 * through ONVIF udwID is the local number of KORVAL_ZR_GetAudioChlInfoList (not the _V30 exports). */
typedef struct ZRAudioOutputInfo {
    UINT32 udwID;
    UINT32 udwVolum;
    UINT32 udwIsMute;
} ZRAudioOutputInfo;

/* The audio output of one pane named by window and pane (148 bytes). */
typedef struct ZRWinAudioOutput {
    UINT32 udwWindowID;
    UINT32 udwPaneID;
    ZRAudioOutputInfo stAudioOutputInfo;
    BYTE byRes[128];
} ZRWinAudioOutput;

/* The audio outputs of a wall's panes. Set and delete send the first udwNum entries (at most
 * KORVAL_ZR_MAX_WIN_AUDIO_OUTPUT, more: 102); a get writes the number of entries filled, or the number the
 * device lists when they do not fit (130). */
typedef struct ZRWinAudioOutputList {
    UINT32 udwNum;
    ZRWinAudioOutput astWinAudioOutput[KORVAL_ZR_MAX_WIN_AUDIO_OUTPUT];
} ZRWinAudioOutputList;

/* One audio output port of a wall (272 bytes). */
typedef struct ZRAudioOutChnInfo {
    UINT32 udwChannelID;
    CHAR szChannelName[128];
    UINT32 udwIndex;
    UINT32 udwAudioPortType;
    UINT32 udwStatus;
    BYTE byRes[128];
} ZRAudioOutChnInfo;

/* Device channel IDs. Sent: udwNum IDs of the array (a null array sends none). Read: udwNum is the array's
 * capacity on entry and the number of IDs filled on return, or the number the device lists when they do not
 * fit (130). */
typedef struct ZRChnIDList {
    UINT32 udwNum;
    UINT32 *pudwIDs;
} ZRChnIDList;

/* One channel of a relation result (68 bytes). */
typedef struct ZRRelatedChannel {
    UINT32 udwID;
    BYTE byRes[64];
} ZRRelatedChannel;

/* The device's answer for one related channel (268 bytes). */
typedef struct ZRRelatedChnResult {
    ZRRelatedChannel stSrcChannel;
    ZRRelatedChannel stDstChannel;
    UINT32 udwResultCode;
    BYTE byRes[128];
} ZRRelatedChnResult;

/* udwNum is the capacity of the caller's array on entry and the number of results filled on return, or the
 * number the device lists when they do not fit (130). */
typedef struct ZRRelatedChnResList {
    UINT32 udwNum;
    ZRRelatedChnResult *pstResults;
} ZRRelatedChnResList;

/* ---- the audio output of one pane ----------------------------------------------------------------------- */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetAudioOutputInfo(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                            ZRAudioOutputInfo *pstAudioOutputInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetAudioOutputInfo(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                            ZRAudioOutputInfo *pstAudioOutputInfo,
                                                            UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetAudioOutputInfo_V30(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                                ZRAudioOutputInfo *pstAudioOutputInfo,
                                                                UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteAudioOutputInfo(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                               ZRAudioOutputInfo *pstAudioOutputInfo,
                                                               UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteAudioOutputInfo_V30(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                                   ZRAudioOutputInfo *pstAudioOutputInfo,
                                                                   UINT32 *pudwLastChange);

/* ---- the audio outputs of a wall's panes ---------------------------------------------------------------- */

/* The audio outputs of a decoder reached through ONVIF, numbered 0, 1, 2 ... (Ovra devices: 203). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetAudioChlInfoList(LPVOID lpUserID,
                                                             ZRAudioChannelList *pstAudioChannelsList);
/* No pane with an audio output: 205. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetAudioOutputList(LPVOID lpUserID, UINT32 udwTVWallID,
                                                            ZRWinAudioOutputList *pstZRWinAudioOutputList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetAudioOutputList_V30(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                ZRWinAudioOutputList *pstZRWinAudioOutputList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetAudioOutputList(LPVOID lpUserID, UINT32 udwTVWallID,
                                                            ZRWinAudioOutputList *pstZRWinAudioOutputList,
                                                            UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteAudioOutputList(LPVOID lpUserID, UINT32 udwTVWallID,
                                                               ZRWinAudioOutputList *pstZRWinAudioOutputList,
                                                               UINT32 *pudwLastChange);

/* The audio output ports of a wall; a wall without any: 11. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindAudioOutChnInfoList(LPVOID lpUserID, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextAudioOutChnInfo(LPVOID lpFindHandle,
                                                                 ZRAudioOutChnInfo *pstZRAudioPortInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseAudioOutChnInfo(LPVOID lpFindHandle);

/* ---- related channels ----------------------------------------------------------------------------------- */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddRelatedChn(LPVOID lpUserID, UINT32 udwChannelID, ZRChnIDList *pstChnList,
                                                    ZRRelatedChnResList *pstRelatedChnResList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetRelatedChn(LPVOID lpUserID, UINT32 udwChannelID, ZRChnIDList *pstChnList);

KORVAL_EXTERN_C_END

#endif /* KORVAL_ZR_AUDIO_H */
