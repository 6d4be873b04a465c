// The media area: streams, snapshots, OSD, record searches and recording.
// Operations not declared here answer 203 through the stubs of
// COvraAreaMedia (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "KorvalSDK.h"
#include "src/ovra/media_url_records.h"
#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CRecordQryList;
class CAlarmPicQryList;

class CMediaOVRA : public COvraAreaMedia {
public:
    // ---- record file search and record range (media_record_OVRA.cpp) ----
    // The condition's ChannelID is used as the caller gave it. Found files are
    // appended to the list; entries appended before a failure stay.
    uint32_t getRecordFileList(const RecordFindCond *pstFindCond, CRecordQryList *pList);
    // pstPageInfo and pstResultInfo may be null.
    uint32_t getRecordFileList_V40(const RecordFindCond *pstFindCond, const RecordPageInfo *pstPageInfo,
                                   RecordQueryResultInfo *pstResultInfo, CRecordQryList *pList);
    uint32_t getRecordListByEvent(const EventFileFindCond *pstEventFileCond, CRecordQryList *pList);
    uint32_t getSmartRecordList(const SmartRecordFindCond *pstFindCond, CRecordQryList *pList);
    uint32_t queryRecordRange(const RecordRangeChnList *pstChlList, RecordTimeList *pstRecordTimeList);
    // ---- end of record file search and record range ----

    // ---- stream, replay, download and talk URLs (media_url_OVRA.cpp)
    uint32_t getLivingStreamUrl(const OvraPreviewInfo *pstPreviewInfo, std::string &strUrl, std::string &strLoginName,
                                std::string &strPin);
    // The library's public key goes out; the PIN comes back encrypted with it.
    uint32_t getLivingStreamUrlRSA(const OvraPreviewInfo *pstPreviewInfo, std::string &strUrl,
                                   std::string &strLoginName, std::string &strPin);
    uint32_t getReplayUrl(int32_t dwChn, std::string &strUrl);
    uint32_t getDCRecordTransUrl(int32_t dwChn, uint32_t udwSessionID, uint32_t udwTransType, int64_t ddwBegin,
                                 int64_t ddwEnd, std::string &strUrl);
    uint32_t getRecordStreamUrlByCond(const OvraPlayBackCond *pstCond, std::string &strUrl);
    uint32_t getRecordDownloadUrl(const OvraPlayBackCond *pstCond, std::string &strUrl);
    uint32_t getSmartRecordStreamUrl(const OvraPlayBackCond *pstCond, std::string &strUrl);
    uint32_t getAudioComUrl(int32_t dwChn, std::string &strUrl);
    // ---- manual recording, day search, event records, playback URL
    uint32_t ctrlManualRecord(int32_t dwChn, int32_t dwAction);
    uint32_t getManualRecordStatus(const OvraManualRecordCfg *pstCfg, uint32_t *pudwStatus);
    uint32_t quickSearch(uint32_t udwChn, const OvraMonthInfo *pstMonthInfo, OvraMonthStatus *pstMonthStatus);
    uint32_t quickSearchMultiChl(const OvraChannelSet *pstChannels, const OvraMonthInfo *pstMonthInfo,
                                 OvraMonthStatus *pstMonthStatus);
    uint32_t getEventRecordList(const OvraEventRecordParam *pstParam, OvraListQueryResult *pstResult,
                                CEventRecordInfo *pList);
    uint32_t getPlaybackUrl(const OvraPlaybackUrlCond *pstCond, std::string &strUrl);
    // ---- voice broadcast and audio input
    uint32_t getVoiceBroadcastInfo(const OvraBroadcastChnList *pstChnList, std::string &strUrl, uint32_t *pudwGroupID);
    uint32_t getVoiceBroadcastChlStatus(uint32_t udwGroupID, OvraBroadcastGroupState *pstGroupInfo);
    uint32_t modifyVoiceBroadcastGroup(uint32_t udwGroupID, const OvraBroadcastModify *pstModifyInfo);
    uint32_t modifyVoiceBroadcastStatus(uint32_t udwGroupID, const OvraBroadcastCtrl *pstCtrlInfo);
    uint32_t getAudioInputCfg(uint32_t udwChn, OvraAudioInputCfg *pstCfg);
    uint32_t setAudioInputCfg(uint32_t udwChn, const OvraAudioInputCfg *pstCfg);

    // ---- pictures by URL and alarm pictures (media_snapshot_OVRA.cpp)
    // The picture at a full URL into a file.
    uint32_t saveSnapShotFileByURL(const std::string &strUrl, const char *pszFilePath);
    // The picture at a full URL into the caller's buffer; -1 when it is
    // larger than the buffer (udwRealSize then tells its size).
    uint32_t getSnapShotFileData(const std::string &strUrl, uint32_t udwBufSize, char *pszBuffer,
                                 uint32_t &udwRealSize);
    // The pictures the device stored for one alarm of a channel, appended to
    // the list; entries appended before a failure stay.
    uint32_t getAlarmSnapShotURL(const AlarmSnapShotCond &stCond, CAlarmPicQryList &lstPics);
    // The same for an alarm input (the condition's channel is the input).
    uint32_t getAlarmInputSnapShotURL(const AlarmSnapShotCond &stCond, CAlarmPicQryList &lstPics);
    // One alarm picture into the caller's buffer or into a file.
    uint32_t saveSnapShotFile(const PicFileInfo &stPicFileInfo);

private:
    uint32_t getUrlByPath(const char *pszPath, std::string &strUrl);
    static uint32_t readMonthStatus(const cJSON *pData, OvraMonthStatus &stStatus, const char *pszMissingLog);
};

}  // namespace ns_Velkit
