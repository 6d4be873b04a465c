/* KorvalSDK: Records of the windows and panes of a TV wall's current scene, their batches, how windows are
 * shown (pane enlarge, zoom, names), the screens' control parameters and power switching, and the decode
 * state of each pane.
 * Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ZR_WINDOW_H
#define KORVAL_ZR_WINDOW_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_ZR_MAX_WND_PANE 64

/* Modify-mask bits of ZRWndInfo: the fields a window modify sends besides its ID. */
#define KORVAL_ZR_WND_SPLIT_SCREEN_MOD 0x0001
#define KORVAL_ZR_WND_LAYER 0x0002
#define KORVAL_ZR_WND_TRANSPARENCY 0x0004
#define KORVAL_ZR_WND_AREA 0x0008
#define KORVAL_ZR_WND_NAME 0x0010
#define KORVAL_ZR_WND_STATUS 0x0020
#define KORVAL_ZR_WND_WINDOW_TYPE 0x0040
#define KORVAL_ZR_WND_DECODE_CHL_ID 0x0080
#define KORVAL_ZR_WND_ZOOM_TYPE 0x0100
#define KORVAL_ZR_WND_SPLIT_INDEX 0x0200
#define KORVAL_ZR_WND_SCHEME_RES_ID 0x0400
#define KORVAL_ZR_WND_SEQ_STATUS 0x0800
#define KORVAL_ZR_WND_PANE_INFO_NUM 0x1000
#define KORVAL_ZR_WND_SCALE_STATUS 0x2000

/* One pane of a window (24 bytes). */
typedef struct ZRPaneInfo {
    UINT32 udwPaneID;
    INT32 dwVideoInChannelID;
    UINT32 udwStreamID;
    UINT32 udwSessionID;
    UINT32 udwTransMode;
    UINT32 udwSessionType;
} ZRPaneInfo;

/* One window of a TV wall's current scene (2108 bytes). The area is in wall coordinates as the device gives
 * them. udwModifyMask chooses what a modify sends (KORVAL_ZR_WND_*); other requests ignore it. udwPaneInfoNum
 * counts the valid entries of astPanes. */
typedef struct ZRWndInfo {
    UINT32 udwID;
    UINT32 udwModifyMask;
    char szName[260];
    UINT32 udwSplitScreenMod;
    UINT32 udwLayer;
    UINT32 udwTransparency;
    UINT32 udwTopLeftX;
    UINT32 udwTopLeftY;
    UINT32 udwBottomRightX;
    UINT32 udwBottomRightY;
    UINT32 udwZoomType;
    UINT32 udwSplitIndex;
    UINT32 udwSchemeResID;
    UINT32 udwSeqStatus;
    UINT32 udwPaneInfoNum;
    ZRPaneInfo astPanes[KORVAL_ZR_MAX_WND_PANE];
    UINT32 udwWindowType;
    UINT32 udwDecodeChlID;
    UINT32 udwStatus;
    UINT32 udwScaleStatus;
    BYTE byRes[240];
} ZRWndInfo;

/* One window of a batch with the caller's sequence number, echoed in its result (2144 bytes). */
typedef struct ZRBatchWndItem {
    UINT32 udwReqSeq;
    ZRWndInfo stWndInfo;
    BYTE byRes[32];
} ZRBatchWndItem;

/* The windows of a batch create or modify: udwNum entries behind pstSceneWinInfo. udwOperation is sent by
 * the modify only. */
typedef struct ZRBatchWndInfo {
    UINT32 udwOperation;
    UINT32 udwNum;
    ZRBatchWndItem *pstSceneWinInfo;
} ZRBatchWndInfo;

/* The device's result for one window of a batch (12 bytes). */
typedef struct ZRWndResultInfo {
    UINT32 udwReqSeq;
    UINT32 udwResultCode;
    UINT32 udwID;
} ZRWndResultInfo;

/* The results of a batch create or modify: pstResultInfo has room for at least as many entries as windows
 * were sent; udwNum is on return the number of results written. */
typedef struct ZRBatchWndResult {
    UINT32 udwNum;
    UINT32 udwLastChange;
    ZRWndResultInfo *pstResultInfo;
} ZRBatchWndResult;

/* The windows of a batch delete: udwNum entries (sequence number and window ID each) behind pstWndIndex;
 * udwLastChange is written on success. */
typedef struct ZRWndIndexList {
    UINT32 udwNum;
    UINT32 udwLastChange;
    ZRWndResultInfo *pstWndIndex;
} ZRWndIndexList;

/* One window of a TV wall, for the window setters. */
typedef struct ZRWndIndex {
    UINT32 udwTVWallID;
    UINT32 udwWindowID;
} ZRWndIndex;

/* A window's layout: its two corners. */
typedef struct ZRScreenLayout {
    UINT32 udwTopLeftX;
    UINT32 udwTopLeftY;
    UINT32 udwBottomRightX;
    UINT32 udwBottomRightY;
} ZRScreenLayout;

/* Enlarging one pane of a split window. */
typedef struct ZRScreenInfo {
    INT32 dwOperatedMode;
    INT32 dwSplitScreenIndex;
} ZRScreenInfo;

/* Zooming a window over the screen. */
typedef struct ZRScreenZoomInfo {
    UINT32 udwOperatedType;
    UINT32 udwOperatedMode;
    UINT32 udwSplitScreenIndex;
} ZRScreenZoomInfo;

/* The result of a zoom. */
typedef struct ZRScreenModeInfo {
    UINT32 udwLastChange;
    UINT32 udwZoomMode;
} ZRScreenModeInfo;

/* How a TV wall's screens are controlled (404 bytes). A non-empty szTVWallCode addresses the wall in place
 * of its ID. */
typedef struct ZRScreenCtrlParamInfo {
    char szTVWallCode[64];
    UINT32 udwControlType;
    UINT32 udwAddressType;
    char szIPAddress[64];
    char szIPv6Address[64];
    char szDomainName[64];
    UINT32 udwPort;
    UINT32 udwComID;
    UINT32 udwProtocol;
    char szProtocolCode[128];
} ZRScreenCtrlParamInfo;

/* Switching a TV wall's screens on or off by hand. */
typedef struct ZRManualSwitchPower {
    char szTVWallCode[64];
    UINT32 udwOperateTYPE;
} ZRManualSwitchPower;

/* Switching them after a delay (the wall is always addressed by its ID). */
typedef struct ZRDelaySwitchPower {
    UINT32 udwOperateTYPE;
    UINT32 udwDelayTime;
} ZRDelaySwitchPower;

/* The daily power timer of a TV wall (104 bytes); the times are texts as the device writes them. */
typedef struct ZRTimingSwitchPower {
    char szTVWallCode[64];
    UINT32 udwPowerOnEnabled;
    UINT32 udwPowerOffEnabled;
    char szPowerOnTime[16];
    char szPowerOffTime[16];
} ZRTimingSwitchPower;

/* The decode state of one pane (488 bytes). The first five fields address the pane when one is read; a
 * non-empty szTVWallCode addresses the wall in place of udwTVWallID. */
typedef struct ZRDecodeInfo {
    UINT32 udwTVWallID;
    char szTVWallCode[64];
    UINT32 udwWindowID;
    UINT32 udwWindowIndex;
    UINT32 udwSplitIndex;
    UINT32 udwChannelCode;
    UINT32 udwStreamStatus;
    char szCameraCode[64];
    char szCameraIP[64];
    char szSourceAddress[64];
    UINT32 udwSourcePort;
    char szDestAddress[64];
    UINT32 udwDestPort;
    char szTransport[16];
    UINT32 udwWidth;
    UINT32 udwHeight;
    UINT32 udwFrameRate;
    char szVideoEncodeType[8];
    char szAudioEncodeType[8];
    char szFormatType[16];
    float fPacketDropRate;
    UINT32 udwPacketDropCnt;
    UINT32 udwTotalPacketNum;
    BYTE byRes[64];
} ZRDecodeInfo;

/* ---- exports: windows, first generation (lists carry a reduced record) --------------------------------------- */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindWndList(LPVOID lpUserID, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextWnd(LPVOID lpFindHandle, ZRWndInfo *pstWndInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseWnd(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetWnd(LPVOID lpUserID, UINT32 udwTVWallID, ZRWndInfo *pstWndInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateWnd(LPVOID lpUserID, UINT32 udwTVWallID, ZRWndInfo *pstWndInfo,
                                                   UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyWnd(LPVOID lpUserID, UINT32 udwTVWallID, ZRWndInfo *pstWndInfo,
                                                   UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteWnd(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwWndID,
                                                   UINT32 *pudwLastChange);

/* ---- exports: windows, second generation (every field, panes included) -------------------------------------- */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindWndInfoList(LPVOID lpUserID, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextWndInfo(LPVOID lpFindHandle, ZRWndInfo *pstWndInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseWndInfo(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetWndInfo(LPVOID lpUserID, UINT32 udwTVWallID, ZRWndInfo *pstWndInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateWndInfo(LPVOID lpUserID, UINT32 udwTVWallID, ZRWndInfo *pstWndInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyWndInfo(LPVOID lpUserID, UINT32 udwTVWallID, ZRWndInfo *pstWndInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteWndInfo(LPVOID lpUserID, UINT32 udwTVWallID,
                                                       ZRIDResultList *pstWndIDList);

/* ---- exports: window batches (dwTimeOut in seconds, 10 to 60) ------------------------------------------------ */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateBatchWnd(LPVOID lpUserID, INT32 dwTimeOut, UINT32 udwTVWallID,
                                                        ZRBatchWndInfo *pstWndInfo,
                                                        ZRBatchWndResult *pstResultWndInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteBatchWnd(LPVOID lpUserID, INT32 dwTimeOut, UINT32 udwTVWallID,
                                                        ZRWndIndexList *pstWinInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyBatchWnd(LPVOID lpUserID, UINT32 udwTVWallID, ZRBatchWndInfo *pstWndInfo,
                                                        ZRBatchWndResult *pstResultWndInfo);

/* ---- exports: window settings ------------------------------------------------------------------------------- */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenMode(LPVOID lpUserID, ZRWndIndex *pstWndIndex, INT32 dwSplitMode);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenStatus(LPVOID lpUserID, ZRWndIndex *pstWndIndex, UINT32 udwStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenLayer(LPVOID lpUserID, ZRWndIndex *pstWndIndex, UINT32 udwLayer);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenTransparency(LPVOID lpUserID, ZRWndIndex *pstWndIndex,
                                                               UINT32 udwTransparency);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScreenLayout(LPVOID lpUserID, ZRWndIndex *pstWndIndex,
                                                         ZRScreenLayout *pstLayout);

/* ---- exports: display control and power --------------------------------------------------------------------- */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSplitScreen(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwWndID,
                                                        ZRScreenInfo *pstScreenInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyWndNameDisplay(LPVOID lpUserID, UINT32 udwTVWallID,
                                                              UINT32 udwDisplayType);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ZoomScreen(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwWndID,
                                                    ZRScreenZoomInfo *pstScreenZoomInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ZoomScreen_V30(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwWndID,
                                                        ZRScreenZoomInfo *pstScreenZoomInfo,
                                                        ZRScreenModeInfo *pstScreenModeInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSceenCtrlParam(LPVOID lpUserID, UINT32 udwTVWallID,
                                                           ZRScreenCtrlParamInfo *pstScreenCtrlParamInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSceenCtrlParam(LPVOID lpUserID, UINT32 udwTVWallID,
                                                           ZRScreenCtrlParamInfo *pstScreenCtrlParamInfo,
                                                           UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ManualSwitchPower(LPVOID lpUserID, UINT32 udwTVWallID,
                                                           ZRManualSwitchPower *pstManualSwitchPower);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DelaySwitchPower(LPVOID lpUserID, UINT32 udwTVWallID,
                                                          ZRDelaySwitchPower *pstDelaySwitchPower);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DelDelaySwitchPower(LPVOID lpUserID, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetTimingSwitchPower(LPVOID lpUserID, UINT32 udwTVWallID,
                                                              ZRTimingSwitchPower *pstTimingSwitchPower);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetTimingSwitchPower(LPVOID lpUserID, UINT32 udwTVWallID,
                                                              ZRTimingSwitchPower *pstTimingSwitchPower,
                                                              UINT32 *pudwLastChange);

/* ---- exports: decode information ---------------------------------------------------------------------------- */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetDecodeInfo(LPVOID lpUserID, ZRDecodeInfo *pstDecodeInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindDecodeInfoList(LPVOID lpUserID, UINT32 *pudwNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextDecodeInfo(LPVOID lpFindHandle, ZRDecodeInfo *pstDecodeInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseDecodeInfo(LPVOID lpFindHandle);

KORVAL_EXTERN_C_END

#endif /* KORVAL_ZR_WINDOW_H */
