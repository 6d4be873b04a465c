/* KorvalSDK: The data a device keeps about one alarm-log entry: structured objects, pictures, fire, smoke and
 * temperature detections, cyber attacks, face and vehicle pass records. Included by KorvalSDK.h; do not include
 * directly.
 *
 * In the record the caller hands to KORVAL_FindNextAlarmRelatedDataInfo, every count is the capacity of the array
 * beside it on input, and every picture "Size" the capacity of the buffer beside it. The library fills the caller's
 * arrays and buffers and never keeps or replaces a pointer of the caller's. */
#ifndef KORVAL_ALARMDATA_H
#define KORVAL_ALARMDATA_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_MAX_PERSON_IDENTIFICATION_NUM 8
#define KORVAL_MAX_PERSON_IMAGE_NUM 8
#define KORVAL_OBJECT_FEATURE_LEN 1024

/* ------------------------------------------------------------------ pictures */

/* A picture or file of a record (720 bytes). pData holds udwSize bytes and a zero byte. */
typedef struct OvraFileInfo {
    CHAR szName[64];
    UINT32 udwSize;
    UINT32 udwType;
    UINT32 udwLastChange;
    BYTE *pData;
    CHAR szURL[512];
    BYTE byReserved[128];
} OvraFileInfo;

/* A picture of an alarm or of structured data (420 bytes). */
typedef struct AlarmImageInfo {
    UINT32 udwIndex;
    UINT32 udwType;
    UINT32 udwFormat;
    UINT32 udwWidth;
    UINT32 udwHeight;
    UINT32 udwCaptureTime;
    CHAR szURL[260];
    UINT32 udwSize;
    BYTE *pData;
    UINT32 udwDataType; /* fire, smoke and temperature pictures only */
    BYTE byReserved[124];
} AlarmImageInfo;

/* ------------------------------------------------------------------ structured objects */

/* A point of a rule (40 bytes). */
typedef struct SmartRulePoint {
    UINT32 udwX;
    UINT32 udwY;
    BYTE byReserved[32];
} SmartRulePoint;

/* The rule that found an object (80 bytes). The library does not hand out the points: pstPointList of the
 * caller's record is left as the caller set it. */
typedef struct SmartRuleInfo {
    UINT32 udwRuleType;
    UINT32 udwTrigerType;
    UINT32 udwPointNum;
    SmartRulePoint *pstPointList;
    BYTE byReserved[64];
} SmartRuleInfo;

/* The lane of a vehicle (64 bytes). */
typedef struct SmartLaneInfo {
    UINT32 udwID;
    CHAR szDescription[42];
    BYTE byReserved[18];
} SmartLaneInfo;

/* A face (1,452 bytes). */
typedef struct SingleFaceInfo {
    UINT32 udwFaceID;
    UINT32 udwFaceDoforPersonID;
    CHAR szPosition[64];
    UINT32 udwSmallPicAttachIndex;
    UINT32 udwLargePicAttachIndex;
    CHAR szFeaturVersion[64];
    BYTE byFeature[KORVAL_OBJECT_FEATURE_LEN];
    UINT32 udwGender;
    UINT32 udwAgeRange;
    UINT32 udwGlassFlag;
    UINT32 udwGlassesStyle;
    UINT32 udwMaskFlag;
    FLOAT fTemperature;
    UINT32 udwEmotion;
    UINT32 udwSmile;
    UINT32 udwAttractive;
    UINT32 udwSkinColor;
    UINT32 udwBeard;
    UINT32 udwHatStyle;
    UINT32 udwHatColor;
    BYTE byReserved1[104];
    SmartRuleInfo *pstRuleInfo;
    UINT32 udwFaceDoforNonMotorVehicleID;
    UINT32 udwFaceDoforVehicleID;
    BYTE byReserved2[116];
} SingleFaceInfo;

/* A person's body (1,468 bytes). */
typedef struct SinglePersonInfo {
    UINT32 udwPersonID;
    UINT32 udwPersonDoforFaceID;
    CHAR szPosition[64];
    UINT32 udwSmallPicAttachIndex;
    UINT32 udwLargePicAttachIndex;
    CHAR szFeaturVersion[64];
    BYTE byFeature[KORVAL_OBJECT_FEATURE_LEN];
    UINT32 udwGender;
    UINT32 udwAgeRange;
    UINT32 udwSleevesLength;
    UINT32 udwCoatColor;
    UINT32 udwTrousersLength;
    UINT32 udwTrousersColor;
    UINT32 udwBodyToward;
    UINT32 udwShoesTubeLength;
    UINT32 udwHairLength;
    UINT32 udwBagFlag;
    FLOAT fTemperature;
    UINT32 udwMaskFlag;
    UINT32 udwCoatTexture;
    UINT32 udwMovingDirection;
    BYTE byReserved1[116];
    SmartRuleInfo *pstRuleInfo;
    BYTE byReserved2[124];
} SinglePersonInfo;

/* A rider of a non-motor vehicle (172 bytes). */
typedef struct NonMotorPersonInfo {
    UINT32 udwGender;
    UINT32 udwAgeRange;
    UINT32 udwSleevesLength;
    UINT32 udwCoatColor;
    UINT32 udwTrousersLength;
    UINT32 udwTrousersColor;
    UINT32 udwBodyToward;
    UINT32 udwShoesTubeLength;
    UINT32 udwHairLength;
    UINT32 udwBagFlag;
    FLOAT fTemperature;
    UINT32 audwReserved[3];
    BYTE byReserved[116];
} NonMotorPersonInfo;

/* A non-motor vehicle (352 bytes). */
typedef struct SingleNonMotorVehInfo {
    UINT32 udwID;
    CHAR szPosition[64];
    UINT32 udwSmallPicAttachIndex;
    UINT32 udwLargePicAttachIndex;
    UINT32 udwSpeedType;
    UINT32 udwImageDirection;
    UINT32 udwNonVehicleType;
    BYTE byReserved1[128];
    UINT32 udwPersonOnNoVehicleNum;
    NonMotorPersonInfo *pstPersonOnNoVehicleInfoList;
    SmartRuleInfo *pstRuleInfo;
    SmartLaneInfo *pstLaneInfo;
    BYTE byReserved2[120];
} SingleNonMotorVehInfo;

/* A vehicle (1,712 bytes). */
typedef struct SingleVehInfo {
    UINT32 udwID;
    CHAR szPosition[64];
    UINT32 udwSmallPicAttachIndex;
    UINT32 udwLargePicAttachIndex;
    UINT32 udwPlatePicAttachIndex;
    CHAR szFeaturVersion[64];
    BYTE byFeature[KORVAL_OBJECT_FEATURE_LEN];
    UINT32 udwVehicleType;
    UINT32 udwVehicleColor;
    UINT32 udwSpeedUnit;
    FLOAT fSpeedValue;
    UINT32 udwSpeedType;
    CHAR szVehicleBrand[64];
    UINT32 udwImageDirection;
    BYTE byReserved1[128];
    CHAR szPlateNo[64];
    UINT32 udwPlateColor;
    UINT32 udwPlateType;
    BYTE byReserved2[128];
    SmartRuleInfo *pstRuleInfo;
    SmartLaneInfo *pstLaneInfo;
    BYTE byReserved3[120];
} SingleVehInfo;

/* The objects found in one scene and its pictures (296 bytes). */
typedef struct StructDataInfo {
    UINT32 udwFaceNum;
    SingleFaceInfo *pstFaceInfoList;
    UINT32 udwPersonNum;
    SinglePersonInfo *pstPersonInfoList;
    UINT32 udwNonMotorVehicleNum;
    SingleNonMotorVehInfo *pstNonMotorVehicleInfoList;
    UINT32 udwVehicleNum;
    SingleVehInfo *pstVehicleInfoList;
    BYTE byReserved1[128];
    UINT32 udwImageNum;
    AlarmImageInfo *pstImageInfoList;
    BYTE byReserved2[128];
} StructDataInfo;

/* ------------------------------------------------------------------ detections */

/* A cyber attack (268 bytes). */
typedef struct CyberAttackInfo {
    CHAR szAttackSrcIP[64];
    CHAR szAttackDstIP[64];
    UINT32 udwAttackProtocol;
    UINT32 udwAttackType;
    CHAR szAttackName[128];
    UINT32 udwAttackTime;
} CyberAttackInfo;

/* A point of a fire outline (8 bytes). */
typedef struct FirePointXY {
    INT32 dwX;
    INT32 dwY;
} FirePointXY;

/* A fire or smoke outline (140 bytes). */
typedef struct SmartFirePoint {
    UINT32 udwID;
    UINT32 udwNum;
    FirePointXY *pstPointList;
    BYTE byReserved[128];
} SmartFirePoint;

/* A channel that saw fire (536 bytes). The outlines are not handed out. */
typedef struct ConflagrationChannelInfo {
    UINT32 udwChannelID;
    FLOAT fLensView;
    UINT32 udwNum;
    SmartFirePoint *pstFirePointsInfoList;
    UINT32 udwImageNum;
    AlarmImageInfo *pstImageList;
    BYTE byReserved1[256];
    FLOAT fHorizontalFieldAngle;
    FLOAT fVerticalFieldAngle;
    BYTE byReserved2[248];
} ConflagrationChannelInfo;

/* A channel that saw smoke (276 bytes). The outlines are not handed out. */
typedef struct SmokeChannelInfo {
    UINT32 udwChannelID;
    UINT32 udwNum;
    SmartFirePoint *pstFirePointsInfoList;
    UINT32 udwImageNum;
    AlarmImageInfo *pstImageList;
    BYTE byReserved[256];
} SmokeChannelInfo;

/* A channel of a temperature rule (268 bytes). */
typedef struct TemperatureChannelInfo {
    UINT32 udwChannelID;
    UINT32 udwImageNum;
    AlarmImageInfo *pstImageList;
    BYTE byReserved[256];
} TemperatureChannelInfo;

/* Fire detections (264 bytes). */
typedef struct ConflagrationInfo {
    UINT32 udwChannelNum;
    ConflagrationChannelInfo *pstChannelList;
    BYTE byReserved[256];
} ConflagrationInfo;

/* Smoke detections (264 bytes). */
typedef struct SmokingInfo {
    UINT32 udwChannelNum;
    SmokeChannelInfo *pstChannelList;
    BYTE byReserved[256];
} SmokingInfo;

/* A temperature rule's result (292 bytes). */
typedef struct TemperatureInfo {
    UINT32 udwRuleType;
    UINT32 udwRuleId;
    UINT32 udwReferenceRuleId;
    UINT32 udwAlarmCondition;
    UINT32 udwValueType;
    FLOAT fAlarmValue;
    FLOAT fThreshold;
    UINT32 udwChannelNum;
    TemperatureChannelInfo *pstChannelList;
    BYTE byReserved[256];
} TemperatureInfo;

/* ------------------------------------------------------------------ pass records */

/* A time template of a library person (140 bytes). */
typedef struct PersonTimeTemplate {
    UINT32 udwBeginTime;
    UINT32 udwEndTime;
    UINT32 udwIndex;
    BYTE byReserved[128];
} PersonTimeTemplate;

/* An identity document of a library person (164 bytes). */
typedef struct PersonIdentification {
    UINT32 udwType;
    CHAR szNumber[128];
    BYTE byReserved[32];
} PersonIdentification;

/* A picture of a library person (852 bytes). */
typedef struct PersonImageInfo {
    UINT32 udwFaceID;
    OvraFileInfo stImage;
    INT32 dwModelStatus;
    BYTE byReserved[124];
} PersonImageInfo;

/* A custom value of a library person (388 bytes). */
typedef struct PersonCustomValue {
    UINT32 udwID;
    CHAR szValue[256];
    UINT32 udwModelStatus;
    BYTE byReserved[124];
} PersonCustomValue;

/* A person of a face library (11,308 bytes). */
typedef struct OvraPersonInfo {
    UINT32 udwPersonID;
    UINT32 udwLastChange;
    CHAR szPersonName[256];
    UINT32 udwGender;
    CHAR szBirthday[64];
    CHAR szNation[128];
    CHAR szProvince[128];
    CHAR szCity[128];
    BYTE byReserved1[256];
    UINT32 udwTimeTemplateNum;
    PersonTimeTemplate *pstTimeTemplateList;
    UINT32 udwIdentificationNum;
    PersonIdentification astIdentificationList[KORVAL_MAX_PERSON_IDENTIFICATION_NUM];
    UINT32 udwImageNum;
    PersonImageInfo astImageList[KORVAL_MAX_PERSON_IMAGE_NUM];
    UINT32 udwReqSeq;
    UINT32 udwIsMonitored;
    UINT32 udwBelongLibNum;
    UINT32 *pudwBelongLibIDList;
    UINT32 udwCustomNum;
    PersonCustomValue *pstCustomValueList;
    CHAR szTelephone[64];
    CHAR szAddress[256];
    UINT32 udwCardNum;
    UINT32 udwFingerprintNum;
    UINT32 udwType;
    CHAR szStaffNumber[32];
    CHAR szStaffBirthday[32];
    UINT32 udwDeptID;
    CHAR szDeptName[256];
    BYTE byReserved2[256];
    UINT32 udwVisitorCount;
    CHAR szCompany[256];
    UINT32 udwIntervieweeID;
    BYTE byReserved3[256];
    CHAR szDesc[480];
    CHAR szPersonCode[16];
    CHAR szRemarks[64];
    BYTE byReserved4[176];
} OvraPersonInfo;

/* A face that passed a channel, compared with a library person (13,792 bytes). A record that carries a feature
 * version holds it in szChannelName. */
typedef struct FacePassRecordInfo {
    UINT32 udwRecordID;
    UINT32 udwType;
    INT64 ddwPassingTime KORVAL_ALIGN8;
    UINT32 udwChannelID;
    CHAR szChannelName[128];
    UINT32 udwSimilarity;
    OvraPersonInfo stPersonInfo;
    OvraFileInfo stBigImage;
    OvraFileInfo stSmallImage;
    INT32 dwLeft;
    INT32 dwTop;
    INT32 dwRight;
    INT32 dwBottom;
    BYTE byReserved1[44];
    UINT32 udwFaceGender;
    UINT32 udwFaceAgeRange;
    UINT32 udwFaceGlassFlag;
    UINT32 udwFaceGlassesStyle;
    UINT32 udwFaceMaskFlag;
    FLOAT fFaceTemperature;
    UINT32 audwFaceReserved[5];
    BYTE byReserved2[112];
    UINT32 udwGender;
    UINT32 udwAgeRange;
    UINT32 udwSleevesLength;
    UINT32 udwCoatColor;
    UINT32 udwTrousersLength;
    UINT32 udwTrousersColor;
    UINT32 udwBodyToward;
    UINT32 udwShoesTubeLength;
    UINT32 udwHairLength;
    UINT32 udwBagFlag;
    UINT32 audwBodyReserved[4];
    BYTE byReserved3[364];
    CHAR szRelatedID[32];
    BYTE byReserved4[224];
} FacePassRecordInfo;

/* A vehicle that passed a channel (2,880 bytes). The panorama carries no data. */
typedef struct VehPassRecordInfo {
    UINT32 udwRecordID;
    UINT32 udwChannelID;
    UINT32 udwPassingTime;
    CHAR szChannelName[260];
    CHAR szPlate[16];
    UINT32 udwPlateColor;
    UINT32 udwPlateType;
    BYTE byReserved1[64];
    UINT32 udwVehicleType;
    UINT32 udwVehicleColor;
    UINT32 udwSpeedUnit;
    FLOAT fSpeedValue;
    UINT32 udwSpeedType;
    CHAR szVehicleBrand[64];
    UINT32 udwImageDirection;
    BYTE byReserved2[128];
    OvraFileInfo stPlateImage;
    OvraFileInfo stVehicleImage;
    OvraFileInfo stPanoImage;
    UINT32 udwMonitorReason;
    UINT32 udwMonitorAlarmType;
    UINT32 udwMemberID;
    CHAR szRelatedID[32];
    BYTE byReserved3[100];
} VehPassRecordInfo;

/* ------------------------------------------------------------------ the related data of an alarm */

/* Everything a device keeps about one alarm-log entry (2,148 bytes). */
typedef struct AlarmRelatedData {
    StructDataInfo stStructDataInfo;
    CyberAttackInfo stCyberAttackInfo;
    BYTE byCyberAttackReserved[264];
    ConflagrationInfo stConflagrationInfo;
    SmokingInfo stSmokingInfo;
    TemperatureInfo stTemperatureInfo;
    FacePassRecordInfo *pstFaceComparison;    /* required when the alarm has one */
    VehPassRecordInfo *pstVehicleComparison;  /* required when the alarm has one */
    BYTE byReserved[492];
} AlarmRelatedData;

/* Reads the data of one alarm-log entry once; FindNext hands it out (205 once it was handed out). FindNext
 * fails with 130 and the needed counts written back when an array is too small, and keeps the data, so the
 * call can be repeated with larger arrays. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmRelatedDataList(LPVOID lpUserID, UINT32 udwAlarmLogID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmRelatedDataInfo(LPVOID lpFindHandle,
                                                                  AlarmRelatedData *pstAlarmRelatedData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmRelatedDataList(LPVOID lpFindHandle);

KORVAL_EXTERN_C_END

#endif /* KORVAL_ALARMDATA_H */
