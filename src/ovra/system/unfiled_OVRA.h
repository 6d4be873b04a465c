// The requests not filed under another area: platform views, e-maps, older video-wall requests, channel lists.
// Operations not declared here answer 203 through the stubs of
// COvraAreaUnfiled (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <list>
#include <string>

#include "KorvalSDK.h"
#include "src/core/DevLoginInfo.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_area_stubs.h"
#include "src/ovra/request/ovra_record_traits.h"

namespace ns_Velkit {

// Records of unfiled_chn_records.h (it needs the hub's channel base record).
struct OvraVMSVersionInfo;
struct OvraVideoChnQuery;
struct OvraVideoChnModifyList;
struct OvraModifyResultList;
struct OvraChnNameInfo;
class CSystemCapbilityQryList;
class CDevCapbilityQryList;
class CDevChnQryList;
class CDevVideoChnInfoQryList;

// The hub writes the kind asked for into the channel list.
template <>
struct OvraChnQueryTraits<CDevChnQryList> {
    static void setChnType(CDevChnQryList &list, uint32_t udwChnType);
};

class CUnfiledOVRA : public COvraAreaUnfiled {
public:
    // ---- small requests of their own (unfiled_misc_OVRA.cpp)
    uint32_t resetPassengerFlow(int32_t dwChn);
    uint32_t getFaceRegcognizeCap(uint32_t &udwSupport);
    uint32_t getVideoDayNums(int32_t dwChn, uint32_t &udwDayNums);
    uint32_t uploadFirmwareChl(const std::string &strFileName, const std::string &strTaskID);
    // The reply text from its first "{", the envelope left in it.
    uint32_t sendWithWait(const char *pszUri, uint32_t udwMethod, const char *pszInputData, std::string &strReply);
    // Also sets the process-wide picture memory size before anything is sent.
    uint32_t setSDKDevConfig(const SDKDevConfig &stConfig);

    // ---- version and capabilities (unfiled_chn_OVRA.cpp)
    // Read before any login: no device object, no authorisation.
    static uint32_t getVMSVersionInfo(const DevLoginInfo &stInfo, OvraVMSVersionInfo *pstVersionInfo);
    uint32_t getSystemCap(uint32_t udwServerID, CSystemCapbilityQryList *pList, uint32_t *pudwSize);
    uint32_t getDevCap(DevCapabilityInfo *pstInfo);
    uint32_t getDevCapList(CDevCapbilityQryList *pList);
    // ---- channel lists of one kind; the paged paths end in "Offset="
    uint32_t getEncodeChnList(const char *pszPath, CDevChnQryList *pList);
    uint32_t getDecodeChnList(const char *pszPath, CDevChnQryList *pList);
    uint32_t getAlarmInChnList(const char *pszPath, CDevChnQryList *pList);
    uint32_t getAlarmOutChnList(const char *pszPath, CDevChnQryList *pList);
    uint32_t getAudioChnList(const char *pszPath, CDevChnQryList *pList);
    // ---- video channels of a platform, channel modifications
    uint32_t findVideoChnList(const OvraVideoChnQuery *pstFindCond, CDevVideoChnInfoQryList *pList);
    uint32_t modifyVideoChnList(uint32_t udwDevID, const OvraVideoChnModifyList *pstVideoChnInfoList,
                                OvraModifyResultList *pstResultInfoList);
    uint32_t modifyChnInfo(const OvraChnNameInfo *pstChnInfo);

    // ---- week plans (unfiled_plan_OVRA.cpp): 0, -1 for an event or command
    // outside its table (nothing sent), 102 for a null record, 204 for a list
    // the reply must carry, or the verb's code.
    // The path word of a week-plan event, the URL format of a command code.
    static uint32_t getWeekPlanEvent(uint32_t udwEvent, std::string &strWord);
    static uint32_t getWeekPlanURL(uint32_t udwCommand, std::string &strFormat);
    uint32_t setChnWeekPlanStatus(int32_t dwChn, uint32_t udwEvent, int32_t dwEnable);
    // The word is left as it was when the reply lacks "Enable".
    uint32_t getChnWeekPlanStatus(int32_t dwChn, uint32_t udwEvent, uint32_t *pbWeekPlanStatus);
    uint32_t setChnWeekPlan(int32_t dwChn, uint32_t udwEvent, const WeekPlan *pstWeekPlan);
    uint32_t getChnWeekPlan(int32_t dwChn, uint32_t udwEvent, WeekPlan *pstWeekPlan);
    uint32_t getWeekPlanInfo(int32_t dwChn, uint32_t udwCommand, WeekPlanInfo *pstWeekPlan);
    uint32_t setWeekPlanInfo(int32_t dwChn, uint32_t udwCommand, const WeekPlanInfo *pstWeekPlan);

    // ---- time templates and holidays (unfiled_plan_OVRA.cpp): 0, 102 for a
    // null record, or the verb's code. The list: 204 without "TimeTemplates",
    // 205 for an empty one. The template: 202 without "TimeRange". The
    // holidays: 202 without "HolidayInfos".
    uint32_t getTimeTemplateList(int32_t dwTemplateType, TemplateList *pstTemplateList);
    uint32_t getTimeTemplateInfo(int32_t dwTemplateID, TimeTemplateInfo *pstTimeTemplateInfo);
    uint32_t getHolidayInfoList(HolidayInfoList *pstHolidayInfoList);

    // ---- device discovery run by a platform
    uint32_t discoverDevice(const DiscoverCondInfo *pstCond);
    uint32_t findDiscoverDeviceInfoList(const DiscoverFindCond *pstCond, CDiscoverDevInfoQryList *pList);

    // ---- views and view plans of a platform (unfiled_view_OVRA.cpp): 0, 102
    // for a missing record, 204 for a list the reply must carry, 205 for an
    // empty one, or the verb's code. An out-pointer left null is not written.
    uint32_t addView(const PlanDetailInfo *pstPlanDetailInfo, uint32_t *pdwPlanID);
    uint32_t modifyView(const PlanDetailInfo *pstPlanDetailInfo);
    uint32_t deleteView(ViewIDList *pstPlanIDList);
    uint32_t getViewList(CViewQryList *pList);
    uint32_t getViewResList(int32_t dwViewID, CViewResQryList *pList);
    uint32_t addViewPlan(const ViewPlanScenesInfo *pstScenesInfo, uint32_t *pudwViewPlanID);
    uint32_t modifyViewPlan(uint32_t udwViewPlanID, const ViewPlanScenesInfo *pstScenesInfo);
    uint32_t getViewPlan(uint32_t udwViewPlanID, ViewPlanScenesInfo *pstScenesInfo);
    // *pudwScenesPlansNum: the number of plans the device reports.
    uint32_t getViewPlanList(uint32_t *pudwScenesPlansNum, CZRViewPlansInfoQryList *pList);
    uint32_t setViewPlanOperate(uint32_t udwViewPlanID, uint32_t udwOperation);
    uint32_t deleteViewPlan(uint32_t udwViewPlanID);
    // 130 with the needed number in udwWindowNum when the caller's room (or
    // array) cannot take the group's windows.
    uint32_t getGroupSeqInfo(uint32_t udwTVWallID, uint32_t udwGroupWindowID, GroupSeqInfo *pstGroupSeqInfo);
    uint32_t setGroupSeqStatus(uint32_t udwTVWallID, uint32_t udwGroupWindowID, uint32_t udwStatus);

    // ---- e-maps (unfiled_emap_OVRA.cpp)
    uint32_t setEMapBasicInfo(const MapConfigInfo *pstMapConfigInfo);
    uint32_t getEMapBasicInfo(MapConfigInfo *pstMapConfigInfo);
    uint32_t addEMapPic(PicInfo *pstPicInfo);
    uint32_t deleteEMapPic(PicIDList *pstPicIDList);
    uint32_t findEMapPicList(CEMapPicQryList *pList);
    uint32_t getEMapPicDetailInfo(int32_t dwPicID, PicInfo *pstPicInfo);
    uint32_t uploadEMapPic(const char *pszFilePath, uint32_t udwPicID);
    // The picture at the device's path into the local file; an earlier file
    // there is replaced only by a complete download.
    uint32_t downloadEMapPic(const char *pcServerPath, const char *pcLocalPath);
    uint32_t addEMapMarker(const MarkersInfo *pstMarkersInfo, uint32_t *pdwMarkerID);
    uint32_t modifyEMapMarker(const MarkersInfo *pstMarkersInfo);
    uint32_t deleteEMapMarker(MarkerIDList *pstMarkerIDList);
    uint32_t findEMapMarkerList(int32_t dwMarkerType, CEMapMarkerQryList *pList);
    uint32_t getEMapMarkerDetailInfo(uint32_t udwMarkerID, MarkersInfo *pstMarkersInfo);

    // ---- decoder scheme resources, platform playback to a wall (unfiled_view_OVRA.cpp)
    uint32_t addDCSchemeRes(const DCSchemeRes *pstDCSchemeRes, uint32_t *pdwResID);
    uint32_t modifyDCSchemeRes(const DCSchemeRes *pstDCSchemeRes);
    uint32_t deleteDCSchemeRes(ResIDList *pstResIDList);
    uint32_t enabledDCSchemeRes(uint32_t udwEnable, ResIDList *pstResIDList);
    uint32_t getDCSchemeResList(CDCSchemeResQryList *pList);
    uint32_t getDCSchemeResDetailInfo(int32_t dwResID, DCSchemeResInfo *pstDCSchemeResInfo);
    uint32_t transDCPlaybackToWall(const DCPlaybackWallCond *pstDCPlaybackCond, const char *pszSessionID,
                                   uint32_t *pudwSessionID);

    // ---- face feature library files, channel permissions (unfiled_face_OVRA.cpp):
    // 11 when the device reports no library or no channel permission.
    uint32_t getFaceFeatureList(CFaceFeatureQryList *pList, int32_t dwChannelID, uint32_t *pudwGalleyNum);
    uint32_t setFaceFeatureFile(int32_t dwChannelID, const char *pcFilePath);
    uint32_t deleteFaceFeatureFile(int32_t dwChannelID);
    uint32_t getChlPermissionList(const char *pszUsername, CChnPermissionQryList *pList);
    uint32_t getChlPermissionListV30(const char *pszUsername, CChnPermissionQryList *pList);
    // dwRevision 1 or 2 (102 for another); the base permission is read too.
    uint32_t getPermissionList(const char *pszUsername, int32_t dwRevision, CChnPermissionQryList *pList,
                               uint32_t *pudwBasePermission);

    // ---- the older "Manage" TV walls (unfiled_wall_OVRA.cpp): the format
    // travels as its code; the last-change counter is not answered.
    uint32_t getZRTVWallCfgList(CZRTVWallCfgQryList *pList);
    uint32_t getZRTVWallCfg(uint32_t udwTVWallID, ZRTVWallCfg *pstTVWallCfg);
    uint32_t createZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg);
    uint32_t modifyZRTVWallCfg(uint32_t udwTVWallID, const ZRTVWallCfg *pstTVWallCfg);
    uint32_t deleteZRTVWalList(ZRIDResultList *pstTVWallIDList);
    // One wall object into the record: 0, 101 without an object, -1 when
    // video outputs are announced but not listed.
    static uint32_t parseZRTVWallCfgInfo(const cJSON *pJsTVWallInfo, ZRTVWallCfg *pstTVWallCfg);

    // ---- the older "Manage" scenes and the current scene's overview
    // (unfiled_scene_OVRA.cpp); the last-change counter is not answered.
    uint32_t getZRSceneCfgList(uint32_t udwTVWallID, CZRSceneInfoQryList *pList);
    // The new ID from the reply's created ID.
    uint32_t createZRSceneInfo(uint32_t udwTVWallID, ZRSceneBase *pstSceneBase, uint32_t *pudwLastChange);
    uint32_t modifyZRSceneName(const ZRSceneBase *pstSceneInfo);
    uint32_t modifyZRSceneStatus(int32_t dwTimeOut, const ZRSceneBase *pstSceneInfo);
    uint32_t saveZRSceneInfo(uint32_t udwSceneID, uint32_t udwTVWallID);
    uint32_t deleteZRSceneList(uint32_t udwTVWallID, ZRIDResultList *pstSceneIDList);
    // 0; 130 with the device's counts written back when a capacity is too
    // small; 102 for a count the device has for a null array; 204 for a
    // required node that is missing.
    uint32_t getZRTVWallCurrentScene(uint32_t udwTVWallID, ZRTVWallCurrentScene *pstSceneDetailInfo);

    // ---- the older "Manage" pane requests (unfiled_pane_OVRA.cpp): the
    // playbacks write the device's session into SessionID (left as it was
    // when the reply names none).
    uint32_t startZRRealPlay_V30(const ZRPreviewInfo *pstPriviewInfo);
    uint32_t playBackZRByTime(ZRPlayBackCond *pstPlayBackCond);
    uint32_t playBackZRBySession(ZRPlayBackCond *pstPlayBackCond);
    uint32_t stopZRPlay(const ZRDisplayerID *pstPaneIndex);
    // ---- one setting of one window of the current scene (unfiled_window_OVRA.cpp)
    uint32_t setZRScreenMode(const ZRWndIndex *pstWndIndex, int32_t dwSplitMode);
    uint32_t setZRScreenStatus(const ZRWndIndex *pstWndIndex, uint32_t udwStatus);
    uint32_t setZRScreenLayer(const ZRWndIndex *pstWndIndex, uint32_t udwLayer);
    uint32_t setZRScreenTransparency(const ZRWndIndex *pstWndIndex, uint32_t udwTransparency);
    // The two corners at the body's top level.
    uint32_t setZRScreenLayout(const ZRWndIndex *pstWndIndex, const ZRScreenLayout *pstLayout);
    // ---- the virtual LED boards of the current scene (unfiled_vled_OVRA.cpp):
    // the whole-board modify and the enable flag below the display root,
    // the others below the "Manage" root.
    uint32_t modifyZRVirtualLED(uint32_t udwTVWallID, const ZRVirtualLEDInfo *pstVirtualLED, uint32_t *pudwLastChange);
    uint32_t deleteZRVirtualLEDList(uint32_t udwTVWallID, ZRIDResultList *pstLEDIDList);
    uint32_t setZRVirtualLEDLayout(const ZRLEDIndex *pstLEDIndex, const ZRVirtualLEDLayout *pstLayout);
    uint32_t setZRVirtualLEDStatus(const ZRLEDIndex *pstLEDIndex, uint32_t udwStatus);
    uint32_t setZRVirtualLEDBackground(const ZRLEDIndex *pstLEDIndex, const ZRVirtualLEDBackground *pstBackground);
    uint32_t setZRVirtualLEDFontInfo(const ZRLEDIndex *pstLEDIndex, const ZRLEDFontInfo *pstFontInfo);
    uint32_t setZRVirtualLEDText(const ZRLEDIndex *pstLEDIndex, const char *pszText);
    // ---- the sequence configuration of a wall's current scene (unfiled_seq_OVRA.cpp)
    uint32_t setZRSequenceCfg(const ZRSequenceCfg *pstSeqCond);
    // ---- the serial ports of a display device (unfiled_serial_OVRA.cpp):
    // at most 16, never more than the reply lists.
    uint32_t getZRSerialInfoList(uint32_t udwDeviceID, ZRSerialInfoList *pstSerialList);
    // ---- a wall's pane audio outputs removed in one request (unfiled_audio_OVRA.cpp)
    uint32_t deleteAudioOutputList(uint32_t udwTVWallID, const ZRWinAudioOutputList *pstList,
                                   uint32_t *pudwLastChange);

private:
    // The permission list of the path prefix with the user name as its query
    // value; the base permission too when pudwBasePermission is given.
    uint32_t getPermissionsAt(const char *pszPrefix, const char *pszUsername, CChnPermissionQryList *pList,
                              uint32_t *pudwBasePermission);
    // Both append to lstOut, one record list of the query list owner.
    template <typename Rec, typename Fill>
    uint32_t readPagedChnList(const char *pszPrefix, const char *pszListKey, uint32_t udwType, bool bKeepMissing,
                              CBaseQuery &owner, std::list<Rec> &lstOut, Fill fill);
    template <typename Rec, typename Fill>
    uint32_t readChnList(const char *pszPath, const char *pszListKey, uint32_t udwType, CBaseQuery &owner,
                         std::list<Rec> &lstOut, Fill fill);
};

}  // namespace ns_Velkit
