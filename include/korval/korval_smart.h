/* KorvalSDK: Records of the intelligent-analysis events devices push: persons and faces, face snapshots,
 * vehicles and parking, person verification at gates, the smart alarms (fire, people counting, behaviour
 * pictures, cyber attacks, smoking, temperature) and structured data; the smart subscription records; passenger-flow reports and the reports of TMS devices.
 * Included by KorvalSDK.h; do not include directly.
 *
 * Every list and picture a record points to belongs to the library and is valid only during the callback
 * that hands the record over: copy what you keep. Counts name only the entries the list holds. */
#ifndef KORVAL_SMART_H
#define KORVAL_SMART_H

KORVAL_EXTERN_C_BEGIN

/* ---- person events (the face pass records, library persons, pictures and structured objects are those of the
 * alarm-related data, korval_alarmdata.h) */

#define KORVAL_MAX_PERSON_EVENT_FACE 2
#define KORVAL_MAX_FINISH_FACE 40

/* A person event (28336 bytes): at most two faces and 40 finished face IDs. */
typedef struct PersonEventInfo {
    UINT32 udwID;
    UINT32 udwTimestamp;
    UINT32 udwNotificationType; /* 0xFFFFFFFF when none was sent */
    UINT32 udwFaceInfoNum;
    FacePassRecordInfo astFaceInfoList[KORVAL_MAX_PERSON_EVENT_FACE];
    UINT32 udwFinishFaceNum;
    UINT32 audwFinishFaceID[KORVAL_MAX_FINISH_FACE];
    CHAR szReference[480];
    BYTE byRes[92];
} PersonEventInfo;

/* Face detection abilities of a channel. */
typedef struct FaceDetectionCap {
    UINT32 udwIsSupport;
    UINT32 udwQualityAnalysisIsSupport;
    INT32 dwQualityAnalysisType;
    UINT32 udwAttributeAnalysisIsSupport;
    UINT32 audwAttributeAnalysisSkills[16];
    UINT32 udwFeaturelIsSupport;
    UINT32 udwRecognitionIsSupport;
    INT32 dwFaceRecognitionType;
    UINT32 udwPersonSnapshotSupport;
} FaceDetectionCap;

/* ---- face snapshots */

#define KORVAL_MAX_MEMBER_CUSTOM_VALUE 5
#define KORVAL_MAX_MEMBER_DATABASE 48

/* The library member a snapshot matched (5168 bytes). The member and semi pictures carry only the name,
 * the size and the data (no zero byte after it). */
typedef struct FaceMemberInfo {
    UINT32 udwReqSeq;
    UINT32 udwMemberID;
    CHAR szName[256];
    UINT32 udwGender; /* 255 when none was sent */
    CHAR szBirthday[31];
    CHAR szNation[256];
    CHAR szProvince[256];
    CHAR szCity[256];
    BYTE byRes1[257];
    UINT32 udwIdentificationType; /* 255 when none was sent */
    CHAR szIdentificationNumber[128];
    BYTE byRes2[128];
    OvraFileInfo stMemberImage;
    OvraFileInfo stSemiImage;
    UINT32 udwCustomNum;
    PersonCustomValue astCustomValueList[KORVAL_MAX_MEMBER_CUSTOM_VALUE];
    UINT32 udwIsMonitored;
    UINT32 udwDatabaseNum;
    UINT32 audwDatabaseID[KORVAL_MAX_MEMBER_DATABASE];
} FaceMemberInfo;

/* The pictures of a snapshot (1456 bytes). */
typedef struct SnapshotImageInfo {
    OvraFileInfo stBigImage;   /* data ends with a zero byte */
    OvraFileInfo stSmallImage; /* no zero byte after the data */
    UINT32 udwLeft;
    UINT32 udwTop;
    UINT32 udwRight;
    UINT32 udwBottom;
} SnapshotImageInfo;

/* A face snapshot (7420 bytes); the member and the similarity only for event type 2 (a match). */
typedef struct FaceSnapshotInfo {
    UINT32 udwRecordID;
    UINT32 udwRes1;
    UINT32 udwPassingTime;
    UINT32 udwEventType;
    UINT32 udwChannelID;
    UINT32 udwRes2;
    CHAR szChannelName[260];
    UINT32 udwSimilarity;
    FaceMemberInfo stMemberInfo;
    SnapshotImageInfo stSnapshotImage;
    BYTE byRes[508];
} FaceSnapshotInfo;

/* ---- vehicles and parking */

/* A vehicle recognition event (1016 bytes). */
typedef struct VehicleSnapshotInfo {
    CHAR szReference[480];
    UINT32 udwSrcID;
    UINT32 udwID;
    UINT32 udwTimestamp;
    UINT32 udwNotificationType; /* 255 when none was sent */
    UINT32 udwVehicleInfoNum;   /* entries in pstVehicleInfoList */
    VehPassRecordInfo *pstVehicleInfoList;
    BYTE byRes[512];
} VehicleSnapshotInfo;

/* A vehicle entering a parking lot (1700 bytes). */
typedef struct ParkEnterInfo {
    UINT32 udwEnterTime;
    OvraFileInfo stPlateImage;   /* data ends with a zero byte */
    OvraFileInfo stVehicleImage; /* data ends with a zero byte */
    BYTE byRes[256];
} ParkEnterInfo;

/* A vehicle leaving a parking lot (1840 bytes). */
typedef struct ParkExitInfo {
    UINT32 udwExitTime;
    UINT32 udwTotalAmount;
    UINT32 udwIsAlreadyPaid;
    UINT32 udwChargeRecordID;
    OvraFileInfo stPlateImage;   /* data ends with a zero byte */
    OvraFileInfo stVehicleImage; /* data ends with a zero byte */
    CHAR szOperatorName[128];
    BYTE byRes[256];
} ParkExitInfo;

/* A parking lot entrance or exit event (792 bytes); a block the device did not send is NULL. */
typedef struct ParkEventInfo {
    UINT32 udwID;
    UINT32 udwParkingLotID;
    CHAR szPlateNo[32];
    UINT32 udwVehicleType;
    UINT32 udwVehicleColor;
    BYTE byRes1[212];
    UINT32 udwInWhiteList;
    UINT32 udwInBlackList;
    CHAR szEntranceName[128];
    CHAR szLaneName[128];
    UINT32 udwCrossDirection;
    ParkEnterInfo *pstEnterInfo;
    ParkExitInfo *pstExitInfo;
    BYTE byRes2[256];
} ParkEventInfo;

/* ---- person verification at access gates */

/* A face feature (672 bytes). */
typedef struct CtrlFaceFeature {
    CHAR szFeatureVersion[32];
    BYTE byFeature[640]; /* at most 512 bytes are decoded */
} CtrlFaceFeature;

/* A face a gate captured (1636 bytes). */
typedef struct CtrlFaceInfo {
    UINT32 udwID;
    UINT32 udwTimestamp;
    UINT32 udwCapSrc;     /* 255 when none was sent */
    UINT32 udwFeatureNum; /* entries in pstFeatureList */
    CtrlFaceFeature *pstFeatureList;
    OvraFileInfo stPanoImage; /* data ends with a zero byte */
    OvraFileInfo stFaceImage; /* data ends with a zero byte */
    INT32 dwLeftTopX;
    INT32 dwLeftTopY;
    INT32 dwRightBottomX;
    INT32 dwRightBottomY;
    BYTE byRes1[32];
    FLOAT fTemperature;
    UINT32 udwMaskFlag; /* 0xFFFFFFFF when none was sent */
    BYTE byRes2[120];
} CtrlFaceInfo;

/* A temperature measured at a gate (272 bytes). */
typedef struct FaceTemperatureInfo {
    UINT32 udwRelativeFaceID;
    FLOAT fEnvTemperature;
    FLOAT fTemperatureThreshold;
    FLOAT fBodyTemperature;
    BYTE byRes[256];
} FaceTemperatureInfo;

/* An identity card read at a gate (1516 bytes). */
typedef struct IDCardInfo {
    UINT32 udwID;
    UINT32 udwTimestamp;
    UINT32 udwCapSrc;   /* 255 when none was sent */
    UINT32 udwCardType; /* 0xFFFFFFFF when none was sent */
    CHAR szCardID[32];
    UINT32 udwCardStatus;
    CHAR szName[256];
    UINT32 udwGender; /* 255 when none was sent */
    CHAR szBirthday[16];
    CHAR szResidentialAddress[128];
    CHAR szIdentityNo[32];
    CHAR szIssuingAuthority[128];
    CHAR szIssuingDate[16];
    CHAR szValidDateStart[16];
    CHAR szValidDateEnd[16];
    OvraFileInfo stIDImage; /* data ends with a zero byte */
    BYTE byRes[132];
} IDCardInfo;

/* The counters of a gate (148 bytes). */
typedef struct GateInfo {
    UINT32 udwID;
    UINT32 udwTimestamp;
    UINT32 udwCapSrc; /* 255 when none was sent */
    UINT32 udwInPersonCnt;
    UINT32 udwOutPersonCnt;
    BYTE byRes[128];
} GateInfo;

/* A library match of a gate passage (604 bytes). */
typedef struct LibMatInfo {
    UINT32 udwID;
    UINT32 udwLibID;
    UINT32 udwLibType;
    UINT32 udwMatchStatus; /* 255 when none was sent */
    UINT32 udwMatchPersonID;
    UINT32 udwMatchFaceID;
    CHAR szPersonName[256];
    UINT32 udwGender; /* 255 when none was sent */
    CHAR szCardID[32];
    CHAR szIdentityNo[32];
    CHAR szPersonCode[64];
    BYTE byRes1[64];
    UINT32 udwVerifyMode;
    BYTE byRes2[124];
} LibMatInfo;

/* A passage of a face gate (560 bytes). */
typedef struct PersonVerificationInfo {
    CHAR szReference[128];
    UINT32 udwSeq;
    UINT32 udwChannelID;
    CHAR szChannelName[256];
    UINT32 udwTimestamp;
    UINT32 udwNotificationType; /* 0xFFFFFFFF when none was sent */
    UINT32 udwFaceInfoNum;      /* entries in pstFaceInfoList */
    CtrlFaceInfo *pstFaceInfoList;
    UINT32 udwCardInfoNum;
    IDCardInfo *pstCardInfoList;
    UINT32 udwGateInfoNum;
    GateInfo *pstGateInfoList;
    UINT32 udwLibMatInfoNum;
    LibMatInfo *pstLibMatInfoList;
    UINT32 udwTemperatureInfoNum;
    FaceTemperatureInfo *pstTemperatureInfoList;
    BYTE byRes[120];
} PersonVerificationInfo;

/* ---- smart alarms */

/* How the smart alarms of the second kind begin (536 bytes). */
typedef struct SmartAlarmHead {
    CHAR szReference[260];
    UINT32 udwAlarmType; /* SDK alarm type; 65535 for an unknown name */
    KORVAL_ALIGN8 INT64 ddwTimeStamp;
    UINT32 udwSeq;
    UINT32 udwSourceID;
    CHAR szSourceName[256];
} SmartAlarmHead;

#define KORVAL_MAX_FIRE_POINT 16
#define KORVAL_MAX_FIRE_POSITION 16

/* A position of a fire point in one channel (140 bytes). */
typedef struct FirePositionInfo {
    UINT32 udwChannelId;
    INT32 dwX;
    INT32 dwY;
    BYTE byRes[128];
} FirePositionInfo;

/* A fire point (2500 bytes). */
typedef struct FirePointInfo {
    UINT32 udwChannelNum;
    FirePositionInfo astPositionList[KORVAL_MAX_FIRE_POSITION];
    BYTE byRes[256];
} FirePointInfo;

/* A fire alarm (40412 bytes). */
typedef struct ConflagrationAlarmInfo {
    CHAR szReference[260];
    UINT32 udwTimeStamp;
    UINT32 udwAlarmSeq;
    FLOAT fLongitude;
    FLOAT fLatitude;
    FLOAT fLensView;
    UINT32 udwNum;
    FirePointInfo astFirePointInfoList[KORVAL_MAX_FIRE_POINT];
    FLOAT fZoom;
    BYTE byRes[124];
} ConflagrationAlarmInfo;

/* A fire alarm of the second form (1112 bytes). */
typedef struct ConflagrationAlarmInfoV30 {
    SmartAlarmHead stHead;
    CHAR szDeviceID[32];
    CHAR szRelatedID[16];
    CHAR szDeviceCode[32];
    BYTE byRes1[224];
    FLOAT fLongitude;
    FLOAT fLatitude;
    UINT32 udwNum; /* entries in pstChannelList */
    ConflagrationChannelInfo *pstChannelList;
    FLOAT fZoom;
    BYTE byRes2[252];
} ConflagrationAlarmInfoV30;

/* People in one area (264 bytes). */
typedef struct AreaRuleData {
    UINT32 udwAreaID;
    UINT32 udwObjectNum;
    BYTE byRes[256];
} AreaRuleData;

/* People over one line (396 bytes). */
typedef struct LineRuleData {
    UINT32 udwLineID;
    CHAR szBeginPassTime[64];
    CHAR szEndPassTime[64];
    UINT32 udwObjectIn;
    UINT32 udwObjectOut;
    BYTE byRes[256];
} LineRuleData;

/* Area rule counts (576 bytes). */
typedef struct AreaRuleAlarmInfo {
    CHAR szReference[260];
    KORVAL_ALIGN8 INT64 ddwTimeStamp;
    UINT32 udwSeq;
    CHAR szDeviceID[32];
    UINT32 udwChannelID;
    UINT32 udwAreaNum; /* entries in pstAreaRuleDataList */
    AreaRuleData *pstAreaRuleDataList;
    BYTE byRes[256];
} AreaRuleAlarmInfo;

/* Line rule counts (576 bytes). */
typedef struct LineRuleAlarmInfo {
    CHAR szReference[260];
    KORVAL_ALIGN8 INT64 ddwTimeStamp;
    UINT32 udwSeq;
    CHAR szDeviceID[32];
    UINT32 udwChannelID;
    UINT32 udwLineNum; /* entries in pstLineRuleDataList */
    LineRuleData *pstLineRuleDataList;
    BYTE byRes[256];
} LineRuleAlarmInfo;

/* Crowd density counts (1680 bytes). */
typedef struct CrowdDensityAlarmInfo {
    CHAR szReference[260];
    KORVAL_ALIGN8 INT64 ddwTimeStamp;
    UINT32 udwSeq;
    UINT32 udwSrcID;
    CHAR szSrcName[64];
    UINT32 udwRelatedID;
    UINT32 udwRes1;
    UINT32 udwGroupID;
    KORVAL_ALIGN8 INT64 ddwBeginTime;
    KORVAL_ALIGN8 INT64 ddwEndTime;
    UINT32 udwObjectIn;
    UINT32 udwObjectOut;
    UINT32 udwTotalIn;
    UINT32 udwTotalOut;
    UINT32 udwAlarmThermal;
    BYTE byRes[1284];
} CrowdDensityAlarmInfo;

/* A people counting alarm (2840 bytes): udwKind says which part is filled (0 area rules, 1 line rules,
 * 2 crowd density). */
typedef struct PeopleCountAlarmInfo {
    UINT32 udwKind;
    UINT32 udwRes;
    AreaRuleAlarmInfo stAreaRule;
    LineRuleAlarmInfo stLineRule;
    CrowdDensityAlarmInfo stCrowdDensity;
} PeopleCountAlarmInfo;

/* A behaviour detection with its pictures: helmets, work clothes, telephoning, fast moving, falling objects,
 * falling over, loitering, sleeping, climbing, fighting, off duty (1360 bytes). */
typedef struct PicAlarmInfo {
    SmartAlarmHead stHead;
    CHAR szDeviceID[32];
    CHAR szRelatedID[16];
    BYTE byRes1[256];
    UINT32 udwImageNum; /* entries in pstImageList */
    AlarmImageInfo *pstImageList;
    BYTE byRes2[512];
} PicAlarmInfo;

/* A cyber attack alarm (1592 bytes). */
typedef struct IACAlarmInfo {
    SmartAlarmHead stHead;
    CHAR szRelatedID[16];
    CyberAttackInfo stCyberAttack;
    BYTE byRes[772];
} IACAlarmInfo;

/* A smoking alarm (1104 bytes). */
typedef struct SmokeAlarmInfo {
    SmartAlarmHead stHead;
    CHAR szDeviceID[32];
    CHAR szRelatedID[16];
    CHAR szDeviceCode[32];
    BYTE byRes[224];
    SmokingInfo stSmoking; /* "SmokingDetection": its channels */
} SmokeAlarmInfo;

/* A temperature detection alarm (1136 bytes). */
typedef struct TemperatureAlarmInfo {
    SmartAlarmHead stHead;
    CHAR szDeviceID[32];
    CHAR szRelatedID[16];
    CHAR szDeviceCode[32];
    BYTE byRes1[224];
    TemperatureInfo stTemperature; /* "TemperatureAlarmInfo": the rule and its channels */
    BYTE byRes2[4];
} TemperatureAlarmInfo;

/* ---- structured data */

/* The head of a structured-data push (664 bytes). */
typedef struct StructAlarmInfo {
    CHAR szReference[260];
    UINT32 udwTimeStamp;
    UINT32 udwSeq;
    UINT32 udwSrcID;
    CHAR szSrcName[260];
    UINT32 udwNotificationType; /* 0xFFFFFFFF when none was sent */
    CHAR szDeviceID[32];
    CHAR szRelatedID[64];
    UINT32 udwAlarmType; /* SDK alarm type; 65535 for an unknown name */
    BYTE byRes[28];
} StructAlarmInfo;

/* ---- smart subscriptions and channel statistics */

/* One smart subscription: the channel is read; the ID, the device's current and end time and the connection
 * kind (1 the long connection, 0 an ordinary subscription) are written by the subscription, and the ID
 * names it when it is cancelled. */
typedef struct SmartInfo {
    UINT32 udwChannelID;
    UINT32 udwSubscribeID;
    UINT32 udwCurrentTime;
    UINT32 udwEndTime;
    UINT32 udwConnectionKind;
} SmartInfo;

/* Subscribes a channel's smart events (pstSubscribeInfo: the number of smart type codes and the codes): the
 * device then posts them to the Ovra alarm server, or down the kept connection when it sees this host under
 * another address. The record's ID, times and connection kind are written. An ONVIF session answers 203. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SubscribeSmart(LPVOID lpUserID, const SubscribeInfo *pstSubscribeInfo,
                                                     SmartInfo *pstSmartInfo);
/* Cancels the subscription the record's ID names; an ID this session did not make answers 0xFFFFFFFF. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_UnsubscribeSmart(LPVOID lpUserID, const SmartInfo *pstSmartInfo);

/* The condition of one channel's passenger-flow statistics (32 bytes). */
typedef struct StatisticCond {
    INT32 dwChannelID;
    UINT32 udwStatisticsType; /* 0 entering counts, 1 leaving counts, 2 both */
    UINT32 udwFormType;       /* the report period, as the device defines it */
    KORVAL_ALIGN8 INT64 ddwBeginTime;
    KORVAL_ALIGN8 INT64 ddwEndTime;
} StatisticCond;

#define KORVAL_MAX_TRAFFIC_COUNT 60

/* One channel's passenger-flow counts (484 bytes): only the arrays the statistics type asks for are
 * written, from index 0; udwNum is the longer of the two lists the device sent. */
typedef struct TrafficStatisticData {
    UINT32 udwNum;
    UINT32 audwEnterCount[KORVAL_MAX_TRAFFIC_COUNT];
    UINT32 audwExitCount[KORVAL_MAX_TRAFFIC_COUNT];
} TrafficStatisticData;

/* ---- passenger flow ---------------------------------------------------------------------------------------- */

/* How often an ONVIF camera reports its counts, and whether it counts (8 bytes). */
typedef struct TrafficStatisticReportTime {
    UINT32 udwReportTime; /* seconds */
    UINT32 udwEnable;     /* 1 counting, 0 not */
} TrafficStatisticReportTime;

/* One passenger-flow report (40 bytes on 32-bit systems). */
typedef struct PassengerFlowStatisticData {
    UINT32 udwChannelID; /* the number the report's path starts with */
    UINT32 udwRes1;
    KORVAL_ALIGN8 INT64 ddwReportTime;
    INT32 dwInterval;
    INT32 dwInNum;
    INT32 dwOutNum;
    INT32 dwTotalInNum;
    INT32 dwTotalOutNum;
    UINT32 udwRes2;
} PassengerFlowStatisticData;

/* ---- TMS reports ------------------------------------------------------------------------------------------- */

/* TMS devices connect to the library's TMS server (first free port from 54000, or the port and address set with
 * KORVAL_SetListenPort and KORVAL_SetListenAddr, target KORVAL_LISTEN_TMS) and send face snapshots, heat maps,
 * car plates and structured video data. Every record and every picture or list it points to belongs to the
 * library and is valid only during the callback. */
#define KORVAL_TMS_PIC_COMMON_NUM 10
#define KORVAL_LISTEN_TMS 1       /* the TMS server */
#define KORVAL_LISTEN_DISCOVERY 2 /* the discovery layer */

/* A picture of a heat map or a car plate. */
typedef struct TmsPicture {
    UINT32 udwPicSize;
    BYTE *pPicData;
} TmsPicture;

/* One picture of a face snapshot (300 bytes on 32-bit systems). */
typedef struct TmsFaceSnapshotInfo {
    UINT32 udwFaceID;
    BYTE *pPicData;
    UINT32 udwPicSize;
    UINT32 udwImageType;
    UINT32 udwImageFormat;
    INT32 adwFaceArea[12]; /* left, top, right, bottom of the picture's face; the rest 0 */
    UINT32 udwImageWidth;
    UINT32 udwImageHeight;
    CHAR szCamID[32];
    CHAR szRecordID[32];
    CHAR szTollgateID[32];
    CHAR szPassTime[32]; /* the picture's */
    UINT32 udwFaceNum;   /* the snapshot's face count for a picture of image type 1, else 0 */
    CHAR szDevIP[16];    /* the sender's address */
    BYTE byRes[76];
} TmsFaceSnapshotInfo;

/* A heat map (420 bytes on 32-bit systems). */
typedef struct HeatMapInfo {
    UINT32 udwPicNum; /* 1 to 10 */
    CHAR szDevID[32];
    CHAR szRecordID[16];
    CHAR szCollectTime[20];
    UINT32 udwColumns;
    UINT32 udwRows;
    UINT32 udwHoldTime;
    CHAR szDevIP[16];
    BYTE byRes[240];
    TmsPicture astPic[KORVAL_TMS_PIC_COMMON_NUM];
} HeatMapInfo;

/* A car plate (760 bytes on 32-bit systems). */
typedef struct CarPlateInfo {
    UINT32 udwPicNum; /* 1 to 10 */
    CHAR szCamID[32];
    CHAR szRecordID[32];
    CHAR szTollgateID[32];
    CHAR szPassTime[18];
    CHAR szLaneID[18];
    CHAR szCarPlate[32];
    CHAR szDevIP[16];
    UINT32 udwPlateColor;
    BYTE byRes[492];
    TmsPicture astPic[KORVAL_TMS_PIC_COMMON_NUM];
} CarPlateInfo;

typedef struct TmsStrutCommonHeader {
    CHAR szPlaceCode[32];
    CHAR szPlaceName[128];
    CHAR szLaneDirection[32];
    CHAR szDirection[32];
    CHAR szDirectionName[32];
    CHAR szDevID[32];
    CHAR szLaneID[32];
    CHAR szLaneType[32];
    CHAR szLaneDescription[128];
} TmsStrutCommonHeader;

/* A vehicle of structured video data (864 bytes). */
typedef struct TmsStrutVehicle {
    CHAR szAppearTime[32];
    CHAR szDisAppearTime[32];
    CHAR szRedLightStartTime[32];
    CHAR szRedLightEndTime[32];
    CHAR szRedLightTime[32];
    CHAR szIdentifyTime[32];
    CHAR szCorrectTime[32];
    CHAR szLimitedSpeed[32];
    CHAR szMarkedSpeed[32];
    CHAR szVehicleSpeed[32];
    CHAR szVehicleType[32];
    CHAR szLogoAreaPosition[32];
    CHAR szColorOfCarBody[32];
    CHAR szDriverSunVisorStatus[32];
    CHAR szCodriverSunVisorStatus[32];
    CHAR szDriverSeatBeltStatus[32];
    CHAR szCodriverSeatBeltStatus[32];
    CHAR szDriverMobileStatus[32];
    CHAR szYellowPlateMarkStatus[32];
    CHAR szPendantStatus[32];
    CHAR szAimStatus[32];
    CHAR szDangerousGoodsMarkStatus[32];
    CHAR szLaneQueueLength[32];
    BYTE byRes[128];
} TmsStrutVehicle;

typedef struct TmsStrutNonVehicle {
    CHAR szAppearTime[32];
    CHAR szDisAppearTime[32];
    CHAR szDirectionType[32];
    CHAR szSpeed[32];
    BYTE byRes[128];
} TmsStrutNonVehicle;

typedef struct TmsStrutPerson {
    CHAR szAppearTime[32];
    CHAR szDisAppearTime[32];
    CHAR szMovingDirection[32];
    BYTE byRes[128];
} TmsStrutPerson;

typedef struct TmsStrutFace {
    CHAR szAppearTime[32];
    CHAR szDisAppearTime[32];
    BYTE byRes[128];
} TmsStrutFace;

typedef struct TmsStrutPicture {
    UINT32 udwPicSize;
    BYTE *pPicData; /* one byte longer than the picture, zero-terminated */
    BYTE byRes[256];
} TmsStrutPicture;

/* Structured video data (3,412 bytes on 32-bit systems). Each count says how many items its list holds. */
typedef struct VideoStrutInfo {
    UINT32 udwPicNum; /* 1 to 10 */
    TmsStrutCommonHeader stCommonHeader;
    BYTE byRes1[128];
    UINT32 udwVehicleNum;
    TmsStrutVehicle *pstVehicles;
    UINT32 udwNonVehicleNum;
    TmsStrutNonVehicle *pstNonVehicles;
    UINT32 udwPersonNum;
    TmsStrutPerson *pstPersons;
    UINT32 udwFaceNum;
    TmsStrutFace *pstFaces;
    CHAR szDevIP[16];
    BYTE byRes2[112];
    TmsStrutPicture astPic[KORVAL_TMS_PIC_COMMON_NUM];
} VideoStrutInfo;

/* lpUserID is NULL for reports delivered to the process-wide callbacks. */
typedef VOID(KORVAL_STDCALL *KORVAL_PassengerFlowStatisticCallBack_PF)(LPVOID lpUserID,
                                                                       PassengerFlowStatisticData *pstInfo,
                                                                       LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_FaceSnapshotCallBack_PF)(LPVOID lpUserID, TmsFaceSnapshotInfo *pstInfo,
                                                             LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_HeatMapCallBack_PF)(LPVOID lpUserID, HeatMapInfo *pstInfo, LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_CarPlateCallBack_PF)(LPVOID lpUserID, CarPlateInfo *pstInfo, LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_VideoStrutCallBack_PF)(LPVOID lpUserID, VideoStrutInfo *pstInfo,
                                                           LPVOID lpUserData);

/* Subscribes the device to passenger-flow reports (a null callback unsubscribes). Only devices that support the
 * subscription accept it: an Ovra session answers 203. The passenger-flow server listens on one port on IPv4 and
 * IPv6; where this host has no IPv6 it listens on IPv4 only, and a session reached over IPv6 then fails with
 * KORVAL_E_INIT_FAILED, its device not asked. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPassengerFlowStatisticCallBack(
    LPVOID lpUserID, KORVAL_PassengerFlowStatisticCallBack_PF cbPassengerFlowCallBack, LPVOID lpUserData);

/* With a user handle the callback serves reports from that device's address (an Ovra session keeps no TMS
 * callbacks: its reports are not delivered). With NULL it serves every TMS device, and from then on all four
 * kinds go to the process-wide callbacks. A null callback switches the kind off. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetFaceSnapshotCallBack(LPVOID lpUserID,
                                                              KORVAL_FaceSnapshotCallBack_PF cbFaceSnapshotCallBack,
                                                              LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetHeatMapCallBack(LPVOID lpUserID, KORVAL_HeatMapCallBack_PF cbHeatMapCallBack,
                                                         LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetCarPlateCallBack(LPVOID lpUserID,
                                                          KORVAL_CarPlateCallBack_PF cbCarPlateCallBack,
                                                          LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetVideoStrutCallBack(LPVOID lpUserID,
                                                            KORVAL_VideoStrutCallBack_PF cbVideoStrutCallBack,
                                                            LPVOID lpUserData);

/* Target KORVAL_LISTEN_TMS: the TMS server binds exactly this port (1 to 65535) and, with KORVAL_SetListenAddr,
 * this dotted IPv4 address ("" for every local address) from now on; a running server is restarted on them, and
 * TRUE means it listens there (FALSE with 207 when it cannot bind them: no TMS server runs until a change or a
 * callback setter starts it again). Target KORVAL_LISTEN_DISCOVERY: the local port (0 any) and address the
 * discovery layer's searches and address changes send from. Another target, port or address text: FALSE with
 * 102, nothing changed (KORVAL_SetListenAddr: 102 also for a null address). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetListenPort(INT32 dwListenType, UINT32 udwPort);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetListenAddr(INT32 dwListenType, const CHAR *pszAddr);

/* A pass record of an access-control device, as the pass-record walk hands it over. */
typedef PersonVerificationInfo PersonVerifyInfo;

/* ---- access control: door opening, pass records, verification templates */

#define KORVAL_MAX_VERIFY_MODE 6
#define KORVAL_MAX_VERIFY_TIME_SECTION 8
#define KORVAL_MAX_VERIFY_DAY 8
#define KORVAL_MAX_VERIFY_TEMPLATE 64 /* entries of TemplateBasicInfoList */

/* One time section of a day and the verification modes that apply in it (348 bytes). */
typedef struct VerifyTmplTimeSection {
    CHAR szBegin[32];
    CHAR szEnd[32];
    UINT32 udwVerifyModeNum; /* at most 6 when read */
    UINT32 audwVerifyModeList[KORVAL_MAX_VERIFY_MODE];
    BYTE byRes[256];
} VerifyTmplTimeSection;

/* One day of a verification template (3048 bytes). */
typedef struct VerifyTmplDayInfo {
    UINT32 udwID;  /* the day number */
    UINT32 udwNum; /* time sections used, at most 8 */
    VerifyTmplTimeSection astTimeSectionInfos[KORVAL_MAX_VERIFY_TIME_SECTION];
    BYTE byRes[256];
} VerifyTmplDayInfo;

/* One verification template (24656 bytes), with its week plan. Counts read from the device are cut to their
 * arrays; nothing after the eighth day is touched. */
typedef struct TemplateCfgInfo {
    UINT32 udwID;
    CHAR szName[256];
    UINT32 udwLastChange;
    UINT32 udwEnabled;
    UINT32 udwNum; /* days used, at most 8 */
    VerifyTmplDayInfo astDays[KORVAL_MAX_VERIFY_DAY];
} TemplateCfgInfo;

/* The name of one verification template (520 bytes). */
typedef struct VerifyTmplBasicInfo {
    UINT32 udwID;
    CHAR szName[256];
    UINT32 udwLastChange;
    BYTE byRes[256];
} VerifyTmplBasicInfo;

/* The device's verification templates (33284 bytes): at most 64; udwNum names the entries written. */
typedef struct TemplateBasicInfoList {
    UINT32 udwNum;
    VerifyTmplBasicInfo astTemplates[KORVAL_MAX_VERIFY_TEMPLATE];
} TemplateBasicInfoList;

/* Opens the door of an access-control device. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_RemoteOpened(LPVOID lpUserID);
/* The device's pass records for the conditions; pstQueryResultInfo gets the device's Total and Offset and, in
 * udwNum, the records the handle holds. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPassRecordList(LPVOID lpUserID, QueryCondList *pstQueryInfo,
                                                           ListQueryResult *pstQueryResultInfo);
/* The next pass record into the caller's record and arrays. On input each count is the capacity of its array
 * (and each face's udwFeatureNum the capacity of its feature array); every pointer stays the caller's. An array
 * too small, or a picture for a null pcData (picture buffers must hold the picture, under 2 MiB), answers 130
 * with the counts and sizes needed written back; a null array (or a face's null feature array) where the record
 * has entries answers 101. In both cases the record stays for the next call. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPassRecordInfo(LPVOID lpFindHandle, PersonVerifyInfo *pstPersonVerifyInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePassRecordList(LPVOID lpFindHandle);
/* A pass-record picture by its path into pstFileInfo->pcData, whose capacity is udwSize on input: 130 with the
 * size needed in udwSize when it is smaller (or pcData is null), 210 for an empty picture. A path with a ".."
 * segment, or one too long for the request, answers 102. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPerosonVerifyPic(LPVOID lpUserID, const CHAR *pcPicPath,
                                                          OvraFileInfo *pstFileInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVerifyTemplateCfg(LPVOID lpUserID, UINT32 udwTemplateID,
                                                           TemplateCfgInfo *pstTemplateCfgInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVerifyTemplateCfg(LPVOID lpUserID, UINT32 udwTemplateID,
                                                              TemplateCfgInfo *pstTemplateCfgInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVerifyTmplBasicInfoList(LPVOID lpUserID,
                                                                 TemplateBasicInfoList *pstTemplateBasicInfoList);

/* ---- smart alarm callbacks ----------------------------------------------------------------------------------
 * The device pushes these kinds to the library's Ovra alarm server (or down its long connection) while a
 * subscription asks for them. Each setter starts what its kind needs and keeps the pair in the device; a null
 * callback switches the kind off for that device. Callbacks run on the kind's report thread (the structured
 * kind on four threads, so its callbacks may overlap); the record and what it points to are valid only during
 * the call. A setter whose server or report thread does not start answers FALSE with last error 207. */
typedef VOID(KORVAL_STDCALL *KORVAL_FGAlarmMessCallBack_PF)(LPVOID lpUserID, PersonVerificationInfo *pstInfo,
                                                            LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_PersonAlarmMessCallBack_PF)(LPVOID lpUserID, PersonEventInfo *pstInfo,
                                                                LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_StructAlarmMessCallBack_PF)(LPVOID lpUserID, StructAlarmInfo *pstAlarmInfo,
                                                                StructDataInfo *pstStructDataInfo,
                                                                LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_PicAlarmMessCallBack_PF)(LPVOID lpUserID, PicAlarmInfo *pstInfo,
                                                             LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_SmokeAlarmMessCallBack_PF)(LPVOID lpUserID, SmokeAlarmInfo *pstInfo,
                                                               LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_TemperatureDetcCallBack_PF)(LPVOID lpUserID, TemperatureAlarmInfo *pstInfo,
                                                                LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_ConflagrationAlarmMessCallBack_PF)(LPVOID lpUserID,
                                                                       ConflagrationAlarmInfo *pstInfo,
                                                                       LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_ConflagrationAlarmMessCallBack_PF_V30)(LPVOID lpUserID,
                                                                           ConflagrationAlarmInfoV30 *pstInfo,
                                                                           LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_PeopleCountAlarmMessCallBack_PF)(LPVOID lpUserID, PeopleCountAlarmInfo *pstInfo,
                                                                     LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_IACAlarmMessCallBack_PF)(LPVOID lpUserID, IACAlarmInfo *pstInfo,
                                                             LPVOID lpUserData);
/* The face and vehicle callbacks are also given a null pointer and the record's size (7424 and 1020). */
typedef VOID(KORVAL_STDCALL *KORVAL_FaceAlarmMessCallBack_PF)(LPVOID lpUserID, FaceSnapshotInfo *pstInfo,
                                                              LPVOID pReserved, UINT32 udwSize, LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_VehicleAlarmMessCallBack_PF)(LPVOID lpUserID, VehicleSnapshotInfo *pstInfo,
                                                                 LPVOID pReserved, UINT32 udwSize,
                                                                 LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_ParkEventCallBack_PF)(LPVOID lpUserID, ParkEventInfo *pstInfo,
                                                          LPVOID lpUserData);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmFGCallBack(LPVOID lpUserID, KORVAL_FGAlarmMessCallBack_PF pfAlarmMessCB,
                                                         LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPersonAlarmCallBack(LPVOID lpUserID,
                                                             KORVAL_PersonAlarmMessCallBack_PF pfAlarmMessCB,
                                                             LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetStructAlarmCallBack(LPVOID lpUserID,
                                                             KORVAL_StructAlarmMessCallBack_PF pfAlarmMessCB,
                                                             LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPicAlarmCallBack(LPVOID lpUserID, KORVAL_PicAlarmMessCallBack_PF pfAlarmMessCB,
                                                          LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSmokeAlarmCallBack(LPVOID lpUserID,
                                                            KORVAL_SmokeAlarmMessCallBack_PF pfAlarmMessCB,
                                                            LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetTemperatureDetcCallBack(LPVOID lpUserID,
                                                                 KORVAL_TemperatureDetcCallBack_PF pfAlarmMessCB,
                                                                 LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetConflagrationAlarmCallBack(
    LPVOID lpUserID, KORVAL_ConflagrationAlarmMessCallBack_PF pfAlarmMessCB, LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetConflagrationAlarmCallBackV30(
    LPVOID lpUserID, KORVAL_ConflagrationAlarmMessCallBack_PF_V30 pfAlarmMessCB, LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPeopleCountAlarmCallBack(LPVOID lpUserID,
                                                                  KORVAL_PeopleCountAlarmMessCallBack_PF pfAlarmMessCB,
                                                                  LPVOID lpUserData);
/* Also refuses a null lpUserData (102). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetIACAlarmDataCallBack(LPVOID lpUserID, KORVAL_IACAlarmMessCallBack_PF pfAlarmMessCB,
                                                              LPVOID lpUserData);
/* One pair for the whole process (the last set wins); the handle is only checked. The report thread is started
 * before the handle is looked at. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetFaceAlarmCallBack(LPVOID lpUserID, KORVAL_FaceAlarmMessCallBack_PF pfAlarmMessCB,
                                                           LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetVehicleAlarmCallBack(LPVOID lpUserID,
                                                              KORVAL_VehicleAlarmMessCallBack_PF pfAlarmMessCB,
                                                              LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetParkEventCallBack(LPVOID lpUserID, KORVAL_ParkEventCallBack_PF pfAlarmMessCB,
                                                           LPVOID lpUserData);

KORVAL_EXTERN_C_END

#endif /* KORVAL_SMART_H */
