/* KorvalSDK: Information publishing: list conditions and batch results, the programme content model, players,
 * publishing tasks and publish checks, order plans, media materials, sub-systems and database resources. Included by
 * KorvalSDK.h; do not include directly.
 *
 * Sizes in the comments are those of 32-bit builds. Arrays are a count followed by a pointer to that many records:
 * going to the server the caller owns every array (a null pointer sends its count as 0); coming back, the arrays of a
 * programme page belong to the library until the page is handed out. */
#ifndef KORVAL_IPM_H
#define KORVAL_IPM_H

KORVAL_EXTERN_C_BEGIN

/* ---- shared shapes */

/* A list condition of the publishing searches (16 bytes). The page travels in the request's query string, the
 * conditions in the body. */
typedef struct IPMFindCond {
    UINT32 udwLimit;                 /* page size */
    UINT32 udwOffset;                /* index of the first record */
    INT32 dwNum;                     /* conditions at pstQueryInfoList */
    QueryCondInfo *pstQueryInfoList;
} IPMFindCond;

/* The device's answer for one ID of a batch request (400 bytes). */
typedef struct OperateResult {
    UINT32 udwReqSeq;     /* the caller's; never written */
    UINT32 udwResultCode; /* 0 success, otherwise the device's code */
    UINT32 udwID;
    BYTE byRes[388];
} OperateResult;

/* The results of a batch deletion (12 bytes): udwNum is the capacity of pstResultList on input and the number of
 * results written on return. */
typedef struct OperateResultList {
    UINT32 udwNum;
    BYTE byRes[4];
    OperateResult *pstResultList;
} OperateResultList;

/* ---- the programme content model */

/* 24 bytes. */
typedef struct BackgroundInfo {
    UINT32 udwTransparency;
    UINT32 udwColor;
    BYTE byRes[16];
} BackgroundInfo;

/* 268 bytes. */
typedef struct BorderInfo {
    UINT32 udwType;
    UINT32 udwColor;
    UINT32 udwWidth;
    BYTE byRes[256];
} BorderInfo;

/* A text font (68 bytes). */
typedef struct FontInfo {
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
    UINT32 udwRes1;
    INT32 dwBold;
    INT32 dwSlope;
    INT32 dwUnderline;
    UINT32 udwLineSpace;
    UINT32 audwRes2[2];
} FontInfo;

/* Text content and its style (2348 bytes). */
typedef struct CharacterDisplayStyle {
    BackgroundInfo stBackground;
    FontInfo stFont;
    CHAR szContent[2000];
    BYTE byRes[256];
} CharacterDisplayStyle;

/* The scale marks of an analog clock (272 bytes). */
typedef struct AnalogClockScaleInfo {
    INT32 dwEnabled;
    UINT32 udwType;
    UINT32 udwThickness;
    UINT32 udwColor;
    BYTE byRes[256];
} AnalogClockScaleInfo;

/* One hand of an analog clock (264 bytes). */
typedef struct AnalogClockHandleInfo {
    INT32 dwEnabled;
    UINT32 udwColor;
    BYTE byRes[256];
} AnalogClockHandleInfo;

/* 372 bytes. */
typedef struct DigitalClock {
    CHAR szDatetimeDisplayInfo[32];
    UINT32 udwDateStyle;
    UINT32 udwTimeFormat;
    UINT32 udwShowMeridiem;
    INT32 dwMultiLineMode;
    FontInfo stFont;
    BYTE byRes[256];
} DigitalClock;

/* 1344 bytes. */
typedef struct AnalogClock {
    UINT32 udwShape;
    AnalogClockScaleInfo stHourScale;
    AnalogClockScaleInfo stMinuteScale;
    AnalogClockHandleInfo stHourHand;
    AnalogClockHandleInfo stMinuteHand;
    AnalogClockHandleInfo stSecondHand;
    INT32 dwShowDate;
} AnalogClock;

/* Clock content (2776 bytes). */
typedef struct ClockStyle {
    UINT32 udwDisplayTimeZone;
    CHAR szTimeZone[256];
    UINT32 udwLanguage;
    UINT32 udwClockType;
    DigitalClock stDigital;
    AnalogClock stAnalog;
    BYTE byRes[792];
} ClockStyle;

/* 268 bytes. */
typedef struct EffectInfo {
    UINT32 udwEffectType;
    UINT32 udwEffectTime;
    UINT32 udwIsTran;
    BYTE byRes[256];
} EffectInfo;

/* Entry and exit effects (800 bytes). */
typedef struct PlayEffect {
    UINT32 udwDuration;
    EffectInfo stIn;
    EffectInfo stOut;
    UINT32 udwDisplayMode;
    BYTE byRes[256];
} PlayEffect;

/* One header field of a table (772 bytes). */
typedef struct FieldDisplayStyle {
    CHAR szFieldName[256];
    INT32 dwDisplay;
    CHAR szAlias[256];
    BYTE byRes[256];
} FieldDisplayStyle;

/* 356 bytes. */
typedef struct CellDisplayStyle {
    UINT32 udwCellWidth;
    UINT32 udwCellHeight;
    FontInfo stFont;
    BackgroundInfo stBackground;
    BYTE byRes[256];
} CellDisplayStyle;

/* A cell with a style of its own (872 bytes). */
typedef struct SpecialCellDisplayStyle {
    CHAR szFieldName[256];
    UINT32 udwRowID;
    CellDisplayStyle stCell;
    BYTE byRes[256];
} SpecialCellDisplayStyle;

/* 832 bytes. */
typedef struct TableTitleDisplayStyle {
    UINT32 udwEnabled;
    CHAR szTableTitle[480];
    FontInfo stFont;
    BackgroundInfo stBackground;
    BYTE byRes[256];
} TableTitleDisplayStyle;

/* 268 bytes. */
typedef struct TableHeaderDisplayStyle {
    INT32 dwDisplay;
    UINT32 udwFieldNum;
    FieldDisplayStyle *pstFieldList;
    BYTE byRes[256];
} TableHeaderDisplayStyle;

/* One database table shown in a block (3020 bytes). */
typedef struct TableDisplayStyle {
    TableTitleDisplayStyle stTitle;
    TableHeaderDisplayStyle stHeader;
    BorderInfo stBorder;
    CellDisplayStyle stCommonCell;
    UINT32 udwSpecialCellNum;
    SpecialCellDisplayStyle *pstSpecialCellList;
    CHAR szCommand[1024];
    UINT32 udwDisplayCount;
    UINT32 udwDisplayDuration;
    BYTE byRes[256];
} TableDisplayStyle;

/* Database content (284 bytes). */
typedef struct DatabaseDisplay {
    UINT32 udwID;
    UINT32 udwTotalPlayTime;
    UINT32 udwPagePlayTime;
    UINT32 udwRefreshInterval;
    UINT32 udwTransparency;
    UINT32 udwTableNum;
    TableDisplayStyle *pstTableList;
    BYTE byRes[256];
} DatabaseDisplay;

/* One item played in a block (8652 bytes). */
typedef struct AreaContentItem {
    UINT32 udwType;
    UINT32 udwPlayTime;
    UINT32 udwMediaMaterialID;
    CHAR szPreviewPath[1024];
    CHAR szThumbPath[1024];
    CharacterDisplayStyle stCharacterStyle;
    ClockStyle stClock;
    CHAR szURL[128];
    PlayEffect stEffect;
    DatabaseDisplay stDatabase;
    BYTE byRes[256];
} AreaContentItem;

/* One rectangular block of a page (560 bytes). */
typedef struct IPMBlockInfo {
    UINT32 udwBlockID;
    UINT32 udwTopLeftX;
    UINT32 udwTopLeftY;
    UINT32 udwBottomRightX;
    UINT32 udwBottomRightY;
    BorderInfo stBorder;
    UINT32 udwReuse;
    UINT32 udwSyncPlay;
    UINT32 udwAreaContentItemNum;
    AreaContentItem *pstAreaContentItemList;
    BYTE byRes[256];
} IPMBlockInfo;

/* One page of a programme (1824 bytes). The thumbnail is the caller's and goes to the server only when both its
 * pointer and its size are set; from the server only its size comes back. */
typedef struct IPMProgramPageInfo {
    UINT32 udwProgramPageID;
    UINT32 udwSeqNum;
    UINT32 udwPlayTimeLength;
    CHAR *pcProgramPageThumb;
    UINT32 udwProgramPageThumbSize;
    CHAR szThumbnailPath[1024];
    UINT32 udwPlayTimeType;
    BYTE byRes1[256];
    UINT32 udwBlockNum;
    IPMBlockInfo *pstBlockList;
    BYTE byRes2[512];
} IPMProgramPageInfo;

/* A programme's basic data, and one record of the programme search (1816 bytes). */
typedef struct IPMProgramBasicInfo {
    UINT32 udwProgramID;
    CHAR szProgramName[256];
    UINT32 udwWidth;
    UINT32 udwHeight;
    UINT32 udwProgramSize;
    UINT32 udwProgramType;
    CHAR szUserName[256];
    UINT32 udwUpdateTime;
    CHAR szComments[1024];
    BYTE byRes[256];
} IPMProgramBasicInfo;

/* A whole programme (1824 bytes). */
typedef struct IPMProgramInfo {
    IPMProgramBasicInfo stBasicInfo;
    UINT32 udwProgramPageNum;
    IPMProgramPageInfo *pstProgramPageList;
} IPMProgramInfo;

/* ---- players */

/* 2192 bytes. */
typedef struct PlayerDetails {
    UINT32 udwStatus;
    CHAR szModelName[256];
    CHAR szBrocastingProgram[256]; /* the programme being played */
    CHAR szRunningTime[128];
    CHAR szLastOnlineTime[128];
    CHAR szSystemTime[128];
    CHAR szTimeZone[256];
    CHAR szLanguage[256];
    UINT32 udwColorTemperature;
    UINT32 udwBrightness;
    UINT32 udwVolume;
    CHAR szSignal[256];
    CHAR szTotalCapacity[256];
    CHAR szSurplus[256];
} PlayerDetails;

/* One programme of a player (776 bytes). */
typedef struct IPMPlayerProgramInfo {
    CHAR szProgramName[256];
    UINT32 udwProgramSize;
    UINT32 udwStatus;
    CHAR szSource[256];
    BYTE byRes[256];
} IPMPlayerProgramInfo;

/* One player (696 bytes). */
typedef struct IPMPlayerBasicCfg {
    UINT32 udwPlayerID;
    BYTE byRes1[8];
    CHAR szPlayerName[128];
    UINT32 udwOrgID;
    CHAR szOrgName[128];
    CHAR szPlayerManagementServerName[128];
    CHAR szPlayerManagementServerIP[32];
    UINT32 udwWidth;
    UINT32 udwHeight;
    BYTE byRes[256];
} IPMPlayerBasicCfg;

/* One player of a publish check (516 bytes). */
typedef struct PlayerNameInfo {
    UINT32 udwPublishID;
    CHAR szPlayerName[256];
    BYTE byRes[256];
} PlayerNameInfo;

/* 16 bytes. */
typedef struct IPMPlayerOrderInfoList {
    UINT32 udwNum;
    UINT32 *pudwPlayerIDList;
    UINT32 udwOperateType;
    UINT32 udwValue;
} IPMPlayerOrderInfoList;

/* The server's limits (36 bytes). */
typedef struct IPMServerCapability {
    UINT32 udwMaxDepartmentNum;
    UINT32 udwMaxDepartmentUserNum;
    UINT32 udwMaxDepartmentLayerNum;
    UINT32 udwMaxGatewayNum;
    UINT32 udwMaxPlayerNum;
    UINT32 udwMaxProgramPageNum;
    UINT32 udwMaxProgramBlockNum;
    UINT32 udwMaxFolderLayerNum;
    UINT32 udwMaxMaterialUploadConcurrentNum;
} IPMServerCapability;

/* Programme names deleted from a player are an array of slots of this many bytes, one terminated name each. */
#define KORVAL_IPM_PROGRAM_NAME_SLOT 512

/* ---- publishing tasks and publish checks */

/* When a plan task plays (836 bytes). */
typedef struct PlanTimeInfo {
    UINT32 udwPlanType;
    CHAR szPlayDate[256];
    CHAR szPlayTime[256];
    CHAR szPlayWeek[64];
    BYTE byRes[256];
} PlanTimeInfo;

/* A plan task (1364 bytes). */
typedef struct PlanPublishInfo {
    UINT32 udwProgramIDNum;
    UINT32 *pudwProgramIDList;
    BYTE byRes1[256];
    UINT32 udwPlayerIDNum;
    UINT32 *pudwPlayerIDList;
    BYTE byRes2[256];
    PlanTimeInfo stPlanTime;
} PlanPublishInfo;

/* One publishing task (2904 bytes). */
typedef struct PublishInfo {
    UINT32 udwPublishID;
    CHAR szPlayerName[256];
    UINT32 udwProgramID;
    CHAR szProgramName[256];
    CHAR szPublishUserName[256];
    UINT32 udwStatus;
    UINT32 udwPublishTime;
    UINT32 udwPlanID;
    PlanTimeInfo stPlanTime;
    CHAR szComment[1024];
    BYTE byRes[256];
} PublishInfo;

/* The check status given to one task (264 bytes). */
typedef struct CheckInfo {
    UINT32 udwPublishID;
    UINT32 udwStatus;
    BYTE byRes[256];
} CheckInfo;

/* A publish check to submit: its tasks and the check's comment, a terminated text of any length that follows the
 * record. */
typedef struct CheckInfoList {
    UINT32 udwNum;
    CheckInfo *pstCheckInfoList;
    CHAR szComments[];
} CheckInfoList;

/* One publish check (1624 bytes). */
typedef struct PublishCheckInfo {
    UINT32 udwPublishGroupID;
    UINT32 udwProgramID;
    CHAR szProgramName[256];
    CHAR szPublishUserName[256];
    UINT32 udwPublishType;
    PlanTimeInfo stPlanTime;
    UINT32 udwPublishTime;
    UINT32 udwTerminalNumber;
    BYTE byRes[256];
} PublishCheckInfo;

/* ---- order plans and the publish-check switch */

/* One order plan (1120 bytes). The order type, value, enable flag and the three date and time texts are the
 * server's and travel unchanged. */
typedef struct IPMOrderPlanInfo {
    UINT32 udwOrderID;
    UINT32 udwOrderType;
    UINT32 udwValue;
    UINT32 udwEnable;
    CHAR szEffectiveDate[256];
    CHAR szExecutionTime[16];
    CHAR szEffectiveWeek[64];
    CHAR szPlayerName[256];
    CHAR szUserName[256];
    BYTE byRes[256];
} IPMOrderPlanInfo;

/* An order plan to add for udwPlayerIDNum players (1128 bytes); the new plans' IDs come back in an IDList. */
typedef struct IPMAddOrderPlanInfo {
    UINT32 udwPlayerIDNum;
    UINT32 *pudwPlayerIDList;
    IPMOrderPlanInfo stOrderInfo;
} IPMAddOrderPlanInfo;

/* Order plans switched on or off together (12 bytes). */
typedef struct IPMOrderPlanStatus {
    UINT32 udwOrderIDNum;
    UINT32 *pudwOrderIDList;
    UINT32 udwEnable;
} IPMOrderPlanStatus;

/* ---- media materials and their upload */

/* One media material (3616 bytes). Size and MD5 are the application's own statements; PageNum and
 * VideoTimeLength are read from lists only. */
typedef struct MediaMaterialInfo {
    UINT32 udwID;
    CHAR szName[512];
    INT64 ddwSize KORVAL_ALIGN8;
    UINT32 udwOrgID;
    UINT32 udwTime;
    CHAR szUserName[256];
    UINT32 udwType;
    CHAR szThumbnailPath[1024];
    CHAR szPreviewPath[1024];
    CHAR szMD5[512];
    UINT32 udwPageNum;
    UINT32 udwVideoTimeLength;
    BYTE byRes[252];
} MediaMaterialInfo;

/* The server's state of one chunk of an upload task (264 bytes). */
typedef struct ChunkUploadStatus {
    UINT32 udwChunkID;
    UINT32 udwUploadStatus;
    BYTE byRes[256];
} ChunkUploadStatus;

#define KORVAL_IPM_CHUNK_MAX 256

/* An upload task (68108 bytes): its ID (written when the task is created, given when its state is read), the
 * server's size and state values and up to 256 chunks. */
typedef struct MediaMaterialUploadStatus {
    CHAR szUploadTaskID[512];
    UINT32 udwSize;
    UINT32 udwStatus;
    UINT32 udwNum; /* valid entries of astChunkUploadStatusList */
    ChunkUploadStatus astChunkUploadStatusList[KORVAL_IPM_CHUNK_MAX];
} MediaMaterialUploadStatus;

/* ---- sub-systems, device bindings and database resources */

/* One address (580 bytes). */
typedef struct IPAddressInfo {
    INT32 dwType;
    CHAR szIP[512];
    INT32 dwPort;
    BYTE byRes[60];
} IPAddressInfo;

/* One sub-system (1372 bytes). The password is plain text here and goes to the server RSA-encrypted; read back
 * it holds what the server sends. udwEmptyPIN 1 makes a modification send an empty password. Coming back from a
 * single read, udwBackupIPAddressNum is the capacity of pstBackupIPAddressList on input and the addresses written
 * on return. */
typedef struct SubSystemInfo {
    INT32 dwEnabled;
    UINT32 udwProtocolType;
    UINT32 udwSubSystemID;
    CHAR szUserName[256];
    UINT32 udwEmptyPIN;
    CHAR szPassword[256];
    IPAddressInfo stIPAddress;
    UINT32 udwBackupIPAddressNum;
    IPAddressInfo *pstBackupIPAddressList;
    BYTE byRes[256];
} SubSystemInfo;

/* A device bound to a sub-system under its code there (388 bytes). */
typedef struct DeviceBindInfo {
    UINT32 udwDeviceID;
    CHAR szRelativeDeviceCode[128];
    BYTE byRes[256];
} DeviceBindInfo;

/* Devices to bind (8 bytes). */
typedef struct DeviceList {
    UINT32 udwNum;
    DeviceBindInfo *pstDeviceList;
} DeviceList;

/* One bound device of one sub-system (8 bytes). */
typedef struct IDInfo {
    UINT32 udwSubSystemID;
    UINT32 udwDeviceID;
} IDInfo;

/* The server's state of a sub-system (8 bytes). */
typedef struct SubSystemStatus {
    UINT32 udwStatus;
    UINT32 udwOfflineReason;
} SubSystemStatus;

/* The results of a sub-system or binding batch (8 bytes): udwNum is the capacity of pstResultList on input and
 * the number of results on return; when they do not fit it is the number the server gave, nothing is written. */
typedef struct IPMResultInfo {
    UINT32 udwNum;
    BatchResultInfo *pstResultList;
} IPMResultInfo;

/* The results of a binding (12 bytes), udwNum as in IPMResultInfo. */
typedef struct DeviceBindResultList {
    UINT32 udwStatus;
    UINT32 udwNum;
    OperateResult *pstResultList;
} DeviceBindResultList;

/* A database resource (2124 bytes); the password as in SubSystemInfo. */
typedef struct DatabaseConfig {
    UINT32 udwID;
    UINT32 udwType;
    IPAddressInfo stIPAddress;
    CHAR szName[1024];
    CHAR szUserName[256];
    CHAR szPassword[256];
} DatabaseConfig;

/* Field names and cells of table data: terminated texts of at most 256 characters in slots of 512 bytes. */
#define KORVAL_IPM_TABLE_TEXT_SLOT 512
typedef CHAR IPMTableText[KORVAL_IPM_TABLE_TEXT_SLOT];

/* One row of table data (264 bytes). */
typedef struct TableRowData {
    UINT32 udwColumnNum;
    IPMTableText *pszColumnDataList;
    BYTE byRes[256];
} TableRowData;

/* One table of table data (528 bytes). Each count says how many entries its pointer reaches (0 with a null
 * pointer). */
typedef struct TableData {
    CHAR szTableName[256];
    UINT32 udwFieldNum;
    IPMTableText *pszFieldNameList;
    UINT32 udwRowNum;
    TableRowData *pstRowDataList;
    BYTE byRes[256];
} TableData;

/* ---- exports that act once ------------------------------------------------------------------------------------- */

/* Every export answers FALSE with the reason in the last error; on ONVIF sessions each answers 203. The batches
 * marked "results" check their result list before anything is sent: room (udwNum) for fewer results than the
 * request has entries answers 130 with the number needed written to udwNum; room without an array answers 101. */

/* Players. At most udwPathLen bytes of the snapshot path are written, terminated. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_GetPlayerDetails(LPVOID lpUserID, UINT32 udwPlayerID,
                                                           PlayerDetails *pstPlayerDetails);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_GetSnapshotPath(LPVOID lpUserID, UINT32 udwPlayerID, UINT32 udwPathLen,
                                                          CHAR *pcSnapshotPath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_SetPlayProgramByName(LPVOID lpUserID, UINT32 udwPlayerID,
                                                               const CHAR *pszProgramName);
/* udwNum names, one terminated name per slot. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_DeleteProgramByName(LPVOID lpUserID, UINT32 udwPlayerID, UINT32 udwNum,
                                                              CHAR pstProgramList[][KORVAL_IPM_PROGRAM_NAME_SLOT]);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_SetPlayerOrder(LPVOID lpUserID,
                                                         IPMPlayerOrderInfoList *pstIPMPlayerOrderInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_GetServerCapability(LPVOID lpUserID,
                                                              IPMServerCapability *pstServerCapability);

/* Publishing tasks and publish checks. The deletes are batches with results. pstPublishIDList of a plan task is
 * required but neither read nor written. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_AddImmediatePublishTask(LPVOID lpUserID, UINT32 udwPublishID,
                                                                  UINT32 udwProgramID, IDList *pstPlayerIDList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_DeleteImmediatePublishTask(LPVOID lpUserID, IDList *pstPublishIDList,
                                                                     OperateResultList *pstOperateResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_AddPlanPublishTask(LPVOID lpUserID, PlanPublishInfo *pstPlanPublishInfo,
                                                             IDList *pstPublishIDList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_DeletePlanPublishTask(LPVOID lpUserID, IDList *pstPublishIDList,
                                                                OperateResultList *pstOperateResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_ModifyPlanPublish(LPVOID lpUserID, UINT32 udwPublishID,
                                                            PlanTimeInfo *pstPlanTimeInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_SubmitPublishCheck(LPVOID lpUserID, CheckInfoList *pstCheckInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_DeletePublishCheck(LPVOID lpUserID, IDList *pstPublishGroupIDList,
                                                             OperateResultList *pstOperateResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_SetPublishStatus(LPVOID lpUserID, BOOL bEnableCheck);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_GetPublishStatus(LPVOID lpUserID, BOOL *pbEnableCheck);

/* Programmes, sent whole with their page trees. The delete is a batch with results. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_AddProgram(LPVOID lpUserID, IPMProgramInfo *pstIPMProgramInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_ModifyProgram(LPVOID lpUserID, UINT32 udwProgramID,
                                                        IPMProgramInfo *pstIPMProgramInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_DeleteProgram(LPVOID lpUserID, IDList *pstIPMDelProgramIDList,
                                                        OperateResultList *pstOperateResultList);

/* Order plans. Adding is a batch whose results are the new plans' IDs, one per player of the plan: the room of
 * pstOperateResultList is compared with udwPlayerIDNum. The delete is a batch with results. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_AddOrderPlan(LPVOID lpUserID, IPMAddOrderPlanInfo *pstIPMAddOrderPlanInfo,
                                                       IDList *pstOperateResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_DeleteOrderPlan(LPVOID lpUserID, IDList *pstIPMAddOrderPlanInfo,
                                                          OperateResultList *pstAddResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_ModifyOrderPlan(LPVOID lpUserID, IPMOrderPlanInfo *pstIPMOrderPlanInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_SetOrderPlanStatus(LPVOID lpUserID, IPMOrderPlanStatus *pstOrderPlanStatus);

/* Media materials. An upload is the caller's three steps: create the task (size and MD5 are the caller's), send
 * each chunk file under its chunk ID, read the task's state. The delete is a batch with results. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_SetMaxUploadSize(LPVOID lpUserID, UINT32 udwMaxUploadSize);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_GetMaxUploadSize(LPVOID lpUserID, UINT32 *pudwMaxUploadSize);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_DeleteMediaMaterial(LPVOID lpUserID, UINT32 udwOrgID,
                                                              IDList *pstMediaMaterialIDList,
                                                              OperateResultList *pstOperateResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_CreateMediaMaterialUploadTask(
    LPVOID lpUserID, MediaMaterialInfo *pstMediaMaterialInfo, MediaMaterialUploadStatus *pstMediaMaterialUploadStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_GetMediaMaterialUploadStatus(
    LPVOID lpUserID, MediaMaterialUploadStatus *pstMediaMaterialUploadStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_UploadMediaMaterialChunk(LPVOID lpUserID, UINT32 udwChunkID,
                                                                   const CHAR *pcUploadTaskID,
                                                                   const CHAR *pcChunkPath,
                                                                   UINT32 *pudwUploadStatus);

/* Sub-systems and the devices bound to them. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_AddSubSystemCfg(LPVOID lpUserID, SubSystemInfo *pstSubSystemInfo,
                                                          UINT32 *pudwSubSystemID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_DeleteSubSystemCfg(LPVOID lpUserID, IDList *pstSubSystemIDList,
                                                             IPMResultInfo *pstResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_ModifySubSystemCfg(LPVOID lpUserID, UINT32 udwSubSystemID,
                                                             SubSystemInfo *pstSubSystemInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_GetSubSystemCfg(LPVOID lpUserID, UINT32 udwSubSystemID,
                                                          SubSystemInfo *pstSubSystemInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_DeleteSubSystem(LPVOID lpUserID, UINT32 udwSubSystemID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_BindDeviceList(LPVOID lpUserID, UINT32 udwSubSystemID,
                                                         DeviceList *pstDeviceList, DeviceBindResultList *pstResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_ModifyBindDeviceList(LPVOID lpUserID, UINT32 udwSubSystemID,
                                                               DeviceList *pstDeviceList, IPMResultInfo *pstResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_UnBindDeviceList(LPVOID lpUserID, UINT32 udwSubSystemID,
                                                           IDList *pstDeviceIDList, IPMResultInfo *pstResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_ModifyBindDevice(LPVOID lpUserID, IDInfo *pstIDInfo,
                                                           DeviceBindInfo *pstDeviceBindInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_GetBindDevice(LPVOID lpUserID, IDInfo *pstIDInfo,
                                                        DeviceBindInfo *pstDeviceBindInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_GetSubSystemStatus(LPVOID lpUserID, UINT32 udwSubSystemID,
                                                             SubSystemStatus *pstSubSystemStatus);

/* Database resources. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_CreatDatabaseResource(LPVOID lpUserID, DatabaseConfig *pstDatabaseConfig,
                                                                UINT32 *pudwID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_GetDatabaseCfg(LPVOID lpUserID, UINT32 udwID,
                                                         DatabaseConfig *pstDatabaseConfig);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_ModifyDatabaseCfg(LPVOID lpUserID, UINT32 udwID,
                                                            DatabaseConfig *pstDatabaseConfig);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_DeleteDatabaseResource(LPVOID lpUserID, UINT32 udwID);

/* ---- lists: a Find reads one result into a find handle, each FindNext hands out one record, FindClose ends it.
 * FindNext answers the family's end code after the last record: 205 for publish tasks, publish checks, media
 * materials, sub-systems, device bindings and programme pages, 11 for the others. */

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_IPM_FindProgramInfoList(LPVOID lpUserID, UINT32 udwPlayerID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindNextProgramInfo(LPVOID lpFindHandle,
                                                              IPMPlayerProgramInfo *pstIPMPlayerBasicCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindCloseProgramInfoList(LPVOID lpFindHandle);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_IPM_FindPublishInfoList(LPVOID lpUserID, UINT32 udwQueryType,
                                                                IPMFindCond *pstFindCond,
                                                                ListQueryResult *pstBatchOperateBasicInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindNextPublishInfo(LPVOID lpFindHandle, PublishInfo *pstPublishInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindClosePublishInfoList(LPVOID lpFindHandle);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_IPM_FindPublishCheckInfoList(LPVOID lpUserID, IPMFindCond *pstFindCond,
                                                                     ListQueryResult *pstBatchOperateBasicInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindNextPublishCheckInfo(LPVOID lpFindHandle,
                                                                   PublishCheckInfo *pstPublishCheckInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindClosePublishCheckInfoList(LPVOID lpFindHandle);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_IPM_FindPlayerNameInfoList(LPVOID lpUserID, UINT32 udwPublishGroupID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindNextPlayerNameInfo(LPVOID lpFindHandle,
                                                                 PlayerNameInfo *pstPlayerNameInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindClosePlayerNameInfoList(LPVOID lpFindHandle);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_IPM_FindPlayerBasicInfoList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindNextPlayerBasicInfo(LPVOID lpFindHandle,
                                                                  IPMPlayerBasicCfg *pstIPMPlayerBasicCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindClosePlayerBasicInfoList(LPVOID lpFindHandle);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_IPM_FindProgramBasicInfoList(LPVOID lpUserID, IPMFindCond *pstFindCond,
                                                                     ListQueryResult *pstOperateResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindNextProgramBasicInfo(LPVOID lpFindHandle,
                                                                   IPMProgramBasicInfo *pstIPMProgramBasicInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindCloseProgramBasicInfoList(LPVOID lpFindHandle);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_IPM_FindOrderPlanInfoList(LPVOID lpUserID, IPMFindCond *pstFindCond,
                                                                  ListQueryResult *pstOperateResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindNextOrderPlanInfo(LPVOID lpFindHandle,
                                                                IPMOrderPlanInfo *pstIPMOrderPlanInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindCloseOrderPlanInfoList(LPVOID lpFindHandle);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_IPM_FindMediaMaterialInfoList(LPVOID lpUserID, UINT32 udwOrgID,
                                                                      UINT32 udwLimit, UINT32 udwOffset,
                                                                      ListQueryResult *pstBatchOperateBasicInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindNextMediaMaterialInfo(LPVOID lpFindHandle,
                                                                    MediaMaterialInfo *pstMediaMaterialInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindCloseMediaMaterialInfoList(LPVOID lpFindHandle);

/* A server without sub-systems answers NULL with 11. FindNext: udwBackupIPAddressNum is the capacity of the
 * caller's pstBackupIPAddressList; too small a capacity answers 130 with the needed count, no array for a record
 * that has addresses answers 130 alone, and either way the record waits for the next call. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_IPM_FindSubSystemCfgList(LPVOID lpUserID, UINT32 *pudwSubSystemNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindNextSubSystemCfg(LPVOID lpFindHandle, SubSystemInfo *pstSubSystemInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindCloseSubSystemCfgList(LPVOID lpFindHandle);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_IPM_FindDeviceBindList(LPVOID lpUserID, UINT32 udwSubSystemID,
                                                               UINT32 *pudwDeviceNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindNextDeviceBind(LPVOID lpFindHandle, DeviceBindInfo *pstDeviceInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindCloseDeviceBindList(LPVOID lpFindHandle);

/* udwDataNum receives the number of tables. FindNext: udwFieldNum, udwRowNum and each row's udwColumnNum are the
 * capacities of the caller's arrays; too small answers 130 with the needed counts and keeps the table. A handle no
 * longer listed by its device answers 4. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_IPM_FindTableDataList(LPVOID lpUserID, UINT32 udwID, const CHAR *pszCommand,
                                                              UINT32 *udwDataNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindNextTableDataInfo(LPVOID lpFindHandle, TableData *pstTableData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindCloseTableDataList(LPVOID lpFindHandle);

/* The pages of a programme. FindNext copies a page's tree level by level into the caller's arrays (blocks, items,
 * tables, field and special-cell styles, the thumbnail buffer), each count being the capacity of its array; a level
 * that does not fit answers 130 with the needed count in that level and keeps the page for the next call. A level
 * with enough room but a null array gets its count and nothing below it. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_IPM_FindProgramContentInfoList(LPVOID lpUserID, UINT32 udwProgramID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindNextProgramContentInfo(LPVOID lpFindHandle,
                                                                     IPMProgramPageInfo *pstIPMProgramPageInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IPM_FindCloseProgramContentInfoList(LPVOID lpFindHandle);

KORVAL_EXTERN_C_END

#endif /* KORVAL_IPM_H */
