// Information-publishing exports that act once, one row each: players,
// publishing tasks and checks, programmes, order plans, media materials and
// their chunked upload, sub-systems with their device bindings, database
// resources. Ovra sessions reach the publishing requests of the hub; ONVIF
// sessions answer 203 for every one of them.
#include "KorvalSDK.h"
#include "src/api/core/export_rows.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFail = "fail, retcode : %d, userID : %p";
constexpr const char *kFailed = "failed, retcode: %d, userID: %p";

// Where a batch's results go, read only after the argument checks passed.
struct ResultRoom {
    uint32_t udwRequested;  // entries of the request
    UINT32 &udwRoom;        // the result list's capacity, and the count written back
    const void *pArray;
};

// A batch with one result per request entry. The result list is checked
// before anything is sent: too little room writes the number needed back
// (130), room without an array is 101; neither refusal is logged.
template <typename Room, typename Op>
BOOL batchCall(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, Room &&room, Op &&op)
{
    bool bRefused = false;
    return deviceCallAs(
        site, lpUserID, args,
        [&](CVudAdaice &dev) -> uint32_t {
            const ResultRoom results = room();
            bRefused = true;
            if (results.udwRoom < results.udwRequested) {
                results.udwRoom = results.udwRequested;
                return KORVAL_E_NEED_MORE_MEMORY;
            }
            if (results.pArray == nullptr) {
                return KORVAL_E_NULL_OBJECT;
            }
            bRefused = false;
            return op(dev);
        },
        [&](uint32_t udwResult) {
            if (!bRefused) {
                logAt(site, LOG_LEVEL_ERR, kFail, static_cast<int>(udwResult), lpUserID);
            }
        });
}

}  // namespace

// A batch row: REQUESTED the request's entry count, RESULTS the result list
// (its udwNum and ARRAY are checked), CALL the operation on `dev`.
#define KV_IPM_BATCH_ROW(NAME, PARAMS, CHECKS, REQUESTED, RESULTS, ARRAY, CALL)                     \
    KORVAL_API BOOL KORVAL_STDCALL NAME PARAMS                                                      \
    {                                                                                               \
        return batchCall(                                                                           \
            KV_SITE, lpUserID, {KV_UNPAREN CHECKS},                                                 \
            [&] { return ResultRoom{(REQUESTED), (RESULTS)->udwNum, (RESULTS)->ARRAY}; },           \
            [&](CVudAdaice &dev) -> uint32_t { return dev.CALL; });                                 \
    }

// The usual batch: (lpUserID, [LEAD,] IDList *IDS, OperateResultList *RESULTS).
#define KV_IPM_DELETE_ROW(NAME, IDS, RESULTS, OP)                                                          \
    KV_IPM_BATCH_ROW(NAME, (LPVOID lpUserID, IDList * IDS, OperateResultList * RESULTS),                  \
                     (KV_ARG(lpUserID), KV_ARG(IDS), KV_ARG(RESULTS)), IDS->udwNum, RESULTS, pstResultList, \
                     OP(IDS, RESULTS))

extern "C" {

// ---------------------------------------------------------------- players

KV_DEVICE_ROW(KORVAL_IPM_GetPlayerDetails, (LPVOID lpUserID, UINT32 udwPlayerID, PlayerDetails *pstPlayerDetails),
              (KV_ARG(lpUserID), KV_ARG(pstPlayerDetails)), getIPMPlayerDetails(udwPlayerID, pstPlayerDetails),
              kFailed, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_GetSnapshotPath,
              (LPVOID lpUserID, UINT32 udwPlayerID, UINT32 udwPathLen, CHAR *pcSnapshotPath),
              (KV_ARG(lpUserID), KV_ARG(pcSnapshotPath)), getIPMSnapshotPath(udwPlayerID, udwPathLen, pcSnapshotPath),
              kFailed, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_SetPlayProgramByName, (LPVOID lpUserID, UINT32 udwPlayerID, const CHAR *pszProgramName),
              (KV_ARG(lpUserID), KV_ARG(pszProgramName)), setIPMProgramByName(udwPlayerID, pszProgramName), kFailed,
              KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_DeleteProgramByName,
              (LPVOID lpUserID, UINT32 udwPlayerID, UINT32 udwNum, CHAR pstProgramList[][KORVAL_IPM_PROGRAM_NAME_SLOT]),
              (KV_ARG(lpUserID), KV_ARG(pstProgramList)),
              deleteProgramByName(udwPlayerID, udwNum, pstProgramList[0]), kFail, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_IPM_SetPlayerOrder, IPMPlayerOrderInfoList *, pstIPMPlayerOrderInfoList, setIPMPlayerOrder, kFail,
              KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_GetServerCapability, (LPVOID lpUserID, IPMServerCapability *pstServerCapability),
              (KV_ARG(lpUserID),
               KV_ARG_TEXT(pstServerCapability, "Invalid param, KORVAL_IPM_GetServerCapability : %p")),
              getIPMCapability(pstServerCapability), kFail, KV_ROW_CODE)

// ---------------------------------------------------------------- publishing tasks and checks

KV_DEVICE_ROW(KORVAL_IPM_AddImmediatePublishTask,
              (LPVOID lpUserID, UINT32 udwPublishID, UINT32 udwProgramID, IDList *pstPlayerIDList),
              (KV_ARG(lpUserID), KV_ARG(pstPlayerIDList)),
              addImmediatePublishTask(udwPublishID, udwProgramID, pstPlayerIDList), kFail, KV_ROW_CODE)
KV_IPM_DELETE_ROW(KORVAL_IPM_DeleteImmediatePublishTask, pstPublishIDList, pstOperateResultList,
                  deleteImmediatePublishTask)
KV_DEVICE_ROW(KORVAL_IPM_AddPlanPublishTask,
              (LPVOID lpUserID, PlanPublishInfo *pstPlanPublishInfo, IDList *pstPublishIDList),
              (KV_ARG(lpUserID), KV_ARG(pstPlanPublishInfo), KV_ARG(pstPublishIDList)),
              addPlanPublishTask(pstPlanPublishInfo, pstPublishIDList), kFail, KV_ROW_CODE)
KV_IPM_DELETE_ROW(KORVAL_IPM_DeletePlanPublishTask, pstPublishIDList, pstOperateResultList, deletePlanPublishTask)
KV_DEVICE_ROW(KORVAL_IPM_ModifyPlanPublish, (LPVOID lpUserID, UINT32 udwPublishID, PlanTimeInfo *pstPlanTimeInfo),
              (KV_ARG(lpUserID), KV_ARG(pstPlanTimeInfo)), modifyPlanPublish(udwPublishID, pstPlanTimeInfo), kFailed,
              KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_IPM_SubmitPublishCheck, CheckInfoList *, pstCheckInfoList, submitPublishCheck, kFail, KV_ROW_CODE)
KV_IPM_DELETE_ROW(KORVAL_IPM_DeletePublishCheck, pstPublishGroupIDList, pstOperateResultList, deletePublishCheck)
KV_DEVICE_ROW(KORVAL_IPM_SetPublishStatus, (LPVOID lpUserID, BOOL bEnableCheck), (KV_ARG(lpUserID)),
              setIPMPublishStatus(bEnableCheck), kFail, KV_ROW_CODE)
// The switch is read as the server's unsigned word into the caller's BOOL.
KV_DEVICE_ROW(KORVAL_IPM_GetPublishStatus, (LPVOID lpUserID, BOOL *pbEnableCheck),
              (KV_ARG(lpUserID), KV_ARG(pbEnableCheck)),
              getIPMPublishStatus(reinterpret_cast<uint32_t *>(pbEnableCheck)), kFail, KV_ROW_CODE)

// ---------------------------------------------------------------- programmes

KV_RECORD_ROW(KORVAL_IPM_AddProgram, IPMProgramInfo *, pstIPMProgramInfo, addIPMProgram, kFail, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_ModifyProgram, (LPVOID lpUserID, UINT32 udwProgramID, IPMProgramInfo *pstIPMProgramInfo),
              (KV_ARG(lpUserID), KV_ARG(pstIPMProgramInfo)),
              modifyIPMProgram(static_cast<int32_t>(udwProgramID), pstIPMProgramInfo), kFail, KV_ROW_CODE)
KV_IPM_DELETE_ROW(KORVAL_IPM_DeleteProgram, pstIPMDelProgramIDList, pstOperateResultList, delIPMProgram)

// ---------------------------------------------------------------- order plans

// One new order ID comes back per player the plan is addressed to.
KV_IPM_BATCH_ROW(KORVAL_IPM_AddOrderPlan,
                 (LPVOID lpUserID, IPMAddOrderPlanInfo *pstIPMAddOrderPlanInfo, IDList *pstOperateResultList),
                 (KV_ARG(lpUserID), KV_ARG(pstIPMAddOrderPlanInfo), KV_ARG(pstOperateResultList)),
                 pstIPMAddOrderPlanInfo->udwPlayerIDNum, pstOperateResultList, pudwIDs,
                 addIPMOrderPlan(pstIPMAddOrderPlanInfo, pstOperateResultList))
KV_IPM_DELETE_ROW(KORVAL_IPM_DeleteOrderPlan, pstIPMAddOrderPlanInfo, pstAddResultInfo, delIPMOrderPlan)
KV_RECORD_ROW(KORVAL_IPM_ModifyOrderPlan, IPMOrderPlanInfo *, pstIPMOrderPlanInfo, modifyIPMOrderPlan, kFail,
              KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_SetOrderPlanStatus, (LPVOID lpUserID, IPMOrderPlanStatus *pstOrderPlanStatus),
              (KV_ARG(lpUserID), KV_ARG_TEXT(pstOrderPlanStatus, "Invalid param, KORVAL_IPM_SetOrderPlanStatus : %p")),
              setIPMOrderPlanStatus(pstOrderPlanStatus), kFail, KV_ROW_CODE)

// ---------------------------------------------------------------- media materials

KV_VALUE_ROW(KORVAL_IPM_SetMaxUploadSize, udwMaxUploadSize, setIPMMaxUploadSize, kFail, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_IPM_GetMaxUploadSize, UINT32 *, pudwMaxUploadSize, getIPMMaxUploadSize, kFail, KV_ROW_CODE)
KV_IPM_BATCH_ROW(KORVAL_IPM_DeleteMediaMaterial,
                 (LPVOID lpUserID, UINT32 udwOrgID, IDList *pstMediaMaterialIDList,
                  OperateResultList *pstOperateResultList),
                 (KV_ARG(lpUserID), KV_ARG(pstMediaMaterialIDList), KV_ARG(pstOperateResultList)),
                 pstMediaMaterialIDList->udwNum, pstOperateResultList, pstResultList,
                 deleteMediaMaterial(udwOrgID, pstMediaMaterialIDList, pstOperateResultList))
KV_DEVICE_ROW(KORVAL_IPM_CreateMediaMaterialUploadTask,
              (LPVOID lpUserID, MediaMaterialInfo *pstMediaMaterialInfo,
               MediaMaterialUploadStatus *pstMediaMaterialUploadStatus),
              (KV_ARG(lpUserID), KV_ARG(pstMediaMaterialInfo), KV_ARG(pstMediaMaterialUploadStatus)),
              createMediaMaterialUploadTaskInfoList(pstMediaMaterialInfo, pstMediaMaterialUploadStatus), kFail,
              KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_IPM_GetMediaMaterialUploadStatus, MediaMaterialUploadStatus *, pstMediaMaterialUploadStatus,
              getMediaMaterialUploadStatus, kFail, KV_ROW_CODE)
// The chunk file is opened and sent by the request; the export only hands
// the texts on.
KV_DEVICE_ROW(KORVAL_IPM_UploadMediaMaterialChunk,
              (LPVOID lpUserID, UINT32 udwChunkID, const CHAR *pcUploadTaskID, const CHAR *pcChunkPath,
               UINT32 *pudwUploadStatus),
              (KV_ARG(lpUserID), KV_ARG(pcUploadTaskID), KV_ARG(pcChunkPath), KV_ARG(pudwUploadStatus)),
              uploadMediaMaterialChunk(udwChunkID, pcUploadTaskID, pcChunkPath, pudwUploadStatus), kFail,
              KV_ROW_CODE)

// ---------------------------------------------------------------- sub-systems and device bindings

KV_DEVICE_ROW(KORVAL_IPM_AddSubSystemCfg, (LPVOID lpUserID, SubSystemInfo *pstSubSystemInfo, UINT32 *pudwSubSystemID),
              (KV_ARG(lpUserID), KV_ARG(pstSubSystemInfo), KV_ARG(pudwSubSystemID)),
              addSubSystemCfg(pstSubSystemInfo, pudwSubSystemID), kFail, KV_ROW_CODE)
// The sub-system and binding batches compare their result room with the
// server's count, in the request.
KV_DEVICE_ROW(KORVAL_IPM_DeleteSubSystemCfg, (LPVOID lpUserID, IDList *pstSubSystemIDList, IPMResultInfo *pstResultInfo),
              (KV_ARG(lpUserID), KV_ARG(pstSubSystemIDList), KV_ARG(pstResultInfo)),
              deleteSubSystemCfg(pstSubSystemIDList, pstResultInfo), kFail, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_ModifySubSystemCfg, (LPVOID lpUserID, UINT32 udwSubSystemID, SubSystemInfo *pstSubSystemInfo),
              (KV_ARG(lpUserID), KV_ARG(pstSubSystemInfo)), modifySubSystemCfg(udwSubSystemID, pstSubSystemInfo),
              kFail, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_GetSubSystemCfg, (LPVOID lpUserID, UINT32 udwSubSystemID, SubSystemInfo *pstSubSystemInfo),
              (KV_ARG(lpUserID), KV_ARG(pstSubSystemInfo)), getSubSystemCfg(udwSubSystemID, pstSubSystemInfo), kFail,
              KV_ROW_CODE)
KV_VALUE_ROW(KORVAL_IPM_DeleteSubSystem, udwSubSystemID, deleteSubSystem, kFail, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_BindDeviceList,
              (LPVOID lpUserID, UINT32 udwSubSystemID, DeviceList *pstDeviceList, DeviceBindResultList *pstResultInfo),
              (KV_ARG(lpUserID), KV_ARG(pstDeviceList), KV_ARG(pstResultInfo)),
              bindDeviceList(udwSubSystemID, pstDeviceList, pstResultInfo), kFail, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_ModifyBindDeviceList,
              (LPVOID lpUserID, UINT32 udwSubSystemID, DeviceList *pstDeviceList, IPMResultInfo *pstResultInfo),
              (KV_ARG(lpUserID), KV_ARG(pstDeviceList), KV_ARG(pstResultInfo)),
              modifyBindDeviceList(udwSubSystemID, pstDeviceList, pstResultInfo), kFail, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_UnBindDeviceList,
              (LPVOID lpUserID, UINT32 udwSubSystemID, IDList *pstDeviceIDList, IPMResultInfo *pstResultInfo),
              (KV_ARG(lpUserID), KV_ARG(pstDeviceIDList), KV_ARG(pstResultInfo)),
              unBindDeviceList(udwSubSystemID, pstDeviceIDList, pstResultInfo), kFail, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_ModifyBindDevice, (LPVOID lpUserID, IDInfo *pstIDInfo, DeviceBindInfo *pstDeviceBindInfo),
              (KV_ARG(lpUserID), KV_ARG(pstIDInfo), KV_ARG(pstDeviceBindInfo)),
              modifyBindDevice(pstIDInfo, pstDeviceBindInfo), kFail, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_GetBindDevice, (LPVOID lpUserID, IDInfo *pstIDInfo, DeviceBindInfo *pstDeviceBindInfo),
              (KV_ARG(lpUserID), KV_ARG(pstIDInfo), KV_ARG(pstDeviceBindInfo)),
              getBindDevice(pstIDInfo, pstDeviceBindInfo), kFail, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_GetSubSystemStatus,
              (LPVOID lpUserID, UINT32 udwSubSystemID, SubSystemStatus *pstSubSystemStatus),
              (KV_ARG(lpUserID), KV_ARG(pstSubSystemStatus)), getSubSystemStatus(udwSubSystemID, pstSubSystemStatus),
              kFail, KV_ROW_CODE)

// ---------------------------------------------------------------- database resources

KV_DEVICE_ROW(KORVAL_IPM_CreatDatabaseResource, (LPVOID lpUserID, DatabaseConfig *pstDatabaseConfig, UINT32 *pudwID),
              (KV_ARG(lpUserID), KV_ARG(pstDatabaseConfig), KV_ARG(pudwID)),
              creatDatabaseResource(pstDatabaseConfig, pudwID), kFail, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_GetDatabaseCfg, (LPVOID lpUserID, UINT32 udwID, DatabaseConfig *pstDatabaseConfig),
              (KV_ARG(lpUserID), KV_ARG(pstDatabaseConfig)), getDatabaseCfg(udwID, pstDatabaseConfig), kFail,
              KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_IPM_ModifyDatabaseCfg, (LPVOID lpUserID, UINT32 udwID, DatabaseConfig *pstDatabaseConfig),
              (KV_ARG(lpUserID), KV_ARG(pstDatabaseConfig)), modifyDatabaseCfg(udwID, pstDatabaseConfig), kFail,
              KV_ROW_CODE)
KV_VALUE_ROW(KORVAL_IPM_DeleteDatabaseResource, udwID, deleteDatabaseResource, kFail, KV_ROW_CODE)

}  // extern "C"
