/* KorvalSDK: Searches a smart device runs over what it stored: cross-line and intrusion pictures, object
 * searches, search by image against libraries or pass records, and the structured data of one object.
 * Included by KorvalSDK.h; do not include directly.
 *
 * A search is started (the device answers its ID), polled for its progress, read page by page through
 * Find / FindNext / FindClose and stopped. A find handle does not depend on the search: it stays valid until
 * FindClose. Every pointer in a record handed to FindNext is the caller's and is never replaced; the library
 * copies into what it points to. */
#ifndef KORVAL_SEARCH_H
#define KORVAL_SEARCH_H

KORVAL_EXTERN_C_BEGIN

/* ---- cross-line, intrusion and object searches */

/* Start of a cross-line or intrusion picture search (16 bytes): udwNum IDs at pudwIDList. */
typedef struct PicSearchStartInfo {
    UINT32 udwNum;
    UINT32 *pudwIDList;
    UINT32 udwBegin;
    UINT32 udwEnd;
} PicSearchStartInfo;

/* Start of an object search (16 bytes): udwNum conditions at pstQueryCondList, all of them sent. QryType 8
 * takes a comma-separated list of alarm-type codes. */
typedef struct ObjectSearchStartInfo {
    UINT32 audwReserved[2];
    UINT32 udwNum;
    QueryCondInfo *pstQueryCondList;
} ObjectSearchStartInfo;

/* One result page of a search (12 bytes). */
typedef struct PicQueryCond {
    UINT32 udwSearchID;
    UINT32 udwLimit;
    UINT32 udwOffset;
} PicQueryCond;

/* The page as the device reported it (8 bytes). */
typedef struct PicQueryResult {
    UINT32 udwTotal;
    UINT32 udwNum;
} PicQueryResult;

/* A cross-line or intrusion picture (272 bytes). pcPicData is the caller's buffer of at least
 * KORVAL_MAX_SEARCH_PICTURE bytes; udwSize receives the picture's size when one was copied. */
#define KORVAL_MAX_SEARCH_PICTURE 786432
typedef struct PicDataInfo {
    UINT32 udwID;
    UINT32 udwTime;
    UINT32 udwSize;
    CHAR szName[256];
    BYTE *pcPicData;
} PicDataInfo;

/* One object of an object-search result (5712 bytes): its picture and its four structured parts. */
typedef struct SearchObjectInfo {
    UINT32 udwObjectID;
    OvraFileInfo stObjectPicture;
    UINT32 udwObjectType;
    SingleFaceInfo stFaceInfo;
    SinglePersonInfo stPersonInfo;
    SingleNonMotorVehInfo stNonMotorVehicleInfo;
    SingleVehInfo stVehicleInfo;
} SearchObjectInfo;

/* One object-search result (1000 bytes). udwObjectNum is on entry the capacity of pstObjectInfoList; a result
 * holds at most KORVAL_MAX_SEARCH_OBJECT_NUM objects. */
#define KORVAL_MAX_SEARCH_OBJECT_NUM 128
typedef struct ObjectResultInfo {
    UINT32 udwRecordID;
    UINT32 udwType;
    UINT32 udwTime;
    CHAR szChannelName[256];
    UINT32 udwChannelID;
    OvraFileInfo stFullPicture;
    UINT32 udwObjectNum;
    SearchObjectInfo *pstObjectInfoList;
} ObjectResultInfo;

/* ---- search by image. A device ID of 0xFFFFFFFF addresses the device itself. */

#define KORVAL_SEARCH_OWN_DEVICE 0xFFFFFFFFu
#define KORVAL_MAX_SEARCH_TARGET_SIZE 307200

/* A task as listed (284 bytes). */
typedef struct SearchTaskBaseInfo {
    UINT32 udwTaskID;
    UINT32 udwSpeed;
    UINT32 udwPriority;
    UINT32 udwSimilarityThreshold;
    UINT32 udwBeginTime;
    UINT32 udwEndTime;
    UINT32 udwStatus;
    BYTE byReserved[256];
} SearchTaskBaseInfo;

/* The tasks of a device (8 bytes): udwNum is on entry the capacity of pstTaskList, afterwards the tasks
 * written. */
typedef struct SearchTaskList {
    UINT32 udwNum;
    SearchTaskBaseInfo *pstTaskList;
} SearchTaskList;

/* The target pictures (268 bytes): udwTargetNum pictures at pstTargetList, each at most
 * KORVAL_MAX_SEARCH_TARGET_SIZE bytes. */
typedef struct SearchTargetInfo {
    UINT32 udwSimilarityThreshold;
    UINT32 udwTargetNum;
    OvraFileInfo *pstTargetList;
    BYTE byReserved[256];
} SearchTargetInfo;

/* The libraries compared with (268 bytes). */
typedef struct SearchCompareLib {
    UINT32 udwLibType;
    UINT32 udwLibNum;
    UINT32 *pudwLibIDList;
    BYTE byReserved[256];
} SearchCompareLib;

/* The pass records compared with (272 bytes): udwNum channels at pudwChannelIDList. */
typedef struct SearchCompareRecord {
    UINT32 udwBeginTime;
    UINT32 udwEndTime;
    UINT32 udwNum;
    UINT32 *pudwChannelIDList;
    BYTE byReserved[256];
} SearchCompareRecord;

/* What a task searches for and where (816 bytes). udwCompareMode 1 sends stCompareLib, 2 stCompareRecord,
 * another value neither. */
typedef struct SearchParam {
    SearchTargetInfo stSearchTarget;
    UINT32 udwCompareType;
    SearchCompareLib stCompareLib;
    SearchCompareRecord stCompareRecord;
    UINT32 udwCompareMode;
} SearchParam;

/* One task read back (1100 bytes). The three counts of stSearchParam are capacities on entry and the entries
 * written afterwards; each target's udwSize is the capacity of its pData. */
typedef struct SearchTask {
    SearchTaskBaseInfo stBaseInfo;
    SearchParam stSearchParam;
} SearchTask;

typedef struct ControlSearchTask {
    UINT32 udwTaskID;
    UINT32 udwControl;
    UINT32 udwSpeed;
    UINT32 udwPriority;
    UINT32 udwDevID;
} ControlSearchTask;

typedef struct SearchProgress {
    UINT32 udwPercent;
    UINT32 udwBeginTime;
    UINT32 udwEndTime;
    UINT32 udwMatchNum;
    UINT32 udwTotalNum;
    UINT32 udwCompleteNum;
    UINT32 udwRunStatus;
} SearchProgress;

typedef struct SearchResultQueryCond {
    UINT32 udwTaskID;
    UINT32 udwDevID;
    UINT32 udwImageDataType;
    UINT32 udwLimit;
    UINT32 udwOffset;
} SearchResultQueryCond;

/* A matching face pass record (2624 bytes). */
typedef struct SearchPassRecordResult {
    CHAR szTargetFileName[1024];
    UINT32 udwRecordID;
    UINT32 udwPassingTime;
    UINT32 udwChannelID;
    CHAR szChannelName[128];
    UINT32 udwSimilarity;
    SnapshotImageInfo stSnapshotImage;
} SearchPassRecordResult;

/* A matching library person (12336 bytes). */
typedef struct SearchPersonResult {
    CHAR szTargetFileName[1024];
    UINT32 udwSimilarity;
    OvraPersonInfo stPersonInfo;
} SearchPersonResult;

/* One search-by-image result (14964 bytes): udwType 1 fills stPassRecordResult, 2 stPersonResult. */
typedef struct SearchResult {
    UINT32 udwType;
    SearchPassRecordResult stPassRecordResult;
    SearchPersonResult stPersonResult;
} SearchResult;

/* ---- cross-line and intrusion pictures */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartGetCrossLinePic(LPVOID lpUserID, PicSearchStartInfo *pstStartInfo,
                                                           UINT32 *pudwSearchID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCrossLinePicProg(LPVOID lpUserID, UINT32 udwSearchID, UINT32 *pudwPercent);
/* One page of results. A picture whose announced size exceeds the page's work buffer arrives without data. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCrossLinePicList(LPVOID lpUserID, PicQueryCond *pstPicQueryCond,
                                                             PicQueryResult *pstPicQueryResult);
/* The next picture. With a null pcPicData only ID, Time and Name are written. The end of the list answers
 * last error 11, a handle of another family 102. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCrossLinePicInfo(LPVOID lpFindHandle, PicDataInfo *pstPicDataInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCrossLinePicList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopGetCrossLinePic(LPVOID lpUserID, UINT32 udwSearchID);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartGetInstrusionDetecPic(LPVOID lpUserID, PicSearchStartInfo *pstStartInfo,
                                                                 UINT32 *pudwSearchID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetInstrusionDetecPicProg(LPVOID lpUserID, UINT32 udwSearchID,
                                                                UINT32 *pudwPercent);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindInstrusionDetecPicList(LPVOID lpUserID, PicQueryCond *pstPicQueryCond,
                                                                   PicQueryResult *pstPicQueryResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextInstrusionDetecPicInfo(LPVOID lpFindHandle,
                                                                     PicDataInfo *pstPicDataInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseInstrusionDetecPicList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopGetInstrusionDetecPic(LPVOID lpUserID, UINT32 udwSearchID);

/* ---- object search */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartObjectSearch(LPVOID lpUserID, ObjectSearchStartInfo *pstStartInfo,
                                                        UINT32 *pudwSearchID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetObjectSearchProg(LPVOID lpUserID, UINT32 udwSearchID, UINT32 *pudwPercent);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindObjectSearchList(LPVOID lpUserID, PicQueryCond *pstQueryCond,
                                                             PicQueryResult *pstQueryResult);
/* The next result. More objects than udwObjectNum answers 130 with the count needed, a null pstObjectInfoList
 * where objects are queued 101; the record stays for the next call in both cases. Each picture's udwSize is on
 * entry the capacity of its pData: a picture that does not fit (or has no buffer) is left out with udwSize 0.
 * Each part's rule and lane go into the caller's records where both exist; a rule's points are not handed out
 * (pstPointList stays the caller's). A part's udwPersonOnNoVehicleNum is on entry the capacity of its rider
 * array: too small answers 130 with the riders needed written there, and the record stays. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextObjectSearchInfo(LPVOID lpFindHandle,
                                                               ObjectResultInfo *pstObjectResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseObjectSearchList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopObjectSearch(LPVOID lpUserID, UINT32 udwSearchID);

/* ---- search by image */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_CreateSearchByImageTask(LPVOID lpUserID, UINT32 udwDevID, UINT32 *pudwTaskID);
/* A device without a task list answers last error 11; a null pstTaskList 105. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSearchByImageTaskList(LPVOID lpUserID, UINT32 udwDevID,
                                                               SearchTaskList *pstSearchTaskList);
/* Targets are read only into the caller's buffers: a null pData gets the target's size and no data; a buffer
 * smaller than the target answers 130 with the sizes needed written into udwSize (the rest of the task is
 * filled). A null library or channel array leaves its list unread. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSearchByImageTask(LPVOID lpUserID, UINT32 udwTaskID, UINT32 udwDevID,
                                                           SearchTask *pstSearchTask);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteSearchByImageTask(LPVOID lpUserID, UINT32 udwTaskID, UINT32 udwDevID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ControlSearchByImageTask(LPVOID lpUserID,
                                                               ControlSearchTask *pstControlSearchTask);
/* A target over KORVAL_MAX_SEARCH_TARGET_SIZE bytes answers 211 and nothing is sent; a count without its array
 * answers 101. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddSearchParam(LPVOID lpUserID, UINT32 udwTaskID, UINT32 udwDevID,
                                                     SearchParam *pstSearchParam);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSearchProgress(LPVOID lpUserID, UINT32 udwTaskID, UINT32 udwDevID,
                                                        SearchProgress *pstSearchProgress);
/* One page of results, face pass records first, then library persons; pstResultInfo->udwNum is the count of
 * the last list read. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindSearchResultList(LPVOID lpUserID, SearchResultQueryCond *pstQueryCond,
                                                             ListQueryResult *pstResultInfo);
/* The next result. Pictures are copied when the capacity in udwSize holds them (udwSize then reads the
 * picture's size either way). For a person, each given array's count is on entry its capacity: too small
 * answers 130 with the counts needed and the record stays; a null array is not filled (its count reads 0). The end of the list answers last error 205. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextSearchResultInfo(LPVOID lpFindHandle, SearchResult *pstSearchResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseSearchResultList(LPVOID lpFindHandle);

/* ---- structured data of one object */

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindStructDataList(LPVOID lpUserID, UINT32 udwObjectType,
                                                           UINT32 udwObjectID);
/* The object into the caller's arrays: each count is on entry its array's capacity. A queued array longer than
 * its capacity answers 130 with all five counts needed written back; a capacity without its array 105; the
 * record stays for the next call in both cases. Riders, rules, lanes and pictures as for
 * KORVAL_FindNextObjectSearchInfo. The end of the list answers last error 205. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextStructDataInfo(LPVOID lpFindHandle, StructDataInfo *pstStructDataInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseStructDataList(LPVOID lpFindHandle);

KORVAL_EXTERN_C_END

#endif /* KORVAL_SEARCH_H */
