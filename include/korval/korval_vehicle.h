/* KorvalSDK: The vehicle libraries of plate-recognition devices, the vehicles they hold with their pictures and
 * owners, and the vehicle monitoring tasks. Included by KorvalSDK.h; do not include directly.
 *
 * Lists are walked with Find / FindNext / FindClose; FindNext reports the end of a list, and a handle of another
 * family, with last error 205; a closed handle gives 101200. Devices logged in over ONVIF answer the member list,
 * the single vehicle read, the library list, library changes, library assignments and every monitoring export
 * with 203. */
#ifndef KORVAL_VEHICLE_H
#define KORVAL_VEHICLE_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_MAX_VEHICLE_LIB_NUM 16
/* A vehicle picture sent in a batch is below this size. */
#define KORVAL_MAX_VEHICLE_PICTURE_SIZE 0x200000
/* The Base64 text of a batch's pictures plus 1,016 per vehicle stays within this size. */
#define KORVAL_MAX_VEHICLE_BATCH_SIZE 0x400000

/* A number plate (88 bytes). */
typedef struct PlateAttr {
    CHAR szPlate[16];
    UINT32 udwColor;
    UINT32 udwType;
    BYTE byReserved[64];
} PlateAttr;

/* A vehicle's colour and picture (724 bytes on 32-bit). */
typedef struct VehicleAttr {
    UINT32 udwColor;
    OvraFileInfo stVehicleImage;
} VehicleAttr;

/* An owner's identification document (164 bytes). */
typedef struct IdentificationInfo {
    UINT32 udwType;
    CHAR szNumber[128];
    BYTE byReserved[32];
} IdentificationInfo;

/* A vehicle's owner (1,000 bytes). */
typedef struct VehicleOwnerInfo {
    UINT32 udwPersonID;
    CHAR szPersonName[256];
    IdentificationInfo stIdentificationInfo;
    CHAR szPhone[64];
    CHAR szAddress[256];
    BYTE byReserved[256];
} VehicleOwnerInfo;

/* One vehicle (1,016 bytes on 32-bit). udwBelongLibNum counts the libraries in audwBelongLibIDList (at most
 * 16). pstVehicleOwner may be null: no owner is sent or delivered. Pictures handed to the caller:
 * stVehicleImage.pData is the caller's buffer and stVehicleImage.udwSize its capacity on entry. */
typedef struct VehicleMemberInfo {
    UINT32 udwReqSeq;
    UINT32 udwID;
    PlateAttr stPlateAttr;
    VehicleAttr stVehicleAttr;
    UINT32 udwIsMonitored;
    UINT32 udwBelongLibNum;
    UINT32 audwBelongLibIDList[KORVAL_MAX_VEHICLE_LIB_NUM];
    VehicleOwnerInfo *pstVehicleOwner;
    BYTE byReserved[120];
} VehicleMemberInfo;

/* Vehicles sent at once (8 bytes on 32-bit). */
typedef struct VehicleMemberList {
    UINT32 udwNum;
    VehicleMemberInfo *pstMemberList;
} VehicleMemberList;

/* A vehicle library: the person library's record. udwMemberNum counts its vehicles; udwType, udwPersonNum,
 * udwFaceNum and szBelongIndex are not used. */
typedef PersonLibInfo VehicleLibInfo;

/* Libraries changed at once (8 bytes on 32-bit). */
typedef struct VehicleLibList {
    UINT32 udwNum;
    VehicleLibInfo *pstLibList;
} VehicleLibList;

/* How a library is deleted (4 bytes). */
typedef struct DelLibFlag {
    UINT32 udwIsDeleteVehicle; /* non-zero: its vehicles go too */
} DelLibFlag;

/* A vehicle monitoring task: the person task's record. The rule's udwPersonNum and astPersonInfoList carry the
 * watched vehicles (at most 64 are sent, 32 read), udwDeviceNum and audwDeviceIDList the channels; udwChannelNum,
 * pudwChannelIDList, udwMultipleValue and the match messages are not used. */
typedef PersonMonitorInfo VehicleMonitorInfo;

/* ------------------------------------------------------------------ vehicles */

/* One page of a library's vehicles; the page's Total, Offset and Num go to pstDBMemberList first. QryType 8 and
 * 16 take comma-separated alarm-type and alarm-sub-type codes. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVehicleMemberDetailList(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                                   QueryCondList *pstFindCond,
                                                                   ListQueryResult *pstDBMemberList);
/* A picture larger than the caller's capacity, or a picture without a buffer, fails with 130 and the picture's
 * size in stVehicleImage.udwSize; the vehicle stays for the next call. The owner is copied when
 * pstVehicleOwner is set. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVehicleMemberDetail(LPVOID lpFindHandle,
                                                                  VehicleMemberInfo *pstVehicleMemberInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVehicleMemberDetail(LPVOID lpFindHandle);
/* Batches: a picture of KORVAL_MAX_VEHICLE_PICTURE_SIZE bytes or more fails with 102, a batch over
 * KORVAL_MAX_VEHICLE_BATCH_SIZE with 111; nothing is sent then. The results written are at most the result
 * list's capacity. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddVehicleMemberList(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                           VehicleMemberList *pstVehicleMemberList,
                                                           BatchResultList *pstResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DelVehicleMemberList(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                           VehicleMemberList *pstVehicleMemberList,
                                                           BatchResultList *pstBatchList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DelVehicleInfo(LPVOID lpUserID, UINT32 udwVehicleLibID, UINT32 udwVehicleID);
/* The caller's record needs a picture buffer (101 without one): a picture larger than its capacity fails with
 * 130 and the picture's size in stVehicleImage.udwSize. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVehicleMemberInfo(LPVOID lpUserID, UINT32 udwVehicleID,
                                                           VehicleMemberInfo *pstFileInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVehicleMemberInfo(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                              VehicleMemberList *pstVehicleMemberList,
                                                              BatchResultList *pstResultList);

/* ------------------------------------------------------------------ vehicle libraries */

/* A device without vehicle libraries gives no handle and last error 205. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVehicleLibList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVehicleLibInfo(LPVOID lpFindHandle, VehicleLibInfo *pstVehicleLibInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVehicleLibList(LPVOID lpFindHandle);
/* The new library's ID goes into pstVehicleLibInfo->udwID. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddVehicleLibInfo(LPVOID lpUserID, VehicleLibInfo *pstVehicleLibInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVehicleLibInfo(LPVOID lpUserID, VehicleLibList *pstVehicleLibList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteVehicleLibInfo(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                           DelLibFlag *pstDelLibFlag);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddVehicleLibMember(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                          MemberIDList *pstIDList, BatchResultList *pstResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteVehicleLibMember(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                             MemberIDList *pstIDList, BatchResultList *pstResultList);

/* ------------------------------------------------------------------ vehicle monitoring tasks */

/* No task gives no handle and last error 205. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVehicleMonitorList(LPVOID lpUserID);
/* The task's strategies go into the caller's array (udwLinkageStrategyNum its capacity on entry): too small an
 * array fails with 130 and the needed count, and the task stays for the next call. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVehicleMonitorInfo(LPVOID lpFindHandle,
                                                                 VehicleMonitorInfo *pstMonitorInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVehicleMonitorList(LPVOID lpFindHandle);
/* The new task's ID goes into pstMonitorInfo->udwID. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddVehicleMonitorInfo(LPVOID lpUserID, VehicleMonitorInfo *pstMonitorInfo);
/* The tasks named by the entries' udwID; each entry receives its task's result. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteVehicleMonitorInfo(LPVOID lpUserID, BatchResultList *pstBatchList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVehicleMonitorInfo(LPVOID lpUserID, UINT32 udwMonitorID,
                                                            MonitorRuleInfo *pstMonitorInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetVehicleMonitorInfo(LPVOID lpUserID, UINT32 udwMonitorID,
                                                            MonitorRuleInfo *pstMonitorInfo);

KORVAL_EXTERN_C_END

#endif /* KORVAL_VEHICLE_H */
