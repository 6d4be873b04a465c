/* KorvalSDK: Storage media, storage strategies, record plans and time templates. Included by KorvalSDK.h; do not
 * include directly. */
#ifndef KORVAL_STORAGE_H
#define KORVAL_STORAGE_H

KORVAL_EXTERN_C_BEGIN

/* ---- disks, containers, SMART, RAID, disk quotas */

#define KORVAL_MAX_HDD_NUM 32
#define KORVAL_MAX_LOCAL_CONTAINER_NUM 32
#define KORVAL_MAX_SD_CONTAINER_NUM 16
#define KORVAL_MAX_ARRAY_CONTAINER_NUM 16
#define KORVAL_MAX_CABINET_CONTAINER_NUM 32
#define KORVAL_MAX_NAS_CONTAINER_NUM 16
#define KORVAL_MAX_ESATA_CONTAINER_NUM 4
#define KORVAL_MAX_IPSAN_CONTAINER_NUM 4
#define KORVAL_MAX_SMART_DETAILS_NUM 128
#define KORVAL_MAX_QUOTA_CHN_NUM 256

/* One local or RAID hard disk (276 bytes). */
typedef struct HDDInfo {
    UINT32 udwID;
    UINT32 udwType;
    UINT32 udwWorkMode;
    UINT32 udwTotalCapacity;
    CHAR szRAIDName[64];
    UINT32 udwStatus;
    CHAR szManufacturer[64];
    BYTE byRes[128];
} HDDInfo;

/* A hard-disk list (8,964 bytes); udwNum is the number of entries filled. */
typedef struct HDDInfoList {
    UINT32 udwNum;
    HDDInfo astHDDInfo[KORVAL_MAX_HDD_NUM];
    BYTE byRes[128];
} HDDInfoList;

/* A local disk, SD card, array or extension-cabinet disk (220 bytes). */
typedef struct StorageContainerInfo {
    UINT32 udwID;
    UINT32 udwRemainCapacity;
    UINT32 udwTotalCapacity;
    CHAR szManufacturer[64];
    UINT32 udwStatus;
    UINT32 udwProperty;
    UINT32 udwFormatProgress;
    UINT32 udwGroupID;
    UINT32 udwTemperature;
    BYTE byRes[124];
} StorageContainerInfo;

/* A NAS, eSATA or IPSAN container (484 bytes). */
typedef struct ExtendStorageContainerInfo {
    UINT32 udwID;
    UINT32 udwRemainCapacity;
    UINT32 udwTotalCapacity;
    UINT32 udwAddressType;
    CHAR szIPAddress[64];
    CHAR szPath[256];
    UINT32 udwUsageType;
    UINT32 udwStatus;
    UINT32 udwProperty;
    UINT32 udwFormatProgress;
    UINT32 udwGroupID;
    BYTE byRes[128];
} ExtendStorageContainerInfo;

/* Every storage container of the device (40,064 bytes). Each count is the
 * number of entries filled; a group the device did not report keeps what the
 * caller put there. */
typedef struct StorageContainerInfoList {
    UINT32 udwLocalHDDNum;
    StorageContainerInfo astLocalHDD[KORVAL_MAX_LOCAL_CONTAINER_NUM];
    UINT32 udwSDNum;
    StorageContainerInfo astSD[KORVAL_MAX_SD_CONTAINER_NUM];
    UINT32 udwArrayNum;
    StorageContainerInfo astArray[KORVAL_MAX_ARRAY_CONTAINER_NUM];
    UINT32 udwExtendCabinet1HDDNum;
    StorageContainerInfo astExtendCabinet1HDD[KORVAL_MAX_CABINET_CONTAINER_NUM];
    UINT32 udwExtendCabinet2HDDNum;
    StorageContainerInfo astExtendCabinet2HDD[KORVAL_MAX_CABINET_CONTAINER_NUM];
    UINT32 udwNASNum;
    ExtendStorageContainerInfo astNAS[KORVAL_MAX_NAS_CONTAINER_NUM];
    UINT32 udweSATANum;
    ExtendStorageContainerInfo asteSATA[KORVAL_MAX_ESATA_CONTAINER_NUM];
    UINT32 udwIPSANNum;
    ExtendStorageContainerInfo astIPSAN[KORVAL_MAX_IPSAN_CONTAINER_NUM];
    BYTE byRes[256];
} StorageContainerInfoList;

/* One SMART attribute (220 bytes). */
typedef struct SmartDetailsInfo {
    UINT32 udwAttributeID;
    CHAR szAttributeName[64];
    UINT32 udwStatus;
    UINT32 udwHex;
    UINT32 udwThresh;
    UINT32 udwCurrentValue;
    UINT32 udwWorstValue;
    UINT32 udwActualValue;
    BYTE byRes[128];
} SmartDetailsInfo;

/* The SMART report of one container (28,516 bytes); udwContainerID is the
 * container asked for. */
typedef struct HDDSmartInfo {
    UINT32 udwContainerID;
    CHAR szManufacturer[64];
    UINT32 udwTemperature;
    CHAR szDeviceModel[64];
    UINT32 udwUsedDays;
    UINT32 udwHealthAssessment;
    CHAR szFirmware[64];
    UINT32 udwSmartDetailsNum;
    SmartDetailsInfo astSmartDetails[KORVAL_MAX_SMART_DETAILS_NUM];
    UINT32 udwCheckResult;
    UINT32 udwCheckPrograss;
    UINT32 udwCheckStatus;
    UINT32 udwCheckType;
    BYTE byRes[128];
} HDDSmartInfo;

/* A SMART check to start on one container (136 bytes). */
typedef struct HDDSmartCheckInfo {
    UINT32 udwContainerID;
    UINT32 udwType;
    BYTE byRes[128];
} HDDSmartCheckInfo;

/* One container to format (264 bytes). */
typedef struct FormatContainerInfo {
    UINT32 udwID;
    UINT32 udwType;
    BYTE byRes[256];
} FormatContainerInfo;

/* The containers to format: udwNum entries at pstContainerList. */
typedef struct ContainerList {
    UINT32 udwNum;
    FormatContainerInfo *pstContainerList;
} ContainerList;

/* The RAID switch (132 bytes). */
typedef struct RAIDStatus {
    UINT32 udwEnabled;
    BYTE byRes[128];
} RAIDStatus;

/* The disk quota of one channel (148 bytes). */
typedef struct ChlQuotaInfo {
    UINT32 udwChannelID;
    CHAR szChannelName[64];
    CHAR szDeviceName[64];
    UINT32 udwRecordQuota;
    UINT32 udwPictureQuota;
    UINT32 udwGroupID;
    UINT32 udwOrgID;
} ChlQuotaInfo;

/* The disk quotas of the channels; udwNums is the number of entries filled. */
typedef struct QuotaInfo {
    UINT32 udwNums;
    ChlQuotaInfo astChlQuota[KORVAL_MAX_QUOTA_CHN_NUM];
} QuotaInfo;

/* One quota copied to udwNums channels. */
typedef struct QuotaCopyInfo {
    UINT32 udwRecordQuota;
    UINT32 udwPictureQuota;
    UINT32 udwGroupID;
    UINT32 udwNums;
    UINT32 audwChannels[KORVAL_MAX_QUOTA_CHN_NUM];
} QuotaCopyInfo;

/* ---- storage strategies and channel quotas */

/* The storage quota of one channel (300 bytes). */
typedef struct ChlStorageQuotaInfo {
    INT32 dwStoreCapacityUnit;
    INT32 dwRecordUsedCapability;
    INT32 dwPictureUsedCapability;
    INT32 dwAIPictureUsedCapacity;
    INT32 dwUsedCapacity;
    INT32 dwTotalCapability;
    INT32 dwRecordQuota;
    INT32 dwPictureQuota;
    INT32 dwAIPictureQuota;
    INT32 dwGroupID;
    INT32 dwGroupTotalCapability;
    BYTE byRes[256];
} ChlStorageQuotaInfo;

/* The storage strategy of one channel (1,320 bytes). */
typedef struct ChlStorageStrategy {
    INT32 dwStoreResource;
    UINT32 udwRecordStoreEnabled;
    INT32 dwRecordFullStrategy;
    INT32 dwPlanStreamType;
    INT32 dwManualStreamType;
    INT32 dwEventStreamType;
    BYTE byRes1[256];
    INT32 dwPictureStoreMode;
    INT32 dwPictureFullStrategy;
    BYTE byRes2[256];
    INT32 dwAIPictureStoreMode;
    INT32 dwAIPictureFullStrategy;
    BYTE byRes3[768];
} ChlStorageStrategy;

/* ---- record plans and schedules
 * Counts read from a device never claim more entries than were filled.
 * Counts written go out as the record holds them, with at most the record's
 * room of entries (the exception days of a template excepted). */

#define KORVAL_MAX_PLAN_DAY_NUM 8
#define KORVAL_MAX_PLAN_SECTION_NUM 8

/* One armed time section of a day (132 bytes); the times as the device writes them. */
typedef struct TimeSectionInfo {
    CHAR szBegin[64];
    CHAR szEnd[64];
    UINT32 udwArmingType;
} TimeSectionInfo;

/* One day of a week plan (1,064 bytes): the device's day number and its sections. */
typedef struct DayPlanInfo {
    UINT32 udwID;
    UINT32 udwSectionNum;
    TimeSectionInfo astSections[KORVAL_MAX_PLAN_SECTION_NUM];
} DayPlanInfo;

/* The record plan of one channel and the unit of every plan list (8,984 bytes). */
typedef struct RecordScheduleInfo {
    INT32 dwEnabled;
    INT32 dwIsRedundantStorage;
    UINT32 udwPreRecordTime;
    UINT32 udwPostRecordTime;
    BYTE byRes1[32];
    INT32 dwWeekPlanEnabled;
    UINT32 udwDayNum;
    DayPlanInfo astDayPlan[KORVAL_MAX_PLAN_DAY_NUM];
    BYTE byRes2[32];
    UINT32 udwID;
    UINT32 udwReqSeq;
    UINT32 udwTimeTemplateID;
    CHAR szTimeTemplateName[256];
    BYTE byRes3[116];
} RecordScheduleInfo;

/* Plans to add: udwNum records at pstPlanList. */
typedef struct RecordPlanList {
    UINT32 udwNum;
    RecordScheduleInfo *pstPlanList;
} RecordPlanList;

/* Plan IDs: udwNum IDs at pudwIDs. */
typedef struct PlanIDList {
    UINT32 udwNum;
    UINT32 *pudwIDs;
} PlanIDList;

/* The per-item results of the batches are PlanResultList entries (korval_user.h). */

/* ---- time templates */

#define KORVAL_MAX_TEMPLATE_DAY_NUM 8
#define KORVAL_MAX_TEMPLATE_SECTION_NUM 8
#define KORVAL_MAX_TEMPLATE_EXCEPTION_DAY_NUM 32
#define KORVAL_MAX_TEMPLATE_EXCEPTION_SECTION_NUM 16

/* One time section of a template (68 bytes); the times as the device writes them. */
typedef struct TimeTemplateSection {
    CHAR szBegin[32];
    CHAR szEnd[32];
    UINT32 udwArmingType;
} TimeTemplateSection;

/* One day of a template's week plan (552 bytes). */
typedef struct TimeTemplateDayInfo {
    UINT32 udwID;
    UINT32 udwSectionNum;
    TimeTemplateSection astSections[KORVAL_MAX_TEMPLATE_SECTION_NUM];
} TimeTemplateDayInfo;

/* One exception day of a template (1,244 bytes). */
typedef struct TimeTemplateExceptionDay {
    UINT32 udwID;
    INT32 dwEnabled;
    CHAR szDate[16];
    UINT32 udwSectionNum;
    TimeTemplateSection astSections[KORVAL_MAX_TEMPLATE_EXCEPTION_SECTION_NUM];
    BYTE byRes[128];
} TimeTemplateExceptionDay;

/* A named weekly schedule with exception days (45,664 bytes); udwID selects
 * the template. */
typedef struct TimeTemplate {
    UINT32 udwID;
    CHAR szName[256];
    CHAR szDesc[512];
    UINT32 udwLastChange;
    INT32 dwWeekPlanEnabled;
    UINT32 udwDayNum;
    TimeTemplateDayInfo astDay[KORVAL_MAX_TEMPLATE_DAY_NUM];
    BYTE byRes1[512];
    INT32 dwExceptionEnabled;
    UINT32 udwExceptionDayNum;
    TimeTemplateExceptionDay astExceptionDay[KORVAL_MAX_TEMPLATE_EXCEPTION_DAY_NUM];
    BYTE byRes2[128];
    INT32 dwIsBuiltin;
    UINT32 udwType;
} TimeTemplate;

/* One template of a template list (520 bytes). */
typedef struct TimeTemplateBaseInfo {
    UINT32 udwID;
    CHAR szName[256];
    UINT32 udwLastChange;
    BYTE byRes[256];
} TimeTemplateBaseInfo;

/* Templates to delete: udwNum IDs at pudwIDs. */
typedef struct TemplateIDList {
    UINT32 udwNum;
    UINT32 *pudwIDs;
} TemplateIDList;

/* ---- time-template and record-plan exports
 * A batch whose result list holds fewer results than the request has items is refused (130) before anything is
 * sent; each item's result is in pstBatchList. */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddTimeTemplate(LPVOID lpUserID, const TimeTemplate *pstTimeTemplate,
                                                      UINT32 *pudwTemplateID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchDeleteTimeTemplate(LPVOID lpUserID, const TemplateIDList *pstTemplateIDList,
                                                              PlanResultList *pstDeleteResults);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyTimeTemplate(LPVOID lpUserID, const TimeTemplate *pstTimeTemplate);
/* In: udwID. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTimeTemplate(LPVOID lpUserID, TimeTemplate *pstTimeTemplate);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetRecordStreamType(LPVOID lpUserID, UINT32 udwChannelID,
                                                          UINT32 *pudwStreamType);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetRecordStreamType(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwStreamType);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddRecordPlan(LPVOID lpUserID, const RecordPlanList *pstRecordPlanList,
                                                    PlanResultList *pstAddResults);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePlan(LPVOID lpUserID, const PlanIDList *pstPlanIDList,
                                                 PlanResultList *pstDeleteResults);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlanStatus(LPVOID lpUserID, const PlanIDList *pstPlanIDList, UINT32 udwStatus,
                                                    PlanResultList *pstModifyResults);
/* udwTemplateType 65535: templates of every type. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindTimeTemplateByTypeList(LPVOID lpUserID, UINT32 udwTemplateType);
/* Fills ID, name and last change; the reserved bytes stay the caller's. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextTimeTemplateByTypeInfo(LPVOID lpFindHandle,
                                                                     TimeTemplateBaseInfo *pstTimeTemplate);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseTimeTemplateByTypeList(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindRecordScheduleList(LPVOID lpUserID);
/* The request sequence and the reserved bytes after the template name stay the caller's. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRecordScheduleInfo(LPVOID lpFindHandle,
                                                                 RecordScheduleInfo *pstRecordScheduleInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRecordScheduleList(LPVOID lpFindHandle);

KORVAL_EXTERN_C_END

#endif /* KORVAL_STORAGE_H */
