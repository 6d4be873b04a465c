/* KorvalSDK: The face, vehicle, non-motor-vehicle and person pass records a smart device keeps, with their
 * pictures. Included by KorvalSDK.h; do not include directly.
 *
 * Lists are walked with Find / FindNext / FindClose. FindNext reports the end of a list, and a handle of another
 * family, with last error 205; a closed handle gives 101200.
 *
 * Pictures and riders handed to the caller: in each slot the caller wants, pData points to its buffer and udwSize
 * holds the buffer's capacity on entry (face, non-motor-vehicle and person records); a picture that does not fit
 * is left out, udwSize then still reads the picture's size, and the record is consumed. PersonOnNoVehicleNum is on
 * entry the capacity of the riders array. Vehicle records take buffers of at least the picture memory
 * (SDKDevConfig's udwPicMemPreSet, 3 MiB unless set) and consult no capacity. Inline pictures are always smaller
 * than the picture memory; larger ones arrive with udwSize 0 and no data. The panoramas carry no data.  */
#ifndef KORVAL_PASSRECORD_H
#define KORVAL_PASSRECORD_H

KORVAL_EXTERN_C_BEGIN

/* The cursor form of a record query (12,688 bytes): udwLimit records after (or before, by udwDirection) the
 * record udwSinceID; at most the first 48 conditions are sent. QryType 8 and 16 take comma-separated alarm-type
 * and alarm-sub-type codes. */
typedef struct SmartCursorCond {
    UINT32 udwNum;
    UINT32 udwSinceID;
    UINT32 udwDirection;
    UINT32 udwLimit;
    QueryCondInfo astQueryCondList[KORVAL_MAX_SMART_QUERY_COND_NUM];
} SmartCursorCond;

/* Face attributes (156 bytes). */
typedef struct FaceAttr {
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
    BYTE byReserved[104];
} FaceAttr;

/* Body attributes (172 bytes). */
typedef struct PersonAttr {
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
    BYTE byReserved[128];
} PersonAttr;

/* ------------------------------------------------------------------ face pass records */

/* The library member a face was compared with and the snapshot (6,884 bytes). */
typedef struct CompareInfo {
    UINT32 udwSimilarity;
    FaceMemberInfo stMemberInfo;
    SnapshotImageInfo stSnapshotImage;
    BYTE byAreaReserved[128];
    BYTE byReserved[128];
} CompareInfo;

/* One face pass record (7,420 bytes). The person and the two attribute blocks come only with the offset form;
 * FindNext fills the caller's records they point to, and a record with a person needs pstPersonInfo. Not
 * delivered: the member's IsMonitored and second picture, the URL, Type and LastChange of the member picture,
 * Type and LastChange of the snapshot pictures. */
typedef struct FaceAlarmLogInfo {
    UINT32 udwRecordID;
    UINT32 udwType;
    UINT32 udwPassingTime;
    UINT32 udwRes1;
    UINT32 udwChannelID;
    UINT32 udwRes2;
    CHAR szChannelName[260];
    CompareInfo stCompareInfo;
    PersonInfo *pstPersonInfo;
    FaceAttr *pstFaceAttr;
    PersonAttr *pstPersonAttr;
    BYTE byReserved[240];
} FaceAlarmLogInfo;

/* ------------------------------------------------------------------ vehicle pass records */

/* One vehicle pass record: the record of the alarm-related data (2,880 bytes). The plate and vehicle pictures
 * come inline; the panorama as its name, size and URL only. */
typedef VehPassRecordInfo VehicleRecordInfo;

/* ------------------------------------------------------------------ non-motor-vehicle and person pass records */

/* One non-motor vehicle that passed (2,316 bytes). udwPersonOnNoVehicleNum: on entry the capacity of
 * pstPersonOnNoVehicleList, afterwards the riders written there. The panorama carries no data. */
typedef struct NonVehRecordInfo {
    UINT32 udwRecordID;
    UINT32 udwPassingTime;
    CHAR szChannelName[260];
    UINT32 udwID;
    CHAR szPosition[64];
    UINT32 udwSmallPicAttachIndex;
    UINT32 udwLargePicAttachIndex;
    UINT32 udwSpeedType;
    UINT32 udwImageDirection;
    UINT32 udwNonVehicleType;
    BYTE byAttributeReserved[128];
    UINT32 udwPersonOnNoVehicleNum;
    PersonAttr *pstPersonOnNoVehicleList; /* a rider's Temperature is not sent */
    BYTE byVehicleReserved[128];
    OvraFileInfo stNoMotorVehicleImage;
    OvraFileInfo stPanoImage;
    BYTE byReserved[256];
} NonVehRecordInfo;

/* One person that passed (3,012 bytes); of the face attributes only Gender to Temperature are sent. The
 * panorama carries no data. */
typedef struct PersonPassRecordInfo {
    UINT32 udwRecordID;
    UINT32 udwPassingTime;
    CHAR szChannelName[260];
    FaceAttr stFaceAttr;
    PersonAttr stPersonAttr;
    OvraFileInfo stFaceImage;
    OvraFileInfo stPersonImage;
    OvraFileInfo stPanoImage;
    BYTE byReserved[256];
} PersonPassRecordInfo;

/* ------------------------------------------------------------------ exports */

/* One page by offset; the page totals go to pstResultInfo also when the page is empty (then 205). */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFaceRecordDetailList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                                ListQueryResult *pstResultInfo);
/* One page by cursor; an empty page is a handle whose first FindNext reports the end. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFaceRecordDetailList_V30(LPVOID lpUserID, SmartCursorCond *pstFindCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextFaceRecordDetail(LPVOID lpFindHandle,
                                                               FaceAlarmLogInfo *pstAlarmLogInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseFaceRecordDetail(LPVOID lpFindHandle);
/* A picture of a face record into pstFileInfo's buffer (udwSize its capacity on entry): 130 and the size needed
 * in udwSize when it does not fit; -1 for a picture of no size or of the picture memory or more. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetFaceRecordImageInfo(LPVOID lpUserID, UINT32 udwRecordID, UINT32 udwType,
                                                             OvraFileInfo *pstFileInfo);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVehicleRecordInfoList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                                 ListQueryResult *pstResultInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVehicleRecordInfoList_V30(LPVOID lpUserID,
                                                                     SmartCursorCond *pstFindCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVehicleRecordInfo(LPVOID lpFindHandle,
                                                                VehicleRecordInfo *pstMonitorInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVehicleRecordList(LPVOID lpFindHandle);
/* The vehicle picture of a record, as KORVAL_GetFaceRecordImageInfo. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVehicleRecordImageInfo(LPVOID lpUserID, UINT32 udwRecordID,
                                                                OvraFileInfo *pstFileInfo);

/* pstFindCond's Num becomes the conditions sent (at most 48). */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindNonVehRecordList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                            ListQueryResult *pstResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextNonVehRecordInfo(LPVOID lpFindHandle, NonVehRecordInfo *pstRecordInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseNonVehRecordList(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonRecordList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                            ListQueryResult *pstResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonRecordInfo(LPVOID lpFindHandle,
                                                               PersonPassRecordInfo *pstRecordInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonRecordList(LPVOID lpFindHandle);

KORVAL_EXTERN_C_END

#endif /* KORVAL_PASSRECORD_H */
