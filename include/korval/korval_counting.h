/* KorvalSDK: What a channel's intelligent analysis supports (the smart capability record and its list form), the
 * passenger-flow statistics of one channel and of a multi-channel search, the device's position, compass angle and
 * WiFi-sniffer stations, the attribute collection and people-counting rules reached by command code, and the
 * crowd-density groups with their alarm levels. Included by KorvalSDK.h; do not include directly.
 *
 * Every count beside a pointer is the capacity of the caller's array on entry and the number written on return; a
 * read whose array is missing or too small fails with 130 and writes the count it needs. */
#ifndef KORVAL_COUNTING_H
#define KORVAL_COUNTING_H

KORVAL_EXTERN_C_BEGIN

/* ------------------------------------------------------------------ smart capabilities */

#define KORVAL_SMART_CAP_TRACK_MODE_NUM 8
#define KORVAL_SMART_CAP_DETECT_OBJECT_NUM 3

/* Each group is filled from the capability object of its name; a group or key the device does not send leaves
 * what the caller put there. */
typedef struct SmartIntrusionCap {
    UINT32 udwSupportCfg;
    INT32 dwPecentMin;
    INT32 dwPecentMax;
    INT32 dwThresholdMin;
    INT32 dwThresholdMax;
    UINT32 udwMode;
    UINT32 audwReserved[7];
} SmartIntrusionCap;

typedef struct SmartCrossLineCap {
    UINT32 udwSupportCfg;
    UINT32 udwMode;
    UINT32 audwReserved[7];
} SmartCrossLineCap;

typedef struct SmartPassengerFlowCap {
    UINT32 udwIsSupport;
    UINT32 audwReserved[8];
} SmartPassengerFlowCap;

typedef struct SmartAudioCap {
    UINT32 udwIsSupport;
    INT32 dwDiffMin;
    INT32 dwDiffMax;
} SmartAudioCap;

typedef struct SmartObjTrackCap {
    UINT32 udwIsSupport;
    UINT32 audwMode[KORVAL_SMART_CAP_TRACK_MODE_NUM];
    INT32 dwTrackTimeMin;
    INT32 dwTrackTimeMax;
} SmartObjTrackCap;

typedef struct SmartMixDetectionCap {
    UINT32 udwIsSupported;
    UINT32 audwReserved[32];
} SmartMixDetectionCap;

typedef struct SmartMasterSlaveCap {
    UINT32 udwSupportMode;
    UINT32 audwReserved[8];
} SmartMasterSlaveCap;

typedef struct SmartAttrOverlayCap {
    UINT32 udwSupport;
    UINT32 audwReserved[8];
} SmartAttrOverlayCap;

/* Entering and leaving a zone. */
typedef struct SmartZoneCap {
    UINT32 udwSupportCfg;
    UINT32 udwMode;
    UINT32 audwReserved[4];
} SmartZoneCap;

typedef struct SmartLinesCountingCap {
    UINT32 udwSupportLinesPeopleCounting;
    UINT32 udwMaxLineNum;
    UINT32 audwReserved[8];
} SmartLinesCountingCap;

typedef struct SmartAreasCountingCap {
    UINT32 udwSupportAreasPeopleCounting;
    UINT32 udwMaxAreaNum;
    UINT32 audwReserved[8];
} SmartAreasCountingCap;

typedef struct SmartCrowdDensityCap {
    UINT32 udwSupportCrowdDensity;
    UINT32 audwReserved[8];
} SmartCrowdDensityCap;

typedef struct SmartAccessElevatorCap {
    UINT32 udwSupportAccessElevator;
    UINT32 audwReserved[4];
} SmartAccessElevatorCap;

typedef struct SmartMotionDetectionCap {
    UINT32 udwSupportCfg;
    UINT32 audwSupportDetectObjectList[KORVAL_SMART_CAP_DETECT_OBJECT_NUM];
    UINT32 udwSupportAudioLinkagePlan;
    UINT32 udwSupportLightLinkagePlan;
    UINT32 audwReserved[16];
} SmartMotionDetectionCap;

typedef struct SmartFallingObjectsCap {
    UINT32 udwSupportFallingObjectsDetection;
    UINT32 audwReserved[4];
} SmartFallingObjectsCap;

typedef struct SmartTrafficMonitoringCap {
    UINT32 udwIsSupported;
    UINT32 udwDetectionType;
    UINT32 udwMaxRuleNum;
    UINT32 udwMaxLaneNum;
} SmartTrafficMonitoringCap;

/* What one channel's intelligent analysis supports (1724 bytes): KORVAL_GetDeviceCapability with
 * KORVAL_CAP_SMART needs a buffer of the whole record. */
typedef struct SmartCapInfo {
    FaceDetectionCap stFaceDetection; /* korval_smart.h */
    UINT32 audwFaceDetectionRes[64];
    SmartIntrusionCap stIntrusionDetection;
    SmartCrossLineCap stCrossLineDetection;
    SmartPassengerFlowCap stPassengerFlow;
    SmartAudioCap stAudioDetection;
    SmartObjTrackCap stObjTrack;
    SmartMixDetectionCap stMixDetection;
    SmartMasterSlaveCap stMasterSlaveLinkage;
    SmartAttrOverlayCap stObjectAttributeOverlayStream;
    SmartZoneCap stAccessZone;
    SmartZoneCap stLeaveZone;
    SmartLinesCountingCap stLinesPeopleCounting;
    SmartAreasCountingCap stAreasPeopleCounting;
    SmartCrowdDensityCap stCrowdDensity;
    SmartAccessElevatorCap stAccessElevator;
    SmartMotionDetectionCap stSmartMotionDetection;
    SmartFallingObjectsCap stFallingObjectsDetection;
    SmartTrafficMonitoringCap stTrafficMonitoring;
    UINT32 audwReserved[170];
} SmartCapInfo;

typedef struct SmartChnCapInfo {
    UINT32 udwChannelID;
    SmartCapInfo stCapInfo;
} SmartChnCapInfo;

/* KORVAL_GetDevConfig_V30 with KORVAL_CMD_V30_GET_SMART_CAP: mode 0 fills one entry per channel the device
 * reports (udwNum the entries filled, or with 130 the number needed); mode 2 fills the first entry's capability
 * record for the channel asked (it needs udwNum of at least 1 and an array). The reserved bytes make the record
 * the 520 bytes the command asks for. */
typedef struct SmartCapList {
    UINT32 udwNum;
    SmartChnCapInfo *pstCapInfoList;
    BYTE byRes[512];
} SmartCapList;

/* ------------------------------------------------------------------ passenger-flow statistics */

/* One channel of a multi-channel search (72 bytes); only the channel ID is sent. */
typedef struct TrafficStatisticChannel {
    UINT32 udwChannelID;
    BYTE byRes[68];
} TrafficStatisticChannel;

/* The condition of a multi-channel statistics search (32 bytes on 32-bit systems). */
typedef struct MultiTrafficStatisticCond {
    UINT32 udwChannelNum;
    TrafficStatisticChannel *pstChannelList;
    UINT32 udwStatisticsType; /* 0 entering counts, 1 leaving counts, 2 both */
    UINT32 udwStatisticsUnit;
    KORVAL_ALIGN8 INT64 ddwBeginTime;
    KORVAL_ALIGN8 INT64 ddwEndTime;
} MultiTrafficStatisticCond;

/* One result of a multi-channel search (500 bytes): at most 60 counts per array, the rest 0. */
typedef struct TrafficStatisticInfo {
    UINT32 udwSearchStatus;
    INT32 dwID; /* the channel */
    UINT32 udwTimeSection;
    UINT32 audwEnterCountList[KORVAL_MAX_TRAFFIC_COUNT];
    UINT32 audwExitCountList[KORVAL_MAX_TRAFFIC_COUNT];
    BYTE byRes[8];
} TrafficStatisticInfo;

typedef struct GeolocationInfo {
    FLOAT fLongitude;
    FLOAT fLatitude;
} GeolocationInfo;

/* The WiFi sniffer's stations (dwNums never above KORVAL_MAX_SNIFFER_MAC_NUM). */
typedef MACListInfo WifiSnifferMacList;

/* ------------------------------------------------------------------ attribute collection (codes 524, 525) */

typedef struct FaceAttrCollect {
    UINT32 udwIsEnableGender;
    UINT32 udwIsEnableAge;
    UINT32 udwIsEnableGlasses;
    UINT32 udwIsEnableMaskFlag;
    UINT32 udwIsEnableTemp;
    BYTE byRes[256];
} FaceAttrCollect;

typedef struct PedestrianAttrCollect {
    UINT32 udwIsEnableGender;
    UINT32 udwIsEnableAge;
    UINT32 udwIsEnableMaskFlag;
    UINT32 udwIsEnableUpperColor;
    UINT32 udwIsEnableLowerColor;
    UINT32 udwIsEnableUpClothesTexture;
    UINT32 udwIsEnableUpperClothingStyle;
    UINT32 udwIsEnableLowerClothingStyle;
    UINT32 udwIsEnableShoes;
    UINT32 udwIsEnableBodyAngle;
    UINT32 udwIsEnableBagInfo;
    UINT32 udwIsEnableHairStyle;
    UINT32 udwIsEnableDirection;
    BYTE byRes[256];
} PedestrianAttrCollect;

typedef struct NonMotorVehicleAttrCollect {
    UINT32 udwIsEnableGender;
    UINT32 udwIsEnableAge;
    UINT32 udwIsEnableUpperColor;
    UINT32 udwIsEnableUpperClothingStyle;
    UINT32 udwIsEnableNonVehicleType;
    UINT32 udwIsEnableDirection;
    UINT32 udwIsEnableSpeed;
    UINT32 udwEnablePlateNumber;
    UINT32 udwEnablePlateType;
    UINT32 udwEnablePlateColor;
    UINT32 udwEnableLaneNo;
    UINT32 udwEnablePeccancy;
    BYTE byRes[256];
} NonMotorVehicleAttrCollect;

typedef struct VehicleAttrCollect {
    UINT32 udwIsEnableLogo;
    UINT32 udwIsEnableVehicleType;
    UINT32 udwIsEnableVehicleColor;
    UINT32 udwIsEnablePlateNumber;
    UINT32 udwIsEnablePlateType;
    UINT32 udwIsEnablePlateColor;
    UINT32 udwIsEnableDirection;
    UINT32 udwIsEnableSpeed;
    UINT32 udwEnableSunVisor;
    UINT32 udwEnableSeatBelt;
    UINT32 udwEnableDriverMobile;
    UINT32 udwEnableAim;
    UINT32 udwEnablePendant;
    UINT32 udwEnableLaneNo;
    UINT32 udwEnablePeccancy;
    UINT32 udwEnableYellowPlateMark;
    UINT32 udwEnableVehicleBrandType;
    UINT32 udwEnableDangerousGoodsMark;
    BYTE byRes[256];
} VehicleAttrCollect;

/* Which target attributes a channel's analysis collects (1732 bytes). */
typedef struct AttrCollectInfo {
    UINT32 udwAttributeAll;
    FaceAttrCollect stFaceAttribute;
    PedestrianAttrCollect stPedestrianAttribute;
    NonMotorVehicleAttrCollect stNonMotorVehicleAttribute;
    VehicleAttrCollect stVehicleAttribute;
    BYTE byRes[512];
} AttrCollectInfo;

/* ------------------------------------------------------------------ people counting (codes 532 to 537) */

/* One counting area and its polygon (PointInfo: korval_voice.h). */
typedef struct AreaRuleInfo {
    UINT32 udwID;
    INT32 dwEnabled;
    UINT32 udwPointNum;
    PointInfo *pstPointList;
    BYTE byRes[1024];
} AreaRuleInfo;

typedef struct AreaPeopleCountRuleInfo {
    INT32 dwEnabled;
    UINT32 udwReportInterval;
    UINT32 udwAreaNum;
    AreaRuleInfo *pstAreaRuleInfoList;
    BYTE byRes[512];
} AreaPeopleCountRuleInfo;

typedef struct LineRuleInfo {
    UINT32 udwID;
    INT32 dwEnabled;
    UINT32 udwInDirection;
    UINT32 udwStatisticType;
    PointInfo stStartPoint;
    PointInfo stEndPoint;
    BYTE byRes[512];
} LineRuleInfo;

typedef struct LinePeopleCountRuleInfo {
    INT32 dwEnabled;
    UINT32 udwReportInterval;
    UINT32 udwLineNum;
    LineRuleInfo *pstLineRuleInfoList;
    BYTE byRes[512];
} LinePeopleCountRuleInfo;

/* The timed reset of the line counters (324 bytes); the time is the device's own text. */
typedef struct LinePeopleCountResetInfo {
    UINT32 udwTimingResetEnabled;
    CHAR szResetTime[64];
    BYTE byRes[256];
} LinePeopleCountResetInfo;

/* ------------------------------------------------------------------ crowd density */

#define KORVAL_MAX_CROWD_RULE_NUM 64

/* The counting rules of one channel in a group (392 bytes). */
typedef struct ChannelRuleInfo {
    UINT32 udwChannelID;
    UINT32 udwRuleNum; /* at most 64; a write refuses more with 102 */
    UINT32 audwRuleList[KORVAL_MAX_CROWD_RULE_NUM];
    BYTE byRes[128];
} ChannelRuleInfo;

/* One alarm level of a group. */
typedef struct CrowdDensityAlarmRule {
    INT32 dwEnabled;
    UINT32 udwAlarmThermal; /* the threshold */
    BYTE byRes[128];
} CrowdDensityAlarmRule;

/* A crowd-density group (1004 bytes on 32-bit systems): udwChannelRuleNum is the capacity of the caller's
 * channel-rule array on entry (which must exist, also for a group without rules) and the number of rules on
 * return. */
typedef struct CrowdDensityGroupInfo {
    UINT32 udwGroupID;
    CHAR szGroupName[64];
    UINT32 udwStatisticalType;
    UINT32 udwChannelRuleNum;
    ChannelRuleInfo *pstChannelRuleInfoList;
    CrowdDensityAlarmRule stMinorAlarmRuleInfo;
    CrowdDensityAlarmRule stMajorAlarmRuleInfo;
    CrowdDensityAlarmRule stCriticalAlarmRuleInfo;
    BYTE byRes1[256];
    UINT32 udwReportInterval;
    BYTE byRes2[256];
} CrowdDensityGroupInfo;

/* The linkage actions of one group for one alarm level (657916 bytes: keep arrays of it on the heap). */
typedef struct CrowdDensityGroupLinkage {
    UINT32 udwGroupID;
    MonitorLinkageActionList stLinkageActionList;
    BYTE byRes[512];
} CrowdDensityGroupLinkage;

/* Codes 538, 541 and 544 (the minor, major and critical alarm): every group's linkage actions. */
typedef struct CrowdDensityGroupsLinkageActionList {
    UINT32 udwGroupNum;
    CrowdDensityGroupLinkage *pstGroupLinkageList;
    BYTE byRes[256];
} CrowdDensityGroupsLinkageActionList;

/* ------------------------------------------------------------------ exports */

/* One channel's counts over a time range; any failure of the request is last error 0xFFFFFFFF. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTrafficStatistic(LPVOID lpUserID, StatisticCond *pstStatisticCond,
                                                          TrafficStatisticData *pstTrafficStatistic);
/* Resets a channel's counters (an older device's reset is tried when the newer one fails). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ResetPassengerFlow(LPVOID lpUserID, UINT32 dwChannelID);
/* ONVIF sessions only; Ovra sessions answer 203. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTrafficStatisticReportTime(LPVOID lpUserID, UINT32 dwChannelID,
                                                                    TrafficStatisticReportTime *reportTimeValue);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetTrafficStatisticReportTime(LPVOID lpUserID, UINT32 dwChannelID,
                                                                    TrafficStatisticReportTime *pstReportTimeValue);
/* Not supported by any device class (203): KORVAL_StartMultiTrafficStatistic is its working form. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartTrafficStatistic(LPVOID lpUserID, StatisticCond *pstStatisticCond,
                                                            UINT32 *searchID);
/* A multi-channel search: start it, poll its percent, walk its results, stop it. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartMultiTrafficStatistic(LPVOID lpUserID,
                                                                 MultiTrafficStatisticCond *pstStatisticCond,
                                                                 UINT32 *searchID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTrafficStatisticProgress(LPVOID lpUserID, UINT32 udwSearchID,
                                                                  UINT32 *progress);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopTrafficStatistic(LPVOID lpUserID, UINT32 udwSearchID);
/* An empty result list ends the Find with last error 11. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindTrafficStatisticInfoList(LPVOID lpUserID, UINT32 udwSearchID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextTrafficStatisticInfo(LPVOID lpFindHandle,
                                                                   TrafficStatisticInfo *pstStatisticInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseTrafficStatisticInfo(LPVOID lpFindHandle);
/* The channel is not used by these three. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetGeolocationInfo(LPVOID lpUserID, UINT32 dwChannelID,
                                                         GeolocationInfo *pstGeolocationInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCompassInfo(LPVOID lpUserID, UINT32 dwChannelID, FLOAT *pfCompassInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetWifiSnifferMacList(LPVOID lpUserID, UINT32 dwChannelID,
                                                            WifiSnifferMacList *pstMACList);

/* Crowd-density groups: a device without groups ends the Find with last error 205; FindNext needs a channel-rule
 * array of the group's size (130 with the size written, the group stays). */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCrowdDensityGroupList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCrowdDensityGroupInfo(LPVOID lpFindHandle,
                                                                    CrowdDensityGroupInfo *pstCrowdDensityGroupInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCrowdDensityGroupList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddCrowdDensityGroupInfo(LPVOID lpUserID,
                                                               CrowdDensityGroupInfo *pstCrowdDensityGroupInfo,
                                                               UINT32 *pUdwGroupID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyCrowdDensityGroupInfo(LPVOID lpUserID,
                                                                  CrowdDensityGroupInfo *pstCrowdDensityGroupInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteCrowdDensityGroupInfo(LPVOID lpUserID, UINT32 udwGroupID);
/* 130 with the needed count when the channel-rule array is missing or too small, 202 when the device's counts
 * disagree. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCrowdDensityGroupInfo(LPVOID lpUserID, UINT32 udwGroupID,
                                                               CrowdDensityGroupInfo *pstCrowdDensityGroupInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ResetLinesPeopleCounting(LPVOID lpUserID, UINT32 dwChannelID);

KORVAL_EXTERN_C_END

#endif /* KORVAL_COUNTING_H */
