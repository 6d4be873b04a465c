// The system area: device information, managed devices, time, upgrade, logs, organisations.
// Operations not declared here answer 203 through the stubs of
// COvraAreaSystem (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cjson/cJSON.h>

#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "src/core/DevInfoQryList.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_area_stubs.h"
#include "src/ovra/request/ovra_record_traits.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

class CDevChlDetailQryList;
class CDevChnQryList;

// The detail capabilities of every video channel, one record per channel.
KV_QUERY_LIST(CVideoCapbilityQryList, VideoCapabilityInfo);


constexpr uint32_t kDevSerialNumSize = 64;

class CSystemOVRA : public COvraAreaSystem {
public:
    // ---- the device and the devices behind its channels
    // *pbHasType (when given) tells whether the reply named the device type.
    uint32_t getDeviceInfo(DeviceBaseInfo *pstDeviceInfo, bool *pbHasType = nullptr);
    // Its request as steps, for a caller that wants only the answer (null
    // without memory).
    std::unique_ptr<COvraAreaCallSteps> getDeviceInfoSteps();
    uint32_t getDevSerailNum(char *pszSerialNum);  // kDevSerialNumSize bytes
    uint32_t getSDKInfoList(CSDKInfoList &lstSDKInfo);
    uint32_t getDevChlBasicInfo(int32_t dwChannelID, ChlDeviceInfo *pstInfo);
    uint32_t getDevChlBasicInfoList(CDevChlInfoQryList *pList);
    uint32_t getDevRunInfo(DeviceRunInfo *pstRunInfo);
    uint32_t getChnDetailInfo(VideoChnDetailInfo *pstInfo);
    // The device's video channels by condition, into the list's video
    // channels; the page summary into pstResult.
    uint32_t getDevDevChnDetailInfoList(CDevChnQryList *pList, const ChnDetailFindCond *pstCond,
                                        ListQueryResult *pstResult);
    // The channel's type; a reply without one leaves *pudwChnType as it was.
    uint32_t getChnType(int32_t dwChannelID, uint32_t *pudwChnType);

    // ---- managed devices
    uint32_t getDevList(uint32_t udwDevType, CDevInfoQryList *pList);
    uint32_t getDevListByPage(uint32_t udwDevType, const DevPageQuery *pstPage, ListQueryResult *pstResult,
                              CDevInfoQryList *pList);
    uint32_t getDevListByCondition(const DevQueryCond *pstCond, ListQueryResult *pstResult, CDevInfoQryList *pList);
    // dwDecode 1: the password comes back encrypted with the library's own
    // key and is decrypted into the record.
    uint32_t getDevDetailInfo(int32_t dwDevID, DevBasicInfo *pstInfo, int32_t dwDecode);
    uint32_t getZRDeviceInfo(DevBasicInfo *pstInfo);
    uint32_t deleteZRDeviceInfo(uint32_t udwDevID);
    uint32_t batchAddDevice(const AddDevInfo *pstAddDevInfo, AddResultInfo *pstResult);
    uint32_t batchDelDevice(const DelDevInfo *pstDelDevInfo, DelResultInfo *pstResult);
    uint32_t modifyDeviceInfo(const ModifyDeviceInfo *pstInfo);

    // ---- pictures kept on the device (system_picture_OVRA.cpp)
    // GET of the path; the reply's "Data" text (at most udwBufSize - 1
    // characters) decoded from Base64 into the buffer. A text that does not
    // decode leaves the buffer as it was and still answers 0.
    uint32_t getSystemPicture(const char *pszURL, uint32_t udwBufSize, char *pszData);
    // GET of a full URL (cut to 511 characters); the picture into the buffer.
    uint32_t getSystemPicture_V30(const char *pszURL, int32_t dwBufSize, uint8_t *pszData);

    // The detail list of the device's own video channels (system_chn_OVRA.cpp).
    uint32_t getDevChnDetailList(CDevChlDetailQryList *pList);

    // PUT "/OVRA/V1.0/System/Reboot" without a body.
    uint32_t reboot();
    // PUT "/OVRA/V1.0/System/FactoryReset" {"Mode"}.
    uint32_t resetSystemFactory(uint32_t udwMode);
    // "/OVRA/V1.0/System/Time": the clock in the host's local calendar time.
    uint32_t getSystemTimeCfg(SystemTimeInfo *pstSystemTimeInfo);
    uint32_t setSyncTime(const SystemTimeInfo *pstSystemTimeInfo);
    // The V30 forms address the device behind a channel; channel 0xFFFFFF
    // is the device itself.
    uint32_t getSystemTimeCfgV30(uint32_t udwChn, SystemTimeInfoV30 *pstSystemTimeInfo);
    uint32_t setSystemTimeCfgV30(uint32_t udwChn, const SystemTimeInfoV30 *pstSystemTimeInfo);
    static uint32_t parseSystemTimeCfg_V30(const cJSON *pJsData, SystemTimeInfoV30 *pstSystemTimeInfo);
    // "/OVRA/V1.0/System/Time/NTP" {"Num", "NTPServerInfos"}, and its V30 forms.
    uint32_t getNTPCfgList(NTPCfgExInfo *pstNTPCfgExInfo);
    uint32_t setNTPCfgList(const NTPCfgExInfo *pstNTPCfgExInfo);
    uint32_t getNTPCfgListV30(uint32_t udwChn, NTPCfgExInfo *pstNTPCfgExInfo);
    uint32_t setNTPCfgListV30(uint32_t udwChn, const NTPCfgExInfo *pstNTPCfgExInfo);
    static uint32_t parseNTPCfgList(const cJSON *pJsData, NTPCfgExInfo *pstNTPCfgExInfo);
    // "/OVRA/V1.0/System/Time/SyncMode" {"Mode"}, and its V30 forms.
    uint32_t getDeviceTimeSyncmode(TimeSyncModeCfg *pstTimeSyncModeCfg);
    uint32_t setDeviceTimeSyncmode(const TimeSyncModeCfg *pstTimeSyncModeCfg);
    uint32_t getDeviceTimeSyncmodeV30(uint32_t udwChn, TimeSyncModeCfg *pstTimeSyncModeCfg);
    uint32_t setDeviceTimeSyncmodeV30(uint32_t udwChn, const TimeSyncModeCfg *pstTimeSyncModeCfg);
    // "/OVRA/V1.0/System/Time/DST".
    uint32_t getDSTCfg(DSTCfgInfo *pstDSTCfgInfo);
    uint32_t setDSTCfg(const DSTCfgInfo *pstDSTCfgInfo);
    // PUT "/OVRA/V1.0/System/Shutdown" and ".../Private/CleanInformation",
    // each with an empty body.
    uint32_t deviceShutdown();
    uint32_t cleanDevConfig();
    // GET "/OVRA/V1.0/System/Diagnosis/FileURL[?FileName=...]" ("Url").
    uint32_t getSysDiagnosisFileUrl(const char *pszFileName, DiagnosisInfoUrl *pstDiagnosisInfoUrl);
    // GET "/OVRA/V1.0/System/Diagnosis/PackStatus?FilePath=..." ("Status").
    uint32_t queryPackStatus(const char *pszFilePath, uint32_t *pudwStatus);
    // GET "/OVRA/V1.0/System/Diagnosis/Infos?Begin=..&End=..": "Num" into
    // *pudwNum, one DiagnosisInfo per listed file onto the list.
    uint32_t getSysDiagnosisInfoList(int64_t ddwBegin, int64_t ddwEnd, uint32_t *pudwNum, CDiagnosisInfoList *pList);
    // The file at the record's path from pszUrl (the device's own address):
    // mode 1 into the record's file name with ".tgz" added, otherwise into
    // the record's buffer.
    uint32_t downloadFileStream(const char *pszUrl, DiagnosisFileInfo *pstInfo);

    // ---- configuration and customisation files
    // GET "/OVRA/V1.0/System/Configuration": the device's configuration into
    // the local file.
    uint32_t getConfigFile(const char *pszConfigPath);
    // The local file as a form to "/OVRA/V1.0/System/Configuration".
    uint32_t setConfigFile(const char *pszConfigPath);
    // PUT ".../Configuration/ConfigFileKey": the key encrypted with the
    // device's RSA key, or {} for an empty key.
    uint32_t setConfigFileKey(const char *pszFileKey);
    // The local file as a form to ".../Private/CustomizeCfg?Md5Data=...".
    uint32_t uploadCustomFile(const char *pszFilePath, const char *pszMd5);

    // ---- time templates (0, 102 for a null argument, or the verb's code)
    // GET "/OVRA/V1.0/System/TimeTemplates/BasicInfo?Type=%d" ("?Type" left
    // out for 65535, every type) onto the list: 11 for a "Num" of 0, 204
    // without "List".
    uint32_t getTimeTemplateListV2(int32_t dwTemplateType, CTimeTemplateBaseInfoList *pList);
    // The template of the record's ID: 113 for a week plan without "Num", 204
    // for one without "DayList", -1 for exceptions without their day list.
    uint32_t getTimeTemplate(TimeTemplate *pstTimeTemplate);
    // POST the template; the device's new ID into *pudwTemplateID.
    uint32_t addTimeTemplate(const TimeTemplate *pstTimeTemplate, uint32_t *pudwTemplateID);
    uint32_t modifyTimeTemplate(const TimeTemplate *pstTimeTemplate);
    // DELETE "/OVRA/V1.0/System/TimeTemplates": the per-template results into
    // at most pstResults->udwNum entries, never more than the IDs sent.
    uint32_t batchDeleteTimeTemplate(const TemplateIDList *pstIDList, PlanResultList *pstResults);

    // ---- firmware upgrade (system_upgrade_OVRA.cpp)
    uint32_t getUpgradeInfo(UpgradeInfo *pstInfo);
    // The upgrade command of the device (the record's type) and of its
    // channels (type and channel IDs); the device's task ID into strTaskID.
    uint32_t upgradeDevice(const UpgradeChlInfo &stInfo, std::string &strTaskID);
    uint32_t upgradeDevChl(const UpgradeChlInfo &stInfo, std::string &strTaskID);
    // The local firmware file posted for the task; the device upload goes
    // without a task ID when it is empty. 102 for a task ID that does not fit.
    uint32_t uploadDevFirmware(const std::string &strFilePath, const std::string &strTaskID);
    uint32_t uploadFirmwareChl(const std::string &strFilePath, const std::string &strTaskID);
    uint32_t getUpgradeStatus(UpgradeStatus *pstStatus);
    // One record per channel appended; -1 without a status list, 11 for none.
    uint32_t getUpgradeStatusList(CUpgradeStatusQryList *pList);
    // ---- servers and platforms, photo server, custom protocols
    // (system_server_OVRA.cpp; 0, 102 for a null record, or the verb's code)
    uint32_t getVisibleRangeInfo(uint32_t udwChannel, VisibleRangeInfo *pstInfo);
    uint32_t setVisibleRangeInfo(uint32_t udwChannel, const VisibleRangeInfo *pstInfo);
    // PUT "/OVRA/V1.0/System/SyncDeviceChannelInfo" with the IDs.
    uint32_t syncDevChlInfo(const DevIDList *pstDevIDs);
    // The top-level keys, then the hot-standby parameters when the reply has them.
    uint32_t getMasterSlaveCfg(MasterSlaveState *pstState);
    // At most 4 servers each way; passwords go out protected with the
    // device's key (or scrambled when the session says so), never in the
    // clear: 200 when that cannot be done, and nothing is sent.
    uint32_t getIntelligentServerInfo(uint32_t udwChannel, IntelligentServerInfo *pstInfo);
    uint32_t setIntelligentServerInfo(uint32_t udwChannel, const IntelligentServerInfo *pstInfo);
    uint32_t getManagerServerCfg(ManagerServerCfg *pstCfg);
    uint32_t setManagerServerCfg(const ManagerServerCfg *pstCfg);
    uint32_t getEnhancedConfigInfo(EnhancedConfigInfo *pstInfo);
    uint32_t setEnhancedConfigInfo(const EnhancedConfigInfo *pstInfo);
    // A successful read sets the record's valid flag.
    uint32_t getPhotoServerConfigInfo(uint32_t udwChannel, PhotoServerCfg *pstCfg);
    uint32_t setPhotoServerConfigInfo(uint32_t udwChannel, const PhotoServerCfg *pstCfg);
    // The protocol of the record's udwProtocolID; the channel is not used.
    uint32_t getCustomProtocolcfgInfo(uint32_t udwChannel, CustomProtocolCfg *pstCfg);
    uint32_t getCustomProtocolcfgInfoList(uint32_t udwChannel, CustomProtocolList *pstList);
    uint32_t setCustomProtocolcfgInfo(uint32_t udwChannel, const CustomProtocolCfg *pstCfg);

    // ---- capabilities (system_cap_OVRA.cpp)
    // The channel's detail capabilities; the record's channel ID is not written.
    uint32_t getVideoDetailCap(int32_t dwChn, VideoCapabilityInfo *pstCap);
    // Every channel's, in pages of 500, appended to the list.
    uint32_t getVideoDetailCapList(CVideoCapbilityQryList *pList);
    uint32_t getSysCapability(KORVAL_SYS_CAPABILITY_S *pstCap);
    // The management family asks the device itself for device ID 0, else
    // the managed device of that ID. Caller arrays too small (or missing)
    // for a reply's list give 130 with the count needed.
    uint32_t getManagementCap(ManagementCap *pstCap);
    uint32_t getAlarmRelatedDataCap(AlarmRelatedDataCap *pstCap);
    uint32_t getSearchByImageCap(SearchByImageCap *pstCap);
    uint32_t getFaceSearchCap(ObjectSearchCap *pstCap);
    uint32_t getPersonSearchCap(ObjectSearchCap *pstCap);
    uint32_t getVehicleSearchCap(ObjectSearchCap *pstCap);
    uint32_t getNonMotorVehicleSearchCap(ObjectSearchCap *pstCap);
    // Resource capabilities: 11 when the device reports none, 130 for a
    // caller array below the count, 105 for a device entry's channel array
    // below its count, 205 without the list.
    uint32_t getDevSysResCapList(int32_t dwDevID, DevSysResCapList *pstList);
    uint32_t getChnSysResCapList(int32_t dwChn, ChnSysResCapList *pstList);
    // One entry per element of the array: 101 without the array or the
    // count, 130 (with the count needed) when the entries do not fit.
    static uint32_t parseSupportResultDataCaps(const cJSON *pArr, uint32_t *pudwNum, ResultDataCap *pstCaps);

    // The reply's Data into the record; 0 or 102.
    static uint32_t parseSystemTimeCfg(const cJSON *pJsData, SystemTimeInfo *pstSystemTimeInfo);

    // ---- video channels taken from other devices (system_vchn_OVRA.cpp)
    // The source device's password goes out encrypted with the device's key
    // ("PIN" beside "RSAPublicKey"), never in the clear: 200 when that cannot
    // be done, and nothing is sent. A key change (60068) fetches the key once
    // and sends once more.
    uint32_t addChannel(const ChannelsBasicInfo *pstInfo, ChannelsInfos *pstChannels);
    uint32_t modifyChannel(uint32_t udwChannelID, const ChannelsBasicInfo *pstInfo);
    // 102 for more than KORVAL_MAX_VIDEO_CHANNEL_ID_NUM IDs (nothing sent).
    uint32_t deleteChannel(const ChannelsInfos *pstChannels);
    uint32_t getChannel(uint32_t udwChannelID, ChannelsBasicInfo *pstInfo);

    // ---- channel details by kind (system_chndetail_kind_OVRA.cpp); the
    // caller's record is not cleared, the base part read first
    uint32_t getEncodeChnDetail(int32_t dwChannelID, DevChnDetailInfo *pstInfo);
    uint32_t getDecodeChnDetail(int32_t dwChannelID, DecodeChnDetailInfo *pstInfo);
    uint32_t getAudioChnDetail(int32_t dwChannelID, AudioChnDetailInfo *pstInfo);
    uint32_t getZREncodeChnDetail(int32_t dwChannelID, ZREncodeChnDetailInfo *pstInfo);
    // The local video inputs at the caller's path onto the list's type-8
    // records: 102 null path, 205 for "Num" 0, 204 without "DetailInfos".
    uint32_t getZREncodeChnList(const char *pszPath, CDevChnQryList *pList);
    // 205 for "Num" 0, 11 without "IDs".
    uint32_t getRelatedChannelList(int32_t dwChannelID, CRelatedChannelQryList *pList);

    // ---- organisations and their channels (system_org_OVRA.cpp)
    // Mode 1 by type, 0 below the root; 102 for another mode (nothing sent).
    uint32_t getOrgList(const OrgFindCond &stCond, COrgQryList &lstOrgs);
    uint32_t getOrgListByCondition(const OrgQueryCond &stCond, COrgQryList &lstOrgs, OrgQueryResult &stResult);
    uint32_t getOrgChnList(uint32_t udwOrgID, uint32_t udwChnType, COrgChnQryList &lstChannels);
    // 130 with the needed count when the caller's array is too small.
    uint32_t getOrgChnInfo(uint32_t udwOrgID, OrgChnShortInfo &stChnInfo);
    uint32_t modifyOrgChnInfo(const OrgChnShortInfo &stChnInfo);
    // The device's ID of the new organisation into udwOrgID (left as it was
    // when the reply names none).
    uint32_t addOrgInfo(const OrgInfo &stOrgInfo, uint32_t &udwOrgID);
    uint32_t modifyOrgInfo(const OrgInfo &stOrgInfo);
    uint32_t getOrgInfo(OrgInfo &stOrgInfo);
    // Never more results than the IDs sent and the caller's result room.
    uint32_t batchDeleteOrgInfo(const OrgDelInfo &stDelInfo, OrgDelResultInfo &stResultInfo);

    // ---- audio files and output, ONVIF authentication mode (system_audio_OVRA.cpp)
    uint32_t importAudioFile(const char *pszFilePath);
    uint32_t deleteAudioFile(uint32_t udwFileID);
    // One record per listed file onto the list, their number into
    // *pudwFileNum; 205 without "FileInfoList".
    uint32_t getAudioFile(uint32_t *pudwFileNum, CAudioFileInfoQryList *pList);
    uint32_t getAudioOutputCfg(uint32_t udwChannelID, AudioOutputCfg *pstCfg);
    uint32_t setAudioOutputCfg(uint32_t udwChannelID, const AudioOutputCfg *pstCfg);
    uint32_t getAuthModeInfo(uint32_t udwChannelID, uint32_t *pudwMode);
    uint32_t setAuthModeInfo(uint32_t udwChannelID, uint32_t udwMode);

    // ---- device logs (system_log_OVRA.cpp): POST "/OVRA/V1.0/System/Logs"
    // One page onto the list: 11 for an empty page, 204 without "Logs", 102
    // for a type code no table row has (nothing is sent then).
    uint32_t getLogInfoList(const LogFindCond *pstCond, CLogQryList *pList);
    // The same by condition list; the page totals into pstResult.
    uint32_t getLogInfoListV30(const QueryCond *pstCond, ListQueryResult *pstResult, CLogQryListV30 *pList);
    // Log type codes <-> the device's names, first row first. Code to name:
    // 0, or 102 with the name untouched. Name to code: 0, or 11.
    static uint32_t convertLogTypeToString(uint32_t udwCode, std::string &strName);
    static uint32_t convertLogSubTypeToString(uint32_t udwCode, std::string &strName);
    // A list of decimal sub-type codes separated by "," to their names
    // appended to strOut, one slot per code (an unknown code leaves its slot
    // empty): 0, or 101 for a null list or one without any code.
    static uint32_t convertLogSubTypeToString(const char *pszCodes, std::string &strOut);
    static uint32_t convertToLogType(std::string strName, uint32_t &udwCode);
    static uint32_t convertToLogSubType(std::string strName, uint32_t &udwCode);

    // ---- alarm logs and the data of an alarm (system_alarm_log_OVRA.cpp)
    // POST "/OVRA/V1.0/System/AlarmLogs": every entry of the page onto the
    // list, the device's total into *pudwTotalRow; 205 for an empty page.
    uint32_t getAlarmLogList(const SmartQueryCond *pstCond, CAlarmLogQryList *pList, uint32_t *pudwTotalRow);
    // POST "/OVRA/V1.0/System/AlarmLogsEx": an empty page is 0 with nothing.
    uint32_t getAlarmLogList_V30(const AlarmLogFindCondV30 *pstCond, CAlarmLogQryList *pList);
    // PUT "/OVRA/V1.0/Alarm/Chk/AlarmLogs".
    uint32_t checkAlarmLog(const AlarmCheckedList *pstList);
    // GET ".../AlarmLogs/%d/RelatedData": exactly one record onto the list.
    uint32_t getAlarmRelatedData(int32_t dwAlarmLogID, CAlarmRelatedDataList *pList);
    // GET "/OVRA/V1.0/Channel/%d/Alarm/Query": the channel's alarms in the
    // condition's time range; 11 for none.
    uint32_t getAlarmInfoList(uint32_t udwChannel, const AlarmFindCond *pstCond, CAlarmQryList *pList);

private:
    uint32_t batchAddDeviceEx(const AddDevInfo *pstAddDevInfo, AddResultInfo *pstResult);
    uint32_t modifyDeviceInfoEx(const ModifyDeviceInfo *pstInfo);
};

// Whether a caller's path names a resource on the device it is sent to: it
// begins with "/" (logged when it does not).
bool isDevicePath(const char *pszPath);

// What the hub reads of a managed device's details to reach it itself.
template <>
struct OvraDevDetailTraits<DevBasicInfo> {
    static const char *address(const DevBasicInfo &d) { return d.szIPAddress; }
    static uint32_t port(const DevBasicInfo &d) { return static_cast<uint32_t>(d.dwPort); }
    static const char *userName(const DevBasicInfo &d) { return d.szLoginName; }
    static const char *password(const DevBasicInfo &d) { return d.szPassword; }
};

}  // namespace ns_Velkit
