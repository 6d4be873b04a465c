// The information-publishing area: programmes and their page trees, players,
// publishing tasks and publish checks, order plans, media materials,
// sub-systems and database resources.
// Operations not declared here answer 203 through the stubs of
// COvraAreaIpm (ovra_catalogue.def); declaring one here replaces its stub.
//
// Every method returns 0 or a code: the verb's code unchanged, 102 for a
// null record, 105 when memory for a request body or for a tree read from a
// reply runs out (what was built is freed). A failed request appends nothing
// and writes nothing into the caller's records; a key the reply lacks leaves
// its field as it was.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

class CIpmOVRA : public COvraAreaIpm {
public:
    // ---- the programme content model (ipm_OVRA.cpp)
    // A whole programme into the object: "BasicInfo" and "ContentInfo" with
    // every page, block, item and table. A list whose pointer is null goes
    // out counted 0 with an empty array.
    static uint32_t packageProgramInfo(cJSON *pJsProgramInfo, const IPMProgramInfo *pstProgramInfo);
    static uint32_t packageAreaContentItem(cJSON *pJsAreaContentItem, const AreaContentItem *pstAreaContentItem);
    static uint32_t packageDatabaseDisplay(cJSON *pJsDatabaseDisplayStyle, const DatabaseDisplay *pstDatabaseDisplay);
    static uint32_t packageBorderInfo(cJSON *pJsBorderInfo, const BorderInfo *pstBorderInfo);
    // Readers into zero-filled records. Arrays are tracked allocations that
    // hold exactly their count (the smaller of the reply's count and its
    // array's length); on 105 the reader has freed what it allocated.
    static uint32_t getAreaContentItem(const cJSON *pJsAreaContentItem, AreaContentItem *pstAreaContentItem);
    static uint32_t parseDatabaseDisplay(const cJSON *pJsDatabaseDisplay, DatabaseDisplay *pstIPMDataBaseDisplay);
    static uint32_t parseBorderInfo(const cJSON *pJsBorderInfo, BorderInfo *pstBorderInfo);
    // The pages of a programme's reply ("ProgramPageNum", "ProgramPageList")
    // appended with their trees; on 105 the page being read is freed.
    static uint32_t parseProgramPageList(const cJSON *pData, CIPMProgramPageInfoQryList &list);

    // ---- programmes (ipm_program_OVRA.cpp)
    uint32_t getIPMProgramBasicInfoList(const IPMFindCond *pstFindCond, CIPMProgramBasicInfoQryList *pList,
                                        ListQueryResult *pstResult);
    // 204 when the reply has no "Result", 205 when no row can be taken; the
    // rows are then not written.
    uint32_t delIPMProgram(const IDList *pstIDList, OperateResultList *pstResultList);
    uint32_t addIPMProgram(const IPMProgramInfo *pstProgramInfo);
    uint32_t modifyIPMProgram(int32_t dwProgramID, const IPMProgramInfo *pstProgramInfo);
    uint32_t getIPMProgramContentInfoList(int32_t dwProgramID, CIPMProgramPageInfoQryList *pList);

    // ---- players (ipm_player_OVRA.cpp)
    uint32_t getIPMPlayerDetails(uint32_t udwPlayerID, PlayerDetails *pstDetails);
    // The path cut to udwSize - 1 characters and terminated; size 0 writes
    // nothing.
    uint32_t getIPMSnapshotPath(uint32_t udwPlayerID, uint32_t udwSize, char *pcSnapshotPath);
    uint32_t getIPMProgramInfoList(uint32_t udwPlayerID, CIPMPlayerProgramInfoQryList *pList);
    uint32_t setIPMProgramByName(uint32_t udwPlayerID, const char *pszProgramName);
    // pszProgramList holds udwNum slots of KORVAL_IPM_PROGRAM_NAME_SLOT bytes.
    uint32_t deleteProgramByName(uint32_t udwPlayerID, uint32_t udwNum, const char *pszProgramList);
    uint32_t getIPMPlayerNameInfoList(uint32_t udwID, CIPMPlayerNameList *pList);
    uint32_t getIPMPlayerBasicInfoList(CIPMPlayerBasicInfoQryList *pList);
    uint32_t setIPMPlayerOrder(const IPMPlayerOrderInfoList *pstOrderList);
    uint32_t getIPMCapability(IPMServerCapability *pstCapability);

    // ---- publishing tasks and publish checks (ipm_publish_OVRA.cpp)
    uint32_t addImmediatePublishTask(uint32_t udwPublishID, uint32_t udwProgramID, const IDList *pstPlayerIDList);
    uint32_t deleteImmediatePublishTask(const IDList *pstIDList, OperateResultList *pstResultList);
    uint32_t getPublishInfoList(uint32_t udwQueryType, const IPMFindCond *pstFindCond, CIPMPublishInfoList *pList,
                                ListQueryResult *pstResult);
    // The publish ID list is the caller's and is neither read nor written.
    uint32_t addPlanPublishTask(const PlanPublishInfo *pstPlanPublishInfo, IDList *pstPublishIDList);
    uint32_t deletePlanPublishTask(const IDList *pstIDList, OperateResultList *pstResultList);
    uint32_t modifyPlanPublish(uint32_t udwPublishID, const PlanTimeInfo *pstPlanTime);
    uint32_t submitPublishCheck(const CheckInfoList *pstCheckInfoList);
    uint32_t deletePublishCheck(const IDList *pstIDList, OperateResultList *pstResultList);
    uint32_t getPublishCheckInfoList(const IPMFindCond *pstFindCond, CIPMPublishCheckList *pList,
                                     ListQueryResult *pstResult);

    // ---- order plans and the publish-check switch (ipm_order_OVRA.cpp)
    // The new plans' IDs into the caller's list (Num its capacity on entry,
    // the IDs written on return): 102 when the reply has no "OrderIDList",
    // 205 when no ID can be taken; the list is then as it was.
    uint32_t addIPMOrderPlan(const IPMAddOrderPlanInfo *pstOrderPlan, IDList *pstOrderIDList);
    // 204 when the reply has no "Result", 205 when no row can be taken.
    uint32_t delIPMOrderPlan(const IDList *pstIDList, OperateResultList *pstResultList);
    uint32_t modifyIPMOrderPlan(const IPMOrderPlanInfo *pstOrderPlan);
    uint32_t setIPMOrderPlanStatus(const IPMOrderPlanStatus *pstStatus);
    uint32_t getIPMOrderPlanInfoList(const IPMFindCond *pstFindCond, CIPMOrderPlanInfoQryList *pList,
                                     ListQueryResult *pstResult);
    uint32_t setIPMPublishStatus(int32_t dwEnableCheck);
    uint32_t getIPMPublishStatus(uint32_t *pudwEnableCheck);

    // ---- media materials and their upload (ipm_material_OVRA.cpp)
    uint32_t setIPMMaxUploadSize(uint32_t udwMaxUploadSize);
    uint32_t getIPMMaxUploadSize(uint32_t *pudwMaxUploadSize);
    uint32_t deleteMediaMaterial(uint32_t udwOrgID, const IDList *pstIDList, OperateResultList *pstResultList);
    // The task's ID, size and chunks (at most 256) into the caller's record;
    // its Status is not touched.
    uint32_t createMediaMaterialUploadTaskInfoList(const MediaMaterialInfo *pstMaterial,
                                                   MediaMaterialUploadStatus *pstUploadStatus);
    uint32_t getMediaMaterialInfoList(uint32_t udwOrgID, uint32_t udwLimit, uint32_t udwOffset,
                                      CIPMMediaMaterialInfoList *pList, ListQueryResult *pstResult);
    // The task named by the record's UploadTaskID (percent-encoded in the
    // query); 102 when that text is not terminated inside its field.
    uint32_t getMediaMaterialUploadStatus(MediaMaterialUploadStatus *pstUploadStatus);
    // One chunk file posted whole as the form part "file"; any reply the
    // envelope parser rejects, a device status included, is 202.
    uint32_t uploadMediaMaterialChunk(uint32_t udwChunkID, const char *pszUploadTaskID, const char *pszFilePath,
                                      uint32_t *pudwUploadStatus);

    // ---- sub-systems and device bindings (ipm_subsystem_OVRA.cpp)
    // Passwords go RSA-encrypted with the object's key (key word 0 or 2);
    // one that cannot be encrypted fails the call with 200, nothing sent.
    // On 60068 the key is read again (V1.1, then V1.0) into the object's
    // record and the request sent once more.
    uint32_t addSubSystemCfg(const SubSystemInfo *pstSubSystem, uint32_t *pudwSubSystemID);
    uint32_t addSubSystemCfgEx(const SubSystemInfo *pstSubSystem, uint32_t *pudwSubSystemID);
    // 11 when the reply lists none; the records own their backup addresses.
    uint32_t getSubSystemCfgList(uint32_t *pudwNum, CIPMSubSystemQryList *pList);
    // Batch results: -1 (130 for the rebinding) with Num the server's
    // count when they do not all fit, 204 without "Result".
    uint32_t deleteSubSystemCfg(const IDList *pstIDList, IPMResultInfo *pstResultInfo);
    // EmptyPIN 1 sends the key and an empty password, nothing encrypted.
    uint32_t modifySubSystemCfg(uint32_t udwSubSystemID, const SubSystemInfo *pstSubSystem);
    uint32_t modifySubSystemCfgEx(uint32_t udwSubSystemID, const SubSystemInfo *pstSubSystem);
    // The backup addresses into the caller's array, up to its capacity.
    uint32_t getSubSystemCfg(uint32_t udwSubSystemID, SubSystemInfo *pstSubSystem);
    uint32_t deleteSubSystem(uint32_t udwSubSystemID);
    uint32_t bindDeviceList(uint32_t udwSubSystemID, const DeviceList *pstDeviceList,
                            DeviceBindResultList *pstResultList);
    uint32_t modifyBindDeviceList(uint32_t udwSubSystemID, const DeviceList *pstDeviceList,
                                  IPMResultInfo *pstResultInfo);
    // 205 without a "DeviceList", -1 when it holds none; the count is then 0.
    uint32_t getDeviceBindList(uint32_t udwSubSystemID, uint32_t *pudwNum, CIPMDeviceBindQryList *pList);
    uint32_t unBindDeviceList(uint32_t udwSubSystemID, const IDList *pstDeviceIDList, IPMResultInfo *pstResultInfo);
    uint32_t modifyBindDevice(const IDInfo *pstIDInfo, const DeviceBindInfo *pstDeviceBindInfo);
    uint32_t getBindDevice(const IDInfo *pstIDInfo, DeviceBindInfo *pstDeviceBindInfo);
    uint32_t getSubSystemStatus(uint32_t udwSubSystemID, SubSystemStatus *pstStatus);

    // ---- database resources and table data (ipm_database_OVRA.cpp)
    // The password as a sub-system's; 60068 is handed back, not repeated.
    uint32_t creatDatabaseResource(const DatabaseConfig *pstDatabase, uint32_t *pudwID);
    uint32_t getDatabaseCfg(uint32_t udwID, DatabaseConfig *pstDatabase);
    uint32_t modifyDatabaseCfg(uint32_t udwID, const DatabaseConfig *pstDatabase);
    uint32_t deleteDatabaseResource(uint32_t udwID);
    // The command (at most 1,023 characters, else 102 with nothing sent) as
    // one JSON text; 205 when the reply holds no table. The tables own
    // their names, rows and cells.
    uint32_t getTableDataList(uint32_t udwID, const char *pszCommand, uint32_t *pudwDataNum,
                              CIPMTableDataList *pList);
};

}  // namespace ns_Velkit
