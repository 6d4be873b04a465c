/* KorvalSDK: Records and exports of a TV wall's base maps, the time templates bound to a wall, the KVM state of
 * a wall controller's channel and the login state of its walls.
 * Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ZR_MAPS_H
#define KORVAL_ZR_MAPS_H

KORVAL_EXTERN_C_BEGIN

/* ---- base maps ---------------------------------------------------------------------------------------------- */

#define KORVAL_ZR_MAX_THUMBNAIL_SIZE 8388607u /* largest thumbnail an add sends, in bytes */
#define KORVAL_ZR_MAX_PICTURE_SIZE 33554431u  /* largest picture an add sends, in bytes */

/* A base map of a TV wall (152 bytes on 32-bit). On add: Name, the thumbnail (udwThumbnailSize bytes at
 * pcThumbnailPicData) and the picture (udwPictureSize bytes at pcPictureData) in, udwID out; a size of 0 sends
 * no such part, one over its limit is refused with 111 and nothing is sent. On listing: udwThumbnailSize is
 * the room of pcThumbnailPicData on input and the thumbnail's size on output; the picture fields are unused. */
typedef struct ZRBaseMapInfo {
    UINT32 udwID;
    UINT32 udwEnabled;
    CHAR szName[128];
    UINT32 udwThumbnailSize;
    CHAR *pcThumbnailPicData;
    UINT32 udwPictureSize;
    CHAR *pcPictureData;
} ZRBaseMapInfo;

/* ---- time templates bound to a TV wall ------------------------------------------------------------------------ */

/* Template IDs (8 bytes on 32-bit): udwNum IDs at pudwTimeTemplateIDs. Reading all bindings: udwNum is the room
 * of the array on input and the number of IDs written on return. */
typedef struct ZRTimeTemplateBindInfo {
    UINT32 udwNum;
    UINT32 *pudwTimeTemplateIDs;
} ZRTimeTemplateBindInfo;

/* One result of a batch bind (400 bytes). */
typedef struct ZRTimeTemplateBindResult {
    UINT32 udwRes0;
    UINT32 udwResultCode;
    UINT32 udwID;
    BYTE byRes[388];
} ZRTimeTemplateBindResult;

/* One result of a batch unbind (264 bytes). */
typedef struct ZRTimeTemplateUnbindResult {
    UINT32 udwID;
    UINT32 udwResultCode;
    BYTE byRes[256];
} ZRTimeTemplateUnbindResult;

/* The results of a batch bind or unbind (12 bytes on 32-bit). pResults: one entry per template ID sent, of
 * ZRTimeTemplateBindResult for a bind and ZRTimeTemplateUnbindResult for an unbind, or NULL for no entries.
 * udwNum on return: the number of results, never more than the IDs sent. */
typedef struct ZRTimeTemplateResultList {
    UINT32 udwNum;
    UINT32 udwRes;
    void *pResults;
} ZRTimeTemplateResultList;

/* ---- KVM state of a channel (KORVAL_GET_KVM_STATUS 551, KORVAL_SET_KVM_STATUS 552) ------------------------------ */

typedef struct ZRKVMStatus {
    INT32 dwEnabled;
} ZRKVMStatus;

/* ---- login state of the TV walls ------------------------------------------------------------------------------ */

/* One wall (268 bytes); udwStatus as the device codes it. */
typedef struct ZRTVWallLoginStatus {
    UINT32 udwTVWallID;
    UINT32 udwStatus;
    BYTE byRes[260];
} ZRTVWallLoginStatus;

/* udwNum: the room of pstLoginStatus on input, the number of walls written on return (8 bytes on 32-bit). */
typedef struct ZRTVWallLoginStatusList {
    UINT32 udwNum;
    ZRTVWallLoginStatus *pstLoginStatus;
} ZRTVWallLoginStatusList;

/* ---- exports -------------------------------------------------------------------------------------------------- */

/* The wall's base maps with their thumbnails; *pudwBaseMapNum: the device's count. FindNext with too little room
 * for a thumbnail (or none) answers 130 with the size needed in udwThumbnailSize and keeps the entry. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindBaseMapList(LPVOID lpUserID, UINT32 udwTVWallID,
                                                           UINT32 *pudwBaseMapNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextBaseMapInfo(LPVOID lpFindHandle, ZRBaseMapInfo *pstBaseMapInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseBaseMapInfo(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_AddBaseMap(LPVOID lpUserID, UINT32 udwTVWallID, ZRBaseMapInfo *pstBaseMapInfo,
                                                    UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetBaseMap(LPVOID lpUserID, UINT32 udwTVWallID, ZRBaseMapInfo *pstBaseMapInfo,
                                                    UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteBaseMap(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwBaseMapID,
                                                       UINT32 *pudwLastChange);
/* The picture into the file at pszBaseMapPath; on failure no file is left and an existing one is kept as it was. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetBaseMap(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwBaseMapID,
                                                    const CHAR *pszBaseMapPath);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_BindTimeTemplate(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwTimeTemplateID,
                                                          UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_UnBindTimeTemplate(LPVOID lpUserID, UINT32 udwTVWallID,
                                                            UINT32 udwTimeTemplateID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_BatchBindTimeTemplate(LPVOID lpUserID, UINT32 udwTVWallID,
                                                               ZRTimeTemplateBindInfo *pstTimeTemplateBindInfo,
                                                               ZRTimeTemplateResultList *pstResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_BatchUnBindTimeTemplate(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                 ZRTimeTemplateBindInfo *pstTimeTemplateBindInfo,
                                                                 ZRTimeTemplateResultList *pstResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetAllBindTimeTemplateList(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                    ZRTimeTemplateBindInfo *pstTimeTemplateBindInfo);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetTVWallLoginStatus(LPVOID lpUserID,
                                                              ZRTVWallLoginStatusList *pstTVWallLoginStatusList);

KORVAL_EXTERN_C_END

#endif /* KORVAL_ZR_MAPS_H */
