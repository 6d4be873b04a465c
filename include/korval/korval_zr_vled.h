/* KorvalSDK: Records and exports of the virtual LED boards of a TV wall's scene: text boards and clocks
 * that a wall controller draws over the scene.
 * Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ZR_VLED_H
#define KORVAL_ZR_VLED_H

KORVAL_EXTERN_C_BEGIN

/* Parts of a board that KORVAL_ZR_SetVirtualLED sends (udwChangeMask); the ID always goes. The clock style
 * goes with the font or the content when the board points to one. */
#define KORVAL_ZR_VLED_ENABLE 0x01u
#define KORVAL_ZR_VLED_TYPE 0x02u
#define KORVAL_ZR_VLED_AREA 0x04u
#define KORVAL_ZR_VLED_BACKGROUND 0x08u
#define KORVAL_ZR_VLED_FONT 0x10u
#define KORVAL_ZR_VLED_CONTENT 0x20u

/* The font of a board or of a digital clock (68 bytes). The codes are the device's. */
typedef struct ZRLEDFontInfo {
    UINT32 udwFont;
    UINT32 udwSize;
    UINT32 udwReferFontSize;
    UINT32 udwGap;
    UINT32 udwLeftRightAlignment;
    UINT32 udwUpDownAlignment;
    UINT32 udwColor;
    UINT32 udwScrollType;
    UINT32 udwScrollSpeed;
    UINT32 udwReferFontGap;
    BYTE byRes[28];
} ZRLEDFontInfo;

/* A digital clock (372 bytes). */
typedef struct ZRDigitalClockInfo {
    CHAR szDatetimeDisplayInfo[32];
    UINT32 udwDateStyle;
    UINT32 udwTimeFormat;
    UINT32 udwShowMeridiem;
    INT32 dwMultiLineMode;
    ZRLEDFontInfo stFontInfo;
    BYTE byRes[256];
} ZRDigitalClockInfo;

/* The hour or minute scale of an analog clock (272 bytes). */
typedef struct ZRAnalogClockScaleInfo {
    INT32 dwEnabled;
    UINT32 udwType;
    UINT32 udwThickness;
    UINT32 udwColor;
    BYTE byRes[256];
} ZRAnalogClockScaleInfo;

/* One hand of an analog clock (264 bytes). */
typedef struct ZRAnalogClockHandleInfo {
    INT32 dwEnabled;
    UINT32 udwColor;
    BYTE byRes[256];
} ZRAnalogClockHandleInfo;

/* An analog clock (1600 bytes). */
typedef struct ZRAnalogClockInfo {
    UINT32 udwShape;
    ZRAnalogClockScaleInfo stHourScaleInfo;
    ZRAnalogClockScaleInfo stMinuteScaleInfo;
    ZRAnalogClockHandleInfo stHourHandInfo;
    ZRAnalogClockHandleInfo stMinuteHandInfo;
    ZRAnalogClockHandleInfo stSecondHandInfo;
    INT32 dwShowDate;
    BYTE byRes[256];
} ZRAnalogClockInfo;

/* The clock display style of a board (2776 bytes); the caller owns it, the board points to it. */
typedef struct ZRClockStyle {
    UINT32 udwDisplayTimeZone;
    CHAR szTimeZone[256];
    UINT32 udwLanguage;
    UINT32 udwClockType;
    ZRDigitalClockInfo stDigitalClock;
    ZRAnalogClockInfo stAnalogClock;
    UINT32 udwBackgroundTransparency;
    UINT32 udwBackgroundColor;
    BYTE byRes[528];
} ZRClockStyle;

/* One virtual LED board (1180 bytes on 32-bit). pstClockStyle may be NULL: the board then has no clock
 * style, and reads and writes skip it. Before each KORVAL_ZR_FindNextVirtualLED the caller points it to a
 * ZRClockStyle of its own, which receives the listed board's clock style. */
typedef struct ZRVirtualLEDInfo {
    UINT32 udwID;
    UINT32 udwChangeMask;
    UINT32 udwEnable;
    UINT32 udwType;
    UINT32 udwTopLeftX;
    UINT32 udwTopLeftY;
    UINT32 udwBottomRightX;
    UINT32 udwBottomRightY;
    UINT32 udwBackgroundTransparency;
    UINT32 udwBackgroundColor;
    BYTE byRes1[16];
    ZRLEDFontInfo stFontInfo;
    CHAR szContent[1024];
    ZRClockStyle *pstClockStyle;
    BYTE byRes2[28];
} ZRVirtualLEDInfo;

/* One board of one TV wall. */
typedef struct ZRLEDIndex {
    UINT32 udwTVWallID;
    UINT32 udwLEDID;
} ZRLEDIndex;

/* The area of a board. */
typedef struct ZRVirtualLEDLayout {
    UINT32 udwTopLeftX;
    UINT32 udwTopLeftY;
    UINT32 udwBottomRightX;
    UINT32 udwBottomRightY;
} ZRVirtualLEDLayout;

/* The background of a board. */
typedef struct ZRVirtualLEDBackground {
    UINT32 udwTransparency;
    UINT32 udwBaseColor;
} ZRVirtualLEDBackground;

/* ---- exports: the boards of a TV wall's scene -------------------------------------------------------- */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindVirtualLEDList(LPVOID lpUserID, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextVirtualLED(LPVOID lpFindHandle, ZRVirtualLEDInfo *pstVirtualLEDInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseVirtualLED(LPVOID lpFindHandle);
/* The new board's ID is written into the record. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateVirtualLED(LPVOID lpUserID, UINT32 udwTVWallID,
                                                          ZRVirtualLEDInfo *pstVirtualLEDInfo, UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteAllVirtualLED(LPVOID lpUserID, UINT32 udwTVWallID,
                                                             UINT32 *pudwLastChange);
/* The record's ID names the board. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetVirtualLED(LPVOID lpUserID, UINT32 udwTVWallID,
                                                       ZRVirtualLEDInfo *pstVirtualLEDInfo);
/* Sends the ID and the parts udwChangeMask names. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetVirtualLED(LPVOID lpUserID, UINT32 udwTVWallID,
                                                       ZRVirtualLEDInfo *pstVirtualLEDInfo, UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteOneVirtualLED(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwLEDID,
                                                             UINT32 *pudwLastChange);

/* ---- exports: the older requests on the boards of the current scene ---------------------------------- */
/* Sends the whole board, whatever its change mask says. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyVirtualLED(LPVOID lpUserID, UINT32 udwTVWallID,
                                                          ZRVirtualLEDInfo *pstVirtualLED, UINT32 *pudwLastChange);
/* Each entry receives the device's result code for its ID. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteVirtualLEDList(LPVOID lpUserID, UINT32 udwTVWallID,
                                                              ZRIDResultList *pstLEDIDList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetVirtualLEDLayout(LPVOID lpUserID, ZRLEDIndex *pstLEDIndex,
                                                             ZRVirtualLEDLayout *pstLayout);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetVirtualLEDStatus(LPVOID lpUserID, ZRLEDIndex *pstLEDIndex,
                                                             UINT32 udwStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetVirtualLEDBackground(LPVOID lpUserID, ZRLEDIndex *pstLEDIndex,
                                                                 ZRVirtualLEDBackground *pstBackground);
/* The reference font gap is not sent. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetVirtualLEDFontInfo(LPVOID lpUserID, ZRLEDIndex *pstLEDIndex,
                                                               ZRLEDFontInfo *pstFontInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetVirtualLEDText(LPVOID lpUserID, ZRLEDIndex *pstLEDIndex,
                                                           const CHAR *pszText);

KORVAL_EXTERN_C_END

#endif /* KORVAL_ZR_VLED_H */
