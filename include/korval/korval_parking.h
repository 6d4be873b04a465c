/* KorvalSDK: A parking controller's lots, entrances and lanes, its pass records, plate checks, barriers and
 * charging; the domes linked to a box camera, the manual link, a channel's smart working status and its attribute
 * monitor; a channel's face feature galleries and the face database import report. Included by KorvalSDK.h; do
 * not include directly.
 *
 * Every count written back is the number of entries filled, never more than the record holds. */
#ifndef KORVAL_PARKING_H
#define KORVAL_PARKING_H

KORVAL_EXTERN_C_BEGIN

/* ------------------------------------------------------------------ parking lots, entrances, lanes */

#define KORVAL_PARK_LOT_NUM 16
#define KORVAL_PARK_ENTRANCE_NUM 32
#define KORVAL_PARK_LANE_NUM 4
#define KORVAL_PARK_TIME_SECTION_NUM 4
#define KORVAL_PARK_LANE_DEV_NUM 4

typedef struct LaneTimeSection {
    CHAR szBegin[64];
    CHAR szEnd[64];
} LaneTimeSection;

typedef struct LetThroughRule {
    UINT32 udwType;
    UINT32 udwNum;
    LaneTimeSection astTimeSectionList[KORVAL_PARK_TIME_SECTION_NUM];
} LetThroughRule;

typedef struct VehicleLaneInfo {
    UINT32 udwVehicleLaneID;
    CHAR szName[128];
    UINT32 udwType;
    UINT32 udwNum;
    LaneTimeSection astEnableTimeSectionList[KORVAL_PARK_TIME_SECTION_NUM];
    LetThroughRule stTempVehicleLetThrough;
    LetThroughRule stRegularVehicleLetThrough;
    UINT32 udwDevNum;
    UINT32 audwDevIDList[KORVAL_PARK_LANE_DEV_NUM];
} VehicleLaneInfo;

typedef struct VehicleLaneList {
    UINT32 udwNum;
    VehicleLaneInfo astVehicleLaneInfoList[KORVAL_PARK_LANE_NUM];
} VehicleLaneList;

typedef struct ParkEntrLaneInfo {
    UINT32 udwParkingLotID;
    UINT32 udwEntranceID;
    UINT32 udwNum;
    VehicleLaneInfo astVehicleLaneInfoList[KORVAL_PARK_LANE_NUM];
} ParkEntrLaneInfo;

typedef struct ParkLaneCond {
    UINT32 udwParkingLotID;
    UINT32 udwEntranceID;
} ParkLaneCond;

typedef struct SpaceInfo {
    UINT32 udwTotalParkingSpaceNum;
    UINT32 udwRemainingParkingSpaceNum;
    UINT32 udwReservedParkingSpaceNum;
    UINT32 udwRemainingReservedParkingSpaceNum;
} SpaceInfo;

typedef struct ParkInfo {
    UINT32 udwParkingLotID;
    CHAR szName[260];
    UINT32 udwTotalParkingSpaceNum;
    UINT32 udwRemainingParkingSpaceNum;
    UINT32 udwReservedParkingSpaceNum;
    UINT32 udwRemainingReservedParkingSpaceNum;
    UINT32 udwMainParkingLotID;
} ParkInfo;

typedef struct ParkInfoList {
    UINT32 udwNum;
    ParkInfo astParkInfoList[KORVAL_PARK_LOT_NUM];
} ParkInfoList;

typedef struct ParkEntranceInfo {
    UINT32 udwParkingLotEntranceID;
    CHAR szName[260];
    UINT32 udwVehicleLaneNum;
} ParkEntranceInfo;

typedef struct ParkEntranceInfoList {
    UINT32 udwNum;
    ParkEntranceInfo astParkEntranceInfoList[KORVAL_PARK_ENTRANCE_NUM];
} ParkEntranceInfoList;

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetParkInfoList(LPVOID lpUserID, ParkInfoList *pstParkInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetParkEntranceInfoList(LPVOID lpUserID, UINT32 udwParkingLotID,
                                                              ParkEntranceInfoList *pstParkEntranceInfoList);
/* 101 when the device sends no lane list. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetParkLaneInfoList(LPVOID lpUserID, ParkLaneCond *pstParkLaneCond,
                                                          VehicleLaneList *pstVehicleLaneList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_GetEntrLaneInfo(LPVOID lpUserID, ParkEntrLaneInfo *pstParkEntrLaneInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_GetRmnSpace(LPVOID lpUserID, UINT32 udwParkingLotID,
                                                       SpaceInfo *pstSpaceInfo);

/* ------------------------------------------------------------------ pass records, plate checks, charging */

/* Pictures below 1,400,000 Base64 characters are delivered: at most KORVAL_PARK_PICTURE_SIZE bytes with their zero
 * byte, which a caller's buffer must hold. One not delivered keeps the size announced: 0, or above that. */
#define KORVAL_PARK_PICTURE_SIZE 1050000

typedef struct AbnChgRuleQueryCond {
    UINT32 udwParkingLotID;
    UINT32 udwType;
} AbnChgRuleQueryCond;

typedef struct ChgRuleInfo {
    UINT32 udwNum;
    UINT32 udwType;
} ChgRuleInfo;

typedef struct AbnChgRuleInfo {
    UINT32 udwID;
    CHAR szName[128];
    UINT32 udwChargeAmount;
    CHAR szDescription[512];
    UINT32 udwIsDefaultRule;
} AbnChgRuleInfo;

/* The pictures of an entry or exit are filled only when both of its buffers (pData) are given. */
typedef struct MatchInfo {
    UINT32 udwIsWhiteList;
    UINT32 udwIsBlackList;
    UINT32 udwParkingTime;
    ParkEnterInfo *pstEnterInfo; /* may be NULL */
    ParkExitInfo *pstExitInfo;   /* may be NULL */
} MatchInfo;

typedef struct SnapRecordID {
    UINT32 udwEnterID;
    UINT32 udwExitID;
} SnapRecordID;

/* stPlateImage.pData, when given, receives stPlateImage.udwSize bytes; the pointer itself is never changed. */
typedef struct ParkPassRecordInfo {
    UINT32 udwRecordID;
    OvraFileInfo stPlateImage;
    CHAR szPlateNo[16];
    CHAR szName[128];
    UINT32 udwVehicleType;
    UINT32 udwVehicleColor;
    UINT32 udwIsBlackList;
    UINT32 udwIsWhiteList;
    CHAR szParkingLotName[260];
    UINT32 udwCrossDirection;
    UINT32 udwPassTime;
    CHAR szEntranceName[260];
} ParkPassRecordInfo;

typedef struct ChgAmount {
    UINT32 udwAmount;
    UINT32 udwManualPayment;
    UINT32 udwSelfhelpPayment;
} ChgAmount;

typedef struct TmpVehChgRecord {
    UINT32 udwRecordID;
    CHAR szPlateNo[16];
    UINT32 udwVehicleType;
    UINT32 udwChargeTime;
    INT64 sdwParkingTime KORVAL_ALIGN8;
    UINT32 udwAmount;
    CHAR szAbnormalRuleName[128];
    UINT32 udwChargeType;
    CHAR szParkingLot[260];
    CHAR szOperator[260];
    UINT32 udwFree;
} TmpVehChgRecord;

typedef struct ShiftInfo {
    CHAR szName[260];
    UINT32 udwAmount;
} ShiftInfo;

typedef struct ChgInfo {
    CHAR szPlate[16];
    UINT32 udwAmount;
    UINT32 udwAbnormalRuleID;
    UINT32 udwIsFree;
    INT64 sdwParkingTime KORVAL_ALIGN8;
} ChgInfo;

typedef struct PayOrder {
    CHAR szOrderNo[128];
    UINT32 udwOrderStatus;
    CHAR szPlateNo[128];
    UINT32 udwPayType;
    CHAR szPayTradeNo[128];
    UINT32 udwTotalAmount;
    UINT32 udwDiscountAmount;
} PayOrder;

typedef struct PayOrderCost {
    UINT32 udwTotalAmount;
    UINT32 udwEnterTime;
    UINT32 udwExitLimitTime;
} PayOrderCost;

typedef struct AbnPayInfo {
    UINT32 udwType;
    UINT32 udwVehicleType;
    UINT32 udwParkingTime;
    UINT32 udwAmount;
    UINT32 udwAbnormalRuleID;
    UINT32 udwExitID;
} AbnPayInfo;

/* Rules: 205 when the device has none; FindNext ends with 11. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PARK_FindAbnChgRuleList(LPVOID lpUserID, AbnChgRuleQueryCond *pstQueryCondtion,
                                                                ChgRuleInfo *pstChgRuleInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_FindNextAbnChgRuleInfo(LPVOID lpFindHandle,
                                                                  AbnChgRuleInfo *pstAbnChgRuleInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_FindCloseAbnChgRuleList(LPVOID lpFindHandle);

/* Pass records: 205 when the device has none (Total and Offset already written); FindNext ends with 11. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PARK_FindPassRecordList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                                ListQueryResult *pstQueryResultNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_FindNextPassRecordInfo(LPVOID lpFindHandle,
                                                                  ParkPassRecordInfo *pstPassRecordInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_FindClosePassRecordList(LPVOID lpFindHandle);

/* Temporary-vehicle charges: 205 when the device has none; FindNext ends with 205. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PARK_FindTmpVehChgRecordList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                                     ChgAmount *pstChgAmount,
                                                                     ListQueryResult *pstQueryResultNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_FindNextTmpVehChgRecordInfo(LPVOID lpFindHandle,
                                                                       TmpVehChgRecord *pstTmpVehChgRecord);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_FindCloseTmpVehChgRecordList(LPVOID lpFindHandle);

/* Corrects a recognised plate; the entry and exit parts of the answer go where pstMatchInfo points. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_SetEntrExitRecordInfo(LPVOID lpUserID, UINT32 udwRecordID, CHAR *pszPlateNo,
                                                                 UINT32 udwType, MatchInfo *pstMatchInfo);
/* pstVehImage->pData must be a buffer of KORVAL_PARK_PICTURE_SIZE bytes (NULL is 102); 205 without a picture. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_GetVehSnapImage(LPVOID lpUserID, UINT32 udwRecordID,
                                                           OvraFileInfo *pstVehImage);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_GetShiftInfo(LPVOID lpUserID, ShiftInfo *pstShiftInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_SetShift(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_ManCmpEntrExitData(LPVOID lpUserID, SnapRecordID *pstSnapRecordID,
                                                              MatchInfo *pstMatchInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_IssueGateInfo(LPVOID lpUserID, UINT32 udwLaneID, UINT32 udwCommand);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_CalculateAmount(LPVOID lpUserID, UINT32 udwVehicleType,
                                                           INT64 sdwParkingTime, UINT32 *pudwAmount);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PARK_ModifyChgInfo(LPVOID lpUserID, UINT32 udwRecordID, ChgInfo *pstChgInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_IssuePayOrder(LPVOID lpUserID, PayOrder *pstPayOrder, PayOrderCost *pstCost);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetAbnPayAmount(LPVOID lpUserID, AbnPayInfo *pstAbnPayInfo, UINT32 *pudwAmount);

/* ------------------------------------------------------------------ box-dome linkage, working status */

#define KORVAL_LINK_DOME_NUM 8
#define KORVAL_SMART_WORKING_ID_NUM 512

typedef struct LinkPoint {
    INT32 dwX;
    INT32 dwY;
} LinkPoint;

typedef struct LinkRectangle {
    LinkPoint stTopLeft;
    LinkPoint stBotRight;
} LinkRectangle;

typedef struct ManualLinkInfo {
    UINT32 udwType;
    LinkPoint stPoint;
    LinkRectangle stRectangle;
} ManualLinkInfo;

/* Each count is at most 512; a larger one is refused with 102. */
typedef struct SmartWorkingStatus {
    UINT32 udwEnableNum;
    UINT32 audwEnableIDs[KORVAL_SMART_WORKING_ID_NUM];
    UINT32 udwDisableNum;
    UINT32 audwDisableIDs[KORVAL_SMART_WORKING_ID_NUM];
} SmartWorkingStatus;

/* Command codes 508 (read) and 509 (write). */
typedef struct SmartAttrMaskCfg {
    UINT32 udwCondition;
} SmartAttrMaskCfg;

typedef struct SmartAttrTempCfg {
    UINT32 udwCondition;
    CHAR szThreshold[64];
    CHAR szRange[64];
} SmartAttrTempCfg;

typedef struct SmartAttrMonitorCfg {
    SmartAttrMaskCfg stMaskCfg;
    SmartAttrTempCfg stTempCfg;
    BYTE byRes[1536];
} SmartAttrMonitorCfg;

/* Command code 547. szPIN is the dome's password as the device reports it: it is written only into this record. */
typedef struct DomeInfo {
    UINT32 udwDomeID;
    CHAR szIPAddr[64];
    CHAR szUserName[64];
    CHAR szPIN[64];
    UINT32 udwHttpPort;
    UINT32 udwZoomCoefficient;
    BYTE byRes[144];
} DomeInfo;

typedef struct BoxDomeLinkageInfo {
    UINT32 udwLinkDomeNum;
    DomeInfo astDomeInfo[KORVAL_LINK_DOME_NUM];
} BoxDomeLinkageInfo;

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ManualLink(LPVOID lpUserID, UINT32 udwChannelID,
                                                 ManualLinkInfo *pstManualLinkInfo);
/* 11 when the device counts functions without sending their IDs. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSmartWorkingStatus(LPVOID lpUserID, UINT32 udwChannelID,
                                                            SmartWorkingStatus *pstSmartWorkingStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSmartWorkingStatus(LPVOID lpUserID, UINT32 udwChannelID,
                                                            SmartWorkingStatus *pstSmartWorkingStatus);

/* ------------------------------------------------------------------ face feature galleries */

/* *pudwGalleyNum receives the number of galleries the device reports; none is 11. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFaceFeatureList(LPVOID lpUserID, UINT32 dwChannelID,
                                                            UINT32 *pudwGalleyNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextFaceFeatureInfo(LPVOID lpFindHandle, FaceGalleyInfo *pstFaceGalleyInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseFaceFeatureList(LPVOID lpFindHandle);
/* Uploads the file at pcFilePath as the channel's feature gallery; the path is only read. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetFaceFeatureFile(LPVOID lpUserID, UINT32 dwChannelID, CHAR *pcFilePath);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteFaceFeatureFile(LPVOID lpUserID, UINT32 dwChannelID);

/* ------------------------------------------------------------------ face database import report */

/* udwNum is the number of databases the device reports; the list holds those it sent. */
typedef struct FaceImportInfo {
    UINT32 udwMaxMemberNum;
    UINT32 udwImportedSum;
    UINT32 udwNum;
} FaceImportInfo;

typedef struct FaceDBImportMemberInfo {
    UINT32 udwID;
    UINT32 udwImportedNum;
    BYTE byRes[128];
} FaceDBImportMemberInfo;

/* udwTimeOut (seconds) bounds the whole request; a report that does not arrive in time is 114. No databases is
 * 11, with the summary filled. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFaceDBImportMemberList(LPVOID lpUserID, UINT32 udwTimeOut,
                                                                   FaceImportInfo *pstFaceImportInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextFaceDBImportMember(LPVOID lpFindHandle,
                                                                 FaceDBImportMemberInfo *pstFaceGalleyInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseFaceDBImportMemberList(LPVOID lpFindHandle);

KORVAL_EXTERN_C_END

#endif /* KORVAL_PARKING_H */
