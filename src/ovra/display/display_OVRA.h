// The display area: video walls, scenes, windows, sequences, virtual LEDs, LED walls, decoders.
// Operations not declared here answer 203 through the stubs of
// COvraAreaDisplay (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cjson/cJSON.h>

#include <cstddef>
#include <string>

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

// "/OVRA/V1.0/System/Displayer/TVWalls/" and the wall's segment: the code
// (percent-encoded) when the field holds one, else the ID.
std::string displayWallPath(const char *pszCode, size_t udwCodeSize, uint32_t udwID);

class CDisplayOVRA : public COvraAreaDisplay {
public:
    // "StartLive" on the pane: the device's task number into *pudwTaskNo; a
    // source of decoding mode 1 (passive) names the client's own address and
    // the port its URL ends with. Sent again once with a fresh key when the
    // device reports a changed key.
    uint32_t startZRRealPlay(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                             uint32_t *pudwTaskNo);
    // The same with the device's stream index of the live view too.
    uint32_t startZRRealPlayV30(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                ZRLiveResult *pstLiveInfo);
    // "StopLive" of the pane's task.
    uint32_t stopZRRealPlay(const ZRDisplayerID *pstDisplayerID, uint32_t udwTaskNo);
    // Whatever plays on the pane, without a task number.
    uint32_t stopZRRealPlayWithoutTaskNo(const ZRDisplayerID *pstDisplayerID);
    // A recorded channel on the pane: the device's task number into
    // *pudwTaskNo; sent again once with a fresh key like the live view.
    uint32_t startZRPlayback(const ZRDisplayerID *pstDisplayerID, const ZRPlaybackChannel *pstChannels,
                             uint32_t *pudwTaskNo);
    uint32_t stopZRPlayback(const ZRDisplayerID *pstDisplayerID, uint32_t udwTaskNo);
    // A reply without Data counts as done.
    uint32_t ctrlZRPlayback(const ZRDisplayerID *pstDisplayerID, const ZRPlaybackParam *pstPlaybackParam);

    // ---- the controller as a whole (display_cap_OVRA.cpp)
    uint32_t getZRCapability(ZRCapInfo *pstCapInfo);
    // A decoder the controller manages: its reply names some keys in the singular.
    uint32_t getZRCapByDevID(uint32_t udwDevID, ZRCapInfo *pstCapInfo);
    uint32_t getZRLastChange(uint32_t *pudwLastChange);
    uint32_t deleteZRAllCfg();
    uint32_t getZRChannelList(ZRChannelsList *pstChannelsList);

    // ---- TV walls (display_wall_OVRA.cpp). The records carry the format
    // names the device layer wrote; the reads leave the codes to the hub,
    // except the special formats of the single reads.
    uint32_t getZRTVWallCfgList(CZRTVWallCfgQryList *pList);
    uint32_t getZRTVWallCfg(uint32_t udwTVWallID, ZRTVWallCfg *pstTVWallCfg);
    uint32_t createZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange);
    uint32_t modifyZRTVWallCfg(const ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange);
    uint32_t deleteZRTVWallCfg(uint32_t udwTVWallID, uint32_t *pudwLastChange);
    // Each queued record owns its three tables, sized to the device's.
    uint32_t getZRTVWallCfgList_V30(CZRTVWallCfgQryList_V30 *pList);
    uint32_t getZRTVWallCfg_V30(uint32_t udwTVWallID, ZRTVWallCfg_V30 *pstTVWallCfg);
    uint32_t createZRTVWallCfg_V30(ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange);
    uint32_t modifyZRTVWallCfg_V30(const ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange);

    // ---- scenes of a wall, its current scene and week plan
    // (display_scene_OVRA.cpp). The changes hand back "LastChange".
    // 11 for a wall without scenes; the scenes are appended to the list.
    uint32_t getZRSceneCfgList(uint32_t udwTVWallID, CZRSceneInfoQryList *pList);
    uint32_t createZRSceneInfo(uint32_t udwTVWallID, ZRSceneBase *pstSceneBase, uint32_t *pudwLastChange);
    // The wall from the record: its code when not empty, else its ID.
    uint32_t getZRSceneInfo(uint32_t udwSceneID, ZRSceneDetailInfo *pstSceneDetailInfo);
    // ModifyType 0 renames, 1 changes the whole scene; another is 102.
    uint32_t modifyZRSceneInfo(uint32_t udwTVWallID, const ZRSceneModifyInfo *pstSceneModifyInfo,
                               uint32_t *pudwLastChange);
    uint32_t deleteZRSceneInfo(uint32_t udwTVWallID, uint32_t udwSceneID, uint32_t *pudwLastChange);
    // Waits 20 seconds, or the normal receive time-out when that is longer.
    uint32_t setZRCurrentSceneID(uint32_t udwTVWallID, uint32_t udwSceneID, uint32_t *pudwLastChange);
    uint32_t getZRCurrentSceneID(uint32_t udwTVWallID, uint32_t *pudwSceneID);
    // The wall by the record's code when not empty, else by udwTVWallID.
    uint32_t getZRCurrentSceneInfo(uint32_t udwTVWallID, ZRSceneDetailInfo *pstSceneDetailInfo);
    uint32_t deleteZRCurrentSceneInfo(int32_t dwTimeOut, uint32_t udwTVWallID);
    // Always 8 days of at most 8 sections each, either way.
    uint32_t setZRScenePlan(uint32_t udwTVWallID, const ZRScenePlan *pstScenePlan, uint32_t *pudwLastChange);
    uint32_t getZRScenePlan(uint32_t udwTVWallID, ZRScenePlan *pstScenePlan);
    // A scene's full content into the caller's five arrays: 0; 102 for a
    // null node or record; 105 with the five needed counts written back when
    // a capacity is too small; -1 for a required node that is missing.
    static uint32_t praseZRSceneInfo(const cJSON *pJsData, ZRSceneDetailInfo *pstSceneDetailInfo);

    // ---- windows and panes of a wall's current scene (display_window_OVRA.cpp).
    // First generation: a reduced record in lists, LastChange after changes.
    uint32_t getZRWndList(uint32_t udwTVWallID, CWndInfoList *pList);
    uint32_t getZRWndInfo(uint32_t udwTVWallID, ZRWndInfo *pstWndInfo);
    uint32_t createZRWnd(uint32_t udwTVWallID, ZRWndInfo *pstWndInfo, uint32_t *pudwLastChange);
    // "ID", then the fields of the record's modify mask.
    uint32_t modifyZRWndInfo(uint32_t udwTVWallID, const ZRWndInfo *pstWndInfo, uint32_t *pudwLastChange);
    uint32_t deleteZRWndInfo(uint32_t udwTVWallID, uint32_t udwWndID, uint32_t *pudwLastChange);
    // Second generation: every field with the panes; the new ID from "CreatedID".
    uint32_t getZRWndInfoList(uint32_t udwTVWallID, CZRWndInfoQryList *pList);
    uint32_t createZRWndInfo(uint32_t udwTVWallID, ZRWndInfo *pstWndInfo);
    uint32_t deleteZRWndInfo(uint32_t udwTVWallID, ZRIDResultList *pstWndIDList);
    // Batches: never more results than windows sent.
    uint32_t createZRBatchWnd(uint32_t udwTimeOut, uint32_t udwTVWallID, const ZRBatchWndInfo *pstWndInfo,
                              ZRBatchWndResult *pstResult);
    uint32_t modifyBatchWnd(uint32_t udwTVWallID, const ZRBatchWndInfo *pstWndInfo, ZRBatchWndResult *pstResult);
    uint32_t deleteZRBatchWnd(uint32_t udwTimeOut, uint32_t udwTVWallID, ZRWndIndexList *pstWinInfoList);
    // One pane object into the record: 102 without one.
    static uint32_t parseZRPaneInfo(const cJSON *pJsPaneInfo, ZRPaneInfo *pstPaneInfo);

    // ---- how windows are shown, screen control and power (display_screen_OVRA.cpp)
    uint32_t setZRSplitScreen(uint32_t udwTVWallID, uint32_t udwWndID, const ZRScreenInfo *pstScreenInfo);
    uint32_t modifyZRWndNameDisplay(uint32_t udwTVWallID, uint32_t udwDisplayType);
    uint32_t zoomZRScreen(uint32_t udwTVWallID, uint32_t udwWndID, const ZRScreenZoomInfo *pstZoomInfo,
                          ZRScreenModeInfo *pstModeInfo);
    uint32_t getZRSceenCtrlParam(uint32_t udwTVWallID, ZRScreenCtrlParamInfo *pstParam);
    uint32_t setZRSceenCtrlParam(uint32_t udwTVWallID, const ZRScreenCtrlParamInfo *pstParam,
                                 uint32_t *pudwLastChange);
    uint32_t manualZRSwitchPower(uint32_t udwTVWallID, const ZRManualSwitchPower *pstPower);
    uint32_t delayZRSwitchPower(uint32_t udwTVWallID, const ZRDelaySwitchPower *pstPower);
    uint32_t delDelayZRSwitchPower(uint32_t udwTVWallID);
    uint32_t getZRTimingSwitchPower(uint32_t udwTVWallID, ZRTimingSwitchPower *pstPower);
    uint32_t setZRTimingSwitchPower(uint32_t udwTVWallID, const ZRTimingSwitchPower *pstPower,
                                    uint32_t *pudwLastChange);

    // ---- decode state of panes (display_decode_OVRA.cpp)
    uint32_t getZRDecodeInfoList(uint32_t *pudwNum, CZRDecodeInfoList *pList);
    uint32_t getZRDecodeInfo(ZRDecodeInfo *pstDecodeInfo);
    static uint32_t praseZRDecodeInfo(const cJSON *pJsDecodeInfo, ZRDecodeInfo *pstDecodeInfo);

    // ---- base maps, time templates bound to a wall, KVM and login state
    // (display_maps_OVRA.cpp). A listed base map owns its thumbnail.
    uint32_t getBaseMapList(uint32_t udwTVWallID, CZRTVWallBaseMapQryList *pList, uint32_t *pudwBaseMapNum);
    uint32_t addBaseMap(uint32_t udwTVWallID, ZRBaseMapInfo *pstBaseMapInfo, uint32_t *pudwLastChange);
    uint32_t setBaseMap(uint32_t udwTVWallID, const ZRBaseMapInfo *pstBaseMapInfo, uint32_t *pudwLastChange);
    uint32_t deleteBaseMap(uint32_t udwTVWallID, uint32_t udwBaseMapID, uint32_t *pudwLastChange);
    uint32_t getBaseMap(uint32_t udwTVWallID, uint32_t udwBaseMapID, const std::string &strFilePath);
    uint32_t bindTimeTemplate(uint32_t udwTVWallID, uint32_t udwTemplateID, uint32_t *pudwLastChange);
    uint32_t unBindTimeTemplate(uint32_t udwTVWallID, uint32_t udwTemplateID);
    uint32_t batchBindTimeTemplate(uint32_t udwTVWallID, const ZRTimeTemplateBindInfo *pstBindInfo,
                                   ZRTimeTemplateResultList *pstResultList);
    uint32_t batchUnBindTimeTemplate(uint32_t udwTVWallID, const ZRTimeTemplateBindInfo *pstBindInfo,
                                     ZRTimeTemplateResultList *pstResultList);
    uint32_t getAllBindTimeTemplateList(uint32_t udwTVWallID, ZRTimeTemplateBindInfo *pstBindInfo);
    uint32_t setZRKVMStatus(uint32_t udwChannelID, const ZRKVMStatus *pstStatus);
    uint32_t getZRKVMStatus(uint32_t udwChannelID, ZRKVMStatus *pstStatus);
    uint32_t getZRTVWallLoginStatus(ZRTVWallLoginStatusList *pstLoginStatusList);

    // ---- the platform's sequence plans of a wall (display_seqplan_OVRA.cpp):
    // fixed arrays of up to 1024 entries in the record.
    uint32_t setSeqPlanOperate(uint32_t udwTVWallID, uint32_t udwScenesPlanID, uint32_t udwOperation);
    uint32_t deleteSequencePlan(uint32_t udwTVWallID, uint32_t udwScenesPlanID, uint32_t *pudwLastChange);
    uint32_t modifySequencePlan(uint32_t udwTVWallID, uint32_t udwScenesPlanID, const ZRSequencePlanInfo *pstScenesInfo,
                                uint32_t *pudwLastChange);
    uint32_t getSequencePlan(uint32_t udwTVWallID, uint32_t udwScenesPlanID, ZRSequencePlanInfo *pstScenesInfo);
    uint32_t addSequencePlan(uint32_t udwTVWallID, const ZRSequencePlanInfo *pstScenesInfo, uint32_t *pudwScenesPlanID,
                             uint32_t *pudwLastChange);
    uint32_t getSequencePlanList(uint32_t udwTVWallID, uint32_t *pudwScenesPlansNum, CZRScenesPlansInfoQryList *pList);

    // ---- LED walls and receiving cards (display_led_OVRA.cpp). Counts
    // that come with a caller's array are its capacity on entry; the
    // device's lists never fill past it.
    uint32_t createZRLEDWallInfo(const ZRLEDWallLayoutInfo *pstLayout, const ZRWiredCfg *pstWiredCfgs,
                                 ZRIDAndLastChange *pstIDAndLastChange);
    uint32_t getZRLEDWallInfo(ZRLEDWallLayoutInfo *pstLayout, CWiredCfgList *pList);
    uint32_t modifyZRLEDWallInfo(const ZRLEDWallLayoutInfo *pstLayout, const ZRWiredCfg *pstWiredCfgs,
                                 uint32_t *pudwLastChange);
    uint32_t deleteZRLEDWallInfo(uint32_t *pudwLastChange);
    uint32_t setZRLEDWallMapping(const ZRLEDWallMappingInfo *pstMappingInfo);
    uint32_t getZRLEDWallMapping(ZRLEDWallMappingInfo *pstMappingInfo);
    uint32_t getZROutputRecvCardsStatus(CRecvCardsStatusInfoList *pList, uint32_t *pudwNum);
    uint32_t getRecvCardDevPhyParm(ZRRecvCardDevPhyParm *pstPhyParm);
    uint32_t setZRRecvCardsParamCfg(const ZRRecvCardsParamCfg *pstParamCfg);
    uint32_t getZRRecvCardsParamCfg(ZRRecvCardsParamCfg *pstParamCfg);
    uint32_t setZRRecvCardsGamma(const ZRGammaInfoList *pstGammaInfoList);
    uint32_t getZRRecvCardsGamma(ZRGammaInfoList *pstGammaInfoList);
    uint32_t commitRecvCardsCfg();
    uint32_t clearZRBadPoint(const ZRClearBadPointInfo *pstInfo);
    uint32_t upgradeRecvCard(const std::string &strFilePath);
    uint32_t rebootRecvCard();
    uint32_t getTaskProgressStatus(uint32_t udwTaskType, ZRProgressInfo *pstProgressInfo);

    // ---- capabilities, image modes, LED picture and calibration
    // (display_ledcal_OVRA.cpp)
    uint32_t getZRResolutionAdvancedParameters(const ZRResolutionInfo *pstResolutionInfo,
                                               ZRAdvanceParameters *pstAdvanceParameters);
    uint32_t getZROutputChlsCap(ZROutputChlCapInfo *pstCapInfo);
    uint32_t getZRInputChlsCap(ZRInputChlCapInfo *pstCapInfo);
    uint32_t getZRChlImgInModeCfg(ZRImgInModeInfoList *pstList);
    uint32_t modifyZRChlImgInModeCfg(const ZRImgInModeInfo *pstInfo);
    uint32_t setCurSceneSessionMode(uint32_t udwTVWallID, uint32_t udwSessionMode, uint32_t *pudwLastChange);
    uint32_t setScreenDisMode(const ZRDisplayParam *pstDisplayParam);
    uint32_t setZRLEDImageCfg(const ZRLEDImageCfg *pstImageCfg);
    uint32_t getZRLEDImageCfg(ZRLEDImageCfg *pstImageCfg);
    uint32_t setZRPointCalStatus(uint32_t udwStatus);
    uint32_t getZRPointCalStatus(uint32_t *pudwStatus);
    uint32_t setPointCalCfg(const ZRPointCalCfg *pstPointCalCfg);
    uint32_t getPointCalCfg(ZRPointCalCfg *pstPointCalCfg);
    uint32_t setZRPointCalBrightFile(const std::string &strFilePath, uint32_t udwVideoOutID, uint32_t udwCardID);
    uint32_t getZRPointCalBrightFile(const std::string &strFilePath, uint32_t udwVideoOutID, uint32_t udwCardID);
    uint32_t setPointCalChromaFile(const std::string &strFilePath, uint32_t udwVideoOutID, uint32_t udwCardID);
    uint32_t getPointCalChromaFile(const std::string &strFilePath, uint32_t udwVideoOutID, uint32_t udwCardID);
    uint32_t setZRSeamCalEnabled(int32_t dwEnabled, ZRIDAndLastChange *pstIDAndLastChange);
    uint32_t getZRSeamCalEnabled(int32_t *pdwEnabled);
    uint32_t setZRSeamCalDisplayMode(uint32_t udwDisplayMode);
    uint32_t getZRSeamCalDisplayMode(uint32_t *pudwDisplayMode);
    uint32_t setZRSeamCal(const ZRSeamInfoList *pstSeamInfoList);
    uint32_t resetSeamCal();
    uint32_t commitSeamCal();
    uint32_t setZRSeamCalRefLine(const ZRReflineInfo *pstReflineInfo);
    uint32_t setZRSeamCalSelected(const ZRSelectedSeamInfo *pstSelectedSeamInfo);
    uint32_t getZRScreenParmFile(const std::string &strFilePath);
    uint32_t setZRScreenParmFile(const std::string &strFilePath);
    uint32_t getLEDBoardType(uint32_t *pudwType);
    uint32_t setLEDBoardType(uint32_t udwType);
    uint32_t commitLEDCfg(uint32_t udwCommitType);
    uint32_t setScrnBrightGradualCfg(const ZRScrnBrightGradualCfg *pstCfg);
    uint32_t getScrnBrightGradualCfg(ZRScrnBrightGradualCfg *pstCfg);
    // ---- live and sequence bindings of the current scene, decoded streams
    // (display_bind_OVRA.cpp). The creates are sent again once with a fresh
    // key when the device reports a changed key; a sequence binding holds at
    // most 128 sources (more: 102).
    uint32_t createZRLiveBind(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                              uint32_t *pudwLastChange);
    uint32_t createZRLiveBindV30(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                 ZRLiveBindResult *pstResult);
    uint32_t getZRLiveBindVideoSource(const ZRDisplayerID *pstDisplayerID, ZRVideoSource *pstVideoSource);
    uint32_t deleteZRLiveBind(const ZRDisplayerID *pstDisplayerID, uint32_t *pudwLastChange);
    uint32_t getZRLiveBindList(uint32_t udwTVWallID, CLiveBindSourceList *pList);
    uint32_t createZRSeqBind(uint32_t udwTVWallID, const ZRSequenceBindInfo *pstBindInfo, uint32_t *pudwLastChange);
    uint32_t getZRSeqBindVideoSource(uint32_t udwTVWallID, ZRSequenceBindInfo *pstBindInfo);
    uint32_t deleteZRSeqBind(uint32_t udwTVWallID, uint32_t udwWindowID, uint32_t *pudwLastChange);
    uint32_t getZRSeqBindList(uint32_t udwTVWallID, CSequenceBindSourceList *pList);
    uint32_t getZRStreamList(uint32_t udwTVWallID, CStreamInfoList *pList);
    // ---- virtual LED boards of a wall's scene (display_vled_OVRA.cpp). A
    // board without a clock-style block is read and written without its
    // clock style. Every listed board gets a block of its own, which the
    // list owns.
    uint32_t findZRVirtualLEDList(uint32_t udwTVWallID, CZRVirtualLEDInfoQryList *pList);
    uint32_t createZRVirtualLED(uint32_t udwTVWallID, ZRVirtualLEDInfo *pstVirtualLEDInfo, uint32_t *pudwLastChange);
    uint32_t deleteZRAllVirtualLED(uint32_t udwTVWallID, uint32_t *pudwLastChange);
    uint32_t getZRVirtualLED(uint32_t udwTVWallID, ZRVirtualLEDInfo *pstVirtualLEDInfo);
    uint32_t setZRVirtualLED(uint32_t udwTVWallID, const ZRVirtualLEDInfo *pstVirtualLEDInfo,
                             uint32_t *pudwLastChange);
    uint32_t deleteZRVirtualLED(uint32_t udwTVWallID, uint32_t udwLEDID, uint32_t *pudwLastChange);
    // ---- sequence resources and sequence control on windows and scenes
    // (display_seqres_OVRA.cpp). The resource writes are sent again once with
    // a fresh key when the device reports a changed key; a caller array too
    // small for the device's list is 18 with the needed count written back.
    uint32_t addZRSeqResource(ZRSeqResInfo *pstSeqResInfo, uint32_t *pudwLastChange);
    uint32_t modifyZRSeqResource(const ZRSeqResInfo *pstSeqResInfo, uint32_t *pudwLastChange);
    uint32_t deleteZRSeqResource(uint32_t udwResID, uint32_t *pudwLastChange);
    uint32_t getZRSeqResource(ZRSeqResInfo *pstSeqResInfo);
    uint32_t getZRSeqResList(uint32_t *pudwResNum, ZRSeqResBasicInfo *pstResList);
    uint32_t ctrlZRSequence(uint32_t udwTVWallID, uint32_t udwWindowID, uint32_t udwOperation);
    uint32_t modifyZRSeqInterval(uint32_t udwTVWallID, uint32_t udwWindowID, uint32_t udwInterval);
    uint32_t getZRSeqStatusList(uint32_t udwTVWallID, CSequenceStatusList *pList);
    // A binding names at most 288 windows (more: 102).
    uint32_t bindZRSeqResToScene(uint32_t udwTVWallID, ZRSeqResBindInfo *pstSeqResBindInfo, uint32_t *pudwLastChange);
    uint32_t modifyZRSeqResToScene(uint32_t udwTVWallID, const ZRSeqResBindInfo *pstSeqResBindInfo,
                                   uint32_t *pudwLastChange);
    uint32_t deleteZRSeqResToScene(uint32_t udwTVWallID, uint32_t udwBindID, uint32_t *pudwLastChange);
    uint32_t ctrlZRSequencePlay(uint32_t udwTVWallID, const ZRSeqPlayCtrlInfo *pstSeqPlayCtrlInfo);
    uint32_t getZRSeqPlayIntervalInfo(uint32_t udwTVWallID, ZRSeqIntervalInfo *pstSeqIntervalInfo);
    uint32_t setZRSeqPlayIntervalInfo(uint32_t udwTVWallID, const ZRSeqIntervalInfo *pstSeqIntervalInfo);
    uint32_t modifyZRPaneBindService(const ZRPaneBindService *pstPaneBindService);
    // ---- scene sequence plans of a wall (display_scenesplan_OVRA.cpp): the
    // scene list and the time table in the caller's arrays (18 when too
    // small); a listed plan owns arrays of its own until it is handed out.
    uint32_t getZRSencesSeqPlanList(uint32_t udwTVWallID, CScenesPlansInfoList *pList);
    uint32_t getZRSencesSeqPlan(uint32_t udwTVWallID, ZRScenesPlanInfo *pstScenesPlanInfo);
    uint32_t addZRSencesSeqPlan(uint32_t udwTVWallID, ZRScenesPlanInfo *pstScenesPlanInfo, uint32_t *pudwLastChange);
    uint32_t modifyZRSencesSeqPlan(uint32_t udwTVWallID, const ZRScenesPlanInfo *pstScenesPlanInfo,
                                   uint32_t *pudwLastChange);
    uint32_t deleteZRSencesSeqPlan(uint32_t udwTVWallID, uint32_t udwPlanID, uint32_t *pudwLastChange);
    uint32_t ctrlZRScenesSeqPlanPlay(uint32_t udwTVWallID, const ZRScenesPlanPlayCtrlInfo *pstScenesPlanPlayCtrlInfo);
    // ---- serial port settings, order numbers and monitor resources
    // (display_ports_OVRA.cpp). Result counts are the capacity of their
    // arrays on entry: more results than fit is 130 with the needed count.
    // The monitor records carry the format names the device layer wrote.
    uint32_t setZRSerialCfg(const ZRSerialInfo *pstSerialCfg);
    uint32_t getChlOrderNOInfo(ZRChlOrderNOInfoList *pstChlOrderNOInfoList);
    uint32_t addChlOrderNOInfo(const ZRChlOrderNOInfoList *pstChlOrderNOInfoList, ZRAddResultInfo *pstAddResultInfo);
    uint32_t modifyChlOrderNOInfo(const ZRChlOrderNOInfo *pstChlOrderNOInfo);
    uint32_t delChlOrderNOInfo(const ZRChlOrderNOInfoList *pstChlOrderNOInfoList, ZRIDResultList *pstDelResultInfo);
    uint32_t modifySeqResOrderNO(uint32_t udwSeqResID, const ZROrderNOInfo *pstOrderNOInfo);
    uint32_t modifyTVWallOrderNO(uint32_t udwTVWallID, const ZROrderNOInfo *pstOrderNOInfo);
    uint32_t createMonitorResource(const ZRMonitorResInfoList *pstMonitorResInfo,
                                   ZRMonitorResultInfo *pstMonitorResultInfo);
    uint32_t deleteMonitorResource(const ZRMonitorIDList *pstMonitorList, uint32_t *pudwLastChange);
    uint32_t modifyMonitorResource(const ZRMonitorInfoList *pstMonitorInfo, uint32_t *pudwLastChange);
    // ---- alarm tasks and the monitor link of a wall (display_alarmtask_OVRA.cpp).
    // The window count and each window's source count are capacities on
    // entry like the results above; a task sent holds at most 128 windows.
    uint32_t getAlarmTaskList(int32_t dwTVWallID, CAlarmTaskQryList *pList);
    uint32_t getAlarmTaskDetailInfo(int32_t dwTVWallID, int32_t dwTaskID, ZRAlarmTaskInfo *pstAlarmTaskInfo);
    uint32_t addAlarmTask(const ZRAlarmTaskInfo *pstAlarmTaskInfo, uint32_t *pdwTaskID);
    uint32_t modifyAlarmTask(const ZRAlarmTaskInfo *pstAlarmTaskInfo);
    uint32_t deleteAlarmTask(ZRIDResultList *pstPlanIDList);
    // The wall by its code (percent-encoded) when the record names one.
    uint32_t getMonitorLinkConfig(uint32_t udwTVWallID, ZRMonitorLinkConfig *pstMonitorLinkConfig);
    uint32_t setMonitorLinkConfig(uint32_t udwTVWallID, const ZRMonitorLinkConfig *pstMonitorLinkConfig);
    // ---- audio outputs of panes, a wall's audio output ports, related
    // channels (display_audio_OVRA.cpp). Reply lists fill at most the
    // caller's array: more is 130 with the needed count written back.
    uint32_t getAudioOutputInfo(const ZRDisplayerID *pstDisplayerID, ZRAudioOutputInfo *pstAudioOutputInfo);
    uint32_t setAudioOutputInfo(const ZRDisplayerID *pstDisplayerID, const ZRAudioOutputInfo *pstAudioOutputInfo,
                                uint32_t *pudwLastChange);
    // A DELETE with the output's keys as its body.
    uint32_t deleteAudioOutputInfo(const ZRDisplayerID *pstDisplayerID, const ZRAudioOutputInfo *pstAudioOutputInfo,
                                   uint32_t *pudwLastChange);
    // No pane with an output: 205.
    uint32_t getAudioOutputList(uint32_t udwTVWallID, ZRWinAudioOutputList *pstList);
    uint32_t setAudioOutputList(uint32_t udwTVWallID, const ZRWinAudioOutputList *pstList, uint32_t *pudwLastChange);
    // No port: 11.
    uint32_t getAudioOutChnInfoList(uint32_t udwTVWallID, CAudioOutChnQryList *pList);
    uint32_t addRelatedChn(uint32_t udwChannelID, const ZRChnIDList *pstChnList, ZRRelatedChnResList *pstResults);
    uint32_t getRelatedChn(uint32_t udwChannelID, ZRChnIDList *pstChnList);

private:
    // One attempt each, with the login record as it stands.
    uint32_t startZRRealPlayEx(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                               uint32_t *pudwTaskNo);
    uint32_t startZRRealPlayEX(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                               ZRLiveResult *pstLiveInfo);
    uint32_t startZRPlaybackEx(const ZRDisplayerID *pstDisplayerID, const ZRPlaybackChannel *pstChannels,
                               uint32_t *pudwTaskNo);
    // One attempt each of the binding creates, with the login record as it stands.
    uint32_t createZRLiveBindEx(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                uint32_t *pudwLastChange);
    uint32_t createZRLiveBindEX(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                ZRLiveBindResult *pstResult);
    uint32_t createZRSeqBindEx(uint32_t udwTVWallID, const ZRSequenceBindInfo *pstBindInfo, uint32_t *pudwLastChange);
    // One attempt each of the resource writes, with the login record as it stands.
    uint32_t addZRSeqResourceEx(ZRSeqResInfo *pstSeqResInfo, uint32_t *pudwLastChange);
    uint32_t modifyZRSeqResourceEx(const ZRSeqResInfo *pstSeqResInfo, uint32_t *pudwLastChange);
};

}  // namespace ns_Velkit
